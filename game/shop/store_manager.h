#pragma once
// The shops. Stand-in: the shop screen's object, whose being shown the back
// key and the game clock's pause ask about, and the few answers the popups
// need (interior prices, the game day, packs, closing the shop screens).
#include <memory>
#include <optional>
#include <string>

#include "game/core/singleton.h"
#include "game/core/tables/shop_rows.h"
#include "game/items/item_manager.h"

// TODO(shop): the shop screens' lists, catalogue, categories, the bag and
// the special shop come with the shops. Open_Shop here shows the one shop
// screen (pausing the game clock, money box only) and remembers the type;
// ChangeCategory, Open_Bag and Close_SpecialShop only remember and log.
// The real answer of IsTurnOff_All is false
// while the shop screen is shown together with one of its lists (special
// shop, interior list, doll decoration, long list, bag); here the shop screen
// alone counts.
class StoreManager : public Singleton<StoreManager> {
    ENGINE_COMPONENT(StoreManager, engine::Component)
public:
    bool IsTurnOff_All() const;
    // True when no shop screen is shown.
    bool IsTurnOff_Shop() const;

    // yyyyMMdd of a "yyyyMMddHHmmss" stamp (its first eight characters); -1
    // for the empty text and for a stamp that does not start with eight digits.
    // TODO(shop): the shop's dated rows (packages, the re-sale event) read it too.
    static int Parse_Date(const std::string& stamp);

    // TODO(shop): the interior shop's table; until it is read, an interior
    // item's row is made from its item record (dollars when it has a dollar
    // price, else hearts). Null for any other item.
    std::shared_ptr<InteriorShopData> Get_InteriorShopData(int itemCode);
    // TODO(shop): granting a pack's contents with its acquisition popup. Until
    // the packs exist nothing is granted: false, with a log line.
    bool Pack_Item(int itemCode);
    // TODO(shop): hides the shop screen (its lists come with the shops) and
    // shows the main screen's money box and buttons again.
    void Close_AllShopUI();

    // Nothing while the scripted opening's panel is shown.
    void Open_Shop(ItemManager::SHOP_TYPE type);
    void ChangeCategory(const std::string& category);
    void Open_Bag();
    // Nothing while a popup is open; resumes the clock and shows the whole main screen.
    void Close_Shop();
    void Close_SpecialShop();
    // The type of the open shop screen; none while it is closed.
    std::optional<ItemManager::SHOP_TYPE> OpenShopType() const;
    const std::string& Category() const { return m_category; }

    engine::Handle<engine::GameObject> m_shopUI;

private:
    ItemManager::SHOP_TYPE m_openType = ItemManager::SHOP_TYPE::currency;
    std::string m_category;
};
