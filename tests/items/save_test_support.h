#pragma once
// What the save tests share: a persistent folder with one game after another
// started over it, the files read back deciphered, and child processes that
// run a game over the same folder and are killed, or write to a full disk.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/harness.h"
#include "game/core/json_manager.h"
#include "game/items/save_manager.h"
#include "game/story/quest_manager.h"
#include "tests/support/test_support.h"

namespace save_testing {

using engine::Json;
namespace fs = std::filesystem;

inline const char* const kAllFiles[] = {"SaveData.json",  "GeneralInfo.json", "CustomerInfo.json", "InteriorInfo.json",
                                        "HarvestInfo.json", "DollInfo.json",  "QuestInfo.json",    "ItemInfo.json"};

inline std::string ReadBytes(const std::string& path) { return engine::files::ReadAll(path).value_or("<missing>"); }

// A persistent folder with one game after another started over it.
class SaveGame : public ::testing::Test {
protected:
    void SetUp() override {
        m_options = testing_support::Options();
        m_options.dataDir = CAFE_GAME_DATA_DIR;
    }
    void TearDown() override { m_harness.reset(); }

    // An engine over the folder with scene "Main" loaded; no save manager yet.
    engine::Harness& Launch() {
        m_harness.reset();
        m_harness = std::make_unique<engine::Harness>(m_options);
        m_harness->engine().LoadSceneFromJson("Main", Json::parse(R"({"objects": []})"));
        return *m_harness;
    }
    // What the game does: the first access creates the manager.
    SaveManager& Start() {
        Launch();
        return *SaveManager::instance();
    }
    std::string Dir() const { return m_options.persistentDir + "/Json"; }
    std::string PathOf(const std::string& name) const { return Dir() + "/" + name; }

    Json Doc(const std::string& name) const {
        auto bytes = engine::files::ReadAll(PathOf(name));
        if (!bytes) return Json();
        std::optional<std::string> text = JsonManager::DecryptionString(*bytes);
        if (!text) throw std::runtime_error(name + " does not decipher");
        return Json::parse(*text);
    }
    // Puts a document in place the way the game stores it.
    void Put(const std::string& name, const Json& doc) const {
        fs::create_directories(Dir());
        ASSERT_TRUE(engine::files::WriteAllAtomic(PathOf(name), JsonManager::EncryptionString(doc.dump())));
    }
    void PutBytes(const std::string& name, const std::string& bytes) const {
        fs::create_directories(Dir());
        ASSERT_TRUE(engine::files::WriteAllAtomic(PathOf(name), bytes));
    }
    // The size of a document as the game stores it.
    static size_t StoredSize(const Json& doc) {
        return JsonManager::EncryptionString(JsonManager::DumpCompact(doc)).size();
    }
    // Files in the save folder other than the eight save files.
    std::vector<std::string> OtherFiles() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(Dir())) {
            std::string n = e.path().filename().string();
            if (std::find(std::begin(kAllFiles), std::end(kAllFiles), n) == std::end(kAllFiles)) out.push_back(n);
        }
        return out;
    }
    // The bytes of some file in the folder other than the save files, if any holds them.
    bool KeptAside(const std::string& bytes) const {
        for (const std::string& n : OtherFiles())
            if (ReadBytes(PathOf(n)) == bytes) return true;
        return false;
    }
    static std::vector<std::string> Keys(const Json& obj) {
        std::vector<std::string> keys;
        for (const auto& [k, v] : obj.items()) keys.push_back(k);
        return keys;
    }

    engine::EngineOptions m_options;
    std::unique_ptr<engine::Harness> m_harness;
};

// Runs `body` in a child process with its own engine over the folder and kills
// it with SIGKILL a random moment after it reports ready.
template <class Body>
void RunAndKill(const engine::EngineOptions& options, std::mt19937& rng, int maxDelayUs, Body body) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        {
            engine::Engine e(options);
            e.LoadSceneFromJson("Main", Json::parse(R"({"objects": []})"));
            body(ready[1]);
        }
        _exit(0);
    }
    close(ready[1]);
    char c;
    (void)!read(ready[0], &c, 1);
    close(ready[0]);
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, maxDelayUs)(rng)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
}

inline void Ready(int fd) {
    (void)!write(fd, "r", 1);
    close(fd);
}

// Runs `body` in a child process with its own engine over the folder, on a
// disk that takes no file larger than `maxFileBytes` (a write past it fails
// with EFBIG; SIGXFSZ is ignored). Returns what `body` returned, or
// "<child died>".
inline std::string RunOnFullDisk(const engine::EngineOptions& options, size_t maxFileBytes,
                                 const std::function<std::string()>& body) {
    int out[2];
    if (pipe(out) != 0) return "<no pipe>";
    pid_t child = fork();
    if (child < 0) return "<no fork>";
    if (child == 0) {
        close(out[0]);
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{static_cast<rlim_t>(maxFileBytes), static_cast<rlim_t>(maxFileBytes)};
        setrlimit(RLIMIT_FSIZE, &limit);
        std::string result;
        {
            engine::Engine e(options);
            e.LoadSceneFromJson("Main", Json::parse(R"({"objects": []})"));
            result = body();
        }
        (void)!write(out[1], result.data(), result.size());
        close(out[1]);
        _exit(0);
    }
    close(out[1]);
    std::string result;
    char buffer[512];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) result.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? result : "<child died>";
}

}  // namespace save_testing
