// The item panel's two buttons: the action (buy, use, put on or take off a
// kitchen display, go to the station that makes the item) and the discard
// with its questions; and the small pieces they share.
#include <optional>

#include "engine/text/format.h"
#include "game/core/provided.h"
#include "game/core/resource_manager.h"
#include "game/core/sound_manager.h"
#include "game/core/time_manager.h"
#include "game/dolls/ui_doll.h"
#include "game/hall/today_menu.h"
#include "game/items/save_manager.h"
#include "game/production/area_harvest.h"
#include "game/production/area_kitchen.h"
#include "game/production/kitchen_display.h"
#include "game/production/station_panels.h"
#include "game/production/ui_kitchen.h"
#include "game/shop/inventory_scroll.h"
#include "game/shop/popup_shop_info.h"
#include "game/shop/store_manager.h"
#include "game/story/quest_manager.h"
#include "game/ui/main/area_manager.h"
#include "game/ui/main/main_services.h"
#include "game/ui/main/ui_main.h"
#include "game/ui/main/ui_manager.h"
#include "game/ui/popups/get_toast_effect.h"
#include "game/ui/popups/popup_manager.h"

namespace {
using Flag = AreaManager::Area_Flag;
constexpr const char* kTeaMat = "tea_mat";

ItemManager& Items() { return *ItemManager::instance(); }
PopupManager& Popups() { return *PopupManager::instance(); }
StoreManager& Store() { return *StoreManager::instance(); }
std::string Out(const std::string& code) { return Popups().GetOutputContext(code); }
void Toast(const std::string& code) { Popups().Initiate_ToastPopup(code); }

// Ownership throughout these actions means a count of at least one.
bool Held(const ItemManager::ItemInfo& item) { return item.m_iItemCount >= 1; }

// A code the harvest records name by item; 0 (logged) when the table lacks it.
int CodeOf(const std::string& variableName) {
    ItemManager::ItemInfoPtr item = Items().Get_ItemInfo(variableName);
    if (item) return item->m_iItemCode;
    engine::Debug::LogWarning("PopupShopInfo: no item \"" + variableName + "\"; its code reads 0");
    return 0;
}

// Can be null, so each caller tests the result before using it.
Area_Kitchen* KitchenArea() {
    return engine::ComponentAs<Area_Kitchen>(AreaManager::instance()->Get_Area(Flag::Kitchen));
}

UI_Kitchen* KitchenScreen() { return engine::ComponentAs<UI_Kitchen>(UIManager::instance()->UI_KITCHEN()); }

void ShowFirstPlantShelf() {
    if (auto* garden = engine::ComponentAs<Area_Harvest>(AreaManager::instance()->Get_Area(Flag::Tea_Harvest)))
        garden->Change_Section(Area_Harvest::Section::PLANT_1);
}

// The harvest slot key: shelf then slot, both decimal.
std::string SlotKey(int shelf, int slot) { return std::to_string(shelf) + std::to_string(slot); }

// A slot counts as potless only when it has a save record whose pot code is below 1; a slot
// without a record is passed over.
bool Potless(const std::string& key) {
    std::optional<SaveManager::SaveHarvestInfo> record = SaveManager::instance()->Get_SaveHarvestInfo(key);
    return record && record->m_iPotCode < 1;
}

// The first potless plant slot of the highest shelf in [from, to] that has one.
std::optional<std::string> LastShelfPotlessSlot(int from, int to) {
    std::optional<std::string> chosen;
    for (int shelf = from; shelf <= to; ++shelf)
        for (int slot = 1; slot <= 6; ++slot)
            if (Potless(SlotKey(shelf, slot))) {
                chosen = SlotKey(shelf, slot);
                // Leaves the slot loop only, so a higher shelf still replaces the choice: with
                // slot 2 of shelf 1 and slot 4 of shelf 3 potless, "12" gives way to "34".
                break;
            }
    return chosen;
}

// The result tells whether the row is priced in dollars or hearts. The hearts flag is written in
// either case and is false for any type but "heart", so a caller may use the flag and ignore the
// result.
bool BoughtWith(const MateriorShopData& row, bool& hearts) {
    const std::string& type = TextOf(row.Pricetype());
    hearts = type == "heart";
    return type == "dollar" || type == "heart";
}

// Which station a shelf or machine item refreshes.
enum class Station { Harvest, Doll, Kitchen, Roasting };
struct ShelfItem {
    const char* name;
    Station station;
};
// Reset_Shelf looks a bought item up here by name; an item that is not in the table refreshes no
// station screen.
constexpr ShelfItem kShelfItems[] = {
    {"item_addharvest1", Station::Harvest}, {"item_addharvest2", Station::Harvest},
    {"item_dry", Station::Harvest},         {"item_adddoll1", Station::Doll},
    {"item_adddoll2", Station::Doll},       {"machine_refridgerator", Station::Kitchen},
    {"item_addtea1", Station::Kitchen},     {"item_addtea2", Station::Kitchen},
    {"machine_roast", Station::Roasting},
};
}  // namespace

// ---- the action button ------------------------------------------------------------------------

void PopupShopInfo::OnClick_BuyButton() {
    ItemInfoPtr item = Items().Get_ItemInfo(m_itemCode);
    if (!item) {
        engine::Debug::LogWarning("PopupShopInfo: action on no item (" + std::to_string(m_itemCode) + ")");
        return;
    }
    Row row = Store().Get_MateriorShopData(m_itemCode);
    TutorialHooks& tutorial = Provided<TutorialHooks>::Get();
    // The tutorial hears of the click before the row, category and balance are checked, so a click
    // that is refused later still reaches it.
    if (tutorial.IsTuto()) tutorial.OnClick_Buy();

    // Nothing is sold from the bag: the button only puts a tea material on a kitchen display or
    // takes it off. An item whose shop row has another category, or that has no row, ends here
    // without sound or refresh.
    if (Bag()) {
        if (!row || TextOf(row->Categoryoutput()) != kTeaMat) return;
        ToggleDisplay(*item);
        // The shop row's category let the item through above; the item's own category is a
        // separate field, and it decides whether the recipes are rebuilt.
        if (item->m_strCategory == kTeaMat) RebuildRecipes();
        Reset();
        SoundManager::instance()->Play_Audio("sfx_button2");
        UIManager::instance()->Refresh();
        return;
    }
    if (!row) {
        engine::Debug::LogWarning("PopupShopInfo: " + item->m_strVariableName + " has no material-shop row; no action");
        return;
    }
    const std::string& category = TextOf(row->Categoryoutput());
    const std::string& name = item->m_strVariableName;
    const std::string& priceType = TextOf(row->Pricetype());
    // A refusal leaves before CommonEnding, so the toast is its only effect. Dolls have a text of
    // their own.
    if (!CanBuyItem(category)) {
        Toast(category == "doll" ? "toast_0218" : "toast_0219");
        return;
    }
    // The named items come before the price type test, so a machine priced in dollars goes to
    // UseMachine and never reaches Purchase.
    if (name == "RestingPot" || name == "DiedTeatree") {
        Use_Item_Pot(name);
    } else if (name == "Dry_mildew") {
        Use_Item_meldew(name);
    } else if (name == "machine_ice" || name == "machine_roast" || name == "machine_refridgerator") {
        UseMachine(item, row);
        // Returns at once because the machine handlers run CommonEnding themselves; falling
        // through would play the sound and refresh everything twice.
        return;
    } else if (name == "HeartTea") {
        // Without any HeartTea the button leads to the currency shop, where the category is chosen
        // after the shop is opened; with some in stock it works as a display toggle.
        if (!Held(*item)) {
            Store().Open_Shop(ItemManager::SHOP_TYPE::currency);
            Store().ChangeCategory("currency");
        } else {
            ToggleDisplay(*item);
            if (item->m_strCategory == kTeaMat) RebuildRecipes();
        }
    } else if (priceType == "dollar" || priceType == "heart") {
        if (Held(*item) && category == kTeaMat && item->m_strCategory == kTeaMat) {
            ToggleDisplay(*item);
            RebuildRecipes();
        }
        // False means that the click ends without sound or refresh. True does not mean that
        // something was bought.
        if (!Purchase(item, *row)) return;
    } else {
        MadeNotBought(*item, *row);
    }
    CommonEnding();
}

// Tests price, stock, balance and refrigerator in that order, and changes the balance only after
// all four. It returns true for a sale and for most refusals, so the caller still runs
// CommonEnding; false comes from the refrigerator test alone.
bool PopupShopInfo::Purchase(const ItemInfoPtr& item, const MateriorShopData& row) {
    const std::optional<long long> price = FirstPrice(row);
    if (!price) return true;
    if (item->m_iItemMaxCount > 0) {
        // A positive maximum allows repeat purchases up to that number: with a maximum of 5, a
        // count of 4 still buys and a count of 5 gets the toast.
        if (item->m_iItemCount >= item->m_iItemMaxCount) {
            Toast("toast_0035");
            return true;
        }
    } else if (item->m_strSubInfo == "set") {
        item->m_iItemCount = 0;  // a pattern set is always for sale again
    } else if (Held(*item)) {
        // An item with no maximum that is no set is sold once. For an owned ingredient the click
        // has already toggled its display, and this return keeps it from being charged again.
        return true;
    }
    bool hearts = false;
    BoughtWith(row, hearts);
    // A balance equal to the price is enough: 500 against a price of 500 goes on and leaves 0.
    if ((hearts ? Items().Heart() : Items().Dollar()) < *price) {
        hearts ? Popups().ShowHeartNoEnoughPop() : Popups().ShowMoneyNoEnoughPop();
        return true;
    }
    // Comes after the balance test, so a player who lacks both the money and the refrigerator sees
    // the not-enough popup first.
    if (Refrigerated() && Items().Get_ItemCount("machine_refridgerator") < 1) return false;

    const std::string& name = item->m_strVariableName;
    if (Store().Is_PackDollItem(item->m_iItemCode)) {
        // A doll pack is charged only when Pack_DollItem reports success; otherwise nothing is
        // paid or shown.
        if (Store().Pack_DollItem(item->m_iItemCode)) {
            Store().Init_Popup(name, false);
            Pay(hearts, *price);
            MoneyEffect(hearts, *price);
        }
    } else {
        // A first-owned ingredient is told by its missing save record: bought
        // with dollars it gets its card and a display place, with hearts not.
        if (!hearts) Store().Init_Popup(name, false);
        Items().Add_Item(item, 1);
        if (hearts) Store().Init_Popup(name, false);
        // The result of Pay is not read here, because the same balance was compared with the price
        // above.
        Pay(hearts, *price);
        MoneyEffect(hearts, *price);
        Popups().Initiate_ToastPopup(MakeContext(Out("toast_0106"), item->m_strKorName));
    }
    Reset_Shelf(name);
    if (TextOf(row.Categoryoutput()) == kTeaMat) RebuildRecipes();
    return true;
}

// Handles items whose price type is neither dollars nor hearts. An owned tea material toggles its
// display. An unowned one, or an owned harvest item, sends the player to the harvest area and
// closes the shop. An unowned Azalea_Flower does neither.
void PopupShopInfo::MadeNotBought(const ItemInfo& item, const MateriorShopData& row) {
    const std::string& category = TextOf(row.Categoryoutput());
    const bool held = Held(item);
    if (category == kTeaMat && held) {
        ToggleDisplay(item);
    } else if ((category == kTeaMat && item.m_strVariableName != "Azalea_Flower") || (category == "harvest" && held)) {
        AreaManager::instance()->Change_Area(Flag::Tea_Harvest);
        Store().Close_Shop();
    }
}

void PopupShopInfo::ToggleDisplay(const ItemInfo& item) {
    Item_UI* icon = m_itemUI.get();
    const std::string& shown =
        icon && icon->ITEM_INFO() ? icon->ITEM_INFO()->m_strVariableName : item.m_strVariableName;
    // The check goes by the item on the panel's icon when the icon carries one, and by the passed
    // item otherwise. A refused item also leaves the current area unchanged.
    if (StoreManager::CannotDisplay(shown)) return;
    Area_Kitchen* kitchen = KitchenArea();
    if (kitchen && kitchen->Is_Display_Contain(item.m_iItemCode))
        kitchen->Set_Display_Menu(item.m_iItemCode, false, Refrigerated());
    else
        Display_Item(kitchen);
    // Runs after removing as well as after adding, and also when the display had no place, so the
    // player ends up in the kitchen each time.
    AreaManager::instance()->Change_Area(Flag::Kitchen);
}

void PopupShopInfo::Display_Item(Area_Kitchen* kitchen) {
    if (!kitchen) {
        engine::Debug::LogWarning("PopupShopInfo: no kitchen; nothing goes on a display");
        return;
    }
    Item_UI* icon = m_itemUI.get();
    // An icon without a valid item code (0 or less) falls back to the panel's own code.
    const int shown = icon && icon->ITEM_CODE() > 0 ? icon->ITEM_CODE() : m_itemCode;
    StoreManager& store = Store();
    // While the store is open for a display, the item goes to the place given by DisplayIndex and
    // the bag closes, with the add buttons switched back on. Otherwise the kitchen is asked to
    // take the item, and its answer picks the toast.
    if (store.IsOpenForDisplay()) {
        Kitchen_Display* display = kitchen->GetComponentInChildren<Kitchen_Display>(true);
        if (display) display->Display_Menu(store.DisplayIndex(), shown);
        store.Close_Bag();
        if (display) display->Set_AllAddButton(true);
        return;
    }
    if (kitchen->Set_Display_Menu(m_itemCode, true, Refrigerated())) {
        ItemInfoPtr item = Items().Get_ItemInfo(m_itemCode);
        Popups().Initiate_ToastPopup(engine::FormatSafe(Out("toast_0157"), item ? item->m_strKorName : std::string()));
    } else {
        Toast("toast_0170");
    }
}

// ---- usable items ---------------------------------------------------------------------------------

void PopupShopInfo::Use_Item_Pot(const std::string& variableName) {
    // The first shelf needs no purchase and each extension adds one: with one of both extensions
    // owned this is 1 + 1 + 1 = 3, and shelves 1 to 3 are searched.
    const int shelves = 1 + Items().Get_ItemCount("item_addharvest1") + Items().Get_ItemCount("item_addharvest2");
    const std::optional<std::string> key = LastShelfPotlessSlot(1, shelves);
    // With no potless slot the method stops before saving or removing anything, so the player
    // keeps the item.
    if (!key) {
        Toast("toast_0170");
        return;
    }
    // A RestingPot is stored in state "REST" with an end time from Calculate_DestTime. The other
    // item is stored as "DEAD" with an empty time.
    SaveManager& save = *SaveManager::instance();
    if (variableName == "RestingPot")
        save.Save_HarvestInfo(*key, CodeOf("Pot_S_8"), CodeOf("Dirt1"), CodeOf("Lavender_Seed"), "REST", "REST",
                              TimeManager::instance()->Calculate_DestTime(1800.0f));
    else
        save.Save_HarvestInfo(*key, CodeOf("Pot_S_1"), CodeOf("Dirt1"), CodeOf("Lavender_Seed"), "FORTH", "DEAD", "");
    // The item is removed only once its slot has been written, so one is used up for each slot
    // filled.
    Items().Remove_Item(CodeOf(variableName));
    ShowFirstPlantShelf();
}

void PopupShopInfo::Use_Item_meldew(const std::string& variableName) {
    // Unlike the pot count this one includes item_dry: with one of each owned it is 1 + 1 + 1 + 1
    // = 4, which is what opens the search from shelf 4 below.
    const int shelves = 1 + Items().Get_ItemCount("item_addharvest1") + Items().Get_ItemCount("item_addharvest2") +
                        Items().Get_ItemCount("item_dry");
    std::optional<std::string> key;
    // On shelves 1 to 3 only slot 7 is looked at, and the loop stops at the first match, so here
    // the lowest shelf wins. LastShelfPotlessSlot prefers the highest.
    for (int shelf = 1; shelf <= std::min(shelves, 3) && !key; ++shelf) {
        std::optional<SaveManager::SaveHarvestInfo> tray =
            SaveManager::instance()->Get_SaveHarvestInfo(SlotKey(shelf, 7));
        if (tray && tray->m_iPotCode <= 0) key = SlotKey(shelf, 7);
    }
    // Tried only when no slot 7 was found. With 4 shelves it searches slots 1 to 6 of shelf 4, so
    // "41" is chosen if that slot is potless.
    if (!key && shelves >= 4) key = LastShelfPotlessSlot(4, shelves);
    // No place was found: the item is kept and the shown section does not change.
    if (!key) return;
    if (variableName == "Dry_mildew") {
        SaveManager::instance()->Save_HarvestInfo(*key, CodeOf("Freshtea_Leaf"), "SECOND", "DEAD", "");
        Items().Remove_Item(CodeOf("Dry_mildew"));
    }
    ShowFirstPlantShelf();
}

// ---- machines ---------------------------------------------------------------------------------------

void PopupShopInfo::UseMachine(const ItemInfoPtr& item, const Row& row) {
    if (!item || !row) return;
    const std::string& name = item->m_strVariableName;
    if (name == "machine_ice")
        UseIceMachine(item, *row);
    else if (name == "machine_roast")
        UseRoastMachine(item, *row);
    else if (name == "machine_refridgerator")
        UseRefrigerator(item, *row);
}

void PopupShopInfo::UseIceMachine(const ItemInfoPtr& item, const MateriorShopData& row) {
    const int code = item->m_iItemCode;
    if (!Held(*item)) {
        bool hearts = false;
        const std::optional<long long> price = FirstPrice(row);
        // Pay stands last because it takes the money: a row with another price type or with no
        // price fails earlier and is charged nothing.
        if (BoughtWith(row, hearts) && price && Pay(hearts, *price)) {
            Items().Change_Enduarance_Max(code, kIceFull);
            Items().Add_Item(item, 1);
            // A new machine brings one Ice, but only when the player has none, so existing stock
            // is not increased.
            if (Items().Get_ItemCount("Ice") <= 0) {
                Items().Add_Item(CodeOf("Ice"), 1);
                if (UI_Kitchen* screen = KitchenScreen()) screen->Set_Ice();
            }
            HudMoneyEffect(hearts, *price);
        }
    } else if (item->m_iEnduarance < kIceFull) {
        const long long repair = IceRepairPrice(*item, row);
        // Tested before Pay, which refuses a negative amount by opening the not-enough popup; a
        // missing price would then look like a lack of dollars.
        if (repair < 0) {
            engine::Debug::LogWarning("PopupShopInfo: machine_ice has no price; no repair");
        } else if (Pay(false, repair)) {
            Items().Change_Enduarance_Max(code, kIceFull);
            HudMoneyEffect(false, repair);
        }
        // Redrawn whether or not the repair was paid for.
        if (UI_Kitchen* screen = KitchenScreen()) screen->Init_IceGauge();
    }
    CommonEnding();
}

void PopupShopInfo::UseRoastMachine(const ItemInfoPtr& item, const MateriorShopData& row) {
    // The quest gate covers buying and repairing alike. It returns before CommonEnding, so only
    // the toast is seen.
    if (!QuestManager::instance()->CanUseHere(QuestManager::OPEN::ROASTING)) {
        Toast("toast_0221");
        return;
    }
    const int code = item->m_iItemCode;
    if (!Held(*item)) {
        bool hearts = false;
        const std::optional<long long> price = FirstPrice(row);
        if (BoughtWith(row, hearts) && price && Pay(hearts, *price)) {
            Items().Add_Item(item, 1);
            Items().Change_Enduarance_Max(code, kRoastFull);
            HudMoneyEffect(hearts, *price);
            // No batch, automatic roasting on.
            SaveManager::instance()->Save_GeneralInfo("Roasting", "-1/-1/True/-1");
            // Reloads the area after the "Roasting" record has been saved; loading earlier would
            // come before the new record exists.
            if (Area* roasting = AreaManager::instance()->Get_Area(Flag::Tea_Roasting)) roasting->LoadData();
        }
    } else if (item->m_iEnduarance < kRoastFull) {
        // This repair is paid in hearts, while the ice machine's is paid in dollars. A machine
        // already at kRoastFull skips the branch and costs nothing.
        const int hearts = RoastRepairPrice(*item);
        if (Pay(true, hearts)) {
            if (item->m_iEnduarance <= 0)
                Items().Change_Enduarance(code, kRoastFull);
            else
                Items().Change_Enduarance_Max(code, kRoastFull);
            HudMoneyEffect(true, hearts);
            UIManager::instance()->Refresh();
        }
    }
    CommonEnding();
}

void PopupShopInfo::UseRefrigerator(const ItemInfoPtr& item, const MateriorShopData& row) {
    bool hearts = false;
    const bool bought = BoughtWith(row, hearts);
    // An unowned refrigerator whose row is priced in neither currency cannot be paid for, so only
    // the common ending runs.
    if (!Held(*item) && !bought) {
        CommonEnding();
        return;
    }
    if (!Held(*item)) {
        const std::optional<long long> price = FirstPrice(row);
        if (price && Pay(hearts, *price)) {
            Items().Add_Item(item, 1);
            HudMoneyEffect(hearts, *price);
            RebuildRecipes();
            if (Area_Kitchen* kitchen = KitchenArea()) kitchen->Set_RefrigdeBuy(true);
        }
    }
    // Reached with the refrigerator owned, just bought or refused for lack of money; the shelf
    // buttons are reset in all three cases.
    if (UI_Kitchen* screen = KitchenScreen()) screen->ShelfButtonReset();
    CommonEnding();
}

// Pays when the balance allows; otherwise the currency's not-enough popup and false.
bool PopupShopInfo::Pay(bool hearts, long long amount) {
    const int balance = hearts ? Items().Heart() : Items().Dollar();
    // A negative amount is refused like a short balance, since subtracting it would add money. An
    // amount equal to the balance is accepted.
    if (amount < 0 || balance < amount) {
        hearts ? Popups().ShowHeartNoEnoughPop() : Popups().ShowMoneyNoEnoughPop();
        return false;
    }
    // The cast loses nothing: the test above keeps amount between 0 and balance, which is an int.
    const int left = balance - static_cast<int>(amount);
    hearts ? Items().SetHeart(left) : Items().SetDollar(left);
    return true;
}

// The panel's own effect, for what the panel sells.
void PopupShopInfo::MoneyEffect(bool hearts, long long amount) {
    // Without an anchor the position is only a placeholder, as Instantiate_Toast then logs and
    // creates nothing. The amount is passed negated, so a price of 500 is handed on as -500.
    engine::RectTransform* anchor = m_moneyPos.get();
    Instantiate_Toast(anchor ? anchor->position() : engine::Vector3{}, hearts ? "Heart" : "Dollar",
                      -static_cast<int>(amount));
}

// The money box's effect, for the machines.
void PopupShopInfo::HudMoneyEffect(bool hearts, long long amount) {
    if (UI_Main* hud = UIManager::instance()->UI_MAIN())
        hud->Instantiate_Toast(hearts ? "Heart" : "Dollar", -static_cast<int>(amount));
}

// Shared end of a shop action, whether or not anything was bought. The panel's own Reset comes
// last, after the main screen and the store have refreshed.
void PopupShopInfo::CommonEnding() {
    SoundManager::instance()->Play_Audio("sfx_button2");
    UIManager::instance()->Refresh();
    Store().Refresh();
    Reset();
}

void PopupShopInfo::RebuildRecipes() {
    if (Area_Kitchen* kitchen = KitchenArea()) kitchen->Initialize_Recipe();
}

// ---- the discard button -----------------------------------------------------------------------------

void PopupShopInfo::Ask(const std::string& popupCode, void (PopupShopInfo::*then)(), bool customerAtlas, bool named) {
    // The item is looked up only for its name, which goes into the question when named is set;
    // otherwise the popup gets an empty one.
    ItemInfoPtr item = Items().Get_ItemInfo(m_itemCode);
    engine::Handle<PopupShopInfo> self(this);
    // The confirm callback may run after the panel is destroyed, so it goes through the handle and
    // does nothing once that is empty. No cancel callback is passed, so declining runs nothing of
    // the panel's.
    const auto confirm = [self, then] {
        if (PopupShopInfo* panel = self.get()) (panel->*then)();
    };
    const ResourceManager::ATLAS atlas =
        customerAtlas ? ResourceManager::ATLAS::Customer : ResourceManager::ATLAS::Icon;
    const std::string name = named && item ? item->m_strKorName : std::string();
    if (!Popups().Initiate_SimplePopup(popupCode, confirm, nullptr, atlas, "", 0, name))
        engine::Debug::LogWarning("PopupShopInfo: no simple popup \"" + popupCode + "\"; nothing is discarded");
}

void PopupShopInfo::OnClick_Garvage() {
    ItemInfoPtr item = Items().Get_ItemInfo(m_itemCode);
    if (!item) {
        engine::Debug::LogWarning("PopupShopInfo: discard of no item (" + std::to_string(m_itemCode) + ")");
        return;
    }
    if (item->m_strVariableName == "machine_ice") {
        Ask("simplepopup55", &PopupShopInfo::Garvage, false, true);
    } else if (item->m_strCategory == kTeaMat) {
        if (!Store().Get_MateriorShopData(m_itemCode)) {
            engine::Debug::LogWarning("PopupShopInfo: " + item->m_strVariableName +
                                      " has no material-shop row; not discarded");
            return;
        }
        // When Can_Remove refuses, simplepopup99 is asked first, and its confirm leads to the
        // usual question. Otherwise that question comes at once.
        if (!TodayMenuController::instance()->Can_Remove(m_itemCode))
            Ask("simplepopup99", &PopupShopInfo::Check_Again_forTodayMenu, false, false);
        else
            Check_Again_forTodayMenu();
    } else {
        Ask("simplepopup67", &PopupShopInfo::Garvage, false, true);
    }
}

// Can run from a popup's confirm, some time after the click, so item and row are fetched again
// instead of being carried over. The price type picks the question, and an Azalea_Flower gets two
// in a row before Garvage.
void PopupShopInfo::Check_Again_forTodayMenu() {
    ItemInfoPtr item = Items().Get_ItemInfo(m_itemCode);
    Row row = Store().Get_MateriorShopData(m_itemCode);
    if (!item || !row) return;
    const std::string& type = TextOf(row->Pricetype());
    if (type == "dollar" || type == "heart")
        Ask("simplepopup55", &PopupShopInfo::Garvage, false, true);
    else if (item->m_strVariableName == "Azalea_Flower")
        Ask("simplepopup64", &PopupShopInfo::CheckAgain, true, false);
    else
        Ask("simplepopup63", &PopupShopInfo::Garvage, false, true);
}

// Second question for an Azalea_Flower; only confirming this one discards it.
void PopupShopInfo::CheckAgain() {
    Popups().OnClick_RightBox();
    Ask("simplepopup65", &PopupShopInfo::Garvage, true, false);
}

void PopupShopInfo::Garvage() {
    ItemInfoPtr item = Items().Get_ItemInfo(m_itemCode);
    if (!item) return;
    SaveManager& save = *SaveManager::instance();
    // The buying flag is cleared and saved before the item is removed; the Ice below has its flag
    // cleared after the removal.
    item->m_isBuying = false;
    save.Save_ItemInfo(*item);
    Items().Remove_Item(item->m_iItemCode);
    // Discarding the ice machine takes the Ice with it, and the kitchen's ice display and recipes
    // are then brought up to date.
    if (item->m_strVariableName == "machine_ice") {
        if (ItemInfoPtr ice = Items().Get_ItemInfo("Ice")) {
            Items().Remove_Item(ice->m_iItemCode);
            ice->m_isBuying = false;
            save.Save_ItemInfo(*ice);
        }
        if (UI_Kitchen* screen = KitchenScreen()) screen->Set_Ice();
        RebuildRecipes();
    }
    if (item->m_strCategory == kTeaMat) {
        Area_Kitchen* kitchen = KitchenArea();
        if (kitchen && kitchen->Is_Display_Contain(item->m_iItemCode))
            kitchen->Set_Display_Menu(item->m_iItemCode, false, false);
        RebuildRecipes();
        TodayMenuController& menu = *TodayMenuController::instance();
        // Asked again after the removal: if the menu still refuses this item, the player confirmed
        // discarding it anyway, and the menu is saved as 0.
        if (!menu.Can_Remove(item->m_iItemCode)) menu.Save_Menu(0, 0.0f);
    }
    RebuildRecipes();
    Reset();
    Store().Refresh();
}

// ---- small pieces --------------------------------------------------------------------------------------

engine::GameObject* PopupShopInfo::Instantiate_Toast(engine::Vector3 position, const std::string& type, int amount) {
    engine::GameObject* effect = m_moneyEffect.get();
    engine::RectTransform* anchor = m_moneyPos.get();
    // Both parts are required: the effect is the template to copy and the anchor is the parent of
    // the copy.
    if (!effect || !anchor) {
        engine::Debug::LogWarning("PopupShopInfo: no money effect or anchor; nothing floats");
        return nullptr;
    }
    engine::GameObject* copy = engine::Instantiate(effect, position, engine::Quaternion::identity(), anchor);
    // The template may be inactive in the scene and a copy takes over that state, so the copy is
    // switched on explicitly.
    copy->SetActive(true);
    if (auto* toast = copy->GetComponent<GetToastEffect>()) toast->Init_Toast(type, amount);
    return copy;
}

// Replaces the first {...} pair, whatever stands inside it: "Got {0}!" with "Mint" gives "Got
// Mint!". Later pairs stay as they are.
std::string PopupShopInfo::MakeContext(const std::string& text, const std::string& content) {
    const size_t open = text.find('{');
    // The search for the closing brace starts at the opening one, so a stray "}" before it is
    // ignored. A missing "{" also gives npos here, which lets one test cover both cases.
    const size_t close = open == std::string::npos ? std::string::npos : text.find('}', open);
    if (close == std::string::npos) {
        engine::Debug::LogWarning("PopupShopInfo: \"" + text + "\" has no {...} for \"" + content +
                                  "\"; left as it is");
        return text;
    }
    return text.substr(0, open) + content + text.substr(close + 1);
}

void PopupShopInfo::Reset_Shelf(const std::string& variableName) {
    for (const ShelfItem& shelf : kShelfItems) {
        if (variableName != shelf.name) continue;
        UIManager& ui = *UIManager::instance();
        switch (shelf.station) {
            case Station::Harvest:
                if (auto* screen = ui.Get_Panel<UI_Harvest>()) screen->ShelfButtonReset();
                break;
            case Station::Doll:
                if (auto* screen = ui.Get_Panel<UI_Doll>()) screen->ShelfButtonReset();
                break;
            case Station::Kitchen:
                if (UI_Kitchen* screen = KitchenScreen()) screen->ShelfButtonReset();
                break;
            case Station::Roasting:
                if (auto* screen = ui.Get_Panel<UI_Roasting>()) screen->Refresh_Init();
                break;
        }
        // Names in the table are unique, so the search ends at the first match, even when that
        // station's screen does not exist.
        return;
    }
}
