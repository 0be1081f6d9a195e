// What the material shop's list costs with a 200-slot sub-category: listing
// it (slots filled from the pools, display rules, the containers' layout
// rebuilt), as a tab tap does, and ResetDatas after a purchase, as every buy
// does. The shipped tables hold fewer rows, so the material table is padded.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/bench_game.h"
#include "engine/core/harness.h"
#include "game/items/item_manager.h"
#include "game/shop/shop_scroll.h"
#include "game/shop/store_manager.h"

namespace {

constexpr int kRows = 200;

struct ShopListBench {
    BenchFolder folder{"shop-list"};
    std::unique_ptr<engine::Harness> harness;
    ShopScroll* list = nullptr;

    ShopListBench() {
        engine::EngineOptions o = BenchOptions(folder.path + "/save", PaddedShopDataDir(folder.path, kRows));
        harness = std::make_unique<engine::Harness>(o);
        harness->LoadScene("Main");
        harness->Step();
        StoreManager::instance()->Open_Shop(ItemManager::SHOP_TYPE::material);
        harness->Step();
        list = StoreManager::instance()->Get_CurrentSlotScroll();
        list->ChangeSubCategory("doll", "cotton");
        harness->Step();
        engine::Debug::Clear();
    }
};

ShopListBench& Bench() {
    static ShopListBench bench;
    return bench;
}

// Alternates between "all" and "cotton": both list the 200 rows.
void ShopList_ChangeSubCategory200(benchmark::State& state) {
    ShopListBench& b = Bench();
    bool all = false;
    for (auto _ : state) {
        all = !all;
        b.list->ChangeSubCategory("doll", all ? "all" : "cotton");
        benchmark::DoNotOptimize(b.list->m_currentItemsCodes.size());
        state.PauseTiming();
        engine::Debug::Clear();
        state.ResumeTiming();
    }
    state.counters["listed"] = static_cast<double>(b.list->m_currentItemsCodes.size());
}
BENCHMARK(ShopList_ChangeSubCategory200)->Unit(benchmark::kMicrosecond);

// One item bought, then the list re-judged and laid out again.
void ShopList_ResetDatasAfterPurchase200(benchmark::State& state) {
    ShopListBench& b = Bench();
    b.list->ChangeSubCategory("doll", "cotton");
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ItemManager::instance()->Add_Item(60000 + i++ % kRows, 1);
        engine::Debug::Clear();
        state.ResumeTiming();
        b.list->ResetDatas();
    }
}
BENCHMARK(ShopList_ResetDatasAfterPurchase200)->Unit(benchmark::kMicrosecond);

}  // namespace
