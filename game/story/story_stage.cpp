// Placeholder; the stage is written in its own change.
#include "game/story/item_story.h"
#include "game/story/story_manager.h"

void StoryManager::DeclareStageFields(engine::TypeBuilder<StoryManager>& t) {
    engine::DeclareMethod(t, "OnClick_Go", &StoryManager::OnClick_Go);
    engine::DeclareMethod(t, "OnClick_Mini", &StoryManager::OnClick_Mini);
}
void StoryManager::Play_Story(const std::string& customer, const std::string& chapter, bool, bool) {
    engine::Debug::Log("StoryManager: Play_Story " + customer + "/" + chapter);
}
void StoryManager::OnClick_Go() {}
void StoryManager::OnClick_Mini() {}
void StoryManager::Set_TableItem(const std::string&, const std::string&) {}
void StoryManager::InputName() {}
void StoryManager::TurnOffChatBoxes() {}
int StoryManager::CalculateStringLength(const std::string&) const { return 0; }
