#pragma once
// The shops. Stand-in: the shop screen's object, whose being shown the back
// key and the game clock's pause ask about, and the few answers the popups
// need (interior prices, the game day, packs, closing the shop screens).
#include <memory>
#include <string>

#include "game/core/singleton.h"
#include "game/core/tables/shop_rows.h"

// TODO(shop): the shop screens, catalogue, bag, Open_Shop and
// Close_Shop come with the shops. The real answer of IsTurnOff_All is false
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

    engine::Handle<engine::GameObject> m_shopUI;
};
