#pragma once
// Achievements, analytics and the cloud archive. Stand-in: the achievement
// report that the item registry makes.
#include <string>
#include <vector>

#include "game/core/singleton.h"
#include "game/items/item_services.h"

// TODO(online): analytics, Show_Achive, the cloud save and load, the
// logins and the server notices come with the online services. Achive has
// no effect in this edition; the stand-in keeps the reports, in order, so
// the callers' thresholds can be checked.
class ServerManager : public Singleton<ServerManager> {
    ENGINE_COMPONENT(ServerManager, engine::Component)
public:
    // The achievements the other subsystems report.
    using ACHICVE = Achievement;

    void Achive(ACHICVE id) { m_reported.push_back(id); }
    // TODO(online): an analytics report; no effect in this edition, one debug line.
    void Analytics(const std::string& event, const std::string& name, const std::string& value) {
        engine::Debug::Log("ServerManager: Analytics " + event + " " + name + " " + value);
    }
    // No effect in this edition.
    void Show_Achive() {}
    // No login exists in this edition.
    bool Is_GoogleLogin() const { return false; }
    bool Is_Facebook_Login() const { return false; }
    // TODO(online): the cloud archive; each call writes one debug line.
    void Cloud_Save();
    void Cloud_Load_InGame();
    const std::vector<ACHICVE>& Reported() const { return m_reported; }

private:
    std::vector<ACHICVE> m_reported;
};
