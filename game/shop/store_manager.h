#pragma once
// The shops. Stand-in: the shop screen's object, whose being shown the back
// key and the game clock's pause ask about, and the few answers the popups
// need (interior prices, the game day, packs, closing the shop screens).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/core/singleton.h"
#include "game/core/tables/shop_rows.h"
#include "game/items/item_manager.h"

// The material and currency shop tables are read here, and the bag's lists
// are queried from them; a missing table gives empty lists with one log line.
//
// TODO(shop): the shop screens' lists, catalogue, categories and the special
// shop come with the shops. Open_Shop here shows the one shop screen (pausing
// the game clock, money box only) and remembers the type; ChangeCategory,
// ChangeSubCategory, Refresh and Close_SpecialShop only remember and log.
// The real answer of IsTurnOff_All is false
// while the shop screen is shown together with one of its lists (special
// shop, interior list, doll decoration, long list, bag); here the shop screen
// alone counts.
class InventoryScroll;

class StoreManager : public Singleton<StoreManager> {
    ENGINE_COMPONENT(StoreManager, engine::Component)
public:
    void Awake() override;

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
    // TODO(shop): unpacking paper sets, kits and money packs count times.
    // Until the packs exist nothing is a pack: false, with a log line.
    bool Pack_DollItems(int itemCode, int count);
    // TODO(shop): hides the shop screen (its lists come with the shops) and
    // shows the main screen's money box and buttons again.
    void Close_AllShopUI();

    // Nothing while the scripted opening's panel is shown.
    void Open_Shop(ItemManager::SHOP_TYPE type);
    void ChangeCategory(const std::string& category);
    void ChangeSubCategory(const std::string& category, const std::string& subCategory);
    void Refresh();
    // The bag: hides nothing else (no package icons yet) and shows it.
    void Open_Bag();
    // Forgets a kitchen display's request and hides the bag.
    void Close_Bag();
    // Opens the bag on the tea materials for that display.
    void Open_Shop_forKitchenDisplay(int displayIndex);
    // The display that asked for an ingredient; none when the bag was opened otherwise.
    std::optional<int> KitchenDisplayRequest() const { return m_kitchenDisplay; }
    InventoryScroll* Bag() const;
    // Nothing while a popup is open; resumes the clock and shows the whole main screen.
    void Close_Shop();
    void Close_SpecialShop();
    // The type of the open shop screen; none while it is closed.
    std::optional<ItemManager::SHOP_TYPE> OpenShopType() const;
    const std::string& Category() const { return m_category; }

    // ---- shop tables (table order; "all" first in sub-category lists) ----
    // The row of an item code; null when the table lacks it.
    std::shared_ptr<const MateriorShopData> Get_MateriorShopData(int itemCode);
    std::shared_ptr<const CurrencyShopData> Get_CurrencyShopData(int itemCode);
    std::vector<int> Get_MateriorShopItemCode_Category(const std::string& category);
    std::vector<std::string> Get_MateriorShop_SubCategory(const std::string& category);
    // Any category.
    std::vector<int> Get_MateriorShopItemCode_SubCategory(const std::string& subCategory);
    // "SeasonPass" only while a season runs.
    std::vector<std::string> Get_CurrencyShop_SubCategory(const std::string& category);
    std::vector<int> Get_CurrencyShopItemCode_SubCategory(const std::string& subCategory);
    std::vector<int> Get_CurrencyShopItemCode_SubInfo(const std::string& subInfo);

    engine::Handle<engine::GameObject> m_shopUI;
    engine::Handle<engine::GameObject> m_bag;

private:
    // The getters load on demand: the store may be asked before its creation step ran.
    const RowMap<int, MateriorShopData>& Materior();
    const RowMap<int, CurrencyShopData>& Currency();

    RowMap<int, MateriorShopData> m_materiorShop;
    RowMap<int, CurrencyShopData> m_currencyShop;
    bool m_materiorRead = false;
    bool m_currencyRead = false;
    std::optional<int> m_kitchenDisplay;
    ItemManager::SHOP_TYPE m_openType = ItemManager::SHOP_TYPE::currency;
    std::string m_category;
};
