#pragma once
// What the spinning station asks of the folders above the dolls: the quests'
// clear checks (story), the shop's screens and timed packages (shop), the
// achievements and analytics (online) and the tutorial's hooks (tutorial).
// Bound in game/main/wiring.cpp; unbound, each call writes one debug line and
// is recorded in m_calls, so a test can see the station asked, and does
// nothing more: no shop is open, no tutorial runs or starts.
#include <string>
#include <vector>

#include "engine/core/engine.h"

class SpinningHooks {
public:
    static constexpr const char* kServiceName = "SpinningHooks";
    virtual ~SpinningHooks() = default;

    // ---- achievements and analytics (no effect in this edition)
    // "SPINN1" .. "SPINN7".
    virtual void Achive(const std::string& achievement) { Record("Achive " + achievement); }
    virtual void Analytics(const std::string& event, const std::string& page, const std::string& content) {
        Record("Analytics " + event + " " + page + " " + content);
    }

    // ---- quests: a quest of that code may be cleared now ("NQuest_0012", "NQuest_0013").
    virtual void Check_ClearQuest(const std::string& questCode) { Record("Check_ClearQuest " + questCode); }

    // ---- the shop
    // No shop screen is shown (StoreManager::IsTurnOff_All).
    virtual bool IsStoreTurnOff_All() { return true; }
    // The timed package icons of the spinning screen (kind CATCH_OOL), and their clearing.
    virtual void Init_PackageUI_CatchOol() { Record("Init_PackageUI CATCH_OOL"); }
    virtual void Clear_PackageUI() { Record("Clear_UI"); }

    // ---- the tutorial
    virtual bool IsTuto() { return false; }
    // Starts a tutorial by its name ("spinning_help", "dollrepair"); true when it started.
    virtual bool Start_Tutorial(const std::string& name, bool isSpinnArea) {
        Record("Start_Tutorial " + name);
        return false;
    }
    // Both inputs of the wheel are filled.
    virtual void Select_AllThread() { Record("Select_AllThread"); }
    // A thread, or a wool, was put on the wheel.
    virtual void Select_Thread() { Record("Select_Thread"); }
    virtual void Select_Ool() { Record("Select_Ool"); }
    // The spun thread of that code was taken.
    virtual void Take_Reward(int itemCode) { Record("Take_Reward " + std::to_string(itemCode)); }
    // A doll came back from the wheel worn below 25 hp (MAKE_FIRST_REPAIR).
    virtual void Check_Condition_MakeFirstRepair() { Record("Check_Condition MAKE_FIRST_REPAIR"); }

    std::vector<std::string> m_calls;

protected:
    void Record(const std::string& call) {
        m_calls.push_back(call);
        engine::Debug::Log("SpinningHooks: " + call);
    }
};
