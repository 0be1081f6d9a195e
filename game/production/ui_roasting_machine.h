#pragma once
// The auto roaster's widget on the roasting screen: its durability bar (green
// while any is left, red at 0), the number, the on/off switch and the repair
// for hearts. The durability is the "machine_roast" record's; a batch in the
// roaster costs 25 a leaf, charged by the screen when it starts.
//
// How it fails: a repair without enough hearts only redraws the bar; the
// switch refuses with "toast_0206" while a batch runs or waits. Without the
// item record the durability reads 0.
#include "engine/core/engine.h"
#include "engine/ui/ui.h"

class UI_Roasting;

class UI_Roasting_Machine : public engine::Component {
    ENGINE_COMPONENT(UI_Roasting_Machine, engine::Component)
public:
    static constexpr int m_maxDurability = 1000;
    static constexpr int kBrokenRepairHearts = 10;
    static constexpr const char* kMachine = "machine_roast";

    // Hearts to bring durability d back to full: 10 when broken, one per 200
    // missing (rounded down) plus one, 0 when nothing is missing.
    static int RepairPrice(int durability);
    // The record's durability, never below 0; 0 without the record.
    static int ReadDurability();

    void Refresh();
    void Set_Gauge();
    void Set_Switch(bool isUse);
    void Init(bool isAuto);
    void Init() { Init(true); }
    void Stop_Machine() { Set_Gauge(); }
    void Use_Machine() {}
    void OnClick_Switch();
    void OnClick_Machine();
    void Repair_Machine();

    int Durablilty() const { return m_currentDurability; }
    bool IsUse() const { return m_isUse; }
    int Get_MaxDurability() const { return m_maxDurability; }
    int Get_CurrentDurability() const { return m_currentDurability; }

    int m_currentDurability = 0;
    engine::Handle<engine::Slider> m_gaugeBar;
    engine::Handle<engine::Text> m_text;
    engine::Handle<engine::GameObject> m_switchOn;
    engine::Handle<engine::GameObject> m_switchOff;
    bool m_isUse = false;

private:
    UI_Roasting* Screen() const;
    void Toast(const char* code) const;
};
