/*
 * Shows or hides the area's interface object and reports whether it is visible; an unset object
 * counts as hidden.
 */
#include "game/ui/area.h"

ENGINE_REGISTER(Area) {
    t.Field("m_area_UI", &Area::m_area_UI);
    t.Field("m_eFlag", &Area::m_eFlag);
}

bool Area::Is_EnableArea() const {
    engine::GameObject* ui = m_area_UI.get();
    return ui && ui->activeInHierarchy();
}

void Area::Active_UI(bool active) {
    if (engine::GameObject* ui = m_area_UI.get()) ui->SetActive(active);
}
