#pragma once
// Scene "Main" of a new game in interior mode, with pieces whose masks the
// test draws as text grids (one character a tile, the first line the top
// row: '.' empty, R solid, G shelf space, B surface, M ceiling space).
#include <array>
#include <string>
#include <vector>

#include "engine/render/painter.h"
#include "game/hall/interior_manager.h"
#include "tests/hall/hall_scene_test.h"

namespace hall_test {

using Mode = Item_Interior::Mode;

// The mask a grid stands for, drawn as the shipped masks are: pure colours
// on a 32-pixel raster, counted from the bottom left.
inline engine::Texture MaskTexture(const std::vector<std::string>& grid) {
    const int w = static_cast<int>(grid[0].size()), h = static_cast<int>(grid.size());
    engine::Texture t(w * 32, h * 32);
    for (int line = 0; line < h; ++line)
        for (int j = 0; j < w; ++j) {
            engine::Rgba8 c{0, 0, 0, 0};
            switch (grid[line][j]) {
                case 'R': c = {255, 0, 0, 255}; break;
                case 'G': c = {0, 255, 0, 255}; break;
                case 'B': c = {0, 0, 255, 255}; break;
                case 'M': c = {255, 0, 255, 255}; break;
                default: break;
            }
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x) t.SetPixel8(j * 32 + x, (h - 1 - line) * 32 + y, c);
        }
    return t;
}

class InteriorScene : public HallScene {
protected:
    static InteriorManager* M() { return InteriorManager::instance(); }
    static constexpr int kCounter = 20201;  // a priced floor piece of the first-run layout, one at most
    static constexpr int kSofa = 20202;     // 120.00 dollars, up to five

    // A new game in interior mode, as the shop opens it.
    void Enter() {
        Launch();
        SaveManager::instance()->Save_DisplayHowTo(SaveManager::AREA::INTERIOR);  // no how-to over the hall
        M()->Set_InteriorMode(true);
        H().Wait(0.6);
        ASSERT_TRUE(M()->MODE());
    }
    // The hall with no piece on it, `columns` wide.
    void EmptyBoard(int columns) {
        M()->Reset_Interior();
        M()->m_fTileCountX = columns;
    }
    // A placed, owned piece of the counter's item with this mask and kind, its
    // footprint's anchor at tile `index`.
    Item_Interior* Place(const std::vector<std::string>& grid, const std::string& kind, std::array<int, 2> index,
                         bool owned = true) {
        engine::GameObject* go = M()->Create_Interior(kCounter, {0, 0, 0}, false);
        EXPECT_NE(go, nullptr);
        if (!go) return nullptr;
        Item_Interior* piece = go->GetComponent<Item_Interior>();
        const engine::Texture mask = MaskTexture(grid);
        piece->Read_Mask(&mask, {grid[0].size() * 0.32f, grid.size() * 0.32f});
        piece->Set_Kind(kind, "");
        auto& own = M()->m_list_Interior_Own;
        auto& installing = M()->m_list_Interior_Installing;
        std::erase_if(own, [piece](const auto& h) { return h.get() == piece; });
        std::erase_if(installing, [piece](const auto& h) { return h.get() == piece; });
        (owned ? own : installing).emplace_back(piece);
        MoveTo(piece, index);
        return piece;
    }
    static void MoveTo(Item_Interior* piece, std::array<int, 2> index) {
        const engine::Vector3 p = InteriorManager::Snapped_Position(index, piece->m_iTileSizeX, piece->m_iTileSizeY);
        piece->transform()->SetLocalPosition({p.x, p.y, piece->m_fDepthZ});
    }
    static std::vector<SaveManager::SaveInteriorInfo> Records() {
        return SaveManager::instance()->Get_All_SaveInteriorInfo();
    }
};

}  // namespace hall_test
