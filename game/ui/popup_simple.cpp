/*
 * Shows a question with up to two answers and runs the callback of the one chosen. Init refills
 * the same object each time, replacing texts, captions and both callbacks. Both buttons lead to
 * Answer, which closes the popup layer through PopupManager before the callback runs.
 */
#include "game/ui/popup_simple.h"

#include "game/ui/popup_manager.h"

ENGINE_REGISTER(PopupSimple) {
    t.Field("m_textTitle", &PopupSimple::m_textTitle);
    t.Field("m_textItemContent", &PopupSimple::m_textItemContent);
    t.Field("m_btnLeft", &PopupSimple::m_btnLeft);
    t.Field("m_btnRight", &PopupSimple::m_btnRight);
    engine::DeclareMethod(t, "OnLeftButtonClick", &PopupSimple::OnLeftButtonClick);
    engine::DeclareMethod(t, "OnRightButtonClick", &PopupSimple::OnRightButtonClick);
}

namespace {
void SetCaption(const engine::Handle<engine::GameObject>& button, const std::string& caption) {
    engine::GameObject* go = button.get();
    if (!go) return;
    go->SetActive(!caption.empty());
    // The button may just have been switched off above, so the search has to include inactive
    // objects.
    if (auto* text = go->GetComponentInChildren<engine::Text>(true)) text->SetText(caption);
}
}  // namespace

void PopupSimple::Init(const std::string& title, const std::string& content, const std::string& leftCaption,
                       const std::string& rightCaption, Click_Func left, Click_Func right) {
    gameObject()->SetActive(true);
    if (auto* t = m_textTitle.get()) t->SetText(title);
    if (auto* t = m_textItemContent.get()) t->SetText(content);
    SetCaption(m_btnLeft, leftCaption);
    SetCaption(m_btnRight, rightCaption);
    m_left = std::move(left);
    m_right = std::move(right);
}

void PopupSimple::OnLeftButtonClick() { Answer(m_left); }
void PopupSimple::OnRightButtonClick() { Answer(m_right); }

void PopupSimple::Answer(const Click_Func& callback) {
    // The callback may open the next popup, which refills this one.
    Click_Func run = callback;
    PopupManager* popups = PopupManager::instance();
    // Comes first, since OnClick_RightBox does nothing while the flag is set.
    popups->SetCantTurnOff(false);
    popups->OnClick_RightBox();
    gameObject()->SetActive(false);
    // Runs last, so that a popup opened by the callback is not closed again by the lines above.
    if (run) run();
}
