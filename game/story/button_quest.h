#pragma once
// One row of the quest page: a held quest (its title in its kind's colours,
// a countdown for timed and daily quests, an ok mark when clear, the first
// reward as an icon, a "new" badge until looked at) or an empty place. The
// row also owns the hand-in: what a cleared quest takes (owned items or tray
// drinks, never mixed within one entry; shelf dolls by set), the rewards it
// grants, and the receipts the customer stories read.
//
// How it fails: an entry the player cannot meet in full takes nothing and is
// skipped silently; a count that does not read as a number reads 0; a quest
// without record has ClearCount 0; a row without its quest (an empty place)
// ignores taps and never counts down.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/routine.h"
#include "engine/ui/ui.h"
#include "game/core/tables/quest_rows.h"

class QuestBookUI;

class ButtonQuest : public engine::Component {
    ENGINE_COMPONENT(ButtonQuest, engine::Component)
public:
    // ---- the row (button_quest.cpp)
    void InitButton(std::shared_ptr<questData> data, const std::string& title, const std::string& endStamp,
                    int randItemCode);
    void InitButton_Null();
    void Set_Base(const std::string& kind);
    void SetTimerText(float seconds);
    // "{0:00}:{1:00}:{2:00}" of `seconds` left; empty for 0 or less.
    static std::string TimerText(float seconds);
    void ChangeState(bool clear);
    void OnClick();
    void SelectedMode();
    void UnSelectedMode();
    void OnClick_HowTo();
    void OnClick_clear();
    void Clear_ADQuest();

    const std::string& Code() const { return m_code; }
    int ClearCount() const { return m_clearCount; }
    float Time() const { return m_fTimeDelta; }
    const std::shared_ptr<questData>& Data() const { return m_data; }
    bool IsClear() const { return m_isClear; }
    // The quest the row stands for, without drawing anything (InitButton's first step).
    void Bind(std::shared_ptr<questData> data, int randItemCode) {
        m_data = std::move(data);
        m_code = m_data ? m_data->Code().value_or("") : std::string();
        m_randItemCode = randItemCode;
    }

    // ---- the hand-in (button_quest_hand_in.cpp)
    // Takes what the row's quest needs (owned items first, else tray slots).
    void ClearQuest();
    // Grants the rewards (the roulette for "DQuest_0001"), redraws the money.
    void GetReward();
    // One entry per GainItem: the item's code when the table has it and it is above 0, else 0.
    std::vector<int> GetRewardItemCode() const;
    // A receipt toward a customer's story (empty key) or chat ("Chat") requirements.
    static void Set_RequiretInfo(const std::string& customer, const std::string& itemName, const std::string& key,
                                 int count);
    // Adds `count` of `name` to the general-info record "<customer><suffix>".
    static void Save_CustomerItemInfo(const std::string& customer, const std::string& name,
                                      const std::string& suffix, int count);

    // Scene parts (docs/scene-names.md): Base, Title, Time, Ok, ClearDeco,
    // Outline, NewIcon, Reward, HandIn; found by name when unset.
    engine::Handle<QuestBookUI> m_questBookUI;
    engine::Handle<engine::GameObject> m_NeedItemIcon, m_dotLine, m_buttonObject, m_base, m_okIcon, m_clearDeco,
        m_howtoButton;
    engine::Handle<engine::Text> m_titleText, m_timeText;
    engine::Handle<engine::Image> m_outline;

public:  // life cycle
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void FindParts();
    void StartCheck();
    void TimeOut();
    engine::Routine CheckClear();
    QuestBookUI* Page();

    std::shared_ptr<questData> m_data;
    int m_randItemCode = -1;
    std::string m_code;
    int m_clearCount = 0;
    bool m_isClear = false;
    float m_fTimeDelta = 0.0f;
    bool m_isFirst = true;
    bool m_counting = false;  // given an end stamp at set-up
};
