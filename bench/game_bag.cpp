// What a tab change of the bag costs with 200 owned items listed: the slots
// rebound, the tab row marked and the grid's layout rebuilt at once, as a
// tap on a sub-category tab does. The shipped tables hold fewer items, so the
// material shop's table is padded with copies of owned items' rows.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "bench/bench_game.h"
#include "engine/core/harness.h"
#include "game/items/item_manager.h"
#include "game/shop/inventory_scroll.h"
#include "game/shop/store_manager.h"

namespace {

constexpr int kOwned = 200;

struct BagBench {
    BenchFolder folder{"bag"};
    const std::string& dir = folder.path;
    std::unique_ptr<engine::Harness> harness;
    InventoryScroll* bag = nullptr;

    BagBench() {
        engine::EngineOptions o = BenchOptions(dir + "/save", PaddedShopDataDir(dir, kOwned));
        harness = std::make_unique<engine::Harness>(o);
        harness->LoadScene("Main");
        harness->Step();
        for (int i = 0; i < kOwned; ++i)
            if (auto item = ItemManager::instance()->Get_ItemInfo(60000 + i)) item->m_iItemCount = 1 + i % 7;
        StoreManager::instance()->Open_Bag();
        harness->Step();
        bag = harness->Find("Canvas/Bag")->GetComponent<InventoryScroll>();
        bag->ChangeCategory("doll");
        harness->Step();
        engine::Debug::Clear();
    }
};

BagBench& Bench() {
    static BagBench bench;
    return bench;
}

// Alternates between "all" and "cotton": both list the 200 items.
void Bag_ChangeSubCategory200(benchmark::State& state) {
    BagBench& b = Bench();
    bool all = false;
    for (auto _ : state) {
        all = !all;
        b.bag->ChangeSubCategory("doll", all ? "all" : "cotton");
        benchmark::DoNotOptimize(b.bag->m_currentItemsCodes.size());
        state.PauseTiming();
        engine::Debug::Clear();
        state.ResumeTiming();
    }
    state.counters["listed"] = static_cast<double>(b.bag->m_currentItemsCodes.size());
}
BENCHMARK(Bag_ChangeSubCategory200)->Unit(benchmark::kMicrosecond);

}  // namespace
