#pragma once
// The want bubble over a harvest slot: either an icon of what the slot wants
// (water, turning, healing, the ripe crop) or the running timer as a filling
// ring with the time left as text. A tap on it acts as a tap on the slot.
//
// How it fails: a bubble without a slot shows the time it was given and never
// halves it; a full time of 0 draws no ring and no time; a missing scene part
// (icon, ring, label, rest spot) is skipped.
#include <functional>
#include <string>

#include "engine/core/engine.h"
#include "engine/ui/ui.h"
#include "game/core/resource_manager.h"

#include "game/production/ui_harvest_garden.h"

class UI_IconWant : public engine::Component {
    ENGINE_COMPONENT(UI_IconWant, engine::Component)
public:
    using DelegateFunc = std::function<void()>;

    // The icon form: the timer form, then the icon in place of the time.
    void Initialize(const std::string& iconName, float full, float left, ResourceManager::ATLAS atlas, bool timerOn);
    // The timer form.
    void Initialize(float full, float left, bool timerOn);
    // The timer form at the rest spot.
    void Rest_Set(float full, float left, bool timerOn);
    void Rest_Restore();
    void isTimerOn(bool on);
    void Refresh(float left) { m_fLastTime = left; }
    void Set_HarvestSlot(garden::Slot* slot) { m_harvestSlot = slot; }
    void Set_ClickEffect(DelegateFunc func) { m_funcClick = std::move(func); }
    void OnClick();
    void Set_TimerImage();

    // "<h>h <m>m <s>s" of whole seconds.
    static std::string TimeText(int seconds);

    void Start() override;
    void Update() override;

    DelegateFunc m_funcClick;
    engine::Handle<engine::Image> m_imgIcon;
    engine::Handle<engine::Text> m_textTime;
    engine::Handle<engine::Image> m_imgTimer;
    float m_fFullTime = 0.0f;
    float m_fLastTime = 0.0f;
    bool m_isTimerActive = false;
    engine::Vector3 m_vOriginPos;
    engine::Handle<engine::GameObject> AddIconPos;
    bool m_isInit = false;
    engine::Handle<garden::Slot> m_harvestSlot;

protected:
    void Init();
    void Show(engine::Component* part, bool shown);
};

// The bubble of the harvest screen's own views: the ring follows no slot.
class UI_IconWant_Harvest : public UI_IconWant {
    ENGINE_COMPONENT(UI_IconWant_Harvest, UI_IconWant)
public:
    void Update() override {}
};
