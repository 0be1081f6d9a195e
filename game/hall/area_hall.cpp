/*
 * Runs the seats of the hall from a countdown. Each frame the first hall's instance steps the
 * fever, then lowers the timer; once it is below zero a random free seat is picked, quests are
 * offered, and that seat's customer is activated and initialized before the timer is set again.
 * Awake has to come first, because it hands each seat its area, screen and index, which Start's
 * loading of the customers builds on. The remaining methods answer questions by scanning the same
 * seats, or push state changes and visibility onto them.
 */
#include "game/hall/area_hall.h"

#include "engine/math/random.h"
#include "engine/text/text.h"
#include "game/core/database_manager.h"
#include "game/core/provided.h"
#include "game/core/resource_manager.h"
#include "game/core/time_manager.h"
#include "game/hall/hall_customer_services.h"
#include "game/hall/hall_services.h"
#include "game/hall/interior_manager.h"
#include "game/hall/ui_hall.h"
#include "game/items/item_manager.h"
#include "game/ui/main/ui_main.h"
#include "game/ui/main/ui_manager.h"

// Awake sets m_fLastTime, m_isStopBuff and m_iUseCustomer itself, so values registered for these
// three do not survive it. It also looks up m_areaKitchen and m_UI.
ENGINE_REGISTER(Area_Hall) {
    t.Field("m_areaHall2", &Area_Hall::m_areaHall2);
    t.Field("m_isHall_Second_Use", &Area_Hall::m_isHall_Second_Use);
    t.Field("m_customers", &Area_Hall::m_customers);
    t.Field("m_iUseCustomer", &Area_Hall::m_iUseCustomer);
    t.Field("m_initTime_signBoard", &Area_Hall::m_initTime_signBoard);
    t.Field("m_fLastTime", &Area_Hall::m_fLastTime);
    t.Field("m_fBuffTime", &Area_Hall::m_fBuffTime);
    t.Field("m_fMaxTime", &Area_Hall::m_fMaxTime);
    t.Field("m_areaKitchen", &Area_Hall::m_areaKitchen, false);
    t.Field("m_UI", &Area_Hall::m_UI, false);
    t.Field("m_isHallOpen", &Area_Hall::m_isHallOpen);
    t.Field("m_isStopBuff", &Area_Hall::m_isStopBuff);
    t.Field("leftDirty", &Area_Hall::leftDirty);
    t.Field("rightDirty", &Area_Hall::rightDirty);
    t.Field("m_buffGauge", &Area_Hall::m_buffGauge);
    t.Field("m_MaxbuffGauge", &Area_Hall::m_MaxbuffGauge);
    t.Field("m_isBuffMode", &Area_Hall::m_isBuffMode);
    t.Field("m_isFirst", &Area_Hall::m_isFirst);
}

namespace {
using Flag = AreaManager::Area_Flag;
using State = Hall_Customer::State;
constexpr int kKindCount = static_cast<int>(Area_Hall::Kind::END);  // 13: twelve customers and the quest man
// Indexed by kind, so the order must follow Area_Hall::Kind. The entries stay in lower case
// because Get_CustomerNum lowers its input before comparing.
constexpr const char* kKindNames[kKindCount] = {"customer1", "customer2", "customer3",  "customer4", "customer5",
                                                "customer6", "customer7", "customer8",  "customer9", "customer10",
                                                "customer11", "customer12", "questman"};
constexpr const char* kSecondHallItem = "item_addhall";
// In lower case, since Init_Quest compares it with the lowered owner name.
constexpr const char* kQuestOwner = "tutoman";

std::string KindName(int kind) {
    return engine::ToLowerAscii(ResourceManager::Get_CustomerName(static_cast<ResourceManager::Customer>(kind)));
}

// An unset seat counts as not busy, so callers can go on to read the customer once this is true.
bool Busy(const Hall_Customer* seat) { return seat && seat->GetCurrentState() != State::Empty; }

void ShowParent(Hall_Customer* seat, bool shown) {
    engine::Transform* parent = seat ? seat->transform()->parent() : nullptr;
    if (parent) parent->gameObject()->SetActive(shown);
}
}  // namespace

// ---- life cycle ---------------------------------------------------------------

void Area_Hall::Awake() {
    m_fLastTime = m_fFirstCustomer;
    m_isStopBuff = false;
    // Either all four seats or only the first hall's two. Start may still raise it when the second
    // hall's item is owned.
    m_iUseCustomer = m_isHall_Second_Use ? m_iMaxCustomerCount : 2;
    // The hall screen lives in the canvas, outside the strip: the hub's hall
    // panel is this area's screen unless the scene names another.
    if (!m_area_UI)
        if (engine::Component* panel = UIManager::instance()->UI_HALL()) m_area_UI = panel->gameObject();
    if (engine::GameObject* screen = m_area_UI.get()) m_UI = screen->GetComponent<UI_Hall>();
    // Covers all four seats, not just those in use, so seats 2 and 3 are already set up if the
    // second hall is opened later. m_UI must be resolved before this loop, which passes it on.
    for (int seat = 0; seat < m_iMaxCustomerCount; ++seat)
        if (Hall_Customer* customer = Customer(seat)) customer->Initialize(this, m_UI.get(), seat);
    m_areaKitchen = AreaManager::instance()->Get_Area(Flag::Kitchen);
    // Only the first hall runs the gauge; the second hall's room shares its screen.
    if (m_eFlag == Flag::Hall_First) Load_Buff(false);
}

void Area_Hall::Start() {
    // The second hall's room only shows the hall screen; the first hall runs both halls' seats.
    if (m_eFlag != Flag::Hall_First) return;
    ItemManager::ItemInfoPtr second = ItemManager::instance()->Get_ItemInfo(kSecondHallItem);
    // Ownership is settled before the loop below, because SetHALL_SECOND_USE raises m_iUseCustomer
    // and so decides whether seats 2 and 3 are loaded too.
    if (second && second->m_iItemCount > 0) {
        AreaManager::instance()->Open_Area(Flag::Hall_Sceond);
        SetHALL_SECOND_USE(true);
    }
    for (int seat = 0; seat < m_iUseCustomer; ++seat)
        if (Hall_Customer* customer = Customer(seat)) customer->Load_Customer();
}

void Area_Hall::Update() {
    if (m_eFlag != Flag::Hall_First) return;
    // Runs even while the hall is closed; closing only stops the arrival timer.
    Step_Fever();
    if (m_isHallOpen) Customer_Check();
}

void Area_Hall::SetHALL_SECOND_USE(bool owned) {
    m_isHall_Second_Use = owned;
    if (owned) m_iUseCustomer = m_iMaxCustomerCount;
}

void Area_Hall::Select_Area() {
    Area::Select_Area();
    Show_Tray(true);
    InteriorManager::instance()->Refresh(true);
}

// ---- arrivals -------------------------------------------------------------------

UI_Hall* Area_Hall::UI() const { return m_UI.get(); }

// Gives null both for an index outside the list and for an unset handle, so callers need one check
// only.
Hall_Customer* Area_Hall::Customer(int seat) const {
    if (seat < 0 || seat >= static_cast<int>(m_customers.size())) return nullptr;
    return m_customers[static_cast<size_t>(seat)].get();
}

// Only seats 0 and 1 have a dirty mark, left and right. Seats 2 and 3 also select rightDirty here,
// but the seat test keeps it from counting for them.
bool Area_Hall::SeatTaken(int seat) const {
    const engine::Handle<engine::GameObject>& dirty = seat == 0 ? leftDirty : rightDirty;
    if (seat <= 1)
        if (engine::GameObject* mark = dirty.get(); mark && mark->activeInHierarchy()) return true;
    return false;
}

std::vector<int> Area_Hall::FreeSeats() const {
    std::vector<int> free;
    for (int seat = 0; seat < m_iUseCustomer && seat < m_iMaxCustomerCount; ++seat) {
        const Hall_Customer* customer = Customer(seat);
        if (customer && customer->EMPTY() && !SeatTaken(seat)) free.push_back(seat);
    }
    return free;
}

void Area_Hall::Customer_Check() {
    // The factor stretches the wait: the first 10 seconds take 20 at a factor of 0.5.
    m_fLastTime -= engine::Time::deltaTime() * m_initTime_signBoard;
    if (m_fLastTime >= 0.0f) return;
    // With no seat free the timer stays below 0: the next seat to empty is
    // filled the frame after.
    const std::vector<int> free = FreeSeats();
    if (free.empty()) return;
    // Needs no null check, since FreeSeats lists only seats that have a customer. The empty test
    // above also guarantees the draw has something to pick from.
    Hall_Customer* customer = Customer(free[engine::Random::Index(free.size())]);
    Offer_Quests();
    customer->gameObject()->SetActive(true);
    customer->Customer_Initialize();
    // The timer is set, not added to, so time overshot below zero is dropped: -3 becomes 30, not
    // 27. A fever's 5 seconds take precedence over the choice between 30 and 25.
    if (m_isBuffMode) m_fLastTime = m_fRespawnBuffTime;
    else m_fLastTime = AreaManager::instance()->IsOpen(Flag::Tea_Harvest) ? m_fRespawnTime : m_fRespawnTimeNonHarvest;
}

// The two kinds are independent, so one arrival can bring both a main and a repeat quest. An empty
// code means there is nothing to offer.
void Area_Hall::Offer_Quests() {
    VisitServices& quests = Provided<VisitServices>::Get();
    if (quests.Can_Quest())
        if (const std::string code = quests.Get_QuestCode(); !code.empty()) Init_Quest(code, "Main");
    if (quests.Can_RepeatQuest())
        if (const std::string code = quests.Get_RandomQuestCode(); !code.empty()) Init_Quest(code, "Repeat");
}

void Area_Hall::Init_Quest(const std::string& questCode, const std::string& type) {
    VisitServices& quests = Provided<VisitServices>::Get();
    // Other owners' quests are taken by the arriving customer.
    if (engine::ToLowerAscii(quests.QuestOwner(questCode)) != kQuestOwner) return;
    quests.Add_Quest(questCode);
    if (UI_Main* main = UIManager::instance()->UI_MAIN()) main->Init_QuestWidget(questCode, kQuestOwner);
    // Reached only for quests added here; the early return above leaves both terms untouched for
    // other owners. A type other than these two adds the quest without starting a term.
    if (type == "Main") quests.Init_MainTerm();
    else if (type == "Repeat") quests.Init_RepeatTerm();
}

int Area_Hall::Get_Custmer() const {
    // One draw among the kinds no busy seat holds: drawing again until the
    // kind is new need not end under scripted draws.
    std::vector<int> kinds;
    // With kinds 0 and 3 seated, the list becomes 1, 2, 4 ... 12, and a draw of index 2 gives kind
    // 4. Four seats can hold at most four of the 13 kinds, so the list is never empty.
    for (int kind = 0; kind < kKindCount; ++kind) {
        bool seated = false;
        for (int seat = 0; seat < m_iUseCustomer; ++seat) {
            const Hall_Customer* customer = Customer(seat);
            if (Busy(customer) && customer->CUSTOMER_KIND() == kind) seated = true;
        }
        if (!seated) kinds.push_back(kind);
    }
    return kinds[engine::Random::Index(kinds.size())];
}

// ---- questions -------------------------------------------------------------------

bool Area_Hall::Is_CustomerHere(const std::string& name) const {
    const std::string wanted = engine::ToLowerAscii(name);
    for (int seat = 0; seat < m_iUseCustomer; ++seat) {
        const Hall_Customer* customer = Customer(seat);
        if (Busy(customer) && KindName(customer->CUSTOMER_KIND()) == wanted) return true;
    }
    return false;
}

// The position in kKindNames is the answer: "Customer10" gives 9 and "QuestMan" gives 12.
int Area_Hall::Get_CustomerNum(const std::string& name) {
    const std::string wanted = engine::ToLowerAscii(name);
    for (int kind = 0; kind < kKindCount; ++kind)
        if (wanted == kKindNames[kind]) return kind;
    return -1;
}

int Area_Hall::Get_RendomMenu() const { return Provided<KitchenMenu>::Get().Get_RendomMenu(); }

std::vector<int> Area_Hall::Get_OrderMenu() const {
    KitchenMenu& kitchen = Provided<KitchenMenu>::Get();
    // The recipes are initialized on each call, before the order menu is read.
    kitchen.Initialize_Recipe();
    return kitchen.Get_OrderMenu();
}

// Returns the first drawn menu that is in the customer's tea list. The cap on draws makes this end
// even when the list is empty or shares nothing with the menu; the water's item code is then
// returned, or 0 if the item table lacks it.
int Area_Hall::Get_RandomMenu(const std::string& customerKey) const {
    const std::vector<int> drinks = DataBaseManager::instance()->Get_CustomerTeaList(customerKey);
    for (int draw = 0; draw < kMenuDraws; ++draw) {
        const int menu = Get_RendomMenu();
        for (int drink : drinks)
            if (drink == menu) return menu;
    }
    ItemManager::ItemInfoPtr water = ItemManager::instance()->Get_ItemInfo("Water_1");
    return water ? water->m_iItemCode : 0;
}

// ---- seats ------------------------------------------------------------------------

void Area_Hall::GetOut_QuestCustomer() {
    // Goes over all four seats whatever m_iUseCustomer says; inactive customers are left alone.
    for (int seat = 0; seat < m_iMaxCustomerCount; ++seat)
        if (Hall_Customer* customer = Customer(seat);
            customer && customer->gameObject()->activeInHierarchy() && customer->IsQuest())
            customer->Change_State(State::OUT);
}

void Area_Hall::AllCustomer_ChangeSkin() {
    for (int seat = 0; seat < m_iMaxCustomerCount; ++seat)
        if (Hall_Customer* customer = Customer(seat)) customer->Load_Customer();
}

// Sends out the active customers who carry this doll. The key is compared as it stands, without
// the lowering used for customer names.
void Area_Hall::Refresh_DollCode(const std::string& dollKey) {
    for (int seat = 0; seat < m_iMaxCustomerCount; ++seat)
        if (Hall_Customer* customer = Customer(seat);
            customer && customer->gameObject()->activeInHierarchy() && customer->DOLLCODE() == dollKey)
            customer->Change_State(State::OUT);
}

void Area_Hall::Change_HallCustomerState(int seat, Hall_Customer::State state) {
    if (Hall_Customer* customer = Customer(seat)) customer->SetSTATE(state);
}

// Opening blocks area movement, pauses time and hides the seats; closing undoes all three and also
// switches the main screen back on. Each opening therefore needs its closing call, or time stays
// paused.
void Area_Hall::Set_InteriorMode(bool open) {
    AreaManager::instance()->SetMOVEABLE(!open);
    UI_Main* main = UIManager::instance()->UI_MAIN();
    if (open) {
        TimeManager::instance()->Pause();
    } else {
        if (main) main->gameObject()->SetActive(true);
        TimeManager::instance()->Resume();
    }
    Show_Seats(!open);
}

// Acts on the parent objects of seats 0 and 3, so whatever else sits under those parents is shown
// or hidden with them.
void Area_Hall::Show_Seats(bool shown) {
    if (UI_Hall* ui = m_UI.get()) ui->gameObject()->SetActive(shown);
    Show_Tray(shown);
    ShowParent(Customer(0), shown);
    ShowParent(Customer(3), shown);
}
