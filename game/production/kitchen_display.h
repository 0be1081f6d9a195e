#pragma once
// The kitchen's five ingredient displays of twelve slots: three shelves and
// two refrigerator displays, one shown at a time. The saved records
// ("KitchenDisplayInfo" -> "0".."4") are the truth: every change is written at
// once and the slots are redrawn from them. In relocation mode taps and drags
// swap slots, also across displays; the shop places bought ingredients
// automatically or into a chosen slot.
//
// How it fails: an ingredient that must stay cold ("fruit" SubInfo, "Milk",
// "Whippedcream") is never put on a shelf by a chosen-slot placement or a swap
// ("toast_0196", nothing changes); a placement with no free slot, or of an
// ingredient already on a display, answers false. A record code the item
// table lacks shows an empty slot and is written back as 0.
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/engine.h"
#include "engine/world/world.h"
#include "game/items/item_manager.h"

class Area_Kitchen;
class Item_DisplaySlot;

class Kitchen_Display : public engine::Component {
    ENGINE_COMPONENT(Kitchen_Display, engine::Component)
public:
    enum class Display { First = 0, Second, Third, Refrigerator, Refrigerator2 };
    static constexpr int kDisplayCount = 5;
    static constexpr int kShelfCount = 3;  // displays 0..2; 3 and 4 are cold
    static constexpr int m_iSlotCount = 12;

    struct SlotRef {
        int display = 0;
        int slot = 0;
        bool operator==(const SlotRef&) const = default;
    };

    // Milk, whipped cream and fruit stay cold: never on displays 0 to 2.
    static bool IsRefrigeratedOnly(const ItemManager::ItemInfo& info);

    void Initiate_Display(int iIndex);
    void Refresh();
    void Set_Names(bool isDisplay);
    void Set_AllAddButton(bool isActive);
    void Set_AllButton(bool isActive);
    bool DisplaySlot_Clicked(Item_DisplaySlot& slot);
    void Change_Display_Menu(SlotRef source, SlotRef destination);
    void Change_Display_Menu(int iIndexSour, int iIndexDest);
    void Reset_Display();
    void Select_By_ItemCode(int iItemCode, bool isSelect);
    bool Setting_Display_Menu(int iItemCode, bool isSetting, bool isRefrige);
    bool Is_Contain(int iItemCode);
    bool Display_Menu(int index, int iItemCode);
    bool Set_ReLocateMode();
    void UseItem_Reset() {}

    bool RELOCATE_MODE() const { return m_isRelocateMode; }
    bool IsRefridgeBuy() const { return m_isRefridgeBuy; }
    void SetRefridgeBuy(bool value) { m_isRefridgeBuy = value; }
    int DisplayIndex() const { return m_iDisplayIndex; }
    int UseShelfCount() const { return m_iUseShelfCount; }
    const std::optional<SlotRef>& RelocateSource() const { return m_pairRelocate_Sour; }
    Item_DisplaySlot* Slot(int index) const;

    engine::Handle<Area_Kitchen> m_areaKitchen;
    engine::Handle<engine::GameObject> m_refrigeratorBackGround;
    std::vector<engine::Handle<Item_DisplaySlot>> m_displayItems;  // m_iSlotCount of them
    std::vector<engine::Handle<Item_DisplaySlot>> m_listUse;
    int m_iDisplayIndex = 0;
    bool m_isRelocateMode = false;
    std::optional<SlotRef> m_pairRelocate_Sour;
    engine::Handle<engine::Animator> m_ChangeAnim;
    bool m_isRefridgeBuy = false;
    int m_iUseShelfCount = 1;

public:  // life cycle
    void Awake() override;
    void OnEnable() override;
    void Start() override;

private:
    static std::vector<int> Record(int display);
    static void Write(int display, const std::vector<int>& codes);
    static bool ColdOnly(int code);
    bool PlaceFirstFree(int display, int code);
    void Relocate_On();
    void Relocate_Off();
    void ClearSource();
    void ForEachSlot(const std::function<void(Item_DisplaySlot&)>& step) const;
};
