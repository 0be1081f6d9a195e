#pragma once
// Buttons that many screens share: a screen's back button, a guide page's
// back button and a button drawn on a sprite in the café world.
//
// The back buttons act on the back key only when no popup is open (the popup
// layer closes popups first) and consume the release, so a screen below or the
// quit question never sees the same press. A world button without a callback
// only changes colour.
#include <functional>

#include "engine/ui/ui.h"
#include "engine/world/world.h"

class ButtonBack : public engine::Component {
    ENGINE_COMPONENT(ButtonBack, engine::Component)
public:
    // Closes the screen: a shop closes through the shop manager, so the main
    // screen's buttons come back as they do on the back key.
    void OnClick();

    engine::Handle<engine::GameObject> m_UIObject;

    void Update() override;

private:
    void CloseScreen();
};

class ButtonBackPhase : public engine::Component {
    ENGINE_COMPONENT(ButtonBackPhase, engine::Component)
public:
    // Leaves the guide page for the guide list; nothing when the page is hidden.
    void OnClick();

    engine::Handle<engine::GameObject> m_currentObject;

    void Update() override;

private:
    bool Leave();
};

class ButtonIngame : public engine::Component, public engine::ColliderHandler {
    ENGINE_COMPONENT(ButtonIngame, engine::Component)
public:
    using Click_Function = std::function<void()>;
    // The rays of the café's world input reach this far.
    static constexpr float kRayLength = 11.0f;
    static constexpr engine::Color kPressedColor{0.784f, 0.784f, 0.784f, 1.0f};

    void Set_ClickEvent(Click_Function callback) { m_clickFunc = std::move(callback); }

    void OnMouseDown() override;
    void OnMouseExit() override;
    void OnMouseUp() override;

    Click_Function m_clickFunc;
    engine::Handle<engine::SpriteRenderer> m_sprite;

private:
    void Tint(engine::Color color);
    bool RayHitsSelf() const;
};

// Back-key steps shared with the option screen's own back button.
namespace BackButtons {
// Unless the tutorial panel is shown or the roasting or spinning area is
// enabled (they keep the strip locked themselves), moving between areas is
// allowed again.
void RestoreMoveable();
// The back key was released this frame, unclaimed, and no popup is open.
bool BackKeyForScreens();
}  // namespace BackButtons
