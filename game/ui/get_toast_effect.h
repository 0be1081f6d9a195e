#pragma once
// The floating signed amount shown where dollars, hearts or counts changed.
// It only shows what the caller already granted, and removes its own object
// after 3 s of engine time.
#include <string>

#include "engine/ui/ui.h"

// TODO(items): the icons by type, the palette's colours and the early
// removal when a parent closes come with the reward effects.
class GetToastEffect : public engine::Component {
    ENGINE_COMPONENT(GetToastEffect, engine::Component)
public:
    static constexpr float kSeconds = 3.0f;
    // "Dollar" amounts are hundredths, any other type a whole count.
    void Init_Toast(const std::string& type, int amount);
    void Init_Toast_Count(int amount);

    engine::Handle<engine::Image> m_icon;
    engine::Handle<engine::Text> m_signText;
    engine::Handle<engine::Text> m_amountText;

private:
    void Show(const std::string& amount, int signedAmount);
    engine::Routine RemoveLater();
};
