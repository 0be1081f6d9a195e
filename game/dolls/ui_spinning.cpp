#include "game/dolls/ui_spinning.h"

ENGINE_REGISTER(UI_Spinning) {}
