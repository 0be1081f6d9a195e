/*
 * Draws the relocation mode on the toggle's slider. The first Set_Relocated looks up the parts not
 * yet assigned, and later calls reuse them.
 */
#include "game/production/button_relocate.h"

#include "game/ui/widgets/constant.h"

ENGINE_REGISTER(ButtonRelocate) {
    t.Field("m_buttonImage", &ButtonRelocate::m_buttonImage);
    t.Field("m_slider", &ButtonRelocate::m_slider);
    t.Field("m_text", &ButtonRelocate::m_text);
}

void ButtonRelocate::FindParts() {
    if (m_found) return;
    // Set before the search, so the search runs once even when a part is missing; a slider added
    // later is not picked up.
    m_found = true;
    if (!m_slider) m_slider = gameObject()->GetComponentInChildren<engine::Slider>(true);
    engine::Slider* slider = m_slider.get();
    if (!slider) return;
    if (!m_buttonImage)
        if (engine::Transform* handle = slider->transform()->Find("Handle Slide Area/Handle/HandleImage"))
            m_buttonImage = handle->gameObject()->GetComponent<engine::Image>();
    if (!m_text)
        if (engine::Transform* fill = slider->transform()->Find("Fill Area"))
            m_text = fill->gameObject()->GetComponentInChildren<engine::Text>(true);
}

void ButtonRelocate::Set_Relocated(bool isOn) {
    FindParts();
    if (engine::Image* handle = m_buttonImage.get())
        handle->SetColor(isOn ? Constant::g_colYellow : Constant::g_colLightGrey);
    // Sets the value without notifying, so that showing the mode does not fire the slider's own
    // change event.
    if (engine::Slider* slider = m_slider.get()) slider->SetValueWithoutNotify(isOn ? 1.0f : 0.0f);
    if (engine::Text* label = m_text.get()) label->gameObject()->SetActive(isOn);
}
