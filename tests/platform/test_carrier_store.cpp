// The carrier store fake as the purchase client meets it: answers a frame
// later to the handlers registered then, no connection without a key, and no
// consume of a purchase it does not hold or whose payload is not the one the
// purchase carried.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text/text.h"
#include "platform/carrier_store.h"
#include "tests/ui/main/main_scene_test.h"

namespace {

using platform::CarrierStore;

class CarrierFake : public ui_test::MainScene {
protected:
    void SetUp() override {
        MainScene::SetUp();
        FreshSave();
    }
    static CarrierStore& Store() { return *CarrierStore::Current(); }
    // Every answer as one line, in the order heard.
    void Listen() {
        CarrierStore::Handlers h;
        h.clientState = [this](const CarrierStore::Result& r) { heard.push_back("state " + std::to_string(r.code)); };
        h.purchaseUpdated = [this](const CarrierStore::Purchases& p, const CarrierStore::Signatures&) {
            for (const auto& each : p) bought.push_back(each);
            heard.push_back("updated " + std::to_string(p.size()));
        };
        h.queryPurchases = [this](const CarrierStore::Purchases& p, const CarrierStore::Signatures&) {
            heard.push_back("query " + std::to_string(p.size()));
        };
        h.productDetails = [this](const std::vector<CarrierStore::ProductDetail>& d) {
            heard.push_back("details " + std::to_string(d.size()));
        };
        h.consumeSuccess = [this](const CarrierStore::PurchaseData& p) { heard.push_back("consumed " + p.productId); };
        Store().RegisterHandlers(std::move(h));
    }
    std::vector<std::string> heard;
    std::vector<CarrierStore::PurchaseData> bought;
};

TEST_F(CarrierFake, ConnectsOnlyWithAKeyAndAnswersAFrameLater) {
    struct Case {
        const char* key;
        const char* connect;
        const char* expected;
        bool available;
    };
    const std::vector<Case> cases{{"MIGfMA0GCSqGSIb3DQEBAQUAA4GNADCBiQKBgQ", "ok", "state 0", true},
                                  {"", "ok", "state 1", false},
                                  {"   ", "ok", "state 1", false},
                                  {"MIGfMA0GCSqGSIb3DQEBAQUAA4GNADCBiQKBgQ", "fail", "state 2", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("key '") + c.key + "', connect " + c.connect);
        m_options.settings["carrier.connect"] = c.connect;
        Launch();
        heard.clear();
        Listen();
        Store().StartConnection(c.key);
        EXPECT_TRUE(heard.empty()) << "answered inside the call";
        H().Step();
        EXPECT_EQ(heard, std::vector<std::string>{c.expected});
        EXPECT_EQ(Store().IsServiceAvailable(), c.available);
        // Queries while not connected go unanswered.
        Store().QueryPurchases("inapp");
        H().Step();
        EXPECT_EQ(heard.size(), c.available ? 2u : 1u);
        for (const CarrierStore::Call& call : Store().Calls())
            for (const std::string& arg : call.args)
                if (!engine::Trim(c.key).empty()) {
                    EXPECT_NE(arg, c.key) << "the key is recorded with " << call.name;
                }
    }
}

TEST_F(CarrierFake, ConsumesOnlyAHeldPurchaseWithItsOwnPayload) {
    Launch();
    Listen();
    Store().StartConnection("key");
    Store().LaunchPurchaseFlow("item_heart1", "inapp", "payload-a");
    H().Step();
    ASSERT_EQ(bought.size(), 1u);
    const CarrierStore::PurchaseData purchase = bought.front();
    EXPECT_EQ(purchase.developerPayload, "payload-a");

    CarrierStore::PurchaseData stranger = purchase;
    stranger.productId = "item_heart5";
    Store().ConsumePurchase(purchase, "payload-b");  // another request's payload
    Store().ConsumePurchase(stranger, "payload-a");  // not held
    Store().QueryPurchases("inapp");
    H().Step();
    EXPECT_EQ(heard, (std::vector<std::string>{"state 0", "updated 1", "query 1"}));

    Store().ConsumePurchase(purchase, "payload-a");
    Store().ConsumePurchase(purchase, "payload-a");  // gone after the first
    Store().QueryPurchases("inapp");
    H().Step();
    EXPECT_EQ(heard, (std::vector<std::string>{"state 0", "updated 1", "query 1", "consumed item_heart1", "query 0"}));

    // Unregistered or destroyed, nothing more is heard and nothing is connected.
    Store().UnregisterHandlers();
    Store().QueryPurchases("inapp");
    Store().Destroy();
    H().Step();
    EXPECT_EQ(heard.size(), 5u);
    EXPECT_FALSE(Store().IsServiceAvailable());
}

}  // namespace
