// One slot of the special shop's open pack: the item, its count and price,
// the sold-out mark, and taking it for free or buying it.
#include "engine/text/format.h"
#include "game/core/resource_manager.h"
#include "game/items/item_manager.h"
#include "game/items/save_manager.h"
#include "game/shop/special_shop.h"
#include "game/shop/store_manager.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/widgets/item_ui.h"

ENGINE_REGISTER(Button_SpecialStoreItem) {
    t.Field("m_category", &Button_SpecialStoreItem::m_category);
    t.Field("m_itemUI", &Button_SpecialStoreItem::m_itemUI);
    t.Field("m_moneyTypeImage", &Button_SpecialStoreItem::m_moneyTypeImage);
    t.Field("m_moneyText", &Button_SpecialStoreItem::m_moneyText);
    t.Field("m_itemCount", &Button_SpecialStoreItem::m_itemCount);
    t.Field("m_soldOut", &Button_SpecialStoreItem::m_soldOut);
    engine::DeclareMethod(t, "OnClick", &Button_SpecialStoreItem::OnClick);
}

namespace {

using special_shop::CATEGORY;
using ATLAS = ResourceManager::ATLAS;

std::string Text(const std::string& code) { return PopupManager::instance()->GetOutputContext(code); }
void ToastText(const std::string& text) { PopupManager::instance()->Initiate_ToastPopup(text); }
ItemManager::ItemInfoPtr Info(int code) { return ItemManager::instance()->Get_ItemInfo(code); }
std::string NameOf(int code) {
    const ItemManager::ItemInfoPtr info = Info(code);
    return info ? info->m_strKorName : std::to_string(code);
}

}  // namespace

void Button_SpecialStoreItem::Initiate(CATEGORY category, int code, int count, const std::string& type, int cost) {
    m_category = category;
    m_code = code;
    if (m_itemUI) m_itemUI->Initialize(code);
    if (m_itemCount) m_itemCount->SetText(std::to_string(count));
    const bool dollars = type == "Dollar";
    const double total = static_cast<double>(cost) * count;
    if (m_moneyTypeImage)
        m_moneyTypeImage->SetSprite(
            ResourceManager::instance()->Get_Sprite(ATLAS::Icon, dollars ? "icon_money" : "icon_cash"));
    if (m_moneyText) {
        m_moneyText->SetAlignment(engine::Alignment::MiddleRight);
        m_moneyText->SetText(engine::FormatSafe("{0:N2}", dollars ? total * 0.01 : total));
        // The free gift shows what it would have cost, struck through.
        m_moneyText->SetStrikethrough(category == CATEGORY::FREE);
    }
    ShowSoldOut(false);
    m_priceType = type;
    m_totalCost = cost * count;
    m_totalCount = count;
}

void Button_SpecialStoreItem::ShowSoldOut(bool shown) {
    if (m_soldOut && m_soldOut->activeSelf() != shown) m_soldOut->SetActive(shown);
}

bool Button_SpecialStoreItem::IsSoldOut() const { return m_soldOut && m_soldOut->activeSelf(); }

void Button_SpecialStoreItem::OnClick() {
    if (IsSoldOut()) return;
    const ItemManager::ItemInfoPtr info = Info(m_code);
    if (!info) return;
    const bool free = m_category == CATEGORY::FREE;
    PopupManager::instance()->Initiate_SimplePopup(
        info, free ? "simplepopup30" : "simplepopup29", nullptr,
        [self = engine::Handle<Button_SpecialStoreItem>(this), free] {
            if (Button_SpecialStoreItem* item = self.get()) free ? item->Get() : item->Buy();
        },
        ATLAS::Item_Dummy, m_priceType, m_totalCost);
}

// An item at its maximum gets nothing more, so nothing is paid or marked.
bool Button_SpecialStoreItem::HasRoom() const {
    const ItemManager::ItemInfoPtr info = Info(m_code);
    return info && (info->m_iItemMaxCount <= 0 || info->m_iItemCount < info->m_iItemMaxCount);
}

void Button_SpecialStoreItem::Get() {
    if (IsSoldOut()) return;
    if (!HasRoom()) {
        ToastText(Text("toast_0035"));
        return;
    }
    ItemManager::instance()->Add_Item(m_code, static_cast<uint32_t>(m_totalCount));
    Taken("system_0193", "system_0194");
}

void Button_SpecialStoreItem::Buy() {
    if (IsSoldOut()) return;
    if (!HasRoom()) {
        ToastText(Text("toast_0035"));
        return;
    }
    ItemManager* items = ItemManager::instance();
    const bool dollars = m_priceType == "Dollar";
    if ((dollars ? items->Dollar() : items->Heart()) < m_totalCost) {
        ToastText(Text("toast_0121"));
        StoreManager* store = StoreManager::instance();
        store->Open_Shop(std::string("currency"));
        store->ChangeCategory("currency");
        return;
    }
    // Paid and granted in one step, before anything is shown.
    dollars ? items->SetDollar(items->Dollar() - m_totalCost) : items->SetHeart(items->Heart() - m_totalCost);
    items->Add_Item(m_code, static_cast<uint32_t>(m_totalCount));
    if (const ItemManager::ItemInfoPtr info = Info(m_code))
        StoreManager::instance()->Display_Item(info->m_strVariableName);
    Taken("toast_0083", "toast_0106");
}

// The taken list and the spent pack are saved before the toast and the card.
void Button_SpecialStoreItem::Taken(const std::string& titleCode, const std::string& contentCode) {
    SpecialShopUI* screen = GetComponentInParent<SpecialShopUI>(true);
    if (screen) screen->Set_BuyList(m_category, m_code);
    SaveManager::instance()->Save_GeneralInfo(special_shop::SpentKey(m_category), "True");
    ShowSoldOut(true);
    if (screen) screen->SoldOut_AllItem();
    const std::string name = NameOf(m_code);
    ToastText(engine::FormatSafe(Text("toast_0156"), name));
    PopupManager::instance()->Initiate_GettingPopup(Text(titleCode), engine::FormatSafe(Text(contentCode), name),
                                                    m_code, PopupManager::POPUP_TYPE::NORMAL);
}
