// What a frame of the spinning area costs while the wheel turns: by hand
// (a finger held on the wheel, going clockwise a step a frame: two or three
// point queries, one turn and a gauge step) and automatically (the wheel
// turns by itself, the wool ball grows, the area counts down). Both are
// whole game frames; the ball never fills by hand, so every frame turns.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "bench/bench_game.h"
#include "engine/core/harness.h"
#include "engine/world/world_camera.h"
#include "game/dolls/spinning_gauge.h"
#include "game/dolls/spinning_inputs.h"
#include "game/dolls/spinning_wheel.h"
#include "game/dolls/ui_spinning.h"
#include "game/items/item_manager.h"
#include "game/ui/main/area_manager.h"
#include "game/ui/main/ui_manager.h"

namespace {

struct SpinningBench {
    BenchFolder folder{"spinning"};
    std::unique_ptr<engine::Harness> harness;
    UI_Spinning* screen = nullptr;
    SpinningWheel* wheel = nullptr;
    int step = 0;

    SpinningBench() {
        engine::EngineOptions options = BenchOptions(folder.path);
        options.settings["areas.open"] = "all";
        harness = std::make_unique<engine::Harness>(options);
        harness->LoadScene("Main");
        harness->Wait(4.5);
        AreaManager::instance()->Change_Area(AreaManager::Area_Flag::Doll_Spnning);
        harness->Step(60);
        screen = engine::ComponentAs<UI_Spinning>(UIManager::instance()->UI_SPINNING());
        wheel = harness->Find("AreaManager/Doll_Spnning/Wheel")->GetComponent<SpinningWheel>();
        ItemManager* items = ItemManager::instance();
        const int wool = items->Get_ItemInfo(std::string("Soul_Downy"))->m_iItemCode;
        const int thread = items->Get_ItemInfo(std::string("thread_27"))->m_iItemCode;
        items->Add_Item(wool, 1);
        items->Add_Item(thread, 1);
        screen->m_spinningGauge->m_amountManual = 0.0f;
        screen->WoolInput()->Add_Item(wool);
        screen->ThreadInput()->Add_Item(thread);
        harness->Step();
        engine::Debug::Clear();
    }
    engine::Vector2 OnWheel(float degrees) const {
        const float a = degrees * std::numbers::pi_v<float> / 180.0f;
        const engine::Vector3 at = wheel->transform()->position() + engine::Vector3{std::cos(a), std::sin(a), 0.0f};
        const engine::Vector3 s = engine::Camera::main()->WorldToScreenPoint(at);
        return {s.x, s.y};
    }
    // Clockwise, 9 degrees a frame: a fast drag.
    void NextFrame() {
        harness->PointerMove(OnWheel(90.0f - 9.0f * static_cast<float>(++step)));
        harness->Step();
    }
};

void BM_SpinningFrameByHand(benchmark::State& state) {
    SpinningBench bench;
    bench.harness->PointerDown(bench.OnWheel(90.0f));
    bench.harness->Step();
    for (auto _ : state) bench.NextFrame();
    state.counters["speed"] = bench.wheel->Speed();
    bench.harness->PointerUp(bench.OnWheel(0.0f));
}
BENCHMARK(BM_SpinningFrameByHand)->Unit(benchmark::kMicrosecond);

void BM_SpinningFrameAutomatic(benchmark::State& state) {
    SpinningBench bench;
    bench.screen->SetGame(600.0f, true, true);
    bench.harness->Step();
    for (auto _ : state) bench.harness->Step();
    state.counters["auto"] = bench.screen->IsAuto() ? 1 : 0;
}
BENCHMARK(BM_SpinningFrameAutomatic)->Unit(benchmark::kMicrosecond);

}  // namespace
