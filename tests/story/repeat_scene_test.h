#pragma once
// Scene "Main" of a new game with a quest table of repeat quests: drinks for
// customer1 ("RQuest_0001" four cups, "RQuest_0003" to "RQuest_0005" one to
// three, "RQuest_0004" timed by the cup), two of the item group, a doll set
// ("RQuest_0020") and "RQuest_0008" behind a main quest never handed in. The
// hall is closed, so no customer takes a quest on its own; MQuest_0001 is done.
// Side quests NQuest_0901.. hold bubble texts of known widths.
#include <gtest/gtest.h>

#include <string>

#include "game/hall/area_hall.h"
#include "game/ui/main/area_manager.h"
#include "tests/story/quest_scene_test.h"

namespace repeat_test {

using quest_test::Json;
using quest_test::Row;

inline Json RepeatRow(const std::string& code, const std::string& require, const Json& cells = Json::object()) {
    Json row = Row(code, "RepeatQuest", require,
                   {{"NeedItem", "{0}"}, {"NeedItemCount", "{1}잔"}, {"GainItem", "Dollar"}, {"GainItemCount", "완성"},
                    {"Context", "Bring me {1} cups of {0}"}});
    for (const auto& [key, value] : cells.items()) row[key] = value;
    return row;
}

inline Json RepeatTable() {
    return Json::array({Row("MQuest_0001", "MandatoryQuest"), Row("MQuest_0002", "MandatoryQuest", "MQuest_0001"),
                        RepeatRow("RQuest_0001", "MQuest_0001"), RepeatRow("RQuest_0003", ""),
                        RepeatRow("RQuest_0004", "", {{"Time", "300*{"}}), RepeatRow("RQuest_0005", ""),
                        RepeatRow("RQuest_0008", "MQuest_0002",
                                  {{"NeedItem", "Doll_1"}, {"NeedItemCount", "1"}, {"Context", "A doll, please"}}),
                        RepeatRow("RQuest_0016", "",
                                  {{"NeedItem", "Greentea_Leaf"}, {"NeedItemCount", "2"}, {"Owner", "customer2"}}),
                        RepeatRow("RQuest_0017", "", {{"NeedItem", "Coffee"}, {"NeedItemCount", "1"}}),
                        RepeatRow("RQuest_0020", "",
                                  {{"NeedItem", "{0},,"}, {"NeedItemCount", "1,2,1"}, {"Context", "Three dolls"}}),
                        // Requests of set widths for the bubble: 90, 700 and 1400 font units.
                        Row("NQuest_0901", "NormalQuest", "", {{"Context", "ab 12"}}),
                        Row("NQuest_0902", "NormalQuest", "", {{"Context", std::string(23, 'a') + "1"}}),
                        Row("NQuest_0903", "NormalQuest", "", {{"Context", std::string(46, 'a') + "11"}}),
                        Row("NQuest_0904", "NormalQuest", "", {{"Context", "ab\ncd"}}),
                        Row("NQuest_0905", "NormalQuest", "", {{"Context", "<b>ab</b>"}})});
}

class RepeatScene : public quest_test::QuestScene {
protected:
    void SetUp() override {
        QuestScene::SetUp();
        UseQuestTable(RepeatTable());
        Launch();
        Hall()->Set_Hall_Open(false);
        Put("MQuest_0001", "", -1, 1);
        Q().m_MandatoryQuests.clear();
        Q().Init_QuestCodeQueue();
        Q().m_MandatoryQuests.clear();
        Q().m_NormalQuests.clear();
    }
    static Area_Hall* Hall() {
        return engine::ComponentAs<Area_Hall>(AreaManager::instance()->Get_Area(AreaManager::Area_Flag::Hall_First));
    }
};

}  // namespace repeat_test
