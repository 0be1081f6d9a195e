#include "game/dolls/spinning_inputs.h"

#include "engine/ui/ui_events.h"

// Placeholder bodies; the inputs' behaviour is filled in with the inputs.
ENGINE_REGISTER(Button_SpinningAdd) {
    t.Field("m_itemSelect", &Button_SpinningAdd::m_itemSelect);
    t.Field("m_strItemType", &Button_SpinningAdd::m_strItemType);
    t.Field("m_itemSlot", &Button_SpinningAdd::m_itemSlot);
    t.Field("m_buttonImage", &Button_SpinningAdd::m_buttonImage);
    t.Field("m_itemCode", &Button_SpinningAdd::m_itemCode, false);
    t.Field("m_isItemHere", &Button_SpinningAdd::m_isItemHere, false);
    engine::DeclareMethod(t, "OnClick", &Button_SpinningAdd::OnClick);
}
ENGINE_REGISTER(Slot_SpinningAdd) {
    t.Field("m_spine", &Slot_SpinningAdd::m_spine);
    t.Field("m_spineIcon", &Slot_SpinningAdd::m_spineIcon);
    t.Field("m_sprite", &Slot_SpinningAdd::m_sprite);
    t.Field("m_line", &Slot_SpinningAdd::m_line);
}
ENGINE_REGISTER(SelectScroll_Spin) {
    t.Field("m_addButton", &SelectScroll_Spin::m_addButton);
    t.Field("m_seat", &SelectScroll_Spin::m_seat);
    engine::DeclareMethod(t, "OnClick_Empty", &SelectScroll_Spin::OnClick_Empty);
}
ENGINE_REGISTER(SelectScroll_SpinnDoll) {
    engine::DeclareMethod(t, "OnClick_Empty", &SelectScroll_SpinnDoll::OnClick_Empty);
}

void Button_SpinningAdd::Init(int) {}
void Button_SpinningAdd::OnClick() {}
void Button_SpinningAdd::Set_Select() {}
void Button_SpinningAdd::Select_Threat(int) {}
void Button_SpinningAdd::Add_Item(int) {}
void Button_SpinningAdd::SetIcon_PlusMode() {}
void Button_SpinningAdd::SetIcon_Reset() {}
void Button_SpinningAdd::Reset() {}

bool Slot_SpinningAdd::Initialize(int itemCode) { return Item::Initialize(itemCode); }
void Slot_SpinningAdd::Set_RenderType(Render_Type) {}

void SelectScroll_Spin::Initialize(const std::vector<int>&, Func, const std::string&) {}
void SelectScroll_Spin::Initialize(const std::vector<std::string>&, engine::GameObject*, Func_doll) {}
void SelectScroll_Spin::Init_Doll_withHP(const std::string&) {}
void SelectScroll_Spin::Init_Doll(const std::string&) {}
void SelectScroll_Spin::Init_AddButton() {}
void SelectScroll_Spin::Reset_Seat() {}
void SelectScroll_Spin::OnClick_Empty() {}
void SelectScroll_Spin::Func_First() {}
void SelectScroll_Spin::Func_Center(int) {}
void SelectScroll_Spin::Func_MouseUp() {}
void SelectScroll_Spin::OnEnable() { SelectScroll::OnEnable(); }
void SelectScroll_Spin::OnDisable() { SelectScroll::OnDisable(); }
void SelectScroll_Spin::Update() { SelectScroll::Update(); }

void SelectScroll_SpinnDoll::Initialize(const std::vector<int>&, Func, int, int) {}
void SelectScroll_SpinnDoll::OnClick_Empty() {}
void SelectScroll_SpinnDoll::Func_MouseUp() {}
void SelectScroll_SpinnDoll::OnEnable() { SelectScroll::OnEnable(); }
void SelectScroll_SpinnDoll::OnDisable() { SelectScroll::OnDisable(); }
void SelectScroll_SpinnDoll::Update() { SelectScroll::Update(); }
