// Packs as the shop grants them, on a data folder whose item table adds a few
// doll pattern sets and whose package table holds a good row, a row with an
// unknown item, one with a broken count and one with a buff: kits and bundles
// of the fixed table, package rows checked whole before any grant, the hall
// buff and subscription stamps, sets refused whole, cotton guarded on its own
// cotton.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "game/hall/area_hall.h"
#include "game/items/item_manager.h"
#include "game/items/save_manager.h"
#include "game/shop/store_manager.h"
#include "tests/support/shipped_tables.h"
#include "tests/ui/main/main_scene_test.h"

namespace {

namespace fs = std::filesystem;

// The cells that set a fixture item apart. UseFixture writes them over a copy of a shipped row, so
// all other columns keep that row's values.
struct FixtureItem {
    const char* name;
    int code;
    int max;
};
// Pattern parts hold one each, so a second set is refused.
const std::vector<FixtureItem> kItems{
    {"paper_set_3", 9003, 0},    {"paper_set_13", 9013, 0},   {"paper_set_14", 9014, 0},   {"paper_head_3", 9101, 1},
    {"paper_body_3", 9102, 1},   {"paper_ear_3", 9103, 1},    {"paper_tail_3", 9104, 1},   {"paper_leg_3", 9105, 1},
    {"paper_head_14", 9111, 1},  {"paper_body_14", 9112, 1},  {"paper_tail_14", 9113, 1},  {"paper_leg_14", 9114, 1},
    {"paper_ear_0", 9120, 1},    {"Doll_3", 9130, 0},         {"Doll_14", 9131, 0},        {"Fixture_BadCount", 9200, 0},
    {"Fixture_Buff", 9201, 0},
};

// Builds a package row with all seven slots. The pairs are taken by value and resized, so
// {{"Heart", "5"}} fills ItemCode_1 and Count_1 and leaves slots 2 to 7 as empty texts, while
// pairs after the seventh would be cut off. Counts stay texts, which lets a test pass a broken one
// such as "2.5".
engine::Json PackageRow(int code, std::vector<std::pair<std::string, std::string>> pairs) {
    engine::Json row{{"Code", std::to_string(code)}};
    pairs.resize(7);
    for (size_t i = 0; i < 7; ++i) {
        row["ItemCode_" + std::to_string(i + 1)] = pairs[i].first;
        row["Count_" + std::to_string(i + 1)] = pairs[i].second;
    }
    return row;
}

// Each test launches the scene over a data folder in which only the item and package tables differ
// from the shipped ones. The helpers ask the live managers, so they work only after Launch. Tests
// that need a clean inventory for each case call FreshSave and Launch again, and the data folder
// stays the same.
class Packs : public ui_test::MainScene {
protected:
    void SetUp() override {
        MainScene::SetUp();
        UseFixture();
        FreshSave();
        Launch();
    }
    static StoreManager& Store() { return *StoreManager::instance(); }
    static ItemManager& Items() { return *ItemManager::instance(); }
    // Gives -1 for an unknown name, so that a missing item is not mistaken for one held zero
    // times.
    static int Count(const std::string& name) {
        const ItemManager::ItemInfoPtr info = Items().Get_ItemInfo(name);
        return info ? info->m_iItemCount : -1;
    }
    static int Code(const std::string& name) {
        const ItemManager::ItemInfoPtr info = Items().Get_ItemInfo(name);
        return info ? info->m_iItemCode : 0;
    }
    // Adds far more than an item can hold and relies on Add_Item stopping at the limit: a pattern
    // part with a maximum of 1 ends at 1.
    static void Fill(const std::string& name) { Items().Add_Item(Items().Get_ItemInfo(name), 100000); }
    static std::string General(const std::string& key) { return SaveManager::instance()->Get_GeneralInfo(key); }

private:
    void UseFixture() {
        const fs::path shipped = CAFE_GAME_DATA_DIR;
        const fs::path data = testing_support::FreshDir(testing_support::TestName() + "-packs");
        for (const auto& entry : fs::directory_iterator(shipped))
            if (entry.path().filename() != "MySelfJson")
                fs::create_directory_symlink(entry.path(), data / entry.path().filename());
        fs::create_directories(data / "MySelfJson");
        const std::string itemTable = "JsonItemData_cn.json", packTable = "Json_ShopPackage_cn.json";
        for (const auto& entry : fs::directory_iterator(shipped / "MySelfJson")) {
            const std::string name = entry.path().filename().string();
            // The two tables are written as files of the test's own further down, so neither may
            // be linked here.
            if (name != itemTable && name != packTable) fs::create_symlink(entry.path(), data / "MySelfJson" / name);
        }
        const engine::Json shippedItems = testing_support::ShippedTable("MySelfJson/" + itemTable);
        // A fixture row stands in for a shipped row of its name (the shared ear ships too).
        engine::Json items = engine::Json::array();
        for (const engine::Json& row : shippedItems) {
            const std::string name = row.value("VariableName", "");
            if (std::none_of(kItems.begin(), kItems.end(), [&](const FixtureItem& f) { return name == f.name; }))
                items.push_back(row);
        }
        // A copy, not a reference, because push_back below may move the array's elements. Starting
        // from a real row gives each fixture item every column of the table.
        const engine::Json model = items.at(0);
        for (const FixtureItem& item : kItems) {
            engine::Json row = model;
            row["VariableName"] = item.name;
            // Both language columns get the same text, so the toasts can be compared with "name of
            // ..." whichever of the two is shown.
            row["KorName"] = row["EngName"] = std::string("name of ") + item.name;
            row["ItemCode"] = item.code;
            row["ItemMaxCount"] = item.max;
            items.push_back(row);
        }
        // In rows 704 and 9200 the first pair is good and the second bad, so a grant made pair by
        // pair would show as two extra hints. 9200 and 9201 are the codes of Fixture_BadCount and
        // Fixture_Buff in kItems.
        const engine::Json packs = engine::Json::array({
            PackageRow(707, {{"Heart", "5"}}),
            PackageRow(704, {{"item_hint", "2"}, {"no_such_item", "1"}}),
            PackageRow(9200, {{"item_hint", "2"}, {"item_AdSkip1", "2.5"}}),
            PackageRow(9201, {{"item_hint", "1"}, {"_buff", "600"}}),
        });
        ASSERT_TRUE(engine::files::WriteAllAtomic((data / "MySelfJson" / itemTable).string(), items.dump()));
        ASSERT_TRUE(engine::files::WriteAllAtomic((data / "MySelfJson" / packTable).string(), packs.dump()));
        m_options.dataDir = data.string();
    }
};

TEST_F(Packs, FixedTableKitsAndTheirStamps) {
    // Holdings are compared as differences, so the test does not depend on what a new save starts
    // with.
    const int hearts = Items().Heart(), dollars = Items().Dollar(), skips = Count("item_AdSkip1");
    EXPECT_TRUE(Store().Pack_Item(Code("kit_subscription2")));
    EXPECT_EQ(Items().Heart(), hearts + 32);
    EXPECT_EQ(Items().Dollar(), dollars + 50000);
    EXPECT_EQ(Count("item_AdSkip1"), skips + 80);
    // Besides its contents, the kit itself is counted as held.
    EXPECT_EQ(Count("kit_subscription2"), 1);
    // The stamps are kept under "kit_subscription" although the kit granted is kit_subscription2.
    EXPECT_NE(General("kit_subscription"), "");
    EXPECT_NE(General("kit_subscription_Take"), "");
    // The fixed table's first mail waits for the next day.
    EXPECT_EQ(General("kit_subscription_Mail"), "");

    const int hints = Count("item_hint");
    EXPECT_TRUE(Store().Pack_Item(Code("item_hint50")));
    EXPECT_EQ(Count("item_hint"), hints + 50);
    // A single item is not a pack: the call is refused and the count stays where the bundle left
    // it.
    EXPECT_FALSE(Store().Pack_Item(Code("item_hint")));
    EXPECT_EQ(Count("item_hint"), hints + 50);
}

// The first kit brings the buff to 900 from either start: 600 becomes 900, not 1500. The second
// adds 1800 to what is left, so 600 becomes 2400 and 0 becomes 1800.
TEST_F(Packs, ServeBustersSetTheHallBuff) {
    struct Case {
        const char* kit;
        float before, after;
    };
    for (const Case& c : {Case{"kit_servebuster1", 600, 900}, Case{"kit_servebuster2", 600, 2400},
                          Case{"kit_servebuster1", 0, 900}, Case{"kit_servebuster2", 0, 1800}}) {
        // Sets the starting gauge anew, since the kit of the case before has left its own time
        // there.
        Area_Hall::Save_BuffGauge(0, c.before);
        EXPECT_TRUE(Store().Pack_Item(Code(c.kit)));
        // The tolerance of 3 leaves room for time passing between the grant and the reading.
        EXPECT_NEAR(Area_Hall::Get_BuffTime(), c.after, 3.0) << c.kit << " after " << c.before;
    }
}

TEST_F(Packs, PackageRowsAreCheckedWholeBeforeAnyGrant) {
    // A good subscription row mails the kit at once.
    const int hearts = Items().Heart();
    EXPECT_TRUE(Store().Pack_Item(707));
    // Five hearts is the count of the fixture's row, which shows that Pack_Item took the package
    // table here.
    EXPECT_EQ(Items().Heart(), hearts + 5);
    EXPECT_EQ(Count("kit_subscription"), 1);
    EXPECT_NE(General("kit_subscription_Mail"), "");

    // An unknown item: the row grants nothing, the fixed table grants once.
    int hints = Count("item_hint");
    // Asks the package table alone, without the fallback to the fixed table that Pack_Item has.
    EXPECT_FALSE(Store().Pack_Item_fromData(704));
    EXPECT_EQ(Count("item_hint"), hints);
    EXPECT_TRUE(Store().Pack_Item(704));
    // Ten hints come from the fixed table. Twelve would mean that the refused row had granted its
    // first pair as well.
    EXPECT_EQ(Count("item_hint"), hints + 10);

    // A count that is no whole number, and no fixed entry to fall back on.
    hints = Count("item_hint");
    const int skips = Count("item_AdSkip1");
    EXPECT_FALSE(Store().Pack_Item(9200));
    EXPECT_EQ(Count("item_hint"), hints);
    EXPECT_EQ(Count("item_AdSkip1"), skips);
    EXPECT_TRUE(LogContains("뭔가 잘못된 아이템이 들어간 것 같아!"));

    // For "_buff" the count is the time of the hall buff, not a number of items.
    EXPECT_TRUE(Store().Pack_Item(9201));
    EXPECT_NEAR(Area_Hall::Get_BuffTime(), 600, 3.0);
}

TEST_F(Packs, DollSetsAreGrantedOrRefusedWhole) {
    // "full" names the parts filled to their limit beforehand, "parts" the whole set whose counts
    // are checked afterwards.
    struct Case {
        const char* set;
        std::vector<const char*> full;
        bool granted;
        std::vector<const char*> parts;
        const char* toast;
    };
    const std::vector<const char*> set3{"paper_head_3", "paper_body_3", "paper_ear_3", "paper_tail_3", "paper_leg_3"};
    // This set has no ear of its own and uses paper_ear_0. Filling that one shared part is enough
    // to have the whole set refused.
    const std::vector<const char*> set14{"paper_head_14", "paper_body_14", "paper_ear_0", "paper_tail_14",
                                         "paper_leg_14"};
    for (const Case& c :
         {Case{"paper_set_14", {"paper_ear_0"}, false, set14, "You already hold as many of name of paper_ear_0 as you can."},
          Case{"paper_set_3", {"paper_head_3", "paper_leg_3"}, false, set3,
               "You already hold as many of name of paper_leg_3 as you can."},
          Case{"paper_set_3", {}, true, set3, "You got the patterns of name of Doll_3!"}}) {
        // A new game for each case, as parts filled or granted by the case before would block this
        // one.
        FreshSave();
        Launch();
        for (const char* part : c.full) Fill(part);
        EXPECT_EQ(Store().Pack_DollItem(Code(c.set)), c.granted) << c.set;
        for (const char* part : c.parts) {
            // The string_view makes find compare the texts. With a plain const char* it would
            // compare pointers.
            const bool wasFull = std::find(c.full.begin(), c.full.end(), std::string_view(part)) != c.full.end();
            // Reads as (wasFull || granted) ? 1 : 0. A part filled beforehand holds 1 either way,
            // and the others hold 1 only if the set was granted, so a refused set must leave them
            // at 0.
            EXPECT_EQ(Count(part), wasFull || c.granted ? 1 : 0) << c.set << " " << part;
        }
        // The toast is read after one more frame.
        H().Step();
        // When several parts are full, the toast names the last of them: with head and leg full,
        // it is the leg.
        EXPECT_EQ(TextAt(std::string(ui_test::kToast) + "/Text"), c.toast) << c.set;
    }
    // The second of three is refused: the first decides.
    EXPECT_TRUE(Store().Pack_DollItems(Code("paper_set_14"), 3));
    // This goes on in the game of the last case, which granted only set 3, so the parts of set 14
    // started at 0. Each holds one at most, so just the first of the three sets fits.
    EXPECT_EQ(Count("paper_head_14"), 1);
}

TEST_F(Packs, CottonPacksAreGuardedByTheirOwnCotton) {
    // "full" is the cotton filled beforehand, "grows" the one whose count is watched, and "by" its
    // expected growth, 0 where the pack is refused.
    struct Case {
        const char* pack;
        const char* full;
        bool granted;
        const char* grows;
        int by;
    };
    for (const Case& c : {Case{"Cotton_Special10", "Cotton", true, "Cotton_Special", 10},
                          Case{"Cotton_Special10", "Cotton_Special", false, "Cotton_Special", 0},
                          Case{"Cotton10", "Cotton", false, "Cotton", 0},
                          Case{"Cotton10", "Cotton_Special", true, "Cotton", 10}}) {
        FreshSave();
        Launch();
        Fill(c.full);
        // Read after Fill, so a refused pack is compared with the full count.
        const int before = Count(c.grows);
        EXPECT_EQ(Store().Pack_DollItem(Code(c.pack)), c.granted) << c.pack << " with " << c.full << " full";
        EXPECT_EQ(Count(c.grows), before + c.by) << c.pack << " with " << c.full << " full";
    }
}

// Existing as an item or being named like a set is not enough: paper_set_13 is in the fixture's
// item table and still is no pack. Having it there matters, because Code gives 0 for an unknown
// name and the check would then say nothing about the set.
TEST_F(Packs, OnlyTheListedSetsAndCottonPacksAreDollPacks) {
    for (const auto& [name, isPack] : std::vector<std::pair<const char*, bool>>{
             {"paper_set_3", true}, {"paper_set_14", true}, {"paper_set_13", false},
             {"Cotton10", true}, {"Cotton_Special10", true}, {"Cotton", false}, {"Cotton_Special", false}})
        EXPECT_EQ(Store().Is_PackDollItem(Code(name)), isPack) << name;
}

}  // namespace
