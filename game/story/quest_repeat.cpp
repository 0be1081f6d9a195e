// Repeat quests: the draw of the one to offer, its rules, and the random
// items it asks for, kept in memory and in general info under the quest code
// as "<code>/<count>" or "<code>,<code>,<code>/<count>,<count>,<count>".
// Stored values that do not read as one of these forms read as nothing
// (-1 or an empty list), never as an error.
#include <algorithm>
#include <array>

#include "engine/math/random.h"
#include "engine/text/text.h"
#include "game/hall/area_hall.h"
#include "game/items/item_manager.h"
#include "game/items/save_manager.h"
#include "game/story/quest_manager.h"
#include "game/ui/main/area_manager.h"

namespace {

constexpr int kDrawTries = 50;
constexpr int kFourCups = 4;
constexpr const char* kDollSetQuest = "RQuest_0020";
constexpr size_t kDollSetCount = 3;
// Drinks the owner drinks: a fixed four cups, or one to three.
constexpr std::array<const char*, 2> kFourCupQuests = {"RQuest_0001", "RQuest_0002"};
constexpr std::array<const char*, 5> kFewCupQuests = {"RQuest_0003", "RQuest_0004", "RQuest_0005", "RQuest_0006",
                                                      "RQuest_0007"};
// At most one quest of each group is in progress at a time.
constexpr std::array<const char*, 7> kDrinkGroup = {"RQuest_0001", "RQuest_0002", "RQuest_0003", "RQuest_0004",
                                                    "RQuest_0005", "RQuest_0006", "RQuest_0007"};
constexpr std::array<const char*, 4> kItemGroup = {"RQuest_0016", "RQuest_0017", "RQuest_0018", "RQuest_0019"};

template <size_t N>
bool Among(const std::array<const char*, N>& codes, const std::string& code) {
    return std::any_of(codes.begin(), codes.end(), [&](const char* c) { return code == c; });
}

template <size_t N>
bool AnyActive(const QuestManager& quests, const std::array<const char*, N>& group) {
    return std::any_of(group.begin(), group.end(), [&](const char* c) { return quests.IsCurrent(c); });
}

// The stored value's two halves, or none when it is not "<part>/<part>".
struct Halves {
    std::string codes, counts;
    bool hasCounts = false;
};
std::optional<Halves> Stored(const std::map<std::string, std::string>& items, const std::string& key) {
    auto it = items.find(key);
    if (it == items.end() || it->second.empty()) return std::nullopt;
    const std::vector<std::string> parts = engine::Split(it->second, '/');
    if (parts.size() > 2) return std::nullopt;
    Halves halves{parts[0], parts.size() == 2 ? parts[1] : std::string(), parts.size() == 2};
    return halves;
}

// One whole number, or -1 for a list or anything else.
int Single(const std::string& part) {
    int value = 0;
    if (engine::Contains(part, ',') || !engine::TryParseInt(part, value)) return -1;
    return value;
}

// Two or more whole numbers joined by ","; empty for a single one or any unreadable entry.
std::vector<int> Several(const std::string& part) {
    if (!engine::Contains(part, ',')) return {};
    std::vector<int> values;
    for (const std::string& entry : engine::Split(part, ',')) {
        int value = 0;
        if (!engine::TryParseInt(entry, value)) return {};
        values.push_back(value);
    }
    return values;
}

std::string Joined(const std::vector<int>& values) {
    std::string text;
    for (size_t i = 0; i < values.size(); ++i) text += (i ? "," : "") + std::to_string(values[i]);
    return text;
}

Area_Hall* FirstHall() {
    return engine::ComponentAs<Area_Hall>(AreaManager::instance()->Get_Area(AreaManager::Area_Flag::Hall_First));
}

// Set-doll items with an empty note: the dolls a customer may ask for by set.
std::vector<int> AskableSetDolls() {
    ItemManager* items = ItemManager::instance();
    std::vector<int> codes;
    for (int code : items->Get_ItemCodes_By_SubInfo("doll", "doll", "spine"))
        if (ItemManager::ItemInfoPtr info = items->Get_ItemInfo(code); info && info->m_strNote.empty())
            codes.push_back(code);
    return codes;
}

}  // namespace

std::string QuestManager::Get_RandomQuestCode() {
    if (static_cast<int>(m_currentQuestCodes.size()) >= kMaxActive || m_RepeatQuests.empty()) return {};
    for (int i = 0; i < kDrawTries; ++i) {
        const std::string code = m_RepeatQuests[static_cast<size_t>(
            engine::Random::Range(0, static_cast<int>(m_RepeatQuests.size())))];
        if (IsCurrent(code) || !CanOut_RepeatQuest(code)) continue;
        Set_RandomQuest(code);
        return code;
    }
    return {};
}

bool QuestManager::CanOut_RepeatQuest(const std::string& code) {
    QuestRow row = Get_QuestData(code);
    if (!row || !Prerequisites_Met(*row, false)) return false;
    if (Among(kDrinkGroup, code)) return !AnyActive(*this, kDrinkGroup);
    if (Among(kItemGroup, code)) return !AnyActive(*this, kItemGroup);
    return true;
}

void QuestManager::Set_RandomQuest(const std::string& key) {
    const bool fourCups = Among(kFourCupQuests, key);
    if (fourCups || Among(kFewCupQuests, key)) {
        QuestRow row = Get_QuestData(key);
        Area_Hall* hall = FirstHall();
        const int drink = hall && row ? hall->Get_RandomMenu(engine::ToLowerAscii(TextOf(row->Owner()))) : 0;
        if (drink <= 0) {
            engine::Debug::LogWarning("QuestManager: no drink for " + key + "; its random item stays as it was");
            return;
        }
        Save_RandomItemInfo(key, drink, fourCups ? kFourCups : engine::Random::Range(1, 4));
        return;
    }
    if (key != kDollSetQuest) return;
    const std::vector<int> dolls = Get_RandomItemCode(static_cast<int>(kDollSetCount), AskableSetDolls());
    QuestRow row = Get_QuestData(key);
    if (dolls.size() < kDollSetCount || !row) {
        engine::Debug::LogWarning("QuestManager: fewer than three set dolls to ask for in " + key +
                                  "; its random items stay as they were");
        return;
    }
    std::vector<int> counts;
    for (const std::string& entry : row->Needitemcount()) counts.push_back(NeedCount(entry, key));
    Save_RandomItemInfo(key, dolls, counts);
}

void QuestManager::Save_RandomItemInfo(const std::string& key, int itemCode, int count) {
    const std::string value = std::to_string(itemCode) + "/" + std::to_string(count);
    m_QuestRandomItems[key] = value;
    SaveManager::instance()->Save_GeneralInfo(key, value);
}

void QuestManager::Save_RandomItemInfo(const std::string& key, const std::vector<int>& itemCodes,
                                       const std::vector<int>& counts) {
    const std::string value = Joined(itemCodes) + "/" + Joined(counts);
    m_QuestRandomItems[key] = value;
    SaveManager::instance()->Save_GeneralInfo(key, value);
}

void QuestManager::Load_RandomItemCodes(const std::string& key) {
    const std::string saved = SaveManager::instance()->Get_GeneralInfo(key);
    if (!saved.empty()) m_QuestRandomItems[key] = saved;
}

int QuestManager::Get_RandomItemCode(const std::string& key) const {
    const std::optional<Halves> stored = Stored(m_QuestRandomItems, key);
    return stored ? Single(stored->codes) : -1;
}

int QuestManager::Get_RandomItemCount(const std::string& key) const {
    const std::optional<Halves> stored = Stored(m_QuestRandomItems, key);
    return stored && stored->hasCounts ? Single(stored->counts) : -1;
}

std::vector<int> QuestManager::Get_RandomItemCodes(const std::string& key) const {
    const std::optional<Halves> stored = Stored(m_QuestRandomItems, key);
    return stored ? Several(stored->codes) : std::vector<int>{};
}

std::vector<int> QuestManager::Get_RandomItemCounts(const std::string& key) const {
    const std::optional<Halves> stored = Stored(m_QuestRandomItems, key);
    return stored && stored->hasCounts ? Several(stored->counts) : std::vector<int>{};
}

std::vector<int> QuestManager::Get_RandomItemCode(int count, const std::vector<int>& codeList) {
    if (count <= 0) return {};
    // Each draw among the codes not yet taken: drawing again until new need
    // not end, and a repeated code in the list must not count twice.
    std::vector<int> distinct;
    for (int code : codeList)
        if (std::find(distinct.begin(), distinct.end(), code) == distinct.end()) distinct.push_back(code);
    return engine::PickDistinct(distinct, static_cast<size_t>(count));
}
