// The notice bubbles on the main screen: which side an area bubble takes,
// when none is raised, removal on reaching the area, the timers, interior
// mode and tutorial, the spinning tint and the quest and story bubbles' looks
// and taps.
#include <gtest/gtest.h>

#include "engine/math/mathf.h"
#include "game/hall/interior_manager.h"
#include "game/items/save_manager.h"
#include "game/story/quest_book_ui.h"
#include "game/story/quest_manager.h"
#include "game/story/cut_scene_manager.h"
#include "game/story/story_manager.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/book/ui_book.h"
#include "game/ui/main/ui_main.h"
#include "game/ui/main/ui_main_event_widget.h"
#include "game/ui/main/ui_main_event_widget_manager.h"
#include "game/ui/main/ui_manager.h"
#include "tests/ui/main/main_scene_test.h"

namespace {

using Flag = AreaManager::Area_Flag;

// Raises notice bubbles on a launched main scene and checks where they hang, how they look and
// what removes them. The fixture sets the areas option, makes a fresh save and launches. A test
// then moves to an area or raises bubbles through UI_Main's Init calls, steps frames, and counts
// the children of the two side columns or inspects the newest widget. Removal is seen only after
// frames have run, so a step or wait stands between a cause and its count. The tutorial and
// interior flags live in shared managers and decide whether a bubble may appear, react or stay.
constexpr const char* kLeft = "Canvas/UI_Main/EventWidget/LeftSide";
constexpr const char* kRight = "Canvas/UI_Main/EventWidget/RightSide";

// Text that does not parse is reported as a failure naming the text, yet the call still returns a
// colour, so the test runs on to its other checks.
engine::Color Html(const char* text) {
    engine::Color c;
    EXPECT_TRUE(engine::TryParseHtmlColor(text, c)) << text;
    return c;
}

class Bubbles : public ui_test::MainScene {
protected:
    void SetUp() override {
        MainScene::SetUp();
        // The base SetUp comes first and Launch last, so the scene starts with this option and the
        // fresh save already in place.
        m_options.settings["areas.open"] = "all";
        FreshSave();
        Launch();
    }
    UI_Main& Main() { return *UIManager::instance()->UI_MAIN(); }
    AreaManager& Areas() { return *AreaManager::instance(); }
    // Counts direct children. The path must exist in the scene, since the found object is used
    // without a check.
    int Count(const char* side) { return static_cast<int>(H().Find(side)->transform()->childCount()); }
    // Takes the end of the widget list, which is the bubble just raised as long as new ones are
    // appended. An empty list gives null.
    UI_Main_EventWidget* Last() {
        auto widgets = Main().EventWidgets()->Widgets();
        return widgets.empty() ? nullptr : widgets.back();
    }
    // The two frames after the change let the bubbles' per-frame check see the new area before the
    // caller counts.
    void GoTo(Flag area) {
        Areas().Change_Area(area);
        H().Step(2);
    }
    // Null means either that the path is absent or that the object there has no Image.
    static engine::Image* Child(UI_Main_EventWidget* w, const char* path) {
        engine::Transform* t = w->transform()->Find(path);
        return t ? t->GetComponent<engine::Image>() : nullptr;
    }
};

// The rows share one scene, so left and right are running totals and the order of the rows
// matters. The refused rows keep 0,0, the hall bubble makes it 1,0 and the roasting bubble adds to
// that for 1,1.
TEST_F(Bubbles, AreaBubbleSidesFollowTheStripAndTheCurrentAreaRaisesNone) {
    GoTo(Flag::Kitchen);
    struct Case {
        Flag area;
        bool isSaving;
        int left, right;  // columns afterwards
    };
    const Case cases[] = {{Flag::Kitchen, false, 0, 0},       // already there
                          {Flag::Hall_First, true, 0, 0},     // only being restored
                          {Flag::Hall_First, false, 1, 0},    // left of the kitchen
                          {Flag::Tea_Roasting, false, 1, 1}};  // right of it
    for (const Case& c : cases) {
        Main().Init_EventWidget("customer1", c.area, c.isSaving, "");
        H().Step();
        EXPECT_EQ(Count(kLeft), c.left) << AreaManager::FlagName(c.area);
        EXPECT_EQ(Count(kRight), c.right) << AreaManager::FlagName(c.area);
    }
    // Reaching the area removes its bubble at the next per-frame check.
    GoTo(Flag::Hall_First);
    EXPECT_EQ(Count(kLeft), 0);
    // The roasting bubble stays because its area was not the one reached: the columns go from 1,1
    // to 0,1.
    EXPECT_EQ(Count(kRight), 1);
}

TEST_F(Bubbles, SpinningBubbleTintsTheThreadAndLaysAWhiteOutlineOverIt) {
    GoTo(Flag::Kitchen);
    // The picture does not follow the first argument here. The last one gives the tint as bare hex
    // digits, and the thread's colour must equal the same digits parsed with a leading #.
    Main().Init_EventWidget("ignored", Flag::Doll_Spnning, false, "3fa2c8");
    UI_Main_EventWidget* w = Last();
    ASSERT_NE(w, nullptr);
    engine::Transform* parent = w->m_contextImage->transform()->parent();
    ASSERT_EQ(parent->childCount(), 3);  // Base, the thread, its outline
    auto* thread = w->m_contextImage.get();
    // The outline is the last of the three siblings, which puts it over the tinted thread. It
    // keeps white so that the tint shows on the thread alone.
    auto* outline = parent->GetChild(2)->GetComponent<engine::Image>();
    // The widget shows a copy of the sprite, so its name carries the (Clone) suffix and the bare
    // name would not match.
    EXPECT_EQ(thread->sprite()->name, "thread(Clone)");
    EXPECT_EQ(thread->color(), Html("#3fa2c8"));
    EXPECT_EQ(outline->sprite()->name, "line_special_thread(Clone)");
    EXPECT_EQ(outline->color(), engine::Color::white());
    EXPECT_FLOAT_EQ(outline->transform()->localScale().x, UI_Main_EventWidget::kPictureScale);
    EXPECT_EQ(w->m_widgetBase->transform()->localScale().x, -1.0f);  // spinning lies left of the kitchen
}

TEST_F(Bubbles, QuestBubbleColoursByKindAndAnUnknownCodeGetsTheOrdinaryColour) {
    auto mandatory = std::make_shared<questData>();
    mandatory->Code("MQuest_0002");
    mandatory->Kind("MandatoryQuest");
    auto side = std::make_shared<questData>();
    side->Code("NQuest_0006");
    side->Kind("SideQuest");
    // Both quests are registered before any bubble is raised, because the colour depends on the
    // kind found under the code.
    QuestManager::instance()->Add_QuestData(mandatory);
    QuestManager::instance()->Add_QuestData(side);
    struct Case {
        const char *code, *customer, *color, *picture;
        bool cleared, mark;
    };
    // The colour comes from the quest's kind, not from the letters of its code, and a cleared
    // bubble ignores the kind: MQuest_0002 is mandatory in the first row but takes the cleared
    // colour in the last. Pictures follow the customer, with tutoman mapped to tutohead1 and
    // Customer8 lowered to customer8.
    const Case cases[] = {{"MQuest_0002", "customer6", UI_Main_EventWidget::kMandatoryColor, "customer6", false, true},
                          {"NQuest_0006", "tutoman", UI_Main_EventWidget::kQuestColor, "tutohead1", false, true},
                          {"XQuest_9999", "customer7", UI_Main_EventWidget::kQuestColor, "customer7", false, true},
                          {"MQuest_0002", "Customer8", UI_Main_EventWidget::kClearedColor, "customer8", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        if (c.cleared) Main().Init_QuestClearWidget(c.code, c.customer);
        else Main().Init_QuestWidget(c.code, c.customer);
        // Bubbles from earlier rows are still up, so each row looks at the newest one.
        UI_Main_EventWidget* w = Last();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->m_widgetBase->color(), Html(c.color));
        EXPECT_EQ(Child(w, "Base/Image")->color(), Html(c.color));
        // The mark shows a quest that is still to be done, so the cleared row expects it hidden.
        EXPECT_EQ(w->transform()->Find("Base/Icon")->gameObject()->activeSelf(), c.mark);
        EXPECT_EQ(w->m_contextImage->sprite()->name, std::string(c.picture) + "(Clone)");
        EXPECT_EQ(w->transform()->parent()->gameObject()->name(), "LeftSide");
    }
    // One row uses the unknown code, so exactly one message is expected; the registered codes must
    // not add to it.
    EXPECT_EQ(LogCount("the quest table has no quest \"XQuest_9999\""), 1);
    EXPECT_TRUE(UIManager::instance()->IsNewActive_Note(UI_Book::BOOK_TYPE::QUEST));
    // Quest bubbles live 10 s.
    H().Wait(UI_Main_EventWidget::kQuestSeconds + 0.2);
    EXPECT_EQ(Count(kLeft), 0);
}

TEST_F(Bubbles, StoryBubbleStaysUntilTappedThenPlaysHanasChapter) {
    Main().Init_StoryWidget("HanaStory_9_title");
    // Two minutes is far beyond the 10 s of a quest bubble, so a story bubble that shared that
    // timer would be gone by now.
    H().Wait(120);
    ASSERT_EQ(Count(kLeft), 1);
    EXPECT_EQ(Last()->m_contextImage->sprite()->name, "hanaStory(Clone)");
    ASSERT_TRUE(H().Tap(std::string(kLeft) + "/Bubble"));
    H().Step();
    EXPECT_EQ(Count(kLeft), 0);
    // The chapter is the bubble's code without its _title ending, while the save key below keeps
    // the whole code behind a hana_ prefix.
    EXPECT_EQ(CutSceneManager::instance()->Playing(), "HanaStory_9");
    EXPECT_EQ(SaveManager::instance()->Get_GeneralInfo("hana_HanaStory_9_title"), "True");
}

TEST_F(Bubbles, QuestBubbleTapOpensTheQuestPageOfAQuestInProgress) {
    // Puts the quest in progress before the tap, which is what the quest page needs to open on
    // this code.
    QuestManager::instance()->m_currentQuestCodes = {"MQuest_0002"};
    Main().Init_QuestWidget("MQuest_0002", "customer6");
    ASSERT_TRUE(H().Tap(std::string(kLeft) + "/Bubble"));
    EXPECT_TRUE(Active("Canvas/UI_Main/Note"));
    EXPECT_EQ(Get<UI_Book>("Canvas/UI_Main/Note")->Category(), UI_Book::BOOK_TYPE::QUEST);
    EXPECT_EQ(Get<QuestBookUI>("Canvas/UI_Main/Note/QuestPage")->CurrentQuestCode(), "MQuest_0002");
}

TEST_F(Bubbles, AreaBubbleTapClosesTheScreensAndMovesThere) {
    GoTo(Flag::Kitchen);
    Main().Init_EventWidget("customer1", Flag::Hall_First, false, "");
    // The note book covers the bubbles; the tap comes as from an open screen's event.
    H().Find("Canvas/UI_Main/Note")->SetActive(true);
    Last()->OnClick();
    H().Step();
    EXPECT_FALSE(Active("Canvas/UI_Main/Note"));
    // The manager reports the current area as an index, so the flag is converted before the
    // comparison.
    EXPECT_EQ(Areas().GetCurrentAreaIndex(), Areas().Get_UseAreaIndex(Flag::Hall_First));
    EXPECT_EQ(Count(kLeft), 0);
}

TEST_F(Bubbles, TutorialBlocksBubblesAndInteriorModeRemovesThem) {
    GoTo(Flag::Kitchen);
    Main().Init_EventWidget("customer1", Flag::Hall_First, false, "");
    TutorialManager::instance()->m_isTuto = true;
    Main().Init_QuestWidget("MQuest_0002", "customer6");
    Main().Init_StoryWidget("HanaStory_9_title");
    // The hall bubble was raised before the tutorial flag went on and still counts. Had the quest
    // and story calls gone through, the column would hold 3.
    EXPECT_EQ(Count(kLeft), 1);
    // A true result says that the tap landed on the bubble; the unchanged count afterwards shows
    // that it had no effect.
    ASSERT_TRUE(H().Tap(std::string(kLeft) + "/Bubble"));  // ignored
    H().Step();
    EXPECT_EQ(Count(kLeft), 1);
    // The tutorial ends before interior mode begins, so the removal that follows can be put down
    // to interior mode alone.
    TutorialManager::instance()->m_isTuto = false;
    InteriorManager::instance()->m_isInteriorMode = true;
    H().Step(2);
    EXPECT_EQ(Count(kLeft), 0);
    // Interior mode is still on, so whether the bubble is refused at once or removed a frame
    // later, none may be left after the step.
    Main().Init_EventWidget("customer1", Flag::Hall_First, false, "");
    H().Step();
    EXPECT_EQ(Count(kLeft), 0);
}

}  // namespace
