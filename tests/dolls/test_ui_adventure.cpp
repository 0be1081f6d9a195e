// The adventure screen: its saved state read without throwing, the timer
// text, the go button's looks, the reward draws (scripted), and, on the
// shipped screen of scene "Main", the start rules, a doll worn to 0, the
// capybara's doubled leaves, too few free shelf places, the season filter and
// the start count.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/math/random.h"
#include "game/core/provided.h"
#include "game/core/time_manager.h"
#include "game/dolls/adventure_lists.h"
#include "game/dolls/adventure_services.h"
#include "game/dolls/adventure_widgets.h"
#include "game/dolls/ui_adventure.h"
#include "game/dolls/ui_doll_make.h"
#include "game/items/item_manager.h"
#include "game/items/save_manager.h"
#include "tests/dolls/shelf_paths.h"
#include "tests/dolls/shop_recording_scene.h"
#include "tests/items/save_test_support.h"

namespace {

// ---- the saved state --------------------------------------------------------------------

class AdventureState_ : public save_testing::SaveGame {};

// Get_Time_FromData takes the key of a saved adventure and gives the text between the first and
// the second "/". With no "/" there is no second piece and the answer is "". An empty piece still
// counts as one: "11//1" gives "", while "/20260101120000/" gives its stamp although the first
// piece is empty.
TEST_F(AdventureState_, TheEndStampIsTheSecondPiece) {
    SaveManager& save = Start();
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"11_1", ""},
        {"11/20260101120000", "20260101120000"},
        {"11,12/20260101120000/1", "20260101120000"},
        {"11//1", ""},
        {"/20260101120000/", "20260101120000"},
    };
    for (const auto& [state, end] : cases) {
        // The value goes through the save because the method is handed a key, not the text. The
        // cases share that key, so each save replaces the one before.
        ASSERT_TRUE(save.Save_GeneralInfo("Adventure_Brave", state));
        EXPECT_EQ(UI_Adventure::Get_Time_FromData("Adventure_Brave"), end) << state;
    }
    // Never saved: no adventure running.
    EXPECT_EQ(UI_Adventure::Get_Time_FromData("Adventure_Kitty"), "");
}

// Parse is given the adventure's code as well as the text, because it keeps just the doll keys
// that belong to that adventure. Nothing here is rejected as a whole: pieces that cannot be read
// are dropped and the rest is returned.
TEST_F(AdventureState_, ShortAndDamagedValuesGiveWhatTheyHold) {
    Launch();  // the leftover keys are logged
    struct Case {
        const char* value;
        std::vector<std::string> keys;
        const char* end;
        bool capybara;
        bool running;
    };
    // Running depends on the text being non-empty, not on its content, so "///" is running with no
    // dolls and no stamp. The capybara needs the exact word "True"; "true" does not count. A key
    // named twice is kept once, and the stamp is handed on unchecked, as "x" shows.
    const Case cases[] = {
        {"", {}, "", false, false},
        {"Adventure_Support_1", {}, "", false, true},
        {"Adventure_Support_1/20240101120000", {"Adventure_Support_1"}, "20240101120000", false, true},
        {"Adventure_Support_1,Adventure_Support_2/20240101120000/True",
         {"Adventure_Support_1", "Adventure_Support_2"},
         "20240101120000",
         true,
         true},
        {"Adventure_Support_1/20240101120000/true", {"Adventure_Support_1"}, "20240101120000", false, true},
        // Keys that are no seat of this adventure are never taken back.
        {"11,Adventure_Brave_1,Adventure_Support_2/x/True", {"Adventure_Support_2"}, "x", true, true},
        {"Adventure_Support_2,Adventure_Support_2//False", {"Adventure_Support_2"}, "", false, true},
        {"///", {}, "", false, true},
    };
    for (const Case& c : cases) {
        const AdventureState state = AdventureState::Parse("Adventure_Support", c.value);
        EXPECT_EQ(state.m_dollKeys, c.keys) << c.value;
        EXPECT_EQ(state.m_endStamp, c.end) << c.value;
        EXPECT_EQ(state.m_useCapybara, c.capybara) << c.value;
        EXPECT_EQ(state.m_running, c.running) << c.value;
    }
    // Compose writes the form that Parse reads: keys joined by commas, then the stamp, then
    // "True", with "/" between the pieces. A change to one of the two has to be made in the other.
    EXPECT_EQ(AdventureState::Compose({"A_1", "A_2"}, "20240101120000", true), "A_1,A_2/20240101120000/True");
}

// ---- texts and looks ----------------------------------------------------------------------

TEST(AdventureTimer, HoursMinutesSecondsTruncated) {
    // Fractions are cut off, not rounded, so 3599.9 stays at 00:59:59 instead of jumping to a full
    // hour. Time already past shows as zero. Hours do not wrap and may grow past two digits:
    // 360000 / 3600 = 100.
    const std::pair<float, const char*> cases[] = {
        {3599.9f, "00:59:59"}, {7200.0f, "02:00:00"}, {0.0f, "00:00:00"},     {-12.5f, "00:00:00"},
        {0.5f, "00:00:00"},    {61.0f, "00:01:01"},   {36000.0f, "10:00:00"}, {360000.0f, "100:00:00"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(UI_Adventure::TimerText(seconds), text) << seconds;
}

// A running adventure is judged by the time left alone: above 0 the button is null, at 0 or below
// it is green. One that is not running is judged by the seats: green when all the shown seats are
// filled. 0 of 0 seats is equal too, but must not look startable, hence its own case.
TEST(AdventureGoButton, TextAndStyleFollowTheStateAndSeats) {
    struct Case {
        bool running;
        float left;
        int shown, filled;
        const char* text;
        const char* style;
    };
    const Case cases[] = {
        {true, 10.0f, 1, 1, "system_0149", "button_null"},  {true, 0.0f, 1, 1, "system_0397", "button_green"},
        {true, -3.0f, 2, 2, "system_0397", "button_green"}, {false, 0.0f, 2, 2, "system_0148", "button_green"},
        {false, 0.0f, 2, 1, "system_0147", "button_null"},  {false, 0.0f, 1, 1, "system_0148", "button_green"},
        {false, 0.0f, 1, 0, "system_0147", "button_null"},  {false, 0.0f, 0, 0, "system_0147", "button_null"},
    };
    for (const Case& c : cases) {
        const UI_Adventure::ButtonLook look = UI_Adventure::LookOf(c.running, c.left, c.shown, c.filled);
        EXPECT_EQ(look.text, c.text) << c.running << " " << c.left << " " << c.shown << "/" << c.filled;
        EXPECT_EQ(look.style, c.style) << c.running << " " << c.left << " " << c.shown << "/" << c.filled;
    }
}

// ---- the draws ------------------------------------------------------------------------------

// An engine runs: unreadable counts are logged.
class AdventureDraws : public save_testing::SaveGame {
protected:
    void SetUp() override {
        SaveGame::SetUp();
        Launch();
    }
    // The script belongs to the Random class and not to this fixture, so values a test leaves
    // unused would be drawn by the next test if they were not cleared here.
    void TearDown() override {
        engine::Random::ClearScript();
        SaveGame::TearDown();
    }
};

// A pair of numbers is a range with both ends included, and the capybara doubles the number after
// it was drawn. So a doubled draw from 2 to 5 gives 4 or 10 at the ends, not a draw from 4 to 10.
TEST_F(AdventureDraws, CountsAreExactOrUniformAndDoubledWithTheCapybara) {
    // One value for each of the four range draws below: 0.0 lands on the low end and 1.0 on the
    // high end.
    engine::Random::Script({0.0, 1.0, 0.0, 1.0});
    EXPECT_EQ(UI_Adventure::DrawCount({"2", "5"}, false), 2);
    EXPECT_EQ(UI_Adventure::DrawCount({"2", "5"}, false), 5);
    EXPECT_EQ(UI_Adventure::DrawCount({"2", "5"}, true), 4);
    EXPECT_EQ(UI_Adventure::DrawCount({"2", "5"}, true), 10);
    // Exactly one value was taken per range. A draw too many or too few would shift the picks of
    // whoever draws next.
    EXPECT_EQ(engine::Random::ScriptRemaining(), 0u);
    EXPECT_EQ(UI_Adventure::DrawCount({"3"}, true), 6);
    // Unreadable counts give nothing rather than throwing; a reversed range the first.
    EXPECT_EQ(UI_Adventure::DrawCount({}, false), 0);
    EXPECT_EQ(UI_Adventure::DrawCount({"two"}, false), 0);
    EXPECT_EQ(UI_Adventure::DrawCount({"5", "2"}, false), 5);
    // The first number is good and the second unreadable, so the first stands alone, and 4 doubled
    // gives 8.
    EXPECT_EQ(UI_Adventure::DrawCount({"4", "x"}, true), 8);
}

// The entries weigh 48, 49 and 3, and the draw is scaled to the sum of the eligible ones. With all
// three, 0.47 falls below 48 of 100 and picks entry 0, 0.48 starts entry 1, and 0.97 starts entry
// 2. Without entry 0 the sum is 52, so entry 1 ends at 49 / 52, about 0.942, and 0.95 picks entry
// 2.
TEST_F(AdventureDraws, OneWeightedPickOverTheEligibleEntries) {
    struct Case {
        std::vector<bool> eligible;
        double draw;
        int entry;
    };
    const Case cases[] = {
        {{true, true, true}, 0.47, 0},  {{true, true, true}, 0.48, 1},   {{true, true, true}, 0.96, 1},
        {{true, true, true}, 0.97, 2},  {{true, true, true}, 1.0, 2},    {{false, true, true}, 0.0, 1},
        {{false, true, true}, 0.95, 2}, {{true, false, false}, 0.99, 0}, {{false, false, true}, 0.0, 2},
    };
    for (const Case& c : cases) {
        engine::Random::Script({c.draw});
        EXPECT_EQ(UI_Adventure::DrawEntry(c.eligible), c.entry) << c.draw;
    }
    // Nothing eligible: no draw is taken and nothing is picked.
    engine::Random::Script({0.5});
    // -1 is the answer for "no entry", so callers must test it before using it as an index. The
    // script still holding its value shows that no draw was spent.
    EXPECT_EQ(UI_Adventure::DrawEntry({false, false, false}), -1);
    EXPECT_EQ(engine::Random::ScriptRemaining(), 1u);
}

// ---- on the shipped screen --------------------------------------------------------------------

class TestAdventureHooks : public AdventureHooks {
public:
    bool IsOpen(const std::string& customer, const std::string& chapter) override {
        // The base method is still run, though its answer is dropped and hanaOpen is returned in
        // its place.
        AdventureHooks::IsOpen(customer, chapter);
        return hanaOpen;
    }
    std::string CurrentSeasonCode() override { return season; }
    bool hanaOpen = false;
    std::string season;
};

// Runs the shipped screen with the test's own hooks bound in place of the usual ones. A test saves
// its dolls, opens the panel, starts an adventure with StartWith and brings it back with
// CollectLater, then reads the result from the save, the toast and the recorded hook calls.
class AdventureScreen : public ShopRecordingScene {
protected:
    void SetUp() override {
        ShopRecordingScene::SetUp();
        // Bind hands back what was bound before, which TearDown needs to put things back.
        m_previous = Provided<AdventureHooks>::Bind(&hooks);
    }
    void TearDown() override {
        engine::Random::ClearScript();
        // The hooks object is a member of this fixture and dies with it, so the binding must not
        // outlive the test.
        Provided<AdventureHooks>::Bind(m_previous);
        ShopRecordingScene::TearDown();
    }

    static constexpr const char* kPanel = "Canvas/UI_Main/Adventure";

    UI_Adventure& Open() {
        // Tests that save dolls first have launched already, and a second launch here would start
        // over. Tests that need no preparation can call Open alone.
        if (!m_harness) Launch();
        H().Find(kPanel)->SetActive(true);
        H().Step();
        return *Get<UI_Adventure>(kPanel);
    }
    UI_Adventure& Screen() { return *Get<UI_Adventure>(kPanel); }
    Adventure_DollSlot& Slot(int n) {
        return *Get<Adventure_DollSlot>(std::string(kPanel) + "/DollSlot" + std::to_string(n));
    }

    // A special set bunny with this hp under `key`.
    static void SaveDoll(const std::string& key, int hp) {
        std::vector<int> papers, threads;
        for (const char* part : {"head", "body", "ear", "leg", "tail"}) {
            papers.push_back(shelf_paths::Code(std::string("paper_") + part + "_1"));
            threads.push_back(shelf_paths::Code("spethread_27"));
        }
        ASSERT_TRUE(SaveManager::instance()->Save_DollInfo(key, "Doll " + key, papers, threads, hp, false));
    }
    static std::optional<SaveManager::SaveDollInfo> Doll(const std::string& key) {
        return SaveManager::instance()->Get_SaveDollInfo(key);
    }
    static std::string General(const std::string& key) { return SaveManager::instance()->Get_GeneralInfo(key); }
    static void SetGeneral(const std::string& key, const std::string& value) {
        ASSERT_TRUE(SaveManager::instance()->Save_GeneralInfo(key, value));
    }
    static int Count(const std::string& name) {
        ItemManager::ItemInfoPtr item = ItemManager::instance()->Get_ItemInfo(name);
        // -1 keeps an unknown item name apart from an item of which none is held.
        return item ? item->m_iItemCount : -1;
    }
    std::string Toast() { return TextAt(std::string(ui_test::kToast) + "/Text"); }
    static std::string ToastText(const std::string& code) { return PopupManager::instance()->GetOutputContext(code); }
    bool Called(const std::string& call) const {
        return std::find(hooks.m_calls.begin(), hooks.m_calls.end(), call) != hooks.m_calls.end();
    }
    // The adventure shown, its seats filled with these keys, started.
    void StartWith(const std::string& code, const std::vector<std::string>& keys) {
        UI_Adventure& screen = Screen();
        screen.Init(code);
        for (size_t i = 0; i < keys.size(); ++i) Slot(static_cast<int>(i) + 1).Init(keys[i]);
        screen.OnClick_Go();
        H().Step();
    }
    // The clock past every end stamp, then the shown adventure read again and collected.
    void CollectLater(const std::string& code) {
        engine::DeviceClock::Advance(7 * 3600.0);
        Screen().Init(code);
        // The same click starts and collects. Init has just read the saved state, and with its end
        // stamp passed the click collects.
        Screen().OnClick_Go();
        H().Step();
    }

    TestAdventureHooks hooks;

private:
    AdventureHooks* m_previous = nullptr;
};

// Each case sets the conditions, tries to start, and compares saved state, toast and dolls. The
// hana adventure hangs on the hook's answer, the doggy one on holding at least one
// "Adventure_Doggy", and Support on having both seats filled.
TEST_F(AdventureScreen, StartRulesRefuseWithTheirToastAndMoveNothing) {
    Launch();
    SaveDoll("11", 100);
    SaveDoll("12", 100);
    Open();
    struct Case {
        const char* code;
        bool hanaOpen;
        int pass;  // held "Adventure_Doggy"
        std::vector<std::string> keys;
        bool starts;
        const char* toast;
    };
    const Case cases[] = {
        {"Adventure_hana", false, 0, {"11", "12"}, false, "toast_0240"},
        {"Adventure_hana", true, 0, {"11", "12"}, true, "toast_0025"},
        {"Adventure_doggy", false, 0, {"11", "12"}, false, "toast_0250"},
        {"Adventure_doggy", false, 1, {"11", "12"}, true, "toast_0025"},
        // A two-seat adventure with one seat filled does nothing and says nothing.
        {"Adventure_Support", false, 0, {"11"}, false, nullptr},
        {"Adventure_Support", false, 0, {"11", "12"}, true, "toast_0025"},
    };
    for (const Case& c : cases) {
        hooks.hanaOpen = c.hanaOpen;
        shelf_paths::Own("Adventure_Doggy", c.pass);
        // A known text goes up first, so that a case expecting no message can tell silence from a
        // toast left by the case before.
        Popups()->Initiate_ToastPopup("-");
        StartWith(c.code, c.keys);
        EXPECT_EQ(!General(c.code).empty(), c.starts) << c.code;
        EXPECT_EQ(Toast(), c.toast ? ToastText(c.toast) : "-") << c.code;
        if (c.starts) {
            // Starting moves the doll's record from its shelf place to the key made of the
            // adventure code and the seat number. The shelf place is left empty, so the doll is in
            // one place at a time.
            EXPECT_EQ(Doll(std::string(c.code) + "_1")->m_strDollName, "Doll 11") << c.code;
            EXPECT_TRUE(UI_DollMake::IsEmpty(Doll("11"))) << c.code;
            // The item that opens a season adventure is not used up.
            EXPECT_EQ(Count("Adventure_Doggy"), c.pass) << c.code;
            // Put everything back for the next case.
            SetGeneral(c.code, "");
            SaveDoll("11", 100);
            SaveDoll("12", 100);
        } else {
            EXPECT_EQ(Doll("11")->m_hp, 100) << c.code;
        }
    }

    // A doll still waiting under the away key is never overwritten: nothing leaves.
    SaveDoll("Adventure_Brave_1", 30);
    StartWith("Adventure_Brave", {"11"});
    EXPECT_EQ(General("Adventure_Brave"), "");
    EXPECT_EQ(Doll("11")->m_hp, 100);
    EXPECT_EQ(Doll("Adventure_Brave_1")->m_hp, 30);
}

// The cost may use up the doll entirely: 10 hp against a cost of 10 is enough, 9 is not. The hp is
// taken when the doll comes home, 10 - 10 = 0, and reaching 0 sets off the repair condition and
// its tutorial.
TEST_F(AdventureScreen, HpEqualToTheCostGoesAndComesBackAtZeroAskingForRepair) {
    Launch();
    SaveDoll("11", 10);  // "Adventure_Brave" costs 10
    SaveDoll("12", 9);
    UI_Adventure& screen = Open();
    Popups()->Initiate_ToastPopup("-");
    EXPECT_FALSE(screen.CanGoDoll("12"));
    EXPECT_EQ(Toast(), ToastText("toast_0205"));
    EXPECT_TRUE(screen.CanGoDoll("11"));

    StartWith("Adventure_Brave", {"11"});
    // "Adventure_Brave_1/" is 18 characters long. The rest is left out of the comparison because
    // the end stamp depends on the clock.
    ASSERT_EQ(General("Adventure_Brave").substr(0, 18), "Adventure_Brave_1/");
    // The adventure is counted when it starts, before anything has been collected.
    EXPECT_EQ(General(UI_Adventure::kCountKey), "1");
    CollectLater("Adventure_Brave");
    EXPECT_EQ(General("Adventure_Brave"), "");
    EXPECT_EQ(Doll("11")->m_hp, 0);
    // The away record is emptied on return. If it stayed, it would block the next start of this
    // adventure.
    EXPECT_TRUE(UI_DollMake::IsEmpty(Doll("Adventure_Brave_1")));
    EXPECT_TRUE(Called("Check_Condition MAKE_FIRST_REPAIR"));
    EXPECT_TRUE(Called("Start_Tutorial dollrepair"));
}

// Support takes 20 from each of its two dolls. The worn one comes first and the healthy one last,
// so a check that kept just the result of the last doll would miss it.
TEST_F(AdventureScreen, AnyWornDollAsksForRepairNotOnlyTheLast) {
    Launch();
    SaveDoll("11", 20);   // Support costs 20: back at 0
    SaveDoll("12", 100);  // back at 80
    Open();
    StartWith("Adventure_Support", {"11", "12"});
    CollectLater("Adventure_Support");
    EXPECT_EQ(Doll("11")->m_hp, 0);
    EXPECT_EQ(Doll("12")->m_hp, 80);
    EXPECT_TRUE(Called("Check_Condition MAKE_FIRST_REPAIR"));
}

TEST_F(AdventureScreen, TheCapybaraDoublesTheLeafAndRestsHalfAnHour) {
    Launch();
    SaveDoll("11", 100);
    UI_Adventure& screen = Open();
    screen.Init("Adventure_Brave");
    Slot(1).Init("11");
    Get<AdventureCapybaraSlot>(std::string(kPanel) + "/Capybara")->OnClick();
    ASSERT_TRUE(screen.UseCapybara());
    screen.OnClick_Go();
    H().Step();
    EXPECT_EQ(General("Adventure_Brave").substr(General("Adventure_Brave").size() - 5), "/True");
    EXPECT_EQ(General(UI_Adventure::kCapybaraKey).rfind("adventure,", 0), 0u);
    EXPECT_TRUE(Called("Check_ClearQuest MQuest_0031"));
    const int leaves = Count("Brave_Leaf");
    CollectLater("Adventure_Brave");
    EXPECT_EQ(Count("Brave_Leaf"), leaves + 2);
    const std::string rest = General(UI_Adventure::kCapybaraKey);
    ASSERT_EQ(rest.rfind("rest,", 0), 0u) << rest;
    EXPECT_NEAR(TimeManager::instance()->Calculate_TimeDiff(rest.substr(5)), 1800.0, 2.0);  // whole-second stamp plus the run
    EXPECT_TRUE(Called("Get_Star_forPopup 1"));
}

// Of the four keys offered, "11" sits in the other seat, "13" holds an empty record and "14" is
// not saved by this test, which leaves "12". The 30 hp of "12" is enough for the cost of 20.
TEST_F(AdventureScreen, TheChooserLeavesOutTheOtherSeatsDollAndEmptyPlaces) {
    Launch();
    SaveDoll("11", 100);
    SaveDoll("12", 30);
    ASSERT_TRUE(SaveManager::instance()->Save_DollInfo("13", UI_DollMake::EmptyRecord("13")));
    UI_Adventure& screen = Open();
    screen.Init("Adventure_Support");
    Slot(1).Init("11");
    auto& chooser = *Get<SelectScroll_SpecialDoll>(std::string(kPanel) + "/DollChooser");
    chooser.Initialize({"11", "12", "13", "14"}, &Slot(2));
    ASSERT_EQ(chooser.m_itemObjectList.size(), 1u);
    EXPECT_EQ(chooser.m_itemObjectList[0]->name(), "Entry_12");
    H().Step(2);
    // No entry was tapped: after two steps the seat holds the one doll that was on offer.
    EXPECT_EQ(Slot(2).CODE(), "12");
    // Nothing left to offer: the chooser stays shut and says so.
    Popups()->Initiate_ToastPopup("-");
    // Asked for seat 1 this time. "12" is in the other seat and "11" is already in this one, so a
    // seat's own doll is not offered to it again.
    chooser.Initialize({"11", "12"}, &Slot(1));
    EXPECT_FALSE(chooser.IsShown());
    EXPECT_EQ(Toast(), ToastText("system_0152"));
}

// Two dolls need two free places and one is left. The collection is refused as a whole: no doll,
// reward or star is handed out and the state stays as it was, so the player can free a place and
// collect later.
TEST_F(AdventureScreen, TooFewFreeShelfPlacesChangeNothing) {
    Launch();
    SaveDoll("11", 100);
    SaveDoll("12", 100);
    Open();
    StartWith("Adventure_Support", {"11", "12"});
    const std::string running = General("Adventure_Support");
    // Every shelf place but one is taken while the two are away.
    for (const char* key : {"11", "12", "13", "14", "15", "16", "17", "18"}) SaveDoll(key, 50);
    const int flowers = Count("Support_Flower");
    CollectLater("Adventure_Support");
    EXPECT_EQ(Toast(), ToastText("toast_0166"));
    EXPECT_EQ(General("Adventure_Support"), running);
    EXPECT_EQ(Count("Support_Flower"), flowers);
    // Still 100 under the away key: the cost of 20 is not taken on a refused collection, or each
    // further try would wear the doll again.
    EXPECT_EQ(Doll("Adventure_Support_2")->m_hp, 100);
    EXPECT_FALSE(Called("Get_Star_forPopup 2"));
}

// The collection goes by the doll keys named in the saved state and by the records found under
// them, not by what the seats on the screen show.
TEST_F(AdventureScreen, AMissingSecondDollStillLetsTheFirstComeHome) {
    Launch();
    SaveDoll("11", 100);
    SaveDoll("12", 100);
    Open();
    StartWith("Adventure_Support", {"11", "12"});
    // The state still names this second key, but the record behind it is now empty. The adventure
    // must end all the same, or it could never be collected.
    ASSERT_TRUE(
        SaveManager::instance()->Save_DollInfo("Adventure_Support_2", UI_DollMake::EmptyRecord("Adventure_Support_2")));
    CollectLater("Adventure_Support");
    EXPECT_EQ(General("Adventure_Support"), "");
    EXPECT_EQ(Doll("11")->m_hp, 80);

    // A state naming one doll: a shelf doll left in the second seat from an
    // earlier choice stays where it is.
    SaveDoll("12", 100);
    Slot(2).Init("12");
    // Makes sure the seat really holds the doll, since without that the check below would prove
    // nothing.
    ASSERT_EQ(Slot(2).CODE(), "12");
    // Written by hand with a stamp long past, so it can be collected whatever the clock says.
    SetGeneral("Adventure_Support", "Adventure_Support_1/20000101000000/False");
    SaveDoll("Adventure_Support_1", 100);
    CollectLater("Adventure_Support");
    EXPECT_EQ(General("Adventure_Support"), "");
    EXPECT_EQ(Doll("12")->m_hp, 100);
    // "11" holds the doll from the first half and "12" the one in the seat, so the returning doll
    // takes the next free place, "13", with 100 - 20 = 80 hp.
    EXPECT_EQ(Doll("13")->m_hp, 80);
}

// Kitty and doggy belong to seasons, and Brave is offered without one. A season adventure is
// listed when the hook gives its season or when its saved state is running. Without the second
// rule, dolls sent out before the season ended could not be fetched.
TEST_F(AdventureScreen, SeasonAdventuresAreOfferedInTheirSeasonOrWhileRunning) {
    const auto offered = [](const UI_Adventure& screen, const std::string& code) {
        return std::find(screen.CodeList().begin(), screen.CodeList().end(), code) != screen.CodeList().end();
    };
    hooks.season = "SP_2104";
    UI_Adventure& screen = Open();
    EXPECT_TRUE(offered(screen, "Adventure_Kitty"));
    EXPECT_FALSE(offered(screen, "Adventure_doggy"));
    EXPECT_TRUE(offered(screen, "Adventure_Brave"));

    // Out of its season a running one stays until it is collected.
    hooks.season = "";
    SaveDoll("11", 100);
    SaveDoll("12", 100);
    SetGeneral("Adventure_doggy", "Adventure_doggy_1,Adventure_doggy_2/20000101000000/False");
    ASSERT_TRUE(SaveManager::instance()->Save_DollInfo("11", UI_DollMake::EmptyRecord("11")));
    SaveDoll("Adventure_doggy_1", 100);
    SaveDoll("Adventure_doggy_2", 100);
    // Closing and opening the panel makes it build its list again from the changed season and
    // saved state.
    H().Find(kPanel)->SetActive(false);
    Open();
    EXPECT_TRUE(offered(screen, "Adventure_doggy"));
    EXPECT_FALSE(offered(screen, "Adventure_Kitty"));
    screen.Init("Adventure_doggy");
    screen.OnClick_Go();
    H().Step();
    EXPECT_EQ(General("Adventure_doggy"), "");
    EXPECT_FALSE(offered(screen, "Adventure_doggy"));
    // The adventure on show has just left the list, so the screen must move to one that is still
    // there; it takes the first.
    EXPECT_EQ(screen.CURRENT_CODE(), screen.CodeList().front());
}

// Achivement adds one to the saved count and reports the steps reached. Text that is no number
// counts as 0 and becomes 1. The largest int, 2147483647, stays put, as adding one would overflow.
TEST_F(AdventureScreen, StartCountReportsItsStepsAndSurvivesAnUnreadableValue) {
    UI_Adventure& screen = Open();
    const std::pair<const char*, const char*> cases[] = {
        {"9", "10"}, {"abc", "1"}, {"", "1"}, {"2147483647", "2147483647"}};
    for (const auto& [before, after] : cases) {
        SetGeneral(UI_Adventure::kCountKey, before);
        hooks.m_calls.clear();
        screen.Achivement();
        EXPECT_EQ(General(UI_Adventure::kCountKey), after) << before;
    }
    SetGeneral(UI_Adventure::kCountKey, "9");
    hooks.m_calls.clear();
    screen.Achivement();
    // Going from 9 to 10 reports both steps reached so far, not just the new one, with the highest
    // first. The comparison takes in the whole list, so an extra call would fail it too.
    EXPECT_EQ(hooks.m_calls, (std::vector<std::string>{"Achive ADVENTURE2", "Achive ADVENTURE1"}));
    SetGeneral(UI_Adventure::kCountKey, "9999");
    hooks.m_calls.clear();
    screen.Achivement();
    EXPECT_EQ(hooks.m_calls.size(), 5u);
    EXPECT_EQ(hooks.m_calls.front(), "Achive ADVENTURE5");
}

TEST_F(AdventureScreen, RewardDrawsPayTheFirstEntriesAndOnePickEach) {
    Launch();
    // Builds a reward row with Cotton as entry 1. `last` must hold three names, since 0 to 2 are
    // read without a check, and an empty name stands for an unfilled entry. Counts are the fixed
    // "1", which leaves the scripted values to the picks.
    auto row = [](const std::string& second, const std::vector<std::string>& last) {
        AdventureData r;
        r.Gainitem1(std::string("Cotton"));
        r.Gainitem1count({"1"});
        r.Gainitem2(second);
        r.Gainitem2count({"1"});
        const TableText names[] = {last[0], last[1], last[2]};
        r.Gainitem3(names[0]);
        r.Gainitem3count({"1"});
        r.Gainitem4(names[1]);
        r.Gainitem4count({"1"});
        r.Gainitem5(names[2]);
        r.Gainitem5count({"1"});
        return r;
    };
    const int cotton = shelf_paths::Code("Cotton");
    const int leaf = shelf_paths::Code("Brave_Leaf");
    const int green = shelf_paths::Code("Greentea_Leaf");
    const int seed = shelf_paths::Code("Lavender_Seed");
    const int flower = shelf_paths::Code("Support_Flower");
    // Keeps the item codes in the order they were paid and drops the counts.
    const auto codes = [](const std::vector<UI_Adventure::Award>& awards) {
        std::vector<int> out;
        for (const auto& a : awards) out.push_back(a.itemCode);
        return out;
    };
    struct Case {
        AdventureData row;
        std::vector<double> draws;
        std::vector<int> paid;
    };
    // In the fourth case the first 0.0 picks entry 3. It then drops out, so the second 0.0 picks
    // entry 4, the first of those left. In the last case 0.99 still picks entry 3, as it is the
    // only one eligible.
    const Case cases[] = {
        // Entry 2 set: entries 1 and 2, then one pick among 3..5 by 48/49/3.
        {row("Brave_Leaf", {"Greentea_Leaf", "Lavender_Seed", "Support_Flower"}), {0.47}, {cotton, leaf, green}},
        {row("Brave_Leaf", {"Greentea_Leaf", "Lavender_Seed", "Support_Flower"}), {0.48}, {cotton, leaf, seed}},
        {row("Brave_Leaf", {"Greentea_Leaf", "Lavender_Seed", "Support_Flower"}), {0.97}, {cotton, leaf, flower}},
        // Entry 2 empty: two picks, the second among what is left.
        {row("", {"Greentea_Leaf", "Lavender_Seed", "Support_Flower"}), {0.0, 0.0}, {cotton, green, seed}},
        // Only entry 3 left to draw: it is paid once, the second draw pays nothing.
        {row("", {"Greentea_Leaf", "", ""}), {0.99, 0.5}, {cotton, green}},
    };
    for (const Case& c : cases) {
        engine::Random::Script(c.draws);
        EXPECT_EQ(codes(UI_Adventure::DrawRewards(c.row, false)), c.paid);
    }
    // A name that is no item gives nothing and the draw goes on.
    engine::Random::Script({0.0});
    EXPECT_EQ(codes(UI_Adventure::DrawRewards(row("No_Such_Leaf", {"Greentea_Leaf", "", ""}), false)),
              (std::vector<int>{cotton, green}));
    // The placeholders draw one item of their pool.
    for (const char* name : {"paper", "seed", "freshleaf"}) {
        const std::vector<int> pool = UI_Adventure::PoolOf(name);
        // An empty pool would let the loop below pass without checking anything.
        ASSERT_FALSE(pool.empty()) << name;
        for (int code : pool) EXPECT_NE(ItemManager::instance()->Get_ItemInfo(code)->m_strSubInfo, "special") << name;
    }
}

}  // namespace
