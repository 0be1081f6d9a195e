#include "game/story/story_manager.h"

ENGINE_REGISTER(StoryManager) {}
ENGINE_REGISTER(QuestBookUI) {}

void StoryManager::Play_Story(const std::string& customerName, const std::string& chapterName, bool isHall,
                              bool isChat) {
    if (chapterName.empty()) return;
    m_lastPlayed = customerName + "/" + chapterName;
    engine::Debug::Log("StoryManager: Play_Story " + m_lastPlayed + (isHall ? " in the hall" : "") +
                       (isChat ? " (chat)" : ""));
}

void QuestBookUI::Init(const std::string& code, int itemCode) {
    m_code = code;
    engine::Debug::Log("QuestBookUI: Init " + code + " " + std::to_string(itemCode));
}

void StoryManager::Set_HanaData(const std::string& chapter, const std::string& counter) {
    engine::Debug::Log("StoryManager: Set_HanaData " + chapter + " " + counter + " (no Hana counters yet)");
}

bool StoryManager::CanDisplayStory(const std::string& customer, const std::string& chapter) {
    engine::Debug::Log("StoryManager: CanDisplayStory " + customer + " " + chapter + " (no chapters yet: False)");
    return false;
}
