/*
 * Fills the terms, how-to and photo popups when a caller asks for them. The terms texts are looked
 * up by code through PopupManager, while the other two keep a plain record of the request.
 * Confirming the terms hides that popup and resumes the game clock.
 */
#include "game/ui/info_popups.h"

#include "game/ui/popup_manager.h"
#include "game/ui/screen_pause.h"

ENGINE_REGISTER(PopupTerms) {
    t.Field("m_title", &PopupTerms::m_title);
    t.Field("m_context", &PopupTerms::m_context);
    t.Field("m_iOpenCount", &PopupTerms::m_iOpenCount, false);
    engine::DeclareMethod(t, "OnClick_Confirm", &PopupTerms::OnClick_Confirm);
}

ENGINE_REGISTER(PopupHowto) {
    t.Field("m_title", &PopupHowto::m_title);
    t.Field("m_strCode", &PopupHowto::m_strCode, false);
}

ENGINE_REGISTER(PopupPhoto) { t.Field("m_strShown", &PopupPhoto::m_strShown, false); }

namespace {
void SetText(const engine::Handle<engine::Text>& label, const std::string& code) {
    // An unset label is skipped before PopupManager is asked for the text.
    if (engine::Text* text = label.get()) text->SetText(PopupManager::instance()->GetOutputContext(code));
}
}  // namespace

void PopupTerms::Init_Terms() {
    ++m_iOpenCount;
    SetText(m_title, "system_0421");
    if (engine::Text* body = m_context.get()) body->gameObject()->SetActive(false);
}

void PopupTerms::Init_Terms_FosShop() {
    ++m_iOpenCount;
    SetText(m_title, "tip9000");
    // Init_Terms hides the body, so it is switched on again here in case the same popup showed the
    // terms before.
    if (engine::Text* body = m_context.get()) body->gameObject()->SetActive(true);
    SetText(m_context, "tip9001");
}

void PopupTerms::OnClick_Confirm() {
    gameObject()->SetActive(false);
    ScreenPause::Resume();
}

void PopupHowto::Init_Howto(const std::string& code) {
    m_strCode = code;
    // The title shows the code itself, not a text looked up by it.
    if (engine::Text* title = m_title.get()) title->SetText(code);
}

void PopupPhoto::Init_Photo_Doll(const SaveManager::SaveDollInfo& doll) { m_strShown = "doll " + doll.m_strSlotKey; }
void PopupPhoto::Init_Photo_Doll(int itemCode) { m_strShown = "doll " + std::to_string(itemCode); }
void PopupPhoto::Init_Photo_Tea(int itemCode) { m_strShown = "tea " + std::to_string(itemCode); }
