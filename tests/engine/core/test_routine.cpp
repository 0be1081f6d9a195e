// Timed routines on a host component: every kind of wait, every way to stop.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/harness.h"
#include "engine/core/routine.h"
#include "tests/support/test_support.h"

using namespace engine;

namespace {
class Host : public Component {
    ENGINE_COMPONENT(Host, Component)
public:
    std::vector<std::string> trace;

    Routine Seconds(double s) {
        trace.push_back("begin");
        co_await WaitForSeconds(s);
        trace.push_back("after@" + std::to_string(Time::frameCount()));
    }
    Routine Frames(int n) {
        trace.push_back("f0");
        co_await WaitFrames(static_cast<uint64_t>(n));
        trace.push_back("f@" + std::to_string(Time::frameCount()));
    }
    Routine EndOfFrameTwice() {
        co_await WaitForEndOfFrame();
        trace.push_back("eof1@" + std::to_string(Time::frameCount()));
        co_await WaitForEndOfFrame();
        trace.push_back("eof2@" + std::to_string(Time::frameCount()));
    }
    Routine Fixed() {
        co_await WaitForFixedUpdate();
        trace.push_back("fixed@" + std::to_string(Time::frameCount()));
    }
    Routine Until(bool* flag) {
        co_await WaitUntil([flag] { return *flag; });
        trace.push_back("until@" + std::to_string(Time::frameCount()));
    }
    Routine Loop() {
        for (int i = 0;; ++i) {
            trace.push_back("tick");
            co_await NextFrame();
        }
    }
    Routine Child() {
        co_await NextFrame();
        trace.push_back("child done");
    }
    Routine Parent() {
        co_await Child();
        trace.push_back("parent done");
    }
    Routine Throws() {
        co_await NextFrame();
        throw std::logic_error("routine failed");
    }
    int count(const std::string& s) const { return static_cast<int>(std::count(trace.begin(), trace.end(), s)); }
};
ENGINE_REGISTER(Host) {}

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        h = std::make_unique<Harness>(testing_support::Options());
        h->engine().LoadSceneFromJson(
            "R", Json{{"objects", {Json{{"name", "host"}, {"components", {Json{{"type", "Host"}}}}}}}});
        host = h->Find("host")->GetComponent<Host>();
    }
    std::unique_ptr<Harness> h;
    Host* host = nullptr;
};
}  // namespace

TEST_F(RoutineTest, StartRunsToTheFirstWaitAndSecondsCountEngineTime) {
    host->StartRoutine(host->Seconds(3.0));
    EXPECT_EQ(host->trace, std::vector<std::string>{"begin"});
    h->Step(119);
    EXPECT_EQ(host->trace.size(), 1u);
    h->Step();  // 3 s = 120 frames at 0.025 s
    EXPECT_EQ(host->trace.back(), "after@120");
}

TEST_F(RoutineTest, TimeScaleZeroFreezesSecondWaits) {
    host->StartRoutine(host->Seconds(0.1));
    Time::SetTimeScale(0.0f);
    h->Step(50);
    EXPECT_EQ(host->trace.size(), 1u);
    Time::SetTimeScale(1.0f);
    h->Step(4);
    EXPECT_EQ(host->trace.size(), 2u);
}

TEST_F(RoutineTest, FrameEndOfFrameFixedAndConditionWaits) {
    host->StartRoutine(host->Frames(2));
    host->StartRoutine(host->EndOfFrameTwice());
    host->StartRoutine(host->Fixed());
    bool flag = false;
    host->StartRoutine(host->Until(&flag));
    h->Step(2);
    flag = true;
    h->Step();
    EXPECT_EQ(host->count("f@2"), 1);
    EXPECT_EQ(host->count("eof1@1"), 1);
    EXPECT_EQ(host->count("eof2@2"), 1);
    EXPECT_EQ(host->count("fixed@1"), 1);
    EXPECT_EQ(host->count("until@3"), 1);
}

TEST_F(RoutineTest, StopByHandleByNameAllAndOnDeactivation) {
    RoutineHandle a = host->StartRoutine(host->Loop());
    host->StartRoutine("named", host->Loop());
    EXPECT_EQ(host->count("tick"), 2);
    EXPECT_TRUE(a.running());
    host->StopRoutine(a);
    EXPECT_FALSE(a.running());
    h->Step();
    EXPECT_EQ(host->count("tick"), 3);
    host->StopRoutine("named");
    h->Step();
    EXPECT_EQ(host->count("tick"), 3);

    host->StartRoutine(host->Loop());
    host->StartRoutine(host->Loop());
    host->StopAllRoutines();
    h->Step();
    EXPECT_EQ(host->count("tick"), 5);

    // Disabling only the component does not stop them; deactivating the object does.
    host->StartRoutine(host->Loop());
    host->SetEnabled(false);
    h->Step();
    EXPECT_EQ(host->count("tick"), 7);
    host->gameObject()->SetActive(false);
    host->gameObject()->SetActive(true);
    h->Step();
    EXPECT_EQ(host->count("tick"), 7);
}

TEST_F(RoutineTest, StartOnAnInactiveObjectIsRefused) {
    host->gameObject()->SetActive(false);
    RoutineHandle r = host->StartRoutine("x", host->Loop());
    EXPECT_TRUE(r.empty());
    EXPECT_EQ(host->count("tick"), 0);
    EXPECT_TRUE(h->LogContains("could not start"));
}

TEST_F(RoutineTest, AwaitingAnotherRoutineAndAThrowingRoutine) {
    host->StartRoutine(host->Parent());
    host->StartRoutine(host->Throws());
    h->Step(2);
    EXPECT_EQ(host->trace, (std::vector<std::string>{"child done", "parent done"}));
    EXPECT_TRUE(h->LogContains("std::logic_error: routine failed"));
}

TEST_F(RoutineTest, DestroyingTheHostEndsItsRoutines) {
    host->StartRoutine(host->Loop());
    Destroy(host->gameObject());
    h->Step(3);
    EXPECT_EQ(h->Find("host"), nullptr);
}
