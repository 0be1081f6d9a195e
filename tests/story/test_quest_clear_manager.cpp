// The stand-alone quest-clear checker in a scene of its own: scene "Main"
// with one more object carrying it, over a quest table of "demo_" rows.
#include <gtest/gtest.h>

#include <functional>

#include "game/hall/interior_manager.h"
#include "game/items/item_data.h"
#include "game/story/quest_clear_manager.h"
#include "game/ui/main/ui_main.h"
#include "game/ui/main/ui_manager.h"
#include "tests/story/quest_scene_test.h"

namespace {

using namespace quest_test;
using Codes = std::vector<std::string>;

// Needs and counts are comma lists matched by position: "Coffee,Water_1" with "3,2" asks for three
// Coffee and two Water_1.
Json Demo(const std::string& code, const std::string& need, const std::string& count) {
    return Row(code, "NormalQuest", "", {{"NeedItem", need}, {"NeedItemCount", count}});
}

Json Demos() {
    Json reader = Demo("demo_0001", "Coffee,Water_1", "3,2");
    // The two keys hold different codes on purpose, so a test can tell which one a reader used.
    // The odd spelling of the second key is the one the checker reads and must stay as it is.
    reader["Require"] = "MQuest_0001";
    reader["Reqiuire"] = "demo_0009";
    return Json::array({Row("MQuest_0001", "MandatoryQuest"), reader, Demo("demo_0002", "", ""),
                        Demo("demo_0003", "Coffee,Water_1", ",2"), Demo("demo_0015", "{random}", "2"),
                        Demo("demo_0016", "No_Such_Item", "1"), Demo("demo_0017", "Coffee", "many")});
}

// SetUp swaps in the demo table but does not launch, so each test can choose when the scene
// starts. The checker is made on the first call of Checker(), which lets a test write quest slots
// beforehand for its start to read.
class ClearChecker : public QuestScene {
protected:
    void SetUp() override {
        QuestScene::SetUp();
        UseQuestTable(Demos());
    }
    // The scene's checker, started by its first frame.
    QuestClearManager& Checker() {
        // The frame after creation runs the component's start. Later calls return the same checker
        // until the handle is cleared.
        if (!m_checker.get()) {
            m_checker = engine::GameObject::Create("QuestClearManager")->AddComponent<QuestClearManager>();
            H().Step();
        }
        return *m_checker.get();
    }
    static bool Badge() { return UIManager::instance()->IsNewActive_Note(UIManager::BOOK_TYPE::QUEST); }
    static int Code(const std::string& name) { return ItemManager::instance()->Get_ItemInfo(name)->m_iItemCode; }
    // This sets the count on the shared item record rather than adding to it, so a value stays
    // until the next Hold or a reload. The name must be in the item table, as the result is not
    // checked for null.
    static void Hold(const std::string& name, int count) {
        ItemManager::instance()->Get_ItemInfo(name)->m_iItemCount = count;
    }

    engine::Handle<QuestClearManager> m_checker;
};

TEST_F(ClearChecker, ItsTableReadsPrerequisitesFromItsOwnKey) {
    Launch();
    const auto row = Checker().QuestDataDic().Get("demo_0001");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->Require(), TableList{"demo_0009"});
    EXPECT_EQ(Q().Get_QuestData("demo_0001")->Require(), TableList{"MQuest_0001"}) << "the engine reads \"Require\"";
    EXPECT_EQ(row->Needitem(), (TableList{"Coffee", "Water_1"}));
    // The clear flags are built one per table row and all start out false.
    EXPECT_EQ(Checker().ClearData().size(), Checker().QuestDataDic().size());
    for (const auto& [code, clear] : Checker().ClearData()) EXPECT_FALSE(clear) << code;
}

TEST_F(ClearChecker, AtStartItWatchesSlotsZeroToTwo) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, int>> slots;
        const char* general;  // "demo_0015"
        Codes watched;
        int random;
    };
    // The watched list keeps a place for each of slots 0 to 2, with an empty string where no
    // record sits, and slot 3 is ignored. The random item is taken over only when demo_0015 is
    // watched and its text is wholly a number: "123" gives 123, "12x" gives 0.
    const Case cases[] = {
        {"three slots",
         {{"demo_0001", 0}, {"demo_0003", 1}, {"demo_0016", 2}, {"demo_0017", 3}},
         "",
         {"demo_0001", "demo_0003", "demo_0016"},
         0},
        {"a slot without record", {{"demo_0001", 0}, {"demo_0003", 2}}, "", {"demo_0001", "", "demo_0003"}, 0},
        {"the random quest", {{"demo_0015", 1}}, "123", {"", "demo_0015", ""}, 123},
        {"an unreadable random item", {{"demo_0015", 0}}, "12x", {"demo_0015", "", ""}, 0},
        {"a random item of no watched quest", {{"demo_0001", 0}}, "123", {"demo_0001", "", ""}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshSave();
        Launch();
        for (const auto& [code, slot] : c.slots) Put(code, "", slot, 0);
        SaveManager::instance()->Save_GeneralInfo("demo_0015", c.general);
        // Dropping the handle makes the next Checker() build a new one. It has to come after the
        // slots and the general info are written, because the checker reads them once at its
        // start.
        m_checker = {};
        EXPECT_EQ(Checker().m_currentQuestCode, c.watched);
        EXPECT_EQ(Checker().m_randomItemCode, c.random);
    }
}

TEST_F(ClearChecker, OneMetNeedLightsTheBadgeEveryFifthOfASecond) {
    struct Case {
        const char* name;
        Codes codes;
        // The random code and the setup are functions because they need the item table and the UI,
        // which exist only after Launch; plain values would be worked out while the case list is
        // being built.
        std::function<int()> random;
        std::function<void(ClearChecker&)> setup;
        int met;
    };
    const auto nothing = [](ClearChecker&) {};
    const auto none = [] { return 0; };
    // The expected number counts single needs met over all watched codes, not whole quests. Three
    // Coffee for demo_0001 therefore give 1 although its Water_1 is missing.
    const Case cases[] = {
        {"nothing held", {"demo_0001"}, none, nothing, 0},
        {"one of two needs", {"demo_0001"}, none, [](ClearChecker&) { Hold("Coffee", 3); }, 1},
        {"both needs",
         {"demo_0001"},
         none,
         [](ClearChecker&) {
             Hold("Coffee", 3);
             Hold("Water_1", 2);
         },
         2},
        {"too few", {"demo_0001"}, none, [](ClearChecker&) { Hold("Coffee", 2); }, 0},
        {"an empty count is no need", {"demo_0003"}, none, [](ClearChecker&) { Hold("Coffee", 9); }, 0},
        {"on the tray",
         {"demo_0003"},
         none,
         [](ClearChecker&) {
             // The stock of Water_1 is zero here, so the two needed must be found on the tray. The
             // need for Coffee has an empty count and adds nothing.
             for (int i = 0; i < 2; ++i)
                 ASSERT_TRUE(UIManager::instance()->UI_MAIN()->Inventory_Add(
                     ItemData_Tea(Code("Water_1"), Code("Cup0")), ItemManager::CATEGORY::Tea));
         },
         1},
        {"the decoration placed",
         {"demo_0002"},
         none,
         [](ClearChecker&) {
             // demo_0002 names no item at all, so what counts for it is the placed piece of
             // furniture.
             InteriorManager::instance()->Create_Interior(Code("deco_2"), {0, 0, 0}, false);
         },
         1},
        {"the random item", {"demo_0015"}, [] { return Code("Coffee"); }, [](ClearChecker&) { Hold("Coffee", 2); }, 1},
        {"no random item", {"demo_0015"}, none, [](ClearChecker&) { Hold("Coffee", 2); }, 0},
        {"an item the table lacks", {"demo_0016"}, none, nothing, 0},
        {"the table lacks the item, the random one stands in",
         {"demo_0016"},
         [] { return Code("Coffee"); },
         [](ClearChecker&) { Hold("Coffee", 1); },
         1},
        {"a count that is no number", {"demo_0017"}, none, nothing, 1},
        {"a code the table lacks", {"demo_0404", ""}, none, nothing, 0},
        {"any watched quest", {"demo_0002", "", "demo_0001"}, none, [](ClearChecker&) { Hold("Water_1", 5); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshSave();
        Launch();
        m_checker = {};
        // The stock is cleared before the setup runs, so a case starts from zero whatever the save
        // or the case before it left.
        Hold("Coffee", 0);
        Hold("Water_1", 0);
        c.setup(*this);
        Checker().Set_QuestCodes(c.codes, c.random());
        EXPECT_EQ(Checker().Check_Once(), c.met);
        // The badge is first set to the opposite of what is expected, so the check after the wait
        // can pass only if the checker's own timed run has changed it.
        UIManager::instance()->SetActive_NewIcon_inNote(UIManager::BOOK_TYPE::QUEST, c.met == 0, -1);
        // 0.25 s is a little more than the 0.2 s between checks, so at least one falls within the
        // wait.
        H().Wait(0.25);
        EXPECT_EQ(Badge(), c.met > 0);
    }
}

TEST_F(ClearChecker, TheBadgeGoesOutWhenTheNeedIsNoLongerMetAndFaultsLogOnce) {
    Launch();
    // demo_0016 asks for an item the table lacks. It is watched beside a good quest to show that
    // the fault neither blocks the badge nor fills the log.
    Checker().Set_QuestCodes({"demo_0001", "demo_0016"}, 0);
    Hold("Coffee", 3);
    H().Wait(0.25);
    EXPECT_TRUE(Badge());
    Hold("Coffee", 0);
    H().Wait(0.25);
    EXPECT_FALSE(Badge());
    // Another second brings about five more checks that meet the same missing item, and the log
    // must still hold a single line about it.
    H().Wait(1.0);
    EXPECT_EQ(LogCount("needs \"No_Such_Item\""), 1);
    // Stopped with its object, it leaves the badge alone.
    Hold("Coffee", 3);
    // No frame runs between holding the Coffee and destroying the object, so a check that lived on
    // would light the badge during the wait.
    engine::Destroy(m_checker.get()->gameObject());
    H().Wait(0.5);
    EXPECT_FALSE(Badge());
}

}  // namespace
