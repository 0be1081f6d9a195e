#pragma once
// What the roasting station asks of the folders above it: achievements and
// analytics, the daily quests, the shop's popups and timed packages, and the
// spinning station's leaf widget. Bound in game/main/wiring.cpp; unbound,
// each call writes one debug line and is recorded in m_calls, so a scripted
// play or a test can see the station asked, and does nothing more.
#include <string>
#include <vector>

#include "engine/core/engine.h"

class RoastingHooks {
public:
    static constexpr const char* kServiceName = "RoastingHooks";
    virtual ~RoastingHooks() = default;

    // ---- achievements and analytics (no effect in this edition)
    // Achievement by its name ("ROASTING1" .. "ROASTING8").
    virtual void Achive(const std::string& achievement) { Record("Achive " + achievement); }
    virtual void Analytics(const std::string& event, const std::string& page, const std::string& content) {
        Record("Analytics " + event + " " + page + " " + content);
    }

    // ---- the daily quest of kind Roast
    virtual void Increase_RequireCount_Daily(const std::string& variableName, int count) {
        Record("Increase_RequireCount_Daily Roast " + variableName + " " + std::to_string(count));
    }

    // ---- the shop
    // The acquisition popup of an item bought outside the shop ("machine_roast").
    virtual void Init_Popup(const std::string& variableName, int type) {
        Record("Init_Popup " + variableName + " " + std::to_string(type));
    }
    // The timed package offers of the roasting screen (type ROAST = 1).
    virtual void Init_PackageUI(int type, int index) {
        Record("Init_PackageUI " + std::to_string(type) + " " + std::to_string(index));
    }
    virtual void Clear_UI() { Record("Clear_UI"); }

    // ---- the spinning station's leaf widget (Slot_SpinningAdd), on an object
    virtual void Init_LeafWidget(engine::GameObject* widget, int itemCode) {
        Record("Init_LeafWidget " + std::to_string(itemCode));
    }

    std::vector<std::string> m_calls;

protected:
    void Record(const std::string& call) {
        m_calls.push_back(call);
        engine::Debug::Log("RoastingHooks: " + call);
    }
};
