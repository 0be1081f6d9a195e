// What a tab change of the bag costs with 200 owned items listed: the slots
// rebound, the tab row marked and the grid's layout rebuilt at once, as a
// tap on a sub-category tab does. The shipped tables hold fewer items, so the
// material shop's table is padded with copies of owned items' rows.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/bench_game.h"
#include "engine/core/harness.h"
#include "game/items/item_manager.h"
#include "game/shop/inventory_scroll.h"
#include "game/shop/store_manager.h"


namespace {

constexpr int kOwned = 200;
namespace fs = std::filesystem;

// A data folder like the shipped one whose material shop lists kOwned rows
// of category "doll", one per owned item (codes of the item table, repeated
// under fresh keys would be dropped, so each row names an item of its own).
std::string PaddedDataDir(const std::string& dir) {
    const fs::path data = fs::path(dir) / "data";
    fs::create_directories(data / "MySelfJson");
    for (const auto& entry : fs::directory_iterator(CAFE_GAME_DATA_DIR))
        if (entry.path().filename() != "MySelfJson")
            fs::create_directory_symlink(entry.path(), data / entry.path().filename());
    for (const auto& entry : fs::directory_iterator(fs::path(CAFE_GAME_DATA_DIR) / "MySelfJson"))
        if (entry.path().filename() != "JsonShopData_Materior_cn.json" &&
            entry.path().filename() != "JsonItemData_cn.json")
            fs::create_symlink(entry.path(), data / "MySelfJson" / entry.path().filename());
    std::ifstream in(fs::path(CAFE_GAME_DATA_DIR) / "MySelfJson/JsonItemData_cn.json");
    engine::Json items = engine::Json::parse(in);
    engine::Json model = items.back();
    engine::Json shop = engine::Json::array();
    for (int i = 0; i < kOwned; ++i) {
        const int code = 60000 + i;
        engine::Json row = model;
        row["Category"] = "doll";
        row["SubCategory"] = "cotton";
        row["ItemCode"] = code;
        row["VariableName"] = "bench_item_" + std::to_string(i);
        row["ItemMaxCount"] = 999;
        items.push_back(row);
        shop.push_back({{"ItemCode", code},
                        {"CategoryOutput", "doll"},
                        {"SubCategoryOutput", "cotton"},
                        {"SubInfo", ""},
                        {"Type", "material"},
                        {"PriceType", "dollar"},
                        {"Price", "100"},
                        {"ColorTint", ""},
                        {"Prerequisite", ""},
                        {"Note", ""},
                        {"Comment", ""}});
    }
    std::ofstream(data / "MySelfJson/JsonItemData_cn.json") << items.dump();
    std::ofstream(data / "MySelfJson/JsonShopData_Materior_cn.json") << shop.dump();
    return data.string();
}

struct BagBench {
    BenchFolder folder{"bag"};
    const std::string& dir = folder.path;
    std::unique_ptr<engine::Harness> harness;
    InventoryScroll* bag = nullptr;

    BagBench() {
        engine::EngineOptions o = BenchOptions(dir + "/save", PaddedDataDir(dir));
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
