// Script command of the season pass:
//   season CODE    makes CODE the running season ("-" for none)
#include <ostream>

#include "engine/core/harness.h"
#include "game/online/season_pass_manager.h"

namespace {

std::string Season(const engine::ScriptRunner::Args& a, std::ostream&) {
    if (a.size() != 1) return "season CODE";
    SeasonPassManager::instance()->Set_CurrentCode(a[0] == "-" ? "" : a[0]);
    return "";
}

[[maybe_unused]] const bool s_registered = [] {
    engine::RegisterScriptExtension([](engine::ScriptRunner& runner) {
        runner.AddCommand("season", {"season CODE", "makes CODE the running season (SP_2112; - for none)"}, Season);
    });
    return true;
}();

}  // namespace
