// Script command of the doll shelf screen, opened as the workshop's shelf
// button opens it:
//   open-shelf    shows the doll workshop screen and its shelf screen
#include <ostream>

#include "engine/core/harness.h"
#include "game/dolls/ui_doll.h"
#include "game/ui/main/ui_manager.h"

namespace {

using Args = engine::ScriptRunner::Args;

std::string OpenShelf(const Args& a, std::ostream&) {
    if (!a.empty()) return "usage: open-shelf";
    UI_Doll* workshop = UIManager::instance()->Get_Panel<UI_Doll>();
    if (!workshop) return "no doll workshop screen in this scene";
    workshop->gameObject()->SetActive(true);
    workshop->OnClick_ButtonShelfUI();
    return "";
}

[[maybe_unused]] const bool s_registered = [] {
    engine::RegisterScriptExtension([](engine::ScriptRunner& runner) {
        runner.AddCommand("open-shelf", {"open-shelf", "shows the doll workshop screen and taps its shelf button"},
                          OpenShelf);
    });
    return true;
}();

}  // namespace
