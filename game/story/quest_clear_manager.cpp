// Placeholder; the checker is written in its own change.
#include "game/story/quest_clear_manager.h"

ENGINE_REGISTER(QuestClearManager) {}

void QuestClearManager::Start() {}
void QuestClearManager::Set_QuestCodes(const std::vector<std::string>& codes, int randomItemCode) {
    m_currentQuestCode = codes;
    m_randomItemCode = randomItemCode;
}
void QuestClearManager::Load_JsonData() {}
const QuestClearManager::QuestTable& QuestClearManager::QuestDataDic() { return m_questDataDic; }
int QuestClearManager::Check_Once() { return 0; }
engine::Routine QuestClearManager::Check() { co_return; }
