#include "platform/cloud_store.h"

#include <filesystem>

#include "engine/core/engine.h"

namespace platform {

namespace {

[[maybe_unused]] const bool s_registered = [] {
    engine::Config::Define(CloudStore::kDirSetting, "Cloud",
                           "the folder of the cloud store's files (one <Key>.json per cloud key); relative to the "
                           "persistent data folder unless absolute");
    return true;
}();

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::optional<std::string> PathOf(std::string_view key) {
    const std::optional<std::string_view> fixed = CloudStore::KeyOf(key);
    if (!fixed) {
        engine::Debug::LogWarning("Cloud store: \"" + std::string(key) + "\" is not a cloud key; refused");
        return std::nullopt;
    }
    return CloudStore::Folder() + "/" + std::string(*fixed) + ".json";
}

}  // namespace

std::optional<std::string_view> CloudStore::KeyOf(std::string_view key) {
    for (std::string_view fixed : kKeys)
        if (SameIgnoringCase(fixed, key)) return fixed;
    return std::nullopt;
}

std::string CloudStore::Folder() {
    const std::string dir = engine::Config::Get(kDirSetting);
    const std::string base = engine::Application::persistentDataPath();
    if (dir.empty()) return base + "/Cloud";
    return std::filesystem::path(dir).is_absolute() ? dir : base + "/" + dir;
}

bool CloudStore::Put(std::string_view key, const std::string& text) {
    const std::optional<std::string> path = PathOf(key);
    if (!path) return false;
    const std::string folder = Folder();
    if (!engine::files::CreateDirectories(folder)) {
        engine::Debug::LogError("Cloud store: cannot make the folder " + folder + "; " + std::string(key) +
                                " not stored");
        return false;
    }
    std::string error;
    if (!engine::files::WriteAllAtomic(*path, text, &error)) {
        engine::Debug::LogError("Cloud store: " + error);
        return false;
    }
    return true;
}

std::string CloudStore::Get(std::string_view key) {
    const std::optional<std::string> path = PathOf(key);
    if (!path || !engine::files::Exists(*path)) return "";
    std::optional<std::string> text = engine::files::ReadAll(*path);
    if (!text) {
        engine::Debug::LogError("Cloud store: cannot read " + *path + "; it reads as nothing");
        return "";
    }
    return std::move(*text);
}

}  // namespace platform
