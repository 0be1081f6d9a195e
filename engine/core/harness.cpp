/*
 * Drives an engine from outside, frame by frame, and runs line-based scripts against it. Harness
 * owns the Engine; its gestures post input and then step frames, so their effect can be inspected
 * once the call returns. ScriptRunner splits a line into tokens, finds the first word in a command
 * or expectation table and calls a closure that works through the harness. Expectations are
 * tallied, while a script error ends the run. Registered extensions add to those tables when a
 * runner is constructed, so they must be registered before that. LogEcho works on its own and
 * mirrors log lines to a stream.
 */
#include "engine/core/harness.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <sstream>

#include "engine/core/engine_impl.h"
#include "engine/math/random.h"
#include "engine/text/datetime.h"
#include "engine/text/text.h"

namespace engine {

namespace {
// The list is built on first use, so a static initialiser in another source file can register
// before this one has been initialised.
std::vector<ScriptExtension>& Extensions() {
    static std::vector<ScriptExtension> e;
    return e;
}
std::vector<std::function<void()>>& RestartResets() {
    static std::vector<std::function<void()>> r;
    return r;
}
}  // namespace

// Reaches only runners constructed afterwards, because the constructors walk the list once.
void RegisterScriptExtension(ScriptExtension extension) { Extensions().push_back(std::move(extension)); }
// Resets run on later restarts in registration order, after the old engine is destroyed and before
// the new one is built, so they must not rely on an engine being there.
void RegisterRestartReset(std::function<void()> reset) { RestartResets().push_back(std::move(reset)); }

Harness::Harness(EngineOptions options) : m_engine(std::make_unique<Engine>(std::move(options))) {}
Harness::~Harness() = default;

void Harness::LoadScene(const std::string& name) {
    // Only the first name is kept, so Restart goes back to it however many scenes were loaded
    // since.
    if (m_firstScene.empty()) m_firstScene = name;
    m_engine->LoadSceneNow(name);
}

bool Harness::Restart(std::string* why) {
    if (m_firstScene.empty()) {
        if (why) *why = "no scene was loaded yet, so there is nothing to start again";
        return false;
    }
    // The quit request and beforeRestart both come while the old engine still exists, so the hook
    // can still inspect it.
    Application::Quit();
    if (beforeRestart) beforeRestart();
    // These are copies, not references, because the originals live in the engine that is about to
    // be destroyed.
    const EngineOptions options = m_engine->options();
    const auto overrides = m_engine->impl().configOverrides;
    // The old engine goes first: one engine runs at a time, and its objects'
    // destroy steps must still reach it.
    m_engine.reset();
    for (const auto& reset : RestartResets()) reset();
    m_engine = std::make_unique<Engine>(options);
    // The overrides go back in before the scene loads, so they are already in force while its
    // objects are created.
    m_engine->impl().configOverrides = overrides;
    m_engine->LoadSceneNow(m_firstScene);
    if (afterRestart) afterRestart();
    return true;
}

// The quit request is checked before each frame: if frame 3 of 10 raises it, the other seven do
// not run.
void Harness::Step(int frames) {
    for (int i = 0; i < frames && !Application::quitRequested(); ++i) m_engine->Frame(frameTime);
}

// Tests before each frame and once more after the last, so a condition met by the final frame
// still counts. With maxFrames 0 it tests the current state and steps nothing.
bool Harness::StepUntil(const std::function<bool()>& predicate, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (predicate()) return true;
        m_engine->Frame(frameTime);
    }
    return predicate();
}

// Waits in engine time, with a cap counted from the frame time. At a frame time of 0.25, waiting 1
// second takes four frames at normal speed and the cap allows five; a slowed time scale ends at
// the cap before the full time has passed. The 1e-9 keeps rounding in the summed clock from
// costing an extra frame.
void Harness::Wait(double seconds) {
    double until = Time::time() + seconds;
    // Frames are counted so a frozen time scale cannot hang the run.
    int cap = static_cast<int>(std::ceil(seconds / frameTime)) + 1;
    for (int i = 0; i < cap && Time::time() + 1e-9 < until; ++i) Step();
}

std::optional<Vector2> Harness::PointOf(const std::string& path, std::string* error) const {
    GameObject* go = Find(path);
    if (!go) {
        if (error) *error = "no object at '" + path + "'";
        return std::nullopt;
    }
    // The first system that offers a point wins, so the order of systems() decides for an object
    // that more than one of them can place.
    for (EngineSystem* s : m_engine->systems())
        if (auto p = s->ScreenPointOf(go)) return p;
    if (error) *error = "'" + path + "' has neither a UI rect nor a collider to tap";
    return std::nullopt;
}

// These three only post the event, and the caller steps a frame afterwards. The position is
// remembered so that Release and a scripted pointer move can carry on from it.
void Harness::PointerDown(Vector2 p) { m_engine->PostInput({InputEventType::PointerDown, p, ""}); m_lastPointer = p; }
void Harness::PointerMove(Vector2 p) { m_engine->PostInput({InputEventType::PointerMove, p, ""}); m_lastPointer = p; }
void Harness::PointerUp(Vector2 p) { m_engine->PostInput({InputEventType::PointerUp, p, ""}); m_lastPointer = p; }

// Press and release go into separate frames, so the game runs one frame with the pointer held. The
// point is worked out once, and the release lands where the press did even if the object has moved
// in between.
bool Harness::Tap(const std::string& path, std::string* error) {
    auto p = PointOf(path, error);
    if (!p) return false;
    PointerDown(*p);
    Step();
    PointerUp(*p);
    Step();
    return true;
}

// Returns with the pointer still down; Release or PointerUp has to end the press.
bool Harness::Press(const std::string& path, std::string* error) {
    auto p = PointOf(path, error);
    if (!p) return false;
    PointerDown(*p);
    Step();
    return true;
}

// Lets go at the position of the latest pointer event, so after moves it does not jump back to the
// object first pressed.
void Harness::Release() {
    PointerUp(m_lastPointer);
    Step();
}

// Both ends are resolved before the press, so a missing target means no input is posted at all.
// The press and the release take a frame each on top of the moves: 10 frames of dragging step 12
// in total.
bool Harness::Drag(const std::string& from, const std::string& to, int frames, std::string* error) {
    auto a = PointOf(from, error);
    if (!a) return false;
    auto b = PointOf(to, error);
    if (!b) return false;
    // A count of zero or less would skip the loop and release on the target without a single move.
    frames = std::max(frames, 1);
    PointerDown(*a);
    Step();
    for (int i = 1; i <= frames; ++i) {
        // Counting from 1 up to frames makes t end at exactly 1: four frames give 0.25, 0.5, 0.75
        // and 1, so the last move is on the target.
        float t = static_cast<float>(i) / static_cast<float>(frames);
        PointerMove(*a + (*b - *a) * t);
        Step();
    }
    PointerUp(*b);
    Step();
    return true;
}

void Harness::PressBack() {
    m_engine->PostInput({InputEventType::KeyDown, {}, "Escape"});
    Step();
    m_engine->PostInput({InputEventType::KeyUp, {}, "Escape"});
    Step();
}

// The name is posted as given. The script command passes it through KeyName first to get the
// spelling the window uses.
void Harness::Key(const std::string& name) {
    m_engine->PostInput({InputEventType::KeyDown, {}, name});
    Step();
    m_engine->PostInput({InputEventType::KeyUp, {}, name});
    Step();
}

namespace {
// The keys anything reads (the back and home keys, input-field editing) and
// the common ones, as the window names them.
constexpr std::string_view kNamedKeys[] = {"Escape", "Home",  "Return", "Keypad Enter", "Backspace", "Delete",
                                           "Tab",    "Space", "Left",   "Right",        "Up",        "Down"};
}  // namespace

// This list is for display: letters and digits appear as the ranges "A-Z" and "0-9", which KeyName
// does not accept as names.
const std::vector<std::string>& Harness::KeyNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n(std::begin(kNamedKeys), std::end(kNamedKeys));
        n.insert(n.end(), {"A-Z", "0-9"});
        return n;
    }();
    return names;
}

// Gives the canonical spelling: "a" becomes "A", "7" stays "7" and "escape" becomes "Escape". An
// empty or unknown name gives nullopt.
std::optional<std::string> Harness::KeyName(std::string_view name) {
    if (name.size() == 1) {
        const char c = name[0];
        if (c >= '0' && c <= '9') return std::string(1, c);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return ToUpperAscii(name);
        return std::nullopt;
    }
    for (std::string_view k : kNamedKeys)
        if (EqualsIgnoreCase(k, name)) return std::string(k);
    return std::nullopt;
}

// Accepts NAME or TYPE.NAME. Without a type, the four object properties are tried first and hide
// component fields of the same name; after that, the first component that has the field answers.
// With a type, only components whose type name is exactly that are looked at.
std::optional<Json> Harness::Field(const std::string& path, const std::string& field, std::string* error) const {
    GameObject* go = Find(path);
    if (!go) {
        if (error) *error = "no object at '" + path + "'";
        return std::nullopt;
    }
    std::string type, name = field;
    // The split is at the first dot, so "Door.enabled" gives type "Door" and name "enabled". A
    // leading dot leaves the type empty, which counts as no type.
    if (auto dot = field.find('.'); dot != std::string::npos) {
        type = field.substr(0, dot);
        name = field.substr(dot + 1);
    }
    if (type.empty()) {
        if (name == "active") return Json(go->activeSelf());
        if (name == "activeInHierarchy") return Json(go->activeInHierarchy());
        if (name == "name") return Json(go->name());
        if (name == "tag") return Json(go->tag());
    }
    for (Component* c : go->components()) {
        if (!type.empty() && c->typeName() != type) continue;
        // A bare "enabled" would not say which component is meant, so this needs a type; without
        // one it is looked up like an ordinary field.
        if (name == "enabled" && !type.empty()) return Json(c->enabled());
        if (const FieldInfo* f = c->GetType().FindField(name)) return f->write(c);
    }
    if (error) *error = "'" + path + "' has no field '" + field + "'";
    return std::nullopt;
}

// nullopt stands for a missing object as well as for one that shows nothing, which is why the text
// expectation calls Find first to tell the two apart.
std::optional<std::string> Harness::Text(const std::string& path) const {
    GameObject* go = Find(path);
    if (!go) return std::nullopt;
    for (Component* c : go->components())
        if (const std::string* t = c->DisplayText()) return *t;
    return std::nullopt;
}

// go must not be null; the print command checks that before calling.
Json Harness::Describe(GameObject* go) const {
    Json j;
    j["name"] = go->name();
    j["active"] = go->activeSelf();
    j["activeInHierarchy"] = go->activeInHierarchy();
    j["tag"] = go->tag();
    Json comps = Json::array();
    for (Component* c : go->components()) {
        Json cj;
        cj["type"] = c->typeName();
        cj["enabled"] = c->enabled();
        for (const FieldInfo* f : c->GetType().AllFields()) {
            // A field whose writer throws gets a placeholder, so one failure does not cost the
            // whole description.
            try {
                cj[f->name] = f->write(c);
            } catch (...) {
                cj[f->name] = "<unreadable>";
            }
        }
        comps.push_back(cj);
    }
    j["components"] = comps;
    // This is a count, not the children themselves; Tree is the method that walks down the
    // hierarchy.
    j["children"] = go->transform()->childCount();
    return j;
}

std::string Harness::Tree(GameObject* root) const {
    std::ostringstream out;
    // The walk calls itself by name, which a lambda held in auto could not do, hence the
    // std::function. An inactive object may print as: Menu [inactive] (Image, Button off) "Play".
    std::function<void(GameObject*, int)> walk = [&](GameObject* go, int depth) {
        out << std::string(static_cast<size_t>(depth) * 2, ' ') << go->name();
        if (!go->activeSelf()) out << " [inactive]";
        out << " (";
        bool first = true;
        for (Component* c : go->components()) {
            // A plain Transform is left out, while a transform of another type is still listed
            // under its own name.
            if (c == go->transform() && c->typeName() == "Transform") continue;
            out << (first ? "" : ", ") << c->typeName() << (c->enabled() ? "" : " off");
            first = false;
        }
        out << ")";
        for (Component* c : go->components())
            if (const std::string* t = c->DisplayText()) out << " \"" << *t << "\"";
        out << "\n";
        for (Transform* t : go->transform()->children()) walk(t->gameObject(), depth + 1);
    };
    if (root)
        walk(root, 0);
    else
        for (Scene* s : m_engine->loadedScenes()) {
            // A scene without root objects gets no heading either.
            if (s->rootCount() == 0) continue;
            out << "# " << s->name() << "\n";
            for (GameObject* r : s->GetRootGameObjects()) walk(r, 0);
        }
    return out.str();
}

// The search is case-sensitive and covers all the lines Debug still holds, not just those since
// the last step.
bool Harness::LogContains(const std::string& substring) const {
    for (const LogLine& l : Debug::lines())
        if (l.text.find(substring) != std::string::npos) return true;
    return false;
}

// ---- script runner ---------------------------------------------------------

std::optional<ScriptRunner::Args> ScriptRunner::Tokenize(const std::string& line, std::string* error) {
    // Splits at spaces, tabs and carriage returns, the last so that Windows line endings leave
    // nothing behind. The line: tap "Main Menu/Play" # start, gives the tokens tap and Main
    // Menu/Play. A # opens a comment only where a token would begin, so a#b stays whole.
    Args out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        if (i >= line.size() || line[i] == '#') break;
        std::string tok;
        if (line[i] == '"') {
            // A quoted token ends at its closing quote, whatever follows: "a"b gives two tokens,
            // and "" gives one empty token, which is how a script passes empty text.
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                // A backslash takes the next character as it is, so \" is a quote and \n is the
                // letter n, not a line break.
                if (c == '\\' && i < line.size()) { tok += line[i++]; continue; }
                if (c == '"') { closed = true; break; }
                tok += c;
            }
            if (!closed) {
                if (error) *error = "unterminated quote";
                return std::nullopt;
            }
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') tok += line[i++];
        }
        out.push_back(tok);
    }
    return out;
}

namespace {

// Counts and seconds are read strictly (no "1e3" frames, no "0.5x"), and
// bounded so that no command can run for ever or overflow a frame count.
constexpr int kMaxFrames = 1'000'000;
constexpr double kMaxWaitSeconds = 86'400;
constexpr int kMaxDragFrames = 10'000;

// out is written before its range is checked, so callers may use it only when the result is true.
// The same goes for ParseFinite.
bool ParseCount(const std::string& s, int lo, int hi, int& out) {
    return TryParseInt(s, out) && out >= lo && out <= hi;
}

bool ParseFinite(const std::string& s, double lo, double hi, double& out) {
    return TryParseDouble(s, out) && std::isfinite(out) && out >= lo && out <= hi;
}

// Gives an empty string when the argument count lies within lo and hi, both included. Commands
// call it before they index their arguments.
std::string Need(const ScriptRunner::Args& a, size_t lo, size_t hi, const std::string& syntax) {
    return a.size() < lo || a.size() > hi ? "usage: " + syntax : "";
}

std::string KeyList() {
    std::string out;
    for (const std::string& k : Harness::KeyNames()) out += (out.empty() ? "" : ", ") + k;
    return out;
}

// TooLong is kept apart from End so that Run can report it instead of finishing as if the script
// were over.
enum class LineRead { Line, End, TooLong };

// getline with a cap: an endless line (/dev/zero, a binary file) is refused
// after kMaxLineBytes instead of being read into memory.
LineRead ReadLine(std::istream& in, std::string& line) {
    using Traits = std::istream::traits_type;
    line.clear();
    std::streambuf* buf = in.rdbuf();
    if (!buf || !in.good()) return LineRead::End;
    // any tells a last line without a newline from the end of the input: a final "quit" with no
    // line break is still run, and a file that ends in a newline gives no extra empty line.
    for (bool any = false;; any = true) {
        const Traits::int_type c = buf->sbumpc();
        if (Traits::eq_int_type(c, Traits::eof())) {
            // Reading straight from the buffer bypasses the stream's own state, so the end is
            // recorded here; the next call then stops at the good() test.
            in.setstate(std::ios::eofbit);
            return any ? LineRead::Line : LineRead::End;
        }
        if (Traits::to_char_type(c) == '\n') return LineRead::Line;
        // The newline is tested first, so a line of exactly kMaxLineBytes characters passes and
        // one more is refused. The rest of such a line stays unread, which is why Run must stop on
        // this result.
        if (line.size() >= ScriptRunner::kMaxLineBytes) return LineRead::TooLong;
        line += Traits::to_char_type(c);
    }
}

}  // namespace

// Text that is not valid JSON is taken as a string, so a script can write hello without inner
// quotes, while 5 becomes a number and true a boolean. The false argument makes the parser return
// a discarded value instead of throwing.
Json ScriptRunner::ParseValue(const std::string& text) {
    Json v = Json::parse(text, nullptr, false);
    return v.is_discarded() ? Json(text) : v;
}

bool ScriptRunner::SameValue(const Json& a, const Json& b) {
    if (a.is_number() && b.is_number()) {
        double x = a.get<double>(), y = b.get<double>();
        // The tolerance grows with b, which Matches passes as the expected value: 0.01 around
        // 1000, and 1e-5 for sizes up to 1. It lets a float field set to 0.1 match the script's
        // 0.1. The exact test comes first because the difference of two equal infinities is not a
        // number.
        return x == y || std::fabs(x - y) <= 1e-5 * std::max(1.0, std::fabs(y));
    }
    if (a.is_array() && b.is_array()) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!SameValue(a[i], b[i])) return false;
        return true;
    }
    if (a.is_object() && b.is_object()) {
        if (a.size() != b.size()) return false;
        // The sizes are already equal, so finding each key of a in b proves that the key sets are
        // the same.
        for (auto it = a.begin(); it != a.end(); ++it) {
            auto other = b.find(it.key());
            if (other == b.end() || !SameValue(*it, *other)) return false;
        }
        return true;
    }
    return a == b;
}

// The kind of the found value decides how expected is read. A string is compared with the raw text
// first, so a field holding the text 5 matches 5, which ParseValue would have turned into a
// number.
bool ScriptRunner::Matches(const Json& found, const std::string& expected) {
    if (found.is_string()) {
        if (found.get_ref<const std::string&>() == expected) return true;
        // A JSON string literal is accepted too, so expected text that still carries its inner
        // quotes matches the same field.
        const Json literal = Json::parse(expected, nullptr, false);
        return literal.is_string() && literal == found;
    }
    // TryParseBool comes first, so the spellings it accepts count as well as JSON's. Text it
    // refuses falls through to the general comparison.
    if (bool b = false; found.is_boolean() && TryParseBool(expected, b)) return b == found.get<bool>();
    return SameValue(found, ParseValue(expected));
}

// Extensions run last, so one can replace a built-in command or expectation by adding the same
// name again.
ScriptRunner::ScriptRunner(Harness& h, std::ostream& out) : m_harness(&h), m_out(out) {
    AddBuiltIns();
    AddBuiltInExpectations();
    for (auto& ext : Extensions()) ext(*this);
}

// A runner made this way has no harness, so its commands must not be run; Usages needs it only for
// the usage tables. Extensions are called on it too, so registering has to work without a harness.
ScriptRunner::ScriptRunner(std::ostream& out) : m_harness(nullptr), m_out(out) {
    AddBuiltIns();
    AddBuiltInExpectations();
    for (auto& ext : Extensions()) ext(*this);
}

// A throwaway runner collects the same entries a real one would have, extensions included, with
// commands ahead of expectations.
std::vector<ScriptRunner::Usage> ScriptRunner::Usages() {
    std::ostringstream unused;
    ScriptRunner collector(unused);
    std::vector<Usage> out;
    for (const auto* list : {&collector.m_commandUsages, &collector.m_expectationUsages})
        for (const auto& [name, usage] : *list) out.push_back(usage);
    return out;
}

// Canvas pixels to screen pixels: the canvas is the reference screen of 1080 x 1920.
std::string ScriptRunner::Pointer(const Args& a) {
    constexpr const char* kUsage = "usage: pointer down X Y | pointer move X Y [FRAMES] | pointer up";
    if (a.empty()) return kUsage;
    // up takes no position and releases wherever the pointer was last.
    if (a[0] == "up") {
        if (a.size() != 1) return kUsage;
        m_harness->PointerUp(m_harness->LastPointer());
        m_harness->Step();
        return {};
    }
    if (a[0] != "down" && a[0] != "move") return kUsage;
    const bool move = a[0] == "move";
    // Only move may carry a fourth token, the frame count; down with one gets the usage text.
    if (a.size() != 3 && !(move && a.size() == 4)) return kUsage;
    double x = 0, y = 0;
    if (!ParseFinite(a[1], 0, 1080, x) || !ParseFinite(a[2], 0, 1920, y))
        return "pointer takes X from 0 to 1080 and Y from 0 to 1920";
    int frames = 1;
    if (a.size() == 4 && !ParseCount(a[3], 1, kMaxDragFrames, frames))
        return "pointer move takes a frame count from 1 to 10000";
    // Each axis is scaled on its own. On a 540 x 960 screen, canvas point (1080, 960) becomes
    // (540, 480).
    const Vector2 to{static_cast<float>(x * Screen::width() / 1080.0), static_cast<float>(y * Screen::height() / 1920.0)};
    if (!move) {
        m_harness->PointerDown(to);
        m_harness->Step();
        return {};
    }
    // Taken before the loop because each PointerMove updates LastPointer; read inside it, the
    // start would shift along and the steps would no longer be even.
    const Vector2 from = m_harness->LastPointer();
    for (int i = 1; i <= frames; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        m_harness->PointerMove({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
        m_harness->Step();
    }
    return {};
}

// A command gets its arguments without its own name and returns an empty string on success or the
// error text, which RunLine prefixes with the name. The closures capture this, so they are tied to
// the runner at its present address.
void ScriptRunner::AddBuiltIns() {
    AddCommand("frames", {"frames N", "steps N frames (0 to 1000000)"}, [this](const Args& a, std::ostream&) {
        int n = 0;
        if (auto e = Need(a, 1, 1, "frames N"); !e.empty()) return e;
        // The lambda's return type is deduced, so each return must be a std::string; a bare
        // literal here would not compile beside the others.
        if (!ParseCount(a[0], 0, kMaxFrames, n)) return std::string("frames takes a whole number from 0 to 1000000");
        m_harness->Step(n);
        return std::string();
    });
    AddCommand("wait", {"wait SECONDS", "steps frames until this much engine time has passed (0 to 86400)"},
               [this](const Args& a, std::ostream&) {
                   double s = 0;
                   if (auto e = Need(a, 1, 1, "wait SECONDS"); !e.empty()) return e;
                   if (!ParseFinite(a[0], 0, kMaxWaitSeconds, s))
                       return std::string("wait takes seconds from 0 to 86400");
                   m_harness->Wait(s);
                   return std::string();
               });
    AddCommand("tap", {"tap PATH", "presses and releases on the object, a frame each"},
               [this](const Args& a, std::ostream&) {
                   if (auto e = Need(a, 1, 1, "tap PATH"); !e.empty()) return e;
                   std::string err;
                   return m_harness->Tap(a[0], &err) ? std::string() : err;
               });
    AddCommand("press", {"press PATH", "presses on the object and holds"}, [this](const Args& a, std::ostream&) {
        if (auto e = Need(a, 1, 1, "press PATH"); !e.empty()) return e;
        std::string err;
        return m_harness->Press(a[0], &err) ? std::string() : err;
    });
    AddCommand("release", {"release", "lets the held press go"}, [this](const Args&, std::ostream&) {
        m_harness->Release();
        return std::string();
    });
    AddCommand("drag",
               {"drag PATH PATH [FRAMES]", "drags from one object to the other over FRAMES frames (default 10)"},
               [this](const Args& a, std::ostream&) {
                   if (auto e = Need(a, 2, 3, "drag PATH PATH [FRAMES]"); !e.empty()) return e;
                   int frames = 10;
                   // The size test comes first, so a[2] is read only when it is there; otherwise
                   // frames keeps its default of 10.
                   if (a.size() == 3 && !ParseCount(a[2], 1, kMaxDragFrames, frames))
                       return std::string("drag takes a frame count from 1 to 10000");
                   std::string err;
                   return m_harness->Drag(a[0], a[1], frames, &err) ? std::string() : err;
               });
    AddCommand("pointer",
               {"pointer down X Y | pointer move X Y [FRAMES] | pointer up",
                "the pointer at canvas pixel X Y (1080 x 1920, from the bottom left): down and up step a frame; "
                "move goes there in FRAMES steps (default 1) of a frame each"},
               [this](const Args& a, std::ostream&) { return Pointer(a); });
    AddCommand("back", {"back", "presses and releases the back key (Escape)"}, [this](const Args&, std::ostream&) {
        m_harness->PressBack();
        return std::string();
    });
    AddCommand("key", {"key NAME", "presses and releases a key; names in any letter case: " + KeyList()},
               [this](const Args& a, std::ostream&) {
                   if (auto e = Need(a, 1, 1, "key NAME"); !e.empty()) return e;
                   const std::optional<std::string> key = Harness::KeyName(a[0]);
                   if (!key) return "no key is named '" + a[0] + "' (keys: " + KeyList() + ")";
                   m_harness->Key(*key);
                   return std::string();
               });
    AddCommand("type", {"type PATH TEXT", "types TEXT into an input field"}, [this](const Args& a, std::ostream&) {
        if (auto e = Need(a, 2, 2, "type PATH TEXT"); !e.empty()) return e;
        GameObject* go = m_harness->Find(a[0]);
        if (!go) return "no object at '" + a[0] + "'";
        // The systems are offered the text in turn. The first to accept it gets one frame to act
        // on it, and the rest are not asked.
        for (EngineSystem* s : m_harness->engine().systems())
            if (s->TypeInto(go, a[1])) {
                m_harness->Step();
                return std::string();
            }
        return "'" + a[0] + "' is not an input field";
    });
    AddCommand("scene", {"scene", "prints the active scene's name"}, [](const Args&, std::ostream& out) {
        Scene* s = SceneManager::GetActiveScene();
        out << (s ? s->name() : std::string("(none)")) << "\n";
        return std::string();
    });
    AddCommand("tree", {"tree [PATH]", "prints the objects under PATH, or those of every loaded scene"},
               [this](const Args& a, std::ostream& out) {
                   if (auto e = Need(a, 0, 1, "tree [PATH]"); !e.empty()) return e;
                   GameObject* root = nullptr;
                   // root is assigned inside the condition. It stays null past this point only
                   // when no path was given, which makes Tree print all loaded scenes.
                   if (!a.empty() && !(root = m_harness->Find(a[0]))) return "no object at '" + a[0] + "'";
                   out << m_harness->Tree(root);
                   return std::string();
               });
    AddCommand("print", {"print PATH [FIELD]", "prints the object, or one of its fields, as JSON"},
               [this](const Args& a, std::ostream& out) {
                   if (auto e = Need(a, 1, 2, "print PATH [FIELD]"); !e.empty()) return e;
                   if (a.size() == 2) {
                       std::string err;
                       auto v = m_harness->Field(a[0], a[1], &err);
                       if (!v) return err;
                       out << v->dump() << "\n";
                       return std::string();
                   }
                   GameObject* go = m_harness->Find(a[0]);
                   if (!go) return "no object at '" + a[0] + "'";
                   out << m_harness->Describe(go).dump(2) << "\n";
                   return std::string();
               });
    AddCommand("log", {"log", "prints every log line so far, with its frame and level"},
               [](const Args&, std::ostream& out) {
                   // Indexed by the numeric value of the level, so the names must keep the order
                   // of LogLevel and grow with it. LogEcho::Write has a second copy of this table.
                   static const char* names[] = {"log", "warning", "error", "exception"};
                   for (const LogLine& l : Debug::lines())
                       out << "[" << l.frame << " " << names[static_cast<int>(l.level)] << "] " << l.text << "\n";
                   return std::string();
               });
    AddCommand(
        "clock", {"clock +SECONDS | clock -SECONDS", "moves the device clock forward or back"},
        [](const Args& a, std::ostream&) {
            double s = 0;
            if (auto e = Need(a, 1, 1, "clock +SECONDS"); !e.empty()) return e;
            // The sign is compulsory: +60 moves the clock a minute ahead, -60 a minute back, and a
            // bare 60 is refused.
            if (a[0].empty() || (a[0][0] != '+' && a[0][0] != '-') || !TryParseDouble(a[0], s) || !std::isfinite(s))
                return std::string("clock takes +SECONDS or -SECONDS");
            DeviceClock::Advance(s);
            return std::string();
        });
    AddCommand("app",
               {"app pause|resume|focus|unfocus|background|foreground|quit", "sends the application event to the game"},
               [this](const Args& a, std::ostream&) {
                   if (auto e = Need(a, 1, 1, "app EVENT"); !e.empty()) return e;
                   // Fetched on each call and not captured once, because restart replaces the
                   // engine object behind the harness.
                   Engine& eng = m_harness->engine();
                   if (a[0] == "pause")
                       eng.SendPause(true);
                   else if (a[0] == "resume")
                       eng.SendPause(false);
                   else if (a[0] == "focus")
                       eng.SendFocus(true);
                   else if (a[0] == "unfocus")
                       eng.SendFocus(false);
                   else if (a[0] == "background")
                       eng.EnterBackground();
                   else if (a[0] == "foreground")
                       eng.EnterForeground();
                   else if (a[0] == "quit")
                       Application::Quit();
                   else
                       return std::string("app takes pause, resume, focus, unfocus, background, foreground or quit");
                   return std::string();
               });
    AddCommand("restart",
               {"restart", "closes the game as a quit does and starts it again from the first scene over the same "
                           "save folder, data, settings and clock; the script goes on"},
               [this](const Args& a, std::ostream&) {
                   if (auto e = Need(a, 0, 0, "restart"); !e.empty()) return e;
                   std::string why;
                   return m_harness->Restart(&why) ? std::string() : why;
               });
    AddCommand("random", {"random V...", "the next random draws take these values from 0 to 1, in order"},
               [](const Args& a, std::ostream&) {
                   if (a.empty()) return std::string("usage: random V...");
                   std::vector<double> values;
                   // All the values are checked before any is handed over, so "random 0.2 2"
                   // reports the 2 and scripts nothing.
                   for (const std::string& text : a) {
                       double v = 0;
                       if (!ParseFinite(text, 0, 1, v)) return "random takes values from 0 to 1, not '" + text + "'";
                       values.push_back(v);
                   }
                   Random::Script(std::move(values));
                   return std::string();
               });
    AddCommand("quit", {"quit", "ends the script here"}, [this](const Args&, std::ostream&) {
        // Stops Run before its next line without asking the application to quit, which is what
        // "app quit" does. The totals are still printed.
        m_quit = true;
        return std::string();
    });
}

// Results read the other way round from commands: nullopt means the expectation is met, and a
// string says what was found instead. Usage mistakes come back the same way, so they count as
// failed expectations and do not stop the script.
void ScriptRunner::AddBuiltInExpectations() {
    AddExpectation("scene", {"expect scene NAME", "the active scene is NAME"},
                   [](const Args& a) -> std::optional<std::string> {
                       if (a.size() != 1) return "usage: expect scene NAME";
                       Scene* s = SceneManager::GetActiveScene();
                       std::string name = s ? s->name() : "(none)";
                       if (name == a[0]) return std::nullopt;
                       return "scene is " + name;
                   });
    AddExpectation("active", {"expect active PATH true|false", "the object is active in the hierarchy, or not"},
                   [this](const Args& a) -> std::optional<std::string> {
                       if (a.size() != 2 || (a[1] != "true" && a[1] != "false"))
                           return "usage: expect active PATH true|false";
                       GameObject* go = m_harness->Find(a[0]);
                       if (!go) return "no object at '" + a[0] + "'";
                       bool want = a[1] == "true";
                       if (go->activeInHierarchy() == want) return std::nullopt;
                       return std::string("active is ") + (go->activeInHierarchy() ? "true" : "false");
                   });
    AddExpectation("text", {"expect text PATH \"TEXT\"", "the object shows exactly TEXT"},
                   [this](const Args& a) -> std::optional<std::string> {
                       if (a.size() != 2) return "usage: expect text PATH \"TEXT\"";
                       if (!m_harness->Find(a[0])) return "no object at '" + a[0] + "'";
                       auto t = m_harness->Text(a[0]);
                       if (!t) return "'" + a[0] + "' shows no text";
                       if (*t == a[1]) return std::nullopt;
                       return "text is \"" + *t + "\"";
                   });
    AddExpectation("field", {"expect field PATH FIELD VALUE", "the field holds VALUE"},
                   [this](const Args& a) -> std::optional<std::string> {
                       if (a.size() != 3) return "usage: expect field PATH FIELD VALUE";
                       std::string err;
                       auto v = m_harness->Field(a[0], a[1], &err);
                       if (!v) return err;
                       if (Matches(*v, a[2])) return std::nullopt;
                       return "field is " + v->dump();
                   });
    AddExpectation("log", {"expect log \"SUBSTRING\"", "some log line so far contains SUBSTRING"},
                   [this](const Args& a) -> std::optional<std::string> {
                       if (a.size() != 1) return "usage: expect log \"SUBSTRING\"";
                       if (m_harness->LogContains(a[0])) return std::nullopt;
                       return "no log line contains it";
                   });
}

namespace {
// A later registration of a name replaces the command and its usage in place.
template <class Table, class Entry>
void Put(Table& table, std::vector<std::pair<std::string, ScriptRunner::Usage>>& usages, const std::string& name,
         ScriptRunner::Usage usage, Entry entry) {
    table[name] = std::move(entry);
    // The usages are a list so that they come out in the order the names were first registered,
    // hence the linear search. A replaced name keeps its old place.
    for (auto& [known, u] : usages)
        if (known == name) {
            u = std::move(usage);
            return;
        }
    usages.emplace_back(name, std::move(usage));
}
}  // namespace

void ScriptRunner::AddCommand(const std::string& name, Usage usage, Command command) {
    Put(m_commands, m_commandUsages, name, std::move(usage), std::move(command));
}
void ScriptRunner::AddExpectation(const std::string& kind, Usage usage, Expectation e) {
    Put(m_expectations, m_expectationUsages, kind, std::move(usage), std::move(e));
}

// Registers one query under the same name twice: as a command that prints its JSON, and as an
// expectation that compares it with the last argument. Each closure holds its own copy of query,
// which signals failure with nullopt and puts the reason in error.
void ScriptRunner::AddQuery(const std::string& name, Usage command, Usage expectation, Query query) {
    AddCommand(name, std::move(command), [query](const Args& a, std::ostream& out) -> std::string {
        std::string error;
        std::optional<Json> result = query(a, error);
        if (!result) return error;
        out << result->dump() << "\n";
        return "";
    });
    // Taken before expectation is moved from on the next line, because the closure needs the
    // syntax for its own message.
    const std::string usage = expectation.syntax;
    AddExpectation(name, std::move(expectation), [query, usage](const Args& a) -> std::optional<std::string> {
        // The last argument is the expected value and those before it go to the query, so at least
        // two are needed: "expect count Enemies 3" would pass Enemies to a query named count and 3
        // to Matches.
        if (a.size() < 2) return "usage: " + usage;
        std::string error;
        std::optional<Json> result = query(Args(a.begin(), a.end() - 1), error);
        if (!result) return error;
        if (Matches(*result, a.back())) return std::nullopt;
        return "query gives " + result->dump();
    });
}

// A script error's text, or empty when the line ran (an unmet expectation
// is counted, not an error).
std::string ScriptRunner::RunLine(const std::string& line, int lineNo) {
    std::string error;
    auto args = Tokenize(line, &error);
    if (!args) return error;
    // Blank lines and lines with only a comment give no tokens and count as run.
    if (args->empty()) return "";
    const std::string name = (*args)[0];
    Args rest(args->begin() + 1, args->end());
    if (name == "expect") {
        // An unknown kind is a script error and ends the run, unlike an expectation that is merely
        // not met.
        if (rest.empty() || !m_expectations.count(rest[0]))
            return rest.empty() ? "expect needs a kind" : "unknown expectation '" + rest[0] + "'";
        Args eargs(rest.begin() + 1, rest.end());
        std::optional<std::string> result;
        // An exception counts as a failed expectation and the script goes on. The same exception
        // from a command, further down, becomes a script error.
        try {
            result = m_expectations[rest[0]](eargs);
        } catch (const std::exception& ex) {
            result = std::string("error: ") + ex.what();
        }
        if (!result) {
            ++m_passed;
            return "";
        }
        ++m_failed;
        // The line gave at least one token, so the search finds a character and substr gets a
        // valid start. It trims the indentation from the echoed line.
        m_out << "expect failed: line " << lineNo << ": " << line.substr(line.find_first_not_of(" \t")) << " ("
              << *result << ")\n";
        return "";
    }
    auto it = m_commands.find(name);
    if (it == m_commands.end()) return "unknown command '" + name + "'";
    try {
        error = it->second(rest, m_out);
    } catch (const std::exception& ex) {
        error = ex.what();
    }
    return error.empty() ? "" : name + ": " + error;
}

// Returns 2 after a script error, 1 when some expectation failed and 0 otherwise, so an error
// outranks failures counted before it. The totals are printed in all three cases.
int ScriptRunner::Run(std::istream& in) {
    std::string line;
    int lineNo = 0;
    int status = 0;
    // Both flags are tested before a line is read, so a quit raised by the previous command, or in
    // a frame it stepped, ends the script without an error.
    while (!m_quit && !Application::quitRequested()) {
        const LineRead read = ReadLine(in, line);
        if (read == LineRead::End) break;
        ++lineNo;
        std::string error = read == LineRead::TooLong
                                ? "longer than " + std::to_string(kMaxLineBytes) + " bytes; is this a script?"
                                : RunLine(line, lineNo);
        if (!error.empty()) {
            m_out << "script error: line " << lineNo << ": " << error << "\n";
            status = 2;
            break;
        }
    }
    m_out << m_passed << " passed, " << m_failed << " failed\n";
    m_out.flush();
    if (status) return status;
    return m_failed ? 1 : 0;
}

// ---- log echo --------------------------------------------------------------

std::string WithoutRichTextTags(std::string_view s) {
    // The tags a Text draws as style; any other <...> is text, and so is
    // everything inside a <noparse> region.
    static constexpr std::string_view kPlain[] = {"b", "/b", "i", "/i", "/color", "/size"};
    static constexpr std::string_view kValued[] = {"color=", "size="};
    auto isTag = [](std::string_view tag) {
        for (std::string_view t : kPlain)
            if (EqualsIgnoreCase(tag, t)) return true;
        // The tag must be longer than the prefix, so <color=red> is dropped while <color=>, with
        // no value, stays as text.
        for (std::string_view t : kValued)
            if (tag.size() > t.size() && EqualsIgnoreCase(tag.substr(0, t.size()), t)) return true;
        return false;
    };
    std::string out;
    out.reserve(s.size());
    bool literal = false;  // inside <noparse>: only its end is a tag
    for (size_t i = 0; i < s.size();) {
        // Only the marker that would change the state is looked for: a second opening marker
        // inside a region is plain text, and a region without an end runs to the end of the
        // string.
        const std::string_view marker = literal ? kNoParseClose : kNoParseOpen;
        if (StartsWithIgnoreCaseAt(s, i, marker)) {
            literal = !literal;
            i += marker.size();
            continue;
        }
        if (literal) {
            out += s[i++];
            continue;
        }
        // A < that opens no known tag is copied alone and the scan goes on one character later, so
        // "<<b>x" becomes "<x". In "1 < 2" there is no > to find, and the text stays as it is.
        const size_t close = s[i] == '<' ? s.find('>', i) : std::string_view::npos;
        if (close != std::string_view::npos && isTag(s.substr(i + 1, close - i - 1))) {
            i = close + 1;
            continue;
        }
        out += s[i++];
    }
    return out;
}

// Lines logged earlier are written before the listener is added, so the output keeps the order of
// the log.
LogEcho::LogEcho(std::ostream& out, bool verbose) : m_out(out), m_verbose(verbose) {
    for (const LogLine& l : Debug::lines()) Write(l);
    // The listener captures this, so the echo must stay at its address until the destructor
    // removes it, and the stream must outlive the echo.
    m_listener = Debug::AddListener([this](const LogLine& l) { Write(l); });
}

LogEcho::~LogEcho() { Debug::RemoveListener(m_listener); }

void LogEcho::Write(const LogLine& line) {
    // Without verbose only plain log lines are dropped; warnings, errors and exceptions still come
    // through.
    if (line.level == LogLevel::Log && !m_verbose) return;
    static const char* names[] = {"log", "warning", "error", "exception"};
    m_out << names[static_cast<int>(line.level)] << ": " << WithoutRichTextTags(line.text) << "\n";
    // Flushed for each line, so the latest message is already out if the process ends abruptly.
    m_out.flush();
}

}  // namespace engine
