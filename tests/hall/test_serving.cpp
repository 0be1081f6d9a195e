// Serving a seated customer: the price by mood, the outcome, presents and
// their refusals, and dolls handed over from the tray.
#include <gtest/gtest.h>

#include <string>

#include "engine/math/random.h"
#include "game/core/time_manager.h"
#include "game/hall/hall_coster.h"
#include "game/hall/hall_services.h"
#include "game/hall/inventory.h"
#include "game/hall/serving_services.h"
#include "game/items/item_data.h"
#include "game/items/item_manager.h"
#include "game/ui/main/main_services.h"
#include "game/ui/main/ui_main.h"
#include "game/ui/main/ui_manager.h"
#include "tests/hall/hall_scene_test.h"

namespace {

using hall_test::State;
using Feel = Hall_Customer::Feel;
using Check = Hall_Customer::Menu_Check;

TEST(ServingTables, PriceByMoodAndRightness) {
    struct Case {
        Feel feel;
        int right, wrong;
    } cases[] = {{Feel::SATISFY, 1320, 660}, {Feel::SMILE, 1200, 600}, {Feel::ANNOYING, 1080, 540},
                 {Feel::ANGRY, 720, 360}};
    for (const Case& c : cases) {
        EXPECT_EQ(Hall_Customer::ServedPrice(1000, 100, c.feel, true), c.right) << static_cast<int>(c.feel);
        EXPECT_EQ(Hall_Customer::ServedPrice(1000, 100, c.feel, false), c.wrong) << static_cast<int>(c.feel);
    }
    // Cut toward zero, never rounded up.
    EXPECT_EQ(Hall_Customer::ServedPrice(333, 0, Feel::ANNOYING, false), 149);
}

// When two names differ just in their final number, the ordered one decides: 2 gives Miss_Ice and
// 1 gives Miss_Hot. Different drinks, an empty order and names too short to have such an ending
// all give Miss_Tea.
TEST(ServingTables, WrongDrinkOutcomeBySprites) {
    struct Case {
        const char* served;
        const char* ordered;
        Check check;
    } cases[] = {{"tea_greentea_1", "tea_greentea_2", Check::Miss_Ice},
                 {"tea_greentea_2", "tea_greentea_1", Check::Miss_Hot},
                 {"tea_water_1", "tea_greentea_1", Check::Miss_Tea},
                 {"tea_greentea_1", "", Check::Miss_Tea},
                 {"x", "y", Check::Miss_Tea}};
    for (const Case& c : cases)
        EXPECT_EQ(Hall_Customer::MissCheck(c.served, c.ordered), c.check) << c.served << " for " << c.ordered;
}

// The set-doll judgement of a workshop where every doll is the set "Doll_1".
class AllSetDolls : public DollJudge {
public:
    int JudgeSetDoll(const SaveManager::SaveDollInfo&) override { return code; }
    // A test that needs a set doll puts its item code here. Otherwise the answer stays -1.
    int code = -1;
};

// Tests here put one customer on seat 0 and serve it directly or from the tray. The judge of set
// dolls is replaced for the length of a test.
class ServingScene : public hall_test::HallScene {
protected:
    void SetUp() override {
        HallScene::SetUp();
        // Bind returns what was bound before, and that is kept so TearDown can put it back.
        m_previousJudge = Provided<DollJudge>::Bind(&m_judge);
    }
    void TearDown() override {
        // The judge is a member of this fixture and dies with it, so the binding must be restored
        // first. TearDown also runs after a failed ASSERT, which makes it the right place for this
        // and for clearing scripted random numbers that would reach later tests.
        Provided<DollJudge>::Bind(m_previousJudge);
        engine::Random::ClearScript();
        HallScene::TearDown();
    }
    static int Code(const std::string& name) { return ItemManager::instance()->Get_ItemInfo(name)->m_iItemCode; }
    static ItemManager* Items() { return ItemManager::instance(); }
    // Gives null when the main screen or its inventory is not there. The tests assert on the
    // result before using it.
    static Inventory* Tray() {
        UI_Main* main = UIManager::instance()->UI_MAIN();
        return main && main->m_inventory ? main->m_inventory->GetComponent<Inventory>() : nullptr;
    }
    // Seat 0 waiting with that order and mood; game time paused so both hold.
    Hall_Customer* Seated(const std::string& order, Feel feel) {
        Hall_Customer* seat = Seat(0);
        seat->gameObject()->SetActive(true);
        // The state is changed before the fields are filled, so whatever entering WAIT sets is
        // overwritten by the values of the test.
        seat->Change_State(State::WAIT);
        TimeManager::instance()->Pause();
        // The mood's number is the index, so the four moods must be numbered 0 to 3 in the order
        // of the time left. Time and mood are both set, so that they agree.
        const float left[] = {55.0f, 40.0f, 30.0f, 10.0f};
        seat->m_fTimeDelta = left[static_cast<int>(feel)];
        seat->m_eFeel = feel;
        // An empty order means the customer has ordered nothing, which the code shows as -1.
        seat->m_iMenuCode = order.empty() ? -1 : Code(order);
        // Seat 0 is used again and again within a test, so the price, drink, present and doll of
        // the customer before are cleared.
        seat->m_iMenuPrice = 0;
        seat->m_iTeaCode = -1;
        seat->m_isTakePresent = false;
        seat->m_strDollCode.clear();
        return seat;
    }
    // Makes a complete doll with fixed parts and threads. A negative hp makes an ordinary doll,
    // and 40 is used for a special one.
    static SaveManager::SaveDollInfo Doll(const std::string& key, int hp, bool locked = false) {
        SaveManager::SaveDollInfo doll;
        doll.m_strSlotKey = key;
        doll.m_strDollName = "Pip";
        doll.m_iPartsCodes = {5111, 5112, 5113, 5114, 5115};
        doll.m_iThreadCodes = {5281, 5281, 5281, 5281, 5281};
        doll.m_hp = hp;
        doll.m_isLock = locked;
        return doll;
    }
    AllSetDolls m_judge;
    DollJudge* m_previousJudge = nullptr;
};

TEST_F(ServingScene, DrinkPriceAndOutcomeFromTheMood) {
    LaunchSettled();
    struct Case {
        const char* order;
        const char* served;
        Feel feel;
        int price;
        Check check;
    } cases[] = {
        {"Greentea_1", "Greentea_1", Feel::SATISFY, 1320, Check::Happy_tea},
        {"Greentea_1", "Greentea_1", Feel::SMILE, 1200, Check::Good_tea},
        {"Greentea_1", "Greentea_1", Feel::ANGRY, 720, Check::Good_tea},
        // Greentea_2 costs 1100: (1100 + 200) x 0.9 = 1170, halved 585.
        {"Greentea_1", "Greentea_2", Feel::ANNOYING, 585, Check::Miss_Hot},
        {"Greentea_2", "Greentea_1", Feel::SMILE, 600, Check::Miss_Ice},
        {"Water_1", "Greentea_1", Feel::SMILE, 600, Check::Miss_Tea},
    };
    // The price follows the drink served, not the one ordered. Greentea_1 given for Greentea_2 at
    // SMILE is (1000 + 200) / 2 = 600, where the ordered drink would have made it 1300 / 2 = 650.
    for (const Case& c : cases) {
        Hall_Customer* seat = Seated(c.order, c.feel);
        const int served = Code(c.served);
        // The third argument says whether the drink is the right one, and it is worked out before
        // the call because serving sets the order to -1. The last argument marks a present.
        ASSERT_TRUE(seat->Serve_Menu(Code("Cup0"), served, served == seat->MENUCODE(), false)) << c.served;
        EXPECT_EQ(seat->m_iMenuPrice, c.price) << c.order << " <- " << c.served;
        EXPECT_EQ(seat->m_eMenuCheck, c.check) << c.order << " <- " << c.served;
        EXPECT_EQ(seat->m_iTeaCode, served);
        EXPECT_EQ(seat->MENUCODE(), -1) << "the order is done";
        // The record is read right after serving, with no other save in between, so serving itself
        // must have written it.
        const SaveManager::SaveCustomerInfo saved = SaveManager::instance()->Get_SaveCustomerInfo(0);
        EXPECT_EQ(saved.m_iMenuPrice, c.price) << "the unpaid price survives a restart";
        EXPECT_EQ(saved.m_iOrderCode, -1);
        // The seat is emptied so that the next case starts with a new customer.
        seat->Change_State(State::Empty);
    }
}

TEST_F(ServingScene, HeartTeaPleasesAnAngryCustomerWithoutAnExtraHeart) {
    LaunchSettled();
    Hall_Customer* seat = Seated("Greentea_1", Feel::ANGRY);
    const int hearts = Items()->Heart();
    // The one-in-ten heart draw would win.
    engine::Random::Script({0.0});
    // The drink is passed as a wrong one, yet it is priced as right and at the best mood: 1200 x
    // 1.1 = 1320, neither halved nor lowered for anger.
    ASSERT_TRUE(seat->Serve_Menu(Code("Cup0"), Code("HeartTea_1"), false, false));
    EXPECT_EQ(seat->m_eFeel, Feel::SATISFY);
    EXPECT_EQ(seat->m_eMenuCheck, Check::Happy_tea);
    EXPECT_EQ(seat->m_iMenuPrice, 1320) << "priced from the ordered green tea";
    EXPECT_EQ(Items()->Heart(), hearts);
}

TEST_F(ServingScene, TrayDrinkServedEmptiesItsSlot) {
    LaunchSettled();
    Inventory* tray = Tray();
    ASSERT_NE(tray, nullptr);
    Hall_Customer* seat = Seated("Greentea_1", Feel::SMILE);
    struct Case {
        const char* drink;
        bool taken;
    } cases[] = {{"Tea_dishes", false}, {"Greentea_1", true}};
    // The refused drink comes first, because the accepted one starts the drinking and the seat
    // would no longer be free to take another.
    for (const Case& c : cases) {
        ASSERT_TRUE(tray->Inventory_Add(ItemData_Tea(Code(c.drink), Code("Cup0")), ItemManager::CATEGORY::Tea));
        Item_InventorySlot* slot = tray->Slot(0);
        tray->Select_Item(0, true);
        EXPECT_EQ(seat->Customer_Tea_Get(*slot), c.taken) << c.drink;
        EXPECT_EQ(slot->Is_Empty(), c.taken) << c.drink << ": a refused drink stays on the tray";
        // Slot 0 has to be free again, since the next round expects its own drink there.
        if (!c.taken) tray->Select_Empty();
    }
    // Drinking is a reaction of the waiting seat, which leaves when it ends.
    EXPECT_TRUE(seat->m_isGetMenu);
    EXPECT_EQ(seat->GetCurrentState(), State::WAIT);
}

TEST_F(ServingScene, PresentDrinkRefusals) {
    LaunchSettled();
    struct Case {
        const char* what;
        int price, teaCode;
        const char* wantedDoll;
        bool tookPresent, accepted;
    } cases[] = {
        {"paid for a drink, wants nothing more", 1200, 3002, "", false, false},
        {"drinking an unpaid drink, still wants a doll", 1200, 3002, "11", false, false},
        {"already took a present", 0, -1, "11", true, false},
        {"wants only a doll", 0, -1, "11", false, true},
    };
    // The first three cases each have one reason for a refusal. The last shows that wanting a doll
    // does not by itself keep a customer from taking a drink as a present.
    for (const Case& c : cases) {
        Hall_Customer* seat = Seated("", Feel::SMILE);
        seat->m_iMenuPrice = c.price;
        seat->m_iTeaCode = c.teaCode;
        seat->m_strDollCode = c.wantedDoll;
        seat->m_isTakePresent = c.tookPresent;
        EXPECT_EQ(seat->Serve_Menu(Code("Cup0"), Code("Greentea_1"), false, true), c.accepted) << c.what;
        if (c.accepted) {
            // A present costs nothing, so no price may be left to collect.
            EXPECT_EQ(seat->m_iMenuPrice, 0) << c.what;
            EXPECT_EQ(seat->m_eMenuCheck, Check::Present) << c.what;
        } else {
            // A refusal must leave the bill and the waiting customer as they were.
            EXPECT_EQ(seat->m_iMenuPrice, c.price) << c.what << ": the price stays";
            EXPECT_EQ(seat->GetCurrentState(), State::WAIT) << c.what;
        }
        seat->Change_State(State::Empty);
    }
}

TEST_F(ServingScene, SpecialDrinkPresentEntersTheBook) {
    LaunchSettled();
    Hall_Customer* seat = Seated("", Feel::SMILE);
    const int brave = Code("BraveTea_1");
    // The entry must be missing beforehand, or finding it afterwards would prove nothing.
    ASSERT_FALSE(SaveManager::instance()->Book_Contain("Tea", brave));
    ASSERT_TRUE(seat->Serve_Menu(Code("Cup0"), brave, false, true));
    // This drink gets an outcome of its own, where an ordinary present ends as Present.
    EXPECT_EQ(seat->m_eMenuCheck, Check::SpecialPresent);
    EXPECT_TRUE(SaveManager::instance()->Book_Contain("Tea", brave));
    EXPECT_TRUE(Reported("MQuest_0025"));
}

TEST_F(ServingScene, SetDollUsesItsItemWithoutGoingBelowNone) {
    LaunchSettled();
    const int set = Code("Doll_1");
    m_judge.code = set;
    struct Case {
        int owned, left;
    } cases[] = {{1, 0}, {0, 0}};
    // The first case uses up the last item. The second starts with none, where taking one more
    // would give -1.
    for (const Case& c : cases) {
        auto info = Items()->Get_ItemInfo(set);
        info->m_iItemCount = c.owned;
        Hall_Customer* seat = Seated("", Feel::SMILE);
        // The customer wants doll 11 and is handed doll 12, so the doll counts as wrong although
        // the judge calls it a set.
        seat->m_strDollCode = "11";
        seat->m_strDollName = "Pip";
        const int dollars = Items()->Dollar();
        // A wrong doll is taken, unpaid, and still uses up the set item.
        ASSERT_TRUE(seat->Serve_Doll(Doll("12", -1)));
        EXPECT_EQ(info->m_iItemCount, c.left) << c.owned;
        EXPECT_EQ(Items()->Dollar(), dollars);
        EXPECT_EQ(seat->m_eMenuCheck, Check::Miss_doll);
        // A wrong doll is still put down at the seat.
        EXPECT_TRUE(seat->m_coster->Has_Doll());
        seat->Change_State(State::Empty);
    }
}

TEST_F(ServingScene, WantedDollFromTheTrayIsPaid) {
    LaunchSettled();
    Inventory* tray = Tray();
    ASSERT_NE(tray, nullptr);
    // The same sale is made with an ordinary and with a special doll, which differ in what they
    // pay and when.
    for (int hp : {-1, 40}) {
        Hall_Customer* seat = Seated("", Feel::SMILE);
        ASSERT_TRUE(tray->Inventory_Add(Doll("11", hp)));
        Item_InventorySlot* slot = tray->Slot(0);
        // The wanted doll is the one under the tray slot's key.
        seat->m_strDollCode = slot->DollKey();
        seat->m_strDollName = "Pip";
        tray->Select_Item(0, true);
        const int dollars = Items()->Dollar(), hearts = Items()->Heart();
        ASSERT_TRUE(seat->Customer_Doll_Get(*slot));
        EXPECT_TRUE(seat->m_isRightDoll);
        // The wish is cleared by the sale, so the customer does not go on asking for the doll.
        EXPECT_TRUE(seat->DOLLCODE().empty());
        EXPECT_TRUE(slot->Is_Empty());
        if (hp < 0) {
            EXPECT_GT(Items()->Dollar(), dollars) << "an ordinary doll pays its price at once";
        } else {
            // A special doll pays 30.00 to 34.99 and a heart 0.4 s later.
            const int paid = Items()->Dollar() - dollars;
            EXPECT_GE(paid, 3000);
            EXPECT_LE(paid, 3499);
            // The heart is not there yet at this point. Seated has paused the game time, and the
            // heart must arrive during the wait all the same.
            EXPECT_EQ(Items()->Heart(), hearts);
            H().Wait(0.5);
            EXPECT_EQ(Items()->Heart(), hearts + 1);
        }
        seat->Change_State(State::Empty);
    }
}

TEST_F(ServingScene, ShelfDollSoldFromTheBillGivesTheLockBack) {
    LaunchSettled();
    SaveManager::SaveDollInfo doll = Doll("11", -1, true);
    // The doll is stored under key 11, and Serve_Doll without an argument finds it through the
    // customer's doll code.
    ASSERT_TRUE(SaveManager::instance()->Save_DollInfo("11", doll.m_strDollName, doll.m_iPartsCodes,
                                                       doll.m_iThreadCodes, -1, true));
    Hall_Customer* seat = Seated("Greentea_1", Feel::SMILE);
    // This customer wants no doll yet, so the call has to refuse before it looks for one.
    EXPECT_FALSE(seat->Serve_Doll()) << "nobody wants a doll";
    seat->m_strDollCode = "11";
    seat->m_strDollName = "Pip";
    const int dollars = Items()->Dollar();
    const int lockers = Items()->Get_ItemInfo(std::string("item_dolllocker"))->m_iItemCount;
    ASSERT_TRUE(seat->Serve_Doll());
    // The stored doll was locked, which ties up one lock item. Selling the doll returns that item
    // to the player.
    EXPECT_EQ(Items()->Get_ItemInfo(std::string("item_dolllocker"))->m_iItemCount, lockers + 1);
    EXPECT_EQ(Items()->Dollar(), dollars) << "the bill popup pays the sale itself";
    EXPECT_TRUE(seat->m_isRightDoll);
    EXPECT_EQ(seat->m_eMenuCheck, Check::Good_doll);
    EXPECT_TRUE(seat->m_coster->Has_Doll());
    // The first part code of the doll is in the seat's save record, so the doll at the seat can be
    // restored later.
    EXPECT_EQ(SaveManager::instance()->Get_SaveCustomerInfo(0).m_iDollCodes[0], 5111);
}

TEST_F(ServingScene, PresentDollNeedsTheDollFeature) {
    LaunchSettled();
    // The customer has ordered a drink and wants no doll, so a doll offered here can be nothing
    // but a present.
    Hall_Customer* seat = Seated("Greentea_1", Feel::SMILE);
    Inventory* tray = Tray();
    ASSERT_NE(tray, nullptr);
    ASSERT_TRUE(tray->Inventory_Add(Doll("11", -1)));
    // Without the doll feature open no customer takes a present doll.
    EXPECT_FALSE(seat->Customer_Doll_Get(*tray->Slot(0)));
    // A refused doll stays in its slot and is not lost.
    EXPECT_FALSE(tray->Slot(0)->Is_Empty());
    EXPECT_FALSE(seat->m_coster->Has_Doll());
}

// A guided tutorial that runs, and what serving reports to it.
class RunningTutorial : public TutorialHooks {
public:
    bool IsTuto() override { return true; }
};
class TutorialReports : public ServingServices {
public:
    // Reports of SELL_ANY_TEA are counted in sold, and a report of any other condition goes to
    // fresh. A count of 1 in fresh therefore means exactly one further report.
    void Check_Condition(Tuto condition, int, bool) override { ++(condition == Tuto::SELL_ANY_TEA ? sold : fresh); }
    void Take_Dirty_toKitchen() override { ++taken; }
    int sold = 0, fresh = 0, taken = 0;
};

TEST_F(ServingScene, DuringATutorialTheCupIsDirtyAtOnce) {
    LaunchSettled();
    RunningTutorial tutorial;
    TutorialReports reports;
    TutorialHooks* previousHooks = Provided<TutorialHooks>::Bind(&tutorial);
    ServingServices* previousReports = Provided<ServingServices>::Bind(&reports);
    Hall_Customer* seat = Seated("FreshLeaf_1", Feel::SMILE);
    // Results are stored in variables up to the point where the bindings are restored. An ASSERT
    // placed earlier would leave the function on failure, with pointers to dead objects still
    // bound.
    const bool served = seat->Serve_Menu(Code("Cup0"), Code("FreshLeaf_1"), true, false);
    const State state = seat->GetCurrentState();
    // The money is read after serving and before collecting, so the 1400 checked below is what
    // Collect pays.
    const int dollars = Items()->Dollar();
    // Collecting works at once, as the cup is already dirty, and it also sends the one report
    // about the dirty cup going to the kitchen.
    const bool collected = seat->m_coster->Collect();
    Provided<TutorialHooks>::Bind(previousHooks);
    Provided<ServingServices>::Bind(previousReports);
    ASSERT_TRUE(served);
    EXPECT_EQ(state, State::Dirty);
    EXPECT_EQ(reports.sold, 1);
    EXPECT_EQ(reports.fresh, 1);
    EXPECT_TRUE(collected);
    EXPECT_EQ(Items()->Dollar(), dollars + 1400);
    EXPECT_EQ(reports.taken, 1);
}

}  // namespace
