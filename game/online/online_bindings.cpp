// Binds core's SeasonService, the shop's StoreSeasons and StoreMail, the ui's OnlineService, OnlineScreens and
// RewardOnline and the story's StoryAnalytics and StorySeason to the server, daily-check and
// season-pass managers and the online popups.
#include "game/online/online_bindings.h"

#include "game/core/core_services.h"
#include "game/core/provided.h"
#include "game/online/daily_check_manager.h"
#include "game/online/online_popups.h"
#include "game/online/popup_vote.h"
#include "game/online/season_pass_manager.h"
#include "game/online/server_manager.h"
#include "game/online/ui_post.h"
#include "game/shop/store_services.h"
#include "game/story/story_services.h"
#include "game/ui/main/main_services.h"
#include "game/ui/popups/reward_services.h"
#include "game/ui/widgets/ui_services.h"

namespace {

class RunningSeason : public SeasonService {
public:
    std::string CurrentSeasonCode() override { return SeasonPassManager::instance()->CURRENT_CODE(); }
};

class NoticeSeason : public StorySeason {
public:
    std::string CurrentSeasonCode() override { return SeasonPassManager::instance()->CURRENT_CODE(); }
};

class SeasonPrices : public StoreSeasons {
public:
    bool Is_PrevSeasonItem(const std::string& seasonCode) override {
        return SeasonPassManager::instance()->Is_PrevSeasonItem(seasonCode);
    }
    bool Can_Display(const std::string& seasonCode) override {
        return SeasonPassManager::instance()->Can_Display(seasonCode);
    }
};

class KitMail : public StoreMail {
public:
    // Goes to a static function of UI_Post, so unlike the other adapters it needs no manager
    // instance.
    void Add_Mail_forKit(int date) override { UI_Post::Add_Mail_forKit(date); }
};

class Online : public OnlineService {
public:
    void Init_PopupVote(engine::GameObject* vote) override {
        // A null object, or one without a PopupVote, is ignored. The conditional tests vote first,
        // so GetComponent is not called through a null pointer.
        if (auto* popup = vote ? vote->GetComponent<PopupVote>() : nullptr) popup->Init_PopupVote();
    }
    void Init_Notice(engine::GameObject* popup, const std::string& key, const std::string& title,
                     const std::string& text, bool isFirst, bool isOption) override {
        // Same guard as for the vote: without a Popup_ServerNotice to receive it, the notice is
        // dropped and not recorded anywhere.
        if (auto* notice = popup ? popup->GetComponent<Popup_ServerNotice>() : nullptr)
            notice->Init_Notice(key, title, text, isFirst, isOption);
    }
};

class OnlineMenu : public OnlineScreens {
public:
    bool Is_GoogleLogin() override { return ServerManager::instance()->Is_GoogleLogin(); }
    bool Is_Facebook_Login() override { return ServerManager::instance()->Is_Facebook_Login(); }
    bool Cloud_Save() override { return ServerManager::instance()->Cloud_Save(); }
    void Cloud_Load_InGame() override { ServerManager::instance()->Cloud_Load_InGame(); }
    void Show_Achive() override { ServerManager::instance()->Show_Achive(); }
    std::map<std::string, std::string> NOTICES() override { return ServerManager::instance()->NOTICES(); }
    void Cloud_Save_Item() override { ServerManager::instance()->Cloud_Save_Item(); }
    bool CanDisplayDailyCheck() override { return DailyCheckManager::instance()->m_canDisplay; }
    void Display_DailyCheckPopup() override { DailyCheckManager::instance()->Display_DailyCheckPopup(); }
    void Display_SeasonPass() override { SeasonPassManager::instance()->Display_SeasonPass(); }
};

class QuestReports : public StoryAnalytics {
public:
    void Analytics(const std::string& event, const std::string& name, const std::string& value) override {
        // All three arguments are strings, so swapping two would still compile; keep the order
        // event, name, value.
        ServerManager::instance()->Analytics(event, name, value);
    }
};

class RewardSeason : public RewardOnline {
public:
    void Get_Star_forPopup(int count) override { SeasonPassManager::instance()->Get_Star_forPopup(count); }
    void Analytics(const std::string& event, const std::string& name, const std::string& value) override {
        ServerManager::instance()->Analytics(event, name, value);
    }
};

}  // namespace

// Pairs each interface with its adapter. The adapters have no fields, as their state lives in the
// managers, and a new service needs its own line here.
void BindOnlineServices() {
    Provided<SeasonService>::BindStatic<RunningSeason>();
    Provided<StoreSeasons>::BindStatic<SeasonPrices>();
    Provided<StoreMail>::BindStatic<KitMail>();
    Provided<OnlineService>::BindStatic<Online>();
    Provided<OnlineScreens>::BindStatic<OnlineMenu>();
    Provided<RewardOnline>::BindStatic<RewardSeason>();
    Provided<StoryAnalytics>::BindStatic<QuestReports>();
    Provided<StorySeason>::BindStatic<NoticeSeason>();
}
