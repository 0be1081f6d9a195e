// The stand-alone quest-clear checker: the quests of slots 0 to 2 (or the
// codes given) watched every 0.2 s, and the note book's QUEST badge set while
// any of their need entries is met.
#include "game/story/quest_clear_manager.h"

#include <algorithm>

#include "engine/text/text.h"
#include "game/hall/interior_manager.h"
#include "game/items/item_manager.h"
#include "game/items/save_manager.h"
#include "game/story/quest_needs.h"
#include "game/story/quest_table.h"
#include "game/ui/main/ui_manager.h"

// Runs a named polling routine that turns need entries from the quest table into a single on/off
// badge. Start loads the table and collects the codes, and Set_QuestCodes stores them and restarts
// the routine. Each pass calls Check_Once, which asks Need_Met about each need entry of the
// watched quests. The table, the codes and the random item code are shared state that is read
// afresh on each pass, and a shared set of keys keeps the polling from repeating its warnings.
ENGINE_REGISTER(QuestClearManager) {
    t.Field("m_currentQuestCode", &QuestClearManager::m_currentQuestCode, false);
    t.Field("m_randomItemCode", &QuestClearManager::m_randomItemCode, false);
    t.Field("m_clearDatas", &QuestClearManager::m_clearDatas, false);
}

namespace {

constexpr const char* kCheckName = "QuestClearManager.Check";
constexpr double kCheckSeconds = 0.2;
constexpr int kWatchedSlots = 3;
// Its random item's code lives in general info under its own code.
constexpr const char* kRandomQuest = "demo_0015";
// Met once the decoration stands in the café.
constexpr const char* kDecoQuest = "demo_0002";
constexpr const char* kDecoItem = "deco_2";
// The need names an item that stands in for the random item.
constexpr int kRandomStandIn = -1;

// The null test must come first, since the item's code is read to count the placed pieces; an
// unknown item counts as not placed.
bool DecoPlaced() {
    const ItemManager::ItemInfoPtr deco = ItemManager::instance()->Get_ItemInfo(std::string(kDecoItem));
    return deco && InteriorManager::instance()->Get_InteriorCount(deco->m_iItemCode) > 0;
}

bool Holds(const ItemManager::ItemInfoPtr& item, int amount) {
    return item && HoldsOrTrays(item->m_iItemCode, item->m_iItemCount, amount);
}

}  // namespace

void QuestClearManager::Start() {
    QuestDataDic();
    std::vector<std::string> codes;
    SaveManager* saves = SaveManager::instance();
    for (int slot = 0; slot < kWatchedSlots; ++slot) {
        const std::optional<SaveManager::QuestSaveInfo> held = saves->Get_QuestInfo(slot);
        // An empty slot still adds an entry, an empty code that Check_Once skips.
        codes.push_back(held ? held->m_strCode : std::string());
    }
    int random = 0;
    if (std::find(codes.begin(), codes.end(), kRandomQuest) != codes.end() &&
        !engine::TryParseInt(saves->Get_GeneralInfo(kRandomQuest), random))
        random = 0;
    Set_QuestCodes(codes, random);
}

void QuestClearManager::Set_QuestCodes(const std::vector<std::string>& codes, int randomItemCode) {
    // Stopping by name first lets a later call replace the running loop instead of adding a second
    // one.
    StopRoutine(kCheckName);
    m_currentQuestCode = codes;
    m_randomItemCode = randomItemCode;
    StartRoutine(kCheckName, Check());
}

void QuestClearManager::Load_JsonData() {
    std::optional<QuestRows> rows = Read_QuestTable("Reqiuire");
    if (!rows) {
        // Without a table the dictionary stays empty, so the next QuestDataDic call tries the load
        // again; the set limits the warning to once.
        if (m_logged.insert(kQuestTable).second)
            engine::Debug::LogWarning(std::string("QuestClearManager: no quest table \"") + kQuestTable +
                                      "\"; nothing is watched");
        return;
    }
    m_questDataDic = std::move(*rows);
    m_clearDatas.clear();
    for (const auto& [code, row] : m_questDataDic) m_clearDatas[code] = false;
}

const QuestClearManager::QuestTable& QuestClearManager::QuestDataDic() {
    if (m_questDataDic.empty()) Load_JsonData();
    return m_questDataDic;
}

// Counts met entries, not quests: a quest with two met needs adds 2, and a placed decoration adds
// 1 before that quest's own needs are judged.
int QuestClearManager::Check_Once() {
    int count = 0;
    for (const std::string& code : m_currentQuestCode) {
        if (code.empty()) continue;
        if (code == kDecoQuest && DecoPlaced()) ++count;
        const std::shared_ptr<questData> row = QuestDataDic().Get(code);
        if (!row) continue;
        for (size_t k = 0; k < row->Needitemcount().size(); ++k)
            if (Need_Met(code, *row, k)) ++count;
    }
    return count;
}

bool QuestClearManager::Need_Met(const std::string& code, const questData& row, size_t k) {
    const std::string& countText = row.Needitemcount()[k];
    if (countText.empty()) return false;
    int need = 0;
    if (!engine::TryParseInt(countText, need) && Log_Once(code + "#" + std::to_string(k)))
        engine::Debug::LogWarning("QuestClearManager: the need count \"" + countText + "\" of " + code +
                                  " is no whole number; read as 0");
    // The count list sets the loop's length, so a shorter name list must not be indexed past its
    // end.
    const std::string name = k < row.Needitem().size() ? row.Needitem()[k] : std::string();
    ItemManager* items = ItemManager::instance();
    // A name that names no item is the quest's random item, as the quest table has it.
    const ItemManager::ItemInfoPtr item = items->Get_ItemInfo(name);
    // With a random code of 12, a need whose item has code -1, or whose name finds no item, is
    // judged against item 12.
    if (item && item->m_iItemCode != kRandomStandIn) return Holds(item, need);
    if (m_randomItemCode > 0) return Holds(items->Get_ItemInfo(m_randomItemCode), need);
    if (!item && Log_Once(code + "/" + name))
        engine::Debug::LogWarning("QuestClearManager: " + code + " needs \"" + engine::MaskInvalidUtf8(name) +
                                  "\", which the item table lacks, and no random item stands in; skipped");
    return false;
}

// True only the first time a key is seen; "#" keys for counts and "/" keys for names keep the two
// warnings of one quest apart.
bool QuestClearManager::Log_Once(const std::string& what) { return m_logged.insert(what).second; }

engine::Routine QuestClearManager::Check() {
    while (true) {
        // Set on every pass, so the badge also goes off once no need is met.
        UIManager::instance()->SetActive_NewIcon_inNote(UIManager::BOOK_TYPE::QUEST, Check_Once() > 0, -1);
        co_await engine::WaitForSeconds(kCheckSeconds);
    }
}
