#pragma once
// The daily check-in. Stand-in: whether it can be shown today and its opener.
#include "game/core/singleton.h"

// TODO(online): the check-in table, the day's reward, the popup and its
// saved days come with the daily check-in. Until then it is never due
// unless the scene says so; the opener writes one debug line.
class DailyCheckManager : public Singleton<DailyCheckManager> {
    ENGINE_COMPONENT(DailyCheckManager, engine::Component)
public:
    void Display_DailyCheckPopup();

    bool m_canDisplay = false;
};
