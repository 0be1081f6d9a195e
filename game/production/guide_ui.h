#pragma once
// The circling finger hint: shows a few loops of the gesture over a circle,
// pauses 1.5 s after each, rests hidden for 15 s, and guides again, until
// the player starts the gesture (Set_PlayerMove). Used by the roasting and
// the spinning screens. The component stays active while its hint object is
// shown and hidden.
//
// How it fails: without a finger or a centre the hint only shows and hides.
#include "engine/core/engine.h"
#include "engine/core/routine.h"

class GuideUI : public engine::Component {
    ENGINE_COMPONENT(GuideUI, engine::Component)
public:
    static constexpr float kPause = 1.5f;
    static constexpr float kRest = 15.0f;
    static constexpr float kArrival = 10.0f;

    void Set_Enabled();
    void Set_Disabled();
    void Set_PlayerMove();

    bool IsGuiding() const { return m_isGuiding; }
    bool IsShown() const;

    int m_maxCount = 0;
    float m_speed = 0.0f;
    engine::Handle<engine::GameObject> m_guideUI;
    engine::Handle<engine::GameObject> m_fingerObj;
    engine::Handle<engine::Transform> m_center;
    engine::Handle<engine::Transform> m_endPos;
    float m_angle = 0.0f;
    float m_startAngle = 0.0f;
    float m_radius = 0.0f;
    int m_count = 0;
    bool m_canMove = false;
    bool m_isPlayerMoving = false;
    bool m_isGuiding = false;
    bool m_isCounting = false;

public:  // life cycle
    void OnEnable() override;
    void Update() override;

private:
    void Move_Finger();
    void Place_Finger();
    engine::Routine Rest();
    engine::Routine Arrive();
};

// Holds the hint's object for the screens that show it.
class GuideDrag : public engine::Component {
    ENGINE_COMPONENT(GuideDrag, engine::Component)
public:
    engine::Handle<engine::GameObject> m_objGuide;
};
