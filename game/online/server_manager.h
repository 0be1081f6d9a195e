#pragma once
// Achievements, analytics and the cloud archive. Stand-in: the achievement
// report that the item registry makes.
#include <vector>

#include "game/core/singleton.h"

// TODO(subsystem 9): analytics, Show_Achive, the cloud save and load, the
// logins and the server notices come with the online services. Achive has
// no effect in this edition; the stand-in keeps the reports, in order, so
// the callers' thresholds can be checked.
class ServerManager : public Singleton<ServerManager> {
    ENGINE_COMPONENT(ServerManager, engine::Component)
public:
    // TODO(subsystem 9): the achievements reported by the other subsystems.
    enum class ACHICVE {
        GOLD1 = 0, GOLD2, GOLD3, GOLD4, GOLD5, GOLD6,
        EARNINGS1 = 6, EARNINGS2, EARNINGS3, EARNINGS4, EARNINGS5, EARNINGS6, EARNINGS7,
        EARNINGS8, EARNINGS9, EARNINGS10, EARNINGS11, EARNINGS12, EARNINGS13, EARNINGS14,
        USE_ITEM_TIMER1 = 29, USE_ITEM_TIMER2, USE_ITEM_TIMER3, USE_ITEM_TIMER4, USE_ITEM_TIMER5,
        USE_ITEM_SUPP1 = 34, USE_ITEM_SUPP2, USE_ITEM_SUPP3, USE_ITEM_SUPP4, USE_ITEM_SUPP5,
        USE_ITEM_HINT1 = 39, USE_ITEM_HINT2, USE_ITEM_HINT3, USE_ITEM_HINT4,
        DOWN_DOLL = 88,
    };

    void Achive(ACHICVE id) { m_reported.push_back(id); }
    const std::vector<ACHICVE>& Reported() const { return m_reported; }

private:
    std::vector<ACHICVE> m_reported;
};
