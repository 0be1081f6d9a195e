// Script command of the information popups, opened as their callers open them:
//   info terms              the first start's terms (as the title area asks)
//   info howto PAGE         a how-to page ("Howto_Hall")
//   info photo tea|doll CODE  a photo card of a tea or a set doll, captured a second later
#include <ostream>

#include "engine/core/harness.h"
#include "engine/text/text.h"
#include "game/ui/popups/popup_manager.h"

namespace {

using Args = engine::ScriptRunner::Args;
constexpr const char* kUsage = "info terms | info howto PAGE | info photo tea|doll CODE";

std::string Info(const Args& a, std::ostream&) {
    PopupManager* popups = PopupManager::instance();
    if (a.size() == 1 && a[0] == "terms") {
        popups->Display_GameTerms();
        return "";
    }
    if (a.size() == 2 && a[0] == "howto") {
        popups->Display_HowTo(a[1]);
        return "";
    }
    int code = 0;
    if (a.size() == 3 && a[0] == "photo" && (a[1] == "tea" || a[1] == "doll")) {
        if (!engine::TryParseInt(a[2], code)) return "info photo takes an item code, not " + a[2];
        if (a[1] == "tea") popups->Display_Photo_Tea(code);
        else popups->Display_Photo_Doll(code);
        return "";
    }
    return kUsage;
}

[[maybe_unused]] const bool s_registered = [] {
    engine::RegisterScriptExtension([](engine::ScriptRunner& runner) {
        runner.AddCommand("info", {kUsage, "opens the terms, a how-to page or a photo card"}, Info);
    });
    return true;
}();

}  // namespace
