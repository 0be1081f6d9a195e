// The sign board in the doll workshop: the saved mode at start and reload,
// the tap cycle, FAST with and without the item, and the rewarded 300 s.
#include <gtest/gtest.h>

#include "game/core/language_manager.h"
#include "game/dolls/area_doll.h"
#include "game/items/item_manager.h"
#include "game/ui/popups/popup_toast.h"
#include "tests/hall/hall_scene_test.h"

namespace {

using Mode = SignBoard::Mode;
using ui_test::Flag;

// Runs the sign board inside a launched hall and compares what each change leaves in the board's
// mode, the hall's open state and time factor, and the save. Modes arrive in three ways: a saved
// text read back on a workshop reload, taps on the board, and direct calls on it. The hall must be
// launched before the helpers are used, since they reach live scene objects and singletons. Cases
// that involve FAST depend on whether the item was given first, because the item count decides if
// the mode holds.
class SignBoardTest : public hall_test::HallScene {
protected:
    // The workshop reloads its data: the board restores the saved mode.
    void Reload() {
        // A failed ASSERT returns from this helper only, so the calling test still runs its own
        // checks afterwards.
        auto* workshop = engine::ComponentAs<Area_Doll>(Areas()->Get_Area(Flag::Doll_Create));
        ASSERT_NE(workshop, nullptr);
        workshop->LoadData();
    }
    std::string ToastText() {
        auto* toast = Get<PopupToast>(ui_test::kToast);
        engine::Text* text = toast ? toast->m_text.get() : nullptr;
        // A missing toast, a hidden one and one without a text object all read as "", which lets a
        // row expect no toast by comparing with "".
        return toast && toast->gameObject()->activeInHierarchy() && text ? text->text() : "";
    }
    static std::string TextOf(const char* code) { return Popups()->GetOutputContext(code); }
    void ExpectHall(bool open, float factor) {
        EXPECT_EQ(Hall()->HALL_OPEN(), open);
        EXPECT_FLOAT_EQ(Hall()->m_initTime_signBoard, factor);
    }
    void GiveFaster(int count) { ItemManager::instance()->Add_Item(ItemManager::instance()->Get_ItemInfo(SignBoard::kFasterItem), count); }
};

// The first two fields are set up before the reload; the rest is what must hold after it.
struct RestoreCase {
    const char* saved;
    LanguageManager::Language language;
    Mode mode;
    bool open;
    float factor;
    const char* toast;  // "" for none
    const char* savedAfter;
};

TEST_F(SignBoardTest, RestoreAppliesTheSavedMode) {
    using L = LanguageManager::Language;
    // An empty save falls back by language: eng gives PLAY and jp gives SLOW. An unknown text such
    // as "WIDE" ends as PLAY. The last column shows that the restored mode is written back, so
    // "WIDE" becomes "OPEN".
    const RestoreCase cases[] = {
        {"", L::eng, Mode::PLAY, true, 1.0f, "", "OPEN"},
        {"", L::jp, Mode::SLOW, true, 0.6f, "toast_0194", "SLOW"},
        {"OPEN", L::eng, Mode::PLAY, true, 1.0f, "toast_0178", "OPEN"},
        {"CLOSE", L::eng, Mode::STOP, false, 0.0f, "toast_0176", "CLOSE"},
        {"SLOW", L::eng, Mode::SLOW, true, 0.6f, "toast_0194", "SLOW"},
        // A FAST saved without "item_faster" restores closed.
        {"FAST", L::eng, Mode::FAST, false, 0.0f, "toast_0199", "CLOSE"},
        {"WIDE", L::eng, Mode::PLAY, true, 1.0f, "toast_0178", "OPEN"},
    };
    Launch();
    H().Wait(3.5);  // the start's own toast is gone
    for (const RestoreCase& c : cases) {
        SCOPED_TRACE(std::string("saved \"") + c.saved + "\"");
        Popups()->gameObject()->SetActive(true);
        // A toast left by the row before would be read as this row's, so it is hidden before the
        // reload.
        if (auto* toast = H().Find(ui_test::kToast)) toast->SetActive(false);
        LanguageManager::instance()->Set_Language(c.language);
        // The language and the saved text must both be in place before Reload, which is when the
        // board takes them up.
        SaveManager::instance()->Save_GeneralInfo(SignBoard::kSaveKey, c.saved);
        Reload();
        EXPECT_EQ(Board()->m_mode, c.mode);
        ExpectHall(c.open, c.factor);
        EXPECT_EQ(ToastText(), *c.toast ? TextOf(c.toast) : "");
        EXPECT_EQ(Saved(SignBoard::kSaveKey), c.savedAfter);
    }
}

TEST_F(SignBoardTest, FourTapsCycleBackToPlay) {
    LaunchSettled();
    Areas()->Change_Area(Areas()->Get_UseAreaIndex(Flag::Doll_Create));
    H().Wait(0.5);
    // Without the item the second tap could not hold FAST, and that step would save "CLOSE".
    GiveFaster(1);
    const struct {
        Mode mode;
        const char* saved;
        float factor;
    } steps[] = {{Mode::SLOW, "SLOW", 0.6f}, {Mode::FAST, "FAST", 2.0f}, {Mode::STOP, "CLOSE", 0.0f},
                 {Mode::PLAY, "OPEN", 1.0f}};
    for (const auto& step : steps) {
        std::string why;
        ASSERT_TRUE(H().Tap(hall_test::kBoard, &why)) << why;
        H().Step();
        EXPECT_EQ(Board()->m_mode, step.mode);
        EXPECT_EQ(Saved(SignBoard::kSaveKey), step.saved);
        EXPECT_FLOAT_EQ(Hall()->m_initTime_signBoard, step.factor);
    }
    EXPECT_TRUE(LogContains("setmode_includefast...."));
    // A button applies its own mode.
    ASSERT_TRUE(H().Tap(std::string(hall_test::kBoard) + "/StopButton"));
    H().Step();
    EXPECT_EQ(Board()->m_mode, Mode::STOP);
}

TEST_F(SignBoardTest, FastNeedsTheItemOrAVideo) {
    Launch();
    // With no item and no video, the board's word still changes to the FAST one while the hall
    // closes at factor 0.
    Board()->Fast();
    EXPECT_EQ(TextAt(std::string(hall_test::kBoard) + "/Word"), "很快");
    ExpectHall(false, 0.0f);
    EXPECT_EQ(Saved(SignBoard::kSaveKey), "CLOSE");
    EXPECT_TRUE(Active(std::string(hall_test::kBoard) + "/FastButton/BuyIcon"));
    EXPECT_TRUE(Reported(SignBoard::kFirstQuest));
    GiveFaster(1);
    Board()->Fast();
    ExpectHall(true, 2.0f);
    EXPECT_EQ(Saved(SignBoard::kSaveKey), "FAST");
    EXPECT_FALSE(Active(std::string(hall_test::kBoard) + "/FastButton/BuyIcon"));
    EXPECT_EQ(ItemManager::instance()->Get_ItemInfo(SignBoard::kFasterItem)->m_iItemCount, 1);  // not consumed
}

TEST_F(SignBoardTest, AVideoGivesThreeHundredSecondsOfFastThenPlay) {
    Launch();
    // No item is given in this test, so FAST holds through the video alone.
    Board()->Set_Fast_AD();
    ExpectHall(true, 2.0f);
    EXPECT_TRUE(Active(std::string(hall_test::kBoard) + "/Time"));
    Board()->Play();  // leaving FAST does not end the countdown
    Board()->Fast();
    // Of the 300 seconds about 0.1 is left, which the timer shows as "00 : 01"; the next 0.2
    // seconds pass the end.
    H().Wait(299.9);
    ExpectHall(true, 2.0f);
    EXPECT_EQ(SignBoard::SetTimerText(Board()->Get_Time()), "00 : 01");
    H().Wait(0.2);
    EXPECT_EQ(Board()->m_mode, Mode::PLAY);
    ExpectHall(true, 1.0f);
    EXPECT_FALSE(Board()->m_isFast_AD);
}

TEST_F(SignBoardTest, AReloadDuringTheVideoEndsItBeforeTheSavedFast) {
    Launch();
    Board()->Set_Fast_AD();
    ASSERT_EQ(Saved(SignBoard::kSaveKey), "FAST");
    // The reload drops the video's FAST first, so the saved "FAST" meets neither video nor item
    // and restores closed. In the other order the mode would still find the video running.
    Reload();
    EXPECT_FALSE(Board()->m_isFast_AD);
    EXPECT_FLOAT_EQ(Board()->Get_Time(), 0.0f);
    ExpectHall(false, 0.0f);
    EXPECT_EQ(Saved(SignBoard::kSaveKey), "CLOSE");
}

TEST_F(SignBoardTest, TheCountdownShowsMinutesAndSecondsCountedUp) {
    // A started second counts in full: 59.5 shows as 60 seconds, "01 : 00". Zero and below give
    // "00:00" without spaces. Hours are dropped, so 3600.5 becomes 60 minutes and 1 second and
    // shows "00 : 01".
    const std::pair<float, const char*> cases[] = {
        {0.0f, "00:00"}, {-3.0f, "00:00"}, {0.2f, "00 : 01"}, {59.5f, "01 : 00"}, {299.9f, "05 : 00"}, {3600.5f, "00 : 01"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(SignBoard::SetTimerText(seconds), text) << seconds;
}

}  // namespace
