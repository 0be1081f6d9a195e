// TODO(story): stand-ins for the repeat quests' random items and the final
// daily check, which come with the repeat and daily quests; the integrator
// deletes this file.
#include "engine/core/engine.h"
#include "game/story/quest_manager.h"

int QuestManager::Get_RandomItemCode(const std::string&) const { return -1; }
int QuestManager::Get_RandomItemCount(const std::string&) const { return -1; }
std::vector<int> QuestManager::Get_RandomItemCodes(const std::string&) const { return {}; }
std::vector<int> QuestManager::Get_RandomItemCounts(const std::string&) const { return {}; }
void QuestManager::Check_ClearDailyFinQuest() { engine::Debug::Log("QuestManager: Check_ClearDailyFinQuest (stand-in)"); }
