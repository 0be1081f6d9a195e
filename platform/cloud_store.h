#pragma once
// The cloud data store behind the cloud save and load. This edition reaches
// no server: each of the seven fixed cloud keys is one file "<Key>.json" in
// the folder of the setting cloud.dir (default "Cloud" under the persistent
// data folder; an absolute path is taken as it is), holding exactly the text
// handed over. Keys match the fixed names in any letter case, and the file
// name is always the fixed name, never the text a caller passed.
//
// How it fails: an unknown key is refused with one log line (nothing
// written, "" read); a write goes to a temporary file renamed over the old
// one, so a key holds its old text or the new one, never a part; a failed
// write logs why and returns false. A key without a file, or whose file
// cannot be read, reads "" (the latter with a log line).
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class CloudStore {
public:
    static constexpr const char* kDirSetting = "cloud.dir";
    // In the order of their numbers, 1 to 7.
    static constexpr std::array<std::string_view, 7> kKeys = {"ItemInfo",    "DollInfo",     "SaveData",    "QuestInfo",
                                                              "HarvestInfo", "CustomerInfo", "InteriorInfo"};

    // The fixed name of a key given in any letter case; nothing for others.
    static std::optional<std::string_view> KeyOf(std::string_view key);
    // The folder the keys' files live in.
    static std::string Folder();
    // Stores `text` under the key; false (and a log line) when refused or not written.
    static bool Put(std::string_view key, const std::string& text);
    // The stored text; "" for a key that holds nothing.
    static std::string Get(std::string_view key);
};

}  // namespace platform
