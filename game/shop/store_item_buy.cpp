// What a shop slot's confirmed purchase pays and grants: dollars and hearts
// (a pack's contents, else one), the timed buff at its rising price, products
// of the purchase manager, the daily free claims (once a device-local day),
// the video rewards (granted only when the video was watched), the free
// heart (once a game-clock day), and the interior slot's money box, place,
// buy and sell. Each path ends by redrawing the shop and the money display,
// except a refused claim and a refused buff, which only toast or pop up.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

#include "engine/text/text.h"
#include "game/core/provided.h"
#include "game/core/time_manager.h"
#include "game/dolls/ui_doll.h"
#include "game/hall/area_hall.h"
#include "game/hall/interior_manager.h"
#include "game/items/item_services.h"
#include "game/items/save_manager.h"
#include "game/production/ui_harvest.h"
#include "game/shop/popup_shop_info.h"
#include "game/shop/purchase_manager.h"
#include "game/shop/sdk_manager.h"
#include "game/shop/store_items.h"
#include "game/shop/store_manager.h"
#include "game/ui/main/area_manager.h"
#include "game/ui/main/area_title.h"
#include "game/ui/main/ui_main.h"
#include "game/ui/main/ui_manager.h"
#include "game/ui/popups/popup_manager.h"

namespace {
using SHOP_TYPE = ItemManager::SHOP_TYPE;
using Flag = AreaManager::Area_Flag;

ItemManager& Items() { return *ItemManager::instance(); }
PopupManager& Popups() { return *PopupManager::instance(); }

void Toast(const char* code) { Popups().Initiate_ToastPopup(code); }

// Adds (or, negative, takes) money, held within 0 .. 2^31 - 1.
void ChangeMoney(bool hearts, std::int64_t delta) {
    const std::int64_t now = hearts ? Items().Heart() : Items().Dollar();
    const auto next = static_cast<int>(
        std::clamp<std::int64_t>(now + delta, 0, std::numeric_limits<int>::max()));
    hearts ? Items().SetHeart(next) : Items().SetDollar(next);
}

void ShowHud(bool hearts, int amount) {
    if (UI_Main* main = UIManager::instance()->UI_MAIN()) main->Instantiate_Toast(hearts ? "Heart" : "Dollar", amount);
}

bool AddByName(const char* name, uint32_t count) {
    ItemManager::ItemInfoPtr item = Items().Get_ItemInfo(name);
    if (!item) {
        engine::Debug::LogWarning(std::string("ButtonStoreItem: the item table has no \"") + name + "\"; nothing granted");
        return false;
    }
    return Items().Add_Item(item, count);
}

void Report(Achievement achievement) { Provided<ItemEvents>::Get().Achieved(achievement); }

bool AtMaximum(const ItemManager::ItemInfo& item) {
    return item.m_iItemMaxCount >= 1 && item.m_iItemCount >= item.m_iItemMaxCount;
}

// What a free claim or a video gives: an item by name, else by code, else dollars.
struct Reward {
    const char* item;
    int itemCode;
    int amount;
};

// The daily free claims: the toast of a claim already taken and the reward.
struct DailyClaim {
    int code;
    const char* takenToast;
    Reward reward;
};
constexpr DailyClaim kDailyClaims[] = {
    {211, "toast_0244", {nullptr, 0, 9900}},
    {908, "toast_1244", {"item_SpecialShop_1", 0, 3}},
    {911, "toast_1244", {"item_AdSkip1", 0, 1}},
};

struct VideoReward {
    int code;
    Reward reward;
};
constexpr VideoReward kVideoRewards[] = {
    {214, {nullptr, 0, 19900}},
    {317, {nullptr, 316, 5}},  // five growth timers
    {9009, {"item_SpecialShop_1", 0, 5}},
};

template <class Row, size_t N>
const Row* Find(const Row (&rows)[N], int code) {
    for (const Row& row : rows)
        if (row.code == code) return &row;
    return nullptr;
}

void Grant(const Reward& reward) {
    const auto count = static_cast<uint32_t>(reward.amount);
    if (reward.item) {
        AddByName(reward.item, count);
    } else if (reward.itemCode != 0) {
        if (!Items().Get_ItemInfo(reward.itemCode) || !Items().Add_Item(reward.itemCode, count))
            engine::Debug::LogWarning("ButtonStoreItem: item " + std::to_string(reward.itemCode) +
                                      " could not be granted");
    } else {
        ChangeMoney(false, reward.amount);
    }
}

// The interior money box's popups: owned or not, the price cell, the price
// type and whether the balance covers it.
struct InteriorPopup {
    const char* code;
    bool place;
    bool buy;
    bool red;
};

std::optional<InteriorPopup> InteriorPopupOf(bool owned, const std::string& cell, int price,
                                             const std::string& priceType, bool enough) {
    if (cell.empty() || price == 0) {
        if (!owned) return InteriorPopup{"ItemPopup0022", false, false, false};
        if (!cell.empty() && priceType == "sesson") return InteriorPopup{"ItemPopup0030", true, false, false};
        return InteriorPopup{"ItemPopup0022", true, false, false};
    }
    if (price < 0 || (priceType != "dollar" && priceType != "heart")) return std::nullopt;
    const bool dollars = priceType == "dollar";
    if (enough) return InteriorPopup{owned ? (dollars ? "ItemPopup0009" : "ItemPopup0010")
                                           : (dollars ? "ItemPopup0011" : "ItemPopup0012"),
                                     true, true, false};
    return InteriorPopup{owned ? (dollars ? "ItemPopup0013" : "ItemPopup0014")
                               : (dollars ? "ItemPopup0015" : "ItemPopup0016"),
                         true, false, true};
}
}  // namespace

// ---- the currency shop's purchase ---------------------------------------------------

std::string ButtonStoreItem::GetNowTimeStr(int itemCode) {
    return PurchaseManager::instance()->GetNowTimeStr(std::to_string(itemCode));
}

void ButtonStoreItem::Buy_CurrencyItem() {
    const ItemManager::ItemInfoPtr item = Info();
    if (!item) return;
    const int code = item->m_iItemCode;
    engine::Debug::Log("ButtonStoreItem: Buy_CurrencyItem " + std::to_string(code));
    if (ClaimDaily(code)) return;
    if (Find(kVideoRewards, code)) {
        WatchForReward(code);
        return;
    }
    std::string priceType;
    Prices prices{"", ""};
    if (m_type == SHOP_TYPE::currency)
        if (auto row = StoreManager::instance()->Get_CurrencyShopData(code)) {
            priceType = TextOf(row->Pricetype());
            prices = row->Price();
            if (prices.empty()) prices.push_back("");
        }
    const std::string& name = item->m_strVariableName;
    if (name == kFreeHeart) {
        // Once a game-clock day; the claim is the whole purchase, so the
        // row's price type never buys it a second time.
        const std::string cool = SaveManager::instance()->Get_GeneralInfo(kFreeHeartCool);
        const std::string now = TimeManager::instance()->Get_LocalTime_By_String();
        if (cool.size() >= 8 && now.size() >= 8 && cool.compare(0, 8, now, 0, 8) == 0) {
            Toast("toast_0244");
            return;
        }
        Take_Heart();
        RefreshAfter(name);
        return;
    }
    const int first = PriceNumber(prices.front(), code);
    if (priceType == "dollar" || priceType == "heart") {
        const bool hearts = priceType == "heart";
        if ((hearts ? Items().Heart() : Items().Dollar()) < first) {
            hearts ? Popups().ShowHeartNoEnoughPop() : Popups().ShowMoneyNoEnoughPop();
        } else if (AtMaximum(*item)) {
            engine::Debug::Log("ButtonStoreItem: " + name + " is at its maximum; nothing bought");
        } else if (!hearts && name == kBuff) {
            BuyBuff(item, first);
            return;
        } else {
            BuyRegular(item, hearts, first);
        }
        RefreshAfter(name);
        return;
    }
    PurchaseManager::instance()->BuyProductID(name == "SeasonPass" ? PurchaseManager::seasonpass : name);
    Achivement();
    RefreshAfter(name);
}

// A daily free claim: false for a code that is none.
bool ButtonStoreItem::ClaimDaily(int itemCode) {
    const DailyClaim* claim = Find(kDailyClaims, itemCode);
    if (!claim) return false;
    const std::string key = GetNowTimeStr(itemCode);
    if (engine::Prefs::GetInt(key, 0) == 1) {
        Toast(claim->takenToast);
        return true;
    }
    Grant(claim->reward);
    engine::Prefs::SetInt(key, 1);
    Achivement();
    RefreshShop();
    Toast("toast_11244");
    return true;
}

// The grant runs only in the video's success callback, and without the slot:
// a list rebuilt meanwhile must not lose the reward.
void ButtonStoreItem::WatchForReward(int itemCode) {
    const VideoReward* reward = Find(kVideoRewards, itemCode);
    if (!reward) return;
    const Reward granted = reward->reward;
    SDKManager::Instance()->Show_Reward_Ad([granted] {
        Grant(granted);
        Achivement();
        RefreshShop();
    });
}

void ButtonStoreItem::BuyRegular(const ItemManager::ItemInfoPtr& item, bool hearts, int price) {
    StoreManager* store = StoreManager::instance();
    if (!store->Grant_AndPay(item, hearts, price)) {
        engine::Debug::LogWarning("ButtonStoreItem: " + item->m_strVariableName + " could not be granted; not paid");
        return;
    }
    Achivement();
    store->Init_Popup(item->m_strVariableName, false);
}

void ButtonStoreItem::BuyBuff(const ItemManager::ItemInfoPtr& item, int firstPrice) {
    const int price = BuffPrice(firstPrice, item->m_iItemCount);
    if (Items().Dollar() < price) {
        Popups().ShowMoneyNoEnoughPop();
        return;
    }
    if (!Items().Add_Item(item, 1)) {
        engine::Debug::LogWarning("ButtonStoreItem: the buff could not be granted; not paid");
        return;
    }
    ChangeMoney(false, -static_cast<std::int64_t>(price));
    ShowHud(false, -price);
    Achivement();
    Toast("toast_0072");
    StoreManager::instance()->Init_Popup(item->m_strVariableName, false);
    RefreshAfter(item->m_strVariableName);
}

// The stations that show what was just bought.
void ButtonStoreItem::RefreshAfter(const std::string& variableName) {
    PopupShopInfo::Reset_Shelf(variableName);
    const auto owned = [&] { return Items().Get_ItemCount(variableName) >= 1; };
    if (variableName == "item_addhall" && owned()) {
        AreaManager* areas = AreaManager::instance();
        areas->Open_Area(Flag::Hall_Sceond);
        if (auto* hall = engine::ComponentAs<Area_Hall>(areas->Get_Area(Flag::Hall_First))) hall->SetHALL_SECOND_USE(true);
    } else if ((variableName == "item_timer1" || variableName == "item_supplement1") && owned()) {
        if (auto* harvest = UIManager::instance()->Get_Panel<UI_Harvest>()) harvest->Reset_Buttons();
    } else if (variableName == "item_todaymenu") {
        if (auto* title = engine::ComponentAs<Area_Title>(AreaManager::instance()->Get_Area(Flag::Title)))
            title->Refresh_TodayMenu();
    }
    RefreshShop();
}

void ButtonStoreItem::RefreshShop() {
    StoreManager::instance()->Refresh();
    UIManager::instance()->Refresh();
}

// ---- the free heart and the first-buy flag -------------------------------------------

void ButtonStoreItem::Take_Heart() {
    ItemManager::ItemInfoPtr claims = Items().Get_ItemInfo(kFreeHeart);
    ChangeMoney(true, 1);
    ShowHud(true, 1);
    if (claims) Items().Add_Item(claims, 1);
    Popups().Initiate_GettingPopup(Popups().GetOutputContext("system_0247"), "system_0233",
                                   claims ? claims->m_iItemCode : 0, PopupManager::POPUP_TYPE::NORMAL);
    UIManager::instance()->Refresh();
    SaveManager::instance()->Save_GeneralInfo(kFreeHeartCool, TimeManager::instance()->Get_LocalTime_By_String());
    const int count = claims ? claims->m_iItemCount : 0;
    if (count >= 300) Report(Achievement::FREE_HEART5);
    if (count >= 100) Report(Achievement::FREE_HEART4);
    if (count >= 50) Report(Achievement::FREE_HEART3);
    if (count > 9) Report(Achievement::FREE_HEART2);
    if (count > 4) Report(Achievement::FREE_HEART1);
}

void ButtonStoreItem::Show_Ad() {
    engine::Debug::Log("Show_Ad");
    Take_Heart();
}

void ButtonStoreItem::Achivement() {
    SaveManager* save = SaveManager::instance();
    if (!save->Get_GeneralInfo(kFirstBuy).empty()) return;
    save->Save_GeneralInfo(kFirstBuy, "1");
    Report(Achievement::FIRST_CURRENCY);
}

// ---- the interior slot ---------------------------------------------------------------

void ButtonStoreItem::OnClick_MoneyBase_Interior() {
    const ItemManager::ItemInfoPtr item = Info();
    if (!item) return;
    // The lists share one slot: elsewhere the money box is part of the slot's own tap.
    if (m_type != SHOP_TYPE::interior) {
        ItemClick();
        return;
    }
    if (item->m_strCategory != "interior") return;
    auto row = StoreManager::instance()->Get_InteriorShopData(item->m_iItemCode);
    if (!row) {
        engine::Debug::LogWarning("ButtonStoreItem: " + item->m_strVariableName + " has no interior row");
        return;
    }
    const std::string& cell = TextOf(row->Price());
    const std::string& priceType = TextOf(row->Pricetype());
    int price = 0;
    if (!cell.empty() && !engine::TryParseInt(cell, price)) {
        engine::Debug::LogWarning("ButtonStoreItem: price \"" + cell + "\" of " + item->m_strVariableName +
                                  " is no number; no popup");
        return;
    }
    const bool enough = (priceType == "heart" ? Items().Heart() : Items().Dollar()) >= price;
    const std::optional<InteriorPopup> popup = InteriorPopupOf(item->m_iItemCount >= 1, cell, price, priceType, enough);
    if (popup) {
        engine::Handle<ButtonStoreItem> self = this;
        PopupManager::Click_Func place, buy;
        if (popup->place) place = [self] { if (ButtonStoreItem* b = self.get()) b->CreateInterior(); };
        if (popup->buy) buy = [self] { if (ButtonStoreItem* b = self.get()) b->Interior_Buy(); };
        engine::Debug::Log(std::string("ButtonStoreItem: ") + popup->code + " for " + item->m_strVariableName);
        Popups().Initiate_ItemPopup(popup->code, item->m_iItemCode, place, nullptr, buy, popup->red);
    }
    RefreshShop();
}

void ButtonStoreItem::CreateInterior() {
    if (const ItemManager::ItemInfoPtr& item = Info())
        InteriorManager::instance()->Create_Interior(item->m_iItemCode, engine::Vector3{0, 0, 0}, false);
}

void ButtonStoreItem::Interior_Buy() {
    const ItemManager::ItemInfoPtr item = Info();
    if (!item) return;
    std::string priceType;
    int price = 0;
    if (m_type == SHOP_TYPE::interior)
        if (auto row = StoreManager::instance()->Get_InteriorShopData(item->m_iItemCode)) {
            priceType = TextOf(row->Pricetype());
            price = PriceNumber(TextOf(row->Price()), item->m_iItemCode);
        }
    if (priceType == "dollar" || priceType == "heart") {
        const bool hearts = priceType == "heart";
        if ((hearts ? Items().Heart() : Items().Dollar()) < price) {
            hearts ? Popups().ShowHeartNoEnoughPop() : Popups().ShowMoneyNoEnoughPop();
        } else if (AtMaximum(*item)) {
            // The count would not grow: paying would buy nothing.
            engine::Debug::Log("ButtonStoreItem: " + item->m_strVariableName + " is at its maximum; not bought");
        } else if (Items().Add_Item(item, 1)) {
            ChangeMoney(hearts, -static_cast<std::int64_t>(price));
            ShowHud(hearts, -price);
            Toast("toast_0072");
        } else {
            engine::Debug::LogWarning("ButtonStoreItem: " + item->m_strVariableName + " could not be granted; not paid");
        }
    }
    if (engine::Text* count = m_itemCount.get()) count->SetText(std::to_string(item->m_iItemCount));
    RefreshShop();
}

void ButtonStoreItem::Sell() {
    const ItemManager::ItemInfoPtr item = Info();
    if (item && item->m_iItemCount > 0) {
        const int dollars = static_cast<int>(static_cast<float>(item->m_iPriceDollar) * StoreManager::m_fSellPrice);
        const int hearts = static_cast<int>(static_cast<float>(item->m_iPriceHeart) * StoreManager::m_fSellPrice);
        Items().Remove_Item(item, 1);
        ChangeMoney(false, dollars);
        ChangeMoney(true, hearts);
        ShowHud(false, dollars);
    }
    RefreshShop();
}
