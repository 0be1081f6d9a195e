// Purchases as a shop button makes them, on scene "Main" over a new game with
// the SDK fake answering: the heart bundles' daily caps by the device's local
// date, what each video product grants, refused products, the once-only rule
// for every kind of answer (one table), a full disk on the request's write,
// and a purchase killed at many moments.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <iostream>
#include <map>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/text/datetime.h"
#include "game/core/time_manager.h"
#include "game/items/item_manager.h"
#include "game/items/save_manager.h"
#include "game/shop/purchase_manager.h"
#include "game/shop/purchase_price.h"
#include "tests/items/save_test_support.h"
#include "tests/ui/main/main_scene_test.h"

namespace {

using Aggregator = platform::SdkAggregator;

// A product priced in the fixture's price table and not on the video list:
// the one way to the pay call.
constexpr const char* kPaidProduct = "SeasonPass_2105";

class Purchases : public ui_test::MainScene {
public:
    void SetUp() override {
        MainScene::SetUp();
        FreshSave();
    }
    void Start(std::map<std::string, std::string> settings = {}) {
        for (const auto& [key, value] : settings) m_options.settings[key] = value;
        Launch();
        Prepare();
    }
    void Restart() {
        ASSERT_TRUE(H().Restart());
        H().Step();
        Prepare();
    }
    // What a fixture adds to each start: its price row and a logged-in player.
    void Prepare() {
        PurchasePrice::Instance()->shopDic.TryAdd(kPaidProduct, "15");
        Sdk().SetLoggedIn(true);
    }
    static PurchaseManager& Manager() { return *PurchaseManager::instance(); }
    static int Hearts() { return ItemManager::instance()->Heart(); }
    static int Count(const std::string& name) { return ItemManager::instance()->Get_ItemCount(name); }
    static std::string General(const std::string& key) { return SaveManager::instance()->Get_GeneralInfo(key); }
    static std::string Request() { return General(PurchaseManager::kPurchaseKey); }
    int Asked(const std::string& call) { return Sdk().CountOf(call); }
    std::string Toast() { return Active(ui_test::kToast) ? TextAt(std::string(ui_test::kToast) + "/Text") : ""; }
    using MainScene::H;
    using MainScene::Sdk;
    void Buy(const std::string& productId) { Manager().BuyProductID(productId); }
    // Enough frames for the fake's answer and its grant.
    void Answered() { H().Step(3); }
};

// ---- the day's caps --------------------------------------------------------------------

TEST_F(Purchases, AHeartBundleCappedTodayIsOfferedAgainOnTheNextLocalDayWhileTheGameClockStands) {
    struct Cap {
        const char* product;
        int videos;
        int hearts;
        const char* toast;
    };
    const std::vector<Cap> caps{{"item_heart2", 20, 5, "No more pouches today. Come back tomorrow!"},
                                {"item_heart3", 10, 10, "No more jars today. Come back tomorrow!"}};
    for (const Cap& cap : caps) {
        SCOPED_TRACE(cap.product);
        engine::DeviceClock::SetFixedUtc(engine::DateTime(2021, 12, 5, 10, 0, 0));
        engine::DeviceClock::SetLocalOffset(engine::TimeSpan::FromHours(0));
        FreshSave();
        Start();
        const std::string today = std::string(cap.product) + "_2021_12_5";
        EXPECT_EQ(Manager().GetNowTimeStr(cap.product), today);
        engine::Prefs::SetInt(today, cap.videos - 1);

        const int hearts = Hearts();
        Buy(cap.product);
        Answered();
        EXPECT_EQ(Hearts(), hearts + cap.hearts) << "the last video of the day is still offered";
        EXPECT_EQ(engine::Prefs::GetInt(today), cap.videos);
        EXPECT_EQ(General(PurchaseManager::kBuyHeartDateKey), TimeManager::instance()->Get_LocalTime_By_String());

        H().Step(200);  // the grant's toast and card are gone
        const int videos = Asked("ShowReward");
        Buy(cap.product);
        Answered();
        EXPECT_EQ(Toast(), cap.toast);
        EXPECT_EQ(Asked("ShowReward"), videos) << "no video once the cap is reached";

        // Past the device's local midnight; the game clock (UTC) has not moved.
        const std::string gameNow = TimeManager::instance()->Get_LocalTime_By_String();
        engine::DeviceClock::SetLocalOffset(engine::TimeSpan::FromHours(14));
        EXPECT_EQ(TimeManager::instance()->Get_LocalTime_By_String(), gameNow);
        Buy(cap.product);
        Answered();
        EXPECT_EQ(Asked("ShowReward"), videos + 1);
        EXPECT_EQ(Hearts(), hearts + 2 * cap.hearts);
        EXPECT_EQ(engine::Prefs::GetInt(std::string(cap.product) + "_2021_12_6"), 1);
    }
}

// ---- what is sold ----------------------------------------------------------------------

// Every video product is granted after its video, none is paid; the two kits
// and "SeasonPass" that once gave nothing included.
TEST_F(Purchases, EachOfTheTwentyTwoVideoProductsGrantsSomethingAfterItsVideo) {
    const std::vector<std::string> videoIds{
        "item_heart1",      "item_heart2",      "item_heart3",      "item_heart4",      "item_heart5",
        "kit_startertea",   "kit_subscription", "kit_servebuster1", "kit_servebuster2", "kit_startertea2",
        "kit_greentea50",   "kit_freshleaf1",   "kit_flowertea1",   "kit_soul50",       "kit_startertime1",
        "kit_startertime2", "kit_startertime3", "kit_specialshop1", "kit_specialshop2", "kit_specialshop3",
        "SeasonPass",       "seasonpass"};
    EXPECT_EQ(PurchaseManager::VideoList(), videoIds);
    Start();
    for (const std::string& id : videoIds) {
        SCOPED_TRACE(id);
        // The kit or pass item itself, or the hearts of a bundle.
        const std::string owned = id.rfind("item_heart", 0) == 0 ? "Heart" : id == "seasonpass" ? "SeasonPass" : id;
        // Kits and the pass are held once at most: start each from none, and
        // without the skip tickets the subscription kit brings.
        ItemManager& items = *ItemManager::instance();
        if (owned != "Heart") items.Remove_Item(items.Get_ItemInfo(owned)->m_iItemCode);
        items.Remove_Item(items.Get_ItemInfo("item_AdSkip1")->m_iItemCode);
        const int before = Count(owned);
        const int videos = Asked("ShowReward");
        Buy(id);
        Answered();
        EXPECT_EQ(Asked("ShowReward"), videos + 1);
        EXPECT_GT(Count(owned), before);
        EXPECT_EQ(Request(), std::to_string(Asked("ShowReward")));
    }
    EXPECT_EQ(Asked("Pay"), 0);
    EXPECT_TRUE(Sdk().QueryOwed().empty());
}

TEST_F(Purchases, AProductNeitherOnTheVideoListNorPricedIsRefusedWithAToastAndNothingAsked) {
    Launch();  // the shipped price table, without the fixture's row
    Sdk().SetLoggedIn(true);
    const int hearts = Hearts();
    for (const std::string id : {"deco_kitty", "SeasonPass_2105", "package_all_2104", "kit_adless", "Item_heart1"}) {
        SCOPED_TRACE(id);
        H().Step(200);  // the toast before has gone
        Buy(id);
        H().Step();
        EXPECT_EQ(Toast(), "This can't be bought right now.");
        EXPECT_EQ(Request(), "") << "no request is opened";
    }
    EXPECT_EQ(Asked("ShowReward") + Asked("Pay"), 0);
    EXPECT_EQ(Hearts(), hearts);
    EXPECT_EQ(Count("SeasonPass_2105") + Count("kit_adless"), 0);
}

// ---- the once-only rule ------------------------------------------------------------------

struct RuleCase {
    const char* name;
    std::map<std::string, std::string> settings;
    std::function<void(Purchases&)> play;
    int hearts;           // granted in all
    int passes;           // of the paid product
    const char* request;  // general "Purchase" at the end
};

TEST_F(Purchases, OnlyTheWaitingRequestIsGrantedOnceAndTheStoreForgetsEveryAnswerOfThisSave) {
    const std::map<std::string, std::string> kHeld{{"sdk.video", "hold"}, {"sdk.pay", "hold"}};
    using OnceRule = Purchases;
    const std::vector<RuleCase> cases{
        {"answered", {}, [](OnceRule& t) { t.Buy("item_heart1"); t.Answered(); }, 3, 0, "1"},
        {"paid", {}, [](OnceRule& t) { t.Buy(kPaidProduct); t.Answered(); }, 0, 1, "1"},
        {"ticket",
                 {},
                 [](OnceRule&) {
                     ItemManager::instance()->Add_Item(ItemManager::instance()->Get_ItemInfo("item_AdSkip1"), 1);
                     PurchaseManager::instance()->BuyProductID("item_heart4");
                     EXPECT_EQ(ItemManager::instance()->Get_ItemCount("item_AdSkip1"), 0);
                     EXPECT_EQ(SaveManager::instance()->Get_GeneralInfo("Purchase"), "1") << "granted at once";
                 },
                 580, 0, "1"},
        {"replayed video",
                 {},
                 [](OnceRule& t) {
                     t.Buy("item_heart1");
                     t.Answered();
                     ASSERT_TRUE(t.Sdk().ReplayVideo());
                     t.Answered();
                 },
                 3, 0, "1"},
        {"replayed payment",
                 {},
                 [](OnceRule& t) {
                     t.Buy(kPaidProduct);
                     t.Answered();
                     ASSERT_TRUE(t.Sdk().ReplayPay());
                     t.Answered();
                 },
                 0, 1, "1"},
        {"forged product",
                 kHeld,
                 [](OnceRule& t) {
                     t.Buy(kPaidProduct);
                     ASSERT_TRUE(t.Sdk().AnswerPay(0, "item_heart5"));
                     t.Answered();
                 },
                 0, 0, "1/SeasonPass_2105"},
        {"stray payment",
                 {},
                 [](OnceRule& t) {
                     t.Buy(kPaidProduct);
                     t.Answered();
                     EXPECT_FALSE(t.Sdk().AnswerPay(0, kPaidProduct, "order-x"));
                     t.Answered();
                 },
                 0, 1, "1"},
        {"failed payment",
                 {{"sdk.pay", "1"}},
                 [](OnceRule& t) { t.Buy(kPaidProduct); t.Answered(); },
                 0, 0, "1/SeasonPass_2105"},
        {"replaced",
                 kHeld,
                 [](OnceRule& t) {
                     t.Buy("item_heart1");
                     t.Buy("item_heart4");
                     ASSERT_TRUE(t.Sdk().Answer("1"));
                     t.Answered();
                 },
                 580, 0, "2"},
        {"answered then restarted",
                 kHeld,
                 [](OnceRule& t) {
                     t.Buy("item_heart1");
                     ASSERT_TRUE(t.Sdk().Answer("1"));
                     t.Restart();  // before the answer reaches the game
                 },
                 3, 0, "1"},
        {"paid then restarted",
                 kHeld,
                 [](OnceRule& t) {
                     t.Buy(kPaidProduct);
                     ASSERT_TRUE(t.Sdk().AnswerPay(0));
                     t.Restart();
                 },
                 0, 1, "1"},
        {"confirmation lost",
                 kHeld,
                 [](OnceRule& t) {
                     t.Buy("item_heart1");
                     ASSERT_TRUE(t.Sdk().Answer("1"));
                     // Killed after the request was marked done, before the store heard of it.
                     SaveManager::instance()->Save_GeneralInfo("Purchase", "1");
                     t.Restart();
                 },
                 0, 0, "1"},
        {"unreadable request",
                 {},
                 [](OnceRule& t) {
                     SaveManager::instance()->Save_GeneralInfo("Purchase", "7/");
                     t.Buy("item_heart1");
                     t.Answered();
                 },
                 3, 0, "1"}};
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_options.settings = testing_support::GameOptions().settings;
        // The pass outlives a restart only while a season runs.
        m_options.settings["season.code"] = "SP_2112";
        FreshSave();
        Start(c.settings);
        const int hearts = Hearts();
        const int passes = Count(kPaidProduct);
        c.play(*this);
        Restart();  // whatever the store still owes is taken at the start
        Answered();
        EXPECT_EQ(Hearts() - hearts, c.hearts);
        EXPECT_EQ(Count(kPaidProduct) - passes, c.passes);
        EXPECT_EQ(Request(), c.request);
        EXPECT_TRUE(Sdk().QueryOwed().empty()) << "the store still owes an answer of this save";
    }
}

// ---- faults --------------------------------------------------------------------------------

TEST_F(Purchases, ARequestThatCannotBeSavedRefusesThePurchaseAndAsksNothing) {
    Start();
    const int hearts = Hearts();
    m_harness.reset();
    const size_t room = save_testing::ReadBytes(m_options.persistentDir + "/Json/SaveData.json").size();
    const std::string child = save_testing::RunOnFullDisk(m_options, room, [] {
        PurchaseManager::instance()->BuyProductID("item_heart1");
        Aggregator& sdk = *Aggregator::Current();
        return std::to_string(sdk.CountOf("ShowReward") + sdk.CountOf("Pay")) +
               (testing_support::LogLines("could not be saved; nothing asked") == 1 ? " refused" : " silent");
    });
    EXPECT_EQ(child, "0 refused");
    Start();
    EXPECT_EQ(Request(), "");
    EXPECT_EQ(Hearts(), hearts);
}

// A child buys a heart bundle with the fake answering and is killed a moment
// later, moment after moment across the purchase; each next start must hold
// the bundle once, or not at all while its request still waits unanswered.
TEST_F(Purchases, APurchaseKilledAtAnyMomentIsNeverLostAndIsGrantedTwiceOnlyInsideItsGrant) {
    Start();
    const auto began = std::chrono::steady_clock::now();
    Buy("item_heart1");
    Answered();
    const auto span = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - began);
    ASSERT_EQ(Request(), "1");
    int hearts = Hearts();
    m_harness.reset();

    constexpr int kRounds = 40;
    std::string before = "1";  // general "Purchase" before the round
    int last = 1;              // the number it holds
    int unasked = 0, unanswered = 0, once = 0, twice = 0, lost = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            {
                engine::Harness game(m_options);
                game.LoadScene("Main");
                game.Step();
                save_testing::Ready(ready[1]);
                PurchaseManager::instance()->BuyProductID("item_heart1");
                game.Step(3);
                std::this_thread::sleep_for(std::chrono::seconds(10));
            }
            _exit(0);
        }
        close(ready[1]);
        char c;
        (void)!read(ready[0], &c, 1);
        close(ready[0]);
        std::this_thread::sleep_for(span * round / (kRounds - 8));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);

        Start();  // takes what the store still owes
        const std::string request = Request();
        const int granted = Hearts() - hearts;
        hearts = Hearts();
        const std::string next = std::to_string(last + 1);
        if (granted == 0 && request == before) ++unasked;
        else if (granted == 0 && request == next + "/item_heart1") ++unanswered;
        else if (granted == 3 && request == next) ++once;
        else if (granted == 6 && request == next) ++twice;
        else ADD_FAILURE() << "granted " << granted << " with \"Purchase\" " << request << " after " << before, ++lost;
        if (request != before) last += 1;
        before = request;
        EXPECT_TRUE(Sdk().QueryOwed().empty());
        m_harness.reset();
    }
    RecordProperty("granted_twice", twice);
    std::cout << "[ killed   ] " << kRounds << " purchases: " << unasked << " killed before asking, " << unanswered
              << " before their answer, " << once << " granted once, " << twice
              << " granted twice (killed between the grant and its mark)\n";
    EXPECT_EQ(lost, 0);
    EXPECT_GT(once, 0);
}

}  // namespace
