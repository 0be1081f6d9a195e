#pragma once
// What the serving tray asks of the stations above the hall when a slot is
// dropped or a doll is placed: the kitchen's sink, the guided tutorials and
// the doll shelf screen. Bound by the folders that provide them; unbound, each answers as a café
// with no sink, no tutorial and the shelf screen closed.
#include <optional>

#include "engine/core/engine.h"
#include "game/items/save_manager.h"

class Item_InventorySlot;

class TrayTargets {
public:
    static constexpr const char* kServiceName = "TrayTargets";
    virtual ~TrayTargets() = default;

    // ---- the kitchen's sink (Wash) on the object under the pointer
    virtual bool IsSink(engine::GameObject* object) { return false; }
    virtual void Set_Wash(engine::GameObject* sink, bool on) {}

    // ---- tutorials
    // The scripted opening's panel is shown and its step is below 29.
    virtual bool WashLocked() { return false; }
    // Told after a drop on the sink while a guided tutorial runs (TutorialHooks::IsTuto).
    virtual void After_Wash() {}
    // The tutorial customer on the object serves the slot; none when the
    // object carries no tutorial customer.
    virtual std::optional<bool> Tuto_Item_Serve(engine::GameObject* object, Item_InventorySlot& slot) {
        return std::nullopt;
    }

    // ---- the doll shelf screen
    virtual bool ShelfShown() { return false; }
    // A tray doll dropped at a screen point; true when it landed on a shelf cell.
    virtual bool ReplaceDoll(const SaveManager::SaveDollInfo& doll, engine::Vector3 point, int traySlot) {
        return false;
    }
    virtual void Reset_LockCount() {}
};
