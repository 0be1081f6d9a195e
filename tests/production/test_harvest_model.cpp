// The garden's pots and trays stepped by hand in scene "Main", their records
// read back from the save, and the catch-up of shelves not on screen.
#include <gtest/gtest.h>

#include "engine/text/datetime.h"
#include "game/core/database_manager.h"
#include "game/core/time_manager.h"
#include "game/items/item_manager.h"
#include "game/items/save_manager.h"
#include "game/production/area_harvest.h"
#include "game/production/harvest_slot_dry.h"
#include "game/production/harvest_slot_plant.h"
#include "tests/ui/main/main_scene_test.h"

namespace {

using LEVEL = Harvest_Slot::LEVEL;
using CONDITION = Harvest_Slot::CONDITION;

// The result is dereferenced straight away, so the name has to be in the item table.
int Code(const char* name) { return ItemManager::instance()->Get_ItemInfo(std::string(name))->m_iItemCode; }
// A place without a record reads as a default-built one, so the test fails on a field it compares
// instead of throwing on an empty optional.
SaveManager::SaveHarvestInfo Record(const std::string& key) {
    return SaveManager::instance()->Get_SaveHarvestInfo(key).value_or(SaveManager::SaveHarvestInfo{});
}

// Gives each test a launched scene, a fresh save and a clock pinned at noon. Growth is driven by
// passing seconds to Step, while buffs and saved end times are measured against the device clock,
// which the tests move with Advance.
class HarvestModel : public ui_test::MainScene {
protected:
    // The save is cleared and the clock pinned before Launch, so whatever the scene reads or
    // stamps while starting already uses both.
    void SetUp() override {
        MainScene::SetUp();
        FreshSave();
        engine::DeviceClock::SetFixedUtc(engine::DateTime(2024, 1, 1, 12, 0, 0));
        Launch();
    }
    template <class Slot>
    Slot* NewSlot(const char* key) {
        // The key is two digits, shelf then place: "47" becomes Load(4, 7). Subtracting '0'
        // converts one digit, so neither part can go past 9.
        auto* slot = engine::GameObject::Create(std::string("Slot") + key)->AddComponent<Slot>();
        slot->Load(key[0] - '0', key[1] - '0');
        return slot;
    }
    // A seeded pot of the given pot and soil on place "11".
    Harvest_Slot_Plant* Pot(const char* pot, const char* dirt) {
        auto* slot = NewSlot<Harvest_Slot_Plant>("11");
        // Pot, soil and seed all go in through Set_Item, in the order the picker asks for them.
        // The seed is checked with EXPECT because an ASSERT cannot stand in a function that
        // returns a value.
        slot->Set_Item(Code(pot));
        slot->Set_Item(Code(dirt));
        EXPECT_TRUE(slot->Set_Item(Code("TeaTree_Seed")));
        return slot;
    }
    // Each test asserts that this is not null before its first call on it.
    Area_Harvest* Garden() {
        return engine::ComponentAs<Area_Harvest>(AreaManager::instance()->Get_Area(AreaManager::Area_Flag::Tea_Harvest));
    }
};

TEST(HarvestRules, PotSizeAndSoil) {
    struct Case { const char* size; const char* dirt; float rest; int count; };
    // The two middle rows differ only in soil: going from Dirt3 to Dirt4 takes the rest from 540
    // to 900 s and the crop from 4 to 5.
    const Case cases[] = {
        {"large", "Dirt4", 1800, 7}, {"small", "Dirt1", 300, 2}, {"middle", "Dirt3", 540, 4}, {"middle", "Dirt4", 900, 5},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(Harvest_Slot_Plant::RestTimeOf(c.size, c.dirt), c.rest) << c.size << " " << c.dirt;
        EXPECT_EQ(Harvest_Slot_Plant::HarvestCountOf(c.size, c.dirt), c.count) << c.size << " " << c.dirt;
    }
    // The text runs one second ahead of the time given: 300 + 1 = 301 s is 5:01, and 68 + 1 = 69 s
    // is 1:09. Minutes are not padded, seconds take two digits.
    EXPECT_EQ(Harvest_Slot_Plant::TimerText(300), "5:01");
    EXPECT_EQ(Harvest_Slot_Plant::TimerText(299), "5:00");
    EXPECT_EQ(Harvest_Slot_Plant::TimerText(68), "1:09");
}

TEST_F(HarvestModel, SeedWaitsForWaterThenGrowsRipensAndRests) {
    Harvest_Slot_Plant* pot = Pot("Pot_S_8", "Dirt1");
    EXPECT_EQ(pot->Level(), LEVEL::ZERO);
    EXPECT_EQ(pot->Condition(), CONDITION::CARE);
    pot->Step(100000);  // an unwatered seed never dies
    EXPECT_EQ(pot->Condition(), CONDITION::CARE);
    pot->MouseClickEvt();
    EXPECT_EQ(pot->Level(), LEVEL::FIRST);
    EXPECT_EQ(Record("11").m_strLevel, "FIRST");
    for (int stage = 0; stage < 2; ++stage) {
        // One second more than the stage has left, so the test holds whatever the seed's stage
        // lengths are. The two rounds lead from FIRST through SECOND to THIRD, whose end needs no
        // click and ripens the crop.
        pot->Step(pot->LAST_TIME() + 1);
        EXPECT_EQ(pot->Condition(), CONDITION::CARE);
        pot->MouseClickEvt();
    }
    pot->Step(pot->LAST_TIME() + 1);
    EXPECT_EQ(pot->Condition(), CONDITION::Complete);
    // Ripening raises the counter, not picking: it is already 1 before the click that takes the
    // crop.
    EXPECT_EQ(SaveManager::instance()->Get_GeneralInfo("HarvestCount"), "1");
    const int before = ItemManager::instance()->Get_ItemInfo(std::string("Freshtea_Leaf"))->m_iItemCount;
    pot->MouseClickEvt();
    // Two leaves is what HarvestCountOf gives for a small pot on Dirt1.
    EXPECT_EQ(ItemManager::instance()->Get_ItemInfo(std::string("Freshtea_Leaf"))->m_iItemCount, before + 2);
    EXPECT_EQ(Record("11").m_strCondition, "REST");
    pot->Step(pot->LAST_TIME() + 1);
    EXPECT_EQ(pot->Level(), LEVEL::NONE);
    EXPECT_EQ(pot->Get_Mode(), Harvest_Slot::Mode::Plant) << "pot and soil stay after the rest";
}

TEST_F(HarvestModel, ReloadedRipeCropDoesNotCountAgain) {
    SaveManager::instance()->Save_HarvestInfo("11", Code("Pot_S_8"), Code("Dirt1"), Code("TeaTree_Seed"), "FORTH",
                                              "Complete", TimeManager::instance()->Calculate_DestTime(1000));
    auto* pot = NewSlot<Harvest_Slot_Plant>("11");
    pot->Load_Harvest(SaveManager::instance()->Get_SaveHarvestInfo("11"));
    // The second load covers a shelf shown again. Neither load may count as a ripening, so
    // HarvestCount still reads empty, as it does before its first write.
    pot->Load_Harvest(SaveManager::instance()->Get_SaveHarvestInfo("11"));
    EXPECT_EQ(pot->Condition(), CONDITION::Complete);
    EXPECT_EQ(SaveManager::instance()->Get_GeneralInfo("HarvestCount"), "");
}

TEST_F(HarvestModel, LoadedNormalPastItsEndWantsCareOrIsRipe) {
    struct Case { const char* level; CONDITION expected; };
    for (const Case& c : {Case{"SECOND", CONDITION::CARE}, Case{"THIRD", CONDITION::Complete}}) {
        SaveManager::instance()->Save_HarvestInfo("12", Code("Pot_S_8"), Code("Dirt1"), Code("TeaTree_Seed"), c.level,
                                                  "NORMAL", TimeManager::instance()->Calculate_DestTime(-1000));
        // A new slot for each row, so nothing the first load left behind can decide the second.
        auto* pot = NewSlot<Harvest_Slot_Plant>("12");
        pot->Load_Harvest(SaveManager::instance()->Get_SaveHarvestInfo("12"));
        EXPECT_EQ(pot->Condition(), c.expected) << c.level;
        // Both waits last a day measured from the stage's saved end, not from the load: 86400 -
        // 1000 = 85400 s left.
        EXPECT_NEAR(pot->LAST_TIME(), 85400, 1) << c.level;
    }
}

TEST_F(HarvestModel, RefusedSeedLeavesTheSlotOn) {
    auto* pot = NewSlot<Harvest_Slot_Plant>("13");
    pot->Set_Item(Code("Pot_S_8"));
    pot->Set_Item(Code("Dirt1"));
    // Offered where a seed is wanted, since pot and soil are already in. The refusal must not
    // switch the slot's object off or leave a level behind.
    EXPECT_FALSE(pot->Set_Item(Code("Freshtea_Leaf"))) << "neither pot, soil nor seed";
    EXPECT_TRUE(pot->gameObject()->activeSelf());
    EXPECT_EQ(pot->Level(), LEVEL::NONE);
}

TEST_F(HarvestModel, TrayDriesWantsTurningAndEmptiesWhenTaken) {
    auto* tray = NewSlot<Harvest_Slot_Dry>("47");
    ASSERT_TRUE(tray->Set_Item(Code("Freshtea_Leaf")));
    EXPECT_EQ(Record("47").m_strLevel, "FIRST");
    tray->Step(tray->LAST_TIME() + 1);
    EXPECT_EQ(tray->Condition(), CONDITION::CARE);
    // A tray needs a single turning: two timed runs with this click between them finish it.
    tray->MouseClickEvt();
    tray->Step(tray->LAST_TIME() + 1);
    EXPECT_EQ(tray->Condition(), CONDITION::Complete);
    tray->MouseClickEvt();
    EXPECT_EQ(Record("47").m_strLevel, "NONE");
    EXPECT_EQ(Record("47").m_strCondition, "NORMAL");
    EXPECT_EQ(SaveManager::instance()->Get_GeneralInfo("DryCount"), "1");
}

TEST_F(HarvestModel, TimeBuffsAddUp) {
    Area_Harvest* garden = Garden();
    ASSERT_NE(garden, nullptr);
    garden->Add_TimeBuff();
    garden->Add_TimeBuff();
    EXPECT_NEAR(garden->Get_LastTimeBuff_Time(), 1200, 1);
    engine::DeviceClock::Advance(1300);
    garden->Add_TimeBuff();
    // Uses extend a running buff by 600 s each. The first two ran out 100 s before this one, so it
    // counts from now and gives 600, not 500.
    EXPECT_NEAR(garden->Get_LastTimeBuff_Time(), 600, 1);
}

TEST_F(HarvestModel, HiddenShelfCatchesUpUnderTheSupplyBuff) {
    Area_Harvest* garden = Garden();
    ASSERT_NE(garden, nullptr);
    garden->Add_SupplyBuff();
    // Stage 1 of 300 s began now on shelf 2, not shown.
    SaveManager::instance()->Save_HarvestInfo("21", Code("Pot_S_8"), Code("Dirt1"), Code("TeaTree_Seed"), "FIRST",
                                              "NORMAL", TimeManager::instance()->Calculate_DestTime(300));
    engine::DeviceClock::Advance(2000);
    garden->Load_ItemInfo(0);
    // The supply buff tends the pot, so the stages follow each other without waiting: FIRST ends
    // at 300 s and THIRD at 1800 s, both within the 2000 s that passed.
    EXPECT_EQ(Record("21").m_strLevel, "THIRD");
    // The stored end is the moment THIRD really ended, 200 s ago, not one counted from the
    // catch-up. Comparing the text exactly relies on the pinned clock.
    EXPECT_EQ(Record("21").m_strLastTime, TimeManager::instance()->Calculate_DestTime(1800 - 2000));
}

TEST_F(HarvestModel, SeedWithoutStageTimesIsRefused) {
    DataBaseManager::PostProcessInfo* row =
        DataBaseManager::instance()->m_postProcessPlantDict.Find(std::to_string(Code("Lavender_Seed")));
    ASSERT_NE(row, nullptr);
    const std::vector<int> kept = row->m_Time;
    row->m_Time.clear();
    auto* pot = NewSlot<Harvest_Slot_Plant>("14");
    pot->Set_Item(Code("Pot_S_8"));
    pot->Set_Item(Code("Dirt1"));
    const bool taken = pot->Set_Item(Code("Lavender_Seed"));
    // The row belongs to a shared table, so its times go back before anything is checked and later
    // plantings find them whole.
    row->m_Time = kept;
    EXPECT_FALSE(taken);
    EXPECT_EQ(pot->Level(), LEVEL::NONE);
    EXPECT_EQ(pot->Get_Mode(), Harvest_Slot::Mode::Plant) << "pot and soil stay for another seed";
    EXPECT_EQ(Record("14").m_iItemCode, 0);
}

TEST_F(HarvestModel, TimeBuffShortensTheRest) {
    // A small pot rests 300 s: halved under a long buff, less the buff's half when it ends sooner.
    struct Case { int buffs; double away; float rest; };
    // A buff lasts 600 s. Fresh, it outlasts the rest: 300 / 2 = 150. After 400 s away it has 200
    // s left, which save half their length: 300 - 200 / 2 = 200.
    const Case cases[] = {{0, 0, 300}, {1, 0, 150}, {1, 400, 200}};
    for (const Case& c : cases) {
        engine::DeviceClock::SetFixedUtc(engine::DateTime(2024, 1, 1, 12, 0, 0));
        SaveManager::instance()->Save_GeneralInfo("TimeBuff", "");
        Area_Harvest* garden = Garden();
        ASSERT_NE(garden, nullptr);
        // The buff's end lives in the save and in this member, so both are emptied. Otherwise the
        // last row's use would add to the one before, leave 800 s and give 150 instead of 200.
        garden->m_strTimeBuffDestTime.clear();
        for (int k = 0; k < c.buffs; ++k) garden->Add_TimeBuff();
        engine::DeviceClock::Advance(c.away);
        SaveManager::instance()->Save_HarvestInfo("15", Code("Pot_S_8"), Code("Dirt1"), Code("TeaTree_Seed"), "THIRD",
                                                  "Complete", TimeManager::instance()->Calculate_DestTime(1000));
        auto* pot = NewSlot<Harvest_Slot_Plant>("15");
        pot->Load_Harvest(SaveManager::instance()->Get_SaveHarvestInfo("15"));
        pot->MouseClickEvt();
        EXPECT_EQ(pot->Condition(), CONDITION::REST) << c.buffs << " " << c.away;
        EXPECT_NEAR(pot->LAST_TIME(), c.rest, 1) << c.buffs << " " << c.away;
    }
}

TEST_F(HarvestModel, BuffEndingWhileAShelfStaysShownReachesTheOthers) {
    Area_Harvest* garden = Garden();
    ASSERT_NE(garden, nullptr);
    garden->Add_SupplyBuff();
    SaveManager::instance()->Save_HarvestInfo("21", Code("Pot_S_8"), Code("Dirt1"), Code("TeaTree_Seed"), "FIRST",
                                              "NORMAL", TimeManager::instance()->Calculate_DestTime(300));
    // The supply buff runs 14400 s, so it ended 100 s ago with no shelf change in between to
    // trigger the catch-up.
    engine::DeviceClock::Advance(14400 + 100);
    // Just over the check interval, so this single call is enough to run the check.
    garden->Check_Buffs(Area_Harvest::kBuffCheckSeconds + 0.1f);
    EXPECT_EQ(Record("21").m_strLevel, "THIRD") << "tended while the buff ran";
    // Growth is worked out for the time the buff ran, although the check comes after its end:
    // THIRD still ends 1800 s after the start, now 12700 s ago.
    EXPECT_EQ(Record("21").m_strLastTime, TimeManager::instance()->Calculate_DestTime(1800 - 14500));
    EXPECT_EQ(SaveManager::instance()->Get_GeneralInfo("SupplyBuff"), "");
    EXPECT_LT(garden->Get_LastSupplyBuff_Time(), 0.0f) << "cleared";
}

}  // namespace
