#include "game/items/save_manager.h"

#include <algorithm>
#include <functional>

#include "engine/text/format.h"
#include "game/core/json_manager.h"
#include "game/items/save_values.h"
#include "game/core/provided.h"
#include "game/items/item_services.h"

using engine::Json;
using namespace save_values;

ENGINE_REGISTER(SaveManager) { t.Field("m_isBannerUse", &SaveManager::m_isBannerUse); }

namespace {

// The sections every reader of "SaveData.json" looks in; a write into a file
// without them would land at the root, where nothing reads it back.
const char* const kSections[] = {"General", "InventoryItem", "KitchenDisplayInfo", "Book"};

// The template is written under this name and renamed last, so a first run
// that is cut short is simply run again at the next start.
constexpr const char* kFirstRunFile = "SaveData.json.firstrun";

Json DefaultTemplate() {
    Json t = Json::object();
    t["General"] = Json::object();
    t["InventoryItem"] = Json::object();
    t["KitchenDisplayInfo"] = Json::object();
    t["Book"] = Json::object();
    t["Book"]["Tea"] = Json::array();
    t["Book"]["Doll"] = Json::array();
    return t;
}

// Adds the sections a document lacks (and the book's lists); true when it changed.
bool AddMissingSections(Json& doc) {
    bool changed = false;
    Json defaults = DefaultTemplate();
    for (const char* s : kSections) {
        if (!doc.contains(s) || !doc[s].is_object()) {
            doc[s] = defaults[s];
            changed = true;
        }
    }
    for (const char* list : {"Tea", "Doll"}) {
        if (!doc["Book"].contains(list)) {
            doc["Book"][list] = Json::array();
            changed = true;
        }
    }
    return changed;
}

Json Codes(const std::vector<int>& codes) {
    Json a = Json::array();
    for (int c : codes) a.push_back(c);
    return a;
}

struct HowToGate {
    SaveManager::AREA area;
    const char* quest;
};
// These pages explain a station that a main quest opens.
const HowToGate kHowToGates[] = {
    {SaveManager::AREA::OOL, "MQuest_0027"},     {SaveManager::AREA::HARVEST, "MQuest_0008"},
    {SaveManager::AREA::DRY, "MQuest_0017"},     {SaveManager::AREA::ROAST, "MQuest_0019"},
    {SaveManager::AREA::ADVENTURE, "MQuest_0030"}, {SaveManager::AREA::DOLL_REPAIR, "MQuest_0032"},
    {SaveManager::AREA::SPINN, "MQuest_0028"},
};

}  // namespace

std::string SaveManager::FileName(SAVE_FILES file) {
    switch (file) {
        case SAVE_FILES::GeneralInfo: return "GeneralInfo.json";
        case SAVE_FILES::CustomerInfo: return "CustomerInfo.json";
        case SAVE_FILES::InteriorInfo: return "InteriorInfo.json";
        case SAVE_FILES::HarvestInfo: return "HarvestInfo.json";
        case SAVE_FILES::DollInfo: return "DollInfo.json";
        case SAVE_FILES::QuestInfo: return "QuestInfo.json";
        case SAVE_FILES::ItemInfo: return "ItemInfo.json";
        case SAVE_FILES::END: break;
    }
    return "";
}

std::string SaveManager::AreaName(AREA area) {
    static const char* const names[] = {"OPTION",    "HALL",      "OOL",       "INTERIOR",    "TEA_MAKE",
                                        "TEA_SHOP",  "HARVEST",   "DRY",       "ROAST",       "ADVENTURE",
                                        "DOLL_NOTE", "DOLL_MAKE", "DOLL_REPAIR", "SPINN",     "ITEM_RE"};
    auto i = static_cast<size_t>(area);
    return i < std::size(names) ? names[i] : "";
}

// ---- start-up -------------------------------------------------------------------

void SaveManager::Awake() {
    using namespace engine;
    const bool android = Application::platform() == RuntimePlatform::Android;
    if (android) {
        m_strOriginPath = "jar:file://" + Application::dataPath() + "!/assets/Json/SaveData.json";
        Debug::Log("Reading_Android");
        Debug::Log("Path : " + m_strOriginPath);
    } else {
        m_strOriginPath = Application::dataPath() + "/StreamingAssets/Json/SaveData.json";
    }

    m_strSavePath = Application::persistentDataPath() + "/Json";
    Debug::Log("<color=#f98062>주소 ! : </color>  : " + m_strSavePath);
    if (!files::DirectoryExists(m_strSavePath)) {
        files::CreateDirectories(m_strSavePath);
        Debug::Log("<color=#f98062>디렉토리 없음. ! : </color>  : ");
    }

    if (files::Exists(PathOf(kSaveDataFile))) {
        if (android) {
            Debug::Log("Reading_Android");
            Debug::Log("Path : " + m_strOriginPath);
        }
    } else {
        FirstRun();
    }

    ReloadSaveData();
    // Reading every doll once here surfaces a damaged doll file at start; the
    // map itself is built again on its first request.
    (void)Get_AllDollInfo_fromJson();
}

std::string SaveManager::TemplateText(Json* tree) {
    std::optional<std::string> text = engine::Resources::LoadText(kTemplateResource);
    Json doc;
    if (text) {
        try {
            doc = Json::parse(*text);
        } catch (const std::exception& ex) {
            doc = Json();
            engine::Debug::LogError(std::string("SaveManager: the packaged save template is not JSON (") +
                                    ex.what() + "); starting from empty sections");
        }
    } else {
        engine::Debug::LogError("SaveManager: the packaged save template \"" + std::string(kTemplateResource) +
                                "\" is missing; starting from empty sections");
    }
    if (!doc.is_object()) doc = DefaultTemplate();
    bool repaired = AddMissingSections(doc);
    if (tree) *tree = doc;
    return (text && !repaired) ? *text : doc.dump();
}

void SaveManager::FirstRun() {
    engine::Debug::Log("<color=#f98062>파일 없음! ! : </color>  : ");
    const std::string pending = PathOf(kFirstRunFile);
    std::string error;
    if (!engine::files::WriteAllAtomic(pending, JsonManager::EncryptionString(TemplateText(nullptr)),
                                       &error))
        engine::Debug::LogError("SaveManager: the first save could not be written: " + error);
    RunFirstRunSetUp();
    // Last: only now is the first run complete.
    if (!engine::files::Rename(pending, PathOf(kSaveDataFile)))
        engine::Debug::LogError("SaveManager: could not put the first save in place; the first run is repeated next start");
}

void SaveManager::RunFirstRunSetUp() {
    engine::Debug::Log("Initialize _ Infos");
    JsonManager* store = JsonManager::instance();
    for (int f = 0; f < static_cast<int>(SAVE_FILES::END); ++f) {
        const auto file = static_cast<SAVE_FILES>(f);
        const std::string name = FileName(file);
        if (!engine::files::Exists(PathOf(name))) store->Save(name, Json::object(), m_strSavePath);
        std::optional<Json> doc = ReadFile(name);
        if (!doc) {
            // Set aside by the store; start this category afresh.
            store->Save(name, Json::object(), m_strSavePath);
            doc = Json::object();
        }
        switch (file) {
            case SAVE_FILES::GeneralInfo:
                for (const auto& [key, value] : doc->items())
                    m_dicGeneralInfo[key] = Save_General{key, ToText(value)};
                break;
            case SAVE_FILES::CustomerInfo:
                // A repeated first run keeps what an earlier attempt wrote.
                if (!doc->contains("0")) WriteRecord(file, "0", CustomerJson(BlankSeat()), nullptr);
                break;
            case SAVE_FILES::ItemInfo:
                for (const auto& [code, count] : StartingItems())
                    if (!doc->contains(engine::ToText(code))) Set_InitItemData(code);
                break;
            default:
                break;
        }
    }
}

// ---- reading and writing files --------------------------------------------------

std::optional<Json> SaveManager::ReadFile(const std::string& fileName, const char* fallback) {
    Json doc;
    JsonManager::ReadStatus status = JsonManager::instance()->Read_File(fileName, m_strSavePath, true, doc);
    if (status == JsonManager::ReadStatus::Missing) return std::nullopt;
    if (status == JsonManager::ReadStatus::Ok && doc.is_object()) return doc;
    // There but not a save document: keep its bytes for the player and go on
    // without it.
    std::optional<std::string> aside = JsonManager::instance()->Set_Aside(fileName, m_strSavePath);
    if (aside)
        engine::Debug::LogError("SaveManager: " + fileName + " could not be read; kept as " + *aside + "; " +
                                fallback);
    else
        engine::Debug::LogError("SaveManager: " + fileName +
                                " could not be read nor moved aside; it is left as it is and not written");
    return std::nullopt;
}

void SaveManager::WriteRecord(SAVE_FILES file, const std::string& key, Json value, Copy* refresh) {
    const std::string name = FileName(file);
    Json entry = Json::object();
    entry[key] = std::move(value);
    JsonManager* store = JsonManager::instance();
    // Category records lie at the root of their file, so no path is walked: a
    // record whose key matched a path key would otherwise be written inside it.
    if (!store->Write(name, m_strSavePath, entry, {})) {
        if (!engine::files::Exists(PathOf(name))) {
            // The store set a damaged file aside; this record starts a new one.
            engine::Debug::LogError("SaveManager: " + name + " was damaged and has been kept aside; started afresh");
            store->Write(name, m_strSavePath, entry, {});
        } else {
            engine::Debug::LogError("SaveManager: \"" + key + "\" could not be saved in " + name);
        }
    }
    if (refresh) Reload(*refresh);
}

Json& SaveManager::CopyOf(Copy& copy) {
    if (!copy.json) Reload(copy);
    return *copy.json;
}

void SaveManager::Reload(Copy& copy) {
    std::optional<Json> doc = ReadFile(FileName(copy.file));
    copy.json = doc ? std::move(*doc) : Json::object();
}

// ---- "SaveData.json" -------------------------------------------------------------

void SaveManager::RestoreSaveData() {
    // Mid-game the copy is the last good content; at start there is only the template.
    if (m_jsonSaveData) {
        JsonManager::instance()->Save(kSaveDataFile, *m_jsonSaveData, m_strSavePath);
        return;
    }
    Json tree;
    const std::string text = TemplateText(&tree);
    std::string error;
    if (!engine::files::WriteAllAtomic(PathOf(kSaveDataFile), JsonManager::EncryptionString(text), &error))
        engine::Debug::LogError("SaveManager: " + error);
    m_jsonSaveData = std::move(tree);
}

void SaveManager::ReloadSaveData() {
    const bool present = engine::files::Exists(PathOf(kSaveDataFile));
    const char* fallback = m_jsonSaveData ? "rewritten from the game's copy"
                                          : "general info, tray, kitchen and book start again from the packaged template";
    std::optional<Json> doc = ReadFile(kSaveDataFile, fallback);
    if (!doc) {
        if (!present) engine::Debug::LogError(std::string("SaveManager: SaveData.json was missing; ") + fallback);
        // Restored at once: a later start without it would be taken for a
        // first run and reset the player's items.
        RestoreSaveData();
        return;
    }
    if (AddMissingSections(*doc)) {
        JsonManager::instance()->Save(kSaveDataFile, *doc, m_strSavePath);
        engine::Debug::LogWarning("SaveManager: SaveData.json lacked sections; they were added");
    }
    m_jsonSaveData = std::move(*doc);
}

const Json& SaveManager::SaveData() {
    if (!m_jsonSaveData) ReloadSaveData();
    return *m_jsonSaveData;
}

void SaveManager::MergeSaveData(const std::function<bool()>& write, const std::function<void(Json&)>& apply) {
    JsonManager* store = JsonManager::instance();
    SaveData();
    // Gone since it was last read: put back what we hold rather than let the
    // merge start a file from this one value.
    if (!engine::files::Exists(PathOf(kSaveDataFile))) {
        store->Save(kSaveDataFile, *m_jsonSaveData, m_strSavePath);
        engine::Debug::LogError("SaveManager: SaveData.json had gone; rewritten from the game's copy");
    }
    if (!write()) {
        if (!engine::files::Exists(PathOf(kSaveDataFile))) {
            // Damaged under us and set aside by the store: our copy is the
            // last good content; rebuild from it with this change applied.
            engine::Debug::LogError(
                "SaveManager: SaveData.json was damaged and has been kept aside; rewritten from the game's copy");
            Json doc = *m_jsonSaveData;
            apply(doc);
            store->Save(kSaveDataFile, doc, m_strSavePath);
        } else {
            engine::Debug::LogError("SaveManager: a change to SaveData.json could not be saved");
        }
    }
    Json doc;
    if (store->Read_File(kSaveDataFile, m_strSavePath, true, doc) == JsonManager::ReadStatus::Ok && doc.is_object()) {
        AddMissingSections(doc);
        m_jsonSaveData = std::move(doc);
    } else {
        // Not readable right after our own write (a failing disk): keep the
        // change in play so the session stays consistent.
        engine::Debug::LogError("SaveManager: SaveData.json could not be read back after saving");
        apply(*m_jsonSaveData);
    }
}

void SaveManager::WriteSaveData(const std::string& section, const std::string& key, Json value) {
    Json entry = Json::object();
    entry[key] = value;
    MergeSaveData([&] { return JsonManager::instance()->Write(kSaveDataFile, m_strSavePath, entry, {section}); },
                  [&](Json& doc) { doc[section][key] = value; });
}

// ---- general info and how-to pages ----------------------------------------------

void SaveManager::Save_GeneralInfo(const std::string& key, const std::string& value) {
    WriteSaveData("General", key, value);
}

std::string SaveManager::Get_GeneralInfo(const std::string& key) {
    return ToText(Member(Member(SaveData(), "General"), key));
}

bool SaveManager::CanDisplay_HowTo(AREA area) {
    for (const HowToGate& gate : kHowToGates) {
        if (gate.area != area) continue;
        QuestQueries& quests = Provided<QuestQueries>::Get();
        if (!quests.IsCurrent(gate.quest) && !quests.IsQuestClear(gate.quest)) return false;
    }
    return Get_GeneralInfo(AreaName(area)).empty();
}

void SaveManager::Save_DisplayHowTo(AREA area) { Save_GeneralInfo(AreaName(area), "True"); }

// ---- serving tray, kitchen, interior, book -----------------------------------------

void SaveManager::Save_InventoryInfo(int slot, const std::vector<int>& codes) {
    WriteSaveData("InventoryItem", engine::ToText(slot), Codes(codes));
}

std::optional<std::vector<int>> SaveManager::Get_InventoryInfo(int slot) {
    const Json& entry = Member(Member(SaveData(), "InventoryItem"), engine::ToText(slot));
    if (entry.is_null()) return std::nullopt;
    return FixedInts(entry, 10);
}

void SaveManager::Save_KichenDisplayInfo(int display, const std::vector<int>& codes) {
    WriteSaveData("KitchenDisplayInfo", engine::ToText(display), Codes(codes));
}

std::vector<int> SaveManager::Get_KichenDisplayInfo(int display) {
    const Json& displays = Member(SaveData(), "KitchenDisplayInfo");
    // "Manufactory" counts as an entry here, as it always has.
    const size_t entries = displays.is_object() ? displays.size() : 0;
    if (display >= 0 && static_cast<size_t>(display) >= entries) Save_KichenDisplayInfo(display, std::vector<int>(12, 0));
    return FixedInts(Member(Member(SaveData(), "KitchenDisplayInfo"), engine::ToText(display)), 12);
}

void SaveManager::Save_KichenManufactoryInfo(int cup, const std::vector<int>& codes) {
    std::vector<int> six(6, 0);
    six[0] = cup;
    for (size_t i = 0; i < codes.size() && i < 5; ++i) six[i + 1] = codes[i];
    WriteSaveData("KitchenDisplayInfo", "Manufactory", Codes(six));
}

std::vector<int> SaveManager::Get_KichenManufactoryInfo() {
    return Ints(Member(Member(SaveData(), "KitchenDisplayInfo"), "Manufactory"));
}

void SaveManager::Save_StaticInteior(int wall, int table, int coaster) {
    WriteSaveData("General", "StaticInterior", Codes({wall, table, coaster}));
}

std::vector<int> SaveManager::Get_StaticInteiorInfo() {
    return Ints(Member(Member(SaveData(), "General"), "StaticInterior"));
}

void SaveManager::Save_BookInfo(const std::string& key, int code) {
    const Json& book = Member(SaveData(), "Book");
    Json list = Member(book, key).is_array() ? Member(book, key) : Json::array();
    bool known = std::any_of(list.begin(), list.end(), [&](const Json& c) { return c.is_number() && ToInt(c) == code; });
    if (known) {
        ReloadSaveData();
        return;
    }
    list.push_back(code);
    Json entry = Json::object();
    entry[key] = list;
    MergeSaveData([&] { return JsonManager::instance()->Write(kSaveDataFile, m_strSavePath, key, entry, {"Book"}); },
                  [&](Json& doc) { doc["Book"][key] = list; });
}

bool SaveManager::Book_Contain(const std::string& key, int code) {
    const Json& list = Member(Member(SaveData(), "Book"), key);
    if (!list.is_array()) return false;
    return std::any_of(list.begin(), list.end(), [&](const Json& c) { return c.is_number() && ToInt(c) == code; });
}

std::optional<std::vector<int>> SaveManager::Get_SaveBookInfo(const std::string& key) {
    const Json& list = Member(Member(SaveData(), "Book"), key);
    if (!list.is_array()) return std::nullopt;
    return Ints(list);
}
