#pragma once
// The hall's parts that the screens read before the hall exists: the sign
// board's fast-mode time, the hall panel and the interior mode.
#include "engine/core/engine.h"
#include "game/core/singleton.h"

// TODO(hall): the sign board's modes, the rewarded-ad fast mode and its timer
// come with the hall.
class SignBoard : public engine::Component {
    ENGINE_COMPONENT(SignBoard, engine::Component)
public:
    // Seconds left of the rewarded-ad fast mode.
    float m_currentTime = 0.0f;
};

// TODO(hall): the bill, the bill popup and the fever effects come with the
// hall. The creation step only counts its runs (the hub runs it once more).
class UI_Hall : public engine::Component {
    ENGINE_COMPONENT(UI_Hall, engine::Component)
public:
    void Awake() override { ++m_iInitiateCount; }
    int m_iInitiateCount = 0;
};

// TODO(hall): placing, moving and saving interior pieces come with the
// interior; here only the mode flag the screens test.
class InteriorManager : public Singleton<InteriorManager> {
    ENGINE_COMPONENT(InteriorManager, engine::Component)
public:
    bool m_isInteriorMode = false;
};
