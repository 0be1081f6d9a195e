// Script commands of the special shop:
//   special reset video    the reset offer's video button (an ad-skip ticket
//                          or a watched video resets the selected category)
//   special reset ticket   the reset offer's restock-ticket button
// Both act on the shown screen as the offer's buttons do, whatever popup shows.
#include <ostream>

#include "engine/core/harness.h"
#include "game/shop/special_shop.h"

namespace {

using Args = engine::ScriptRunner::Args;
constexpr const char* kUsage = "special reset video | special reset ticket";

std::string Special(const Args& a, std::ostream&) {
    if (a.size() != 2 || a[0] != "reset" || (a[1] != "video" && a[1] != "ticket")) return kUsage;
    SpecialShopUI* screen = engine::FindObjectOfType<SpecialShopUI>();
    if (!screen) return "no special shop is shown";
    a[1] == "video" ? screen->Show_AD() : screen->Use_PenguinPhone();
    return "";
}

[[maybe_unused]] const bool s_registered = [] {
    engine::RegisterScriptExtension([](engine::ScriptRunner& runner) {
        runner.AddCommand("special",
                          {kUsage, "the special shop's early reset of the selected category, by video or by ticket"},
                          Special);
    });
    return true;
}();

}  // namespace
