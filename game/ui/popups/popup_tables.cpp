// The popup layer's four tables: the text table, the simple-popup and
// item-popup layouts and the random rewards, with the reward draw.
#include "engine/math/random.h"
#include "engine/text/text.h"
#include "game/core/json_manager.h"
#include "game/core/language_manager.h"
#include "game/core/provided.h"
#include "game/core/time_manager.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/widgets/ui_services.h"

namespace {

constexpr const char* kSimplePopupTable = "JsonSimplePopupData.json";
constexpr const char* kItemPopupTable = "JsonItemPopup.json";
constexpr const char* kRandomRewardTable = "JsonRandomReward.json";
// The game day of the reward draw runs on Korean time.
constexpr size_t kRouletteRows = 5;

std::string TextCell(const engine::Json& row, const char* key) { return TextOf(ReadCell(row, key, "JsonOutput")); }

}  // namespace

// ---- the text table --------------------------------------------------------------------

void PopupManager::GetToastPopupDataFromJson(LanguageManager::Language language) {
    // Once the table holds rows the language argument has no effect, so showing another language
    // needs m_outputData emptied first.
    if (!m_outputData.empty()) return;
    const std::string table = "JsonOutput_" + LanguageManager::Get_LanguageName(language) + ".json";
    std::optional<engine::Json> doc = JsonManager::instance()->Get_JsonData(table, true);
    if (!doc) return;  // every code then shows as itself; the next request tries again
    ForEachTableRow(*doc, VisitOrder::InOrder, table, [&](const TableRowRef& ref) {
        auto row = std::make_shared<OutputData>();
        row->m_strCode = TextCell(ref.cells, "Code");
        row->m_strContext = TextCell(ref.cells, "Context");
        row->m_strKind = TextCell(ref.cells, "Kind");
        row->m_strOwner = TextCell(ref.cells, "Owner");
        if (!m_outputData.TryAdd(row->m_strCode, row))
            LogTableError(table, "code \"" + row->m_strCode + "\" comes again; the first row stays");
    });
}

// An unknown code comes back as its own text, so callers can put the result on a label without a
// check. A row with an empty Context gives an empty text, not the code.
std::string PopupManager::GetOutputContext(const std::string& code) {
    const OutputData* row = GetOutputData(code);
    return row ? row->m_strContext : code;
}

// Loads the table on first use, so callers need no set-up call. The pointer is borrowed: the
// table's shared_ptr owns the row, so it must not be kept past a change of m_outputData. An
// unknown code gives null.
const PopupManager::OutputData* PopupManager::GetOutputData(const std::string& code) {
    GetToastPopupDataFromJson(LanguageManager::instance()->CURRENT_LANGUAGE());
    const std::shared_ptr<OutputData>* row = m_outputData.Find(code);
    return row ? row->get() : nullptr;
}

// ---- layouts ----------------------------------------------------------------------------

void PopupManager::LoadSimplePopups() {
    std::optional<engine::Json> doc = JsonManager::instance()->Get_JsonData(kSimplePopupTable, true);
    if (!doc) return;
    // The keys are the names of the JSON members here, while the item popups take theirs from the
    // Code field of the row.
    LoadKeyed(*doc, m_simplePopupDict,
              {.table = kSimplePopupTable, .order = VisitOrder::ByMember, .key = KeyByMember()});
}

void PopupManager::LoadItemPopups() {
    std::optional<engine::Json> doc = JsonManager::instance()->Get_JsonData(kItemPopupTable, true);
    if (!doc) return;
    LoadKeyed(*doc, m_itemPopupDict, {.table = kItemPopupTable, .key = KeyByField(&ItemPopupData::Code)});
}

// Unlike GetOutputData this lookup loads nothing itself, so LoadSimplePopups has to run before it.
std::shared_ptr<SimplePopupData> PopupManager::SimplePopupRow(const std::string& popupCode) const {
    return m_simplePopupDict.Get(popupCode);
}

std::shared_ptr<ItemPopupData> PopupManager::ItemPopupRow(const std::string& popupCode) const {
    return m_itemPopupDict.Get(popupCode);
}

// ---- random rewards ---------------------------------------------------------------------

void PopupManager::GetRandomItemDataFromJson() {
    // The table is read again only while no row has been kept. The item registry has to be filled
    // first, because a row whose item is not found is dropped from the list.
    if (!m_randomDataList.empty()) return;
    std::optional<engine::Json> doc = JsonManager::instance()->Get_JsonData(kRandomRewardTable, true);
    if (!doc) return;
    ItemManager* items = ItemManager::instance();
    ForEachTableRow(*doc, VisitOrder::InOrder, kRandomRewardTable, [&](const TableRowRef& ref) {
        std::shared_ptr<RandomRewardData> row = FillRow<RandomRewardData>(ref.cells, kRandomRewardTable);
        ItemManager::ItemInfoPtr item = items->Get_ItemInfo(TextOf(row->Giveitem()));
        if (!item) return;  // not an item of the registry: left out
        // The cell now holds the numeric item code, because RandomScrollEffect reads it with
        // TryParseInt and leaves out a row whose item is not a number.
        row->Giveitem(std::to_string(item->m_iItemCode));
        m_randomDataList.push_back(std::move(row));
    });
}

// Includes expired rows; the date check is made in Get_RandomItemList.
const RowList<RandomRewardData>& PopupManager::RandomRewards() {
    GetRandomItemDataFromJson();
    return m_randomDataList;
}

RowList<RandomRewardData> PopupManager::Get_RandomItemList(int) {
    GetRandomItemDataFromJson();
    const int today = Provided<ShopService>::Get().Parse_Date(TimeManager::instance()->Get_GameDay_By_String());
    RowList<RandomRewardData> valid;
    for (const auto& row : m_randomDataList) {
        int lastDay = 0;
        const std::string& expire = TextOf(row->Expiredate());
        // The last day itself still counts: with today = 120, a row ending on 119 is skipped and
        // one ending on 120 stays. An empty or unparsable cell means the row does not expire.
        if (!expire.empty() && engine::TryParseInt(expire, lastDay) && lastDay < today) continue;
        valid.push_back(row);
    }
    // One draw per pick among the rows not taken yet, so the draw always ends.
    return engine::PickDistinct(valid, kRouletteRows);
}

// The common way in for every roulette. The blocker's button must be off before start runs,
// because a roulette that finds no usable entry turns it on again from inside start; in the
// opposite order the blocker would stay without its button. A failed OpenCheck changes nothing and
// drops the callback.
void PopupManager::StartRoulette(const std::function<void(RandomScrollEffect&)>& start) {
    RandomScrollEffect* roulette = m_randomEffect.get();
    if (!OpenCheck("reward roulette", roulette != nullptr, "roulette")) return;
    ShowBlocker();
    TurnOffButton_RightBox();
    start(*roulette);
}

void PopupManager::Init_RandomRoullet(RandomScrollEffect::Click_Func onReward) {
    RowList<RandomRewardData> rows = Get_RandomItemList(static_cast<int>(kRouletteRows));
    if (rows.empty()) {
        // Nothing to spin: no blocker is left behind without a way to close it.
        engine::Debug::LogWarning("PopupManager: no random reward can be drawn today; the roulette is not shown");
        return;
    }
    // Capturing the locals by reference works because StartRoulette calls the lambda before it
    // returns; it must not be stored for later.
    StartRoulette([&](RandomScrollEffect& roulette) { roulette.Init_RandomEffect(rows, std::move(onReward)); });
}

// The codes are passed on unchecked; RandomScrollEffect leaves out the unusable ones. With
// displayOnly the callback and the reward popup still come, but no item is granted.
void PopupManager::Init_RandomRoullet_dollDeco(const std::vector<int>& itemCodes,
                                               RandomScrollEffect::Click_Func onReward, bool displayOnly) {
    StartRoulette([&](RandomScrollEffect& roulette) {
        roulette.Init_RandomEffect(itemCodes, std::move(onReward), displayOnly);
    });
}

void PopupManager::Init_RandomRoullet_dollDeco(const std::vector<int>& itemCodes, const std::vector<int>& counts,
                                               RandomScrollEffect::Click_Func onReward, bool displayOnly) {
    StartRoulette([&](RandomScrollEffect& roulette) {
        roulette.Init_RandomEffect(itemCodes, counts, std::move(onReward), displayOnly);
    });
}
