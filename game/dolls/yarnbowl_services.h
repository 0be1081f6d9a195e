#pragma once
// What the yarn bowl asks of the shop above the dolls: whether a prize is a
// pattern set or cotton pack, granting such packs, and whether a shop screen
// is open (the back key leaves the screen alone then). Bound in game/main;
// unbound, no item is a pack, nothing is granted as one and no shop is open.
#include "engine/core/engine.h"

class YarnbowlShop {
public:
    static constexpr const char* kServiceName = "YarnbowlShop";
    virtual ~YarnbowlShop() = default;
    virtual bool Is_PackDollItem(int itemCode) { return false; }
    // Unpacks count packs; false when the first was refused.
    virtual bool Pack_DollItems(int itemCode, int count) { return false; }
    virtual bool IsTurnOff_All() { return true; }
};
