/*
 * Runs one slot of a shop list or the bag: drawing it, answering taps and turning a drag into a
 * placed piece. An Item_Store binds the item first, then hands itself to the ButtonStoreItem
 * beside it, which keeps a handle back and reads the item through it. Price type and price are
 * taken from the shop row at binding time; drawing and dollar or heart purchases both use that
 * copy. Drags pass to the list's scroll view until a preview is pulled out, after which the
 * preview flag decides how the drag ends.
 */
#include "game/shop/store_items.h"

#include <algorithm>
#include <cmath>

#include "engine/text/format.h"
#include "engine/text/text.h"
#include "game/core/resource_manager.h"
#include "game/hall/interior_manager.h"
#include "game/shop/interior_shop.h"
#include "game/shop/inventory_scroll.h"
#include "game/shop/purchase_manager.h"
#include "game/shop/sdk_manager.h"
#include "game/shop/store_manager.h"
#include "game/ui/main/ui_main.h"
#include "game/ui/main/ui_manager.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/widgets/new_icon.h"
#include "game/ui/widgets/object_shown.h"

ENGINE_REGISTER(ButtonStoreItem) {
    t.Field("m_selectMark", &ButtonStoreItem::m_selectMark);
    t.Field("m_itemUI", &ButtonStoreItem::m_itemUI);
    t.Field("m_title", &ButtonStoreItem::m_title);
    t.Field("m_info", &ButtonStoreItem::m_info);
    t.Field("m_count", &ButtonStoreItem::m_count);
    t.Field("m_priceText", &ButtonStoreItem::m_priceText);
    t.Field("m_priceIcon", &ButtonStoreItem::m_priceIcon);
    engine::DeclareMethod(t, "ItemClick_Inven", &ButtonStoreItem::ItemClick_Inven);
    engine::DeclareMethod(t, "ItemClick_Store", &ButtonStoreItem::ItemClick_Store);
}

ENGINE_REGISTER(Item_Store) {}

namespace {
using SHOP_TYPE = ItemManager::SHOP_TYPE;


// The row's price type and first price of that shop; "" and 0 without a row.
std::pair<std::string, int> PriceOf(int itemCode, SHOP_TYPE type) {
    StoreManager* store = StoreManager::instance();
    std::string priceType;
    std::string first;
    if (type == SHOP_TYPE::currency) {
        if (auto row = store->Get_CurrencyShopData(itemCode)) {
            priceType = TextOf(row->Pricetype());
            if (!row->Price().empty()) first = TextOf(row->Price().front());
        }
    } else if (type == SHOP_TYPE::material) {
        // The lookup itself may have turned a past season's row into a heart-priced one, so the
        // price type has to be read from the row it returns.
        if (auto row = store->Get_MateriorShopData(itemCode)) {
            priceType = TextOf(row->Pricetype());
            if (!row->Price().empty()) first = TextOf(row->Price().front());
        }
    } else if (auto row = store->Get_InteriorShopData(itemCode)) {
        priceType = TextOf(row->Pricetype());
        first = TextOf(row->Price());
    }
    int price = 0;
    if (!first.empty() && !engine::TryParseInt(first, price))
        engine::Debug::LogWarning("ButtonStoreItem: price \"" + first + "\" of " + std::to_string(itemCode) +
                                  " is no number; shown as 0");
    return {priceType, price};
}

// The amount goes out negated, as a loss: 300 spent is passed as -300.
void ShowSpent(bool hearts, int amount) {
    if (UI_Main* main = UIManager::instance()->UI_MAIN()) main->Instantiate_Toast(hearts ? "Heart" : "Dollar", -amount);
}
}  // namespace

// ---- ButtonStoreItem ----------------------------------------------------------------

void ButtonStoreItem::Initiate(Item_Store* slot, SHOP_TYPE type) {
    // Slot and type are set before anything is drawn: DrawPrice reads the item's name through
    // m_slot for cash products.
    m_slot = slot;
    m_type = type;
    m_inBag = false;
    const ItemManager::ItemInfoPtr& item = slot->ITEM_INFO();
    if (!item) return;
    // BuyWith charges this stored price without reading the row again, so the sum taken is the one
    // shown until the next binding.
    std::tie(m_priceType, m_price) = PriceOf(item->m_iItemCode, type);
    DrawNames(*item);
    DrawPrice();
    SetSelected(false);
}

void ButtonStoreItem::Initiate(Item_Store* slot) {
    m_slot = slot;
    // m_type keeps its earlier shop, so this flag is what stops a bag slot from being dragged out
    // as an interior piece.
    m_inBag = true;
    const ItemManager::ItemInfoPtr& item = slot->ITEM_INFO();
    if (!item) return;
    DrawNames(*item);
    SetLabel(m_info, item->m_strKorInfo);
    if (engine::Text* price = m_priceText.get()) price->gameObject()->SetActive(false);
    SetSelected(false);
}

void ButtonStoreItem::DrawNames(const ItemManager::ItemInfo& item) {
    if (Item_UI* icon = m_itemUI.get()) icon->Initialize(item.m_iItemCode);
    SetLabel(m_title, item.m_strKorName);
    if (engine::Text* count = m_count.get()) {
        // A negative maximum marks the items whose count the shops never show.
        count->gameObject()->SetActive(item.m_iItemMaxCount >= 0);
        count->SetText(engine::Format("{0:N0}", item.m_iItemCount));
    }
}

void ButtonStoreItem::DrawPrice() {
    engine::Text* text = m_priceText.get();
    if (!text) return;
    // The bag form hides this text, so a button used again for a shop must switch it back on.
    text->gameObject()->SetActive(true);
    std::string icon = "none";
    if (m_priceType == "dollar") {
        text->SetText(engine::FormatMoney(m_price));
        icon = "icon_money";
    } else if (m_priceType == "heart") {
        text->SetText(engine::Format("{0:N0}", m_price));
        icon = "icon_cash";
    } else if (m_priceType == "cash") {
        // The price shown comes from the purchase manager; the number parsed from the row plays no
        // part for cash.
        text->SetText(PurchaseManager::instance()->Get_Pricing(m_slot ? m_slot->ITEM_INFO()->m_strVariableName : ""));
    } else {
        // Price types unknown here, such as the season one before its row turns to hearts, show
        // neither price nor icon.
        text->SetText("");
    }
    if (engine::Image* image = m_priceIcon.get()) {
        image->gameObject()->SetActive(icon != "none");
        if (icon != "none") image->SetSprite(ResourceManager::instance()->Get_Sprite(ResourceManager::ATLAS::Icon, icon));
    }
}

void ButtonStoreItem::ItemClick_Inven() {
    Item_UI* icon = m_itemUI.get();
    const int code = icon ? icon->ITEM_CODE() : 0;
    engine::Debug::Log("ButtonStoreItem: ItemClick_Inven " + std::to_string(code));
    if (auto* badge = GetComponentInChildren<NewIcon>(true)) badge->SetIsActive(false);
    InventoryScroll* bag = GetComponentInParent<InventoryScroll>(true);
    if (!bag) return;
    if (PopupShopInfo* panel = bag->popup()) panel->DisplayInfo_Inven(code);
    // The bag clears its selection first; marking this slot before that could lose the mark again.
    bag->Item_UnselectedMode();
    SetSelected(true);
}

void ButtonStoreItem::ItemClick_Store() {
    Item_Store* slot = m_slot.get();
    if (!slot || !slot->ITEM_INFO()) return;
    engine::Debug::Log("ButtonStoreItem: ItemClick_Store " + std::to_string(slot->ITEM_CODE()));
    switch (m_type) {
    case SHOP_TYPE::material:
        if (PopupShopInfo* panel = StoreManager::instance()->StorePopup()) panel->DisplayItemInfo(slot->ITEM_CODE());
        SetSelected(true);
        break;
    case SHOP_TYPE::currency: Buy_CurrencyItem(); break;
    default: Create_InteriorPiece(); break;
    }
}

// A priced piece may be placed again and again (each copy beyond the owned
// ones waits in the buy list); a free one only while copies are left.
void ButtonStoreItem::Create_InteriorPiece() {
    const ItemManager::ItemInfoPtr& item = m_slot->ITEM_INFO();
    const std::vector<std::string>& types = item->m_strShopType;
    // Guards both ways in, the tap and the drop: an item not listed under "interior" places
    // nothing.
    if (std::find(types.begin(), types.end(), "interior") == types.end()) return;
    auto row = StoreManager::instance()->Get_InteriorShopData(item->m_iItemCode);
    const std::string price = row ? TextOf(row->Price()) : std::string();
    InteriorManager* interior = InteriorManager::instance();
    // A missing row counts as free, like a price of "" or "0". With 3 owned, a free piece is
    // refused once 3 are placed; a priced one passes whatever the count.
    const bool free = price.empty() || price == "0";
    if (free && interior->Get_InteriorCount(item->m_iItemCode) >= item->m_iItemCount) {
        engine::Debug::Log("ButtonStoreItem: every " + item->m_strVariableName + " owned is placed");
        return;
    }
    interior->Create_Interior(item->m_iItemCode, engine::Vector3{0, 0, 0}, false);
}

// Dollars and hearts: grant (a pack's contents, else one), then pay. Paid
// products go through the purchase manager, which grants only on success.
void ButtonStoreItem::Buy_CurrencyItem() {
    const ItemManager::ItemInfoPtr& item = m_slot->ITEM_INFO();
    // Stays false for cash, since no result of BuyProductID is taken here; the refresh below is
    // for purchases settled on the spot.
    bool changed = false;
    if (m_priceType == "dollar" || m_priceType == "heart")
        changed = BuyWith(m_priceType == "heart");
    else if (m_priceType == "cash")
        PurchaseManager::instance()->BuyProductID(item->m_strVariableName);
    else
        engine::Debug::Log("ButtonStoreItem: TODO(shop) price type \"" + m_priceType + "\" is not sold here");
    if (!changed) return;
    StoreManager::instance()->Refresh();
    UIManager::instance()->Refresh();
}

bool ButtonStoreItem::BuyWith(bool hearts) {
    ItemManager* items = ItemManager::instance();
    const ItemManager::ItemInfoPtr& item = m_slot->ITEM_INFO();
    if ((hearts ? items->Heart() : items->Dollar()) < m_price) {
        hearts ? PopupManager::instance()->ShowHeartNoEnoughPop() : PopupManager::instance()->ShowMoneyNoEnoughPop();
        return false;
    }
    // A maximum of 0 or below means no limit here. With a maximum of 5, the fifth can be bought
    // and the sixth is refused without a popup.
    if (item->m_iItemMaxCount >= 1 && item->m_iItemCount >= item->m_iItemMaxCount) return false;
    StoreManager* store = StoreManager::instance();
    // Pack_Item gets the first try; when it answers false, one unit of the item itself is added.
    // If both fail, nothing has been paid yet.
    if (!store->Pack_Item(item->m_iItemCode) && !items->Add_Item(item, 1)) return false;
    // The balance is read again after the grant, so that currency a pack may have added is kept.
    // With 100 held, 500 granted and a price of 30, the result is 570; using the balance from
    // before the grant would lose the 500.
    hearts ? items->SetHeart(items->Heart() - m_price) : items->SetDollar(items->Dollar() - m_price);
    ShowSpent(hearts, m_price);
    PopupManager::instance()->Initiate_ToastPopup("toast_0072");
    store->Init_Popup(item->m_strVariableName, false);
    return true;
}

// ---- dragging ------------------------------------------------------------------------

engine::ScrollRect* ButtonStoreItem::ListScroll() const {
    // Null when the handler is no scroll view; OnDrag then has no viewport to leave and just
    // forwards.
    engine::GameObject* handler = m_scrollDrag.get();
    return handler ? handler->GetComponent<engine::ScrollRect>() : nullptr;
}

// A press at (100, 100) dragged to (110, 160) moved 10 in x and 60 in y, so it pulls out once that
// point lies outside the viewport. Equal distances do not count as vertical.
bool ButtonStoreItem::PullsOut(const engine::RectTransform& viewport, engine::Vector2 press, engine::Vector2 now) {
    if (viewport.ContainsScreenPoint(now)) return false;
    const engine::Vector2 moved = now - press;
    return std::abs(moved.y) > std::abs(moved.x);
}

void ButtonStoreItem::OnBeginDrag(engine::PointerEventData& data) {
    // The slot holds both the button and the drag: a drag is never a tap.
    data.eligibleForClick = false;
    m_previewing = false;
    // The search starts at the parent, because this button handles drags too and could be found in
    // place of the list, sending the drag back to itself.
    engine::Transform* parent = transform()->parent();
    m_scrollDrag = parent ? engine::FindHandler<engine::DragHandler>(parent->gameObject()) : nullptr;
    engine::ExecuteOn<engine::BeginDragHandler>(m_scrollDrag.get(), data, &engine::BeginDragHandler::OnBeginDrag);
}

void ButtonStoreItem::OnDrag(engine::PointerEventData& data) {
    if (m_previewing) return;  // the preview follows the pointer by itself
    engine::ScrollRect* scroll = ListScroll();
    engine::RectTransform* view = scroll ? scroll->viewRect() : nullptr;
    const bool interior = m_type == SHOP_TYPE::interior && !m_inBag;
    if (interior && view && PullsOut(*view, data.pressPosition, data.position)) {
        // The list gets its end of drag now, before the preview takes over; OnEndDrag sees
        // m_previewing and does not send a second one.
        engine::ExecuteOn<engine::EndDragHandler>(m_scrollDrag.get(), data, &engine::EndDragHandler::OnEndDrag);
        Start_Preview();
        return;
    }
    engine::ExecuteOn<engine::DragHandler>(m_scrollDrag.get(), data, &engine::DragHandler::OnDrag);
}

void ButtonStoreItem::OnEndDrag(engine::PointerEventData& data) {
    if (!m_previewing) {
        engine::ExecuteOn<engine::EndDragHandler>(m_scrollDrag.get(), data, &engine::EndDragHandler::OnEndDrag);
        return;
    }
    m_previewing = false;
    InteriorItemPreview* preview = m_preview.get();
    if (!preview) return;  // it left the select area and went away
    // Over the hall: inside the select area with no button, tab or list under the finger.
    engine::RectTransform* area = preview->m_area.get();
    const engine::Vector3 point{data.position.x, data.position.y, 0.0f};
    // Decided before the preview is destroyed, since the select area is reached through it.
    const bool overHall = area && InteriorItemPreview::InsideArea(*area, point) && !data.pointerCurrentRaycast.get();
    engine::Destroy(preview->gameObject());
    m_preview = nullptr;
    if (overHall && m_slot && m_slot->ITEM_INFO()) Create_InteriorPiece();
}

// The flag is set even if no panel or slot yields a preview: the list has already been told the
// drag ended, so the remaining moves must not reach it.
void ButtonStoreItem::Start_Preview() {
    m_previewing = true;
    auto* panel = GetComponentInParent<InteriorShop_Wall>(true);
    m_preview = panel && m_slot ? panel->Create_Preview(m_slot->ITEM_CODE()) : nullptr;
}

void ButtonStoreItem::SetSelected(bool selected) {
    if (engine::GameObject* mark = m_selectMark.get()) mark->SetActive(selected);
}

// ---- Item_Store ---------------------------------------------------------------------

bool Item_Store::SetItemInfo(int itemCode, SHOP_TYPE type) {
    // Binding comes first, since the button reads the item back from this slot; on failure neither
    // type nor button is touched.
    if (!Initialize(itemCode)) return false;
    m_type = type;
    if (auto* button = GetComponent<ButtonStoreItem>()) button->Initiate(this, type);
    return true;
}

bool Item_Store::SetItemInfo_Inven(int itemCode) {
    engine::Debug::Log("Item_Store: SetItemInfo_Inven " + std::to_string(itemCode));
    if (!Initialize(itemCode)) return false;
    if (auto* button = GetComponent<ButtonStoreItem>()) button->Initiate(this);
    return true;
}
