#pragma once
// Engine internals shared by the engine's own sources. Nothing here is checked
// at run time: the invariants are kept by the functions that change the state
// (a routine is linked to its host until it finishes; a component is never
// freed while it hosts a linked routine).
#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/engine.h"
#include "engine/core/routine.h"

namespace engine {

struct World {
    struct Slot {
        std::unique_ptr<Object> object;
        uint32_t generation = 0;
    };
    std::vector<Slot> slots = std::vector<Slot>(1);  // index 0 is never used
    std::vector<uint32_t> freeSlots;

    // Generations come from one process-wide counter, so a handle kept from
    // an earlier engine (a test, a static instance) never matches a new object.
    static uint32_t NextGeneration() {
        static uint32_t counter = 0;
        if (++counter == 0) ++counter;
        return counter;
    }
    template <class T>
    T* Adopt(std::unique_ptr<T> p) {
        uint32_t index;
        if (!freeSlots.empty()) { index = freeSlots.back(); freeSlots.pop_back(); }
        else { index = static_cast<uint32_t>(slots.size()); slots.emplace_back(); }
        T* raw = p.get();
        raw->m_index = index;
        raw->m_generation = slots[index].generation = NextGeneration();
        slots[index].object = std::move(p);
        return raw;
    }
    void Free(Object* o) {
        Slot& s = slots[o->m_index];
        s.generation = 0;
        freeSlots.push_back(o->m_index);
        s.object.reset();
    }
    Object* Lookup(uint32_t index, uint32_t generation) const {
        if (index == 0 || index >= slots.size() || generation == 0) return nullptr;
        const Slot& s = slots[index];
        return s.generation == generation ? s.object.get() : nullptr;
    }
};

struct RoutineState {
    uint64_t id = 0;
    Handle<Component> host;
    std::string name;
    Routine::Handle coroutine;
    bool running = false;   // inside resume right now
    bool finished = false;  // ended or stopped; frame freed when not running
    // The wait set by the last resume, kept here so a pass of another phase
    // skips the routine without touching its frame.
    WaitKind waitKind = WaitKind::None;
    // The host's own list, in start order, so stopping a host's routines
    // never walks anyone else's. Set while the routine has not finished.
    Component* linkedHost = nullptr;
    RoutineState* prevOfHost = nullptr;
    RoutineState* nextOfHost = nullptr;
};

struct InputSnapshot {
    bool pointerDown = false, pointerHeld = false, pointerUp = false;
    Vector2 pointer;
    int touchCount = 0;
    std::set<std::string> keysDown, keysHeld, keysUp;
    std::string text;
    bool overUI = false;
    bool backConsumed = false;
};

struct Engine::Impl {
    Engine* owner = nullptr;
    World world;
    std::thread::id mainThread;

    // Scenes, in load order.
    std::vector<std::unique_ptr<Scene>> scenes;
    Scene* survivors = nullptr;
    Scene* templates = nullptr;
    Scene* active = nullptr;
    uint64_t loadCounter = 0;
    std::string requestedScene;
    std::vector<std::shared_ptr<AsyncOperation>> asyncLoads;
    std::vector<std::shared_ptr<AsyncOperation>> unloadOps;
    // Handles, so a template root that is destroyed (moved into a scene that
    // unloads) reads as missing and is built again.
    std::map<std::string, Handle<GameObject>> templateCache;
    bool inLoad = false;

    // Time.
    double time = 0.0, unscaledTime = 0.0, fixedTime = 0.0, accumulator = 0.0;
    float deltaTime = 0.0f, unscaledDeltaTime = 0.0f, timeScale = 1.0f;
    uint64_t frameCount = 0;
    bool inFixed = false;
    std::chrono::steady_clock::time_point startReal = std::chrono::steady_clock::now();
    Phase phase = Phase::SceneLoad;

    // Input.
    std::mutex inputMutex;
    std::deque<InputEvent> inputQueue;
    InputSnapshot input;
    bool pointerIsDown = false;
    Vector2 pointerPos;
    std::set<std::string> keysHeld;

    // Life cycle bookkeeping.
    uint64_t sequence = 0;
    std::vector<Handle<Component>> pendingStarts;
    std::vector<Component*> updates, fixedUpdates, lateUpdates;  // sorted by (order, sequence)
    std::vector<Handle<GameObject>> destroyObjects;
    std::vector<Handle<Component>> destroyComponents;
    std::unordered_set<const Component*> freedComponents;  // removed from the phase lists at the next compaction

    // Routines, in start order: a resumption pass walks this list once. A
    // routine leaves the id table when its frame is freed and the list at the
    // next pass that starts outside another.
    uint64_t routineCounter = 0;
    std::vector<std::unique_ptr<RoutineState>> routines;
    std::unordered_map<uint64_t, RoutineState*> routineById;
    size_t freedRoutines = 0;     // entries of `routines` waiting for removal
    int routinePasses = 0;        // resumption passes under way
    uint64_t currentRoutine = 0;  // the routine whose body runs right now

    // Messages from other threads.
    std::mutex messageMutex;
    std::vector<std::function<void()>> messages;

    // Log: the last Debug::kKeptLines lines.
    std::deque<LogLine> log;
    std::map<int, std::function<void(const LogLine&)>> logListeners;
    int logListenerCounter = 0;

    // Stored settings. Not written for the rest of the run when the file on
    // disk could be neither read nor moved aside: it stays as it was.
    Json prefs = Json::object();
    std::string prefsPath;
    bool prefsWritable = true;

    // Program settings set at run time.
    std::map<std::string, std::string> configOverrides;

    // Application state.
    std::string persistentPath, dataPath, generatedPath, systemLanguage = "English", version = "1.0.0";
    std::optional<std::string> installerName;
    RuntimePlatform platform = RuntimePlatform::Android;
    NetworkReachability reachability = NetworkReachability::ViaLocalArea;
    std::vector<std::string> openedURLs;
    bool quitRequested = false, quitSent = false, focused = true, paused = false, runInBackground = false;
    int targetFrameRate = -1;
    std::map<std::string, std::string> recorded;
    int screenWidth = 1080, screenHeight = 1920;

    std::vector<std::unique_ptr<EngineSystem>> systems;

    // ---- operations (engine.cpp, lifecycle.cpp, routine.cpp, scene.cpp) ----
    void Emit(LogLevel level, const std::string& text);
    void ReportException(const char* where);  // inside a catch block

    template <class F>
    void Guard(const char* where, F&& f) {
        try { f(); } catch (...) { ReportException(where); }
    }

    // `awaken` false leaves the object out of the hierarchy until AwakenRoots.
    GameObject* NewObject(const std::string& name, Scene* scene, const TypeInfo* transformType = nullptr,
                          bool awaken = true);
    Component* Attach(GameObject* go, std::unique_ptr<Component> c);
    void Awaken(Component* c);                 // creation, then enable when enabled
    void RunEnable(Component* c);
    void RunDisable(Component* c);
    void QueueStart(Component* c);
    void FlushStarts();
    void RefreshHierarchy(GameObject* root);   // after SetActive or SetParent
    void SetInHierarchy(GameObject* go, bool value);
    void ProcessDestroys();
    void DestroyNow(GameObject* go) { DestroyMany({go}); }
    // Disable steps for all, then destroy steps for all, then removal.
    void DestroyMany(const std::vector<GameObject*>& roots);
    void DestroyComponentNow(Component* c);
    // Takes the roots that sit in a scene's root list out of it, one pass per scene.
    void UnlinkSceneRoots(const std::vector<Handle<GameObject>>& roots);
    void FreeTree(GameObject* root);  // bottom-up, no callbacks
    void RemoveFromLists(Component* c);
    void CompactLists();
    void InsertSorted(std::vector<Component*>& list, Component* c);
    void DestroyScene(Scene* scene);
    Scene* NewScene(const std::string& name);

    RoutineState* RegisterRoutine(Component* host, const std::string& name, Routine::Handle coroutine);
    // Marks it finished and unlinks it from its host; the frame is freed now,
    // or after its resume when it is the one running.
    void FinishRoutine(RoutineState& r);
    void FreeRoutineFrame(RoutineState& r);
    void StopRoutinesOf(Component* host);
    void ResumeRoutine(RoutineState& r);
    void ResumeWaiting(WaitKind kind);
    void CollectRoutines();
    void ClearRoutines();
    RoutineState* Routine(uint64_t id);

    void SnapshotInput();
    void ApplySceneLoads();
    void LoadSceneInternal(const std::string& name, const Json* declaration);
    std::optional<Json> ReadDeclaration(const std::string& folder, const std::string& name);
    GameObject* BuildTemplate(const std::string& name);

    void LoadPrefs();
    void SavePrefs();
    // Components on active objects, in creation order.
    std::vector<Component*> AppEventTargets();

    // Declarations and copies (scene.cpp). `origin` names the file for errors.
    GameObject* BuildTree(const Json& decl, Scene* scene, Transform* parent, const std::string& origin);
    GameObject* CloneTree(const GameObject* source, Scene* scene, Transform* parent);
    // Sets the hierarchy flags of fresh trees, then runs creation and enable
    // steps in hierarchy order.
    void AwakenRoots(const std::vector<GameObject*>& roots);
    GameObject* BuildObject(const Json& decl, Scene* scene, Transform* parent, class TreeContext& ctx);
};

Engine::Impl& CurrentImpl();

inline void PreOrder(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    for (Transform* t : go->transform()->children()) PreOrder(t->gameObject(), out);
}
inline bool ShouldBeInHierarchy(const GameObject* go) {
    if (!go->activeSelf() || !go->scene() || go->isTemplate()) return false;
    Transform* p = go->transform()->parent();
    return !p || p->gameObject()->activeInHierarchy();
}

std::string DemangledTypeName(const std::type_info& t);

}  // namespace engine
