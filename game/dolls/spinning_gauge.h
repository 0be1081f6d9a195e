#pragma once
// The wool ball of the spinning screen: its picture's local scale is the
// spin's progress, from (0.4, 0.4) to (1, 1), height first, then width. The
// screen steps it by hand; an automatic spin lets it grow by itself every
// m_time seconds of engine frame time, which only shows progress (the area's
// countdown ends the spin).
//
// How it fails: a step interval that is not a positive number is logged once
// and taken as 1 s; an automatic spin's time left outside 0 to 600 s is
// logged and clamped. Without its picture the gauge keeps its progress to
// itself (logged once) so a spin still fills and finishes; without its
// glitter nothing sparkles.
#include "engine/core/engine.h"
#include "engine/ui/ui.h"

class SpinningGauge : public engine::Component {
    ENGINE_COMPONENT(SpinningGauge, engine::Component)
public:
    // Length of a full automatic spin, in seconds.
    static constexpr float m_maxTime = 600.0f;
    static constexpr float kStart = 0.4f;
    // Growth per second of an automatic spin, whatever the step interval.
    static constexpr float kAutoRate = 0.002f;

    bool IsDone() const { return m_isDone; }

    // Back to the start, automatic growth stopped.
    void Reset();
    // Back to the start (depth 0.4 too); a running automatic growth goes on.
    void Reset_Gauge();
    // An automatic spin with `seconds` left: the ball shows what 600 - seconds
    // of growth made and grows the rest in `seconds`.
    void InitGauge(float seconds);
    bool CanSpinn() const;
    void IncreaseGauge_Manual();
    // Full, sparkling.
    void EndGauge();
    void StartGauge() { m_isStart = true; }
    void StopGauge() { m_isStart = false; }
    // 0 at the start, 60 when full.
    float Get_CurrentPercent() const;
    // The picture's scale: x is the width, y the height.
    engine::Vector3 Progress() const;

    void Awake() override;
    void Start() override;
    void Update() override;

    engine::Handle<engine::Image> m_woolGauge;
    engine::Handle<engine::GameObject> m_glitter;
    float m_amountManual = 0.01f;
    float m_time = 1.0f;
    float m_amountAuto_x = 0.0f;
    float m_amountAuto_y = 0.0f;
    bool m_isArrive_y = false;
    bool m_isDone = false;
    float m_currentTime = 0.0f;
    bool m_isStart = false;

private:
    void SetProgress(engine::Vector3 scale);
    void ShowGlitter(bool shown);
    // m_time when it is a positive number, else 1 (logged once).
    float StepSeconds();
    void StepAuto();

    // The progress while the picture is missing.
    engine::Vector3 m_unshownScale{kStart, kStart, 1.0f};
    bool m_isPictureLogged = false;
    bool m_isTimeLogged = false;
};
