#pragma once
// Small effects placed on scene objects and configured there: a world-text
// outline, the turning swirl, touch feedback, the scrolling gauge texture and
// a scroll bar that shows only while the list is pressed. Apart from
// MoveSwirl (driven by the yarn bowl) they act only through engine calls.
#include <string>
#include <vector>

#include "engine/core/routine.h"
#include "engine/ui/ui.h"
#include "engine/world/world.h"
#include "game/ui/widgets/new_icon.h"

// Eight copies of a world text, offset by a few screen pixels around it in
// the outline colour. The object's children are all taken as the copies, so
// it must have no others.
class TextOutline : public engine::Component {
    ENGINE_COMPONENT(TextOutline, engine::Component)
public:
    static constexpr int kCopies = 8;

    // Destroys the copies and this component; the text itself stays.
    void dead();

    // Direction of copy i (mod 8), clockwise from straight up.
    static engine::Vector2 Direction(int i);

    void Start() override;
    void LateUpdate() override;

    float pixelSize = 1.0f;
    engine::Color outlineColor = engine::Color::black();
    bool resolutionDependant = false;
    int doubleResolution = 1024;
    engine::Handle<engine::TextMesh> textMesh;
    // The text's renderer: the text mesh itself in this engine.
    engine::Handle<engine::Renderer> meshRenderer;
    bool isDead = false;

private:
    void CopyInto(const engine::TextMesh& source, engine::TextMesh& copy) const;
};

// Turns its object about its own z axis every frame. A burst set through
// Change_Speed decays back to the set speed with the game's scaled frame
// time, so it holds while the game is paused.
class MoveSwirl : public engine::Component {
    ENGINE_COMPONENT(MoveSwirl, engine::Component)
public:
    // Degrees per frame of set speed lost per second of game time.
    static constexpr float kDecayPerSecond = 0.25f;

    void Change_Speed(float speed);
    float Get_SetSpeed() const { return m_speed; }

    void Start() override;
    void Update() override;

    float m_speed = 0.0f;         // degrees per frame
    float m_currentSpeed = 0.0f;  // the speed in force
    int m_dir = 1;                // direction factor
    float m_angle = 0.0f;         // turned in the last frame
};

// One pooled touch effect: placed at a screen point, it hides itself after a
// while. Lives on a screen-space canvas.
class UI_TouchEffect : public engine::Component {
    ENGINE_COMPONENT(UI_TouchEffect, engine::Component)
public:
    static constexpr const char* kHideRoutine = "HideEffect";

    void Init_Effect(engine::Vector2 position, float time);

private:
    engine::Routine HideAfter(float seconds);
};

// Shows a touch effect wherever the pointer is released, from a fixed pool
// of five copies made once; with all five showing a release shows nothing.
class UI_TouchEffectManager : public engine::Component {
    ENGINE_COMPONENT(UI_TouchEffectManager, engine::Component)
public:
    static constexpr int kPoolSize = 5;

    // Builds the pool; later calls leave it as it is.
    void Init();
    void SpawnTouchEffect(engine::Vector2 position);

    void Start() override { Init(); }
    void Update() override;

    engine::Handle<UI_TouchEffect> m_effect;
    std::vector<engine::Handle<UI_TouchEffect>> m_effectList;
    float m_time = 0.0f;  // seconds each effect stays visible
};

// Slides a gauge's texture sideways a step every 0.1 s while enabled,
// starting again from 0 on each enable.
class GaugeBarTextureMove : public engine::Component {
    ENGINE_COMPONENT(GaugeBarTextureMove, engine::Component)
public:
    static constexpr const char* kMoveRoutine = "MoveTexture";
    static constexpr float kTick = 0.1f;
    static constexpr float kWidth = 1.5f;

    void OnEnable() override;
    void OnDisable() override;

    float m_amount = 0.0f;
    engine::Handle<engine::RawImage> m_image;
    float m_x = 0.0f;

private:
    engine::Routine Move();
};

// Shows a list's scroll bar while the pointer is pressed inside the list and
// hides it as soon as nothing is pressed. A press outside leaves it as it is.
class HideScrollBar : public engine::Component {
    ENGINE_COMPONENT(HideScrollBar, engine::Component)
public:
    // Inside the object's rectangle, edges included (screen-space canvas:
    // world and screen coordinates coincide).
    bool IsMousePointerInArea(engine::Vector2 position) const;

    void Start() override;
    void Update() override;

    engine::Handle<engine::GameObject> _bar;
    engine::Handle<engine::RectTransform> _rect;
};

// A flag some effect objects carry; nothing reads it.
class WaitingEffect : public engine::Component {
    ENGINE_COMPONENT(WaitingEffect, engine::Component)
public:
    void SetIS_WAIT(bool value) { m_isWaiting = value; }

    bool m_isWaiting = false;
};

// Marks a field to show in tools; carries nothing.
class ExposePropertyAttribute {};
