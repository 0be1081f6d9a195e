/*
 * Runs the kitchen screen: it switches between display tabs, sells the shelves, refrigerators and
 * ice machine, turns the cup's contents into a tray drink, and wears down or repairs the ice
 * machine. Ownership, money and durability live in ItemManager, so the widgets copy those values
 * and are redrawn after a change. Clicks on display items and ice go through UI_Kitchen to the
 * cup, whose bool answer tells the caller whether the item was taken. Popup callbacks hold engine
 * handles instead of raw pointers and do nothing if their screen is gone. Start must run before
 * OnEnable does its work, which m_started enforces.
 */
#include "game/production/ui_kitchen.h"

#include "engine/text/text.h"
#include "game/core/provided.h"
#include "game/core/sound_manager.h"
#include "game/hall/hall_services.h"
#include "game/hall/tray_services.h"
#include "game/items/item_data.h"
#include "game/items/save_manager.h"
#include "game/production/kitchen_services.h"
#include "game/production/shelf_purchase.h"
#include "game/ui/main/main_services.h"
#include "game/ui/main/ui_main.h"
#include "game/ui/main/ui_manager.h"
#include "game/ui/popups/get_toast_effect.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/widgets/button_shelf.h"
#include "game/ui/widgets/constant.h"

// The two fields passed false, m_currentDurability and m_isUsed, are run-time state that Init
// overwrites from the stored item.
ENGINE_REGISTER(UI_Kitchen_Refrigerator) {
    t.Field("m_maxDurability", &UI_Kitchen_Refrigerator::m_maxDurability);
    t.Field("m_decreaseAmount", &UI_Kitchen_Refrigerator::m_decreaseAmount);
    t.Field("m_currentDurability", &UI_Kitchen_Refrigerator::m_currentDurability, false);
    t.Field("m_gaugeBar", &UI_Kitchen_Refrigerator::m_gaugeBar);
    t.Field("m_sound", &UI_Kitchen_Refrigerator::m_sound);
    t.Field("m_isUsed", &UI_Kitchen_Refrigerator::m_isUsed, false);
    engine::DeclareMethod(t, "OnClick_Ice", &UI_Kitchen_Refrigerator::OnClick_Ice);
    engine::DeclareMethod(t, "OnClick_Refrigerator", &UI_Kitchen_Refrigerator::OnClick_Refrigerator);
}

// m_textButton and m_onText are not registered here, because Start and Set_Texts find them by
// child name. Renaming those scene children would therefore leave the handles empty.
ENGINE_REGISTER(UI_Kitchen) {
    t.Field("m_kitchen_Manufactory", &UI_Kitchen::m_kitchen_Manufactory);
    t.Field("m_refrigerator_Off", &UI_Kitchen::m_refrigerator_Off);
    t.Field("m_refrigerator_On", &UI_Kitchen::m_refrigerator_On);
    t.Field("m_moneyEffect", &UI_Kitchen::m_moneyEffect);
    t.Field("m_washingText", &UI_Kitchen::m_washingText);
    t.Field("m_cookingButtonText", &UI_Kitchen::m_cookingButtonText);
    t.Field("m_wash", &UI_Kitchen::m_wash);
    t.Field("m_btnShelfs", &UI_Kitchen::m_btnShelfs);
    t.Field("m_btnRelocate", &UI_Kitchen::m_btnRelocate);
    t.Field("m_isDisplayText", &UI_Kitchen::m_isDisplayText, false);
    t.Field("m_displaySlider", &UI_Kitchen::m_displaySlider);
    t.Field("m_itemName", &UI_Kitchen::m_itemName, false);
    engine::DeclareMethod(t, "OnButtonCooking", &UI_Kitchen::OnButtonCooking);
    engine::DeclareMethod(t, "Set_RelocateMode", &UI_Kitchen::Set_RelocateMode);
    engine::DeclareMethod(t, "OnClick_AddIcon", &UI_Kitchen::OnClick_AddIcon);
    engine::DeclareMethod(t, "OnClick_Refrigerator_Off", &UI_Kitchen::OnClick_Refrigerator_Off);
    engine::DeclareMethod(t, "OnClick_Refrigerator_On", &UI_Kitchen::OnClick_Refrigerator_On);
    engine::DeclareMethod(t, "OnClick_HowTo", &UI_Kitchen::OnClick_HowTo);
    engine::DeclareMethod(t, "OnClick_TextButton", &UI_Kitchen::OnClick_TextButton);
}

ENGINE_REGISTER(UI_Kitchen_Wash) {
    t.Field("m_areaKitchen", &UI_Kitchen_Wash::m_areaKitchen);
    engine::DeclareMethod(t, "OnClick", &UI_Kitchen_Wash::OnClick);
}

namespace {

constexpr const char* kIceMachine = "machine_ice";
constexpr const char* kShelf1 = "item_addtea1";
constexpr const char* kShelf2 = "item_addtea2";
constexpr const char* kFridge1 = "machine_refridgerator";
constexpr const char* kFridge2 = "machine_refridgerator2";
constexpr int kTabs = 5;

ItemManager::ItemInfoPtr Item(const std::string& name) { return ItemManager::instance()->Get_ItemInfo(name); }

PopupManager* Popups() { return PopupManager::Existing(); }

void Toast(const std::string& code) {
    if (PopupManager* popups = Popups()) popups->Initiate_ToastPopup(popups->GetOutputContext(code));
}

// Used for the ice machine and its repairs. Shelf purchases pass OpenCurrencyShop to BuyShelfItem
// instead.
void NotEnoughMoney() {
    if (PopupManager* popups = Popups()) popups->ShowMoneyNoEnoughPop();
}

UI_Main* Main() { return UIManager::instance()->UI_MAIN(); }

// Takes the price as a positive number and shows it as a loss: a price of 300 is displayed as
// -300.
void ShowSpent(const std::string& type, int price) {
    if (UI_Main* main = Main()) main->Instantiate_Toast(type, -price);
}

// An empty result means that no price was found, which is kept apart from a price of 0. The buying
// and broken-repair steps refuse on empty, while the offer popups show 0 for it.
std::optional<int> IceMachinePrice() {
    const ItemManager::ItemInfoPtr machine = Item(kIceMachine);
    if (!machine) return std::nullopt;
    return FirstPrice(Provided<ShopRows>::Get().Get_MateriorShopData(machine->m_iItemCode));
}

// Reads the saved wear from the item record, not from the widget. An unknown item counts as 0,
// which the callers treat as broken.
int StoredDurability() {
    const ItemManager::ItemInfoPtr machine = Item(kIceMachine);
    return machine ? machine->m_iEnduarance : 0;
}

// Colours the fill part of a slider, red at 0 or below and green above. The alpha is set on a
// local copy, so the shared Constant colours stay unchanged. A slider without a fill or graphic is
// left alone.
void PaintFill(engine::Slider* slider, int durability, float alpha) {
    if (!slider) return;
    engine::RectTransform* fill = slider->fillRect();
    engine::Graphic* graphic = fill ? fill->gameObject()->GetComponent<engine::Graphic>() : nullptr;
    if (!graphic) return;
    engine::Color colour = durability <= 0 ? Constant::g_colRed : Constant::g_gaugeGreen;
    colour.a = alpha;
    graphic->SetColor(colour);
}

// Accepts a null parent and returns null when the path is not found, so calls can be nested
// without checks in between.
engine::GameObject* Child(engine::GameObject* parent, const std::string& path) {
    engine::Transform* child = parent ? parent->transform()->Find(path) : nullptr;
    return child ? child->gameObject() : nullptr;
}

void OpenCurrencyShop() {
    Provided<ShopRows>::Get().Open_Shop(ItemManager::SHOP_TYPE::currency, "");
    Provided<KitchenHooks>::Get().ChangeCategory("currency");
}

}  // namespace

// ---- the ice machine widget --------------------------------------------------------

void UI_Kitchen_Refrigerator::Init(int durability) {
    // Besides taking the durability, this clears m_isUsed and so allows another ice. Set_Gauge is
    // the call that redraws the wear without touching that flag.
    m_currentDurability = durability;
    m_isUsed = false;
    Set_Gauge(durability);
}

void UI_Kitchen_Refrigerator::Set_Gauge(int durability) {
    m_currentDurability = durability;
    if (engine::Slider* gauge = m_gaugeBar.get()) {
        // The gauge runs from 0 to 1: durability 70 with a maximum of 100 gives 0.7. A maximum of
        // 0 or less gives an empty gauge instead of a division by zero.
        gauge->SetValueWithoutNotify(m_maxDurability > 0 ? static_cast<float>(durability) / m_maxDurability : 0.f);
        PaintFill(gauge, durability, 1.f);
    }
}

// Gives one ice to the cup and wears the machine by m_decreaseAmount. A broken machine opens the
// repair offer instead, and a second click in the same brew does nothing until OnButtonCooking
// clears the used flag.
void UI_Kitchen_Refrigerator::OnClick_Ice() {
    if (m_currentDurability <= 0) {
        OnClick_Refrigerator();
        return;
    }
    if (m_isUsed) return;
    UI_Kitchen* screen = Screen().get();
    const ItemManager::ItemInfoPtr ice = Item("Ice");
    // The cup decides whether it takes the ice. If it refuses, the method leaves here, before any
    // sound, wear or used flag.
    if (!screen || !screen->DisplaySlot_Clicked(ice)) return;
    SoundManager::instance()->Play_Audio("sfx_clink2");
    UIManager::instance()->Refresh();
    // Shows the new wear at once, for example 70 to 60 with the default decrease of 10. The stored
    // record is changed just below and then read back, so the widget ends up with the saved value.
    Set_Gauge(m_currentDurability - m_decreaseAmount);
    screen->Change_ConditionIcon(m_currentDurability);
    if (const ItemManager::ItemInfoPtr machine = Item(kIceMachine))
        ItemManager::instance()->Change_Enduarance(machine->m_iItemCode, -m_decreaseAmount);
    Init(StoredDurability());
    // Must come after Init, which resets the flag to false. Set earlier, it would be lost and the
    // same brew could take a second ice.
    m_isUsed = true;
}

// Each missing point of durability costs one use price. With a use price of 5 and durability 70,
// the repair costs 5 x 30 = 150.
int UI_Kitchen_Refrigerator::WornRepairPrice() {
    const ItemManager::ItemInfoPtr machine = Item(kIceMachine);
    return machine ? machine->m_iUsePrice * (100 - machine->m_iEnduarance) : 0;
}

void UI_Kitchen_Refrigerator::OnClick_Refrigerator() {
    PopupManager* popups = Popups();
    const int durability = StoredDurability();
    // A machine at 100 or more needs no repair, so no popup opens.
    if (!popups || durability >= 100) return;
    const engine::Handle<UI_Kitchen_Refrigerator> self(this);
    // The two offers differ in price and in which callback slot they fill: a broken machine is
    // repaired at its full shop price through the second callback, a worn one at WornRepairPrice
    // through the first.
    if (durability <= 0) {
        const std::optional<int> price = IceMachinePrice();
        popups->Initiate_SimplePopup(
            "simplepopup26", {}, [self] { if (auto* w = self.get()) w->Repair_Refrigerator(); },
            ResourceManager::ATLAS::UIButton, "Dollar", price.value_or(0), std::string());
    } else {
        popups->Initiate_SimplePopup(
            "simplepopup25", [self] { if (auto* w = self.get()) w->Repair_Refrigerator2(); }, {},
            ResourceManager::ATLAS::UIButton, "Dollar", WornRepairPrice(), std::string());
    }
}

// Looks the price up again when the player accepts, and repairs nothing if the shop has none. The
// popup would have shown 0 in that case.
void UI_Kitchen_Refrigerator::Repair_Refrigerator() {
    const std::optional<int> price = IceMachinePrice();
    if (!price) {
        engine::Debug::LogWarning("UI_Kitchen_Refrigerator: \"machine_ice\" has no shop price; no repair");
        return;
    }
    Repair(*price);
}

void UI_Kitchen_Refrigerator::Repair_Refrigerator2() { Repair(WornRepairPrice()); }

// Shared end of both repairs. Money is checked before anything changes, so a refused repair leaves
// the durability and the dollars as they were.
void UI_Kitchen_Refrigerator::Repair(int price) {
    ItemManager* items = ItemManager::instance();
    const ItemManager::ItemInfoPtr machine = Item(kIceMachine);
    if (!machine) return;
    if (items->Dollar() < price) {
        NotEnoughMoney();
        return;
    }
    items->Change_Enduarance_Max(machine->m_iItemCode, m_maxDurability);
    // Set_Gauge is used here instead of Init, so a repair in the middle of a brew does not clear
    // m_isUsed and hand out another ice.
    Set_Gauge(m_maxDurability);
    if (UI_Kitchen* screen = Screen().get()) screen->Change_ConditionIcon(m_maxDurability);
    items->SetDollar(items->Dollar() - price);
    ShowSpent("Dollar", price);
    UIManager::instance()->Refresh();
}

// The widget keeps no pointer to its screen but searches its parents on each call. The result can
// be empty, and the callers check for that.
engine::Handle<UI_Kitchen> UI_Kitchen_Refrigerator::Screen() const {
    return gameObject()->GetComponentInParent<UI_Kitchen>(true);
}

// ---- the screen ---------------------------------------------------------------------

Area_Kitchen* UI_Kitchen::Kitchen() const {
    // Looked up on each call and may be null, so the callers test it before use.
    return engine::ComponentAs<Area_Kitchen>(AreaManager::instance()->Get_Area(AreaManager::Area_Flag::Kitchen));
}

// Returns null both for an index outside the list and for an empty handle, so a scene with fewer
// than five tabs still works.
ButtonShelf* UI_Kitchen::Tab(int index) const {
    return index >= 0 && index < static_cast<int>(m_btnShelfs.size()) ? m_btnShelfs[index].get() : nullptr;
}

// Refrigerator_On calls this right after hiding the active view, so the search has to reach the
// widget while its parent is switched off.
UI_Kitchen_Refrigerator* UI_Kitchen::Refrigerator() const {
    engine::GameObject* active = m_refrigerator_On.get();
    return active ? active->GetComponentInChildren<UI_Kitchen_Refrigerator>(true) : nullptr;
}

void UI_Kitchen::Play(const std::string& clip) { SoundManager::instance()->Play_Audio(clip); }

void UI_Kitchen::Start_Manufactory() {
    if (Kitchen_Manufactory* cup = m_kitchen_Manufactory.get()) cup->Start_Up();
}

// Sets the screen up once: cup, ice machine view, tabs, button text and the saved names setting.
// The idle view is drawn first and replaced by the active one near the end if a cup is already
// chosen.
void UI_Kitchen::Start() {
    m_started = true;
    if (!m_refrigerator_Off.get()) m_refrigerator_Off = Child(gameObject(), "Refrigerator_Off");
    m_textButton = Child(gameObject(), "TextOnOff");
    Start_Manufactory();
    if (ItemManager::instance()->Get_ItemCount(kIceMachine) > 0) {
        if (UI_Kitchen_Refrigerator* widget = Refrigerator()) widget->Init(StoredDurability());
        Refrigerator_On();
    } else {
        Refrigerator_On();
    }
    for (int i = 0; i < kTabs; ++i) {
        ButtonShelf* tab = Tab(i);
        if (!tab) continue;
        if (i == 0) {
            tab->Init(true, false);
            tab->OnClick();
        } else if (i <= 2) {
            tab->Init(false, false);
        }
        // The index is captured by value, so each button keeps its own tab number. Tab 0 was
        // clicked above, before its listener existed, so that first click does not pass through
        // this listener.
        if (auto* button = tab->gameObject()->GetComponent<engine::Button>())
            button->onClick.AddListener([self = engine::Handle<UI_Kitchen>(this), i] {
                if (UI_Kitchen* screen = self.get()) screen->Change_Display(i);
            });
    }
    ShelfButtonReset();
    if (engine::Text* label = m_cookingButtonText.get())
        if (PopupManager* popups = Popups()) label->SetText(popups->GetOutputContext("system_0413"));
    // With nothing saved yet, the names are shown. Otherwise only the exact text "True" shows
    // them, matching what OnClick_TextButton writes.
    const std::string saved = SaveManager::instance()->Get_GeneralInfo("DisplayText");
    m_isDisplayText = saved.empty() || saved == "True";
    Set_Texts();
    if (Manufactory_Active()) Refrigerator_Off();
    // The names toggle belongs to relocation mode, so it stays hidden until Set_RelocateMode shows
    // it.
    if (engine::GameObject* names = m_textButton.get()) names->SetActive(false);
}

// The first enabling can come before Start has looked up the scene children, so it is skipped.
// Later ones refresh ownership and wear, which may have changed while the screen was hidden.
void UI_Kitchen::OnEnable() {
    if (!m_started) return;
    ShelfButtonReset();
    KitchenHooks& hooks = Provided<KitchenHooks>::Get();
    if (Provided<TutorialHooks>::Get().IsTuto()) hooks.GotoKitchen();
    if (ItemManager::instance()->Get_ItemCount(kIceMachine) > 0)
        if (UI_Kitchen_Refrigerator* widget = Refrigerator()) widget->Init(StoredDurability());
    // Stops the wash animation that OnButtonCooking switches on when the tray is full.
    if (engine::Animator* wash = m_wash.get()) wash->SetEnabled(false);
    if (Manufactory_Active()) Refrigerator_Off();
}

void UI_Kitchen::ShelfButtonReset() {
    // Shelf tabs open by how many shelf items are owned, not by which: one shelf opens tab 1, two
    // open tabs 1 and 2. Each refrigerator, in contrast, is tied to its own tab, 3 or 4.
    const int shelves =
        ItemManager::instance()->Get_ItemCount(kShelf1) + ItemManager::instance()->Get_ItemCount(kShelf2);
    for (int i = 1; i <= 2; ++i)
        if (ButtonShelf* tab = Tab(i); tab && i <= shelves) tab->Init(true, false);
    if (ButtonShelf* tab = Tab(3)) tab->Init(ItemManager::instance()->Get_ItemCount(kFridge1) > 0, false);
    if (ButtonShelf* tab = Tab(4)) tab->Init(ItemManager::instance()->Get_ItemCount(kFridge2) > 0, false);
    // The look only: the mode itself stays as it is.
    if (ButtonRelocate* relocate = m_btnRelocate.get()) relocate->Set_Relocated(false);
}

void UI_Kitchen::Set_Ice() {
    Init_IceGauge();
    Refrigerator_On();
}

void UI_Kitchen::Init_IceGauge() {
    if (UI_Kitchen_Refrigerator* widget = Refrigerator()) widget->Init(StoredDurability());
}

void UI_Kitchen::Reset_Manufactort() {
    if (Kitchen_Manufactory* cup = m_kitchen_Manufactory.get()) cup->Reset_Manufactory();
}

// Draws the idle view: m_refrigerator_On is hidden, and either the purchase offer or the "Idle"
// child is shown, depending on ownership. Despite the similar names, it is Refrigerator_Off that
// shows m_refrigerator_On.
void UI_Kitchen::Refrigerator_On() {
    engine::GameObject* offer = Child(m_refrigerator_Off.get(), "Add_Ice");
    if (!offer) offer = Child(gameObject(), "Add_Ice");
    const bool owned = ItemManager::instance()->Get_ItemCount(kIceMachine) > 0;
    if (offer) offer->SetActive(!owned);
    if (engine::GameObject* active = m_refrigerator_On.get()) active->SetActive(false);
    if (engine::GameObject* idle = Child(m_refrigerator_Off.get(), "Idle")) {
        // Idle has to be activated before Change_ConditionIcon, which returns early while Idle is
        // hidden and would leave the old colours.
        idle->SetActive(owned);
        if (owned) {
            UI_Kitchen_Refrigerator* widget = Refrigerator();
            Change_ConditionIcon(widget ? widget->Durablilty() : StoredDurability());
        }
    }
}

void UI_Kitchen::Refrigerator_Off() {
    // Without a machine there is no active view to show, so the purchase offer stays in place.
    if (ItemManager::instance()->Get_ItemCount(kIceMachine) <= 0) return;
    if (engine::GameObject* active = m_refrigerator_On.get()) active->SetActive(true);
    if (engine::GameObject* idle = Child(m_refrigerator_Off.get(), "Idle")) idle->SetActive(false);
}

void UI_Kitchen::Change_ConditionIcon(int durability) {
    engine::GameObject* idle = Child(m_refrigerator_Off.get(), "Idle");
    // The condition is drawn on the idle view alone. While the active view is up this does
    // nothing, and Refrigerator_On paints the current value when it returns.
    if (!idle || !idle->activeSelf()) return;
    if (engine::GameObject* condition = Child(idle, "Condition"))
        if (auto* image = condition->GetComponent<engine::Image>())
            image->SetColor(durability <= 0 ? Constant::g_colRed : Constant::g_colGreen);
    if (engine::GameObject* sliderObject = Child(idle, "Slider"))
        if (auto* slider = sliderObject->GetComponent<engine::Slider>()) {
            // Here the scale is fixed at 100, so durability 70 fills 0.7 of the bar.
            slider->SetValueWithoutNotify(static_cast<float>(durability) / 100.f);
            PaintFill(slider, durability, 0.8f);
        }
}

void UI_Kitchen::Change_Display(int iIndex) {
    // Rejects an index outside the five tabs before it is used for the tab lookup or the purchase
    // offer.
    if (iIndex < 0 || iIndex >= kTabs) return;
    ButtonShelf* tab = Tab(iIndex);
    if (tab && tab->m_isActive) {
        Play("sfx_change1");
        if (Area_Kitchen* kitchen = Kitchen()) kitchen->Change_Display(iIndex);
    } else {
        const bool fridge = iIndex >= 3;
        const char* first = fridge ? kFridge1 : kShelf1;
        const char* second = fridge ? kFridge2 : kShelf2;
        // The offer follows the buying order, not the tapped tab: tapping tab 4 with no
        // refrigerator owned offers the first one, and the second comes up once the first is
        // owned.
        const ItemManager::ItemInfoPtr offered = Item(ItemManager::instance()->Get_ItemCount(first) > 0 ? second : first);
        if (offered) {
            // Buy_Item reads this name when the player confirms, so it must be stored before the
            // popup opens.
            m_itemName = offered->m_strVariableName;
            if (PopupManager* popups = Popups())
                popups->Initiate_SimplePopup(
                    offered->m_iItemCode, "simplepopup29", {},
                    [self = engine::Handle<UI_Kitchen>(this)] { if (UI_Kitchen* s = self.get()) s->Buy_Item(); },
                    ResourceManager::ATLAS::Icon, "", 0);
        }
    }
    Set_Texts();
}

// The kitchen area holds the mode and returns its new state, and the button look and the names
// toggle both follow that answer. With no kitchen area, both show the mode as off.
void UI_Kitchen::Set_RelocateMode() {
    if (UIManager::instance()->IsTutorialActive()) return;
    Area_Kitchen* kitchen = Kitchen();
    const bool relocating = kitchen && kitchen->Set_RelocateMode();
    if (ButtonRelocate* relocate = m_btnRelocate.get()) relocate->Set_Relocated(relocating);
    if (engine::GameObject* names = m_textButton.get()) names->SetActive(relocating);
}

// Only a refrigerator switches the displays' refrigerated rule on, whatever it
// was paid with; a shelf never does.
void UI_Kitchen::Buy_Item() {
    const ShelfPurchase purchase = BuyShelfItem(Item(m_itemName), "UI_Kitchen", OpenCurrencyShop);
    if (!purchase.bought) return;
    // Redraws the tabs from the new item counts, so the purchased one unlocks without reopening
    // the screen.
    ShelfButtonReset();
    Area_Kitchen* kitchen = Kitchen();
    if (purchase.dollars && kitchen) kitchen->Initialize_Recipe();
    if (kitchen && (m_itemName == kFridge1 || m_itemName == kFridge2)) kitchen->Set_RefrigdeBuy(true);
}

void UI_Kitchen::OnClick_AddIcon() {
    const ItemManager::ItemInfoPtr machine = Item(kIceMachine);
    PopupManager* popups = Popups();
    if (!machine || !popups) return;
    popups->Initiate_SimplePopup(
        "simplepopup24", {}, [self = engine::Handle<UI_Kitchen>(this)] { if (UI_Kitchen* s = self.get()) s->Buy_Refrigerator(); },
        ResourceManager::ATLAS::Item_Dummy, "Dollar", IceMachinePrice().value_or(0), machine->m_strKorName);
}

// Sells the ice machine together with one first ice. The item, the price and the dollars are all
// checked before anything is added or paid.
void UI_Kitchen::Buy_Refrigerator() {
    const ItemManager::ItemInfoPtr machine = Item(kIceMachine);
    const std::optional<int> price = IceMachinePrice();
    if (!machine || !price) {
        engine::Debug::LogWarning("UI_Kitchen: \"machine_ice\" has no material shop price; not sold");
        return;
    }
    ItemManager* items = ItemManager::instance();
    if (items->Dollar() < *price) {
        NotEnoughMoney();
        return;
    }
    if (engine::GameObject* offer = Child(m_refrigerator_Off.get(), "Add_Ice")) offer->SetActive(false);
    // The machine has to be in the inventory before the view calls below, since Refrigerator_On
    // and Refrigerator_Off both choose by its item count.
    items->Add_Item(machine, 1);
    if (const ItemManager::ItemInfoPtr ice = Item("Ice")) items->Add_Item(ice, 1);
    items->Change_Enduarance_Max(machine->m_iItemCode, 100);
    items->SetDollar(items->Dollar() - *price);
    ShowSpent("Dollar", *price);
    Provided<KitchenHooks>::Get().Init_Popup(machine->m_iItemCode);
    // Gives the widget its full durability before Refrigerator_On, which takes the colour of the
    // condition icon from the widget.
    if (UI_Kitchen_Refrigerator* widget = Refrigerator()) widget->Init(widget->m_maxDurability);
    Refrigerator_On();
    if (Manufactory_Active()) Refrigerator_Off();
}

void UI_Kitchen::OnClick_Refrigerator_Off() {
    if (const ItemManager::ItemInfoPtr machine = Item(kIceMachine)) Toast(machine->m_strKorName);
}

void UI_Kitchen::OnClick_HowTo() {
    Area_Kitchen* kitchen = Kitchen();
    if (PopupManager* popups = Popups())
        popups->Display_HowTo(kitchen && kitchen->IsRelocatedMode() ? "Howto_ItemRe" : "Howto_TeaMake");
}

// Saves the choice as the text "True" or "False" under the key that Start reads.
void UI_Kitchen::OnClick_TextButton() {
    m_isDisplayText = !m_isDisplayText;
    SaveManager::instance()->Save_GeneralInfo("DisplayText", m_isDisplayText ? "True" : "False");
    Set_Texts();
}

void UI_Kitchen::Set_Texts() {
    if (engine::Slider* slider = m_displaySlider.get()) {
        slider->SetValueWithoutNotify(m_isDisplayText ? 1.f : 0.f);
        // The label is searched for once and then kept in m_onText. The slider is set without
        // notifying, so drawing the state does not count as a player's change.
        if (!m_onText.get()) m_onText = Child(slider->gameObject(), "Fill Area/Label");
        if (engine::GameObject* label = m_onText.get()) label->SetActive(m_isDisplayText);
    }
    if (Area_Kitchen* kitchen = Kitchen()) kitchen->Set_NameDisplay(m_isDisplayText);
}

// Finishes a brew: the cup's contents become a drink on the tray, and the cup, the displays and
// the saved cup state are emptied.
void UI_Kitchen::OnButtonCooking() {
    UI_Main* main = Main();
    // A full tray stops the brew before the cup is read, so the ingredients stay in it. The wash
    // animation then points the player to the button that frees a slot.
    if (main && main->Inventory_Full()) {
        Toast("toast_0008");
        if (engine::Animator* wash = m_wash.get()) wash->SetEnabled(true);
        return;
    }
    KitchenHooks& hooks = Provided<KitchenHooks>::Get();
    if (Provided<TutorialHooks>::Get().IsTuto()) hooks.OnClick_Cooking();
    Kitchen_Manufactory* cup = m_kitchen_Manufactory.get();
    const std::optional<int> drink = cup ? cup->Find_Beverage() : std::nullopt;
    if (!drink) return;
    // The drink has to be built while the cup still holds its code, before Reset_Manufactory
    // below.
    const ItemData_Tea tea(*drink, cup->CUPCODE());
    const ItemManager::ItemInfoPtr drinkInfo = ItemManager::instance()->Get_ItemInfo(*drink);
    // The daily quest hears of each drink twice, as it always has.
    if (drinkInfo) hooks.Increase_RequireCount_Daily(drinkInfo->m_strVariableName, 1);
    cup->Reset_Manufactory();
    if (Area_Kitchen* kitchen = Kitchen()) kitchen->Reset_Display();
    if (main) {
        main->Set_InventoryActive(true);
        main->Inventory_Add(tea, ItemManager::CATEGORY::Tea);
    }
    SaveManager::instance()->Save_KichenManufactoryInfo(0, std::vector<int>(5, 0));
    if (drinkInfo) hooks.Increase_RequireCount_Daily(drinkInfo->m_strVariableName, 1);
    // The next brew may take an ice again.
    if (UI_Kitchen_Refrigerator* widget = Refrigerator()) widget->SetUsed(false);
}

bool UI_Kitchen::DisplaySlot_Clicked(const ItemManager::ItemInfoPtr& slotItem, const std::function<void()>& release) {
    Kitchen_Manufactory* cup = m_kitchen_Manufactory.get();
    // With no cup the answer is false, meaning that the item was not taken. OnClick_Ice relies on
    // this to avoid wearing the machine for nothing.
    return cup && cup->DisplaySlot_Clicked(slotItem, release);
}

bool UI_Kitchen::DisplaySlot_Clicked(const ItemManager::ItemInfoPtr& itemInfo) {
    Kitchen_Manufactory* cup = m_kitchen_Manufactory.get();
    return cup && cup->DisplaySlot_Clicked(itemInfo);
}

bool UI_Kitchen::Manufactory_Contain(int code) const {
    const Kitchen_Manufactory* cup = m_kitchen_Manufactory.get();
    return cup && cup->Manufactory_Contain(code);
}

void UI_Kitchen::Initialize_Recipe(const Area_Kitchen::RecipeDict& dicRecipe, const std::vector<int>& order) {
    if (Kitchen_Manufactory* cup = m_kitchen_Manufactory.get()) cup->Initialize_Recipe(dicRecipe, order);
}

// Copies the effect template under this screen, then places and activates the copy, so the
// template itself stays unchanged. Returns null when no template is set.
engine::GameObject* UI_Kitchen::Instantiate_Toast(engine::Vector3 pos, const std::string& type, int amount) {
    const engine::GameObject* source = m_moneyEffect.get();
    if (!source) return nullptr;
    engine::GameObject* copy = engine::Instantiate(source, transform());
    copy->transform()->SetPosition(pos);
    copy->SetActive(true);
    if (auto* effect = copy->GetComponent<GetToastEffect>()) effect->Init_Toast(type, amount);
    return copy;
}

bool UI_Kitchen::Manufactory_Active() const {
    const Kitchen_Manufactory* cup = m_kitchen_Manufactory.get();
    return cup && cup->IsActive();
}

// ---- the wash button -----------------------------------------------------------------

void UI_Kitchen_Wash::Start() {
    // The listener checks its handle on each click, so a click arriving after the button is
    // destroyed does nothing.
    if (auto* button = gameObject()->GetComponent<engine::Button>())
        button->onClick.AddListener([self = engine::Handle<UI_Kitchen_Wash>(this)] {
            if (UI_Kitchen_Wash* wash = self.get()) wash->OnClick();
        });
    if (!m_areaKitchen.get())
        m_areaKitchen = engine::ComponentAs<Area_Kitchen>(AreaManager::instance()->Get_Area(AreaManager::Area_Flag::Kitchen));
}

void UI_Kitchen_Wash::OnClick() {
    TrayTargets& tutorial = Provided<TrayTargets>::Get();
    if (tutorial.WashLocked()) return;
    UI_Main* main = Main();
    UI_Kitchen* screen = gameObject()->GetComponentInParent<UI_Kitchen>(true);
    Kitchen_Manufactory* cup = screen ? screen->m_kitchen_Manufactory.get() : nullptr;
    // With no tray drink selected, the cup is emptied instead. The toast appears when there is no
    // active cup, and so nothing to wash.
    if (!main || !main->Get_InventorySelect()) {
        if (!cup || !cup->IsActive()) Toast("toast_0158");
        if (cup) cup->Reset_Manufactory();
        return;
    }
    main->Inventory_Select_Empty();
    KitchenHooks& hooks = Provided<KitchenHooks>::Get();
    // The tutorial step is reported after a tray drink was thrown away, not after emptying the
    // cup, which returned above.
    if (Provided<TutorialHooks>::Get().IsTuto()) hooks.After_Wash();
}
