// The yarn bowl screen over small draw tables: which rows count, how a slot
// draws its prize, and what one reward draw grants, spends and saves.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/math/random.h"
#include "engine/text/text.h"
#include "game/dolls/ui_yarnbowl.h"
#include "game/dolls/yarnbowl_data_controller.h"
#include "game/items/item_manager.h"
#include "game/items/save_manager.h"
#include "tests/ui/main/main_scene_test.h"

namespace {

using Json = engine::Json;
using Yarnbowl = YarnbowlDataController;

// Dates are numbers in year, month, day order, so a later day is a larger number. The loader test
// places its rows just before, on and after this day.
constexpr int kToday = 20261231;
constexpr const char* kScreen = "Canvas/UI_Main/Yarnbowl";

// Item codes of the shipped item table.
constexpr int kMoonThread = 5218, kRoseThread = 5227, kSunThread = 5209, kTwilight = 5203;
constexpr int kCotton = 5001, kStarCotton = 5002, kCotton10 = 5011, kSpirit = 5301;
constexpr int kEarRibbon = 6101, kBlueRibbon = 6102, kEarRing = 6103, kPearl = 6104, kBatWings = 6129;

// A Fill row keeps its points in Rate, the column that holds the draw class in a Gain row. Both
// arguments are text so that unreadable values can be tested too.
Json Fill(const std::string& code, const std::string& points) {
    return {{"Category", "Fill"}, {"SubCategory", ""}, {"Rate", points}, {"ItemCode", code}, {"Count", "1"}};
}
Json Gain(const std::string& slot, const std::string& rate, const std::string& code, const std::string& count = "1",
          const std::string& sesson = "") {
    return {{"Category", "Gain"}, {"SubCategory", slot}, {"Rate", rate}, {"ItemCode", code},
            {"Count", count},     {"Sesson", sesson}};
}
// Callers with well-formed numbers use this overload; rows with a broken code, count or date go
// through the text one above.
Json Gain(int slot, const std::string& rate, int code, int count = 1, const std::string& sesson = "") {
    return Gain(std::to_string(slot), rate, std::to_string(code), std::to_string(count), sesson);
}

// Slot n gives item codes[n], `count` pieces; slot 0 is this season's prize.
Json PackTable(const std::vector<int>& codes, int count = 2) {
    Json rows = Json::array();
    // One row per slot means a redraw can give just one code, whatever is rolled. The last day of
    // slot 0 lies far beyond kToday, so its prize stays in season.
    for (size_t slot = 0; slot < codes.size(); ++slot)
        rows.push_back(Gain(static_cast<int>(slot), "S", codes[slot], count, slot == 0 ? "20991231" : ""));
    return rows;
}

// The index is the slot number, and no code occurs twice, so a code on the strip names its slot:
// kRoseThread is slot 7. kCotton is left out, which lets a test use it as a code that belongs to
// no slot.
const std::vector<int> kSeventeen = {kBatWings, kEarRibbon, kBlueRibbon, kEarRing, kPearl,     kTwilight,
                                     kSunThread, kRoseThread, kMoonThread, 6105,    6106,       6107,
                                     6108,      6109,        6110,         6111,    kStarCotton};

class YarnbowlScreen : public ui_test::MainScene {
protected:
    void TearDown() override {
        // An ASSERT that fails leaves its test before the script is cleared there. Clearing it
        // here keeps leftover values from steering later draws.
        engine::Random::ClearScript();
        MainScene::TearDown();
    }
    // A bowl of its own, away from the scene's screen, on a table given here.
    UI_Yarnbowl& NewBowl(const Json& table, int today = kToday) {
        auto* bowl = engine::GameObject::Create("Bowl")->AddComponent<UI_Yarnbowl>();
        // Many callers pass a temporary table that is gone after the call, yet the bowl draws from
        // it later, so the rows it needs must be its own by the time Load_Table returns.
        bowl->Load_Table(&table, today);
        return *bowl;
    }
    static int Held(int code) { return ItemManager::instance()->Get_ItemInfo(code)->m_iItemCount; }
    static std::string Saved(const char* key) { return SaveManager::instance()->Get_GeneralInfo(key); }
    // Every slot holds its table prize; `receivable` lists the slots still to be won.
    static void SetPack(UI_Yarnbowl& bowl, const std::vector<int>& codes, const std::vector<int>& receivable) {
        Yarnbowl& state = *bowl.DataController();
        // The loop runs over all 17 slots, so codes needs at least that many entries. The lists
        // are written directly, without the bowl's own checks, which is how the tests can build
        // damaged packs.
        for (int slot = 0; slot < Yarnbowl::kSlotCount; ++slot) {
            state.m_yarnbowlPack_itemCodeList[slot] = codes[slot];
            state.m_yarnbowlPack_reciveList[slot] =
                std::find(receivable.begin(), receivable.end(), slot) != receivable.end();
        }
        // The lists alone change just the memory; this call brings the save in line. There the
        // flag is reversed: a receivable slot is stored as "0" and a won one as "1".
        state.Refresh_SaveData();
    }
    static void SetPoints(UI_Yarnbowl& bowl, int points) {
        Yarnbowl& state = *bowl.DataController();
        // Update_Cost takes a change, not a total. A bowl that already holds 40 points is given
        // 960 to reach 1000, so points left by an earlier case do no harm.
        state.Update_Cost(points - state.CurrentCost());
    }
};

TEST_F(YarnbowlScreen, TheLoaderKeepsTheRowsThatCount) {
    Launch();
    const Json table = Json::array({
        Fill("5218", "45"), Fill("5218", "60"),                   // first feed row wins
        Fill("5001", "lots"), Fill("abc", "10"),                  // worthless or codeless: left out
        Fill("5227", "0"),                                        // a zero row gives way to the generated 30
        Gain(0, "S", kBatWings, 1, "20261231"),                   // last day today: still counts
        Gain(0, "S", kEarRibbon, 1, "20270331"),                  // slot 0 keeps its first counting row
        Gain(9, "A", kBlueRibbon, 1, "20261230"),                 // over yesterday
        Gain(9, "A", kEarRing, 1, "20270101"), Gain(9, "A", kPearl, 1, "20270401"),
        Gain(1, "S", kTwilight, 2), Gain(1, "A", kTwilight, 5),   // a code once per slot
        Gain("1", "B", "5209", "3", "soon"),                      // a last day that is no date
        Gain("1", "C", "x1", "3"), Gain("2", "", "5002", "n/a"),  // no code; a count that is no number
        Gain("2", "", "777777", "1"),                             // no such item
    });
    UI_Yarnbowl& bowl = NewBowl(table);

    struct PointCase {
        int code, points;
    };
    // The ribbon and the spirit have no Fill row and take generated points. The cotton's row is
    // dropped for its unreadable rate and nothing is generated in its place, hence 0.
    for (const PointCase& c : std::vector<PointCase>{{kMoonThread, 45},
                                                     {kRoseThread, 30},  // generated: a special thread
                                                     {kSpirit, 20},
                                                     {kEarRibbon, 50},
                                                     {kCotton, 0}}) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(bowl.FillPoints(c.code), c.points);
    }
    EXPECT_EQ(bowl.FillDatas().Keys().front(), kMoonThread);  // table rows before the generated ones

    // A slot without a group yields an empty list, so a missing slot shows as a failed comparison
    // instead of a null dereference.
    auto codes = [&](const char* slot) {
        const UI_Yarnbowl::Group* group = bowl.GainDatas().Find(slot);
        return group ? group->Keys() : std::vector<int>{};
    };
    EXPECT_EQ(codes("0"), std::vector<int>{kBatWings});
    // Of the three dated rows the first ended the day before kToday. Two remain, and just the
    // earlier one in table order is kept, as in slot 0.
    EXPECT_EQ(codes("9"), std::vector<int>{kEarRing});
    EXPECT_EQ(codes("1"), std::vector<int>{kTwilight});
    // The kept row is the first one for this code, with count 2; the later row with 5 is ignored
    // as a whole.
    EXPECT_EQ(TextOf(bowl.Get_Data(1, kTwilight)->Count()), "2");
    // An unreadable count does not cost a row its place, while an item code unknown to the item
    // table does.
    EXPECT_EQ(codes("2"), std::vector<int>{kStarCotton});
    EXPECT_EQ(bowl.Get_Data(3, kTwilight), nullptr);
    // The text comes from the row kept for slot 0: 20261231 is shown with a two-digit year and
    // dots.
    EXPECT_EQ(bowl.Get_CurrentSeasonEndDay(), "~ 26.12.31");
}

TEST_F(YarnbowlScreen, EachSchemeDrawsItsClassAndAClassWithoutRowsDrawsTheSlot) {
    Launch();
    struct DrawCase {
        const char* name;
        Json rows;  // slot 3's rows
        std::vector<double> draws;
        int want;
    };
    // The first value of an S to E draw is scaled to a thousand, so 0.080 is 80 and still S, and
    // 0.081 is 81 and already A. The A2 to D2 scheme is scaled to a hundred: 0.03 is 3, 0.33 is
    // 33. A further value picks the row where several remain: 0.6 of two rows is index 1, 0.99 of
    // three is index 2. N and empty rates take no class roll, just the pick.
    const std::vector<DrawCase> cases = {
        {"S at 80", {Gain(3, "S", kEarRibbon), Gain(3, "A", kBlueRibbon)}, {0.080}, kEarRibbon},
        {"A from 81", {Gain(3, "S", kEarRibbon), Gain(3, "A", kBlueRibbon)}, {0.081}, kBlueRibbon},
        {"E above 800", {Gain(3, "S", kEarRibbon), Gain(3, "E", kCotton), Gain(3, "E", kStarCotton)}, {0.801, 0.6},
         kStarCotton},
        {"C missing: any row", {Gain(3, "S", kEarRibbon), Gain(3, "A", kBlueRibbon), Gain(3, "E", kCotton)},
         {0.5, 0.99}, kCotton},
        {"A2 at 3", {Gain(3, "A2", kEarRing), Gain(3, "D2", kTwilight)}, {0.03}, kEarRing},
        {"D2 from 33", {Gain(3, "A2", kEarRing), Gain(3, "D2", kTwilight)}, {0.33}, kTwilight},
        {"B2 missing: any row", {Gain(3, "A2", kEarRing), Gain(3, "D2", kTwilight)}, {0.04, 0.0}, kEarRing},
        {"N among N", {Gain(3, "N", kPearl), Gain(3, "N", 6105), Gain(3, "", kCotton)}, {0.6}, 6105},
        {"empty among empty", {Gain(3, "", kCotton), Gain(3, "", kStarCotton), Gain(3, "N", kPearl)}, {0.0}, kCotton},
    };
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(c.name);
        UI_Yarnbowl& bowl = NewBowl(c.rows);
        // The script starts after the bowl is built, so its values belong to this one draw.
        engine::Random::Script(c.draws);
        int code = -1;
        UI_Yarnbowl::Row row = bowl.Get_RandomItem_fromGroupItemList(3, code);
        EXPECT_EQ(code, c.want);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(TextOf(row->Itemcode()), std::to_string(c.want));
        // An empty script proves how many values were used. In "S at 80" the class has a single
        // row, so no second value may be asked for.
        EXPECT_EQ(engine::Random::ScriptRemaining(), 0u);
        engine::Random::ClearScript();
    }

    // A slot without rows gives nothing; the season prize needs no roll.
    UI_Yarnbowl& bowl = NewBowl(Json::array({Gain(0, "S", kBatWings, 1, "20991231")}));
    int code = -1;
    EXPECT_EQ(bowl.Get_RandomItem_fromGroupItemList(5, code), nullptr);
    EXPECT_EQ(code, 0);
    // Storing code 0 closes the slot, so an empty slot can never be counted among those still to
    // be won.
    bowl.Refresh_ItemList_toSaveData(5, code);
    EXPECT_FALSE(bowl.DataController()->CanRecive_fromSlot(5));
    // This value is there to be left over: one value remaining afterwards shows that slot 0 was
    // settled without a roll.
    engine::Random::Script({0.99});
    bowl.Get_RandomItem_fromGroupItemList(0, code);
    EXPECT_EQ(code, kBatWings);
    EXPECT_EQ(engine::Random::ScriptRemaining(), 1u);
}

TEST_F(YarnbowlScreen, ManyReceivableSlotsFillTheStripAtRandomAndTheWinnerIsEntry20) {
    Launch();
    UI_Yarnbowl& bowl = NewBowl(PackTable(kSeventeen));
    std::vector<int> all(17);
    for (int i = 0; i < 17; ++i) all[i] = i;
    SetPack(bowl, kSeventeen, all);
    SetPoints(bowl, 1000);
    const int before = Held(kEarRibbon);

    // 23 picks of slot 0, then slot 0 leaves the draw (99 > 6), then the first of the rest.
    std::vector<double> draws(23, 0.0);
    draws.push_back(0.99);
    draws.push_back(0.0);
    engine::Random::Script(draws);
    ASSERT_TRUE(bowl.Recive_Item());

    // The strip is filled before the winner is known, and entry 20 is then overwritten. Slot 0
    // filled all 23 places, so the single different entry is the winner, slot 1.
    std::vector<int> strip(23, kBatWings);
    strip[20] = kEarRibbon;
    EXPECT_EQ(bowl.StripCodes(), strip);
    EXPECT_EQ(bowl.LastWonSlot(), 1);
    EXPECT_EQ(Held(kEarRibbon), before + 2);
    EXPECT_EQ(bowl.DataController()->CurrentCost(), 0);
    EXPECT_EQ(Saved(Yarnbowl::m_yarnbowlItemReciveKey), "0,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0");

    // The roulette only shows the prize: once it stops nothing more is granted.
    H().Step(400);
    EXPECT_EQ(Held(kEarRibbon), before + 2);
}

TEST_F(YarnbowlScreen, FewReceivableSlotsOpenTheStripInSlotOrder) {
    Launch();
    UI_Yarnbowl& bowl = NewBowl(PackTable(kSeventeen, 3));
    SetPack(bowl, kSeventeen, {4, 7, 12});
    SetPoints(bowl, 1040);

    // Three slots take the first three of the 23 places, which leaves 20 to fill. Slot 0 is not
    // receivable, so no roll is made for it, and 0.5 of three slots is index 1, slot 7.
    engine::Random::Script([] {  // the fill, then the winner
        std::vector<double> d(20, 0.0);
        d.push_back(0.5);
        return d;
    }());
    const int before = Held(kSeventeen[7]);
    ASSERT_TRUE(bowl.Recive_Item());
    const std::vector<int>& strip = bowl.StripCodes();
    ASSERT_EQ(strip.size(), 23u);
    // The extra parentheses around the expected list keep its commas from being read as separators
    // of the macro's arguments.
    EXPECT_EQ(std::vector<int>(strip.begin(), strip.begin() + 3),
              (std::vector<int>{kSeventeen[4], kSeventeen[7], kSeventeen[12]}));
    EXPECT_EQ(strip[20], kSeventeen[7]);
    // The counts run parallel to the codes, so the winner's entry has to be replaced in both
    // lists. A draw costs 1000 points, and 40 of the 1040 stay.
    EXPECT_EQ(bowl.StripCounts()[20], 3);
    EXPECT_EQ(Held(kSeventeen[7]), before + 3);
    EXPECT_EQ(bowl.DataController()->CurrentCost(), 40);
    EXPECT_FALSE(bowl.DataController()->CanRecive_fromSlot(7));
    EXPECT_TRUE(bowl.DataController()->CanRecive_fromSlot(4));
}

TEST_F(YarnbowlScreen, TheLastSlotIsWonWithoutRouletteAndThePackIsDrawnAgain) {
    Launch();
    UI_Yarnbowl& bowl = NewBowl(PackTable(kSeventeen));
    SetPack(bowl, kSeventeen, {0});
    SetPoints(bowl, 1000);
    const int before = Held(kBatWings);
    // No script is needed: with one slot open the winner is certain, and in the redraw each slot
    // has a single row.
    ASSERT_TRUE(bowl.Recive_Item());
    EXPECT_EQ(Held(kBatWings), before + 2);
    EXPECT_TRUE(LogContains("The last prize of the pack"));
    // Drawn again: every slot receivable with its prize.
    EXPECT_EQ(Saved(Yarnbowl::m_yarnbowlItemReciveKey), "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0");
    EXPECT_EQ(bowl.DataController()->GetItemCode_fromSlot(16), kStarCotton);
}

TEST_F(YarnbowlScreen, ADamagedPackIsMendedBeforeTheDraw) {
    Launch();
    struct MendCase {
        const char* name;
        std::vector<int> codes;       // saved slot codes
        std::vector<int> receivable;  // saved receivable slots
        Json table;
        bool won;
        int wantSlot, wantCode;
    };
    std::vector<int> goneFromRow = kSeventeen;
    goneFromRow[3] = kCotton;  // an item the slot's rows no longer hold
    Json noSlot3 = PackTable(kSeventeen);
    // PackTable adds its rows in slot order, so index 3 is the row of slot 3.
    noSlot3.erase(3);
    // In the first case slot 3 is redrawn from kCotton to kEarRing and then won. In the second it
    // has nothing to draw and closes, which leaves no open slot, so the whole pack is drawn again
    // as in the third case and slot 0 wins.
    const std::vector<MendCase> cases = {
        {"a receivable slot whose row is gone is drawn again", goneFromRow, {3}, PackTable(kSeventeen), true, 3,
         kEarRing},
        {"a receivable slot without rows is left empty and the pack drawn again", kSeventeen, {3}, noSlot3, true, 0,
         kBatWings},
        {"nothing receivable: the pack is drawn again", kSeventeen, {}, PackTable(kSeventeen), true, 0, kBatWings},
    };
    for (const MendCase& c : cases) {
        SCOPED_TRACE(c.name);
        UI_Yarnbowl& bowl = NewBowl(c.table);
        SetPack(bowl, c.codes, c.receivable);
        SetPoints(bowl, 1000);
        // Eighty zeros are more than the draw uses. A roll of 0 keeps slot 0 in, and a pick of 0
        // takes the first open slot.
        engine::Random::Script(std::vector<double>(80, 0.0));  // slot 0 stays in and wins when it can
        // The inventory carries over from case to case, and kBatWings is won in two of them, so
        // the count is read anew each time.
        const int before = Held(c.wantCode);
        EXPECT_EQ(bowl.Recive_Item(), c.won);
        engine::Random::ClearScript();
        EXPECT_EQ(bowl.LastWonSlot(), c.wantSlot);
        EXPECT_EQ(Held(c.wantCode), before + 2);
        // kCotton was the outdated code in slot 3; it must be replaced before the strip is built,
        // or the player would see a prize that cannot be won.
        EXPECT_EQ(std::count(bowl.StripCodes().begin(), bowl.StripCodes().end(), kCotton), 0);
    }
}

TEST_F(YarnbowlScreen, ARefusedPackSpendsNothing) {
    Launch();
    std::vector<int> codes = kSeventeen;
    codes[5] = kCotton10;
    Json table = PackTable(codes);
    UI_Yarnbowl& bowl = NewBowl(table);
    SetPack(bowl, codes, {5});
    SetPoints(bowl, 1000);
    ItemManager::instance()->Add_Item(kCotton, 999);  // the cotton is full: the pack is refused
    // The held amount is read back instead of taken as 999, since the full stock may be a
    // different number. Removing exactly this amount later brings the cotton to 0.
    const int cotton = Held(kCotton);
    EXPECT_FALSE(bowl.Recive_Item());
    EXPECT_EQ(Held(kCotton), cotton);
    EXPECT_EQ(bowl.DataController()->CurrentCost(), 1000);
    EXPECT_TRUE(bowl.DataController()->CanRecive_fromSlot(5));

    // With room, the pack is unpacked as many times as the slot counts.
    ItemManager::instance()->Remove_Item(kCotton, cotton);
    // The refusal left the points and the open slot untouched, so the same bowl can draw again
    // without being set up anew. The slot grants 2 packs of 10 cotton, which gives 20, and the
    // pack item itself is not kept.
    ASSERT_TRUE(bowl.Recive_Item());
    EXPECT_EQ(Held(kCotton), 20);
    EXPECT_EQ(Held(kCotton10), 0);
}

}  // namespace

namespace {

// The shipped screen, fed by tapping its cells as a player does.
TEST_F(YarnbowlScreen, FeedingCarriesThePointsOverAndDrawsAtMostOnePrize) {
    struct FeedCase {
        const char* name;
        int points;
        std::vector<int> basket;  // cells tapped, in order
        int wantPoints, wantWon;
    };
    // The ribbon feeds 50 points and the moon thread 45. So 990 + 50 = 1040 pays for one prize and
    // leaves 40, while 400 + 50 + 45 = 495 pays for none. With 2000 points two prizes would be
    // affordable, but one press of Fill draws just one.
    const std::vector<FeedCase> cases = {
        {"990 and an accessory", 990, {kEarRibbon}, 40, 1},
        {"1000 and an empty basket", 1000, {}, 0, 1},
        {"short of 1000", 400, {kEarRibbon, kMoonThread}, 495, 0},
        {"2000 and an empty basket", 2000, {}, 1000, 1},
    };
    for (const FeedCase& c : cases) {
        SCOPED_TRACE(c.name);
        FreshSave();
        // The clock is set before Launch because the season of the shipped table depends on the
        // date.
        engine::DeviceClock::SetFixedUtc(engine::DateTime(2026, 12, 15, 10, 0, 0, engine::DateTimeKind::Utc));
        Launch();
        // The points are written while the screen is still closed, so that opening it starts from
        // them.
        ASSERT_TRUE(SaveManager::instance()->Save_GeneralInfo(Yarnbowl::m_yarnbowlCostKey, std::to_string(c.points)));
        ItemManager::instance()->Add_Item(kEarRibbon, 1);
        ItemManager::instance()->Add_Item(kMoonThread, 1);
        H().Find(kScreen)->SetActive(true);
        H().Step();
        UI_Yarnbowl* bowl = Get<UI_Yarnbowl>(kScreen);
        ASSERT_NE(bowl, nullptr);
        for (int code : c.basket) ASSERT_TRUE(H().Tap(std::string(kScreen) + "/Inventory/Feed_" + std::to_string(code)));
        ASSERT_TRUE(H().Tap(std::string(kScreen) + "/Basket/Fill"));
        H().Step();
        EXPECT_EQ(bowl->DataController()->CurrentCost(), c.wantPoints);
        EXPECT_EQ(Saved(Yarnbowl::m_yarnbowlCostKey), std::to_string(c.wantPoints));
        int won = 0;
        // Each closed slot adds 1. This equals the number of prizes won because the pack opens
        // with all slots receivable and one win is not enough to trigger a redraw.
        for (int slot = 0; slot < Yarnbowl::kSlotCount; ++slot) won += !bowl->DataController()->CanRecive_fromSlot(slot);
        EXPECT_EQ(won, c.wantWon);
        // Fed items are used up even when the points fall short of a prize, as in the third case.
        for (int code : c.basket) EXPECT_EQ(Held(code), 0) << code;
        EXPECT_EQ(bowl->ChangeCost(), 0);
        // The emptied basket is put away unless the bowl is still full.
        EXPECT_EQ(H().Find(std::string(kScreen) + "/Basket")->activeSelf(), c.wantPoints >= 1000);
    }
}

}  // namespace

namespace {

TEST_F(YarnbowlScreen, OpeningMendsASavedPackOfTheWrongLengthAndClosesWithoutAGrandPrize) {
    engine::DeviceClock::SetFixedUtc(engine::DateTime(2026, 12, 15, 10, 0, 0, engine::DateTimeKind::Utc));
    FreshSave();
    Launch();
    // The list has 16 codes and the flags below have 3 entries, so neither fits the 17 slots.
    ASSERT_TRUE(SaveManager::instance()->Save_GeneralInfo(Yarnbowl::m_yarnbowlItemCodesKey,
                                                          "6129,6119,5209,5203,5285,5286,5209,6120,1602,6108,5302,901,"
                                                          "6113,5002,5221,1603"));
    ASSERT_TRUE(SaveManager::instance()->Save_GeneralInfo(Yarnbowl::m_yarnbowlItemReciveKey, "1,1,1"));
    Launch();  // the state loads once, at the start
    H().Find(kScreen)->SetActive(true);
    H().Step();
    const std::vector<std::string> codes = engine::Split(Saved(Yarnbowl::m_yarnbowlItemCodesKey), ',');
    ASSERT_EQ(codes.size(), 17u);
    EXPECT_EQ(codes[0], "6129");
    for (const std::string& code : codes) EXPECT_NE(code, "0");
    // The three received marks are not carried over: the mended pack starts with every slot still
    // to be won.
    EXPECT_EQ(Saved(Yarnbowl::m_yarnbowlItemReciveKey), "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0");

    // A table whose season prizes have all run out: the screen closes at once.
    engine::DeviceClock::SetFixedUtc(engine::DateTime(2031, 1, 5, 10, 0, 0, engine::DateTimeKind::Utc));
    // Slot 0's one row ended on 20301231, five days before the clock set here. Slot 1 still has a
    // valid row, so the screen closes for want of a season prize and not because the table is
    // empty.
    UsePackagedTable("JsonYarnBowlData", Json::array({Gain(0, "S", kBatWings, 1, "20301231"), Gain(1, "S", kCotton)}));
    Launch();
    H().Find(kScreen)->SetActive(true);
    H().Step();
    EXPECT_FALSE(Active(kScreen));
    EXPECT_TRUE(LogContains("no grand prize"));
}

}  // namespace

namespace {

TEST_F(YarnbowlScreen, BesideOtherSlotsTheGrandPrizeStaysInSevenDrawsOfAHundred) {
    Launch();
    struct StayCase {
        double roll, pick;
        int wantSlot;
    };
    // The roll is scaled to a hundred, and 0 to 6 keep slot 0 in the draw, seven values in all. At
    // 0.06 both slots remain and the pick decides: 0.0 takes slot 0, 0.99 takes slot 3. At 0.07
    // slot 0 is out and slot 3 wins without a pick.
    for (const StayCase& c : std::vector<StayCase>{{0.06, 0.0, 0}, {0.07, 0.0, 3}, {0.06, 0.99, 3}, {0.99, 0.0, 3}}) {
        SCOPED_TRACE(c.roll);
        UI_Yarnbowl& bowl = NewBowl(PackTable(kSeventeen));
        // A win closes its slot and costs 1000 points, so pack and points are set afresh for each
        // case.
        SetPack(bowl, kSeventeen, {0, 3});
        SetPoints(bowl, 1000);
        std::vector<double> draws(21, 0.0);  // the strip's fill after its two slots
        draws.push_back(c.roll);
        draws.push_back(c.pick);  // with slot 0 gone one slot is left and no pick is drawn
        engine::Random::Script(draws);
        ASSERT_TRUE(bowl.Recive_Item());
        // Where slot 0 dropped out, the pick is still waiting in the script; it is cleared so that
        // the next case starts with its own values.
        engine::Random::ClearScript();
        EXPECT_EQ(bowl.LastWonSlot(), c.wantSlot);
    }
}

}  // namespace
