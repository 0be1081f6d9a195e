#pragma once
// The shops: the catalogue every station reads prices and lists from, the
// grants of packs, and (stand-in) the shop screen's object, whose being shown
// the back key and the game clock's pause ask about, the game day and closing
// the screens.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/core/singleton.h"
#include "game/core/tables/shop_rows.h"
#include "game/items/item_manager.h"

// The catalogue: the six shop tables are read at creation (a missing or
// unreadable table stays empty: its queries give empty lists or null, with
// one log line), the material and interior indexes are built at start, and
// every shop list is answered from them in table order. The two special-shop
// tables are read again by their queries while they are empty. Lists given
// by reference are the store's own indexes: read them, never keep them past
// a reload. A season item of a past season is sold for hearts: the row is
// changed in place when it is fetched.
//
// TODO(shop): the shop screens' lists and the special shop come with the
// shops. Open_Shop here shows the one shop screen (pausing the game clock,
// money box only) and remembers the type; ChangeCategory, ChangeSubCategory,
// Refresh and Close_SpecialShop only remember and log. The real answer of
// IsTurnOff_All is false while the shop screen is shown together with one of
// its lists (special shop, interior list, doll decoration, long list, bag);
// here the shop screen alone counts.
class InventoryScroll;

class StoreManager : public Singleton<StoreManager> {
    ENGINE_COMPONENT(StoreManager, engine::Component)
public:
    void Awake() override;
    void Start() override;

    bool IsTurnOff_All() const;
    // True when no shop screen is shown.
    bool IsTurnOff_Shop() const;

    // yyyyMMdd of a "yyyyMMddHHmmss" stamp (its first eight characters); -1
    // for the empty text and for a stamp that does not start with eight digits.
    // TODO(shop): the shop's dated rows (packages, the re-sale event) read it too.
    static int Parse_Date(const std::string& stamp);

    // ---- packs (store_packs.cpp) ----
    // Grants a kit or bundle from its package row, else from the fixed table
    // of kits and bundles, then always shows its acquisition popup and redraws
    // the shop. False when neither lists it (nothing granted).
    bool Pack_Item(int itemCode);
    // A package row is checked whole before anything is granted: a pair that
    // is neither an item nor "_buff", or a count that is no whole number,
    // refuses the row (false, one log line, nothing granted).
    bool Pack_Item_fromData(int itemCode);
    // One pair: "" grants nothing, "_buff" runs the hall buff count seconds
    // from now, an item adds count; anything else is false.
    bool Add_Item_fromData(const std::string& itemName, int itemCount);
    // A doll pattern set ("paper_set_N" of the 31 sets) or a cotton pack.
    bool Is_PackDollItem(int itemCode);
    // A set is refused whole (one toast per full part); a cotton pack is
    // refused when its own cotton is full. False for any other item.
    bool Pack_DollItem(int itemCode);
    // The first grant decides the result; the other count - 1 run whatever they give.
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

    // ---- the catalogue (codes in table order; texts compared exactly) ----
    // Rows by item code; null when the table lacks the code. Material and
    // interior rows get the season rewrite; the special-shop getters read
    // their table again while it is empty.
    std::shared_ptr<const MateriorShopData> Get_MateriorShopData(int itemCode);
    std::shared_ptr<InteriorShopData> Get_InteriorShopData(int itemCode);
    std::shared_ptr<const CurrencyShopData> Get_CurrencyShopData(int itemCode);
    std::shared_ptr<const SpecialShopData> Get_SpecialShopData(int itemCode);
    std::shared_ptr<const SpecialShopData> Get_SpecialShop_freeData(int itemCode);
    // A pack's row (its empty counts read "1").
    std::shared_ptr<const PackageData> Get_PackageData(int itemCode);

    std::vector<int> Get_MateriorShopItemCodeData();
    // The store's own list, built again when empty.
    const std::vector<int>& Get_MateriorShopItemCodes();
    std::vector<int> Get_MateriorShopItemCodeData_Category(const std::string& category);
    // The index of a category (built again when that entry is empty); an
    // unknown category gives an empty list.
    const std::vector<int>& Get_MateriorShopItemCode_Category(const std::string& category);
    // "all": every material code.
    std::vector<int> Get_MateriorShopItemCode_SubCategory(const std::string& subCategory);
    std::vector<int> Get_InteriorShopItemCodesData();
    const std::vector<int>& Get_InteriorShopItemCodes();
    // "all": every interior code; otherwise the category's, whatever their type.
    std::vector<int> Get_InteriorShopItemCodesData_Category(const std::string& category);
    const std::vector<int>& Get_InteriorShopItemCodes_Category(const std::string& category);
    std::vector<int> Get_InteriorShopItemCodes_Type(const std::string& type);
    std::vector<int> Get_CurrencyShopItemCodes();
    // Codes below 1 are left out.
    std::vector<int> Get_CurrencyShopItemCode_Category(const std::string& category);
    // "all": every currency-shop code.
    std::vector<int> Get_CurrencyShopItemCode_SubCategory(const std::string& subCategory);
    std::vector<int> Get_CurrencyShopItemCode_SubInfo(const std::string& subInfo);
    std::vector<int> Get_SpecialShopItemCodes();
    std::vector<int> Get_SpecialShop_freeItemCodes();
    std::vector<int> Get_SpecialShopItemCodes_Category(const std::string& category);

    // Each text once, in table order; "all" first where said.
    // Without "All", the row of no category tab.
    std::vector<std::string> Get_MateriorShop_Category();
    // "all" first.
    std::vector<std::string> Get_MateriorShop_SubCategory(const std::string& category);
    // "all" first, then the categories of the rows of that type.
    std::vector<std::string> Get_InteriorShop_Category(const std::string& type);
    std::vector<std::string> Get_CurrencyShop_Category();
    // "all" first; "SeasonPass" only while a season runs.
    std::vector<std::string> Get_CurrencyShop_SubCategory(const std::string& category);

    // Reading the tables and building the indexes (creation and start call
    // them; the queries call them again as said above).
    void Load_JsonData_Materior();
    void Load_JsonData_Interior();
    void Load_JsonData_CurrencyShop();
    void Load_JsonData_SpecialShop();
    void Load_JsonData_SpecialShop_free();
    void Load_JsonData_PackageData();
    void Init_MateriorShopData();
    void Init_InteriorShopData();

    engine::Handle<engine::GameObject> m_shopUI;
    engine::Handle<engine::GameObject> m_bag;

private:
    // The catalogue is read once before any answer: the store may be asked
    // before its creation step ran.
    void EnsureLoaded();
    template <class Row>
    std::shared_ptr<Row> SeasonRewritten(const std::shared_ptr<Row>& row, const std::string& price);

    RowMap<int, MateriorShopData> m_materiorShopDataDict;
    RowMap<int, InteriorShopData> m_interiorShopDataDict;
    RowMap<int, CurrencyShopData> m_currencyShopDataDict;
    RowMap<int, SpecialShopData> m_specialShopDataDict;
    RowMap<int, SpecialShopData> m_specialShop_freeDataDict;
    RowMap<int, PackageData> m_packageDataDict;
    std::vector<int> m_matItemCodeList;
    TableMap<std::string, std::vector<int>> m_matCategoryItemCodes;
    std::vector<int> m_interiorItemCodeList;
    TableMap<std::string, std::vector<int>> m_interiorCategoryItemCodes;
    bool m_loaded = false;
    std::optional<int> m_kitchenDisplay;
    ItemManager::SHOP_TYPE m_openType = ItemManager::SHOP_TYPE::currency;
    std::string m_category;
};
