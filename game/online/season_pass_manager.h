#pragma once
// The season pass. Stand-in: its screen, which the back key asks about.
#include <string>

#include "game/core/singleton.h"

// TODO(online): seasons, points and rewards come with the season pass.
class SeasonPassManager : public Singleton<SeasonPassManager> {
    ENGINE_COMPONENT(SeasonPassManager, engine::Component)
public:
    // Shows the season-pass screen when no tutorial runs and a season is current.
    void Display_SeasonPass();
    // While a season runs, adds count "Starpowder"; nothing otherwise.
    // TODO(online): the star collect effect towards the shop button.
    void Get_Star_forPopup(int count);
    engine::Handle<engine::GameObject> m_seasonPass;
    // The running season's code ("SP_2112"), set on the scene object; "" while
    // no season runs.
    std::string m_currentSeasonCode;
};
