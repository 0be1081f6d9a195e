// The shipped quest table read against the tables it names: complete rows in
// order, owners who can walk into the hall, items, texts and how-to pages that
// exist, prerequisites that lead from the first quest to every feature a quest
// opens, each quest asking for something that can make it clear, and each
// station's first quest giving what its first use needs. A failure names the
// quest and the cell.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/harness.h"
#include "engine/text/format.h"
#include "engine/text/text.h"
#include "game/core/json_manager.h"
#include "tests/support/shipped_tables.h"
#include "tests/support/test_support.h"

using engine::Json;

namespace {

Json Table(const std::string& path) { return testing_support::ShippedTable(path); }
std::string Cell(const Json& row, const char* key) { return testing_support::CellText(row, key); }
// A list cell as the quest engine cuts it: at every ",", empty parts kept.
std::vector<std::string> List(const Json& row, const char* key) { return engine::Split(Cell(row, key), ','); }
bool IsWholeCount(const std::string& text) {
    int n = 0;
    return engine::TryParseInt(text, n) && engine::ToText(n) == text && n >= 1 && n <= 9999;
}

bool IsDaily(const Json& row) { return Cell(row, "Kind") == "DailyQuest"; }

// What a daily quest's "NeedItem" counts: the name after "<kind>/", or the bare name.
std::string DailyName(const std::string& need) { return need.substr(need.find('/') + 1); }
// Names the stations report that are no item of the table.
bool ReportedOnly(const std::string& name) {
    return name == "cup_silhouette" || name == "doll_silhouette" || name.starts_with("Adventure_");
}
// Daily rewards drawn from a group when the day is drawn, and the final quest's roulette.
const std::set<std::string> kDailyRewards = {"Seed", "spethread", "Dirt", "icon_random"};

const std::vector<std::string> kKeys = {
    "Code",    "Kind",  "Owner",    "QuestName",     "Context",  "Time",          "Repeat",   "Number",
    "Require", "HowTo", "GiveItem", "GiveItemCount", "NeedItem", "NeedItemCount", "GainItem", "GainItemCount"};

// The tutorial categories a prerequisite may name.
const std::set<std::string> kTutorials = {"start",         "shop",       "plant",     "penguin",  "dollmake",
                                          "buff",          "roasting",   "catch_ool", "spinning", "adventure",
                                          "spinning_help", "dollrepair", "dolldeco"};

// The quests whose activation opens a feature.
const std::vector<std::string> kUnlocks = {"MQuest_0006", "MQuest_0008", "MQuest_0019", "MQuest_0020", "MQuest_0021",
                                           "MQuest_0024", "MQuest_0025", "MQuest_0028", "MQuest_0030", "MQuest_0032",
                                           "NQuest_0014", "NQuest_0015", "NQuest_0016", "NQuest_0017"};

// How the engine finds a quest clear; a code not listed is clear by the items
// its "NeedItem" names.
enum class ClearBy { Report, Owning, Doll, Counter, Random };
const std::map<std::string, ClearBy> kClearBy = {
    {"MQuest_0001", ClearBy::Report},  {"MQuest_0002", ClearBy::Report},  {"MQuest_0003", ClearBy::Report},
    {"MQuest_0005", ClearBy::Report},  {"MQuest_0007", ClearBy::Report},  {"MQuest_0008", ClearBy::Report},
    {"MQuest_0010", ClearBy::Report},  {"MQuest_0011", ClearBy::Report},  {"MQuest_0014", ClearBy::Report},
    {"MQuest_0015", ClearBy::Report},  {"MQuest_0016", ClearBy::Report},  {"MQuest_0018", ClearBy::Report},
    {"MQuest_0021", ClearBy::Report},  {"MQuest_0023", ClearBy::Report},  {"MQuest_0024", ClearBy::Report},
    {"MQuest_0025", ClearBy::Report},  {"MQuest_0026", ClearBy::Report},  {"MQuest_0030", ClearBy::Report},
    {"MQuest_0031", ClearBy::Report},  {"NQuest_0003", ClearBy::Report},  {"NQuest_0004", ClearBy::Report},
    {"NQuest_0006", ClearBy::Report},  {"NQuest_0012", ClearBy::Report},  {"NQuest_0013", ClearBy::Report},
    {"NQuest_0014", ClearBy::Report},  {"NQuest_0015", ClearBy::Report},  {"NQuest_0016", ClearBy::Report},
    {"NQuest_0017", ClearBy::Report},  {"NQuest_0018", ClearBy::Report},  {"NQuest_0019", ClearBy::Report},
    {"NQuest_0020", ClearBy::Report},  {"MQuest_0004", ClearBy::Owning},  {"MQuest_0006", ClearBy::Owning},
    {"MQuest_0013", ClearBy::Owning},  {"MQuest_0027", ClearBy::Owning},  {"NQuest_0001", ClearBy::Owning},
    {"NQuest_0002", ClearBy::Owning},  {"NQuest_0005", ClearBy::Owning},  {"NQuest_0007", ClearBy::Owning},
    {"NQuest_0008", ClearBy::Owning},  {"NQuest_0009", ClearBy::Owning},  {"MQuest_0020", ClearBy::Doll},
    {"MQuest_0029", ClearBy::Doll},    {"MQuest_0032", ClearBy::Doll},    {"MQuest_0033", ClearBy::Doll},
    {"MQuest_0022", ClearBy::Counter}, {"NQuest_0010", ClearBy::Counter}, {"NQuest_0011", ClearBy::Counter},
    {"RQuest_0001", ClearBy::Random},  {"RQuest_0002", ClearBy::Random},  {"RQuest_0003", ClearBy::Random},
    {"RQuest_0004", ClearBy::Random},  {"RQuest_0005", ClearBy::Random},  {"RQuest_0006", ClearBy::Random},
    {"RQuest_0007", ClearBy::Random},  {"RQuest_0008", ClearBy::Doll},    {"RQuest_0009", ClearBy::Doll},
    {"RQuest_0010", ClearBy::Doll},    {"RQuest_0011", ClearBy::Doll},    {"RQuest_0020", ClearBy::Random},
};

// A repeat quest's placeholders: its random item ("{0}"), the random count
// ("{1}", "{1}잔" cups of it) and a dollar reward by the item's price ("완성").
bool IsRandomNeed(const std::string& text) { return text.find('{') != std::string::npos; }
bool IsPriceReward(const std::string& text) { return text.find("완성") != std::string::npos; }

class QuestShippedTable : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_quests = Table("MySelfJson/JsonQuest_cn.json");
        for (const Json& row : Table("MySelfJson/JsonItemData_cn.json")) s_items[Cell(row, "VariableName")] = row;
        for (const Json& row : Table("MySelfJson/JsonOutput_cn.json")) {
            s_texts.insert(Cell(row, "Code"));
            s_contexts[Cell(row, "Code")] = Cell(row, "Context");
        }
        for (const Json& row : Table("JsonPlain/JsonHowtoTextPos_eng.json")) s_howtoPages.insert(Cell(row, "Image"));
        const Json steps = Table("JsonPlain/JsonPostProcess.json");
        for (const auto& [key, row] : steps.items()) s_postProcess.push_back(row);
    }
    static const Json* Item(const std::string& name) {
        auto it = s_items.find(name);
        return it == s_items.end() ? nullptr : &it->second;
    }
    static const Json& Row(const std::string& code) {
        for (const Json& row : s_quests)
            if (Cell(row, "Code") == code) return row;
        ADD_FAILURE() << "no row " << code;
        static const Json kNone = Json::object();
        return kNone;
    }
    static bool IsSetDoll(const std::string& name) {
        const Json* item = Item(name);
        return item && Cell(*item, "SubInfo") == "spine";
    }
    // Names and counts of a list pair, counts missing or empty read as 1.
    static std::map<std::string, int> Counted(const Json& row, const char* names, const char* counts) {
        std::map<std::string, int> out;
        const std::vector<std::string> n = List(row, names), c = List(row, counts);
        for (size_t i = 0; i < n.size(); ++i)
            if (!n[i].empty()) out[n[i]] += i < c.size() && !c[i].empty() ? engine::ParseIntOr(c[i], 0) : 1;
        return out;
    }
    // The item a post-process step of `category` makes from `itemName`, "" for none.
    static std::string Processed(const std::string& category, const std::string& itemName) {
        const Json* item = Item(itemName);
        for (const Json& step : s_postProcess)
            if (item && Cell(step, "Category") == category && Cell(step, "ItemCode") == Cell(*item, "ItemCode"))
                return Cell(step, "RewardItemCode");
        return "";
    }

    static inline Json s_quests;
    static inline std::map<std::string, Json> s_items;
    static inline std::set<std::string> s_texts, s_howtoPages;
    static inline std::map<std::string, std::string> s_contexts;
    static inline std::vector<Json> s_postProcess;
};

TEST_F(QuestShippedTable, EveryRowIsCompleteAndInNumberOrder) {
    const auto code = [](const char* prefix, int n) {
        return prefix + std::string(n < 10 ? "000" : "00") + engine::ToText(n);
    };
    std::vector<std::string> expected;
    for (int n = 1; n <= 33; ++n)
        if (n != 9 && n != 12) expected.push_back(code("MQuest_", n));
    for (int n = 1; n <= 20; ++n) expected.push_back(code("NQuest_", n));
    for (int n = 1; n <= 20; ++n)
        if (n <= 11 || n >= 16) expected.push_back(code("RQuest_", n));
    ASSERT_TRUE(s_quests.is_array());
    std::vector<std::string> codes, dailies;
    std::set<std::string> numbers;
    for (const Json& row : s_quests) {
        std::vector<std::string> keys;
        for (const auto& [key, value] : row.items()) {
            keys.push_back(key);
            EXPECT_TRUE(value.is_string()) << row.dump() << " " << key;
        }
        std::vector<std::string> wanted = kKeys;
        std::sort(keys.begin(), keys.end());
        std::sort(wanted.begin(), wanted.end());
        ASSERT_EQ(keys, wanted) << row.dump();
        const std::string rowCode = Cell(row, "Code");
        (IsDaily(row) ? dailies : codes).push_back(rowCode);
        const std::string prefix = Cell(row, "Kind") == "MandatoryQuest" ? "MQuest_"
                                   : Cell(row, "Kind") == "NormalQuest"  ? "NQuest_"
                                   : Cell(row, "Kind") == "RepeatQuest"  ? "RQuest_"
                                   : IsDaily(row)                        ? "DQuest_"
                                                                         : "?";
        EXPECT_EQ(rowCode.substr(0, 7), prefix) << rowCode << " is " << Cell(row, "Kind");
        EXPECT_EQ(Cell(row, "Repeat"), "") << rowCode;
        // The quest book finds a quest by its number: one number, its own.
        EXPECT_TRUE(IsWholeCount(Cell(row, "Number")) && numbers.insert(Cell(row, "Number")).second)
            << rowCode << " Number " << Cell(row, "Number");
    }
    EXPECT_EQ(codes, expected);
    // The first daily quest is the final one.
    ASSERT_FALSE(dailies.empty());
    EXPECT_EQ(dailies.front(), "DQuest_0001");
}

TEST_F(QuestShippedTable, OwnersCanWalkIntoTheHall) {
    std::set<std::string> hall = {"questman"};
    for (int n = 1; n <= 12; ++n) hall.insert("customer" + engine::ToText(n));
    std::set<std::string> owners;
    for (const Json& row : s_quests) {
        const std::string owner = Cell(row, "Owner");
        owners.insert(owner);
        if (owner == "tutoman") continue;  // handed out without a customer
        const std::string lower = engine::ToLowerAscii(owner);
        EXPECT_TRUE(hall.contains(lower)) << Cell(row, "Code") << " owner " << owner;
        EXPECT_TRUE(
            std::filesystem::exists(std::filesystem::path(CAFE_GAME_DATA_DIR) / "Skeletons" / (lower + ".json")))
            << Cell(row, "Code") << ": no skeleton for " << owner;
    }
    for (const char* code : {"MQuest_0001", "MQuest_0002", "MQuest_0003", "MQuest_0008"})
        EXPECT_EQ(Cell(Row(code), "Owner"), "tutoman") << code;
    EXPECT_GE(owners.size(), 10u) << "the quests come from many customers";
}

TEST_F(QuestShippedTable, EveryNameAndCountTheRowsUseExists) {
    for (const Json& row : s_quests) {
        const std::string code = Cell(row, "Code");
        for (const char* key : {"QuestName", "Context"})
            EXPECT_TRUE(s_texts.contains(Cell(row, key))) << code << " " << key << " " << Cell(row, key);
        const std::string howto = Cell(row, "HowTo");
        EXPECT_TRUE(howto.empty() || s_howtoPages.contains(howto)) << code << " HowTo " << howto;
        struct Pair {
            const char* names;
            const char* counts;
            bool countPerName;  // a count for every name, none left over
        };
        for (const Pair& p : {Pair{"GiveItem", "GiveItemCount", false}, Pair{"NeedItem", "NeedItemCount", true},
                              Pair{"GainItem", "GainItemCount", true}}) {
            const std::vector<std::string> names = List(row, p.names), counts = List(row, p.counts);
            EXPECT_TRUE(p.countPerName ? counts.size() == names.size() : counts.size() <= names.size())
                << code << " " << p.names << " and " << p.counts;
            const bool need = std::string(p.names) == "NeedItem";
            const bool randomNeed = need && IsRandomNeed(Cell(row, "NeedItem"));
            for (size_t i = 0; i < names.size(); ++i) {
                const bool empty = names[i].empty() && (i >= counts.size() || counts[i].empty());
                if (empty && names.size() == 1) continue;  // an unused cell
                const bool counterOnly = names[i].empty() && need;
                const std::string name = IsDaily(row) && need ? DailyName(names[i]) : names[i];
                const bool daily = IsDaily(row) && i == 0 &&
                                   (need ? ReportedOnly(name) : kDailyRewards.contains(name));
                EXPECT_TRUE(counterOnly || daily || randomNeed || Item(name))
                    << code << " " << p.names << " names " << name;
                const bool placeholder = i < counts.size() && ((need && IsRandomNeed(counts[i])) ||
                                                               (!need && IsPriceReward(counts[i]) && names[i] == "Dollar"));
                EXPECT_TRUE(i >= counts.size() || placeholder || IsWholeCount(counts[i]))
                    << code << " " << p.counts << " " << counts[i];
            }
        }
        // The hand-in cuts a heart reward above 20 to 20.
        const auto gains = Counted(row, "GainItem", "GainItemCount");
        EXPECT_FALSE(gains.empty()) << code << " rewards nothing";
        EXPECT_LE(gains.contains("Heart") ? gains.at("Heart") : 0, 20) << code;
    }
}

TEST_F(QuestShippedTable, PrerequisitesAreEarlierQuestsOrTutorials) {
    std::set<std::string> earlier;
    int timedSides = 0, tutorialSides = 0;
    for (const Json& row : s_quests) {
        const std::string code = Cell(row, "Code");
        const bool side = Cell(row, "Kind") == "NormalQuest";
        const std::vector<std::string> require = List(row, "Require");
        if (require != std::vector<std::string>{""}) {
            bool tutorial = false;
            for (const std::string& entry : require) {
                tutorial = tutorial || kTutorials.contains(entry);
                EXPECT_TRUE(earlier.contains(entry) || kTutorials.contains(entry)) << code << " requires " << entry;
            }
            tutorialSides += side && tutorial;
        } else if (!IsDaily(row)) {
            EXPECT_EQ(code, "MQuest_0001") << "only the first quest needs nothing";
        }
        const std::string time = Cell(row, "Time");
        if (!time.empty() && Cell(row, "Kind") == "RepeatQuest") {
            // Seconds for each cup asked.
            EXPECT_TRUE(time.ends_with("*{") && IsWholeCount(time.substr(0, time.size() - 2))) << code << " Time " << time;
            EXPECT_TRUE(IsRandomNeed(List(row, "NeedItemCount").front())) << code << " times a count of its own";
        } else if (!time.empty()) {
            EXPECT_TRUE(IsWholeCount(Cell(row, "Time"))) << code << " Time " << Cell(row, "Time");
            EXPECT_TRUE(side) << code << ": main quests run without a deadline";
            ++timedSides;
        }
        earlier.insert(code);
    }
    EXPECT_EQ(tutorialSides, 1);
    EXPECT_EQ(timedSides, 2);
}

TEST_F(QuestShippedTable, EveryUnlockIsReachedFromTheFirstQuest) {
    // Quests that cannot clear before later features land: the screenshot is
    // reported with the online services, and spirits only come once a
    // tutorial opens them. Nothing on the way to a feature may wait on them.
    const std::set<std::string> waiting = {"MQuest_0007", "MQuest_0027"};
    std::set<std::string> codes, handedIn;
    for (const Json& row : s_quests) codes.insert(Cell(row, "Code"));
    for (bool grew = true; grew;) {
        grew = false;
        for (const Json& row : s_quests) {
            const std::string code = Cell(row, "Code");
            if (waiting.contains(code) || handedIn.contains(code)) continue;
            const std::vector<std::string> require = List(row, "Require");
            // A follow-up is queued whatever its tutorial entries say.
            const bool ready = std::all_of(require.begin(), require.end(), [&](const std::string& entry) {
                return !codes.contains(entry) || handedIn.contains(entry);
            });
            if (ready) grew = handedIn.insert(code).second;
        }
    }
    for (const std::string& code : kUnlocks) EXPECT_TRUE(handedIn.contains(code)) << code << " is never offered";
}

TEST_F(QuestShippedTable, EveryQuestAsksForWhatMakesItClear) {
    for (const Json& row : s_quests) {
        if (IsDaily(row)) continue;  // the stations' reports count them
        const std::string code = Cell(row, "Code");
        const std::vector<std::string> names = List(row, "NeedItem"), counts = List(row, "NeedItemCount");
        const auto by = kClearBy.find(code);
        for (size_t i = 0; i < names.size(); ++i) {
            const Json* item = Item(names[i]);
            // The hand-in takes what a quest names: never a machine, a piece of
            // furniture or a ticket the player keeps.
            EXPECT_TRUE(!item || Cell(*item, "ItemMaxCount") != "1") << code << " would take " << names[i];
            if (by == kClearBy.end()) {
                // The poll clears it by these items; a doll never counts there.
                EXPECT_TRUE(item && !IsSetDoll(names[i])) << code << " asks for " << names[i];
                continue;
            }
            switch (by->second) {
                case ClearBy::Report:
                    // The poll would take back a reported clear.
                    EXPECT_TRUE(names[i].empty() && (i >= counts.size() || counts[i].empty()))
                        << code << " names " << names[i];
                    break;
                case ClearBy::Owning: EXPECT_FALSE(IsSetDoll(names[i])) << code; break;
                case ClearBy::Doll: EXPECT_TRUE(IsSetDoll(names[i])) << code << " asks for " << names[i]; break;
                case ClearBy::Counter: EXPECT_EQ(names[i], "") << code; break;
                case ClearBy::Random:
                    // The first entry stands for the random item(s); the rest only pad a set of three.
                    EXPECT_TRUE(i == 0 ? IsRandomNeed(names[i]) : names[i].empty()) << code << " names " << names[i];
                    break;
            }
        }
    }
    // The spirits' check reads how many of them are asked from the first count.
    EXPECT_TRUE(IsWholeCount(List(Row("MQuest_0027"), "NeedItemCount").front()));
    // The doll-set request draws three different set dolls without a note.
    int askable = 0;
    for (const auto& [name, item] : s_items) askable += IsSetDoll(name) && Cell(item, "Note").empty();
    EXPECT_GE(askable, 3);
    EXPECT_EQ(List(Row("RQuest_0020"), "NeedItemCount").size(), 3u);
}

TEST_F(QuestShippedTable, RepeatRequestsFitTheBubbleWithTheLongestDrink) {
    // The bubble cuts a line wider than 1300 units (font 30; a space, "." or digit a third).
    const auto width = [](const std::string& text) {
        int w = 0;
        for (const engine::TextChar& c : engine::Utf16Chars(text))
            w += c.codePoint == U' ' || c.codePoint == U'.' || (c.codePoint >= U'0' && c.codePoint <= U'9') ? 10 : 30;
        return w;
    };
    std::string longest;
    for (const auto& [name, item] : s_items)
        if (Cell(item, "Category") == "Tea" && width(Cell(item, "KorName")) > width(longest))
            longest = Cell(item, "KorName");
    for (const Json& row : s_quests) {
        if (Cell(row, "Kind") != "RepeatQuest") continue;
        const std::string text = engine::FormatSafe(s_contexts[Cell(row, "Context")], longest, 3);
        EXPECT_LE(width(text), 1300) << Cell(row, "Code") << ": " << text;
    }
}

TEST_F(QuestShippedTable, StationQuestsGiveWhatTheirFirstUseNeeds) {
    const Json& garden = Row("MQuest_0008");
    const auto seedlings = Counted(garden, "GiveItem", "GiveItemCount");
    const std::map<std::string, int> plant = {{"Pot_S_8", 1}, {"Dirt1", 1}, {"TeaTree_Seed", 1}};
    EXPECT_EQ(seedlings, plant);
    // The seed grows in the pot it comes with.
    EXPECT_TRUE(engine::Contains(Cell(*Item("TeaTree_Seed"), "Note"), Cell(*Item("Pot_S_8"), "SubInfo")));

    // Drying and roasting: a gift that the station turns into what is asked.
    for (const auto& [code, step] : {std::pair{"MQuest_0017", "Dry"}, std::pair{"MQuest_0019", "Roasting"}}) {
        const std::string asked = List(Row(code), "NeedItem").front();
        bool makes = false;
        for (const auto& [gift, count] : Counted(Row(code), "GiveItem", "GiveItemCount"))
            makes = makes || Processed(step, gift) == asked;
        EXPECT_TRUE(makes) << code << " gives nothing the " << step << " step makes into " << asked;
    }

    // Doll making: the kit sews the very set doll the quest asks for.
    const Json& workshop = Row("MQuest_0020");
    const std::string doll = List(workshop, "NeedItem").front();
    ASSERT_TRUE(IsSetDoll(doll)) << doll;
    const std::string set = doll.substr(doll.find('_') + 1);
    const auto kit = Counted(workshop, "GiveItem", "GiveItemCount");
    int cottonNeed = 0;
    for (const char* part : {"head", "body", "ear", "leg", "tail"}) {
        const std::string paper = std::string("paper_") + part + "_" + set;
        ASSERT_TRUE(kit.contains(paper) && Item(paper)) << paper;
        cottonNeed += std::max(1, engine::ParseIntOr(Cell(*Item(paper), "Note"), 1));
    }
    const std::string tint = Cell(*Item("paper_head_" + set), "ColorTint");
    int threads = 0, cotton = 0;
    for (const auto& [name, count] : kit) {
        const Json& item = *Item(name);
        if (Cell(item, "SubCategory") == "thread" && Cell(item, "ColorTint") == tint) threads += count;
        if (Cell(item, "SubCategory") == "cotton" && Cell(item, "SubInfo") != "pack") cotton += count;
    }
    EXPECT_GE(threads, 5) << "one thread of the set's tint per part";
    EXPECT_GE(cotton, cottonNeed);

    // Interior: a piece no shop sells yet.
    const std::string piece = List(Row("MQuest_0006"), "GiveItem").front();
    ASSERT_TRUE(Item(piece)) << piece;
    EXPECT_EQ(Cell(*Item(piece), "Category"), "interior");
    EXPECT_EQ(Cell(*Item(piece), "ShopType"), "");
}

TEST_F(QuestShippedTable, TheStoreServesTheShippedFile) {
    engine::Harness harness(testing_support::GameOptions());
    harness.engine().LoadSceneFromJson(
        "Main", Json::parse(R"({"objects": [{"name": "JsonManager", "components": [{"type": "JsonManager"}]}]})"));
    harness.Step();
    const std::optional<Json> served = JsonManager::instance()->Get_JsonData("JsonQuest.json", true);
    ASSERT_TRUE(served);
    EXPECT_EQ(*served, Table("MySelfJson/JsonQuest_cn.json"));
}

}  // namespace
