/*
 * Shows one saved display record at a time in a shared set of slots, and turns taps, swaps and
 * placements into changes of the records. A change reads a copy of a record, edits it, writes it
 * back whole and then calls Refresh, which loads the slots and saves what they could show, so the
 * write has to come before the redraw. Outside relocation mode a tap goes to the kitchen, which
 * accepts or refuses it. In relocation mode the first tap stores a source and the second swaps
 * with it; the source names its display, so it outlives a change of the shown one.
 */
#include "game/production/kitchen_display.h"

#include <algorithm>

#include "game/core/provided.h"
#include "game/items/save_manager.h"
#include "game/production/area_kitchen.h"
#include "game/production/item_display_slot.h"
#include "game/ui/main/area_manager.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/widgets/ui_services.h"

ENGINE_REGISTER(Kitchen_Display) {
    t.Field("m_refrigeratorBackGround", &Kitchen_Display::m_refrigeratorBackGround);
    t.Field("m_displayItems", &Kitchen_Display::m_displayItems);
    t.Field("m_ChangeAnim", &Kitchen_Display::m_ChangeAnim);
    t.Field("m_iDisplayIndex", &Kitchen_Display::m_iDisplayIndex, false);
    t.Field("m_isRelocateMode", &Kitchen_Display::m_isRelocateMode, false);
    t.Field("m_isRefridgeBuy", &Kitchen_Display::m_isRefridgeBuy, false);
    t.Field("m_iUseShelfCount", &Kitchen_Display::m_iUseShelfCount, false);
}

namespace {

constexpr const char* kRelocateHowTo = "Howto_ItemRe";

void Toast(const char* code) { PopupManager::instance()->Initiate_ToastPopup(code); }

// A name the item table lacks counts as not owned.
bool Owned(const char* variableName) {
    const ItemManager::ItemInfoPtr item = ItemManager::instance()->Get_ItemInfo(std::string(variableName));
    return item && item->m_iItemCount > 0;
}

bool IsShelf(int display) { return display >= 0 && display < Kitchen_Display::kShelfCount; }

}  // namespace

bool Kitchen_Display::IsRefrigeratedOnly(const ItemManager::ItemInfo& info) {
    return info.m_strSubInfo == "fruit" || info.m_strVariableName == "Whippedcream" ||
           info.m_strVariableName == "Milk";
}

// Code 0 and unknown codes are not cold, so an empty slot can trade places with a shelf slot
// freely.
bool Kitchen_Display::ColdOnly(int code) {
    if (code == 0) return false;
    const ItemManager::ItemInfoPtr info = ItemManager::instance()->Get_ItemInfo(code);
    return info && IsRefrigeratedOnly(*info);
}

// ---- life cycle --------------------------------------------------------------------

void Kitchen_Display::Awake() {
    if (!m_areaKitchen) m_areaKitchen = gameObject()->GetComponentInParent<Area_Kitchen>(true);
    // Slots found this way get their index from the order of the search, and that index is also
    // their position in the record.
    if (m_displayItems.empty())
        for (Item_DisplaySlot* slot : gameObject()->GetComponentsInChildren<Item_DisplaySlot>(true))
            m_displayItems.emplace_back(slot);
}

void Kitchen_Display::OnEnable() {
    if (engine::Animator* anim = m_ChangeAnim.get()) anim->SetSpeed(0.0f);
}

void Kitchen_Display::Start() {
    Initiate_Display(0);
    // The higher upgrade wins by itself: owning item_addtea2 gives 3 shelves even without
    // item_addtea1, and owning neither gives 1.
    m_iUseShelfCount = Owned("item_addtea2") ? 3 : Owned("item_addtea1") ? 2 : 1;
    m_isRefridgeBuy = Owned("machine_refridgerator");
}

// ---- records -----------------------------------------------------------------------

std::vector<int> Kitchen_Display::Record(int display) {
    std::vector<int> codes = SaveManager::instance()->Get_KichenDisplayInfo(display);
    // Callers index 0 to 11 without checking, so the copy must have exactly twelve codes. A saved
    // record of 10 codes gains two zeros, and codes past the twelfth are cut off.
    codes.resize(m_iSlotCount, 0);
    return codes;
}

void Kitchen_Display::Write(int display, const std::vector<int>& codes) {
    SaveManager::instance()->Save_KichenDisplayInfo(display, codes);
}

Item_DisplaySlot* Kitchen_Display::Slot(int index) const {
    // The list can hold fewer than twelve slots, so both bounds are tested. The result can still
    // be null when a handle has lost its slot, and callers have to check it.
    if (index < 0 || index >= m_iSlotCount || static_cast<size_t>(index) >= m_displayItems.size()) return nullptr;
    return m_displayItems[static_cast<size_t>(index)].get();
}

void Kitchen_Display::ForEachSlot(const std::function<void(Item_DisplaySlot&)>& step) const {
    for (const engine::Handle<Item_DisplaySlot>& handle : m_displayItems)
        if (Item_DisplaySlot* slot = handle.get()) step(*slot);
}

// ---- showing -----------------------------------------------------------------------

void Kitchen_Display::Initiate_Display(int iIndex) {
    // An index out of range is pulled to the nearest display: -1 shows display 0 and 7 shows
    // display 4.
    m_iDisplayIndex = std::clamp(iIndex, 0, kDisplayCount - 1);
    const std::vector<int> codes = Record(m_iDisplayIndex);
    if (engine::GameObject* cold = m_refrigeratorBackGround.get()) cold->SetActive(!IsShelf(m_iDisplayIndex));
    Area_Kitchen* kitchen = m_areaKitchen.get();
    for (int i = 0; i < m_iSlotCount; ++i) {
        Item_DisplaySlot* slot = Slot(i);
        if (!slot) continue;
        slot->Set_Index(i);
        slot->Initialize(codes[static_cast<size_t>(i)]);
        // Reads the code back from the slot, not from the record, because Initialize leaves 0 for
        // a code the item table lacks. The slots are reused for each display, so the used mark is
        // worked out anew from what the cup holds.
        slot->SetUSED(kitchen && slot->ITEM_CODE() != 0 && kitchen->Manufactory_Contain(slot->ITEM_CODE()));
    }
    // A second pass, so that drawing starts only after the codes and used marks of the whole
    // display are set.
    ForEachSlot([](Item_DisplaySlot& slot) { slot.Refresh(); });
    if (!m_isRelocateMode) return;
    Set_AllAddButton(true);
    if (m_pairRelocate_Sour) {
        Set_AllAddButton(false);
        // The source may lie on another display. Its index must not mark the slot that happens to
        // have the same position here.
        if (m_pairRelocate_Sour->display == m_iDisplayIndex)
            if (Item_DisplaySlot* source = Slot(m_pairRelocate_Sour->slot)) source->Select_Active(true);
    }
    ForEachSlot([](Item_DisplaySlot& slot) { slot.Set_AddButton(); });
}

// Redraws from the record, then writes the record back from what the slots
// could show, so a code the item table lacks becomes 0.
void Kitchen_Display::Refresh() {
    Initiate_Display(m_iDisplayIndex);
    std::vector<int> codes = Record(m_iDisplayIndex);
    // Only slots that exist overwrite their code; a position without a slot keeps what the record
    // had.
    for (int i = 0; i < m_iSlotCount; ++i)
        if (Item_DisplaySlot* slot = Slot(i)) codes[static_cast<size_t>(i)] = slot->ITEM_CODE();
    Write(m_iDisplayIndex, codes);
    if (Area_Kitchen* kitchen = m_areaKitchen.get()) kitchen->Refresh_Names();
}

void Kitchen_Display::Set_Names(bool isDisplay) {
    ForEachSlot([isDisplay](Item_DisplaySlot& slot) { slot.Set_Name(isDisplay); });
}

void Kitchen_Display::Set_AllAddButton(bool isActive) {
    ForEachSlot([isActive](Item_DisplaySlot& slot) { slot.Set_AddCollider(isActive); });
}

void Kitchen_Display::Set_AllButton(bool isActive) {
    ForEachSlot([isActive](Item_DisplaySlot& slot) {
        slot.Set_AddCollider(isActive);
        slot.Set_CancleCollider(isActive);
    });
}

// ---- taps and swaps ----------------------------------------------------------------

bool Kitchen_Display::DisplaySlot_Clicked(Item_DisplaySlot& slot) {
    if (!m_isRelocateMode) {
        Area_Kitchen* kitchen = m_areaKitchen.get();
        // The kitchen's answer decides: a refused tap leaves the slot out of the list of used ones
        // and turns the add buttons back on.
        if (!kitchen || !kitchen->DisplaySlot_Clicked(slot)) {
            Set_AllAddButton(true);
            return false;
        }
        Set_AllAddButton(false);
        // Remembered so that Reset_Display can clear the used mark of the tapped slots later.
        m_listUse.push_back(engine::Handle<Item_DisplaySlot>(&slot));
        return true;
    }
    const SlotRef here{m_iDisplayIndex, slot.INDEX()};
    if (!m_pairRelocate_Sour) {
        m_pairRelocate_Sour = here;
        Set_AllAddButton(false);
        slot.Select_Active(true);
        return true;
    }
    // Tapping the source again swaps it with itself, which ends the selection.
    Change_Display_Menu(*m_pairRelocate_Sour, here);
    Set_AllAddButton(true);
    return true;
}

// Swaps two slots, on one display or across two. References out of range or a refused swap change
// no code, but the selection still ends and the display is redrawn.
void Kitchen_Display::Change_Display_Menu(SlotRef source, SlotRef destination) {
    const auto inRange = [](const SlotRef& r) {
        return r.display >= 0 && r.display < kDisplayCount && r.slot >= 0 && r.slot < m_iSlotCount;
    };
    if (inRange(source) && inRange(destination)) {
        std::vector<int> from = Record(source.display);
        const size_t s = static_cast<size_t>(source.slot), d = static_cast<size_t>(destination.slot);
        // One display needs one shared copy. With two copies, swapping code 10 in slot 2 with code
        // 20 in slot 5 would leave 20 in both slots of the first copy and 10 in both slots of the
        // second, and the later write would lose code 20.
        if (source.display == destination.display) {
            std::swap(from[s], from[d]);
            Write(source.display, from);
        } else {
            std::vector<int> to = Record(destination.display);
            // A swap moves two ingredients, so both directions are tested. Moving tea from display
            // 0 onto milk on display 3 passes the first test, but the second sees milk going to a
            // shelf and refuses.
            const bool warms = (IsShelf(destination.display) && ColdOnly(from[s])) ||
                               (IsShelf(source.display) && ColdOnly(to[d]));
            if (warms) {
                Toast("toast_0196");
            } else {
                std::swap(from[s], to[d]);
            }
            Write(source.display, from);
            Write(destination.display, to);
        }
    }
    // Has to come before Refresh, which would otherwise select the old source again while
    // relocation mode is on.
    ClearSource();
    Refresh();
}

void Kitchen_Display::Change_Display_Menu(int iIndexSour, int iIndexDest) {
    Change_Display_Menu(SlotRef{m_iDisplayIndex, iIndexSour}, SlotRef{m_iDisplayIndex, iIndexDest});
}

// The source slot falls back to its used state instead of simply being deselected, so an
// ingredient that is in the cup keeps its mark. A source on another display has no slot on show
// and is only forgotten.
void Kitchen_Display::ClearSource() {
    if (m_pairRelocate_Sour && m_pairRelocate_Sour->display == m_iDisplayIndex)
        if (Item_DisplaySlot* source = Slot(m_pairRelocate_Sour->slot)) source->Select_Active(source->USED());
    m_pairRelocate_Sour.reset();
}

void Kitchen_Display::Reset_Display() {
    for (const engine::Handle<Item_DisplaySlot>& handle : m_listUse)
        if (Item_DisplaySlot* slot = handle.get()) slot->SetUSED(false);
    m_listUse.clear();
}

// Reaches only the display on show; others get their marks from Initiate_Display when they are
// opened.
void Kitchen_Display::Select_By_ItemCode(int iItemCode, bool isSelect) {
    ForEachSlot([&](Item_DisplaySlot& slot) {
        if (slot.ITEM_CODE() == iItemCode) slot.SetUSED(isSelect);
    });
}

// ---- placement ---------------------------------------------------------------------

bool Kitchen_Display::Is_Contain(int iItemCode) {
    // Zero marks a free slot, so searching for it would find free space, not an ingredient.
    if (iItemCode == 0) return false;
    for (int display = 0; display < kDisplayCount; ++display) {
        const std::vector<int> codes = Record(display);
        if (std::find(codes.begin(), codes.end(), iItemCode) != codes.end()) return true;
    }
    return false;
}

// Fills the lowest free position and writes the record, but does not redraw; the caller has to
// call Refresh.
bool Kitchen_Display::PlaceFirstFree(int display, int code) {
    std::vector<int> codes = Record(display);
    const auto free = std::find(codes.begin(), codes.end(), 0);
    if (free == codes.end()) return false;
    *free = code;
    Write(display, codes);
    return true;
}

// Takes an ingredient off its display or places it automatically. The caller picks shelf or
// refrigerator through isRefrige, and the cold rule is not tested here, so a cold ingredient needs
// isRefrige set.
bool Kitchen_Display::Setting_Display_Menu(int iItemCode, bool isSetting, bool isRefrige) {
    if (!isSetting) {
        for (int display = 0; display < kDisplayCount; ++display) {
            std::vector<int> codes = Record(display);
            const auto found = std::find(codes.begin(), codes.end(), iItemCode);
            if (found == codes.end()) continue;
            *found = 0;
            Write(display, codes);
            Refresh();
            return true;
        }
        Refresh();
        return false;
    }
    // Keeps each ingredient on at most one slot of all five displays, which is why removal can
    // stop at its first find.
    if (iItemCode == 0 || Is_Contain(iItemCode)) return false;
    bool placed = false;
    if (isRefrige) {
        // Display 4 is only ever filled by hand.
        if (!m_isRefridgeBuy) return false;
        placed = PlaceFirstFree(static_cast<int>(Display::Refrigerator), iItemCode);
        Refresh();
        return placed;
    }
    // Tries the unlocked shelves in order and stops at the first with room: with a count of 2,
    // display 1 is tried only when display 0 is full, and display 2 is not tried.
    for (int display = 0; display < std::min(m_iUseShelfCount, kShelfCount) && !placed; ++display)
        placed = PlaceFirstFree(display, iItemCode);
    if (placed) Refresh();
    return placed;
}

bool Kitchen_Display::Display_Menu(int index, int iItemCode) {
    if (IsShelf(m_iDisplayIndex) && ColdOnly(iItemCode)) {
        Toast("toast_0196");
        return false;
    }
    if (index < 0 || index >= m_iSlotCount) return false;
    std::vector<int> codes = Record(m_iDisplayIndex);
    // An occupied slot keeps its ingredient and the answer is still true, so true does not prove
    // that this code was placed.
    if (codes[static_cast<size_t>(index)] != 0) return true;
    codes[static_cast<size_t>(index)] = iItemCode;
    Write(m_iDisplayIndex, codes);
    Refresh();
    return true;
}

// ---- relocation mode ---------------------------------------------------------------

bool Kitchen_Display::Set_ReLocateMode() {
    // Flipped before the branch, because Relocate_Off redraws and Initiate_Display must already
    // see the mode as off.
    m_isRelocateMode = !m_isRelocateMode;
    if (m_isRelocateMode) {
        Relocate_On();
    } else {
        Relocate_Off();
    }
    return m_isRelocateMode;
}

// Rearranging holds the kitchen: no moving away and no customers meanwhile.
void Kitchen_Display::Relocate_On() {
    SaveManager* save = SaveManager::instance();
    if (save->CanDisplay_HowTo(SaveManager::AREA::ITEM_RE)) {
        save->Save_DisplayHowTo(SaveManager::AREA::ITEM_RE);
        PopupManager::instance()->Display_HowTo_first(kRelocateHowTo);
    }
    Toast("toast_0004");
    AreaManager::instance()->SetMOVEABLE(false);
    Provided<HallService>::Get().SetHallOpen(false);
    ForEachSlot([](Item_DisplaySlot& slot) { slot.Set_RelocateMode(true); });
    if (Area_Kitchen* kitchen = m_areaKitchen.get()) kitchen->Reset_Display();
}

void Kitchen_Display::Relocate_Off() {
    Toast("system_0225");
    AreaManager::instance()->SetMOVEABLE(true);
    Provided<HallService>::Get().SetHallOpen(true);
    ForEachSlot([](Item_DisplaySlot& slot) { slot.Set_RelocateMode(false); });
    // Drops a source picked without a second tap. If it stayed, the first tap of the next
    // relocation would count as a destination and swap at once.
    ClearSource();
    Initiate_Display(m_iDisplayIndex);
}
