/*
 * Holds the gauge value of a roasting batch: StartDecreaseGuage lowers it on a timer,
 * IncreaseGuage raises it and GetGrade turns it into a grade. Start_Batch fills it and sets the
 * drain rate; from then on Update starts and stops the drain by asking the screen whether a batch
 * runs, and copies the value to the bar each frame. By hand, the value is also saved when the
 * batch ends or the game is hidden, paused or left; auto mode skips both drain and these saves.
 */
#include "game/production/roasting_guage.h"

#include <algorithm>
#include <cmath>

#include "engine/text/format.h"
#include "engine/text/text.h"
#include "game/items/save_manager.h"
#include "game/production/roasting_views.h"

ENGINE_REGISTER(RoastingGuage) {
    t.Field("m_icon", &RoastingGuage::m_icon);
    t.Field("m_increaseGuageAmount", &RoastingGuage::m_increaseGuageAmount);
    t.Field("m_decreaseGuageAmout", &RoastingGuage::m_decreaseGuageAmout);
    t.Field("m_roastingUI", &RoastingGuage::m_roastingUI);
    t.Field("m_section", &RoastingGuage::m_section);
    t.Field("m_currentGuage", &RoastingGuage::m_currentGuage);
    t.Field("m_guageBar", &RoastingGuage::m_guageBar);
    t.Field("m_isFirst", &RoastingGuage::m_isFirst);
    t.Field("m_isAuto", &RoastingGuage::m_isAuto);
}

void RoastingGuage::Awake() {
    if (!m_guageBar) m_guageBar = GetComponentInChildren<engine::Slider>(true);
    if (!m_roastingUI) m_roastingUI = GetComponentInParent<RoastingScreenView>(true);
}

void RoastingGuage::InitGuage_1() { InitGuage(static_cast<float>(m_maxGuage)); }
void RoastingGuage::InitGuage_0() { InitGuage(0.0f); }

void RoastingGuage::InitGuage(float amount) {
    m_currentGuage = amount;
    SetGuage();
}

void RoastingGuage::SetGuage() {
    if (engine::Slider* bar = m_guageBar.get()) bar->SetValueWithoutNotify(m_currentGuage / m_maxGuage);
}

void RoastingGuage::IncreaseGuage() {
    // The test comes before the addition, so 95 with a step of 10 becomes 105; a further call at
    // 100 or more sets exactly 100.
    if (m_currentGuage < m_maxGuage)
        m_currentGuage += m_increaseGuageAmount;
    else
        m_currentGuage = static_cast<float>(m_maxGuage);
}

RoastingGuage::Grade RoastingGuage::GetGrade() {
    if (m_section.empty()) return m_grade;
    // Both tests below are strict: with thresholds 70 and 40, a value of 70 is NORMAL and 40 is
    // FAIL. A missing second threshold counts as 0.
    const float normal = m_section.size() > 1 ? static_cast<float>(m_section[1]) : 0.0f;
    if (m_currentGuage > static_cast<float>(m_section[0]))
        m_grade = Grade::SUCCESS;
    else if (m_currentGuage > normal)
        m_grade = Grade::NORMAL;
    else
        m_grade = Grade::FAIL;
    return m_grade;
}

void RoastingGuage::Save_GradeValue() {
    SaveManager::instance()->Save_GeneralInfo(m_gradeKey, engine::ToText(m_currentGuage));
}

void RoastingGuage::Set_Gauge_fromSaveData() {
    const std::string text = SaveManager::instance()->Get_GeneralInfo(m_gradeKey);
    float value = engine::ParseFloatOr(text, 0.0f);
    // Stirring and drain can pass either end a little, so 105 loads as 100 and -0.4 as 0.
    if (!std::isfinite(value) || value < 0.0f || value > m_maxGuage) {
        engine::Debug::LogWarning("RoastingGuage: saved grade \"" + text + "\" is out of range; read as " +
                                  (std::isfinite(value) && value > 0.0f ? "100" : "0"));
        value = std::isfinite(value) && value > 0.0f ? static_cast<float>(m_maxGuage) : 0.0f;
    }
    InitGuage(value);
}

void RoastingGuage::SetAutoMode() {
    // Stopped here because Update looks after the drain only while m_isAuto is false.
    StopRoutine(m_drain);
    if (engine::GameObject* icon = m_icon.get()) icon->SetActive(false);
    m_isAuto = true;
}

void RoastingGuage::SetManualMode() {
    if (engine::GameObject* icon = m_icon.get()) icon->SetActive(true);
    m_isAuto = false;
}

void RoastingGuage::Start_Batch(float drainPerSecond, bool isAuto) {
    m_decreaseGuageAmout = drainPerSecond;
    InitGuage_1();
    // A batch that ends while the game is away is graded from this value.
    if (!isAuto) Save_GradeValue();
}

engine::Routine RoastingGuage::StartDecreaseGuage() {
    co_await engine::WaitForSeconds(1.0);
    while (true) {
        // Each pass takes a tenth of the rate: 5 per second is 0.5 a pass. A value left below 0 is
        // set to 0 by the next pass.
        if (m_currentGuage < 0.0f)
            m_currentGuage = 0.0f;
        else
            m_currentGuage -= m_decreaseGuageAmout * 0.1f;
        co_await engine::WaitForSeconds(0.1);
    }
}

bool RoastingGuage::Batch_Runs() const {
    const RoastingScreenView* screen = m_roastingUI.get();
    return screen && screen->CanRoasting();
}

void RoastingGuage::Update() {
    if (!m_isAuto) {
        if (!Batch_Runs()) {
            // m_isFirst limits the save to the first frame after the batch ends; later idle frames
            // write nothing.
            if (m_isFirst) Save_GradeValue();
            m_isFirst = false;
            StopRoutine(m_drain);
        } else if (!m_drain.running()) {
            // The routine's own state decides: hiding the panel stops it.
            m_drain = StartRoutine(StartDecreaseGuage());
            m_isFirst = true;
        }
    }
    SetGuage();
}

void RoastingGuage::Save_IfManualBatch() {
    if (!m_isAuto && Batch_Runs()) Save_GradeValue();
}

void RoastingGuage::OnDisable() { Save_IfManualBatch(); }
void RoastingGuage::OnApplicationPause(bool paused) {
    if (paused) Save_IfManualBatch();
}
void RoastingGuage::OnApplicationFocus(bool focused) {
    if (!focused) Save_IfManualBatch();
}
void RoastingGuage::OnApplicationQuit() { Save_IfManualBatch(); }
