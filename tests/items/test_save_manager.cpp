// The saved game as the game uses it: an engine over a fresh persistent
// folder, the save manager created the way the game creates it, and the
// files read back deciphered.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <random>
#include <sstream>
#include <thread>

#include "engine/core/engine.h"
#include "engine/core/harness.h"
#include "engine/text/text.h"
#include "game/core/json_manager.h"
#include "game/items/save_manager.h"
#include "game/story/quest_manager.h"
#include "tests/items/save_test_support.h"

using engine::Json;
namespace fs = std::filesystem;
using AREA = SaveManager::AREA;
using namespace save_testing;

namespace {

// ---- first run and later starts --------------------------------------------------

using SaveStartUp = SaveGame;

// The literals here pin the saved format itself, so a change to a key name, to key order or to a
// starting amount shows up as a failure in this test.
TEST_F(SaveStartUp, FirstRunFromAnEmptyFolderWritesEveryFile) {
    SaveManager& save = Start();
    EXPECT_EQ(save.DEFAULT_PATH(), Dir());
    // The file name is streamed into the message because a bare failure inside the loop would not
    // tell which file is missing.
    for (const char* name : kAllFiles) EXPECT_TRUE(engine::files::Exists(PathOf(name))) << name;
    // GoogleTest evaluates the streamed part only when the check fails, so front() is not called
    // on an empty list here.
    EXPECT_TRUE(OtherFiles().empty()) << OtherFiles().front();

    // Exactly the enciphered "{}", nothing before or after it.
    EXPECT_EQ(ReadBytes(PathOf("GeneralInfo.json")), JsonManager::EncryptionString("{}"));
    EXPECT_EQ(Doc("SaveData.json"), Json::parse(*engine::Resources::LoadText("Json/SaveData")));

    Json items = Doc("ItemInfo.json");
    // The codes are collected in table order and compared with the file twice: against the literal
    // list, which pins the order, and against StartingItems(), which ties the file to the table.
    // Both must hold the same 13 codes, ending with 27001; later tests use that last code as proof
    // that the first run got to its end.
    std::vector<std::string> codes;
    for (const auto& [code, count] : SaveManager::StartingItems()) codes.push_back(std::to_string(code));
    EXPECT_EQ(Keys(items), (std::vector<std::string>{"101", "102", "1901", "1001", "1614", "20001", "20201", "20501",
                                                     "21003", "21004", "26001", "27501", "27001"}));
    EXPECT_EQ(Keys(items), codes);
    // Comparing the dumped text also checks the order and the spelling of the keys, "Enduarance"
    // included, which a comparison of values alone would report less directly.
    EXPECT_EQ(items["101"].dump(), R"({"Count":20000,"Buying":true,"Enduarance":-1})");
    EXPECT_EQ(items["102"]["Count"], 0);
    EXPECT_EQ(items["1001"]["Count"], 30);

    Json seats = Doc("CustomerInfo.json");
    EXPECT_EQ(Keys(seats), std::vector<std::string>{"0"});
    // Seat 0 is the blank record. Its DeltaTime is written as 0.0, a floating point number, and
    // DollCodes holds ten zeros rather than an empty list.
    EXPECT_EQ(seats["0"].dump(),
              R"({"Customer":0,"State":"","DeltaTime":0.0,"OrderCode":0,"CupCode":0,"TeaCode":0,"MenuPrice":0,)"
              R"("DollSlotCode":"","DollName":"","DollCodes":[0,0,0,0,0,0,0,0,0,0]})");
    for (const char* empty : {"InteriorInfo.json", "HarvestInfo.json", "DollInfo.json", "QuestInfo.json"})
        EXPECT_EQ(Doc(empty), Json::object()) << empty;
    EXPECT_EQ(testing_support::LogLines("Initialize _ Infos"), 1);
}

// The empty category file as the shipped game writes it. The store's cipher,
// derived as its header documents, gives "AjQTY0O9RUgNtM8LKhFXqQ==" for "{}"
// (checked by hand with openssl); enable this once the store and this
// reference text agree.
TEST_F(SaveStartUp, EmptyCategoryFileIsTheShippedCipherText) {
    Start();
    EXPECT_EQ(ReadBytes(PathOf("GeneralInfo.json")), "nK/MbgRoLUwWLZiJfbGrtw==");
}

// A start over a complete folder must only read. Equal bytes alone would not prove this, since a
// file can be rewritten with the same content, so the write times are compared as well.
TEST_F(SaveStartUp, SecondStartWritesNothing) {
    Start();
    // The first run is ended before the snapshot is taken, so anything written while it shuts down
    // belongs to the "before" state.
    m_harness.reset();
    std::map<std::string, std::pair<std::string, fs::file_time_type>> before;
    for (const char* name : kAllFiles) before[name] = {ReadBytes(PathOf(name)), fs::last_write_time(PathOf(name))};
    // The pause separates the time stamps: without it a rewrite right after the snapshot could get
    // the same write time and go unnoticed.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));

    SaveManager& save = Start();
    EXPECT_EQ(save.Get_GeneralInfo("Tuto"), "");
    for (const char* name : kAllFiles) {
        EXPECT_EQ(ReadBytes(PathOf(name)), before[name].first) << name;
        EXPECT_EQ(fs::last_write_time(PathOf(name)), before[name].second) << name;
    }
    EXPECT_TRUE(OtherFiles().empty());
    // The first start of this test is a first run and this one is not, so its log line must be
    // absent for the second start.
    EXPECT_EQ(testing_support::LogLines("Initialize _ Infos"), 0);
}

// What makes the next start a first run is the absence of "SaveData.json", not an empty folder.
// The category files already there are completed, not replaced.
TEST_F(SaveStartUp, AnInterruptedFirstRunIsCompletedAtTheNextStart) {
    // As a first launch killed after two starting items: no "SaveData.json" yet.
    Json items = Json::object();
    items["101"] = Json::parse(R"({"Count":20000,"Buying":true,"Enduarance":-1})");
    items["102"] = Json::parse(R"({"Count":0,"Buying":true,"Enduarance":-1})");
    Put("ItemInfo.json", items);
    Put("GeneralInfo.json", Json::object());
    // A leftover of the interrupted write with useless content. It must neither stop the start nor
    // remain afterwards, which the OtherFiles() check at the end confirms.
    PutBytes("SaveData.json.firstrun", "half");

    SaveManager& save = Start();
    for (const char* name : kAllFiles) EXPECT_TRUE(engine::files::Exists(PathOf(name))) << name;
    // Two items were put in the file and the remaining eleven of the 13 are added behind them, so
    // the last key is again 27001.
    EXPECT_EQ(Doc("ItemInfo.json").size(), 13u);
    EXPECT_EQ(Keys(Doc("ItemInfo.json")).back(), "27001");
    EXPECT_TRUE(Doc("CustomerInfo.json").contains("0"));
    // An empty list differs from no value: the category "Tea" exists and holds no codes yet.
    EXPECT_EQ(save.Get_SaveBookInfo("Tea"), std::vector<int>{});
    EXPECT_TRUE(OtherFiles().empty());
}

TEST_F(SaveStartUp, AFirstRunKeepsItemsAlreadyInTheFolder) {
    // "SaveData.json" lost while the category files are still there: the
    // player's items stay as they are.
    Json items = Json::object();
    items["101"] = Json::parse(R"({"Count":7,"Buying":true,"Enduarance":-1})");
    Put("ItemInfo.json", items);
    SaveManager& save = Start();
    // The count stays 7 instead of going back to the starting 20000, while item 1001, which the
    // folder lacked, gets its starting 30.
    EXPECT_EQ(save.Get_SaveItemInfo(101)->m_iItemCount, 7);
    EXPECT_EQ(save.Get_SaveItemInfo(1001)->m_iItemCount, 30);
}

// ---- general info ------------------------------------------------------------------

using SaveGeneralInfo = SaveGame;

// Saving a key again changes its value but not its position: A is saved first and last and still
// stands before B. A key saved with an empty text and a key that was not saved both read as "", so
// callers cannot tell them apart by the returned value.
TEST_F(SaveGeneralInfo, ValuesKeepTheirPlaceAndUnknownKeysReadEmpty) {
    SaveManager& save = Start();
    EXPECT_EQ(save.Get_GeneralInfo("Never"), "");
    save.Save_GeneralInfo("A", "1");
    save.Save_GeneralInfo("B", "2");
    save.Save_GeneralInfo("A", "3");
    save.Save_GeneralInfo("Empty", "");
    EXPECT_EQ(Doc("SaveData.json")["General"].dump(), R"({"A":"3","B":"2","Empty":""})");
    // Saving into one section must leave the other sections in the file and in their order.
    EXPECT_EQ(Keys(Doc("SaveData.json")), (std::vector<std::string>{"General", "InventoryItem", "KitchenDisplayInfo", "Book"}));

    SaveManager& again = Start();
    EXPECT_EQ(again.Get_GeneralInfo("A"), "3");
    EXPECT_EQ(again.Get_GeneralInfo("B"), "2");
    EXPECT_EQ(again.Get_GeneralInfo("Empty"), "");
    EXPECT_EQ(again.Get_GeneralInfo("Never"), "");
}

// Get_GeneralInfo gives "" for a value of another type, yet a later save has to write that value
// back unchanged. Numbers, flags, lists, objects and null are all tried.
TEST_F(SaveGeneralInfo, ValuesThatAreNotTextsAreKeptAsTheyAreAndReadEmpty) {
    Start();
    Json doc = Doc("SaveData.json");
    doc["General"] = Json::parse(R"({"Num": 5, "Flag": true, "List": [1, 2], "Obj": {"a": "b"}, "Nil": null, "Text": "t"})");
    // The run is ended before the file is replaced, so the changed content is read by a fresh
    // start and not covered by the copy the old run holds.
    m_harness.reset();
    Put("SaveData.json", doc);

    SaveManager& save = Start();
    for (const char* key : {"Num", "Flag", "List", "Obj", "Nil"}) EXPECT_EQ(save.Get_GeneralInfo(key), "") << key;
    EXPECT_EQ(save.Get_GeneralInfo("Text"), "t");
    // The static interior is stored in the same "General" section, but as a list of numbers. That
    // is why the text getter reads it as "" below and its own getter returns the three codes.
    save.Save_StaticInteior(20001, 27501, 27001);
    save.Save_GeneralInfo("Text", "u");
    EXPECT_EQ(save.Get_GeneralInfo("StaticInterior"), "");
    EXPECT_EQ(save.Get_StaticInteiorInfo(), (std::vector<int>{20001, 27501, 27001}));
    // The expected text shows that two saves kept the five values the text getter cannot read,
    // replaced "Text" in place and appended "StaticInterior" at the end.
    EXPECT_EQ(Doc("SaveData.json")["General"].dump(),
              R"({"Num":5,"Flag":true,"List":[1,2],"Obj":{"a":"b"},"Nil":null,"Text":"u","StaticInterior":[20001,27501,27001]})");
}

// A gated page opens when its quest is current or has been cleared, and closes once it has been
// displayed. The loop walks one area through these states in order: no quest, current, cleared and
// no longer current, displayed.
TEST_F(SaveGeneralInfo, HowToPagesOfQuestStationsWaitForTheirQuest) {
    // Pairs an area with the quest that opens its page.
    struct Case {
        AREA area;
        const char* quest;
    };
    const Case gated[] = {{AREA::OOL, "MQuest_0027"},       {AREA::HARVEST, "MQuest_0008"},
                          {AREA::DRY, "MQuest_0017"},       {AREA::ROAST, "MQuest_0019"},
                          {AREA::ADVENTURE, "MQuest_0030"}, {AREA::DOLL_REPAIR, "MQuest_0032"},
                          {AREA::SPINN, "MQuest_0028"}};
    SaveManager& save = Start();
    for (const Case& c : gated) {
        SCOPED_TRACE(SaveManager::AreaName(c.area));
        EXPECT_FALSE(save.CanDisplay_HowTo(c.area));
        // The list of current quests is set directly, so the check does not depend on how the game
        // hands out quests.
        QuestManager::instance()->m_currentQuestCodes = {c.quest};
        EXPECT_TRUE(save.CanDisplay_HowTo(c.area));
        QuestManager::instance()->Check_ClearQuest(c.quest);  // cleared while current
        // With the current list emptied, only the record of the cleared quest can keep the page
        // open.
        QuestManager::instance()->m_currentQuestCodes.clear();
        EXPECT_TRUE(save.CanDisplay_HowTo(c.area));
        save.Save_DisplayHowTo(c.area);
        EXPECT_FALSE(save.CanDisplay_HowTo(c.area));
        // The mark for a displayed page is an ordinary general value, stored under the area's name
        // with the text "True".
        EXPECT_EQ(save.Get_GeneralInfo(SaveManager::AreaName(c.area)), "True");
    }
    // A quest saved but never completed opens nothing.
    save.Save_Quest("MQuest_0008", "", 0, 0);
    // These areas have no quest to wait for: their page is open from the start and closes after it
    // has been displayed once.
    for (AREA free : {AREA::OPTION, AREA::HALL, AREA::ITEM_RE}) {
        EXPECT_TRUE(save.CanDisplay_HowTo(free));
        save.Save_DisplayHowTo(free);
        EXPECT_FALSE(save.CanDisplay_HowTo(free));
    }
    EXPECT_FALSE(Start().CanDisplay_HowTo(AREA::HARVEST));
}

// ---- tray, kitchen, book -----------------------------------------------------------

using SaveSections = SaveGame;

// The getters return lists of a fixed length whatever was saved: 10 values for a tray, 12 for a
// kitchen display and 6 for the manufactory. Longer lists are cut and shorter ones filled with
// zeros.
TEST_F(SaveSections, TrayAndKitchenReadFixedLengths) {
    SaveManager& save = Start();
    EXPECT_FALSE(save.Get_InventoryInfo(0).has_value());
    save.Save_InventoryInfo(0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    save.Save_InventoryInfo(1, {7});
    EXPECT_EQ(save.Get_InventoryInfo(0), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(save.Get_InventoryInfo(1), (std::vector<int>{7, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // All twelve values are still in the file, so the cut to ten happens when the tray is read,
    // not when it is saved.
    EXPECT_EQ(Doc("SaveData.json")["InventoryItem"]["0"].size(), 12u);

    // The template holds displays 0 to 2 and "Manufactory": four entries.
    const std::vector<int> zeros(12, 0);
    // Reading a display can write to the file. With four entries present, 3 lies below that count
    // and gives zeros without a write, while 4 does not and gets a record of twelve zeros saved
    // under "4".
    EXPECT_EQ(save.Get_KichenDisplayInfo(3), zeros);
    EXPECT_FALSE(Doc("SaveData.json")["KitchenDisplayInfo"].contains("3"));
    EXPECT_EQ(save.Get_KichenDisplayInfo(4), zeros);
    EXPECT_EQ(Doc("SaveData.json")["KitchenDisplayInfo"]["4"], Json(zeros));
    save.Save_KichenDisplayInfo(1, {5, 6});
    EXPECT_EQ(save.Get_KichenDisplayInfo(1), (std::vector<int>{5, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));

    save.Save_KichenManufactoryInfo(1901, {11, 12});
    // The first argument goes in front of the list and the rest is filled up: 1901, 11, 12 and
    // three zeros. Unlike the tray, the file holds the filled list too.
    EXPECT_EQ(save.Get_KichenManufactoryInfo(), (std::vector<int>{1901, 11, 12, 0, 0, 0}));
    EXPECT_EQ(Doc("SaveData.json")["KitchenDisplayInfo"]["Manufactory"], Json::parse("[1901,11,12,0,0,0]"));
    // Nothing saved a static interior in this test, so its getter gives an empty list, not one
    // padded with zeros.
    EXPECT_TRUE(Start().Get_StaticInteiorInfo().empty());
}

// A code saved twice in a category stays at its first position, and categories do not share codes:
// 3001 is in "Tea" and not in "Doll".
TEST_F(SaveSections, BookListsHoldEachCodeOnce) {
    SaveManager& save = Start();
    EXPECT_FALSE(save.Book_Contain("Tea", 3001));
    save.Save_BookInfo("Tea", 3001);
    save.Save_BookInfo("Tea", 3002);
    save.Save_BookInfo("Tea", 3001);
    save.Save_BookInfo("Doll", 50001);
    EXPECT_EQ(Doc("SaveData.json")["Book"].dump(), R"({"Tea":[3001,3002],"Doll":[50001]})");
    EXPECT_TRUE(save.Book_Contain("Tea", 3002));
    EXPECT_FALSE(save.Book_Contain("Doll", 3001));
    // A category that the file does not have gives no value at all, unlike a known category
    // without codes, which gives an empty list. Book_Contain answers false for both.
    EXPECT_FALSE(save.Get_SaveBookInfo("Hat").has_value());
    EXPECT_FALSE(save.Book_Contain("Hat", 1));
    EXPECT_EQ(Start().Get_SaveBookInfo("Tea"), (std::vector<int>{3001, 3002}));
}

// ---- records -------------------------------------------------------------------------

using SaveRecords = SaveGame;

// Set_InitItemData puts an item back to its starting record. For a code outside the starting items
// it returns nothing and must not touch the file.
TEST_F(SaveRecords, ItemsRoundTripAndOnlyStartingItemsHaveDefaults) {
    SaveManager& save = Start();
    save.Save_ItemInfo(SaveManager::SaveItemInfo{40001, 3, true, 55});
    auto item = save.Get_SaveItemInfo(40001);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->m_iItemCount, 3);
    EXPECT_TRUE(item->m_isBuying);
    EXPECT_EQ(item->m_iEnduarance, 55);
    EXPECT_FALSE(save.Get_SaveItemInfo(40002));

    save.Save_ItemInfo(SaveManager::SaveItemInfo{101, 5, true, -1});
    // The bytes are taken after the change to item 101, so the comparison below isolates the
    // refused call for 40002.
    const std::string before = ReadBytes(PathOf("ItemInfo.json"));
    EXPECT_FALSE(save.Set_InitItemData(40002));
    EXPECT_EQ(ReadBytes(PathOf("ItemInfo.json")), before);
    auto reset = save.Set_InitItemData(101);
    ASSERT_TRUE(reset);
    // The count goes from the 5 saved above back to 20000, both in the returned record and in what
    // the manager gives afterwards.
    EXPECT_EQ(reset->m_iItemCount, 20000);
    EXPECT_EQ(save.Get_SaveItemInfo(101)->m_iItemCount, 20000);
    EXPECT_EQ(Keys(Doc("ItemInfo.json")).front(), "101");  // replaced in place
}

// Asking for a seat that has no record saves a blank one, so this getter also writes. Seat 3 must
// end up identical to the blank seat 0 of the first run.
TEST_F(SaveRecords, SeatsWithoutARecordAreSavedBlank) {
    SaveManager& save = Start();
    auto seat = save.Get_SaveCustomerInfo(3);
    EXPECT_EQ(seat.m_iDollCodes, std::vector<int>(10, 0));
    EXPECT_EQ(seat.m_strState, "");
    EXPECT_EQ(Doc("CustomerInfo.json")["3"], Doc("CustomerInfo.json")["0"]);

    SaveManager::SaveCustomerInfo busy;
    busy.m_iCustomer = 7;
    busy.m_strState = "Order";
    // 1.1f is not exactly 1.1; widened to double it is about 1.10000002. The file must still show
    // "1.1", so the value has to be written with the short text of the float.
    busy.m_fTimeDelta = 1.1f;
    busy.m_iMenuPrice = 450;
    busy.m_strDollSlotCode = "Inventory_2";
    busy.m_iDollCodes = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    save.Save_CustomerInfo(1, busy);
    EXPECT_EQ(Doc("CustomerInfo.json")["1"]["DeltaTime"].dump(), "1.1");
    auto back = Start().Get_SaveCustomerInfo(1);
    EXPECT_EQ(back.m_iCustomer, 7);
    EXPECT_EQ(back.m_strState, "Order");
    EXPECT_FLOAT_EQ(back.m_fTimeDelta, 1.1f);
    EXPECT_EQ(back.m_iMenuPrice, 450);
    EXPECT_EQ(back.m_strDollSlotCode, "Inventory_2");
    EXPECT_EQ(back.m_iDollCodes, busy.m_iDollCodes);

    // Older seats: no price, no doll codes, too many doll codes.
    m_harness.reset();
    Json seats = Doc("CustomerInfo.json");
    // The records are incomplete on purpose. A missing price reads as 0, a missing doll list stays
    // empty instead of becoming ten zeros, and a list of twelve codes is cut to the first ten.
    seats["4"] = Json::parse(R"({"Customer":2,"State":"Drink"})");
    seats["5"] = Json::parse(R"({"Customer":2,"DollCodes":[1,2,3,4,5,6,7,8,9,10,11,12]})");
    Put("CustomerInfo.json", seats);
    SaveManager& later = Start();
    EXPECT_EQ(later.Get_SaveCustomerInfo(4).m_iMenuPrice, 0);
    EXPECT_TRUE(later.Get_SaveCustomerInfo(4).m_iDollCodes.empty());
    EXPECT_EQ(later.Get_SaveCustomerInfo(5).m_iDollCodes, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

// A doll is one flat array: the name, five parts, five threads, a "slot,code" text for each
// accessory, then the hit points and the lock. The positions carry the meaning, so short part and
// thread lists must be filled to five before anything follows them.
TEST_F(SaveRecords, DollsRoundTripWithAccessories) {
    SaveManager& save = Start();
    SaveManager::DecoMap decos;
    decos["Hat"] = 61001;
    decos["Bag"] = 62003;
    ASSERT_TRUE(save.Save_DollInfo("Note_0", "Mimi", {1, 2, 3}, {6, 7, 8, 9, 10}, 80, true, decos));
    // The parts 1, 2, 3 are followed by two zeros, which keeps the first thread at index 6. With
    // two accessories the array has 1 + 5 + 5 + 2 + 2 = 15 entries.
    EXPECT_EQ(Doc("DollInfo.json")["Note_0"].dump(), R"(["Mimi",1,2,3,0,0,6,7,8,9,10,"Hat,61001","Bag,62003",80,true])");

    auto doll = Start().Get_SaveDollInfo("Note_0");
    ASSERT_TRUE(doll);
    EXPECT_EQ(doll->m_strDollName, "Mimi");
    EXPECT_EQ(doll->m_iPartsCodes, (std::vector<int>{1, 2, 3, 0, 0}));
    EXPECT_EQ(doll->m_iThreadCodes, (std::vector<int>{6, 7, 8, 9, 10}));
    EXPECT_EQ(doll->m_hp, 80);
    EXPECT_TRUE(doll->m_isLock);
    EXPECT_EQ(doll->m_decoCodes, decos);
    // Hat was added first and comes first, although Bag sorts before it: the map keeps the order
    // of insertion.
    EXPECT_EQ(doll->m_decoCodes.begin()->first, "Hat");

    // Start() above began another run, so the manager is fetched again instead of being used
    // through the reference from the earlier run.
    SaveManager& later = *SaveManager::instance();
    ASSERT_TRUE(later.Save_DollInfo("SpinnDoll", "Plain", {1, 1, 1, 1, 1}, {2, 2, 2, 2, 2}, -1, false));
    // Without accessories the array is at its full minimum: 1 name, 5 parts, 5 threads, hit points
    // and lock make 13.
    EXPECT_EQ(Doc("DollInfo.json")["SpinnDoll"].size(), 13u);
    EXPECT_TRUE(later.Get_SaveDollInfo("SpinnDoll")->m_decoCodes.empty());
    EXPECT_FALSE(later.Get_SaveDollInfo("Nobody"));
}

// Five parts and five threads are the limit. A sixth would shift every later position in the flat
// array, so the whole doll is refused, and neither the file nor the copy in memory may change.
TEST_F(SaveRecords, DollsWithTooManyPiecesAreRefusedAndTheFileUnchanged) {
    SaveManager& save = Start();
    save.Save_DollInfo("Note_0", "Mimi", {1}, {2}, -1, false);
    const std::string before = ReadBytes(PathOf("DollInfo.json"));
    // The reference is taken before the refused calls, so its size afterwards shows that no
    // half-made entry was left in the manager's map.
    const auto& dict = save.Get_AllDollInfo();
    // Here the threads are one too many; in the next call it is the parts.
    EXPECT_FALSE(save.Save_DollInfo("Note_1", "Six", {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5, 6}, -1, false));
    EXPECT_FALSE(save.Save_DollInfo("Note_1", "Six", {1, 2, 3, 4, 5, 6}, {1}, -1, false));
    EXPECT_EQ(ReadBytes(PathOf("DollInfo.json")), before);
    EXPECT_EQ(dict.size(), 1u);
    EXPECT_FALSE(save.Get_SaveDollInfo("Note_1"));
}

TEST_F(SaveRecords, DollDecorationsFromOlderFilesAreReadCarefully) {
    Start();
    m_harness.reset();
    Json dolls = Json::object();
    // Of the five texts between the threads and the hit points, two count. "Hat,1" wins over the
    // later "Hat,2", "NoComma" has no code, and "Bag,x" is dropped without blocking "Bag,3". The
    // hit points 40 and the lock are found behind them, at the end of the array.
    dolls["Inventory_0"] = Json::parse(R"(["A",1,2,3,4,5,6,7,8,9,10,"Hat,1","NoComma","Hat,2","Bag,x","Bag,3",40,false])");
    // This array ends after two parts. The 1 and 2 must be read as parts and not as hit points and
    // lock, although they are the last two entries; everything absent becomes 0 or false.
    dolls["Short"] = Json::parse(R"(["B",1,2])");
    // With no name in the array there is no doll to return, so the getter gives no value.
    dolls["Empty"] = Json::array();
    Put("DollInfo.json", dolls);

    SaveManager& save = Start();
    auto a = save.Get_SaveDollInfo("Inventory_0");
    ASSERT_TRUE(a);
    SaveManager::DecoMap expected;
    expected["Hat"] = 1;
    expected["Bag"] = 3;
    EXPECT_EQ(a->m_decoCodes, expected);
    EXPECT_EQ(a->m_hp, 40);
    auto b = save.Get_SaveDollInfo("Short");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->m_iPartsCodes, (std::vector<int>{1, 2, 0, 0, 0}));
    EXPECT_EQ(b->m_hp, 0);
    EXPECT_FALSE(b->m_isLock);
    EXPECT_FALSE(save.Get_SaveDollInfo("Empty"));

    const auto& all = save.Get_AllDollInfo();
    ASSERT_EQ(all.size(), 3u);
    // An unreadable record keeps its key in the map with an empty optional, so code that walks the
    // map must check has_value() before using a doll.
    EXPECT_FALSE(all.at("Empty").has_value());
    save.Save_DollInfo("Short", "B2", {}, {}, -1, false);
    EXPECT_EQ(all.at("Short")->m_strDollName, "B2");  // the map follows every save
}

// Records are kept by index and their number does not go down: saving a shorter list blanks the
// records behind it instead of removing them.
TEST_F(SaveRecords, InteriorStartsWithTheDefaultPiecesAndNeverShrinks) {
    SaveManager& save = Start();
    // A first run leaves this file at "{}". Asking for the pieces brings in the five defaults and
    // writes them, as the check of record "0" in the file shows.
    auto pieces = save.Get_All_SaveInteriorInfo();
    ASSERT_EQ(pieces.size(), 5u);
    EXPECT_EQ(pieces[0].m_iItemCode, 20201);
    EXPECT_FLOAT_EQ(pieces[1].m_fPosX, -1.52f);
    EXPECT_FLOAT_EQ(pieces[4].m_fPosY, 8.0f);
    EXPECT_EQ(pieces[3].m_strParent, "Hall_First");
    EXPECT_EQ(Doc("InteriorInfo.json")["0"].dump(), R"({"ItemCode":20201,"Parent":"Hall_First","xPos":2.32,"yPos":-1.6,"Use":true})");

    std::vector<SaveManager::PlacedInterior> seven;
    for (int i = 0; i < 7; ++i) seven.push_back({21000 + i, "Hall_Sceond", {float(i), 0.5f}});
    save.Save_InteriorInfo_All(seven);
    EXPECT_EQ(Start().Get_All_SaveInteriorInfo().size(), 7u);

    // Three pieces are saved over seven. Records 0 to 2 get the new pieces, while 3 to 6 remain
    // with code -1, no parent, position 0 and not in use, so readers must expect such blank
    // entries in the list.
    std::vector<SaveManager::PlacedInterior> three(seven.begin(), seven.begin() + 3);
    SaveManager::instance()->Save_InteriorInfo_All(three);
    auto after = Start().Get_All_SaveInteriorInfo();
    ASSERT_EQ(after.size(), 7u);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(after[i].m_iInteriorIndex, i);
        EXPECT_EQ(after[i].m_iItemCode, i < 3 ? 21000 + i : -1);
        EXPECT_EQ(after[i].m_strParent, i < 3 ? "Hall_Sceond" : "");
        EXPECT_FLOAT_EQ(after[i].m_fPosX, i < 3 ? float(i) : 0.0f);
        EXPECT_EQ(after[i].m_isUse, i < 3);
    }
}

// A slot is an array of six values read by position: pot, dirt, item, two texts and the time.
TEST_F(SaveRecords, HarvestSlotsKeepTheirSixValues) {
    SaveManager& save = Start();
    save.Save_HarvestInfo("Pot_1", 30001, 31001, 1001, "2", "Good", "20240101120000");
    // The shorter form has no pot or dirt. Zeros are stored in those two places so that the item
    // code stays at index 2.
    save.Save_HarvestInfo("Dry_0", 1002, "1", "", "20240101130000");
    EXPECT_EQ(Doc("HarvestInfo.json")["Dry_0"].dump(), R"([0,0,1002,"1","","20240101130000"])");
    auto pot = Start().Get_SaveHarvestInfo("Pot_1");
    ASSERT_TRUE(pot);
    EXPECT_EQ(pot->m_iPotCode, 30001);
    EXPECT_EQ(pot->m_iDirtCode, 31001);
    EXPECT_EQ(pot->m_iItemCode, 1001);
    EXPECT_EQ(pot->m_strCondition, "Good");
    EXPECT_EQ(pot->m_strLastTime, "20240101120000");
    EXPECT_FALSE(SaveManager::instance()->Get_SaveHarvestInfo("Pot_2"));
}

// The counts are joined with commas into one text and must come back as the same list, including
// its length: the two lists of a quest may differ in size, as {3, 1} and {1} do.
TEST_F(SaveRecords, QuestCountsAreStoredAsTexts) {
    // One pair of count lists with the text expected for each in the file.
    struct Case {
        std::vector<int> require, current;
        const char* requireText;
        const char* currentText;
    };
    // The empty pair matters because splitting "" could easily give one zero instead of no
    // entries.
    const Case cases[] = {{{3, 1}, {1, 0}, "3,1", "1,0"}, {{3, 1}, {1}, "3,1", "1"}, {{}, {}, "", ""}};
    Start();
    int n = 0;
    for (const Case& c : cases) {
        // n runs from 0 to 2, giving the codes NQuest_0010 to NQuest_0012, and also serves as the
        // quest's number.
        const std::string code = "NQuest_00" + std::to_string(10 + n);
        // The manager is fetched on every turn because the Start() further down in the loop begins
        // a new run.
        SaveManager::instance()->Save_Quest(code, "20240101000000", n, 0, c.require, c.current);
        Json entry = Doc("QuestInfo.json")[code];
        EXPECT_EQ(entry["RequireCounts"], c.requireText);
        EXPECT_EQ(entry["CurrentCounts"], c.currentText);
        auto back = Start().Get_QuestInfo(code);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->m_iRequireCount, c.require);
        EXPECT_EQ(back->m_iCurrentCount, c.current);
        EXPECT_EQ(back->m_iNumber, n);
        ++n;
    }
    EXPECT_EQ(Keys(Doc("QuestInfo.json")[std::string("NQuest_0010")]),
              (std::vector<std::string>{"QuestCode", "DestTime", "CompleteCount", "Number", "RequireCounts", "CurrentCounts"}));

    SaveManager& later = *SaveManager::instance();
    // Two quests may carry the same number. The lookup by 7 gives the second one, which was saved
    // later and also has the higher last argument, 2 against 0. A number or code that no quest has
    // gives no value.
    later.Save_Quest("RQuest_0001", "", 7, 0);
    later.Save_Quest("RQuest_0002", "", 7, 2);
    EXPECT_EQ(later.Get_QuestInfo(7)->m_strCode, "RQuest_0002");
    EXPECT_FALSE(later.Get_QuestInfo(99));
    EXPECT_FALSE(later.Get_QuestInfo("MQuest_9999"));
}

// ---- damaged files -------------------------------------------------------------------

using SaveDamage = SaveGame;

// A damaged category costs only that category. Its bytes are kept under another name, the log
// mentions the file, and the game goes on with no dolls while the items stay byte for byte the
// same.
TEST_F(SaveDamage, ADamagedCategoryFileAtStartIsSetAsideAndTheGameGoesOn) {
    Start();
    SaveManager::instance()->Save_DollInfo("Note_0", "Mimi", {1}, {2}, -1, false);
    m_harness.reset();
    PutBytes("DollInfo.json", "not a cipher text");
    const std::string items = ReadBytes(PathOf("ItemInfo.json"));

    SaveManager& save = Start();
    EXPECT_TRUE(KeptAside("not a cipher text"));
    EXPECT_GE(testing_support::LogLines("DollInfo.json"), 1);
    EXPECT_FALSE(save.Get_SaveDollInfo("Note_0"));
    EXPECT_TRUE(save.Get_AllDollInfo().empty());
    EXPECT_EQ(ReadBytes(PathOf("ItemInfo.json")), items);  // no first run over the player's items

    // The next save creates a new file that holds just this doll; the old Note_0 is not brought
    // back, and the damaged bytes remain kept aside after the write.
    ASSERT_TRUE(save.Save_DollInfo("Note_1", "New", {1}, {2}, -1, false));
    EXPECT_EQ(Keys(Doc("DollInfo.json")), std::vector<std::string>{"Note_1"});
    EXPECT_TRUE(KeptAside("not a cipher text"));
}

// A damaged main file is not a missing one: it is replaced from the template without a first run,
// so item 101 keeps its 5 and is not completed or reset. The general values held in the damaged
// file are gone.
TEST_F(SaveDamage, ADamagedMainFileAtStartIsSetAsideAndTheSectionsComeBack) {
    Start().Save_GeneralInfo("Tuto", "True");
    SaveManager::instance()->Save_ItemInfo(SaveManager::SaveItemInfo{101, 5, true, -1});
    m_harness.reset();
    PutBytes("SaveData.json", "!!!!");

    SaveManager& save = Start();
    EXPECT_TRUE(KeptAside("!!!!"));
    EXPECT_EQ(save.Get_GeneralInfo("Tuto"), "");
    EXPECT_EQ(save.Get_SaveItemInfo(101)->m_iItemCount, 5);
    EXPECT_EQ(Doc("SaveData.json"), Json::parse(*engine::Resources::LoadText("Json/SaveData")));
    save.Save_GeneralInfo("Tuto", "True");
    EXPECT_EQ(Doc("SaveData.json")["General"]["Tuto"], "True");
    EXPECT_EQ(testing_support::LogLines("Initialize _ Infos"), 0);
}

// Damage that appears during a run costs no data, because the manager still has its own copy and
// writes the file again from it. This differs from damage found at a start, where no such copy
// exists.
TEST_F(SaveDamage, ADamagedFileAtWriteTimeIsKeptAndReplaced) {
    SaveManager& save = Start();
    save.Save_GeneralInfo("Tuto", "True");
    PutBytes("ItemInfo.json", "garbage items");
    save.Save_ItemInfo(SaveManager::SaveItemInfo{1001, 29, true, -1});
    EXPECT_TRUE(KeptAside("garbage items"));
    // Written again from the game's copy with the change: no item is lost.
    EXPECT_EQ(Doc("ItemInfo.json").size(), SaveManager::StartingItems().size());
    // The change being saved is in the rebuilt file, 29 instead of 30, next to untouched items
    // such as 101.
    EXPECT_EQ(Doc("ItemInfo.json")["1001"]["Count"], 29);
    EXPECT_EQ(Doc("ItemInfo.json")["101"]["Count"], 20000);

    // The main file is rebuilt from the game's copy with the new value in it.
    PutBytes("SaveData.json", "garbage main");
    save.Save_GeneralInfo("Night", "True");
    EXPECT_TRUE(KeptAside("garbage main"));
    Json doc = Doc("SaveData.json");
    EXPECT_EQ(doc["General"]["Tuto"], "True");
    EXPECT_EQ(doc["General"]["Night"], "True");
    EXPECT_TRUE(doc["Book"]["Tea"].is_array());

    // A file that has vanished during the run is handled like a damaged one: the save of a book
    // code also brings back the general values.
    engine::files::Remove(PathOf("SaveData.json"));
    save.Save_BookInfo("Tea", 3001);
    EXPECT_EQ(Doc("SaveData.json")["General"]["Night"], "True");
    EXPECT_EQ(Doc("SaveData.json")["Book"]["Tea"], Json::parse("[3001]"));
}

// A wrong type in one field gives that field its default and leaves the rest of the record usable.
// Texts that do hold a number are accepted: "12" reads as 12 and "1.5" as 1.5.
TEST_F(SaveDamage, TextsWhereNumbersBelongGiveDefaults) {
    Start();
    m_harness.reset();
    Put("ItemInfo.json", Json::parse(R"({"101": {"Count": "lots", "Buying": "maybe", "Enduarance": "12"}})"));
    Put("QuestInfo.json", Json::parse(R"({"MQuest_0001": {"QuestCode": 5, "Number": "x", "RequireCounts": "2,x,", "CurrentCounts": 7}})"));
    Put("InteriorInfo.json", Json::parse(R"({"0": {"ItemCode": "wall", "xPos": "1.5", "yPos": [], "Use": "True"}, "1": 3})"));

    SaveManager& save = Start();
    auto item = save.Get_SaveItemInfo(101);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->m_iItemCount, 0);
    EXPECT_FALSE(item->m_isBuying);
    EXPECT_EQ(item->m_iEnduarance, 12);
    auto quest = save.Get_QuestInfo("MQuest_0001");
    ASSERT_TRUE(quest);
    EXPECT_EQ(quest->m_strCode, "");
    EXPECT_EQ(quest->m_iNumber, 0);
    // "2,x," splits into three pieces, "2", "x" and an empty one. The last two are no numbers and
    // become 0, so the positions of the counts are kept.
    EXPECT_EQ(quest->m_iRequireCount, (std::vector<int>{2, 0, 0}));
    EXPECT_TRUE(quest->m_iCurrentCount.empty());
    auto interior = save.Get_All_SaveInteriorInfo();
    // Record "1" is the bare number 3 and still yields an entry, with code 0 and not the -1 of a
    // blanked piece. The default pieces are not added, since the file is not empty.
    ASSERT_EQ(interior.size(), 2u);
    EXPECT_EQ(interior[0].m_iItemCode, 0);
    EXPECT_FLOAT_EQ(interior[0].m_fPosX, 1.5f);
    EXPECT_TRUE(interior[0].m_isUse);
    EXPECT_EQ(interior[1].m_iItemCode, 0);
}

// ---- script commands -----------------------------------------------------------------

using SaveScript = SaveGame;

// Save files can be named with or without ".json", and the value is found by a path of keys. Of
// the five expectations the first three hold; the wrong count and the absent seat 9 fail.
TEST_F(SaveScript, PrintsAndChecksSaveFiles) {
    Start().Save_GeneralInfo("Tuto", "True");
    std::ostringstream out;
    engine::ScriptRunner runner(*m_harness, out);
    std::istringstream script(
        "save ItemInfo\n"
        "expect save SaveData /General/Tuto True\n"
        "expect save ItemInfo.json /101/Count 20000\n"
        "expect save SaveData.json /Book/Tea []\n"
        "expect save ItemInfo /101/Count 1\n"
        "expect save CustomerInfo /9 0\n");
    // Both failures are counted, so a script continues after a failed check. Run returns 1 when
    // checks failed and, as the end of the test shows, 2 for a save file that does not exist.
    EXPECT_EQ(runner.Run(script), 1) << out.str();
    EXPECT_EQ(runner.passed(), 3);
    EXPECT_EQ(runner.failed(), 2);
    EXPECT_NE(out.str().find("\"Count\": 20000"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("value is 20000"), std::string::npos) << out.str();

    std::istringstream missing("save Nothing\n");
    EXPECT_EQ(engine::ScriptRunner(*m_harness, out).Run(missing), 2);
}

// ---- killed while saving ---------------------------------------------------------------

using SaveKill = SaveGame;

TEST_F(SaveKill, AFirstRunKilledAnywhereIsCompletedNextStart) {
    // The fixed seed repeats the same sequence of random draws in every test run; where a kill
    // lands still depends on the timing of the machine.
    std::mt19937 rng(20240601);
    for (int round = 0; round < 25; ++round) {
        SCOPED_TRACE(round);
        // Each round begins without a folder, so the child really goes through a first run and not
        // through the completion of an earlier one.
        fs::remove_all(Dir());
        RunAndKill(m_options, rng, 60000, [](int fd) {
            // Ready comes before the manager is created, so the kill can fall anywhere within the
            // first run.
            Ready(fd);
            SaveManager::instance();
        });
        SaveManager& save = Start();
        Json items = Doc("ItemInfo.json");
        // An ASSERT, because back() on the next line needs a list that is not empty.
        ASSERT_EQ(items.size(), 13u);
        EXPECT_EQ(Keys(items).back(), "27001");
        EXPECT_EQ(items["101"]["Count"], 20000);
        EXPECT_TRUE(Doc("CustomerInfo.json").contains("0"));
        EXPECT_EQ(ReadBytes(PathOf("GeneralInfo.json")), JsonManager::EncryptionString("{}"));
        EXPECT_TRUE(save.Get_SaveBookInfo("Doll").has_value());
        // The parent's run is ended before the next round removes the folder and lets a child work
        // in it.
        m_harness.reset();
    }
}

// The first run is completed before any kill, so the rounds test ordinary saves alone. The child
// continues the counter from the saved "Burst" value, and the parent compares the files with that
// value after each kill.
TEST_F(SaveKill, FilesHoldTheOldOrTheNewContentNeverAPart) {
    Start();
    m_harness.reset();
    // The burst does not save to these four files, so their bytes must be the same after all
    // rounds.
    std::map<std::string, std::string> untouched;
    for (const char* name : {"GeneralInfo.json", "CustomerInfo.json", "InteriorInfo.json", "HarvestInfo.json"})
        untouched[name] = ReadBytes(PathOf(name));

    // Each step of the burst writes the counter to three files in turn, so after
    // a kill every file holds the counter of the step before it or the same one.
    std::mt19937 rng(7);
    int last = 0;
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        RunAndKill(m_options, rng, 40000, [](int fd) {
            SaveManager& save = *SaveManager::instance();
            int n = engine::ParseIntOr(save.Get_GeneralInfo("Burst"), 0);
            // The counter has been read by now, so the kill falls into the burst and not into the
            // loading of the files.
            Ready(fd);
            for (int i = n + 1; i < n + 100000; ++i) {
                save.Save_ItemInfo(SaveManager::SaveItemInfo{101, i, true, -1});
                save.Save_DollInfo("Note_0", "Doll " + std::to_string(i), {i}, {i}, -1, false);
                save.Save_Quest("DQuest_0001", "", i, 0, {i, i}, {i});
                // "Burst" has to be saved last: the other three files are then level with it or
                // one step ahead. For example, a kill after the doll of step 8 leaves item and
                // doll at 8, quest and "Burst" at 7.
                save.Save_GeneralInfo("Burst", std::to_string(i));
            }
        });
        for (const char* name : kAllFiles) {
            ASSERT_TRUE(engine::files::Exists(PathOf(name))) << name;
            // Doc deciphers and parses the file, so content cut off in the middle would throw
            // here. ASSERT ends the test before the reads below use such a file.
            ASSERT_NO_THROW(Doc(name)) << name;
        }
        // Before the first completed step there is no "Burst" and the counter is 0. A text that is
        // not a number gives -1, which fails the comparison with last.
        const int burst = engine::ParseIntOr(Doc("SaveData.json")["General"].value("Burst", "0"), -1);
        const int item = Doc("ItemInfo.json")["101"]["Count"];
        // If the first kill came before a doll or quest was saved, the record does not exist yet;
        // the default then carries the current counter and passes the checks below.
        Json doll = Doc("DollInfo.json").value("Note_0", Json::array({"Doll " + std::to_string(burst)}));
        const Json quest = Doc("QuestInfo.json").value("DQuest_0001", Json::object({{"Number", burst}}));
        // The counter may stay where it was when a round is killed early, but it may not fall,
        // since that would mean a finished save was lost.
        EXPECT_GE(burst, last);
        // 20000 is the amount from the first run and is accepted only while no step has been
        // completed.
        EXPECT_TRUE(item == burst || item == burst + 1 || (burst == 0 && item == 20000)) << item << " " << burst;
        const std::string dollName = doll[0];
        EXPECT_TRUE(dollName == "Doll " + std::to_string(burst) || dollName == "Doll " + std::to_string(burst + 1))
            << dollName << " " << burst;
        EXPECT_TRUE(quest["Number"] == burst || quest["Number"] == burst + 1) << quest.dump() << " " << burst;
        EXPECT_TRUE(Doc("SaveData.json")["Book"]["Tea"].is_array());
        last = burst;
        for (const auto& [name, bytes] : untouched) EXPECT_EQ(ReadBytes(PathOf(name)), bytes) << name;
    }
    // Without this check the test would also pass if all children were killed before finishing a
    // single step.
    EXPECT_GT(last, 0) << "no burst was ever under way when the child was killed";
    // Finally the game itself starts over the files of the last kill and must give the same
    // counter that was read from the file directly.
    SaveManager& save = Start();
    EXPECT_EQ(save.Get_GeneralInfo("Burst"), std::to_string(last));
}

}  // namespace
