// Binds what the lower layers ask for: each folder binds the services it
// provides in its own registration function, called here in layer order (the
// order does not matter to the bindings, each of which fills its own slot, but
// a fixed one keeps start-up the same on every run). What stays here spans
// folders: an adapter that needs two or more folders above the interface's
// (or stands in for several, as serving's reports do), and the services
// game/main itself provides. It all runs before main(), from this file's one
// static initialiser, so the game, its tests and its benchmarks (each linking
// the game library whole) start with every service bound.
#include "engine/text/text.h"
#include "game/core/provided.h"
#include "game/dolls/area_doll.h"
#include "game/dolls/doll_object.h"
#include "game/dolls/spinning_services.h"
#include "game/dolls/adventure_services.h"
#include "game/dolls/dolls_bindings.h"
#include "game/dolls/spinning_inputs.h"
#include "game/dolls/ui_doll.h"
#include "game/dolls/ui_doll_shelf.h"
#include "game/dolls/ui_spinning.h"
#include "game/dolls/workshop_services.h"
#include "game/dolls/yarnbowl_services.h"
#include "game/hall/hall_bindings.h"
#include "game/hall/hall_customer_services.h"
#include "game/hall/serving_services.h"
#include "game/hall/today_menu.h"
#include "game/hall/today_menu_popup.h"
#include "game/hall/tray_services.h"
#include "game/hall/ui_hall.h"
#include "game/dolls/ui_adventure.h"
#include "game/items/item_services.h"
#include "game/items/items_bindings.h"
#include "game/main/game_manager.h"
#include "game/online/online_bindings.h"
#include "game/online/season_pass_manager.h"
#include "game/online/server_manager.h"
#include "game/production/area_kitchen.h"
#include "game/production/harvest_services.h"
#include "game/production/kitchen_services.h"
#include "game/production/production_bindings.h"
#include "game/production/roasting_services.h"
#include "game/production/station_panels.h"
#include "game/production/ui_harvest_services.h"
#include "game/production/wash.h"
#include "game/shop/package_controller.h"
#include "game/shop/shop_bindings.h"
#include "game/shop/shop_scroll.h"
#include "game/shop/store_clients.h"
#include "game/shop/store_manager.h"
#include "game/story/button_quest_chat.h"
#include "game/story/quest_manager.h"
#include "game/story/story_bindings.h"
#include "game/story/story_manager.h"
#include "game/story/story_services.h"
#include "game/tutorial/tutorial.h"
#include "game/tutorial/tutorial_bindings.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/book/book_bindings.h"
#include "game/ui/main/area.h"
#include "game/ui/main/area_manager.h"
#include "game/ui/main/area_title.h"
#include "game/ui/main/main_bindings.h"
#include "game/ui/main/ui_manager.h"
#include "game/ui/options/game_info.h"
#include "game/ui/options/option_bindings.h"
#include "game/ui/options/ui_option.h"
#include "game/ui/popups/popup_bindings.h"
#include "game/ui/widgets/ui_services.h"

namespace {

// ---- game/main's own ------------------------------------------------------

class Title : public TitleServices {
public:
    // The game manager is handed out as a plain engine::Component, so the title's layer gets its
    // host without knowing the GameManager type.
    engine::Component* EffectHost() override { return GameManager::instance(); }
    void Refresh_TodayMenuBoard(engine::GameObject* board) override {
        // A null board, or one without a UI_TodayMenu_Title, is passed over in silence.
        if (auto* title = board ? board->GetComponent<UI_TodayMenu_Title>() : nullptr) title->Refresh_Popup();
    }
    // The value is read from the controller at every call, so the title keeps no copy that could
    // go stale.
    float TodayMenuRemainingTime() override { return TodayMenuController::instance()->m_remainTime; }
    bool IsTodayMenuClosed(engine::GameObject* popup) override {
        auto* menu = popup ? popup->GetComponent<UI_TodayMenuPopup>() : nullptr;
        // Without a popup to ask, the answer is the interface's own default, not one invented
        // here. The TitleServices:: qualifier matters: an unqualified call would come back to this
        // override and recurse without end.
        return menu ? menu->IsTurnOff_UI() : TitleServices::IsTodayMenuClosed(popup);
    }
};

// Today's menu asks the story and the shop above the hall.
class TodayMenuCalls : public TodayMenuServices {
public:
    bool IsStoryPlaying() override { return StoryManager::instance()->IsStory(); }
    // The store reports whether everything is turned off, so the answer is turned round here. The
    // spinning station and the yarn bowl take the same IsTurnOff_All() as it stands; mind the
    // sense when moving code between them.
    bool IsShopOpen() override { return !StoreManager::instance()->IsTurnOff_All(); }
    // Works from the outside in: the shop, then its "Item" category, then the scroll to the item.
    // Keep that order, so that the scroll is asked for once the list it applies to has been
    // chosen.
    void Open_CurrencyShop(const std::string& itemName) override {
        StoreManager* store = StoreManager::instance();
        store->Open_Shop(ItemManager::SHOP_TYPE::currency);
        store->ChangeCategory("Item");
        store->ChangeScrollValue_ItemName_currency(itemName);
    }
};

// ---- adapters that span folders -------------------------------------------

// The item registry's events reach the hub (ui), the kitchen (production), the
// achievements (online) and the tutorial.
class ItemEventRouter : public ItemEvents {
public:
    // Refreshes the whole hub, not just the money; the give command relies on the same call to
    // show a new balance at once.
    void MoneyChanged() override { UIManager::instance()->Refresh(); }
    void SoulsCaught(int count) override {
        // The real count is handed on, so two souls caught together count as 2 in one call. The
        // customer and harvest conditions below report a fixed 1 per event instead.
        TutorialManager::instance()->Check_Condition(TutorialManager::TUTO_CONDITION::CATCH_OOL, count, true);
    }
    // The registry already speaks in Achievement values, so no name has to be looked up here,
    // unlike in the stations' Achive overrides below, which take text.
    void Achieved(Achievement id) override { ServerManager::instance()->Achive(id); }
    void IceTakenAway() override {
        Area* area = AreaManager::instance()->Get_Area(AreaManager::Area_Flag::Kitchen);
        // The area is looked up anew on each event and cast to its real type. If the kitchen area
        // is missing or is no Area_Kitchen, the cast gives null and the event has no effect.
        if (auto* kitchen = engine::ComponentAs<Area_Kitchen>(area)) kitchen->Initialize_Recipe();
    }
};

// The hub's station panels live in production, dolls, hall and tutorial.
class Panels : public HubPanelTypes {
public:
    // Gives the type of a panel and not a panel, so the hub can name panels of the folders above
    // it without including their headers. A new HubPanel value needs its own case here.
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
        // Reached only by a value that has no case above; the caller then gets no type at all.
        return nullptr;
    }
};

// Fetches the manager at each use instead of keeping the pointer. The adapters are bound before
// main(), so they must not depend on the quest manager existing at that point.
QuestManager* Quests() { return QuestManager::instance(); }

// A seat's arrival asks the story, quests and tutorial above the hall.
class Visits : public VisitServices {
public:
    std::string Open_Chapter(const std::string& customer) override {
        return StoryManager::instance()->Open_Chapter(customer);
    }
    std::string Open_ChatChapter(const std::string& customer) override {
        return StoryManager::instance()->Open_ChatChapter(customer);
    }
    void Set_TableItem(const std::string& animation, const std::string& item) override {
        StoryManager::instance()->Set_TableItem(animation, item);
    }
    // The four arguments go through unchanged and in the same order; the two flags are both bool,
    // so swapping them would still compile.
    void Play_Story(const std::string& customer, const std::string& chapter, bool isHall, bool isChat) override {
        StoryManager::instance()->Play_Story(customer, chapter, isHall, isChat);
    }
    void Increase_Term() override { Quests()->Increase_Term(); }
    bool Can_Quest() override { return Quests()->Can_Quest(); }
    std::string Get_QuestCode() override { return Quests()->Get_QuestCode(); }
    bool Can_RepeatQuest() override { return Quests()->Can_RepeatQuest(); }
    std::string Get_RandomQuestCode() override { return Quests()->Get_RandomQuestCode(); }
    std::string QuestOwner(const std::string& code) override {
        auto row = Quests()->Get_QuestData(code);
        // An unknown quest code and a quest whose row names no owner both come back as an empty
        // string, so the caller cannot tell the two apart.
        return row ? row->Owner().value_or("") : std::string();
    }
    void Add_Quest(const std::string& code) override { Quests()->Add_Quest(code); }
    void Init_MainTerm() override { Quests()->Init_MainTerm(); }
    void Init_RepeatTerm() override { Quests()->Init_RepeatTerm(); }
    // The hall passes the feature as a bare number, which is cast straight to QuestManager::OPEN.
    // The number must therefore be one of that enum's values; renumbering OPEN changes what
    // existing callers ask for.
    bool CanUseHere(int feature) override { return Quests()->CanUseHere(static_cast<QuestManager::OPEN>(feature)); }
    int Get_DailyQuestMenu() override { return Quests()->Get_DailyQuestMenu(); }
    bool Init_QuestChat(engine::GameObject* balloon, const std::string& questCode, int seat, bool isLeft,
                        int itemCode) override {
        // False means there was no balloon to put the chat on. Nothing has been added or set up in
        // that case.
        if (!balloon) return false;
        auto* chat = balloon->GetComponent<ButtonQuestChat>();
        // The component is added on first use and found again afterwards, so a balloon used for a
        // second quest still has one ButtonQuestChat, which Init below sets up afresh.
        if (!chat) chat = balloon->AddComponent<ButtonQuestChat>();
        chat->Init(questCode, seat, isLeft, itemCode);
        return true;
    }
    void CustomerCome() override {
        TutorialManager::instance()->Check_Condition(TutorialManager::TUTO_CONDITION::CUSTOMER_COME, 1, true);
    }
    // TODO(tutorial): the guided tutorial of the buff state comes with the tutorials.
    void Offer_BuffTutorial() override { engine::Debug::Log("TutorialManager: Start_Tutorial buff (no tutorial yet)"); }
    std::vector<std::string> Get_DollKey_inShelf() override {
        Area* area = AreaManager::instance()->Get_Area(AreaManager::Area_Flag::Doll_Create);
        auto* workshop = engine::ComponentAs<Area_Doll>(area);
        // With no workshop area the list is empty, which looks to the caller the same as a shelf
        // without dolls.
        return workshop ? workshop->Get_DollKey_inShelf() : std::vector<std::string>{};
    }
    // The dolls are held in two places, the storage index and the shelf screen, and both have to
    // follow the save. The index is reloaded first and the screen reset after it. Either may be
    // absent and is then skipped, so a change must be saved before this is called.
    void Refresh_Shelves() override {
        if (DollShelf* index = DollShelf::OfWorkshop()) index->Load_Data();
        if (UI_Doll* doll = UIManager::instance()->Get_Panel<UI_Doll>()) doll->Reset_Shelf();
    }
};

// The game guide's shortcuts ask the quests' feature gates.
class Guides : public GuideServices {
public:
    bool CanUseHere(Feature feature) override {
        using OPEN = QuestManager::OPEN;
        // Features are matched to the quests' gates one by one, so the guide's enum may be ordered
        // and numbered as it likes. WorkshopCalls below casts instead and has no such freedom.
        switch (feature) {
            case Feature::Harvest: return Quests()->CanUseHere(OPEN::HARVEST);
            case Feature::MakeDoll: return Quests()->CanUseHere(OPEN::MAKE_DOLL);
            case Feature::FixDoll: return Quests()->CanUseHere(OPEN::FIX_DOLL);
            case Feature::Adventure: return Quests()->CanUseHere(OPEN::ADVENTURE);
            case Feature::Spinning: return Quests()->CanUseHere(OPEN::SPINNING);
        }
        // A feature without a case counts as locked.
        return false;
    }
    void Open_DollScreen(bool repair) override {
        UI_Doll* hub = UIManager::instance()->Get_Panel<UI_Doll>();
        // With no doll panel to be had, the shortcut does nothing.
        if (!hub) return;
        // Goes through the panel's own click handlers, so the shortcut does what a press on the
        // fix or create button would do, with whatever checks those handlers make.
        if (repair)
            hub->OnClick_DollFix();
        else
            hub->OnClick_DollCreate();
    }
};

// The doll workshop's gates, shops and tutorial hooks.
class WorkshopCalls : public WorkshopServices {
public:
    bool CanUseHere(Feature feature) override {
        // The cast goes by number, so every WorkshopServices::Feature must have the same value as
        // its counterpart in QuestManager::OPEN. A value added or moved in one enum has to be
        // matched in the other, since the compiler will not notice a difference.
        return Quests()->CanUseHere(static_cast<QuestManager::OPEN>(static_cast<int>(feature)));
    }
    void Check_DollRandomQuest() override { Quests()->Check_DollRandomQuest(); }
    void Open_CurrencyShop(const std::string& subCategory, const std::string& scrollTo) override {
        StoreManager* store = StoreManager::instance();
        store->Open_Shop(ItemManager::SHOP_TYPE::currency);
        store->ChangeCategory("Item");
        store->ChangeSubCategory("Item", subCategory);
        // An empty scrollTo means no particular item is wanted: the shop then stays where the
        // choice of subcategory left it.
        if (!scrollTo.empty()) store->ChangeScrollValue_ItemName_currency(scrollTo);
    }
    void Open_SpecialShop() override { StoreManager::instance()->Open_SpecialShop(); }
    void Open_DollDeco() override { StoreManager::instance()->Open_DollDeco(); }
    void Open_DollDecoShop() override { StoreManager::instance()->Open_DollDecoShop(); }
    // This asks about IsTurnOff_Shop(), not the IsTurnOff_All() used for today's menu, spinning
    // and the yarn bowl; the two are separate questions to the store and should not be swapped for
    // one another.
    bool IsTurnOff_Shop() override { return StoreManager::instance()->IsTurnOff_Shop(); }
    bool IsTuto() override { return TutorialManager::instance()->IsTuto(); }
    // TODO(tutorial): the doll tutorial's hooks and the opening's jump come with the tutorial.
    void Tutorial_Hook(Hook hook) override {
        static const char* const kNames[] = {"OnClick_DollCreate", "OnClick_Doll", "OnClick_Lock"};
        engine::Debug::Log(std::string("TutorialManager: ") + kNames[static_cast<int>(hook)] + " (no tutorial yet)");
    }
    int OpeningStep() override {
        auto* opening = engine::ComponentAs<Tutorial>(UIManager::instance()->UI_TUTO());
        // If the hub's tutorial panel is missing or of another type the step is 0, the same as an
        // opening that stands at index 0.
        return opening ? opening->m_currentTutoIndex : 0;
    }
    void Opening_ToDollMake() override {
        engine::Debug::Log("Tutorial: the opening's doll-making page (no opening pages yet)");
    }
};

// What serving reports upwards.
class ServingReports : public ServingServices {
public:
    void Increase_RequireCount_Daily(Daily type, const std::string& name, int count) override {
        Quests()->Increase_RequireCount_Daily(static_cast<QuestManager::TYPE>(type), name, count);
    }
    void Check_DollRandomQuest() override { Quests()->Check_DollRandomQuest(); }
    void Get_Star(int count) override { SeasonPassManager::instance()->Get_Star(count); }
    // TODO(tutorial): the serving conditions come with the tutorial.
    void Check_Condition(Tuto condition, int count, bool) override {
        engine::Debug::Log("TutorialManager: Check_Condition " +
                           std::string(condition == Tuto::SELL_ANY_TEA ? "SELL_ANY_TEA" : "FRESH_TEA") + " " +
                           std::to_string(count) + " (no tutorial yet)");
    }
    void Take_Dirty_toKitchen() override {
        engine::Debug::Log("TutorialManager: Take_Dirty_toKitchen (no tutorial yet)");
    }
    void Count_CatchOol() override {
        PackageController::instance()->Set_Count_fromSaveData(PackageController::TYPE::CATCH_OOL);
    }
};

// The serving tray's drops onto the stations above the hall.
class TrayDrops : public TrayTargets {
public:
    bool WashLocked() override {
        UIManager* hub = UIManager::instance();
        auto* opening = engine::ComponentAs<Tutorial>(hub->UI_TUTO());
        // The sink is locked only when all three hold: the hub says a tutorial is active, its
        // panel really is the opening Tutorial, and that opening has not reached the wash step. If
        // any of them fails the sink is open, so ordinary play is not held up by a leftover step
        // index.
        return hub->IsTutorialActive() && opening && opening->m_currentTutoIndex < kWashOpenStep;
    }
    void After_Wash() override { TutorialManager::instance()->After_Wash(); }
    // GetComponent's pointer becomes the answer: any object carrying a Wash is a sink, and a null
    // object is not.
    bool IsSink(engine::GameObject* object) override { return object && object->GetComponent<Wash>(); }
    void Set_Wash(engine::GameObject* sink, bool on) override {
        // An object that is no sink is ignored, so the tray may call this for whatever lies under
        // the drag, for instance to switch off a sink it has already left.
        if (Wash* wash = sink ? sink->GetComponent<Wash>() : nullptr) wash->Set_Wash(on);
    }
    // TODO(tutorial): the tutorial customer (Tuto_HallCustomer) comes with the tutorial.
    bool ShelfShown() override { return ShelfScreen() != nullptr; }
    // Returns false without touching anything when the shelf screen is hidden or missing, so a
    // doll dropped at that spot is not placed on a shelf the player cannot see. Otherwise the
    // shelf itself decides and its answer is returned.
    bool ReplaceDoll(const SaveManager::SaveDollInfo& doll, engine::Vector3 point, int traySlot) override {
        UI_DollShelf* shelf = ShelfScreen();
        return shelf && shelf->ReplaceDoll(doll, point.x, point.y, point.z, traySlot);
    }
    void Reset_LockCount() override {
        UI_Doll* doll = UIManager::instance()->Get_Panel<UI_Doll>();
        // Asks the panel for its shelf directly and not through ShelfScreen(), so the lock count
        // is reset even while the shelf is hidden. Using the helper here would lose the reset in
        // that case.
        if (UI_DollShelf* shelf = doll ? doll->Shelf() : nullptr) shelf->Reset_LockCount();
    }

private:
    // The first step of the opening at which the sink accepts cups. The comparison in WashLocked
    // is strict: at index 28 the sink is locked, at 29 it is open.
    static constexpr int kWashOpenStep = 29;
    // The workshop's shelf screen while it is shown.
    static UI_DollShelf* ShelfScreen() {
        // Three things must be there in turn: the doll panel, its shelf, and the shelf being
        // visible. A failure at any stage gives null, so callers need a single check.
        UI_Doll* doll = UIManager::instance()->Get_Panel<UI_Doll>();
        UI_DollShelf* shelf = doll ? doll->Shelf() : nullptr;
        // activeInHierarchy is also false when only a parent is switched off, so a shelf inside a
        // closed workshop panel counts as not shown.
        return shelf && shelf->gameObject()->activeInHierarchy() ? shelf : nullptr;
    }
};

// The kitchen's calls up: the shop's own where it has them; the rest are
// recorded and logged by the interface until their folders exist.
class KitchenCalls : public KitchenHooks {
public:
    void ChangeCategory(const std::string& category) override {
        // The base goes first and is called by its qualified name: that keeps its record of the
        // call, and avoids this override calling itself. The other overrides of this class follow
        // the same pattern.
        KitchenHooks::ChangeCategory(category);
        StoreManager::instance()->ChangeCategory(category);
    }
    void Init_Popup(int itemCode) override {
        KitchenHooks::Init_Popup(itemCode);
        // The kitchen knows items by code and the shop's popup by variable name, so the code is
        // translated here. For a code the registry does not know, the call is still recorded but
        // no popup is opened.
        if (ItemManager::ItemInfoPtr item = ItemManager::instance()->Get_ItemInfo(itemCode))
            StoreManager::instance()->Init_Popup(item->m_strVariableName, false);
    }
    // TODO(tutorial): OnClick_Cooking and GotoKitchen are recorded only.
    void Open_Shop_forKitchenDisplay(int display) override {
        KitchenHooks::Open_Shop_forKitchenDisplay(display);
        StoreManager::instance()->Open_Shop_forKitchenDisplay(display);
    }
    void Increase_RequireCount_Daily(const std::string& variableName, int amount) override {
        KitchenHooks::Increase_RequireCount_Daily(variableName, amount);
        // The kitchen's counts are filed under TYPE::None, with the variable name telling what was
        // made; the garden, roasting and adventure adapters each give a kind of their own.
        Quests()->Increase_RequireCount_Daily(QuestManager::TYPE::None, variableName, amount);
    }
    void After_Wash() override {
        KitchenHooks::After_Wash();
        // This is the same tutorial call that TrayDrops::After_Wash makes, so a wash advances the
        // tutorial alike whether the kitchen or the tray reports it.
        TutorialManager::instance()->After_Wash();
    }
};

// The garden's calls upward. Each keeps the base's record line, so a scripted
// play shows what the garden asked even where the call below has no effect yet.
class HarvestCalls : public HarvestHooks {
public:
    void Check_ClearQuest(const std::string& code) override {
        HarvestHooks::Check_ClearQuest(code);
        Quests()->Check_ClearQuest(code);
    }
    void Increase_RequireCount_Daily(Daily type, const std::string& variableName, int count) override {
        HarvestHooks::Increase_RequireCount_Daily(type, variableName, count);
        Quests()->Increase_RequireCount_Daily(
            type == Daily::Harvest ? QuestManager::TYPE::Harvest : QuestManager::TYPE::Dry, variableName, count);
    }
    void Set_HanaData(const std::string& chapter, const std::string& counter) override {
        HarvestHooks::Set_HanaData(chapter, counter);
        StoryManager::instance()->Set_HanaData(chapter, counter);
    }
    bool CanDisplayStory(const std::string& customer, const std::string& chapter) override {
        HarvestHooks::CanDisplayStory(customer, chapter);
        return StoryManager::instance()->CanDisplayStory(customer, chapter);
    }
    void Init_Popup(const std::string& variableName, bool isFirst) override {
        HarvestHooks::Init_Popup(variableName, isFirst);
        StoreManager::instance()->Init_Popup(variableName, isFirst);
    }
    // The currency shop on the garden's packages, scrolled to the item.
    void Open_PackageShop(const std::string& itemName) override {
        HarvestHooks::Open_PackageShop(itemName);
        StoreManager* store = StoreManager::instance();
        store->Open_Shop(ItemManager::SHOP_TYPE::currency);
        store->ChangeCategory("package");
        store->ChangeSubCategory("package", "harvest");
        store->ChangeScrollValue_ItemName_currency(itemName);
    }
    void Set_Count_Harvest() override {
        HarvestHooks::Set_Count_Harvest();
        PackageController::instance()->Set_Count_fromSaveData(PackageController::TYPE::HARVEST);
    }
    void Get_Star_forPopup(int count, engine::Vector3 position) override {
        HarvestHooks::Get_Star_forPopup(count, position);
        SeasonPassManager::instance()->Get_Star_forPopup(count, position);
    }
    void Achive(const std::string& achievement) override {
        HarvestHooks::Achive(achievement);
        if (std::optional<Achievement> id = GardenAchievement(achievement))
            ServerManager::instance()->Achive(*id);
        else
            engine::Debug::LogWarning("HarvestCalls: no achievement is named " + achievement);
    }
    void Clear_Harvest() override {
        HarvestHooks::Clear_Harvest();
        TutorialManager::instance()->Check_Condition(TutorialManager::TUTO_CONDITION::CLEAR_HARVEST, 1, true);
    }
    std::string Get_Time_FromData(const std::string& adventureCode) override {
        return UI_Adventure::Get_Time_FromData(adventureCode);
    }
};

// The roasting station's calls: achievements, analytics, the daily quest of
// kind Roast and the shop's popup and timed packages.
class RoastingCalls : public RoastingHooks {
public:
    void Achive(const std::string& achievement) override {
        RoastingHooks::Achive(achievement);
        const std::string_view prefix = "ROASTING";
        const int n = achievement.starts_with(prefix) ? engine::ParseIntOr(achievement.substr(prefix.size()), 0) : 0;
        if (n >= 1 && n <= 8)
            ServerManager::instance()->Achive(static_cast<Achievement>(static_cast<int>(Achievement::ROASTING1) + n - 1));
        else
            engine::Debug::LogWarning("RoastingCalls: no achievement is named " + achievement);
    }
    void Analytics(const std::string& event, const std::string& page, const std::string& content) override {
        RoastingHooks::Analytics(event, page, content);
        ServerManager::instance()->Analytics(event, page, content);
    }
    void Increase_RequireCount_Daily(const std::string& variableName, int count) override {
        RoastingHooks::Increase_RequireCount_Daily(variableName, count);
        Quests()->Increase_RequireCount_Daily(QuestManager::TYPE::Roast, variableName, count);
    }
    void Init_Popup(const std::string& variableName, int type) override {
        RoastingHooks::Init_Popup(variableName, type);
        StoreManager::instance()->Init_Popup(variableName, type != 0);
    }
    void Init_PackageUI(int type, int index) override {
        RoastingHooks::Init_PackageUI(type, index);
        PackageController::instance()->Init_PackageUI(static_cast<PackageController::TYPE>(type), index != 0);
    }
    void Clear_UI() override {
        RoastingHooks::Clear_UI();
        PackageController::instance()->Clear_UI();
    }
    void Init_LeafWidget(engine::GameObject* widget, int itemCode) override {
        RoastingHooks::Init_LeafWidget(widget, itemCode);
        auto* slot = widget ? widget->GetComponent<Slot_SpinningAdd>() : nullptr;
        if (!slot) {
            engine::Debug::LogWarning("RoastingCalls: the leaf has no Slot_SpinningAdd; leaf " +
                                      std::to_string(itemCode) + " is not drawn");
            return;
        }
        slot->Initialize(itemCode);
    }
};

// The harvest screen's calls: adventures' lock, the shops' tabs, the garden's
// timed offers and the tutorial's harvest steps.
class HarvestScreenCalls : public HarvestScreenHooks {
public:
    bool CanUseAdventure() override { return Quests()->CanUseHere(QuestManager::OPEN::ADVENTURE); }
    void Open_Shop(const std::string& shopName, const std::string& category, const std::string& subCategory) override {
        HarvestScreenHooks::Open_Shop(shopName, category, subCategory);
        StoreManager* store = StoreManager::instance();
        store->Open_Shop(shopName);
        store->ChangeCategory(category);
        store->ChangeSubCategory(category, subCategory);
    }
    void Init_PackageUI() override {
        HarvestScreenHooks::Init_PackageUI();
        PackageController::instance()->Init_PackageUI(PackageController::TYPE::HARVEST, false);
    }
    void Clear_PackageUI() override {
        HarvestScreenHooks::Clear_PackageUI();
        PackageController::instance()->Clear_UI();
    }
    void OnClick_Plus() override {
        HarvestScreenHooks::OnClick_Plus();
        TutorialManager::instance()->OnClick_Plus();
    }
    void Clear_Plant() override {
        HarvestScreenHooks::Clear_Plant();
        TutorialManager::instance()->Clear_Plant();
    }
    void OnClick_Buff() override {
        HarvestScreenHooks::OnClick_Buff();
        TutorialManager::instance()->OnClick_Buff();
    }
    void OnClick_TimeBuff() override {
        HarvestScreenHooks::OnClick_TimeBuff();
        TutorialManager::instance()->OnClick_TimeBuff();
    }
};

// The spinning station's calls: achievements and analytics, the quests'
// clear checks, the shop's screens and timed packages, the tutorial's hooks.
class SpinningCalls : public SpinningHooks {
public:
    void Achive(const std::string& achievement) override {
        SpinningHooks::Achive(achievement);
        if (std::optional<Achievement> id = SpinningAchievement(achievement))
            ServerManager::instance()->Achive(*id);
        else
            engine::Debug::LogWarning("SpinningCalls: no achievement is named " + achievement);
    }
    void Analytics(const std::string& event, const std::string& page, const std::string& content) override {
        SpinningHooks::Analytics(event, page, content);
        ServerManager::instance()->Analytics(event, page, content);
    }
    void Check_ClearQuest(const std::string& questCode) override {
        SpinningHooks::Check_ClearQuest(questCode);
        Quests()->Check_ClearQuest(questCode);
    }
    bool IsStoreTurnOff_All() override { return StoreManager::instance()->IsTurnOff_All(); }
    void Init_PackageUI_CatchOol() override {
        SpinningHooks::Init_PackageUI_CatchOol();
        PackageController::instance()->Init_PackageUI(PackageController::TYPE::CATCH_OOL, false);
    }
    void Clear_PackageUI() override {
        SpinningHooks::Clear_PackageUI();
        PackageController::instance()->Clear_UI();
    }
    bool IsTuto() override { return TutorialManager::instance()->IsTuto(); }
    bool Start_Tutorial(const std::string& name, bool isSpinnArea) override {
        SpinningHooks::Start_Tutorial(name, isSpinnArea);
        const std::optional<TutorialManager::STATE> state = TutorialManager::StateNamed(name);
        if (!state) {
            engine::Debug::LogWarning("SpinningCalls: no tutorial is named " + name);
            return false;
        }
        return TutorialManager::instance()->Start_Tutorial(*state, isSpinnArea);
    }
    void Select_AllThread() override {
        SpinningHooks::Select_AllThread();
        TutorialManager::instance()->Select_AllThread();
    }
    void Select_Thread() override {
        SpinningHooks::Select_Thread();
        TutorialManager::instance()->Select_Thread();
    }
    void Select_Ool() override {
        SpinningHooks::Select_Ool();
        TutorialManager::instance()->Select_Ool();
    }
    void Take_Reward(int itemCode) override {
        SpinningHooks::Take_Reward(itemCode);
        TutorialManager::instance()->Take_Reward(itemCode);
    }
    void Check_Condition_MakeFirstRepair() override {
        SpinningHooks::Check_Condition_MakeFirstRepair();
        TutorialManager::instance()->Check_Condition(TutorialManager::TUTO_CONDITION::MAKE_FIRST_REPAIR, 1, true);
    }
};

// The adventure screen's calls: the quests, Hana's chapters, the interior
// catalogue, the season pass, the achievements and the repair tutorial.
class AdventureCalls : public AdventureHooks {
public:
    void Check_ClearQuest(const std::string& questCode) override {
        AdventureHooks::Check_ClearQuest(questCode);
        Quests()->Check_ClearQuest(questCode);
    }
    void Increase_RequireCount_Daily(const std::string& adventureCode, int count) override {
        AdventureHooks::Increase_RequireCount_Daily(adventureCode, count);
        Quests()->Increase_RequireCount_Daily(QuestManager::TYPE::Adventure, adventureCode, count);
    }
    bool IsOpen(const std::string& customer, const std::string& chapter) override {
        // In this class the questions, such as this one, go straight to their manager without a
        // record line, while the calls that change or start something are recorded first.
        return StoryManager::instance()->IsOpen(customer, chapter);
    }
    void Set_HanaData(const std::string& chapter, const std::string& counter) override {
        AdventureHooks::Set_HanaData(chapter, counter);
        StoryManager::instance()->Set_HanaData(chapter, counter);
    }
    bool CanDisplayStory(const std::string& customer, const std::string& chapter) override {
        return StoryManager::instance()->CanDisplayStory(customer, chapter);
    }
    std::vector<int> Get_InteriorShopItemCodesData() override {
        return StoreManager::instance()->Get_InteriorShopItemCodesData();
    }
    // Returned by value, so the caller holds a copy that does not follow a later change of season.
    std::string CurrentSeasonCode() override { return SeasonPassManager::instance()->m_currentSeasonCode; }
    void Get_Star_forPopup(int count) override {
        AdventureHooks::Get_Star_forPopup(count);
        SeasonPassManager::instance()->Get_Star_forPopup(count);
    }
    void Achive(const std::string& achievement) override {
        AdventureHooks::Achive(achievement);
        // AdventureAchievement is this screen's own name lookup; an unknown name ends in the
        // warning below and no report to the server.
        if (std::optional<Achievement> id = AdventureAchievement(achievement))
            ServerManager::instance()->Achive(*id);
        else
            engine::Debug::LogWarning("AdventureCalls: no achievement is named " + achievement);
    }
    void Check_Condition_MakeFirstRepair() override {
        AdventureHooks::Check_Condition_MakeFirstRepair();
        TutorialManager::instance()->Check_Condition(TutorialManager::TUTO_CONDITION::MAKE_FIRST_REPAIR, 1, true);
    }
    bool Start_Tutorial(const std::string& name) override {
        AdventureHooks::Start_Tutorial(name);
        const std::optional<TutorialManager::STATE> state = TutorialManager::StateNamed(name);
        if (!state) {
            engine::Debug::LogWarning("AdventureCalls: no tutorial is named " + name);
            return false;
        }
        // The second argument says whether the call comes from the spinning area. Here it is
        // always false, where SpinningCalls passes on what it was told.
        return TutorialManager::instance()->Start_Tutorial(*state, false);
    }
};

// The yarn bowl's prizes that are packs, and its back key, reach the shop.
// The shops the quest page's how-to button opens.
class QuestPageShops : public StoryShops {
public:
    void Open_Shop(int shopType, const std::string& category, const std::string& subCategory) override {
        StoreManager* store = StoreManager::instance();
        // The quest page hands the shop over as a number, which must be a value of
        // ItemManager::SHOP_TYPE.
        store->Open_Shop(static_cast<ItemManager::SHOP_TYPE>(shopType));
        store->ChangeCategory(category);
        store->ChangeSubCategory(category, subCategory);
    }
    void Open_CurrencyShop(const std::string& category, const std::string& subCategory,
                           const std::string& scrollTo) override {
        // Reuses Open_Shop above for the first three steps. The shop type is turned into an int
        // and back on the way, which loses nothing, and the scroll follows once shop, category and
        // subcategory are set.
        Open_Shop(static_cast<int>(ItemManager::SHOP_TYPE::currency), category, subCategory);
        StoreManager::instance()->ChangeScrollValue_ItemName_currency(scrollTo);
    }
    void Open_SpecialShop() override { StoreManager::instance()->Open_SpecialShop(); }
};

// Lets the yarn bowl treat a prize that is a pack differently from a plain item: it can ask
// Is_PackDollItem first and hand the code and count to Pack_DollItems. The store's state is passed
// on unturned, so true means that all of it is closed.
class YarnbowlStore : public YarnbowlShop {
public:
    bool Is_PackDollItem(int itemCode) override { return StoreManager::instance()->Is_PackDollItem(itemCode); }
    bool Pack_DollItems(int itemCode, int count) override {
        return StoreManager::instance()->Pack_DollItems(itemCode, count);
    }
    bool IsTurnOff_All() override { return StoreManager::instance()->IsTurnOff_All(); }
};

// The purchase manager's question which store installed the game.
class CarrierMarket : public StoreMarket {
public:
    bool Is_Onestore() override { return GameManager::instance()->Get_Market() == GameManager::Market::Onestore; }
};

// The offers' question to the tutorials.
class PackageTutorialCalls : public PackageTutorials {
public:
    bool Clear_AllTuto() override { return TutorialManager::instance()->Clear_AllTuto(); }
};

void BindGameServices() {
    BindItemsServices();
    BindPopupServices();
    BindMainScreenServices();
    BindNoteBookServices();
    BindOptionScreenServices();
    BindHallServices();
    BindProductionServices();
    BindDollsServices();
    BindStoryServices();
    BindShopServices();
    BindOnlineServices();
    BindTutorialServices();

    Provided<TitleServices>::BindStatic<Title>();
    Provided<PackageTutorials>::BindStatic<PackageTutorialCalls>();
    Provided<StoreMarket>::BindStatic<CarrierMarket>();
    Provided<ItemEvents>::BindStatic<ItemEventRouter>();
    Provided<HubPanelTypes>::BindStatic<Panels>();
    Provided<VisitServices>::BindStatic<Visits>();
    Provided<GuideServices>::BindStatic<Guides>();
    Provided<WorkshopServices>::BindStatic<WorkshopCalls>();
    Provided<StoryShops>::BindStatic<QuestPageShops>();
    Provided<ServingServices>::BindStatic<ServingReports>();
    Provided<TrayTargets>::BindStatic<TrayDrops>();
    Provided<KitchenHooks>::BindStatic<KitchenCalls>();
    Provided<HarvestHooks>::BindStatic<HarvestCalls>();
    Provided<RoastingHooks>::BindStatic<RoastingCalls>();
    Provided<HarvestScreenHooks>::BindStatic<HarvestScreenCalls>();
    Provided<TodayMenuServices>::BindStatic<TodayMenuCalls>();
    Provided<SpinningHooks>::BindStatic<SpinningCalls>();
    Provided<AdventureHooks>::BindStatic<AdventureCalls>();
    Provided<YarnbowlShop>::BindStatic<YarnbowlStore>();
}

// The comma expression runs the void function and then yields true, which gives the initialiser a
// value; the flag itself is not read. Static objects of other source files may not be built yet at
// this moment, so a binding function should do no more than fill its slots and should leave
// managers, saves and scenes alone.
[[maybe_unused]] const bool s_bound = (BindGameServices(), true);

}  // namespace
