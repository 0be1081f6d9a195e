#include "game/dolls/spinning_timer.h"

#include "game/ui/widgets/button_popup.h"

ENGINE_REGISTER(SpinningTimer) { t.Field("m_timerText", &SpinningTimer::m_timerText); }

void SpinningTimer::SetTimerText(float seconds) {
    if (engine::Text* label = m_timerText.get()) label->SetText(TimerText(seconds));
}

// Fed the time left minus 1: up to -1 means nothing is left. The counted-up
// seconds between -1 and 0 read as 0:01, as the shared clock text shows 0.
std::string SpinningTimer::TimerText(float seconds) {
    if (!(seconds > -1.0f)) return "0:00";
    return ButtonPopup::TimerText(seconds);
}
