#include "game/shop/store_manager.h"

ENGINE_REGISTER(StoreManager) { t.Field("m_shopUI", &StoreManager::m_shopUI); }

bool StoreManager::IsTurnOff_All() const {
    engine::GameObject* shop = m_shopUI.get();
    return !shop || !shop->activeInHierarchy();
}
