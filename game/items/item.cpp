/*
 * Binds a widget to a registry record and passes its count changes on to ItemManager, so the
 * widget keeps no count of its own. Initialize has to succeed before Add_Item or Remove_Item can
 * do anything. The drag methods share m_cloneItem, which refers to the latest copy and lets the
 * next drag clear away one that is still alive.
 */
#include "game/items/item.h"

#include <limits>
#include <string>

#include "engine/ui/ui_widgets.h"

ENGINE_REGISTER(Item) {}

bool Item::Initialize(int itemCode) {
    m_itemInfo = ItemManager::instance()->Get_ItemInfo(itemCode);
    if (m_itemInfo) return true;
    engine::Debug::Log("Failed to Initialize Item:" + std::to_string(itemCode));
    return false;
}

bool Item::Add_Item(uint32_t count) {
    if (!m_itemInfo) {
        engine::Debug::Log("Failed to AddItem, There is no ItemInfo");
        return false;
    }
    return ItemManager::instance()->Add_Item(m_itemInfo->m_iItemCode, count);
}

bool Item::Remove_Item(uint32_t count) {
    if (!m_itemInfo) {
        engine::Debug::Log("Failed to RemoveItem, There is no ItemInfo");
        return false;
    }
    // The registry counts in signed 32 bits; a larger request removes as much
    // as it can say rather than wrapping into an addition.
    constexpr uint32_t kMost = static_cast<uint32_t>(std::numeric_limits<int>::max());
    return ItemManager::instance()->Remove_Item(m_itemInfo->m_iItemCode,
                                                static_cast<int>(count > kMost ? kMost : count));
}

Item* Item::Set_Drag_Start() {
    if (Item* old = m_cloneItem.get()) engine::Destroy(old->gameObject());
    Item* copy = engine::Instantiate(this, transform()->parent());
    if (!copy) return nullptr;
    copy->transform()->SetLocalPosition(transform()->localPosition());
    // The copy is bound through its own virtual Initialize, so a derived widget's set-up runs for
    // the copy too. An unbound widget yields an unbound copy.
    if (m_itemInfo) copy->Initialize(m_itemInfo->m_iItemCode);
    m_cloneItem = copy;
    return copy;
}

Item* Item::MakeDragCopyOf(const Item* self) {
    if (Item* old = m_cloneItem.get()) engine::Destroy(old->gameObject());
    // Unlike Set_Drag_Start, this does not call Initialize on the copy; a derived class that needs
    // it bound does so with the returned pointer.
    Item* copy = engine::Instantiate(self, transform()->parent());
    if (!copy) return nullptr;
    copy->transform()->SetLocalPosition(transform()->localPosition());
    copy->transform()->SetAsLastSibling();
    copy->gameObject()->AddComponent<engine::CanvasGroup>()->SetBlocksRaycasts(false);
    m_cloneItem = copy;
    return copy;
}

void Item::Set_Drag_End() {
    if (Item* copy = m_cloneItem.get()) engine::Destroy(copy);
}
