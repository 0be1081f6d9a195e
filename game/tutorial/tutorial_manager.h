#pragma once
// The guided tutorials. Stand-in: the start request of the opening tutorial
// and the flag other screens test.
#include <optional>
#include <string>
#include <vector>

#include "game/core/singleton.h"

class Tutorial_UI;

// TODO(tutorial): the tutorial table, its steps, start conditions, hooks
// (Check_Condition) and the move to the first hall come with the tutorial.
// Start_Tutorial here only remembers which tutorial was asked for.
class TutorialManager : public Singleton<TutorialManager> {
    ENGINE_COMPONENT(TutorialManager, engine::Component)
public:
    // TODO(tutorial): the states between the opening and spinning, and the doll decoration's.
    enum class STATE { start = 0, spinning = 8, adventure = 9, spinning_help = 10, dollrepair = 11 };
    // TODO(tutorial): the other progress conditions of the hooks.
    enum class TUTO_CONDITION {
        CUSTOMER_COME = 0, CLEAR_HARVEST = 4, MAKE_DOLL = 5, CATCH_OOL = 6, MAKE_FIRST_DREAM = 7, MAKE_FIRST_REPAIR = 8
    };

    // False, doing nothing, while a tutorial runs; otherwise starts it: true.
    // TODO(tutorial): spinning_help and dollrepair have no steps yet and
    // never start (false, logged), so no caller closes its popups for them.
    bool Start_Tutorial(STATE state, bool isSpinnArea);
    // The state of that name ("spinning_help"); nothing for an unknown one.
    static std::optional<STATE> StateNamed(const std::string& name);
    // TODO(tutorial): whether the tutorial of that category can no longer
    // start. No tutorial can run yet, so none waits: true, one debug line.
    bool IsClear(const std::string& category) const {
        engine::Debug::Log("TutorialManager: IsClear " + category + " -> True (no tutorials yet)");
        return true;
    }
    // TODO(tutorial): whether every tutorial that may still start is done.
    // False until the start rules exist: true would pop the kit_heart offer,
    // whose kit has no shop row, over every start.
    bool Clear_AllTuto() const { return false; }
    bool IsTuto() const { return m_isTuto; }
    // TODO(tutorial): the opening's note, menu and shop steps; each tap is
    // only written to the debug log until the tutorial's steps exist.
    void OnClick_Note() { engine::Debug::Log("TutorialManager: OnClick_Note"); }
    void OnClick_Menu() { engine::Debug::Log("TutorialManager: OnClick_Menu"); }
    void OnClick_Shop() { engine::Debug::Log("TutorialManager: OnClick_Shop"); }
    void GoBack_Hall() { engine::Debug::Log("TutorialManager: GoBack_Hall"); }
    // TODO(tutorial): after a drop at the sink, the tutorial's next pointer and step.
    void After_Wash() { engine::Debug::Log("TutorialManager: After_Wash"); }
    // TODO(tutorial): the garden tutorial's steps: the picker's "+" for soil,
    // a seed planted, the lamp's buff panel opened and a time buff used.
    void OnClick_Plus() { engine::Debug::Log("TutorialManager: OnClick_Plus"); }
    void Clear_Plant() { engine::Debug::Log("TutorialManager: Clear_Plant"); }
    void OnClick_Buff() { engine::Debug::Log("TutorialManager: OnClick_Buff"); }
    void OnClick_TimeBuff() { engine::Debug::Log("TutorialManager: OnClick_TimeBuff"); }
    // TODO(tutorial): the spinning tutorials' steps: both inputs filled, a
    // thread or a wool put on the wheel, the spun thread of that code taken.
    void Select_AllThread() { engine::Debug::Log("TutorialManager: Select_AllThread"); }
    void Select_Thread() { engine::Debug::Log("TutorialManager: Select_Thread"); }
    void Select_Ool() { engine::Debug::Log("TutorialManager: Select_Ool"); }
    void Take_Reward(int itemCode) { engine::Debug::Log("TutorialManager: Take_Reward " + std::to_string(itemCode)); }

    // TODO(tutorial): adds count to the condition's progress counter, saves
    // it as general "forTuto_" + the condition's name and, when tutoRightNow,
    // asks for the tutorial the condition leads to (CATCH_OOL: spinning).
    // Until the tutorial exists the reports are only kept, in order.
    struct ConditionReport {
        TUTO_CONDITION condition;
        int count;
        bool tutoRightNow;
    };
    void Check_Condition(TUTO_CONDITION condition, int count, bool tutoRightNow) {
        engine::Debug::Log("TutorialManager: Check_Condition " + std::to_string(static_cast<int>(condition)) + " " +
                           std::to_string(count) + (tutoRightNow ? " True" : " False"));
        m_conditionReports.push_back({condition, count, tutoRightNow});
    }
    const std::vector<ConditionReport>& ConditionReports() const { return m_conditionReports; }
    // The last tutorial started, for screens and tests.
    std::optional<STATE> StartedState() const { return m_started; }

    engine::Handle<Tutorial_UI> m_tutoUI;
    bool m_isTuto = false;

private:
    std::optional<STATE> m_started;
    std::vector<ConditionReport> m_conditionReports;
};
