#include "game/hall/hall_customer.h"

#include <algorithm>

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
#include "game/hall/ui_hall.h"
#include "game/items/item_manager.h"
#include "game/ui/constant.h"
#include "game/ui/get_toast_effect.h"
#include "game/ui/input_manager.h"
#include "game/ui/popup_manager.h"
#include "game/ui/ui_main.h"
#include "game/ui/ui_manager.h"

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
    if (auto* coster = m_coster.get()) coster->Set_Customer(this);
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

namespace {
bool NoServing(const char* call) {
    engine::Debug::Log(std::string("Hall_Customer: ") + call + " (no serving yet)");
    return false;
}
}  // namespace

bool Hall_Customer::Customer_Tea_Get(Item_InventorySlot&) { return NoServing("Customer_Tea_Get"); }
bool Hall_Customer::Serve_Menu(int, int, bool, bool) { return NoServing("Serve_Menu"); }
bool Hall_Customer::Customer_Doll_Get(Item_InventorySlot&) { return NoServing("Customer_Doll_Get"); }
bool Hall_Customer::Customer_Doll_Get() { return NoServing("Customer_Doll_Get"); }
bool Hall_Customer::Serve_Doll(const SaveManager::SaveDollInfo&) { return NoServing("Serve_Doll"); }
bool Hall_Customer::Serve_Doll() { return NoServing("Serve_Doll"); }
bool Hall_Customer::Present_Doll(const SaveManager::SaveDollInfo&) { return NoServing("Present_Doll"); }
engine::Routine Hall_Customer::Effect_Tick() {
    NoServing("Effect_Tick");
    co_return;
}
void Hall_Customer::Get_SpecialDollPrice() { NoServing("Get_SpecialDollPrice"); }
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
    if (!head || !source || !ui || !camera) return;
    engine::Vector3 world = transform()->position();
    world.y += head->GetLocalHeight() + 5.0f + 1.0f;
    const engine::Vector3 viewport = camera->WorldToViewportPoint(world);
    engine::GameObject* toast = engine::Instantiate(source, ui->transform());
    toast->transform()->SetPosition({viewport.x * engine::Screen::width(), viewport.y * engine::Screen::height(), 0.0f});
    toast->transform()->SetLocalScale({1.5f, 1.5f, 1.5f});
    toast->SetActive(true);
    if (auto* effect = toast->GetComponent<GetToastEffect>()) effect->Init_Toast(type, amount);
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
    // TODO(story): the "custom skin" that shows the item's cup on the slots
    // "cup_cup", "tea" and "cup_tail" comes with the story scenes.
    if (auto* spine = Spine()) spine->skeleton().Update(0.0f);
    if (auto* feel = m_feelbase.get()) feel->SetActive(false);
}
