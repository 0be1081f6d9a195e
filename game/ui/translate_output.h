#pragma once
// A label that shows the text of a text code set in the scene; a code the
// text table lacks shows as itself.
#include <string>

#include "engine/ui/ui.h"

class Translate_Output : public engine::Component {
    ENGINE_COMPONENT(Translate_Output, engine::Component)
public:
    void Refresh();

    std::string m_code;
    // The label filled; the Text on this object when unset.
    engine::Handle<engine::Text> m_text;

public:  // life cycle
    void Start() override { Refresh(); }
};
