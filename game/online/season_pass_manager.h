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
    // Whether the season of a code ("SP_2105") has begun: the number after
    // "_" of the running season ("SP_2104" while none runs) is at least the
    // code's. False when either has no number after "_".
    // TODO(online): the season table decides which seasons there were.
    bool Is_PrevSeasonItem(const std::string& seasonCode) const;
    // Whether a season's items may still be sold: false once the game day
    // (yyyyMMdd) is past that season's last sale day; true for any other code.
    // TODO(online): the season table decides the sale days.
    bool Can_Display(const std::string& seasonCode) const;
    // The same against a given game day, for checks.
    static bool Can_Display(const std::string& seasonCode, int gameDay);
    engine::Handle<engine::GameObject> m_seasonPass;
    // The running season's code ("SP_2112"), set on the scene object; "" while
    // no season runs.
    std::string m_currentSeasonCode;
};
