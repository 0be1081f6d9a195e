#include "game/dolls/yarnbowl_widgets.h"

#include "game/ui/widgets/item_ui.h"
#include "game/ui/widgets/visual_effects.h"

ENGINE_REGISTER(Item_UI_Yarnbowl) {
    t.Field("m_itemUI", &Item_UI_Yarnbowl::m_itemUI);
    t.Field("m_nameText", &Item_UI_Yarnbowl::m_nameText);
    t.Field("m_gaugeAmount", &Item_UI_Yarnbowl::m_gaugeAmount);
    t.Field("m_isScroll", &Item_UI_Yarnbowl::m_isScroll);
    t.Field("m_amount", &Item_UI_Yarnbowl::m_amount);
}

ENGINE_REGISTER(UI_Yarnbowl_Scroll) {
    t.Field("m_root", &UI_Yarnbowl_Scroll::m_root);
    t.Field("m_button", &UI_Yarnbowl_Scroll::m_button);
    t.Field("m_yarnbowlItem", &UI_Yarnbowl_Scroll::m_yarnbowlItem);
    t.Field("m_yarnbowlItemList", &UI_Yarnbowl_Scroll::m_yarnbowlItemList, false);
}

ENGINE_REGISTER(UI_Yarnbowl_Gauge) {
    t.Field("m_currentGauge", &UI_Yarnbowl_Gauge::m_currentGauge);
    t.Field("m_futureGauge", &UI_Yarnbowl_Gauge::m_futureGauge);
    t.Field("m_gaugeText", &UI_Yarnbowl_Gauge::m_gaugeText);
    t.Field("m_colorHEX", &UI_Yarnbowl_Gauge::m_colorHEX);
    t.Field("m_maxCost", &UI_Yarnbowl_Gauge::m_maxCost);
    t.Field("m_changeGaugeValue", &UI_Yarnbowl_Gauge::m_changeGaugeValue, false);
}

ENGINE_REGISTER(UI_Yarnbowl_EffectObject) {
    t.Field("m_eff", &UI_Yarnbowl_EffectObject::m_eff);
    t.Field("m_time", &UI_Yarnbowl_EffectObject::m_time);
    t.Field("m_currentTime", &UI_Yarnbowl_EffectObject::m_currentTime, false);
    t.Field("m_isBase", &UI_Yarnbowl_EffectObject::m_isBase);
}

ENGINE_REGISTER(UI_Yarnbowl_Effect) {
    t.Field("m_effObject", &UI_Yarnbowl_Effect::m_effObject);
    t.Field("m_resources", &UI_Yarnbowl_Effect::m_resources);
    t.Field("m_pos", &UI_Yarnbowl_Effect::m_pos);
    t.Field("m_movePos", &UI_Yarnbowl_Effect::m_movePos);
    t.Field("m_target", &UI_Yarnbowl_Effect::m_target);
    t.Field("m_swirl", &UI_Yarnbowl_Effect::m_swirl);
    t.Field("m_time", &UI_Yarnbowl_Effect::m_time);
    t.Field("m_max", &UI_Yarnbowl_Effect::m_max);
    t.Field("m_min", &UI_Yarnbowl_Effect::m_min);
    t.Field("m_speed", &UI_Yarnbowl_Effect::m_speed);
    t.Field("m_isEnd", &UI_Yarnbowl_Effect::m_isEnd, false);
    t.Field("m_isGo", &UI_Yarnbowl_Effect::m_isGo, false);
}

ENGINE_REGISTER(UI_Yarnbowl_GettingEffect) {
    t.Field("m_effect", &UI_Yarnbowl_GettingEffect::m_effect);
    t.Field("m_terms", &UI_Yarnbowl_GettingEffect::m_terms);
    t.Field("m_isStart", &UI_Yarnbowl_GettingEffect::m_isStart, false);
}

ENGINE_REGISTER(UI_Yarnbowl_Howto) {
    t.Field("m_title", &UI_Yarnbowl_Howto::m_title);
    t.Field("m_info", &UI_Yarnbowl_Howto::m_info);
    t.Field("m_packName", &UI_Yarnbowl_Howto::m_packName);
}

void Item_UI_Yarnbowl::Init_Item(int, int, int, bool) {}
void Item_UI_Yarnbowl::Refresh(int) {}
void Item_UI_Yarnbowl::Refresh_Inven(int) {}
void Item_UI_Yarnbowl::OnClick_Item() {}
void Item_UI_Yarnbowl::ShowCount(int, bool) {}

bool UI_Yarnbowl_Scroll::Add_Item(int, int) { return false; }
void UI_Yarnbowl_Scroll::Remove_Item(int) {}
void UI_Yarnbowl_Scroll::Refresh() {}
void UI_Yarnbowl_Scroll::Celar_InputItemData() {}
void UI_Yarnbowl_Scroll::Enable_Scroll() {}
void UI_Yarnbowl_Scroll::Disable_Scroll() {}
void UI_Yarnbowl_Scroll::TurnOn_Button() {}
int UI_Yarnbowl_Scroll::Count_InScroll(int) const { return 0; }
void UI_Yarnbowl_Scroll::Hide() {}
Item_UI_Yarnbowl* UI_Yarnbowl_Scroll::CellOf(int) { return nullptr; }

void UI_Yarnbowl_Gauge::Init_Gauge(int, int) {}
void UI_Yarnbowl_Gauge::Change_Gauge(int, int) {}
void UI_Yarnbowl_Gauge::Set_Gauge(int) {}
std::string UI_Yarnbowl_Gauge::GaugeText(int, int) const { return {}; }

void UI_Yarnbowl_EffectObject::Update() {}

void UI_Yarnbowl_Effect::Awake() {}
void UI_Yarnbowl_Effect::Update() {}
void UI_Yarnbowl_Effect::Start_GoEffect() {}
void UI_Yarnbowl_Effect::Start_RemainEffect() {}
void UI_Yarnbowl_Effect::End_RemainEffect() {}
void UI_Yarnbowl_Effect::Clear_EffectObjects() {}
void UI_Yarnbowl_Effect::Spawn_Effect(engine::Vector3, float, bool) {}
float UI_Yarnbowl_Effect::PushOffset(float drawn, float) { return drawn; }

void UI_Yarnbowl_GettingEffect::Update() {}
void UI_Yarnbowl_GettingEffect::Start_Effect(std::vector<int>&, int, int, std::function<void(int)>) {}
void UI_Yarnbowl_GettingEffect::OnClick_Effect() {}
void UI_Yarnbowl_GettingEffect::Finish() {}

void UI_Yarnbowl_Howto::Start() {}
