// What one UI dressing of a doll costs: a kitten of five papers in five
// threads, worn to hp 10 (both marks), dressed on the repair page's skeleton
// from its record: the skeleton re-initialised, the part skins copied into a
// new skin, every reference bone placed, seven tints and the marks.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/bench_game.h"
#include "engine/core/harness.h"
#include "game/dolls/doll_object.h"
#include "game/dolls/ui_doll_make.h"
#include "game/items/item_manager.h"

namespace {

int Code(const char* name) {
    ItemManager::ItemInfoPtr info = ItemManager::instance()->Get_ItemInfo(name);
    return info ? info->m_iItemCode : 0;
}

struct DressingBench {
    BenchFolder folder{"doll-dressing"};
    std::unique_ptr<engine::Harness> harness;
    engine::SkeletonGraphic* skeleton = nullptr;
    UI_DollMake::DollInfo doll;

    DressingBench() {
        harness = std::make_unique<engine::Harness>(BenchOptions(folder.path));
        harness->LoadScene("Main");
        harness->Step();
        skeleton = harness->Find("Canvas/UI_Doll/UI_DollFix/DollView/Doll")->GetComponent<engine::SkeletonGraphic>();
        doll.m_headImageName = "paper_head_5";
        doll.m_bodyImageName = "paper_body_5";
        doll.m_earImageName = "paper_ear_5";
        doll.m_legImageName = "paper_leg_5";
        doll.m_tailImageName = "paper_tail_5";
        doll.m_headThreadCode = Code("spethread_9");
        doll.m_bodyThreadCode = Code("spethread_12");
        doll.m_earThreadCode = Code("spethread_3");
        doll.m_legThreadCode = Code("spethread_21");
        doll.m_tailThreadCode = Code("spethread_27");
        doll.m_hp = 10;
        engine::Debug::Clear();
    }
};

void Doll_UiDressing(benchmark::State& state) {
    static DressingBench bench;
    for (auto _ : state) {
        DollObject::Set_Doll_withSpine(bench.doll, bench.skeleton);
        benchmark::DoNotOptimize(bench.skeleton);
    }
}
BENCHMARK(Doll_UiDressing)->Unit(benchmark::kMicrosecond);

}  // namespace
