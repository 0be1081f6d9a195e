// The on-screen debug log: lines to the engine's log and the panel, the
// panel's clock, and its controls, through scenes declared as JSON.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/text/datetime.h"
#include "engine/core/engine.h"
#include "engine/core/harness.h"
#include "tests/support/scene_decl.h"
#include "tests/support/test_support.h"
#include "engine/ui/ui.h"
#include "game/core/log_manager.h"

using engine::DateTime;
using engine::DateTimeKind;
using engine::DeviceClock;
using engine::GameObject;
using engine::Json;
using testing_support::AfterLoad;
using testing_support::Comp;
using testing_support::Ref;
using testing_support::SceneTest;
using testing_support::Stretch;
using testing_support::UiNode;

namespace {

// A panel: a 600 x 400 scroll view whose 2000-high text starts at the top.
Json Panel(bool shown, Json scriptFields) {
    // The text hangs from the viewport's top edge, with its anchors and pivot at height 1, and
    // takes its width from the viewport. At 2000 high in a view of 400 it leaves 1600 to scroll,
    // so top and bottom are distinct positions.
    Json text = UiNode("LogText", Json{{"anchorMin", {0, 1}}, {"anchorMax", {1, 1}}, {"pivot", {0.5, 1}}, {"sizeDelta", {0, 2000}}},
                       {Comp("Text")});
    // References are full paths from the scene root, so renaming a node here or moving it means
    // changing these strings and the ones in Wired() too.
    Json scroll = UiNode("Scroll", Json{{"sizeDelta", {600, 400}}},
                         {Comp("Image"), Comp("ScrollRect", {{"content", Ref("Canvas/Scroll/Viewport/LogText")},
                                                             {"viewport", Ref("Canvas/Scroll/Viewport")},
                                                             {"horizontal", false}})},
                         {UiNode("Viewport", Stretch(), Json::array(), {text})});
    // Only the scroll view is switched off. The script sits on the Canvas, which stays active, so
    // it can still be found and called while the panel is hidden.
    scroll["active"] = shown;
    return UiNode("Canvas", Json::object(), {Comp("Canvas"), Comp("LogScript", std::move(scriptFields))}, {scroll});
}
// Both fields filled in with the paths Panel() builds; tests of missing wiring pass their own
// fields instead.
Json Wired() {
    return Json{{"scrollLog", Ref("Canvas/Scroll")}, {"logView", Ref("Canvas/Scroll/Viewport/LogText")}};
}

class LogTest : public SceneTest {
protected:
    LogTest() : SceneTest("Log", AfterLoad::Step) {}
    // The base SetUp is not called: h is built here, and Load() and the look-ups below need it.
    void SetUp() override {
        auto options = testing_support::GameOptions();
        h = std::make_unique<engine::Harness>(options);
    }
    // The clock is static and outlives the harness, so a time fixed by SetLocal would otherwise
    // carry over into the next test.
    void TearDown() override {
        h.reset();
        DeviceClock::Reset();
    }
    // Local time as the device shows it.
    static void SetLocal(int hour, int minute, int second) {
        // The zone is nine hours ahead, so the UTC time is the wanted hour less nine. SetLocal(0,
        // 5, 0) fixes 15:05 UTC on May 1, which reads as 00:05 on May 2; hours below nine simply
        // step back a day.
        DeviceClock::SetLocalOffset(engine::TimeSpan(9, 0, 0));
        DeviceClock::SetFixedUtc(DateTime(2024, 5, 2, 0, 0, 0, DateTimeKind::Utc)
                                     .AddHours(hour - 9)
                                     .AddMinutes(minute)
                                     .AddSeconds(second));
    }
    // The whole text and the level must both match, so a warning with the same words or a line
    // with extra text does not count.
    static bool Logged(const std::string& text) {
        for (const auto& line : engine::Debug::lines())
            if (line.level == engine::LogLevel::Log && line.text == text) return true;
        return false;
    }
    // Looked up on each call, as a test may load several scenes and a pointer from an earlier one
    // must not be kept.
    LogScript* Script() { return h->Find("Canvas")->GetComponent<LogScript>(); }
    engine::Text* PanelText() { return h->Find("Canvas/Scroll/Viewport/LogText")->GetComponent<engine::Text>(); }
};

}  // namespace

// ---------------------------------------------------------------------------
// Lines
// ---------------------------------------------------------------------------
using LogScriptLines = LogTest;

TEST_F(LogScriptLines, TaggedLineGoesToTheDebugLogAndThePanelWithA12HourClock) {
    Load({Panel(true, Wired())});
    SetLocal(15, 15, 9);
    Script()->Log("T", "M");
    // The debug log gets the line without the clock. The panel puts the newline before each line,
    // so even the first one starts with a break.
    EXPECT_TRUE(Logged("[T]: M"));
    EXPECT_EQ(PanelText()->text(), "\n[03:15:09]::[T]: M");

    // Lines add up; an empty tag adds no brackets.
    SetLocal(15, 15, 10);
    Script()->Log("", "plain");
    Script()->Log("again");
    EXPECT_TRUE(Logged("plain"));
    EXPECT_TRUE(Logged("again"));
    EXPECT_EQ(PanelText()->text(), "\n[03:15:09]::[T]: M\n[03:15:10]::plain\n[03:15:10]::again");
}

TEST_F(LogScriptLines, ClockShowsHoursOneToTwelveWithoutHalfOfDay) {
    struct Case {
        int hour, minute, second;
        const char* shown;
    };
    // Midnight and noon both show as 12, 23 becomes 11, and the 9:07:03 case checks that each part
    // is padded to two digits.
    const Case cases[] = {
        {0, 5, 0, "12:05:00"}, {9, 7, 3, "09:07:03"}, {12, 30, 0, "12:30:00"}, {23, 59, 59, "11:59:59"},
    };
    Load({Panel(true, Wired())});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        // All cases share one scene and the panel adds lines up, so it is emptied first or the
        // exact comparison would also see the earlier cases.
        Script()->ClearLog();
        SetLocal(c.hour, c.minute, c.second);
        Script()->Log("x");
        EXPECT_EQ(PanelText()->text(), std::string("\n[") + c.shown + "]::x");
    }
}

TEST_F(LogScriptLines, WithoutATextComponentOnlyTheDebugLogGetsTheLine) {
    struct Case {
        const char* what;
        Json fields;
    };
    // In the second case logView does resolve, but to the Viewport, which is built with no
    // components, so the script has to check for the text as well as for the object.
    const Case cases[] = {
        {"no view", Json{{"scrollLog", Ref("Canvas/Scroll")}}},
        {"view without text", Json{{"scrollLog", Ref("Canvas/Scroll")}, {"logView", Ref("Canvas/Scroll/Viewport")}}},
        {"nothing wired", Json::object()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load({Panel(true, c.fields)});
        // The case's label makes the line unique, so Logged() cannot be satisfied by a line from
        // an earlier case.
        Script()->Log("SDK", std::string("login ") + c.what);
        EXPECT_TRUE(Logged(std::string("[SDK]: login ") + c.what));
        // The text object is in the scene all the same; the script must reach it through its field
        // and not search for it.
        EXPECT_EQ(PanelText()->text(), "");
        // The controls give up quietly too.
        Script()->AddEnter();
        Script()->ClearLog();
        EXPECT_EQ(PanelText()->text(), "");
    }
}

// ---------------------------------------------------------------------------
// Controls
// ---------------------------------------------------------------------------
using LogScriptControls = LogTest;

TEST_F(LogScriptControls, ShowHideFlipsFromTheStateTheScrollViewStartedIn) {
    for (bool startShown : {false, true}) {
        SCOPED_TRACE(startShown);
        Load({Panel(startShown, Wired())});
        GameObject* scroll = h->Find("Canvas/Scroll");
        // The wiring sets no isShowing, so the value has to come from the scroll view's own active
        // state.
        EXPECT_EQ(Script()->isShowing, startShown);
        Script()->ShowHideLog();
        EXPECT_EQ(scroll->activeSelf(), !startShown);
        EXPECT_EQ(Script()->isShowing, !startShown);
        // The second call shows that it flips the state; a call that only showed or only hid would
        // pass for one start and fail for the other.
        Script()->ShowHideLog();
        EXPECT_EQ(scroll->activeSelf(), startShown);
    }
}

TEST_F(LogScriptControls, ClearEmptiesAndEnterAddsALineAndScrollsToTheBottom) {
    Load({Panel(true, Wired())});
    auto* view = h->Find("Canvas/Scroll")->GetComponent<engine::ScrollRect>();
    ASSERT_NE(view, nullptr);
    // Position 1 is the top and 0 the bottom. Checking the start matters, since otherwise the 0
    // expected after AddEnter could have been there all along.
    EXPECT_NEAR(view->verticalNormalizedPosition(), 1.0f, 1e-4);

    SetLocal(8, 0, 0);
    Script()->Log("a");
    Script()->AddEnter();
    // AddEnter adds a bare newline, with neither clock nor tag.
    EXPECT_EQ(PanelText()->text(), "\n[08:00:00]::a\n");
    EXPECT_NEAR(view->verticalNormalizedPosition(), 0.0f, 1e-4);

    Script()->ClearLog();
    EXPECT_EQ(PanelText()->text(), "");
    EXPECT_TRUE(Logged("a"));  // clearing the panel leaves the debug log alone
}

TEST_F(LogScriptControls, TemplatePanelIsDrivenByItsButtons) {
    Load({UiNode("Canvas", Json::object(), {Comp("Canvas")}, {Json{{"template", "LogScript"}}})});
    // A reference or component in the template that fails to load with an error is caught here,
    // before the taps depend on it.
    for (const auto& line : engine::Debug::lines()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
    GameObject* scroll = h->Find("Canvas/LogScript/Scroll");
    ASSERT_NE(scroll, nullptr);
    // The template starts hidden, so the first tap on ShowHide has to show it and the last one
    // hides it again.
    EXPECT_FALSE(scroll->activeSelf());

    ASSERT_TRUE(h->Tap("Canvas/LogScript/ShowHide"));
    EXPECT_TRUE(scroll->activeSelf());

    // Script() looks on the Canvas, but in the template the component sits one level lower, so it
    // is fetched by its own path.
    auto* script = h->Find("Canvas/LogScript")->GetComponent<LogScript>();
    SetLocal(10, 0, 0);
    script->Log("tag", "shown");
    EXPECT_EQ(h->Text("Canvas/LogScript/Scroll/Viewport/LogText"), "\n[10:00:00]::[tag]: shown");
    ASSERT_TRUE(h->Tap("Canvas/LogScript/Enter"));
    EXPECT_EQ(h->Text("Canvas/LogScript/Scroll/Viewport/LogText"), "\n[10:00:00]::[tag]: shown\n");
    ASSERT_TRUE(h->Tap("Canvas/LogScript/Clear"));
    EXPECT_EQ(h->Text("Canvas/LogScript/Scroll/Viewport/LogText"), "");

    ASSERT_TRUE(h->Tap("Canvas/LogScript/ShowHide"));
    EXPECT_FALSE(scroll->activeSelf());
}
