#include "game/dolls/item_doll.h"

#include "game/dolls/doll_object.h"
#include "game/dolls/ui_doll_shelf.h"
#include "game/items/item_manager.h"
#include "game/ui/main/input_manager.h"

ENGINE_REGISTER(Item_Doll) {
    t.Field("m_key", &Item_Doll::m_key);
    t.Field("m_index", &Item_Doll::m_index);
    t.Field("m_isExist", &Item_Doll::m_isExist, false);
    t.Field("m_shelf", &Item_Doll::m_shelf);
    t.Field("m_doll", &Item_Doll::m_doll);
    t.Field("m_select", &Item_Doll::m_select);
    t.Field("m_add", &Item_Doll::m_add);
    t.Field("m_lock", &Item_Doll::m_lock);
    t.Field("m_lockOn", &Item_Doll::m_lockOn);
    t.Field("m_remove", &Item_Doll::m_remove);
    t.Field("m_magnifier", &Item_Doll::m_magnifier);
    t.Field("m_dollSpine", &Item_Doll::m_dollSpine);
    engine::DeclareMethod(t, "OnClick", &Item_Doll::OnClick);
    engine::DeclareMethod(t, "OnClick_Lock", &Item_Doll::OnClick_Lock);
}

ENGINE_REGISTER(UI_DollShelf_Slot) {
    engine::DeclareMethod(t, "Open", &UI_DollShelf_Slot::Open);
    engine::DeclareMethod(t, "Close", &UI_DollShelf_Slot::Close);
    engine::DeclareMethod(t, "OnClick", &UI_DollShelf_Slot::OnClick);
}

namespace {
constexpr const char* kLocker = "item_dolllocker";

void Show(const engine::Handle<engine::GameObject>& h, bool shown) {
    if (engine::GameObject* go = h.get()) go->SetActive(shown);
}
}  // namespace

void Item_Doll::Init_Doll(const SaveManager::SaveDollInfo& doll) {
    m_dollInfo = doll;
    m_dollInfo->m_strSlotKey = m_key;
    UI_DollMake::DollInfo info = UI_DollMake::DollInfo::From_SaveDollInfo(doll);
    info.m_name = doll.m_strDollName;
    m_info = info;
    m_isExist = true;
    Show(m_doll, true);
    if (engine::SkeletonGraphic* spine = m_dollSpine.get()) DollObject::Set_Doll_withSpine(*m_dollInfo, spine);
    Show(m_lockOn, doll.m_isLock);
}

void Item_Doll::Clear_Data() {
    m_dollInfo.reset();
    m_info.reset();
    m_isExist = false;
    Show(m_doll, false);
    Show(m_lockOn, false);
}

void Item_Doll::Remove() {
    Clear_Data();
    const SaveManager::SaveDollInfo empty = UI_DollMake::EmptyRecord(m_key);
    SaveManager::instance()->Save_DollInfo(m_key, empty.m_strDollName, empty.m_iPartsCodes, empty.m_iThreadCodes,
                                           empty.m_hp, false);
    if (UI_DollShelf* shelf = m_shelf.get()) {
        shelf->Reset();
        shelf->Reset_LockCount();
    }
}

void Item_Doll::ResetButton() { Show(m_select, false); }

void Item_Doll::Reset_SelectClear() {
    for (const auto* mark : {&m_select, &m_add, &m_lock, &m_remove, &m_magnifier}) Show(*mark, false);
}

void Item_Doll::Reset_Select() {
    Reset_SelectClear();
    Show(m_add, !m_isExist);
}

void Item_Doll::Selected() {
    Show(m_select, true);
    Show(m_lock, true);
}

bool Item_Doll::IsExistInArea(float x, float y, float) const {
    const engine::RectTransform* rect = engine::RectTransformOf(this);
    if (!rect) return false;
    engine::Vector3 c[4];
    rect->GetWorldCorners(c);
    return x >= c[0].x && x <= c[2].x && y >= c[0].y && y <= c[2].y;
}

void Item_Doll::OnClick() {
    UI_DollShelf* shelf = m_shelf.get();
    if (!shelf || m_isCopy) return;
    if (m_isExist && m_info)
        shelf->SelectInfo(*m_info, this);
    else if (shelf->CurrentInfo())
        shelf->ReplaceDoll(this);
}

void Item_Doll::OnClick_Lock() {
    if (!m_isExist || !m_dollInfo) return;
    ItemManager* items = ItemManager::instance();
    ItemManager::ItemInfoPtr locker = items->Get_ItemInfo(kLocker);
    if (!locker) {
        engine::Debug::LogWarning("Item_Doll: the item table has no " + std::string(kLocker));
        return;
    }
    const bool lock = !m_dollInfo->m_isLock;
    if (lock && locker->m_iItemCount <= 0) {
        engine::Debug::Log("Item_Doll: no " + std::string(kLocker) + " left to lock " + m_key);
        return;
    }
    if (lock)
        items->Remove_Item(locker, 1);
    else
        items->Add_Item(locker, 1);
    SaveManager::SaveDollInfo doll = *m_dollInfo;
    doll.m_isLock = lock;
    SaveManager::instance()->Save_DollInfo(m_key, doll.m_strDollName, doll.m_iPartsCodes, doll.m_iThreadCodes,
                                           doll.m_hp, lock, doll.m_decoCodes);
    Init_Doll(doll);
    if (UI_DollShelf* shelf = m_shelf.get()) {
        shelf->Reset();
        shelf->Reset_LockCount();
    }
}

void Item_Doll::OnPointerDown(engine::PointerEventData&) {
    if (m_isExist && !m_isCopy && m_shelf.get()) InputManager::instance()->DragItemStart(this);
}

Item* Item_Doll::Set_Drag_Start() {
    Item_Doll* item = MakeDragCopy(this);
    if (!item) return nullptr;
    item->m_isCopy = true;
    item->Reset_SelectClear();
    return item;
}

// Deferred: the copy lives to the end of the frame, so this frame's drop test still sees it.
void Item_Doll::Set_Drag_End() {
    if (Item* copy = m_cloneItem.get()) engine::Destroy(copy->gameObject());
}

void Item_Doll::Update() {
    if (m_isCopy || !m_cloneItem.get() || !engine::Input::GetMouseButtonUp(0)) return;
    // The release ends the drag: this is its one drop test.
    m_cloneItem.reset();
    const engine::Vector2 p = engine::Input::mousePosition();
    if (IsExistInArea(p.x, p.y, 0.0f) || !m_isExist) return;  // a tap on the cell, not a drop
    if (UI_DollShelf* shelf = m_shelf.get()) shelf->ReplaceDoll(this, p.x, p.y, 0.0f);
}
