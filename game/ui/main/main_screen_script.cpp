// Script commands of the notice bubbles; each raises a bubble through the
// main screen as its callers do (so the interior mode and a tutorial refuse
// it there):
//   bubble area FLAG IMAGE [COLOUR]       an area bubble ("-" for no picture name)
//   bubble quest|cleared CODE CUSTOMER    a quest or quest-cleared bubble
//   bubble story CHAPTER                  a story bubble
#include <ostream>

#include "engine/core/harness.h"
#include "game/ui/main/ui_main.h"
#include "game/ui/main/ui_manager.h"

namespace {

using Args = engine::ScriptRunner::Args;
constexpr const char* kUsage = "bubble area FLAG IMAGE [COLOUR] | bubble quest|cleared CODE CUSTOMER | bubble story CHAPTER";

std::string Bubble(const Args& a, std::ostream&) {
    UI_Main* main = UIManager::instance()->UI_MAIN();
    if (!main) return "no main screen in the scene";
    const std::string kind = a.empty() ? "" : a[0];
    if (kind == "area" && (a.size() == 3 || a.size() == 4)) {
        AreaManager::Area_Flag flag{};
        if (!AreaManager::TryParseFlag(a[1], flag)) return "bubble area: no area " + a[1];
        main->Init_EventWidget(a[2] == "-" ? "" : a[2], flag, false, a.size() == 4 ? a[3] : "");
        return "";
    }
    if (kind == "quest" && a.size() == 3) {
        main->Init_QuestWidget(a[1], a[2]);
        return "";
    }
    if (kind == "cleared" && a.size() == 3) {
        main->Init_QuestClearWidget(a[1], a[2]);
        return "";
    }
    if (kind == "story" && a.size() == 2) {
        main->Init_StoryWidget(a[1]);
        return "";
    }
    return kUsage;
}

[[maybe_unused]] const bool s_registered = [] {
    engine::RegisterScriptExtension([](engine::ScriptRunner& runner) {
        runner.AddCommand("bubble", {kUsage, "raises a notice bubble on the main screen as the game's events do"},
                          Bubble);
    });
    return true;
}();

}  // namespace
