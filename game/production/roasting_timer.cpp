/*
 * Turns a time in seconds into the "m:ss" text of the countdown label.
 */
#include "game/production/roasting_timer.h"

#include <cmath>

ENGINE_REGISTER(RoastingTimer) { t.Field("m_timerText", &RoastingTimer::m_timerText); }

std::string RoastingTimer::TimerText(float time) {
    if (!std::isfinite(time) || time < -1.0f) time = -1.0f;
    int m = static_cast<int>(time / 60.0f);
    int s = static_cast<int>(time - 60.0f * static_cast<float>(m)) + 1;
    // The added second can reach 60, as with 59.2: m is 0, s is 59 + 1, and the carry gives
    // "1:00".
    if (s >= 60) {
        ++m;
        s = 0;
    }
    if (m < 0 || s < 0) m = s = 0;
    return std::to_string(m) + (s > 9 ? ":" : ":0") + std::to_string(s);
}

void RoastingTimer::SetTimerText(float time) { SetText(TimerText(time)); }

void RoastingTimer::SetText(const std::string& text) {
    if (engine::Text* label = m_timerText.get()) label->SetText(text);
}
