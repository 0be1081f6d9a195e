// Features that quests open: the saved "OpenArea" at start, the areas and the
// interior button they open, what is saved and what is not, and the gates the
// other folders ask.
#include <gtest/gtest.h>

#include "game/core/provided.h"
#include "game/hall/hall_customer_services.h"
#include "game/ui/main/area_manager.h"
#include "game/ui/main/ui_main.h"
#include "game/ui/main/ui_manager.h"
#include "game/ui/options/game_info.h"
#include "tests/story/quest_scene_test.h"

namespace {

using namespace quest_test;
using OPEN = QuestManager::OPEN;
using Flag = AreaManager::Area_Flag;

// Tap on the harvest tab's lock object: while it is active the garden is still shut, so it is
// checked as the opposite of the harvest area flag.
constexpr const char* kGardenLock = "Canvas/Navigation/Content/Tab_Tea_Harvest/Lock";

// Each test starts from a prepared save, launches or restarts, then compares three views of the
// same unlocks: the quest manager's own flags through Open(), the area manager through AreaOpen(),
// and the saved "OpenArea" text. Keeping them apart matters because a feature can be open for this
// run without being saved.
class QuestUnlocks : public QuestScene {
protected:
    static bool AreaOpen(Flag flag) { return AreaManager::instance()->IsOpen(flag); }
    // Lists the open features in ascending order, which lets a test compare the whole set at once
    // and take front() as the lowest open type.
    static std::vector<int> Open() {
        std::vector<int> open;
        // The features run from 1 to 12; probing from -1 to 14 also catches a type outside that
        // range that opens by mistake.
        for (int type = -1; type <= 14; ++type)
            if (Q().CanUseHere(static_cast<OPEN>(type))) open.push_back(type);
        return open;
    }
};

TEST_F(QuestUnlocks, TheSavedFeaturesOpenAtStart) {
    struct Case {
        const char* saved;
        std::vector<int> open;
        const char* afterHarvestSaved;  // "OpenArea" once HARVEST is opened and saved
    };
    // The saved number is a mask in which bit n stands for feature type n: "2" is bit 1, so type
    // 1, and 20 = 4 + 16 is bits 2 and 4. Opening HARVEST adds 4 and keeps the rest, so 8209
    // becomes 8213 with its unnamed bits intact, and 20, which already has that bit, stays 20.
    const Case cases[] = {
        {"", {}, "4"},         {"abc", {}, "4"},  // unreadable: nothing opens, and the next save replaces it
        {"0", {}, "4"},        {"2", {1}, "6"},   // INTEROIR
        {"20", {2, 4}, "20"},                     // HARVEST 4 + ROASTING 16
        {"8209", {4}, "8213"},                    // bits 0 and 13 name no feature
    };
    UseQuestFixture();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        FreshSave();
        Launch();
        // The mask is written after a launch and then read by a restart, since the start is the
        // moment under test.
        SaveManager::instance()->Save_GeneralInfo("OpenArea", c.saved);
        Restart();
        EXPECT_EQ(Open(), c.open);
        const bool roasting = std::find(c.open.begin(), c.open.end(), 4) != c.open.end();
        // Open() is ascending and no case opens type 1 together with type 2, so a first entry of 2
        // is the same as HARVEST being open.
        EXPECT_EQ(AreaOpen(Flag::Tea_Harvest), !c.open.empty() && c.open.front() == 2);
        EXPECT_EQ(AreaOpen(Flag::Tea_Roasting), roasting);
        EXPECT_EQ(UIManager::instance()->UI_MAIN()->CanOpenInterior(), c.open == std::vector<int>{1});
        Q().Open_Area_byType(static_cast<int>(OPEN::HARVEST));
        EXPECT_EQ(General("OpenArea"), c.afterHarvestSaved);
        EXPECT_TRUE(AreaOpen(Flag::Tea_Harvest));
    }
}

TEST_F(QuestUnlocks, ActivatingTheGardenQuestOpensTheGardenBeforeItIsDone) {
    UseQuestFixture();
    Launch();
    for (const char* done : {"MQuest_0001", "MQuest_0002", "MQuest_0003"}) Put(done, "", -1, 1);
    Restart();
    // With the first three quests saved as done, the restart must arrive at the garden quest;
    // otherwise the checks below would test another quest.
    ASSERT_EQ(Q().Get_QuestCode(), "MQuest_0008");
    EXPECT_FALSE(AreaOpen(Flag::Tea_Harvest));
    EXPECT_TRUE(Active(kGardenLock));
    Q().Add_Quest("MQuest_0008");
    H().Step();
    EXPECT_TRUE(Q().CanUseHere(OPEN::HARVEST));
    EXPECT_TRUE(AreaOpen(Flag::Tea_Harvest));
    EXPECT_FALSE(Active(kGardenLock));
    EXPECT_EQ(General("OpenArea"), "4");
    // The count is still 0, which shows that taking the quest on opened the garden, not finishing
    // it.
    EXPECT_EQ(Saved("MQuest_0008").m_iCompleteCount, 0);

    // A tutorial's own opening lasts until the game closes.
    Q().Open_Somthing(static_cast<int>(OPEN::INTEROIR));
    // Open_Somthing sets the flag without touching the save: the interior opens at once,
    // "OpenArea" stays "4", and after the restart type 2 alone is open.
    EXPECT_TRUE(UIManager::instance()->UI_MAIN()->CanOpenInterior());
    EXPECT_EQ(General("OpenArea"), "4");
    Restart();
    EXPECT_EQ(Open(), std::vector<int>{2});
    EXPECT_FALSE(UIManager::instance()->UI_MAIN()->CanOpenInterior());
}

TEST_F(QuestUnlocks, ADoneQuestWhoseBitIsMissingOpensItsFeatureAgainAtTheFill) {
    UseQuestFixture();
    Launch();
    Put("MQuest_0019", "", -1, 1);
    // Proves that the saved quest did not write the mask by itself, so the "16" found below (bit
    // 4, ROASTING) must come from the restart.
    ASSERT_EQ(General("OpenArea"), "");
    Restart();
    EXPECT_TRUE(Q().CanUseHere(OPEN::ROASTING));
    EXPECT_TRUE(AreaOpen(Flag::Tea_Roasting));
    EXPECT_EQ(General("OpenArea"), "16");
}

TEST_F(QuestUnlocks, EveryGateAsksTheFlagsAndOnlyOneToTwelveOpen) {
    UseQuestFixture();
    Launch();
    // Both neighbours of the valid range, a far value and a negative one go through each of the
    // three entry points; none may set a flag or write a mask.
    for (int type : {0, 13, 99, -1}) {
        Q().Open_Area_byType(type);
        Q().Open_Somthing(type);
        Q().Save_AreaOpen(type);
    }
    EXPECT_EQ(Open(), std::vector<int>{});
    EXPECT_EQ(General("OpenArea"), "");
    VisitServices& visits = Provided<VisitServices>::Get();
    GuideServices& guide = Provided<GuideServices>::Get();
    // These gates belong to other services but must answer from the same flags: closed here, open
    // once the loop below has set types 1 to 12.
    EXPECT_FALSE(visits.CanUseHere(static_cast<int>(OPEN::OOL)));
    EXPECT_FALSE(guide.CanUseHere(GuideServices::Feature::FixDoll));
    for (int type = 1; type <= 12; ++type) Q().Open_Somthing(type);
    EXPECT_EQ(Open(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_TRUE(visits.CanUseHere(static_cast<int>(OPEN::OOL)));
    EXPECT_FALSE(visits.CanUseHere(13));
    EXPECT_TRUE(guide.CanUseHere(GuideServices::Feature::FixDoll));
    EXPECT_TRUE(AreaOpen(Flag::Doll_Spnning));
    EXPECT_EQ(General("OpenArea"), "");  // none of it saved
}

}  // namespace
