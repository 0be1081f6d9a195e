// Script command of the bag, opened as its callers open it:
//   open bag            the main screen's menu entry
//   open bag DISPLAY    a kitchen display asking for an ingredient (tea materials)
//   open options        the main screen's option button
//   open guide          the main screen's INFO entry (the game guide)
//   open book           the main screen's note button
#include <ostream>

#include "engine/core/harness.h"
#include "engine/text/text.h"
#include "game/shop/store_manager.h"
#include "game/ui/main/ui_main.h"
#include "game/ui/main/ui_manager.h"
#include "game/ui/options/ui_option.h"
#include "game/ui/popups/popup_manager.h"

namespace {

using Args = engine::ScriptRunner::Args;
constexpr const char* kUsage = "open bag [DISPLAY] | open options | open guide | open book";

std::string OpenOptions() {
    UI_Option* option = UI_Option::Screen();
    if (!option) return "no option screen in this scene";
    option->OnClick();
    return "";
}

std::string Open(const Args& a, std::ostream&) {
    if (a.size() == 1 && a[0] == "options") return OpenOptions();
    if (a.size() == 1 && a[0] == "book") {
        UI_Main* main = UIManager::instance()->UI_MAIN();
        if (!main) return std::string("no main screen in this scene");
        main->On_NoteButtonClick();
        return std::string();
    }
    if (a.size() == 1 && a[0] == "guide") {
        PopupManager::instance()->OnClick_Tuto();
        return "";
    }
    if (a.empty() || a[0] != "bag" || a.size() > 2) return kUsage;
    StoreManager* store = StoreManager::instance();
    if (a.size() == 1) {
        store->Open_Bag();
        return "";
    }
    int display = 0;
    if (!engine::TryParseInt(a[1], display) || display < 0) return "open bag takes a display index from 0, not " + a[1];
    store->Open_Shop_forKitchenDisplay(display);
    return "";
}

[[maybe_unused]] const bool s_registered = [] {
    engine::RegisterScriptExtension([](engine::ScriptRunner& runner) {
        runner.AddCommand("open", {kUsage, "opens the bag (with DISPLAY: for that kitchen display's ingredient), the option screen or the game guide"},
                          Open);
    });
    return true;
}();

}  // namespace
