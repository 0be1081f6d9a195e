#include "game/shop/popup_shop_info.h"

#include "game/items/item_manager.h"
#include "game/shop/inventory_scroll.h"

ENGINE_REGISTER(PopupShopInfo) {
    t.Field("m_name", &PopupShopInfo::m_name);
    t.Field("m_info", &PopupShopInfo::m_info);
    t.Field("m_icon", &PopupShopInfo::m_icon);
}

namespace {
void SetLabel(const engine::Handle<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.get()) t->SetText(text);
}
}  // namespace

// ---- PopupShopInfo --------------------------------------------------------------------

InventoryScroll* PopupShopInfo::Bag() const { return GetComponentInParent<InventoryScroll>(true); }

bool PopupShopInfo::DisplayInfo_Inven(int itemCode) {
    engine::Debug::Log("PopupShopInfo: DisplayInfo_Inven " + std::to_string(itemCode));
    ItemManager::ItemInfoPtr item = ItemManager::instance()->Get_ItemInfo(itemCode);
    if (!item) return false;
    m_itemCode = itemCode;
    SetLabel(m_name, item->m_strKorName);
    SetLabel(m_info, item->m_strKorInfo);
    if (Item_UI* icon = m_icon.get()) icon->Initialize(itemCode);
    return true;
}

void PopupShopInfo::Reset() {
    engine::Debug::Log("PopupShopInfo: Reset " + std::to_string(m_itemCode));
    InventoryScroll* bag = Bag();
    if (!bag) return;
    bag->ResetDatas();
    if (bag->IsSlotActive(m_itemCode)) return;
    const int first = bag->Get_FirstSlotCode();
    if (first == -1)
        bag->Set_PopupAnim(false);
    else
        DisplayInfo_Inven(first);
}

bool PopupShopInfo::DisplayItemInfo(int itemCode) { return DisplayInfo_Inven(itemCode); }
