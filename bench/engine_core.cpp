// Engine overhead per frame: many per-frame components, many routines, clones,
// and unloading large scenes.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/engine.h"
#include "engine/core/routine.h"

using namespace engine;

namespace {
// One addition per frame is about the least an Update can do, so a frame full of these costs
// mostly what the engine spends on reaching each component.
class Spinner : public Component {
    ENGINE_COMPONENT(Spinner, Component)
public:
    float m_fAngle = 0.0f;
    void Update() override { m_fAngle += Time::deltaTime(); }
};
ENGINE_REGISTER(Spinner) { t.Field("m_fAngle", &Spinner::m_fAngle); }

// Has no Update of its own; its per-frame work is done by the routines started on it.
class Waiter : public Component {
    ENGINE_COMPONENT(Waiter, Component)
public:
    int ticks = 0;
    Routine Tick() {
        // The loop never ends, so the number of live routines stays constant while a benchmark
        // runs; each resume adds one tick and suspends again.
        for (;;) {
            ++ticks;
            co_await NextFrame();
        }
    }
};
ENGINE_REGISTER(Waiter) {}

EngineOptions BenchOptions() {
    EngineOptions o;
    o.persistentDir = (std::filesystem::temp_directory_path() / "cafe-bench").string();
    return o;
}

// `count` root objects, each with one component of `type`.
Json FlatScene(int count, const char* type) {
    Json objects = Json::array();
    // Names run o0, o1 and so on; BM_FrameRoutines relies on o0 to find its host.
    for (int i = 0; i < count; ++i)
        objects.push_back(Json{{"name", "o" + std::to_string(i)}, {"components", {Json{{"type", type}}}}});
    return Json{{"objects", objects}};
}

void BM_Frame10000Updates(benchmark::State& state) {
    Engine e(BenchOptions());
    e.LoadSceneFromJson("Bench", FlatScene(10000, "Spinner"));
    // An untimed frame first, so that work done only in a new scene's first frame stays out of the
    // figure.
    e.Frame(0.025f);
    // Each iteration covers all 10000 updates: a result of 500 microseconds means 50 nanoseconds
    // per component.
    for (auto _ : state) e.Frame(0.025f);
}
BENCHMARK(BM_Frame10000Updates)->Unit(benchmark::kMicrosecond);

// Routines all on one host, each resumed every frame.
void BM_FrameRoutines(benchmark::State& state) {
    Engine e(BenchOptions());
    e.LoadSceneFromJson("Bench", FlatScene(1, "Waiter"));
    auto* w = GameObject::Find("o0")->GetComponent<Waiter>();
    for (int64_t i = 0; i < state.range(0); ++i) w->StartRoutine(w->Tick());
    for (auto _ : state) e.Frame(0.025f);
}
BENCHMARK(BM_FrameRoutines)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_Clone200ObjectTemplate(benchmark::State& state) {
    Engine e(BenchOptions());
    Json children = Json::array();
    // 199 children and their parent "src" make the 200 objects.
    for (int i = 0; i < 199; ++i)
        children.push_back(Json{{"name", "c" + std::to_string(i)}, {"components", {Json{{"type", "Spinner"}}}}});
    e.LoadSceneFromJson("Bench", Json{{"objects", {Json{{"name", "src"}, {"children", children}}}}});
    GameObject* src = GameObject::Find("src");
    for (auto _ : state) {
        GameObject* copy = Instantiate(src);
        Destroy(copy);
        // The frame is timed along with the copy and its destruction, so removal work left to the
        // frame is counted. The template stays in the scene, so its own 199 Spinners are part of
        // the figure too.
        e.Frame(0.025f);
    }
}
BENCHMARK(BM_Clone200ObjectTemplate)->Unit(benchmark::kMicrosecond);

// Only the unload is timed: a started scene of root objects gives way to an
// empty one.
void UnloadScene(benchmark::State& state, const char* type, bool startRoutines) {
    Engine e(BenchOptions());
    const Json scene = FlatScene(static_cast<int>(state.range(0)), type);
    // With no objects to build, loading this scene adds little to the timed unload.
    const Json empty = Json{{"objects", Json::array()}};
    for (auto _ : state) {
        // Building the scene, starting its routines and playing one frame all happen with the
        // clock stopped. From the second iteration on, the scene replaced here is the empty one.
        state.PauseTiming();
        e.LoadSceneFromJson("Bench", scene);
        if (startRoutines)
            for (Waiter* w : FindObjectsOfType<Waiter>()) w->StartRoutine(w->Tick());
        e.Frame(0.025f);
        state.ResumeTiming();
        e.LoadSceneFromJson("Empty", empty);
    }
}
// Spinner objects host no routines, so at equal counts the gap to BM_UnloadSceneOfRoutineHosts
// hints at what ending the routines costs.
void BM_UnloadScene(benchmark::State& state) { UnloadScene(state, "Spinner", false); }
BENCHMARK(BM_UnloadScene)->Arg(1000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond);

// Every object hosts a running routine.
void BM_UnloadSceneOfRoutineHosts(benchmark::State& state) { UnloadScene(state, "Waiter", true); }
BENCHMARK(BM_UnloadSceneOfRoutineHosts)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
}  // namespace
