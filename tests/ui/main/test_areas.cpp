// The area strip, its tabs and the title area, driven through scene "Main" of
// a new game (Title, Doll_Create, Hall_First and Kitchen open).
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/routine.h"
#include "game/items/save_manager.h"
#include "game/ui/main/area_title.h"
#include "tests/ui/main/area_test.h"

namespace ui_test {
namespace {

// Moves through the areas of a new game by direct calls, tabs and swipes, then checks which area
// is current and where each stands in world units. Two numberings meet here: a flag is a fixed bit
// per area, while an index counts only the areas now open, so opening one can shift the indices
// after it. Tests that start from LaunchSettled begin at Hall_First with the reported quest codes
// cleared. Those about the title's opening, the start settings or frozen moves use Launch, because
// they must act before or during the opening.
class AreaStrip : public AreaScene {};

TEST_F(AreaStrip, OpenAreasLieAroundTheCurrentOneWithWrapAround) {
    LaunchSettled();
    // `current` is an index among the four open areas; the other numbers are the expected world x
    // of each area.
    struct Case {
        int current;
        float title, workshop, hall, kitchen;
    };
    // Areas stand 10.8 apart by their distance in index. With index 0 current, the hall at index 2
    // stands at 21.6, but the kitchen at index 3 moves round to -10.8. Only the neighbour beyond
    // an end wraps: with index 3 current the workshop stays at -21.6.
    const Case cases[] = {
        {0, 0.0f, 10.8f, 21.6f, -10.8f},   // the last wraps to the left of the first
        {3, 10.8f, -21.6f, -10.8f, 0.0f},  // the first wraps to the right of the last
        {1, -10.8f, 0.0f, 10.8f, 21.6f},
    };
    for (const Case& c : cases) {
        Areas()->Change_Area(c.current);
        EXPECT_NEAR(X(Flag::Title), c.title, 1e-4) << c.current;
        EXPECT_NEAR(X(Flag::Doll_Create), c.workshop, 1e-4) << c.current;
        EXPECT_NEAR(X(Flag::Hall_First), c.hall, 1e-4) << c.current;
        EXPECT_NEAR(X(Flag::Kitchen), c.kitchen, 1e-4) << c.current;
        EXPECT_FALSE(Areas()->Get_Area(Flag::Tea_Harvest)->gameObject()->activeSelf()) << "closed areas stay hidden";
    }
}

TEST_F(AreaStrip, NextAndBeforeWrapAtBothEnds) {
    LaunchSettled();
    Areas()->Change_Area(Flag::Kitchen);
    // The kitchen is index 3 of 0 to 3, so the next one is 0, the title, and stepping back from 0
    // returns to 3.
    Areas()->ChangeNext();
    EXPECT_EQ(CurrentFlag(), Flag::Title);
    Areas()->ChangeBefore();
    EXPECT_EQ(CurrentFlag(), Flag::Kitchen);
}

TEST_F(AreaStrip, MovingToTheCurrentIndexSelectsNothing) {
    LaunchSettled();
    // Settling has already opened the hall's tab. Closing the tabs first makes a selection
    // visible, since it would open that tab again.
    Areas()->Navi()->Set_AllButton_Close();
    // An offset to correct: without it the hall would be at 0 even if no layout had run.
    Areas()->transform()->SetPosition({-3.0f, 0.0f, 0.0f});
    Areas()->Change_Area(Flag::Hall_First);
    EXPECT_FALSE(Tab(Flag::Hall_First)->IsOpen()) << "no Select_Area ran";
    EXPECT_NEAR(X(Flag::Hall_First), 0.0f, 1e-4) << "but the strip is laid out again";
}

TEST_F(AreaStrip, AreasStandByWorldPositionWhateverOffsetASwipeLeft) {
    LaunchSettled();
    Areas()->transform()->SetPosition({-2.37f, 0.0f, 0.0f});
    Areas()->Change_Area(Flag::Kitchen);
    // The kitchen must stand at 0 in the world and not at the -2.37 left on the strip.
    EXPECT_NEAR(X(Flag::Kitchen), 0.0f, 1e-4);
    EXPECT_NEAR(X(Flag::Title), 10.8f, 1e-4);
}

TEST_F(AreaStrip, AClosedFlagGoesToTheLastOpenArea) {
    LaunchSettled();
    // Tea_Harvest is closed in a new game and so has no index of its own. The move still ends on a
    // valid area, the last open one.
    Areas()->Change_Area(Flag::Tea_Harvest);
    EXPECT_EQ(CurrentFlag(), Flag::Kitchen);
}

TEST_F(AreaStrip, UseAreaIndexCountsOnlyOpenAreas) {
    LaunchSettled();
    // `open` is the bit mask of open areas, and `index` the place of `flag` among the bits set in
    // it.
    struct Case {
        int open;
        Flag flag;
        int index;
    };
    // The index is the number of open bits below the flag's own. Kitchen has 1, 4 and 8 below it
    // and gets 3; Tea_Roasting gets 7 with the full mask 255 but 0 when it is open alone. A closed
    // flag gives -1, also when the mask is empty.
    const Case cases[] = {
        {1 | 4 | 8 | 32, Flag::Title, 0},
        {1 | 4 | 8 | 32, Flag::Hall_First, 2},
        {1 | 4 | 8 | 32, Flag::Kitchen, 3},
        {1 | 4 | 8 | 32, Flag::Tea_Harvest, -1},
        {255, Flag::Tea_Roasting, 7},
        {128, Flag::Tea_Roasting, 0},
        {0, Flag::Title, -1},
        {2 | 16, Flag::Hall_Sceond, 1},
    };
    for (const Case& c : cases) {
        // Sets the mask directly, which skips the layout and tab changes of Open_Area and leaves
        // just the counting to check.
        Areas()->m_iUseAreaFlag = c.open;
        EXPECT_EQ(Areas()->Get_UseAreaIndex(c.flag), c.index) << c.open << " " << static_cast<int>(c.flag);
    }
}

TEST_F(AreaStrip, OpeningAnAreaKeepsTheIndexAndSelectsNothing) {
    LaunchSettled();
    Areas()->Change_Area(Flag::Kitchen);
    ASSERT_EQ(Areas()->GetCurrentAreaIndex(), 3);
    // Doll_Spnning comes before the kitchen in flag order, so the kitchen moves from index 3 to 4
    // and the hall from 2 to 3. The kept index therefore points at the hall.
    Areas()->Open_Area(Flag::Doll_Spnning);
    EXPECT_EQ(Areas()->GetCurrentAreaIndex(), 3);
    EXPECT_EQ(CurrentFlag(), Flag::Hall_First) << "index 3 now names the area left of the kitchen";
    EXPECT_NEAR(X(Flag::Hall_First), 0.0f, 1e-4);
    EXPECT_NEAR(X(Flag::Kitchen), 10.8f, 1e-4);
    // The move to the kitchen had closed this tab. It stays closed although the hall is now
    // current, because opening an area lays out the strip without a selection.
    EXPECT_FALSE(Tab(Flag::Hall_First)->IsOpen()) << "the hall was not selected";
    EXPECT_TRUE(Tab(Flag::Doll_Spnning)->m_isUse);
    EXPECT_FALSE(Active(TabPath(Flag::Doll_Spnning) + "/Lock"));
}

TEST_F(AreaStrip, TheSettingOpensAreasAtStart) {
    // Names are split at commas, and the space after a comma does not spoil the second name.
    m_options.settings["areas.open"] = "Tea_Harvest, Hall_Sceond";
    Launch();
    EXPECT_TRUE(Areas()->IsOpen(Flag::Tea_Harvest));
    EXPECT_TRUE(Areas()->IsOpen(Flag::Hall_Sceond));
    EXPECT_FALSE(Areas()->IsOpen(Flag::Tea_Roasting));
    // The four areas of a new game plus the two named.
    EXPECT_EQ(Areas()->UseAreaList().size(), 6u);
    m_options.settings["areas.open"] = "all,Nowhere";
    // The setting is read at start, so the new value needs another launch. An unknown name is
    // logged and does not undo "all".
    Launch();
    EXPECT_EQ(Areas()->UseAreaList().size(), 8u);
    EXPECT_TRUE(LogContains("areas.open: no area 'Nowhere'"));
}

TEST_F(AreaStrip, FrozenMovesLeaveTheCurrentAreaWhereItIs) {
    Launch();
    // Must come before the wait: the title's opening moves on after 1.1 seconds, and the freeze
    // has to be in place by then.
    Areas()->SetMOVEABLE(false);
    H().Wait(1.2);
    EXPECT_EQ(CurrentFlag(), Flag::Title) << "the title's opening effect moves nothing";
    // The tap reaches the tab, so it is the freeze that holds the area and not a missed touch.
    ASSERT_TRUE(H().Tap(TabPath(Flag::Kitchen)));
    Swipe(-3.0f, 0.0f);
    EXPECT_EQ(CurrentFlag(), Flag::Title);
    EXPECT_NEAR(Areas()->transform()->position().x, 0.0f, 1e-4) << "the strip did not follow the finger";
}

// The manager's own collider path, live only when the scene gives it a collider.
TEST_F(AreaStrip, TheManagersColliderSwipesTheCamera) {
    LaunchSettled();
    // The input manager's swipe would move the strip as well.
    InputManager::instance()->SetEnabled(false);
    auto* box = Areas()->gameObject()->AddComponent<engine::BoxCollider>();
    // Large enough to lie under the finger for the whole swipe from the centre of the screen.
    box->SetSize({200.0f, 200.0f, 1.0f});
    engine::Transform* camera = engine::Camera::main()->transform();
    // The finger stays down so the camera can be looked at in mid-swipe. It moves against the
    // finger: 2 units left puts the camera at +2.
    Swipe(ScreenCentre(), -2.0f, 0.0f, false);
    EXPECT_NEAR(camera->position().x, 2.0f, 1e-3) << "the camera follows the finger while held";
    // Lifts 4 units left of the start. A third of the 10.8 spacing is 3.6, so this is far enough
    // to go from the hall to the next area, the kitchen.
    H().PointerUp(ScreenOffset(ScreenCentre(), -4.0f, 0.0f));
    H().Step();
    EXPECT_EQ(CurrentFlag(), Flag::Kitchen) << "4 units left is past a third of the spacing";
    EXPECT_NEAR(camera->position().x, 0.0f, 1e-4) << "back at rest";
    EXPECT_TRUE(LogContains("vMouseMove : 4"));
}

class Tabs : public AreaScene {};

TEST_F(Tabs, LockedTabsExplainWhatOpensThem) {
    LaunchSettled();
    struct Case {
        Flag flag;
        const char* toast;  // null: the tab does nothing
    };
    const Case cases[] = {
        {Flag::Doll_Spnning, "Unlocks later in the story."},
        {Flag::Hall_Sceond, "The second hall is not open yet."},
        {Flag::Tea_Harvest, "The garden opens later in the story."},
        {Flag::Tea_Roasting, "The roasting room opens later in the story."},
        {Flag::Title, nullptr},
    };
    for (const Case& c : cases) {
        // The title is open in a new game, so it has to be closed to get a locked tab. It stands
        // last in the table because this changes the set of open areas.
        if (c.flag == Flag::Title) Areas()->Set_Area(Flag::Title, false);
        // Hides the toast of the previous case. Otherwise the title's case, which expects none,
        // would find the old one still showing.
        H().Find(kToast)->SetActive(false);
        EXPECT_TRUE(Active(TabPath(c.flag) + "/Lock"));
        ASSERT_TRUE(H().Tap(TabPath(c.flag)));
        EXPECT_EQ(CurrentFlag(), Flag::Hall_First);
        if (c.toast) {
            EXPECT_EQ(TextAt(std::string(kToast) + "/Text"), c.toast);
        } else {
            EXPECT_FALSE(Active(kToast)) << "a locked tab of the first four areas says nothing";
        }
    }
    H().Wait(3.1);
    EXPECT_FALSE(Active(kToast));
}

TEST_F(Tabs, AnOpenTabMovesThereAndOpensOnlyItself) {
    LaunchSettled();
    // Put up beforehand so that its disappearance after the tap proves something.
    Areas()->Navi()->SetActive_NewIcon(Flag::Kitchen);
    EXPECT_TRUE(Active(TabPath(Flag::Kitchen) + "/NewIcon"));
    ASSERT_TRUE(H().Tap(TabPath(Flag::Kitchen)));
    EXPECT_EQ(CurrentFlag(), Flag::Kitchen);
    EXPECT_TRUE(Tab(Flag::Kitchen)->IsOpen());
    EXPECT_FALSE(Tab(Flag::Hall_First)->IsOpen());
    EXPECT_FALSE(Active(TabPath(Flag::Kitchen) + "/NewIcon"));
    // The bar counts the eight tabs, locked ones included. The kitchen is tab 5 there, though only
    // index 3 among open areas, which gives 5 / (8 - 1).
    EXPECT_FLOAT_EQ(Areas()->Navi()->m_scrollbar.get()->value(), 5.0f / 7.0f) << "the bar scrolls to the tab";
}

TEST_F(Tabs, TheHallTabReportsItsQuestEvenWhenTheHallIsCurrent) {
    LaunchSettled();
    ASSERT_EQ(CurrentFlag(), Flag::Hall_First);
    ASSERT_TRUE(H().Tap(TabPath(Flag::Hall_First)));
    EXPECT_TRUE(Reported("MQuest_0003"));
    ASSERT_TRUE(H().Tap(TabPath(Flag::Kitchen)));
    // LaunchSettled emptied the list, so the one code is the hall's, and the kitchen tap added
    // none.
    EXPECT_EQ(m_quests.codes.size(), 1u) << "other tabs report nothing";
}

TEST_F(Tabs, ScrollValueIsSafeForOneTabAndRefusesAnIndexPastTheEnd) {
    LaunchSettled();
    Navigation* navi = Areas()->Navi();
    engine::Scrollbar* bar = navi->m_scrollbar.get();
    ASSERT_NE(bar, nullptr);
    // The last of eight tabs: 7 / (8 - 1) = 1, the end of the bar.
    navi->Set_Value(7);
    EXPECT_FLOAT_EQ(bar->value(), 1.0f);
    navi->Set_Value(8);
    EXPECT_FLOAT_EQ(bar->value(), 1.0f) << "index = count is refused";
    EXPECT_TRUE(LogContains("Navigation: no tab 8 among 8"));
    // With one tab the divisor, count less one, is 0, and 0 / 0 would give NaN.
    navi->m_buttonList.resize(1);
    navi->Set_Value(0);
    EXPECT_FLOAT_EQ(bar->value(), 0.0f) << "one tab sits at the start, never NaN";
}

class TitleArea : public AreaScene {
protected:
    // Goes through the manager, so the title is still found after a test has hidden its object.
    Area_Title* Title() { return engine::ComponentAs<Area_Title>(Areas()->Get_Area(Flag::Title)); }
};

TEST_F(TitleArea, TheDoorOpensAndMovesOnToTheHallAfter1_1Seconds) {
    Launch();
    ASSERT_NE(Title(), nullptr);
    EXPECT_EQ(SaveManager::instance()->Get_GeneralInfo("Login"), "0");
    EXPECT_EQ(Title()->m_anim.get()->currentState(), "title_dooropen");
    // Hidden at once: the effect runs on the game manager's object, not the title's.
    Title()->gameObject()->SetActive(false);
    // With the next wait this brackets the 1.1 seconds: still on the title after 1.0, in the hall
    // after 1.15.
    H().Wait(1.0);
    EXPECT_EQ(CurrentFlag(), Flag::Title);
    // activeSelf reads the light's own switch, so hiding the title object does not affect the
    // answer.
    EXPECT_TRUE(Title()->m_objLight.get()->activeSelf());
    H().Wait(0.15);
    EXPECT_EQ(CurrentFlag(), Flag::Hall_First);
    EXPECT_FALSE(Title()->m_objLight.get()->activeSelf());
    EXPECT_FALSE(Title()->m_anim.get()->enabled());
}

TEST_F(TitleArea, TheLogoFollowsTheLanguageAndFallsBackToTheFirst) {
    Launch();
    engine::SpriteRenderer* logo = Title()->m_doorLogo.get();
    EXPECT_EQ(logo->sprite()->name, "title_logo_eng(Clone)");
    // Leaves only the first logo, the Korean one. The English entry in use is gone, and
    // Set_DoorLogo has to take the first.
    Title()->m_doorLogos.resize(1);
    Title()->Set_DoorLogo();
    EXPECT_EQ(logo->sprite()->name, "title_logo_kor(Clone)");
}

}  // namespace
}  // namespace ui_test
