#pragma once
// Timed routines: C++20 coroutines hosted by a component. Starting one runs
// its body at once up to the first wait; the engine resumes it in the frame
// phase its wait belongs to. All waits count engine time.
//
//   engine::Routine Blink() {
//       while (true) { co_await engine::WaitForSeconds(0.5f); Toggle(); }
//   }
//   StartRoutine("Blink", Blink());
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>

namespace engine {

enum class WaitKind { None, Seconds, RealSeconds, Frames, EndOfFrame, FixedStep, Until, Routine };

struct WaitState {
    WaitKind kind = WaitKind::None;
    double until = 0.0;        // Seconds / RealSeconds: engine (or real) time to reach
    uint64_t frame = 0;        // Frames: frame count to reach
    std::function<bool()> predicate;  // Until
    uint64_t routineId = 0;    // Routine: the routine waited for
};

class Routine {
public:
    struct promise_type {
        WaitState wait;
        std::exception_ptr error;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : m_handle(h) {}
    Routine(Routine&& o) noexcept : m_handle(o.m_handle) { o.m_handle = nullptr; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) { Reset(); m_handle = o.m_handle; o.m_handle = nullptr; }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    // Awaiting a routine from another runs it on the same host and waits for it.
    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<promise_type> awaiting);
    void await_resume() const noexcept {}

    Handle Release() { Handle h = m_handle; m_handle = nullptr; return h; }
    bool valid() const { return static_cast<bool>(m_handle); }

private:
    void Reset() { if (m_handle) { m_handle.destroy(); m_handle = nullptr; } }
    Handle m_handle;
};

// A started routine; empty when the start was refused. Stopping through a
// handle whose routine already ended does nothing.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(uint64_t id) : m_id(id) {}
    uint64_t id() const { return m_id; }
    bool empty() const { return m_id == 0; }
    // Still waiting to be resumed (not finished, not stopped).
    bool running() const;
    bool operator==(const RoutineHandle&) const = default;

    bool await_ready() const noexcept { return !running(); }
    void await_suspend(std::coroutine_handle<Routine::promise_type> awaiting) const;
    void await_resume() const noexcept {}

private:
    uint64_t m_id = 0;
};

// Resumes in the first frame whose engine time is at least now + seconds.
struct WaitForSeconds {
    explicit WaitForSeconds(double seconds) : seconds(seconds) {}
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};

// Unscaled real time; unaffected by the engine time scale.
struct WaitForSecondsRealtime {
    explicit WaitForSecondsRealtime(double seconds) : seconds(seconds) {}
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};

// Resumes after the per-frame calls of the N-th next frame.
struct WaitFrames {
    explicit WaitFrames(uint64_t frames = 1) : frames(frames) {}
    uint64_t frames;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};
inline WaitFrames NextFrame() { return WaitFrames(1); }

// Resumes after drawing, at the end of the current frame.
struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};

// Resumes after the next fixed step's fixed calls.
struct WaitForFixedUpdate {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};

// Polled once per frame, after the per-frame calls.
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> predicate) : predicate(std::move(predicate)) {}
    std::function<bool()> predicate;
    bool await_ready() const { return predicate(); }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};
struct WaitWhile : WaitUntil {
    explicit WaitWhile(std::function<bool()> p) : WaitUntil([p = std::move(p)] { return !p(); }) {}
};

}  // namespace engine
