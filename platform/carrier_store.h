#pragma once
// The Korean carrier stores' in-app purchase client as a desktop fake that
// reaches no store. It holds the purchases of one account in memory for the
// engine's life and answers as the real client does: on the main thread a
// frame later, to the one set of result handlers registered then (registering
// replaces; unregistered, an answer goes nowhere). Every call is recorded
// under its name with its arguments and frame, for tests and `expect carrier`;
// the public key is never recorded or logged.
//
// How it fails: connecting without a key (setting carrier.key, none shipped)
// or with carrier.connect "fail" answers the client state with a failure; a
// request while not connected answers nothing and logs; a consume, an
// acknowledgement or a recurring change for a purchase it does not hold, or
// whose payload is not the one the purchase carried, is refused with one log
// line and no answer.
//
// Settings steer it:
//   carrier.key      the store account's public key (Base64 DER); empty: none
//   carrier.connect  "ok" (default) or "fail"
//   carrier.buy      "ok" (default, the purchase goes through) or "cancel"
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace platform {

class CarrierStore : public engine::EngineSystem {
public:
    struct Call {
        std::string name;
        std::vector<std::string> args;
        uint64_t frame = 0;
    };
    // A request's outcome: code 0 is success.
    struct Result {
        int code = 0;
        std::string message;
        bool IsSuccess() const { return code == 0; }
        std::string ToText() const { return "code: " + std::to_string(code) + ", message: " + message; }
    };
    struct PurchaseData {
        std::string productId;
        std::string productType;  // "inapp" or "auto"
        std::string orderId;
        std::string developerPayload;
        int recurringState = 0;  // nonzero: a cancelled subscription that can be reactivated
        bool acknowledged = false;
    };
    struct ProductDetail {
        std::string productId;
        std::string type;
        std::string title;
        std::string price;
    };
    using Purchases = std::vector<PurchaseData>;
    using Signatures = std::vector<std::string>;
    // The nine results, as the client calls them back.
    struct Handlers {
        std::function<void(bool)> loadingVisibility;
        std::function<void(const Result&)> clientState;
        std::function<void(const Purchases&, const Signatures&)> purchaseUpdated;
        std::function<void(const Purchases&, const Signatures&)> queryPurchases;
        std::function<void(const std::vector<ProductDetail>&)> productDetails;
        std::function<void(const PurchaseData&)> consumeSuccess;
        std::function<void(const PurchaseData&)> acknowledgeSuccess;
        std::function<void(const PurchaseData&, const std::string& action)> manageRecurring;
        std::function<void(const std::string& tag, const std::string& message)> log;
    };

    static constexpr const char* kKeySetting = "carrier.key";

    // The running engine's fake; null without an engine.
    static CarrierStore* Current();

    void RegisterHandlers(Handlers handlers);
    void UnregisterHandlers();
    bool HasHandlers() const { return m_registered; }

    // Whether a connection to the store's payment service stands.
    bool IsServiceAvailable();
    // Connects with the key; the client state answers a frame later.
    void StartConnection(const std::string& publicKey);
    // Ends the connection and forgets the handlers (the client is gone).
    void Destroy();
    // The held purchases of a type ("inapp", "auto"), answered a frame later.
    void QueryPurchases(const std::string& productType);
    // Details of the ids (type "all" or one type): the fake knows every id,
    // titled after it.
    void QueryProductDetails(const std::vector<std::string>& productIds, const std::string& productType);
    // The purchase flow; per carrier.buy the purchase is held and reported.
    void LaunchPurchaseFlow(const std::string& productId, const std::string& productType,
                            const std::string& developerPayload);
    void ConsumePurchase(const PurchaseData& purchase, const std::string& developerPayload);
    void AcknowledgePurchase(const PurchaseData& purchase, const std::string& developerPayload);
    void ManageRecurringProduct(const PurchaseData& purchase, const std::string& action);
    // The client's own error handling of a failed result (a dialog on the phone).
    void HandleError(const Result& result, const std::string& where);

    const std::vector<Call>& Calls() const { return m_calls; }
    int CountOf(const std::string& name) const;
    void Record(std::string name, std::vector<std::string> args = {});

private:
    void Later(std::function<void(CarrierStore&)> deliver);
    bool Connected(const char* call);
    // The held purchase that matches the id and payload; null (logged) otherwise.
    PurchaseData* Held(const PurchaseData& purchase, const std::string& developerPayload, const char* call);
    void Answer(const std::function<void(Handlers&)>& deliver);

    Handlers m_handlers;
    bool m_registered = false;
    bool m_connected = false;
    std::map<std::string, PurchaseData> m_held;  // by product id
    int64_t m_nextOrder = 1;
    std::vector<Call> m_calls;
};

}  // namespace platform
