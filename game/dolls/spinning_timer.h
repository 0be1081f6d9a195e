#pragma once
// The label of an automatic spin's time left, as minutes and seconds. The
// area feeds it the time left minus 1 and the seconds are counted up, so the
// label shows the whole seconds left and "0:01" through the last second:
// 600 s show "10:00", 60.5 s "1:00", 0.5 s "0:01".
//
// How it fails: nothing left (a value of -1 or below, or not a number) shows
// "0:00"; without its label nothing is written.
#include <string>

#include "engine/core/engine.h"
#include "engine/ui/ui.h"

class SpinningTimer : public engine::Component {
    ENGINE_COMPONENT(SpinningTimer, engine::Component)
public:
    void SetTimerText(float seconds);
    // What SetTimerText writes.
    static std::string TimerText(float seconds);

    engine::Handle<engine::Text> m_timerText;
};
