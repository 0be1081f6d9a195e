// A quest customer's request bubble in the hall: its text with the random
// item filled in and cut to one line, the box sized to it, its 60 s of game
// time (standing still while paused), and a press anywhere that opens the
// note book's quest page and sends the customer out.
#include <gtest/gtest.h>

#include "engine/core/harness.h"
#include "game/core/time_manager.h"
#include "game/hall/hall_bill.h"
#include "game/hall/hall_customer.h"
#include "game/story/button_quest_chat.h"
#include "game/story/quest_book_ui.h"
#include "tests/story/repeat_scene_test.h"

namespace {

using namespace repeat_test;
using State = Hall_Customer::State;

constexpr const char* kBill = "Canvas/UI_Hall/Bill";

// Each test drives bubbles either through a seated customer (Seat) or straight through Hall_Bill's
// Init_ChatBox_Quest, then reads them back from the scene with Bubbles. The pointers are looked up
// again after every step, since a press or the timer destroys the bubble.
class QuestChat : public RepeatScene {
protected:
    void SetUp() override {
        RepeatScene::SetUp();
        // The base SetUp has to come first, as it builds the scene that H() and the managers work
        // on. The two frames let the area change settle before a test looks up kBill, which
        // Bubbles dereferences without a check.
        AreaManager::instance()->Change_Area(AreaManager::Area_Flag::Hall_First);
        H().Step(2);
    }
    // The live bubbles under the bill layer, oldest first.
    std::vector<ButtonQuestChat*> Bubbles() {
        std::vector<ButtonQuestChat*> found;
        // A bubble already marked for destruction can still hang under the layer, so it is
        // skipped; otherwise a test would count a bubble that has just closed.
        for (engine::Transform* child : H().Find(kBill)->transform()->children())
            if (auto* chat = child->gameObject()->GetComponent<ButtonQuestChat>();
                chat && !child->gameObject()->destroyPending())
                found.push_back(chat);
        return found;
    }
    // A customer walks in at the seat bringing the quest, as the hall seats one.
    Hall_Customer* Seat(int seat, const std::string& code) {
        Hall_Customer* customer = Hall()->Customer(seat);
        // The customer is made active and given its quest before it enters. The frame after ENTER
        // is what brings up the bubble, so callers can count it as soon as Seat returns.
        customer->gameObject()->SetActive(true);
        customer->Init_Quest(code, "Repeat");
        customer->Change_State(State::ENTER);
        H().Step();
        return customer;
    }
    // The cast gives null for a plain Transform and is dereferenced at once, so pass only nodes
    // laid out with a RectTransform.
    static engine::Vector2 Size(engine::Transform* t) { return dynamic_cast<engine::RectTransform*>(t)->sizeDelta(); }
    // A press on nothing in particular.
    void PressAnywhere() {
        // Press and release get a frame each, so the input code sees two separate changes rather
        // than a press that is over before it looks.
        H().PointerDown({5.0f, 5.0f});
        H().Step();
        H().PointerUp({5.0f, 5.0f});
        H().Step();
    }
    QuestBookUI* Page() { return Get<QuestBookUI>("Canvas/UI_Main/Note/QuestPage"); }
};

TEST_F(QuestChat, TheBubbleMeasuresItsLineAndSizesItsBox) {
    struct Case {
        const char* code;
        int seat;  // even: the left body
        std::string shown;
        engine::Vector2 box, text;
    };
    // Text widths of 60, 90 and 120 all get the same 380 by 100 box, so the box has a smallest
    // size. The line of 23 letters and a digit counts 23 * 30 + 10 = 700, yet its text stays 560
    // wide and the box grows to 660 by 150 instead.
    const Case cases[] = {
        {"NQuest_0901", 1, "ab 12", {380, 100}, {90, 50}},
        {"NQuest_0902", 0, std::string(23, 'a') + "1", {660, 150}, {560, 50}},
        {"NQuest_0903", 1, std::string(44, 'a') + "...", {660, 200}, {560, 50}},
        {"NQuest_0904", 0, "ab", {380, 100}, {60, 50}},
        {"NQuest_0905", 1, "<b>ab</b>", {380, 100}, {120, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Get<Hall_Bill>(kBill)->Init_ChatBox_Quest(c.code, c.seat, {0.0f, 1200.0f, 0.0f}, 0);
        ASSERT_FALSE(Bubbles().empty());
        // No frame runs between the cases, so earlier bubbles may still be there; the list is
        // oldest first, which makes the last one this case's.
        ButtonQuestChat* bubble = Bubbles().back();
        EXPECT_EQ(bubble->m_context, c.shown);
        const bool left = c.seat % 2 == 0;
        engine::Transform* body = bubble->transform()->Find(left ? "left" : "right");
        EXPECT_TRUE(body->gameObject()->activeSelf());
        EXPECT_FALSE(bubble->transform()->Find(left ? "right" : "left")->gameObject()->activeSelf());
        EXPECT_EQ(Size(body), c.box);
        EXPECT_EQ(Size(body->Find("MiddleTextNormal")), c.text);
        EXPECT_EQ(body->Find("MiddleTextNormal")->gameObject()->GetComponent<engine::Text>()->text(), c.shown);
        // The tail points to the seat's side.
        const float tailX = dynamic_cast<engine::RectTransform*>(bubble->m_tail.get()->transform())->anchoredPosition().x;
        EXPECT_EQ(tailX < 0.0f, left);
    }
    // Widths as the bubble counts them: a tag is one character, a space, "." or digit a third.
    ButtonQuestChat* bubble = Bubbles().back();
    // Two letters at 30, then a space and two digits at 10 each: 60 + 30 = 90. In the next line
    // both tags and the letter count 30 and the full stop 10, giving 100.
    EXPECT_EQ(bubble->CalculateStringLength("ab 12"), 90);
    EXPECT_EQ(bubble->CalculateStringLength("<color=#FF0000>a</color>."), 100);
    EXPECT_EQ(bubble->CalculateStringLength("차 한 잔"), 110);
}

TEST_F(QuestChat, TheRandomDrinkAndCountFillTheRequest) {
    // The item and count are saved before the bubble is made, because its text is filled in on
    // creation.
    Q().Save_RandomItemInfo("RQuest_0001", 3002, 4);
    Get<Hall_Bill>(kBill)->Init_ChatBox_Quest("RQuest_0001", 0, {0.0f, 1200.0f, 0.0f}, 0);
    ASSERT_EQ(Bubbles().size(), 1u);
    const std::string tea = ItemManager::instance()->Get_ItemInfo(3002)->m_strKorName;
    EXPECT_EQ(Bubbles().front()->m_context, "Bring me 4 cups of " + tea);
}

TEST_F(QuestChat, TheBubbleAgesOnlyWithGameTimeThenTheCustomerLeavesWithTheQuestKept) {
    Q().Save_RandomItemInfo("RQuest_0001", 3002, 4);
    Hall_Customer* customer = Seat(0, "RQuest_0001");
    ASSERT_EQ(Bubbles().size(), 1u);
    const float left = Bubbles().front()->m_fTimeDelta;
    TimeManager::instance()->Pause();
    // 65 s is longer than a bubble's whole life, so one that aged during the pause would be gone
    // by now.
    H().Wait(65.0);
    ASSERT_EQ(Bubbles().size(), 1u) << "paused, the bubble does not age";
    EXPECT_FLOAT_EQ(Bubbles().front()->m_fTimeDelta, left);
    TimeManager::instance()->Resume();
    // 58.5 s and then 1.5 s make up the 60 s of game time, so the bubble is checked shortly before
    // its end and again right after it.
    H().Wait(58.5);
    ASSERT_EQ(Bubbles().size(), 1u);
    EXPECT_NE(customer->GetCurrentState(), State::OUT);
    H().Wait(1.5);
    EXPECT_TRUE(Bubbles().empty());
    EXPECT_EQ(customer->GetCurrentState(), State::OUT);
    EXPECT_TRUE(Q().IsCurrent("RQuest_0001")) << "the quest stays in progress";
}

TEST_F(QuestChat, OnePressOpensTheQuestPageAndSendsEveryBubblesCustomerOut) {
    Q().Save_RandomItemInfo("RQuest_0001", 3002, 4);
    Hall_Customer* first = Seat(0, "RQuest_0001");
    Hall_Customer* second = Seat(1, "RQuest_0016");
    ASSERT_EQ(Bubbles().size(), 2u);
    // Both bubbles answer the same press. Each opens the page on its own quest, so the later
    // seated one decides which quest stays shown.
    PressAnywhere();
    EXPECT_TRUE(Bubbles().empty());
    EXPECT_TRUE(Active("Canvas/UI_Main/Note/QuestPage"));
    ASSERT_NE(Page(), nullptr);
    EXPECT_EQ(Page()->CurrentQuestCode(), "RQuest_0016") << "the page ends on the bubble handled last";
    EXPECT_EQ(first->GetCurrentState(), State::OUT);
    EXPECT_EQ(second->GetCurrentState(), State::OUT);
    EXPECT_TRUE(Q().IsCurrent("RQuest_0001") && Q().IsCurrent("RQuest_0016"));
}

TEST_F(QuestChat, ABubbleWhoseQuestIsGoneOpensThePageWithoutIt) {
    // The bubble is made without the quest ever being taken on, so the press finds no such quest
    // in progress. The page must still open, on something other than this code.
    Get<Hall_Bill>(kBill)->Init_ChatBox_Quest("RQuest_0005", 0, {0.0f, 1200.0f, 0.0f}, 0);
    ASSERT_EQ(Bubbles().size(), 1u);
    PressAnywhere();
    EXPECT_TRUE(Bubbles().empty());
    EXPECT_TRUE(Active("Canvas/UI_Main/Note/QuestPage"));
    EXPECT_NE(Page()->CurrentQuestCode(), "RQuest_0005");
}

}  // namespace
