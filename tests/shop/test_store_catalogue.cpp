// The shop catalogue as scene "Main" reads it: small shop tables of
// tests/data/shop in place of the shipped ones (repeated codes, empty cells, a
// code 0, a season-pass row, season items), the lists every shop asks for,
// the season price rewrite under a running and a stopped season; then the
// shipped tables themselves: what they sell exists and costs what it says.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/online/season_pass_manager.h"
#include "game/shop/store_manager.h"
#include "tests/support/shipped_tables.h"
#include "tests/ui/main/main_scene_test.h"

namespace {

namespace fs = std::filesystem;
using Codes = std::vector<int>;
using Texts = std::vector<std::string>;

// Its name contains "Shop", so the fixture folder starts without it, and the special-shop test
// copies it in while the game runs.
constexpr const char* kSpecialTable = "JsonShopData_SpecialShop_cn.json";

// Each test gets its own data folder and a fresh save, and the scene is launched over both before
// the test body runs. The tests then read the live StoreManager singleton, so a row changed by one
// query stays changed for later queries of the same test.
class Catalogue : public ui_test::MainScene {
protected:
    void SetUp() override {
        MainScene::SetUp();
        // This sets m_options.dataDir, so it has to come before Launch, which starts the game over
        // that folder.
        UseShopFixture();
        FreshSave();
        Launch();
    }
    static StoreManager& Store() { return *StoreManager::instance(); }
    // Writes the season code straight into the manager, after the shop tables may already be
    // loaded. An empty code stands for no running season.
    static void Season(const std::string& code) { SeasonPassManager::instance()->m_currentSeasonCode = code; }
    // Kept after set-up so that a test can add a table to the folder of the running game.
    fs::path m_data;

private:
    // A data folder like the shipped one whose shop tables are the fixture's
    // and which has no special-shop tables at all.
    void UseShopFixture() {
        const fs::path shipped = CAFE_GAME_DATA_DIR;
        const fs::path fixture = fs::path(CAFE_TEST_DATA_DIR) / "shop";
        m_data = testing_support::FreshDir(testing_support::TestName() + "-shop");
        for (const auto& entry : fs::directory_iterator(shipped))
            if (entry.path().filename() != "MySelfJson")
                fs::create_directory_symlink(entry.path(), m_data / entry.path().filename());
        // A real directory rather than a link, because its files are chosen one by one. Through a
        // link, the fixture tables would land in the shipped folder.
        fs::create_directories(m_data / "MySelfJson");
        for (const auto& entry : fs::directory_iterator(shipped / "MySelfJson")) {
            const std::string name = entry.path().filename().string();
            // Every table with "Shop" in its name is left out, Json_ShopPackage_cn.json included,
            // so the tests see the fixture's version of a shop table or none.
            if (name.find("Shop") == std::string::npos) fs::create_symlink(entry.path(), m_data / "MySelfJson" / name);
        }
        // copy_file without options throws when the target exists. A fixture file may therefore
        // not share its name with a shipped table that was linked above.
        for (const auto& entry : fs::directory_iterator(fixture))
            fs::copy_file(entry.path(), m_data / "MySelfJson" / entry.path().filename());
        m_options.dataDir = m_data.string();
    }
};

TEST_F(Catalogue, FirstRowOfACodeStaysAndListsKeepTableOrder) {
    // 9001 stands before 7001, so the list follows the rows of the table and is not sorted by
    // code.
    EXPECT_EQ(Store().Get_MateriorShopItemCodes(), (Codes{1001, 1101, 5001, 9001, 7001, 7002, 7003, 7004, 7005, 7006}));
    EXPECT_EQ(Store().Get_MateriorShopItemCode_Category("doll"), (Codes{5001, 7001, 7002, 7003, 7004, 7005, 7006}));
    EXPECT_EQ(Store().Get_MateriorShopItemCode_Category("tea_mat"), (Codes{1001, 1101}));
    EXPECT_EQ(Store().Get_MateriorShopItemCode_SubCategory("cotton"), Codes{5001});
    EXPECT_EQ(TextOf(Store().Get_MateriorShopData(1001)->Pricetype()), "dollar");
    // An unknown tab gives an empty list and an unknown code a null pointer, so callers can ask
    // without checking first.
    EXPECT_EQ(Store().Get_MateriorShopItemCode_Category("no such tab"), Codes{});
    EXPECT_EQ(Store().Get_MateriorShopData(4242), nullptr);

    // The indexes are the store's own lists, handed out as they are.
    EXPECT_EQ(&Store().Get_MateriorShopItemCode_Category("doll"), &Store().Get_MateriorShopItemCode_Category("doll"));
    // Equal addresses from two calls show that a reference to one kept list comes back, not a list
    // built for each call.
    EXPECT_EQ(&Store().Get_InteriorShopItemCodes(), &Store().Get_InteriorShopItemCodes());
}

TEST_F(Catalogue, CellsKeepEveryPieceOfAListAndAnEmptyCountIsOne) {
    EXPECT_EQ(Store().Get_MateriorShopData(1001)->Price(), Texts{"1200"});
    // An empty price cell is a list holding one empty text, not an empty list, so its first
    // element can still be read.
    EXPECT_EQ(Store().Get_MateriorShopData(1101)->Price(), Texts{""});
    EXPECT_EQ(Store().Get_MateriorShopData(5001)->Price(), (Texts{"200", "180"}));
    std::shared_ptr<const PackageData> pack = Store().Get_PackageData(709);
    // Stops the test here, since the lines below dereference the row.
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(TextOf(pack->Itemcode3()), "Cotton");
    EXPECT_EQ(TextOf(pack->Count3()), "1");
    EXPECT_EQ(TextOf(pack->Count1()), "10");
}

TEST_F(Catalogue, CategoryListsStartWithAllExceptTheMaterialTabs) {
    // The tabs themselves come without "all", while the sub-categories below one of them begin
    // with it.
    EXPECT_EQ(Store().Get_MateriorShop_Category(), (Texts{"tea_mat", "doll"}));
    EXPECT_EQ(Store().Get_MateriorShop_SubCategory("tea_mat"), (Texts{"all", "dilution", "tea"}));
    EXPECT_EQ(Store().Get_InteriorShop_Category("interior"), (Texts{"all", "funiture", "deco"}));
    EXPECT_EQ(Store().Get_InteriorShop_Category("interior_deco"), (Texts{"all", "wall", "deco"}));
    EXPECT_EQ(Store().Get_CurrencyShop_Category(), (Texts{"currency", "Item", "package"}));
    // A category of both interior types is indexed once with the codes of both.
    EXPECT_EQ(Store().Get_InteriorShopItemCodes_Category("deco"), (Codes{21003, 27001, 21002}));
    // 27001 is also in the "deco" category above, but 21003 and 21002 are missing here: a category
    // can span types, a type list cannot.
    EXPECT_EQ(Store().Get_InteriorShopItemCodes_Type("interior_deco"), (Codes{20001, 27001}));
}

TEST_F(Catalogue, AllGivesEveryCodeOfItsTable) {
    // Compares two queries with each other, so it holds whatever rows the fixture has.
    EXPECT_EQ(Store().Get_MateriorShopItemCode_SubCategory("all"), Store().Get_MateriorShopItemCodeData());
    EXPECT_EQ(Store().Get_InteriorShopItemCodesData_Category("all"), (Codes{20201, 20001, 21003, 27001, 21002}));
    EXPECT_EQ(Store().Get_InteriorShopItemCodes_Category("all"), (Codes{20201, 20001, 21003, 27001, 21002}));
    // "all" keeps the row with code 0, which the category lists of the next test leave out.
    EXPECT_EQ(Store().Get_CurrencyShopItemCode_SubCategory("all"), (Codes{0, 206, 301, 952, 701}));
}

TEST_F(Catalogue, CurrencyListsLeaveOutCodeZeroAndTheSeasonPassOutOfSeason) {
    EXPECT_EQ(Store().Get_CurrencyShopItemCode_Category("currency"), Codes{206});
    EXPECT_EQ(Store().Get_CurrencyShopItemCode_SubInfo("Item"), (Codes{301, 701}));
    // The same query is asked twice with only the season code changed. The different answers show
    // that the season is looked at on each query, not once at loading.
    Season("");
    EXPECT_EQ(Store().Get_CurrencyShop_SubCategory("package"), (Texts{"all", "kit"}));
    Season("SP_2107");
    EXPECT_EQ(Store().Get_CurrencyShop_SubCategory("package"), (Texts{"all", "SeasonPass", "kit"}));
}

// Fetching a row is what rewrites its price type, and the rewrite sticks. Each case therefore uses
// a code of its own, so that its season is in place before that row is first fetched.
TEST_F(Catalogue, APastSeasonsItemIsSoldForHeartsFromItsFirstFetch) {
    struct Case {
        const char* season;
        int code;  // row's note and price: see the fixture
        const char* priceType;
    };
    const Case cases[] = {
        {"SP_2107", 7001, "heart"},   // SP_2105, 30
        {"SP_2107", 7002, "sesson"},  // SP_2105, free
        {"SP_2107", 7003, "sesson"},  // its own season
        {"", 7004, "heart"},          // SP_2104 has begun before any season
        {"", 7005, "sesson"},         // SP_2105 has not
        {"", 7006, "sesson"},         // SP_2104 without a price: never sold for nothing
        {"SP_2107", 1001, "dollar"},  // no note
    };
    for (const Case& c : cases) {
        Season(c.season);
        EXPECT_EQ(TextOf(Store().Get_MateriorShopData(c.code)->Pricetype()), c.priceType)
            << c.code << " in \"" << c.season << "\"";
    }
    // The loaded row stays changed whatever season runs next.
    Season("");
    // 7001 was rewritten under SP_2107. Its SP_2105 note would leave it "sesson" with no season
    // running, as 7005 shows, so "heart" here proves that the stored row was changed.
    EXPECT_EQ(TextOf(Store().Get_MateriorShopData(7001)->Pricetype()), "heart");
    // Interior rows alike.
    EXPECT_EQ(TextOf(Store().Get_InteriorShopData(21002)->Pricetype()), "sesson");
    // A fetch that left the row alone does not settle it: once a later season runs, the next fetch
    // still rewrites it.
    Season("SP_2106");
    EXPECT_EQ(TextOf(Store().Get_InteriorShopData(21002)->Pricetype()), "heart");
}

TEST_F(Catalogue, AMissingSpecialShopIsReadAgainByItsQueries) {
    // With no table on disk, the queries answer with empty lists and null instead of failing.
    EXPECT_EQ(Store().Get_SpecialShopItemCodes(), Codes{});
    EXPECT_EQ(Store().Get_SpecialShop_freeItemCodes(), Codes{});
    EXPECT_EQ(Store().Get_SpecialShopData(5002), nullptr);
    fs::copy_file(fs::path(CAFE_GAME_DATA_DIR) / "MySelfJson" / kSpecialTable, m_data / "MySelfJson" / kSpecialTable);
    // No restart comes between the copy and this query, so the query itself has to read the table
    // again.
    const Codes doll = Store().Get_SpecialShopItemCodes_Category("doll");
    // The codes come from shipped data and are not fixed here, and front() on an empty list is
    // undefined.
    ASSERT_FALSE(doll.empty());
    EXPECT_NE(Store().Get_SpecialShopData(doll.front()), nullptr);
}

TEST(StoreDate, ParseDateReadsTheDayOfAStamp) {
    EXPECT_EQ(StoreManager::Parse_Date(""), -1);
    // The first eight digits become the number and the time is dropped, so even 23:59:59 stays on
    // 23 November.
    EXPECT_EQ(StoreManager::Parse_Date("20211123235959"), 20211123);
    EXPECT_EQ(StoreManager::Parse_Date("20211201093000"), 20211201);
}

// ---- the shipped tables -------------------------------------------------------------------

using testing_support::CellText;
using testing_support::ShippedTable;

// The item table indexed three ways: shop rows refer to items by code, package rows by name, and
// the price check needs the whole row.
struct ShippedItems {
    std::set<std::string> codes, names;
    std::map<std::string, engine::Json> byCode;
};

ShippedItems Items() {
    ShippedItems items;
    for (const engine::Json& row : ShippedTable("MySelfJson/JsonItemData_cn.json")) {
        items.codes.insert(CellText(row, "ItemCode"));
        items.names.insert(CellText(row, "VariableName"));
        // Assignment lets the last row win when a code occurs twice.
        items.byCode[CellText(row, "ItemCode")] = row;
    }
    return items;
}

TEST(ShippedShop, EveryRowNamesAnItemOfTheItemTable) {
    const ShippedItems items = Items();
    for (const char* table :
         {"JsonShopData_Materior_cn.json", "JsonShopData_Interior_cn.json", "JsonShopData_CurrencyShop_cn.json",
          "JsonShopData_SpecialShop_cn.json", "JsonShopData_SpecialShop_free_cn.json"})
        for (const engine::Json& row : ShippedTable(std::string("MySelfJson/") + table))
            EXPECT_TRUE(items.codes.count(CellText(row, "ItemCode"))) << table << " " << row.dump();
    for (const engine::Json& row : ShippedTable("MySelfJson/Json_ShopPackage_cn.json")) {
        EXPECT_TRUE(items.codes.count(CellText(row, "Code"))) << row.dump();
        for (int i = 1; i <= 7; ++i) {
            // Despite the column's name, these cells hold an item's VariableName, so they are
            // looked up among the names, not the codes.
            const std::string name = CellText(row, ("ItemCode_" + std::to_string(i)).c_str());
            // An empty cell is an unused slot, and "_buff" is a marker for the hall buff, not an
            // item.
            EXPECT_TRUE(name.empty() || name == "_buff" || items.names.count(name)) << row.dump();
        }
    }
}

TEST(ShippedShop, MaterialRowsCostWhatTheirItemCosts) {
    const ShippedItems items = Items();
    for (const engine::Json& row : ShippedTable("MySelfJson/JsonShopData_Materior_cn.json")) {
        const std::string type = CellText(row, "PriceType");
        // Rows with another price type, such as "sesson", get no column and are skipped below.
        const char* column = type == "dollar" ? "DollarPrice" : type == "heart" ? "HeartPrice" : nullptr;
        const auto item = items.byCode.find(CellText(row, "ItemCode"));
        if (!column || item == items.byCode.end()) continue;
        const std::string price = CellText(row, "Price");
        // Only the first piece of a price list is compared: "200,180" gives "200". Without a
        // comma, find returns npos and substr keeps the whole text.
        EXPECT_EQ(price.substr(0, price.find(',')), CellText(item->second, column)) << row.dump();
    }
}

}  // namespace
