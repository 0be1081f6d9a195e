// The spinning screen on scene "Main": how a set-up times and wears the
// seated dolls, the take of the spun thread (the double offer, a take that
// finds the wool gone, a quit behind the offer), the takes counted under
// "SpinnCount", the dolls going back to the shelves, and a worn spinning
// doll resting beside the wheel until the player takes it back.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/ui.h"
#include "game/core/provided.h"
#include "game/dolls/area_doll.h"
#include "game/dolls/area_spinning.h"
#include "game/dolls/doll_object.h"
#include "game/dolls/item_ui_doll.h"
#include "game/dolls/spinning_gauge.h"
#include "game/dolls/spinning_inputs.h"
#include "game/dolls/spinning_seats.h"
#include "game/dolls/spinning_services.h"
#include "game/dolls/ui_doll_make.h"
#include "game/dolls/ui_spinning.h"
#include "game/items/item_manager.h"
#include "game/items/save_manager.h"
#include "game/ui/main/area_manager.h"
#include "game/ui/main/ui_manager.h"
#include "tests/dolls/shelf_paths.h"
#include "tests/ui/main/timed_area_test.h"

namespace {

using namespace shelf_paths;
using Flag = AreaManager::Area_Flag;
constexpr const char* kScreen = "Canvas/UI_Spinning";

// A special doll of set 1, or an ordinary one (hp -1).
void SaveDoll(const std::string& key, int hp, bool locked = false) {
    const std::vector<int> parts = {Code("paper_head_1"), Code("paper_body_1"), Code("paper_ear_1"),
                                    Code("paper_leg_1"), Code("paper_tail_1")};
    ASSERT_TRUE(
        SaveManager::instance()->Save_DollInfo(key, "Bun", parts, std::vector<int>(5, Code("thread_27")), hp, locked));
}

// Hides empty records, so a missing value means that the place is free. The hp cannot serve for
// this, because an ordinary doll has -1 just as an empty record does.
std::optional<SaveManager::SaveDollInfo> Doll(const std::string& key) {
    auto doll = SaveManager::instance()->Get_SaveDollInfo(key);
    if (UI_DollMake::IsEmpty(doll)) return std::nullopt;
    return doll;
}

// Runs the shipped spinning screen with recorded hooks. Most tests place wool and thread, seat
// dolls by writing their records, call SetGame to have the screen work out the spin, and then
// compare the area's time, the saved spin and the dolls.
class SpinningScreen : public ui_test::TimedAreaScene {
protected:
    SpinningScreen() : TimedAreaScene(Area_Spinning::kSpinnKey) {}
    void SetUp() override {
        TimedAreaScene::SetUp();
        Launch();
        Bind();
        Own("Soul_Downy", 1);
        Own("thread_18", 1);
    }
    void TearDown() override {
        Provided<SpinningHooks>::Bind(m_previous);
        TimedAreaScene::TearDown();
    }
    // A fresh save, started, the hooks bound.
    void NewGame() {
        FreshSave();
        Launch();
        Bind();
    }
    // Again after each new start; the binding found first is put back.
    void Bind() {
        SpinningHooks* previous = Provided<SpinningHooks>::Bind(&m_hooks);
        // Just the first result is kept. On a later call the previous binding can be m_hooks
        // itself, and restoring that in TearDown would leave a pointer to a fixture that is gone.
        if (!m_bound) m_previous = previous;
        m_bound = true;
    }

    // Looked up anew on each call, so that after NewGame or a restart the tests work with the
    // running game's screen and not with an object of the earlier one.
    static UI_Spinning& Screen() {
        return *UIManager::instance()->UI_SPINNING()->gameObject()->GetComponent<UI_Spinning>();
    }
    static Area_Spinning& Area() {
        return *engine::ComponentAs<Area_Spinning>(AreaManager::instance()->Get_Area(Flag::Doll_Spnning));
    }
    void ShowScreen() {
        UIManager::instance()->UI_SPINNING()->gameObject()->SetActive(true);
        H().Step();
    }
    // The inputs as the wool and thread choosers leave them.
    static void Place(Button_SpinningAdd* input, int code) {
        // Writes the fields directly, with no look at what the player holds. A code of 0 empties
        // the input. The screen does not react until SetGame or ReSet_Game is called.
        ASSERT_TRUE(input);
        input->m_itemCode = code;
        input->m_isItemHere = code > 0;
    }
    // Wool and thread on the wheel, set up by hand.
    void PlaceBoth() {
        Place(Screen().WoolInput(), Code("Soul_Downy"));
        Place(Screen().ThreadInput(), Code("thread_18"));
        // Called after both inputs are filled. With no doll seated this gives a spin by hand: no
        // time and no automatic spinning.
        Screen().SetGame(0.0f, false, true);
    }
    // Saves the doll under the seat's key and marks the seat as taken, since the screen needs
    // both. It starts nothing: SetGame has to follow for the doll to begin work.
    static void SeatHelp(int hp, bool locked = false) {
        SaveDoll(UI_DollMake::kSpinnDollKey, hp, locked);
        Screen().SpinnSeat()->m_isItemHere = true;
    }
    static void SeatBuff(int hp) {
        SaveDoll(UI_DollMake::kBuffDollKey, hp);
        Screen().BuffSeat()->m_isItemHere = true;
    }
    static void SetGaugePercent(float percent) {
        // Height first: 30 % is a full height, 60 % full both ways.
        const float y = 0.4f + 0.6f * std::min(percent, 30.0f) / 30.0f;
        const float x = 0.4f + 0.6f * std::max(percent - 30.0f, 0.0f) / 30.0f;
        Screen().m_spinningGauge->m_woolGauge->transform()->SetLocalScale({x, y, 1.0f});
    }
    // Every shelf place of the usable shelf taken.
    static void FillShelves() {
        for (int slot = 1; slot <= 9; ++slot) SaveDoll(UI_DollMake::ShelfKey(1, slot), -1);
        // The records were saved without the shelf being told, so it has to load them again to
        // know that its nine places are taken.
        if (DollShelf* index = DollShelf::OfWorkshop()) index->Load_Data();
    }
    bool Called(const std::string& call) const {
        return std::find(m_hooks.m_calls.begin(), m_hooks.m_calls.end(), call) != m_hooks.m_calls.end();
    }
    bool OfferShown() { return Active(ui_test::kSimple); }
    // A hand spin through to the full ball.
    void FinishByHand() {
        PlaceBoth();
        // Jumps to the full ball without any turning. The reward must be showing afterwards,
        // because the take tests begin from there.
        Screen().FinishSpinning();
        ASSERT_TRUE(Active(std::string(kScreen) + "/Reward"));
    }

    SpinningHooks m_hooks;
    SpinningHooks* m_previous = nullptr;
    bool m_bound = false;
};

// An empty gauge costs 600 s and each percent already spun saves 6 s: 600 - 30 * 6 = 420 and 600 -
// 60 * 6 = 240. The help doll pays 5 hp per set-up but not below 0, so 1 hp still buys a whole
// spin. A buff doll with at least 3 hp pays 2 and cuts the time to 600 * 0.6 = 360.
TEST_F(SpinningScreen, SetUpTimesTheSpinAndWearsTheSeatedDolls) {
    struct Case {
        const char* name;
        float percent;
        int helpHp, buffHp;  // 0 = no buff seated; helpHp < 0 = no help seated
        float seconds;       // saved time left
        bool isAuto;
        int helpAfter, buffAfter;
    };
    const Case cases[] = {
        {"empty gauge", 0, 50, 0, 600, true, 45, 0},
        {"full height", 30, 50, 0, 420, true, 45, 0},
        {"full ball", 60, 50, 0, 240, true, 45, 0},
        {"the last hp spins", 0, 1, 0, 600, true, 0, 0},
        {"no hp rests", 0, 0, 0, 0, false, 0, 0},
        {"a waiting buff doll at 3", 0, 50, 3, 360, true, 45, 1},
        {"a waiting buff doll at 2", 0, 50, 2, 600, true, 45, 2},
        {"nobody seated", 0, -1, 0, 0, false, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewGame();
        ShowScreen();
        PlaceBoth();
        if (c.helpHp >= 0) SeatHelp(c.helpHp);
        if (c.buffHp > 0) SeatBuff(c.buffHp);
        // Set after PlaceBoth and right before the SetGame under test, which reads the gauge to
        // work out the time.
        SetGaugePercent(c.percent);
        Screen().SetGame(0.0f, false, true);
        EXPECT_NEAR(Area().TIME(), c.seconds, 0.5f);
        EXPECT_EQ(Area().Get_IsAuto_FromData(), c.isAuto);
        EXPECT_NEAR(Area().Get_Time_FromData(), c.seconds, 1.5f);
        // The checks on hp are guarded because Doll gives no value for an empty seat and must not
        // be dereferenced then.
        if (c.helpHp >= 0) { EXPECT_EQ(Doll(UI_DollMake::kSpinnDollKey)->m_hp, c.helpAfter); }
        if (c.buffHp > 0) { EXPECT_EQ(Doll(UI_DollMake::kBuffDollKey)->m_hp, c.buffAfter); }
        if (c.helpHp == 0) {
            EXPECT_TRUE(Active(std::string(kScreen) + "/Resting"));
            EXPECT_FALSE(Screen().IsSpinning());
        }
    }
}

// With the spin already under way, the buff doll takes off a fifth of the time left: 100 becomes
// 80. It needs 3 hp and pays 2, as at the start of a spin.
TEST_F(SpinningScreen, ABuffDollSeatedBeforeTheHelpDollCutsTheRunningSpin) {
    struct Case {
        const char* name;
        int buffHp;
        bool alreadyCut;  // the buff seat already cut this spin
        float seconds;
        int buffAfter;
    };
    const Case cases[] = {
        {"works at 3", 3, false, 80, 1},
        {"not at 2", 2, false, 100, 2},
        {"once per spin", 50, true, 100, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewGame();
        ShowScreen();
        PlaceBoth();
        SeatBuff(c.buffHp);
        // The doll in the last case has 50 hp, plenty to work with, so it is this flag alone that
        // keeps it from cutting the same spin twice.
        Screen().SetIsBuff(c.alreadyCut);
        Screen().SetGame(100.0f, true, true);
        EXPECT_NEAR(Area().TIME(), c.seconds, 0.01f);
        EXPECT_EQ(Doll(UI_DollMake::kBuffDollKey)->m_hp, c.buffAfter);
    }
}

// Draws below 30 bring the offer, so 29 and 30 are the two sides of the limit. Whatever the
// answer, one wool and one thread are used up and one take is counted; doubling changes just the
// number of spun threads.
TEST_F(SpinningScreen, TheTapOffersTheDoubleOnThreeDrawsInTen) {
    struct Case {
        const char* name;
        int draw;
        int answer;  // 0 none, 1 plain, 2 double
        int spun;
        bool offered;
    };
    const Case cases[] = {
        {"30 takes at once", 30, 0, 1, false},
        {"29 offers, plain", 29, 1, 1, true},
        {"29 offers, double", 29, 2, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewGame();
        // NewGame begins from a fresh save, so the stock given in SetUp is gone. Three of each
        // leave 2 after a single take, and would show it if the double used up two.
        Own("Soul_Downy", 3);
        Own("thread_18", 3);
        ShowScreen();
        FinishByHand();
        Screen().OnClick_RewardDraw(c.draw);
        H().Step();
        EXPECT_EQ(OfferShown(), c.offered);
        if (c.answer == 1) Screen().Take_Normal();
        if (c.answer == 2) Screen().Show_AD_TakeDouble();
        EXPECT_EQ(Count("spethread_18"), c.spun);
        EXPECT_EQ(Count("Soul_Downy"), 2);
        EXPECT_EQ(Count("thread_18"), 2);
        EXPECT_EQ(Saved(), "");
        EXPECT_EQ(SaveManager::instance()->Get_GeneralInfo(UI_Spinning::kSpinnCountKey), "1");
    }
}

// The saved spin, the wool and the thread are left alone until the player answers the offer.
// Quitting while it is open therefore loses nothing and pays nothing: the finished spin is there
// again after the restart.
TEST_F(SpinningScreen, AQuitBehindTheOfferBringsTheSpinBack) {
    ShowScreen();
    FinishByHand();
    const std::string spin = Saved();
    ASSERT_NE(spin, "");
    Screen().OnClick_RewardDraw(29);
    H().Step();
    ASSERT_TRUE(OfferShown());
    EXPECT_EQ(Saved(), spin);
    ASSERT_TRUE(H().Restart());
    H().Step();
    // The restart is a new start of the game, so the test's hooks have to be bound once more.
    Bind();
    EXPECT_EQ(Saved(), spin);
    EXPECT_EQ(Area().Ool_CODE(), Code("Soul_Downy"));
    EXPECT_EQ(Area().THREAD_CODE(), Code("thread_18"));
    EXPECT_EQ(Count("Soul_Downy"), 1);
    EXPECT_EQ(Count("thread_18"), 1);
    EXPECT_EQ(Count("spethread_18"), 0);
}

// The stock is checked again at the take, not just when the wheel was filled. When either item is
// missing, the take stops before it changes anything: the spin, the reward on show and the count
// stay, and a toast tells the player.
TEST_F(SpinningScreen, ATakeWithTheWoolOrThreadGoneGrantsNothing) {
    for (const char* gone : {"Soul_Downy", "thread_18"}) {
        SCOPED_TRACE(gone);
        NewGame();
        Own("Soul_Downy", 1);
        Own("thread_18", 1);
        ShowScreen();
        FinishByHand();
        const std::string spin = Saved();
        Own(gone, 0);
        // 50 lies above the offer's limit, so the take runs at once with no popup in between.
        Screen().OnClick_RewardDraw(50);
        H().Step();
        EXPECT_EQ(Count("spethread_18"), 0);
        EXPECT_EQ(Saved(), spin);
        EXPECT_TRUE(Active(std::string(kScreen) + "/Reward"));
        EXPECT_EQ(TextAt(std::string(ui_test::kToast) + "/Text"), Popups()->GetOutputContext("toast_0102"));
        EXPECT_EQ(SaveManager::instance()->Get_GeneralInfo(UI_Spinning::kSpinnCountKey), "");
    }
}

// Text that is no number counts as 0. Each take reports all the steps reached so far, highest
// first: 10 takes give two and 500 give seven.
TEST_F(SpinningScreen, TakesAreCountedAndReported) {
    struct Case {
        const char* saved;
        const char* after;
        std::vector<std::string> reported;  // highest first
    };
    const Case cases[] = {
        {"", "1", {"SPINN1"}},
        {"9", "10", {"SPINN2", "SPINN1"}},
        {"not a number", "1", {"SPINN1"}},
        {"499", "500", {"SPINN7", "SPINN6", "SPINN5", "SPINN4", "SPINN3", "SPINN2", "SPINN1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        m_hooks.m_calls.clear();
        SaveManager::instance()->Save_GeneralInfo(UI_Spinning::kSpinnCountKey, c.saved);
        Screen().Achivement();
        EXPECT_EQ(SaveManager::instance()->Get_GeneralInfo(UI_Spinning::kSpinnCountKey), c.after);
        std::vector<std::string> expected;
        for (const std::string& a : c.reported) expected.push_back("Achive " + a);
        // Compares the whole list in order, which is why the calls are cleared before each case.
        EXPECT_EQ(m_hooks.m_calls, expected);
    }
}

// The help doll goes back first and gets the first free place, the buff doll the next one. The
// answer is true when at least one returned doll has less than 25 hp: 24 is worn, 25 is not.
TEST_F(SpinningScreen, ReturnedDollsTakeTheFirstFreePlaces) {
    struct Case {
        const char* name;
        int helpHp, buffHp;  // < -1: not seated
        bool worn;
    };
    const Case cases[] = {
        {"help at 24", 24, -2, true},
        {"help at 25", 25, -2, false},
        {"buff alone at 24", -2, 24, true},
        {"both at 25", 25, 25, false},
        {"buff worn, help not", 30, 24, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewGame();
        ShowScreen();
        // -2 stands for an empty seat because -1 is already the hp of an ordinary doll.
        if (c.helpHp > -2) SeatHelp(c.helpHp, true);
        if (c.buffHp > -2) SeatBuff(c.buffHp);
        EXPECT_EQ(Screen().Return_Dolls(), c.worn);
        EXPECT_FALSE(Doll(UI_DollMake::kSpinnDollKey));
        EXPECT_FALSE(Doll(UI_DollMake::kBuffDollKey));
        const auto first = Doll(UI_DollMake::ShelfKey(1, 1));
        ASSERT_TRUE(first);
        EXPECT_EQ(first->m_hp, c.helpHp > -2 ? c.helpHp : c.buffHp);
        if (c.helpHp > -2) { EXPECT_TRUE(first->m_isLock) << "the lock goes back with the doll"; }
        if (c.helpHp > -2 && c.buffHp > -2) { EXPECT_EQ(Doll(UI_DollMake::ShelfKey(1, 2))->m_hp, c.buffHp); }
    }
}

// The answer is false although both dolls are below 25 hp, because neither has come back. Their
// records must stay under the seat keys, lock included, or the dolls would be lost.
TEST_F(SpinningScreen, WithFullShelvesTheDollsStayInTheirSeats) {
    ShowScreen();
    FillShelves();
    SeatHelp(24, true);
    SeatBuff(24);
    EXPECT_FALSE(Screen().Return_Dolls());
    EXPECT_EQ(Doll(UI_DollMake::kSpinnDollKey)->m_hp, 24);
    EXPECT_TRUE(Doll(UI_DollMake::kSpinnDollKey)->m_isLock);
    EXPECT_EQ(Doll(UI_DollMake::kBuffDollKey)->m_hp, 24);
    EXPECT_TRUE(Active(std::string(kScreen) + "/Resting"));
    EXPECT_TRUE(Active(std::string(kScreen) + "/HelpSeat"));
    EXPECT_TRUE(Active(std::string(kScreen) + "/ShelfPicture"));
    EXPECT_EQ(Get<Item_UI_Doll>(std::string(kScreen) + "/Resting")->CODE(), UI_DollMake::kSpinnDollKey);
}

// A worn-out help doll rests beside the wheel; the player takes it back by a
// tap once the wheel is empty, never while wool or thread is on it.
TEST_F(SpinningScreen, AWornHelpDollRestsUntilTakenBack) {
    ShowScreen();
    PlaceBoth();
    SeatHelp(0);
    Screen().SetGame(0.0f, false, true);
    const std::string resting = std::string(kScreen) + "/Resting";
    ASSERT_TRUE(Active(resting));
    EXPECT_FALSE(Area().Get_IsAuto_FromData());
    EXPECT_FALSE(Screen().IsSpinning());

    // This first tap must change nothing, as the wheel is still loaded.
    Get<Item_UI_Doll>(resting)->OnClick_BuffDoll();
    EXPECT_TRUE(Doll(UI_DollMake::kSpinnDollKey)) << "wool and thread are still on the wheel";
    EXPECT_TRUE(Active(resting));

    Place(Screen().WoolInput(), 0);
    Place(Screen().ThreadInput(), 0);
    // The inputs were emptied by writing their fields, so the screen has to be told before the
    // next tap can succeed.
    Screen().ReSet_Game();
    Get<Item_UI_Doll>(resting)->OnClick_BuffDoll();
    EXPECT_FALSE(Doll(UI_DollMake::kSpinnDollKey));
    // Read from the save directly, as Doll would hide the empty record left in the seat.
    EXPECT_EQ(SaveManager::instance()->Get_SaveDollInfo(UI_DollMake::kSpinnDollKey)->m_hp, -1);
    const auto back = Doll(UI_DollMake::ShelfKey(1, 1));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->m_hp, 0);
    EXPECT_FALSE(Active(resting));
    EXPECT_FALSE(Active(std::string(kScreen) + "/SpinSlider"));
}

// 29 is the highest hp that ends up worn after one spin: 29 - 5 = 24, below the limit of 25. The
// take brings the doll home by itself, and its low hp then sets off the repair condition and the
// tutorial.
TEST_F(SpinningScreen, ATakeBringsTheDollsBackAndAsksForRepair) {
    ShowScreen();
    PlaceBoth();
    SeatHelp(29);
    Screen().SetGame(0.0f, false, true);
    ASSERT_TRUE(Area().Get_IsAuto_FromData());
    // Ends the automatic spin without waiting out its time. The draw of 99 that follows is above
    // the offer's limit, so the thread is paid at once.
    Screen().End();
    Screen().OnClick_RewardDraw(99);
    EXPECT_EQ(Count("spethread_18"), 1);
    EXPECT_EQ(Doll(UI_DollMake::ShelfKey(1, 1))->m_hp, 24);
    EXPECT_TRUE(Called("Check_Condition MAKE_FIRST_REPAIR"));
    EXPECT_TRUE(Called("Start_Tutorial dollrepair"));
    EXPECT_FALSE(Active(std::string(kScreen) + "/Reward"));
    EXPECT_EQ(Saved(), "");
}

}  // namespace
