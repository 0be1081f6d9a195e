#pragma once
// The price of every product that can be paid with money through the SDK's
// pay call, by product id (the item's variable name), as whole currency
// units in decimal text. One instance survives scene loads; the table is
// filled once, when it is created.
//
// How it fails: a product id without a row has no price ("" from Price), and
// the purchase manager then starts no payment for it.
#include <string>

#include "game/core/singleton.h"
#include "game/core/tables/table_row.h"

class PurchasePrice : public PersistentSingleton<PurchasePrice> {
    ENGINE_COMPONENT(PurchasePrice, engine::Component)
public:
    void Awake() override;
    void InitShopDic();
    // The price text of a product id; "" when the table has none.
    std::string Price(const std::string& productId) const;

    TableMap<std::string, std::string> shopDic;  // product id -> price, in table order

private:
    bool m_filled = false;
};
