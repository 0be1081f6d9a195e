// The customer database over small tables written here: how each table is
// filed, what the queries give for each kind of customer name, and how bad
// rows and missing tables are told.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/harness.h"
#include "game/core/database_manager.h"
#include "game/core/database_services.h"
#include "game/core/json_manager.h"
#include "game/core/output_manager.h"
#include "game/core/provided.h"
#include "tests/support/test_support.h"

using engine::Json;
namespace fs = std::filesystem;

namespace {

// Takes the place of the item tables, so the codes in these tests depend on nothing but the two
// names listed here. Any other name is unknown, which is how the tests reach the fallback cases.
class FakeItems : public ItemCodeService {
public:
    std::optional<int> CodeOf(const std::string& name) override {
        static const std::map<std::string, int> kCodes = {{"Water_1", 3001}, {"Latte_1", 3002}};
        auto it = kCodes.find(name);
        return it == kCodes.end() ? std::nullopt : std::optional<int>(it->second);
    }
};

// An order row: member name -> {Kind, ItemCode, SubInfo, Context}.
Json Order(const char* kind, const char* item, const char* sub, const char* context) {
    // The Code cell is the same in every row, so no difference the tests see can come from it.
    return {{"Kind", kind}, {"ItemCode", item}, {"SubInfo", sub}, {"Context", context}, {"Code", "c"}};
}

// Gives the cells that every story row has; the requirement cells are added to title rows
// afterwards with update().
Json StoryRow(const char* chapter, const char* key, const char* templet, const char* text) {
    return {{"Chapter", chapter}, {"Key", key}, {"Templet", templet}, {"KorContext", text}};
}

// A map sub-info -> line as "1=a|2=b", or the missing key's text.
template <class F>
std::string ShownOrders(F&& query) {
    try {
        std::string out;
        // The loop walks the map that the query refers to, so the query must return a reference to
        // a lasting table. An empty sub-info shows as "=text".
        for (const auto& [sub, row] : query()) out += (out.empty() ? "" : "|") + sub + "=" + row.m_strContext;
        return out;
    } catch (const MissingKeyError& e) {
        // The key is part of the text, so a test also checks which name was reported; an empty one
        // leaves "missing " with its trailing space.
        return "missing " + e.key();
    }
}

// Writes each key with its entries in brackets, as in "RequireItem:[Water_1,1][,1]". An entry with
// an empty name therefore stays visible, and no requirements at all give an empty text.
std::string Shown(const DataBaseManager::RequireInfo& info) {
    std::string out;
    for (const auto& [key, entries] : info) {
        out += (out.empty() ? "" : " ") + key + ":";
        for (const std::string& e : entries) out += "[" + e + "]";
    }
    return out;
}

// Prepares an empty data folder and the fake item codes but starts no game. A test writes its
// tables first and then calls Launch; a table written later is seen only where the database reads
// again because it is still empty.
class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Bind hands back the service bound until now. The binding is shared by the whole program,
        // so it is kept here and put back in TearDown.
        m_previous = Provided<ItemCodeService>::Bind(&m_items);
        m_options = testing_support::Options();
        // The folder is named after the running test, so no test reads the tables of another.
        m_data = testing_support::FreshDir(testing_support::TestName() + "-data");
        fs::create_directories(fs::path(m_data) / "MySelfJson");
        fs::create_directories(fs::path(m_data) / "Json");
        m_options.dataDir = m_data;
        // Nothing creates this folder, so no generated table can fill in for one a test leaves
        // out.
        m_options.generatedDataDir = m_data + "/generated-none";
    }
    void TearDown() override {
        // The game is destroyed while the fake is still bound, so nothing it does on closing meets
        // another item service.
        m_harness.reset();
        Provided<ItemCodeService>::Bind(m_previous);
    }

    // A plain table, as served for its "..._eng.json" name.
    void Plain(const std::string& name, const Json& rows) {
        // The stream is a temporary and closes at the end of the statement, so the file is
        // complete before the game opens it.
        std::ofstream(fs::path(m_data) / "MySelfJson" / (name + "_cn.json")) << rows.dump();
    }
    // An enciphered table under "Json/".
    void Packaged(const std::string& name, const Json& rows) {
        // The name is used as it stands, without an extension: the table that errors call
        // "JsonAdventure.json" is written here as "JsonAdventure".
        std::ofstream(fs::path(m_data) / "Json" / name) << JsonManager::EncryptionString(rows.dump());
    }

    // Scene "Main" holding the two managers; `frames` 0 leaves the starts pending.
    DataBaseManager& Launch(int frames = 1) {
        // The returned reference belongs to this harness and ends with it, so do not use it after
        // TearDown or a second Launch.
        m_harness = std::make_unique<engine::Harness>(m_options);
        m_harness->engine().LoadSceneFromJson("Main", Json::parse(R"({"objects": [
            {"name": "DataBaseManager", "components": [{"type": "DataBaseManager"}]},
            {"name": "OutputManager", "components": [{"type": "OutputManager"}]}]})"));
        // The first step runs the managers' starts. With 0 frames the managers exist but have not
        // started.
        for (int i = 0; i < frames; ++i) m_harness->Step();
        return *DataBaseManager::instance();
    }

    // Counts error lines containing the given part, so an expected 1 means both that the problem
    // was told and that it was not told twice.
    static int Errors(const std::string& part) { return testing_support::LogLines(part, engine::LogLevel::Error); }

    // Bound by its address, so it has to outlive the binding; as a member it does, since TearDown
    // unbinds it before the fixture is destroyed.
    FakeItems m_items;
    ItemCodeService* m_previous = nullptr;
    engine::EngineOptions m_options;
    std::string m_data;
    std::unique_ptr<engine::Harness> m_harness;
};

// ---- order tables ------------------------------------------------------------

class OrderTables : public DatabaseTest {
protected:
    void SetUp() override {
        // The base set-up comes first because it creates the folder that the tables are written
        // into.
        DatabaseTest::SetUp();
        // An order row is filed under its drink's code and then its sub-info, so "Water_1_1" lands
        // at 3001/1. "Water_1_again" lands there too, to show that the first row stays and the
        // repeat is reported.
        Plain("Json_customerCommon", {{"Water_1_1", Order("order", "Water_1", "1", "common water 1")},
                                      {"Water_1_2", Order("order", "Water_1", "2", "common water 2")},
                                      {"Latte", Order("order", "Latte_1", "1", "common latte")},
                                      {"LatteStory", Order("order", "Latte_1", "9", "a story row")},
                                      {"Common", Order("common", "Common", "", "{drink} please")},
                                      {"Good_tea_1", Order("react", "Good_tea", "1", "common good")},
                                      {"Talk", Order("talk", "Water_1", "1", "talk water")},
                                      {"Mystery", Order("order", "Mystery", "1", "mystery")},
                                      {"story_lower", Order("react", "Lower", "1", "lower-case story")},
                                      {"Water_1_again", Order("order", "Water_1", "1", "repeated")}});
        // Has sub-info 1 of Water_1 but not 2, so a lookup that merged this table with the common
        // one would show a second line.
        Plain("Json_customer6", {{"Water", Order("order", "Water_1", "1", "c6 water")},
                                 {"Good", Order("react", "Good_tea", "1", "c6 good")},
                                 {"HisStory", Order("react", "Chapter", "1", "skipped")}});
        Plain("Json_questMan", {{"Common", Order("common", "Common", "", "quest common")},
                                {"Good", Order("react", "Good_tea", "1", "quest good")},
                                {"Latte", Order("order", "Latte_1", "1", "quest latte")}});
    }
};

TEST_F(OrderTables, EachNameReadsItsOwnTableThenTheCommonOne) {
    // A name is looked up in the customer's own table and, if absent there, in the common one. The
    // first table that has it answers alone: customer6 gets only "1=c6 water" for 3001, without
    // the common row 2. A name in neither throws with the name that was asked for.
    DataBaseManager& db = Launch();
    struct Case {
        const char* customer;
        const char* item;
        const char* expected;
    };
    // Customers such as customer3 and tutoman have no table of their own in this test, so all
    // their answers come from the common one.
    const Case cases[] = {
        {"customer6", "3001", "1=c6 water"},      // order rows filed under the drink's code
        {"customer6", "3002", "1=common latte"},  // not in its own table: the common one's
        {"customer6", "Good_tea", "1=c6 good"},
        {"customer6", "Chapter", "missing Chapter"},  // "Story" members are not loaded
        {"customer3", "3001", "1=common water 1|2=common water 2"},
        {"customer3", "3002", "1=common latte"},       // the "LatteStory" row is skipped
        {"customer3", "Water_1", "1=talk water"},      // only "order" rows are filed by code
        {"customer3", "Mystery", "1=mystery"},         // an unknown drink keeps its written name
        {"customer3", "Lower", "1=lower-case story"},  // "story" in lower case is loaded
        {"questman", "Good_tea", "1=quest good"},
        {"questman", "Common", "=quest common"},
        {"questman", "3001", "1=common water 1|2=common water 2"},
        {"tutoman", "Common", "={drink} please"},
        {"customer13", "Good_tea", "1=common good"},
        {"customer6", "Nothing", "missing Nothing"},
        {"customer3", "", "missing "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShownOrders([&]() -> const auto& { return db.Get_CustomerInfo(c.customer, c.item); }), c.expected)
            << c.customer << " " << c.item;
    EXPECT_EQ(Errors("repeats the key \"3001/1\""), 1);
    // The rows handed out are the table's own.
    EXPECT_EQ(&db.Get_CustomerInfo("customer3", "3001"), &db.Get_CustomerInfo("customer11", "3001"));
}

TEST_F(OrderTables, DrinkListsAreTheNumericKeysInTableOrder) {
    DataBaseManager& db = Launch();
    // Keys that are not numbers, such as "Good_tea", "Common" and the unknown drink "Mystery", are
    // left out. The quest table has an order row for 3002 only, so the 3001 listed for questman
    // shows that its own table is not the source.
    const std::pair<const char*, std::vector<int>> cases[] = {
        {"customer6", {3001}},
        {"questman", {3001, 3002}},  // questman orders from the common table
        {"customer3", {3001, 3002}},
        {"hana", {3001, 3002}},
    };
    for (const auto& [customer, drinks] : cases) EXPECT_EQ(db.Get_CustomerTeaList(customer), drinks) << customer;
}

// ---- profiles ------------------------------------------------------------------

TEST_F(DatabaseTest, ProfilesListNonEmptyCodesAndFindEveryCode) {
    // Two rows share the code "customer6" and one has an empty code, to show which rows are listed
    // and which can still be found.
    Plain("JsonCustomerInfo", {{"a", {{"Code", "customer6"}, {"NameKor", "Kate"}}},
                               {"b", {{"Code", ""}, {"NameKor", "nobody"}}},
                               {"c", {{"Code", "hana"}, {"NameKor", "Hana"}, {"Comment", "x"}}},
                               {"d", {{"Code", "customer6"}, {"NameKor", "again"}}}});
    DataBaseManager& db = Launch();
    // The repeated code is listed once and the empty one not at all, although the lookup with an
    // empty code below still finds its row.
    EXPECT_EQ(db.Get_Customers(), (std::vector<std::string>{"customer6", "hana"}));
    EXPECT_EQ(TextOf(db.Get_CustomerInfoData("customer6")->Namekor()), "Kate");
    EXPECT_EQ(TextOf(db.Get_CustomerInfoData("")->Namekor()), "nobody");
    // A column that the row lacks reads as no value, not as empty text.
    EXPECT_FALSE(db.Get_CustomerInfoData("customer6")->Comment().has_value());
    EXPECT_FALSE(db.Get_CustomerInfoData("hana")->Namejp().has_value());
    EXPECT_THROW(db.Get_CustomerInfoData("customer7"), MissingKeyError);
    EXPECT_EQ(Errors("repeats the key \"customer6\""), 1);
}

// ---- stories and chats -----------------------------------------------------------

class Stories : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // Two items but a single count, so the item list has a name left over.
        Json title2 = StoryRow("Chapter2", "1", "Title", "Second/Kate");
        title2.update({{"RequireStory", "customer7_Chapter1"},
                       {"RequireItem", "Latte_1,Water_1"},
                       {"RequireItemCount", "2"},
                       {"RequirePresent", "Doll_1"},
                       {"RequirePresentCount", "1"}});
        // The comma at the end of "Water_1," makes a second, empty name, and "1,1" gives it a
        // count. The presents are the other way round: two names and one count.
        Json title1 = StoryRow("Chapter1", "1", "Title", "First/a/b");
        title1.update({{"RequireItem", "Water_1,"},
                       {"RequireItemCount", "1,1"},
                       {"RequirePresent", "Doll_1,Doll_6"},
                       {"RequirePresentCount", "1"}});
        // Without a slash the whole text is the chapter's name. The item is empty although a count
        // is given.
        Json title3 = StoryRow("Chapter3", "1", "Title", "No slash");
        title3.update({{"RequireItem", ""}, {"RequireItemCount", "5"}});
        // Chapter2 stands before Chapter1, so a list sorted by name would differ from one in table
        // order. Chapter2 also has two title rows, r1 and r4, and its key "2" twice.
        Plain("Json_customer6_Story", {{"r1", title2},
                                       {"r2", StoryRow("Chapter2", "2", "TalkLeft", "hello")},
                                       {"r3", title1},
                                       {"r4", StoryRow("Chapter2", "3", "Title", "Later title/x")},
                                       {"r5", StoryRow("Chapter2", "2", "End", "repeated")},
                                       {"r6", title3},
                                       {"r7", StoryRow("", "1", "TalkLeft", "no chapter")},
                                       {"r8", StoryRow("Chapter4", "1", "TalkLeft", "no title")}});
        // Only codes ending in "_title" open a diary chapter, so the page "HanaStory_1_01" and the
        // empty code must not be listed.
        Plain("JsonHanaStory", {{"t1", {{"Code", "HanaStory_1_title"}, {"Script2Kor", "Diary one/x"}}},
                                {"p1", {{"Code", "HanaStory_1_01"}, {"Need", "Heart,3"}}},
                                {"t2", {{"Code", "HanaStory_2_title"}}},
                                {"e", {{"Code", ""}}}});
    }
};

TEST_F(Stories, ChaptersAndTitlesKeepTableOrder) {
    DataBaseManager& db = Launch();
    const std::vector<std::string> diary = {"HanaStory_1_title", "HanaStory_2_title"};
    EXPECT_EQ(db.Get_Chapters("customer6"), (std::vector<std::string>{"Chapter2", "Chapter1", "Chapter3", "Chapter4"}));
    EXPECT_EQ(db.Get_Chapters("hana"), diary);
    // customer1 has no story table here and gets the same diary chapters as hana.
    EXPECT_EQ(db.Get_Chapters("customer1"), diary);
    // A chapter's name is the part of its title before the first slash, so "First/a/b" gives
    // "First". An unknown diary page answers with an empty name, while an unknown chapter of
    // customer6 throws, as checked further down.
    const std::tuple<const char*, const char*, const char*> names[] = {
        {"customer6", "Chapter2", "Later title"},  // the last title row names the chapter
        {"customer6", "Chapter1", "First"},
        {"customer6", "Chapter3", "No slash"},
        {"customer6", "Chapter4", ""},
        {"hana", "HanaStory_1_title", "Diary one"},
        {"hana", "HanaStory_2_title", ""},  // a page without "Script2Kor"
        {"customer1", "HanaStory_9_title", ""},
    };
    for (const auto& [customer, chapter, name] : names)
        EXPECT_EQ(db.Get_ChapterName(customer, chapter), name) << customer << " " << chapter;
    // Rows r2 and r5 share the key "2" in Chapter2; "hello" shows that the first one is kept.
    EXPECT_EQ(TextOf(db.Get_DataDict("customer6", "Chapter2").Get("2")->Korcontext()), "hello");
    EXPECT_EQ(Errors("repeats the key \"Chapter2/2\""), 1);
    EXPECT_THROW(db.Get_ChapterName("customer6", "Chapter9"), MissingKeyError);
    EXPECT_EQ(db.Get_DataDict("customer6", "").size(), 1u);  // an empty chapter is kept, not listed
}

TEST_F(Stories, RequirementsComeFromTheFirstTitleRow) {
    DataBaseManager& db = Launch();
    // Names and counts are paired by position. Chapter2 keeps the cells of its first title row,
    // although its name comes from the last one. The page HanaStory_2_title has nothing but its
    // code in the table, so its openChapter and diaryCount entries are made by the database and
    // not read from a cell.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        // Two names and one count: the list stops at the name without a count.
        {"customer6", "Chapter2",
         "RequireStory:[customer7_Chapter1] RequireItem:[Latte_1,2] RequirePresent:[Doll_1,1]"},
        // An empty later entry is kept; a short present count list stops like the item list.
        {"customer6", "Chapter1", "RequireItem:[Water_1,1][,1] RequirePresent:[Doll_1,1]"},
        {"customer6", "Chapter3", ""},  // an empty first name: no key, whatever the counts
        {"customer6", "Chapter4", ""},  // no title row
        {"hana", "HanaStory_2_title", "HanaStory_2_title:[openChapter,1][diaryCount,15]"},
        {"hana", "HanaStory_11_title", ""},
        {"customer1", "Chapter2", ""},
    };
    for (const auto& [customer, chapter, expected] : cases)
        EXPECT_EQ(Shown(db.Get_RequireInfo(customer, chapter)), expected) << customer << " " << chapter;
    // One error is for the items of Chapter2 and one for the presents of Chapter1, each with two
    // names and one count. The empty item of Chapter3 is not an error.
    EXPECT_EQ(Errors("counts; the list stops"), 2);
    EXPECT_THROW(db.Get_RequireInfo("customer6", "Chapter9"), MissingKeyError);

    // Without a chapter the names of all chapters are joined, each once and without the empty one.
    EXPECT_EQ(db.Get_CustomerRequireItemList("customer6"), (std::vector<std::string>{"Latte_1", "Water_1"}));
    // Doll_6 is listed although it has no count and is missing from the requirements above: these
    // lists go by the names alone.
    EXPECT_EQ(db.Get_CustomerPresentItemList("customer6"), (std::vector<std::string>{"Doll_1", "Doll_6"}));
    EXPECT_EQ(db.Get_CustomerRequireItemList("customer6", "Chapter1"), (std::vector<std::string>{"Water_1"}));
    // An unknown chapter gives no value here, where Get_RequireInfo throws; a caller can so tell
    // it from an empty list.
    EXPECT_EQ(db.Get_CustomerRequireItemList("customer6", "Chapter9"), std::nullopt);
    EXPECT_TRUE(db.Get_CustomerRequireItemList("hana").empty());
}

TEST_F(Stories, AMissingChatTableLeavesNoChaptersAndNoError) {
    // The fixture writes story tables but no chat tables, so each chat query below works on
    // nothing.
    DataBaseManager& db = Launch();
    for (const char* customer : {"customer6", "hana", "customer1"}) {
        EXPECT_TRUE(db.Get_Chapters_Chat(customer).empty()) << customer;
        EXPECT_TRUE(db.Get_CustomerRequireItemList_Chat(customer).empty()) << customer;
        EXPECT_TRUE(db.Get_CustomerPresentItemList_Chat(customer).empty()) << customer;
    }
    // Asking customer6 for one chapter throws, as with a story chapter that does not exist. Only
    // the item lists answer with no value instead.
    EXPECT_THROW(db.Get_DataDict_Chat("customer6", "Chapter1"), MissingKeyError);
    EXPECT_THROW(db.Get_ChapterName_Chat("customer6", "Chapter1"), MissingKeyError);
    EXPECT_THROW(db.Get_RequireInfo_Chat("customer6", "Chapter1"), MissingKeyError);
    EXPECT_EQ(db.Get_CustomerPresentItemList_Chat("customer6", "Chapter1"), std::nullopt);
    // Names without tables answer empty.
    EXPECT_TRUE(db.Get_DataDict_Chat("customer1", "Chapter1").empty());
    EXPECT_EQ(db.Get_ChapterName_Chat("hana", "HanaStory_1_title"), "");
    EXPECT_TRUE(db.Get_RequireInfo_Chat("hana", "HanaStory_1_title").empty());
    // Chat tables are optional, so their absence must not be logged as an error, unlike that of
    // the required tables.
    EXPECT_EQ(Errors("_Chat_eng.json"), 0);
}

// ---- adventures and post-process -------------------------------------------------

TEST_F(DatabaseTest, AdventureCountCellsAndReloadWhileEmpty) {
    // The game starts before the adventure table exists, so the table is empty at first.
    DataBaseManager& db = Launch();
    EXPECT_TRUE(db.Get_AdventureCodes().empty());
    // Written while the game runs. The table is still empty, so the next query reads the file
    // again and finds these rows.
    Packaged("JsonAdventure", {{"a1", {{"Code", "Adventure_Brave"}, {"GainItem1Count", "1,2"}, {"GainItem3Count", ""}}},
                               {"a2", {{"Code", "Adventure_hana"}, {"GainItem1Count", "3"}}},
                               {"a3", {{"Code", "Adventure_Brave"}}}});
    EXPECT_EQ(db.Get_AdventureCodes(), (std::vector<std::string>{"Adventure_Brave", "Adventure_hana"}));
    const auto brave = db.Get_AdventureData("Adventure_Brave");
    // A cell is split at its commas, so "1,2" gives two parts. The later row with the same code
    // has no cells at all, so these parts also show that the first row was kept.
    EXPECT_EQ(brave->Gainitem1count(), (TableList{"1", "2"}));
    EXPECT_EQ(brave->Gainitem2count(), (TableList{""}));  // no cell
    EXPECT_TRUE(brave->Gainitem3count().empty());         // an empty cell
    EXPECT_THROW(db.Get_AdventureData("Adventure_Kitty"), MissingKeyError);
    EXPECT_EQ(Errors("repeats the key \"Adventure_Brave\""), 1);
    // The file was missing when first asked for, and that is told once; the later successful read
    // adds no second error.
    EXPECT_EQ(Errors("JsonAdventure.json: this required table"), 1);
}

// Adds a row maker and a one-line text form of a step, so that found and missing steps can be
// compared in the same list of cases.
class PostProcess : public DatabaseTest {
protected:
    Json Row(const char* category, const char* item, const char* time, const char* reward) {
        return {{"Category", category}, {"ItemCode", item}, {"Time", time}, {"RewardItemCode", reward}};
    }
    // Gives the code, the times after "t" and the reward codes after "r", as in "4002 t 5 r 0".
    // The query is passed as a function so that it runs inside the try block, where a missing key
    // becomes text.
    std::string Step(const std::function<const DataBaseManager::PostProcessInfo&()>& query) {
        try {
            const auto& s = query();
            std::string out = std::to_string(s.m_iItemCode) + " t";
            for (int t : s.m_Time) out += " " + std::to_string(t);
            out += " r";
            for (int r : s.m_iRewardCode) out += " " + std::to_string(r);
            return out;
        } catch (const MissingKeyError& e) {
            return "missing " + e.key();
        }
    }
};

TEST_F(PostProcess, StepsAreFiledPerCategoryUnderTheWrittenCode) {
    // The rows cover the ways a cell can fall short. The empty middle part of "10,,30" reads as 0,
    // and so does a reward that is empty or has no item code. Row p5 repeats the code of p1 within
    // Plant, and p6 has a code and a time part that are not numbers.
    Packaged("JsonPostProcess", {{"p1", Row("Plant", "4001", "10,,30", "Water_1,Latte_1")},
                                 {"p2", Row("Dry", "4002", "5", "Unknown")},
                                 {"p3", Row("Roasting", "4003", "7", "")},
                                 {"p4", Row("Dry", "", "1", "Water_1")},
                                 {"p5", Row("Plant", "4001", "1", "")},
                                 {"p6", Row("Plant", "x9", "2,abc", "")}});
    DataBaseManager& db = Launch();
    using DB = DataBaseManager;
    // Each category has its own steps, so 4001 under Plant is missing from Dry, and 4002 the other
    // way round. Known reward names are turned into codes: "Water_1,Latte_1" gives 3001 and 3002.
    const std::pair<std::function<const DB::PostProcessInfo&()>, const char*> cases[] = {
        {[&]() -> const auto& {return db.Get_PlantInfo(4001);
}
, "4001 t 10 0 30 r 3001 3002"
}  // namespace
, {[&]() -> const auto& {return db.Get_DryInfo(4002);
}
, "4002 t 5 r 0"
}
, {[&]() -> const auto& {return db.Get_RostingInfo(4003);
}
, "4003 t 7 r 0"
}
, {[&]() -> const auto& {return db.Get_DryInfo(4001);
}
, "missing 4001"
}
, {[&]() -> const auto& {return db.Get_PlantInfo(4002);
}
, "missing 4002"
}
, {[&]() -> const auto& {return db.Get_PlantInfo(0);
}
, "missing 0"
}
,  // "x9" is filed as written
}
;
for (const auto& [query, expected] : cases) EXPECT_EQ(Step(query), expected);
// Row p4 belongs to Dry as well, but its empty code keeps it off the list.
EXPECT_EQ(db.Get_DryItemCode(), (std::vector<int>{4002}));
// The list gives codes as numbers, so "x9" appears as 0, yet Get_PlantInfo(0) finds nothing
// because the key is still the text "x9". A listed 0 therefore cannot be looked up.
EXPECT_EQ(db.Get_PlantItemCode(), (std::vector<int>{4001, 0}));
EXPECT_EQ(db.Get_RoastingItemCode(), (std::vector<int>{4003}));
EXPECT_EQ(Errors("repeats the key \"4001\""), 1);
EXPECT_EQ(Errors("\"ItemCode\" part \"x9\" is not a whole number"), 1);
EXPECT_EQ(Errors("\"Time\" part \"abc\" is not a whole number"), 1);
}

TEST_F(PostProcess, ADryReloadReadsOnlyTheEmptyCategory) {
    // The first version of the table has no Dry row, so after the launch Plant and Roasting are
    // filled and Dry is empty.
    Packaged("JsonPostProcess", {{"p1", Row("Plant", "4001", "10", "")}, {"p3", Row("Roasting", "4003", "7", "")}});
    DataBaseManager& db = Launch();
    // The file is replaced while the game runs. Only a query on the empty category makes the
    // database read it again.
    Packaged("JsonPostProcess", {{"p1", Row("Plant", "4001", "10", "")},
                                 {"p2", Row("Dry", "4002", "5", "")},
                                 {"p3", Row("Roasting", "4003", "7", "")}});
    EXPECT_EQ(db.Get_DryItemCode(), (std::vector<int>{4002}));
    EXPECT_EQ(db.Get_PlantItemCode(), (std::vector<int>{4001}));
    // Had the second read also filed the Plant and Roasting rows, 4001 and 4003 would have been
    // reported as repeats.
    EXPECT_EQ(Errors("repeats the key"), 0);
}

// ---- missing tables and the bill texts ---------------------------------------------

TEST_F(DatabaseTest, EachMissingRequiredTableIsToldOnceAndLeftEmpty) {
    // No table is written at all, so every required one is missing at the start.
    DataBaseManager& db = Launch();
    // This query and the next find their tables empty and try to read them again; the counts of 1
    // below show that the second failure is not told again.
    db.Get_DryItemCode();  // reloads the post-process table
    db.Get_AdventureCodes();
    for (const char* file : {"Json_customerCommon_eng.json", "Json_customer9_eng.json", "Json_questman_eng.json",
                             "Json_customer12_Story_eng.json", "JsonCustomerInfo_eng.json", "JsonWebtoonStory_eng.json",
                             "JsonHanaStory_eng.json", "JsonAdventure.json", "JsonPostProcess.json"})
        EXPECT_EQ(Errors(std::string(file) + ": this required table does not read"), 1) << file;
    EXPECT_EQ(Errors("_Chat_"), 0);
    // With no tables the list queries answer empty, while a lookup by name throws. A caller of the
    // latter must be ready for that even when the game has started.
    EXPECT_TRUE(db.Get_Chapters("customer6").empty());
    EXPECT_TRUE(db.Get_CustomerTeaList("customer6").empty());
    EXPECT_THROW(db.Get_CustomerInfo("customer6", "Common"), MissingKeyError);
}

TEST_F(DatabaseTest, BillTextsReadAfterTheSceneStarts) {
    // The three rows keep apart a text, an empty text and a row with no Context cell.
    Packaged("JsonOutput", {{"toast_paid", {{"Context", "Paid, thank you"}}},
                            {"toast_empty", {{"Context", ""}}},
                            {"toast_note", {{"Note", "no text"}}}});
    // No step is run, so the manager exists but its start is still pending.
    Launch(0);
    OutputManager* output = OutputManager::instance();
    EXPECT_EQ(output->Get_Output("toast_paid"), std::nullopt);  // the scene has not started
    // This step runs the start, after which the same code has its text.
    m_harness->Step();
    // An empty Context is a real answer and comes back as empty text. A row without the cell gives
    // no value, just like a code that is not in the table.
    const std::pair<const char*, std::optional<std::string>> cases[] = {{"toast_paid", "Paid, thank you"},
                                                                        {"toast_empty", ""},
                                                                        {"toast_note", std::nullopt},
                                                                        {"toast_9", std::nullopt}};
    for (const auto& [code, text] : cases) EXPECT_EQ(output->Get_Output(code), text) << code;
}

}  // namespace
