#include "game/shop/purchase_manager.h"

#include <algorithm>
#include <array>
#include <limits>

#include "engine/math/mathf.h"
#include "engine/text/datetime.h"
#include "engine/text/text.h"
#include "game/core/time_manager.h"
#include "game/items/item_manager.h"
#include "game/items/save_manager.h"
#include "game/shop/purchase_price.h"
#include "game/shop/reproduct_manager.h"
#include "game/shop/sdk_manager.h"
#include "game/shop/store_clients.h"  // store clients
#include "game/shop/store_manager.h"
#include "game/ui/main/ui_manager.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/widgets/fixed_texts.h"
#include "platform/sdk_aggregator.h"

ENGINE_REGISTER(PurchaseManager) {}

namespace {

using PM = PurchaseManager;

// A product's limit of granted videos per day on the device's calendar, and the text shown once it
// is reached. The counts are kept in Prefs, not here.
struct DailyCap {
    const char* productId;
    int videos;
    const char* toast;
};
constexpr std::array<DailyCap, 2> kDailyCaps{{{PM::item_heart2, 20, "toast_1111244"},
                                               {PM::item_heart3, 10, "toast_111244"}}};

// Null means the product has no daily limit; Grant_Hearts uses the same test to decide whether a
// grant is counted at all.
const DailyCap* CapOf(const std::string& productId) {
    for (const DailyCap& cap : kDailyCaps)
        if (productId == cap.productId) return &cap;
    return nullptr;
}

struct HeartBundle {
    const char* productId;
    int hearts;
};
constexpr std::array<HeartBundle, 5> kHeartBundles{{{PM::item_heart1, 3},
                                                     {PM::item_heart2, 5},
                                                     {PM::item_heart3, 10},
                                                     {PM::item_heart4, 580},
                                                     {PM::item_heart5, 870}}};

// Products granted as one item of the table; the season pass sells under two
// product ids, both for the item "SeasonPass".
struct ItemProduct {
    const char* productId;
    const char* itemName;
};
constexpr std::array<ItemProduct, 7> kItemProducts{{{PM::deco_kitty, "deco_kitty"},
                                                     {PM::deco_doggy, "deco_doggy"},
                                                     {PM::deco_steampunk, "deco_steampunk"},
                                                     {PM::deco_deepsea, "deco_deepsea"},
                                                     {PM::seasonpass, "SeasonPass"},
                                                     {"SeasonPass", "SeasonPass"},
                                                     {PM::SeasonPass_2105, "SeasonPass_2105"}}};

// Kits open through the shop's pack grants, which show their own card.
const std::vector<std::string>& KitIds() {
    static const std::vector<std::string> kKits{
        PM::kit_startertea,   PM::kit_korea8282,    PM::kit_servebuster1, PM::kit_servebuster2,
        PM::kit_subscription, PM::kit_heart,        PM::kit_startertea2,  PM::kit_greentea50,
        "kit_freshleaf1",     "kit_flowertea1",     PM::kit_Soul50,       PM::kit_startertime1,
        PM::kit_startertime2, PM::kit_startertime3, PM::kit_SpecialShop1, PM::kit_SpecialShop2,
        PM::kit_SpecialShop3};
    return kKits;
}

bool Contains(const std::vector<std::string>& list, const std::string& id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

void Toast(const std::string& code) {
    PopupManager* popups = PopupManager::instance();
    popups->Initiate_ToastPopup(popups->GetOutputContext(code));
}

// A request number as this save issues them; nothing for anything else.
std::optional<int> RequestNumber(const std::string& text) {
    int n = 0;
    if (!engine::TryParseInt(text, n) || n < 0 || std::to_string(n) != text) return std::nullopt;
    return n;
}

}  // namespace

const std::vector<std::string>& PurchaseManager::RePackageIds() {
    // Built once, on the first call, month by month: "2104" gives package_all_2104,
    // package_tea_2104 and package_interior_2104. Two months with three kinds and five with four
    // make 26 ids. A new month needs a row here, or BuySuccess will not pass its packages on to
    // ReproductManager.
    static const std::vector<std::string> kIds = [] {
        struct Month {
            const char* yymm;
            std::vector<const char*> kinds;
        };
        const std::vector<Month> months{{"2104", {"all", "tea", "interior"}},
                                        {"2105", {"all", "tea", "interior"}},
                                        {"2107", {"all", "tea", "doll", "interior"}},
                                        {"2108", {"all", "tea", "doll", "interior"}},
                                        {"2109", {"all", "tea", "doll", "interior"}},
                                        {"2110", {"all", "tea", "doll", "interior"}},
                                        {"2111", {"all", "tea", "doll", "interior"}}};
        std::vector<std::string> ids;
        for (const Month& month : months)
            for (const char* kind : month.kinds) ids.push_back(std::string("package_") + kind + "_" + month.yymm);
        return ids;
    }();
    return kIds;
}

// Membership alone decides how a product is obtained: ids listed here are bought with a video, the
// others go to Pay_Product. Both spellings of the season pass are listed, since either may arrive
// as the product id.
const std::vector<std::string>& PurchaseManager::VideoList() {
    static const std::vector<std::string> kList{
        item_heart1,     item_heart2,      item_heart3,      item_heart4,      item_heart5,      kit_startertea,
        kit_subscription, kit_servebuster1, kit_servebuster2, kit_startertea2,  kit_greentea50,   "kit_freshleaf1",
        "kit_flowertea1", kit_Soul50,       kit_startertime1, kit_startertime2, kit_startertime3, kit_SpecialShop1,
        kit_SpecialShop2, kit_SpecialShop3, "SeasonPass",     seasonpass};
    return kList;
}

bool PurchaseManager::CheckIsVideoBtn(const std::string& productId) const { return Contains(VideoList(), productId); }

// The key joins product, year, month and day, without leading zeros, so the fifth of March ends in
// "_3_5". A new day gives a new key whose count starts at the default of 0, and no reset step is
// needed. BuyProductID reads and Grant_Hearts writes through this same method, so the form must
// stay common to both.
std::string PurchaseManager::GetNowTimeStr(const std::string& productId) const {
    const engine::DateTime local = engine::DeviceClock::Now();
    const std::string key = productId + "_" + std::to_string(local.Year()) + "_" + std::to_string(local.Month()) +
                            "_" + std::to_string(local.Day());
    engine::Debug::Log("PurchaseManager: today's video counter " + key);
    return key;
}

// The product id is unused: whatever is asked for, the answer is the one text for video purchases.
// The amount for a paid product comes from Get_PriceNotYuan.
std::string PurchaseManager::Get_Pricing(const std::string&) {
    return PopupManager::instance()->GetOutputContext(FixedText::kVideoPrice);
}

std::string PurchaseManager::Get_PriceNotYuan(const std::string& productId) {
    return PurchasePrice::Instance()->Price(productId);
}

// ---- buying --------------------------------------------------------------------------

void PurchaseManager::BuyProductID(const std::string& productId) {
    const std::string counterKey = GetNowTimeStr(productId);
    engine::Debug::Log("PurchaseManager: BuyProductID " + productId + ", " +
                       std::to_string(engine::Prefs::GetInt(counterKey, 0)) + " videos today");
    // The count rises when the hearts are granted, not when the button is pressed, so a video that
    // was not finished uses up nothing. With a limit of 20, the 20th grant brings the count to 20
    // and the next press is refused.
    if (const DailyCap* cap = CapOf(productId); cap && engine::Prefs::GetInt(counterKey, 0) >= cap->videos) {
        Toast(cap->toast);
        return;
    }
    if (CheckIsVideoBtn(productId)) ShowVideo(productId);
    else Pay_Product(productId);
}

// The request is saved before the video starts, so an answer can be matched even if the game ends
// in between.
void PurchaseManager::ShowVideo(const std::string& productId) {
    const std::optional<std::string> payload = Open_Request(productId);
    if (!payload) return;
    engine::Debug::Log("调用播放视频");
    // The callback can outlive this component, so it holds a handle and looks the manager up when
    // the answer comes. If the manager is gone nothing is confirmed, and the answer is left for
    // Take_OwedAnswers.
    engine::Handle<PurchaseManager> self = this;
    SDKManager::Instance()->Show_Reward_Ad(*payload, [self](const std::string& answered) {
        PurchaseManager* manager = self.get();
        if (!manager) {
            engine::Debug::LogWarning("PurchaseManager: a video answer came after the scene went; the store keeps it");
            return;
        }
        // A video answer carries no product id, so the product is taken from the saved request.
        // The confirm step keeps its own copy of the payload because it runs inside Take_Answer.
        manager->Take_Answer({true, answered, std::nullopt, [answered] { SDKManager::Instance()->ConfirmReward(answered); }});
    });
}

// Only a priced product is paid; every other one is refused where the player sees it.
void PurchaseManager::Pay_Product(const std::string& productId) {
    const std::string priceText = Get_PriceNotYuan(productId);
    engine::Debug::Log("PurchaseManager: price of " + productId + " \"" + priceText + "\"");
    int price = 0;
    // Empty text, text that is no number, and zero or less all count as not for sale, so the SDK
    // is never asked to charge such an amount.
    if (priceText.empty() || !engine::TryParseInt(priceText, price) || price <= 0) {
        engine::Debug::Log("PurchaseManager: " + productId + " is not sold; nothing paid or granted");
        Toast(kUnavailableToast);
        return;
    }
    platform::SdkAggregator* sdk = platform::SdkAggregator::Current();
    if (!sdk) {
        engine::Debug::LogWarning("PurchaseManager: no SDK aggregator runs; " + productId + " cannot be paid");
        Toast(kUnavailableToast);
        return;
    }
    // Opened only after the price and the SDK have been checked: opening replaces the waiting
    // request, and a purchase refused earlier must leave that one alone.
    const std::optional<std::string> payload = Open_Request(productId);
    if (!payload) return;
    engine::Handle<PurchaseManager> self = this;
    // Installed before Pay is called, so that even an immediate answer finds its handler.
    sdk->SetPayHandler([self](int code, const std::string& id, const std::string& order, const std::string& carried) {
        if (PurchaseManager* manager = self.get()) manager->Take_PayAnswer(code, id, order, carried);
        else engine::Debug::LogWarning("PurchaseManager: a pay answer came after the scene went; the store keeps it");
    });
    SDKManager::Instance()->Pay(price, productId, productId, "", *payload);
}

void PurchaseManager::Take_PayAnswer(int code, const std::string& productId, const std::string& orderId,
                                     const std::string& payload) {
    engine::Debug::Log("支付回调调用");
    if (code == 1) {
        engine::Debug::Log("支付失败");
        engine::Debug::Log("Payment failed");
    } else if (code == 0) {
        engine::Debug::Log("支付成功");
        engine::Debug::Log("Payment successful");
    }
    // Code 0 alone counts as success; any other code, including ones not logged above, goes on as
    // a failure. Failures are passed on too, because Take_Answer decides whether the order still
    // has to be confirmed.
    Take_Answer({code == 0, payload, productId, [orderId] { SDKManager::Instance()->SetPropDeliveredComplete(orderId); }});
}

// ---- the request ---------------------------------------------------------------------

PurchaseManager::Request PurchaseManager::Get_Request() const {
    const std::string text = SaveManager::instance()->Get_GeneralInfo(kPurchaseKey);
    if (text.empty()) return {};
    const size_t slash = text.find('/');
    const std::optional<int> n = RequestNumber(text.substr(0, slash));
    const std::string productId = slash == std::string::npos ? std::string() : text.substr(slash + 1);
    if (!n || (slash != std::string::npos && productId.empty())) {
        engine::Debug::LogWarning("PurchaseManager: general \"Purchase\" holds \"" + text + "\"; read as \"0\"");
        return {};
    }
    return {*n, productId};
}

std::optional<std::string> PurchaseManager::Open_Request(const std::string& productId) {
    // The number goes on from the last one whether that was finished or not: from "7" or
    // "7/kit_heart" the next request becomes 8. An older request still waiting is overwritten, and
    // its late answer will be refused.
    const int n = Get_Request().n;
    // Adding 1 to the largest int would overflow, so the purchase is refused here.
    if (n == std::numeric_limits<int>::max()) {
        engine::Debug::LogError("PurchaseManager: no request number is left; " + productId + " refused");
        Toast(kUnavailableToast);
        return std::nullopt;
    }
    const std::string payload = std::to_string(n + 1);
    // Without the saved request an answer could not be matched to a product, so a failed save
    // stops the purchase before anything is asked. The payload handed out is the number alone; the
    // product stays in the save.
    if (!SaveManager::instance()->Save_GeneralInfo(kPurchaseKey, payload + "/" + productId)) {
        engine::Debug::LogError("PurchaseManager: request " + payload + " for " + productId +
                                " could not be saved; nothing asked");
        Toast(kUnavailableToast);
        return std::nullopt;
    }
    return payload;
}

// ---- answers -------------------------------------------------------------------------

bool PurchaseManager::Take_Answer(const Answer& answer) {
    const Request waiting = Get_Request();
    const std::optional<int> carried = RequestNumber(answer.payload);
    // Numbers start at 1, because 0 stands for a save that has issued none.
    const bool issued = carried && *carried >= 1 && *carried <= waiting.n;
    std::string refusal;
    // The tests run in this order and the first that fits gives the reason. The later ones read
    // the carried number, which the second test has shown to exist.
    if (!answer.succeeded) refusal = "it did not succeed";
    else if (!carried || !issued) refusal = "this save never asked for it";
    else if (waiting.productId.empty() || *carried != waiting.n) refusal = "its request is no longer waiting";
    else if (answer.productId && *answer.productId != waiting.productId)
        refusal = "it names " + *answer.productId + ", not " + waiting.productId;
    if (!refusal.empty()) {
        engine::Debug::Log("PurchaseManager: answer for request \"" + answer.payload + "\" grants nothing: " + refusal);
        // A refused answer is still confirmed when its number came from this save, so the store
        // does not go on offering it. One with an unknown number is left unconfirmed.
        if (issued && answer.confirm) answer.confirm();
        return false;
    }
    BuySuccess(waiting.productId);
    // Writing the bare number drops the product id, and that is what marks the request as done. It
    // has to be saved before the confirmation: once the store no longer owes the answer, nothing
    // would bring it back.
    if (!SaveManager::instance()->Save_GeneralInfo(kPurchaseKey, answer.payload)) {
        // The store keeps owing it, so a later start tries again.
        engine::Debug::LogError("PurchaseManager: request " + answer.payload + " was granted but not marked done");
        return true;
    }
    if (answer.confirm) answer.confirm();
    return true;
}

// Sends each owed entry through the same check as a live answer. Since one request waits at a
// time, at most one entry is granted; the others are refused and, if this save issued them,
// confirmed.
void PurchaseManager::Take_OwedAnswers() {
    for (const platform::SdkAggregator::OwedEntry& owed : SDKManager::Instance()->QueryOwed()) {
        engine::Debug::Log("PurchaseManager: the store still owes " + owed.kind + " request \"" + owed.payload + "\"");
        if (owed.kind == "pay") {
            // Owed payments name their product, which must match the saved one, and are confirmed
            // by order id. Other kinds are handled as videos, without a product and confirmed by
            // payload.
            Take_Answer({true, owed.payload, owed.productId,
                         [order = owed.orderId] { SDKManager::Instance()->SetPropDeliveredComplete(order); }});
        } else {
            Take_Answer({true, owed.payload, std::nullopt,
                         [payload = owed.payload] { SDKManager::Instance()->ConfirmReward(payload); }});
        }
    }
}

void PurchaseManager::Start() {
    Take_OwedAnswers();
    StoreClients::Attach(gameObject());  // store clients: connect, and go with the manager
}

// ---- granting ------------------------------------------------------------------------

bool PurchaseManager::BuySuccess(const std::string& productId) {
    engine::Debug::Log("PurchaseManager: BuySuccess " + productId);
    bool granted = false;
    const auto heart = std::find_if(kHeartBundles.begin(), kHeartBundles.end(),
                                    [&](const HeartBundle& b) { return productId == b.productId; });
    const auto item = std::find_if(kItemProducts.begin(), kItemProducts.end(),
                                   [&](const ItemProduct& p) { return productId == p.productId; });
    if (heart != kHeartBundles.end()) granted = Grant_Hearts(productId, heart->hearts);
    else if (item != kItemProducts.end()) granted = Grant_Item(item->itemName);
    else if (Contains(KitIds(), productId)) granted = Grant_Kit(productId);
    else if (Contains(RePackageIds(), productId)) granted = ReproductManager::instance()->Buy_Product(productId);
    else engine::Debug::Log("PurchaseManager: " + productId + " grants nothing");
    StoreManager::instance()->Refresh();
    UIManager::instance()->Refresh();
    return granted;
}

// Takes the time from TimeManager, while the daily video counters go by the device clock; the two
// dates need not agree.
void PurchaseManager::Stamp_BuyHeartDate() {
    SaveManager::instance()->Save_GeneralInfo(kBuyHeartDateKey, TimeManager::instance()->Get_LocalTime_By_String());
}

bool PurchaseManager::Grant_Hearts(const std::string& productId, int hearts) {
    ItemManager* items = ItemManager::instance();
    // The saturating addition stops at the largest 32-bit value, so a very full account does not
    // wrap round to a negative one.
    items->SetHeart(engine::SaturatingAdd32(items->Heart(), hearts));
    Stamp_BuyHeartDate();
    // The item row is needed for the card alone. If it is missing, the hearts have already been
    // added and the grant still counts.
    if (const ItemManager::ItemInfoPtr bundle = items->Get_ItemInfo(productId)) Card(bundle->m_iItemCode);
    else engine::Debug::LogWarning("PurchaseManager: the item table lacks " + productId + "; no card");
    if (CapOf(productId)) {
        // The key is built anew at this point, so a video started before midnight and answered
        // after it counts for the new day.
        const std::string key = GetNowTimeStr(productId);
        engine::Prefs::SetInt(key, engine::Prefs::GetInt(key, 0) + 1);
    }
    return true;
}

// The item must exist in the table before anything is added; a missing one ends here without a
// card. Otherwise the result is what Add_Item reports.
bool PurchaseManager::Grant_Item(const std::string& itemName) {
    ItemManager* items = ItemManager::instance();
    const ItemManager::ItemInfoPtr info = items->Get_ItemInfo(itemName);
    if (!info) {
        engine::Debug::LogWarning("PurchaseManager: the item table lacks " + itemName + "; nothing granted");
        return false;
    }
    const bool added = items->Add_Item(info, 1);
    Card(info->m_iItemCode);
    return added;
}

void PurchaseManager::Card(int itemCode) {
    PopupManager* popups = PopupManager::instance();
    popups->Initiate_GettingPopup(popups->GetOutputContext("system_0188"), "system_0233", itemCode,
                                  PopupManager::POPUP_TYPE::NORMAL);
}

// The kit's own item row just supplies the code; Pack_Item does the granting, and its result is
// passed on. No Card call belongs here, or a second popup would appear.
bool PurchaseManager::Grant_Kit(const std::string& kitName) {
    const ItemManager::ItemInfoPtr info = ItemManager::instance()->Get_ItemInfo(kitName);
    if (!info) {
        engine::Debug::LogWarning("PurchaseManager: the item table lacks " + kitName + "; nothing granted");
        return false;
    }
    return StoreManager::instance()->Pack_Item(info->m_iItemCode);
}
