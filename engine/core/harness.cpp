#include "engine/core/harness.h"

#include <cmath>
#include <iostream>
#include <sstream>

#include "engine/text/datetime.h"
#include "engine/core/engine_impl.h"

namespace engine {

namespace {
std::vector<ScriptExtension>& Extensions() {
    static std::vector<ScriptExtension> e;
    return e;
}
}  // namespace

void RegisterScriptExtension(ScriptExtension extension) { Extensions().push_back(std::move(extension)); }

Harness::Harness(EngineOptions options) : m_engine(std::make_unique<Engine>(std::move(options))) {}
Harness::~Harness() = default;

void Harness::Step(int frames) {
    for (int i = 0; i < frames && !Application::quitRequested(); ++i) m_engine->Frame(frameTime);
}

bool Harness::StepUntil(const std::function<bool()>& predicate, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (predicate()) return true;
        m_engine->Frame(frameTime);
    }
    return predicate();
}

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
    for (EngineSystem* s : m_engine->systems())
        if (auto p = s->ScreenPointOf(go)) return p;
    if (error) *error = "'" + path + "' has neither a UI rect nor a collider to tap";
    return std::nullopt;
}

void Harness::PointerDown(Vector2 p) { m_engine->PostInput({InputEventType::PointerDown, p, ""}); m_lastPointer = p; }
void Harness::PointerMove(Vector2 p) { m_engine->PostInput({InputEventType::PointerMove, p, ""}); m_lastPointer = p; }
void Harness::PointerUp(Vector2 p) { m_engine->PostInput({InputEventType::PointerUp, p, ""}); m_lastPointer = p; }

bool Harness::Tap(const std::string& path, std::string* error) {
    auto p = PointOf(path, error);
    if (!p) return false;
    PointerDown(*p);
    Step();
    PointerUp(*p);
    Step();
    return true;
}

bool Harness::Press(const std::string& path, std::string* error) {
    auto p = PointOf(path, error);
    if (!p) return false;
    PointerDown(*p);
    Step();
    return true;
}

void Harness::Release() {
    PointerUp(m_lastPointer);
    Step();
}

bool Harness::Drag(const std::string& from, const std::string& to, int frames, std::string* error) {
    auto a = PointOf(from, error);
    if (!a) return false;
    auto b = PointOf(to, error);
    if (!b) return false;
    frames = std::max(frames, 1);
    PointerDown(*a);
    Step();
    for (int i = 1; i <= frames; ++i) {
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

void Harness::Key(const std::string& name) {
    m_engine->PostInput({InputEventType::KeyDown, {}, name});
    Step();
    m_engine->PostInput({InputEventType::KeyUp, {}, name});
    Step();
}

std::optional<Json> Harness::Field(const std::string& path, const std::string& field, std::string* error) const {
    GameObject* go = Find(path);
    if (!go) {
        if (error) *error = "no object at '" + path + "'";
        return std::nullopt;
    }
    std::string type, name = field;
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
        if (name == "enabled" && !type.empty()) return Json(c->enabled());
        if (const FieldInfo* f = c->GetType().FindField(name)) return f->write(c);
    }
    if (error) *error = "'" + path + "' has no field '" + field + "'";
    return std::nullopt;
}

std::optional<std::string> Harness::Text(const std::string& path) const {
    GameObject* go = Find(path);
    if (!go) return std::nullopt;
    for (Component* c : go->components())
        if (const std::string* t = c->DisplayText()) return *t;
    return std::nullopt;
}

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
            try { cj[f->name] = f->write(c); } catch (...) { cj[f->name] = "<unreadable>"; }
        }
        comps.push_back(cj);
    }
    j["components"] = comps;
    j["children"] = go->transform()->childCount();
    return j;
}

std::string Harness::Tree(GameObject* root) const {
    std::ostringstream out;
    std::function<void(GameObject*, int)> walk = [&](GameObject* go, int depth) {
        out << std::string(static_cast<size_t>(depth) * 2, ' ') << go->name();
        if (!go->activeSelf()) out << " [inactive]";
        out << " (";
        bool first = true;
        for (Component* c : go->components()) {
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
    if (root) walk(root, 0);
    else
        for (Scene* s : m_engine->loadedScenes()) {
            if (s->rootCount() == 0) continue;
            out << "# " << s->name() << "\n";
            for (GameObject* r : s->GetRootGameObjects()) walk(r, 0);
        }
    return out.str();
}

bool Harness::LogContains(const std::string& substring) const {
    for (const LogLine& l : Debug::lines())
        if (l.text.find(substring) != std::string::npos) return true;
    return false;
}

// ---- script runner ---------------------------------------------------------

std::optional<ScriptRunner::Args> ScriptRunner::Tokenize(const std::string& line, std::string* error) {
    Args out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        if (i >= line.size() || line[i] == '#') break;
        std::string tok;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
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
bool ParseNumber(const std::string& s, double& out) {
    try {
        size_t used = 0;
        out = std::stod(s, &used);
        return used == s.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}
}  // namespace

Json ScriptRunner::ParseValue(const std::string& text) {
    Json v = Json::parse(text, nullptr, false);
    return v.is_discarded() ? Json(text) : v;
}

bool ScriptRunner::SameValue(const Json& a, const Json& b) {
    if (a.is_number() && b.is_number()) {
        double x = a.get<double>(), y = b.get<double>();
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
        for (auto it = a.begin(); it != a.end(); ++it) {
            auto other = b.find(it.key());
            if (other == b.end() || !SameValue(*it, *other)) return false;
        }
        return true;
    }
    return a == b;
}

ScriptRunner::ScriptRunner(Harness& h, std::ostream& out) : m_harness(h), m_out(out) {
    auto need = [](const Args& a, size_t lo, size_t hi) -> std::string {
        if (a.size() < lo || a.size() > hi) return "wrong number of arguments";
        return "";
    };
    AddCommand("frames", [&, need](const Args& a, std::ostream&) -> std::string {
        double n;
        if (auto e = need(a, 1, 1); !e.empty()) return e;
        if (!ParseNumber(a[0], n) || n < 0) return "frames needs a count";
        m_harness.Step(static_cast<int>(n));
        return "";
    });
    AddCommand("wait", [&, need](const Args& a, std::ostream&) -> std::string {
        double s;
        if (auto e = need(a, 1, 1); !e.empty()) return e;
        if (!ParseNumber(a[0], s) || s < 0) return "wait needs seconds";
        m_harness.Wait(s);
        return "";
    });
    AddCommand("tap", [&, need](const Args& a, std::ostream&) -> std::string {
        if (auto e = need(a, 1, 1); !e.empty()) return e;
        std::string err;
        return m_harness.Tap(a[0], &err) ? "" : err;
    });
    AddCommand("press", [&, need](const Args& a, std::ostream&) -> std::string {
        if (auto e = need(a, 1, 1); !e.empty()) return e;
        std::string err;
        return m_harness.Press(a[0], &err) ? "" : err;
    });
    AddCommand("release", [&](const Args&, std::ostream&) -> std::string {
        m_harness.Release();
        return "";
    });
    AddCommand("drag", [&, need](const Args& a, std::ostream&) -> std::string {
        if (auto e = need(a, 2, 3); !e.empty()) return e;
        double frames = 10;
        if (a.size() == 3 && (!ParseNumber(a[2], frames) || frames < 1)) return "drag needs a frame count";
        std::string err;
        return m_harness.Drag(a[0], a[1], static_cast<int>(frames), &err) ? "" : err;
    });
    AddCommand("back", [&](const Args&, std::ostream&) -> std::string {
        m_harness.PressBack();
        return "";
    });
    AddCommand("key", [&, need](const Args& a, std::ostream&) -> std::string {
        if (auto e = need(a, 1, 1); !e.empty()) return e;
        m_harness.Key(a[0]);
        return "";
    });
    AddCommand("type", [&, need](const Args& a, std::ostream&) -> std::string {
        if (auto e = need(a, 2, 2); !e.empty()) return e;
        GameObject* go = m_harness.Find(a[0]);
        if (!go) return "no object at '" + a[0] + "'";
        for (EngineSystem* s : m_harness.engine().systems())
            if (s->TypeInto(go, a[1])) {
                m_harness.Step();
                return "";
            }
        return "'" + a[0] + "' is not an input field";
    });
    AddCommand("scene", [&](const Args&, std::ostream& out) -> std::string {
        Scene* s = SceneManager::GetActiveScene();
        out << (s ? s->name() : std::string("(none)")) << "\n";
        return "";
    });
    AddCommand("tree", [&, need](const Args& a, std::ostream& out) -> std::string {
        if (auto e = need(a, 0, 1); !e.empty()) return e;
        GameObject* root = nullptr;
        if (!a.empty() && !(root = m_harness.Find(a[0]))) return "no object at '" + a[0] + "'";
        out << m_harness.Tree(root);
        return "";
    });
    AddCommand("print", [&, need](const Args& a, std::ostream& out) -> std::string {
        if (auto e = need(a, 1, 2); !e.empty()) return e;
        if (a.size() == 2) {
            std::string err;
            auto v = m_harness.Field(a[0], a[1], &err);
            if (!v) return err;
            out << v->dump() << "\n";
            return "";
        }
        GameObject* go = m_harness.Find(a[0]);
        if (!go) return "no object at '" + a[0] + "'";
        out << m_harness.Describe(go).dump(2) << "\n";
        return "";
    });
    AddCommand("log", [&](const Args&, std::ostream& out) -> std::string {
        static const char* names[] = {"log", "warning", "error", "exception"};
        for (const LogLine& l : Debug::lines())
            out << "[" << l.frame << " " << names[static_cast<int>(l.level)] << "] " << l.text << "\n";
        return "";
    });
    AddCommand("clock", [&, need](const Args& a, std::ostream&) -> std::string {
        double s;
        if (auto e = need(a, 1, 1); !e.empty()) return e;
        if (a[0].empty() || (a[0][0] != '+' && a[0][0] != '-') || !ParseNumber(a[0], s)) return "clock needs +SECONDS";
        DeviceClock::Advance(s);
        return "";
    });
    AddCommand("app", [&, need](const Args& a, std::ostream&) -> std::string {
        if (auto e = need(a, 1, 1); !e.empty()) return e;
        Engine& eng = m_harness.engine();
        if (a[0] == "pause") eng.SendPause(true);
        else if (a[0] == "resume") eng.SendPause(false);
        else if (a[0] == "focus") eng.SendFocus(true);
        else if (a[0] == "unfocus") eng.SendFocus(false);
        else if (a[0] == "background") eng.EnterBackground();
        else if (a[0] == "foreground") eng.EnterForeground();
        else if (a[0] == "quit") Application::Quit();
        else return "app takes pause, resume, focus, unfocus, background, foreground or quit";
        return "";
    });
    AddCommand("quit", [&](const Args&, std::ostream&) -> std::string {
        m_quit = true;
        return "";
    });

    AddExpectation("scene", [](const Args& a) -> std::optional<std::string> {
        if (a.size() != 1) return "expect scene NAME";
        Scene* s = SceneManager::GetActiveScene();
        std::string name = s ? s->name() : "(none)";
        if (name == a[0]) return std::nullopt;
        return "scene is " + name;
    });
    AddExpectation("active", [&](const Args& a) -> std::optional<std::string> {
        if (a.size() != 2 || (a[1] != "true" && a[1] != "false")) return "expect active PATH true|false";
        GameObject* go = m_harness.Find(a[0]);
        if (!go) return "no object at '" + a[0] + "'";
        bool want = a[1] == "true";
        if (go->activeInHierarchy() == want) return std::nullopt;
        return std::string("active is ") + (go->activeInHierarchy() ? "true" : "false");
    });
    AddExpectation("text", [&](const Args& a) -> std::optional<std::string> {
        if (a.size() != 2) return "expect text PATH \"TEXT\"";
        if (!m_harness.Find(a[0])) return "no object at '" + a[0] + "'";
        auto t = m_harness.Text(a[0]);
        if (!t) return "'" + a[0] + "' shows no text";
        if (*t == a[1]) return std::nullopt;
        return "text is \"" + *t + "\"";
    });
    AddExpectation("field", [&](const Args& a) -> std::optional<std::string> {
        if (a.size() != 3) return "expect field PATH FIELD VALUE";
        std::string err;
        auto v = m_harness.Field(a[0], a[1], &err);
        if (!v) return err;
        if (SameValue(*v, ParseValue(a[2]))) return std::nullopt;
        return "field is " + v->dump();
    });
    AddExpectation("log", [&](const Args& a) -> std::optional<std::string> {
        if (a.size() != 1) return "expect log \"SUBSTRING\"";
        if (m_harness.LogContains(a[0])) return std::nullopt;
        return "no log line contains it";
    });
    for (auto& ext : Extensions()) ext(*this, m_harness);
}

void ScriptRunner::AddCommand(const std::string& name, Command command) { m_commands[name] = std::move(command); }
void ScriptRunner::AddExpectation(const std::string& kind, Expectation e) { m_expectations[kind] = std::move(e); }

int ScriptRunner::Run(std::istream& in) {
    std::string line;
    int lineNo = 0;
    int status = 0;
    while (!m_quit && !Application::quitRequested() && std::getline(in, line)) {
        ++lineNo;
        std::string error;
        auto args = Tokenize(line, &error);
        if (!args) {
            m_out << "script error: line " << lineNo << ": " << error << "\n";
            status = 2;
            break;
        }
        if (args->empty()) continue;
        std::string name = (*args)[0];
        Args rest(args->begin() + 1, args->end());
        if (name == "expect") {
            if (rest.empty() || !m_expectations.count(rest[0])) {
                m_out << "script error: line " << lineNo << ": unknown expectation\n";
                status = 2;
                break;
            }
            Args eargs(rest.begin() + 1, rest.end());
            std::optional<std::string> result;
            try {
                result = m_expectations[rest[0]](eargs);
            } catch (const std::exception& ex) {
                result = std::string("error: ") + ex.what();
            }
            if (result) {
                ++m_failed;
                m_out << "expect failed: line " << lineNo << ": " << line.substr(line.find_first_not_of(" \t")) << " ("
                      << *result << ")\n";
            } else {
                ++m_passed;
            }
            continue;
        }
        auto it = m_commands.find(name);
        if (it == m_commands.end()) {
            m_out << "script error: line " << lineNo << ": unknown command '" << name << "'\n";
            status = 2;
            break;
        }
        try {
            error = it->second(rest, m_out);
        } catch (const std::exception& ex) {
            error = ex.what();
        }
        if (!error.empty()) {
            m_out << "script error: line " << lineNo << ": " << name << ": " << error << "\n";
            status = 2;
            break;
        }
    }
    m_out << m_passed << " passed, " << m_failed << " failed\n";
    m_out.flush();
    if (status) return status;
    return m_failed ? 1 : 0;
}

}  // namespace engine
