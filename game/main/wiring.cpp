// Binds what the lower layers ask for to the folders that provide it. This is
// the one place that knows every subsystem; it runs before main().
#include "game/core/core_services.h"
#include "game/core/provided.h"
#include "game/core/tables/text_lookup.h"
#include "game/dolls/ui_doll.h"
#include "game/dolls/ui_spinning.h"
#include "game/hall/hall_standins.h"
#include "game/hall/popup_pever.h"
#include "game/items/item_services.h"
#include "game/items/save_manager.h"
#include "game/online/online_popups.h"
#include "game/online/season_pass_manager.h"
#include "game/online/server_manager.h"
#include "game/production/area_kitchen.h"
#include "game/production/station_panels.h"
#include "game/shop/purchase_manager.h"
#include "game/shop/sdk_manager.h"
#include "game/shop/store_manager.h"
#include "game/story/quest_stub.h"
#include "game/tutorial/tutorial.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/area.h"
#include "game/ui/area_manager.h"
#include "game/ui/popup_manager.h"
#include "game/ui/ui_manager.h"
#include "game/ui/ui_services.h"

namespace {

class SavedGeneralInfo : public GeneralInfoService {
public:
    std::string Get(const std::string& key) override { return SaveManager::instance()->Get_GeneralInfo(key); }
    void Save(const std::string& key, const std::string& value) override {
        SaveManager::instance()->Save_GeneralInfo(key, value);
    }
};

class RunningSeason : public SeasonService {
public:
    std::string CurrentSeasonCode() override { return SeasonPassManager::instance()->m_currentSeasonCode; }
};

class ItemEventRouter : public ItemEvents {
public:
    void MoneyChanged() override { UIManager::instance()->Refresh(); }
    void SoulsCaught(int count) override {
        TutorialManager::instance()->Check_Condition(TutorialManager::TUTO_CONDITION::CATCH_OOL, count, true);
    }
    void Achieved(Achievement id) override { ServerManager::instance()->Achive(id); }
    void IceTakenAway() override {
        Area* area = AreaManager::instance()->Get_Area(AreaManager::Area_Flag::Kitchen);
        if (auto* kitchen = engine::ComponentAs<Area_Kitchen>(area)) kitchen->Initialize_Recipe();
    }
};

// The row loaders' text codes, looked up in the popup layer's text table. A
// scene without the popup layer (the splash, a test's own) has no text table:
// codes come back unchanged there.
class PopupTexts : public TextSource {
public:
    std::string Text(const std::string& code) override {
        PopupManager* popups = engine::Engine::CurrentOrNull() ? PopupManager::Existing() : nullptr;
        return popups ? popups->GetOutputContext(code) : code;
    }
};

class SdkAds : public AdService {
public:
    void ShowBigNative() override { SDKManager::ShowBigNative(); }
    void HideBigNative() override { SDKManager::HideBigNative(); }
    void Show_Reward_Ad(std::function<void()> onSuccess) override {
        SDKManager::Instance()->Show_Reward_Ad(std::move(onSuccess));
    }
};

class Store : public ShopService {
public:
    std::shared_ptr<InteriorShopData> Get_InteriorShopData(int itemCode) override {
        return StoreManager::instance()->Get_InteriorShopData(itemCode);
    }
    int Parse_Date(const std::string& stamp) override { return StoreManager::Parse_Date(stamp); }
    bool Pack_Item(int itemCode) override { return StoreManager::instance()->Pack_Item(itemCode); }
    void Close_AllShopUI() override { StoreManager::instance()->Close_AllShopUI(); }
    std::string Get_Pricing(const std::string& productId) override {
        return PurchaseManager::instance()->Get_Pricing(productId);
    }
    bool IsTurnOff_Shop() override { return StoreManager::instance()->IsTurnOff_Shop(); }
};

class Hall : public HallService {
public:
    void Set_Pever_Hall(engine::GameObject* banner) override {
        if (auto* pever = banner ? banner->GetComponent<Popup_Pever>() : nullptr) pever->Set_Pever_Hall();
    }
    void Set_Pever_Today(engine::GameObject* banner) override {
        if (auto* pever = banner ? banner->GetComponent<Popup_Pever>() : nullptr) pever->Set_Pever_Today();
    }
    std::optional<float> SignBoardTime() override {
        Area* workshop = AreaManager::instance()->Get_Area(AreaManager::Area_Flag::Doll_Create);
        SignBoard* board = workshop ? workshop->GetComponentInChildren<SignBoard>(true) : nullptr;
        if (!board) return std::nullopt;
        return board->m_currentTime;
    }
    bool IsInteriorMode() override { return InteriorManager::instance()->m_isInteriorMode; }
    void Initiate_HallPanel(engine::Component* hallPanel) override {
        if (auto* hall = engine::ComponentAs<UI_Hall>(hallPanel)) hall->Awake();
    }
};

class Online : public OnlineService {
public:
    void Init_PopupVote(engine::GameObject* vote) override {
        if (auto* popup = vote ? vote->GetComponent<PopupVote>() : nullptr) popup->Init_PopupVote();
    }
    void Init_Notice(engine::GameObject* popup, const std::string& key, const std::string& title,
                     const std::string& text, bool isFirst, bool isOption) override {
        if (auto* notice = popup ? popup->GetComponent<Popup_ServerNotice>() : nullptr)
            notice->Init_Notice(key, title, text, isFirst, isOption);
    }
};

class Opening : public TutorialService {
public:
    void Replay_Game(engine::Component* openingPanel) override {
        if (auto* tutorial = engine::ComponentAs<Tutorial>(openingPanel)) tutorial->Replay_Game();
    }
};

class Panels : public HubPanelTypes {
public:
    const engine::TypeInfo* PanelType(HubPanel panel) override {
        switch (panel) {
            case HubPanel::Kitchen: return &UI_Kitchen::StaticType();
            case HubPanel::Harvest: return &UI_Harvest::StaticType();
            case HubPanel::Doll: return &UI_Doll::StaticType();
            case HubPanel::Hall: return &UI_Hall::StaticType();
            case HubPanel::Roasting: return &UI_Roasting::StaticType();
            case HubPanel::Spinning: return &UI_Spinning::StaticType();
            case HubPanel::Tuto: return &Tutorial::StaticType();
        }
        return nullptr;
    }
};

SavedGeneralInfo s_generalInfo;
RunningSeason s_season;
ItemEventRouter s_itemEvents;
QuestStub s_quests;  // TODO(story): the quest engine answers.
PopupTexts s_texts;
SdkAds s_ads;
Store s_store;
Hall s_hall;
Online s_online;
Opening s_opening;
Panels s_panels;

[[maybe_unused]] const bool s_bound = [] {
    Provided<GeneralInfoService>::Bind(&s_generalInfo);
    Provided<SeasonService>::Bind(&s_season);
    Provided<ItemEvents>::Bind(&s_itemEvents);
    Provided<QuestQueries>::Bind(&s_quests);
    Provided<TextSource>::Bind(&s_texts);
    Provided<AdService>::Bind(&s_ads);
    Provided<ShopService>::Bind(&s_store);
    Provided<HallService>::Bind(&s_hall);
    Provided<OnlineService>::Bind(&s_online);
    Provided<TutorialService>::Bind(&s_opening);
    Provided<HubPanelTypes>::Bind(&s_panels);
    return true;
}();

}  // namespace
