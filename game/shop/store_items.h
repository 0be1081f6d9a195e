#pragma once
// The shop's slot and panel components as the bag uses them: a slot bound to
// one owned item (Item_Store with its button ButtonStoreItem) and the item
// panel beside the grid (PopupShopInfo).
//
// TODO(shop): the shop lists' own forms (prices, buying, the store popup),
// using, discarding and putting an ingredient on a kitchen display come with
// the shops. Here a slot shows its icon, name, description and count, a tap
// shows the item in the panel, and the panel shows name, text and icon; each
// call logs one debug line.
//
// How it fails: a code the item table lacks leaves the slot or panel as it
// was (false, with a log line); a slot without some part skips that part.
#include <string>

#include "engine/ui/ui.h"
#include "game/items/item.h"
#include "game/shop/popup_shop_info.h"
#include "game/ui/widgets/item_ui.h"

class InventoryScroll;

class ButtonStoreItem : public engine::Component {
    ENGINE_COMPONENT(ButtonStoreItem, engine::Component)
public:
    // Bound to the slot's button in the bag.
    void ItemClick_Inven();
    void SetSelected(bool selected);

    engine::Handle<engine::GameObject> m_selectMark;
    engine::Handle<Item_UI> m_itemUI;
    engine::Handle<engine::Text> m_title;
    engine::Handle<engine::Text> m_info;
    engine::Handle<engine::Text> m_count;
};

class Item_Store : public Item {
    ENGINE_COMPONENT(Item_Store, Item)
public:
    // Binds the slot to the item and sets its button up for the bag: icon,
    // count (hidden for items whose count the shops hide), title and text, no price.
    bool SetItemInfo_Inven(int itemCode);
};
