#pragma once
// The harvest screen's one door into the garden's model: what a slot asks for
// next, its condition and time left, its pot, and the area's shelves, items
// and buffs, each safe to ask without the area or a bound slot.
//
// How it fails: without the garden area (a scene without the strip) or without
// a bound slot every query answers the least - mode NONE, condition NORMAL, no
// time left, no buff running - and every action does nothing (a choice is
// refused).
#include <optional>
#include <string>
#include <vector>

#include "game/production/area_harvest.h"

class UI_Harvest_Slot;

namespace garden {

using Slot = Harvest_Slot;
using Mode = Harvest_Slot::Mode;
using Condition = Harvest_Slot::CONDITION;
using Section = Area_Harvest::Section;

constexpr float kMaxTimeBuff = Area_Harvest::MAXTIME_BUFF;
constexpr float kMaxTimeSupply = Area_Harvest::MAXTIME_SUPP;

Area_Harvest* Area();

// ---- one slot
Mode SlotMode(const Slot* slot);
// Seconds left on the slot's timer; none while it has no end stamp.
std::optional<float> LastTime(Slot* slot);
// A plant slot's pot size ("small", "middle", "large"); "" for a tray or no pot.
std::string PotSize(const Slot* slot);
// A plant slot's pot, soil and seed codes (0 when absent) and whether it rests.
struct PotContents {
    int pot = 0, dirt = 0, seed = 0;
    bool resting = false;
};
std::optional<PotContents> Pot(const Slot* slot);
// The item laid on a tray; 0 for none.
int TrayItem(const Slot* slot);
// The rewarded videos the overlays' dialogs offer.
void RestAd(Slot* slot);
void HealAd(Slot* slot);

// ---- the area
Condition SlotCondition(int index);
// False when refused (no area, or the slot would not take it).
bool AddItem(int index, int itemCode);
void ResetItem(int index);
void ChangeSection(Section section);
void SetSlotUI(int shelf, const std::vector<UI_Harvest_Slot*>& overlays);
// Seconds left of each buff; -1 when none is held.
float TimeBuffLeft();
float SupplyBuffLeft();
// Whether the area took the buff.
bool AddTimeBuff();
bool AddSupplyBuff();

}  // namespace garden
