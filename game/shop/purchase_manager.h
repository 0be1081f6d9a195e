#pragma once
// Store purchases. In this edition no product is paid with money: the price
// label of every product is the same video caption, and a product is granted
// after a watched rewarded video.
//
// How it fails: a product id the item table lacks grants nothing (one log
// line); a video that is not watched to the end grants nothing.
#include <string>

#include "game/core/singleton.h"

// TODO(shop): BuyProductID, the video list, the paid-product price table and
// the carrier store come with the purchase manager.
class PurchaseManager : public Singleton<PurchaseManager> {
    ENGINE_COMPONENT(PurchaseManager, engine::Component)
public:
    // The money price of a product id from the price table; "" when unpriced.
    std::string Get_PriceNotYuan(const std::string& productId);
    // The text of the video price label, whatever the product id.
    std::string Get_Pricing(const std::string& productId);
    // Plays a rewarded video; a watched one grants the product.
    void ShowVideo(const std::string& productId);
    // Grants a product (its variable name): a kit or bundle through the pack
    // grants, any other item once; then the shop and money box are redrawn.
    bool BuySuccess(const std::string& productId);
};
