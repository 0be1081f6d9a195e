#pragma once
// The kitchen's sink: lights up while a tray drink is held over it and goes
// out two frames after the tray stops asking, so a held drink keeps it lit.
// A drink dropped on it is thrown away by the tray (the sink only lights).
#include "engine/core/engine.h"
#include "engine/core/routine.h"

class Wash : public engine::Component {
    ENGINE_COMPONENT(Wash, engine::Component)
public:
    void Awake() override;
    void Set_Wash(bool isEnable);
    bool IsLit() const;

    engine::Handle<engine::GameObject> WashEffect;
    bool m_isEffectOn = true;

private:
    engine::Routine GoOut();
    engine::RoutineHandle m_goOut;
};
