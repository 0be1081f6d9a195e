// Placeholder; the chapters are written in their own change.
#include "game/story/story_manager.h"

void StoryManager::DeclareChapterFields(engine::TypeBuilder<StoryManager>&) {}
void StoryManager::Init_Data() { m_initialised = true; }
std::string StoryManager::Open_Chapter(const std::string&) { return {}; }
std::string StoryManager::Open_ChatChapter(const std::string&) { return {}; }
void StoryManager::Open_AllStory() {}
void StoryManager::Restore_Story(const std::string&, int) {}
void StoryManager::Restore_Chat(const std::string&, int) {}
bool StoryManager::IsOpen(const std::string&, const std::string&) const { return false; }
bool StoryManager::IsOpen_Chat(const std::string&, const std::string&) const { return false; }
int StoryManager::Get_CustomerStoryPercent(const std::string&) const { return 0; }
bool StoryManager::CanDisplayStory(const std::string&, const std::string&) const { return false; }
void StoryManager::Set_HanaData(const std::string&, const std::string&) {}
bool StoryManager::CanOpen_Hana(const std::string&) const { return false; }
int StoryManager::Get_CurrentCount_Hana(const std::string&, const std::string&) const { return 0; }
void StoryManager::Save_Chatper(const std::string&, int) {}
void StoryManager::Save_ChatChatper(const std::string&, int) {}
StoryManager::Records StoryManager::Read_Records(const std::string&) { return {}; }
bool StoryManager::Check_CanOpen_item(const std::string&, const std::string&, const Records&, const Records&) const {
    return false;
}
bool StoryManager::Check_CanOpen_item_Chat(const std::string&, const std::string&, const Records&,
                                           const Records&) const {
    return false;
}
bool StoryManager::Check_CanOpen_story(const std::string&, const std::string&) const { return false; }
bool StoryManager::Check_CanOpen_chat(const std::string&, const std::string&) const { return false; }
