#pragma once
// The floating signed amount shown where dollars, hearts, season points or
// counts changed. It only shows what the caller already granted, and removes
// its own object after 3 s of engine time, or at once when it is disabled
// earlier (its parent closed). Nothing here fails: a missing label or icon
// is skipped.
#include <string>

#include "engine/ui/ui.h"

class GetToastEffect : public engine::Component {
    ENGINE_COMPONENT(GetToastEffect, engine::Component)
public:
    static constexpr float kSeconds = 3.0f;
    static constexpr const char* kTemplate = "ToastEffect";

    // A copy of the template "ToastEffect" under the anchor, shown; null
    // without the template.
    static GetToastEffect* Create(engine::Transform* anchor);

    // "Dollar" amounts are hundredths, "Star" season points, any other type
    // hearts.
    void Init_Toast(const std::string& type, int amount);
    void Init_Toast_Count(int amount);

    engine::Handle<engine::Image> m_icon;
    engine::Handle<engine::Text> m_signText;
    engine::Handle<engine::Text> m_amountText;

public:  // life cycle
    void OnDisable() override;

private:
    void ShowIcon(const char* sprite);
    void Write(const std::string& amount, int signedAmount);
    void StartTimer();
    engine::Routine RemoveLater();
};
