// Timed routines: registration, waits and the per-phase resumption.
#include "engine/core/routine.h"

#include "engine/core/engine_impl.h"

namespace engine {

namespace {
Routine::promise_type& PromiseOf(std::coroutine_handle<Routine::promise_type> h) { return h.promise(); }

uint64_t Register(Engine::Impl& e, Component* host, const std::string& name, Routine::Handle h) {
    auto state = std::make_unique<RoutineState>();
    state->id = ++e.routineCounter;
    state->host = host;
    state->name = name;
    state->coroutine = h;
    uint64_t id = state->id;
    e.routines[id] = std::move(state);
    return id;
}
}  // namespace

RoutineState* Engine::Impl::Routine(uint64_t id) {
    auto it = routines.find(id);
    return it == routines.end() ? nullptr : it->second.get();
}

void Engine::Impl::ResumeRoutine(RoutineState& r) {
    if (r.finished || !r.coroutine || r.coroutine.done()) return;
    uint64_t previous = currentRoutine;
    currentRoutine = r.id;
    r.running = true;
    r.coroutine.promise().wait = WaitState{};
    r.coroutine.resume();
    r.running = false;
    currentRoutine = previous;
    if (auto err = r.coroutine.promise().error) {
        r.coroutine.promise().error = nullptr;
        try {
            std::rethrow_exception(err);
        } catch (...) {
            ReportException(("routine '" + r.name + "'").c_str());
        }
        r.finished = true;
    }
    if (r.coroutine.done()) r.finished = true;
    if (r.finished) {
        uint64_t id = r.id;
        r.coroutine.destroy();
        r.coroutine = nullptr;
        routines.erase(id);
    }
}

void Engine::Impl::StopRoutinesOf(Component* host) {
    std::vector<uint64_t> ids;
    for (auto& [id, r] : routines)
        if (r->host.get() == host) ids.push_back(id);
    for (uint64_t id : ids) {
        RoutineState* r = Routine(id);
        if (!r) continue;
        r->finished = true;
        if (!r->running) {
            if (r->coroutine) r->coroutine.destroy();
            routines.erase(id);
        }
    }
}

void Engine::Impl::ResumeWaiting(WaitKind phaseKind) {
    std::vector<uint64_t> ids;
    for (auto& [id, r] : routines) {
        if (r->finished || r->running || !r->coroutine) continue;
        WaitKind k = r->coroutine.promise().wait.kind;
        bool inPhase = phaseKind == WaitKind::Frames
                           ? (k == WaitKind::Seconds || k == WaitKind::RealSeconds || k == WaitKind::Frames ||
                              k == WaitKind::Until || k == WaitKind::Routine)
                           : k == phaseKind;
        if (inPhase) ids.push_back(id);
    }
    double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - startReal).count();
    for (uint64_t id : ids) {
        RoutineState* r = Routine(id);
        if (!r || r->finished || r->running) continue;
        const WaitState& w = r->coroutine.promise().wait;
        bool ready = false;
        switch (w.kind) {
            // A tolerance far below one frame absorbs the rounding of summed frame times.
            case WaitKind::Seconds: ready = time + 1e-9 >= w.until; break;
            case WaitKind::RealSeconds: ready = real >= w.until; break;
            case WaitKind::Frames: ready = frameCount >= w.frame; break;
            case WaitKind::Until:
                try {
                    ready = w.predicate();
                } catch (...) {
                    ReportException(("routine '" + r->name + "' condition").c_str());
                    r->finished = true;
                    r->coroutine.destroy();
                    routines.erase(id);
                    continue;
                }
                break;
            case WaitKind::Routine: {
                RoutineState* child = Routine(w.routineId);
                ready = !child || child->finished;
                break;
            }
            case WaitKind::EndOfFrame:
            case WaitKind::FixedStep: ready = true; break;
            case WaitKind::None: ready = false; break;
        }
        if (ready) ResumeRoutine(*r);
    }
}

// ---- starting and stopping -------------------------------------------------

RoutineHandle Component::StartRoutine(Routine routine) { return StartRoutine(std::string(), std::move(routine)); }

RoutineHandle Component::StartRoutine(const std::string& name, Routine routine) {
    auto& e = CurrentImpl();
    if (!routine.valid()) return RoutineHandle();
    if (!m_gameObject->activeInHierarchy() || m_destroyPending) {
        e.Emit(LogLevel::Error, "Routine " + (name.empty() ? std::string("(unnamed)") : "'" + name + "'") +
                                    " could not start: the object '" + m_gameObject->name() + "' is inactive");
        return RoutineHandle();
    }
    uint64_t id = Register(e, this, name, routine.Release());
    e.ResumeRoutine(*e.Routine(id));
    return RoutineHandle(id);
}

void Component::StopRoutine(const RoutineHandle& handle) {
    auto& e = CurrentImpl();
    RoutineState* r = e.Routine(handle.id());
    if (!r || r->host.get() != this) return;
    r->finished = true;
    if (!r->running) {
        if (r->coroutine) r->coroutine.destroy();
        e.routines.erase(handle.id());
    }
}

void Component::StopRoutine(const std::string& name) {
    auto& e = CurrentImpl();
    std::vector<uint64_t> ids;
    for (auto& [id, r] : e.routines)
        if (r->host.get() == this && r->name == name) ids.push_back(id);
    for (uint64_t id : ids) StopRoutine(RoutineHandle(id));
}

void Component::StopAllRoutines() { CurrentImpl().StopRoutinesOf(this); }

bool RoutineHandle::running() const {
    if (m_id == 0) return false;
    Engine* eng = Engine::CurrentOrNull();
    if (!eng) return false;
    RoutineState* r = eng->impl().Routine(m_id);
    return r && !r->finished;
}

// ---- waits -----------------------------------------------------------------

void RoutineHandle::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    auto& w = PromiseOf(h).wait;
    w.kind = WaitKind::Routine;
    w.routineId = m_id;
}

bool Routine::await_suspend(std::coroutine_handle<promise_type> awaiting) {
    auto& e = CurrentImpl();
    RoutineState* parent = e.Routine(e.currentRoutine);
    Component* host = parent ? parent->host.get() : nullptr;
    if (!host) {
        // Awaited outside a running routine: nothing can host it.
        Reset();
        return false;
    }
    uint64_t id = Register(e, host, parent->name, Release());
    auto& w = awaiting.promise().wait;
    w.kind = WaitKind::Routine;
    w.routineId = id;
    e.ResumeRoutine(*e.Routine(id));
    // A child that ended at once lets the parent go on without a frame's delay.
    RoutineState* child = e.Routine(id);
    return child && !child->finished;
}

void WaitForSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    auto& w = PromiseOf(h).wait;
    w.kind = WaitKind::Seconds;
    w.until = CurrentImpl().time + seconds;
}

void WaitForSecondsRealtime::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    auto& e = CurrentImpl();
    auto& w = PromiseOf(h).wait;
    w.kind = WaitKind::RealSeconds;
    w.until = std::chrono::duration<double>(std::chrono::steady_clock::now() - e.startReal).count() + seconds;
}

void WaitFrames::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    auto& w = PromiseOf(h).wait;
    w.kind = WaitKind::Frames;
    w.frame = CurrentImpl().frameCount + (frames == 0 ? 1 : frames);
}

void WaitForEndOfFrame::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    PromiseOf(h).wait.kind = WaitKind::EndOfFrame;
}

void WaitForFixedUpdate::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    PromiseOf(h).wait.kind = WaitKind::FixedStep;
}

void WaitUntil::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    auto& w = PromiseOf(h).wait;
    w.kind = WaitKind::Until;
    w.predicate = predicate;
}

}  // namespace engine
