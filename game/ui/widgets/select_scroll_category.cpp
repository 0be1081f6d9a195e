/*
 * A click on a category button unmarks the whole row it sits in and then marks the clicked button.
 * The mark lives only in the image colours; no selected flag or index is stored here.
 */
#include "game/ui/widgets/select_scroll_category.h"

#include "game/ui/widgets/constant.h"

ENGINE_REGISTER(SelectScroll_Category) { t.Field("m_btns", &SelectScroll_Category::m_btns); }

ENGINE_REGISTER(SelectScroll_CategoryBtn) {
    t.Field("m_image", &SelectScroll_CategoryBtn::m_image);
    t.Field("m_icon", &SelectScroll_CategoryBtn::m_icon);
    engine::DeclareMethod(t, "OnClick_Button", &SelectScroll_CategoryBtn::OnClick_Button);
}

void SelectScroll_Category::Change_UnSelectButtons() {
    for (const auto& button : m_btns)
        if (SelectScroll_CategoryBtn* b = button.get()) b->Set_Select(false);
}

void SelectScroll_CategoryBtn::Set_Select(bool isSelect) {
    if (engine::Image* base = m_image.get()) base->SetColor(isSelect ? Constant::g_colMain : Constant::g_colRealWhite);
    if (engine::Image* icon = m_icon.get()) icon->SetColor(isSelect ? Constant::g_colRealWhite : Constant::g_colGrey);
}

void SelectScroll_CategoryBtn::OnClick_Button() {
    // The clearing pass also repaints this button when the row lists it, so it must run before
    // Set_Select(true).
    if (auto* row = GetComponentInParent<SelectScroll_Category>(true)) row->Change_UnSelectButtons();
    Set_Select(true);
}
