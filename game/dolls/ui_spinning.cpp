#include "game/dolls/ui_spinning.h"

#include "engine/ui/ui_events.h"
#include "game/dolls/item_ui_doll.h"
#include "game/dolls/spinning_gauge.h"
#include "game/dolls/spinning_inputs.h"
#include "game/dolls/spinning_seats.h"
#include "game/dolls/spinning_timer.h"
#include "game/dolls/spinning_wheel.h"
#include "game/production/guide_ui.h"
#include "game/production/ui_icon_want.h"

// Placeholder bodies; the screen's behaviour is filled in with the screen.
ENGINE_REGISTER(UI_Spinning) {
    t.Field("m_spinningTimer", &UI_Spinning::m_spinningTimer);
    t.Field("m_spinningGauge", &UI_Spinning::m_spinningGauge);
    t.Field("m_guide", &UI_Spinning::m_guide);
    t.Field("m_doll", &UI_Spinning::m_doll);
    t.Field("m_spinnDollSit", &UI_Spinning::m_spinnDollSit);
    t.Field("m_threatSlot1", &UI_Spinning::m_threatSlot1);
    t.Field("m_threatSlot2", &UI_Spinning::m_threatSlot2);
    t.Field("m_wantIcon", &UI_Spinning::m_wantIcon);
    t.Field("m_rewardIcon", &UI_Spinning::m_rewardIcon);
    t.Field("m_shelf", &UI_Spinning::m_shelf);
    t.Field("m_buffDollAddIcon", &UI_Spinning::m_buffDollAddIcon);
    t.Field("m_slider_spin", &UI_Spinning::m_slider_spin);
    t.Field("m_slider_buff", &UI_Spinning::m_slider_buff);
    t.Field("m_buffGlitter", &UI_Spinning::m_buffGlitter);
    t.Field("m_area", &UI_Spinning::m_area, false);
    t.Field("m_oolCode", &UI_Spinning::m_oolCode, false);
    t.Field("m_threadCode", &UI_Spinning::m_threadCode, false);
    t.Field("m_isSpinning", &UI_Spinning::m_isSpinning, false);
    t.Field("m_isAuto", &UI_Spinning::m_isAuto, false);
    t.Field("m_isBuff", &UI_Spinning::m_isBuff, false);
    t.Field("m_count", &UI_Spinning::m_count, false);
    t.Field("m_canSelect_Doll", &UI_Spinning::m_canSelect_Doll, false);
    t.Field("m_dollCode", &UI_Spinning::m_dollCode, false);
    t.Field("m_buffDollCode", &UI_Spinning::m_buffDollCode, false);
    engine::DeclareMethod(t, "OnClick_Reward", &UI_Spinning::OnClick_Reward);
}

void UI_Spinning::Init(float, int, int, bool) {}
void UI_Spinning::SetGame(float, bool, bool) {}
void UI_Spinning::End() {}
void UI_Spinning::SetTimerText(float) {}
void UI_Spinning::FinishSpinning() {}
void UI_Spinning::IncreaseGauge() {}
bool UI_Spinning::Can_Spinn() const { return false; }
float UI_Spinning::Get_GuagePercent() const { return 0.0f; }
std::vector<int> UI_Spinning::GetCurrentItemCode() const { return {m_oolCode, m_threadCode}; }
bool UI_Spinning::Is_ScrollActive() const { return false; }
void UI_Spinning::ReSet_Game() {}
void UI_Spinning::Stop_HelpDoll() {}
void UI_Spinning::SetAutoMode() {}
void UI_Spinning::SetManualMode() {}
void UI_Spinning::Decrease_DollHP(const std::string&) {}
void UI_Spinning::Decrease_BuffDollHP(const std::string&) {}
void UI_Spinning::Set_Gauge(const std::string&) {}
void UI_Spinning::Set_SpinnDoll_hp0() {}
bool UI_Spinning::Return_Dolls() { return false; }
void UI_Spinning::TurnOn_Want() {}
void UI_Spinning::TurnOff_Want() {}
void UI_Spinning::TurnOn_SelectButtons() {}
void UI_Spinning::TurnOff_SelectButtons() {}
void UI_Spinning::TurnOff_SelectBox() {}
void UI_Spinning::TurnOff_aboutSpinnDoll() {}
void UI_Spinning::TurnOff_aboutBuffDoll() {}
void UI_Spinning::OnClick_Reward() {}
void UI_Spinning::OnClick_RewardDraw(int) {}
void UI_Spinning::Take(int) {}
void UI_Spinning::Take_Normal() {}
void UI_Spinning::Take_Double() {}
void UI_Spinning::Show_AD_TakeDouble() {}
void UI_Spinning::Achivement() {}
SpinningWheel* UI_Spinning::Wheel() const { return nullptr; }
void UI_Spinning::OnEnable() {}
void UI_Spinning::OnDisable() {}
Button_SpinningAdd* UI_Spinning::WoolInput() const { return nullptr; }
Button_SpinningAdd* UI_Spinning::ThreadInput() const { return nullptr; }
Button_SpinnDollAdd* UI_Spinning::SpinnSeat() const { return nullptr; }
Button_BuffDollAdd* UI_Spinning::BuffSeat() const { return nullptr; }
Item_UI_Doll* UI_Spinning::SpinnDollThumbnail() const { return nullptr; }
