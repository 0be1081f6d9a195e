// The adventure end-stamp reader the garden's notice uses, over a saved game:
// the second "/" piece of general "<code>", "" for anything shorter.
#include <gtest/gtest.h>

#include "game/dolls/ui_adventure.h"
#include "tests/items/save_test_support.h"

namespace {

class AdventureState : public save_testing::SaveGame {};

TEST_F(AdventureState, TheEndStampIsTheSecondPiece) {
    SaveManager& save = Start();
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"11_1", ""},
        {"11/20260101120000", "20260101120000"},
        {"11,12/20260101120000/1", "20260101120000"},
        {"11//1", ""},
        {"/20260101120000/", "20260101120000"},
    };
    for (const auto& [state, end] : cases) {
        ASSERT_TRUE(save.Save_GeneralInfo("Adventure_Brave", state));
        EXPECT_EQ(UI_Adventure::Get_Time_FromData("Adventure_Brave"), end) << state;
    }
    // Never saved: no adventure running.
    EXPECT_EQ(UI_Adventure::Get_Time_FromData("Adventure_Kitty"), "");
}

}  // namespace
