// Placeholder until the hand-in is written: takes and grants nothing.
#include "game/story/button_quest.h"

void ButtonQuest::ClearQuest() {}
void ButtonQuest::GetReward() {}
std::vector<int> ButtonQuest::GetRewardItemCode() const { return {}; }
void ButtonQuest::Set_RequiretInfo(const std::string&, const std::string&, const std::string&, int) {}
void ButtonQuest::Save_CustomerItemInfo(const std::string&, const std::string&, const std::string&, int) {}
