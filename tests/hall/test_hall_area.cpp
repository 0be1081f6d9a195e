// The first hall as a new game plays it: when customers arrive, at which
// seat, what holds them back, and what the hall answers about its customers.
#include <gtest/gtest.h>

#include "engine/math/random.h"
#include "game/core/time_manager.h"
#include "game/hall/hall_bill.h"
#include "game/hall/hall_bill_popup.h"
#include "game/hall/hall_coster.h"
#include "game/hall/hall_services.h"
#include "game/hall/ui_hall.h"
#include "game/items/item_manager.h"
#include "tests/hall/hall_scene_test.h"

namespace {

using hall_test::State;
using ui_test::Flag;

class HallArea : public hall_test::HallScene {};

constexpr double kTolerance = 0.06;  // a frame or two of 0.025 s

TEST_F(HallArea, TheFirstCustomerComesAfterTenSecondsWhileGameTimeIsPaused) {
    Launch();
    // Interior mode and shop screens pause the game clock; arrivals run on engine time.
    TimeManager::instance()->Pause();
    EXPECT_FALSE(Arrived(0) || Arrived(1));
    // Either seat may get the first customer, so both are watched.
    const double first = SecondsUntil([] { return Arrived(0) || Arrived(1); }, 12.0);
    // The expected value is 9.975 s, one frame short of ten; with the tolerance, 9.915 to 10.035 s
    // passes.
    EXPECT_NEAR(first, 10.0 - 0.025, kTolerance);
    TimeManager::instance()->Resume();
}

// The two flags are the conditions set up and delay is the expected wait in seconds. The last row
// settles which one wins: with both on, the fever's 5 s apply and not the garden's 30 s.
struct DelayCase {
    const char* name;
    bool harvestOpen;
    bool fever;
    double delay;
};

TEST_F(HallArea, TheDelayAfterAnArrivalFollowsTheGardenAndTheFever) {
    const DelayCase cases[] = {
        {"garden closed", false, false, 25.0},
        {"garden open", true, false, 30.0},
        {"fever", false, true, 5.0},
        {"fever with the garden open", true, true, 5.0},
    };
    for (const DelayCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a new save, so neither the garden flag nor seated customers carry
        // over from the case before.
        FreshSave();
        Launch();
        // Garden and fever are set before the first customer comes, because the next delay is
        // chosen at the moment of an arrival.
        Areas()->Set_Area(Flag::Tea_Harvest, c.harvestOpen);
        Hall()->m_isBuffMode = c.fever;
        // A hundred seconds of fever outlast both waits of the case, at most 11 s and then 6 s.
        Hall()->m_fBuffTime = c.fever ? 100.0f : 0.0f;
        ASSERT_GT(SecondsUntilNextArrival(11.0), 0.0);
        // Which seat was filled is not fixed, so both are checked and the filled one is marked as
        // taken before the next wait is timed.
        for (int seat = 0; seat < 2; ++seat)
            if (Arrived(seat)) Occupy(seat);
        EXPECT_NEAR(SecondsUntilNextArrival(c.delay + 1.0), c.delay, kTolerance);
    }
}

TEST_F(HallArea, AClosedBoardOrHallHoldsTheTimer) {
    Launch();
    const float start = Hall()->m_fLastTime;
    Board()->Stop();  // factor 0, hall closed
    Hall()->Set_Hall_Open(true);
    // Twenty seconds are twice the first wait, so a timer that kept running would have brought a
    // customer by now.
    H().Wait(20.0);
    EXPECT_FLOAT_EQ(Hall()->m_fLastTime, start);
    Board()->Play();
    Hall()->Set_Hall_Open(false);  // factor 1, but the check does not run
    H().Wait(20.0);
    EXPECT_FLOAT_EQ(Hall()->m_fLastTime, start);
    EXPECT_FALSE(Arrived(0) || Arrived(1));
}

TEST_F(HallArea, AFullHallFillsTheFirstSeatToEmptyTheFrameAfter) {
    Launch();
    Occupy(0);
    Occupy(1);
    H().Wait(40.0);
    EXPECT_LT(Hall()->m_fLastTime, 0.0f);  // held below 0: no seat free
    Vacate(1);
    // One step is enough: the timer is already below 0, so the arrival waits for a free seat and
    // not for more time.
    H().Step();
    // The freed seat was filled at once and the next delay set.
    EXPECT_GT(Hall()->m_fLastTime, 20.0f);
}

TEST_F(HallArea, TheLeftSeatTakesNoCustomerWhileItsDirtyMarkShows) {
    Launch();
    engine::GameObject* dirty = H().Find("AreaManager/Hall_First/Hall/LeftDirty");
    ASSERT_NE(dirty, nullptr);
    dirty->SetActive(true);
    // With seat 1 taken the left seat is the last one open, so its dirty mark alone decides
    // whether anyone can arrive.
    Occupy(1);
    H().Wait(30.0);
    EXPECT_FALSE(Arrived(0));
    EXPECT_LT(Hall()->m_fLastTime, 0.0f);
    dirty->SetActive(false);
    H().Step();
    EXPECT_TRUE(Arrived(0));
}

TEST_F(HallArea, AKindIsDrawnOnceAmongTheKindsNotSeated) {
    Launch();
    Occupy(0);
    Occupy(1);
    // Kinds 0 and 12 are seated, which leaves 1 to 11. The lowest draw takes the first of these,
    // 1, and a draw of 0.999 takes the last, 11.
    Seat(0)->m_iCustomerKind = 0;
    Seat(1)->m_iCustomerKind = 12;
    struct Case {
        double draw;
        int kind;
    } cases[] = {{0.0, 1}, {0.999, 11}};
    for (const Case& c : cases) {
        engine::Random::Script({c.draw});
        EXPECT_EQ(Hall()->Get_Custmer(), c.kind) << c.draw;
    }
    // An empty seat's old kind may come again.
    Vacate(0);
    engine::Random::Script({0.0});
    EXPECT_EQ(Hall()->Get_Custmer(), 0);
}

TEST_F(HallArea, KindNamesReadInAnyCase) {
    const std::pair<const char*, int> cases[] = {
        {"QuestMan", 12}, {"customer3", 2}, {"CUSTOMER12", 11}, {"customer13", -1}, {"END", -1}, {"", -1}};
    // The number in a name is one above the kind, so customer3 is 2 and customer12 is 11. By that
    // rule customer13 would be 12, but that kind belongs to QuestMan, so the name is refused with
    // -1.
    for (const auto& [name, kind] : cases) EXPECT_EQ(Area_Hall::Get_CustomerNum(name), kind) << name;
}

// Answers each draw with a code no customer orders and counts the draws, so the test can see where
// the hall gives up.
class NoSharedDrink : public KitchenMenu {
public:
    int Get_RendomMenu() override {
        ++draws;
        return 987654;
    }
    int draws = 0;
};

TEST_F(HallArea, ADrinkNoneOfWhoseDrawsTheCustomerOrdersIsWater) {
    Launch();
    NoSharedDrink kitchen;
    KitchenMenu* previous = Provided<KitchenMenu>::Bind(&kitchen);
    const int menu = Hall()->Get_RandomMenu("customer1");
    // The previous kitchen is bound again before the assertions, since a failing ASSERT returns at
    // once and the local kitchen would be gone while still bound.
    Provided<KitchenMenu>::Bind(previous);
    ASSERT_NE(ItemManager::instance()->Get_ItemInfo("Water_1"), nullptr);
    EXPECT_EQ(menu, ItemManager::instance()->Get_ItemInfo("Water_1")->m_iItemCode);
    // Water is the answer only after the full number of draws has been used up.
    EXPECT_EQ(kitchen.draws, Area_Hall::kMenuDraws);
}

TEST_F(HallArea, BillButtonsShowOnlyForOrdinaryCustomersStillWaiting) {
    LaunchSettled();
    ASSERT_EQ(CurrentFlag(), Flag::Hall_First);
    ASSERT_TRUE(Active("Canvas/UI_Hall"));
    Occupy(0);
    Seat(0)->m_iMenuCode = 1000;
    auto* left = Get<Hall_BillButton>("Canvas/UI_Hall/LeftBill");
    left->m_index = 0;
    left->Init_Tea("customer1", 0, 1000, 2);
    H().Step();
    EXPECT_TRUE(Active("Canvas/UI_Hall/LeftBill/Bill_tea"));
    EXPECT_FALSE(Active("Canvas/UI_Hall/LeftBill/Bill_doll"));
    EXPECT_FALSE(H().Find("Canvas/UI_Hall/RightBill")->activeSelf());  // seat 1 is empty
    // Init_Tea() also writes the order to the save: the customer, the drink code 1000 and the 2
    // passed in appear in that order, joined by slashes.
    EXPECT_EQ(Saved("order_Tea0"), "customer1/1000/2/0");
    // Once the customer eats there is no order left to take, so the whole bill object goes, not
    // just its tea part.
    Hall()->Change_HallCustomerState(0, State::EAT);
    H().Step();
    EXPECT_FALSE(H().Find("Canvas/UI_Hall/LeftBill")->activeSelf());
}

TEST_F(HallArea, ATeaBillOfADrinkWithoutLinesHasLineZero) {
    Launch();
    EXPECT_EQ(UI_Hall::LineCount("customer1", 424242), 0);
    // A draw of 0.5 is outside the tenth that gives 0 by itself, so here the 0 comes from the
    // count of 0 lines.
    engine::Random::Script({0.5});
    EXPECT_EQ(UI_Hall::Draw_LineNumber(0), 0);
    engine::Random::Script({0.05});  // the one draw in ten that shows no own line
    EXPECT_EQ(UI_Hall::Draw_LineNumber(3), 0);
}

TEST_F(HallArea, InteriorModeHidesTheSeatsAndPausesGameTime) {
    LaunchSettled();
    Hall()->Set_InteriorMode(true);
    EXPECT_FALSE(Areas()->MOVEABLE());
    EXPECT_FALSE(Active("AreaManager/Hall_First/Hall/Customers"));
    EXPECT_FALSE(Active("Canvas/UI_Hall"));
    EXPECT_FLOAT_EQ(TimeManager::instance()->DELTA_TIME(), 0.0f);
    // Leaving has to undo each part of entering: movement between areas, the customers and the
    // hall UI all come back.
    Hall()->Set_InteriorMode(false);
    EXPECT_TRUE(Areas()->MOVEABLE());
    EXPECT_TRUE(Active("AreaManager/Hall_First/Hall/Customers"));
    EXPECT_TRUE(Active("Canvas/UI_Hall"));
}

}  // namespace
