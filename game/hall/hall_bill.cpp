/*
 * Puts balloons over the hall's seats and keeps them in m_chatBoxList. Plain and quest balloons go
 * through the same steps: remove the seat's old balloon, copy a template, fill it, step the others
 * up, then add the new one to the list. Line_ForCode picks the text when the caller has only a
 * code. m_chat remembers quest codes by seat, and Refresh_HallUI uses it to rebuild the quest
 * balloons of the room in view. Seats 0 and 1 belong to the first hall, 2 and 3 to the second.
 */
#include "game/hall/hall_bill.h"

#include "engine/math/random.h"
#include "engine/text/text.h"
#include "game/core/database_manager.h"
#include "game/core/output_manager.h"
#include "game/core/provided.h"
#include "game/hall/area_hall.h"
#include "game/hall/bill_chat_box.h"
#include "game/hall/hall_customer_services.h"
#include "game/hall/ui_hall.h"
#include "game/items/item_manager.h"
#include "game/items/item_services.h"
#include "game/ui/main/area_manager.h"

ENGINE_REGISTER(Hall_Bill) {
    t.Field("m_chatBox", &Hall_Bill::m_chatBox);
    t.Field("m_chatBox_Quest", &Hall_Bill::m_chatBox_Quest);
    t.Field("m_chatBoxList", &Hall_Bill::m_chatBoxList, false);
    t.Field("m_leftBillButton", &Hall_Bill::m_leftBillButton);
    t.Field("m_rightBillButton", &Hall_Bill::m_rightBillButton);
    t.Field("m_termY", &Hall_Bill::m_termY);
    t.Field("m_leftOffset", &Hall_Bill::m_leftOffset);
    t.Field("m_rightOffset", &Hall_Bill::m_rightOffset);
    t.Field("m_isInit", &Hall_Bill::m_isInit, false);
}

namespace {
using Flag = AreaManager::Area_Flag;
using State = Hall_Customer::State;

bool ValidSeat(int seat) { return seat >= 0 && seat < Hall_Bill::kSeats; }
bool LeftSeat(int seat) { return seat % 2 == 0; }

// Where a balloon goes when the customer has no head bone.
constexpr engine::Vector3 kNoHead{0.0f, 200.0f, 0.0f};
}  // namespace

void Hall_Bill::Awake() { Initiate(); }

void Hall_Bill::OnEnable() { Refresh_HallUI(); }

void Hall_Bill::Initiate() {
    if (m_isInit) return;
    // The hall is looked up once only, and the methods that use m_Hall check the handle for null.
    m_Hall = engine::ComponentAs<Area_Hall>(AreaManager::instance()->Get_Area(Flag::Hall_First));
    m_chat.fill(std::string());
    m_isInit = true;
}

engine::Vector3 Hall_Bill::Get_Bill_Location(int seat) const {
    const engine::GameObject* button = (LeftSeat(seat) ? m_leftBillButton : m_rightBillButton).get();
    return button ? button->transform()->position() : engine::Vector3{};
}

// ---- balloons -------------------------------------------------------------------

bool Hall_Bill::SeatInView(int seat) const {
    // A layer that is not under a UI_Hall is treated as the first hall's.
    const UI_Hall* hall = GetComponentInParent<UI_Hall>(true);
    const bool firstHall = !hall || hall->AREA_FLAG() == Flag::Hall_First;
    return firstHall ? seat <= 1 : seat >= 2;
}

// The copy is not put in m_chatBoxList here; the caller does that after ResetChatboxPosition,
// which would otherwise step the new balloon up too.
engine::GameObject* Hall_Bill::Make_Balloon(const engine::Handle<engine::GameObject>& source,
                                            engine::Vector3 position) {
    const engine::GameObject* model = source.get();
    if (!model) {
        engine::Debug::LogWarning("Hall_Bill: no balloon template in the scene; no balloon is shown");
        return nullptr;
    }
    engine::GameObject* box = engine::Instantiate(model, transform(), false);
    box->SetName(model->name() + std::to_string(m_chatBoxList.size()));
    // The position comes first and the offsets after it, so the offsets have the last word on the
    // left and right edges; the vertical offsets are passed back unchanged.
    box->transform()->SetPosition({0.0f, position.y + kAboveHead, 0.0f});
    if (auto* rect = dynamic_cast<engine::RectTransform*>(box->transform())) {
        rect->SetOffsetMin({m_leftOffset, rect->offsetMin().y});
        rect->SetOffsetMax({-m_rightOffset, rect->offsetMax().y});
    }
    return box;
}

void Hall_Bill::RemoveChat_Index(int seat) {
    // Destroyed entries stay in the list, so the loop can run on undisturbed; ResetChatboxPosition
    // drops them later through destroyPending.
    for (engine::Handle<engine::GameObject>& entry : m_chatBoxList) {
        engine::GameObject* box = entry.get();
        BillChatBox* chat = box ? box->GetComponent<BillChatBox>() : nullptr;
        if (!chat || chat->Index() != seat) continue;
        chat->StopRoutine("Remove_AfterTime");
        engine::Destroy(box);
    }
}

void Hall_Bill::ResetChatboxPosition() {
    // A balloon climbs by m_termY whenever a newer one arrives: with 120, the second newest stands
    // 120 above its start and the third newest 240.
    std::vector<engine::Handle<engine::GameObject>> kept;
    for (const engine::Handle<engine::GameObject>& entry : m_chatBoxList) {
        engine::GameObject* box = entry.get();
        // A balloon waiting for its destroy at the end of the frame is gone already.
        if (!box || box->destroyPending()) continue;
        if (auto* rect = dynamic_cast<engine::RectTransform*>(box->transform()))
            rect->SetAnchoredPosition(rect->anchoredPosition() + engine::Vector2{0.0f, m_termY});
        kept.push_back(entry);
    }
    m_chatBoxList = std::move(kept);
}

void Hall_Bill::Init_ChatBox(const std::string& text, int seat, bool, engine::Vector3 position) {
    engine::Debug::Log("chat....:" + text);
    if (!ValidSeat(seat)) return;
    RemoveChat_Index(seat);
    engine::GameObject* box = Make_Balloon(m_chatBox, position);
    if (!box) return;
    if (BillChatBox* chat = box->GetComponent<BillChatBox>()) chat->InitChatBox(text, LeftSeat(seat), seat);
    ResetChatboxPosition();
    box->SetActive(false);
    // A balloon for the other room is hidden but still listed, so it takes part in the stepping.
    box->SetActive(SeatInView(seat));
    m_chatBoxList.emplace_back(box);
}

void Hall_Bill::Init_ChatBox_Quest(const std::string& questCode, int seat, engine::Vector3 position, int itemCode) {
    if (!ValidSeat(seat)) return;
    // Stored before the room check: a code for seat 2 that arrives while the first hall is in view
    // makes no balloon now, but Refresh_HallUI finds it when the second hall is shown.
    m_chat[static_cast<size_t>(seat)] = questCode;
    AreaManager* areas = AreaManager::instance();
    const bool firstHall = areas->Get_UseAreaIndex(Flag::Hall_First) == areas->GetCurrentAreaIndex();
    if (firstHall != (seat <= 1)) return;
    RemoveChat_Index(seat);
    engine::GameObject* box = Make_Balloon(m_chatBox_Quest, position);
    if (!box) return;
    const bool isLeft = LeftSeat(seat);
    if (!Provided<VisitServices>::Get().Init_QuestChat(box, questCode, seat, isLeft, itemCode))
        engine::Debug::LogWarning("Hall_Bill: nothing fills the quest balloon of " + questCode);
    ResetChatboxPosition();
    m_chatBoxList.emplace_back(box);
}

void Hall_Bill::Refresh_HallUI() {
    // Plain balloons go too, and only quest balloons come back. In an area that is neither hall
    // the list just stays empty.
    for (const engine::Handle<engine::GameObject>& entry : m_chatBoxList) engine::Destroy(entry);
    m_chatBoxList.clear();
    AreaManager* areas = AreaManager::instance();
    const int current = areas->GetCurrentAreaIndex();
    int first = 0;
    if (current == areas->Get_UseAreaIndex(Flag::Hall_First))
        first = 0;
    else if (current == areas->Get_UseAreaIndex(Flag::Hall_Sceond))
        first = 2;
    else
        return;
    Area_Hall* hall = m_Hall.get();
    for (int seat = first; seat < first + 2 && hall; ++seat) {
        Hall_Customer* customer = hall->Customer(seat);
        // This refers to the m_chat entry itself, which Init_ChatBox_Quest assigns to the same
        // slot again; the text is unchanged by that.
        const std::string& code = m_chat[static_cast<size_t>(seat)];
        // Only a customer not past TAKE in the state order and still on a quest gets the balloon
        // back. m_chat starts out empty, so a seat that never had a quest code fails the "Quest"
        // test.
        if (!customer || customer->GetCurrentState() > State::TAKE || !customer->IsQuest() ||
            code.find("Quest") == std::string::npos)
            continue;
        if (Provided<QuestQueries>::Get().IsQuestClear(code))
            customer->Change_State(State::OUT);
        else
            Init_ChatBox_Quest(code, seat, {0.0f, customer->Get_Pos().y, 0.0f}, 0);
    }
}

// ---- lines by code ------------------------------------------------------------------

std::string Hall_Bill::MakeContext(const std::string& context, const std::string& content) {
    // The first character picks the bracket. "{item} please" with "Tea" gives "Tea please";
    // everything up to the bracket is dropped, and a text without one gets the content put in
    // front of it whole.
    const char close = !context.empty() && context.front() == '{' ? '}' : ']';
    const size_t cut = context.find(close);
    if (cut == std::string::npos) return content + context;
    return content + context.substr(cut + 1);
}

// Draws one of up to three candidates: the customer's rows "1" and "2" for the code, and the
// "Common" template filled with the item's name when the code is an item's number. No candidate
// gives an empty text, which Init_ChatBox takes as no balloon.
std::string Hall_Bill::Line_ForCode(const std::string& customer, const std::string& code) const {
    if (code.find("toast") != std::string::npos) return OutputManager::instance()->Get_Output(code).value_or("");
    std::vector<std::string> lines;
    try {
        const DataBaseManager::CustomerInfoMap& rows = DataBaseManager::instance()->Get_CustomerInfo(customer, code);
        for (const char* line : {"1", "2"})
            if (const DataBaseManager::CustomerInfo* row = rows.Find(line)) lines.push_back(row->m_strContext);
        int itemCode = 0;
        ItemManager::ItemInfoPtr item =
            engine::TryParseInt(code, itemCode) ? ItemManager::instance()->Get_ItemInfo(itemCode) : nullptr;
        const DataBaseManager::CustomerInfoMap& common =
            DataBaseManager::instance()->Get_CustomerInfo(customer, "Common");
        if (const DataBaseManager::CustomerInfo* row = common.Find(""); row && item)
            lines.push_back(MakeContext(row->m_strContext, item->m_strKorName));
    } catch (const MissingKeyError&) {
        // Lines gathered before the missing key was met remain candidates, for example rows "1"
        // and "2" when only "Common" is absent.
        engine::Debug::LogWarning("Hall_Bill: no lines of \"" + customer + "\" for \"" + code + "\"; no balloon");
    }
    if (lines.empty()) return {};
    return lines[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(lines.size())))];
}

void Hall_Bill::Init_ChatBox(const std::string& customer, const std::string& code, int seat, bool isSaving) {
    const std::string line = Line_ForCode(customer, code);
    if (line.empty()) return;
    Area_Hall* hall = m_Hall.get();
    const Hall_Customer* sitter = hall ? hall->Customer(seat) : nullptr;
    // Without a sitter the height is 200, and Make_Balloon adds kAboveHead, so the balloon is
    // placed at 260.
    Init_ChatBox(line, seat, isSaving, sitter ? engine::Vector3{0.0f, sitter->Get_Pos().y, 0.0f} : kNoHead);
}
