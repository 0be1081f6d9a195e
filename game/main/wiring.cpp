// Binds what the lower layers ask for to the folders that provide it. This is
// the one place that knows every subsystem; it runs before main().
#include "game/core/core_services.h"
#include "game/core/database_services.h"
#include "game/core/provided.h"
#include "game/core/tables/text_lookup.h"
#include "game/dolls/area_doll.h"
#include "game/dolls/doll_object.h"
#include "game/dolls/ui_doll.h"
#include "game/dolls/ui_doll_make.h"
#include "game/dolls/ui_doll_shelf.h"
#include "game/dolls/ui_spinning.h"
#include "game/hall/area_hall.h"
#include "game/hall/hall_bill_services.h"
#include "game/hall/hall_customer_services.h"
#include "game/hall/hall_services.h"
#include "game/hall/hall_standins.h"
#include "game/hall/inventory.h"
#include "game/hall/popup_pever.h"
#include "game/hall/serving_services.h"
#include "game/hall/sign_board.h"
#include "game/hall/tray_services.h"
#include "game/hall/ui_hall.h"
#include "game/items/item_manager.h"
#include "game/items/item_services.h"
#include "game/items/save_manager.h"
#include "game/main/game_manager.h"
#include "game/online/daily_check_manager.h"
#include "game/online/online_popups.h"
#include "game/online/season_pass_manager.h"
#include "game/online/server_manager.h"
#include "game/production/area_kitchen.h"
#include "game/production/area_roasting.h"
#include "game/production/kitchen_services.h"
#include "game/production/station_panels.h"
#include "game/production/wash.h"
#include "game/shop/purchase_manager.h"
#include "game/shop/reproduct_manager.h"
#include "game/shop/sdk_manager.h"
#include "game/shop/store_manager.h"
#include "game/story/quest_manager.h"
#include "game/story/story_manager.h"
#include "game/tutorial/tutorial.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/book/book_bindings.h"
#include "game/ui/book/book_services.h"
#include "game/ui/main/area.h"
#include "game/ui/main/area_manager.h"
#include "game/ui/main/area_title.h"
#include "game/ui/main/main_bindings.h"
#include "game/ui/main/main_services.h"
#include "game/ui/main/ui_manager.h"
#include "game/ui/options/option_bindings.h"
#include "game/ui/options/option_services.h"
#include "game/ui/options/ui_option.h"
#include "game/ui/popups/info_popups.h"
#include "game/ui/popups/popup_bindings.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/popups/reward_services.h"
#include "game/ui/widgets/ui_services.h"

namespace {

class SavedGeneralInfo : public GeneralInfoService {
public:
    std::string Get(const std::string& key) override { return SaveManager::instance()->Get_GeneralInfo(key); }
    void Save(const std::string& key, const std::string& value) override {
        SaveManager::instance()->Save_GeneralInfo(key, value);
    }
};

class RegistryItemCodes : public ItemCodeService {
public:
    std::optional<int> CodeOf(const std::string& variableName) override {
        if (auto info = ItemManager::instance()->Get_ItemInfo(variableName)) return info->m_iItemCode;
        return std::nullopt;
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
    bool IsShopScreen(engine::GameObject* screen) override {
        return screen && screen->GetComponent<StoreManager>() != nullptr;
    }
    void Close_Shop() override { StoreManager::instance()->Close_Shop(); }
    void Open_Shop(int shopType) override {
        StoreManager::instance()->Open_Shop(static_cast<ItemManager::SHOP_TYPE>(shopType));
    }
    void ChangeCategory(const std::string& category) override { StoreManager::instance()->ChangeCategory(category); }
    void ChangeSubCategory(const std::string& category, const std::string& subCategory) override {
        StoreManager::instance()->ChangeSubCategory(category, subCategory);
    }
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
    bool IsHallOpen() override {
        const Area_Hall* hall = FirstHall();
        return hall && hall->HALL_OPEN();
    }
    void SetHallOpen(bool open) override {
        if (Area_Hall* hall = FirstHall()) hall->Set_Hall_Open(open);
    }

private:
    static Area_Hall* FirstHall() {
        return engine::ComponentAs<Area_Hall>(AreaManager::instance()->Get_Area(AreaManager::Area_Flag::Hall_First));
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
    void Hide_SlideGuide(engine::Component* openingPanel) override {
        if (auto* tutorial = engine::ComponentAs<Tutorial>(openingPanel))
            if (engine::GameObject* slide = tutorial->m_guide_Slide.get()) slide->SetActive(false);
    }
};

class Title : public TitleServices {
public:
    engine::Component* EffectHost() override { return GameManager::instance(); }
    // TODO(hall): UI_TodayMenu_Title::Refresh_Popup on the board.
    void Refresh_TodayMenuBoard(engine::GameObject* board) override {
        engine::Debug::Log("Refresh_TodayMenu: no today's-menu board yet");
    }
    // TODO(hall): TodayMenuController's remaining time; no menu runs yet.
    float TodayMenuRemainingTime() override { return 0.0f; }
};

// ---- the main screen's and the bubbles' calls upwards ----------------------

class QuestAnswers : public QuestQueries {
public:
    bool IsCurrent(const std::string& code) override { return QuestManager::instance()->IsCurrent(code); }
    bool IsQuestClear(const std::string& code) override { return QuestManager::instance()->IsQuestClear(code); }
    void Check_ClearQuest(const std::string& code) override { QuestManager::instance()->Check_ClearQuest(code); }
};

class Tray : public TrayService {
public:
    bool Inventory_Full(engine::GameObject* tray) override {
        Inventory* inventory = Of(tray);
        return inventory && inventory->Inventory_Full();
    }
    bool Inventory_Add(engine::GameObject* tray, const ItemData& item, ItemManager::CATEGORY category) override {
        Inventory* inventory = Of(tray);
        return inventory && inventory->Inventory_Add(item, category);
    }
    std::optional<int> Select_ItemCode(engine::GameObject* tray) override {
        Inventory* inventory = Of(tray);
        return inventory ? inventory->Select_ItemCode() : std::nullopt;
    }
    engine::Component* Select_ItemSlot(engine::GameObject* tray) override {
        Inventory* inventory = Of(tray);
        return inventory ? inventory->Select_ItemSlot() : nullptr;
    }
    void Select_Empty(engine::GameObject* tray) override {
        if (Inventory* inventory = Of(tray)) inventory->Select_Empty();
    }

private:
    static Inventory* Of(engine::GameObject* tray) { return tray ? tray->GetComponent<Inventory>() : nullptr; }
};

class Shops : public ShopScreens {
public:
    void Open_Shop(ItemManager::SHOP_TYPE type) override { StoreManager::instance()->Open_Shop(type); }
    void ChangeCategory(const std::string& category) override { StoreManager::instance()->ChangeCategory(category); }
    void Open_Bag() override { StoreManager::instance()->Open_Bag(); }
    void Close_Shop() override { StoreManager::instance()->Close_Shop(); }
    void Close_SpecialShop() override { StoreManager::instance()->Close_SpecialShop(); }
    bool HasReproductPackage() override {
        return ReproductManager::instance()->m_currentPackageName != ReproductManager::PACKAGE_NAME::END;
    }
    void Open_Reproduct() override { ReproductManager::instance()->Open_Reproduct(); }
};

class OnlineMenu : public OnlineScreens {
public:
    bool Is_GoogleLogin() override { return ServerManager::instance()->Is_GoogleLogin(); }
    bool Is_Facebook_Login() override { return ServerManager::instance()->Is_Facebook_Login(); }
    void Cloud_Save() override { ServerManager::instance()->Cloud_Save(); }
    void Cloud_Load_InGame() override { ServerManager::instance()->Cloud_Load_InGame(); }
    void Show_Achive() override { ServerManager::instance()->Show_Achive(); }
    bool CanDisplayDailyCheck() override { return DailyCheckManager::instance()->m_canDisplay; }
    void Display_DailyCheckPopup() override { DailyCheckManager::instance()->Display_DailyCheckPopup(); }
    void Display_SeasonPass() override { SeasonPassManager::instance()->Display_SeasonPass(); }
};

class Guides : public TutorialHooks {
public:
    bool IsTuto() override { return TutorialManager::instance()->IsTuto(); }
    void OnClick_Note() override { TutorialManager::instance()->OnClick_Note(); }
    void OnClick_Menu() override { TutorialManager::instance()->OnClick_Menu(); }
    void OnClick_Shop() override { TutorialManager::instance()->OnClick_Shop(); }
    void GoBack_Hall() override { TutorialManager::instance()->GoBack_Hall(); }
};

class Stories : public StoryScreens {
public:
    std::optional<std::string> QuestKind(const std::string& code) override {
        return QuestManager::instance()->Kind(code);
    }
    void ShowQuestPage(const std::string& code, int itemCode) override {
        if (auto* page = engine::FindObjectOfType<QuestBookUI>(true)) page->Init(code, itemCode);
    }
    void Play_Story(const std::string& customer, const std::string& chapter, bool isHall, bool isChat) override {
        StoryManager::instance()->Play_Story(customer, chapter, isHall, isChat);
    }
};

// ---- the note book's calls upwards -----------------------------------------

class BookAreas : public BookProduction {
public:
    bool RoastingAuto() override { return Roaster() ? Roaster()->m_isAuto : true; }
    float RoastingTime() override { return Roaster() ? Roaster()->m_time : 0.0f; }
    bool KitchenRelocating() override {
        auto* kitchen = dynamic_cast<Area_Kitchen*>(AreaManager::instance()->Get_Area(AreaManager::Area_Flag::Kitchen));
        return kitchen && kitchen->IsRelocatedMode();
    }

private:
    static Area_Roasting* Roaster() {
        return dynamic_cast<Area_Roasting*>(AreaManager::instance()->Get_Area(AreaManager::Area_Flag::Tea_Roasting));
    }
};

class BookChapters : public BookStories {
public:
    bool IsOpen(const std::string& customer, const std::string& chapter) override {
        return StoryManager::instance()->IsOpen(customer, chapter);
    }
    bool IsOpen_Chat(const std::string& customer, const std::string& chapter) override {
        return StoryManager::instance()->IsOpen_Chat(customer, chapter);
    }
    int Get_CustomerStoryPercent(const std::string& customer) override {
        return StoryManager::instance()->Get_CustomerStoryPercent(customer);
    }
    void Play_Story(const std::string& customer, const std::string& chapter, bool isChat) override {
        StoryManager::instance()->Play_Story(customer, chapter, false, isChat);
    }
    int Get_CurrentQuestCount() override { return QuestPage() ? QuestPage()->Get_CurrentQuestCount() : 0; }
    int Get_QuestNumber() override { return QuestPage() ? QuestPage()->Get_QuestNumber() : 0; }
    std::string GetQuestCode(int number) override { return QuestPage() ? QuestPage()->GetQuestCode(number) : ""; }
    std::shared_ptr<questData> GetQuestData(const std::string& code) override {
        return QuestPage() ? QuestPage()->GetQuestData(code) : nullptr;
    }

private:
    static QuestBookUI* QuestPage() { return engine::FindObjectOfType<QuestBookUI>(true); }
};

class Workshop : public DollScreens {
public:
    void HideWorkshopPanels() override {
        if (UI_Doll* doll = UIManager::instance()->Get_Panel<UI_Doll>()) doll->Hide_Panels();
    }
};

// ---- the acquisition card's and the roulette's calls upwards ---------------

class RewardStore : public RewardShop {
public:
    std::vector<std::string> BlockedWordLines() override { return SDKManager::MiGanCiLines(); }
    bool Pack_DollItems(int itemCode, int count) override {
        return StoreManager::instance()->Pack_DollItems(itemCode, count);
    }
};

class RewardSeason : public RewardOnline {
public:
    void Get_Star_forPopup(int count) override { SeasonPassManager::instance()->Get_Star_forPopup(count); }
};

class RewardQuests : public RewardStory {
public:
    void Increase_QuestCurrentCount(const std::string& code, const std::vector<int>& counts) override {
        QuestManager::instance()->Increase_QuestCurrentCount(code, counts);
    }
    void Set_HanaData(const std::string& chapter, const std::string& counter) override {
        StoryManager::instance()->Set_HanaData(chapter, counter);
    }
    bool CanDisplayStory(const std::string& customer, const std::string& chapter) override {
        return StoryManager::instance()->CanDisplayStory(customer, chapter);
    }
};

class DollModel : public DollDressing {
public:
    void Set_Doll_withSpine(const SaveManager::SaveDollInfo& doll, engine::SkeletonGraphic* graphic) override {
        DollObject::Set_Doll_withSpine(doll, graphic);
    }
    void Set_Doll_withSpine(const DollMakeInfo& doll, engine::SkeletonGraphic* graphic) override {
        DollObject::Set_Doll_withSpine(doll.m_hp, graphic);
    }
    void Set_Doll_withSpine(const std::vector<std::string>& papers, const std::vector<std::string>& colors,
                            engine::SkeletonGraphic* graphic) override {
        DollObject::Set_Doll_withSpine(papers, colors, graphic);
    }
    // TODO(dolls): a world skeleton is dressed with the doll model.
    void Set_Doll_withSpine(const SaveManager::SaveDollInfo& doll, engine::SkeletonAnimation*) override {
        engine::Debug::Log("DollObject: Set_Doll_withSpine world " + doll.m_strSlotKey + " (no doll model yet)");
    }
    void Set_CantSell(const std::string& shelfKey, bool canSell) override {
        if (DollShelf* shelf = DollShelf::OfWorkshop()) shelf->Set_CantSell(shelfKey, canSell);
    }
};

class RewardGuides : public RewardTutorial {
public:
    void Check_Condition(Condition condition, int count, bool tutoRightNow) override {
        TutorialManager::instance()->Check_Condition(static_cast<TutorialManager::TUTO_CONDITION>(condition), count,
                                                     tutoRightNow);
    }
    bool Start_Tutorial_Adventure() override {
        return TutorialManager::instance()->Start_Tutorial(TutorialManager::STATE::adventure, false);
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
            case HubPanel::Option: return &UI_Option::StaticType();
        }
        return nullptr;
    }
};

// The hall's order draws, answered by the kitchen area; a scene without one
// orders "Water_1" alone.
class KitchenRecipes : public KitchenMenu {
public:
    void Initialize_Recipe() override {
        if (Area_Kitchen* kitchen = Kitchen()) kitchen->Initialize_Recipe();
    }
    std::vector<int> Get_OrderMenu() override {
        if (Area_Kitchen* kitchen = Kitchen()) return kitchen->Get_OrderMenu();
        return Water() ? std::vector<int>{Water()} : std::vector<int>{};
    }
    int Get_RendomMenu() override {
        Area_Kitchen* kitchen = Kitchen();
        return kitchen ? kitchen->Get_RendomMenu() : Water();
    }
    int Get_Recipe_BookCode(int itemCode) override {
        Area_Kitchen* kitchen = Kitchen();
        return kitchen ? kitchen->Get_Recipe_BookCode(itemCode) : -1;
    }

private:
    static Area_Kitchen* Kitchen() {
        return engine::ComponentAs<Area_Kitchen>(AreaManager::instance()->Get_Area(AreaManager::Area_Flag::Kitchen));
    }
    static int Water() {
        auto water = ItemManager::instance()->Get_ItemInfo(std::string("Water_1"));
        return water ? water->m_iItemCode : 0;
    }
};

class SetDolls : public DollJudge {
public:
    int JudgeSetDoll(const SaveManager::SaveDollInfo& doll) override { return UI_DollMake::JudgeSetDoll(doll); }
    bool HoldsDoll(const std::optional<SaveManager::SaveDollInfo>& doll) override {
        return !UI_DollMake::IsEmpty(doll);
    }
};

// A seat's arrival asks the story, quests and tutorial above the hall.
class Visits : public VisitServices {
public:
    void Play_Story(const std::string& customer, const std::string& chapter, bool isHall, bool isChat) override {
        StoryManager::instance()->Play_Story(customer, chapter, isHall, isChat);
    }
    std::string QuestOwner(const std::string& code) override {
        auto row = QuestManager::instance()->Get_QuestData(code);
        return row ? row->Owner().value_or("") : std::string();
    }
    // TODO(story): chapters, offers and the daily quest come with the stories
    // and the quest engine: no chapter opens and no quest is offered.
    void Increase_Term() override { engine::Debug::Log("QuestManager: Increase_Term (no quest engine yet)"); }
    void CustomerCome() override {
        TutorialManager::instance()->Check_Condition(TutorialManager::TUTO_CONDITION::CUSTOMER_COME, 1, true);
    }
    // TODO(tutorial): the guided tutorial of the buff state comes with the tutorials.
    void Offer_BuffTutorial() override { engine::Debug::Log("TutorialManager: Start_Tutorial buff (no tutorial yet)"); }
    std::vector<std::string> Get_DollKey_inShelf() override {
        Area* area = AreaManager::instance()->Get_Area(AreaManager::Area_Flag::Doll_Create);
        auto* workshop = engine::ComponentAs<Area_Doll>(area);
        return workshop ? workshop->Get_DollKey_inShelf() : std::vector<std::string>{};
    }
    void Refresh_Shelves() override {
        if (DollShelf* index = DollShelf::OfWorkshop()) index->Load_Data();
        if (UI_Doll* doll = UIManager::instance()->Get_Panel<UI_Doll>()) doll->Reset_Shelf();
    }
};

SavedGeneralInfo s_generalInfo;
RunningSeason s_season;
RegistryItemCodes s_itemCodes;
ItemEventRouter s_itemEvents;
QuestAnswers s_quests;
PopupTexts s_texts;
SdkAds s_ads;
Store s_store;
Hall s_hall;
Online s_online;
Opening s_opening;
Title s_title;
Panels s_panels;
Tray s_tray;
Shops s_shops;
OnlineMenu s_onlineMenu;
Guides s_guides;
Stories s_stories;
BookAreas s_bookAreas;
BookChapters s_bookChapters;
Workshop s_workshop;
RewardStore s_rewardStore;
RewardSeason s_rewardSeason;
RewardQuests s_rewardQuests;
DollModel s_dollModel;
RewardGuides s_rewardGuides;
KitchenRecipes s_kitchenMenu;
SetDolls s_dollJudge;
Visits s_visits;

class Catalogue : public ShopRows {
public:
    std::shared_ptr<const MateriorShopData> Get_MateriorShopData(int itemCode) override {
        return StoreManager::instance()->Get_MateriorShopData(itemCode);
    }
    std::shared_ptr<const CurrencyShopData> Get_CurrencyShopData(int itemCode) override {
        return StoreManager::instance()->Get_CurrencyShopData(itemCode);
    }
    void Open_Shop(ItemManager::SHOP_TYPE type, const std::string& category) override {
        StoreManager::instance()->Open_Shop(type);
        if (!category.empty()) StoreManager::instance()->ChangeCategory(category);
    }
    void Open_Shop_forKitchenDisplay(int slotIndex) override {
        StoreManager::instance()->Open_Shop_forKitchenDisplay(slotIndex);
    }
};
Catalogue s_catalogue;

// What serving reports upwards.
class ServingReports : public ServingServices {
public:
    // TODO(story): daily quests and the doll quests come with the quest engine.
    void Increase_RequireCount_Daily(Daily type, const std::string& name, int count) override {
        engine::Debug::Log("QuestManager: Increase_RequireCount_Daily " + std::to_string(static_cast<int>(type)) +
                           " " + name + " " + std::to_string(count) + " (no daily quests yet)");
    }
    void Check_DollRandomQuest() override {
        engine::Debug::Log("QuestManager: Check_DollRandomQuest (no doll quests yet)");
    }
    // TODO(online): season stars come with the season pass.
    void Get_Star(int count) override {
        engine::Debug::Log("SeasonPassManager: Get_Star " + std::to_string(count) + " (no season pass yet)");
    }
    // TODO(tutorial): the serving conditions come with the tutorial.
    void Check_Condition(Tuto condition, int count, bool) override {
        engine::Debug::Log("TutorialManager: Check_Condition " +
                           std::string(condition == Tuto::SELL_ANY_TEA ? "SELL_ANY_TEA" : "FRESH_TEA") + " " +
                           std::to_string(count) + " (no tutorial yet)");
    }
    void Take_Dirty_toKitchen() override {
        engine::Debug::Log("TutorialManager: Take_Dirty_toKitchen (no tutorial yet)");
    }
};
ServingReports s_servingReports;

// The serving tray's drops onto the stations above the hall.
class TrayDrops : public TrayTargets {
public:
    bool WashLocked() override {
        UIManager* hub = UIManager::instance();
        auto* opening = engine::ComponentAs<Tutorial>(hub->UI_TUTO());
        return hub->IsTutorialActive() && opening && opening->m_currentTutoIndex < kWashOpenStep;
    }
    void After_Wash() override { TutorialManager::instance()->After_Wash(); }
    bool IsSink(engine::GameObject* object) override { return object && object->GetComponent<Wash>(); }
    void Set_Wash(engine::GameObject* sink, bool on) override {
        if (Wash* wash = sink ? sink->GetComponent<Wash>() : nullptr) wash->Set_Wash(on);
    }
    // TODO(tutorial): the tutorial customer (Tuto_HallCustomer) comes with the tutorial.
    bool ShelfShown() override { return ShelfScreen() != nullptr; }
    bool ReplaceDoll(const SaveManager::SaveDollInfo& doll, engine::Vector3 point, int traySlot) override {
        UI_DollShelf* shelf = ShelfScreen();
        return shelf && shelf->ReplaceDoll(doll, point.x, point.y, point.z, traySlot);
    }
    void Reset_LockCount() override {
        UI_Doll* doll = UIManager::instance()->Get_Panel<UI_Doll>();
        if (UI_DollShelf* shelf = doll ? doll->Shelf() : nullptr) shelf->Reset_LockCount();
    }

private:
    static constexpr int kWashOpenStep = 29;
    // The workshop's shelf screen while it is shown.
    static UI_DollShelf* ShelfScreen() {
        UI_Doll* doll = UIManager::instance()->Get_Panel<UI_Doll>();
        UI_DollShelf* shelf = doll ? doll->Shelf() : nullptr;
        return shelf && shelf->gameObject()->activeInHierarchy() ? shelf : nullptr;
    }
};
TrayDrops s_trayDrops;

// The kitchen's calls up: the shop's own where it has them; the rest are
// recorded and logged by the interface until their folders exist.
class KitchenCalls : public KitchenHooks {
public:
    void ChangeCategory(const std::string& category) override {
        KitchenHooks::ChangeCategory(category);
        StoreManager::instance()->ChangeCategory(category);
    }
    // TODO(shop): the after-purchase popup; TODO(story): the daily quest;
    // TODO(tutorial): OnClick_Cooking and GotoKitchen are recorded only.
    void Open_Shop_forKitchenDisplay(int display) override {
        KitchenHooks::Open_Shop_forKitchenDisplay(display);
        StoreManager::instance()->Open_Shop_forKitchenDisplay(display);
    }
    void After_Wash() override {
        KitchenHooks::After_Wash();
        TutorialManager::instance()->After_Wash();
    }
};
KitchenCalls s_kitchenCalls;

// TODO(tutorial): the tea bill asks the tutorials; until they exist none may start.
class BillGuides : public BillTutorials {};
BillGuides s_billGuides;

// TODO(production): the roaster sets m_isAuto and m_time.
class Roasting : public RoastingState {
public:
    bool IsManualRoastRunning() override {
        auto* room = engine::ComponentAs<Area_Roasting>(
            AreaManager::instance()->Get_Area(AreaManager::Area_Flag::Tea_Roasting));
        return room && room->Is_EnableArea() && !room->m_isAuto && room->m_time > 0.0f;
    }
};
Roasting s_roasting;
// TODO(tutorial): the opening tutorial after the terms; the stand-in logs.
TermsServices s_terms;

[[maybe_unused]] const bool s_bound = [] {
    BindPopupServices();
    BindMainScreenServices();
    BindNoteBookServices();
    BindOptionScreenServices();
    Provided<GeneralInfoService>::Bind(&s_generalInfo);
    Provided<SeasonService>::Bind(&s_season);
    Provided<ItemCodeService>::Bind(&s_itemCodes);
    Provided<ItemEvents>::Bind(&s_itemEvents);
    Provided<QuestQueries>::Bind(&s_quests);
    Provided<TextSource>::Bind(&s_texts);
    Provided<AdService>::Bind(&s_ads);
    Provided<ShopService>::Bind(&s_store);
    Provided<HallService>::Bind(&s_hall);
    Provided<OnlineService>::Bind(&s_online);
    Provided<TutorialService>::Bind(&s_opening);
    Provided<TitleServices>::Bind(&s_title);
    Provided<HubPanelTypes>::Bind(&s_panels);
    Provided<TrayService>::Bind(&s_tray);
    Provided<ShopScreens>::Bind(&s_shops);
    Provided<OnlineScreens>::Bind(&s_onlineMenu);
    Provided<TutorialHooks>::Bind(&s_guides);
    Provided<StoryScreens>::Bind(&s_stories);
    Provided<BookProduction>::Bind(&s_bookAreas);
    Provided<BookStories>::Bind(&s_bookChapters);
    Provided<DollScreens>::Bind(&s_workshop);
    Provided<RewardShop>::Bind(&s_rewardStore);
    Provided<RewardOnline>::Bind(&s_rewardSeason);
    Provided<RewardStory>::Bind(&s_rewardQuests);
    Provided<DollDressing>::Bind(&s_dollModel);
    Provided<RewardTutorial>::Bind(&s_rewardGuides);
    Provided<KitchenMenu>::Bind(&s_kitchenMenu);
    Provided<DollJudge>::Bind(&s_dollJudge);
    Provided<VisitServices>::Bind(&s_visits);
    Provided<ShopRows>::Bind(&s_catalogue);
    Provided<TrayTargets>::Bind(&s_trayDrops);
    Provided<KitchenHooks>::Bind(&s_kitchenCalls);
    Provided<BillTutorials>::Bind(&s_billGuides);
    Provided<ServingServices>::Bind(&s_servingReports);
    Provided<RoastingState>::Bind(&s_roasting);
    Provided<TermsServices>::Bind(&s_terms);
    return true;
}();

}  // namespace
