#pragma once
// The purchase manager's two store clients. The carrier stores' client runs
// only when the game came from a Korean carrier store: it registers its
// results at creation, connects 1 s after the purchase manager starts, asks
// the purchases ("inapp", "auto") and the details of the 16 ids, and only logs
// what it hears. The general in-app purchase listener is never initialised.
// Both grant tables are built but nothing reaches them: the store's purchase
// map is never filled, so consuming, acknowledging and recurring changes find
// no purchase and only log.
//
// How it fails: an unreadable or missing key (setting carrier.key) makes the
// store refuse the connection, which goes to the store client's own error
// handling; nothing is queried. Each purchase request carries a new random
// payload, and a purchase whose payload is not the one asked for is never
// consumed. The grant tables record product and transaction ids only, no
// receipts (saves travel in bug-report mails); the key is never logged.
#include <map>
#include <string>
#include <vector>

#include "engine/core/routine.h"
#include "game/core/provided.h"
#include "platform/carrier_store.h"

// Which store installed the game (game/main). Unbound: not a carrier store.
class StoreMarket {
public:
    static constexpr const char* kServiceName = "StoreMarket";
    virtual ~StoreMarket() = default;
    virtual bool Is_Onestore() { return false; }
};

class StoreClients : public engine::Component {
    ENGINE_COMPONENT(StoreClients, engine::Component)
public:
    using PurchaseData = platform::CarrierStore::PurchaseData;
    enum class PurchaseButtonState { NONE = 0, ACKNOWLEDGE = 1, CONSUME = 2, REACTIVE = 3, CANCEL = 4 };

    static constexpr const char* TAG = "PurchaseManager";
    static constexpr const char* kPointKey = "Point";
    static constexpr const char* kHeartInfoKey = "Heart_Info";
    static constexpr const char* kSubscriptionInfoKey = "subscriptionInfo";
    static constexpr const char* kBuyCountKey = "BuyCount";
    // The ids whose details are asked from the carrier store, in order.
    static const std::vector<std::string>& all_products();

    // Puts the clients on the purchase manager's object (once).
    static StoreClients* Attach(engine::GameObject* purchaseManager);

    // ---- the carrier store ----------------------------------------------------
    void OneStore_Awake();
    void OneStore_Start();
    engine::Routine StartConnectService();
    void StartConnection();
    void QueryPurchases();
    void BuyProduct(const std::string& productId, const std::string& productType);
    void OnDetailItemClick(const std::string& productId, const std::string& productType);
    void OnPurchaseItemClick(const std::string& productId, PurchaseButtonState state);
    const PurchaseData* GetPurchaseData(const std::string& productId) const;
    void ConsumePurchase(const std::string& productId);
    void AcknowledgePurchase(const std::string& productId);
    void ManageRecurringProduct(const std::string& productId);
    void UsePoint(int amount);
    void AddPoint(int amount);
    static void SendLog(const std::string& tag, const std::string& message);

    // Results (registered with the store client by OneStore_Awake).
    void PurchaseClientStateResponse(const platform::CarrierStore::Result& result);
    void OnProductDetailsResponse(const std::vector<platform::CarrierStore::ProductDetail>& details);
    void OnConsumeSuccessResponse(const PurchaseData& purchase);
    void OnAcknowledgeSuccessResponse(const PurchaseData& purchase);
    void OnManageRecurringResponse(const PurchaseData& purchase, const std::string& action);
    // The carrier store's grant by product id; false when the id grants nothing.
    static bool Grant_OneStore(const std::string& productId);

    // ---- the general in-app purchase listener ------------------------------------
    void InitializePurchasing();
    bool IsInitialized() const { return m_storeController && m_extensionProvider; }
    void RestorePurchase();
    // The general interface's grant; then the purchase ordinal is reported.
    static bool ProcessPurchase(const std::string& productId, const std::string& transactionId);
    // "BuyCount" as the report names it: "FirstBuy" ... "FivthBuy", "Other";
    // "" (no report) for 0 or below.
    static std::string PurchaseOrdinal(const std::string& buyCount);

    const std::vector<platform::CarrierStore::ProductDetail>& productDetails() const { return m_productDetails; }
    const std::string& PayloadOf(const std::string& productId) const;

    // Set on the scene object: its children go at each purchase query.
    engine::Handle<engine::GameObject> detailContent;
    engine::Handle<engine::GameObject> purchaseContent;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // Never set in this edition: the general interface is not initialised.
    bool m_storeController = false;
    bool m_extensionProvider = false;
    std::vector<platform::CarrierStore::ProductDetail> m_productDetails;
    std::map<std::string, PurchaseData> m_purchaseMap;
    std::map<std::string, std::string> m_signatureMap;
    // The payload each purchase request carried, by product id.
    std::map<std::string, std::string> m_payloads;
    bool m_onestore = false;
    using Request = void (platform::CarrierStore::*)(const PurchaseData&, const std::string&);
    void Send(const std::string& productId, const char* what, Request request);
};
