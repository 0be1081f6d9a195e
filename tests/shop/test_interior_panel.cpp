// The interior piece list as a player uses it: the arrow slides the panel
// middle -> top -> bottom -> middle with the handles riding along and the
// slots always on the screen; a piece pulled out of the list follows the
// finger as a preview and, dropped over the hall, is placed as a tap places it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/ui.h"
#include "game/core/resource_manager.h"
#include "game/hall/interior_manager.h"
#include "game/items/item_manager.h"
#include "game/items/save_manager.h"
#include "game/shop/interior_shop.h"
#include "game/shop/store_manager.h"
#include "tests/hall/hall_scene_test.h"

namespace {

constexpr const char* kScreen = "Canvas/Shop/Interior";
constexpr const char* kList = "Canvas/Shop/Interior/InteriorScroll";
constexpr const char* kPreview = "Canvas/Shop/Interior/Preview";
constexpr int kFrame = 26002;  // a priced wall decoration of the "walldeco" tab

class InteriorPanelScene : public hall_test::HallScene {
protected:
    // Launches the scene itself, so a test calls it once at its start. The last step gives the
    // chosen tab a frame before any slot is looked up or pressed.
    void OpenPieces() {
        LaunchSettled();
        SaveManager::instance()->Save_DisplayHowTo(SaveManager::AREA::INTERIOR);
        StoreManager::instance()->Open_Shop("interior");
        H().Wait(0.7);
        StoreManager::instance()->ChangeCategory("walldeco");
        H().Step();
    }
    static std::string In(const std::string& part) { return std::string(kScreen) + "/" + part; }
    // Null when the path is missing or its object has no RectTransform. Y below dereferences the
    // result, so it is only for paths known to exist.
    engine::RectTransform* Rect(const std::string& path) {
        engine::GameObject* go = H().Find(path);
        return go ? dynamic_cast<engine::RectTransform*>(go->transform()) : nullptr;
    }
    float Y(const std::string& path) { return Rect(path)->anchoredPosition().y; }
    InteriorShop_Wall* Panel() { return Get<InteriorShop_Wall>(kList); }
    std::string Slot(int code) { return std::string(kList) + "/Grid/Viewport/Slots/Slot_" + std::to_string(code); }
    int Pieces(int code) { return InteriorManager::instance()->Get_InteriorCount(code); }
    // Press on the slot, move through the points a frame each, lift at the last.
    void DragThrough(const std::vector<engine::Vector2>& points, bool lift = true) {
        // The press point is looked up anew on each call, so a drag begins on the slot wherever
        // the list stands then.
        H().PointerDown(*H().PointOf(Slot(kFrame)));
        H().Step();
        // Each point gets its own frame, so the list sees a path with a direction and not one jump
        // to the end.
        for (engine::Vector2 p : points) {
            H().PointerMove(p);
            H().Step();
        }
        // With lift false the finger stays down, so the caller can inspect the preview and must
        // send the PointerUp itself before the next drag.
        if (!lift) return;
        H().PointerUp(points.back());
        H().Step();
    }
};

TEST_F(InteriorPanelScene, TheArrowCyclesTheStopsAndTheSlotsStayOnTheScreen) {
    OpenPieces();
    struct Stop {
        const char* name;
        const char* marker;
        float arrow;
        float filterHeight;
        bool resetShown;
    };
    // The first row is checked before any tap and each later row after one more: three taps lead
    // back to the middle, and the fourth shows that the cycle starts over.
    const std::vector<Stop> stops = {
        {"middle at the start", "PanelMiddle", 0, InteriorShop_Wall::m_minHeight, true},
        {"middle to top", "PanelTop", 180, InteriorShop_Wall::m_maxHeight, false},
        {"top to bottom", "PanelBottom", 0, InteriorShop_Wall::m_minHeight, true},
        {"bottom to middle", "PanelMiddle", 0, InteriorShop_Wall::m_minHeight, true},
        {"middle to top again", "PanelTop", 180, InteriorShop_Wall::m_maxHeight, false},
    };
    // The handle's height with the panel's present offset from the middle taken out. Were the
    // panel 100 above its middle marker and the handle at 600, home would be 500. The loop expects
    // this same offset at every stop.
    const float handleHome = Y(In("Handle_Wall")) - (Y(kList) - Y(In("PanelMiddle")));
    for (size_t i = 0; i < stops.size(); ++i) {
        const Stop& s = stops[i];
        if (i > 0) {
            ASSERT_TRUE(H().Tap(std::string(kList) + "/Arrow")) << s.name;
        }
        H().Step();
        EXPECT_FLOAT_EQ(Y(kList), Y(In(s.marker))) << s.name;
        // Compared with a tolerance, unlike the heights, because an angle read back from a
        // rotation need not be exact.
        EXPECT_NEAR(Rect(std::string(kList) + "/Arrow/Icon")->localEulerAngles().z, s.arrow, 0.01f) << s.name;
        EXPECT_FLOAT_EQ(Rect(std::string(kList) + "/Filter/Box")->sizeDelta().y, s.filterHeight) << s.name;
        EXPECT_EQ(Active(In("InteriorResetButton")), s.resetShown) << s.name;
        EXPECT_FLOAT_EQ(Y(In("Handle_Wall")) - handleHome, Y(kList) - Y(In("PanelMiddle"))) << s.name << ": handles ride along";
        // Measured on the screen, with y as the lower edge: the viewport must lie between 0 and
        // 1920 at every stop, however far the panel has slid.
        const engine::Rect view = Rect(std::string(kList) + "/Grid/Viewport")->screenRect();
        EXPECT_GE(view.y, 0.0f) << s.name << ": no slot below the screen";
        EXPECT_LE(view.y + view.height, 1920.0f) << s.name;
        EXPECT_GT(view.height, 330.0f) << s.name << ": at least a row of slots shows";
        // At the top stop both IsMid and IsDown must be false; no third query is checked here.
        EXPECT_EQ(Panel()->IsMid(), std::string(s.marker) == "PanelMiddle") << s.name;
        EXPECT_EQ(Panel()->IsDown(), std::string(s.marker) == "PanelBottom") << s.name;
    }
    // The other panel stands where the handles were authored.
    ASSERT_TRUE(H().Tap(In("Handle_Table")));
    // The loop ended at the top stop with the handles raised, so being home again shows that
    // changing panels brought them down.
    EXPECT_FLOAT_EQ(Y(In("Handle_Wall")), handleHome);
    EXPECT_FLOAT_EQ(Y(In("Handle_Table")) - Y(In("Handle_Wall")), 0.0f);
}

TEST_F(InteriorPanelScene, APieceDraggedOutOfTheListIsPreviewedAndPlacedWhereDropped) {
    OpenPieces();
    const engine::Vector2 slot = *H().PointOf(Slot(kFrame));
    const engine::Vector2 handle = *H().PointOf(In("Handle_Table"));
    const int before = Pieces(kFrame);
    struct Drag {
        const char* name;
        std::vector<engine::Vector2> points;
        bool previewed;  // while the finger is at the last point
        int placed;
    };
    // Preview and placement are separate outcomes. The last two drags still show the preview at
    // their final point, yet dropping over the list or a handle places nothing. The third leaves
    // the list but ends at y 1800, where no preview is left and the drop adds no piece.
    const std::vector<Drag> drags = {
        {"up into the hall", {slot + engine::Vector2{0, 120}, slot + engine::Vector2{10, 500}, {560, 1300}}, true, 1},
        {"sideways stays with the list", {slot + engine::Vector2{120, 0}, slot + engine::Vector2{300, 30}}, false, 0},
        {"out of the select area", {slot + engine::Vector2{0, 500}, {540, 1800}}, false, 0},
        {"up and back into the list", {slot + engine::Vector2{0, 500}, slot}, true, 0},
        {"up onto a handle", {slot + engine::Vector2{0, 500}, handle}, true, 0},
    };
    // Running total of the placements expected so far. Pieces stay in the hall between drags, so
    // after the first row each later one must still find before + 1.
    int placed = 0;
    for (const Drag& d : drags) {
        // The finger is held at the last point because the preview can only be examined until the
        // drop.
        DragThrough(d.points, false);
        engine::GameObject* preview = H().Find(kPreview);
        EXPECT_EQ(preview != nullptr, d.previewed) << d.name;
        // Both conditions are needed: a preview that is wrongly missing has already failed the
        // check above and must not be dereferenced here.
        if (preview && d.previewed) {
            const engine::Vector3 at = preview->transform()->position();
            EXPECT_NEAR(at.x, d.points.back().x, 0.5f) << d.name << ": under the finger";
            EXPECT_NEAR(at.y, d.points.back().y, 0.5f) << d.name;
            const auto* image = H().Find(std::string(kPreview) + "/Image")->GetComponent<engine::Image>();
            const std::string sprite = ItemManager::instance()->Get_ItemInfo(kFrame)->m_strMainSpriteName;
            // Sprites of one atlas can share a texture, so the rect is compared too; it tells
            // which picture within the texture is shown.
            const auto hall = ResourceManager::instance()->Get_Sprite(ResourceManager::ATLAS::Interior, sprite);
            ASSERT_TRUE(image->sprite() && hall);
            EXPECT_EQ(image->sprite()->texture, hall->texture) << d.name << ": the piece's own picture";
            EXPECT_EQ(image->sprite()->rect, hall->rect) << d.name;
        }
        H().PointerUp(d.points.back());
        H().Step();
        placed += d.placed;
        EXPECT_EQ(H().Find(kPreview), nullptr) << d.name << ": gone once dropped";
        EXPECT_EQ(Pieces(kFrame), before + placed) << d.name;
    }
    // The count alone would not tell where the piece went; this finds its object under the first
    // hall.
    EXPECT_NE(H().Find("AreaManager/Hall_First/Interior/Piece_" + std::to_string(kFrame)), nullptr);
}

}  // namespace
