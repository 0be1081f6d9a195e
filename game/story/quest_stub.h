#pragma once
// Stand-ins for the two answers of the quest engine that the save manager's
// how-to gate needs, until the quest engine exists.
#include <algorithm>
#include <string>
#include <vector>

#include "game/items/item_services.h"
#include "game/items/save_manager.h"

class QuestStub : public QuestQueries {
public:
    // TODO(story): QuestManager::m_currentQuestCodes, the codes of the quests now in progress.
    static std::vector<std::string>& CurrentQuestCodes() {
        static std::vector<std::string> codes;
        return codes;
    }
    bool IsCurrent(const std::string& code) override {
        const auto& codes = CurrentQuestCodes();
        return std::find(codes.begin(), codes.end(), code) != codes.end();
    }
    // TODO(story): QuestManager::IsQuestClear; without the quest engine's
    // in-memory flags only the saved record answers.
    bool IsQuestClear(const std::string& code) override {
        auto saved = SaveManager::instance()->Get_QuestInfo(code);
        return saved && saved->m_iCompleteCount > 0;
    }
};
