// The re-sale screens on scene "Main" from a new game in the first re-sale
// week: the bundle screen's looks for what the player owns, the questions a
// panel's buy asks before the purchase manager gets the id, the refund
// warning's names and sums (sorted as the check sorts them), and the week
// list's dates.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/text/datetime.h"
#include "engine/text/format.h"
#include "game/items/item_manager.h"
#include "game/shop/purchase_manager.h"
#include "game/shop/reproduct_manager.h"
#include "game/shop/reproduct_ui.h"
#include "tests/ui/main/main_scene_test.h"

namespace {

namespace fs = std::filesystem;
using engine::DateTime;
using engine::Json;

constexpr const char* kScreen = "Canvas/Reproduct";
constexpr const char* kList = "Canvas/ReproductList";

// The three questions, with bodies that tell them apart.
const Json kPopupRows = Json::parse(R"({
  "simplepopup112": {"IconImage": "", "TitleCode": "t112", "ContentCode": "ask buy", "PriceType": "",
                     "PackageName": "", "Buffcount": "", "LeftButtonCode": "caption_buy", "LeftButtonSmallCode": "",
                     "LeftButtonType": "button_green", "LeftButtonIcon": "", "RightButtonCode": "caption_cancel",
                     "RightButtonSmallCode": "", "RightButtonOutline": "button_normal", "RightButtonIcon": "", "Note": ""},
  "simplepopup113": {"IconImage": "", "TitleCode": "t113", "ContentCode": "ask first", "PriceType": "",
                     "PackageName": "", "Buffcount": "", "LeftButtonCode": "caption_buy", "LeftButtonSmallCode": "",
                     "LeftButtonType": "button_green", "LeftButtonIcon": "", "RightButtonCode": "caption_cancel",
                     "RightButtonSmallCode": "", "RightButtonOutline": "button_normal", "RightButtonIcon": "", "Note": ""},
  "simplepopup114": {"IconImage": "", "TitleCode": "t114", "ContentCode": "refund {0}", "PriceType": "",
                     "PackageName": "", "Buffcount": "", "LeftButtonCode": "caption_buy", "LeftButtonSmallCode": "",
                     "LeftButtonType": "button_green", "LeftButtonIcon": "", "RightButtonCode": "caption_cancel",
                     "RightButtonSmallCode": "", "RightButtonOutline": "button_normal", "RightButtonIcon": "", "Note": ""}
})");

class ResaleScreens : public ui_test::MainScene {
protected:
    void SetUp() override {
        MainScene::SetUp();
        SetDay(DateTime(2021, 12, 1, 3, 0, 0, engine::DateTimeKind::Utc));
        UseData(std::nullopt);
    }
    static void SetDay(const DateTime& utc) { engine::DeviceClock::SetFixedUtc(utc); }

    // The shipped data with the three questions and, when given, this re-sale table.
    void UseData(const std::optional<Json>& resaleRows) {
        const fs::path shipped(CAFE_GAME_DATA_DIR);
        const fs::path data = testing_support::FreshDir(testing_support::TestName() + "-data-" + std::to_string(++m_dirs));
        for (const auto& entry : fs::directory_iterator(shipped)) {
            const std::string name = entry.path().filename().string();
            if (name != "Json" && name != "MySelfJson") fs::create_directory_symlink(entry.path(), data / name);
        }
        for (const char* folder : {"Json", "MySelfJson"}) {
            fs::create_directories(data / folder);
            for (const auto& entry : fs::directory_iterator(shipped / folder)) {
                const std::string name = entry.path().filename().string();
                if (name == "JsonSimplePopupData_cn.json") continue;
                if (resaleRows && name == "JsonRePruductEventData.json") continue;
                fs::create_symlink(entry.path(), data / folder / name);
            }
        }
        std::ifstream in(shipped / "MySelfJson" / "JsonSimplePopupData_cn.json");
        Json popups = Json::parse(in);
        for (auto it = kPopupRows.begin(); it != kPopupRows.end(); ++it) popups[it.key()] = it.value();
        std::ofstream(data / "MySelfJson" / "JsonSimplePopupData_cn.json") << popups.dump();
        if (resaleRows) {
            ASSERT_TRUE(engine::files::WriteAllAtomic((data / "Json" / "JsonRePruductEventData.json").string(),
                                                      JsonManager::EncryptionString(resaleRows->dump())));
        }
        m_options.dataDir = data.string();
    }

    static ItemManager& Items() { return *ItemManager::instance(); }
    static ReproductManager& Manager() { return *ReproductManager::instance(); }
    static void Own(const std::string& name) {
        const ItemManager::ItemInfoPtr info = Items().Get_ItemInfo(name);
        ASSERT_NE(info, nullptr) << name;
        if (info->m_iItemCount < 1) info->m_iItemCount = 1;
    }
    static std::string Out(const char* code) { return PopupManager::instance()->GetOutputContext(code); }

    // Opens the bundle screen as the main screen's menu entry does.
    void Open() {
        Manager().Open_Reproduct();
        H().Step(2);
    }
    static std::string At(const std::string& part) { return std::string(kScreen) + "/" + part; }
    bool Bought(const std::string& button) {
        return TextAt(At(button + "/Label")) == Out("system_0106") && Active(At(button + "/Icon"));
    }
    // The simple popup's body while it is shown, else "".
    std::string Asked() { return Active(ui_test::kSimple) ? TextAt(std::string(ui_test::kSimple) + "/Content") : ""; }
    void Answer() {
        ASSERT_TRUE(H().Tap(std::string(ui_test::kSimple) + "/Left"));
        H().Step();
    }
    void Dismiss() {
        if (!Active(ui_test::kSimple)) return;
        ASSERT_TRUE(H().Tap(std::string(ui_test::kSimple) + "/Right"));
        H().Step();
    }
    // Puts away the grant's card and whatever else the popup layer shows.
    void ClosePopups() {
        if (engine::GameObject* layer = H().Find(ui_test::kPopups))
            for (engine::Transform* c : layer->transform()->children()) c->gameObject()->SetActive(false);
        H().Step();
    }
    size_t CellCount(const std::string& panel) {
        engine::GameObject* cells = H().Find(At(panel + "/Cells"));
        size_t n = 0;
        if (cells)
            for (engine::Transform* c : cells->transform()->children()) n += c->gameObject()->activeSelf() ? 1 : 0;
        return n;
    }
};

TEST_F(ResaleScreens, TheBundleScreenShowsWhatThePlayerOwns) {
    struct Case {
        const char* what;
        std::vector<std::string> owned;
        bool tea, interior, all;  // bought looks
    };
    const Case cases[] = {
        {"nothing owned", {}, false, false, false},
        {"the tea set owned", {"package_tea_2104"}, true, false, true},
        {"the all-in-one owned", {"package_all_2104"}, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshSave();
        Launch();
        for (const std::string& name : c.owned) Own(name);
        Open();
        ASSERT_TRUE(Active(kScreen));
        EXPECT_EQ(TextAt(At("Date")), "21.12.01~21.12.07");
        EXPECT_NE(TextAt(At("Title")), "");
        EXPECT_EQ(TextAt(At("Warning")), Out("system_0451"));
        // The first week has no doll set at all.
        EXPECT_TRUE(Active(At("Tea")));
        EXPECT_FALSE(Active(At("Doll")));
        EXPECT_TRUE(Active(At("Interior")));
        EXPECT_EQ(TextAt(At("Tea/Ribbon")), Out("system_0455"));
        EXPECT_EQ(Bought("Tea/Buy"), c.tea);
        EXPECT_EQ(Bought("Interior/Buy"), c.interior);
        EXPECT_EQ(Bought("BuyAll"), c.all);
        if (!c.all) {
            EXPECT_EQ(TextAt(At("BuyAll/Label")), Out("toast_0053"));
        }
        EXPECT_EQ(TextAt(At("Tea/Cells/Cell_1101/Count")), "10");
        EXPECT_EQ(TextAt(At("Tea/Cells/Cell_1202/Count")), "5");
        engine::GameObject* cell = H().Find(At("Tea/Cells/Cell_1101"));
        ASSERT_NE(cell, nullptr);
        EXPECT_FLOAT_EQ(cell->transform()->localScale().x, 0.8f);
        // Shown again, the cells are made anew, not added to.
        H().PressBack();
        H().Step();
        EXPECT_FALSE(Active(kScreen));
        Open();
        EXPECT_EQ(CellCount("Tea"), 2u);
        EXPECT_EQ(CellCount("Interior"), 2u);
    }
}

TEST_F(ResaleScreens, APanelAsksThenHandsItsIdToThePurchaseManager) {
    Launch();
    Open();
    // Nothing of the week owned: the first question, then the purchase question.
    ASSERT_TRUE(H().Tap(At("Tea/Buy")));
    EXPECT_EQ(Asked(), "ask first");
    Answer();
    EXPECT_EQ(Asked(), "ask buy");
    Answer();
    // The re-sale ids are no video product and have no price: refused, nothing granted.
    EXPECT_TRUE(LogContains("BuyProductID package_tea_2104"));
    EXPECT_EQ(Items().Get_ItemCount("package_tea_2104"), 0);
    EXPECT_FALSE(Bought("Tea/Buy"));
    Dismiss();

    // A confirmed purchase grants through the manager; the shown screen follows.
    ASSERT_TRUE(PurchaseManager::instance()->BuySuccess("package_tea_2104"));
    H().Step();
    EXPECT_TRUE(Bought("Tea/Buy"));
    EXPECT_TRUE(Bought("BuyAll"));
    EXPECT_FALSE(Bought("Interior/Buy"));
    ClosePopups();

    // Another set owned: straight to the purchase question, or to the refund
    // warning while the once-only wall is owned; the bought ones ask nothing.
    Items().Get_ItemInfo("wall_1")->m_iItemCount = 0;
    ASSERT_TRUE(H().Tap(At("Interior/Buy")));
    EXPECT_EQ(Asked(), "ask buy");
    Dismiss();
    Own("wall_1");
    ASSERT_TRUE(H().Tap(At("Interior/Buy")));
    EXPECT_EQ(Asked(), "refund Cream Wallpaper");
    Dismiss();
    for (const char* bought : {"Tea/Buy", "BuyAll"}) {
        ASSERT_TRUE(H().Tap(At(bought)));
        EXPECT_EQ(Asked(), "") << bought;
    }
}

TEST_F(ResaleScreens, TheRefundWarningSortsItemsAsTheCheckDoes) {
    // Tea set: a one-of-a-kind cup (hearts back) and a once-only wall (dollars
    // back), both owned, and leaves. Interior set: an owned once-only counter
    // without a refund row, which the check refuses.
    UseData(Json::parse(R"([
        {"PackageName": "package_all_2104", "Image": "reproduct_2104", "Color": "F6C9A8", "ItemCode": 0},
        {"PackageName": "package_tea_2104", "ItemCode": 1901, "Count": 1, "PriceType": "heart", "Price": 30},
        {"PackageName": "package_tea_2104", "ItemCode": 20001, "Count": 1, "PriceType": "Dollar", "Price": 15000},
        {"PackageName": "package_tea_2104", "ItemCode": 1101, "Count": 10},
        {"PackageName": "package_interior_2104", "ItemCode": 20201, "Count": 1},
        {"PackageName": "package_interior_2104", "ItemCode": 20202, "Count": 1}
    ])"));
    Launch();
    for (const char* name : {"Cup0", "wall_1", "counter_1"}) Own(name);
    Open();
    // One-of-a-kind: no count shown.
    EXPECT_FALSE(Active(At("Tea/Cells/Cell_1901/Count")));
    EXPECT_TRUE(Active(At("Tea/Cells/Cell_20001/Count")));

    ReproductManager::Overlap tea;
    Manager().Collect_Overlap("package_tea_2104", tea);
    EXPECT_EQ(tea.names, (std::vector<std::string>{"Teacup", "Cream Wallpaper"}));
    EXPECT_EQ(tea.hearts, 30);
    EXPECT_EQ(tea.dollars, 15000);
    ReproductManager::Overlap interior;
    Manager().Collect_Overlap("package_interior_2104", interior);
    EXPECT_TRUE(interior.names.empty());

    // The tea set: the first question, then the warning with both names; its left button buys.
    ASSERT_TRUE(H().Tap(At("Tea/Buy")));
    Answer();
    EXPECT_EQ(Asked(), "refund Teacup, Cream Wallpaper");
    const std::string popup = ui_test::kSimple;
    EXPECT_EQ(TextAt(popup + "/Money/SmallTextNormal"), "30");
    EXPECT_EQ(TextAt(popup + "/Money2/SmallTextNormal"), engine::FormatMoney(15000));
    Answer();
    EXPECT_TRUE(LogContains("BuyProductID package_tea_2104"));
    Dismiss();
    ClosePopups();

    // The interior set and the all-in-one fail the check: nothing is asked.
    EXPECT_FALSE(Manager().Buy_Checker("package_interior_2104"));
    ASSERT_TRUE(H().Tap(At("Interior/Buy")));
    EXPECT_EQ(Asked(), "");
    ASSERT_TRUE(H().Tap(At("BuyAll")));
    EXPECT_EQ(Asked(), "");
    EXPECT_TRUE(LogContains("구매 불가능, 데이터 확인"));

    // Without the counter the all-in-one warns over its sets together.
    Items().Get_ItemInfo("counter_1")->m_iItemCount = 0;
    ASSERT_TRUE(H().Tap(At("BuyAll")));
    EXPECT_EQ(Asked(), "refund Teacup, Cream Wallpaper");
    Answer();
    EXPECT_TRUE(LogContains("BuyProductID package_all_2104"));
}

TEST_F(ResaleScreens, AnEmptyDollSetIsHiddenAndLeavesBuyAllToTheOthers) {
    // The third week's doll set has no items.
    SetDay(DateTime(2021, 12, 15, 3, 0, 0, engine::DateTimeKind::Utc));
    Launch();
    Open();
    EXPECT_EQ(TextAt(At("Date")), "21.12.15~21.12.21");
    EXPECT_TRUE(Active(At("Tea")));
    EXPECT_FALSE(Active(At("Doll")));
    EXPECT_TRUE(Active(At("Interior")));
    EXPECT_TRUE(Manager().Buy_Checker("package_doll_2107"));
    ASSERT_TRUE(H().Tap(At("BuyAll")));
    // A new game owns the interior set's bookshelf and fern: buy-all warns about both.
    EXPECT_EQ(Asked(), "refund Bookshelf, Potted Fern");
    Answer();
    EXPECT_TRUE(LogContains("BuyProductID package_all_2107"));
}

TEST_F(ResaleScreens, TheWeekListShowsEveryWeekInOrder) {
    Launch();
    Open();
    ASSERT_TRUE(H().Tap(At("Date/DateInfo")));
    H().Step();
    ASSERT_TRUE(Active(kList));
    engine::GameObject* weeks = H().Find(std::string(kList) + "/Box/Weeks");
    ASSERT_NE(weeks, nullptr);
    std::vector<std::string> names;
    for (engine::Transform* row : weeks->transform()->children()) names.push_back(row->gameObject()->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Week_package_all_2104", "Week_package_all_2105", "Week_package_all_2107",
                                               "Week_package_all_2108", "Week_package_all_2109", "Week_package_all_2110",
                                               "Week_package_all_2111"}));
    struct Case {
        const char* week;
        const char* date;
    };
    const Case cases[] = {{"package_all_2104", "21.12.01~21.12.07"},
                          {"package_all_2109", "21.12.29~22.01.04"},
                          {"package_all_2111", "22.01.12~22.01.18"}};
    for (const Case& c : cases)
        EXPECT_EQ(TextAt(std::string(kList) + "/Box/Weeks/Week_" + c.week + "/Date"), c.date) << c.week;
    EXPECT_EQ(TextAt(std::string(kList) + "/Box/Title"), Out("system_0462"));
    EXPECT_EQ(ReproductDateText(20211201), "21.12.01");
    EXPECT_EQ(ReproductWindowText(std::nullopt), "");
    // The back key closes the list first, then the bundle screen.
    H().PressBack();
    H().Step();
    EXPECT_FALSE(Active(kList));
    EXPECT_TRUE(Active(kScreen));
    H().PressBack();
    H().Step();
    EXPECT_FALSE(Active(kScreen));
}

}  // namespace
