// A full café screen through the scene renderer, headless: one canvas of 500
// images (a full-screen backdrop, sprites with pictures, placeholders,
// filled bars) and 200 texts in Latin and Chinese, drawn into the reference
// 1080 x 1920 picture. The counter is frames per second.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/core/harness.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"

namespace {

using namespace engine;
namespace fs = std::filesystem;

// Generated JSON describes a camera and a canvas, a Harness loads it as a scene, and the benchmark
// draws that scene again and again into one Painter. Lcg supplies the scattered positions, sizes
// and fill amounts from a fixed seed, so each call of Screen gives the same layout. DataDir writes
// the pictures that Screen names, and its folder must be in the options before the Harness is
// built. One frame is drawn ahead of the timed loop, which leaves first-use loading out of the
// figure.
struct Lcg {
    uint32_t s = 2024;
    uint32_t Next() { return s = s * 1664525u + 1013904223u; }
    // Drops the low 8 bits, as a float holds a 24-bit integer exactly. The first draw gives
    // 343498, so Range(40, 150) returns about 42.25.
    float Range(float a, float b) { return a + (b - a) * static_cast<float>(Next() >> 8) / static_cast<float>(1u << 24); }
};

std::string DataDir() {
    const fs::path dir = fs::temp_directory_path() / "cafe-bench-render";
    fs::create_directories(dir / "Sprites");
    for (int i = 0; i < 6; ++i) {
        const fs::path file = dir / "Sprites" / ("art" + std::to_string(i) + ".png");
        // The folder outlives the run and existing pictures are kept, so a change to the pixels
        // below shows only once the old files are deleted.
        if (fs::exists(file)) continue;
        Texture t(128, 128);
        // An opaque disc of radius 60 around (64, 64) with clear corners. Colours stay within a
        // byte: at most 127 * 2 = 254 and 5 * 40 = 200.
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x)
                t.SetPixel8(x, y, {static_cast<uint8_t>(x * 2), static_cast<uint8_t>(y * 2), static_cast<uint8_t>(i * 40),
                                   static_cast<uint8_t>((x - 64) * (x - 64) + (y - 64) * (y - 64) < 60 * 60 ? 255 : 0)});
        t.SavePNG(file.string());
    }
    return dir.string();
}

Json Screen() {
    Lcg r;
    Json children = Json::array();
    children.push_back({{"name", "Backdrop"},
                        {"rect", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}}},
                        {"components", Json::array({{{"type", "Image"}, {"color", {0.95, 0.9, 0.8, 1}}}})}});
    // Starts at 1 because the backdrop is the first of the 500 images.
    for (int i = 1; i < 500; ++i) {
        Json image = {{"type", "Image"}};
        // 99 images name a Cup picture, which DataDir does not write; the other 400 share its six
        // files.
        if (i % 5 == 0) image["sprite"] = "Cup" + std::to_string(i % 17);  // placeholder
        else image["sprite"] = "art" + std::to_string(i % 6);
        // 45 images are filled: 23 odd ones horizontally, 22 even ones radially. Their extra draw
        // shifts each random value after it.
        if (i % 11 == 0) {
            image["imageType"] = "Filled";
            image["fillMethod"] = i % 2 ? "Horizontal" : "Radial360";
            image["fillAmount"] = r.Range(0.1f, 0.9f);
        }
        const float size = r.Range(40, 150);
        children.push_back({{"name", "I" + std::to_string(i)},
                            {"rect", {{"anchoredPosition", {r.Range(-500, 500), r.Range(-920, 920)}}, {"sizeDelta", {size, size}}}},
                            {"components", Json::array({image})}});
    }
    static const char* words[] = {"Latte", "Coins 12,345", "咖啡", "Open <b>now</b>", "Level 7 等级", "<color=#AA3300>Sale</color>"};
    // Six strings against five font sizes (28 to 44) give 30 different pairs before repeating.
    for (int i = 0; i < 200; ++i)
        children.push_back({{"name", "T" + std::to_string(i)},
                            {"rect", {{"anchoredPosition", {r.Range(-400, 400), r.Range(-900, 900)}}, {"sizeDelta", {260, 60}}}},
                            {"components", Json::array({{{"type", "Text"}, {"text", words[i % 6]}, {"fontSize", 28 + i % 5 * 4},
                                                         {"color", {0.1, 0.1, 0.1, 1}}, {"alignment", "MiddleCenter"}}})}});
    return Json::array({{{"name", "Main Camera"}, {"tag", "MainCamera"}, {"transform", {{"position", {0, 0, -10}}}},
                         {"components", Json::array({{{"type", "Camera"}}})}},
                        {{"name", "Canvas"}, {"rect", Json::object()},
                         {"components", Json::array({{{"type", "Canvas"}}})}, {"children", children}}});
}

void BM_RenderFullCanvas(benchmark::State& state) {
    EngineOptions o;
    o.dataDir = DataDir();
    o.persistentDir = (fs::temp_directory_path() / "cafe-bench-render-save").string();
    Harness h(o);
    h.engine().LoadSceneFromJson("Bench", Json{{"objects", Screen()}});
    h.Step();
    RenderSystem* r = RenderSystem::Current();
    Painter painter(1080, 1920);
    r->renderer().DrawFrame(painter);  // fonts, pictures and glyphs loaded once
    for (auto _ : state) {
        r->renderer().DrawFrame(painter);
        benchmark::DoNotOptimize(painter.target().argb());
    }
    const RenderStats& s = r->renderer().lastStats();
    // Iterations divided by elapsed time: 120 frames in 2 seconds report 60. UseRealTime below
    // makes that wall time.
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["images"] = s.images;
    state.counters["texts"] = s.texts;
}
BENCHMARK(BM_RenderFullCanvas)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
