#include "game/dolls/ui_yarnbowl.h"

ENGINE_REGISTER(UI_Yarnbowl) {
    t.Field("m_changeCost", &UI_Yarnbowl::m_changeCost, false);
}

// TODO(dolls): the screen's bodies follow; these answer harmlessly meanwhile.
std::string UI_Yarnbowl::RateOfRoll(int) { return "E"; }
std::string UI_Yarnbowl::Rate2OfRoll(int) { return "D2"; }
std::string UI_Yarnbowl::RateName(RATE) { return "S"; }
std::string UI_Yarnbowl::RateName(RATE2) { return "A2"; }
std::string UI_Yarnbowl::SeasonEndText(const std::string&) { return {}; }
void UI_Yarnbowl::GetYarnBowlData() {}
void UI_Yarnbowl::Load_Table(const engine::Json*, int) {}
int UI_Yarnbowl::Today() { return -1; }
UI_Yarnbowl::Row UI_Yarnbowl::Get_RandomItem_fromGroupItemList(int, int& itemCode) {
    itemCode = 0;
    return nullptr;
}
int UI_Yarnbowl::Get_ItemCode_fromRate(const Group&, const std::string&) { return 0; }
UI_Yarnbowl::Row UI_Yarnbowl::Get_Data(int, int) { return nullptr; }
void UI_Yarnbowl::Refresh_ItemList_toSaveData(int, int) {}
std::string UI_Yarnbowl::Get_CurrentSeasonEndDay() { return {}; }
bool UI_Yarnbowl::Add_Item_Scroll(int) { return false; }
void UI_Yarnbowl::Change_GaugeValue(int points) { m_changeCost += points; }
void UI_Yarnbowl::Start_Effect_Remain() {}
void UI_Yarnbowl::End_Effect() {}
void UI_Yarnbowl::Refresh_Items() {}
void UI_Yarnbowl::OnClick_FillYarnbowl() {}
bool UI_Yarnbowl::Recive_Item() { return false; }
void UI_Yarnbowl::End_Effect(int) {}
void UI_Yarnbowl::Check_Reset() {}
void UI_Yarnbowl::Set_Text() {}
void UI_Yarnbowl::Set_Inven() {}
void UI_Yarnbowl::Clear_Inven() {}
void UI_Yarnbowl::Add_Item(int) {}
void UI_Yarnbowl::OnClick_Back() {}
void UI_Yarnbowl::OnClick_Howto() {}
void UI_Yarnbowl::Open_PackUI() {}
YarnbowlDataController* UI_Yarnbowl::DataController() { return m_dataController.get(); }
int UI_Yarnbowl::FillPoints(int) const { return 0; }
void UI_Yarnbowl::Awake() {}
void UI_Yarnbowl::OnEnable() {}
void UI_Yarnbowl::OnDisable() {}
void UI_Yarnbowl::Update() {}
