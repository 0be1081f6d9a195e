// What a quest request bubble costs to fill when its request is long: a
// 1400-unit line measured, cut character by character to width and sized.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/bench_game.h"
#include "engine/core/engine.h"
#include "game/story/button_quest_chat.h"
#include "game/story/quest_manager.h"

using engine::Json;

namespace {

// Holds one bubble in a scene made from inline JSON, plus the one quest it shows. The folder is
// declared before the engine, so it is destroyed after it and is still there while the engine
// shuts down.
struct QuestChatBench {
    BenchFolder folder{"quest-chat"};
    std::unique_ptr<engine::Engine> engine;
    ButtonQuestChat* bubble = nullptr;

    QuestChatBench() {
        engine = std::make_unique<engine::Engine>(BenchOptions(folder.path));
        const Json side = Json::parse(R"({"rect": {"sizeDelta": [410, 100]}, "children": [
            {"name": "MiddleTextNormal", "rect": {"sizeDelta": [360, 50]}, "components": [{"type": "Text"}]}]})");
        Json left = side, right = side;
        left["name"] = "left";
        right["name"] = "right";
        // Json::array is spelled out so that a single entry still makes a list; bare braces around
        // one object are ambiguous. The tail's ref is a path from the scene's root and has to
        // follow the names given here.
        Json bubbleObject = {{"name", "QuestChatBox0"},
                             {"rect", Json::object()},
                             {"components", Json::array({{{"type", "ButtonQuestChat"},
                                                          {"m_fontSize", 30},
                                                          {"m_emptySpace", 20},
                                                          {"m_tail", {{"ref", "QuestChatBox0/Tail"}}}}})},
                             {"children", Json::array({left, right,
                                                       {{"name", "Tail"}, {"rect", {{"anchoredPosition", {300, 0}}}}}})}};
        engine->LoadSceneFromJson("Main", Json{{"objects", Json::array({bubbleObject})}});
        auto row = std::make_shared<questData>();
        // Init in the timed loop is given this same code, so the two have to change together.
        row->Code("NQuest_0999");
        row->Kind("NormalQuest");
        // 46 letters and two digits: 1400 units, cut to 44 letters and "...".
        row->Context(std::string(46, 'a') + "11");
        QuestManager::instance()->Add_QuestData(row);
        bubble = engine::FindObjectOfType<ButtonQuestChat>(true);
        engine->Frame(1.0f / 60.0f);
        engine::Debug::Clear();
    }
};

void QuestChat_InitLongLine(benchmark::State& state) {
    // Static, because the library may call this function several times while it settles the
    // iteration count; the scene is built once, before the timed loop.
    static QuestChatBench b;
    for (auto _ : state) {
        b.bubble->Init("NQuest_0999", 1, true, -1);
        benchmark::DoNotOptimize(b.bubble->m_context.size());
    }
}
BENCHMARK(QuestChat_InitLongLine)->Unit(benchmark::kMicrosecond);

}  // namespace
