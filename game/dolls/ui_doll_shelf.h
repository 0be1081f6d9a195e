#pragma once
// The doll shelf screen: three shelves of nine cells, of which the first and
// the bought extra shelves ("item_adddoll1", "item_adddoll2") are usable. A
// cell shows the doll saved under its shelf key "<shelf><slot>". Dolls are
// selected and moved or swapped within the shown shelf, dragged to the
// serving tray and dropped back from it; the locker count shows the owned
// lockers plus the locked dolls, and "(-locked)".
//
// Two orders of free keys: new dolls fill slots 3,2,1,6,5,4,9,8,7 of each
// usable shelf (Get_ShelfKey); dolls coming back from elsewhere fill slots 1
// to 9 (DollShelf::Get_EmptySpace).
//
// While the screen shows, the areas cannot be moved.
//
// How it fails: a shelf tab or cell the scene leaves unset is skipped; a
// currency-shop row that is missing or has an empty or unreadable price buys
// nothing (a log line); a drop outside every cell changes nothing.
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/ui.h"
#include "game/dolls/ui_doll_make.h"
#include "game/items/item_manager.h"
#include "game/items/save_manager.h"

class ButtonShelf;
class DollShelf;
class Inventory;
class Item_Doll;

class UI_DollShelf : public engine::Component {
    ENGINE_COMPONENT(UI_DollShelf, engine::Component)
public:
    static constexpr int m_maxShelfNum = 3;
    static constexpr int kSlots = 9;

    int USE_SlotNum() const { return m_useSlotNum; }
    const std::optional<UI_DollMake::DollInfo>& CurrentInfo() const { return m_currentInfo; }
    int PrevPos() const { return m_prevPos; }
    int PrevShelfNum() const { return m_prevShelfNum; }
    int CurrentShelfNum() const { return m_currentShelfNum; }

    std::string Get_ShelfKey();
    void Add_Shelf(const UI_DollMake::DollInfo& doll, const std::string& key, int setCode);
    void Reset_ShelfSlot();
    void Change_ShelfNum(int n);
    void Reset();
    void Reset_LockCount();
    // "<lockers + locked>(-<locked>)".
    static std::string LockCountText(int lockers, int locked);

    void SelectInfo(const UI_DollMake::DollInfo& doll, Item_Doll* cell);
    void Reset_SelectClear();
    // Every cell deselected; the free ones show their add mark.
    void Reset_Select();
    // The same, each frame of a drag.
    void Reset_SlotState();

    // A shelf doll dragged from `cell` and released at a screen point.
    void ReplaceDoll(Item_Doll* cell, float x, float y, float z);
    // A tray doll released at a screen point; true when it landed on a cell.
    bool ReplaceDoll(const SaveManager::SaveDollInfo& doll, float x, float y, float z, int traySlot);
    // The selected doll moved to the tapped cell.
    void ReplaceDoll(Item_Doll* cell);

    static SaveManager::SaveDollInfo Get_DollInfo(const UI_DollMake::DollInfo& doll);
    // A hall customer waiting to buy the doll of that key leaves.
    static void TellHall(const std::string& key);
    void Reset_Data(const std::optional<UI_DollMake::DollInfo>& doll, int index);

    void OnClick_ShelfChange(int n);
    void OnClick_Shelf1() { OnClick_ShelfChange(1); }
    void OnClick_Shelf2() { OnClick_ShelfChange(2); }
    void OnClick_Shelf3() { OnClick_ShelfChange(3); }
    void Buy_Item();
    void OnClick_Howto();
    void OnClick_Close();

    // The cell of a slot index 0 to 8; null when the scene leaves it unset.
    Item_Doll* Slot(int index) const;
    // The tab of shelf n (1 to 3): buttons[3 - n].
    ButtonShelf* Tab(int n) const;

    // Unset entries are found by name in Awake: "Cells/Cell1".."Cell9", "Tabs/Shelf3".."Shelf1".
    std::vector<engine::Handle<Item_Doll>> m_slots = std::vector<engine::Handle<Item_Doll>>(kSlots);
    std::vector<engine::Handle<ButtonShelf>> buttons = std::vector<engine::Handle<ButtonShelf>>(m_maxShelfNum);
    engine::Handle<engine::Text> m_rockCount;
    std::string m_itemName;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Price {
        bool dollars;  // else hearts
        int amount;    // dollars in hundredths
    };
    // The first price of the item's currency-shop row; none (a log line when
    // the row is missing or unreadable) when it cannot be bought.
    static std::optional<Price> PriceOf(const ItemManager::ItemInfoPtr& item);
    void ClearSelection();
    void AfterMove();
    void Swap(Item_Doll& a, Item_Doll& b);
    void MoveTo(Item_Doll& from, Item_Doll& to);
    Item_Doll* CellAt(float x, float y, float z, const Item_Doll* except) const;
    static Inventory* Tray();
    static DollShelf* Index();

    std::optional<UI_DollMake::DollInfo> m_currentInfo;

public:  // state, read by scripts
    int m_useSlotNum = 1;
    int m_prevPos = -1;
    int m_prevShelfNum = 0;
    int m_currentShelfNum = 1;
};
