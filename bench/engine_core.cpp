// Engine overhead per frame: many per-frame components, many routines, clones.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/engine.h"
#include "engine/core/routine.h"

using namespace engine;

namespace {
class Spinner : public Component {
    ENGINE_COMPONENT(Spinner, Component)
public:
    float m_fAngle = 0.0f;
    void Update() override { m_fAngle += Time::deltaTime(); }
};
ENGINE_REGISTER(Spinner) { t.Field("m_fAngle", &Spinner::m_fAngle); }

class Waiter : public Component {
    ENGINE_COMPONENT(Waiter, Component)
public:
    int ticks = 0;
    Routine Tick() {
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

void BM_Frame10000Updates(benchmark::State& state) {
    Engine e(BenchOptions());
    Json objects = Json::array();
    for (int i = 0; i < 10000; ++i)
        objects.push_back(Json{{"name", "o" + std::to_string(i)}, {"components", {Json{{"type", "Spinner"}}}}});
    e.LoadSceneFromJson("Bench", Json{{"objects", objects}});
    e.Frame(0.025f);
    for (auto _ : state) e.Frame(0.025f);
}
BENCHMARK(BM_Frame10000Updates)->Unit(benchmark::kMicrosecond);

void BM_Frame1000Routines(benchmark::State& state) {
    Engine e(BenchOptions());
    e.LoadSceneFromJson("Bench", Json{{"objects", {Json{{"name", "w"}, {"components", {Json{{"type", "Waiter"}}}}}}}});
    auto* w = GameObject::Find("w")->GetComponent<Waiter>();
    for (int i = 0; i < 1000; ++i) w->StartRoutine(w->Tick());
    for (auto _ : state) e.Frame(0.025f);
}
BENCHMARK(BM_Frame1000Routines)->Unit(benchmark::kMicrosecond);

void BM_Clone200ObjectTemplate(benchmark::State& state) {
    Engine e(BenchOptions());
    Json children = Json::array();
    for (int i = 0; i < 199; ++i)
        children.push_back(Json{{"name", "c" + std::to_string(i)}, {"components", {Json{{"type", "Spinner"}}}}});
    e.LoadSceneFromJson("Bench", Json{{"objects", {Json{{"name", "src"}, {"children", children}}}}});
    GameObject* src = GameObject::Find("src");
    for (auto _ : state) {
        GameObject* copy = Instantiate(src);
        Destroy(copy);
        e.Frame(0.025f);
    }
}
BENCHMARK(BM_Clone200ObjectTemplate)->Unit(benchmark::kMicrosecond);
}  // namespace
