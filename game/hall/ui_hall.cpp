#include "game/hall/ui_hall.h"

#include "engine/math/random.h"
#include "engine/text/text.h"
#include "game/core/database_manager.h"
#include "game/core/provided.h"
#include "game/core/resource_manager.h"
#include "game/hall/area_hall.h"
#include "game/hall/hall_bill.h"
#include "game/hall/hall_bill_popup.h"
#include "game/hall/hall_coster.h"
#include "game/ui/main_services.h"
#include "game/ui/ui_main.h"
#include "game/ui/ui_manager.h"
#include "game/ui/ui_option.h"

ENGINE_REGISTER(UI_Hall) {
    t.Field("m_bill", &UI_Hall::m_bill);
    t.Field("m_billPopup", &UI_Hall::m_billPopup);
    t.Field("m_Hall", &UI_Hall::m_Hall);
    t.Field("m_leftBillButton", &UI_Hall::m_leftBillButton);
    t.Field("m_rightBillButton", &UI_Hall::m_rightBillButton);
    t.Field("m_isStart", &UI_Hall::m_isStart, false);
    t.Field("_flag", &UI_Hall::_flag);
    t.Field("m_isPever", &UI_Hall::m_isPever);
}

namespace {
using Flag = AreaManager::Area_Flag;
using State = Hall_Customer::State;

// The kind's name as the customer tables and head sprites spell it.
std::string KindName(int kind) {
    return engine::ToLowerAscii(ResourceManager::Get_CustomerName(static_cast<ResourceManager::Customer>(kind)));
}
}  // namespace

void UI_Hall::Awake() {
    m_bill = GetComponentInChildren<Hall_Bill>(true);
    m_billPopup = GetComponentInChildren<Hall_BillPopupUI>(true);
    HALL();
    if (Hall_Bill* bill = m_bill.get()) bill->Initiate();
}

Area_Hall* UI_Hall::HALL() {
    if (!m_Hall)
        m_Hall = engine::ComponentAs<Area_Hall>(AreaManager::instance()->Get_Area(Flag::Hall_First));
    return m_Hall.get();
}

Hall_BillPopupUI* UI_Hall::Bill_Popup() const { return m_billPopup.get(); }

void UI_Hall::OnEnable() {
    if (UI_Main* main = UIManager::instance()->UI_MAIN()) main->Set_InventoryActive(true);
    m_isStart = true;
    if (Provided<TutorialHooks>::Get().IsTuto()) Provided<TutorialHooks>::Get().GoBack_Hall();
}

void UI_Hall::OnDisable() {
    m_isStart = false;
    if (Hall_BillPopupUI* popup = m_billPopup.get()) popup->gameObject()->SetActive(false);
}

void UI_Hall::Update() {
    if (m_isStart) Update_BillButtonState();
}

// ---- bill buttons -------------------------------------------------------------

Hall_BillButton* UI_Hall::Button(int seat) const {
    const engine::Handle<engine::GameObject>& side = seat % 2 == 0 ? m_leftBillButton : m_rightBillButton;
    engine::GameObject* go = side.get();
    return go ? go->GetComponent<Hall_BillButton>() : nullptr;
}

void UI_Hall::Update_BillButtonState() {
    engine::GameObject* left = m_leftBillButton.get();
    engine::GameObject* right = m_rightBillButton.get();
    if (Provided<TutorialHooks>::Get().IsTuto()) {
        if (left) left->SetActive(false);
        if (right) right->SetActive(false);
        return;
    }
    AreaManager* areas = AreaManager::instance();
    const int current = areas->GetCurrentAreaIndex();
    if (current == areas->Get_UseAreaIndex(Flag::Hall_First)) _flag = Flag::Hall_First;
    else if (current == areas->Get_UseAreaIndex(Flag::Hall_Sceond)) _flag = Flag::Hall_Sceond;
    const int leftSeat = _flag == Flag::Hall_Sceond ? 2 : 0;
    Update_Side(m_leftBillButton, leftSeat);
    Update_Side(m_rightBillButton, leftSeat + 1);
}

void UI_Hall::Update_Side(const engine::Handle<engine::GameObject>& button, int seat) {
    engine::GameObject* go = button.get();
    if (!go) return;
    Area_Hall* hall = HALL();
    Hall_Customer* customer = hall ? hall->Customer(seat) : nullptr;
    const bool waiting = customer && customer->GetCurrentState() <= State::WAIT && !customer->IsQuest() &&
                         !customer->IsStory();
    if (!waiting || !customer->gameObject()->activeSelf()) {
        go->SetActive(false);
        return;
    }
    Hall_BillButton* bill = go->GetComponent<Hall_BillButton>();
    if (bill) bill->m_index = seat;
    go->SetActive(true);
    if (bill) bill->Refresh_State();
}

// ---- orders -------------------------------------------------------------------

int UI_Hall::LineCount(const std::string& customerName, int drinkCode) {
    try {
        return static_cast<int>(DataBaseManager::instance()->Get_CustomerInfo(customerName, std::to_string(drinkCode)).size());
    } catch (const MissingKeyError&) {
        // A drink without lines of this customer: the bill shows the common line only.
        return 0;
    }
}

int UI_Hall::Draw_LineNumber(int lineCount) {
    if (engine::Random::Range(0, 100) < kNoLinePercent) return 0;
    if (lineCount <= 0) return 0;
    return engine::Random::Range(1, lineCount + 1);
}

void UI_Hall::Init_Bill(const std::string&, int seat, int drinkCode, const std::string& dollKey,
                        const std::string& dollName) {
    Area_Hall* hall = HALL();
    Hall_Customer* customer = hall ? hall->Customer(seat) : nullptr;
    Hall_BillButton* bill = Button(seat);
    if (!customer || !bill) return;
    const std::string name = KindName(customer->CUSTOMER_KIND());
    const int order = customer->MENUCODE();
    if (drinkCode > 0) {
        const int line = Draw_LineNumber(LineCount(name, drinkCode));
        if (!dollKey.empty()) bill->Init(name, seat, order, line, dollKey, dollName);
        else bill->Init_Tea(name, seat, order, line);
    } else if (!dollKey.empty()) {
        bill->Init_Doll(name, seat, dollKey, dollName);
    }
}

void UI_Hall::Init_Bill(const std::string&, const std::string& code, int seat, bool isSaving) {
    if (Hall_Bill* bill = m_bill.get()) bill->Init_ChatBox("customerCommon", code, seat, isSaving);
}

void UI_Hall::Init_Bill(const std::string& customer, int code, int seat, bool isSaving) {
    Init_Bill(customer, std::to_string(code), seat, isSaving);
}

void UI_Hall::Init_Bill(const std::string& text, int seat, bool isSaving, engine::Vector3 position) {
    if (Hall_Bill* bill = m_bill.get()) bill->Init_ChatBox(text, seat, isSaving, position);
}

bool UI_Hall::Load_TeaBill(int seat, int drinkCode) {
    if (drinkCode <= 0) return false;
    Hall_BillButton* bill = Button(seat);
    return bill && bill->Load_TeaBill(seat);
}

void UI_Hall::Increase_OpenCount(int seat) {
    if (Hall_BillButton* bill = Button(seat)) bill->Increase_OpenCount(seat);
}

void UI_Hall::Reset_DollInfo(int seat) {
    if (Hall_BillButton* bill = Button(seat)) bill->Reset_Info(seat);
}

void UI_Hall::Check_DollBillState() {
    if (Hall_BillButton* right = Button(1)) right->Check_DollIsHere();
    if (Hall_BillButton* left = Button(0)) left->Check_DollIsHere();
}

// ---- balloons and mail ------------------------------------------------------

engine::Vector3 UI_Hall::Get_Bill_Location(int seat) const {
    const Hall_Bill* bill = m_bill.get();
    return bill ? bill->Get_Bill_Location(seat) : engine::Vector3{};
}

void UI_Hall::Refresh_ChatState() {
    if (Hall_Bill* bill = m_bill.get()) bill->Refresh_HallUI();
}

void UI_Hall::Init_Quest(const std::string& questCode, int seat, engine::Vector3 position, int itemCode) {
    if (Hall_Bill* bill = m_bill.get()) bill->Init_ChatBox_Quest(questCode, seat, position, itemCode);
}

void UI_Hall::OnClick_Mail() {
    if (UI_Option* option = UIManager::instance()->UI_OPTION()) option->OnClick_Post();
}
