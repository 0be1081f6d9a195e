#include "game/shop/banner.h"

#include "engine/text/text.h"
#include "game/core/resource_manager.h"
#include "game/shop/purchase_manager.h"
#include "game/shop/store_manager.h"
#include "game/ui/main/ui_manager.h"
#include "game/ui/popups/popup_manager.h"

ENGINE_REGISTER(Banner) {
    t.Field("m_itemCode", &Banner::m_itemCode);
    t.Field("priceType", &Banner::priceType);
    t.Field("price", &Banner::price);
    t.Field("m_bannerImage", &Banner::m_bannerImage);
    engine::DeclareMethod(t, "OnClick", &Banner::OnClick);
    engine::DeclareMethod(t, "Buy_CurrencyItem", &Banner::Buy_CurrencyItem);
}

void Banner::Init(int itemCode) {
    m_itemCode = itemCode;
    m_info = ItemManager::instance()->Get_ItemInfo(itemCode);
    engine::Image* image = m_bannerImage.get();
    if (!m_info || !image) {
        engine::Debug::Log("....");
        return;
    }
    auto sprite = ResourceManager::instance()->Get_Sprite(ResourceManager::ATLAS::Banner,
                                                          kSpritePrefix + m_info->m_strMainSpriteName, true);
    if (!sprite) {
        engine::Debug::Log("....");
        return;
    }
    image->SetSprite(sprite);
    image->SetNativeSize();
}

void Banner::Clear() {
    m_info.reset();
    m_itemCode = 0;
}

bool Banner::ReadRow() {
    auto row = m_info ? StoreManager::instance()->Get_CurrencyShopData(m_itemCode) : nullptr;
    if (!row) {
        engine::Debug::LogWarning("Banner: item " + std::to_string(m_itemCode) + " has no currency-shop row; not sold");
        return false;
    }
    priceType = TextOf(row->Pricetype());
    price.assign(2, std::string());
    for (size_t i = 0; i < row->Price().size() && i < price.size(); ++i) price[i] = TextOf(row->Price()[i]);
    return true;
}

void Banner::OnClick() {
    if (!ReadRow()) return;
    engine::Handle<Banner> self(this);
    PopupManager::instance()->Initiate_SimplePopup(
        m_info, kConfirmPopup, nullptr,
        [self] {
            if (Banner* banner = self.get()) banner->Buy_CurrencyItem();
        },
        priceType, price, ResourceManager::ATLAS::Item_Dummy);
}

// Paid like a slot: nothing at the item's maximum, a pack's contents through
// the store, else the item itself.
bool Banner::Pay(bool hearts, int amount) {
    ItemManager* items = ItemManager::instance();
    if ((hearts ? items->Heart() : items->Dollar()) < amount) {
        hearts ? PopupManager::instance()->ShowHeartNoEnoughPop() : PopupManager::instance()->ShowMoneyNoEnoughPop();
        return false;
    }
    if (m_info->m_iItemMaxCount >= 1 && m_info->m_iItemCount >= m_info->m_iItemMaxCount) {
        engine::Debug::Log("Banner: " + m_info->m_strVariableName + " is at its maximum; nothing paid");
        return false;
    }
    return StoreManager::instance()->Grant_AndPay(m_info, hearts, amount);
}

void Banner::Buy_CurrencyItem() {
    if (!m_info || (priceType.empty() && !ReadRow())) return;
    if (priceType == "dollar" || priceType == "heart") {
        int amount = 0;
        if (!engine::TryParseInt(price.front(), amount) || amount < 0)
            engine::Debug::LogWarning("Banner: price \"" + price.front() + "\" of " + m_info->m_strVariableName +
                                      " is no number; not sold");
        else
            Pay(priceType == "heart", amount);
    } else {
        PurchaseManager::instance()->BuyProductID(m_info->m_strVariableName);
    }
    StoreManager::instance()->Refresh();
    UIManager::instance()->Refresh();
}
