#pragma once
// What the adventure screen asks of the folders above the dolls: the quests'
// clear checks and daily counts and Hana's chapters (story), the shop's
// interior catalogue (shop), the season and its points and the achievements
// (online), and the doll-repair tutorial (tutorial). Bound in
// game/main/wiring.cpp; unbound, each call writes one debug line and is
// recorded in m_calls, so a test can see the screen asked, and answers its
// default: no chapter open, no season running, no interior items, no
// tutorial started.
#include <string>
#include <vector>

#include "engine/core/engine.h"

class AdventureHooks {
public:
    static constexpr const char* kServiceName = "AdventureHooks";
    virtual ~AdventureHooks() = default;

    // ---- quests: "MQuest_0030" (a start), "MQuest_0031" (with the capybara).
    virtual void Check_ClearQuest(const std::string& questCode) { Record("Check_ClearQuest " + questCode); }
    // The daily quests of kind Adventure count a start of this adventure.
    virtual void Increase_RequireCount_Daily(const std::string& adventureCode, int count) {
        Record("Increase_RequireCount_Daily Adventure " + adventureCode + " " + std::to_string(count));
    }

    // ---- stories
    virtual bool IsOpen(const std::string& customer, const std::string& chapter) {
        Record("IsOpen " + customer + " " + chapter);
        return false;
    }
    virtual void Set_HanaData(const std::string& chapter, const std::string& counter) {
        Record("Set_HanaData " + chapter + " " + counter);
    }
    virtual bool CanDisplayStory(const std::string& customer, const std::string& chapter) {
        Record("CanDisplayStory " + customer + " " + chapter);
        return false;
    }

    // ---- the shop: every interior-shop item code.
    virtual std::vector<int> Get_InteriorShopItemCodesData() {
        Record("Get_InteriorShopItemCodesData");
        return {};
    }

    // ---- the season pass
    // The running season's code ("SP_2105"); "" while none runs.
    virtual std::string CurrentSeasonCode() { return {}; }
    virtual void Get_Star_forPopup(int count) { Record("Get_Star_forPopup " + std::to_string(count)); }
    // "ADVENTURE1" .. "ADVENTURE5" (no effect in this edition).
    virtual void Achive(const std::string& achievement) { Record("Achive " + achievement); }

    // ---- the tutorial
    // A doll came back below 25 hp (MAKE_FIRST_REPAIR, an immediate start allowed).
    virtual void Check_Condition_MakeFirstRepair() { Record("Check_Condition MAKE_FIRST_REPAIR"); }
    // The doll-repair tutorial ("dollrepair") started.
    virtual bool Start_Tutorial(const std::string& name) {
        Record("Start_Tutorial " + name);
        return false;
    }

    std::vector<std::string> m_calls;

protected:
    void Record(const std::string& call) {
        m_calls.push_back(call);
        engine::Debug::Log("AdventureHooks: " + call);
    }
};
