/*
 * Writes the popup layer's text for a code on a label, keeping the label it finds so that later
 * refreshes skip the search.
 */
#include "game/ui/translate_output.h"

#include "game/ui/popup_manager.h"

ENGINE_REGISTER(Translate_Output) {
    t.Field("m_code", &Translate_Output::m_code);
    t.Field("m_text", &Translate_Output::m_text);
}

void Translate_Output::Refresh() {
    if (!m_text) m_text = GetComponent<engine::Text>();
    if (engine::Text* text = m_text.get()) text->SetText(PopupManager::instance()->GetOutputContext(m_code));
}
