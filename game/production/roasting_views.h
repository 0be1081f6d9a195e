#pragma once
// What the roasting area, gauge and pot ask of the roasting screen. They
// drive the screen through this component, so the batch and the mini-game
// build and test without it; the screen (UI_Roasting) derives from it.
// Every call defaults to the least: no batch running, by hand, nothing drawn.
#include "engine/core/engine.h"

class RoastingScreenView : public engine::Component {
    ENGINE_COMPONENT(RoastingScreenView, engine::Component)
public:
    // ---- asked by the area
    // The countdown label (RoastingTimer::SetTimerText).
    virtual void SetTimerText(float time) {}
    // The batch's end while the screen is shown.
    virtual void EndGame() {}
    // Redraws the screen from the area's batch after a reload.
    virtual void Init(float time, int itemCode, int count, bool isAuto) {}

    // ---- asked by the gauge and the pot
    // A batch runs: stirring and the drain work only then.
    virtual bool CanRoasting() const { return false; }
    // The screen is in auto mode (the pot turns by itself).
    virtual bool IsAuto() const { return false; }
    // One stirring step: the gauge rises once.
    virtual void UpdateUI() {}
    // The player started stirring: the finger hint stops.
    virtual void TurnOffGuide() {}
    // The fire's looping sound on the screen's own source.
    virtual void Play_FireSound() {}
    virtual void Pause_FireSound() {}
};
