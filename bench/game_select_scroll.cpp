// What a selection list costs per frame with 100 entries: its frame step
// alone (snap positions rebuilt, centred index found, easing, label, hooks),
// and a whole engine frame with the list shown, layout and drawing included.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench/bench_game.h"
#include "engine/core/harness.h"
#include "game/items/item_manager.h"
#include "game/ui/widgets/select_scroll.h"


namespace {

constexpr int kEntries = 100;

struct ListBench {
    BenchFolder folder{"list"};
    const std::string& dir = folder.path;
    std::unique_ptr<engine::Harness> harness;
    SelectScroll* list = nullptr;

    ListBench() {
        engine::EngineOptions o = BenchOptions(dir);
        harness = std::make_unique<engine::Harness>(o);
        harness->LoadScene("Main");
        harness->Step();
        engine::GameObject* go = engine::Instantiate(engine::Resources::LoadTemplate("SelectScroll"),
                                                     harness->Find("Canvas")->transform());
        list = go->GetComponent<SelectScroll>();
        std::vector<int> codes;
        const auto& items = ItemManager::instance()->Items();
        for (int i = 0; i < kEntries && !items.empty(); ++i) codes.push_back(items[i % items.size()]->m_iItemCode);
        list->Initialize(codes, nullptr, true);
        harness->Step();
        engine::Debug::Clear();
    }
};

ListBench& Bench() {
    static ListBench bench;
    return bench;
}

// The scroll bar moves between frames as a drag would, so the centred index
// and the label change.
void SelectScroll_FrameStep100(benchmark::State& state) {
    ListBench& b = Bench();
    float value = 0.0f;
    for (auto _ : state) {
        value = value >= 1.0f ? 0.0f : value + 0.013f;
        b.list->m_scrollbar->SetValue(value);
        b.list->Update();
        benchmark::DoNotOptimize(b.list->m_currentIndex);
    }
}
BENCHMARK(SelectScroll_FrameStep100);

void SelectScroll_EngineFrame100(benchmark::State& state) {
    ListBench& b = Bench();
    for (auto _ : state) b.harness->Step();
}
BENCHMARK(SelectScroll_EngineFrame100);

}  // namespace
