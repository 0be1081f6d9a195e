// The cut-scene player as the player meets it in scene "Main": pages by key
// with a tap on the full-page control, picture sets stacking, the layout
// tables, the diary reward once per code, the opening's sound and the
// tutorial's popup, and the hall left as the cut scene found it. Fixture
// pages are added to the page tables; the shipped layouts and pictures are
// checked against the shipped page tables.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/core/database_manager.h"
#include "game/core/json_manager.h"
#include "game/core/provided.h"
#include "game/core/resource_manager.h"
#include "game/core/sound_manager.h"
#include "game/items/item_manager.h"
#include "game/story/cut_scene_manager.h"
#include "game/story/story_services.h"
#include "game/ui/popups/popup_toast.h"
#include "tests/hall/hall_scene_test.h"

namespace {

// Scene paths, looked up by name at each use. The page copies lie under kHost and are named by
// their page key, so a text of a page is reached as kHost + "/Lay_01/Text2".
constexpr const char* kManager = "Canvas/CutSceneManager";
constexpr const char* kNext = "Canvas/CutSceneManager/Next";
constexpr const char* kFrame = "Canvas/CutSceneManager/Frame";
constexpr const char* kSkip = "Canvas/CutSceneManager/Skip";
constexpr const char* kHost = "Canvas/CutSceneManager/CutScene";

// Counts the calls the cut scene makes to the tutorial service. It is bound by plain pointer, so
// it has to stay alive until the previous binding is put back.
class RecordedTutorial : public StoryTutorials {
public:
    void Instantiate_Popup() override { ++popups; }
    int popups = 0;
};

class CutScenes : public hall_test::HallScene {
protected:
    static CutSceneManager* Player() { return CutSceneManager::instance(); }
    // Null once m_cut is cleared, as the hall test does at its end. Shown() uses the result
    // without a check, so it needs a player that still has its pages.
    static CutScene* Host() { return Player()->m_cut.get(); }
    static DataBaseManager* Db() { return DataBaseManager::instance(); }

    // A page row in the diary (isHana) or webtoon table.
    static void AddPage(bool isHana, const std::string& key, const std::string& image,
                        const std::vector<std::string>& texts = {"one", "two"}, const std::string& need = "") {
        auto row = std::make_shared<webtoonData>();
        row->Code(key);
        row->Image(image);
        row->Need(need);
        // Pads the list to four texts, so a page given only {"a"} gets "a" and three empty texts;
        // entries past the fourth are ignored.
        const std::vector<std::string> t = {texts.size() > 0 ? texts[0] : "", texts.size() > 1 ? texts[1] : "",
                                            texts.size() > 2 ? texts[2] : "", texts.size() > 3 ? texts[3] : ""};
        row->Script1kor(t[0]);
        row->Script2kor(t[1]);
        row->Script3kor(t[2]);
        row->Script4kor(t[3]);
        (isHana ? Db()->m_hanaStoryDict : Db()->m_webtoonStoryDataDict).TryAdd(key, row);
    }
    // Pages 1..count of a code, each its own picture set.
    static void AddPages(bool isHana, const std::string& code, int count, bool withTitle) {
        // The title is page number 0 and goes to the diary table whatever isHana says, because a
        // title page is what makes a code a diary cut scene.
        if (withTitle) AddPage(true, CutSceneManager::PageKey(code, 0), code + "Cover");
        for (int i = 1; i <= count; ++i)
            AddPage(isHana, CutSceneManager::PageKey(code, i), code + "Pic" + std::to_string(i));
    }

    // The page copies on screen, in order.
    static std::vector<std::string> Shown() {
        // Handles whose page is gone and pages that are switched off, themselves or through a
        // parent, are skipped. The order is that of m_cutClones, so the newest page comes last.
        std::vector<std::string> names;
        for (const engine::Handle<engine::GameObject>& clone : Host()->m_cutClones)
            if (engine::GameObject* page = clone.get(); page && page->activeInHierarchy())
                names.push_back(page->name());
        return names;
    }
    void TapNext() {
        // ASSERT_TRUE returns from this helper only, not from the caller, so a loop around it goes
        // on after a failed tap.
        std::string why;
        ASSERT_TRUE(H().Tap(kNext, &why)) << why;
    }
    // Taps through the cut scene playing: the last page shown before each tap.
    std::vector<std::string> TapThrough(int limit = 20) {
        std::vector<std::string> seen;
        // The limit ends the loop when a cut scene does not finish. The longest fixture has a
        // title and 12 pages, 13 taps, so 20 leaves room; a longer fixture needs a higher limit.
        while (!Player()->Playing().empty() && limit-- > 0) {
            const std::vector<std::string> shown = Shown();
            seen.push_back(shown.empty() ? "<none>" : shown.back());
            TapNext();
        }
        return seen;
    }
    std::vector<std::string> PlayThrough(const std::string& code) {
        // A code without pages is no longer playing when this returns, so the result is then an
        // empty list and nothing is tapped.
        Player()->Initiate_CutScene(code);
        return TapThrough();
    }
    // The keys a run should show, with both ends included: from 1 to 2 without a title gives the
    // keys of pages 1 and 2, and a title comes before them.
    static std::vector<std::string> Keys(const std::string& code, int from, int to, bool title) {
        std::vector<std::string> keys;
        if (title) keys.push_back(CutSceneManager::PageKey(code, 0));
        for (int i = from; i <= to; ++i) keys.push_back(CutSceneManager::PageKey(code, i));
        return keys;
    }
    std::string ToastText() {
        auto* toast = Get<PopupToast>(ui_test::kToast);
        engine::Text* text = toast ? toast->m_text.get() : nullptr;
        // A missing toast, a hidden one and one without a text object all read as "", so callers
        // can compare with "" to say that no toast shows.
        return toast && toast->gameObject()->activeInHierarchy() && text ? text->text() : "";
    }
    static int Count(const std::string& item) { return ItemManager::instance()->Get_ItemInfo(item)->m_iItemCount; }
};

TEST_F(CutScenes, PagesRunByKeyUntilTheFirstMissingNumber) {
    struct Case {
        const char* code;
        bool isHana;
        int pages;
        bool title;
        bool frame;
        const char* sound;  // the clip played at the end, "" for none
    };
    // Twelve pages take the keys past nine, from padded numbers such as "_05" to plain two-digit
    // ones. The opening is expected to run to its added fifth page, so its end has to come from
    // the keys and not from a fixed count.
    const Case cases[] = {
        {"HanaStory_Fixture", true, 12, true, true, ""},
        {"Opening", false, 5, false, false, "sfx_clang"},
        {"Penguin", false, 2, false, false, ""},
    };
    LaunchSettled();
    AddPages(true, "HanaStory_Fixture", 12, true);
    AddPage(false, "Opening_05", "Opening5");  // the shipped opening has four
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Puts a known clip on the source before each case. Without it the opening's "sfx_clang"
        // would still be there in the Penguin case, and a cut scene without a sound could not be
        // told from one that plays it.
        SoundManager::instance()->Play_Audio("sfx_pop");
        Player()->Initiate_CutScene(c.code);
        // Checked before the first tap, since the frame and the skip control are both expected to
        // be off once the cut scene has ended.
        EXPECT_EQ(Active(kFrame), c.frame);
        EXPECT_TRUE(Active(kSkip));
        EXPECT_EQ(TapThrough(), Keys(c.code, 1, c.pages, c.title));
        EXPECT_TRUE(Player()->Playing().empty());
        EXPECT_FALSE(Active(kNext));
        EXPECT_FALSE(Active(kHost));
        EXPECT_FALSE(Active(kSkip));
        EXPECT_FALSE(Active(kFrame));
        // An empty sound means that the clip set before the cut scene is still on the source, so
        // "sfx_pop" is expected.
        EXPECT_EQ(SoundManager::instance()->OwnSource()->clip()->name, *c.sound ? c.sound : "sfx_pop");
    }
}

TEST_F(CutScenes, PagesOfOnePictureSetStack) {
    LaunchSettled();
    // The picture name without its number is the set: Meadow_1 and Meadow_2 share one, Orchard_1
    // starts another. The second page is therefore laid over the first, and the third clears both.
    AddPage(false, "Stack_01", "Meadow_1");
    AddPage(false, "Stack_02", "Meadow_2");
    AddPage(false, "Stack_03", "Orchard_1");
    // Another code, but the same picture set as the last page of Stack, which is what lets it join
    // the page left from there.
    AddPage(false, "Later_01", "Orchard_2");
    Player()->Initiate_CutScene("Stack");
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Stack_01"}));
    TapNext();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Stack_01", "Stack_02"}));
    TapNext();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Stack_03"}));
    TapNext();
    EXPECT_TRUE(Player()->Playing().empty());
    // The screen outlasts the cut scene: a later one of the same set joins it.
    Player()->Initiate_CutScene("Later");
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Stack_03", "Later_01"}));
}

TEST_F(CutScenes, LayoutRowsPlaceThePageAndItsTexts) {
    // Builds one row for page Lay_01 with each value as a string. Only the part it places, the
    // position, the size and the two alignments differ between rows.
    auto row = [](const char* textCode, const char* x, const char* y, const char* size, const char* w, const char* h) {
        return engine::Json{{"Code", "1"},
                            {"Storycode", "Lay_01"},
                            {"TextCode", textCode},
                            {"PosX", x},
                            {"PosY", y},
                            {"FontSize", size},
                            {"A", "1"},
                            {"AlignmentW", w},
                            {"AlignmentH", h},
                            {"Material Preset", ""}};
    };
    engine::Json rows = engine::Json::object();
    rows["1"] = row("Image", "10", "120", "", "", "");
    // This row and the next place the same text. If the first one won, text 2 would stand at -50,
    // -300 in size 40 instead of at 30, -400 in the default size 28.
    rows["2"] = row("2", "-50", "-300", "40", "1", "3");
    rows["3"] = row("2", "30", "-400", "0", "3", "1");  // the later row for text 2 wins
    // "5" and "Image2" name no part of a page. Their 999 and 50 would stand out in the checks
    // below if they were applied to the picture or to a text.
    rows["4"] = row("5", "0", "999", "50", "1", "1");
    rows["5"] = row("Image2", "0", "999", "50", "1", "1");
    rows["6"] = row("1", "x", "", "abc", "", "");
    // The layout table is replaced before the launch so that the launched player has it, while the
    // page itself is added to the live table afterwards.
    UsePackagedTable("JsonWebtoonTextPos", rows);
    LaunchSettled();
    // The gap at the third text shows that the texts keep their slots: Text3 is hidden and
    // "fourth" stays in Text4 instead of moving up.
    AddPage(false, "Lay_01", "LayPic", {"first", "second", "", "fourth"});
    Player()->Initiate_CutScene("Lay");

    engine::GameObject* page = H().Find(std::string(kHost) + "/Lay_01");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(engine::RectTransformOf(page)->anchoredPosition(), (engine::Vector2{10.0f, 120.0f}));
    auto* text2 = Get<engine::Text>(std::string(kHost) + "/Lay_01/Text2");
    ASSERT_NE(text2, nullptr);
    EXPECT_EQ(text2->text(), "second");
    // Width 3 is right and height 1 is upper; the earlier row's 1 and 3 would have given the lower
    // left.
    EXPECT_EQ(text2->alignment(), engine::Alignment::UpperRight);
    EXPECT_EQ(text2->fontSize(), 28);
    EXPECT_EQ(text2->transform()->localPosition(), (engine::Vector3{30.0f, -400.0f, 0.0f}));
    // Unreadable numbers read 0, unreadable sizes 28, other values centre.
    auto* text1 = Get<engine::Text>(std::string(kHost) + "/Lay_01/Text1");
    EXPECT_EQ(text1->transform()->localPosition(), (engine::Vector3{0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(text1->alignment(), engine::Alignment::MiddleCenter);
    EXPECT_EQ(text1->fontSize(), 28);
    // No row: the template's place; an empty text is hidden.
    auto* text4 = Get<engine::Text>(std::string(kHost) + "/Lay_01/Text4");
    EXPECT_EQ(text4->text(), "fourth");
    EXPECT_EQ(text4->transform()->localPosition().y, 660.0f);
    EXPECT_FALSE(Active(std::string(kHost) + "/Lay_01/Text3"));
    // All six rows are kept under the page's key, also the overridden one and the two that match
    // no part; the choice is made when the page is laid out.
    EXPECT_EQ(Player()->m_stroyTextPosition["Lay_01"].size(), 6u);
}

TEST_F(CutScenes, ADiaryRewardIsGivenOncePerCode) {
    struct Case {
        const char* need;
        int added;  // of "item_heart1"; -1: no item, the toast instead
    };
    // The need is an item and a count. A missing, empty or unreadable count gives 1, and so does
    // 100000 here, while a name that is no item gives no hearts and shows the toast.
    const Case cases[] = {
        {"item_heart1,5", 5},   {"item_heart1", 1},        {"item_heart1,", 1},
        {"item_heart1,abc", 1}, {"item_heart1,100000", 1}, {"Adventure_hana", -1},
    };
    LaunchSettled();
    H().Wait(3.5);  // the sign board's start toast is gone
    // Built from the game's own texts, so the check follows the text table and not a fixed
    // wording.
    const std::string toast =
        engine::FormatSafe(Popups()->GetOutputContext("toast_0253"), Popups()->GetOutputContext("Adventure_hana_1"));
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.need);
        // Each case needs a code of its own, Gift_1 to Gift_6, because the reward is remembered by
        // code: with a shared one only the first case would be given anything.
        const std::string code = "Gift_" + std::to_string(++n);
        AddPage(true, code + "_title", "GiftCover");
        AddPage(true, code + "_01", "GiftPage", {"a"}, c.need);
        for (int showing = 0; showing < 2; ++showing) {
            const int before = Count("item_heart1");
            PlayThrough(code);
            // The first showing adds the case's amount and the second adds nothing. For the toast
            // case max(-1, 0) makes the expected change 0 both times.
            EXPECT_EQ(Count("item_heart1") - before, showing == 0 ? std::max(c.added, 0) : 0);
            EXPECT_EQ(Active("Canvas/PopupManager/PopupNotice"), showing == 0 && c.added > 0);
            EXPECT_EQ(ToastText(), showing == 0 && c.added < 0 ? toast : "");
            // Holds after both showings and for the toast case too, so a code counts as rewarded
            // even when no item was given.
            EXPECT_EQ(Saved(code), "True");
            // Answers the notice and waits for the toast to go, because the next showing expects
            // neither and would otherwise see what this one left.
            Popups()->OnClick_RightBox();
            H().Wait(3.5);
        }
    }
}

TEST_F(CutScenes, FirstEncounterCallsTheTutorialOnlyWhileItsPanelShows) {
    RecordedTutorial tutorial;
    // Bound before the launch and put back at the end, since the recorder is a local object. An
    // ASSERT added in between would return early and leave the service pointing at it.
    StoryTutorials* previous = Provided<StoryTutorials>::Bind(&tutorial);
    LaunchSettled();
    for (const bool panel : {false, true}) {
        SCOPED_TRACE(panel);
        H().Find("Canvas/UI_Tuto")->SetActive(panel);
        tutorial.popups = 0;
        PlayThrough("FirstEncounter");
        EXPECT_EQ(tutorial.popups, panel ? 1 : 0);
    }
    Provided<StoryTutorials>::Bind(previous);
}

TEST_F(CutScenes, TheHallIsLeftAsTheFirstCutSceneFoundIt) {
    struct Case {
        bool boardClosed;
        bool nested;
    };
    // The nested cases matter most: the second cut scene starts when the first has already closed
    // the hall. If the state it finds were the one restored, {false, true} would end with a closed
    // hall.
    const Case cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    LaunchSettled();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.boardClosed) + " " + std::to_string(c.nested));
        c.boardClosed ? Board()->Stop() : Board()->Play();
        // Confirms the starting state, a stopped board for a closed hall and a playing one for an
        // open hall, before the cut scene changes it.
        ASSERT_EQ(Hall()->HALL_OPEN(), !c.boardClosed);
        Player()->Initiate_CutScene("Penguin");
        EXPECT_FALSE(Hall()->HALL_OPEN());
        if (c.nested) Player()->Initiate_CutScene("Soul");
        while (!Player()->Playing().empty()) TapNext();
        EXPECT_EQ(Hall()->HALL_OPEN(), !c.boardClosed);
    }
    // A code without pages ends at once, and leaves the hall as it was.
    Board()->Play();
    Player()->Initiate_CutScene("NoSuchCutScene");
    EXPECT_TRUE(Player()->Playing().empty());
    EXPECT_FALSE(Active(kNext));
    EXPECT_TRUE(Hall()->HALL_OPEN());
    // So does any code on a player without its pages.
    Player()->m_cut = nullptr;
    // Host() is null from here on, so only checks that do not touch the pages can follow, and this
    // part has to stay last in the test.
    Player()->Initiate_CutScene("Penguin");
    EXPECT_TRUE(Player()->Playing().empty());
    EXPECT_TRUE(Hall()->HALL_OPEN());
}

// Every shipped page has its layout rows and its picture; the rows use every
// alignment and one leaves the font size to the default.
TEST_F(CutScenes, ShippedPagesHaveLayoutsAndPictures) {
    LaunchSettled();
    std::set<int> alignments;
    int defaultSizes = 0;
    for (const auto& [key, rows] : Player()->m_stroyTextPosition)
        for (const CutSceneTextPosition& row : rows)
            if (row.TextSlot() >= 0) {
                alignments.insert(static_cast<int>(row.Alignment()));
                // Adds 1 for a row whose stored size is 0, the value that is shown in the default
                // size 28.
                defaultSizes += row.m_fontSize == 0.0f;
            }
    EXPECT_EQ(alignments.size(), 9u);
    EXPECT_EQ(defaultSizes, 1);
    std::set<std::string> endingSets;
    for (const bool isHana : {false, true})
        for (const auto& [key, page] : isHana ? Db()->DIC_HANA() : Db()->DIC_WEBTOON()) {
            SCOPED_TRACE(key);
            const std::vector<CutSceneTextPosition>& rows = Player()->m_stroyTextPosition[key];
            std::set<std::string> codes;
            for (const CutSceneTextPosition& row : rows) codes.insert(row.m_textCode);
            EXPECT_TRUE(codes.count("Image"));
            const std::string texts[] = {TextOf(page->Script1kor()), TextOf(page->Script2kor()),
                                         TextOf(page->Script3kor()), TextOf(page->Script4kor())};
            // Script 1 belongs to text code "1", hence i + 1. An empty text needs no row, because
            // it is hidden.
            for (int i = 0; i < 4; ++i)
                EXPECT_TRUE(texts[i].empty() || codes.count(std::to_string(i + 1))) << "text " << i + 1;
            // The lookup's own answer is checked, not the sprite it returns, and the atlas has to
            // be the one that goes with the table being walked.
            bool found = false;
            ResourceManager::instance()->Get_Sprite(
                isHana ? ResourceManager::ATLAS::HanaStory : ResourceManager::ATLAS::Story, TextOf(page->Image()),
                &found);
            EXPECT_TRUE(found) << TextOf(page->Image());
            // rfind from position 0 is a test for the start of the key. The set names are
            // collected over all the ending pages and compared once after the loop.
            if (key.rfind("Ending_", 0) == 0) endingSets.insert(CutScene::PictureSet(TextOf(page->Image())));
            // A title page makes its code a diary cut scene, whose reward is
            // kept under the bare code: only the diary's chapters have one.
            if (key.size() > 6 && key.compare(key.size() - 6, 6, "_title") == 0) {
                // The length test before this keeps key.size() - 6 from wrapping below zero and
                // leaves out a key that is "_title" alone.
                EXPECT_TRUE(isHana);
                EXPECT_EQ(key.rfind("HanaStory_", 0), 0u);
            }
        }
    EXPECT_EQ(endingSets, (std::set<std::string>{"EndingA", "EndingB"}));
}

}  // namespace
