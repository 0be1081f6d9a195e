#pragma once
// The note book's quest page: one row "Quest_<code>" per active quest, built
// over the quest engine's own active list and checked again every frame while
// shown, so a quest handed in, dropped or taken off elsewhere leaves the page
// at once. A row shows the quest's name ("Name") and text ("Text"), the time
// left of its deadline ("Time", empty without one), a clear mark ("Clear"),
// the hand-in on a clear quest ("HandIn") and the drop on a side quest that
// is not clear ("Drop").
//
// How it fails: without its row template the page stays empty (one log
// line); a code the table lacks shows its code as name. A hand-in of a quest
// that is not active and clear, or a drop of one that is not active, changes
// nothing and logs.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "game/core/tables/quest_rows.h"

// TODO(story): the quest book's page with its tabs, item icons and request
// buttons comes later; this page lists the active quests with their buttons.
class QuestBookUI : public engine::Component {
    ENGINE_COMPONENT(QuestBookUI, engine::Component)
public:
    // Remembers the quest the page was opened for (one debug line).
    void Init(const std::string& code, int itemCode);
    const std::string& Shown() const { return m_code; }
    // TODO(story): the page's numbers come with the quest book; here none is
    // counted (one debug line each).
    int Get_CurrentQuestCount();
    int Get_QuestNumber();
    std::string GetQuestCode(int number);
    // The quest table's row of a code (the quest manager's), null without one.
    std::shared_ptr<questData> GetQuestData(const std::string& code);

    // The hand-in of an active, clear quest (the engine's Hand_In, which runs
    // Hand_In_Items after its Clear_Quest). False, with a log line, when the
    // quest is not active or not clear.
    static bool Hand_In(const std::string& code);
    // What a hand-in takes and gives: each needed item with a whole count is
    // taken from the player's items when they hold that many (never from the
    // tray or the shelves), each reward item granted, the money redrawn.
    static void Hand_In_Items(const std::string& code);
    // The engine's drop of an active quest (saved as not done, without
    // deadline or slot). False, with a log line, when it is not active.
    static bool Drop(const std::string& code);

    // Brings the rows in line with the active list and the quests' state.
    void Refresh();
    engine::GameObject* Row(const std::string& code) const;

    engine::Handle<engine::GameObject> m_questRow;  // row template

public:  // life cycle
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    engine::GameObject* MakeRow(const std::string& code);
    void ClearRows();

    std::string m_code;
    std::vector<std::pair<std::string, engine::Handle<engine::GameObject>>> m_rows;  // by code, shown order
};
