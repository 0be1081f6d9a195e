#pragma once
// The game clock: one notion of "now" for every timer, the game's scaled frame
// time, and the worker thread that keeps "now" on a daytime server's time.
//
// Now is UTC: the device's clock until a server has answered, afterwards the
// last server time plus the seconds counted from frame times (only while scene
// "Main" is active) since it was read. Timers persist as the stamp of their
// end, "yyyyMMddHHmmss", and compare it with now.
//
// A server can lie (a broken one, or one the player points the game at), and
// every timer of the save follows now, so answers are judged before they are
// taken:
// - an answer outside the years kEarliestServerYear to kLatestServerYear is
//   refused, the first one included;
// - once a server time is held, an answer more than kAgreeSeconds away from
//   now is disputed: logged and not taken. Now is judged two ways, by the
//   counted frame times and by the device's clock since the held time was
//   read, so an answer after the game was suspended (no frames) still agrees.
//   A disputed answer is taken once kConfirmations further answers in a row
//   agree with it (the same offset from the device's clock, within
//   kAgreeSeconds): a server that was right all along is followed after a
//   few minutes, one lying now and then never.
// Refused and disputed answers count as failed polls. Every log line of the
// clock has bytes that are no UTF-8 masked, since host names, answers and
// stamps come from outside.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "engine/text/datetime.h"
#include "platform/daytime_client.h"
#include "game/core/singleton.h"

class TimeManager : public Singleton<TimeManager> {
    ENGINE_COMPONENT(TimeManager, engine::Component)
public:
    TimeManager();
    ~TimeManager() override;

    // ---- scaled frame time ------------------------------------------------
    float DELTA_TIME() const { return m_fDeltaTime * m_fTimeScale; }
    float DELTA_TIME_HALL() const { return m_fDeltaTime * m_fTimeScale_Hall; }
    // The engine's frame time at the moment of the call (the fixed step inside
    // fixed calls) times the game's scale.
    float DELTA_TIME_SEPRATE() const;
    float TIME_SCALE() const { return m_fTimeScale; }
    // Also what a later Resume restores, so a change made while paused holds.
    void SetTIME_SCALE(float value);
    // A second Pause keeps the factor remembered by the first.
    void Pause();
    void Resume();

    int SERVERINDEX() const { return iServerIndex.load(); }
    // Only brings the index back into the host list's range; the value given
    // is not taken, so the worker keeps asking the first host.
    void SetSERVERINDEX(int value);

    bool FOCUS() const { return m_bFocus; }
    void SetFOCUS(bool value) { m_bFocus = value; }

    // ---- the game's now and stamps ----------------------------------------
    engine::DateTime Get_LocalTime_By_DateTime() const;
    std::string Get_LocalTime_By_String() const;
    // The game day's "yyyyMMddHHmmss": now plus 9 hours, as daily resets,
    // dated rows and event windows read it.
    std::string Get_GameDay_By_String() const;
    // The date number yyyyMMdd of a stamp's first eight digits; -1 (logged
    // unless the stamp is empty) when they are no number.
    static int DateNumber(const std::string& stamp);

    // Seconds from now until the stamp (negative once past); 0 for a stamp that
    // does not parse, "" included.
    double Calculate_TimeDiff(const std::string& stamp) const;
    double Calculate_TimeDiff(const engine::DateTime& time) const;
    // b - a in seconds; 0 (and a log line) when either stamp does not parse.
    double Calculate_TimeDiff(const std::string& a, const std::string& b) const;
    double Calculate_TimeDiff(const engine::DateTime& a, const engine::DateTime& b) const;
    // The stamp of now + seconds: seconds rounded to 7 significant digits, then
    // to the millisecond; the sum's fraction of a second dropped.
    std::string Calculate_DestTime(float seconds) const;
    // The same from a stamp; "" (and a log line) when it does not parse.
    std::string Calculate_DestTime(const std::string& stamp, float seconds) const;

    // ---- the worker -------------------------------------------------------
    // The years the game can have been played in.
    static constexpr int kEarliestServerYear = 2015;
    static constexpr int kLatestServerYear = 2100;
    // How far an answer may be from now and still agree with it (seconds).
    static constexpr double kAgreeSeconds = 300.0;
    // Further answers that must agree with a disputed one before it is taken.
    static constexpr int kConfirmations = 2;

    enum class PollResult { Success, Failure, Stopped };
    // One poll of the first host, on the calling thread: what the worker does
    // each minute. Tests drive the clock with it while the worker is off.
    PollResult PollOnce(std::stop_token stop = {});
    void StartWorker();
    // Returns at once: interrupts the pause and any connect or read.
    void StopWorker();
    bool IsWorkerRunning() const { return m_getTimeThread.joinable(); }
    // Replaces the client; a running worker is restarted with the new one.
    void SetDaytimeClient(std::shared_ptr<DaytimeClient> client);
    void SetPollInterval(std::chrono::milliseconds interval) { m_pollIntervalMs = interval.count(); }

    // ---- state, for tests and tools ---------------------------------------
    // MinValue while no server time is held.
    engine::DateTime ServerTime() const;
    double ServerTimeCompensite() const;
    bool HasReachedServer() const { return m_bGetServer.load(); }
    int ErrorCount() const { return m_iErrorCnt.load(); }
    const std::vector<std::string>& ServerUrls() const { return m_strServerUrl; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

    float m_fDeltaTime = 0.0f;
    float m_fTimeScale = 1.0f;
    float m_fOriginTimeScale = 1.0f;
    float m_fTimeScale_Hall = 1.0f;
    float m_fOriginTimeScale_Hall = 1.0f;

private:
    void WorkerLoop(std::stop_token stop, std::shared_ptr<DaytimeClient> client);
    PollResult PollWith(DaytimeClient& client, const std::stop_token& stop);
    // Whether an answer may become the server time; a refused or disputed one
    // is logged as a failed poll.
    bool Admit(const engine::DateTime& answer, const std::string& from);
    // Whether a disputed answer is now confirmed; keeps count of its run.
    bool Confirmed(const engine::DateTime& answer, const engine::DateTime& device);
    void Adopt(const engine::DateTime& answer);
    void RecordFailure(const std::string& why);
    // Debug log from either thread, bytes that are no UTF-8 masked: the
    // worker's lines go through the engine's message queue, since the log
    // belongs to the main thread.
    void Log(const std::string& line, bool warning = false) const;

    bool m_bDuplicate = false;
    bool m_bFocus = true;
    std::vector<std::string> m_strServerUrl;
    std::atomic<int> iServerIndex{0};

    // The pair that makes up now: always read and written together.
    mutable std::mutex m_pairMutex;
    engine::DateTime m_serverTime;  // MinValue: none
    // Double: while the server stays unreachable the count keeps growing, and
    // a float would stop taking frame times in after a few hours.
    double m_fServerTimeCompensite = 0.0;

    std::atomic<bool> m_bGetServer{false};
    std::atomic<int> m_iErrorCnt{0};

    // Judging answers; touched only under m_pollMutex.
    engine::DateTime m_deviceAtServerTime;  // the device's clock when m_serverTime was read
    struct Dispute {
        double deviceOffset = 0.0;  // the answer minus the device's clock, seconds
        int answers = 0;            // answers in a row with that offset
    };
    std::optional<Dispute> m_dispute;

    std::shared_ptr<DaytimeClient> m_client;
    std::mutex m_pollMutex;  // one poll at a time: worker or a test
    std::mutex m_waitMutex;
    std::condition_variable_any m_waitCv;
    std::atomic<long long> m_pollIntervalMs{60000};
    std::jthread m_getTimeThread;

    engine::Engine* m_engine = nullptr;
    std::thread::id m_mainThread;
    mutable std::string m_strLastBadStamp;
};
