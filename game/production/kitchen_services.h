#pragma once
// What the kitchen asks of the shop, the quests and the tutorials above it.
// Bound by the folders that provide them; unbound (and where the higher folder has nothing yet)
// each call writes one debug line and is recorded in m_calls, so a scripted
// play or a test can see that the kitchen asked.
#include <string>
#include <vector>

#include "engine/core/engine.h"

class KitchenHooks {
public:
    static constexpr const char* kServiceName = "KitchenHooks";
    virtual ~KitchenHooks() = default;

    // ---- the shop
    virtual void ChangeCategory(const std::string& category) { Record("ChangeCategory " + category); }
    // The shop's after-purchase popup for an item bought outside the shop.
    virtual void Init_Popup(int itemCode) { Record("Init_Popup " + std::to_string(itemCode)); }
    virtual void Open_Shop_forKitchenDisplay(int display) {
        Record("Open_Shop_forKitchenDisplay " + std::to_string(display));
    }

    // ---- the daily quest (kind None)
    virtual void Increase_RequireCount_Daily(const std::string& variableName, int amount) {
        Record("Increase_RequireCount_Daily " + variableName + " " + std::to_string(amount));
    }

    // ---- the tutorials, told only while one runs (TutorialHooks::IsTuto)
    virtual void OnClick_Cooking() { Record("OnClick_Cooking"); }
    virtual void GotoKitchen() { Record("GotoKitchen"); }
    virtual void After_Wash() { Record("After_Wash"); }

    std::vector<std::string> m_calls;

protected:
    void Record(const std::string& call) {
        m_calls.push_back(call);
        engine::Debug::Log("KitchenHooks: " + call);
    }
};
