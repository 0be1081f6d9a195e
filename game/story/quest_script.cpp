// Script commands of the quest engine:
//   quest add|report|hand|drop CODE   activation (as the hall), an action report
//                                     (as a station), the hand-in and the drop
//                                     (as the quest page)
//   quest offer                       prints what the hall would be offered now
//   quest repeat                      draws the repeat quest the hall would get now
//                                     (its random items set up) and prints it
//   quest seat SEAT CODE              a customer arrives at a free hall seat
//                                     bringing CODE, as a drawn offer arrives
//   quest state                       the engine's lists, counters and feature
//                                     flags as one JSON line
//   quest daily TYPE NAME AMOUNT      a station's daily report ("Serve", ...)
//   quest notice                      asks for the season notice as the shop's
//                                     start-up timer does; prints the popup code
//                                     asked for, or ""
//   quest notice left                 the notice's left button ("never again");
//                                     the long popup shows no buttons to tap
//   expect feature NAME true|false    a feature's flag ("HARVEST")
//   expect notice CODE|none           asking for the season notice now asks for
//                                     that popup code, or shows none
//   expect quest CODE clear|active|off   in progress and clear, in progress only, or not
// A code the quest table lacks is a script error, so a typo does not pass unseen.
#include <ostream>

#include "engine/core/harness.h"
#include "engine/text/text.h"
#include "game/hall/area_hall.h"
#include "game/hall/hall_customer.h"
#include "game/hall/ui_hall.h"
#include "game/story/quest_manager.h"
#include "game/ui/main/area_manager.h"

namespace {

using Args = engine::ScriptRunner::Args;
using engine::Json;
constexpr const char* kUsage =
    "quest add|report|hand|drop CODE | quest offer | quest repeat | quest seat SEAT CODE | quest state | "
    "quest daily TYPE NAME AMOUNT | quest notice [left]";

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

// The seat fills as the hall fills it for an offered quest: the customer
// takes the quest (a repeat quest with its random items set up first) and
// walks in with its request bubble.
std::string SeatQuest(QuestManager& quests, const std::string& seatText, const std::string& code) {
    int seat = -1;
    if (!engine::TryParseInt(seatText, seat) || seat < 0 || seat >= Area_Hall::m_iMaxCustomerCount)
        return "quest seat: SEAT is 0 to " + std::to_string(Area_Hall::m_iMaxCustomerCount - 1);
    const QuestManager::QuestRow row = quests.Get_QuestData(code);
    if (!row) return "the quest table has no quest '" + code + "'";
    auto* hall = engine::ComponentAs<Area_Hall>(AreaManager::instance()->Get_Area(AreaManager::Area_Flag::Hall_First));
    Hall_Customer* customer = hall ? hall->Customer(seat) : nullptr;
    if (!customer) return "quest seat: the hall has no seat " + seatText;
    if (customer->GetCurrentState() != Hall_Customer::State::Empty) return "quest seat: seat " + seatText + " is taken";
    const bool repeat = row->Kind() == "RepeatQuest";
    if (repeat) quests.Set_RandomQuest(code);
    customer->gameObject()->SetActive(true);
    customer->m_isQuest = false;
    customer->Init_Quest(code, repeat ? "Repeat" : "Main");
    if (!customer->IsQuest()) {
        customer->gameObject()->SetActive(false);
        return "quest seat: the hall refuses " + code + " (its owner is here already or it needs no customer)";
    }
    if (UI_Hall* ui = hall->UI()) ui->Init_Bill("", seat, -1, "", "");
    customer->Change_State(Hall_Customer::State::ENTER);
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
    if (a.size() == 1 && a[0] == "repeat") {
        const std::string code = quests->Get_RandomQuestCode();
        out << "quest repeat: " << (code.empty() ? "none" : code) << "\n";
        return "";
    }
    if (a.size() == 3 && a[0] == "seat") return SeatQuest(*quests, a[1], a[2]);
    if (a.size() == 1 && a[0] == "state") {
        out << State(*quests).dump() << "\n";
        return "";
    }
    if (a.size() == 4 && a[0] == "daily") return Daily(*quests, a);
    if (a.size() == 1 && a[0] == "notice") {
        out << "quest notice: \"" << quests->See_EventPopup() << "\"\n";
        return "";
    }
    if (a.size() == 2 && a[0] == "notice" && a[1] == "left") {
        quests->NeverSeeAgain();
        return "";
    }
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

std::optional<std::string> QuestStanding(const Args& a) {
    constexpr const char* kExpectUsage = "usage: expect quest CODE clear|active|off";
    if (a.size() != 2 || (a[1] != "clear" && a[1] != "active" && a[1] != "off")) return kExpectUsage;
    QuestManager* quests = Quests();
    if (!quests) return "the scene has no QuestManager";
    if (!quests->Get_QuestData(a[0])) return "the quest table has no quest '" + a[0] + "'";
    const std::string now = !quests->IsCurrent(a[0])    ? "off"
                            : quests->IsQuestClear(a[0]) ? "clear"
                                                         : "active";
    if (now == a[1]) return std::nullopt;
    return a[0] + " is " + now;
}

std::optional<std::string> Notice(const Args& a) {
    if (a.size() != 1) return "usage: expect notice CODE|none";
    QuestManager* quests = Quests();
    if (!quests) return "the scene has no QuestManager";
    const std::string asked = quests->See_EventPopup();
    if (asked == (a[0] == "none" ? "" : a[0])) return std::nullopt;
    return "the notice asked for " + (asked.empty() ? std::string("none") : asked);
}

[[maybe_unused]] const bool s_registered = [] {
    engine::RegisterScriptExtension([](engine::ScriptRunner& runner) {
        runner.AddCommand("quest",
                          {kUsage,
                           "activates a quest, reports its action, hands it in or drops it; offer prints the main "
                           "or side quest the hall would get now; repeat draws the repeat quest it would get (none "
                           "when none); seat brings a customer with the quest to a free hall seat; state prints the "
                           "quest engine as JSON (with the daily quests: daily, dailyQueue, finDaily, dayLeft in "
                           "seconds, random); daily sends a station's daily report; notice asks for the season "
                           "notice and prints the popup code asked for (\"\" when none shows); notice left presses "
                           "its never-again button"},
                          Quest);
        runner.AddExpectation("feature",
                              {"expect feature NAME true|false", "the feature (INTEROIR, HARVEST, ...) is open or not"},
                              Feature);
        runner.AddExpectation("notice",
                              {"expect notice CODE|none",
                               "asks for the season notice, which asks for the popup CODE, or shows none"},
                              Notice);
        runner.AddExpectation("quest",
                              {"expect quest CODE clear|active|off",
                               "the quest is in progress and clear, in progress and not clear, or not in progress"},
                              QuestStanding);
    });
    return true;
}();

}  // namespace
