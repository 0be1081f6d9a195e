#pragma once
// Drives an engine the way a player would, for tests and scripted runs of the executable:
// step frames at a fixed frame time, tap and drag named objects, press back,
// send application events and read objects, fields and log lines.
// The script runner never throws on a bad script: a bad line is a script error
// (status 2) naming the line; lines longer than kMaxLineBytes are refused
// unread, so an endless input cannot fill the memory.
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/engine.h"

namespace engine {

class Harness {
public:
    explicit Harness(EngineOptions options = {});
    ~Harness();

    Engine& engine() { return *m_engine; }
    float frameTime = 0.025f;

    // The first scene loaded is the one a restart starts from.
    void LoadScene(const std::string& name);
    // Closes the game as a quit does (quit hooks run), then starts it again
    // from the first scene on a new engine with the same options and setting
    // overrides: the same save folder, data and settings. The device clock and
    // the random source belong to the process and go on; the resets of
    // RegisterRestartReset run between the two engines, so no static of the
    // old run survives. False, with the reason, before any scene was loaded.
    bool Restart(std::string* why = nullptr);
    // Around a restart, for what holds the engine itself (a window, a log echo):
    // `beforeRestart` while the old engine is still there, `afterRestart` once
    // the new one has loaded its first scene.
    std::function<void()> beforeRestart, afterRestart;
    void Step(int frames = 1);
    // Steps until the predicate holds, at most maxFrames; true when it held.
    bool StepUntil(const std::function<bool()>& predicate, int maxFrames);
    // Steps frames until this much engine time has passed.
    void Wait(double seconds);

    GameObject* Find(const std::string& path) const { return m_engine->FindByPath(path); }
    // Where a tap on the object lands: a UI rect's centre or a collider's centre
    // through the main camera.
    std::optional<Vector2> PointOf(const std::string& path, std::string* error = nullptr) const;

    void PointerDown(Vector2 p);
    void PointerMove(Vector2 p);
    void PointerUp(Vector2 p);
    // Where the last pointer event was sent.
    Vector2 LastPointer() const { return m_lastPointer; }
    // Down, a frame, up, a frame.
    bool Tap(const std::string& path, std::string* error = nullptr);
    bool Press(const std::string& path, std::string* error = nullptr);
    void Release();
    bool Drag(const std::string& from, const std::string& to, int frames = 10, std::string* error = nullptr);
    // Escape down, released the next frame.
    void PressBack();
    // Key down, a frame, up, a frame; `name` as the window reports it (see KeyName).
    void Key(const std::string& name);
    // The keys a script can press, as the window names them; "A-Z" and "0-9"
    // stand for the letter and digit keys.
    static const std::vector<std::string>& KeyNames();
    // The window's name of a key, matched in any letter case; nullopt when
    // no key has that name.
    static std::optional<std::string> KeyName(std::string_view name);

    // Field of an object: "Type.field", or "field" on the first component that has one.
    std::optional<Json> Field(const std::string& path, const std::string& field, std::string* error = nullptr) const;
    std::optional<std::string> Text(const std::string& path) const;
    Json Describe(GameObject* go) const;
    std::string Tree(GameObject* root = nullptr) const;
    bool LogContains(const std::string& substring) const;

private:
    std::unique_ptr<Engine> m_engine;
    Vector2 m_lastPointer;
    std::string m_firstScene;
};

// Later layers register the statics that would outlive an engine (a cached
// scene name, a log-once flag); Harness::Restart runs each, in registration
// order, after the old engine is gone and before the new one exists.
void RegisterRestartReset(std::function<void()> reset);

// Runs a script, one command a line. Every command registers with its usage,
// so the executable's --help (built from Usages()) lists each one.
class ScriptRunner {
public:
    using Args = std::vector<std::string>;
    // Returns an error text for a script error; empty on success.
    using Command = std::function<std::string(const Args& args, std::ostream& out)>;
    // Returns nullopt when the expectation holds, else what was found.
    using Expectation = std::function<std::optional<std::string>(const Args& args)>;
    // How a command is written ("frames N", "expect save NAME POINTER VALUE") and what it does.
    struct Usage {
        std::string syntax, meaning;
    };
    static constexpr size_t kMaxLineBytes = 64 * 1024;

    ScriptRunner(Harness& harness, std::ostream& out);
    void AddCommand(const std::string& name, Usage usage, Command command);
    void AddExpectation(const std::string& kind, Usage usage, Expectation expectation);
    // A query that gives JSON (or none, with `error` set): registers `name
    // ARGS...`, which prints the result compactly, and `expect name ARGS...
    // VALUE`, which compares it as every VALUE is compared (Matches).
    using Query = std::function<std::optional<Json>(const Args& args, std::string& error)>;
    void AddQuery(const std::string& name, Usage command, Usage expectation, Query query);

    // 0 all expectations held, 1 some failed, 2 a script error.
    int Run(std::istream& in);
    int passed() const { return m_passed; }
    int failed() const { return m_failed; }

    // Every command, then every expectation, built-in and registered, in
    // registration order; needs no engine.
    static std::vector<Usage> Usages();

    static std::optional<Args> Tokenize(const std::string& line, std::string* error);
    // A VALUE argument: JSON when it parses, otherwise the text itself.
    static Json ParseValue(const std::string& text);
    // Equal as expectations mean it: numbers within a small relative tolerance.
    static bool SameValue(const Json& a, const Json& b);
    // The one rule of every VALUE argument (expect field, expect save):
    // against a found text, VALUE is that text itself ("600" and 600 both
    // match the text "600"; a JSON string literal such as "\"600\"" does too);
    // against anything else VALUE is read as JSON and compared with SameValue,
    // and a found boolean also matches True / False in any case.
    static bool Matches(const Json& found, const std::string& expected);

private:
    // A runner that only collects usages (Usages()); its commands never run.
    explicit ScriptRunner(std::ostream& out);
    void AddBuiltIns();
    void AddBuiltInExpectations();
    std::string Pointer(const Args& args);
    std::string RunLine(const std::string& line, int lineNo);

    Harness* m_harness;
    std::ostream& m_out;
    std::map<std::string, Command> m_commands;
    std::map<std::string, Expectation> m_expectations;
    std::vector<std::pair<std::string, Usage>> m_commandUsages, m_expectationUsages;
    int m_passed = 0, m_failed = 0;
    bool m_quit = false;
};

// Later layers add their own script commands (screenshots, save files...).
// An extension only registers: it also runs for the usage listing, where no
// engine exists.
using ScriptExtension = std::function<void(ScriptRunner&)>;
void RegisterScriptExtension(ScriptExtension extension);

// Copies log lines to a stream as they are written, as plain text (rich-text
// tags removed): warnings, errors and exceptions, and with `verbose` every
// line. Lines the engine wrote before the echo began are copied first. The
// engine keeps every line either way (the script command `log`).
class LogEcho {
public:
    LogEcho(std::ostream& out, bool verbose);
    ~LogEcho();
    LogEcho(const LogEcho&) = delete;
    LogEcho& operator=(const LogEcho&) = delete;

private:
    void Write(const LogLine& line);
    std::ostream& m_out;
    bool m_verbose;
    int m_listener = 0;
};

// The text without the rich-text tags a Text draws as style (<b>, <i>,
// <color=...>, <size=...> and their closing tags, any letter case); other
// angle brackets stay, and a <noparse> region loses only its markers.
std::string WithoutRichTextTags(std::string_view text);

}  // namespace engine
