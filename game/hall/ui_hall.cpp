/*
 * Connects the hall's customers to their bill buttons and chat balloons, and displays the buff
 * gauge with its fever effect. While the screen is enabled, Update moves the gauge slider and
 * points the two bill buttons at the seats of the hall being viewed. Even seats use the left
 * button and odd seats the right, so each button is shared by two seats. The Init_Bill overloads
 * send an order either to a seat's button or to the common Hall_Bill. The fever effect depends on
 * order: particle limits must be kept in particleMax before End_Pever sets them to 0, so that
 * Start_Pever can restore them.
 */
#include "game/hall/ui_hall.h"

#include "engine/math/mathf.h"
#include "engine/math/random.h"
#include "engine/text/text.h"
#include "engine/world/world.h"
#include "game/core/database_manager.h"
#include "game/core/provided.h"
#include "game/core/resource_manager.h"
#include "game/hall/area_hall.h"
#include "game/hall/hall_bill.h"
#include "game/hall/hall_bill_popup.h"
#include "game/hall/hall_coster.h"
#include "game/ui/main/main_services.h"
#include "game/ui/main/ui_main.h"
#include "game/ui/main/ui_manager.h"
#include "game/ui/options/ui_option.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/widgets/constant.h"

ENGINE_REGISTER(UI_Hall) {
    t.Field("m_bill", &UI_Hall::m_bill);
    t.Field("m_billPopup", &UI_Hall::m_billPopup);
    t.Field("m_Hall", &UI_Hall::m_Hall);
    t.Field("m_leftBillButton", &UI_Hall::m_leftBillButton);
    t.Field("m_rightBillButton", &UI_Hall::m_rightBillButton);
    t.Field("m_isStart", &UI_Hall::m_isStart, false);
    t.Field("_flag", &UI_Hall::_flag);
    t.Field("m_isPever", &UI_Hall::m_isPever);
    t.Field("m_buffGaugeSlider", &UI_Hall::m_buffGaugeSlider);
    t.Field("m_hallPiverEffect", &UI_Hall::m_hallPiverEffect);
    t.Field("m_peverCircle", &UI_Hall::m_peverCircle);
    t.Field("m_texture", &UI_Hall::m_texture);
    t.Field("m_peverIcon", &UI_Hall::m_peverIcon);
    t.Field("m_buffGauge", &UI_Hall::m_buffGauge);
    t.Field("m_amount", &UI_Hall::m_amount);
    t.Field("m_speed", &UI_Hall::m_speed);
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
    // Called for its side effect of filling m_Hall, which is read directly further down.
    HALL();
    if (Hall_Bill* bill = m_bill.get()) bill->Initiate();
    // Creation may run twice; after a fever ended the systems hold 0, so the
    // counts are taken once.
    if (particleMax.empty()) Keep_ParticleMax();
    const Area_Hall* hall = m_Hall.get();
    // Brings the effect in line with the hall, so a fever already running when the screen is
    // created is shown.
    if (engine::GameObject* effect = m_hallPiverEffect.get()) effect->SetActive(hall && hall->BUFF_MODE());
}

// Looks the hall up on first need and keeps it. A failed lookup leaves m_Hall empty, so the next
// call tries again; callers must handle null.
Area_Hall* UI_Hall::HALL() {
    if (!m_Hall)
        m_Hall = engine::ComponentAs<Area_Hall>(AreaManager::instance()->Get_Area(Flag::Hall_First));
    return m_Hall.get();
}

Hall_BillPopupUI* UI_Hall::Bill_Popup() const { return m_billPopup.get(); }

void UI_Hall::OnEnable() {
    if (UI_Main* main = UIManager::instance()->UI_MAIN()) main->Set_InventoryActive(true);
    // Puts the gauge at the hall's current values before Update starts easing it, so no stale
    // value is animated on return.
    Show_Gauge();
    m_isStart = true;
    if (Provided<TutorialHooks>::Get().IsTuto()) Provided<TutorialHooks>::Get().GoBack_Hall();
}

void UI_Hall::OnDisable() {
    m_isStart = false;
    if (Hall_BillPopupUI* popup = m_billPopup.get()) popup->gameObject()->SetActive(false);
}

void UI_Hall::Update() {
    if (!m_isStart) return;
    Step_Gauge();
    Update_BillButtonState();
}

// ---- bill buttons -------------------------------------------------------------

Hall_BillButton* UI_Hall::Button(int seat) const {
    // Seats 0 and 2 give the left button, 1 and 3 the right. The result does not say which of the
    // two seats the button is showing; that is set in Update_Side.
    const engine::Handle<engine::GameObject>& side = seat % 2 == 0 ? m_leftBillButton : m_rightBillButton;
    engine::GameObject* go = side.get();
    return go ? go->GetComponent<Hall_BillButton>() : nullptr;
}

void UI_Hall::Update_BillButtonState() {
    engine::GameObject* left = m_leftBillButton.get();
    engine::GameObject* right = m_rightBillButton.get();
    // Both buttons stay hidden for the whole tutorial, and this is enforced again on every frame.
    if (Provided<TutorialHooks>::Get().IsTuto()) {
        if (left) left->SetActive(false);
        if (right) right->SetActive(false);
        return;
    }
    AreaManager* areas = AreaManager::instance();
    const int current = areas->GetCurrentAreaIndex();
    // When the current area is neither hall, _flag keeps its last value and the buttons stay with
    // the hall seen last.
    if (current == areas->Get_UseAreaIndex(Flag::Hall_First)) _flag = Flag::Hall_First;
    else if (current == areas->Get_UseAreaIndex(Flag::Hall_Sceond)) _flag = Flag::Hall_Sceond;
    // Hall_Sceond gives seats 2 and 3, otherwise seats 0 and 1.
    const int leftSeat = _flag == Flag::Hall_Sceond ? 2 : 0;
    Update_Side(m_leftBillButton, leftSeat);
    Update_Side(m_rightBillButton, leftSeat + 1);
}

void UI_Hall::Update_Side(const engine::Handle<engine::GameObject>& button, int seat) {
    engine::GameObject* go = button.get();
    if (!go) return;
    Area_Hall* hall = HALL();
    Hall_Customer* customer = hall ? hall->Customer(seat) : nullptr;
    // Compares by the order of the State enum: every state declared up to and including WAIT
    // passes. Inserting or moving states there changes when the button appears.
    const bool waiting = customer && customer->GetCurrentState() <= State::WAIT && !customer->IsQuest() &&
                         !customer->IsStory();
    // The first test also covers a null customer, so the activeSelf call behind it is reached only
    // with a valid one.
    if (!waiting || !customer->gameObject()->activeSelf()) {
        go->SetActive(false);
        return;
    }
    Hall_BillButton* bill = go->GetComponent<Hall_BillButton>();
    // The seat is set before the button is activated and refreshed, so Refresh_State already works
    // for the customer now displayed.
    if (bill) bill->m_index = seat;
    go->SetActive(true);
    if (bill) bill->Refresh_State();
}

// ---- orders -------------------------------------------------------------------

int UI_Hall::LineCount(const std::string& customerName, int drinkCode) {
    // An unknown drink is reported by the database as an exception, which is turned into a count
    // of 0 here; Draw_LineNumber accepts that.
    try {
        return static_cast<int>(DataBaseManager::instance()->Get_CustomerInfo(customerName, std::to_string(drinkCode)).size());
    } catch (const MissingKeyError&) {
        // A drink without lines of this customer: the bill shows the common line only.
        return 0;
    }
}

// Picks which of the customer's lines goes on the bill; 0 means none. Lines are numbered from 1.
int UI_Hall::Draw_LineNumber(int lineCount) {
    if (engine::Random::Range(0, 100) < kNoLinePercent) return 0;
    if (lineCount <= 0) return 0;
    // The upper bound is exclusive, hence the + 1: a count of 3 draws 1, 2 or 3.
    return engine::Random::Range(1, lineCount + 1);
}

void UI_Hall::Init_Bill(const std::string&, int seat, int drinkCode, const std::string& dollKey,
                        const std::string& dollName) {
    Area_Hall* hall = HALL();
    Hall_Customer* customer = hall ? hall->Customer(seat) : nullptr;
    Hall_BillButton* bill = Button(seat);
    if (!customer || !bill) return;
    // The customer's name comes from whoever sits at the seat; the name passed in is ignored.
    const std::string name = KindName(customer->CUSTOMER_KIND());
    // The order shown is the customer's own MENUCODE. drinkCode only chooses the kind of bill and
    // the pool of lines.
    const int order = customer->MENUCODE();
    // A drink with a doll goes to Init, a drink alone to Init_Tea and a doll alone to Init_Doll.
    // With neither, the bill is left untouched.
    if (drinkCode > 0) {
        const int line = Draw_LineNumber(LineCount(name, drinkCode));
        if (!dollKey.empty()) bill->Init(name, seat, order, line, dollKey, dollName);
        else bill->Init_Tea(name, seat, order, line);
    } else if (!dollKey.empty()) {
        bill->Init_Doll(name, seat, dollKey, dollName);
    }
}

// Balloon text by code always comes from "customerCommon", whichever customer name the caller
// passes.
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
    // Without a drink there is no tea bill to restore. The code has no other use here; the button
    // loads by seat.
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
    // Seats 1 and 0 stand for the two buttons here, not for single customers, so both sides are
    // checked whichever hall is shown.
    if (Hall_BillButton* right = Button(1)) right->Check_DollIsHere();
    if (Hall_BillButton* left = Button(0)) left->Check_DollIsHere();
}

// ---- balloons and mail ------------------------------------------------------

engine::Vector3 UI_Hall::Get_Bill_Location(int seat) const {
    const Hall_Bill* bill = m_bill.get();
    // Without a bill the position is the zero vector, which a caller cannot tell from a real
    // location at the origin.
    return bill ? bill->Get_Bill_Location(seat) : engine::Vector3{};
}

void UI_Hall::Refresh_ChatState() {
    if (Hall_Bill* bill = m_bill.get()) bill->Refresh_HallUI();
}

void UI_Hall::Init_Quest(const std::string& questCode, int seat, engine::Vector3 position, int itemCode) {
    if (Hall_Bill* bill = m_bill.get()) bill->Init_ChatBox_Quest(questCode, seat, position, itemCode);
}

void UI_Hall::OnClick_Mail() {
    if (UI_Option* option = UI_Option::Screen()) option->OnClick_Post();
}

// ---- buff gauge -----------------------------------------------------------------

namespace {
std::vector<engine::ParticleSystem*> Particles(engine::GameObject* effect, bool withInactive) {
    return effect ? effect->GetComponentsInChildren<engine::ParticleSystem>(withInactive)
                  : std::vector<engine::ParticleSystem*>{};
}

void Show(const engine::Handle<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* go = object.get()) go->SetActive(shown);
}
}  // namespace

void UI_Hall::Keep_ParticleMax() {
    particleMax.clear();
    // Inactive systems are included, since the effect is usually hidden when this runs.
    // Start_Pever matches the limits by index, so it must collect the systems with the same flag.
    for (engine::ParticleSystem* particles : Particles(m_hallPiverEffect.get(), true))
        particleMax.push_back(particles->maxParticles());
}

void UI_Hall::Tint_Gauge(bool fever) {
    if (engine::Image* icon = m_peverIcon.get()) icon->SetColor(fever ? Constant::g_colYellow : Constant::g_colGrey);
    engine::Slider* slider = m_buffGaugeSlider.get();
    engine::RectTransform* fill = slider ? slider->fillRect() : nullptr;
    if (engine::Image* image = fill ? fill->gameObject()->GetComponent<engine::Image>() : nullptr)
        image->SetColor(fever ? Constant::g_colYellow : Constant::g_gaugeGreen);
    Show(m_peverCircle, fever);
    Show(m_texture, fever);
}

void UI_Hall::Show_Gauge() {
    const Area_Hall* hall = HALL();
    if (!hall) return;
    m_buffGauge = hall->BuffGauge();
    m_isPever = hall->BUFF_MODE();
    Tint_Gauge(m_isPever);
    if (engine::Slider* slider = m_buffGaugeSlider.get()) {
        // The casts keep the division from being done in whole numbers, where any gauge below the
        // maximum would become 0.
        slider->SetValue(static_cast<float>(m_buffGauge) / static_cast<float>(Area_Hall::kMaxBuffGauge));
        // The target is read back from the slider, so both are equal and Step_Gauge has nothing
        // left to ease.
        m_amount = slider->value();
    }
}

void UI_Hall::Step_Gauge() {
    engine::Slider* slider = m_buffGaugeSlider.get();
    if (!slider) return;
    // Covers a share of the remaining distance each frame: from 0.2 towards 0.3, with a frame of
    // 0.02 s and a speed of 1, the slider moves to 0.202. It slows down as it gets closer.
    slider->SetValue(engine::Lerp(slider->value(), m_amount, engine::Time::deltaTime() * m_speed));
    const Area_Hall* hall = HALL();
    // A display length of 0 (never loaded) would divide by zero: the slider stays full.
    if (hall && hall->BUFF_MODE())
        slider->SetValue(hall->MAX_TIME() > 0.0f ? hall->BUFF_TIME() / hall->MAX_TIME() : 1.0f);
}

void UI_Hall::Increase_BuffGauge(int points) {
    m_buffGauge += 10 * points;
    m_speed = 1.0f;
    // The new target is counted from the value on screen: 2 points at 0.3 add 20 to m_buffGauge
    // and aim for 0.5. Step_Gauge does the moving.
    if (const engine::Slider* slider = m_buffGaugeSlider.get()) m_amount = slider->value() + 0.1f * points;
}

void UI_Hall::Decrease_BuffGauge(int points) {
    // An empty gauge ignores the call, so neither the count nor the target changes. Otherwise 1
    // point at 30 and a slider at 0.3 gives 20 and a target of 0.2.
    if (m_buffGauge <= 0) return;
    m_buffGauge -= 10 * points;
    m_speed = 1.0f;
    if (const engine::Slider* slider = m_buffGaugeSlider.get()) m_amount = slider->value() - 0.1f * points;
}

// Sets the count and the target but not the slider, which eases there in Step_Gauge, unlike the
// immediate jump in Show_Gauge.
void UI_Hall::Init(int points) {
    m_buffGauge = points;
    // The target is a slider value: points taken whole would fill any gauge above 1.
    m_amount = static_cast<float>(points) / static_cast<float>(Area_Hall::kMaxBuffGauge);
    engine::Debug::Log("-------======-----" + std::to_string(points));
}

void UI_Hall::Start_Pever() {
    PopupManager::instance()->Start_PeverEffect();
    Show(m_hallPiverEffect, true);
    Show(m_peverCircle, true);
    // A second chance if Awake found no systems. It must come before any limit is changed, or the
    // changed value would be kept as the maximum.
    if (particleMax.empty()) Keep_ParticleMax();
    const std::vector<engine::ParticleSystem*> systems = Particles(m_hallPiverEffect.get(), true);
    for (size_t i = 0; i < systems.size(); ++i) {
        // Undoes the 0 left by End_Pever. A system beyond the kept list has no stored limit and
        // keeps its current one.
        if (i < particleMax.size()) systems[i]->SetMaxParticles(particleMax[i]);
        systems[i]->SetLoop(true);
    }
    Tint_Gauge(true);
}

void UI_Hall::End_Pever() {
    // Collects active systems only, so this loop has to run before the effect is hidden below;
    // afterwards it would find none.
    for (engine::ParticleSystem* particles : Particles(m_hallPiverEffect.get(), false)) {
        particles->SetMaxParticles(0);
        particles->SetLoop(false);
    }
    Tint_Gauge(false);
    Show(m_hallPiverEffect, false);
    m_buffGauge = 0;
    if (engine::Slider* slider = m_buffGaugeSlider.get()) slider->SetValue(0.0f);
    // The target is cleared together with the slider; otherwise Step_Gauge would ease the emptied
    // gauge back up to the old amount.
    m_amount = 0.0f;
    m_speed = 1.0f;
}
