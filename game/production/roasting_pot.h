#pragma once
// The roasting pot: by hand, circling a finger over it turns it (after three
// frames of speeding up) and each turn is one stirring step of the gauge; the
// leaves in it mirror the stroke's direction. In the auto roaster it turns
// by itself. Released or left alone it eases back upright.
//
// How it fails: without a screen nothing runs, so the pot never turns; a
// leaf without a colour leaves the tint as it was.
#include "engine/core/engine.h"
#include "engine/world/world_physics.h"

class RoastingScreenView;
class SoundResource;

class RoastingPot : public engine::Component {
    ENGINE_COMPONENT(RoastingPot, engine::Component)
public:
    void Play_Sound();
    void Stop_Sound();
    void TurnOn_Tea(int itemCode);
    void TurnOff_Tea();
    bool IsInputPositionInArea(engine::Vector3 point) const;
    // The stroke from start to end turns clockwise.
    bool CanPotRotate(engine::Vector3 start, engine::Vector3 end) const;
    void TurnTeaDirection(bool isCW);
    void PotRotate(float speed, float dir);
    void PotStop(engine::Vector3 position);

    float Speed() const { return m_speed; }

    engine::Handle<RoastingScreenView> m_roastingUI;
    engine::Handle<engine::GameObject> m_tea;
    engine::Handle<engine::Collider2D> m_collider2D;
    bool m_isMoving = false;
    engine::Vector3 m_vStartPos;
    engine::Vector3 m_vEndPos;
    engine::Vector3 m_vStertPoint;
    float m_maxSpeed = 0.0f;
    float m_speed = 0.0f;
    float m_autoSpeed = 0.0f;
    bool m_isFirst = false;

public:  // life cycle
    void Awake() override;
    void Update() override;

private:
    void Manual_Step();
    void Auto_Step();
    void Stroke(engine::Vector3 world);
    void Pause_Pot();
    SoundResource* Sound() const;
    // The screen, found on the roasting panel when the scene left it unset.
    RoastingScreenView* Screen();
    bool Batch_Runs();
};
