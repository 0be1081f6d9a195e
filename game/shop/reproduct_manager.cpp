/*
 * Shows one screen object for the re-sale event, reports whether it is hidden, and refuses every
 * purchase.
 */
#include "game/shop/reproduct_manager.h"

ENGINE_REGISTER(ReproductManager) {
    t.Field("m_reproductUI", &ReproductManager::m_reproductUI);
    t.Field("m_currentPackageName", &ReproductManager::m_currentPackageName);
}

// An unset handle counts as closed, and so does a screen whose parent is inactive, because
// activeInHierarchy looks at the whole chain.
bool ReproductManager::IsClose_ReproductUI() const {
    engine::GameObject* ui = m_reproductUI.get();
    return !ui || !ui->activeInHierarchy();
}

void ReproductManager::Open_Reproduct() {
    if (m_currentPackageName == PACKAGE_NAME::END) return;
    if (engine::GameObject* ui = m_reproductUI.get()) ui->SetActive(true);
}

// TODO(shop): the re-sale event's packages
bool ReproductManager::Buy_Product(const std::string& id) {
    engine::Debug::LogWarning("ReproductManager: no re-sale package runs; " + id + " grants nothing");
    return false;
}
