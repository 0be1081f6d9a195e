#pragma once
// Values shared by every screen: the reference screen the layouts were made
// for, the item widget sizes and the user-interface colour palette.
//
// The colours are compile-time constants, so they are set before any use and
// never change, whichever static initialiser reaches them first.
#include <cstdint>

#include "engine/math/math.h"

class Constant {
public:
    Constant() = delete;

    static constexpr int32_t g_iStandardScreenX = 1080;
    static constexpr int32_t g_iStandardScreenY = 1920;
    // Reference pixels per world unit along each axis (the strip of areas is
    // 10.8 units per screen).
    static constexpr float fScreenFactorX = 10.8f;
    static constexpr float fScreenFactorY = 19.2f;

    static constexpr float g_fItem_UI_SizeX = 200.0f;
    static constexpr float g_fItem_UI_SizeY = 256.0f;
    static constexpr float g_fItem_Tea_SizeX = 200.0f;
    static constexpr float g_fItem_Tea_SizeY = 200.0f;

    // ---- palette ------------------------------------------------------------
    static constexpr engine::Color g_colBalck{0.196f, 0.25f, 0.231f, 1.0f};
    static constexpr engine::Color g_colDarkRed{0.788f, 0.298f, 0.176f, 1.0f};
    static constexpr engine::Color g_colMain{0.31f, 0.475f, 0.416f, 1.0f};
    static constexpr engine::Color g_colWhite{1.0f, 0.941f, 0.906f, 1.0f};
    static constexpr engine::Color g_colRed{0.976f, 0.5f, 0.384f, 1.0f};
    // Greyed-out icons and texts.
    static constexpr engine::Color g_colGrey{0.619f, 0.662f, 0.647f, 1.0f};
    static constexpr engine::Color g_colLightGrey{0.849f, 0.837f, 0.805f, 1.0f};
    static constexpr engine::Color g_colDarkMain{0.263f, 0.384f, 0.341f, 1.0f};
    static constexpr engine::Color g_colRealWhite{1.0f, 0.984f, 0.973f, 1.0f};
    static constexpr engine::Color g_colGreen{0.477f, 0.62f, 0.455f, 1.0f};
    static constexpr engine::Color g_colGold{0.894f, 0.749f, 0.118f, 1.0f};
    static constexpr engine::Color g_colYellow{1.0f, 0.808f, 0.286f, 1.0f};
    static constexpr engine::Color g_gaugeGreen{0.662f, 0.98f, 0.356f, 1.0f};
    static constexpr engine::Color g_colPinkGrey{0.807f, 0.713f, 0.678f, 1.0f};
    static constexpr engine::Color g_colNormalGreen{0.525f, 0.788f, 0.156f, 1.0f};

    // Interior placement tints: an item being moved shows g_colMoveable or
    // g_colCantMove, a placed one g_colConfirm or g_colCantMoveConst. The
    // "can't" tints are the palette's red, half and mostly opaque.
    static constexpr engine::Color g_colMoveable{1.0f, 1.0f, 1.0f, 0.5f};
    static constexpr engine::Color g_colConfirm{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr engine::Color g_colCantMove{g_colRed.r, g_colRed.g, g_colRed.b, 0.5f};
    static constexpr engine::Color g_colCantMoveConst{g_colRed.r, g_colRed.g, g_colRed.b, 0.7f};
};
