// What building the chapter state costs at the first start of a new game over
// the shipped story tables: every customer's story and chat masks derived
// (each customer's chapters checked twice over for every mask), Hana's
// counters set up and every mask written to the save.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/bench_game.h"
#include "engine/core/harness.h"
#include "game/items/save_manager.h"
#include "game/story/story_manager.h"

namespace {

struct StoryBench {
    BenchFolder folder{"story"};
    std::unique_ptr<engine::Harness> harness;
    engine::GameObject* host = nullptr;

    StoryBench() {
        harness = std::make_unique<engine::Harness>(BenchOptions(folder.path + "/save"));
        harness->LoadScene("Main");
        harness->Step();
        engine::Debug::Clear();
    }

    // A new game again: no saved masks or diary count, and a component that has not started.
    StoryManager* Fresh() {
        SaveManager* save = SaveManager::instance();
        for (const char* customer : StoryManager::kStoryCustomers) {
            save->Save_GeneralInfo(std::string(customer) + "_StoryChapter", "");
            save->Save_GeneralInfo(std::string(customer) + "_ChatChapter", "");
        }
        save->Save_GeneralInfo("hana_StoryChapter", "");
        save->Save_GeneralInfo("hana_diaryCount", "");
        if (host) engine::Destroy(host);
        host = engine::GameObject::Create("StoryBench");
        return host->AddComponent<StoryManager>();
    }
};

void Story_InitDataOfANewGame(benchmark::State& state) {
    static StoryBench b;
    for (auto _ : state) {
        state.PauseTiming();
        StoryManager* stories = b.Fresh();
        state.ResumeTiming();
        stories->Init_Data();
        benchmark::DoNotOptimize(stories->m_StoryOpen.size());
        state.PauseTiming();
        engine::Debug::Clear();
        state.ResumeTiming();
    }
}
BENCHMARK(Story_InitDataOfANewGame)->Unit(benchmark::kMillisecond);

}  // namespace
