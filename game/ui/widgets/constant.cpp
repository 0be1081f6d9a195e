// Everything in Constant is a compile-time constant; this unit only checks
// that the palette's derived tints stay tied to the red they come from.
#include "game/ui/widgets/constant.h"

static_assert(Constant::g_colCantMove.r == Constant::g_colRed.r && Constant::g_colCantMove.g == Constant::g_colRed.g &&
              Constant::g_colCantMove.b == Constant::g_colRed.b);
static_assert(Constant::g_colCantMoveConst.r == Constant::g_colRed.r &&
              Constant::g_colCantMoveConst.g == Constant::g_colRed.g &&
              Constant::g_colCantMoveConst.b == Constant::g_colRed.b);
