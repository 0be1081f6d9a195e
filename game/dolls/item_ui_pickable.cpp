/*
 * Turns the number of units left into the look of a picker cell, and sends the buy mark to the
 * item's shops. A derived cell works out that number while it initializes and hands it to
 * Show_Available, which sets the flag the lists read through CanSelect before they take an item.
 */
#include "game/dolls/item_ui_pickable.h"

#include <string>

#include "engine/text/text.h"
#include "game/core/provided.h"
#include "game/production/ui_harvest_services.h"

ENGINE_REGISTER(Item_UI_Pickable) {
    t.Field("m_addIcon", &Item_UI_Pickable::m_addIcon);
    t.Field("CanSelect", &Item_UI_Pickable::m_canSelect, false);
    engine::DeclareMethod(t, "OnClick_Add", &Item_UI_Pickable::OnClick_Add);
}

namespace {

void SetAlpha(engine::Graphic* picture, float alpha) {
    if (!picture) return;
    engine::Color colour = picture->color();
    colour.a = alpha;
    picture->SetColor(colour);
}

}  // namespace

// Open_Shop runs once per ordinary shop in the item's own order, so an item with two of them makes
// two calls; a null item opens nothing.
void OpenItemShops(const ItemManager::ItemInfoPtr& item) {
    if (!item) return;
    for (const std::string& shop : item->m_strShopType)
        if (shop != "special")
            Provided<HarvestScreenHooks>::Get().Open_Shop(shop, item->m_strCategory, item->m_strSubCategory);
}

void Item_UI_Pickable::OnClick_Add() { OpenItemShops(ITEM_INFO()); }

// The sign of the number decides: 3 shows "3" at full alpha, while 0 or -1 hides the count without
// rewriting its text.
void Item_UI_Pickable::Show_Available(int available, engine::Graphic* picture) {
    m_canSelect = available > 0;
    if (engine::GameObject* mark = m_addIcon.get()) mark->SetActive(!m_canSelect);
    if (engine::Text* count = m_textCount.get()) {
        count->gameObject()->SetActive(m_canSelect);
        if (m_canSelect) count->SetText(std::to_string(available));
    }
    const float alpha = m_canSelect ? 1.0f : 0.5f;
    SetAlpha(m_sprite.get(), alpha);
    SetAlpha(picture, alpha);
}
