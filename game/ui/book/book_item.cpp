/*
 * Turns an item code, a doll record or a slot key into the face of one book entry, and passes taps
 * on to the detail popup. The setters store the source and the found flag, then UpdateUIState
 * dresses a found entry and switches its child objects. The table item and the doll record exclude
 * each other: each SetItemInfo overload clears the other one, and later steps branch on which is
 * present. The helpers in book are shared with the pages and find the popup by walking up to the
 * enclosing book.
 */
#include "game/ui/book/book_item.h"

#include <exception>
#include <vector>

#include "game/core/provided.h"
#include "game/core/resource_manager.h"
#include "game/ui/book/book_pages.h"
#include "game/ui/book/book_services.h"
#include "game/ui/book/item_popup_ui.h"
#include "game/ui/book/ui_book.h"
#include "game/ui/popups/reward_services.h"

ENGINE_REGISTER(BookItem) { engine::DeclareMethod(t, "OnClick", &BookItem::OnClick); }

namespace book {

// The order of the tests matters: the record must exist before its parts are read, and the list
// must have an element before index 0 is.
bool HoldsDoll(const BookItem::DollRecord& doll) {
    return doll && !doll->m_iPartsCodes.empty() && doll->m_iPartsCodes[0] != 0;
}

void SetChildShown(engine::GameObject* go, const char* child, bool shown) {
    if (!go) return;
    if (engine::Transform* t = go->transform()->Find(child)) t->gameObject()->SetActive(shown);
}

ItemPopupUI* DetailPopupOf(const engine::Component* c) {
    UI_Book* book = c ? c->GetComponentInParent<UI_Book>(true) : nullptr;
    engine::GameObject* popup = book ? book->m_itemInfoPopup.get() : nullptr;
    return popup ? popup->GetComponent<ItemPopupUI>() : nullptr;
}

void ShowInDetailPopup(const engine::Component* page, const BookItem* entry) {
    ItemPopupUI* popup = DetailPopupOf(page);
    if (!popup || !entry) return;
    // Switched on before Init, so that Init fills a popup that is already active.
    if (!popup->gameObject()->activeSelf()) popup->gameObject()->SetActive(true);
    popup->Init(entry);
}

void HideDetailPopup(const engine::Component* page) {
    if (ItemPopupUI* popup = DetailPopupOf(page)) popup->gameObject()->SetActive(false);
}

DollPapers PapersOf(const ItemManager::ItemInfo& doll) {
    DollPapers papers;
    papers.names = PaperNames(doll.m_strVariableName);
    for (size_t i = 0; i < papers.names.size(); ++i) {
        const ItemManager::ItemInfoPtr paper = ItemManager::instance()->Get_ItemInfo(papers.names[i]);
        // A missing paper leaves code 0 and an empty tint at its own index, so names, codes and
        // tints still line up.
        if (!paper) continue;
        papers.codes[i] = paper->m_iItemCode;
        if (!paper->m_colTint.empty()) papers.tints[i] = paper->m_colTint.front();
    }
    return papers;
}

}  // namespace book

namespace {

engine::GameObject* Child(engine::GameObject* go, const char* name) {
    engine::Transform* t = go->transform()->Find(name);
    return t ? t->gameObject() : nullptr;
}

}  // namespace

void BookItem::SetItemInfo(int code, bool found) {
    m_item = ItemManager::instance()->Get_ItemInfo(code);
    m_info.reset();
    m_slotKey.clear();
    m_isFounded = found;
    UpdateUIState();
}

void BookItem::SetItemInfo(const DollRecord& doll, bool found) {
    m_item.reset();
    m_info = doll;
    // Without a record the former slot key stays, so a later ResetState can still read that slot.
    if (doll) m_slotKey = doll->m_strSlotKey;
    m_isFounded = found;
    UpdateUIState();
}

// Meant for an entry without a table item, since ResetState rebuilds from the item first and would
// not look at the key.
void BookItem::SetSlot(const std::string& slotKey) {
    m_slotKey = slotKey;
    ResetState();
}

void BookItem::ResetState() {
    if (m_item) {
        SetItemInfo(m_item->m_iItemCode, m_isFounded);
        return;
    }
    m_info = m_slotKey.empty() || book::IsEmptySlotKey(m_slotKey)
                 ? DollRecord{}
                 : SaveManager::instance()->Get_SaveDollInfo(m_slotKey);
    m_isFounded = book::HoldsDoll(m_info);
    // Dropping an emptied record makes UpdateUIState draw the place as "Silhouette" and not as
    // "Unknown", which needs an item or a record.
    if (!m_isFounded) m_info.reset();
    UpdateUIState();
}

// Exactly one face is shown when the entry has a source: a found tea gives "Picture", a found set
// or custom doll "Doll", one not yet found "Unknown". Dressing comes before the children are
// switched, so the new look is set by the time it is shown.
void BookItem::UpdateUIState() {
    engine::GameObject* go = gameObject();
    const bool tea = IsTea();
    const bool doll = (m_item && !tea) || m_info;
    if (m_isFounded) Dress();
    book::SetChildShown(go, "Unknown", !m_isFounded && (m_item || m_info));
    book::SetChildShown(go, "Silhouette", !m_item && !m_info);
    book::SetChildShown(go, "Picture", m_isFounded && tea);
    book::SetChildShown(go, "Doll", m_isFounded && doll);
}

void BookItem::Dress() {
    engine::GameObject* go = gameObject();
    if (IsTea()) {
        if (engine::GameObject* picture = Child(go, "Picture"))
            if (auto* image = picture->GetComponent<engine::Image>())
                image->SetSprite(ResourceManager::instance()->Get_Sprite(ResourceManager::ATLAS::Item_Kitchen,
                                                                         m_item->m_strMainSpriteName));
        return;
    }
    engine::GameObject* dollObject = Child(go, "Doll");
    auto* spine = dollObject ? dollObject->GetComponent<engine::SkeletonGraphic>() : nullptr;
    if (!spine) return;
    // Dressing reads parts the skeleton may lack; the entry keeps its previous picture.
    try {
        if (m_info) {
            Provided<DollDressing>::Get().Set_Doll_withSpine(*m_info, spine);
        } else if (m_item) {
            // The names and tints go in as two lists matched by position; a paper without a tint
            // still fills its place with an empty string.
            const book::DollPapers papers = book::PapersOf(*m_item);
            Provided<DollDressing>::Get().Set_Doll_withSpine({papers.names.begin(), papers.names.end()},
                                                             {papers.tints.begin(), papers.tints.end()}, spine);
        }
    } catch (const std::exception& ex) {
        engine::Debug::Log("BookItem: doll " + std::to_string(ItemCode()) + " " + m_slotKey +
                           " could not be dressed: " + ex.what());
    }
}

void BookItem::BindButton() {
    if (auto* button = GetComponent<engine::Button>()) button->onClick.AddListener(this, &BookItem::OnClick);
}

void BookItem::OnClick() {
    // The picker is asked before the found check, so it can take a tap on an item not yet found.
    // When it returns true the tap ends here and the popup is not touched. Custom dolls have no
    // table item and skip the picker.
    if (m_item && Provided<BookEntryPicker>::Get().Pick(this, m_item->m_iItemCode)) return;
    if (!m_isFounded) return;
    book::SetChildShown(gameObject(), "NewIcon", false);
    ItemPopupUI* popup = book::DetailPopupOf(this);
    if (!popup) return;
    if (m_item)
        popup->DisplayItemInfo(m_item->m_iItemCode);
    else if (m_info)
        popup->DisplayItemInfo(m_info);
}
