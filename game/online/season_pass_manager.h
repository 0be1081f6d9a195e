#pragma once
// The season pass. Stand-in: its screen, which the back key asks about.
#include "game/core/singleton.h"

// TODO(subsystem 9): seasons, points, rewards, Display_SeasonPass and the
// current season code (read meanwhile through SeasonPassStub) come with the
// season pass.
class SeasonPassManager : public Singleton<SeasonPassManager> {
    ENGINE_COMPONENT(SeasonPassManager, engine::Component)
public:
    engine::Handle<engine::GameObject> m_seasonPass;
};
