// The script runner's set-up commands (give, general, display, random, doll)
// and `restart`, driven as a script drives them, over scene "Main" and a fresh
// save folder: a restart closes the game as a quit does and starts it again
// over the same save; a bad argument is refused before anything is written.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/harness.h"
#include "engine/math/random.h"
#include "engine/text/datetime.h"
#include "game/items/item_manager.h"
#include "game/items/save_manager.h"
#include "tests/support/test_support.h"

namespace {

// Counts its quit calls, so a test sees that a restart ran the quit hooks.
class QuitProbe : public engine::Component {
    ENGINE_COMPONENT(QuitProbe, engine::Component)
public:
    // The engine calls this hook as the game closes, so one live probe adds one to the count for
    // each close.
    void OnApplicationQuit() override { ++s_quits; }
    // Static because the restart destroys the probe together with its scene, and the test reads
    // the count afterwards. Nothing sets it back to 0, so compare it with a value read beforehand.
    static inline int s_quits = 0;
};
ENGINE_REGISTER(QuitProbe) {}

// Each test gets its own harness with scene "Main" already started, and drives it through Play.
// The scripted draws and the device clock are static engine state outside the harness, which is
// why the fixture clears them itself.
class SetupCommands : public ::testing::Test {
protected:
    void SetUp() override {
        engine::EngineOptions options = testing_support::GameOptions();
        m_harness = std::make_unique<engine::Harness>(options);
        m_harness->LoadScene("Main");
        // The first step runs the scene's pending starts, so the managers are ready before a test
        // or a script asks them anything.
        m_harness->Step();
    }
    void TearDown() override {
        // The game goes first, while the clock and the draws it ran with are still in place; only
        // then is the shared state put back for the next test.
        m_harness.reset();
        engine::Random::ClearScript();
        engine::DeviceClock::Reset();
    }
    // Runs the lines as a script; the runner's output ("script error: ...").
    std::string Play(const std::string& lines, int* status = nullptr) {
        std::ostringstream out;
        // The runner lives for one call but the game lives in m_harness, so a later Play sees what
        // an earlier one changed.
        engine::ScriptRunner runner(*m_harness, out);
        std::istringstream in(lines);
        // As the tests below expect it, the result is 0 when all went well, 1 when an expectation
        // failed and 2 when a line was refused.
        const int rc = runner.Run(in);
        if (status) *status = rc;
        return out.str();
    }
    // The item record is used without a check, so the name must be that of an existing item.
    static int Count(const std::string& name) { return ItemManager::instance()->Get_ItemInfo(name)->m_iItemCount; }

    // The runner restarts the game through a reference to this harness, so the pointer itself
    // stays valid over a restart while the objects in the scene do not.
    std::unique_ptr<engine::Harness> m_harness;
};

TEST_F(SetupCommands, RestartKeepsTheSaveAndClockButNothingOfTheOldRun) {
    engine::GameObject::Create("Probe")->AddComponent<QuitProbe>();
    const int quitsBefore = QuitProbe::s_quits;
    engine::Config::Set("log.verbose", "true");
    // The clock is fixed and then moved on, so the later comparison fails if a restart keeps only
    // the fixed time and loses the advance.
    engine::DeviceClock::SetFixedUtc(engine::DateTime(2024, 5, 1, 9, 0, 0));
    engine::DeviceClock::Advance(3600);
    const engine::DateTime clock = engine::DeviceClock::UtcNow();
    // Handles, not plain pointers: a handle turns null once its object is destroyed, so it can
    // still be asked after the restart.
    const engine::Handle<SaveManager> oldSave = SaveManager::instance();
    const engine::Handle<ItemManager> oldItems = ItemManager::instance();

    int status = -1;
    // Both writes come before the restart and must reach the new game through the save. The only
    // expectation comes after it, which makes the total "1 passed".
    const std::string out = Play("general RestartProbe kept\ngive Greentea_Leaf 3\nrestart\nframes 1\n"
                                 "expect scene Main\n",
                                 &status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("1 passed, 0 failed"), std::string::npos) << out;  // the counts went on
    EXPECT_EQ(QuitProbe::s_quits, quitsBefore + 1);
    EXPECT_FALSE(oldSave.get());
    EXPECT_FALSE(oldItems.get());
    // The test made this object by hand and the scene does not hold it, so it would be found only
    // if the old scene had survived.
    EXPECT_FALSE(m_harness->Find("Probe"));
    EXPECT_EQ(SaveManager::instance()->Get_GeneralInfo("RestartProbe"), "kept");
    EXPECT_EQ(Count("Greentea_Leaf"), 3);
    EXPECT_EQ(engine::Config::Get("log.verbose"), "true");
    EXPECT_EQ(engine::DeviceClock::UtcNow(), clock);
    // The restart closes the old game as a quit does, and that request must not carry over into
    // the new one.
    EXPECT_FALSE(engine::Application::quitRequested());
}

TEST_F(SetupCommands, GiveAddsAndRemovesByVariableName) {
    // The counts are compared with the starting one, so the test does not depend on what a fresh
    // save holds: 5 - 2 leaves 3 more.
    const int before = Count("Greentea_Leaf");
    EXPECT_EQ(Play("give Greentea_Leaf 5\ngive Greentea_Leaf -2\n"), "0 passed, 0 failed\n");
    EXPECT_EQ(Count("Greentea_Leaf"), before + 3);
}

TEST_F(SetupCommands, DisplayFillsMissingCodesWithZero) {
    EXPECT_EQ(Play("display 2 1101 0 1002\n"), "0 passed, 0 failed\n");
    // A display has 12 places. The three codes given fill places 0 to 2 in the order written, the
    // middle one being 0, and the other nine are filled with 0.
    std::vector<int> expected(12, 0);
    expected[0] = 1101;
    expected[2] = 1002;
    EXPECT_EQ(SaveManager::instance()->Get_KichenDisplayInfo(2), expected);
}

TEST_F(SetupCommands, RandomScriptsTheNextDraws) {
    // Each value is used up by one draw, as a fraction of the range: of 0 to 10, 0 gives 0 and 0.5
    // gives 5. The upper bound is exclusive for whole numbers, so 1 gives 9 and not 10.
    EXPECT_EQ(Play("random 0 1 0.5\n"), "0 passed, 0 failed\n");
    EXPECT_EQ(engine::Random::Range(0, 10), 0);
    EXPECT_EQ(engine::Random::Range(0, 10), 9);
    EXPECT_EQ(engine::Random::Range(0, 10), 5);
}

TEST_F(SetupCommands, DollSavesARecordOfFivePapersAndThreads) {
    const std::string papers = "paper_head_1,paper_body_1,paper_ear_1,paper_leg_1,paper_tail_1";
    // The last thread differs from the other four, so a list stored in the wrong order would show.
    const std::string threads = "thread_27,thread_27,thread_27,thread_27,spethread_27";
    struct Case {
        std::string line, key, name;
        int hp;
        bool locked;
    };
    // "locked" and the name are both optional and come in that order after the HP. Quotes keep a
    // name with a space as one argument, and a key may be a number or text.
    const Case cases[] = {
        {"doll 11 " + papers + " " + threads + " -1", "11", "", -1, false},
        {"doll 12 " + papers + " " + threads + " 80 locked", "12", "", 80, true},
        {"doll 13 " + papers + " " + threads + " 0 \"Miss Button\"", "13", "Miss Button", 0, false},
        {"doll Note_2 " + papers + " " + threads + " 15 locked Pip", "Note_2", "Pip", 15, true},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Play(c.line + "\n"), "0 passed, 0 failed\n") << c.line;
        const auto doll = SaveManager::instance()->Get_SaveDollInfo(c.key);
        // An assertion that stops the test, because the checks below read through the record.
        ASSERT_TRUE(doll) << c.line;
        EXPECT_EQ(doll->m_iPartsCodes, (std::vector<int>{5111, 5112, 5113, 5114, 5115})) << c.line;
        EXPECT_EQ(doll->m_iThreadCodes, (std::vector<int>{5282, 5282, 5282, 5282, 5227})) << c.line;
        EXPECT_EQ(doll->m_strDollName, c.name) << c.line;
        EXPECT_EQ(doll->m_hp, c.hp) << c.line;
        EXPECT_EQ(doll->m_isLock, c.locked) << c.line;
    }
}

TEST_F(SetupCommands, BadArgumentsAreRefusedAndWriteNothing) {
    const std::string papers = "paper_head_1,paper_body_1,paper_ear_1,paper_leg_1,paper_tail_1";
    const std::string threads = "thread_27,thread_27,thread_27,thread_27,thread_27";
    struct Case {
        std::string line, message;
    };
    // The state is read before any bad line runs and compared after the last one, so a write by
    // any of them shows.
    const int leaves = Count("Greentea_Leaf");
    const std::vector<int> shelf = SaveManager::instance()->Get_KichenDisplayInfo(0);
    // Messages are matched as parts of the output, so a row may give only the beginning. Some rows
    // sit just past a limit: the long display row has 13 codes for 12 places, and 99999999999 does
    // not fit a 32-bit int.
    const Case cases[] = {
        {"give Greentea_Leaf", "usage: give NAME COUNT"},
        {"give Greentea_Leaf 0", "give takes a whole COUNT other than 0, not '0'"},
        {"give Greentea_Leaf 2.5", "give takes a whole COUNT other than 0, not '2.5'"},
        {"give Greentea_Leaf 99999999999", "give takes a whole COUNT other than 0"},
        {"give NoSuchLeaf 1", "no item is named 'NoSuchLeaf'"},
        {"general OnlyKey", "usage: general KEY VALUE"},
        {"general \"\" x", "usage: general KEY VALUE"},
        {"display 0", "usage: display N CODE..."},
        {"display 5 1101", "display takes a display N from 0 to 4, not '5'"},
        {"display -1 1101", "display takes a display N from 0 to 4, not '-1'"},
        {"display 0 1101 nine", "'nine' is neither 0 nor the code of an item"},
        {"display 0 424242", "'424242' is neither 0 nor the code of an item"},
        {"display 0 1 2 3 4 5 6 7 8 9 10 11 12 13", "usage: display N CODE..."},
        {"random", "usage: random V..."},
        {"random 0.5 1.5", "random takes values from 0 to 1, not '1.5'"},
        {"random nan", "random takes values from 0 to 1, not 'nan'"},
        {"restart now", "usage: restart"},
        {"doll 11 " + papers + " " + threads, "usage: doll KEY PAPERS THREADS HP [locked] [NAME]"},
        {"doll 11 paper_head_1 " + threads + " -1", "PAPERS takes five comma-separated variable names"},
        {"doll 11 " + papers + " thread_27,thread_27,thread_27,thread_27,nothread -1",
         "THREADS has no item named 'nothread'"},
        {"doll 11 " + papers + " " + threads + " 101", "doll takes an HP from -1 to 100, not '101'"},
        {"doll 11 " + papers + " " + threads + " -1 Pip extra", "usage: doll KEY"},
    };
    for (const Case& c : cases) {
        int status = 0;
        const std::string out = Play(c.line + "\n", &status);
        EXPECT_EQ(status, 2) << c.line;
        EXPECT_NE(out.find("script error: line 1: "), std::string::npos) << c.line;
        EXPECT_NE(out.find(c.message), std::string::npos) << c.line << "\n" << out;
    }
    EXPECT_EQ(Count("Greentea_Leaf"), leaves);
    EXPECT_EQ(SaveManager::instance()->Get_KichenDisplayInfo(0), shelf);
    // Either no record or a blank one will do, as long as no paper code was written.
    const auto doll = SaveManager::instance()->Get_SaveDollInfo("11");
    EXPECT_TRUE(!doll || doll->m_iPartsCodes[0] == 0);
    // "random 0.5 1.5" begins with a good value, so this also shows that nothing is queued until
    // every value has passed.
    EXPECT_EQ(engine::Random::ScriptRemaining(), 0u);
}

TEST_F(SetupCommands, PrefStoresWholeNumbersAsIntsAndTheRestAsTextKeptOverARestart) {
    int status = -1;
    // With no value, pref prints what is stored, so the last two lines give "7" and "(not stored)"
    // one after the other.
    std::string out = Play("pref gate.count 7\npref gate.word seven\npref gate.half 0.5\nrestart\nframes 1\n"
                           "expect pref gate.count 7\nexpect pref gate.word seven\npref gate.count\npref gate.none\n",
                           &status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("7\n(not stored)\n"), std::string::npos) << out;
    EXPECT_EQ(engine::Prefs::GetInt("gate.count", -1), 7);
    EXPECT_EQ(engine::Prefs::GetString("gate.word"), "seven");
    EXPECT_EQ(engine::Prefs::GetString("gate.half"), "0.5");  // not a whole number: text

    // A missing setting does not count as 0: the second line fails too. Failed expectations give
    // status 1, unlike the refused line below.
    out = Play("expect pref gate.count 8\nexpect pref gate.none 0\n", &status);
    EXPECT_EQ(status, 1) << out;
    EXPECT_NE(out.find("the setting is 7"), std::string::npos) << out;
    EXPECT_NE(out.find("no setting 'gate.none' is stored"), std::string::npos) << out;
    out = Play("pref\n", &status);
    EXPECT_EQ(status, 2);
    EXPECT_NE(out.find("usage: pref KEY [VALUE]"), std::string::npos) << out;
}

TEST_F(SetupCommands, ClockZoneSetsTheLocalOffsetUpToFourteenHoursKeptOverARestart) {
    using engine::TimeSpan;
    struct Case {
        const char* offset;
        std::optional<TimeSpan> set;  // none: refused, the offset unchanged
    };
    // An offset is a sign, two digits, a colon and two digits, with 14:00 the last one allowed
    // either way. In "-00:30" the sign must reach the minutes although the hours are 0.
    const Case cases[] = {
        {"+09:30", TimeSpan(9, 30, 0)}, {"-05:00", TimeSpan(-5, 0, 0)}, {"+14:00", TimeSpan(14, 0, 0)},
        {"-00:30", TimeSpan(0, -30, 0)}, {"+00:00", TimeSpan(0, 0, 0)}, {"+9:30", std::nullopt},
        {"09:30", std::nullopt},         {"+14:01", std::nullopt},      {"-15:00", std::nullopt},
        {"+09:60", std::nullopt},        {"+-9:00", std::nullopt},      {"+09:3a", std::nullopt},
    };
    engine::DeviceClock::SetLocalOffset(TimeSpan(1, 0, 0));
    for (const Case& c : cases) {
        // Read anew for each row, since an accepted row moves the offset that a later refused row
        // must leave alone.
        const TimeSpan before = engine::DeviceClock::LocalOffset();
        int status = -1;
        const std::string out = Play(std::string("clock zone ") + c.offset + "\n", &status);
        EXPECT_EQ(status, c.set ? 0 : 2) << c.offset << "\n" << out;
        EXPECT_EQ(engine::DeviceClock::LocalOffset().Ticks(), (c.set ? *c.set : before).Ticks()) << c.offset;
    }
    // At 20:00 UTC the day is still the 5th, so the 6th can come only from the +05:00 offset
    // having outlived the restart.
    engine::DeviceClock::SetFixedUtc(engine::DateTime(2021, 12, 5, 20, 0, 0));
    int status = -1;
    const std::string out = Play("clock zone +05:00\nrestart\nframes 1\n", &status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_EQ(engine::DeviceClock::Now().Day(), 6);  // 01:00 the next day, local
}

}  // namespace
