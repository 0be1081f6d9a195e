// The toast, the item card and the tip panel, in scene "Main".
#include <gtest/gtest.h>

#include "engine/ui/ui.h"
#include "game/core/time_manager.h"
#include "game/items/item_manager.h"
#include "game/ui/popups/popup_item.h"
#include "game/ui/widgets/constant.h"
#include "tests/ui/main/main_scene_test.h"

namespace {

// ---- the toast ----------------------------------------------------------------------------

class Toast : public ui_test::MainScene {
protected:
    Toast() { m_season = "none"; }  // a season's notice would cover the toast
};

TEST_F(Toast, ANewToastReplacesTheLineAndLastsAFullThreeSeconds) {
    Launch();
    const std::string line = std::string(ui_test::kToast) + "/Text";
    ASSERT_TRUE(Popups()->Initiate_ToastPopup("toast_0008"));
    EXPECT_EQ(TextAt(line), "Your tray is full. Serve a drink or wash a cup first.");
    EXPECT_FALSE(Active(ui_test::kBlocker));
    H().Wait(2.0);
    ASSERT_TRUE(Popups()->Initiate_ToastPopup("Ready text stays as it is", {300, 300, 5}, 10.0f));
    EXPECT_EQ(TextAt(line), "Ready text stays as it is");
    H().Wait(2.9);
    EXPECT_TRUE(Active(ui_test::kToast));
    H().Wait(0.15);
    EXPECT_FALSE(Active(ui_test::kToast));
}

TEST_F(Toast, TheGameClocksPauseDoesNotHoldTheToast) {
    Launch();
    TimeManager::instance()->Pause();
    Popups()->Initiate_ToastPopup("toast_0056");
    H().Wait(2.95);
    EXPECT_TRUE(Active(ui_test::kToast));
    H().Wait(0.1);
    EXPECT_FALSE(Active(ui_test::kToast));
    EXPECT_EQ(TimeManager::instance()->TIME_SCALE(), 0.0f);
}

// ---- the item card ------------------------------------------------------------------------

class ItemCard : public ui_test::MainScene {
protected:
    static std::string P(const std::string& child) { return std::string(ui_test::kItem) + "/" + child; }
    PopupItem& Card() { return *Get<PopupItem>(ui_test::kItem); }
    bool Open(const char* code, int item, bool red = false) {
        return Popups()->Initiate_ItemPopup(code, item, nullptr, nullptr, nullptr, red);
    }
};

TEST_F(ItemCard, TitlesPricesAndTheUpperRowByRow) {
    Launch();
    struct Case {
        const char* code;
        int item;
        std::string title, amount, currency, upper;
    };
    const Case cases[] = {
        {"ItemPopup0001", 301, "Hint Note", "0.00", "icon_money(Clone)", "0/999"},
        {"ItemPopup0001", 1202, "Honey", "4.00", "icon_money(Clone)", "0/999"},
        {"ItemPopup0002", 301, "Hint Note", "5.00", "icon_cash(Clone)", "buff"},
        {"ItemPopup0004", 20001, "Cream Wallpaper", "Free", "icon_cash(Clone)", ""},
        {"ItemPopup0004", 20201, "Wooden Counter", "200.00", "icon_money(Clone)", ""},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.code) + " " + std::to_string(c.item);
        ASSERT_TRUE(Open(c.code, c.item)) << what;
        EXPECT_TRUE(Active(ui_test::kBlocker)) << what;
        EXPECT_EQ(TextAt(P("Title")), c.title) << what;
        EXPECT_EQ(TextAt(P("Content")), ItemManager::instance()->Get_ItemInfo(c.item)->m_strKorInfo) << what;
        EXPECT_EQ(TextAt(P("Money/Text")), c.amount) << what;
        EXPECT_EQ(Get<engine::Image>(P("Money/Icon"))->sprite()->name, c.currency) << what;
        EXPECT_EQ(Active(P("Upper")), !c.upper.empty()) << what;
        if (c.upper == "buff") {
            EXPECT_FALSE(Active(P("Upper/Count"))) << what;
        } else if (!c.upper.empty()) {
            EXPECT_EQ(TextAt(P("Upper/Count")), c.upper) << what;
        }
    }
    Open("ItemPopup0002", 301, true);
    EXPECT_EQ(Get<engine::Text>(P("Money/Text"))->color(), Constant::g_colRed);
    Popups()->Set_ItemPopup_Upper(true, true);
    EXPECT_TRUE(Active(P("Upper/Icons/UpperType_icon_medicine_s")));
    EXPECT_TRUE(Active(P("Upper/Icons/UpperType_icon_time_s")));
}

TEST_F(ItemCard, TheFunctionButtonByCategory) {
    Launch();
    struct Case {
        int item;
        bool shown;
        std::string text, sprite;
        engine::Vector2 size;
    };
    const Case cases[] = {
        {20201, true, "Place it", "button_interior_start(Clone)", {280, 110}},
        {1201, true, "Take it off the shelf", "icon_reset_ex(Clone)", {42, 42}},
        {301, false, "", "", {}},
        {99999, false, "", "", {}},
    };
    for (const Case& c : cases) {
        Open("ItemPopup0001", c.item);
        EXPECT_EQ(Active(P("Func")), c.shown) << c.item;
        if (!c.shown) continue;
        EXPECT_EQ(TextAt(P("Func/Text")), c.text) << c.item;
        auto* image = Get<engine::Image>(P("Func"));
        EXPECT_EQ(image->sprite()->name, c.sprite) << c.item;
        EXPECT_EQ(engine::RectTransformOf(image)->sizeDelta(), c.size) << c.item;
    }
}

TEST_F(ItemCard, AnItemTheRegistryLacksShowsNoNameAndNoPrice) {
    Launch();
    engine::Debug::Clear();
    ASSERT_TRUE(Open("ItemPopup0001", 99999));
    EXPECT_EQ(TextAt(P("Title")), "");
    EXPECT_FALSE(Active(P("Money")));
    EXPECT_FALSE(Active(P("Item")));
    EXPECT_EQ(LogCount("99999"), 1);
}

TEST_F(ItemCard, LinesOfSmallIconsShowTheFirstPartOfAbInBold) {
    Launch();
    ASSERT_TRUE(Popups()->Initiate_ItemPopup("ItemPopup0001", 301, nullptr, nullptr, nullptr, false,
                                             {"icon_time", "icon_money", "icon_ok"}, {"120/x", "120"}));
    const auto* bold = Get<engine::Text>(P("DownTypes/DownType_0/Text"));
    const auto* plain = Get<engine::Text>(P("DownTypes/DownType_1/Text"));
    const auto* templateText = Get<engine::Text>(P("DownTypes/DownType/Text"));
    EXPECT_EQ(bold->text(), "120");
    EXPECT_TRUE(bold->bold());
    EXPECT_EQ(bold->color(), Constant::g_colMain);
    EXPECT_EQ(plain->text(), "120");
    EXPECT_FALSE(plain->bold());
    EXPECT_EQ(plain->color(), templateText->color());
    EXPECT_EQ(TextAt(P("DownTypes/DownType_2/Text")), "");  // fewer texts than icons
    // The next card rebuilds the lines.
    Popups()->Initiate_ItemPopup("ItemPopup0001", 301, nullptr, nullptr, nullptr, false, {"icon_ok"}, {"1"});
    H().Step();
    EXPECT_EQ(H().Find(P("DownTypes/DownType_1")), nullptr);
}

TEST_F(ItemCard, SeveralItemsFillTheTitleAndTheDescription) {
    Launch();
    struct Case {
        std::vector<int> codes;
        std::string title, content;
    };
    const Case cases[] = {
        // Places without a name are empty.
        {{301}, "A Set with {0}", "This set holds Hint Note, ,  and ."},
        {{301, 311}, "A Set with Hint Note", "This set holds Hint Note, Growth Timer,  and ."},
        {{301, 311, 321}, "A Set with Plant Food", "This set holds Hint Note, Growth Timer, Plant Food and ."},
        {{301, 311, 321, 911, 1201},
         "A Set with ",
         "This set holds Hint Note, Growth Timer, Plant Food and Skip Ticket, Sugar."},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(
            Popups()->Initiate_ItemPopup("ItemPopup0003", {}, c.codes, {}, 0, {}, nullptr, nullptr, nullptr, false));
        EXPECT_EQ(TextAt(P("Title")), c.title) << c.codes.size();
        EXPECT_EQ(TextAt(P("Content")), c.content) << c.codes.size();
        EXPECT_TRUE(Active(P("Func"))) << c.codes.size();
        EXPECT_FALSE(Active(P("Money/Text"))) << c.codes.size();
    }
}

TEST_F(ItemCard, ItsButtonsClearTheHoldHideTheBlockerAndRunTheirCallback) {
    Launch();
    int left = 0, context = 0;
    Popups()->SetCantTurnOff(true);
    Popups()->Initiate_ItemPopup(
        "ItemPopup0001", 1201, [&] { ++left; }, [&] { ++context; }, nullptr, false);
    H().Step();
    ASSERT_TRUE(H().Tap(P("Func")));
    EXPECT_EQ(context, 1);
    EXPECT_FALSE(Active(ui_test::kItem));
    EXPECT_FALSE(Active(ui_test::kBlocker));
    EXPECT_FALSE(Popups()->CantTurnOff());
    // A callback that opens the next card keeps it.
    Popups()->Initiate_ItemPopup(
        "ItemPopup0001", 301,
        [&] {
            ++left;
            Open("ItemPopup0002", 301);
        },
        nullptr, nullptr, false);
    H().Step();
    ASSERT_TRUE(H().Tap(P("Left")));
    EXPECT_EQ(left, 1);
    EXPECT_TRUE(Active(ui_test::kItem));
    EXPECT_EQ(TextAt(P("Money/Text")), "5.00");
}

// ---- the tip panel ------------------------------------------------------------------------

using TipPanel = ui_test::MainScene;

TEST_F(TipPanel, TheTipButtonShowsTheVideosWatchedOutOfTen) {
    Launch();
    ASSERT_TRUE(H().Tap("Canvas/UI_Main/ButtonTip"));
    EXPECT_TRUE(LogContains("ShowTip...."));
    EXPECT_TRUE(Active("Canvas/PopupManager/TipPopup"));
    EXPECT_EQ(TextAt("Canvas/PopupManager/TipPopup/Panel/Text"), "Videos watched: 0/10");
    engine::Prefs::SetInt("videoCount", 3);
    H().Step();
    EXPECT_EQ(TextAt("Canvas/PopupManager/TipPopup/Panel/Text"), "Videos watched: 3/10");
    EXPECT_EQ(Sdk().CountOf("ShowBigNative"), 1);  // the engine runs as Android

    ASSERT_TRUE(H().Tap("Canvas/PopupManager/TipPopup/Close"));
    EXPECT_FALSE(Active("Canvas/PopupManager/TipPopup"));
    EXPECT_TRUE(LogContains("LeftPopBtn...."));
    EXPECT_EQ(Sdk().CountOf("HideBigNative"), 1);
}

TEST_F(TipPanel, OnlyOnAndroidThePanelsAskForTheNativeAd) {
    for (const auto platform : {engine::RuntimePlatform::Android, engine::RuntimePlatform::Editor}) {
        Launch();
        engine::Application::SetPlatform(platform);
        const bool android = platform == engine::RuntimePlatform::Android;
        for (auto open :
             {&PopupManager::ShowTipPop, &PopupManager::ShowHeartNoEnoughPop, &PopupManager::ShowMoneyNoEnoughPop})
            (Popups()->*open)();
        EXPECT_EQ(LogCount("android调用原生大图..."), android ? 3 : 0);
        EXPECT_EQ(Sdk().CountOf("ShowBigNative"), android ? 3 : 0);
        EXPECT_TRUE(Active("Canvas/PopupManager/HeartPop"));
        EXPECT_TRUE(Active("Canvas/PopupManager/MoneyPop"));
        // The blocker does not close them; their own buttons do.
        Popups()->OnClick_RightBox();
        EXPECT_TRUE(Active("Canvas/PopupManager/HeartPop"));
        for (const char* close : {"TipPopup/Close", "MoneyPop/Left", "HeartPop/Left"})
            ASSERT_TRUE(H().Tap(std::string(ui_test::kPopups) + "/" + close)) << close;
        EXPECT_FALSE(Active("Canvas/PopupManager/HeartPop"));
        EXPECT_FALSE(Active("Canvas/PopupManager/MoneyPop"));
        EXPECT_FALSE(Active("Canvas/PopupManager/TipPopup"));
        EXPECT_EQ(Sdk().CountOf("HideBigNative"), 3);
    }
}

}  // namespace
