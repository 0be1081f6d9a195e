#include "platform/carrier_store.h"

#include <algorithm>
#include <optional>

#include "engine/core/harness.h"
#include "engine/text/text.h"

namespace platform {

namespace {

constexpr const char* kConnectKey = "carrier.connect";
constexpr const char* kBuyKey = "carrier.buy";

[[maybe_unused]] const bool s_registered = [] {
    engine::Config::Define(CarrierStore::kKeySetting, "",
                           "the carrier store's public key (one line of Base64 DER) the purchase client "
                           "checks signatures with; empty: none, and connecting fails");
    engine::Config::Define(kConnectKey, "ok", "the carrier store fake's connection answer: ok or fail");
    engine::Config::Define(kBuyKey, "ok", "the carrier store fake's purchase flow: ok (bought) or cancel");
    engine::RegisterSystemFactory(901, [] { return std::make_unique<CarrierStore>(); });
    return true;
}();

void Warn(const std::string& message) { engine::Debug::LogWarning("Carrier store fake: " + message); }

}  // namespace

CarrierStore* CarrierStore::Current() {
    engine::Engine* e = engine::Engine::CurrentOrNull();
    return e ? e->system<CarrierStore>() : nullptr;
}

// Runs `deliver` on the running fake a frame later; nothing once the engine is gone.
void CarrierStore::Later(std::function<void(CarrierStore&)> deliver) {
    engine::Engine::Current().PostMessage([deliver = std::move(deliver)] {
        if (CarrierStore* store = CarrierStore::Current()) deliver(*store);
    });
}

// A frame later, to the handlers registered then (a copy: a handler may unregister).
void CarrierStore::Answer(const std::function<void(Handlers&)>& deliver) {
    Later([deliver](CarrierStore& store) {
        if (!store.m_registered) return;
        Handlers handlers = store.m_handlers;
        deliver(handlers);
    });
}

void CarrierStore::RegisterHandlers(Handlers handlers) {
    Record("RegisterHandlers");
    m_handlers = std::move(handlers);
    m_registered = true;
}

void CarrierStore::UnregisterHandlers() {
    Record("UnregisterHandlers");
    m_handlers = {};
    m_registered = false;
}

bool CarrierStore::IsServiceAvailable() {
    Record("IsServiceAvailable", {m_connected ? "true" : "false"});
    return m_connected;
}

void CarrierStore::StartConnection(const std::string& publicKey) {
    Record("Connect");  // never the key
    Result result;
    if (engine::Trim(publicKey).empty()) {
        result = {1, "no public key is configured"};
    } else if (engine::Config::Get(kConnectKey) == "fail") {
        result = {2, "the payment service could not be reached"};
    } else {
        result = {0, "connected"};
    }
    m_connected = result.IsSuccess();
    Answer([result](Handlers& h) {
        if (h.clientState) h.clientState(result);
    });
}

void CarrierStore::Destroy() {
    Record("Destroy");
    m_connected = false;
    m_handlers = {};
    m_registered = false;
}

bool CarrierStore::Connected(const char* call) {
    if (m_connected) return true;
    Warn(std::string(call) + " while not connected; no answer");
    return false;
}

void CarrierStore::QueryPurchases(const std::string& productType) {
    Record("QueryPurchases", {productType});
    if (!Connected("QueryPurchases")) return;
    Purchases purchases;
    Signatures signatures;
    for (const auto& [id, p] : m_held) {
        if (p.productType != productType) continue;
        purchases.push_back(p);
        signatures.push_back("fake-signature-" + p.orderId);
    }
    Answer([purchases, signatures](Handlers& h) {
        if (h.queryPurchases) h.queryPurchases(purchases, signatures);
    });
}

void CarrierStore::QueryProductDetails(const std::vector<std::string>& productIds, const std::string& productType) {
    Record("QueryProductDetails", {productType, std::to_string(productIds.size())});
    if (!Connected("QueryProductDetails")) return;
    std::vector<ProductDetail> details;
    for (const std::string& id : productIds)
        details.push_back({id, productType == "all" ? "inapp" : productType, "Product " + id, "1000"});
    Answer([details](Handlers& h) {
        if (h.productDetails) h.productDetails(details);
    });
}

void CarrierStore::LaunchPurchaseFlow(const std::string& productId, const std::string& productType,
                                      const std::string& developerPayload) {
    Record("LaunchPurchaseFlow", {productId, productType});
    if (!Connected("LaunchPurchaseFlow")) return;
    if (engine::Config::Get(kBuyKey) == "cancel") {
        HandleError({3, "the purchase was cancelled"}, "LaunchPurchaseFlow");
        return;
    }
    PurchaseData bought{productId, productType, "carrier-order-" + std::to_string(m_nextOrder++), developerPayload};
    m_held[productId] = bought;
    Answer([bought](Handlers& h) {
        if (h.purchaseUpdated) h.purchaseUpdated({bought}, {"fake-signature-" + bought.orderId});
    });
}

CarrierStore::PurchaseData* CarrierStore::Held(const PurchaseData& purchase, const std::string& developerPayload,
                                               const char* call) {
    if (!Connected(call)) return nullptr;
    auto it = m_held.find(purchase.productId);
    if (it == m_held.end() || it->second.orderId != purchase.orderId) {
        Warn(std::string(call) + ": no such purchase of " + purchase.productId);
        return nullptr;
    }
    if (it->second.developerPayload != developerPayload) {
        Warn(std::string(call) + ": the payload is not the purchase's; refused");
        return nullptr;
    }
    return &it->second;
}

void CarrierStore::ConsumePurchase(const PurchaseData& purchase, const std::string& developerPayload) {
    Record("ConsumePurchase", {purchase.productId});
    PurchaseData* held = Held(purchase, developerPayload, "ConsumePurchase");
    if (!held) return;
    const PurchaseData consumed = *held;
    m_held.erase(purchase.productId);
    Answer([consumed](Handlers& h) {
        if (h.consumeSuccess) h.consumeSuccess(consumed);
    });
}

void CarrierStore::AcknowledgePurchase(const PurchaseData& purchase, const std::string& developerPayload) {
    Record("AcknowledgePurchase", {purchase.productId});
    PurchaseData* held = Held(purchase, developerPayload, "AcknowledgePurchase");
    if (!held) return;
    held->acknowledged = true;
    Answer([done = *held](Handlers& h) {
        if (h.acknowledgeSuccess) h.acknowledgeSuccess(done);
    });
}

void CarrierStore::ManageRecurringProduct(const PurchaseData& purchase, const std::string& action) {
    Record("ManageRecurringProduct", {purchase.productId, action});
    PurchaseData* held = Held(purchase, purchase.developerPayload, "ManageRecurringProduct");
    if (!held) return;
    held->recurringState = action == "cancel" ? 1 : 0;
    Answer([done = *held, action](Handlers& h) {
        if (h.manageRecurring) h.manageRecurring(done, action);
    });
}

void CarrierStore::HandleError(const Result& result, const std::string& where) {
    Record("HandleError", {where, std::to_string(result.code)});
    Warn(where + " failed: " + result.ToText());
}

int CarrierStore::CountOf(const std::string& name) const {
    return static_cast<int>(
        std::count_if(m_calls.begin(), m_calls.end(), [&](const Call& c) { return c.name == name; }));
}

void CarrierStore::Record(std::string name, std::vector<std::string> args) {
    m_calls.push_back({std::move(name), std::move(args), engine::Time::frameCount()});
}

// ---- script: expect carrier NAME COUNT -----------------------------------------------

namespace {

std::optional<std::string> ExpectCalls(const engine::ScriptRunner::Args& a) {
    int expected = 0;
    if (a.size() != 2 || !engine::TryParseInt(a[1], expected)) return "expect carrier NAME COUNT";
    CarrierStore* store = CarrierStore::Current();
    if (!store) return "no engine runs";
    const int found = store->CountOf(a[0]);
    if (found == expected) return std::nullopt;
    return a[0] + " was called " + std::to_string(found) + " times";
}

[[maybe_unused]] const bool s_scripted = [] {
    engine::RegisterScriptExtension([](engine::ScriptRunner& runner) {
        runner.AddExpectation("carrier",
                              {"expect carrier NAME COUNT",
                               "the carrier store fake got the call NAME (Connect, IsServiceAvailable, "
                               "QueryPurchases, QueryProductDetails, LaunchPurchaseFlow, ConsumePurchase, "
                               "RegisterHandlers, UnregisterHandlers, Destroy, ...) COUNT times"},
                              ExpectCalls);
    });
    return true;
}();

}  // namespace

}  // namespace platform
