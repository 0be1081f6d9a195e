/*
 * Dresses the one fever banner in either of two looks by swapping its texts and tint; showing and
 * hiding the banner itself is left to the caller.
 */
#include "game/hall/popup_pever.h"

#include "game/ui/popups/popup_manager.h"

ENGINE_REGISTER(Popup_Pever) {
    t.Field("m_title", &Popup_Pever::m_title);
    t.Field("m_subTitle", &Popup_Pever::m_subTitle);
    t.Field("m_titleImage", &Popup_Pever::m_titleImage);
    t.Field("m_color_hall", &Popup_Pever::m_color_hall);
    t.Field("m_color_today", &Popup_Pever::m_color_today);
}

void Popup_Pever::Set_Pever_Hall() {
    PopupManager* popups = PopupManager::instance();
    if (engine::Text* title = m_title.get()) title->SetText(popups->GetOutputContext("system_0406"));
    // The banner keeps its state between uses, so a subtitle left on by the today's-menu look has
    // to be hidden here.
    if (engine::Text* sub = m_subTitle.get()) sub->gameObject()->SetActive(false);
    if (engine::Image* image = m_titleImage.get()) image->SetColor(m_color_hall);
}

void Popup_Pever::Set_Pever_Today() {
    PopupManager* popups = PopupManager::instance();
    if (engine::Text* title = m_title.get()) title->SetText(popups->GetOutputContext("toast_0228"));
    if (engine::Text* sub = m_subTitle.get()) {
        // Undoes the hiding done by the hall look.
        sub->gameObject()->SetActive(true);
        sub->SetText(popups->GetOutputContext("system_0349"));
    }
    if (engine::Image* image = m_titleImage.get()) image->SetColor(m_color_today);
}
