// Placeholder bodies while the clear detection is written.
#include "game/items/save_manager.h"
#include "game/story/quest_manager.h"

void QuestManager::Begin_Poll() {}
void QuestManager::Poll_Once() {}
bool QuestManager::Is_ClearQuest(const TableList&, const TableList&) { return false; }
int QuestManager::Check_SpecialQuest(const std::string&) { return 0; }
void QuestManager::Check_DollRandomQuest() {}
bool QuestManager::Is_ClearQuest(const std::vector<int>&, const std::vector<int>&) { return false; }
bool QuestManager::Is_ClearQuest_Doll(const std::string&, const TableList&, const TableList&, bool) { return false; }
bool QuestManager::Have_Doll_itemCode(const std::vector<int>&, const std::vector<int>&) { return false; }
bool QuestManager::Check_HaveDoll(const std::string&, const TableList&, const TableList&, bool) { return false; }
bool QuestManager::IsClearQuest_butCantClear(const std::string&) { return false; }
void QuestManager::Check_HarvestQuest(const std::string&) {}
void QuestManager::Check_DollNoteQuest(const std::string&) {}
void QuestManager::Increase_QuestCurrentCount(const std::string& code, const std::vector<int>& counts) {
    SaveManager* saves = SaveManager::instance();
    const std::optional<SaveManager::QuestSaveInfo> quest = saves->Get_QuestInfo(code);
    if (!quest || quest->m_iCompleteCount > 0) return;
    saves->Save_Quest(code, quest->m_strTime, quest->m_iNumber, quest->m_iCompleteCount, quest->m_iRequireCount,
                      counts);
}
