// What a story talk costs as its balloons pile up: one speaker's six rows,
// each a clone of the balloon template sized from its text, every older
// balloon moved up again on each new one; then the end row clears them.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/bench_game.h"
#include "engine/core/engine.h"
#include "game/core/database_manager.h"
#include "game/story/story_manager.h"

using engine::Json;

namespace {

struct StageBench {
    BenchFolder folder{"story_stage"};
    std::unique_ptr<engine::Engine> engine;

    StageBench() {
        engine = std::make_unique<engine::Engine>(BenchOptions(folder.path));
        engine->LoadSceneFromJson("Main", Json::parse(R"({"objects": [
          {"name": "Canvas", "components": [{"type": "Canvas"}],
           "children": [{"template": "StoryStage", "name": "StoryManager"}]}]})"));
        DataBaseManager::StoryChapter rows;
        for (int i = 1; i <= 7; ++i) {
            auto row = std::make_shared<StoryCommonData>();
            row->Chapter("Bench");
            row->Templet(i < 7 ? "TalkLeft" : "End");
            row->Resource({"Hana", i == 1 ? "idle" : ""});
            row->Korcontext("A line long enough to size the balloon, number " + std::to_string(i) + ".");
            rows.TryAdd("Bench_" + std::to_string(i), row);
        }
        DataBaseManager::instance()->m_customerStoryDict6.GetOrAdd("Bench") = rows;
        engine->Frame(1.0f / 60.0f);
        engine::Debug::Clear();
    }
};

void Story_TalkRowRestacksSixBalloons(benchmark::State& state) {
    static StageBench b;
    StoryManager* stage = StoryManager::instance();
    for (auto _ : state) {
        stage->Play_Story("customer6", "Bench", true, false);
        for (int i = 0; i < 6; ++i) stage->OnClick_Go();  // five more balloons, then the end row
        b.engine->Frame(1.0f / 60.0f);                     // the balloons go at the end of the frame
    }
}
BENCHMARK(Story_TalkRowRestacksSixBalloons)->Unit(benchmark::kMicrosecond);

}  // namespace
