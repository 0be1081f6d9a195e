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
