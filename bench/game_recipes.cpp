// What the kitchen's recipe table costs: nothing of it is cached, so every
// order draw re-reads the shipped recipe table and rescans the item registry
// and the five saved displays. The worst order choice of a seat is 51 draws.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/bench_game.h"
#include "engine/core/engine.h"
#include "game/items/item_manager.h"
#include "game/items/save_manager.h"
#include "game/production/area_kitchen.h"


using engine::Json;

namespace {

struct KitchenBench {
    BenchFolder folder{"kitchen"};
    const std::string& dir = folder.path;
    std::unique_ptr<engine::Engine> engine;
    Area_Kitchen* kitchen = nullptr;

    KitchenBench() {
        engine::EngineOptions o = BenchOptions(dir);
        engine = std::make_unique<engine::Engine>(o);
        engine->LoadSceneFromJson("Main", Json::parse(R"({"objects": [
          {"name": "AreaManager", "components": [{"type": "AreaManager",
             "m_Area": [null, null, null, null, null, {"ref": "AreaManager/Kitchen"}, null, null]}],
           "children": [{"name": "Kitchen", "components": [{"type": "Area_Kitchen", "m_eFlag": 32}]}]}]})"));
        ItemManager* items = ItemManager::instance();
        // A stocked kitchen: every material bought, the first sixty on the displays.
        std::vector<int> stocked;
        for (const ItemManager::ItemInfoPtr& info : items->Get_ItemInfos_By_Category("tea_mat")) {
            items->Add_Item(info, 1);
            stocked.push_back(info->m_iItemCode);
        }
        stocked.resize(60, 0);
        for (int display = 0; display < 5; ++display)
            SaveManager::instance()->Save_KichenDisplayInfo(
                display, std::vector<int>(stocked.begin() + display * 12, stocked.begin() + display * 12 + 12));
        kitchen = engine::FindObjectOfType<Area_Kitchen>();
        engine->Frame(1.0f / 60.0f);  // the kitchen's start
        engine::Debug::Clear();
    }
};

KitchenBench& Bench() {
    static KitchenBench bench;
    return bench;
}

void Kitchen_InitializeRecipe(benchmark::State& state) {
    KitchenBench& b = Bench();
    for (auto _ : state) {
        b.kitchen->Initialize_Recipe();
        benchmark::DoNotOptimize(b.kitchen->m_iOrderList.data());
        state.PauseTiming();
        engine::Debug::Clear();  // the store logs the table's text on every read
        state.ResumeTiming();
    }
    state.counters["rows"] = static_cast<double>(b.kitchen->m_recipeDict.size());
    state.counters["orderable"] = static_cast<double>(b.kitchen->m_iOrderList.size());
}
BENCHMARK(Kitchen_InitializeRecipe)->Unit(benchmark::kMicrosecond);

// A seat whose customer drinks nothing the kitchen can make draws 51 times.
void Kitchen_WorstOrderChoice(benchmark::State& state) {
    KitchenBench& b = Bench();
    for (auto _ : state) {
        for (int draw = 0; draw < 51; ++draw) benchmark::DoNotOptimize(b.kitchen->Get_RendomMenu());
        state.PauseTiming();
        engine::Debug::Clear();
        state.ResumeTiming();
    }
}
BENCHMARK(Kitchen_WorstOrderChoice)->Unit(benchmark::kMillisecond);

}  // namespace
