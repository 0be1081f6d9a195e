/*
 * Replaces text codes with table text, for one label or a whole subtree.
 */
#include "game/ui/widgets/translate_output.h"

#include "game/core/tables/text_lookup.h"

ENGINE_REGISTER(Translate_Output) {
    t.Field("m_code", &Translate_Output::m_code);
    t.Field("m_text", &Translate_Output::m_text);
}

void Translate_Output::Refresh() {
    if (!m_text) m_text = GetComponent<engine::Text>();
    if (engine::Text* text = m_text.get()) text->SetText(TextTable::Resolve(m_code));
}

void ResolveTextCodes(engine::GameObject* root) {
    if (!root) return;
    for (engine::Text* label : root->GetComponentsInChildren<engine::Text>(true))
        label->SetText(TextTable::Resolve(label->text()));
}
