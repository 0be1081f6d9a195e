// The doll workshop's hub on scene "Main": its buttons by the features the
// quests unlocked, the making and repair pages, the scripted opening's hold on
// it, and the sign board's "faster" sale for hearts or after a video.
#include <gtest/gtest.h>

#include <string>

#include "game/core/provided.h"
#include "game/dolls/area_doll.h"
#include "game/dolls/ui_doll.h"
#include "game/hall/sign_board.h"
#include "game/items/item_manager.h"
#include "game/items/save_manager.h"
#include "game/shop/store_manager.h"
#include "game/story/quest_manager.h"
#include "game/ui/main/area_manager.h"
#include "game/ui/main/ui_manager.h"
#include "game/ui/options/game_info.h"
#include "game/ui/widgets/constant.h"
#include "tests/ui/main/main_scene_test.h"

namespace {

constexpr const char* kHub = "Canvas/UI_Doll";
constexpr const char* kBuyIcon = "AreaManager/Doll_Create/SignBoard/FastButton/BuyIcon";
using OPEN = QuestManager::OPEN;

std::string At(const std::string& child) { return std::string(kHub) + "/" + child; }

int Count(const std::string& name) {
    ItemManager::ItemInfoPtr info = ItemManager::instance()->Get_ItemInfo(name);
    return info ? info->m_iItemCount : 0;
}

class DollHub : public ui_test::MainScene {
protected:
    void SetUp() override {
        MainScene::SetUp();
        FreshSave();
        Launch();
    }
    UI_Doll* Hub() { return UIManager::instance()->Get_Panel<UI_Doll>(); }
    SignBoard* Board() { return Get<SignBoard>("AreaManager/Doll_Create/SignBoard"); }
    void Unlock(OPEN feature) { QuestManager::instance()->Open_Somthing(static_cast<int>(feature)); }
    void StartWithOpened(std::initializer_list<OPEN> features) {
        int bits = 0;
        for (OPEN feature : features) bits |= 1 << static_cast<int>(feature);
        SaveManager::instance()->Save_GeneralInfo("OpenArea", std::to_string(bits));
        // Past the opening, which would take the view to the hall.
        SaveManager::instance()->Save_GeneralInfo("Tuto", "True");
        Launch();
    }
    // The hub as the player reaches it: its area's tab.
    void GoToWorkshop() {
        // The start settles on the first hall first.
        H().Wait(1.5);
        ASSERT_TRUE(H().Tap("Canvas/Navigation/Content/Tab_Doll_Create"));
        H().Wait(1.0);
        ASSERT_TRUE(Active(kHub));
    }
    // Shows the hub again, so its enable step reads the unlocks anew.
    void ReShow() {
        H().Find(kHub)->SetActive(false);
        H().Find(kHub)->SetActive(true);
        H().Step();
    }
    engine::Color ImageColor(const std::string& path) {
        auto* image = Get<engine::Image>(path);
        return image ? image->color() : engine::Color{};
    }
    std::string Toast() { return TextAt(std::string(ui_test::kToast) + "/Text"); }
    void TapSimple(const char* side) {
        ASSERT_TRUE(Active(ui_test::kSimple));
        ASSERT_TRUE(H().Tap(std::string(ui_test::kSimple) + "/" + side));
        H().Step();
    }
};

TEST_F(DollHub, ButtonsFollowTheUnlocks) {
    const engine::Color white{1, 1, 1, 1}, grey{0.65f, 0.65f, 0.65f, 1};
    struct Case {
        bool make, deco, special;
    } cases[] = {{false, false, false}, {true, false, true}, {false, true, false}, {true, true, true}};
    for (const Case& c : cases) {
        FreshSave();
        Launch();
        if (c.make) Unlock(OPEN::MAKE_DOLL);
        if (c.deco) Unlock(OPEN::DOLL_DECO);
        if (c.special) Unlock(OPEN::SPECIAL_SHOP);
        GoToWorkshop();
        const std::string label = std::string(c.make ? "make " : "") + (c.deco ? "deco " : "") +
                                  (c.special ? "special" : "");
        EXPECT_TRUE(Active(At("MakeButton"))) << label;
        EXPECT_EQ(ImageColor(At("MakeButton")), c.make ? white : grey) << label;
        for (const char* lock : {"lock_base", "lock_tail", "lock"}) {
            EXPECT_EQ(Active(At("MakeWantButton/") + lock), !c.make) << label << " " << lock;
        }
        // Greyed while locked, yet shown until a refresh.
        EXPECT_TRUE(Active(At("DecoButton"))) << label;
        EXPECT_EQ(ImageColor(At("DecoButton")), c.deco ? Constant::g_colRealWhite : Constant::g_colLightGrey) << label;
        EXPECT_EQ(Active(At("SpecialShopButton")), c.special) << label;
        Hub()->Refresh();
        EXPECT_EQ(Active(At("DecoButton")), c.deco) << label;
        EXPECT_EQ(Active(At("SpecialShopButton")), c.special) << label;
    }
}

TEST_F(DollHub, PagesOpenOnlyWhenUnlocked) {
    GoToWorkshop();
    ASSERT_TRUE(H().Tap(At("MakeButton")));
    EXPECT_FALSE(Active(At("UI_DollMake")));
    EXPECT_EQ(Toast(), Popups()->GetOutputContext("toast_0218"));
    Hub()->OnClick_DollFix();
    EXPECT_FALSE(Active(At("UI_DollFix")));

    // Opened as a start finds them saved, past the opening.
    StartWithOpened({OPEN::MAKE_DOLL, OPEN::FIX_DOLL});
    GoToWorkshop();
    // The game-information popup's way in.
    Provided<GuideServices>::Get().Open_DollScreen(true);
    EXPECT_TRUE(Active(At("UI_DollFix")));
    // The pages cover the hub's buttons.
    Provided<GuideServices>::Get().Open_DollScreen(false);
    EXPECT_TRUE(Active(At("UI_DollMake")));
    EXPECT_FALSE(Active(At("UI_DollFix")));
    EXPECT_FALSE(Hub()->IsTurnOff_UI());

    // From repair to making: both show for a moment, then only the making page.
    Hub()->OnClick_DollFix();
    EXPECT_FALSE(Active(At("UI_DollMake")));
    Hub()->OnClick_FixToCreate();
    EXPECT_TRUE(Active(At("UI_DollMake")));
    EXPECT_TRUE(Active(At("UI_DollFix")));
    H().Wait(0.2);
    EXPECT_TRUE(Active(At("UI_DollFix")));
    H().Wait(0.2);
    EXPECT_TRUE(Active(At("UI_DollMake")));
    EXPECT_FALSE(Active(At("UI_DollFix")));
}

TEST_F(DollHub, TheOpeningHidesTheMakingButtonsAndIgnoresTheirTaps) {
    Unlock(OPEN::MAKE_DOLL);
    Unlock(OPEN::SPECIAL_SHOP);
    GoToWorkshop();
    H().Find("Canvas/UI_Tuto")->SetActive(true);
    ReShow();
    for (const char* button : {"MakeButton", "MakeWantButton", "SpecialShopButton"}) {
        EXPECT_FALSE(Active(At(button))) << button;
    }
    Hub()->OnClick_DollCreate();
    EXPECT_FALSE(Active(At("UI_DollMake")));
    Hub()->OnClick_ButtonShelfUI();
    EXPECT_FALSE(Active(At("UI_DollShelf")));

    H().Find("Canvas/UI_Tuto")->SetActive(false);
    ReShow();
    for (const char* button : {"MakeButton", "MakeWantButton", "SpecialShopButton"}) {
        EXPECT_TRUE(Active(At(button))) << button;
    }
}

// The sale through its two popups, from the sign board's buy icon.
TEST_F(DollHub, TheFasterSignCostsAHundredHearts) {
    struct Case {
        int hearts;
        bool bought;
    } cases[] = {{100, true}, {99, false}};
    for (const Case& c : cases) {
        FreshSave();
        Launch();
        GoToWorkshop();
        ItemManager::instance()->SetHeart(c.hearts);
        Hub()->OnClick_BuyIcon();
        EXPECT_EQ(TextAt(std::string(ui_test::kSimple) + "/Title"), Popups()->GetOutputContext("simplepopup71_title"));
        TapSimple("Right");
        EXPECT_EQ(TextAt(std::string(ui_test::kSimple) + "/Title"), Popups()->GetOutputContext("simplepopup72_title"));
        TapSimple("Right");
        EXPECT_EQ(Count("item_faster"), c.bought ? 1 : 0) << c.hearts;
        EXPECT_EQ(ItemManager::instance()->Heart(), c.bought ? 0 : c.hearts) << c.hearts;
        if (!c.bought) {
            EXPECT_EQ(Toast(), Popups()->GetOutputContext("toast_0002"));
        }
        // Bought, the board is left as it was: the player switches it.
        EXPECT_FALSE(Board()->m_isFast_AD);
    }
}

TEST_F(DollHub, AWatchedVideoRunsTheFastModeAndThenTheIconOffersTheShop) {
    struct Case {
        const char* video;
        bool fast;
    } cases[] = {{"1", true}, {"0", false}};
    for (const Case& c : cases) {
        m_options.settings["sdk.video"] = c.video;
        FreshSave();
        Launch();
        GoToWorkshop();
        Hub()->OnClick_BuyIcon();
        TapSimple("Left");
        H().Step(3);
        EXPECT_EQ(Board()->m_isFast_AD, c.fast) << c.video;
        EXPECT_EQ(Board()->Get_Time() > 290.0f, c.fast) << c.video;
        if (!c.fast) continue;
        // While it runs, the icon (now shown) offers the currency shop instead.
        EXPECT_TRUE(Active(kBuyIcon));
        ASSERT_TRUE(H().Tap(kBuyIcon));
        H().Step();
        EXPECT_EQ(TextAt(std::string(ui_test::kSimple) + "/Title"), Popups()->GetOutputContext("simplepopup52_title"));
        TapSimple("Right");
        EXPECT_FALSE(StoreManager::instance()->IsTurnOff_All());
        EXPECT_EQ(StoreManager::instance()->Category(), "Item");
    }
}

}  // namespace
