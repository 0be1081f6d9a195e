// The JSON store's cost per call on a 20 KB document: enciphering,
// deciphering, and one merge (read, decipher, parse, set, dump, encipher,
// atomic write). The key and IV are derived before timing starts.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/engine.h"
#include "game/core/json_manager.h"

using engine::Json;

namespace {

// About 20 KB of compact JSON in the shape of a save: sections of short
// text values and lists of item codes.
Json Document20K() {
    Json doc = Json::object();
    Json& general = doc["General"] = Json::object();
    for (int i = 0; general.dump().size() < 12000; ++i)
        general["key_" + std::to_string(i)] = "value_" + std::to_string(i * 7919);
    Json& book = doc["Book"] = Json::object();
    for (const char* list : {"Tea", "Doll"}) {
        Json codes = Json::array();
        for (int i = 0; i < 800; ++i) codes.push_back(10000 + i);
        book[list] = codes;
    }
    return doc;
}

const std::string& Text20K() {
    static const std::string text = JsonManager::DumpCompact(Document20K());
    return text;
}

void BM_EncryptionString20K(benchmark::State& state) {
    const std::string& text = Text20K();
    benchmark::DoNotOptimize(JsonManager::EncryptionString(text));
    for (auto _ : state) benchmark::DoNotOptimize(JsonManager::EncryptionString(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_EncryptionString20K);

void BM_DecryptionString20K(benchmark::State& state) {
    const std::string cipher = JsonManager::EncryptionString(Text20K());
    for (auto _ : state) benchmark::DoNotOptimize(JsonManager::DecryptionString(cipher));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Text20K().size()));
}
BENCHMARK(BM_DecryptionString20K);

void BM_WriteMerge20K(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / ("cafe-bench-json-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "saves");
    {
        engine::EngineOptions options;
        options.persistentDir = dir.string();
        engine::Engine e(options);
        e.LoadSceneFromJson("Main", Json{{"objects", Json::array()}});
        JsonManager* store = JsonManager::instance();
        const std::string saves = (dir / "saves").string();
        if (!store->Save("SaveData.json", Document20K(), saves)) state.SkipWithError("cannot write the save file");
        int n = 0;
        for (auto _ : state) {
            bool ok = store->Write("SaveData.json", saves, Json{{"Tuto", std::to_string(++n)}}, {"General"});
            if (!ok) state.SkipWithError("merge failed");
            engine::Debug::Clear();  // each merge logs its file name
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_WriteMerge20K)->Unit(benchmark::kMicrosecond);

}  // namespace
