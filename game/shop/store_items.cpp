#include "game/shop/store_items.h"

#include "engine/text/format.h"
#include "game/shop/inventory_scroll.h"
#include "game/ui/widgets/new_icon.h"

ENGINE_REGISTER(ButtonStoreItem) {
    t.Field("m_selectMark", &ButtonStoreItem::m_selectMark);
    t.Field("m_itemUI", &ButtonStoreItem::m_itemUI);
    t.Field("m_title", &ButtonStoreItem::m_title);
    t.Field("m_info", &ButtonStoreItem::m_info);
    t.Field("m_count", &ButtonStoreItem::m_count);
    engine::DeclareMethod(t, "ItemClick_Inven", &ButtonStoreItem::ItemClick_Inven);
}

ENGINE_REGISTER(Item_Store) {}

namespace {
void SetLabel(const engine::Handle<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.get()) t->SetText(text);
}

InventoryScroll* BagAbove(const engine::Component* c) { return c->GetComponentInParent<InventoryScroll>(true); }
}  // namespace

// ---- ButtonStoreItem ----------------------------------------------------------------

void ButtonStoreItem::ItemClick_Inven() {
    Item_UI* icon = m_itemUI.get();
    const int code = icon ? icon->ITEM_CODE() : 0;
    engine::Debug::Log("ButtonStoreItem: ItemClick_Inven " + std::to_string(code));
    if (auto* badge = GetComponentInChildren<NewIcon>(true)) badge->SetIsActive(false);
    InventoryScroll* bag = BagAbove(this);
    if (!bag) return;
    if (PopupShopInfo* panel = bag->popup()) panel->DisplayInfo_Inven(code);
    bag->Item_UnselectedMode();
    SetSelected(true);
}

void ButtonStoreItem::SetSelected(bool selected) {
    if (engine::GameObject* mark = m_selectMark.get()) mark->SetActive(selected);
}

// ---- Item_Store ---------------------------------------------------------------------

bool Item_Store::SetItemInfo_Inven(int itemCode) {
    engine::Debug::Log("Item_Store: SetItemInfo_Inven " + std::to_string(itemCode));
    if (!Initialize(itemCode)) return false;
    auto* button = GetComponent<ButtonStoreItem>();
    if (!button) return true;
    if (Item_UI* icon = button->m_itemUI.get()) icon->Initialize(itemCode);
    SetLabel(button->m_title, m_itemInfo->m_strKorName);
    SetLabel(button->m_info, m_itemInfo->m_strKorInfo);
    if (engine::Text* count = button->m_count.get()) {
        // A negative maximum marks the items whose count the shops never show.
        const bool shown = m_itemInfo->m_iItemMaxCount >= 0;
        count->gameObject()->SetActive(shown);
        count->SetText(engine::Format("{0:N0}", m_itemInfo->m_iItemCount));
    }
    button->SetSelected(false);
    return true;
}
