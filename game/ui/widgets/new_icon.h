#pragma once
// The "new" badge. Callers all over the game switch it through IsActive; the
// value read back is the one last set, even while a parent hides the badge.
#include "engine/core/engine.h"

class NewIcon : public engine::Component {
    ENGINE_COMPONENT(NewIcon, engine::Component)
public:
    bool IsActive() const { return isActive; }
    // Shows or hides the badge's own object and remembers the value.
    void SetIsActive(bool value);

    bool isActive = false;
};
