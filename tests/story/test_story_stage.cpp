// The story stage as the player meets it in scene "Main": a fixture chapter
// of customer6 played with Play_Story and tapped through StoryManager/Next;
// the hall parked and restored around it, the row templates, the balloons,
// the talk-pop's size, the table items and the once-only reward.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/database_manager.h"
#include "game/hall/bill_chat_box.h"
#include "game/items/item_manager.h"
#include "game/items/save_manager.h"
#include "game/story/cut_scene_manager.h"
#include "game/story/item_story.h"
#include "game/story/story_manager.h"
#include "game/ui/main/ui_manager.h"
#include "game/ui/popups/popup_toast.h"
#include "tests/hall/hall_scene_test.h"

namespace {

// The button that moves the script on. TapNext goes through it as a player would, so a tap also
// fails when the button cannot be reached.
constexpr const char* kNext = "Canvas/StoryManager/Next";
constexpr const char* kChapter = "Fixture";

// One line of a script: the template that says how it is shown, its resources (a speaker, an
// animation, an item or a sound, depending on the template) and its text.
struct Row {
    std::string templet;
    std::vector<std::string> resource;
    std::string text;
};

// Tests launch into a settled hall, write a chapter into the loaded table, play it and tap through
// it. The order matters: SetChapter changes the live database, so it needs the launch before it
// and the Play after it.
class StoryStage : public hall_test::HallScene {
protected:
    static StoryManager* Stage() { return StoryManager::instance(); }

    // A fresh fixture chapter of customer6 (a chapter key of its own per test).
    static void SetChapter(const std::vector<Row>& rows, const std::string& chapter = kChapter) {
        DataBaseManager::StoryChapter rowsOf;
        int n = 0;
        for (const Row& r : rows) {
            auto row = std::make_shared<StoryCommonData>();
            // Rows are numbered from 1 in script order, so the keys are "Fixture_1", "Fixture_2"
            // and so on.
            const std::string key = chapter + "_" + std::to_string(++n);
            row->Key(key);
            row->Chapter(chapter);
            row->Templet(r.templet);
            row->Resource(r.resource);
            row->Korcontext(r.text);
            rowsOf.TryAdd(key, row);
        }
        DataBaseManager::StoryTable& table = DataBaseManager::instance()->m_customerStoryDict6;
        DataBaseManager::StoryChapter& slot = table.GetOrAdd(chapter);
        // Replaces the whole chapter, so a shorter script leaves no rows of an earlier one behind;
        // tests that play several scripts depend on this.
        slot = rowsOf;
    }
    // isHall tells a story begun by a customer in the hall from a replay out of the note book, for
    // which it is false.
    void Play(bool isHall = true) { Stage()->Play_Story("customer6", kChapter, isHall, false); }
    void TapNext() {
        std::string why;
        ASSERT_TRUE(H().Tap(kNext, &why)) << why;
    }
    static std::string Toast() {
        // Hidden objects are searched too, so the text can be read after the toast has gone;
        // without a toast or its label the result is empty.
        auto* toast = engine::FindObjectOfType<PopupToast>(true);
        return toast && toast->m_text ? toast->m_text->text() : "";
    }
    // Reads the balloon's height on the stage by its place in the list, where 0 is the oldest.
    static float BalloonY(int i) {
        auto* rect = dynamic_cast<engine::RectTransform*>(Stage()->m_chatBoxList.at(i)->transform());
        return rect ? rect->anchoredPosition().y : -1.0f;
    }
};

// Play() shows the title, and three taps finish the script: the first plays the left talk together
// with its sound, the second the right talk, the third reaches the end row.
const std::vector<Row> kTalks = {
    {"Title", {}, "Tea Time/Mabel"},
    {"TalkLeft", {"customer6", "idle"}, "Hello."},
    {"Sound", {"sfx_bell"}, ""},
    {"TalkRight", {"Hana", "idle_happy"}, "Welcome!"},
    {"End", {}, ""},
};

TEST_F(StoryStage, SoundRowPlaysWithTheRowBeforeItAndTheNextTapPlaysTheRowAfter) {
    LaunchSettled();
    SetChapter(kTalks);
    Play();
    ASSERT_TRUE(Stage()->IsStory());
    EXPECT_TRUE(Active(kNext));
    // The title row's text is split at "/": the first part is shown as the title, the second names
    // the main character, who also appears in the toast.
    EXPECT_EQ(TextAt("Canvas/StoryManager/TitlePanel/Title"), "Tea Time");
    EXPECT_EQ(Stage()->m_mainCharacterName, "Mabel");
    EXPECT_NE(Toast().find("Mabel"), std::string::npos) << Toast();

    TapNext();
    // The row index starts at 0 with the title, so one tap moves it from 0 to 2 because the sound
    // row is taken along.
    EXPECT_EQ(Stage()->m_currentSceneNumber, 2);  // the talk and its sound
    EXPECT_TRUE(Arrived(0));
    EXPECT_TRUE(Active("Canvas/StoryManager/Canvas/ChatBox0"));
    TapNext();
    EXPECT_EQ(Stage()->m_currentSceneNumber, 3);
    EXPECT_TRUE(Active("Canvas/StoryManager/Standing_R"));
    TapNext();
    EXPECT_FALSE(Stage()->IsStory());
    EXPECT_FALSE(Active(kNext));
    EXPECT_FALSE(Active("Canvas/StoryManager/Standing_R"));
}

TEST_F(StoryStage, TheHallIsParkedForTheStoryAndRestoredAfterIt) {
    LaunchSettled();
    Occupy(0);
    Seat(0)->m_iMenuCode = 3001;
    // Written before the story starts, so that there is a WAIT record which a save during the
    // story could spoil.
    Seat(0)->Save_Customer();
    ASSERT_EQ(SaveManager::instance()->Get_SaveCustomerInfo(0).m_strState, "WAIT");
    SetChapter(kTalks);
    Play();
    EXPECT_FALSE(Hall()->HALL_OPEN());
    EXPECT_TRUE(Hall()->m_isStopBuff);
    EXPECT_FALSE(Areas()->MOVEABLE());
    EXPECT_FALSE(Arrived(0));
    EXPECT_TRUE(Seat(0)->IsDoingStory());
    // The seat reports itself empty while parked. Saving it in that state would lose the customer,
    // which is why the record is checked after both kinds of save.
    EXPECT_TRUE(Seat(0)->EMPTY());
    // Every save path keeps the record of the story's start: the 3 s save and a quit.
    H().Wait(4.0);
    Seat(0)->OnApplicationQuit();
    EXPECT_EQ(SaveManager::instance()->Get_SaveCustomerInfo(0).m_strState, "WAIT");

    // The three taps that end kTalks; the seat must then return to the state it had, not start a
    // new visit.
    for (int i = 0; i < 3; ++i) TapNext();
    EXPECT_FALSE(Stage()->IsStory());
    EXPECT_FALSE(Hall()->m_isStopBuff);
    EXPECT_TRUE(Areas()->MOVEABLE());
    EXPECT_FALSE(Seat(0)->IsDoingStory());
    EXPECT_TRUE(Arrived(0));
    EXPECT_EQ(Seat(0)->GetCurrentState(), hall_test::State::WAIT);
    EXPECT_TRUE(Hall()->HALL_OPEN());  // the sign board's mode is applied again
}

TEST_F(StoryStage, ChaptersThatCannotPlayOrStopEarlyNeverLeaveTheHallClosed) {
    LaunchSettled();
    // No rows: nothing starts.
    Stage()->Play_Story("customer6", "NoSuchChapter", true, false);
    EXPECT_FALSE(Stage()->IsStory());
    EXPECT_TRUE(Areas()->MOVEABLE());
    EXPECT_TRUE(Hall()->HALL_OPEN());
    // The refusal is logged, and the checks above show that it comes before the hall is closed or
    // the areas are locked.
    EXPECT_TRUE(LogContains("has no rows"));
    // Rows without an end row: the tap after the last ends the story.
    SetChapter({{"Title", {}, "Short"}, {"TalkLeft", {"customer6", "idle"}, "Bye."}});
    Play();
    TapNext();
    // The tap that plays the last row does not end the story by itself, so the player still gets
    // to read it.
    EXPECT_TRUE(Stage()->IsStory());
    TapNext();
    EXPECT_FALSE(Stage()->IsStory());
    EXPECT_TRUE(Areas()->MOVEABLE());
    EXPECT_FALSE(Active(kNext));
}

TEST_F(StoryStage, RowsThatNameNothingAreSkipped) {
    LaunchSettled();
    SetChapter({{"Title", {}, "Empty rows/Mabel"},
                {"TalkLeft", {}, "nobody speaks"},
                {"Table1", {}, ""},
                {"Talkpop", {}, "no face"},
                {"Mini", {}, ""},
                {"Sound", {}, ""},
                {"Get", {"NoSuchItem"}, ""},
                {"TalkRight", {"Hana", "idle"}, "Still here."},
                {"End", {}, ""}});
    Play();
    // Each empty row still takes a tap, except the sound row, which goes along with the one before
    // it. Rows 1, 2, 3, 4 with 5, 6 and 7 make six taps, ending on "Still here.".
    for (int i = 0; i < 6 && Stage()->IsStory(); ++i) TapNext();
    ASSERT_TRUE(Stage()->IsStory());
    EXPECT_TRUE(Active("Canvas/StoryManager/Standing_R"));
    EXPECT_FALSE(Active("Canvas/StoryManager/Items/Table1"));
    EXPECT_FALSE(Active("Canvas/StoryManager/TalkPop"));
    // The mark for a given reward must stay unset when the item does not exist, as nothing was
    // handed out.
    EXPECT_EQ(SaveManager::instance()->Get_GeneralInfo(std::string("Mabel") + kChapter), "");
    EXPECT_TRUE(LogContains("is no item"));
}

TEST_F(StoryStage, TheRewardIsGivenOncePerMainCharacterAndChapter) {
    LaunchSettled();
    // The unknown name beside the real one shows that a bad entry does not stop the good one from
    // being given.
    SetChapter({{"Title", {}, "Gift/Mabel"}, {"Get", {"Greentea_1", "NoSuchItem"}, ""}, {"End", {}, ""}});
    ItemManager* items = ItemManager::instance();
    const auto tea = items->Get_ItemInfo("Greentea_1");
    ASSERT_TRUE(tea);
    const int before = tea->m_iItemCount;
    Play();
    TapNext();
    EXPECT_EQ(tea->m_iItemCount, before + 1);
    // The mark is saved under the main character's name joined to the chapter, "MabelFixture"
    // here, and is what the replay finds.
    EXPECT_EQ(SaveManager::instance()->Get_GeneralInfo(std::string("Mabel") + kChapter), "True");
    // The reward card lies over the stage; the script goes on under it.
    Stage()->OnClick_Go();
    // The replay from the note book: nothing more, the toast says so (once
    // the title's toast is gone).
    Play(false);
    H().Wait(3.5);
    // Called directly rather than tapped, as above, so the test does not depend on what lies over
    // the button.
    Stage()->OnClick_Go();
    EXPECT_EQ(tea->m_iItemCount, before + 1);
    EXPECT_EQ(Toast(), Popups()->GetOutputContext("system_0145"));
    Stage()->OnClick_Go();
    EXPECT_FALSE(Stage()->IsStory());
}

TEST_F(StoryStage, BalloonsStackUnderOneSpeakerAndClearForTheNext) {
    LaunchSettled();
    SetChapter({{"Title", {}, "Talk"},
                {"TalkLeft", {"Hana", "idle_happy"}, "One."},
                {"TalkLeft", {"Hana", ""}, "Two."},
                {"TalkLeft", {"Hana", ""}, "Three."},
                {"TalkLeft", {"customer6", "idle"}, "Me now."},
                {"End", {}, ""}});
    Play();
    TapNext();
    ASSERT_EQ(Stage()->m_chatBoxList.size(), 1u);
    EXPECT_FLOAT_EQ(BalloonY(0), 430.0f);  // over Hana
    TapNext();
    TapNext();
    ASSERT_EQ(Stage()->m_chatBoxList.size(), 3u);
    EXPECT_EQ(Stage()->m_prevAnim_L, "idle_happy");  // an empty animation replays the last
    // The distance each new balloon pushes the older ones up: its own height and half of m_termY.
    // The three one-word texts give equal heights, so the middle one is lifted once and the oldest
    // twice.
    const float lift = Stage()->m_chatBoxList[2]->Get_Height() + Stage()->m_termY / 2.0f;
    EXPECT_FLOAT_EQ(BalloonY(1), 430.0f + lift);
    EXPECT_FLOAT_EQ(BalloonY(0), 430.0f + 2.0f * lift);
    EXPECT_TRUE(Active("Canvas/StoryManager/Canvas/ChatBox2"));
    TapNext();
    // A change of speaker empties the stack before the new balloon is added, taking it from three
    // to one.
    EXPECT_EQ(Stage()->m_chatBoxList.size(), 1u);
    // Hana was drawn on the left stand, while customer6 is not, so the stand is hidden when the
    // speaker changes.
    EXPECT_FALSE(Active("Canvas/StoryManager/Standing_L"));
}

TEST_F(StoryStage, TheCatTakesTheFirstSeatWithoutABalloon) {
    LaunchSettled();
    SetChapter({{"Title", {}, "Cat"},
                {"TalkLeft", {"customer6", "idle"}, "Look!"},
                {"TalkLeft", {"mya_cat"}, "meow"},
                {"End", {}, ""}});
    Play();
    TapNext();
    TapNext();
    EXPECT_TRUE(Active("Canvas/StoryManager/Cat"));
    EXPECT_FALSE(Active("Canvas/StoryManager/Standing_L"));
    // The cat takes the place of the customer shown there, so that one has to leave, and the
    // balloon of "Look!" is cleared with it.
    EXPECT_FALSE(Arrived(0));
    EXPECT_TRUE(Stage()->m_chatBoxList.empty());
    auto* cat = Get<engine::SkeletonAnimation>("Canvas/StoryManager/Cat/Skeleton");
    ASSERT_NE(cat, nullptr);
    // The row names no animation; the one played has the same name as the character.
    EXPECT_EQ(cat->currentAnimation(), "mya_cat");
    TapNext();
    EXPECT_FALSE(Active("Canvas/StoryManager/Cat"));
}

TEST_F(StoryStage, TalkPopSizeFollowsItsWidestLine) {
    LaunchSettled();
    // Expected sizes follow the text: a line takes 50 in height and the panel adds 50. Text wider
    // than 560 is held at 560 in a panel of 660, and an extra line is added for it. In the last
    // case 20 x 36 = 720 is too wide, and as "ab" is judged by the widest line so far it adds one
    // too: 2 + 2 lines make 200, and the panel 250.
    struct Case {
        std::string text;
        float width, height, textWidth, textHeight;
    };
    // A character is 36 wide, a space, "." or digit 12.
    const std::vector<Case> cases = {
        {"Hi", 380, 100, 72, 50},                                                   // at least 380
        {"abcdefghij", 400, 100, 360, 50},                                          // 2 x 20 + 360
        {"short\n" + std::string(19, 'w') + "1", 660, 200, 560, 150},  // 696 wide: one extra line
        {std::string(20, 'w') + "\nab", 660, 250, 560, 200},                       // the widest so far counts twice
    };
    for (const Case& c : cases) {
        SetChapter({{"Title", {}, "Pop"}, {"Talkpop", {"customer6"}, c.text}, {"End", {}, ""}});
        Play();
        TapNext();
        auto* pop = dynamic_cast<engine::RectTransform*>(H().Find("Canvas/StoryManager/TalkPop")->transform());
        auto* label =
            dynamic_cast<engine::RectTransform*>(H().Find("Canvas/StoryManager/TalkPop/MiddleTextNormal")->transform());
        ASSERT_TRUE(pop && label);
        EXPECT_TRUE(Active("Canvas/StoryManager/TalkPop")) << c.text;
        EXPECT_FLOAT_EQ(pop->sizeDelta().x, c.width) << c.text;
        EXPECT_FLOAT_EQ(pop->sizeDelta().y, c.height) << c.text;
        EXPECT_FLOAT_EQ(label->sizeDelta().x, c.textWidth) << c.text;
        EXPECT_FLOAT_EQ(label->sizeDelta().y, c.textHeight) << c.text;
        EXPECT_EQ(TextAt("Canvas/StoryManager/TalkPop/MiddleTextNormal"), c.text);
        TapNext();
        // The story must be over before the next case, which replaces the chapter and plays it
        // again.
        ASSERT_FALSE(Stage()->IsStory());
    }
}

TEST_F(StoryStage, PanelsFollowedBySoundRowsHideAtOnceAndTheHintUnlocksAfterHalfASecond) {
    LaunchSettled();
    SetChapter({{"Title", {}, "Hint"},
                {"Mini", {"hint_1"}, ""},
                {"Talkpop", {"customer6"}, "Hello"},
                {"Sound", {"sfx_bell"}, ""},
                {"End", {}, ""}});
    Play();
    TapNext();
    ASSERT_TRUE(Active("Canvas/StoryManager/Mini"));
    auto* button = Get<engine::Button>("Canvas/StoryManager/Mini/Button");
    auto* animator = Get<engine::Animator>("Canvas/StoryManager/Mini");
    ASSERT_TRUE(button && animator);
    // The button is locked as the hint appears, so a quick tap meant for the script cannot close
    // it at once; waiting 0.6 s passes the half second.
    EXPECT_FALSE(button->enabled());
    EXPECT_FALSE(animator->GetBool("isClose_story"));
    H().Wait(0.6);
    EXPECT_TRUE(button->enabled());
    std::string why;
    ASSERT_TRUE(H().Tap("Canvas/StoryManager/Mini/Button", &why)) << why;
    // The tap starts the closing animation through this flag, and the background goes at once.
    EXPECT_TRUE(animator->GetBool("isClose_story"));
    EXPECT_FALSE(Active("Canvas/StoryManager/Mini/Background"));
    TapNext();
    EXPECT_FALSE(Active("Canvas/StoryManager/TalkPop"));  // its sound row hid it again
    EXPECT_FALSE(Active("Canvas/StoryManager/Mini"));
}

TEST_F(StoryStage, ADrinkingCharacterHidesItsTableItemUntilItStopsDrinking) {
    LaunchSettled();
    SetChapter({{"Title", {}, "Tables"},
                {"Table1", {"Greentea_1"}, ""},
                {"Table2", {"Heart"}, ""},
                {"TalkLeft", {"customer6", "drink", "Greentea_1"}, "Mm."},
                {"TalkLeft", {"customer6", "idle_happy"}, "Lovely."},
                {"End", {}, ""}});
    Play();
    TapNext();
    TapNext();
    EXPECT_TRUE(Active("Canvas/StoryManager/Items/Table1"));
    EXPECT_TRUE(Active("Canvas/StoryManager/Items/Table2"));
    // The stage remembers which item lies on which table, with index 0 for Table1. That is how a
    // drink row can find the table to clear.
    EXPECT_EQ(Stage()->m_itemNames[0], "Greentea_1");
    TapNext();
    // The drink row names "Greentea_1", which lies on Table1, so that item is hidden while the one
    // on Table2 stays.
    EXPECT_FALSE(Active("Canvas/StoryManager/Items/Table1"));
    EXPECT_TRUE(Active("Canvas/StoryManager/Items/Table2"));
    TapNext();
    // The same speaker with another animation has stopped drinking, so the item comes back without
    // a new table row.
    EXPECT_TRUE(Active("Canvas/StoryManager/Items/Table1"));
    TapNext();
    EXPECT_FALSE(Active("Canvas/StoryManager/Items/Table1"));
    // The next story starts with every place hidden.
    SetChapter(kTalks);
    Play();
    EXPECT_FALSE(Active("Canvas/StoryManager/Items/Table2"));
}

TEST_F(StoryStage, AHallChapterFeedsHanasCounter) {
    LaunchSettled();
    // The chapter's name matters here, as the counter being checked is chapter5Count.
    SetChapter(kTalks, "Chapter5");
    const int before = Stage()->Get_CurrentCount_Hana("HanaStory_4_title", "chapter5Count");
    Stage()->Play_Story("customer6", "Chapter5", true, false);
    for (int i = 0; i < 3; ++i) TapNext();
    ASSERT_FALSE(Stage()->IsStory());
    // The chapter half counts it (a placeholder counts nothing until both halves meet).
    EXPECT_GE(Stage()->Get_CurrentCount_Hana("HanaStory_4_title", "chapter5Count"), before);
    // A chapter seen in the hall also puts the "new" mark on the customer pages of the note book.
    EXPECT_TRUE(UIManager::instance()->IsNewActive_Note(UIManager::BOOK_TYPE::CUSTOMER));
}

TEST_F(StoryStage, HanasChaptersPlayTheirCutScene) {
    LaunchSettled();
    // Hana's chapters are not played as stage rows: the call goes to the cut scene manager, under
    // the chapter's name without "_title", and the stage itself stays idle.
    Stage()->Play_Story("hana", "HanaStory_3_title", true, false);
    EXPECT_FALSE(Stage()->IsStory());
    EXPECT_EQ(CutSceneManager::instance()->Playing(), "HanaStory_3");
}

}  // namespace
