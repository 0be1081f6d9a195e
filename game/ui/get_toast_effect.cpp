/*
 * Shows a signed amount and removes its own object when the time is up. Both entry points split
 * the number into sign and magnitude for Show, which fills the labels and starts the timed
 * removal.
 */
#include "game/ui/get_toast_effect.h"

#include <cstdlib>

#include "engine/core/routine.h"
#include "engine/text/format.h"

ENGINE_REGISTER(GetToastEffect) {
    t.Field("m_icon", &GetToastEffect::m_icon);
    t.Field("m_signText", &GetToastEffect::m_signText);
    t.Field("m_amountText", &GetToastEffect::m_amountText);
}

void GetToastEffect::Init_Toast(const std::string& type, int amount) {
    engine::Debug::Log("GetToastEffect stand-in: Init_Toast " + type + " " + std::to_string(amount));
    // |INT_MIN| does not fit an int; in 64 bits it does.
    const long long magnitude = std::llabs(static_cast<long long>(amount));
    // One label takes the magnitude and the other only the sign: a "Dollar" amount of -1250
    // becomes "-" and the money text of 1250 hundredths.
    Show(type == "Dollar" ? engine::FormatMoney(magnitude) : std::to_string(magnitude), amount);
}

void GetToastEffect::Init_Toast_Count(int amount) {
    engine::Debug::Log("GetToastEffect stand-in: Init_Toast_Count " + std::to_string(amount));
    if (engine::Image* icon = m_icon.get()) icon->gameObject()->SetActive(false);
    Show(std::to_string(std::llabs(static_cast<long long>(amount))), amount);
}

void GetToastEffect::Show(const std::string& amount, int signedAmount) {
    transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
    if (engine::Text* sign = m_signText.get()) sign->SetText(signedAmount > 0 ? "+" : "-");
    if (engine::Text* text = m_amountText.get()) text->SetText(amount);
    // The removal timer starts only while the object is active in the hierarchy.
    if (gameObject()->activeInHierarchy()) StartRoutine(RemoveLater());
}

engine::Routine GetToastEffect::RemoveLater() {
    co_await engine::WaitForSeconds(kSeconds);
    engine::Destroy(gameObject());
}
