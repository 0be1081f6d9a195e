/*
 * Fills the price table from a constant list and answers lookups from it. Awake does the filling,
 * on the surviving instance only, so before Awake has run Price finds no row and returns "".
 */
#include "game/shop/purchase_price.h"

#include <utility>

ENGINE_REGISTER(PurchasePrice) {}

namespace {

constexpr std::pair<const char*, const char*> kPrices[] = {
    {"item_heart1", "6"},         {"item_heart2", "22"},        {"item_heart3", "32"},
    {"item_heart4", "128"},       {"item_heart5", "188"},       {"SeasonPass", "15"},
    {"kit_startertea", "25"},     {"kit_subscription", "88"},   {"kit_servebuster1", "18"},
    {"kit_servebuster2", "36"},   {"kit_startertea2", "50"},    {"kit_greentea50", "50"},
    {"kit_freshleaf1", "50"},     {"kit_flowertea1", "50"},     {"kit_soul50", "50"},
    {"kit_startertime1", "50"},   {"kit_startertime2", "50"},   {"kit_startertime3", "50"},
    {"kit_specialshop1", "50"},   {"kit_specialshop2", "50"},   {"kit_specialshop3", "50"},
};

}  // namespace

void PurchasePrice::Awake() {
    PersistentSingleton<PurchasePrice>::Awake();
    // The base Awake must run first, since this test reads the outcome it leaves: a switched-off
    // object or another Instance() means this copy stays unfilled.
    if (!gameObject()->activeSelf() || Instance() != this) return;  // a later copy destroys itself
    InitShopDic();
}

void PurchasePrice::InitShopDic() {
    if (m_filled) return;  // written once per instance
    m_filled = true;
    engine::Debug::Log("初始化商店dic");
    for (const auto& [id, price] : kPrices) shopDic.GetOrAdd(id) = price;
}

// An id without a row makes Find return null, which becomes ""; "item_heart2" gives "22".
std::string PurchasePrice::Price(const std::string& productId) const {
    const std::string* price = shopDic.Find(productId);
    return price ? *price : std::string();
}
