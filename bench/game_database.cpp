// What the customer database costs: the whole load when its component is
// created over the shipped tables (part of every start of scene "Main"), and
// the two order look-ups the hall makes for every seated customer.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/bench_game.h"
#include "engine/core/engine.h"
#include "game/core/database_manager.h"
#include "game/items/item_manager.h"


using engine::Json;

namespace {

struct DatabaseBench {
    BenchFolder folder{"db"};
    const std::string& dir = folder.path;
    std::unique_ptr<engine::Engine> engine;

    DatabaseBench() {
        engine::EngineOptions o = BenchOptions(dir);
        engine = std::make_unique<engine::Engine>(o);
        engine->LoadSceneFromJson("Main", Json::parse(R"({"objects": []})"));
        // The item registry is there before the database at a start too.
        ItemManager::instance();
        DataBaseManager::instance();
        engine::Debug::Clear();
    }
};

DatabaseBench& Bench() {
    static DatabaseBench bench;
    return bench;
}

// Every table read, deciphered where packaged so, and filed.
void Database_LoadAtCreation(benchmark::State& state) {
    DatabaseBench& b = Bench();
    for (auto _ : state) {
        engine::GameObject* go = engine::GameObject::Create("DataBaseManagerBench");
        benchmark::DoNotOptimize(go->AddComponent<DataBaseManager>());
        state.PauseTiming();
        engine::Destroy(go);
        b.engine->Frame(0.025f);
        engine::Debug::Clear();
        state.ResumeTiming();
    }
}
BENCHMARK(Database_LoadAtCreation)->Unit(benchmark::kMillisecond);

// A story customer's own drink, and a reaction only the common table has.
void Database_GetCustomerInfo(benchmark::State& state) {
    Bench();
    DataBaseManager* db = DataBaseManager::instance();
    for (auto _ : state) {
        benchmark::DoNotOptimize(&db->Get_CustomerInfo("customer6", "3001"));
        benchmark::DoNotOptimize(&db->Get_CustomerInfo("customer3", "Good_tea"));
    }
}
BENCHMARK(Database_GetCustomerInfo);

void Database_GetCustomerTeaList(benchmark::State& state) {
    Bench();
    DataBaseManager* db = DataBaseManager::instance();
    for (auto _ : state) {
        benchmark::DoNotOptimize(db->Get_CustomerTeaList("customer6"));
        benchmark::DoNotOptimize(db->Get_CustomerTeaList("customer3"));
    }
}
BENCHMARK(Database_GetCustomerTeaList);

}  // namespace
