#pragma once
// The base of every widget that shows one item of the registry: list and popup
// icons, shop, bag, tray and display slots, shelf dolls, interior pieces. It
// binds the widget to the registry's own record (shared, not copied) and
// declares the seven operations screens call without knowing the widget's
// kind. The base draws nothing.
//
// Dragging: the input manager takes the copy that follows the pointer from
// Set_Drag_Start and, on release, calls Set_Drag_End and destroys the copy's
// object itself.
//
// How it fails: a code the item table lacks leaves the widget unbound (false
// and a debug line, never a throw); adding or removing without an item is
// refused with a debug line.
#include <cstdint>
#include <optional>

#include "engine/core/engine.h"
#include "game/items/item_manager.h"
#include "game/items/save_manager.h"

class Item : public engine::Component {
    ENGINE_COMPONENT(Item, engine::Component)
public:
    enum class Render_Type { NONE = 0, SPRITE = 1, SPINE = 2 };
    // Declared with the class; nothing reads it.
    enum class Type { NONE = 0, CUP = 1, MATERIAL = 2, CURRENCY = 3, TEA = 4 };

    int ITEM_CODE() const { return m_itemInfo ? m_itemInfo->m_iItemCode : 0; }
    const ItemManager::ItemInfoPtr& ITEM_INFO() const { return m_itemInfo; }
    const std::optional<SaveManager::SaveDollInfo>& DOLL_INFO() const { return m_dollInfo; }
    void SetRENDER_TYPE(Render_Type type) { Set_RenderType(type); }
    // Slot recycling in the bag and the shop lists.
    void Reset_ItemInfo() { m_itemInfo.reset(); }

    // False, unbound, for a code the table lacks (the old record is dropped).
    virtual bool Initialize(int itemCode);
    virtual void Set_RenderType(Render_Type type) {}
    virtual void Refresh() {}
    virtual bool Add_Item(uint32_t count);
    virtual bool Remove_Item(uint32_t count);
    // A copy of this widget's object under the same parent, bound to the same
    // item; an earlier copy still alive is destroyed first. The returned
    // pointer is for the call at hand: keep it as a handle.
    virtual Item* Set_Drag_Start();
    // Destroys the copy's item component; its object goes with the input manager.
    virtual void Set_Drag_End();

    engine::Handle<Item> CloneItem() const { return m_cloneItem; }

protected:
    // The copy that follows the pointer for widgets dragged over other
    // widgets: an earlier copy destroyed first, placed over this widget, drawn
    // last and transparent to hits, so the release reaches what lies under
    // the finger. Kept as m_cloneItem; null when the copy could not be made.
    template <class T>
    T* MakeDragCopy(const T* self) {
        return static_cast<T*>(MakeDragCopyOf(self));
    }

    ItemManager::ItemInfoPtr m_itemInfo;
    // Set by doll widgets only.
    std::optional<SaveManager::SaveDollInfo> m_dollInfo;
    engine::Handle<Item> m_cloneItem;

private:
    Item* MakeDragCopyOf(const Item* self);
};
