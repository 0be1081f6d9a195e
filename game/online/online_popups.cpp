#include "game/online/online_popups.h"

ENGINE_REGISTER(Popup_ServerNotice) {
    t.Field("m_title", &Popup_ServerNotice::m_title);
    t.Field("m_text", &Popup_ServerNotice::m_text);
}

void Popup_ServerNotice::Init_Notice(const std::string& key, const std::string& title, const std::string& text,
                                     bool isFirst, bool isOption) {
    m_notices.push_back({key, title, text, isFirst, isOption});
    // Either label may be unset; the notice has already been stored by then.
    if (engine::Text* t = m_title.get()) t->SetText(title);
    if (engine::Text* t = m_text.get()) t->SetText(text);
}
