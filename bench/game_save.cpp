// What a write-through save costs: one general-info write into a main save
// file of a well-played game (about 20 KB of JSON), against only enciphering
// and atomically writing the same bytes.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "bench/bench_game.h"
#include "engine/core/engine.h"
#include "game/core/json_manager.h"
#include "game/items/save_manager.h"


using engine::Json;

namespace {

// A "SaveData.json" as a long-running game has it: a couple of hundred
// general keys, a full tray, every kitchen display and a long book.
Json PlayedSaveData() {
    Json doc = Json::object();
    Json& general = doc["General"] = Json::object();
    general["Tuto"] = "True";
    general["SignTerms"] = "True";
    general["BgmVolume"] = "0.8";
    general["SfxVolume"] = "1";
    general["EarningAmount"] = "123456789";
    general["StaticInterior"] = Json::array({20001, 27501, 27001});
    std::string mail;
    for (int i = 0; i < 20; ++i) mail += (i ? "/" : "") + std::string("mail_") + std::to_string(i) + ",20240101120000,1";
    general["MailList"] = mail;
    for (int i = 0; i < 260; ++i) {
        general["forTuto_condition_" + std::to_string(i)] = "True";
        general["package_type_" + std::to_string(i)] = "20240" + std::to_string(100000 + i) + "0000";
    }
    Json& tray = doc["InventoryItem"] = Json::object();
    for (int s = 0; s < 6; ++s) tray[std::to_string(s)] = Json::array({3001, 1901, 1001, 0, 0, 0, 0, 0, 0, 0});
    Json& kitchen = doc["KitchenDisplayInfo"] = Json::object();
    for (int d = 0; d < 8; ++d) kitchen[std::to_string(d)] = Json::array({1001, 1002, 1003, 1004, 0, 0, 0, 0, 0, 0, 0, 0});
    kitchen["Manufactory"] = Json::array({1901, 1001, 1002, 0, 0, 0});
    Json& book = doc["Book"] = Json::object();
    book["Tea"] = Json::array();
    book["Doll"] = Json::array();
    for (int i = 0; i < 80; ++i) book["Tea"].push_back(3000 + i);
    for (int i = 0; i < 60; ++i) book["Doll"].push_back(50000 + i);
    return doc;
}

struct SaveBench {
    BenchFolder folder{"save"};
    const std::string& dir = folder.path;
    std::unique_ptr<engine::Engine> engine;
    SaveManager* save = nullptr;
    std::string text;  // the deciphered main file

    SaveBench() {
        engine::EngineOptions o = BenchOptions(dir);
        engine = std::make_unique<engine::Engine>(o);
        engine->LoadSceneFromJson("Main", Json::parse(R"({"objects": []})"));
        save = SaveManager::instance();  // first run
        text = PlayedSaveData().dump();
        engine::files::WriteAllAtomic(save->DEFAULT_PATH() + "/SaveData.json",
                                      JsonManager::EncryptionString(text));
        // A fresh manager reads the played file.
        engine->LoadSceneFromJson("Main", Json::parse(R"({"objects": []})"));
        save = SaveManager::instance();
    }
};

SaveBench& Bench() {
    static SaveBench bench;
    return bench;
}

void Save_GeneralInfo(benchmark::State& state) {
    SaveBench& b = Bench();
    int i = 0;
    for (auto _ : state) b.save->Save_GeneralInfo("ReviewTime", (i++ & 1) ? "20240101120000" : "20240101120001");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(b.text.size()));
    state.counters["json_bytes"] = static_cast<double>(b.text.size());
}
BENCHMARK(Save_GeneralInfo)->Unit(benchmark::kMicrosecond);

// The floor: the same bytes enciphered and written, nothing read or merged.
void Save_EncipherAndWriteOnly(benchmark::State& state) {
    SaveBench& b = Bench();
    const std::string path = b.save->DEFAULT_PATH() + "/SaveData.json";
    for (auto _ : state) {
        std::string bytes = JsonManager::EncryptionString(b.text);
        benchmark::DoNotOptimize(engine::files::WriteAllAtomic(path, bytes));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(b.text.size()));
}
BENCHMARK(Save_EncipherAndWriteOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
