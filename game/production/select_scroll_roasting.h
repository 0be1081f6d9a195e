#pragma once
// The leaf picker of the roasting screen: one cell per roastable leaf the
// player owns, named "Pick_<variable name>". Lifting the pointer on the
// centred leaf hands its code to the leaf slot and sets the batch back to one
// leaf; hiding the list reports -1, which the slot ignores.
#include <vector>

#include "game/ui/widgets/select_scroll.h"

class Button_RoastingAdd;

class SelectScroll_Roasting : public SelectScroll {
    ENGINE_COMPONENT(SelectScroll_Roasting, SelectScroll)
public:
    void Initialize(const std::vector<int>& codes, Func callback);
    void Func_MouseUp() override;
    void OnClick_Empty();

    engine::Handle<Button_RoastingAdd> m_addButton;

private:
    void NameCells();
};
