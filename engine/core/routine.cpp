// Timed routines: registration, waits and the per-phase resumption.
#include "engine/core/routine.h"

#include "engine/core/engine_impl.h"

namespace engine {

namespace {
Routine::promise_type& PromiseOf(std::coroutine_handle<Routine::promise_type> h) { return h.promise(); }

// Frames stands for the whole per-frame pass, so that phase takes five kinds of wait, while the
// other phases take only their own. For example, a Seconds wait matches the Frames phase but not
// FixedStep.
bool InPhase(WaitKind phase, WaitKind k) {
    if (phase != WaitKind::Frames) return k == phase;
    return k == WaitKind::Seconds || k == WaitKind::RealSeconds || k == WaitKind::Frames || k == WaitKind::Until ||
           k == WaitKind::Routine;
}
}  // namespace

// Takes ownership of the coroutine frame and files the state in three places: the owning vector,
// the id map and the host's list, which keeps start order. Nothing runs here; the callers pass the
// result to ResumeRoutine. The host must not be null.
RoutineState* Engine::Impl::RegisterRoutine(Component* host, const std::string& name, Routine::Handle h) {
    auto state = std::make_unique<RoutineState>();
    RoutineState* r = state.get();
    r->id = ++routineCounter;
    r->host = host;
    r->name = name;
    r->coroutine = h;
    // Tells FinishRoutine whether the state is still in a host's list; it becomes null once
    // unlinked.
    r->linkedHost = host;
    r->prevOfHost = host->m_lastRoutine;
    (host->m_lastRoutine ? host->m_lastRoutine->nextOfHost : host->m_firstRoutine) = r;
    host->m_lastRoutine = r;
    // The state lives on the heap, so r stays valid when the vector grows and moves its pointers.
    routines.push_back(std::move(state));
    routineById.emplace(r->id, r);
    return r;
}

// Gives null once the frame is freed. A routine stopped while it runs is still found, so callers
// check finished as well.
RoutineState* Engine::Impl::Routine(uint64_t id) {
    auto it = routineById.find(id);
    return it == routineById.end() ? nullptr : it->second;
}

// Destroying the frame runs the destructors of the coroutine's locals. The RoutineState itself
// stays in the vector, without a coroutine, until CollectRoutines removes it.
void Engine::Impl::FreeRoutineFrame(RoutineState& r) {
    if (r.coroutine) r.coroutine.destroy();
    r.coroutine = nullptr;
    routineById.erase(r.id);
    ++freedRoutines;
}

// Natural ends, errors and stops all come through here. A later repeat finds no host link and no
// coroutine, so it changes nothing.
void Engine::Impl::FinishRoutine(RoutineState& r) {
    r.finished = true;
    // A missing neighbour means the host's own end pointer must move instead. With A, B, C in the
    // list, removing B joins A and C; removing A makes B the first.
    if (Component* host = r.linkedHost) {
        (r.prevOfHost ? r.prevOfHost->nextOfHost : host->m_firstRoutine) = r.nextOfHost;
        (r.nextOfHost ? r.nextOfHost->prevOfHost : host->m_lastRoutine) = r.prevOfHost;
        r.linkedHost = nullptr;
        r.prevOfHost = r.nextOfHost = nullptr;
    }
    // A coroutine can't be destroyed while its body is executing. ResumeRoutine calls this method
    // again after the body suspends, and the frame goes then.
    if (!r.running && r.coroutine) FreeRoutineFrame(r);
}

// Erasing shifts indexes and deletes states that ResumeWaiting may be using, so nothing is erased
// while a pass is active. The counter avoids a scan when no frame was freed.
void Engine::Impl::CollectRoutines() {
    if (freedRoutines == 0 || routinePasses > 0) return;
    // A finished state that still has its coroutine is running further up the call stack, where
    // ResumeRoutine holds a reference to it.
    std::erase_if(routines, [](const auto& r) { return r->finished && !r->coroutine; });
    freedRoutines = 0;
}

void Engine::Impl::ClearRoutines() {
    // By index: a frame's destructors may start or stop routines. One that is
    // running is freed when its resume returns.
    for (size_t i = 0; i < routines.size(); ++i) FinishRoutine(*routines[i]);
    CollectRoutines();
}

// Runs the body from its current suspension to the next wait or the end. It serves both the first
// start and later phases, and may nest when a body starts or awaits another routine.
void Engine::Impl::ResumeRoutine(RoutineState& r) {
    if (r.finished || !r.coroutine || r.coroutine.done()) return;
    // If routine 4 starts routine 5, the id goes from 4 to 5 and must return to 4, because
    // Routine::await_suspend finds its parent through it.
    uint64_t previous = currentRoutine;
    currentRoutine = r.id;
    r.running = true;
    // Clears the old wait, including its predicate, so that the next await starts from defaults.
    r.coroutine.promise().wait = WaitState{};
    r.coroutine.resume();
    r.running = false;
    // Copied out of the promise so that ResumeWaiting can filter by phase from the state alone.
    r.waitKind = r.coroutine.promise().wait.kind;
    currentRoutine = previous;
    if (auto err = r.coroutine.promise().error) {
        r.coroutine.promise().error = nullptr;
        // Rethrown so that ReportException is called while the exception is being handled.
        try {
            std::rethrow_exception(err);
        } catch (...) {
            ReportException(("routine '" + r.name + "'").c_str());
        }
        r.finished = true;
    }
    // The final suspension keeps an ended frame alive, so done() can still be asked here. The
    // finished flag covers a routine that was stopped during its own run.
    if (r.coroutine.done() || r.finished) FinishRoutine(r);
}

void Engine::Impl::StopRoutinesOf(Component* host) {
    if (!host->m_firstRoutine) return;
    // By id: freeing a frame runs its locals' destructors, which may stop others.
    std::vector<uint64_t> ids;
    for (RoutineState* r = host->m_firstRoutine; r; r = r->nextOfHost) ids.push_back(r->id);
    // An id freed by an earlier destructor no longer resolves and is passed over.
    for (uint64_t id : ids)
        if (RoutineState* r = Routine(id)) FinishRoutine(*r);
}

void Engine::Impl::ResumeWaiting(WaitKind phaseKind) {
    CollectRoutines();
    // Holds off CollectRoutines during the loop, so indexes and the reference r stay valid
    // whatever the resumed bodies do.
    ++routinePasses;
    double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - startReal).count();
    // Routines started during the pass (appended) wait for the next one.
    const size_t count = routines.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineState& r = *routines[i];
        // The running test matters when a pass starts from inside a routine's body: a coroutine
        // that isn't suspended must not be resumed.
        if (r.finished || r.running || !r.coroutine || !InPhase(phaseKind, r.waitKind)) continue;
        const WaitState& w = r.coroutine.promise().wait;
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
                    ReportException(("routine '" + r.name + "' condition").c_str());
                    // A throwing condition ends the routine, so the same error isn't raised again
                    // on each pass. The continue moves on to the next routine.
                    FinishRoutine(r);
                    continue;
                }
                break;
            case WaitKind::Routine: {
                // A freed child no longer resolves, which counts as finished. With the parent at
                // index 0 and the child at index 1, a child ending in this pass lets the parent go
                // on in the next matching one.
                RoutineState* child = Routine(w.routineId);
                ready = !child || child->finished;
                break;
            }
            case WaitKind::EndOfFrame:
            case WaitKind::FixedStep: ready = true; break;
            case WaitKind::None: ready = false; break;
        }
        if (ready) ResumeRoutine(r);
    }
    --routinePasses;
}

// ---- starting and stopping -------------------------------------------------

RoutineHandle Component::StartRoutine(Routine routine) { return StartRoutine(std::string(), std::move(routine)); }

// Ownership passes to the engine only at Release(). If the start is refused, the parameter's
// destructor destroys the frame without running the body.
RoutineHandle Component::StartRoutine(const std::string& name, Routine routine) {
    auto& e = CurrentImpl();
    if (!routine.valid()) return RoutineHandle();
    if (!m_gameObject->activeInHierarchy() || m_destroyPending) {
        e.Emit(LogLevel::Error, "Routine " + (name.empty() ? std::string("(unnamed)") : "'" + name + "'") +
                                    " could not start: the object '" + m_gameObject->name() + "' is inactive");
        return RoutineHandle();
    }
    RoutineState* r = e.RegisterRoutine(this, name, routine.Release());
    const uint64_t id = r->id;
    // Runs up to the first wait. A body without waits is over before the return, and its handle
    // then has an id but isn't running.
    e.ResumeRoutine(*r);
    return RoutineHandle(id);
}

void Component::StopRoutine(const RoutineHandle& handle) {
    auto& e = CurrentImpl();
    RoutineState* r = e.Routine(handle.id());
    // A handle to a routine of another component is ignored.
    if (!r || r->host.get() != this) return;
    e.FinishRoutine(*r);
}

// Ids are gathered first because finishing a routine clears its list links. Awaited children take
// their parent's name, so they are stopped along with it.
void Component::StopRoutine(const std::string& name) {
    std::vector<uint64_t> ids;
    for (RoutineState* r = m_firstRoutine; r; r = r->nextOfHost)
        if (r->name == name) ids.push_back(r->id);
    for (uint64_t id : ids) StopRoutine(RoutineHandle(id));
}

void Component::StopAllRoutines() { CurrentImpl().StopRoutinesOf(this); }

bool RoutineHandle::running() const {
    if (m_id == 0) return false;
    Engine* eng = Engine::CurrentOrNull();
    if (!eng) return false;
    RoutineState* r = eng->impl().Routine(m_id);
    // Also true while the body is executing; false as soon as it is marked finished, even if its
    // frame still exists.
    return r && !r->finished;
}

// ---- waits -----------------------------------------------------------------

void RoutineHandle::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    auto& w = PromiseOf(h).wait;
    w.kind = WaitKind::Routine;
    w.routineId = m_id;
}

// Turns the awaited coroutine into a routine of its own, on the parent's host and under its name,
// and runs it at once. Returning true suspends the parent; returning false lets it continue
// immediately.
bool Routine::await_suspend(std::coroutine_handle<promise_type> awaiting) {
    auto& e = CurrentImpl();
    RoutineState* parent = e.Routine(e.currentRoutine);
    Component* host = parent ? parent->host.get() : nullptr;
    if (!host) {
        // Awaited outside a running routine: nothing can host it.
        Reset();
        return false;
    }
    RoutineState* child = e.RegisterRoutine(host, parent->name, Release());
    const uint64_t id = child->id;
    auto& w = awaiting.promise().wait;
    w.kind = WaitKind::Routine;
    w.routineId = id;
    e.ResumeRoutine(*child);
    // A child that ended at once lets the parent go on without a frame's delay.
    child = e.Routine(id);
    // A child that ran to its end has been freed and gives null, so the parent isn't suspended. A
    // child that stopped at a wait is found unfinished.
    return child && !child->finished;
}

void WaitForSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    auto& w = PromiseOf(h).wait;
    w.kind = WaitKind::Seconds;
    // The deadline is fixed at the await. Zero seconds still suspends, until a later per-frame
    // check.
    w.until = CurrentImpl().time + seconds;
}

void WaitForSecondsRealtime::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    auto& e = CurrentImpl();
    auto& w = PromiseOf(h).wait;
    w.kind = WaitKind::RealSeconds;
    // Measured from startReal, as in ResumeWaiting, so both values share one origin.
    w.until = std::chrono::duration<double>(std::chrono::steady_clock::now() - e.startReal).count() + seconds;
}

void WaitFrames::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    auto& w = PromiseOf(h).wait;
    w.kind = WaitKind::Frames;
    // At frame 10, a count of 3 gives 13. A count of 0 is raised to 1 and gives 11, since a target
    // of 10 would already be met in the current frame.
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
    // await_ready has already tried the condition once and got false; ResumeWaiting polls this
    // copy from now on.
    w.predicate = predicate;
}

}  // namespace engine
