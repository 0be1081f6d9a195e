#pragma once
// The spinning wheel in the spinning area. By hand the player drags a finger
// clockwise around it: each frame's drag speeds it up (degrees per frame, not
// scaled by the frame time) and, once fast, steps the screen's wool gauge;
// a counter-clockwise drag turns nothing, leaving or lifting stops it at
// once. With a spinning doll seated the wheel turns by itself and the doll
// runs beside it ("run<N>"); a tap on it offers to stop the doll
// ("simplepopup1"). The wheel reads the screen's spinning and auto flags in
// every frame.
//
// How it fails: without its screen the wheel does nothing (logged once);
// without its collider no touch lands, without its picture nothing turns;
// stopping the doll with no free shelf place (or no workshop) is refused
// with "toast_0166"; a doll record whose papers the item table lacks shows
// the skeleton's own parts; an animation or accessory item the data lacks is
// logged and skipped.
#include <optional>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/routine.h"
#include "engine/skeleton/skeleton_component.h"
#include "engine/world/world_physics.h"
#include "game/items/save_manager.h"

class Area_Spinning;
class SoundResource;
class UI_Spinning;

class SpinningWheel : public engine::Component {
    ENGINE_COMPONENT(SpinningWheel, engine::Component)
public:
    static constexpr const char* kRollingSound = "sfx_rolling";

    void MoveAutoWheel();
    void MoveManualWheel();
    bool IsInputPositionInArea(engine::Vector3 position) const;
    bool CanWheelRotate(engine::Vector3 start, engine::Vector3 end) const;
    void WheelRotate(float speed, float direction);
    void WheelStop(engine::Vector3 position);
    void Init_Speed();
    void Stop_HelpDoll();
    void Play_WheelSound();
    void Stop_WheelSound();
    void TurnOff_Collider();
    void Start_ColliderTick();
    void End_DollAnim();
    // Shows the running doll with that animation, in the record's papers and
    // accessories when one is given.
    void Set_DollAnim(const std::string& animationName, const std::optional<SaveManager::SaveDollInfo>& record);
    void Change_Parts(engine::SkeletonAnimation* skeleton, const std::string& slotName,
                      const std::string& attachmentName, const std::optional<SaveManager::SaveDollInfo>& record);

    float Speed() const { return m_speed; }
    bool IsMoving() const { return m_isMoving; }
    // Gauge steps the wheel asked of the screen since the last touch-down.
    int GaugeSteps() const { return m_gaugeSteps; }

    // ---- scene fields
    engine::Handle<engine::GameObject> m_wheel;
    engine::Handle<UI_Spinning> m_UI;  // found on the spinning panel when unset
    engine::Handle<engine::Collider2D> m_collider2D;
    bool m_isMoving = false;
    engine::Vector3 m_vStartPos;
    engine::Vector3 m_vEndPos;
    float m_maxSpeed = 10.0f;
    float m_speed = 0.0f;
    engine::Handle<engine::SkeletonAnimation> m_doll;
    float m_autoSpeed = 12.0f;
    bool m_isFirst = false;

public:  // life cycle
    void Start() override;
    void Update() override;

private:
    UI_Spinning* Screen();
    Area_Spinning* SpinArea() const;
    SoundResource* Sound() const;
    engine::Vector3 WheelPosition() const;
    bool HelpChooserOpen(const UI_Spinning& screen) const;
    void Touch_Down(UI_Spinning& screen, engine::Vector3 pointer);
    void Drag(UI_Spinning& screen, engine::Vector3 pointer);
    // A tap on the auto wheel asks whether to stop the help doll.
    bool CanOfferStop(const UI_Spinning& screen) const;
    void Offer_Stop(UI_Spinning& screen);
    static void Clear_Slot(engine::Skeleton& skeleton, const std::string& slotName);

    int m_gaugeSteps = 0;
    bool m_missingLogged = false;
};
