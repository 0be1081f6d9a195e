// The shipped shop, recipe and item tables read together, as the shop sells
// and the kitchen brews: every special drink brews in the real cup from
// ingredients a display can hold, no two recipes of one length share their
// layers, every pattern set sold can be bought again and opens as a set, and
// every currency-shop slot's caption tells what its purchase really does.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "game/core/resource_manager.h"
#include "game/items/item_manager.h"
#include "game/production/kitchen_manufactory.h"
#include "game/shop/purchase_manager.h"
#include "game/shop/store_manager.h"
#include "tests/support/shipped_tables.h"
#include "tests/ui/main/main_scene_test.h"

namespace {

using engine::Json;
using testing_support::CellPieces;
using testing_support::CellText;
using testing_support::ShippedTable;

int Number(const Json& row, const char* key) { return testing_support::CellNumber(row, key); }

struct Layers {
    std::vector<int> materials;
    std::vector<std::string> categories;
    // The same layers whatever order the row lists them in.
    bool operator<(const Layers& o) const {
        auto key = [](const Layers& l) {
            std::vector<int> m = l.materials;
            std::vector<std::string> c = l.categories;
            std::sort(m.begin(), m.end());
            std::sort(c.begin(), c.end());
            return std::make_pair(m, c);
        };
        return key(*this) < key(o);
    }
};

Layers LayersOf(const Json& row) {
    Layers layers;
    for (const char* key : {"Material1", "Material2", "Material3", "Material4", "Material5"}) {
        if (Number(row, key) == 0) break;
        layers.materials.push_back(Number(row, key));
    }
    for (const char* key : {"CategoryMaterial1", "CategoryMaterial2", "CategoryMaterial3"}) {
        if (CellText(row, key).empty()) break;
        layers.categories.push_back(CellText(row, key));
    }
    return layers;
}

class ShopData : public ui_test::MainScene {
protected:
    void SetUp() override {
        MainScene::SetUp();
        for (const Json& row : ShippedTable("MySelfJson/JsonShopData_Materior_cn.json"))
            m_material[Number(row, "ItemCode")] = row;
        FreshSave();
        Launch();
    }
    static ItemManager& Items() { return *ItemManager::instance(); }
    static ItemManager::ItemInfoPtr Info(int code) { return Items().Get_ItemInfo(code); }
    static Kitchen_Manufactory* Cup() { return engine::FindObjectOfType<Kitchen_Manufactory>(true); }

    bool Displayable(const ItemManager::ItemInfo& item) const {
        return item.m_strCategory == "tea_mat" && item.m_strSubCategory != "cup" && item.m_strVariableName != "Ice" &&
               !StoreManager::CannotDisplay(item.m_strVariableName) && m_material.contains(item.m_iItemCode);
    }
    // A displayable ingredient of a recipe's kind ("water" is the hot water).
    int IngredientOf(const std::string& kind) const {
        for (const auto& [code, row] : m_material) {
            const ItemManager::ItemInfoPtr item = Info(code);
            if (item && item->m_strSubInfo == kind && Displayable(*item)) return code;
        }
        return 0;
    }
    // Pours the layers into the largest cup as a player taps the displays and brews.
    std::optional<int> Brew(const std::vector<int>& codes) {
        Cup()->Reset_Manufactory();
        const ItemManager::ItemInfoPtr cup = Items().Get_ItemInfo("Cup3");
        Items().Add_Item(cup, 1);
        EXPECT_TRUE(Cup()->DisplaySlot_Clicked(cup, {}));
        for (int code : codes) {
            Items().Add_Item(Info(code), 5);
            EXPECT_TRUE(Cup()->DisplaySlot_Clicked(Info(code), {})) << Info(code)->m_strVariableName;
        }
        return Cup()->Find_Beverage();
    }

    std::map<int, Json> m_material;
};

TEST_F(ShopData, EverySpecialDrinkBrewsFromIngredientsADisplayHolds) {
    std::map<int, std::vector<Layers>> recipes;
    for (const Json& row : ShippedTable("MySelfJson/JsonRecipeData_cn.json"))
        recipes[Number(row, "ItemCode")].push_back(LayersOf(row));
    const int heartDrink = Items().Get_ItemInfo("HeartTea_1")->m_iItemCode;

    int drinks = 0;
    for (const ItemManager::ItemInfoPtr& drink : Items().Get_ItemInfos_By_Category("Tea")) {
        if (drink->m_strSubCategory != "specialtea" || drink->m_iItemCode == heartDrink) continue;
        ++drinks;
        SCOPED_TRACE(drink->m_strVariableName);
        ASSERT_TRUE(recipes.contains(drink->m_iItemCode)) << "no recipe row";
        for (const Layers& layers : recipes.at(drink->m_iItemCode)) {
            std::vector<int> codes;
            for (int code : layers.materials) {
                ASSERT_NE(Info(code), nullptr) << code;
                EXPECT_TRUE(Displayable(*Info(code))) << Info(code)->m_strVariableName << " never stands on a display";
                codes.push_back(code);
            }
            for (const std::string& kind : layers.categories) {
                ASSERT_NE(IngredientOf(kind), 0) << "nothing displayable is a " << kind;
                codes.push_back(IngredientOf(kind));
            }
            EXPECT_EQ(Brew(codes), drink->m_iItemCode);
        }
    }
    EXPECT_GT(drinks, 0) << "the item table lists no special drink";
    EXPECT_EQ(Brew({Items().Get_ItemInfo("HeartTea")->m_iItemCode}), heartDrink) << "the heart layer's own drink";
}

TEST_F(ShopData, NoTwoRecipesOfOneLengthShareTheirLayers) {
    std::map<Layers, int> seen;  // layers -> the first row's drink
    for (const Json& row : ShippedTable("MySelfJson/JsonRecipeData_cn.json")) {
        const Layers layers = LayersOf(row);
        const auto [at, fresh] = seen.emplace(layers, Number(row, "ItemCode"));
        EXPECT_TRUE(fresh) << "drink " << Number(row, "ItemCode") << " repeats the layers of drink " << at->second;
    }
}

// A set is bought again and again: its item has no maximum, and the store
// opens it into its five papers instead of granting the envelope.
TEST_F(ShopData, EveryPatternSetSoldCanBeBoughtAgainAndOpensAsASet) {
    int sets = 0;
    for (const auto& [code, row] : m_material) {
        const ItemManager::ItemInfoPtr item = Info(code);
        if (!item || item->m_strSubInfo != "set") continue;
        ++sets;
        SCOPED_TRACE(item->m_strVariableName);
        EXPECT_EQ(CellText(row, "SubInfo"), "set");
        EXPECT_LE(item->m_iItemMaxCount, 0) << "a maximum would refuse the second purchase";
        EXPECT_TRUE(StoreManager::instance()->Is_PackDollItem(code));
    }
    EXPECT_GT(sets, 0) << "the material shop sells no pattern set";
}

// The slot caption goes by price list and code: two prices read "Watch a
// video", a free price reads as a claim, and the fixed codes are granted by
// code. A row whose caption promises what no purchase path delivers is a lie
// to the player, as is a caption code held by an item it does not fit.
TEST_F(ShopData, EveryCurrencySlotCaptionIsKeptByItsPurchase) {
    struct Fixed {
        int code;
        const char* priceType;
    };
    const Fixed fixedCodes[] = {
        {204, "free"}, {211, "free"}, {908, "free"}, {911, "free"}, {214, "video"}, {317, "video"}, {9009, "video"},
    };
    const std::vector<std::string> shares = {"item_share1", "item_share2", "item_share3"};
    std::map<int, Json> currency;
    for (const Json& row : ShippedTable("MySelfJson/JsonShopData_CurrencyShop_cn.json"))
        currency[Number(row, "ItemCode")] = row;
    for (const Fixed& f : fixedCodes) {
        ASSERT_TRUE(currency.contains(f.code)) << f.code;
        EXPECT_EQ(CellText(currency.at(f.code), "PriceType"), f.priceType) << f.code;
        EXPECT_EQ(CellText(currency.at(f.code), "Price"), "0") << f.code;
    }
    const auto& videos = PurchaseManager::VideoList();
    for (const auto& [code, row] : currency) {
        const ItemManager::ItemInfoPtr item = Info(code);
        ASSERT_NE(item, nullptr) << code << " has a shop row but no item";
        SCOPED_TRACE(item->m_strVariableName);
        const std::vector<std::string> prices = CellPieces(CellText(row, "Price"));
        const std::string type = CellText(row, "PriceType");
        const bool fixed =
            std::any_of(std::begin(fixedCodes), std::end(fixedCodes), [&](const Fixed& f) { return f.code == code; });
        if (prices.size() >= 2) {
            EXPECT_EQ(type, "cash");
            const std::string id = item->m_strVariableName == "SeasonPass" ? "seasonpass" : item->m_strVariableName;
            EXPECT_NE(std::find(videos.begin(), videos.end(), id), videos.end()) << "a video nobody plays";
            EXPECT_TRUE(PurchaseManager::instance()->BuySuccess(id)) << "a watched video grants nothing";
        } else if (prices[0].empty() || prices[0] == "0") {
            const bool share = std::find(shares.begin(), shares.end(), item->m_strVariableName) != shares.end();
            EXPECT_TRUE(fixed || share) << "reads free, but no claim grants it";
        } else {
            EXPECT_TRUE(type == "dollar" || type == "heart") << type;
            EXPECT_GT(std::stoi(prices[0]), 0);
        }
        const std::string tint = CellText(row, "ColorTint");
        EXPECT_TRUE(tint.empty() ||
                    (tint.size() == 6 && tint.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos))
            << "ribbon colour " << tint;
        const std::string prerequisite = CellText(row, "Prerequisite");
        if (!prerequisite.empty()) EXPECT_NE(Items().Get_ItemInfo(prerequisite), nullptr) << prerequisite;
    }
    // Captions the slot keeps for these codes would lie on any other item, and
    // the refused kits would take a video and grant nothing.
    EXPECT_EQ(Info(501), nullptr);
    EXPECT_EQ(Info(505), nullptr);
    for (const char* refused : {"kit_adless", "kit_heart"})
        EXPECT_FALSE(currency.contains(Items().Get_ItemInfo(refused)->m_iItemCode)) << refused;
}

// A banner is priced by its item's currency-shop row and drawn from the
// banner atlas; each such slot of the material shop has both. An atlas entry
// without its picture file draws a grey placeholder, so the file is checked too.
TEST_F(ShopData, EveryBannerHasItsPictureAndItsPrice) {
    std::map<int, Json> currency;
    for (const Json& row : ShippedTable("MySelfJson/JsonShopData_CurrencyShop_cn.json"))
        currency[Number(row, "ItemCode")] = row;
    int banners = 0;
    for (const auto& [code, row] : m_material) {
        if (CellText(row, "Type") != "banner") continue;
        ++banners;
        const ItemManager::ItemInfoPtr item = Info(code);
        ASSERT_NE(item, nullptr) << code;
        EXPECT_TRUE(currency.contains(code)) << item->m_strVariableName << " has no price";
        EXPECT_NE(ResourceManager::instance()->Get_Sprite(ResourceManager::ATLAS::Banner,
                                                          "banner_" + item->m_strMainSpriteName, true),
                  nullptr)
            << item->m_strVariableName;
        const std::string picture = "Sprites/banner_" + item->m_strMainSpriteName + ".png";
        EXPECT_TRUE(engine::files::Exists(std::string(CAFE_GAME_DATA_DIR) + "/" + picture)) << picture;
    }
    EXPECT_GT(banners, 0) << "the material shop has no banner";
}

}  // namespace
