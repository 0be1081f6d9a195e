#include "game/dolls/spinning_inputs.h"

// Placeholder bodies; the inputs' behaviour is filled in with the inputs.
ENGINE_REGISTER(Button_SpinningAdd) {}
ENGINE_REGISTER(Slot_SpinningAdd) {}
ENGINE_REGISTER(SelectScroll_Spin) {}
ENGINE_REGISTER(SelectScroll_SpinnDoll) {}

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
