// The brewing cup's recipe matching and the roasting leaves' pictures, on
// recipe tables of the test's own.
#include <gtest/gtest.h>

#include <map>

#include "game/core/time_manager.h"
#include "game/items/item_manager.h"
#include "game/items/save_manager.h"
#include "game/production/kitchen_manufactory.h"
#include "game/production/tea_animation.h"
#include "game/production/ui_kitchen.h"
#include "tests/ui/main/main_scene_test.h"

namespace {

constexpr int kLeaf = 5001, kWater = 5002, kApple = 5003, kPeach = 5004, kMilk = 5005, kHeart = 5006;
// The three fallback drinks and the heart drink, which Brew hands to the matcher. They differ from
// each other and from the row keys, so a result tells which path produced it.
constexpr int kNothingTwo = 3092, kNothingThree = 3091, kNothingFour = 3093, kHeartDrink = 3102;

// Gives the matcher an item's category. A code outside the table, such as the 0 of an empty
// position, yields an empty string instead of throwing.
std::string SubInfoOf(int code) {
    static const std::map<int, std::string> kSubInfo = {
        {kLeaf, "leaf"}, {kWater, "water"}, {kApple, "fruit"}, {kPeach, "fruit"}, {kMilk, "milk"}, {kHeart, "heart"}};
    const auto found = kSubInfo.find(code);
    return found == kSubInfo.end() ? std::string() : found->second;
}

// One recipe as the matcher sees it. Fixed materials and categories together make up its layers,
// so {kLeaf} with {"fruit"} is a two-layer drink. A second recipe for the same drink uses the
// negated code as its key, because the dictionary holds one entry per key.
struct Row {
    int key;
    std::vector<int> materials;
    std::vector<std::string> categories;
};

// One cup and the rows it is matched against. Position 4 is the bottom here, and count is given
// separately from positions, so a case can describe a cup with a gap.
struct MatchCase {
    const char* what;
    std::vector<Row> rows;           // in file order
    std::array<int, 5> positions;    // codes of positions 0..4
    int count;                       // filled layers counted from the bottom
    // No value means that nothing is brewed, which is different from brewing a fallback drink.
    std::optional<int> expected;
};

// Builds the dictionary and, beside it, the list of keys in row order, since the matcher needs to
// know which row came first. Keys within one case must differ: emplace would keep the first row
// while order would name the key twice.
std::optional<int> Brew(const MatchCase& c) {
    Area_Kitchen::RecipeDict recipes;
    std::vector<int> order;
    for (const Row& row : c.rows) {
        Area_Kitchen::KitchenRecipeData data;
        data.m_iCodeList = row.materials;
        data.m_strCategoryList = row.categories;
        recipes.emplace(row.key, data);
        order.push_back(row.key);
    }
    CupMatch cup;
    cup.positions = c.positions;
    cup.count = c.count;
    cup.nothingTwo = kNothingTwo;
    cup.nothingThree = kNothingThree;
    cup.nothingFour = kNothingFour;
    cup.heartTeaItem = kHeart;
    cup.heartTeaDrink = kHeartDrink;
    return Match_Beverage(cup, recipes, order, SubInfoOf);
}

TEST(KitchenCupMatch, LayersGiveTheirDrinkOrTheFallback) {
    // The rows ask for one layer (water), two (leafTea, fruitTea, twoFruits) and three (heartRow).
    // The cases below rely on these sizes when they expect a row to be passed over.
    const Row water{3001, {}, {"water"}};
    const Row leafTea{3002, {kLeaf}, {"water"}};
    const Row fruitTea{3003, {kLeaf}, {"fruit"}};
    const Row twoFruits{3004, {}, {"fruit", "fruit"}};
    const Row heartRow{3005, {kHeart, kMilk, kWater}, {}};
    // The heart cases turn on position and row size. Heart over milk and water gives kHeartDrink
    // when a three-layer row is present, even though heartRow lists exactly those layers, but
    // kNothingThree when the one-layer water row is alone. With heart at the bottom, its own row
    // 3006 wins. In the gap case water lies at the bottom and count is 1, yet the water row is not
    // taken and the two-layer fallback comes out.
    const MatchCase cases[] = {
        {"empty cup brews nothing", {water}, {0, 0, 0, 0, 0}, 0, std::nullopt},
        {"one water layer", {water}, {0, 0, 0, 0, kWater}, 1, 3001},
        {"two layers, no row", {water}, {0, 0, 0, kLeaf, kMilk}, 2, kNothingTwo},
        {"three layers, no row", {water}, {0, 0, kLeaf, kMilk, kWater}, 3, kNothingThree},
        {"four layers, no row", {water}, {0, kApple, kLeaf, kMilk, kWater}, 4, kNothingFour},
        {"five layers, no row", {water}, {kPeach, kApple, kLeaf, kMilk, kWater}, 5, kNothingFour},
        {"material then category", {fruitTea}, {0, 0, 0, kLeaf, kApple}, 2, 3003},
        {"category then material", {fruitTea}, {0, 0, 0, kApple, kLeaf}, 2, 3003},
        {"two equal categories met by two fruits", {twoFruits}, {0, 0, 0, kApple, kPeach}, 2, 3004},
        {"two equal categories need two fruits", {twoFruits}, {0, 0, 0, kApple, kWater}, 2, kNothingTwo},
        {"first row of the file wins", {leafTea, fruitTea}, {0, 0, 0, kLeaf, kWater}, 2, 3002},
        {"a second recipe gives the drink", {{3002, {kLeaf}, {"fruit"}}, {-3002, {kMilk}, {"water"}}},
         {0, 0, 0, kMilk, kWater}, 2, 3002},
        {"heart cuts off and a row of n was tried", {heartRow}, {0, 0, kHeart, kMilk, kWater}, 3, kHeartDrink},
        {"heart with no row of n keeps the count's fallback", {water}, {0, 0, kHeart, kMilk, kWater}, 3,
         kNothingThree},
        {"heart at the bottom still matches its own row", {{3006, {kMilk, kHeart}, {}}}, {0, 0, 0, kMilk, kHeart},
         2, 3006},
        {"a gap: only the layers from the bottom count", {water}, {0, kLeaf, kMilk, 0, kWater}, 1, kNothingTwo},
    };
    // EXPECT lets the remaining cases run after a mismatch, and the printed text names the one
    // that failed.
    for (const MatchCase& c : cases) EXPECT_EQ(Brew(c), c.expected) << c.what;
}

// An angle in degrees given to freshly reset leaves, and the picture it should select. No value
// means that Turn reports no picture for that angle.
struct TurnCase {
    bool forward;
    float angle;
    std::optional<int> picture;
};

TEST(KitchenTeaAnimation, SectorsOfThirtySixDegreesAndRestNearZero) {
    // Rest covers half a sector, 18 degrees, on either side of zero: 17.9 and 355 give picture 0,
    // while 20 gives picture 1. An angle of 60 lies in the second sector, and leaves that have not
    // passed the first one report nothing. Mirrored, 340 is 20 degrees into the turn and starts
    // with picture 3.
    const TurnCase cases[] = {
        {true, 5.f, 0},     {true, 355.f, 0},   {true, 17.9f, 0},  {true, 20.f, 1},
        {true, 60.f, std::nullopt},             {false, 340.f, 3}, {false, 2.f, 0},
    };
    for (const TurnCase& c : cases) {
        // Turn depends on the turns before it, so each case needs its own leaves; a shared object
        // would carry the last sector into the next case.
        TeaAnimation leaves;
        leaves.Reset_Turn();
        EXPECT_FLOAT_EQ(leaves._term, 36.f);
        EXPECT_EQ(leaves.Turn(c.angle, c.forward), c.picture) << c.angle << (c.forward ? " forward" : " mirrored");
    }
}

TEST(KitchenTeaAnimation, ForwardTurnCyclesThroughThreePictures) {
    TeaAnimation leaves;
    leaves.Reset_Turn();
    std::vector<int> shown;
    // The nine angles run from 20 to 308, one in each sector outside the rest zone. The next would
    // be 344, past the limit of 342 where rest begins again, and would add a picture 0 to the
    // list.
    for (float a = 20.f; a < 342.f; a += 36.f)
        if (const std::optional<int> picture = leaves.Turn(a, true)) shown.push_back(*picture);
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 1, 2, 3, 1, 2, 3}));
}

// ---- the cup in the shipped scene --------------------------------------------------

class KitchenCup : public ui_test::MainScene {
protected:
    // Begins with an empty save and stocked ingredients. Tests that check a restart call Launch
    // directly afterwards, since Relaunch would add stock again and hide a change in the counts.
    void Start() {
        FreshSave();
        Relaunch();
    }
    void Relaunch() {
        Launch();
        // Coffee is left out on purpose of the stock: the out of stock refusal below depends on
        // it.
        for (const char* name : {"Greentea_Leaf", "Milk", "Sugar", "Lemon"}) ItemManager::instance()->Add_Item(Info(name), 5);
    }
    static ItemManager::ItemInfoPtr Info(const std::string& name) { return ItemManager::instance()->Get_ItemInfo(name); }
    static int Code(const std::string& name) { return Info(name)->m_iItemCode; }
    // Looked up on each call, so after a Launch the tests talk to the new scene's cup and not to
    // one kept from before.
    static Kitchen_Manufactory* Cup() { return engine::FindObjectOfType<Kitchen_Manufactory>(true); }
    // Takes items as a display tap does: the record is written after each.
    static void Take(std::initializer_list<const char*> names) {
        for (const char* name : names) EXPECT_TRUE(Cup()->DisplaySlot_Clicked(Info(name), {})) << name;
    }
    // Reads the text without asking whether the toast is visible. A silent refusal is therefore
    // recognised by the text staying what it was before the tap.
    std::string Toast() { return TextAt(std::string(ui_test::kToast) + "/Text"); }
    // Lists all five positions whatever the cup's size. A smaller cup uses the first ones: Cup0
    // has its bottom at position 1, Cup1 at 2 and Cup3 at 4.
    static std::vector<int> Layers() {
        std::vector<int> codes;
        for (int p = 0; p < 5; ++p) codes.push_back(Cup()->LayerCode(p));
        return codes;
    }
};

TEST_F(KitchenCup, ALargerCupMovesTheLayersDownByOnePosition) {
    Start();
    Take({"Cup0", "Greentea_Leaf", "Milk"});
    ASSERT_EQ(Layers(), (std::vector<int>{Code("Milk"), Code("Greentea_Leaf"), 0, 0, 0}));
    Take({"Cup3"});
    EXPECT_EQ(Layers(), (std::vector<int>{0, Code("Milk"), Code("Greentea_Leaf"), 0, 0}));
    // The leaf moved from position 1 to 2, but the bottom of Cup3 is position 4. The count runs up
    // from the bottom and stops at the first empty layer, so it is 0 although two layers remain.
    EXPECT_EQ(Cup()->Get_UseSlot_Count(), 0);
    Take({"Sugar"});
    // The next pour goes to the empty bottom, not on top of the shifted layers, which leaves
    // position 3 as a gap and brings the count to 1.
    EXPECT_EQ(Cup()->LayerCode(4), Code("Sugar"));
    EXPECT_EQ(Cup()->Get_UseSlot_Count(), 1);
}

TEST_F(KitchenCup, ASmallerCupKeepsOnlyWhatTheOneShiftLeavesInside) {
    Start();
    Take({"Cup3", "Greentea_Leaf", "Milk", "Sugar"});
    ASSERT_EQ(Cup()->Get_UseSlot_Count(), 3);
    Take({"Cup0"});
    // In Cup3 the leaf stood at 4, milk at 3 and sugar at 2. One step up puts them at 3, 2 and 1,
    // and Cup0 has only positions 0 and 1, so sugar alone is kept.
    EXPECT_EQ(Layers(), (std::vector<int>{0, Code("Sugar"), 0, 0, 0}));
}

// A pour that must fail after the pours in before. A null toast stands for the item's own name
// being shown, which is a different case from the empty text.
struct Refusal {
    const char* what;
    std::vector<const char*> before;
    const char* item;
    const char* toast;  // "" for a silent refusal
};

TEST_F(KitchenCup, PoursAreRefused) {
    const Refusal cases[] = {
        {"no cup: the name shows", {}, "Milk", nullptr},
        {"second hot water", {"Cup1", "Water_Hot"}, "Water_Hot", "toast_0101"},
        {"same ingredient twice", {"Cup1", "Milk"}, "Milk", ""},
        {"full three-layer cup", {"Cup1", "Milk", "Sugar", "Lemon"}, "Greentea_Leaf", "system_0345"},
        {"full two-layer cup, silently", {"Cup0", "Milk", "Sugar"}, "Lemon", ""},
        {"out of stock", {"Cup1"}, "Coffee", "toast_0102"},
    };
    for (const Refusal& c : cases) {
        Start();
        // These pours only prepare the cup, so a failure here ends the test instead of letting the
        // refusal be judged on the wrong cup.
        for (const char* name : c.before) ASSERT_TRUE(Cup()->DisplaySlot_Clicked(Info(name), {})) << c.what;
        const std::vector<int> before = Layers();
        // Taken after the preparing pours, because those may have changed the text as well.
        const std::string toastBefore = Toast();
        // The callback has to run for a refused pour too, not just for an accepted one.
        bool released = false;
        EXPECT_FALSE(Cup()->DisplaySlot_Clicked(Info(c.item), [&] { released = true; })) << c.what;
        EXPECT_TRUE(released) << c.what;
        EXPECT_EQ(Layers(), before) << c.what;
        // The null test must come before the look at the first character, since a null toast
        // cannot be dereferenced.
        const std::string shown = !c.toast ? Info(c.item)->m_strKorName
                                  : *c.toast ? Popups()->GetOutputContext(c.toast) : toastBefore;
        EXPECT_EQ(Toast(), shown) << c.what;
    }
}

TEST_F(KitchenCup, ARestartPutsEachLayerBackAtItsPositionWithoutTakingStock) {
    Start();
    Take({"Cup3", "Water_Hot", "Greentea_Leaf", "Milk"});
    Take({"Cup1"});  // the one shift lifts the layers to positions 1..2 and drops the top one
    Take({"Sugar"});
    const std::vector<int> before = Layers();
    // Read after the pours have been paid for. If the restore took stock again, the count after
    // Launch would be lower than this.
    const int milk = Info("Milk")->m_iItemCount;
    Launch();
    ASSERT_NE(Cup(), nullptr);
    EXPECT_EQ(Cup()->CUPCODE(), Code("Cup1"));
    EXPECT_EQ(Layers(), before);
    EXPECT_EQ(Info("Milk")->m_iItemCount, milk);
}

TEST_F(KitchenCup, ARestoredIngredientOutOfStockStaysOut) {
    Start();
    Take({"Cup1", "Lemon", "Milk"});
    // Lemon was poured first and is the bottom layer of Cup1, at position 2. Taking away the
    // remaining stock makes its restore fail while milk can still return.
    ItemManager::instance()->Remove_Item(Code("Lemon"));
    Launch();
    // Milk comes back at its recorded position 1 and does not sink into the place lemon left
    // empty.
    EXPECT_EQ(Layers(), (std::vector<int>{0, Code("Milk"), 0, 0, 0}));
    EXPECT_EQ(Toast(), Popups()->GetOutputContext("toast_0102"));
}

TEST_F(KitchenCup, AWashedOrBrewedCupIsEmptyAfterARestart) {
    for (bool brew : {false, true}) {
        Start();
        Take({"Cup0", "Water_Hot"});
        if (brew) engine::FindObjectOfType<UI_Kitchen>(true)->OnButtonCooking();
        else Cup()->Reset_Manufactory();
        // Checked before the restart, so the record must already be cleared by the wash or the
        // brew itself.
        EXPECT_EQ(SaveManager::instance()->Get_KichenManufactoryInfo(), std::vector<int>(6, 0));
        Launch();
        EXPECT_FALSE(Cup()->HasCup()) << (brew ? "brewed" : "washed");
        EXPECT_EQ(Layers(), std::vector<int>(5, 0));
    }
}

TEST_F(KitchenCup, ThePouringStandsStillWhileTheGameIsPaused) {
    Start();
    engine::GameObject* screen = engine::FindObjectOfType<UI_Kitchen>(true)->gameObject();
    screen->SetActive(true);
    Take({"Cup0"});
    TimeManager::instance()->Pause();
    Take({"Water_Hot"});
    // Position 1 is the bottom of the two-layer Cup0, where the first pour lands.
    Kitchen_ManufactorySlot* bottom = Cup()->Layer(1).get();
    ASSERT_NE(bottom, nullptr);
    H().Step(10);
    // The pour itself was accepted during the pause; only the rising picture waits. Ten steps
    // leave it at exactly zero, and it reaches its full height after Resume.
    EXPECT_EQ(bottom->PictureHeight(), 0.f);
    TimeManager::instance()->Resume();
    H().Step(60);
    EXPECT_FLOAT_EQ(bottom->PictureHeight(), bottom->m_fMatHeight);
}

}  // namespace
