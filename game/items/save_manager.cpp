#include "game/items/save_manager.h"

#include <algorithm>
#include <functional>

#include "engine/text/format.h"
#include "engine/text/text.h"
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
const char* const kBookLists[] = {"Tea", "Doll"};

// The first save is written under this name and renamed last, once every
// set-up write succeeded, so a first run that is cut short or fails is
// simply run again at the next start.
constexpr const char* kFirstRunFile = "SaveData.json.firstrun";

bool s_startRefused = false;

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

// Sections (and book lists) that hold something of another type: replacing
// them would lose what they hold. Null counts as absent.
std::vector<std::string> WrongTypeSections(const Json& doc) {
    std::vector<std::string> wrong;
    for (const char* s : kSections) {
        auto it = doc.find(s);
        if (it != doc.end() && !it->is_null() && !it->is_object()) wrong.push_back(s);
    }
    auto book = doc.find("Book");
    if (book == doc.end() || !book->is_object()) return wrong;
    for (const char* list : kBookLists) {
        auto it = book->find(list);
        if (it != book->end() && !it->is_null() && !it->is_array()) wrong.push_back(std::string("Book/") + list);
    }
    return wrong;
}

// Puts every section and book list in place with its type; true when one was not.
bool FixSections(Json& doc) {
    const Json defaults = DefaultTemplate();
    bool fixed = false;
    for (const char* s : kSections) {
        if (doc.contains(s) && doc[s].is_object()) continue;
        doc[s] = defaults[s];
        fixed = true;
    }
    for (const char* list : kBookLists) {
        if (doc["Book"].contains(list) && doc["Book"][list].is_array()) continue;
        doc["Book"][list] = Json::array();
        fixed = true;
    }
    return fixed;
}

// A "SaveData.json" read from the file as the game holds it: sections fixed,
// and in `wrong` those that held something of another type.
JsonManager::Adopt AdoptSections(std::vector<std::string>& wrong) {
    return [&wrong](Json& doc) {
        wrong = WrongTypeSections(doc);
        return FixSections(doc);
    };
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

const std::string& SaveManager::File(SAVE_FILES file) {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (int f = 0; f <= static_cast<int>(SAVE_FILES::END); ++f)
            all.push_back(FileName(static_cast<SAVE_FILES>(f)));
        return all;
    }();
    return names[static_cast<size_t>(file)];
}

std::string SaveManager::AreaName(AREA area) {
    static const char* const names[] = {"OPTION",    "HALL",      "OOL",       "INTERIOR",    "TEA_MAKE",
                                        "TEA_SHOP",  "HARVEST",   "DRY",       "ROAST",       "ADVENTURE",
                                        "DOLL_NOTE", "DOLL_MAKE", "DOLL_REPAIR", "SPINN",     "ITEM_RE"};
    auto i = static_cast<size_t>(area);
    return i < std::size(names) ? names[i] : "";
}

bool SaveManager::StartRefused() { return s_startRefused; }

// ---- start-up -------------------------------------------------------------------

void SaveManager::Awake() {
    using namespace engine;
    s_startRefused = false;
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
    if (RefuseForeignSave()) return;

    if (files::Exists(PathOf(kSaveDataFile))) {
        if (android) {
            Debug::Log("Reading_Android");
            Debug::Log("Path : " + m_strOriginPath);
        }
    } else {
        FirstRun();
    }

    SaveData();
    // Reading every doll once here surfaces a damaged doll file at start; the
    // map itself is built again on its first request.
    (void)Get_AllDollInfo_fromJson();
}

// A run under another password would take every file for damaged, set them
// all aside and start a new café; the next run, under the right password,
// would then set aside what that one wrote. Better not to start at all. But
// a file that deciphers and then does not read (nested too deep, not JSON)
// is damage, which the start sets aside like any other.
bool SaveManager::RefuseForeignSave() {
    using State = JsonManager::FileState;
    bool anyFile = false;
    for (int f = -1; f < static_cast<int>(SAVE_FILES::END); ++f) {
        const std::string name = f < 0 ? std::string(kSaveDataFile) : FileName(static_cast<SAVE_FILES>(f));
        const State state = JsonManager::instance()->Peek_File(name, m_strSavePath, true);
        if (state == State::Missing) continue;
        anyFile = true;
        if (state != State::Undecipherable) return false;
    }
    if (!anyFile) return false;
    engine::Debug::LogError("SaveManager: no save file in " + m_strSavePath +
                            " deciphers under the setting \"cipher.password\"; the game does not start and leaves "
                            "them as they are (start it with the password they were written with)");
    m_refused = true;
    s_startRefused = true;
    engine::Application::Quit();
    return true;
}

namespace {
std::optional<Json> TemplateTree() {
    std::optional<std::string> text = engine::Resources::LoadText(SaveManager::kTemplateResource);
    if (!text) {
        engine::Debug::LogError("SaveManager: the packaged save template \"" + std::string(SaveManager::kTemplateResource) +
                                "\" is missing; starting from empty sections");
        return std::nullopt;
    }
    Json doc = Json::parse(*text, nullptr, false);
    if (!doc.is_object()) {
        engine::Debug::LogError("SaveManager: the packaged save template is not a JSON object; starting from empty sections");
        return std::nullopt;
    }
    return doc;
}
}  // namespace

void SaveManager::FirstRun() {
    engine::Debug::Log("<color=#f98062>파일 없음! ! : </color>  : ");
    m_mainFile = kFirstRunFile;
    m_firstRunPending = true;
    JsonManager& store = *JsonManager::instance();
    // An earlier first run that did not complete may have saved general info
    // there; it is the player's.
    Json pending;
    const bool earlier = store.Peek_File(kFirstRunFile, m_strSavePath, true, &pending) == JsonManager::FileState::Ok &&
                         pending.is_object();
    Json tree = earlier ? std::move(pending) : TemplateTree().value_or(DefaultTemplate());
    FixSections(tree);
    store.Hold_Over(kFirstRunFile, m_strSavePath, std::move(tree));
    if (!earlier) store.Write_Held(kFirstRunFile, m_strSavePath);
    engine::Debug::Log("Initialize _ Infos");
    if (!TryCompleteFirstRun())
        engine::Debug::LogError("SaveManager: the first run could not save everything; its missing steps are "
                                "repeated before the next save and at the next start");
}

bool SaveManager::TryCompleteFirstRun() {
    if (!RunFirstRunSetUp()) return false;
    JsonManager& store = *JsonManager::instance();
    if (LookAtFile(PathOf(kFirstRunFile)).found == FileFound::Missing &&
        !store.Write_Held(kFirstRunFile, m_strSavePath))
        return false;
    // Last: only now is the first run complete.
    if (!store.Rename_Held(kFirstRunFile, kSaveDataFile, m_strSavePath)) {
        engine::Debug::LogError("SaveManager: could not put the first save in place");
        return false;
    }
    m_mainFile = kSaveDataFile;
    m_firstRunPending = false;
    return true;
}

// Every category file exists afterwards; what an earlier attempt wrote is kept.
bool SaveManager::RunFirstRunSetUp() {
    bool ok = true;
    for (int f = 0; f < static_cast<int>(SAVE_FILES::END); ++f) {
        const auto file = static_cast<SAVE_FILES>(f);
        const Json& doc = Tree(File(file));
        std::vector<Change> changes;
        switch (file) {
            case SAVE_FILES::GeneralInfo:
                for (const auto& [key, value] : doc.items()) m_dicGeneralInfo[key] = Save_General{key, ToText(value)};
                break;
            case SAVE_FILES::CustomerInfo:
                if (!doc.contains("0")) changes.push_back({"", "0", CustomerJson(BlankSeat())});
                break;
            case SAVE_FILES::ItemInfo:
                // All starting items in one write: a full disk leaves none
                // rather than some, and the next attempt writes them all.
                for (const auto& [code, count] : StartingItems())
                    if (!doc.contains(engine::ToText(code)))
                        changes.push_back({"", engine::ToText(code), ItemJson(SaveItemInfo{code, count, true, -1})});
                break;
            default:
                break;
        }
        ok = Commit(File(file), std::move(changes)) && ok;
    }
    return ok;
}

// ---- held trees and writes --------------------------------------------------------

const Json& SaveManager::Tree(const std::string& fileName) {
    static const Json kEmpty = Json::object();
    if (m_refused) {
        static const Json kTemplate = DefaultTemplate();
        return fileName == m_mainFile ? kTemplate : kEmpty;
    }
    JsonManager& store = *JsonManager::instance();
    if (const Json* held = store.Held_Tree(fileName, m_strSavePath)) return *held;
    if (fileName == m_mainFile)
        LoadSaveData();
    else
        Load(fileName);
    const Json* held = store.Held_Tree(fileName, m_strSavePath);
    return held ? *held : kEmpty;
}

void SaveManager::Load(const std::string& fileName) {
    LogUnread(fileName, JsonManager::instance()->Hold(fileName, m_strSavePath), "it starts afresh");
}

void SaveManager::LogUnread(const std::string& fileName, const JsonManager::Holding& holding,
                            const char* fallback) const {
    if (holding.held == Held::SetAside)
        engine::Debug::LogError("SaveManager: " + fileName + " could not be read; kept as " + holding.aside + "; " +
                                fallback);
    else if (holding.held == Held::Stuck)
        engine::Debug::LogError("SaveManager: " + fileName +
                                " could not be read nor moved aside; it is left as it is and not written");
}

JsonManager::Holding SaveManager::Refresh(const std::string& fileName) {
    std::vector<std::string> wrong;
    const JsonManager::Adopt adopt = fileName == m_mainFile ? AdoptSections(wrong) : JsonManager::Adopt();
    const JsonManager::Holding holding = JsonManager::instance()->Refresh_Held(fileName, m_strSavePath, adopt);
    const std::string what = "SaveManager: " + fileName;
    switch (holding.held) {
        case Held::Gone: engine::Debug::LogError(what + " had gone; it is written again from the game's copy"); break;
        case Held::SetAside:
            engine::Debug::LogError(what + " was damaged; kept as " + holding.aside +
                                    "; written again from the game's copy");
            break;
        case Held::Stuck:
            engine::Debug::LogError(what +
                                    " is damaged and could not be moved aside; it is left as it is and not written");
            break;
        case Held::Read: {
            // Changed behind the game's back: that content is what the write changes.
            std::string aside;
            if (!SetAsideWrongSections(wrong, &aside)) return {Held::Stuck, {}};
            if (!aside.empty()) return {Held::SetAside, aside};
            break;
        }
        default: break;
    }
    return holding;
}

bool SaveManager::Commit(const std::string& fileName, std::vector<Change> changes) {
    if (m_refused) return false;
    if (m_writesStopped) {
        engine::Debug::LogWarning("SaveManager: " + fileName + " not written: the save files were replaced and are "
                                  "read afresh at the next start");
        return false;
    }
    Tree(fileName);
    const JsonManager::Holding holding = Refresh(fileName);
    JsonManager& store = *JsonManager::instance();
    Json* held = store.Held_Tree(fileName, m_strSavePath);
    if (holding.held == Held::Stuck || !held) return false;
    Json& doc = *held;
    auto nodeOf = [&doc](const std::string& section) -> Json& { return section.empty() ? doc : doc[section]; };

    // What each change replaced, to put back when the write fails.
    struct Undo {
        const Change* change;
        std::optional<Json> old;
    };
    std::vector<Undo> undo;
    for (const Change& c : changes) {
        Json& node = nodeOf(c.section);
        if (!node.is_object()) {
            engine::Debug::LogError("SaveManager: " + fileName + " has no section \"" + c.section + "\"; not saved");
            return false;
        }
        auto it = node.find(c.key);
        if (it != node.end() && *it == c.value) continue;
        undo.push_back({&c, it == node.end() ? std::nullopt : std::optional<Json>(*it)});
    }
    for (const Undo& u : undo) nodeOf(u.change->section)[u.change->key] = u.change->value;
    if (undo.empty() && holding.onDisk()) return true;

    if (store.Write_Held(fileName, m_strSavePath)) return true;
    for (auto u = undo.rbegin(); u != undo.rend(); ++u) {
        Json& node = nodeOf(u->change->section);
        if (u->old)
            node[u->change->key] = *u->old;
        else
            node.erase(u->change->key);
    }
    return false;
}

// ---- "SaveData.json" -------------------------------------------------------------

void SaveManager::LoadSaveData() {
    JsonManager& store = *JsonManager::instance();
    const std::string name = m_mainFile;
    std::vector<std::string> wrong;
    const JsonManager::Holding holding = store.Hold(name, m_strSavePath, AdoptSections(wrong));
    if (holding.held == Held::Read) {
        std::string aside;
        if (!SetAsideWrongSections(wrong, &aside) || aside.empty()) return;
        // The fixed sections are written at once: without the main file the
        // next start would be taken for a first run. Failing that, the old
        // bytes go back in place; the next write sets them aside again.
        if (!store.Write_Held(name, m_strSavePath)) engine::files::Rename(aside, PathOf(name));
        return;
    }
    LogUnread(name, holding, "general info, tray, kitchen and book start again from the packaged template");
    if (holding.held == Held::Missing)
        engine::Debug::LogError(
            "SaveManager: " + name +
            " was missing; general info, tray, kitchen and book start again from the packaged template");
    Json* tree = store.Held_Tree(name, m_strSavePath);
    if (!tree) return;
    *tree = TemplateTree().value_or(DefaultTemplate());
    FixSections(*tree);
    if (holding.held == Held::Stuck) return;  // unreadable and not moved aside: left as it is
    // Restored at once: a later start without it would be taken for a first
    // run and reset the player's items.
    store.Write_Held(name, m_strSavePath);
}

bool SaveManager::SetAsideWrongSections(const std::vector<std::string>& wrong, std::string* asidePath) {
    if (wrong.empty()) return true;
    const std::string what = engine::Join(wrong, ", ");
    std::optional<std::string> aside = JsonManager::instance()->Set_Aside(m_mainFile, m_strSavePath);
    if (!aside) {
        engine::Debug::LogError("SaveManager: " + m_mainFile + " holds " + what +
                                " of the wrong type and could not be moved aside; it is left as it is and not written");
        return false;
    }
    engine::Debug::LogError("SaveManager: " + m_mainFile + " held " + what + " of the wrong type; kept as " + *aside +
                            "; that section starts empty");
    if (asidePath) *asidePath = *aside;
    return true;
}

const Json& SaveManager::SaveData() { return Tree(m_mainFile); }

bool SaveManager::CommitSaveData(std::vector<Change> changes) {
    // Not before the first run is complete: the main file in place is what
    // tells the next start that it need not run again.
    if (m_firstRunPending && !m_refused) TryCompleteFirstRun();
    const std::string name = m_mainFile;
    return Commit(name, std::move(changes));
}

bool SaveManager::WriteSaveData(const std::string& section, const std::string& key, Json value) {
    return CommitSaveData({Change{section, key, std::move(value)}});
}

// ---- general info and how-to pages ----------------------------------------------

bool SaveManager::Save_GeneralInfo(const std::string& key, const std::string& value) {
    return WriteSaveData("General", key, value);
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

bool SaveManager::Save_DisplayHowTo(AREA area) { return Save_GeneralInfo(AreaName(area), "True"); }

// ---- serving tray, kitchen, interior, book -----------------------------------------

bool SaveManager::Save_InventoryInfo(int slot, const std::vector<int>& codes) {
    return WriteSaveData("InventoryItem", engine::ToText(slot), Codes(codes));
}

std::optional<std::vector<int>> SaveManager::Get_InventoryInfo(int slot) {
    const Json& entry = Member(Member(SaveData(), "InventoryItem"), engine::ToText(slot));
    if (entry.is_null()) return std::nullopt;
    return FixedInts(entry, 10);
}

bool SaveManager::Save_KichenDisplayInfo(int display, const std::vector<int>& codes) {
    return WriteSaveData("KitchenDisplayInfo", engine::ToText(display), Codes(codes));
}

std::vector<int> SaveManager::Get_KichenDisplayInfo(int display) {
    const Json& displays = Member(SaveData(), "KitchenDisplayInfo");
    // "Manufactory" counts as an entry here, as it always has.
    const size_t entries = displays.is_object() ? displays.size() : 0;
    if (display >= 0 && static_cast<size_t>(display) >= entries) Save_KichenDisplayInfo(display, std::vector<int>(12, 0));
    return FixedInts(Member(Member(SaveData(), "KitchenDisplayInfo"), engine::ToText(display)), 12);
}

bool SaveManager::Save_KichenManufactoryInfo(int cup, const std::vector<int>& codes) {
    std::vector<int> six(6, 0);
    six[0] = cup;
    for (size_t i = 0; i < codes.size() && i < 5; ++i) six[i + 1] = codes[i];
    return WriteSaveData("KitchenDisplayInfo", "Manufactory", Codes(six));
}

std::vector<int> SaveManager::Get_KichenManufactoryInfo() {
    return Ints(Member(Member(SaveData(), "KitchenDisplayInfo"), "Manufactory"));
}

bool SaveManager::Save_StaticInteior(int wall, int table, int coaster) {
    return WriteSaveData("General", "StaticInterior", Codes({wall, table, coaster}));
}

std::vector<int> SaveManager::Get_StaticInteiorInfo() {
    return Ints(Member(Member(SaveData(), "General"), "StaticInterior"));
}

bool SaveManager::Save_BookInfo(const std::string& key, int code) {
    if (Book_Contain(key, code)) return true;
    const Json& list = Member(Member(SaveData(), "Book"), key);
    Json longer = list.is_array() ? list : Json::array();
    longer.push_back(code);
    return WriteSaveData("Book", key, std::move(longer));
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
