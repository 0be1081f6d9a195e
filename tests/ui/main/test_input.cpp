// The pointer of scene "Main" at the harness's fixed frame time: swipes along
// the strip, presses over the user interface, item drags and the idle hall.
#include <gtest/gtest.h>

#include "game/core/time_manager.h"
#include "game/items/item.h"
#include "game/ui/widgets/ui_services.h"
#include "tests/ui/main/area_test.h"

namespace ui_test {
namespace {

// Plays pointer gestures on a settled scene and checks what they do to the current area, the
// strip's position, item drag copies and the idle hall. Swipe presses, moves by an offset in world
// units and releases; with false as its last argument it leaves the finger down, and the test must
// release it. Drag tests first hand an item to DragItemStart and then count the surviving copies
// by name. The areas, the pointer and the hall are shared by the whole scene, so a test with
// several cases puts them back between cases.
class Input : public AreaScene {
protected:
    static InputManager* Pointer() { return InputManager::instance(); }
    static bool HallOpen() { return Provided<HallService>::Get().IsHallOpen(); }

    // A bare item widget, on the canvas (a copy of a plain UI object) or in the world.
    Item* MakeItem(bool onCanvas = true) {
        engine::GameObject* go = nullptr;
        if (onCanvas) {
            // Copies the lock of a tab because it is a plain UI object already laid out for the
            // canvas. The name and the active state are set below, since a copy brings its own.
            go = engine::Instantiate(H().Find(TabPath(Flag::Title) + "/Lock"), H().Find("Canvas")->transform());
        } else {
            go = engine::GameObject::Create("DragItem");
            go->transform()->SetPosition({1.0f, 1.0f, 4.0f});
        }
        // ItemCopies looks for this name plus the (Clone) suffix, so the original is never counted
        // as a drag copy.
        go->SetName("DragItem");
        go->SetActive(true);
        return go->AddComponent<Item>();
    }
    // Leaves out objects already marked for destruction, which may still be found until their
    // frame ends.
    static int ItemCopies() {
        int n = 0;
        for (Item* item : engine::FindObjectsOfType<Item>())
            if (item->gameObject()->name() == "DragItem(Clone)" && !item->gameObject()->destroyPending()) ++n;
        return n;
    }
};

TEST_F(Input, SwipesChangeTheAreaOrSpringBack) {
    struct Case {
        // The rows sit on both sides of the limits: 2.0 sideways springs back where 2.2 changes
        // the area, and 3.5 up does nothing where 4 goes to the hall. A swipe that springs back
        // still cancels the tap, unlike a move of 0.05.
        const char* what;
        Flag start;
        float dx, dy;
        Flag end;
        bool actingCancel;
        bool upQuest;
    };
    const Case cases[] = {
        {"2.2 left: next", Flag::Hall_First, -2.2f, 0.0f, Flag::Kitchen, true, false},
        {"2.2 left from the last: wraps to the first", Flag::Kitchen, -2.2f, 0.0f, Flag::Title, true, false},
        {"2.2 right: previous", Flag::Hall_First, 2.2f, 0.0f, Flag::Doll_Create, true, false},
        {"2.2 right from the first: wraps to the last", Flag::Title, 2.2f, 0.0f, Flag::Kitchen, true, false},
        {"2.0 springs back but was a swipe", Flag::Hall_First, 2.0f, 0.0f, Flag::Hall_First, true, false},
        {"0.05 is a tap", Flag::Hall_First, 0.05f, 0.0f, Flag::Hall_First, false, false},
        {"4 up goes to the hall", Flag::Kitchen, 0.3f, 4.0f, Flag::Hall_First, true, true},
        {"3.5 up is not enough", Flag::Kitchen, 0.0f, 3.5f, Flag::Kitchen, false, false},
    };
    LaunchSettled();
    for (const Case& c : cases) {
        Areas()->Change_Area(c.start);
        // Reports from an earlier row would otherwise count for this one.
        m_quests.codes.clear();
        // Read after the change of area, because the strip rests at a different x for each area.
        const float origin = Areas()->transform()->position().x;
        Swipe(c.dx, c.dy);
        EXPECT_EQ(CurrentFlag(), c.end) << c.what;
        EXPECT_EQ(Pointer()->ACTING_CANCLE(), c.actingCancel) << c.what;
        EXPECT_EQ(Reported("MQuest_0002"), c.upQuest) << c.what;
        EXPECT_NEAR(X(c.end), 0.0f, 1e-3) << c.what << ": the current area stands in front of the camera";
        if (c.end == c.start && !c.upQuest)
            EXPECT_NEAR(Areas()->transform()->position().x, origin, 1e-4) << c.what << ": the strip is back";
    }
}

TEST_F(Input, TheStripFollowsTheFingerWhileHeld) {
    LaunchSettled();
    Swipe(ScreenCentre(), -1.5f, 0.0f, false);
    // The hall starts at x 0 and the strip moves one to one with the finger, so 1.5 to the left
    // puts it at -1.5.
    EXPECT_NEAR(X(Flag::Hall_First), -1.5f, 1e-3);
    EXPECT_TRUE(Pointer()->ACTING_CANCLE());
    H().Release();
    H().Step();
}

TEST_F(Input, PressesAndReleasesOverTheInterfaceNeverSwipe) {
    LaunchSettled();
    const engine::Vector2 tab = *H().PointOf(TabPath(Flag::Kitchen));
    // A move of 3 is more than enough for a change, so the area stays put solely because the press
    // began on the interface.
    Swipe(tab, -3.0f, 0.0f);
    EXPECT_EQ(CurrentFlag(), Flag::Hall_First) << "a press on the tab bar";
    EXPECT_FALSE(Pointer()->Swiping());

    Swipe(ScreenCentre(), -3.0f, 0.0f, false);
    ASSERT_TRUE(Pointer()->Swiping());
    // This swipe began on the free screen and went far enough. The place of the release is what
    // cancels it.
    H().PointerUp(ScreenOffset(tab, -3.0f, 0.0f));
    H().Step();
    EXPECT_EQ(CurrentFlag(), Flag::Hall_First) << "a release over the tab bar puts the strip back";
    EXPECT_NEAR(Areas()->transform()->position().x, 0.0f, 1e-4);
}

TEST_F(Input, FrozenMovesStopSwipesButNotDrags) {
    LaunchSettled();
    // Freezing stops the strip alone; the drag copy must still follow the same finger.
    Areas()->SetMOVEABLE(false);
    const engine::Vector2 finger = ScreenOffset(ScreenCentre(), -3.0f, 0.0f);
    for (bool onCanvas : {true, false}) {
        Pointer()->DragItemStart(MakeItem(onCanvas));
        Swipe(ScreenCentre(), -3.0f, 0.0f, false);
        ASSERT_NE(Pointer()->CloneItem(), nullptr);
        // The finger is still down here, so the copy exists and its position can be read before
        // the release ends the drag.
        const engine::Vector3 at = Pointer()->CloneItem()->transform()->position();
        if (onCanvas) {
            EXPECT_NEAR(at.x, finger.x, 0.5) << "a UI copy takes the screen point";
        } else {
            EXPECT_NEAR(at.x, -3.0f, 1e-3) << "a world copy takes the world point";
            EXPECT_NEAR(at.z, 4.0f, 1e-4) << "at its own depth";
        }
        // Ends the drag before the next kind of item is tried, so each round starts without a
        // copy.
        H().Release();
        H().Step();
        EXPECT_EQ(ItemCopies(), 0);
    }
    EXPECT_EQ(CurrentFlag(), Flag::Hall_First);
}

TEST_F(Input, NoSwipeWhileADragCopyExists) {
    LaunchSettled();
    Pointer()->DragItemStart(MakeItem());
    // Without the drag copy this move would change the area.
    Swipe(-3.0f, 0.0f);
    EXPECT_EQ(CurrentFlag(), Flag::Hall_First);
    EXPECT_NEAR(Areas()->transform()->position().x, 0.0f, 1e-4);
    EXPECT_EQ(ItemCopies(), 0) << "the release ended the drag";
}

TEST_F(Input, TwoDragStartsLeaveOneCopy) {
    LaunchSettled();
    Item* item = MakeItem();
    Pointer()->DragItemStart(item);
    // The second start has to drop the first copy, or the release would leave one behind.
    Pointer()->DragItemStart(item);
    H().Step();
    EXPECT_EQ(ItemCopies(), 1);
}

TEST_F(Input, TheCopyGoesEvenWhenItsItemIsGone) {
    LaunchSettled();
    Item* item = MakeItem();
    Pointer()->DragItemStart(item);
    // The item goes while its copy is still being dragged, so ending the drag must not depend on
    // the item.
    engine::Destroy(item->gameObject());
    H().Step();
    Swipe(-1.0f, 0.0f);
    EXPECT_EQ(ItemCopies(), 0);
    EXPECT_EQ(Pointer()->CloneItem(), nullptr);
}

TEST_F(Input, TheIdleHallClosesOnEngineTimeAndOnlyItsPopupReopensIt) {
    LaunchSettled();
    // Game time stands still from here on, so the countdown can run out only on engine time.
    TimeManager::instance()->Pause();
    // Shortens the countdown; the wait of 0.55 s then passes its end by a narrow margin.
    Pointer()->m_fPauseDeltaTime = 0.5f;
    H().Wait(0.55);
    EXPECT_FALSE(HallOpen());
    EXPECT_TRUE(Active(kSimple));
    EXPECT_FALSE(Get<engine::Button>(kBlocker)->enabled()) << "the blocker beside it does not close it";
    H().Wait(5.0);
    // A timer still counting after five more seconds would stand near -5. A value just below zero
    // shows that it stopped at the frame in which it fired.
    EXPECT_LT(Pointer()->m_fPauseDeltaTime, 0.0f);
    EXPECT_GT(Pointer()->m_fPauseDeltaTime, -0.1f) << "the timer stops once it fired";

    // A touch without movement is enough to set the countdown back to its full 300 s.
    Swipe(0.0f, 0.0f);
    EXPECT_FLOAT_EQ(Pointer()->m_fPauseDeltaTime, 300.0f);
    EXPECT_FALSE(HallOpen()) << "a touch does not reopen the hall";
    ASSERT_TRUE(H().Tap(std::string(kSimple) + "/Right"));
    EXPECT_TRUE(HallOpen());
    EXPECT_FALSE(Active(kSimple));
}

}  // namespace
}  // namespace ui_test
