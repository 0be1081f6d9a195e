#pragma once
// What the option screen asks of later folders, bound by the folders that provide them.
#include "game/core/provided.h"

class RoastingState {
public:
    static constexpr const char* kServiceName = "RoastingState";
    virtual ~RoastingState() = default;
    // A roast by hand runs: closing the options keeps area moving locked.
    virtual bool IsManualRoastRunning() { return false; }
};
