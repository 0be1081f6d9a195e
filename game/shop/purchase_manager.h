#pragma once
// Store purchases. Stand-in: the price label of a real-money product, which
// in this edition is the same video caption for every product.
#include <string>

#include "game/core/singleton.h"

// TODO(shop): BuyProductID, BuySuccess, the video list and the carrier store
// come with the purchase manager.
class PurchaseManager : public Singleton<PurchaseManager> {
    ENGINE_COMPONENT(PurchaseManager, engine::Component)
public:
    // The text of the video price label, whatever the product id.
    std::string Get_Pricing(const std::string& productId);
};
