/*
 * Registers the manager's chapter and stage fields and builds the chapter state on start.
 */
#include "game/story/story_manager.h"

ENGINE_REGISTER(StoryManager) {
    StoryManager::DeclareChapterFields(t);
    StoryManager::DeclareStageFields(t);
}

void StoryManager::Start() { Init_Data(); }
