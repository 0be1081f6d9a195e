#include "game/dolls/spinning_wheel.h"

// Placeholder bodies; the wheel's behaviour is filled in with the wheel.
ENGINE_REGISTER(SpinningWheel) {}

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
