#pragma once
// The quest engine's answers that the screens below it ask for: which quests
// are in progress, whether one is cleared, a quest's row, and the report of
// an action a quest may ask for. Stand-in until the quest engine exists.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/core/singleton.h"
#include "game/core/tables/quest_rows.h"

// TODO(story): the quest table, offering, progress, clearing with the
// clear bubble and the unlock flags come with the quest engine. Here the
// table is empty unless a test fills it, Check_ClearQuest only writes the
// code to the debug log, and IsQuestClear reads the saved record alone.
class QuestManager : public Singleton<QuestManager> {
    ENGINE_COMPONENT(QuestManager, engine::Component)
public:
    using QuestRow = std::shared_ptr<questData>;

    bool IsCurrent(const std::string& code) const;
    bool IsQuestClear(const std::string& code) const;
    void Check_ClearQuest(const std::string& code);
    // TODO(story): clearing or offering the quest once every count is
    // reached. Here the counts replace the saved ones while the quest's
    // record is not complete; a quest never saved is left alone.
    void Increase_QuestCurrentCount(const std::string& code, const std::vector<int>& counts);
    // The quest table's row of a code; null for a code the table lacks.
    QuestRow Get_QuestData(const std::string& code) const;
    void Add_QuestData(QuestRow row) { m_questData.push_back(std::move(row)); }
    // The row's Kind ("MandatoryQuest" for the main line); none without a row.
    std::optional<std::string> Kind(const std::string& code) const;

    // Features that quests unlock.
    enum class OPEN {
        INTEROIR = 1, HARVEST = 2, SPECIAL_SHOP = 3, ROASTING = 4, SPINNING = 5, MAKE_DOLL = 6,
        GIVE_DOLL = 7, GIVE_TEA = 8, OOL = 9, ADVENTURE = 10, FIX_DOLL = 11, DOLL_DECO = 12
    };
    // TODO(story): the unlock flags come with the quest engine; here nothing
    // is unlocked (false, one debug line).
    bool CanUseHere(OPEN feature) const;

    // The codes of the quests now in progress.
    std::vector<std::string> m_currentQuestCodes;

private:
    // In table order; the first row of a code counts.
    std::vector<QuestRow> m_questData;
};
