/*
 * Runs one slot as a timed state machine made of a level, a condition and the seconds left in
 * m_fLastTime. Step counts the seconds down, and when they run out Change_Condition enters the
 * next condition, sets its time, updates the overlay and saves the new end stamp. A growing stage
 * ends in CARE, a tap or the supply buff raises the level through Care, and the last stage ends in
 * Complete. Load_Harvest takes a saved record through the same methods with m_isLoading set, which
 * holds back writing and rewards until the final state is reached.
 */
#include "game/production/harvest_slot.h"

#include <array>
#include <utility>

#include "game/core/provided.h"
#include "game/core/sound_manager.h"
#include "game/core/time_manager.h"
#include "game/items/item_manager.h"
#include "game/production/area_harvest.h"
#include "game/production/harvest_services.h"
#include "game/ui/main/input_manager.h"
#include "game/ui/main/ui_main.h"
#include "game/ui/main/ui_manager.h"

ENGINE_REGISTER(Harvest_Slot) {
    t.Field("m_slotUI", &Harvest_Slot::m_slotUI);
    t.Field("m_iIndex", &Harvest_Slot::m_iIndex);
    t.Field("m_fCareLimitTime", &Harvest_Slot::m_fCareLimitTime);
    t.Field("m_fRestLimitTime", &Harvest_Slot::m_fRestLimitTime);
    t.Field("m_eLevel", &Harvest_Slot::m_eLevel);
    t.Field("m_eCondition", &Harvest_Slot::m_eCondition);
    t.Field("m_fLastTime", &Harvest_Slot::m_fLastTime);
    t.Field("m_strLastTime", &Harvest_Slot::m_strLastTime);
    t.Field("m_strSlotKey", &Harvest_Slot::m_strSlotKey);
}

namespace {

// The order has to match the enums, because NameOf indexes by enum value and LevelOf and
// ConditionOf cast the index back. Write puts these words into the save, so a changed spelling
// makes existing records unreadable.
constexpr std::array<const char*, 7> kLevelNames{"ZERO", "FIRST", "SECOND", "THIRD", "FORTH", "REST", "NONE"};
constexpr std::array<const char*, 5> kConditionNames{"NORMAL", "CARE", "Complete", "REST", "DEAD"};

// Crop counts at which an achievement is reached, highest first.
constexpr std::pair<int, const char*> kHarvestAchievements[] = {
    {1000, "HARVEST16"}, {900, "HARVEST15"}, {800, "HARVEST14"}, {700, "HARVEST13"}, {600, "HARVEST12"},
    {500, "HARVEST11"},  {400, "HARVEST10"}, {300, "HARVEST9"},  {250, "HARVEST8"},  {200, "HARVEST7"},
    {150, "HARVEST6"},   {100, "HARVEST5"},  {50, "HARVEST4"},   {20, "HARVEST3"},   {10, "HARVEST2"},
    {1, "HARVEST1"},
};

TimeManager* Clock() { return TimeManager::instance(); }

}  // namespace

std::string Harvest_Slot::NameOf(LEVEL level) { return kLevelNames[static_cast<int>(level)]; }
std::string Harvest_Slot::NameOf(CONDITION condition) { return kConditionNames[static_cast<int>(condition)]; }

std::optional<Harvest_Slot::LEVEL> Harvest_Slot::LevelOf(const std::string& name) {
    for (size_t i = 0; i < kLevelNames.size(); ++i)
        if (name == kLevelNames[i]) return static_cast<LEVEL>(i);
    return std::nullopt;
}

std::optional<Harvest_Slot::CONDITION> Harvest_Slot::ConditionOf(const std::string& name) {
    for (size_t i = 0; i < kConditionNames.size(); ++i)
        if (name == kConditionNames[i]) return static_cast<CONDITION>(i);
    return std::nullopt;
}

// The numbers are joined without a separator, so shelf 1, slot 3 gives "13". Keys are distinct
// only while both stay single digits: 1 with 11 and 11 with 1 would both give "111".
std::string Harvest_Slot::SlotKey(int shelf, int slot) { return std::to_string(shelf) + std::to_string(slot); }

int Harvest_Slot::Counter(const std::string& key) {
    // A count that does not read starts again from 0.
    try {
        // std::stoi throws on empty or non-numeric text but accepts leading digits, so "12x" reads
        // 12.
        return std::stoi(SaveManager::instance()->Get_GeneralInfo(key));
    } catch (...) {
        return 0;
    }
}

// ---- life cycle ------------------------------------------------------------

void Harvest_Slot::Awake() { Harvest(); }

// Unscaled time keeps the slot running while the game's own time is paused.
void Harvest_Slot::Update() { Step(engine::Time::unscaledDeltaTime()); }

// Looks the area up on first need and keeps it; the result can still be null, so callers check it.
Area_Harvest* Harvest_Slot::Harvest() {
    if (!m_harvest) {
        Area* area = AreaManager::instance()->Get_Area(AreaManager::Area_Flag::Tea_Harvest);
        if (auto* garden = engine::ComponentAs<Area_Harvest>(area)) m_harvest = garden;
    }
    return m_harvest.get();
}

bool Harvest_Slot::SupplyBuffRuns() {
    Area_Harvest* garden = Harvest();
    // The empty stamp is tested first, so the clock is asked only about a buff that has an end;
    // the buff runs while that end lies ahead.
    return garden && !garden->SUPPLY_BUFF_DEST().empty() && Clock()->Calculate_TimeDiff(garden->SUPPLY_BUFF_DEST()) > 0;
}

bool Harvest_Slot::TimeBuffRuns() {
    Area_Harvest* garden = Harvest();
    return garden && !garden->TIME_BUFF_DEST().empty() && Clock()->Calculate_TimeDiff(garden->TIME_BUFF_DEST()) > 0;
}

std::optional<float> Harvest_Slot::StageTime(LEVEL level) const {
    // FIRST uses entry 0 and ZERO has none. With three stages, THIRD uses entry 2 and FORTH gets
    // no value.
    const int index = static_cast<int>(level) - 1;
    if (index < 0 || index >= StageCount()) return std::nullopt;
    return m_fGrowTime[index];
}

void Harvest_Slot::Show(engine::Component* part, bool shown) {
    if (part) part->gameObject()->SetActive(shown);
}

// ---- the frame step --------------------------------------------------------

void Harvest_Slot::Step(float frameTime) {
    if (m_eLevel == LEVEL::NONE) return;
    // A timer that has already run out is left alone, so a dead plant is not handled again each
    // frame. m_isComplete lets one step through after a load, when the time may have run out while
    // the game was closed.
    if (m_fLastTime <= 0 && !m_isComplete) return;
    m_isComplete = false;
    m_fLastTime -= frameTime;
    if (m_eCondition == CONDITION::CARE) {
        if (SupplyBuffRuns()) {
            // The supply buff stands in for the tap. The wait is refilled on each frame, and above
            // level ZERO Care starts the next stage at once.
            m_fLastTime = m_fCareLimitTime;
            if (m_eLevel != LEVEL::ZERO) Care();
        }
    } else if (TimeBuffRuns()) {
        // A second subtraction makes time run at double speed under the time buff: a frame of 0.02
        // takes 0.04. CARE does not get this, so the buff never shortens the time left for
        // tending.
        m_fLastTime -= frameTime;
    }
    if (m_fLastTime > 0) return;
    switch (m_eCondition) {
        case CONDITION::NORMAL:
            // With three stages, FIRST and SECOND end in CARE and THIRD ends in Complete.
            Change_Condition(static_cast<int>(m_eLevel) < StageCount() ? CONDITION::CARE : CONDITION::Complete, false);
            break;
        case CONDITION::CARE:
        case CONDITION::Complete:
            // Neglect kills a plant that was not tended or not picked in time; at level ZERO the
            // slot simply stays as it is.
            if (m_eLevel != LEVEL::ZERO) Change_Condition(CONDITION::DEAD, false);
            break;
        case CONDITION::REST: Rest_End(); break;
        case CONDITION::DEAD: break;
    }
}

float Harvest_Slot::Get_LastTime() {
    if (!m_strLastTime.empty()) {
        m_fLastTime = static_cast<float>(Clock()->Calculate_TimeDiff(m_strLastTime));
    } else {
        // Without a stamp the timer counts as ending now, so the next Step handles it.
        m_strLastTime = Clock()->Calculate_DestTime(0.0f);
        m_fLastTime = 0.0f;
    }
    m_isComplete = true;
    return m_fLastTime;
}

// ---- operations ------------------------------------------------------------

void Harvest_Slot::Set_Slot(int shelf, int index, HarvestSlotView* overlay) {
    m_iIndex = index;
    m_slotUI = overlay;
    if (overlay) {
        // The click handler holds a handle instead of the raw pointer, so a click after the slot
        // is gone does nothing.
        engine::Handle<Harvest_Slot> self = this;
        overlay->Set_WantIcon_ClickEvent([self] {
            if (Harvest_Slot* slot = self.get()) slot->MouseClickEvt();
        });
    }
}

void Harvest_Slot::Load(int shelf, int slot) {
    // Needed before anything can be saved, since Write ignores a slot without a key.
    m_strSlotKey = SlotKey(shelf, slot);
    m_isInit = false;
}

// Enters a condition. A fresh change gives it its full time, while isLoading keeps the m_fLastTime
// worked out from the saved stamp; otherwise each load would restart the timer.
void Harvest_Slot::Change_Condition(CONDITION condition, bool isLoading, float) {
    const float buff = Harvest() ? Harvest()->Get_LastTimeBuff_Time() : -1.0f;
    m_eCondition = condition;
    HarvestSlotView* overlay = Overlay();
    switch (condition) {
        case CONDITION::NORMAL: {
            const std::optional<float> stage = StageTime(m_eLevel);
            if (!stage) {
                // Past the stage list: no timer; the next frame completes the crop.
                engine::Debug::LogError("Harvest_Slot " + m_strSlotKey + ": level " + NameOf(m_eLevel) +
                                        " is outside the stage list");
                if (!isLoading) m_fLastTime = 0.0f;
                m_isComplete = true;
                break;
            }
            if (!isLoading) {
                m_fLastTime = *stage;
                if (overlay) overlay->Set_IconWant(*stage, *stage, true);
            }
            if (overlay) overlay->Set_IconWant(m_fLastTime, *stage, true);
            break;
        }
        case CONDITION::CARE:
            if (!isLoading) m_fLastTime = m_fCareLimitTime;
            if (overlay)
                overlay->Set_IconWant(m_strCareIcon, ResourceManager::ATLAS::Harvest, m_fCareLimitTime, m_fLastTime,
                                      true);
            break;
        case CONDITION::Complete:
            // A ripe crop waits as long as a plant needing care; when that time runs out, Step
            // turns it DEAD.
            if (!isLoading) m_fLastTime = m_fCareLimitTime;
            Complete();
            break;
        case CONDITION::REST: {
            if (!isLoading) {
                const float rest = m_fRestLimitTime;
                // The time buff saves half of the rest it covers, at most half of the whole. For a
                // rest of 100: no buff leaves 100, a buff of 40 leaves 80, and one of 300 leaves
                // 50.
                m_fLastTime = buff < 0 ? rest : buff <= rest ? rest - buff * 0.5f : rest * 0.5f;
            }
            RestStrat();
            break;
        }
        case CONDITION::DEAD: Dead(); break;
    }
    if (m_eLevel == LEVEL::NONE) return;  // a tray emptied by its rest saved itself
    // The end is saved as a point in time, not as seconds left, so the timer runs on while the
    // game is closed.
    m_strLastTime = Clock()->Calculate_DestTime(m_fLastTime);
    Save_Harvest();
}

bool Harvest_Slot::Set_Item(int) {
    if (HarvestSlotView* overlay = Overlay()) overlay->Container_Set(false);
    Save_Harvest();
    return true;
}

void Harvest_Slot::Change_Level(LEVEL level) {
    m_eLevel = level;
    Save_Harvest();
}

void Harvest_Slot::Care() {
    m_fLastTime = 0.0f;
    // The level rises first, because NORMAL takes its time from the new level: from SECOND to
    // THIRD the stage time is entry 2.
    Change_Level(static_cast<LEVEL>(static_cast<int>(m_eLevel) + 1));
    Change_Condition(CONDITION::NORMAL, false);
}

void Harvest_Slot::Complete() {
    m_eCondition = CONDITION::Complete;
    std::string icon;
    std::string rewardName;
    if (!m_iItemRewardCode.empty()) {
        if (ItemManager::ItemInfoPtr reward = ItemManager::instance()->Get_ItemInfo(m_iItemRewardCode.front())) {
            icon = (reward->m_strSpineName.empty() ? reward->m_strMainSpriteName : reward->m_strSpineName) + "_icon";
            rewardName = reward->m_strVariableName;
        }
    }
    // A ripe crop read from the save was counted when it ripened, so a load only redraws it and
    // skips the story, the achievement count and the main screen's notice.
    const bool counts = !m_isLoading;
    if (rewardName == "Heart") {
        HarvestHooks& hooks = Provided<HarvestHooks>::Get();
        if (counts) {
            hooks.Set_HanaData("HanaStory_10_title", "harvestHeartCount");
            if (hooks.CanDisplayStory("hana", "HanaStory_10_title"))
                if (UI_Main* main = UIManager::instance()->UI_MAIN()) main->Init_StoryWidget("HanaStory_10_title");
        }
        icon = "heart_icon";
    }
    // One past the last stage, capped at FORTH: two stages give THIRD, three give FORTH, and five
    // also give FORTH.
    m_eLevel = static_cast<LEVEL>(StageCount() + 1 <= static_cast<int>(LEVEL::FORTH) ? StageCount() + 1
                                                                                      : static_cast<int>(LEVEL::FORTH));
    Change_Level(m_eLevel);
    if (HarvestSlotView* overlay = Overlay()) {
        overlay->Set_IconWant(icon, ResourceManager::ATLAS::Item_Kitchen, 0.0f, 0.0f, true);
        overlay->Gliter_Set(true);
    }
    if (!counts) return;
    Achivement();
    if (UI_Main* main = UIManager::instance()->UI_MAIN())
        main->Init_EventWidget(icon, AreaManager::Area_Flag::Tea_Harvest, false, "");
}

void Harvest_Slot::Achivement() {
    const int count = Counter("HarvestCount") + 1;
    SaveManager::instance()->Save_GeneralInfo("HarvestCount", std::to_string(count));
    // Reports each threshold reached, not just the newest: a count of 25 sends HARVEST3, HARVEST2
    // and HARVEST1, and the next crop sends them again.
    for (const auto& [least, name] : kHarvestAchievements)
        if (count >= least) Provided<HarvestHooks>::Get().Achive(name);
}

void Harvest_Slot::MouseClickEvt() {
    if (m_eLevel == LEVEL::NONE) return;
    SoundManager::instance()->Play_Audio("sfx_button1");
    if (m_eCondition == CONDITION::CARE) {
        // Tending starts the next stage. A NORMAL plant whose timer still runs answers the tap
        // with the sound alone.
        Care();
    } else if (m_eCondition == CONDITION::NORMAL && m_fLastTime <= 0) {
        m_fLastTime = 0.0f;
        Change_Condition(CONDITION::CARE, false);
    }
}

void Harvest_Slot::ReleaseTap() {
    InputManager* input = InputManager::instance();
    // A release over the interface, or one the input manager reports as cancelled, is not a tap on
    // the plant.
    if (engine::Input::IsPointerOverUI(input->m_iPointerID) || input->ACTING_CANCLE()) return;
    MouseClickEvt();
}

void Harvest_Slot::Set_Empty(bool isSave) {
    m_eLevel = LEVEL::NONE;
    m_eCondition = CONDITION::NORMAL;
    m_iItemCode.reset();
    m_iItemRewardCode.clear();
    // Below 0 there is no running timer, and level NONE makes Step return at once.
    m_fLastTime = -1.0f;
    if (HarvestSlotView* overlay = Overlay()) overlay->Set_Empty();
    m_strLastTime.clear();
    // Saved after the fields are cleared, so the record shows an empty slot; without isSave the
    // old record stays as it was.
    if (isSave) Save_Harvest();
    if (HarvestSlotView* overlay = Overlay()) overlay->Rest_Restore();
}

void Harvest_Slot::Rest_End() {
    Provided<HarvestHooks>::Get().Check_ClearQuest("NQuest_0003");
    // Change_Condition tests for this level after starting a rest, so a slot emptied here does not
    // get a new stamp.
    m_eLevel = LEVEL::NONE;
    m_eCondition = CONDITION::NORMAL;
    m_iItemCode.reset();
    m_iItemRewardCode.clear();
    m_fLastTime = -1.0f;
    HarvestSlotView* overlay = Overlay();
    if (overlay) overlay->Set_Empty();
    m_strLastTime.clear();
    Save_Harvest();
    if (overlay) {
        overlay->Container_Set(false);
        overlay->Rest_Restore();
    }
}

void Harvest_Slot::Load_Harvest(const std::optional<SaveManager::SaveHarvestInfo>& record) {
    if (!record) return;
    // From here until the flag is cleared, Write does nothing and Complete gives no rewards; each
    // way out has to clear it.
    m_isLoading = true;
    Set_Item(record->m_iItemCode);
    // Without an item after Set_Item the slot stays empty, and the record's stamp, level and
    // condition are not applied.
    if (!m_iItemCode || *m_iItemCode == 0) {
        m_isLoading = false;
        return;
    }
    if (HarvestSlotView* overlay = Overlay()) overlay->Reset_Set(true);
    m_strLastTime = record->m_strLastTime;
    // Needs the record's stamp in place, or it would make one of its own; the condition change
    // below then relies on the seconds it works out.
    Get_LastTime();
    if (std::optional<LEVEL> level = LevelOf(record->m_strLevel)) Change_Level(*level);
    const std::optional<CONDITION> condition = ConditionOf(record->m_strCondition);
    if (condition == CONDITION::NORMAL || condition == CONDITION::Complete) {
        // A crop overdue by more than the care limit died while the game was closed. With a limit
        // of 600, -700 loads as DEAD, while -200 loads in its saved condition and the next Step
        // moves it on.
        Change_Condition(m_fLastTime < -m_fCareLimitTime ? CONDITION::DEAD : *condition, true, m_fLastTime);
    } else if (condition) {
        Change_Condition(*condition, true, m_fLastTime);
    }
    // Cleared before the save, because Write returns early while it is set.
    m_isLoading = false;
    Save_Harvest();
}

void Harvest_Slot::Write(int pot, int dirt, bool clearEnded) {
    // A load passes through the planting's own states; only where it ends is
    // written, once, so a record loaded unchanged is not rewritten and an
    // interrupted load never leaves a half-way state on disk.
    if (m_strSlotKey.empty() || m_isLoading) return;
    // An ended timer can be stored as an empty stamp, which Get_LastTime reads back as 0 seconds
    // left.
    if (clearEnded && m_fLastTime <= 0) m_strLastTime.clear();
    // A slot without an item is written with code 0, which Load_Harvest takes as empty.
    SaveManager::instance()->Save_HarvestInfo(m_strSlotKey, pot, dirt, m_iItemCode.value_or(0), NameOf(m_eLevel),
                                              NameOf(m_eCondition), m_strLastTime);
}

ENGINE_REGISTER(HarvestSlotView) {}
ENGINE_REGISTER(HarvestScreenView) {}
