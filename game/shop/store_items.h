#pragma once
// A shop or bag slot: Item_Store binds the slot to one item and remembers
// which shop it belongs to; its button ButtonStoreItem draws the item (icon,
// name, text, count, ribbon) and the money box (price, or the video and
// free-claim labels), and takes the taps: the bag's panel, the currency
// shop's confirmations, the material and interior panels and placing a piece
// in the hall. What a confirmed purchase pays and grants lives in
// store_item_buy.cpp: dollars and hearts, the daily free claims (by the
// device's local date), the video rewards (granted only in the video's
// success callback), the free heart (by the game clock's date), products of
// the purchase manager, and the interior money box with its place, buy and sell.
//
// A drag on a slot goes to its list's scroll view. In the interior list a
// drag that leaves the list's viewport while mostly vertical (the way to the
// hall) stops scrolling and pulls out a preview of the piece; dropped over
// the hall (inside the select area, no UI under the finger) it places the
// piece as a tap does. A drag is never a tap.
//
// How it fails: a code the item table lacks leaves the slot and its button
// as they were (false, with a log line); a slot without some part skips it.
// A price cell that is no number reads as 0 (one log line); the timed buff's
// price never passes 2^31 - 1; a stamp too short to hold a date reads as none.
#include <cstdint>
#include <string>
#include <vector>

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
    using Prices = std::vector<std::string>;
    static constexpr const char* kBuff = "item_buff";
    static constexpr const char* kSubscription = "kit_subscription";
    static constexpr const char* kFreeHeart = "item_rewardheart";
    static constexpr const char* kFreeHeartCool = "FreeHeartCool";
    static constexpr const char* kFirstBuy = "FirstBuyItem";

    // The shop form: reads the slot item's row of that shop and draws it.
    void Initiate(Item_Store* slot, ItemManager::SHOP_TYPE type);
    // The bag form: name, text and count, no money box.
    void Initiate(Item_Store* slot);
    // Bound to the slot's button: the bag's panel or the shop's action.
    void ItemClick();
    void ItemClick_Inven();
    void ItemClick_Store();
    void SetSelected(bool selected);

    // Draws every part from these values, the edition's fixed labels last.
    void SetItemButtonUI(int itemCode, const std::string& title, const std::string& text, const std::string& priceType,
                         const Prices& prices, int count, int maxCount, const std::string& tint);
    void SetItemButtonUI_Inven(int itemCode, const std::string& title, const std::string& text, int count,
                               int maxCount);

    // Whether the feature the item belongs to is open; the toast shown instead.
    static bool CanBuyItem(const std::string& variableName);
    void CantBuyItem();

    // ---- purchases (store_item_buy.cpp) ----
    void Buy_CurrencyItem();
    void OnClick_MoneyBase_Interior();
    void CreateInterior();
    void Interior_Buy();
    void Sell();
    // The first-buy flag (saved once).
    static void Achivement();
    // One free heart, stamped with the game clock's now.
    void Take_Heart();
    void Show_Ad();
    // The daily claim key of a code for the device's local date ("211_2021_12_5").
    static std::string GetNowTimeStr(int itemCode);

    // The timed buff's price in hundredths: int(price x 1.1^count), 1.1 a
    // 32-bit float, clamped to 2^31 - 1.
    static int BuffPrice(int price, int count);
    // The buff's text value, (count + 1) x 0.5 + 20 ("21.5", "22").
    static std::string BuffValue(int count);
    // "~yyyy/MM/dd" of a stamp's first eight characters; "" when it has fewer.
    static std::string SubscriptionEnd(const std::string& stamp);
    // A price cell as a number; 0 (logged) when it is none.
    static int PriceNumber(const std::string& cell, int itemCode);

    const std::string& PriceType() const { return m_priceType; }
    const Prices& PriceList() const { return m_price; }
    // The first price as a number.
    int Price() const;

    void OnBeginDrag(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData& data) override;
    void OnEndDrag(engine::PointerEventData& data) override;
    // Leaving the viewport mostly vertically pulls a piece out of the list.
    static bool PullsOut(const engine::RectTransform& viewport, engine::Vector2 press, engine::Vector2 now);

    // ---- scene fields ----
    engine::Handle<Item_UI> m_itemUI;
    engine::Handle<engine::GameObject> m_ribbon;
    engine::Handle<engine::Image> m_moneyTypeImage;  // its parent is the money box
    engine::Handle<engine::Text> m_moneyText;
    engine::Handle<engine::Text> m_ItemTitle;
    engine::Handle<engine::Text> m_itemInfo;
    engine::Handle<engine::Text> m_itemCount;
    engine::Handle<engine::GameObject> m_selectMark;
    engine::Handle<engine::GameObject> m_sell;  // the interior slot's sell button

private:
    const ItemManager::ItemInfoPtr& Info() const;
    engine::GameObject* MoneyBox() const;
    void ShowMoneyBox(bool shown);
    void ShowMoneyIcon(bool shown);
    void SetMoneyIcon(const char* sprite);
    void SetMoney(const std::string& text);
    void SetMoney(const std::string& text, engine::Alignment alignment);
    void AlignMoney(engine::Alignment alignment);
    void SetMoneyColor(engine::Color colour);
    void DrawRibbon(const std::string& tint);
    void DrawMoney(const ItemManager::ItemInfo& item, int count);
    void DrawPriced(const ItemManager::ItemInfo& item, int count);
    void DrawOwned(const ItemManager::ItemInfo& item, int count);
    void DrawCount(const ItemManager::ItemInfo& item, int count, int maxCount);
    void DrawTexts(const ItemManager::ItemInfo& item, const std::string& title, const std::string& text, int count);
    void DrawFixedLabels(int itemCode);
    void SetText(int itemCode, const std::string& firstPrice);
    void OwnedLabel(int itemCode);
    void OpenConfirmation(const ItemManager::ItemInfoPtr& item);
    void PlaceInHall(const ItemManager::ItemInfo& item);
    void HideNewBadge();

    // Purchase steps (store_item_buy.cpp).
    bool ClaimDaily(int itemCode);
    void WatchForReward(int itemCode);
    void BuyRegular(const ItemManager::ItemInfoPtr& item, bool hearts, int price);
    void BuyBuff(const ItemManager::ItemInfoPtr& item, int price);
    static void RefreshAfter(const std::string& variableName);
    static void RefreshShop();

    engine::ScrollRect* ListScroll() const;
    void Start_Preview();

    engine::Handle<engine::GameObject> m_scrollDrag;
    engine::Handle<InteriorItemPreview> m_preview;
    bool m_previewing = false;

    engine::Handle<Item_Store> m_item;
    std::string m_category;
    ItemManager::SHOP_TYPE m_type = ItemManager::SHOP_TYPE::currency;
    bool m_inBag = false;
    Prices m_price;
    std::string m_priceType;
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
