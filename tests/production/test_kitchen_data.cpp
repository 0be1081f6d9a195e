// The kitchen's shipped tables read together: every recipe can be brewed by a
// new player from what they own or can buy, each row's own layers brew its own
// drink, every book code names a drink, the shops sell what the kitchen needs,
// and every kitchen picture has an atlas entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "engine/core/engine.h"
#include "game/items/save_manager.h"
#include "game/production/kitchen_manufactory.h"
#include "tests/support/shipped_tables.h"
#include "tests/support/test_support.h"

using engine::Json;

namespace {

Json Table(const std::string& path) { return testing_support::ShippedTable(path); }
// Reads a cell as text. Codes and flags such as HotnIce are compared as strings through this,
// while Number is for cells used as integers.
std::string Cell(const Json& row, const char* key) { return testing_support::CellText(row, key); }
int Number(const Json& row, const char* key) { return testing_support::CellNumber(row, key); }

// Layers a cup holds, by the SubInfo of the cup's item row. A cup with another SubInfo is not
// counted as usable by the recipe test.
const std::map<std::string, int> kCupSizes = {{"Small", 2}, {"Middle", 3}, {"Large", 4}, {"Huge", 5}};

// Loads the shipped tables anew for each test and answers the questions the tests share: what an
// item is, whether a player can get it, and which items fit a category. The tests then compare
// tables through these answers instead of repeating the rules.
class KitchenData : public ::testing::Test {
protected:
    void SetUp() override {
        for (const Json& row : Table("MySelfJson/JsonItemData_cn.json")) {
            // A code that occurs twice keeps its last row, as does a repeated variable name in
            // m_codes.
            m_items[Number(row, "ItemCode")] = row;
            m_codes[Cell(row, "VariableName")] = Number(row, "ItemCode");
        }
        m_recipes = Table("MySelfJson/JsonRecipeData_cn.json");
        for (const Json& row : Table("MySelfJson/JsonShopData_Materior_cn.json"))
            m_material[Number(row, "ItemCode")] = row;
        for (const Json& row : Table("MySelfJson/JsonShopData_CurrencyShop_cn.json"))
            m_currency[Number(row, "ItemCode")] = row;
        // Only the codes matter here. How many of an item a new player starts with plays no part
        // in whether it counts as owned.
        for (const auto& [code, count] : SaveManager::StartingItems()) m_owned.insert(code);
    }
    // Throws for a code without an item row, so callers that want a readable failure assert that
    // the code exists first.
    const Json& ItemOf(int code) { return m_items.at(code); }
    std::string Var(int code) { return Cell(ItemOf(code), "VariableName"); }
    // Cups share the category tea_mat with the ingredients and are told apart by SubCategory
    // alone.
    bool IsIngredient(const Json& item) {
        return Cell(item, "Category") == "tea_mat" && Cell(item, "SubCategory") != "cup";
    }
    // Owned at the start or sold in the material shop. The price is not weighed, and the currency
    // shop is not consulted because it lists machines and the like.
    bool Obtainable(int code) { return m_owned.contains(code) || m_material.contains(code); }
    // Standable on a display: the special ingredients never are, ice comes from the machine.
    bool Displayable(int code) {
        return IsIngredient(ItemOf(code)) && Cell(ItemOf(code), "SubInfo") != "special" && Var(code) != "Ice";
    }
    // Unused columns hold 0 and are skipped, so the size of the result is the number of layers
    // with a fixed ingredient.
    static std::vector<int> Materials(const Json& row) {
        std::vector<int> codes;
        for (const char* key : {"Material1", "Material2", "Material3", "Material4", "Material5"})
            if (Number(row, key) != 0) codes.push_back(Number(row, key));
        return codes;
    }
    // Empty columns are skipped in the same way. A category may appear twice, and each appearance
    // stands for a layer of its own.
    static std::vector<std::string> Categories(const Json& row) {
        std::vector<std::string> categories;
        for (const char* key : {"CategoryMaterial1", "CategoryMaterial2", "CategoryMaterial3"})
            if (!Cell(row, key).empty()) categories.push_back(Cell(row, key));
        return categories;
    }
    // The ingredients a player could pour for a category, in table order.
    std::vector<int> Meeting(const std::string& category) {
        // The result follows the map and so ascends by item code, which makes the layers chosen
        // from it the same on every run.
        std::vector<int> codes;
        for (const auto& [code, item] : m_items) {
            if (Cell(item, "SubInfo") != category || !IsIngredient(item)) continue;
            // Ice fails Displayable, so it needs this separate way in: it counts when the shop
            // sells the ice machine.
            const bool fromMachine = Var(code) == "Ice" && m_material.contains(m_codes.at("machine_ice"));
            if (fromMachine || (Displayable(code) && Obtainable(code))) codes.push_back(code);
        }
        return codes;
    }

    std::map<int, Json> m_items;
    // Variable name to item code, the reverse of Var. Tests use at() on it, so a name that
    // disappears from the table fails loudly.
    std::map<std::string, int> m_codes;
    Json m_recipes;
    // Shop rows by the code of the item sold, kept apart because ingredients and machines are
    // expected in different shops.
    std::map<int, Json> m_material, m_currency;
    std::set<int> m_owned;
};

TEST_F(KitchenData, EveryRecipeCanBeBrewedFromWhatANewPlayerOwnsOrCanBuy) {
    for (const Json& row : m_recipes) {
        const std::string drink = Var(Number(row, "ItemCode"));
        SCOPED_TRACE(drink);
        const std::vector<int> materials = Materials(row);
        const std::vector<std::string> categories = Categories(row);
        // Both conditions are needed: an ingredient may be sold and still be one that never stands
        // on a display, such as a special one.
        for (int code : materials) {
            EXPECT_TRUE(Displayable(code)) << Var(code) << " can never stand on a display";
            EXPECT_TRUE(Obtainable(code)) << Var(code) << " is neither owned nor sold";
        }
        // Counts repeats because a cup refuses the same ingredient twice. A row with "fruit" two
        // times needs at least two different fruits, so one obtainable fruit would not be enough.
        std::map<std::string, size_t> wanted;
        for (const std::string& category : categories) ++wanted[category];
        for (const auto& [category, n] : wanted)
            EXPECT_GE(Meeting(category).size(), n) << "category " << category;

        // One material and two categories make three layers, which needs a Middle cup or larger.
        const int layers = static_cast<int>(materials.size() + categories.size());
        // The size lookup is guarded by contains, since at() would throw for a cup whose SubInfo
        // is not in kCupSizes.
        const bool cup = std::any_of(m_items.begin(), m_items.end(), [&](const auto& entry) {
            const Json& item = entry.second;
            return Cell(item, "SubCategory") == "cup" && Obtainable(entry.first) &&
                   kCupSizes.contains(Cell(item, "SubInfo")) && kCupSizes.at(Cell(item, "SubInfo")) >= layers;
        });
        EXPECT_TRUE(cup) << "no cup holds " << layers << " layers";

        const bool iced = std::count(categories.begin(), categories.end(), "ice") > 0;
        // Compares two truth values, so it fails both for an iced drink without ice and for a hot
        // drink, marked "1", that asks for ice.
        EXPECT_EQ(Cell(row, "HotnIce") != "1", iced) << "iced drinks, and only they, take the machine's ice";
    }
}

TEST_F(KitchenData, EachRowBrewedFromItsOwnLayersGivesItsOwnDrink) {
    Area_Kitchen::RecipeDict recipes;
    std::vector<int> order;
    for (const Json& row : m_recipes) {
        const int drink = Number(row, "ItemCode");
        // The first row of a drink takes its code as key and the second the negated code, for
        // example 3002 and then -3002. The scheme has room for two rows per drink; a third would
        // overwrite the second.
        const int key = recipes.contains(drink) ? -drink : drink;
        recipes[key] = {Materials(row), Categories(row), true, Number(row, "Book")};
        order.push_back(key);
    }
    const auto subInfo = [&](int code) { return Cell(ItemOf(code), "SubInfo"); };
    for (const Json& row : m_recipes) {
        const int drink = Number(row, "ItemCode");
        SCOPED_TRACE(Var(drink));
        // The names are resolved through the shipped table, so the fallback and heart codes are
        // those of the shipped items.
        CupMatch cup;
        cup.nothingTwo = m_codes.at("NothingTea1");
        cup.nothingThree = m_codes.at("NothingTea2");
        cup.nothingFour = m_codes.at("NothingTea3");
        cup.heartTeaItem = m_codes.at("HeartTea");
        cup.heartTeaDrink = m_codes.at("HeartTea_1");
        std::vector<int> layers = Materials(row);
        // Each category is filled with the first fitting ingredient that is not in the cup yet.
        // For two times "fruit" the first round takes the first fruit and the second round skips
        // it. If nothing is left, no layer is added and the cup stays short of its recipe.
        for (const std::string& category : Categories(row)) {
            for (int code : Meeting(category)) {
                if (std::find(layers.begin(), layers.end(), code) != layers.end()) continue;
                layers.push_back(code);
                break;
            }
        }
        // positions holds five codes, so a longer list must stop here before the copy writes past
        // its end.
        ASSERT_LE(layers.size(), 5u);
        // The layers start at position 0, as they would lie in a cup of exactly this size.
        std::copy(layers.begin(), layers.end(), cup.positions.begin());
        cup.count = static_cast<int>(layers.size());
        // All rows are offered together, so this also fails when an earlier row of the file
        // accepts the same layers and gives another drink.
        EXPECT_EQ(Match_Beverage(cup, recipes, order, subInfo), drink);
    }
}

TEST_F(KitchenData, AnIcedTwinComesBeforeItsHotTeaUnderTheSameBookCode) {
    std::map<std::string, std::pair<size_t, int>> first;  // drink -> (row, book)
    for (size_t i = 0; i < m_recipes.size(); ++i) {
        const std::string drink = Var(Number(m_recipes[i], "ItemCode"));
        // try_emplace keeps the first row seen, so a drink with several recipes is represented by
        // its earliest row and that row's book code.
        first.try_emplace(drink, i, Number(m_recipes[i], "Book"));
    }
    for (const auto& [drink, at] : first) {
        if (Cell(m_recipes[at.first], "HotnIce") == "1") continue;
        // Swaps the last two characters for "_1", so a name ending in "_2" is looked up with the
        // ending "_1". An iced drink without such a partner is passed over.
        const auto hot = first.find(drink.substr(0, drink.size() - 2) + "_1");
        if (hot == first.end()) continue;
        SCOPED_TRACE(drink);
        EXPECT_LT(at.first, hot->second.first);
        EXPECT_EQ(at.second, hot->second.second);
    }
}

// The tea book shows an entry per book code as that item, so each code must
// name a drink of the table (the hot twin's code for an iced drink).
TEST_F(KitchenData, EveryBookCodeNamesADrink) {
    for (const Json& row : m_recipes) {
        const int book = Number(row, "Book");
        SCOPED_TRACE(Cell(row, "ItemCode"));
        // Ends the test before ItemOf would throw for a missing code.
        ASSERT_TRUE(m_items.contains(book));
        EXPECT_EQ(Cell(ItemOf(book), "Category"), "Tea");
    }
}

TEST_F(KitchenData, TheShopsSellEveryIngredientCupAndKitchenMachine) {
    for (const auto& [code, item] : m_items) {
        // Ice is exempt because the machine makes it; the sale of that machine is checked after
        // the loop.
        if (Cell(item, "Category") != "tea_mat" || Var(code) == "Ice") continue;
        SCOPED_TRACE(Var(code));
        ASSERT_TRUE(m_material.contains(code));
        const Json& row = m_material.at(code);
        if (Cell(item, "SubInfo") == "special") EXPECT_EQ(Cell(row, "PriceType"), "heart");
        if (Number(item, "DollarPrice") > 0) {
            EXPECT_EQ(Cell(row, "PriceType"), "dollar");
            // The cells are compared as text, so the shop must write the price as the plain
            // integer, without decimals or padding.
            EXPECT_EQ(Cell(row, "Price"), std::to_string(Number(item, "DollarPrice")));
        }
        // A negative maximum marks an unlimited item. Counted ingredients need one above zero,
        // because an item with a maximum of 0 is poured without its stock going down. Hot water is
        // left out of both checks.
        if (Cell(item, "SubCategory") == "cup") EXPECT_LT(Number(item, "ItemMaxCount"), 0) << "cups never run out";
        else if (Var(code) != "Water_Hot") EXPECT_GT(Number(item, "ItemMaxCount"), 0) << "its stock is counted";
    }
    EXPECT_TRUE(m_material.contains(m_codes.at("machine_ice")));
    for (const char* name : {"item_addtea1", "item_addtea2", "machine_refridgerator", "machine_refridgerator2"}) {
        SCOPED_TRACE(name);
        const Json& item = ItemOf(m_codes.at(name));
        ASSERT_TRUE(m_currency.contains(m_codes.at(name)));
        const Json& row = m_currency.at(m_codes.at(name));
        // A dollar price above zero decides the currency, and only without one is the heart price
        // compared.
        const bool dollars = Number(item, "DollarPrice") > 0;
        EXPECT_EQ(Cell(row, "PriceType"), dollars ? "dollar" : "heart");
        EXPECT_EQ(Cell(row, "Price"), std::to_string(Number(item, dollars ? "DollarPrice" : "HeartPrice")));
    }
}

TEST_F(KitchenData, EveryRecipeDrinkIsOrderedAndNoCustomerOrdersWhatCannotBeMade) {
    // This drink comes from the heart layer and not from a recipe row, so it has to be added by
    // hand or orders for it would be reported.
    std::set<std::string> brewable = {"HeartTea_1"};  // the heart layer's own drink
    for (const Json& row : m_recipes) brewable.insert(Var(Number(row, "ItemCode")));
    const Json common = Table("MySelfJson/Json_customerCommon_cn.json");
    for (const std::string& drink : brewable) {
        // Each drink needs an order row for both values of SubInfo; having just one of them is a
        // failure.
        for (const char* line : {"1", "2"}) {
            const bool found = std::any_of(common.begin(), common.end(), [&](const Json& row) {
                return Cell(row, "Kind") == "order" && Cell(row, "ItemCode") == drink && Cell(row, "SubInfo") == line;
            });
            EXPECT_TRUE(found) << drink << " line " << line << " in the common table";
        }
    }
    // The numbered customers are checked in one direction only: what they order must be brewable,
    // but none of them has to order every drink.
    for (int n = 6; n <= 12; ++n) {
        const std::string table = "MySelfJson/Json_customer" + std::to_string(n) + "_cn.json";
        for (const Json& row : Table(table))
            if (Cell(row, "Kind") == "order") EXPECT_TRUE(brewable.contains(Cell(row, "ItemCode"))) << table;
    }
}

TEST_F(KitchenData, EveryKitchenPictureHasAnAtlasEntry) {
    std::set<std::string> names;
    const Json atlas = Table("Atlases/Item_Kitchen.json");
    for (const Json& sprite : atlas.at("sprites")) names.insert(Cell(sprite, "name"));
    for (const auto& [code, item] : m_items) {
        const std::string sprite = Cell(item, "SpriteName");
        std::vector<std::string> wanted;
        // A drink needs its own picture. An ingredient needs a second one with the ending "_mat"
        // and a cup one with "_tail", and items of other categories ask for nothing here.
        if (Cell(item, "Category") == "Tea") wanted = {sprite};
        if (Cell(item, "Category") == "tea_mat")
            wanted = {sprite, sprite + (Cell(item, "SubCategory") == "cup" ? "_tail" : "_mat")};
        for (const std::string& name : wanted) EXPECT_TRUE(names.contains(name)) << name << " of " << Var(code);
    }
}

}  // namespace
