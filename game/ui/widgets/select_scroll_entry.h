#pragma once
// What a selection list asks of an entry's doll widget. The doll widget lives
// in a later folder, so it answers through this interface; a list finds it
// among the entry's components.
#include <string>

#include "engine/core/engine.h"

class SelectScrollDollEntry {
public:
    virtual ~SelectScrollDollEntry() = default;
    // The doll's slot key; "" when the widget holds none.
    virtual std::string DollKey() const = 0;
    // The player's own name for the doll (shown literally).
    virtual std::string DollName() const = 0;
    // The item record the widget shows; 0 when it has none.
    virtual int DollItemCode() const = 0;
};

// The entry's doll widget, or null.
SelectScrollDollEntry* FindDollEntry(const engine::GameObject* entry);
