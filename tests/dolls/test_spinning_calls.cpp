// The spinning station's calls upward as the game binds them: achievements
// by name to the online stand-in, the tutorials it asks for (none of which
// can start yet, so nobody closes popups for them), and the repair report.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/harness.h"
#include "game/core/provided.h"
#include "game/dolls/spinning_services.h"
#include "game/online/server_manager.h"
#include "game/tutorial/tutorial_manager.h"
#include "tests/support/test_support.h"

namespace {

// Starts the game's data with an empty "Main" scene, so the hooks are called directly and no
// station objects are needed.
class SpinningCalls : public ::testing::Test {
protected:
    void SetUp() override {
        auto options = testing_support::Options();
        options.dataDir = CAFE_GAME_DATA_DIR;
        m_harness = std::make_unique<engine::Harness>(options);
        m_harness->engine().LoadSceneFromJson("Main", engine::Json::parse(R"({"objects": []})"));
        // The checks read the recorded calls from the front, so the list must hold only this
        // test's calls.
        Hooks().m_calls.clear();
    }
    void TearDown() override { m_harness.reset(); }
    static SpinningHooks& Hooks() { return Provided<SpinningHooks>::Get(); }
    std::unique_ptr<engine::Harness> m_harness;
};

TEST_F(SpinningCalls, AchievementsReachTheOnlineStandInByName) {
    // In the named rows the number is 88 plus the digit, so SPINN7 gives 95. An empty number marks
    // a name that must be refused: a digit outside the range, another station's name or no name at
    // all.
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"SPINN1", 89}, {"SPINN2", 90}, {"SPINN7", 95}, {"SPINN8", {}}, {"SPINN0", {}}, {"ROASTING1", {}}, {"", {}}};
    for (const auto& [name, number] : cases) {
        ServerManager* server = ServerManager::instance();
        // The list grows from row to row, so each row compares with its own starting size. The log
        // is cleared for the same reason: exactly one warning must belong to this name.
        const size_t before = server->Reported().size();
        engine::Debug::Clear();
        Hooks().Achive(name);
        if (number) {
            ASSERT_EQ(server->Reported().size(), before + 1) << name;
            EXPECT_EQ(static_cast<int>(server->Reported().back()), *number) << name;
        } else {
            EXPECT_EQ(server->Reported().size(), before) << name;
            EXPECT_EQ(testing_support::LogLines("no achievement is named", engine::LogLevel::Warning), 1) << name;
        }
    }
    // The base's record stays, so a play's log shows what the station asked.
    EXPECT_EQ(Hooks().m_calls.front(), "Achive SPINN1");
}

TEST_F(SpinningCalls, NoSpinningTutorialStartsYetAndTheRepairIsReported) {
    TutorialManager* tutorial = TutorialManager::instance();
    // Compared with the state found at the start, not with a fixed value, so the test holds
    // whatever state a launch leaves.
    const std::optional<TutorialManager::STATE> started = tutorial->StartedState();
    for (const char* name : {"spinning_help", "dollrepair", "no_such_tutorial"}) {
        EXPECT_FALSE(Hooks().Start_Tutorial(name, true)) << name;
        EXPECT_EQ(tutorial->StartedState(), started) << name;
    }
    EXPECT_FALSE(Hooks().IsTuto());
    EXPECT_TRUE(Hooks().IsStoreTurnOff_All()) << "no shop screen is open";

    Hooks().Check_Condition_MakeFirstRepair();
    // Must come before back(), which is undefined on an empty list.
    ASSERT_FALSE(tutorial->ConditionReports().empty());
    const TutorialManager::ConditionReport& report = tutorial->ConditionReports().back();
    EXPECT_EQ(report.condition, TutorialManager::TUTO_CONDITION::MAKE_FIRST_REPAIR);
    EXPECT_EQ(report.count, 1);
    EXPECT_TRUE(report.tutoRightNow);
    // The call must leave both traces: the tutorial manager's report above and the hooks' own
    // record.
    EXPECT_NE(std::find(Hooks().m_calls.begin(), Hooks().m_calls.end(), "Check_Condition MAKE_FIRST_REPAIR"),
              Hooks().m_calls.end());
}

}  // namespace
