// Placeholder; the dated event quests are written in their own change.
#include "game/story/quest_manager.h"

void QuestManager::Init_EventQuestQueue(const std::string&, const std::string&) {}
void QuestManager::Init_EventFinQuest(const std::string&) {}
void QuestManager::Increase_RequireCount_Event(TYPE, const std::string&, int) {}
void QuestManager::Check_ClearEventFinQuest() {}
