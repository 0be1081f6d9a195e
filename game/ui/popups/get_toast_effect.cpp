/*
 * Shows a short-lived signed amount with an optional icon. A caller makes a toast with Create,
 * then calls Init_Toast or Init_Toast_Count, which set the icon and labels and start the removal
 * timer. The toast ends by destroying its own object, either when RemoveLater finishes waiting or
 * when OnDisable runs, so callers should not count on the pointer staying valid.
 */
#include "game/ui/popups/get_toast_effect.h"

#include <cstdlib>

#include "engine/core/routine.h"
#include "engine/text/format.h"
#include "game/core/resource_manager.h"
#include "game/ui/widgets/constant.h"

ENGINE_REGISTER(GetToastEffect) {
    t.Field("m_icon", &GetToastEffect::m_icon);
    t.Field("m_signText", &GetToastEffect::m_signText);
    t.Field("m_amountText", &GetToastEffect::m_amountText);
}

namespace {
// |INT_MIN| does not fit an int; in 64 bits it does.
long long Magnitude(int amount) { return std::llabs(static_cast<long long>(amount)); }
}  // namespace

GetToastEffect* GetToastEffect::Create(engine::Transform* anchor) {
    engine::GameObject* source = engine::Resources::LoadTemplate(kTemplate);
    if (!source) {
        engine::Debug::LogWarning(std::string("GetToastEffect: no template \"") + kTemplate + "\"; nothing is shown");
        return nullptr;
    }
    engine::GameObject* copy = engine::Instantiate(source, anchor, false);
    // The copy is switched on here, so a template stored inactive still gives a visible toast,
    // provided its parents are active.
    copy->SetActive(true);
    return copy->GetComponent<GetToastEffect>();
}

void GetToastEffect::Init_Toast(const std::string& type, int amount) {
    transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
    if (type == "Dollar") {
        ShowIcon("icon_money");
        Write(engine::FormatMoney(Magnitude(amount)), amount);
    } else if (type == "Star") {
        // The icon is set even for zero or negative points; only the labels depend on the amount.
        ShowIcon("icon_star");
        // No points: the labels keep the template's text and colour.
        if (amount > 0) Write(std::to_string(Magnitude(amount)), amount);
    } else {
        ShowIcon("icon_cash");
        Write(std::to_string(Magnitude(amount)), amount);
    }
    StartTimer();
}

void GetToastEffect::Init_Toast_Count(int amount) {
    transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
    // A plain count has no currency, so the icon's object is hidden and only the two labels
    // remain.
    if (engine::Image* icon = m_icon.get()) icon->gameObject()->SetActive(false);
    Write(std::to_string(Magnitude(amount)), amount);
    StartTimer();
}

void GetToastEffect::ShowIcon(const char* sprite) {
    engine::Image* icon = m_icon.get();
    if (!icon) return;
    icon->gameObject()->SetActive(true);
    icon->SetSprite(ResourceManager::instance()->Get_Sprite(ResourceManager::ATLAS::Icon, sprite));
}

// The sign has its own label, so the amount must come in without one: -5 arrives as "5" with
// signedAmount -5 and shows "-" and "5", both in dark red, while 5 shows "+" and "5" in the main
// colour.
void GetToastEffect::Write(const std::string& amount, int signedAmount) {
    const bool plus = signedAmount > 0;
    const engine::Color colour = plus ? Constant::g_colMain : Constant::g_colDarkRed;
    if (engine::Text* sign = m_signText.get()) {
        sign->SetText(plus ? "+" : "-");
        sign->SetColor(colour);
    }
    if (engine::Text* text = m_amountText.get()) {
        text->SetText(amount);
        text->SetColor(colour);
    }
}

void GetToastEffect::StartTimer() {
    // Under a hidden parent no timer is started; the toast then stays until it is disabled or
    // destroyed in some other way.
    if (gameObject()->activeInHierarchy()) StartRoutine(RemoveLater());
}

void GetToastEffect::OnDisable() { engine::Destroy(gameObject()); }

engine::Routine GetToastEffect::RemoveLater() {
    co_await engine::WaitForSeconds(kSeconds);
    engine::Destroy(gameObject());
}
