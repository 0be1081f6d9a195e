#pragma once
// What the option screen asks of later folders, bound in game/main/wiring.cpp.
#include "game/core/provided.h"

class RoastingState {
public:
    static constexpr const char* kServiceName = "RoastingState";
    virtual ~RoastingState() = default;
    // A roast by hand runs: closing the options keeps area moving locked.
    virtual bool IsManualRoastRunning() { return false; }
};
