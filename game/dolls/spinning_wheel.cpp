#include "game/dolls/spinning_wheel.h"

#include "game/dolls/ui_spinning.h"

// Placeholder bodies; the wheel's behaviour is filled in with the wheel.
ENGINE_REGISTER(SpinningWheel) {
    t.Field("m_wheel", &SpinningWheel::m_wheel);
    t.Field("m_UI", &SpinningWheel::m_UI);
    t.Field("m_collider2D", &SpinningWheel::m_collider2D);
    t.Field("m_isMoving", &SpinningWheel::m_isMoving, false);
    t.Field("m_vStartPos", &SpinningWheel::m_vStartPos, false);
    t.Field("m_vEndPos", &SpinningWheel::m_vEndPos, false);
    t.Field("m_maxSpeed", &SpinningWheel::m_maxSpeed);
    t.Field("m_speed", &SpinningWheel::m_speed, false);
    t.Field("m_doll", &SpinningWheel::m_doll);
    t.Field("m_autoSpeed", &SpinningWheel::m_autoSpeed);
    t.Field("m_isFirst", &SpinningWheel::m_isFirst, false);
}

void SpinningWheel::MoveAutoWheel() {}
void SpinningWheel::MoveManualWheel() {}
bool SpinningWheel::IsInputPositionInArea(engine::Vector3) const { return false; }
bool SpinningWheel::CanWheelRotate(engine::Vector3, engine::Vector3) const { return false; }
void SpinningWheel::WheelRotate(float, float) {}
void SpinningWheel::WheelStop(engine::Vector3) {}
void SpinningWheel::Init_Speed() {}
void SpinningWheel::Stop_HelpDoll() {}
void SpinningWheel::Play_WheelSound() {}
void SpinningWheel::Stop_WheelSound() {}
void SpinningWheel::TurnOff_Collider() {}
void SpinningWheel::Start_ColliderTick() {}
void SpinningWheel::End_DollAnim() {}
void SpinningWheel::Set_DollAnim(const std::string&, const std::optional<SaveManager::SaveDollInfo>&) {}
void SpinningWheel::Change_Parts(engine::SkeletonAnimation*, const std::string&, const std::string&,
                                 const std::optional<SaveManager::SaveDollInfo>&) {}
void SpinningWheel::Start() {}
void SpinningWheel::Update() {}
