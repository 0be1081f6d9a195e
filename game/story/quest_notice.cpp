// Placeholder; the season notice is written in its own change.
#include "game/story/quest_manager.h"

std::string QuestManager::EventPopupCode(const std::string&, int) { return {}; }
std::string QuestManager::See_EventPopup() { return {}; }
void QuestManager::NeverSeeAgain() {}
engine::Routine QuestManager::See() { co_return; }
void QuestManager::Open_All() {}
void QuestManager::Open_Everything_forText() {}
engine::Routine QuestManager::Clear_AllEventQuest() { co_return; }
