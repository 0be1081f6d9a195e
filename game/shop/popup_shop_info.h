#pragma once
// The item panel beside the material shop's list and inside the bag: the
// shown item's name, text, icon, count and price, an action button (buy,
// use, put on or take off a kitchen display, go to the station that makes
// it) and a discard button. Which of the two places it serves is decided by
// whether a bag lies above it.
//
// How it fails: a code of 0 or less, or a hidden panel, leaves it as it was;
// a code the item table lacks leaves it as it was with a log line; an item
// without a material-shop row shows only its name, text and icon.
#include <string>

#include "engine/ui/ui.h"
#include "game/ui/widgets/item_ui.h"

class InventoryScroll;

class PopupShopInfo : public engine::Component {
    ENGINE_COMPONENT(PopupShopInfo, engine::Component)
public:
    // The material shop's fill (a slot tap, a tab change's first item).
    bool DisplayItemInfo(int itemCode);
    // The bag's fill.
    bool DisplayInfo_Inven(int itemCode);
    // After a use or discard: the bag hides what ran out, the panel keeps its
    // item while its slot is shown, else shows the first shown slot's item,
    // and goes in when none is left.
    void Reset();
    int ItemCode() const { return m_itemCode; }

    engine::Handle<engine::Text> m_name;
    engine::Handle<engine::Text> m_info;
    engine::Handle<Item_UI> m_icon;

private:
    InventoryScroll* Bag() const;
    int m_itemCode = -1;
};
