#pragma once
// The roasting screen: the leaf slot on the pot, the start button, the
// stirring gauge and finger hint of a batch by hand, the auto roaster with its
// count selector, and the ready bubble whose tap grants the roasted tea (times
// the grade, sometimes doubled after a video). The batch and its saved record
// belong to the roasting area; the screen draws the area's state (Idle,
// Running, Ready) and moves it on.
//
// How it fails: a reward is granted only while the area holds a Ready batch,
// and the batch is cleared in the same step that grants it, so a double
// offer left open, a video not watched or a reload behind the popup can
// neither lose nor repeat it (a video not watched takes the plain amount).
// A leaf without a roasting row does not start; an auto roaster without a
// material-shop row in dollars or hearts is not sold. Missing scene parts
// are skipped.
#include <string>

#include "engine/core/engine.h"
#include "engine/core/routine.h"
#include "engine/skeleton/skeleton_component.h"
#include "engine/ui/ui.h"
#include "game/production/roasting_views.h"

class Area_Roasting;
class Button_RoastingAdd;
class GuideUI;
class RoastingGuage;
class RoastingPot;
class RoastingTimer;
class UI_Roasting_Machine;

class UI_Roasting : public RoastingScreenView {
    ENGINE_COMPONENT(UI_Roasting, RoastingScreenView)
public:
    static constexpr int kMaxCount = 5;
    static constexpr int kWearPerLeaf = 25;
    static constexpr float kSecondsPerLeaf = 120.0f;
    static constexpr int kMaxReward = 15;
    static constexpr int kDoubleOfferChance = 29;  // a draw of 0..99 at or below it offers the double
    static constexpr const char* kMachine = "machine_roast";
    static constexpr const char* kReadyTitle = "system_roasted";

    // ---- properties
    int ITEM_COUNT() const { return m_count; }
    void SetITEM_COUNT(int count) { m_count = count; }
    int ITEM_CODE() const { return m_itemCode; }
    void SetITEM_CODE(int code) { m_itemCode = code; }
    float TIME() const { return m_time; }
    void SetTIME(float time) { m_time = time; }
    bool IsAuto() const override { return m_isAuto; }
    void SetIsAuto(bool isAuto) { m_isAuto = isAuto; }
    Area_Roasting* AREA() const;
    bool CanSwitch() const { return m_canSwitch; }

    // ---- drawing
    void Init(float time, int itemCode, int count, bool isAuto) override;
    void SetTimerText(float time) override;
    void Init_State();
    void Change_State();
    void SetAutoMode();
    void SetManualMode();
    void Set_DisplayCount(int itemCode, int count);

    // ---- a batch
    void OnClick_GameStart();
    // False when nothing started (no leaf, no roasting row, too few leaves).
    bool Start_Roasting();
    void EndGame() override;
    bool CanGameStart() const;
    bool CanRoasting() const override { return m_canRoasting; }
    void UpdateUI() override;
    void TurnOffGuide() override;
    void Play_FireSound() override;
    void Pause_FireSound() override;

    // ---- the reward
    void OnClick_Reward();
    void Take(int count);
    void Take_Normal();
    void Take_Double();
    void Show_AD();
    void Show_AD_TakeDouble();
    void ReStart_Game();
    void Achivement();
    // The reward of a SUCCESS or NORMAL batch before any doubling: count x the
    // multiplier (3 above 90, 2 from 61, else 1; NORMAL always 1), at most 15.
    static int RewardTotal(int count, bool success, int draw);

    // ---- the count selector (auto roaster only)
    void Set_Count_Increase();
    void Set_Count_Decrease();
    void Set_Count_Reset();

    // ---- the auto roaster's purchase and upkeep
    void OnClick_AddIcon();
    void Buy_Machine();
    void Refresh_Init();
    void Repair_Machine();
    void Decrease_Endurance();

    // The stirring pot of the roasting area.
    RoastingPot* Pot() const;

    void OnEnable() override;
    void OnDisable() override;

    engine::Handle<RoastingTimer> m_roastingTimer;
    engine::Handle<RoastingGuage> m_roastingGuage;
    engine::Handle<GuideUI> m_roastingGuideUI;
    engine::Handle<engine::GameObject> m_upgradePot;
    engine::Handle<engine::GameObject> m_spoon;
    engine::Handle<UI_Roasting_Machine> m_machine;
    engine::Handle<engine::GameObject> m_gaugeWantIcon;
    engine::Handle<Button_RoastingAdd> m_itemAddButton;
    engine::Handle<engine::GameObject> m_rewardIcon;
    engine::Handle<engine::Image> m_rewardImage;
    engine::Handle<engine::GameObject> m_startButton;
    engine::Handle<engine::SkeletonGraphic> m_fire;
    engine::Handle<engine::Text> m_autoUpgradeText;
    engine::Handle<engine::Text> m_startButtonText;
    engine::Handle<engine::Text> m_countText;
    engine::Handle<engine::Text> m_machineText;
    engine::Handle<engine::GameObject> m_displayCount;
    engine::Handle<engine::GameObject> m_rewardEffect;

    int m_count = 0;
    int m_itemCode = 0;
    float m_time = 0.0f;
    bool m_isAuto = false;
    bool m_canRoasting = false;
    bool m_canSwitch = false;
    bool m_isReset = false;
    int m_countTmp = 0;

private:
    bool OwnsMachine() const;
    int MachineDurability() const;
    bool IsReady() const;
    void ShowIdle();
    void ShowFire(bool shown);
    void ShowCountSelector(bool shown);
    void SetCountLabel();
    void OfferRepair(const char* popupCode, int price);
    void PlayRewardEffect(int rewardCode, int count);
    engine::GameObject* UpgradeButton() const;
    engine::Routine LockMoves(bool byHand, bool isAuto);
};
