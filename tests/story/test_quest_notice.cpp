// The season notice as the shop's start-up timer asks for it, its left
// button, and the routines that open every feature or give the event's gift.
// 10:00 UTC is 19:00 of the game day, which turns at 15:00 UTC.
#include <gtest/gtest.h>

#include <functional>

#include "game/online/season_pass_manager.h"
#include "game/ui/main/area_manager.h"
#include "game/ui/main/ui_main.h"
#include "game/ui/main/ui_manager.h"
#include "tests/story/quest_scene_test.h"

namespace {

using namespace quest_test;
using engine::DateTime;
using OPEN = QuestManager::OPEN;

// Follows the season notice from the choice of its code to the moment it is asked for, then checks
// three separate routines that open features or give hearts. A notice depends on the season code
// held by SeasonPassManager and on the game day from the frozen clock, and a dismissal is saved
// under the notice's own code. The season has to be set after a launch or restart, as a fresh
// start has none. What is on screen also matters, so the tests prepare popups before calling
// See_EventPopup and look at them again afterwards.
DateTime Utc(int y, int mo, int d, int h) { return DateTime(y, mo, d, h, 0, 0, engine::DateTimeKind::Utc); }

class SeasonNotice : public QuestScene {
protected:
    SeasonNotice() { m_season = "none"; }
    void SetUp() override {
        QuestScene::SetUp();
        engine::DeviceClock::SetFixedUtc(Utc(2026, 3, 1, 10));
    }
    // A player past the opening, whose screen the notice never covers.
    void LaunchPlayed() {
        Launch();
        SaveManager::instance()->Save_GeneralInfo("Tuto", "True");
        Restart();
        ASSERT_FALSE(UIManager::instance()->IsTutorialActive());
    }
    static void Season(const std::string& code) { SeasonPassManager::instance()->m_currentSeasonCode = code; }
    // A toast is on screen without the blocker: the one popup the notice's
    // closing of everything can be seen to take away.
    void ShowToast() {
        ASSERT_TRUE(Popups()->Initiate_ToastPopup("toast_0138"));
        ASSERT_TRUE(Active(ui_test::kToast));
    }
};

TEST_F(SeasonNotice, TheCodeFollowsTheSeasonAndTheGameDay) {
    struct Case {
        const char* season;
        int day;
        const char* code;
    };
    // The first four rows pin down the date rule: on 20210601 even an unknown season gets
    // simplepopup84, and a day later SP_2108 has its own notice while SP_2199 has none. The
    // lower-case sp_2108 shows that the season is matched by exact case.
    const Case cases[] = {
        {"SP_2108", 20210602, "simplepopup94"},
        {"SP_2108", 20210601, "simplepopup84"},
        {"SP_2199", 20210601, "simplepopup84"},
        {"SP_2199", 20210602, ""},
        {"", 20260301, ""},
        {"sp_2108", 20260301, ""},
        {"SP_2104", 20260301, "simplepopup81"},
        {"SP_2105", 20260301, "simplepopup79"},
        {"SP_2107", 20260301, "simplepopup101"},
        {"SP_2109", 20260301, "simplepopup103"},
        {"SP_2110", 20260301, "simplepopup104"},
        {"SP_2111", 20260301, "simplepopup110"},
        {"SP_2112", 20260301, "simplepopup111"},
    };
    Launch();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.season << " " << c.day);
        const std::string code = QuestManager::EventPopupCode(c.season, c.day);
        EXPECT_EQ(code, c.code);
        if (code.empty()) continue;
        // Every notice is a popup the table has, with texts of its own.
        ASSERT_NE(Popups()->SimplePopupRow(code), nullptr);
        const std::string content = TextOf(Popups()->SimplePopupRow(code)->Contentcode());
        // A text equal to its own key, such as simplepopup94_content, counts as missing, just like
        // an empty one.
        EXPECT_FALSE(content.empty() || content == code + "_content") << content;
    }
}

TEST_F(SeasonNotice, AskedOnlyWhenNothingIsOnScreenAndNotDismissed) {
    struct Case {
        const char* name;
        DateTime now;
        const char* season;
        // Runs after the launch and after the season is set, so it can change both the save and
        // the live screen just before the notice is asked for.
        std::function<void(SeasonNotice&)> before;
        const char* asked;
    };
    const auto none = [](SeasonNotice&) {};
    // Each row that expects no notice spoils one condition of the first row, so a failure points
    // to that condition. The two rows of 1 June 2021 differ only by the hour: 15:00 UTC already
    // belongs to game day 20210602. A dismissal is tied to one notice, so hiding simplepopup94
    // leaves simplepopup111 free to appear.
    const Case cases[] = {
        {"running season", Utc(2026, 3, 1, 10), "SP_2108", none, "simplepopup94"},
        {"game day 20210601", Utc(2021, 6, 1, 10), "SP_2108", none, "simplepopup84"},
        {"game day 20210602 at 15:00 UTC", Utc(2021, 6, 1, 15), "SP_2108", none, "simplepopup94"},
        {"dismissed for good", Utc(2026, 3, 1, 10), "SP_2108",
         [](SeasonNotice&) { SaveManager::instance()->Save_GeneralInfo("simplepopup94", "True"); }, ""},
        {"another season's dismissal", Utc(2026, 3, 1, 10), "SP_2112",
         [](SeasonNotice&) { SaveManager::instance()->Save_GeneralInfo("simplepopup94", "True"); }, "simplepopup111"},
        {"unknown season", Utc(2026, 3, 1, 10), "SP_2199", none, ""},
        {"no season", Utc(2026, 3, 1, 10), "", none, ""},
        {"the opening shown", Utc(2026, 3, 1, 10), "SP_2108",
         [](SeasonNotice&) { UIManager::instance()->UI_TUTO()->gameObject()->SetActive(true); }, ""},
        {"popups may not close", Utc(2026, 3, 1, 10), "SP_2108", [](SeasonNotice&) { Popups()->SetCantTurnOff(true); },
         ""},
        {"a popup is open", Utc(2026, 3, 1, 10), "SP_2108",
         [](SeasonNotice&) {
             ASSERT_TRUE(Popups()->Initiate_SimplePopup("simplepopup36", {}, {}, ResourceManager::ATLAS::Icon, "", 0,
                                                        std::string()));
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshSave();
        engine::DeviceClock::SetFixedUtc(c.now);
        LaunchPlayed();
        Season(c.season);
        c.before(*this);
        // Read after the case's own setup, since an open popup brings the blocker with it. The
        // toast is added only when there is no blocker, and its fate then shows whether popups
        // were closed: gone when a notice is asked for, still there when none is.
        const bool blocker = Active(ui_test::kBlocker);
        if (!blocker) ShowToast();
        EXPECT_EQ(Q().See_EventPopup(), c.asked);
        // Asking closes every popup first; no notice closes nothing.
        const bool asked = *c.asked != '\0';
        if (!blocker) EXPECT_EQ(Active(ui_test::kToast), !asked);
        if (blocker) EXPECT_TRUE(Active(ui_test::kBlocker));
        // Lifts the hold that one of the cases sets, before the next case starts.
        Popups()->SetCantTurnOff(false);
    }
}

TEST_F(SeasonNotice, TheLeftButtonHidesItForGood) {
    LaunchPlayed();
    Season("SP_2108");
    ASSERT_EQ(Q().See_EventPopup(), "simplepopup94");
    // Saves the choice under the code of the notice for the current season, here simplepopup94,
    // and that entry is what later calls look for.
    Q().NeverSeeAgain();
    EXPECT_EQ(General("simplepopup94"), "True");
    EXPECT_EQ(Q().See_EventPopup(), "");
    Restart();
    // The restart cleared the season, and without one the next check would pass even if the choice
    // had been lost.
    Season("SP_2108");
    EXPECT_EQ(Q().See_EventPopup(), "") << "the choice is saved";

    // No notice for the season: the button saves nothing.
    Season("SP_2199");
    // With no notice there is no key to save under, so neither the season's code nor an empty key
    // may receive a value.
    Q().NeverSeeAgain();
    EXPECT_EQ(General("SP_2199"), "");
    EXPECT_EQ(General(""), "");
}

TEST_F(SeasonNotice, AskedAfterItsDelay) {
    struct Case {
        const char* name;
        double delay;
        bool startSee;
    };
    for (const Case& c : {Case{"the shop's start-up timer", 1.2, false}, Case{"See", 2.0, true}}) {
        SCOPED_TRACE(c.name);
        FreshSave();
        LaunchPlayed();
        if (c.startSee) {
            // Lets the shop's own timer, due at 1.2 seconds, run out first. Otherwise its log line
            // could be taken for the one See writes.
            H().Wait(1.5);  // the shop's timer finds no season
            ASSERT_FALSE(LogContains("the season notice"));
            Q().StartRoutine(Q().See());
        }
        // Set while the delay is already running, so the notice in the log shows that the season
        // is looked up when the delay ends.
        Season("SP_2110");
        // Brackets the delay from both sides: for 1.2 the log is checked at 1.0 and 1.3 seconds,
        // for 2.0 at 1.8 and 2.1.
        H().Wait(c.delay - 0.2);
        EXPECT_FALSE(LogContains("the season notice simplepopup104"));
        H().Wait(0.3);
        EXPECT_TRUE(LogContains("the season notice simplepopup104"));
    }
}

TEST_F(SeasonNotice, OpenAllOpensAndSavesEveryFeature) {
    Launch();
    Q().Open_All();
    for (int type = 1; type <= 12; ++type) EXPECT_TRUE(Q().CanUseHere(static_cast<OPEN>(type))) << type;
    // Features 1 to 12 are saved as one bit each: 2 + 4 + ... + 4096 = 8190, with bit 0 unused. A
    // new feature changes this sum and the loop's upper bound.
    EXPECT_EQ(General("OpenArea"), "8190");
    EXPECT_TRUE(LogContains("OpenAreaNum + 8190"));
    Restart();
    EXPECT_TRUE(Q().CanUseHere(OPEN::DOLL_DECO)) << "saved";
}

TEST_F(SeasonNotice, OpeningForTheTextsSavesNothing) {
    Launch();
    Q().Open_Everything_forText();
    // Four feature flags stay closed here. Three of them have their places opened by another
    // route, checked below: the interior through the main UI, roasting and spinning through their
    // areas. DOLL_DECO is the one left without such a check.
    const std::vector<std::pair<OPEN, bool>> flags = {
        {OPEN::INTEROIR, false}, {OPEN::HARVEST, true},   {OPEN::SPECIAL_SHOP, true}, {OPEN::ROASTING, false},
        {OPEN::SPINNING, false}, {OPEN::MAKE_DOLL, true}, {OPEN::GIVE_DOLL, true},    {OPEN::GIVE_TEA, true},
        {OPEN::OOL, true},       {OPEN::ADVENTURE, true}, {OPEN::FIX_DOLL, true},     {OPEN::DOLL_DECO, false}};
    for (const auto& [feature, open] : flags) EXPECT_EQ(Q().CanUseHere(feature), open) << static_cast<int>(feature);
    EXPECT_TRUE(UIManager::instance()->UI_MAIN()->CanOpenInterior());
    using Flag = AreaManager::Area_Flag;
    for (Flag area : {Flag::Tea_Harvest, Flag::Tea_Roasting, Flag::Doll_Spnning})
        EXPECT_TRUE(AreaManager::instance()->IsOpen(area)) << static_cast<int>(area);
    // The empty entry and the restart belong together: the features are open only in memory, so a
    // new start closes them again.
    EXPECT_EQ(General("OpenArea"), "");
    Restart();
    EXPECT_FALSE(Q().CanUseHere(OPEN::HARVEST)) << "nothing was saved";
}

TEST_F(SeasonNotice, TheEventGiftGivesFiveHeartsAfterASecond) {
    Launch();
    ItemManager* items = ItemManager::instance();
    const int before = items->Heart();
    Q().StartRoutine(Q().Clear_AllEventQuest());
    // The gift comes one second after the routine starts: at 0.9 seconds the hearts are unchanged,
    // at 1.1 they have risen by five.
    H().Wait(0.9);
    EXPECT_EQ(items->Heart(), before);
    H().Wait(0.2);
    EXPECT_EQ(items->Heart(), before + 5);
    EXPECT_TRUE(Active("Canvas/PopupManager/PopupNotice"));
    EXPECT_EQ(TextAt("Canvas/PopupManager/PopupNotice/Title"), Popups()->GetOutputContext("system_0196"));
    Restart();
    // Fetches the manager anew instead of using items, which was taken before the restart.
    EXPECT_EQ(ItemManager::instance()->Heart(), before + 5) << "saved";
}

}  // namespace
