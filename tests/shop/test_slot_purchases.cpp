// Buying from shop slots as a player does it: tap the slot, answer its
// confirmation, read the money, the counts and the stored settings, then
// start the game again and read them once more. Daily free claims follow the
// device's local date, the free heart the game clock's; video rewards come
// only after a watched video; the timed buff's price rises with its count;
// the interior slot's money box opens the card its row and balance call for,
// and its sell button pays back three tenths.
#include <gtest/gtest.h>

#include <string>

#include "engine/text/datetime.h"
#include "game/items/save_manager.h"
#include "game/shop/store_manager.h"
#include "tests/shop/slot_fixture.h"

namespace {

using SHOP = ItemManager::SHOP_TYPE;
using owned_items::Owned;
using owned_items::SetOwned;

constexpr const char* kCurrencySlots = "Canvas/Shop/Orderlist/LongScroll/Grid/Viewport/Slots/Slot_";
constexpr const char* kInteriorSlots = "Canvas/Shop/Interior/InteriorScroll/Grid/Viewport/Slots/Slot_";
constexpr const char* kYes = "Canvas/PopupManager/PopupSimple/Right";

class SlotPurchases : public slot_test::SlotScene {
protected:
    SlotPurchases() { m_season = "none"; }
    // The device's clock at a UTC stamp and a local offset; the game clock follows UTC.
    static void ClockAt(const char* utc, engine::TimeSpan zone) {
        engine::DateTime at;
        ASSERT_TRUE(engine::TryParseExact(utc, "yyyyMMddHHmmss", at));
        engine::DeviceClock::SetFixedUtc(at);
        engine::DeviceClock::SetLocalOffset(zone);
    }
    void OpenCurrency(const std::string& tab) {
        StoreManager::instance()->Open_Shop(SHOP::currency);
        StoreManager::instance()->ChangeCategory(tab);
        H().Step();
    }
    // Taps the slot and answers its confirmation with the right button.
    void BuyFromSlot(int code) {
        ASSERT_TRUE(H().Tap(kCurrencySlots + std::to_string(code)));
        H().Step();
        ASSERT_TRUE(Active(ui_test::kSimple)) << "no confirmation for " << code;
        ASSERT_TRUE(H().Tap(kYes));
        H().Step(2);
    }
    static int Dollars() { return ItemManager::instance()->Dollar(); }
    static int Hearts() { return ItemManager::instance()->Heart(); }
};

TEST_F(SlotPurchases, ADailyClaimPaysOnceADeviceLocalDayWhateverTheGameClockSays) {
    struct Case {
        int code;
        const char* tab;
        const char* item;  // "" dollars
        int gain;
        const char* taken;
    };
    const Case cases[] = {{211, "currency", "", 9900, "toast_0244"},
                          {908, "Item", "item_SpecialShop_1", 3, "toast_1244"},
                          {911, "Item", "item_AdSkip1", 1, "toast_1244"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        FreshSave();
        ClockAt("20211205100000", engine::TimeSpan(0, 0, 0));
        Launch();
        auto held = [&] { return *c.item ? Owned(c.item) : Dollars(); };
        const int start = held();
        const std::string code = std::to_string(c.code);
        OpenCurrency(c.tab);
        BuyFromSlot(c.code);
        EXPECT_EQ(held(), start + c.gain);
        EXPECT_EQ(engine::Prefs::GetInt(code + "_2021_12_5"), 1);
        EXPECT_TRUE(Toasted("toast_11244"));
        EXPECT_EQ(SaveManager::instance()->Get_GeneralInfo(ButtonStoreItem::kFirstBuy), "1");

        BuyFromSlot(c.code);
        EXPECT_EQ(held(), start + c.gain);
        EXPECT_TRUE(Toasted(c.taken));

        // Past local midnight far east of UTC: the game clock's date has not moved, the device's has.
        engine::DeviceClock::SetLocalOffset(engine::TimeSpan(14, 0, 0));
        BuyFromSlot(c.code);
        EXPECT_EQ(held(), start + 2 * c.gain);
        EXPECT_EQ(engine::Prefs::GetInt(code + "_2021_12_6"), 1);

        Launch();
        EXPECT_EQ(held(), start + 2 * c.gain);
        OpenCurrency(c.tab);
        BuyFromSlot(c.code);
        EXPECT_EQ(held(), start + 2 * c.gain);
        EXPECT_TRUE(Toasted(c.taken));
    }
}

TEST_F(SlotPurchases, TheFreeHeartComesOnceAGameClockDayAndIsTheWholePurchase) {
    // 23:30 UTC on the 5th is already the 6th on the device: the heart goes by the 5th.
    ClockAt("20211205233000", engine::TimeSpan(2, 0, 0));
    Launch();
    SaveManager* save = SaveManager::instance();
    struct Case {
        const char* cool;  // "FreeHeartCool" before the tap
        bool granted;
    };
    const Case cases[] = {
        {"20211205010000", false},  // earlier the same game day
        {"20211204235959", true},   // the day before
        {"2021", true},             // too short to hold a date: none taken
        {"", true},
        {"20211206000000", true},   // the device's date, not the game clock's
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cool);
        save->Save_GeneralInfo(ButtonStoreItem::kFreeHeartCool, c.cool);
        const int hearts = Hearts(), dollars = Dollars(), claims = Owned("item_rewardheart");
        OpenCurrency("currency");
        BuyFromSlot(204);
        EXPECT_EQ(Hearts(), hearts + (c.granted ? 1 : 0));
        EXPECT_EQ(Owned("item_rewardheart"), claims + (c.granted ? 1 : 0));
        // The row prices the heart in dollars; the free claim never pays it.
        EXPECT_EQ(Dollars(), dollars);
        if (c.granted) {
            EXPECT_EQ(save->Get_GeneralInfo(ButtonStoreItem::kFreeHeartCool).substr(0, 8), "20211205");
        } else {
            EXPECT_TRUE(Toasted("toast_0244"));
        }
        ClosePopups();
    }
    const int hearts = Hearts();
    Launch();
    EXPECT_EQ(Hearts(), hearts);
    OpenCurrency("currency");
    BuyFromSlot(204);
    EXPECT_EQ(Hearts(), hearts);
    EXPECT_TRUE(Toasted("toast_0244"));
}

TEST_F(SlotPurchases, TheBuffCostsMoreWithEachOneOwnedAndAShortBalanceBuysNothing) {
    struct Case {
        int owned;
        int dollars;
        bool bought;
    };
    // 10000 x 1.1^n hundredths, paid exactly, then a cent short.
    const Case cases[] = {{0, 10000, true}, {1, 11000, true}, {2, 12100, true}, {3, 13310, true},
                          {2, 12099, false}, {3, 13309, false}};
    Launch();
    OpenCurrency("Item");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.owned) + " owned, " + std::to_string(c.dollars));
        SetOwned("item_buff", c.owned);
        ItemManager::instance()->SetDollar(c.dollars);
        StoreManager::instance()->Refresh();
        BuyFromSlot(902);
        EXPECT_EQ(Owned("item_buff"), c.owned + (c.bought ? 1 : 0));
        EXPECT_EQ(Dollars(), c.bought ? 0 : c.dollars);
        EXPECT_EQ(Active("Canvas/PopupManager/MoneyPop"), !c.bought);
        ClosePopups();
    }
    Launch();
    EXPECT_EQ(Owned("item_buff"), 3);
    EXPECT_EQ(Dollars(), 13309);
}

TEST_F(SlotPurchases, HeartsAndDollarsBuyToTheLastCoinAndNothingIsBoughtAtTheMaximumOrWhileLocked) {
    struct Case {
        const char* item;
        int code;
        bool hearts;
        int balance;
        int owned;
        bool bought;
        const char* popup;  // the confirmation's title
    };
    const Case cases[] = {
        {"item_hint", 301, true, 5, 0, true, "simplepopup35"},
        {"item_hint", 301, true, 4, 0, false, "simplepopup35"},
        {"Greentea_Leaf", 1101, false, 150, 0, true, "simplepopup35"},
        {"item_addtea2", 503, true, 500, 1, false, "simplepopup45"},
        // The doll workshop is still shut in a new game: its shelf cannot be bought yet.
        {"item_adddoll1", 507, false, 100000, 0, false, "simplepopup35"},
    };
    Launch();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " with " + std::to_string(c.balance));
        SetOwned(c.item, c.owned);
        c.hearts ? ItemManager::instance()->SetHeart(c.balance) : ItemManager::instance()->SetDollar(c.balance);
        OpenCurrency("Item");
        ASSERT_TRUE(H().Tap(kCurrencySlots + std::to_string(c.code)));
        H().Step();
        EXPECT_EQ(SimpleOpen(), c.popup);
        ASSERT_TRUE(H().Tap(kYes));
        H().Step(2);
        EXPECT_EQ(Owned(c.item), c.owned + (c.bought ? 1 : 0));
        EXPECT_EQ(c.hearts ? Hearts() : Dollars(), c.bought ? 0 : c.balance);
        ClosePopups();
    }
    Launch();
    EXPECT_EQ(Owned("Greentea_Leaf"), 1);
    EXPECT_EQ(Owned("item_adddoll1"), 0);
    EXPECT_EQ(Dollars(), 100000);
}

TEST_F(SlotPurchases, AVideoSlotRewardsOnlyAWatchedVideoAndTheRewardOutlivesARestart) {
    struct Case {
        int code;
        int item;  // the item granted, 0 for dollars
        int gain;
        const char* video;  // sdk.video
    };
    const Case cases[] = {{214, 0, 19900, "1"}, {317, 316, 5, "1"}, {9009, 908, 5, "1"},
                          {214, 0, 0, "0"},     {317, 316, 0, "none"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " video " + c.video);
        m_options.settings["sdk.video"] = c.video;
        FreshSave();
        Launch();
        auto held = [&] { return c.item ? Items().Get_ItemInfo(c.item)->m_iItemCount : Dollars(); };
        ASSERT_TRUE(!c.item || Items().Get_ItemInfo(c.item));
        const int start = held();
        OpenCurrency(c.code == 214 ? "currency" : "Item");
        BuyFromSlot(c.code);
        H().Step(2);
        EXPECT_EQ(held(), start + c.gain);
        Launch();
        EXPECT_EQ(held(), start + c.gain);
    }
}

TEST_F(SlotPurchases, TheInteriorMoneyBoxOpensTheCardItsRowAndBalanceCallFor) {
    using namespace slot_test;
    struct Case {
        int piece;
        int owned;
        int dollars, hearts;
        const char* card;  // "" none
        bool buys;
    };
    const Case cases[] = {
        {kNoPrice, 1, 0, 0, "ItemPopup0022", false},      {kSeason, 1, 0, 0, "ItemPopup0030", false},
        {kFreeDollar, 1, 0, 0, "ItemPopup0022", false},   {kDollar, 1, 6000, 0, "ItemPopup0009", true},
        {kDollar, 1, 5999, 0, "ItemPopup0013", false},    {kHeart, 1, 0, 40, "ItemPopup0010", true},
        {kHeart, 1, 0, 39, "ItemPopup0014", false},       {kNoPrice, 0, 0, 0, "ItemPopup0022", false},
        {kSeason, 0, 0, 0, "ItemPopup0022", false},       {kDollar, 0, 6000, 0, "ItemPopup0011", true},
        {kDollar, 0, 5999, 0, "ItemPopup0015", false},    {kHeart, 0, 0, 40, "ItemPopup0012", true},
        {kHeart, 0, 0, 39, "ItemPopup0016", false},       {kNegative, 0, 99999, 0, "", false},
        {kCashPiece, 0, 99999, 99999, "", false},
        // At its maximum a piece is not paid for again.
        {kOneOnly, 1, 6000, 0, "ItemPopup0009", false},
    };
    Launch();
    SaveManager::instance()->Save_DisplayHowTo(SaveManager::AREA::INTERIOR);
    StoreManager::instance()->Open_Shop(SHOP::interior);
    H().Step();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.piece) + (c.owned ? " owned" : "") + ", " + std::to_string(c.dollars) + " / " +
                     std::to_string(c.hearts));
        ItemManager::ItemInfoPtr item = Items().Get_ItemInfo(c.piece);
        ASSERT_NE(item, nullptr);
        SetOwned(item->m_strVariableName, c.owned);
        ItemManager::instance()->SetDollar(c.dollars);
        ItemManager::instance()->SetHeart(c.hearts);
        // The list is taller than the screen: the money box is pressed where it is bound.
        const std::string opened = std::string("ButtonStoreItem: ") + c.card + " for " + item->m_strVariableName;
        const int cards = LogCount("ButtonStoreItem: ItemPopup"), seen = LogCount(opened);
        Get<ButtonStoreItem>(kInteriorSlots + std::to_string(c.piece))->OnClick_MoneyBase_Interior();
        H().Step();
        EXPECT_EQ(Active(ui_test::kItem), *c.card != '\0');
        EXPECT_EQ(LogCount("ButtonStoreItem: ItemPopup") - cards, *c.card ? 1 : 0);
        if (*c.card) {
            EXPECT_EQ(LogCount(opened), seen + 1);
        }
        if (*c.card) {
            ASSERT_TRUE(H().Tap(std::string(ui_test::kItem) + "/Right"));
            H().Step();
        }
        EXPECT_EQ(Owned(item->m_strVariableName), c.owned + (c.buys ? 1 : 0));
        EXPECT_EQ(Dollars() + Hearts(), c.buys ? 0 : c.dollars + c.hearts);
        ClosePopups();
    }
}

TEST_F(SlotPurchases, SellingAPiecePaysBackThreeTenthsOfItsOwnPricesAndKeepsAfterARestart) {
    using slot_test::kDollar;
    Launch();
    SaveManager::instance()->Save_DisplayHowTo(SaveManager::AREA::INTERIOR);
    ItemManager::ItemInfoPtr piece = Items().Get_ItemInfo(kDollar);
    SetOwned(piece->m_strVariableName, 1);
    ItemManager::instance()->SetDollar(0);
    ItemManager::instance()->SetHeart(0);
    StoreManager::instance()->Open_Shop(SHOP::interior);
    H().Step();
    const std::string slot = kInteriorSlots + std::to_string(kDollar);
    ASSERT_TRUE(Active(slot + "/Sell"));
    // The list is taller than the screen: the button is pressed where it is bound.
    Get<ButtonStoreItem>(slot)->Sell();
    H().Step();
    EXPECT_EQ(Owned(piece->m_strVariableName), 0);
    EXPECT_EQ(Dollars(), 3000);
    EXPECT_EQ(Hearts(), 3);
    // Nothing left to sell: nothing more is paid.
    Get<ButtonStoreItem>(slot)->Sell();
    H().Step();
    EXPECT_EQ(Dollars(), 3000);
    Launch();
    EXPECT_EQ(Owned(piece->m_strVariableName), 0);
    EXPECT_EQ(Dollars(), 3000);
    EXPECT_EQ(Hearts(), 3);
}

}  // namespace
