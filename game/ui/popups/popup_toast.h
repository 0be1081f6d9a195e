#pragma once
// The one-line message most actions show: one line at a fixed place, for a
// few seconds of engine frame time (the game clock's pause does not stop it).
// A new toast replaces the line and starts its time again.
#include <string>

#include "engine/ui/ui.h"
#include "game/ui/popups/popup.h"

class PopupToast : public Popup {
    ENGINE_COMPONENT(PopupToast, Popup)
public:
    // Restarts the toast with this line for `seconds`, at its home position.
    void Initiate(const std::string& text, float seconds);
    // The same, with `position` (z = 0) as the new home position.
    void Initiate(const std::string& text, engine::Vector3 position, float seconds);

    float m_fLastTime = 3.0f;
    engine::Vector3 m_vToastPos;
    engine::Handle<engine::Text> m_text;

public:  // life cycle
    void Awake() override;
    void Update() override;

private:
    void Restart(const std::string& text, float seconds);
};
