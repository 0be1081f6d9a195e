#pragma once
// One entry of the note book's tea and doll pages: a tea or set doll with a
// found flag, a stored custom doll, or an empty doll place. The entry clone
// carries its face as children: "Unknown" while not found, "Picture" (the
// drink), "Doll" (a doll skeleton), "Silhouette" (an empty place) and
// "NewIcon". A tap on a found entry shows it in the book's detail popup.
//
// How it fails: a code the item table lacks gives an entry without an item,
// drawn as an empty place; a doll that cannot be dressed keeps its previous
// picture (one log line).
#include <array>
#include <optional>
#include <string>

#include "engine/core/engine.h"
#include "game/items/item_manager.h"
#include "game/items/save_manager.h"

class ItemPopupUI;

class BookItem : public engine::Component {
    ENGINE_COMPONENT(BookItem, engine::Component)
public:
    using DollRecord = std::optional<SaveManager::SaveDollInfo>;

    void SetItemInfo(int code, bool found);
    void SetItemInfo(const DollRecord& doll, bool found);
    // A doll place by slot key; the record is read from the save, and an
    // emptied slot (head code 0) counts as not found.
    void SetSlot(const std::string& slotKey);
    void ResetState();
    void UpdateUIState();
    bool IsFounded() const { return m_isFounded; }
    const ItemManager::ItemInfoPtr& Item() const { return m_item; }
    const DollRecord& DOLLINFO() const { return m_info; }
    const std::string& SlotKey() const { return m_slotKey; }
    int ItemCode() const { return m_item ? m_item->m_iItemCode : 0; }
    bool IsTea() const { return m_item && m_item->m_strCategory == "Tea"; }

    // A tap on the entry's button: shows a found entry in the detail popup.
    void BindButton();
    void OnClick();

private:
    void Dress();

    ItemManager::ItemInfoPtr m_item;
    DollRecord m_info;
    std::string m_slotKey;
    bool m_isFounded = false;
};

namespace book {
// A set doll's papers, tail, leg, body, head, ear: names, their item codes
// (0 for a paper the table lacks) and first tints ("" without one).
struct DollPapers {
    std::array<std::string, 5> names;
    std::array<int, 5> codes{};
    std::array<std::string, 5> tints;
};
DollPapers PapersOf(const ItemManager::ItemInfo& doll);
// A stored doll counts only while its head part is set.
bool HoldsDoll(const BookItem::DollRecord& doll);
// The detail popup of the book that holds `c`; null outside a book.
ItemPopupUI* DetailPopupOf(const engine::Component* c);
// Shows the detail popup of the book that holds `page` (when hidden) with
// `entry`; with no entry the popup is left as it was.
void ShowInDetailPopup(const engine::Component* page, const BookItem* entry);
void HideDetailPopup(const engine::Component* page);
// Shows or hides a direct or deeper child by path; nothing when it is missing.
void SetChildShown(engine::GameObject* go, const char* child, bool shown);
}  // namespace book
