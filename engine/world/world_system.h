#pragma once
// The world layer's per-engine state and its frame work: collider pointer
// events (colliders phase), audio time (per-frame phase), named materials and
// loaded clips. One per engine, registered for every engine.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/world/world_audio.h"
#include "engine/world/world_camera.h"
#include "engine/world/world_physics.h"
#include "engine/world/world_render.h"

namespace engine {

class WorldSystem final : public EngineSystem {
public:
    // The running engine's world system, or null without an engine.
    static WorldSystem* Current();

    void OnPhase(Phase phase) override;
    // A collider's centre through the main camera.
    std::optional<Vector2> ScreenPointOf(GameObject* object) override;

    // One pointer pass, as the input snapshot has it.
    void ProcessPointer(bool down, bool held, bool up, Vector2 position);
    // The collider a press went to and has not been released yet, or null.
    Component* pressedCollider() const { return m_pressed.get(); }

    std::map<std::string, std::shared_ptr<Material>> materials;
    std::map<std::string, std::shared_ptr<AudioClip>> clips;  // by path; null = known missing
    std::vector<Handle<AudioSource>> playing;                 // sources that may need time

private:
    void Send(Component* collider, void (ColliderHandler::*event)(), const char* what);

    Handle<Component> m_pressed;
    bool m_over = false;  // the held pointer is over the pressed collider
};

}  // namespace engine
