#pragma once
// The cat that now and then naps in the doll workshop (Area_Doll::Spawn_Cat
// shows its object). Each appearance rolls 0..9: below 5 it says "mya" once,
// else it sleeps ("zzz", looping). A tap, when nothing lies over the
// workshop, asks for a rewarded video (or spends an ad-skip ticket); the
// reward is a heart on 40 rolls of 100, else 20 to 49 hundredths of a dollar,
// floated over the cat, and the cat leaves 3 s later.
//
// How it fails: a video not watched or not ready grants nothing and the cat
// stays tappable; a missing collider, skeleton, sound or effect template is
// skipped (the effect falls back to the shared "ToastEffect" template); no
// collider while the scripted opening runs.
#include <string>

#include "engine/core/engine.h"
#include "engine/world/world.h"

class ADCat : public engine::Component, public engine::ColliderHandler {
    ENGINE_COMPONENT(ADCat, engine::Component)
public:
    static constexpr const char* kAwakeAnimation = "mya";
    static constexpr const char* kSleepAnimation = "zzz";
    static constexpr const char* kAwakeSound = "sfx_cat1";
    static constexpr const char* kSleepSound = "sfx_cat2";
    static constexpr const char* kRewardToast = "toast_0005";
    static constexpr float kLeaveSeconds = 3.0f;

    // Rolls of the appearance (0..9) from this one on sleep.
    static constexpr int kFirstSleepRoll = 5;
    static bool Sleeps(int stateNum) { return stateNum >= kFirstSleepRoll; }

    // What a reward roll of 0..99 gives: below 40 one heart; otherwise the
    // cents roll (20..49, hundredths of a dollar).
    struct Gift {
        const char* kind;  // "Heart" or "Dollar", as the toast effect reads it
        int amount;
    };
    static constexpr int kHeartRolls = 40;
    static constexpr int kMinCents = 20, kMaxCents = 49;
    static Gift GiftFor(int roll, int cents) { return roll < kHeartRolls ? Gift{"Heart", 1} : Gift{"Dollar", cents}; }

    // True when no popup, note book, shop or doll-making, repair or shelf
    // panel lies over the workshop.
    static bool CanTap();
    // The video's success: grants the gift, floats it, and leaves 3 s later.
    void Reward();

    void OnMouseDown() override;
    void OnMouseUpAsButton() override;

    // The flying reward effect (a GetToastEffect object), set on the scene object.
    engine::Handle<engine::GameObject> m_moneyEffect;
    // The roll of the current appearance.
    int m_StateNum = 0;

public:  // life cycle
    void OnEnable() override;

private:
    void SetCollider(bool on);
    void Play(const char* animation, bool loop);
    void Play_Sound(const std::string& clip);
    void Show_Effect(const Gift& gift);
    engine::Routine Leave();

    bool m_isClick = false;
};
