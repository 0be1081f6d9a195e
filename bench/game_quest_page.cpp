// What showing the note book's quest page costs when the player holds five
// listed quests and both daily quests: the rows rebuilt from the template,
// the first quest's details and icons drawn and the hall closed, then the
// page hidden again. The quest table is a small one of its own.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/bench_game.h"
#include "engine/core/harness.h"
#include "game/core/time_manager.h"
#include "game/items/save_manager.h"
#include "game/story/quest_book_ui.h"
#include "game/story/quest_manager.h"

namespace {

namespace fs = std::filesystem;
using engine::Json;

// The code doubles as the quest's name and text. Counts are strings, and the comma lists pair up
// by position: 2 Coffee and 3 Greentea_1, then 500 Dollar and 3 Heart, so an item added to one
// list needs a count in the other.
Json QuestRow(const std::string& code, const std::string& kind) {
    return {{"Code", code},       {"Kind", kind},          {"Owner", "customer6"},   {"QuestName", code},
            {"Context", code},    {"Time", "600"},         {"Repeat", ""},           {"Number", ""},
            {"Require", ""},      {"HowTo", ""},           {"GiveItem", "Coffee"},   {"GiveItemCount", "1"},
            {"NeedItem", "Coffee,Greentea_1"}, {"NeedItemCount", "2,3"}, {"GainItem", "Dollar,Heart"},
            {"GainItemCount", "500,3"}};
}

std::string QuestDataDir(const std::string& dir) {
    const fs::path data = LinkedDataDir(dir, {"JsonQuest_cn.json"});
    Json rows = Json::array();
    for (int i = 1; i <= 5; ++i) rows.push_back(QuestRow("NQuest_010" + std::to_string(i), "NormalQuest"));
    rows.push_back(QuestRow("DQuest_0001", "DailyQuest"));
    rows.push_back(QuestRow("DQuest_0002", "DailyQuest"));
    std::ofstream(data / "MySelfJson/JsonQuest_cn.json") << rows.dump();
    return data.string();
}

struct QuestPageBench {
    BenchFolder folder{"quest-page"};
    std::unique_ptr<engine::Harness> harness;
    engine::GameObject* page = nullptr;

    QuestPageBench() {
        harness = std::make_unique<engine::Harness>(BenchOptions(folder.path + "/save", QuestDataDir(folder.path)));
        harness->LoadScene("Main");
        harness->Step();
        QuestManager* quests = QuestManager::instance();
        // These codes have to match rows written by QuestDataDir, NQuest_0101 to NQuest_0105.
        for (int i = 1; i <= 5; ++i) quests->Add_Quest("NQuest_010" + std::to_string(i));
        const std::string stamp = TimeManager::instance()->Calculate_DestTime(3600.0f);
        SaveManager::instance()->Save_Quest("DQuest_0002", stamp, 6, 0);
        SaveManager::instance()->Save_Quest("DQuest_0001", stamp, 7, 0);
        quests->m_currentDailyQuestCode = "DQuest_0002";
        quests->m_finDailyQuestCode = "DQuest_0001";
        page = harness->Find("Canvas/UI_Main/Note/QuestPage");
        // Note is opened once, so the timed loop toggles only the page inside it.
        harness->Find("Canvas/UI_Main/Note")->SetActive(true);
        harness->Step();
        engine::Debug::Clear();
    }
};

void QuestPage_ShowFiveQuestsAndBothDailies(benchmark::State& state) {
    static QuestPageBench b;
    for (auto _ : state) {
        b.page->SetActive(true);
        b.harness->Step();  // the old rows and icons go at the end of the frame
        b.page->SetActive(false);
        state.PauseTiming();
        engine::Debug::Clear();
        state.ResumeTiming();
    }
    // Puts the row count beside the time, so a run that built no rows can't pass for a fast one.
    state.counters["rows"] = static_cast<double>(b.page->GetComponent<QuestBookUI>()->Rows().size());
}
BENCHMARK(QuestPage_ShowFiveQuestsAndBothDailies)->Unit(benchmark::kMicrosecond);

}  // namespace
