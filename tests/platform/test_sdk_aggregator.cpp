// The SDK fake as the game meets it: one answer a frame later to the handler
// installed then, one placement waiting at a time, and the ledger of what it
// handed out, which outlives the engine and survives a damaged file.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/harness.h"
#include "platform/sdk_aggregator.h"
#include "tests/ui/main/main_scene_test.h"

namespace {

using platform::SdkAggregator;
namespace fs = std::filesystem;

class SdkFake : public ui_test::MainScene {
protected:
    void SetUp() override {
        MainScene::SetUp();
        FreshSave();
    }
    std::string LedgerPath() const { return m_options.persistentDir + "/" + SdkAggregator::kLedgerFile; }
    std::string LedgerOnDisk() const { return engine::files::ReadAll(LedgerPath()).value_or("<none>"); }
    // Output and outcome of script lines (0 passed, 1 an expectation failed, 2 a script error).
    std::pair<std::string, int> Run(const std::string& lines) {
        std::ostringstream out;
        engine::ScriptRunner runner(H(), out);
        std::istringstream script(lines + "\n");
        const int errors = runner.Run(script);
        return {out.str(), errors};
    }
    // Every video answer as "code/payload", every pay answer as "code/product/order/payload".
    void Listen() {
        Sdk().SetVideoHandler([this](const std::string& code, const std::string& payload) {
            heard.push_back("video " + code + "/" + payload);
        });
        Sdk().SetPayHandler([this](int code, const std::string& product, const std::string& order,
                                   const std::string& payload) {
            heard.push_back("pay " + std::to_string(code) + "/" + product + "/" + order + "/" + payload);
        });
    }
    std::vector<std::string> heard;
};

std::vector<std::string> Owed(SdkAggregator& sdk) {
    std::vector<std::string> out;
    for (const SdkAggregator::OwedEntry& e : sdk.QueryOwed())
        out.push_back(e.kind + ":" + e.payload + (e.kind == "pay" ? ":" + e.productId + ":" + e.orderId : ""));
    return out;
}

}  // namespace

TEST_F(SdkFake, AnswersComeAFrameLaterAndANewPlacementCancelsTheUnansweredOne) {
    struct Case {
        const char* name;
        const char* video;  // sdk.video
        std::vector<std::string> heard;
    };
    const Case cases[] = {
        // Both answered at once: the first's answer is posted, never delivered.
        {"answered", "1", {"video 1/b"}},
        // Held: only the second waits, and the answer goes to it.
        {"held", "hold", {"video 1/b"}},
    };
    for (const Case& c : cases) {
        m_options.settings["sdk.video"] = c.video;
        heard.clear();
        FreshSave();
        Launch();
        Listen();
        Sdk().ShowRewardVideo("a");
        Sdk().ShowRewardVideo("b");
        EXPECT_TRUE(heard.empty()) << c.name;  // never inside the call
        if (std::string(c.video) == "hold") {
            EXPECT_TRUE(Sdk().Answer("1"));
            EXPECT_FALSE(Sdk().Answer("1")) << c.name;  // nothing waits any more
        }
        H().Step(2);
        EXPECT_EQ(heard, c.heard) << c.name;
        EXPECT_EQ(Owed(Sdk()), std::vector<std::string>{"video:b"}) << c.name;  // the cancelled one owes nothing
    }
}

TEST_F(SdkFake, TheLedgerIsWrittenBeforeTheAnswerAndOutlivesTheEngine) {
    Launch();
    std::string onDiskWhenHeard;
    Sdk().SetVideoHandler([&](const std::string&, const std::string&) { onDiskWhenHeard = LedgerOnDisk(); });
    Sdk().ShowRewardVideo("7");
    Sdk().SetLoggedIn(true);
    Sdk().Pay(6, "item_heart2", "Hearts", "20 hearts", "8");
    H().Step(2);
    EXPECT_NE(onDiskWhenHeard.find("\"7\""), std::string::npos) << onDiskWhenHeard;
    Sdk().ShowHiddenVideo("");  // no payload: nothing owed
    H().Step(2);

    ASSERT_TRUE(H().Restart());
    H().Step();
    EXPECT_EQ(Owed(Sdk()), (std::vector<std::string>{"video:7", "pay:8:item_heart2:order-1"}));
    Sdk().ConfirmReward("7");
    Sdk().SetPropDeliveredComplete("order-1");
    EXPECT_TRUE(Owed(Sdk()).empty());

    // Order ids go on across runs; an unconfirmed one is still owed after a restart.
    ASSERT_TRUE(H().Restart());
    H().Step();
    EXPECT_TRUE(Owed(Sdk()).empty());
    Sdk().SetLoggedIn(true);
    Sdk().Pay(6, "item_heart3", "Hearts", "", "9");
    H().Step(2);
    EXPECT_EQ(Owed(Sdk()), std::vector<std::string>{"pay:9:item_heart3:order-2"});
    const std::string printed = Run("sdk ledger").first;
    EXPECT_EQ(printed.substr(0, printed.find('\n')),
              "{\"nextOrder\":3,\"owed\":[{\"kind\":\"pay\",\"payload\":\"9\",\"productId\":\"item_heart3\","
              "\"orderId\":\"order-2\"}]}");
}

TEST_F(SdkFake, AnUnreadableLedgerIsSetAsideAndTheFakeGoesOnWithAnEmptyOne) {
    for (const char* damaged : {"{not json", "[1,2]", R"({"nextOrder":1,"owed":[{"kind":"video"}]})"}) {
        FreshSave();
        ASSERT_TRUE(engine::files::WriteAllAtomic(LedgerPath(), damaged));
        Launch();
        EXPECT_TRUE(Owed(Sdk()).empty()) << damaged;
        EXPECT_EQ(LogCount("SDK fake: the ledger"), 1) << damaged;
        int asides = 0;
        for (const auto& entry : fs::directory_iterator(m_options.persistentDir))
            if (entry.path().filename().string().starts_with(std::string(SdkAggregator::kLedgerFile) + ".damaged-")) {
                ++asides;
                EXPECT_EQ(engine::files::ReadAll(entry.path().string()).value_or(""), damaged);
            }
        EXPECT_EQ(asides, 1) << damaged;
        Sdk().ShowRewardVideo("3");
        EXPECT_EQ(Owed(Sdk()), std::vector<std::string>{"video:3"}) << damaged;
    }
}

TEST_F(SdkFake, HeldStrayAndReplayedAnswersThroughTheScript) {
    m_options.settings["sdk.pay"] = "hold";
    m_options.settings["sdk.login"] = "hold";
    Launch();
    Listen();
    bool loggedIn = false;
    Sdk().SetSignalHandler(SdkAggregator::SignalKind::LoginSuccess, [&] { loggedIn = true; });
    Sdk().Login();
    EXPECT_EQ(Run("sdk login ok").second, 0);
    EXPECT_FALSE(Sdk().IsLoggedIn());  // a frame later
    H().Step(2);
    EXPECT_TRUE(loggedIn && Sdk().IsLoggedIn());

    Sdk().Pay(6, "item_heart2", "Hearts", "", "4");
    EXPECT_TRUE(Sdk().IsPayWaiting());
    // Held: the request's product and payload; then a stray one without payload;
    // then the last answer again, unchanged, to whoever listens now.
    EXPECT_EQ(Run("sdk pay 0\nframes 2\nsdk pay 0 item_heart3 forged\nframes 2\nsdk replay pay\nframes 2").second, 0);
    EXPECT_EQ(heard, (std::vector<std::string>{"pay 0/item_heart2/order-1/4", "pay 0/item_heart3/forged/",
                                               "pay 0/item_heart3/forged/"}));
    EXPECT_EQ(Owed(Sdk()), std::vector<std::string>{"pay:4:item_heart2:order-1"});

    EXPECT_EQ(Run("sdk logout").second, 0);
    EXPECT_FALSE(Sdk().IsLoggedIn());
    for (const char* bad : {"sdk pay", "sdk pay x", "sdk login maybe", "sdk replay gift", "sdk video later", "sdk"})
        EXPECT_EQ(Run(bad).second, 2) << bad;
    EXPECT_EQ(Run("sdk replay video").second, 2);  // no video answer yet
}

TEST_F(SdkFake, AnAnswerNamingBytesThatAreNoTextIsStillKept) {
    m_options.settings["sdk.pay"] = "hold";
    Launch();
    Sdk().Pay(6, "item_heart2", "Hearts", "", "5");
    EXPECT_TRUE(Sdk().AnswerPay(0, "item_\xff\xfe", "order-x"));
    EXPECT_EQ(Sdk().QueryOwed().size(), 1u);
    EXPECT_NE(Sdk().LedgerJson().find("order-x"), std::string::npos);
    ASSERT_TRUE(H().Restart());
    EXPECT_EQ(Sdk().QueryOwed().size(), 1u);  // written, and read back
}

TEST_F(SdkFake, ALedgerThatCannotBeWrittenIsLoggedAndTheAnswerStillGoesOut) {
    Launch();
    Listen();
    // The atomic write's temporary file cannot be made where a folder stands.
    fs::create_directories(LedgerPath() + ".tmp" + std::to_string(::getpid()));
    Sdk().ShowRewardVideo("3");
    H().Step(2);
    EXPECT_EQ(heard, std::vector<std::string>{"video 1/3"});
    EXPECT_EQ(LogCount("SDK fake: the ledger could not be written"), 1);
    EXPECT_EQ(Owed(Sdk()), std::vector<std::string>{"video:3"});  // still owed for this run
}
