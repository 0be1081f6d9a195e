// The login gate of scene "Main": a login half a second after the start only
// when the SDK reports none (and then the gate outlives the scene), its
// handlers' log lines and logged-in flag for each result the fake sends, and
// a handler installed by someone else replacing the gate's.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "game/shop/first_in.h"
#include "platform/sdk_aggregator.h"
#include "tests/ui/main/main_scene_test.h"

namespace {

using Kind = platform::SdkAggregator::SignalKind;

class FirstInTest : public ui_test::MainScene {
protected:
    void SetUp() override {
        MainScene::SetUp();
        FreshSave();
    }
    int Logins() { return Sdk().CountOf("Login"); }
};

TEST_F(FirstInTest, LogsInHalfASecondInOnlyWhenLoggedOutAndThenOutlivesTheScene) {
    struct Case {
        bool loggedIn;
        int logins;
        bool kept;
    };
    for (const Case c : {Case{false, 1, true}, Case{true, 0, false}}) {
        SCOPED_TRACE(c.loggedIn ? "logged in" : "logged out");
        Launch();
        ASSERT_NE(H().Find("FirstIn"), nullptr);
        Sdk().SetLoggedIn(c.loggedIn);
        H().Wait(0.4);
        EXPECT_EQ(Logins(), 0);
        H().Wait(0.2);
        EXPECT_EQ(Logins(), c.logins);
        H().Step(2);
        EXPECT_EQ(LogContains("Login successful, enter the game..."), c.logins == 1);
        EXPECT_TRUE(Sdk().IsLoggedIn());
        H().LoadScene("Splash");
        EXPECT_EQ(H().Find("FirstIn") != nullptr, c.kept);
    }
}

TEST_F(FirstInTest, EachResultLogsItsPairAndKeepsTheLoggedInFlag) {
    struct Case {
        const char* name;
        void (*act)(platform::SdkAggregator&);
        const char* chinese;
        const char* english;
        bool before, loggedIn;
    };
    const Case cases[] = {
        {"login", [](platform::SdkAggregator& s) { s.Login(); }, "登录成功,进入游戏...",
         "Login successful, enter the game...", false, true},
        {"failed login",
         [](platform::SdkAggregator& s) {
             engine::Config::Set("sdk.login", "fail");
             s.Login();
         },
         "登录失败！", "Login failed!", false, false},
        {"logout", [](platform::SdkAggregator& s) { s.Logout(); }, "登出账号成功！", "Account logout succeeded", true, false},
        {"switch", [](platform::SdkAggregator& s) { s.SwitchAccount(); }, "切换账号成功！",
         "Account switching succeeded", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Launch();
        Sdk().SetLoggedIn(true);  // the gate asks for nothing
        H().Wait(0.6);
        Sdk().SetLoggedIn(c.before);
        c.act(Sdk());
        H().Step(3);
        EXPECT_TRUE(LogContains(c.chinese));
        EXPECT_TRUE(LogContains(c.english));
        EXPECT_EQ(Sdk().IsLoggedIn(), c.loggedIn);
    }
}

TEST_F(FirstInTest, AnotherHandlerForAResultReplacesTheGates) {
    Launch();
    bool replaced = false;
    Sdk().SetSignalHandler(Kind::LoginSuccess, [&replaced] { replaced = true; });
    H().Wait(0.6);
    H().Step(3);
    EXPECT_EQ(Logins(), 1);
    EXPECT_TRUE(replaced);
    EXPECT_FALSE(LogContains("Login successful, enter the game..."));
}

}  // namespace
