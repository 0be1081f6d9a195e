// The maintainer's SDK test canvas over scene "Main" (sdk.panel): placed only
// with the setting, tabs switching panels, each button reaching the SDK with
// its arguments, the pay panel's answers (coins per test product, a foreign
// product confirmed but adding nothing, a failure), redeem answers and the
// empty exchange field, the archive answer read safely, and the ad
// placeholders following the client event bus until the canvas is gone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "game/shop/event_manager.h"
#include "game/shop/sdk_test_panels.h"
#include "platform/sdk_aggregator.h"
#include "tests/ui/main/main_scene_test.h"

namespace {

constexpr const char* kCanvas = "SdkTestCanvas";
// The text of the warning logged when the canvas is placed. It has to match the game's wording,
// since the first test checks both its absence and its single appearance.
constexpr const char* kPlaced = "sdk.panel: the SDK test canvas lies over the game";

class SdkPanelsTest : public ui_test::MainScene {
protected:
    // Prepares the settings and leaves the launch to the tests, so that the first one can still
    // turn the panel off. With sdk.pay on "hold" a payment stays open until the test calls
    // AnswerPay.
    void SetUp() override {
        MainScene::SetUp();
        FreshSave();
        m_options.settings["sdk.panel"] = "true";
        m_options.settings["sdk.pay"] = "hold";
    }
    // A failed assertion leaves this helper, not the test that called it: the failure is recorded
    // and the test runs on.
    void Open(const std::string& tab) {
        ASSERT_TRUE(H().Tap(std::string(kCanvas) + "/Tabs/" + tab)) << tab;
    }
    void Press(const std::string& path) { ASSERT_TRUE(H().Tap(std::string(kCanvas) + "/" + path)) << path; }
    // The calls the fake got from index `from` on, as "Name arg arg".
    std::vector<std::string> CallsSince(size_t from) {
        std::vector<std::string> out;
        const auto& calls = Sdk().Calls();
        for (size_t i = from; i < calls.size(); ++i) {
            std::string line = calls[i].name;
            for (const std::string& arg : calls[i].args) line += " " + arg;
            out.push_back(line);
        }
        return out;
    }
    // A call that is `call` or begins with it and more arguments.
    static bool Has(const std::vector<std::string>& calls, const std::string& call) {
        // The added space keeps a call name from matching a longer one that merely begins the same
        // way. "Pay 6 test.energy_6" matches "Pay 6 test.energy_6 1" but not "Pay 6
        // test.energy_60".
        for (const std::string& c : calls)
            if (c == call || c.rfind(call + " ", 0) == 0) return true;
        return false;
    }
    PayPanel* Pay() { return Get<PayPanel>(std::string(kCanvas) + "/PayPanel"); }
    std::string Coins() { return TextAt(std::string(kCanvas) + "/PayPanel/CoinSum"); }
};

TEST_F(SdkPanelsTest, TheCanvasLiesOverMainOnlyWithTheSettingAndItsTabsSwitchPanels) {
    m_options.settings["sdk.panel"] = "false";
    Launch();
    EXPECT_EQ(H().Find(kCanvas), nullptr);
    EXPECT_FALSE(LogContains(kPlaced));

    m_options.settings["sdk.panel"] = "true";
    Launch();
    EXPECT_TRUE(Active(kCanvas));
    EXPECT_EQ(testing_support::LogLines(kPlaced, engine::LogLevel::Warning), 1);
    EXPECT_TRUE(Active("SdkTestCanvas/LoginPanel"));
    // The two lists run in parallel: the tab at an index must show the panel at the same index.
    const char* panels[] = {"LoginPanel", "AdsPanel", "PayPanel", "OtherMethodsPanel"};
    const char* tabs[] = {"LoginButton", "AdsButton", "PayButton", "OtherMethodsButton"};
    // Goes through the tabs backwards because the login panel is open at the start. The first tap
    // therefore already has to switch, and the login tab, tapped last, has to bring its panel
    // back.
    for (int shown = 3; shown >= 0; --shown) {
        Open(tabs[shown]);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(Active(std::string(kCanvas) + "/" + panels[i]), i == shown) << tabs[shown] << " " << panels[i];
    }
    EXPECT_FALSE(testing_support::LoggedAnyError());
}

TEST_F(SdkPanelsTest, EachButtonReachesTheSdkWithItsArguments) {
    struct Case {
        const char* tab;
        const char* button;
        bool loggedIn;
        const char* call;  // "" when the button must call nothing
    };
    // Login is expected to do nothing for a player who is logged in, and logout and account switch
    // nothing for one who is not, so those rows appear in both states.
    const Case cases[] = {
        {"LoginButton", "LoginPanel/LoginButton", false, "Login"},
        {"LoginButton", "LoginPanel/LoginButton", true, ""},
        {"LoginButton", "LoginPanel/LogoutButton", true, "Logout"},
        {"LoginButton", "LoginPanel/LogoutButton", false, ""},
        {"LoginButton", "LoginPanel/SwitchAccountButton", true, "switchAccount"},
        {"LoginButton", "LoginPanel/SwitchAccountButton", false, ""},
        {"AdsButton", "AdsPanel/ShowBannerAD", true, "ShowBanner 0"},
        {"AdsButton", "AdsPanel/HideBannerAD", true, "HidenBanner"},
        {"AdsButton", "AdsPanel/GetInterFlag", true, "IsInterFlag"},
        {"AdsButton", "AdsPanel/ShowInterAD", true, "ShowInters"},
        {"AdsButton", "AdsPanel/GetRewardADFlag", true, "IsVideoFlag"},
        {"AdsButton", "AdsPanel/ShowRewardAD", true, "ShowReward"},
        {"AdsButton", "AdsPanel/GetBigNativeAD", true, "IsBigNativeReady"},
        {"AdsButton", "AdsPanel/ShowBigNativeAD", true, "ShowBigNative"},
        {"AdsButton", "AdsPanel/GetHiddenVideoFlag", true, "IsHiddenVideoFlag"},
        {"AdsButton", "AdsPanel/ShowHiddenVideo", true, "ShowHiddenVideo"},
        {"PayButton", "PayPanel/PayCoin1", true, "Pay 6 test.energy_6"},
        {"PayButton", "PayPanel/PayCoin5", true, "Pay 12 test.energy_12"},
        {"PayButton", "PayPanel/PayCoin1", false, "Login"},  // the facade logs in instead
        {"OtherMethodsButton", "OtherMethodsPanel/getQueryGameDateURL", true, "QueryGameDate 1.0.1"},
        {"OtherMethodsButton", "OtherMethodsPanel/setGameArchive", true, "setGameArchive 1"},
        {"OtherMethodsButton", "OtherMethodsPanel/getGameArchive", true, "getGameArchive 1"},
        {"OtherMethodsButton", "OtherMethodsPanel/clearGameArchive", true, "ClearGameArchive 1"},
        {"OtherMethodsButton", "OtherMethodsPanel/UmCustomEvent", true, "UmCustomEvent CustomEvent"},
        {"OtherMethodsButton", "OtherMethodsPanel/UmCustomEvents", true, "UmCustomEvents Coin 100"},
        {"OtherMethodsButton", "OtherMethodsPanel/getBlockedWords", true, "getBlockedWords sb"},
        {"OtherMethodsButton", "OtherMethodsPanel/requestChannelValue", true, "requestChannelValue"},
        {"OtherMethodsButton", "OtherMethodsPanel/selectmutualPush", true, "SelectmutualPush 0"},
    };
    Launch();
    Sdk().SetLoggedIn(true);
    H().Wait(0.6);  // past the gate's login
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Open(c.tab);
        // Set anew for each row, because the row before may have logged the player in or out
        // through its own button.
        Sdk().SetLoggedIn(c.loggedIn);
        // Taken after the tab was opened, so that only calls caused by the button count. The calls
        // are read straight after the tap, so a button that reached the SDK a frame later would
        // fail.
        const size_t before = Sdk().Calls().size();
        Press(c.button);
        const std::vector<std::string> calls = CallsSince(before);
        if (*c.call)
            EXPECT_TRUE(Has(calls, c.call)) << (calls.empty() ? "(no call)" : calls.front());
        else
            EXPECT_TRUE(calls.empty()) << calls.front();
        // Gives the answers to this row's call two frames to arrive before the next row notes its
        // starting point.
        H().Step(2);
    }
    // The gate logs a logout and a switch as errors; nothing may escape.
    EXPECT_EQ(testing_support::LogLines("", engine::LogLevel::Exception), 0);
}

TEST_F(SdkPanelsTest, PayAnswersCountCoinsPerTestProductAndConfirmEveryPaidOrder) {
    struct Case {
        const char* button;
        int code;
        const char* product;  // "" the request's own
        const char* coins;
        const char* line;
        bool confirmed;
    };
    // The coins add up over the rows: 1 for the first product, 5 more for the second, then 6 to
    // the end. A paid order for item_heart1 adds nothing but is still confirmed. Codes 1 and 2
    // neither pay nor confirm, and they log different lines.
    const Case cases[] = {
        {"PayPanel/PayCoin1", 0, "", "1", "Payment successful", true},
        {"PayPanel/PayCoin5", 0, "", "6", "Payment successful", true},
        {"PayPanel/PayCoin1", 0, "item_heart1", "6", "Payment successful", true},  // another product: nothing
        {"PayPanel/PayCoin5", 1, "", "6", "Payment failed", false},
        {"PayPanel/PayCoin5", 2, "", "6", "支付回调调用", false},
    };
    Launch();
    Sdk().SetLoggedIn(true);
    H().Wait(0.6);
    Open("PayButton");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " " + std::to_string(c.code) + " " + c.product);
        // Empties the log so that the expected line must come from this row; the rows before have
        // logged the same text.
        engine::Debug::Clear();
        Press(c.button);
        ASSERT_TRUE(Sdk().IsPayWaiting());
        // Noted before the answer, since the confirmations of earlier rows stay in the fake's call
        // list.
        const int confirms = Sdk().CountOf("SetPropDeliveredComplete");
        Sdk().AnswerPay(c.code, c.product);
        H().Step(3);
        EXPECT_EQ(Coins(), c.coins);
        EXPECT_TRUE(LogContains(c.line));
        EXPECT_EQ(Sdk().CountOf("SetPropDeliveredComplete"), confirms + (c.confirmed ? 1 : 0));
        // Binds the confirmed rows only: after them no paid order may still be owed. In an
        // unconfirmed row the condition holds whatever QueryOwed returns.
        EXPECT_TRUE(Sdk().QueryOwed().empty() || !c.confirmed);
    }
    Press("PayPanel/ResertButton");
    EXPECT_EQ(Coins(), "0");
}

TEST_F(SdkPanelsTest, RedeemSendsTheFieldsCodeUnloggedAndCountsGoldsOnSuccess) {
    Launch();
    H().Wait(0.6);
    Open("PayButton");
    // The number of gift calls so far. The checks below look at the growth, so calls made during
    // the start do not disturb them.
    const int gifts = Sdk().CountOf("GetGift");
    Press("PayPanel/ExchangeButton");
    EXPECT_EQ(Sdk().CountOf("GetGift"), gifts);  // the empty field sends nothing

    ASSERT_TRUE(H().Find("SdkTestCanvas/PayPanel/GetGiftInputField"));
    H().Find("SdkTestCanvas/PayPanel/GetGiftInputField")->GetComponent<engine::InputField>()->SetText("CAFE-7731");
    Press("PayPanel/ExchangeButton");
    EXPECT_EQ(Sdk().CountOf("GetGift"), gifts + 1);
    // The code typed by the player must reach the SDK without ever being written to the log.
    EXPECT_FALSE(LogContains("CAFE-7731"));

    struct Case {
        const char* number;
        const char* type;
        const char* message;
        const char* coins;
        const char* line;
    };
    // The sum starts at 0 and gets 30 from the first row alone. Gems are reported as delivered but
    // are not coins, "lots" is refused as a number, and a failed redeem ignores its 5.
    const Case cases[] = {
        {"30", "golds", "success", "30", "道具下放成功"},
        {"5", "gems", "success", "30", "道具下放成功"},
        {"lots", "golds", "success", "30", "no whole number"},
        {"5", "golds", "fail", "30", "道具下放失败"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.number) + " " + c.type + " " + c.message);
        engine::Debug::Clear();
        Sdk().AnswerGift(c.number, c.type, c.message);
        H().Step(3);
        EXPECT_EQ(Coins(), c.coins);
        EXPECT_TRUE(LogContains(c.line));
    }
    EXPECT_FALSE(testing_support::LoggedAnyError());
}

TEST_F(SdkPanelsTest, TheArchiveAnswerIsReadOnlyWhenItIsAJsonObject) {
    struct Case {
        const char* answer;
        const char* line;
    };
    // A text value is logged as it is, while an object is written out as JSON. An array is valid
    // JSON but not an object, so it is refused like plain text; an object without the key gets a
    // message of its own.
    const Case cases[] = {
        {R"({"code":0,"gameArchive":"saved text"})", "archived datasaved text"},
        {R"({"gameArchive":{"level":3}})", R"(archived data{"level":3})"},
        {"not json at all", "no JSON object"},
        {"[1,2]", "no JSON object"},
        {"", "no JSON object"},
        {R"({"code":0})", "has no \"gameArchive\""},
    };
    Launch();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        engine::Debug::Clear();
        // The handler is static, so the answers are handed to it directly, without opening the
        // panel or going through the SDK.
        OtherPanel::OnArchiveResult(c.answer);
        EXPECT_TRUE(LogContains(std::string("Game data") + c.answer));
        EXPECT_TRUE(LogContains(c.line));
    }
    // The button's round trip through the fake's archive.
    Sdk().SetLoggedIn(true);
    Open("OtherMethodsButton");
    Press("OtherMethodsPanel/setGameArchive");
    H().Step(3);
    EXPECT_TRUE(LogContains("archived dataGame data to be archived"));
    EXPECT_FALSE(testing_support::LoggedAnyError());
}

TEST_F(SdkPanelsTest, AdPlaceholdersFollowTheBusUntilTheCanvasIsGone) {
    Launch();
    struct Case {
        ClientEventType event;
        const char* placeholder;
        bool shown;
    };
    // The order matters for the banner, which is hidden by the second event after the first has
    // shown it. The other placeholders are only switched on here.
    const Case cases[] = {
        {ClientEventType::ShowBanner, "banner", true},   {ClientEventType::HideBanner, "banner", false},
        {ClientEventType::ShowInter, "inter", true},     {ClientEventType::ShowVideo, "video", true},
        {ClientEventType::ShowBigNative, "bigNative", true},
    };
    for (const Case& c : cases) {
        EventManager::Instance()->DispatchClientEvent(c.event, {});
        EXPECT_EQ(Active(std::string(kCanvas) + "/ADManagerSDK/" + c.placeholder), c.shown) << c.placeholder;
    }
    engine::Destroy(H().Find(kCanvas));
    H().Step();
    for (const Case& c : cases) {
        // The same events again with the canvas gone. A placeholder still registered would be
        // called after its destruction, and the listener count below would exceed one.
        EventManager::Instance()->DispatchClientEvent(c.event, {});
        EXPECT_TRUE(EventManager::Instance()->Listeners(c.event).size() <= 1u);  // the facade's, at most
    }
    EXPECT_FALSE(testing_support::LoggedAnyError());
}

}  // namespace
