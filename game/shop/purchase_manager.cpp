#include "game/shop/purchase_manager.h"

#include "game/items/item_manager.h"
#include "game/shop/purchase_price.h"
#include "game/shop/sdk_manager.h"
#include "game/shop/store_manager.h"
#include "game/ui/main/ui_manager.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/widgets/fixed_texts.h"

ENGINE_REGISTER(PurchaseManager) {}

std::string PurchaseManager::Get_Pricing(const std::string&) {
    return PopupManager::instance()->GetOutputContext(FixedText::kVideoPrice);
}

void PurchaseManager::ShowVideo(const std::string& productId) {
    engine::Debug::Log("PurchaseManager: ShowVideo " + productId);
    SDKManager::Instance()->Show_Reward_Ad([productId] {
        if (PurchaseManager* self = PurchaseManager::instance()) self->BuySuccess(productId);
    });
}

bool PurchaseManager::BuySuccess(const std::string& productId) {
    ItemManager::ItemInfoPtr item = ItemManager::instance()->Get_ItemInfo(productId);
    if (!item) {
        engine::Debug::LogWarning("PurchaseManager: BuySuccess of unknown product \"" + productId + "\"; nothing granted");
        return false;
    }
    engine::Debug::Log("PurchaseManager: BuySuccess " + productId);
    const bool granted =
        StoreManager::instance()->Pack_Item(item->m_iItemCode) || ItemManager::instance()->Add_Item(item, 1);
    StoreManager::instance()->Refresh();
    UIManager::instance()->Refresh();
    return granted;
}

std::string PurchaseManager::Get_PriceNotYuan(const std::string& productId) {
    return PurchasePrice::Instance()->Price(productId);
}
