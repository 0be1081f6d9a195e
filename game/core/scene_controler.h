#pragma once
// Loads a scene by name at once, for controls that switch scenes directly.
#include <string>

#include "game/core/singleton.h"

class SceneControler : public Singleton<SceneControler> {
    ENGINE_COMPONENT(SceneControler, engine::Component)
public:
    void Change_Scene(const std::string& sceneName);
};
