#pragma once
// A shelf tab: the doll shelf screen's three shelves and the kitchen's display
// tabs. A usable tab is chosen or unchosen; an unusable one is greyed out and
// shows its "AddIcon" child (the shelf that can still be bought). Tabs under
// one parent form a row: choosing a non-toggle tab unchooses the other usable
// non-toggle tabs of the row; a toggle tab flips on its own.
//
// How it fails: a tab without an Image on its object changes no sprite; a
// missing "AddIcon" child is skipped; an unknown mode value changes nothing.
#include "engine/ui/ui.h"

class ButtonShelf : public engine::Component {
    ENGINE_COMPONENT(ButtonShelf, engine::Component)
public:
    enum MODE { DISABLE = 0, UNCHOOSE = 1, CHOOSE = 2 };
    static constexpr const char* kSprites[] = {"button_inven_base_1", "button_inven_base_2", "button_inven_base_3"};

    // Keeps both flags and sets the usable (unchosen) or unusable look.
    void Init(bool isActive, bool isToggle);
    // Sprite only; the look's colours and the add icon stay.
    void Mode(int mode);
    int mode() const { return m_mode; }
    void OnClick();

    bool m_isActive = false;
    bool m_isToggle = false;

private:
    void ShowAddIcon(bool shown);
    int m_mode = DISABLE;
};
