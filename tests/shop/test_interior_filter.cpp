// The interior piece list's filter, used as a player does: the season entries
// of the seasons that have begun, a season's pieces shown alone (a past
// season's only when owned), the ownership toggles clearing the season; and
// the timed-package counters that catches and harvests raise.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/items/item_manager.h"
#include "game/items/save_manager.h"
#include "game/shop/interior_shop.h"
#include "game/shop/package_controller.h"
#include "game/shop/shop_scroll.h"
#include "game/shop/store_manager.h"
#include "tests/hall/hall_scene_test.h"

namespace {

constexpr const char* kList = "Canvas/Shop/Interior/InteriorScroll";
constexpr const char* kFilter = "Canvas/Shop/Interior/InteriorScroll/Filter";

class InteriorFilterScene : public hall_test::HallScene {
protected:
    InteriorFilterScene() { m_season = "none"; }
    void OpenWallDeco() {
        SaveManager::instance()->Save_DisplayHowTo(SaveManager::AREA::INTERIOR);
        StoreManager::instance()->Open_Shop("interior");
        H().Wait(0.7);
        StoreManager::instance()->ChangeCategory("walldeco");
    }
    ButtonFilter_Interior* Filter() { return Get<ButtonFilter_Interior>(kFilter); }
    bool SlotShown(int code) {
        engine::GameObject* slot = H().Find(std::string(kList) + "/Grid/Viewport/Slots/Slot_" + std::to_string(code));
        return slot && slot->activeSelf();
    }
    ButtonFilter_Interior_Menu* Season(const std::string& code) {
        engine::GameObject* entry = H().Find(std::string(kFilter) + "/Box/Seasons/Season_" + code);
        return entry ? entry->GetComponent<ButtonFilter_Interior_Menu>() : nullptr;
    }
};

TEST_F(InteriorFilterScene, ASeasonEntryShowsThatSeasonsPiecesAPastOneOnlyWhenOwned) {
    LaunchSettled();
    OpenWallDeco();
    // Compared as a whole vector, so a missing entry, an extra one or a changed order fails alike.
    std::vector<std::string> seasons;
    for (const auto& menu : Filter()->m_menus) seasons.push_back(menu->CODE());
    EXPECT_EQ(seasons, (std::vector<std::string>{"SP_2103", "SP_2104"})) << "a season not begun has no entry";
    ASSERT_NE(Season("SP_2104"), nullptr);
    const int kitty = 26004;  // "frame_SP_kitty", of season SP_2104
    const int landscape = 26002;
    // Proves that the slot exists and starts out visible; without this, the hidden checks below
    // would also pass on a wrong path.
    ASSERT_TRUE(SlotShown(kitty));
    Season("SP_2104")->OnClick();
    EXPECT_TRUE(Season("SP_2104")->GetToggle()->isOn());
    EXPECT_FALSE(SlotShown(kitty)) << "no season runs, so SP_2104 is past: only owned pieces";
    EXPECT_FALSE(SlotShown(landscape));
    ASSERT_TRUE(ItemManager::instance()->Add_Item(kitty, 1));
    // The season is already selected, and this second click must filter again rather than switch
    // it off: the piece just added appears, while landscape, of no such season, stays hidden.
    Season("SP_2104")->OnClick();
    EXPECT_TRUE(SlotShown(kitty));
    EXPECT_FALSE(SlotShown(landscape));

    // One kitty is owned and no landscape, so the two slots swap. Landscape showing again also
    // proves that the season no longer narrows the list.
    Filter()->Button_SomethingHavent();
    EXPECT_FALSE(Season("SP_2104")->GetToggle()->isOn());
    EXPECT_TRUE(Filter()->m_somethingHaventToggle->isOn());
    EXPECT_FALSE(SlotShown(kitty));
    EXPECT_TRUE(SlotShown(landscape));
    Filter()->Button_Everything();
    EXPECT_TRUE(SlotShown(kitty));
    EXPECT_TRUE(SlotShown(landscape));
}

TEST_F(InteriorFilterScene, TimedPackageCountersCountUpFromWhateverTheyHeld) {
    LaunchSettled();
    struct Case {
        PackageController::TYPE type;
        const char* key;
        const char* before;  // nullptr: never written
        const char* after;
    } cases[] = {
        {PackageController::TYPE::CATCH_OOL, "package_CATCH_OOL", nullptr, "1"},
        {PackageController::TYPE::HARVEST, "package_HARVEST", "7", "8"},
        {PackageController::TYPE::ROAST, "package_ROAST", "seven", "1"},  // no number: logged, counted from 0
    };
    SaveManager* save = SaveManager::instance();
    for (const Case& c : cases) {
        if (c.before) save->Save_GeneralInfo(c.key, c.before);
        PackageController::instance()->Set_Count_fromSaveData(c.type);
        EXPECT_EQ(save->Get_GeneralInfo(c.key), c.after) << c.key;
    }
    EXPECT_TRUE(LogContains("\"package_ROAST\" holds \"seven\""));
}

}  // namespace
