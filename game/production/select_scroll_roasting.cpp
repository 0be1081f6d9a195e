/*
 * Fills the leaf list through the base scroller and names its cells, then turns a pointer release
 * into a callback with the centred cell's item code. A pick and an empty click both end in a count
 * reset on the enclosing roasting screen; the empty click also hides the list.
 */
#include "game/production/select_scroll_roasting.h"

#include "game/items/item_manager.h"
#include "game/production/roasting_add.h"
#include "game/production/ui_roasting.h"
#include "game/ui/widgets/item_ui.h"

ENGINE_REGISTER(SelectScroll_Roasting) {
    t.Field("m_addButton", &SelectScroll_Roasting::m_addButton);
    engine::DeclareMethod(t, "OnClick_Empty", &SelectScroll_Roasting::OnClick_Empty);
}

void SelectScroll_Roasting::Initialize(const std::vector<int>& codes, Func callback) {
    SelectScroll::Initialize(codes, std::move(callback), false);
    NameCells();
}

// Cells are named after their leaf so a play or a test can pick one by name.
void SelectScroll_Roasting::NameCells() {
    for (const auto& handle : m_itemObjectList) {
        engine::GameObject* cell = handle.get();
        Item_UI* item = cell ? cell->GetComponent<Item_UI>() : nullptr;
        if (!item) continue;
        if (const ItemManager::ItemInfoPtr& info = item->ITEM_INFO()) cell->SetName("Pick_" + info->m_strVariableName);
    }
}

void SelectScroll_Roasting::Func_MouseUp() {
    // With an empty list or an index outside it, neither the callback nor the count reset runs.
    if (m_currentIndex < 0 || m_currentIndex >= static_cast<int>(m_itemObjectList.size())) return;
    engine::GameObject* centred = m_itemObjectList[static_cast<size_t>(m_currentIndex)].get();
    if (!centred || !centred->GetComponent<Item_UI>()) return;
    if (m_func) m_func(GetSelectItemCode());
    // Runs even when no callback is set, so a new leaf does not keep the count chosen for the last
    // one.
    if (UI_Roasting* screen = GetComponentInParent<UI_Roasting>(true)) screen->Set_Count_Reset();
}

void SelectScroll_Roasting::OnClick_Empty() {
    if (UI_Roasting* screen = GetComponentInParent<UI_Roasting>(true)) screen->Set_Count_Reset();
    gameObject()->SetActive(false);
}
