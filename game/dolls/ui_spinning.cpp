/*
 * Runs the spinning screen, where a wool and a thread become spun thread, by hand or by a seated
 * doll. OnEnable restores the state kept by Area_Spinning through Init; SetGame picks manual or
 * automatic mode, shows the matching parts and saves the spin. IncreaseGauge and End lead to
 * FinishSpinning, which shows the reward but grants nothing. OnClick_Reward leads to Take, which
 * trades the items, sends the dolls back and clears the saved spin. Seated dolls live in save
 * records under two seat keys, and CopyInputCodes must refresh m_oolCode and m_threadCode from the
 * input slots before they are used.
 */
#include "game/dolls/ui_spinning.h"

#include "engine/ui/ui_events.h"
#include "game/dolls/item_ui_doll.h"
#include "game/dolls/spinning_gauge.h"
#include "game/dolls/spinning_inputs.h"
#include "game/dolls/spinning_seats.h"
#include "game/dolls/spinning_timer.h"
#include "game/dolls/spinning_wheel.h"
#include "game/production/guide_ui.h"
#include "game/production/ui_icon_want.h"

#include <algorithm>

#include "engine/math/random.h"
#include "engine/text/format.h"
#include "engine/text/text.h"
#include "game/core/provided.h"
#include "game/core/resource_manager.h"
#include "game/core/sound_manager.h"
#include "game/dolls/area_doll.h"
#include "game/dolls/doll_object.h"
#include "game/dolls/spinning_services.h"
#include "game/dolls/ui_doll_make.h"
#include "game/hall/area_hall.h"
#include "game/items/item_manager.h"
#include "game/ui/main/area_manager.h"
#include "game/ui/main/ui_main.h"
#include "game/ui/main/ui_manager.h"
#include "game/ui/popups/getting_effect.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/widgets/item_ui.h"

ENGINE_REGISTER(UI_Spinning) {
    t.Field("m_spinningTimer", &UI_Spinning::m_spinningTimer);
    t.Field("m_spinningGauge", &UI_Spinning::m_spinningGauge);
    t.Field("m_guide", &UI_Spinning::m_guide);
    t.Field("m_doll", &UI_Spinning::m_doll);
    t.Field("m_spinnDollSit", &UI_Spinning::m_spinnDollSit);
    t.Field("m_threatSlot1", &UI_Spinning::m_threatSlot1);
    t.Field("m_threatSlot2", &UI_Spinning::m_threatSlot2);
    t.Field("m_wantIcon", &UI_Spinning::m_wantIcon);
    t.Field("m_rewardIcon", &UI_Spinning::m_rewardIcon);
    t.Field("m_shelf", &UI_Spinning::m_shelf);
    t.Field("m_buffDollAddIcon", &UI_Spinning::m_buffDollAddIcon);
    t.Field("m_slider_spin", &UI_Spinning::m_slider_spin);
    t.Field("m_slider_buff", &UI_Spinning::m_slider_buff);
    t.Field("m_buffGlitter", &UI_Spinning::m_buffGlitter);
    t.Field("m_area", &UI_Spinning::m_area, false);
    t.Field("m_oolCode", &UI_Spinning::m_oolCode, false);
    t.Field("m_threadCode", &UI_Spinning::m_threadCode, false);
    t.Field("m_isSpinning", &UI_Spinning::m_isSpinning, false);
    t.Field("m_isAuto", &UI_Spinning::m_isAuto, false);
    t.Field("m_isBuff", &UI_Spinning::m_isBuff, false);
    t.Field("m_count", &UI_Spinning::m_count, false);
    t.Field("m_canSelect_Doll", &UI_Spinning::m_canSelect_Doll, false);
    t.Field("m_dollCode", &UI_Spinning::m_dollCode, false);
    t.Field("m_buffDollCode", &UI_Spinning::m_buffDollCode, false);
    engine::DeclareMethod(t, "OnClick_Reward", &UI_Spinning::OnClick_Reward);
}


namespace {

using Flag = AreaManager::Area_Flag;
// Save keys of the two seats: a seated doll is stored under one of these instead of a shelf key.
constexpr const char* kSpinnDoll = UI_DollMake::kSpinnDollKey;
constexpr const char* kBuffDoll = UI_DollMake::kBuffDollKey;
// Takes ever counted at which SPINN1 ... SPINN7 are reported.
constexpr int kAchievementCounts[] = {1, 10, 100, 200, 300, 400, 500};

SpinningHooks& Hooks() { return Provided<SpinningHooks>::Get(); }
ItemManager* Items() { return ItemManager::instance(); }
SaveManager* Saves() { return SaveManager::instance(); }

// A null part is skipped, so callers can pass unset scene references straight in.
void Show(engine::GameObject* part, bool shown) {
    if (part) part->SetActive(shown);
}

template <class T>
engine::GameObject* ObjectOf(const engine::Handle<T>& handle) {
    T* component = handle.get();
    return component ? component->gameObject() : nullptr;
}

template <class T>
T* On(const engine::Handle<engine::GameObject>& object) {
    engine::GameObject* go = object.get();
    return go ? go->GetComponent<T>() : nullptr;
}

void Toast(const std::string& text) {
    if (PopupManager* popups = PopupManager::Existing()) popups->Initiate_ToastPopup(text);
}

// Without a popup manager the code itself is returned, so callers still get a text to format.
std::string TextOf(const char* code) {
    PopupManager* popups = PopupManager::Existing();
    return popups ? popups->GetOutputContext(code) : std::string(code);
}

void SetHallOpen(bool open) {
    Area* area = AreaManager::instance()->Get_Area(Flag::Hall_First);
    if (auto* hall = engine::ComponentAs<Area_Hall>(area)) hall->Set_Hall_Open(open);
}

void SetMoveable(bool moveable) { AreaManager::instance()->SetMOVEABLE(moveable); }

Area_Doll* Workshop() { return engine::ComponentAs<Area_Doll>(AreaManager::instance()->Get_Area(Flag::Doll_Create)); }

// A seat's record; nothing when missing or empty.
std::optional<SaveManager::SaveDollInfo> SeatRecord(const std::string& key) {
    std::optional<SaveManager::SaveDollInfo> doll = Saves()->Get_SaveDollInfo(key);
    if (UI_DollMake::IsEmpty(doll)) return std::nullopt;
    return doll;
}

void SaveEmpty(const std::string& key) { Saves()->Save_DollInfo(key, UI_DollMake::EmptyRecord(key)); }

// The colour of a thread's first tint; white for a thread without one.
engine::Color ThreadColour(int threadCode) {
    const ItemManager::ItemInfoPtr thread = threadCode > 0 ? Items()->Get_ItemInfo(threadCode) : nullptr;
    return thread && !thread->m_colTint.empty() ? ThreadTintOf(*thread) : engine::Color::white();
}

// The spun twin of a thread, "spe" + its name; null (logged) when the table lacks it.
ItemManager::ItemInfoPtr SpunThread(int threadCode) {
    const ItemManager::ItemInfoPtr thread = threadCode > 0 ? Items()->Get_ItemInfo(threadCode) : nullptr;
    // No thread chosen, or a code the item table lacks, also gives null, but without a log line.
    if (!thread) return nullptr;
    ItemManager::ItemInfoPtr spun = Items()->Get_ItemInfo("spe" + thread->m_strVariableName);
    if (!spun)
        engine::Debug::LogWarning("UI_Spinning: thread \"" + thread->m_strVariableName + "\" has no \"spe" +
                                  thread->m_strVariableName + "\" to spin into");
    return spun;
}

// 0 for a code of 0 or less and for an unknown item, so CanTake treats those as not owned.
int Owned(int code) {
    const ItemManager::ItemInfoPtr item = code > 0 ? Items()->Get_ItemInfo(code) : nullptr;
    return item ? item->m_iItemCount : 0;
}

engine::Image* ChildImage(engine::GameObject* parent, const char* name) {
    engine::Transform* child = parent ? parent->transform()->Find(name) : nullptr;
    return child ? child->gameObject()->GetComponent<engine::Image>() : nullptr;
}

}  // namespace

// ---- parts ---------------------------------------------------------------------------

SpinningWheel* UI_Spinning::Wheel() const {
    // OnEnable fills m_area; until then the area is looked up on the spot.
    Area_Spinning* area = m_area.get();
    if (!area) area = engine::ComponentAs<Area_Spinning>(AreaManager::instance()->Get_Area(Flag::Doll_Spnning));
    return area ? area->GetComponentInChildren<SpinningWheel>(true) : nullptr;
}

engine::GameObject* UI_Spinning::WheelDoll() const {
    // A doll set in the scene or kept by OnEnable comes first, otherwise the one on the wheel.
    if (engine::GameObject* doll = m_doll.get()) return doll;
    SpinningWheel* wheel = Wheel();
    return wheel ? ObjectOf(wheel->m_doll) : nullptr;
}

// This and the next four look their component up on each call and return null when the object or
// the component is missing, so callers have to check.
Button_SpinningAdd* UI_Spinning::WoolInput() const { return On<Button_SpinningAdd>(m_threatSlot1); }
Button_SpinningAdd* UI_Spinning::ThreadInput() const { return On<Button_SpinningAdd>(m_threatSlot2); }
Button_SpinnDollAdd* UI_Spinning::SpinnSeat() const { return On<Button_SpinnDollAdd>(m_wantIcon); }
Button_BuffDollAdd* UI_Spinning::BuffSeat() const { return On<Button_BuffDollAdd>(m_buffDollAddIcon); }
Item_UI_Doll* UI_Spinning::SpinnDollThumbnail() const { return On<Item_UI_Doll>(m_spinnDollSit); }

// The result has two entries, wool first and thread second, with 0 for a missing slot.
// CopyInputCodes reads both by index.
std::vector<int> UI_Spinning::GetCurrentItemCode() const {
    const Button_SpinningAdd* wool = WoolInput();
    const Button_SpinningAdd* thread = ThreadInput();
    return {wool ? wool->GetCurrentItemCode() : 0, thread ? thread->GetCurrentItemCode() : 0};
}

// Both slots must hold an item with a positive code. A missing slot counts as unfilled, and
// SetGame then starts nothing.
bool UI_Spinning::InputsFilled() const {
    for (const Button_SpinningAdd* input : {WoolInput(), ThreadInput()})
        if (!input || !input->IsItemHere() || input->GetCurrentItemCode() <= 0) return false;
    return true;
}

// The slots are the source: whatever m_oolCode and m_threadCode held before is overwritten, and
// the area, if there is one, gets the same pair.
void UI_Spinning::CopyInputCodes() {
    const std::vector<int> codes = GetCurrentItemCode();
    m_oolCode = codes[0];
    m_threadCode = codes[1];
    if (Area_Spinning* area = m_area.get()) {
        area->SetOol_CODE(m_oolCode);
        area->SetTHREAD_CODE(m_threadCode);
    }
}

bool UI_Spinning::Is_ScrollActive() const {
    const Button_BuffDollAdd* seat = BuffSeat();
    const engine::GameObject* chooser = seat ? seat->m_selectScroll.get() : nullptr;
    return chooser && chooser->activeSelf();
}

bool UI_Spinning::Can_Spinn() const {
    const SpinningGauge* gauge = m_spinningGauge.get();
    return gauge && gauge->CanSpinn();
}

float UI_Spinning::Get_GuagePercent() const {
    const SpinningGauge* gauge = m_spinningGauge.get();
    return gauge ? gauge->Get_CurrentPercent() : 0.0f;
}

// The thumbnail's doll is preferred. The saved record is read only when the thumbnail has none and
// the seat reports a doll; failing both, SetGame treats the seat as having no doll.
std::optional<SaveManager::SaveDollInfo> UI_Spinning::SpinnDollRecord() const {
    if (const Item_UI_Doll* thumbnail = SpinnDollThumbnail(); thumbnail && thumbnail->DOLL_INFO())
        return thumbnail->DOLL_INFO();
    const Button_SpinnDollAdd* seat = SpinnSeat();
    if (seat && seat->IsItemHere()) return SeatRecord(kSpinnDoll);
    return std::nullopt;
}

// ---- shown and hidden ------------------------------------------------------------------

void UI_Spinning::OnEnable() {
    // Set first, because CopyInputCodes and the saving in SetGame go through m_area.
    m_area = engine::ComponentAs<Area_Spinning>(AreaManager::instance()->Get_Area(Flag::Doll_Spnning));
    m_count = 1;
    // The seats show and hide the running doll through m_doll too.
    if (!m_doll)
        if (engine::GameObject* doll = WheelDoll()) m_doll = doll;
    // Without the area there is nothing to restore, and the screen starts with empty inputs in
    // manual mode.
    if (Area_Spinning* area = m_area.get())
        Init(area->TIME(), area->Ool_CODE(), area->THREAD_CODE(), area->IsAuto());
    else
        Init(0.0f, 0, 0, false);
    Hooks().Start_Tutorial("spinning_help", true);
    Hooks().Init_PackageUI_CatchOol();
}

void UI_Spinning::OnDisable() {
    Hooks().Clear_PackageUI();
    // The wheel's sound must not go on while the screen is hidden. Init starts it again for an
    // automatic spin with time left.
    if (SpinningWheel* wheel = Wheel()) wheel->Stop_WheelSound();
}

// ---- the spin ----------------------------------------------------------------------------

void UI_Spinning::Init(float time, int oolCode, int threadCode, bool isAuto) {
    // Rebuilds the screen from saved values in a fixed order: input slots, seats, then SetGame
    // with isSet false, so that a restored spin does not wear the dolls or cut the time a second
    // time.
    m_oolCode = oolCode;
    m_threadCode = threadCode;
    // The slots have to be filled before SetGame, which copies the codes back out of them and
    // gives up when one is empty.
    if (Button_SpinningAdd* wool = WoolInput()) wool->Init(oolCode);
    if (Button_SpinningAdd* thread = ThreadInput()) thread->Init(threadCode);
    m_isAuto = isAuto;
    if (GuideUI* guide = m_guide.get()) guide->Set_Disabled();
    if (time > 0.0f && isAuto) m_isSpinning = true;
    // The seats are filled from the save before SetGame asks them whether a doll is there.
    if (SeatRecord(kSpinnDoll))
        if (Button_SpinnDollAdd* seat = SpinnSeat()) seat->Init(kSpinnDoll);
    if (SeatRecord(kBuffDoll))
        if (Button_BuffDollAdd* seat = BuffSeat()) seat->Init(kBuffDoll);
    SetGame(time, m_isAuto, false);
    // An automatic spin with time left goes on. One with none left has ended and is finished now,
    // and so is a manual one whose reward is already showing.
    if (m_isAuto && time > 0.0f) {
        if (SpinningWheel* wheel = Wheel()) wheel->Play_WheelSound();
    } else if (m_isAuto) {
        End();
    } else if (const engine::GameObject* reward = m_rewardIcon.get(); reward && reward->activeSelf()) {
        End();
    }
}

// Starts or restores a spin. isSet false, as Init passes it, means a restored one: no doll is worn
// and no time is cut. With isSet true a seated doll can turn a manual call into an automatic spin,
// and the time passed in is then replaced.
void UI_Spinning::SetGame(float time, bool isAuto, bool isSet) {
    CopyInputCodes();
    // With an input missing the call ends here, before the mode is chosen and before
    // Save_SpinnData.
    if (!InputsFilled()) {
        TurnOff_Want();
        m_canSelect_Doll = false;
        m_isSpinning = false;
        return;
    }
    if (Hooks().IsTuto()) Hooks().Select_AllThread();
    m_isAuto = isAuto;
    m_isSpinning = true;
    if (!isSet) Hooks().Analytics("ContentInterest", "PageFirst", "spin");

    const Button_SpinnDollAdd* spinnSeat = SpinnSeat();
    const Button_BuffDollAdd* buffSeat = BuffSeat();
    const bool buffSeated = buffSeat && buffSeat->IsItemHere();
    const std::optional<SaveManager::SaveDollInfo> buffDoll = SeatRecord(kBuffDoll);
    // A buff doll works only while it is seated, its record exists and its hp is at least
    // kBuffMinHp. A weaker one has no effect on the time.
    const bool buffWorks = buffSeated && buffDoll && buffDoll->m_hp >= kBuffMinHp;
    Item_UI_Doll* thumbnail = SpinnDollThumbnail();
    bool checkResting = !isSet;
    if (isAuto) {
        // The buff doll joins an automatic spin: the time is multiplied by kBuffFirstCut and the
        // doll pays in hp. While m_isBuff is set this is skipped.
        if (!m_isBuff && buffWorks && isSet) {
            time *= kBuffFirstCut;
            Decrease_BuffDollHP(kBuffDoll);
        }
    } else {
        const bool spinnSeated = spinnSeat && spinnSeat->IsItemHere();
        const std::optional<SaveManager::SaveDollInfo> doll = SpinnDollRecord();
        // Either the seat or the thumbnail may report the spinning doll. For a restored spin this
        // block is skipped, so its doll is not charged again.
        if (isSet && (spinnSeated || (thumbnail && thumbnail->CODE() == kSpinnDoll))) {
            if (!doll) {
                Show(WheelDoll(), false);
                Show(m_spinnDollSit.get(), false);
            } else if (doll->m_iPartsCodes.empty() || doll->m_iPartsCodes[0] == 0 || doll->m_hp < 1) {
                // A doll without a first part or with less than 1 hp cannot spin. It is shown
                // resting, and the mode stays manual.
                Set_SpinnDoll_hp0();
            } else {
                // The doll takes over, so from here on the call goes the automatic way even though
                // isAuto is false.
                m_isAuto = true;
                Show(m_spinnDollSit.get(), false);
                Show(WheelDoll(), true);
                const ItemManager::ItemInfoPtr set = Items()->Get_ItemInfo(UI_DollMake::JudgeSetDoll(*doll));
                // A doll that makes a set runs with "run" plus what SetOfItem gives for it, any
                // other with plain "run".
                const std::string n = set ? Item_UI_Doll::SetOfItem(set->m_strVariableName) : std::string();
                if (SpinningWheel* wheel = Wheel()) wheel->Set_DollAnim("run" + n, doll);
                // The doll spins only what the gauge still lacks: at 40 percent it needs 60
                // percent of m_maxTime, at 0 percent all of it.
                time = Button_SpinnDollAdd::m_maxTime * (100.0f - Get_GuagePercent()) * 0.01f;
                Decrease_DollHP(kSpinnDoll);
            }
        }
        // A buff doll that was already waiting joins at the start and cuts the time just worked
        // out. The test needs the m_isAuto set above, so this has to stay behind the takeover.
        if (buffWorks && (spinnSeated || doll) && isSet && m_isAuto) {
            time *= kSeatWaitingCut;
            Decrease_BuffDollHP(kBuffDoll);
        }
        checkResting = true;
    }
    // Skipped only for an automatic call with isSet true. Otherwise a thumbnail doll without hp is
    // put to rest here, which also ends the spin.
    if (checkResting)
        if (const std::optional<SaveManager::SaveDollInfo> doll = thumbnail ? thumbnail->DOLL_INFO() : std::nullopt;
            doll && doll->m_hp <= 0)
            Set_SpinnDoll_hp0();

    // Tests m_isAuto and not the argument, because the doll may have changed the mode above.
    if (m_isAuto) {
        if (SpinningGauge* gauge = m_spinningGauge.get()) gauge->InitGauge(time);
        if (GuideUI* guide = m_guide.get()) guide->Set_PlayerMove();
        Show(m_wantIcon.get(), true);
        m_canSelect_Doll = true;
        SetAutoMode();
    } else {
        Show(m_wantIcon.get(), true);
        m_canSelect_Doll = false;
        // In manual mode a doll can be chosen only if the shelf holds a special one that makes a
        // set. TurnOn_Want reads the result.
        if (Area_Doll* workshop = Workshop())
            for (const std::string& key : workshop->Get_SpecialDollKey_inShelf())
                if (UI_DollMake::JudgeSetDoll(Saves()->Get_SaveDollInfo(key)) > 0) m_canSelect_Doll = true;
        // Set_SpinnDoll_hp0 may have ended the spin above, and then the guide stays off.
        if (m_isSpinning)
            if (GuideUI* guide = m_guide.get()) guide->Set_Enabled();
        if (SpinningGauge* gauge = m_spinningGauge.get()) gauge->Reset_Gauge();
        SetManualMode();
    }
    // Read again, so that the codes saved below are those the slots hold after the steps above.
    CopyInputCodes();
    // A restored automatic spin that has ended keeps its saved text: written
    // again without its end it would read as a new spin and end twice.
    if (!isSet && m_isAuto && time <= 0.0f) return;
    if (Area_Spinning* area = m_area.get()) area->Save_SpinnData(time, m_oolCode, m_threadCode, m_isAuto);
}

// The colour comes from m_threadCode, so CopyInputCodes has to run before this.
void UI_Spinning::TintGauge() {
    const SpinningGauge* gauge = m_spinningGauge.get();
    if (engine::Image* wool = gauge ? gauge->m_woolGauge.get() : nullptr) wool->SetColor(ThreadColour(m_threadCode));
}

// Shows the parts of a spin that runs by itself and lets the areas be moved meanwhile. It does not
// start the gauge; SetGame has done that before.
void UI_Spinning::SetAutoMode() {
    SetMoveable(true);
    Show(m_shelf.get(), true);
    Show(m_buffDollAddIcon.get(), true);
    if (engine::GameObject* doll = WheelDoll()) {
        doll->SetActive(true);
        // Frozen until the wheel runs it.
        if (auto* skeleton = doll->GetComponent<engine::SkeletonAnimation>()) skeleton->SetTimeScale(0.0f);
    }
    Show(ObjectOf(m_spinningTimer), true);
    TintGauge();
}

// Hides most of what SetAutoMode shows, but leaves m_shelf and the moveable state of the areas as
// they are.
void UI_Spinning::SetManualMode() {
    Show(m_buffDollAddIcon.get(), false);
    TintGauge();
    Show(WheelDoll(), false);
    Show(ObjectOf(m_spinningTimer), false);
}

void UI_Spinning::SetTimerText(float time) {
    if (SpinningTimer* timer = m_spinningTimer.get()) timer->SetTimerText(time);
}

// Finishes a spin whose time has run out. Init also comes here for a restored spin that had
// already ended.
void UI_Spinning::End() {
    Show(WheelDoll(), false);
    FinishSpinning();
    if (SpinningWheel* wheel = Wheel()) wheel->Init_Speed();
}

// One step of a manual spin. When the gauge cannot go on, the step finishes the spin instead, and
// so does a missing gauge.
void UI_Spinning::IncreaseGauge() {
    SpinningGauge* gauge = m_spinningGauge.get();
    if (gauge && gauge->CanSpinn())
        gauge->IncreaseGauge_Manual();
    else
        FinishSpinning();
}

void UI_Spinning::ReSet_Game() {
    CopyInputCodes();
    if (SpinningWheel* wheel = Wheel()) wheel->Init_Speed();
    // isSet is true, so a doll that is still seated and has hp left can start an automatic spin
    // from here.
    SetGame(0.0f, false, true);
    SpinningGauge* gauge = m_spinningGauge.get();
    if (gauge && m_threadCode <= 0)
        if (engine::Image* wool = gauge->m_woolGauge.get()) wool->SetColor(engine::Color::white());
    // The gauge is reset and the guide turned off after SetGame, which may have set up both.
    if (gauge) gauge->Reset();
    if (GuideUI* guide = m_guide.get()) guide->Set_Disabled();
}

// Sends the dolls back and saves the spin as manual with time 0, so that a restore does not resume
// the automatic spin. The inputs stay in their slots.
void UI_Spinning::Stop_HelpDoll() {
    m_isAuto = false;
    Return_Dolls();
    if (Area_Spinning* area = m_area.get()) area->Save_SpinnData(0.0f, m_oolCode, m_threadCode, false);
    SetManualMode();
}

void UI_Spinning::ShowRewardPicture() {
    engine::GameObject* reward = m_rewardIcon.get();
    ResourceManager* resources = ResourceManager::instance();
    if (engine::Image* icon = ChildImage(reward, "Icon"))
        icon->SetSprite(resources->Get_Sprite(ResourceManager::ATLAS::Item_Dummy, "none"));
    if (engine::Image* line = ChildImage(reward, "line"))
        line->SetSprite(resources->Get_Sprite(ResourceManager::ATLAS::Item_Doll, "line_special_thread"));
    // The thread sprite is shared by all threads; the tint of the input thread tells them apart.
    if (engine::Image* thread = ChildImage(reward, "thread")) {
        thread->SetSprite(resources->Get_Sprite(ResourceManager::ATLAS::Item_Doll, "thread"));
        thread->SetColor(ThreadColour(m_threadCode));
    }
}

// Changes the display and the flags but no items, so it can run again when Init restores a
// finished spin. The trade itself waits for Take.
void UI_Spinning::FinishSpinning() {
    if (SpinningGauge* gauge = m_spinningGauge.get()) gauge->EndGauge();
    Show(m_rewardIcon.get(), true);
    Show(ObjectOf(m_spinningTimer), false);
    if (GuideUI* guide = m_guide.get()) guide->Set_Disabled();
    if (SpinningWheel* wheel = Wheel()) wheel->Stop_WheelSound();
    const ItemManager::ItemInfoPtr spun = SpunThread(m_threadCode);
    Toast(engine::FormatSafe(TextOf("toast_0187"), spun ? spun->m_strKorName : std::string()));
    TurnOff_SelectButtons();
    ShowRewardPicture();
    m_isSpinning = false;
    SetHallOpen(true);
    // The delayed unlocking of the areas runs as a routine on this object, so it is started only
    // while the object is active.
    if (gameObject()->activeInHierarchy()) StartRoutine("Tick", Allow_Swipe_Later());
}

engine::Routine UI_Spinning::Allow_Swipe_Later() {
    co_await engine::WaitForSeconds(kSwipeAfterSeconds);
    SetMoveable(true);
}

// ---- the seats ---------------------------------------------------------------------------

void UI_Spinning::ShowSlider(engine::GameObject* slider, int hp) {
    // hp is a percentage: 75 sets the bar to 0.75 and the label to "75%".
    if (!slider) return;
    slider->SetActive(true);
    if (auto* bar = slider->GetComponentInChildren<engine::Slider>(true)) bar->SetValue(static_cast<float>(hp) * 0.01f);
    if (auto* label = slider->GetComponentInChildren<engine::Text>(true)) label->SetText(std::to_string(hp) + "%");
}

// Takes wear off the seat's saved doll and updates the matching slider. A seat without a record is
// logged and nothing is saved.
void UI_Spinning::Wear(const std::string& seatKey, int wear) {
    std::optional<SaveManager::SaveDollInfo> doll = Saves()->Get_SaveDollInfo(seatKey);
    if (UI_DollMake::IsEmpty(doll)) {
        engine::Debug::LogWarning("UI_Spinning: no doll under \"" + seatKey + "\" to wear");
        return;
    }
    // Stops at 0: 5 hp and a wear of 10 give 0, not -5.
    doll->m_hp = std::max(0, doll->m_hp - wear);
    Saves()->Save_DollInfo(seatKey, *doll);
    ShowSlider(seatKey == kSpinnDoll ? m_slider_spin.get() : m_slider_buff.get(), doll->m_hp);
}

// dollCode is only remembered; the wear goes to the spinning seat whatever it says. The wear grows
// with m_count, which OnEnable sets to 1.
void UI_Spinning::Decrease_DollHP(const std::string& dollCode) {
    m_dollCode = dollCode;
    Show(m_slider_spin.get(), true);
    Wear(kSpinnDoll, kSpinnDollWear * m_count);
}

void UI_Spinning::Decrease_BuffDollHP(const std::string& dollCode) {
    m_buffDollCode = dollCode;
    Show(m_slider_buff.get(), true);
    Show(m_buffGlitter.get(), true);
    Wear(kBuffDoll, kBuffDollWear * m_count);
}

// Shows a doll's hp without changing it. Any key other than kSpinnDoll goes to the buff slider,
// and a missing record reads 0%.
void UI_Spinning::Set_Gauge(const std::string& dollCode) {
    const std::optional<SaveManager::SaveDollInfo> doll = Saves()->Get_SaveDollInfo(dollCode);
    const int hp = doll ? doll->m_hp : 0;
    if (dollCode == kSpinnDoll) {
        ShowSlider(m_slider_spin.get(), hp);
    } else {
        ShowSlider(m_slider_buff.get(), hp);
        Show(m_buffGlitter.get(), true);
    }
}

void UI_Spinning::ShowRestingDoll() {
    Show(WheelDoll(), false);
    Show(m_spinnDollSit.get(), true);
    if (Item_UI_Doll* thumbnail = SpinnDollThumbnail()) thumbnail->Initialize_specialDoll(kSpinnDoll, nullptr, false);
}

// Ends the spin but leaves the doll in its seat, and its saved record is not changed.
void UI_Spinning::Set_SpinnDoll_hp0() {
    ShowRestingDoll();
    if (GuideUI* guide = m_guide.get()) guide->Set_Disabled();
    m_isSpinning = false;
}

// Moves the seated dolls to free shelf places and returns whether one that went back asks for
// repair. A doll that finds no place stays in its seat and does not count towards the result.
bool UI_Spinning::Return_Dolls() {
    const std::optional<SaveManager::SaveDollInfo> spinnDoll = SeatRecord(kSpinnDoll);
    const std::optional<SaveManager::SaveDollInfo> buffDoll = SeatRecord(kBuffDoll);
    bool worn = false;
    Area_Doll* workshop = Workshop();
    if (spinnDoll) {
        // Reloaded first, so that the free keys reflect the shelf as it is saved now.
        if (workshop) workshop->LoadData();
        const std::vector<std::string> free = workshop ? workshop->Get_Keys() : std::vector<std::string>{};
        if (free.empty()) {
            engine::Debug::Log("UI_Spinning: no free shelf place; the spinning doll stays in its seat");
            ShowRestingDoll();
            Show(m_wantIcon.get(), true);
        } else {
            // Stored on the shelf before its seat is emptied, so that a stop in between does not
            // lose the doll.
            Saves()->Save_DollInfo(free.front(), *spinnDoll);
            SaveEmpty(kSpinnDoll);
            if (Item_UI_Doll* thumbnail = SpinnDollThumbnail()) thumbnail->Clear_Data();
            // Else the seat's next tap only forgets the doll that has gone back.
            if (Button_SpinnDollAdd* seat = SpinnSeat()) seat->Clear_Seat();
            TurnOff_aboutSpinnDoll();
            TurnOff_Want();
            worn = UI_DollMake::Hp::AsksRepair(spinnDoll->m_hp);
        }
    }
    if (buffDoll) {
        // Afresh: the spinning doll may have just taken the first free place.
        if (DollShelf* index = DollShelf::OfWorkshop()) index->Load_Data();
        // With a single free place the spinning doll has taken it, and the buff doll finds the
        // list empty and stays.
        const std::vector<std::string> free = workshop ? workshop->Get_Keys() : std::vector<std::string>{};
        if (free.empty()) {
            engine::Debug::Log("UI_Spinning: no free shelf place; the buff doll stays in its seat");
            Show(m_shelf.get(), true);
            Show(m_buffDollAddIcon.get(), false);
            if (Button_BuffDollAdd* seat = BuffSeat()) seat->Init(kBuffDoll);
        } else {
            Saves()->Save_DollInfo(free.front(), *buffDoll);
            SaveEmpty(kBuffDoll);
            TurnOff_aboutBuffDoll();
            worn = worn || UI_DollMake::Hp::AsksRepair(buffDoll->m_hp);
        }
    }
    // Comes last, when both dolls' records are in their final places.
    DollShelf::Reload_Workshop();
    return worn;
}

// The seat is offered only when SetGame has found that a doll can be chosen; otherwise it stays
// hidden.
void UI_Spinning::TurnOn_Want() {
    engine::GameObject* seat = m_wantIcon.get();
    if (seat && !seat->activeSelf() && m_canSelect_Doll) seat->SetActive(true);
}

void UI_Spinning::TurnOff_Want() { Show(m_wantIcon.get(), false); }

void UI_Spinning::TurnOn_SelectButtons() {
    Show(m_threatSlot1.get(), true);
    Show(m_threatSlot2.get(), true);
}

void UI_Spinning::TurnOff_SelectButtons() {
    Show(m_threatSlot1.get(), false);
    Show(m_threatSlot2.get(), false);
}

void UI_Spinning::TurnOff_SelectBox() { TurnOff_SelectButtons(); }

void UI_Spinning::TurnOff_aboutSpinnDoll() {
    Show(m_slider_spin.get(), false);
    Show(m_spinnDollSit.get(), false);
}

void UI_Spinning::TurnOff_aboutBuffDoll() {
    Show(m_slider_buff.get(), false);
    if (Button_BuffDollAdd* seat = BuffSeat()) seat->Reset();
    Show(m_shelf.get(), false);
    Show(m_buffDollAddIcon.get(), false);
    Show(m_buffGlitter.get(), false);
}

// ---- the take ----------------------------------------------------------------------------

// The finished spin stays saved until a take grants it: a quit behind the
// double offer brings it back after the restart.
void UI_Spinning::OnClick_Reward() { OnClick_RewardDraw(engine::Random::Range(0, 100)); }

// A draw below kDoubleOfferBelow opens the offer to double. A draw equal to it or higher, or a
// missing popup manager, takes the plain reward at once.
void UI_Spinning::OnClick_RewardDraw(int draw) {
    if (SpinningWheel* wheel = Wheel()) wheel->Init_Speed();
    SoundManager::instance()->Play_Audio("sfx_button1");
    m_count = 1;
    PopupManager* popups = PopupManager::Existing();
    if (draw >= kDoubleOfferBelow || !popups) {
        Take(m_count);
        return;
    }
    // The offer may outlast this screen, so both answers go through a handle and do nothing once
    // the screen is gone.
    const engine::Handle<UI_Spinning> self(this);
    // The first answer takes double, the second the normal amount. With m_count at 1 the two texts
    // are "1" and "2".
    popups->Initiate_SimplePopup(
        "simplepopup23", [self] { if (UI_Spinning* s = self.get()) s->Show_AD_TakeDouble(); },
        [self] { if (UI_Spinning* s = self.get()) s->Take_Normal(); }, ResourceManager::ATLAS::Icon, "", 0,
        std::vector<std::string>{std::to_string(m_count), std::to_string(2 * m_count)});
    // Turned off while the offer is open. Both answers lead to Take, which turns it on again
    // whether or not the take succeeds.
    popups->TurnOffButton_RightBox();
}

// Runs before anything is changed. There must be a saved spin, a spun twin of the thread and one
// of each input; otherwise nothing is granted and the spin stays as it is.
bool UI_Spinning::CanTake() {
    Area_Spinning* area = m_area.get();
    if (area && area->Get_ThreadCode_FromData() <= 0) {
        engine::Debug::LogWarning("UI_Spinning: no spin is saved; nothing to take");
        return false;
    }
    if (!SpunThread(m_threadCode)) return false;
    // The inputs are not removed when the spin starts, so they may have been used up elsewhere
    // since.
    if (Owned(m_oolCode) < 1 || Owned(m_threadCode) < 1) {
        engine::Debug::LogWarning("UI_Spinning: the wool " + std::to_string(m_oolCode) + " or the thread " +
                                  std::to_string(m_threadCode) + " is no longer owned; the spin is kept");
        Toast(TextOf("toast_0102"));
        return false;
    }
    return true;
}

// Trades one wool and one thread for count spun threads, then clears the screen for the next spin.
// If CanTake refuses, only the right box button is restored.
void UI_Spinning::Take(int count) {
    PopupManager* popups = PopupManager::Existing();
    if (!CanTake()) {
        if (popups) popups->TurnOnButton_RightBox();
        return;
    }
    // Looked up before m_threadCode is cleared below. CanTake has just found the same item, so it
    // is not null here.
    const ItemManager::ItemInfoPtr spun = SpunThread(m_threadCode);
    Achivement();
    FlyThreads(count);
    // The amount is passed as unsigned, so a negative count is raised to 0 first: -1 would turn
    // into 4294967295.
    Items()->Add_Item(spun->m_iItemCode, static_cast<uint32_t>(std::max(count, 0)));
    UIManager::instance()->SetActive_NewIcon_inStore(ItemManager::SHOP_TYPE::material, true, spun->m_iItemCode);
    // One of each input is used, doubled or not: a count of 2 gives 2 spun threads for 1 wool and
    // 1 thread.
    Items()->Remove_Item(m_threadCode, 1);
    Items()->Remove_Item(m_oolCode, 1);

    if (Button_SpinningAdd* wool = WoolInput()) wool->Reset();
    if (Button_SpinningAdd* thread = ThreadInput()) thread->Reset();
    Show(m_slider_spin.get(), false);
    Show(m_slider_buff.get(), false);
    if (SpinningWheel* wheel = Wheel()) wheel->End_DollAnim();
    TurnOn_SelectButtons();
    if (Button_BuffDollAdd* seat = BuffSeat()) seat->Reset();
    Show(m_shelf.get(), false);
    Show(m_buffDollAddIcon.get(), false);
    TurnOff_Want();

    // Reads the dolls from their saved records, not from the seat button reset above. It comes
    // after that reset because a buff doll that finds no shelf place is put back into its seat.
    const bool worn = Return_Dolls();
    if (SpinningGauge* gauge = m_spinningGauge.get()) {
        if (engine::Image* wool = gauge->m_woolGauge.get()) wool->SetColor(engine::Color::white());
        gauge->Reset();
    }
    Show(m_rewardIcon.get(), false);
    TurnOn_SelectButtons();
    const int spunCode = spun->m_iItemCode;
    // With the codes at 0 a further take is refused by CanTake. The saved spin is dropped only
    // now, after the items have changed hands.
    m_oolCode = m_threadCode = 0;
    if (Area_Spinning* area = m_area.get()) area->Reset_Data();
    if (popups) popups->TurnOnButton_RightBox();
    if (Hooks().IsTuto()) Hooks().Take_Reward(spunCode);
    // The repair tutorial is tried only when a returned doll asks for repair, and the right box is
    // pressed only if that tutorial starts.
    if (worn) {
        Hooks().Check_Condition_MakeFirstRepair();
        if (Hooks().Start_Tutorial("dollrepair", false) && popups) popups->OnClick_RightBox();
    }
}

// Only the picture of threads flying off; Take adds the items itself. When the effect or the main
// UI is missing, or count is 0 or less, it is left out and the take goes on.
void UI_Spinning::FlyThreads(int count) {
    engine::Transform* holder = transform()->Find("RewardEffect");
    GettingEffect* effect = holder ? holder->gameObject()->GetComponent<GettingEffect>() : nullptr;
    UI_Main* main = UIManager::instance()->UI_MAIN();
    if (!effect || !main || count <= 0) return;
    // The holder itself stays transparent; the flying copies take its sprite.
    if (engine::Image* image = effect->m_currentImage.get())
        image->SetSprite(ResourceManager::instance()->Get_Sprite(ResourceManager::ATLAS::Item_Doll, "thread"));
    engine::GameObject* goal = main->m_btnSpecial.get();
    holder->gameObject()->SetActive(true);
    effect->Init_GettingEffect(count, goal ? goal->transform() : nullptr, Flag::Doll_Spnning, nullptr);
}

void UI_Spinning::Take_Normal() { Take(m_count); }

void UI_Spinning::Take_Double() {
    Hooks().Analytics("ADCheck", "AD_Spin_Twice", "");
    // OnClick_RewardDraw has set m_count to 1, so this takes 2.
    Take(2 * m_count);
}

// No video is shown for the doubled take.
void UI_Spinning::Show_AD_TakeDouble() { Take_Double(); }

// Counts takes, not threads: a doubled take adds 1 as well. The total is kept as text in the
// general save.
void UI_Spinning::Achivement() {
    int count = 0;
    const std::string saved = Saves()->Get_GeneralInfo(kSpinnCountKey);
    if (!saved.empty() && !engine::TryParseInt(saved, count)) {
        engine::Debug::LogWarning("UI_Spinning: general \"SpinnCount\" is not a number (\"" + saved +
                                  "\"); counted from 0");
        count = 0;
    }
    // An unreadable or negative saved count starts again from 0, so this take makes it 1.
    count = std::max(count, 0) + 1;
    Saves()->Save_GeneralInfo(kSpinnCountKey, std::to_string(count));
    // Marks reached earlier are reported again on each take, highest first: a count of 10 reports
    // SPINN2 and then SPINN1.
    for (int i = static_cast<int>(std::size(kAchievementCounts)) - 1; i >= 0; --i)
        if (count >= kAchievementCounts[i]) Hooks().Achive("SPINN" + std::to_string(i + 1));
}
