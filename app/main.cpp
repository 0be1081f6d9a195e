// cafe: runs the game in a window, or headless for tests and scripted play.
// Everything the command line names is checked before the game starts: a bad
// option, number, setting, script or data folder stops it with one line
// naming the option and status 2; a save folder that cannot be used or a data
// folder without the first scene stops it with status 1, before any game code
// runs, so the player's saves are never touched by a run that cannot work.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/harness.h"
#include "engine/math/random.h"
#include "engine/render/audio_output.h"
#include "engine/render/render.h"
#include "engine/text/text.h"
#include "game/items/save_manager.h"

namespace {

constexpr const char* kAppName = "cafe";
constexpr const char* kVerboseSetting = "log.verbose";

[[maybe_unused]] const bool kDeclared = [] {
    engine::Config::Define(kVerboseSetting, "false",
                           "show every log line on the terminal, not only warnings and errors (as --verbose)", false,
                           engine::Config::Kind::Bool);
    return true;
}();

struct RunOptions {
    engine::EngineOptions engine;
    bool headless = false;
    bool verbose = false;
    bool help = false;
    double dt = 0.025;
    std::optional<int> frames;
    std::string script;
    std::optional<uint64_t> seed;
};

// ---- option values -----------------------------------------------------------

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

std::string WholeNumber(const char* option, const std::string& text, int64_t lo, int64_t hi, int64_t& out) {
    if (engine::TryParseInt64(text, out) && out >= lo && out <= hi) return "";
    return std::string(option) + " takes a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
           ", not " + Quoted(text);
}

std::string FrameTime(const std::string& text, double& out) {
    if (engine::TryParseDouble(text, out) && out > 0 && out <= 1) return "";
    return "--dt takes seconds, more than 0 and at most 1, not " + Quoted(text);
}

std::string Folder(const char* option, const std::string& text, std::string& out) {
    if (text.empty()) return std::string(option) + " takes a folder, not an empty name";
    out = text;
    return "";
}

std::string Setting(RunOptions& o, const std::string& text) {
    const size_t eq = text.find('=');
    if (eq == std::string::npos || eq == 0) return "--set takes KEY=VALUE, not " + Quoted(text);
    const std::string key = text.substr(0, eq), value = text.substr(eq + 1);
    std::string why;
    if (!engine::Config::Accepts(key, value, &why)) return "--set " + text + ": " + why;
    o.engine.settings[key] = value;
    return "";
}

// ---- the options -------------------------------------------------------------

struct Option {
    const char* name;
    const char* argument;  // empty: the option takes none
    std::string help;
    // The error text, empty when the value was taken.
    std::function<std::string(RunOptions&, const std::string&)> apply;
};

const std::vector<Option>& Options() {
    static const std::vector<Option> options = {
        {"--headless", "", "run without a window or sound (the default when no display is available)",
         [](RunOptions& o, const std::string&) {
             o.headless = true;
             return std::string();
         }},
        {"--verbose", "", "show every log line on the terminal; otherwise only warnings and errors",
         [](RunOptions& o, const std::string&) {
             o.verbose = true;
             return std::string();
         }},
        {"--save-dir", "DIR",
         "the persistent data folder, saves in DIR/Json/ (default $XDG_DATA_HOME/cafe, else ~/.local/share/cafe)",
         [](RunOptions& o, const std::string& v) { return Folder("--save-dir", v, o.engine.persistentDir); }},
        {"--data", "DIR", std::string("packaged resources (default ") + ENGINE_DEFAULT_DATA_DIR + ")",
         [](RunOptions& o, const std::string& v) { return Folder("--data", v, o.engine.dataDir); }},
        {"--dt", "SECONDS",
         "fixed frame time of headless and scripted runs, more than 0 and at most 1 (default 0.025); "
         "a window otherwise runs on real time",
         [](RunOptions& o, const std::string& v) { return FrameTime(v, o.dt); }},
        {"--frames", "N", "run N frames (0 to 2147483647), then quit",
         [](RunOptions& o, const std::string& v) {
             int64_t n = 0;
             std::string e = WholeNumber("--frames", v, 0, INT32_MAX, n);
             if (e.empty()) o.frames = static_cast<int>(n);
             return e;
         }},
        {"--script", "FILE", "run a script file (- for standard input), then quit",
         [](RunOptions& o, const std::string& v) {
             if (v.empty()) return std::string("--script takes a file, not an empty name");
             o.script = v;
             return std::string();
         }},
        {"--seed", "N", "seed of the random source (0 to 9223372036854775807)",
         [](RunOptions& o, const std::string& v) {
             int64_t n = 0;
             std::string e = WholeNumber("--seed", v, 0, INT64_MAX, n);
             if (e.empty()) o.seed = static_cast<uint64_t>(n);
             return e;
         }},
        {"--set", "KEY=VALUE", "a setting (repeatable; wins over CAFE_<KEY> in the environment)", Setting},
        {"--help", "", "this text",
         [](RunOptions& o, const std::string&) {
             o.help = true;
             return std::string();
         }},
    };
    return options;
}

const Option* FindOption(const std::string& name) {
    const std::string canonical = name == "-h" ? "--help" : name;
    for (const Option& o : Options())
        if (canonical == o.name) return &o;
    return nullptr;
}

// The error text of the first bad argument, empty when all were taken.
std::string Parse(int argc, char** argv, RunOptions& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const Option* option = FindOption(arg);
        if (!option) return "unknown option " + Quoted(arg);
        std::string value;
        if (*option->argument) {
            if (i + 1 >= argc) return arg + " needs " + option->argument;
            value = argv[++i];
        }
        if (std::string e = option->apply(o, value); !e.empty()) return e;
        if (o.help) return "";
    }
    return "";
}

// ---- help --------------------------------------------------------------------

void Column(std::ostream& out, const std::string& left, const std::string& right) {
    constexpr size_t kWidth = 32;
    out << "  " << left;
    if (left.size() + 2 > kWidth)
        out << "\n  " << std::string(kWidth, ' ');
    else
        out << std::string(kWidth - left.size(), ' ');
    out << right << "\n";
}

const char* KindName(engine::Config::Kind kind) {
    static const char* names[] = {"text", "true|false", "number", "list"};
    return names[static_cast<int>(kind)];
}

void PrintSettings(std::ostream& out) {
    for (const auto& d : engine::Config::Definitions())
        Column(out, d.key + " (" + KindName(d.kind) + ")",
               d.description + "; default " + (d.secret ? std::string("hidden") : Quoted(d.fallback)));
}

void PrintHelp(std::ostream& out) {
    out << "usage: cafe [options]\n\nOptions:\n";
    for (const Option& o : Options()) Column(out, std::string(o.name) + (*o.argument ? " " : "") + o.argument, o.help);
    out << "\nScript commands, one a line (# starts a comment; \"...\" groups words):\n";
    for (const auto& u : engine::ScriptRunner::Usages()) Column(out, u.syntax, u.meaning);
    out << "PATH is a /-separated path of names from a scene root; a leading // finds the first\n"
           "object of that name, inactive ones included. FIELD is Type.field or a field name.\n"
           "VALUE (expect field, expect save): against a text, VALUE is that text (600 and \"600\"\n"
           "both match the text \"600\"; a JSON string such as \"\\\"600\\\"\" too); against anything\n"
           "else it is read as JSON, numbers equal within 1e-5 relative, booleans also True/False.\n"
           "A script exits 0 when every expectation held, 1 when one failed, 2 on a script error.\n"
           "\nSettings (--set KEY=VALUE, or CAFE_<KEY> in the environment, dots as underscores):\n";
    PrintSettings(out);
}

int Refuse(const std::string& message, bool withSettings = false) {
    std::cerr << "cafe: " << message << "\n";
    if (withSettings) {
        std::cerr << "settings:\n";
        PrintSettings(std::cerr);
    } else {
        std::cerr << "Run 'cafe --help' for the options, script commands and settings.\n";
    }
    return 2;
}

// ---- checks before the game starts ----------------------------------------------

// Scripts are regular files: a folder would run nothing and pass, a FIFO or a
// device could block or never end.
std::string CheckScript(const std::string& path) {
    if (path == "-") return "";
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return "cannot read script " + path + ": " + std::strerror(errno);
    if (S_ISDIR(st.st_mode)) return "--script " + path + " is a folder, not a script";
    if (!S_ISREG(st.st_mode)) return "--script " + path + " is not a regular file";
    if (::access(path.c_str(), R_OK) != 0) return "cannot read script " + path + ": " + std::strerror(errno);
    return "";
}

std::string CheckDataFolder(const std::string& dir) {
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) return "--data " + dir + " is not a folder";
    return "";
}

// The save folder, made when missing; false with the reason when it is not a
// folder the game can write.
bool PrepareSaveFolder(const std::string& dir, std::string& why) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::exists(dir, ec) && !fs::is_directory(dir, ec)) {
        why = "it exists and is not a folder";
        return false;
    }
    if (!fs::create_directories(dir, ec) && ec) {
        why = ec.message();
        return false;
    }
    if (::access(dir.c_str(), W_OK | X_OK) != 0) {
        why = std::string("it cannot be written: ") + std::strerror(errno);
        return false;
    }
    return true;
}

std::string FirstScene() {
    if (auto text = engine::Resources::LoadText("Scenes/build")) {
        const engine::Json j = engine::Json::parse(*text, nullptr, false);
        if (j.is_object() && j.contains("scenes") && j["scenes"].is_array() && !j["scenes"].empty() &&
            j["scenes"][0].is_string())
            return j["scenes"][0].get<std::string>();
    }
    return "Splash";
}

// A display is named but cannot be reached: say so, since the run then
// quietly has no window. A virtual video driver is a deliberate choice.
void ExplainMissingDisplay() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && (!std::strcmp(driver, "dummy") || !std::strcmp(driver, "offscreen"))) return;
    for (const char* name : {"WAYLAND_DISPLAY", "DISPLAY"})
        if (const char* v = std::getenv(name); v && *v) {
            std::cerr << "cafe: the display " << name << "=" << v << " cannot be opened; running headless\n";
            return;
        }
}

// ---- running ---------------------------------------------------------------

int RunScript(engine::Harness& harness, const std::string& script) {
    engine::ScriptRunner runner(harness, std::cout);
    if (script == "-") return runner.Run(std::cin);
    std::ifstream in(script, std::ios::binary);
    if (!in) return Refuse("cannot read script " + script);
    return runner.Run(in);
}

int Play(RunOptions& o) {
    // A window (and sound) when there is a display to show it on; scripts
    // then drive that window, each frame shown as it is played.
    const bool windowed = !o.headless && engine::DisplayAvailable();
    if (!o.headless && !windowed) ExplainMissingDisplay();
    o.engine.headless = !windowed;
    o.engine.echoLog = false;

    auto harness = std::make_unique<engine::Harness>(o.engine);
    harness->frameTime = static_cast<float>(o.dt);
    // The terminal of a window or a plain run gets warnings and errors; a
    // script's own output stays clean, its log kept for the `log` command.
    std::optional<engine::LogEcho> echo;
    if (windowed || o.script.empty()) echo.emplace(std::cerr, o.verbose || engine::Config::GetBool(kVerboseSetting));
    if (o.seed) engine::Random::Seed(*o.seed);

    const std::string first = FirstScene();
    if (!engine::Resources::LoadText("Scenes/" + first)) {
        std::cerr << "cafe: the data folder " << engine::Application::dataPath() << " has no Scenes/" << first
                  << ".json, the first scene; is it the game's data folder? (--data)\n";
        return 1;
    }

    std::unique_ptr<engine::DesktopPlayer> player;
    std::shared_ptr<engine::SdlAudioOutput> audio;
    auto openPlayer = [&] {
        engine::PlayerOptions playerOptions;
        playerOptions.window.title = "Cafe";
        player = engine::DesktopPlayer::Open(harness->engine(), playerOptions);
    };
    if (windowed) {
        openPlayer();
        if (player) {
            audio = engine::SdlAudioOutput::Open();
            engine::AudioOutput::Install(audio);
        }
    }
    harness->LoadScene(first);
    // A scripted restart replaces the engine; the window and the echo are
    // bound to the old one, so they go with it and open again on the new.
    const bool echoed = echo.has_value();
    harness->beforeRestart = [&] {
        player.reset();
        echo.reset();
    };
    harness->afterRestart = [&] {
        if (echoed) echo.emplace(std::cerr, o.verbose || engine::Config::GetBool(kVerboseSetting));
        if (!windowed) return;
        openPlayer();
        if (player) player->DriveFixed(o.dt);
    };

    int status = 0;
    if (!o.script.empty()) {
        if (player) player->DriveFixed(o.dt);
        status = RunScript(*harness, o.script);
    } else if (o.frames) {
        if (player)
            player->Run(*o.frames);
        else
            harness->Step(*o.frames);
    } else if (player) {
        player->Run();
    } else {
        while (!engine::Application::quitRequested()) harness->Step();
    }
    if (!engine::Application::quitRequested()) engine::Application::Quit();
    // A save the game could not read with this password was left untouched;
    // the run is a failure, whatever a script said.
    if (SaveManager::StartRefused()) status = 1;
    // The window goes before the engine it shows; sound goes last, after
    // the engine's sources have stopped. The echo outlives the engine so
    // lines written while it shuts down still reach the terminal.
    player.reset();
    harness.reset();
    echo.reset();
    engine::AudioOutput::Install(nullptr);
    audio.reset();
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    engine::Config::SetEnvironmentPrefix("CAFE_");
    RunOptions o;
    o.engine.appName = kAppName;
    if (std::string e = Parse(argc, argv, o); !e.empty()) return Refuse(e, e.rfind("--set", 0) == 0);
    if (o.help) {
        PrintHelp(std::cout);
        return 0;
    }
    if (o.engine.dataDir.empty()) o.engine.dataDir = ENGINE_DEFAULT_DATA_DIR;
    if (std::string e = o.script.empty() ? "" : CheckScript(o.script); !e.empty()) return Refuse(e);
    if (std::string e = CheckDataFolder(o.engine.dataDir); !e.empty()) return Refuse(e);

    if (o.engine.persistentDir.empty()) o.engine.persistentDir = engine::DefaultPersistentDir(kAppName);
    if (std::string why; !PrepareSaveFolder(o.engine.persistentDir, why)) {
        std::cerr << "cafe: cannot use the save folder " << o.engine.persistentDir << ": " << why << "\n";
        return 1;
    }
    return Play(o);
}
