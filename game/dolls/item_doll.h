#pragma once
// One slot cell of the doll shelf screen: the doll stored under its shelf
// key, with its selection frame, its add mark (a free cell a selected doll may
// move to), its locked badge, and while selected its lock switch, lock
// button, remove button and info button. A tap selects or receives a doll; a
// drag drops it on another cell or on the serving tray.
//
// Every change is written straight into the saved doll record of the key:
// the lock button rewrites the whole record from the stored one with the new
// lock, the remove button saves the empty record after a confirmation and
// hands a locked doll's locker back.
//
// How it fails: a cell without its shelf screen ignores taps and drags; a
// missing mark object is skipped; an item table without "item_dolllocker"
// counts as no locker owned (a log line) and the lock button opens the shop.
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
    static constexpr const char* kLocker = "item_dolllocker";

    // Shows a copy of the stored record and sets the lock badge and switch.
    void Init_Doll(const SaveManager::SaveDollInfo& doll);
    // Hides the doll and forgets the record; nothing is saved.
    void Clear_Data();
    // Clear_Data, the empty record saved under the key, then the screen's
    // Reset and locker count.
    void Remove();
    void ResetButton();
    // Hides the frame, the lock switch and the buttons, the add mark included.
    void Reset_SelectClear();
    // The same, then the add mark again on an empty cell.
    void Reset_Select();
    // Shows the frame, the lock switch and the buttons.
    void Selected();
    // Screen point inside the cell's world rectangle (corners 0 and 2).
    bool IsExistInArea(float x, float y, float z) const;
    void Set_Key(const std::string& key) { m_key = key; }

    // The stored record (name, lock and decorations included); none when empty.
    const std::optional<SaveManager::SaveDollInfo>& Stored() const { return m_dollInfo; }

    // A tap: selects a doll, or receives the selected one on an empty cell.
    void OnClick();
    // Moves (or swaps) the doll selected on this page here.
    void OnClick_AddIcon();
    // Unlock gives the locker back; lock spends one, or opens the shop on
    // the locker when none is owned.
    void OnClick_MagnofyingIcon();
    // Asks "simplepopup115" before Remove_Doll.
    void OnClick_Remove();
    // The removal after the confirmation; nothing during a guided tutorial.
    void Remove_Doll();
    // The doll's display card.
    void OnClick_DollInfo();

    void OnPointerDown(engine::PointerEventData& data) override;
    Item* Set_Drag_Start() override;
    void Set_Drag_End() override;
    void Awake() override;
    void Update() override;

    std::string m_key;
    int m_index = 0;
    std::optional<UI_DollMake::DollInfo> m_info;
    bool m_isExist = false;
    bool m_isSelect = false;
    bool m_isCopy = false;

    engine::Handle<UI_DollShelf> m_shelf;
    // "Doll", "Select", "Add", "Lock" (the lock button), "LockOn" (the locked
    // badge), "Remove", "LockSwitch" (its child "Slider": 1 locked), "Info".
    engine::Handle<engine::GameObject> m_doll, m_select, m_add, m_lock, m_lockOn, m_remove, m_lockSwitch, m_magnifier;
    engine::Handle<engine::SkeletonGraphic> m_dollSpine;

private:
    void Set_LockSlider(bool locked);
    // The saved record again, with the lock and decorations of m_info.
    void Rewrite_Record();
};

// Declared with the screen; its open, close and tap do nothing.
class UI_DollShelf_Slot : public engine::Component {
    ENGINE_COMPONENT(UI_DollShelf_Slot, engine::Component)
public:
    void Open() {}
    void Close() {}
    void OnClick() {}
};
