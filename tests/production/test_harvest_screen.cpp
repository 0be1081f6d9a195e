// The harvest screen on the shipped scene: shelf tabs and their offers, the
// picker's lists and picks, a seed refused for its pot, the reset counter,
// the lamp, batteries and buff buttons, and the countdown texts.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/text/datetime.h"
#include "game/core/provided.h"
#include "game/core/time_manager.h"
#include "game/items/item_manager.h"
#include "game/items/item_services.h"
#include "game/items/save_manager.h"
#include "game/production/harvest_services.h"
#include "game/production/harvest_slot_plant.h"
#include "game/production/ui_harvest.h"
#include "game/production/ui_harvest_services.h"
#include "game/ui/popups/getting_effect.h"
#include "game/ui/popups/popup_item.h"
#include "game/ui/main/main_services.h"
#include "game/ui/widgets/button_shelf.h"
#include "tests/support/owned_items.h"
#include "tests/ui/main/main_scene_test.h"

namespace {

constexpr const char* kScreen = "Canvas/UI_Harvest";

using namespace owned_items;

// Answers quest queries from a string the test sets, so a quest can be started or ended in one
// assignment.
struct Quests : QuestQueries {
    std::string current;
    bool IsCurrent(const std::string& code) override { return code == current; }
};

// Lets a test switch the tutorial on and off; the other hooks keep their base behaviour.
struct Tutorial : TutorialHooks {
    bool running = false;
    bool IsTuto() override { return running; }
};

// Runs the whole scene with the garden's outside services replaced by members of the fixture.
// Tests put the garden into a state through the save and the owned items, call the screen's own
// handlers, then read back the save, the widgets and the logged hook calls.
class HarvestScreen : public ui_test::MainScene {
protected:
    void SetUp() override {
        MainScene::SetUp();
        // Bind returns what was bound before, which TearDown needs. All four are bound ahead of
        // Launch, so the scene finds them from its first frame.
        m_previousHooks = Provided<HarvestHooks>::Bind(&m_hooks);
        m_previousScreenHooks = Provided<HarvestScreenHooks>::Bind(&m_screenHooks);
        m_previousTutorial = Provided<TutorialHooks>::Bind(&m_tutorial);
        m_previousQuests = Provided<QuestQueries>::Bind(&m_quests);
        FreshSave();
        engine::DeviceClock::SetFixedUtc(engine::DateTime(2024, 1, 1, 12, 0, 0));
        Launch();
        // The screen is switched on by hand and given one frame, so tests start with it open.
        Screen()->gameObject()->SetActive(true);
        H().Step();
    }
    void TearDown() override {
        // The bound objects are members of this fixture and die with it, so the earlier pointers
        // go back first, before the scene itself is torn down.
        Provided<HarvestHooks>::Bind(m_previousHooks);
        Provided<HarvestScreenHooks>::Bind(m_previousScreenHooks);
        Provided<TutorialHooks>::Bind(m_previousTutorial);
        Provided<QuestQueries>::Bind(m_previousQuests);
        MainScene::TearDown();
    }
    // The true includes inactive objects; SetUp needs that, as it looks the screen up in order to
    // switch it on.
    static UI_Harvest* Screen() { return engine::FindObjectOfType<UI_Harvest>(true); }
    static SelectScroll_Harvest* Picker() { return Screen()->m_select.get(); }
    // Numbered from 1 like the places, so Overlay(1) belongs to record "11", whereas
    // garden::SlotCondition counts the same place as 0.
    UI_Harvest_Slot* Overlay(int i) { return Get<UI_Harvest_Slot>(std::string(kScreen) + "/PlantView/Overlay" + std::to_string(i)); }
    std::string Toast() { return TextAt(std::string(ui_test::kToast) + "/Text"); }
    // Matches a whole logged line, arguments included, such as "Open_PackageShop item_timer1".
    bool Calls(const std::vector<std::string>& calls, const std::string& call) {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
    std::vector<std::string> Cells() {
        std::vector<std::string> names;
        // Keeps the list's order and skips empty entries, so the result can be compared directly
        // with the expected names.
        for (const auto& cell : Picker()->m_itemObjectList)
            if (cell) names.push_back(cell->name());
        return names;
    }
    // Place 11's record, then shelf 1 shown again so its slot loads it.
    void Place11(const char* pot, const char* dirt, const char* seed, const char* level, const char* condition) {
        // A null name is stored as code 0, meaning nothing in that position. The end time is left
        // empty, so use this where the time left does not matter.
        SaveManager::instance()->Save_HarvestInfo("11", pot ? Code(pot) : 0, dirt ? Code(dirt) : 0, seed ? Code(seed) : 0,
                                                  level, condition, "");
        garden::ChangeSection(garden::Section::PLANT_1);
    }
    // Tabs count from 0: 0 to 2 are the plant shelves and 3 is the drying shelf.
    bool TabUsable(int i) { return Screen()->m_btnShelfs[static_cast<size_t>(i)]->m_isActive; }

    // Both hook objects log what the garden asks of them as text in m_calls, which tests search
    // with Calls.
    HarvestHooks m_hooks;
    HarvestScreenHooks m_screenHooks;
    Tutorial m_tutorial;
    Quests m_quests;
    QuestQueries* m_previousQuests = nullptr;
    HarvestHooks* m_previousHooks = nullptr;
    HarvestScreenHooks* m_previousScreenHooks = nullptr;
    TutorialHooks* m_previousTutorial = nullptr;
};

TEST(HarvestTexts, CountdownsAndBubbleTime) {
    // Zero and below give a fixed text without spaces. Above zero the time is cut to whole seconds
    // and one is added: 0.4 shows 1 s, 59.5 shows a full minute and 14400 shows 04 : 00 : 01.
    const std::pair<float, const char*> buttons[] = {
        {0.0f, "00:00:00"}, {-5.0f, "00:00:00"},          {0.4f, "00 : 00 : 01"},
        {59.5f, "00 : 01 : 00"}, {3599.2f, "01 : 00 : 00"}, {14400.0f, "04 : 00 : 01"},
    };
    for (const auto& [seconds, text] : buttons) EXPECT_EQ(UI_HarvestBuffButton::SetTimerText(seconds), text) << seconds;
    // The bubble adds no second and pads nothing: 3725 = 3600 + 2 * 60 + 5 reads 1h 2m 5s. A
    // negative time reads as zero.
    const std::pair<int, const char*> bubbles[] = {{250, "0h 4m 10s"}, {125, "0h 2m 5s"}, {3725, "1h 2m 5s"}, {-3, "0h 0m 0s"}};
    for (const auto& [seconds, text] : bubbles) EXPECT_EQ(UI_IconWant::TimeText(seconds), text) << seconds;
}

TEST_F(HarvestScreen, OnlyOwnedShelvesOpenAndTheRestAreOffered) {
    EXPECT_TRUE(TabUsable(0));
    for (int i = 1; i < 4; ++i) EXPECT_FALSE(TabUsable(i)) << i;
    // Asking for a shelf that is not owned names the item that would open it and raises the offer
    // popup.
    Screen()->Change_Section(garden::Section::PLANT_2);
    EXPECT_EQ(Screen()->m_itemName, "item_addharvest1");
    EXPECT_TRUE(Active(ui_test::kSimple));

    SetOwned("item_addharvest1", 1);
    // The tabs do not follow the item count by themselves in this test; the reset reads ownership
    // again. One bought shelf opens its own tab and leaves the next one closed.
    Screen()->ShelfButtonReset();
    EXPECT_TRUE(TabUsable(1));
    EXPECT_FALSE(TabUsable(2));
    Screen()->Change_Section(garden::Section::PLANT_3);
    EXPECT_EQ(Screen()->m_itemName, "item_addharvest2");
    Screen()->Change_Section(garden::Section::DRY);
    EXPECT_EQ(Screen()->m_itemName, "item_dry");

    SetOwned("item_dry", 1);
    Screen()->ShelfButtonReset();
    EXPECT_TRUE(TabUsable(3));
    Screen()->Change_Section(garden::Section::DRY);
    // Once the drying shelf is owned the same call switches views: one comes on and the other goes
    // off, so they never overlap.
    EXPECT_TRUE(Active(std::string(kScreen) + "/DryView"));
    EXPECT_FALSE(Active(std::string(kScreen) + "/PlantView"));
}

// One picker mode with the parts it should show: the pot size tabs, the seed tabs and the trailing
// "+" cell.
struct ListCase {
    garden::Mode mode;
    bool potTabs, seedTabs, addCell;
};

// Tabs by what the slot wants; a tray has no "+"; only held items are listed.
TEST_F(HarvestScreen, PickerListsHeldItemsWithTheTabsOfTheMode) {
    // One pot is held and the other is not, yet both codes are passed in, so the picker itself has
    // to drop the second.
    SetOwned("Pot_S_8", 2);
    SetOwned("Pot_L_8", 0);
    const ListCase cases[] = {
        {garden::Mode::Pot, true, false, true},
        {garden::Mode::Dirt, false, false, true},
        {garden::Mode::Plant, false, true, true},
        {garden::Mode::Dry, false, false, false},
    };
    const std::vector<int> pots = {Code("Pot_S_8"), Code("Pot_L_8")};
    for (const ListCase& c : cases) {
        // The same pots are passed in every mode, so any difference between rows comes from the
        // mode alone.
        Picker()->Initialize(pots, [](int) {}, {}, c.mode);
        H().Step();
        EXPECT_EQ(Picker()->m_potButtons->gameObject()->activeSelf(), c.potTabs);
        EXPECT_EQ(Picker()->m_seedButtons->gameObject()->activeSelf(), c.seedTabs);
        std::vector<std::string> expected = {"Pick_Pot_S_8"};
        // The "+" cell comes after the held items; the comparison checks order as well as content.
        if (c.addCell) expected.push_back("PickAdd");
        EXPECT_EQ(Cells(), expected) << static_cast<int>(c.mode);
    }
}

// A pick is tested before anything is taken: an empty counted item or too few
// dollars for a priced one hand nothing over and cost nothing.
TEST_F(HarvestScreen, PickTakesStockAndPriceOnlyWhenBothAreThere) {
    struct Case {
        int stock, dollars, price;
        bool handed;
    };
    // Rows two and three differ in dollars: 500 covers a price of 300 and leaves 200, while 200
    // does not and stays 200. In the last row the money is there but the stock is not.
    const Case cases[] = {{1, 0, 0, true}, {1, 500, 300, true}, {1, 200, 300, false}, {0, 500, 300, false}};
    for (const Case& c : cases) {
        // One is owned while the list is built, because items not held get no cell. The row's real
        // stock is set afterwards, so a pick at zero stock still has a cell to act on.
        SetOwned("Dirt1", 1);
        Picker()->Initialize({Code("Dirt1")}, [](int) {}, {}, garden::Mode::Dirt);
        H().Step();
        auto* cell = Picker()->m_itemObjectList.front()->GetComponent<Item_HarvestScroll>();
        SetOwned("Dirt1", c.stock);
        Items()->SetDollar(c.dollars);
        Info("Dirt1")->m_iUsePrice = c.price;
        // -2 marks that nothing was handed over. The callback keeps the first code it gets, so a
        // later call cannot overwrite the result.
        int handed = -2;
        Picker()->m_func = [&handed](int code) { if (handed == -2) handed = code; };
        EXPECT_EQ(Picker()->Buy_HarvestItem(cell), c.handed);
        EXPECT_EQ(handed, c.handed ? Code("Dirt1") : -2);
        EXPECT_EQ(Owned("Dirt1"), c.handed ? c.stock - 1 : c.stock);
        EXPECT_EQ(Items()->Dollar(), c.handed ? c.dollars - c.price : c.dollars);
        // The price sits in the shared item table and would carry over into whatever uses this
        // soil next.
        Info("Dirt1")->m_iUsePrice = 0;
        Picker()->m_func = [](int) {};  // the picker outlives `handed`
    }
}

// The note is a comma-separated list of pot sizes; the test always plants in a large pot.
struct SeedCase {
    const char* note;
    bool planted;
};

// A seed grows in the pot sizes its note lists, or in any pot with an empty
// note; refused, it comes back with its price and the pot stays unplanted.
TEST_F(HarvestScreen, SeedGrowsOnlyInThePotsItsNoteNames) {
    const SeedCase cases[] = {{"small,middle", false}, {"", true}, {"middle,large", true}};
    for (const SeedCase& c : cases) {
        Place11("Pot_L_8", "Dirt1", nullptr, "NONE", "NORMAL");
        ASSERT_EQ(Overlay(1)->Get_Mode(), garden::Mode::Plant);
        // Select_End is called directly below, so the picker never takes stock or money. What
        // changes afterwards is the refund alone: a refused seed goes from 0 to 1 owned and from
        // 100 to 100 + 50 = 150 dollars.
        SetOwned("Lavender_Seed", 0);
        Items()->SetDollar(100);
        Info("Lavender_Seed")->m_iUsePrice = 50;
        Info("Lavender_Seed")->m_strNote = c.note;
        // Tells the screen which place the pick is for; Select_End receives just the item code.
        Screen()->Select_Item(0, {}, Overlay(1));
        Picker()->gameObject()->SetActive(false);
        Screen()->Select_End(Code("Lavender_Seed"));
        EXPECT_EQ(SaveManager::instance()->Get_SaveHarvestInfo("11")->m_iItemCode, c.planted ? Code("Lavender_Seed") : 0)
            << c.note;
        EXPECT_EQ(Owned("Lavender_Seed"), c.planted ? 0 : 1) << c.note;
        EXPECT_EQ(Items()->Dollar(), c.planted ? 100 : 150) << c.note;
        if (!c.planted) EXPECT_EQ(Toast(), Popups()->GetOutputContext("toast_0183"));
    }
    // Puts the seed's price and note back in the shared table after the last row.
    Info("Lavender_Seed")->m_iUsePrice = 0;
    Info("Lavender_Seed")->m_strNote = "small,middle";
}

// Searches inactive slots too and gives null if no slot has the key, which callers must check.
Harvest_Slot_Plant* PlantSlot(const std::string& key) {
    for (Harvest_Slot_Plant* slot : engine::FindObjectsOfType<Harvest_Slot_Plant>(true))
        if (slot->SlotKey() == key) return slot;
    return nullptr;
}

std::string WithoutClone(std::string sprite) {
    // The engine marks copies with this suffix of 7 characters. Without it, names compare with
    // those in the item table.
    if (sprite.ends_with("(Clone)")) sprite.resize(sprite.size() - 7);
    return sprite;
}

// What the garden's pot skeleton at a place draws for its pot.
std::string PotPicture(const std::string& key) {
    Harvest_Slot_Plant* slot = PlantSlot(key);
    // The bracketed answers stand for a missing slot or picture, so a failure prints which step
    // broke.
    if (!slot || !slot->m_spinePot) return "(no slot)";
    const engine::Skeleton& skeleton = slot->m_spinePot->skeleton();
    // The attachment name is the same for every pot: the skeleton is shared, and the sprite bound
    // to this attachment is what changes.
    const auto shown = skeleton.GetAttachment(skeleton.FindSlotIndex("pot"), "Pot_M_1");
    if (!shown || !shown->GetSpriteBinding()) return "(skeleton's own)";
    return WithoutClone(shown->GetSpriteBinding()->sprite);
}

// Each pot draws its own picture on the shared skeleton, through every stage.
TEST_F(HarvestScreen, ThePotSkeletonDrawsThePotChosen) {
    const std::pair<const char*, const char*> cases[] = {{"Pot_M_19", "NONE"}, {"Pot_L_8", "FIRST"}, {"Pot_S_8", "THIRD"}};
    for (const auto& [pot, level] : cases) {
        // A pot at NONE is given no seed. Wrapping "NONE" in a string makes this a comparison of
        // text rather than of pointers.
        Place11(pot, "Dirt1", level == std::string("NONE") ? nullptr : "TeaTree_Seed", level, "NORMAL");
        EXPECT_EQ(PotPicture("11"), Info(pot)->m_strMainSpriteName) << pot << " " << level;
    }
}

// The card of a growing pot pictures its plant over its pot; a ripe crop
// taken flies one picture per unit to the special-shop button.
TEST_F(HarvestScreen, PotCardPicturesPlantAndPotAndTheCropFliesOff) {
    Place11("Pot_M_19", "Dirt1", "TeaTree_Seed", "SECOND", "NORMAL");
    Harvest_Slot_Plant* pot = PlantSlot("11");
    ASSERT_NE(pot, nullptr);
    pot->Popup();
    ASSERT_TRUE(Active(ui_test::kItem));
    std::vector<std::string> layers;
    // Image objects without a sprite are skipped, leaving the visible layers in child order.
    for (engine::Image* layer : Get<PopupItem>(ui_test::kItem)->m_imagesRoot->GetComponentsInChildren<engine::Image>())
        if (layer->sprite()) layers.push_back(WithoutClone(layer->sprite()->name));
    // Order matters: the plant is listed first and the pot second. The plant's name is read from
    // the slot, so the card must show the stage the garden is drawing.
    EXPECT_EQ(layers, (std::vector<std::string>{WithoutClone(pot->m_spritePlant->sprite()->name),
                                                Info("Pot_M_19")->m_strMainSpriteName}));
    // The card is closed before the place is loaded again for the second half.
    Popups()->OnClick_RightBox();

    Place11("Pot_M_19", "Dirt1", "TeaTree_Seed", "FORTH", "Complete");
    PlantSlot("11")->MouseClickEvt();
    // Half a second lets the pieces appear; they are counted while still on their way.
    H().Wait(0.5);
    EXPECT_EQ(engine::FindObjectsOfType<GettingPiece>().size(), 4u) << "a middle pot gives 4";
}

// Loading a growing pot and tray passes through planting's own states; the
// save sees none of them, so showing the shelf again writes nothing.
TEST_F(HarvestScreen, ShowingAShelfAgainRewritesNothing) {
    // An hour ahead, so no stage can end during the test and cause a write of its own.
    const std::string end = TimeManager::instance()->Calculate_DestTime(3600.0f);
    SaveManager::instance()->Save_HarvestInfo("11", Code("Pot_S_8"), Code("Dirt1"), Code("TeaTree_Seed"), "SECOND",
                                              "NORMAL", end);
    // A tray's record holds its leaf as the item, with pot and soil at 0. Place 17 is on the same
    // shelf as place 11, so one section change loads both.
    SaveManager::instance()->Save_HarvestInfo("17", 0, 0, Code("Freshtea_Leaf"), "FIRST", "NORMAL", end);
    garden::ChangeSection(garden::Section::PLANT_1);
    const std::filesystem::path file = std::filesystem::path(m_options.persistentDir) / "Json" / "HarvestInfo.json";
    // Taken after the first showing, so a write made then does not count. This is the file
    // system's time, not the pinned game clock.
    const auto written = std::filesystem::last_write_time(file);
    garden::ChangeSection(garden::Section::PLANT_1);
    H().Step();
    // An unchanged time means the file was not written at all, even with the same content.
    EXPECT_EQ(std::filesystem::last_write_time(file), written);
    EXPECT_EQ(SaveManager::instance()->Get_SaveHarvestInfo("11")->m_strLevel, "SECOND");
    EXPECT_EQ(SaveManager::instance()->Get_SaveHarvestInfo("17")->m_strLastTime, end);
}

TEST_F(HarvestScreen, ResetCounterRaisesItsAchievementsAndSurvivesGarbage) {
    // Text that is not a number counts as zero, so the first reset after it stores 1.
    SaveManager::instance()->Save_GeneralInfo("ResetPot", "garbage");
    Overlay(1)->Achivement();
    EXPECT_EQ(SaveManager::instance()->Get_GeneralInfo("ResetPot"), "1");
    // The number is the count after the reset: the loop stores one less, then resets once. Storing
    // 9 and resetting gives 10 and DEAD_POT1, while 8 gives 9 and raises nothing.
    const std::pair<int, const char*> milestones[] = {{9, ""}, {10, "DEAD_POT1"}, {20, "DEAD_POT2"}, {51, "DEAD_POT3"}};
    for (const auto& [before, achievement] : milestones) {
        SaveManager::instance()->Save_GeneralInfo("ResetPot", std::to_string(before - 1));
        // Emptied for each row, since a call logged by the row before would spoil the check that 9
        // raises nothing.
        m_hooks.m_calls.clear();
        Overlay(1)->Achivement();
        EXPECT_EQ(SaveManager::instance()->Get_GeneralInfo("ResetPot"), std::to_string(before));
        if (*achievement) EXPECT_TRUE(Calls(m_hooks.m_calls, std::string("Achive ") + achievement)) << before;
        else EXPECT_TRUE(m_hooks.m_calls.empty()) << before;
    }
}

TEST_F(HarvestScreen, TimeBuffUsesItsItemLightsTheLampAndHalvesTheBubble) {
    SetOwned("item_timer1", 0);
    Screen()->Buff();
    EXPECT_EQ(Toast(), Popups()->GetOutputContext("toast_0127"));
    // With none owned, the button explains itself and opens the shop at the missing item, and no
    // buff starts.
    EXPECT_TRUE(Calls(m_hooks.m_calls, "Open_PackageShop item_timer1"));
    EXPECT_LE(garden::TimeBuffLeft(), 0.0f);

    SetOwned("item_timer1", 2);
    Screen()->Buff();
    // One of the two is used up for 600 s. The lamp lights with the time battery alone, because
    // the supply buff is not running.
    EXPECT_EQ(Owned("item_timer1"), 1);
    EXPECT_NEAR(garden::TimeBuffLeft(), 600.0f, 1.0f);
    EXPECT_TRUE(Active(std::string(kScreen) + "/Lamp/Glow"));
    EXPECT_TRUE(Active(std::string(kScreen) + "/Lamp/TimeBattery"));
    EXPECT_FALSE(Active(std::string(kScreen) + "/Lamp/SupplyBattery"));

    // The video grants the buff without using an item; uses add up.
    Screen()->BuffAd();
    EXPECT_EQ(Owned("item_timer1"), 1);
    EXPECT_NEAR(garden::TimeBuffLeft(), 1200.0f, 1.0f);

    auto* pot = engine::GameObject::Create("Slot12")->AddComponent<Harvest_Slot_Plant>();
    UI_IconWant* bubble = Overlay(2)->m_iconWant.get();
    bubble->Set_HarvestSlot(pot);
    // The bubble shows the second time, 250 s, halved by the running buff: 125 s is 0h 2m 5s.
    // Halving the first would give 8m 20s.
    bubble->Initialize(1000.0f, 250.0f, true);
    EXPECT_EQ(bubble->m_textTime->text(), "0h 2m 5s");
}

// Timers from a video are spent before bought ones, and the button counts both.
TEST_F(HarvestScreen, GiftTimersAreSpentFirst) {
    SetOwned("item_timer1", 1);
    SetOwned("item_gifttimer", 2);
    EXPECT_EQ(UI_HarvestBuffButton::HeldCount("item_timer1"), 3);
    Screen()->Buff();
    EXPECT_EQ(Owned("item_gifttimer"), 1);
    EXPECT_EQ(Owned("item_timer1"), 1);
    EXPECT_NEAR(garden::TimeBuffLeft(), 600.0f, 1.0f);
}

TEST_F(HarvestScreen, LowSupplyBatteryHidesOnlyItself) {
    SetOwned("item_timer1", 1);
    SetOwned("item_supplement1", 1);
    Screen()->Buff();
    Screen()->Supplement();
    ASSERT_TRUE(Active(std::string(kScreen) + "/Lamp/SupplyBattery"));
    // 0.4 % of a full supply buff, or 57.6 s. Only the display is set; the buff keeps its own
    // time, so the time battery shows whether the batteries are handled apart.
    Screen()->Set_Battery_suppl(0.004f * 14400.0f);
    EXPECT_FALSE(Active(std::string(kScreen) + "/Lamp/SupplyBattery"));
    EXPECT_TRUE(Active(std::string(kScreen) + "/Lamp/TimeBattery"));
}

// The buttons' countdowns run on the game's scaled time: paused, they stand still.
TEST_F(HarvestScreen, BuffButtonCountdownStopsWhileTheGameIsPaused) {
    SetOwned("item_timer1", 1);
    Screen()->Buff();
    // Opens the panel that holds the button; the frame after it lets the countdown pick up the
    // buff's time.
    Screen()->OnClick_Lamp();
    H().Step();
    auto* button = Get<UI_HarvestBuffButton>(std::string(kScreen) + "/BuffPanel/TimeBuff");
    const float before = button->m_time;
    // Close to the full 600 s, which proves the countdown was set before the pause; a button stuck
    // at zero would also stand still.
    EXPECT_GT(before, 590.0f);
    TimeManager::instance()->Pause();
    for (int i = 0; i < 10; ++i) H().Step();
    EXPECT_FLOAT_EQ(button->m_time, before);
    TimeManager::instance()->Resume();
    for (int i = 0; i < 10; ++i) H().Step();
    EXPECT_LT(button->m_time, before);
}

TEST_F(HarvestScreen, BuyingABuffItemDoesNothingDuringATutorial) {
    m_tutorial.running = true;
    Screen()->Buy_BuffItem();
    // Checked before the call outside the tutorial, because the log is not cleared in between and
    // that call adds the very line looked for.
    EXPECT_FALSE(Calls(m_hooks.m_calls, "Open_PackageShop item_timer1"));
    m_tutorial.running = false;
    Screen()->Buy_BuffItem();
    EXPECT_TRUE(Calls(m_hooks.m_calls, "Open_PackageShop item_timer1"));
}

struct ChainCase {
    const char* item;
    bool reopens;
};

// A pot or soil re-opens the picker for the next step at the frame's end; a
// resting pot ends the chain.
TEST_F(HarvestScreen, PotAndSoilReopenThePickerForTheNextStep) {
    // The rows build on each other at place 11: the pot goes in first, then the soil on top of it.
    // next[i] is the mode the picker should show after row i.
    const ChainCase cases[] = {{"Pot_S_8", true}, {"Dirt1", true}, {"RestingPot", false}};
    const garden::Mode next[] = {garden::Mode::Dirt, garden::Mode::Plant, garden::Mode::NONE};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const ChainCase& c = cases[i];
        // A resting pot goes on an empty place, so the pot and soil of the first two rows are
        // cleared away.
        if (std::string(c.item) == "RestingPot") Place11(nullptr, nullptr, nullptr, "NONE", "NORMAL");
        SetOwned(c.item, 1);
        // Soil and seed are stocked on each pass so the re-opened picker has something to list.
        SetOwned("Dirt1", 1);
        SetOwned("TeaTree_Seed", 1);
        Screen()->Select_Item(0, {}, Overlay(1));
        ASSERT_TRUE(Picker()->gameObject()->activeSelf()) << c.item;
        // Closed by hand before the pick, so a picker found active after the frame must have been
        // re-opened by the chain.
        Picker()->gameObject()->SetActive(false);
        Screen()->Select_End(Code(c.item));
        H().Step();
        EXPECT_EQ(Picker()->gameObject()->activeSelf(), c.reopens) << c.item;
        // The other places' buttons stay hidden while the chain runs.
        EXPECT_EQ(Overlay(2)->m_btnAdd->gameObject()->activeSelf(), !c.reopens) << c.item;
        if (c.reopens) EXPECT_EQ(Picker()->m_mode, next[i]) << c.item;
        // Closing the picker without a pick ends the chain, and the other places get their add
        // buttons back.
        Picker()->gameObject()->SetActive(false);
        EXPECT_TRUE(Overlay(2)->m_btnAdd->gameObject()->activeSelf()) << c.item;
    }
}

// Clearing a withered pot while the heal quest runs only says why.
// A pot's reset button asks by what the pot holds; the left answer clears
// the place except on a resting pot, where it offers the rest cut.
TEST_F(HarvestScreen, PotResetAsksByWhatThePotHolds) {
    struct Case { const char *pot, *dirt, *seed, *level, *condition, *popup; bool leftClears; };
    // Each row adds to the one before, from empty place to planted pot, followed by a withered and
    // a resting one. A null popup means no question is asked.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, "NONE", "NORMAL", nullptr, false},
        {"Pot_S_8", nullptr, nullptr, "NONE", "NORMAL", "simplepopup4", true},
        {"Pot_S_8", "Dirt1", nullptr, "NONE", "NORMAL", "simplepopup5", true},
        {"Pot_S_8", "Dirt1", "TeaTree_Seed", "FIRST", "NORMAL", "simplepopup16", true},
        {"Pot_S_8", "Dirt1", "TeaTree_Seed", "FIRST", "DEAD", "simplepopup2", true},
        {"Pot_S_8", "Dirt1", "TeaTree_Seed", "NONE", "REST", "simplepopup28", false},
    };
    const std::string simple = ui_test::kSimple;
    for (const Case& c : cases) {
        Place11(c.pot, c.dirt, c.seed, c.level, c.condition);
        Overlay(1)->OnResetClick();
        if (!c.popup) {
            EXPECT_FALSE(Active(ui_test::kSimple)) << "an empty place asks nothing";
            continue;
        }
        ASSERT_TRUE(Active(ui_test::kSimple)) << c.popup;
        // All questions share one popup object, so the title's text tells which one was asked.
        EXPECT_EQ(TextAt(simple + "/Title"), Popups()->GetOutputContext(std::string(c.popup) + "_title")) << c.popup;
        H().Tap(simple + "/Left");
        // A pot code of 0 in the record is the sign that the place was cleared; the resting pot
        // must keep its code.
        EXPECT_EQ(SaveManager::instance()->Get_SaveHarvestInfo("11")->m_iPotCode == 0, c.leftClears) << c.popup;
        // Closes what is still open, so the next row's check cannot pass on an old popup.
        Popups()->OnClick_RightBox();
    }
}

TEST_F(HarvestScreen, WitheredPotStaysWhileTheHealQuestRuns) {
    Place11("Pot_S_8", "Dirt1", "TeaTree_Seed", "FIRST", "DEAD");
    // Makes sure the pot loaded as withered; otherwise the refusal below would prove nothing about
    // the quest.
    ASSERT_EQ(garden::SlotCondition(0), garden::Condition::DEAD);
    m_quests.current = "MQuest_0010";
    Overlay(1)->Reset_Item();
    EXPECT_EQ(Toast(), Popups()->GetOutputContext("toast_0195"));
    EXPECT_EQ(SaveManager::instance()->Get_SaveHarvestInfo("11")->m_iPotCode, Code("Pot_S_8"));
    // A refused clearing must not count as a reset, so the counter has still not been written.
    EXPECT_EQ(SaveManager::instance()->Get_GeneralInfo("ResetPot"), "");

    m_quests.current.clear();
    // The same call with the quest over clears the place, counts the reset and brings the add
    // button back.
    Overlay(1)->Reset_Item();
    EXPECT_EQ(SaveManager::instance()->Get_SaveHarvestInfo("11")->m_iPotCode, 0);
    EXPECT_EQ(SaveManager::instance()->Get_GeneralInfo("ResetPot"), "1");
    EXPECT_TRUE(Overlay(1)->m_btnAdd->gameObject()->activeSelf());
}

// The tutorial hears of the soil list and the planting only while it runs.
TEST_F(HarvestScreen, TutorialHearsOfSoilAndPlantingOnlyWhileItRuns) {
    for (bool running : {false, true}) {
        m_tutorial.running = running;
        m_screenHooks.m_calls.clear();
        // Starts each pass from a bare pot, which also removes the plant of the pass before. The
        // first pick is then soil and the second the seed.
        Place11("Pot_S_8", nullptr, nullptr, "NONE", "NORMAL");
        SetOwned("Dirt1", 1);
        SetOwned("TeaTree_Seed", 1);
        Screen()->Select_Item(0, {}, Overlay(1));
        Picker()->gameObject()->SetActive(false);
        Screen()->Select_End(Code("Dirt1"));
        // The picker re-opens at the frame's end, so the seed step begins after this frame.
        H().Step();
        Picker()->gameObject()->SetActive(false);
        Screen()->Select_End(Code("TeaTree_Seed"));
        EXPECT_EQ(Calls(m_screenHooks.m_calls, "OnClick_Plus"), running);
        EXPECT_EQ(Calls(m_screenHooks.m_calls, "Clear_Plant"), running);
        // Planting itself does not depend on the tutorial; just the two notifications do.
        EXPECT_EQ(SaveManager::instance()->Get_SaveHarvestInfo("11")->m_iItemCode, Code("TeaTree_Seed"));
    }
}

}  // namespace
