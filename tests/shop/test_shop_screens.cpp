// The shop screens on the shipped scene: what each opener and closer does to
// the game clock and the main screen, which screens the hidden tests count,
// buying and selling with dollars and hearts, and the acquisition popups.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "game/core/time_manager.h"
#include "game/hall/interior_manager.h"
#include "game/items/item_manager.h"
#include "game/items/save_manager.h"
#include "game/production/area_kitchen.h"
#include "game/shop/store_manager.h"
#include "game/ui/main/area_manager.h"
#include "tests/ui/main/main_scene_test.h"

namespace {

using SHOP = ItemManager::SHOP_TYPE;
using MoneyType = StoreManager::MoneyType;

// These strings are hierarchy paths into the loaded scene, matched as text at run time, so an
// object renamed or moved in the scene fails the tests and not the build.
constexpr const char* kMaterial = "Canvas/Shop/Material";
constexpr const char* kOrderlist = "Canvas/Shop/Orderlist";
constexpr const char* kInterior = "Canvas/Shop/Interior";
constexpr const char* kSelect = "Canvas/Shop/Interior/InteriorSelect";
constexpr const char* kInteriorList = "Canvas/Shop/Interior/InteriorScroll";
constexpr const char* kSpecial = "Canvas/Shop/SShop/SpecialShop";
constexpr const char* kBag = "Canvas/Bag";
constexpr const char* kOptionButton = "Canvas/UI_Main/OptionButton";
constexpr const char* kMoneyBox = "Canvas/UI_Main/MoneyBox";

// Every test here starts on a new save with the scene launched. Launch on its own keeps what was
// saved, as the selling test relies on, so FreshSave is the part that gives a known start.
class ShopScreens : public ui_test::MainScene {
protected:
    void SetUp() override {
        MainScene::SetUp();
        FreshSave();
        Launch();
        // The interior's how-to page was seen: nothing lies over the screens.
        SaveManager::instance()->Save_DisplayHowTo(SaveManager::AREA::INTERIOR);
    }
    // The helpers ask for the singletons on every call and hold no reference, which matters
    // because many tests call Launch again halfway through.
    static StoreManager& Store() { return *StoreManager::instance(); }
    static ItemManager& Items() { return *ItemManager::instance(); }
    static float Scale() { return TimeManager::instance()->TIME_SCALE(); }
    static ItemManager::ItemInfoPtr Item(const std::string& name) { return Items().Get_ItemInfo(name); }
    // The item pointer is used unchecked, so the name must be one the item manager knows.
    static int Count(const std::string& name) { return Item(name)->m_iItemCount; }
    // Both halves are needed: the toast must be showing, and its text must equal the text looked
    // up for the code, so a wrong message fails as surely as none.
    bool ToastSays(const std::string& code) {
        return Active(ui_test::kToast) && TextAt(std::string(ui_test::kToast) + "/Text") == Popups()->GetOutputContext(code);
    }
};

// ---- the clock and the main screen ----------------------------------------------------

TEST_F(ShopScreens, OpenersStopTheClockAndClosersGiveItBackOnlyWhenNothingHoldsIt) {
    // The steps are stored as functions because the table is built before the loop, while each
    // opener has to run after that case's own Launch.
    struct Case {
        const char* what;
        std::function<void()> open;
        std::function<void()> close;
        const char* shown;          // the screen that shows while open
        bool pausedWhileOpen;
        bool pausedAfter;           // decoration mode keeps the clock stopped
        bool fullHudAfter;
    };
    const Case cases[] = {
        {"material", [] { Store().Open_Shop(SHOP::material); }, [] { Store().Close_Shop(); }, kMaterial, true, false, true},
        {"currency", [] { Store().Open_Shop(SHOP::currency); }, [] { Store().Close_Shop(); }, kOrderlist, true, false, true},
        {"by name", [] { Store().Open_Shop(std::string("material")); }, [] { Store().Close_Shop(); }, kMaterial, true, false, true},
        {"special", [] { Store().Open_SpecialShop(); }, [] { Store().Close_SpecialShop(); }, kSpecial, true, false, true},
        {"bag", [] { Store().Open_Bag(); }, [] { Store().Close_Bag(); }, kBag, false, false, true},
        // Closing the currency shop opened over the decoration list goes back
        // to the interior list, still decorating: the clock stays stopped.
        {"currency over decoration",
         [] {
             // The order matters: decoration comes first so that the currency shop has something
             // beneath it to return to. With currency alone, as in the second row, closing leads
             // back to the running clock and the full main screen.
             Store().Open_Shop(SHOP::interior_deco);
             Store().Open_Shop(SHOP::currency);
         },
         [] { Store().Close_Shop(); }, kOrderlist, true, true, false},
    };
    // Launch at the top keeps one case's screens out of the next. The checks after the loop read
    // the state left by the last row, so a new row belongs above it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Launch();
        c.open();
        H().Wait(0.6);  // decoration mode takes a few steps to come on
        EXPECT_TRUE(Active(c.shown));
        EXPECT_EQ(Scale(), c.pausedWhileOpen ? 0.0f : 1.0f);
        // The main screen is cut down, not hidden: the money box stays visible while the option
        // button goes away, even for the bag, which leaves the clock running.
        EXPECT_TRUE(Active(kMoneyBox));
        EXPECT_FALSE(Active(kOptionButton));
        c.close();
        H().Wait(0.6);
        EXPECT_FALSE(Active(c.shown));
        EXPECT_EQ(Scale(), c.pausedAfter ? 0.0f : 1.0f);
        EXPECT_EQ(Active(kOptionButton), c.fullHudAfter);
    }
    // The last case ends on the interior list, the decoration list hidden.
    EXPECT_TRUE(Active(kInteriorList));
    EXPECT_FALSE(Active(kSelect));
    EXPECT_TRUE(InteriorManager::instance()->m_isInteriorMode);
}

TEST_F(ShopScreens, APopupOverTheShopKeepsItOpenAndTheOpeningKeepsItShut) {
    Store().Open_Shop(SHOP::material);
    // An assertion that stops the test, since everything below means nothing unless the popup
    // really is up when Close_Shop is called.
    ASSERT_TRUE(Popups()->Initiate_SimplePopup("simplepopup70", nullptr, nullptr, ResourceManager::ATLAS::Icon, "", 0, ""));
    // This close is expected to do nothing: with the popup on top, the shop stays shown and the
    // clock stays at 0.
    Store().Close_Shop();
    H().Step();
    EXPECT_TRUE(Active(kMaterial));
    EXPECT_EQ(Scale(), 0.0f);
    // Closing the popup leaves the clock with the shop.
    H().PressBack();
    H().Step();
    EXPECT_FALSE(Active(ui_test::kSimple));
    EXPECT_EQ(Scale(), 0.0f);
    // The same call works once the popup is gone. No step is run before the check, so the clock
    // has to be back at 1 when Close_Shop returns.
    Store().Close_Shop();
    EXPECT_EQ(Scale(), 1.0f);

    // With this object active both openers must do nothing, leaving the clock at the 1 that the
    // close above restored.
    H().Find("Canvas/UI_Tuto")->SetActive(true);
    Store().Open_Shop(SHOP::material);
    Store().Open_SpecialShop();
    H().Step();
    EXPECT_FALSE(Active(kMaterial));
    EXPECT_FALSE(Active(kSpecial));
    EXPECT_EQ(Scale(), 1.0f);
}

TEST_F(ShopScreens, InteriorByNameEntersDecorationModeWithItsToast) {
    // The name "interior" leads straight into decoration mode, with the interior list showing, and
    // not just to a shop page.
    Store().Open_Shop(std::string("interior"));
    H().Wait(0.6);
    EXPECT_TRUE(Active(kInteriorList));
    EXPECT_TRUE(InteriorManager::instance()->m_isInteriorMode);
    EXPECT_TRUE(ToastSays("toast_0003"));
    // Leaving asks first; the left button reverts and closes.
    Store().OnClick_Cancle();
    ASSERT_TRUE(Active(ui_test::kSimple));
    ASSERT_TRUE(H().Tap(std::string(ui_test::kSimple) + "/Left"));
    H().Wait(0.6);
    EXPECT_FALSE(Active(kInterior));
    EXPECT_FALSE(InteriorManager::instance()->m_isInteriorMode);
    EXPECT_EQ(Scale(), 1.0f);
}

// The two queries differ on the bag: it counts as open for IsTurnOff_All but not for
// IsTurnOff_Shop. The material shop counts for neither, although its screen is up.
TEST_F(ShopScreens, HiddenTestsCountTheScreensTheBackKeyCloses) {
    struct Case {
        const char* what;
        std::function<void()> open;
        bool turnOffAll;
        bool turnOffShop;
    };
    const Case cases[] = {
        {"nothing", [] {}, true, true},
        {"material", [] { Store().Open_Shop(SHOP::material); }, true, true},
        {"currency", [] { Store().Open_Shop(SHOP::currency); }, false, false},
        {"interior", [] { Store().Open_Shop(SHOP::interior); }, false, false},
        {"decoration", [] { Store().Open_Shop(SHOP::interior_deco); }, false, false},
        {"special", [] { Store().Open_SpecialShop(); }, false, false},
        {"bag", [] { Store().Open_Bag(); }, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Launch();
        // The queries are read with no step or wait after the opener, so their answers must be
        // right as soon as it returns.
        c.open();
        EXPECT_EQ(Store().IsTurnOff_All(), c.turnOffAll);
        EXPECT_EQ(Store().IsTurnOff_Shop(), c.turnOffShop);
    }
}

// ---- buying and selling -----------------------------------------------------------------

TEST_F(ShopScreens, BuyingGrantsThenPaysAndRefusesWhatTheBalanceCannotCover) {
    // Here cost is the price of one unit, and balance and left are the purse before and after.
    // Three at 500 need 1500, so 1499 is refused whole, with nothing granted, and 1500 leaves 0.
    struct Case {
        const char* what;
        MoneyType type;
        unsigned cost;
        int count;
        int balance;
        bool bought;
        int granted;
        int left;
    };
    constexpr unsigned kHuge = 1u << 31;
    const Case cases[] = {
        {"dollars short", MoneyType::Dollar, 500, 3, 1499, false, 0, 1499},
        {"dollars exact", MoneyType::Dollar, 500, 3, 1500, true, 3, 0},
        {"hearts exact", MoneyType::Heart, 5, 2, 10, true, 2, 0},
        {"special hearts", MoneyType::SpecialHeart, 5, 2, 0, true, 2, 0},
        {"special dollars", MoneyType::SpecialDollar, 500, 1, 0, true, 1, 0},
        // 2^31 x 4 wraps to 0 in 32 bits: refused, not given away.
        {"a total past any balance", MoneyType::Dollar, kHuge, 4, std::numeric_limits<int>::max(), false, 0,
         std::numeric_limits<int>::max()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Launch();
        // Special types share the purse of their plain currency for this check. Their rows start
        // at 0, still succeed and still end at 0, which shows that Purchase_Item takes no payment
        // for them.
        const bool hearts = c.type == MoneyType::Heart || c.type == MoneyType::SpecialHeart;
        hearts ? Items().SetHeart(c.balance) : Items().SetDollar(c.balance);
        // Only the difference is compared, because Launch does not reset the save and Sugar bought
        // in an earlier case may still be there.
        const int before = Count("Sugar");
        EXPECT_EQ(Store().Purchase_Item(Item("Sugar"), c.type, c.count, c.cost), c.bought);
        EXPECT_EQ(Count("Sugar") - before, c.granted);
        EXPECT_EQ(hearts ? Items().Heart() : Items().Dollar(), c.left);
        // The panel for the currency in question must appear exactly when the purchase is refused.
        const char* shortPanel = hearts ? "Canvas/PopupManager/HeartPop" : "Canvas/PopupManager/MoneyPop";
        EXPECT_EQ(Active(shortPanel), !c.bought);
    }
}

TEST_F(ShopScreens, BuyingPastTheMaximumKeepsTheMaximumAndPaysInFull) {
    ItemManager::ItemInfoPtr sugar = Item("Sugar");
    sugar->m_iItemMaxCount = 5;
    Items().SetDollar(1000);
    // Eight at 100 cost 800, so 1000 drops to 200, while the count stops at the maximum of 5 set
    // above. The units over the maximum are paid for but not kept.
    EXPECT_TRUE(Store().Try_Buy_By_Dollar(sugar, 100, 8));
    EXPECT_EQ(Count("Sugar"), 5);
    EXPECT_EQ(Items().Dollar(), 200);
    // Neither price: nothing to buy with.
    ItemManager::ItemInfoPtr cup = Item("Cup0");
    cup->m_iPriceDollar = cup->m_iPriceHeart = 0;
    // Buying by item code with both prices at 0 fails without the money panel, unlike a refusal
    // for a short balance.
    EXPECT_FALSE(Store().Purchase_Item(cup->m_iItemCode, 1));
    EXPECT_FALSE(Active("Canvas/PopupManager/MoneyPop"));
}

TEST_F(ShopScreens, SellingPaysTheShareOfEveryUnitSold) {
    ItemManager::ItemInfoPtr sugar = Item("Sugar");
    sugar->m_iPriceDollar = 1000;
    Items().Add_Item(sugar, 5);
    Items().SetDollar(0);
    EXPECT_TRUE(Store().Sell_Item(sugar->m_iItemCode, 2));
    // Two units priced at 1000 bring 600, which is 300 each, or 30 percent of the price.
    EXPECT_EQ(Items().Dollar(), 600);
    EXPECT_EQ(Count("Sugar"), 3);
    // Only 3 are left, so asking for 4 is refused outright and does not sell the 3.
    EXPECT_FALSE(Store().Sell_Item(sugar->m_iItemCode, 4));
    // A sale of the special type reports success yet takes no units, and the dollars are still 600
    // after the relaunch below.
    EXPECT_TRUE(Store().Sell_Item(sugar, MoneyType::SpecialDollar, 3));
    EXPECT_EQ(Count("Sugar"), 3);
    // The sale is saved.
    Launch();
    EXPECT_EQ(Items().Dollar(), 600);
    EXPECT_EQ(Count("Sugar"), 3);
}

// ---- acquisition --------------------------------------------------------------------------

TEST_F(ShopScreens, AcquisitionPopupsAndDisplayPlaces) {
    struct Case {
        const char* name;
        bool ownedBefore;
        bool popup;
        bool displayed;
    };
    const Case cases[] = {
        {"item_addtea1", true, true, false},  // upgrades show theirs every time
        {"Brave_Leaf", false, true, false},   // never on a display
        {"Sugar", false, true, true},         // a first ingredient: card and display
        {"Sugar", true, false, false},        // owned before: nothing
        {"Cotton", false, false, false},      // not a tea ingredient
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.ownedBefore ? " owned" : " new"));
        // Sugar appears both as new and as owned, so each case needs its own empty save; Launch
        // alone could carry over the unit from the row before.
        FreshSave();
        Launch();
        ItemManager::ItemInfoPtr item = Item(c.name);
        ASSERT_TRUE(item);
        if (c.ownedBefore) Items().Add_Item(item, 1);
        // Init_Popup has to run before the unit is added. The other way round, a new Sugar would
        // already have a count of 1 and look like one owned before.
        Store().Init_Popup(c.name, false);
        Items().Add_Item(item, 1);
        H().Step();
        EXPECT_EQ(Active("Canvas/PopupManager/PopupNotice"), c.popup);
        // The kitchen is fetched after each Launch, and checked because the next line dereferences
        // it.
        auto* kitchen = engine::ComponentAs<Area_Kitchen>(AreaManager::instance()->Get_Area(AreaFlag::Kitchen));
        ASSERT_TRUE(kitchen);
        EXPECT_EQ(kitchen->Is_Display_Contain(item->m_iItemCode), c.displayed);
    }
}

TEST_F(ShopScreens, AFirstMilkWithoutARefrigeratorTellsThereIsNoRoom) {
    // No unit is added here, so the toast must come from Init_Popup itself.
    Store().Init_Popup("Milk", false);
    H().Step();
    EXPECT_TRUE(ToastSays("toast_0170"));
}

TEST_F(ShopScreens, TheBagsDisplayRequestPlacesTheFirstIngredientInThatSlot) {
    // A new café's first shelf holds its starters in the first slots.
    Store().Open_Shop_forKitchenDisplay(5);
    Store().Init_Popup("Sugar", false);
    Items().Add_Item(Item("Sugar"), 1);
    H().Step();
    // Placing the item also ends the request: the bag is closed and IsOpenForDisplay is false
    // again, so a later acquisition is not taken for an answer to it.
    EXPECT_FALSE(Active(kBag));
    EXPECT_FALSE(Store().IsOpenForDisplay());
    auto* kitchen = engine::ComponentAs<Area_Kitchen>(AreaManager::instance()->Get_Area(AreaFlag::Kitchen));
    EXPECT_TRUE(kitchen->Is_Display_Contain(Item("Sugar")->m_iItemCode));
    EXPECT_TRUE(Store().CannotDisplay("Roasted_Sincerity_Leaf"));
    // Sugar stands on the display by now, so being there already does not make CannotDisplay true.
    EXPECT_FALSE(Store().CannotDisplay("Sugar"));
}

}  // namespace
