// Interior placement over a full hall: the grid is rebuilt from every placed
// piece three times per frame while a piece follows the finger, each piece's
// mask is read once from its texture, and the whole layout is checked in
// stages when the mode opens and before the buy list.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>

#include "bench/bench_game.h"
#include "engine/core/harness.h"
#include "engine/render/painter.h"
#include "game/hall/interior_manager.h"

namespace {

constexpr int kPieces = 40;
constexpr std::array<int, 8> kCodes = {20202, 20203, 20205, 20206, 21005, 21006, 26002, 25002};

// Scene "Main" in interior mode with the first-run pieces and kPieces more spread over the hall.
struct InteriorBench {
    BenchFolder folder{"interior"};
    std::unique_ptr<engine::Harness> h;
    InteriorManager* manager = nullptr;

    InteriorBench() {
        h = std::make_unique<engine::Harness>(BenchOptions(folder.path));
        h->LoadScene("Main");
        h->Step();
        manager = InteriorManager::instance();
        manager->Set_InteriorMode(true);
        h->Wait(0.6);
        for (int i = 0; i < kPieces; ++i) {
            const engine::Vector3 p = InteriorManager::Get_CurrentTile_Position(2 + (i % 8) * 4, 20 + (i / 8) * 8);
            manager->Create_Interior(kCodes[static_cast<size_t>(i) % kCodes.size()], p, false);
        }
    }
};

void BM_InteriorFrameMovingPiece(benchmark::State& state) {
    InteriorBench b;
    Item_Interior* piece = b.manager->m_list_Interior_Own[0].get();
    piece->Set_Mode(Item_Interior::Mode::MOVING);
    const engine::Vector2 a{300, 900}, c{700, 1100};
    b.h->PointerDown(a);
    b.h->Step();
    bool flip = false;
    for (auto _ : state) {
        b.h->PointerMove((flip = !flip) ? c : a);
        b.h->Step();
    }
    b.h->PointerUp(a);
}
BENCHMARK(BM_InteriorFrameMovingPiece)->Unit(benchmark::kMicrosecond);

void BM_InteriorMaskRead512(benchmark::State& state) {
    InteriorBench b;
    engine::Texture mask(512, 512);
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x)
            mask.SetPixel8(x, y, (x / 32 + y / 32) % 2 ? engine::Rgba8{0, 0, 255, 255} : engine::Rgba8{255, 0, 0, 255});
    Item_Interior* piece = b.manager->m_list_Interior_Own[0].get();
    for (auto _ : state) {
        piece->Read_Mask(&mask, {5.12f, 5.12f});
        benchmark::DoNotOptimize(piece->arrTex.data());
    }
}
BENCHMARK(BM_InteriorMaskRead512)->Unit(benchmark::kMicrosecond);

void BM_InteriorCheckConfirm40(benchmark::State& state) {
    InteriorBench b;
    for (auto _ : state) benchmark::DoNotOptimize(b.manager->Check_Inteirior_Confirm());
}
BENCHMARK(BM_InteriorCheckConfirm40)->Unit(benchmark::kMicrosecond);

}  // namespace
