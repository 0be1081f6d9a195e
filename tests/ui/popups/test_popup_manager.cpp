// The popup layer: the seeded reward draw and its game day, the blocker and
// the back key (with popups that must be answered, the how-to lock and the
// game clock's pause), unknown codes, the vote, the fever banner, notices and
// acquisition cards.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/math/random.h"
#include "game/core/sound_manager.h"
#include "game/core/time_manager.h"
#include "game/hall/interior_manager.h"
#include "game/shop/store_manager.h"
#include "game/online/online_popups.h"
#include "game/online/popup_vote.h"
#include "game/online/season_pass_manager.h"
#include "game/ui/popups/info_popups.h"
#include "game/ui/popups/popup_notice.h"
#include "game/ui/popups/random_scroll_effect.h"
#include "tests/ui/main/main_scene_test.h"

using engine::DateTime;
using engine::Json;
using ATLAS = ResourceManager::ATLAS;

namespace {

// ---- the reward draw --------------------------------------------------------------------

class RewardDraw : public ui_test::MainScene {
protected:
    // The game clock at 2026-03-14 16:00 UTC: the game day (UTC+9) is already the 15th.
    void Start(const Json& rows) {
        // The table and the clock are both set before Launch, so the scene starts up with these
        // rows and this date already in place.
        UsePackagedTable("JsonRandomReward", rows);
        engine::DeviceClock::SetFixedUtc(DateTime(2026, 3, 14, 16, 0, 0, engine::DateTimeKind::Utc));
        Launch();
    }
    // Builds one reward row in the packaged table's form, where even the count is text. The expire
    // date is written as yyyyMMdd; an empty string or "none" leaves the row without an end date.
    static Json Row(const std::string& code, const std::string& item, const std::string& expire) {
        return {{"Code", code}, {"GiveItem", item}, {"GiveItemCount", "1"}, {"ExpireDate", expire}};
    }
    // The codes of the draws over several seeds: each draw's codes, in order.
    std::vector<std::vector<std::string>> Draws(int count) {
        // Reseeding before each draw makes it depend on its seed alone, so a failing draw can be
        // repeated. The order inside each draw is kept, which lets callers compare orders or turn
        // the codes into a set.
        std::vector<std::vector<std::string>> draws;
        for (int seed = 1; seed <= count; ++seed) {
            engine::Random::Seed(seed);
            std::vector<std::string> codes;
            for (const auto& row : Popups()->Get_RandomItemList(0)) codes.push_back(TextOf(row->Code()));
            draws.push_back(codes);
        }
        return draws;
    }
};

// At the fixed clock it is 01:00 on the 15th in UTC+9 while UTC still says the 14th. The row
// ending on 20260314 must therefore be gone already, and the one ending on 20260315 still counts
// for the rest of that day. A comparison against the UTC date would let "yesterday" through.
TEST_F(RewardDraw, RowsExpireAtTheEndOfTheirDayInKoreanTime) {
    Start(Json::array({Row("yesterday", "item_hint", "20260314"), Row("today", "item_hint", "20260315"),
                       Row("open", "Heart", ""), Row("none", "Cotton", "none"), Row("later", "Dollar", "20260316")}));
    const std::set<std::string> valid = {"today", "open", "none", "later"};
    for (const auto& draw : Draws(12)) {
        // Fewer than five valid rows: every one of them, once.
        EXPECT_EQ(std::set<std::string>(draw.begin(), draw.end()), valid);
        // The set above hides repeats, so the plain size is what shows that no row came twice.
        EXPECT_EQ(draw.size(), valid.size());
    }
}

// A draw holds the smaller of five and the number of valid rows. Seven valid rows and one expired
// give five, while three valid and two expired give three, with no expired row used as filler.
TEST_F(RewardDraw, FiveDistinctRowsInRandomOrderAndFewerWhenFewerAreValid) {
    struct Case {
        int validRows, expiredRows;
        size_t drawn;
    };
    const Case cases[] = {{5, 0, 5}, {7, 1, 5}, {3, 2, 3}};
    for (const Case& c : cases) {
        Json rows = Json::array();
        for (int i = 0; i < c.validRows; ++i) rows.push_back(Row("r" + std::to_string(i), "item_hint", ""));
        for (int i = 0; i < c.expiredRows; ++i) rows.push_back(Row("old" + std::to_string(i), "item_hint", "20200101"));
        // Each case launches the scene again with its own rows, since the table is put in place
        // before a launch.
        Start(rows);
        std::set<std::vector<std::string>> orders;
        for (const auto& draw : Draws(20)) {
            EXPECT_EQ(draw.size(), c.drawn) << c.validRows;
            EXPECT_EQ(std::set<std::string>(draw.begin(), draw.end()).size(), c.drawn) << "repeated row";
            // Expired rows carry the prefix "old", and rfind with position 0 matches only at the
            // start of the code, so npos means a valid row was drawn.
            for (const std::string& code : draw) EXPECT_EQ(code.rfind("old", 0), std::string::npos) << code;
            // Whole draws are collected as ordered lists. With exactly five or three valid rows
            // two entries can differ only in order; with seven, a different choice of rows also
            // makes a new entry.
            orders.insert(draw);
        }
        EXPECT_GT(orders.size(), 1u) << "the order never changed";
    }
}

// Reads the prepared reward list directly, without a draw. The row whose item name is unknown is
// dropped, and the others keep their table order while the item name is replaced by its numeric
// code as text: "item_hint" becomes "301" and "Dollar" becomes "101".
TEST_F(RewardDraw, RowsOfUnknownItemsAreLeftOutAndTheItemBecomesItsCode) {
    Start(Json::array({Row("a", "item_hint", ""), Row("b", "no_such_item", ""), Row("c", "Dollar", "")}));
    const auto& rows = Popups()->RandomRewards();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(TextOf(rows[0]->Giveitem()), "301");
    EXPECT_EQ(TextOf(rows[1]->Code()), "c");
    EXPECT_EQ(TextOf(rows[1]->Giveitem()), "101");
}

// The only row has expired, so the draw comes back empty. The roulette must then stop before it
// raises the blocker or starts to spin, and leave a log line as the only trace.
TEST_F(RewardDraw, TheRouletteWithoutAValidRowShowsNothing) {
    Start(Json::array({Row("old", "item_hint", "20200101")}));
    auto* roulette = Get<RandomScrollEffect>(std::string(ui_test::kPopups) + "/Roulette");
    Popups()->Init_RandomRoullet([](int) {});
    EXPECT_FALSE(Active(ui_test::kBlocker));
    EXPECT_FALSE(roulette->IsSpinning());
    EXPECT_TRUE(LogContains("no random reward can be drawn today"));
}

// Three valid rows are fewer than a full draw of five, yet they are enough to start the roulette.
// Only an empty draw keeps it from opening.
TEST_F(RewardDraw, FewerThanFiveRowsAreHandedToTheRoulette) {
    Start(Json::array({Row("a", "item_hint", ""), Row("b", "Heart", ""), Row("c", "Cotton", "")}));
    auto* roulette = Get<RandomScrollEffect>(std::string(ui_test::kPopups) + "/Roulette");
    Popups()->Init_RandomRoullet([](int) {});
    EXPECT_TRUE(Active(ui_test::kBlocker));
    EXPECT_TRUE(roulette->IsSpinning());
}

// ---- blocker, back key and the game clock -------------------------------------------

using PopupBlocker = ui_test::MainScene;

TEST_F(PopupBlocker, AQuestionThatMustBeAnsweredHoldsAgainstTapsAndBackWithTheClockStillPaused) {
    Launch();
    // With no popup open, the back key raises the closing question, which is the popup that must
    // be answered here.
    H().PressBack();
    H().Step();
    ASSERT_EQ(TextAt(std::string(ui_test::kSimple) + "/Title"), "Closing time?");
    // The clock is paused after the question has opened, because the back key can resume the clock
    // when it closes a popup. If the refused back press below resumed it anyway, the time scale
    // would read 1 instead of 0.
    TimeManager::instance()->Pause();
    // A tap on the blocker beside the question, then the back key.
    H().PointerDown({20, 20});
    // A step between press and release puts them in separate frames, as with a real tap.
    H().Step();
    H().PointerUp({20, 20});
    H().Step();
    H().PressBack();
    H().Step();
    EXPECT_TRUE(Active(ui_test::kSimple));
    EXPECT_TRUE(Active(ui_test::kBlocker));
    EXPECT_EQ(TimeManager::instance()->TIME_SCALE(), 0.0f);
    // Answering is what ends the hold: the button closes the question and clears the flag that
    // kept it open.
    ASSERT_TRUE(H().Tap(std::string(ui_test::kSimple) + "/Right"));
    EXPECT_FALSE(Active(ui_test::kSimple));
    EXPECT_FALSE(Popups()->CantTurnOff());
}

// A single back press must be used up by the card. If it also reached the closing question, the
// simple popup would be active afterwards.
TEST_F(PopupBlocker, OneBackClosesAnItemCardAndAsksNothing) {
    Launch();
    ASSERT_TRUE(Popups()->Initiate_ItemPopup("ItemPopup0001", 301, nullptr, nullptr, nullptr, false));
    H().Step();
    ASSERT_TRUE(Active(ui_test::kItem));
    H().PressBack();
    H().Step();
    EXPECT_FALSE(Active(ui_test::kItem));
    EXPECT_FALSE(Active(ui_test::kBlocker));
    EXPECT_FALSE(Active(ui_test::kSimple));
    EXPECT_FALSE(Popups()->CantTurnOff());
}

// Back closes the popup in every case, and what lies under it decides the clock. With nothing
// underneath, the time scale returns to 1; with the shop, the terms or interior mode still open,
// it has to stay at 0, or the game would run on behind a screen that pauses it.
TEST_F(PopupBlocker, TheBackKeyResumesTheClockOnlyWhenNoPausingScreenIsOpen) {
    struct Case {
        const char* screen;  // what stays open under the popup
        bool resumed;
    };
    const Case cases[] = {{"", true}, {"shop", false}, {"terms", false}, {"interior", false}};
    for (const Case& c : cases) {
        Launch();
        const std::string screen = c.screen;
        if (screen == "shop") StoreManager::instance()->Open_Shop(ItemManager::SHOP_TYPE::material);
        // Interior mode is switched on through its flag alone, without opening the interior
        // screen.
        if (screen == "interior") InteriorManager::instance()->m_isInteriorMode = true;
        if (screen == "terms")
            Popups()->Display_GameTerms();  // pauses the clock itself
        else
            TimeManager::instance()->Pause();
        // This popup may be dismissed with the back key, unlike the closing question, so one press
        // is enough to close it.
        ASSERT_TRUE(Popups()->Initiate_SimplePopup("simplepopup70", nullptr, nullptr, ATLAS::Icon, "", 0, ""));
        H().Step();
        H().PressBack();
        H().Step();
        EXPECT_FALSE(Active(ui_test::kSimple)) << screen;
        EXPECT_EQ(TimeManager::instance()->TIME_SCALE(), c.resumed ? 1.0f : 0.0f) << screen;
    }
}

// The terms stand outside the usual blocker and pause the clock themselves. Confirming has to undo
// that pause, since nothing else in this test resumes the clock.
TEST_F(PopupBlocker, ConfirmingTheTermsGivesTheClockBack) {
    Launch();
    Popups()->Display_GameTerms();
    EXPECT_TRUE(Active("Canvas/PopupManager/GameTerms"));
    EXPECT_FALSE(Active(ui_test::kBlocker));
    EXPECT_EQ(TextAt("Canvas/PopupManager/GameTerms/Title"), "Terms of Service");
    EXPECT_EQ(TimeManager::instance()->TIME_SCALE(), 0.0f);
    // Consent to all rows is given first, and only then is the confirm button tapped.
    ASSERT_TRUE(H().Tap("Canvas/PopupManager/GameTerms/Consent/AllRow"));
    ASSERT_TRUE(H().Tap("Canvas/PopupManager/GameTerms/Confirm"));
    H().Step();
    EXPECT_EQ(H().Find("Canvas/PopupManager/GameTerms"), nullptr);
    EXPECT_EQ(TimeManager::instance()->TIME_SCALE(), 1.0f);
}

TEST_F(PopupBlocker, AFirstHowToPageHoldsForASecondAfterEachTap) {
    Launch();
    Popups()->Display_HowTo_first("Howto_Harvest");
    EXPECT_TRUE(Active("Canvas/PopupManager/HowTo"));
    EXPECT_EQ(TextAt(std::string(ui_test::kToast) + "/Text"), "Something new is open! Here is how it works.");
    EXPECT_EQ(Get<PopupHowto>("Canvas/PopupManager/HowTo")->m_strCode, "Howto_Harvest");
    // Hidden by hand so that the next tap has something visible to do: while the page is locked,
    // the tap brings the button back instead of closing the page.
    H().Find("Canvas/UI_Main/OptionButton")->SetActive(false);

    Popups()->OnClick_RightBox();  // within the first second: closes nothing, shows the buttons
    EXPECT_TRUE(Active("Canvas/PopupManager/HowTo"));
    EXPECT_TRUE(Active("Canvas/UI_Main/OptionButton"));
    // The lock is checked on both sides of one second: after 0.95 s it still holds, and after
    // another 0.1 s, 1.05 s in all, it is gone. The same call that was refused before then closes
    // the page.
    H().Wait(0.95);
    EXPECT_TRUE(Popups()->m_isFirst);
    H().Wait(0.1);
    EXPECT_FALSE(Popups()->m_isFirst);
    Popups()->OnClick_RightBox();
    EXPECT_FALSE(Active("Canvas/PopupManager/HowTo"));

    // A how-to page opened from the options has no lock.
    Popups()->Display_HowTo("Howto_Hall");
    // An open how-to page hides the option button and the money box. Closing it must bring the
    // main screen back, which the money box shows below.
    EXPECT_FALSE(Active("Canvas/UI_Main/OptionButton"));
    EXPECT_FALSE(Active("Canvas/UI_Main/MoneyBox"));
    // Called with no wait after opening, so a lock left over from the first page would keep this
    // one open.
    Popups()->OnClick_RightBox();
    EXPECT_FALSE(Active("Canvas/PopupManager/HowTo"));
    EXPECT_TRUE(Active("Canvas/UI_Main/MoneyBox"));
}

// Covers both overloads of the simple popup and the item popup. An unknown code must make the call
// return false before anything is shown, so that no blocker is left up without a popup to close.
TEST_F(PopupBlocker, AnUnknownPopupCodeOpensNothing) {
    Launch();
    EXPECT_FALSE(Popups()->Initiate_SimplePopup("simplepopup999", nullptr, nullptr, ATLAS::Icon, "", 0, ""));
    EXPECT_FALSE(Popups()->Initiate_SimplePopup(301, "simplepopup998", nullptr, nullptr, ATLAS::Icon, "", 0));
    EXPECT_FALSE(Popups()->Initiate_ItemPopup("ItemPopup9999", 301, nullptr, nullptr, nullptr, false));
    EXPECT_FALSE(Active(ui_test::kSimple));
    EXPECT_FALSE(Active(ui_test::kItem));
    EXPECT_FALSE(Active(ui_test::kBlocker));
    // Each call used its own code, so a count of exactly one ties every log line to a single
    // failed call.
    for (const char* code : {"simplepopup999", "simplepopup998", "ItemPopup9999"})
        EXPECT_EQ(LogCount(std::string("no popup \"") + code + "\""), 1) << code;
}

TEST_F(PopupBlocker, DuringSeasonSP2110TheVoteShowsOnlyAToast) {
    for (const std::string season : {"SP_2110", "SP_2112"}) {
        Launch();
        SeasonPassManager::instance()->m_currentSeasonCode = season;
        Popups()->Display_PopupVote();
        const bool closed = season == "SP_2110";
        EXPECT_EQ(Active("Canvas/PopupManager/Vote"), !closed) << season;
        EXPECT_EQ(Active(ui_test::kBlocker), !closed) << season;
        // The second launch may toast the sign board's saved mode; only the vote's toast counts.
        const bool voteToast = Active(ui_test::kToast) &&
                               TextAt(std::string(ui_test::kToast) + "/Text") == "Voting is closed for this season.";
        EXPECT_EQ(voteToast, closed) << season;
        // Only an opened popup is prepared: its heading comes from the text table.
        EXPECT_EQ(TextAt("Canvas/PopupManager/Vote/Title") == Popups()->GetOutputContext("system_0014"), !closed)
            << season;
    }
}

// ---- banners, notices and cards -------------------------------------------------------

using PopupBanners = ui_test::MainScene;

TEST_F(PopupBanners, TheFeverBannerGoesAfterOneAndAHalfSecondsOfItsFirstCall) {
    Launch();
    const std::string pever = "Canvas/PopupManager/Pever";
    Popups()->Start_PeverEffect();
    EXPECT_EQ(TextAt(pever + "/Title"), "Fever Time!");
    // The plain fever banner has no second line; the menu banner below uses the same object and
    // turns it on.
    EXPECT_FALSE(Active(pever + "/SubTitle"));
    H().Wait(1.0);
    // The second call changes the texts but not the end time. The banner is still up at 1.45 s and
    // gone by 1.55 s after the first call; a restarted timer would have kept it until 2.5 s.
    Popups()->Start_PeverEffect_TodayMenu();
    EXPECT_EQ(TextAt(pever + "/Title"), "New Menu of the Day!");
    EXPECT_EQ(TextAt(pever + "/SubTitle"), "Today's menu sells for more!");
    H().Wait(0.45);
    EXPECT_TRUE(Active(pever));
    H().Wait(0.1);
    EXPECT_FALSE(Active(pever));
}

TEST_F(PopupBanners, TheFirstServerNoticeMakesThePopupAndANoticeSeenNeverAgainStaysAway) {
    Launch();
    // The first notice creates the popup under the popup layer, and the second is added to the
    // same one. Only the first entry is marked isFirst, and m_key stays on the first notice's key.
    Popups()->Show_Notice("notice_3", "Opening hours", "We open at nine.", false);
    Popups()->Show_Notice("notice_4", "New teas", "Try the fruit tea.", false);
    engine::GameObject* popup = Popups()->m_noticeObject.get();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->transform()->parent(), Popups()->transform());
    const auto& notices = popup->GetComponent<Popup_ServerNotice>()->Notices();
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_TRUE(notices[0].isFirst);
    EXPECT_FALSE(notices[1].isFirst);
    EXPECT_EQ(Popups()->m_key, "notice_3");

    // The player chose never to see "notice_3" again: the next start shows nothing.
    SaveManager::instance()->Save_GeneralInfo("NoticeKey", "notice_3");
    Launch();
    Popups()->Show_Notice("notice_3", "Opening hours", "We open at nine.", false);
    // The saved key matches the notice, so the popup object is not even created, rather than
    // created and hidden.
    EXPECT_EQ(Popups()->m_noticeObject.get(), nullptr);
}

TEST_F(PopupBanners, AcquisitionCardsShowTheBlockerAndPlayTheirSound) {
    Launch();
    ASSERT_NE(Get<PopupNotice>("Canvas/PopupManager/PopupNotice"), nullptr);
    ASSERT_TRUE(
        Popups()->Initiate_GettingPopup("Congratulations!", "system_0233", 301, PopupNotice::POPUP_TYPE::NORMAL));
    EXPECT_TRUE(Active("Canvas/PopupManager/PopupNotice"));
    EXPECT_TRUE(Active(ui_test::kBlocker));
    EXPECT_EQ(TextAt("Canvas/PopupManager/PopupNotice/Content"),
              "<color=#F98062><b>Hint Note</b></color> has been added to your bag.");
    // The name of the clip on the manager's own source tells which sound was started last.
    EXPECT_EQ(SoundManager::instance()->OwnSource()->clip()->name, "sfx_new");

    // Puts a known clip on the source first. The doll decoration card must not replace it with the
    // "sfx_new" of the card above.
    SoundManager::instance()->Play_Audio("sfx_pop");
    ASSERT_TRUE(Popups()->Initiate_GettingPopupDisplay_DollDeco("system_0352", 301, DollMakeInfo{}));
    EXPECT_EQ(SoundManager::instance()->OwnSource()->clip()->name, "sfx_pop");
    // This form shows the bare item name, without the colour tags and sentence of the normal card.
    EXPECT_EQ(TextAt("Canvas/PopupManager/PopupNotice/Content"), "Hint Note");

    // The click that closes the card must take the blocker down with it, or the screen would stay
    // covered.
    Popups()->OnClick_RightBox();
    EXPECT_FALSE(Active("Canvas/PopupManager/PopupNotice"));
    EXPECT_FALSE(Active(ui_test::kBlocker));
}

}  // namespace
