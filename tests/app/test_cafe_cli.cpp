// The real `cafe` executable on bad command lines and bad scripts: each is
// refused with its status and one message naming what was wrong, before the
// game starts, and nothing in the save folder is replaced.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <filesystem>
#include <map>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/harness.h"
#include "tests/support/test_support.h"

namespace {

// The file's bytes, "" when it cannot be read.
std::string Read(const std::string& path) { return engine::files::ReadAll(path).value_or(""); }

// Each test gets its own folder with a `saves` folder inside. Put writes input files there, Run
// starts the program through the shell and waits for it to end, and the test then judges the exit
// status, the two captured streams and what is left on disk. Runs within one test share `saves`
// unless they name another folder, so a later run starts from what an earlier one saved.
class CafeCli : public ::testing::Test {
protected:
    struct Result {
        int status;
        std::string out, err;
    };
    // The save folder is made up front, so a test can tell "left empty" from "never there".
    void SetUp() override {
        dir = testing_support::FreshDir(testing_support::TestName());
        saves = dir + "/saves";
        std::filesystem::create_directories(saves);
    }
    // Replaces an earlier file of the same name. The stream is a temporary that closes at the end
    // of its statement, so the bytes are on disk before the path is returned and a run can read
    // them.
    std::string Put(const std::string& name, const std::string& bytes) {
        const std::string path = dir + "/" + name;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // Runs the built game, headless unless `args` says otherwise; no display
    // and no daytime server is ever reached.
    Result Run(const std::string& args, const std::string& env = "") {
        // `env` comes after the -u options, so a test can put back a DISPLAY that they removed.
        // Paths stand in single quotes for the shell and so must not contain one. Input comes from
        // /dev/null, so a run cannot wait on the terminal.
        const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u CAFE_LOG_VERBOSE CAFE_TIME_WORKER=false " + env +
                                " '" CAFE_BINARY_DIR "/app/cafe' " + args + " < /dev/null > '" + dir + "/stdout' 2> '" +
                                dir + "/stderr'";
        const int rc = std::system(cmd.c_str());
        // std::system gives a wait status, and WEXITSTATUS means something only after a normal
        // exit. Otherwise the status is -1, which no test expects. Both output files are
        // overwritten by the next run, so they are read into the result here.
        return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, Read(dir + "/stdout"), Read(dir + "/stderr")};
    }
    // Starts with a space so it can be appended straight after another option.
    std::string Saves() const { return " --save-dir '" + saves + "'"; }
    std::string dir, saves;
};

// Covers values that a lenient parser would let through: trailing letters, signs, exponents,
// overflow, nan and empty names.
TEST_F(CafeCli, BadOptionsAreRefusedWithTheirRange) {
    const std::string script = Put("ok.txt", "frames 1\n");
    struct Case {
        std::string args;
        const char* message;
    };
    // Each message is only searched for, so the shorter ones leave the rest of the wording free.
    // 4294967496 is 2^32 + 200 and would pass as 200 if cut to 32 bits; 18446744073709551616 is
    // 2^64 and would wrap to 0. Comparisons with nan are false, so a test for "too small or too
    // large" alone would accept it. "--frame" checks that a shortened option name is not taken for
    // "--frames".
    const Case cases[] = {
        {"--frames -5", "--frames takes a whole number from 0 to 2147483647, not \"-5\""},
        {"--frames 3abc", "--frames takes a whole number from 0 to 2147483647"},
        {"--frames 1e3", "--frames takes a whole number"},
        {"--frames 4294967496", "--frames takes a whole number"},
        {"--frames", "--frames needs N"},
        {"--dt 0.5x", "--dt takes seconds, more than 0 and at most 1, not \"0.5x\""},
        {"--dt 0", "--dt takes seconds"},
        {"--dt nan", "--dt takes seconds"},
        {"--seed 12abc", "--seed takes a whole number from 0 to 9223372036854775807"},
        {"--seed -1", "--seed takes a whole number"},
        {"--seed 18446744073709551616", "--seed takes a whole number"},
        {"--set time.workr=false", "--set time.workr=false: no setting is named 'time.workr'"},
        {"--set time.worker=maybe", "--set time.worker=maybe: time.worker takes true or false"},
        {"--set =x", "--set takes KEY=VALUE, not \"=x\""},
        {"--set time.worker", "--set takes KEY=VALUE"},
        {"--set time.hosts=a,,b", "time.hosts takes a comma-separated list"},
        {"--save-dir ''", "--save-dir takes a folder, not an empty name"},
        {"--data ''", "--data takes a folder, not an empty name"},
        {"--script ''", "--script takes a file, not an empty name"},
        {"--data '" + dir + "/missing'", "is not a folder"},
        {"--script '" + dir + "'", "is a folder, not a script"},
        {"--script /dev/zero", "/dev/zero is not a regular file"},
        {"--script '" + dir + "/missing.txt'", "cannot read script"},
        {"--frame 3", "unknown option \"--frame\""},
    };
    for (const Case& c : cases) {
        // A short script first, so an option taken by mistake ends the run
        // instead of playing for ever; a later --script replaces it.
        Result r = Run("--headless" + Saves() + " --script '" + script + "' " + c.args);
        // Status 2 stands for a refused command line or script; a folder the game cannot use gives
        // 1, as a later test checks.
        EXPECT_EQ(r.status, 2) << c.args << ": " << r.err;
        // Searching backwards from position 0 can match only at the start, so this checks that the
        // message begins with the program's name.
        EXPECT_EQ(r.err.rfind("cafe: ", 0), 0u) << c.args << ": " << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << ": " << r.err;
        EXPECT_TRUE(r.out.empty()) << c.args << ": nothing ran: " << r.out;
    }
    // A refused setting shows the settings there are.
    Result r = Run("--set time.workr=false");
    EXPECT_NE(r.err.find("time.worker (true|false)"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("Qrelbox"), std::string::npos) << "the password stays hidden";
    // The save folder was never touched by a refused run.
    EXPECT_TRUE(std::filesystem::is_empty(saves));
}

// Opening a fifo for reading normally waits for a writer, and none comes here. If the type check
// were lost, this test would hang in Run rather than fail.
TEST_F(CafeCli, AFifoAsAScriptIsRefusedWithoutBlocking) {
    const std::string fifo = dir + "/fifo";
    // The owner may read it, so the refusal has to come from the file's type and not from its
    // permissions. Without the fifo the run would meet a missing file instead, hence the assertion
    // that stops the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    Result r = Run("--headless" + Saves() + " --script '" + fifo + "'");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("is not a regular file"), std::string::npos) << r.err;
}

TEST_F(CafeCli, FoldersThatCannotServeStopBeforeTheGame) {
    const std::string file = Put("a-file", "player data");
    Result notFolder = Run("--headless --frames 1 --save-dir '" + file + "'");
    EXPECT_EQ(notFolder.status, 1);
    // The whole stream is compared, so a second line of any kind fails the test.
    EXPECT_EQ(notFolder.err, "cafe: cannot use the save folder " + file + ": it exists and is not a folder\n");
    EXPECT_EQ(Read(file), "player data");

    // The folder exists, so it gets past the "is not a folder" check and fails on the missing
    // first scene instead.
    std::filesystem::create_directories(dir + "/empty-data");
    Result noScenes = Run("--headless --frames 1" + Saves() + " --data '" + dir + "/empty-data'");
    EXPECT_EQ(noScenes.status, 1);
    EXPECT_NE(noScenes.err.find("has no Scenes/Splash.json, the first scene"), std::string::npos) << noScenes.err;
    EXPECT_EQ(noScenes.err.find("not found"), std::string::npos) << "no scene load was tried: " << noScenes.err;
}

TEST_F(CafeCli, ScriptErrorsInTheGame) {
    const std::string saveFile = saves + "/Json/SaveData.json";
    struct Case {
        std::string line;
        const char* message;
    };
    const Case cases[] = {
        {"key escpae", "key: no key is named 'escpae'"},
        {"shot " + saveFile, "shot: a screenshot's name ends in .png"},
        {"shot " + saves + "/Json/../shot.png", "shot: a screenshot cannot go into the save folder"},
        {"shot " + saves + "/Json/shot.PNG", "shot: a screenshot cannot go into the save folder"},
        {"frames 1e3", "frames: frames takes a whole number from 0 to 1000000"},
        {"save ../../x", "save: \"../../x\" is not a plain file name"},
        {"save Json/../SaveData", "save: \"Json/../SaveData\" is not a plain file name"},
    };
    for (const Case& c : cases) {
        // Main is loaded (and the save file made) by frame 150.
        const std::string script = Put("bad.txt", "frames 150\n" + c.line + "\n");
        Result r = Run("--headless" + Saves() + " --script '" + script + "'");
        EXPECT_EQ(r.status, 2) << c.line << ": " << r.out << r.err;
        EXPECT_NE(r.out.find(std::string("script error: line 2: ") + c.message), std::string::npos)
            << c.line << ": " << r.out;
    }
    const std::string saved = Read(saveFile);
    EXPECT_FALSE(saved.empty()) << "the game made its save file";
    // A picture starts with its signature; the enciphered save may hold "PNG" anywhere else.
    EXPECT_NE(saved.rfind("\x89PNG", 0), 0u) << "and no picture replaced it";
    EXPECT_FALSE(std::filesystem::exists(saves + "/shot.png"));

    // Where a shot may go, it goes.
    const std::string shot = dir + "/shots/first.png";
    Result ok =
        Run("--headless" + Saves() + " --script '" + Put("ok.txt", "shot " + shot + "\nshot " + shot + "\n") + "'");
    EXPECT_EQ(ok.status, 0) << ok.out;
    EXPECT_EQ(Read(shot).substr(1, 3), "PNG");
}

// The size limit leaves room for a few warnings but not for a line every frame. Failure messages
// print only the first 2000 characters of the stream.
TEST_F(CafeCli, TheTerminalGetsWarningsAsPlainTextUnlessVerbose) {
    Result quiet = Run("--headless --frames 200" + Saves());
    EXPECT_EQ(quiet.status, 0) << quiet.err;
    EXPECT_EQ(quiet.err.find("log: "), std::string::npos) << quiet.err.substr(0, 2000);
    EXPECT_EQ(quiet.err.find("<color="), std::string::npos) << quiet.err.substr(0, 2000);
    EXPECT_LT(quiet.err.size(), 4000u) << quiet.err.substr(0, 2000);

    Result verbose = Run("--headless --frames 200 --verbose" + Saves());
    EXPECT_EQ(verbose.status, 0);
    EXPECT_NE(verbose.err.find("log: "), std::string::npos);
    // The setting must have the same effect as the --verbose option.
    EXPECT_NE(Run("--headless --frames 200 --set log.verbose=true" + Saves()).err.find("log: "), std::string::npos);

    // A named display that cannot be reached is said in one line. (The
    // system's D-Bus library leaks when SDL tries the display; not ours.)
    Result noDisplay = Run("--frames 1" + Saves(), "DISPLAY=:987654 SDL_VIDEODRIVER=x11 ASAN_OPTIONS=detect_leaks=0");
    // An unreachable display is not an error: the run carries on headless and finishes its frame
    // with status 0.
    EXPECT_EQ(noDisplay.status, 0);
    EXPECT_NE(noDisplay.err.find("cafe: the display DISPLAY=:987654 cannot be opened; running headless\n"),
              std::string::npos)
        << noDisplay.err;
}

// The expected names come mostly from the engine's own tables, so a newly registered command,
// setting or key is checked without editing this test.
TEST_F(CafeCli, HelpListsEveryCommandSettingAndKey) {
    Result help = Run("--help");
    EXPECT_EQ(help.status, 0);
    for (const auto& usage : engine::ScriptRunner::Usages())
        EXPECT_NE(help.out.find("  " + usage.syntax), std::string::npos) << usage.syntax;
    for (const char* command : {"now", "save NAME", "expect save NAME POINTER VALUE", "shot FILE.png"})
        EXPECT_NE(help.out.find(command), std::string::npos) << command;
    // The two spaces before and the " (" after pin the whole key, so a longer key that merely
    // contains it does not count.
    for (const auto& setting : engine::Config::Definitions())
        EXPECT_NE(help.out.find("  " + setting.key + " ("), std::string::npos) << setting.key;
    for (const std::string& key : engine::Harness::KeyNames()) EXPECT_NE(help.out.find(key), std::string::npos) << key;
    for (const char* option : {"--verbose", "--save-dir DIR", "--frames N", "--seed N", "--set KEY=VALUE"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    EXPECT_EQ(help.out.find("Qrelbox"), std::string::npos) << "secrets stay hidden";
}

}  // namespace

namespace {

// Every file of a save folder, path to bytes.
std::map<std::string, std::string> Snapshot(const std::string& folder) {
    // Being keyed by path, two snapshots are equal only if the same files hold the same bytes; an
    // added, removed or changed file shows up as a difference. Folders themselves are not
    // recorded.
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) files[entry.path().string()] = Read(entry.path().string());
    return files;
}

// A first run makes real saves, the second gets another password and must stop with status 1, and
// a third with the usual password shows that the saves still open.
TEST_F(CafeCli, AWrongPasswordRefusesTheStartAndTouchesNothing) {
    ASSERT_EQ(Run("--headless --frames 300" + Saves()).status, 0);
    const auto before = Snapshot(saves);
    // Two empty snapshots would compare equal and prove nothing, so the first run must have saved
    // something.
    ASSERT_FALSE(before.empty());
    const Result wrong = Run("--headless --frames 300 --set cipher.password=not-the-one" + Saves());
    EXPECT_EQ(wrong.status, 1);
    EXPECT_NE(wrong.err.find("cipher.password"), std::string::npos) << wrong.err;
    EXPECT_EQ(Snapshot(saves), before);
    EXPECT_EQ(Run("--headless --frames 300" + Saves()).status, 0);
}

}  // namespace
