// The shop lists as a player meets them, on small shop tables written here:
// which items each shop may show (owned or not, seasons before, at and after
// the running one, dated interior rows around today), the material shop's
// banner, long and item pools, items that come back when their prerequisite
// is bought, the filter box, scrolling to an item and the banner's purchase.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/json.h"
#include "game/core/time_manager.h"
#include "game/items/item_manager.h"
#include "game/online/season_pass_manager.h"
#include "game/shop/banner.h"
#include "game/shop/shop_scroll.h"
#include "game/shop/store_manager.h"
#include "game/ui/main/ui_manager.h"
#include "game/ui/popups/popup_manager.h"
#include "tests/support/shipped_tables.h"
#include "tests/ui/main/main_scene_test.h"

namespace {

namespace fs = std::filesystem;
using engine::Json;
using SHOP_TYPE = ItemManager::SHOP_TYPE;

constexpr const char* kMaterial = "Canvas/Shop/Material/BasicScroll";
constexpr const char* kSlots = "Canvas/Shop/Material/BasicScroll/Grid/Viewport/Slots";
constexpr const char* kFilter = "Canvas/Shop/Material/BasicScroll/Filter";
// Twelve long rows: two more than the long pool holds.
const std::vector<int> kLongCodes = {1001, 1002, 1003, 1101, 1102, 1103, 1201, 1202, 1203, 1204, 1301, 1302};
constexpr int kFaster = 903;     // item_faster: 50 hearts, at most one
constexpr int kTodayMenu = 901;  // item_todaymenu
constexpr int kLavender = 1401;  // needs Coffee_1
constexpr int kLemon = 1501;     // needs Cocoa_1

Json Row(int code, const std::string& category, const std::string& sub, const std::string& type,
         const std::string& priceType, const std::string& price, const std::string& note = "",
         const std::string& prerequisite = "") {
    return Json{{"ItemCode", std::to_string(code)}, {"CategoryOutput", category}, {"SubCategoryOutput", sub},
                {"SubInfo", ""},  {"Type", type},       {"PriceType", priceType},  {"Price", price},
                {"ColorTint", ""}, {"Prerequisite", prerequisite}, {"Comment", ""}, {"Note", note}};
}

std::string Today() {
    return std::to_string(TimeManager::DateNumber(TimeManager::instance()->Get_GameDay_By_String()));
}

class ShopList : public ui_test::MainScene {
protected:
    void SetUp() override {
        MainScene::SetUp();
        FreshSave();
    }
    // Scene "Main" of a new game over these tables; interior Notes may name
    // today, so the tables are written after a first look at the clock.
    void Start() {
        Launch();
        const std::string today = Today();
        WriteTables(today);
        Launch();
    }
    void WriteTables(const std::string& today) {
        const fs::path data = testing_support::FreshDir(testing_support::TestName() + "-lists");
        testing_support::LinkShippedData(data, {"MySelfJson/JsonShopData_Materior_cn.json",
                                                "MySelfJson/JsonShopData_CurrencyShop_cn.json",
                                                "MySelfJson/JsonShopData_Interior_cn.json"});
        Json material = Json::array();
        for (int code : kLongCodes) material.push_back(Row(code, "tea_mat", "long", "long", "dollar", "100"));
        material.push_back(Row(kTodayMenu, "tea_mat", "front", "material", "dollar", "5000"));
        material.push_back(Row(kFaster, "tea_mat", "front", "banner", "heart", "50"));
        material.push_back(Row(kLavender, "tea_mat", "needs", "material", "dollar", "350", "", "Coffee_1"));
        material.push_back(Row(kLemon, "tea_mat", "needs", "material", "dollar", "250", "", "Cocoa_1"));
        material.push_back(Row(5001, "doll", "cotton", "material", "dollar", "200"));
        material.push_back(Row(5011, "doll", "season", "material", "sesson", "0", "SP_2112"));
        material.push_back(Row(5012, "doll", "season", "material", "dollar", "8000", "SP_2105"));
        Json currency = Json::array({Row(kFaster, "Item", "booster", "", "heart", "50"),
                                     Row(905, "Item", "share", "", "dollar", "0"),
                                     Row(952, "Item", "SeasonPass", "", "cash", "1500,1500"),
                                     Row(953, "Item", "SeasonPass", "", "cash", "1500,1500")});
        Json interior = Json::array({Row(20202, "furniture", "", "interior", "dollar", "20000"),
                                     Row(20203, "furniture", "", "interior", "dollar", "15000", "20000101"),
                                     Row(20205, "furniture", "", "interior", "dollar", "5000", today),
                                     Row(20206, "furniture", "", "interior", "sesson", "0", "SP_2104"),
                                     Row(20502, "furniture", "", "interior", "sesson", "0", "SP_2112"),
                                     Row(20503, "furniture", "", "interior", "sesson", "120", "SP_2105")});
        const std::pair<const char*, const Json*> tables[] = {{"JsonShopData_Materior_cn.json", &material},
                                                             {"JsonShopData_CurrencyShop_cn.json", &currency},
                                                             {"JsonShopData_Interior_cn.json", &interior}};
        for (const auto& [name, rows] : tables) std::ofstream(data / "MySelfJson" / name) << rows->dump();
        m_options.dataDir = data.string();
    }

    static ItemManager* Items() { return ItemManager::instance(); }
    static void Season(const std::string& code) { SeasonPassManager::instance()->m_currentSeasonCode = code; }
    ShopScroll* List() { return Get<ShopScroll>(kMaterial); }
    void OpenMaterial() {
        StoreManager::instance()->Open_Shop(SHOP_TYPE::material);
        H().Step();
    }
    void TapTab(const std::string& sub) {
        ASSERT_TRUE(H().Tap(std::string(kMaterial) + "/SubTabs/Sub_" + sub)) << sub;
        H().Step();
    }
    bool Shows(const std::string& container, const std::string& name) {
        engine::GameObject* slot = H().Find(std::string(kSlots) + "/" + container + "/" + name);
        return slot && slot->activeInHierarchy();
    }
    bool ShowsItem(int code) { return Shows("item", "Slot_" + std::to_string(code)); }
};

TEST_F(ShopList, EachShopShowsWhatItsRulesAllowOwnedOrNotAcrossSeasons) {
    Start();
    struct Case {
        const char* what;
        std::string season;
        int owned;  // item code given before asking; 0 for none
        std::function<bool()> ask;
        bool shown;
    };
    auto mat = [](const char* name) { return [name] { return ShopScroll::Judge_CanDisplay_Mat(name); }; };
    auto cur = [](const char* name) { return [name] { return ShopScroll::Judge_CanDisplay_Currency(name); }; };
    auto in = [](int code) { return [code] { return ShopScroll::CanDisplay_Interior(code); }; };
    const std::vector<Case> cases = {
        {"a once-only share before it is owned", "", 0, cur("item_share1"), true},
        {"a once-only share once owned", "", 905, cur("item_share1"), false},
        {"the season pass while no season runs", "", 0, cur("SeasonPass"), false},
        {"the season pass while a season runs", "SP_2112", 0, cur("SeasonPass"), true},
        {"the old season pass, ever", "SP_2112", 0, cur("SeasonPass_2105"), false},
        {"the starter plant before its quest", "", 0, cur("kit_starterplant"), false},
        {"a first tea slot not owned", "", 0, mat("item_addtea1"), true},
        {"a first tea slot owned", "", 502, mat("item_addtea1"), false},
        {"a dead tree not owned", "", 0, mat("DiedTeatree"), false},
        {"a dead tree owned", "", 4301, mat("DiedTeatree"), true},
        {"a row without a Note", "", 0, mat("Cotton"), true},
        {"this season's item, not owned", "SP_2112", 0, mat("Cotton10"), false},
        {"this season's item, owned", "SP_2112", 5011, mat("Cotton10"), true},
        {"a season not begun yet", "", 0, mat("Cotton50"), false},
        {"a past season off sale, not owned", "SP_2112", 0, mat("Cotton50"), false},
        {"a past season off sale, owned", "SP_2112", 5012, mat("Cotton50"), true},
        {"no item record", "", 0, mat("no_such_item"), false},
        {"interior without a Note", "", 0, in(20202), true},
        {"interior dated before today, not owned", "", 0, in(20203), false},
        {"interior dated before today, owned", "", 20203, in(20203), true},
        {"interior dated today", "", 0, in(20205), true},
        {"interior of a past season off sale, not owned", "", 0, in(20206), false},
        {"interior of a past season off sale, owned", "", 20206, in(20206), true},
        {"interior of this season, not owned", "SP_2112", 0, in(20502), false},
        {"interior of this season, owned", "SP_2112", 20502, in(20502), true},
        {"interior of a later season", "", 0, in(20502), false},
        {"a priced past-season interior row stays", "SP_2112", 0, in(20503), true},
        {"no interior row", "", 0, in(1001), false},
    };
    for (const Case& c : cases) {
        Season(c.season);
        if (c.owned) {
            ASSERT_TRUE(Items()->Add_Item(c.owned, 1)) << c.what;
        }
        EXPECT_EQ(c.ask(), c.shown) << c.what;
        if (c.owned) Items()->Remove_Item(c.owned, 1);
    }
}

TEST(SeasonSale, AnOldSeasonLeavesTheShopAfterItsLastSaleDay) {
    struct Case {
        const char* code;
        int day;
        bool onSale;
    } cases[] = {{"SP_2104", 20210601, true}, {"SP_2104", 20210602, false}, {"SP_2111", 20211123, true},
                 {"SP_2111", 20211124, false}, {"SP_2112", 20991231, true}, {"", 20991231, true},
                 {"20210101", 20991231, true}};
    for (const Case& c : cases)
        EXPECT_EQ(SeasonPassManager::Can_Display(c.code, c.day), c.onSale) << c.code << " on " << c.day;
}

TEST_F(ShopList, PoolsGrowOneSlotAtATimeAndAreReused) {
    Start();
    ShopScroll* list = List();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->m_bannerSlotList.size(), 2u);
    EXPECT_EQ(list->m_longSlotList.size(), 10u);
    EXPECT_EQ(list->m_basicSlotList.size(), 3u) << "one item slot per doll row";
    OpenMaterial();
    TapTab("long");
    EXPECT_EQ(list->m_longSlotList.size(), 12u);
    for (int code : kLongCodes) EXPECT_TRUE(Shows("long", "Slot_" + std::to_string(code))) << code;
    EXPECT_FALSE(Active(std::string(kSlots) + "/item"));
    EXPECT_FALSE(Active(std::string(kSlots) + "/banner"));
    const size_t made = list->m_slotList.size();
    TapTab("front");
    TapTab("long");
    EXPECT_EQ(list->m_slotList.size(), made) << "a second listing reuses the grown pool";

    TapTab("front");
    EXPECT_TRUE(Shows("banner", "Banner_" + std::to_string(kFaster)));
    EXPECT_TRUE(ShowsItem(kTodayMenu));
    EXPECT_FALSE(Shows("long", "Slot_1001")) << "a hidden slot loses its item's name";
}

TEST_F(ShopList, NewlyObtainedItemsBadgeTheirSlotAndTheirTab) {
    Start();
    UIManager::instance()->SetActive_NewIcon_inStore(SHOP_TYPE::material, true, kTodayMenu);
    UIManager::instance()->SetActive_NewIcon_inStore(SHOP_TYPE::material, true, kLavender);
    OpenMaterial();
    TapTab("front");
    auto badge = [this](const std::string& path) { return Active(std::string(kMaterial) + "/" + path + "/NewIcon"); };
    EXPECT_TRUE(Active(std::string(kSlots) + "/item/Slot_" + std::to_string(kTodayMenu) + "/NewIcon"));
    EXPECT_TRUE(badge("SubTabs/Sub_needs"));
    EXPECT_FALSE(badge("SubTabs/Sub_front")) << "the tab just opened clears its badge";
    EXPECT_FALSE(badge("Categories/Category_tea_mat")) << "a sub-category tab carries it instead";
}

TEST_F(ShopList, ItemsWhosePrerequisitesAreBoughtTogetherAllComeBack) {
    Start();
    OpenMaterial();
    TapTab("needs");
    ShopScroll* list = List();
    EXPECT_FALSE(ShowsItem(kLavender));
    EXPECT_FALSE(ShowsItem(kLemon));
    EXPECT_EQ(list->m_hideSlotList.size(), 2u);
    ASSERT_TRUE(Items()->Add_Item(Items()->Get_ItemInfo("Coffee_1"), 1));
    ASSERT_TRUE(Items()->Add_Item(Items()->Get_ItemInfo("Cocoa_1"), 1));
    StoreManager::instance()->Refresh();
    EXPECT_TRUE(ShowsItem(kLavender));
    EXPECT_TRUE(ShowsItem(kLemon));
    EXPECT_TRUE(list->m_hideSlotList.empty());
}

TEST_F(ShopList, AFilterHidesBannersAndATabChangeClearsIt) {
    Start();
    OpenMaterial();
    TapTab("front");
    ASSERT_TRUE(H().Tap(std::string(kFilter) + "/Button"));
    H().Step();
    ASSERT_TRUE(Active(std::string(kFilter) + "/Box"));
    EXPECT_EQ(TextAt(std::string(kFilter) + "/Box/Have"), PopupManager::instance()->GetOutputContext("system_0415"));
    ASSERT_TRUE(H().Tap(std::string(kFilter) + "/Box/Have"));
    H().Step();
    EXPECT_FALSE(ShowsItem(kTodayMenu)) << "not owned";
    EXPECT_FALSE(Shows("banner", "Banner_" + std::to_string(kFaster))) << "banners stay hidden under a filter";
    ButtonFilter* filter = Get<ButtonFilter>(kFilter);
    EXPECT_TRUE(filter->m_somethingHaveToggle->isOn());
    EXPECT_FALSE(filter->m_everythingToggle->isOn());

    // Chosen again while on: applied again (an item bought meanwhile shows).
    ASSERT_TRUE(Items()->Add_Item(kTodayMenu, 1));
    filter->Button_SomethingHave();
    EXPECT_TRUE(ShowsItem(kTodayMenu));
    filter->Button_SomethingHavent();
    EXPECT_FALSE(ShowsItem(kTodayMenu));

    TapTab("long");
    TapTab("front");
    EXPECT_TRUE(filter->m_everythingToggle->isOn());
    EXPECT_FALSE(filter->m_somethingHaventToggle->isOn());
    EXPECT_FALSE(Active(std::string(kFilter) + "/Box"));
    EXPECT_TRUE(ShowsItem(kTodayMenu));
    EXPECT_TRUE(Shows("banner", "Banner_" + std::to_string(kFaster)));
}

TEST_F(ShopList, AScrollToAnItemStaysAfterATabChangeAndOneSlotSitsAtTheTop) {
    Start();
    OpenMaterial();
    ShopScroll* list = List();
    engine::Scrollbar* bar = list->m_scrollBar.get();
    ASSERT_NE(bar, nullptr);
    // A tab change and a scroll in one frame, as a guide's pointer does.
    StoreManager::instance()->ChangeSubCategory("tea_mat", "long");
    list->ChangeScrollValue_ItemName_currency("Cacao");  // the last of twelve
    H().Step(2);
    EXPECT_FLOAT_EQ(bar->value(), 0.0f) << "the end-of-frame reset must not undo the scroll";
    list->ChangeScrollValue_ItemName_currency("Milk");  // the second
    EXPECT_NEAR(bar->value(), 1.0f - 1.0f / 11.0f, 1e-5);
    list->ChangeScrollValue_ItemName_currency("Cotton");  // not listed here
    EXPECT_NEAR(bar->value(), 1.0f - 1.0f / 11.0f, 1e-5);

    // One slot: the top is asked for (the scroll rect may then hold a list
    // that fits where it is).
    StoreManager::instance()->ChangeSubCategory("doll", "cotton");
    bar->SetValue(0.3f);
    std::vector<float> asked;
    bar->onValueChanged.AddListener([&asked](float v) { asked.push_back(v); });
    list->ChangeScrollValue_ItemName_currency("Cotton");
    EXPECT_NE(std::find(asked.begin(), asked.end(), 1.0f), asked.end());
}

TEST_F(ShopList, ABannerPaysOnlyBelowTheItemsMaximum) {
    Start();
    OpenMaterial();
    TapTab("front");
    Banner* banner = Get<Banner>(std::string(kSlots) + "/banner/Banner_" + std::to_string(kFaster));
    ASSERT_NE(banner, nullptr);
    Items()->SetHeart(49);
    banner->OnClick();
    banner->Buy_CurrencyItem();
    EXPECT_EQ(Items()->Heart(), 49) << "not enough hearts: nothing paid";
    EXPECT_EQ(Items()->Get_ItemInfo(kFaster)->m_iItemCount, 0);

    Items()->SetHeart(50);
    banner->Buy_CurrencyItem();
    EXPECT_EQ(Items()->Heart(), 0) << "exactly enough";
    EXPECT_EQ(Items()->Get_ItemInfo(kFaster)->m_iItemCount, 1);

    Items()->SetHeart(100);
    banner->Buy_CurrencyItem();
    EXPECT_EQ(Items()->Heart(), 100) << "at its maximum nothing is paid";
    EXPECT_EQ(Items()->Get_ItemInfo(kFaster)->m_iItemCount, 1);
}

}  // namespace
