// Script command of the doll repair page, shown as the workshop shows it:
//   open-repair   shows the doll workshop screen and its repair page
#include <ostream>

#include "engine/core/harness.h"
#include "game/dolls/ui_doll.h"
#include "game/dolls/ui_doll_fix.h"
#include "game/ui/main/ui_manager.h"

namespace {

using Args = engine::ScriptRunner::Args;

std::string OpenRepair(const Args& a, std::ostream&) {
    if (!a.empty()) return "usage: open-repair";
    UI_Doll* workshop = UIManager::instance()->Get_Panel<UI_Doll>();
    engine::GameObject* page = workshop ? workshop->m_dollFixUI.get() : nullptr;
    if (!page) return "no doll repair page in this scene";
    workshop->gameObject()->SetActive(true);
    // Shown again, the page starts empty, as each showing by the hub does.
    if (page->activeSelf()) page->SetActive(false);
    page->SetActive(true);
    return "";
}

[[maybe_unused]] const bool s_registered = [] {
    engine::RegisterScriptExtension([](engine::ScriptRunner& runner) {
        runner.AddCommand("open-repair", {"open-repair", "shows the doll workshop screen and its repair page"},
                          OpenRepair);
    });
    return true;
}();

}  // namespace
