// Script command of the cut-scene player: starts a cut scene as its callers
// do (a tutorial step, a quest, a diary chapter).
//   cutscene CODE    starts it; taps on Canvas/CutSceneManager/Next page through it
#include <ostream>

#include "engine/core/harness.h"
#include "game/story/cut_scene_manager.h"

namespace {

using Args = engine::ScriptRunner::Args;
constexpr const char* kUsage = "cutscene CODE";

std::string StartCutScene(const Args& a, std::ostream&) {
    if (a.size() != 1 || a[0].empty()) return kUsage;
    CutSceneManager::instance()->Initiate_CutScene(a[0]);
    return "";
}

[[maybe_unused]] const bool s_registered = [] {
    engine::RegisterScriptExtension([](engine::ScriptRunner& runner) {
        runner.AddCommand("cutscene", {kUsage, "starts a cut scene; each tap on CutSceneManager/Next shows a page"},
                          StartCutScene);
    });
    return true;
}();

}  // namespace
