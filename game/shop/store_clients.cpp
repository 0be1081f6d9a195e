#include "game/shop/store_clients.h"

#include <algorithm>
#include <array>
#include <random>

#include "engine/math/mathf.h"
#include "engine/text/text.h"
#include "game/items/item_manager.h"
#include "game/items/save_manager.h"
#include "game/shop/purchase_manager.h"
#include "game/shop/reproduct_manager.h"
#include "game/shop/store_manager.h"
#include "game/ui/popups/popup_manager.h"

ENGINE_REGISTER(StoreClients) {
    t.Field("detailContent", &StoreClients::detailContent);
    t.Field("purchaseContent", &StoreClients::purchaseContent);
}

namespace {

using PM = PurchaseManager;
using platform::CarrierStore;

// The two grant tables differ from the purchase manager's in heart amounts.
struct HeartGrant {
    const char* productId;
    int hearts;
};
constexpr std::array<HeartGrant, 5> kHeartGrants{{{PM::item_heart1, 27},
                                                   {PM::item_heart2, 95},
                                                   {PM::item_heart3, 145},
                                                   {PM::item_heart4, 580},
                                                   {PM::item_heart5, 870}}};

const HeartGrant* HeartOf(const std::string& productId) {
    for (const HeartGrant& g : kHeartGrants)
        if (productId == g.productId) return &g;
    return nullptr;
}

bool Contains(const std::vector<std::string>& list, const std::string& id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// Hearts, "Heart_Info" grown by "/" and the id, and the purchase date.
void Grant_Hearts(int hearts, const std::string& infoId) {
    ItemManager* items = ItemManager::instance();
    items->SetHeart(engine::SaturatingAdd32(items->Heart(), hearts));
    SaveManager* save = SaveManager::instance();
    save->Save_GeneralInfo(StoreClients::kHeartInfoKey, save->Get_GeneralInfo(StoreClients::kHeartInfoKey) + "/" + infoId);
    PM::Stamp_BuyHeartDate();
}

// The general interface's kits: the purchase manager's fifteen but the subscription.
const std::vector<std::string>& GeneralKits() {
    static const std::vector<std::string> kKits{
        PM::kit_startertea,   PM::kit_korea8282,    PM::kit_servebuster1, PM::kit_servebuster2,
        PM::kit_heart,        PM::kit_startertea2,  PM::kit_greentea50,   "kit_freshleaf1",
        "kit_flowertea1",     PM::kit_Soul50,       PM::kit_startertime1, PM::kit_startertime2,
        PM::kit_startertime3, PM::kit_SpecialShop1, PM::kit_SpecialShop2, PM::kit_SpecialShop3};
    return kKits;
}

// A request's payload: random, so a purchase cannot be passed off as another's.
std::string NewPayload() {
    static std::random_device device;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string payload;
    for (int i = 0; i < 32; ++i) payload += kHex[device() % 16];
    return payload;
}

CarrierStore* Store() { return CarrierStore::Current(); }

}  // namespace

const std::vector<std::string>& StoreClients::all_products() {
    static const std::vector<std::string> kIds{
        PM::item_heart1,     PM::item_heart2,      PM::item_heart3,      PM::item_heart4,
        PM::item_heart5,     PM::seasonpass,       PM::SeasonPass_2105,  PM::deco_kitty,
        PM::deco_doggy,      PM::kit_startertea,   PM::kit_korea8282,    PM::kit_servebuster1,
        PM::kit_servebuster2, PM::kit_subscription, PM::kit_adless,      PM::productId100};
    return kIds;
}

StoreClients* StoreClients::Attach(engine::GameObject* purchaseManager) {
    if (!purchaseManager) return nullptr;
    if (StoreClients* existing = purchaseManager->GetComponent<StoreClients>()) return existing;
    return purchaseManager->AddComponent<StoreClients>();
}

void StoreClients::SendLog(const std::string& tag, const std::string& message) {
    engine::Debug::Log(tag + " : " + message);
}

// ---- life cycle ---------------------------------------------------------------------------

void StoreClients::Awake() {
    m_onestore = Provided<StoreMarket>::Get().Is_Onestore();
    if (m_onestore) OneStore_Awake();
}

void StoreClients::Start() {
    if (m_onestore) OneStore_Start();
    InitializePurchasing();
}

// On every market: the client goes with the manager.
void StoreClients::OnDestroy() {
    if (CarrierStore* store = Store()) {
        store->UnregisterHandlers();
        store->Destroy();
    }
}

// ---- the carrier store ------------------------------------------------------------------------

void StoreClients::OneStore_Awake() {
    CarrierStore* store = Store();
    if (!store) return;
    const engine::Handle<StoreClients> self(this);
    auto with = [self](auto call) {
        return [self, call](auto&&... args) {
            if (StoreClients* clients = self.get()) call(*clients, args...);
        };
    };
    CarrierStore::Handlers h;
    h.loadingVisibility = [](bool) {};
    h.clientState = with([](StoreClients& c, const CarrierStore::Result& r) { c.PurchaseClientStateResponse(r); });
    h.purchaseUpdated = [](const CarrierStore::Purchases&, const CarrierStore::Signatures&) {
        SendLog(TAG, "OnPurchaseUpdatedResponse");
    };
    h.queryPurchases = [](const CarrierStore::Purchases&, const CarrierStore::Signatures&) {
        SendLog(TAG, "OnQueryPurchasesResponse");
    };
    h.productDetails = with([](StoreClients& c, const std::vector<CarrierStore::ProductDetail>& d) {
        c.OnProductDetailsResponse(d);
    });
    h.consumeSuccess = with([](StoreClients& c, const PurchaseData& p) { c.OnConsumeSuccessResponse(p); });
    h.acknowledgeSuccess = with([](StoreClients& c, const PurchaseData& p) { c.OnAcknowledgeSuccessResponse(p); });
    h.manageRecurring = with([](StoreClients& c, const PurchaseData& p, const std::string& action) {
        c.OnManageRecurringResponse(p, action);
    });
    h.log = [](const std::string& tag, const std::string& message) { SendLog(tag, message); };
    store->RegisterHandlers(std::move(h));
}

void StoreClients::OneStore_Start() { StartRoutine("StartConnectService", StartConnectService()); }

engine::Routine StoreClients::StartConnectService() {
    co_await engine::WaitForSeconds(1.0);
    StartConnection();
}

void StoreClients::StartConnection() {
    SendLog(TAG, "StartConnection()");
    CarrierStore* store = Store();
    if (!store) return;
    if (store->IsServiceAvailable()) {
        SendLog(TAG, "StartConnection: Already connected to the payment module.");
        return;
    }
    // The key is configuration for the store account; it is never logged.
    store->StartConnection(engine::Config::Get(CarrierStore::kKeySetting));
}

void StoreClients::PurchaseClientStateResponse(const CarrierStore::Result& result) {
    SendLog(TAG, "PurchaseClientStateResponse:\n\t\t-> " + result.ToText());
    CarrierStore* store = Store();
    if (!store) return;
    if (!result.IsSuccess()) {
        store->HandleError(result, "PurchaseClientStateResponse");
        return;
    }
    QueryPurchases();
    store->QueryProductDetails(all_products(), "all");
}

void StoreClients::QueryPurchases() {
    m_purchaseMap.clear();
    m_signatureMap.clear();
    if (engine::GameObject* content = purchaseContent.get()) {
        const std::vector<engine::Transform*> children = content->transform()->children();
        for (engine::Transform* child : children) engine::Destroy(child->gameObject());
    }
    if (CarrierStore* store = Store()) {
        store->QueryPurchases("inapp");
        store->QueryPurchases("auto");
    }
}

void StoreClients::OnProductDetailsResponse(const std::vector<CarrierStore::ProductDetail>& details) {
    m_productDetails = details;
    SendLog(TAG, "OnProductDetailsResponse()");
    for (const CarrierStore::ProductDetail& d : details) SendLog(TAG, "ProductDetail: " + d.title);
}

void StoreClients::BuyProduct(const std::string& productId, const std::string& productType) {
    SendLog(TAG, "BuyProduct - productId: " + productId + ", type: " + productType);
    const std::string payload = NewPayload();
    m_payloads[productId] = payload;
    if (CarrierStore* store = Store()) store->LaunchPurchaseFlow(productId, productType, payload);
}

void StoreClients::OnDetailItemClick(const std::string& productId, const std::string& productType) {
    BuyProduct(productId, productType);
}

void StoreClients::OnPurchaseItemClick(const std::string& productId, PurchaseButtonState state) {
    static constexpr std::array<const char*, 5> kNames{"NONE", "ACKNOWLEDGE", "CONSUME", "REACTIVE", "CANCEL"};
    const auto index = static_cast<size_t>(state);
    SendLog(TAG, "OnPurchaseItemClick:\n\t\t-> productId: " + productId +
                     ", state: " + (index < kNames.size() ? kNames[index] : "NONE"));
    ConsumePurchase(productId);
}

const StoreClients::PurchaseData* StoreClients::GetPurchaseData(const std::string& productId) const {
    auto it = m_purchaseMap.find(productId);
    return it == m_purchaseMap.end() ? nullptr : &it->second;
}

const std::string& StoreClients::PayloadOf(const std::string& productId) const {
    static const std::string kNone;
    auto it = m_payloads.find(productId);
    return it == m_payloads.end() ? kNone : it->second;
}

// Consume and acknowledge: only a purchase whose payload is the one this
// client asked for goes to the store.
void StoreClients::Send(const std::string& productId, const char* what, Request request) {
    SendLog(TAG, std::string(what) + ": productId: " + productId);
    const PurchaseData* purchase = GetPurchaseData(productId);
    if (!purchase) {
        SendLog(TAG, std::string(what) + ": purchase data is null.");
        return;
    }
    const std::string& payload = PayloadOf(productId);
    if (payload.empty() || purchase->developerPayload != payload) {
        SendLog(TAG, std::string(what) + ": the purchase's payload is not ours; refused.");
        return;
    }
    if (CarrierStore* store = Store()) (store->*request)(*purchase, payload);
}

void StoreClients::ConsumePurchase(const std::string& productId) {
    Send(productId, "ConsumePurchase", &CarrierStore::ConsumePurchase);
}

void StoreClients::AcknowledgePurchase(const std::string& productId) {
    Send(productId, "AcknowledgePurchase", &CarrierStore::AcknowledgePurchase);
}

void StoreClients::ManageRecurringProduct(const std::string& productId) {
    SendLog(TAG, "ManageRecurringProduct: productId: " + productId);
    const PurchaseData* purchase = GetPurchaseData(productId);
    if (!purchase) {
        SendLog(TAG, "ManageRecurringProduct: purchase data is null.");
        return;
    }
    if (CarrierStore* store = Store())
        store->ManageRecurringProduct(*purchase, purchase->recurringState != 0 ? "reactivate" : "cancel");
}

void StoreClients::OnConsumeSuccessResponse(const PurchaseData& purchase) {
    // A consume this client did not ask for (another payload) grants nothing.
    if (purchase.developerPayload.empty() || purchase.developerPayload != PayloadOf(purchase.productId)) {
        SendLog(TAG, "OnConsumeSuccessResponse: the payload is not ours; nothing granted");
        return;
    }
    Grant_OneStore(purchase.productId);
    SendLog(TAG, "OnConsumeSuccessResponse:\n\t\t-> productId: " + purchase.productId);
    m_purchaseMap.erase(purchase.productId);
    m_signatureMap.erase(purchase.productId);
    m_payloads.erase(purchase.productId);
}

void StoreClients::OnAcknowledgeSuccessResponse(const PurchaseData& purchase) {
    SendLog(TAG, "OnAcknowledgeSuccessResponse:\n\t\t-> productId: " + purchase.productId);
    QueryPurchases();
}

void StoreClients::OnManageRecurringResponse(const PurchaseData& purchase, const std::string& action) {
    SendLog(TAG, "OnManageRecurringResponse:\n\t\t-> productId: " + purchase.productId + ", action: " + action);
    QueryPurchases();
}

bool StoreClients::Grant_OneStore(const std::string& productId) {
    if (const HeartGrant* heart = HeartOf(productId)) {
        Grant_Hearts(heart->hearts, productId);
        return true;
    }
    if (Contains({PM::kit_startertea, PM::kit_servebuster1, PM::kit_servebuster2, PM::kit_korea8282}, productId))
        return PM::Grant_Kit(productId);
    if (productId == PM::kit_subscription) {
        const bool granted = PM::Grant_Kit(productId);
        SaveManager::instance()->Save_GeneralInfo(kSubscriptionInfoKey, productId);
        return granted;
    }
    if (productId == PM::seasonpass) return PM::Grant_Item("SeasonPass");
    if (productId == PM::deco_kitty) return PM::Grant_Item(PM::deco_kitty);
    return false;
}

void StoreClients::UsePoint(int amount) {
    const int points = engine::Prefs::GetInt(kPointKey, 0);
    if (points < amount) {
        SendLog(TAG, "UsePoint: There are not enough points to use.");
        return;
    }
    engine::Prefs::SetInt(kPointKey, points - amount);
}

void StoreClients::AddPoint(int amount) {
    SendLog(TAG, "AddPorint: " + std::to_string(amount) + " point");
    engine::Prefs::SetInt(kPointKey, engine::SaturatingAdd32(engine::Prefs::GetInt(kPointKey, 0), amount));
}

// ---- the general in-app purchase listener -----------------------------------------------------

void StoreClients::InitializePurchasing() {
    if (IsInitialized()) {
        engine::Debug::Log("Failing IsInitialized()");
        engine::Debug::Log("Purchase Aleady");
        return;
    }
    engine::Debug::Log("InitStart");
}

void StoreClients::RestorePurchase() {
    if (!IsInitialized()) {
        engine::Debug::Log("RestorePurchases FAIL. Not initialized.");
        return;
    }
    const engine::RuntimePlatform platform = engine::Application::platform();
    if (platform == engine::RuntimePlatform::IPhonePlayer || platform == engine::RuntimePlatform::OSXPlayer) {
        engine::Debug::Log("RestorePurchases started ...");
        return;
    }
    engine::Debug::Log("RestorePurchases FAIL. Not supported on this platform. Current = " +
                       std::to_string(static_cast<int>(platform)));
}

bool StoreClients::ProcessPurchase(const std::string& productId, const std::string& transactionId) {
    bool granted = false;
    if (const HeartGrant* heart = HeartOf(productId)) {
        Grant_Hearts(heart->hearts, transactionId);
        if (const ItemManager::ItemInfoPtr bundle = ItemManager::instance()->Get_ItemInfo(productId))
            PM::Card(bundle->m_iItemCode);
        granted = true;
    } else if (productId == PM::kit_subscription) {
        granted = PM::Grant_Kit(productId);
        SaveManager::instance()->Save_GeneralInfo(kSubscriptionInfoKey, transactionId);
    } else if (Contains(GeneralKits(), productId)) {
        granted = PM::Grant_Kit(productId);
    } else if (productId == PM::seasonpass) {
        granted = PM::Grant_Item("SeasonPass");
    } else if (Contains({PM::deco_kitty, PM::deco_doggy, PM::deco_steampunk, PM::deco_deepsea, PM::SeasonPass_2105},
                        productId)) {
        granted = PM::Grant_Item(productId);
    } else if (Contains(PM::RePackageIds(), productId)) {
        granted = ReproductManager::instance()->Buy_Product(productId);
    }
    const std::string ordinal = PurchaseOrdinal(SaveManager::instance()->Get_GeneralInfo(kBuyCountKey));
    // The online facade's analytics have no effect in this edition: logged only.
    if (!ordinal.empty()) engine::Debug::Log("BuyCheck " + ordinal + " " + productId);
    return granted;
}

std::string StoreClients::PurchaseOrdinal(const std::string& buyCount) {
    static constexpr std::array<const char*, 5> kOrdinals{"FirstBuy", "SecondBuy", "ThirdBuy", "ForthBuy", "FivthBuy"};
    int count = 0;
    if (!engine::TryParseInt(buyCount, count)) return kOrdinals[0];
    if (count <= 0) return "";
    if (count > 5) return "Other";
    return kOrdinals[static_cast<size_t>(count - 1)];
}
