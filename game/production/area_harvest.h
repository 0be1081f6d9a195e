#pragma once
// The harvest garden: three plant shelves and a drying rack of seven slots,
// one shelf on screen at a time. Showing a shelf reads all 28 harvest records,
// brings the ones not on screen up to now (the catch-up) and writes back only
// those that changed, then loads the shown shelf into its slot objects. The
// area also keeps the two buffs (time: timers at double speed; supply: slots
// wanting care are tended) and the notice that an adventure has ended.
//
// How it fails: a record naming an item without its "Plant"/"Dry" row is left
// as written (one log line); a buff stamp that does not parse counts as ended;
// a tab of a shelf not bought shows nothing.
#include <optional>
#include <string>
#include <vector>

#include "game/items/save_manager.h"
#include "game/production/harvest_section.h"
#include "game/production/harvest_slot.h"
#include "game/production/harvest_views.h"
#include "game/ui/main/area.h"

class Area_Harvest : public Area {
    ENGINE_COMPONENT(Area_Harvest, Area)
public:
    // The garden's shelves; shelf number = section + 1.
    enum class Section { PLANT_1 = 0, PLANT_2, PLANT_3, DRY, End };
    using Mode = Harvest_Slot::Mode;

    static constexpr float m_fTimeBuffAdd = 600.0f;
    static constexpr float m_fSupplyBuffAdd = 14400.0f;
    static constexpr int m_iSectionCount = 2;
    static constexpr float kBuffCheckSeconds = 3.0f;
    static constexpr float MAXTIME_BUFF = m_fTimeBuffAdd;
    static constexpr float MAXTIME_SUPP = m_fSupplyBuffAdd;

    void Initiate_Area(AreaManager::Area_Flag flag) override;
    void Select_Area() override;
    void Change_Section(Section section);
    void Refresh() { Change_Section(m_eCurrentScetion); }
    // The picker's choice for a slot of the shown shelf; false when refused.
    bool Add_Item(int index, int itemCode);
    void Reset_Item(int index);
    std::optional<Harvest_Slot::CONDITION> Get_Slot_Condition(int index) const;
    void Set_Slot_UI(int shelfIndex, const std::vector<HarvestSlotView*>& overlays);
    // Whether a pot of a bought plant shelf (slots 1-6) holds the item.
    bool Is_Contain(int itemCode) const;
    bool Add_TimeBuff();
    bool Add_SupplyBuff();
    // Seconds left of a buff; -1 when none, negative once over.
    float Get_LastTimeBuff_Time() const;
    float Get_LastSupplyBuff_Time() const;
    // An adventure of `time` seconds has started.
    void Set_Time(float time);
    // The catch-up of all four shelves, then section's slots loaded.
    void Load_ItemInfo(int section);
    void Init_AdventureTimer();
    void Update_AdventureTimer(float delta);
    // The 3-s check for ended buffs, on the frame time given.
    void Check_Buffs(float frameTime);

    const std::string& TIME_BUFF_DEST() const { return m_strTimeBuffDestTime; }
    const std::string& SUPPLY_BUFF_DEST() const { return m_strSupplyBuffDestTime; }
    const std::string& TIME_BUFF_START() const { return m_strTimeBuffStart; }
    const std::string& SUPPLY_BUFF_START() const { return m_strSupplyBuffStart; }
    int CURRENT_SECTION_INDEX() const { return m_eCurrentScetion == Section::DRY ? 1 : 0; }
    Section CurrentSection() const { return m_eCurrentScetion; }
    Harvest_Section* PlantSection() const { return m_harvestSection[0].get(); }
    Harvest_Section* DrySection() const { return m_harvestSection[1].get(); }
    // The section object serving a shelf (0..3).
    Harvest_Section* SectionOf(int section) const { return section == 3 ? DrySection() : PlantSection(); }

    std::string m_strTimeBuffDestTime;
    std::string m_strSupplyBuffDestTime;
    std::string m_strTimeBuffStart;
    std::string m_strSupplyBuffStart;
    engine::Handle<Harvest_Section> m_harvestSection[m_iSectionCount];
    Section m_eCurrentScetion = Section::PLANT_1;
    engine::Handle<HarvestScreenView> m_uiHarvest;
    float m_fSaveDelta = 0.0f;
    std::vector<std::string> m_codeList;
    // Least positive time left of running adventures; 0 once one has ended; -1 for none.
    float m_time = 0.0f;
    bool m_isFirst = true;

public:  // life cycle
    void Awake() override;
    void Update() override;

private:
    void Read_BuffStamps();
    void Write_Buff(std::string& dest, std::string& start, const char* destKey, const char* startKey);
    bool Add_Buff(std::string& dest, std::string& start, float seconds, const char* destKey, const char* startKey);
    void Restart_Buffs();
    void Notice_Adventure();
};
