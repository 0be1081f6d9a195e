#pragma once
// Drives an engine the way a player would, for tests and scripted runs of the executable:
// step frames at a fixed frame time, tap and drag named objects, press back,
// send application events and read objects, fields and log lines.
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace engine {

class Harness {
public:
    explicit Harness(EngineOptions options = {});
    ~Harness();

    Engine& engine() { return *m_engine; }
    float frameTime = 0.025f;

    void LoadScene(const std::string& name) { m_engine->LoadSceneNow(name); }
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
    // Down, a frame, up, a frame.
    bool Tap(const std::string& path, std::string* error = nullptr);
    bool Press(const std::string& path, std::string* error = nullptr);
    void Release();
    bool Drag(const std::string& from, const std::string& to, int frames = 10, std::string* error = nullptr);
    // Escape down, released the next frame.
    void PressBack();
    void Key(const std::string& name);

    // Field of an object: "Type.field", or "field" on the first component that has one.
    std::optional<Json> Field(const std::string& path, const std::string& field, std::string* error = nullptr) const;
    std::optional<std::string> Text(const std::string& path) const;
    Json Describe(GameObject* go) const;
    std::string Tree(GameObject* root = nullptr) const;
    bool LogContains(const std::string& substring) const;

private:
    std::unique_ptr<Engine> m_engine;
    Vector2 m_lastPointer;
};

// Runs a script, one command a line; the executable's --help lists them.
class ScriptRunner {
public:
    using Args = std::vector<std::string>;
    // Returns an error text for a script error; empty on success.
    using Command = std::function<std::string(const Args& args, std::ostream& out)>;
    // Returns nullopt when the expectation holds, else what was found.
    using Expectation = std::function<std::optional<std::string>(const Args& args)>;

    ScriptRunner(Harness& harness, std::ostream& out);
    void AddCommand(const std::string& name, Command command);
    void AddExpectation(const std::string& kind, Expectation expectation);

    // 0 all expectations held, 1 some failed, 2 a script error.
    int Run(std::istream& in);
    int passed() const { return m_passed; }
    int failed() const { return m_failed; }

    static std::optional<Args> Tokenize(const std::string& line, std::string* error);
    // A VALUE argument: JSON when it parses, otherwise the text itself.
    static Json ParseValue(const std::string& text);
    // Equal as expectations mean it: numbers within a small relative tolerance.
    static bool SameValue(const Json& a, const Json& b);

private:
    Harness& m_harness;
    std::ostream& m_out;
    std::map<std::string, Command> m_commands;
    std::map<std::string, Expectation> m_expectations;
    int m_passed = 0, m_failed = 0;
    bool m_quit = false;
};

// Later layers add their own script commands (screenshots, save files...).
using ScriptExtension = std::function<void(ScriptRunner&, Harness&)>;
void RegisterScriptExtension(ScriptExtension extension);

}  // namespace engine
