#pragma once
// Scene "Main" as shipped over a fresh save folder, with a quest table of
// the test's own: the fixture tests/data/quests/JsonQuest_cn.json (a short
// main chain from MQuest_0001, side quests, the doll-note quests, a repeated
// code) or rows made by Row().
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/math/random.h"
#include "engine/text/datetime.h"
#include "game/core/time_manager.h"
#include "game/items/save_manager.h"
#include "game/story/quest_manager.h"
#include "tests/ui/main/main_scene_test.h"

namespace quest_test {

using engine::Json;
using Record = SaveManager::QuestSaveInfo;

// A row with every key of the table; cells not given are "".
inline Json Row(const std::string& code, const std::string& kind, const std::string& require = "",
                const Json& cells = Json::object()) {
    Json row = {{"Code", code},       {"Kind", kind},        {"Owner", "customer1"}, {"QuestName", ""},
                {"Context", ""},      {"Time", ""},          {"Repeat", ""},         {"Number", ""},
                {"Require", require}, {"HowTo", ""},         {"GiveItem", ""},       {"GiveItemCount", ""},
                {"NeedItem", ""},     {"NeedItemCount", ""}, {"GainItem", ""},       {"GainItemCount", ""}};
    for (const auto& [key, value] : cells.items()) row[key] = value;
    return row;
}

class QuestScene : public ui_test::MainScene {
protected:
    void SetUp() override {
        MainScene::SetUp();
        FreshSave();
    }
    void TearDown() override {
        engine::Random::ClearScript();
        MainScene::TearDown();
    }

    // The data folder is the shipped one but for the quest table.
    void UseQuestTable(const Json& rows) { UseQuestTableText(rows.dump()); }
    // The table of a fixture folder under tests/data.
    void UseQuestFixture(const std::string& folder = "quests") {
        const std::string fixture = std::string(CAFE_TEST_DATA_DIR) + "/" + folder + "/JsonQuest_cn.json";
        std::optional<std::string> text = engine::files::ReadAll(fixture);
        ASSERT_TRUE(text) << fixture;
        UseQuestTableText(*text);
    }
    void UseQuestTableText(const std::string& text) {
        namespace fs = std::filesystem;
        if (m_questData.empty()) {
            m_questData = testing_support::FreshDir(testing_support::TestName() + "-quests");
            const fs::path data = m_questData;
            fs::create_directories(data / "MySelfJson");
            for (const auto& entry : fs::directory_iterator(CAFE_GAME_DATA_DIR))
                if (entry.path().filename() != "MySelfJson")
                    fs::create_directory_symlink(entry.path(), data / entry.path().filename());
            for (const auto& entry : fs::directory_iterator(fs::path(CAFE_GAME_DATA_DIR) / "MySelfJson"))
                if (entry.path().filename() != "JsonQuest_cn.json")
                    fs::create_symlink(entry.path(), data / "MySelfJson" / entry.path().filename());
            m_options.dataDir = m_questData;
        }
        ASSERT_TRUE(engine::files::WriteAllAtomic(m_questData + "/MySelfJson/JsonQuest_cn.json", text));
    }

    static QuestManager& Q() { return *QuestManager::instance(); }
    // The saved record; code "<none>" when there is none.
    static Record Saved(const std::string& code) {
        if (std::optional<Record> saved = SaveManager::instance()->Get_QuestInfo(code)) return *saved;
        Record none;
        none.m_strCode = "<none>";
        return none;
    }
    static void Put(const std::string& code, const std::string& time, int slot, int complete) {
        SaveManager::instance()->Save_Quest(code, time, slot, complete);
    }
    static std::string General(const std::string& key) { return SaveManager::instance()->Get_GeneralInfo(key); }
    // Seconds from now until a saved stamp.
    static double SecondsLeft(const std::string& stamp) { return TimeManager::instance()->Calculate_TimeDiff(stamp); }
    // The game closed and started again over the same save folder and data.
    void Restart() {
        std::string why;
        ASSERT_TRUE(H().Restart(&why)) << why;
        H().Step();
    }
    // The active quests, handed in one after the other from the head.
    static void HandInAll() {
        while (!Q().m_currentQuestCodes.empty()) Q().Hand_In(Q().m_currentQuestCodes.front());
    }

    std::string m_questData;
};

}  // namespace quest_test
