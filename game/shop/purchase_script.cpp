// Script command of the purchase manager:
//   purchase ID   buys the product as a shop button does (BuyProductID) and
//                 prints general "Purchase" afterwards ("4/item_heart2" while
//                 request 4 waits for its answer)
#include <ostream>

#include "engine/core/harness.h"
#include "game/items/save_manager.h"
#include "game/shop/purchase_manager.h"

namespace {

using Args = engine::ScriptRunner::Args;

std::string Purchase(const Args& a, std::ostream& out) {
    if (a.size() != 1) return "purchase ID";
    PurchaseManager* manager = engine::FindObjectOfType<PurchaseManager>();
    if (!manager) return "the scene has no PurchaseManager";
    manager->BuyProductID(a[0]);
    out << SaveManager::instance()->Get_GeneralInfo(PurchaseManager::kPurchaseKey) << "\n";
    return "";
}

[[maybe_unused]] const bool s_registered = [] {
    engine::RegisterScriptExtension([](engine::ScriptRunner& runner) {
        runner.AddCommand("purchase",
                          {"purchase ID",
                           "buys the product ID as a shop button does (a video, a payment, or a refusal toast) "
                           "and prints general \"Purchase\": \"<n>/<product>\" while request n waits"},
                          Purchase);
    });
    return true;
}();

}  // namespace
