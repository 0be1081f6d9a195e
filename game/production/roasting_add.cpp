/*
 * Runs the leaf slot as a two-state switch whose code, flag, icon and pot picture change together
 * in Add_Item and Empty. A tap enters at OnClick, which either empties the slot or shows the
 * picker and has Set_Select fill it. The picker answers later through a callback into
 * Select_Threat, which checks ownership again before Add_Item passes the code to the leaf widget,
 * the screen and the pot. Init enters the same two states directly from a given code.
 */
#include "game/production/roasting_add.h"

#include "game/core/database_manager.h"
#include "game/core/provided.h"
#include "game/core/resource_manager.h"
#include "game/items/item_manager.h"
#include "game/production/roasting_pot.h"
#include "game/production/roasting_services.h"
#include "game/production/select_scroll_roasting.h"
#include "game/production/ui_roasting.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/widgets/constant.h"

ENGINE_REGISTER(Button_RoastingAdd) {
    t.Field("m_itemSelect", &Button_RoastingAdd::m_itemSelect);
    t.Field("m_itemSlot", &Button_RoastingAdd::m_itemSlot);
    t.Field("m_basket", &Button_RoastingAdd::m_basket);
    t.Field("m_buttonImage", &Button_RoastingAdd::m_buttonImage);
    t.Field("m_itemCode", &Button_RoastingAdd::m_itemCode, false);
    t.Field("IsItemHere", &Button_RoastingAdd::m_isItemHere, false);
    engine::DeclareMethod(t, "OnClick", &Button_RoastingAdd::OnClick);
}

namespace {

void Show(engine::GameObject* part, bool shown) {
    if (part) part->SetActive(shown);
}

// The sign test comes first, so a negative code such as the picker's -1 never reaches the item
// table. An item that is known but has a count of 0 is not owned.
bool Owned(int itemCode) {
    const ItemManager::ItemInfoPtr item = itemCode >= 0 ? ItemManager::instance()->Get_ItemInfo(itemCode) : nullptr;
    return item && item->m_iItemCount > 0;
}

}  // namespace

UI_Roasting* Button_RoastingAdd::Screen() const { return GetComponentInParent<UI_Roasting>(true); }

RoastingPot* Button_RoastingAdd::Pot() const {
    UI_Roasting* screen = Screen();
    return screen ? screen->Pot() : nullptr;
}

SelectScroll_Roasting* Button_RoastingAdd::Picker() const {
    engine::GameObject* picker = m_itemSelect.get();
    return picker ? picker->GetComponent<SelectScroll_Roasting>() : nullptr;
}

void Button_RoastingAdd::ShowPicker(bool shown) { Show(m_itemSelect.get(), shown); }

void Button_RoastingAdd::Empty() {
    m_itemCode = 0;
    m_isItemHere = false;
    SetIcon_PlusMode();
    Show(m_itemSlot.get(), false);
    if (RoastingPot* pot = Pot()) pot->TurnOff_Tea();
}

// Zero and negative codes empty the slot. A positive code is taken as it is, without the ownership
// check that Select_Threat makes.
void Button_RoastingAdd::Init(int itemCode) {
    if (itemCode <= 0)
        Empty();
    else
        Add_Item(itemCode);
    ShowPicker(false);
}

void Button_RoastingAdd::Add_Item(int itemCode) {
    m_itemCode = itemCode;
    m_isItemHere = true;
    engine::GameObject* slot = m_itemSlot.get();
    Show(slot, true);
    if (slot) Provided<RoastingHooks>::Get().Init_LeafWidget(slot, itemCode);
    // The screen holds its own copy of the code, so it must be set along with the slot's.
    if (UI_Roasting* screen = Screen()) screen->m_itemCode = itemCode;
    if (RoastingPot* pot = Pot()) pot->TurnOn_Tea(itemCode);
    SetIcon_Reset();
}

void Button_RoastingAdd::OnClick() {
    UI_Roasting* screen = Screen();
    // Taps do nothing while the screen's CanRoasting() is true, so the leaf can't be changed from
    // here then.
    if (screen && screen->CanRoasting()) return;
    if (m_isItemHere) {
        Empty();
        ShowPicker(false);
        return;
    }
    engine::GameObject* picker = m_itemSelect.get();
    // False when the picker is missing or already shown, so a second tap on an empty slot closes
    // it.
    const bool opening = picker && !picker->activeSelf();
    ShowPicker(opening);
    if (opening) Set_Select();
}

void Button_RoastingAdd::Set_Select() {
    std::vector<int> owned;
    for (int code : DataBaseManager::instance()->Get_RoastingItemCode())
        if (Owned(code)) owned.push_back(code);
    // OnClick has already shown the picker by now, so it has to be hidden again here.
    if (owned.empty()) {
        if (PopupManager* popups = PopupManager::Existing())
            popups->Initiate_ToastPopup(popups->GetOutputContext("toast_0102"));
        ShowPicker(false);
        return;
    }
    if (SelectScroll_Roasting* picker = Picker())
        picker->Initialize(owned, [self = engine::Handle<Button_RoastingAdd>(this)](int code) {
            if (Button_RoastingAdd* slot = self.get()) slot->Select_Threat(code);
        });
}

void Button_RoastingAdd::Select_Threat(int itemCode) {
    // Ownership is tested again because the count may have changed since the list was built.
    if (!Owned(itemCode)) return;
    Add_Item(itemCode);
    ShowPicker(false);
}

void Button_RoastingAdd::SetIcon_PlusMode() {
    engine::Image* image = m_buttonImage.get();
    if (!image) return;
    image->SetSprite(ResourceManager::instance()->Get_Sprite(ResourceManager::ATLAS::Icon, "icon_add"));
    // White clears the red tint that SetIcon_Reset leaves on the same image.
    image->SetColor(engine::Color{1, 1, 1, 1});
}

void Button_RoastingAdd::SetIcon_Reset() {
    engine::Image* image = m_buttonImage.get();
    if (!image) return;
    image->SetSprite(ResourceManager::instance()->Get_Sprite(ResourceManager::ATLAS::Icon, "icon_reset"));
    image->SetColor(Constant::g_colRed);
}

// Both basket methods hide the leaf widget and change visibility only; m_itemCode and m_isItemHere
// keep their values.
void Button_RoastingAdd::TurnOff_basket() {
    Show(m_itemSlot.get(), false);
    Show(m_basket.get(), false);
}

void Button_RoastingAdd::TurnOn_basket() {
    Show(m_itemSlot.get(), false);
    Show(m_basket.get(), true);
}
