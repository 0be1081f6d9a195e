// Script commands of the kitchen:
//   area FLAG   moves the view to an area ("Kitchen"), as the navigation does
#include <ostream>

#include "engine/core/harness.h"
#include "game/ui/main/area_manager.h"

namespace {

std::string ChangeArea(const engine::ScriptRunner::Args& a, std::ostream&) {
    AreaManager::Area_Flag flag{};
    if (a.size() != 1) return "area FLAG";
    if (!AreaManager::TryParseFlag(a[0], flag)) return "area: no area '" + a[0] + "'";
    AreaManager::instance()->Change_Area(flag);
    return "";
}

[[maybe_unused]] const bool s_registered = [] {
    engine::RegisterScriptExtension([](engine::ScriptRunner& runner) {
        runner.AddCommand("area", {"area FLAG", "moves the view to the area of that flag name (\"Kitchen\")"},
                          ChangeArea);
    });
    return true;
}();

}  // namespace
