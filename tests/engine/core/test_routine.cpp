// Timed routines on a host component: every kind of wait, every way to stop.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/harness.h"
#include "engine/core/routine.h"
#include "tests/support/test_support.h"

using namespace engine;

namespace {
// Starts coroutines on a host component, steps frames through a harness, and reads from a trace
// what ran and when. The fixture loads a scene with one object that carries the host. Starting a
// routine runs its body at once up to the first wait, so entries written before that wait appear
// without a step; later ones often carry the number of the frame that resumed them. The routines
// of one host share its trace, so the order of entries is the order in which they ran.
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
        // The wait takes an unsigned count, so n must not be negative: the cast would turn -1 into
        // a huge number of frames.
        co_await WaitFrames(static_cast<uint64_t>(n));
        trace.push_back("f@" + std::to_string(Time::frameCount()));
    }
    Routine EndOfFrameTwice() {
        co_await WaitForEndOfFrame();
        trace.push_back("eof1@" + std::to_string(Time::frameCount()));
        // A second wait made at the end of a frame is for the next frame's end, not the same one:
        // started before frame 1, this routine writes eof1@1 and then eof2@2.
        co_await WaitForEndOfFrame();
        trace.push_back("eof2@" + std::to_string(Time::frameCount()));
    }
    Routine Fixed() {
        co_await WaitForFixedUpdate();
        trace.push_back("fixed@" + std::to_string(Time::frameCount()));
    }
    Routine Until(bool* flag) {
        // The lambda keeps the pointer and reads the bool at each check, so the bool must outlive
        // the wait.
        co_await WaitUntil([flag] { return *flag; });
        trace.push_back("until@" + std::to_string(Time::frameCount()));
    }
    Routine Loop() {
        // Has no end of its own, so the number of ticks counts its turns: one for the start and
        // one for each frame in which it is still running.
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
        // The wait moves the throw out of StartRoutine and into a later frame step.
        co_await NextFrame();
        throw std::logic_error("routine failed");
    }
    // The label is taken by value so that the coroutine keeps its own copy; a reference to the
    // caller's temporary would dangle by the first resumption.
    Routine Named(std::string label) {
        for (;;) {
            trace.push_back(label);
            co_await NextFrame();
        }
    }
    // Next frame: stops `victim`, then starts "spawned", which runs at once.
    Routine StopThenSpawn(const RoutineHandle* victim) {
        co_await NextFrame();
        // The handle is read through the pointer only now, one frame later, because the victim is
        // started after this routine and its handle is still empty when this coroutine is created.
        StopRoutine(*victim);
        trace.push_back("stopper");
        StartRoutine(Named("spawned"));
    }
    // Ends its own routines from inside one of them.
    Routine EndsItsHost(bool deactivate) {
        co_await NextFrame();
        if (deactivate)
            gameObject()->SetActive(false);
        else
            StopAllRoutines();
        // Still reached, because a stop does not unwind a body that is running; it takes effect at
        // the next wait.
        trace.push_back("went on to the next wait");
        co_await NextFrame();
        trace.push_back("resumed after the stop");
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
    // Borrowed from the loaded scene, so it must not be used once the object is destroyed.
    Host* host = nullptr;
};
}  // namespace

TEST_F(RoutineTest, StartRunsToTheFirstWaitAndSecondsCountEngineTime) {
    host->StartRoutine(host->Seconds(3.0));
    EXPECT_EQ(host->trace, std::vector<std::string>{"begin"});
    // 119 frames make 2.975 s, one frame short of the wait.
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
    // 0.1 s is 4 frames at 0.025 s. The 50 frozen frames counted for nothing, so all four are
    // still needed here.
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
    // Set after frame 2, so the condition first holds in frame 3, when the other waits have
    // already ended.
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
    // The two starts gave two ticks, and the named loop alone added the third.
    EXPECT_EQ(host->count("tick"), 3);
    host->StopRoutine("named");
    h->Step();
    EXPECT_EQ(host->count("tick"), 3);

    host->StartRoutine(host->Loop());
    host->StartRoutine(host->Loop());
    host->StopAllRoutines();
    h->Step();
    // Three ticks so far plus one for each of the two starts; both loops were stopped before the
    // step could add more.
    EXPECT_EQ(host->count("tick"), 5);

    // Disabling only the component does not stop them; deactivating the object does.
    host->StartRoutine(host->Loop());
    host->SetEnabled(false);
    h->Step();
    // Five, plus one for the start and one for the step taken while the component was disabled.
    EXPECT_EQ(host->count("tick"), 7);
    host->gameObject()->SetActive(false);
    host->gameObject()->SetActive(true);
    h->Step();
    // Activating the object again does not bring back the routine that its deactivation ended.
    EXPECT_EQ(host->count("tick"), 7);
}

TEST_F(RoutineTest, StartOnAnInactiveObjectIsRefused) {
    host->gameObject()->SetActive(false);
    RoutineHandle r = host->StartRoutine("x", host->Loop());
    EXPECT_TRUE(r.empty());
    // A refused start does not run the body even as far as its first wait.
    EXPECT_EQ(host->count("tick"), 0);
    EXPECT_TRUE(h->LogContains("could not start"));
}

TEST_F(RoutineTest, AwaitingAnotherRoutineAndAThrowingRoutine) {
    host->StartRoutine(host->Parent());
    host->StartRoutine(host->Throws());
    // The exception from the throwing routine ends up in the log instead of leaving the step, and
    // the parent on the same host still finishes.
    h->Step(2);
    EXPECT_EQ(host->trace, (std::vector<std::string>{"child done", "parent done"}));
    EXPECT_TRUE(h->LogContains("std::logic_error: routine failed"));
}

// Resumption follows start order, across stops and frees; a routine stopped
// during a pass does not run in it, one started during it runs at once only.
TEST_F(RoutineTest, StopsAndStartsDuringAPassKeepStartOrder) {
    RoutineHandle victim;
    host->StartRoutine(host->Named("a"));
    host->StartRoutine(host->StopThenSpawn(&victim));
    victim = host->StartRoutine(host->Named("victim"));
    host->StartRoutine(host->Named("b"));
    EXPECT_EQ(host->trace, (std::vector<std::string>{"a", "victim", "b"}));
    host->trace.clear();
    h->Step();
    EXPECT_EQ(host->trace, (std::vector<std::string>{"a", "stopper", "spawned", "b"}));
    EXPECT_FALSE(victim.running());
    host->StartRoutine(host->Named("late"));
    host->trace.clear();
    h->Step(2);
    // The spawned routine now runs after b, because it was started later than b. The places left
    // by the stopper and the victim do not let a later start move forward.
    EXPECT_EQ(host->trace, (std::vector<std::string>{"a", "b", "spawned", "late", "a", "b", "spawned", "late"}));
}

TEST_F(RoutineTest, OneHostsStopsLeaveAnotherHostsRoutinesRunning) {
    const struct {
        const char* how;
        void (*stop)(Host&);
        bool unnamedStops;
    } cases[] = {
        {"by name", [](Host& x) { x.StopRoutine("n"); }, false},
        {"all", [](Host& x) { x.StopAllRoutines(); }, true},
        {"object inactive", [](Host& x) { x.gameObject()->SetActive(false); }, true},
        {"component destroyed", [](Host& x) { Destroy(&x); }, true},
        {"object destroyed", [](Host& x) { Destroy(x.gameObject()); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // A new object for each case, since some of the stops destroy it.
        Handle<GameObject> otherObject = GameObject::Create(std::string("other ") + c.how);
        Host* other = otherObject->AddComponent<Host>();
        // Both hosts use the name "n", so a stop by name that looked beyond its own host would end
        // this routine too.
        RoutineHandle mine = host->StartRoutine("n", host->Named("mine"));
        RoutineHandle theirs = other->StartRoutine("n", other->Named("theirs"));
        RoutineHandle theirsUnnamed = other->StartRoutine(other->Named("theirs"));
        c.stop(*other);
        h->Step(2);
        EXPECT_FALSE(theirs.running());
        // A stop by name spares the unnamed routine of the same host; the other four ways end it
        // as well.
        EXPECT_EQ(theirsUnnamed.running(), !c.unnamedStops);
        EXPECT_TRUE(mine.running());
        // One entry for the start and one for each of the two steps.
        EXPECT_EQ(host->count("mine"), 3);
        host->StopAllRoutines();
        host->trace.clear();
        // The handle gives null when the case has already destroyed the object, so it is not
        // destroyed twice.
        if (GameObject* o = otherObject.get()) Destroy(o);
        h->Step();
    }
}

TEST_F(RoutineTest, ARoutineThatEndsItsOwnHostsRoutinesRunsOnlyToItsNextWait) {
    for (bool deactivate : {false, true}) {
        SCOPED_TRACE(deactivate ? "object deactivated" : "all stopped");
        // An inactive object refuses starts, so each round makes sure that the host's object is
        // active.
        host->gameObject()->SetActive(true);
        host->trace.clear();
        RoutineHandle self = host->StartRoutine(host->EndsItsHost(deactivate));
        // Started after the routine that does the stopping, so its turn in the first step would
        // come second.
        RoutineHandle loop = host->StartRoutine(host->Loop());
        h->Step(3);
        EXPECT_FALSE(loop.running());
        EXPECT_FALSE(self.running());
        EXPECT_EQ(host->count("went on to the next wait"), 1);
        EXPECT_EQ(host->count("resumed after the stop"), 0);
        EXPECT_EQ(host->count("tick"), 1);  // its start only: stopped before its turn in the pass
    }
}

TEST_F(RoutineTest, DestroyingTheHostEndsItsRoutines) {
    host->StartRoutine(host->Loop());
    Destroy(host->gameObject());
    h->Step(3);
    EXPECT_EQ(h->Find("host"), nullptr);
}
