#pragma once
// Stand-ins for the two answers of the quest engine that the save manager's
// how-to gate needs, until the quest engine exists.
#include <algorithm>
#include <string>
#include <vector>

#include "game/items/save_manager.h"

struct QuestStub {
    // TODO(subsystem 7): QuestManager::m_currentQuestCodes, the codes of the quests now in progress.
    static std::vector<std::string>& CurrentQuestCodes() {
        static std::vector<std::string> codes;
        return codes;
    }
    static bool IsCurrent(const std::string& code) {
        const auto& codes = CurrentQuestCodes();
        return std::find(codes.begin(), codes.end(), code) != codes.end();
    }
    // TODO(subsystem 7): QuestManager::IsQuestClear; without the quest engine's
    // in-memory flags only the saved record answers.
    static bool IsQuestClear(const std::string& code) {
        auto saved = SaveManager::instance()->Get_QuestInfo(code);
        return saved && saved->m_iCompleteCount > 0;
    }
};
