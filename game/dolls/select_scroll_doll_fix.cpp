/*
 * Lists what can be repaired and opens the chosen repair on the page above it. Initialize with
 * keys and item codes adds the saved dolls first and the repair items after them, writing one slot
 * per entry into two parallel vectors. A release reads those vectors at the centred index, starts
 * the page with either a key or an item code, and closes through OnClick_Empty so that the thread
 * panel returns.
 */
#include "game/dolls/select_scroll_doll_fix.h"

#include <algorithm>

#include "engine/math/mathf.h"
#include "game/dolls/item_ui_doll.h"
#include "game/dolls/ui_doll_fix.h"
#include "game/items/save_manager.h"

ENGINE_REGISTER(SelectScroll_DollFix) {
    t.Field("m_entryKeys", &SelectScroll_DollFix::m_entryKeys);
    t.Field("m_entryItems", &SelectScroll_DollFix::m_entryItems);
    engine::DeclareMethod(t, "OnClick_Empty", &SelectScroll_DollFix::OnClick_Empty);
}

// Dividing by n - 1 puts the last entry at the far end: three entries sit at 0, 0.5 and 1. An
// index past the end is held at 1, and a list of one or none never reaches the division.
float SelectScroll_DollFix::SpreadPosition(int i, int n) {
    if (n <= 1 || i <= 0) return 0.0f;
    return std::min(1.0f, static_cast<float>(i) / static_cast<float>(n - 1));
}

UI_DollFix* SelectScroll_DollFix::Page() const { return GetComponentInParent<UI_DollFix>(true); }

// The objects and both vectors are emptied together, because a release trusts that they have
// matching indexes.
void SelectScroll_DollFix::ClearEntries() {
    for (const auto& entry : m_itemObjectList) engine::Destroy(entry);
    m_itemObjectList.clear();
    m_entryKeys.clear();
    m_entryItems.clear();
}

void SelectScroll_DollFix::Initialize(const std::vector<std::string>& keys, const std::vector<int>& itemCodes) {
    ClearEntries();
    gameObject()->SetActive(true);
    m_currentIndex = 0;
    if (engine::Scrollbar* bar = m_scrollbar.get()) bar->SetValue(0.0f);
    SaveManager* save = SaveManager::instance();
    // Keys without a saved record are dropped here, before an entry exists, so they leave no gap
    // in the indexes.
    for (const std::string& key : keys)
        if (save->Get_SaveDollInfo(key)) Init_Doll(key);
    for (int code : itemCodes) Init_Doll(code);
    m_isButtonClick = false;
    // The release that opened the list is no choice: only a press on the list
    // itself arms one (a press left over from the last opening would pick the
    // first entry at once).
    m_indexTmp = -1;
    m_func = nullptr;
}

void SelectScroll_DollFix::Initialize(const std::vector<int>& codes, Func func, UI_Doll_AddButton::BODY_TYPE,
                                      int itemCode) {
    // The two entry vectors stay empty in this mode, so Func_MouseUp finds no entry and opens no
    // repair.
    ClearEntries();
    SelectScroll::Initialize(codes, std::move(func), false);
    // With codes 12, 15 and 18 and `itemCode` 15, the start is 1 and the bar goes to 0.5; a code
    // not in the list starts at 0.
    const auto found = std::find(codes.begin(), codes.end(), itemCode);
    const int start = found == codes.end() ? 0 : static_cast<int>(found - codes.begin());
    m_currentIndex = start;
    if (engine::Scrollbar* bar = m_scrollbar.get())
        bar->SetValue(SpreadPosition(start, static_cast<int>(codes.size())));
}

// Null tells the caller to leave its vectors alone; otherwise the entry is already in the list and
// the caller must push exactly one key and one item code.
engine::GameObject* SelectScroll_DollFix::NewEntry(const std::string& name) {
    engine::GameObject* source = m_itemObject.get();
    engine::GameObject* root = m_root.get();
    if (!source || !root) {
        engine::Debug::Log("SelectScroll_DollFix: no entry template or content row; " + name + " is not listed");
        return nullptr;
    }
    engine::GameObject* entry = engine::Instantiate(source, root->transform());
    entry->SetName(name);
    entry->transform()->SetLocalScale(EntryScale());
    entry->SetActive(true);
    m_itemObjectList.push_back(entry);
    return entry;
}

void SelectScroll_DollFix::Init_Doll(const std::string& key) {
    engine::GameObject* entry = NewEntry("Entry_" + key);
    if (!entry) return;
    if (auto* cell = entry->GetComponent<Item_UI_Doll>()) cell->Initialize_specialDoll_forRepair(key, this);
    // A doll is marked by its key, with 0 filling the item slot.
    m_entryKeys.push_back(key);
    m_entryItems.push_back(0);
}

void SelectScroll_DollFix::Init_Doll(int itemCode) {
    engine::GameObject* entry = NewEntry("Entry_" + std::to_string(itemCode));
    if (!entry) return;
    if (auto* cell = entry->GetComponent<Item_UI_Doll>()) cell->Initialize_forRepair(itemCode, this);
    // The empty key is what marks this entry as a repair item when it is released.
    m_entryKeys.emplace_back();
    m_entryItems.push_back(itemCode);
}

void SelectScroll_DollFix::Func_MouseUp() {
    const int i = m_currentIndex;
    if (i < 0 || i >= static_cast<int>(m_entryKeys.size())) return;
    UI_DollFix* page = Page();
    if (!page) {
        engine::Debug::Log("SelectScroll_DollFix: no repair page above the list; nothing opens");
        return;
    }
    const std::string key = m_entryKeys[static_cast<size_t>(i)];
    if (!key.empty()) {
        const auto doll = SaveManager::instance()->Get_SaveDollInfo(key);
        // The durability is read from the save at the moment of the release; a record gone since
        // the list was built counts as 0.
        page->Init_DollFixUI(UI_DollFix::DOLL_TYPE::SPECIAL, key, {}, {}, doll ? doll->m_hp : 0,
                             UI_DollFix::kMaxDurability);
    } else {
        // A repair item has no saved doll behind it, so its repair starts at durability 0.
        page->Init_DollFixUI(UI_DollFix::DOLL_TYPE::SPECIAL, m_entryItems[static_cast<size_t>(i)], 0,
                             UI_DollFix::kMaxDurability);
    }
    // Runs after the page has been set up, so the thread panel comes back for the repair just
    // opened.
    OnClick_Empty();
}

void SelectScroll_DollFix::OnClick_Empty() {
    if (UI_DollFix* page = Page()) page->Show_ThreadPanel();
    gameObject()->SetActive(false);
}
