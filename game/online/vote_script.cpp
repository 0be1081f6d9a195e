// Script command of the season vote, opened as the season screen opens it:
//   vote open    the vote popup (PopupManager::Display_PopupVote)
#include <ostream>

#include "engine/core/harness.h"
#include "game/ui/popups/popup_manager.h"

namespace {

std::string Vote(const engine::ScriptRunner::Args& a, std::ostream&) {
    if (a.size() != 1 || a[0] != "open") return "vote open";
    PopupManager::instance()->Display_PopupVote();
    return "";
}

[[maybe_unused]] const bool s_registered = [] {
    engine::RegisterScriptExtension([](engine::ScriptRunner& runner) {
        runner.AddCommand("vote", {"vote open", "opens the season vote as the season screen does"}, Vote);
    });
    return true;
}();

}  // namespace
