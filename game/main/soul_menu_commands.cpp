// Script command that gives a seated customer a soul ghost, as the arrival's
// 8-in-100 draw would, so a scripted play can catch one:
//   ghost SEAT TYPE    seat 0 to 3, type 0 (Nightmare), 1 (Saddy) or 2 (Downy)
// Refuses an empty seat or a bad argument with its usage, changing nothing.
#include <ostream>

#include "engine/core/harness.h"
#include "engine/text/text.h"
#include "game/hall/area_hall.h"
#include "game/hall/ghost.h"
#include "game/hall/hall_customer.h"
#include "game/ui/main/area_manager.h"

namespace {

using Args = engine::ScriptRunner::Args;

std::string GhostCommand(const Args& a, std::ostream&) {
    constexpr const char* kUsage = "usage: ghost SEAT TYPE (seat 0 to 3, type 0 to 2)";
    int seat = 0, type = 0;
    if (a.size() != 2 || !engine::TryParseInt(a[0], seat) || !engine::TryParseInt(a[1], type)) return kUsage;
    if (type < 0 || type >= Ghost::kTypes) return kUsage;
    auto* hall = engine::ComponentAs<Area_Hall>(AreaManager::instance()->Get_Area(AreaManager::Area_Flag::Hall_First));
    Hall_Customer* customer = hall ? hall->Customer(seat) : nullptr;
    if (!customer) return kUsage;
    if (customer->EMPTY() || !customer->gameObject()->activeInHierarchy()) return "seat " + a[0] + " has no customer";
    return customer->Place_Soul(type) ? "" : "seat " + a[0] + " cannot show a ghost (no \"head2\" bone or holder)";
}

[[maybe_unused]] const bool s_registered = [] {
    engine::RegisterScriptExtension([](engine::ScriptRunner& runner) {
        runner.AddCommand(
            "ghost",
            {"ghost SEAT TYPE", "gives seat SEAT's customer a soul ghost of TYPE (0 Nightmare, 1 Saddy, 2 Downy)"},
            GhostCommand);
    });
    return true;
}();

}  // namespace
