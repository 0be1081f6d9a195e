#include "game/dolls/adventure_lists.h"

#include "game/dolls/ui_adventure.h"

ENGINE_REGISTER(SelectScroll_Adventure) { t.Field("m_ui", &SelectScroll_Adventure::m_ui); }
ENGINE_REGISTER(SelectScroll_SpecialDoll) {}

void SelectScroll_Adventure::Initialize(const std::vector<std::string>&) {}
std::string SelectScroll_Adventure::CodeAt(int) const { return {}; }
void SelectScroll_Adventure::Func_Center(int) {}
void SelectScroll_Adventure::OnEnable() {}

void SelectScroll_SpecialDoll::Initialize(const std::vector<std::string>&, Adventure_DollSlot*) {}
bool SelectScroll_SpecialDoll::IsShown() const { return gameObject()->activeInHierarchy(); }
std::string SelectScroll_SpecialDoll::KeyAt(int) const { return {}; }
void SelectScroll_SpecialDoll::OnClick_Empty() {}
void SelectScroll_SpecialDoll::Func_First() {}
void SelectScroll_SpecialDoll::Func_Center(int) {}
void SelectScroll_SpecialDoll::Func_CenterSound() {}
void SelectScroll_SpecialDoll::Func_MouseUp() {}
void SelectScroll_SpecialDoll::OnDisable() { SelectScroll::OnDisable(); }
void SelectScroll_SpecialDoll::Take(int) {}
UI_Adventure* SelectScroll_SpecialDoll::Screen() const { return nullptr; }
