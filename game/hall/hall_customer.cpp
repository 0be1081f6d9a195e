#include "game/hall/hall_customer.h"

#include <algorithm>

#include "engine/math/mathf.h"
#include "engine/math/random.h"
#include "engine/skeleton/skeleton.h"
#include "engine/text/text.h"
#include "engine/world/world_audio.h"
#include "engine/world/world_camera.h"
#include "engine/world/world_render.h"
#include "game/core/core_services.h"
#include "game/core/database_manager.h"
#include "game/core/language_manager.h"
#include "game/core/provided.h"
#include "game/core/resource_manager.h"
#include "game/core/time_manager.h"
#include "game/hall/area_hall.h"
#include "game/hall/hall_bill.h"
#include "game/hall/hall_bill_popup.h"
#include "game/hall/hall_coster.h"
#include "game/hall/hall_customer_services.h"
#include "game/hall/hall_services.h"
#include "game/hall/inventory.h"
#include "game/hall/serving_services.h"
#include "game/hall/ui_hall.h"
#include "game/items/item_manager.h"
#include "game/items/item_services.h"
#include "game/ui/book/ui_book.h"
#include "game/ui/main/input_manager.h"
#include "game/ui/main/main_services.h"
#include "game/ui/main/ui_main.h"
#include "game/ui/main/ui_manager.h"
#include "game/ui/popups/get_toast_effect.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/popups/reward_services.h"
#include "game/ui/widgets/constant.h"

ENGINE_REGISTER(Hall_Customer) {
    t.Field("m_UI_Hall", &Hall_Customer::m_UI_Hall);
    t.Field("m_iIndexNum", &Hall_Customer::m_iIndexNum);
    t.Field("m_iMenuCode", &Hall_Customer::m_iMenuCode);
    t.Field("m_strDollCode", &Hall_Customer::m_strDollCode);
    t.Field("m_strDollName", &Hall_Customer::m_strDollName);
    t.Field("m_iDollCodes", &Hall_Customer::m_iDollCodes);
    t.Field("m_area_Hall", &Hall_Customer::m_area_Hall);
    t.Field("m_eState", &Hall_Customer::m_eState);
    t.Field("m_ool", &Hall_Customer::m_ool);
    t.Field("m_toastEffect", &Hall_Customer::m_toastEffect);
    t.Field("m_eFeel", &Hall_Customer::m_eFeel);
    t.Field("m_isQuest", &Hall_Customer::m_isQuest);
    t.Field("m_isStory", &Hall_Customer::m_isStory);
    t.Field("m_isStory_ing", &Hall_Customer::m_isStory_ing);
    t.Field("m_iCustomerKind", &Hall_Customer::m_iCustomerKind);
    t.Field("m_Sfx", &Hall_Customer::m_Sfx);
    t.Field("m_isOol", &Hall_Customer::m_isOol);
    t.Field("m_fOrderTimeOne", &Hall_Customer::m_fOrderTimeOne);
    t.Field("m_fTimeDelta", &Hall_Customer::m_fTimeDelta);
    t.Field("m_iMenuPrice", &Hall_Customer::m_iMenuPrice);
    t.Field("m_spine", &Hall_Customer::m_spine);
    t.Field("m_iCupCode", &Hall_Customer::m_iCupCode);
    t.Field("m_iTeaCode", &Hall_Customer::m_iTeaCode);
    t.Field("m_coster", &Hall_Customer::m_coster);
    t.Field("m_feelbase", &Hall_Customer::m_feelbase);
    t.Field("m_storyStartButton", &Hall_Customer::m_storyStartButton);
    t.Field("m_spriteFeel", &Hall_Customer::m_spriteFeel);
    t.Field("m_eMenuCheck", &Hall_Customer::m_eMenuCheck);
    t.Field("m_isGetMenu", &Hall_Customer::m_isGetMenu);
    t.Field("m_isGetDoll", &Hall_Customer::m_isGetDoll);
    t.Field("m_isRightDoll", &Hall_Customer::m_isRightDoll);
    t.Field("m_fSaveTime", &Hall_Customer::m_fSaveTime);
    t.Field("m_chapterName", &Hall_Customer::m_chapterName);
    t.Field("m_isTakeReaction", &Hall_Customer::m_isTakeReaction);
    t.Field("m_fTakeTime", &Hall_Customer::m_fTakeTime);
    t.Field("m_isTakePresent", &Hall_Customer::m_isTakePresent);
    t.Field("m_isChat", &Hall_Customer::m_isChat);
}

namespace {
using State = Hall_Customer::State;

constexpr const char* kStateNames[] = {"ENTER", "WAIT", "EAT", "TAKE", "OUT", "REJECT", "Happy", "Dirty", "Empty"};
constexpr const char* kMenuCheckNames[] = {"Good_tea",  "Happy_tea", "Miss_Tea",     "Miss_Ice",       "Miss_Hot",
                                           "Miss_Non",  "Miss_Nothing", "Miss_doll", "Good_doll",      "Happy_doll",
                                           "Present",   "SpecialPresent", "Sick"};
constexpr const char* kAnimationNames[] = {
    "idle",          "idle_happy",        "idle_happy2",       "idle_angry",         "drink",
    "drink_angry",   "drink_happy",       "drink_happy2",      "putdown",            "putup",
    "walk",          "exit",              "Groomy_idle",       "Groomy_idle_happy",  "Groomy_idle_angry",
    "Groomy_drink",  "Groomy_drink_angry", "Groomy_drink_happy", "Groomy_putdown",   "Groomy_putup",
    "Groomy_walk",   "Groomy_exit"};
constexpr const char* kGroomy = "Groomy_";
constexpr int kOolFeature = 9;  // QuestManager::OPEN::OOL

bool IsOneOf(const std::string& name, std::initializer_list<const char*> names) {
    return std::any_of(names.begin(), names.end(), [&](const char* n) { return name == n; });
}
bool Holds(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}
std::string BeforeUnderscore(const std::string& name) { return name.substr(0, name.find('_')); }

VisitServices& Visit() { return Provided<VisitServices>::Get(); }

int ItemCode(const std::string& variableName) {
    auto info = ItemManager::instance()->Get_ItemInfo(variableName);
    return info ? info->m_iItemCode : -1;
}
}  // namespace

// ---- names and tables ---------------------------------------------------------

std::string Hall_Customer::StateName(State state) {
    const int i = static_cast<int>(state);
    return i >= 0 && i < static_cast<int>(std::size(kStateNames)) ? kStateNames[i] : "";
}

std::optional<State> Hall_Customer::StateOf(const std::string& name) {
    for (int i = 0; i < static_cast<int>(std::size(kStateNames)); ++i)
        if (name == kStateNames[i]) return static_cast<State>(i);
    return std::nullopt;
}

std::string Hall_Customer::MenuCheckName(Menu_Check check) {
    const int i = static_cast<int>(check);
    return i >= 0 && i < static_cast<int>(std::size(kMenuCheckNames)) ? kMenuCheckNames[i] : "";
}

std::string Hall_Customer::AnimationName(ANIMATION animation) {
    const int i = static_cast<int>(animation);
    return i >= 0 && i < static_cast<int>(std::size(kAnimationNames)) ? kAnimationNames[i] : "";
}

namespace {
bool LoopsAlways(const std::string& n) {
    return IsOneOf(n, {"idle", "idle_happy", "idle_happy2", "walk", "Groomy_idle", "Groomy_idle_happy", "Groomy_walk"});
}
bool LoopsOnlyQueued(const std::string& n) { return IsOneOf(n, {"drink_happy", "drink_angry"}); }
bool NeverLoops(const std::string& n) {
    return IsOneOf(n, {"drink", "drink_happy2", "putup", "putdown", "exit", "Groomy_drink", "Groomy_drink_happy",
                       "Groomy_drink_angry", "Groomy_putup", "Groomy_putdown", "Groomy_exit"});
}
}  // namespace

bool Hall_Customer::LoopsWhenSet(const std::string& name) { return !LoopsOnlyQueued(name) && !NeverLoops(name); }
bool Hall_Customer::LoopsWhenQueued(const std::string& name) { return LoopsAlways(name) || LoopsOnlyQueued(name); }

Hall_Customer::Feel Hall_Customer::FeelAt(float t, float patience) {
    if (t < patience * m_fAnnoyingTime) return Feel::ANGRY;
    if (t < patience * m_fSmileTime) return Feel::ANNOYING;
    if (t < patience * m_fHeartTime) return Feel::SMILE;
    return Feel::SATISFY;
}

std::string Hall_Customer::RaiseItemCount(const std::string& list, const std::string& name) {
    std::vector<std::string> entries = list.empty() ? std::vector<std::string>{} : engine::Split(list, '/');
    for (std::string& entry : entries) {
        std::vector<std::string> parts = engine::Split(entry, ',');
        if (parts[0] != name) continue;
        const std::string count = parts.size() > 1 ? parts[1] : "";
        int n = 0;
        if (!count.empty() && !engine::TryParseInt(count, n))
            engine::Debug::Log("Hall_Customer: the count '" + count + "' of '" + name +
                               "' is not a whole number; it counts again from 0");
        entry = name + "," + std::to_string(n + 1);
        return engine::Join(entries, "/");
    }
    entries.push_back(name + ",1");
    return engine::Join(entries, "/");
}

std::string Hall_Customer::CustomerKey() const { return "customer" + std::to_string(m_iCustomerKind + 1); }

std::string Hall_Customer::CustomerName() const {
    return engine::ToLowerAscii(ResourceManager::Get_CustomerName(static_cast<ResourceManager::Customer>(m_iCustomerKind)));
}

// ---- life cycle ---------------------------------------------------------------

void Hall_Customer::Awake() {
    if (LanguageManager::instance()->CURRENT_LANGUAGE() == LanguageManager::Language::jp) {
        m_fOrderTimeOne *= 1.5f;
        m_fOrderTimeTwo *= 1.5f;
    }
    Load_Feel();
}

void Hall_Customer::Start() { m_iDishesCode = ItemCode("Tea_dishes"); }

void Hall_Customer::Load_Feel() {
    for (int i = 0; i < 4; ++i)
        m_sprFeel[i] = ResourceManager::instance()->Get_Sprite(ResourceManager::ATLAS::Icon, "feel_" + std::to_string(i + 1));
}

void Hall_Customer::Initialize(Area_Hall* hall, UI_Hall* ui, int index) {
    if (!m_spine) m_spine = GetComponentInChildren<engine::SkeletonAnimation>(true);
    m_area_Hall = hall;
    m_UI_Hall = ui;
    m_iIndexNum = index;
    if (auto* spine = Spine()) spine->state().ClearTracks();
    m_eState = State::Empty;
    if (!m_spriteFeel && m_feelbase) m_spriteFeel = m_feelbase->GetComponent<engine::SpriteRenderer>();
    // A scene that links no coaster still pays: the coaster of the seat's number.
    if (!m_coster)
        if (engine::GameObject* go = engine::GameObject::Find("Coaster" + std::to_string(index)))
            m_coster = go->GetComponent<Hall_Coster>();
    if (auto* coster = m_coster.get()) coster->Initialize(this);
    m_isStory = false;
    m_chapterName.clear();
    if (!m_Sfx) m_Sfx = GetComponentInChildren<engine::AudioSource>(true);
    if (auto* sfx = m_Sfx.get()) sfx->Stop();
    m_isReady = true;
}

void Hall_Customer::Update() {
    if (m_isStory_ing) return;
    m_fTimeDelta -= TimeManager::instance()->DELTA_TIME();
    switch (m_eState) {
        case State::ENTER:
            if (m_fTimeDelta <= 0.0f) Change_State(State::WAIT);
            break;
        case State::WAIT:
            if (m_isQuest) {
                if (m_fTimeDelta <= 0.0f) Change_State(State::OUT);
            } else if (!m_isStory) {
                Step_Wait();
            }
            break;
        case State::OUT: Step_Out(); break;
        case State::REJECT: Step_Reject(); break;
        default: break;
    }
    Step_Save();
}

void Hall_Customer::Step_Wait() {
    // A skeleton without "head2" still waits, leaves and saves: only the icon
    // goes to the fallback height.
    if (auto* feel = m_feelbase.get()) {
        engine::Vector3 p = feel->transform()->position();
        const auto head = Spine() ? Spine()->FindBoneWorldPosition("head2") : std::nullopt;
        p.y = head ? head->y + 1.5f : kNoHeadHeight;
        feel->transform()->SetPosition(p);
    }
    m_isFirst = false;
    m_eFeel = IsFever() ? Feel::SATISFY : FeelAt(m_fTimeDelta, m_fOrderTimeOne);
    if (!m_sprFeel[0]) Load_Feel();
    if (auto* icon = m_spriteFeel.get()) icon->SetSprite(m_sprFeel[static_cast<int>(m_eFeel)]);

    if (m_isTakeReaction) {
        m_fTakeTime -= TimeManager::instance()->DELTA_TIME();
        if (m_fTakeTime <= 0.0f) {
            Set_Animation("idle");
            m_isTakeReaction = false;
            if (!m_isQuest && !m_isStory) {
                if (m_isGetMenu) Change_State(m_strDollCode.empty() ? State::OUT : State::WAIT);
                if (m_isGetDoll) Change_State(m_iMenuCode == -1 ? State::OUT : State::WAIT);
            }
        }
    }
    if (m_eState == State::WAIT && m_fTimeDelta <= 0.0f) {
        Change_State(State::OUT);
        if (auto* hall = m_area_Hall.get()) hall->Decrease_Buff(1);
    }
}

void Hall_Customer::Step_Out() {
    if (auto* feel = m_feelbase.get()) feel->SetActive(false);
    if (m_fTimeDelta > 0.0f) return;
    if (m_iTeaCode <= 0) {
        Change_State(State::Empty);
        gameObject()->SetActive(false);
    } else {
        Change_State(State::Dirty);
    }
    if (auto* ui = m_UI_Hall.get()) ui->Refresh_ChatState();
}

void Hall_Customer::Step_Reject() {
    if (auto* feel = m_feelbase.get()) feel->SetActive(false);
    if (m_fTimeDelta > 0.0f) return;
    Change_State(!m_strDollCode.empty() || m_iMenuCode > 0 ? State::WAIT : State::OUT);
}

void Hall_Customer::Step_Save() {
    m_fSaveTime -= engine::Time::deltaTime();
    if (m_fSaveTime >= 0.0f) return;
    m_fSaveTime = m_fMaxSaveTime;
    if (m_isReady) Save_Customer();
}

void Hall_Customer::OnApplicationQuit() {
    // A seat the hall never set up would write over another seat's record.
    if (m_isReady) Save_Customer();
}

void Hall_Customer::OnMouseUpAsButton() {
    auto* input = InputManager::instance();
    engine::GameObject* hit = input->RayCast();
    if (!hit || input->ACTING_CANCLE()) return;
    bool mine = false;
    for (engine::Transform* t = hit->transform(); t && !mine; t = t->parent()) mine = t->gameObject() == gameObject();
    if (!mine) return;
    if (m_isStory) {
        if (!m_chapterName.empty()) Visit().Play_Story(CustomerKey(), m_chapterName, true, m_isChat);
        m_isStory = false;
        m_chapterName.clear();
        return;
    }
    engine::Component* selected =
        UIManager::instance()->UI_MAIN() ? UIManager::instance()->UI_MAIN()->Get_ItemSlotSelect() : nullptr;
    auto* slot = dynamic_cast<Item_InventorySlot*>(selected);
    if (!slot) return;
    if (slot->DOLL_INFO()) Customer_Doll_Get(*slot);
    else Customer_Tea_Get(*slot);
}

// ---- serving --------------------------------------------------------------------

namespace {
using Feel = Hall_Customer::Feel;
using Menu_Check = Hall_Customer::Menu_Check;
using Daily = ServingServices::Daily;

ServingServices& Reports() { return Provided<ServingServices>::Get(); }
bool TutorialRuns() { return Provided<TutorialHooks>::Get().IsTuto(); }
void Daily_Count(Daily type, const std::string& name) { Reports().Increase_RequireCount_Daily(type, name, 1); }

constexpr const char* kHeartTea = "HeartTea_1";

bool IsSpecialDrink(const std::string& name) {
    return IsOneOf(name, {"BraveTea_1", "BraveTea_2", "SincerityTea_1", "SincerityTea_2", "SupportTea_1",
                          "SupportTea_2", kHeartTea});
}

float MoodFactor(Feel feel) {
    switch (feel) {
        case Feel::SATISFY: return 1.1f;
        case Feel::SMILE: return 1.0f;
        case Feel::ANNOYING: return 0.9f;
        case Feel::ANGRY: return 0.6f;
    }
    return 1.0f;
}

// One in ten: the extra heart of a happy serve and of Hana's presents.
bool LuckyDraw() { return engine::Random::Range(0, 100) <= 9; }

UI_Main* MainScreen() { return UIManager::instance()->UI_MAIN(); }

bool HasSlotEntry(const engine::Skin& skin, int slot) {
    const auto entries = skin.GetEntries();
    return std::any_of(entries.begin(), entries.end(), [slot](const engine::Skin::Entry& e) { return e.slotIndex == slot; });
}

// A set doll handed over uses up one of its set item, never below none.
void Use_SetItem(const SaveManager::SaveDollInfo& doll) {
    const int code = Provided<DollJudge>::Get().JudgeSetDoll(doll);
    if (code <= 0) return;
    auto info = ItemManager::instance()->Get_ItemInfo(code);
    if (!info || info->m_iItemCount <= 0) {
        engine::Debug::Log("Hall_Customer: no set item " + std::to_string(code) + " left to use for the doll");
        return;
    }
    ItemManager::instance()->Remove_Item(code, 1);
}
}  // namespace

int Hall_Customer::ServedPrice(int drinkPrice, int cupUsePrice, Feel feel, bool isRight) {
    const int base = drinkPrice + 2 * cupUsePrice;
    int price = engine::FloatToInt(static_cast<float>(base) * MoodFactor(feel));
    if (!isRight) price = engine::FloatToInt(static_cast<float>(price) * 0.5f);
    return price;
}

Hall_Customer::Menu_Check Hall_Customer::MissCheck(const std::string& served, const std::string& ordered) {
    if (served.size() < 2 || ordered.size() < 2) return Menu_Check::Miss_Tea;
    if (served.substr(0, served.size() - 2) != ordered.substr(0, ordered.size() - 2)) return Menu_Check::Miss_Tea;
    return ordered.back() == '2' ? Menu_Check::Miss_Ice : Menu_Check::Miss_Hot;
}

bool Hall_Customer::Customer_Tea_Get(Item_InventorySlot& slot) {
    if (slot.TEA_CODE() <= 0 || slot.DOLL_INFO() || m_eState != State::WAIT || m_isQuest || m_isStory) return false;
    if (m_iDishesCode == 0) m_iDishesCode = ItemCode("Tea_dishes");
    if (slot.TEA_CODE() == m_iDishesCode) return false;
    if (!Serve_Menu(slot.CUP_CODE(), slot.TEA_CODE(), slot.TEA_CODE() == m_iMenuCode, m_iMenuCode <= 0)) return false;
    if (UI_Main* main = MainScreen()) main->ItemSlotSelect_End();
    return true;
}

// The served drink, not the order, tells whether a present would wipe an
// unpaid price.
bool Hall_Customer::RefusesPresent() const {
    if (m_isTakePresent) return true;
    return m_iMenuPrice > 0 && (m_strDollCode.empty() || m_iTeaCode > 0);
}

bool Hall_Customer::Serve_Menu(int cupCode, int teaCode, bool isRight, bool isPresent) {
    if (m_isQuest || m_isStory) return true;
    if (isPresent && RefusesPresent()) return false;
    ItemManager* items = ItemManager::instance();
    const auto tea = items->Get_ItemInfo(teaCode);
    const auto cup = items->Get_ItemInfo(cupCode);
    if (!tea || !cup) {
        engine::Debug::Log("Hall_Customer: drink " + std::to_string(teaCode) + " in cup " + std::to_string(cupCode) +
                           " is not in the item table; not served");
        return false;
    }
    const auto ordered = items->Get_ItemInfo(m_iMenuCode);
    if (auto* feel = m_feelbase.get()) feel->SetActive(false);
    m_iCupCode = cupCode;
    m_iTeaCode = teaCode;
    m_iMenuPrice = tea->m_iPriceDollar + 2 * cup->m_iUsePrice;
    if (isPresent) Take_Present(*tea);
    else isRight = Take_Drink(*tea, *cup, isRight);
    Dress_Cup(*cup, *tea);

    if (isPresent) m_eMenuCheck = tea->m_strSubCategory == "specialtea" ? Menu_Check::SpecialPresent : Menu_Check::Present;
    else if (isRight) m_eMenuCheck = m_eFeel == Feel::SATISFY ? Menu_Check::Happy_tea : Menu_Check::Good_tea;
    else m_eMenuCheck = MissCheck(tea->m_strMainSpriteName, ordered ? ordered->m_strMainSpriteName : "");

    Init_ReactChatBox(m_eMenuCheck);
    Change_State(State::EAT);
    if (UI_Main* main = MainScreen()) main->Inventory_Select_Empty();
    Reports().Check_Condition(ServingServices::Tuto::SELL_ANY_TEA, 1, true);
    if (m_iMenuCode > 0 && m_iMenuCode == ItemCode("FreshLeaf_1"))
        Reports().Check_Condition(ServingServices::Tuto::FRESH_TEA, 1, true);
    if (TutorialRuns()) Change_State(State::Dirty);
    m_iMenuCode = -1;
    Save_Customer();
    return true;
}

void Hall_Customer::Take_Present(const ItemManager::ItemInfo& tea) {
    const std::string& name = tea.m_strVariableName;
    Daily_Count(Daily::Gift, name);
    m_iMenuPrice = 0;
    Set_PresentInfo(name, "");
    Set_PresentInfo(name, "Chat");
    if (CustomerName() == "hana") {
        QuestQueries& quests = Provided<QuestQueries>::Get();
        if (IsOneOf(name, {"BraveTea_1", "BraveTea_2"})) {
            quests.Check_ClearQuest("NQuest_0015");
            Hana_Reward("presentHana_BraveTea");
        } else if (IsOneOf(name, {"SincerityTea_1", "SincerityTea_2"})) {
            quests.Check_ClearQuest("NQuest_0017");
            Hana_Reward("presentHana_SincerityTea");
        } else if (IsOneOf(name, {"SupportTea_1", "SupportTea_2"})) {
            quests.Check_ClearQuest("NQuest_0016");
            Hana_Reward("presentHana_SupportTea");
        }
    }
    if (IsSpecialDrink(name)) Add_ToBook(tea.m_iItemCode, tea.m_iItemCode, tea.m_strMainSpriteName);
    Daily_Count(Daily::Gift, "cup_silhouette");
    Provided<QuestQueries>::Get().Check_ClearQuest("MQuest_0025");
    m_fTimeDelta = m_fOrderTimeOne;
    if (auto* hall = m_area_Hall.get()) hall->Increase_Buff(1);
}

void Hall_Customer::Give_Heart() {
    ItemManager::instance()->SetHeart(engine::SaturatingAdd32(ItemManager::instance()->Heart(), 1));
    Instantiate_Toast("Heart", 1);
}

void Hall_Customer::Hana_Reward(const std::string& counter) {
    if (LuckyDraw()) Give_Heart();
    if (auto* hall = m_area_Hall.get()) hall->Increase_Buff(2);
    RewardStory& story = Provided<RewardStory>::Get();
    story.Set_HanaData("HanaStory_7_title", counter);
    for (int n = 7; n <= 10; ++n) {
        const std::string chapter = "HanaStory_" + std::to_string(n) + "_title";
        if (story.CanDisplayStory("hana", chapter))
            if (UI_Main* main = MainScreen()) main->Init_StoryWidget(chapter);
    }
}

// Returns whether the drink counts as the right one.
bool Hall_Customer::Take_Drink(const ItemManager::ItemInfo& tea, const ItemManager::ItemInfo& cup, bool isRight) {
    const bool heartTea = tea.m_strVariableName == kHeartTea;
    int drinkPrice = tea.m_iPriceDollar;
    if (heartTea) {
        m_eFeel = Feel::SATISFY;
        if (auto ordered = ItemManager::instance()->Get_ItemInfo(m_iMenuCode)) drinkPrice = ordered->m_iPriceDollar;
        m_iMenuCode = tea.m_iItemCode;
        isRight = true;
    }
    m_iMenuPrice = ServedPrice(drinkPrice, cup.m_iUsePrice, m_eFeel, isRight);
    Area_Hall* hall = m_area_Hall.get();
    if (!isRight) {
        if (hall) hall->Decrease_Buff(1);
        Daily_Count(Daily::AnyServe, tea.m_strVariableName);
        return false;
    }
    const bool season = !Provided<SeasonService>::Get().CurrentSeasonCode().empty();
    auto stars = [&](int count) {
        if (!season) return;
        Instantiate_Toast("Star", count);
        Reports().Get_Star(count);
    };
    switch (m_eFeel) {
        case Feel::SATISFY:
            if (hall) hall->Increase_Buff(2);
            if (LuckyDraw() && !heartTea) {
                ItemManager::instance()->SetHeart(engine::SaturatingAdd32(ItemManager::instance()->Heart(), 1));
                if (UI_Main* main = MainScreen()) main->Instantiate_Toast("Heart", 1);
            }
            stars(2);
            break;
        case Feel::SMILE:
            if (hall) hall->Increase_Buff(1);
            stars(1);
            break;
        case Feel::ANNOYING:
            if (hall) hall->Increase_Buff(1);
            break;
        case Feel::ANGRY:
            if (hall) hall->Decrease_Buff(1);
            break;
    }
    Set_RequiretInfo(tea.m_strVariableName, "");
    Set_RequiretInfo(tea.m_strVariableName, "Chat");
    Set_RequiretInfo("음료", "Chat");
    Daily_Count(Daily::Serve, tea.m_strVariableName);
    Daily_Count(Daily::AnyServe, tea.m_strVariableName);
    Add_ToBook(Provided<KitchenMenu>::Get().Get_Recipe_BookCode(tea.m_iItemCode), tea.m_iItemCode,
               tea.m_strMainSpriteName);
    return true;
}

void Hall_Customer::Add_ToBook(int bookCode, int teaCode, const std::string& teaSprite) {
    try {
        SaveManager* save = SaveManager::instance();
        if (bookCode < 1 || save->Book_Contain("Tea", bookCode)) return;
        save->Save_BookInfo("Tea", bookCode);
        UIManager::instance()->SetActive_NewIcon_inNote(UI_Book::BOOK_TYPE::ITEM, true, bookCode);
        PopupManager* popups = PopupManager::instance();
        popups->Initiate_GettingPopup(popups->GetOutputContext("system_0025"), "toast_0034", teaCode,
                                      PopupManager::POPUP_TYPE::TEA, {"cup_back", "cup_top", teaSprite, "cup_0"});
    } catch (const std::exception&) {
        engine::Debug::Log("차 도감 에러");
    }
}

// The drink shows on the customer's own cup: a skin of the base skin's
// attachments with the cup, the drink and the cup's tail remapped.
void Hall_Customer::Dress_Cup(const ItemManager::ItemInfo& cup, const ItemManager::ItemInfo& tea) {
    engine::SkeletonHost* spine = Spine();
    if (!spine) return;
    try {
        spine->Initialize(true);
        spine->state().ClearTracks();
        engine::Skeleton& skeleton = spine->skeleton();
        const std::string season = Provided<SeasonService>::Get().CurrentSeasonCode();
        std::shared_ptr<const engine::Skin> base =
            season.empty() ? nullptr : skeleton.FindSkin("season_skin/" + season);
        if (!base) base = skeleton.FindSkin("normal");
        if (!Set_CupSkin(base, cup.m_strMainSpriteName, tea.m_strMainSpriteName, cup.m_strMainSpriteName + "_tail"))
            return;
        skeleton.SetSlotsToSetupPose();
        skeleton.ApplyAnimationState();
    } catch (const std::exception& e) {
        engine::Debug::Log(std::string("Hall_Customer: the cup cannot be dressed: ") + e.what());
    }
}

// A "custom skin" copied from the base skin, its cup slots showing these
// kitchen sprites; false, with a log line, when the skeleton has no base skin.
bool Hall_Customer::Set_CupSkin(const std::shared_ptr<const engine::Skin>& base, const std::string& cupSprite,
                                const std::string& teaSprite, const std::string& tailSprite) {
    engine::SkeletonHost* spine = Spine();
    if (!spine) return false;
    if (!base) {
        engine::Debug::Log("Hall_Customer: " + CustomerName() + " has no \"normal\" skin; the cup stays plain");
        return false;
    }
    engine::Skeleton& skeleton = spine->skeleton();
    std::shared_ptr<engine::Skin> custom = skeleton.CopySkin(*base, "custom skin");
    auto* renderer = m_spine.get();
    const auto material = renderer ? renderer->sharedMaterial() : nullptr;
    const std::string materialName = material ? material->name() : "";
    const std::pair<const char*, std::string> remaps[] = {
        {"cup_cup", cupSprite}, {"tea", teaSprite}, {"cup_tail", tailSprite}};
    for (const auto& [slotName, spriteName] : remaps) {
        const int slot = skeleton.FindSlotIndex(slotName);
        if (slot < 0) continue;
        auto sprite = ResourceManager::instance()->Get_Sprite(ResourceManager::ATLAS::Item_Kitchen, spriteName);
        if (!sprite) continue;
        spine->BindSprite(sprite);
        // Art that keeps the cup in the default skin remaps that one.
        std::shared_ptr<const engine::Skin> source = base;
        if (!HasSlotEntry(*base, slot)) source = skeleton.FindSkin("default");
        if (!source) continue;
        for (const engine::Skin::Entry& entry : source->GetEntries()) {
            if (entry.slotIndex != slot || !entry.attachment) continue;
            const engine::Vector2 size = sprite->size();
            custom->SetAttachment(slot, entry.name,
                                  entry.attachment->CloneWithSprite(sprite->name, size.x, size.y, sprite->pivot.x,
                                                                    sprite->pivot.y, materialName, false));
        }
    }
    skeleton.SetSkin(custom);
    skeleton.UpdateWorldTransform();
    return true;
}

bool Hall_Customer::Customer_Doll_Get(Item_InventorySlot& slot) {
    if (!slot.DOLL_INFO() || m_eState != State::WAIT || m_isQuest || m_isStory) return false;
    const SaveManager::SaveDollInfo doll = *slot.DOLL_INFO();
    if (!m_strDollCode.empty()) {
        m_isRightDoll = doll.m_strSlotKey == m_strDollCode && doll.m_strDollName == m_strDollName;
        if (m_isRightDoll && doll.m_hp <= 0) {
            const int price = Hall_BillPopupUI::Calculate_DollPrice(doll);
            ItemManager::instance()->SetDollar(engine::SaturatingAdd32(ItemManager::instance()->Dollar(), price));
            Reports().Increase_RequireCount_Daily(Daily::Earn, "Dollar", price);
            Instantiate_Toast("Dollar", price);
        } else if (m_isRightDoll) {
            StartRoutine(Effect_Tick());
        }
        Serve_Doll(doll);
    } else {
        const Hall_Coster* coster = m_coster.get();
        if (m_isTakePresent || (coster && coster->Has_Doll()) || !Visit().CanUseHere(kGiveDollFeature)) return false;
        const int set = Provided<DollJudge>::Get().JudgeSetDoll(doll);
        if (set > 0)
            if (auto info = ItemManager::instance()->Get_ItemInfo(set)) {
                const std::string name = (doll.m_hp > 0 ? "Spe_" : "") + info->m_strVariableName;
                Set_PresentInfo(name, "");
                Set_PresentInfo(name, "Chat");
            }
        Present_Doll(doll);
        Daily_Count(Daily::Gift, "doll_silhouette");
        Provided<QuestQueries>::Get().Check_ClearQuest("MQuest_0024");
    }
    if (UI_Main* main = MainScreen()) main->ItemSlotSelect_End();
    return true;
}

bool Hall_Customer::Customer_Doll_Get() { return Serve_Doll(); }

// What every hand-over shares: the ten codes, the coaster, the locker back
// and the set item used up.
void Hall_Customer::Hand_Doll(const SaveManager::SaveDollInfo& doll) {
    std::fill(m_iDollCodes.begin(), m_iDollCodes.end(), 0);
    for (int i = 0; i < 5; ++i) {
        if (i < static_cast<int>(doll.m_iPartsCodes.size())) m_iDollCodes[i] = doll.m_iPartsCodes[i];
        if (i < static_cast<int>(doll.m_iThreadCodes.size())) m_iDollCodes[5 + i] = doll.m_iThreadCodes[i];
    }
    if (auto* coster = m_coster.get()) coster->Set_Coster(doll);
    Use_SetItem(doll);
}

bool Hall_Customer::Serve_Doll(const SaveManager::SaveDollInfo& doll) {
    if (m_strDollCode.empty()) return false;
    m_isGetDoll = true;
    Hand_Doll(doll);
    Change_State(State::TAKE);
    m_strDollCode.clear();
    m_strDollName.clear();
    Set_RequiretInfo("인형", "");
    Set_RequiretInfo("인형", "Chat");
    if (doll.m_isLock) ItemManager::instance()->Add_Item(ItemCode("item_dolllocker"), 1);
    Daily_Count(Daily::doll, "doll_silhouette");
    Save_Customer();
    Reports().Check_DollRandomQuest();
    return true;
}

bool Hall_Customer::Serve_Doll() {
    if (m_strDollCode.empty()) return false;
    const auto doll = SaveManager::instance()->Get_SaveDollInfo(m_strDollCode);
    if (!doll) {
        engine::Debug::Log("Hall_Customer: the wanted doll " + m_strDollCode + " has no record; not sold");
        return false;
    }
    Hand_Doll(*doll);
    if (doll->m_isLock) ItemManager::instance()->Add_Item(ItemCode("item_dolllocker"), 1);
    Daily_Count(Daily::doll, "doll_silhouette");
    m_strDollCode.clear();
    m_strDollName.clear();
    Set_RequiretInfo("인형", "");
    Set_RequiretInfo("인형", "Chat");
    m_isRightDoll = true;
    Change_State(State::TAKE);
    Save_Customer();
    return true;
}

bool Hall_Customer::Present_Doll(const SaveManager::SaveDollInfo& doll) {
    m_isRightDoll = false;
    Hand_Doll(doll);
    Change_State(State::TAKE);
    m_fTimeDelta = m_fOrderTimeOne;
    m_strDollCode.clear();
    m_strDollName.clear();
    Area_Hall* hall = m_area_Hall.get();
    if (doll.m_hp < 0) {
        m_eMenuCheck = Menu_Check::Present;
        if (hall) hall->Increase_Buff(1);
    } else {
        m_eMenuCheck = Menu_Check::SpecialPresent;
        Provided<QuestQueries>::Get().Check_ClearQuest("NQuest_0014");
        Give_Heart();
        if (hall) hall->Increase_Buff(2);
    }
    Init_ReactChatBox(m_eMenuCheck);
    Save_Customer();
    Reports().Check_DollRandomQuest();
    return true;
}

engine::Routine Hall_Customer::Effect_Tick() {
    const int amount = engine::Random::Range(3000, 3500);
    ItemManager::instance()->SetDollar(engine::SaturatingAdd32(ItemManager::instance()->Dollar(), amount));
    Reports().Increase_RequireCount_Daily(Daily::Earn, "Dollar", amount);
    Instantiate_Toast("Dollar", amount);
    co_await engine::WaitForSeconds(0.4);
    Give_Heart();
}

void Hall_Customer::Get_SpecialDollPrice() { StartRoutine(Effect_Tick()); }
void Hall_Customer::Spawn_Soul() { engine::Debug::Log("Hall_Customer: Spawn_Soul (no soul ghost yet)"); }

// ---- arrival ------------------------------------------------------------------

void Hall_Customer::Customer_Initialize() {
    Area_Hall* hall = m_area_Hall.get();
    if (!hall) return;
    m_isReady = true;
    m_iCustomerKind = hall->Get_Custmer();
    engine::Debug::Log("m_iCustomerKind:" + std::to_string(m_iCustomerKind));
    m_isQuest = m_isStory = m_isChat = m_isOol = m_isTakePresent = false;
    m_chapterName.clear();
    if (auto* ribbon = m_storyStartButton.get()) ribbon->SetActive(false);
    if (auto* ool = m_ool.get()) ool->SetActive(false);
    if (auto* spine = Spine()) spine->state().ClearTracks();
    if (auto* ui = m_UI_Hall.get()) ui->Reset_DollInfo(m_iIndexNum);

    if (!IsFever() && Open_Story()) return;

    Visit().CustomerCome();
    Visit().Increase_Term();
    if (Visit().Can_Quest()) Init_Quest(Visit().Get_QuestCode(), "Main");
    if (Visit().Can_RepeatQuest()) Init_Quest(Visit().Get_RandomQuestCode(), "Repeat");

    if (!m_isQuest && !m_isStory) {
        if (Visit().CanUseHere(kOolFeature)) Spawn_Soul();
        if (!Set_Spine(ResourceManager::instance()->Get_CustomerSpine(
                static_cast<ResourceManager::Customer>(m_iCustomerKind))))
            return;
        Choose_Order();
        if (auto* main = UIManager::instance()->UI_MAIN())
            main->Init_EventWidget(CustomerName(),
                                   m_iIndexNum >= 2 ? AreaManager::Area_Flag::Hall_Sceond : AreaManager::Area_Flag::Hall_First,
                                   false, "");
    }
    if (auto* ui = m_UI_Hall.get()) ui->Init_Bill("", m_iIndexNum, m_iMenuCode, m_strDollCode, m_strDollName);
    if (auto* spine = Spine()) spine->Initialize(true);
    Apply_SeasonSkin("default");
    Change_State(State::ENTER);
    if (auto* sfx = m_Sfx.get()) sfx->Stop();
}

bool Hall_Customer::Open_Story() {
    const std::string key = CustomerKey();
    std::string chapter = Visit().Open_Chapter(key);
    bool chat = false;
    if (chapter.empty()) {
        chapter = Visit().Open_ChatChapter(key);
        chat = !chapter.empty();
    }
    if (chapter.empty()) return false;
    if (!Set_Spine(ResourceManager::instance()->Get_CustomerSpine(static_cast<ResourceManager::Customer>(m_iCustomerKind))))
        return true;
    m_isChat = chat;
    m_chapterName = chapter;
    Show_ChapterRibbon();
    Spine()->Initialize(true);
    Set_Animation("idle");
    m_iMenuCode = -1;
    m_strDollCode.clear();
    m_strDollName.clear();
    Change_State(State::ENTER);
    m_fTimeDelta = m_fStoryEnterTime;
    if (auto* sfx = m_Sfx.get()) sfx->Stop();
    return true;
}

void Hall_Customer::Show_ChapterRibbon() {
    m_isStory = true;
    engine::GameObject* ribbon = m_storyStartButton.get();
    if (!ribbon) return;
    ribbon->SetActive(true);
    if (engine::Transform* base = ribbon->transform()->Find("Base"))
        if (auto* sprite = base->gameObject()->GetComponent<engine::SpriteRenderer>())
            sprite->SetColor(m_isChat ? Constant::g_colGreen : Constant::g_colYellow);
    if (auto* label = ribbon->GetComponentInChildren<engine::TextMesh>(true))
        label->SetText(m_isChat ? PopupManager::instance()->GetOutputContext("system_0306") : m_chapterName);
}

bool Hall_Customer::Set_Spine(std::shared_ptr<const engine::SkeletonData> data) {
    auto* spine = m_spine.get();
    if (!data || !spine) {
        engine::Debug::Log("Hall_Customer: customer " + std::to_string(m_iCustomerKind) +
                           " has no skeleton; seat " + std::to_string(m_iIndexNum) + " stays empty");
        m_eState = State::Empty;
        return false;
    }
    spine->SetSkeletonData(std::move(data));
    return true;
}

void Hall_Customer::Choose_Order() {
    m_iMenuCode = -1;
    m_strDollCode.clear();
    m_strDollName.clear();
    const int r = engine::Random::Range(0, 100);
    const std::string dollKey = r >= 70 ? Get_DollKey() : "";
    if (!dollKey.empty()) {
        m_strDollCode = dollKey;
        if (auto doll = SaveManager::instance()->Get_SaveDollInfo(dollKey)) m_strDollName = doll->m_strDollName;
    }
    if (r >= 70 && r < 90 && !dollKey.empty()) return;  // a doll only

    m_iMenuCode = Get_Menu(CustomerKey());
    if (m_iMenuCode < 0) m_iMenuCode = ItemCode("Water_1");
    if (m_iMenuCode <= 0 || engine::Random::Range(0, 100) > 15) return;
    const int daily = Visit().Get_DailyQuestMenu();
    if (daily <= 0) return;
    const auto teas = DataBaseManager::instance()->Get_CustomerTeaList(CustomerKey());
    const auto menu = m_area_Hall->Get_OrderMenu();
    if (std::find(teas.begin(), teas.end(), daily) != teas.end() &&
        std::find(menu.begin(), menu.end(), daily) != menu.end())
        m_iMenuCode = daily;
}

int Hall_Customer::Get_Menu(const std::string& customerKey) const {
    const auto teas = DataBaseManager::instance()->Get_CustomerTeaList(customerKey);
    for (int i = 0; i < kMenuDraws; ++i) {
        const int code = m_area_Hall->Get_RendomMenu();
        if (std::find(teas.begin(), teas.end(), code) != teas.end()) return code;
    }
    return ItemCode("Water_1");
}

std::string Hall_Customer::Get_DollKey() const {
    std::vector<std::string> keys = Visit().Get_DollKey_inShelf();
    for (int seat = 0; seat < Area_Hall::m_iMaxCustomerCount; ++seat)
        if (Hall_Customer* other = m_area_Hall->Customer(seat))
            std::erase(keys, other->m_strDollCode);
    if (keys.empty()) return {};
    return keys[engine::Random::Range(0, static_cast<int>(keys.size()))];
}

void Hall_Customer::Init_Quest(const std::string& code, const std::string& type) {
    if (code.empty()) return;
    const std::string owner = engine::ToLowerAscii(Visit().QuestOwner(code));
    if (owner == "tutoman" || m_area_Hall->Is_CustomerHere(owner)) return;
    Visit().Add_Quest(code);
    CustomerInit_Quest(code);
    if (type == "Main") Visit().Init_MainTerm();
    else if (type == "Repeat") Visit().Init_RepeatTerm();
}

void Hall_Customer::CustomerInit_Quest(const std::string& code) {
    m_isQuest = true;
    const std::string owner = engine::ToLowerAscii(Visit().QuestOwner(code));
    m_iCustomerKind = std::max(0, Area_Hall::Get_CustomerNum(owner));
    if (Set_Spine(ResourceManager::instance()->Get_CustomerSpine(owner))) Spine()->Initialize(true);
    UI_Hall* ui = m_UI_Hall.get();
    if (!HasHead()) {
        if (ui) ui->Init_Quest(code, m_iIndexNum, {0.0f, kNoHeadHeight, 0.0f}, 0);
        return;
    }
    if (ui) ui->Init_Quest(code, m_iIndexNum, {0.0f, Get_Pos().y, 0.0f}, 0);
    if (auto* feel = m_feelbase.get()) feel->SetActive(false);
    if (auto* main = UIManager::instance()->UI_MAIN())
        main->Init_EventWidget(owner, AreaManager::Area_Flag::Hall_First, false, "");
    m_iMenuCode = -1;
    m_strDollCode.clear();
    m_strDollName.clear();
    if (auto* sfx = m_Sfx.get()) sfx->Stop();
}

// ---- states -------------------------------------------------------------------

void Hall_Customer::Change_State(State state) {
    if (!m_spine) m_spine = GetComponentInChildren<engine::SkeletonAnimation>(true);
    if (auto* spine = Spine()) spine->state().ClearTracks();
    switch (state) {
        case State::EAT: Enter_Eat(); break;
        case State::TAKE: Enter_Take(); return;  // saves itself
        case State::ENTER:
            m_eState = state;
            m_fTimeDelta = m_fEnterTime;
            Set_Animation("walk");
            break;
        case State::WAIT:
            m_eState = state;
            if (auto* feel = m_feelbase.get()) feel->SetActive(true);
            m_fTimeDelta = m_fOrderTimeOne;
            m_isFirst = true;
            Set_Animation("idle");
            break;
        case State::OUT: Enter_Out(); break;
        case State::REJECT:
            m_eState = state;
            m_fTimeDelta = m_fRejectTime;
            if (!m_isQuest && !m_isStory) {
                Set_Animation("idle_angry");
                if (auto* hall = m_area_Hall.get()) hall->Decrease_Buff(1);
            }
            break;
        case State::Happy: m_eState = state; break;
        case State::Dirty: Enter_Dirty(); break;
        case State::Empty:
            Set_Empty();
            if (auto* coster = m_coster.get()) coster->Set_DollClean();
            break;
    }
    Save_Customer();
}

void Hall_Customer::Enter_Eat() {
    if (m_isQuest || m_isStory) return;
    m_isGetMenu = true;
    m_isTakeReaction = true;
    m_fTakeTime = IsFever() ? engine::Random::Range(m_fDrinkBuffTimeMin, m_fDrinkBuffTimeMax)
                            : engine::Random::Range(m_fDrinkTeaTimeMin, m_fDrinkTeaTimeMax);
    Set_Animation("putup");
    if (auto* sfx = m_Sfx.get()) sfx->Play();
    if (m_iMenuCode == m_iTeaCode) {
        Add_Animation(m_eFeel == Feel::SATISFY ? "drink_happy2" : "drink_happy");
        Add_Animation("drink_happy");
    } else if (m_iMenuCode <= 0) {
        Add_Animation("drink_happy");
        m_isTakePresent = true;
    } else {
        Add_Animation("drink_angry");
    }
}

void Hall_Customer::Enter_Take() {
    m_fTakeTime = m_fTakeDollTime;
    m_isTakeReaction = true;
    m_isGetDoll = true;
    if (!m_isQuest && !m_isStory) {
        Area_Hall* hall = m_area_Hall.get();
        if (m_isRightDoll) {
            const bool happy = m_eFeel == Feel::SATISFY;
            m_eMenuCheck = happy ? Menu_Check::Happy_doll : Menu_Check::Good_doll;
            if (hall) hall->Increase_Buff(happy ? 2 : 1);
            Set_Animation(happy ? "idle_happy2" : "idle_happy");
            Init_ReactChatBox(m_eMenuCheck);
        } else if (m_strDollCode.empty()) {
            Set_Animation("idle_happy");
            m_isTakePresent = true;
        } else {
            m_eMenuCheck = Menu_Check::Miss_doll;
            Set_Animation("idle_angry");
            if (hall) hall->Decrease_Buff(1);
            Init_ReactChatBox(m_eMenuCheck);
        }
    }
    Save_Customer();
}

void Hall_Customer::Enter_Out() {
    m_eState = State::OUT;
    m_fTimeDelta = m_fEnterTime;
    if (m_isQuest || m_isStory) {
        Set_Animation("exit");
        return;
    }
    if (m_isGetMenu) {
        Set_Animation("putdown");
        Add_Animation("exit");
    } else {
        Set_Animation("exit");
    }
    if (auto* ui = m_UI_Hall.get())
        if (auto* popup = ui->Bill_Popup(); popup && popup->Index() == m_iIndexNum) popup->gameObject()->SetActive(false);
}

void Hall_Customer::Enter_Dirty() {
    m_eState = State::Dirty;
    if (m_iDishesCode == 0) m_iDishesCode = ItemCode("Tea_dishes");
    if (auto* coster = m_coster.get()) {
        coster->Set_Dirty();
        coster->Set_Coster(m_iCupCode, m_iDishesCode, m_iMenuPrice);
    }
    gameObject()->SetActive(false);
}

void Hall_Customer::Set_Empty() {
    if (auto* spine = Spine()) spine->state().ClearTracks();
    m_eState = State::Empty;
    m_iCupCode = m_iTeaCode = -1;
    m_strDollCode.clear();
    m_strDollName.clear();
    std::fill(m_iDollCodes.begin(), m_iDollCodes.end(), 0);
    m_isGetMenu = m_isGetDoll = m_isRightDoll = false;
    // The next customer starts unpaid: a kept price would refuse its presents.
    m_iMenuPrice = 0;
}

void Hall_Customer::CheckAndChangeDirty_forTuto() {
    if (m_eState == State::WAIT && m_iTeaCode > 0) Change_State(State::Dirty);
}

void Hall_Customer::Reject_Something(bool doll) {
    if (doll) {
        m_strDollCode.clear();
        m_strDollName.clear();
    } else {
        m_iMenuCode = -1;
    }
}

bool Hall_Customer::IsFever() const {
    const Area_Hall* hall = m_area_Hall.get();
    return hall && hall->BUFF_MODE();
}

// ---- positions, balloons, toasts ------------------------------------------------

engine::SkeletonHost* Hall_Customer::Spine() const { return m_spine.get(); }

bool Hall_Customer::HasHead() const { return Spine() && Spine()->FindBoneWorldPosition("head2").has_value(); }

engine::Vector3 Hall_Customer::Get_Pos() const {
    const auto head = Spine() ? Spine()->FindBoneWorldPosition("head2") : std::nullopt;
    engine::Camera* camera = engine::Camera::main();
    if (!head || !camera) return {0.0f, kNoHeadHeight, 0.0f};
    // The bone's world position already includes the seat's own.
    return {0.0f, camera->WorldToViewportPoint(*head).y * static_cast<float>(engine::Screen::height()), 0.0f};
}

void Hall_Customer::Init_ReactChatBox(Menu_Check check) {
    if (auto* feel = m_feelbase.get()) feel->SetActive(false);
    const std::string outcome = MenuCheckName(check);
    int lines = 0;
    const DataBaseManager::CustomerInfoMap* rows = nullptr;
    try {
        rows = &DataBaseManager::instance()->Get_CustomerInfo(CustomerName(), outcome);
        lines = static_cast<int>(rows->size());
    } catch (const MissingKeyError&) {
        engine::Debug::Log("Hall_Customer: " + CustomerName() + " has no lines for " + outcome + "; no balloon");
    }
    if (lines <= 0) return;
    const std::string line = std::to_string(engine::Random::Range(1, lines + 1));
    const DataBaseManager::CustomerInfo* row = rows->Find(line);
    if (!row) return;
    const engine::Vector3 at{0.0f, HasHead() ? Get_Pos().y : kNoHeadHeight, 0.0f};
    if (auto* ui = m_UI_Hall.get()) ui->Init_Bill(row->m_strContext, m_iIndexNum, false, at);
}

void Hall_Customer::Instantiate_Toast(const std::string& type, int amount) {
    const engine::Bone* head = Spine() ? Spine()->skeleton().FindBone("head2") : nullptr;
    engine::GameObject* source = m_toastEffect.get();
    UI_Hall* ui = m_UI_Hall.get();
    engine::Camera* camera = engine::Camera::main();
    if (!head || !ui || !camera) return;
    engine::Vector3 world = transform()->position();
    world.y += head->GetLocalHeight() + 5.0f + 1.0f;
    const engine::Vector3 viewport = camera->WorldToViewportPoint(world);
    // A seat whose toast object is no toast uses the shared template.
    GetToastEffect* effect = nullptr;
    if (source && source->GetComponent<GetToastEffect>()) {
        engine::GameObject* copy = engine::Instantiate(source, ui->transform());
        copy->SetActive(true);
        effect = copy->GetComponent<GetToastEffect>();
    } else {
        effect = GetToastEffect::Create(ui->transform());
    }
    if (!effect) return;
    effect->transform()->SetPosition({viewport.x * engine::Screen::width(), viewport.y * engine::Screen::height(), 0.0f});
    effect->transform()->SetLocalScale({1.5f, 1.5f, 1.5f});
    effect->Init_Toast(type, amount);
}

// ---- animations -------------------------------------------------------------

std::string Hall_Customer::Set_AnimName(const std::string& name) const {
    if (!engine::Contains(name, "Groomy")) return name;
    if (Spine() && Spine()->state().HasAnimation(name)) return name;
    std::string rest = name.size() > 7 ? name.substr(7) : "";
    if (engine::Contains(rest, '2')) rest.pop_back();
    return rest;
}

void Hall_Customer::Set_Animation(ANIMATION animation) {
    std::string name = AnimationName(animation);
    if (engine::Contains(name, "Groomy")) name = Set_AnimName(name);
    Play(name, false);
}

void Hall_Customer::Set_Animation(const std::string& name) {
    std::string full = m_isOol ? kGroomy + name : name;
    if (engine::Contains(full, "Groomy")) full = Set_AnimName(full);
    Play(full, false);
}

void Hall_Customer::Add_Animation(const std::string& name) {
    std::string full = m_isOol ? kGroomy + name : name;
    if (engine::Contains(full, "Groomy")) full = Set_AnimName(full);
    Play(full, true);
}

void Hall_Customer::Play(const std::string& name, bool queued) {
    engine::SkeletonHost* spine = Spine();
    if (!spine || name.empty()) return;
    try {
        if (queued) {
            spine->state().AddAnimation(0, name, LoopsWhenQueued(name), 0.0f);
            return;
        }
        spine->state().SetAnimation(0, name, LoopsWhenSet(name));
        if (name == "putup") spine->state().AddAnimation(0, "drink", true, 0.0f);
        else if (name == "Groomy_putup") spine->state().AddAnimation(0, "Groomy_drink", true, 0.0f);
    } catch (const std::exception& e) {
        // Art that lacks an animation must not stop the visit.
        if (!m_animationLogged) engine::Debug::Log(std::string("Hall_Customer: ") + e.what() + "; animation skipped");
        m_animationLogged = true;
    }
}

void Hall_Customer::Apply_SeasonSkin(const std::string& fallback) {
    const std::string season = Provided<SeasonService>::Get().CurrentSeasonCode();
    engine::SkeletonHost* spine = Spine();
    if (season.empty() || !spine) return;
    try {
        spine->skeleton().SetSkin("season_skin/" + season);
        return;
    } catch (const std::exception&) {
    }
    try {
        spine->skeleton().SetSkin(fallback);
    } catch (const std::exception& e) {
        engine::Debug::Log(std::string("Hall_Customer: ") + e.what() + "; the skin stays");
    }
}

void Hall_Customer::Change_Skin_immediately() { Apply_SeasonSkin("normal"); }

// ---- per-customer item records ------------------------------------------------

void Hall_Customer::Save_CustomerItemInfo(const std::string& name, const std::string& suffix) {
    const std::string key = CustomerKey() + suffix;
    SaveManager* save = SaveManager::instance();
    save->Save_GeneralInfo(key, RaiseItemCount(save->Get_GeneralInfo(key), name));
}

void Hall_Customer::Set_PresentInfo(const std::string& name, const std::string& key) {
    DataBaseManager* db = DataBaseManager::instance();
    const auto list = key.empty() ? db->Get_CustomerPresentItemList(CustomerKey())
                                  : db->Get_CustomerPresentItemList_Chat(CustomerKey());
    if (Holds(list, name)) Save_CustomerItemInfo(name, "_present" + key);
}

void Hall_Customer::Set_RequiretInfo(const std::string& name, const std::string& key) {
    DataBaseManager* db = DataBaseManager::instance();
    const auto list = key.empty() ? db->Get_CustomerRequireItemList(CustomerKey())
                                  : db->Get_CustomerRequireItemList_Chat(CustomerKey());
    if (list.empty()) return;
    std::string item = name == "우울" ? "우울이" : name;
    int matches = 0;
    auto info = ItemManager::instance()->Get_ItemInfo(item);
    const std::string base = BeforeUnderscore(item);
    if (info && info->m_strCategory == "Tea") {
        // Either temperature of a drink counts for the variants the chapters ask for.
        for (const std::string& entry : list)
            if (BeforeUnderscore(entry) == base) {
                item = entry;
                ++matches;
            }
    }
    if (item == "우울이" && Holds(list, "우울")) item = "우울";
    if (!Holds(list, item)) return;
    const std::string suffix = "_require" + key;
    if (matches > 1) {
        Save_CustomerItemInfo(base + "_1", suffix);
        Save_CustomerItemInfo(base + "_2", suffix);
    } else {
        Save_CustomerItemInfo(item, suffix);
    }
}

// ---- saving and restoring -----------------------------------------------------

void Hall_Customer::Save_Customer() {
    SaveManager::SaveCustomerInfo info;
    info.m_iCustomer = m_iCustomerKind;
    info.m_strState = StateName(m_eState);
    info.m_fTimeDelta = m_fTimeDelta;
    info.m_iOrderCode = m_iMenuCode;
    info.m_iCupCode = m_iCupCode;
    info.m_iTeaCode = m_iTeaCode;
    info.m_iMenuPrice = m_iMenuPrice;
    info.m_strDollSlotCode = m_strDollCode;
    info.m_strDollName = m_strDollName;
    info.m_iDollCodes = m_iDollCodes;
    SaveManager::instance()->Save_CustomerInfo(m_iIndexNum, info);
}

void Hall_Customer::Load_Customer() {
    const SaveManager::SaveCustomerInfo info = SaveManager::instance()->Get_SaveCustomerInfo(m_iIndexNum);
    m_isReady = true;
    if (info.m_strState.empty() || info.m_strState == "Empty") return;
    gameObject()->SetActive(true);
    m_iDishesCode = ItemCode("Tea_dishes");
    m_iCupCode = info.m_iCupCode;
    m_iTeaCode = info.m_iTeaCode;
    m_iMenuCode = info.m_iOrderCode;
    m_iCustomerKind = std::clamp(info.m_iCustomer, 0, static_cast<int>(ResourceManager::Customer::QuestMan));
    m_strDollCode.clear();
    m_strDollName.clear();
    if (!info.m_strDollSlotCode.empty()) {
        const auto doll = SaveManager::instance()->Get_SaveDollInfo(info.m_strDollSlotCode);
        if (Provided<DollJudge>::Get().HoldsDoll(doll) && doll->m_strDollName == info.m_strDollName) {
            m_strDollCode = info.m_strDollSlotCode;
            m_strDollName = info.m_strDollName;
        }
    }
    Restore_Doll(info);
    if (auto* ool = m_ool.get()) ool->SetActive(m_isOol);
    if (!m_spine) m_spine = GetComponentInChildren<engine::SkeletonAnimation>(true);
    if (Set_Spine(ResourceManager::instance()->Get_CustomerSpine(static_cast<ResourceManager::Customer>(m_iCustomerKind))))
        Spine()->Initialize(true);
    Apply_SeasonSkin("default");
    if (auto* sfx = m_Sfx.get()) sfx->Stop();
    m_iMenuPrice = info.m_iMenuPrice;
    m_fTimeDelta = info.m_fTimeDelta;
    const auto state = StateOf(info.m_strState);
    if (!state) engine::Debug::Log("Hall_Customer: seat " + std::to_string(m_iIndexNum) + " saved the unknown state '" +
                                   info.m_strState + "'; the customer leaves");
    Restore_State(state.value_or(State::OUT));
}

void Hall_Customer::Restore_Doll(const SaveManager::SaveCustomerInfo& info) {
    if (info.m_iDollCodes.size() != m_iDollCodes.size()) return;
    m_iDollCodes = info.m_iDollCodes;
    if (m_iDollCodes[0] == 0) return;
    SaveManager::SaveDollInfo doll;
    doll.m_hp = -1;
    doll.m_iPartsCodes.assign(m_iDollCodes.begin(), m_iDollCodes.begin() + 5);
    doll.m_iThreadCodes.assign(m_iDollCodes.begin() + 5, m_iDollCodes.end());
    if (auto* coster = m_coster.get()) coster->Set_Coster(doll);
}

void Hall_Customer::Restore_State(State state) {
    switch (state) {
        case State::OUT:
        case State::TAKE: Change_State(State::OUT); break;
        case State::Happy: Change_State(State::Happy); break;
        case State::Dirty: Change_State(State::Dirty); break;
        case State::EAT:
            m_eState = State::WAIT;
            m_fTimeDelta = 0.0f;
            Change_State(State::EAT);
            break;
        case State::WAIT:
        case State::ENTER:
            Change_State(state);
            Rebuild_Bill();
            break;
        case State::REJECT: Change_State(State::REJECT); break;
        case State::Empty: break;
    }
}

void Hall_Customer::Rebuild_Bill() {
    UI_Hall* ui = m_UI_Hall.get();
    const bool drink = m_iMenuCode > 0;
    const bool doll = !m_strDollCode.empty();
    if (!drink && !doll) {
        Change_State(State::OUT);
        return;
    }
    if (!ui) return;
    if (doll) ui->Init_Bill("", m_iIndexNum, -1, m_strDollCode, m_strDollName);
    if (drink && !ui->Load_TeaBill(m_iIndexNum, m_iMenuCode))
        ui->Init_Bill("", m_iIndexNum, m_iMenuCode, m_strDollCode, m_strDollName);
}

// ---- story stage --------------------------------------------------------------

void Hall_Customer::Init_forStory() {
    m_prevAnim.clear();
    m_prevName.clear();
    if (auto* coster = m_coster.get()) coster->TurnOff_Coaster();
}

void Hall_Customer::Set_Customer_forStory(const std::string& character, const std::string& animation,
                                          const std::string& item) {
    gameObject()->SetActive(true);
    if (auto* ool = m_ool.get()) ool->SetActive(false);
    if (!m_spine) m_spine = GetComponentInChildren<engine::SkeletonAnimation>(true);
    if (m_prevName.empty() || m_prevName != character) {
        if (Set_Spine(ResourceManager::instance()->Get_CustomerSpine(engine::ToLowerAscii(character)))) {
            Spine()->Initialize(true);
            Spine()->state().ClearTracks();
        }
        m_prevName = character;
    }
    if (auto* ribbon = m_storyStartButton.get()) ribbon->SetActive(false);
    if (auto* feel = m_feelbase.get()) feel->SetActive(false);
    if (!animation.empty() && animation != m_prevAnim) {
        Set_Animation(animation);
        Visit().Set_TableItem(animation, item);
        m_prevAnim = animation;
    }
    // An item of the registry sits in the plain cup on the customer's hand.
    if (const ItemManager::ItemInfoPtr info = item.empty() ? nullptr : ItemManager::instance()->Get_ItemInfo(item);
        info && info->m_iItemCode >= 0 && Spine()) {
        try {
            Set_CupSkin(Spine()->skeleton().FindSkin("normal"), "cup_0", info->m_strMainSpriteName, "_tail");
        } catch (const std::exception& e) {
            engine::Debug::Log(std::string("Hall_Customer: the story cup cannot be dressed: ") + e.what());
        }
    }
    if (auto* spine = Spine()) spine->skeleton().Update(0.0f);
    if (auto* feel = m_feelbase.get()) feel->SetActive(false);
}
