// Script commands that set up a game state directly, where the stations that
// will make it in play are not built yet:
//   give NAME COUNT                              adds (or, negative, removes) items by variable name
//   general KEY VALUE                            writes a general-info key of the save
//   display N CODE...                            stocks kitchen display N (0-4); missing codes are 0
//   doll KEY PAPERS THREADS HP [locked] [NAME]   saves a doll record and rebuilds the shelves; PAPERS and
//                                                THREADS are five variable names each, comma-separated
//   tray DRINK CUP                               puts a drink in a cup on the serving tray, as a brew
//                                                does, and prints the slot it took or the refusal
//   clock at STAMP | clock +S                    freezes the device clock at a yyyyMMddHHmmss stamp, or
//                                                moves it on S seconds (kept over a restart)
//   clock zone ±HH:MM                            sets the device's local offset (kept over a restart)
//   pref KEY [VALUE]                             prints a stored setting, or stores VALUE (a whole
//                                                number as an int, anything else as text)
//   expect pref KEY VALUE                        the stored setting KEY is VALUE
//   harvest KEY POT DIRT ITEM LEVEL CONDITION [±S]  writes a garden slot's record; items by name or 0;
//                                                the end is now ± S, none without S
// Each goes through the save manager or the item registry as the game would,
// and refuses a bad argument with its usage before anything is written.
// Also the resets of the game's statics that would outlive an engine restart.
#include <cctype>
#include <optional>
#include <ostream>

#include "engine/core/harness.h"
#include "engine/text/datetime.h"
#include "engine/text/text.h"
#include "game/core/loading_manager.h"
#include "game/dolls/doll_object.h"
#include "game/dolls/ui_doll.h"
#include "game/hall/inventory.h"
#include "game/items/item_manager.h"
#include "game/core/time_manager.h"
#include "game/items/save_manager.h"
#include "game/production/harvest_slot.h"
#include "game/ui/main/ui_main.h"
#include "game/ui/main/ui_manager.h"

namespace {

using Args = engine::ScriptRunner::Args;
using engine::Json;

constexpr int kDisplays = 5;
constexpr int kDisplayCodes = 12;
constexpr int kDollParts = 5;

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

std::string Give(const Args& a, std::ostream&) {
    constexpr const char* kUsage = "usage: give NAME COUNT";
    int count = 0;
    if (a.size() != 2) return kUsage;
    if (!engine::TryParseInt(a[1], count) || count == 0)
        return "give takes a whole COUNT other than 0, not " + Quoted(a[1]);
    const ItemManager::ItemInfoPtr info = ItemManager::instance()->Get_ItemInfo(a[0]);
    if (!info) return "no item is named " + Quoted(a[0]);
    const bool done = count > 0 ? ItemManager::instance()->Add_Item(info, static_cast<uint32_t>(count))
                                : ItemManager::instance()->Remove_Item(info, -count);
    if (!done) return "the count of " + a[0] + " could not be changed";
    UIManager::instance()->Refresh();  // the money box shows a given balance at once
    return "";
}

std::string General(const Args& a, std::ostream&) {
    if (a.size() != 2 || a[0].empty()) return "usage: general KEY VALUE";
    return SaveManager::instance()->Save_GeneralInfo(a[0], a[1]) ? "" : "the save could not be written";
}

// An item code of the registry, or 0 for an empty place.
std::optional<int> DisplayCode(const std::string& text) {
    int code = 0;
    if (!engine::TryParseInt(text, code) || code < 0) return std::nullopt;
    if (code != 0 && !ItemManager::instance()->Get_ItemInfo(code)) return std::nullopt;
    return code;
}

std::string Display(const Args& a, std::ostream&) {
    constexpr const char* kUsage = "usage: display N CODE... (N 0 to 4, at most 12 item codes)";
    int display = 0;
    if (a.size() < 2 || a.size() > 1 + kDisplayCodes) return kUsage;
    if (!engine::TryParseInt(a[0], display) || display < 0 || display >= kDisplays)
        return "display takes a display N from 0 to 4, not " + Quoted(a[0]);
    std::vector<int> codes(kDisplayCodes, 0);
    for (size_t i = 1; i < a.size(); ++i) {
        const std::optional<int> code = DisplayCode(a[i]);
        if (!code) return Quoted(a[i]) + " is neither 0 nor the code of an item";
        codes[i - 1] = *code;
    }
    return SaveManager::instance()->Save_KichenDisplayInfo(display, codes) ? "" : "the save could not be written";
}

// Five item codes from "a,b,c,d,e", or the reason they cannot be read.
std::optional<std::vector<int>> PartCodes(const std::string& list, std::string& why) {
    const std::vector<std::string> names = engine::Split(list, ',');
    if (names.size() != kDollParts) {
        why = "takes five comma-separated variable names, not " + Quoted(list);
        return std::nullopt;
    }
    std::vector<int> codes;
    for (const std::string& name : names) {
        const ItemManager::ItemInfoPtr info = ItemManager::instance()->Get_ItemInfo(name);
        if (!info) {
            why = "has no item named " + Quoted(name);
            return std::nullopt;
        }
        codes.push_back(info->m_iItemCode);
    }
    return codes;
}

std::string Doll(const Args& a, std::ostream&) {
    constexpr const char* kUsage = "usage: doll KEY PAPERS THREADS HP [locked] [NAME]";
    if (a.size() < 4 || a.size() > 6 || a[0].empty()) return kUsage;
    std::string why;
    const auto papers = PartCodes(a[1], why);
    if (!papers) return "PAPERS " + why;
    const auto threads = PartCodes(a[2], why);
    if (!threads) return "THREADS " + why;
    int hp = 0;
    // -1 an ordinary doll, 0 to 100 a special doll's durability.
    if (!engine::TryParseInt(a[3], hp) || hp < -1 || hp > 100)
        return "doll takes an HP from -1 to 100, not " + Quoted(a[3]);
    const bool locked = a.size() > 4 && a[4] == "locked";
    if (a.size() == 6 && !locked) return kUsage;
    const std::string name = a.size() > (locked ? 5u : 4u) ? a.back() : "";
    if (!SaveManager::instance()->Save_DollInfo(a[0], name, *papers, *threads, hp, locked))
        return "the save could not be written";
    // As a doll made or sold would: the storage index and the shelf screen follow the save.
    if (DollShelf* index = DollShelf::OfWorkshop()) index->Load_Data();
    if (UI_Doll* workshop = UIManager::instance()->Get_Panel<UI_Doll>()) workshop->Reset_Shelf();
    engine::Debug::Log("doll " + a[0] + " saved; the storage index and the shelf screen rebuilt");
    return "";
}

// The filled slots of the main screen's tray, one flag per slot.
std::vector<bool> TraySlotsFilled(UI_Main& main) {
    std::vector<bool> filled;
    engine::GameObject* tray = main.m_inventory.get();
    Inventory* inventory = tray ? tray->GetComponent<Inventory>() : nullptr;
    for (int i = 0; inventory && i < Inventory::m_iInventorySize; ++i) {
        const Item_InventorySlot* slot = inventory->Slot(i);
        filled.push_back(slot && !slot->Is_Empty());
    }
    return filled;
}

std::string Tray(const Args& a, std::ostream& out) {
    if (a.size() != 2) return "usage: tray DRINK CUP";
    const ItemManager::ItemInfoPtr drink = ItemManager::instance()->Get_ItemInfo(a[0]);
    if (!drink) return "no item is named " + Quoted(a[0]);
    const ItemManager::ItemInfoPtr cup = ItemManager::instance()->Get_ItemInfo(a[1]);
    if (!cup) return "no item is named " + Quoted(a[1]);
    UI_Main* main = UIManager::instance()->UI_MAIN();
    if (!main) return "the main screen is not loaded";
    const std::vector<bool> before = TraySlotsFilled(*main);
    if (!main->Inventory_Add(ItemData_Tea(drink->m_iItemCode, cup->m_iItemCode), ItemManager::CATEGORY::Tea)) {
        out << "tray: refused\n";
        return "";
    }
    const std::vector<bool> after = TraySlotsFilled(*main);
    for (size_t i = 0; i < after.size() && i < before.size(); ++i)
        if (after[i] && !before[i]) out << "tray: slot " << i << "\n";
    return "";
}

// "+HH:MM" or "-HH:MM", at most 14 hours either way as real zones are.
std::optional<engine::TimeSpan> ZoneOffset(const std::string& text) {
    int hours = 0, minutes = 0;
    if (text.size() != 6 || (text[0] != '+' && text[0] != '-') || text[3] != ':') return std::nullopt;
    if (!std::isdigit(static_cast<unsigned char>(text[1])) || !std::isdigit(static_cast<unsigned char>(text[4])))
        return std::nullopt;  // TryParseInt would take a sign here
    if (!engine::TryParseInt(text.substr(1, 2), hours) || !engine::TryParseInt(text.substr(4, 2), minutes))
        return std::nullopt;
    if (minutes > 59 || hours * 60 + minutes > 14 * 60) return std::nullopt;
    const int sign = text[0] == '-' ? -1 : 1;
    return engine::TimeSpan(sign * hours, sign * minutes, 0);
}

std::string Clock(const Args& a, std::ostream&) {
    constexpr const char* kUsage = "usage: clock at STAMP | clock +S | clock zone ±HH:MM";
    if (a.size() == 2 && a[0] == "zone") {
        const std::optional<engine::TimeSpan> offset = ZoneOffset(a[1]);
        if (!offset) return "clock zone takes an offset from -14:00 to +14:00 as ±HH:MM, not " + Quoted(a[1]);
        engine::DeviceClock::SetLocalOffset(*offset);
        return "";
    }
    if (a.size() == 2 && a[0] == "at") {
        engine::DateTime stamp;
        if (!engine::TryParseExact(a[1], "yyyyMMddHHmmss", stamp)) return "clock takes a yyyyMMddHHmmss STAMP, not " + Quoted(a[1]);
        engine::DeviceClock::SetFixedUtc(stamp);
        return "";
    }
    double seconds = 0;
    if (a.size() != 1 || a[0].size() < 2 || a[0][0] != '+' || !engine::TryParseDouble(a[0].substr(1), seconds))
        return kUsage;
    engine::DeviceClock::Advance(seconds);
    return "";
}

// An item code by variable name, 0 for "0"; nothing for an unknown name.
std::optional<int> HarvestCode(const std::string& text) {
    if (text == "0") return 0;
    const ItemManager::ItemInfoPtr info = ItemManager::instance()->Get_ItemInfo(text);
    return info ? std::optional(info->m_iItemCode) : std::nullopt;
}

std::string Harvest(const Args& a, std::ostream&) {
    constexpr const char* kUsage = "usage: harvest KEY POT DIRT ITEM LEVEL CONDITION [+S|-S]";
    if (a.size() != 6 && a.size() != 7) return kUsage;
    const std::string& key = a[0];
    if (key.size() != 2 || key[0] < '1' || key[0] > '4' || key[1] < '1' || key[1] > '7')
        return "harvest takes a KEY from 11 to 47, not " + Quoted(key);
    std::optional<int> codes[3];
    for (int i = 0; i < 3; ++i)
        if (!(codes[i] = HarvestCode(a[1 + i]))) return "no item is named " + Quoted(a[1 + i]);
    if (!Harvest_Slot::LevelOf(a[4])) return "no level is named " + Quoted(a[4]);
    if (!Harvest_Slot::ConditionOf(a[5])) return "no condition is named " + Quoted(a[5]);
    std::string end;
    if (a.size() == 7) {
        double seconds = 0;
        if (a[6].size() < 2 || (a[6][0] != '+' && a[6][0] != '-') || !engine::TryParseDouble(a[6], seconds))
            return "harvest takes the end as +S or -S seconds, not " + Quoted(a[6]);
        end = TimeManager::instance()->Calculate_DestTime(static_cast<float>(seconds));
    }
    return SaveManager::instance()->Save_HarvestInfo(key, *codes[0], *codes[1], *codes[2], a[4], a[5], end)
               ? ""
               : "the save could not be written";
}

[[maybe_unused]] const bool s_registered = [] {
    engine::RegisterScriptExtension([](engine::ScriptRunner& runner) {
        runner.AddCommand("give", {"give NAME COUNT", "adds COUNT of the item of that variable name (negative: removes)"},
                          Give);
        runner.AddCommand("general", {"general KEY VALUE", "writes a general-info key of the save"}, General);
        runner.AddCommand("display",
                          {"display N CODE...", "stocks kitchen display N (0 to 4) with item codes; missing codes are 0"},
                          Display);
        runner.AddCommand("doll",
                          {"doll KEY PAPERS THREADS HP [locked] [NAME]",
                           "saves a doll record; PAPERS and THREADS are five comma-separated variable names each"},
                          Doll);
        runner.AddCommand("tray",
                          {"tray DRINK CUP",
                           "puts the drink DRINK in the cup CUP (variable names) on the serving tray; prints the slot"},
                          Tray);
        runner.AddCommand("clock",
                          {"clock at STAMP | clock +S | clock zone ±HH:MM",
                           "freezes the device clock at STAMP (yyyyMMddHHmmss), moves it on S seconds, or sets "
                           "the device's local offset; all kept over a restart"},
                          Clock);
        runner.AddCommand("harvest",
                          {"harvest KEY POT DIRT ITEM LEVEL CONDITION [+S|-S]",
                           "writes garden slot KEY's record; items by variable name or 0; the end now +/- S, none without S"},
                          Harvest);
    });
    // The scene flow's hand-over between scenes is static; a restart begins
    // with none, as a fresh start does.
    engine::RegisterRestartReset([] {
        LoadingManager::strNextScene.clear();
        LoadingManager::fLoadingPrograss = 0.0f;
    });
    return true;
}();

// ---- durability NAME VALUE: an item's durability (the auto roaster's wear)
// set as batches and repairs leave it, through the item registry.
std::string Durability(const Args& a, std::ostream&) {
    int value = 0;
    if (a.size() != 2 || !engine::TryParseInt(a[1], value) || value < 0) return "usage: durability NAME VALUE (0 or more)";
    const ItemManager::ItemInfoPtr info = ItemManager::instance()->Get_ItemInfo(a[0]);
    if (!info) return "no item is named " + Quoted(a[0]);
    return ItemManager::instance()->Change_Enduarance_Max(info->m_iItemCode, value) ? "" : "the save could not be written";
}

// ---- pref KEY [VALUE], expect pref KEY VALUE: the engine's stored settings,
// which the game keeps beside the save (daily counters, flags).

// The stored value as JSON, whatever type it was stored as; nothing when absent.
std::optional<Json> StoredPref(const std::string& key) {
    if (!engine::Prefs::HasKey(key)) return std::nullopt;
    // Two different fallbacks tell a stored value of that type from a miss.
    if (engine::Prefs::GetInt(key, 0) == engine::Prefs::GetInt(key, 1)) return Json(engine::Prefs::GetInt(key));
    if (engine::Prefs::GetString(key, "") == engine::Prefs::GetString(key, "-"))
        return Json(engine::Prefs::GetString(key));
    return Json(engine::Prefs::GetFloat(key));
}

std::string Pref(const Args& a, std::ostream& out) {
    if (a.empty() || a.size() > 2 || a[0].empty()) return "usage: pref KEY [VALUE]";
    if (a.size() == 2) {
        int number = 0;
        if (engine::TryParseInt(a[1], number))
            engine::Prefs::SetInt(a[0], number);
        else
            engine::Prefs::SetString(a[0], a[1]);
        return "";
    }
    const std::optional<Json> value = StoredPref(a[0]);
    out << (value ? value->dump() : "(not stored)") << "\n";
    return "";
}

std::optional<std::string> ExpectPref(const Args& a) {
    if (a.size() != 2) return "usage: expect pref KEY VALUE";
    const std::optional<Json> value = StoredPref(a[0]);
    if (!value) return "no setting " + Quoted(a[0]) + " is stored";
    if (engine::ScriptRunner::Matches(*value, a[1])) return std::nullopt;
    return "the setting is " + value->dump();
}

[[maybe_unused]] const bool s_prefs = [] {
    engine::RegisterScriptExtension([](engine::ScriptRunner& runner) {
        runner.AddCommand("pref",
                          {"pref KEY [VALUE]",
                           "prints the stored setting KEY, or stores VALUE (a whole number as an int, else as text)"},
                          Pref);
        runner.AddExpectation("pref", {"expect pref KEY VALUE", "the stored setting KEY is VALUE"}, ExpectPref);
    });
    return true;
}();

[[maybe_unused]] const bool s_durability = [] {
    engine::RegisterScriptExtension([](engine::ScriptRunner& runner) {
        runner.AddCommand("durability",
                          {"durability NAME VALUE", "sets the durability of the item of that variable name"},
                          Durability);
    });
    return true;
}();

}  // namespace
