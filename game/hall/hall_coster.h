#pragma once
// The coaster in front of each seat: the cup while the customer drinks, the
// dirty cup and the money once the customer left, or the doll handed over.
// Stand-in until serving exists: each call writes one debug line.
#include <array>
#include <optional>
#include <string>

#include "engine/core/engine.h"
#include "game/items/save_manager.h"

class Item_InventorySlot;

// TODO(hall): payment, the dirty cup and the served doll come with serving.
class Hall_Coster : public engine::Component {
    ENGINE_COMPONENT(Hall_Coster, engine::Component)
public:
    // A served doll waits on the coaster; none here until serving exists.
    bool Has_Doll() const { return m_hasDoll; }
    void Init_Coster(int cupCode, int price);
    // The seat's calls: its customer, the dirty cup with the price, the doll
    // shown on a restore, and clearing.
    void Set_Customer(engine::Component* customer);
    void Set_Dirty();
    void Set_Coster(int cupCode, int dishesCode, int price);
    void Set_Coster(const SaveManager::SaveDollInfo& doll);
    void Set_DollClean();
    void TurnOff_Coaster();
    // A tray slot dropped on the coaster counts as served to its customer.
    bool Serve_Item(Item_InventorySlot& slot);
    bool Serve_Doll(Item_InventorySlot& slot);
    bool m_hasDoll = false;
};

