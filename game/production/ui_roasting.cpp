/*
 * Runs the tea roasting screen from choosing a leaf and a count, through the running batch, to the
 * reward and the auto roaster's purchase and repair. The batch itself (time, item, count, auto
 * flag) is kept by Area_Roasting: Start_Roasting writes it, Init redraws the screen from it, and
 * Take or a burnt result clears it. The gauge supplies the grade that decides the reward. Ads and
 * popups answer later through handles, so Take checks again that a finished batch is still waiting
 * before it grants anything.
 */
#include "game/production/ui_roasting.h"

#include <algorithm>
#include <optional>

#include "engine/math/random.h"
#include "engine/text/text.h"
#include "game/core/provided.h"
#include "game/core/resource_manager.h"
#include "game/core/sound_manager.h"
#include "game/core/tables/table_row.h"
#include "game/hall/area_hall.h"
#include "game/hall/hall_services.h"
#include "game/items/item_manager.h"
#include "game/items/save_manager.h"
#include "game/production/area_roasting.h"
#include "game/production/guide_ui.h"
#include "game/production/roasting_add.h"
#include "game/production/roasting_guage.h"
#include "game/production/roasting_pot.h"
#include "game/production/roasting_services.h"
#include "game/production/roasting_timer.h"
#include "game/production/shelf_purchase.h"
#include "game/production/ui_roasting_machine.h"
#include "game/ui/main/area_manager.h"
#include "game/ui/main/ui_main.h"
#include "game/ui/main/ui_manager.h"
#include "game/ui/popups/getting_effect.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/widgets/ui_services.h"

// The fields passed false hold the current batch and mode. Init, Init_State and the start and
// reward steps write them, so values set beforehand do not last.
ENGINE_REGISTER(UI_Roasting) {
    t.Field("m_roastingTimer", &UI_Roasting::m_roastingTimer);
    t.Field("m_roastingGuage", &UI_Roasting::m_roastingGuage);
    t.Field("m_roastingGuideUI", &UI_Roasting::m_roastingGuideUI);
    t.Field("m_upgradePot", &UI_Roasting::m_upgradePot);
    t.Field("m_spoon", &UI_Roasting::m_spoon);
    t.Field("m_machine", &UI_Roasting::m_machine);
    t.Field("m_gaugeWantIcon", &UI_Roasting::m_gaugeWantIcon);
    t.Field("m_itemAddButton", &UI_Roasting::m_itemAddButton);
    t.Field("m_rewardIcon", &UI_Roasting::m_rewardIcon);
    t.Field("m_rewardImage", &UI_Roasting::m_rewardImage);
    t.Field("m_startButton", &UI_Roasting::m_startButton);
    t.Field("m_fire", &UI_Roasting::m_fire);
    t.Field("m_autoUpgradeText", &UI_Roasting::m_autoUpgradeText);
    t.Field("m_startButtonText", &UI_Roasting::m_startButtonText);
    t.Field("m_countText", &UI_Roasting::m_countText);
    t.Field("m_machineText", &UI_Roasting::m_machineText);
    t.Field("m_displayCount", &UI_Roasting::m_displayCount);
    t.Field("m_rewardEffect", &UI_Roasting::m_rewardEffect);
    t.Field("ITEM_COUNT", &UI_Roasting::m_count, false);
    t.Field("ITEM_CODE", &UI_Roasting::m_itemCode, false);
    t.Field("TIME", &UI_Roasting::m_time, false);
    t.Field("IsAuto", &UI_Roasting::m_isAuto, false);
    t.Field("m_canRoasting", &UI_Roasting::m_canRoasting, false);
    t.Field("CanSwitch", &UI_Roasting::m_canSwitch, false);
    t.Field("m_isReset", &UI_Roasting::m_isReset, false);
    t.Field("m_countTmp", &UI_Roasting::m_countTmp, false);
    engine::DeclareMethod(t, "OnClick_GameStart", &UI_Roasting::OnClick_GameStart);
    engine::DeclareMethod(t, "OnClick_Reward", &UI_Roasting::OnClick_Reward);
    engine::DeclareMethod(t, "Set_Count_Increase", &UI_Roasting::Set_Count_Increase);
    engine::DeclareMethod(t, "Set_Count_Decrease", &UI_Roasting::Set_Count_Decrease);
    engine::DeclareMethod(t, "OnClick_AddIcon", &UI_Roasting::OnClick_AddIcon);
}

namespace {

constexpr const char* kCountKey = "RoastingCount";
// Upper limit on the durability that Refresh_Init adds after a shop purchase.
constexpr int kShopTopUp = 900;
constexpr int kSuccessTriple = 90;  // a draw above it triples
constexpr int kSuccessDouble = 61;  // a draw from it doubles
constexpr int kPackageRoast = 1;  // the timed packages' type ROAST
// Takes ever counted at which ROASTING1 ... ROASTING8 are reported.
constexpr int kAchievementCounts[] = {1, 10, 50, 100, 200, 300, 400, 500};

ItemManager* Items() { return ItemManager::instance(); }
RoastingHooks& Hooks() { return Provided<RoastingHooks>::Get(); }

// Accepts null, so a part missing from the scene is skipped by its callers.
void Show(engine::GameObject* part, bool shown) {
    if (part) part->SetActive(shown);
}

template <class T>
engine::GameObject* ObjectOf(const engine::Handle<T>& handle) {
    T* component = handle.get();
    return component ? component->gameObject() : nullptr;
}

void Toast(const char* code) {
    if (PopupManager* popups = PopupManager::Existing())
        popups->Initiate_ToastPopup(popups->GetOutputContext(code));
}

// A batch roasted by hand closes the hall in Start_Roasting, and EndGame opens it again. Without
// that second call the hall would stay closed.
void SetHallOpen(bool open) {
    Area* area = AreaManager::instance()->Get_Area(AreaManager::Area_Flag::Hall_First);
    if (auto* hall = engine::ComponentAs<Area_Hall>(area)) hall->Set_Hall_Open(open);
}

void SetMoveable(bool moveable) { AreaManager::instance()->SetMOVEABLE(moveable); }

std::optional<Area_Roasting::BatchRow> RoastingRow(int itemCode) { return Area_Roasting::Get_Row(itemCode); }

// Codes of 0 or less mean that no item is chosen. They are not looked up and count as 0 owned.
int OwnedCount(int itemCode) {
    const ItemManager::ItemInfoPtr item = itemCode > 0 ? Items()->Get_ItemInfo(itemCode) : nullptr;
    return item ? item->m_iItemCount : 0;
}

// Builds the sprite name from the item's spine name, and returns an empty name for a missing item.
std::string IconName(int itemCode) {
    const ItemManager::ItemInfoPtr item = itemCode > 0 ? Items()->Get_ItemInfo(itemCode) : nullptr;
    return item ? item->m_strSpineName + "_icon" : std::string();
}

}  // namespace

// ---- properties and parts ---------------------------------------------------------

Area_Roasting* UI_Roasting::AREA() const {
    return engine::ComponentAs<Area_Roasting>(AreaManager::instance()->Get_Area(AreaManager::Area_Flag::Tea_Roasting));
}

// The pot belongs to the roasting area's object tree, not to this screen, so it is searched for
// there on each call.
RoastingPot* UI_Roasting::Pot() const {
    Area_Roasting* area = AREA();
    return area ? area->GetComponentInChildren<RoastingPot>(true) : nullptr;
}

engine::GameObject* UI_Roasting::UpgradeButton() const {
    engine::Transform* button = transform()->Find("ButtonUpgrade");
    return button ? button->gameObject() : nullptr;
}

bool UI_Roasting::OwnsMachine() const { return Items()->Get_ItemCount(kMachine) > 0; }

int UI_Roasting::MachineDurability() const { return UI_Roasting_Machine::ReadDurability(); }

// Ready means that a batch exists and its time has run out. The item code has to be tested too,
// because an empty area also has a time of 0. A true result guarantees that the area exists, and
// OnClick_Reward and Take use it without a further check.
bool UI_Roasting::IsReady() const {
    const Area_Roasting* area = AREA();
    return area && area->ITEM_CODE() > 0 && area->TIME() <= 0.0f;
}

bool UI_Roasting::CanGameStart() const {
    const Button_RoastingAdd* slot = m_itemAddButton.get();
    return slot && slot->IsItemHere();
}

// The time scale is set after the object is activated, so the flame runs at normal speed each time
// it is shown.
void UI_Roasting::ShowFire(bool shown) {
    engine::SkeletonGraphic* fire = m_fire.get();
    if (!fire) return;
    fire->gameObject()->SetActive(shown);
    if (shown) fire->SetTimeScale(1.0f);
}

// The selector is the count label's parent.
void UI_Roasting::ShowCountSelector(bool shown) {
    // The arrows and the number hide together because the parent of the label is switched, not the
    // label itself.
    engine::Text* label = m_countText.get();
    engine::Transform* selector = label ? label->transform()->parent() : nullptr;
    if (selector) selector->gameObject()->SetActive(shown);
}

void UI_Roasting::SetCountLabel() {
    if (engine::Text* label = m_countText.get()) label->SetText(std::to_string(m_count));
}

// Shows the leaf being roasted and its amount. The icon comes from the harvest atlas, while the
// finished product's icon comes from the kitchen atlas.
void UI_Roasting::Set_DisplayCount(int itemCode, int count) {
    engine::GameObject* display = m_displayCount.get();
    if (!display) return;
    if (auto* label = display->GetComponentInChildren<engine::Text>(true)) label->SetText(std::to_string(count));
    if (auto* image = display->GetComponentInChildren<engine::Image>(true))
        image->SetSprite(ResourceManager::instance()->Get_Sprite(ResourceManager::ATLAS::Item_Harvest,
                                                                IconName(itemCode)));
}

// ---- shown and hidden ---------------------------------------------------------------

void UI_Roasting::OnEnable() {
    if (UI_Main* main = UIManager::instance()->UI_MAIN()) main->Set_InventoryActive(false);
    Area_Roasting* area = AREA();
    if (area) area->SetIsAD(false);
    if (engine::Text* name = m_machineText.get())
        if (const ItemManager::ItemInfoPtr machine = Items()->Get_ItemInfo(std::string(kMachine)))
            name->SetText(machine->m_strKorName);
    // Init_State sets m_isAuto from the machine's switch, and the Init call below replaces it with
    // the mode stored with the batch. With no area, the screen is drawn as empty.
    Init_State();
    if (area)
        Init(area->TIME(), area->ITEM_CODE(), area->ITEM_COUNT(), area->IsAuto());
    else
        Init(0.0f, 0, 0, false);
    Hooks().Init_PackageUI(kPackageRoast, 0);
}

void UI_Roasting::OnDisable() {
    // Leaving the screen stops the pot's sound but not the batch, which stays in the area and is
    // redrawn by the next OnEnable.
    Hooks().Clear_UI();
    if (RoastingPot* pot = Pot()) pot->Stop_Sound();
}

// ---- drawing the area's state ---------------------------------------------------------

void UI_Roasting::Init_State() {
    // Puts the parts into their look without a batch and works out the mode again. Code that draws
    // a running or finished batch has to hide the slot and show the count after this call, as
    // EndGame does.
    Show(m_displayCount.get(), false);
    if (Button_RoastingAdd* slot = m_itemAddButton.get()) {
        slot->TurnOn_basket();
        slot->gameObject()->SetActive(true);
    }
    Show(UpgradeButton(), true);
    Show(ObjectOf(m_machine), false);
    const bool owned = OwnsMachine();
    UI_Roasting_Machine* machine = m_machine.get();
    if (owned) {
        Show(UpgradeButton(), false);
        Show(ObjectOf(m_machine), true);
        if (machine) machine->Refresh();
    }
    // Auto mode needs three things: the roaster owned, its widget present and its switch on.
    // Losing one of them falls back to roasting by hand.
    m_isAuto = owned && machine && machine->IsUse();
    if (m_isAuto)
        SetAutoMode();
    else
        SetManualMode();
    // The count can be chosen in auto mode alone. By hand the selector stays hidden, and the count
    // is the 1 set by Init or ShowIdle.
    ShowCountSelector(m_isAuto);
}

void UI_Roasting::Change_State() {
    // ShowIdle also resets the count to 1, so a larger count chosen in auto mode does not carry
    // over to roasting by hand.
    Init_State();
    ShowIdle();
}

// Shows the spoon and the upgraded pot, puts the gauge on automatic and tells the guide to let the
// player move. SetManualMode is its counterpart and hides the same two parts.
void UI_Roasting::SetAutoMode() {
    Show(m_spoon.get(), true);
    Show(m_upgradePot.get(), true);
    if (RoastingGuage* gauge = m_roastingGuage.get()) gauge->SetAutoMode();
    if (GuideUI* guide = m_roastingGuideUI.get()) guide->Set_PlayerMove();
}

void UI_Roasting::SetManualMode() {
    if (UI_Roasting_Machine* machine = m_machine.get()) machine->Set_Gauge();
    Show(m_spoon.get(), false);
    Show(m_upgradePot.get(), false);
    if (RoastingGuage* gauge = m_roastingGuage.get()) gauge->SetManualMode();
    if (GuideUI* guide = m_roastingGuideUI.get()) guide->Set_Enabled();
}

// Draws one of three states from the values given: time above 0 with an item is a running batch,
// an item with no time left is a finished one waiting for its reward, and the rest is empty. For
// instance, 12.5 seconds with 3 leaves is running, and 0 seconds with the same leaves is finished.
void UI_Roasting::Init(float time, int itemCode, int count, bool isAuto) {
    m_time = time;
    m_itemCode = itemCode;
    m_count = count;
    m_isAuto = isAuto;
    if (m_isAuto) {
        SetAutoMode();
    } else {
        SetManualMode();
        ShowCountSelector(false);
    }
    if (UI_Roasting_Machine* machine = m_machine.get()) {
        // The switch has to follow the batch's mode before the branches below, because EndGame and
        // Init_State read the mode back from the machine and would otherwise replace it.
        machine->Set_Switch(isAuto);
        machine->Refresh();
    }
    Button_RoastingAdd* slot = m_itemAddButton.get();
    RoastingGuage* gauge = m_roastingGuage.get();
    if (time > 0.0f && itemCode > 0) {
        if (gauge) {
            // A reopened batch does not pass through Start_Batch, so the gauge is prepared here.
            // An unknown row means no drain.
            gauge->InitGuage_1();
            // The drain belongs to the batch's leaf, also after a restart.
            const std::optional<Area_Roasting::BatchRow> row = RoastingRow(itemCode);
            gauge->m_decreaseGuageAmout = row ? row->drainPerSecond : 0.0f;
        }
        Show(m_gaugeWantIcon.get(), true);
        ShowFire(true);
        if (slot) {
            slot->Init(itemCode);
            slot->TurnOff_basket();
            slot->gameObject()->SetActive(false);
        }
        Show(m_displayCount.get(), true);
        Set_DisplayCount(itemCode, count);
        Show(m_startButton.get(), false);
        ShowCountSelector(false);
        // The mode cannot be switched while a batch is running or its reward is waiting. It is
        // released again in the empty state and by ShowIdle and Take.
        m_canSwitch = false;
        m_canRoasting = true;
        if (RoastingPot* pot = Pot()) pot->Play_Sound();
    } else if (itemCode > 0) {
        EndGame();
        m_canSwitch = false;
        // Comes after EndGame, whose Init_State puts the gauge into manual mode. The saved level
        // is then loaded for the grade that OnClick_Reward asks for.
        if (!isAuto && gauge) gauge->Set_Gauge_fromSaveData();
    } else {
        Init_State();
        m_canSwitch = true;
        if (gauge) gauge->InitGuage_0();
        Show(m_gaugeWantIcon.get(), false);
        ShowFire(false);
        if (slot) {
            slot->Init(0);
            slot->TurnOn_basket();
            slot->gameObject()->SetActive(true);
        }
        // Each new batch begins at one leaf, which is also the lowest count that
        // Set_Count_Decrease allows.
        m_count = 1;
        SetCountLabel();
        Show(m_displayCount.get(), false);
        Show(m_startButton.get(), true);
        m_canRoasting = false;
        Show(m_rewardIcon.get(), false);
    }
}

// ---- starting a batch -------------------------------------------------------------------

void UI_Roasting::OnClick_GameStart() {
    // With the roaster switched on, its durability decides between starting and offering a repair.
    // Without it, the batch starts by hand and needs no durability.
    UI_Roasting_Machine* machine = m_machine.get();
    if (OwnsMachine() && machine && machine->IsUse()) {
        const int d = MachineDurability();
        // The durability must cover the whole batch in advance, kWearPerLeaf for each leaf. A
        // roaster that has some left but too little is offered a repair priced by its wear, and
        // one at 0 the fixed heart price.
        if (d > 0 && d >= kWearPerLeaf * m_count) {
            m_isAuto = true;
            // Charged once the batch has started: a start refused for want of a
            // leaf costs the roaster nothing.
            if (Start_Roasting()) Decrease_Endurance();
        } else if (d > 0) {
            OfferRepair("simplepopup38", UI_Roasting_Machine::RepairPrice(d));
        } else {
            OfferRepair("simplepopup33", UI_Roasting_Machine::kBrokenRepairHearts);
        }
    } else {
        m_isAuto = false;
        Start_Roasting();
    }
    m_canSwitch = false;
    Hooks().Analytics("ContentInterest", "PageFirst", "roast");
    Hooks().Analytics("ContentInterest", "PageSecond", "roast");
}

// The price is for display. The repair itself is left to the machine widget through
// Repair_Machine.
void UI_Roasting::OfferRepair(const char* popupCode, int price) {
    PopupManager* popups = PopupManager::Existing();
    if (!popups) return;
    popups->Initiate_SimplePopup(
        popupCode, {},
        [self = engine::Handle<UI_Roasting>(this)] {
            if (UI_Roasting* screen = self.get()) screen->Repair_Machine();
        },
        ResourceManager::ATLAS::UIButton, "Heart", price, std::string());
}

// Checks everything first and then starts the batch. False means that no leaf was removed and no
// batch was written to the area, which lets OnClick_GameStart skip the wear and ReStart_Game take
// back its leaf.
bool UI_Roasting::Start_Roasting() {
    Button_RoastingAdd* slot = m_itemAddButton.get();
    if (!slot || !slot->IsItemHere()) {
        Toast("toast_0140");
        // Passes the press on to the leaf slot as if the player had tapped it.
        if (slot) slot->OnClick();
        return false;
    }
    if (m_count <= 0) return false;
    const std::optional<Area_Roasting::BatchRow> row = RoastingRow(m_itemCode);
    // Without a positive time the batch would count as finished at once, and without a reward code
    // it would give nothing, so such a row is refused before the leaves are taken.
    if (!row || row->handSeconds <= 0.0f || row->rewardCode <= 0) {
        engine::Debug::LogWarning("UI_Roasting: item " + std::to_string(m_itemCode) +
                                  " has no roasting row with a time and a reward; nothing starts");
        return false;
    }
    if (OwnedCount(m_itemCode) < m_count) {
        Toast("toast_0102");
        return false;
    }
    ShowCountSelector(false);
    Show(m_displayCount.get(), true);
    Set_DisplayCount(m_itemCode, m_count);
    // A row without a drain (logged by the area) leaves the gauge full.
    if (RoastingGuage* gauge = m_roastingGuage.get()) gauge->Start_Batch(row->drainPerSecond, m_isAuto);
    // Automatic time grows with the count, so 4 leaves take four times kSecondsPerLeaf. By hand
    // the time comes from the leaf's row, whatever the count.
    const float time = m_isAuto ? kSecondsPerLeaf * static_cast<float>(m_count) : row->handSeconds;
    if (!m_isAuto) {
        SetHallOpen(false);
        Toast("toast_0172");
    }
    // The leaves are paid for here, after the last check that can refuse the start.
    Items()->Remove_Item(m_itemCode, m_count);
    ShowFire(true);
    Show(m_gaugeWantIcon.get(), true);
    slot->TurnOff_basket();
    slot->gameObject()->SetActive(false);
    // The routine waits a second before it reads m_canRoasting, so setting that flag further down
    // is early enough.
    StartRoutine(LockMoves(!m_isAuto, m_isAuto));
    Show(m_startButton.get(), false);
    if (auto* sound = GetComponent<SoundResource>())
        sound->Play_SFXSound("sfx_fire1");
    else
        SoundManager::instance()->Play_Audio("sfx_fire1");
    m_time = time;
    // Hands the batch to the area, which OnEnable and OnClick_Reward later read it from.
    if (Area_Roasting* area = AREA()) area->Set_Data(time, m_itemCode, m_count, m_isAuto);
    m_canRoasting = true;
    return true;
}

// Takes the mode as arguments, so the choice made at the start still holds after the wait even if
// m_isAuto has changed. By hand, movement is locked at once and again a second later.
engine::Routine UI_Roasting::LockMoves(bool byHand, bool isAuto) {
    if (byHand) SetMoveable(false);
    co_await engine::WaitForSeconds(1.0);
    // A batch already over (or taken) must not lock moves again.
    if (!m_canRoasting) co_return;
    if (isAuto) {
        SetAutoMode();
    } else {
        SetMoveable(false);
        SetManualMode();
    }
}

void UI_Roasting::SetTimerText(float time) {
    if (RoastingTimer* timer = m_roastingTimer.get()) timer->SetTimerText(time);
}

void UI_Roasting::Play_FireSound() {
    if (auto* sound = GetComponent<SoundResource>()) sound->Play_SFXSound("sfx_fire2", true);
}

void UI_Roasting::Pause_FireSound() {
    if (auto* sound = GetComponent<SoundResource>()) sound->Pause_SFXSound();
}

void UI_Roasting::UpdateUI() {
    if (RoastingGuage* gauge = m_roastingGuage.get()) gauge->IncreaseGuage();
}

void UI_Roasting::TurnOffGuide() {
    // Uses the same guide call as auto mode, so the guide stops waiting for the player's input.
    if (GuideUI* guide = m_roastingGuideUI.get()) guide->Set_PlayerMove();
}

// ---- the end of a batch ---------------------------------------------------------------

void UI_Roasting::EndGame() {
    // Draws a finished batch and undoes what the start locked: the hall opens and movement is
    // allowed again. The batch stays in the area until the reward is taken.
    SetHallOpen(true);
    Init_State();
    // Has to follow Init_State, which hides the count display and brings back the leaf slot and
    // the start button's surroundings for a new batch.
    Show(m_displayCount.get(), true);
    Set_DisplayCount(m_itemCode, m_count);
    ShowFire(false);
    if (RoastingTimer* timer = m_roastingTimer.get()) timer->SetText("0:00");
    SetMoveable(true);
    Show(m_rewardIcon.get(), true);
    Show(m_gaugeWantIcon.get(), false);
    if (m_isAuto) {
        if (RoastingGuage* gauge = m_roastingGuage.get()) gauge->InitGuage_1();
        if (UI_Roasting_Machine* machine = m_machine.get()) machine->Refresh();
    }
    // Also stops a LockMoves routine that is still waiting, so it cannot lock movement after the
    // batch has ended.
    m_canRoasting = false;
    ShowCountSelector(false);
    if (Button_RoastingAdd* slot = m_itemAddButton.get()) {
        slot->TurnOff_basket();
        slot->gameObject()->SetActive(false);
    }
    Show(m_startButton.get(), false);
    const std::optional<Area_Roasting::BatchRow> row = RoastingRow(m_itemCode);
    if (engine::Image* image = m_rewardImage.get(); image && row && row->rewardCode > 0) {
        // The bubble shows the product, not the leaf. Its native size is set after the new sprite,
        // because sprites may differ in size.
        image->SetSprite(
            ResourceManager::instance()->Get_Sprite(ResourceManager::ATLAS::Item_Kitchen, IconName(row->rewardCode)));
        image->SetNativeSize();
    }
    m_canSwitch = false;
}

// ---- the reward ---------------------------------------------------------------------------

int UI_Roasting::RewardTotal(int count, bool success, int draw) {
    // A success multiplies by the draw: 61 to 90 doubles and above 90 triples, so 3 leaves give 6
    // at a draw of 70, 9 at 95 and 3 at 50. A negative count becomes 0, and the result is capped
    // at kMaxReward.
    int multiplier = 1;
    if (success && draw > kSuccessTriple)
        multiplier = 3;
    else if (success && draw >= kSuccessDouble)
        multiplier = 2;
    return std::min(std::max(count, 0) * multiplier, kMaxReward);
}

void UI_Roasting::OnClick_Reward() {
    Area_Roasting* area = AREA();
    if (!IsReady()) {
        // A reload behind an open offer may have drawn the bubble again after
        // the reward was taken: there is nothing left to take.
        engine::Debug::Log("UI_Roasting: no ready batch to take; the screen is drawn again");
        if (area) Init(area->TIME(), area->ITEM_CODE(), area->ITEM_COUNT(), area->IsAuto());
        return;
    }
    m_isReset = false;
    SoundManager::instance()->Play_Audio("sfx_button1");
    // Read from the area before it can be cleared. ReStart_Game later uses this code to know which
    // leaf to give back after a burnt batch.
    m_itemCode = area->ITEM_CODE();
    m_count = area->ITEM_COUNT();
    RoastingGuage* gauge = m_roastingGuage.get();
    // A missing gauge counts as an ordinary result, so the player still gets the plain amount.
    const RoastingGuage::Grade grade = gauge ? gauge->GetGrade() : RoastingGuage::Grade::NORMAL;
    PopupManager* popups = PopupManager::Existing();
    const engine::Handle<UI_Roasting> self(this);
    if (grade == RoastingGuage::Grade::FAIL) {
        if (popups)
            popups->Initiate_SimplePopup(
                "simplepopup37", [self] { if (UI_Roasting* s = self.get()) s->Show_AD(); }, {},
                ResourceManager::ATLAS::Icon, "", 0, std::string());
        // A burnt batch is over whatever the player answers.
        area->Reset_Data();
    } else {
        const bool success = grade == RoastingGuage::Grade::SUCCESS;
        const int draw = success ? engine::Random::Range(0, 100) : 0;
        const int total = RewardTotal(m_count, success, draw);
        // Kept a second time in m_countTmp because ShowIdle below resets m_count to 1 while the
        // offer is still open. Take_Normal and Take_Double read the copy.
        m_count = m_countTmp = total;
        // Without a popup manager the offer is skipped and the reward is given directly, so it
        // does not depend on a popup that cannot open.
        if (engine::Random::Range(0, 100) <= kDoubleOfferChance && popups) {
            popups->Initiate_SimplePopup(
                "simplepopup23", [self] { if (UI_Roasting* s = self.get()) s->Show_AD_TakeDouble(); },
                [self] { if (UI_Roasting* s = self.get()) s->Take_Normal(); }, ResourceManager::ATLAS::Icon, "", 0,
                std::vector<std::string>{std::to_string(total), std::to_string(2 * total)});
            // Both answers to the offer end in Take, which switches this button on again.
            popups->TurnOffButton_RightBox();
        } else {
            Take(total);
        }
    }
    ShowIdle();
}

// The Idle look after a tap on the bubble; the batch itself is cleared by the
// step that grants it (or at once for a burnt one).
void UI_Roasting::ShowIdle() {
    // The count is reset here, so amounts that are still needed must already be in m_countTmp.
    m_count = 1;
    SetCountLabel();
    ShowCountSelector(m_isAuto);
    Show(m_displayCount.get(), false);
    if (RoastingTimer* timer = m_roastingTimer.get()) timer->SetText("0:00");
    if (RoastingGuage* gauge = m_roastingGuage.get()) gauge->InitGuage_0();
    Show(m_startButton.get(), true);
    if (Button_RoastingAdd* slot = m_itemAddButton.get()) {
        slot->Init(0);
        slot->TurnOff_basket();
        slot->gameObject()->SetActive(false);
    }
    Show(m_rewardIcon.get(), false);
    m_canSwitch = true;
    // Runs last because it shows the leaf slot and its basket again, which were switched off
    // above, and chooses the mode anew.
    Init_State();
}

// The single place where a reward is granted. It adds the product, updates the quest and
// achievement counts, and clears the batch at the end.
void UI_Roasting::Take(int count) {
    Area_Roasting* area = AREA();
    PopupManager* popups = PopupManager::Existing();
    // A late popup or ad answer may arrive when the batch is gone. Nothing is added then, but the
    // button hidden by the offer is still restored.
    if (!IsReady()) {
        engine::Debug::LogWarning("UI_Roasting: the batch was already taken; nothing more is given");
        if (popups) popups->TurnOnButton_RightBox();
        return;
    }
    const std::optional<Area_Roasting::BatchRow> row = RoastingRow(area->ITEM_CODE());
    Achivement();
    if (row && row->rewardCode > 0) {
        const int reward = row->rewardCode;
        // Tests for a saved record before Add_Item below, so the popup for a new product appears
        // the first time it is obtained.
        if (popups && !SaveManager::instance()->Get_SaveItemInfo(reward))
            popups->Initiate_GettingPopup(popups->GetOutputContext(kReadyTitle), "", std::vector<int>{reward},
                                          PopupManager::POPUP_TYPE::NORMAL, "");
        Items()->Add_Item(reward, static_cast<uint32_t>(std::max(count, 0)));
        // The effect is limited to 10 icons, while the full amount is added: a reward of 25 adds
        // 25 and shows 10.
        PlayRewardEffect(reward, std::min(count, 10));
        if (const ItemManager::ItemInfoPtr item = Items()->Get_ItemInfo(reward))
            Hooks().Increase_RequireCount_Daily(item->m_strVariableName, count);
        UIManager::instance()->SetActive_NewIcon_inStore(ItemManager::SHOP_TYPE::material, true, reward);
    }
    if (popups) popups->TurnOnButton_RightBox();
    m_canSwitch = true;
    area->SetIsAD(false);
    // Clearing comes last, since the item code was needed above. Afterwards IsReady is false, so a
    // second call grants nothing.
    area->Reset_Data();
}

void UI_Roasting::PlayRewardEffect(int rewardCode, int count) {
    engine::GameObject* holder = m_rewardEffect.get();
    GettingEffect* effect = holder ? holder->GetComponent<GettingEffect>() : nullptr;
    UI_Main* main = UIManager::instance()->UI_MAIN();
    // The effect is decoration. If a part is missing or the count is 0, it is skipped, and the
    // items are already in the inventory.
    if (!effect || !main || count <= 0) return;
    if (engine::Image* image = effect->m_currentImage.get())
        image->SetSprite(
            ResourceManager::instance()->Get_Sprite(ResourceManager::ATLAS::Item_Kitchen, IconName(rewardCode)));
    engine::GameObject* goal = main->m_btnSpecial.get();
    holder->SetActive(true);
    effect->Init_GettingEffect(count, goal ? goal->transform() : nullptr, AreaManager::Area_Flag::Tea_Roasting,
                               nullptr);
}

void UI_Roasting::Take_Normal() { Take(m_countTmp); }

void UI_Roasting::Take_Double() {
    if (Area_Roasting* area = AREA()) area->SetIsAD(true);
    // Doubles the total that was worked out at the tap, so 6 becomes 12.
    Take(2 * m_countTmp);
}

void UI_Roasting::Show_AD_TakeDouble() {
    // The ad may end after this screen is gone, so both callbacks ask the handle first.
    const engine::Handle<UI_Roasting> self(this);
    Provided<AdService>::Get().Show_Reward_Ad(
        [self] {
            UI_Roasting* screen = self.get();
            if (!screen) return;
            if (Area_Roasting* area = screen->AREA()) area->SetIsAD(true);
            screen->Take_Double();
        },
        // Not watched: the plain amount, never nothing.
        [self] {
            if (UI_Roasting* screen = self.get()) screen->Take_Normal();
        });
}

// Gives no second callback: the burnt batch was already cleared at the tap, so an unwatched ad
// changes nothing.
void UI_Roasting::Show_AD() {
    Provided<AdService>::Get().Show_Reward_Ad([self = engine::Handle<UI_Roasting>(this)] {
        if (UI_Roasting* screen = self.get()) screen->ReStart_Game();
    });
}

// The leaf is given back before the batch takes it, so the count never dips
// below what the player had; a start that fails takes it again.
void UI_Roasting::ReStart_Game() {
    // Restarts one leaf after a burnt batch. It calls Start_Roasting directly and not
    // OnClick_GameStart, so the retry neither checks nor wears the roaster's durability.
    m_isReset = true;
    Init_State();
    const int leaf = m_itemCode;
    Items()->Add_Item(leaf, 1);
    if (Button_RoastingAdd* slot = m_itemAddButton.get()) slot->Init(leaf);
    m_count = 1;
    if (!Start_Roasting()) Items()->Remove_Item(leaf, 1);
}

void UI_Roasting::Achivement() {
    // Counts takes, not items: a reward of 9 adds 1. A saved text that is not a number restarts
    // the count from 0, and a negative number is treated as 0.
    SaveManager* save = SaveManager::instance();
    int count = 0;
    const std::string saved = save->Get_GeneralInfo(kCountKey);
    if (!saved.empty() && !engine::TryParseInt(saved, count)) {
        engine::Debug::LogWarning("UI_Roasting: general \"RoastingCount\" is not a number (\"" + saved +
                                  "\"); counted from 0");
        count = 0;
    }
    count = std::max(count, 0) + 1;
    save->Save_GeneralInfo(kCountKey, std::to_string(count));
    // Each threshold already reached is reported again on each take: a count of 50 reports
    // ROASTING1 to ROASTING3. A threshold that was missed earlier is therefore caught up later.
    for (size_t i = 0; i < std::size(kAchievementCounts); ++i)
        if (count >= kAchievementCounts[i]) Hooks().Achive("ROASTING" + std::to_string(i + 1));
}

// ---- the count selector -----------------------------------------------------------------

void UI_Roasting::Set_Count_Increase() {
    // The refusals are tested in order and each has its own toast: the upper limit, no leaf
    // chosen, too few leaves owned, and too little durability. Durability is not considered when
    // no roaster is owned.
    const Button_RoastingAdd* slot = m_itemAddButton.get();
    const int leaf = slot && slot->IsItemHere() ? slot->ItemCode() : 0;
    if (m_count >= kMaxCount) {
        Toast("toast_0141");
    } else if (leaf <= 0) {
        Toast("toast_0140");
    } else if (m_count >= OwnedCount(leaf)) {
        Toast("toast_0102");
    } else if (!OwnsMachine() || MachineDurability() >= kWearPerLeaf * m_count) {
        ++m_count;
    } else {
        Toast("toast_0165");
    }
    SetCountLabel();
}

void UI_Roasting::Set_Count_Decrease() {
    const Button_RoastingAdd* slot = m_itemAddButton.get();
    // The count does not go below 1, and it does not change without a leaf in the slot.
    if (m_count > 1 && slot && slot->IsItemHere())
        --m_count;
    else
        Toast("toast_0140");
    SetCountLabel();
}

void UI_Roasting::Set_Count_Reset() {
    m_count = 1;
    SetCountLabel();
}

// ---- the auto roaster ----------------------------------------------------------------------

void UI_Roasting::OnClick_AddIcon() {
    // Offers the roaster at its shop price and in the currency named by the shop row. Nothing is
    // paid until Buy_Machine runs.
    const ItemManager::ItemInfoPtr machine = Items()->Get_ItemInfo(std::string(kMachine));
    const auto row = machine ? Provided<ShopRows>::Get().Get_MateriorShopData(machine->m_iItemCode) : nullptr;
    const std::optional<int> price = FirstPrice(row);
    PopupManager* popups = PopupManager::Existing();
    if (!price || !popups) {
        engine::Debug::LogWarning("UI_Roasting: \"machine_roast\" has no material-shop price; not offered");
        return;
    }
    popups->Initiate_SimplePopup(
        machine, "simplepopup31", {},
        [self = engine::Handle<UI_Roasting>(this)] {
            if (UI_Roasting* screen = self.get()) screen->Buy_Machine();
        },
        ResourceManager::ATLAS::UIButton, TextOf(row->Pricetype()), *price);
}

void UI_Roasting::Buy_Machine() {
    // The item, price and currency are read again at confirmation, so the purchase does not rely
    // on what the popup showed.
    const ItemManager::ItemInfoPtr machine = Items()->Get_ItemInfo(std::string(kMachine));
    const auto row = machine ? Provided<ShopRows>::Get().Get_MateriorShopData(machine->m_iItemCode) : nullptr;
    const std::optional<int> price = FirstPrice(row);
    const std::string type = row ? TextOf(row->Pricetype()) : std::string();
    // Refuses any currency other than "dollar" or "heart", because the code below treats
    // everything that is not dollars as hearts.
    if (!price || (type != "dollar" && type != "heart")) {
        engine::Debug::LogWarning("UI_Roasting: \"machine_roast\" has no dollar or heart price in the material shop; "
                                  "not sold");
        return;
    }
    const bool dollars = type == "dollar";
    ItemManager* items = Items();
    PopupManager* popups = PopupManager::Existing();
    const int have = dollars ? items->Dollar() : items->Heart();
    if (have < *price) {
        if (popups) dollars ? popups->ShowMoneyNoEnoughPop() : popups->ShowHeartNoEnoughPop();
        return;
    }
    if (dollars)
        items->SetDollar(have - *price);
    else
        items->SetHeart(have - *price);
    items->Add_Item(machine, 1);
    items->Change_Enduarance_Max(machine->m_iItemCode, UI_Roasting_Machine::m_maxDurability);
    if (UI_Main* main = UIManager::instance()->UI_MAIN()) main->Instantiate_Toast(dollars ? "Dollar" : "Heart", -*price);
    Show(UpgradeButton(), false);
    Show(ObjectOf(m_machine), true);
    Hooks().Init_Popup(kMachine, 0);
    if (UI_Roasting_Machine* widget = m_machine.get()) widget->Init();
    // A time above 0 means that a batch was drawn as running. Init_State would bring back the leaf
    // slot and hide its count, so it is skipped.
    if (m_time <= 0.0f) Init_State();
}

// The shop sold the roaster: a record at the default durability of 100 gets
// 900 more, and none ever goes past full (the shop may have filled it).
void UI_Roasting::Refresh_Init() {
    Show(UpgradeButton(), false);
    Show(ObjectOf(m_machine), true);
    if (const ItemManager::ItemInfoPtr machine = Items()->Get_ItemInfo(std::string(kMachine))) {
        // A negative stored value counts as 0. With a full value of 1000, a durability of 400 gets
        // 600, one of 100 gets 900, and a full one gets nothing.
        const int missing = UI_Roasting_Machine::m_maxDurability - std::max(0, machine->m_iEnduarance);
        Items()->Change_Enduarance(machine->m_iItemCode, std::clamp(missing, 0, kShopTopUp));
    }
    Hooks().Init_Popup(kMachine, 0);
    if (UI_Roasting_Machine* widget = m_machine.get()) widget->Init();
    if (m_time <= 0.0f) Init_State();
}

void UI_Roasting::Decrease_Endurance() {
    // Uses the count that the batch started with, which Start_Roasting leaves unchanged. The
    // widget is refreshed afterwards so that it shows the new durability.
    if (const ItemManager::ItemInfoPtr machine = Items()->Get_ItemInfo(std::string(kMachine)))
        Items()->Change_Enduarance(machine->m_iItemCode, -kWearPerLeaf * m_count);
    if (UI_Roasting_Machine* widget = m_machine.get()) widget->Refresh();
}

void UI_Roasting::Repair_Machine() {
    if (UI_Roasting_Machine* widget = m_machine.get()) widget->Repair_Machine();
}
