/*
 * Draws an item's main sprite, found through its ItemManager entry and fetched from
 * ResourceManager.
 */
#include "game/ui/item_ui.h"

#include "game/core/resource_manager.h"
#include "game/items/item_manager.h"

ENGINE_REGISTER(Item_UI) {
    t.Field("m_sprite", &Item_UI::m_sprite);
    t.Field("m_iItemCode", &Item_UI::m_iItemCode);
}

// Looks the child up on first need and keeps it in m_sprite; the result can be null, so callers
// check it.
engine::Image* Item_UI::Picture() {
    if (!m_sprite)
        if (engine::Transform* child = transform()->Find("Image"))
            m_sprite = child->gameObject()->GetComponent<engine::Image>();
    return m_sprite.get();
}

void Item_UI::Set_RenderType(Render_Type type) {
    if (engine::Image* picture = Picture()) picture->gameObject()->SetActive(type == Render_Type::SPRITE);
}

bool Item_UI::Initialize(int itemCode) {
    // Kept even for an unknown code, so ITEM_CODE() gives the code last asked for.
    m_iItemCode = itemCode;
    engine::Image* picture = Picture();
    ItemManager::ItemInfoPtr info = ItemManager::instance()->Get_ItemInfo(itemCode);
    // Without a picture the result still tells whether the item is known.
    if (!picture) return info != nullptr;
    picture->gameObject()->SetActive(info != nullptr);
    if (!info) return false;
    picture->SetSprite(
        ResourceManager::instance()->Get_Sprite(ResourceManager::ATLAS::Item_Dummy, info->m_strMainSpriteName));
    picture->SetNativeSize();
    return true;
}
