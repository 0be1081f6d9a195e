// Script command of the doll making page, opened as the workshop's make
// button opens it:
//   open-making   shows the doll workshop screen and its making page, emptied
#include <ostream>

#include "engine/core/harness.h"
#include "game/dolls/ui_doll.h"
#include "game/ui/main/ui_manager.h"

namespace {

using Args = engine::ScriptRunner::Args;

std::string OpenMaking(const Args& a, std::ostream&) {
    if (!a.empty()) return "usage: open-making";
    UI_Doll* workshop = UIManager::instance()->Get_Panel<UI_Doll>();
    engine::GameObject* page = workshop ? workshop->m_dollMakeUI.get() : nullptr;
    if (!page) return "no doll making page in this scene";
    workshop->gameObject()->SetActive(true);
    page->SetActive(true);
    if (auto* making = page->GetComponent<UI_DollMake>()) making->Init();
    return "";
}

[[maybe_unused]] const bool s_registered = [] {
    engine::RegisterScriptExtension([](engine::ScriptRunner& runner) {
        runner.AddCommand("open-making", {"open-making", "shows the doll workshop screen and its making page"},
                          OpenMaking);
    });
    return true;
}();

}  // namespace
