// Selection lists driven by the pointer in a list built from
// data/Templates/SelectScroll.json inside scene "Main": centring, easing,
// swipes, press and release, the two timers, one and no entries, and what the
// callback hears.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/ui.h"
#include "engine/world/world_audio.h"
#include "game/core/time_manager.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/widgets/select_scroll.h"
#include "game/ui/widgets/ui_scroll_add_icon.h"
#include "tests/ui/main/main_scene_test.h"

// A list that writes down its hooks instead of acting on them. The overrides do not call the base
// class, and `hooks` keeps the order of the calls, so a test can compare a whole frame's events
// with one vector.
class RecordingList : public SelectScroll {
    ENGINE_COMPONENT(RecordingList, SelectScroll)
public:
    void Func_First() override { hooks.push_back("first"); }
    void Func_Center(int index) override { hooks.push_back("center " + std::to_string(index)); }
    void Func_MouseUp() override { hooks.push_back("up"); }
    void Func_MouseDown() override { hooks.push_back("down"); }

    std::vector<std::string> hooks;
};

ENGINE_REGISTER(RecordingList) {}

namespace {

// Fixture with a fixed order of use: Build() makes the list, Show() fills it, then a test drives
// it by pointer, scroll bar or direct calls. List() and Bar() rely on the handle that Build()
// stores.
class SelectScrollTest : public ui_test::MainScene {
protected:
    static constexpr const char* kListName = "TestList";

    // Scene "Main" with the list under the canvas, hidden until Initialize.
    RecordingList& Build() {
        Launch();
        engine::GameObject* canvas = H().Find("Canvas");
        engine::GameObject* list = engine::Instantiate(engine::Resources::LoadTemplate("SelectScroll"),
                                                       canvas->transform());
        list->SetName(kListName);
        auto* base = list->GetComponent<SelectScroll>();
        // The object now carries two lists, the template's and the recording one. The first is
        // switched off so that only the recording one reacts to input and moves the strip.
        base->SetEnabled(false);
        auto* recording = list->AddComponent<RecordingList>();
        // The added component starts without the template's references, so it borrows them from
        // the disabled one.
        recording->m_itemObject = base->m_itemObject;
        recording->m_root = base->m_root;
        recording->m_text = base->m_text;
        recording->m_scrollbar = base->m_scrollbar;
        m_list = recording;
        return *recording;
    }

    RecordingList& List() { return *m_list.get(); }
    engine::Scrollbar& Bar() { return *List().m_scrollbar.get(); }

    // Initialize with a callback that records what it receives.
    void Show(const std::vector<int>& codes, bool isCalculate = true) {
        List().Initialize(codes, [this](int code) { reported.push_back(code); }, isCalculate);
        // Puts the strip at the first entry and lets one frame pass; the hooks of that frame are
        // then dropped, so a test sees only its own events. `reported` is not cleared here.
        Bar().SetValue(0.0f);
        H().Step();
        List().hooks.clear();
    }

    engine::Vector2 Centre() {
        const engine::Vector3 p = List().transform()->position();
        return {p.x, p.y};
    }
    engine::Rect ScreenRect() { return engine::RectTransformOf(&List())->screenRect(); }

    // Pressed at `from`, held a frame, released at `to`.
    void PressRelease(engine::Vector2 from, engine::Vector2 to) {
        H().PointerDown(from);
        // The frame in between lets the list see the press before the release arrives.
        H().Step();
        H().PointerUp(to);
        H().Step();
    }

    // Grows over every Show() of a test, so a test that compares it has to clear it first.
    std::vector<int> reported;

private:
    engine::Handle<RecordingList> m_list;
};



using engine::Vector2;

// Items of the shipped table.
const std::vector<int> kFive = {101, 102, 204, 206, 207};

TEST_F(SelectScrollTest, ScrollValueCentresTheEntryWhoseHalfSpacingHoldsIt) {
    Build();
    Show(kFive);
    // Positions are spread evenly from 0 to 1: five entries lie 1 / (5 - 1) = 0.25 apart.
    EXPECT_EQ(List().m_pos, (std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f, 1.0f}));
    struct Case {
        float value;
        int index;
    };
    // Half the spacing is 0.125, and a value exactly halfway goes to the lower entry: 0.125 still
    // gives 0 and 0.126 gives 1; likewise 0.625, between 0.5 and 0.75, gives 2.
    const Case cases[] = {{0.0f, 0}, {0.125f, 0}, {0.126f, 1}, {0.62f, 2}, {0.625f, 2}, {0.63f, 3}, {1.0f, 4}};
    for (const Case& c : cases) {
        Bar().SetValue(c.value);
        H().Step();
        EXPECT_EQ(List().m_currentIndex, c.index) << c.value;
    }
    // The label names the centred entry; the strip eases a tenth of the way a frame.
    EXPECT_EQ(TextAt(std::string("Canvas/") + kListName + "/Label"), "A Pouch of Hearts");
    Bar().SetValue(0.3f);
    H().Step();
    EXPECT_EQ(List().m_currentIndex, 1);
    // One frame covers a tenth of the gap to the centred entry: 0.3 - 0.05 * 0.1 = 0.295.
    EXPECT_FLOAT_EQ(Bar().value(), 0.3f + (0.25f - 0.3f) * 0.1f);
    H().Step(200);
    EXPECT_NEAR(Bar().value(), 0.25f, 1e-4f);
}

TEST_F(SelectScrollTest, ShortSwipeInsideTheListStepsOneEntry) {
    Build();
    // A step sets button mode at the release; a longer drag only moves the
    // strip through the scroll view.
    struct Case {
        const char* what;
        float dx;          // release minus press, along x
        bool inside;       // the release lies in the list's rectangle
        bool isCalculate;  // as Initialize was given it
        int startIndex;
        bool stepped;
        int index;         // checked after a step and at the ends
    };
    // A step needs more than 1 and at most 300 pixels, a release inside the list, swipes switched
    // on, and a neighbour on that side. An index of -1 skips the index check, as the strip may
    // come to rest elsewhere.
    const Case cases[] = {
        {"300 leftwards steps right", -300.0f, true, true, 0, true, 1},
        {"rightwards steps left", 200.0f, true, true, 2, true, 1},
        {"300.5 is a drag", -300.5f, true, true, 0, false, -1},
        {"1 pixel is a tap", -1.0f, true, true, 0, false, 0},
        {"released outside", -300.0f, false, true, 0, false, -1},
        {"list without swipes", -300.0f, true, false, 0, false, -1},
        {"at the last entry", -300.0f, true, true, 4, false, 4},
        {"at the first entry", 300.0f, true, true, 0, false, 0},
    };
    for (const Case& c : cases) {
        Show(kFive, c.isCalculate);
        if (c.startIndex != 0) List().ChangeCenter(c.startIndex);
        // Outlasts the 0.5 s hold of ChangeCenter and the shorter button mode of the row before,
        // either of which could otherwise affect this swipe.
        H().Wait(0.6);
        const engine::Rect r = ScreenRect();
        // Released outside means 20 pixels above the top edge, with the same sideways movement as
        // an inside swipe.
        const float y = c.inside ? r.center().y : r.yMax() + 20.0f;
        const Vector2 from{r.center().x + 150.0f, r.center().y};
        PressRelease(from, {from.x + c.dx, y});
        EXPECT_EQ(List().m_isButtonClick, c.stepped) << c.what;
        if (c.index >= 0) EXPECT_EQ(List().m_currentIndex, c.index) << c.what;
    }
}

TEST_F(SelectScrollTest, ReleaseChoosesOnlyAfterAPressNearTheCentreOnTheSameEntry) {
    Build();
    struct Case {
        float pressOffset, releaseOffset;  // pixels above the list's centre
        bool chosen;
    };
    // The limits differ at 150 pixels: a press that far from the centre still counts, a release
    // does not. 151 is too far for the press, even if the release is exactly central.
    const Case cases[] = {{150.0f, 149.0f, true}, {150.0f, 150.0f, false}, {151.0f, 0.0f, false}, {0.0f, 0.0f, true}};
    for (const Case& c : cases) {
        // Swipes are off, so a release here can only choose, not step.
        Show(kFive, false);
        PressRelease(Centre() + Vector2{0.0f, c.pressOffset}, Centre() + Vector2{0.0f, c.releaseOffset});
        const auto& hooks = List().hooks;
        // The press is reported once in every row, whether or not the release goes on to choose.
        EXPECT_EQ(std::count(hooks.begin(), hooks.end(), "down"), 1) << c.pressOffset;
        EXPECT_EQ(std::count(hooks.begin(), hooks.end(), "up"), c.chosen ? 1 : 0)
            << c.pressOffset << " -> " << c.releaseOffset;
    }
    // The centre sound plays on every release, wherever it lands.
    Show(kFive, false);
    auto* source = List().GetComponent<engine::AudioSource>();
    PressRelease(Centre() + Vector2{0.0f, 400.0f}, Centre() + Vector2{0.0f, 400.0f});
    ASSERT_NE(source, nullptr);
    ASSERT_NE(source->clip(), nullptr);
    EXPECT_EQ(source->clip()->name, SelectScroll::kCenterSound);
}

TEST_F(SelectScrollTest, EachTimerEndsItsOwnModeOnEngineTimeEvenWhileTheGameIsPaused) {
    Build();
    Show(kFive);
    TimeManager::instance()->Pause();
    List().OnClick_GotoRight();
    H().Wait(0.2);
    List().OnClick_GotoRight();
    EXPECT_EQ(List().m_currentIndex, 2);
    EXPECT_TRUE(List().m_isButtonClick);
    // The first step's timer ends button mode, although the second is younger.
    H().Wait(0.125);
    EXPECT_FALSE(List().m_isButtonClick);

    // The centre hold keeps the index against the scroll bar for 0.5 s.
    List().ChangeCenter(List().m_itemObjectList[4].get());
    EXPECT_EQ(List().m_currentIndex, 4);
    // Without the hold, a value of 0 would make entry 0 the current one in the next frame.
    Bar().SetValue(0.0f);
    H().Wait(0.45);
    EXPECT_TRUE(List().m_changeCenter);
    EXPECT_EQ(List().m_currentIndex, 4);
    // Brings the total to 0.55 s, just past the hold; the check before it was at 0.45 s.
    H().Wait(0.1);
    EXPECT_FALSE(List().m_changeCenter);
    // The time manager is a shared instance, so the pause is undone here.
    TimeManager::instance()->Resume();
}

TEST_F(SelectScrollTest, OneEntryNeverSnapsAndNoEntriesDoNothing) {
    Build();
    Show({101});
    // With one entry the spacing formula would divide by zero (1 / (1 - 1)), so the bar's value
    // has to stay finite and the only position is 0.
    Bar().SetValue(0.7f);
    H().Step(30);
    EXPECT_TRUE(std::isfinite(Bar().value()));
    EXPECT_EQ(List().m_currentIndex, 0);
    EXPECT_EQ(List().m_pos, std::vector<float>{0.0f});
    for (const std::string& hook : List().hooks) EXPECT_EQ(hook, "first");
    // Without this check the loop above would also pass on an empty record.
    EXPECT_FALSE(List().hooks.empty());

    // An index out of range is logged and ignored; the current entry stays.
    List().ChangeCenter(3);
    EXPECT_EQ(List().m_currentIndex, 0);
    EXPECT_TRUE(LogContains("index 3 is not one of the 1 entries"));

    // An empty list must take a press and a release without calling a single hook.
    Show({});
    PressRelease(Centre(), Centre());
    EXPECT_TRUE(List().hooks.empty());
    EXPECT_EQ(List().m_currentIndex, 0);
}

TEST_F(SelectScrollTest, EntriesBeingDestroyedStillCountInTheirLastFrame) {
    Build();
    Show(kFive);
    // Calls Initialize directly because Show() would run a frame and clear the hooks, losing the
    // very frame under test. In that frame the five old entries still exist, so the list acts as
    // one of several and reports "center 0"; a frame later a single entry is left and it reports
    // "first".
    List().Initialize({101}, nullptr, true);
    H().Step();
    EXPECT_EQ(List().hooks, std::vector<std::string>{"center 0"});
    List().hooks.clear();
    H().Step();
    EXPECT_EQ(List().hooks, std::vector<std::string>{"first"});
}

TEST_F(SelectScrollTest, EveryHidingReportsMinusOneAfterWhatWasChosen) {
    Build();
    struct Case {
        const char* what;
        void (SelectScroll::*close)();
        std::vector<int> reported;
    };
    // Entry 2 of kFive is 204, so a choice reports 204 and then -1 for the hiding. Empty space
    // reports -1 for choosing nothing, and the hiding adds its own -1.
    const Case cases[] = {
        {"choice", &SelectScroll::Get_SelectItemCode, {204, -1}},
        {"empty space", &SelectScroll::OnClick_EmptySpace, {-1, -1}},
    };
    for (const Case& c : cases) {
        Show(kFive);
        List().ChangeCenter(2);
        // Drops what earlier rows reported, so that only the closing call is compared.
        reported.clear();
        (List().*c.close)();
        EXPECT_EQ(reported, c.reported) << c.what;
        EXPECT_FALSE(List().gameObject()->activeSelf()) << c.what;
        EXPECT_EQ(List().m_currentIndex, 0) << c.what;
    }
}

TEST_F(SelectScrollTest, PlusEntryCentresOnATapAndNamesTheShop) {
    Build();
    Show(kFive);
    // The plus entry is a copy of the list's "AddEntry" object placed among the item entries. It
    // is added to m_itemObjectList by hand, which makes it index 5 after the five items.
    engine::GameObject* plus = engine::Instantiate(H().Find(std::string("Canvas/") + kListName + "/AddEntry"),
                                                   List().m_root->transform());
    plus->SetName("Plus");
    plus->SetActive(true);
    plus->GetComponent<UI_ScrollAddIcon>()->Init(&List(), ItemManager::SHOP_TYPE::material, "doll", "paper");
    List().m_itemObjectList.push_back(plus);
    List().ChangeCenter(4);
    // Lets the strip ease towards entry 4, next to the plus entry, before the tap.
    H().Step(60);
    ASSERT_TRUE(H().Tap(std::string("Canvas/") + kListName + "/Viewport/Content/Plus"));
    EXPECT_EQ(List().m_currentIndex, 5);
    H().Step(60);
    EXPECT_EQ(TextAt(std::string("Canvas/") + kListName + "/Label"),
              PopupManager::instance()->GetOutputContext(SelectScroll::kAddIconText));
    // The plus entry stands for no item, so the selected code is 0.
    EXPECT_EQ(List().GetSelectItemCode(), 0);
}

TEST(SelectScrollPadding, KeepsReferencePixelsAtAnyScreenShape) {
    struct Case {
        int width, height, padding, expected;
    };
    // The padding shrinks as the screen gets taller than 1080 x 1920: at 1080 x 2400 it is 865 *
    // 1920 / 2400 = 692. 1440 x 2560 has the same shape and keeps 865. A height of 0 returns the
    // padding unscaled instead of dividing by it.
    const Case cases[] = {{1080, 1920, 865, 865}, {1440, 2560, 865, 865}, {1080, 2400, 865, 692}, {800, 0, 865, 865}};
    for (const Case& c : cases)
        EXPECT_EQ(SelectScroll::ScaledPadding(c.width, c.height, c.padding), c.expected) << c.width << "x" << c.height;
}

}  // namespace
