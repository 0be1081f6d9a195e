#pragma once
// The roasting pot's turning leaves: as the pot's paddle goes round, the
// leaves show one of three turning pictures per sector of the circle, in
// reverse order when mirrored, and the resting picture near the rest angle.
//
// How it fails: a colour code that does not read leaves the tint as it is; a
// missing picture or renderer shows nothing new.
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/engine.h"
#include "engine/world/world_render.h"

class TeaAnimation : public engine::Component {
    ENGINE_COMPONENT(TeaAnimation, engine::Component)
public:
    void OnEnable() override;
    void Update() override;

    // Re-arms the sectors, as when the leaves are shown.
    void Reset_Turn();
    // The picture for the paddle at angle a (360 minus the parent's rotation),
    // turning forward or mirrored; none keeps the one shown.
    std::optional<int> Turn(float a, bool forward);

    void SetColorCode(const std::string& code) { m_colorCode = code; }
    const std::string& ColorCode() const { return m_colorCode; }

    engine::Handle<engine::SpriteRenderer> m_target;
    std::array<std::shared_ptr<engine::Sprite>, 4> m_teaImages;
    float _angle = 0.f;
    float _term = 0.f;
    float _count = 10.f;
    int _num = 1;
    int _invNum = 3;
    std::string m_colorCode;

private:
    void Advance();
    void Show(int picture);
};
