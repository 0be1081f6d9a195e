// UI event passes over a canvas of 2,000 buttons (each an image with a text
// label): hit test and dispatch of a tap, and a hit test that finds nothing.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/engine.h"
#include "engine/ui/ui.h"

using namespace engine;

namespace {
EngineOptions UIBenchOptions() {
    EngineOptions o;
    o.persistentDir = (std::filesystem::temp_directory_path() / "cafe-bench-ui").string();
    return o;
}

// 40 columns x 50 rows of buttons in a grid that leaves the top 100 pixels free.
void LoadButtonGrid(Engine& e, int* clicks) {
    Json buttons = Json::array();
    for (int i = 0; i < 2000; ++i) {
        Json label{{"name", "Label"},
                   {"rect", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}}},
                   {"components", {Json{{"type", "Text"}, {"text", std::to_string(i)}}}}};
        buttons.push_back(Json{{"name", "B" + std::to_string(i)},
                               {"rect", Json::object()},
                               {"components", {Json{{"type", "Image"}}, Json{{"type", "Button"}}}},
                               {"children", {label}}});
    }
    Json grid{{"name", "Grid"},
              {"rect", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"offsetMax", {0, -100}}}},
              {"components", {Json{{"type", "GridLayoutGroup"}, {"cellSize", {25, 35}}, {"spacing", {2, 2}},
                                   {"constraint", "FixedColumnCount"}, {"constraintCount", 40}}}},
              {"children", buttons}};
    Json canvas{{"name", "Canvas"}, {"rect", Json::object()}, {"components", {Json{{"type", "Canvas"}}}}, {"children", {grid}}};
    e.LoadSceneFromJson("BenchUI", Json{{"objects", {canvas}}});
    e.Frame(0.025f);
    for (Button* b : FindObjectsOfType<Button>()) b->onClick.AddListener([clicks] { ++*clicks; });
}

// A tap on the first button: the backward walk visits every later widget first.
void BM_UITapPass2000Widgets(benchmark::State& state) {
    Engine e(UIBenchOptions());
    int clicks = 0;
    LoadButtonGrid(e, &clicks);
    UISystem* ui = UISystem::Current();
    Vector2 p = *ui->ScreenPointOf(e.FindByPath("Canvas/Grid/B0"));
    for (auto _ : state) {
        ui->ProcessPointer(true, true, false, p);
        ui->ProcessPointer(false, false, true, p);
    }
    if (clicks != static_cast<int>(state.iterations())) state.SkipWithError("taps did not click");
    state.counters["passes/s"] = benchmark::Counter(2.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_UITapPass2000Widgets)->Unit(benchmark::kMicrosecond);

// A point over no widget: the whole canvas is tested.
void BM_UIRaycastMiss2000Widgets(benchmark::State& state) {
    Engine e(UIBenchOptions());
    int clicks = 0;
    LoadButtonGrid(e, &clicks);
    UISystem* ui = UISystem::Current();
    for (auto _ : state) benchmark::DoNotOptimize(ui->Raycast({540, 1900}));
}
BENCHMARK(BM_UIRaycastMiss2000Widgets)->Unit(benchmark::kMicrosecond);

// A whole frame with nothing pressed: canvas upkeep, layout checks, over-UI answer.
void BM_UIIdleFrame2000Widgets(benchmark::State& state) {
    Engine e(UIBenchOptions());
    int clicks = 0;
    LoadButtonGrid(e, &clicks);
    for (auto _ : state) e.Frame(0.025f);
}
BENCHMARK(BM_UIIdleFrame2000Widgets)->Unit(benchmark::kMicrosecond);

}  // namespace
