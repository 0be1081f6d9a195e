// The timed package offers in scene "Main" of a new game: each counter's
// threshold offers its kit once (popup, stamp, timer), the two kits that come
// back do so once at 100, a restart and a stay in the background keep the
// countdown by its stamp, unreadable saves fall back, and the icons read
// hh:mm:ss and survive a purchase's refresh.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/text/datetime.h"
#include "game/core/time_manager.h"
#include "game/items/item_manager.h"
#include "game/items/save_manager.h"
#include "game/core/provided.h"
#include "game/hall/serving_services.h"
#include "game/production/harvest_services.h"
#include "game/shop/package_controller.h"
#include "game/shop/store_manager.h"
#include "tests/ui/main/area_test.h"

namespace {

using TYPE = PackageController::TYPE;
using Packages = PackageController::Packages;
constexpr const char* kAreaIcon = "Canvas/UI_Main/PackageIcon_Area";

class PackageScene : public ui_test::AreaScene {
protected:
    static std::string General(const std::string& key) { return SaveManager::instance()->Get_GeneralInfo(key); }
    static double SecondsLeft(const std::string& stamp) { return TimeManager::instance()->Calculate_TimeDiff(stamp); }
    // The game closed and started again over the same save folder.
    void Restart() {
        std::string why;
        ASSERT_TRUE(H().Restart(&why)) << why;
        H().Step();
    }
    static PackageController* C() { return PackageController::instance(); }
    static void SetGeneral(const std::string& key, const std::string& value) {
        SaveManager::instance()->Save_GeneralInfo(key, value);
    }
    // Held once (a purchase may have granted it already).
    static void Own(int code) {
        ItemManager::ItemInfoPtr item = ItemManager::instance()->Get_ItemInfo(code);
        ASSERT_TRUE(item);
        if (item->m_iItemCount == 0) ASSERT_TRUE(ItemManager::instance()->Add_Item(code, 1));
    }
    // The counter set to `count - 1` and raised once, as a station does.
    void RaiseTo(TYPE type, int count) {
        SetGeneral("package_" + PackageController::TypeName(type), std::to_string(count - 1));
        C()->Get_CurrentCount();
        C()->Set_Count_fromSaveData(type);
        H().Step();
    }
    bool PopupShows(const std::string& title) {
        return Active(ui_test::kSimple) && TextAt(std::string(ui_test::kSimple) + "/Title") == title;
    }
    std::string Countdown() { return TextAt(std::string(kAreaIcon) + "/Text"); }
    void ClosePopups() {
        Popups()->OnClick_RightBox();
        H().Step();
    }
    static std::string Offered(Packages p) { return General("packageTime_" + PackageController::PackageName(p)); }
    static std::string OfferedAgain(Packages p) {
        return General("packageTimeRe_" + PackageController::PackageName(p));
    }
};

TEST_F(PackageScene, EachThresholdOffersItsKitOnceWithItsPopupAndTimer) {
    struct Case {
        const char* what;
        std::vector<int> owned;
        TYPE type;
        int count;
        std::vector<Packages> offered;  // first offers written, in this order
        bool offeredAgain;              // the first of them offered a second time
        const char* popupTitle;         // nullptr: no popup
        float timer;                    // of the first offered
    } cases[] = {
        {"19 harvests", {}, TYPE::HARVEST, 19, {}, false, nullptr, -1},
        {"20 harvests", {}, TYPE::HARVEST, 20, {Packages::kit_startertime1}, false, "Time Saver Kit", 43200},
        {"10 harvests, no starter kit", {}, TYPE::HARVEST, 10, {}, false, nullptr, -1},
        {"10 harvests, starter kit", {701}, TYPE::HARVEST, 10, {Packages::kit_startertea2}, false, "Starter Kit Plus", -1},
        {"150 harvests, no time kit", {}, TYPE::HARVEST, 150, {Packages::kit_startertime1}, true, "Time Saver Kit",
         43200},
        {"150 harvests, time kit owned", {712}, TYPE::HARVEST, 150, {Packages::kit_startertime2}, false,
         "Time Saver Kit II", -1},
        {"5 roasts", {}, TYPE::ROAST, 5, {Packages::kit_greentea50}, false, "Green Tea Crate", -1},
        {"5 souls", {}, TYPE::CATCH_OOL, 5, {Packages::kit_soul50}, false, "Spirit Lantern", -1},
        {"10 packs", {}, TYPE::SPECIAL_SHOP, 10, {Packages::kit_specialshop1}, false, "Restock Kit", 43200},
        {"130 packs, first kit owned", {715}, TYPE::SPECIAL_SHOP, 130, {Packages::kit_specialshop2}, false,
         "Restock Kit II", 43200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshSave();
        LaunchSettled();
        for (int code : c.owned) Own(code);
        RaiseTo(c.type, c.count);
        for (int i = 0; i < PackageController::kPackages; ++i) {
            const auto p = static_cast<Packages>(i);
            const bool expected = std::find(c.offered.begin(), c.offered.end(), p) != c.offered.end();
            EXPECT_EQ(!Offered(p).empty(), expected) << PackageController::PackageName(p);
        }
        if (c.offered.empty()) {
            EXPECT_FALSE(Active(ui_test::kSimple));
            continue;
        }
        const Packages first = c.offered.front();
        EXPECT_EQ(!OfferedAgain(first).empty(), c.offeredAgain);
        EXPECT_TRUE(PopupShows(c.popupTitle));
        EXPECT_NEAR(C()->Get_Time(first), c.timer, 1.0);
        // The stamp is the offer's end: a countdown's, or one second past.
        EXPECT_NEAR(SecondsLeft(c.offeredAgain ? OfferedAgain(first) : Offered(first)), c.timer, 1.5);

        // Raising again writes nothing and opens nothing: each key once.
        const std::string stamp = Offered(first);
        ClosePopups();
        C()->Set_Count_fromSaveData(c.type);
        H().Step();
        EXPECT_EQ(Offered(first), stamp);
        EXPECT_FALSE(Active(ui_test::kSimple));
    }
}

TEST_F(PackageScene, TheTimeKitComesBackOnceAtAHundredUnlessOwned) {
    LaunchSettled();
    RaiseTo(TYPE::HARVEST, 20);
    ClosePopups();
    EXPECT_TRUE(OfferedAgain(Packages::kit_startertime1).empty());

    RaiseTo(TYPE::HARVEST, 100);
    EXPECT_TRUE(PopupShows("Time Saver Kit"));
    EXPECT_NEAR(SecondsLeft(OfferedAgain(Packages::kit_startertime1)), 43200, 1.5);
    ClosePopups();
    RaiseTo(TYPE::HARVEST, 101);
    EXPECT_FALSE(Active(ui_test::kSimple));

    // Owned, the restock kit is not offered again at 100.
    RaiseTo(TYPE::SPECIAL_SHOP, 10);
    ClosePopups();
    Own(715);
    RaiseTo(TYPE::SPECIAL_SHOP, 100);
    EXPECT_TRUE(OfferedAgain(Packages::kit_specialshop1).empty());
    EXPECT_FALSE(C()->Can_Display_Package_forStore("kit_specialshop1"));
}

TEST_F(PackageScene, TheCountdownKeepsItsStampOverARestartAndTheBackground) {
    LaunchSettled();
    RaiseTo(TYPE::HARVEST, 20);
    ClosePopups();
    C()->Init_PackageUI(TYPE::HARVEST, false);
    H().Step();
    ASSERT_TRUE(Active(kAreaIcon));
    EXPECT_TRUE(Countdown().starts_with("12:00:0") || Countdown().starts_with("11:59:5")) << Countdown();

    // An hour in the background: no frames ran, the stamp says an hour went.
    H().engine().EnterBackground();
    engine::DeviceClock::Advance(3600);
    H().engine().EnterForeground();
    H().Step();
    EXPECT_NEAR(C()->Get_Time(Packages::kit_startertime1), 39600, 10.0);  // the run itself takes real time
    EXPECT_TRUE(Countdown().starts_with("11:00:0") || Countdown().starts_with("10:59:5")) << Countdown();

    // Another hour with the game closed.
    engine::DeviceClock::Advance(3600);
    Restart();
    EXPECT_NEAR(C()->Get_Time(Packages::kit_startertime1), 36000, 10.0);
    EXPECT_TRUE(C()->Can_Display_Package_forStore("kit_startertime1"));
    EXPECT_FALSE(Active(ui_test::kSimple));  // no popup a second time

    // Run out while closed: hidden, no second offer below 100.
    engine::DeviceClock::Advance(40000);
    Restart();
    EXPECT_EQ(C()->Get_Time(Packages::kit_startertime1), -1.0f);
    EXPECT_FALSE(C()->Can_Display_Package_forStore("kit_startertime1"));
    C()->Init_PackageUI(TYPE::HARVEST, false);
    EXPECT_FALSE(Active(kAreaIcon));
}

TEST_F(PackageScene, UnreadableStampsAndCountersFallBack) {
    LaunchSettled();
    SetGeneral("package_HARVEST", "twenty");
    SetGeneral("package_ROAST", "4");
    SetGeneral("packageTime_kit_startertime1", "not a stamp");
    SetGeneral("packageTime_kit_specialshop1", "20000101000000");
    SetGeneral("packageTimeRe_kit_specialshop1", "garbage");
    Restart();
    EXPECT_EQ(C()->Get_Count(TYPE::HARVEST), 0);
    EXPECT_EQ(General("package_HARVEST"), "0");
    EXPECT_EQ(C()->Get_Count(TYPE::ROAST), 4);
    EXPECT_EQ(C()->Get_Time(Packages::kit_startertime1), 0.0f);   // unreadable: no time left
    EXPECT_EQ(C()->Get_Time(Packages::kit_specialshop1), 0.0f);   // past, second stamp unreadable
    EXPECT_EQ(C()->Get_Time(Packages::kit_heart), -1.0f);         // never offered
    C()->Set_Count_fromSaveData(TYPE::HARVEST);
    EXPECT_EQ(General("package_HARVEST"), "1");
    EXPECT_TRUE(LogContains("\"package_HARVEST\" holds \"twenty\""));
}

TEST_F(PackageScene, TheDisplayRuleAndTheNames) {
    LaunchSettled();
    struct Case {
        const char* name;
        bool shown;
    } cases[] = {
        {"kit_soul50", true},       // untimed: shown while its rule holds
        {"kit_greentea50", false},  // rule not met
        {"kit_startertea", false},  // no package
        {"Kit_soul50", false},      // names match exactly
        {"", false},
    };
    RaiseTo(TYPE::CATCH_OOL, 5);
    for (const Case& c : cases) {
        EXPECT_EQ(C()->Can_Display_Package_forStore(c.name), c.shown) << c.name;
        EXPECT_EQ(PackageController::Is_Package(c.name), std::string(c.name) == "kit_soul50" ||
                                                              std::string(c.name) == "kit_greentea50")
            << c.name;
    }
    Own(711);
    EXPECT_FALSE(C()->Can_Display_Package_forStore("kit_soul50"));
}

// The garden's collected harvest and a caught soul reach their counters, and
// the twentieth harvest brings its offer as the play's does.
TEST_F(PackageScene, TheStationsRaiseTheirCounters) {
    LaunchSettled();
    SetGeneral("package_HARVEST", "19");
    C()->Get_CurrentCount();
    Provided<HarvestHooks>::Get().Set_Count_Harvest();
    Provided<ServingServices>::Get().Count_CatchOol();
    H().Step();
    EXPECT_EQ(General("package_HARVEST"), "20");
    EXPECT_EQ(General("package_CATCH_OOL"), "1");
    EXPECT_FALSE(Offered(Packages::kit_startertime1).empty());
}

// The special shop shows its kit's countdown while open; closing hides it.
TEST_F(PackageScene, TheSpecialShopShowsItsCountdown) {
    constexpr const char* kSpecialIcon = "Canvas/Shop/SShop/SpecialShop/PackageIcon_Special";
    LaunchSettled();
    RaiseTo(TYPE::SPECIAL_SHOP, 10);
    ClosePopups();
    StoreManager::instance()->Open_SpecialShop();
    H().Step();
    ASSERT_TRUE(Active(kSpecialIcon));
    EXPECT_EQ(Get<PackageUI>(kSpecialIcon)->m_type, Packages::kit_specialshop1);
    EXPECT_FALSE(Active(kAreaIcon));
    StoreManager::instance()->Close_SpecialShop();
    H().Step();
    EXPECT_FALSE(H().Find(kSpecialIcon)->activeSelf());
}

TEST(PackageClock, CountdownTextsCarryTheExtraSecond) {
    struct Case {
        float seconds;
        const char* text;
    } cases[] = {
        {3599.5f, "01:00:00"}, {0.5f, "00:00:01"}, {59.2f, "00:01:00"}, {3661.0f, "01:01:02"},
        {43200.0f, "12:00:01"}, {0.0f, ""},       {-1.0f, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(PackageUI::TimerText(c.seconds), c.text) << c.seconds;
}

TEST_F(PackageScene, TheIconOpensItsOfferAndABuyRefreshesTheIcons) {
    LaunchSettled();
    RaiseTo(TYPE::HARVEST, 150);  // both time-kit offers, no kit owned
    ClosePopups();
    C()->Init_PackageUI(TYPE::HARVEST, false);
    H().Step();
    ASSERT_TRUE(Active(kAreaIcon));
    ASSERT_TRUE(H().Tap(kAreaIcon));
    H().Step();
    EXPECT_TRUE(PopupShows("Time Saver Kit")) << TextAt(std::string(ui_test::kSimple) + "/Title");
    ClosePopups();

    // The buy's refresh runs on although it hides the icon first; the kit is
    // owned by then, so the icon moves on to the next kit, without countdown.
    Get<PackageUI>(kAreaIcon)->Buy_CurrencyItem();
    Own(712);
    ClosePopups();
    for (int i = 0; i < 6; ++i) H().Step();
    ASSERT_TRUE(Active(kAreaIcon));
    EXPECT_EQ(Get<PackageUI>(kAreaIcon)->m_type, Packages::kit_startertime2);
    EXPECT_EQ(Countdown(), "");
}

}  // namespace
