#pragma once
// The stirring gauge of a batch roasted by hand: full at the start, drained
// by the leaf's amount per second from one second on, raised by each
// stirring step; its value at the end grades the batch. The grade's value is
// kept in general "RoastingGrade" so a batch that ends while the screen is
// away is graded from its own stirring, not from an older batch.
//
// How it fails: a saved grade that is not a number reads 0 (FAIL); empty
// thresholds keep the last grade. The drain's running state is the routine's
// own, so hiding the panel (which stops the routine) never leaves it stuck.
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/routine.h"
#include "engine/ui/ui_widgets.h"

class RoastingScreenView;

class RoastingGuage : public engine::Component {
    ENGINE_COMPONENT(RoastingGuage, engine::Component)
public:
    enum class Grade { SUCCESS = 0, NORMAL = 1, FAIL = 2 };
    static constexpr int m_maxGuage = 100;
    static constexpr const char* m_gradeKey = "RoastingGrade";

    void InitGuage_1();
    void InitGuage_0();
    void InitGuage(float amount);
    void SetGuage();
    void IncreaseGuage();
    Grade GetGrade();
    void Save_GradeValue();
    void Set_Gauge_fromSaveData();
    void SetAutoMode();
    void SetManualMode();
    // A batch starts: full, drained by `drainPerSecond`; a batch by hand saves
    // its full value at once.
    void Start_Batch(float drainPerSecond, bool isAuto);
    engine::Routine StartDecreaseGuage();
    bool IsDraining() const { return m_drain.running(); }

    float CurrentGuage() const { return m_currentGuage; }

    engine::Handle<engine::GameObject> m_icon;
    float m_increaseGuageAmount = 0.0f;
    float m_decreaseGuageAmout = 0.0f;
    engine::Handle<RoastingScreenView> m_roastingUI;
    std::vector<int> m_section{0, 0, 0};
    Grade m_grade = Grade::SUCCESS;
    float m_currentGuage = 0.0f;
    engine::Handle<engine::Slider> m_guageBar;
    // The drain ran since the value was last saved at a stop.
    bool m_isFirst = false;
    bool m_isAuto = false;

public:  // life cycle
    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;

private:
    bool Batch_Runs() const;
    void Save_IfManualBatch();
    engine::RoutineHandle m_drain;
};
