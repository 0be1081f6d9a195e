#pragma once
// Store purchases: the one entry for every product not paid with dollars or
// hearts. Products on the video list are granted after a rewarded video (an
// ad-skip ticket spent in its place), two heart bundles at most so many times
// a device-local day; a priced product would be paid through the SDK; any
// other product is refused with a toast.
//
// Each purchase is granted once and never lost. Before a video or payment is
// asked for, general "Purchase" holds "<n>/<product>" (request n waits; "<n>"
// alone: request n is done) and n travels with the request as its payload.
// An answer grants only when it succeeded, carries the waiting n and, for a
// payment, names the waiting product; then "Purchase" becomes "<n>" and only
// then is the store told it may forget the answer. At start the manager asks
// the store what it still owes and applies the same rule, so a kill between
// an answer and its grant loses nothing.
//
// How it fails: a failed write of "Purchase" refuses the purchase (toast,
// nothing asked); an unreadable "Purchase" reads as "0" (one log line); any
// other answer (replayed, forged, for a replaced request or another product)
// grants nothing, with one log line. A product the item table lacks grants
// nothing (one log line); for a heart bundle only its card is left out. A kill
// between a grant's writes and the rewrite of "Purchase" grants it again at
// the next start: the one window left.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/core/singleton.h"

class PurchaseManager : public Singleton<PurchaseManager> {
    ENGINE_COMPONENT(PurchaseManager, engine::Component)
public:
    // ---- product ids -------------------------------------------------------------
    static constexpr const char* item_heart1 = "item_heart1";
    static constexpr const char* item_heart2 = "item_heart2";
    static constexpr const char* item_heart3 = "item_heart3";
    static constexpr const char* item_heart4 = "item_heart4";
    static constexpr const char* item_heart5 = "item_heart5";
    static constexpr const char* seasonpass = "seasonpass";
    static constexpr const char* SeasonPass_2105 = "SeasonPass_2105";
    static constexpr const char* deco_kitty = "deco_kitty";
    static constexpr const char* deco_doggy = "deco_doggy";
    static constexpr const char* deco_steampunk = "deco_steampunk";
    static constexpr const char* deco_deepsea = "deco_deepsea";
    static constexpr const char* kit_startertea = "kit_startertea";
    static constexpr const char* kit_korea8282 = "kit_korea8282";
    static constexpr const char* kit_servebuster1 = "kit_servebuster1";
    static constexpr const char* kit_servebuster2 = "kit_servebuster2";
    static constexpr const char* kit_subscription = "kit_subscription";
    static constexpr const char* kit_adless = "kit_adless";
    static constexpr const char* kit_heart = "kit_heart";
    static constexpr const char* kit_startertea2 = "kit_startertea2";
    static constexpr const char* kit_greentea50 = "kit_greentea50";
    static constexpr const char* kit_Soul50 = "kit_soul50";
    static constexpr const char* kit_startertime1 = "kit_startertime1";
    static constexpr const char* kit_startertime2 = "kit_startertime2";
    static constexpr const char* kit_startertime3 = "kit_startertime3";
    static constexpr const char* kit_SpecialShop1 = "kit_specialshop1";
    static constexpr const char* kit_SpecialShop2 = "kit_specialshop2";
    static constexpr const char* kit_SpecialShop3 = "kit_specialshop3";
    static constexpr const char* productId100 = "pack_subscription";
    // The re-sale event's package ids, "package_all_2104" to "package_interior_2111".
    static const std::vector<std::string>& RePackageIds();
    // What is granted after a rewarded video instead of a payment, in order.
    static const std::vector<std::string>& VideoList();

    static constexpr const char* kPurchaseKey = "Purchase";
    static constexpr const char* kBuyHeartDateKey = "BuyHeartDate : ";
    static constexpr const char* kUnavailableToast = "toast_unavailable";
    // General "BuyHeartDate : " = the game clock's now, after every heart grant.
    static void Stamp_BuyHeartDate();

    // ---- buying --------------------------------------------------------------------
    // The buy entry: the day's cap of a heart bundle (a toast once reached),
    // a video for a video product, a payment for a priced one, else refused.
    void BuyProductID(const std::string& productId);
    // Opens a request for the product and plays a rewarded video for it; a
    // watched one (or a spent ticket) grants the product once.
    void ShowVideo(const std::string& productId);
    // Grants one purchase of the product; false when nothing was granted.
    bool BuySuccess(const std::string& productId);
    bool CheckIsVideoBtn(const std::string& productId) const;
    // The daily video counter key of the product for the device's local date
    // ("item_heart2_2021_12_5"); also logged.
    std::string GetNowTimeStr(const std::string& productId) const;
    // The money price of a product id from the price table; "" when unpriced.
    std::string Get_PriceNotYuan(const std::string& productId);
    // The text of the video price label, whatever the product id.
    std::string Get_Pricing(const std::string& productId);

    // ---- answers -----------------------------------------------------------------
    // What a store answer claims. Nothing in it is trusted: the rule checks it
    // against the waiting request.
    struct Answer {
        bool succeeded = false;
        std::string payload;                   // the request number it carries
        std::optional<std::string> productId;  // a payment names its product
        std::function<void()> confirm;         // tells the store it may forget the answer
    };
    // The once-only rule for every answer (video, payment, the owed list at
    // start, a spent ticket): true when it granted.
    bool Take_Answer(const Answer& answer);
    // Every answer the store still owes, through the rule.
    void Take_OwedAnswers();

    // The request general "Purchase" holds: its number and the product that
    // waits ("" once done or when none was made).
    struct Request {
        int n = 0;
        std::string productId;
    };
    Request Get_Request() const;

    // One of the item (false, logged, when the table lacks it) and its card.
    static bool Grant_Item(const std::string& itemName);
    // The kit's contents into the bag (false, logged, when the table lacks it).
    static bool Grant_Kit(const std::string& kitName);
    // The purchase's card of an item.
    static void Card(int itemCode);

protected:
    void Start() override;

private:
    // Writes "<n+1>/<product>"; nothing (and the refusal toast) when the write fails.
    std::optional<std::string> Open_Request(const std::string& productId);
    void Pay_Product(const std::string& productId);
    void Take_PayAnswer(int code, const std::string& productId, const std::string& orderId,
                        const std::string& payload);
    bool Grant_Hearts(const std::string& productId, int hearts);
};
