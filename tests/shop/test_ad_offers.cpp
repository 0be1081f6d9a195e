// The video offers as the player meets them in scene "Main": the cat napping
// in the doll workshop (its look by the visit's roll, the screens that keep
// its taps away, its gift by the reward's rolls, leaving 3 s later) and the
// not-enough-hearts and not-enough-dollars panels' watch button.
#include <gtest/gtest.h>

#include <string>

#include "engine/math/random.h"
#include "engine/skeleton/skeleton_component.h"
#include "engine/world/world.h"
#include "engine/world/world_audio.h"
#include "game/dolls/ui_doll.h"
#include "game/items/item_manager.h"
#include "game/items/save_manager.h"
#include "game/shop/ad_cat.h"
#include "game/shop/sdk_manager.h"
#include "game/shop/store_manager.h"
#include "game/ui/main/ui_main.h"
#include "game/ui/main/ui_manager.h"
#include "tests/ui/main/main_scene_test.h"

namespace {

constexpr const char* kCat = "AreaManager/Doll_Create/ADCat";
constexpr const char* kEffect = "Canvas/UI_Doll/MoneyEffect(Clone)";
constexpr const char* kTicket = "item_AdSkip1";

// Fetches the manager at each call instead of keeping a reference, as several tests launch the
// game again between their cases.
ItemManager& Items() { return *ItemManager::instance(); }

// An unknown name also counts as 0, so a misspelled item looks the same as one the player has run
// out of.
int Count(const std::string& name) {
    ItemManager::ItemInfoPtr info = Items().Get_ItemInfo(name);
    return info ? info->m_iItemCount : 0;
}

// A failed ASSERT returns from this helper only. The calling test is marked as failed but carries
// on.
void GiveTicket() {
    ItemManager::ItemInfoPtr ticket = Items().Get_ItemInfo(kTicket);
    ASSERT_TRUE(ticket);
    ASSERT_TRUE(Items().Add_Item(ticket, 1));
}

class AdCatTest : public ui_test::MainScene {
protected:
    void SetUp() override {
        MainScene::SetUp();
        FreshSave();
    }
    void TearDown() override {
        // The scripted draws belong to the static Random and not to this fixture, so they are
        // cleared here lest unused ones reach the next test.
        engine::Random::ClearScript();
        MainScene::TearDown();
    }
    // A new game taken to the workshop by its tab, as the player goes there.
    void StartInWorkshop() {
        // The save and the settings a test wants have to be in place before this call, since it
        // launches the game. The waits let the scene and then the opened tab settle before they
        // are used.
        Launch();
        H().Wait(1.5);
        ASSERT_TRUE(H().Tap("Canvas/Navigation/Content/Tab_Doll_Create"));
        H().Wait(1.0);
        ASSERT_TRUE(Active("Canvas/UI_Doll"));
    }
    ADCat* Cat() { return Get<ADCat>(kCat); }
    // The cat's next visit, its roll of 0..9 drawn from `draw` (0..1).
    void Visit(double draw) {
        // Hides the cat and shows it again, because it is being shown that makes it roll. The draw
        // becomes a state by tenths: 0.45 gives 4 and 0.7 gives 7.
        engine::GameObject* cat = H().Find(kCat);
        ASSERT_NE(cat, nullptr);
        cat->SetActive(false);
        // Scripted while the cat is hidden, so that the draw is ready when it is shown and rolls.
        engine::Random::Script({draw});
        cat->SetActive(true);
        H().Step();
    }
    // Tells only whether the cat's collider is on. A screen lying over the workshop leaves this
    // true, as that is judged by ADCat::CanTap.
    bool Tappable() {
        auto* collider = Get<engine::Collider2D>(kCat);
        return collider && collider->enabled();
    }
    std::string Animation() {
        engine::SkeletonHost* spine = engine::SkeletonHostOf(H().Find(kCat));
        return spine ? spine->currentAnimation() : "<no skeleton>";
    }
    bool Looping() {
        engine::SkeletonHost* spine = engine::SkeletonHostOf(H().Find(kCat));
        // Reads track 0, which may have nothing on it; a missing skeleton and an empty track both
        // count as not looping.
        auto track = spine ? spine->state().GetCurrent(0) : nullptr;
        return track && track->GetLoop();
    }
    std::string Toast() { return TextAt(std::string(ui_test::kToast) + "/Text"); }
    // What the cat's own source plays; "" when silent.
    std::string CatSound() {
        auto* source = Get<engine::AudioSource>(std::string(kCat) + "/Sound");
        return source && source->isPlaying() && source->clip() ? source->clip()->name : "";
    }
};

// The cases sit on both sides of the border between the two looks: states 0 and 4 play mya once,
// states 5 and 9 loop zzz.
TEST_F(AdCatTest, EachVisitRollsItsLookAndTheOpeningKeepsItUntappable) {
    StartInWorkshop();
    struct Case {
        double draw;
        int state;
        const char* animation;
        bool loop;
    } cases[] = {{0.0, 0, "mya", false}, {0.45, 4, "mya", false}, {0.5, 5, "zzz", true}, {0.99, 9, "zzz", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.draw);
        Visit(c.draw);
        EXPECT_EQ(Cat()->m_StateNum, c.state);
        EXPECT_EQ(Animation(), c.animation);
        EXPECT_EQ(Looping(), c.loop);
        EXPECT_TRUE(Tappable());
    }
    // While the scripted opening's panel is shown the visit takes no taps.
    H().Find("Canvas/UI_Tuto")->SetActive(true);
    // Makes sure that showing the panel really counts as the tutorial being active; otherwise the
    // check below would prove nothing about it.
    ASSERT_TRUE(UIManager::instance()->IsTutorialActive());
    Visit(0.7);
    EXPECT_FALSE(Tappable());
    H().Find("Canvas/UI_Tuto")->SetActive(false);
    // A new visit follows the change of the panel, since the test is about the state the cat takes
    // on when it is shown.
    Visit(0.7);
    EXPECT_TRUE(Tappable());
}

// Each case shows the cat first and covers it afterwards, so its collider is on and only the
// screen above can stop the tap. The case with nothing open proves that the same tap does work
// otherwise.
TEST_F(AdCatTest, ScreensOverTheWorkshopKeepTheTapAway) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing; they reach the
        // game through its singletons.
        void (*open)(engine::Harness&);
    } cases[] = {
        {"nothing", [](engine::Harness&) {}},
        {"a popup",
         [](engine::Harness&) {
             PopupManager::instance()->Initiate_SimplePopup("simplepopup21", nullptr, nullptr,
                                                            ResourceManager::ATLAS::Icon, "", 0, "");
         }},
        {"the note book", [](engine::Harness&) { UIManager::instance()->UI_MAIN()->On_NoteButtonClick(); }},
        {"the bag", [](engine::Harness&) { StoreManager::instance()->Open_Bag(); }},
        {"the making page",
         [](engine::Harness&) { UIManager::instance()->Get_Panel<UI_Doll>()->m_dollMakeUI->SetActive(true); }},
        {"the repair page",
         [](engine::Harness&) { UIManager::instance()->Get_Panel<UI_Doll>()->m_dollFixUI->SetActive(true); }},
        {"the shelf screen",
         [](engine::Harness&) { UIManager::instance()->Get_Panel<UI_Doll>()->m_shelf->SetActive(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The game is started again for each case, so a screen opened by one does not cover the
        // cat in the next.
        FreshSave();
        StartInWorkshop();
        Visit(0.7);
        GiveTicket();
        c.open(H());
        H().Step();
        const bool free = std::string(c.what) == "nothing";
        EXPECT_EQ(ADCat::CanTap(), free);
        // Drops what was logged on the way here, so the line looked for below can only come from
        // this tap.
        engine::Debug::Clear();
        // The player's tap on the cat (the ticket pays for the video at once).
        ASSERT_TRUE(H().Tap(kCat));
        EXPECT_EQ(LogContains("点击猫...."), free);
        // State 7 is a sleeping cat, which answers with sfx_cat2; the cat of state 2 in the next
        // test answers with sfx_cat1.
        EXPECT_EQ(CatSound(), free ? "sfx_cat2" : "");
        EXPECT_EQ(Count(kTicket), free ? 0 : 1);
        // An accepted tap switches the collider off, so the cat cannot be tapped twice for one
        // visit. A refused tap leaves it on and the ticket unspent.
        EXPECT_EQ(Tappable(), !free);
    }
}

// Without a ticket only a watched video, answer 1, earns the gift. In the last case the video
// would answer 0, yet the ticket pays and the gift comes anyway.
TEST_F(AdCatTest, AWatchedVideoOrATicketRewardsAndTheCatLeavesThreeSecondsLater) {
    struct Case {
        const char* video;  // sdk.video
        bool ticket;
        bool rewarded;
    } cases[] = {{"1", false, true}, {"0", false, false}, {"none", false, false}, {"0", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.video) + (c.ticket ? " with a ticket" : ""));
        // Set before StartInWorkshop, which launches the game with these options.
        m_options.settings["sdk.video"] = c.video;
        FreshSave();
        StartInWorkshop();
        Visit(0.2);
        if (c.ticket) GiveTicket();
        const int hearts = Items().Heart(), dollars = Items().Dollar();
        ASSERT_TRUE(H().Tap(kCat));
        EXPECT_EQ(CatSound(), "sfx_cat1");
        // A ticket pays at once; a video answers a frame later.
        if (!c.ticket) H().Step(2);
        // The gift is not scripted here and may be a heart or money, so a change in either one
        // counts as rewarded.
        EXPECT_EQ(Items().Heart() != hearts || Items().Dollar() != dollars, c.rewarded);
        EXPECT_EQ(Tappable(), !c.rewarded);
        // Holds for each case: either there was no ticket to begin with, or the one given has been
        // spent.
        EXPECT_EQ(Count(kTicket), 0);
        H().Wait(2.5);
        EXPECT_TRUE(Active(kCat));
        // Together with the 2.5 s before, this makes 3.2 s, just past the three seconds after
        // which a rewarded cat leaves. An unrewarded one stays and can be tapped again.
        H().Wait(0.7);
        EXPECT_EQ(Active(kCat), !c.rewarded);
    }
}

TEST_F(AdCatTest, TheGiftIsAHeartOnFortyRollsOfAHundredElseTwentyToFortyNineCents) {
    struct Case {
        double roll, cents;
        int hearts, dollars;
        const char* icon;
        const char* amount;
    } cases[] = {
        {0.0, 0.0, 1, 0, "icon_heart", "1"},
        {0.39, 0.99, 1, 0, "icon_heart", "1"},
        {0.40, 0.0, 0, 20, "icon_money", "0.20"},
        {0.99, 0.99, 0, 49, "icon_money", "0.49"},
    };
    StartInWorkshop();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.roll);
        Visit(0.7);
        const int hearts = Items().Heart(), dollars = Items().Dollar();
        // Has to follow Visit, which scripts a draw of its own for the roll of the look. Reward is
        // then called directly, so no tap, ticket or video takes part.
        engine::Random::Script({c.roll, c.cents});
        Cat()->Reward();
        EXPECT_EQ(Items().Heart() - hearts, c.hearts);
        // Dollars are counted in cents: a gain of 20 is shown as 0.20 over the cat.
        EXPECT_EQ(Items().Dollar() - dollars, c.dollars);
        EXPECT_EQ(Toast(), "The cat left you a little something!");
        // State 7 was asleep on zzz, so this shows that the gift wakes the cat.
        EXPECT_EQ(Animation(), "mya");
        // The gift floats over the cat, twice its size, on the workshop screen.
        engine::GameObject* effect = H().Find(kEffect);
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(TextAt(std::string(kEffect) + "/Amount"), c.amount);
        EXPECT_FLOAT_EQ(effect->transform()->localScale().x, 2.0f);
        // The cat stands in the world and the effect on the canvas, so the point one unit above
        // the cat is turned into screen coordinates before the two are compared.
        const engine::Vector3 above = engine::Camera::main()->WorldToScreenPoint(
            H().Find(kCat)->transform()->position() + engine::Vector3{0, 1, 0});
        EXPECT_NEAR(effect->transform()->position().x, above.x, 0.5f);
        EXPECT_NEAR(effect->transform()->position().y, above.y, 0.5f);
        // Removed before the next case, whose lookup by the same path could otherwise find this
        // effect again.
        engine::Destroy(effect);
        H().Step();
    }
}

// ---- the not-enough panels -------------------------------------------------------------

class ShortagePanels : public ui_test::MainScene {
protected:
    void SetUp() override {
        MainScene::SetUp();
        FreshSave();
    }
    static std::string Panel(bool hearts) {
        return std::string(ui_test::kPopups) + (hearts ? "/HeartPop" : "/MoneyPop");
    }
    static void Open(bool hearts) {
        hearts ? PopupManager::instance()->ShowHeartNoEnoughPop() : PopupManager::instance()->ShowMoneyNoEnoughPop();
    }
};

// Covers both panels with a watched, an unwatched and an unavailable video. Only the watched one
// pays, closes the panel and raises the counters, and in dollars the gift is 19900 because money
// is kept in cents.
TEST_F(ShortagePanels, TheWatchButtonGivesTenHeartsOr199DollarsOnceForAWatchedVideoAndNeverSpendsATicket) {
    struct Case {
        bool hearts;
        const char* video;  // sdk.video
        int heartsGiven, dollarsGiven;
    } cases[] = {
        {true, "1", 10, 0}, {false, "1", 0, 19900}, {true, "0", 0, 0},
        {false, "0", 0, 0}, {true, "none", 0, 0},   {false, "none", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.hearts ? "hearts " : "dollars ") + c.video);
        m_options.settings["sdk.video"] = c.video;
        FreshSave();
        Launch();
        // The player holds a ticket on purpose, so that the last check can show it is still there.
        // The cat would have taken it in place of a video.
        GiveTicket();
        const int hearts = Items().Heart(), dollars = Items().Dollar();
        Open(c.hearts);
        ASSERT_TRUE(Active(Panel(c.hearts)));
        ASSERT_TRUE(H().Tap(Panel(c.hearts) + "/Right"));
        H().Step(2);
        // A replayed answer gives nothing more.
        Sdk().ReplayVideo();
        H().Step(2);
        const bool watched = std::string(c.video) == "1";
        EXPECT_TRUE(LogContains("RightPopBtn...."));
        EXPECT_EQ(Items().Heart() - hearts, c.heartsGiven);
        EXPECT_EQ(Items().Dollar() - dollars, c.dollarsGiven);
        EXPECT_EQ(Active(Panel(c.hearts)), !watched);
        // This and the next check compare totals and not differences, so they rely on each case
        // beginning with a fresh save and a new launch.
        EXPECT_EQ(engine::Prefs::GetInt(SDKManager::kVideoCountKey, 0), watched ? 1 : 0);
        EXPECT_EQ(Sdk().CountOf("HideBigNative"), watched ? 1 : 0);
        // The date is stored only for a watched video on the hearts panel, so in the other five
        // cases the entry has to be empty. The key is matched as written, with its spaces and
        // colon.
        EXPECT_EQ(SaveManager::instance()->Get_GeneralInfo("BuyHeartDate : ").empty(), !(watched && c.hearts));
        EXPECT_EQ(Count(kTicket), 1);
    }
}

TEST_F(ShortagePanels, TheCloseButtonClosesAndAnAnswerAfterThePanelIsGoneGrantsNothing) {
    // With hold the video stays unanswered until the test calls Answer, which leaves time to
    // remove the panel in between.
    m_options.settings["sdk.video"] = "hold";
    Launch();
    Open(true);
    ASSERT_TRUE(H().Tap(Panel(true) + "/Left"));
    EXPECT_FALSE(Active(Panel(true)));
    EXPECT_TRUE(LogContains("LeftPopBtn...."));
    EXPECT_EQ(Sdk().CountOf("HideBigNative"), 1);

    Open(true);
    ASSERT_TRUE(H().Tap(Panel(true) + "/Right"));
    // Taken after the button was pressed and before the answer, so only the late answer could
    // change it.
    const int hearts = Items().Heart();
    engine::Destroy(H().Find(Panel(true)));
    H().Step();
    // The answer has to reach a request that is still waiting, otherwise the unchanged hearts
    // below would prove nothing.
    ASSERT_TRUE(Sdk().Answer("1"));
    H().Step(2);
    EXPECT_EQ(Items().Heart(), hearts);
    EXPECT_TRUE(LogContains("the panel is gone"));
}

}  // namespace
