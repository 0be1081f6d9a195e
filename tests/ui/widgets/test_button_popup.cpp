// The styled popup button: its looks by type (the two tables differ), the
// caption markers, the icon, the sign board's timer text and the click sound.
#include <gtest/gtest.h>

#include "engine/ui/ui.h"
#include "game/core/sound_manager.h"
#include "game/ui/widgets/button_popup.h"
#include "game/ui/widgets/constant.h"
#include "tests/ui/main/main_scene_test.h"

using engine::Color;

namespace {

// Fixture for the left button of the simple popup in scene "Main". Its helpers look their object
// up by path on each call, so a test has to call Launch() before using one; only the timer test,
// which calls a static function, does without.
class ButtonPopupTest : public ui_test::MainScene {
protected:
    ButtonPopup& Left() { return *Get<ButtonPopup>(Path()); }
    // An empty child gives the button itself; Path("Face") gives kSimple + "/Left/Face".
    std::string Path(const std::string& child = "") const {
        return std::string(ui_test::kSimple) + "/Left" + (child.empty() ? "" : "/" + child);
    }
    Color Face() { return Get<engine::Image>(Path("Face"))->color(); }
    // The outline is the image on the button's root object, while the face is a child image, so
    // the two colours change independently.
    Color Outline() { return Get<engine::Image>(Path())->color(); }
    bool InlineShown() { return H().Find(Path("Inline"))->activeSelf(); }
};

struct Look {
    const char* type;
    Color face, outline;
    bool inlineShown;
};

TEST_F(ButtonPopupTest, InitiateAndChangeButtonTypeColourByTheirOwnTables) {
    Launch();
    const Color grey = Constant::g_colLightGrey, greyLine = Constant::g_colGrey;
    const Look initiate[] = {
        {"button_normal", Constant::g_colRealWhite, Constant::g_colMain, true},
        {"button_green", Constant::g_colGreen, Constant::g_colMain, true},
        {"button_yellow", Constant::g_colGold, Constant::g_colMain, true},
        {"button_green_shop", Constant::g_colRealWhite, Constant::g_colGreen, true},
        {"button_red", Constant::g_colRed, Constant::g_colMain, true},
        {"button_normalred", Constant::g_colRealWhite, Constant::g_colRed, true},
        {"button_null", grey, greyLine, false},
        {"", grey, greyLine, false},
    };
    // One button goes through all rows, so every Initiate has to overwrite what the row before it
    // left behind.
    for (const Look& l : initiate) {
        Left().Initiate("Caption", "", l.type, "");
        EXPECT_EQ(Face(), l.face) << l.type;
        EXPECT_EQ(Outline(), l.outline) << l.type;
        EXPECT_EQ(InlineShown(), l.inlineShown) << l.type;
    }
    // Change_ButtonType knows only four looks and never shows "Inline" again.
    const Look change[] = {
        {"button_green", Constant::g_colGreen, Constant::g_colMain, true},
        {"button_yellow", grey, greyLine, false},
        {"button_green_shop", grey, greyLine, false},
        {"button_normalred", Constant::g_colRealWhite, Constant::g_colRed, false},
    };
    for (const Look& l : change) {
        // Starting from "button_normal" also proves that Initiate shows "Inline" again after an
        // earlier row hid it.
        Left().Initiate("Caption", "", "button_normal", "");
        // Rows expecting no "Inline" switch it off first. "button_normalred" then shows the
        // difference between the tables: Initiate turns "Inline" on for it, Change_ButtonType
        // leaves it off.
        if (!l.inlineShown) Left().Change_ButtonType("button_null");
        Left().Change_ButtonType(l.type);
        EXPECT_EQ(Face(), l.face) << l.type;
        EXPECT_EQ(Outline(), l.outline) << l.type;
        EXPECT_EQ(InlineShown(), l.inlineShown) << l.type;
    }
}

// The calls build on each other: "Leave" from the first Initiate is the caption that the ad marker
// must keep, so their order matters.
TEST_F(ButtonPopupTest, CaptionMarkersAndTheIcon) {
    Launch();
    Popups()->Initiate_SimplePopup("simplepopup36", nullptr, nullptr, ResourceManager::ATLAS::Icon, "", 0, "");
    Left().Initiate("Leave", "small print", "button_normal", "");
    EXPECT_EQ(TextAt(Path("Label")), "Leave");
    EXPECT_EQ(TextAt(Path("Small")), "small print");
    EXPECT_FALSE(Active(Path("Icon")));

    // The ad marker keeps what the button said; the small caption still changes.
    Left().Initiate("{광고}", "", "button_yellow", "icon_ad");
    EXPECT_TRUE(Left().m_isADTime);
    EXPECT_EQ(TextAt(Path("Label")), "Leave");
    EXPECT_EQ(TextAt(Path("Small")), "");
    EXPECT_TRUE(Active(Path("Icon")));
    EXPECT_TRUE(LogContains("strIconImageName:icon_ad"));
    // The picture is a copy, hence the "(Clone)" suffix in the expected name.
    EXPECT_EQ(Get<engine::Image>(Path("Icon"))->sprite()->name, "icon_ad(Clone)");

    // The sign board's marker shows its time; without a sign board, none is left.
    Left().Initiate("{주문}", "", "button_green", "icon_time");
    EXPECT_TRUE(Left().m_isSignBoardTime);
    // Each Initiate sets both marker flags afresh, so the ad flag from the call before must be
    // gone.
    EXPECT_FALSE(Left().m_isADTime);
    // With no time left the caption equals TimerText(0), which is "0:01" and not "0:00".
    EXPECT_EQ(TextAt(Path("Label")), "0:01");
    EXPECT_EQ(H().Find(Path("Icon"))->transform()->localScale().x, 0.5f);
}

TEST_F(ButtonPopupTest, TimerTextCountsTheSecondsUp) {
    // The text is the whole seconds plus one, with negatives treated as zero: 75.0 gives 76 s,
    // "1:16". The 9.0 row rules out plain rounding up, which would give "0:09".
    const std::pair<float, const char*> cases[] = {
        {0.0f, "0:01"},  {0.4f, "0:01"},    {9.0f, "0:10"},  {59.5f, "1:00"},
        {75.0f, "1:16"}, {599.2f, "10:00"}, {-3.0f, "0:01"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(ButtonPopup::TimerText(seconds), text) << seconds;
}

TEST_F(ButtonPopupTest, EveryClickPlaysTheButtonSound) {
    Launch();
    Popups()->Initiate_SimplePopup("simplepopup70", nullptr, nullptr, ResourceManager::ATLAS::Icon, "", 0, "");
    H().Step();
    ASSERT_TRUE(H().Tap(std::string(ui_test::kSimple) + "/Right"));
    // The click sound is read from the sound manager's own source, not from the button; the two
    // assertions stop the test before a null pointer is used.
    engine::AudioSource* own = SoundManager::instance()->OwnSource();
    ASSERT_NE(own, nullptr);
    ASSERT_NE(own->clip(), nullptr);
    EXPECT_EQ(own->clip()->name, "sfx_button2");
}

}  // namespace
