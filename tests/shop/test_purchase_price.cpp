// The money prices of the paid products: the table, one instance across
// scene loads, and the purchase manager's lookup.
#include <gtest/gtest.h>

#include "game/shop/purchase_manager.h"
#include "game/shop/purchase_price.h"
#include "tests/ui/main/main_scene_test.h"

namespace {
class Prices : public ui_test::MainScene {
protected:
    void SetUp() override {
        ui_test::MainScene::SetUp();
        Launch();
    }
};
}  // namespace

TEST_F(Prices, EveryPaidProductHasItsPriceAndOthersNone) {
    const struct {
        const char* id;
        const char* price;
    } cases[] = {{"item_heart1", "6"},       {"item_heart4", "128"},     {"SeasonPass", "15"},
                 {"kit_subscription", "88"}, {"kit_specialshop3", "50"}, {"kit_subscription2", ""},
                 {"Heart", ""}};
    for (const auto& c : cases) EXPECT_EQ(PurchaseManager::instance()->Get_PriceNotYuan(c.id), c.price) << c.id;
    PurchasePrice* table = PurchasePrice::Instance();
    EXPECT_EQ(table->shopDic.size(), 21u);
    EXPECT_EQ(table->shopDic.begin()->first, "item_heart1");

    // Filled once: a second fill adds nothing, and a second copy goes.
    table->InitShopDic();
    EXPECT_EQ(table->shopDic.size(), 21u);
    EXPECT_EQ(LogCount("初始化商店dic"), 1);
    engine::GameObject* copy = engine::GameObject::Create("PurchasePrice");
    copy->AddComponent<PurchasePrice>();
    H().Step();
    EXPECT_EQ(PurchasePrice::Instance(), table);
    EXPECT_EQ(LogCount("初始化商店dic"), 1);
}
