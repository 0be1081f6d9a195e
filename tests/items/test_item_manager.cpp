// The item registry as the game uses it: an engine over a fresh save folder,
// the managers created the way the game creates them (first access), the
// shipped item table (or a small table of the test's own), and the save files
// read back deciphered.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <set>

#include "engine/core/engine.h"
#include "engine/core/harness.h"
#include "engine/text/datetime.h"
#include "game/core/json_manager.h"
#include "game/core/provided.h"
#include "game/core/tables/text_lookup.h"
#include "game/items/item_manager.h"
#include "game/items/item_services.h"
#include "game/items/save_manager.h"
#include "game/online/server_manager.h"
#include "game/production/area_kitchen.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/main/ui_manager.h"
#include "tests/support/test_support.h"

using engine::Json;
namespace fs = std::filesystem;
using ACHICVE = ServerManager::ACHICVE;
using ItemInfoPtr = ItemManager::ItemInfoPtr;

namespace {

// The sheet's columns, in the order the item rows have them.
const std::vector<std::string> kSheetColumns = {
    "Category", "SubCategory", "SubInfo", "ItemCode", "ItemMaxCount", "VariableName", "KorName", "ItemInfo",
    "EngName", "EngItemInfo", "JpName", "JpItemInfo", "SpriteName", "SpineName", "ColorTint", "DollarPrice",
    "HeartPrice", "SpeDollarPrice", "SpeHeartPrice", "UsePrice", "ShopType", "Prerequisite", "Delete", "IsUse",
    "Note", "Comment"};

// A scene "Main" with the kitchen among the areas, as the game has it.
const char* kMainWithKitchen = R"({"objects": [
  {"name": "AreaManager", "components": [{"type": "AreaManager",
     "m_Area": [null, null, null, null, null, {"ref": "AreaManager/Kitchen"}, null, null]}],
   "children": [{"name": "Kitchen", "components": [{"type": "Area_Kitchen", "m_eFlag": 32}]}]}
]})";

// Counts the money redraws the registry asks for and passes every event on to
// the game's own handlers.
class CountingItemEvents : public ItemEvents {
public:
    // Counts first and then forwards, so the game's own redraw still happens; next is null when
    // nothing was bound before the test.
    void MoneyChanged() override {
        ++moneyRedraws;
        if (next) next->MoneyChanged();
    }
    void SoulsCaught(int count) override {
        if (next) next->SoulsCaught(count);
    }
    void Achieved(Achievement id) override {
        if (next) next->Achieved(id);
    }
    void IceTakenAway() override {
        if (next) next->IceTakenAway();
    }
    // Filled with the handlers that Bind returned in SetUp, and bound again in TearDown.
    ItemEvents* next = nullptr;
    int moneyRedraws = 0;
};

// Each test works on real save files: Launch or Start runs a game over the persistent folder, and
// Doc, SavedItem and General read the files back from disk, not the registry's memory. Starting
// again in the same test keeps the folder, which is how restarts are played.
class ItemGame : public ::testing::Test {
protected:
    void SetUp() override {
        m_events.next = Provided<ItemEvents>::Bind(&m_events);
        m_options = testing_support::GameOptions();
        // The device clock is frozen, so a time stamp has a known text: this moment is saved as
        // "20260314102030".
        engine::DeviceClock::SetFixedUtc(engine::DateTime(2026, 3, 14, 10, 20, 30, engine::DateTimeKind::Utc));
    }
    void TearDown() override {
        // The engine goes first, while the counting events are still bound, so anything it reports
        // on the way out finds a live object.
        m_harness.reset();
        Provided<ItemEvents>::Bind(m_events.next);
        engine::DeviceClock::Reset();
    }

    // A new start of the game over the same save folder; no manager yet.
    engine::Harness& Launch(const char* scene = R"({"objects": []})") {
        // Resets before building the new harness. Assigning directly would construct the second
        // engine while the first still runs over the same save folder.
        m_harness.reset();
        m_events.moneyRedraws = 0;
        m_harness = std::make_unique<engine::Harness>(m_options);
        m_harness->engine().LoadSceneFromJson("Main", Json::parse(scene));
        return *m_harness;
    }
    // The registry as the scene creates it, then one frame so its start runs.
    ItemManager& Start(const char* scene = R"({"objects": []})") {
        // The first access creates the manager and the Step below runs its start. The returned
        // reference belongs to this engine and must not be used after another Launch, Start,
        // PutItem or PutGeneral.
        Launch(scene);
        ItemManager& items = *ItemManager::instance();
        m_harness->Step();
        return items;
    }

    // A data folder of the test's own: the shipped save template and this item table.
    void UseTable(const Json& rows) {
        // The folder is named after the test and holds just the save template and the item table.
        // Call this before Start, since the data folder is read from the options when the harness
        // is made.
        const std::string dir = testing_support::FreshDir(testing_support::TestName() + "-data");
        fs::create_directories(dir + "/MySelfJson");
        fs::create_directories(dir + "/Json");
        fs::copy_file(std::string(CAFE_GAME_DATA_DIR) + "/Json/SaveData.json", dir + "/Json/SaveData.json");
        ASSERT_TRUE(engine::files::WriteAllAtomic(dir + "/MySelfJson/JsonItemData_cn.json", rows.dump()));
        m_options.dataDir = dir;
    }
    // Builds the folder with an empty table and then overwrites the file with raw text, which lets
    // a test supply something that is not valid JSON.
    void UseTableText(const std::string& text) {
        UseTable(Json::array());
        ASSERT_TRUE(engine::files::WriteAllAtomic(m_options.dataDir + "/MySelfJson/JsonItemData_cn.json", text));
    }

    std::string SaveDir() const { return m_options.persistentDir + "/Json"; }
    Json Doc(const std::string& name) const {
        auto bytes = engine::files::ReadAll(SaveDir() + "/" + name);
        // A file that does not exist gives a null document, while one that does not decipher
        // throws, so a damaged save cannot pass for an absent one.
        if (!bytes) return Json();
        std::optional<std::string> text = JsonManager::DecryptionString(*bytes);
        if (!text) throw std::runtime_error(name + " does not decipher");
        return Json::parse(*text);
    }
    // The file keys its records by the code as text. A code without a record gives null.
    Json SavedItem(int code) const { return Doc("ItemInfo.json").value(std::to_string(code), Json()); }
    Json General() const { return Doc("SaveData.json")["General"]; }
    // Puts a saved item record in place before the game starts.
    void PutItem(int code, int count, bool buying = true, int durability = -1) {
        // Uses a short-lived engine just to have a save manager, then closes it so that the next
        // Start reads the record from disk.
        Launch();
        SaveManager::instance()->Save_ItemInfo(SaveManager::SaveItemInfo{code, count, buying, durability});
        m_harness.reset();
    }
    // Writes through an engine of its own, as PutItem does. That ends the game that was running,
    // so references and report lists taken from it are dead afterwards.
    void PutGeneral(const std::string& key, const std::string& value) {
        Launch();
        SaveManager::instance()->Save_GeneralInfo(key, value);
        m_harness.reset();
    }

    // A missing name fails the test but returns 0 rather than dereferencing null, so the remaining
    // checks still run.
    int Code(ItemManager& items, const std::string& name) {
        ItemInfoPtr info = items.Get_ItemInfo(name);
        EXPECT_TRUE(info) << name;
        return info ? info->m_iItemCode : 0;
    }
    // Counts repeats, because the same achievement may be reported several times in one run.
    static int Count(const std::vector<ACHICVE>& list, ACHICVE id) {
        return static_cast<int>(std::count(list.begin(), list.end(), id));
    }
    bool Logged(const std::string& text) const { return m_harness->LogContains(text); }

    engine::EngineOptions m_options;
    std::unique_ptr<engine::Harness> m_harness;
    CountingItemEvents m_events;
};

// A row in the sheet's columns with the given cells.
Json Row(int code, const std::string& name, Json cells = Json::object()) {
    // The defaults make a row that the registry accepts, so a test spells out just the cells it
    // bends.
    Json row = {{"Category", "Item"}, {"SubCategory", "ticket"}, {"ItemCode", code}, {"VariableName", name},
                {"KorName", name}, {"IsUse", 1}};
    // Given cells replace defaults as well as adding columns, so even ItemCode can be turned into
    // text.
    for (auto& [k, v] : cells.items()) row[k] = v;
    return row;
}

// ---- the shipped table -----------------------------------------------------------------

using ItemShippedTable = ItemGame;

// Reads the shipped table as raw JSON and then starts the registry over it. Equal sizes at the end
// show that no row was dropped by the loading rules.
TEST_F(ItemShippedTable, EveryRowHasTheSheetColumnsAndAUniqueCodeAndName) {
    auto text = engine::files::ReadAll(std::string(CAFE_GAME_DATA_DIR) + "/MySelfJson/JsonItemData_cn.json");
    ASSERT_TRUE(text);
    Json table = Json::parse(*text);
    ASSERT_TRUE(table.is_array());
    std::set<int> codes;
    std::set<std::string> names;
    for (const Json& row : table) {
        std::vector<std::string> keys;
        for (auto& [k, v] : row.items()) keys.push_back(k);
        // Both lists are sorted, the expected one as a copy, so a row may have its columns in
        // another order but may not lack one or have an extra one.
        std::vector<std::string> sorted = kSheetColumns;
        std::sort(sorted.begin(), sorted.end());
        std::sort(keys.begin(), keys.end());
        EXPECT_EQ(keys, sorted) << row.dump();
        // Inserting into a set reports false for a value already there, which is how a duplicate
        // code or name shows.
        EXPECT_TRUE(codes.insert(row["ItemCode"].get<int>()).second) << row["ItemCode"];
        EXPECT_TRUE(names.insert(row["VariableName"].get<std::string>()).second) << row["VariableName"];
        EXPECT_FALSE(row["KorName"].get<std::string>().empty()) << row["VariableName"];
        EXPECT_FALSE(row["ItemInfo"].get<std::string>().empty()) << row["VariableName"];
        EXPECT_FALSE(row["SpriteName"].get<std::string>().empty()) << row["VariableName"];
    }
    ItemManager& items = Start();
    EXPECT_EQ(items.Items().size(), table.size());  // no row was refused
}

TEST_F(ItemShippedTable, HoldsTheItemsTheGameNames) {
    ItemManager& items = Start();
    // name, category, sub-category
    struct Named {
        const char* name;
        const char* category;
        const char* sub;
    };
    const Named named[] = {
        {"Dollar", "Currency", "currency"}, {"Heart", "Currency", "currency"}, {"HeartTea", "tea_mat", "etc"},
        {"Ice", "tea_mat", "etc"}, {"machine_ice", "Item", "machine"}, {"Water_Hot", "tea_mat", "dilution"},
        {"Cup0", "tea_mat", "cup"}, {"Water_1", "Tea", "tea"}, {"Tea_dishes", "Tea", "etc"},
        {"item_timer1", "harvest", "buff"}, {"item_supplement1", "harvest", "buff"}, {"item_hint", "Item", "ticket"},
        {"item_todaymenu", "Item", "ticket"}, {"item_buff", "Item", "buff"}, {"item_AdSkip1", "Item", "ticket"},
        {"item_SpecialShop_1", "Item", "ticket"}, {"kit_startertea2", "Item", "kit"}, {"Starpowder", "Item", "season"},
        {"SeasonPass", "Item", "season"}, {"Soul_Downy", "doll", "Soul"}, {"Soul_Saddy", "doll", "Soul"},
        {"Soul_Nightmare", "doll", "Soul"}, {"paper_head_1", "doll", "paper"}, {"paper_tail_6", "doll", "paper"},
        {"spethread_27", "doll", "thread"}, {"spethread_18", "doll", "thread"}, {"Doll_1", "doll", "doll"},
        {"Doll_6", "doll", "doll"}, {"wall_1", "interior", "wall"}, {"thumbnail_table_1", "interior", "table"},
        {"coaster_1", "interior", "coaster"},
    };
    for (const Named& n : named) {
        ItemInfoPtr info = items.Get_ItemInfo(std::string(n.name));
        ASSERT_TRUE(info) << n.name;
        EXPECT_EQ(info->m_strCategory, n.category) << n.name;
        EXPECT_EQ(info->m_strSubCategory, n.sub) << n.name;
    }
    for (int i = 1; i <= 5; ++i) EXPECT_TRUE(items.Get_ItemInfo("item_heart" + std::to_string(i))) << i;
    for (int i = 1; i <= 5; ++i) EXPECT_TRUE(items.Get_ItemInfo("item_dollar" + std::to_string(i))) << i;
    // The records the save manager writes at first run, all in the table.
    for (const auto& [code, count] : SaveManager::StartingItems()) {
        ItemInfoPtr info = items.Get_ItemInfo(code);
        ASSERT_TRUE(info) << code;
        // Code 1614 is expected at 0 whatever the starting list says, because its count is taken
        // from the hearts and a new game has none.
        EXPECT_EQ(info->m_iItemCount, code == 1614 ? 0 : count) << code;  // heart drops follow the hearts
        EXPECT_TRUE(info->m_isBuying) << code;
        // Starting items are saved with durability -1, whereas an item with no saved record gets
        // 100, as the hint below shows.
        EXPECT_EQ(info->m_iEnduarance, -1) << code;
    }
    EXPECT_EQ(Code(items, "Dollar"), 101);
    EXPECT_EQ(Code(items, "Heart"), 102);
    EXPECT_EQ(items.Dollar(), 20000);
    EXPECT_EQ(items.Heart(), 0);
    // What was never saved: nothing held, never acquired, whole.
    ItemInfoPtr hint = items.Get_ItemInfo(std::string("item_hint"));
    EXPECT_EQ(hint->m_iItemCount, 0);
    EXPECT_FALSE(hint->m_isBuying);
    EXPECT_EQ(hint->m_iEnduarance, 100);
    // A thread carries its tint; the default tables their three colours.
    EXPECT_EQ(items.Get_ItemInfo(std::string("spethread_27"))->m_colTint.size(), 1u);
    EXPECT_EQ(items.Get_ItemInfo(std::string("thumbnail_table_1"))->m_colTint.size(), 3u);
}

// ---- reading rows ------------------------------------------------------------------------

using ItemTableRows = ItemGame;

// Each row after the three currency rows tries one loading rule. Refused rows leave no trace in
// the registry, while a bad cell in an otherwise usable row costs that cell alone.
TEST_F(ItemTableRows, RowsAreTakenByTheTableRules) {
    UseTable(Json::array({
        Row(101, "Dollar"), Row(102, "Heart"), Row(1614, "HeartTea"),
        Row(1, "off", {{"IsUse", 0}}),
        Row(2, "on_text", {{"IsUse", "0"}}),
        Row(3, "on_bool", {{"IsUse", false}}),
        Row(4, "first", {{"KorName", "First"}}),
        Row(4, "second_same_code", {{"KorName", "Second"}}),
        Row(5, "first", {{"KorName", "Same name"}}),
        Row(6, "bool_delete", {{"Delete", true}}),
        Row(7, "text_delete", {{"Delete", "True"}}),
        Row(8, "prices", {{"SpeDollarPrice", "100,250/1,3"}, {"SpeHeartPrice", "7"}}),
        Row(9, "bad_prices", {{"SpeDollarPrice", "100,x/1"}, {"ColorTint", "FFAA00,00AAFF"}, {"ShopType", "special"}}),
        Json{{"VariableName", "no_code"}},
        Json{{"ItemCode", 10}},
        Row(11, "text_numbers", {{"ItemCode", "11"}, {"DollarPrice", "150"}, {"ItemMaxCount", "oops"}}),
    }));
    ItemManager& items = Start();

    // A row is switched off by the number 0 in IsUse. The text "0" and the boolean false do not
    // switch it off, so codes 2 and 3 are kept.
    EXPECT_FALSE(items.Get_ItemInfo(1));
    EXPECT_FALSE(items.Get_ItemInfo(std::string("off")));
    EXPECT_TRUE(items.Get_ItemInfo(2));
    EXPECT_TRUE(items.Get_ItemInfo(3));
    // A repeated code keeps the first row whole; a repeated name is found by its code only.
    EXPECT_EQ(items.Get_ItemInfo(4)->m_strKorName, "First");
    // The row that repeats code 4 is dropped whole, so its name is not registered either. The
    // later row with code 5 survives, but "first" still leads to code 4.
    EXPECT_FALSE(items.Get_ItemInfo(std::string("second_same_code")));
    EXPECT_EQ(items.Get_ItemInfo(5)->m_strKorName, "Same name");
    EXPECT_EQ(items.Get_ItemInfo(std::string("first"))->m_iItemCode, 4);
    // Delete works the other way round from what its types suggest: the boolean true is not
    // accepted, the text "True" is.
    EXPECT_FALSE(items.Get_ItemInfo(6)->m_canDelete);
    EXPECT_TRUE(items.Get_ItemInfo(7)->m_canDelete);

    ItemInfoPtr prices = items.Get_ItemInfo(8);
    // The cell "100,250/1,3" is cut at the slash into prices 100 and 250 and counts 1 and 3,
    // paired by position. With no slash, as in "7", there is one price and the count list stays
    // empty.
    EXPECT_EQ(prices->m_iSpecialDollarPrice, (std::vector<int>{100, 250}));
    EXPECT_EQ(prices->m_iSpecialDollarCount, (std::vector<int>{1, 3}));
    EXPECT_EQ(prices->m_iSpecialHeartPrice, (std::vector<int>{7}));
    EXPECT_TRUE(prices->m_iSpecialHeartCount.empty());
    EXPECT_TRUE(prices->m_colTint.empty());
    EXPECT_TRUE(prices->m_strShopType.empty());

    ItemInfoPtr bad = items.Get_ItemInfo(9);
    // One unreadable number empties both lists: the x in "100,x/1" also discards the valid count
    // 1, so prices and counts cannot get out of step.
    EXPECT_TRUE(bad->m_iSpecialDollarPrice.empty());
    EXPECT_TRUE(bad->m_iSpecialDollarCount.empty());
    EXPECT_EQ(bad->m_colTint, (std::vector<std::string>{"FFAA00", "00AAFF"}));
    EXPECT_EQ(items.Get_ItemCodes_By_ShopType(ItemManager::SHOP_TYPE::special), (std::vector<int>{9}));

    EXPECT_FALSE(items.Get_ItemInfo(10));  // no name
    // Numbers written as text are read, so code "11" and price "150" work. The unreadable "oops"
    // becomes 0 and the row stays.
    ItemInfoPtr text = items.Get_ItemInfo(11);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->m_iPriceDollar, 150);
    EXPECT_EQ(text->m_iItemMaxCount, 0);

    // The order of the table, minus what was refused.
    std::vector<int> order;
    for (const ItemInfoPtr& info : items.Items()) order.push_back(info->m_iItemCode);
    // Missing from the sequence are code 1, the second row with code 4, the row without a code and
    // code 10, which has no name.
    EXPECT_EQ(order, (std::vector<int>{101, 102, 1614, 2, 3, 4, 5, 6, 7, 8, 9, 11}));
    EXPECT_TRUE(Logged("has no usable \"ItemCode\""));
    EXPECT_TRUE(Logged("has no \"VariableName\""));
    EXPECT_TRUE(Logged("repeats item code 4"));
    EXPECT_TRUE(Logged("\"SpeDollarPrice\" \"100,x/1\""));
    EXPECT_TRUE(Logged("\"ItemMaxCount\" is not a whole number"));
}

TEST_F(ItemTableRows, WithoutAReadableTableTheRegistryIsEmptyAndNothingBreaks) {
    // Two ways to fail: text that does not parse, and valid JSON that is not a list of rows.
    for (const char* text : {"{ not json", "42"}) {
        SCOPED_TRACE(text);
        UseTableText(text);
        ItemManager& items = Start();
        EXPECT_TRUE(items.Items().empty());
        EXPECT_FALSE(items.Get_ItemInfo(101));
        EXPECT_FALSE(items.Get_ItemInfo(std::string("Dollar")));
        EXPECT_EQ(items.Dollar(), 0);
        // Setting money without a currency row must do nothing. If it wrote anyway, the saved
        // count checked below would be 500 and not 20000.
        items.SetDollar(500);
        items.SetHeart(5);
        EXPECT_FALSE(items.Add_Item(101, 5));
        EXPECT_FALSE(items.Remove_Item(101));
        EXPECT_TRUE(Logged("the registry is kept"));
        EXPECT_TRUE(Logged("no \"Dollar\" row"));
        // The first run's dollars stay as they were saved.
        EXPECT_EQ(SavedItem(101)["Count"], 20000);
    }
}

TEST_F(ItemTableRows, SavedCountsAreMergedIntoTheRows) {
    // The record is on disk before the registry starts, so the values 12 and 40 can only come from
    // merging it into the table row with code 301.
    PutItem(301, 12, true, 40);
    ItemManager& items = Start();
    ItemInfoPtr hint = items.Get_ItemInfo(301);
    EXPECT_EQ(hint->m_strVariableName, "item_hint");
    EXPECT_EQ(hint->m_iItemCount, 12);
    EXPECT_TRUE(hint->m_isBuying);
    EXPECT_EQ(hint->m_iEnduarance, 40);
    // Lookup by code and by name give the same pointer, so a change made through one is seen
    // through the other.
    EXPECT_EQ(items.Get_ItemInfo(std::string("item_hint")), hint);  // one shared record
}

// ---- counts ------------------------------------------------------------------------------

using ItemCounts = ItemGame;

TEST_F(ItemCounts, AddingIsCappedAtTheMaximumAndSaved) {
    ItemManager& items = Start();
    struct Case {
        const char* name;
        uint32_t first, second;
        int expected;
    };
    // The second add passes the maximum in the first two cases: 1 + 5 is cut to 1 and 60 + 60 to
    // 99. With no maximum the full 120 stays. The call returns true even when part of the amount
    // is lost.
    const Case cases[] = {
        {"item_faster", 1, 5, 1},     // maximum 1
        {"Soul_Downy", 60, 60, 99},   // maximum 99
        {"Starpowder", 60, 60, 120},  // no maximum
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int code = Code(items, c.name);
        EXPECT_TRUE(items.Add_Item(code, c.first));
        EXPECT_TRUE(items.Add_Item(code, c.second));
        EXPECT_EQ(items.Get_ItemInfo(code)->m_iItemCount, c.expected);
        EXPECT_EQ(SavedItem(code), (Json{{"Count", c.expected}, {"Buying", true}, {"Enduarance", 100}}));
    }
    // Each spirit added is reported whole to the tutorial, before the cap.
    const auto& reports = TutorialManager::instance()->ConditionReports();
    // Two reports come from the two adds of Soul_Downy; the other items send none. Each says 60,
    // although the second add raised the count by just 39.
    ASSERT_EQ(reports.size(), 2u);
    for (const auto& r : reports) {
        EXPECT_EQ(r.condition, TutorialManager::TUTO_CONDITION::CATCH_OOL);
        EXPECT_EQ(r.count, 60);
        EXPECT_TRUE(r.tutoRightNow);
    }
    EXPECT_TRUE(Logged("xxxxx:" + std::to_string(Code(items, "item_faster"))));
}

TEST_F(ItemCounts, AnUnknownCodeChangesNothing) {
    ItemManager& items = Start();
    // The file is compared byte for byte at the end, so a refused call that still saved a record
    // would show up.
    const auto before = engine::files::ReadAll(SaveDir() + "/ItemInfo.json");
    EXPECT_FALSE(items.Add_Item(424242, 3));
    EXPECT_FALSE(items.Remove_Item(424242, 1));
    EXPECT_FALSE(items.Remove_Item(424242));
    EXPECT_FALSE(items.Change_Enduarance(424242, -5));
    EXPECT_FALSE(items.Change_Enduarance_Max(424242, 5));
    // An empty item pointer is refused in the same way as an unknown code.
    EXPECT_FALSE(items.Add_Item(ItemInfoPtr(), 3));
    EXPECT_FALSE(items.Remove_Item(ItemInfoPtr(), 3));
    EXPECT_EQ(engine::files::ReadAll(SaveDir() + "/ItemInfo.json"), before);
    EXPECT_FALSE(Logged("xxxxx:424242"));
    EXPECT_TRUE(Logged("There is no ItemInfo. Please Check itemCode : 424242"));
    EXPECT_FALSE(items.Get_ItemInfo(424242));
    EXPECT_TRUE(Logged("424242Code  is not assigned to ItemInfo. Please Check itemCode"));
    EXPECT_FALSE(items.Get_ItemInfo(std::string("no_such_item")));
}

// A sum past the range of int stays at the top value 2147483647. A wrapped sum would turn a rich
// player's money negative.
TEST_F(ItemCounts, CountsSaturateInsteadOfWrapping) {
    ItemManager& items = Start();
    const int dollar = Code(items, "Dollar");
    items.SetDollar(INT_MAX - 10);
    EXPECT_TRUE(items.Add_Item(dollar, 100));
    EXPECT_EQ(items.Dollar(), INT_MAX);
    EXPECT_EQ(SavedItem(dollar)["Count"], INT_MAX);

    const int star = Code(items, "Starpowder");
    // The amount is unsigned, so 4294967295 is a legal argument that does not fit an int. It must
    // not arrive as -1.
    EXPECT_TRUE(items.Add_Item(star, UINT32_MAX));
    EXPECT_EQ(items.Get_ItemInfo(star)->m_iItemCount, INT_MAX);
    // Adding at the limit still succeeds and leaves the count unchanged.
    EXPECT_TRUE(items.Add_Item(star, 1));
    EXPECT_EQ(items.Get_ItemInfo(star)->m_iItemCount, INT_MAX);
}

TEST_F(ItemCounts, RemovalHasNoFloorAndRemovingAllEmpties) {
    ItemManager& items = Start();
    const int water = Code(items, "Water_Hot");  // 30 at start
    // Removing 45 from 30 goes through and saves -15, so callers must check that enough is held.
    // Adding 20 then gives 5.
    EXPECT_TRUE(items.Remove_Item(water, 45));
    EXPECT_EQ(items.Get_ItemInfo(water)->m_iItemCount, -15);
    EXPECT_EQ(SavedItem(water)["Count"], -15);
    EXPECT_TRUE(items.Add_Item(water, 20));
    // Without an amount the call sets the count to 0, whatever it was.
    EXPECT_TRUE(items.Remove_Item(water));
    EXPECT_EQ(SavedItem(water)["Count"], 0);
    EXPECT_EQ(General().value("use_Water_Hot", Json()), Json());  // not a counted item
}

TEST_F(ItemCounts, DurabilityNeverGoesBelowZero) {
    ItemManager& items = Start();
    const int machine = Code(items, "machine_ice");
    // An untouched item starts at 100, so this leaves 70; taking 500 more stops at 0.
    EXPECT_TRUE(items.Change_Enduarance(machine, -30));
    EXPECT_EQ(SavedItem(machine)["Enduarance"], 70);
    EXPECT_TRUE(items.Change_Enduarance(machine, -500));
    EXPECT_EQ(SavedItem(machine)["Enduarance"], 0);
    // The second argument here is the new value and not a change: -3 after 100 gives 0, where a
    // change would have left 97.
    EXPECT_TRUE(items.Change_Enduarance_Max(machine, 100));
    EXPECT_EQ(SavedItem(machine)["Enduarance"], 100);
    EXPECT_TRUE(items.Change_Enduarance_Max(machine, -3));
    EXPECT_EQ(SavedItem(machine)["Enduarance"], 0);
}

TEST_F(ItemCounts, UsesOfHintsTimersAndPlantFoodAreCounted) {
    ItemManager& items = Start();
    const int hint = Code(items, "item_hint");
    items.Add_Item(hint, 10);
    // The counter goes up by one per call and not by the amount. Removing 1, 4 and 0 makes three
    // uses, even though the last takes nothing, and leaves 5 of 10.
    for (int n : {1, 4, 0}) items.Remove_Item(hint, n);  // any amounts count once each
    EXPECT_EQ(General()["use_item_hint"], "3");
    EXPECT_EQ(items.Get_ItemInfo(hint)->m_iItemCount, 5);
    const auto& reported = ServerManager::instance()->Reported();
    // The first threshold is already met by the first use, and each later use reports it again,
    // hence three times.
    EXPECT_EQ(Count(reported, ACHICVE::USE_ITEM_HINT1), 3);
    EXPECT_EQ(Count(reported, ACHICVE::USE_ITEM_HINT2), 0);

    // A counter that reaches a threshold reports it along with the lower ones.
    PutGeneral("use_item_timer1", "9");
    ItemManager& again = Start();
    again.Remove_Item(Code(again, "item_timer1"), 1);
    EXPECT_EQ(General()["use_item_timer1"], "10");
    // Fetched again, because the list read above belonged to the engine that PutGeneral shut down.
    const auto& now = ServerManager::instance()->Reported();
    EXPECT_EQ(Count(now, ACHICVE::USE_ITEM_TIMER1), 1);
    EXPECT_EQ(Count(now, ACHICVE::USE_ITEM_TIMER2), 1);
    EXPECT_EQ(Count(now, ACHICVE::USE_ITEM_TIMER3), 0);
}

// ---- currencies --------------------------------------------------------------------------

using ItemCurrency = ItemGame;

TEST_F(ItemCurrency, SpendingHeartsStampsTheDayAndHeartDropsFollow) {
    ItemManager& items = Start();
    items.SetHeart(10);
    EXPECT_EQ(General().value("UseHeartDate : ", Json()), Json());  // more hearts: no stamp
    EXPECT_EQ(items.Get_ItemInfo(std::string("HeartTea"))->m_iItemCount, 10);

    // Going from 10 to 7 counts as spending and writes the stamp; going from 0 to 10 above did
    // not.
    items.SetHeart(7);
    EXPECT_EQ(General()["UseHeartDate : "], "20260314102030");
    EXPECT_EQ(items.Heart(), 7);
    EXPECT_EQ(items.Get_ItemInfo(std::string("HeartTea"))->m_iItemCount, 7);
    EXPECT_EQ(SavedItem(102)["Count"], 7);

    // The clock moves an hour on, so a stamp wrongly written by the raise to 9 would differ from
    // the first one.
    engine::DeviceClock::Advance(3600.0);
    items.SetHeart(9);
    EXPECT_EQ(General()["UseHeartDate : "], "20260314102030");
    // One redraw for each of the three SetHeart calls, whether hearts were gained or spent.
    EXPECT_EQ(m_events.moneyRedraws, 3);
}

// Hearts and heart drops are one stock under two codes. Taking 3 drops from 10 lowers both to 7,
// saves both records and stamps the day as spending hearts does.
TEST_F(ItemCurrency, RemovingHeartDropsSpendsHearts) {
    ItemManager& items = Start();
    items.SetHeart(10);
    const int tea = Code(items, "HeartTea");
    EXPECT_TRUE(items.Remove_Item(tea, 3));
    EXPECT_EQ(items.Heart(), 7);
    EXPECT_EQ(items.Get_ItemInfo(tea)->m_iItemCount, 7);
    EXPECT_EQ(SavedItem(102)["Count"], 7);
    EXPECT_EQ(SavedItem(tea)["Count"], 7);
    EXPECT_EQ(General()["UseHeartDate : "], "20260314102030");
}

TEST_F(ItemCurrency, HeartsAddedAsAnItemKeepTheDropsEqualAcrossStarts) {
    ItemManager& items = Start();
    EXPECT_TRUE(items.Add_Item(Code(items, "Heart"), 25));
    EXPECT_EQ(items.Get_ItemInfo(std::string("HeartTea"))->m_iItemCount, 25);
    // Checked before the removal, so it covers the one Add_Item call: adding hearts as an item
    // redraws the money.
    EXPECT_EQ(m_events.moneyRedraws, 1);
    EXPECT_TRUE(items.Remove_Item(Code(items, "Heart"), 5));
    EXPECT_EQ(items.Get_ItemInfo(std::string("HeartTea"))->m_iItemCount, 20);

    // The saved drops lag behind; the next start takes the hearts.
    ItemManager& again = Start();
    EXPECT_EQ(again.Heart(), 20);
    EXPECT_EQ(again.Get_ItemInfo(std::string("HeartTea"))->m_iItemCount, 20);
}

TEST_F(ItemCurrency, SettingDollarsSavesAndReportsTheMoneyReached) {
    struct Case {
        int dollars;
        std::vector<ACHICVE> expected;
    };
    // Thresholds are passed and not met: 30000 reports nothing and 30001 the first level, and
    // likewise 999999901 is the first of these to report GOLD6. Lower levels come along in
    // ascending order. A negative amount is stored as it is.
    const Case cases[] = {
        {30000, {}},
        {30001, {ACHICVE::GOLD1}},
        {100000001, {ACHICVE::GOLD1, ACHICVE::GOLD2, ACHICVE::GOLD3, ACHICVE::GOLD4, ACHICVE::GOLD5}},
        {999999900, {ACHICVE::GOLD1, ACHICVE::GOLD2, ACHICVE::GOLD3, ACHICVE::GOLD4, ACHICVE::GOLD5}},
        {999999901, {ACHICVE::GOLD1, ACHICVE::GOLD2, ACHICVE::GOLD3, ACHICVE::GOLD4, ACHICVE::GOLD5, ACHICVE::GOLD6}},
        {-500, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dollars);
        // The save folder carries over between cases, so the dollars of the last case are still
        // there. SetDollar writes an absolute amount, and each start begins with an empty report
        // list.
        ItemManager& items = Start();
        items.SetDollar(c.dollars);
        EXPECT_EQ(items.Dollar(), c.dollars);
        EXPECT_EQ(SavedItem(101)["Count"], c.dollars);
        EXPECT_EQ(m_events.moneyRedraws, 1);
        EXPECT_EQ(ServerManager::instance()->Reported(), c.expected);
    }
}

TEST_F(ItemCurrency, AddingDollarsAsAnItemNeitherRedrawsNorReports) {
    ItemManager& items = Start();
    EXPECT_TRUE(items.Add_Item(101, 100000000));
    // 20000 from the first run plus 100000000. Set through SetDollar, such an amount would have
    // reported five levels and redrawn the money; adding by code does neither.
    EXPECT_EQ(items.Dollar(), 100020000);
    EXPECT_EQ(m_events.moneyRedraws, 0);
    EXPECT_TRUE(ServerManager::instance()->Reported().empty());
}

TEST_F(ItemCurrency, EarningsAreSummedAndSaturate) {
    ItemManager& items = Start();
    items.Dollar_Achivement(150);
    items.Dollar_Achivement(150);
    EXPECT_EQ(General()["EarningAmount"], "300");
    // Zero and negative payments are ignored, so the total stays at 300 and cannot be lowered.
    items.Dollar_Achivement(0);
    items.Dollar_Achivement(-40);
    EXPECT_EQ(General()["EarningAmount"], "300");
    // 3.00 dollars: below the first threshold of 10.
    EXPECT_TRUE(ServerManager::instance()->Reported().empty());
    // The total is kept in hundredths: 300 + 700 is 1000, which is 10 whole dollars and so reaches
    // the first level.
    items.Dollar_Achivement(700);
    EXPECT_EQ(ServerManager::instance()->Reported(), (std::vector<ACHICVE>{ACHICVE::EARNINGS1}));

    // Close enough to the top of int that 1000 more would overflow; the total stops at 2147483647.
    PutGeneral("EarningAmount", "2147483600");
    ItemManager& rich = Start();
    rich.Dollar_Achivement(1000);
    EXPECT_EQ(General()["EarningAmount"], "2147483647");
    // 21,474,836 whole dollars at most.
    EXPECT_EQ(Count(ServerManager::instance()->Reported(), ACHICVE::EARNINGS12), 1);
    EXPECT_EQ(Count(ServerManager::instance()->Reported(), ACHICVE::EARNINGS13), 0);

    // A damaged total is logged and counted again from this payment.
    PutGeneral("EarningAmount", "lots");
    ItemManager& damaged = Start();
    damaged.Dollar_Achivement(250);
    EXPECT_EQ(General()["EarningAmount"], "250");
    EXPECT_TRUE(Logged("\"EarningAmount\" \"lots\" is not a whole number"));
}

// ---- start of the game -------------------------------------------------------------------

using ItemStart = ItemGame;

TEST_F(ItemStart, WithoutTheIceMachineThereIsNoIce) {
    ItemManager& items = Start(kMainWithKitchen);
    const int ice = Code(items, "Ice");
    // A record is written even in a new game where no ice was held, with the ice marked as not
    // acquired.
    EXPECT_EQ(SavedItem(ice), (Json{{"Count", 0}, {"Buying", false}, {"Enduarance", 100}}));
    EXPECT_FALSE(items.Get_ItemInfo(ice)->m_isBuying);
    auto* kitchen = engine::FindObjectOfType<Area_Kitchen>();
    ASSERT_TRUE(kitchen);
    // The kitchen's own start rebuilds once; taking the ice away once more.
    EXPECT_EQ(kitchen->m_iRecipeRebuilds, 2);
}

// Two starts over the same save: the first owns ice and no machine and loses the ice, the second
// owns both and keeps all 4.
TEST_F(ItemStart, IceHeldWithoutTheMachineIsTakenAwayButKeptWithIt) {
    PutItem(1003, 4, true, 100);
    ItemManager& items = Start(kMainWithKitchen);
    EXPECT_EQ(SavedItem(1003)["Count"], 0);
    EXPECT_EQ(SavedItem(1003)["Buying"], false);
    EXPECT_EQ(items.Get_ItemInfo(1003)->m_iItemCount, 0);
    // Read now, while this engine still runs; the next PutItem shuts it down.
    const int machine = Code(items, "machine_ice");

    // The first start saved the ice as 0, so it has to be put back before the machine is tried.
    PutItem(1003, 4, true, 100);
    PutItem(machine, 1, true, 80);
    Start(kMainWithKitchen);
    EXPECT_EQ(SavedItem(1003), (Json{{"Count", 4}, {"Buying", true}, {"Enduarance", 100}}));
    // Nothing was taken away, so just the kitchen's own rebuild is counted.
    EXPECT_EQ(engine::FindObjectOfType<Area_Kitchen>()->m_iRecipeRebuilds, 1);
}

TEST_F(ItemStart, TheStarterKitPlusGrantsItsTimersOnce) {
    Start();  // first run
    PutItem(702, 1);
    // The first pass grants 50 of each item and saves the flag. The second finds the flag and
    // grants nothing, or the counts would be 100.
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        ItemManager& items = Start();
        EXPECT_EQ(items.Get_ItemInfo(std::string("item_timer1"))->m_iItemCount, 50);
        EXPECT_EQ(items.Get_ItemInfo(std::string("item_supplement1"))->m_iItemCount, 50);
        EXPECT_EQ(General()["kit_startertea2_0701"], "True");
    }
}

TEST_F(ItemStart, NoKitNoGrant) {
    ItemManager& items = Start();
    EXPECT_EQ(items.Get_ItemInfo(std::string("item_timer1"))->m_iItemCount, 0);
    // The flag is not written without the kit, so a kit obtained later can still grant its items.
    EXPECT_EQ(General().value("kit_startertea2_0701", Json()), Json());
}

// ---- queries -----------------------------------------------------------------------------

using ItemQueries = ItemGame;

// Under "etc" come the kinds add, nontea and dilution as well as etc itself, while tea and cup
// stay tabs of their own. The furniture code matches none of them.
TEST_F(ItemQueries, TabGroupsFoldFinerIngredientKinds) {
    ItemManager& items = Start();
    // Given order is kept: Cup0 (cup), Sugar (add), Coffee (nontea), Ice (etc),
    // Water_Hot (dilution), Greentea_Leaf (tea), Wooden Counter (not an ingredient).
    const std::vector<int> codes = {1901, 1201, 1301, 1003, 1001, 1101, 20201};
    EXPECT_EQ(items.Get_ItemCodes_By_SubCategory(codes, "etc"), (std::vector<int>{1201, 1301, 1003, 1001}));
    EXPECT_EQ(items.Get_ItemCodes_By_SubCategory(codes, "tea"), (std::vector<int>{1101}));
    EXPECT_EQ(items.Get_ItemCodes_By_SubCategory(codes, "cup"), (std::vector<int>{1901}));
    EXPECT_EQ(items.Get_ItemCodes_By_Category(codes, "tea_mat"), (std::vector<int>{1901, 1201, 1301, 1003, 1001, 1101}));
    // Each category is named once, in the order of its first appearance among the codes.
    EXPECT_EQ(items.Get_Categorys_InShop(codes), (std::vector<std::string>{"tea_mat", "interior"}));
    // All three fields have to match; the codes come from the whole table here, not from a given
    // list.
    EXPECT_EQ(items.Get_ItemCodes_By_SubInfo("tea_mat", "etc", "sweet"), (std::vector<int>{1201, 1202, 1205}));
}

TEST_F(ItemQueries, SubCategoryTabsStartWithTheAllTab) {
    // Pins the text of the first tab, so the test does not depend on the loaded language table.
    TextTable::SetResolver([](const std::string& code) { return code == "system_0136" ? "All" : code; });
    ItemManager& items = Start();
    // Even an empty list of codes yields the "All" tab, so a caller can count on a first entry.
    EXPECT_EQ(items.Get_SubCategorys_InCategory({}), (std::vector<std::string>{"All"}));
    const std::vector<int> codes = {1201, 1101, 1202, 1301, 20201, 1003};
    // Without a category the finer kinds are listed unfolded, in the order they first appear: 1201
    // gives add, 1101 tea, and 1202 is add again and adds nothing.
    EXPECT_EQ(items.Get_SubCategorys_InCategory(codes),
              (std::vector<std::string>{"All", "add", "tea", "nontea", "funiture", "etc"}));
    // With the category given, the furniture drops out and add and nontea fold into etc. Tea still
    // stands before etc, although the first code 1201 belongs to the folded group.
    EXPECT_EQ(items.Get_SubCategorys_InCategory(codes, "tea_mat"), (std::vector<std::string>{"All", "tea", "etc"}));
    // The resolver is set by a static call that TearDown does not undo, so it is cleared here for
    // the tests that follow.
    TextTable::SetResolver({});
}

TEST_F(ItemQueries, CategoryListsFollowTableOrder) {
    ItemManager& items = Start();
    const std::vector<int> teas = items.Get_ItemCodes_By_Category("Tea");
    EXPECT_EQ(teas, (std::vector<int>{3001, 3002, 3003, 3090, 3004, 3005, 3006, 3007, 3008, 3009, 3010, 3011, 3012,
                                      3013, 3014, 3015, 3016, 3017, 3018, 3091, 3092, 3093, 3094, 3095, 3096, 3981,
                                      3982, 3983, 3999}));
    std::vector<int> fromInfos;
    for (const ItemInfoPtr& info : items.Get_ItemInfos_By_Category("Tea")) fromInfos.push_back(info->m_iItemCode);
    EXPECT_EQ(fromInfos, teas);
    EXPECT_EQ(items.Get_ItemCodes_By_CategoryContains("Curr"), (std::vector<int>{101, 102, 204, 206, 207, 208, 209,
                                                                                 210, 211, 212, 213, 215, 216, 214}));
    EXPECT_EQ(items.Get_ItemCodes_By_SubCategory("Soul", true), (std::vector<int>{5301, 5302, 5303, 5304}));
}

// ---- development helpers -----------------------------------------------------------------

TEST_F(ItemQueries, TheTestDollIsSavedOnceUnderItsName) {
    ItemManager& items = Start();
    items.Save_TestDoll_Rabbit();
    // The doll is stored under the fixed key "11", while its display name is read from the Doll_1
    // row of the table.
    auto doll = SaveManager::instance()->Get_SaveDollInfo("11");
    ASSERT_TRUE(doll);
    EXPECT_EQ(doll->m_strDollName, items.Get_ItemInfo(std::string("Doll_1"))->m_strKorName);
    EXPECT_EQ(doll->m_iPartsCodes, (std::vector<int>{5111, 5112, 5113, 5114, 5115}));
    EXPECT_EQ(doll->m_iThreadCodes, std::vector<int>(5, 5227));
    EXPECT_EQ(doll->m_hp, 100);
    EXPECT_FALSE(doll->m_isLock);
    const auto before = engine::files::ReadAll(SaveDir() + "/DollInfo.json");
    items.Save_TestDoll_Rabbit();
    // A second call finds the doll already there and leaves the file byte for byte the same.
    EXPECT_EQ(engine::files::ReadAll(SaveDir() + "/DollInfo.json"), before);
}

}  // namespace
