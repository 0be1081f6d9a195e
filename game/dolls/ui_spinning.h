#pragma once
// The spinning screen: a wool and a thread put on the wheel are spun into one
// special thread ("spe" + the thread's name), by hand (the player turns the
// wheel until the wool ball is full) or by a spinning doll seated at the
// wheel (up to 600 s, while the player is elsewhere), shortened by a buff
// doll. Both dolls wear per spin and go back to the shelves when the thread
// is taken. The spin itself is saved by the spinning area ("Spinn"); the
// seated dolls under "SpinnDoll" and "BuffDoll"; the takes under "SpinnCount".
//
// How it fails: the finished spin stays saved until the take has granted the
// thread, so a quit behind the double offer brings it back; a take finding
// the wool or the thread gone grants nothing (toast "toast_0102") and keeps
// the spin; a doll with no free shelf place to go back to stays in its seat;
// an unreadable "SpinnCount" counts from 0. Missing scene parts are skipped.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/routine.h"
#include "engine/skeleton/skeleton_component.h"
#include "engine/ui/ui.h"
#include "game/dolls/area_spinning.h"
#include "game/items/save_manager.h"

class Button_BuffDollAdd;
class Button_SpinnDollAdd;
class Button_SpinningAdd;
class GuideUI;
class Item_UI_Doll;
class SpinningGauge;
class SpinningTimer;
class SpinningWheel;
class UI_IconWant;

class UI_Spinning : public SpinningScreenView {
    ENGINE_COMPONENT(UI_Spinning, SpinningScreenView)
public:
    static constexpr int kSpinnDollWear = 5;
    static constexpr int kBuffDollWear = 2;
    static constexpr int kBuffMinHp = 3;       // a buff doll works from this hp
    static constexpr int kDoubleOfferBelow = 30;  // a draw of 0..99 below it offers the double
    static constexpr float kSeatWaitingCut = 0.6f;  // a waiting buff doll when a spin turns automatic
    static constexpr float kBuffFirstCut = 0.8f;    // a spinning doll seated while a buff doll waits
    static constexpr float kSwipeAfterSeconds = 2.0f;
    static constexpr const char* kSpinnCountKey = "SpinnCount";

    // ---- properties
    const std::string& DollCode() const { return m_dollCode; }
    bool IsAuto() const { return m_isAuto; }
    Area_Spinning* AREA() const { return m_area.get(); }
    int COUNT() const { return m_count; }
    int OolCode() const { return m_oolCode; }
    int ThreadCode() const { return m_threadCode; }
    bool IsSpinning() const { return m_isSpinning; }
    void SetIsSpinning(bool value) { m_isSpinning = value; }
    void SetIsBuff(bool value) { m_isBuff = value; }

    // ---- the spin
    void Init(float time, int oolCode, int threadCode, bool isAuto) override;
    void SetGame(float time, bool isAuto, bool isSet);
    void End() override;
    void SetTimerText(float time) override;
    void FinishSpinning();
    void IncreaseGauge();
    bool Can_Spinn() const;
    float Get_GuagePercent() const;
    bool CanGameStart() const { return m_isSpinning; }
    // Wool code, thread code of the two inputs.
    std::vector<int> GetCurrentItemCode() const;
    bool Is_ScrollActive() const;
    void ReSet_Game();
    void Stop_HelpDoll();
    void SetAutoMode();
    void SetManualMode();

    // ---- the seats
    void Decrease_DollHP(const std::string& dollCode);
    void Decrease_BuffDollHP(const std::string& dollCode);
    void Set_Gauge(const std::string& dollCode);
    void Set_SpinnDoll_hp0();
    // True when a returned doll has less than 25 hp.
    bool Return_Dolls();
    void TurnOn_Want();
    void TurnOff_Want();
    void TurnOn_SelectButtons();
    void TurnOff_SelectButtons();
    void TurnOff_SelectBox();
    void TurnOff_aboutSpinnDoll();
    void TurnOff_aboutBuffDoll();

    // ---- the take
    void OnClick_Reward();
    // The tap's take after its draw r of 0..99.
    void OnClick_RewardDraw(int draw);
    void Take(int count);
    void Take_Normal();
    void Take_Double();
    void Show_AD_TakeDouble();
    void Achivement();

    // The wheel of the spinning area; null when the scene has none.
    SpinningWheel* Wheel() const;

    void OnEnable() override;
    void OnDisable() override;

    // ---- scene fields
    engine::Handle<SpinningTimer> m_spinningTimer;
    engine::Handle<SpinningGauge> m_spinningGauge;
    engine::Handle<GuideUI> m_guide;
    engine::Handle<engine::GameObject> m_doll;  // the wheel's running doll (the area's "HelpDoll")
    engine::Handle<engine::GameObject> m_spinnDollSit;
    engine::Handle<engine::GameObject> m_threatSlot1;
    engine::Handle<engine::GameObject> m_threatSlot2;
    engine::Handle<engine::GameObject> m_wantIcon;
    engine::Handle<engine::GameObject> m_rewardIcon;
    engine::Handle<engine::GameObject> m_shelf;
    engine::Handle<engine::GameObject> m_buffDollAddIcon;
    engine::Handle<engine::GameObject> m_slider_spin;
    engine::Handle<engine::GameObject> m_slider_buff;
    engine::Handle<engine::GameObject> m_buffGlitter;

    // ---- state
    engine::Handle<Area_Spinning> m_area;
    int m_oolCode = 0;
    int m_threadCode = 0;
    bool m_isSpinning = false;
    bool m_isAuto = false;
    bool m_isBuff = false;
    int m_count = 1;
    bool m_canSelect_Doll = false;
    std::string m_dollCode;
    std::string m_buffDollCode;

    // The widgets on the scene objects above; null when missing.
    Button_SpinningAdd* WoolInput() const;
    Button_SpinningAdd* ThreadInput() const;
    Button_SpinnDollAdd* SpinnSeat() const;
    Button_BuffDollAdd* BuffSeat() const;
    Item_UI_Doll* SpinnDollThumbnail() const;

private:
    // The wheel's running doll: m_doll, else the wheel's own.
    engine::GameObject* WheelDoll() const;
    bool InputsFilled() const;
    void CopyInputCodes();
    // The spinning doll's record as the screen sees it: the resting
    // thumbnail's, else the seat's saved one; nothing for an empty seat.
    std::optional<SaveManager::SaveDollInfo> SpinnDollRecord() const;
    // Lowers a seat record's hp by `wear` (not below 0) and shows it.
    void Wear(const std::string& seatKey, int wear);
    void ShowSlider(engine::GameObject* slider, int hp);
    void TintGauge();
    void ShowRestingDoll();
    void ShowRewardPicture();
    void FlyThreads(int count);
    // False, with a log line and a toast, when the spin cannot be granted now.
    bool CanTake();
    engine::Routine Allow_Swipe_Later();
};
