/*
 * Works out how far plants and drying goods have come from saved stamps, not from running timers.
 * Load_ItemInfo measures both buffs against now, moves records forward with CatchUp, hands the
 * shown shelf to its slots and saves what changed on the others. Restart_Buffs must come last: it
 * moves the buff starts to now, so time already credited is not counted again, and clears ended
 * buffs. Check_Buffs takes the same path when a buff runs out. Times are seconds from now,
 * negative for the past.
 */
#include "game/production/area_harvest.h"

#include <algorithm>

#include "game/core/database_manager.h"
#include "game/core/provided.h"
#include "game/core/time_manager.h"
#include "game/items/item_manager.h"
#include "game/production/harvest_services.h"
#include "game/production/harvest_slot_plant.h"
#include "game/ui/main/ui_main.h"
#include "game/ui/main/ui_manager.h"

ENGINE_REGISTER(Area_Harvest) {
    t.Field("m_uiHarvest", &Area_Harvest::m_uiHarvest);
    t.Field("m_eCurrentScetion", &Area_Harvest::m_eCurrentScetion);
    t.Field("m_strTimeBuffDestTime", &Area_Harvest::m_strTimeBuffDestTime);
    t.Field("m_strTimeBuffStart", &Area_Harvest::m_strTimeBuffStart);
    t.Field("m_strSupplyBuffDestTime", &Area_Harvest::m_strSupplyBuffDestTime);
    t.Field("m_strSupplyBuffStart", &Area_Harvest::m_strSupplyBuffStart);
    t.Field("m_time", &Area_Harvest::m_time);
    t.Field("m_isFirst", &Area_Harvest::m_isFirst);
}

namespace {

TimeManager* Clock() { return TimeManager::instance(); }
SaveManager* Saves() { return SaveManager::instance(); }

constexpr const char* kTimeBuff = "TimeBuff";
constexpr const char* kTimeBuffStart = "TimeBuffStart";
constexpr const char* kSupplyBuff = "SupplyBuff";
constexpr const char* kSupplyBuffStart = "SupplyBuffStart";

// Seconds from now of a stamp, or nothing for an empty one.
std::optional<double> Relative(const std::string& stamp) {
    if (stamp.empty()) return std::nullopt;
    return Clock()->Calculate_TimeDiff(stamp);
}

// A buff as the catch-up sees it, in seconds from now.
struct BuffSpan {
    std::optional<double> end;
    std::optional<double> start;
};

// Seconds the time buff took off a span from begin to finish (seconds from now).
double Saving(const BuffSpan& buff, double begin, double finish) {
    // A buff that ended before the span began saves nothing. The buffed part runs from the later
    // of the two starts to the earliest of finish, buff end and now, as time still to come is not
    // credited yet.
    if (!buff.end || *buff.end <= begin) return 0.0;
    const double from = buff.start ? std::max(begin, *buff.start) : begin;
    const double to = std::min(finish, *buff.end > 0 ? 0.0 : *buff.end);
    // Double speed halves the buffed part. With begin -1000, finish 200 and a buff from -600 to
    // 300, the part is -600 to 0, so 300 seconds come off and the stage ends at -100.
    return to > from ? (to - from) * 0.5 : 0.0;
}

// Gives 6 for a name that is unknown, ZERO or NONE, a number past the last stage, which makes
// CatchUp leave a growing record alone.
int LevelNumber(const std::string& name) {
    std::optional<Harvest_Slot::LEVEL> level = Harvest_Slot::LevelOf(name);
    if (!level || *level == Harvest_Slot::LEVEL::ZERO || *level == Harvest_Slot::LEVEL::NONE) return 6;
    return static_cast<int>(*level);
}

std::string SizeOf(int pot) {
    ItemManager::ItemInfoPtr info = pot ? ItemManager::instance()->Get_ItemInfo(pot) : nullptr;
    return info ? info->m_strSubInfo : std::string();
}

std::string NameOfItem(int code) {
    ItemManager::ItemInfoPtr info = code ? ItemManager::instance()->Get_ItemInfo(code) : nullptr;
    return info ? info->m_strVariableName : std::string();
}

// Brings one record up to now. False when nothing changed.
bool CatchUp(SaveManager::SaveHarvestInfo& record, bool tray, const BuffSpan& time, const BuffSpan& supply) {
    // Only a record with a stage under way can move; an empty, complete or dead one, or one
    // without a stamp, has no stage end to work from.
    if (record.m_iItemCode == 0 || record.m_strCondition == "Complete" || record.m_strCondition == "DEAD" ||
        record.m_strLastTime.empty() || record.m_strLevel == "ZERO" || record.m_strLevel == "NONE")
        return false;
    const DataBaseManager::PostProcessInfo* row = nullptr;
    try {
        DataBaseManager* tables = DataBaseManager::instance();
        row = tray ? &tables->Get_DryInfo(record.m_iItemCode) : &tables->Get_PlantInfo(record.m_iItemCode);
    } catch (const MissingKeyError&) {
        engine::Debug::LogWarning("Area_Harvest: no row for item " + std::to_string(record.m_iItemCode) + " of " +
                                  record.m_strSlotKey + "; record left as it is");
        return false;
    }
    const std::vector<int>& stages = row->m_Time;
    const int stageCount = static_cast<int>(stages.size());
    const int level = LevelNumber(record.m_strLevel);
    const bool resting = record.m_strCondition == "REST";
    // Length of the stage the stamp belongs to: a rest depends on pot size and dirt, a growing
    // stage on its entry in the row, where level 1 is entry 0.
    const double d = resting ? Harvest_Slot_Plant::RestTimeOf(SizeOf(record.m_iPotCode), NameOfItem(record.m_iDirtCode))
                     : level <= stageCount ? stages[level - 1]
                                           : 0.0;
    // The stamp holds the end of the stage, so taking the length off gives its start. A stamp 300
    // seconds ago with a length of 600 gives -900.
    double start = Clock()->Calculate_TimeDiff(record.m_strLastTime) - d;
    std::string level_ = record.m_strLevel;
    double end = 0.0;
    if (resting) {
        end = start + d - Saving(time, start, start + d);
    } else if (level <= 5) {
        // Walks on from the present stage while the supply buff covers the moment each one ended.
        // With times 600 and 1200, start -900 and supply from -800 to 1000, stage 1 ends at -300,
        // inside the buff, so stage 2 starts there and ends at 900, which stops the walk.
        for (int k = level; k <= stageCount; ++k) {
            level_ = Harvest_Slot::NameOf(static_cast<Harvest_Slot::LEVEL>(k));
            const double e = start + stages[k - 1];
            end = e - Saving(time, start, e);
            // A stage still running stops the walk. So does one that ended with no supply buff:
            // its end stays in the past.
            if (end >= 0 || !supply.end) break;
            // The buff's start only matters when it is later than the stage's; a stage must end
            // strictly inside the covered time to be tended.
            const double from = supply.start && start < *supply.start ? *supply.start : start;
            if (!(end > from && end < *supply.end)) break;
            start = end;  // cared for by the supply buff: the next stage starts here
            // Stage 5 is the last, so a row with more times must not raise the level further.
            if (k >= 5) break;
        }
    } else {
        return false;
    }
    const std::string stamp = Clock()->Calculate_DestTime(static_cast<float>(end));
    if (stamp == record.m_strLastTime && level_ == record.m_strLevel) return false;
    record.m_strLastTime = stamp;
    record.m_strLevel = level_;
    return true;
}

}  // namespace

// ---- life cycle ------------------------------------------------------------

void Area_Harvest::Awake() {
    m_strSupplyBuffDestTime = Saves()->Get_GeneralInfo(kSupplyBuff);
    m_strTimeBuffDestTime = Saves()->Get_GeneralInfo(kTimeBuff);
    Init_AdventureTimer();
}

// Screen and sections have to be found before the closing Change_Section, which asks the screen
// whether the shelf is active and switches the section objects on and off.
void Area_Harvest::Initiate_Area(AreaManager::Area_Flag flag) {
    Area::Initiate_Area(flag);
    // The harvest screen lives under the hub, outside the area strip.
    if (!m_area_UI)
        if (engine::Component* panel = UIManager::instance()->UI_HARVEST()) m_area_UI = panel->gameObject();
    if (m_area_UI)
        if (auto* screen = m_area_UI->GetComponentInChildren<HarvestScreenView>(true)) m_uiHarvest = screen;
    if (auto* plant = gameObject()->GetComponentInChildren<Harvest_Section_Plant>(true)) m_harvestSection[0] = plant;
    if (auto* dry = gameObject()->GetComponentInChildren<Harvest_Section_Dry>(true)) m_harvestSection[1] = dry;
    if (HarvestScreenView* screen = m_uiHarvest.get()) {
        screen->Initialize();
        if (PlantSection()) screen->Set_Slot(0, PlantSection()->Get_Slots());
        if (DrySection()) screen->Set_Slot(1, DrySection()->Get_Slots());
    }
    Change_Section(Section::PLANT_1);
}

void Area_Harvest::Select_Area() {
    Area::Select_Area();
    Show_Tray(false);
}

void Area_Harvest::Update() {
    Update_AdventureTimer(TimeManager::instance()->DELTA_TIME());
    Check_Buffs(engine::Time::unscaledDeltaTime());
}

// ---- shelves ---------------------------------------------------------------

void Area_Harvest::Change_Section(Section section) {
    const int index = static_cast<int>(section);
    if (index < 0 || index >= static_cast<int>(Section::End)) return;
    // A shelf the screen holds inactive is refused before anything changes, so the present shelf
    // stays; with no screen there is no such check.
    if (HarvestScreenView* screen = m_uiHarvest.get(); screen && !screen->Is_ShelfActive(index)) return;
    m_eCurrentScetion = section;
    const bool dry = section == Section::DRY;
    if (Harvest_Section* plant = PlantSection()) plant->gameObject()->SetActive(!dry);
    if (Harvest_Section* drying = DrySection()) drying->gameObject()->SetActive(dry);
    if (Harvest_Section* shown = SectionOf(index)) {
        shown->Select_Slot(index);
    } else {
        Load_ItemInfo(index);
    }
}

bool Area_Harvest::Add_Item(int index, int itemCode) {
    Harvest_Section* section = SectionOf(static_cast<int>(m_eCurrentScetion));
    return section && section->Set_Item(index, itemCode);
}

void Area_Harvest::Reset_Item(int index) {
    if (Harvest_Section* section = SectionOf(static_cast<int>(m_eCurrentScetion))) section->Reset_Item(index);
}

std::optional<Harvest_Slot::CONDITION> Area_Harvest::Get_Slot_Condition(int index) const {
    Harvest_Section* section = SectionOf(static_cast<int>(m_eCurrentScetion));
    return section ? section->Get_Condition(index) : std::nullopt;
}

void Area_Harvest::Set_Slot_UI(int shelfIndex, const std::vector<HarvestSlotView*>& overlays) {
    if (Harvest_Section* section = SectionOf(shelfIndex)) section->Set_Slot(shelfIndex + 1, overlays);
}

bool Area_Harvest::Is_Contain(int itemCode) const {
    ItemManager* items = ItemManager::instance();
    auto count = [items](const char* name) {
        ItemManager::ItemInfoPtr info = items->Get_ItemInfo(std::string(name));
        return info ? std::max(info->m_iItemCount, 0) : 0;
    };
    // One shelf needs no extension and the sum is capped at three. Owning a single
    // item_addharvest1 gives 1 + 0 + 1 = 2, so 12 pots are searched.
    const int shelves = std::min(count("item_addharvest1") + count("item_addharvest2") + 1, 3);
    for (int shelf = 1; shelf <= shelves; ++shelf)
        for (int slot = 1; slot <= 6; ++slot) {
            auto record = Saves()->Get_SaveHarvestInfo(Harvest_Slot::SlotKey(shelf, slot));
            if (record && record->m_iItemCode == itemCode) return true;
        }
    return false;
}

// ---- the catch-up ----------------------------------------------------------

void Area_Harvest::Read_BuffStamps() {
    m_strSupplyBuffDestTime = Saves()->Get_GeneralInfo(kSupplyBuff);
    m_strSupplyBuffStart = Saves()->Get_GeneralInfo(kSupplyBuffStart);
    m_strTimeBuffDestTime = Saves()->Get_GeneralInfo(kTimeBuff);
    m_strTimeBuffStart = Saves()->Get_GeneralInfo(kTimeBuffStart);
}

void Area_Harvest::Load_ItemInfo(int section) {
    Read_BuffStamps();
    const int shown = section + 1;
    const BuffSpan time{Relative(m_strTimeBuffDestTime), Relative(m_strTimeBuffStart)};
    const BuffSpan supply{Relative(m_strSupplyBuffDestTime), Relative(m_strSupplyBuffStart)};
    std::optional<SaveManager::SaveHarvestInfo> shownRecords[Harvest_Section::m_iSlotPlantCount];
    for (int shelf = 1; shelf <= 4; ++shelf)
        for (int slot = 1; slot <= Harvest_Section::m_iSlotPlantCount; ++slot) {
            std::optional<SaveManager::SaveHarvestInfo> record =
                Saves()->Get_SaveHarvestInfo(Harvest_Slot::SlotKey(shelf, slot));
            // Shelf 4 and the seventh place of each plant shelf dry goods, so they use the drying
            // table and are saved with pot and dirt 0.
            const bool tray = shelf == 4 || slot == 7;
            const bool changed = record && CatchUp(*record, tray, time, supply);
            if (shelf == shown) {
                // The shown shelf is held back and given to its slot objects below, changed or
                // not; a place without a record passes on an empty one.
                shownRecords[slot - 1] = record;
            } else if (changed) {
                Saves()->Save_HarvestInfo(record->m_strSlotKey, tray ? 0 : record->m_iPotCode,
                                          tray ? 0 : record->m_iDirtCode, record->m_iItemCode, record->m_strLevel,
                                          record->m_strCondition, record->m_strLastTime);
            }
        }
    if (Harvest_Section* sectionObject = SectionOf(section))
        for (int slot = 1; slot <= Harvest_Section::m_iSlotPlantCount; ++slot)
            if (Harvest_Slot* object = sectionObject->Slot(slot - 1)) {
                object->Load(shown, slot);
                object->Load_Harvest(shownRecords[slot - 1]);
            }
    Restart_Buffs();
}

// Marks the buffed time as credited. A running time buff with 400 seconds left keeps its end but
// starts from now, so the next catch-up halves only the time after this moment.
void Area_Harvest::Restart_Buffs() {
    // Only a running buff restarts from now; no buff writes nothing, so an
    // unchanged garden leaves the save as it was.
    auto restart = [this](std::string& dest, std::string& start, const char* destKey, const char* startKey) {
        const bool running = !dest.empty() && Clock()->Calculate_TimeDiff(dest) >= 0;
        const std::string newStart = running ? Clock()->Calculate_DestTime(0.0f) : std::string();
        // The end is cleared in the save as well; otherwise Read_BuffStamps would bring the ended
        // buff back.
        if (!running && !dest.empty()) {
            dest.clear();
            Saves()->Save_GeneralInfo(destKey, "");
        }
        if (newStart == start) return;
        start = newStart;
        Saves()->Save_GeneralInfo(startKey, start);
    };
    restart(m_strTimeBuffDestTime, m_strTimeBuffStart, kTimeBuff, kTimeBuffStart);
    restart(m_strSupplyBuffDestTime, m_strSupplyBuffStart, kSupplyBuff, kSupplyBuffStart);
}

// ---- buffs -----------------------------------------------------------------

bool Area_Harvest::Add_Buff(std::string& dest, std::string& start, float seconds, const char* destKey,
                            const char* startKey) {
    const double left = dest.empty() ? -1.0 : Clock()->Calculate_TimeDiff(dest);
    if (left <= 0) {
        // An ended buff starts afresh: the time since its end was not buffed.
        dest = Clock()->Calculate_DestTime(seconds);
        start = Clock()->Calculate_DestTime(0.0f);
    } else {
        // Time adds up: 200 seconds left and 600 more end 800 from now. The start stays, because
        // the buffed time since then has not been credited to the records yet.
        dest = Clock()->Calculate_DestTime(static_cast<float>(left) + seconds);
    }
    Saves()->Save_GeneralInfo(destKey, dest);
    Saves()->Save_GeneralInfo(startKey, start);
    return true;
}

bool Area_Harvest::Add_TimeBuff() {
    Add_Buff(m_strTimeBuffDestTime, m_strTimeBuffStart, m_fTimeBuffAdd, kTimeBuff, kTimeBuffStart);
    Provided<HarvestHooks>::Get().Check_ClearQuest("MQuest_0016");
    if (HarvestScreenView* screen = m_uiHarvest.get()) screen->Set_LampState();
    return true;
}

bool Area_Harvest::Add_SupplyBuff() {
    Add_Buff(m_strSupplyBuffDestTime, m_strSupplyBuffStart, m_fSupplyBuffAdd, kSupplyBuff, kSupplyBuffStart);
    Provided<HarvestHooks>::Get().Check_ClearQuest("MQuest_0015");
    return true;
}

float Area_Harvest::Get_LastTimeBuff_Time() const {
    return m_strTimeBuffDestTime.empty() ? -1.0f : static_cast<float>(Clock()->Calculate_TimeDiff(m_strTimeBuffDestTime));
}

float Area_Harvest::Get_LastSupplyBuff_Time() const {
    return m_strSupplyBuffDestTime.empty() ? -1.0f
                                           : static_cast<float>(Clock()->Calculate_TimeDiff(m_strSupplyBuffDestTime));
}

// m_fSaveDelta starts at 0, so the first frame with any time in it checks at once. Later it is set
// back, not added to, so a long frame causes one check.
void Area_Harvest::Check_Buffs(float frameTime) {
    m_fSaveDelta -= frameTime;
    if (m_fSaveDelta >= 0) return;
    m_fSaveDelta = kBuffCheckSeconds;
    // An empty stamp is no ended buff. Restart_Buffs empties the stamp once it is past, which
    // keeps later checks from running the catch-up again.
    const bool supplyEnded = !m_strSupplyBuffDestTime.empty() && Get_LastSupplyBuff_Time() <= 0;
    const bool timeEnded = !m_strTimeBuffDestTime.empty() && Get_LastTimeBuff_Time() <= 0;
    // An ended buff is credited to every record by the catch-up before it is cleared.
    if (supplyEnded || timeEnded) Load_ItemInfo(static_cast<int>(m_eCurrentScetion));
}

// ---- the adventure notice --------------------------------------------------

void Area_Harvest::Init_AdventureTimer() {
    m_codeList = DataBaseManager::instance()->Get_AdventureCodes();
    // Stays -1 until a stamp is found. An adventure already over counts as 0, so 500 and -20
    // seconds left give 0 and the notice comes with the next update.
    m_time = -1.0f;
    for (const std::string& code : m_codeList) {
        const std::string stamp = Provided<HarvestHooks>::Get().Get_Time_FromData(code);
        if (stamp.empty()) continue;
        const float left = std::max(0.0f, static_cast<float>(Clock()->Calculate_TimeDiff(stamp)));
        if (m_time < 0 || left < m_time) m_time = left;
    }
    m_isFirst = true;
}

// Only a shorter wait takes over: with 300 left, 120 replaces it and 600 does not. Taking over
// arms the notice again.
void Area_Harvest::Set_Time(float time) {
    if (m_time < 0 || time < m_time) {
        m_time = time;
        m_isFirst = true;
    }
}

void Area_Harvest::Update_AdventureTimer(float delta) {
    if (m_time > 0) {
        m_time = std::max(0.0f, m_time - delta);
        return;
    }
    if (m_time < 0 || !m_isFirst) return;
    Notice_Adventure();
    Init_AdventureTimer();
    // Has to follow Init_AdventureTimer, which sets the flag: an ended adventure whose stamp
    // remains gives 0 again, and the notice would repeat each frame.
    m_isFirst = false;
}

void Area_Harvest::Notice_Adventure() {
    if (UI_Main* main = UIManager::instance()->UI_MAIN())
        main->Init_EventWidget("icon_adventure", AreaManager::Area_Flag::Tea_Harvest, false, "adventure");
    if (HarvestScreenView* screen = m_uiHarvest.get()) screen->Set_AdventureNewIcon(true);
}
