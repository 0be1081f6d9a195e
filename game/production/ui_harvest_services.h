#pragma once
// What the harvest screen, its picker and its overlays ask of the folders above
// them: the tutorial's reports, whether adventures are open, the shop's tabs
// and the garden's timed offers (the garden's own calls are HarvestHooks).
// Bound in game/main/wiring.cpp; unbound, each call writes one debug line and
// is recorded in m_calls (so a scripted play or a test can see the screen
// asked) and answers the least: adventures closed.
#include <string>
#include <vector>

#include "engine/core/engine.h"

class HarvestScreenHooks {
public:
    static constexpr const char* kServiceName = "HarvestScreenHooks";
    virtual ~HarvestScreenHooks() = default;

    // ---- tutorial; sent only while one runs (TutorialHooks::IsTuto)
    virtual void OnClick_Plus() { Record("OnClick_Plus"); }
    virtual void Clear_Plant() { Record("Clear_Plant"); }
    virtual void OnClick_Buff() { Record("OnClick_Buff"); }
    virtual void OnClick_TimeBuff() { Record("OnClick_TimeBuff"); }

    // ---- quests: the feature ADVENTURE is open
    virtual bool CanUseAdventure() { return false; }

    // ---- shop
    // The shop of that name on a category tab and sub-tab.
    virtual void Open_Shop(const std::string& shopName, const std::string& category, const std::string& subCategory) {
        Record("Open_Shop " + shopName + " " + category + " " + subCategory);
    }
    // The garden's timed offers on the panel.
    virtual void Init_PackageUI() { Record("Init_PackageUI HARVEST"); }
    virtual void Clear_PackageUI() { Record("Clear_PackageUI"); }

    std::vector<std::string> m_calls;

protected:
    void Record(const std::string& call) {
        m_calls.push_back(call);
        engine::Debug::Log("HarvestScreenHooks: " + call);
    }
};
