// A crowded café: 50 customers of ~20 bones, each looping one animation,
// advanced one frame per iteration.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/skeleton/skeleton.h"

namespace {

// One skeleton description is built as JSON, parsed once and used to construct all 50 skeletons of
// the crowd. Each skeleton plays the looping walk through its own state, so they can stand at
// different points of it. The timed loop then does nothing but advance them by a sixtieth of a
// second, with parsing and construction left outside.
std::shared_ptr<const engine::SkeletonData> CustomerData() {
    using nlohmann::json;
    constexpr int kBones = 20;
    json bones = json::array();
    json slots = json::array();
    json skin = json::object();
    json timelines = json::object();
    for (int i = 0; i < kBones; ++i) {
        const std::string name = "bone" + std::to_string(i);
        json bone = {{"name", name}, {"x", 4.0 + i}, {"y", 2.0}, {"rotation", 5.0 * i}};
        // Makes a binary tree: bones 1 and 2 hang on bone 0, bone 19 on bone 9. A parent is thus
        // listed before its children.
        if (i > 0) bone["parent"] = "bone" + std::to_string((i - 1) / 2);
        bones.push_back(bone);
        // The last key falls on the animation's duration and repeats the first angle, so the loop
        // closes without a jump.
        timelines[name]["rotate"] = json::array({{{"time", 0}, {"angle", 0}},
                                                 {{"time", 0.4}, {"angle", 15 + i}},
                                                 {{"time", 0.8}, {"angle", -10}},
                                                 {{"time", 1.2}, {"angle", 0}}});
        if (i % 4 == 0) {
            timelines[name]["translate"] = json::array({{{"time", 0}, {"x", 0}, {"y", 0}},
                                                        {{"time", 0.6}, {"x", 2}, {"y", 1}},
                                                        {{"time", 1.2}, {"x", 0}, {"y", 0}}});
        }
        if (i % 2 == 0) {
            // The slot name is also the key in the skin, and "part" must match in both for the
            // attachment to be found.
            const std::string slot = "slot" + std::to_string(i);
            slots.push_back({{"name", slot}, {"bone", name}, {"attachment", "part"}});
            skin[slot]["part"] = {{"sprite", "customer_" + std::to_string(i)}, {"width", 16}, {"height", 16}};
        }
    }
    json root = {{"bones", bones},
                 {"slots", slots},
                 {"skins", {{"default", skin}}},
                 {"animations", {{"walk", {{"duration", 1.2}, {"bones", timelines}}}}}};
    std::string error;
    return engine::SkeletonData::FromJson(root, "customer", &error);
}

void BM_SkeletonCrowdUpdate(benchmark::State& state) {
    auto data = CustomerData();
    if (!data) {
        state.SkipWithError("customer skeleton failed to load");
        return;
    }
    std::vector<std::unique_ptr<engine::Skeleton>> crowd;
    for (int i = 0; i < 50; ++i) {
        auto skeleton = std::make_unique<engine::Skeleton>(data);
        skeleton->GetState().SetAnimation(0, "walk", true);
        // Start offsets run from 0 to 49 * 0.013 = 0.637 seconds, about half of the 1.2 second
        // walk.
        skeleton->Update(0.013f * static_cast<float>(i));  // out of step, like a real queue
        crowd.push_back(std::move(skeleton));
    }
    for (auto _ : state) {
        for (auto& skeleton : crowd) skeleton->Update(1.0f / 60.0f);
        benchmark::DoNotOptimize(crowd.front()->GetBones().back().GetRotation());
    }
    // Counts skeleton updates, not frames: 50 for each iteration.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(crowd.size()));
}
BENCHMARK(BM_SkeletonCrowdUpdate);

}  // namespace
