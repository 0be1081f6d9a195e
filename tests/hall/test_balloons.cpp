// The hall's speech balloons: their size from the widest line, one balloon
// per seat with older ones stepped up, the room in view, their lifetime, and
// the quest balloons' rebuild.
#include <gtest/gtest.h>

#include "game/core/output_manager.h"
#include "game/hall/bill_chat_box.h"
#include "game/hall/hall_bill.h"
#include "game/ui/main/ui_manager.h"
#include "tests/hall/hall_scene_test.h"

namespace {

using hall_test::State;
constexpr const char* kLayer = "Canvas/UI_Hall/Bill";
// Every balloon made through Say starts from this one point, so a difference in height between two
// balloons comes only from the layer stepping them.
constexpr engine::Vector3 kHead{0.0f, 1200.0f, 0.0f};

// Runs on the launched hall scene: tests put balloons up through the layer, then read them back
// from the layer's own list by seat number.
class Balloons : public hall_test::HallScene {
protected:
    void SetUp() override {
        HallScene::SetUp();
        LaunchSettled();
    }
    Hall_Bill* Layer() { return Get<Hall_Bill>(kLayer); }
    // The balloons of a seat still standing after this frame.
    std::vector<BillChatBox*> OfSeat(int seat) {
        // A replaced balloon can stay in the list until the next frame, as an empty handle or an
        // object waiting to be destroyed. Both are skipped, so the count is right straight after a
        // call, with no Step needed. Hidden balloons do count.
        std::vector<BillChatBox*> found;
        for (const auto& entry : Layer()->m_chatBoxList)
            if (engine::GameObject* box = entry.get(); box && !box->destroyPending())
                if (BillChatBox* chat = box->GetComponent<BillChatBox>(); chat && chat->Index() == seat)
                    found.push_back(chat);
        return found;
    }
    BillChatBox* Say(const std::string& text, int seat) {
        // The layer's call is not asked for the balloon; it is looked up by seat afterwards, and
        // null means that none was put up.
        Layer()->Init_ChatBox(text, seat, false, kHead);
        std::vector<BillChatBox*> said = OfSeat(seat);
        return said.empty() ? nullptr : said.back();
    }
    static engine::RectTransform* Part(BillChatBox* chat, const char* path) {
        // The cast gives null when the part is not a RectTransform.
        return dynamic_cast<engine::RectTransform*>(chat->transform()->Find(path));
    }
};

// One row of the size table: fontSize and emptySpace are written to the balloon before it is laid
// out, width and height are what its body must then measure.
struct SizeCase {
    const char* name;
    std::string text;
    float fontSize;
    float emptySpace;
    float width;
    float height;
};

TEST_F(Balloons, TheBodyIsSizedByTheWidestLine) {
    const std::string long20(20, 'a');  // 20 × 35 = 700 pixels
    // Ten characters at size 40 give 400, and twice the empty space of 20 makes 440. Three at 30
    // give only 90 and are held at the least width, 410; the 700 of the long line is held at 660,
    // and its height grows from 100 to 150.
    const SizeCase cases[] = {
        {"short line raised to the least width", "abc", 30.0f, 20.0f, 410.0f, 100.0f},
        {"width between the bounds", std::string(10, 'a'), 40.0f, 20.0f, 440.0f, 100.0f},
        {"one long line", long20, 35.0f, 20.0f, 660.0f, 150.0f},
        {"every line from the long one on adds height", "ab\n" + long20 + "\nab", 35.0f, 20.0f, 660.0f, 300.0f},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Seat 0 stands for the left-hand body and seat 1 for the right-hand one, so each row is
        // measured on both.
        for (bool left : {true, false}) {
            BillChatBox* chat = Say("x", left ? 0 : 1);
            ASSERT_NE(chat, nullptr);
            // The balloon was already laid out for "x" with its own settings, so the new ones
            // count only once InitChatBox runs again below.
            chat->m_fontSize = c.fontSize;
            chat->m_emptySpace = c.emptySpace;
            chat->InitChatBox(c.text, left, left ? 0 : 1);
            engine::RectTransform* body = Part(chat, left ? "left" : "right");
            EXPECT_TRUE(body->gameObject()->activeSelf());
            EXPECT_FALSE(Part(chat, left ? "right" : "left")->gameObject()->activeSelf());
            EXPECT_FLOAT_EQ(body->sizeDelta().x, c.width);
            EXPECT_FLOAT_EQ(body->sizeDelta().y, c.height);
            // The context stays the text as given, even for a line too wide for the body.
            EXPECT_EQ(chat->GetContext(), c.text);
            EXPECT_FLOAT_EQ(chat->Get_Height(), c.height);
            // The label holds the wrapped lines as well: the body less its margin.
            EXPECT_FLOAT_EQ(Part(chat, left ? "left/MiddleTextNormal" : "right/MiddleTextNormal")->sizeDelta().y,
                            c.height - 50.0f);
            EXPECT_EQ(chat->m_tail.get()->GetComponent<engine::RectTransform>()->anchoredPosition().x < 0, left);
        }
    }
}

TEST_F(Balloons, NarrowCharactersCountAThird) {
    BillChatBox* chat = Say("x", 0);
    ASSERT_NE(chat, nullptr);
    chat->m_fontSize = 40.0f;
    // A third of 40 is cut to 13 for each character before adding, so three narrow ones give 39
    // and not 40. In the next case the space alone is narrow: 40 + 13 + 40 = 93.
    EXPECT_EQ(chat->CalculateStringLength("1.0"), 39);
    EXPECT_EQ(chat->CalculateStringLength("a b"), 93);
    // Length goes by character, not by byte: two full-width characters count 2 × 40, though UTF-8
    // stores them in six bytes.
    EXPECT_EQ(chat->CalculateStringLength("好的"), 80);
}

TEST_F(Balloons, ANewLineReplacesTheSeatsBalloonAndStepsTheOthersUp) {
    Say("first", 0);
    BillChatBox* other = Say("other", 1);
    ASSERT_NE(other, nullptr);
    // Read before the second line for seat 0, since that call is what moves this balloon by
    // m_termY.
    const float y = other->GetComponent<engine::RectTransform>()->anchoredPosition().y;
    Say("second", 0);
    ASSERT_EQ(OfSeat(0).size(), 1u);
    EXPECT_EQ(OfSeat(0).front()->GetContext(), "second");
    EXPECT_FLOAT_EQ(other->GetComponent<engine::RectTransform>()->anchoredPosition().y, y + Layer()->m_termY);
    // The frame lets the replaced balloon leave the list; "other" and "second" remain.
    H().Step();
    EXPECT_EQ(Layer()->m_chatBoxList.size(), 2u);
}

// A balloon for a seat out of view is still made and listed, but its object is inactive. Right
// after launch seat 1 is in view and seat 2 is not.
TEST_F(Balloons, OnlyTheRoomInViewShowsItsBalloons) {
    BillChatBox* near = Say("here", 1);
    BillChatBox* far = Say("there", 2);
    ASSERT_TRUE(near && far);
    EXPECT_TRUE(near->gameObject()->activeSelf());
    EXPECT_FALSE(far->gameObject()->activeSelf());
}

TEST_F(Balloons, BalloonsGoAfterTheirTimeExceptDuringTheScriptedOpening) {
    for (bool opening : {false, true}) {
        SCOPED_TRACE(opening ? "opening" : "play");
        engine::Component* panel = UIManager::instance()->UI_TUTO();
        ASSERT_NE(panel, nullptr);
        // The active state of this panel is what decides whether balloons outlive their time.
        panel->gameObject()->SetActive(opening);
        BillChatBox* chat = Say("hello", 0);
        ASSERT_NE(chat, nullptr);
        // Held by handle because the balloon may be destroyed during the wait: the handle then
        // reads null, while the plain `chat` pointer would dangle.
        const engine::Handle<engine::GameObject> box = chat->gameObject();
        H().Wait(chat->m_time + 0.2);
        EXPECT_EQ(box.get() != nullptr, opening);
        // Switched off again so that the panel does not stay active after the opening pass.
        panel->gameObject()->SetActive(false);
    }
}

struct ContextCase {
    const char* context;
    const char* made;
};

TEST_F(Balloons, ACommonTemplateTakesTheItemsNameForItsLeadingPart) {
    // A leading part in matching braces or brackets is replaced by the name, whatever it holds.
    // With a mismatched pair, or none, the name is put in front of the whole text and no space is
    // added.
    const ContextCase cases[] = {
        {"{0} smells wonderful", "Green tea smells wonderful"},
        {"[item] again, please", "Green tea again, please"},
        {"{0] odd", "Green tea{0] odd"},
        {"no placeholder", "Green teano placeholder"},
    };
    for (const ContextCase& c : cases) EXPECT_EQ(Hall_Bill::MakeContext(c.context, "Green tea"), c.made) << c.context;
}

TEST_F(Balloons, ALineByToastCodeComesFromTheBillTextTable) {
    Occupy(0);
    Layer()->Init_ChatBox("customerCommon", "toast_0001", 0, false);
    ASSERT_EQ(OfSeat(0).size(), 1u);
    // The expected text is read from the same output table, so rewording the line there does not
    // break the test.
    EXPECT_EQ(OfSeat(0).front()->GetContext(), OutputManager::instance()->Get_Output("toast_0001").value_or("?"));
    Layer()->Init_ChatBox("customerCommon", "toast_no_such_code", 1, false);
    EXPECT_TRUE(OfSeat(1).empty()) << "a code without a line shows nothing";
}

// Answers the hall's quest queries from a single code that the test can change between calls.
class ClearedQuests : public QuestQueries {
public:
    bool IsQuestClear(const std::string& code) override { return code == cleared; }
    std::string cleared;
};

TEST_F(Balloons, ARebuildSendsACustomerWithAClearedQuestOut) {
    ClearedQuests quests;
    // Bind hands back the provider it replaces. That one is bound again at the end, because
    // `quests` lives only as long as this test body.
    QuestQueries* previous = Provided<QuestQueries>::Bind(&quests);
    for (bool cleared : {false, true}) {
        SCOPED_TRACE(cleared ? "cleared" : "open");
        Occupy(0);
        // Occupy sets only the object, its steps and the state, so the quest mark is set by hand.
        Seat(0)->m_isQuest = true;
        Layer()->Init_ChatBox_Quest("Quest_01", 0, kHead, 0);
        // Set after the balloon is up, so the outcome hangs on what the rebuild asks, not on the
        // answer when the balloon was made.
        quests.cleared = cleared ? "Quest_01" : "";
        Layer()->Refresh_HallUI();
        EXPECT_EQ(Seat(0)->GetCurrentState() == State::OUT, cleared);
        // An open quest keeps exactly one balloon, so the rebuild neither loses nor doubles it.
        EXPECT_EQ(OfSeat(0).size(), cleared ? 0u : 1u);
        // The mark and the state are both undone so that the second pass starts from an empty
        // seat.
        Seat(0)->m_isQuest = false;
        Vacate(0);
    }
    Provided<QuestQueries>::Bind(previous);
}

}  // namespace
