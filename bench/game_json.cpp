// The JSON store's cost per call: enciphering and deciphering a 20 KB
// document; one merge into a 20 KB save against only enciphering and
// atomically writing the same bytes (the floor a write-through save can
// reach); the store's text writer against the library's; and parsing and
// reading a 28 MB save, which a long-played game can grow to and which the
// first frame waits for. The key and IV are derived
// before timing starts. Look at both columns: the merges' wall time is mostly
// the disk's flush, their CPU time is the store's own work.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/bench_game.h"
#include "engine/core/engine.h"
#include "game/core/json_manager.h"
#include "game/core/json_text.h"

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

// About 28 MB: a "General" of 500 keys and thousands of customer and item
// records, each a small object with lists, as years of play leave them.
const std::string& Text28M() {
    static const std::string text = [] {
        std::string out = "{\"General\":{";
        for (int i = 0; i < 500; ++i)
            out += (i ? ",\"" : "\"") + ("forTuto_condition_" + std::to_string(i)) + "\":\"True\"";
        out += "}";
        size_t goal = 0;
        for (const char* section : {"CustomerInfo", "ItemInfo", "DollInfo"}) {
            goal += 28'000'000 / 3;
            out += ",\"" + std::string(section) + "\":{";
            for (int r = 0; out.size() < goal; ++r) {
                const std::string n = std::to_string(r);
                out += (r ? ",\"" : "\"") + n + "\":{\"Code\":" + n + ",\"Name\":\"record_" + n +
                       "\",\"Count\":\"12\",\"Level\":3,\"Rate\":0.75,\"Seen\":true,\"Note\":null,"
                       "\"Slots\":[1001,1002,1003,0,0,0],\"Chat\":{\"Step\":\"2\",\"Read\":[1,2,3]}}";
            }
            out += "}";
        }
        out += "}";
        return out;
    }();
    return text;
}

double PeakRssMB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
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

// An engine with a JSON store over a fresh save folder, removed afterwards.
struct StoreBench {
    BenchFolder folder;
    std::filesystem::path dir{folder.path};
    std::unique_ptr<engine::Engine> engine;
    JsonManager* store = nullptr;
    std::string saves;

    explicit StoreBench(const std::string& label) : folder(label) {
        std::filesystem::create_directories(dir / "saves");
        saves = (dir / "saves").string();
        engine::EngineOptions options;
        options.persistentDir = dir.string();
        engine = std::make_unique<engine::Engine>(options);
        engine->LoadSceneFromJson("Main", Json{{"objects", Json::array()}});
        store = JsonManager::instance();
    }
};

void BM_WriteMerge20K(benchmark::State& state) {
    StoreBench b("json-merge");
    if (!b.store->Save("SaveData.json", Document20K(), b.saves)) state.SkipWithError("cannot write the save file");
    int n = 0;
    for (auto _ : state) {
        bool ok = b.store->Write("SaveData.json", b.saves, Json{{"Tuto", std::to_string(++n % 10)}}, {"General"});
        if (!ok) state.SkipWithError("merge failed");
        engine::Debug::Clear();  // each merge logs its file name
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Text20K().size()));
}
BENCHMARK(BM_WriteMerge20K)->Unit(benchmark::kMicrosecond);

// The floor for the merge above: the same bytes enciphered and written.
void BM_EncipherAndWrite20K(benchmark::State& state) {
    StoreBench b("json-floor");
    const std::string path = b.saves + "/SaveData.json";
    for (auto _ : state) {
        std::string bytes = JsonManager::EncryptionString(Text20K());
        if (!engine::files::WriteAllAtomic(path, bytes)) state.SkipWithError("cannot write");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Text20K().size()));
}
BENCHMARK(BM_EncipherAndWrite20K)->Unit(benchmark::kMicrosecond);

// Writing the tree as text, which every save does whole: the store's writer
// against the library's dump it matches byte for byte.
void BM_DumpCompact20K(benchmark::State& state) {
    const Json doc = Document20K();
    for (auto _ : state) benchmark::DoNotOptimize(JsonManager::DumpCompact(doc));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Text20K().size()));
}
BENCHMARK(BM_DumpCompact20K)->Unit(benchmark::kMicrosecond);

void BM_LibraryDump20K(benchmark::State& state) {
    const Json doc = Document20K();
    for (auto _ : state) benchmark::DoNotOptimize(doc.dump(-1, ' ', false, Json::error_handler_t::replace));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Text20K().size()));
}
BENCHMARK(BM_LibraryDump20K)->Unit(benchmark::kMicrosecond);

void BM_Parse28M(benchmark::State& state) {
    const std::string& text = Text28M();
    for (auto _ : state) benchmark::DoNotOptimize(Json::parse(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.counters["json_MB"] = static_cast<double>(text.size()) / 1e6;
    state.counters["peak_rss_MB"] = PeakRssMB();
}
BENCHMARK(BM_Parse28M)->Unit(benchmark::kMillisecond);

// The same through the store's parser (depth-limited, one pass).
void BM_ParseStore28M(benchmark::State& state) {
    const std::string& text = Text28M();
    std::string why;
    for (auto _ : state) {
        Json tree;
        if (!ParseJsonText(text, tree, why)) state.SkipWithError(why.c_str());
        benchmark::DoNotOptimize(tree);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.counters["peak_rss_MB"] = PeakRssMB();
}
BENCHMARK(BM_ParseStore28M)->Unit(benchmark::kMillisecond);

// The store's first read of a 28 MB save: read, decipher, parse. The file's
// time stamp moves before each read, so a store that keeps what it read must
// read the file again.
void BM_Read28M(benchmark::State& state) {
    StoreBench b("json-read");
    const std::string path = b.saves + "/SaveData.json";
    if (!engine::files::WriteAllAtomic(path, JsonManager::EncryptionString(Text28M())))
        state.SkipWithError("cannot write the save file");
    for (auto _ : state) {
        state.PauseTiming();
        const timespec times[2] = {{0, UTIME_NOW}, {0, UTIME_NOW}};
        ::utimensat(AT_FDCWD, path.c_str(), times, 0);
        state.ResumeTiming();
        if (!b.store->Get_JsonData("SaveData.json", b.saves, true)) state.SkipWithError("read failed");
        engine::Debug::Clear();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Text28M().size()));
    state.counters["peak_rss_MB"] = PeakRssMB();
}
BENCHMARK(BM_Read28M)->Unit(benchmark::kMillisecond);

}  // namespace
