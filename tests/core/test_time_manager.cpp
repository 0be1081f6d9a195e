// The game clock: now, stamps, the scaled frame time, and the daytime worker
// against servers on loopback and against a scripted client.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <arpa/inet.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include "engine/text/datetime.h"
#include "engine/text/text.h"
#include "engine/core/engine.h"
#include "engine/core/harness.h"
#include "tests/support/test_support.h"
#include "platform/daytime_client.h"
#include "game/core/time_manager.h"

using engine::DateTime;
using engine::DateTimeKind;
using engine::DeviceClock;
using engine::Json;
using namespace std::chrono_literals;

namespace {

using SteadyClock = std::chrono::steady_clock;

// A daytime answer is read by position: the seventeen characters after its first space, here
// "21-04-17 12:34:56", become the time. kNistTime below is that same moment, so the two constants
// have to be changed together.
const char* kNist = "59000 21-04-17 12:34:56 50 0 0 0.0 UTC(NIST) *";
const DateTime kNistTime(2021, 4, 17, 12, 34, 56, DateTimeKind::Utc);
// The device's clock in every test: far from the servers' answers.
const DateTime kDevice(2024, 1, 1, 0, 0, 0, DateTimeKind::Utc);

// The steady clock cannot be set back or forward, so these durations hold even if the machine's
// wall clock is adjusted during a test.
double MsSince(SteadyClock::time_point start) {
    return std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count();
}

// The condition is tested before the deadline, so one that already holds returns true without
// sleeping. It runs on the calling thread while a worker or server thread is still active, so it
// should read only values that may be shared between threads, such as atomics or the clock's own
// getters.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 1000ms) {
    auto end = SteadyClock::now() + limit;
    while (!done()) {
        if (SteadyClock::now() > end) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// A daytime server on 127.0.0.1 (ephemeral port) run by one thread. Answering
// servers send `answer` and close; silent ones accept and hold the connection
// until the server goes.
class LoopbackServer {
public:
    // Returning a temporary builds the server directly in the caller's variable, which is why this
    // compiles although the move constructor is deleted.
    static LoopbackServer Answering(std::string answer) { return LoopbackServer(true, std::move(answer)); }
    static LoopbackServer Silent() { return LoopbackServer(false, ""); }

    // The server thread holds a pointer to this object, so the object must stay at one address.
    // Deleting the move constructor also leaves the class without a copy constructor.
    LoopbackServer(LoopbackServer&& o) noexcept = delete;
    // The order matters: the thread is told to stop and joined first, so that nobody else touches
    // m_held or the listening socket when they are closed. The join can take as long as one poll
    // timeout in Run, about 10 ms.
    ~LoopbackServer() {
        m_stop = true;
        if (m_thread.joinable()) m_thread.join();
        for (int fd : m_held) ::close(fd);
        ::close(m_listen);
    }
    std::string address() const { return "127.0.0.1:" + std::to_string(m_port); }
    // The count rises as soon as a connection is accepted, before anything is sent, so tests can
    // use it to tell that a client has got past connecting.
    int accepted() const { return m_accepted.load(); }

private:
    // The socket is bound and listening before the constructor returns, so a client may connect at
    // once, even if the thread has not yet reached its first poll; the kernel queues the
    // connection.
    LoopbackServer(bool answers, std::string answer) : m_answers(answers), m_answer(std::move(answer)) {
        m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the kernel pick a free port, so tests running side by side do not collide.
        // The getsockname call below reads back which port it was.
        addr.sin_port = 0;
        EXPECT_EQ(::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        EXPECT_EQ(::listen(m_listen, 8), 0);
        socklen_t len = sizeof addr;
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len);
        m_port = ntohs(addr.sin_port);
        // The thread is started last, once the socket and port are set, because Run uses m_listen
        // straight away.
        m_thread = std::thread([this] { Run(); });
    }
    void Run() {
        while (!m_stop) {
            pollfd p{m_listen, POLLIN, 0};
            // The 10 ms limit brings the loop back to look at m_stop. A plain blocking accept
            // would leave the destructor waiting in join for a connection that may not come.
            if (::poll(&p, 1, 10) <= 0) continue;
            int fd = ::accept(m_listen, nullptr, nullptr);
            if (fd < 0) continue;
            ++m_accepted;
            if (!m_answers) {
                // The descriptor is kept open on purpose: closing it would give the client an end
                // of stream, while an open and quiet connection makes it wait for its own timeout
                // or a stop.
                m_held.push_back(fd);
                continue;
            }
            size_t sent = 0;
            // A send may take only part of the data, so the rest is offered again. With an empty
            // answer the loop does not run and the connection is closed without a byte, which is
            // what the "empty" case of BadServersAreFailedPolls needs.
            while (sent < m_answer.size()) {
                // MSG_NOSIGNAL turns a write to a connection the client has already closed into an
                // error return. Without it SIGPIPE would end the whole test process, for instance
                // when a client gives up on an overlong answer.
                ssize_t n = ::send(fd, m_answer.data() + sent, m_answer.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += static_cast<size_t>(n);
            }
            ::close(fd);
        }
    }

    bool m_answers;
    std::string m_answer;
    int m_listen = -1;
    int m_port = 0;
    // Written by the test's thread and read by the server thread; m_accepted below goes the other
    // way. Both are atomic because no lock guards them.
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_accepted{0};
    std::vector<int> m_held;  // server thread only, then the destructor
    std::thread m_thread;
};

// A loopback port with nobody listening.
std::string RefusedAddress() {
    // Binding to port 0 reserves a free port, and closing the socket without ever calling listen
    // gives it back. A connection to that number is then refused at once instead of running into a
    // timeout.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return "127.0.0.1:" + std::to_string(ntohs(addr.sin_port));
}

// A reply that arrived in full has both flags set. Whether the text is a usable time is left to
// the clock, so the tests also wrap garbage in this.
DaytimeReply Answer(std::string text) {
    DaytimeReply r;
    r.connected = r.ok = true;
    r.text = std::move(text);
    return r;
}
// Only the error text is filled in; connected and ok keep their defaults. The clock tells this
// apart from a server that was reached but answered badly.
DaytimeReply Unreachable() {
    DaytimeReply r;
    r.error = "connection refused (scripted)";
    return r;
}

// Answers from a script, one reply a call; or holds every call until stopped.
class ScriptedClient : public DaytimeClient {
public:
    // With holdUntilStopped set the script is not looked at, and each Fetch ends only through its
    // stop token.
    explicit ScriptedClient(std::deque<DaytimeReply> replies = {}, bool holdUntilStopped = false)
        : m_replies(std::move(replies)), m_hold(holdUntilStopped) {}

    // Runs on the worker's thread when the worker is on and on the test's thread under PollOnce,
    // so the script and the record of calls are used under the mutex.
    DaytimeReply Fetch(const std::string& host, int port, std::stop_token stop) override {
        std::unique_lock<std::mutex> lock(m_mutex);
        asked.emplace_back(host, port);
        // Counted after the host is recorded and before any waiting, so a test that sees calls
        // reach 1 knows the client is already inside Fetch.
        ++calls;
        if (m_hold) {
            // The predicate is always false, so notifications and spurious wakeups do not end the
            // wait; a stop request does. The mutex is released while waiting.
            m_cv.wait(lock, stop, [] { return false; });
            DaytimeReply r;
            r.connected = r.stopped = true;
            return r;
        }
        // An empty script is answered with an error and does not block, so tests can let the
        // worker go on polling and count on each further poll failing.
        if (m_replies.empty()) {
            DaytimeReply r;
            r.error = "no reply scripted";
            return r;
        }
        DaytimeReply r = m_replies.front();
        m_replies.pop_front();
        return r;
    }
    // Takes the same mutex as Fetch, so a reply may be added while a worker is polling.
    void Push(DaytimeReply r) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_replies.push_back(std::move(r));
    }

    std::atomic<int> calls{0};
    std::vector<std::pair<std::string, int>> asked;  // read once the worker is stopped

private:
    std::mutex m_mutex;
    // The _any variant is needed because std::condition_variable has no wait that takes a stop
    // token.
    std::condition_variable_any m_cv;
    std::deque<DaytimeReply> m_replies;
    bool m_hold;
};

// Records what DELTA_TIME reads in its own per-frame call (default order).
class TimeDeltaReader : public engine::Component {
    ENGINE_COMPONENT(TimeDeltaReader, engine::Component)
public:
    // Gains one entry per frame in which the component is updated, in frame order.
    std::vector<float> seen;
    void Update() override { seen.push_back(TimeManager::instance()->DELTA_TIME()); }
};
ENGINE_REGISTER(TimeDeltaReader) {}

// An engine per test with the device's clock fixed and the worker off unless
// the test's settings turn it on. The clock lives in the given scene.
class TimeTest : public ::testing::Test {
protected:
    // The device's clock is fixed before any engine exists, so no clock created by Start can read
    // the real time.
    void SetUp() override { DeviceClock::SetFixedUtc(kDevice); }
    // The engine goes first, with its clock and any running worker, so that nothing in it is still
    // alive when the device's clock returns to real time.
    void TearDown() override {
        h.reset();
        DeviceClock::Reset();
    }
    // Builds a new engine, loads a scene and returns the clock in it. The load has to come before
    // instance(), because the clock belongs to the loaded scene; if the scene brings none,
    // instance() creates one. Pointers from an earlier Start are dead after this call.
    TimeManager* Start(std::map<std::string, std::string> settings = {}, const std::string& scene = "Main",
                       Json objects = Json::array()) {
        auto options = testing_support::Options();
        options.settings = std::move(settings);
        // emplace leaves an existing key alone, so a test that passes "time.worker" as "true"
        // keeps its worker and the others get "false".
        options.settings.emplace("time.worker", "false");
        h.reset();  // one engine at a time
        h = std::make_unique<engine::Harness>(options);
        h->engine().LoadSceneFromJson(scene, Json{{"objects", objects}});
        return TimeManager::instance();
    }
    std::unique_ptr<engine::Harness> h;
};

// These fixtures add nothing to TimeTest. They give each group its own suite name, so that a group
// can be run alone with a filter such as TimeLoopback.*.
class TimeLoopback : public TimeTest {};
class TimePoll : public TimeTest {};
class TimeWorker : public TimeTest {};
class TimeStamp : public TimeTest {};
class TimeScale : public TimeTest {};
class TimeCreation : public TimeTest {};
class TimeLiar : public TimeTest {};

}  // namespace

// ---------------------------------------------------------------------------
// Reading answers and host settings
// ---------------------------------------------------------------------------
TEST(TimeDaytimeAnswer, ReadsTheSeventeenCharactersAfterTheFirstSpace) {
    // Two-digit years are read as 2000 to 2099: 35 gives 2035 and 99 gives 2099. A leading newline
    // does no harm, because the reading starts from the first space, which still comes after
    // "59000".
    struct Case {
        const char* answer;
        DateTime expected;
    } cases[] = {
        {kNist, kNistTime},
        {"\n59000 21-04-17 12:34:56 50 0 0 0.0 UTC(NIST) * \n", kNistTime},  // as NIST sends it
        {"x 35-01-02 03:04:05", DateTime(2035, 1, 2, 3, 4, 5, DateTimeKind::Utc)},  // not 1935
        {"x 99-12-31 23:59:59 tail", DateTime(2099, 12, 31, 23, 59, 59, DateTimeKind::Utc)},
        {"x 00-02-29 00:00:00", DateTime(2000, 2, 29, 0, 0, 0, DateTimeKind::Utc)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        auto t = ParseDaytimeAnswer(c.answer);
        ASSERT_TRUE(t.has_value());
        EXPECT_EQ(*t, c.expected);
        // The kind is checked separately, so that the test does not depend on whether comparing
        // two times takes it into account.
        EXPECT_EQ(t->Kind(), DateTimeKind::Utc);
    }
}

TEST(TimeDaytimeAnswer, RejectsAnswersThatAreNoDaytime) {
    // Each answer breaks one rule: a missing space, too few characters after it ("21-04-17
    // 12:34:5" has sixteen), a day that does not exist, wrong separators, or an hour of 24. A
    // refusal must also give a reason, since that is what a log line can show.
    for (const char* answer : {"", "21-04-17T12:34:56", "x 21-04-17 12:34:5", "x 21-02-30 00:00:00",
                               "x 21/04/17 12:34:56", "x 21-04-17 24:00:00", "garbage garbage garbage"}) {
        SCOPED_TRACE(answer);
        std::string why;
        EXPECT_FALSE(ParseDaytimeAnswer(answer, &why).has_value());
        EXPECT_FALSE(why.empty());
    }
}

TEST(TimeDaytimeHost, ReadsHostAndOptionalPort) {
    // The port defaults to 13, the standard daytime port. A bare "::1" is taken whole as an IPv6
    // address, so such an address needs brackets to carry a port, as in "[::1]:99". Ports must lie
    // in 1 to 65535: 0 and 70000 are refused, and so is a colon with nothing after it.
    struct Case {
        const char* entry;
        bool ok;
        const char* host;
        int port;
    } cases[] = {
        {"time.nist.gov", true, "time.nist.gov", 13},  {"127.0.0.1:4013", true, "127.0.0.1", 4013},
        {"[::1]:99", true, "::1", 99},                 {"[::1]", true, "::1", 13},
        {"::1", true, "::1", 13},                      {"host:", false, "", 0},
        {"host:abc", false, "", 0},                    {"host:70000", false, "", 0},
        {"host:0", false, "", 0},                      {":13", false, "", 0},
        {"", false, "", 0},                            {"[::1", false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        std::string host;
        // Starts at a value no case expects, so a parser that succeeds without setting the port is
        // noticed.
        int port = -1;
        ASSERT_EQ(ParseDaytimeHost(c.entry, host, port), c.ok);
        // For a refused entry the contents of host and port are not part of what is tested.
        if (!c.ok) continue;
        EXPECT_EQ(host, c.host);
        EXPECT_EQ(port, c.port);
    }
}

// ---------------------------------------------------------------------------
// The clock against daytime servers on loopback
// ---------------------------------------------------------------------------
TEST_F(TimeLoopback, GoodAnswerSetsNowWhichCountsFramesOnlyInMain) {
    // Only the scene named "Main" adds frame time to the server's time. In any other scene now
    // stands still at the answer, which the second round checks.
    for (const char* scene : {"Main", "Other"}) {
        SCOPED_TRACE(scene);
        LoopbackServer server = LoopbackServer::Answering(kNist);
        TimeManager* clock = Start({{"time.hosts", server.address()}}, scene);
        // Until an answer has been accepted, now is the device's clock.
        EXPECT_EQ(clock->Get_LocalTime_By_DateTime(), kDevice);

        ASSERT_EQ(clock->PollOnce(), TimeManager::PollResult::Success);
        EXPECT_EQ(clock->Get_LocalTime_By_DateTime(), kNistTime);
        EXPECT_EQ(clock->Get_LocalTime_By_String(), "20210417123456");
        EXPECT_TRUE(clock->HasReachedServer());

        // The harness steps 25 ms a frame, so 40 frames make 40 * 0.025 = 1 s.
        h->Step(40);  // 1 s of frames
        DateTime expected = std::string(scene) == "Main" ? kNistTime.AddSeconds(1) : kNistTime;
        EXPECT_EQ(clock->Get_LocalTime_By_DateTime(), expected);
        // The device's clock no longer matters.
        DeviceClock::Advance(3600.0);
        EXPECT_EQ(clock->Get_LocalTime_By_DateTime(), expected);
        // Start does not touch the device's clock, so the hour added above would otherwise still
        // be there when the next round expects kDevice.
        DeviceClock::SetFixedUtc(kDevice);
    }
}

TEST_F(TimeLoopback, Year35IsThisCentury) {
    LoopbackServer server = LoopbackServer::Answering("60000 35-01-02 03:04:05 00 0 0 0.0 UTC(NIST) *\r\n");
    TimeManager* clock = Start({{"time.hosts", server.address()}});
    ASSERT_EQ(clock->PollOnce(), TimeManager::PollResult::Success);
    EXPECT_EQ(clock->Get_LocalTime_By_String(), "20350102030405");
}

TEST_F(TimeLoopback, BadServersAreFailedPolls) {
    // The connected column is what HasReachedServer must report: making a connection is enough,
    // even if the answer is useless. In the overlong case the time itself is well formed, and the
    // poll still fails because of the length.
    struct Case {
        const char* name;
        std::string answer;
        bool connected;
    } cases[] = {
        {"garbage", "garbage", true},
        {"no space", "21-04-17_12:34:56", true},
        {"too short", "59000 21-04-17 12:3", true},
        {"empty", "", true},
        {"longer than a daytime answer", "59000 21-04-17 12:34:56 " + std::string(4096, 'x'), true},
        {"refused", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackServer server = LoopbackServer::Answering(c.answer);
        // The refused case still starts its server but gives the clock a different address, so
        // that server is not asked.
        TimeManager* clock = Start({{"time.hosts", c.connected ? server.address() : RefusedAddress()}});
        EXPECT_EQ(clock->PollOnce(), TimeManager::PollResult::Failure);
        // Each case has a new engine, so the count starts from zero and one poll brings it to
        // exactly 1.
        EXPECT_EQ(clock->ErrorCount(), 1);
        EXPECT_EQ(clock->HasReachedServer(), c.connected);
        EXPECT_TRUE(clock->ServerTime().IsNone());
        EXPECT_EQ(clock->Get_LocalTime_By_DateTime(), kDevice);
        EXPECT_TRUE(h->LogContains("Time server poll failed"));
    }
}

TEST_F(TimeLoopback, SilentServerTimesOut) {
    LoopbackServer server = LoopbackServer::Silent();
    TimeManager* clock = Start({{"time.hosts", server.address()}});
    TcpDaytimeClient::Options quick;
    // A short limit keeps the test quick. It also shows up in the log as "within 150 ms", so the
    // text expected below has to follow this number.
    quick.readTimeout = 150ms;
    clock->SetDaytimeClient(std::make_shared<TcpDaytimeClient>(quick));

    auto start = SteadyClock::now();
    EXPECT_EQ(clock->PollOnce(), TimeManager::PollResult::Failure);
    // The lower bound shows that the poll really waited for the answer, with 10 ms of slack for
    // timer rounding. The upper one leaves room for a busy machine.
    EXPECT_GE(MsSince(start), 140.0);
    EXPECT_LT(MsSince(start), 800.0);
    EXPECT_EQ(server.accepted(), 1);
    EXPECT_TRUE(clock->HasReachedServer());
    EXPECT_EQ(clock->ErrorCount(), 1);
    EXPECT_TRUE(h->LogContains("within 150 ms"));
}

// The worker blocked in a read of a server that never answers: frames do not
// wait for it, and every way the clock goes stops it at once.
TEST_F(TimeLoopback, BlockedWorkerStopsAtOnce) {
    // After a stop has run, the clock may already be destroyed along with its scene or engine, so
    // the loop below does not touch it again.
    struct Stopper {
        const char* name;
        std::function<void(engine::Harness&, TimeManager*)> stop;
    } stoppers[] = {
        {"clock disabled", [](engine::Harness&, TimeManager* c) { c->SetEnabled(false); }},
        {"scene unloaded",
         [](engine::Harness& h, TimeManager*) { h.engine().LoadSceneFromJson("Other", Json{{"objects", Json::array()}}); }},
        {"application quit", [](engine::Harness& h, TimeManager*) { h.engine().SendQuit(); }},
        {"engine shut down", [](engine::Harness& h, TimeManager*) { h.engine().Shutdown(); }},
    };
    for (const Stopper& s : stoppers) {
        SCOPED_TRACE(s.name);
        LoopbackServer server = LoopbackServer::Silent();
        TimeManager* clock = Start({{"time.hosts", server.address()}, {"time.worker", "true"}});
        ASSERT_TRUE(clock->IsWorkerRunning());
        // Waiting for the accept makes sure the stop meets a worker that is past connecting and
        // waiting for an answer. Stopping it earlier would test a different path.
        ASSERT_TRUE(WaitUntil([&] { return server.accepted() == 1; }));

        double slowest = 0;
        // The slowest of ten frames is kept, since one frame waiting on the worker would be hidden
        // in an average.
        for (int i = 0; i < 10; ++i) {
            auto start = SteadyClock::now();
            h->Step();
            slowest = std::max(slowest, MsSince(start));
        }
        EXPECT_LT(slowest, 50.0);

        auto start = SteadyClock::now();
        s.stop(*h, clock);
        EXPECT_LT(MsSince(start), 200.0);
        // Destroys the engine while its server still exists; the server itself goes at the end of
        // the round.
        h.reset();
    }
}

// ---------------------------------------------------------------------------
// Polls driven one at a time through a scripted client
// ---------------------------------------------------------------------------
TEST_F(TimePoll, FailuresAfterASuccessNeverThrowNowBack) {
    TimeManager* clock = Start({{"time.hosts", "a,b,c"}});
    auto client = std::make_shared<ScriptedClient>();
    clock->SetDaytimeClient(client);

    client->Push(Answer(kNist));
    ASSERT_EQ(clock->PollOnce(), TimeManager::PollResult::Success);
    h->Step(40);
    const DateTime oneSecondOn = kNistTime.AddSeconds(1);
    ASSERT_EQ(clock->Get_LocalTime_By_DateTime(), oneSecondOn);

    // Four failures against three hosts show that the count goes on past the length of the list.
    // No frames run in between, so now must stay exactly where it was.
    for (int i = 1; i <= 4; ++i) {  // past the host count
        client->Push(Unreachable());
        EXPECT_EQ(clock->PollOnce(), TimeManager::PollResult::Failure);
        EXPECT_EQ(clock->ErrorCount(), i);
        EXPECT_EQ(clock->Get_LocalTime_By_DateTime(), oneSecondOn);
    }
    h->Step(40);
    EXPECT_EQ(clock->Get_LocalTime_By_DateTime(), kNistTime.AddSeconds(2));

    // The next answer (within the agreeing window) replaces the pair and
    // clears the count.
    client->Push(Answer("x 21-04-17 12:37:00"));
    // The clock stands at 12:34:58, so 12:37:00 is 122 s ahead, inside the five minutes within
    // which a single answer is believed.
    ASSERT_EQ(clock->PollOnce(), TimeManager::PollResult::Success);
    EXPECT_EQ(clock->ErrorCount(), 0);
    // The seconds counted in frames belong to the answer they were counted from. If they were kept
    // with a new answer, now would be two seconds too far on.
    EXPECT_EQ(clock->ServerTimeCompensite(), 0.0);
    EXPECT_EQ(clock->Get_LocalTime_By_String(), "20210417123700");
}

TEST_F(TimePoll, FailuresWithoutAnyConnectionFollowTheDevice) {
    TimeManager* clock = Start({{"time.hosts", "a,b,c"}});
    auto client = std::make_shared<ScriptedClient>();
    clock->SetDaytimeClient(client);
    // Frames run before any server time is held must not be added to the device's time; the
    // comparison with kDevice below would be a second off if they were.
    h->Step(40);
    for (int i = 0; i < 3; ++i) {
        client->Push(Unreachable());
        EXPECT_EQ(clock->PollOnce(), TimeManager::PollResult::Failure);
    }
    EXPECT_FALSE(clock->HasReachedServer());
    EXPECT_EQ(clock->Get_LocalTime_By_DateTime(), kDevice);
    DeviceClock::Advance(90.0);
    EXPECT_EQ(clock->Get_LocalTime_By_DateTime(), kDevice.AddSeconds(90));
    EXPECT_TRUE(h->LogContains("follows the device's clock"));
}

TEST_F(TimePoll, EndedWithoutConnectionOrErrorCountsNothing) {
    TimeManager* clock = Start({{"time.hosts", "a"}});
    auto client = std::make_shared<ScriptedClient>();
    clock->SetDaytimeClient(client);
    // Stopped, but with neither a connection nor an error: the poll was cut short before it
    // learned anything, so it counts neither as a failure nor as a server reached.
    DaytimeReply quiet;
    quiet.stopped = true;
    client->Push(quiet);
    EXPECT_EQ(clock->PollOnce(), TimeManager::PollResult::Stopped);
    EXPECT_EQ(clock->ErrorCount(), 0);
    EXPECT_FALSE(clock->HasReachedServer());
}

TEST_F(TimePoll, AsksTheFirstHostAsWritten) {
    struct Case {
        const char* hosts;
        const char* host;
        int port;
    } cases[] = {
        {"10.1.2.3:1313, b, c", "10.1.2.3", 1313},
        {"time.example", "time.example", 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hosts);
        TimeManager* clock = Start({{"time.hosts", c.hosts}});
        auto client = std::make_shared<ScriptedClient>();
        clock->SetDaytimeClient(client);
        clock->SetSERVERINDEX(2);  // brings the index into range, takes nothing
        EXPECT_EQ(clock->SERVERINDEX(), 0);
        // The script is empty, so both polls fail. The second must still ask the first entry: a
        // failure does not move on to "b".
        clock->PollOnce();
        clock->PollOnce();
        ASSERT_EQ(client->asked.size(), 2u);
        for (const auto& [host, port] : client->asked) {
            EXPECT_EQ(host, c.host);
            EXPECT_EQ(port, c.port);
        }
    }
}

TEST_F(TimePoll, UnusableHostEntryFailsWithoutAsking) {
    // Port 99999 is above 65535, so the entry fails to parse and the poll ends before the client
    // is called. That is why calls stays at 0.
    for (const char* hosts : {"host:99999", ""}) {
        SCOPED_TRACE(hosts);
        TimeManager* clock = Start({{"time.hosts", hosts}});
        auto client = std::make_shared<ScriptedClient>();
        clock->SetDaytimeClient(client);
        EXPECT_EQ(clock->PollOnce(), TimeManager::PollResult::Failure);
        EXPECT_EQ(client->calls.load(), 0);
        EXPECT_TRUE(h->LogContains("Time server poll failed"));
    }
}

// ---------------------------------------------------------------------------
// Lying servers
// ---------------------------------------------------------------------------
// A held server time, then a lie: disputed until it is told three times in a
// row; an honest answer between lies starts the count again.
TEST_F(TimeLiar, ALieIsTakenOnlyWhenThreeAnswersInARowAgree) {
    // The six-minute cases sit near the limit. When the last run of lies begins now is 12:35:56,
    // so the lie 12:40:57 is 5 min 1 s ahead, just outside the five minutes that are accepted at
    // once. All lies fall in years the clock allows, so they are judged by distance alone.
    struct Case {
        const char* name;
        const char* first;  // the honest time, held first
        const char* honest;  // a minute on
        const char* lie;
        const char* lieStamp;
    } cases[] = {
        {"50 years ahead", "x 21-04-17 12:34:56", "x 21-04-17 12:35:56", "x 71-04-17 12:34:56", "20710417123456"},
        {"26 years behind", "x 41-04-17 12:34:56", "x 41-04-17 12:35:56", "x 15-04-17 12:34:56", "20150417123456"},
        {"6 minutes ahead", "x 21-04-17 12:34:56", "x 21-04-17 12:35:56", "x 21-04-17 12:40:57", "20210417124057"},
        {"6 minutes behind", "x 21-04-17 12:34:56", "x 21-04-17 12:35:56", "x 21-04-17 12:28:56", "20210417122856"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TimeManager* clock = Start({{"time.hosts", "liar"}});
        auto client = std::make_shared<ScriptedClient>();
        clock->SetDaytimeClient(client);
        client->Push(Answer(c.first));
        ASSERT_EQ(clock->PollOnce(), TimeManager::PollResult::Success);
        h->Step(40);
        // No frames run after this, so any later difference from the held stamp would come from a
        // poll.
        const std::string held = clock->Get_LocalTime_By_String();

        // Adds one reply and polls once, so the script is empty again after each call and answers
        // cannot slip out of step.
        auto poll = [&](const char* answer) {
            client->Push(Answer(answer));
            return clock->PollOnce();
        };
        EXPECT_EQ(poll(c.lie), TimeManager::PollResult::Failure);
        EXPECT_EQ(poll(c.lie), TimeManager::PollResult::Failure);
        EXPECT_EQ(clock->Get_LocalTime_By_String(), held);
        EXPECT_EQ(clock->ErrorCount(), 2);
        EXPECT_TRUE(h->LogContains("liar answered"));
        EXPECT_TRUE(h->LogContains("ignored until 2 more answers agree with it"));
        EXPECT_TRUE(h->LogContains("ignored until 1 more answer agrees with it"));

        // The honest answer is 59 s ahead of now and is taken at once. It also clears the two
        // agreeing lies, so the next two are again numbers one and two.
        EXPECT_EQ(poll(c.honest), TimeManager::PollResult::Success);
        EXPECT_EQ(poll(c.lie), TimeManager::PollResult::Failure);
        EXPECT_EQ(poll(c.lie), TimeManager::PollResult::Failure);
        // Four lies have been told by now, but only two since the honest answer, so that answer is
        // still held.
        EXPECT_EQ(clock->ServerTime(), *ParseDaytimeAnswer(c.honest));

        // The third lie in a row is believed. This lets a clock that was first set wrongly come
        // right again without a restart.
        EXPECT_EQ(poll(c.lie), TimeManager::PollResult::Success);
        EXPECT_EQ(clock->Get_LocalTime_By_String(), c.lieStamp);
        EXPECT_EQ(clock->ErrorCount(), 0);
        EXPECT_TRUE(h->LogContains("the game clock moves there"));
    }
}

TEST_F(TimeLiar, AnswersCloseToNowAreTakenAtOnce) {
    // The second answer is compared with where now should be by then, not with the held answer
    // itself. After eight hours without frames the clock still says 12:34:56, yet 20:34:56 is
    // accepted because the device's clock moved on by the same eight hours.
    struct Case {
        const char* name;
        double framesSeconds;  // counted in "Main" since the held answer
        double deviceSeconds;  // the device's clock moved on meanwhile
        const char* answer;
    } cases[] = {
        {"5 minutes ahead", 0, 0, "x 21-04-17 12:39:56"},
        {"5 minutes behind", 0, 0, "x 21-04-17 12:29:56"},
        {"an hour counted in frames", 3600, 3600, "x 21-04-17 13:34:56"},
        // Suspended: no frames ran, the device's clock went on.
        {"8 hours suspended", 0, 8 * 3600, "x 21-04-17 20:34:56"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TimeManager* clock = Start({{"time.hosts", "a"}});
        auto client = std::make_shared<ScriptedClient>(std::deque<DaytimeReply>{Answer(kNist), Answer(c.answer)});
        clock->SetDaytimeClient(client);
        ASSERT_EQ(clock->PollOnce(), TimeManager::PollResult::Success);
        // Quarter-second frames keep the hour to 3600 * 4 = 14400 steps, and 0.25 is exact in
        // binary, so the sum does not drift. Cases with no frame seconds step zero times.
        h->frameTime = 0.25f;
        h->Step(static_cast<int>(c.framesSeconds * 4));
        DeviceClock::Advance(c.deviceSeconds);
        EXPECT_EQ(clock->PollOnce(), TimeManager::PollResult::Success);
        EXPECT_EQ(clock->ServerTime(), *ParseDaytimeAnswer(c.answer));
        DeviceClock::SetFixedUtc(kDevice);
        h->frameTime = 0.025f;
    }
}

TEST_F(TimeLiar, AnswersOutsideThePlayableYearsAreRefused) {
    // The years are tested to the second at both ends: 2014-12-31 23:59:59 is refused and
    // 2015-01-01 00:00:00 taken. A first answer may be far from the device's 2024, because there
    // is no held server time yet to dispute it.
    struct Case {
        const char* answer;
        bool taken;
    } cases[] = {
        {"x 14-12-31 23:59:59", false},
        {"x 00-01-01 00:00:00", false},
        {"x 15-01-01 00:00:00", true},
        {"x 99-12-31 23:59:59", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        TimeManager* clock = Start({{"time.hosts", "a"}});
        auto client = std::make_shared<ScriptedClient>(std::deque<DaytimeReply>{Answer(c.answer)});
        clock->SetDaytimeClient(client);
        EXPECT_EQ(clock->PollOnce() == TimeManager::PollResult::Success, c.taken);
        EXPECT_EQ(clock->ServerTime().IsNone(), !c.taken);
        EXPECT_EQ(h->LogContains("outside the years 2015 to 2100; refused"), !c.taken);
        if (!c.taken) EXPECT_EQ(clock->Get_LocalTime_By_DateTime(), kDevice);
    }

    // Told again and again, such a year is still refused.
    TimeManager* clock = Start({{"time.hosts", "a"}});
    auto client = std::make_shared<ScriptedClient>();
    clock->SetDaytimeClient(client);
    client->Push(Answer(kNist));
    ASSERT_EQ(clock->PollOnce(), TimeManager::PollResult::Success);
    // Four equal answers are more than the three in a row that would win for an allowed year, so
    // this shows that the year is checked apart from the agreement count.
    for (int i = 0; i < 4; ++i) {
        client->Push(Answer("x 10-04-17 12:34:56"));
        EXPECT_EQ(clock->PollOnce(), TimeManager::PollResult::Failure);
    }
    EXPECT_EQ(clock->Get_LocalTime_By_DateTime(), kNistTime);
}

// Bytes from outside (answers, host settings, saved stamps) reach the log
// masked, from the worker thread too.
TEST_F(TimeLiar, LogLinesMaskBytesThatAreNoUtf8) {
    // The UTF-8 form of U+FFFD, the replacement character that stands in the log for bytes that
    // cannot be decoded.
    const std::string fffd = "\xEF\xBF\xBD";
    // Bytes that can start no valid character are replaced one by one, so C0 AF gives two marks
    // and ED A0 80 gives three. E2 82 is the valid beginning of a three-byte character cut short,
    // and gives a single mark.
    struct Case {
        const char* name;
        std::string answer;
        std::string logged;  // expected in a log line
    } cases[] = {
        {"stray bytes, no space", "\xFF\xFE\x80garbage", fffd + fffd + fffd + "garbage"},
        {"overlong in the date", "59000 \xC0\xAF-04-17 12:34:56 UTC", fffd + fffd + "-04-17"},
        {"truncated at the end", "59000 21-04-17 12:34:\xE2\x82", "12:34:" + fffd},
        {"a surrogate", "\xED\xA0\x80 x", fffd + fffd + fffd + " x"},
        {"valid text stays", "h\xC3\xA9llo w\xC3\xB6rld", "h\xC3\xA9llo w\xC3\xB6rld"},
    };
    // Masking leaves valid text unchanged, so a line that would differ after masking still holds
    // raw bytes.
    auto allValid = [] {
        for (const auto& l : engine::Debug::lines())
            if (engine::MaskInvalidUtf8(l.text) != l.text) return false;
        return true;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TimeManager* clock = Start({{"time.hosts", "a"}});
        auto client = std::make_shared<ScriptedClient>(std::deque<DaytimeReply>{Answer(c.answer)});
        clock->SetDaytimeClient(client);
        EXPECT_EQ(clock->PollOnce(), TimeManager::PollResult::Failure);
        EXPECT_TRUE(h->LogContains(c.logged));
        EXPECT_TRUE(allValid());
    }

    // The port is out of range, so the entry itself is quoted in the failure message. This takes
    // the host setting's bytes to the log without any client.
    TimeManager* clock = Start({{"time.hosts", "ti\xFFme:99999"}});
    clock->PollOnce();
    EXPECT_TRUE(h->LogContains("ti" + fffd + "me:99999"));
    clock->Calculate_TimeDiff(std::string("2021\xF5"));
    EXPECT_TRUE(h->LogContains("\"2021" + fffd + "\" is not a time stamp"));
    EXPECT_TRUE(allValid());

    // The earlier engine is destroyed here, and the old clock with it, so the pointer is assigned
    // again.
    clock = Start({{"time.hosts", "a"}});
    auto client = std::make_shared<ScriptedClient>(std::deque<DaytimeReply>{Answer("\xFFworker")});
    clock->SetDaytimeClient(client);
    clock->StartWorker();
    // The default pause of 60 s keeps a second poll away, so the count stays at 1 once it is
    // reached.
    ASSERT_TRUE(WaitUntil([&] { return clock->ErrorCount() == 1; }));
    clock->StopWorker();
    // Lines logged by the worker are passed to the main thread and show up when a frame runs, so
    // one step is needed before looking for them.
    h->Step();
    EXPECT_TRUE(h->LogContains(fffd + "worker"));
    EXPECT_TRUE(allValid());
}

TEST_F(TimeWorker, PollsAtOnceThenPausesUntilStopped) {
    TimeManager* clock = Start({{"time.hosts", "a"}});
    auto client = std::make_shared<ScriptedClient>(std::deque<DaytimeReply>{Answer(kNist)});
    clock->SetDaytimeClient(client);
    clock->StartWorker();

    // The worker's answer reaches the main thread's now.
    ASSERT_TRUE(WaitUntil([&] { return !clock->ServerTime().IsNone(); }));
    EXPECT_EQ(clock->Get_LocalTime_By_DateTime(), kNistTime);
    std::this_thread::sleep_for(50ms);
    // The script held one reply, so a second poll within these 50 ms would have been a failure as
    // well as an extra call.
    EXPECT_EQ(client->calls.load(), 1);  // in its 60 s pause

    auto start = SteadyClock::now();
    clock->StopWorker();
    // Far below the 60 s pause, so the stop must wake the worker and not wait for the pause to
    // end.
    EXPECT_LT(MsSince(start), 100.0);
    EXPECT_FALSE(clock->IsWorkerRunning());

    // Repeats after each pause; its log lines arrive on the main thread.
    clock->SetPollInterval(5ms);
    clock->StartWorker();
    // One of the four calls comes from the first run, so the restarted worker has polled at least
    // three times. The script is used up, so each of those fails.
    ASSERT_TRUE(WaitUntil([&] { return client->calls.load() >= 4; }));
    clock->StopWorker();
    h->Step();
    EXPECT_TRUE(h->LogContains("no reply scripted"));
    // The single step above adds one 25 ms frame. The failed polls have neither moved the server's
    // time nor sent the clock back to the device's.
    EXPECT_EQ(clock->Get_LocalTime_By_DateTime(), kNistTime.AddSeconds(0.025));
}

TEST_F(TimeWorker, StopsAtOnceWhileTheClientIsBusy) {
    TimeManager* clock = Start({{"time.hosts", "a"}});
    auto client = std::make_shared<ScriptedClient>(std::deque<DaytimeReply>{}, true);
    clock->SetDaytimeClient(client);
    clock->StartWorker();
    ASSERT_TRUE(WaitUntil([&] { return client->calls.load() == 1; }));
    auto start = SteadyClock::now();
    // The client is waiting inside Fetch, so this returns quickly only if the worker's stop
    // request reaches the token the client was given.
    clock->SetEnabled(false);
    EXPECT_LT(MsSince(start), 100.0);
    EXPECT_FALSE(clock->IsWorkerRunning());
    EXPECT_EQ(clock->ErrorCount(), 0);  // a stop is no failed poll

    // Enabling the clock starts a worker only when the setting asks for one. The worker stopped
    // above was started by hand, so it does not come back.
    clock->SetEnabled(true);  // time.worker is off: stays off
    EXPECT_FALSE(clock->IsWorkerRunning());
}

// ---------------------------------------------------------------------------
// Stamps
// ---------------------------------------------------------------------------
TEST_F(TimeStamp, DestTimeDropsTheFractionOfTheSum) {
    // The seconds are added first and the fraction cut off afterwards: 56.6 + 0.4 = 57.0 gives 57,
    // while 56.2 - 0.4 = 55.8 gives 55. For 2.0005 the amount is rounded to 2.001 s, so 56.999 +
    // 2.001 = 59.000 gives 59; unrounded, the sum would stay just under 59.
    struct Case {
        DateTime now;
        float seconds;
        const char* stamp;
    } cases[] = {
        {DateTime(2021, 4, 17, 12, 34, 56, 500, DateTimeKind::Utc), 0.4f, "20210417123456"},
        {DateTime(2021, 4, 17, 12, 34, 56, 600, DateTimeKind::Utc), 0.4f, "20210417123457"},
        {DateTime(2021, 4, 17, 12, 34, 56, 200, DateTimeKind::Utc), 0.4f, "20210417123456"},
        {DateTime(2021, 4, 17, 12, 34, 56, 200, DateTimeKind::Utc), -0.4f, "20210417123455"},
        // 2.0005f is 2.00049996...: read to 7 digits, then halves away from zero.
        {DateTime(2021, 4, 17, 12, 34, 56, 999, DateTimeKind::Utc), 2.0005f, "20210417123459"},
        {DateTime(2021, 4, 17, 12, 34, 56, 0, DateTimeKind::Utc), 3600.0f, "20210417133456"},
        {DateTime(2035, 12, 31, 23, 59, 59, 500, DateTimeKind::Utc), 0.5f, "20360101000000"},
    };
    TimeManager* clock = Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stamp);
        // No server has been polled, so now is the device's clock and each case can set it to the
        // millisecond.
        DeviceClock::SetFixedUtc(c.now);
        EXPECT_EQ(clock->Calculate_DestTime(c.seconds), c.stamp);
    }
}

TEST_F(TimeStamp, DestTimeFromAStamp) {
    // A stamp holds whole seconds, so adding 0.9 s to one changes nothing. A stamp with thirteen
    // digits, a 30th of February or a sum beyond year 9999 gives an empty string and not an
    // exception.
    struct Case {
        const char* stamp;
        float seconds;
        const char* result;
    } cases[] = {
        {"20210417123456", 3600.0f, "20210417133456"},
        {"20210417123456", 0.9f, "20210417123456"},
        {"20210417123456", -1.0f, "20210417123455"},
        {"20210228235959", 1.0f, "20210301000000"},
        {"", 5.0f, ""},
        {"2021041712345", 5.0f, ""},
        {"20210230000000", 1.0f, ""},
        {"99991231235959", 1.0f, ""},  // past the calendar
    };
    TimeManager* clock = Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stamp);
        EXPECT_EQ(clock->Calculate_DestTime(c.stamp, c.seconds), c.result);
    }
    // The two failures are logged differently: one stamp cannot be read at all, the other is valid
    // but its sum leaves the calendar.
    EXPECT_TRUE(h->LogContains("\"20210230000000\" is not a time stamp"));
    EXPECT_TRUE(h->LogContains("Calculate_DestTime: 99991231235959"));
}

TEST_F(TimeStamp, TimeDiffFromNow) {
    TimeManager* clock = Start();
    DeviceClock::SetFixedUtc(DateTime(2021, 4, 17, 12, 34, 56, 250, DateTimeKind::Utc));
    // The result is the stamp minus now, so past stamps are negative. Now keeps its fraction:
    // 13:34:56 less 12:34:56.250 is 3599.75 s. Text that is no stamp gives 0, the same as a stamp
    // equal to now, so callers cannot tell the two apart from the number.
    struct Case {
        const char* stamp;
        double seconds;
    } cases[] = {
        {"20210417133456", 3599.75},  // an hour on, less now's fraction
        {"20210417123456", -0.25},
        {"20210416123456", -86400.25},
        {"", 0.0},
        {"garbage", 0.0},
        {" 20210417133456", 0.0},
        {"2021-04-17 13:34", 0.0},
        {"20211341000000", 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stamp);
        // The explicit std::string selects the overload for stamps; there is another one that
        // takes a DateTime.
        EXPECT_DOUBLE_EQ(clock->Calculate_TimeDiff(std::string(c.stamp)), c.seconds);
    }
    EXPECT_DOUBLE_EQ(clock->Calculate_TimeDiff(DateTime(2021, 4, 17, 12, 35, 0, DateTimeKind::Utc)), 3.75);
    // The stamp of now + an hour, read back.
    EXPECT_NEAR(clock->Calculate_TimeDiff(clock->Calculate_DestTime(3600.0f)), 3600.0, 1.0);
}

TEST_F(TimeStamp, TimeDiffBetweenTwo) {
    TimeManager* clock = Start();
    // The result is the second time minus the first, so swapping the two only changes the sign.
    EXPECT_DOUBLE_EQ(clock->Calculate_TimeDiff("20210417123456", "20210417133456"), 3600.0);
    EXPECT_DOUBLE_EQ(clock->Calculate_TimeDiff("20210417133456", "20210417123456"), -3600.0);
    EXPECT_DOUBLE_EQ(clock->Calculate_TimeDiff("20201231235959", "20210101000000"), 1.0);
    // One unreadable stamp on either side is enough to make the result 0.
    for (auto [a, b] : {std::pair{"", "20210417123456"}, std::pair{"20210417123456", "x"}}) {
        SCOPED_TRACE(std::string(a) + " / " + b);
        EXPECT_EQ(clock->Calculate_TimeDiff(std::string(a), std::string(b)), 0.0);
    }
    EXPECT_TRUE(h->LogContains("is not two time stamps"));
    EXPECT_DOUBLE_EQ(clock->Calculate_TimeDiff(kNistTime, kNistTime.AddSeconds(-1.5)), -1.5);
}

// ---------------------------------------------------------------------------
// Scaled frame time
// ---------------------------------------------------------------------------
TEST_F(TimeScale, PauseTwiceResumeOnceRestores) {
    TimeManager* clock = Start();
    clock->SetTIME_SCALE(2.0f);
    clock->Pause();
    // The second pause must not store the current 0 as the scale to go back to, or Resume would
    // leave the game standing still.
    clock->Pause();
    EXPECT_EQ(clock->TIME_SCALE(), 0.0f);
    h->Step();
    EXPECT_EQ(clock->DELTA_TIME(), 0.0f);
    EXPECT_EQ(clock->DELTA_TIME_SEPRATE(), 0.0f);
    EXPECT_FLOAT_EQ(clock->DELTA_TIME_HALL(), h->frameTime);  // the hall is never paused
    clock->Resume();
    EXPECT_EQ(clock->TIME_SCALE(), 2.0f);
    // No frame has run since Resume, so the scale is applied when the value is read and a change
    // takes effect within the same frame.
    EXPECT_FLOAT_EQ(clock->DELTA_TIME(), 2.0f * h->frameTime);
}

TEST_F(TimeScale, SetWhilePausedHoldsAndIsRestored) {
    TimeManager* clock = Start();
    clock->Pause();
    // Setting a scale during a pause ends the standstill at once and replaces the scale remembered
    // by Pause. The later Pause and Resume therefore come back to 0.5 and not to the scale from
    // before the first pause.
    clock->SetTIME_SCALE(0.5f);
    h->Step();
    EXPECT_FLOAT_EQ(clock->DELTA_TIME(), 0.5f * h->frameTime);
    clock->Pause();
    clock->Resume();
    EXPECT_EQ(clock->TIME_SCALE(), 0.5f);
}

TEST_F(TimeScale, EveryReaderSeesThisFramesValue) {
    // The reader comes first in the scene: the clock must still run before it.
    TimeManager* clock = Start({}, "Main",
                               Json::array({Json{{"name", "Reader"}, {"components", Json::array({Json{{"type", "TimeDeltaReader"}}})}},
                                            Json{{"name", "TimeManager"}, {"components", Json::array({Json{{"type", "TimeManager"}}})}}}));
    auto* reader = h->Find("Reader")->GetComponent<TimeDeltaReader>();
    // The clock must be the one from the scene. If instance() had made another, the order of
    // objects set up above would prove nothing.
    ASSERT_EQ(clock->gameObject()->name(), "TimeManager");
    // The frame times all differ, so a value one frame old is noticed: a reader that ran before
    // the clock would record 0.01 in the second frame, where 0.05 is expected.
    const float frames[] = {0.01f, 0.05f, 0.02f};
    for (float dt : frames) {
        h->frameTime = dt;
        h->Step();
    }
    ASSERT_EQ(reader->seen.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(reader->seen[i], frames[i]);
}

// ---------------------------------------------------------------------------
// Creation and the script command
// ---------------------------------------------------------------------------
TEST_F(TimeCreation, SecondClockDestroysItself) {
    // The worker needs an address to ask. A refused one on loopback keeps the test off the network
    // and fails quickly.
    TimeManager* first = Start({{"time.hosts", RefusedAddress()}, {"time.worker", "true"}});
    EXPECT_TRUE(first->IsWorkerRunning());
    engine::GameObject* other = engine::GameObject::Create("Another clock");
    TimeManager* second = other->AddComponent<TimeManager>();
    // The setting turns the worker on, yet the second clock must not start one even for the moment
    // before it is destroyed.
    EXPECT_FALSE(second->IsWorkerRunning());
    // The destruction takes effect during the frame, so the check comes after a step. Only the
    // component goes; its object is still there to be asked.
    h->Step();
    EXPECT_EQ(other->GetComponent<TimeManager>(), nullptr);
    EXPECT_EQ(TimeManager::instance(), first);
    EXPECT_EQ(engine::FindObjectsOfType<TimeManager>().size(), 1u);
}

TEST_F(TimeCreation, ScriptNowPrintsTheStamp) {
    // The setup of Start is repeated here without its final instance() call, which would create
    // the clock that this test needs to be absent.
    auto options = testing_support::Options();
    options.settings["time.worker"] = "false";
    h.reset();
    h = std::make_unique<engine::Harness>(options);
    h->engine().LoadSceneFromJson("Main", Json{{"objects", Json::array()}});
    ASSERT_EQ(engine::FindObjectOfType<TimeManager>(), nullptr);

    std::ostringstream out;
    engine::ScriptRunner runner(*h, out);
    std::istringstream script("now\n");
    EXPECT_EQ(runner.Run(script), 0);
    // No server was polled, so the command prints kDevice as a stamp.
    EXPECT_NE(out.str().find("20240101000000\n"), std::string::npos) << out.str();
    // The scene had no clock before the script ran, so the command itself brought it into being.
    EXPECT_NE(engine::FindObjectOfType<TimeManager>(), nullptr);
}
