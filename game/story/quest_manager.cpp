#include "game/story/quest_manager.h"

#include <algorithm>

#include "game/items/save_manager.h"

ENGINE_REGISTER(QuestManager) {}

bool QuestManager::IsCurrent(const std::string& code) const {
    return std::find(m_currentQuestCodes.begin(), m_currentQuestCodes.end(), code) != m_currentQuestCodes.end();
}

bool QuestManager::IsQuestClear(const std::string& code) const {
    auto saved = SaveManager::instance()->Get_QuestInfo(code);
    return saved && saved->m_iCompleteCount > 0;
}

void QuestManager::Check_ClearQuest(const std::string& code) {
    engine::Debug::Log("QuestManager: Check_ClearQuest " + code);
}

QuestManager::QuestRow QuestManager::Get_QuestData(const std::string& code) const {
    for (const QuestRow& row : m_questData)
        if (row && row->Code() == code) return row;
    return nullptr;
}

std::optional<std::string> QuestManager::Kind(const std::string& code) const {
    if (QuestRow row = Get_QuestData(code)) return row->Kind().value_or("");
    return std::nullopt;
}

void QuestManager::Increase_QuestCurrentCount(const std::string& code, const std::vector<int>& counts) {
    std::string shown;
    for (int c : counts) shown += (shown.empty() ? "" : ",") + std::to_string(c);
    engine::Debug::Log("QuestManager: Increase_QuestCurrentCount " + code + " " + shown);
    SaveManager* saves = SaveManager::instance();
    const std::optional<SaveManager::QuestSaveInfo> quest = saves->Get_QuestInfo(code);
    if (!quest || quest->m_iCompleteCount > 0) return;
    saves->Save_Quest(code, quest->m_strTime, quest->m_iNumber, quest->m_iCompleteCount, quest->m_iRequireCount,
                      counts);
}

bool QuestManager::CanUseHere(OPEN feature) const {
    engine::Debug::Log("QuestManager: CanUseHere " + std::to_string(static_cast<int>(feature)) +
                       " False (no unlocks yet)");
    return false;
}
