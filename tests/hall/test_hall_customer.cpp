// A hall seat's visit: moods, animations, order draws, reactions, the
// per-customer item records and the restore from the saved seat.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/math/random.h"
#include "engine/skeleton/skeleton.h"
#include "game/core/database_manager.h"
#include "game/core/time_manager.h"
#include "game/hall/hall_services.h"
#include "game/items/item_manager.h"
#include "tests/hall/hall_scene_test.h"

namespace {

using hall_test::State;
using Feel = Hall_Customer::Feel;

// The bounds are fractions of the full patience and belong to the better mood: 48 of 60 is 0.8 and
// still SATISFY, 36 is 0.6 and still SMILE, 27 is 0.45 and still ANNOYING. Anything lower is
// ANGRY.
TEST(HallCustomerTables, MoodFollowsPatienceBounds) {
    struct Case {
        float left;
        Feel feel;
    } cases[] = {{60.0f, Feel::SATISFY}, {48.0f, Feel::SATISFY}, {47.9f, Feel::SMILE},  {36.0f, Feel::SMILE},
                 {35.9f, Feel::ANNOYING}, {27.0f, Feel::ANNOYING}, {26.9f, Feel::ANGRY}, {0.0f, Feel::ANGRY}};
    for (const Case& c : cases) EXPECT_EQ(Hall_Customer::FeelAt(c.left, 60.0f), c.feel) << c.left;
    // The same fractions of the longer Japanese patience.
    EXPECT_EQ(Hall_Customer::FeelAt(72.0f, 90.0f), Feel::SATISFY);
    // 0.45 of 90 is 40.5, so 40.4 is just below the last bound.
    EXPECT_EQ(Hall_Customer::FeelAt(40.4f, 90.0f), Feel::ANGRY);
}

// Looping depends on how an animation is started. drink_happy loops only when queued and
// idle_angry only when set, while a Groomy_ prefix makes no difference. A name without a rule of
// its own, such as "anything", loops when set and plays once when queued.
TEST(HallCustomerTables, AnimationLoops) {
    struct Case {
        const char* name;
        bool set, queued;
    } cases[] = {{"idle", true, true},          {"Groomy_walk", true, true},    {"drink_happy", false, true},
                 {"drink_angry", false, true},  {"drink", false, false},        {"putup", false, false},
                 {"Groomy_exit", false, false}, {"idle_angry", true, false},    {"Groomy_idle_angry", true, false},
                 {"anything", true, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(Hall_Customer::LoopsWhenSet(c.name), c.set) << c.name;
        EXPECT_EQ(Hall_Customer::LoopsWhenQueued(c.name), c.queued) << c.name;
    }
}

// A kitchen whose random drink is scripted: `misses` drinks nobody orders, then `hit`.
class ScriptedKitchen : public KitchenMenu {
public:
    // The counter goes up before the comparison, so with misses = 50 calls 1 to 50 return the
    // unknown drink and call 51 returns hit. The same counter tells the test how many draws were
    // made.
    int Get_RendomMenu() override { return ++calls <= misses ? 999999 : hit; }
    std::vector<int> Get_OrderMenu() override { return {hit}; }
    int misses = 0, hit = 0, calls = 0;
};

class HallCustomerScene : public hall_test::HallScene {
protected:
    void TearDown() override {
        // Random is shared by the whole process, so scripted draws left unused must be dropped or
        // the next test would receive them.
        engine::Random::ClearScript();
        HallScene::TearDown();
    }
    // Seat 0 taken by customer 1 in state WAIT, game time paused so its timer holds.
    Hall_Customer* Waiting() {
        Hall_Customer* seat = Seat(0);
        seat->gameObject()->SetActive(true);
        seat->Change_State(State::WAIT);
        // The clock stays paused for the caller; a test that needs the patience to run down has to
        // call Resume() itself.
        TimeManager::instance()->Pause();
        return seat;
    }
    std::string CurrentAnimation(Hall_Customer* seat) {
        // Track 0 is the one read here and by the tests that look at the queued animation.
        return seat->m_spine->state().GetCurrentAnimationName(0);
    }
    static int Code(const std::string& name) { return ItemManager::instance()->Get_ItemInfo(name)->m_iItemCode; }
};

TEST_F(HallCustomerScene, MoodIconSinksWhileTheTimerHolds) {
    LaunchSettled();
    Hall_Customer* seat = Waiting();
    struct Case {
        float left;
        Feel feel;
        const char* icon;
    } cases[] = {{48.0f, Feel::SATISFY, "feel_1"}, {36.0f, Feel::SMILE, "feel_2"},
                 {27.0f, Feel::ANNOYING, "feel_3"}, {26.9f, Feel::ANGRY, "feel_4"}};
    for (const Case& c : cases) {
        seat->m_fTimeDelta = c.left;
        // The values sit exactly on the mood bounds. If the timer ran during these steps, 48.0
        // would slip below its bound and show SMILE in place of SATISFY.
        H().Step(2);
        EXPECT_FLOAT_EQ(seat->m_fTimeDelta, c.left) << "paused game time freezes the seat";
        EXPECT_EQ(seat->m_eFeel, c.feel) << c.left;
        ASSERT_TRUE(seat->m_spriteFeel);
        // Only a part of the name is compared, because the atlas hands out copies whose names can
        // carry a suffix.
        EXPECT_NE(seat->m_spriteFeel->sprite()->name.find(c.icon), std::string::npos) << c.left;
    }
}

TEST_F(HallCustomerScene, OrderAfterFiftyOneDraws) {
    LaunchSettled();
    const std::vector<int> teas = DataBaseManager::instance()->Get_CustomerTeaList("customer1");
    ASSERT_FALSE(teas.empty());
    struct Case {
        int misses;
        bool ordersWater;
    } cases[] = {{0, false}, {50, false}, {51, true}};
    // With 50 misses the 51st draw still finds the drink. With 51 misses the draws run out first
    // and the customer orders water.
    for (const Case& c : cases) {
        ScriptedKitchen kitchen;
        kitchen.misses = c.misses;
        // The drink comes from customer1's own list, so the first draw that returns it is accepted
        // as an order.
        kitchen.hit = teas.front();
        KitchenMenu* previous = Provided<KitchenMenu>::Bind(&kitchen);
        Hall_Customer* seat = Seat(0);
        seat->gameObject()->SetActive(true);
        // The kind draw takes customer1, the order draw a drink only, the daily-quest draw none.
        engine::Random::Script({0.0, 0.0, 0.99});
        seat->Customer_Initialize();
        // The real kitchen is bound again before any check, because the scripted one lives only
        // for this round of the loop.
        Provided<KitchenMenu>::Bind(previous);
        EXPECT_EQ(seat->m_iCustomerKind, 0);
        EXPECT_EQ(seat->MENUCODE(), c.ordersWater ? Code("Water_1") : teas.front()) << c.misses;
        // The calls come to 1, 51 and 51: the draw that hits is counted too, and the limit cuts
        // the last case off at 51 instead of 52.
        EXPECT_EQ(kitchen.calls, std::min(c.misses + 1, Hall_Customer::kMenuDraws));
        EXPECT_EQ(seat->GetCurrentState(), State::ENTER);
        // The seat is emptied so that the next round starts with it free and customer1 can be
        // drawn again.
        seat->Change_State(State::Empty);
    }
}

TEST_F(HallCustomerScene, GroomyNamesFallBackToPlainOnes) {
    LaunchSettled();
    Hall_Customer* seat = Waiting();
    struct Case {
        const char* name;
        const char* played;
    } cases[] = {{"Groomy_idle", "Groomy_idle"}, {"Groomy_idle_happy2", "idle_happy"}, {"Groomy_sit", "sit"},
                 {"idle", "idle"}};
    // A Groomy_ name the skeleton has is kept. Otherwise the prefix goes, and a trailing digit
    // with it: Groomy_idle_happy2 becomes idle_happy, not idle_happy2.
    for (const Case& c : cases) EXPECT_EQ(seat->Set_AnimName(c.name), c.played) << c.name;

    seat->SetIsOol(true);
    // With the flag set, callers keep passing plain names and the seat looks for the Groomy_ form
    // itself.
    seat->Set_Animation("idle_happy");
    EXPECT_EQ(CurrentAnimation(seat), "Groomy_idle_happy");
    seat->Set_Animation("putup");
    // Setting "putup" also queues the drinking that follows it, and the queued name goes through
    // the same Groomy_ choice.
    ASSERT_TRUE(seat->m_spine->state().GetCurrent(0)->GetNext());
    EXPECT_EQ(seat->m_spine->state().GetCurrent(0)->GetNext()->GetAnimationName(), "Groomy_drink");
}

TEST_F(HallCustomerScene, DollHandedOverJudgedInOrder) {
    LaunchSettled();
    // The first match decides. A right doll makes the customer happy even when no doll code is
    // set, as in the second row. Only then does an empty code turn the doll into a present, and a
    // doll that is neither is a miss.
    struct Case {
        bool right;
        const char* wanted;
        Hall_Customer::Menu_Check check;
        bool present;
        const char* animation;
    } cases[] = {{true, "11", Hall_Customer::Menu_Check::Happy_doll, false, "idle_happy2"},
                 {true, "", Hall_Customer::Menu_Check::Happy_doll, false, "idle_happy2"},
                 {false, "", Hall_Customer::Menu_Check::Good_tea, true, "idle_happy"},
                 {false, "11", Hall_Customer::Menu_Check::Miss_doll, false, "idle_angry"}};
    for (const Case& c : cases) {
        Hall_Customer* seat = Waiting();
        // All rows use the same seat, so the results are set back each time. Row three leaves
        // m_isTakePresent true, and row four expects false. Good_tea as the start value also shows
        // that a present leaves the earlier verdict alone.
        seat->m_eMenuCheck = Hall_Customer::Menu_Check::Good_tea;
        seat->m_isTakePresent = false;
        seat->m_isRightDoll = c.right;
        seat->m_strDollCode = c.wanted;
        seat->Change_State(State::TAKE);
        EXPECT_EQ(seat->GetCurrentState(), State::WAIT) << "TAKE is a reaction, not a state";
        EXPECT_EQ(seat->m_eMenuCheck, c.check);
        EXPECT_EQ(seat->m_isTakePresent, c.present);
        EXPECT_EQ(CurrentAnimation(seat), c.animation);
        EXPECT_TRUE(seat->m_isGetDoll);
    }
}

TEST_F(HallCustomerScene, ReactionBalloonShowsOneOfTheCustomersLines) {
    LaunchSettled();
    Hall_Customer* seat = Waiting();
    // The mood base is switched on first, so that finding it off afterwards is the work of
    // Init_ReactChatBox().
    seat->m_feelbase->SetActive(true);
    seat->Init_ReactChatBox(Hall_Customer::Menu_Check::Sick);
    EXPECT_FALSE(seat->m_feelbase->activeSelf());
    // The line is drawn from several, so the test looks at the log instead of at a fixed text.
    EXPECT_FALSE(LogContains("no lines for Sick"));
    // The balloon layer writes each line it shows.
    EXPECT_TRUE(LogContains("chat....:"));
}

TEST_F(HallCustomerScene, SkeletonWithoutHeadOrAnimationsStillLeaves) {
    LaunchSettled();
    Hall_Customer* seat = Waiting();
    // The skeleton is swapped while the seat is in use, so each later lookup of the head bone or
    // an animation has to cope with not finding it.
    seat->m_spine->SetSkeletonData("mascot");  // no "head2", hardly any animation
    TimeManager::instance()->Resume();
    seat->Change_State(State::WAIT);
    // The remaining 0.05 s are two frames of 0.025 s, so four steps carry the seat past the end of
    // its patience and into OUT.
    seat->m_fTimeDelta = 0.05f;
    H().Step(4);
    EXPECT_FLOAT_EQ(seat->m_feelbase->transform()->position().y, Hall_Customer::kNoHeadHeight);
    EXPECT_EQ(seat->GetCurrentState(), State::OUT);
    EXPECT_EQ(SaveManager::instance()->Get_SaveCustomerInfo(0).m_strState, "OUT");
    // The missing animation is reported a single time, not once for each step.
    EXPECT_EQ(LogCount("animation skipped"), 1);
    // The exit animation cannot play here, so the seat must become empty without waiting for its
    // end; otherwise it would stay blocked.
    EXPECT_TRUE(H().StepUntil([seat] { return seat->EMPTY(); }, 200));
}

TEST_F(HallCustomerScene, ItemCountRaisedOrAppended) {
    LaunchSettled();  // the log of a count that is no number
    struct Case {
        const char* list;
        const char* result;
    } cases[] = {
        {"", "Greentea_1,1"},
        {"Doll_1,1/Greentea_1,2", "Doll_1,1/Greentea_1,3"},
        {"Doll_1,1", "Doll_1,1/Greentea_1,1"},
        {"Greentea_1,", "Greentea_1,1"},     // an empty count counts as 0
        {"Greentea_1,lots", "Greentea_1,1"}, // so does one that is no number
    };
    // A list holds "name,count" entries separated by slashes. A known name is raised where it
    // stands, so Greentea_1,2 becomes Greentea_1,3 behind the doll, and a new name is appended
    // with 1.
    for (const Case& c : cases) EXPECT_EQ(Hall_Customer::RaiseItemCount(c.list, "Greentea_1"), c.result) << c.list;
}

TEST_F(HallCustomerScene, ItemRecordsPerCustomer) {
    LaunchSettled();
    Hall_Customer* seat = Seat(2);
    // Kind 2 is customer3, which is the name the saved keys begin with; the seat number 2 plays no
    // part in them.
    seat->m_iCustomerKind = 2;
    seat->Save_CustomerItemInfo("Greentea_1", "_present");
    seat->Save_CustomerItemInfo("Doll_1", "_present");
    seat->Save_CustomerItemInfo("Greentea_1", "_present");
    seat->Save_CustomerItemInfo("Greentea_1", "_presentChat");
    // Each suffix has its own list, so the chat record does not raise this count. Entries keep the
    // order of their first appearance, which is why the tea stays ahead of the doll.
    EXPECT_EQ(Saved("customer3_present"), "Greentea_1,2/Doll_1,1");
    EXPECT_EQ(Saved("customer3_presentChat"), "Greentea_1,1");
}

// Records written as a seat would, restored by a new start over the same save.
TEST_F(HallCustomerScene, RestoreBySavedState) {
    LaunchSettled();
    const int tea = Code("Greentea_1");
    SaveManager* save = SaveManager::instance();
    save->Save_DollInfo("11", "Momo", {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}, -1, false);
    // The slot exists but its doll has another name than the record of seat 1 gives, so the slot
    // code alone is not enough to find the doll.
    save->Save_DollInfo("12", "Other", {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}, -1, false);
    auto record = [&](int seat, const char* state, int order, const char* doll, const char* name) {
        SaveManager::SaveCustomerInfo info;
        info.m_iCustomer = 3;
        info.m_strState = state;
        // Seven seconds are stored, yet the last check expects seat 0 to come back with the whole
        // of m_fOrderTimeOne.
        info.m_fTimeDelta = 7.0f;
        info.m_iOrderCode = order;
        info.m_iTeaCode = -1;
        info.m_strDollSlotCode = doll;
        info.m_strDollName = name;
        save->Save_CustomerInfo(seat, info);
    };
    record(0, "WAIT", tea, "11", "Momo");  // still on its shelf slot
    record(1, "WAIT", -1, "12", "Momo");   // the slot now holds another doll
    Launch();
    // The clock is stopped right after the restore, so the patience has hardly moved when it is
    // compared within 0.1 s.
    TimeManager::instance()->Pause();
    struct Case {
        int seat;
        State state;
        const char* doll;
        int order;
    } cases[] = {{0, State::WAIT, "11", tea}, {1, State::OUT, "", -1}};
    // Seat 0 keeps its doll and order. Seat 1 lost its doll, so the customer is restored only to
    // leave, with doll code and order cleared.
    for (const Case& c : cases) {
        Hall_Customer* seat = Seat(c.seat);
        EXPECT_TRUE(seat->gameObject()->activeSelf()) << c.seat;
        EXPECT_EQ(seat->GetCurrentState(), c.state) << c.seat;
        EXPECT_EQ(seat->DOLLCODE(), c.doll) << c.seat;
        EXPECT_EQ(seat->MENUCODE(), c.order) << c.seat;
        EXPECT_EQ(seat->CUSTOMER_KIND(), 3);
    }
    EXPECT_NEAR(Seat(0)->m_fTimeDelta, Seat(0)->m_fOrderTimeOne, 0.1f) << "a restored wait has full patience";
}

TEST_F(HallCustomerScene, QuitSavesTheSeatAndRestartFindsIt) {
    LaunchSettled();
    Hall_Customer* seat = Waiting();
    seat->m_iCustomerKind = 5;
    seat->m_iMenuCode = Code("Greentea_1");
    // WAIT is entered once more now that kind and drink are set; the first change, in Waiting(),
    // came before them.
    seat->Change_State(State::WAIT);
    ASSERT_TRUE(H().Restart());
    H().Step();
    // The seat is looked up anew, since the pointer from before the restart belongs to the old
    // scene.
    EXPECT_EQ(Seat(0)->GetCurrentState(), State::WAIT);
    EXPECT_EQ(Seat(0)->CUSTOMER_KIND(), 5);
    EXPECT_EQ(Seat(1)->GetCurrentState(), State::Empty) << "a seat that never sat anyone stays empty";
}

}  // namespace

namespace {

// The sprite the customer's cup slots show under the current skin.
std::string CupSlotSprite(Hall_Customer* seat, const char* slot, const char* attachment) {
    const engine::Skeleton& skeleton = seat->m_spine->skeleton();
    const auto& skin = skeleton.GetSkin();
    // A missing skin or picture is returned as a text in brackets, so a failed comparison says
    // which step found nothing.
    if (!skin || skin->GetName() != "custom skin") return "(no custom skin)";
    const auto shown = skin->GetAttachment(skeleton.FindSlotIndex(slot), attachment);
    if (!shown || !shown->GetSpriteBinding()) return "(none)";
    // The atlas hands out copies of its sprites.
    std::string sprite = shown->GetSpriteBinding()->sprite;
    // The suffix has seven characters: "Cup0(Clone)" becomes "Cup0".
    if (sprite.ends_with("(Clone)")) sprite.resize(sprite.size() - 7);
    return sprite;
}

TEST_F(HallCustomerScene, TheCupOnTheCustomerShowsWhatWasGiven) {
    LaunchSettled();
    Hall_Customer* seat = Waiting();
    // A drink served: its own cup, the drink and the cup's tail.
    ASSERT_TRUE(seat->Serve_Menu(Code("Cup0"), Code("Greentea_1"), true, false));
    EXPECT_EQ(CupSlotSprite(seat, "cup_cup", "cup"), "Cup0");
    EXPECT_EQ(CupSlotSprite(seat, "tea", "tea"), "tea_greentea_1");
    EXPECT_EQ(CupSlotSprite(seat, "cup_tail", "tail"), "Cup0_tail");
    // On the story stage an item sits in the plain cup.
    seat->Init_forStory();
    // The story call has to replace what Serve_Menu() put on the customer: Cup0 gives way to
    // cup_0, while the tea picture stays the same for this item.
    seat->Set_Customer_forStory("customer1", "drink", "Greentea_1");
    EXPECT_EQ(CupSlotSprite(seat, "cup_cup", "cup"), "cup_0");
    EXPECT_EQ(CupSlotSprite(seat, "tea", "tea"), "tea_greentea_1");
}

}  // namespace
