/*
 * Lets a doll be picked for a seat of the spinning screen and turns it into a new spin time. A tap
 * runs OnClick, which opens the chooser and has Set_Select fill it; in the two doll seats the
 * picked key comes back through Select_Doll to Add_Item. During a spin Add_Item sets the time,
 * moves the save record onto the seat key and then takes the hp. Init is the other way in, for a
 * doll that is already chosen. The steps share m_code, which must name the doll before
 * SeatHoldsOther or Remove_Shelf run, because both compare it with the seat key.
 */
#include "game/dolls/spinning_seats.h"

#include "engine/ui/ui_events.h"
#include "game/core/provided.h"
#include "game/dolls/area_doll.h"
#include "game/dolls/doll_object.h"
#include "game/dolls/item_ui_doll.h"
#include "game/dolls/spinning_inputs.h"
#include "game/dolls/spinning_services.h"
#include "game/dolls/spinning_wheel.h"
#include "game/dolls/ui_doll_make.h"
#include "game/dolls/ui_doll_shelf.h"
#include "game/dolls/ui_spinning.h"
#include "game/items/item_manager.h"
#include "game/ui/main/area_manager.h"
#include "game/ui/popups/popup_manager.h"

// OnClick is declared once, on the base. It is virtual, so the same entry reaches the help seat's
// override, while the buff seat runs the base version.
ENGINE_REGISTER(Button_DollAdd) {
    t.Field("m_selectScroll", &Button_DollAdd::m_selectScroll);
    t.Field("m_itemCode", &Button_DollAdd::m_itemCode, false);
    t.Field("m_code", &Button_DollAdd::m_code, false);
    t.Field("m_isItemHere", &Button_DollAdd::m_isItemHere, false);
    engine::DeclareMethod(t, "OnClick", &Button_DollAdd::OnClick);
}
ENGINE_REGISTER(Button_SpinnDollAdd) {}
ENGINE_REGISTER(Button_BuffDollAdd) {
    t.Field("m_doll", &Button_BuffDollAdd::m_doll);
}

namespace {

constexpr const char* kSpinnDoll = UI_DollMake::kSpinnDollKey;
constexpr const char* kBuffDoll = UI_DollMake::kBuffDollKey;
// The item Remove_Doll gives back when the doll it removes is locked.
constexpr const char* kLocker = "item_dolllocker";

SaveManager* Save() { return SaveManager::instance(); }

// A null object is skipped, so callers can pass a handle's get() straight in.
void Show(engine::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}

// Draws a seat record in a thumbnail object (an Item_UI_Doll) with its button on.
void DrawThumbnail(engine::GameObject* thumbnail, const std::string& key, bool useButton) {
    if (!thumbnail) return;
    thumbnail->SetActive(true);
    if (auto* cell = thumbnail->GetComponent<Item_UI_Doll>()) cell->Initialize_specialDoll(key, nullptr, useButton);
}

}  // namespace

// ---- the common seat ------------------------------------------------------------------

UI_Spinning* Button_DollAdd::Screen() const { return GetComponentInParent<UI_Spinning>(true); }

SelectScroll_Spin* Button_DollAdd::Chooser() const {
    engine::GameObject* chooser = m_selectScroll.get();
    return chooser ? chooser->GetComponent<SelectScroll_Spin>() : nullptr;
}

void Button_DollAdd::ShowChooser(bool shown) {
    // An open list lies under its seat: the seat goes in front of the other
    // widgets so the list's backdrop covers them.
    if (shown) transform()->SetAsLastSibling();
    Show(m_selectScroll.get(), shown);
}

bool Button_DollAdd::ChooserOpen() const {
    engine::GameObject* chooser = m_selectScroll.get();
    return chooser && chooser->activeSelf();
}

void Button_DollAdd::Toast(const char* code) {
    if (PopupManager* popups = PopupManager::Existing()) popups->Initiate_ToastPopup(code);
}

// Clears the item code and the flag that Init sets, so an Init made before Start would lose both.
// m_code is not touched.
void Button_DollAdd::Start() {
    m_itemCode = 0;
    m_isItemHere = false;
    ShowChooser(false);
}

// Works only during a spin. A filled seat is emptied, an open chooser is closed, and otherwise the
// chooser opens.
void Button_DollAdd::OnClick() {
    UI_Spinning* screen = Screen();
    if (!screen || !screen->IsSpinning()) return;
    if (m_isItemHere) {
        // The seat forgets its doll; the doll itself stays where it is.
        m_itemCode = 0;
        m_isItemHere = false;
        ShowChooser(false);
        return;
    }
    if (ChooserOpen()) {
        ShowChooser(false);
        return;
    }
    // Shown before it is filled: the seats' Set_Select hides the list again when it has nothing to
    // offer, and the reverse order would leave an empty list open.
    ShowChooser(true);
    Set_Select();
}

void Button_DollAdd::Set_Select() {
    ItemManager* items = ItemManager::instance();
    std::vector<int> codes;
    // Offers only doll items with an endurance above zero; a code without item info is left out.
    for (int code : items->Get_ItemCodes_By_SubCategory("Doll", false))
        if (const ItemManager::ItemInfoPtr item = items->Get_ItemInfo(code); item && item->m_iEnduarance > 0)
            codes.push_back(code);
    SelectScroll_Spin* chooser = Chooser();
    if (!chooser) return;
    // The callback holds a handle instead of a bare pointer, so an answer that arrives after the
    // seat is gone does nothing.
    chooser->Initialize(codes, [self = engine::Handle<Button_DollAdd>(this)](int code) {
        if (Button_DollAdd* seat = self.get()) seat->Select_Threat(code);
    }, "Doll");
}

void Button_DollAdd::Select_Threat(int itemCode) {
    if (itemCode == -1) return;
    Add_Item(itemCode);
    ShowChooser(false);
}

bool Button_DollAdd::SeatHoldsOther(const std::string& seatKey) const {
    // A seat key equal to m_code is the seated doll itself, not another one, so it does not block.
    if (m_code == seatKey) return false;
    if (UI_DollMake::IsEmpty(Save()->Get_SaveDollInfo(seatKey))) return false;
    engine::Debug::LogWarning("Button_DollAdd: \"" + seatKey + "\" still holds another doll; the doll of '" + m_code +
                              "' is not moved onto it");
    return true;
}

std::vector<std::string> Button_DollAdd::SpecialShelfKeys() {
    // The workshop area answers when it is present as an Area_Doll; otherwise the shelf index
    // does, and without either the list is empty.
    auto* workshop =
        engine::ComponentAs<Area_Doll>(AreaManager::instance()->Get_Area(AreaManager::Area_Flag::Doll_Create));
    if (workshop) return workshop->Get_SpecialDollKey_inShelf();
    DollShelf* index = DollShelf::OfWorkshop();
    return index ? index->Get_SpecialDollKeys() : std::vector<std::string>{};
}

bool Button_DollAdd::Remove_Shelf(const std::string& seatKey) {
    if (m_code == seatKey) return true;  // seated after a reload: already there
    if (SeatHoldsOther(seatKey)) return false;
    // The record is read under the shelf key m_code and checked for being empty before it is
    // dereferenced below. That relies on IsEmpty answering true for a missing record.
    const auto doll = Save()->Get_SaveDollInfo(m_code);
    if (UI_DollMake::IsEmpty(doll)) {
        engine::Debug::LogWarning("Button_DollAdd: no doll under '" + m_code + "' to move onto \"" + seatKey + "\"");
        return false;
    }
    // The shelf key is emptied only once the seat holds the record.
    if (!Save()->Save_DollInfo(seatKey, *doll)) {
        engine::Debug::LogWarning("Button_DollAdd: \"" + seatKey + "\" could not be saved; '" + m_code +
                                  "' stays on its shelf");
        return false;
    }
    // Emptying the shelf key after the copy leaves one record of the doll. The workshop shelves
    // reload after that, so they no longer find it under the old key.
    Save()->Save_DollInfo(m_code, UI_DollMake::EmptyRecord(m_code));
    DollShelf::Reload_Workshop();
    return true;
}

bool Button_DollAdd::CanSit(const std::string& key, int minHp) {
    const auto doll = Save()->Get_SaveDollInfo(key);
    if (UI_DollMake::IsEmpty(doll)) return false;
    // The limit itself passes: with minHp 5, a doll at 5 hp sits and one at 4 hp gets the toast.
    // An empty record is refused without a toast.
    if (doll->m_hp >= minHp) return true;
    Toast("toast_0205");
    return false;
}

void Button_DollAdd::Clear_Seat() {
    m_itemCode = 0;
    m_code.clear();
    m_isItemHere = false;
    ShowChooser(false);
}

void Button_DollAdd::Remove_Doll(const std::string& code) {
    if (const auto doll = Save()->Get_SaveDollInfo(m_code); doll && doll->m_isLock)
        if (const ItemManager::ItemInfoPtr locker = ItemManager::instance()->Get_ItemInfo(std::string(kLocker)))
            ItemManager::instance()->Add_Item(locker, 1);
    Save()->Save_DollInfo(code, UI_DollMake::EmptyRecord(code));
    DollShelf::Reload_Workshop();
}

// ---- the spinning-doll seat ------------------------------------------------------------

std::string Button_SpinnDollAdd::RunAnimation(int setItemCode) {
    const ItemManager::ItemInfoPtr set = setItemCode > 0 ? ItemManager::instance()->Get_ItemInfo(setItemCode) : nullptr;
    if (!set) return {};
    const std::string& name = set->m_strVariableName;
    const size_t first = name.find('_');
    if (first == std::string::npos) return {};
    // The number is the text between the first and second underscore, or up to the end when there
    // is no second: "Doll_12" and "Doll_12_a" both give "run12". A name without an underscore
    // gives an empty string.
    const size_t second = name.find('_', first + 1);
    return "run" + name.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
}

float Button_SpinnDollAdd::AutoTime(float gaugePercent) {
    // At 25 percent this is 75 * 0.01 * 600 = 450 s. At 100 percent or more the result is zero or
    // below, so the full 600 s is returned instead.
    const float time = (100.0f - gaugePercent) * 0.01f * m_maxTime;
    return time <= 0.0f ? m_maxTime : time;
}

void Button_SpinnDollAdd::Init(const std::string& code) {
    m_code = code;
    m_isItemHere = true;
    const auto doll = Save()->Get_SaveDollInfo(code);
    m_itemCode = UI_DollMake::JudgeSetDoll(doll);
    UI_Spinning* screen = Screen();
    if (!screen) return;
    // During a spin the doll is shown on the wheel, so its waiting thumbnail is hidden. Otherwise
    // the wheel's doll is hidden and the thumbnail is drawn.
    if (screen->IsSpinning() && doll && doll->m_hp >= 0) {
        Show(screen->m_spinnDollSit.get(), false);
        Show(screen->m_slider_spin.get(), true);
        if (SpinningWheel* wheel = screen->Wheel()) wheel->Set_DollAnim(RunAnimation(m_itemCode), doll);
        screen->Set_Gauge(code);
        return;
    }
    Show(screen->m_doll.get(), false);
    DrawThumbnail(screen->m_spinnDollSit.get(), m_code, true);
}

void Button_SpinnDollAdd::OnClick() {
    UI_Spinning* screen = Screen();
    if (!screen) return;
    // During a spin the stop question comes up only if the spin is automatic; a spin by hand falls
    // through to the base toggle. Outside a spin it comes up when m_code names a doll record, and
    // without one the tap does nothing.
    const bool stopOffer = screen->IsSpinning() ? screen->IsAuto()
                                                : !UI_DollMake::IsEmpty(Save()->Get_SaveDollInfo(m_code));
    if (stopOffer) {
        engine::Handle<Button_SpinnDollAdd> self(this);
        if (PopupManager* popups = PopupManager::Existing())
            popups->Initiate_SimplePopup(
                "simplepopup1", [self] { if (Button_SpinnDollAdd* seat = self.get()) seat->Stop_HelpDoll(); },
                [self] { if (Button_SpinnDollAdd* seat = self.get()) seat->Start_ColliderTick(); },
                ResourceManager::ATLAS::Icon, "", 0, std::string());
        return;
    }
    if (screen->IsSpinning()) Button_DollAdd::OnClick();
}

void Button_SpinnDollAdd::Set_Select() {
    // A filled seat keeps its doll: going on would clear m_code, the only link to its record.
    if (m_isItemHere) return;
    m_dollKeys.clear();
    m_dollCode.clear();
    m_code.clear();
    for (const std::string& key : SpecialShelfKeys()) {
        const int set = UI_DollMake::JudgeSetDoll(Save()->Get_SaveDollInfo(key));
        // Only dolls that JudgeSetDoll maps to a set item are offered. Key and set code are pushed
        // together, so the two lists match index by index.
        if (set <= 0) continue;
        m_dollKeys.push_back(key);
        m_dollCode.push_back(set);
    }
    SelectScroll_Spin* chooser = Chooser();
    if (m_dollKeys.empty() || !chooser) {
        ShowChooser(false);
        Toast("toast_0204");
        return;
    }
    chooser->Reset_Seat();
    chooser->Initialize(m_dollKeys, nullptr, [self = engine::Handle<Button_SpinnDollAdd>(this)](const std::string& key) {
        if (Button_SpinnDollAdd* seat = self.get()) seat->Select_Doll(key);
    });
}

void Button_SpinnDollAdd::Select_Doll(const std::string& key) {
    if (!CanSit(key, kMinHp)) return;
    Add_Item(key);
    ShowChooser(false);
}

void Button_SpinnDollAdd::Add_Item(const std::string& dollCode) {
    m_code = dollCode;
    const auto doll = Save()->Get_SaveDollInfo(dollCode);
    // Checked again although Select_Doll has done so, because Add_Item is public and can be called
    // directly.
    if (!doll || doll->m_hp < kMinHp) {
        Toast("toast_0205");
        return;
    }
    UI_Spinning* screen = Screen();
    // Tested before the seat is marked filled, so a refusal leaves the flag, the wheel and the
    // timer as they were.
    if (screen && screen->IsSpinning() && SeatHoldsOther(kSpinnDoll)) return;
    m_itemCode = UI_DollMake::JudgeSetDoll(doll);
    m_isItemHere = true;
    UI_DollShelf::TellHall(dollCode);
    if (!screen) return;
    Show(screen->m_slider_spin.get(), true);
    const std::string animation = RunAnimation(m_itemCode);
    // Chosen before the wheel turns: the doll waits on its shelf.
    if (!screen->IsSpinning()) return;
    if (SpinningWheel* wheel = screen->Wheel()) {
        wheel->Set_DollAnim(animation, doll);
        wheel->Play_WheelSound();
    }
    Provided<SpinningHooks>::Get().Check_ClearQuest("NQuest_0012");
    // The gauge already spun by hand shortens the automatic time, so it is read before SetGame is
    // called.
    screen->SetGame(AutoTime(screen->Get_GuagePercent()), true, true);
    // The hp is taken under the seat key, because the record now lives there. If the move fails,
    // no hp is taken.
    if (Remove_Shelf(kSpinnDoll)) screen->Decrease_DollHP(kSpinnDoll);
}

void Button_SpinnDollAdd::Stop_HelpDoll() {
    UI_Spinning* screen = Screen();
    if (SpinningWheel* wheel = screen ? screen->Wheel() : nullptr) wheel->Stop_HelpDoll();
}

void Button_SpinnDollAdd::Start_ColliderTick() {
    UI_Spinning* screen = Screen();
    SpinningWheel* wheel = screen ? screen->Wheel() : nullptr;
    if (!wheel) return;
    // The collider is turned off before its tick starts; keep the two calls in this order.
    wheel->TurnOff_Collider();
    wheel->Start_ColliderTick();
}

// ---- the buff-doll seat ------------------------------------------------------------------

void Button_BuffDollAdd::Init(const std::string& code) {
    m_code = code;
    m_isItemHere = true;
    if (UI_Spinning* screen = Screen()) {
        Show(screen->m_slider_buff.get(), true);
        screen->Set_Gauge(code);
    }
    DrawThumbnail(m_doll.get(), code, true);
    ShowSeatButton(false);
}

void Button_BuffDollAdd::Set_Select() {
    m_code.clear();
    std::string helpKey;
    if (UI_Spinning* screen = Screen())
        if (engine::GameObject* seat = screen->m_wantIcon.get())
            if (const auto* help = seat->GetComponent<Button_SpinnDollAdd>()) helpKey = help->CODE();
    std::vector<std::string> keys;
    // Leaves out the doll chosen for the help seat, so one doll is not offered for both. With no
    // help doll the key is empty and nothing is filtered.
    for (const std::string& key : SpecialShelfKeys())
        if (helpKey.empty() || key != helpKey) keys.push_back(key);
    SelectScroll_Spin* chooser = Chooser();
    if (keys.empty() || !chooser) {
        ShowChooser(false);
        Toast("system_0152");
        return;
    }
    chooser->Initialize(keys, m_doll.get(), [self = engine::Handle<Button_BuffDollAdd>(this)](const std::string& key) {
        if (Button_BuffDollAdd* seat = self.get()) seat->Select_Doll(key);
    });
}

void Button_BuffDollAdd::Select_Doll(const std::string& key) {
    if (!CanSit(key, kMinHp)) return;
    Add_Item(key);
    ShowChooser(false);
}

void Button_BuffDollAdd::Add_Item(const std::string& key) {
    UI_Spinning* screen = Screen();
    // Set before the check below, which compares m_code with the seat key.
    m_code = key;
    if (screen && screen->IsSpinning() && SeatHoldsOther(kBuffDoll)) return;
    m_isItemHere = true;
    if (screen) Show(screen->m_slider_buff.get(), true);
    if (screen && screen->IsSpinning()) {
        Area_Spinning* area = screen->AREA();
        // The cut applies to the time the area reports now. Without an area, or with no time left,
        // the timer and the buff flag stay unchanged, yet the doll is still seated.
        const float time = area ? area->TIME() * UI_Spinning::kSeatWaitingCut : 0.0f;
        if (time > 0.0f) {
            screen->SetIsBuff(true);
            screen->SetGame(time, true, true);
        }
        UI_DollShelf::TellHall(key);
        DrawThumbnail(m_doll.get(), key, false);
        // As with the help seat, hp is taken under the seat key and only after the record has
        // moved there. Outside a spin this block is skipped and the doll stays on its shelf.
        if (Remove_Shelf(kBuffDoll)) screen->Decrease_BuffDollHP(kBuffDoll);
        Provided<SpinningHooks>::Get().Check_ClearQuest("NQuest_0013");
    }
    ShowSeatButton(false);
}

// Brings back the empty look of the seat. Unlike Clear_Seat it leaves m_code and the chooser alone
// and sets the item code to -1.
void Button_BuffDollAdd::Reset() {
    m_isItemHere = false;
    m_itemCode = -1;
    Show(m_doll.get(), false);
    ShowSeatButton(true);
}

void Button_BuffDollAdd::ShowSeatButton(bool shown) {
    // The components are switched off one by one, because deactivating the whole object would also
    // hide the doll and the chooser under it.
    if (auto* picture = GetComponent<engine::Image>()) picture->SetEnabled(shown);
    if (auto* press = GetComponent<engine::Button>()) press->SetEnabled(shown);
    if (engine::Transform* icon = transform()->Find("Icon")) icon->gameObject()->SetActive(shown);
}
