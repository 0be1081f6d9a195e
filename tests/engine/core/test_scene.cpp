// Scene loading, stored settings across runs, and scripted play.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cfloat>
#include <chrono>
#include <filesystem>
#include <map>
#include <sstream>
#include <thread>

#include "engine/core/engine.h"
#include "engine/core/harness.h"
#include "engine/text/datetime.h"
#include "tests/support/test_support.h"

using namespace engine;

namespace {
// The set-aside copies of the stored settings in `dir`, by file name.
std::map<std::string, std::string> DamagedCopies(const std::string& dir) {
    std::map<std::string, std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test. A copy that cannot be read is listed as "?", so it shows up as a mismatch
        // instead of being left out.
        if (name.rfind("prefs.json.damaged", 0) == 0) out[name] = files::ReadAll(entry.path().string()).value_or("?");
    }
    return out;
}

bool Logged(const std::string& text) {
    // Searches the kept lines directly, for tests that run an Engine without a Harness and its
    // look-up.
    for (const LogLine& l : Debug::lines())
        if (l.text.find(text) != std::string::npos) return true;
    return false;
}

// Stored settings under a frozen clock, so set-aside names are known.
class PrefsFile : public ::testing::Test {
protected:
    // This instant becomes the stamp 20240102030405 in the names of the copies. With the clock
    // standing still, a second copy gets the same stamp and needs a suffix.
    void SetUp() override { DeviceClock::SetFixedUtc(DateTime(2024, 1, 2, 3, 4, 5, DateTimeKind::Utc)); }
    // The clock is shared by the whole process, so a frozen one would leak into later tests.
    void TearDown() override { DeviceClock::Reset(); }
    const EngineOptions options = testing_support::Options();
    // Built from the options and therefore declared after them, as members are initialised in the
    // order of declaration.
    const std::string path = options.persistentDir + "/prefs.json";
};

// Opens a FIFO for writing once `seconds` pass without `done`, so a start
// that waits on it ends (and the test fails) instead of hanging.
class FifoRescue {
public:
    FifoRescue(std::string path, int seconds)
        : m_thread([this, path = std::move(path), seconds] {
              auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
              // Waits in steps of 10 ms rather than in one long sleep, so that Finish does not
              // have to sit out the full time.
              while (!m_done && std::chrono::steady_clock::now() < until)
                  std::this_thread::sleep_for(std::chrono::milliseconds(10));
              if (m_done) return;
              m_rescued = true;
              // With O_NONBLOCK this open fails at once when nobody is reading, so the rescue
              // itself cannot hang. When a reader is blocked in its own open, the arrival of a
              // writer releases it, and the close that follows gives it end of file.
              int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
              if (fd >= 0) ::close(fd);
          }) {}
    ~FifoRescue() { Finish(); }
    // True when the rescue had to act.
    bool Finish() {
        m_done = true;
        // The test calls Finish and the destructor calls it again; a thread that is already joined
        // must not be joined twice.
        if (m_thread.joinable()) m_thread.join();
        // Read after the join, when the thread can no longer change it.
        return m_rescued;
    }

private:
    // Declared before the thread so that both flags are initialised by the time it starts reading
    // them. They are atomic because the two threads share them.
    std::atomic<bool> m_done{false}, m_rescued{false};
    std::thread m_thread;
};
}  // namespace

TEST(Scene, AsyncLoadHoldsAtNinetyPercentUntilAllowed) {
    Harness h(testing_support::Options());
    h.LoadScene("First");
    ASSERT_EQ(SceneManager::GetActiveScene()->name(), "First");
    auto op = SceneManager::LoadSceneAsync("Second");
    op->SetAllowSceneActivation(false);
    float last = 0.0f;
    // Thirty frames give the load time to reach its holding point; on the way, progress may stand
    // still but must not fall.
    for (int i = 0; i < 30; ++i) {
        h.Step();
        EXPECT_GE(op->progress(), last);
        last = op->progress();
    }
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "First");
    op->SetAllowSceneActivation(true);
    h.Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Second");
    EXPECT_NE(GameObject::Find("Marker"), nullptr);
    // The load replaces the first scene instead of adding to it.
    EXPECT_EQ(GameObject::Find("Only in first"), nullptr);
}

TEST(Scene, SingleLoadAppliesAtTheEndOfTheFrameAndMissingScenesAreLogged) {
    Harness h(testing_support::Options());
    h.LoadScene("First");
    SceneManager::LoadScene("Second");
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "First");
    h.Step();
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Second");
    auto op = SceneManager::LoadSceneAsync("Nowhere");
    // A scene that does not exist still gives an operation, one that is already done, so code that
    // waits for isDone does not wait for ever.
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(h.LogContains("Nowhere"));
}

TEST(Scene, BadDeclarationsAreReportedNotFatal) {
    Harness h(testing_support::Options());
    h.engine().LoadSceneFromJson(
        "Bad", Json::parse(R"({"objects": [{"name": "a", "components": [{"type": "NoSuchType"}]}, 5]})"));
    // The unknown component and the stray number 5 do not stop the load: the object that declared
    // the component is still created.
    EXPECT_NE(GameObject::Find("a"), nullptr);
    EXPECT_TRUE(h.LogContains("unknown component type 'NoSuchType'"));
}

TEST(Prefs, PersistAcrossRunsAndSurviveDamage) {
    auto options = testing_support::Options();
    {
        // Each block is one run over the same persistent folder, and the values pass from one to
        // the next through what is stored there.
        Engine e(options);
        Prefs::SetInt("isFirst", 1);
        Prefs::SetString("code", "abc");
        Prefs::SetFloat("f", 0.5f);
    }
    {
        Engine e(options);
        EXPECT_EQ(Prefs::GetInt("isFirst"), 1);
        EXPECT_EQ(Prefs::GetString("code"), "abc");
        EXPECT_FLOAT_EQ(Prefs::GetFloat("f"), 0.5f);
        EXPECT_EQ(Prefs::GetInt("missing", 7), 7);
        EXPECT_EQ(Prefs::GetInt("code", 3), 3);  // wrong type reads the default
        Prefs::DeleteKey("code");
        EXPECT_FALSE(Prefs::HasKey("code"));
    }
    files::WriteAllAtomic(options.persistentDir + "/prefs.json", "{broken");
    {
        Engine e(options);
        // Nothing is salvaged from a damaged file: the key stored by the first run reads as the
        // default.
        EXPECT_EQ(Prefs::GetInt("isFirst", -1), -1);
        const auto copies = DamagedCopies(options.persistentDir);
        ASSERT_EQ(copies.size(), 1u);
        // The clock is not frozen here, so the test checks the name up to the dash and leaves the
        // stamp open.
        EXPECT_EQ(copies.begin()->first.rfind("prefs.json.damaged-", 0), 0u) << copies.begin()->first;
        EXPECT_EQ(copies.begin()->second, "{broken");
    }
}

TEST_F(PrefsFile, EachDamageKeepsItsOwnStampedCopy) {
    const struct {
        const char* content;
        const char* copy;
    } damages[] = {
        {"{broken", "prefs.json.damaged-20240102030405"},
        {"[1, 2]", "prefs.json.damaged-20240102030405-2"},  // valid JSON, but not an object
        {"", "prefs.json.damaged-20240102030405-3"},
    };
    // Grows by one entry per round and is compared in full, so a later copy that overwrote or
    // removed an earlier one would fail the test.
    std::map<std::string, std::string> expected;
    for (const auto& d : damages) {
        SCOPED_TRACE(d.copy);
        ASSERT_TRUE(files::WriteAllAtomic(path, d.content));
        Engine e(options);
        EXPECT_FALSE(Prefs::HasKey("kept"));
        EXPECT_TRUE(Logged(std::string("kept as ") + d.copy + " and started empty"));
        expected[d.copy] = d.content;
        EXPECT_EQ(DamagedCopies(options.persistentDir), expected);
        Prefs::SetInt("kept", 1);  // the fresh settings are stored again
        EXPECT_TRUE(files::Exists(path));
    }
    Engine e(options);
    // Stored in the last round and read by a further run, so having started empty does not keep
    // later settings from being saved.
    EXPECT_EQ(Prefs::GetInt("kept"), 1);
}

TEST_F(PrefsFile, SomethingOtherThanAFileIsLeftAloneAndNeverWaitedOn) {
    const struct {
        const char* what;
        bool (*make)(const std::string&);
        bool (*stillThere)(const std::string&);
    } kinds[] = {
        {"fifo", [](const std::string& p) { return ::mkfifo(p.c_str(), 0600) == 0; },
         [](const std::string& p) { return std::filesystem::is_fifo(p); }},
        {"folder", [](const std::string& p) { return std::filesystem::create_directory(p); },
         [](const std::string& p) { return std::filesystem::is_directory(p); }},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.what);
        // Both ways of making the path need its name to be free, so whatever the previous round
        // left there goes first.
        std::filesystem::remove_all(path);
        ASSERT_TRUE(k.make(path));
        // Has to be running before the Engine starts, because opening a FIFO for reading normally
        // blocks until a writer comes, and a blocked start could not call for help.
        FifoRescue rescue(path, 5);
        {
            Engine e(options);
            EXPECT_FALSE(rescue.Finish()) << "the start waited on prefs.json";
            EXPECT_TRUE(Logged("prefs.json: not a regular file"));
            EXPECT_FALSE(Prefs::HasKey("a"));
            Prefs::SetInt("a", 5);  // kept for this run only
            EXPECT_EQ(Prefs::GetInt("a"), 5);
        }
        // Checked after the Engine has ended, so neither the setting made during the run nor the
        // shutdown replaced what was at the path.
        EXPECT_TRUE(k.stillThere(path));
        EXPECT_TRUE(DamagedCopies(options.persistentDir).empty());
    }
}

TEST_F(PrefsFile, AFloatBeyondTheFloatRangeReadsClamped) {
    ASSERT_TRUE(files::WriteAllAtomic(path, R"({"big": 1e300, "small": -1e300, "half": 0.5})"));
    Engine e(options);
    // 1e300 fits a double but lies far beyond the float range, which ends near 3.4e38. A plain
    // cast of such a value is undefined in C++; the clamp gives the nearest finite float.
    EXPECT_EQ(Prefs::GetFloat("big"), FLT_MAX);
    EXPECT_EQ(Prefs::GetFloat("small"), -FLT_MAX);
    EXPECT_EQ(Prefs::GetFloat("half"), 0.5f);
}

TEST(Config, SetOverridesEnvironmentOverridesDefault) {
    Config::Define("test.answer", "1", "a test setting");
    auto options = testing_support::Options();
    {
        Engine e(options);
        EXPECT_EQ(Config::GetInt("test.answer"), 1);
        ::setenv("CAFE_TEST_ANSWER", "2", 1);
        // The variable was set while the Engine was already running, so the environment is looked
        // up when the setting is read, not just at the start.
        EXPECT_EQ(Config::GetInt("test.answer"), 2);
    }
    options.settings["test.answer"] = "3";
    {
        Engine e(options);
        // The variable still holds 2 here, so reading 3 shows that the explicit setting wins over
        // it.
        EXPECT_EQ(Config::GetInt("test.answer"), 3);
    }
    ::unsetenv("CAFE_TEST_ANSWER");
}

TEST(Script, FailedExpectationsAreCountedAndTheRunGoesOn) {
    Harness h(testing_support::Options());
    h.LoadScene("First");
    std::istringstream script(
        "# a comment\n"
        "frames 2\n"
        "expect scene First\n"
        "expect scene Second\n"
        "expect active Marker true\n"
        "expect field Marker name \"Marker\"\n"
        "expect log \"never written\"\n"
        "scene\n");
    std::ostringstream out;
    ScriptRunner runner(h, out);
    EXPECT_EQ(runner.Run(script), 1);
    EXPECT_NE(out.str().find("expect failed: line 4: expect scene Second (scene is First)"), std::string::npos);
    EXPECT_NE(out.str().find("expect failed: line 7:"), std::string::npos);
    EXPECT_NE(out.str().find("First\n"), std::string::npos);
    EXPECT_NE(out.str().find("3 passed, 2 failed\n"), std::string::npos);
}

TEST(Script, UnknownCommandsAndMissingObjectsAreScriptErrors) {
    Harness h(testing_support::Options());
    h.LoadScene("First");
    // In order: an unknown command, a missing object, a missing argument, an unknown check and an
    // unclosed quote. Each gives status 2, which sets a faulty script apart from a failed
    // expectation.
    for (const char* text : {"dance\n", "tap Nowhere\n", "frames\n", "expect nothing\n", "print \"open\n"}) {
        std::istringstream script(text);
        std::ostringstream out;
        ScriptRunner runner(h, out);
        EXPECT_EQ(runner.Run(script), 2) << text;
        EXPECT_NE(out.str().find("script error: line 1"), std::string::npos) << out.str();
    }
}
