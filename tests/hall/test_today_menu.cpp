// Today's menu: the saved menu restored over a restart, damaged values, the
// board's countdown, the countdown standing during tutorials and stories, the
// end, the popup's lists and the confirm cases, and which discards it guards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text/datetime.h"
#include "game/core/provided.h"
#include "game/core/time_manager.h"
#include "game/hall/hall_services.h"
#include "game/hall/today_menu.h"
#include "game/hall/today_menu_popup.h"
#include "game/items/item_manager.h"
#include "game/ui/main/main_services.h"
#include "game/ui/main/ui_manager.h"
#include "game/ui/main/ui_title.h"
#include "game/ui/popups/popup_toast.h"
#include "game/ui/widgets/constant.h"
#include "tests/hall/hall_scene_test.h"

namespace {

// Follows a chosen menu from the popup to the controller, its save and the title's board, with the
// kitchen's orderable teas fixed for each scene test. The controller holds the menu code and the
// remaining time, and saves them as a code and an end stamp that a later launch reads back. Popup
// cases first put teas in the book and open the popup from the board, then tap entries and
// confirm. Other cases set the remaining time or the device clock directly to reach an end without
// waiting for it.
constexpr const char* kPopup = "Canvas/UI_Title/TodayMenu";
constexpr const char* kBoard = "AreaManager/Title/TodayMenuBoard";
constexpr int kGreenTea = 3002;  // hot
constexpr int kIcedGreenTea = 3004;
constexpr int kRoastedTea = 3005;  // hot, never orderable here
constexpr int kBraveTea = 3091;    // a special tea: never a menu

// Only two teas can be ordered, which leaves the roasted tea in the book but not makeable.
class FixedKitchen : public KitchenMenu {
public:
    std::vector<int> Get_OrderMenu() override { return {kGreenTea, kIcedGreenTea}; }
};
// A switch for the tutorial state, so that a test can turn it on and off between frames.
class Tutorial : public TutorialHooks {
public:
    bool IsTuto() override { return on; }
    bool on = false;
};
// The same kind of switch for a playing story.
class Story : public TodayMenuServices {
public:
    bool IsStoryPlaying() override { return on; }
    bool on = false;
};

class TodayMenuScene : public hall_test::HallScene {
protected:
    void SetUp() override {
        HallScene::SetUp();
        // The earlier kitchen is kept for TearDown, because m_kitchen lives only as long as the
        // fixture.
        m_previousKitchen = Provided<KitchenMenu>::Bind(&m_kitchen);
    }
    void TearDown() override {
        Provided<KitchenMenu>::Bind(m_previousKitchen);
        HallScene::TearDown();
    }
    static TodayMenuController* Menu() { return TodayMenuController::instance(); }
    UI_TodayMenuPopup* Popup() { return Get<UI_TodayMenuPopup>(kPopup); }
    // This text holds the countdown while a menu runs and an invitation when none does.
    std::string BoardTime() { return TextAt(std::string(kBoard) + "/Time"); }
    std::string Toast() {
        auto* toast = Get<PopupToast>(ui_test::kToast);
        engine::Text* text = toast ? toast->m_text.get() : nullptr;
        // Returns "" unless a toast is really on screen, so an old text in a hidden toast does not
        // count.
        return toast && toast->gameObject()->activeInHierarchy() && text ? text->text() : "";
    }
    static int Tickets() { return ItemManager::instance()->Get_ItemInfo(TodayMenuController::kTicket)->m_iItemCount; }
    static std::string Entry(int code) { return std::string(kPopup) + "/List/Entry_" + std::to_string(code); }
    // The title area shown and the popup opened from its board, with these teas in the book.
    void OpenPopup() {
        // The book is filled before the popup opens, as its entries come from there. The brave tea
        // is included to show that it is left out of the list.
        for (int book : {kGreenTea, kIcedGreenTea, kRoastedTea, kBraveTea})
            SaveManager::instance()->Save_BookInfo("Tea", book);
        Areas()->Change_Area(ui_test::Flag::Title);
        H().Step();
        Get<UI_TodayMenu_Title>(kBoard)->Open_Popup();
        H().Step();
        // A failure here leaves only this helper; the test that called it carries on.
        ASSERT_TRUE(Active(kPopup));
    }
    void Confirm() {
        H().Tap(std::string(kPopup) + "/Confirm");
        H().Step();
    }

    FixedKitchen m_kitchen;
    KitchenMenu* m_previousKitchen = nullptr;
};

TEST_F(TodayMenuScene, MenuRestoredOnlyWhileItsEndIsAhead) {
    engine::DateTime start;
    ASSERT_TRUE(engine::TryParseExact("20261228100000", "yyyyMMddHHmmss", start));
    // With the device clock set, Advance can place a launch at an exact distance from the menu's
    // end.
    engine::DeviceClock::SetFixedUtc(start);
    Launch();
    Menu()->Save_Menu(kGreenTea, TodayMenuController::m_time);
    engine::DeviceClock::Advance(599);
    // A second launch plays the restart: the menu has to come back from its save. 599 of the 600
    // seconds are gone, so about 1 is left.
    Launch();
    EXPECT_EQ(Menu()->MENU(), kGreenTea);
    EXPECT_NEAR(Menu()->m_remainTime, 1.0f, 0.5f);
    // At exactly 600 seconds the end is no longer ahead, and the menu counts as over.
    engine::DeviceClock::Advance(1);
    Launch();
    EXPECT_EQ(Menu()->MENU(), 0);
    EXPECT_LE(Menu()->m_remainTime, 0.0f);
}

TEST_F(TodayMenuScene, DamagedSavedValuesMeanNoMenu) {
    Launch();
    // An end 300 seconds ahead keeps the stamp valid, so each refused row fails on its own damage
    // and not on time.
    const std::string later = TimeManager::instance()->Calculate_DestTime(300.0f);
    struct Case {
        std::string value;
        bool menu;
        bool logged;
    } cases[] = {{"", false, false},
                 {std::to_string(kGreenTea) + "/" + later, true, false},
                 {"0/" + later, false, false},
                 {std::to_string(kGreenTea), false, true},
                 {"tea/" + later, false, true},
                 {std::to_string(kGreenTea) + "/soon", false, false},
                 {"999999/" + later, false, true}};
    for (const Case& c : cases) {
        const int logged = LogCount("TodayMenuController:");
        const auto saved = TodayMenuController::Read_Saved(c.value);
        EXPECT_EQ(saved.has_value(), c.menu) << c.value;
        EXPECT_EQ(LogCount("TodayMenuController:") > logged, c.logged) << c.value;
    }
}

TEST_F(TodayMenuScene, BoardCountsDownAndTheEndIsToldOnce) {
    LaunchSettled();
    Menu()->Save_Menu(kGreenTea, TodayMenuController::m_time);
    // The board shows whole seconds plus one: an untouched 600 reads "10 : 01", and 59.5 below
    // reads "01 : 00".
    EXPECT_EQ(BoardTime(), "10 : 01");
    EXPECT_EQ(TextAt(std::string(kBoard) + "/Name"), ItemManager::instance()->Get_ItemInfo(kGreenTea)->m_strKorName);
    Menu()->m_remainTime = 59.5f;
    H().Step();
    EXPECT_EQ(BoardTime(), "01 : 00");

    // Setting the time just above zero lets the next frames run the end as it happens in play.
    Menu()->m_remainTime = 0.01f;
    H().Step(3);
    EXPECT_EQ(Menu()->MENU(), 0);
    // Ending a menu writes code 0 with a stamp behind it instead of clearing the save; Read_Saved
    // takes that as no menu.
    EXPECT_EQ(Saved(TodayMenuController::m_saveKey).substr(0, 2), "0/");
    EXPECT_EQ(Toast(), "Today's menu has ended.");
    EXPECT_EQ(BoardTime(), "Today's menu sells for more!");
    EXPECT_FALSE(Active(std::string(kBoard) + "/Frame"));
    // activeSelf reads the button's own flag, which does not depend on whether its parents are
    // shown.
    EXPECT_TRUE(H().Find("Canvas/UI_Title/AddButton")->activeSelf()) << "the title offers a new menu again";
    // The log is counted because the toast may still be on screen, which would not tell one
    // message from two.
    const int told = LogCount("Today's menu has ended.");
    H().Step(5);
    EXPECT_EQ(LogCount("Today's menu has ended."), told);
}

TEST_F(TodayMenuScene, CountdownStandsDuringTutorialsAndStories) {
    LaunchSettled();
    Tutorial tutorial;
    Story story;
    // Both switches are locals of this test, so the earlier bindings must be back before it
    // returns. The checks in between are EXPECTs, since a failed ASSERT would skip that.
    TutorialHooks* previousTutorial = Provided<TutorialHooks>::Bind(&tutorial);
    TodayMenuServices* previousStory = Provided<TodayMenuServices>::Bind(&story);
    Menu()->Save_Menu(kGreenTea, 100.0f);
    const std::string end = Saved(TodayMenuController::m_saveKey);
    // The last row, with both switches off, shows that the countdown does run, so the equal times
    // above are not those of a dead timer.
    struct Case {
        bool tutorial, story, stands;
    } cases[] = {{true, false, true}, {false, true, true}, {false, false, false}};
    for (const Case& c : cases) {
        tutorial.on = c.tutorial;
        story.on = c.story;
        const float before = Menu()->m_remainTime;
        H().Wait(0.5);
        // The exact float comparison is meant: a standing countdown must not change the value at
        // all.
        EXPECT_EQ(Menu()->m_remainTime == before, c.stands) << c.tutorial << c.story;
    }
    EXPECT_EQ(Saved(TodayMenuController::m_saveKey), end) << "the end stamp stays where it was";
    Provided<TutorialHooks>::Bind(previousTutorial);
    Provided<TodayMenuServices>::Bind(previousStory);
}

TEST(TodayMenuList, TabsKeepTheTeasOfTheirTemperature) {
    using Tea = UI_TodayMenuPopup::Tea;
    // Codes 3091 and 3099 are left out although their flags match the green tea's, so the name or
    // code decides there. 3005 has false as its third field and drops out too. The second 3002
    // must not be listed twice.
    const std::vector<Tea> teas = {{3002, true, true, "Greentea_1"},    {3004, false, true, "Greentea_2"},
                                   {3005, true, false, "RoastedTea_1"}, {3091, true, true, "BraveTea_1"},
                                   {3099, true, true, "HeartTea_1"},    {3013, false, true, "Coffee_2"},
                                   {3002, true, true, "Greentea_1"}};
    // The order of the input is kept, and "all" holds what "Hot" and "Ice" hold together.
    struct Case {
        const char* tab;
        std::vector<int> listed;
    } cases[] = {{"all", {3002, 3004, 3013}}, {"Hot", {3002}}, {"Ice", {3004, 3013}}};
    for (const Case& c : cases) EXPECT_EQ(UI_TodayMenuPopup::Listed(teas, c.tab), c.listed) << c.tab;
}

TEST_F(TodayMenuScene, PopupListsTheBookTeasGreyingWhatTheKitchenCannotMake) {
    LaunchSettled();
    OpenPopup();
    EXPECT_TRUE(H().Find(Entry(kGreenTea)));
    EXPECT_TRUE(H().Find(Entry(kIcedGreenTea)));
    EXPECT_FALSE(H().Find(Entry(kBraveTea)));
    // The entry for no tea comes first, ahead of the teas.
    EXPECT_EQ(H().Find(std::string(kPopup) + "/List/NoTea")->transform()->GetSiblingIndex(), 0);
    // A tea the kitchen cannot make stays in the list; only its picture turns grey.
    auto* picture = Get<engine::Image>(Entry(kRoastedTea) + "/Picture");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->color(), Constant::g_colGrey);

    H().Tap(std::string(kPopup) + "/Tab_Ice");
    H().Step();
    // Changing the tab takes the other teas' entries out of the list.
    EXPECT_FALSE(H().Find(Entry(kGreenTea)));
    EXPECT_TRUE(H().Find(Entry(kIcedGreenTea)));
    EXPECT_EQ(TextAt(std::string(kPopup) + "/Tab_Ice/Label"), "Iced");
}

TEST_F(TodayMenuScene, ConfirmCases) {
    LaunchSettled();
    OpenPopup();
    // Not makeable now: grey button, refused.
    H().Tap(Entry(kRoastedTea));
    // Tapping a tea that cannot be made leaves the selection at 0, which Confirm then refuses.
    EXPECT_EQ(Popup()->m_selectMenuCode, 0);
    Confirm();
    EXPECT_EQ(Toast(), "That menu can't be chosen right now.");

    // No ticket: the way to the shop, nothing spent.
    H().Tap(Entry(kGreenTea));
    EXPECT_EQ(Popup()->m_selectMenuCode, kGreenTea);
    Confirm();
    EXPECT_TRUE(Active(ui_test::kSimple));
    EXPECT_EQ(TextAt(std::string(ui_test::kSimple) + "/Title"), "No Menu Card");
    EXPECT_EQ(Menu()->MENU(), 0);
    Popups()->OnClick_RightBox();

    // With tickets: set at once, one spent, the banner, the board.
    H().Step();
    // The green tea is still selected from before, so the next Confirm needs no new tap.
    ItemManager::instance()->Add_Item(ItemManager::instance()->Get_ItemInfo(TodayMenuController::kTicket), 2);
    Confirm();
    EXPECT_EQ(Menu()->MENU(), kGreenTea);
    EXPECT_EQ(Tickets(), 1);
    EXPECT_FALSE(Active(kPopup));
    EXPECT_TRUE(Active("Canvas/PopupManager/Pever"));
    EXPECT_NEAR(Menu()->m_remainTime, TodayMenuController::m_time, 0.1f);
    EXPECT_EQ(BoardTime(), "10 : 00") << "a frame has passed since the choice";
    // Five characters cover the four digits and the slash, "3002/"; the end stamp behind them
    // varies.
    EXPECT_EQ(Saved(TodayMenuController::m_saveKey).substr(0, 5), std::to_string(kGreenTea) + "/");
    EXPECT_TRUE(Active("Canvas/UI_Title/ResetButton"));
    EXPECT_FALSE(Active("Canvas/UI_Title/AddButton"));

    // The running menu again: refused.
    Popups()->OnClick_RightBox();
    // Confirming closed the popup, so it is opened again for each further case.
    Get<UI_TodayMenu_Title>(kBoard)->Open_Popup();
    H().Step();
    H().Tap(Entry(kGreenTea));
    EXPECT_EQ(Popup()->m_selectMenuCode, 0);
    Confirm();
    EXPECT_EQ(Toast(), "That menu can't be chosen right now.");

    // Another tea asks first; its right button changes the menu.
    H().Tap(Entry(kIcedGreenTea));
    Confirm();
    // Until the question is answered, the running menu stays as it was.
    EXPECT_EQ(Menu()->MENU(), kGreenTea);
    ASSERT_TRUE(Active(ui_test::kSimple));
    H().Tap(std::string(ui_test::kSimple) + "/Right");
    H().Step();
    EXPECT_EQ(Menu()->MENU(), kIcedGreenTea);
    // A change costs a ticket as well: of the two given, the first went on the green tea and the
    // second on this one.
    EXPECT_EQ(Tickets(), 0);

    // No tea ends the menu and spends nothing.
    Popups()->OnClick_RightBox();
    H().Step();
    Get<UI_TodayMenu_Title>(kBoard)->Open_Popup();
    H().Step();
    H().Tap(std::string(kPopup) + "/List/NoTea");
    // kNoTea is a selection of its own, different from 0, which means nothing is chosen and is
    // refused.
    EXPECT_EQ(Popup()->m_selectMenuCode, UI_TodayMenuPopup::kNoTea);
    Confirm();
    // Ending a running menu asks first too, and the right button carries it out.
    H().Tap(std::string(ui_test::kSimple) + "/Right");
    H().Step();
    EXPECT_EQ(Menu()->MENU(), 0);
    EXPECT_EQ(Saved(TodayMenuController::m_saveKey).substr(0, 2), "0/");
    EXPECT_FALSE(Active(kPopup));
    EXPECT_TRUE(Active("Canvas/UI_Title/AddButton"));
}

TEST_F(TodayMenuScene, BackKeyClosesTheHowToFirst) {
    LaunchSettled();
    OpenPopup();
    Popup()->OnClick_Howto();
    H().Step();
    EXPECT_EQ(TextAt(std::string(kPopup) + "/Howto/Page/Title"), "Today's Menu");
    // The flag is false while the popup is open and turns true only after the second back press
    // closes it.
    EXPECT_FALSE(UIManager::instance()->UI_Title()->IsTurnOff_UI());
    H().PressBack();
    EXPECT_FALSE(Active(std::string(kPopup) + "/Howto"));
    EXPECT_TRUE(Active(kPopup));
    H().PressBack();
    EXPECT_FALSE(Active(kPopup));
    EXPECT_TRUE(UIManager::instance()->UI_Title()->IsTurnOff_UI());
}

TEST_F(TodayMenuScene, MaterialsOfTheRunningMenuAreGuarded) {
    LaunchSettled();
    auto code = [](const char* name) { return ItemManager::instance()->Get_ItemInfo(name)->m_iItemCode; };
    // The same code 1101 is checked again below with a menu running.
    EXPECT_TRUE(Menu()->Can_Remove(1101)) << "no menu runs";
    Menu()->Save_Menu(code("Milktea_1"), 100.0f);
    struct Case {
        int item;
        bool removable;
    } cases[] = {{1103, false},
                 {1002, false},
                 {1201, false} /* "sweet", a category of the recipe */,
                 {1101, true} /* only in a later row of the same tea */,
                 {999999, true}};
    for (const Case& c : cases) EXPECT_EQ(Menu()->Can_Remove(c.item), c.removable) << c.item;
}

}  // namespace
