// The option screen as a player meets it: the café stands still while it is
// open, the push switches, the music chooser and the language question; and
// gift codes: local ones by hash, used once per device, then the SDK's
// answers, which count once and only for the pending request.
#include <gtest/gtest.h>

#include "game/core/core_services.h"
#include "game/core/provided.h"
#include "game/core/sound_manager.h"
#include "game/items/item_manager.h"
#include "game/items/save_manager.h"
#include "game/ui/main/area_manager.h"
#include "game/ui/options/option_banner.h"
#include "game/ui/options/option_redeem.h"
#include "game/ui/options/option_services.h"
#include "game/ui/options/ui_option.h"
#include "game/ui/widgets/ui_services.h"
#include "tests/ui/main/main_scene_test.h"

namespace {

// Root of the option screen. The paths below are built from it with P, and those on the game page
// with Game, so a moved screen needs a change in one place.
constexpr const char* kOption = "Canvas/UI_Main/Option";
std::string P(const std::string& rest) { return std::string(kOption) + "/" + rest; }
std::string Game(const std::string& rest) { return P("Container/Game/" + rest); }

// ---- codes and answers, without a scene ---------------------------------------------

// An engine without a scene: the log and the settings.
class Redeem : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so each test here starts its own engine.
    engine::Harness m_engine{testing_support::Options()};
};

TEST_F(Redeem, AFreshHashMatchesItsCodeOnly) {
    // The result is the text "salt:hash". With a kind and a colon in front it is a complete entry
    // for ParseEntries.
    const std::string saltHash = redeem::NewSaltHash("maplesyrup");
    const auto entries = redeem::ParseEntries({"hearts:" + saltHash, "golds:" + redeem::NewSaltHash("oolong")});
    ASSERT_EQ(entries.size(), 2u);
    struct Case {
        const char* typed;
        bool found;
        redeem::Kind kind;
    } cases[] = {
        {"maplesyrup", true, redeem::Kind::Hearts}, {"oolong", true, redeem::Kind::Golds},
        {"MAPLESYRUP", false, {}},                  {"maplesyrup ", false, {}},
        {"", false, {}},                            {"maplesyru", false, {}},
    };
    // The misses are near ones: other case, a trailing space, nothing, one letter short. The typed
    // text therefore has to match exactly; it is neither trimmed nor brought to one case before
    // the comparison.
    for (const Case& c : cases) {
        const auto match = redeem::Match(entries, c.typed);
        EXPECT_EQ(match.has_value(), c.found) << c.typed;
        // Rows that expect no match carry an empty kind as a filler, so the kind is compared only
        // when there is a match.
        if (match) {
            EXPECT_EQ(match->kind, c.kind) << c.typed;
        }
    }
}

TEST_F(Redeem, MalformedEntriesAreSkipped) {
    const std::string good = "hearts:" + redeem::NewSaltHash("x");
    // "hearts:" takes 7 characters, the salt the next 32, and a colon stands at index 39, so the
    // hash begins at index 40.
    const std::string salt = good.substr(7, 32), hash = good.substr(40);
    const char* bad[] = {"gems", "seasonpass", "freeads"};
    // Salt and hash are well formed here, so only the kind can be the reason for the refusal.
    // "seasonpass" and "freeads" are accepted in an SDK answer, but not as local entries.
    for (const char* kind : bad) EXPECT_TRUE(redeem::ParseEntries({std::string(kind) + ":" + salt + ":" + hash}).empty());
    const std::vector<std::string> broken = {
        "hearts:" + salt,                              // no hash
        "hearts:" + salt.substr(2) + ":" + hash,       // short salt
        "hearts:" + salt + ":" + hash.substr(1),       // odd hex
        "hearts:" + salt + ":" + std::string(64, 'g'), // not hex
        "hearts:" + salt + ":" + hash + ":extra",
    };
    // Each entry is broken in one way only. For example, cutting 2 characters leaves a salt of 30
    // instead of 32, and cutting 1 leaves a hash of 63 instead of 64.
    for (const std::string& entry : broken) EXPECT_TRUE(redeem::ParseEntries({entry}).empty()) << entry;
    // A broken entry is dropped by itself and does not stop the ones after it from being read.
    EXPECT_EQ(redeem::ParseEntries({broken[0], good}).size(), 1u);
}

TEST_F(Redeem, TheShippedEntriesAreWellFormed) {
    // Malformed entries are dropped, so a damaged one would show up as a count below 2.
    EXPECT_EQ(redeem::LocalEntries().size(), 2u);
}

TEST_F(Redeem, OnlyAWholeSuccessInRangeGrants) {
    struct Case {
        const char *number, *type, *message;
        bool grants;
        int64_t count;
    } cases[] = {
        {"30", "hearts", "success", true, 30},     {"100000", "golds", "success", true, 100000},
        {"1", "freeads", "success", true, 1},      {"1", "seasonpass", "success", true, 1},
        {"30", "hearts", "fail", false, 0},        {"30", "hearts", "Success", false, 0},
        {"0", "hearts", "success", false, 0},      {"-5", "hearts", "success", false, 0},
        {"100001", "golds", "success", false, 0},  {"99999999999999", "golds", "success", false, 0},
        {"1.5", "hearts", "success", false, 0},    {"12abc", "hearts", "success", false, 0},
        {"", "hearts", "success", false, 0},       {"30", "gems", "success", false, 0},
    };
    for (const Case& c : cases) {
        // The message must be exactly "success" and the type a known one. The number must be whole
        // and positive with nothing after it: "1.5", "12abc" and "" are refused. For golds, 100000
        // still grants and 100001 does not. "99999999999999" does not fit into 32 bits and must be
        // refused, not wrapped into the range.
        const auto grant = redeem::CheckAnswer(c.number, c.type, c.message);
        EXPECT_EQ(grant.has_value(), c.grants) << c.number << " " << c.type << " " << c.message;
        // The count is read only from a grant; the 0 in the refused rows is never compared.
        if (grant) {
            EXPECT_EQ(grant->count, c.count);
        }
    }
}

// ---- the screen in scene "Main" ----------------------------------------------------

class FixedRoast : public RoastingState {
public:
    // Set directly by a test, so a roast can be running without the roasting screen being played.
    bool running = false;
    bool IsManualRoastRunning() override { return running; }
};

// Fixture for the option screen. It swaps in a roasting state that the tests control, starts from
// a fresh save and sets two local codes whose plain text the tests know. Launch is left to each
// test, so that settings made in SetUp are there when the scene starts.
class Options : public ui_test::MainScene {
protected:
    void SetUp() override {
        MainScene::SetUp();
        FreshSave();
        // Entries are separated by commas, each "kind:salt:hash". The plain codes do not appear in
        // the setting.
        m_options.settings["redeem.local"] = "hearts:" + redeem::NewSaltHash("teacozy") + "," +
                                             "golds:" + redeem::NewSaltHash("silverspoon");
    }
    void TearDown() override {
        // The earlier service goes back before m_roast is destroyed with the fixture; otherwise
        // the provider would keep a pointer to a dead object.
        Provided<RoastingState>::Bind(m_previousRoast);
        MainScene::TearDown();
    }
    // A failed ASSERT in a helper leaves the helper only. The test goes on, so the first failure
    // reported is the one to read.
    void Open() {
        ASSERT_TRUE(H().Tap("Canvas/UI_Main/OptionButton"));
        ASSERT_TRUE(Active(kOption));
    }
    void Close() { ASSERT_TRUE(H().Tap(P("OptionBack"))); }
    UI_Option& Screen() { return *Get<UI_Option>(kOption); }
    void Redeem(const std::string& code) {
        Get<engine::InputField>(Game("Redeem/Field"))->TypeText(code);
        ASSERT_TRUE(H().Tap(Game("Redeem/Confirm")));
    }
    // Plays the SDK's part, then runs two frames so that the screen has taken the answer before
    // anything is checked.
    void Answer(const char* number, const char* type, const char* message) {
        Sdk().AnswerGift(number, type, message);
        H().Step(2);
    }
    // Gives "<hidden>" for a tip that is not shown, so one string comparison covers both
    // visibility and text.
    std::string Tip() { return Active(Game("Redeem/Tip")) ? TextAt(Game("Redeem/Tip/Text")) : "<hidden>"; }
    static int Hearts() { return ItemManager::instance()->Heart(); }
    static int Dollars() { return ItemManager::instance()->Dollar(); }

    FixedRoast m_roast;
    // Bound while the fixture is constructed, before SetUp runs. It must stay below m_roast:
    // members are built in the order of declaration. Bind returns the service it replaces, which
    // is kept here for TearDown.
    RoastingState* m_previousRoast = Provided<RoastingState>::Bind(&m_roast);
};

TEST_F(Options, TheCafeStandsStillWhileOpen) {
    Launch();
    struct Case {
        bool roasting, movableAfter;
    } cases[] = {{false, true}, {true, false}};
    for (const Case& c : cases) {
        // Set before the screen opens. In the second case the roast is still running when the
        // screen closes, so closing must not give movement back.
        m_roast.running = c.roasting;
        Open();
        EXPECT_FALSE(AreaManager::instance()->MOVEABLE());
        EXPECT_FALSE(Provided<HallService>::Get().IsHallOpen());
        EXPECT_FALSE(Active("Canvas/UI_Main/OptionButton"));
        Close();
        EXPECT_FALSE(Active(kOption));
        EXPECT_EQ(AreaManager::instance()->MOVEABLE(), c.movableAfter) << "roasting " << c.roasting;
        // The hall opens again in both cases; the roast holds back movement only.
        EXPECT_TRUE(Provided<HallService>::Get().IsHallOpen());
        EXPECT_TRUE(Active("Canvas/UI_Main/OptionButton"));
        // The roasting case ends with movement locked. It is freed by hand so that each round
        // starts from the same state.
        AreaManager::instance()->SetMOVEABLE(true);
    }
}

TEST_F(Options, PushSwitchesReadOffUntilTappedAndSurviveARestart) {
    Launch();
    Open();
    // A fresh save has no entry for either switch, and a missing entry reads as OFF.
    EXPECT_EQ(TextAt(Game("Push/OnOff")), "OFF");
    EXPECT_EQ(TextAt(Game("Night/OnOff")), "OFF");
    ASSERT_TRUE(H().Tap(Game("Push")));
    EXPECT_EQ(TextAt(Game("Push/OnOff")), "ON");
    EXPECT_EQ(SaveManager::instance()->Get_GeneralInfo("Push"), "True");
    ASSERT_TRUE(H().Tap(Game("Night")));
    ASSERT_TRUE(H().Tap(Game("Night")));
    // Two taps switch on and off again. The entry then holds "False" and is not removed, which
    // differs from the empty text of a switch never touched.
    EXPECT_EQ(SaveManager::instance()->Get_GeneralInfo("Night"), "False");
    // A second start on the same save. FreshSave is not called in between, so the switches must
    // come from what the taps stored.
    Launch();
    Open();
    EXPECT_EQ(TextAt(Game("Push/OnOff")), "ON");
    EXPECT_EQ(TextAt(Game("Night/OnOff")), "OFF");
}

TEST_F(Options, TheCarolPlaysOnlyInItsSeason) {
    struct Case {
        const char* season;
        int index;
        const char* saved;
    } cases[] = {{"", 0, ""}, {"SP_2112", 1, "bgm_carol"}};
    struct Fixed : SeasonService {
        std::string code;
        std::string CurrentSeasonCode() override { return code; }
    } fixed;
    // Bind returns the service it replaces. It has to be put back at the end because "fixed" is a
    // local of this test.
    SeasonService* previous = Provided<SeasonService>::Bind(&fixed);
    for (const Case& c : cases) {
        // Each case gets its own save, so a song stored by one cannot be taken for the result of
        // the next.
        FreshSave();
        Launch();
        // Set after Launch, so the chooser must read the season when the screen opens or later. A
        // value read at the start would still be the one of the case before.
        fixed.code = c.season;
        Open();
        // One step to the right from index 0. In season there is a second song, so the index
        // becomes 1 and "bgm_carol" is saved. Out of season the index stays 0 and nothing is
        // saved.
        ASSERT_TRUE(H().Tap(Game("Bgm/Right")));
        EXPECT_EQ(Get<UI_Option_BGM>(Game("Bgm"))->CurrentIndex(), c.index) << c.season;
        EXPECT_EQ(SaveManager::instance()->Get_GeneralInfo("SelectBGM"), c.saved) << c.season;
    }
    Provided<SeasonService>::Bind(previous);
}

TEST_F(Options, ALanguageTapAsksThenSavesAndReloads) {
    Launch();
    Open();
    ASSERT_TRUE(H().Tap(P("LanguageTab")));
    ASSERT_TRUE(Active(P("Container/Language/Lang_jp")));
    ASSERT_TRUE(H().Tap(P("Container/Language/Lang_jp")));
    EXPECT_TRUE(Active(ui_test::kSimple));
    // The tap only opens the question. The language is stored when the left button answers it, so
    // leaving the question open changes nothing.
    EXPECT_EQ(SaveManager::instance()->Get_GeneralInfo("Language"), "");
    ASSERT_TRUE(H().Tap(std::string(ui_test::kSimple) + "/Left"));
    EXPECT_EQ(SaveManager::instance()->Get_GeneralInfo("Language"), "jp");
}

TEST_F(Options, TheLanguagePageMakesItsButtonsAfreshEachTime) {
    Launch();
    Open();
    // Two visits are needed: if the buttons of the first were kept, the second would find four
    // instead of two. Going back to the game tab ends a visit.
    for (int visit = 0; visit < 2; ++visit) {
        ASSERT_TRUE(H().Tap(P("LanguageTab")));
        H().Step();  // the buttons of the visit before are gone at the frame's end
        const auto* page = Get<UI_LanguageOption>(P("Container/Language"));
        ASSERT_EQ(page->m_languageButtonList.size(), 2u) << "kor and jp; eng has no button";
        EXPECT_EQ(page->m_languageButtonList[0]->name(), "Lang_kor");
        EXPECT_EQ(page->m_languageButtonList[1]->name(), "Lang_jp");
        // Compared with the text table, not with a literal, so a reworded table entry does not
        // break the test.
        EXPECT_EQ(TextAt(P("Container/Language/Lang_jp/Label")), Popups()->GetOutputContext("system_0435"));
        EXPECT_EQ(TextAt(P("Container/Language/SubTitle")), Popups()->GetOutputContext("system_0432"));
        ASSERT_TRUE(H().Tap(P("GameTab")));
    }
}

TEST_F(Options, TheAccountPageOffersSignInsAndTheCloudAsks) {
    Launch();
    ASSERT_TRUE(H().Tap("Canvas/UI_Main/BtnMore"));
    ASSERT_TRUE(H().Tap("Canvas/UI_Main/BtnSpecial/MoreRoot/More_SAVE"));
    ASSERT_TRUE(Active(P("Container/Account")));
    // Nobody is signed in here: both buttons offer the sign-in.
    EXPECT_EQ(TextAt(P("Container/Account/GoogleLogin/Label")), Popups()->GetOutputContext("system_0128"));
    EXPECT_EQ(TextAt(P("Container/Account/FacebookLogin/Label")), Popups()->GetOutputContext("system_0130"));
    ASSERT_TRUE(H().Tap(P("Container/Account/GoogleLogin")));
    EXPECT_FALSE(Active(ui_test::kSimple)) << "no other account is in use, so nothing asks";
    struct Case {
        const char* button;
        const char* logged;
    } cases[] = {{"Right", "Cloud_Save...."}, {"Left", "Cloud_Load !"}};
    for (const Case& c : cases) {
        ASSERT_TRUE(H().Tap(P("Container/Account/Cloud")));
        ASSERT_TRUE(Active(ui_test::kSimple));
        ASSERT_TRUE(H().Tap(std::string(ui_test::kSimple) + "/" + c.button));
        EXPECT_TRUE(LogContains(c.logged)) << c.button;
    }
}

TEST_F(Options, ThePostPageListsEachBannerOnce) {
    Launch();
    ASSERT_TRUE(H().Tap("Canvas/UI_Main/BtnMore"));
    ASSERT_TRUE(H().Tap("Canvas/UI_Main/BtnSpecial/MoreRoot/More_POST"));
    ASSERT_TRUE(Active(P("Post/Banners")));
    const std::string content = P("Post/Banners/Viewport/Content/");
    for (const char* sprite : {"SP_21smas_popup", "SP_alice_popup", "SP_doggy_popup", "SP_kitty_popup", "notice"})
        EXPECT_TRUE(Active(content + "Banner_" + sprite)) << sprite;
    // Opening the page again rebuilds the list rather than adding to it.
    ASSERT_TRUE(H().Tap(P("OptionBack")));
    ASSERT_TRUE(H().Tap("Canvas/UI_Main/BtnMore"));
    ASSERT_TRUE(H().Tap("Canvas/UI_Main/BtnSpecial/MoreRoot/More_POST"));
    // One frame, so that banners removed by the rebuild are gone before the count.
    H().Step();
    // Five again: a list that was added to would hold ten.
    EXPECT_EQ(Get<SelectScroll_MailBanner>(P("Post/Banners"))->m_itemObjectList.size(), 5u);
    // The shipped banners have no links: a tap opens nothing and says so.
    ASSERT_TRUE(H().Tap(content + "Banner_SP_21smas_popup"));
    EXPECT_TRUE(LogContains("banner \"SP_21smas_popup\" has no link"));
    EXPECT_TRUE(Active(kOption));
}

TEST_F(Options, ALocalCodeGrantsOnceThenGoesToTheSdk) {
    Launch();
    Open();
    // The starting amounts are noted and only differences are checked, so the test does not depend
    // on what a new game gives.
    const int hearts = Hearts(), dollars = Dollars();
    Redeem("teacozy");
    EXPECT_EQ(Hearts(), hearts + 30);
    EXPECT_EQ(Tip(), "Code redeemed!");
    Redeem("silverspoon");
    // The code grants 300 dollars, and money is held in hundredths, so the amount rises by 30000.
    EXPECT_EQ(Dollars(), dollars + 300 * 100);
    // Both codes were settled on the device, without a request to the SDK.
    EXPECT_EQ(Sdk().CountOf("GetGift"), 0);
    Redeem("teacozy");
    EXPECT_EQ(Hearts(), hearts + 30);
    // The used code no longer counts as local. It goes to the SDK like an unknown one, and nothing
    // is granted until an answer comes.
    EXPECT_EQ(Sdk().CountOf("GetGift"), 1);
    // The plain code must not reach the log.
    EXPECT_FALSE(LogContains("teacozy"));
    // The use is kept in the stored settings, across restarts.
    Launch();
    Open();
    Redeem("teacozy");
    // The count starts again with the launch, so 1 is the request just made. Had the use been
    // forgotten, the code would have granted locally and the count would be 0.
    EXPECT_EQ(Sdk().CountOf("GetGift"), 1);
}

TEST_F(Options, SdkAnswersCountOnceForThePendingRequest) {
    Launch();
    Open();
    const int hearts = Hearts();
    Answer("50", "hearts", "success");  // stray: nothing was asked
    EXPECT_EQ(Hearts(), hearts);
    // An unknown code goes to the SDK and leaves one request pending. The first answer uses it up,
    // which is why the second one below changes nothing.
    Redeem("nosuchcode");
    Answer("50", "hearts", "success");
    EXPECT_EQ(Hearts(), hearts + 50);
    EXPECT_EQ(Tip(), "Code redeemed!");
    Answer("50", "hearts", "success");  // late second answer
    EXPECT_EQ(Hearts(), hearts + 50);
    struct Case {
        const char *number, *type, *message;
    } refused[] = {{"50", "hearts", "fail"}, {"-50", "hearts", "success"}, {"2147483648", "golds", "success"},
                   {"100001", "golds", "success"}};
    for (const Case& c : refused) {
        const int before = Hearts(), dollarsBefore = Dollars();
        // Each round asks again. Without a pending request the answer would be dropped as a stray
        // one, and its contents would never be tested.
        Redeem("nosuchcode");
        Answer(c.number, c.type, c.message);
        EXPECT_EQ(Hearts(), before) << c.number;
        // Both currencies are checked, whichever type the answer names. 2147483648 is one more
        // than a signed 32-bit number can hold, so a careless conversion would turn it negative.
        EXPECT_EQ(Dollars(), dollarsBefore) << c.number;
        EXPECT_EQ(Tip(), "This code cannot be redeemed.") << c.number;
    }
    // The tip goes away by itself; 3.5 seconds are enough for that.
    H().Wait(3.5);
    EXPECT_EQ(Tip(), "<hidden>");
}

TEST_F(Options, ASeasonPassAnswerGrantsThePassAndShowsTheCard) {
    Launch();
    Open();
    Redeem("nosuchcode");
    Answer("1", "seasonpass", "success");
    const auto pass = ItemManager::instance()->Get_ItemInfo(std::string(redeem::kSeasonPassItem));
    // An ASSERT, because the next line dereferences the item.
    ASSERT_TRUE(pass);
    EXPECT_EQ(pass->m_iItemCount, 1);
    EXPECT_TRUE(Active("Canvas/PopupManager/PopupNotice"));
    EXPECT_EQ(TextAt("Canvas/PopupManager/PopupNotice/Title"), Popups()->GetOutputContext("system_8888"));
}

}  // namespace

namespace {

// The simplified option screen's picture viewer and version label.
class DemoOption : public ui_test::MainScene {};

TEST_F(DemoOption, TheViewerPagesWithinItsListAndHidesPastTheEnd) {
    Launch();
    engine::GameObject* root = engine::GameObject::Create("Demo");
    engine::GameObject* viewer = engine::GameObject::Create("Viewer");
    viewer->SetActive(false);
    auto* version = engine::GameObject::Create("Version")->AddComponent<engine::Text>();
    // The "{0}" is a placeholder that the screen replaces with the application's version.
    version->SetText("v{0}");
    auto* demo = root->AddComponent<UI_DemoOption>();
    demo->m_HowTo = viewer;
    demo->m_versionText = version;
    demo->m_howtoList = {"Hall", "Harvest"};
    // The fields above are filled before this first frame. After it the label holds the version
    // and movement is locked.
    H().Step();
    EXPECT_EQ(version->text(), "v" + engine::Application::version());
    EXPECT_FALSE(AreaManager::instance()->MOVEABLE()) << "locked while shown";

    enum Act { Open, Tap, Left, Right };
    struct Case {
        std::vector<Act> acts;
        int index;
        bool shown;
    } cases[] = {
        {{Open}, 0, true},
        {{Open, Tap}, 1, true},
        {{Open, Tap, Tap}, 2, true},
        {{Open, Tap, Tap, Tap}, 2, false},  // past the end hides
        {{Open, Tap, Tap, Right}, 1, true},  // the arrows bring a cursor past the end back
        {{Open, Left}, 0, true},
        {{Open, Right, Right}, 1, true},
    };
    // The same screen serves all cases, so each begins with Open, which sets the index back to 0
    // and shows the viewer. With two pictures the valid indices are 0 and 1. A tap at 1 moves to 2
    // and the viewer stays; the next tap hides it and leaves 2. Right from 2 goes back to 1, and
    // Left at 0 stays at 0.
    for (const Case& c : cases) {
        for (Act act : c.acts) switch (act) {
                case Open: demo->OnClick_HowTo(); break;
                case Tap: demo->OnClick_HowToImage(); break;
                case Left: demo->OnClick_left(); break;
                case Right: demo->OnClick_right(); break;
            }
        EXPECT_EQ(demo->HowToIndex(), c.index) << c.acts.size();
        EXPECT_EQ(viewer->activeSelf(), c.shown) << c.acts.size();
    }
    // Hiding the screen must release the movement lock that it took when it was shown.
    root->SetActive(false);
    EXPECT_TRUE(AreaManager::instance()->MOVEABLE());
}

}  // namespace
