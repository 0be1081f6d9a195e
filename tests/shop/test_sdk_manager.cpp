// The SDK facade over the fake: ad-skip tickets and videos, one placement at
// a time, interstitial pacing across starts and platforms, the pay gate, the
// blocked words, the exit keys and its place on the client event bus.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/items/item_manager.h"
#include "game/shop/event_manager.h"
#include "game/shop/sdk_manager.h"
#include "tests/ui/main/main_scene_test.h"

namespace {

// The item code of the ticket that skips a video. The cases add it through ItemManager and read
// its count back through Tickets().
constexpr int kAdSkipCode = 911;

// SetUp clears the save but does not launch. The tests call Launch() themselves, because settings
// such as sdk.video and sdk.inter have to stand in m_options before the game starts.
class Facade : public ui_test::MainScene {
protected:
    void SetUp() override {
        MainScene::SetUp();
        FreshSave();
    }
    static SDKManager& Sdk_() { return *SDKManager::Instance(); }
    static int VideoCount() { return engine::Prefs::GetInt(SDKManager::kVideoCountKey, 0); }
    static int Tickets() { return ItemManager::instance()->Get_ItemInfo(kAdSkipCode)->m_iItemCount; }
};

// Notes how many videos the fake had been asked for when ReturnGame came.
struct ReturnGameWitness : IClientEventListener {
    // Appends the number of ShowReward calls made up to this moment. The length of the list
    // therefore counts the events and its values tell their order: a 0 means that the event came
    // before any video was asked for.
    void OnClientEventHandler(ClientEventType, const std::vector<std::any>& param) override {
        videosBefore.push_back(platform::SdkAggregator::Current()->CountOf("ShowReward"));
        EXPECT_TRUE(param.empty());
    }
    std::vector<int> videosBefore;
};

}  // namespace

TEST_F(Facade, ARewardedPlacementPaysWithATicketOrAWatchedVideo) {
    struct Case {
        const char* name;
        int tickets;
        const char* video;   // sdk.video
        bool withPayload;    // the purchase overload
        // Tells the two ways of paying apart. A ticket pays inside the call, so the text is there
        // at once, while a video leaves it empty until the fake's answer arrives in a later frame.
        std::string atOnce;  // what the callbacks said before Show_Reward_Ad returned
        std::string later;   // and two frames on
        int videos, videoCount;
    };
    // In the ticket rows a video is ready as well, yet zero videos are expected, so a ticket goes
    // before a video. In the "none ready" row neither callback runs and ShowReward is not even
    // called.
    const Case cases[] = {
        {"ticket", 1, "1", false, "watched", "watched", 0, 0},
        {"ticket, purchase", 2, "1", true, "watched 5", "watched 5", 0, 0},
        {"video", 0, "1", false, "", "watched", 1, 1},
        {"video, purchase", 0, "1", true, "", "watched 5", 1, 1},
        {"not watched", 0, "0", false, "", "not watched", 1, 0},
        {"not watched, purchase", 0, "0", true, "", "", 1, 0},
        {"none ready", 0, "none", false, "", "", 0, 0},
    };
    for (const Case& c : cases) {
        m_options.settings["sdk.video"] = c.video;
        FreshSave();
        Launch();
        ItemManager::instance()->Add_Item(kAdSkipCode, c.tickets);
        ReturnGameWitness witness;
        EventManager::Instance()->RegisterClientEventListener(ClientEventType::ReturnGame, &witness);
        std::string said;
        // The purchase overload hands its payload back to the callback and is given no callback
        // for a refusal. That is why "not watched, purchase" expects an empty text where the plain
        // overload says "not watched".
        if (c.withPayload)
            Sdk_().Show_Reward_Ad("5", [&](const std::string& payload) { said = "watched " + payload; });
        else
            Sdk_().Show_Reward_Ad([&] { said = "watched"; }, [&] { said = "not watched"; });
        EXPECT_EQ(said, c.atOnce) << c.name;
        H().Step(2);
        EXPECT_EQ(said, c.later) << c.name;
        EXPECT_EQ(Sdk().CountOf("ShowReward"), c.videos) << c.name;
        // The round brackets build a list of c.videos zeros: one video gives {0}, none gives an
        // empty list. A ticket must therefore raise no ReturnGame at all. Braces would instead
        // build a list holding both numbers.
        EXPECT_EQ(witness.videosBefore, std::vector<int>(c.videos, 0)) << c.name;  // ReturnGame before the video
        // The stored count grows for a video watched to its end. A ticket, or a video that was
        // broken off, leaves it at 0.
        EXPECT_EQ(VideoCount(), c.videoCount) << c.name;
        if (c.tickets) {
            EXPECT_EQ(Tickets(), c.tickets - 1) << c.name;
            EXPECT_EQ(TextAt(std::string(ui_test::kToast) + "/Text"),
                      "Skip ticket used. " + std::to_string(c.tickets - 1) + " left.")
                << c.name;
        }
        // The witness lives for one pass of the loop and the bus keeps a plain pointer to it, so
        // it has to be taken off before the pass ends.
        EventManager::Instance()->UnRegisterClientEventListener(ClientEventType::ReturnGame, &witness);
    }
}

// Runs the same race with a fake that answers by itself ("1") and with one that waits for Answer
// ("hold"). The second request replaces the first one's callback, so the single answer pays
// "second" and the video count becomes 1, not 2.
TEST_F(Facade, OfTwoPlacementsBeforeAnAnswerOnlyTheSecondIsPaid) {
    for (const char* video : {"1", "hold"}) {
        m_options.settings["sdk.video"] = video;
        FreshSave();
        Launch();
        std::vector<std::string> paid;
        Sdk_().Show_Reward_Ad([&] { paid.push_back("first"); });
        Sdk_().Show_Reward_Ad([&] { paid.push_back("second"); });
        if (std::string(video) == "hold") ASSERT_TRUE(Sdk().Answer("1"));
        H().Step(3);
        EXPECT_EQ(paid, std::vector<std::string>{"second"}) << video;
        EXPECT_EQ(VideoCount(), 1) << video;
    }
}

TEST_F(Facade, AReplayedAnswerPaysAPlacementOnce) {
    Launch();
    int paid = 0;
    Sdk_().Show_Reward_Ad([&] { ++paid; });
    H().Step(2);
    // Sends the answer again after the placement has been paid. The assertion makes sure that
    // there was an answer to repeat; without it the test could pass with nothing replayed.
    ASSERT_TRUE(Sdk().ReplayVideo());
    H().Step(2);
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(VideoCount(), 1);
}

TEST_F(Facade, InterstitialsWaitForThreeMinutesOfPlayOnceThenComeAtThePlatformsPace) {
    Launch();
    // Long frames keep the wait cheap: 179 seconds take 716 frames of a quarter second.
    H().frameTime = 0.25f;
    // Stops one second short of the three minutes. The switch is still unset and the SDK has not
    // even been asked whether an interstitial is ready. The next two seconds cross the limit.
    H().Wait(179.0);
    EXPECT_EQ(engine::Prefs::GetInt(SDKManager::kIsFirstKey, 0), 0);
    EXPECT_EQ(Sdk().CountOf("IsInterFlag"), 0);
    H().Wait(2.0);
    EXPECT_EQ(engine::Prefs::GetInt(SDKManager::kIsFirstKey, 0), 1);
    H().Wait(5.0);
    EXPECT_GE(Sdk().CountOf("ShowInters"), 1);

    // A new start keeps the switch and counts its first interval afresh.
    ASSERT_TRUE(H().Restart());
    H().frameTime = 0.25f;
    // 4.5 seconds show nothing and 5.5 seconds show one, so the first interval after a start ends
    // between the two and no second one fits in.
    H().Wait(4.5);
    EXPECT_EQ(Sdk().CountOf("ShowInters"), 0);
    H().Wait(1.0);
    EXPECT_EQ(Sdk().CountOf("ShowInters"), 1);
    EXPECT_EQ(engine::Prefs::GetInt(SDKManager::kIsFirstKey, 0), 1);
}

TEST_F(Facade, TheWatchedVideosSpareOnlyIosPlayersInterstitials) {
    struct Case {
        engine::RuntimePlatform platform;
        int videoCount;
        const char* inter;  // sdk.inter
        // `attempts` counts how often the SDK was asked for a ready interstitial, `shown` how
        // often one was displayed. With "none" on Android the game asks twice in 10.5 seconds and
        // shows nothing.
        int attempts, shown;
    };
    using P = engine::RuntimePlatform;
    // The two iPhone rows mark the limit: with 9 watched videos interstitials still come, with 10
    // they stop. Android ignores the count, and the editor makes no attempt.
    const Case cases[] = {
        {P::Android, 10, "ready", 2, 2}, {P::Android, 0, "none", 2, 0}, {P::IPhonePlayer, 9, "ready", 1, 1},
        {P::IPhonePlayer, 10, "ready", 0, 0}, {P::Editor, 0, "ready", 0, 0},
    };
    for (const Case& c : cases) {
        const std::string what = std::to_string(static_cast<int>(c.platform)) + "/" + std::to_string(c.videoCount);
        m_options.settings["sdk.inter"] = c.inter;
        FreshSave();
        Launch();
        engine::Application::SetPlatform(c.platform);
        // Sets the switch by hand, so that the case need not first play through the three minutes.
        engine::Prefs::SetInt(SDKManager::kIsFirstKey, 1);
        engine::Prefs::SetInt(SDKManager::kVideoCountKey, c.videoCount);
        H().frameTime = 0.1f;
        H().Wait(10.5);
        EXPECT_EQ(Sdk().CountOf("IsInterFlag"), c.attempts) << what;
        EXPECT_EQ(Sdk().CountOf("ShowInters"), c.shown) << what;
        EXPECT_EQ(LogCount("showInters...."), c.platform == P::IPhonePlayer ? c.attempts : 0) << what;
    }
}

TEST_F(Facade, PayingLoggedOutLogsInAndDropsThePayment) {
    Launch();
    Sdk_().Pay(6, "item_heart2", "Hearts", "20 hearts", "3");
    EXPECT_EQ(Sdk().CountOf("Login"), 1);
    EXPECT_EQ(Sdk().CountOf("Pay"), 0);
    H().Step(2);
    ASSERT_TRUE(Sdk().IsLoggedIn());
    Sdk_().Login();  // logged in already: a log line, no second login
    EXPECT_EQ(Sdk().CountOf("Login"), 1);
    EXPECT_EQ(LogCount("玩家已经登录"), 1);
    Sdk_().Pay(6, "item_heart2", "Hearts", "20 hearts", "3");
    // Exactly one payment after the second request also proves that the first was dropped and not
    // kept until the login came through.
    ASSERT_EQ(Sdk().CountOf("Pay"), 1);
    // The name and the description do not reach the SDK; the price, the product and the last
    // argument do.
    EXPECT_EQ(Sdk().Calls().back().args, (std::vector<std::string>{"6", "item_heart2", "3"}));
}

TEST_F(Facade, BlockedWordsMatchWholeLinesOnly) {
    Launch();
    const struct {
        const char* name;
        bool blocked;
    } cases[] = {
        {"admin", true}, {"Admin", false}, {"xadminx", false}, {"admin ", false},
        {"", true},  // the list ends with a line break: its last line is empty
    };
    for (const auto& c : cases) EXPECT_EQ(SDKManager::GetMiGanCi(c.name), c.blocked) << c.name;

    std::vector<std::string> answers;
    Sdk().SetBlockedWordHandler([&](bool ok, bool found) { answers.push_back(ok && found ? "found" : "clean"); });
    // An empty text is not sent as it is: the SDK receives "default" in its place, which the list
    // of sent texts below checks.
    for (const char* text : {"", "jerk", "tea"}) Sdk_().getBlockedWords(text);
    H().Step(2);
    std::vector<std::string> sent;
    for (const auto& call : Sdk().Calls())
        if (call.name == "getBlockedWords") sent.push_back(call.args.at(0));
    EXPECT_EQ(sent, (std::vector<std::string>{"default", "jerk", "tea"}));
    EXPECT_EQ(answers, (std::vector<std::string>{"clean", "found", "clean"}));
}

TEST_F(Facade, ListensOnTheBusFromItsStartToItsEndAndTakesTheExitKeysOnAndroid) {
    Launch();
    SDKManager* sdk = SDKManager::Instance();
    auto listeners = [] { return EventManager::Instance()->Listeners(ClientEventType::ReturnGame); };
    EXPECT_EQ(listeners(), std::vector<IClientEventListener*>{sdk});

    H().Key("Home");
    EXPECT_EQ(Sdk().CountOf("Exit"), 1);
    engine::Application::SetPlatform(engine::RuntimePlatform::IPhonePlayer);
    H().Key("Home");
    EXPECT_EQ(Sdk().CountOf("Exit"), 1);

    // The object goes during the next step. By then the facade must have left the bus, or the bus
    // would keep a pointer to a destroyed listener.
    engine::Destroy(sdk->gameObject());
    H().Step();
    EXPECT_TRUE(listeners().empty());
}
