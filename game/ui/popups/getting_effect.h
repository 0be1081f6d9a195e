#pragma once
// The collect animation: copies of a picture burst out on a ring around it,
// pause, then fly to a goal (usually the main screen's shop button) while
// shrinking, and vanish there. It only shows what the caller already
// granted. An effect without a user-interface picture only hides its world
// sprite and spawns nothing; a piece template the data lacks is logged and
// that piece is skipped.
#include <vector>

#include "engine/core/routine.h"
#include "engine/ui/ui.h"
#include "engine/world/world.h"
#include "game/ui/widgets/screen_services.h"

// The collect effect's button; nothing reads its flags.
class GettingButton : public engine::Component {
    ENGINE_COMPONENT(GettingButton, engine::Component)
public:
    bool m_canIncrease = false;
    bool m_canDecrease = false;
};

// One flying copy, added at run time.
class GettingPiece : public engine::Component {
    ENGINE_COMPONENT(GettingPiece, engine::Component)
public:
    // |cos| of the burst clock below which the piece stands still.
    static constexpr float kStandStill = 0.85f;
    static constexpr float kArrived = 1.5f;
    static constexpr float kShrink = 0.99f;

    float mspeed = 1.0f;
    float radius = 10.0f;
    float runningTime = 0.0f;
    engine::Vector3 m_goalPos;
    engine::Vector3 m_finalGoalPos;
    float m_speed = 6000.0f;
    float m_speed2 = 3600.0f;
    bool m_isArriveFirstGoal = false;
    bool m_isSingled = false;

public:  // life cycle
    void Update() override;

private:
    engine::Routine ArriveFirstGoal(float seconds);
};

class GettingEffect : public engine::Component {
    ENGINE_COMPONENT(GettingEffect, engine::Component)
public:
    static constexpr float kSpawnDelay = 0.2f;
    static constexpr const char* kPieceTemplate = "GettingPiece";

    void Init_GettingEffect(int count, engine::Transform* goal, engine::GameObject* pieceTemplate);
    void Init_GettingEffect(int count, engine::Transform* goal, AreaFlag flag,
                            engine::GameObject* pieceTemplate);
    // Bound to the effect's button: once per animator state "isClicked".
    void OnClick();

    // Offset of ring piece i of count: whole degrees apart, at distance dist.
    static engine::Vector3 RingOffset(int i, int count, float dist);

    engine::Handle<engine::Image> m_currentImage;
    engine::Handle<engine::SpriteRenderer> m_currentSprite;
    std::vector<engine::Handle<engine::GameObject>> m_gettingList;
    int m_count = 0;
    float m_dist = 0.0f;
    engine::Handle<engine::Transform> m_finalGoal;
    bool m_isStart = false;
    AreaFlag m_flag = AreaFlag::Title;
    engine::Handle<engine::GameObject> m_object;
    engine::Handle<engine::Transform> m_parent;

private:
    engine::Routine TimedStep();
    void Spawn(engine::Vector3 firstGoal, bool single);
};
