// The doll record: the set-doll judgement of stored and in-memory dolls on a
// small item table of papers, threads and set dolls, the two conversions,
// clones, the empty record and the doll keys.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/engine.h"
#include "engine/core/harness.h"
#include "game/dolls/ui_doll_make.h"
#include "game/items/item_manager.h"
#include "tests/support/test_support.h"

using engine::Json;
using DollInfo = UI_DollMake::DollInfo;
using Saved = SaveManager::SaveDollInfo;
namespace fs = std::filesystem;

namespace {

// KorName and SpriteName repeat the variable name, so the image names checked in the conversion
// test equal the item names, such as "paper_ear_14".
Json Item(int code, const std::string& name, const std::string& sub, const std::string& tint) {
    return {{"Category", "doll"}, {"SubCategory", sub}, {"ItemCode", code},  {"VariableName", name},
            {"KorName", name},    {"SpriteName", name}, {"ColorTint", tint}, {"IsUse", 1}};
}

// Paper codes: set * 10 + part (1 head, 2 body, 3 ear, 4 leg, 5 tail); the
// shared ear and tail papers are 3 and 5.
Json Papers(const std::string& set, int base, const std::string& tint, const std::string& legTint) {
    Json rows = Json::array();
    const char* parts[] = {"head", "body", "ear", "leg", "tail"};
    // With set "14" and base 140, i = 3 gives code 144, "paper_leg_14", the one row that takes
    // legTint; the others take tint.
    for (int i = 0; i < 5; ++i)
        rows.push_back(
            Item(base + i + 1, "paper_" + std::string(parts[i]) + "_" + set, "paper", i == 3 ? legTint : tint));
    return rows;
}

Json Table() {
    // Threads 901 and 902 have the same tint in different case, 903 another one and 904 none.
    // Doll_7 is present so that the mix of "7" and "07" papers cannot be turned down merely for
    // want of a set doll.
    Json rows = Json::array({Item(101, "Dollar", "currency", ""), Item(102, "Heart", "currency", ""),
                             Item(3, "paper_ear_0", "paper", "ABCDEF"), Item(5, "paper_tail_0", "paper", "ABCDEF"),
                             Item(71, "paper_head_7", "paper", "FF0000"), Item(72, "paper_body_07", "paper", "FF0000"),
                             Item(901, "thread_1", "thread", "ff0000"), Item(902, "thread_2", "thread", "FF0000"),
                             Item(903, "thread_3", "thread", "00FF00"), Item(904, "thread_4", "thread", ""),
                             Item(1014, "Doll_14", "set", ""), Item(1015, "Doll_15", "set", ""),
                             Item(1017, "Doll_17", "set", ""), Item(1018, "Doll_18", "set", ""),
                             Item(1007, "Doll_7", "set", "")});
    // Set 16 has papers but no set doll; set 18's leg paper has no tint.
    for (auto [set, base, legTint] : {std::tuple{"14", 140, "FF0000"},
                                      {"15", 150, "FF0000"},
                                      {"16", 160, "FF0000"},
                                      {"17", 170, "FF0000"},
                                      {"18", 180, ""}})
        for (const Json& row : Papers(set, base, "FF0000", legTint)) rows.push_back(row);
    return rows;
}

class DollRecord : public ::testing::Test {
protected:
    void SetUp() override {
        engine::EngineOptions options = testing_support::Options();
        options.settings["time.worker"] = "false";
        // The folder is named after the test, so tests do not read each other's data.
        const std::string dir = testing_support::FreshDir(testing_support::TestName() + "-data");
        fs::create_directories(dir + "/MySelfJson");
        fs::create_directories(dir + "/Json");
        // The save template is the game's own file, while the item table is replaced by the small
        // one, so the codes in these tests depend on Table() alone.
        fs::copy_file(std::string(CAFE_GAME_DATA_DIR) + "/Json/SaveData.json", dir + "/Json/SaveData.json");
        // The table must be on disk before the harness is built on this folder; without it the
        // lookups below would have nothing to find, so the setup stops.
        ASSERT_TRUE(engine::files::WriteAllAtomic(dir + "/MySelfJson/JsonItemData_cn.json", Table().dump()));
        options.dataDir = dir;
        m_harness = std::make_unique<engine::Harness>(options);
        m_harness->engine().LoadSceneFromJson("Main", Json::parse(R"({"objects": []})"));
        // Called for its effect of bringing up the item manager; a frame then passes before the
        // test body uses it.
        ItemManager::instance();
        m_harness->Step();
    }
    void TearDown() override { m_harness.reset(); }

    std::unique_ptr<engine::Harness> m_harness;
};

// Both code lists run head, body, ear, leg, tail. Their length is not checked, which lets a test
// pass empty lists.
Saved Stored(std::vector<int> papers, std::vector<int> threads, int hp = -1) {
    Saved doll;
    doll.m_strSlotKey = "11";
    doll.m_strDollName = "Bun";
    doll.m_iPartsCodes = std::move(papers);
    doll.m_iThreadCodes = std::move(threads);
    doll.m_hp = hp;
    return doll;
}

// Alternates the two spellings of one tint, so each case that uses it also needs the comparison to
// ignore case.
const std::vector<int> kRed = {901, 902, 901, 902, 901};

TEST_F(DollRecord, JudgesSetDolls) {
    struct Case {
        const char* name;
        std::vector<int> papers;  // head, body, ear, leg, tail
        std::vector<int> threads;
        // Expected from the overload that takes the stored record; -1 means that the doll is no
        // set doll.
        int stored;
        // Expected from the overload that takes the working form, after conversion from the same
        // stored record.
        int inMemory;
    };
    // Shared ear 3 counts for set 14 and shared tail 5 for set 17, but not the other way round,
    // and set 15 takes neither. Codes 161 to 165 match each other and fail only because the table
    // has no Doll_16. In the untinted case the odd thread 903 lies on the leg, whose paper 184 is
    // the one without a tint.
    const Case cases[] = {
        {"set 14, threads of the head's tint in any case", {141, 142, 143, 144, 145}, kRed, 1014, 1014},
        {"set 14 with the shared ear", {141, 142, 3, 144, 145}, kRed, 1014, 1014},
        {"set 15 with the shared ear", {151, 152, 3, 154, 155}, kRed, -1, -1},
        {"set 17 with the shared tail", {171, 172, 173, 174, 5}, kRed, 1017, 1017},
        {"set 14 with the shared tail", {141, 142, 143, 144, 5}, kRed, -1, -1},
        {"set 17 with the shared ear", {171, 172, 3, 174, 175}, kRed, -1, -1},
        {"one thread of another tint", {141, 142, 143, 144, 145}, {901, 902, 901, 903, 901}, -1, -1},
        {"a thread without tint", {141, 142, 143, 144, 145}, {901, 902, 904, 902, 901}, -1, -1},
        {"no thread on a part", {141, 142, 143, 144, 145}, {901, 902, 0, 902, 901}, -1, -1},
        {"papers of two sets", {141, 142, 153, 144, 145}, kRed, -1, -1},
        {"a leading zero is another set", {71, 72, 71, 71, 71}, kRed, -1, -1},
        {"a paper the table lacks", {141, 142, 143, 144, 999}, kRed, -1, -1},
        {"no set doll item", {161, 162, 163, 164, 165}, kRed, -1, -1},
        // Only the stored form skips an untinted paper's thread.
        {"an untinted paper, its thread of another tint",
         {181, 182, 183, 184, 185},
         {901, 902, 901, 903, 901},
         1018,
         -1},
        {"no head paper", {0, 142, 143, 144, 145}, kRed, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Saved doll = Stored(c.papers, c.threads);
        EXPECT_EQ(UI_DollMake::JudgeSetDoll(doll), c.stored);
        // The conversion runs for every row, so it must also cope with head code 0 and with 999,
        // which the table lacks.
        EXPECT_EQ(UI_DollMake::JudgeSetDoll(DollInfo::From_SaveDollInfo(doll)), c.inMemory);
    }
    // An absent record is judged like a doll that is no set, so callers need not test the optional
    // first.
    EXPECT_EQ(UI_DollMake::JudgeSetDoll(std::optional<Saved>()), -1);
}

TEST_F(DollRecord, AStoredDollWithoutHeadIsJudgedWithoutLookingUp) {
    // The message is counted before and after, since the log may already hold such lines from the
    // setup.
    const int before = testing_support::LogLines("is not assigned to ItemInfo");
    // The table lacks 999, so looking up any of the other parts would log a line. Unchanged counts
    // show that a head of 0 or below ends the judgement first.
    for (int head : {0, -5}) EXPECT_EQ(UI_DollMake::JudgeSetDoll(Stored({head, 999, 999, 999, 999}, kRed)), -1);
    EXPECT_EQ(testing_support::LogLines("is not assigned to ItemInfo"), before);
}

TEST_F(DollRecord, SharedPapersBelongToTheirSetsOnly) {
    // The first flag is for the shared ear, the second for the shared tail. "014" is refused
    // although its value is 14, so the numbers are compared as text.
    const std::pair<const char*, std::pair<bool, bool>> cases[] = {
        {"14", {true, false}},  {"17", {false, true}},   {"18", {true, false}}, {"19", {true, false}},
        {"15", {false, false}}, {"014", {false, false}}, {"", {false, false}}};
    for (auto [n, here] : cases) {
        EXPECT_EQ(UI_DollMake::IsEarHere(n), here.first) << n;
        EXPECT_EQ(UI_DollMake::IsTailHere(n), here.second) << n;
    }
}

TEST_F(DollRecord, ConvertsBetweenTheStoredAndTheWorkingForm) {
    // The five paper codes all differ, so two fields swapped in either conversion would show in
    // the comparisons.
    Saved stored = Stored({141, 142, 143, 144, 145}, {901, 902, 903, 904, 901}, 37);
    stored.m_isLock = true;
    stored.m_decoCodes["ear_acc_a"] = 4001;
    const DollInfo doll = DollInfo::From_SaveDollInfo(stored);
    // The stored name "Bun" is not carried over, so code that converts a doll and stores it again
    // has to set the name itself, as done below.
    EXPECT_EQ(doll.m_name, "");
    EXPECT_EQ((std::vector<int>{doll.m_headCode, doll.m_bodyCode, doll.m_earCode, doll.m_legCode, doll.m_tailCode}),
              stored.m_iPartsCodes);
    EXPECT_EQ((std::vector<int>{doll.m_headThreadCode, doll.m_bodyThreadCode, doll.m_earThreadCode,
                                doll.m_legThreadCode, doll.m_tailThreadCode}),
              stored.m_iThreadCodes);
    // The stored form holds only codes; the image names are found through the item table, here
    // from codes 143 and 145.
    EXPECT_EQ(doll.m_earImageName, "paper_ear_14");
    EXPECT_EQ(doll.m_tailImageName, "paper_tail_14");
    EXPECT_EQ(doll.m_hp, 37);
    EXPECT_TRUE(doll.m_isLock);
    EXPECT_EQ(doll.m_dollDecos->at("ear_acc_a"), 4001);

    DollInfo named = doll;
    named.m_name = "Bun";
    // The working form is given its slot key only here, so the original "11" gives way to the
    // argument.
    const Saved back = named.To_SaveDollInfo("Inventory_2");
    EXPECT_EQ(back.m_strSlotKey, "Inventory_2");
    EXPECT_EQ(back.m_strDollName, "Bun");
    EXPECT_EQ(back.m_iPartsCodes, stored.m_iPartsCodes);
    EXPECT_EQ(back.m_iThreadCodes, stored.m_iThreadCodes);
    EXPECT_EQ(back.m_hp, 37);
    EXPECT_TRUE(back.m_isLock);
    EXPECT_EQ(back.m_decoCodes.at("ear_acc_a"), 4001);
}

TEST_F(DollRecord, ACloneHasNoNameAndDressesTheSameDoll) {
    DollInfo doll = DollInfo::From_SaveDollInfo(Stored({141, 142, 143, 144, 145}, kRed, 80));
    doll.m_name = "Bun";
    doll.m_totalDollarCost = 1200;
    const DollInfo copy = doll.Clone();
    EXPECT_EQ(copy.m_name, "");
    EXPECT_EQ(copy.m_headCode, 141);
    EXPECT_EQ(copy.m_hp, 80);
    EXPECT_EQ(copy.m_totalDollarCost, 1200);
    (*copy.m_dollDecos)["head_acc_a"] = 4002;
    // The clone shares the accessory map with its source: an entry written through the copy is
    // found in the original, so changing one doll's accessories changes the other's too.
    EXPECT_EQ(doll.m_dollDecos->at("head_acc_a"), 4002);
}

TEST_F(DollRecord, EmptyRecordsAndKeys) {
    const Saved empty = UI_DollMake::EmptyRecord("23");
    EXPECT_EQ(empty.m_strSlotKey, "23");
    EXPECT_EQ(empty.m_strDollName, "");
    EXPECT_EQ(empty.m_iPartsCodes, std::vector<int>(5, 0));
    EXPECT_EQ(empty.m_iThreadCodes, std::vector<int>(5, 0));
    EXPECT_EQ(empty.m_hp, -1);
    EXPECT_FALSE(empty.m_isLock);
    EXPECT_TRUE(empty.m_decoCodes.empty());

    // The head paper decides: a head of 0 is empty even with four other papers, and 141 alone is a
    // doll. The last row has no codes at all, so the list's length must be checked before its
    // first element is read.
    const std::pair<std::optional<Saved>, bool> holds[] = {{std::nullopt, true},
                                                           {empty, true},
                                                           {Stored({0, 142, 143, 144, 145}, kRed), true},
                                                           {Stored({141, 0, 0, 0, 0}, kRed), false},
                                                           {Stored({}, {}), true}};
    for (const auto& [doll, isEmpty] : holds) EXPECT_EQ(UI_DollMake::IsEmpty(doll), isEmpty);

    // The two numbers are written side by side without a separator, so 3 and 9 give "39".
    EXPECT_EQ(UI_DollMake::ShelfKey(1, 1), "11");
    EXPECT_EQ(UI_DollMake::ShelfKey(3, 9), "39");
    // The area name already carries its prefix, and only the number is appended.
    EXPECT_EQ(UI_DollMake::AdventureKey("Adventure_forest", 2), "Adventure_forest_2");
    EXPECT_EQ(UI_DollMake::InventoryKey(0), "Inventory_0");
    EXPECT_EQ(UI_DollMake::NoteKey(14), "Note_14");
}

TEST_F(DollRecord, Durability) {
    using Hp = UI_DollMake::Hp;
    struct Case {
        int hp;
        bool special, repairMark, canSell, canRepair;
        int stored;
    };
    // The rows sit on both sides of each limit: 15 and 16 for selling, 24 and 25 for the repair
    // mark, 99 and 100 for repairing. At -1 a doll is not special and can be sold but not
    // repaired.
    const Case cases[] = {
        {-3, false, false, true, false, 0}, {-1, false, false, true, false, -1}, {0, true, true, false, true, 0},
        {15, true, true, false, true, 15},  {16, true, true, true, true, 16},    {24, true, true, true, true, 24},
        {25, true, false, true, true, 25},  {99, true, false, true, true, 99},   {100, true, false, true, false, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hp);
        EXPECT_EQ(Hp::IsSpecial(c.hp), c.special);
        EXPECT_EQ(Hp::ShowsRepairMark(c.hp), c.repairMark);
        EXPECT_EQ(Hp::CanSell(c.hp), c.canSell);
        EXPECT_EQ(Hp::CanRepair(c.hp), c.canRepair);
        // -1 is kept as it is, being also what an empty record holds, while -3 is raised to 0.
        EXPECT_EQ(Hp::Stored(c.hp), c.stored);
    }
}

}  // namespace
