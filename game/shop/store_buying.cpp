// Buying and selling with dollars and hearts, and what a first-owned item
// shows: its acquisition popup and, for a tea ingredient, its place on a
// kitchen display.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#include "game/items/save_manager.h"
#include "game/production/area_kitchen.h"
#include "game/production/kitchen_display.h"
#include "game/shop/inventory_scroll.h"
#include "game/shop/store_manager.h"
#include "game/ui/main/area_manager.h"
#include "game/ui/main/ui_main.h"
#include "game/ui/main/ui_manager.h"
#include "game/ui/popups/popup_manager.h"

namespace {

using MoneyType = StoreManager::MoneyType;

// Ties an item's variable name to the texts of its popup. Title and body hold text codes, not
// words to show: ShowGettingPopup turns them into text when the popup opens.
struct Upgrade {
    const char* name;
    const char* title;
    const char* body;
};

// Upgrades and machines show their popup on every purchase.
constexpr std::array<Upgrade, 9> kUpgrades = {{
    {"item_addtea1", "system_0035", "system_0036"},
    {"item_addtea2", "system_0035", "system_0036"},
    {"item_adddoll1", "system_0050", "system_0051"},
    {"item_adddoll2", "system_0050", "system_0051"},
    {"item_addharvest1", "system_0043", "system_0044"},
    {"item_addharvest2", "system_0043", "system_0044"},
    {"machine_roast", "system_0047", "system_0048"},
    {"machine_ice", "system_0039", "system_0040"},
    {"machine_dry", "system_0045", "system_0046"},
}};

constexpr std::array<const char*, 4> kNeverDisplayed = {"Brave_Leaf", "Support_Flower", "Sincerity_Leaf",
                                                        "Roasted_Sincerity_Leaf"};

// The pointer leads into the constant table and so stays valid. Null means the item is no upgrade,
// which sends Init_Popup on to its check for a first-owned ingredient.
const Upgrade* UpgradeOf(const std::string& name) {
    for (const Upgrade& upgrade : kUpgrades)
        if (name == upgrade.name) return &upgrade;
    return nullptr;
}

std::string Text(const std::string& code) { return PopupManager::instance()->GetOutputContext(code); }

void ShowGettingPopup(const char* title, const char* body, int itemCode) {
    PopupManager::instance()->Initiate_GettingPopup(Text(title), body, itemCode, PopupManager::POPUP_TYPE::NORMAL);
}

void Toast(const char* code) { PopupManager::instance()->Initiate_ToastPopup(code); }

Area_Kitchen* Kitchen() {
    return engine::ComponentAs<Area_Kitchen>(AreaManager::instance()->Get_Area(AreaFlag::Kitchen));
}

// Places the item on a free display slot; "toast_0170" when none is free
// (the kitchen shows its own "toast_0111" first).
void PlaceOnDisplay(Area_Kitchen& kitchen, const ItemManager::ItemInfo& item) {
    if (!kitchen.Set_Display_Menu(item.m_iItemCode, true, StoreManager::IsRefrigerated(item))) Toast("toast_0170");
}

}  // namespace

// ---- buying ---------------------------------------------------------------------------

bool StoreManager::Purchase_Item(int itemCode, int count) {
    ItemManager::ItemInfoPtr item = ItemManager::instance()->Get_ItemInfo(itemCode);
    if (!item) {
        engine::Debug::LogWarning("StoreManager: Purchase_Item of unknown item " + std::to_string(itemCode));
        return false;
    }
    // Dollars win when an item carries both prices. A negative count becomes a huge unsigned one:
    // -1 turns into 4294967295, and times a price of at least 1 that exceeds the int range, so
    // TryBuy refuses it.
    if (item->m_iPriceDollar > 0) return Try_Buy_By_Dollar(item, item->m_iPriceDollar, count);
    if (item->m_iPriceHeart > 0) return Try_Buy_By_Heart(item, item->m_iPriceHeart, count);
    return false;
}

bool StoreManager::Purchase_Item(const ItemManager::ItemInfoPtr& item, MoneyType type, int count) {
    if (!item) return false;
    // The special types get cost 0 here, and the overload that takes a cost passes 0 for them
    // whatever it is given.
    const unsigned cost = type == MoneyType::Dollar  ? item->m_iPriceDollar
                          : type == MoneyType::Heart ? item->m_iPriceHeart
                                                     : 0;
    return Purchase_Item(item, type, count, cost);
}

bool StoreManager::Purchase_Item(int itemCode, MoneyType type, int count) {
    ItemManager::ItemInfoPtr item = ItemManager::instance()->Get_ItemInfo(itemCode);
    if (!item) engine::Debug::LogWarning("StoreManager: Purchase_Item of unknown item " + std::to_string(itemCode));
    return Purchase_Item(item, type, count);
}

bool StoreManager::Purchase_Item(const ItemManager::ItemInfoPtr& item, MoneyType type, int count, unsigned cost) {
    // The check comes before the cast, since a negative count would turn into a large unsigned
    // one. Zero passes: it costs nothing and reaches Add_Item with a count of 0.
    if (!item || count < 0) return false;
    const auto n = static_cast<unsigned>(count);
    switch (type) {
    case MoneyType::Dollar: return Try_Buy_By_Dollar(item, cost, n);
    case MoneyType::Heart: return Try_Buy_By_Heart(item, cost, n);
    case MoneyType::SpecialDollar: return Try_Buy_By_Dollar(item, 0, n);
    case MoneyType::SpecialHeart: return Try_Buy_By_Heart(item, 0, n);
    }
    return false;
}

bool StoreManager::Try_Buy_By_Dollar(const ItemManager::ItemInfoPtr& item, unsigned unitPrice, unsigned count) {
    return TryBuy(item, unitPrice, count, false);
}

bool StoreManager::Try_Buy_By_Heart(const ItemManager::ItemInfoPtr& item, unsigned unitPrice, unsigned count) {
    return TryBuy(item, unitPrice, count, true);
}

// The total is reckoned in 64 bits: a product past the balance's range is
// more than anyone holds, so it is refused like any purchase too dear.
bool StoreManager::TryBuy(const ItemManager::ItemInfoPtr& item, unsigned unitPrice, unsigned count, bool hearts) {
    ItemManager* items = ItemManager::instance();
    // Widening one factor first makes the multiplication itself 64-bit. A price of 50000 for
    // 100000 units gives 5000000000, which would wrap in 32 bits to 705032704 and look affordable
    // to a large balance.
    const std::uint64_t total = std::uint64_t{unitPrice} * count;
    const int balance = hearts ? items->Heart() : items->Dollar();
    // The range test runs first, so the casts of the total here and at the payment can't overflow.
    // A balance equal to the total is enough.
    if (total > static_cast<std::uint64_t>(std::numeric_limits<int>::max()) || balance < static_cast<int64_t>(total)) {
        if (hearts)
            PopupManager::instance()->ShowHeartNoEnoughPop();
        else
            PopupManager::instance()->ShowMoneyNoEnoughPop();
        return false;
    }
    // The grant comes before the payment, so a refused item costs nothing.
    if (!item || !items->Add_Item(item, count)) return false;
    // The test above keeps this at 0 or more: 500 held and 3 units at 120 leave 140.
    const int paid = balance - static_cast<int>(total);
    if (hearts)
        items->SetHeart(paid);
    else
        items->SetDollar(paid);
    return true;
}

bool StoreManager::Grant_AndPay(const ItemManager::ItemInfoPtr& item, bool hearts, int price) {
    ItemManager* items = ItemManager::instance();
    if (!item || (!Pack_Item(item->m_iItemCode) && !items->Add_Item(item, 1))) return false;
    const int balance = hearts ? items->Heart() : items->Dollar();
    const int paid = std::max(0, balance - std::max(0, price));
    hearts ? items->SetHeart(paid) : items->SetDollar(paid);
    if (UI_Main* main = UIManager::instance()->UI_MAIN()) main->Instantiate_Toast(hearts ? "Heart" : "Dollar", -price);
    Toast("toast_0072");
    return true;
}

// ---- selling --------------------------------------------------------------------------

bool StoreManager::Sell_Item(int itemCode, int count) {
    ItemManager::ItemInfoPtr item = ItemManager::instance()->Get_ItemInfo(itemCode);
    if (!item) return false;
    if (item->m_iPriceDollar > 0) return Sell_Item(item, MoneyType::Dollar, count);
    if (item->m_iPriceHeart > 0) return Sell_Item(item, MoneyType::Heart, count);
    return false;
}

// Each unit sold pays its share: one unit's share for the lot would sell
// any count at the price of one.
bool StoreManager::Sell_Item(const ItemManager::ItemInfoPtr& item, MoneyType type, int count) {
    // Selling more than is held is refused whole, not cut down to what is there; a count of 0
    // passes and pays nothing.
    if (!item || count < 0 || item->m_iItemCount < count) return false;
    ItemManager* items = ItemManager::instance();
    if (type == MoneyType::SpecialDollar || type == MoneyType::SpecialHeart) return true;
    if (type != MoneyType::Dollar && type != MoneyType::Heart) return false;
    const bool hearts = type == MoneyType::Heart;
    const int price = hearts ? item->m_iPriceHeart : item->m_iPriceDollar;
    // The fraction is dropped for one unit, then the result is multiplied. With a price of 15 and
    // a rate of 0.5, a unit pays 7 and three pay 21, not the 22 that rounding down the whole lot
    // would give.
    const auto share = static_cast<std::int64_t>(std::trunc(static_cast<double>(price) * m_fSellPrice)) * count;
    const std::int64_t balance = (hearts ? items->Heart() : items->Dollar()) + share;
    // A sale that would carry the balance past the int range fills it to the maximum; the 64-bit
    // sum before it keeps the addition from overflowing.
    const int capped = static_cast<int>(std::min<std::int64_t>(balance, std::numeric_limits<int>::max()));
    if (hearts)
        items->SetHeart(capped);
    else
        items->SetDollar(capped);
    items->Remove_Item(item, count);
    return true;
}

// ---- acquisition ------------------------------------------------------------------------

bool StoreManager::CannotDisplay(const std::string& variableName) {
    for (const char* name : kNeverDisplayed)
        if (variableName == name) return true;
    return false;
}

bool StoreManager::IsRefrigerated(const ItemManager::ItemInfo& item) {
    return item.m_strSubInfo == "fruit" || item.m_strVariableName == "Whippedcream" || item.m_strVariableName == "Milk";
}

// Leads an item to one of three outcomes: an upgrade shows its own popup each time; an ingredient
// without a saved record is introduced and, where allowed, put on display; the rest just refresh
// the UI. Each path past the lookup ends in a refresh.
void StoreManager::Init_Popup(const std::string& variableName, bool fromHarvest) {
    ItemManager::ItemInfoPtr item = ItemManager::instance()->Get_ItemInfo(variableName);
    if (!item) {
        engine::Debug::LogWarning("StoreManager: Init_Popup of unknown item \"" + variableName + "\"");
        return;
    }
    UIManager* ui = UIManager::instance();
    if (const Upgrade* upgrade = UpgradeOf(variableName)) {
        ShowGettingPopup(upgrade->title, upgrade->body, item->m_iItemCode);
        ui->Refresh();
        return;
    }
    // A saved record means the item was owned before: nothing to introduce.
    if (SaveManager::instance()->Get_SaveItemInfo(item->m_iItemCode) || item->m_strCategory != "tea_mat") {
        ui->Refresh();
        return;
    }
    ShowGettingPopup(fromHarvest ? "system_0029" : "system_0031", fromHarvest ? "system_0030" : "system_0032",
                     item->m_iItemCode);
    Area_Kitchen* kitchen = Kitchen();
    // The popup has already been asked for, so a never-displayed ingredient is still introduced;
    // it only skips the slot and the recipe setup.
    if (CannotDisplay(variableName) || !kitchen) {
        ui->Refresh();
        return;
    }
    Kitchen_Display* display = kitchen->m_display.get();
    // Bought while the bag is open for a chosen display slot, the ingredient goes into that slot
    // and the bag closes. Harvested ones, and purchases made otherwise, go through PlaceOnDisplay.
    if (!fromHarvest && m_isOpenForDisplay && display) {
        display->Display_Menu(m_displayIndex, item->m_iItemCode);
        Close_Bag();
        display->Set_AllAddButton(true);
    } else {
        PlaceOnDisplay(*kitchen, *item);
    }
    kitchen->Initialize_Recipe();
    ui->Refresh();
}

void StoreManager::Display_Item(const std::string& variableName) {
    ItemManager::ItemInfoPtr item = ItemManager::instance()->Get_ItemInfo(variableName);
    // Same filters as Init_Popup but no popup, no refresh and no look at saved records, so an
    // ingredient owned before can be placed again.
    if (!item || item->m_strCategory != "tea_mat" || CannotDisplay(variableName)) return;
    Area_Kitchen* kitchen = Kitchen();
    if (!kitchen) return;
    PlaceOnDisplay(*kitchen, *item);
    kitchen->Initialize_Recipe();
}
