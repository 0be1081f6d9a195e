// The chapter boxes of the customer popup as the player sees them: titles of
// open chapters, the first closed story chapter's requirements with the
// progress the customer's records show, "???" on grey, Hana's counters
// against their thresholds, the labels, the balloon's size and the replay.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/core/provided.h"
#include "game/items/save_manager.h"
#include "game/ui/book/book_chat_box.h"
#include "game/ui/book/book_services.h"
#include "game/ui/book/ui_book.h"
#include "game/ui/widgets/constant.h"
#include "tests/ui/main/main_scene_test.h"

namespace {

// Puts chapter boxes through the real popup of scene "Main" while an in-memory BookStories decides
// which chapters are open and notes the replays asked for. SetUp binds that fake before the scene
// starts; a test then fills it, writes save records if it needs them, and opens the popup. What a
// box made of this is read back by scene path as text, colour, label and size. Where the popup
// can't easily reach a case, the test takes one box and calls its Init, Set_Box or sizing methods
// directly.
constexpr const char* kNote = "Canvas/UI_Main/Note";
constexpr const char* kBoxes = "Canvas/UI_Main/Note/CustomerPage/CustomerPopup/Scroll/Viewport/Boxes/";

// The chapters the test opens, Hana's counters it sets, and the replays asked for.
class FakeStories : public BookStories {
public:
    // Open chapters are plain keys such as "customer6/Chapter1"; a key not in the set means
    // closed.
    bool IsOpen(const std::string& customer, const std::string& chapter) override {
        return open.count(customer + "/" + chapter) != 0;
    }
    // The extra "/chat/" keeps chats apart from story chapters, so opening "customer6/chat/Chat1"
    // opens no story box.
    bool IsOpen_Chat(const std::string& customer, const std::string& chapter) override {
        return open.count(customer + "/chat/" + chapter) != 0;
    }
    // A counter the test did not set reads 0, which is where expected lines such as "(0/7)" get
    // their first number.
    int Get_CurrentCount_Hana(const std::string& chapter, const std::string& kind) override {
        const auto it = counters.find(chapter + "/" + kind);
        return it == counters.end() ? 0 : it->second;
    }
    // Keeps the order of the calls and marks chats, so one comparison of the list shows which
    // boxes replayed, in what order and of which kind.
    void Play_Story(const std::string& customer, const std::string& chapter, bool isChat) override {
        played.push_back(customer + "/" + chapter + (isChat ? " (chat)" : ""));
    }
    std::set<std::string> open;
    std::map<std::string, int> counters;
    std::vector<std::string> played;
};

class StoryChatBoxes : public ui_test::MainScene {
protected:
    void SetUp() override {
        MainScene::SetUp();
        // Bound before any Launch, so the scene finds the fake from its first frame. Bind hands
        // back the earlier provider, which TearDown needs.
        m_previous = Provided<BookStories>::Bind(&m_stories);
    }
    void TearDown() override {
        // The fake is a member of this fixture and dies with it. Without putting the earlier
        // provider back, the next test would be left with a dangling pointer.
        Provided<BookStories>::Bind(m_previous);
        MainScene::TearDown();
    }
    // The book at the customer page with the customer's popup open.
    void OpenPopup(const std::string& customer) {
        // Launches only when no scene is running. A test that must write records first calls
        // Launch itself, and a second launch here would throw that running scene away.
        if (!m_harness) Launch();
        H().Find(kNote)->SetActive(true);
        auto* book = Get<UI_Book>(kNote);
        book->ChangeCategory(UI_Book::BOOK_TYPE::CUSTOMER);
        // The customer page gets a frame after the category change before a customer is opened on
        // it, and the popup gets another before anything is read.
        H().Step();
        book->Open_CustomerPage(customer);
        H().Step();
    }
    // The name is the path below Boxes, such as "Stories/Story1" or "Chats/Chat2".
    StoryChatBox* Box(const std::string& name) { return Get<StoryChatBox>(kBoxes + name); }
    std::string BoxText(const std::string& name) { return TextAt(std::string(kBoxes) + name + "/Text"); }
    engine::Color Body(const std::string& name) { return Get<engine::Image>(kBoxes + name)->color(); }
    engine::Color Tail(const std::string& name) { return Get<engine::Image>(kBoxes + name + "/Chattail")->color(); }
    float Height(const std::string& name) {
        return static_cast<engine::RectTransform*>(Box(name)->transform())->sizeDelta().y;
    }
    // Stays a void function because ASSERT_TRUE returns from the function it stands in. A failed
    // save therefore ends this helper and marks the test failed, but the test body goes on.
    static void Records(const std::string& key, const std::string& value) {
        ASSERT_TRUE(SaveManager::instance()->Save_GeneralInfo(key, value));
    }

    FakeStories m_stories;
    BookStories* m_previous = nullptr;
};

TEST_F(StoryChatBoxes, TwoOpenChaptersThenTheRequirementsThenUnknownOnGrey) {
    m_stories.open = {"customer6/Chapter1", "customer6/Chapter2", "customer6/chat/Chat1"};
    Launch();
    // Either grade of a tea counts toward it.
    Records("customer6_require", "Greentea_2,2/Water_1,4/Greentea_1,1");
    OpenPopup("customer6");

    EXPECT_EQ(BoxText("Stories/Story1"), "The Postwoman's Round");
    EXPECT_EQ(BoxText("Stories/Story2"), "Too Quiet Mornings");
    // Greentea_2,2 and Greentea_1,1 add up to 3 of the 3 asked for; the Water_1,4 entry between
    // them does not count. Reaching the number does not open the chapter: the box still shows its
    // requirement.
    EXPECT_EQ(BoxText("Stories/Story3"), "Serve Green Tea x3 (3/3)");
    // The 655 comes from 17 letters and signs at 34 (578) plus 4 spaces and 3 digits at 11 (77).
    // One line gives a height of 100, and the wrapped one adds 50.
    EXPECT_EQ(Height("Stories/Story3"), 150.0f) << "655 wide: one extra line";
    EXPECT_EQ(Body("Stories/Story3"), Constant::g_colDarkMain);
    EXPECT_EQ(Tail("Stories/Story3"), Constant::g_colDarkMain);
    EXPECT_EQ(Get<engine::Text>(std::string(kBoxes) + "Stories/Story3/Text")->color(), Constant::g_colRealWhite);
    // Story3 is the first closed chapter and takes the requirements, so the boxes behind it give
    // nothing away. Story10 checks the same at the two-digit end of the list.
    for (const char* closed : {"Stories/Story4", "Stories/Story5", "Stories/Story10"}) {
        EXPECT_EQ(BoxText(closed), "???") << closed;
        EXPECT_EQ(Body(closed), Constant::g_colGrey) << closed;
        EXPECT_EQ(Tail(closed), Constant::g_colGrey) << closed;
    }
    EXPECT_NE(Body("Stories/Story1"), Constant::g_colGrey) << "an open box keeps the template's colours";

    // Labels take two digits; chat boxes have none, and every closed chat lists its requirements.
    EXPECT_EQ(TextAt(std::string(kBoxes) + "Stories/Story9/Number"), "Chapter 09");
    EXPECT_EQ(TextAt(std::string(kBoxes) + "Stories/Story10/Number"), "Chapter 10");
    EXPECT_FALSE(Active(std::string(kBoxes) + "Chats/Chat1/Number"));
    EXPECT_NE(BoxText("Chats/Chat2"), "???");
    EXPECT_NE(Body("Chats/Chat2"), Constant::g_colGrey);

    // A tap on an open box replays it from the book; a closed one does nothing.
    ASSERT_TRUE(H().Tap(std::string(kBoxes) + "Stories/Story2"));
    // The tap itself must land, so this is true for a closed box too. That it replays nothing
    // shows only in the list compared below.
    ASSERT_TRUE(H().Tap(std::string(kBoxes) + "Stories/Story3"));
    Box("Chats/Chat1")->OnClick();
    // Comparing the whole list also proves that Story3 added no entry and that the chat was asked
    // for as a chat.
    EXPECT_EQ(m_stories.played, (std::vector<std::string>{"customer6/Chapter2", "customer6/Chat1 (chat)"}));
}

TEST_F(StoryChatBoxes, RequirementLinesCountWhatTheRecordsHold) {
    OpenPopup("customer6");
    StoryChatBox* box = Box("Stories/Story1");
    ASSERT_NE(box, nullptr);
    // One box is refilled for each case. `handed` goes into the record for RequireItem,
    // `presented` into the one for RequirePresent, and `shown` is the full text expected. Tea
    // grades are added up (2 + 1 = 3), and so are the two gloomy spellings (1 + 2 = 3, not capped
    // at the 2 asked for). Another item takes its first matching record: Doll_1,2 before Doll_1,5
    // gives 2, not 7.
    struct Case {
        const char* what;
        // A list of pairs rather than a map, so a case can give the kinds in any order. The mixed
        // case lists presents first and still expects story, items, presents.
        std::vector<std::pair<std::string, std::vector<std::string>>> require;
        std::string handed, presented, shown;
    } cases[] = {
        {"dolls", {{"RequireItem", {"인형,2"}}}, "인형,1", "", "Hand over dolls x2 (1/2)"},
        {"tea grades",
         {{"RequireItem", {"BraveTea_1,3"}}},
         "BraveTea_2,2/BraveTea_1,1",
         "",
         "Serve Brave Tea x3 (3/3)"},
        {"special present", {{"RequirePresent", {"Spe_BraveTea_1,1"}}}, "", "", "Gift Special Brave Tea x1 (0/1)"},
        {"gloomy spellings",
         {{"RequireItem", {"우울이,2"}}},
         "우울,1/우울이,2/우울이",
         "",
         "Cheer up the gloomy one x2 (3/2)"},
        {"other item, first record",
         {{"RequirePresent", {"Doll_1,1"}}},
         "",
         "Doll_6,4/Doll_1,2/Doll_1,5",
         "Gift Bunny Bell x1 (2/1)"},
        {"story, items, presents in order",
         {{"RequirePresent", {"Greentea_1,1"}},
          {"RequireItem", {"Water_1,2", "Greentea_1"}},
          {"RequireStory", {"customer9_Chapter3"}}},
         "Water_1,1",
         "Greentea_1,",
         "Unlock Mr. Finch: Chapter3\nServe Cup of Hot Water x2 (1/2)\nServe Green Tea x1 (0/1)\n"
         "Gift Green Tea x1 (1/1)"},
        // An empty list shows an empty text; counts that are no numbers read 0.
        {"no requirement", {{"RequireItem", {","}}, {"RequirePresent", {","}}}, "", "", ""},
        {"unknown names", {{"RequireItem", {"Nothing_1,2"}}, {"RequirePresent", {"Spe_Nothing,1"}}}, "", "", ""},
        {"counts no numbers", {{"RequireItem", {"Doll_1,two"}}}, "Doll_1,lots", "", "Serve Bunny Bell x0 (0/0)"},
        {"braces in a record", {{"RequireItem", {"Doll_1,1"}}}, "Doll_1,{0}", "", "Serve Bunny Bell x1 (0/1)"},
    };
    for (const Case& c : cases) {
        // Both records are written for each case, empty ones included, so no count is carried over
        // from the case before.
        Records("customer6_require", c.handed);
        Records("customer6_present", c.presented);
        box->m_customerName = "customer6";
        // Kinds that the new case does not mention would otherwise stay and add their lines to the
        // text.
        box->m_requireInfo.clear();
        for (const auto& [kind, entries] : c.require) box->m_requireInfo.TryAdd(kind, entries);
        // The two suffixes follow m_customerName to form the keys written above, customer6_require
        // and customer6_present. The false marks the box closed, so "title" is not what appears.
        box->Set_Box("title", false, "_require", "_present", true);
        EXPECT_EQ(box->m_contextText.get()->text(), c.shown) << c.what;
        // The colour belongs to the box's state, not to its text: a requirement list that comes
        // out empty still gets the dark body.
        EXPECT_EQ(Body("Stories/Story1"), Constant::g_colDarkMain) << c.what;
    }
}

TEST_F(StoryChatBoxes, HanasBoxesShowHerCountersAgainstTheirThresholds) {
    m_stories.open = {"hana/HanaStory_1_title"};
    // Keys join the chapter and the kind of counter. Story 7 is given only one of its three
    // presents, so its lines must show 1/1 beside 0/1.
    m_stories.counters = {{"HanaStory_2_title/diaryCount", 4},
                          {"HanaStory_7_title/chapter8Count", 2},
                          {"HanaStory_7_title/presentHana_BraveTea", 1},
                          {"HanaStory_10_title/harvestHeartCount", 3},
                          {"HanaStory_10_title/adventureHanaCount", 12}};
    OpenPopup("hana");
    EXPECT_EQ(BoxText("Stories/Story1"), "The Café Opens Again");
    // Story1 is open, so Story2 is the first closed chapter. Its second line sets the counter 4
    // against the threshold 15.
    EXPECT_EQ(BoxText("Stories/Story2"),
              "Unlock Hana's Diary: chapter1\nFill the pages of the doll note (4/15)");
    EXPECT_EQ(BoxText("Stories/Story3"), "???");
    EXPECT_FALSE(Active(std::string(kBoxes) + "Ribbon")) << "the diary has no chats";

    StoryChatBox* box = Box("Stories/Story3");
    ASSERT_NE(box, nullptr);
    const struct {
        const char* chapter;
        std::string shown;
    } cases[] = {
        {"HanaStory_1_title", "Read chapter3 of every story (0/7)"},
        {"HanaStory_7_title",
         "Read chapter8 of every story (2/7)\nGift Brave Tea x1 (1/1)\nGift Support Tea x1 (0/1)\n"
         "Gift Sincerity Tea x1 (0/1)"},
        {"HanaStory_9_title",
         "Read chapter10 of every story (0/7)\nGift Brave Tea x10 (0/10)\nGift Support Tea x10 (0/10)\n"
         "Gift Sincerity Tea x10 (0/10)\nGo on the adventure [Hana's Secret Meadow] (0/30)"},
        {"HanaStory_10_title",
         "Gift Brave Tea x10 (0/10)\nGift Support Tea x10 (0/10)\nGift Sincerity Tea x10 (0/10)\n"
         "Harvest hearts in the garden(3/5)\nGo on the adventure [Hana's Secret Meadow] (12/50)"},
        {"HanaStory_11_title", ""},
    };
    for (const auto& c : cases) {
        box->Init(3, "hana", c.chapter, false, true);
        EXPECT_EQ(box->m_contextText.get()->text(), c.shown) << c.chapter;
    }

    // The diary has no chats: such a box never replays.
    box->Init_Chat("hana", "HanaStory_1_title", true, false);
    // The box was just set up as open, so the missing replay is due to the chat and not to a
    // closed box.
    box->OnClick();
    EXPECT_TRUE(m_stories.played.empty());
}

TEST_F(StoryChatBoxes, LabelsAndTheBalloonsSize) {
    OpenPopup("customer6");
    StoryChatBox* box = Box("Stories/Story1");
    ASSERT_NE(box, nullptr);
    const std::string number = std::string(kBoxes) + "Stories/Story1/Number";
    // 9 is padded to "09", while 12 already has two digits and stays as it is.
    for (const auto& [n, label] : std::vector<std::pair<int, std::string>>{{9, "Chapter 09"}, {12, "Chapter 12"}}) {
        box->Init(n, "customer6", "Chapter1", true, false);
        EXPECT_TRUE(Active(number));
        EXPECT_EQ(TextAt(number), label);
    }
    // Number 0 means no label: the object is hidden and its text emptied, so "Chapter 12" from the
    // loop does not linger.
    box->Init(0, "customer6", "Chapter1", true, false);
    EXPECT_FALSE(Active(number));
    EXPECT_EQ(TextAt(number), "");
    // A chapter the tables lack shows its key and asks for nothing.
    box->Init(1, "customer6", "Chapter99", true, false);
    EXPECT_EQ(box->m_contextText.get()->text(), "Chapter99");
    box->Init(1, "customer6", "Chapter99", false, true);
    EXPECT_EQ(box->m_contextText.get()->text(), "");

    // 34 a character, 11 a space, "." or digit; a tag counts one character.
    const struct {
        std::string line;
        int width;
    } widths[] = {{"ab", 68}, {"1. a", 67}, {"<color=#FFFFFF>ab</color>", 136}, {"a<b", 102}, {"", 0}};
    // In "1. a" the digit, the point and the space give 33 and the letter 34, together 67. The
    // coloured "ab" is two tags and two letters, 4 x 34 = 136. A "<" that no ">" closes is an
    // ordinary character, so "a<b" is 3 x 34 = 102.
    for (const auto& w : widths) EXPECT_EQ(box->CalculateStringLength(w.line), w.width) << w.line;

    const std::string wide(21, 'w');  // 714 wide
    // A wide line costs 50 more for itself and for each line after it. Three lines make 200, and
    // with the wide one first 3 x 50 is added, giving 350. With the wide one last, two lines make
    // 150 and only 50 is added, giving 200.
    const struct {
        std::vector<std::string> lines;
        float height;
    } sizes[] = {{{""}, 100.0f}, {{"a", "b"}, 150.0f}, {{wide, "a", "b"}, 350.0f}, {{"a", wide}, 200.0f}};
    for (const auto& s : sizes) {
        // The height follows from the lines passed in, not from the text argument, which is the
        // same "text" for each size.
        box->Calculate_ChatBox(s.lines, "text");
        const auto* rect = static_cast<engine::RectTransform*>(box->transform());
        EXPECT_EQ(rect->sizeDelta(), (engine::Vector2{660.0f, s.height})) << s.lines.size();
        // The text box holds the wrapped lines too: the balloon less its margin.
        EXPECT_EQ(box->m_contextText.get()->rectTransform()->sizeDelta(), (engine::Vector2{560.0f, s.height - 50.0f}));
    }
}

}  // namespace
