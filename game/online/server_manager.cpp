#include "game/online/server_manager.h"

#include <unistd.h>

#include "engine/core/engine.h"
#include "game/core/json_manager.h"
#include "game/core/json_text.h"
#include "game/core/loading_manager.h"
#include "game/items/save_manager.h"
#include "game/shop/sdk_manager.h"
#include "game/ui/popups/popup_manager.h"
#include "platform/cloud_store.h"

ENGINE_REGISTER(ServerManager) {
    t.Field("m_strId", &ServerManager::m_strId);
}

namespace {

constexpr const char* kFailurePopup = "simplepopup74";
constexpr const char* kArchiveVersion = "1";
constexpr const char* kArchive = "1000000";
constexpr DataItem kSaveOrder[] = {DataItem::ItemInfo,    DataItem::DollInfo,     DataItem::SaveData,
                                   DataItem::QuestInfo,   DataItem::HarvestInfo,  DataItem::CustomerInfo,
                                   DataItem::InteriorInfo};
// The main file first: it is what tells a start that a game exists.
constexpr DataItem kLoadOrder[] = {DataItem::SaveData,    DataItem::CustomerInfo, DataItem::InteriorInfo,
                                   DataItem::HarvestInfo, DataItem::QuestInfo,    DataItem::DollInfo,
                                   DataItem::ItemInfo};

void Idle(const std::string& what) { engine::Debug::Log("ServerManager: " + what + " (no back end in this edition)"); }

// One file of a load: the enciphered text staged beside the file it replaces,
// and the old bytes to put back should a later rename fail.
struct Staged {
    std::string file, path, staged;
    std::optional<std::string> old;
};

}  // namespace

std::string ServerManager::Name(DataItem key) {
    const int i = static_cast<int>(key) - 1;
    return i >= 0 && i < static_cast<int>(platform::CloudStore::kKeys.size())
               ? std::string(platform::CloudStore::kKeys[static_cast<size_t>(i)])
               : std::string();
}

std::string ServerManager::FileOf(DataItem key) {
    return key == DataItem::SaveData ? std::string(SaveManager::kSaveDataFile) : Name(key) + ".json";
}

std::optional<DataItem> ServerManager::ParseKey(const std::string& name) {
    const std::optional<std::string_view> fixed = platform::CloudStore::KeyOf(name);
    if (!fixed) return std::nullopt;
    for (int i = 0; i < static_cast<int>(platform::CloudStore::kKeys.size()); ++i)
        if (platform::CloudStore::kKeys[static_cast<size_t>(i)] == *fixed) return static_cast<DataItem>(i + 1);
    return std::nullopt;
}

void ServerManager::Awake() {
    if (instance() != this) engine::Destroy(gameObject());
}

// ---- no effect in this edition ----------------------------------------------------

void ServerManager::Analytics(const std::string& event, const std::string& name, const std::string& value,
                              std::optional<float> sum) {
    Idle("Analytics " + event + " " + name + " " + value + (sum ? " " + std::to_string(*sum) : std::string()));
}
void ServerManager::Achive(ACHICVE id) { m_reported.push_back(id); }
void ServerManager::Show_Achive() { Idle("Show_Achive"); }
void ServerManager::Achivement() { Idle("Achivement"); }
void ServerManager::Get_Vote(const std::string& seasonCode, FuncVoteInit) { Idle("Get_Vote " + seasonCode); }
void ServerManager::Set_Vote(const std::string& seasonCode) { Idle("Set_Vote " + seasonCode); }
void ServerManager::Update_Vote(const std::string& seasonCode, int count) {
    Idle("Update_Vote " + seasonCode + " " + std::to_string(count));
}
void ServerManager::Get_Date(FuncEvent) { Idle("Get_Date"); }
void ServerManager::Post_Complete(const std::string& mailItemId, Func) { Idle("Post_Complete " + mailItemId); }
void ServerManager::Cloud_Save_Item() { Idle("Cloud_Save_Item"); }
void ServerManager::SetData(const std::pair<std::string, std::string>& pair, bool) { Idle("SetData " + pair.first); }
void ServerManager::Get_TitleData() { Idle("Get_TitleData"); }
void ServerManager::GetInventory() { Idle("GetInventory"); }
void ServerManager::GetData() { Idle("GetData"); }
void ServerManager::Confirm() { Idle("Confirm"); }
void ServerManager::OnInitComplete() { Idle("OnInitComplete"); }
void ServerManager::Function() { engine::Debug::Log("Function....."); }

void ServerManager::Failed(const std::string& why) {
    engine::Debug::LogWarning("ServerManager: " + why + "; opening " + kFailurePopup);
    PopupManager::instance()->Initiate_SimplePopup(kFailurePopup, {}, {}, ResourceManager::ATLAS::Icon, "", 0, "");
}

// ---- cloud save -------------------------------------------------------------------

bool ServerManager::Cloud_Save() {
    const engine::RuntimePlatform platform = engine::Application::platform();
    if (platform == engine::RuntimePlatform::Editor) engine::Debug::Log("Cloud_Save....");
    if (platform != engine::RuntimePlatform::Android) return false;
    engine::Debug::Log("Cloud_Save....");
    const std::string& folder = SaveManager::instance()->DEFAULT_PATH();
    for (DataItem key : kSaveOrder) {
        const std::optional<engine::Json> tree = JsonManager::instance()->Get_JsonData(FileOf(key), folder, true);
        if (!tree) {
            Failed("cloud save stopped: " + FileOf(key) + " does not read");
            return false;
        }
        if (!SaveDataToCloud(Name(key), JsonManager::DumpCompact(*tree))) {
            Failed("cloud save stopped: the store did not take " + Name(key));
            return false;
        }
    }
    SDKManager::Instance()->setGameArchive(kArchiveVersion, kArchive);
    return true;
}

// The texts are the player's save: only the key and the length are logged.
bool ServerManager::SaveDataToCloud(const std::string& key, const std::string& value) {
    const std::optional<DataItem> item = ParseKey(key);
    engine::Debug::Log("SaveDataToCloud " + key + " (" + std::to_string(value.size()) + " bytes)");
    if (!item) {
        engine::Debug::LogWarning("ServerManager: \"" + key + "\" is not a cloud key; not stored");
        return false;
    }
    engine::Debug::Log(std::to_string(static_cast<int>(*item)) + ":" + Name(*item));
    return platform::CloudStore::Put(Name(*item), value);
}

std::string ServerManager::GetCloudDataItem(int key) {
    engine::Debug::Log("GetCloudDataItem " + std::to_string(key));
    const std::string name = Name(static_cast<DataItem>(key));
    return name.empty() ? std::string() : platform::CloudStore::Get(name);
}

// ---- cloud load -------------------------------------------------------------------

void ServerManager::Cloud_Load_InGame() {
    const engine::RuntimePlatform platform = engine::Application::platform();
    if (platform == engine::RuntimePlatform::Editor) engine::Debug::Log("Cloud_Load_InGame....");
    if (platform != engine::RuntimePlatform::Android) return;
    engine::Debug::Log("Cloud_Load_InGame....");
    GetCloudData();
}

void ServerManager::GetCloudData() {
    std::map<std::string, std::string> data;
    for (int key = 1; key <= static_cast<int>(platform::CloudStore::kKeys.size()); ++key)
        data[Name(static_cast<DataItem>(key))] = GetCloudDataItem(key);
    m_ServerData = std::move(data);
    Cloud_Load();
}

namespace {

// Every non-empty text must be a JSON object before any file is touched.
std::optional<std::string> RefusalOf(const std::map<std::string, std::string>& data, int& texts) {
    texts = 0;
    for (DataItem key : kLoadOrder) {
        auto it = data.find(ServerManager::Name(key));
        if (it == data.end() || it->second.empty()) continue;
        engine::Json tree;
        std::string why;
        if (!ParseJsonText(it->second, tree, why)) return it->first + " is not JSON (" + why + ")";
        if (!tree.is_object()) return it->first + " is not a JSON object";
        ++texts;
    }
    if (texts == 0) return std::string("the cloud holds no save");
    return std::nullopt;
}

void RemoveStaged(const std::vector<Staged>& staged) {
    for (const Staged& s : staged) engine::files::Remove(s.staged);
}

}  // namespace

bool ServerManager::Cloud_Load() {
    engine::Debug::Log("Cloud_Load !");
    const std::map<std::string, std::string> data = m_ServerData.value_or(std::map<std::string, std::string>{});
    int texts = 0;
    if (const std::optional<std::string> refusal = RefusalOf(data, texts)) {
        Failed("cloud load refused: " + *refusal + "; the save files stay as they are");
        return false;
    }
    SaveManager& saves = *SaveManager::instance();
    const std::string folder = saves.DEFAULT_PATH();
    // Staged as unfinished writes are named, so a start after a crash removes them.
    const std::string suffix = ".tmp" + std::to_string(::getpid());
    std::vector<Staged> staged;
    for (DataItem key : kLoadOrder) {
        const auto found = data.find(Name(key));
        if (found == data.end() || found->second.empty()) continue;
        const std::string& text = found->second;
        Staged s{FileOf(key), folder + "/" + FileOf(key), folder + "/" + FileOf(key) + suffix, std::nullopt};
        if (engine::files::Exists(s.path)) s.old = engine::files::ReadAll(s.path);
        std::string error;
        if ((engine::files::Exists(s.path) && !s.old) ||
            !engine::files::WriteAllAtomic(s.staged, JsonManager::EncryptionString(text), &error)) {
            RemoveStaged(staged);
            engine::files::Remove(s.staged);
            Failed("cloud load stopped before any file changed: " + s.file + " " + (error.empty() ? "not read" : error));
            return false;
        }
        staged.push_back(std::move(s));
    }
    // From the first rename the files on disk are the loaded game's.
    saves.Stop_Writes();
    for (size_t i = 0; i < staged.size(); ++i) {
        if (engine::files::Rename(staged[i].staged, staged[i].path)) continue;
        for (size_t back = 0; back < i; ++back) {
            const Staged& s = staged[back];
            if (s.old ? !engine::files::WriteAllAtomic(s.path, *s.old) : !engine::files::Remove(s.path))
                engine::Debug::LogError("ServerManager: " + s.file + " could not be put back after a failed load");
        }
        RemoveStaged(staged);
        saves.Stop_Writes(false);
        Failed("cloud load stopped: " + staged[i].file + " could not be replaced; the old files are back");
        return false;
    }
    engine::files::SyncFolder(folder);
    engine::Debug::Log("ServerManager: cloud load wrote " + std::to_string(texts) + " save files; restarting");
    LoadingManager::LoadScene("Splash", true);
    return true;
}
