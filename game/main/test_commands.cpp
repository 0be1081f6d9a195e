// Script commands that set up a game state directly, where the stations that
// will make it in play are not built yet:
//   give NAME COUNT                              adds (or, negative, removes) items by variable name
//   general KEY VALUE                            writes a general-info key of the save
//   display N CODE...                            stocks kitchen display N (0-4); missing codes are 0
//   doll KEY PAPERS THREADS HP [locked] [NAME]   saves a doll record; PAPERS and THREADS are five
//                                                variable names each, comma-separated
// Each goes through the save manager or the item registry as the game would,
// and refuses a bad argument with its usage before anything is written.
// Also the resets of the game's statics that would outlive an engine restart.
#include <ostream>

#include "engine/core/harness.h"
#include "engine/text/text.h"
#include "game/core/loading_manager.h"
#include "game/items/item_manager.h"
#include "game/items/save_manager.h"

namespace {

using Args = engine::ScriptRunner::Args;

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
    return done ? "" : "the count of " + a[0] + " could not be changed";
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
    // TODO(dolls): rebuild the doll storage index and the shelf screen from the saved records.
    engine::Debug::Log("doll " + a[0] + " saved; the storage index and the shelf screen are not rebuilt yet");
    return "";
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
    });
    // The scene flow's hand-over between scenes is static; a restart begins
    // with none, as a fresh start does.
    engine::RegisterRestartReset([] {
        LoadingManager::strNextScene.clear();
        LoadingManager::fLoadingPrograss = 0.0f;
    });
    return true;
}();

}  // namespace
