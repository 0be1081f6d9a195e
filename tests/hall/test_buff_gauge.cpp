// The hall's buff gauge and fever as the player meets them: served customers
// fill the gauge, a full gauge starts a fever with its banner and effects,
// the fever runs out on engine time, survives a restart, and bought kits
// lengthen it; a damaged save starts with an empty gauge.
#include <gtest/gtest.h>

#include "engine/text/datetime.h"
#include "engine/world/world.h"
#include "game/core/time_manager.h"
#include "game/hall/ui_hall.h"
#include "game/items/item_manager.h"
#include "tests/hall/hall_scene_test.h"

namespace {

constexpr const char* kGauge = "Canvas/UI_Hall/BuffGauge";
constexpr const char* kBanner = "Canvas/PopupManager/Pever";
// A happy customer served the drink they ordered.
constexpr int kRightToSatisfied = 2;

class BuffGauge : public hall_test::HallScene {
protected:
    void SetUp() override {
        HallScene::SetUp();
        // Whole seconds, so saved end stamps read back exactly.
        engine::DeviceClock::SetFixedUtc(engine::DateTime(2026, 3, 1, 12, 0, 0));
    }
    // A new start over the same save folder, settled on the first hall.
    void Restart() {
        Launch();
        H().Wait(1.2);
    }
    // Two launches are needed: the first gives a running game whose SaveManager can write the
    // value, and the second reads it as a returning player's game would.
    void StartWithSaved(const std::string& value) {
        Launch();
        SaveManager::instance()->Save_GeneralInfo("BuffGauge", value);
        Restart();
    }
    static void GiveBuffItems(int count) {
        ItemManager::instance()->Add_Item(ItemManager::instance()->Get_ItemInfo("item_buff"), count);
    }
    float SliderValue() { return Get<engine::Slider>(kGauge)->value(); }
    // The fever has two separate parts on screen, and both must be active to count as shown.
    bool FeverShown() { return Active(std::string(kGauge) + "/Effect") && Active(std::string(kGauge) + "/Circle"); }
};

struct FillCase {
    int savedGauge;
    int servesToFever;
    int gaugeInFever;
};

// Each right drink adds 20, so an empty gauge needs five serves. From 90 one serve gives 110: the
// gauge is not cut back to 100 when the fever starts.
TEST_F(BuffGauge, RightDrinksToHappyCustomersFillTheGaugeAndStartAFever) {
    const FillCase cases[] = {{0, 5, 100}, {90, 1, 110}};
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.savedGauge);
        FreshSave();
        StartWithSaved(std::to_string(c.savedGauge) + "/");
        ASSERT_EQ(Hall()->BuffGauge(), c.savedGauge);
        for (int serve = 1; serve < c.servesToFever; ++serve) {
            Hall()->Increase_Buff(kRightToSatisfied);
            EXPECT_FALSE(Hall()->BUFF_MODE());
            EXPECT_EQ(Saved("BuffGauge"), std::to_string(c.savedGauge + 20 * serve) + "/");
        }
        // A waiting time other than zero is set first, so that the reset by the fever can be seen.
        Hall()->m_fLastTime = 20.0f;
        Hall()->Increase_Buff(kRightToSatisfied);
        EXPECT_TRUE(Hall()->BUFF_MODE());
        EXPECT_EQ(Hall()->BuffGauge(), c.gaugeInFever);
        EXPECT_FLOAT_EQ(Hall()->m_fLastTime, 0.0f) << "the next customer comes at once";
        EXPECT_FLOAT_EQ(Hall()->BUFF_TIME(), 30.0f);
        // The save already holds gauge 0 and the fever's end time, although the gauge in memory
        // still reads 100 or more. Without a fever nothing follows the slash.
        EXPECT_EQ(Saved("BuffGauge"), "0/" + TimeManager::instance()->Calculate_DestTime(30.0f));
        H().Step();
        EXPECT_TRUE(Active(kBanner));
        EXPECT_TRUE(FeverShown());
        EXPECT_NEAR(SliderValue(), 1.0f, 0.01f);
    }
}

struct SpeedCase {
    const char* name;
    float boardFactor;
    bool fever;
    int afterIncrease;
    int afterDecrease;
};

// Every row starts at 40. Where the gauge is free, a serve makes it 60 and the decrease then takes
// 10, leaving 50. A board factor of 0.6 or a running fever blocks both directions.
TEST_F(BuffGauge, SlowModeAndFeversFreezeTheGauge) {
    const SpeedCase cases[] = {
        {"slow", 0.6f, false, 40, 40},
        {"normal", 1.0f, false, 60, 50},
        {"fast", 2.0f, false, 60, 50},
        {"fever", 1.0f, true, 40, 40},
    };
    for (const SpeedCase& c : cases) {
        SCOPED_TRACE(c.name);
        FreshSave();
        StartWithSaved("40/");
        Hall()->Set_HallTime(c.boardFactor);
        Hall()->m_isBuffMode = c.fever;
        Hall()->m_fBuffTime = c.fever ? 100.0f : 0.0f;
        Hall()->Increase_Buff(kRightToSatisfied);
        EXPECT_EQ(Hall()->BuffGauge(), c.afterIncrease);
        Hall()->Decrease_Buff(1);
        EXPECT_EQ(Hall()->BuffGauge(), c.afterDecrease);
    }
}

TEST_F(BuffGauge, TheGaugeNeverFallsBelowEmpty) {
    StartWithSaved("10/");
    Hall()->Decrease_Buff(3);
    EXPECT_EQ(Hall()->BuffGauge(), 0);
    EXPECT_EQ(Saved("BuffGauge"), "0/");
}

TEST_F(BuffGauge, HeldBuffItemsLengthenTheFeverAndARestartShowsItAgainstTheShorterLength) {
    Launch();
    GiveBuffItems(10);
    SaveManager::instance()->Save_GeneralInfo("BuffGauge", "90/");
    Restart();
    Hall()->Increase_Buff(kRightToSatisfied);
    EXPECT_FLOAT_EQ(Hall()->BUFF_TIME(), 35.0f);
    EXPECT_FLOAT_EQ(Hall()->MAX_TIME(), 35.0f);

    // Only the device clock moves, standing for the time the game is closed. The fever is saved as
    // an end time, so 35 s minus 20 s leaves 15 s.
    engine::DeviceClock::Advance(20.0);
    Restart();
    EXPECT_TRUE(Hall()->BUFF_MODE());
    // 15 s were left at the restart; the game has run 1.2 s since.
    EXPECT_NEAR(Hall()->BUFF_TIME(), 15.0f - 1.2f, 0.05f);
    EXPECT_FLOAT_EQ(Hall()->MAX_TIME(), 25.0f);
    // The slider shows the time left as a share of the new maximum, here about 13.8 / 25 = 0.55.
    EXPECT_NEAR(SliderValue(), Hall()->BUFF_TIME() / 25.0f, 0.01f);
    EXPECT_TRUE(FeverShown());
}

// Ten seconds of fever are saved and a minute passes, so the end time lies in the past at the next
// start and counts as no fever.
TEST_F(BuffGauge, AFeverThatRanOutWhileClosedIsNotResumed) {
    Launch();
    Hall()->Save_BuffGauge(0, 10.0f);
    engine::DeviceClock::Advance(60.0);
    Restart();
    EXPECT_FALSE(Hall()->BUFF_MODE());
    EXPECT_FALSE(FeverShown());
    EXPECT_EQ(Hall()->BuffGauge(), 0);
}

TEST_F(BuffGauge, AKitBoughtDuringAFeverAddsHalfAnHourAndTheSliderStaysFull) {
    Launch();
    Hall()->Save_BuffGauge(0, 12.0f);
    Hall()->ReLoad_Buff();
    ASSERT_TRUE(Hall()->BUFF_MODE());
    // The time left is added by the caller, because the save takes a full duration from now: 12 +
    // 1800 = 1812. Without it the kit would cut off the running fever's rest.
    Hall()->Save_BuffGauge(0, Hall()->Get_BuffTime() + 1800.0f);
    Hall()->ReLoad_Buff();
    EXPECT_FLOAT_EQ(Hall()->BUFF_TIME(), 1812.0f);
    EXPECT_LE(Hall()->m_fLastTime, 5.0f) << "a bought fever brings the next customer soon";
    H().Wait(5.0);
    // After 5 s about 1807 s are left. A slider measured against 1812 would already be below 1, so
    // a full one shows that it is held at its top while the time exceeds the maximum.
    EXPECT_FLOAT_EQ(SliderValue(), 1.0f);
}

TEST_F(BuffGauge, AFeverRunsOutOnEngineTimeEvenAfterAnEarlierOneEnded) {
    StartWithSaved("90/");
    const std::string sparks = std::string(kGauge) + "/Effect/Sparks";
    // The particle count is noted before the first fever, to check that a second fever gets the
    // full effect back after the first one has ended.
    const int particles = Get<engine::ParticleSystem>(sparks)->maxParticles();
    ASSERT_GT(particles, 0);
    Hall()->Increase_Buff(kRightToSatisfied);
    // Shops and interior mode pause the game's clock; the fever runs on.
    TimeManager::instance()->Pause();
    H().Wait(30.2);
    EXPECT_FALSE(Hall()->BUFF_MODE());
    EXPECT_EQ(Saved("BuffGauge"), "0/");
    EXPECT_FALSE(FeverShown());
    EXPECT_FLOAT_EQ(SliderValue(), 0.0f);

    Hall()->Save_BuffGauge(0, 5.0f);  // a fever bought from the shop
    Hall()->ReLoad_Buff();
    ASSERT_TRUE(Hall()->BUFF_MODE());
    EXPECT_EQ(Get<engine::ParticleSystem>(sparks)->maxParticles(), particles) << "the effect is whole again";
    EXPECT_TRUE(Get<engine::ParticleSystem>(sparks)->loop());
    H().Wait(5.2);
    EXPECT_FALSE(Hall()->BUFF_MODE());
    TimeManager::instance()->Resume();
}

// About 20 s are left when the fever is stopped, so the wait of 40 s would end it if time still
// ran. A stopped fever still counts as buff mode.
TEST_F(BuffGauge, StoppingKeepsTheTimeLeftUntilRestarted) {
    StartWithSaved("90/");
    Hall()->Increase_Buff(kRightToSatisfied);
    H().Wait(10.0);
    Hall()->Stop_Buff();
    const float left = Hall()->BUFF_TIME();
    H().Wait(40.0);
    EXPECT_TRUE(Hall()->BUFF_MODE());
    EXPECT_FLOAT_EQ(Hall()->BUFF_TIME(), left);
    Hall()->Restart_Buff();
    H().Wait(left + 0.2);
    EXPECT_FALSE(Hall()->BUFF_MODE());
}

struct SavedCase {
    const char* value;
    int gauge;
    bool fever;
};

// A gauge that is no number, negative or too high becomes 0. A bad end time costs only the fever
// and keeps the gauge at 40, but a bad gauge such as "4x" also discards a valid end time. The
// slash may be missing.
TEST_F(BuffGauge, ADamagedSaveStartsWithAnEmptyGaugeAndNoFever) {
    const SavedCase cases[] = {
        {"", 0, false},
        {"40", 40, false},
        {"40/", 40, false},
        {"abc/", 0, false},
        {"-30/", 0, false},
        {"250/", 0, false},
        {"40/garbage", 40, false},
        // A minute after the fixed now.
        {"4x/20260301120100", 0, false},
        {"0/20260301120100", 0, true},
    };
    for (const SavedCase& c : cases) {
        SCOPED_TRACE(c.value);
        FreshSave();
        StartWithSaved(c.value);
        EXPECT_EQ(Hall()->BuffGauge(), c.gauge);
        EXPECT_EQ(Hall()->BUFF_MODE(), c.fever);
        H().Step();
        // Outside a fever the slider shows the gauge out of 100, so 40 reads as 0.4.
        EXPECT_NEAR(SliderValue(), c.fever ? 1.0f : c.gauge / 100.0f, 0.01f);
    }
}

}  // namespace
