// The shop's timers: the special shop's four cool times with the chat icon's
// "new" mark and the event widget that invites the player to the shop, and
// the game day's roll-over that sends the subscription kit's daily mail and
// ends it. Saved state is the cool times' end stamps and the two
// "kit_subscription" keys; everything else is rebuilt when the scene loads.
#include <initializer_list>
#include <string>

#include "engine/core/engine.h"
#include "game/core/provided.h"
#include "game/core/time_manager.h"
#include "game/items/item_manager.h"
#include "game/items/save_manager.h"
#include "game/shop/store_manager.h"
#include "game/shop/store_services.h"
#include "game/story/quest_manager.h"
#include "game/ui/main/ui_main.h"
#include "game/ui/main/ui_manager.h"
#include "game/ui/widgets/new_icon.h"

namespace {
constexpr const char* kSubscription = "kit_subscription";
constexpr const char* kSubscriptionTake = "kit_subscription_Take";
constexpr const char* kWidgetImage = "icon_special_shop";

std::string GameDayStamp() { return TimeManager::instance()->Get_GameDay_By_String(); }
std::string General(const char* key) { return SaveManager::instance()->Get_GeneralInfo(key); }

// An empty key is a category never bought: ready.
float SecondsTo(const char* key) {
    const std::string stamp = General(key);
    return stamp.empty() ? 0.0f : static_cast<float>(TimeManager::instance()->Calculate_TimeDiff(stamp));
}

void ShowNewMark(const engine::Handle<engine::GameObject>& chat, bool shown) {
    if (!chat) return;
    if (auto* mark = chat->GetComponentInChildren<NewIcon>(true); mark && mark->IsActive() != shown)
        mark->SetIsActive(shown);
}

bool Unlocked(QuestManager::OPEN feature) { return QuestManager::instance()->CanUseHere(feature); }
}  // namespace

void StoreManager::Read_CoolTimes() {
    m_fCoolTime_Free = SecondsTo("CoolTime_Free");
    m_fCoolTime_Tea = SecondsTo("CoolTime_Tea");
    m_fCoolTime_Harvest = SecondsTo("CoolTime_Harvest");
    m_fCoolTime_Doll = SecondsTo("CoolTime_Doll");
}

// Without this a stay in the background would not count against a running
// cool time until the next reload.
void StoreManager::OnApplicationFocus(bool focused) {
    if (focused) Read_CoolTimes();
}

void StoreManager::OnApplicationPause(bool paused) {
    if (!paused) Read_CoolTimes();
}

void StoreManager::Update() {
    const float dt = engine::Time::deltaTime();
    bool anyReady = false;
    for (float* coolTime : {&m_fCoolTime_Free, &m_fCoolTime_Doll, &m_fCoolTime_Harvest, &m_fCoolTime_Tea}) {
        if (*coolTime > 0.0f) *coolTime -= dt;
        else anyReady = true;
    }
    ShowNewMark(m_specialShopChat, anyReady);

    if (!anyReady) {
        m_isFirst = true;
    } else if (m_isFirst && Unlocked(QuestManager::OPEN::SPECIAL_SHOP)) {
        const bool free = m_fCoolTime_Free > 0.0f, doll = m_fCoolTime_Doll > 0.0f;
        const bool harvest = m_fCoolTime_Harvest > 0.0f, tea = m_fCoolTime_Tea > 0.0f;
        if (!harvest && tea && doll && free && !Unlocked(QuestManager::OPEN::HARVEST)) m_canWidget = false;
        if (!doll && tea && harvest && free && !Unlocked(QuestManager::OPEN::MAKE_DOLL)) m_canWidget = false;
        if (m_canWidget) {
            if (UI_Main* main = UIManager::instance()->UI_MAIN())
                main->Init_EventWidget(kWidgetImage, UI_Main::Area_Flag::Doll_Create, false, "");
            m_isFirst = false;
        }
    }

    const std::string stamp = GameDayStamp();
    if (const int today = Parse_Date(stamp); today > m_today) {
        m_today = today;
        KitItemManage(stamp);
    }
}

bool StoreManager::KitItemManage(const std::string& localTime) {
    const std::string end = General(kSubscription);
    if (end.empty()) return false;
    StoreMail& mail = Provided<StoreMail>::Get();
    const int day = Parse_Date(localTime);
    if (TimeManager::instance()->Calculate_TimeDiff(end) < 0.0) {
        ItemManager* items = ItemManager::instance();
        if (const ItemManager::ItemInfoPtr kit = items->Get_ItemInfo(std::string(kSubscription)); kit && kit->m_iItemCount > 0)
            items->Remove_Item(kit->m_iItemCode);
        SaveManager::instance()->Save_GeneralInfo(kSubscription, "");
        engine::Debug::Log("StoreManager: the subscription has ended; its last mail goes for " + std::to_string(day));
        mail.Add_Mail_forKit(day);
        return false;
    }
    if (Parse_Date(General(kSubscriptionTake)) >= day) return false;
    mail.Add_Mail_forKit(day);
    Take_SubscriptionItem();
    return true;
}

void StoreManager::Take_SubscriptionItem() {
    SaveManager::instance()->Save_GeneralInfo(kSubscriptionTake, GameDayStamp());
}
