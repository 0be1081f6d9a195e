// The script runner's strict arguments, its line cap, the one comparison rule
// of VALUE arguments, key names, the usage list, settings' kinds and the
// terminal's plain log lines.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/harness.h"
#include "tests/support/test_support.h"

using namespace engine;

namespace {

// Feeds short texts to a script runner and checks its status and its printed report, then tests
// the rules beneath it directly: how an expected value is matched with a found one, how a
// setting's text is checked against its kind, and how log lines become plain text. A status of 0
// means that the checks held, 1 that an expectation failed, and 2 that the script itself was
// wrong. Within one test, the runs share a harness, so the scene and the frame count carry over
// from one to the next, while the output starts afresh.
class ScriptRun : public ::testing::Test {
protected:
    void SetUp() override { h.LoadScene("First"); }
    int Run(const std::string& text) {
        std::istringstream script(text);
        // Without this, a search of the output could find text left by an earlier run of the same
        // test.
        out.str("");
        ScriptRunner runner(h, out);
        return runner.Run(script);
    }
    Harness h{testing_support::Options()};
    std::ostringstream out;
};

TEST_F(ScriptRun, NumbersAreStrictAndBounded) {
    struct Case {
        const char* line;
        const char* message;
    };
    // Each once slipped through a stod-based reading (or overflowed a frame count).
    const Case bad[] = {
        {"frames 1e3", "frames takes a whole number"},
        {"frames 2.5", "frames takes a whole number"},
        {"frames -1", "frames takes a whole number"},
        {"frames 3abc", "frames takes a whole number"},
        {"frames 1000001", "frames takes a whole number"},
        {"wait 1e300", "wait takes seconds"},
        {"wait -0.5", "wait takes seconds"},
        {"wait nan", "wait takes seconds"},
        {"wait 0.5x", "wait takes seconds"},
        {"drag Marker Marker 0", "drag takes a frame count"},
        {"clock 5", "clock takes +SECONDS"},
        {"clock +Infinity", "clock takes +SECONDS"},
        {"frames", "usage: frames N"},
        {"key", "usage: key NAME"},
    };
    // Form is not the only thing checked: 1e300 is a well-formed, finite number, yet wait refuses
    // it for its size. The last two rows leave the argument out and get the usage line instead.
    for (const Case& c : bad) {
        EXPECT_EQ(Run(std::string(c.line) + "\n"), 2) << c.line;
        EXPECT_NE(out.str().find("script error: line 1: "), std::string::npos) << c.line << ": " << out.str();
        EXPECT_NE(out.str().find(c.message), std::string::npos) << c.line << ": " << out.str();
    }
    // The edges that must be accepted: no frames at all, an explicit plus sign, and the clock
    // moved both back and forward. The clock's sign is required, which is why "clock 5" is refused
    // above.
    EXPECT_EQ(Run("frames 0\nframes +2\nwait 0.05\nclock -30\nclock +1.5\n"), 0) << out.str();
}

TEST_F(ScriptRun, KeyNamesMatchInAnyCaseAndUnknownOnesAreErrors) {
    EXPECT_EQ(Run("key escape\nkey RETURN\nkey \"keypad enter\"\nkey a\nkey 7\n"), 0) << out.str();
    EXPECT_EQ(Run("frames 1\nkey Escpae\n"), 2);
    EXPECT_NE(out.str().find("script error: line 2: key: no key is named 'Escpae'"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("Escape, Home"), std::string::npos) << "the error lists the keys: " << out.str();

    struct Case {
        const char* name;
        // Holds the key's own spelling, or nullopt when no key has that name.
        std::optional<std::string> key;
    };
    const Case cases[] = {
        {"escape", "Escape"},
        {"ESCAPE", "Escape"},
        {"keypad enter", "Keypad Enter"},
        {"backspace", "Backspace"},
        {"q", "Q"},
        {"Q", "Q"},
        {"0", "0"},
        {"A-Z", std::nullopt},
        {"", std::nullopt},
        {"esc", std::nullopt},
        {"!", std::nullopt},
        {"Escape ", std::nullopt},
    };
    // A name must match as a whole, apart from case: neither the short form "esc" nor "Escape "
    // with a trailing space is accepted. "A-Z" is not a key name either, though single letters
    // are.
    for (const Case& c : cases) EXPECT_EQ(Harness::KeyName(c.name), c.key) << "'" << c.name << "'";
}

TEST_F(ScriptRun, EndlessLinesAreRefusedUnread) {
    // Kept so that the check below measures a difference and does not depend on how many frames
    // have run before.
    const uint64_t start = Time::frameCount();
    // One byte over the cap, the smallest length that must be refused.
    std::string line(ScriptRunner::kMaxLineBytes + 1, '\0');
    EXPECT_EQ(Run("frames 1\n" + line + "\nframes 1\n"), 2);
    EXPECT_NE(out.str().find("script error: line 2: longer than 65536 bytes"), std::string::npos) << out.str();
    EXPECT_EQ(Time::frameCount(), start + 1) << "nothing after the refused line ran";
    // A long comment within the cap is still a line, and the last line needs no newline.
    EXPECT_EQ(Run("# " + std::string(ScriptRunner::kMaxLineBytes - 2, 'x') + "\nexpect scene First"), 0) << out.str();
    // The comment was exactly as long as the cap, two bytes plus kMaxLineBytes - 2, so the limit
    // itself is allowed. The one pass comes from the line after it.
    EXPECT_NE(out.str().find("1 passed, 0 failed"), std::string::npos) << out.str();
}

// ---- the comparison rule --------------------------------------------------------

TEST(ScriptValue, OneRuleForEveryFoundKind) {
    struct Case {
        Json found;
        const char* expected;  // the argument as the tokenizer hands it over
        bool match;
    };
    // The kind of the found value decides the rule. The text "True" does not match true, because
    // texts are compared with their case, while the boolean true matches both spellings. Likewise
    // "600.0" fails against the text "600", although a found number is compared by value.
    const Case cases[] = {
        // A found text: the argument is that text; a JSON string literal also matches.
        {"600", "600", true},
        {"600", "\"600\"", true},
        {"600", "600.0", false},
        {"True", "True", true},
        {"True", "true", false},
        {"", "", true},
        {"Barista Bob", "Barista Bob", true},
        // Anything else: the argument as JSON.
        {600, "600", true},
        {600, "\"600\"", false},
        {0.1f, "0.1", true},
        {1.0, "1.0001", false},
        {true, "true", true},
        {true, "True", true},
        {false, "FALSE", true},
        {true, "1", false},
        {Json::array({1, 2}), "[1,2]", true},
        {Json::array({1, 2}), "[1,2,3]", false},
        {Json{{"a", 1}}, "{\"a\":1.0}", true},
        {nullptr, "null", true},
        {nullptr, "", false},
    };
    // Numbers cannot be compared bit for bit: 0.1f widened to a double is about 0.1000000015, yet
    // it has to match 0.1, while 1.0001 is too far from 1.0. Numbers inside an object are compared
    // by value too, so 1 matches 1.0 there.
    for (const Case& c : cases)
        EXPECT_EQ(ScriptRunner::Matches(c.found, c.expected), c.match) << c.found.dump() << " against " << c.expected;
}

TEST_F(ScriptRun, ExpectFieldFollowsTheRule) {
    // In the second line the tokenizer takes off the outer quotes and the backslashes, so the
    // argument arrives as "Marker" with its quotes, a JSON string literal that matches the text.
    // The last line differs in case alone and is the one failure behind status 1.
    EXPECT_EQ(Run("expect field Marker name Marker\n"
                  "expect field Marker name \"\\\"Marker\\\"\"\n"
                  "expect field Marker active True\n"
                  "expect field Marker name marker\n"),
              1);
    EXPECT_NE(out.str().find("3 passed, 1 failed"), std::string::npos) << out.str();
}

// ---- usages -------------------------------------------------------------------

TEST(ScriptUsage, EveryCommandRunnersTakeIsListed) {
    // Extensions registered anywhere are in the list as the runner itself has them.
    std::string listed;
    for (const auto& u : ScriptRunner::Usages()) {
        EXPECT_FALSE(u.meaning.empty()) << u.syntax;
        // The newline marks the end of each entry, so a search for "key NAME" and a newline cannot
        // be met by a longer syntax that merely begins that way.
        listed += u.syntax + "\n";
    }
    for (const char* syntax : {"frames N\n", "key NAME\n", "clock +SECONDS | clock -SECONDS\n",
                               "expect field PATH FIELD VALUE\n", "expect log \"SUBSTRING\"\n", "shot FILE.png\n"})
        EXPECT_NE(listed.find(syntax), std::string::npos) << syntax << " in\n" << listed;
}

// ---- settings' kinds ------------------------------------------------------------

TEST(ConfigKinds, ValuesAreCheckedAgainstTheKind) {
    Config::Define("test.kind.flag", "true", "a test flag", false, Config::Kind::Bool);
    Config::Define("test.kind.count", "3", "a test number", false, Config::Kind::Number);
    Config::Define("test.kind.hosts", "a,b", "a test list", false, Config::Kind::List);
    // Defined without a kind, and such a setting takes free text.
    Config::Define("test.kind.name", "x", "a test text");
    struct Case {
        const char* key;
        const char* value;
        bool accepted;
        const char* why;
    };
    // A number may have an exponent here, so 1e3 passes, although the frames command refuses it. A
    // list may have a space after a comma, but "a," fails because the comma opens a second item
    // that is empty.
    const Case cases[] = {
        {"test.kind.flag", "false", true, ""},
        {"test.kind.flag", "ON", true, ""},
        {"test.kind.flag", "maybe", false, "test.kind.flag takes true or false"},
        {"test.kind.flag", "", false, "true or false"},
        {"test.kind.count", "2.5", true, ""},
        {"test.kind.count", "1e3", true, ""},
        {"test.kind.count", "3x", false, "takes a number"},
        {"test.kind.count", "NaN", false, "takes a number"},
        {"test.kind.hosts", "", true, ""},
        {"test.kind.hosts", "a, b:13", true, ""},
        {"test.kind.hosts", "a,,b", false, "without empty items"},
        {"test.kind.hosts", "a,", false, "without empty items"},
        {"test.kind.name", "anything at all", true, ""},
        {"test.kind.nam", "x", false, "no setting is named 'test.kind.nam'"},
        {"", "x", false, "no setting is named ''"},
    };
    for (const Case& c : cases) {
        // New for each row, so that a reason left by one refusal cannot be taken for the next
        // row's.
        std::string why;
        EXPECT_EQ(Config::Accepts(c.key, c.value, &why), c.accepted) << c.key << "=" << c.value;
        EXPECT_NE(why.find(c.why), std::string::npos) << c.key << "=" << c.value << ": " << why;
        // Checks both directions: a refusal without a reason fails, and so does an accepted value
        // that comes with one.
        EXPECT_EQ(why.empty(), c.accepted) << c.key << "=" << c.value << ": a reason only for a refusal";
    }
}

// ---- the terminal's log ---------------------------------------------------------

TEST(LogText, RichTextTagsAreStripped) {
    struct Case {
        const char* text;
        const char* plain;
    };
    // Known tags are removed in any case, with or without a value. Whatever is not a complete
    // known tag stays as text: a bare "<", an unknown name, a colour with nothing after its "=",
    // or a tag that is never closed.
    const Case cases[] = {
        {"<color=#FF0000>Tea</color> 茶", "Tea 茶"},
        {"<b>bold</b> and <i>slanted</i>", "bold and slanted"},
        {"<B><COLOR=#00ff00aa>x</COLOR></B>", "x"},
        {"<size=40>big</size>", "big"},
        {"a < b > c", "a < b > c"},
        {"<unknown>x</unknown>", "<unknown>x</unknown>"},
        {"<color=>x", "<color=>x"},
        {"unclosed <b", "unclosed <b"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(WithoutRichTextTags(c.text), c.plain) << c.text;
}

TEST(LogText, EchoShowsWarningsAndErrorsUnlessVerbose) {
    Harness h(testing_support::Options());
    Debug::Log("before the echo");
    Debug::LogWarning("<color=#FF0000>early</color> warning");
    std::ostringstream quiet, verbose;
    {
        // Both echoes begin after two lines were logged and still write them, each by its own
        // filter: the quiet one passes on the early warning and leaves out the plain line before
        // it. They stop at the end of this block.
        LogEcho q(quiet, false), v(verbose, true);
        Debug::Log("a <b>plain</b> line");
        Debug::LogError("an error");
    }
    Debug::LogError("after the echo");
    // Comparing the whole text also proves what is absent: neither plain line, nor the error
    // logged after the block, reached the quiet echo.
    EXPECT_EQ(quiet.str(), "warning: early warning\nerror: an error\n");
    EXPECT_NE(verbose.str().find("log: before the echo\n"), std::string::npos) << verbose.str();
    EXPECT_NE(verbose.str().find("log: a plain line\n"), std::string::npos) << verbose.str();
    EXPECT_EQ(verbose.str().find("after"), std::string::npos) << "an ended echo writes nothing";
    bool kept = false;
    for (const LogLine& l : Debug::lines()) kept = kept || l.text == "a <b>plain</b> line";
    EXPECT_TRUE(kept) << "the engine keeps the line as written";
}

}  // namespace
