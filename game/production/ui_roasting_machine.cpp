/*
 * Shows the auto roaster's remaining durability and its on/off switch, and sells repairs for
 * hearts. The item record holds the real durability; m_currentDurability is a copy that Refresh
 * reads and the gauge, popup and repair price use, so a change to the record made elsewhere shows
 * only after a Refresh. A click on the machine opens a popup whose callback runs Repair_Machine,
 * while a click on the switch flips it and then has the parent screen change state.
 */
#include "game/production/ui_roasting_machine.h"

#include "game/core/resource_manager.h"
#include "game/items/item_manager.h"
#include "game/production/ui_roasting.h"
#include "game/ui/main/ui_main.h"
#include "game/ui/main/ui_manager.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/widgets/constant.h"

ENGINE_REGISTER(UI_Roasting_Machine) {
    t.Field("m_currentDurability", &UI_Roasting_Machine::m_currentDurability, false);
    t.Field("m_gaugeBar", &UI_Roasting_Machine::m_gaugeBar);
    t.Field("m_text", &UI_Roasting_Machine::m_text);
    t.Field("m_switchOn", &UI_Roasting_Machine::m_switchOn);
    t.Field("m_switchOff", &UI_Roasting_Machine::m_switchOff);
    t.Field("m_isUse", &UI_Roasting_Machine::m_isUse, false);
    engine::DeclareMethod(t, "OnClick_Switch", &UI_Roasting_Machine::OnClick_Switch);
    engine::DeclareMethod(t, "OnClick_Machine", &UI_Roasting_Machine::OnClick_Machine);
}

namespace {

ItemManager::ItemInfoPtr Machine() { return ItemManager::instance()->Get_ItemInfo(std::string(UI_Roasting_Machine::kMachine)); }

void Show(engine::GameObject* part, bool shown) {
    if (part) part->SetActive(shown);
}

}  // namespace

// Zero or below costs the flat broken price, full costs nothing, and otherwise the integer
// division adds a heart per whole 200 points missing: 199 missing costs 1, 200 costs 2, 400 costs
// 3.
int UI_Roasting_Machine::RepairPrice(int durability) {
    if (durability <= 0) return kBrokenRepairHearts;
    if (durability >= m_maxDurability) return 0;
    return (m_maxDurability - durability) / 200 + 1;
}

// A missing item record reads as 0, the same as a broken machine, and a negative stored value is
// raised to 0.
int UI_Roasting_Machine::ReadDurability() {
    const ItemManager::ItemInfoPtr machine = Machine();
    return machine ? std::max(0, machine->m_iEnduarance) : 0;
}

UI_Roasting* UI_Roasting_Machine::Screen() const { return GetComponentInParent<UI_Roasting>(true); }

void UI_Roasting_Machine::Toast(const char* code) const {
    if (PopupManager* popups = PopupManager::Existing())
        popups->Initiate_ToastPopup(popups->GetOutputContext(code));
}

void UI_Roasting_Machine::Refresh() {
    m_currentDurability = ReadDurability();
    Set_Gauge();
}

void UI_Roasting_Machine::Set_Gauge() {
    // Both casts matter: integer division would give 0 for anything below full.
    const float value = static_cast<float>(m_currentDurability) / static_cast<float>(m_maxDurability);
    if (engine::Slider* bar = m_gaugeBar.get()) {
        bar->SetValueWithoutNotify(value);
        engine::Transform* area = bar->transform()->Find("Fill Area");
        engine::Transform* fill = area ? area->Find("Fill") : nullptr;
        if (engine::Image* picture = fill ? fill->gameObject()->GetComponent<engine::Image>() : nullptr)
            picture->SetColor(bar->value() > 0.0f ? Constant::g_gaugeGreen : Constant::g_colRed);
    }
    if (engine::Text* label = m_text.get()) label->SetText(std::to_string(m_currentDurability));
}

// Changes only the flag and the two pictures; the screen is not told, so Init can set the starting
// position without causing a state change.
void UI_Roasting_Machine::Set_Switch(bool isUse) {
    m_isUse = isUse;
    Show(m_switchOn.get(), isUse);
    Show(m_switchOff.get(), !isUse);
}

void UI_Roasting_Machine::Init(bool isAuto) {
    m_isUse = isAuto;
    Set_Switch(isAuto);
    Refresh();
}

void UI_Roasting_Machine::OnClick_Switch() {
    UI_Roasting* screen = Screen();
    if (!screen || !screen->CanSwitch()) {
        Toast("toast_0206");
        return;
    }
    // Flipped first, so m_isUse already holds the new position when Change_State runs.
    Set_Switch(!m_isUse);
    screen->Change_State();
}

void UI_Roasting_Machine::OnClick_Machine() {
    PopupManager* popups = PopupManager::Existing();
    const int d = m_currentDurability;
    if (!popups || d >= m_maxDurability) return;
    // The popup's callback holds a handle, not a raw pointer, and does nothing if this component
    // is gone by the time the player answers.
    const engine::Handle<UI_Roasting_Machine> self(this);
    const auto repair = [self] {
        if (UI_Roasting_Machine* machine = self.get()) machine->Repair_Machine();
    };
    if (d <= 0)
        popups->Initiate_SimplePopup("simplepopup33", {}, repair, ResourceManager::ATLAS::UIButton, "Heart",
                                     kBrokenRepairHearts, std::string());
    else
        popups->Initiate_SimplePopup("simplepopup32", repair, {}, ResourceManager::ATLAS::UIButton, "Heart",
                                     RepairPrice(d), std::string());
}

void UI_Roasting_Machine::Repair_Machine() {
    const int d = m_currentDurability;
    // Price and heart balance are worked out again on confirmation, so the popup's earlier figure
    // is not relied on; too few hearts only redraws the gauge.
    const int price = RepairPrice(d);
    ItemManager* items = ItemManager::instance();
    const ItemManager::ItemInfoPtr machine = Machine();
    if (price <= 0 || !machine || items->Heart() < price) {
        Set_Gauge();
        return;
    }
    // Passes the points missing from the live record, not the new total.
    items->Change_Enduarance(machine->m_iItemCode, m_maxDurability - std::max(0, machine->m_iEnduarance));
    m_currentDurability = m_maxDurability;
    items->SetHeart(items->Heart() - price);
    if (UI_Main* main = UIManager::instance()->UI_MAIN()) main->Instantiate_Toast("Heart", -price);
    UIManager::instance()->Refresh();
    if (PopupManager* popups = PopupManager::Existing())
        popups->Initiate_GettingPopup(popups->GetOutputContext("system_0049"), "system_0042", machine->m_iItemCode,
                                      PopupManager::POPUP_TYPE::NORMAL);
    Set_Gauge();
}
