// Features that quests, tutorials and mail open: one flag each, the areas of
// the strip they open, and general info "OpenArea" (bit 1 << value per saved
// feature). Nothing closes a feature again.
#include <array>
#include <utility>

#include "engine/text/text.h"
#include "game/story/quest_manager.h"
#include "game/ui/main/area_manager.h"
#include "game/ui/main/ui_main.h"
#include "game/ui/main/ui_manager.h"

namespace {

using OPEN = QuestManager::OPEN;
using Flag = AreaManager::Area_Flag;

constexpr const char* kOpenKey = "OpenArea";
// The range of numbers that can be opened and saved. The name table below also has entries at 0
// and 13, but Openable turns both away.
constexpr int kFirst = 1, kLast = 12;

// Indexed by the number of the feature, so the order must follow OPEN: ParseOpen casts the index
// it finds straight to that type.
constexpr std::array<const char*, 14> kOpenNames = {"",          "INTEROIR",  "HARVEST",   "SPECIAL_SHOP", "ROASTING",
                                                    "SPINNING",  "MAKE_DOLL", "GIVE_DOLL", "GIVE_TEA",     "OOL",
                                                    "ADVENTURE", "FIX_DOLL",  "DOLL_DECO", "END"};

// The quests whose activation opens a feature.
constexpr std::array<std::pair<const char*, OPEN>, 14> kQuestOpens = {{
    {"MQuest_0006", OPEN::INTEROIR},
    {"MQuest_0008", OPEN::HARVEST},
    {"MQuest_0021", OPEN::SPECIAL_SHOP},
    {"MQuest_0019", OPEN::ROASTING},
    {"MQuest_0028", OPEN::SPINNING},
    {"MQuest_0020", OPEN::MAKE_DOLL},
    {"MQuest_0024", OPEN::GIVE_DOLL},
    {"NQuest_0014", OPEN::GIVE_DOLL},
    {"MQuest_0025", OPEN::GIVE_TEA},
    {"NQuest_0015", OPEN::GIVE_TEA},
    {"NQuest_0016", OPEN::GIVE_TEA},
    {"NQuest_0017", OPEN::GIVE_TEA},
    {"MQuest_0030", OPEN::ADVENTURE},
    {"MQuest_0032", OPEN::FIX_DOLL},
}};

// The features that are areas locked on the strip.
constexpr std::array<std::pair<OPEN, Flag>, 3> kAreaOpens = {
    {{OPEN::HARVEST, Flag::Tea_Harvest}, {OPEN::ROASTING, Flag::Tea_Roasting}, {OPEN::SPINNING, Flag::Doll_Spnning}}};

// Guards numbers that come from outside, because Open indexes the flag array and the save shifts
// by the same number.
bool Openable(int type) { return type >= kFirst && type <= kLast; }

// The saved bits; none (logged) when the text is no non-negative integer.
std::optional<int> SavedBits(const std::string& text) {
    int bits = 0;
    if (engine::TryParseInt(text, bits) && bits >= 0) return bits;
    engine::Debug::LogWarning(std::string("QuestManager: \"") + kOpenKey + "\" \"" + text +
                              "\" is no set of features; read as none");
    return std::nullopt;
}

}  // namespace

// Any int may be passed: a number outside the table gives "?", while 0 gives the empty text.
const char* QuestManager::OpenName(int type) {
    return type >= 0 && type < static_cast<int>(kOpenNames.size()) ? kOpenNames[static_cast<size_t>(type)] : "?";
}

// The search starts at 1 so that an empty name does not match the blank entry at 0. "ROASTING"
// gives 4; an unknown name gives nothing.
std::optional<QuestManager::OPEN> QuestManager::ParseOpen(const std::string& name) {
    for (int type = kFirst; type < static_cast<int>(kOpenNames.size()); ++type)
        if (name == kOpenNames[static_cast<size_t>(type)]) return static_cast<OPEN>(type);
    return std::nullopt;
}

// A value outside the flag array reads as closed instead of indexing past its end.
bool QuestManager::CanUseHere(OPEN something) const {
    const int i = static_cast<int>(something);
    return i >= 0 && i < static_cast<int>(m_canOpenSomething.size()) && m_canOpenSomething[static_cast<size_t>(i)];
}

// The loop does not stop at a match, so a quest listed twice would open both features. Several
// quests may also share one, as GIVE_TEA does with four.
void QuestManager::Open_Something(const std::string& questCode) {
    for (const auto& [code, feature] : kQuestOpens)
        if (questCode == code) Open(static_cast<int>(feature), true);
}

void QuestManager::Open_Area_byType(int type) {
    if (Openable(type)) Open(type, true);
}

// Open_Area calls this while it replays the saved bits. The text being read holds the bit already,
// so nothing is written back.
void QuestManager::Open_Somthing(int type) {
    if (Openable(type)) Open(type, false);
}

// Expects a number from kFirst to kLast; the callers test it or take it from kQuestOpens.
// Repeating a call sets the same flag and bit again.
void QuestManager::Open(int type, bool save) {
    m_canOpenSomething[static_cast<size_t>(type)] = true;
    // With no main screen this step is skipped, and the flag set above still records the opening.
    if (static_cast<OPEN>(type) == OPEN::INTEROIR)
        if (UI_Main* main = UIManager::instance()->UI_MAIN()) main->SetCanOpenInterior(true);
    for (const auto& [feature, area] : kAreaOpens) {
        if (static_cast<int>(feature) != type) continue;
        // An open area is left as it stands: laying the strip out again
        // would disable and enable every station.
        AreaManager* areas = AreaManager::instance();
        if (!areas->IsOpen(area)) areas->Open_Area(area);
    }
    if (save) Save_AreaOpen(type);
}

// Merges instead of replacing, since one number holds the whole set. With "4" saved (HARVEST),
// saving type 4 writes 4 | 16 = "20".
void QuestManager::Save_AreaOpen(int type) {
    if (!Openable(type)) {
        engine::Debug::LogWarning("QuestManager: Save_AreaOpen " + std::to_string(type) + " names no feature");
        return;
    }
    SaveManager* saves = SaveManager::instance();
    const std::string text = saves->Get_GeneralInfo(kOpenKey);
    int bits = 1 << type;
    // Saved text that does not read adds nothing, so it is overwritten with the new bit alone.
    if (!text.empty())
        if (std::optional<int> saved = SavedBits(text)) bits |= *saved;
    saves->Save_GeneralInfo(kOpenKey, std::to_string(bits));
}

void QuestManager::Open_Area() {
    const std::string text = SaveManager::instance()->Get_GeneralInfo(kOpenKey);
    if (text.empty()) return;
    const std::optional<int> bits = SavedBits(text);
    if (!bits) return;
    for (int type = kFirst; type <= kLast; ++type)
        if (*bits & (1 << type)) Open_Somthing(type);
    // The known bits are (1 << 13) - 1 = 8191 less bit 0, which is 8190. This test comes after the
    // loop, so a stray bit does not keep the known features from opening.
    if (*bits & ~(((1 << (kLast + 1)) - 1) & ~1))
        engine::Debug::LogWarning(std::string("QuestManager: \"") + kOpenKey + "\" " + text +
                                  " sets bits that name no feature; they open nothing");
}
