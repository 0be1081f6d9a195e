#pragma once
// The serving tray: four slots under the main screen that carry drinks (with
// their cups), dirty cups and dolls between the stations. A slot is free,
// holds a drink, or holds a doll; every change is written through to the
// save at once ("InventoryItem" for drinks, the doll key "Inventory_<slot>"
// for dolls). Slots are tapped to select them or dragged onto a customer,
// a coaster, the kitchen's sink or the doll shelf.
//
// How it fails: a drink code the item table lacks is not placed and nothing
// is saved; a full tray or an item that is no drink is refused with toast
// "toast_0008". Loading stops at the first slot without a tray record, so a
// doll slot writes ten zeros as its tray record too. A doll the dressing
// cannot draw still sits on the tray, with a log line.
//
// A tray whose object was never shown has not started; each operation loads
// the saved slots first, so nothing put on a hidden tray overwrites them.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/skeleton/skeleton_component.h"
#include "engine/ui/ui.h"
#include "game/items/item.h"
#include "game/items/item_data.h"
#include "game/items/item_manager.h"
#include "game/items/save_manager.h"

class Inventory;

// A press on a filled slot starts its drag; the slot's button (OnClick) is the tap.
class Item_InventorySlot : public Item, public engine::PointerDownHandler {
    ENGINE_COMPONENT(Item_InventorySlot, Item)
public:
    static constexpr const char* kDropSound = "sfx_down2";

    int INDEX() const { return m_iIndex; }
    void SetINDEX(int index) { m_iIndex = index; }
    // Cup of the drink; 0 when the slot holds no drink.
    int CUP_CODE() const { return m_iCupCode; }
    // Item code of the drink (a tea or "Tea_dishes"); 0 when none.
    int TEA_CODE() const { return ITEM_CODE(); }
    bool IsSelected() const { return m_isSelect; }
    // The doll key of this slot: "Inventory_<index>".
    std::string DollKey() const;

    bool Set_InventorySlot(const ItemData& itemData, ItemManager::CATEGORY eCategory);
    void Set_InventorySlot(const SaveManager::SaveDollInfo& info);
    void Set_Empty();
    bool Is_Empty() const;
    void Select(bool isSelect);
    void OnClick();
    Item* Set_Drag_Start() override;
    void Set_Drag_End() override;
    // Draws the doll, or clears the picture for none.
    void Init_Doll(const std::optional<SaveManager::SaveDollInfo>& info);
    void Clear_Doll();
    void Remove_Doll_inInventory();
    bool HoldsDrink() const { return !Is_Empty() && m_itemInfo && !m_dollInfo; }
    bool HoldsDoll() const { return !Is_Empty() && m_dollInfo.has_value(); }
    // Screen point inside the slot's rectangle, bounds included.
    bool IsExistInArea(engine::Vector3 point) const;
    void Serve_Customer();
    std::string Get_CupName() const;
    std::string Get_TeaName() const;

    engine::Handle<engine::GameObject> m_tea;
    engine::Handle<engine::Image> m_imageCup, m_imageTea, m_imageDirt;
    engine::Handle<engine::GameObject> m_Doll;
    engine::Handle<engine::Image> m_imageSelect;
    engine::Handle<engine::GameObject> m_sound;
    engine::Handle<engine::SkeletonGraphic> m_dollSpine;
    engine::Handle<Inventory> m_inventory;
    // The doll shown, unlocked, as the drag copy draws it.
    std::optional<SaveManager::SaveDollInfo> m_info;
    int m_iIndex = 0;
    int m_iDishesCode = 0;
    int m_iCupCode = 0;
    bool m_isSelect = false;

public:  // life cycle
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnPointerDown(engine::PointerEventData& data) override;

private:
    void Show_Drink(const ItemManager::ItemInfoPtr& drink, int cupCode);
    void Play_Sound();
    void Drop_Drink(engine::GameObject* under);
    void Drop_Doll(engine::GameObject* under);
    // Selects this slot for a target that reads the selection; false when no tray owns it.
    bool SelectThis();
};

class Inventory : public engine::Component {
    ENGINE_COMPONENT(Inventory, engine::Component)
public:
    static constexpr int m_iInventorySize = 4;

    bool Inventory_Add(const ItemData& itemData, ItemManager::CATEGORY eCategory);
    bool Inventory_Add(const SaveManager::SaveDollInfo& info);
    bool Inventory_Full() const;
    // Screen point over any slot's rectangle.
    bool IsDollInArea(engine::Vector3 point) const;
    void Select_Item(std::optional<int> index, bool isSelect);
    void Select_Empty();
    void ItemSlotSelect_End();
    Item_InventorySlot* Select_ItemSlot() const;
    std::optional<int> Select_ItemCode() const;
    bool Remove_Inventory(int itemCode);
    int Get_InventoryItemCount(int itemCode) const;
    void Refresh() {}
    // The slot of that index; null when the scene leaves it unset.
    Item_InventorySlot* Slot(int index) const;

    // The slots are the tray's Item_InventorySlot children, in order.
    std::array<engine::Handle<Item_InventorySlot>, m_iInventorySize> m_inventory;
    std::optional<int> m_iSelect;

public:  // life cycle
    void Awake() override;
    void Start() override;

private:
    // Creation (slots hidden and indexed) and the load, each once.
    void Prepare();
    void EnsureLoaded();
    void Load_Slot(Item_InventorySlot& slot);
    // The first free slot; null when the tray is full.
    Item_InventorySlot* First_Free();
    // Hides and empties a slot that is not the selection, and saves it empty.
    void Empty_Slot(Item_InventorySlot& slot);
    bool m_isPrepared = false;
    bool m_isLoaded = false;
};
