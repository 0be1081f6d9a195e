#include "game/dolls/yarnbowl_pack.h"

#include "game/ui/widgets/item_ui.h"

ENGINE_REGISTER(UI_YarnbowlPack_Item) {
    t.Field("m_slotNum", &UI_YarnbowlPack_Item::m_slotNum);
    t.Field("m_itemUI", &UI_YarnbowlPack_Item::m_itemUI);
    t.Field("m_base", &UI_YarnbowlPack_Item::m_base);
    t.Field("m_color", &UI_YarnbowlPack_Item::m_color);
    t.Field("m_itemCount", &UI_YarnbowlPack_Item::m_itemCount, false);
    t.Field("m_canRecive", &UI_YarnbowlPack_Item::m_canRecive, false);
}

ENGINE_REGISTER(UI_YarnbowlPack) {
    t.Field("m_itemsList", &UI_YarnbowlPack::m_itemsList);
    t.Field("m_title", &UI_YarnbowlPack::m_title);
    t.Field("m_date", &UI_YarnbowlPack::m_date);
    t.Field("m_buttonText", &UI_YarnbowlPack::m_buttonText);
    t.Field("m_warning", &UI_YarnbowlPack::m_warning);
}

void UI_YarnbowlPack_Item::Set_ItemUI() {}
void UI_YarnbowlPack_Item::Init_Item() {}
void UI_YarnbowlPack_Item::Update_Recive(bool) {}
void UI_YarnbowlPack_Item::Get_Item() {}
void UI_YarnbowlPack_Item::OnClick_Item() {}
void UI_YarnbowlPack_Item::OnClick_Spe() {}
UI_Yarnbowl* UI_YarnbowlPack_Item::Yarnbowl() { return nullptr; }
YarnbowlDataController* UI_YarnbowlPack_Item::Controller() { return nullptr; }
void UI_YarnbowlPack_Item::ShowIcon(bool) {}

void UI_YarnbowlPack::OnEnable() { Show_Pack(); }
void UI_YarnbowlPack::Show_Pack() {}
void UI_YarnbowlPack::Set_Text() {}
void UI_YarnbowlPack::OnClick_Reset() {}
void UI_YarnbowlPack::Reset_Pack() {}
void UI_YarnbowlPack::Reset_PackItems() {}
engine::Vector3 UI_YarnbowlPack::Get_Pos_Items(int) { return {}; }
UI_Yarnbowl* UI_YarnbowlPack::Yarnbowl() { return nullptr; }
