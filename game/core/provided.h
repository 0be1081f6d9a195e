#pragma once
// Services a lower layer calls and a higher layer provides. The lower layer
// declares an interface whose virtual members have a harmless default; the
// higher layer implements it and game/main binds every implementation before
// the first scene loads. The lower layer names only the interface, so the
// include graph keeps pointing one way (docs/architecture.md, "Layers").
//
// An unbound service answers with the interface's defaults and logs once per
// interface, so a test that links only part of the game never crashes.
#include <string>

#include "engine/core/engine.h"

template <class I> class Provided {
public:
    static I& Get() {
        if (I* bound = Slot()) return *bound;
        static I fallback;
        static bool warned = false;
        if (!warned) {
            warned = true;
            engine::Debug::LogWarning(std::string("No provider bound for ") + I::kServiceName +
                                      "; its defaults answer");
        }
        return fallback;
    }
    // The previous binding, so a test can put it back.
    static I* Bind(I* implementation) {
        I* previous = Slot();
        Slot() = implementation;
        return previous;
    }
    static bool IsBound() { return Slot() != nullptr; }

private:
    static I*& Slot() {
        static I* bound = nullptr;
        return bound;
    }
};
