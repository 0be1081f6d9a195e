// Script command of the timed package offers:
//   package raise TYPE   raises the activity counter TYPE (HARVEST, ROAST,
//                        CATCH_OOL, SPECIAL_SHOP) as a station does, then
//                        prints the count and the ten timers
#include <ostream>

#include "engine/core/harness.h"
#include "game/shop/package_controller.h"

namespace {

using Args = engine::ScriptRunner::Args;
using Packages = PackageController::Packages;

std::string Package(const Args& a, std::ostream& out) {
    if (a.size() != 2 || a[0] != "raise") return "package raise TYPE";
    const std::optional<PackageController::TYPE> type = PackageController::TypeNamed(a[1]);
    if (!type || *type == PackageController::TYPE::TUTO) return "package raise: no counter is named " + a[1];
    PackageController* controller = engine::FindObjectOfType<PackageController>();
    if (!controller) return "the scene has no PackageController";
    controller->Set_Count_fromSaveData(*type);
    out << "package_" << a[1] << " " << controller->Get_Count(*type);
    for (int i = 0; i < PackageController::kPackages; ++i) {
        const auto package = static_cast<Packages>(i);
        out << " " << PackageController::PackageName(package) << "=" << controller->Get_Time(package);
    }
    out << "\n";
    return "";
}

[[maybe_unused]] const bool s_registered = [] {
    engine::RegisterScriptExtension([](engine::ScriptRunner& runner) {
        runner.AddCommand("package",
                          {"package raise TYPE",
                           "raises the timed packages' counter TYPE (HARVEST, ROAST, CATCH_OOL, SPECIAL_SHOP) as a "
                           "station does, offering what it brings, and prints the count and the ten timers"},
                          Package);
    });
    return true;
}();

}  // namespace
