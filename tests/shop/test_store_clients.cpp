// The purchase manager's store clients on scene "Main": on a carrier store's
// install the client connects 1 s after the start, asks the purchases and the
// details of the 16 ids and only logs; on any market it goes with the manager.
// The grant tables nothing reaches, and "Point".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "game/items/item_manager.h"
#include "game/items/save_manager.h"
#include "game/shop/store_clients.h"
#include "platform/carrier_store.h"
#include "tests/ui/main/main_scene_test.h"

namespace {

using platform::CarrierStore;

class FakeMarket : public StoreMarket {
public:
    bool onestore = false;
    bool Is_Onestore() override { return onestore; }
};

class StoreClientsTest : public ui_test::MainScene {
protected:
    void SetUp() override {
        MainScene::SetUp();
        FreshSave();
        m_options.settings["carrier.key"] = "MIGfMA0GCSqGSIb3DQEBAQUAA4GNADCBiQKBgQ";
        m_previous = Provided<StoreMarket>::Bind(&m_market);
    }
    void TearDown() override {
        MainScene::TearDown();
        Provided<StoreMarket>::Bind(m_previous);
    }
    static CarrierStore& Store() { return *CarrierStore::Current(); }
    StoreClients* Clients() { return Get<StoreClients>("PurchaseManager"); }
    std::vector<std::string> ArgsOf(const std::string& name) {
        std::vector<std::string> out;
        for (const CarrierStore::Call& call : Store().Calls())
            if (call.name == name)
                for (const std::string& arg : call.args) out.push_back(arg);
        return out;
    }
    FakeMarket m_market;
    StoreMarket* m_previous = nullptr;
};

TEST_F(StoreClientsTest, ACarrierInstallConnectsASecondAfterTheStartAndOnlyLogs) {
    for (const bool onestore : {true, false}) {
        SCOPED_TRACE(onestore ? "Onestore" : "another market");
        m_market.onestore = onestore;
        FreshSave();
        Launch();
        ASSERT_NE(Clients(), nullptr);
        EXPECT_EQ(Store().CountOf("RegisterHandlers"), onestore ? 1 : 0);
        EXPECT_TRUE(LogContains("InitStart"));  // never initialised, on every market

        const double started = engine::Time::time();
        const bool connected = H().StepUntil([] { return Store().CountOf("Connect") > 0; }, 200);
        EXPECT_EQ(connected, onestore);
        if (onestore) {
            EXPECT_GE(engine::Time::time() - started, 0.9);
            H().Step(3);
            EXPECT_EQ(ArgsOf("QueryPurchases"), (std::vector<std::string>{"inapp", "auto"}));
            EXPECT_EQ(ArgsOf("QueryProductDetails"), (std::vector<std::string>{"all", "16"}));
            ASSERT_EQ(Clients()->productDetails().size(), 16u);
            EXPECT_EQ(Clients()->productDetails().back().productId, "pack_subscription");
            EXPECT_TRUE(LogContains("PurchaseManager : OnQueryPurchasesResponse"));
            EXPECT_EQ(Store().CountOf("ConsumePurchase"), 0);

            Clients()->StartConnection();
            H().Step();
            EXPECT_TRUE(LogContains("StartConnection: Already connected to the payment module."));
            EXPECT_EQ(Store().CountOf("Connect"), 1);
            EXPECT_EQ(Store().CountOf("QueryPurchases"), 2);
        } else {
            EXPECT_EQ(Store().Calls().size(), 0u);
        }
        // Nothing is bought through the client: the purchase map stays empty.
        Clients()->ConsumePurchase("item_heart1");
        EXPECT_TRUE(LogContains("ConsumePurchase: purchase data is null."));

        engine::Destroy(H().Find("PurchaseManager"));
        H().Step();
        EXPECT_EQ(Store().CountOf("UnregisterHandlers"), 1);
        EXPECT_EQ(Store().CountOf("Destroy"), 1);
    }
}

TEST_F(StoreClientsTest, WithoutAKeyTheStoreRefusesAndNothingIsQueried) {
    m_market.onestore = true;
    m_options.settings["carrier.key"] = "";
    Launch();
    H().StepUntil([] { return Store().CountOf("HandleError") > 0; }, 200);
    EXPECT_EQ(ArgsOf("HandleError"), (std::vector<std::string>{"PurchaseClientStateResponse", "1"}));
    EXPECT_EQ(Store().CountOf("QueryPurchases"), 0);
    EXPECT_EQ(Store().CountOf("QueryProductDetails"), 0);
}

TEST_F(StoreClientsTest, GrantTablesRecordIdsOnly) {
    Launch();
    SaveManager* save = SaveManager::instance();
    ItemManager* items = ItemManager::instance();
    struct Case {
        const char* productId;
        bool general;  // the general interface's table, with a transaction id
        int hearts;
        const char* heartInfo;
        bool granted;
    };
    const std::vector<Case> cases{
        {"item_heart1", false, 27, "/item_heart1", true},
        {"item_heart5", false, 870, "/item_heart1/item_heart5", true},
        {"item_heart2", true, 95, "/item_heart1/item_heart5/T-7", true},
        {"pack_subscription", false, 0, "/item_heart1/item_heart5/T-7", false},
        {"pack_subscription", true, 0, "/item_heart1/item_heart5/T-7", false},
        {"no_such_product", false, 0, "/item_heart1/item_heart5/T-7", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.productId) + (c.general ? " (general)" : ""));
        const int before = items->Heart();
        const bool granted =
            c.general ? StoreClients::ProcessPurchase(c.productId, "T-7") : StoreClients::Grant_OneStore(c.productId);
        EXPECT_EQ(granted, c.granted);
        EXPECT_EQ(items->Heart() - before, c.hearts);
        EXPECT_EQ(save->Get_GeneralInfo("Heart_Info"), c.heartInfo);
        EXPECT_EQ(save->Get_GeneralInfo("Heart_Receipt"), "");
    }
}

TEST_F(StoreClientsTest, PurchaseOrdinalsAndPoints) {
    const std::vector<std::pair<std::string, std::string>> ordinals{
        {"", "FirstBuy"}, {"x", "FirstBuy"}, {"1", "FirstBuy"}, {"5", "FivthBuy"},
        {"6", "Other"},   {"0", ""},         {"-3", ""}};
    for (const auto& [count, ordinal] : ordinals) EXPECT_EQ(StoreClients::PurchaseOrdinal(count), ordinal) << count;

    Launch();
    StoreClients* clients = Clients();
    ASSERT_NE(clients, nullptr);
    clients->AddPoint(5);
    clients->UsePoint(7);  // too few: nothing changes
    EXPECT_EQ(engine::Prefs::GetInt("Point", 0), 5);
    EXPECT_TRUE(LogContains("UsePoint: There are not enough points to use."));
    clients->UsePoint(5);
    EXPECT_EQ(engine::Prefs::GetInt("Point", 0), 0);
}

}  // namespace
