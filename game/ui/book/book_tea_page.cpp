/*
 * Builds the tea page's list of entries and rebuilds it whenever a filter is chosen. Enabling the
 * page always starts with the unfiltered list. Each choice runs one chain: recolour the filter
 * labels, destroy the old clones, build new ones from the recipes and the save, then show the
 * first clone in the detail popup. The recipes are kept once loaded, while the entries and clones
 * are replaced on every choice. The new marks come from the UI manager's list, which is emptied
 * when the page is disabled, so they last through filter changes but not past leaving the page.
 */
#include "game/ui/book/book_tea_page.h"

#include <algorithm>

#include "game/core/json_manager.h"
#include "game/items/save_manager.h"
#include "game/ui/book/book_item.h"
#include "game/ui/main/ui_manager.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/widgets/constant.h"

ENGINE_REGISTER(ItemListBookUI) {
    t.Field("m_itemSlot", &ItemListBookUI::m_itemSlot);
    t.Field("m_itemRoot", &ItemListBookUI::m_itemRoot);
    t.Field("m_scrollBar", &ItemListBookUI::m_scrollBar);
    t.Field("m_allButtonText", &ItemListBookUI::m_allButtonText);
    t.Field("m_iceButtonText", &ItemListBookUI::m_iceButtonText);
    t.Field("m_hotButtonText", &ItemListBookUI::m_hotButtonText);
    engine::DeclareMethod(t, "OnClick_All", &ItemListBookUI::OnClick_All);
    engine::DeclareMethod(t, "OnClick_Ice", &ItemListBookUI::OnClick_Ice);
    engine::DeclareMethod(t, "OnClick_Hot", &ItemListBookUI::OnClick_Hot);
}

namespace {

using book::SetChildShown;

void SetLabel(engine::Text* label, const char* code) {
    if (label) label->SetText(PopupManager::instance()->GetOutputContext(code));
}

}  // namespace

void ItemListBookUI::OnEnable() {
    SetLabel(m_allButtonText.get(), "system_0136");
    SetLabel(m_iceButtonText.get(), "system_0351");
    SetLabel(m_hotButtonText.get(), "system_0350");
    OnClick_All();
}

void ItemListBookUI::OnDisable() {
    // A tea counts as new only the first time its page is seen.
    UIManager::instance()->Clear_NewItemCodeList();
    ClearItemBook();
    book::HideDetailPopup(this);
}

// The order matters: ChangeColor_Default reads m_kind, and Set_Items appends to m_itemBookList, so
// the old clones must be gone first. With no clones the detail popup is not updated here.
void ItemListBookUI::Choose(const std::string& kind) {
    m_kind = kind;
    ChangeColor_Default();
    ClearItemBook();
    Set_Items(kind);
    if (!m_itemBookList.empty())
        if (engine::GameObject* first = m_itemBookList.front().get())
            book::ShowInDetailPopup(this, first->GetComponent<BookItem>());
}

void ItemListBookUI::ChangeColor_Default() {
    // Anything but "Ice" or "Hot" counts as the unfiltered list, including the empty kind that
    // OnClick_All passes.
    engine::Text* chosen = m_kind == "Ice"   ? m_iceButtonText.get()
                           : m_kind == "Hot" ? m_hotButtonText.get()
                                             : m_allButtonText.get();
    for (engine::Text* label : {m_allButtonText.get(), m_iceButtonText.get(), m_hotButtonText.get()})
        if (label) label->SetColor(label == chosen ? Constant::g_colDarkMain : Constant::g_colGrey);
}

void ItemListBookUI::LoadJsonData() {
    // Set before the read, so a missing table is tried and logged once for this page and not again
    // on every filter change.
    m_loaded = true;
    const std::optional<engine::Json> table = JsonManager::instance()->Get_JsonData(book::kRecipeTable, true);
    if (!table) {
        engine::Debug::LogWarning(std::string("ItemListBookUI: no ") + book::kRecipeTable + "; the tea page is empty");
        return;
    }
    m_recipes = book::ReadTeaRecipes(*table);
}

void ItemListBookUI::Set_Items(const std::string& kind) {
    if (!m_loaded) LoadJsonData();
    SaveManager* save = SaveManager::instance();
    // The save is asked for each rebuild, so a tea recorded since the last choice shows as found
    // without reloading the recipes.
    m_entries = book::TeaEntries(m_recipes, book::TeaFilterOf(kind),
                                 [save](int code) { return save->Book_Contain("Tea", code); });
    const std::vector<int>& news = UIManager::instance()->NewItemCodes();
    // An index into the filtered entries, not an item code. With entries 11, 12, 13 and new codes
    // 13, 12 it becomes 1, because the order of the entries decides, not the order of the news.
    std::optional<int> firstNew;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const bool isNew = std::find(news.begin(), news.end(), m_entries[i].code) != news.end();
        if (isNew && !firstNew) firstNew = static_cast<int>(i);
        AddEntry(m_entries[i], isNew);
    }
    if (firstNew) Move_ItemPos(*firstNew);
}

void ItemListBookUI::AddEntry(const book::BookEntry& entry, bool isNew) {
    engine::GameObject* slot = m_itemSlot.get();
    if (!slot) return;
    // Without a root of its own the list grows directly under the page.
    engine::Transform* root = m_itemRoot.get() ? m_itemRoot.get() : transform();
    engine::GameObject* clone = engine::Instantiate(slot, root);
    clone->SetName("Entry_" + std::to_string(entry.code));
    clone->SetActive(true);
    BookItem* item = clone->GetComponent<BookItem>();
    if (!item) item = clone->AddComponent<BookItem>();
    item->SetItemInfo(entry.code, entry.found);
    item->BindButton();
    SetChildShown(clone, "NewIcon", isNew);
    // A tea the item table lacks still reads as not yet served.
    SetChildShown(clone, "Unknown", !entry.found);
    m_itemBookList.push_back(clone);
}

void ItemListBookUI::ClearItemBook() {
    // A handle that no longer leads to an object is skipped, and the list is emptied either way.
    for (const auto& entry : m_itemBookList)
        if (engine::GameObject* go = entry.get()) engine::Destroy(go);
    m_itemBookList.clear();
}

// The index counts within the current filter, so m_entries must already hold the list being shown.
// The bar stays where it is when ScrollValueFor gives no value.
void ItemListBookUI::Move_ItemPos(int index) {
    auto* page = dynamic_cast<engine::RectTransform*>(transform());
    const float width = page ? page->width() : 0.0f;
    const std::optional<float> value = book::ScrollValueFor(width, static_cast<int>(m_entries.size()), index);
    if (engine::Scrollbar* bar = m_scrollBar.get(); bar && value) bar->SetValue(*value);
}
