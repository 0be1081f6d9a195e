// Script commands of the re-sale event:
//   resale buy NAME     grants the bundle NAME as a confirmed purchase does
//                       (the purchase manager's success) and prints whether it granted
//   resale check NAME   prints whether the bundle's data allows its purchase
#include <ostream>

#include "engine/core/harness.h"
#include "game/shop/purchase_manager.h"
#include "game/shop/reproduct_manager.h"

namespace {

using Args = engine::ScriptRunner::Args;
constexpr const char* kUsage = "resale buy NAME | resale check NAME";

std::string Resale(const Args& a, std::ostream& out) {
    if (a.size() != 2 || (a[0] != "buy" && a[0] != "check")) return kUsage;
    ReproductManager* manager = engine::FindObjectOfType<ReproductManager>();
    if (!manager) return "the scene has no ReproductManager";
    bool answer = false;
    if (a[0] == "check") answer = manager->Buy_Checker(a[1]);
    else if (PurchaseManager* purchases = engine::FindObjectOfType<PurchaseManager>()) answer = purchases->BuySuccess(a[1]);
    else answer = manager->Buy_Product(a[1]);
    out << (answer ? "true" : "false") << "\n";
    return "";
}

[[maybe_unused]] const bool s_registered = [] {
    engine::RegisterScriptExtension([](engine::ScriptRunner& runner) {
        runner.AddCommand("resale",
                          {kUsage,
                           "buy: grants the re-sale bundle NAME as a confirmed purchase does; check: whether its "
                           "data allows the purchase; each prints true or false"},
                          Resale);
    });
    return true;
}();

}  // namespace
