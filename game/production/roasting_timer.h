#pragma once
// The roasting screen's countdown label. The area hands it the seconds left
// minus one each frame, so it shows whole seconds with the fraction dropped
// and "0:00" at the end; a negative or non-finite time also reads "0:00".
#include <string>

#include "engine/core/engine.h"
#include "engine/ui/ui.h"

class RoastingTimer : public engine::Component {
    ENGINE_COMPONENT(RoastingTimer, engine::Component)
public:
    void SetTimerText(float time);
    void SetText(const std::string& text);
    // "m:ss" of m = time / 60 and s = the rest + 1, both truncated.
    static std::string TimerText(float time);

    engine::Handle<engine::Text> m_timerText;
};
