#pragma once
// The yarn bowl screen's feeding widgets: item cells (inventory and basket),
// the basket, the points gauge, the swirl and particle effect, the reward
// flight and the how-to page. All timing runs on the game's scaled frame time.
//
// How it fails: nothing throws. A cell whose item the table lacks shows its
// code as its name. A widget without one of its scene parts skips that part.
// Without the screen above it a basket keeps its pieces to itself and a tapped
// cell does nothing (logged). A reward flight hands its reward over once: a
// tap ends it, and the timer then gives nothing more.
// An effect without pictures spawns plain copies of its template; an emitter
// step that is not a positive number ends a flight at once.
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/ui.h"

class Item_UI;
class MoveSwirl;
class UI_Yarnbowl;
class UI_Yarnbowl_Scroll;

class Item_UI_Yarnbowl : public engine::Component {
    ENGINE_COMPONENT(Item_UI_Yarnbowl, engine::Component)
public:
    void Init_Item(int itemCode, int amount, int count, bool isScroll);
    // Basket cells: the pieces, hidden at 1.
    void Refresh(int count);
    // Inventory cells: the pieces still to be put in.
    void Refresh_Inven(int count);
    void OnClick_Item();

    int ITEM_CODE() const { return m_itemCode; }
    int AMOUNT() const { return m_amount; }

    engine::Handle<Item_UI> m_itemUI;
    engine::Handle<engine::Text> m_nameText, m_gaugeAmount;
    bool m_isScroll = false;
    int m_amount = 0;
    engine::Handle<UI_Yarnbowl> m_yarnbowl;
    engine::Handle<UI_Yarnbowl_Scroll> m_scroll;

private:
    void ShowCount(int count, bool shown);

    int m_itemCode = 0;
};

class UI_Yarnbowl_Scroll : public engine::Component {
    ENGINE_COMPONENT(UI_Yarnbowl_Scroll, engine::Component)
public:
    // One more piece; false (toast "system_0164") when all owned pieces are in.
    bool Add_Item(int itemCode, int amount);
    void Remove_Item(int itemCode);
    void Refresh();
    void Celar_InputItemData();
    void Enable_Scroll();
    void Disable_Scroll();
    void TurnOn_Button();

    // (code, pieces) in the order put in.
    const std::vector<std::pair<int, int>>& InputItems() const { return m_inputItemData; }
    int Count_InScroll(int itemCode) const;

    engine::Handle<engine::GameObject> m_root, m_button, m_yarnbowlItem;
    std::vector<engine::Handle<Item_UI_Yarnbowl>> m_yarnbowlItemList;
    engine::Handle<UI_Yarnbowl> m_yarnbowl;

private:
    void Hide();
    bool AddCell(int itemCode, int amount);

    std::vector<std::pair<int, int>> m_inputItemData;
};

class UI_Yarnbowl_Gauge : public engine::Component {
    ENGINE_COMPONENT(UI_Yarnbowl_Gauge, engine::Component)
public:
    void Init_Gauge(int current, int max);
    void Change_Gauge(int amount, int total);
    void Set_Gauge(int current);

    // "400<color=#ff8800>(+150)</color>/1000"; no bracket when nothing waits.
    std::string GaugeText(int current, int pending) const;

    engine::Handle<engine::Slider> m_currentGauge, m_futureGauge;
    engine::Handle<engine::Text> m_gaugeText;
    std::string m_colorHEX = "ff8a3d";
    int m_maxCost = 1000;
    float m_changeGaugeValue = 0.0f;

private:
    void SetSliders(float max, float current, float future);

    int m_current = 0;  // the points, also beyond the slider's end
};

// One particle: it removes itself once it has lived m_time seconds; the
// template (m_isBase) never does.
class UI_Yarnbowl_EffectObject : public engine::Component {
    ENGINE_COMPONENT(UI_Yarnbowl_EffectObject, engine::Component)
public:
    void Update() override;
    engine::Image* EffectImage() const { return m_eff.get(); }
    bool IsBase() const { return m_isBase; }

    engine::Handle<engine::Image> m_eff;
    float m_time = 4.0f;
    float m_currentTime = 0.0f;
    bool m_isBase = false;
};

class UI_Yarnbowl_Effect : public engine::Component {
    ENGINE_COMPONENT(UI_Yarnbowl_Effect, engine::Component)
public:
    // Waiting particles come this many spawn intervals apart, spread wider.
    static constexpr float kRemainIntervalFactor = 3.5f;
    static constexpr float kRemainSpread = 1.8f;
    static constexpr float kRemainAnimSpeed = 0.25f;
    static constexpr float kGoSpread = 0.5f;
    static constexpr float kGoSwirlFactor = 7.0f;

    void Awake() override;
    void Update() override;

    void Start_GoEffect();
    void Start_RemainEffect();
    void End_RemainEffect();
    void Clear_EffectObjects();
    void Spawn_Effect(engine::Vector3 position, float scale, bool isRemain);

    // An offset drawn in [-max, max], pushed out by `min` when smaller than it.
    static float PushOffset(float drawn, float min);
    bool IsIdle() const { return m_isEnd; }
    bool IsFlying() const { return m_isGo; }

    engine::Handle<engine::GameObject> m_effObject;
    // Sprite names of the Icon atlas; the generated fluff unless the scene names others.
    std::vector<std::string> m_resources = {"yarnbowl_fluff_1", "yarnbowl_fluff_2", "yarnbowl_fluff_3"};
    engine::Handle<engine::Transform> m_pos, m_movePos, m_target;
    std::vector<engine::Handle<MoveSwirl>> m_swirl;
    float m_time = 0.1f;
    float m_max = 0.6f;
    float m_min = 0.3f;
    float m_speed = 0.08f;

    std::vector<engine::Handle<engine::GameObject>> m_effObjectList;
    float m_currentTime = 0.0f;
    float m_totalTime = 0.0f;
    bool m_isEnd = true;
    bool m_isGo = false;

private:
    void Fly();
    static float Distance(engine::Vector3 a, engine::Vector3 b);

    bool m_isTemplateLogged = false;
};

class UI_Yarnbowl_GettingEffect : public engine::Component {
    ENGINE_COMPONENT(UI_Yarnbowl_GettingEffect, engine::Component)
public:
    void Update() override;
    // Flies the moving object over the queued positions within m_terms, then
    // calls func(reward) and hides.
    void Start_Effect(std::vector<int>& items, int getItemNum, int reward, std::function<void(int)> func);
    void OnClick_Effect();

    engine::Handle<engine::GameObject> m_effect;
    float m_terms = 1.0f;
    float m_currentTime = 0.0f;
    int m_reward = 0;
    bool m_isStart = false;
    engine::Handle<UI_Yarnbowl> m_yarnbowlUI;
    std::deque<int> m_popItemNums;

private:
    void MoveTo(int slotNum);
    void Finish();

    std::function<void(int)> m_endFunc;
};

class UI_Yarnbowl_Howto : public engine::Component {
    ENGINE_COMPONENT(UI_Yarnbowl_Howto, engine::Component)
public:
    void Start() override;

    engine::Handle<engine::Text> m_title, m_info, m_packName;
};
