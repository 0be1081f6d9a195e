/*
 * Keeps one listener list per event type and calls its entries from newest to oldest. Entries for
 * components carry a handle, and Gone tests it before the raw pointer is used. Registering and
 * listing only pass over dead entries; a dispatch erases those it meets. Handlers may change the
 * list they are called from, so the dispatch holds an index and no iterators.
 */
#include "game/shop/event_manager.h"

#include <algorithm>

#include "engine/core/harness.h"
#include "engine/text/format.h"

namespace {

// A restart starts the game on a new engine: no listener of the old one stays.
[[maybe_unused]] const bool s_resetOnRestart = [] {
    engine::RegisterRestartReset([] { EventManager::Instance()->Release(); });
    return true;
}();

std::string Describe(IClientEventListener* listener) {
    if (auto* component = dynamic_cast<engine::Component*>(listener)) return component->GetType().name;
    return "listener";
}

}  // namespace

const char* EventManager::TypeName(ClientEventType type) {
    switch (type) {
        case ClientEventType::ReturnGame: return "ReturnGame";
        case ClientEventType::ShowBanner: return "ShowBanner";
        case ClientEventType::HideBanner: return "HideBanner";
        case ClientEventType::ShowInter: return "ShowInter";
        case ClientEventType::ShowVideo: return "ShowVideo";
        case ClientEventType::ShowBigNative: return "ShowBigNative";
    }
    return "?";
}

void EventManager::RegisterClientEventListener(ClientEventType type, IClientEventListener* listener) {
    if (!listener) return;
    std::vector<Entry>& list = _clientEventListener[type];
    // A dead entry does not count as a repeat, because a new component may have been given the
    // same address.
    for (const Entry& entry : list)
        if (entry.listener == listener && !entry.Gone()) {
            engine::Debug::Log(engine::FormatSafe("The listener({0}) has been registered for Client Event({1}).",
                                                  Describe(listener), TypeName(type)));
            return;
        }
    Entry entry;
    entry.listener = listener;
    // Only components can be watched through a handle; any other listener must unregister before
    // it is destroyed, as its raw pointer is called unchecked.
    if (auto* component = dynamic_cast<engine::Component*>(listener)) {
        entry.component = component;
        entry.isComponent = true;
    }
    list.push_back(entry);
}

void EventManager::UnRegisterClientEventListener(ClientEventType type, IClientEventListener* listener) {
    auto found = _clientEventListener.find(type);
    if (found == _clientEventListener.end()) return;
    std::vector<Entry>& list = found->second;
    auto at = std::find_if(list.begin(), list.end(), [listener](const Entry& e) { return e.listener == listener; });
    if (at != list.end()) list.erase(at);
}

void EventManager::DispatchClientEvent(ClientEventType type, const std::vector<std::any>& param) {
    if (!_clientEventListener.contains(type)) return;
    // Last to first, the list read afresh before each call: a handler may
    // unregister itself, and the listeners registered before it still hear.
    size_t next = _clientEventListener[type].size();
    while (next > 0) {
        std::vector<Entry>& list = _clientEventListener[type];
        // With A, B and C listed, C at index 2 runs first; if it removes itself, two entries
        // remain, next stays 2 and B at index 1 follows. If C registers D instead, D lands at
        // index 3 and is not reached in this dispatch.
        next = std::min(next, list.size());
        if (next == 0) break;
        --next;
        // Copied, because a handler that changes the list would invalidate a reference into it.
        const Entry entry = list[next];
        if (entry.Gone()) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(next));
            continue;
        }
        entry.listener->OnClientEventHandler(type, param);
    }
}

std::vector<IClientEventListener*> EventManager::Listeners(ClientEventType type) const {
    std::vector<IClientEventListener*> out;
    if (auto found = _clientEventListener.find(type); found != _clientEventListener.end())
        for (const Entry& entry : found->second)
            if (!entry.Gone()) out.push_back(entry.listener);
    return out;
}
