/*
 * Runs one shelf cell, from showing a stored doll to selecting, locking, removing and dragging it.
 * A filled cell keeps the doll in two forms that are set and cleared together: m_dollInfo, the
 * saved record, and m_info, the form handed to the shelf and carrying the live lock flag. Taps go
 * to the shelf, which owns the current selection, while a drag starts on pointer down and is
 * finished by Update on release. Lock and removal write the save under m_key first and then ask
 * the shelf to refresh, so the key must be set before a doll is put in.
 */
#include "game/dolls/item_doll.h"

#include "game/core/provided.h"
#include "game/dolls/doll_object.h"
#include "game/dolls/ui_doll_shelf.h"
#include "game/dolls/workshop_services.h"
#include "game/items/item_manager.h"
#include "game/items/item_services.h"
#include "game/ui/main/input_manager.h"
#include "game/ui/popups/popup_manager.h"

// The quoted strings are the registered names, odd spelling included, so renaming a member in C++
// does not rename its entry here. The doll data itself and m_isCopy are not registered; they exist
// only at run time.
ENGINE_REGISTER(Item_Doll) {
    t.Field("m_key", &Item_Doll::m_key);
    t.Field("m_index", &Item_Doll::m_index);
    t.Field("m_isExist", &Item_Doll::m_isExist, false);
    t.Field("m_isSelect", &Item_Doll::m_isSelect, false);
    t.Field("m_shelf", &Item_Doll::m_shelf);
    t.Field("m_doll", &Item_Doll::m_doll);
    t.Field("m_select", &Item_Doll::m_select);
    t.Field("m_add", &Item_Doll::m_add);
    t.Field("m_lock", &Item_Doll::m_lock);
    t.Field("m_lockOn", &Item_Doll::m_lockOn);
    t.Field("m_remove", &Item_Doll::m_remove);
    t.Field("m_lockSwitch", &Item_Doll::m_lockSwitch);
    t.Field("m_magnifier", &Item_Doll::m_magnifier);
    t.Field("m_dollSpine", &Item_Doll::m_dollSpine);
    engine::DeclareMethod(t, "OnClick", &Item_Doll::OnClick);
    engine::DeclareMethod(t, "OnClick_AddIcon", &Item_Doll::OnClick_AddIcon);
    engine::DeclareMethod(t, "OnClick_MagnofyingIcon", &Item_Doll::OnClick_MagnofyingIcon);
    engine::DeclareMethod(t, "OnClick_Remove", &Item_Doll::OnClick_Remove);
    engine::DeclareMethod(t, "Remove_Doll", &Item_Doll::Remove_Doll);
    engine::DeclareMethod(t, "OnClick_DollInfo", &Item_Doll::OnClick_DollInfo);
}

ENGINE_REGISTER(UI_DollShelf_Slot) {
    engine::DeclareMethod(t, "Open", &UI_DollShelf_Slot::Open);
    engine::DeclareMethod(t, "Close", &UI_DollShelf_Slot::Close);
    engine::DeclareMethod(t, "OnClick", &UI_DollShelf_Slot::OnClick);
}

namespace {
void Show(const engine::Handle<engine::GameObject>& h, bool shown) {
    if (engine::GameObject* go = h.get()) go->SetActive(shown);
}

// A handle that is already set wins over the search by name. If no such child exists the handle
// stays empty, and Show then skips it.
void Bind(engine::Handle<engine::GameObject>& h, engine::Transform* root, const char* name) {
    if (h.get()) return;
    if (engine::Transform* t = root->Find(name)) h = t->gameObject();
}

WorkshopServices& Workshop() { return Provided<WorkshopServices>::Get(); }

void Toast(const char* code) { PopupManager::instance()->Initiate_ToastPopup(code); }

// The locker's record; null (logged) when the item table lacks it.
ItemManager::ItemInfoPtr Locker() {
    ItemManager::ItemInfoPtr locker = ItemManager::instance()->Get_ItemInfo(Item_Doll::kLocker);
    if (!locker) engine::Debug::LogWarning("Item_Doll: the item table has no " + std::string(Item_Doll::kLocker));
    return locker;
}

// Does nothing but log when the item table has no locker.
void Give_LockerBack() {
    if (ItemManager::ItemInfoPtr locker = Locker()) ItemManager::instance()->Add_Item(locker, 1);
}
}  // namespace

// The shelf screen binds the cells it knows; the slot's own buttons are found here.
void Item_Doll::Awake() {
    engine::Transform* t = transform();
    Bind(m_remove, t, "Remove");
    Bind(m_lockSwitch, t, "LockSwitch");
    Bind(m_magnifier, t, "Info");
}

void Item_Doll::Init_Doll(const SaveManager::SaveDollInfo& doll) {
    m_dollInfo = doll;
    // The copy is stamped with this cell's key, whatever key the incoming record carried, so it
    // agrees with the key later saves use.
    m_dollInfo->m_strSlotKey = m_key;
    UI_DollMake::DollInfo info = UI_DollMake::DollInfo::From_SaveDollInfo(doll);
    info.m_name = doll.m_strDollName;
    m_info = info;
    m_isExist = true;
    Show(m_doll, true);
    // Drawn from the stamped copy, once the doll object has been made visible.
    if (engine::SkeletonGraphic* spine = m_dollSpine.get()) DollObject::Set_Doll_withSpine(*m_dollInfo, spine);
    Show(m_lockOn, doll.m_isLock);
    Set_LockSlider(doll.m_isLock);
}

void Item_Doll::Clear_Data() {
    m_dollInfo.reset();
    m_info.reset();
    m_isExist = false;
    Show(m_doll, false);
    Show(m_lockOn, false);
}

// The empty record is saved before the shelf is told, so whatever the refresh reads back for this
// key is already empty.
void Item_Doll::Remove() {
    Clear_Data();
    SaveManager::instance()->Save_DollInfo(m_key, UI_DollMake::EmptyRecord(m_key));
    if (UI_DollShelf* shelf = m_shelf.get()) {
        shelf->Reset();
        shelf->Reset_LockCount();
    }
}

void Item_Doll::ResetButton() { Show(m_select, false); }

void Item_Doll::Reset_SelectClear() {
    m_isSelect = false;
    // m_lockOn is left out on purpose of the list: it shows the state of the doll, not the
    // selection, and stays on a locked doll after deselection.
    for (const auto* mark : {&m_select, &m_add, &m_lock, &m_lockSwitch, &m_remove, &m_magnifier}) Show(*mark, false);
}

void Item_Doll::Reset_Select() {
    Reset_SelectClear();
    // Has to follow Reset_SelectClear, which hides the add mark too.
    Show(m_add, !m_isExist);
}

void Item_Doll::Selected() {
    m_isSelect = true;
    for (const auto* mark : {&m_select, &m_lock, &m_lockSwitch, &m_remove, &m_magnifier}) Show(*mark, true);
    // The slider was hidden until now, so it is set again from m_info; a cell without a doll shows
    // it unlocked.
    Set_LockSlider(m_info && m_info->m_isLock);
}

void Item_Doll::Set_LockSlider(bool locked) {
    engine::GameObject* lockSwitch = m_lockSwitch.get();
    engine::Transform* slider = lockSwitch ? lockSwitch->transform()->Find("Slider") : nullptr;
    // Set without notifying, so that showing the state does not fire the slider's change event as
    // if the player had moved it.
    if (auto* s = slider ? slider->gameObject()->GetComponent<engine::Slider>() : nullptr)
        s->SetValueWithoutNotify(locked ? 1.0f : 0.0f);
}

bool Item_Doll::IsExistInArea(float x, float y, float) const {
    const engine::RectTransform* rect = engine::RectTransformOf(this);
    if (!rect) return false;
    engine::Vector3 c[4];
    rect->GetWorldCorners(c);
    // Corners 0 and 2 are opposite corners, and the edges count as inside: with corners (100, 50)
    // and (180, 130), x = 180 hits and x = 181 misses. The third coordinate is ignored.
    return x >= c[0].x && x <= c[2].x && y >= c[0].y && y <= c[2].y;
}

void Item_Doll::OnClick() {
    UI_DollShelf* shelf = m_shelf.get();
    // A drag copy must not react to taps, or it would act as a second cell with the same key.
    if (!shelf || m_isCopy) return;
    // An empty cell receives the selected doll if there is one; otherwise the tap resets the
    // shelf's selection.
    if (!m_isExist || !m_info) {
        if (shelf->CurrentInfo())
            OnClick_AddIcon();
        else
            shelf->Reset_Select();
        return;
    }
    if (Workshop().IsTuto()) Workshop().Tutorial_Hook(WorkshopServices::Hook::Doll);
    shelf->SelectInfo(*m_info, this);
}

void Item_Doll::OnClick_AddIcon() {
    UI_DollShelf* shelf = m_shelf.get();
    if (!shelf) return;
    if (shelf->CurrentInfo()) shelf->ReplaceDoll(this);
    // Runs whether or not a doll was moved, so the marks go away in both cases.
    shelf->Reset_SelectClear();
}

// This is the lock toggle. A locked doll gives one locker back, an unlocked one costs one: owning
// 1, locking leaves 0 and unlocking makes it 1 again. With none owned the shop opens and the flag
// stays as it was.
void Item_Doll::OnClick_MagnofyingIcon() {
    if (!m_isExist || !m_info) return;
    ItemManager* items = ItemManager::instance();
    ItemManager::ItemInfoPtr locker = Locker();
    // Becomes true only when this very tap locked the doll; unlocking and the shop leave it false,
    // and the hall is not told.
    bool locked = false;
    if (m_info->m_isLock) {
        m_info->m_isLock = false;
        // If the table lacks the locker the doll is still unlocked; only the refund is skipped.
        if (locker) items->Add_Item(locker, 1);
        Set_LockSlider(false);
        Toast("toast_0132");
    } else if (!locker || locker->m_iItemCount <= 0) {
        Workshop().Open_CurrencyShop("doll", kLocker);
    } else {
        if (Workshop().IsTuto()) Workshop().Tutorial_Hook(WorkshopServices::Hook::Lock);
        m_info->m_isLock = true;
        items->Remove_Item(locker, 1);
        Set_LockSlider(true);
        Toast("toast_0181");
        Provided<QuestQueries>::Get().Check_ClearQuest("MQuest_0026");
        locked = true;
    }
    // All three outcomes arrive here. The record is written before the shelf refreshes and before
    // the hall hears of the lock, so both can find the new state in the save.
    Rewrite_Record();
    if (UI_DollShelf* shelf = m_shelf.get()) {
        shelf->Reset();
        shelf->Reset_LockCount();
    }
    Workshop().Check_DollRandomQuest();
    if (locked) UI_DollShelf::TellHall(m_key);
}

// The stored record is the truth for everything but the lock and the decorations.
void Item_Doll::Rewrite_Record() {
    // Starts from the stored record so that fields the cell does not own survive. m_info is
    // dereferenced unchecked, so callers must make sure a doll is present. Without a record
    // nothing is written.
    std::optional<SaveManager::SaveDollInfo> record = SaveManager::instance()->Get_SaveDollInfo(m_key);
    if (!record) return;
    record->m_isLock = m_info->m_isLock;
    record->m_decoCodes = *m_info->m_dollDecos;
    SaveManager::instance()->Save_DollInfo(m_key, *record);
    m_dollInfo = *record;
    m_dollInfo->m_strSlotKey = m_key;
    Show(m_lockOn, record->m_isLock);
}

void Item_Doll::OnClick_Remove() {
    // The popup answers later, when the cell may be gone; the handle then yields null and the
    // confirmation does nothing.
    engine::Handle<Item_Doll> self = this;
    PopupManager::instance()->Initiate_SimplePopup(
        "simplepopup115",
        [self] {
            if (Item_Doll* slot = self.get()) slot->Remove_Doll();
        },
        {}, ResourceManager::ATLAS::Icon, "", 0, "");
}

void Item_Doll::Remove_Doll() {
    if (Workshop().IsTuto()) return;
    // Read before Remove overwrites the record, since the lock flag decides whether a locker is
    // returned.
    const std::optional<SaveManager::SaveDollInfo> record = SaveManager::instance()->Get_SaveDollInfo(m_key);
    UI_DollShelf::TellHall(m_key);
    if (!UI_DollMake::IsEmpty(record) && record->m_isLock) Give_LockerBack();
    Remove();
    Reset_SelectClear();
    if (UI_DollShelf* shelf = m_shelf.get()) shelf->Reset_LockCount();
}

void Item_Doll::OnClick_DollInfo() {
    if (m_isExist && m_dollInfo) PopupManager::instance()->Initiate_GettingPopupDisplay_Doll(m_key, *m_dollInfo, false);
}

void Item_Doll::OnPointerDown(engine::PointerEventData&) {
    // Empty cells, drag copies and cells without a shelf never start a drag.
    if (!m_isExist || m_isCopy || !m_shelf.get()) return;
    engine::Debug::Log("Drag");
    InputManager::instance()->DragItemStart(this);
}

Item* Item_Doll::Set_Drag_Start() {
    Item_Doll* item = MakeDragCopy(this);
    if (!item) return nullptr;
    // The flag keeps the copy from handling taps, presses and Update. Its marks are cleared as
    // well, so only the doll follows the finger.
    item->m_isCopy = true;
    item->Reset_SelectClear();
    return item;
}

// Deferred: the copy lives to the end of the frame, so this frame's drop test still sees it.
void Item_Doll::Set_Drag_End() {
    if (Item* copy = m_cloneItem.get()) engine::Destroy(copy->gameObject());
}

void Item_Doll::Update() {
    // Only the source cell of a running drag gets past this line.
    if (m_isCopy || !m_cloneItem.get()) return;
    UI_DollShelf* shelf = m_shelf.get();
    if (!engine::Input::GetMouseButtonUp(0)) {
        // While the copy follows the finger, the free cells show where it may go.
        if (shelf) shelf->Reset_SlotState();
        return;
    }
    // The release ends the drag: this is its one drop test.
    m_cloneItem.reset();
    const engine::Vector2 p = engine::Input::mousePosition();
    if (IsExistInArea(p.x, p.y, 0.0f) || !m_isExist) return;  // a tap on the cell, not a drop
    if (shelf) {
        // The shelf gets the source cell and the release point and works out the target; the
        // selection is cleared whatever came of it.
        shelf->ReplaceDoll(this, p.x, p.y, 0.0f);
        shelf->Reset_SelectClear();
    }
}
