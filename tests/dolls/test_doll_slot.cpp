// A shelf slot on scene "Main", driven through its buttons: the lock spends
// and returns doll lockers and rewrites the whole record, no locker opens the
// shop, the remove button empties the key after its confirmation (never
// during a tutorial), and a drop on a full tray keeps the doll on the shelf.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/core/sound_manager.h"
#include "game/dolls/ui_doll.h"
#include "game/dolls/ui_doll_shelf.h"
#include "game/hall/area_hall.h"
#include "game/hall/hall_customer.h"
#include "game/hall/inventory.h"
#include "game/items/item_manager.h"
#include "game/items/save_manager.h"
#include "game/shop/store_manager.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/widgets/button_shelf.h"
#include "game/ui/widgets/constant.h"
#include "game/ui/main/area_manager.h"
#include "game/ui/main/ui_manager.h"
#include "engine/world/world_audio.h"
#include "tests/dolls/shelf_paths.h"
#include "tests/ui/main/main_scene_test.h"

namespace {

using namespace shelf_paths;

// Looks the item up again on each call, so the count is current after every press. A missing item
// row reads as 0, the same as owning none.
int Lockers() {
    ItemManager::ItemInfoPtr info = ItemManager::instance()->Get_ItemInfo("item_dolllocker");
    return info ? info->m_iItemCount : 0;
}

// Removes before adding, so a test starts from the count it names and not from that count on top
// of an earlier stock. With 0 nothing is added back. A failed ASSERT here leaves only this helper,
// and the test goes on.
void OwnLockers(int count) {
    ItemManager::ItemInfoPtr info = ItemManager::instance()->Get_ItemInfo("item_dolllocker");
    ASSERT_TRUE(info);
    ItemManager::instance()->Remove_Item(info->m_iItemCode);
    if (count > 0) ItemManager::instance()->Add_Item(info, count);
}

// Builds a fully dressed doll whose parts stand in the order head, body, ear, leg, tail. The
// removal test relies on index 0 being the head, whose code is not expected to be 0 while the doll
// exists.
SaveManager::SaveDollInfo Bunny(const std::string& name, int hp, bool locked) {
    SaveManager::SaveDollInfo doll;
    doll.m_strDollName = name;
    doll.m_iPartsCodes = {Code("paper_head_1"), Code("paper_body_1"), Code("paper_ear_1"), Code("paper_leg_1"),
                          Code("paper_tail_1")};
    // One thread for each of the five parts. The round brackets matter: with braces the vector
    // would hold two values, 5 and the code.
    doll.m_iThreadCodes = std::vector<int>(5, Code("thread_27"));
    doll.m_hp = hp;
    doll.m_isLock = locked;
    return doll;
}

// Reads the save and not the widgets, so a test can compare what was stored with what is shown. An
// empty result means no record under the key, which is not the same as an emptied slot, whose
// record stays with a blank name.
std::optional<SaveManager::SaveDollInfo> Saved(const std::string& key) {
    return SaveManager::instance()->Get_SaveDollInfo(key);
}

// The clips started while installed.
class PlayedClips : public engine::AudioOutput {
public:
    // A source without a clip has no name to record and is skipped. Repeats are kept, but Has only
    // tells whether a clip started at least once.
    void OnPlay(engine::AudioSource& source) override {
        if (source.clip()) names.push_back(source.clip()->name);
    }
    bool Has(const std::string& name) const { return std::find(names.begin(), names.end(), name) != names.end(); }
    std::vector<std::string> names;
};

// Each test starts from a fresh save and launch, writes its dolls with Save, shows them with
// OpenShelf and acts through Press. Records are written before the shelf is opened, so its reset
// runs with them in place. Cell 1 goes with save key "11" and cell 2 with "12".
class DollSlot : public ui_test::MainScene {
protected:
    void SetUp() override {
        MainScene::SetUp();
        FreshSave();
        Launch();
    }
    // Decorations come from the last argument alone: whatever doll.m_decoCodes holds is not passed
    // on.
    void Save(const std::string& key, const SaveManager::SaveDollInfo& doll, const SaveManager::DecoMap& decos = {}) {
        ASSERT_TRUE(SaveManager::instance()->Save_DollInfo(key, doll.m_strDollName, doll.m_iPartsCodes,
                                                           doll.m_iThreadCodes, doll.m_hp, doll.m_isLock, decos));
    }
    void OpenShelf() {
        UI_Doll* hub = UIManager::instance()->Get_Panel<UI_Doll>();
        hub->gameObject()->SetActive(true);
        // The panel is active before its shelf is reset, and a frame passes before the tap on its
        // button. The frame after the tap lets the shelf open before a test touches a cell.
        hub->Reset_Shelf();
        H().Step();
        ASSERT_TRUE(H().Tap("Canvas/UI_Doll/ButtonShelf"));
        H().Step();
    }
    // Selects the cell, then taps one of its buttons.
    void Press(int slot, const char* button) {
        // These asserts end Press, not the calling test, so after a failed tap the caller still
        // runs its own checks. The middle one tells a hidden button apart from a tap that missed.
        ASSERT_TRUE(H().Tap(Cell(slot)));
        ASSERT_TRUE(Active(Cell(slot) + "/" + button)) << button;
        ASSERT_TRUE(H().Tap(Cell(slot) + "/" + button));
        H().Step();
    }
    float LockSlider(int slot) {
        auto* slider = Get<engine::Slider>(Cell(slot) + "/LockSwitch/Slider");
        // -1 lies outside the 0 and 1 the tests expect, so a missing slider fails the comparison
        // and does not crash on a null pointer.
        return slider ? slider->value() : -1.0f;
    }
    std::string Toast() { return TextAt(std::string(ui_test::kToast) + "/Text"); }
};

TEST_F(DollSlot, LockingSpendsTheLastLockerThenTheShopOffersMore) {
    // With a single locker the first lock takes the stock from 1 to 0, which lets the second doll
    // reach the shop branch in the same test.
    OwnLockers(1);
    SaveManager::DecoMap decos;
    // One decoration is enough to show that locking carries decorations along: the record must
    // still hold exactly one after the rewrite.
    decos["head_acc"] = 7001;
    Save("11", Bunny("Momo", 60, false), decos);
    Save("12", Bunny("Pip", -1, false));
    OpenShelf();

    Press(1, "Lock");
    EXPECT_EQ(Lockers(), 0);
    EXPECT_EQ(Toast(), Popups()->GetOutputContext("toast_0181"));
    EXPECT_FLOAT_EQ(LockSlider(1), 1.0f);
    auto locked = Saved("11");
    ASSERT_TRUE(locked);
    EXPECT_TRUE(locked->m_isLock);
    // The whole record is written again, not just its lock.
    EXPECT_EQ(locked->m_strDollName, "Momo");
    EXPECT_EQ(locked->m_hp, 60);
    EXPECT_EQ(locked->m_decoCodes.size(), 1u);
    EXPECT_TRUE(Active(Cell(1) + "/LockOn"));

    // No locker left: the second doll's lock opens the shop on lockers instead.
    Press(2, "Lock");
    // Offering the shop must leave the record alone: the doll is neither locked nor stripped of
    // its name.
    EXPECT_FALSE(Saved("12")->m_isLock);
    EXPECT_EQ(Saved("12")->m_strDollName, "Pip");
    EXPECT_FALSE(StoreManager::instance()->IsTurnOff_All());
    EXPECT_EQ(StoreManager::instance()->Category(), "Item");
    StoreManager::instance()->Close_Shop();
    H().Step();

    // Unlocking gives it back.
    Press(1, "Lock");
    // The stock goes 1, 0, 0, 1 over the three presses: spent on the first doll, untouched by the
    // second, returned by the first.
    EXPECT_EQ(Lockers(), 1);
    EXPECT_FALSE(Saved("11")->m_isLock);
    EXPECT_EQ(Toast(), Popups()->GetOutputContext("toast_0132"));
    EXPECT_FLOAT_EQ(LockSlider(1), 0.0f);
}

TEST_F(DollSlot, RemovingAfterTheConfirmation) {
    // Every row starts with no lockers, so an end count of 1 can only be the one given back by
    // removing a locked doll. The cancelled row shows that asking alone returns nothing.
    struct Case {
        bool locked, tutorial, confirmed, removed;
        int lockersAfter;
    } cases[] = {
        {false, false, true, true, 0},
        {true, false, true, true, 1},  // its locker comes back
        {true, false, false, false, 0},
        {false, true, true, false, 0},
    };
    for (const Case& c : cases) {
        // Each row gets its own save and launch, because a doll removed in one row would be gone
        // in the next.
        FreshSave();
        Launch();
        OwnLockers(0);
        Save("11", Bunny("Momo", -1, c.locked));
        OpenShelf();
        // Set only after the shelf is open, so the flag covers the Remove press and its answer and
        // does not affect the launch.
        TutorialManager::instance()->m_isTuto = c.tutorial;
        Press(1, "Remove");
        ASSERT_TRUE(Active(ui_test::kSimple));
        EXPECT_EQ(TextAt(std::string(ui_test::kSimple) + "/Title"),
                  Popups()->GetOutputContext("simplepopup115_title"));
        // Left confirms and Right cancels.
        ASSERT_TRUE(H().Tap(std::string(ui_test::kSimple) + (c.confirmed ? "/Left" : "/Right")));
        H().Step();
        // Put back before the results are read and the next row launches.
        TutorialManager::instance()->m_isTuto = false;
        const std::string label = std::string(c.locked ? "locked " : "") + (c.tutorial ? "tutorial " : "") +
                                  (c.confirmed ? "confirmed" : "cancelled");
        const auto record = Saved("11");
        ASSERT_TRUE(record) << label;
        // Removal empties the record and keeps its key, so the test looks for a zero head code and
        // not for a missing record.
        EXPECT_EQ(record->m_iPartsCodes[0] == 0, c.removed) << label;
        EXPECT_EQ(Active(Cell(1) + "/Doll"), !c.removed) << label;
        EXPECT_EQ(Lockers(), c.lockersAfter) << label;
        if (c.removed) {
            EXPECT_EQ(record->m_strDollName, "") << label;
            EXPECT_FALSE(record->m_isLock) << label;
        }
    }
}

// A drop over the tray sounds either way; a full tray keeps the doll on the shelf.
TEST_F(DollSlot, ADropOnTheTrayCarriesTheSavedDollUnlessTheTrayIsFull) {
    struct Case {
        bool full;
    } cases[] = {{false}, {true}};
    for (const Case& c : cases) {
        FreshSave();
        Launch();
        Save("11", Bunny("Momo", -1, false));
        OpenShelf();
        Inventory* tray = Get<Inventory>(kTray);
        ASSERT_TRUE(tray);
        tray->gameObject()->SetActive(true);
        H().Step();
        int carried = 0;
        if (c.full) {
            // Fills the tray until it refuses a doll, so the test need not know its size. The
            // bound of 32 only keeps the loop finite, and the assert below it proves that a
            // refusal ended the loop.
            SaveManager::SaveDollInfo filler = Bunny("Filler", -1, false);
            while (carried < 32 && tray->Inventory_Add(filler)) ++carried;
            ASSERT_GT(carried, 0);
            ASSERT_LT(carried, 32);
        }
        auto played = std::make_shared<PlayedClips>();
        // Installed just before the drag, so clips started while the shelf opened are not counted.
        // It is taken out again before the checks, while the shared pointer keeps the recorded
        // names readable.
        engine::AudioOutput::Install(played);
        ASSERT_TRUE(H().Drag(Cell(1), std::string(kTray) + "/Slot0"));
        H().Step();
        engine::AudioOutput::Install(nullptr);
        const std::string label = c.full ? "full" : "free";
        EXPECT_TRUE(played->Has("sfx_down3")) << label;
        const auto shelved = Saved("11");
        ASSERT_TRUE(shelved) << label;
        EXPECT_EQ(shelved->m_strDollName, c.full ? "Momo" : "") << label;
        EXPECT_EQ(Active(Cell(1) + "/Doll"), c.full) << label;
        if (c.full) {
            EXPECT_EQ(Toast(), Popups()->GetOutputContext("toast_0008"));
        } else {
            // The tray is empty after a fresh save, so the doll dropped on Slot0 is found under
            // "Inventory_0" while key "11" is left with a blank name.
            const auto carriedDoll = Saved("Inventory_0");
            ASSERT_TRUE(carriedDoll);
            EXPECT_EQ(carriedDoll->m_strDollName, "Momo");
            // Deselected after the drop, the free cell offers itself again on the next tap.
            EXPECT_FALSE(Active(Cell(1) + "/Select"));
        }
    }
}

// A seated customer who waits to buy the doll leaves when it is locked away;
// unlocking lets the customer wait on.
TEST_F(DollSlot, LockingADollACustomerWaitsForSendsTheCustomerAway) {
    using State = Hall_Customer::State;
    struct Case {
        bool lockedBefore;
        State after;
    } cases[] = {{false, State::OUT}, {true, State::WAIT}};
    for (const Case& c : cases) {
        FreshSave();
        Launch();
        // The row that locks needs a locker to spend; without one the press would open the shop
        // and the lock would not change.
        OwnLockers(1);
        Save("11", Bunny("Momo", -1, c.lockedBefore));
        OpenShelf();
        auto* hall = engine::ComponentAs<Area_Hall>(AreaManager::instance()->Get_Area(AreaManager::Area_Flag::Hall_First));
        ASSERT_TRUE(hall);
        Hall_Customer* customer = hall->Customer(0);
        ASSERT_TRUE(customer);
        customer->gameObject()->SetActive(true);
        customer->Change_State(State::WAIT);
        // The link between customer and doll is this save key, the one behind cell 1.
        customer->m_strDollCode = "11";
        Press(1, "Lock");
        EXPECT_EQ(Saved("11")->m_isLock, !c.lockedBefore);
        EXPECT_EQ(customer->GetCurrentState(), c.after) << (c.lockedBefore ? "unlocked" : "locked");
    }
}

TEST_F(DollSlot, TheInfoButtonShowsTheDollsCardWithItsNameAsWritten) {
    // The tags are part of the name: the label must hold them as plain characters. The 40
    // durability points must read as "40%".
    Save("11", Bunny("<b>Momo</b>", 40, false));
    OpenShelf();
    Press(1, "Info");
    ASSERT_TRUE(Active("Canvas/PopupManager/PopupNotice"));
    EXPECT_EQ(TextAt("Canvas/PopupManager/PopupNotice/Roots/Root1/Label"), "<b>Momo</b>");
    EXPECT_EQ(TextAt("Canvas/PopupManager/PopupNotice/Durability/percent"), "40%");
}

// Each tab wears its state: face, label colour and the buy mark of a shelf
// not owned; Mode swaps the face alone.
TEST_F(DollSlot, TheShelfTabsWearTheLookOfTheirState) {
    OpenShelf();
    struct Case {
        int tab;
        int mode;
        const char* face;
        engine::Color label;
        bool addIcon;
    } cases[] = {
        {1, ButtonShelf::CHOOSE, "button_inven_base_3", Constant::g_colRealWhite, false},
        {2, ButtonShelf::DISABLE, "button_inven_base_1", Constant::g_colGrey, true},
        {3, ButtonShelf::DISABLE, "button_inven_base_1", Constant::g_colGrey, true},
    };
    // Gives a readable name even when the image or its sprite is missing, so the comparison fails
    // with a message and not with a null pointer.
    auto face = [this](const std::string& tab) {
        auto* image = Get<engine::Image>(tab);
        return image && image->sprite() ? image->sprite()->name : std::string("<none>");
    };
    for (const Case& c : cases) {
        const std::string tab = std::string(kShelf) + "/Tabs/Shelf" + std::to_string(c.tab);
        ButtonShelf* button = Get<ButtonShelf>(tab);
        ASSERT_TRUE(button);
        EXPECT_EQ(button->m_mode, c.mode) << tab;
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test and anything after the base name is ignored.
        EXPECT_EQ(face(tab).rfind(c.face, 0), 0u) << tab << " " << face(tab);
        EXPECT_EQ(Get<engine::Text>(tab + "/Label")->color(), c.label) << tab;
        EXPECT_EQ(Active(tab + "/AddIcon"), c.addIcon) << tab;
        // A disabled tab ignores its click.
        if (c.mode == ButtonShelf::DISABLE) {
            button->OnClick();
            EXPECT_EQ(button->m_mode, ButtonShelf::DISABLE) << tab;
        }
    }
    const std::string first = std::string(kShelf) + "/Tabs/Shelf1";
    ButtonShelf* tab = Get<ButtonShelf>(first);
    // Only the picture follows the call: m_mode stays CHOOSE, and the label colour and buy mark
    // stay with it.
    tab->Mode(ButtonShelf::DISABLE);
    EXPECT_EQ(face(first).rfind("button_inven_base_1", 0), 0u);
    EXPECT_EQ(tab->m_mode, ButtonShelf::CHOOSE);
    EXPECT_EQ(Get<engine::Text>(first + "/Label")->color(), Constant::g_colRealWhite);
    EXPECT_FALSE(Active(first + "/AddIcon"));
}

}  // namespace
