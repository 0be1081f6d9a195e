// The penguin's special shop on the shipped scene over small special tables:
// the draw with scripted picks, pricing as the widgets show it, the saved pack
// read back past bad entries, and the categories' and packs' states as a
// player meets them, across restarts.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/math/random.h"
#include "engine/ui/ui.h"
#include "game/core/core_services.h"
#include "game/core/provided.h"
#include "game/core/time_manager.h"
#include "game/items/item_manager.h"
#include "game/items/save_manager.h"
#include "game/shop/special_shop.h"
#include "game/shop/store_manager.h"
#include "game/story/quest_manager.h"
#include "tests/support/shipped_tables.h"
#include "tests/ui/main/main_scene_test.h"

namespace {

using engine::Json;
using special_shop::CATEGORY;

constexpr const char* kShop = "Canvas/Shop/SShop/SpecialShop";

std::string At(const std::string& part) { return std::string(kShop) + "/" + part; }
std::string ItemAt(int j, const std::string& part = "") {
    const std::string item = At(std::string(j < 3 ? "Row1" : "Row2") + "/Item" + std::to_string(j));
    return part.empty() ? item : item + "/" + part;
}

Json Row(int code, const char* category, const char* dollars, const char* dollarCounts, const char* hearts,
         const char* heartCounts, const char* note = "") {
    return Json{{"ItemCode", std::to_string(code)},
                {"Category", category},
                {"SpecDollarPrice", dollars},
                {"DollarCount", dollarCounts},
                {"SpecHeartPrice", hearts},
                {"HeartCount", heartCounts},
                {"Note", note},
                {"Comment", ""}};
}

// Eight tea rows in this order; the draw's index i is scripted as (i + 0.5) / n.
constexpr int kTea[] = {1101, 1102, 1103, 1201, 1202, 1301, 1302, 903};
constexpr int kHarvest[] = {311, 321, 4001};
double Pick(int index, int of) { return (index + 0.5) / of; }

class SeasonAt : public SeasonService {
public:
    std::string CurrentSeasonCode() override { return "SP_2110"; }
};

class SpecialShop : public ui_test::MainScene {
protected:
    void SetUp() override {
        MainScene::SetUp();
        FreshSave();
        WriteTables();
        m_previousSeason = Provided<SeasonService>::Bind(&m_season);
    }
    void TearDown() override {
        Provided<SeasonService>::Bind(m_previousSeason);
        engine::Random::ClearScript();
        MainScene::TearDown();
    }
    void WriteTables() {
        namespace fs = std::filesystem;
        const fs::path data = testing_support::FreshDir(testing_support::TestName() + "-special");
        testing_support::LinkShippedData(
            data, {"MySelfJson/JsonShopData_SpecialShop_cn.json", "MySelfJson/JsonShopData_SpecialShop_free_cn.json"});
        const Json special = Json::array({
            Row(1101, "tea_mat", "1000,3000", "", "", ""),           // a dollar range, one piece
            Row(1102, "tea_mat", "", "", "5", "2,4"),                // hearts, a count range
            Row(1103, "tea_mat", "200", "3", "7", ""),               // either kind
            Row(1201, "tea_mat", "", "", "", ""),                    // no price: never offered
            Row(1202, "tea_mat", "300", "", "", "", "SP_2110"),      // the running season
            Row(1301, "tea_mat", "300", "", "", "", "SP_2001"),      // an old season
            Row(1302, "tea_mat", "300", "", "", "", "resale_2104"),  // the first re-sale week
            Row(903, "tea_mat", "100", "", "", ""),                  // at most one held
            Row(311, "harvest", "", "", "3", ""),
            Row(321, "harvest", "", "", "3", ""),
            Row(4001, "harvest", "", "", "3", ""),
            Row(5001, "doll", "", "", "3,8", "1,3"),
        });
        const Json free =
            Json::array({Row(1101, "tea_mat", "500", "5", "", ""), Row(1501, "tea_mat", "300", "2", "", ""),
                         Row(1502, "tea_mat", "", "", "10", "")});
        ASSERT_TRUE(engine::files::WriteAllAtomic((data / "MySelfJson/JsonShopData_SpecialShop_cn.json").string(),
                                                  special.dump()));
        ASSERT_TRUE(engine::files::WriteAllAtomic((data / "MySelfJson/JsonShopData_SpecialShop_free_cn.json").string(),
                                                  free.dump()));
        m_options.dataDir = data.string();
    }

    void OpenShop() {
        StoreManager::instance()->Open_SpecialShop();
        H().Step();
    }
    void Tap(const std::string& path) {
        std::string error;
        ASSERT_TRUE(H().Tap(path, &error)) << path << ": " << error;
    }
    SpecialShop_CategoryButton* Tab(CATEGORY category) {
        return Get<SpecialShop_CategoryButton>(At(std::string("Category_") + special_shop::Name(category)));
    }
    SpecialShopUI* Screen() { return Get<SpecialShopUI>(kShop); }
    static std::string General(const std::string& key) { return SaveManager::instance()->Get_GeneralInfo(key); }
    static void SetGeneral(const std::string& key, const std::string& value) {
        SaveManager::instance()->Save_GeneralInfo(key, value);
    }
    static ItemManager& Items() { return *ItemManager::instance(); }
    static int Count(int code) { return Items().Get_ItemInfo(code)->m_iItemCount; }
    std::string ToastText() { return Active(ui_test::kToast) ? TextAt(std::string(ui_test::kToast) + "/Text") : ""; }
    static std::string Say(const std::string& code) { return Popups()->GetOutputContext(code); }
    static double SecondsTo(const std::string& key) {
        return TimeManager::instance()->Calculate_TimeDiff(General(key));
    }

    // Selects a ready category and presses the main button with these draws.
    void OpenPack(CATEGORY category, std::vector<double> draws) {
        Tap(At(std::string("Category_") + special_shop::Name(category)));
        engine::Random::Script(std::move(draws));
        Tap(At("MainButton"));
        engine::Random::ClearScript();
    }
    // Picks the same index n times: a pack of that one code.
    static std::vector<double> Only(int index, int of, std::vector<double> then = {}) {
        std::vector<double> draws(SpecialShop_CategoryButton::kMaxPicks, Pick(index, of));
        draws.insert(draws.end(), then.begin(), then.end());
        return draws;
    }
    void BuyItem(int j) {
        Tap(ItemAt(j));
        ASSERT_TRUE(Active(ui_test::kSimple));
        Tap(std::string(ui_test::kSimple) + "/Right");
        H().Step();
        // The acquisition card lies over the screen until dismissed.
        if (!Active("Canvas/PopupManager/PopupNotice")) return;
        H().PressBack();
        H().Step();
        H().Step();
    }

    SeasonAt m_season;
    SeasonService* m_previousSeason = nullptr;
};

// ---- rules without the scene ------------------------------------------------------------

TEST(SpecialShopRules, ClockCountsTheSecondsUpAndCarries) {
    const struct {
        float seconds;
        const char* text;
    } cases[] = {{0.5f, "00 : 00 : 01"},    {59.5f, "00 : 01 : 00"},    {60.0f, "00 : 01 : 01"},
                 {3599.5f, "01 : 00 : 00"}, {14400.0f, "04 : 00 : 01"}, {86399.9f, "24 : 00 : 00"}};
    for (const auto& c : cases) EXPECT_EQ(special_shop::ClockText(c.seconds), c.text) << c.seconds;
}

TEST(SpecialShopRules, TheTakenListMatchesWholeCodesOnly) {
    EXPECT_FALSE(special_shop::ListHolds("112", 12));
    EXPECT_FALSE(special_shop::ListHolds("1,123", 12));
    EXPECT_TRUE(special_shop::ListHolds("112,12", 12));
    EXPECT_FALSE(special_shop::ListHolds("", 0));
    EXPECT_EQ(special_shop::ListWith(special_shop::ListWith("", 112), 12), "112,12");
}

TEST_F(SpecialShop, ASavedPackKeepsItsGoodEntriesInOrder) {
    Launch();  // the dropped entries go to the engine's log
    const std::string saved =
        "1102,Heart,5,4/oops/1101,Gold,1,1/1103,Heart,x,1/1104,Dollar,5/1102,Dollar,9,9/1201,Dollar,-5,2/"
        "1202,Heart,2000000000,2/1301,Heart,5,0/1101,Dollar,1500,2";
    const special_shop::PackData pack = special_shop::ReadPack(saved, "TEAshop");
    EXPECT_EQ(special_shop::WritePack(pack), "1102,Heart,5,4/1101,Dollar,1500,2");
    EXPECT_TRUE(special_shop::ReadPack("", "TEAshop").empty());
}

// ---- the draw ---------------------------------------------------------------------------

TEST_F(SpecialShop, TheDrawSkipsRepeatsAndRefusedNotesAndStopsAtFiveOrAHundredPicks) {
    engine::DeviceClock::SetFixedUtc(engine::DateTime(2021, 12, 1, 3, 0, 0, engine::DateTimeKind::Utc));
    Launch();
    SetGeneral("SpecialFirstOpen_2104", "True");
    OpenShop();
    auto tea = [](std::vector<int> picks) {
        std::vector<double> v;
        for (int i : picks) v.push_back(Pick(i, 8));
        return v;
    };
    auto times = [](std::vector<double> v, size_t n) {
        std::vector<double> out;
        while (out.size() < n) out.insert(out.end(), v.begin(), v.end());
        out.resize(n);
        return out;
    };
    const struct Case {
        const char* what;
        CATEGORY category;
        std::vector<double> draws;
        std::vector<int> codes;
        size_t left;  // draws the pick did not use
    } cases[] = {
        {"repeats are drawn again; five end the draw",
         CATEGORY::TEA,
         tea({0, 0, 1, 2, 1, 3, 7, 4, 5}),
         {1101, 1102, 1103, 1201, 903},
         2},
        {"the season's and the re-sale week's notes enter, an old season's does not",
         CATEGORY::TEA,
         tea({4, 5, 6, 5, 0, 1, 2, 3}),
         {1202, 1302, 1101, 1102, 1103},
         1},
        {"three candidates: the hundredth pick ends it", CATEGORY::HARVEST, times({0.0, 0.5}, 103), {311, 321}, 3},
        {"three candidates, all drawn: still a hundred picks",
         CATEGORY::HARVEST,
         times({0.0, 0.5, 0.9}, 103),
         {311, 321, 4001},
         3},
    };
    for (const Case& c : cases) {
        engine::Random::Script(c.draws);
        EXPECT_EQ(Tab(c.category)->GetRandomItemCodes(), c.codes) << c.what;
        EXPECT_EQ(engine::Random::ScriptRemaining(), c.left) << c.what;
        engine::Random::ClearScript();
    }
}

// ---- pricing as the pack shows it ----------------------------------------------------------

TEST_F(SpecialShop, APackPricesEachOfferFromItsRowAndTheWidgetShowsTheTotal) {
    Launch();
    OpenShop();
    const struct Case {
        const char* what;
        std::vector<double> draws;
        const char* saved;  // TEAshop
        const char* price;
        const char* count;
    } cases[] = {
        {"the low end of a dollar range, one piece", Only(0, 8, {0.0}), "1101,Dollar,1000,1", "10.00", "1"},
        {"the high end of a dollar range", Only(0, 8, {0.9999}), "1101,Dollar,3000,1", "30.00", "1"},
        {"one heart price, a count range", Only(1, 8, {0.9999}), "1102,Heart,5,4", "20.00", "4"},
        {"either kind: a draw below 25 of 50 is dollars", Only(2, 8, {0.49}), "1103,Dollar,200,3", "6.00", "3"},
        {"either kind: 25 and above is hearts, an empty count one", Only(2, 8, {0.5}), "1103,Heart,7,1", "7.00", "1"},
    };
    for (const Case& c : cases) {
        StoreManager::instance()->SetCOOLTIME_TEA(0.0f);
        H().Step();
        OpenPack(CATEGORY::TEA, c.draws);
        EXPECT_EQ(General("TEAshop"), c.saved) << c.what;
        EXPECT_TRUE(Active(ItemAt(0))) << c.what;
        EXPECT_FALSE(Active(ItemAt(1))) << c.what;
        EXPECT_EQ(TextAt(ItemAt(0, "Money/Text")), c.price) << c.what;
        EXPECT_EQ(TextAt(ItemAt(0, "Count")), c.count) << c.what;
        EXPECT_FALSE(Get<engine::Text>(ItemAt(0, "Money/Text"))->strikethrough()) << c.what;
    }
    // A row with no price at all makes an empty pack.
    StoreManager::instance()->SetCOOLTIME_TEA(0.0f);
    H().Step();
    OpenPack(CATEGORY::TEA, Only(3, 8));
    EXPECT_EQ(General("TEAshop"), "");
    EXPECT_FALSE(Active(ItemAt(0)));
}

// A pack saved with bad entries shows the good ones, in order, after a restart.
TEST_F(SpecialShop, ASavedPackWithBadEntriesShowsItsGoodOffersAfterARestart) {
    Launch();
    SetGeneral("TEAshop", "1102,Heart,5,4/1101;Dollar/1103,Heart,x,1/1101,Dollar,1500,2");
    SetGeneral("CoolTime_Tea", TimeManager::instance()->Calculate_DestTime(600.0f));
    Launch();
    OpenShop();
    Tap(At("Category_TEA"));
    EXPECT_TRUE(LogContains("\"1101;Dollar\" dropped"));
    EXPECT_TRUE(LogContains("\"1103,Heart,x,1\" dropped"));
    EXPECT_EQ(TextAt(ItemAt(0, "Money/Text")), "20.00");
    EXPECT_EQ(TextAt(ItemAt(1, "Money/Text")), "30.00");
    EXPECT_EQ(TextAt(ItemAt(1, "Count")), "2");
    EXPECT_FALSE(Active(ItemAt(2)));
    EXPECT_FALSE(Active(ItemAt(0, "SoldOut")));
}

// ---- a player's round ------------------------------------------------------------------------

TEST_F(SpecialShop, FreeAndPaidPacksAcrossARestart) {
    Launch();
    QuestManager::instance()->Open_Somthing(static_cast<int>(QuestManager::OPEN::HARVEST));
    OpenShop();
    // Everything is ready on a new game except dolls, which are locked.
    EXPECT_TRUE(Active(At("Category_FREE/NewIcon")));
    EXPECT_FALSE(Active(At("Category_FREE/Select (2)")));
    EXPECT_TRUE(Active(At("Category_DOLL/Lock")));
    EXPECT_TRUE(Active(At("Category_DOLL/Select (2)")));
    EXPECT_FALSE(Active(At("Category_HARVEST/Lock")));
    Tap(At("Category_DOLL"));
    EXPECT_TRUE(Active(At("NotOpen")));
    EXPECT_EQ(TextAt(At("NotOpen")), Say("toast_0218"));
    EXPECT_EQ(TextAt(At("MainButton/Label")), Say("toast_0195"));
    Tap(At("MainButton"));
    EXPECT_EQ(General("DOLLshop"), "");

    // The free gift: three offers, prices struck through; one is taken.
    OpenPack(CATEGORY::FREE, {0.0, 0.4, 0.8});
    EXPECT_EQ(General("FREEshop"), "1101,Dollar,500,5/1501,Dollar,300,2/1502,Heart,10,1");
    EXPECT_NEAR(SecondsTo("CoolTime_Free"), 86400.0, 60.0);
    EXPECT_EQ(General("Buy_FreeShopItem"), "False");
    EXPECT_EQ(General("package_SPECIAL_SHOP"), "1");  // each pack opened counts for the timed offers
    EXPECT_EQ(TextAt(ItemAt(0, "Money/Text")), "25.00");
    EXPECT_TRUE(Get<engine::Text>(ItemAt(0, "Money/Text"))->strikethrough());
    EXPECT_TRUE(Active(At("Category_FREE/Select (2)")));
    const int lemons = Count(1501), dollars = Items().Dollar();
    BuyItem(1);
    EXPECT_EQ(Count(1501), lemons + 2);
    EXPECT_EQ(Items().Dollar(), dollars);
    EXPECT_EQ(General("FREE_buy"), "1501");
    EXPECT_EQ(General("Buy_FreeShopItem"), "True");
    for (int j = 0; j < 3; ++j) EXPECT_TRUE(Active(ItemAt(j, "SoldOut"))) << j;
    // Cooling: the free gift only says so.
    Tap(At("MainButton"));
    EXPECT_EQ(ToastText(), Say("toast_0193"));

    // Tea: at the maximum nothing is paid or marked; then a dollar offer is bought.
    Items().Add_Item(903, 1);
    std::vector<double> draws = Only(0, 8, {0.0});
    draws.front() = Pick(7, 8);
    OpenPack(CATEGORY::TEA, draws);
    ASSERT_EQ(General("TEAshop"), "903,Dollar,100,1/1101,Dollar,1000,1");
    EXPECT_EQ(General("package_SPECIAL_SHOP"), "2");
    Items().SetDollar(5000);
    BuyItem(0);
    EXPECT_EQ(ToastText(), Say("toast_0035"));
    EXPECT_EQ(Items().Dollar(), 5000);
    EXPECT_EQ(General("TEA_buy"), "");
    EXPECT_FALSE(Active(ItemAt(0, "SoldOut")));
    const int leaves = Count(1101);
    BuyItem(1);
    EXPECT_EQ(Items().Dollar(), 4000);
    EXPECT_EQ(Count(1101), leaves + 1);
    EXPECT_EQ(General("TEA_buy"), "1101");
    EXPECT_EQ(General("Buy_TEA"), "True");

    // Harvest, too poor: nothing bought, the currency shop opens.
    OpenPack(CATEGORY::HARVEST, Only(0, 3));
    const int timers = Count(311);
    Items().SetHeart(0);
    BuyItem(0);
    EXPECT_EQ(Count(311), timers);
    EXPECT_EQ(General("Buy_HARVEST"), "False");
    EXPECT_TRUE(Active("Canvas/Shop/Orderlist"));

    // After a restart the packs come back sold out and the cool times from their stamps
    // (real time passes meanwhile, slowly under the sanitizers).
    Launch();
    EXPECT_NEAR(StoreManager::instance()->COOLTIME_FREE(), 86400.0f, 60.0f);
    OpenShop();
    Tap(At("Category_TEA"));
    EXPECT_TRUE(Active(ItemAt(0, "SoldOut")));
    EXPECT_TRUE(Active(ItemAt(1, "SoldOut")));
    EXPECT_EQ(TextAt(At("MainButton/Label")).size(), std::string("03 : 59 : 59").size());
    EXPECT_EQ(TextAt(At("MainButton/Small")), Say("system_0408"));
    Tap(At("Category_HARVEST"));
    EXPECT_FALSE(Active(ItemAt(0, "SoldOut")));
}

// The video and the restock ticket reset the selected category at once, and
// the reset survives a restart.
TEST_F(SpecialShop, EarlyResetsOpenTheCategoryAndKeepItOpenAfterARestart) {
    Launch();
    OpenShop();
    OpenPack(CATEGORY::TEA, Only(0, 8, {0.0}));
    Tap(At("MainButton"));
    EXPECT_EQ(ToastText(), Say("toast_0134"));

    // No ticket: the currency shop opens on it, the cool time runs on.
    Screen()->Use_PenguinPhone();
    EXPECT_TRUE(Active("Canvas/Shop/Orderlist"));
    EXPECT_GT(StoreManager::instance()->COOLTIME_TEA(), 14000.0f);
    StoreManager::instance()->Close_Shop();

    Items().Add_Item(908, 1);
    Screen()->Use_PenguinPhone();
    EXPECT_EQ(Count(908), 0);
    EXPECT_LE(StoreManager::instance()->COOLTIME_TEA(), 0.0f);
    EXPECT_NEAR(SecondsTo("CoolTime_Tea"), 0.0, 60.0);
    H().Step();
    EXPECT_EQ(TextAt(At("MainButton/Label")), Say("system_0105"));

    // A new pack, then the video (an ad-skip ticket answers at once).
    OpenPack(CATEGORY::TEA, Only(0, 8, {0.0}));
    Items().Add_Item(Items().Get_ItemInfo(std::string("item_AdSkip1")), 1);
    Screen()->Show_AD();
    EXPECT_LE(StoreManager::instance()->COOLTIME_TEA(), 0.0f);
    Launch();
    EXPECT_LE(StoreManager::instance()->COOLTIME_TEA(), 1.0f);
    OpenShop();
    EXPECT_TRUE(Active(At("Category_TEA/NewIcon")));
}

}  // namespace
