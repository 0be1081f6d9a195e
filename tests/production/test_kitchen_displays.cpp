// The kitchen's ingredient displays in scene "Main" as shipped, from a new
// game: pours tapped on the slots, swaps in relocation mode, the shop's
// automatic placement and the records written back.
#include <gtest/gtest.h>

#include <optional>

#include "game/items/item_manager.h"
#include "game/items/save_manager.h"
#include "game/production/area_kitchen.h"
#include "game/production/kitchen_display.h"
#include "game/ui/main/area_manager.h"
#include "tests/ui/main/main_scene_test.h"

namespace {

using Codes = std::vector<int>;

// Codes of shipped items, in contrast to kUnknown, which has no item and serves to test how a bad
// record is handled.
constexpr int kCup0 = 1901, kWaterHot = 1001, kHeartTea = 1614, kMilk = 1002, kGreentea = 1101, kSugar = 1201,
              kLemon = 1501, kStrawberry = 1502, kUnknown = 424242;

// A display's record always has twelve slots. The cases write only the leading ones, so
// Row({kCup0}) is the teacup followed by eleven zeros.
Codes Row(Codes codes) {
    codes.resize(12, 0);
    return codes;
}

class KitchenDisplays : public ui_test::MainScene {
protected:
    KitchenDisplays() { m_season = "none"; }
    // A new game with the view on the kitchen.
    void Open() {
        FreshSave();
        Launch();
        // The first relocation's how-to page would cover the displays.
        SaveManager::instance()->Save_DisplayHowTo(SaveManager::AREA::ITEM_RE);
        AreaManager::instance()->Change_Area(AreaManager::Area_Flag::Kitchen);
        H().Step(40);
    }
    static Area_Kitchen& Kitchen() { return *engine::FindObjectOfType<Area_Kitchen>(); }
    static Kitchen_Display& Displays() { return *engine::FindObjectOfType<Kitchen_Display>(); }
    static std::string Slot(int i) { return "AreaManager/Kitchen/Display/Slot" + std::to_string(i); }
    static Codes Record(int display) { return SaveManager::instance()->Get_KichenDisplayInfo(display); }
    void Show(int display, const Codes& codes) {
        ASSERT_TRUE(SaveManager::instance()->Save_KichenDisplayInfo(display, Row(codes)));
        Kitchen().Change_Display(display);
        H().Step();
    }
    void Tap(const std::string& path) {
        std::string why;
        ASSERT_TRUE(H().Tap(path, &why)) << path << ": " << why;
        H().Step();
    }
    // Shows display `display` and taps one of its slots.
    void TapOn(int display, int slot) {
        Kitchen().Change_Display(display);
        H().Step();
        Tap(Slot(slot));
    }
    std::string Toast() {
        engine::GameObject* toast = H().Find(ui_test::kToast);
        return toast && toast->activeInHierarchy() ? TextAt(std::string(ui_test::kToast) + "/Text") : "";
    }
    void HideToast() {
        if (engine::GameObject* toast = H().Find(ui_test::kToast)) toast->SetActive(false);
    }
    static std::string Text(const char* code) { return PopupManager::instance()->GetOutputContext(code); }
    static ItemManager::ItemInfoPtr Info(int code) { return ItemManager::instance()->Get_ItemInfo(code); }
};

// ---- pouring ---------------------------------------------------------------------------

struct PourCase {
    const char* name;
    int code;
    // Set after the teacup has been paid for, so the case starts from exactly this amount.
    int dollars;            // after the cup was paid for
    int stock;              // added to a counted ingredient's stock; hearts for heart drops
    std::optional<int> maximum;  // the item's maximum count, when the case changes it
    bool poured;
    int dollarsAfter;
    // The cases write -1 for an unlimited item, and the test then compares with the count read
    // before the tap.
    int stockAfter;         // the count after the tap (unlimited: unchanged)
    const char* toast;      // "" for none
};

TEST_F(KitchenDisplays, APourPaysItsUsePriceAndTakesOneOfACountedStock) {
    // Hot water costs 10 per pour: 500 dollars become 490, while 5 are too few and stay 5. The
    // leaf costs no dollars but one of its stock, 3 to 2. Sugar with its maximum set to 0 keeps
    // both of its 2, and five hearts become four.
    const PourCase cases[] = {
        {"unlimited hot water, use price 10", kWaterHot, 500, 0, std::nullopt, true, 490, -1, ""},
        {"too few dollars for the use price", kWaterHot, 5, 0, std::nullopt, false, 5, -1, "toast_0001"},
        {"a counted leaf takes one", kGreentea, 500, 3, std::nullopt, true, 500, 2, ""},
        {"a counted leaf out of stock", kGreentea, 500, 0, std::nullopt, false, 500, 0, "toast_0102"},
        {"a maximum of 0 is never taken", kSugar, 500, 2, 0, true, 500, 2, ""},
        {"heart drops spend a heart", kHeartTea, 500, 5, std::nullopt, true, 500, 4, ""},
    };
    for (const PourCase& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        ItemManager* items = ItemManager::instance();
        // Enough for the teacup, whose price of 100 leaves 900. A cup has to stand ready before an
        // ingredient can be poured.
        items->SetDollar(1000);
        Tap(Slot(0));  // the teacup stands first on a new game's shelf
        ASSERT_TRUE(Kitchen().Manufactory_Contain(kCup0));
        EXPECT_EQ(items->Dollar(), 900) << "the teacup's use price";
        if (c.code == kHeartTea) {
            // Hearts are a currency with a setter of their own, and the heart item's count follows
            // them, which is how the stock check below can cover this case too.
            items->SetHeart(c.stock);
        } else if (c.stock > 0) {
            items->Add_Item(c.code, static_cast<uint32_t>(c.stock));
        }
        if (c.maximum) Info(c.code)->m_iItemMaxCount = *c.maximum;
        items->SetDollar(c.dollars);
        // Read after the stock was added, so it is the count right before the pour.
        const int before = Info(c.code)->m_iItemCount;
        // Puts the ingredient into slot 1 of the shelf. The cup that was already taken stays in
        // place, as the record of the display is separate from it.
        Show(0, {kCup0, c.code});
        HideToast();

        Tap(Slot(1));
        // A refused pour must leave the cup, the dollars and the stock as they were, so all of
        // them are checked in every case.
        EXPECT_EQ(Kitchen().Manufactory_Contain(c.code), c.poured);
        EXPECT_EQ(items->Dollar(), c.dollarsAfter);
        EXPECT_EQ(Info(c.code)->m_iItemCount, c.stockAfter < 0 ? before : c.stockAfter);
        EXPECT_EQ(Toast(), *c.toast ? Text(c.toast) : "");
    }
}

TEST_F(KitchenDisplays, AnIngredientAlreadyInTheCupIsNotPouredTwice) {
    Open();
    ItemManager* items = ItemManager::instance();
    items->SetDollar(1000);
    items->Add_Item(kGreentea, 3);
    Show(0, {kCup0, kGreentea});
    Tap(Slot(0));
    Tap(Slot(1));
    HideToast();
    Tap(Slot(1));
    EXPECT_EQ(Toast(), Text("toast_0101"));
    // The first pour took one of the three leaves and the refused one took none.
    EXPECT_EQ(Info(kGreentea)->m_iItemCount, 2);
}

// ---- relocation --------------------------------------------------------------------------

struct SwapCase {
    const char* name;
    // Written after the new game has started, so they replace its stock on the displays that a
    // case names.
    std::vector<std::pair<int, Codes>> records;
    std::pair<int, int> first, second;  // (display, slot) tapped in that order
    // Only the displays named here are compared.
    std::vector<std::pair<int, Codes>> expected;
    const char* toast;
};

TEST_F(KitchenDisplays, TwoTapsSwapSlotsAndColdIngredientsStayCold) {
    // A swap with an empty slot is a move: the teacup goes to slot 5 and slot 0 receives the 0.
    // Milk is refused in both directions, whether it is picked first or the empty shelf slot is,
    // because either way it would end on a shelf. Between the two refrigerators cold items may
    // change places.
    const SwapCase cases[] = {
        {"on one shelf", {{0, {kCup0, kWaterHot, kHeartTea}}}, {0, 0}, {0, 5},
         {{0, {0, kWaterHot, kHeartTea, 0, 0, kCup0}}}, ""},
        {"across two shelves", {{0, {kCup0}}, {1, {0, kGreentea}}}, {0, 0}, {1, 1},
         {{0, {kGreentea}}, {1, {0, kCup0}}}, ""},
        {"milk from the refrigerator onto a shelf", {{0, {kCup0}}, {3, {kMilk}}}, {3, 0}, {0, 4},
         {{0, {kCup0}}, {3, {kMilk}}}, "toast_0196"},
        {"a shelf slot swapped into the refrigerator's milk", {{0, {kCup0}}, {3, {kMilk}}}, {0, 4}, {3, 0},
         {{0, {kCup0}}, {3, {kMilk}}}, "toast_0196"},
        {"fruit between the two refrigerators", {{3, {kLemon}}, {4, {0, 0, kStrawberry}}}, {3, 0}, {4, 2},
         {{3, {kStrawberry}}, {4, {0, 0, kLemon}}}, ""},
        {"the selected slot tapped again", {{0, {kCup0, kWaterHot}}}, {0, 1}, {0, 1},
         {{0, {kCup0, kWaterHot}}}, ""},
    };
    for (const SwapCase& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        for (const auto& [display, codes] : c.records)
            ASSERT_TRUE(SaveManager::instance()->Save_KichenDisplayInfo(display, Row(codes)));
        // Set_RelocateMode toggles and returns the new state, so true means that the mode has just
        // been entered.
        ASSERT_TRUE(Kitchen().Set_RelocateMode());
        H().Step();
        HideToast();
        // The first tap only selects. The selection has to survive the change of display before
        // the second tap, or a swap across two displays would be impossible.
        TapOn(c.first.first, c.first.second);
        ASSERT_TRUE(Displays().RelocateSource().has_value());
        TapOn(c.second.first, c.second.second);
        for (const auto& [display, codes] : c.expected) EXPECT_EQ(Record(display), Row(codes)) << display;
        // Holds for refused swaps and for a second tap on the same slot as well, not just for
        // swaps that took place.
        EXPECT_FALSE(Displays().RelocateSource().has_value()) << "the swap ends the selection";
        EXPECT_EQ(Toast(), *c.toast ? Text(c.toast) : "");
    }
}

TEST_F(KitchenDisplays, ADragSwapsWithTheSlotItIsDroppedOn) {
    Open();
    Show(0, {kCup0, kWaterHot, kHeartTea});
    ASSERT_TRUE(Kitchen().Set_RelocateMode());
    H().Step();
    std::string why;
    // The slots belong to the display that is shown, so a drag stays on one shelf. The empty slot
    // 7 gives its 0 to slot 0.
    ASSERT_TRUE(H().Drag(Slot(0), Slot(7), 10, &why)) << why;
    H().Step(30);
    EXPECT_EQ(Record(0), Row({0, kWaterHot, kHeartTea, 0, 0, 0, 0, kCup0}));

    // Dropped on itself, nothing moves: the release is a tap that picks the slot.
    ASSERT_TRUE(H().Drag(Slot(1), Slot(1), 10, &why)) << why;
    H().Step(30);
    EXPECT_EQ(Record(0), Row({0, kWaterHot, kHeartTea, 0, 0, 0, 0, kCup0}));
    // A slot reference is the display followed by the slot, so this is slot 1 of the first shelf.
    EXPECT_EQ(Displays().RelocateSource(), (Kitchen_Display::SlotRef{0, 1}));
}

TEST_F(KitchenDisplays, RelocationHoldsTheKitchenAndLeavingItForgetsTheSource) {
    Open();
    Show(0, {kCup0, kWaterHot});
    ASSERT_TRUE(Kitchen().Set_RelocateMode());
    // While relocating, the player cannot move to another area; leaving the mode gives that back.
    EXPECT_FALSE(AreaManager::instance()->MOVEABLE());
    TapOn(0, 0);
    ASSERT_TRUE(Displays().RelocateSource().has_value());
    // The second call leaves the mode, hence false, and it must also drop the slot that was
    // picked.
    EXPECT_FALSE(Kitchen().Set_RelocateMode());
    EXPECT_TRUE(AreaManager::instance()->MOVEABLE());
    EXPECT_FALSE(Displays().RelocateSource().has_value());

    ASSERT_TRUE(Kitchen().Set_RelocateMode());
    // If slot 0 were still remembered, this tap would complete a swap and the record would begin
    // with the water.
    TapOn(0, 1);
    EXPECT_EQ(Displays().RelocateSource(), (Kitchen_Display::SlotRef{0, 1})) << "a new source, no swap";
    EXPECT_EQ(Record(0), Row({kCup0, kWaterHot}));
}

// ---- placement by the shop ---------------------------------------------------------------

struct PlaceCase {
    const char* name;
    Codes owned;  // shelves bought before the kitchen starts
    bool refrigerator;
    std::vector<std::pair<int, Codes>> records;
    int code;
    bool cold;
    // Whether this call placed the item. It can be false although the item stands somewhere, which
    // is why where is kept apart from it.
    bool placed;
    std::optional<std::pair<int, int>> where;  // (display, slot) it stands on afterwards
};

TEST_F(KitchenDisplays, AutomaticPlacementUsesTheShelvesInUseAndOnlyTheFirstRefrigerator) {
    // Twelve times the same code is enough to leave no slot free.
    const Codes full(12, kSugar);
    // A new game fills slots 0 to 2 of the first shelf, so the leaf goes to slot 3. Owning item
    // 502 opens the second shelf, and its slot 0 is next once the first is full. An item already
    // on a display is refused and stays where it is. With lemon in slot 0 of the refrigerator,
    // milk takes slot 1.
    const PlaceCase cases[] = {
        {"first free slot of shelf 1", {}, false, {}, kGreentea, false, true, std::pair{0, 3}},
        {"shelf 1 full, shelves 2 and 3 not bought", {}, false, {{0, full}}, kGreentea, false, false, std::nullopt},
        {"shelf 1 full, shelf 2 bought", {502}, false, {{0, full}}, kGreentea, false, true, std::pair{1, 0}},
        {"already on a display", {}, false, {{2, {kGreentea}}}, kGreentea, false, false, std::pair{2, 0}},
        {"cold without a refrigerator", {}, false, {}, kMilk, true, false, std::nullopt},
        {"cold with a refrigerator", {}, true, {{3, {kLemon}}}, kMilk, true, true, std::pair{3, 1}},
        {"first refrigerator full: never the second", {}, true, {{3, full}}, kMilk, true, false, std::nullopt},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        // Shelves and records are put in place before the second Launch, because the kitchen would
        // not notice a shelf added afterwards.
        for (int code : c.owned) ItemManager::instance()->Add_Item(code, 1);
        for (const auto& [display, codes] : c.records)
            ASSERT_TRUE(SaveManager::instance()->Save_KichenDisplayInfo(display, Row(codes)));
        Launch();  // the kitchen counts its shelves at start
        AreaManager::instance()->Change_Area(AreaManager::Area_Flag::Kitchen);
        H().Step(40);
        // Set on the running kitchen after the restart, so that each case decides for itself
        // whether a refrigerator is there.
        Kitchen().Set_RefrigdeBuy(c.refrigerator);
        HideToast();

        EXPECT_EQ(Kitchen().Set_Display_Menu(c.code, true, c.cold), c.placed);
        // Compared with where and not with placed, since the item that was already displayed is
        // still found after its refusal.
        EXPECT_EQ(Kitchen().Is_Display_Contain(c.code), c.where.has_value());
        if (c.where) EXPECT_EQ(Record(c.where->first)[static_cast<size_t>(c.where->second)], c.code);
        EXPECT_TRUE(Record(4) == Row({})) << "the second refrigerator is filled by hand only";
        // Each refusal gives the same message, whether the shelves are full, the refrigerator is
        // absent or the item is already out.
        EXPECT_EQ(Toast(), c.placed ? "" : Text("toast_0111"));
    }
}

TEST_F(KitchenDisplays, AChosenSlotRefusesColdIngredientsOnShelvesAndKeepsAFilledSlot) {
    Open();
    Show(0, {kCup0});
    HideToast();
    // Slot 3 is free, so the refusal comes from milk being cold and not from the slot.
    EXPECT_FALSE(Displays().Display_Menu(3, kMilk));
    EXPECT_EQ(Toast(), Text("toast_0196"));
    // True here does not mean that something was placed: the record checked below still has the
    // teacup in slot 0.
    EXPECT_TRUE(Displays().Display_Menu(0, kGreentea)) << "an occupied slot answers true";
    EXPECT_TRUE(Displays().Display_Menu(4, kGreentea));
    EXPECT_EQ(Record(0), Row({kCup0, 0, 0, 0, kGreentea}));
    // Display_Menu works on the display that is shown, so the refrigerator must be shown before
    // milk can be put into it.
    Show(3, {});
    EXPECT_TRUE(Displays().Display_Menu(0, kMilk));
    EXPECT_EQ(Record(3), Row({kMilk}));
}

TEST_F(KitchenDisplays, ARemoveButtonTakesTheIngredientOffItsDisplay) {
    Open();
    Show(0, {kCup0, kWaterHot, kGreentea});
    ASSERT_TRUE(Kitchen().Set_RelocateMode());
    H().Step();
    // In relocation mode a filled slot offers Remove and an empty one Add, so slot 2 has to change
    // from one to the other after the tap.
    EXPECT_TRUE(Active(Slot(2) + "/Remove"));
    EXPECT_TRUE(Active(Slot(3) + "/Add"));
    Tap(Slot(2) + "/Remove");
    // The change is in the saved record at once, without leaving relocation mode.
    EXPECT_EQ(Record(0), Row({kCup0, kWaterHot}));
    EXPECT_TRUE(Active(Slot(2) + "/Add"));
}

// ---- records -------------------------------------------------------------------------------

TEST_F(KitchenDisplays, ANewGameStocksTheFirstShelfAndUnknownCodesAreWrittenBackAsZero) {
    Open();
    // The record read back here comes from the new game itself, as Open writes none.
    EXPECT_EQ(Record(0), Row({kCup0, kWaterHot, kHeartTea}));
    ASSERT_TRUE(SaveManager::instance()->Save_KichenDisplayInfo(1, Row({kUnknown, kGreentea})));
    Kitchen().Change_Display(1);
    // Showing and refreshing the display writes its record back. The unknown code becomes 0 in its
    // own slot and the leaf keeps slot 1.
    Kitchen().Refresh_Display();
    EXPECT_EQ(Record(1), Row({0, kGreentea}));
    EXPECT_FALSE(Active(Slot(0) + "/Sprite")) << "an unknown code shows an empty slot";
}

}  // namespace
