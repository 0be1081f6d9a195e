// What the item registry costs: loading the whole shipped item table and
// merging the counts of a save that holds every item (done once when scene
// "Main" starts), the two look-ups every station makes, and an add with its
// write-through save.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "bench/bench_game.h"
#include "engine/core/engine.h"
#include "game/core/json_manager.h"
#include "game/items/item_manager.h"
#include "game/items/save_manager.h"


using engine::Json;

namespace {

struct ItemBench {
    BenchFolder folder{"items"};
    const std::string& dir = folder.path;
    std::unique_ptr<engine::Engine> engine;
    ItemManager* items = nullptr;

    ItemBench() {
        engine::EngineOptions o = BenchOptions(dir);
        engine = std::make_unique<engine::Engine>(o);
        engine->LoadSceneFromJson("Main", Json::parse(R"({"objects": []})"));
        items = ItemManager::instance();
        // A well-played game: a saved record for every item of the table.
        for (const ItemManager::ItemInfoPtr& info : items->Items()) items->Add_Item(info, 3);
        engine::Debug::Clear();
    }
};

ItemBench& Bench() {
    static ItemBench bench;
    return bench;
}

// As at a start: the saved counts are read from "ItemInfo.json" once per load.
// The file is put back between loads, so the save manager's copy never
// stands in for that read.
void Items_LoadTableAndMergeSaves(benchmark::State& state) {
    ItemBench& b = Bench();
    const std::string path = SaveManager::instance()->DEFAULT_PATH() + "/ItemInfo.json";
    const std::string bytes = engine::files::ReadAll(path).value_or("");
    for (auto _ : state) {
        benchmark::DoNotOptimize(b.items->Load_JsonData(LanguageManager::Language::eng));
        state.PauseTiming();
        engine::Debug::Clear();  // the store logs the table's text on every read
        engine::files::WriteAllAtomic(path, bytes);
        state.ResumeTiming();
    }
    state.counters["rows"] = static_cast<double>(b.items->Items().size());
}
BENCHMARK(Items_LoadTableAndMergeSaves)->Unit(benchmark::kMillisecond);

void Items_GetByCode(benchmark::State& state) {
    ItemBench& b = Bench();
    const int codes[] = {101, 1001, 3002, 5227, 27501};
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(b.items->Get_ItemInfo(codes[i++ % 5]));
}
BENCHMARK(Items_GetByCode);

void Items_GetByName(benchmark::State& state) {
    ItemBench& b = Bench();
    const std::string names[] = {"Dollar", "Water_Hot", "Greentea_1", "spethread_27", "thumbnail_table_1"};
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(b.items->Get_ItemInfo(names[i++ % 5]));
}
BENCHMARK(Items_GetByName);

// Each add rewrites the whole "ItemInfo.json" (one record per item) through the store.
void Items_AddWithSave(benchmark::State& state) {
    ItemBench& b = Bench();
    const int code = b.items->Get_ItemInfo(std::string("Starpowder"))->m_iItemCode;
    int64_t n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(b.items->Add_Item(code, 1));
        if (++n % 4096 == 0) engine::Debug::Clear();  // "xxxxx:" per add
    }
}
BENCHMARK(Items_AddWithSave)->Unit(benchmark::kMicrosecond);

}  // namespace
