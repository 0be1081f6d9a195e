#pragma once
// The yarn bowl's saved state: its points and its pack of 17 reward slots
// (an item code per slot, 0 while nothing is drawn, and whether the slot can
// still be received). The screen keeps it on its object; the state loads once
// when the object is created and after that the lists in memory are the truth,
// every change written through to general info at once. Flags are always
// saved as integers ("1" received, "0" receivable).
//
// How it fails: nothing throws. Points that do not parse read as 0 (logged).
// Saved flags or codes of the wrong length read as 17 receivable flags or 17
// empty slots, with a debug log line; a field that does not parse reads as 0;
// a saved code the item table lacks empties its slot and marks it received.
// A slot outside 0..16 reads as code 0, not receivable, and cannot be
// received (logged). A write that fails is logged; memory keeps the change.
#include <string>
#include <vector>

#include "engine/core/engine.h"

class YarnbowlDataController : public engine::Component {
    ENGINE_COMPONENT(YarnbowlDataController, engine::Component)
public:
    static constexpr int kSlotCount = 17;
    static constexpr const char* m_yarnbowlKey = "Yarnbowl";
    static constexpr const char* m_yarnbowlCostKey = "Yarnbowl_cost";
    static constexpr const char* m_yarnbowlItemCodesKey = "Yarnbowl_ItemList";
    static constexpr const char* m_yarnbowlItemReciveKey = "Yarnbowl_itemRecive";

    void Awake() override;

    int CurrentCost() const { return m_currentCost; }
    const std::vector<int>& Current_YanrbowlPackList() const { return m_yarnbowlPack_itemCodeList; }
    const std::vector<bool>& CanRecive_YanrbowlPackList() const { return m_yarnbowlPack_reciveList; }

    // Points, flags and codes from the save, once per controller; the screen
    // asks again when it is created, which loads nothing a second time.
    void First_Load();

    int GetItemCode_fromSlot(int slotNum);
    bool CanRecive_fromSlot(int slotNum);
    void Recive_Item(int slotNum);
    // `amount` may be negative; the sum stops at the ends of int.
    void Update_Cost(int amount);
    // Writes the codes and the flags as they are in memory.
    void Refresh_SaveData();
    // Saves a new pack, every slot receivable; memory is left as it is.
    void Set_ItemList(const std::vector<int>& itemCodes);

    // The loaders rebuild their list from the save.
    void Get_Cost_fromSaveData();
    void Get_ItemReciveList_fromSaveData();
    void Get_ItemList_fromSaveData();

    // The saved forms: codes and 1/0 flags joined by ",".
    static std::string CodesText(const std::vector<int>& codes);
    static std::string FlagsText(const std::vector<bool>& canRecive);

    int m_currentCost = 0;
    std::vector<int> m_yarnbowlPack_itemCodeList;
    std::vector<bool> m_yarnbowlPack_reciveList;  // true = still receivable
    bool m_isFirst = true;

private:
    void Reset_CanReciveList();
    bool IsSlot(int slotNum, const char* caller) const;
    static void Save(const char* key, const std::string& value);
};
