// cafe: runs the game in a window, or headless for tests and scripted play.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "engine/render/audio_output.h"
#include "engine/core/engine.h"
#include "engine/core/harness.h"
#include "engine/math/random.h"
#include "engine/render/render.h"

namespace {

const char* kUsage =
    "usage: cafe [options]\n"
    "  --headless           run without a window or sound (default when no display is available)\n"
    "  --save-dir DIR       the persistent data folder (default $XDG_DATA_HOME/cafe)\n"
    "  --data DIR           packaged resources (default the build's data folder)\n"
    "  --dt SECONDS         fixed frame time of headless and scripted runs (default 0.025);\n"
    "                       the window otherwise runs on real time at the game's frame rate\n"
    "  --frames N           run N frames, then quit\n"
    "  --script FILE        run a script (- for standard input), then quit\n"
    "  --seed N             seed of the random source\n"
    "  --set KEY=VALUE      a setting (repeatable); also CAFE_<KEY> in the environment\n"
    "  --help               this text\n"
    "\n"
    "Script commands, one a line (# starts a comment):\n"
    "  frames N | wait SECONDS | tap PATH | press PATH | release | drag PATH PATH [FRAMES]\n"
    "  back | key NAME | type PATH TEXT | scene | tree [PATH] | print PATH [FIELD] | log\n"
    "  expect scene NAME | expect active PATH true|false | expect text PATH \"TEXT\"\n"
    "  expect field PATH FIELD VALUE | expect log \"SUBSTRING\"\n"
    "  clock +SECONDS | app pause|resume|focus|unfocus|background|foreground|quit | quit\n"
    "  shot FILE.png (the screen as a 1080 x 1920 picture)\n"
    "PATH is a /-separated path of names from a scene root; a leading // finds the first\n"
    "object of that name, inactive ones included.\n";

int Fail(const std::string& message) {
    std::cerr << "cafe: " << message << "\n" << kUsage;
    return 2;
}

std::string FirstScene(const std::string& dataDir) {
    (void)dataDir;
    if (auto text = engine::Resources::LoadText("Scenes/build")) {
        try {
            auto j = engine::Json::parse(*text);
            if (j.contains("scenes") && j["scenes"].is_array() && !j["scenes"].empty() && j["scenes"][0].is_string())
                return j["scenes"][0].get<std::string>();
        } catch (...) {
        }
    }
    return "Splash";
}

}  // namespace

int main(int argc, char** argv) {
    engine::Config::SetEnvironmentPrefix("CAFE_");
    engine::EngineOptions options;
    options.appName = "cafe";
    bool headless = false;
    double dt = 0.025;
    long frames = -1;
    std::string script;
    bool seeded = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            std::cout << "\nSettings:\n";
            for (const auto& d : engine::Config::Definitions())
                std::cout << "  " << d.key << " (default " << (d.secret ? std::string("hidden") : "\"" + d.fallback + "\"")
                          << "): " << d.description << "\n";
            return 0;
        } else if (a == "--headless") {
            headless = true;
        } else if (a == "--save-dir") {
            if (!value(options.persistentDir)) return Fail("--save-dir needs a folder");
        } else if (a == "--data") {
            if (!value(options.dataDir)) return Fail("--data needs a folder");
        } else if (a == "--dt") {
            if (!value(v)) return Fail("--dt needs seconds");
            try { dt = std::stod(v); } catch (...) { return Fail("--dt needs seconds"); }
            if (!(dt > 0 && dt <= 1)) return Fail("--dt must be between 0 and 1");
        } else if (a == "--frames") {
            if (!value(v)) return Fail("--frames needs a count");
            try { frames = std::stol(v); } catch (...) { return Fail("--frames needs a count"); }
        } else if (a == "--script") {
            if (!value(script)) return Fail("--script needs a file");
        } else if (a == "--seed") {
            if (!value(v)) return Fail("--seed needs a number");
            try { options.seed = std::stoull(v); seeded = true; } catch (...) { return Fail("--seed needs a number"); }
        } else if (a == "--set") {
            if (!value(v) || v.find('=') == std::string::npos) return Fail("--set needs KEY=VALUE");
            options.settings[v.substr(0, v.find('='))] = v.substr(v.find('=') + 1);
        } else {
            return Fail("unknown option " + a);
        }
    }
    // A window (and sound) when there is a display to show it on; scripts
    // then drive that window, each frame shown as it is played.
    bool windowed = !headless && engine::DisplayAvailable();
    options.headless = !windowed;
    options.echoLog = windowed || script.empty();

    auto harness = std::make_unique<engine::Harness>(options);
    harness->frameTime = static_cast<float>(dt);
    if (seeded) engine::Random::Seed(options.seed);

    std::unique_ptr<engine::DesktopPlayer> player;
    std::shared_ptr<engine::SdlAudioOutput> audio;
    if (windowed) {
        engine::PlayerOptions playerOptions;
        playerOptions.window.title = "Cafe";
        player = engine::DesktopPlayer::Open(harness->engine(), playerOptions);
        if (player) {
            audio = engine::SdlAudioOutput::Open();
            engine::AudioOutput::Install(audio);
        } else {
            engine::Debug::LogWarning("No window could be opened; running headless");
        }
    }
    harness->LoadScene(FirstScene(options.dataDir));

    int status = 0;
    if (!script.empty()) {
        if (player) player->DriveFixed(dt);
        engine::ScriptRunner runner(*harness, std::cout);
        if (script == "-") {
            status = runner.Run(std::cin);
        } else {
            std::ifstream in(script);
            if (!in) {
                status = Fail("cannot read script " + script);
            } else {
                status = runner.Run(in);
            }
        }
    } else if (frames >= 0) {
        if (player) player->Run(frames);
        else harness->Step(static_cast<int>(frames));
    } else if (player) {
        player->Run();
    } else {
        while (!engine::Application::quitRequested()) harness->Step();
    }
    if (!engine::Application::quitRequested()) engine::Application::Quit();
    // The window goes before the engine it shows; sound goes last, after
    // the engine's sources have stopped.
    player.reset();
    harness.reset();
    engine::AudioOutput::Install(nullptr);
    audio.reset();
    return status;
}
