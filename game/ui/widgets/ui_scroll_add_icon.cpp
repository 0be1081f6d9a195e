/*
 * Ties the add cell to its list and to a shop tab. Init stores both; presses and clicks then only
 * centre the cell, while GoToShop uses the stored tab when it is called.
 */
#include "game/ui/widgets/ui_scroll_add_icon.h"

#include "game/core/provided.h"
#include "game/ui/widgets/buttons_category.h"
#include "game/ui/widgets/select_scroll.h"
#include "game/ui/widgets/ui_services.h"

ENGINE_REGISTER(UI_ScrollAddIcon) {
    t.Field("m_type", &UI_ScrollAddIcon::m_type);
    t.Field("m_category", &UI_ScrollAddIcon::m_category);
    t.Field("m_subCategory", &UI_ScrollAddIcon::m_subCategory);
    t.Field("m_selectScroll", &UI_ScrollAddIcon::m_selectScroll);
    engine::DeclareMethod(t, "OnClick", &UI_ScrollAddIcon::OnClick);
}

void UI_ScrollAddIcon::Init(SelectScroll* list, ItemManager::SHOP_TYPE shopType, const std::string& category,
                            const std::string& subCategory) {
    m_selectScroll = list;
    m_type = shopType;
    m_category = category;
    m_subCategory = subCategory;
}

bool UI_ScrollAddIcon::CentreInList() {
    SelectScroll* list = m_selectScroll.get();
    if (!list) return false;
    list->ChangeCenter(gameObject());
    return true;
}

void UI_ScrollAddIcon::OnClick() {
    // The editor is searched for only when there was no list to centre in, so one click never does
    // both.
    if (CentreInList()) return;
    if (TabOwner* editor = FindTabOwner(gameObject(), TabOwner::Kind::DollAcc)) editor->OnClick_GotoDecoShop();
}

// The result is dropped: without a list a press does nothing and the fallback waits for the click.
void UI_ScrollAddIcon::OnMouseDown() { CentreInList(); }

void UI_ScrollAddIcon::GoToShop() {
    ShopService& shop = Provided<ShopService>::Get();
    // The shop is opened first, then its category and sub-category are chosen from the outer level
    // inwards.
    shop.Open_Shop(static_cast<int>(m_type));
    shop.ChangeCategory(m_category);
    shop.ChangeSubCategory(m_category, m_subCategory);
}
