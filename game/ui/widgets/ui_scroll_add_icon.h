#pragma once
// The "+" entry at the end of a selection list: a tap or a press centres it,
// and a choice of it (the owning list's Func_MouseUp) leads to the shop tab of
// the things the list shows. Without a list, inside the doll accessory editor,
// a tap opens the random decoration shop instead; anywhere else it does nothing.
#include <string>

#include "engine/ui/ui.h"
#include "engine/world/world_physics.h"
#include "game/items/item_manager.h"

class SelectScroll;

class UI_ScrollAddIcon : public engine::Component, public engine::ColliderHandler {
    ENGINE_COMPONENT(UI_ScrollAddIcon, engine::Component)
public:
    void Init(SelectScroll* list, ItemManager::SHOP_TYPE shopType, const std::string& category,
              const std::string& subCategory);
    // Bound to its button.
    void OnClick();
    void OnMouseDown() override;
    // Opens the shop of m_type on m_category / m_subCategory.
    void GoToShop();

    ItemManager::SHOP_TYPE m_type = ItemManager::SHOP_TYPE::material;
    std::string m_category;
    std::string m_subCategory;
    engine::Handle<SelectScroll> m_selectScroll;

private:
    bool CentreInList();
};
