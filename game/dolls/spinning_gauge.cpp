/*
 * Keeps the progress of a wool spin in the local scale of a picture: the height grows from 0.4 to
 * 1, then the width, and m_isArrive_y tells which of the two is growing. Hand steps come through
 * IncreaseGauge_Manual, while InitGauge or StartGauge lets Update grow the ball through StepAuto.
 * Both ways read with Progress and write back with SetProgress, so they share one state and can
 * follow each other.
 */
#include "game/dolls/spinning_gauge.h"

#include <cmath>
#include <string>

#include "engine/text/format.h"

ENGINE_REGISTER(SpinningGauge) {
    t.Field("m_woolGauge", &SpinningGauge::m_woolGauge);
    t.Field("m_glitter", &SpinningGauge::m_glitter);
    t.Field("m_amountManual", &SpinningGauge::m_amountManual);
    t.Field("m_time", &SpinningGauge::m_time);
    t.Field("m_amountAuto_x", &SpinningGauge::m_amountAuto_x, false);
    t.Field("m_amountAuto_y", &SpinningGauge::m_amountAuto_y, false);
    t.Field("m_isArrive_y", &SpinningGauge::m_isArrive_y, false);
    t.Field("m_isDone", &SpinningGauge::m_isDone, false);
    t.Field("m_currentTime", &SpinningGauge::m_currentTime, false);
    t.Field("m_isStart", &SpinningGauge::m_isStart, false);
}

namespace {
constexpr float kFull = 1.0f;
}  // namespace

// Interval and growth belong together: a 1 s step adds 0.002, so one axis takes 0.6 / 0.002 = 300
// s and both take m_maxTime. After a change of m_time these amounts are stale until InitGauge
// works them out again.
void SpinningGauge::Awake() { m_amountAuto_x = m_amountAuto_y = StepSeconds() * kAutoRate; }

void SpinningGauge::Start() { m_isArrive_y = false; }

void SpinningGauge::Update() {
    if (!m_isStart) return;
    m_currentTime += engine::Time::deltaTime();
    if (!(m_currentTime > StepSeconds())) return;
    StepAuto();
    // Restarted, not carried over: steps come a frame later than the
    // interval, which only slows the picture.
    m_currentTime = 0.0f;
}

void SpinningGauge::StepAuto() {
    engine::Vector3 scale = Progress();
    // One axis grows per step; the step that fills the height only changes phase, and the width
    // starts with the next one.
    if (!m_isArrive_y) {
        if (scale.y < kFull) scale.y += m_amountAuto_y;
        if (scale.y >= kFull) {
            scale.y = kFull;
            m_isArrive_y = true;
        }
    } else {
        if (scale.x < kFull) scale.x += m_amountAuto_x;
        if (scale.x >= kFull) {
            scale.x = kFull;
            m_isDone = true;
            m_isStart = false;
        }
    }
    SetProgress(scale);
}

void SpinningGauge::Reset() {
    ShowGlitter(false);
    // m_isArrive_y has to go back with the scale: left true, the next spin would widen the ball
    // before it gains height.
    m_isArrive_y = m_isDone = m_isStart = false;
    SetProgress({kStart, kStart, 1.0f});
}

// m_currentTime is kept as well, so with growth running the next step may come sooner than a whole
// interval.
void SpinningGauge::Reset_Gauge() {
    ShowGlitter(false);
    m_isArrive_y = m_isDone = false;
    SetProgress({kStart, kStart, kStart});
}

void SpinningGauge::InitGauge(float seconds) {
    ShowGlitter(false);
    m_isStart = true;
    m_isArrive_y = m_isDone = false;
    m_currentTime = 0.0f;

    float left = seconds;
    // Written as a negated range so that NaN, which fails both comparisons, is caught too; it then
    // counts as 600 s left, a ball at its start size.
    if (!(left >= 0.0f && left <= m_maxTime)) {
        left = std::isnan(seconds) ? m_maxTime : (seconds < 0.0f ? 0.0f : m_maxTime);
        engine::Debug::LogWarning("SpinningGauge: " + engine::ToText(seconds) +
                                  " s left is outside 0 to 600 s; shown as " + engine::ToText(left) + " s");
    }
    const float step = StepSeconds();
    const float amount = step * kAutoRate;
    m_amountAuto_x = m_amountAuto_y = amount;
    // The step cancels out: with 450 s left the height is 0.002 * 150 + 0.4 = 0.7. With 200 s left
    // it would be 1.2, so the ball shows full height and a width of 0.002 * 100 + 0.4 = 0.6.
    // m_isArrive_y is still false then, and the first automatic step only sets it.
    const float height = amount * ((m_maxTime - left) / step) + kStart;
    // Past 0.9 the height shows full and the width takes over from where
    // 300 s of height growth leave it, so between 350 and 300 s left it
    // starts a little below 0.4: only the picture is off, never the time.
    if (height > 0.9f)
        SetProgress({amount * ((m_maxTime - left - 300.0f) / step) + kStart, kFull, 1.0f});
    else
        SetProgress({kStart, height, 1.0f});
}

bool SpinningGauge::CanSpinn() const {
    const engine::Vector3 scale = Progress();
    return scale.x < kFull || scale.y < kFull;
}

// A value may pass 1 by less than a step; the next step sets it to 1 and
// changes phase without growing.
void SpinningGauge::IncreaseGauge_Manual() {
    engine::Vector3 scale = Progress();
    if (!m_isArrive_y) {
        if (scale.y < kFull) {
            scale.y += m_amountManual;
        } else {
            m_isArrive_y = true;
            scale.y = kFull;
        }
    } else if (scale.x < kFull) {
        scale.x += m_amountManual;
    } else {
        // Reached one call after the width got to 1, since that call only added its amount.
        m_isDone = true;
        scale.x = kFull;
    }
    SetProgress(scale);
}

// Leaves the flags alone: IsDone() keeps its answer, while CanSpinn() turns false.
void SpinningGauge::EndGauge() {
    ShowGlitter(true);
    SetProgress({kFull, kFull, kFull});
}

float SpinningGauge::Get_CurrentPercent() const {
    const engine::Vector3 scale = Progress();
    // A scale of (0.4, 0.7) gives 15, full height alone gives 30.
    return 50.0f * (scale.x - kStart) + 50.0f * (scale.y - kStart);
}

engine::Vector3 SpinningGauge::Progress() const {
    if (const engine::Image* wool = m_woolGauge.get()) return wool->transform()->localScale();
    return m_unshownScale;
}

void SpinningGauge::SetProgress(engine::Vector3 scale) {
    if (engine::Image* wool = m_woolGauge.get()) {
        wool->transform()->SetLocalScale(scale);
        return;
    }
    if (!m_isPictureLogged)
        engine::Debug::LogWarning("SpinningGauge on " + gameObject()->name() +
                                  " has no wool picture; the spin fills unseen");
    m_isPictureLogged = true;
    m_unshownScale = scale;
}

void SpinningGauge::ShowGlitter(bool shown) {
    if (engine::GameObject* glitter = m_glitter.get()) glitter->SetActive(shown);
}

float SpinningGauge::StepSeconds() {
    // Infinity passes the first test, so the second is needed; NaN already fails the first.
    if (m_time > 0.0f && std::isfinite(m_time)) return m_time;
    if (!m_isTimeLogged)
        engine::Debug::LogWarning("SpinningGauge: step interval " + engine::ToText(m_time) +
                                  " s is not a positive number; 1 s is used");
    m_isTimeLogged = true;
    return 1.0f;
}
