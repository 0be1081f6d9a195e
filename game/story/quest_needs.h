#pragma once
// How the quest checks judge an item need, shared by the quest engine's poll
// and the stand-alone quest-clear checker.

// The player's items alone (`held` of them), or else the serving tray alone,
// hold `amount` of the item. Without a tray in the scene only `held` counts.
bool HoldsOrTrays(int itemCode, int held, int amount);
