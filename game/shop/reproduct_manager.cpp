#include "game/shop/reproduct_manager.h"

ENGINE_REGISTER(ReproductManager) { t.Field("m_reproductUI", &ReproductManager::m_reproductUI); }

bool ReproductManager::IsClose_ReproductUI() const {
    engine::GameObject* ui = m_reproductUI.get();
    return !ui || !ui->activeInHierarchy();
}
