/*
 * Keeps the yarn bowl's points, codes and flags in memory, answers slot questions from there and
 * writes changes back to general info as text. Awake runs First_Load, which reads points, then
 * flags, then codes; the codes come last because reading them can also clear flags. The slot
 * methods load their list themselves when it is still empty, so they work before Awake too. Both
 * list loaders leave exactly kSlotCount entries on every path, so a slot that passes IsSlot is a
 * valid index.
 */
#include "game/dolls/yarnbowl_data_controller.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/text/text.h"
#include "game/items/item_manager.h"
#include "game/items/save_manager.h"

ENGINE_REGISTER(YarnbowlDataController) {
    t.Field("m_currentCost", &YarnbowlDataController::m_currentCost, false);
    t.Field("m_yarnbowlPack_itemCodeList", &YarnbowlDataController::m_yarnbowlPack_itemCodeList, false);
    t.Field("m_isFirst", &YarnbowlDataController::m_isFirst, false);
}

namespace {

// A saved number, 0 when it does not parse (logged, naming the key).
int NumberOr0(const std::string& text, const char* key) {
    int value = 0;
    if (engine::TryParseInt(text, value)) return value;
    engine::Debug::LogWarning(std::string("YarnbowlDataController: \"") + key + "\" holds \"" + text +
                              "\", not a number; read as 0");
    return 0;
}

// The saved fields of a list key; none for an empty text.
std::vector<std::string> Fields(const std::string& text) {
    // An absent save must count as zero fields, so the loaders can tell it from a list of the
    // wrong length.
    if (text.empty()) return {};
    return engine::Split(text, ',');
}

}  // namespace

void YarnbowlDataController::Awake() { First_Load(); }

void YarnbowlDataController::First_Load() {
    if (!m_isFirst) return;
    m_currentCost = 0;
    Get_Cost_fromSaveData();
    Get_ItemReciveList_fromSaveData();
    Get_ItemList_fromSaveData();
    m_isFirst = false;
}

bool YarnbowlDataController::IsSlot(int slotNum, const char* caller) const {
    if (slotNum >= 0 && slotNum < kSlotCount) return true;
    engine::Debug::LogWarning(std::string("YarnbowlDataController::") + caller + ": no slot " +
                              std::to_string(slotNum));
    return false;
}

int YarnbowlDataController::GetItemCode_fromSlot(int slotNum) {
    if (m_yarnbowlPack_itemCodeList.empty()) Get_ItemList_fromSaveData();
    if (!IsSlot(slotNum, "GetItemCode_fromSlot")) return 0;
    return m_yarnbowlPack_itemCodeList[slotNum];
}

bool YarnbowlDataController::CanRecive_fromSlot(int slotNum) {
    if (m_yarnbowlPack_reciveList.empty()) Get_ItemReciveList_fromSaveData();
    if (!IsSlot(slotNum, "CanRecive_fromSlot")) return false;
    return m_yarnbowlPack_reciveList[slotNum];
}

// Only marks the slot; handing over the item is the caller's part. The whole flag list is
// rewritten, since all 17 flags share one key.
void YarnbowlDataController::Recive_Item(int slotNum) {
    if (m_yarnbowlPack_reciveList.empty()) Get_ItemReciveList_fromSaveData();
    if (!IsSlot(slotNum, "Recive_Item")) return;
    m_yarnbowlPack_reciveList[slotNum] = false;
    Save(m_yarnbowlItemReciveKey, FlagsText(m_yarnbowlPack_reciveList));
}

void YarnbowlDataController::Update_Cost(int amount) {
    // Added in 64 bits so that the sum itself cannot overflow before the clamp: 2147483647 points
    // plus 5 stays at 2147483647.
    const int64_t sum = static_cast<int64_t>(m_currentCost) + amount;
    m_currentCost = static_cast<int>(std::clamp<int64_t>(sum, std::numeric_limits<int>::min(),
                                                         std::numeric_limits<int>::max()));
    Save(m_yarnbowlCostKey, std::to_string(m_currentCost));
}

void YarnbowlDataController::Refresh_SaveData() {
    // Written only once loaded, so an unloaded controller never blanks the save.
    if (m_yarnbowlPack_reciveList.empty()) Get_ItemReciveList_fromSaveData();
    if (m_yarnbowlPack_itemCodeList.empty()) Get_ItemList_fromSaveData();
    Save(m_yarnbowlItemCodesKey, CodesText(m_yarnbowlPack_itemCodeList));
    Save(m_yarnbowlItemReciveKey, FlagsText(m_yarnbowlPack_reciveList));
}

// The loaded lists still hold the old pack after this call. A caller that wants the new one in
// memory runs the list loaders, flags before codes.
void YarnbowlDataController::Set_ItemList(const std::vector<int>& itemCodes) {
    if (itemCodes.size() != kSlotCount)
        engine::Debug::LogWarning("YarnbowlDataController::Set_ItemList: " + std::to_string(itemCodes.size()) +
                                  " codes for 17 slots; the next load reads an empty pack");
    Save(m_yarnbowlItemCodesKey, CodesText(itemCodes));
    Reset_CanReciveList();
}

void YarnbowlDataController::Reset_CanReciveList() {
    // Builds a fresh list of 17 true flags for the save, which becomes "0" seventeen times, and
    // does not read the list in memory.
    Save(m_yarnbowlItemReciveKey, FlagsText(std::vector<bool>(kSlotCount, true)));
}

void YarnbowlDataController::Get_Cost_fromSaveData() {
    const std::string saved = SaveManager::instance()->Get_GeneralInfo(m_yarnbowlCostKey);
    m_currentCost = saved.empty() ? 0 : NumberOr0(saved, m_yarnbowlCostKey);
}

void YarnbowlDataController::Get_ItemReciveList_fromSaveData() {
    const std::string saved = SaveManager::instance()->Get_GeneralInfo(m_yarnbowlItemReciveKey);
    const std::vector<std::string> fields = Fields(saved);
    m_yarnbowlPack_reciveList.clear();
    if (fields.size() == kSlotCount) {
        // The saved number says received while the list says receivable, so the test turns it
        // round: "0" becomes true and "1" false. A field that does not parse reads as 0 and so
        // stays receivable.
        for (const std::string& field : fields)
            m_yarnbowlPack_reciveList.push_back(NumberOr0(field, m_yarnbowlItemReciveKey) <= 0);
        return;
    }
    engine::Debug::Log(saved.empty() ? "저장 데이터 없어짐" : "수량 이상해!");
    m_yarnbowlPack_reciveList.assign(kSlotCount, true);
}

void YarnbowlDataController::Get_ItemList_fromSaveData() {
    const std::string saved = SaveManager::instance()->Get_GeneralInfo(m_yarnbowlItemCodesKey);
    const std::vector<std::string> fields = Fields(saved);
    m_yarnbowlPack_itemCodeList.clear();
    // With the wrong number of codes no field can be matched to a slot, so none is used. The flags
    // are left alone on this path.
    if (fields.size() != kSlotCount) {
        if (!saved.empty())
            engine::Debug::LogWarning("YarnbowlDataController: \"Yarnbowl_ItemList\" holds " +
                                      std::to_string(fields.size()) + " codes, not 17; every slot empty");
        m_yarnbowlPack_itemCodeList.assign(kSlotCount, 0);
        return;
    }
    // A code the table lacks also marks its slot, which needs the flags.
    if (m_yarnbowlPack_reciveList.size() != kSlotCount) Get_ItemReciveList_fromSaveData();
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const int code = NumberOr0(fields[slot], m_yarnbowlItemCodesKey);
        // Code 0 counts as unknown without a table lookup, so an empty slot is also marked not
        // receivable. For fields "5,0,9" with 9 missing from the table, the slots become 5, 0, 0
        // and the last two lose their flag.
        const bool known = code != 0 && ItemManager::instance()->Get_ItemInfo(code) != nullptr;
        m_yarnbowlPack_itemCodeList.push_back(known ? code : 0);
        // Changes memory only; the save gets this flag with the next write of the flag list.
        if (!known) m_yarnbowlPack_reciveList[slot] = false;
    }
}

// Codes {5, 0, 12} give "5,0,12". The comma goes before every code but the first, so there is no
// trailing field to upset the length check on loading.
std::string YarnbowlDataController::CodesText(const std::vector<int>& codes) {
    std::string text;
    for (size_t i = 0; i < codes.size(); ++i) text += (i ? "," : "") + std::to_string(codes[i]);
    return text;
}

// Inverts as it writes, the counterpart of the flag loader: {true, false} gives "0,1".
std::string YarnbowlDataController::FlagsText(const std::vector<bool>& canRecive) {
    std::string text;
    for (size_t i = 0; i < canRecive.size(); ++i) text += std::string(i ? "," : "") + (canRecive[i] ? "0" : "1");
    return text;
}

void YarnbowlDataController::Save(const char* key, const std::string& value) {
    if (!SaveManager::instance()->Save_GeneralInfo(key, value))
        engine::Debug::LogError(std::string("YarnbowlDataController: \"") + key + "\" could not be saved");
}
