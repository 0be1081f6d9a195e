// The roasting screen on the shipped scene: a batch by hand and in the auto
// roaster from start to reward, the grades' multipliers and the cap, the
// double offer watched and not (never lost, never granted twice), the free
// retry after a burnt batch, the count selector's refusals, the switch's
// lock, and the roaster's purchase, repairs and prices.
#include <gtest/gtest.h>

#include "engine/math/random.h"
#include "engine/text/datetime.h"
#include "game/core/provided.h"
#include "game/core/tables/table_fill.h"
#include "game/hall/hall_services.h"
#include "game/hall/area_hall.h"
#include "game/items/item_manager.h"
#include "game/items/save_manager.h"
#include "game/production/area_roasting.h"
#include "game/production/roasting_add.h"
#include "game/production/roasting_guage.h"
#include "game/production/roasting_timer.h"
#include "game/production/ui_roasting.h"
#include "game/production/ui_roasting_machine.h"
#include "game/ui/main/area_manager.h"
#include "tests/support/owned_items.h"
#include "tests/ui/main/main_scene_test.h"

namespace {

constexpr const char* kLeaf = "Greentea_Leaf";
constexpr const char* kRoasted = "Roastedtea_Leaf";
constexpr const char* kMachine = "machine_roast";

using namespace owned_items;
// Durability is kept in the item's own record. Full is 1000, and each leaf roasted in the machine
// takes 25.
int Durability() { return Info(kMachine)->m_iEnduarance; }
void SetDurability(int d) { Items()->Change_Enduarance_Max(Code(kMachine), d); }
std::string General(const char* key) { return SaveManager::instance()->Get_GeneralInfo(key); }

// ---- rules -------------------------------------------------------------------------------

TEST(RoastingRules, TheGradeMultipliesOnceAndTheTotalIsCappedAt15) {
    struct Case {
        int count;
        bool success;
        int draw;
        int total;
    };
    // A draw up to 60 pays once, 61 to 90 twice and 91 or more three times, so 4 leaves with a
    // draw of 99 give 12. Without success the draw is ignored and the count is paid as it is. Five
    // leaves at three times reach 15 exactly.
    const Case cases[] = {
        {1, true, 60, 1},  {1, true, 61, 2},   {1, true, 90, 2},  {1, true, 91, 3},  {5, true, 91, 15},
        {5, true, 61, 10}, {5, true, 0, 5},    {4, true, 99, 12}, {5, false, 99, 5}, {1, false, 91, 1},
        {0, true, 99, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UI_Roasting::RewardTotal(c.count, c.success, c.draw), c.total)
            << c.count << " " << c.success << " " << c.draw;
}

TEST(RoastingRules, RepairPricesByDurability) {
    // One heart more for each 200 points lost: 801 to 999 costs 1, 601 to 800 costs 2, and so on
    // up to 5 for 1 to 200. At 0 or below the machine is broken and costs 10; at 1000 there is
    // nothing to repair. Both edges of each step are tried.
    const std::pair<int, int> prices[] = {{999, 1}, {801, 1}, {800, 2}, {601, 2}, {600, 3}, {401, 3},
                                          {400, 4}, {201, 4}, {200, 5}, {1, 5},   {0, 10},  {-25, 10}, {1000, 0}};
    for (const auto& [durability, hearts] : prices)
        EXPECT_EQ(UI_Roasting_Machine::RepairPrice(durability), hearts) << durability;
}

TEST(RoastingRules, TheTimerShowsWholeSecondsLeft) {
    // The area hands the label the seconds left minus one.
    const std::pair<float, const char*> texts[] = {{59.5f, "1:00"}, {59.0f, "1:00"}, {58.9f, "0:59"},
                                                   {8.2f, "0:09"},  {9.0f, "0:10"},  {-0.5f, "0:01"},
                                                   {-1.0f, "0:00"}, {-30.0f, "0:00"}, {119.0f, "2:00"}};
    for (const auto& [time, text] : texts) EXPECT_EQ(RoastingTimer::TimerText(time), text) << time;
}

// ---- the screen --------------------------------------------------------------------------

class RoastingScreen : public ui_test::MainScene {
protected:
    void SetUp() override {
        MainScene::SetUp();
        // With "1" an offered video counts as watched, with "0" it does not. It is set before
        // Start because Start launches the game.
        m_options.settings["sdk.video"] = "1";
        Start();
    }
    void TearDown() override {
        // The script of random draws is shared by the whole engine, so draws a test left unused
        // would otherwise be served to the next one.
        engine::Random::ClearScript();
        MainScene::TearDown();
    }
    // Also called again inside tests, to give each case a new save. A case must change its
    // settings first, and its items and money only afterwards, since the fresh save wipes those.
    void Start() {
        FreshSave();
        // The clock is held still so that a batch's saved end can be compared as exact text.
        engine::DeviceClock::SetFixedUtc(engine::DateTime(2024, 1, 1, 12, 0, 0));
        Launch();
        SetOwned(kLeaf, 3);
        Show();
    }
    // The roasting room opened and moved to, as the quest and the tabs do.
    void Show() {
        AreaManager::instance()->Open_Area(AreaManager::Area_Flag::Tea_Roasting);
        AreaManager::instance()->Change_Area(AreaManager::Area_Flag::Tea_Roasting);
        H().Step(5);
        // An ASSERT in a helper leaves the helper only. The test goes on, with the failure
        // recorded.
        ASSERT_TRUE(Active("Canvas/UI_Roasting"));
    }
    // Finds the screen even while it is hidden, and anew on each call, so the helpers below still
    // work after another Start.
    static UI_Roasting* Screen() { return engine::FindObjectOfType<UI_Roasting>(true); }
    static Area_Roasting* Area() { return Screen()->AREA(); }
    static RoastingGuage* Gauge() { return Screen()->m_roastingGuage.get(); }
    static Button_RoastingAdd* Slot() { return Screen()->m_itemAddButton.get(); }
    static UI_Roasting_Machine* Machine() { return Screen()->m_machine.get(); }
    static bool HallOpen() {
        auto* hall = engine::ComponentAs<Area_Hall>(
            AreaManager::instance()->Get_Area(AreaManager::Area_Flag::Hall_First));
        return hall && hall->HALL_OPEN();
    }
    std::string Toast() { return TextAt(std::string(ui_test::kToast) + "/Text"); }
    // Toasts are compared through their code, so a change of wording does not break the tests.
    std::string ToastOf(const char* code) { return Popups()->GetOutputContext(code); }
    void PutLeaf() {
        // Goes straight to the slot, without opening the picker.
        Slot()->Select_Threat(Code(kLeaf));
        ASSERT_TRUE(Slot()->IsItemHere());
    }
    // The batch's countdown run out, with the gauge at `gauge` for a batch by hand.
    void RunOut(float gauge) {
        // Set on both sides of the end: here so the batch ends at this gauge, and again below
        // because the frames between may have drained some of it. The grade is worked out later,
        // when the reward is tapped.
        if (!Area()->IsAuto()) Gauge()->InitGuage(gauge);
        // Far less than one frame, so the very next step ends the batch.
        Area()->SetTIME(0.001f);
        H().Step(2);
        if (!Area()->IsAuto()) Gauge()->InitGuage(gauge);
        ASSERT_TRUE(Active("Canvas/UI_Roasting/RewardIcon"));
    }
    // The item record is written without going through the screen, so the screen has to catch up:
    // Init_State follows the record, and Change_State follows the switch.
    void OwnMachine(int durability, bool on) {
        SetOwned(kMachine, 1);
        SetDurability(durability);
        Screen()->Init_State();
        Machine()->Set_Switch(on);
        Screen()->Change_State();
    }
};

TEST_F(RoastingScreen, ABatchByHandClosesTheHallAndASuccessPaysTimesTheDraw) {
    EXPECT_TRUE(Screen()->CanSwitch());
    Screen()->OnClick_GameStart();  // no leaf: the picker opens instead
    EXPECT_EQ(Toast(), ToastOf("toast_0140"));
    EXPECT_TRUE(Active("Canvas/UI_Roasting/LeafPicker"));
    EXPECT_TRUE(Active("Canvas/UI_Roasting/LeafPicker/Viewport/Content/Pick_Greentea_Leaf"));
    PutLeaf();
    Screen()->OnClick_GameStart();
    // The leaf is spent at the start, not at the reward.
    EXPECT_EQ(Owned(kLeaf), 2);
    EXPECT_FALSE(HallOpen());
    EXPECT_FALSE(AreaManager::instance()->MOVEABLE());
    EXPECT_EQ(Area()->ITEM_COUNT(), 1);
    // Can be exact because no frame has run since the start.
    EXPECT_FLOAT_EQ(Area()->TIME(), 60.0f);
    EXPECT_EQ(General("Roasting"), std::to_string(Code(kLeaf)) + "/20240101120100/False/1");
    EXPECT_TRUE(Active("Canvas/UI_Roasting/Fire"));
    EXPECT_FALSE(Active("Canvas/UI_Roasting/StartButton"));
    EXPECT_FALSE(Screen()->CanSwitch());

    // A gauge of 95 is a success, the grade whose reward is multiplied by a draw.
    RunOut(95.0f);
    EXPECT_TRUE(HallOpen());
    EXPECT_TRUE(AreaManager::instance()->MOVEABLE());
    EXPECT_EQ(TextAt("Canvas/UI_Roasting/RoastTimer"), "0:00");
    // Draws are used in order and scaled to 0 to 99: 95 lands in the range that pays three times,
    // then 99 is too high for the double offer. Scripting right before the tap keeps the frames of
    // RunOut from using them up.
    engine::Random::Script({0.95, 0.99});  // x3, and no double offer
    SaveManager::instance()->Save_GeneralInfo("RoastingCount", "x7");  // damaged: counted from 0
    Screen()->OnClick_Reward();
    EXPECT_EQ(Owned(kRoasted), 3);
    EXPECT_EQ(General("Roasting"), "");
    EXPECT_EQ(General("RoastingCount"), "1");
    EXPECT_TRUE(Active("Canvas/UI_Roasting/StartButton"));
    EXPECT_FALSE(Active("Canvas/UI_Roasting/RewardIcon"));
    EXPECT_TRUE(Screen()->CanSwitch());
    // A second tap finds no batch: nothing more is given.
    Screen()->OnClick_Reward();
    EXPECT_EQ(Owned(kRoasted), 3);
}

TEST_F(RoastingScreen, TheDoubleOfferIsNeverLostNorGrantedTwice) {
    struct Case {
        const char* video;
        int given;
    };
    // Watched: twice the total; not watched: the total, not nothing.
    for (const Case& c : {Case{"1", 2}, Case{"0", 1}}) {
        SCOPED_TRACE(c.video);
        m_options.settings["sdk.video"] = c.video;
        // A new launch takes up the video setting and clears what the case before was given.
        Start();
        PutLeaf();
        Screen()->OnClick_GameStart();
        RunOut(50.0f);  // NORMAL
        // One draw is enough, since a normal grade draws no multiplier. It comes to 10, low enough
        // for the offer.
        engine::Random::Script({0.1});
        Screen()->OnClick_Reward();
        ASSERT_TRUE(Active(ui_test::kSimple));
        // The offer is open: the batch stays Ready in the save until it is taken.
        EXPECT_NE(General("Roasting"), "");
        EXPECT_EQ(Owned(kRoasted), 0);
        // A reload behind the popup draws the bubble again.
        Screen()->Init(Area()->TIME(), Area()->ITEM_CODE(), Area()->ITEM_COUNT(), Area()->IsAuto());
        Screen()->Show_AD_TakeDouble();
        // The video's answer is not there at once, so a few frames must pass before the reward is
        // counted.
        H().Step(3);
        EXPECT_EQ(Owned(kRoasted), c.given);
        EXPECT_EQ(General("Roasting"), "");
        // Both other ways to the reward are tried after the offer is settled. Each must find the
        // batch gone and give nothing.
        Screen()->OnClick_Reward();
        Screen()->Take_Normal();
        EXPECT_EQ(Owned(kRoasted), c.given);
        EXPECT_FALSE(Active("Canvas/UI_Roasting/RewardIcon"));
    }
}

TEST_F(RoastingScreen, ARetryAfterABurntBatchSpendsNoLeafAndNoDurability) {
    for (const bool inRoaster : {false, true}) {
        SCOPED_TRACE(inRoaster);
        Start();
        if (inRoaster) OwnMachine(1000, true);
        PutLeaf();
        Screen()->OnClick_GameStart();
        // Taken after the first start has spent its leaf and durability, so any further loss must
        // come from the retry.
        const int afterStart = Owned(kLeaf);
        const int durability = inRoaster ? Durability() : 0;
        // An empty gauge burns the batch by hand. For the roaster this value is not used.
        RunOut(0.0f);
        if (inRoaster) {
            // The roaster never burns: force the grade to test the retry.
            Gauge()->m_section = {200, 150};
        }
        // Both limits now lie above 100, a full gauge, so even the roaster's batch falls to the
        // lowest grade. The change works this late because the grade is read at the tap.
        Screen()->OnClick_Reward();
        EXPECT_EQ(General("Roasting"), "");  // a burnt batch is over at once
        EXPECT_EQ(Owned(kRoasted), 0);
        Screen()->Show_AD();
        H().Step(3);
        EXPECT_EQ(Owned(kLeaf), afterStart);
        EXPECT_EQ(Area()->ITEM_CODE(), Code(kLeaf));
        EXPECT_EQ(Area()->ITEM_COUNT(), 1);
        // The retry must run in the mode of the burnt batch and not fall back to by hand.
        EXPECT_EQ(Area()->IsAuto(), inRoaster);
        if (inRoaster) {
            EXPECT_EQ(Durability(), durability);
            // One leaf takes 120 seconds in the roaster, and the margin covers the frames that ran
            // after the video.
            EXPECT_NEAR(Area()->TIME(), 120.0f, 0.5f);
        }
    }
}

TEST_F(RoastingScreen, AnAutoBatchOfFourWearsTheRoasterAndNeverClosesTheHall) {
    SetOwned(kLeaf, 6);
    // Exactly enough for four leaves at 25 each, so the batch leaves the machine at 0.
    OwnMachine(100, true);
    EXPECT_TRUE(Active("Canvas/UI_Roasting/CountSelector"));
    EXPECT_FALSE(Active("Canvas/UI_Roasting/ButtonUpgrade"));
    PutLeaf();
    // The count starts at 1, so three rises make 4.
    for (int i = 0; i < 3; ++i) Screen()->Set_Count_Increase();
    EXPECT_EQ(TextAt("Canvas/UI_Roasting/CountSelector/Count"), "4");
    Screen()->OnClick_GameStart();
    EXPECT_TRUE(HallOpen());
    EXPECT_TRUE(AreaManager::instance()->MOVEABLE());
    EXPECT_EQ(Durability(), 0);
    EXPECT_EQ(Owned(kLeaf), 2);
    // Four leaves at 120 seconds each: in the roaster the time grows with the count.
    EXPECT_FLOAT_EQ(Area()->TIME(), 480.0f);
    Machine()->OnClick_Switch();  // locked while the batch runs
    EXPECT_EQ(Toast(), ToastOf("toast_0206"));
    EXPECT_TRUE(Machine()->IsUse());
    RunOut(0.0f);
    engine::Random::Script({0.0, 0.99});  // the auto roaster ends full: SUCCESS, x1
    Screen()->OnClick_Reward();
    EXPECT_EQ(Owned(kRoasted), 4);
    // Broken now: the next start offers the 10-heart repair and starts nothing.
    PutLeaf();
    // The broken machine is found out before anything is spent or saved, so the area still has no
    // batch below.
    Screen()->OnClick_GameStart();
    EXPECT_TRUE(Active(ui_test::kSimple));
    EXPECT_EQ(Area()->ITEM_CODE(), 0);
    // A broken machine refuses the switch with the same toast as a running batch does.
    Machine()->OnClick_Switch();
    EXPECT_EQ(Toast(), ToastOf("toast_0206"));
}

TEST_F(RoastingScreen, TheCountSelectorRefusesWithItsToasts) {
    SetOwned(kLeaf, 9);
    OwnMachine(100, true);
    Screen()->Set_Count_Increase();
    EXPECT_EQ(Toast(), ToastOf("toast_0140"));  // no leaf chosen
    PutLeaf();
    // At 100 the fourth rise is tested at 4 x 25 = 100: it passes, to 5.
    for (int i = 0; i < 4; ++i) Screen()->Set_Count_Increase();
    EXPECT_EQ(Screen()->ITEM_COUNT(), 5);
    // Five is the most one batch takes, and this is refused for that reason whatever the
    // durability.
    Screen()->Set_Count_Increase();
    EXPECT_EQ(Toast(), ToastOf("toast_0141"));
    // The selector tests the count before the rise, the start tests the count itself. That is how
    // 5 can be chosen at 100 and still be turned down here.
    Screen()->OnClick_GameStart();  // 125 needed: the repair is offered
    EXPECT_TRUE(Active(ui_test::kSimple));
    EXPECT_EQ(Durability(), 100);
    EXPECT_EQ(Area()->ITEM_CODE(), 0);
    Popups()->OnClick_RightBox();

    SetDurability(50);
    // Back to 1. The rises are then tested at 25, 50 and 75, so with 50 left two pass and the
    // third is refused, leaving 3.
    Screen()->Set_Count_Reset();
    Screen()->Set_Count_Increase();
    Screen()->Set_Count_Increase();
    Screen()->Set_Count_Increase();  // 50 < 3 x 25
    EXPECT_EQ(Toast(), ToastOf("toast_0165"));
    EXPECT_EQ(Screen()->ITEM_COUNT(), 3);
    // Plenty of durability now, so the three leaves owned are the only thing left to stop a
    // fourth.
    SetOwned(kLeaf, 3);
    SetDurability(1000);
    Screen()->Set_Count_Increase();
    EXPECT_EQ(Toast(), ToastOf("toast_0102"));
    // Takes 3 down to 1. The next step down is refused, as the count never falls below one here,
    // with the toast also used when no leaf is chosen.
    for (int i = 0; i < 2; ++i) Screen()->Set_Count_Decrease();
    Screen()->Set_Count_Decrease();
    EXPECT_EQ(Toast(), ToastOf("toast_0140"));
    EXPECT_EQ(Screen()->ITEM_COUNT(), 1);
}

TEST_F(RoastingScreen, TheRoasterIsBoughtOnTheScreenAndRepairedForHearts) {
    ASSERT_TRUE(Active("Canvas/UI_Roasting/ButtonUpgrade"));
    Items()->SetDollar(100);
    // Too little money: the call must leave both the machine and the dollars as they were.
    Screen()->Buy_Machine();
    EXPECT_EQ(Owned(kMachine), 0);
    EXPECT_EQ(Items()->Dollar(), 100);
    Items()->SetDollar(200000);
    Screen()->Buy_Machine();
    EXPECT_EQ(Owned(kMachine), 1);
    // The shipped price is 150000 dollars, taken from 200000.
    EXPECT_EQ(Items()->Dollar(), 50000);
    EXPECT_EQ(Durability(), 1000);
    EXPECT_TRUE(Active("Canvas/UI_Roasting/Machine"));
    EXPECT_FALSE(Active("Canvas/UI_Roasting/ButtonUpgrade"));
    // A bought roaster is switched on at once, so the next batch runs in it without a tap on the
    // switch.
    EXPECT_TRUE(Machine()->IsUse());
    // The shop's own sale tops the record up to full, never past it.
    Screen()->Refresh_Init();
    EXPECT_EQ(Durability(), 1000);
    SetDurability(100);
    Screen()->Refresh_Init();
    EXPECT_EQ(Durability(), 1000);

    struct Case {
        int durability, hearts, left;
    };
    // The price at 800 is 2, so 5 hearts leave 3; at 0 it is 10 and takes them all; at 1 it is 5,
    // which 4 hearts cannot pay, so nothing changes.
    for (const Case& c : {Case{800, 5, 3}, Case{0, 10, 0}, Case{1, 4, 4}}) {
        SCOPED_TRACE(c.durability);
        SetDurability(c.durability);
        Items()->SetHeart(c.hearts);
        // The durability was changed in the record alone, so the machine panel is told to read it
        // again before it works out a price.
        Machine()->Refresh();
        Machine()->Repair_Machine();
        const bool paid = c.hearts >= UI_Roasting_Machine::RepairPrice(c.durability);
        EXPECT_EQ(Durability(), paid ? 1000 : c.durability);
        EXPECT_EQ(Items()->Heart(), c.left);
        // The panel's own figure must match the record, whether the repair was paid or refused.
        EXPECT_EQ(Machine()->Get_CurrentDurability(), paid ? 1000 : c.durability);
    }
}

TEST_F(RoastingScreen, TheSwitchFlipsOnlyWhileIdle) {
    OwnMachine(1000, false);
    EXPECT_FALSE(Screen()->IsAuto());
    EXPECT_FALSE(Active("Canvas/UI_Roasting/CountSelector"));
    Machine()->OnClick_Switch();
    EXPECT_TRUE(Screen()->IsAuto());
    EXPECT_TRUE(Active("Canvas/UI_Roasting/CountSelector"));
    Machine()->OnClick_Switch();
    EXPECT_FALSE(Screen()->IsAuto());
    PutLeaf();
    Screen()->OnClick_GameStart();
    // The lock also holds for a batch by hand: the switch stays off instead of moving the running
    // batch into the roaster.
    Machine()->OnClick_Switch();
    EXPECT_EQ(Toast(), ToastOf("toast_0206"));
    EXPECT_FALSE(Machine()->IsUse());
}


TEST_F(RoastingScreen, ReshowingMidBatchRefillsTheGaugeAndAnUnwatchedRetryGivesNothing) {
    m_options.settings["sdk.video"] = "0";
    Start();
    PutLeaf();
    Screen()->OnClick_GameStart();
    // Lowered first, so that the 100 found after coming back can only be a refill.
    Gauge()->InitGuage(40.0f);
    // A batch by hand locks moving between rooms, so the test lifts the lock to be able to leave.
    AreaManager::instance()->SetMOVEABLE(true);
    AreaManager::instance()->Change_Area(AreaManager::Area_Flag::Kitchen);
    H().Step(3);
    Show();
    EXPECT_FLOAT_EQ(Gauge()->CurrentGuage(), 100.0f);
    // The batch itself went on while the room was left, so the gauge can still be worked.
    EXPECT_TRUE(Screen()->CanRoasting());
    RunOut(10.0f);
    Screen()->OnClick_Reward();  // FAIL: the retry is offered
    Screen()->Show_AD();
    H().Step(3);
    // The leaf spent at the start stays spent, 3 less 1. Without a watched video there is no new
    // batch and no refund.
    EXPECT_EQ(Owned(kLeaf), 2);
    EXPECT_EQ(Owned(kRoasted), 0);
    EXPECT_EQ(Area()->ITEM_CODE(), 0);
    EXPECT_TRUE(Active("Canvas/UI_Roasting/StartButton"));
}


// A material shop whose machine row the case writes; none when the type is "".
class MachineRow : public ShopRows {
public:
    std::shared_ptr<const MateriorShopData> Get_MateriorShopData(int itemCode) override {
        // Null is how the shop says it has no row for an item, which the last case needs.
        if (type.empty()) return nullptr;
        // Answers with the code it was asked for, so the row always fits. The cells are texts, as
        // in the shipped table, and go through the same row filling.
        return FillRow<MateriorShopData>(
            engine::Json{{"ItemCode", std::to_string(itemCode)}, {"PriceType", type}, {"Price", price}});
    }
    std::string type;
    std::string price;
};

// The roaster sells for its row's first price in dollars or hearts; another
// currency, no price or no row offers and sells nothing.
TEST_F(RoastingScreen, TheRoasterSellsOnlyForDollarsOrHearts) {
    struct Case {
        const char* type;
        const char* price;
        bool offered;
        bool sold;
        int dollarsLeft, heartsLeft;
    };
    // Each case starts with 1000 dollars and 40 hearts. 30 hearts leave 10, and of "400,900" only
    // the first price is taken, leaving 600. A price in gold still opens the popup, but buying
    // then takes and gives nothing.
    const Case cases[] = {
        {"heart", "30", true, true, 1000, 10}, {"dollar", "400,900", true, true, 600, 40},
        {"gold", "5", true, false, 1000, 40},  {"heart", "", false, false, 1000, 40},
        {"", "", false, false, 1000, 40},
    };
    MachineRow shop;
    // Bind hands back the shop that was in place, which has to be kept for the end of the test.
    ShopRows* previous = Provided<ShopRows>::Bind(&shop);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.price);
        shop.type = c.type;
        shop.price = c.price;
        Start();
        // Must follow Start, whose fresh save would undo it.
        Items()->SetDollar(1000);
        Items()->SetHeart(40);
        Screen()->OnClick_AddIcon();
        EXPECT_EQ(Active(ui_test::kSimple), c.offered);
        // Called even when no popup opened, so the refusal is shown to lie in the purchase itself
        // and not just in the missing offer.
        Screen()->Buy_Machine();
        EXPECT_EQ(Owned(kMachine), c.sold ? 1 : 0);
        EXPECT_EQ(Items()->Dollar(), c.dollarsLeft);
        EXPECT_EQ(Items()->Heart(), c.heartsLeft);
    }
    Provided<ShopRows>::Bind(previous);
}


// A second draw of 0 to 29 offers the double; from 30 the total is taken at once.
TEST_F(RoastingScreen, TheDoubleIsOfferedUpToADrawOf29) {
    // Scaled to 0 to 99 and cut to whole numbers these become 29 and 30, the two sides of the
    // limit.
    for (const auto& [draw, offered] : {std::pair{0.295, true}, std::pair{0.305, false}}) {
        SCOPED_TRACE(draw);
        Start();
        PutLeaf();
        Screen()->OnClick_GameStart();
        RunOut(50.0f);  // NORMAL: no multiplier draw
        engine::Random::Script({draw});
        Screen()->OnClick_Reward();
        EXPECT_EQ(Active(ui_test::kSimple), offered);
        EXPECT_EQ(Owned(kRoasted), offered ? 0 : 1);
        // The record is emptied only when the reward is handed over, so while the offer is open
        // the batch is still saved.
        EXPECT_EQ(General("Roasting").empty(), !offered);
    }
}

}  // namespace
