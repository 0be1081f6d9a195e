// Placeholder bodies while the cut-scene player is written.
#include "game/story/cut_scene_manager.h"

ENGINE_REGISTER(CutSceneManager) {}

void CutSceneManager::Initiate_CutScene(const std::string& code) {
    engine::Debug::Log("CutSceneManager: Initiate_CutScene " + code);
}
void CutSceneManager::Next() {}
void CutSceneManager::End_CutScene() {}
