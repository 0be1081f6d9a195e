#include "game/hall/popup_pever.h"

#include "game/ui/popup_manager.h"

ENGINE_REGISTER(Popup_Pever) {
    t.Field("m_title", &Popup_Pever::m_title);
    t.Field("m_subTitle", &Popup_Pever::m_subTitle);
    t.Field("m_titleImage", &Popup_Pever::m_titleImage);
    t.Field("m_colHall", &Popup_Pever::m_colHall);
    t.Field("m_colToday", &Popup_Pever::m_colToday);
}

void Popup_Pever::Set_Pever_Hall() {
    PopupManager* popups = PopupManager::instance();
    if (engine::Text* title = m_title.get()) title->SetText(popups->GetOutputContext("system_0406"));
    if (engine::Text* sub = m_subTitle.get()) sub->gameObject()->SetActive(false);
    if (engine::Image* image = m_titleImage.get()) image->SetColor(m_colHall);
}

void Popup_Pever::Set_Pever_Today() {
    PopupManager* popups = PopupManager::instance();
    if (engine::Text* title = m_title.get()) title->SetText(popups->GetOutputContext("toast_0228"));
    if (engine::Text* sub = m_subTitle.get()) {
        sub->gameObject()->SetActive(true);
        sub->SetText(popups->GetOutputContext("system_0349"));
    }
    if (engine::Image* image = m_titleImage.get()) image->SetColor(m_colToday);
}
