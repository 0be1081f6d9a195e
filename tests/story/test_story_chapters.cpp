// Story, chat and diary chapters: what opens a chapter, how the saved masks
// read back (and what is done with one that does not), the first start of a
// new game, arrivals, mail gifts, Hana's counters and the ending.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/text/text.h"
#include "game/items/save_manager.h"
#include "game/story/cut_scene_manager.h"
#include "game/story/story_manager.h"
#include "tests/support/test_support.h"
#include "tests/ui/main/main_scene_test.h"

namespace {

using engine::Json;
namespace fs = std::filesystem;

// What a chapter asks for, as the table spells it: names and counts are comma lists matched by
// position, so "Water_1,FreshLeaf_1" with "3,6" means 3 and 6. A field left empty asks for
// nothing, which lets a case name just the fields it needs.
struct Needs {
    const char* item = "";
    const char* itemCount = "";
    const char* present = "";
    const char* presentCount = "";
    const char* story = "";
};

// A chapter of one title row and an end row.
void AddChapter(Json& table, const std::string& chapter, const Needs& needs) {
    // Fills in the full set of columns as text with the requirements blank. The needs are then
    // written on the title row alone, and the end row keeps the blanks.
    auto row = [&](const std::string& key, const char* templet) {
        return Json{{"Key", key},         {"Chapter", chapter},   {"TitleCode", ""},
                    {"SubInfo", "1"},     {"Templet", templet},   {"Resource", ""},
                    {"KorContext", chapter + "/Someone"},         {"EngContext", ""},
                    {"JpContext", ""},    {"RequireStory", ""},   {"RequireItem", ""},
                    {"RequireItemCount", ""}, {"RequirePresent", ""}, {"RequirePresentCount", ""},
                    {"Note", ""},         {"Comment", ""}};
    };
    Json title = row(chapter + "_01", "Title");
    title["RequireStory"] = needs.story;
    title["RequireItem"] = needs.item;
    title["RequireItemCount"] = needs.itemCount;
    title["RequirePresent"] = needs.present;
    title["RequirePresentCount"] = needs.presentCount;
    // The row keys carry the chapter's name, so chapter "A" becomes "A_01" and "A_02" and several
    // chapters can share one table.
    table[chapter + "_01"] = title;
    table[chapter + "_02"] = row(chapter + "_02", "End");
}

// Turns a saved text such as "Water_1,3/FreshLeaf_1,1" into its records. Empty text must mean no
// records at all, so it is answered before splitting.
StoryManager::Records Split(const std::string& text) {
    return text.empty() ? StoryManager::Records{} : engine::Split(text, '/');
}

// Tests go through the same path: choose tables if needed, Start(), change saved values with
// Put(), then either Restart() to see how they read back or call the story manager directly.
// Tables have to be set before Start(), and saved values after it, because the first start writes
// masks of its own.
class StoryChapters : public ui_test::MainScene {
protected:
    void SetUp() override {
        MainScene::SetUp();
        FreshSave();
    }

    // The shipped data but for these story tables ("Json_customer6_Story_cn.json" -> rows).
    void UseTables(const std::map<std::string, Json>& tables) {
        // The folder is named after the running test, so tests with different tables do not share
        // one.
        const fs::path data = testing_support::FreshDir(testing_support::TestName() + "-stories");
        fs::create_directories(data / "MySelfJson");
        // Everything but MySelfJson is linked whole. That folder is made for real, because single
        // files in it are replaced and a link to the folder would send those writes into the
        // shipped data.
        for (const auto& entry : fs::directory_iterator(CAFE_GAME_DATA_DIR))
            if (entry.path().filename() != "MySelfJson")
                fs::create_directory_symlink(entry.path(), data / entry.path().filename());
        // A file about to be replaced gets no link, so its name is free for the test's own rows.
        for (const auto& entry : fs::directory_iterator(fs::path(CAFE_GAME_DATA_DIR) / "MySelfJson"))
            if (!tables.count(entry.path().filename().string()))
                fs::create_symlink(entry.path(), data / "MySelfJson" / entry.path().filename());
        for (const auto& [file, rows] : tables)
            ASSERT_TRUE(engine::files::WriteAllAtomic((data / "MySelfJson" / file).string(), rows.dump()));
        m_options.dataDir = data.string();
    }

    // Customer6: A asks for nothing, B for customer7's X, C for a Water;
    // customer7: X asks for nothing, Y for customer6's A; one chat of
    // customer6 asks for nothing.
    void UseSmallTables() {
        // A chapter's place in its table is its bit in the saved mask: for customer6 A is 1, B is
        // 2 and C is 4. The masks expected by the tests that use these tables follow from that.
        Json six = Json::object(), seven = Json::object(), chat = Json::object();
        AddChapter(six, "A", {});
        AddChapter(six, "B", {.story = "customer7_X"});
        AddChapter(six, "C", {.item = "Water_1", .itemCount = "1"});
        AddChapter(seven, "X", {});
        AddChapter(seven, "Y", {.story = "customer6_A"});
        AddChapter(chat, "Talk1", {});
        AddChapter(chat, "Talk2", {.item = "Water_1", .itemCount = "2"});
        UseTables({{"Json_customer6_Story_cn.json", six},
                   {"Json_customer7_Story_cn.json", seven},
                   {"Json_customer6_Chat_cn.json", chat}});
    }

    // The story manager with its chapter state built (its start may not have come yet).
    static StoryManager& S() {
        // Init_Data is called on each access, and the tests rely on a repeated call keeping what
        // was opened since the first one.
        StoryManager& stories = *StoryManager::instance();
        stories.Init_Data();
        return stories;
    }
    void Start() {
        Launch();
        S();
    }
    static std::string General(const std::string& key) { return SaveManager::instance()->Get_GeneralInfo(key); }
    static void Put(const std::string& key, const std::string& value) {
        // ASSERT_TRUE can stand only in a function that returns nothing, and on failure it leaves
        // this helper, not the test that called it.
        ASSERT_TRUE(SaveManager::instance()->Save_GeneralInfo(key, value));
    }
    // Reads the save back as a new run would, then steps a frame and builds the chapter state, so
    // a test can check at once.
    void Restart() {
        std::string why;
        ASSERT_TRUE(H().Restart(&why)) << why;
        H().Step();
        S();
    }
    // The open story chapters of a customer as "A B".
    static std::string Opened(const std::string& customer, bool chat = false) {
        // Closed chapters are left out, and a customer without any flags gives an empty string,
        // the same as one whose chapters are all closed.
        std::string out;
        const auto* flags = (chat ? S().m_ChatOpen : S().m_StoryOpen).Find(customer);
        if (flags)
            for (const auto& [chapter, open] : *flags)
                if (open) out += (out.empty() ? "" : " ") + chapter;
        return out;
    }
    static int Count(const std::string& chapter, const std::string& counter) {
        return S().Get_CurrentCount_Hana(chapter, counter);
    }
};

// ---- the checks ---------------------------------------------------------------------------

TEST_F(StoryChapters, EachRequirementIsMetOnceByWhatTheCustomerWasHanded) {
    // One row per rule: what a chapter needs, the records of items and presents handed over,
    // whether the chat or the story check is asked, and the expected answer. Records are split by
    // "/", and a record is a name and a count split by ",".
    struct Case {
        const char* what;
        Needs needs;
        const char* require;
        const char* present;
        bool chat;
        bool opens;
    } cases[] = {
        {"nothing asked, nothing handed", {}, "", "", false, true},
        {"both grades of a tea sum up", {"BraveTea_1", "3"}, "BraveTea_2,2/BraveTea_1,1", "", false, true},
        {"a tea sum meets its own entry only", {"BraveTea_1,인형", "3,1"}, "BraveTea_1,3/Water_1,1", "", false, false},
        {"each tea falls short alone", {"Water_1,FreshLeaf_1", "3,6"}, "Water_1,3/FreshLeaf_1,1", "", false, false},
        {"each tea reaches its need", {"Water_1,FreshLeaf_1", "3,6"}, "FreshLeaf_1,6/Water_1,3", "", false, true},
        {"one gloom name for the other", {"우울", "1"}, "우울이,1", "", false, true},
        {"too few dolls", {"인형", "2"}, "인형,1", "", false, false},
        {"a record without a count is one", {"인형", "1"}, "인형", "", false, true},
        {"a record count that is no number is 0", {"Greentea_1", "1"}, "Greentea_1,many", "", false, false},
        {"nothing handed", {"Water_1", "1"}, "", "", false, false},
        {"an empty first record", {"Water_1", "1"}, ",/Water_1,1", "", false, false},
        {"a present asked and received", {.present = "Doll_1", .presentCount = "1"}, "", "Doll_1,1", false, true},
        {"no present received", {.present = "Doll_1", .presentCount = "1"}, "", "", false, false},
        {"one present does not meet two entries",
         {.present = "Doll_1,Doll_6", .presentCount = "1,1"}, "", "Doll_1,1/Doll_1,1", false, false},
        {"items and a present", {"Water_1", "2", "Doll_6", "1"}, "Water_1,2", "Doll_6,1", false, true},
        {"a closed story chapter named", {.story = "customer7_Chapter1"}, "", "", false, false},
        {"a story chapter of nobody", {.story = "nobody_Chapter1"}, "", "", false, false},
        {"chats sum no grades", {"BraveTea_1", "3"}, "BraveTea_2,2/BraveTea_1,1", "", true, false},
        {"chats match names", {"BraveTea_1", "3"}, "BraveTea_1,3", "", true, true},
    };
    Json story = Json::object(), chat = Json::object();
    // Each case gets a chapter of its own, named after its index, so the needs of one cannot
    // affect another.
    for (size_t i = 0; i < std::size(cases); ++i)
        AddChapter(cases[i].chat ? chat : story, "Case" + std::to_string(i), cases[i].needs);
    UseTables({{"Json_customer6_Story_cn.json", story}, {"Json_customer6_Chat_cn.json", chat}});
    Start();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const std::string chapter = "Case" + std::to_string(i);
        // The two checks differ in how they count tea. For a need of 3 BraveTea_1, the records
        // "BraveTea_2,2/BraveTea_1,1" sum to 3 in the story check and open the chapter, while the
        // chat check takes the exact name, finds 1 and refuses.
        const bool opens = c.chat ? S().Check_CanOpen_item_Chat("customer6", chapter, Split(c.require), Split(c.present))
                                  : S().Check_CanOpen_item("customer6", chapter, Split(c.require), Split(c.present));
        EXPECT_EQ(opens, c.opens) << c.what;
    }
    // A saved record count that is no number is told once, when the records are read.
    Put("customer6_require", "Greentea_1,many/Water_1,2");
    // Reading keeps the bad record as it was saved; it is the later check that counts it as 0.
    EXPECT_EQ(StoryManager::Read_Records("customer6_require"),
              (StoryManager::Records{"Greentea_1,many", "Water_1,2"}));
    EXPECT_EQ(LogCount("customer6_require Greentea_1: the count \"many\" is no number"), 1);
    // An unknown chapter and a diary chapter are both refused even with nothing handed over, so a
    // missing row is never taken for a chapter that asks for nothing.
    EXPECT_FALSE(S().Check_CanOpen_item("customer6", "NoSuchChapter", {}, {}));
    EXPECT_FALSE(S().Check_CanOpen_item("hana", "HanaStory_1_title", {}, {}));
}

// ---- start-up ------------------------------------------------------------------------------

TEST_F(StoryChapters, AFirstStartOpensWhatAsksForNothingAndSavesEveryMask) {
    UseSmallTables();
    Start();
    // B waits for customer7's X, which opens after it: the second pass opens B.
    EXPECT_EQ(Opened("customer6"), "A B");
    // X asks for nothing, and Y needs customer6's A, which is open by then, so both bits are set
    // and the mask is 1 + 2 = 3.
    EXPECT_EQ(Opened("customer7"), "X Y");
    // Talk2 asks for two Water and nothing was handed over, which leaves the first chat alone and
    // a mask of 1.
    EXPECT_EQ(Opened("customer6", true), "Talk1");
    // Customers without an open chapter are saved as "0" and not left empty. The difference counts
    // at the next start, where an empty mask is worked out again but "0" is taken as it stands.
    const std::pair<const char*, const char*> masks[] = {
        {"customer6_StoryChapter", "3"}, {"customer7_StoryChapter", "3"}, {"customer8_StoryChapter", "0"},
        {"customer12_StoryChapter", "0"}, {"customer6_ChatChapter", "1"},  {"customer7_ChatChapter", "0"},
        {"hana_StoryChapter", "0"},       {"hana_diaryCount", "0"},
    };
    for (const auto& [key, value] : masks) EXPECT_EQ(General(key), value) << key;
    EXPECT_FALSE(testing_support::LoggedAnyError());
}

TEST_F(StoryChapters, AShippedNewGameSavesAClosedMaskForEveryone) {
    Start();
    // In the shipped tables no chapter is free of needs, so a new game must show 0 percent and a
    // written "0" for both stories and chats.
    for (const char* customer : StoryManager::kStoryCustomers) {
        EXPECT_EQ(General(std::string(customer) + "_StoryChapter"), "0") << customer;
        EXPECT_EQ(General(std::string(customer) + "_ChatChapter"), "0") << customer;
        EXPECT_EQ(S().Get_CustomerStoryPercent(customer), 0) << customer;
    }
    EXPECT_EQ(General("hana_StoryChapter"), "0");
    EXPECT_EQ(S().m_hanaStoryInfo.size(), 10u);
    EXPECT_FALSE(testing_support::LoggedAnyError());
}

TEST_F(StoryChapters, ASavedMaskOpensItsBitsAndOneThatDoesNotReadIsDerivedAgain) {
    // The range that reads is 0 to 2147483647, the largest 32-bit signed number; one more, a
    // negative number or plain text does not read. Such a mask is worked out from the needs again,
    // giving A and B, so 1 + 2 = 3, and is logged. An empty one is treated the same but without a
    // message.
    struct Case {
        const char* saved;
        const char* opened;
        const char* savedAfter;
        bool logged;
    } cases[] = {
        {"", "A B", "3", false},
        {"4", "C", "4", false},  // flags come from the mask only
        {"12", "C", "12", false},  // bit 3 is past the list: ignored, kept
        {"2147483647", "A B C", "2147483647", false},
        {"abc", "A B", "3", true},
        {"-1", "A B", "3", true},
        {"2147483648", "A B", "3", true},
        {"4294967296", "A B", "3", true},
    };
    UseSmallTables();
    for (const Case& c : cases) {
        // A new save per case, because the start writes a mask and the previous case would
        // otherwise leave its own behind.
        FreshSave();
        Start();
        Put("customer6_StoryChapter", c.saved);
        Restart();
        EXPECT_EQ(Opened("customer6"), c.opened) << c.saved;
        EXPECT_EQ(General("customer6_StoryChapter"), c.savedAfter) << c.saved;
        // Only the presence of the message is compared, not how often it appears, so the case
        // table holds a plain yes or no.
        EXPECT_EQ(LogCount("customer6_StoryChapter \"" + std::string(c.saved) + "\" do not read") > 0, c.logged)
            << c.saved;
    }
}

TEST_F(StoryChapters, AChatMaskThatDoesNotReadIsDerivedAgain) {
    UseSmallTables();
    Start();
    Put("customer6_ChatChapter", "-8");
    // The chats handed-over records are used when the mask is worked out again: two Water meet
    // Talk2, which joins the free Talk1, so the new mask is 1 + 2 = 3.
    Put("customer6_requireChat", "Water_1,2");
    Restart();
    EXPECT_EQ(Opened("customer6", true), "Talk1 Talk2");
    EXPECT_EQ(General("customer6_ChatChapter"), "3");
}

// ---- arrivals and mail gifts -------------------------------------------------------------------

TEST_F(StoryChapters, AnArrivalOpensTheFirstClosedChapterOnlyWhenItsNeedsAreMet) {
    Start();
    // Opens places 0 to 5, so bits 1 + 2 + 4 + 8 + 16 + 32 make 63 and Chapter7 is the first one
    // still closed.
    for (int n = 0; n < 6; ++n) S().Restore_Story("customer8", n);
    ASSERT_EQ(General("customer8_StoryChapter"), "63");
    // Chapter7 asks for 3 Water and 6 FreshLeaf: the waters do not stand for the leaves.
    Put("customer8_require", "Water_1,3/FreshLeaf_1,1");
    Put("customer8_requireChat", "Water_1,3");
    EXPECT_EQ(S().Open_Chapter("customer8"), "");
    // A failed try must leave the records alone, since later visits add to them until the need is
    // met.
    EXPECT_EQ(General("customer8_require"), "Water_1,3/FreshLeaf_1,1");
    // The chat that asks for what was handed opens instead; its records stay.
    EXPECT_EQ(S().Open_ChatChapter("customer8"), "Chat1");
    EXPECT_EQ(General("customer8_ChatChapter"), "1");
    EXPECT_EQ(General("customer8_requireChat"), "Water_1,3");
    // With Chat1 open, the kept records do not meet the next closed chat, so a second arrival
    // opens nothing.
    EXPECT_EQ(S().Open_ChatChapter("customer8"), "");

    // Now 3 Water and 6 FreshLeaf are both covered, so the same call that failed above succeeds.
    Put("customer8_require", "Water_1,3/FreshLeaf_1,6");
    Put("customer8_present", "Doll_6,1");
    EXPECT_EQ(S().Open_Chapter("customer8"), "Chapter7");
    // Place 6 adds 64 to the 63 from before.
    EXPECT_EQ(General("customer8_StoryChapter"), "127");
    // Opening a story chapter uses up both lists, the items and the presents, though Chapter7 was
    // opened by its items. Chats differ here: their records stayed after Chat1 opened.
    EXPECT_EQ(General("customer8_require"), "");
    EXPECT_EQ(General("customer8_present"), "");

    // Chapter8 wants a doll handed over: Chapter9, whose needs are met, is not tried.
    Put("customer8_require", "Water_1,4/FreshLeaf_1,8");
    Put("customer8_present", "Doll_6,1");
    EXPECT_EQ(S().Open_Chapter("customer8"), "");
    // Chapters open strictly in order, so one whose needs are met still waits behind an unmet one.
    EXPECT_FALSE(S().IsOpen("customer8", "Chapter9"));

    // What opened on arrival is there after a restart.
    Restart();
    EXPECT_TRUE(S().IsOpen("customer8", "Chapter7"));
    EXPECT_TRUE(S().IsOpen_Chat("customer8", "Chat1"));
    // None of these is a customer with story chapters; the answer is an empty name, the same as
    // when nothing opens.
    for (const char* nobody : {"hana", "customer1", ""}) {
        EXPECT_EQ(S().Open_Chapter(nobody), "") << nobody;
        EXPECT_EQ(S().Open_ChatChapter(nobody), "") << nobody;
    }
}

TEST_F(StoryChapters, AMailGiftOpensAChapterByItsNumberAndSavesItsBit) {
    Start();
    // The number counts from 0: 2 is Chapter3, whose bit is 4. Unlike an arrival, a gift checks no
    // needs and may skip the chapters before it.
    S().Restore_Story("customer7", 2);
    EXPECT_EQ(Opened("customer7"), "Chapter3");
    EXPECT_EQ(General("customer7_StoryChapter"), "4");
    // Ten chapters take the numbers 0 to 9, so these are the nearest values outside on both sides;
    // neither may change the mask.
    for (int outside : {10, -1}) S().Restore_Story("customer7", outside);
    EXPECT_EQ(General("customer7_StoryChapter"), "4");
    S().Restore_Chat("customer7", 1);
    EXPECT_EQ(General("customer7_ChatChapter"), "2");

    // Chapter3 is already open and is opened again here; it must count once, giving 7 of 10, or 70
    // percent.
    for (int n = 0; n < 7; ++n) S().Restore_Story("customer7", n);
    EXPECT_EQ(S().Get_CustomerStoryPercent("customer7"), 70);
    EXPECT_EQ(S().Get_CustomerStoryPercent("nobody"), 0);

    // A mask spoilt since the start is rebuilt from what is open, not dropped.
    Put("customer7_StoryChapter", "junk");
    S().Restore_Story("customer7", 7);
    // Places 0 to 6 were open in memory and 7 is added, so eight low bits give 255. Had the junk
    // been read as 0, the result would be just 128.
    EXPECT_EQ(General("customer7_StoryChapter"), "255");
}

TEST_F(StoryChapters, TheEndingStartsOnceWhenEveryChapterIsOpen) {
    Start();
    for (const char* customer : StoryManager::kStoryCustomers)
        for (int n = 0; n < 10; ++n) S().Restore_Story(customer, n);
    // One diary chapter is held back to show that the customers' chapters are not enough for the
    // ending.
    for (int n = 0; n < 9; ++n) S().Restore_Story("hana", n);
    EXPECT_EQ(S().Open_Chapter("customer6"), "");
    EXPECT_EQ(General("Ending"), "") << "a diary chapter is still closed";

    S().Restore_Story("hana", 9);
    // Open_Chapter returns an empty name, as there is nothing left to open, yet this call is where
    // the ending is noticed and started.
    EXPECT_EQ(S().Open_Chapter("customer6"), "");
    EXPECT_EQ(General("Ending"), "True");
    EXPECT_EQ(CutSceneManager::instance()->Playing(), "Ending");
    // A second arrival, by another customer, must find the saved "Ending" and leave the scene
    // alone, so the start is logged once.
    S().Open_Chapter("customer9");
    EXPECT_EQ(LogCount("cut scene \"Ending\" starts"), 1);

    Restart();
    // Counted after the restart, so that the comparison covers just the arrival below, whatever
    // the log already holds.
    const int before = LogCount("cut scene \"Ending\" starts");
    EXPECT_EQ(S().Open_Chapter("customer6"), "");
    EXPECT_EQ(LogCount("cut scene \"Ending\" starts"), before);
    EXPECT_NE(CutSceneManager::instance()->Playing(), "Ending");
}

// ---- Hana's counters -------------------------------------------------------------------------------

TEST_F(StoryChapters, SevenThirdChaptersAndFifteenNoteDollsOpenTheFirstTwoDiaryChapters) {
    Start();
    // 4 is the bit of the third chapter, so each story customer adds one to chapter3Count at the
    // next start.
    for (const char* customer : StoryManager::kStoryCustomers) Put(std::string(customer) + "_StoryChapter", "4");
    for (int i = 0; i < 15; ++i)
        ASSERT_TRUE(SaveManager::instance()->Save_DollInfo("Note_" + std::to_string(i), "note",
                                                           {5161, 5162, 5163, 5164, 5165}, {0, 0, 0, 0, 0}, -1, false));
    // The first start already saved a "0" here. Emptying it makes the restart count the note dolls
    // in the save, where a written number would be read back instead.
    Put("hana_diaryCount", "");
    Restart();
    EXPECT_EQ(Count("HanaStory_1_title", "chapter3Count"), 7);
    EXPECT_TRUE(S().IsOpen("hana", "HanaStory_1_title"));
    // The diary chapters feed each other: the first one opening counts as 1 for the second, which
    // opens together with the 15 dolls.
    EXPECT_EQ(Count("HanaStory_2_title", "openChapter"), 1);
    EXPECT_EQ(Count("HanaStory_2_title", "diaryCount"), 15);
    EXPECT_EQ(General("hana_diaryCount"), "15");
    EXPECT_TRUE(S().IsOpen("hana", "HanaStory_2_title"));
    EXPECT_FALSE(S().IsOpen("hana", "HanaStory_3_title"));

    // Its notice bubble shows until it was opened once.
    EXPECT_TRUE(S().CanDisplayStory("hana", "HanaStory_1_title"));
    Put("hana_HanaStory_1_title", "True");
    EXPECT_FALSE(S().CanDisplayStory("hana", "HanaStory_1_title"));
    // A closed chapter and an unknown one have no bubble either, so both an open flag and a
    // missing "True" are needed to show it.
    EXPECT_FALSE(S().CanDisplayStory("hana", "HanaStory_3_title"));
    EXPECT_FALSE(S().CanDisplayStory("customer6", "NoSuchChapter"));
}

TEST_F(StoryChapters, SavedCountersReadBackAndOneThatIsNoNumberReadsZero) {
    Start();
    Put("hana_diaryCount", "lots");
    Put("presentHana_BraveTea", "2");
    Put("adventureHanaCount", "x1");
    Put("harvestHeartCount", "5");
    Restart();
    // The last two rows ask for a counter the chapter does not have and for a chapter that does
    // not exist; both answer 0 instead of failing.
    struct Case {
        const char* chapter;
        const char* counter;
        int value;
    } cases[] = {
        {"HanaStory_2_title", "diaryCount", 0},          {"HanaStory_7_title", "presentHana_BraveTea", 2},
        {"HanaStory_10_title", "presentHana_BraveTea", 2}, {"HanaStory_8_title", "adventureHanaCount", 0},
        {"HanaStory_10_title", "harvestHeartCount", 5},   {"HanaStory_1_title", "harvestHeartCount", 0},
        {"NoSuchChapter", "diaryCount", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(Count(c.chapter, c.counter), c.value) << c.chapter << " " << c.counter;
    // "lots" and "x1" are the two spoilt values, one message for each.
    EXPECT_EQ(LogCount("is no number; read as 0"), 2);

    // A Brave tea as a present: every diary chapter counting them sees 3, saved.
    S().Set_HanaData("HanaStory_7_title", "presentHana_BraveTea");
    // These four chapters count the same present, so one gift raises the saved 2 to 3 in each of
    // them and in the save.
    for (const char* chapter : {"HanaStory_7_title", "HanaStory_8_title", "HanaStory_9_title", "HanaStory_10_title"})
        EXPECT_EQ(Count(chapter, "presentHana_BraveTea"), 3) << chapter;
    EXPECT_EQ(General("presentHana_BraveTea"), "3");
    // Counters a chapter does not have change nothing.
    S().Set_HanaData("HanaStory_1_title", "diaryCount");
    S().Set_HanaData("HanaStory_2_title", "ChatCount");
    EXPECT_EQ(Count("HanaStory_2_title", "diaryCount"), 0);
    // The spoilt text is read as 0 but not overwritten, because nothing has changed this counter
    // since the restart.
    EXPECT_EQ(General("hana_diaryCount"), "lots");
}

TEST_F(StoryChapters, ADiaryFlagFollowsItsCountersOnceEvaluated) {
    Start();
    // Opened by a mail gift, then evaluated: its counters fall short, so it closes.
    S().Restore_Story("hana", 6);
    EXPECT_TRUE(S().IsOpen("hana", "HanaStory_7_title"));
    // Setting a counter also evaluates the chapter again, and the evaluation looks at the counters
    // alone, so the flag given by the gift is lost for this run.
    S().Set_HanaData("HanaStory_7_title", "presentHana_SupportTea");
    EXPECT_FALSE(S().IsOpen("hana", "HanaStory_7_title"));
    EXPECT_FALSE(S().CanOpen_Hana("HanaStory_7_title"));
    EXPECT_FALSE(S().CanOpen_Hana("NoSuchChapter"));
    // The saved bit stays: a restart opens it again.
    Restart();
    EXPECT_TRUE(S().IsOpen("hana", "HanaStory_7_title"));
}

}  // namespace
