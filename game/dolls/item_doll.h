#pragma once
// One slot cell of the doll shelf screen: the doll stored under its shelf
// key, with its selection mark, its add mark (a free cell a selected doll may
// move to) and its lock switch. A tap selects or receives a doll; a drag drops
// it on another cell or on the serving tray.
//
// How it fails: a cell without its shelf screen ignores taps and drags; a
// missing mark object is skipped.
#include <optional>
#include <string>

#include "engine/skeleton/skeleton_component.h"
#include "engine/ui/ui.h"
#include "game/dolls/ui_doll_make.h"
#include "game/items/item.h"

class UI_DollShelf;

class Item_Doll : public Item, public engine::PointerDownHandler {
    ENGINE_COMPONENT(Item_Doll, Item)
public:
    // Shows a copy of the stored record and sets the lock switch.
    void Init_Doll(const SaveManager::SaveDollInfo& doll);
    // Hides the doll and forgets the record; nothing is saved.
    void Clear_Data();
    // Clear_Data, the empty record saved under the key, then the screen's
    // Reset and locker count.
    void Remove();
    void ResetButton();
    void Reset_SelectClear();
    void Reset_Select();
    // Shows the selection mark and the lock switch.
    void Selected();
    // Screen point inside the cell's world rectangle (corners 0 and 2).
    bool IsExistInArea(float x, float y, float z) const;

    // The stored record (name, lock and decorations included); none when empty.
    const std::optional<SaveManager::SaveDollInfo>& Stored() const { return m_dollInfo; }

    void OnClick();
    // The lock switch: locking spends one "item_dolllocker", unlocking returns it.
    void OnClick_Lock();

    void OnPointerDown(engine::PointerEventData& data) override;
    Item* Set_Drag_Start() override;
    void Set_Drag_End() override;
    void Update() override;

    std::string m_key;
    int m_index = 0;
    std::optional<UI_DollMake::DollInfo> m_info;
    bool m_isExist = false;
    bool m_isCopy = false;

    engine::Handle<UI_DollShelf> m_shelf;
    engine::Handle<engine::GameObject> m_doll, m_select, m_add, m_lock, m_lockOn, m_remove, m_magnifier;
    engine::Handle<engine::SkeletonGraphic> m_dollSpine;
};

// Declared with the screen; its open, close and tap do nothing.
class UI_DollShelf_Slot : public engine::Component {
    ENGINE_COMPONENT(UI_DollShelf_Slot, engine::Component)
public:
    void Open() {}
    void Close() {}
    void OnClick() {}
};
