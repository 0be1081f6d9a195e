// The engine instance, the frame loop and the small services.
#include "engine/core/engine.h"

#include <cxxabi.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/core/engine_impl.h"
#include "engine/math/mathf.h"
#include "engine/text/datetime.h"
#include "engine/text/text.h"

namespace fs = std::filesystem;

namespace engine {

namespace {
// The constructor of Engine sets this and its destructor clears it, but just when it still points
// to that engine. With two engines alive the later one is current, and destroying the earlier
// leaves it so.
Engine* g_current = nullptr;

struct FactoryEntry {
    int order;
    SystemFactory factory;
};
// The list is built on first use, so a registration that runs during static initialization in
// another source file still finds a constructed vector.
std::vector<FactoryEntry>& Factories() {
    static std::vector<FactoryEntry> f;
    return f;
}
std::map<std::string, Config::Definition>& ConfigDefinitions() {
    static std::map<std::string, Config::Definition> d;
    return d;
}

}  // namespace

std::string DefaultPersistentDir(const std::string& appName) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    std::string base;
    // An XDG_DATA_HOME that is set but empty counts as unset, and so does an empty HOME. With HOME
    // at /home/u and an application named Wool the result is /home/u/.local/share/Wool.
    if (xdg && *xdg) base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home) base = std::string(home) + "/.local/share";
    else base = "/tmp";
    return base + "/" + appName;
}

std::string DemangledTypeName(const std::type_info& t) {
    int status = 0;
    // The demangler returns a buffer from malloc, so it is copied into a string and then freed. On
    // failure the pointer is null, which free accepts, and the raw name is used.
    char* d = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
    std::string out = (status == 0 && d) ? d : t.name();
    std::free(d);
    return out;
}

namespace detail {
// Returns null when no engine runs, where CurrentImpl would abort, so a lookup made after the
// engine is gone simply finds nothing.
Object* LookupObject(uint32_t index, uint32_t generation) {
    Engine* e = g_current;
    return e ? e->impl().world.Lookup(index, generation) : nullptr;
}
// Takes a mangled type name. One that cannot be demangled appears in the message as it is, and a
// null one appears as "?".
void ThrowMissing(const char* what) {
    int status = 0;
    char* d = abi::__cxa_demangle(what, nullptr, nullptr, &status);
    std::string name = (status == 0 && d) ? d : (what ? what : "?");
    std::free(d);
    throw MissingReferenceError("The object of type " + name + " has been destroyed but is still being accessed");
}
}  // namespace detail

// The Engine constructor reads this list once, so a factory registered later takes effect with the
// next engine.
void RegisterSystemFactory(int order, SystemFactory factory) { Factories().push_back({order, std::move(factory)}); }

// ---- type registry -----------------------------------------------------------

TypeRegistry& TypeRegistry::Instance() {
    static TypeRegistry r;
    return r;
}
// A second type with the same name replaces the first. The registry keeps the bare pointer, so the
// info must outlive it.
void TypeRegistry::Add(TypeInfo* info) { m_types[info->name] = info; }
const TypeInfo* TypeRegistry::Find(const std::string& name) const {
    auto it = m_types.find(name);
    return it == m_types.end() ? nullptr : it->second;
}
std::vector<const TypeInfo*> TypeRegistry::All() const {
    std::vector<const TypeInfo*> out;
    for (auto& [n, t] : m_types) out.push_back(t);
    return out;
}
// Walks from this type up to its root, then reads the chain backwards, so inherited fields come
// first: for C derived from B derived from A the order is A, B, C. The pointers lead into the
// types' own field lists and hold while those lists are unchanged.
std::vector<const FieldInfo*> TypeInfo::AllFields() const {
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* t = this; t; t = t->base) chain.push_back(t);
    std::vector<const FieldInfo*> out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (const auto& f : (*it)->fields) out.push_back(&f);
    return out;
}

// ---- engine ----------------------------------------------------------------

Engine::Impl& CurrentImpl() {
    // The caller gets a reference, so there is no null to hand back; a call without an engine ends
    // the process with a message.
    if (!g_current) {
        std::fprintf(stderr, "engine call without a running engine\n");
        std::abort();
    }
    return g_current->impl();
}

void AssertMainThread() {
#ifdef ENGINE_DEBUG_CHECKS
    // The main thread is the one that constructed the engine. Without ENGINE_DEBUG_CHECKS the
    // function is empty, and with no engine it lets the call pass.
    if (g_current && std::this_thread::get_id() != g_current->impl().mainThread) {
        std::fprintf(stderr, "engine call from a thread other than the main thread\n");
        std::abort();
    }
#endif
}

Engine::Engine(EngineOptions options) : m_options(std::move(options)), m_impl(std::make_unique<Impl>()) {
    Impl& e = *m_impl;
    e.owner = this;
    e.mainThread = std::this_thread::get_id();
    // Set before the scenes, settings and systems are made, because a system factory may itself
    // call the engine, and CurrentImpl aborts while there is no current one.
    g_current = this;
    e.dataPath = m_options.dataDir.empty() ? std::string(ENGINE_DEFAULT_DATA_DIR) : m_options.dataDir;
    e.generatedPath = m_options.generatedDataDir.empty() ? std::string(ENGINE_DEFAULT_GENERATED_DATA_DIR)
                                                         : m_options.generatedDataDir;
    e.persistentPath = m_options.persistentDir.empty() ? DefaultPersistentDir(m_options.appName) : m_options.persistentDir;
    // The folder has to exist before LoadPrefs looks for the settings there and before SavePrefs
    // creates its temporary file beside them.
    files::CreateDirectories(e.persistentPath);
    e.survivors = e.NewScene("DontDestroyOnLoad");
    e.survivors->m_survivors = true;
    e.templates = e.NewScene("Templates");
    e.templates->m_templates = true;
    e.LoadPrefs();
    // Works on a copy, so the registration list keeps its own order for the next engine. The
    // stable sort leaves equal orders as registered: 20, 10, 10 becomes the two tens in their old
    // sequence, then 20. Systems get their phase calls in this sequence, and are asked in it
    // whether the pointer is over UI.
    auto factories = Factories();
    std::stable_sort(factories.begin(), factories.end(), [](auto& a, auto& b) { return a.order < b.order; });
    for (auto& f : factories) e.systems.push_back(f.factory());
}

Engine::~Engine() {
    // Objects go first, while the systems still exist and this engine can still be current, since
    // teardown code in components may call either. The systems follow, and the global pointer is
    // cleared last.
    Shutdown();
    m_impl->systems.clear();
    if (g_current == this) g_current = nullptr;
}

Engine& Engine::Current() { return *CurrentImpl().owner; }
Engine* Engine::CurrentOrNull() { return g_current; }

// The engine keeps ownership; the pointers hold until its destructor clears the systems.
std::vector<EngineSystem*> Engine::systems() const {
    std::vector<EngineSystem*> out;
    for (auto& s : m_impl->systems) out.push_back(s.get());
    return out;
}

void Engine::Shutdown() {
    Impl& e = *m_impl;
    // Pending destroys first: the roots they free must not be listed.
    e.ProcessDestroys();
    // The roots are collected before the first is destroyed, because destroying a root can change
    // the very lists being walked here.
    std::vector<GameObject*> roots;
    for (auto& s : e.scenes)
        for (GameObject* r : s->m_roots) roots.push_back(r);
    e.DestroyMany(roots);
    e.ClearRoutines();
    e.templateCache.clear();
    e.CompactLists();
    e.pendingStarts.clear();
}

// Can be called from another thread. The message waits for the next Messages phase of Frame, where
// it runs on the thread that runs the frame.
void Engine::PostMessage(std::function<void()> message) {
    std::lock_guard<std::mutex> lock(m_impl->messageMutex);
    m_impl->messages.push_back(std::move(message));
}

// Queues the event for the next SnapshotInput. Until then the Input queries keep answering from
// the previous snapshot.
void Engine::PostInput(const InputEvent& event) {
    std::lock_guard<std::mutex> lock(m_impl->inputMutex);
    m_impl->inputQueue.push_back(event);
}

std::vector<Component*> Engine::Impl::AppEventTargets() {
    std::vector<Component*> out;
    for (GameObject* go : owner->AllObjects())
        if (go->activeInHierarchy())
            for (Component* c : go->components())
                if (c->awake()) out.push_back(c);
    // The sequence number decides the order of the callbacks, so they do not depend on where the
    // objects sit in the scenes.
    std::sort(out.begin(), out.end(), [](Component* a, Component* b) { return a->m_sequence < b->m_sequence; });
    return out;
}

void Engine::SendPause(bool paused) {
    Impl& e = *m_impl;
    // Stored before the callbacks, so Application::isPaused already gives the new value inside
    // them.
    e.paused = paused;
    // A callback may destroy components later in the list. Holding handles instead of pointers
    // makes those come back as null, and they are skipped.
    std::vector<Handle<Component>> targets;
    for (Component* c : e.AppEventTargets()) targets.emplace_back(c);
    for (auto& h : targets)
        if (Component* c = h.get()) e.Guard("OnApplicationPause", [&] { c->OnApplicationPause(paused); });
}

void Engine::SendFocus(bool focused) {
    Impl& e = *m_impl;
    e.focused = focused;
    std::vector<Handle<Component>> targets;
    for (Component* c : e.AppEventTargets()) targets.emplace_back(c);
    for (auto& h : targets)
        if (Component* c = h.get()) e.Guard("OnApplicationFocus", [&] { c->OnApplicationFocus(focused); });
}

void Engine::SendQuit() {
    Impl& e = *m_impl;
    if (e.quitSent) return;
    // Set before the callbacks run. A handler that calls Application::Quit comes back here and
    // returns at the check above, instead of sending the event a second time.
    e.quitSent = true;
    std::vector<Handle<Component>> targets;
    for (Component* c : e.AppEventTargets()) targets.emplace_back(c);
    for (auto& h : targets)
        if (Component* c = h.get()) e.Guard("OnApplicationQuit", [&] { c->OnApplicationQuit(); });
}

// Focus is lost before the pause begins; EnterForeground undoes the two in the opposite order.
void Engine::EnterBackground() {
    SendFocus(false);
    SendPause(true);
}

void Engine::EnterForeground() {
    SendPause(false);
    SendFocus(true);
}

// Folds the events queued since the last frame into one snapshot that stays the same for the
// frame. Edges such as pointerDown last one frame, while pointerIsDown and keysHeld carry over. A
// press and release within one frame gives both pointerDown and pointerUp, with pointerHeld false.
void Engine::Impl::SnapshotInput() {
    std::deque<InputEvent> events;
    {
        std::lock_guard<std::mutex> lock(inputMutex);
        // Swapping keeps the lock short, and events posted from now on wait for the next frame.
        events.swap(inputQueue);
    }
    InputSnapshot s;
    for (const InputEvent& ev : events) {
        switch (ev.type) {
            case InputEventType::PointerDown:
                pointerPos = ev.position;
                // A second press without a release between them moves the pointer but gives no new
                // edge.
                if (!pointerIsDown) { pointerIsDown = true; s.pointerDown = true; }
                break;
            case InputEventType::PointerMove: pointerPos = ev.position; break;
            case InputEventType::PointerUp:
                pointerPos = ev.position;
                if (pointerIsDown) { pointerIsDown = false; s.pointerUp = true; }
                break;
            case InputEventType::KeyDown:
                // The insert succeeds just when the key was not held yet, so the repeated
                // key-downs of a held key raise one edge.
                if (keysHeld.insert(ev.key).second) s.keysDown.insert(ev.key);
                break;
            case InputEventType::KeyUp:
                if (keysHeld.erase(ev.key)) s.keysUp.insert(ev.key);
                break;
            case InputEventType::Text: s.text += ev.key; break;
        }
    }
    s.pointer = pointerPos;
    s.pointerHeld = pointerIsDown;
    // The frame of the release still counts as one touch, so code that handles the end of a touch
    // sees it.
    s.touchCount = (pointerIsDown || s.pointerUp) ? 1 : 0;
    s.keysHeld = keysHeld;
    for (auto& sys : systems)
        if (auto over = sys->IsOverUI(s.pointer)) { s.overUI = *over; break; }
    // Replacing the whole snapshot drops last frame's edges and typed text, and with them the mark
    // that Back was consumed.
    input = std::move(s);
}

void Engine::Frame(float dt) {
    AssertMainThread();
    Impl& e = *m_impl;
    auto runSystems = [&](Phase p) {
        e.phase = p;
        for (auto& s : e.systems) e.Guard("engine system", [&] { s->OnPhase(p); });
    };
    auto runList = [&](std::vector<Component*>& list, void (Component::*step)(), const char* what) {
        // Loops by index and reads the size again on each turn, because a step may add components
        // to the list, which would invalidate iterators. Those added at the end run in this same
        // pass. Entries that are dead or about to be destroyed stay in the list and are skipped.
        for (size_t i = 0; i < list.size(); ++i) {
            Component* c = list[i];
            if (c->m_live && !c->m_destroyPending) e.Guard(what, [&] { (c->*step)(); });
        }
    };

    // 1
    e.phase = Phase::Input;
    // A negative step counts as zero and a long stall as a third of a second: after a frame of 2
    // seconds both clocks move on by 0.333 at scale 1. This also bounds the fixed steps below to
    // 16 or 17 a frame at that scale.
    e.unscaledDeltaTime = std::min(std::max(dt, 0.0f), Time::maximumDeltaTime());
    e.deltaTime = e.unscaledDeltaTime * e.timeScale;
    e.time += e.deltaTime;
    e.unscaledTime += e.unscaledDeltaTime;
    ++e.frameCount;
    e.SnapshotInput();
    runSystems(Phase::Input);
    // 2
    e.phase = Phase::Messages;
    std::vector<std::function<void()>> messages;
    {
        std::lock_guard<std::mutex> lock(e.messageMutex);
        // The messages run after the lock is released, so one of them may call PostMessage without
        // a deadlock. What it posts runs in the next frame.
        messages.swap(e.messages);
    }
    for (auto& m : messages) e.Guard("platform message", m);
    runSystems(Phase::Messages);
    // 3
    e.phase = Phase::StartsEarly;
    // Pending starts are flushed here, again before Update and again before LateUpdate, so
    // components created by messages, clicks or Update need not wait for the next frame.
    e.FlushStarts();
    // 4
    e.phase = Phase::Fixed;
    const double step = Time::fixedDeltaTime();
    e.accumulator += e.deltaTime;
    // Runs as many fixed steps as the saved time covers and keeps the rest. At 0.05 seconds a
    // frame the first frame runs two steps and keeps 0.01, and the second has 0.06 and runs three.
    // The small tolerance lets a total that rounding left just short of a step still count.
    while (e.accumulator + 1e-9 >= step) {
        e.accumulator -= step;
        e.fixedTime += step;
        // While this is set Time::deltaTime returns the fixed step. It is cleared before the
        // waiting routines resume, so they read the frame's delta.
        e.inFixed = true;
        runList(e.fixedUpdates, &Component::FixedUpdate, "FixedUpdate");
        e.inFixed = false;
        e.ResumeWaiting(WaitKind::FixedStep);
    }
    // 5, 6
    runSystems(Phase::Colliders);
    runSystems(Phase::UIEvents);
    // 7
    e.phase = Phase::StartsMid;
    e.FlushStarts();
    // 8
    e.phase = Phase::Update;
    runList(e.updates, &Component::Update, "Update");
    runSystems(Phase::Update);
    // 9
    e.phase = Phase::Waits;
    // Routines waiting on frames resume between Update and LateUpdate, so they see this frame's
    // Update results and LateUpdate sees theirs.
    e.ResumeWaiting(WaitKind::Frames);
    // 10
    e.phase = Phase::Late;
    e.FlushStarts();
    runList(e.lateUpdates, &Component::LateUpdate, "LateUpdate");
    // 11
    e.phase = Phase::Destroys;
    // Done before Draw, so what was destroyed during this frame is gone when the systems draw.
    e.ProcessDestroys();
    // 12
    runSystems(Phase::Draw);
    // 13
    e.phase = Phase::EndOfFrame;
    e.ResumeWaiting(WaitKind::EndOfFrame);
    // A second pass, for what the end-of-frame routines have just destroyed.
    e.ProcessDestroys();
    runSystems(Phase::EndOfFrame);
    // 14
    e.phase = Phase::SceneLoad;
    // Operations from Resources::UnloadUnusedAssets are just marked done; no unloading takes place
    // here. A caller that polls one finds it unfinished for the rest of its frame.
    for (auto& op : e.unloadOps) { op->m_progress = 1.0f; op->m_done = true; }
    e.unloadOps.clear();
    // Scenes change after the other phases, so a load asked for in Update does not swap the
    // objects while this frame is still using them.
    e.ApplySceneLoads();
    runSystems(Phase::SceneLoad);
}

void Engine::Impl::Emit(LogLevel level, const std::string& text) {
    log.push_back({level, frameCount, text});
    // At the limit the oldest line goes, so the log stays bounded in a long run.
    if (log.size() > Debug::kKeptLines) log.pop_front();
    if (owner->options().echoLog) {
        // Indexed by the numeric value of LogLevel, so the names must stay in the order of that
        // enum.
        static const char* names[] = {"log", "warning", "error", "exception"};
        std::fprintf(stderr, "[%s] %s\n", names[static_cast<int>(level)], text.c_str());
    }
    static bool inListener = false;
    if (inListener) return;  // a listener that logs must not recurse
    inListener = true;
    // Works on a copy, so a listener may add or remove listeners while it runs. One removed during
    // the pass is still called for this line.
    auto listeners = logListeners;
    for (auto& [id, l] : listeners) {
        // A listener's exception is dropped here; reporting it would mean logging from within the
        // log.
        try { l(log.back()); } catch (...) {}
    }
    inListener = false;
}

// Call it from inside a catch block: the bare throw raises the current exception again to sort it
// by type, and with none in flight it ends the process.
void Engine::Impl::ReportException(const char* where) {
    try {
        throw;
    } catch (const std::exception& ex) {
        Emit(LogLevel::Exception, DemangledTypeName(typeid(ex)) + ": " + ex.what() + " (in " + where + ")");
    } catch (...) {
        Emit(LogLevel::Exception, std::string("unknown exception (in ") + where + ")");
    }
}

// ---- Time ----------------------------------------------------------------------

float Time::deltaTime() { auto& e = CurrentImpl(); return e.inFixed ? fixedDeltaTime() : e.deltaTime; }
float Time::unscaledDeltaTime() { return CurrentImpl().unscaledDeltaTime; }
double Time::time() { return CurrentImpl().time; }
double Time::unscaledTime() { return CurrentImpl().unscaledTime; }
// Reads the steady clock directly, so it moves on within a frame and ignores both the time scale
// and the cap on long frames.
double Time::realtimeSinceStartup() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - CurrentImpl().startReal).count();
}
uint64_t Time::frameCount() { return CurrentImpl().frameCount; }
float Time::timeScale() { return CurrentImpl().timeScale; }
// A negative scale becomes 0, which stops time, deltaTime and the fixed steps while the unscaled
// clock runs on. The frame's delta is computed at its start, so a change shows from the next
// frame.
void Time::SetTimeScale(float scale) { CurrentImpl().timeScale = scale < 0.0f ? 0.0f : scale; }
float Time::fixedDeltaTime() { return 0.02f; }
float Time::maximumDeltaTime() { return 1.0f / 3.0f; }

// ---- Input ---------------------------------------------------------------------

bool Input::GetMouseButtonDown(int b) { return b == 0 && CurrentImpl().input.pointerDown; }
bool Input::GetMouseButton(int b) { return b == 0 && CurrentImpl().input.pointerHeld; }
bool Input::GetMouseButtonUp(int b) { return b == 0 && CurrentImpl().input.pointerUp; }
Vector2 Input::mousePosition() { return CurrentImpl().input.pointer; }
int Input::touchCount() { return CurrentImpl().input.touchCount; }
bool Input::GetKeyDown(const std::string& k) { return CurrentImpl().input.keysDown.count(k) > 0; }
bool Input::GetKey(const std::string& k) { return CurrentImpl().input.keysHeld.count(k) > 0; }
bool Input::GetKeyUp(const std::string& k) { return CurrentImpl().input.keysUp.count(k) > 0; }
const std::string& Input::inputString() { return CurrentImpl().input.text; }
bool Input::IsPointerOverUI(int pointerId) { return pointerId == 0 && CurrentImpl().input.overUI; }
bool Input::BackReleased() {
    auto& s = CurrentImpl().input;
    return s.keysUp.count("Escape") > 0 && !s.backConsumed;
}
bool Input::BackConsumed() { return CurrentImpl().input.backConsumed; }
// The first caller after a release gets true and later ones in the same frame get false, so one
// press of Back is handled once.
bool Input::ConsumeBack() {
    if (!BackReleased()) return false;
    CurrentImpl().input.backConsumed = true;
    return true;
}

// ---- Application and Screen ------------------------------------------------------

const std::string& Application::persistentDataPath() { return CurrentImpl().persistentPath; }
const std::string& Application::dataPath() { return CurrentImpl().dataPath; }
std::optional<std::string> Application::installerName() { return CurrentImpl().installerName; }
void Application::SetInstallerName(std::optional<std::string> n) { CurrentImpl().installerName = std::move(n); }
const std::string& Application::systemLanguage() { return CurrentImpl().systemLanguage; }
void Application::SetSystemLanguage(std::string l) { CurrentImpl().systemLanguage = std::move(l); }
RuntimePlatform Application::platform() { return CurrentImpl().platform; }
void Application::SetPlatform(RuntimePlatform p) { CurrentImpl().platform = p; }
// Records and logs the address; no browser is started from here.
void Application::OpenURL(const std::string& url) {
    auto& e = CurrentImpl();
    e.openedURLs.push_back(url);
    e.Emit(LogLevel::Log, "Open URL: " + url);
}
const std::vector<std::string>& Application::openedURLs() { return CurrentImpl().openedURLs; }
// Sends the quit event and sets a flag. The process goes on until whoever runs the frames looks at
// quitRequested.
void Application::Quit() {
    auto& e = CurrentImpl();
    if (e.quitRequested) return;
    e.owner->SendQuit();
    e.quitRequested = true;
}
bool Application::quitRequested() { return CurrentImpl().quitRequested; }
const std::string& Application::version() { return CurrentImpl().version; }
NetworkReachability Application::internetReachability() { return CurrentImpl().reachability; }
void Application::SetInternetReachability(NetworkReachability r) { CurrentImpl().reachability = r; }
int Application::targetFrameRate() { return CurrentImpl().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { CurrentImpl().targetFrameRate = fps; }
bool Application::runInBackground() { return CurrentImpl().runInBackground; }
void Application::SetRunInBackground(bool v) { CurrentImpl().runInBackground = v; }
bool Application::isFocused() { return CurrentImpl().focused; }
bool Application::isPaused() { return CurrentImpl().paused; }
void Application::SetRecorded(const std::string& k, const std::string& v) { CurrentImpl().recorded[k] = v; }
std::string Application::recorded(const std::string& k) {
    auto& r = CurrentImpl().recorded;
    auto it = r.find(k);
    return it == r.end() ? std::string() : it->second;
}

int Screen::width() { return CurrentImpl().screenWidth; }
int Screen::height() { return CurrentImpl().screenHeight; }
void Screen::SetSize(int w, int h) {
    auto& e = CurrentImpl();
    // At least 1 in both directions, so a ratio of the two never divides by zero.
    e.screenWidth = std::max(1, w);
    e.screenHeight = std::max(1, h);
}

// ---- Debug -----------------------------------------------------------------------

void Debug::Log(const std::string& t) { CurrentImpl().Emit(LogLevel::Log, t); }
void Debug::LogWarning(const std::string& t) { CurrentImpl().Emit(LogLevel::Warning, t); }
void Debug::LogError(const std::string& t) { CurrentImpl().Emit(LogLevel::Error, t); }
void Debug::LogException(const std::exception& ex) {
    CurrentImpl().Emit(LogLevel::Exception, DemangledTypeName(typeid(ex)) + ": " + ex.what());
}
const std::deque<LogLine>& Debug::lines() { return CurrentImpl().log; }
void Debug::Clear() { CurrentImpl().log.clear(); }
int Debug::AddListener(std::function<void(const LogLine&)> l) {
    auto& e = CurrentImpl();
    int id = ++e.logListenerCounter;
    e.logListeners[id] = std::move(l);
    return id;
}
// Does nothing without an engine, where most calls here would abort, so a listener's owner may
// outlive the engine and still unregister.
void Debug::RemoveListener(int id) {
    if (Engine* eng = Engine::CurrentOrNull()) eng->impl().logListeners.erase(id);
}

// ---- Prefs -----------------------------------------------------------------------

namespace {
enum class FileRead { Missing, Read, Refused };

bool ReadToEnd(int fd, std::string& out) {
    char buffer[16384];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) return true;
        // An interrupted read fits neither test and goes round again. Other errors return with
        // errno intact for the caller, and the text may then hold part of the file.
        if (n < 0 && errno != EINTR) return false;
        if (n > 0) out.append(buffer, static_cast<size_t>(n));
    }
}

// Regular files only, opened without blocking: a FIFO or a device under the
// settings' name would hang the start or stream without end.
FileRead ReadRegularFile(const std::string& path, std::string& out, std::string& why) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // A missing file is the normal first start. Other errors, such as lacking permission, mean
        // that there may be settings worth keeping, so they are reported apart.
        if (errno == ENOENT) return FileRead::Missing;
        why = std::strerror(errno);
        return FileRead::Refused;
    }
    struct stat st {};
    // Asks about the open descriptor, not the path, so the answer concerns the same file that is
    // read below, even if the name is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        why = "not a regular file";
        ::close(fd);
        return FileRead::Refused;
    }
    const bool read = ReadToEnd(fd, out);
    // The reason is taken before close, which may change errno.
    if (!read) why = std::strerror(errno);
    ::close(fd);
    return read ? FileRead::Read : FileRead::Refused;
}

}  // namespace

void Engine::Impl::LoadPrefs() {
    prefsPath = persistentPath + "/prefs.json";
    std::string text, why;
    switch (ReadRegularFile(prefsPath, text, why)) {
        case FileRead::Missing: return;
        case FileRead::Refused:
            // From here SavePrefs returns at once, so a file that could not be read is not
            // replaced by a nearly empty one.
            prefsWritable = false;
            Emit(LogLevel::Error, "Stored settings could not be read (prefs.json: " + why +
                                      "); started empty and left the file as it is: settings changed in this run "
                                      "are not stored");
            return;
        case FileRead::Read: break;
    }
    try {
        prefs = Json::parse(text);
        // Valid JSON of another shape, such as [1, 2], is treated as damaged too, because settings
        // are looked up by key. An empty file fails in the parser and takes the same path.
        if (prefs.is_object()) return;
        why = "not an object";
    } catch (const std::exception& ex) {
        why = ex.what();
    }
    // The damaged bytes are kept for inspection; the run starts empty.
    prefs = Json::object();
    const std::string copy = files::DamagedCopyPath(prefsPath);
    // Once the damaged file has a new name, prefs.json is free and saving stays enabled; the next
    // change writes a new file.
    if (files::Rename(prefsPath, copy)) {
        Emit(LogLevel::Error, "Stored settings were unreadable (" + why + "); kept as " +
                                  fs::path(copy).filename().string() + " and started empty");
        return;
    }
    // Writing now would lose the only copy of the damaged bytes.
    prefsWritable = false;
    Emit(LogLevel::Error, "Stored settings were unreadable (" + why +
                              ") and could not be set aside; started empty and left the file as it is: settings "
                              "changed in this run are not stored");
}

// The setters and the deletes below call this, so one changed key rewrites the whole file at once
// and nothing waits for a clean exit.
void Engine::Impl::SavePrefs() {
    if (!prefsWritable) return;  // said once, when the settings were read
    std::string error;
    if (!files::WriteAllAtomic(prefsPath, prefs.dump(1), &error)) Emit(LogLevel::Error, "Stored settings not saved: " + error);
}
int Prefs::GetInt(const std::string& k, int fallback) {
    const Json& p = CurrentImpl().prefs;
    auto it = p.find(k);
    // A key stored with another type gives the fallback instead of an exception; GetFloat and
    // GetString do the same.
    return it != p.end() && it->is_number_integer() ? it->get<int>() : fallback;
}
float Prefs::GetFloat(const std::string& k, float fallback) {
    const Json& p = CurrentImpl().prefs;
    auto it = p.find(k);
    return it != p.end() && it->is_number_float() ? DoubleToFloat(it->get<double>()) : fallback;
}
std::string Prefs::GetString(const std::string& k, const std::string& fallback) {
    const Json& p = CurrentImpl().prefs;
    auto it = p.find(k);
    return it != p.end() && it->is_string() ? it->get<std::string>() : fallback;
}
void Prefs::SetInt(const std::string& k, int v) { auto& e = CurrentImpl(); e.prefs[k] = v; e.SavePrefs(); }
// Stored as a floating-point number, so 1.0f is written as 1.0 and still passes GetFloat's type
// check after a reload.
void Prefs::SetFloat(const std::string& k, float v) { auto& e = CurrentImpl(); e.prefs[k] = static_cast<double>(v); e.SavePrefs(); }
void Prefs::SetString(const std::string& k, const std::string& v) { auto& e = CurrentImpl(); e.prefs[k] = v; e.SavePrefs(); }
bool Prefs::HasKey(const std::string& k) { return CurrentImpl().prefs.contains(k); }
void Prefs::DeleteKey(const std::string& k) { auto& e = CurrentImpl(); e.prefs.erase(k); e.SavePrefs(); }
void Prefs::DeleteAll() { auto& e = CurrentImpl(); e.prefs = Json::object(); e.SavePrefs(); }

// ---- Config ----------------------------------------------------------------------

void Config::Define(std::string key, std::string fallback, std::string description, bool secret, Kind kind) {
    // Defining a key again replaces its earlier definition.
    ConfigDefinitions()[key] = Definition{key, std::move(fallback), std::move(description), secret, kind};
}
namespace {
bool FitsKind(Config::Kind kind, const std::string& value) {
    switch (kind) {
        case Config::Kind::Text: return true;
        case Config::Kind::Bool:
            for (const char* word : {"true", "false", "1", "0", "yes", "no", "on", "off"})
                if (EqualsIgnoreCase(value, word)) return true;
            return false;
        case Config::Kind::Number: {
            double d = 0;
            // Infinity and NaN are refused even where the parser takes them as numbers.
            return TryParseDouble(value, d) && std::isfinite(d);
        }
        case Config::Kind::List: {
            if (value.empty()) return true;
            // The added comma makes an empty last item visible, since getline gives nothing after
            // a final separator: "a," becomes "a,," and yields "a" and an empty item, so it is
            // refused, while "a,b" still gives two items.
            std::stringstream items(value + ",");
            for (std::string item; std::getline(items, item, ',');)
                if (item.find_first_not_of(" \t") == std::string::npos) return false;
            return true;
        }
    }
    return false;
}
}  // namespace
bool Config::Accepts(const std::string& key, const std::string& value, std::string* why) {
    // Indexed by the numeric value of Kind, so the texts must stay in the order of that enum.
    static const char* kinds[] = {"a text", "true or false", "a number", "a comma-separated list without empty items"};
    auto& d = ConfigDefinitions();
    auto it = d.find(key);
    if (it == d.end()) {
        if (why) *why = "no setting is named '" + key + "'";
        return false;
    }
    if (FitsKind(it->second.kind, value)) return true;
    if (why) *why = key + " takes " + kinds[static_cast<int>(it->second.kind)];
    return false;
}
std::vector<Config::Definition> Config::Definitions() {
    std::vector<Definition> out;
    for (auto& [k, d] : ConfigDefinitions()) out.push_back(d);
    return out;
}
namespace {
std::string& EnvironmentPrefix() {
    static std::string prefix;
    return prefix;
}
}  // namespace
void Config::SetEnvironmentPrefix(std::string prefix) { EnvironmentPrefix() = std::move(prefix); }
// With the prefix GAME_ the key areas.open becomes GAME_AREAS_OPEN. The prefix is used as given,
// so it has to bring its own underscore. Without a prefix the name is empty and Get skips the
// environment.
std::string Config::EnvironmentName(const std::string& key) {
    if (EnvironmentPrefix().empty()) return {};
    std::string env = EnvironmentPrefix();
    for (char c : key) env += (c == '.' || c == '-') ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return env;
}
// The first source that has the key wins: values from Set, the engine's options, the environment,
// then the defined fallback. Without an engine just the last two are asked. A variable set to an
// empty text counts as a value, and an unknown key gives an empty string.
std::string Config::Get(const std::string& key) {
    if (Engine* eng = Engine::CurrentOrNull()) {
        auto& o = eng->impl().configOverrides;
        if (auto it = o.find(key); it != o.end()) return it->second;
        auto& s = eng->options().settings;
        if (auto it = s.find(key); it != s.end()) return it->second;
    }
    if (const std::string env = Config::EnvironmentName(key); !env.empty())
        if (const char* v = std::getenv(env.c_str())) return v;
    auto& d = ConfigDefinitions();
    auto it = d.find(key);
    return it == d.end() ? std::string() : it->second.fallback;
}
int Config::GetInt(const std::string& key) {
    std::string v = Get(key);
    try {
        size_t used = 0;
        int n = std::stoi(v, &used);
        // The whole text has to be a number: "12ms" uses two of four characters and gives 0. Empty
        // and out-of-range texts make stoi throw and give 0 as well.
        return used == v.size() ? n : 0;
    } catch (...) {
        return 0;
    }
}
bool Config::GetBool(const std::string& key) {
    std::string v = Get(key);
    std::transform(v.begin(), v.end(), v.begin(), [](unsigned char c) { return std::tolower(c); });
    // Words outside these four count as false, misspelt ones included.
    return v == "1" || v == "true" || v == "yes" || v == "on";
}
std::vector<std::string> Config::GetList(const std::string& key) {
    std::vector<std::string> out;
    std::stringstream ss(Get(key));
    std::string item;
    while (std::getline(ss, item, ',')) {
        auto b = item.find_first_not_of(" \t");
        auto e = item.find_last_not_of(" \t");
        // Trims spaces and tabs and drops items with nothing else in them, so " a, ,b " gives a
        // and b.
        if (b != std::string::npos) out.push_back(item.substr(b, e - b + 1));
    }
    return out;
}
void Config::Set(const std::string& key, const std::string& value) { CurrentImpl().configOverrides[key] = value; }

// ---- Resources -------------------------------------------------------------------

namespace {
// Refuses an empty path, an absolute one and one with a ".." part. Whole parts are compared, so a
// name like a..b passes.
bool SafeRelative(const std::string& path) {
    if (path.empty() || path[0] == '/') return false;
    for (const auto& part : fs::path(path))
        if (part == "..") return false;
    return true;
}
}  // namespace

// Tries the extensions in the given order within one base folder before moving to the next. A
// packaged x.txt therefore wins over a generated x.json, even when .json is listed first.
std::optional<std::string> Resources::FindFile(const std::string& path, const std::vector<std::string>& extensions) {
    if (!SafeRelative(path)) return std::nullopt;
    auto& e = CurrentImpl();
    // Packaged files first, then what the build made from them.
    for (const std::string* base : {&e.dataPath, &e.generatedPath})
        for (const auto& ext : extensions) {
            std::string full = *base + "/" + path + ext;
            std::error_code ec;
            if (fs::is_regular_file(full, ec)) return full;
        }
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
    // The empty extension comes last and lets a caller pass a path that already has its extension.
    auto file = FindFile(path, {".json", ".txt", ".bytes", ""});
    if (!file) return std::nullopt;
    auto text = files::ReadAll(*file);
    if (text) StripByteOrderMark(*text);
    return text;
}

std::vector<std::string> Resources::List(const std::string& folder, const std::vector<std::string>& extensions) {
    std::vector<std::string> out;
    if (!SafeRelative(folder)) return out;
    auto& e = CurrentImpl();
    for (const std::string* base : {&e.dataPath, &e.generatedPath}) {
        fs::path root = fs::path(*base) / folder;
        std::error_code ec;
        if (!fs::is_directory(root, ec)) continue;
        for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            if (ec) break;
            if (!it->is_regular_file()) continue;
            // The extension includes its dot, so callers have to list ".json" and not "json".
            std::string ext = it->path().extension().string();
            if (std::find(extensions.begin(), extensions.end(), ext) == extensions.end()) continue;
            fs::path rel = fs::relative(it->path(), root);
            // Names are relative to the folder and lose their extension, so a.json and a.txt both
            // become "a".
            rel.replace_extension();
            out.push_back(rel.generic_string());
        }
    }
    // Directory order is unspecified, so sorting makes the result repeatable. It also brings equal
    // names together for unique, which merges files found in both base folders.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

std::shared_ptr<AsyncOperation> Resources::UnloadUnusedAssets() {
    auto op = std::shared_ptr<AsyncOperation>(new AsyncOperation());
    CurrentImpl().unloadOps.push_back(op);
    return op;
}

// ---- files -----------------------------------------------------------------------

namespace files {
bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}
bool DirectoryExists(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}
bool CreateDirectories(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    // Checks the result instead of the return value of create_directories, which is false when the
    // folder was there already.
    return fs::is_directory(path, ec);
}
std::optional<std::string> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    // An empty file gives an empty string, not nullopt: inserting nothing marks the string stream
    // as failed, but not the file stream that is tested here.
    if (in.bad()) return std::nullopt;
    return ss.str();
}
bool WriteAllAtomic(const std::string& path, const std::string& content, std::string* error) {
    // The temporary file lies in the target's folder, so the rename stays on one file system and
    // swaps the file in one step: a reader finds the old content or the new. The process id keeps
    // two processes from writing to the same temporary file.
    std::string tmp = path + ".tmp" + std::to_string(::getpid());
    auto fail = [&](const std::string& what) {
        if (error) *error = what + " " + path + ": " + std::strerror(errno);
        ::unlink(tmp.c_str());
        return false;
    };
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("cannot create a temporary file for");
    size_t done = 0;
    while (done < content.size()) {
        // One write may take part of the data, so the loop continues from what was accepted.
        ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return fail("cannot write");
        }
        done += static_cast<size_t>(n);
    }
    // The content must reach the disk before the rename; otherwise a power cut could leave the
    // final name on an incomplete file.
    if (::fsync(fd) != 0) { ::close(fd); return fail("cannot flush"); }
    if (::close(fd) != 0) return fail("cannot close");
    if (::rename(tmp.c_str(), path.c_str()) != 0) return fail("cannot replace");
    // The rename is a change to the folder: without syncing it a power cut
    // can bring the old file back.
    SyncFolder(fs::path(path).parent_path().string());
    return true;
}
bool SyncFolder(const std::string& folder) {
    // A bare file name has an empty parent path, which stands for the current folder.
    // WriteAllAtomic ignores the result, as the new content is already in place by then.
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}
std::string DamagedCopyPath(const std::string& path) {
    const std::string stamped = path + ".damaged-" + Format(DeviceClock::UtcNow(), DatePatterns::Compact);
    std::string target = stamped;
    // Looks for a free name, because a rename would silently replace an earlier copy. A second one
    // within the same stamp ends in -2, the next in -3.
    for (int n = 2; Exists(target); ++n) target = stamped + "-" + std::to_string(n);
    return target;
}
bool Remove(const std::string& path) {
    std::error_code ec;
    // False means that nothing was removed, whether the file was missing or the removal failed.
    return fs::remove(path, ec);
}
bool Rename(const std::string& from, const std::string& to) {
    std::error_code ec;
    // An existing file at the target is replaced, so a caller that must keep it has to pick a free
    // name first, as LoadPrefs does with DamagedCopyPath.
    fs::rename(from, to, ec);
    return !ec;
}
}  // namespace files

}  // namespace engine
