// The wall, table and coaster carousels and their item panel as a player
// meets them in interior mode: where each carousel stands when shown, what
// the hall previews, when the panel follows a drag, and what the panel's
// button pays, refuses or commits.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/ui.h"
#include "game/hall/interior_manager.h"
#include "game/items/item_manager.h"
#include "game/items/save_manager.h"
#include "game/shop/interior_shop.h"
#include "game/shop/store_manager.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/widgets/constant.h"
#include "tests/hall/hall_scene_test.h"

namespace {

constexpr const char* kSelect = "Canvas/Shop/Interior/InteriorSelect";
constexpr const char* kPanel = "Canvas/Shop/Interior/InteriorSelect/DecoPanel";
constexpr int kCreamWall = 20001;     // free, owned from the start
constexpr int kCheckedWall = 20002;   // 120.00 dollars
constexpr int kStripedWall = 20003;
constexpr int kPinstripeWall = 20004;
constexpr int kLeafCoaster = 27002;   // 30.00 dollars
constexpr int kLeavesWall = 20005;     // 15 hearts
constexpr int kMintTables = 27502;

using Type = InteriorManager::InteriorType;

class DecoCarousel : public hall_test::HallScene {
protected:
    void OpenDeco() {
        LaunchSettled();
        SaveManager::instance()->Save_DisplayHowTo(SaveManager::AREA::INTERIOR);
        StoreManager::instance()->Open_Shop("interior_deco");
        H().Wait(0.7);
    }
    static std::string Shop(const std::string& name) { return std::string(kSelect) + "/" + name; }
    static std::string Cell(const std::string& shop, int code) {
        return Shop(shop) + "/Viewport/Content/Deco_" + std::to_string(code);
    }
    SelectScroll_Shop* Carousel(const std::string& name) { return Get<SelectScroll_Shop>(Shop(name)); }
    PopupInteriorShopInfo* Panel() { return Get<PopupInteriorShopInfo>(kPanel); }
    float Value(const std::string& name) { return Carousel(name)->m_scrollbar->value(); }
    static InteriorManager* Interior() { return InteriorManager::instance(); }
    static ItemManager* Items() { return ItemManager::instance(); }
    static std::string Output(const std::string& code) { return PopupManager::instance()->GetOutputContext(code); }
    std::string PanelText(const std::string& part) { return TextAt(std::string(kPanel) + "/" + part); }
    engine::Color PanelColour(const std::string& part) {
        return H().Find(std::string(kPanel) + "/" + part)->GetComponent<engine::Text>()->color();
    }
    // The last toast lies over the panel's button: gone before the next tap.
    void TapButton() {
        H().Find(ui_test::kToast)->SetActive(false);
        ASSERT_TRUE(H().Tap(std::string(kPanel) + "/Button"));
        H().Step();
    }
};

TEST(DecoCarouselPosition, IsReckonedOverTheListedCellsAndOneCellSitsAtZero) {
    struct Case {
        int index, count;
        float value;
    };
    for (const Case& c : std::vector<Case>{{0, 0, 0}, {0, 1, 0}, {0, 2, 0}, {1, 2, 1}, {2, 5, 0.5f}, {3, 4, 1}}) {
        const float v = SelectScroll_Shop::PositionOf(c.index, c.count);
        EXPECT_TRUE(std::isfinite(v)) << c.index << " of " << c.count;
        EXPECT_FLOAT_EQ(v, c.value) << c.index << " of " << c.count;
    }
}

TEST_F(DecoCarousel, EachCarouselStandsOnTheHallsChoiceOnItsFirstFrame) {
    OpenDeco();
    SelectScroll_Shop* walls = Carousel("WallShop");
    EXPECT_EQ(walls->m_iPaddingSize, SelectScroll_Shop::kPadding);
    // The remembered list holds a code no cell was made for: the position
    // counts cells, so the last wall of three listed stands at 1, not 2/3.
    struct Case {
        const char* name;
        std::vector<int> codes;
        int current;
        float value;
        int centred;
        int hall;  // the hall's choice after opening: the centred cell's
    };
    const std::vector<Case> cases = {
        {"first of four", {kCreamWall, kCheckedWall, kStripedWall, kPinstripeWall}, kCreamWall, 0, kCreamWall, kCreamWall},
        {"third of four", {kCreamWall, kCheckedWall, kStripedWall, kPinstripeWall}, kStripedWall, 2.0f / 3, kStripedWall,
         kStripedWall},
        {"an unlisted code first", {99999, kCreamWall, kCheckedWall, kStripedWall}, kStripedWall, 1, kStripedWall,
         kStripedWall},
        {"one cell", {kCheckedWall}, kCheckedWall, 0, kCheckedWall, kCheckedWall},
        {"the choice not listed", {kCheckedWall, kStripedWall}, kCreamWall, 0, kCheckedWall, kCheckedWall},
    };
    for (const Case& c : cases) {
        Interior()->Change_InteriorDeco(Type::Wall, c.current);
        walls->InitStoreSlotList(c.codes, InteriorShop_Table::kWall);
        walls->Init_Pos(InteriorShop_Table::kWall);
        EXPECT_FLOAT_EQ(Value("WallShop"), c.value) << c.name;
        // Shown again, it positions itself on its first frame.
        walls->m_scrollbar->SetValue(0.5f);
        H().Find(Shop("WallShop"))->SetActive(false);
        H().Find(Shop("WallShop"))->SetActive(true);
        H().Step();
        EXPECT_FALSE(walls->m_isFirst) << c.name;
        H().Wait(0.7);
        EXPECT_EQ(walls->GetSelectItemCode(), c.centred) << c.name << ": settled on the positioned cell";
        EXPECT_EQ(Interior()->m_iCurrentWall, c.hall) << c.name;
    }
}

TEST_F(DecoCarousel, ATappedCellIsPreviewedAtOnceAndClosingReportsNoChoice) {
    OpenDeco();
    std::vector<int> reported;
    Carousel("TableShop")->m_func = [&reported](int v) { reported.push_back(v); };
    struct Case {
        const char* shop;
        int code;
        int InteriorManager::*current;
    };
    for (const Case& c : std::vector<Case>{{"WallShop", kCheckedWall, &InteriorManager::m_iCurrentWall},
                                           {"TableShop", kMintTables, &InteriorManager::m_iCurrentTable},
                                           {"CoasterShop", kLeafCoaster, &InteriorManager::m_iCurrentCoaster}}) {
        ASSERT_TRUE(H().Tap(Cell(c.shop, c.code))) << c.shop;
        H().Step();
        EXPECT_EQ(Interior()->*c.current, c.code) << c.shop;
        H().Wait(0.7);
        EXPECT_EQ(Panel()->ItemCode(), c.code) << c.shop << ": the press began inside, so the panel follows";
    }
    H().Find(kSelect)->SetActive(false);
    EXPECT_EQ(reported, std::vector<int>{-1});
}

TEST_F(DecoCarousel, ThePanelFollowsTheScrollBarOnlyAfterAPressStrictlyInside) {
    OpenDeco();
    SelectScroll_Shop* walls = Carousel("WallShop");
    const engine::Rect r = walls->m_rect->screenRect();
    struct Point {
        const char* name;
        engine::Vector3 at;
        bool inside;
    };
    for (const Point& p : std::vector<Point>{{"middle", {r.x + r.width / 2, r.y + r.height / 2, 0}, true},
                                             {"left edge", {r.x, r.y + r.height / 2, 0}, false},
                                             {"top edge", {r.x + 10, r.y + r.height, 0}, false},
                                             {"below", {r.x + 10, r.y - 5, 0}, false}})
        EXPECT_EQ(walls->IsInScrollRectArea(p.at), p.inside) << p.name;

    // A press that starts on the panel and drags the scroll bar leaves the panel alone.
    const int shown = Panel()->ItemCode();
    H().PointerDown(*H().PointOf(kPanel));
    H().Step();
    walls->m_scrollbar->SetValue(1.0f);
    H().Step(2);
    EXPECT_EQ(Panel()->ItemCode(), shown);
    EXPECT_FALSE(walls->m_isSelected);
    H().PointerUp(*H().PointOf(kPanel));
    H().Step();
    // The same change after a press inside the carousel shows the centred wall.
    H().PointerDown({r.x + r.width / 2, r.y + r.height / 2});
    H().Step();
    EXPECT_TRUE(walls->m_isSelected);
    walls->m_scrollbar->SetValue(0.0f);
    H().Step(2);
    EXPECT_EQ(Panel()->ItemCode(), walls->GetSelectItemCode());
    EXPECT_NE(Panel()->ItemCode(), shown);
}

TEST_F(DecoCarousel, ThePanelBuysAtItsPriceRefusesShortMoneyAndConfirmsWhatIsOwned) {
    OpenDeco();
    struct Case {
        const char* name;
        int code;
        int dollars, hearts;
        bool bought;
        const char* toast;
        int dollarsAfter, heartsAfter;
    };
    const std::vector<Case> cases = {
        {"dollars short", kLeafCoaster, 2999, 0, false, "toast_0001", 2999, 0},
        {"dollars enough", kLeafCoaster, 5000, 0, true, nullptr, 2000, 0},
        {"hearts short", kLeavesWall, 0, 14, false, "toast_0002", 0, 14},
        {"hearts exactly", kLeavesWall, 0, 15, true, nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        Items()->SetDollar(c.dollars);
        Items()->SetHeart(c.hearts);
        Panel()->DisplayItemInfo(Items()->Get_ItemInfo(c.code));
        ASSERT_TRUE(Active(std::string(kPanel) + "/Button")) << c.name;
        EXPECT_EQ(PanelText("Button/Text"), Output("toast_0053")) << c.name;
        TapButton();
        EXPECT_EQ(Items()->Get_ItemInfo(c.code)->m_iItemCount > 0, c.bought) << c.name;
        EXPECT_EQ(Items()->Dollar(), c.dollarsAfter) << c.name;
        EXPECT_EQ(Items()->Heart(), c.heartsAfter) << c.name;
        if (c.toast) EXPECT_EQ(TextAt(std::string(ui_test::kToast) + "/Text"), Output(c.toast)) << c.name;
        EXPECT_EQ(Active(std::string(kPanel) + "/Button"), !c.bought) << c.name << ": shown again, hidden once owned";
    }
    EXPECT_EQ(PanelText("Money/Text"), "15.00") << "a heart price reads with two decimals";

    // Bought is not committed: the owned coaster, centred, becomes the hall's on confirm.
    Items()->SetDollar(2000);
    ASSERT_TRUE(H().Tap(Cell("CoasterShop", kLeafCoaster)));
    H().Wait(0.7);
    EXPECT_EQ(Interior()->m_iCurrentCoaster, kLeafCoaster);
    EXPECT_EQ(Interior()->m_iOriginCoaster, 27001);
    ASSERT_EQ(Panel()->ItemCode(), kLeafCoaster);
    H().Find(std::string(kPanel) + "/Button")->SetActive(true);
    TapButton();
    EXPECT_EQ(Interior()->m_iOriginCoaster, kLeafCoaster);
    EXPECT_EQ(SaveManager::instance()->Get_StaticInteiorInfo(), (std::vector<int>{kCreamWall, 27501, kLeafCoaster}));
    EXPECT_EQ(Items()->Dollar(), 2000) << "nothing paid for an owned coaster";
}

TEST_F(DecoCarousel, ThePanelReadsFreePricedAndOwnedItems) {
    OpenDeco();
    Items()->Get_ItemInfo(kCheckedWall)->m_iItemCount = 0;
    struct Case {
        const char* name;
        int code;
        std::string money, button;
        engine::Color moneyColour, buttonColour;
        bool icon, button_shown;
    };
    const std::vector<Case> cases = {
        {"free and owned", kCreamWall, Output("toast_0056"), Output("toast_0054"), Constant::g_colRed,
         Constant::g_colWhite, false, false},
        {"priced in dollars", kCheckedWall, "120.00", Output("toast_0053"), Constant::g_colGreen, Constant::g_colWhite,
         true, true},
    };
    for (const Case& c : cases) {
        Panel()->DisplayItemInfo(Items()->Get_ItemInfo(c.code));
        EXPECT_EQ(PanelText("Title"), Items()->Get_ItemInfo(c.code)->m_strKorName) << c.name;
        EXPECT_EQ(PanelText("Money/Text"), c.money) << c.name;
        EXPECT_EQ(PanelText("Button/Text"), c.button) << c.name;
        EXPECT_EQ(PanelColour("Money/Text"), c.moneyColour) << c.name;
        EXPECT_EQ(PanelColour("Button/Text"), c.buttonColour) << c.name;
        EXPECT_EQ(Active(std::string(kPanel) + "/Money/Image"), c.icon) << c.name;
        EXPECT_EQ(Active(std::string(kPanel) + "/Button"), c.button_shown) << c.name;
    }
}

}  // namespace
