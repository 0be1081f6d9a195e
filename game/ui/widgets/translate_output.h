#pragma once
// A label that shows the text of a text code set in the scene; a code the
// text table lacks shows as itself. Texts come from the popup layer's text
// table through TextTable (game/core), so a scene without it shows codes.
#include <string>

#include "engine/ui/ui.h"

// Every label under `root` whose text is a text code takes that code's text
// (a text without a row stays as it is), so templates name captions by code.
void ResolveTextCodes(engine::GameObject* root);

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
