#pragma once
// A second, stand-alone quest-clear checker: while a watched quest has a met
// need entry it lights the note book's QUEST badge, every 0.2 s. It keeps its
// own copy of the quest table, whose prerequisites it reads from the key
// "Reqiuire". No shipped scene carries it; a scene that does runs it beside the
// quest engine's own badge check.
//
// How it fails: an unreadable table leaves it with nothing to watch (logged);
// a need count that is no number reads 0; a need item the item table lacks
// stands for the random item, as the quest table's placeholders do, and
// without a random item is skipped. Each fault is logged once.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/routine.h"
#include "game/core/singleton.h"
#include "game/core/tables/quest_rows.h"
#include "game/core/tables/table_row.h"

class QuestClearManager : public Singleton<QuestClearManager> {
    ENGINE_COMPONENT(QuestClearManager, engine::Component)
public:
    using QuestTable = RowMap<std::string, questData>;

    void Start() override;
    void Set_QuestCodes(const std::vector<std::string>& codes, int randomItemCode);
    void Load_JsonData();
    const QuestTable& QuestDataDic();  // loads the table when empty
    const std::map<std::string, bool>& ClearData() const { return m_clearDatas; }
    // One pass of the check: the number of met need entries.
    int Check_Once();

    QuestTable m_questDataDic;
    std::map<std::string, bool> m_clearDatas;
    std::vector<std::string> m_currentQuestCode;
    int m_randomItemCode = 0;

private:
    engine::Routine Check();
    bool Need_Met(const std::string& code, const questData& row, size_t k);
    // True the first time `what` is asked: each fault is logged once, not every 0.2 s.
    bool Log_Once(const std::string& what);
    std::set<std::string> m_logged;
};
