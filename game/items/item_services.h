#pragma once
// What the item registry and the saved game tell or ask the layers above
// them: money shown, tutorial conditions, achievements, the kitchen's
// recipes and the quest state. Bound by the folders that provide them.
#include <string>

// The achievements the registry reports. They have no effect in this
// edition; the online folder keeps them.
enum class Achievement {
    GOLD1 = 0, GOLD2, GOLD3, GOLD4, GOLD5, GOLD6,
    EARNINGS1 = 6, EARNINGS2, EARNINGS3, EARNINGS4, EARNINGS5, EARNINGS6, EARNINGS7,
    EARNINGS8, EARNINGS9, EARNINGS10, EARNINGS11, EARNINGS12, EARNINGS13, EARNINGS14,
    USE_ITEM_TIMER1 = 29, USE_ITEM_TIMER2, USE_ITEM_TIMER3, USE_ITEM_TIMER4, USE_ITEM_TIMER5,
    USE_ITEM_SUPP1 = 34, USE_ITEM_SUPP2, USE_ITEM_SUPP3, USE_ITEM_SUPP4, USE_ITEM_SUPP5,
    USE_ITEM_HINT1 = 39, USE_ITEM_HINT2, USE_ITEM_HINT3, USE_ITEM_HINT4,
    DOWN_DOLL = 88,
};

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
