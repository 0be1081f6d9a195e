// A busy café screen drawn headless: a full-screen background plus 499
// sprites (scaled, some turned, mirrored, tinted or translucent) and 200 texts
// in Latin, Hangul and Chinese, a few of which change every frame.
//
// Two mixes: "Typical" sprites are 40-150 canvas pixels with 5% turned
// (about 1.5 screens of overdraw); "Stress" sprites are 60-200 pixels with 10%
// turned (about 4.5 screens of overdraw).
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/painter.h"

namespace {

using namespace engine;

struct Lcg {
    uint32_t s = 12345;
    uint32_t Next() { return s = s * 1664525u + 1013904223u; }
    float Unit() { return static_cast<float>(Next() >> 8) / static_cast<float>(1u << 24); }
    float Range(float a, float b) { return a + (b - a) * Unit(); }
};

Texture MakeSprite(int w, int h, bool opaque, uint32_t seed) {
    Texture t(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float dx = (x + 0.5f) / w - 0.5f, dy = (y + 0.5f) / h - 0.5f;
            float d = std::sqrt(dx * dx + dy * dy);
            uint8_t a = opaque ? 255 : d < 0.45f ? 255 : d < 0.5f ? static_cast<uint8_t>((0.5f - d) * 5100) : 0;
            t.SetPixel8(x, y, {static_cast<uint8_t>(x * 255 / w), static_cast<uint8_t>(y * 255 / h),
                               static_cast<uint8_t>(seed * 40), a});
        }
    return t;
}

struct Scene {
    Texture background = MakeSprite(270, 480, true, 1);
    std::vector<Texture> sprites;
    struct Item {
        int sprite;
        QuadPlacement at;
        Color tint;
    };
    std::vector<Item> items;
    struct Label {
        std::string text;
        CanvasRect rect;
        TextStyle style;
        bool ticking;
    };
    std::vector<Label> labels;

    explicit Scene(bool stress) {
        const int sizes[][2] = {{64, 64}, {96, 96}, {128, 128}, {256, 128}, {48, 48}, {200, 80},
                                {160, 160}, {32, 32}, {256, 256}, {120, 60}, {80, 120}, {72, 72}};
        for (int i = 0; i < 12; ++i) sprites.push_back(MakeSprite(sizes[i][0], sizes[i][1], i % 3 == 0, i));
        Lcg r;
        for (int i = 0; i < 499; ++i) {
            Item it;
            it.sprite = static_cast<int>(r.Next() % sprites.size());
            float s = stress ? r.Range(60, 200) : r.Range(40, 150);
            it.at = {{r.Range(0, 1080), r.Range(0, 1920)}, {s, s * r.Range(0.6f, 1.2f)}, 0.0f};
            if (i % (stress ? 10 : 20) == 0) it.at.rotation = r.Range(-30, 30);
            if (i % 7 == 0) it.at.size.x = -it.at.size.x;
            it.tint = i % 5 == 0 ? Color{1.0f, 0.8f, 0.6f, 0.85f} : Color::white();
            items.push_back(it);
        }
        const char* pool[] = {"Gold 12,345", "Cappuccino", "카페라테 주문 완료", "今日のおすすめ", "拿铁咖啡 x3",
                              "Level 27", "Tap to collect", "새로운 손님이 도착했습니다!", "限时活动：双倍奖励",
                              "Upgrade the espresso machine to serve customers faster",
                              "<color=#D04040>SALE</color> -30%", "<b>Best</b> barista", "Tea 차 茶 tea",
                              "주문 대기 중...", "点击领取", "Reward x2"};
        for (int i = 0; i < 200; ++i) {
            Label l;
            l.text = pool[r.Next() % (sizeof pool / sizeof pool[0])];
            l.rect = {r.Range(0, 800), r.Range(0, 1800), r.Range(200, 420), 120};
            l.style.size = r.Range(22, 44);
            l.style.color = {0.15f, 0.1f, 0.05f, 1.0f};
            l.style.align = static_cast<TextAlign>(r.Next() % 9);
            l.ticking = i % 20 == 0;  // timers and counters change every frame
            labels.push_back(l);
        }
    }

    void Draw(Painter& p, int frame) {
        p.Clear(Color::black());
        p.DrawTexture(background, {{540, 960}, {1080, 1920}, 0.0f});
        for (const Item& it : items) p.DrawTexture(sprites[it.sprite], it.at, it.tint);
        for (const Label& l : labels) {
            if (l.ticking) p.DrawText("00:" + std::to_string(frame % 60) + " " + l.text, l.rect, l.style);
            else p.DrawText(l.text, l.rect, l.style);
        }
    }
};

void Frame(benchmark::State& state, bool stress, int width, int height, TextureFilter filter) {
    Scene scene(stress);
    Painter painter(width, height);
    painter.SetFilter(filter);
    int frame = 0;
    // Warm the caches the way a real screen does in its first frames.
    for (int i = 0; i < 3; ++i) scene.Draw(painter, frame++);
    for (auto _ : state) {
        scene.Draw(painter, frame++);
        benchmark::DoNotOptimize(painter.target().argb());
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_PainterTypical1080x1920(benchmark::State& s) { Frame(s, false, 1080, 1920, TextureFilter::Bilinear); }
void BM_PainterTypical540x960(benchmark::State& s) { Frame(s, false, 540, 960, TextureFilter::Bilinear); }
void BM_PainterStress1080x1920(benchmark::State& s) { Frame(s, true, 1080, 1920, TextureFilter::Bilinear); }
void BM_PainterStress1080x1920Nearest(benchmark::State& s) { Frame(s, true, 1080, 1920, TextureFilter::Nearest); }
void BM_PainterStress540x960(benchmark::State& s) { Frame(s, true, 540, 960, TextureFilter::Bilinear); }
BENCHMARK(BM_PainterTypical1080x1920)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PainterTypical540x960)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PainterStress1080x1920)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PainterStress1080x1920Nearest)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PainterStress540x960)->Unit(benchmark::kMillisecond)->UseRealTime();

// The first frame of a new screen: nothing cached yet (glyphs excepted, they
// are process-wide), every sprite drawn directly.
void BM_PainterStressColdFrame(benchmark::State& state) {
    Scene scene(true);
    {
        Painter warm(1080, 1920);
        scene.Draw(warm, 0);  // glyph bitmaps only
    }
    for (auto _ : state) {
        Painter painter(1080, 1920);
        scene.Draw(painter, 0);
        benchmark::DoNotOptimize(painter.target().argb());
    }
}
BENCHMARK(BM_PainterStressColdFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// What a screenshot costs on top of the frame: a fresh full-size painter.
void BM_PainterCreateOffscreen(benchmark::State& state) {
    for (auto _ : state) {
        Painter p(1080, 1920);
        benchmark::DoNotOptimize(p.target().argb());
    }
}
BENCHMARK(BM_PainterCreateOffscreen)->Unit(benchmark::kMicrosecond);

// Text that is new every frame (no layout cache hit), glyphs already cached.
void BM_PainterUncachedText(benchmark::State& state) {
    Painter p(1080, 1920);
    TextStyle st;
    st.size = 32;
    int n = 0;
    for (auto _ : state) {
        p.DrawText("Order #" + std::to_string(n++) + " 카페라테 拿铁", {100, 900, 800, 100}, st);
    }
}
BENCHMARK(BM_PainterUncachedText)->Unit(benchmark::kMicrosecond);

}  // namespace
