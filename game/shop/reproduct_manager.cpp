#include "game/shop/reproduct_manager.h"

ENGINE_REGISTER(ReproductManager) {
    t.Field("m_reproductUI", &ReproductManager::m_reproductUI);
    t.Field("m_currentPackageName", &ReproductManager::m_currentPackageName);
}

bool ReproductManager::IsClose_ReproductUI() const {
    engine::GameObject* ui = m_reproductUI.get();
    return !ui || !ui->activeInHierarchy();
}

void ReproductManager::Open_Reproduct() {
    if (m_currentPackageName == PACKAGE_NAME::END) return;
    if (engine::GameObject* ui = m_reproductUI.get()) ui->SetActive(true);
}
