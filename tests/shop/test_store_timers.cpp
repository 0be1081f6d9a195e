// The shop's timers in scene "Main" of a new game on a fixed clock: cool
// times read from their saved stamps (also after a stay in the background)
// and the chat icon's "new" mark, the special-shop bubble's gating, and the
// subscription's daily mail across 15:00 UTC and its expiry.
#include <gtest/gtest.h>

#include <string>

#include "engine/text/datetime.h"
#include "game/core/time_manager.h"
#include "game/items/item_manager.h"
#include "game/items/save_manager.h"
#include "game/shop/store_manager.h"
#include "game/story/quest_manager.h"
#include "game/ui/main/ui_main_event_widget.h"
#include "game/ui/main/ui_main_event_widget_manager.h"
#include "game/ui/widgets/new_icon.h"
#include "tests/ui/main/area_test.h"

namespace {

constexpr const char* kChat = "AreaManager/Doll_Create/SpecialShopChat";
const char* const kCoolKeys[] = {"CoolTime_Free", "CoolTime_Tea", "CoolTime_Harvest", "CoolTime_Doll"};

class StoreTimers : public ui_test::AreaScene {
protected:
    // 14:00:00 UTC: the game day (UTC + 9 h) is 2021-12-05, one hour before it turns.
    void SetUp() override {
        AreaScene::SetUp();
        engine::DeviceClock::SetFixedUtc(engine::DateTime(2021, 12, 5, 14, 0, 0));
        engine::DeviceClock::SetLocalOffset(engine::TimeSpan::FromHours(0));
    }
    static StoreManager* S() { return StoreManager::instance(); }
    static std::string General(const std::string& key) { return SaveManager::instance()->Get_GeneralInfo(key); }
    static void SetGeneral(const std::string& key, const std::string& value) {
        SaveManager::instance()->Save_GeneralInfo(key, value);
    }
    static std::string In(double seconds) { return TimeManager::instance()->Calculate_DestTime(static_cast<float>(seconds)); }
    void Restart() {
        std::string why;
        ASSERT_TRUE(H().Restart(&why)) << why;
        H().Step();
    }
    bool NewMark() {
        engine::GameObject* chat = H().Find(kChat);
        EXPECT_NE(chat, nullptr);
        NewIcon* mark = chat ? chat->GetComponentInChildren<NewIcon>(true) : nullptr;
        EXPECT_NE(mark, nullptr);
        return mark && mark->IsActive();
    }
    static int ShopBubbles() {
        auto* layer = engine::FindObjectOfType<UI_Main_EventWidgetManager>(true);
        int n = 0;
        if (layer)
            for (UI_Main_EventWidget* w : layer->Widgets())
                if (w->GetFlag() == AreaManager::Area_Flag::Doll_Create) ++n;
        return n;
    }
    static int Owned(const char* name) {
        ItemManager::ItemInfoPtr info = ItemManager::instance()->Get_ItemInfo(std::string(name));
        return info ? static_cast<int>(info->m_iItemCount) : -1;
    }
    static void Unlock(QuestManager::OPEN feature) { QuestManager::instance()->Open_Somthing(static_cast<int>(feature)); }
    static void RunAll(float seconds) {
        S()->SetCOOLTIME_FREE(seconds);
        S()->SetCOOLTIME_DOLL(seconds);
        S()->SetCOOLTIME_HARVEST(seconds);
        S()->SetCOOLTIME_TEA(seconds);
    }
};

TEST_F(StoreTimers, CoolTimesComeFromTheirStampsAndDriveTheNewMark) {
    LaunchSettled();
    // Never bought: every category is ready and the mark is on from the start.
    EXPECT_EQ(S()->COOLTIME_FREE(), 0.0f);
    EXPECT_TRUE(NewMark());

    for (const char* key : kCoolKeys) SetGeneral(key, In(7200));
    SetGeneral("CoolTime_Doll", In(3600));
    Restart();
    EXPECT_NEAR(S()->COOLTIME_DOLL(), 3600, 10.0);
    EXPECT_NEAR(S()->COOLTIME_TEA(), 7200, 10.0);
    EXPECT_FALSE(NewMark()) << "all four run";

    // Frames stop in the background; the stamp still counts the half hour.
    H().engine().EnterBackground();
    engine::DeviceClock::Advance(1800);
    H().engine().EnterForeground();
    H().Step();
    EXPECT_NEAR(S()->COOLTIME_DOLL(), 1800, 10.0);

    // A stamp in the past reads negative, one that is no stamp reads ready.
    struct Case { const char* value; float low, high; } cases[] = {
        {"", 0.0f, 0.0f}, {"not a stamp", 0.0f, 0.0f}, {"20211201000000", -1e9f, -1.0f}};
    for (const Case& c : cases) {
        SetGeneral("CoolTime_Harvest", c.value);
        Restart();
        EXPECT_GE(S()->COOLTIME_HARVEST(), c.low) << c.value;
        EXPECT_LE(S()->COOLTIME_HARVEST(), c.high) << c.value;
        EXPECT_TRUE(NewMark()) << c.value;
    }
    // A running cool time that runs out while the game plays turns the mark on.
    SetGeneral("CoolTime_Harvest", In(2));
    Restart();
    EXPECT_FALSE(NewMark());
    H().Wait(2.5);
    EXPECT_TRUE(NewMark());
}

TEST_F(StoreTimers, TheShopBubbleShowsOnceEachTimeACategoryTurnsReadyAndNeverForALockedFeature) {
    LaunchSettled();
    H().Wait(0.5);
    EXPECT_EQ(ShopBubbles(), 0) << "special shop still locked";
    Unlock(QuestManager::OPEN::SPECIAL_SHOP);
    H().Wait(0.5);
    EXPECT_EQ(ShopBubbles(), 1) << "once, however many frames";
    EXPECT_FALSE(S()->m_isFirst);

    // All running again re-arms it; the next ready category offers it again.
    RunAll(3600);
    H().Step();
    EXPECT_TRUE(S()->m_isFirst);
    S()->SetCOOLTIME_TEA(0);
    H().Step();
    EXPECT_FALSE(S()->m_isFirst);

    // Only a locked feature's category ready: no bubble now nor later.
    struct Case { const char* what; void (StoreManager::*only)(float); QuestManager::OPEN feature; } cases[] = {
        {"harvest", &StoreManager::SetCOOLTIME_HARVEST, QuestManager::OPEN::HARVEST},
        {"doll", &StoreManager::SetCOOLTIME_DOLL, QuestManager::OPEN::MAKE_DOLL},
    };
    for (const Case& c : cases) {
        Restart();
        Unlock(QuestManager::OPEN::SPECIAL_SHOP);
        ASSERT_FALSE(QuestManager::instance()->CanUseHere(c.feature)) << c.what;
        RunAll(3600);
        (S()->*c.only)(0);
        H().Wait(0.3);
        EXPECT_FALSE(S()->m_canWidget) << c.what;
        EXPECT_TRUE(S()->m_isFirst) << c.what;
        S()->SetCOOLTIME_FREE(0);
        H().Wait(0.3);
        EXPECT_TRUE(S()->m_isFirst) << c.what << ": still no bubble after another category";
    }
    // Unlocked, the same lone category offers it.
    Restart();
    Unlock(QuestManager::OPEN::SPECIAL_SHOP);
    Unlock(QuestManager::OPEN::HARVEST);
    RunAll(3600);
    S()->SetCOOLTIME_HARVEST(0);
    H().Step();
    EXPECT_TRUE(S()->m_canWidget);
    EXPECT_FALSE(S()->m_isFirst);
}

TEST_F(StoreTimers, TheSubscriptionMailsOnceAGameDayAndEndsWithALastMail) {
    LaunchSettled();
    for (const char* kit : {"kit_subscription", "kit_subscription2"}) {
        ItemManager::ItemInfoPtr info = ItemManager::instance()->Get_ItemInfo(std::string(kit));
        ASSERT_TRUE(info) << kit;
        ItemManager::instance()->Add_Item(info, 1);
    }
    SetGeneral("kit_subscription", In(86400 * 2));
    SetGeneral("kit_subscription_Take", "20211204230000");  // yesterday's game day
    SetGeneral("kit_subscription_Mail", "");

    Restart();
    EXPECT_EQ(General("kit_subscription_Mail"), "/20211205") << "the missed day at start";
    EXPECT_FALSE(S()->KitItemManage(TimeManager::instance()->Get_GameDay_By_String())) << "same day: no second mail";

    // 14:59:59 to 15:00:00 UTC: the next game day, one mail however many frames follow.
    engine::DeviceClock::Advance(3599);
    H().Wait(0.3);
    EXPECT_EQ(General("kit_subscription_Mail"), "/20211205");
    engine::DeviceClock::Advance(1);
    H().Wait(0.3);
    EXPECT_EQ(General("kit_subscription_Mail"), "/20211205/20211206");

    // Ended while the game was closed: the kit leaves the bag, the key empties, one last mail.
    engine::DeviceClock::Advance(86400 * 3);
    Restart();
    EXPECT_EQ(General("kit_subscription_Mail"), "/20211205/20211206/20211209");
    EXPECT_EQ(General("kit_subscription"), "");
    EXPECT_EQ(Owned("kit_subscription"), 0);
    EXPECT_EQ(Owned("kit_subscription2"), 1) << "the other kit stays in the bag";
    Restart();
    EXPECT_EQ(General("kit_subscription_Mail"), "/20211205/20211206/20211209") << "no mail without a subscription";
}

}  // namespace
