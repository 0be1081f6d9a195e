/*
 * Shows the reward slots, draws prizes for empty ones and grants them. Enabling the panel runs
 * Set_ItemUI on each cell, which takes code and flag from the data controller and the prize row
 * from the screen, and turns to Init_Item when there is nothing valid to show. Both paths set the
 * cell's code and count first and end in Update_Recive, which paints from them. The saved state
 * lives in the controller; a cell's own fields are a copy for display and for the checks in
 * Get_Item.
 */
#include "game/dolls/yarnbowl_pack.h"

#include <algorithm>

#include "engine/text/text.h"
#include "game/dolls/ui_yarnbowl.h"
#include "game/dolls/yarnbowl_data_controller.h"
#include "game/items/item_manager.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/popups/reward_services.h"
#include "game/ui/widgets/constant.h"
#include "game/ui/widgets/item_ui.h"
#include "game/ui/widgets/object_shown.h"

ENGINE_REGISTER(UI_YarnbowlPack_Item) {
    t.Field("m_slotNum", &UI_YarnbowlPack_Item::m_slotNum);
    t.Field("m_itemUI", &UI_YarnbowlPack_Item::m_itemUI);
    t.Field("m_base", &UI_YarnbowlPack_Item::m_base);
    t.Field("m_color", &UI_YarnbowlPack_Item::m_color);
    t.Field("m_itemCount", &UI_YarnbowlPack_Item::m_itemCount, false);
    t.Field("m_canRecive", &UI_YarnbowlPack_Item::m_canRecive, false);
    t.Field("m_yarnbowl", &UI_YarnbowlPack_Item::m_yarnbowl);
    t.Field("m_speButton", &UI_YarnbowlPack_Item::m_speButton);
    engine::DeclareMethod(t, "OnClick_Item", &UI_YarnbowlPack_Item::OnClick_Item);
    engine::DeclareMethod(t, "OnClick_Spe", &UI_YarnbowlPack_Item::OnClick_Spe);
}

ENGINE_REGISTER(UI_YarnbowlPack) {
    t.Field("m_itemsList", &UI_YarnbowlPack::m_itemsList);
    t.Field("m_title", &UI_YarnbowlPack::m_title);
    t.Field("m_date", &UI_YarnbowlPack::m_date);
    t.Field("m_buttonText", &UI_YarnbowlPack::m_buttonText);
    t.Field("m_warning", &UI_YarnbowlPack::m_warning);
    t.Field("m_yarnbowl", &UI_YarnbowlPack::m_yarnbowl);
    engine::DeclareMethod(t, "OnClick_Reset", &UI_YarnbowlPack::OnClick_Reset);
    engine::DeclareMethod(t, "OnClick_Close", &UI_YarnbowlPack::OnClick_Close);
}

namespace {

// Grey at half opacity, the base colour of a slot that can no longer be won.
constexpr engine::Color kReceivedColour{Constant::g_colGrey.r, Constant::g_colGrey.g, Constant::g_colGrey.b, 0.5f};

std::string Text(const char* code) { return PopupManager::instance()->GetOutputContext(code); }


}  // namespace

// ---- one slot -----------------------------------------------------------------

UI_Yarnbowl* UI_YarnbowlPack_Item::Yarnbowl() {
    UI_Yarnbowl* screen = UI_Yarnbowl::Above(*this, m_yarnbowl);
    // Logs once per absence: the flag is set while the screen is missing and cleared when it is
    // found again. Set_ItemUI and Init_Item look the screen up twice, directly and through
    // Controller, and would otherwise log twice.
    if (!screen && !m_isMissingLogged)
        engine::Debug::LogWarning("UI_YarnbowlPack_Item: slot " + std::to_string(m_slotNum) +
                                  " has no yarn bowl screen above it; it keeps what it shows");
    m_isMissingLogged = !screen;
    return screen;
}

YarnbowlDataController* UI_YarnbowlPack_Item::Controller() {
    UI_Yarnbowl* screen = Yarnbowl();
    return screen ? screen->DataController() : nullptr;
}

// Three outcomes: code 0 draws a prize, a receivable code without a row draws again, and anything
// else is shown as saved. A received slot without a row is not redrawn, because a new draw would
// make a spent slot winnable again.
void UI_YarnbowlPack_Item::Set_ItemUI() {
    UI_Yarnbowl* screen = Yarnbowl();
    YarnbowlDataController* state = Controller();
    if (!screen || !state) return;
    const int code = state->GetItemCode_fromSlot(m_slotNum);
    if (code <= 0) return Init_Item();
    std::shared_ptr<RandomYarnbowlData> row = screen->Get_Data(m_slotNum, code);
    const bool canRecive = state->CanRecive_fromSlot(m_slotNum);
    if (!row && canRecive) {
        // The season's table dropped this prize: a slot still to be won is drawn again.
        engine::Debug::Log("UI_YarnbowlPack_Item: slot " + std::to_string(m_slotNum) + " lost the row of item " +
                           std::to_string(code) + "; drawn again");
        return Init_Item();
    }
    m_itemCode = code;
    m_itemCount = UI_Yarnbowl::CountOf(row);
    Update_Recive(canRecive);
}

// Replaces whatever the slot held, received or not, which is what the paid reset relies on. The
// code starts at 0 and is filled in by the draw; a row with no positive code counts as no draw.
void UI_YarnbowlPack_Item::Init_Item() {
    UI_Yarnbowl* screen = Yarnbowl();
    YarnbowlDataController* state = Controller();
    if (!screen || !state) return;
    int code = 0;
    std::shared_ptr<RandomYarnbowlData> row = screen->Get_RandomItem_fromGroupItemList(m_slotNum, code);
    if (!row || code <= 0) {
        // Nothing to draw for this slot: it stays empty and cannot be won.
        engine::Debug::LogWarning("UI_YarnbowlPack_Item: slot " + std::to_string(m_slotNum) +
                                  " has no row to draw; left empty");
        m_itemCode = 0;
        m_itemCount = 0;
        // Code 0 is stored and the slot marked received, so Get_Item has nothing to grant. As the
        // code is 0, the next Set_ItemUI tries the draw again.
        screen->Refresh_ItemList_toSaveData(m_slotNum, 0);
        state->Recive_Item(m_slotNum);
        return Update_Recive(false);
    }
    m_itemCode = code;
    m_itemCount = UI_Yarnbowl::CountOf(row);
    screen->Refresh_ItemList_toSaveData(m_slotNum, code);
    Update_Recive(true);
}

// Changes the cell only, not the saved flag. Set m_itemCode and m_itemCount before calling,
// because ShowIcon reads both.
void UI_YarnbowlPack_Item::Update_Recive(bool isRecive) {
    m_canRecive = isRecive;
    ShowIcon(isRecive);
    engine::Image* base = m_base.get();
    if (!base) return;
    if (!isRecive) return base->SetColor(kReceivedColour);
    // Slot 0 gets its own colour from m_color; the other slots go back to white, which also undoes
    // the grey after a reset.
    base->SetColor(m_slotNum == 0 ? m_color : engine::Color::white());
}

void UI_YarnbowlPack_Item::ShowIcon(bool active) {
    // Decided before the icon check, so the button is right even for a cell without an icon or a
    // prize.
    if (engine::GameObject* spe = m_speButton.get()) spe->SetActive(DecorationPrize() != nullptr);
    Item_UI* icon = m_itemUI.get();
    if (!icon) return;
    if (m_itemCode <= 0) {
        icon->gameObject()->SetActive(false);
        return;
    }
    icon->gameObject()->SetActive(true);
    icon->Init_PassItem(m_itemCode, m_itemCount, active);
}

void UI_YarnbowlPack_Item::Get_Item() {
    YarnbowlDataController* state = Controller();
    // The cell's flag stops a second grant: the first one clears it through Update_Recive below.
    if (!m_canRecive || !state || m_itemCode <= 0) return;
    // The count is raised to at least 0 before it becomes unsigned; -1 would otherwise turn into
    // 4294967295 items.
    ItemManager::instance()->Add_Item(m_itemCode, static_cast<uint32_t>(std::max(0, m_itemCount)));
    state->Recive_Item(m_slotNum);
    Update_Recive(false);
}

void UI_YarnbowlPack_Item::OnClick_Item() {
    if (m_itemCode <= 0) return;
    // The popup differs by state: one for a prize still to be won, another for one already
    // received.
    PopupManager::instance()->Initiate_ItemPopup(m_canRecive ? "ItemPopup0026" : "ItemPopup0027", m_itemCode, {}, {},
                                                 {}, false);
}

ItemManager::ItemInfoPtr UI_YarnbowlPack_Item::DecorationPrize() {
    ItemManager::ItemInfoPtr prize = m_itemCode > 0 ? ItemManager::instance()->Get_ItemInfo(m_itemCode) : nullptr;
    // Matches "dolldeco" anywhere in the category, so longer category names containing it count
    // too. An empty slot or a code the table lacks gives null, and callers read null as "no
    // decoration".
    if (!prize || prize->m_strCategory.find("dolldeco") == std::string::npos) return nullptr;
    return prize;
}

void UI_YarnbowlPack_Item::OnClick_Spe() {
    ItemManager::ItemInfoPtr prize = DecorationPrize();
    if (!prize) return;
    ItemManager& items = *ItemManager::instance();
    ItemManager::ItemInfoPtr thread = items.Get_ItemInfo(std::string(kSampleThread));
    // One thread colours all five body parts. If the table lacks it, they get code 0 and the popup
    // still opens.
    const int threadCode = thread ? thread->m_iItemCode : 0;
    DollMakeInfo doll;
    doll.m_hp = -1;
    doll.m_headImageName = "paper_head_1";
    doll.m_bodyImageName = "paper_body_1";
    doll.m_earImageName = "paper_ear_1";
    doll.m_legImageName = "paper_leg_1";
    doll.m_tailImageName = "paper_tail_1";
    doll.m_headThreadCode = doll.m_bodyThreadCode = doll.m_earThreadCode = doll.m_legThreadCode =
        doll.m_tailThreadCode = threadCode;
    // The decoration is filed under the prize's m_strSubInfo, so the doll wears this one piece and
    // nothing else.
    doll.m_dollDecos[prize->m_strSubInfo] = m_itemCode;
    PopupManager::instance()->Initiate_GettingPopupDisplay_DollDeco(Text("system_0383"), m_itemCode, doll);
}

// ---- the pack -----------------------------------------------------------------

UI_Yarnbowl* UI_YarnbowlPack::Yarnbowl() { return UI_Yarnbowl::Above(*this, m_yarnbowl); }

void UI_YarnbowlPack::OnEnable() { Show_Pack(); }

// Not a redraw: cells with a valid saved prize keep it, so closing and opening the panel does not
// change the pack.
void UI_YarnbowlPack::Show_Pack() {
    for (const engine::Handle<UI_YarnbowlPack_Item>& handle : m_itemsList)
        if (UI_YarnbowlPack_Item* cell = handle.get()) cell->Set_ItemUI();
    Set_Text();
}

void UI_YarnbowlPack::Set_Text() {
    SetLabel(m_title, Text("system_0357"));
    SetLabel(m_buttonText, Text("system_0358"));
    SetLabel(m_warning, Text("system_0362"));
    if (UI_Yarnbowl* screen = Yarnbowl()) SetLabel(m_date, screen->Get_CurrentSeasonEndDay());
}

void UI_YarnbowlPack::OnClick_Reset() {
    // The popup can outlive the panel, so the callback holds a handle and does nothing if the
    // panel is gone by the time the player confirms.
    engine::Handle<UI_YarnbowlPack> self(this);
    PopupManager::instance()->Initiate_SimplePopup(
        kResetPopup,
        [self] {
            if (UI_YarnbowlPack* pack = self.get()) pack->Reset_Pack();
        },
        {}, ResourceManager::ATLAS::Icon, "Heart", kResetPrice, std::string());
}

void UI_YarnbowlPack::OnClick_Close() { gameObject()->SetActive(false); }

void UI_YarnbowlPack::Reset_Pack() {
    ItemManager& items = *ItemManager::instance();
    // The balance is read on confirmation, not when the popup opens, as it may have changed in
    // between. 12 hearts leave 2, exactly 10 leave 0, and 9 show the popup without a draw.
    const int hearts = items.Heart();
    if (hearts < kResetPrice) return PopupManager::instance()->ShowHeartNoEnoughPop();
    items.SetHeart(hearts - kResetPrice);
    Reset_PackItems();
}

// Takes no payment; Reset_Pack charges first. Received slots are drawn again as well.
void UI_YarnbowlPack::Reset_PackItems() {
    for (const engine::Handle<UI_YarnbowlPack_Item>& handle : m_itemsList)
        if (UI_YarnbowlPack_Item* cell = handle.get()) cell->Init_Item();
}

// Searches by the cell's m_slotNum, not its place in the list, so the list order does not matter.
// A slot without a live cell gives the panel's own position.
engine::Vector3 UI_YarnbowlPack::Get_Pos_Items(int slotNum) {
    for (const engine::Handle<UI_YarnbowlPack_Item>& handle : m_itemsList)
        if (UI_YarnbowlPack_Item* cell = handle.get(); cell && cell->m_slotNum == slotNum)
            return cell->transform()->position();
    return transform()->position();
}
