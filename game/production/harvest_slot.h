#pragma once
// A place on a garden shelf: a pot (Harvest_Slot_Plant) or a drying tray
// (Harvest_Slot_Dry). The base holds the level, the condition and the one
// timer, steps it on the engine's frame time (twice as fast under the time
// buff; the supply buff tends a slot wanting care), and writes the slot's
// harvest record after every change. One slot object serves the same place
// of every plant shelf: the area keys it and loads it from the record.
//
// How it fails: a level past the stage list leaves 0 s on the timer and a log
// line (the next frame completes the crop); an end stamp that does not parse
// reads as 0 s left; a record's unknown level or condition name leaves that
// part as it was. Nothing throws.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/world/world.h"
#include "game/items/save_manager.h"
#include "game/production/harvest_views.h"

class Area_Harvest;

class Harvest_Slot : public engine::Component, public engine::ColliderHandler {
    ENGINE_COMPONENT(Harvest_Slot, engine::Component)
public:
    enum class LEVEL { ZERO = 0, FIRST, SECOND, THIRD, FORTH, REST, NONE };
    enum class CONDITION { NORMAL = 0, CARE, Complete, REST, DEAD };
    // What the slot asks for next (same numbers as Area_Harvest::Mode).
    enum class Mode { NONE = 0, Pot, Dirt, Plant, Dry };

    static std::string NameOf(LEVEL level);
    static std::string NameOf(CONDITION condition);
    static std::optional<LEVEL> LevelOf(const std::string& name);
    static std::optional<CONDITION> ConditionOf(const std::string& name);
    // "<shelf><slot>", e.g. "23".
    static std::string SlotKey(int shelf, int slot);

    virtual Mode Get_Mode() const { return Mode::NONE; }
    virtual void Set_Slot(int shelf, int index, HarvestSlotView* overlay);
    virtual void Load(int shelf, int slot);
    virtual void Change_Condition(CONDITION condition, bool isLoading, float time = -1.0f);
    // False when the choice is refused (the caller gives the item and its price back).
    virtual bool Set_Item(int itemCode);
    virtual void Reset_Item() { Set_Empty(true); }
    virtual void Change_Level(LEVEL level);
    virtual void Rest_End();
    virtual void Set_Empty(bool isSave);
    virtual void Care();
    virtual void Complete();
    virtual void RestStrat() {}
    virtual void Dead() {}
    virtual void MouseClickEvt();
    virtual void Load_Harvest(const std::optional<SaveManager::SaveHarvestInfo>& record);
    virtual void Save_Harvest() {}

    // The per-frame step, on the frame time given (Update passes the engine's).
    void Step(float frameTime);
    // Seconds left from the end stamp (now when there is none); marks one more step due.
    float Get_LastTime();
    // The crop counter and its achievements.
    void Achivement();

    std::optional<int> ITEM_CODE() const { return m_iItemCode; }
    float LAST_TIME() const { return m_fLastTime; }
    void SetLAST_TIME(float value) { m_fLastTime = value; }
    LEVEL Level() const { return m_eLevel; }
    CONDITION Condition() const { return m_eCondition; }
    void SetCondition(CONDITION value) { m_eCondition = value; }
    const std::string& SlotKey() const { return m_strSlotKey; }
    const std::string& EndStamp() const { return m_strLastTime; }
    int StageCount() const { return static_cast<int>(m_fGrowTime.size()); }
    HarvestSlotView* Overlay() const { return m_slotUI.get(); }

    engine::Handle<HarvestSlotView> m_slotUI;
    int m_iIndex = 0;
    std::optional<int> m_iItemCode;
    std::vector<int> m_iItemRewardCode;
    static constexpr int m_iLevelCount = 3;
    std::vector<float> m_fGrowTime;
    std::string m_strSpriteName;
    std::string m_strLastTime;
    float m_fLastTime = -1.0f;
    float m_fCareLimitTime = 86400.0f;
    float m_fRestLimitTime = 300.0f;
    LEVEL m_eLevel = LEVEL::NONE;
    CONDITION m_eCondition = CONDITION::NORMAL;
    std::string m_strCareIcon = "want_water";
    std::string m_strSlotKey;
    bool m_isComplete = false;
    bool m_isInit = false;
    // While a record is loaded, Complete() sets the look only: a crop already
    // counted when it ripened does not count again.
    bool m_isLoading = false;
    engine::Handle<Area_Harvest> m_harvest;

public:  // life cycle and pointer
    void Awake() override;
    void Update() override;
    // Runs MouseClickEvt unless the pointer is over the screen or the press became a swipe.
    void ReleaseTap();

protected:
    Area_Harvest* Harvest();
    bool SupplyBuffRuns();
    bool TimeBuffRuns();
    // Stage time of a level (entry level - 1); nullopt outside the list.
    std::optional<float> StageTime(LEVEL level) const;
    // The slot's record; clearEnded drops the end stamp of a timer that is out.
    void Write(int pot, int dirt, bool clearEnded);
    // A general counter ("HarvestCount", "DryCount"); 0 when it does not read.
    static int Counter(const std::string& key);
    // Shows or hides a part of the slot (sprite, skeleton).
    static void Show(engine::Component* part, bool shown);
};
