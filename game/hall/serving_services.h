#pragma once
// What serving and the coasters report to the folders above the hall: daily
// quest progress and the doll quests (story), season stars (online) and the
// tutorial's serving conditions (tutorial). Bound by the folders that provide them; unbound,
// nothing is reported, as in a café with no quests, season or tutorial.
#include <string>

class ServingServices {
public:
    static constexpr const char* kServiceName = "ServingServices";
    virtual ~ServingServices() = default;

    // QuestManager::TYPE values that serving counts.
    enum class Daily { Serve = 0, Earn = 4, doll = 5, Soul = 7, Gift = 8, AnyServe = 9 };
    virtual void Increase_RequireCount_Daily(Daily type, const std::string& name, int count) {}
    // The doll quests look at what was handed over again.
    virtual void Check_DollRandomQuest() {}

    // While a season runs: SeasonPassManager::Get_Star.
    virtual void Get_Star(int count) {}

    // TutorialManager::TUTO_CONDITION values that serving counts.
    enum class Tuto { SELL_ANY_TEA, FRESH_TEA };
    virtual void Check_Condition(Tuto condition, int count, bool tutoRightNow) {}
    // A dirty cup was collected while a tutorial runs.
    virtual void Take_Dirty_toKitchen() {}

    // A soul was caught: the shop's CATCH_OOL package counter rises.
    virtual void Count_CatchOol() {}
};
