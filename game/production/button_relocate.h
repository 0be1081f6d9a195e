#pragma once
// The kitchen's relocation toggle: a button whose slider shows the mode. On,
// the handle is yellow, the slider full and its label shown; off, the handle
// grey, the slider empty and the label hidden.
//
// How it fails: a missing slider, handle or label is skipped; the button still
// clicks.
#include "engine/core/engine.h"
#include "engine/ui/ui.h"

class ButtonRelocate : public engine::Button {
    ENGINE_COMPONENT(ButtonRelocate, engine::Button)
public:
    void Set_Relocated(bool isOn);

    engine::Handle<engine::Image> m_buttonImage;
    engine::Handle<engine::Slider> m_slider;
    engine::Handle<engine::Text> m_text;

private:
    void FindParts();
    bool m_found = false;
};
