#pragma once
// The season pass. Stand-in: its screen, which the back key asks about.
#include <string>

#include "game/core/singleton.h"

// TODO(online): seasons, points, rewards and Display_SeasonPass come
// with the season pass.
class SeasonPassManager : public Singleton<SeasonPassManager> {
    ENGINE_COMPONENT(SeasonPassManager, engine::Component)
public:
    engine::Handle<engine::GameObject> m_seasonPass;
    // The running season's code ("SP_2112"), set on the scene object; "" while
    // no season runs.
    std::string m_currentSeasonCode;
};
