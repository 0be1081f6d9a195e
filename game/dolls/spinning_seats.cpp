#include "game/dolls/spinning_seats.h"

// Placeholder bodies; the seats' behaviour is filled in with the seats.
ENGINE_REGISTER(Button_DollAdd) {}
ENGINE_REGISTER(Button_SpinnDollAdd) {}
ENGINE_REGISTER(Button_BuffDollAdd) {}

void Button_DollAdd::OnClick() {}
void Button_DollAdd::Set_Select() {}
void Button_DollAdd::Select_Threat(int) {}
bool Button_DollAdd::Remove_Shelf(const std::string&) { return false; }
void Button_DollAdd::Remove_Doll(const std::string&) {}
void Button_DollAdd::Start() {}
UI_Spinning* Button_DollAdd::Screen() const { return nullptr; }
SelectScroll_Spin* Button_DollAdd::Chooser() const { return nullptr; }
void Button_DollAdd::ShowChooser(bool) {}

void Button_SpinnDollAdd::Init(const std::string&) {}
void Button_SpinnDollAdd::OnClick() {}
void Button_SpinnDollAdd::Set_Select() {}
void Button_SpinnDollAdd::Select_Doll(const std::string&) {}
void Button_SpinnDollAdd::Add_Item(const std::string&) {}
void Button_SpinnDollAdd::Stop_HelpDoll() {}
void Button_SpinnDollAdd::Start_ColliderTick() {}

void Button_BuffDollAdd::Init(const std::string&) {}
void Button_BuffDollAdd::Set_Select() {}
void Button_BuffDollAdd::Select_Doll(const std::string&) {}
void Button_BuffDollAdd::Add_Item(const std::string&) {}
void Button_BuffDollAdd::Reset() {}
