// Clear detection of the quest engine: the 0.3 s poll over the active quests'
// item needs, the owning checks, the doll checks run after shelf changes, the
// harvest check and the doll-note counters. The flags live in m_clearDatas;
// a change to clear shows the main screen's quest-cleared notice.
#include <algorithm>
#include <array>
#include <utility>

#include "engine/core/routine.h"
#include "engine/text/text.h"
#include "game/dolls/doll_object.h"
#include "game/hall/interior_manager.h"
#include "game/hall/inventory.h"
#include "game/items/item_manager.h"
#include "game/items/save_manager.h"
#include "game/production/area_harvest.h"
#include "game/story/quest_manager.h"
#include "game/story/quest_needs.h"
#include "game/ui/main/area_manager.h"
#include "game/ui/main/ui_main.h"
#include "game/ui/main/ui_manager.h"

namespace {

constexpr double kPollSeconds = 0.3;
constexpr const char* kPollName = "Check_ClearQuest_Cor";
constexpr const char* kRandomDollQuest = "RQuest_0020";
constexpr const char* kHarvestSeed = "TeaTree_Seed";

// Asked for dolls on the shelves: the doll checks judge them, never the poll.
constexpr std::array<const char*, 9> kDollQuests = {"RQuest_0020", "RQuest_0008", "RQuest_0009",
                                                    "RQuest_0010", "RQuest_0011", "MQuest_0020",
                                                    "MQuest_0029", "MQuest_0032", "MQuest_0033"};
// The doll quests by set, special dolls not counted, then counted.
constexpr std::array<const char*, 5> kOrdinaryDollQuests = {"RQuest_0008", "RQuest_0009", "RQuest_0010", "RQuest_0011",
                                                            "MQuest_0020"};
constexpr std::array<const char*, 3> kSpecialDollQuests = {"MQuest_0029", "MQuest_0033", "MQuest_0032"};

// Quests asking to own one of an item: set while held; `keep` leaves a
// set flag alone when the item is gone (it is used up by its own quest).
struct OwningCheck {
    const char* code;
    const char* item;
    bool keep;
};
constexpr std::array<OwningCheck, 9> kOwningChecks = {{{"NQuest_0001", "item_addtea1", false},
                                                       {"NQuest_0002", "machine_refridgerator", false},
                                                       {"NQuest_0005", "item_addharvest1", false},
                                                       {"NQuest_0007", "item_dry", false},
                                                       {"NQuest_0008", "machine_roast", false},
                                                       {"NQuest_0009", "item_adddoll1", false},
                                                       {"MQuest_0004", "Coffee", false},
                                                       {"MQuest_0013", "machine_ice", false},
                                                       {"MQuest_0011", "item_faster", true}}};
constexpr const char* kDecoQuest = "MQuest_0006";
constexpr const char* kDecoItem = "deco_2";
constexpr const char* kSoulQuest = "MQuest_0027";
constexpr std::array<const char*, 3> kSouls = {"Soul_Nightmare", "Soul_Saddy", "Soul_Downy"};

template <size_t N>
bool Among(const std::array<const char*, N>& codes, const std::string& code) {
    return std::any_of(codes.begin(), codes.end(), [&](const char* c) { return code == c; });
}

// The row keeps the "1" an empty amount reads as, so every holder of the row sees it.
void FillEmptyCounts(const QuestManager::QuestRow& row) {
    TableList counts = row->Needitemcount();
    if (std::none_of(counts.begin(), counts.end(), [](const std::string& c) { return c.empty(); })) return;
    for (std::string& c : counts)
        if (c.empty()) c = "1";
    row->Needitemcount(std::move(counts));
}

int HeldCount(const ItemManager::ItemInfoPtr& info) { return info ? info->m_iItemCount : 0; }
int HeldCount(const std::string& itemName) { return HeldCount(ItemManager::instance()->Get_ItemInfo(itemName)); }

int TrayCount(int itemCode) {
    UI_Main* main = UIManager::instance()->UI_MAIN();
    engine::GameObject* tray = main ? main->m_inventory.get() : nullptr;
    Inventory* inventory = tray ? tray->GetComponent<Inventory>() : nullptr;
    return inventory ? inventory->Get_InventoryItemCount(itemCode) : 0;
}

}  // namespace

bool HoldsOrTrays(int itemCode, int held, int amount) { return held >= amount || TrayCount(itemCode) >= amount; }

namespace {

void ShowNotice(QuestManager& quests, const std::string& code) {
    const QuestManager::QuestRow row = quests.Get_QuestData(code);
    if (UI_Main* main = UIManager::instance()->UI_MAIN())
        main->Init_QuestClearWidget(code, row ? TextOf(row->Owner()) : std::string());
}

void SetBadge() { UIManager::instance()->SetActive_NewIcon_inNote(UIManager::BOOK_TYPE::QUEST, true, -1); }

bool Flag(QuestManager& quests, const std::string& code) {
    auto it = quests.m_clearDatas.find(code);
    return it != quests.m_clearDatas.end() && it->second;
}

// Sets the flag, with the notice on the change; 1 as the owning checks answer.
int SetClear(QuestManager& quests, const std::string& code) {
    if (!Flag(quests, code)) ShowNotice(quests, code);
    quests.m_clearDatas[code] = true;
    return 1;
}

int Unset(QuestManager& quests, const std::string& code) {
    quests.m_clearDatas[code] = false;
    return 0;
}

// The set dolls and counts stored for the doll-set quest; none when nothing
// readable is stored.
struct RandomItems {
    std::vector<int> codes, counts;
};
std::optional<RandomItems> StoredDollSets(const QuestManager& quests) {
    RandomItems items{quests.Get_RandomItemCodes(kRandomDollQuest), quests.Get_RandomItemCounts(kRandomDollQuest)};
    if (items.codes.empty() || items.counts.empty()) return std::nullopt;
    return items;
}

// One need position of the poll: nothing when the position judges nothing.
std::optional<bool> JudgeNeed(QuestManager& quests, const QuestManager::QuestRow& row, const std::string& code,
                              size_t j) {
    const TableList& names = row->Needitem();
    const std::string& entry = row->Needitemcount()[j];
    if (j < names.size() && ItemManager::instance()->Get_ItemInfo(names[j])) {
        FillEmptyCounts(row);
        return quests.Is_ClearQuest(row->Needitem(), row->Needitemcount());
    }
    const int itemCode = quests.Get_RandomItemCode(code);
    const int randomCount = quests.Get_RandomItemCount(code);
    if (itemCode < 0 || randomCount < 0) return std::nullopt;
    const int amount = entry.find('{') != std::string::npos ? randomCount : QuestManager::NeedCount(entry, code);
    return HoldsOrTrays(itemCode, HeldCount(ItemManager::instance()->Get_ItemInfo(itemCode)), amount);
}

// Entries of the counts satisfied by the shelves' dolls of each named set.
template <class Count>
int SatisfiedDollEntries(const std::vector<int>& itemCodes, const std::vector<int>& itemCounts, Count count) {
    DollShelf* shelf = DollShelf::OfWorkshop();
    int satisfied = 0;
    for (size_t i = 0; i < itemCounts.size(); ++i)
        if (i < itemCodes.size() && (shelf ? count(*shelf, itemCodes[i]) : 0) >= itemCounts[i]) ++satisfied;
    return satisfied;
}

// The named items' codes and the amounts, an empty amount as 1; a name that
// is no item gets code 0, which no set carries.
std::pair<std::vector<int>, std::vector<int>> DollNeeds(const std::string& code, const TableList& itemNames,
                                                        const TableList& itemCounts) {
    std::vector<int> codes, counts;
    for (size_t i = 0; i < itemCounts.size(); ++i) {
        const ItemManager::ItemInfoPtr info =
            i < itemNames.size() ? ItemManager::instance()->Get_ItemInfo(itemNames[i]) : nullptr;
        codes.push_back(info ? info->m_iItemCode : 0);
        counts.push_back(QuestManager::NeedCount(itemCounts[i], code));
    }
    return {codes, counts};
}

// A doll quest's flag from its row (the empty amounts kept as "1").
bool JudgeDollQuest(QuestManager& quests, const std::string& code, bool checkSpec) {
    const QuestManager::QuestRow row = quests.Get_QuestData(code);
    if (!row) return false;
    FillEmptyCounts(row);
    return quests.Is_ClearQuest_Doll(code, row->Needitem(), row->Needitemcount(), checkSpec);
}

bool HaveDollQuest(QuestManager& quests, const std::string& code, bool checkSpec) {
    const QuestManager::QuestRow row = quests.Get_QuestData(code);
    return row && quests.Check_HaveDoll(code, row->Needitem(), row->Needitemcount(), checkSpec);
}

// Every target reached; a record without targets has nothing to reach.
bool TargetsReached(const SaveManager::QuestSaveInfo& quest) {
    if (quest.m_iRequireCount.empty()) return false;
    for (size_t i = 0; i < quest.m_iRequireCount.size(); ++i) {
        const int progress = i < quest.m_iCurrentCount.size() ? quest.m_iCurrentCount[i] : 0;
        if (progress < quest.m_iRequireCount[i]) return false;
    }
    return true;
}

// A counter quest other than the doll-note ones: queued like a follow-up once
// its targets and quest prerequisites are met.
void QueueWhenReady(QuestManager& quests, const std::string& code, const SaveManager::QuestSaveInfo& quest) {
    SaveManager* saves = SaveManager::instance();
    for (size_t i = 0; i < quest.m_iRequireCount.size(); ++i)
        if ((i < quest.m_iCurrentCount.size() ? quest.m_iCurrentCount[i] : 0) < quest.m_iRequireCount[i]) return;
    const QuestManager::QuestRow row = quests.Get_QuestData(code);
    if (!row) return;
    for (const std::string& require : row->Require()) {
        if (!quests.Get_QuestData(require)) continue;
        const std::optional<SaveManager::QuestSaveInfo> done = saves->Get_QuestInfo(require);
        if (!done || done->m_iCompleteCount <= 0) return;
    }
    const std::string kind = TextOf(row->Kind());
    auto queue = [&](std::deque<std::string>& q) {
        if (std::find(q.begin(), q.end(), code) == q.end() && !quests.IsCurrent(code)) q.push_back(code);
    };
    if (kind == "MandatoryQuest")
        queue(quests.m_MandatoryQuests);
    else if (kind == "NormalQuest")
        queue(quests.m_NormalQuests);
    else if (std::find(quests.m_RepeatQuests.begin(), quests.m_RepeatQuests.end(), code) ==
                 quests.m_RepeatQuests.end() &&
             !quests.IsCurrent(code))
        quests.m_RepeatQuests.push_back(code);
    quests.Sort_Queue();
    saves->Save_Quest(code, quest.m_strTime, quest.m_iNumber, quest.m_iCompleteCount, quest.m_iRequireCount,
                      quest.m_iCurrentCount);
}

// Clears the running flag when the routine's frame goes, however it ends
// (a disabled or destroyed host stops it), so a later start can begin anew.
struct PollingFlag {
    engine::Handle<QuestManager> owner;
    ~PollingFlag() {
        if (QuestManager* quests = owner.get()) quests->m_isPolling = false;
    }
};

engine::Routine Check_ClearQuest_Cor(engine::Handle<QuestManager> owner) {
    PollingFlag flag{owner};
    while (QuestManager* quests = owner.get()) {
        quests->Poll_Once();
        co_await engine::WaitForSeconds(kPollSeconds);
    }
}

}  // namespace

// ---- the poll ---------------------------------------------------------------------

void QuestManager::Begin_Poll() {
    if (m_isPolling) return;
    m_isPolling = true;
    // A refused start (the host inactive) never ran the body: nothing polls.
    if (StartRoutine(kPollName, Check_ClearQuest_Cor(engine::Handle<QuestManager>(this))).empty()) m_isPolling = false;
}

void QuestManager::Poll_Once() {
    int sum = 0;
    // By index and afresh: a check may change the list under the walk.
    for (size_t i = 0; i < m_currentQuestCodes.size(); ++i) {
        const std::string code = m_currentQuestCodes[i];
        if (code.empty()) continue;
        if (Flag(*this, code)) ++sum;
        Check_SpecialQuest(code);
        const QuestRow row = Get_QuestData(code);
        if (!row || Among(kDollQuests, code)) continue;
        for (size_t j = 0; j < row->Needitemcount().size(); ++j) {
            if (row->Needitemcount()[j].empty()) continue;
            const bool before = Flag(*this, code);
            const std::optional<bool> clear = JudgeNeed(*this, row, code, j);
            if (!clear) continue;
            m_clearDatas[code] = *clear;
            if (*clear) ++sum;
            if (*clear && !before) ShowNotice(*this, code);
        }
    }
    if (sum >= 1) SetBadge();
}

bool QuestManager::Is_ClearQuest(const TableList& itemNames, const TableList& itemCounts) {
    size_t satisfied = 0;
    for (size_t i = 0; i < itemCounts.size(); ++i) {
        const ItemManager::ItemInfoPtr info =
            i < itemNames.size() ? ItemManager::instance()->Get_ItemInfo(itemNames[i]) : nullptr;
        // Dolls are counted on the shelves by the doll checks, never here.
        if (!info || info->m_strSubInfo == "spine") continue;
        if (HoldsOrTrays(info->m_iItemCode, HeldCount(info),
                         QuestManager::NeedCount(itemCounts[i], info->m_strVariableName)))
            ++satisfied;
    }
    return satisfied >= itemCounts.size();
}

// ---- owning checks ------------------------------------------------------------------

int QuestManager::Check_SpecialQuest(const std::string& code) {
    for (const OwningCheck& check : kOwningChecks) {
        if (code != check.code) continue;
        if (HeldCount(check.item) >= 1) return SetClear(*this, code);
        return check.keep ? 0 : Unset(*this, code);
    }
    if (code == kDecoQuest) {
        const ItemManager::ItemInfoPtr deco = ItemManager::instance()->Get_ItemInfo(kDecoItem);
        if (!deco || InteriorManager::instance()->Get_InteriorCount(deco->m_iItemCode) <= 0) return Unset(*this, code);
        // Judged once the player leaves the interior mode.
        if (InteriorManager::instance()->m_isInteriorMode) return 0;
        return SetClear(*this, code);
    }
    if (code == kSoulQuest) {
        int souls = 0;
        for (const char* soul : kSouls) souls += HeldCount(soul);
        const QuestRow row = Get_QuestData(code);
        const std::string first = row && !row->Needitemcount().empty() ? row->Needitemcount().front() : "";
        return souls >= QuestManager::NeedCount(first, code) ? SetClear(*this, code) : Unset(*this, code);
    }
    return 0;
}

// ---- doll checks --------------------------------------------------------------------

void QuestManager::Check_DollRandomQuest() {
    if (IsCurrent(kRandomDollQuest))
        if (const std::optional<RandomItems> random = StoredDollSets(*this)) {
            if (!Flag(*this, kRandomDollQuest)) m_isFirst = true;
            const bool clear = Is_ClearQuest(random->codes, random->counts);
            m_clearDatas[kRandomDollQuest] = clear;
            // Once per change to clear.
            if (clear && m_isFirst) {
                ShowNotice(*this, kRandomDollQuest);
                SetBadge();
                m_isFirst = false;
            }
        }
    for (const char* code : kOrdinaryDollQuests)
        if (IsCurrent(code)) m_clearDatas[code] = JudgeDollQuest(*this, code, false);
    for (const char* code : kSpecialDollQuests)
        if (IsCurrent(code)) m_clearDatas[code] = JudgeDollQuest(*this, code, true);
}

bool QuestManager::Is_ClearQuest(const std::vector<int>& itemCodes, const std::vector<int>& itemCounts) {
    const int satisfied = SatisfiedDollEntries(
        itemCodes, itemCounts, [](DollShelf& shelf, int set) { return shelf.Get_DollCount(set, false); });
    return satisfied >= static_cast<int>(itemCounts.size());
}

bool QuestManager::Is_ClearQuest_Doll(const std::string& code, const TableList& itemNames, const TableList& itemCounts,
                                      bool checkSpec) {
    const auto [codes, counts] = DollNeeds(code, itemNames, itemCounts);
    const int satisfied = SatisfiedDollEntries(
        codes, counts, [checkSpec](DollShelf& shelf, int set) { return shelf.Get_DollCount(set, checkSpec); });
    if (satisfied < static_cast<int>(counts.size())) return false;
    // At every check that finds it clear, not only at the change.
    ShowNotice(*this, code);
    SetBadge();
    return true;
}

bool QuestManager::Have_Doll_itemCode(const std::vector<int>& itemCodes, const std::vector<int>& itemCounts) {
    const int satisfied = SatisfiedDollEntries(
        itemCodes, itemCounts, [](DollShelf& shelf, int set) { return shelf.Get_DollCount_includeLock(set, false); });
    return satisfied >= static_cast<int>(itemCounts.size());
}

bool QuestManager::Check_HaveDoll(const std::string& code, const TableList& itemNames, const TableList& itemCounts,
                                  bool checkSpec) {
    if (itemCounts.empty()) return true;
    const auto [codes, counts] = DollNeeds(code, itemNames, itemCounts);
    const int satisfied = SatisfiedDollEntries(codes, counts, [checkSpec](DollShelf& shelf, int set) {
        return shelf.Get_DollCount_includeLock(set, checkSpec);
    });
    return satisfied >= static_cast<int>(counts.size());
}

bool QuestManager::IsClearQuest_butCantClear(const std::string& code) {
    if (code == kRandomDollQuest && IsCurrent(kRandomDollQuest))
        if (const std::optional<RandomItems> random = StoredDollSets(*this))
            return Have_Doll_itemCode(random->codes, random->counts);
    // About the first active doll quest, whatever code was asked.
    for (const char* quest : kOrdinaryDollQuests)
        if (IsCurrent(quest)) return HaveDollQuest(*this, quest, false);
    for (const char* quest : kSpecialDollQuests)
        if (IsCurrent(quest)) return HaveDollQuest(*this, quest, true);
    return false;
}

// ---- harvest and doll-note checks ---------------------------------------------------

void QuestManager::Check_HarvestQuest(const std::string& code) {
    if (code != QuestManager::kHarvestQuest || !IsCurrent(code)) return;
    auto* garden =
        engine::ComponentAs<Area_Harvest>(AreaManager::instance()->Get_Area(AreaManager::Area_Flag::Tea_Harvest));
    const ItemManager::ItemInfoPtr seed = ItemManager::instance()->Get_ItemInfo(kHarvestSeed);
    if (garden && seed && garden->Is_Contain(seed->m_iItemCode)) Check_ClearQuest(code);
}

void QuestManager::Check_DollNoteQuest(const std::string& code) {
    if (!Among(QuestManager::kDollNoteQuests, code)) return;
    const std::optional<SaveManager::QuestSaveInfo> quest = SaveManager::instance()->Get_QuestInfo(code);
    if (quest && TargetsReached(*quest)) Check_ClearQuest(code);
}

void QuestManager::Increase_QuestCurrentCount(const std::string& code, const std::vector<int>& counts) {
    SaveManager* saves = SaveManager::instance();
    std::optional<SaveManager::QuestSaveInfo> quest = saves->Get_QuestInfo(code);
    if (!quest) {
        engine::Debug::LogWarning("QuestManager: no saved record of " + code + "; its progress is not kept");
        return;
    }
    if (quest->m_iCompleteCount > 0) return;
    quest->m_iCurrentCount = counts;
    saves->Save_Quest(code, quest->m_strTime, quest->m_iNumber, quest->m_iCompleteCount, quest->m_iRequireCount,
                      quest->m_iCurrentCount);
    if (Among(QuestManager::kDollNoteQuests, code)) {
        if (TargetsReached(*quest)) Check_ClearQuest(code);
        return;
    }
    QueueWhenReady(*this, code, *quest);
}
