#pragma once
// Closes a screen the main screen opened (the shop screen, the note book, the
// option screen) on the back key or a tap on the screen. The back key closes
// it only when no popup is open over it: the popup layer takes that release
// first, and the release this screen acts on is taken from the quit question.
#include "engine/ui/ui.h"

class UI_ScreenClose : public engine::Component {
    ENGINE_COMPONENT(UI_ScreenClose, engine::Component)
public:
    enum class SCREEN { Shop = 0, Note = 1, Option = 2, SpecialShop = 3, Decoration = 4 };

    void Close();

    SCREEN m_screen = SCREEN::Note;

public:  // life cycle
    void Start() override;
    void Update() override;
};
