/*
 * Passes a scene name straight to the engine, through a method registered by name.
 */
#include "game/core/scene_controler.h"

#include "engine/ui/ui.h"

ENGINE_REGISTER(SceneControler) { engine::DeclareMethod(t, "Change_Scene", &SceneControler::Change_Scene); }

void SceneControler::Change_Scene(const std::string& sceneName) { engine::SceneManager::LoadScene(sceneName); }
