// What one photo capture costs at full size: the sharing camera renders a
// 1080 x 1920 card into a screen-sized target, the card's rectangle is read
// back and written as "ShareImage.png" (encoded and replaced atomically).
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/bench_game.h"
#include "engine/core/harness.h"
#include "engine/render/render.h"
#include "game/ui/popups/info_popups.h"
#include "game/ui/popups/popup_manager.h"

namespace {

struct PhotoBench {
    BenchFolder folder{"photo"};
    std::unique_ptr<engine::Harness> harness;
    PopupPhoto* share = nullptr;

    PhotoBench() {
        harness = std::make_unique<engine::Harness>(BenchOptions(folder.path));
        harness->LoadScene("Main");
        harness->Step();
        PopupManager::instance()->Display_Photo_Doll(0);
        harness->Step();
        share = harness->Find("Canvas/PopupManager/PopupPhoto_Share")->GetComponent<PopupPhoto>();
        // A full-screen card picture, so the capture is the whole 1080 x 1920.
        auto picture = std::make_shared<engine::Texture>(1080, 1920);
        auto* card = harness->Find("Canvas/PopupManager/PopupPhoto_Share/DollCard")->GetComponent<engine::Image>();
        card->SetSprite(engine::SpriteFromTexture(picture, {0, 0, 1080, 1920}, {0.5f, 0.5f}));
        engine::Debug::Clear();
    }
};

void Photo_Capture1080x1920(benchmark::State& state) {
    static PhotoBench bench;
    for (auto _ : state) {
        bench.share->Capture();
        benchmark::DoNotOptimize(bench.share->m_strSharedPath);
        state.PauseTiming();
        engine::Debug::Clear();
        state.ResumeTiming();
    }
    state.counters["width"] = bench.share->m_screenTex ? bench.share->m_screenTex->width() : 0;
    state.counters["height"] = bench.share->m_screenTex ? bench.share->m_screenTex->height() : 0;
}
BENCHMARK(Photo_Capture1080x1920)->Unit(benchmark::kMillisecond);

}  // namespace
