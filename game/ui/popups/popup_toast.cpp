/*
 * Shows one line of text, counts its time down in Update and switches its own object off at the
 * end. Both Initiate forms go through Restart first and set the position afterwards.
 */
#include "game/ui/popups/popup_toast.h"

ENGINE_REGISTER(PopupToast) {
    t.Field("m_fLastTime", &PopupToast::m_fLastTime);
    t.Field("m_vToastPos", &PopupToast::m_vToastPos);
    t.Field("m_text", &PopupToast::m_text);
}

void PopupToast::Awake() {
    m_vToastPos = transform()->localPosition();
    if (!m_text) m_text = GetComponentInChildren<engine::Text>(true);
}

void PopupToast::Restart(const std::string& text, float seconds) {
    // Off and on again: the toast restarts whatever it showed. The first
    // switch-on creates it, which fixes its home position.
    gameObject()->SetActive(false);
    gameObject()->SetActive(true);
    if (engine::Text* line = m_text.get()) line->SetText(text);
    m_fLastTime = seconds;
}

void PopupToast::Initiate(const std::string& text, float seconds) {
    Restart(text, seconds);
    transform()->SetLocalPosition(m_vToastPos);
}

void PopupToast::Initiate(const std::string& text, engine::Vector3 position, float seconds) {
    Restart(text, seconds);
    // Set after Restart, because the first switch-on runs Awake, which would overwrite the new
    // home with the position from the scene.
    m_vToastPos = {position.x, position.y, 0.0f};
    transform()->SetLocalPosition(m_vToastPos);
}

void PopupToast::Update() {
    m_fLastTime -= engine::Time::deltaTime();
    if (m_fLastTime <= 0.0f) gameObject()->SetActive(false);
}
