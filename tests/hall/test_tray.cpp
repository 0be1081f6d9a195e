// The serving tray as the player meets it: drinks and dolls put on it, taps
// that select, drags onto the sink, a customer or the shelf, and what a
// restart brings back.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/core/provided.h"
#include "game/hall/inventory.h"
#include "game/hall/tray_services.h"
#include "game/tutorial/tutorial.h"
#include "game/ui/main/main_services.h"
#include "game/ui/main/ui_main.h"
#include "game/ui/main/ui_manager.h"
#include "tests/hall/hall_scene_test.h"

namespace {

// Scene path of the object that carries the Inventory component; its children Slot0, Slot1 and so
// on are the slots a pointer can hit.
constexpr const char* kTray = "Canvas/UI_Main/Inventory";

std::string SlotPath(int i) { return std::string(kTray) + "/Slot" + std::to_string(i); }

// The stations above the hall as the tray sees them: one sink object, a
// shelf screen that may be shown, and what they were asked.
class FakeTargets : public TrayTargets {
public:
    // The null check comes first, so a null object does not match while no sink has been set.
    bool IsSink(engine::GameObject* object) override { return object && object == sink.get(); }
    // Keeps the calls in order, so a test can tell the lighting up while hovering from the putting
    // out at the drop.
    void Set_Wash(engine::GameObject*, bool on) override { washes.push_back(on); }
    bool WashLocked() override { return washLocked; }
    void After_Wash() override { ++afterWash; }
    bool ShelfShown() override { return shelfShown; }
    // Notes the slot alone and reports success; the doll and the drop position are ignored.
    bool ReplaceDoll(const SaveManager::SaveDollInfo&, engine::Vector3, int slot) override {
        replaced.push_back(slot);
        return true;
    }
    void Reset_LockCount() override { ++lockCounts; }

    engine::Handle<engine::GameObject> sink;
    bool washLocked = false, shelfShown = false;
    std::vector<bool> washes;
    std::vector<int> replaced;
    int afterWash = 0, lockCounts = 0;
};

// Whether a guided tutorial runs.
class FakeGuide : public TutorialHooks {
public:
    bool IsTuto() override { return tuto; }
    bool tuto = false;
};

// The fixture swaps two provided services for its own fakes. They are bound after the base has set
// up and put back in reverse order before the base tears down. The fakes are members of the
// fixture, so a binding left in place would point at a destroyed object once the test ends.
class Tray : public hall_test::HallScene {
protected:
    void SetUp() override {
        HallScene::SetUp();
        // Bind hands back what was bound before. It is kept for TearDown, and the scripted opening
        // test also asks it directly, since the fake would otherwise answer in its place.
        m_previous = Provided<TrayTargets>::Bind(&m_targets);
        m_previousGuide = Provided<TutorialHooks>::Bind(&m_guide);
    }
    void TearDown() override {
        Provided<TutorialHooks>::Bind(m_previousGuide);
        Provided<TrayTargets>::Bind(m_previous);
        HallScene::TearDown();
    }

    // Looked up anew on each call rather than stored, because several tests launch twice and a
    // pointer taken before the second launch would be stale.
    Inventory* Trays() { return Get<Inventory>(kTray); }
    Item_InventorySlot* Slot(int i) { return Trays()->Slot(i); }
    // The name must be in the item table, as the result is dereferenced at once.
    static int Code(const std::string& name) { return ItemManager::instance()->Get_ItemInfo(name)->m_iItemCode; }
    // Goes through the main screen and not through Trays(), so it also works while the tray object
    // is not shown, which the title screen test needs.
    bool AddDrink(const std::string& drink, const std::string& cup = "Cup0") {
        return UIManager::instance()->UI_MAIN()->Inventory_Add(ItemData_Tea(Code(drink), Code(cup)),
                                                               ItemManager::CATEGORY::Tea);
    }
    // The name "Pip" and the first part code 5111 are the marks the tests look for after a save or
    // a restart. Passing true makes a locked doll, whose lock the tray gives back when it is
    // added.
    static SaveManager::SaveDollInfo Doll(bool locked = false) {
        SaveManager::SaveDollInfo doll;
        doll.m_strDollName = "Pip";
        doll.m_iPartsCodes = {5111, 5112, 5113, 5114, 5115};
        doll.m_iThreadCodes = {0, 0, 0, 0, 0};
        doll.m_hp = -1;
        doll.m_isLock = locked;
        return doll;
    }
    // An empty optional means the slot was never saved. A slot that was used and then emptied has
    // a record of ten zeros instead, so the two cases must be checked differently.
    static std::optional<std::vector<int>> Record(int i) { return SaveManager::instance()->Get_InventoryInfo(i); }
    // The saved form of a drink is ten numbers with the cup code first and the drink code second,
    // the other eight staying zero. The arguments come in the opposite order, drink before cup.
    static std::vector<int> DrinkRecord(int drink, int cup) {
        std::vector<int> r(10, 0);
        r[0] = cup;
        r[1] = drink;
        return r;
    }
    // One flag per slot, indexed by slot number, true where something lies. Comparing the whole
    // vector also catches a change in a slot the test did not mean to touch.
    std::vector<bool> Filled() {
        std::vector<bool> f;
        for (int i = 0; i < Inventory::m_iInventorySize; ++i) f.push_back(!Slot(i)->Is_Empty());
        return f;
    }
    // Gives an empty string while the toast is inactive. Tests hide the toast before an action, so
    // any text read afterwards comes from that action.
    std::string ToastText() { return Active(ui_test::kToast) ? TextAt(std::string(ui_test::kToast) + "/Text") : ""; }

    // A world object with a collider in front of everything, at world (x, y).
    engine::GameObject* WorldTarget(float x, float y) {
        engine::GameObject* go = engine::GameObject::Create("TrayTarget");
        go->transform()->SetPosition({x, y, -5.0f});
        go->AddComponent<engine::BoxCollider>()->SetSize({1.5f, 1.5f, 1.0f});
        return go;
    }
    // Projects the object's position through the main camera and drops the depth, since the
    // pointer calls take two coordinates.
    static engine::Vector2 ScreenOf(engine::GameObject* go) {
        const engine::Vector3 p = engine::Camera::main()->WorldToScreenPoint(go->transform()->position());
        return {p.x, p.y};
    }
    // Presses slot i, moves over a few frames to `to` and lets go there.
    void DragSlot(int i, engine::Vector2 to) {
        // Read before the press. The slot has to be on screen, because the point is dereferenced
        // without a check.
        const engine::Vector2 from = *H().PointOf(SlotPath(i));
        H().PointerDown(from);
        H().Step();
        // Moves in quarters of the way with a frame after each: from x 100 to x 500 the pointer
        // visits 200, 300, 400 and 500. The last move already reaches the target, so at least one
        // frame passes hovering there before the release.
        for (int k = 1; k <= 4; ++k) {
            H().PointerMove(from + (to - from) * (static_cast<float>(k) / 4.0f));
            H().Step();
        }
        H().PointerUp(to);
        H().Step();
    }

    FakeTargets m_targets;
    TrayTargets* m_previous = nullptr;
    FakeGuide m_guide;
    TutorialHooks* m_previousGuide = nullptr;
};

// Green tea, doll, milk tea and coffee fill slots 0 to 3 in that order, so the doll has to count
// towards the limit of four for the fifth item to be refused.
TEST_F(Tray, AFullTrayRefusesAndSaysSo) {
    LaunchSettled();
    ASSERT_TRUE(Active(kTray)) << "the hall shows the tray";
    ASSERT_TRUE(AddDrink("Greentea_1"));
    ASSERT_TRUE(Trays()->Inventory_Add(Doll()));
    ASSERT_TRUE(AddDrink("Milktea_1"));
    EXPECT_FALSE(Trays()->Inventory_Full()) << "one slot is still free";
    ASSERT_TRUE(AddDrink("Coffee_1"));
    EXPECT_TRUE(Trays()->Inventory_Full()) << "a doll slot is a used slot";

    // Hides a toast that an earlier step may have left, so the text below belongs to the refusal.
    H().Find(ui_test::kToast)->SetActive(false);
    EXPECT_FALSE(AddDrink("Cocoa_1"));
    EXPECT_EQ(ToastText(), "Your tray is full. Serve a drink or wash a cup first.");
    EXPECT_TRUE(LogContains("Fail to Add Inventory, Inventory is Full"));
    EXPECT_EQ(*Record(3), DrinkRecord(Code("Coffee_1"), Code("Cup0"))) << "the refused drink overwrote nothing";
}

TEST_F(Tray, OnlyDrinksAndKnownCodesAreTaken) {
    LaunchSettled();
    // The tea and cup codes are valid here, so the category alone causes the refusal; the next
    // call has the right category and an unknown drink code.
    EXPECT_FALSE(Trays()->Inventory_Add(ItemData_Tea(Code("Greentea_1"), Code("Cup0")), ItemManager::CATEGORY::Cup));
    EXPECT_FALSE(Trays()->Inventory_Add(ItemData_Tea(999999, Code("Cup0")), ItemManager::CATEGORY::Tea));
    EXPECT_EQ(Filled(), std::vector<bool>(4, false));
    EXPECT_FALSE(Record(0)) << "nothing was saved";
}

// Slots 0 to 2 hold green, milk and green tea. Removing green tea empties slot 0 and leaves slot 2
// alone, and the other drinks do not move up. The next drink then takes slot 0 rather than slot 3.
TEST_F(Tray, DrinksLandInTheFirstFreeSlotAndLeaveFromTheLowest) {
    LaunchSettled();
    const int green = Code("Greentea_1");
    ASSERT_TRUE(AddDrink("Greentea_1"));
    ASSERT_TRUE(AddDrink("Milktea_1"));
    ASSERT_TRUE(AddDrink("Greentea_1"));
    EXPECT_EQ(Trays()->Get_InventoryItemCount(green), 2);

    EXPECT_TRUE(Trays()->Remove_Inventory(green));
    EXPECT_EQ(Filled(), (std::vector<bool>{false, true, true, false}));
    // Emptying a slot writes ten zeros over its record instead of deleting it.
    EXPECT_EQ(*Record(0), std::vector<int>(10, 0));
    EXPECT_EQ(Trays()->Get_InventoryItemCount(green), 1);

    ASSERT_TRUE(AddDrink("Tea_dishes"));
    EXPECT_TRUE(Slot(0)->m_imageDirt->gameObject()->activeSelf()) << "the freed slot 0 takes the dirty cup";
    EXPECT_FALSE(Slot(0)->m_imageTea->gameObject()->activeSelf());
    EXPECT_EQ(Slot(1)->Get_TeaName(), "tea_milktea_1(Clone)") << "the atlas hands out copies";
    EXPECT_EQ(Slot(1)->Get_CupName(), "Cup0(Clone)");
    EXPECT_FALSE(Trays()->Remove_Inventory(Code("Coffee_1")));
}

TEST_F(Tray, TapsToggleTheSelectionAndNameTheDrink) {
    LaunchSettled();
    ASSERT_TRUE(AddDrink("Greentea_1"));
    ASSERT_TRUE(Trays()->Inventory_Add(Doll()));
    struct Case {
        const char* what;
        int tap;
        std::optional<int> selected;
        std::optional<int> code;  // Select_ItemCode
        const char* toast;
    };
    // The cases share one scene and build on each other: the selection goes from none to 0, to
    // none, to 1 and back to 0. Reordering them changes what each tap does.
    const Case cases[] = {
        {"a tap selects the drink and names it", 0, 0, Code("Greentea_1"), "Green Tea"},
        {"a second tap deselects", 0, std::nullopt, std::nullopt, ""},
        {"the doll slot selects without a toast and has no drink code", 1, 1, std::nullopt, ""},
        {"a tap on the other slot moves the selection", 0, 0, Code("Greentea_1"), "Green Tea"},
    };
    for (const Case& c : cases) {
        H().Find(ui_test::kToast)->SetActive(false);
        ASSERT_TRUE(H().Tap(SlotPath(c.tap))) << c.what;
        H().Step();
        EXPECT_EQ(Trays()->m_iSelect, c.selected) << c.what;
        EXPECT_EQ(Trays()->Select_ItemCode(), c.code) << c.what;
        EXPECT_EQ(ToastText(), c.toast) << c.what;
        for (int i = 0; i < 2; ++i) {
            // An empty optional compares unequal to any slot number, so after deselecting neither
            // slot is expected to be lit.
            const bool on = c.selected == i;
            EXPECT_EQ(Slot(i)->IsSelected(), on) << c.what << " slot " << i;
            EXPECT_EQ(Slot(i)->m_imageSelect->gameObject()->activeSelf(), on) << c.what << " slot " << i;
        }
    }
    EXPECT_EQ(Filled(), (std::vector<bool>{true, true, false, false})) << "taps move nothing";

    // The main screen's two emptying calls throw the selected drink away.
    UIManager::instance()->UI_MAIN()->ItemSlotSelect_End();
    // Slot 0 was the selected one after the last case, so the drink goes and the doll in slot 1
    // stays.
    EXPECT_EQ(Filled(), (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(*Record(0), std::vector<int>(10, 0));
    EXPECT_FALSE(Trays()->m_iSelect);
}

// The washes column holds what is left of the recorded calls after the first one and all further
// true values are dropped. A record of true, true, false becomes {false}, the sink put out at the
// drop; a held sink that got true, true gives an empty list, as nothing was washed.
TEST_F(Tray, TheSinkTakesDrinksUnlessTheOpeningHoldsIt) {
    struct Case {
        const char* what;
        const char* drink;
        bool locked, tuto;
        bool thrownAway;
        std::vector<bool> washes;
        int afterWash;
    };
    const Case cases[] = {
        {"before step 29 of the opening the sink ignores it", "Greentea_1", true, false, false, {}, 0},
        {"a drink is thrown away", "Greentea_1", false, false, true, {false}, 0},
        {"a dirty cup is thrown away like any drink", "Tea_dishes", false, false, true, {false}, 0},
        {"a guided tutorial hears of it", "Tea_dishes", false, true, true, {false}, 1},
    };
    for (const Case& c : cases) {
        // A fresh save for each case keeps the tray empty at the start, so the drink lands in slot
        // 0, the slot that is dragged.
        FreshSave();
        LaunchSettled();
        // Assigning a new fake clears the recorded calls and also the lock flag and the sink, so
        // this has to come before they are set.
        m_targets = FakeTargets{};
        m_targets.washLocked = c.locked;
        m_guide.tuto = c.tuto;
        engine::GameObject* sink = WorldTarget(0.0f, 2.0f);
        m_targets.sink = sink;
        ASSERT_TRUE(AddDrink(c.drink)) << c.what;
        DragSlot(0, ScreenOf(sink));
        EXPECT_EQ(Slot(0)->Is_Empty(), c.thrownAway) << c.what;
        EXPECT_EQ(*Record(0) == std::vector<int>(10, 0), c.thrownAway) << c.what;
        // While held over it the sink lit up; the drop put it out.
        ASSERT_FALSE(m_targets.washes.empty()) << c.what;
        // Holds for the locked case too: the sink lights up under the drag even when it will not
        // take the drink.
        EXPECT_TRUE(m_targets.washes.front()) << c.what;
        std::vector<bool> afterHold(m_targets.washes.begin() + 1, m_targets.washes.end());
        // How many frames the pointer hovers is not under test, so repeated true calls are
        // removed.
        std::erase(afterHold, true);
        EXPECT_EQ(afterHold, c.washes) << c.what;
        EXPECT_EQ(m_targets.afterWash, c.afterWash) << c.what;
        H().Step();
        EXPECT_EQ(InputManager::instance()->CloneItem(), nullptr) << c.what << ": the copy is gone after the release frame";
    }
}

TEST_F(Tray, TheScriptedOpeningHoldsTheSinkUntilStep29AndHintsOnSelection) {
    LaunchSettled();
    ASSERT_TRUE(AddDrink("Greentea_1"));
    engine::GameObject* panel = H().Find("Canvas/UI_Tuto");
    ASSERT_NE(panel, nullptr);
    auto* opening = panel->GetComponent<Tutorial>();
    ASSERT_NE(opening, nullptr);
    struct Case {
        bool shown;
        int step;
        bool locked;
    };
    // A hidden panel holds nothing; a shown one holds the sink at step 28 and frees it at step 29.
    // The step is written by hand instead of playing the opening through.
    for (const Case& c : {Case{false, 0, false}, Case{true, 28, true}, Case{true, 29, false}}) {
        panel->SetActive(c.shown);
        opening->m_currentTutoIndex = c.step;
        EXPECT_EQ(m_previous->WashLocked(), c.locked) << "shown " << c.shown << " step " << c.step;
    }
    panel->SetActive(true);
    H().Find(ui_test::kToast)->SetActive(false);
    // The panel is shown and the loop left the step at 29, so selecting the drink gives the hint
    // where it would otherwise say "Green Tea".
    Trays()->Select_Item(0, true);
    EXPECT_EQ(ToastText(), "Drag the drink from the tray to the customer.") << "the opening hints instead of the name";
}

TEST_F(Tray, ADollNobodyTakesStaysAndTheShelfGetsIt) {
    LaunchSettled();
    Occupy(0);
    ASSERT_TRUE(Trays()->Inventory_Add(Doll()));
    // A waiting customer who ordered no doll refuses it.
    engine::Collider* seatBox = Seat(0)->GetComponent<engine::Collider>();
    ASSERT_NE(seatBox, nullptr);
    // Aims at the centre of the collider's bounds, since the object's own position need not lie
    // inside the collider.
    const engine::Vector3 seat = engine::Camera::main()->WorldToScreenPoint(seatBox->bounds().center);
    DragSlot(0, {seat.x, seat.y});
    EXPECT_FALSE(Slot(0)->Is_Empty()) << "the refused doll stays on the tray";
    // A doll is saved among the doll records under the slot's name, here "Inventory_0" for slot 0.
    ASSERT_TRUE(SaveManager::instance()->Get_SaveDollInfo("Inventory_0"));
    EXPECT_EQ(SaveManager::instance()->Get_SaveDollInfo("Inventory_0")->m_iPartsCodes[0], 5111);
    EXPECT_TRUE(m_targets.replaced.empty()) << "the shelf is closed";

    m_targets.shelfShown = true;
    // The target is a plain object that the fake does not accept as the sink, so with the shelf
    // shown the drop goes to ReplaceDoll with slot 0.
    DragSlot(0, ScreenOf(WorldTarget(3.0f, -2.0f)));
    EXPECT_EQ(m_targets.replaced, std::vector<int>{0}) << "over the shown shelf the shelf places it";
}

TEST_F(Tray, ALockedDollComesBackUnlockedWithItsLock) {
    LaunchSettled();
    // Copied before the doll is added, because the test checks the change in the count and not an
    // absolute number.
    const int lockers = ItemManager::instance()->Get_ItemInfo("item_dolllocker")->m_iItemCount;
    H().Find(ui_test::kToast)->SetActive(false);
    ASSERT_TRUE(Trays()->Inventory_Add(Doll(true)));
    EXPECT_EQ(ItemManager::instance()->Get_ItemInfo("item_dolllocker")->m_iItemCount, lockers + 1);
    EXPECT_EQ(ToastText(), "The doll's lock came back to your bag.");
    const auto saved = SaveManager::instance()->Get_SaveDollInfo("Inventory_0");
    ASSERT_TRUE(saved);
    // The lock has to be off in the saved record as well as in the slot's own doll; a saved lock
    // would come back at a restart although it was already returned to the bag.
    EXPECT_FALSE(saved->m_isLock);
    EXPECT_FALSE(Slot(0)->DOLL_INFO()->m_isLock);
    EXPECT_EQ(m_targets.lockCounts, 1) << "the shelf recounts its locked dolls";

    ASSERT_TRUE(Trays()->Inventory_Add(Doll(false)));
    EXPECT_EQ(ItemManager::instance()->Get_ItemInfo("item_dolllocker")->m_iItemCount, lockers + 1)
        << "an unlocked doll gives nothing back";
}

TEST_F(Tray, ARestartBringsBackDrinksAndADollInSlot0) {
    LaunchSettled();
    ASSERT_TRUE(Trays()->Inventory_Add(Doll()));
    ASSERT_TRUE(AddDrink("Greentea_1"));
    ASSERT_TRUE(AddDrink("Tea_dishes"));
    // A second launch without FreshSave, so the tray is filled again from what the adds above
    // saved.
    LaunchSettled();
    EXPECT_EQ(Filled(), (std::vector<bool>{true, true, true, false})) << "the doll in slot 0 does not stop the load";
    ASSERT_TRUE(Slot(0)->DOLL_INFO());
    EXPECT_EQ(Slot(0)->DOLL_INFO()->m_strDollName, "Pip");
    EXPECT_EQ(Slot(1)->TEA_CODE(), Code("Greentea_1"));
    EXPECT_EQ(Slot(1)->CUP_CODE(), Code("Cup0"));
    EXPECT_EQ(Slot(2)->TEA_CODE(), Code("Tea_dishes"));
    EXPECT_FALSE(Trays()->m_iSelect) << "the selection is not saved";
}

TEST_F(Tray, ATrayNotShownYetKeepsItsSavedSlots) {
    Launch();
    ASSERT_TRUE(SaveManager::instance()->Save_InventoryInfo(0, DrinkRecord(Code("Milktea_1"), Code("Cup0"))));
    Launch();
    ASSERT_FALSE(Active(kTray)) << "the title shows no tray";
    // Slot 0 is taken in the save although the tray has not been shown. The new drink must go to
    // slot 1, or the saved milk tea would be overwritten.
    ASSERT_TRUE(AddDrink("Greentea_1"));
    EXPECT_EQ(*Record(0), DrinkRecord(Code("Milktea_1"), Code("Cup0")));
    EXPECT_EQ(*Record(1), DrinkRecord(Code("Greentea_1"), Code("Cup0")));
}

TEST_F(Tray, ASlotWithoutARecordEndsTheLoad) {
    Launch();
    // Records of slots 0, 2 and 3 only, as an older save may hold them.
    for (int i : {0, 2, 3}) ASSERT_TRUE(SaveManager::instance()->Save_InventoryInfo(i, DrinkRecord(Code("Milktea_1"), Code("Cup0"))));
    LaunchSettled();
    // Loading stops at slot 1, the first without a record, so slots 2 and 3 stay empty even though
    // their records exist.
    EXPECT_EQ(Filled(), (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(Slot(0)->TEA_CODE(), Code("Milktea_1"));
}

}  // namespace
