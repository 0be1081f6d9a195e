/*
 * Fills the detail popup from a book entry, an item code or a custom doll record, and acts on taps
 * on what it shows. Init picks the display: items are found through the item table, custom dolls
 * bring their own record, and an entry not yet found gets question marks. Titles, the big icon and
 * the recipe slots are then set separately, with tea ingredients coming from a recipe map filled
 * at creation. The big icon's BookItem doubles as the popup's memory: the delete button and the
 * icon tap read the shown item or doll back from it.
 */
#include "game/ui/book/item_popup_ui.h"

#include "game/core/json_manager.h"
#include "game/items/item_manager.h"
#include "game/items/save_manager.h"
#include "game/ui/book/book_doll_page.h"
#include "game/ui/book/ui_book.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/widgets/item_ui.h"

ENGINE_REGISTER(ItemPopupUI) {
    t.Field("m_bookItem", &ItemPopupUI::m_bookItem);
    t.Field("m_titleText", &ItemPopupUI::m_titleText);
    t.Field("m_itemInfo", &ItemPopupUI::m_itemInfo);
    t.Field("m_dumpButton", &ItemPopupUI::m_dumpButton);
    t.Field("m_recipeSlots", &ItemPopupUI::m_recipeSlots);
    t.Field("m_icon", &ItemPopupUI::m_icon);
    engine::DeclareMethod(t, "OnClick_Dump", &ItemPopupUI::OnClick_Dump);
    engine::DeclareMethod(t, "OnClick_Icon", &ItemPopupUI::OnClick_Icon);
}

namespace {

constexpr const char* kUnknown = "???";
// Half of kSlotCount. Slots 0 to 4 hold a tea's ingredients or a doll's papers, and the thread for
// paper i sits at i + 5, so paper 2 pairs with slot 7.
constexpr size_t kPaperSlots = 5;

// Does nothing when the object already has the wanted state, so callers may repeat a request
// freely.
void SetShown(engine::GameObject* go, bool shown) {
    if (go && go->activeSelf() != shown) go->SetActive(shown);
}

bool IsTeaItem(const ItemManager::ItemInfoPtr& item) { return item && item->m_strCategory == "Tea"; }

}  // namespace

void ItemPopupUI::Awake() { Load_JsonData(); }

void ItemPopupUI::Load_JsonData() {
    m_recipeDic.clear();
    const std::optional<engine::Json> table = JsonManager::instance()->Get_JsonData(book::kRecipeTable, true);
    if (!table) {
        engine::Debug::LogWarning(std::string("ItemPopupUI: no ") + book::kRecipeTable + "; teas show no ingredient");
        return;
    }
    SetRecipes(book::ReadRecipeMaterials(*table));
}

// Replaces the whole map. When two rows share an item code the first one stays, since emplace does
// not overwrite.
void ItemPopupUI::SetRecipes(const std::vector<book::RecipeMaterials>& rows) {
    m_recipeDic.clear();
    for (const book::RecipeMaterials& row : rows) m_recipeDic.emplace(row.itemCode, row);
}

void ItemPopupUI::Init(const BookItem* entry) {
    if (!entry) return;
    // An entry's item is tried before its doll record, and only an entry with neither falls
    // through to the plain unknown display.
    if (const ItemManager::ItemInfoPtr& item = entry->Item()) {
        SetMode(IsTeaItem(item) ? UI_MODE::ITEM : UI_MODE::DOLL, false);
        DisplayItemInfo(item->m_iItemCode);
        // DisplayItemInfo fills the popup as found whatever the entry's state, so this choice has
        // to come after it: for an entry not yet found, ChangeUnknownMode overwrites the name and
        // hides the icon and the recipe.
        if (entry->IsFounded())
            ChangeFoundedMode(item->m_iItemCode);
        else
            ChangeUnknownMode(item);
    } else if (entry->DOLLINFO()) {
        SetMode(UI_MODE::DOLL, true);
        DisplayItemInfo(entry->DOLLINFO());
    } else {
        ChangeUnknownMode(ItemManager::ItemInfoPtr{});
    }
}

void ItemPopupUI::DisplayItemInfo(int code) {
    const ItemManager::ItemInfoPtr item = ItemManager::instance()->Get_ItemInfo(code);
    // A code the item table lacks leaves the popup as it was.
    if (!item) return;
    SetMode(IsTeaItem(item) ? UI_MODE::ITEM : UI_MODE::DOLL, false);
    ChangeFoundedMode(code);
}

void ItemPopupUI::DisplayItemInfo(const BookItem::DollRecord& doll) {
    if (!doll) return;
    SetMode(UI_MODE::DOLL, true);
    ChangeFoundedMode(doll);
}

void ItemPopupUI::SetTexts(const std::string& title, const std::string& info, bool literalTitle) {
    if (engine::Text* text = m_titleText.get()) {
        // Set on every call in both directions, so an item title shown after a custom doll gets
        // its markup back.
        text->SetRichText(!literalTitle);
        text->SetText(title);
    }
    if (engine::Text* text = m_itemInfo.get()) text->SetText(info);
}

void ItemPopupUI::ChangeFoundedMode(int code) {
    const ItemManager::ItemInfoPtr item = ItemManager::instance()->Get_ItemInfo(code);
    if (!item) return;
    SetTexts(item->m_strKorName, item->m_strKorInfo);
    if (BookItem* icon = m_bookItem.get()) icon->SetItemInfo(code, true);
    SetShown(m_icon.get(), true);
    if (IsTeaItem(item))
        SetReceipeSlot_item(code);
    else
        SetReceipeSlot_Doll(code);
}

void ItemPopupUI::ChangeFoundedMode(const BookItem::DollRecord& doll) {
    // The player named this doll: shown as typed, never as markup.
    SetTexts(doll ? doll->m_strDollName : "", "", true);
    if (BookItem* icon = m_bookItem.get()) icon->SetItemInfo(doll, true);
    SetShown(m_icon.get(), true);
    SetReceipeSlot_Doll(doll);
}

// Code 0 stands for no item here. The doll path then hides the icons of all ten slots. The tea
// path finds no recipe under 0 and hides the first five, the others being turned off by SetMode
// for teas.
void ItemPopupUI::ChangeUnknownMode(const ItemManager::ItemInfoPtr& item) {
    SetTexts(kUnknown, kUnknown);
    SetShown(m_icon.get(), false);
    if (item) {
        if (BookItem* icon = m_bookItem.get()) icon->SetItemInfo(item->m_iItemCode, false);
        if (!IsTeaItem(item)) {
            SetReceipeSlot_Doll(0);
            return;
        }
    }
    SetReceipeSlot_item(0);
}

// Leaves the recipe slots untouched, unlike the overload for items.
void ItemPopupUI::ChangeUnknownMode(const BookItem::DollRecord& doll) {
    SetTexts(kUnknown, kUnknown);
    SetShown(m_icon.get(), false);
    if (BookItem* icon = m_bookItem.get()) icon->SetItemInfo(doll, false);
}

// Switches the slot objects themselves, while the icon inside each is shown or hidden by the
// recipe methods. Slots 0 to 4 stay on in both modes, and 5 to 9 only for dolls. The delete button
// needs a doll that is also custom, so a ready-made doll has none.
void ItemPopupUI::SetMode(UI_MODE mode, bool isCustom) {
    SetShown(m_dumpButton.get(), mode == UI_MODE::DOLL && isCustom);
    for (size_t i = 0; i < m_recipeSlots.size(); ++i)
        SetShown(m_recipeSlots[i].get(), i < kPaperSlots || mode == UI_MODE::DOLL);
}

Item_UI* ItemPopupUI::SlotIcon(size_t slot) const {
    engine::GameObject* go = slot < m_recipeSlots.size() ? m_recipeSlots[slot].get() : nullptr;
    engine::Transform* child = go ? go->transform()->Find("Item_UI") : nullptr;
    return child ? child->gameObject()->GetComponent<Item_UI>() : nullptr;
}

void ItemPopupUI::ShowSlotItem(size_t slot, int code) {
    Item_UI* icon = SlotIcon(slot);
    if (!icon) return;
    // Callers pass 0 for an empty slot. A positive code missing from the item table is treated the
    // same way, so Initialize only gets codes that were found.
    const bool shown = code > 0 && ItemManager::instance()->Get_ItemInfo(code);
    SetShown(icon->gameObject(), shown);
    if (shown) icon->Initialize(code, nullptr);
}

// Covers from up to but not including to: HideSlots(0, 5) touches slots 0 to 4.
void ItemPopupUI::HideSlots(size_t from, size_t to) {
    for (size_t i = from; i < to; ++i)
        if (Item_UI* icon = SlotIcon(i)) SetShown(icon->gameObject(), false);
}

void ItemPopupUI::SetReceipeSlot_item(int code) {
    const auto recipe = m_recipeDic.find(code);
    if (recipe == m_recipeDic.end()) {
        HideSlots(0, kPaperSlots);
        return;
    }
    // Each slot of the result is hidden, shows one item, or shows a category where the recipe does
    // not name a single item. Every case sets the visibility again, because the icons are reused
    // from the entry shown before.
    const auto slots = book::TeaRecipeSlots(recipe->second.materials, recipe->second.categories);
    for (size_t i = 0; i < slots.size(); ++i) {
        Item_UI* icon = SlotIcon(i);
        if (!icon) continue;
        switch (slots[i].kind) {
            case book::RecipeSlot::Kind::Hidden: SetShown(icon->gameObject(), false); break;
            case book::RecipeSlot::Kind::Item: ShowSlotItem(i, slots[i].itemCode); break;
            case book::RecipeSlot::Kind::Category:
                SetShown(icon->gameObject(), true);
                icon->InitUI_SubInfo(slots[i].category);
                break;
        }
    }
}

void ItemPopupUI::SetReceipeSlot_Doll(int code) {
    const ItemManager::ItemInfoPtr doll = code > 0 ? ItemManager::instance()->Get_ItemInfo(code) : nullptr;
    if (!doll) {
        HideSlots(0, kSlotCount);
        return;
    }
    const book::DollPapers papers = book::PapersOf(*doll);
    std::vector<book::ThreadTint> threads;
    // A ready-made doll names tints rather than thread codes, so the threads are collected with
    // their first tint for ThreadForTint to match against. A thread without a tint goes in with an
    // empty one.
    for (int thread : ItemManager::instance()->Get_ItemCodes_By_SubCategory("thread", false)) {
        const ItemManager::ItemInfoPtr info = ItemManager::instance()->Get_ItemInfo(thread);
        if (info) threads.push_back({thread, info->m_colTint.empty() ? "" : info->m_colTint.front()});
    }
    for (size_t i = 0; i < kPaperSlots; ++i) {
        ShowSlotItem(i, papers.codes[i]);
        // An empty tint gives code 0 without a search, which hides the thread's slot.
        ShowSlotItem(i + kPaperSlots, papers.tints[i].empty() ? 0 : book::ThreadForTint(threads, papers.tints[i]));
    }
}

void ItemPopupUI::SetReceipeSlot_Doll(const BookItem::DollRecord& doll) {
    if (!doll) {
        HideSlots(0, kSlotCount);
        return;
    }
    // A custom doll stores its codes directly, so no tint matching is needed. Its lists may be
    // shorter than five: with three parts, slots 3 and 4 get code 0 and are hidden.
    for (size_t i = 0; i < kPaperSlots; ++i) {
        ShowSlotItem(i, i < doll->m_iPartsCodes.size() ? doll->m_iPartsCodes[i] : 0);
        ShowSlotItem(i + kPaperSlots, i < doll->m_iThreadCodes.size() ? doll->m_iThreadCodes[i] : 0);
    }
}

void ItemPopupUI::OnClick_Dump() {
    const BookItem* shown = m_bookItem.get();
    if (!shown || !shown->DOLLINFO()) return;
    // Copied before the save is changed, so the log lines below do not depend on the record
    // afterwards.
    const std::string key = shown->DOLLINFO()->m_strSlotKey;
    const std::vector<int> none(kPaperSlots, 0);
    // Deleting means writing an empty doll under the same slot key: no name, and five zeros each
    // for the papers and the threads.
    if (!SaveManager::instance()->Save_DollInfo(key, "", none, none, -1, false)) {
        engine::Debug::LogWarning("ItemPopupUI: the doll in " + key + " could not be deleted");
        // Leaves before the page is refreshed, so a failed save keeps the doll on display.
        return;
    }
    engine::Debug::Log("ItemPopupUI: deleted the doll in " + key);
    UI_Book* book = GetComponentInParent<UI_Book>(true);
    if (DollBookUI* page = book ? book->GetComponentInChildren<DollBookUI>(true) : nullptr) page->OnClick_Custom();
}

void ItemPopupUI::OnClick_Icon() {
    const BookItem* shown = m_bookItem.get();
    if (!shown) return;
    PopupManager* popups = PopupManager::instance();
    // The record is tested first because a custom doll's card is built from its own data. Teas get
    // a stack of cup sprites with their main sprite third, and any other item is shown as a
    // ready-made doll from its paper names and tints.
    if (const BookItem::DollRecord& doll = shown->DOLLINFO()) {
        popups->Initiate_GettingPopupDisplay_Doll(doll->m_strSlotKey, *doll, true);
    } else if (shown->IsTea()) {
        popups->Initiate_GettingPopupDisplay_Tea(shown->ItemCode(),
                                                 {"cup_back", "cup_top", shown->Item()->m_strMainSpriteName, "cup_0"});
    } else if (const ItemManager::ItemInfoPtr& item = shown->Item()) {
        const book::DollPapers papers = book::PapersOf(*item);
        popups->Initiate_GettingPopupDisplay_Doll(item->m_iItemCode, {papers.names.begin(), papers.names.end()},
                                                  {papers.tints.begin(), papers.tints.end()}, true);
    }
}
