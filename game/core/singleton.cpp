/*
 * Keeps one list of shared pointers that holds global objects alive, built on first use so static
 * initialisers can already call Retain.
 */
#include "game/core/singleton.h"

#include <algorithm>

namespace {
std::vector<std::shared_ptr<IGlobalObject>>& Globals() {
    static std::vector<std::shared_ptr<IGlobalObject>> g;
    return g;
}
}  // namespace

void GlobalObjectManager::Retain(std::shared_ptr<IGlobalObject> object) { Globals().push_back(std::move(object)); }

void GlobalObjectManager::Forget(const IGlobalObject* object) {
    auto& g = Globals();
    // Dropping the last shared pointer destroys the object here.
    g.erase(std::remove_if(g.begin(), g.end(), [&](const auto& p) { return p.get() == object; }), g.end());
}

const std::vector<std::shared_ptr<IGlobalObject>>& GlobalObjectManager::objects() { return Globals(); }
