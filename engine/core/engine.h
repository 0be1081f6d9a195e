#pragma once
// The engine instance and its services. One engine runs at a time; the static
// facades (Time, Input, SceneManager, Application, Screen, Debug, Prefs,
// Config, Resources) reach the current one. Engine calls are main-thread only.
//
// Frame phases, in order (Engine::Frame):
//   1 frame time set; one input snapshot      8 per-frame calls (execution order)
//   2 platform messages                        9 second, frame and condition waits
//   3 pending starts                          10 pending starts; late calls
//   4 fixed steps, then next-fixed-step waits 11 destroys take effect
//   5 collider pointer events                 12 layouts rebuild; drawing
//   6 UI events                               13 end-of-frame waits; their destroys
//   7 pending starts                          14 a requested scene load is applied
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/json.h"
#include "engine/math/math.h"
#include "engine/core/object.h"

namespace engine {

enum class Phase {
    Input = 1, Messages, StartsEarly, Fixed, Colliders, UIEvents, StartsMid, Update,
    Waits, Late, Destroys, Draw, EndOfFrame, SceneLoad
};

// Presentation services (UI events, colliders, drawing) hook into phases.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void OnPhase(Phase phase) {}
    // Screen point (pixels, bottom-left origin) at which a tap on this object
    // lands, when this system knows how to find one.
    virtual std::optional<Vector2> ScreenPointOf(GameObject* object) { return std::nullopt; }
    // Over-UI test for the input snapshot.
    virtual std::optional<bool> IsOverUI(Vector2 screenPoint) { return std::nullopt; }
    // Text typed into an input field by a script; true when this system took it.
    virtual bool TypeInto(GameObject* object, const std::string& text) { return false; }
};
using SystemFactory = std::function<std::unique_ptr<EngineSystem>()>;
// Registered once per program (static initialisers); every engine gets them.
void RegisterSystemFactory(int order, SystemFactory factory);

struct EngineOptions {
    std::string dataDir;          // packaged resources; empty = the source tree's data folder
    std::string generatedDataDir; // resources made by the build (enciphered tables); empty = the build's
    std::string persistentDir;    // the persistent data folder; empty = <XDG data folder>/<appName>
    std::string appName = "game"; // folder name of the default persistent data folder
    std::map<std::string, std::string> settings;  // --set KEY=VALUE
    uint64_t seed = 0;
    bool echoLog = false;         // copy debug-log lines to stderr
    bool headless = true;
};

class Scene {
public:
    const std::string& name() const { return m_name; }
    bool isLoaded() const { return m_loaded; }
    int rootCount() const { return static_cast<int>(m_roots.size()); }
    const std::vector<GameObject*>& GetRootGameObjects() const { return m_roots; }

private:
    friend class Engine;
    friend struct World;
    friend class Transform;
    friend class GameObject;
    friend void DontDestroyOnLoad(GameObject*);
    std::string m_name;
    std::vector<GameObject*> m_roots;
    bool m_loaded = true;
    bool m_survivors = false;   // the always-loaded scene of objects kept across loads
    bool m_templates = false;   // never active: holds templates
    uint64_t m_loadOrder = 0;
};

class AsyncOperation {
public:
    float progress() const { return m_progress; }
    bool isDone() const { return m_done; }
    bool allowSceneActivation() const { return m_allowActivation; }
    void SetAllowSceneActivation(bool allow) { m_allowActivation = allow; }

private:
    friend class Engine;
    friend struct SceneManager;
    float m_progress = 0.0f;
    bool m_done = false;
    bool m_allowActivation = true;
    std::string m_scene;
};

enum class LogLevel { Log, Warning, Error, Exception };
struct LogLine {
    LogLevel level;
    uint64_t frame;
    std::string text;
};

enum class RuntimePlatform { Editor, Android, IPhonePlayer, OSXPlayer, Other };
enum class NetworkReachability { NotReachable, ViaCarrier, ViaLocalArea };

enum class InputEventType { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, Text };
struct InputEvent {
    InputEventType type;
    Vector2 position;   // screen pixels, bottom-left origin
    std::string key;    // key name ("Escape", "Home", "A", "Return", ...) or typed text
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* CurrentOrNull();

    // One frame through every phase; dt is the unscaled frame time.
    void Frame(float dt);
    // Loads a scene at once, outside any frame (start-up and tests).
    void LoadSceneNow(const std::string& name);
    void LoadSceneFromJson(const std::string& name, const Json& declaration);
    // Application events go to every component on active objects.
    void SendPause(bool paused);
    void SendFocus(bool focused);
    void SendQuit();
    // Background = focus false then pause true; foreground the reverse.
    void EnterBackground();
    void EnterForeground();
    // Disables and destroys everything (quit or end of a test).
    void Shutdown();

    // Thread-safe: runs on the main thread in phase 2 of the next frame.
    void PostMessage(std::function<void()> message);
    void PostInput(const InputEvent& event);

    const EngineOptions& options() const { return m_options; }
    std::vector<EngineSystem*> systems() const;
    template <class T> T* system() const {
        for (EngineSystem* s : systems())
            if (auto* t = dynamic_cast<T*>(s)) return t;
        return nullptr;
    }
    std::vector<Scene*> loadedScenes() const;
    // Every object in hierarchy order across loaded scenes (inactive included).
    std::vector<GameObject*> AllObjects(bool includeTemplates = false) const;
    // "a/b/c" from a scene root; a leading "//" finds the first object of that
    // name in hierarchy order, inactive ones included.
    GameObject* FindByPath(const std::string& path) const;

    struct Impl;
    Impl& impl() { return *m_impl; }

private:
    EngineOptions m_options;
    std::unique_ptr<Impl> m_impl;
};

struct Time {
    static float deltaTime();          // scaled; the fixed step inside fixed calls
    static float unscaledDeltaTime();
    static double time();              // scaled time since start
    static double unscaledTime();
    static double realtimeSinceStartup();
    static uint64_t frameCount();
    static float timeScale();
    static void SetTimeScale(float scale);
    static float fixedDeltaTime();     // 0.02
    static float maximumDeltaTime();   // 1/3
};

struct Input {
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 mousePosition();
    static int touchCount();
    static bool GetKeyDown(const std::string& key);
    static bool GetKey(const std::string& key);
    static bool GetKeyUp(const std::string& key);
    static const std::string& inputString();
    // Over-UI answer for pointer 0 from this frame's snapshot.
    static bool IsPointerOverUI(int pointerId = 0);
    // The back key (Escape) released this frame. One consumer per release:
    // the first handler that acts on it calls ConsumeBack(); later handlers in
    // the same frame see it as taken.
    static bool BackReleased();
    static bool BackConsumed();
    static bool ConsumeBack();
};

struct SceneManager {
    static void LoadScene(const std::string& name);  // applied at the end of this frame
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    static Scene* GetActiveScene();
    static bool SceneExists(const std::string& name);
};

struct Application {
    static const std::string& persistentDataPath();
    static const std::string& dataPath();
    static std::optional<std::string> installerName();
    static void SetInstallerName(std::optional<std::string> name);
    static const std::string& systemLanguage();
    static void SetSystemLanguage(std::string language);
    static RuntimePlatform platform();
    static void SetPlatform(RuntimePlatform platform);
    static void OpenURL(const std::string& url);
    static const std::vector<std::string>& openedURLs();
    // Sends quit events; the loop then ends.
    static void Quit();
    static bool quitRequested();
    static const std::string& version();
    static NetworkReachability internetReachability();
    static void SetInternetReachability(NetworkReachability r);
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    static bool runInBackground();
    static void SetRunInBackground(bool value);
    static bool isFocused();
    static bool isPaused();
    // Recorded engine settings (orientation, multi-touch, camera sort mode...).
    static void SetRecorded(const std::string& key, const std::string& value);
    static std::string recorded(const std::string& key);
};

struct Screen {
    static int width();
    static int height();
    static void SetSize(int width, int height);
};

struct Debug {
    static void Log(const std::string& text);
    static void LogWarning(const std::string& text);
    static void LogError(const std::string& text);
    static void LogException(const std::exception& e);
    // The captured log keeps the last kKeptLines lines, oldest first; older
    // ones are dropped so a long run stays bounded (listeners still see each).
    static constexpr size_t kKeptLines = 20000;
    static const std::deque<LogLine>& lines();
    static void Clear();
    // Listeners see every line as it is written.
    static int AddListener(std::function<void(const LogLine&)> listener);
    static void RemoveListener(int id);
};

// Stored settings: small values kept across runs, separate from the save
// files; every write is persisted at once.
struct Prefs {
    static int GetInt(const std::string& key, int fallback = 0);
    static float GetFloat(const std::string& key, float fallback = 0.0f);
    static std::string GetString(const std::string& key, const std::string& fallback = "");
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
};

// Program settings: built-in defaults, then <prefix><KEY> environment
// variables (dots as underscores, upper case; the executable sets the
// prefix, and without one no variable is read), then --set KEY=VALUE.
struct Config {
    // What a value must look like: Bool as GetBool reads it (true/false,
    // 1/0, yes/no, on/off, any case), Number a finite decimal number, List
    // comma-separated items none of them empty; Text takes anything.
    enum class Kind { Text, Bool, Number, List };
    struct Definition {
        std::string key, fallback, description;
        bool secret = false;  // never printed
        Kind kind = Kind::Text;
    };
    // Declared once per program by the code that reads the setting.
    static void Define(std::string key, std::string fallback, std::string description, bool secret = false,
                       Kind kind = Kind::Text);
    static std::vector<Definition> Definitions();
    // Whether `value` may be given for `key`: false, with the reason, for a
    // key nobody defined or a value not of the key's kind.
    static bool Accepts(const std::string& key, const std::string& value, std::string* why = nullptr);
    static std::string Get(const std::string& key);
    // The environment variable that sets the key; "" when no prefix is set.
    static std::string EnvironmentName(const std::string& key);
    static void SetEnvironmentPrefix(std::string prefix);
    static int GetInt(const std::string& key);
    static bool GetBool(const std::string& key);
    static std::vector<std::string> GetList(const std::string& key);  // comma-separated
    static void Set(const std::string& key, const std::string& value);
};

// Packaged resources under the data folder, by case-sensitive path without
// extension.
struct Resources {
    static std::optional<std::string> LoadText(const std::string& path);  // UTF-8, BOM removed
    static std::optional<std::string> FindFile(const std::string& path, const std::vector<std::string>& extensions);
    static std::vector<std::string> List(const std::string& folder, const std::vector<std::string>& extensions);
    // The root of a template under "Templates/" (never active; instantiate it).
    static GameObject* LoadTemplate(const std::string& name);
    static std::shared_ptr<AsyncOperation> UnloadUnusedAssets();
};

// <XDG data folder>/<appName>: the persistent data folder when none is given.
std::string DefaultPersistentDir(const std::string& appName);

// Whole files in the persistent folder and elsewhere.
namespace files {
bool Exists(const std::string& path);
bool DirectoryExists(const std::string& path);
bool CreateDirectories(const std::string& path);
std::optional<std::string> ReadAll(const std::string& path);
// Writes a temporary file, flushes it and renames it over the target, so the
// target holds the old or the new content, never a part.
bool WriteAllAtomic(const std::string& path, const std::string& content, std::string* error = nullptr);
bool Remove(const std::string& path);
bool Rename(const std::string& from, const std::string& to);
// Makes the renames in `folder` survive a power cut. False when it could not.
bool SyncFolder(const std::string& folder);
// Where a damaged file's bytes are kept: "<path>.damaged-<yyyyMMddHHmmss>",
// then "-2", "-3"... so a second damage never replaces the first copy.
std::string DamagedCopyPath(const std::string& path);
}  // namespace files

void AssertMainThread();

}  // namespace engine
