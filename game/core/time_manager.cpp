/*
 * Keeps the game clock: the last admitted server time plus the frame seconds counted since, or the
 * device's UTC clock while no server time is held. A worker thread polls a daytime server; an
 * answer goes through PollWith, then Admit, and Adopt makes it the new base. m_pairMutex guards
 * the base and its counted seconds, which both threads touch, while m_pollMutex lets one poll run
 * at a time and covers the dispute state. Awake must come before the worker starts, since it fills
 * the host list. Stamp arithmetic, frame time and pausing sit on top.
 */
#include "game/core/time_manager.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>
#include <ostream>

#include "engine/core/harness.h"
#include "engine/text/format.h"
#include "engine/text/text.h"

using engine::DateTime;
using engine::DateTimeKind;
using engine::TimeSpan;

namespace {

bool ParseStamp(const std::string& text, DateTime& out) {
    return engine::TryParseExact(text, engine::DatePatterns::Compact, out, DateTimeKind::Utc);
}

std::string ToStamp(const DateTime& t) { return engine::Format(t, engine::DatePatterns::Compact); }

std::string LogDate(const DateTime& t) { return engine::Format(t, "yyyy-MM-dd HH:mm:ss"); }

// "1,200 s ahead of" / "90 s behind", for a seconds offset.
std::string OffText(double seconds) {
    return engine::Format("{0:N0}", std::abs(seconds)) + (seconds >= 0.0 ? " s ahead of" : " s behind");
}

// Float seconds read to 7 significant digits (what a float prints as), then
// to the millisecond; the stamp drops the fraction. Nothing when the sum leaves the
// calendar or the seconds are not a number.
std::optional<std::string> OffsetStamp(const DateTime& base, float seconds) {
    // The sum carries over midnight and the fraction is cut, not rounded: 23:59:30 plus 45.7
    // seconds gives the stamp of 00:00:15 on the next day.
    try {
        return ToStamp(base.Add(TimeSpan::FromSeconds(engine::RoundToSignificant7(seconds))));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Runs during static initialisation, so both settings are defined before Awake and OnEnable read
// them.
[[maybe_unused]] const bool s_declared = [] {
    engine::Config::Define("time.hosts", "time.nist.gov,time-a.nist.gov,time-b.nist.gov",
                           "daytime servers (RFC 867) of the game clock, host or host:port (port 13 by default), "
                           "comma-separated; the clock asks the first",
                           false, engine::Config::Kind::List);
    engine::Config::Define(
        "time.worker", "true",
        "start the game clock's daytime worker when the clock is created (off: polls only on request)", false,
        engine::Config::Kind::Bool);
    engine::RegisterScriptExtension([](engine::ScriptRunner& runner) {
        runner.AddCommand("now", {"now", "prints the game clock's time stamp (yyyyMMddHHmmss)"},
                          [](const engine::ScriptRunner::Args& args, std::ostream& out) -> std::string {
                              if (!args.empty()) return "now takes no arguments";
                              out << TimeManager::instance()->Get_LocalTime_By_String() << "\n";
                              return "";
                          });
    });
    return true;
}();

}  // namespace

ENGINE_REGISTER(TimeManager) {
    // First in every frame, so every reader of DELTA_TIME sees this frame's value.
    t.Order(-1000);
    t.Field("m_fDeltaTime", &TimeManager::m_fDeltaTime);
    t.Field("m_fTimeScale", &TimeManager::m_fTimeScale);
    t.Field("m_fOriginTimeScale", &TimeManager::m_fOriginTimeScale);
    t.Field("m_fTimeScale_Hall", &TimeManager::m_fTimeScale_Hall);
    t.Field("m_fOriginTimeScale_Hall", &TimeManager::m_fOriginTimeScale_Hall);
}

TimeManager::TimeManager() = default;

// Ends the thread before any member is destroyed, because WorkerLoop uses the mutexes and the wait
// condition through this.
TimeManager::~TimeManager() { StopWorker(); }

// ---- life cycle ----------------------------------------------------------

void TimeManager::Awake() {
    m_engine = &engine::Engine::Current();
    m_mainThread = std::this_thread::get_id();
    if (TimeManager* live = instance(); live && live != this) {
        // The flag outlasts this call: OnEnable, Update and StartWorker test it, so a second
        // instance neither polls nor counts time.
        m_bDuplicate = true;
        engine::Destroy(this);
        return;
    }
    // Read once, before OnEnable can start the worker. Polls read this list without a lock, so it
    // must not change while the worker runs.
    m_strServerUrl = engine::Config::GetList("time.hosts");
}

void TimeManager::OnEnable() {
    if (!m_bDuplicate && engine::Config::GetBool("time.worker")) StartWorker();
}

void TimeManager::OnDisable() { StopWorker(); }
void TimeManager::OnDestroy() { StopWorker(); }
void TimeManager::OnApplicationQuit() { StopWorker(); }

void TimeManager::Update() {
    if (m_bDuplicate) return;
    const float dt = engine::Time::deltaTime();
    m_fDeltaTime = dt;
    // Time spent outside "Main" (or suspended) is made good by the next poll.
    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    if (scene && scene->name() == "Main") {
        // The worker replaces the base and zeroes this count in Adopt, so the addition needs the
        // same lock.
        std::lock_guard<std::mutex> lock(m_pairMutex);
        m_fServerTimeCompensite += dt;
    }
}

// ---- scaled frame time ---------------------------------------------------

float TimeManager::DELTA_TIME_SEPRATE() const { return engine::Time::deltaTime() * m_fTimeScale; }

// Writes the saved scale too, so a later Resume keeps this value; a nonzero value set during a
// pause ends the pause.
void TimeManager::SetTIME_SCALE(float value) {
    m_fTimeScale = value;
    m_fOriginTimeScale = value;
}

void TimeManager::Pause() {
    // A second Pause must not save the 0 as the scale to return to. With scale 2, Pause, Pause,
    // Resume gives 2 again.
    if (m_fTimeScale == 0.0f) return;
    m_fOriginTimeScale = m_fTimeScale;
    m_fTimeScale = 0.0f;
}

void TimeManager::Resume() { m_fTimeScale = m_fOriginTimeScale; }

void TimeManager::SetSERVERINDEX(int) {
    const int count = static_cast<int>(m_strServerUrl.size());
    int index = iServerIndex.load();
    if (index >= count) index = 0;
    else if (index < 0) index = count > 0 ? count - 1 : 0;
    iServerIndex = index;
}

// ---- now and stamps ------------------------------------------------------

std::string TimeManager::Get_GameDay_By_String() const {
    constexpr double kGameDayOffsetHours = 9.0;
    // The game day runs nine hours ahead of UTC, so it changes at 15:00 UTC: 16:00 UTC already
    // gives 01:00 of the next day.
    return ToStamp(Get_LocalTime_By_DateTime().AddHours(kGameDayOffsetHours));
}

// Reads the leading yyyyMMdd as one integer, so a later date compares greater. An empty stamp
// gives -1 without a warning, a malformed one gives -1 with it.
int TimeManager::DateNumber(const std::string& stamp) {
    if (stamp.empty()) return -1;
    int date = 0;
    if (stamp.size() < 8 || !engine::TryParseInt(stamp.substr(0, 8), date)) {
        engine::Debug::LogWarning("TimeManager: \"" + engine::MaskInvalidUtf8(stamp) + "\" is no date stamp");
        return -1;
    }
    return date;
}

DateTime TimeManager::Get_LocalTime_By_DateTime() const {
    DateTime server;
    double counted;
    {
        // Both values are copied under one lock; a new base paired with the old count would put
        // now ahead by everything counted before the poll.
        std::lock_guard<std::mutex> lock(m_pairMutex);
        server = m_serverTime;
        counted = m_fServerTimeCompensite;
    }
    if (server.IsNone()) return engine::DeviceClock::UtcNow();
    try {
        // A base of 12:00:00 with 90 seconds counted gives 12:01:30. If the sum leaves the
        // calendar, the base alone is returned.
        return server.AddSeconds(counted).SpecifyKind(DateTimeKind::Utc);
    } catch (const std::exception&) {
        return server;
    }
}

std::string TimeManager::Get_LocalTime_By_String() const { return ToStamp(Get_LocalTime_By_DateTime()); }

// Seconds from now until the stamp: positive for a future time, negative for a past one. The 0 for
// an unreadable stamp therefore looks the same as a timer that ends right now.
double TimeManager::Calculate_TimeDiff(const std::string& stamp) const {
    DateTime t;
    if (!ParseStamp(stamp, t)) {
        // "" is how records say "no timer"; a bad stamp is logged once in a
        // row, since timers ask every frame.
        if (!stamp.empty() && stamp != m_strLastBadStamp) {
            // Just the latest bad stamp is remembered, so two bad stamps asked for in turn are
            // logged each time.
            m_strLastBadStamp = stamp;
            Log("Calculate_TimeDiff: \"" + stamp + "\" is not a time stamp yyyyMMddHHmmss; 0 seconds", true);
        }
        return 0.0;
    }
    return Calculate_TimeDiff(t);
}

double TimeManager::Calculate_TimeDiff(const DateTime& time) const {
    return (time - Get_LocalTime_By_DateTime()).TotalSeconds();
}

double TimeManager::Calculate_TimeDiff(const std::string& a, const std::string& b) const {
    DateTime ta, tb;
    if (!ParseStamp(a, ta) || !ParseStamp(b, tb)) {
        Log("Calculate_TimeDiff: \"" + a + "\" to \"" + b + "\" is not two time stamps yyyyMMddHHmmss; 0 seconds", true);
        return 0.0;
    }
    return Calculate_TimeDiff(ta, tb);
}

// Counts from the first time to the second, so a = 12:00:00 and b = 12:01:00 give 60, and swapping
// them gives -60.
double TimeManager::Calculate_TimeDiff(const DateTime& a, const DateTime& b) const { return (b - a).TotalSeconds(); }

std::string TimeManager::Calculate_DestTime(float seconds) const {
    if (auto stamp = OffsetStamp(Get_LocalTime_By_DateTime(), seconds)) return *stamp;
    Log("Calculate_DestTime: now + " + engine::ToText(seconds) + " s is no date; empty stamp", true);
    return "";
}

std::string TimeManager::Calculate_DestTime(const std::string& stamp, float seconds) const {
    DateTime base;
    if (!ParseStamp(stamp, base)) {
        Log("Calculate_DestTime: \"" + stamp + "\" is not a time stamp yyyyMMddHHmmss; empty stamp", true);
        return "";
    }
    if (auto result = OffsetStamp(base, seconds)) return *result;
    Log("Calculate_DestTime: " + stamp + " + " + engine::ToText(seconds) + " s is no date; empty stamp", true);
    return "";
}

// ---- the worker ----------------------------------------------------------

void TimeManager::StartWorker() {
    // Does nothing while a worker exists, so repeated enables never start a second one.
    if (m_bDuplicate || m_getTimeThread.joinable()) return;
    if (!m_client) m_client = std::make_shared<TcpDaytimeClient>();
    // The thread holds its own reference to the client, which keeps it alive for the whole loop
    // whatever happens to m_client.
    m_getTimeThread = std::jthread([this, client = m_client](std::stop_token stop) { WorkerLoop(stop, client); });
}

// Blocks until the poll in progress has ended, and does nothing without a worker, so the shutdown
// callbacks and the destructor can each call it. The worker itself must not, as it would be
// joining itself.
void TimeManager::StopWorker() {
    if (!m_getTimeThread.joinable()) return;
    // Wakes the pause (the wait watches the token) and any connect or read
    // (the client's stop callback).
    m_getTimeThread.request_stop();
    m_getTimeThread.join();
    m_getTimeThread = std::jthread();
}

void TimeManager::SetDaytimeClient(std::shared_ptr<DaytimeClient> client) {
    const bool running = IsWorkerRunning();
    // Has to come before the lock: a worker waiting for m_pollMutex could never finish, and the
    // join would hang.
    StopWorker();
    std::lock_guard<std::mutex> lock(m_pollMutex);
    // A null client brings back the TCP client, which the next StartWorker or PollOnce creates.
    m_client = std::move(client);
    // m_pollMutex is still held here, so StartWorker must not take it; the new worker's first poll
    // waits until this method returns.
    if (running) StartWorker();
}

void TimeManager::WorkerLoop(std::stop_token stop, std::shared_ptr<DaytimeClient> client) {
    while (!stop.stop_requested()) {
        {
            // Held for the poll but released before the pause, so PollOnce can run between two
            // rounds.
            std::lock_guard<std::mutex> lock(m_pollMutex);
            // An exception leaving the thread function would terminate the program, so it is
            // counted as a failed poll instead.
            try {
                PollWith(*client, stop);
            } catch (const std::exception& e) {
                RecordFailure(e.what());
            } catch (...) {
                RecordFailure("unknown error");
            }
        }
        std::unique_lock<std::mutex> lock(m_waitMutex);
        // The predicate stays false, so a stray wake-up does not shorten the pause; it ends by
        // timeout or stop request. The interval is read again each round, so a change applies from
        // the next pause.
        m_waitCv.wait_for(lock, stop, std::chrono::milliseconds(m_pollIntervalMs.load()), [] { return false; });
    }
}

// Runs one poll on the calling thread, first waiting for any poll the worker has in progress. It
// blocks for as long as the client's fetch takes.
TimeManager::PollResult TimeManager::PollOnce(std::stop_token stop) {
    std::lock_guard<std::mutex> lock(m_pollMutex);
    if (!m_client) m_client = std::make_shared<TcpDaytimeClient>();
    try {
        return PollWith(*m_client, stop);
    } catch (const std::exception& e) {
        RecordFailure(e.what());
        return PollResult::Failure;
    }
}

TimeManager::PollResult TimeManager::PollWith(DaytimeClient& client, const std::stop_token& stop) {
    // Must precede the clamp below, whose upper bound would be -1 for an empty list.
    if (m_strServerUrl.empty()) {
        RecordFailure("no time server set (time.hosts)");
        return PollResult::Failure;
    }
    // Bounds a copy of the index to the list: with three hosts, 5 reads as 2 and -1 as 0.
    const int index = std::clamp(iServerIndex.load(), 0, static_cast<int>(m_strServerUrl.size()) - 1);
    const std::string& entry = m_strServerUrl[index];
    std::string host;
    int port = kDaytimePort;
    if (!ParseDaytimeHost(entry, host, port)) {
        RecordFailure("\"" + entry + "\" is not host or host:port");
        return PollResult::Failure;
    }

    DaytimeReply reply = client.Fetch(host, port, stop);
    // Set on connection alone, even if the answer proves unusable; from then on RecordFailure no
    // longer resets the clock.
    if (reply.connected) m_bGetServer = true;
    // A stop is no fault of the server, so it leaves the error count alone.
    if (reply.stopped) return PollResult::Stopped;
    if (!reply.ok) {
        RecordFailure(reply.error);
        return PollResult::Failure;
    }
    std::string why;
    std::optional<DateTime> read = ParseDaytimeAnswer(reply.text, &why);
    if (!read) {
        RecordFailure(why + " (from " + entry + ")");
        return PollResult::Failure;
    }
    if (!Admit(*read, entry)) return PollResult::Failure;
    Adopt(*read);
    return PollResult::Success;
}

bool TimeManager::Admit(const DateTime& answer, const std::string& from) {
    const std::string said = from + " answered " + LogDate(answer);
    // Tested before the dispute state is touched, so an answer outside the years neither adds to a
    // run of agreeing answers nor breaks it.
    if (answer.Year() < kEarliestServerYear || answer.Year() > kLatestServerYear) {
        RecordFailure(said + ", outside the years " + std::to_string(kEarliestServerYear) + " to " +
                      std::to_string(kLatestServerYear) + "; refused");
        return false;
    }
    DateTime held;
    double counted;
    {
        std::lock_guard<std::mutex> lock(m_pairMutex);
        held = m_serverTime;
        counted = m_fServerTimeCompensite;
    }
    // With no base to compare against, the first answer within the years is taken at once.
    if (held.IsNone()) return true;
    const DateTime device = engine::DeviceClock::UtcNow();
    const double sinceHeld = (answer - held).TotalSeconds();
    const double byFrames = sinceHeld - counted;
    const double byDevice = sinceHeld - (device - m_deviceAtServerTime).TotalSeconds();
    // Agreement with either measure is enough, since frames miss time spent outside "Main" and the
    // device clock can be changed. If the answer is 60 seconds past the base, 50 were counted and
    // the device clock moved 60, byFrames is 10 and byDevice is 0, so it is admitted whatever the
    // frames say.
    if (std::abs(byFrames) <= kAgreeSeconds || std::abs(byDevice) <= kAgreeSeconds) {
        // An agreeing answer ends the dispute, so earlier outliers do not count towards a later
        // one.
        m_dispute.reset();
        return true;
    }
    const std::string off = said + ", " + OffText(byFrames) + " the game clock";
    if (Confirmed(answer, device)) {
        Log(off + ", as the " + std::to_string(kConfirmations) + " answers before it; the game clock moves there");
        return true;
    }
    // Confirmed has just returned false, which leaves m_dispute set. If kConfirmations were 2, the
    // first outlier would report 2 missing and the second 1.
    const int missing = kConfirmations + 1 - m_dispute->answers;
    RecordFailure(off + "; ignored until " + std::to_string(missing) + " more " +
                  (missing == 1 ? "answer agrees" : "answers agree") + " with it");
    return false;
}

bool TimeManager::Confirmed(const DateTime& answer, const DateTime& device) {
    // Measured against the device clock, answers taken at different times compare directly: a
    // server 300 seconds ahead stays near 300 at each poll while the device clock runs
    // undisturbed.
    const double offset = (answer - device).TotalSeconds();
    if (m_dispute && std::abs(offset - m_dispute->deviceOffset) <= kAgreeSeconds) ++m_dispute->answers;
    else m_dispute = Dispute{offset, 1};
    // Compared with the latest of the run, so a server that answers each
    // minute never drifts out of its own window.
    m_dispute->deviceOffset = offset;
    // The first outlier counts as 1, so acceptance takes kConfirmations further answers that agree
    // with it.
    if (m_dispute->answers <= kConfirmations) return false;
    m_dispute.reset();
    return true;
}

void TimeManager::Adopt(const DateTime& answer) {
    {
        std::lock_guard<std::mutex> lock(m_pairMutex);
        // The count restarts together with the base because the answer already includes the time
        // that had been counted.
        m_serverTime = answer;
        m_fServerTimeCompensite = 0.0;
    }
    // The device reading that belongs to the new base; Admit measures the device's elapsed time
    // from it. Only polls use it, under m_pollMutex.
    m_deviceAtServerTime = engine::DeviceClock::UtcNow();
    m_iErrorCnt = 0;
}

void TimeManager::RecordFailure(const std::string& why) {
    const int count = ++m_iErrorCnt;
    Log("Time server poll failed: " + why + " (" + std::to_string(count) + " in a row)");
    // Equality makes the fallback run once per streak: with three hosts it comes at the third
    // failure, and later failures only log until Adopt zeroes the count.
    if (count != static_cast<int>(m_strServerUrl.size())) return;
    // A server time once read stays, with the seconds counted since: setting
    // the count back to 0 would throw now back by everything counted so far.
    if (!m_bGetServer) {
        std::lock_guard<std::mutex> lock(m_pairMutex);
        m_serverTime = DateTime::MinValue;
        m_fServerTimeCompensite = 0.0;
        Log("No time server reached; the game clock follows the device's clock");
    }
}

void TimeManager::Log(const std::string& line, bool warning) const {
    // Failure texts can carry bytes from a server's answer, so invalid UTF-8 is masked before
    // logging.
    std::string text = engine::MaskInvalidUtf8(line);
    if (std::this_thread::get_id() == m_mainThread) {
        if (warning) engine::Debug::LogWarning(text);
        else engine::Debug::Log(text);
        return;
    }
    // Other threads hand the line to the engine instead of logging directly. The text is moved
    // into the message, as the caller's string may be gone when it runs.
    if (m_engine) m_engine->PostMessage([text = std::move(text), warning] {
        if (warning) engine::Debug::LogWarning(text);
        else engine::Debug::Log(text);
    });
}

// The bare base without the seconds counted since, so it stands still between polls.
engine::DateTime TimeManager::ServerTime() const {
    std::lock_guard<std::mutex> lock(m_pairMutex);
    return m_serverTime;
}

double TimeManager::ServerTimeCompensite() const {
    std::lock_guard<std::mutex> lock(m_pairMutex);
    return m_fServerTimeCompensite;
}
