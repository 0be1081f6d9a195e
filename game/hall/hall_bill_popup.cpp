#include "game/hall/hall_bill_popup.h"

#include "engine/text/format.h"
#include "engine/text/text.h"
#include "game/hall/area_hall.h"
#include "game/hall/hall_coster.h"
#include "game/hall/ui_hall.h"
#include "game/ui/new_icon.h"

ENGINE_REGISTER(Hall_BillPopupUI) { t.Field("m_index", &Hall_BillPopupUI::m_index); }
ENGINE_REGISTER(Hall_BillButton) {
    t.Field("m_UI", &Hall_BillButton::m_UI, false);
    t.Field("m_index", &Hall_BillButton::m_index);
}

namespace {
void Note(const std::string& who, const std::string& call) {
    engine::Debug::Log(who + ": " + call + " (no serving yet)");
}
std::string Seat(int seat) { return " seat " + std::to_string(seat); }
}  // namespace

int Hall_BillPopupUI::Calculate_DollPrice(const SaveManager::SaveDollInfo&) {
    Note("Hall_BillPopupUI", "Calculate_DollPrice");
    return 0;
}

void Hall_BillPopupUI::OnClick_Empty() {
    Note("Hall_BillPopupUI", "OnClick_Empty");
    gameObject()->SetActive(false);
}

// ---- bill buttons ---------------------------------------------------------------

void Hall_BillButton::OnEnable() {
    m_UI = GetComponentInParent<UI_Hall>(true);
    Refresh_State();
}

Hall_BillButton::Info& Hall_BillButton::Record(int seat) {
    if (!infos) infos.emplace();
    return (*infos)[static_cast<size_t>(seat) % infos->size()];
}

const Hall_BillButton::Info* Hall_BillButton::InfoOf(int seat) const {
    if (!infos || seat < 0 || seat >= static_cast<int>(infos->size())) return nullptr;
    return &(*infos)[static_cast<size_t>(seat)];
}

void Hall_BillButton::Badge(const char* child, bool on) {
    engine::Transform* t = transform()->Find(child);
    NewIcon* badge = t ? t->gameObject()->GetComponentInChildren<NewIcon>(true) : nullptr;
    if (badge) badge->SetIsActive(on);
}

void Hall_BillButton::ShowChild(const char* child, bool shown) {
    if (engine::Transform* t = transform()->Find(child)) t->gameObject()->SetActive(shown);
}

void Hall_BillButton::Init_Tea(const std::string& customerName, int seat, int itemCode, int lineNumber) {
    // TODO(tutorial): the planting and spinning-help tutorials' line rules come with the tutorials.
    const int line = customerName == "questman" ? 0 : lineNumber;
    Badge("Bill_tea", true);
    Info& info = Record(seat);
    info = Info{customerName, itemCode, {}, {}, std::nullopt, line};
    m_index = seat;
    Save_OrderTea(customerName, itemCode, line, 0);
}

void Hall_BillButton::Init_Doll(const std::string& customerName, int seat, const std::string& dollKey,
                                const std::string& dollName) {
    Info& info = Record(seat);
    if (!info.m_info) info.m_info = SaveManager::instance()->Get_SaveDollInfo(dollKey);
    Badge("Bill_doll", true);
    info.m_customerName = customerName;
    info.m_dollKey = dollKey;
    info.m_dollName = dollName;
    info.m_menuDictNum = 0;
    info.m_itemCode = -1;
    m_index = seat;
}

void Hall_BillButton::Init(const std::string& customerName, int seat, int itemCode, int lineNumber,
                           const std::string& dollKey, const std::string& dollName) {
    Info& info = Record(seat);
    if (!info.m_info) info.m_info = SaveManager::instance()->Get_SaveDollInfo(dollKey);
    Badge("Bill_tea", true);
    Badge("Bill_doll", true);
    info.m_customerName = customerName;
    info.m_itemCode = itemCode;
    info.m_menuDictNum = customerName == "questman" ? 0 : lineNumber;
    info.m_dollKey = dollKey;
    info.m_dollName = dollName;
    m_index = seat;
    Save_OrderTea(customerName, itemCode, info.m_menuDictNum, 0);
}

bool Hall_BillButton::Load_TeaBill(int seat) {
    m_index = seat;
    const std::vector<std::string> fields =
        engine::Split(SaveManager::instance()->Get_GeneralInfo(OrderKey(seat)), '/');
    if (fields.size() < 4) return false;
    Info& info = Record(seat);
    info.m_customerName = fields[0];
    info.m_itemCode = engine::ParseIntOr(fields[1], 0);
    info.m_menuDictNum = engine::ParseIntOr(fields[2], 0);
    return true;
}

void Hall_BillButton::Reset_Info(int seat) { Record(seat).m_info.reset(); }

int Hall_BillButton::Get_OpenCount(int seat) const {
    const std::vector<std::string> fields =
        engine::Split(SaveManager::instance()->Get_GeneralInfo(OrderKey(seat)), '/');
    return fields.size() < 4 ? 0 : engine::ParseIntOr(fields[3], 0);
}

void Hall_BillButton::Increase_OpenCount(int seat) {
    const Info* info = InfoOf(seat);
    if (!info) return;
    const int previous = m_index;
    m_index = seat;
    Save_OrderTea(info->m_customerName, info->m_itemCode, info->m_menuDictNum, Get_OpenCount(seat) + 1);
    m_index = previous;
}

void Hall_BillButton::Save_OrderTea(const std::string& customer, int teaCode, int lineNumber, int openCount) {
    SaveManager::instance()->Save_GeneralInfo(OrderKey(m_index), customer + "/" + std::to_string(teaCode) + "/" +
                                                                     std::to_string(lineNumber) + "/" +
                                                                     std::to_string(openCount));
}

void Hall_BillButton::Check_DollIsHere() {
    Note("Hall_BillButton", "Check_DollIsHere");
    Refresh_State();
}

void Hall_BillButton::Refresh_State() {
    const Info* info = InfoOf(m_index);
    if (!info) return;
    UI_Hall* ui = m_UI.get();
    Area_Hall* hall = ui ? ui->HALL() : nullptr;
    const Hall_Customer* customer = hall ? hall->Customer(m_index) : nullptr;
    const Hall_Coster* coaster = customer ? customer->m_coster.get() : nullptr;
    ShowChild("Bill_tea", info->m_itemCode > 0 && customer && customer->MENUCODE() > 0);
    ShowChild("Bill_doll", !info->m_dollKey.empty() && customer && !customer->DOLLCODE().empty() &&
                               !(coaster && coaster->Has_Doll()));
}
