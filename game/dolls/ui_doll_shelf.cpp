/*
 * Runs the doll shelf screen, which shows one shelf of nine cells at a time. The saved records are
 * what counts: Change_ShelfNum gives the cells their keys and loads them from those records, and a
 * move between cells writes the records before the cells are refilled. Handled moves end in
 * AfterMove, which drops the selection and calls Reset so that the workshop's shelf index follows.
 * Cell keys, the selection check and the shelf shown after Add_Shelf all depend on
 * m_currentShelfNum. Get_ShelfKey sets it as a side effect, so an Add_Shelf that follows shows the
 * shelf the key is on.
 */
#include "game/dolls/ui_doll_shelf.h"

#include "engine/text/text.h"
#include "game/core/provided.h"
#include "game/core/sound_manager.h"
#include "game/dolls/area_doll.h"
#include "game/dolls/doll_object.h"
#include "game/dolls/item_doll.h"
#include "game/hall/area_hall.h"
#include "game/hall/hall_services.h"
#include "game/hall/inventory.h"
#include "game/items/item_manager.h"
#include "game/ui/main/area_manager.h"
#include "game/ui/main/ui_main.h"
#include "game/ui/main/ui_manager.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/widgets/button_shelf.h"

ENGINE_REGISTER(UI_DollShelf) {
    t.Field("m_slots", &UI_DollShelf::m_slots);
    t.Field("buttons", &UI_DollShelf::buttons);
    t.Field("m_rockCount", &UI_DollShelf::m_rockCount);
    t.Field("m_itemName", &UI_DollShelf::m_itemName);
    t.Field("m_useSlotNum", &UI_DollShelf::m_useSlotNum, false);
    t.Field("m_prevPos", &UI_DollShelf::m_prevPos, false);
    t.Field("m_prevShelfNum", &UI_DollShelf::m_prevShelfNum, false);
    t.Field("m_currentShelfNum", &UI_DollShelf::m_currentShelfNum, false);
    engine::DeclareMethod(t, "OnClick_Shelf1", &UI_DollShelf::OnClick_Shelf1);
    engine::DeclareMethod(t, "OnClick_Shelf2", &UI_DollShelf::OnClick_Shelf2);
    engine::DeclareMethod(t, "OnClick_Shelf3", &UI_DollShelf::OnClick_Shelf3);
    engine::DeclareMethod(t, "Buy_Item", &UI_DollShelf::Buy_Item);
    engine::DeclareMethod(t, "OnClick_Howto", &UI_DollShelf::OnClick_Howto);
    engine::DeclareMethod(t, "OnClick_Close", &UI_DollShelf::OnClick_Close);
}

namespace {
constexpr const char* kLocker = "item_dolllocker";
// Listed in the order they are offered: OnClick_ShelfChange offers the first until one is owned,
// then the second.
constexpr const char* kExtraShelves[] = {"item_adddoll1", "item_adddoll2"};
// New dolls fill each shelf from the top right.
constexpr int kMakingOrder[] = {3, 2, 1, 6, 5, 4, 9, 8, 7};

void Sound(const char* clip) { SoundManager::instance()->Play_Audio(clip, false); }
void Toast(const char* code) { PopupManager::instance()->Initiate_ToastPopup(code); }

bool SaveUnder(const std::string& key, const SaveManager::SaveDollInfo& doll) {
    return SaveManager::instance()->Save_DollInfo(key, doll);
}

void SaveEmpty(const std::string& key) { SaveUnder(key, UI_DollMake::EmptyRecord(key)); }

// Null both when the path finds no child and when the child lacks the component, so one check
// covers both.
template <class T>
T* FindChild(engine::Transform* root, const std::string& path) {
    engine::Transform* t = root->Find(path);
    return t ? t->gameObject()->GetComponent<T>() : nullptr;
}

engine::GameObject* ChildObject(engine::Transform* root, const char* name) {
    engine::Transform* t = root->Find(name);
    return t ? t->gameObject() : nullptr;
}
}  // namespace

void UI_DollShelf::TellHall(const std::string& key) {
    if (auto* hall =
            engine::ComponentAs<Area_Hall>(AreaManager::instance()->Get_Area(AreaManager::Area_Flag::Hall_First)))
        hall->Refresh_DollCode(key);
}

// ---- life cycle --------------------------------------------------------------------

void UI_DollShelf::Awake() {
    for (int i = 0; i < kSlots; ++i) {
        // References set in the scene win, and only empty ones are looked up by name. A cell that
        // is still missing is skipped, and Slot then returns null for it.
        if (!m_slots[i].get()) m_slots[i] = FindChild<Item_Doll>(transform(), "Cells/Cell" + std::to_string(i + 1));
        Item_Doll* cell = m_slots[i].get();
        if (!cell) continue;
        cell->m_shelf = this;
        engine::Transform* t = cell->transform();
        if (!cell->m_doll.get()) cell->m_doll = ChildObject(t, "Doll");
        if (!cell->m_dollSpine.get()) cell->m_dollSpine = FindChild<engine::SkeletonGraphic>(t, "Doll");
        if (!cell->m_select.get()) cell->m_select = ChildObject(t, "Select");
        if (!cell->m_add.get()) cell->m_add = ChildObject(t, "Add");
        if (!cell->m_lock.get()) cell->m_lock = ChildObject(t, "Lock");
        if (!cell->m_lockOn.get()) cell->m_lockOn = ChildObject(t, "LockOn");
    }
    // The tabs are stored in reverse: Shelf1 goes to buttons[2], Shelf2 to buttons[1] and Shelf3
    // to buttons[0]. Tab uses the same subtraction, so the two must change together.
    for (int n = 1; n <= m_maxShelfNum; ++n)
        if (!buttons[m_maxShelfNum - n].get())
            buttons[m_maxShelfNum - n] = FindChild<ButtonShelf>(transform(), "Tabs/Shelf" + std::to_string(n));
    if (!m_rockCount.get()) m_rockCount = FindChild<engine::Text>(transform(), "LockCount");
    m_currentShelfNum = 1;
    // Comes last, since it draws through the cells, tabs and counter looked up above.
    Reset_ShelfSlot();
}

void UI_DollShelf::OnEnable() {
    AreaManager::instance()->SetMOVEABLE(false);
    // Rebuilt at each showing, because records, bought shelves and lockers may have changed while
    // the screen was hidden.
    Reset_ShelfSlot();
}

void UI_DollShelf::OnDisable() {
    // Found, not made: the screen also goes when the scene is torn down.
    if (auto* areas = engine::FindObjectOfType<AreaManager>()) areas->SetMOVEABLE(true);
}

Item_Doll* UI_DollShelf::Slot(int index) const { return index >= 0 && index < kSlots ? m_slots[index].get() : nullptr; }

ButtonShelf* UI_DollShelf::Tab(int n) const {
    return n >= 1 && n <= m_maxShelfNum ? buttons[m_maxShelfNum - n].get() : nullptr;
}

Inventory* UI_DollShelf::Tray() {
    UI_Main* main = UIManager::instance()->UI_MAIN();
    engine::GameObject* tray = main ? main->m_inventory.get() : nullptr;
    return tray ? tray->GetComponent<Inventory>() : nullptr;
}

DollShelf* UI_DollShelf::Index() { return DollShelf::OfWorkshop(); }

// ---- keys and shelves ---------------------------------------------------------------

std::string UI_DollShelf::Get_ShelfKey() {
    // Walks the usable shelves in order and returns the first key whose record is missing or
    // empty. With slots 3 and 2 of shelf 1 taken, slot 1 is next, which is key "11".
    const int usable = std::min(DollShelf::UsableShelves(), m_maxShelfNum);
    for (int shelf = 1; shelf <= usable; ++shelf) {
        // Set before the slots are tried, so it stays on the shelf of the returned key. When no
        // place is free it is left on the last usable shelf. The cells are not redrawn here.
        m_currentShelfNum = shelf;
        for (int slot : kMakingOrder)
            if (const std::string key = UI_DollMake::ShelfKey(shelf, slot);
                UI_DollMake::IsEmpty(SaveManager::instance()->Get_SaveDollInfo(key)))
                return key;
    }
    return "";
}

void UI_DollShelf::Add_Shelf(const UI_DollMake::DollInfo& doll, const std::string& key, int setCode) {
    // An occupied key is left alone, and the call ends before the book entry or anything else is
    // touched.
    if (!UI_DollMake::IsEmpty(SaveManager::instance()->Get_SaveDollInfo(key))) return;
    // The condition groups as (special || setCode > 0), so a special doll with setCode 0 is
    // entered as 0 and not as -1.
    SaveManager::instance()->Save_BookInfo("Doll", doll.m_isSpecial || setCode > 0 ? setCode : -1);
    SaveManager::SaveDollInfo stored = Get_DollInfo(doll);
    stored.m_strSlotKey = key;
    stored.m_strDollName.clear();
    stored.m_hp = doll.m_isSpecial ? UI_DollMake::Hp::kFull : UI_DollMake::Hp::kOrdinary;
    stored.m_isLock = false;
    stored.m_decoCodes.clear();
    SaveUnder(key, stored);
    // A doll that makes a known set takes the name of the set's item, which needs the second save.
    // Other dolls stay without a name.
    if (const int set = UI_DollMake::JudgeSetDoll(stored); set > 0) {
        if (ItemManager::ItemInfoPtr item = ItemManager::instance()->Get_ItemInfo(set)) {
            stored.m_strDollName = item->m_strKorName;
            SaveUnder(key, stored);
        }
    }
    if (doll.m_isSpecial && setCode > 0) ItemManager::instance()->Add_Item(setCode, 1);
    Change_ShelfNum(m_currentShelfNum);
    Reset();
}

void UI_DollShelf::Reset_ShelfSlot() {
    // Capped at the number of tabs. With 2 usable shelves, tabs 1 and 2 are opened and tab 3 is
    // not, and a tap on it becomes an offer to buy.
    m_useSlotNum = std::min(DollShelf::UsableShelves(), m_maxShelfNum);
    for (int n = 1; n <= m_maxShelfNum; ++n)
        if (ButtonShelf* tab = Tab(n)) tab->Init(n <= m_useSlotNum, false);
    if (ButtonShelf* first = Tab(1)) first->OnClick();
    Change_ShelfNum(1);
    Reset_LockCount();
}

// Points the cells at shelf n and reloads them. n is not checked here; OnClick_ShelfChange does
// that for taps. The selection is kept, and ReplaceDoll(cell) compares m_prevShelfNum to refuse
// one made on another shelf.
void UI_DollShelf::Change_ShelfNum(int n) {
    m_currentShelfNum = n;
    for (int slot = 1; slot <= kSlots; ++slot) {
        Item_Doll* cell = Slot(slot - 1);
        if (!cell) continue;
        // Slots count from 1 in keys and from 0 in m_index: on shelf 2 the fifth cell has key "25"
        // and index 4.
        cell->m_key = UI_DollMake::ShelfKey(n, slot);
        cell->m_index = slot - 1;
        const std::optional<SaveManager::SaveDollInfo> doll = SaveManager::instance()->Get_SaveDollInfo(cell->m_key);
        if (UI_DollMake::IsEmpty(doll))
            cell->Clear_Data();
        else
            cell->Init_Doll(*doll);
    }
    Reset_SelectClear();
    Reset();
}

// Works from what the cells already hold and does not read the doll records for them again;
// Change_ShelfNum does that.
void UI_DollShelf::Reset() {
    DollShelf* index = Index();
    bool wornDoll = false;
    for (int i = 0; i < kSlots; ++i) {
        Item_Doll* cell = Slot(i);
        if (!cell) continue;
        if (index) index->Rest_Shelf(i, cell->Stored(), cell->m_isExist);
        cell->ResetButton();
        if (cell->m_isExist && cell->Stored() && UI_DollMake::Hp::ShowsRepairMark(cell->Stored()->m_hp))
            wornDoll = true;
    }
    // After the loop, so that the index reloads once the shown cells have been passed on.
    if (index) index->Load_Data();
    // TODO(tutorial): MAKE_FIRST_REPAIR advances and the doll-repair tutorial starts.
    if (wornDoll) engine::Debug::Log("UI_DollShelf: a worn doll is shown (no repair tutorial yet)");
}

// 2 owned lockers and 1 locked doll give "3(-1)".
std::string UI_DollShelf::LockCountText(int lockers, int locked) {
    return std::to_string(lockers + locked) + "(-" + std::to_string(locked) + ")";
}

void UI_DollShelf::Reset_LockCount() {
    // Goes through all saved dolls, not just the shown shelf. Unlocking in ReplaceDoll hands a
    // locker back, so the owned count leaves out those in use and LockCountText adds them again.
    int locked = 0;
    for (const auto& [key, doll] : SaveManager::instance()->Get_AllDollInfo())
        if (!UI_DollMake::IsEmpty(doll) && doll->m_isLock) ++locked;
    if (engine::Text* text = m_rockCount.get())
        text->SetText(LockCountText(ItemManager::instance()->Get_ItemCount(kLocker), locked));
}

// ---- selection ------------------------------------------------------------------

void UI_DollShelf::SelectInfo(const UI_DollMake::DollInfo& doll, Item_Doll* cell) {
    // Clears the marks first, so that the newly selected cell is the one left marked. A null cell
    // still clears the marks, but the remembered selection stays as it was.
    Reset_Select();
    if (!cell) return;
    cell->Selected();
    m_currentInfo = doll;
    // Index and shelf are kept together, because the same index means another doll once the shelf
    // changes.
    m_prevPos = cell->m_index;
    m_prevShelfNum = m_currentShelfNum;
}

void UI_DollShelf::Reset_SelectClear() {
    for (int i = 0; i < kSlots; ++i)
        if (Item_Doll* cell = Slot(i)) cell->Reset_SelectClear();
}

void UI_DollShelf::Reset_Select() {
    for (int i = 0; i < kSlots; ++i)
        if (Item_Doll* cell = Slot(i)) cell->Reset_Select();
}

void UI_DollShelf::Reset_SlotState() { Reset_Select(); }

void UI_DollShelf::ClearSelection() {
    m_currentInfo.reset();
    // Slot returns null for -1 and no shelf has number 0, so a cleared selection cannot name a
    // cell.
    m_prevPos = -1;
    m_prevShelfNum = 0;
}

void UI_DollShelf::AfterMove() {
    ClearSelection();
    Reset();
    Reset_SelectClear();
}

// ---- moves ---------------------------------------------------------------------------

void UI_DollShelf::Swap(Item_Doll& a, Item_Doll& b) {
    // Copied out before the Init_Doll calls below refill the cells that Stored() reads. Both cells
    // must hold a record, as it is dereferenced here.
    SaveManager::SaveDollInfo first = *a.Stored(), second = *b.Stored();
    SaveUnder(b.m_key, first);
    SaveUnder(a.m_key, second);
    a.Init_Doll(second);
    b.Init_Doll(first);
    // Both keys now name a different doll, so the hall is told about each.
    TellHall(a.m_key);
    TellHall(b.m_key);
    Sound("sfx_down3");
}

void UI_DollShelf::MoveTo(Item_Doll& from, Item_Doll& to) {
    // The copy has to outlast from.Remove(). The doll is written under its new key before the old
    // cell is cleared, so that it is stored in its new place first.
    const SaveManager::SaveDollInfo doll = *from.Stored();
    SaveUnder(to.m_key, doll);
    to.Init_Doll(doll);
    from.Remove();
    Sound("sfx_down3");
}

// Returns the first match in index order. `except` leaves out the dragged cell, so a doll dropped
// where it came from is not swapped with itself.
Item_Doll* UI_DollShelf::CellAt(float x, float y, float z, const Item_Doll* except) const {
    for (int i = 0; i < kSlots; ++i)
        if (Item_Doll* cell = Slot(i); cell && cell != except && cell->IsExistInArea(x, y, z)) return cell;
    return nullptr;
}

void UI_DollShelf::ReplaceDoll(Item_Doll* cell, float x, float y, float z) {
    if (!cell || !cell->m_isExist || !cell->Stored()) return;
    // Cells are tried before the tray, so a point that lies in both counts as a cell.
    if (Item_Doll* target = CellAt(x, y, z, cell)) {
        if (target->m_isExist)
            Swap(*cell, *target);
        else
            MoveTo(*cell, *target);
        AfterMove();
        return;
    }
    Inventory* tray = Tray();
    if (!tray || !tray->IsDollInArea({x, y, z})) return;
    Sound("sfx_down3");
    // The saved record, not the cell's copy: what the tray carries is what was stored.
    const std::optional<SaveManager::SaveDollInfo> stored = SaveManager::instance()->Get_SaveDollInfo(cell->m_key);
    if (UI_DollMake::IsEmpty(stored)) return;
    // The cell is emptied only after the tray has accepted the doll; a refusal leaves it on the
    // shelf.
    if (tray->Inventory_Add(*stored)) {
        cell->Remove();
        AfterMove();
        Reset_LockCount();
    }
}

bool UI_DollShelf::ReplaceDoll(const SaveManager::SaveDollInfo& doll, float x, float y, float z, int traySlot) {
    Item_Doll* target = CellAt(x, y, z, nullptr);
    if (!target) return false;
    // Copied before the cell is overwritten, since the doll that was here goes to the tray below.
    std::optional<SaveManager::SaveDollInfo> former;
    if (target->m_isExist && target->Stored()) {
        former = *target->Stored();
        // A displaced doll is unlocked and its locker handed back, so the first number of the
        // count stays the same: 2 + 1 before, 3 + 0 after.
        if (former->m_isLock) {
            if (ItemManager::ItemInfoPtr locker = ItemManager::instance()->Get_ItemInfo(kLocker))
                ItemManager::instance()->Add_Item(locker, 1);
            former->m_isLock = false;
        }
    }
    SaveManager::SaveDollInfo arriving = doll;
    arriving.m_strSlotKey = target->m_key;
    arriving.m_isLock = false;
    SaveUnder(target->m_key, doll);
    target->Init_Doll(arriving);
    if (Inventory* tray = Tray()) {
        tray->Select_Item(traySlot, true);
        tray->Select_Empty();
        // The arriving doll leaves its tray slot before the former one is added, so that slot can
        // take it.
        if (Item_InventorySlot* slot = tray->Slot(traySlot)) slot->Remove_Doll_inInventory();
        if (former) tray->Inventory_Add(*former);
    }
    Sound("sfx_down3");
    AfterMove();
    Reset_LockCount();
    return true;
}

void UI_DollShelf::ReplaceDoll(Item_Doll* cell) {
    // A tap without a selection, or with one made on another shelf, moves nothing but still clears
    // the selection.
    if (!cell || !m_currentInfo || m_prevShelfNum != m_currentShelfNum) {
        AfterMove();
        return;
    }
    Item_Doll* from = Slot(m_prevPos);
    // Tapping the selected cell itself also falls through to AfterMove, so a second tap deselects.
    if (from && from != cell && from->m_isExist && from->Stored()) {
        if (cell->m_isExist)
            Swap(*from, *cell);
        else
            MoveTo(*from, *cell);
    }
    AfterMove();
}

// ---- records ----------------------------------------------------------------------

SaveManager::SaveDollInfo UI_DollShelf::Get_DollInfo(const UI_DollMake::DollInfo& doll) {
    SaveManager::SaveDollInfo stored = doll.To_SaveDollInfo("");
    // Add_Shelf clears this name again, and Reset_Data keeps it only when the place was free.
    stored.m_strDollName = doll.m_name;
    return stored;
}

void UI_DollShelf::Reset_Data(const std::optional<UI_DollMake::DollInfo>& doll, int index) {
    // index counts from 0, so index 4 on shelf 2 is key "25". Only the record is written; the
    // cells are not redrawn.
    const std::string key = UI_DollMake::ShelfKey(m_currentShelfNum, index + 1);
    if (!doll) {
        SaveEmpty(key);
        return;
    }
    SaveManager::SaveDollInfo stored = Get_DollInfo(*doll);
    const std::optional<SaveManager::SaveDollInfo> there = SaveManager::instance()->Get_SaveDollInfo(key);
    // An occupied place keeps its name, hp, lock and decorations, and the rest comes from the
    // given doll.
    if (!UI_DollMake::IsEmpty(there)) {
        stored.m_strDollName = there->m_strDollName;
        stored.m_hp = there->m_hp;
        stored.m_isLock = there->m_isLock;
        stored.m_decoCodes = there->m_decoCodes;
    }
    stored.m_hp = std::min(stored.m_hp, UI_DollMake::Hp::kFull);
    SaveUnder(key, stored);
}

// ---- buttons ------------------------------------------------------------------------

void UI_DollShelf::OnClick_ShelfChange(int n) {
    if (n < 1 || n > m_maxShelfNum) return;
    if (n <= m_useSlotNum) {
        Sound("sfx_change1");
        if (ButtonShelf* tab = Tab(n)) tab->OnClick();
        Change_ShelfNum(n);
        return;
    }
    // The offer follows what is owned, not which tab was tapped: with neither item owned, a tap on
    // shelf 3 offers item_adddoll1.
    m_itemName = ItemManager::instance()->Get_ItemCount(kExtraShelves[0]) <= 0 ? kExtraShelves[0] : kExtraShelves[1];
    ItemManager::ItemInfoPtr item = ItemManager::instance()->Get_ItemInfo(m_itemName);
    if (!item) {
        engine::Debug::LogWarning("UI_DollShelf: the item table has no " + m_itemName);
        return;
    }
    // The popup may outlast this screen, so its callback holds a handle and does nothing once the
    // screen is gone.
    engine::Handle<UI_DollShelf> self = this;
    // Without a price the popup still opens, with amount 0, and Buy_Item then buys nothing.
    const std::optional<Price> price = PriceOf(item);
    PopupManager::instance()->Initiate_SimplePopup(
        item, "simplepopup29", nullptr,
        [self] {
            if (UI_DollShelf* shelf = self.get()) shelf->Buy_Item();
        },
        ResourceManager::ATLAS::Icon, price ? (price->dollars ? "Dollar" : "Heart") : "", price ? price->amount : 0);
}

std::optional<UI_DollShelf::Price> UI_DollShelf::PriceOf(const ItemManager::ItemInfoPtr& item) {
    auto row = item ? Provided<ShopRows>::Get().Get_CurrencyShopData(item->m_iItemCode) : nullptr;
    if (!row) {
        engine::Debug::LogWarning("UI_DollShelf: no currency-shop row for " + (item ? item->m_strVariableName : "?"));
        return std::nullopt;
    }
    const std::string& type = TextOf(row->Pricetype());
    // Another currency gives no price, and no log line either.
    if (type != "dollar" && type != "heart") return std::nullopt;
    // An empty price buys nothing.
    if (row->Price().empty() || row->Price().front().empty()) return std::nullopt;
    Price price{type == "dollar", 0};
    // Zero passes, a negative number does not. A "heart" row with "30" gives {false, 30}.
    if (!engine::TryParseInt(row->Price().front(), price.amount) || price.amount < 0) {
        engine::Debug::LogWarning("UI_DollShelf: unreadable price \"" + row->Price().front() + "\" for " +
                                  item->m_strVariableName);
        return std::nullopt;
    }
    return price;
}

void UI_DollShelf::Buy_Item() {
    ItemManager* items = ItemManager::instance();
    // Item and price are looked up again rather than carried over from the popup, so the charge
    // follows m_itemName and the table as they are now.
    ItemManager::ItemInfoPtr item = items->Get_ItemInfo(m_itemName);
    if (const std::optional<Price> price = PriceOf(item)) {
        const int owned = price->dollars ? items->Dollar() : items->Heart();
        // Owning exactly the price is enough: 100 owned and 100 asked leaves 0. With less, nothing
        // is charged and the currency shop opens.
        if (owned < price->amount) {
            Toast(price->dollars ? "toast_0001" : "toast_0002");
            Provided<ShopRows>::Get().Open_Shop(ItemManager::SHOP_TYPE::currency, "currency");
        } else {
            if (price->dollars)
                items->SetDollar(owned - price->amount);
            else
                items->SetHeart(owned - price->amount);
            if (UI_Main* main = UIManager::instance()->UI_MAIN())
                main->Instantiate_Toast(price->dollars ? "Dollar" : "Heart", -price->amount);
            items->Add_Item(item, 1);
        }
    }
    // Runs whether or not the purchase went through. It counts the usable shelves anew and returns
    // the screen to shelf 1.
    Reset_ShelfSlot();
}

void UI_DollShelf::OnClick_Howto() { PopupManager::instance()->Display_HowTo("Howto_DollNote"); }

// Hiding the object leads to OnDisable, which makes the areas moveable again.
void UI_DollShelf::OnClick_Close() { gameObject()->SetActive(false); }
