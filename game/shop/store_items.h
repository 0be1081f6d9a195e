#pragma once
// A shop or bag slot: Item_Store binds the slot to one item and remembers
// which shop it belongs to; its button ButtonStoreItem draws the price (shop)
// or the count (bag) and takes the taps.
//
// TODO(shop): the shop lists' own slot rules (the buy confirmations, the
// daily free claims, the timed buff price, the interior's item popups) come
// with the shop lists. Here a material slot's tap fills the item panel, a
// currency slot's tap buys at once: dollars and hearts grant, then pay;
// "cash" rows play the rewarded video and grant only on its success; an
// interior slot's tap places a piece in the hall.
//
// A drag on a slot goes to its list's scroll view. In the interior list a
// drag that leaves the list's viewport while mostly vertical (the way to the
// hall) stops scrolling and pulls out a preview of the piece; dropped over
// the hall (inside the select area, no UI under the finger) it places the
// piece as a tap does. A drag is never a tap.
//
// How it fails: a code the item table lacks leaves the slot and its button
// as they were (false, with a log line); a slot without some part skips it.
#include <string>

#include "engine/ui/ui.h"
#include "game/items/item.h"
#include "game/items/item_manager.h"
#include "game/shop/popup_shop_info.h"
#include "game/ui/widgets/item_ui.h"

class Item_Store;
class InteriorItemPreview;

class ButtonStoreItem : public engine::Component,
                        public engine::BeginDragHandler,
                        public engine::DragHandler,
                        public engine::EndDragHandler {
    ENGINE_COMPONENT(ButtonStoreItem, engine::Component)
public:
    // The shop form: reads the slot item's row of that shop and draws the price.
    void Initiate(Item_Store* slot, ItemManager::SHOP_TYPE type);
    // The bag form: name, text and count, no price.
    void Initiate(Item_Store* slot);
    // Bound to the slot's button: the bag's panel or the shop's action.
    void ItemClick_Inven();
    void ItemClick_Store();
    void SetSelected(bool selected);
    const std::string& PriceType() const { return m_priceType; }
    int Price() const { return m_price; }

    void OnBeginDrag(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData& data) override;
    void OnEndDrag(engine::PointerEventData& data) override;
    // Leaving the viewport mostly vertically pulls a piece out of the list.
    static bool PullsOut(const engine::RectTransform& viewport, engine::Vector2 press, engine::Vector2 now);

    engine::Handle<engine::GameObject> m_selectMark;
    engine::Handle<Item_UI> m_itemUI;
    engine::Handle<engine::Text> m_title;
    engine::Handle<engine::Text> m_info;
    engine::Handle<engine::Text> m_count;
    engine::Handle<engine::Text> m_priceText;
    engine::Handle<engine::Image> m_priceIcon;

private:
    void DrawNames(const ItemManager::ItemInfo& item);
    void DrawPrice();
    void Buy_CurrencyItem();
    void Create_InteriorPiece();
    bool BuyWith(bool hearts);
    engine::ScrollRect* ListScroll() const;
    void Start_Preview();

    engine::Handle<engine::GameObject> m_scrollDrag;
    engine::Handle<InteriorItemPreview> m_preview;
    bool m_previewing = false;

    engine::Handle<Item_Store> m_slot;
    ItemManager::SHOP_TYPE m_type = ItemManager::SHOP_TYPE::currency;
    bool m_inBag = false;
    std::string m_priceType;
    int m_price = 0;
};

class Item_Store : public Item {
    ENGINE_COMPONENT(Item_Store, Item)
public:
    bool SetItemInfo(int itemCode, ItemManager::SHOP_TYPE type);
    // The bag's form; the shop type stays as it was.
    bool SetItemInfo_Inven(int itemCode);
    ItemManager::SHOP_TYPE TYPE() const { return m_type; }

private:
    ItemManager::SHOP_TYPE m_type = ItemManager::SHOP_TYPE::currency;
};
