/*
 * Rebuilds the doll list from clones of a slot template whenever a filter is picked. Every filter
 * tap goes through Choose, which recolours the labels, drops the old codes and clones, then adds
 * set dolls, custom places or both; the tap handler then passes the first entry to the book's
 * detail popup. Set dolls get their found flag from the save here, while custom places get only a
 * slot key and look up their own record. Disabling the page destroys the clones and hides the
 * popup.
 */
#include "game/ui/book/book_doll_page.h"

#include "game/items/item_manager.h"
#include "game/items/save_manager.h"
#include "game/ui/book/book_item.h"
#include "game/ui/book/book_pages.h"
#include "game/ui/main/ui_manager.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/widgets/constant.h"

ENGINE_REGISTER(DollBookUI) {
    t.Field("m_itemSlot", &DollBookUI::m_itemSlot);
    t.Field("m_itemRoot", &DollBookUI::m_itemRoot);
    t.Field("m_allButtonText", &DollBookUI::m_allButtonText);
    t.Field("m_defineButtonText", &DollBookUI::m_defineButtonText);
    t.Field("m_customButtonText", &DollBookUI::m_customButtonText);
    engine::DeclareMethod(t, "OnClick_All", &DollBookUI::OnClick_All);
    engine::DeclareMethod(t, "OnClick_Define", &DollBookUI::OnClick_Define);
    engine::DeclareMethod(t, "OnClick_Custom", &DollBookUI::OnClick_Custom);
}

namespace {

void SetLabel(engine::Text* label, const char* code) {
    if (label) label->SetText(PopupManager::instance()->GetOutputContext(code));
}

}  // namespace

// Ends on the All filter, so the page does not come back with the filter of its last showing.
void DollBookUI::OnEnable() {
    SetLabel(m_allButtonText.get(), "system_0136");
    SetLabel(m_defineButtonText.get(), "system_0108");
    SetLabel(m_customButtonText.get(), "system_0109");
    OnClick_All();
}

void DollBookUI::OnDisable() {
    UIManager::instance()->Clear_NewItemCodeList();
    ClearItemBook();
    book::HideDetailPopup(this);
}

void DollBookUI::OnClick_All() {
    Choose(FILTER::ALL);
    book::ShowInDetailPopup(this, FirstEntry());
}

void DollBookUI::OnClick_Define() {
    Choose(FILTER::DEFINE);
    book::ShowInDetailPopup(this, FirstEntry());
}

void DollBookUI::OnClick_Custom() {
    Choose(FILTER::CUSTOM);
    // Stored dolls stand before empty places, so the first entry alone tells whether a doll is
    // stored. An empty place has no record and fails HoldsDoll, and the popup is then hidden
    // instead of keeping a doll shown earlier.
    const BookItem* first = FirstEntry();
    if (first && book::HoldsDoll(first->DOLLINFO()))
        book::ShowInDetailPopup(this, first);
    else
        book::HideDetailPopup(this);
}

// The filter is stored first because ChangeColor_Default reads it. The code list is cleared here
// since the custom filter skips AddSetDolls, the step that refills it.
void DollBookUI::Choose(FILTER filter) {
    m_filter = filter;
    ChangeColor_Default();
    m_itemCodeList.clear();
    ClearItemBook();
    if (filter != FILTER::CUSTOM) AddSetDolls();
    if (filter != FILTER::DEFINE) AddCustomDolls();
}

void DollBookUI::ChangeColor_Default() {
    engine::Text* chosen = m_filter == FILTER::DEFINE   ? m_defineButtonText.get()
                           : m_filter == FILTER::CUSTOM ? m_customButtonText.get()
                                                        : m_allButtonText.get();
    for (engine::Text* label : {m_allButtonText.get(), m_defineButtonText.get(), m_customButtonText.get()})
        if (label) label->SetColor(label == chosen ? Constant::g_colDarkMain : Constant::g_colGrey);
}

void DollBookUI::AddSetDolls() {
    m_itemCodeList = ItemManager::instance()->Get_ItemCodes_By_SubInfo("doll", "doll", "spine");
    SaveManager* save = SaveManager::instance();
    for (int code : m_itemCodeList)
        if (BookItem* entry = AddEntry("Entry_" + std::to_string(code)))
            entry->SetItemInfo(code, save->Book_Contain("Doll", code));
}

void DollBookUI::AddCustomDolls() {
    SaveManager* save = SaveManager::instance();
    // The predicate counts a record without a head part as free. SetSlot then reads the save again
    // by key, so the entry holds its own record.
    const auto keys = book::CustomDollKeys(
        [save](const std::string& key) { return book::HoldsDoll(save->Get_SaveDollInfo(key)); }, m_customDollSlotCount);
    for (const std::string& key : keys)
        if (BookItem* entry = AddEntry("Entry_" + key)) entry->SetSlot(key);
}

// Gives null without a slot template, and both callers then skip the entry. The clone is recorded
// in the list so that ClearItemBook can destroy it later.
BookItem* DollBookUI::AddEntry(const std::string& name) {
    engine::GameObject* slot = m_itemSlot.get();
    if (!slot) return nullptr;
    engine::Transform* root = m_itemRoot.get() ? m_itemRoot.get() : transform();
    engine::GameObject* clone = engine::Instantiate(slot, root);
    clone->SetName(name);
    clone->SetActive(true);
    book::SetChildShown(clone, "NewIcon", false);
    m_itemBookList.push_back(clone);
    BookItem* entry = clone->GetComponent<BookItem>();
    if (!entry) entry = clone->AddComponent<BookItem>();
    entry->BindButton();
    return entry;
}

BookItem* DollBookUI::FirstEntry() const {
    for (const auto& entry : m_itemBookList)
        if (engine::GameObject* go = entry.get()) return go->GetComponent<BookItem>();
    return nullptr;
}

void DollBookUI::ClearItemBook() {
    for (const auto& entry : m_itemBookList)
        if (engine::GameObject* go = entry.get()) engine::Destroy(go);
    // Emptied at once so that FirstEntry cannot return an entry of the former filter.
    m_itemBookList.clear();
}

// Set dolls keep the found flag they were built with; custom places read their slot from the save
// again.
void DollBookUI::Update_BookItem() {
    for (const auto& entry : m_itemBookList)
        if (engine::GameObject* go = entry.get())
            if (auto* item = go->GetComponent<BookItem>()) item->ResetState();
}

std::vector<std::string> DollBookUI::EntryNames() const {
    std::vector<std::string> names;
    for (const auto& entry : m_itemBookList)
        if (engine::GameObject* go = entry.get()) names.push_back(go->name());
    return names;
}
