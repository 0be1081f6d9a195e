#include "game/story/story_manager.h"

#include "game/core/database_manager.h"
#include "game/ui/book/book_pages.h"

ENGINE_REGISTER(StoryManager) {}

void StoryManager::Play_Story(const std::string& customerName, const std::string& chapterName, bool isHall,
                              bool isChat) {
    if (chapterName.empty()) return;
    m_lastPlayed = customerName + "/" + chapterName;
    engine::Debug::Log("StoryManager: Play_Story " + m_lastPlayed + (isHall ? " in the hall" : "") +
                       (isChat ? " (chat)" : ""));
}

void StoryManager::Set_HanaData(const std::string& chapter, const std::string& counter) {
    engine::Debug::Log("StoryManager: Set_HanaData " + chapter + " " + counter + " (no Hana counters yet)");
}

bool StoryManager::CanDisplayStory(const std::string& customer, const std::string& chapter) {
    engine::Debug::Log("StoryManager: CanDisplayStory " + customer + " " + chapter + " (no chapters yet: False)");
    return false;
}

void StoryManager::Open_Chapter(const std::string& customer, const std::string& chapter, bool isChat) {
    (isChat ? m_openChats : m_openStories).insert(customer + "/" + chapter);
    engine::Debug::Log("StoryManager: Open_Chapter " + customer + " " + chapter + (isChat ? " (chat)" : ""));
}

bool StoryManager::IsOpen(const std::string& customer, const std::string& chapter) {
    const bool open = m_openStories.contains(customer + "/" + chapter);
    engine::Debug::Log("StoryManager: IsOpen " + customer + " " + chapter + (open ? " True" : " False"));
    return open;
}

bool StoryManager::IsOpen_Chat(const std::string& customer, const std::string& chapter) {
    const bool open = m_openChats.contains(customer + "/" + chapter);
    engine::Debug::Log("StoryManager: IsOpen_Chat " + customer + " " + chapter + (open ? " True" : " False"));
    return open;
}

int StoryManager::Get_CustomerStoryPercent(const std::string& customer) {
    int chapters = 0;
    int open = 0;
    for (const std::string& chapter : DataBaseManager::instance()->Get_Chapters(customer)) {
        if (chapter.empty()) continue;
        ++chapters;
        if (m_openStories.contains(customer + "/" + chapter)) ++open;
    }
    const int percent = book::StoryPercent(open, chapters);
    engine::Debug::Log("StoryManager: Get_CustomerStoryPercent " + customer + " " + std::to_string(percent));
    return percent;
}
