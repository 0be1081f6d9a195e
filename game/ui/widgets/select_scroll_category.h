#pragma once
// The row of category buttons above a selection list. Which entries a
// category shows is the owning list's business; the row only keeps one
// button marked. A button outside any row only marks itself.
#include <vector>

#include "engine/ui/ui.h"

class SelectScroll_CategoryBtn;

class SelectScroll_Category : public engine::Component {
    ENGINE_COMPONENT(SelectScroll_Category, engine::Component)
public:
    void Change_UnSelectButtons();

    std::vector<engine::Handle<SelectScroll_CategoryBtn>> m_btns;
};

class SelectScroll_CategoryBtn : public engine::Component {
    ENGINE_COMPONENT(SelectScroll_CategoryBtn, engine::Component)
public:
    // Selected: base in the main colour, icon white; unselected: base white,
    // icon grey. An absent image is skipped.
    void Set_Select(bool isSelect);
    // Bound to the button.
    void OnClick_Button();

    engine::Handle<engine::Image> m_image;
    engine::Handle<engine::Image> m_icon;
};
