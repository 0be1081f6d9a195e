// The shipped customer, story, picture-story, adventure and post-process
// tables, read by the customer database as the game reads them: each failure
// names the table and the row, so a data edit that breaks a chapter or an
// order is found here rather than in play.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/harness.h"
#include "engine/text/text.h"
#include "game/core/database_manager.h"
#include "game/core/json_manager.h"
#include "game/items/item_manager.h"
#include "tests/support/test_support.h"

using engine::Json;

namespace {

// Checks the shipped tables through the same managers that load them for the game. The suite
// starts one engine whose scene holds the JSON, item and customer database managers, and each test
// reads their singletons. Helpers turn item names into item rows and character names into skeleton
// files, so a name in one table can be followed into another. This list of story customers drives
// both the file names and most loops, so a customer left out of it goes unchecked there. Log lines
// written during that single load are evidence too, and the first test counts them.
const std::vector<std::string> kStoryCustomers = {"customer6",  "customer7",  "customer8", "customer9",
                                                  "customer10", "customer11", "customer12"};

// The file names of every table the database reads (language eng).
std::vector<std::string> DatabaseFiles() {
    std::vector<std::string> files = {"Json_customerCommon_eng.json", "Json_questman_eng.json",
                                      "JsonCustomerInfo_eng.json",    "JsonWebtoonStory_eng.json",
                                      "JsonHanaStory_eng.json",       "JsonAdventure.json",
                                      "JsonPostProcess.json"};
    // Each story customer adds three files. "customer6" gives Json_customer6_eng.json,
    // Json_customer6_Story_eng.json and Json_customer6_Chat_eng.json, so seven customers bring the
    // list from 7 names to 28.
    for (const std::string& c : kStoryCustomers)
        for (const char* kind : {"_", "_Story_", "_Chat_"}) files.push_back("Json_" + c + kind + "eng.json");
    return files;
}

// "<code>_01" ... for page n.
std::string PageCode(const std::string& code, int n) { return code + (n < 10 ? "_0" : "_") + std::to_string(n); }

// The members are static because gtest builds a new fixture object for each test, while the loaded
// engine has to outlive them. The helpers are usable just between SetUpTestSuite and
// TearDownTestSuite.
class DatabaseData : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // One load for the suite: no test changes the tables.
        engine::EngineOptions options;
        options.dataDir = CAFE_GAME_DATA_DIR;
        options.persistentDir = testing_support::FreshDir("DatabaseData");
        options.appName = "cafe";
        options.settings["time.worker"] = "false";
        s_harness = std::make_unique<engine::Harness>(options);
        s_harness->engine().LoadSceneFromJson("Main", Json::parse(R"({"objects": [
            {"name": "JsonManager", "components": [{"type": "JsonManager"}]},
            {"name": "ItemManager", "components": [{"type": "ItemManager"}]},
            {"name": "DataBaseManager", "components": [{"type": "DataBaseManager"}]}]})"));
        s_harness->Step();
    }
    // Without this reset the static harness would live on until static destruction at process
    // exit, after the suite is over.
    static void TearDownTestSuite() { s_harness.reset(); }

    // Dereferences the singleton with no null check, so the scene above must have created the
    // DataBaseManager before a test body runs.
    static DataBaseManager& Db() { return *DataBaseManager::instance(); }
    static ItemManager::ItemInfoPtr Item(const std::string& name) {
        return ItemManager::instance()->Get_ItemInfo(name);
    }
    // An unknown name and an item of another category both give false. A caller's failure message
    // therefore has to name the item, as the cause could be either.
    static bool IsDrink(const std::string& name) {
        auto item = Item(name);
        return item && item->m_strCategory == "Tea";
    }
    // A table that can't be read becomes an empty object, so loops over its rows simply run zero
    // times. That case is reported by the load test, not by the callers of this helper.
    static Json Raw(const std::string& file) {
        return JsonManager::instance()->Get_JsonData(file, true).value_or(Json::object());
    }
    // The skeleton of a story character, by its name in lower case.
    static std::optional<Json> Skeleton(const std::string& character) {
        std::ifstream in(std::filesystem::path(CAFE_GAME_DATA_DIR) / "Skeletons" /
                         (engine::ToLowerAscii(character) + ".json"));
        if (!in) return std::nullopt;
        // Parsing with exceptions switched off marks bad JSON as discarded. A malformed skeleton
        // then gives nothing, just like an absent file, and fails the caller's assertion instead
        // of throwing.
        Json doc = Json::parse(in, nullptr, false);
        return doc.is_discarded() ? std::nullopt : std::optional<Json>(doc);
    }

    static inline std::unique_ptr<engine::Harness> s_harness;
};

// The tables were loaded in SetUpTestSuite, so nothing is read here. The test searches the log
// from that load, and clearing the log in this suite before it runs would make it pass without
// proof.
TEST_F(DatabaseData, EveryTableLoadsWithoutADataError) {
    for (const std::string& file : DatabaseFiles()) {
        EXPECT_EQ(testing_support::LogLines(file, engine::LogLevel::Error), 0) << file;
        EXPECT_EQ(testing_support::LogLines("\"" + file, engine::LogLevel::Warning), 0) << file << " is missing";
    }
}

TEST_F(DatabaseData, OrderRowsNameDrinksAndSubInfosRunFromOne) {
    // The common and quest customers have order rows but are not story customers, so the list is
    // written out instead of using kStoryCustomers.
    for (const std::string& customer : {"customerCommon", "questman", "customer6", "customer7", "customer8",
                                        "customer9", "customer10", "customer11", "customer12"}) {
        const std::string file = "Json_" + customer + "_eng.json";
        const Json table = Raw(file);
        // This pass works on raw JSON. A row without "Kind" reads as an empty string and is
        // skipped, while an order row without "ItemCode" is looked up under an empty name.
        for (const auto& [member, row] : table.items())
            if (row.value("Kind", "") == "order")
                EXPECT_TRUE(IsDrink(row.value("ItemCode", "")))
                    << file << " row " << member << " orders " << row.value("ItemCode", "");
    }
    // The second pass looks at the tables as the database built them. The pairs hold pointers to
    // its own maps, and the name beside each is for the failure message.
    const std::pair<const char*, const DataBaseManager::CustomerTable*> tables[] = {
        {"customerCommon", &Db().m_costomerCommonDict}, {"questman", &Db().m_costomerQuestmanDict},
        {"customer6", &Db().m_costomerDict6},           {"customer7", &Db().m_costomerDict7},
        {"customer8", &Db().m_costomerDict8},           {"customer9", &Db().m_costomerDict9},
        {"customer10", &Db().m_costomerDict10},         {"customer11", &Db().m_costomerDict11},
        {"customer12", &Db().m_costomerDict12}};
    for (const auto& [customer, table] : tables) {
        EXPECT_FALSE(table->empty()) << customer;
        for (const auto& [itemKey, rows] : *table) {
            // A single empty sub key means the item's rows are not numbered, so there is no
            // sequence to check.
            if (rows.Keys() == std::vector<std::string>{""}) continue;  // "Common", "Doll"
            int n = 0;
            // Keys must come as "1", "2", "3" in table order. With "1", "3" the second key is
            // compared with "2" and fails, so both gaps and wrong order are caught.
            for (const std::string& sub : rows.Keys())
                EXPECT_EQ(sub, std::to_string(++n)) << customer << " item " << itemKey;
        }
    }
}

TEST_F(DatabaseData, ChaptersOpenWithOneTitleAndCloseWithAnEnd) {
    std::vector<std::string> tenChapters;
    for (int i = 1; i <= 10; ++i) tenChapters.push_back("Chapter" + std::to_string(i));
    for (const std::string& customer : kStoryCustomers) {
        // The comparison covers order as well as content, so moving Chapter10 ahead of Chapter2
        // fails. Chats have no fixed count and need just one chapter.
        EXPECT_EQ(Db().Get_Chapters(customer), tenChapters) << customer;  // a saved mask keeps their positions
        EXPECT_FALSE(Db().Get_Chapters_Chat(customer).empty()) << customer;
        for (bool chat : {false, true}) {
            for (const std::string& chapter : chat ? Db().Get_Chapters_Chat(customer) : Db().Get_Chapters(customer)) {
                const auto& rows =
                    chat ? Db().Get_DataDict_Chat(customer, chapter) : Db().Get_DataDict(customer, chapter);
                const std::string where = customer + (chat ? " chat " : " story ") + chapter;
                // A title row and an end row make two the minimum. This must be a fatal assertion,
                // because the first and last rows are dereferenced below, and an empty chapter has
                // neither.
                ASSERT_GE(rows.size(), 2u) << where;
                int titles = 0;
                // Adds one for each row whose templet is "Title". Together with the first-row
                // check below this means the title is at the start and is not repeated later.
                for (const auto& [key, row] : rows) titles += TextOf(row->Templet()) == "Title";
                EXPECT_EQ(titles, 1) << where;
                EXPECT_EQ(TextOf(rows.begin()->second->Templet()), "Title") << where << " first row";
                EXPECT_EQ(TextOf((rows.end() - 1)->second->Templet()), "End") << where << " last row";
                EXPECT_FALSE(
                    (chat ? Db().Get_ChapterName_Chat(customer, chapter) : Db().Get_ChapterName(customer, chapter))
                        .empty())
                    << where << " has no title";
            }
        }
    }
}

TEST_F(DatabaseData, RequirementsNameItemsAndEarlierChapters) {
    for (const std::string& customer : kStoryCustomers) {
        const std::vector<std::string> chapters = Db().Get_Chapters(customer);
        for (bool chat : {false, true}) {
            // Chats are checked by their own chapter list, while i stays an index into whichever
            // list is in use.
            const std::vector<std::string> own = chat ? Db().Get_Chapters_Chat(customer) : chapters;
            for (std::size_t i = 0; i < own.size(); ++i) {
                const std::string where = customer + (chat ? " chat " : " story ") + own[i];
                const auto info =
                    chat ? Db().Get_RequireInfo_Chat(customer, own[i]) : Db().Get_RequireInfo(customer, own[i]);
                for (const char* key : {"RequireItem", "RequirePresent"}) {
                    const auto* entries = info.Find(key);
                    // A requirement that is absent gives a null pointer, which is replaced by an
                    // empty list so that the loop has nothing to do.
                    for (const std::string& entry : entries ? *entries : std::vector<std::string>{}) {
                        const std::string name = engine::Split(entry, ',').front();
                        // An item required by a chat has to be a drink. Story items and presents
                        // in both kinds may be any known item or one of the two literal words
                        // here, which pass without an item row.
                        const bool known = chat && std::string(key) == "RequireItem"
                                               ? IsDrink(name)
                                               : Item(name) || name == "인형" || name == "우울";
                        EXPECT_TRUE(known) << where << " " << key << " names " << name;
                        EXPECT_FALSE(engine::Split(entry, ',').back().empty())
                            << where << " " << entry << " has no count";
                    }
                }
                const auto* story = info.Find("RequireStory");
                if (!story) continue;
                const std::vector<std::string> parts = engine::Split(story->front(), '_');
                // The value has the form "customer6_Chapter3". Anything that does not split into
                // exactly two parts stops the test before parts[1] is read.
                ASSERT_EQ(parts.size(), 2u) << where << " RequireStory " << story->front();
                const std::vector<std::string> theirs = Db().Get_Chapters(parts[0]);
                auto at = std::find(theirs.begin(), theirs.end(), parts[1]);
                // For a story the required chapter's position must be below the current one.
                // Chapter3 sits at index 2, so Chapter4 at index 3 may require it but Chapter3
                // itself may not. A chat just needs the chapter to exist.
                EXPECT_TRUE(at != theirs.end() && (chat || std::size_t(at - theirs.begin()) < i))
                    << where << " needs " << story->front() << ", which is not an earlier chapter";
            }
        }
    }
}

TEST_F(DatabaseData, TalkersHaveSkeletonsWithTheirAnimations) {
    for (const std::string& customer : kStoryCustomers)
        for (bool chat : {false, true})
            for (const std::string& chapter : chat ? Db().Get_Chapters_Chat(customer) : Db().Get_Chapters(customer))
                for (const auto& [key, row] :
                     chat ? Db().Get_DataDict_Chat(customer, chapter) : Db().Get_DataDict(customer, chapter)) {
                    const std::string templet = TextOf(row->Templet());
                    // Rows of other templets are passed over, as their resources are not checked
                    // as a character and an animation here.
                    if (!engine::Contains(templet, "TalkLeft") && !engine::Contains(templet, "TalkRight")) continue;
                    const std::string where = customer + (chat ? " chat " : " story ") + chapter + " row " + key;
                    const TableList& res = row->Resource();
                    // A cat on the left is the cat actor itself, its name an animation of the cat.
                    if (engine::Contains(templet, "TalkLeft") && engine::Contains(res.front(), "_cat")) continue;
                    // The first resource names the character and the optional second one the
                    // animation. The file name is lower-cased by Skeleton, but the animation name
                    // has to match by case.
                    const std::optional<Json> skeleton = Skeleton(res.front());
                    ASSERT_TRUE(skeleton) << where << ": no skeleton " << res.front();
                    if (res.size() > 1 && !res[1].empty())
                        EXPECT_TRUE((*skeleton)["animations"].contains(res[1]))
                            << where << ": " << res.front() << " has no animation " << res[1];
                }
}

TEST_F(DatabaseData, PictureStoriesHaveCompletePages) {
    const auto& diary = Db().DIC_HANA();
    std::vector<std::string> titles;
    // Titles are gathered in table order and compared as a list. Sorting by text would put
    // HanaStory_10_title before HanaStory_2_title, so the table has to keep its rows in story
    // order.
    for (const auto& [code, page] : diary)
        if (engine::Contains(code, "title")) titles.push_back(code);
    std::vector<std::string> expected;
    for (int i = 1; i <= 10; ++i) expected.push_back("HanaStory_" + std::to_string(i) + "_title");
    EXPECT_EQ(titles, expected);
    for (int i = 1; i <= 10; ++i) {
        const std::string code = "HanaStory_" + std::to_string(i);
        EXPECT_FALSE(
            TextOf(diary.Get(code + "_title") ? diary.Get(code + "_title")->Script2kor() : TableText{}).empty())
            << code << " has no title text";
        EXPECT_TRUE(diary.Contains(PageCode(code, 1))) << code << " has no pages";
    }
    // The first page of story 7 depends on an adventure code that the last test also expects among
    // the adventures. Renaming it in one table breaks the link.
    EXPECT_EQ(
        TextOf(diary.Get(PageCode("HanaStory_7", 1)) ? diary.Get(PageCode("HanaStory_7", 1))->Need() : TableText{}),
        "Adventure_hana");
    // Every numbered page follows its predecessor, in both tables.
    for (const auto* pages : {&Db().DIC_WEBTOON(), &diary})
        for (const auto& [code, page] : *pages) {
            // The text after the last underscore is the page number. "HanaStory_1_02" gives 2 and
            // needs "HanaStory_1_01", while "HanaStory_1_title" has no number and is skipped. A
            // code ending in "_2" fails the last check, because the page code is built with "_02".
            const std::size_t cut = code.rfind('_');
            int n = 0;
            if (cut == std::string::npos || !engine::TryParseInt(code.substr(cut + 1), n)) continue;
            if (n > 1) EXPECT_TRUE(pages->Contains(PageCode(code.substr(0, cut), n - 1))) << code << " follows a gap";
            EXPECT_EQ(code, PageCode(code.substr(0, cut), n)) << code << " is not a page code";
        }
    // Pages are counted from 1 up to the first absent one, so a gap shortens the count. A cut
    // scene with no page 1 counts as zero and fails the range.
    for (const char* cut : {"Opening", "FirstEncounter", "Penguin", "WoolenGet", "Roasting", "Soul", "Spinning",
                            "BraveTea", "Teolsil", "Ending", "Pommelbrook", "Capybara", "SincerityTea", "SupportTea"}) {
        int pages = 0;
        while (Db().DIC_WEBTOON().Contains(PageCode(cut, pages + 1))) ++pages;
        EXPECT_TRUE(pages >= 2 && pages <= 5) << cut << " has " << pages << " pages";
    }
}

TEST_F(DatabaseData, PagePicturesHaveAtlasEntries) {
    const std::pair<const DataBaseManager::PageMap*, const char*> tables[] = {{&Db().DIC_WEBTOON(), "Story"},
                                                                              {&Db().DIC_HANA(), "HanaStory"}};
    for (const auto& [pages, atlas] : tables) {
        std::ifstream in(std::filesystem::path(CAFE_GAME_DATA_DIR) / "Atlases" / (std::string(atlas) + ".json"));
        const Json doc = Json::parse(in, nullptr, false);
        // An absent or malformed atlas gives a discarded value, which is not an object. Stopping
        // here avoids one misleading failure for each picture.
        ASSERT_TRUE(doc.is_object()) << atlas;
        std::set<std::string> sprites;
        for (const Json& sprite : doc.value("sprites", Json::array())) sprites.insert(sprite.value("name", ""));
        // A page may have no picture. Only a non-empty image name is looked up in the atlas.
        for (const auto& [code, page] : *pages)
            if (const std::string image = TextOf(page->Image()); !image.empty())
                EXPECT_TRUE(sprites.count(image)) << code << " shows " << image << ", not in atlas " << atlas;
    }
}

TEST_F(DatabaseData, AdventuresAndPostProcessStepsAreThere) {
    EXPECT_EQ(Db().Get_AdventureCodes(),
              (std::vector<std::string>{"Adventure_Brave", "Adventure_Sincerity", "Adventure_Support", "Adventure_hana",
                                        "Adventure_cotton", "Adventure_Kitty", "Adventure_doggy"}));
    const std::tuple<const char*, const char*, const char*> steps[] = {
        {"Plant", "TeaTree_Seed", "Freshtea_Leaf"},
        {"Plant", "Lavender_Seed", "Lavender_Flower"},
        {"Dry", "Freshtea_Leaf", "Greentea_Leaf"},
        {"Roasting", "Greentea_Leaf", "Roastedtea_Leaf"},
    };
    for (const auto& [category, from, to] : steps) {
        auto input = Item(from);
        auto output = Item(to);
        ASSERT_TRUE(input && output) << from << " -> " << to << " names an unknown item";
        // The copy into a string makes the comparisons below compare text. Comparing the char
        // pointers directly would compare addresses.
        const std::string c = category;
        const auto& step = c == "Plant" ? Db().Get_PlantInfo(input->m_iItemCode)
                           : c == "Dry" ? Db().Get_DryInfo(input->m_iItemCode)
                                        : Db().Get_RostingInfo(input->m_iItemCode);
        // Must be fatal, since front() on an empty reward list is undefined. Each step is looked
        // up by the input's item code and has to yield the output's code first.
        ASSERT_FALSE(step.m_iRewardCode.empty()) << from;
        EXPECT_EQ(step.m_iRewardCode.front(), output->m_iItemCode) << category << " " << from;
        if (c == "Plant") EXPECT_EQ(step.m_Time.size(), 3u) << from;
    }
}

}  // namespace
