// The doll storage index on scene "Main": set dolls counted from the current
// records (locks and special dolls by the caller's choice), one doll removed
// per hand-in, and the workshop area's world shelf drawing the shelf page's
// dolls with their thread colours.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/harness.h"
#include "engine/render/painter.h"
#include "engine/world/world_camera.h"
#include "game/dolls/doll_object.h"
#include "game/dolls/ui_doll.h"
#include "game/dolls/ui_doll_make.h"
#include "game/dolls/ui_doll_shelf.h"
#include "game/items/item_manager.h"
#include "game/items/save_manager.h"
#include "game/ui/main/area_manager.h"
#include "game/ui/main/ui_manager.h"
#include "tests/ui/main/main_scene_test.h"

namespace {

int Code(const std::string& name) {
    ItemManager::ItemInfoPtr info = ItemManager::instance()->Get_ItemInfo(name);
    EXPECT_TRUE(info) << name;
    return info ? info->m_iItemCode : 0;
}

// A set-1 bunny sewn with its head paper's tint ("thread_27", pink) is "Doll_1".
void SaveBunny(const std::string& key, int hp, bool locked = false) {
    const std::vector<int> parts = {Code("paper_head_1"), Code("paper_body_1"), Code("paper_ear_1"),
                                    Code("paper_leg_1"), Code("paper_tail_1")};
    ASSERT_TRUE(SaveManager::instance()->Save_DollInfo(key, "Bell", parts, std::vector<int>(5, Code("thread_27")), hp,
                                                       locked));
}

// A set-6 bear in the sky thread: "Doll_6".
void SaveBear(const std::string& key) {
    const std::vector<int> parts = {Code("paper_head_6"), Code("paper_body_6"), Code("paper_ear_6"),
                                    Code("paper_leg_6"), Code("paper_tail_6")};
    ASSERT_TRUE(
        SaveManager::instance()->Save_DollInfo(key, "Bram", parts, std::vector<int>(5, Code("thread_18")), -1, false));
}

bool Holds(const std::string& key) { return !UI_DollMake::IsEmpty(SaveManager::instance()->Get_SaveDollInfo(key)); }

class DollIndex : public ui_test::MainScene {
protected:
    void SetUp() override {
        MainScene::SetUp();
        FreshSave();
        Launch();
    }
    DollShelf& Index() { return *DollShelf::OfWorkshop(); }
    int bunny() { return Code("Doll_1"); }
};

TEST_F(DollIndex, CountsFollowLocksAndSpecialDollsAsAsked) {
    EXPECT_EQ(Index().Get_DollCount(bunny(), true), 0);
    SaveBunny("11", -1);
    SaveBunny("12", -1, true);
    SaveBunny("13", 40);
    SaveBear("14");
    Index().Load_Data();
    struct Case {
        bool includeLock, checkSpec;
        int count;
    };
    for (const Case c : {Case{false, false, 1}, Case{false, true, 2}, Case{true, false, 2}, Case{true, true, 3}}) {
        const int n = c.includeLock ? Index().Get_DollCount_includeLock(bunny(), c.checkSpec)
                                    : Index().Get_DollCount(bunny(), c.checkSpec);
        EXPECT_EQ(n, c.count) << c.includeLock << c.checkSpec;
    }
    EXPECT_EQ(Index().Get_DollCount(Code("Doll_6"), false), 1);
    EXPECT_EQ(Index().Get_DollCount_Special(), 1);
    // Counts read the records as they are now, not as at the last rebuild.
    SaveManager::instance()->Save_DollInfo("11", "", {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, -1, false);
    EXPECT_EQ(Index().Get_DollCount(bunny(), false), 0);
}

TEST_F(DollIndex, RemovalEmptiesTheFirstUnlockedDollOnly) {
    SaveBunny("11", -1, true);
    SaveBunny("12", -1);
    SaveBunny("21", -1);
    SaveBunny("22", 50);
    Index().Load_Data();
    Index().Remove_Doll(bunny(), false);
    EXPECT_TRUE(Holds("11"));
    EXPECT_FALSE(Holds("12"));
    EXPECT_TRUE(Holds("21"));
    Index().Remove_Doll(bunny(), false);
    EXPECT_FALSE(Holds("21"));
    // Only a special doll is left beside the locked one: kept unless asked.
    Index().Remove_Doll(bunny(), false);
    EXPECT_TRUE(Holds("22"));
    Index().Remove_Doll(bunny(), true);
    EXPECT_FALSE(Holds("22"));
    EXPECT_TRUE(Holds("11"));
    EXPECT_EQ(Index().Get_DollKeys(), std::vector<std::string>{"11"});
    // The shelf screen went back to its first shelf.
    auto screens = engine::FindObjectsOfType<UI_DollShelf>(true);
    ASSERT_FALSE(screens.empty());
    EXPECT_EQ(screens.front()->CurrentShelfNum(), 1);
}

// A bunny in pink thread on the shelf page shows in the workshop area's world
// shelf; its head's pixels carry the thread's colour.
TEST_F(DollIndex, WorkshopShelfDrawsTheDollWithItsThreadColour) {
    SaveBunny("11", -1);
    Index().Load_Data();
    // The shelf screen's page, as the player opens it, is mirrored on the world shelf.
    UIManager::instance()->Get_Panel<UI_Doll>()->gameObject()->SetActive(true);
    H().Step();
    ASSERT_TRUE(H().Tap("Canvas/UI_Doll/ButtonShelf"));
    H().Step();
    ASSERT_TRUE(Active("Canvas/UI_Doll/UI_DollShelf"));
    ASSERT_TRUE(H().Tap("Canvas/UI_Doll/UI_DollShelf/Close"));
    UIManager::instance()->Get_Panel<UI_Doll>()->gameObject()->SetActive(false);
    AreaManager::instance()->Change_Area(AreaManager::Area_Flag::Doll_Create);
    H().Step(2);

    DollSlot* cell = Index().Slot(0);
    ASSERT_TRUE(cell);
    ASSERT_TRUE(cell->EXIST());
    engine::SkeletonAnimation* spine = cell->m_dollSpine.get();
    ASSERT_TRUE(spine);
    EXPECT_EQ(spine->skeleton().FindSlot("head_back")->GetAttachment()->GetName(), "head_back");

    // As a script's "shot" writes it.
    const std::string file = testing_support::FreshDir(testing_support::TestName() + "-shot") + "/shelf.png";
    std::istringstream script("shot " + file + "\n");
    std::ostringstream out;
    engine::ScriptRunner runner(H(), out);
    ASSERT_EQ(runner.Run(script), 0) << out.str();
    engine::Texture shot = engine::Texture::LoadPNG(file);
    ASSERT_GT(shot.width(), 0);
    engine::Camera* camera = engine::Camera::main();
    ASSERT_TRUE(camera);
    const engine::Vector3 head = camera->WorldToScreenPoint(spine->BoneWorldPosition("neck"));
    bool found = false;
    // Screen points and picture pixels both count from the bottom-left.
    for (int dy = -30; dy <= 30 && !found; ++dy)
        for (int dx = -30; dx <= 30 && !found; ++dx) {
            const int x = static_cast<int>(head.x) + dx, y = static_cast<int>(head.y) + dy;
            if (x < 0 || y < 0 || x >= shot.width() || y >= shot.height()) continue;
            const auto p = shot.GetPixel8(x, y);
            found = std::abs(p.r - 242) <= 4 && std::abs(p.g - 167) <= 4 && std::abs(p.b - 187) <= 4;
        }
    EXPECT_TRUE(found) << "no pink near the head at " << head.x << "," << head.y;
}

}  // namespace
