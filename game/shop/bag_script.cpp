// Script command of the bag, opened as its callers open it:
//   open bag            the main screen's menu entry
//   open bag DISPLAY    a kitchen display asking for an ingredient (tea materials)
#include <ostream>

#include "engine/core/harness.h"
#include "engine/text/text.h"
#include "game/shop/store_manager.h"

namespace {

using Args = engine::ScriptRunner::Args;
constexpr const char* kUsage = "open bag [DISPLAY]";

std::string Open(const Args& a, std::ostream&) {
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
        runner.AddCommand("open", {kUsage, "opens the bag (with DISPLAY: for that kitchen display's ingredient)"},
                          Open);
    });
    return true;
}();

}  // namespace
