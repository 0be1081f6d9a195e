// The kitchen's recipe table and the drinks customers may order, on a small
// item table and recipe table of the test's own: what is bought, what stands
// on the five displays, and what the hall then gets from its draws.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/engine.h"
#include "engine/core/harness.h"
#include "engine/math/random.h"
#include "game/hall/today_menu.h"
#include "game/items/item_manager.h"
#include "game/items/save_manager.h"
#include "game/production/area_kitchen.h"
#include "tests/support/test_support.h"

using engine::Json;
namespace fs = std::filesystem;

namespace {

// Runs the kitchen's recipe code in a scene that holds just the area manager and the kitchen, over
// tables written to a folder of the test's own. A test writes the recipes, starts the game, buys
// materials and fills displays through the managers, then asks the kitchen for its order list or a
// draw. Buying and filling come after Start because they use the running game's managers. When
// nothing can be ordered the expected answer is 3001, the water. Draws are scripted, so each
// expected drink follows from known numbers.
const char* kMainWithKitchen = R"({"objects": [
  {"name": "AreaManager", "components": [{"type": "AreaManager",
     "m_Area": [null, null, null, null, null, {"ref": "AreaManager/Kitchen"}, null, null]}],
   "children": [{"name": "Kitchen", "components": [{"type": "Area_Kitchen", "m_eFlag": 32}]}]}
]})";

// One name serves as variable, display and sprite name. `subInfo` is what a recipe's category
// cells are matched against; left empty, the item meets no category.
Json Item(int code, const std::string& name, const std::string& category, const std::string& subInfo = "") {
    return {{"Category", category}, {"SubCategory", "tea"}, {"SubInfo", subInfo}, {"ItemCode", code},
            {"VariableName", name}, {"KorName", name},      {"SpriteName", name}, {"IsUse", 1}};
}

// Drinks 30xx, materials 50xx.
const Json kItems = Json::array({
    Item(101, "Dollar", "Currency"),
    Item(102, "Heart", "Currency"),
    Item(3001, "Water_1", "Tea"),
    Item(3002, "Greentea_1", "Tea"),
    Item(3003, "Fruittea_1", "Tea"),
    Item(3004, "Foamtea_1", "Tea"),
    Item(3091, "NothingTea1", "Tea"),
    Item(3092, "NothingTea2", "Tea"),
    Item(3093, "NothingTea3", "Tea"),
    Item(3101, "BraveTea_1", "Tea"),
    Item(3102, "HeartTea_1", "Tea"),
    Item(5001, "Leaf", "tea_mat", "leaf"),
    Item(5002, "Water_Hot", "tea_mat", "water"),
    Item(5003, "Apple", "tea_mat", "fruit"),
    Item(5004, "Peach", "tea_mat", "fruit"),
    Item(5005, "Milkfoam", "tea_mat", "cream"),
    Item(5006, "Sugar", "tea_mat", ""),
    Item(6001, "machine_refridgerator", "Item"),
});

// A row with every key; cells not given are 0 or "".
Json Recipe(Json drink, std::vector<Json> materials, std::vector<std::string> categories = {}, Json book = 1) {
    Json row = {{"Kind", "tea"}, {"ItemCode", drink}, {"KorName", ""}, {"MustOrder", 0}};
    // resize pads short lists and would also cut long ones without a word, so a row takes at most
    // 5 materials and 3 categories.
    materials.resize(5, 0);
    categories.resize(3, "");
    for (size_t i = 0; i < 5; ++i) row["Material" + std::to_string(i + 1)] = materials[i];
    for (size_t i = 0; i < 3; ++i) row["CategoryMaterial" + std::to_string(i + 1)] = categories[i];
    // `book`, like the drink and material cells, is a Json value, so a test can put text where a
    // number belongs.
    row["Book"] = book;
    row["HotnIce"] = "1";
    return row;
}

// Owns the data folder, the engine options and the running game. The options outlive a restart, so
// a second Start finds the same tables and the same save.
class Kitchen : public ::testing::Test {
protected:
    void SetUp() override {
        m_options = testing_support::Options();
        m_options.settings["time.worker"] = "false";
        // The folder is named after the test, which keeps the tables of different tests apart.
        m_dir = testing_support::FreshDir(testing_support::TestName() + "-data");
        fs::create_directories(m_dir + "/MySelfJson");
        fs::create_directories(m_dir + "/Json");
        fs::copy_file(std::string(CAFE_GAME_DATA_DIR) + "/Json/SaveData.json", m_dir + "/Json/SaveData.json");
        Write("JsonItemData_cn.json", kItems.dump());
        m_options.dataDir = m_dir;
    }
    // The game goes first, then the random script, so that draws left over from a failed test do
    // not reach the next one.
    void TearDown() override {
        m_harness.reset();
        engine::Random::ClearScript();
    }
    // A failed write marks the test as failed but returns from this helper alone.
    void Write(const std::string& name, const std::string& text) {
        ASSERT_TRUE(engine::files::WriteAllAtomic(m_dir + "/MySelfJson/" + name, text));
    }
    // May also be called while the game runs; the kitchen sees the new table at its next request.
    void Recipes(const Json& rows) { Write("JsonRecipeData_cn.json", rows.dump()); }

    // A start of the game over the same save folder; the kitchen has started.
    Area_Kitchen& Start() {
        // The old game is destroyed before the new one is built. Assigning the new harness
        // directly would have both alive for a moment.
        m_harness.reset();
        m_harness = std::make_unique<engine::Harness>(m_options);
        m_harness->engine().LoadSceneFromJson("Main", Json::parse(kMainWithKitchen));
        // The kitchen's own start runs in this first step. The reference returned below is good
        // until the next Start, which destroys the scene.
        m_harness->Step();
        return *engine::FindObjectOfType<Area_Kitchen>();
    }
    // Adds one of each straight to the stock, with no price paid.
    void Buy(const std::vector<int>& codes) {
        for (int code : codes) ASSERT_TRUE(ItemManager::instance()->Add_Item(code, 1)) << code;
    }
    // Replaces the whole display: codes fill the cells from the left, 0 leaves a cell empty, and
    // the row is padded to 12.
    void Display(int display, std::vector<int> codes) {
        codes.resize(12, 0);
        ASSERT_TRUE(SaveManager::instance()->Save_KichenDisplayInfo(display, codes));
    }
    bool Logged(const std::string& text) const { return m_harness->LogContains(text); }

    engine::EngineOptions m_options;
    std::string m_dir;
    std::unique_ptr<engine::Harness> m_harness;
};

// ---- what may be ordered -------------------------------------------------------------

struct OrderCase {
    // One table row with its own recipes, stock and two displays. `expected` is compared in order
    // and with repeats, so a drink with two orderable rows appears twice.
    const char* name;
    Json rows;
    std::vector<int> bought;
    std::vector<int> display0;  // the first display
    std::vector<int> display4;  // the second refrigerator
    std::vector<int> expected;
};

TEST_F(Kitchen, OrdersWhatIsBoughtAndStocked) {
    // A material named by code must be bought and stand on a display; a category needs a bought
    // material and no display. Each category cell takes a material of its own: for fruit and
    // fruit, 5003 alone gives water, while 5003 and 5004 give 3003. A cell that reads as 0 asks
    // for nothing, so "lots" does not block 3002.
    const OrderCase cases[] = {
        {"nothing bought", Json::array({Recipe(3002, {5001})}), {}, {5001}, {}, {3001}},
        {"bought and on a display", Json::array({Recipe(3002, {5001})}), {5001}, {5001}, {}, {3002}},
        {"on the last display", Json::array({Recipe(3002, {5001})}), {5001}, {}, {5001}, {3002}},
        {"bought, not on a display", Json::array({Recipe(3002, {5001})}), {5001}, {}, {}, {3001}},
        // The list of materials ends at the first 0, but every key must be stocked.
        {"a 0 between materials, one stocked",
         Json::array({Recipe(3002, {5001, 0, 5002})}),
         {5001, 5002},
         {5001},
         {},
         {3001}},
        {"a 0 between materials, both stocked",
         Json::array({Recipe(3002, {5001, 0, 5002})}),
         {5001, 5002},
         {5001, 5002},
         {},
         {3002}},
        {"two equal categories, one material",
         Json::array({Recipe(3003, {}, {"fruit", "fruit"})}),
         {5003},
         {},
         {},
         {3001}},
        {"two equal categories, two materials",
         Json::array({Recipe(3003, {}, {"fruit", "fruit"})}),
         {5003, 5004},
         {},
         {},
         {3003}},
        {"category only: nothing on the displays", Json::array({Recipe(3003, {}, {"water"})}), {5002}, {}, {}, {3003}},
        {"one material meets a code and a category",
         Json::array({Recipe(3002, {5001}, {"leaf"})}),
         {5001},
         {5001},
         {},
         {3002}},
        {"a material without sub-info meets no category",
         Json::array({Recipe(3003, {}, {""})}),
         {5006},
         {},
         {},
         {3001}},
        {"numbers as decimal text", Json::array({Recipe("3002", {"5001"})}), {5001}, {5001}, {}, {3002}},
        {"two orderable rows of one drink",
         Json::array({Recipe(3002, {5001}), Recipe(3002, {}, {"leaf"})}),
         {5001},
         {5001},
         {},
         {3002, 3002}},
        {"a third row is left out",
         Json::array({Recipe(3002, {5001}), Recipe(3002, {5001}), Recipe(3002, {5001}), Recipe(3003, {5001})}),
         {5001},
         {5001},
         {},
         {3002, 3002, 3003}},
        {"a row of neither materials nor categories", Json::array({Recipe(3002, {})}), {5001}, {5001}, {}, {3001}},
        {"a bad number cell reads 0", Json::array({Recipe(3002, {5001, "lots"})}), {5001}, {5001}, {}, {3002}},
        {"a row that names no drink",
         Json::array({Recipe("tea", {5001}), Recipe(0, {5001})}),
         {5001},
         {5001},
         {},
         {3001}},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        Recipes(c.rows);
        // Each case gets a save folder named by its index in the table; in a shared folder,
        // materials bought for one case could make a later one orderable.
        m_options.persistentDir =
            testing_support::FreshDir(testing_support::TestName() + "-" + std::to_string(&c - cases));
        Start();
        Buy(c.bought);
        Display(0, c.display0);
        Display(4, c.display4);
        Area_Kitchen& kitchen = *engine::FindObjectOfType<Area_Kitchen>();
        EXPECT_EQ(kitchen.Get_OrderMenu(), c.expected);
    }
}

TEST_F(Kitchen, TheTableKeepsTheListedMaterialsAndTwoRowsPerDrink) {
    // Three rows of one drink: a gap in the materials, a gap in the categories, and one row too
    // many.
    Recipes(Json::array({Recipe(3002, {5001, 0, 5002}, {}, 4), Recipe(3002, {}, {"leaf", "", "water"}, 9),
                         Recipe(3002, {5003}, {}, 7)}));
    Area_Kitchen& kitchen = Start();
    // The second row of a drink is kept under the negated code, so 3002 and -3002 make the two
    // entries.
    ASSERT_EQ(kitchen.m_recipeDict.size(), 2u);
    EXPECT_EQ(kitchen.m_recipeDict.at(3002).m_iCodeList, (std::vector<int>{5001}));
    // The category list ends at the first empty cell, so "water" after the gap is not in it.
    EXPECT_EQ(kitchen.m_recipeDict.at(-3002).m_strCategoryList, (std::vector<std::string>{"leaf"}));
    EXPECT_TRUE(Logged("row 2 is a third recipe of drink 3002; the row is left out"));
    // The first row answers for the drink.
    EXPECT_EQ(kitchen.Get_Recipe_BookCode(3002), 4);
}

TEST_F(Kitchen, NothingIsCachedBetweenRequests) {
    Recipes(Json::array({Recipe(3002, {5001})}));
    Area_Kitchen& kitchen = Start();
    Buy({5001});
    // 5001 is bought but on no display yet, hence water.
    EXPECT_EQ(kitchen.Get_OrderMenu(), (std::vector<int>{3001}));
    Display(2, {0, 0, 5001});
    EXPECT_EQ(kitchen.Get_OrderMenu(), (std::vector<int>{3002}));
    // A new game's first shelf, then display 2.
    EXPECT_EQ(kitchen.kitchenHas, (std::vector<int>{1901, 1001, 1614, 5001}));
    // The table itself changes under a running game too.
    Recipes(Json::array({Recipe(3003, {5001})}));
    // No restart in between: the request itself reads the new table, and 5001 is still bought and
    // on display.
    EXPECT_EQ(kitchen.Get_OrderMenu(), (std::vector<int>{3003}));
}

TEST_F(Kitchen, EventMaterialsCountOnlyWithARefrigeratorAtStart) {
    Recipes(Json::array({Recipe(3004, {5005})}));
    Start();
    Buy({5005});
    // Bought and on a display, so the missing refrigerator is all that keeps 3004 off the list.
    Display(3, {5005});
    EXPECT_EQ(engine::FindObjectOfType<Area_Kitchen>()->Get_OrderMenu(), (std::vector<int>{3001}));
    // Bought during play: counts from the next start on.
    Buy({6001});
    EXPECT_EQ(engine::FindObjectOfType<Area_Kitchen>()->Get_OrderMenu(), (std::vector<int>{3001}));
    // Start builds a new kitchen over the same save, which now holds the refrigerator.
    EXPECT_EQ(Start().Get_OrderMenu(), (std::vector<int>{3004}));
}

TEST_F(Kitchen, DrawsBeforeTheKitchenStartsKnowTheRefrigeratorAlready) {
    Recipes(Json::array({Recipe(3004, {5005})}));
    Start();
    Buy({5005});
    Display(3, {5005});
    // The next start, asked before the kitchen's own start (the daily quests draw then).
    m_harness.reset();
    // Written out instead of calling Start, because Start would also run the first step and with
    // it the kitchen's start.
    m_harness = std::make_unique<engine::Harness>(m_options);
    m_harness->engine().LoadSceneFromJson("Main", Json::parse(kMainWithKitchen));
    Area_Kitchen& kitchen = *engine::FindObjectOfType<Area_Kitchen>();
    // No refrigerator is owned, so a kitchen that took one for granted until its start would offer
    // 3004 here.
    EXPECT_EQ(kitchen.Get_OrderMenu(), (std::vector<int>{3001}));
    EXPECT_EQ(kitchen.Get_RendomMenu_forQuest(), 3001);
    m_harness->Step();
    EXPECT_EQ(kitchen.Get_OrderMenu(), (std::vector<int>{3001}));
}

TEST_F(Kitchen, AMissingOrDamagedTableOrdersWater) {
    // In turn: no file, an object instead of a list, JSON cut short, and a list whose row is no
    // object. The empty text must stay first, since a file once written is not removed again.
    for (const char* text : {"", "{\"ItemCode\": 3002}", "[1, 2", "[\"row\"]"}) {
        SCOPED_TRACE(text);
        if (*text) Write("JsonRecipeData_cn.json", text);
        Area_Kitchen& kitchen = Start();
        EXPECT_EQ(kitchen.Get_OrderMenu(), (std::vector<int>{3001}));
        EXPECT_TRUE(kitchen.m_recipeDict.empty());
    }
}

TEST_F(Kitchen, AFaultIsLoggedOncePerKitchen) {
    Recipes(Json::array({Recipe(3002, {5001, "lots"})}));
    Area_Kitchen& kitchen = Start();
    // Each request reads the table again and meets the bad cell again, yet the log must hold one
    // line.
    for (int i = 0; i < 5; ++i) kitchen.Get_OrderMenu();
    EXPECT_EQ(testing_support::LogLines("\"Material2\" \"lots\" is not a whole number; read as 0"), 1);
}

// ---- the draws ------------------------------------------------------------------------

TEST_F(Kitchen, TodaysMenuWinsFortyOneDrawsInAHundred) {
    // Both drinks need the same single material, so the order list is 3002, 3003 and a draw from
    // it has two outcomes.
    Recipes(Json::array({Recipe(3002, {5001}), Recipe(3003, {5001})}));
    Area_Kitchen& kitchen = Start();
    Buy({5001});
    Display(0, {5001});
    struct Draw {
        const char* name;
        int menu;
        std::vector<double> script;
        int expected;
    };
    // The first draw decides on the menu: 0.40 gives 40 and wins, 0.41 gives 41 and misses, so 0
    // to 40 are the 41 winning values. A miss costs a second draw from the list, where 0.0 picks
    // 3002. With no menu set there is just the list draw, and 0.99 of two entries picks 3003. A
    // menu that cannot be ordered still uses up the first draw.
    const Draw draws[] = {
        {"no menu: one draw from the list", 0, {0.99}, 3003},
        {"menu drawn at 40", 3003, {0.40}, 3003},
        {"menu missed at 41", 3003, {0.41, 0.0}, 3002},
        {"menu not orderable", 3004, {0.0, 0.0}, 3002},
    };
    for (const Draw& d : draws) {
        SCOPED_TRACE(d.name);
        TodayMenuController::instance()->m_menuCode = d.menu;
        engine::Random::Script(d.script);
        EXPECT_EQ(kitchen.Get_RendomMenu(), d.expected);
        // A value left over would mean that fewer draws were made than the case describes.
        EXPECT_EQ(engine::Random::ScriptRemaining(), 0u);
    }
}

TEST_F(Kitchen, QuestDrawsSkipSpecialDrinks) {
    struct Case {
        const char* name;
        Json rows;
        std::vector<double> script;
        int expected;
    };
    // 3101 and 3102 count as special and are drawn again. With nothing else on the list, 51 draws
    // of 0.0 all hit 3101 before water is given. In the second case 0.0 hits 3101 and 0.99 then
    // picks 3002.
    const Case cases[] = {
        {"only special drinks: water after 51 draws",
         Json::array({Recipe(3101, {}, {"water"}), Recipe(3102, {}, {"water"})}), std::vector<double>(51, 0.0), 3001},
        {"a special drink, then an ordinary one",
         Json::array({Recipe(3101, {}, {"water"}), Recipe(3002, {}, {"water"})}),
         {0.0, 0.99},
         3002},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recipes(c.rows);
        Area_Kitchen& kitchen = Start();
        Buy({5002});
        engine::Random::Script(c.script);
        EXPECT_EQ(kitchen.Get_RendomMenu_forQuest(), c.expected);
        EXPECT_EQ(engine::Random::ScriptRemaining(), 0u);
    }
}

TEST_F(Kitchen, BookCodes) {
    Recipes(Json::array({Recipe(3002, {5001}, {}, 12), Recipe(3003, {5001}, {}, "x")}));
    Area_Kitchen& kitchen = Start();
    // 3002 gives the book cell of its row, and the unreadable "x" of 3003 reads as 0. 3091 and
    // 3092 have no row and answer with their own code; 3093, an unknown code and 0 give -1.
    const std::pair<int, int> cases[] = {{3002, 12}, {3003, 0},  {3091, 3091}, {3092, 3092},
                                         {3093, -1}, {4242, -1}, {0, -1}};
    for (auto [code, book] : cases) EXPECT_EQ(kitchen.Get_Recipe_BookCode(code), book) << code;
}

}  // namespace
