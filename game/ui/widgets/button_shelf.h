#pragma once
// A shelf tab: the doll shelf screen's three shelves and the kitchen's and the
// garden's display tabs. A usable tab is chosen or unchosen; an unusable one
// shows its disabled face, a half-faded icon and its "AddIcon" child (the
// shelf that can still be bought). Tabs under one parent form a row: choosing
// a non-toggle tab unchooses the other usable non-toggle tabs of the row; a
// toggle tab flips on its own.
//
// The look of a state: the face on the tab's own image, the child "Image" as
// icon, the first text among the children as label, "AddIcon" for the buy
// mark. Mode only swaps the face; Set_ButtonState stores the state and applies
// the whole look.
//
// How it fails: a tab without an Image on its object changes no sprite; a
// missing icon, label or "AddIcon" child is skipped; an unknown mode value
// changes nothing.
#include "engine/ui/ui.h"

class ButtonShelf : public engine::Component {
    ENGINE_COMPONENT(ButtonShelf, engine::Component)
public:
    enum MODE { DISABLE = 0, UNCHOOSE = 1, CHOOSE = 2 };
    static constexpr const char* kSprites[] = {"button_inven_base_1", "button_inven_base_2", "button_inven_base_3"};

    // Keeps both flags, then the unchosen look when usable, the disabled one when not.
    void Init(bool isActive, bool isToggle);
    // The face of a state and nothing else: no colours, no stored state.
    void Mode(int mode);
    // Stores the state and applies its face, colours and add icon.
    void Set_ButtonState(int mode);
    void Set_Disable() { Set_ButtonState(DISABLE); }
    int mode() const { return m_mode; }
    bool Is_Active() const { return m_isActive; }
    void OnClick();

    bool m_isActive = false;
    bool m_isToggle = false;
    // The current state; a MODE value.
    int m_mode = DISABLE;

    void Awake() override;

private:
    engine::Image* OwnImage();
    engine::Handle<engine::Image> m_image;
};
