// Placeholder bodies while the quest engine is written.
#include "game/story/quest_manager.h"

#include <algorithm>

#include "game/items/save_manager.h"

// Answers questions about quests from three places: the in-memory table, the lists and flags held
// on the object, and the save. Rows enter the table through Add_QuestData and are found by code
// through Get_QuestData, which Kind builds on. IsQuestClear alone goes to the saved record, so its
// answer can differ from the in-memory m_clearDatas.
ENGINE_REGISTER(QuestManager) {}

void QuestManager::Awake() {}
void QuestManager::Start() {}
const QuestManager::QuestTable& QuestManager::QuestDataDic() { return m_questDataDic; }
void QuestManager::Load_JsonData() {}
void QuestManager::Create_QuestSaveData() {}
std::vector<std::string> QuestManager::Get_QuestCode_Kind(const std::string&) { return {}; }
// Find gives a pointer to the stored shared_ptr, and returning a copy of it shares the row: a
// change made through the result shows in the table too.
QuestManager::QuestRow QuestManager::Get_QuestData(const std::string& code) {
    const QuestRow* row = m_questDataDic.Find(code);
    return row ? *row : nullptr;
}
// An empty string means the row exists but has no Kind; nullopt means the code has no row.
std::optional<std::string> QuestManager::Kind(const std::string& code) {
    if (QuestRow row = Get_QuestData(code)) return row->Kind().value_or("");
    return std::nullopt;
}
bool QuestManager::IsCurrent(const std::string& code) const {
    return std::find(m_currentQuestCodes.begin(), m_currentQuestCodes.end(), code) != m_currentQuestCodes.end();
}
void QuestManager::Add_QuestData(QuestRow row) {
    // The null test must come before Code() is read. A row without a code is dropped, having no
    // key to be stored under.
    if (row && row->Code()) m_questDataDic.TryAdd(*row->Code(), row);
}
bool QuestManager::CanUseHere(OPEN something) const {
    const int i = static_cast<int>(something);
    // The range test guards the array index: MAKE_DOLL (6) reads element 6, while END (13) fails
    // 13 < 13 and gives false.
    return i >= 0 && i < static_cast<int>(m_canOpenSomething.size()) && m_canOpenSomething[static_cast<size_t>(i)];
}
void QuestManager::Open_Something(const std::string&) {}
void QuestManager::Open_Area_byType(int) {}
void QuestManager::Open_Somthing(int) {}
void QuestManager::Save_AreaOpen(int) {}
void QuestManager::Open_Area() {}
void QuestManager::Increase_Term() {}
void QuestManager::Init_MainTerm() {}
void QuestManager::Init_RepeatTerm() {}
void QuestManager::Init_Term() {}
bool QuestManager::IsReturnNormalQuest() { return false; }
void QuestManager::Remove_ManatoryQuestQueue() {}
std::string QuestManager::Get_QuestCode() { return {}; }
std::string QuestManager::Get_RandomQuestCode() { return {}; }
void QuestManager::Add_Quest(const std::string&) {}
void QuestManager::Give_Item(const std::string&) {}
void QuestManager::Check_ClearQuest(const std::string& code) {
    engine::Debug::Log("QuestManager: Check_ClearQuest " + code);
}
bool QuestManager::IsQuestClear(const std::string& code) const {
    auto saved = SaveManager::instance()->Get_QuestInfo(code);
    // No saved record counts as not clear. A final event quest that Check_ClearEventFinQuest marks
    // true in m_clearDatas still reads false here until its saved complete count rises above 0.
    return saved && saved->m_iCompleteCount > 0;
}
void QuestManager::Clear_Quest(const std::string&) {}
void QuestManager::Clear_Quest() {}
void QuestManager::Remove_Quest(const std::string&) {}
bool QuestManager::Is_UnckeckQuestCode(const std::string&) { return false; }
void QuestManager::Check_QuestButton(const std::string&) {}
void QuestManager::Init_QuestCodeQueue() {}
void QuestManager::Sort_Queue() {}
void QuestManager::Reset_QuestNum() {}
std::vector<std::string> QuestManager::Get_QuestCode_requireCodes(const std::string&) { return {}; }
void QuestManager::Start_CutScene(const std::string&) {}
void QuestManager::Increase_RequireCount_Daily(TYPE, const std::string&, int) {}
