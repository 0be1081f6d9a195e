#include "game/production/ui_harvest.h"

#include <sstream>

#include "engine/text/text.h"
#include "game/core/database_manager.h"
#include "game/core/provided.h"
#include "game/core/sound_manager.h"
#include "game/core/tables/table_row.h"
#include "game/core/time_manager.h"
#include "game/hall/hall_services.h"
#include "game/items/item_data.h"
#include "game/production/harvest_services.h"
#include "game/production/shelf_purchase.h"
#include "game/production/ui_harvest_services.h"
#include "game/ui/main/main_services.h"
#include "game/ui/main/ui_main.h"
#include "game/ui/main/ui_manager.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/widgets/button_shelf.h"
#include "game/ui/widgets/new_icon.h"

ENGINE_REGISTER(UI_Harvest_Section) { t.Field("m_slotHarvestUI", &UI_Harvest_Section::m_slotHarvestUI); }
ENGINE_REGISTER(UI_Harvest_Section_Plant) {}
ENGINE_REGISTER(UI_Harvest_Section_Dry) {}

ENGINE_REGISTER(UI_HarvestBuffButton) {
    t.Field("m_itemName", &UI_HarvestBuffButton::m_itemName);
    t.Field("m_itemCount", &UI_HarvestBuffButton::m_itemCount);
    t.Field("m_timeText", &UI_HarvestBuffButton::m_timeText);
    t.Field("m_time", &UI_HarvestBuffButton::m_time, false);
}

ENGINE_REGISTER(UI_Harvest) {
    t.Field("m_select", &UI_Harvest::m_select);
    t.Field("m_adventureButton", &UI_Harvest::m_adventureButton);
    t.Field("m_buffButtons", &UI_Harvest::m_buffButtons);
    t.Field("m_lampEffect", &UI_Harvest::m_lampEffect);
    t.Field("m_effect", &UI_Harvest::m_effect);
    t.Field("m_timerBattery", &UI_Harvest::m_timerBattery);
    t.Field("m_supplBattery", &UI_Harvest::m_supplBattery);
    t.Field("m_btnShelfs", &UI_Harvest::m_btnShelfs);
    t.Field("m_iClickIndex", &UI_Harvest::m_iClickIndex, false);
    t.Field("m_itemName", &UI_Harvest::m_itemName, false);
    engine::DeclareMethod(t, "OnClick_Lamp", &UI_Harvest::OnClick_Lamp);
    engine::DeclareMethod(t, "OnClick_RightBox", &UI_Harvest::OnClick_RightBox);
    engine::DeclareMethod(t, "OnClick_BuffButton", &UI_Harvest::OnClick_BuffButton);
    engine::DeclareMethod(t, "OnClick_Supplement", &UI_Harvest::OnClick_Supplement);
    engine::DeclareMethod(t, "OnClick_HowTo", &UI_Harvest::OnClick_HowTo);
}

namespace {

constexpr const char* kCategory = "harvest";
constexpr const char* kShelf1 = "item_addharvest1";
constexpr const char* kShelf2 = "item_addharvest2";
constexpr const char* kRack = "item_dry";
constexpr const char* kDiedTree = "DiedTeatree";
constexpr const char* kRestingPot = "RestingPot";
constexpr const char* kMildew = "Dry_mildew";

ItemManager* Items() { return ItemManager::instance(); }
ItemManager::ItemInfoPtr ItemNamed(const std::string& name) { return Items()->Get_ItemInfo(name); }

// May be null, so callers test it before use.
PopupManager* Popups() { return PopupManager::Existing(); }

void Toast(const std::string& code) {
    if (PopupManager* popups = Popups()) popups->Initiate_ToastPopup(popups->GetOutputContext(code));
}

bool InTutorial() { return Provided<TutorialHooks>::Get().IsTuto(); }
HarvestScreenHooks& Hooks() { return Provided<HarvestScreenHooks>::Get(); }

void Show(engine::GameObject* part, bool shown) {
    if (part) part->SetActive(shown);
}

// Puts an owned special item at the front of a list that lacks it.
void FrontIfOwned(std::vector<int>& list, const std::string& name) {
    const ItemManager::ItemInfoPtr item = ItemNamed(name);
    if (!item || item->m_iItemCount <= 0) return;
    // The list outlives one picker, so without this test each opening would add another copy of
    // the item.
    if (std::find(list.begin(), list.end(), item->m_iItemCode) != list.end()) return;
    list.insert(list.begin(), item->m_iItemCode);
}

// The seed's note lists the pot sizes it grows in; an empty note takes any pot.
bool GrowsIn(const std::string& note, const std::string& potSize) {
    // Entries are compared whole: a note of "a,b" accepts pot size "b" on its second entry, but in
    // "a, b" the space belongs to the entry and "b" does not match.
    if (note.empty()) return true;
    std::stringstream entries(note);
    std::string entry;
    while (std::getline(entries, entry, ','))
        if (entry == potSize) return true;
    return false;
}

// True when no further picker should follow. An unknown item counts as an end too, so Select_End
// does not reopen the picker on it.
bool EndsChain(const ItemManager::ItemInfoPtr& item) {
    if (!item) return true;
    const std::string& name = item->m_strVariableName;
    return name == kDiedTree || name == kMildew || name == kRestingPot;
}

}  // namespace

// ---- one shelf's view --------------------------------------------------------------

void UI_Harvest_Section::Awake() {
    // Each overlay gets its array position, the number that Select_Start and Select_End compare
    // against.
    for (int i = 0; i < m_iSlotCount; ++i)
        if (UI_Harvest_Slot* overlay = m_slotHarvestUI[static_cast<size_t>(i)].get()) overlay->m_iIndex = i;
}

// Turns the add buttons off on the other overlays while one slot is being filled; Select_End turns
// them back on. An index that matches no overlay, such as the -1 set by Select_Over, makes either
// call reach all of them.
void UI_Harvest_Section::Select_Start(int index) {
    for (int i = 0; i < m_iSlotCount; ++i)
        if (UI_Harvest_Slot* overlay = m_slotHarvestUI[static_cast<size_t>(i)].get(); overlay && i != index)
            overlay->Set_AddBtn_On(false);
}

void UI_Harvest_Section::Select_End(int index) {
    for (int i = 0; i < m_iSlotCount; ++i)
        if (UI_Harvest_Slot* overlay = m_slotHarvestUI[static_cast<size_t>(i)].get(); overlay && i != index)
            overlay->Set_AddBtn_On(true);
}

void UI_Harvest_Section::Set_Slot(const std::vector<Harvest_Slot*>& slots) {
    // Stops at the shorter of the two lists; overlays beyond the given slots keep what they had.
    for (size_t i = 0; i < m_slotHarvestUI.size() && i < slots.size(); ++i)
        if (UI_Harvest_Slot* overlay = m_slotHarvestUI[i].get()) overlay->Set_Harvest_Slot(slots[i]);
}

std::vector<UI_Harvest_Slot*> UI_Harvest_Section::Get_SlotSection() const {
    std::vector<UI_Harvest_Slot*> overlays;
    // A missing overlay stays in the result as null, so that positions still equal slot indexes.
    for (const auto& overlay : m_slotHarvestUI) overlays.push_back(overlay.get());
    return overlays;
}

// ---- buff buttons -----------------------------------------------------------------------

void UI_HarvestBuffButton::OnEnable() { Reset(); }

std::string UI_HarvestBuffButton::SpentItem(const std::string& itemName) {
    if (itemName == kTimeItem && Items()->Get_ItemCount(kGiftTimeItem) > 0) return kGiftTimeItem;
    return itemName;
}

int UI_HarvestBuffButton::HeldCount(const std::string& itemName) {
    const int held = Items()->Get_ItemCount(itemName);
    return itemName == kTimeItem ? held + Items()->Get_ItemCount(kGiftTimeItem) : held;
}

void UI_HarvestBuffButton::Reset() {
    if (engine::Text* count = m_itemCount.get()) count->SetText(std::to_string(HeldCount(m_itemName)));
    m_time = m_itemName == kTimeItem ? garden::TimeBuffLeft() : garden::SupplyBuffLeft();
    if (engine::Text* label = m_timeText.get())
        if (PopupManager* popups = Popups()) label->SetText(popups->GetOutputContext("toast_0079"));
}

// Counts on the game's scaled time, so it stands still while the game is paused.
void UI_HarvestBuffButton::Update() {
    if (m_time <= 0.0f) return;
    // The step that reaches zero or less still writes its text, so the label ends on "00:00:00"
    // before the early return stops further updates.
    m_time -= TimeManager::instance()->DELTA_TIME();
    if (engine::Text* label = m_timeText.get()) label->SetText(SetTimerText(m_time));
}

std::string UI_HarvestBuffButton::SetTimerText(float seconds) {
    // Written as a negation so that a time that is not a number also ends here.
    if (!(seconds > 0.0f)) return "00:00:00";
    int h = static_cast<int>(seconds / 3600.0f);
    int m = static_cast<int>((seconds - 3600.0f * h) / 60.0f);
    // The added second can fill up a minute and then an hour, hence the two carries. 3599.5
    // seconds give 0 h, 59 m, 60 s; the first carry makes that 60 m, the second 1 h, and the text
    // is "01 : 00 : 00".
    int s = static_cast<int>(seconds - 3600.0f * h - 60.0f * m) + 1;
    if (s >= 60) {
        s -= 60;
        ++m;
    }
    if (m >= 60) {
        m -= 60;
        ++h;
    }
    char text[48];
    std::snprintf(text, sizeof text, "%02d : %02d : %02d", h, m, s);
    return text;
}

// ---- the screen: set-up ---------------------------------------------------------------

void UI_Harvest::Awake() { FindSections(); }

// The lists and the views have to be there before the overlays are handed to the garden. Setting
// m_initialized keeps Start from building the lists a second time.
void UI_Harvest::Initialize() {
    BuildLists();
    FindSections();
    if (UI_Harvest_Section* plant = m_sections[0].get()) garden::SetSlotUI(0, plant->Get_SlotSection());
    // The rack is registered under 3, its number among the tabs, although its view is entry 1 of
    // m_sections.
    if (UI_Harvest_Section* dry = m_sections[1].get()) garden::SetSlotUI(3, dry->Get_SlotSection());
    m_initialized = true;
}

void UI_Harvest::BuildLists() {
    m_iItemList = Items()->Get_ItemCodes_By_Category(kCategory);
    // The three sub-lists are filtered out of m_iItemList, so that one has to be filled first. A
    // rebuild also drops the special items FrontIfOwned had put in front.
    m_listPotItem = Items()->Get_ItemCodes_By_SubCategory(m_iItemList, "pot");
    m_listDirtItem = Items()->Get_ItemCodes_By_SubCategory(m_iItemList, "dirt");
    m_listSeedItem = Items()->Get_ItemCodes_By_SubCategory(m_iItemList, "seed");
    m_listDryItem = DataBaseManager::instance()->Get_DryItemCode();
}

void UI_Harvest::FindSections() {
    // Called from both Awake and Initialize, so it works in either order: a view already found or
    // assigned is kept, and only an empty entry is searched for.
    if (!m_sections[0].get()) m_sections[0] = GetComponentInChildren<UI_Harvest_Section_Plant>(true);
    if (!m_sections[1].get()) m_sections[1] = GetComponentInChildren<UI_Harvest_Section_Dry>(true);
}

void UI_Harvest::Set_Slot(int sectionIndex, const std::vector<Harvest_Slot*>& slots) {
    // This index counts views, 0 for plants and 1 for drying, not the four shelves.
    if (sectionIndex < 0 || sectionIndex >= m_iSectionCount) return;
    if (UI_Harvest_Section* view = m_sections[static_cast<size_t>(sectionIndex)].get()) view->Set_Slot(slots);
}

ButtonShelf* UI_Harvest::Tab(int index) const {
    return index >= 0 && index < kTabs ? m_btnShelfs[static_cast<size_t>(index)].get() : nullptr;
}

// From what is owned, not from the tabs: the area asks before the screen's
// first frame has set them up.
bool UI_Harvest::Is_ShelfActive(int section) const {
    switch (section) {
        case 0: return true;
        case 1:
        // The second shelf needs two purchases in total: with one kShelf1 and no kShelf2 the sum
        // is 1, so section 1 is active and section 2 is not.
        case 2: return Items()->Get_ItemCount(kShelf1) + Items()->Get_ItemCount(kShelf2) >= section;
        case 3: return Items()->Get_ItemCount(kRack) > 0;
        default: return false;
    }
}

void UI_Harvest::Start() {
    m_started = true;
    if (!m_initialized) BuildLists();
    // WireTabs sets up tabs 1 to 3 as inactive and ShelfButtonReset then activates the owned ones;
    // the other way round, owned shelves would be offered for sale again.
    WireTabs();
    ShelfButtonReset();
    garden::ChangeSection(garden::Section::PLANT_1);
}

void UI_Harvest::WireTabs() {
    for (int i = 0; i < kTabs; ++i) {
        ButtonShelf* tab = Tab(i);
        if (!tab) continue;
        const auto section = static_cast<garden::Section>(i);
        // The tab's number doubles as the garden section, so the order of m_btnShelfs has to
        // follow that enum. The garden is switched first, then the view.
        if (auto* button = tab->gameObject()->GetComponent<engine::Button>())
            button->onClick.AddListener([self = engine::Handle<UI_Harvest>(this), section] {
                garden::ChangeSection(section);
                if (UI_Harvest* screen = self.get()) screen->Change_Section(section);
            });
        tab->Init(i == 0, false);
        if (i == 0) tab->OnClick();
    }
}

void UI_Harvest::OnEnable() {
    // Buffs can start or run out while the screen is hidden, so the lamp is set afresh on each
    // showing. The package UI set up here is cleared again in OnDisable.
    Show_AdventureButton();
    Set_LampState();
    Hooks().Init_PackageUI();
}

void UI_Harvest::OnDisable() { Hooks().Clear_PackageUI(); }

void UI_Harvest::Update() {
    // A buff that is not running is left alone here; Set_LampState is what hides its battery.
    const float time = garden::TimeBuffLeft();
    if (time > 0.0f) Set_Battery_timer(time);
    const float supply = garden::SupplyBuffLeft();
    if (supply > 0.0f) Set_Battery_suppl(supply);
}

void UI_Harvest::Show_AdventureButton() { Show(m_adventureButton.get(), Hooks().CanUseAdventure()); }

void UI_Harvest::Set_AdventureNewIcon(bool shown) {
    engine::GameObject* button = m_adventureButton.get();
    if (NewIcon* badge = button ? button->GetComponentInChildren<NewIcon>(true) : nullptr) badge->SetIsActive(shown);
}

// ---- shelves -------------------------------------------------------------------------------

void UI_Harvest::ShelfButtonReset() {
    // Tabs 1 and 2 are only switched on here, while the rack's tab is set either way.
    for (int i = 1; i <= 2; ++i)
        if (ButtonShelf* tab = Tab(i); tab && Is_ShelfActive(i)) tab->Init(true, false);
    if (ButtonShelf* rack = Tab(3)) rack->Init(Is_ShelfActive(3), false);
}

void UI_Harvest::Change_Section(garden::Section section) {
    const int index = static_cast<int>(section);
    ButtonShelf* tab = Tab(index);
    if (!tab) return;
    if (tab->m_isActive) {
        // Both views are hidden before one is shown. The three plant shelves share view 0, so
        // moving between them shows the same overlays again.
        for (const auto& view : m_sections) Show(view.get() ? view->gameObject() : nullptr, false);
        UI_Harvest_Section* shown = m_sections[section == garden::Section::DRY ? 1 : 0].get();
        Show(shown ? shown->gameObject() : nullptr, true);
        return;
    }
    // Plant shelves are sold in a fixed order whichever locked tab was clicked: a click on the
    // third tab with nothing owned still offers kShelf1, and kShelf2 follows once the first is
    // owned.
    const char* offered = section == garden::Section::DRY       ? kRack
                          : Items()->Get_ItemCount(kShelf1) > 0 ? kShelf2
                                                                : kShelf1;
    const ItemManager::ItemInfoPtr item = ItemNamed(offered);
    if (!item) return;
    // The popup confirms later, and Buy_Item then reads the name from this field.
    m_itemName = offered;
    if (PopupManager* popups = Popups())
        popups->Initiate_SimplePopup(
            item->m_iItemCode, "simplepopup29", {},
            [self = engine::Handle<UI_Harvest>(this)] {
                if (UI_Harvest* s = self.get()) s->Buy_Item();
            },
            ResourceManager::ATLAS::Icon, "", 0);
}

void UI_Harvest::Buy_Item() {
    const auto openShop = [] { Provided<ShopRows>::Get().Open_Shop(ItemManager::SHOP_TYPE::currency, "currency"); };
    // Tabs are refreshed only after a sale; after a refusal BuyShelfItem has taken nothing, so
    // they still match what is owned.
    if (BuyShelfItem(ItemNamed(m_itemName), "UI_Harvest", openShop).bought) ShelfButtonReset();
}

// ---- filling a slot ------------------------------------------------------------------------

UI_Harvest_Section* UI_Harvest::CurrentView() const {
    // Without an area the plant view is used. The area's index is taken as a view number here, not
    // as a shelf number.
    Area_Harvest* area = garden::Area();
    const int index = area ? area->CURRENT_SECTION_INDEX() : 0;
    return m_sections[static_cast<size_t>(index)].get();
}

void UI_Harvest::Select_Item(int index, engine::Vector3 pickerPoint, UI_Harvest_Slot* overlay) {
    // Index and overlay are stored before the picker opens, because Set_Select reads the overlay
    // at once and Select_End needs both when the choice arrives.
    m_iClickIndex = index;
    m_destSlot = overlay;
    Set_Select(pickerPoint);
    if (UI_Harvest_Section* view = CurrentView()) view->Select_Start(index);
}

void UI_Harvest::Set_Select(engine::Vector3 pickerPoint) {
    UI_Harvest_Slot* overlay = m_destSlot.get();
    SelectScroll_Harvest* picker = m_select.get();
    if (!overlay || !picker) return;
    // The slot's current mode alone decides which list is offered, so the same call serves each
    // step of the filling.
    const garden::Mode mode = overlay->Get_Mode();
    std::vector<int>* list = nullptr;
    switch (mode) {
        case garden::Mode::Pot:
            // The second insertion lands ahead of the first: with both newly owned, the list
            // starts with the resting pot, then the died tree, then the ordinary pots.
            FrontIfOwned(m_listPotItem, kDiedTree);
            FrontIfOwned(m_listPotItem, kRestingPot);
            list = &m_listPotItem;
            break;
        case garden::Mode::Dirt:
            if (InTutorial()) Hooks().OnClick_Plus();
            list = &m_listDirtItem;
            break;
        case garden::Mode::Plant: list = &m_listSeedItem; break;
        case garden::Mode::Dry:
            FrontIfOwned(m_listDryItem, kMildew);
            list = &m_listDryItem;
            break;
        // A slot in another mode takes no item, so no picker opens and the adventure button stays
        // as it is.
        default: return;
    }
    // Hidden while the picker is up; Show_AdventureButton decides whether it comes back.
    Show(m_adventureButton.get(), false);
    picker->Initialize(
        *list,
        [self = engine::Handle<UI_Harvest>(this)](int code) {
            if (UI_Harvest* screen = self.get()) screen->Select_End(code);
        },
        pickerPoint, mode);
}

// Pays out without checking what was taken, so call it once for each refused choice. Item and
// price are independent: one with a maximum count above 0 and a use price of 20 returns one piece
// and 20 dollars.
void UI_Harvest::GiveBack(int itemCode) {
    const ItemManager::ItemInfoPtr item = Items()->Get_ItemInfo(itemCode);
    if (!item) return;
    if (item->m_iItemMaxCount > 0) Items()->Add_Item(item, 1);
    if (item->m_iUsePrice > 0) Items()->SetDollar(Items()->Dollar() + item->m_iUsePrice);
    UIManager::instance()->Refresh();
}

void UI_Harvest::Select_End(int itemCode) {
    UI_Harvest_Section* view = CurrentView();
    // Done before the early return, so that a cancelled pick, which arrives as a negative code,
    // also gives the other slots their add buttons back.
    if (view) view->Select_End(m_iClickIndex);
    UI_Harvest_Slot* overlay = m_destSlot.get();
    if (itemCode < 0 || !overlay) return;
    const ItemManager::ItemInfoPtr item = Items()->Get_ItemInfo(itemCode);
    // Read before AddItem and kept, since the checks below concern the step just chosen, not the
    // one the slot may have moved on to.
    const garden::Mode mode = overlay->Get_Mode();
    // Only seeds are tested against the pot, and the test comes before AddItem, so a refused seed
    // leaves the garden slot untouched.
    if (mode == garden::Mode::Plant && item && !GrowsIn(item->m_strNote, overlay->Get_PotSize())) {
        Toast("toast_0183");
        GiveBack(itemCode);
        overlay->Reset_Set(true);
        return;
    }
    if (mode == garden::Mode::Plant || mode == garden::Mode::Dry) overlay->Set_Full();
    if (mode == garden::Mode::Plant && InTutorial()) Hooks().Clear_Plant();
    if (mode == garden::Mode::Dry) SoundManager::instance()->Play_Audio("sfx_crunch");
    // The garden has the last word. On a refusal the overlay was already marked by Set_Full for a
    // seed or leaves, so it is refreshed after the item goes back.
    if (!garden::AddItem(m_iClickIndex, itemCode)) {
        engine::Debug::LogWarning("UI_Harvest: slot " + std::to_string(m_iClickIndex) + " refused item " +
                                  std::to_string(itemCode) + "; given back");
        GiveBack(itemCode);
        overlay->Refresh();
        return;
    }
    // After the slot took it: the slot's own look change would hide it again.
    if (mode != garden::Mode::NONE) overlay->Reset_Set(true);
    // Only a pot or soil has a step after it. A died tree or resting pot chosen as the pot
    // finishes the filling here.
    if ((mode == garden::Mode::Pot || mode == garden::Mode::Dirt) && !EndsChain(item))
        StartRoutine(ReopenAtFrameEnd());
}

// The next step of the chain (soil after a pot, a seed after soil) follows at once.
engine::Routine UI_Harvest::ReopenAtFrameEnd() {
    // Set_Select reads the slot's mode again, so the wait gives the slot the rest of the frame to
    // move on to its next step. The overlay can disappear meanwhile and is looked up only
    // afterwards.
    co_await engine::WaitForEndOfFrame();
    UI_Harvest_Slot* overlay = m_destSlot.get();
    if (!overlay) co_return;
    // Select_End has just turned the other add buttons on, so they are turned off again for the
    // next step.
    if (UI_Harvest_Section* view = CurrentView()) view->Select_Start(m_iClickIndex);
    engine::GameObject* point = overlay->m_objSelectPos.get();
    // The marker's present position is preferred; the stored one serves when the overlay has no
    // marker.
    Set_Select(point ? point->transform()->position() : overlay->m_vSelectPos);
}

// Only the index is used; the other parameters give it the same shape as Select_Item.
void UI_Harvest::Reset_Item(int index, engine::Vector3, UI_Harvest_Slot*) { garden::ResetItem(index); }

// ---- lamp and buffs ------------------------------------------------------------------------

void UI_Harvest::Set_LampState() {
    // Effects go off first and come on last, because SetBattery can turn them off in between.
    // Either running buff is enough to light them.
    Show(m_lampEffect.get(), false);
    Show(m_effect.get(), false);
    // The image is only the fill; its parent is the object that is shown or hidden as the battery.
    const auto battery = [](engine::Image* image) -> engine::GameObject* {
        engine::Transform* parent = image ? image->transform()->parent() : nullptr;
        return parent ? parent->gameObject() : nullptr;
    };
    const float time = garden::TimeBuffLeft();
    const float supply = garden::SupplyBuffLeft();
    Show(battery(m_timerBattery.get()), time > 0.0f);
    Show(battery(m_supplBattery.get()), supply > 0.0f);
    if (time > 0.0f) Set_Battery_timer(time);
    if (supply > 0.0f) Set_Battery_suppl(supply);
    if (time > 0.0f || supply > 0.0f) {
        Show(m_lampEffect.get(), true);
        Show(m_effect.get(), true);
    }
}

void UI_Harvest::SetBattery(engine::Image* image, float seconds, float full) {
    if (!image) return;
    engine::Transform* parent = image->transform()->parent();
    engine::GameObject* battery = parent ? parent->gameObject() : nullptr;
    if (seconds <= 0.0f) {
        Show(battery, false);
        image->SetFillAmount(0.0f);
        return;
    }
    const float fill = seconds / full;
    image->SetFillAmount(fill);
    // The battery goes dark slightly before the buff ends. If the full time were 3600 seconds, 19
    // left would be a fill of about 0.0053 and stay visible, while 17 left, about 0.0047, would
    // hide it along with the effects.
    if (fill > kLowBattery) return;
    Show(battery, false);
    Show(m_lampEffect.get(), false);
    Show(m_effect.get(), false);
}

void UI_Harvest::Set_Battery_timer(float seconds) { SetBattery(m_timerBattery.get(), seconds, garden::kMaxTimeBuff); }
void UI_Harvest::Set_Battery_suppl(float seconds) { SetBattery(m_supplBattery.get(), seconds, garden::kMaxTimeSupply); }

void UI_Harvest::OnClick_Lamp() {
    engine::GameObject* panel = m_buffButtons.get();
    if (!panel) return;
    const bool opening = !panel->activeSelf();
    panel->SetActive(opening);
    // The tutorial hears about the panel opening, not about it closing.
    if (opening && InTutorial()) Hooks().OnClick_Buff();
}

void UI_Harvest::OnClick_RightBox() { Show(m_buffButtons.get(), false); }

void UI_Harvest::OnClick_BuffButton() {
    PopupManager* popups = Popups();
    if (!popups) return;
    const engine::Handle<UI_Harvest> self(this);
    // The popup gets three answers: buy the item, use an owned one, or take the buff for a video.
    // Each looks the screen up again when it is chosen.
    popups->Initiate_SimplePopup(
        "simplepopup6", [self] { if (UI_Harvest* s = self.get()) s->Buy_BuffItem(); },
        [self] { if (UI_Harvest* s = self.get()) s->Buff(); }, ResourceManager::ATLAS::Icon, "", 0, std::string(),
        [self] { if (UI_Harvest* s = self.get()) s->BuffAd(); });
}

void UI_Harvest::OnClick_Supplement() {
    PopupManager* popups = Popups();
    if (!popups) return;
    const engine::Handle<UI_Harvest> self(this);
    popups->Initiate_SimplePopup(
        "simplepopup7", [self] { if (UI_Harvest* s = self.get()) s->Buy_SuppItem(); },
        [self] { if (UI_Harvest* s = self.get()) s->Supplement(); }, ResourceManager::ATLAS::Icon, "", 0,
        std::string(), [self] { if (UI_Harvest* s = self.get()) s->SupplementAd(); });
}

// A watched video grants the buff without the item: the video is the
// player's way to a buff without one.
void UI_Harvest::UseBuff(bool timeBuff, bool useItem) {
    const std::string name =
        UI_HarvestBuffButton::SpentItem(timeBuff ? UI_HarvestBuffButton::kTimeItem : UI_HarvestBuffButton::kSupplyItem);
    if (useItem && Items()->Get_ItemCount(name) <= 0) {
        Toast("toast_0127");
        Provided<HarvestHooks>::Get().Open_PackageShop(name);
    } else if (timeBuff ? garden::AddTimeBuff() : garden::AddSupplyBuff()) {
        if (useItem)
            if (const ItemManager::ItemInfoPtr item = ItemNamed(name)) Items()->Remove_Item(item, 1);
        Set_LampState();
        if (timeBuff && InTutorial()) Hooks().OnClick_TimeBuff();
    }
    Reset_Buttons();
}

void UI_Harvest::BuyBuffItem(const std::string& itemName) {
    // During the tutorial the shop stays closed and only the buttons are refreshed.
    if (!InTutorial()) Provided<HarvestHooks>::Get().Open_PackageShop(itemName);
    Reset_Buttons();
}

void UI_Harvest::Reset_Buttons() {
    engine::GameObject* panel = m_buffButtons.get();
    if (!panel) return;
    // Each button counts its time down by itself, so after a change to a buff it has to read the
    // time and the item count anew.
    for (UI_HarvestBuffButton* button : panel->GetComponentsInChildren<UI_HarvestBuffButton>(true)) button->Reset();
}

void UI_Harvest::OnClick_HowTo() {
    if (PopupManager* popups = Popups()) popups->Display_HowTo("Howto_Harvest");
}
