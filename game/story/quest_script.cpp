// Script commands of the quest engine:
//   quest add|report|hand|drop CODE   activation (as the hall), an action report
//                                     (as a station), the hand-in and the drop
//                                     (as the quest page)
//   quest offer                       prints what the hall would be offered now
//   quest state                       the engine's lists, counters and feature
//                                     flags as one JSON line
//   quest daily TYPE NAME AMOUNT      a station's daily report ("Serve", ...)
//   expect feature NAME true|false    a feature's flag ("HARVEST")
// A code the quest table lacks is a script error, so a typo does not pass unseen.
#include <ostream>

#include "engine/core/harness.h"
#include "engine/text/text.h"
#include "game/story/quest_manager.h"

namespace {

using Args = engine::ScriptRunner::Args;
using engine::Json;
constexpr const char* kUsage =
    "quest add|report|hand|drop CODE | quest offer | quest state | quest daily TYPE NAME AMOUNT";

QuestManager* Quests() { return engine::FindObjectOfType<QuestManager>(); }

Json State(const QuestManager& quests) {
    Json features = Json::object();
    for (int type = 1; type < static_cast<int>(QuestManager::OPEN::END); ++type)
        features[QuestManager::OpenName(type)] = quests.m_canOpenSomething[static_cast<size_t>(type)];
    Json clear = Json::array();
    for (const auto& [code, flag] : quests.m_clearDatas)
        if (flag) clear.push_back(code);
    return {{"active", quests.m_currentQuestCodes},
            {"main", quests.m_MandatoryQuests},
            {"side", quests.m_NormalQuests},
            {"repeat", quests.m_RepeatQuests},
            {"clear", clear},
            {"term", quests.m_term},
            {"currentTerm", quests.m_currentTerm},
            {"randTerm", quests.m_randTerm},
            {"currentRandTerm", quests.m_currentRandTerm},
            {"features", features},
            {"daily", quests.m_currentDailyQuestCode},
            {"dailyQueue", quests.m_dailyQuestQueue},
            {"finDaily", quests.m_finDailyQuestCode},
            {"dayLeft", static_cast<long long>(quests.m_time)},
            {"random", quests.m_QuestRandomItems}};
}

// A station's daily report, the kind by its name.
std::string Daily(QuestManager& quests, const Args& a) {
    const std::optional<QuestManager::TYPE> type = QuestManager::ParseType(a[1]);
    if (!type) return "no daily kind '" + a[1] + "' (Serve, AnyServe, Harvest, Dry, Roast, Earn, doll, ...)";
    int amount = 0;
    if (!engine::TryParseInt(a[3], amount)) return "the amount '" + a[3] + "' is no whole number";
    quests.Increase_RequireCount_Daily(*type, a[2], amount);
    return "";
}

std::string Quest(const Args& a, std::ostream& out) {
    QuestManager* quests = Quests();
    if (!quests) return "the scene has no QuestManager";
    if (a.size() == 1 && a[0] == "offer") {
        const std::string code = quests->Get_QuestCode();
        out << "quest offer: " << (code.empty() ? "none" : code) << "\n";
        return "";
    }
    if (a.size() == 1 && a[0] == "state") {
        out << State(*quests).dump() << "\n";
        return "";
    }
    if (a.size() == 4 && a[0] == "daily") return Daily(*quests, a);
    if (a.size() != 2) return kUsage;
    const std::string& code = a[1];
    if (!quests->Get_QuestData(code)) return "the quest table has no quest '" + code + "'";
    if (a[0] == "add")
        quests->Add_Quest(code);
    else if (a[0] == "report")
        quests->Check_ClearQuest(code);
    else if (a[0] == "hand")
        quests->Hand_In(code);
    else if (a[0] == "drop")
        quests->Drop_Quest(code);
    else
        return kUsage;
    return "";
}

std::optional<std::string> Feature(const Args& a) {
    bool expected = false;
    if (a.size() != 2 || !engine::TryParseBool(a[1], expected)) return "usage: expect feature NAME true|false";
    const std::optional<QuestManager::OPEN> feature = QuestManager::ParseOpen(a[0]);
    if (!feature || *feature == QuestManager::OPEN::END) return "no feature '" + a[0] + "'";
    QuestManager* quests = Quests();
    if (!quests) return "the scene has no QuestManager";
    const bool open = quests->CanUseHere(*feature);
    if (open == expected) return std::nullopt;
    return a[0] + std::string(open ? " is open" : " is closed");
}

[[maybe_unused]] const bool s_registered = [] {
    engine::RegisterScriptExtension([](engine::ScriptRunner& runner) {
        runner.AddCommand("quest",
                          {kUsage,
                           "activates a quest, reports its action, hands it in or drops it; offer prints the main "
                           "or side quest the hall would get now; state prints the quest engine as JSON (with the daily "
                           "quests: daily, dailyQueue, finDaily, dayLeft in seconds, random); daily sends a "
                           "station's daily report"},
                          Quest);
        runner.AddExpectation("feature",
                              {"expect feature NAME true|false", "the feature (INTEROIR, HARVEST, ...) is open or not"},
                              Feature);
    });
    return true;
}();

}  // namespace
