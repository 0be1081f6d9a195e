#include "game/dolls/spinning_seats.h"

#include "engine/ui/ui_events.h"

// Placeholder bodies; the seats' behaviour is filled in with the seats.
ENGINE_REGISTER(Button_DollAdd) {
    t.Field("m_selectScroll", &Button_DollAdd::m_selectScroll);
    t.Field("m_itemCode", &Button_DollAdd::m_itemCode, false);
    t.Field("m_code", &Button_DollAdd::m_code, false);
    t.Field("m_isItemHere", &Button_DollAdd::m_isItemHere, false);
    engine::DeclareMethod(t, "OnClick", &Button_DollAdd::OnClick);
}
ENGINE_REGISTER(Button_SpinnDollAdd) {}
ENGINE_REGISTER(Button_BuffDollAdd) {
    t.Field("m_doll", &Button_BuffDollAdd::m_doll);
}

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
