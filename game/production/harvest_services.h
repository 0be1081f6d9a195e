#pragma once
// What the garden asks of the folders above it: quests, story, shop, season
// pass, achievements, tutorial and the adventures' end stamps. Bound in
// game/main/wiring.cpp; unbound, each call writes one debug line, is recorded
// in m_calls (so a scripted play or a test can see the garden asked) and
// answers the least: no story shown, no adventure running.
#include <string>
#include <vector>

#include "engine/core/engine.h"

class HarvestHooks {
public:
    static constexpr const char* kServiceName = "HarvestHooks";
    virtual ~HarvestHooks() = default;

    enum class Daily { Harvest, Dry };

    // ---- quests
    virtual void Check_ClearQuest(const std::string& code) { Record("Check_ClearQuest " + code); }
    virtual void Increase_RequireCount_Daily(Daily type, const std::string& variableName, int count) {
        Record(std::string("Increase_RequireCount_Daily ") + (type == Daily::Harvest ? "Harvest " : "Dry ") +
               variableName + " " + std::to_string(count));
    }

    // ---- story: a heart crop raises the diary counter and may show its chapter
    virtual void Set_HanaData(const std::string& chapter, const std::string& counter) {
        Record("Set_HanaData " + chapter + " " + counter);
    }
    virtual bool CanDisplayStory(const std::string& customer, const std::string& chapter) {
        Record("CanDisplayStory " + customer + " " + chapter);
        return false;
    }

    // ---- shop
    // The acquisition popup the first time an ingredient comes from the garden.
    virtual void Init_Popup(const std::string& variableName, bool isFirst) {
        Record("Init_Popup " + variableName + (isFirst ? " true" : " false"));
    }
    // The currency shop on the garden's packages, scrolled to an item.
    virtual void Open_PackageShop(const std::string& itemName) { Record("Open_PackageShop " + itemName); }
    virtual void Set_Count_Harvest() { Record("PackageController Set_Count_fromSaveData HARVEST"); }

    // ---- season pass and achievements
    virtual void Get_Star_forPopup(int count, engine::Vector3 position) {
        Record("Get_Star_forPopup " + std::to_string(count));
    }
    // Achievement by its name ("HARVEST1", "DRY8", ...).
    virtual void Achive(const std::string& achievement) { Record("Achive " + achievement); }

    // ---- tutorial
    virtual void Clear_Harvest() { Record("Check_Condition CLEAR_HARVEST 1"); }

    // ---- adventures: the end stamp of one, "" when it does not run
    virtual std::string Get_Time_FromData(const std::string& adventureCode) { return {}; }

    std::vector<std::string> m_calls;

protected:
    void Record(const std::string& call) {
        m_calls.push_back(call);
        engine::Debug::Log("HarvestHooks: " + call);
    }
};
