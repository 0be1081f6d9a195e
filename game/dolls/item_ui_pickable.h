#pragma once
// A cell of the doll workshop's pickers (papers, threads, cotton). It is
// selectable while some of its item is left to use; otherwise its buy mark
// shows, its count hides and its pictures fade to half alpha. The buy mark
// opens every shop of the item but the special one. A cell whose item is
// unknown stays unselectable.

#include "game/items/item_manager.h"
#include "game/ui/widgets/item_ui.h"

// Every shop of the item but "special", on its category and sub-category.
void OpenItemShops(const ItemManager::ItemInfoPtr& item);

class Item_UI_Pickable : public Item_UI {
    ENGINE_COMPONENT(Item_UI_Pickable, Item_UI)
public:
    void OnClick_Add();
    bool CanSelect() const { return m_canSelect; }

    engine::Handle<engine::GameObject> m_addIcon;
    bool m_canSelect = false;

protected:
    // Selectable when `available` is above 0, which the count then shows;
    // the main picture and `picture` fade when not.
    void Show_Available(int available, engine::Graphic* picture);
};
