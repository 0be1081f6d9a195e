/*
 * Shows or hides an area's interface and passes its flag to the main screen and the tab bar.
 * Select_Area relies on the m_eFlag that Initiate_Area stored, and skips whichever receiver is
 * absent.
 */
#include "game/ui/main/area.h"

#include "game/ui/main/navigation.h"
#include "game/ui/main/ui_main.h"
#include "game/ui/main/ui_manager.h"

ENGINE_REGISTER(Area) {
    t.Field("m_area_UI", &Area::m_area_UI);
    t.Field("m_eFlag", &Area::m_eFlag);
}

void Area::Select_Area() {
    Active_UI(true);
    if (UI_Main* main = UIManager::instance()->UI_MAIN()) main->Change_Button(m_eFlag);
    if (Navigation* navi = AreaManager::instance()->Navi()) navi->Change_ButtonState(m_eFlag);
}

bool Area::Is_EnableArea() const {
    engine::GameObject* ui = m_area_UI.get();
    // An interface under a hidden parent counts as not enabled.
    return ui && ui->activeInHierarchy();
}

void Area::Active_UI(bool active) {
    if (engine::GameObject* ui = m_area_UI.get()) ui->SetActive(active);
}

void Area::Show_Tray(bool shown) {
    if (UI_Main* main = UIManager::instance()->UI_MAIN()) main->Set_InventoryActive(shown);
}
