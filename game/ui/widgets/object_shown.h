#pragma once
// Showing and asking about scene objects held by weak handles: a handle whose
// object is gone (or was never set) is shown nothing and reads as hidden.
#include <string>

#include "engine/core/engine.h"
#include "engine/ui/ui_widgets.h"

inline void SetShown(engine::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}
template <class T>
void SetShown(const engine::Handle<T>& h, bool shown) {
    if (T* target = h.get()) SetShown(target->gameObject(), shown);
}
template <>
inline void SetShown(const engine::Handle<engine::GameObject>& h, bool shown) {
    SetShown(h.get(), shown);
}

// A label held by a weak handle; a handle whose label is gone writes nothing.
inline void SetLabel(const engine::Handle<engine::Text>& label, const std::string& text) {
    if (engine::Text* shown = label.get()) shown->SetText(text);
}

inline bool IsShown(const engine::GameObject* go) { return go && go->activeInHierarchy(); }
inline bool IsShown(const engine::Handle<engine::GameObject>& h) { return IsShown(h.get()); }
