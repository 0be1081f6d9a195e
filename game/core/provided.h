#pragma once
// Services a lower layer calls and a higher layer provides. The lower layer
// declares an interface whose virtual members have a harmless default; the
// folder that provides it binds its implementation in its own registration
// function (game/hall/hall_bindings.h and the like), and game/main calls those
// in layer order before main() runs. The lower layer names only the interface,
// so the include graph keeps pointing one way (docs/architecture.md, "Layers").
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
    // Binds one instance of Impl that lives as long as the program; made on
    // the first call, so it exists before anything can reach it.
    template <class Impl>
    static void BindStatic() {
        static Impl implementation;
        Bind(&implementation);
    }

private:
    static I*& Slot() {
        static I* bound = nullptr;
        return bound;
    }
};
