// The acquisition card as the popup layer opens it in scene "Main": its forms,
// the naming of a new doll, the note's places and the quest counts it raises.
#include <gtest/gtest.h>

#include "game/items/save_manager.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/popups/popup_notice.h"
#include "tests/ui/main/main_scene_test.h"

namespace {

constexpr const char* kCard = "Canvas/PopupManager/PopupNotice";
using POPUP_TYPE = PopupNotice::POPUP_TYPE;
using Dolls = SaveManager::SaveDollInfo;

// Starts each test from a fresh save and a newly launched scene. The save is reset before Launch,
// so the scene does not start from dolls or quests that an earlier test stored.
class NoticeCard : public ui_test::MainScene {
protected:
    void SetUp() override {
        MainScene::SetUp();
        FreshSave();
        Launch();
    }
    PopupNotice& Card() { return *Get<PopupNotice>(kCard); }
    bool Shown(const std::string& child) { return Active(std::string(kCard) + "/" + child); }
    std::string At(const std::string& child) { return TextAt(std::string(kCard) + "/" + child); }
    // Stores a doll whose parts are fixed apart from the head code. That code matters for the note
    // book, where a head of 0 marks a place as free.
    static bool SaveDoll(const std::string& key, int head, int hp, const std::string& name = "") {
        return SaveManager::instance()->Save_DollInfo(key, name, {head, 5112, 5113, 5114, 5115},
                                                      {5281, 5281, 5281, 5281, 5281}, hp, true);
    }
    // Returns a copy and needs the key to exist. The copy does not follow later saves, so tests
    // call this again after each change.
    static Dolls Doll(const std::string& key) { return *SaveManager::instance()->Get_SaveDollInfo(key); }
    // Tells whether the blocker reacts to taps, not whether it is visible.
    bool BlockerButton() { return Get<engine::Button>(ui_test::kBlocker)->enabled(); }
};

// Text in front of the place is dropped and the name is wrapped in colour and bold tags, so "You
// got {0}!" becomes just the tagged "Tea" and "!". A text without a place comes back unchanged and
// the name goes unused.
TEST(NoticeText, MakeContextKeepsOnlyWhatFollowsThePlace) {
    struct Case {
        const char* text;
        std::string expected;
    };
    const Case cases[] = {
        {"{0} has been added.", "<color=#F98062><b>Tea</b></color> has been added."},
        {"You got {0}!", "<color=#F98062><b>Tea</b></color>!"},
        {"No place here.", "No place here."},
        {"{0}", "<color=#F98062><b>Tea</b></color>"},
    };
    for (const Case& c : cases) EXPECT_EQ(PopupNotice::MakeContext(c.text, "Tea"), c.expected) << c.text;
}

// Blanks and case are ignored on both sides, so "MODERATOR" matches the line "Mod erator". The
// whole name has to match: "administrator" passes although it begins with "admin". Empty and blank
// lines in the list must not block an empty name.
TEST(NoticeText, BlockedNamesIgnoreBlanksAndCase) {
    const std::vector<std::string> lines = {"admin", "", "Mod erator", " "};
    struct Case {
        const char* name;
        bool blocked;
    };
    const Case cases[] = {{"admin", true},     {"Admin", true},         {" ad min ", true},  {"MODERATOR", true},
                          {"administrator", false}, {"", false},        {"   ", false},      {"Bramble", false}};
    for (const Case& c : cases) EXPECT_EQ(PopupNotice::IsBlockedName(c.name, lines), c.blocked) << c.name;
}

TEST_F(NoticeCard, ItemFormsFillTheirSlots) {
    struct Case {
        const char* what;
        std::vector<int> codes;
        const char* textCode;
        std::vector<bool> slots;  // Slot0 .. Slot4 shown
        bool body;
    };
    // A code's position in the list picks its slot and 0 leaves a gap, so {0, 1001, 0, 102} fills
    // Slot1 and Slot3. A single code goes to Slot1 instead of Slot0. Unknown codes leave their
    // slot hidden without disturbing the others.
    const Case cases[] = {
        {"gaps stay empty", {0, 1001, 0, 102}, "system_0233", {false, true, false, true, false}, true},
        {"one code takes the middle", {1001}, "system_0233", {false, true, false, false, false}, true},
        {"an unknown code shows nothing", {99999}, "system_0233", {false, false, false, false, false}, true},
        {"an unknown code among others", {101, 99999}, "system_0233", {true, false, false, false, false}, true},
        {"an empty body hides the box", {1001}, "", {false, true, false, false, false}, false},
    };
    for (const Case& c : cases) {
        // The cards open one after another with no close between them, so each must also clear the
        // slots and body left by the case before.
        ASSERT_TRUE(Popups()->Initiate_GettingPopup("Got it", c.textCode, c.codes, POPUP_TYPE::NORMAL, "ctx"));
        for (size_t i = 0; i < c.slots.size(); ++i)
            EXPECT_EQ(Shown("Slots/Slot" + std::to_string(i)), c.slots[i]) << c.what << " slot " << i;
        EXPECT_EQ(Shown("Content"), c.body) << c.what;
        EXPECT_FALSE(Shown("Share")) << c.what;
    }
    Popups()->Initiate_GettingPopup("", "system_0233", std::vector<int>{1001}, POPUP_TYPE::NORMAL, "");
    // A card with a single item shows it enlarged to one and a half times, and an empty title
    // hides the title object.
    EXPECT_FLOAT_EQ(H().Find(std::string(kCard) + "/Slots/Slot1")->transform()->localScale().x, 1.5f);
    EXPECT_FALSE(Shown("Title"));
}

TEST_F(NoticeCard, ShownDollsCarryTheirDurability) {
    struct Case {
        int hp;
        bool bar, toast;
        const char* percent;
    };
    // The low durability toast starts below 15: 14 raises it, 15 does not. A value of -1 means the
    // doll has no durability, so the bar is hidden as well.
    const Case cases[] = {{14, true, true, "14%"}, {15, true, false, "15%"}, {-1, false, false, nullptr}};
    for (const Case& c : cases) {
        ASSERT_TRUE(SaveDoll("Shelf_0", 5111, c.hp, "Pip"));
        // Closes the card of the previous case, so the next one opens from a closed state.
        Popups()->OnClick_RightBox();
        ASSERT_TRUE(Popups()->Initiate_GettingPopupDisplay_Doll("Shelf_0", DollMakeInfo{c.hp}, false));
        EXPECT_EQ(Shown("Durability"), c.bar) << c.hp;
        if (c.percent) {
            EXPECT_EQ(At("Durability/percent"), c.percent);
            // The slider runs from 0 to 1, so 14 percent is expected as 0.14.
            EXPECT_FLOAT_EQ(Get<engine::Slider>(std::string(kCard) + "/Durability/Slider")->value(), c.hp * 0.01f);
        }
        EXPECT_EQ(Active("Canvas/PopupManager/PopupToast"), c.toast) << c.hp;
        EXPECT_TRUE(Shown("Share")) << c.hp;
        EXPECT_TRUE(Shown("Note")) << c.hp;
        EXPECT_EQ(At("Roots/Root1/Label"), "Pip");
    }
    // From the note book: no note button; a tea card shares the tea.
    Popups()->Initiate_GettingPopupDisplay_Doll("Shelf_0", Doll("Shelf_0"), true);
    EXPECT_FALSE(Shown("Note"));
    Popups()->Initiate_GettingPopupDisplay_Tea(3001, {"cup_back", "cup_top", "cup_0"});
    EXPECT_EQ(Card().m_shareType, "Tea");
    EXPECT_TRUE(Shown("Share"));
}

TEST_F(NoticeCard, ANewDollHoldsTheCardUntilItsNameIsAccepted) {
    ASSERT_TRUE(SaveDoll("Shelf_3", 5111, 40));
    // Sets the hold that normally keeps a popup from being closed; accepting a name has to release
    // it, as checked below.
    Popups()->SetCantTurnOff(true);
    ASSERT_TRUE(Popups()->Initiate_GettingPopup_Doll("Shelf_3", "", {"tail_1", "leg_1", "body_1", "head_1", "ear_1"},
                                                     {}, "", true, false, true));
    EXPECT_FALSE(BlockerButton());
    EXPECT_TRUE(Shown("NameBox"));
    EXPECT_FALSE(Shown("Share"));

    const std::string field = std::string(kCard) + "/NameBox/NameField";
    const std::string confirm = std::string(kCard) + "/NameBox/Confirm";
    // Empty, blank and blocked names are all refused, the last in spite of its blanks and
    // capitals. A refusal must leave the saved name empty and the hold in place, or the card could
    // be closed with the doll still unnamed.
    for (const char* refused : {"", "   ", " Ad Min "}) {
        Get<engine::InputField>(field)->TypeText(refused);
        ASSERT_TRUE(H().Tap(confirm));
        EXPECT_EQ(Doll("Shelf_3").m_strDollName, "") << refused;
        EXPECT_TRUE(Popups()->CantTurnOff()) << refused;
    }
    EXPECT_EQ(TextAt("Canvas/PopupManager/PopupToast/Text"), "That name can't be used. Please try another.");

    // The accepted name is stored without its outer blanks. Saving it also lifts the lock and must
    // leave the durability of 40 as it was.
    Get<engine::InputField>(field)->TypeText("  Pip ");
    ASSERT_TRUE(H().Tap(confirm));
    const Dolls named = Doll("Shelf_3");
    EXPECT_EQ(named.m_strDollName, "Pip");
    EXPECT_FALSE(named.m_isLock);
    EXPECT_EQ(named.m_hp, 40);
    EXPECT_FALSE(Popups()->CantTurnOff());
    EXPECT_TRUE(BlockerButton());
    // Once named, the same card turns into an ordinary one: the blocker takes taps again and the
    // note and share buttons appear.
    EXPECT_EQ(At("Content"), "A brand-new doll, ready for the shelf.");
    EXPECT_TRUE(Shown("Note"));
    EXPECT_TRUE(Shown("Share"));
    const auto& reports = TutorialManager::instance()->ConditionReports();
    // The reports are checked in order, the first-dream condition before the doll condition.
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].condition, TutorialManager::TUTO_CONDITION::MAKE_FIRST_DREAM);
    EXPECT_EQ(reports[1].condition, TutorialManager::TUTO_CONDITION::MAKE_DOLL);
    EXPECT_EQ(TutorialManager::instance()->StartedState(), TutorialManager::STATE::adventure);
}

TEST_F(NoticeCard, TheNoteTakesTheFirstFreePlaceAndRaisesSavedQuests) {
    ASSERT_TRUE(SaveDoll("Note_0", 5111, -1));
    // Places 0 and 2 are taken, so the search must stop at this one even though a record is stored
    // under its key.
    ASSERT_TRUE(SaveDoll("Note_1", 0, -1));  // a head code of 0 is a free place
    ASSERT_TRUE(SaveDoll("Note_2", 5111, -1));
    ASSERT_TRUE(SaveDoll("Shelf_1", 5111, 40, "Pip"));
    SaveManager* saves = SaveManager::instance();
    // One quest counts kept dolls; the second has no counts; the third keeps the
    // record the quest engine made at start.
    ASSERT_TRUE(saves->Save_Quest("MQuest_0022", "20240101000000", 0, 0, {3, 2}, {1, 2}));
    ASSERT_TRUE(saves->Save_Quest("NQuest_0010", "20240101000000", 1, 0));

    ASSERT_TRUE(Popups()->Initiate_GettingPopupDisplay_Doll("Shelf_1", Doll("Shelf_1"), false));
    ASSERT_TRUE(H().Tap(std::string(kCard) + "/Note"));
    EXPECT_EQ(Doll("Note_1").m_strDollName, "Pip");
    // The note book receives a copy with durability -1, while the doll on the shelf keeps its 40.
    EXPECT_EQ(Doll("Note_1").m_hp, -1);
    EXPECT_EQ(Doll("Shelf_1").m_hp, 40);
    EXPECT_EQ(saves->Get_QuestInfo("MQuest_0022")->m_iCurrentCount, (std::vector<int>{2, 2}));
    EXPECT_TRUE(saves->Get_QuestInfo("NQuest_0010")->m_iCurrentCount.empty());
    EXPECT_EQ(saves->Get_QuestInfo("NQuest_0011")->m_iCurrentCount, (std::vector<int>{1}));
    EXPECT_EQ(At("Title"), "Saved to the Note Book");
    // The note button goes away after saving, so the same card cannot fill a second place.
    EXPECT_FALSE(Shown("Note"));

    // Fills every place with a non-zero head code, including the one just used. With no free place
    // left, the note button closes the card and opens a question, whose left button leads to the
    // book.
    for (int i = 0; i < PopupNotice::kNoteSlots; ++i) ASSERT_TRUE(SaveDoll("Note_" + std::to_string(i), 5111, -1));
    Popups()->Initiate_GettingPopupDisplay_Doll("Shelf_1", Doll("Shelf_1"), false);
    ASSERT_TRUE(H().Tap(std::string(kCard) + "/Note"));
    EXPECT_FALSE(Active(kCard));
    EXPECT_TRUE(Active(ui_test::kSimple));
    ASSERT_TRUE(H().Tap(std::string(ui_test::kSimple) + "/Left"));
    EXPECT_TRUE(LogContains("UI_Book: tab 1"));
}

}  // namespace
