// Arrival: the kind and the order drawn for a new customer, or the story
// chapter or quest that comes instead.
#include "game/hall/hall_customer.h"

#include <algorithm>

#include "engine/math/random.h"
#include "engine/text/text.h"
#include "engine/world/world_audio.h"
#include "engine/world/world_render.h"
#include "game/core/database_manager.h"
#include "game/core/resource_manager.h"
#include "game/hall/area_hall.h"
#include "game/hall/hall_customer_detail.h"
#include "game/hall/ui_hall.h"
#include "game/items/save_manager.h"
#include "game/ui/main/ui_main.h"
#include "game/ui/main/ui_manager.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/widgets/constant.h"

using namespace hall_customer_detail;

namespace {
// Seats a new visitor, trying the sources in a fixed order. A story chapter comes first, except
// during fever, and ends the arrival by itself. Next come the main and repeat quests, and only if
// neither took the seat does an ordinary customer get a skeleton and a random order. Quest and
// ordinary visitors then share the last steps: bill, skeleton start, season skin and the change to
// ENTER. Set_Spine guards the story and ordinary paths, leaving the seat Empty when the kind has
// no skeleton.
constexpr int kOolFeature = 9;  // QuestManager::OPEN::OOL
}  // namespace

void Hall_Customer::Customer_Initialize() {
    Area_Hall* hall = m_area_Hall.get();
    if (!hall) return;
    // From here on the periodic save may write this seat, even if the arrival ends early below.
    m_isReady = true;
    m_iCustomerKind = hall->Get_Custmer();
    engine::Debug::Log("m_iCustomerKind:" + std::to_string(m_iCustomerKind));
    // The seat object is reused from visitor to visitor, so marks of the last one must go before
    // the story, quest and soul checks set them anew.
    m_isQuest = m_isStory = m_isChat = m_isOol = m_isTakePresent = false;
    m_chapterName.clear();
    if (auto* ribbon = m_storyStartButton.get()) ribbon->SetActive(false);
    if (auto* ool = m_ool.get()) ool->SetActive(false);
    if (auto* spine = Spine()) spine->state().ClearTracks();
    if (auto* ui = m_UI_Hall.get()) ui->Reset_DollInfo(m_iIndexNum);

    // A story visit returns here, so it neither counts through CustomerCome nor advances the quest
    // term.
    if (!IsFever() && Open_Story()) return;

    Visit().CustomerCome();
    Visit().Increase_Term();
    if (Visit().Can_Quest()) Init_Quest(Visit().Get_QuestCode(), "Main");
    if (Visit().Can_RepeatQuest()) Init_Quest(Visit().Get_RandomQuestCode(), "Repeat");

    // Init_Quest may decline the seat, so the flag decides here and not the fact that a quest was
    // due.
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
    // The skin goes on after Initialize so that the freshly started skeleton wears it.
    Apply_SeasonSkin("default");
    Change_State(State::ENTER);
    if (auto* sfx = m_Sfx.get()) sfx->Stop();
}

// Gives true when a chapter claimed the seat. A regular chapter wins over a chat chapter, which is
// asked for only when there is none. The result is also true when the skeleton is missing: the
// seat then stays Empty and no ordinary customer takes the chapter's place.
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
    // A story visitor orders nothing. The order is cleared before Change_State because a state
    // change writes the seat's record.
    m_iMenuCode = -1;
    m_strDollCode.clear();
    m_strDollName.clear();
    Change_State(State::ENTER);
    // Set after Change_State so that the 15 s stand whatever the state change did to the timer.
    m_fTimeDelta = m_fStoryEnterTime;
    if (auto* sfx = m_Sfx.get()) sfx->Stop();
    return true;
}

// Reads m_isChat and m_chapterName, so both must be set first. The story flag is raised before the
// ribbon is looked up; a seat without a ribbon still counts as a story seat.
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

// Callers use Spine() unchecked after a true result. On failure the state is written directly,
// without the entry steps of Change_State.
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

// One draw from 0 to 99 splits the orders: below 70 a drink only, 70 to 89 a doll only, 90 to 99
// both. If no doll is free, the customer orders a drink whatever the draw.
void Hall_Customer::Choose_Order() {
    m_iMenuCode = -1;
    m_strDollCode.clear();
    m_strDollName.clear();
    const int r = engine::Random::Range(0, 100);
    const std::string dollKey = r >= 70 ? Get_DollKey() : "";
    if (!dollKey.empty()) {
        m_strDollCode = dollKey;
        // The name is kept beside the slot code so that Load_Customer can tell whether the slot
        // still holds the same doll.
        if (auto doll = SaveManager::instance()->Get_SaveDollInfo(dollKey)) m_strDollName = doll->m_strDollName;
    }
    if (r >= 70 && r < 90 && !dollKey.empty()) return;  // a doll only

    m_iMenuCode = Get_Menu(CustomerKey());
    if (m_iMenuCode < 0) m_iMenuCode = ItemCode("Water_1");
    // Draws 0 to 15 go on, so 16 drinks in 100 may be swapped for the daily quest's drink.
    if (m_iMenuCode <= 0 || engine::Random::Range(0, 100) > 15) return;
    const int daily = Visit().Get_DailyQuestMenu();
    if (daily <= 0) return;
    const auto teas = DataBaseManager::instance()->Get_CustomerTeaList(CustomerKey());
    const auto menu = m_area_Hall->Get_OrderMenu();
    // The swap needs a drink that this kind accepts and that the hall has on its menu; otherwise
    // the first choice stays.
    if (std::find(teas.begin(), teas.end(), daily) != teas.end() &&
        std::find(menu.begin(), menu.end(), daily) != menu.end())
        m_iMenuCode = daily;
}

// Draws from the hall's menu until a drink suits this kind, with a limit so that a menu holding
// none cannot loop forever. If one draw in ten suits, all 51 miss about 0.5% of the time (0.9 to
// the power 51), and water is ordered.
int Hall_Customer::Get_Menu(const std::string& customerKey) const {
    const auto teas = DataBaseManager::instance()->Get_CustomerTeaList(customerKey);
    for (int i = 0; i < kMenuDraws; ++i) {
        const int code = m_area_Hall->Get_RendomMenu();
        if (std::find(teas.begin(), teas.end(), code) != teas.end()) return code;
    }
    return ItemCode("Water_1");
}

// Dolls already wanted at some seat are taken out, so two customers do not wait for the same one.
// An empty result means no doll is free.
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
    // Checked before anything changes: a declined quest is not added, its term is not restarted
    // and the seat stays open for an ordinary customer.
    if (owner == "tutoman" || m_area_Hall->Is_CustomerHere(owner)) return;
    Visit().Add_Quest(code);
    CustomerInit_Quest(code);
    if (type == "Main") Visit().Init_MainTerm();
    else if (type == "Repeat") Visit().Init_RepeatTerm();
}

void Hall_Customer::CustomerInit_Quest(const std::string& code) {
    m_isQuest = true;
    const std::string owner = engine::ToLowerAscii(Visit().QuestOwner(code));
    // An owner without a customer number gives a negative value, which becomes kind 0.
    m_iCustomerKind = std::max(0, Area_Hall::Get_CustomerNum(owner));
    if (Set_Spine(ResourceManager::instance()->Get_CustomerSpine(owner))) Spine()->Initialize(true);
    UI_Hall* ui = m_UI_Hall.get();
    if (!HasHead()) {
        if (ui) ui->Init_Quest(code, m_iIndexNum, {0.0f, kNoHeadHeight, 0.0f}, 0);
        return;
    }
    // Only the height of the head position is used; the other two coordinates stay 0.
    if (ui) ui->Init_Quest(code, m_iIndexNum, {0.0f, Get_Pos().y, 0.0f}, 0);
    if (auto* feel = m_feelbase.get()) feel->SetActive(false);
    if (auto* main = UIManager::instance()->UI_MAIN())
        main->Init_EventWidget(owner, AreaManager::Area_Flag::Hall_First, false, "");
    m_iMenuCode = -1;
    m_strDollCode.clear();
    m_strDollName.clear();
    if (auto* sfx = m_Sfx.get()) sfx->Stop();
}
