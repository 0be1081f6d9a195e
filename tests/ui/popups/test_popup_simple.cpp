// The confirmation popup as the player sees it: buttons by the row, prices
// by form, the owned-stock box, the right button by item code, the video
// buttons against the SDK fake, the native ad and the countdown.
#include <gtest/gtest.h>

#include "engine/ui/ui.h"
#include "game/core/time_manager.h"
#include "game/items/item_manager.h"
#include "game/shop/sdk_manager.h"
#include "game/ui/popups/popup_simple.h"
#include "game/ui/widgets/constant.h"
#include "tests/ui/main/main_scene_test.h"

using ATLAS = ResourceManager::ATLAS;

namespace {

class SimplePopupTest : public ui_test::MainScene {
protected:
    static std::string P(const std::string& child) { return std::string(ui_test::kSimple) + "/" + child; }
    PopupSimple& Simple() { return *Get<PopupSimple>(ui_test::kSimple); }
    std::string Amount(const char* box = "Money") { return TextAt(P(box) + "/SmallTextNormal"); }
    std::string Currency(const char* box = "Money") {
        auto* image = Get<engine::Image>(P(box) + "/Image");
        return image && image->sprite() && image->gameObject()->activeSelf() ? image->sprite()->name : "<none>";
    }
    static ItemManager::ItemInfoPtr Item(int code) { return ItemManager::instance()->Get_ItemInfo(code); }
    // The shipped item, or for a code the table leaves free (its caption
    // would lie on any item) a copy of the second hall under that code.
    static ItemManager::ItemInfoPtr CodedItem(int code) {
        if (ItemManager::ItemInfoPtr shipped = Item(code)) return shipped;
        auto stand = std::make_shared<ItemManager::ItemInfo>(*ItemManager::instance()->Get_ItemInfo("item_addhall"));
        stand->m_iItemCode = code;
        return stand;
    }
    // A row of our own, its texts already looked up as the loader does.
    static SimplePopupData Row(std::string left, std::string right, std::string rightIcon = "") {
        SimplePopupData row;
        row.Titlecode("{0}");
        row.Contentcode("Back in {0}");
        row.Pricetype("Heart");
        row.Leftbuttoncode(std::move(left));
        row.Rightbuttoncode(std::move(right));
        row.Rightbuttonicon(std::move(rightIcon));
        row.Rightbuttonoutline("button_green");
        return row;
    }
};

TEST_F(SimplePopupTest, AnEmptyCaptionHidesItsButton) {
    Launch();
    struct Case {
        const char *left, *right;
    };
    for (const Case& c : {Case{"", "Open"}, Case{"Leave", ""}, Case{"", ""}, Case{"Leave", "Stay"}}) {
        Simple().Init_Text(Row(c.left, c.right), nullptr, nullptr, ATLAS::Icon, "", 0, {""}, nullptr);
        EXPECT_EQ(Active(P("Left")), *c.left != 0) << c.left << "|" << c.right;
        EXPECT_EQ(Active(P("Right")), *c.right != 0) << c.left << "|" << c.right;
    }
    // With no answer button only the blocker closes it.
    ASSERT_TRUE(Popups()->Initiate_SimplePopup("simplepopup21", nullptr, nullptr, ATLAS::Icon, "", 0, ""));
    EXPECT_FALSE(Active(P("Left")));
    EXPECT_EQ(TextAt(P("Right/Label")), "Open the café");
}

TEST_F(SimplePopupTest, PricesByForm) {
    Launch();
    Item(911)->m_iItemCount = 0;
    struct Case {
        const char* what;
        std::function<bool()> open;
        std::string amount, currency;
    };
    PopupManager* p = Popups();
    const Case cases[] = {
        {"text form in dollars",
         [&] { return p->Initiate_SimplePopup("simplepopup6", nullptr, nullptr, ATLAS::Icon, "Dollar", 1250, ""); },
         "12.50", "icon_money(Clone)"},
        {"text form in hearts",
         [&] { return p->Initiate_SimplePopup("simplepopup6", nullptr, nullptr, ATLAS::Icon, "Heart", 3, ""); }, "3",
         "icon_cash(Clone)"},
        {"a free item shows its hearts",
         [&] { return p->Initiate_SimplePopup(301, "simplepopup6", nullptr, nullptr, ATLAS::Icon, "", 0); }, "5",
         "icon_cash(Clone)"},
        {"an item with dollars shows them",
         [&] { return p->Initiate_SimplePopup(1202, "simplepopup6", nullptr, nullptr, ATLAS::Icon, "", 0); }, "4.00",
         "icon_money(Clone)"},
        {"the caller's price",
         [&] {
             return p->Initiate_SimplePopup(Item(1202), "simplepopup6", nullptr, nullptr, ATLAS::Icon, "dollar",
                                            123456);
         },
         "1,234.56", "icon_money(Clone)"},
        {"shop item in hearts",
         [&] {
             return p->Initiate_SimplePopup(Item(301), "simplepopup6", nullptr, nullptr, "heart", {"5"}, ATLAS::Icon);
         },
         "5.00", "icon_cash(Clone)"},
        {"shop item in dollars",
         [&] {
             return p->Initiate_SimplePopup(Item(1201), "simplepopup6", nullptr, nullptr, "dollar", {"1250"},
                                            ATLAS::Icon);
         },
         "12.50", "icon_money(Clone)"},
        {"a free shop item",
         [&] {
             return p->Initiate_SimplePopup(Item(911), "simplepopup6", nullptr, nullptr, "heart", {"0"}, ATLAS::Icon);
         },
         "Free", "<none>"},
        {"a real-money product",
         [&] {
             return p->Initiate_SimplePopup(Item(707), "simplepopup6", nullptr, nullptr, "dollar", {"1", "2"},
                                            ATLAS::Icon);
         },
         "Watch a video", "<none>"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.open()) << c.what;
        EXPECT_TRUE(Active(P("Money"))) << c.what;
        EXPECT_FALSE(Active(P("Money2"))) << c.what;
        EXPECT_EQ(Amount(), c.amount) << c.what;
        EXPECT_EQ(Currency(), c.currency) << c.what;
    }
    // The free caption is red and centred; a priced one in the main colour.
    p->Initiate_SimplePopup(Item(911), "simplepopup6", nullptr, nullptr, "heart", {""}, ATLAS::Icon);
    auto* amount = Get<engine::Text>(P("Money/SmallTextNormal"));
    EXPECT_EQ(amount->color(), Constant::g_colRed);
    EXPECT_EQ(amount->alignment(), engine::Alignment::MiddleCenter);
    p->Initiate_SimplePopup(Item(301), "simplepopup6", nullptr, nullptr, "heart", {"7"}, ATLAS::Icon);
    EXPECT_EQ(amount->color(), Constant::g_colMain);
    // A row without a price type shows no price box.
    p->Initiate_SimplePopup("simplepopup36", nullptr, nullptr, ATLAS::Icon, "Dollar", 1250, "");
    EXPECT_FALSE(Active(P("Money")));
}

TEST_F(SimplePopupTest, AnItemTheRegistryLacksShowsNoNameAndNoPrice) {
    Launch();
    engine::Debug::Clear();
    ASSERT_TRUE(Popups()->Initiate_SimplePopup(99999, "simplepopup6", nullptr, nullptr, ATLAS::Icon, "Dollar", 0));
    EXPECT_FALSE(Active(P("Money")));
    EXPECT_EQ(LogCount("99999"), 1);
    SimplePopupData row = Row("", "Buy");
    row.Titlecode("{name}");
    row.Contentcode("{info}");
    Simple().Init_Item(row, nullptr, nullptr, nullptr, ATLAS::Icon, "", 0);
    EXPECT_EQ(TextAt(P("Title")), "");
    EXPECT_EQ(TextAt(P("Content")), "");
    Simple().Init_ShopItem(row, nullptr, nullptr, nullptr, "heart", {"5"}, ATLAS::Icon);
    EXPECT_FALSE(Active(P("Money")));
}

TEST_F(SimplePopupTest, ShopItemsTakeTheirRightCaptionAndIconByCode) {
    Launch();
    struct Case {
        int code;
        std::string rowCaption, caption, icon;
    };
    const Case cases[] = {
        {501, "Owned", "Owned", ""},
        {501, "Buy", "Watch a video", "icon_ad(Clone)"},
        {206, "Buy", "Watch a video", "icon_ad(Clone)"},
        {204, "Buy", "Claim for free", ""},
        {911, "Buy", "Claim for free", "icon_cash(Clone)"},
        {301, "Buy", "Buy", "icon_cash(Clone)"},
    };
    for (const Case& c : cases) {
        Simple().Init_ShopItem(Row("Cancel", c.rowCaption, "icon_cash"), CodedItem(c.code), nullptr, nullptr, "heart",
                               {"5"}, ATLAS::Icon);
        EXPECT_EQ(TextAt(P("Right/Label")), c.caption) << c.code << " " << c.rowCaption;
        const bool iconShown = Active(P("Right/Icon"));
        EXPECT_EQ(iconShown, !c.icon.empty()) << c.code;
        if (iconShown) EXPECT_EQ(Get<engine::Image>(P("Right/Icon"))->sprite()->name, c.icon) << c.code;
        // The second video button grants packs for three items only.
        EXPECT_FALSE(Active(P("Ad2"))) << c.code;
    }
    Simple().Init_ShopItem(Row("", "Buy"), Item(902), nullptr, nullptr, "dollar", {"100"}, ATLAS::Icon);
    EXPECT_TRUE(Active(P("Ad2")));
    EXPECT_FALSE(Active(P("Ad")));
}

TEST_F(SimplePopupTest, TheOwnedStockBoxByBuffcount) {
    Launch();
    ItemManager::instance()->Add_Item(911, 4);
    ItemManager::instance()->Add_Item(311, 2);
    struct Case {
        const char* buffcount;
        bool shown;
        std::string count;
    };
    const Case cases[] = {{"16", true, "4"}, {"1", true, "2"}, {"3", false, ""},
                          {"0", false, ""},  {"", false, ""},  {"x", false, ""}};
    for (const Case& c : cases) {
        SimplePopupData row = Row("Cancel", "Buy");
        row.Buffcount(c.buffcount);
        Simple().Init_Item(row, Item(301), nullptr, nullptr, ATLAS::Icon, "", 0);
        EXPECT_EQ(Active(P("Stock")), c.shown) << c.buffcount;
        if (c.shown) EXPECT_EQ(TextAt(P("Stock/Text")), c.count) << c.buffcount;
    }
    // The shipped time-buff popup shows the growth timers owned.
    Popups()->Initiate_SimplePopup("simplepopup6", nullptr, nullptr, ATLAS::Icon, "Heart", 3, "");
    EXPECT_EQ(TextAt(P("Stock/Text")), "2");
}

TEST_F(SimplePopupTest, OnlyTheBuffPopupsOfferTheFirstVideo) {
    Launch();
    for (const char* code : {"simplepopup6", "simplepopup7", "simplepopup70", "simplepopup36"}) {
        Popups()->Initiate_SimplePopup(code, nullptr, nullptr, ATLAS::Icon, "Heart", 3, "");
        const bool buff = std::string(code) == "simplepopup6" || std::string(code) == "simplepopup7";
        EXPECT_EQ(Active(P("Ad")), buff) << code;
        EXPECT_FALSE(Active(P("Ad2"))) << code;
    }
}

TEST_F(SimplePopupTest, TheCountdownRunsOnFrameTimeAndStopsAtZero) {
    const std::pair<float, const char*> texts[] = {
        {59.5f, "00 : 01 : 00"}, {3599.5f, "01 : 00 : 00"}, {0.3f, "00 : 00 : 01"},
        {61.0f, "00 : 01 : 02"}, {0.0f, "00:00:00"},        {-2.0f, "00:00:00"},
    };
    for (const auto& [seconds, text] : texts) EXPECT_EQ(PopupSimple::SetTimerText(seconds), text) << seconds;

    Launch();
    TimeManager::instance()->Pause();
    Simple().Init_Text(Row("", "OK"), nullptr, nullptr, ATLAS::Icon, "", 0, {"{0}"}, nullptr);
    EXPECT_EQ(TextAt(P("Content")), "Back in {0}");
    Popups()->Set_SimplepopupTimer(0.3f);
    H().Step();
    EXPECT_EQ(TextAt(P("Content")), "Back in 00 : 00 : 01");
    H().Wait(0.3);
    EXPECT_EQ(TextAt(P("Content")), "Back in 00:00:00");
    H().Step(10);
    EXPECT_EQ(TextAt(P("Content")), "Back in 00:00:00");
    // A new fill stops a countdown.
    Popups()->Set_SimplepopupTimer(30.0f);
    Simple().Init_Text(Row("", "OK"), nullptr, nullptr, ATLAS::Icon, "", 0, {"soon"}, nullptr);
    H().Step(3);
    EXPECT_EQ(TextAt(P("Content")), "Back in soon");
}

TEST_F(SimplePopupTest, TheNativeAdFollowsThePopupOnAndOff) {
    for (const char* native : {"allowed", "refused"}) {
        m_options.settings["sdk.native"] = native;
        Launch();
        const bool allowed = std::string(native) == "allowed";
        Popups()->Initiate_SimplePopup("simplepopup70", nullptr, nullptr, ATLAS::Icon, "", 0, "");
        Popups()->Initiate_SimplePopup("simplepopup36", nullptr, nullptr, ATLAS::Icon, "", 0,
                                       "");  // refilled, still on
        EXPECT_EQ(Sdk().CountOf("IsBigNativeReady"), 1) << native;
        EXPECT_EQ(Sdk().CountOf("ShowBigNative"), allowed ? 1 : 0) << native;
        EXPECT_EQ(Sdk().IsBigNativeShown(), allowed) << native;
        ASSERT_TRUE(H().Tap(P("Right")));
        EXPECT_EQ(Sdk().CountOf("HideBigNative"), 1) << native;
        EXPECT_FALSE(Sdk().IsBigNativeShown()) << native;
    }
}

TEST_F(SimplePopupTest, TheVideoButtonAgainstTheSdk) {
    struct Case {
        const char* video;   // sdk.video
        const char* answer;  // sdk answer for a held video, "" for none
        int skipTickets;
        bool rewarded;
        int videos, videoCount;
    };
    const Case cases[] = {
        {"1", "", 0, true, 1, 1},      {"0", "", 0, false, 1, 0},
        {"hold", "", 0, false, 1, 0},  {"hold", "1", 0, true, 1, 1},
        {"hold", "0", 0, false, 1, 0}, {"1", "", 2, true, 0, 0},  // a skip ticket instead of a video
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.video) + "/" + c.answer + "/" + std::to_string(c.skipTickets);
        m_options.settings["sdk.video"] = c.video;
        FreshSave();
        Launch();
        ItemManager::instance()->Add_Item(911, c.skipTickets);
        bool rewarded = false;
        Popups()->Initiate_SimplePopup("simplepopup6", nullptr, nullptr, ATLAS::Icon, "Heart", 3, "",
                                       [&] { rewarded = true; });
        ASSERT_TRUE(H().Tap(P("Ad"))) << what;
        if (*c.answer) {
            EXPECT_FALSE(rewarded) << what;
            ASSERT_TRUE(Sdk().Answer(c.answer)) << what;
        }
        H().Step(2);  // the SDK answers in a later frame
        EXPECT_EQ(rewarded, c.rewarded) << what;
        EXPECT_EQ(Active(ui_test::kSimple), !c.rewarded) << what;
        EXPECT_EQ(Sdk().CountOf("ShowReward"), c.videos) << what;
        EXPECT_EQ(engine::Prefs::GetInt(SDKManager::kVideoCountKey, 0), c.videoCount) << what;
        if (c.skipTickets) {
            EXPECT_EQ(Item(911)->m_iItemCount, c.skipTickets - 1) << what;
            EXPECT_EQ(TextAt(std::string(ui_test::kToast) + "/Text"), "Skip ticket used. 1 left.");
        }
    }
}

TEST_F(SimplePopupTest, TheSdkFacadeIsOneObjectKeptAcrossSceneLoads) {
    Launch();
    SDKManager* sdk = SDKManager::Instance();
    EXPECT_EQ(sdk->gameObject()->name(), "SDKManager");
    H().LoadScene("Main");
    H().Step();
    EXPECT_EQ(SDKManager::Instance(), sdk);
    EXPECT_EQ(engine::FindObjectsOfType<SDKManager>().size(), 1u);
}

TEST_F(SimplePopupTest, AnswersClearTheHoldThenRunTheirCallback) {
    Launch();
    std::vector<std::string> seen;
    Popups()->SetCantTurnOff(true);
    Popups()->Initiate_SimplePopup(
        "simplepopup36", [&] { seen.push_back(Popups()->CantTurnOff() ? "held" : "left"); },
        [&] { seen.push_back("right"); }, ATLAS::Icon, "", 0, "");
    ASSERT_TRUE(H().Tap(P("Left")));
    EXPECT_EQ(seen, std::vector<std::string>{"left"});
    EXPECT_FALSE(Active(ui_test::kSimple));
    EXPECT_FALSE(Active(ui_test::kBlocker));
}

}  // namespace
