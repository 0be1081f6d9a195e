#pragma once
// What the item registry and the saved game tell or ask the layers above
// them: money shown, tutorial conditions, achievements, the kitchen's
// recipes and the quest state. Bound by the folders that provide them.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The achievements the registry reports. They have no effect in this
// edition; the online folder keeps them.
enum class Achievement {
    GOLD1 = 0, GOLD2, GOLD3, GOLD4, GOLD5, GOLD6,
    EARNINGS1 = 6, EARNINGS2, EARNINGS3, EARNINGS4, EARNINGS5, EARNINGS6, EARNINGS7,
    EARNINGS8, EARNINGS9, EARNINGS10, EARNINGS11, EARNINGS12, EARNINGS13, EARNINGS14,
    REWARD_AD1 = 20, REWARD_AD2, REWARD_AD3, REWARD_AD4, REWARD_AD5, REWARD_AD6,
    TUTORIAL_CLEAR = 26, LOGIN, FIRST_CURRENCY,
    USE_ITEM_TIMER1 = 29, USE_ITEM_TIMER2, USE_ITEM_TIMER3, USE_ITEM_TIMER4, USE_ITEM_TIMER5,
    USE_ITEM_SUPP1 = 34, USE_ITEM_SUPP2, USE_ITEM_SUPP3, USE_ITEM_SUPP4, USE_ITEM_SUPP5,
    USE_ITEM_HINT1 = 39, USE_ITEM_HINT2, USE_ITEM_HINT3, USE_ITEM_HINT4,
    FREE_HEART1 = 43, FREE_HEART2, FREE_HEART3, FREE_HEART4, FREE_HEART5,
    HARVEST1 = 48, HARVEST2, HARVEST3, HARVEST4, HARVEST5, HARVEST6, HARVEST7, HARVEST8,
    HARVEST9, HARVEST10, HARVEST11, HARVEST12, HARVEST13, HARVEST14, HARVEST15, HARVEST16,
    DRY1 = 64, DRY2, DRY3, DRY4, DRY5, DRY6, DRY7, DRY8,
    DEAD_POT1 = 72, DEAD_POT2, DEAD_POT3,
    ADVENTURE1 = 83, ADVENTURE2, ADVENTURE3, ADVENTURE4, ADVENTURE5,
    DOWN_DOLL = 88,
    SPINN1 = 89, SPINN2, SPINN3, SPINN4, SPINN5, SPINN6, SPINN7,
    ROASTING1 = 75, ROASTING2, ROASTING3, ROASTING4, ROASTING5, ROASTING6, ROASTING7, ROASTING8,
    CATCH_OOL1 = 96, CATCH_OOL2, CATCH_OOL3, CATCH_OOL4, CATCH_OOL5, CATCH_OOL6, CATCH_OOL7, CATCH_OOL8,
};

// A numbered run of achievements: "<prefix>1" .. "<prefix><count>".
struct AchievementRun {
    std::string_view prefix;
    Achievement first;
    int count;
};

// The achievement of that name in one of the runs; nothing for a name
// outside them ("HARVEST0", "HARVEST17", "DRY01", "SPINN").
template <size_t N>
std::optional<Achievement> AchievementInRuns(std::string_view name, const AchievementRun (&runs)[N]) {
    for (const AchievementRun& run : runs) {
        if (!name.starts_with(run.prefix)) continue;
        const std::string_view digits = name.substr(run.prefix.size());
        if (digits.empty() || digits.size() > 2 || digits.front() == '0') return std::nullopt;
        int n = 0;
        for (char c : digits) {
            if (c < '0' || c > '9') return std::nullopt;
            n = n * 10 + (c - '0');
        }
        if (n > run.count) return std::nullopt;
        return static_cast<Achievement>(static_cast<int>(run.first) + n - 1);
    }
    return std::nullopt;
}

// The garden's achievements by name ("HARVEST7", "DRY1", "DEAD_POT3"): the
// crops, drying and cleared-pot counters report them so. Nothing for any
// other name.
inline std::optional<Achievement> GardenAchievement(std::string_view name) {
    constexpr AchievementRun kRuns[] = {{"HARVEST", Achievement::HARVEST1, 16},
                                        {"DRY", Achievement::DRY1, 8},
                                        {"DEAD_POT", Achievement::DEAD_POT1, 3}};
    return AchievementInRuns(name, kRuns);
}

// The spinning wheel's by name, "SPINN1" .. "SPINN7"; nothing for any other.
inline std::optional<Achievement> SpinningAchievement(std::string_view name) {
    constexpr AchievementRun kRuns[] = {{"SPINN", Achievement::SPINN1, 7}};
    return AchievementInRuns(name, kRuns);
}

// The adventures' by name, "ADVENTURE1" .. "ADVENTURE5"; nothing for any other.
inline std::optional<Achievement> AdventureAchievement(std::string_view name) {
    constexpr AchievementRun kRuns[] = {{"ADVENTURE", Achievement::ADVENTURE1, 5}};
    return AchievementInRuns(name, kRuns);
}

class ItemEvents {
public:
    static constexpr const char* kServiceName = "ItemEvents";
    virtual ~ItemEvents() = default;
    // Dollars or hearts changed: the money display redraws (UIManager::Refresh).
    virtual void MoneyChanged() {}
    // Souls were caught: the tutorial's CATCH_OOL condition, asked at once.
    virtual void SoulsCaught(int count) {}
    virtual void Achieved(Achievement id) {}
    // The ice went away: the kitchen rebuilds what customers may order.
    virtual void IceTakenAway() {}
};

class QuestQueries {
public:
    static constexpr const char* kServiceName = "QuestQueries";
    virtual ~QuestQueries() = default;
    // The quest is in progress now.
    virtual bool IsCurrent(const std::string& code) { return false; }
    virtual bool IsQuestClear(const std::string& code) { return false; }
    // A player action that may complete the quest of that code.
    virtual void Check_ClearQuest(const std::string& code) {}
};
