/*
 * Turns lists of codes or keys into rows of cloned entries and answers the scroll's callbacks
 * about them. Both Initialize methods destroy the previous entries, clone one per accepted key and
 * keep the clones in m_itemObjectList, so a callback's index is looked up there and never in the
 * caller's list. Centring a banner passes its code to the adventure screen. The chooser first
 * remembers the slot it was opened for; centring a doll then writes into that slot, and releasing
 * the pointer closes the chooser once the slot holds the centred doll.
 */
#include "game/dolls/adventure_lists.h"

#include "game/core/database_manager.h"
#include "game/core/sound_manager.h"
#include "game/dolls/adventure_widgets.h"
#include "game/dolls/item_ui_doll.h"
#include "game/dolls/ui_doll_make.h"
#include "game/dolls/ui_adventure.h"
#include "game/items/save_manager.h"
#include "game/ui/popups/popup_manager.h"

ENGINE_REGISTER(SelectScroll_Adventure) { t.Field("m_ui", &SelectScroll_Adventure::m_ui); }
ENGINE_REGISTER(SelectScroll_SpecialDoll) {
    t.Field("m_slot", &SelectScroll_SpecialDoll::m_slot);
    engine::DeclareMethod(t, "OnClick_Empty", &SelectScroll_SpecialDoll::OnClick_Empty);
}

namespace {

// Destroys a list's entries and forgets them.
void ClearEntries(SelectScroll& list) {
    for (const auto& entry : list.m_itemObjectList)
        if (entry) engine::Destroy(entry.get());
    list.m_itemObjectList.clear();
}

// A fresh entry "Entry_<name>" from the list's template under its content
// row, at scale 1; null (logged) when the list lacks either.
engine::GameObject* NewEntry(SelectScroll& list, const std::string& name) {
    engine::GameObject* source = list.m_itemObject.get();
    engine::GameObject* root = list.m_root.get();
    if (!source || !root) {
        engine::Debug::LogWarning("'" + list.gameObject()->name() + "' has no entry template or content row; " + name +
                                  " is not listed");
        return nullptr;
    }
    engine::GameObject* entry = engine::Instantiate(source, root->transform());
    entry->SetName("Entry_" + name);
    entry->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
    return entry;
}

// The range check comes before the cast to size_t, since a negative index would otherwise become a
// huge one. Callers can pass m_currentIndex even for an empty list and get null.
engine::GameObject* EntryAt(const SelectScroll& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.m_itemObjectList.size())) return nullptr;
    return list.m_itemObjectList[static_cast<size_t>(index)].get();
}

}  // namespace

// ---- the banners -------------------------------------------------------------------------

void SelectScroll_Adventure::OnEnable() {
    // Looked up only when not yet set, so a screen assigned through the registered field is kept.
    if (!m_ui) m_ui = GetComponentInParent<UI_Adventure>(true);
}

void SelectScroll_Adventure::Initialize(const std::vector<std::string>& codes) {
    ClearEntries(*this);
    gameObject()->SetActive(true);
    m_currentIndex = 0;
    for (const std::string& code : codes) {
        engine::GameObject* entry = NewEntry(*this, code);
        if (!entry) continue;
        if (AdventureSlot* banner = entry->GetComponent<AdventureSlot>()) {
            const auto row = DataBaseManager::instance()->Get_AdventureData(code);
            banner->Initialize(code, TextOf(row->Code()));
        }
        entry->SetActive(true);
        m_itemObjectList.push_back(entry);
    }
    m_isButtonClick = false;
    m_isCalculate = true;
}

std::string SelectScroll_Adventure::CodeAt(int index) const {
    engine::GameObject* entry = EntryAt(*this, index);
    AdventureSlot* banner = entry ? entry->GetComponent<AdventureSlot>() : nullptr;
    return banner ? banner->CODE() : std::string();
}

void SelectScroll_Adventure::Func_Center(int index) {
    UI_Adventure* screen = m_ui.get();
    const std::string code = CodeAt(index);
    // Centring the adventure already shown stops here, so the screen is not built again for it.
    if (!screen || code.empty() || code == screen->CURRENT_CODE()) return;
    screen->Init(code);
}

// ---- the special-doll chooser ------------------------------------------------------------

UI_Adventure* SelectScroll_SpecialDoll::Screen() const { return GetComponentInParent<UI_Adventure>(true); }

bool SelectScroll_SpecialDoll::IsShown() const { return gameObject()->activeInHierarchy(); }

void SelectScroll_SpecialDoll::Initialize(const std::vector<std::string>& keys, Adventure_DollSlot* slot) {
    // Stored before anything can fail; Take, Func_MouseUp and OnClick_Empty act on this slot until
    // the next Initialize.
    m_slot = slot;
    ClearEntries(*this);
    m_currentIndex = 0;
    UI_Adventure* screen = Screen();
    for (const std::string& key : keys) {
        const std::optional<SaveManager::SaveDollInfo> doll = SaveManager::instance()->Get_SaveDollInfo(key);
        // Skipped keys leave no gap: with keys A, B, C and B held by the other slot, C becomes
        // entry 1. Positions in keys and in the list therefore differ.
        if (!doll || (screen && screen->IsSelectedDollCode(key))) continue;
        if (screen && !screen->CanSelectDoll(key)) continue;
        engine::GameObject* entry = NewEntry(*this, key);
        if (!entry) continue;
        if (auto* cell = entry->GetComponent<Item_UI_Doll>()) {
            // A worn doll is still listed, in its repair look. Whether it may go is asked when it
            // is centred, by CanGoDoll in Take.
            if (UI_DollMake::Hp::ShowsRepairLook(doll->m_hp))
                cell->Initialize_specialDoll_forRepair(key, this);
            else
                cell->Initialize_specialDoll(key, this, false);
        }
        entry->SetActive(true);
        m_itemObjectList.push_back(entry);
    }
    if (m_itemObjectList.empty()) {
        if (PopupManager* popups = PopupManager::Existing()) popups->Initiate_ToastPopup("system_0152");
        gameObject()->SetActive(false);
        return;
    }
    gameObject()->SetActive(true);
    m_isButtonClick = false;
}

// Reads the key from the cell and falls back on the object's name when there is no cell or its
// code is empty. "Entry_" is six characters, so "Entry_abc" gives "abc"; a name without that
// prefix gives "".
std::string SelectScroll_SpecialDoll::KeyAt(int index) const {
    engine::GameObject* entry = EntryAt(*this, index);
    if (!entry) return {};
    if (auto* cell = entry->GetComponent<Item_UI_Doll>(); cell && !cell->CODE().empty()) return cell->CODE();
    const std::string& name = entry->name();
    return name.rfind("Entry_", 0) == 0 ? name.substr(6) : std::string();
}

void SelectScroll_SpecialDoll::Take(int index) {
    const std::string key = KeyAt(index);
    UI_Adventure* screen = Screen();
    Adventure_DollSlot* slot = m_slot.get();
    if (key.empty() || !screen || !slot) return;
    // A refused doll leaves the slot as it was. The slot's code then differs from the centred key,
    // which keeps the chooser open in Func_MouseUp.
    if (!screen->CanGoDoll(key)) return;
    // Init is skipped for a doll the slot already has, as it would refresh the slot and the
    // screen's buttons for nothing.
    if (slot->CODE() != key) slot->Init(key);
}

void SelectScroll_SpecialDoll::Func_First() { Take(0); }
void SelectScroll_SpecialDoll::Func_Center(int index) { Take(index); }

void SelectScroll_SpecialDoll::Func_CenterSound() {
    if (SoundResource* sound = GetComponentInChildren<SoundResource>(true)) sound->Play_SFXSound(kSound);
}

void SelectScroll_SpecialDoll::Func_MouseUp() {
    Adventure_DollSlot* slot = m_slot.get();
    const std::string key = KeyAt(m_currentIndex);
    // Comparing with the slot's code, not just checking that an entry is centred, makes sure the
    // doll was really taken before the list disappears.
    if (slot && !key.empty() && slot->CODE() == key) gameObject()->SetActive(false);
}

void SelectScroll_SpecialDoll::OnClick_Empty() {
    // UnSelected acts only on a slot without a code. If a doll was taken since the chooser opened,
    // it stays and this merely closes the list.
    if (Adventure_DollSlot* slot = m_slot.get()) slot->UnSelected();
    gameObject()->SetActive(false);
}

void SelectScroll_SpecialDoll::OnDisable() { SelectScroll::OnDisable(); }
