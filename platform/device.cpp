/*
 * Tells which store installed the game and opens web pages, both through the engine's Application.
 * The installer setting is defined during static initialisation and read only when the platform
 * reports nothing.
 */
#include "platform/device.h"

#include "engine/core/engine.h"

namespace platform {
namespace {

constexpr const char* kInstallerSetting = "market.installer";

[[maybe_unused]] const bool s_declared = [] {
    engine::Config::Define(kInstallerSetting, "",
                           "package name of the store that installed the game, as a phone reports it "
                           "(com.android.vending: Google Play; empty: none, so no store)");
    return true;
}();

// Searching backwards from position 0 can match only at the very start.
bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

std::optional<std::string> InstallerName() {
    // What the platform reports wins; the setting fills in where it reports nothing.
    if (auto reported = engine::Application::installerName()) return reported;
    std::string configured = engine::Config::Get(kInstallerSetting);
    if (configured.empty()) return std::nullopt;
    return configured;
}

bool OpenURL(const std::string& url) {
    if (!StartsWith(url, "https://") && !StartsWith(url, "http://")) {
        engine::Debug::LogWarning("platform: not opening \"" + url + "\": only http and https pages open");
        return false;
    }
    engine::Application::OpenURL(url);
    return true;
}

}  // namespace platform
