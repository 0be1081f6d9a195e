#pragma once
// The shops: the catalogue every station reads prices and lists from, the
// grants of packs, the shop screens with their tabs and the bag's kitchen
// display request, and buying and selling with dollars and hearts.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/routine.h"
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
// The screens (store_screens.cpp): every shop screen lies under m_shopUI and
// pauses the game clock while shown; closing hides first and resumes last,
// through ScreenPause, so a screen still open underneath (the interior's
// decoration mode) keeps the clock stopped. Buying (store_buying.cpp) grants
// first and pays after; a grant that fails is not paid, and a total that
// does not fit the balance's range is refused as unaffordable.
class InventoryScroll;
class PopupShopInfo;
class ShopScroll;
class ButtonFilter;

class StoreManager : public Singleton<StoreManager> {
    ENGINE_COMPONENT(StoreManager, engine::Component)
public:
    void Awake() override;
    void Start() override;

    // yyyyMMdd of a "yyyyMMddHHmmss" stamp (its first eight characters); -1
    // for the empty text and for a stamp that does not start with eight digits.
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
    // ---- screens (store_screens.cpp) ----
    // Hides every shop screen and the doll decoration screens and shows the
    // whole main screen; the game clock is left as it is.
    void Close_AllShopUI();

    // Both forms do nothing while the scripted opening's panel is shown; they
    // pause the clock and put the main screen in shop mode. By name: the
    // SHOP_TYPE value names, compared exactly; another name opens no list.
    void Open_Shop(ItemManager::SHOP_TYPE type);
    void Open_Shop(const std::string& typeName);
    void Open_LongShopScroll(ItemManager::SHOP_TYPE type);
    void Open_BasicShopScroll(ItemManager::SHOP_TYPE type);
    void Open_InteriorShopScroll(ItemManager::SHOP_TYPE type);
    void Open_InteriorSelectScroll(ItemManager::SHOP_TYPE type);
    // Nothing while a popup is open over the shop.
    void Close_Shop();
    // Shows the special shop's screen (SpecialShopUI resets itself when
    // enabled); nothing while the scripted opening runs.
    void Open_SpecialShop();
    void Close_SpecialShop();
    void Open_DollDeco();
    void Open_DollDecoShop();
    void OnClick_Terms();
    // Leaving the interior's decoration mode: asks first, then reverts the previews.
    void OnClick_Cancle();
    void Cancle_InteriorDeco();
    void OnClick_PopupLeft();
    bool IsTurnOff_All() const;
    // True when no shop screen the back key closes (special, interior or
    // currency) is shown; the material shop does not count.
    bool IsTurnOff_Shop() const;
    // True while any shop screen holds the game clock (the material shop included).
    bool HoldsClock() const;

    // The bag neither pauses the clock nor checks the opening.
    void Open_Bag();
    // Ends a kitchen display's request and hides the bag.
    void Close_Bag();
    // Opens the bag on the tea materials for that display slot.
    void Open_Shop_forKitchenDisplay(int displayIndex);
    bool IsOpenForDisplay() const { return m_isOpenForDisplay; }
    int DisplayIndex() const { return m_displayIndex; }
    InventoryScroll* Bag() const;
    PopupShopInfo* StorePopup() const;

    void ChangeCategory(const std::string& category);
    void ChangeSubCategory(const std::string& category, const std::string& subCategory);
    // The list last opened when it carries a ShopScroll (it may be hidden).
    ShopScroll* Get_CurrentSlotScroll() const;
    // Redraws the current list when it is shown.
    void Refresh();
    engine::Vector3 Get_Pos(const std::string& variableName) const;
    void ChangeScrollValue_ItemName_currency(const std::string& variableName);
    // The type of the open shop screen; none while it is closed.
    std::optional<ItemManager::SHOP_TYPE> OpenShopType() const;
    const std::string& Category() const { return m_category; }

    // ---- buying (store_buying.cpp) ----
    // Dollar 0, Heart 1; the two Special values grant at no cost.
    enum class MoneyType { Dollar = 0, Heart, SpecialDollar, SpecialHeart };
    static constexpr float m_fSellPrice = 0.3f;
    // At the dollar price when it is above 0, else at the heart price; false
    // when the item has neither (or the table lacks it).
    bool Purchase_Item(int itemCode, int count);
    bool Purchase_Item(const ItemManager::ItemInfoPtr& item, MoneyType type, int count);
    bool Purchase_Item(int itemCode, MoneyType type, int count);
    bool Purchase_Item(const ItemManager::ItemInfoPtr& item, MoneyType type, int count, unsigned cost);
    // A shop slot's or banner's paid purchase, once the balance is known to
    // cover it: a pack's contents (else the item once), then the price taken,
    // shown spent and toasted "toast_0072". A failed grant is not paid: false.
    bool Grant_AndPay(const ItemManager::ItemInfoPtr& item, bool hearts, int price);
    // Not enough money (or a total past the balance's range): the currency's
    // popup and false. Otherwise grants count (capped at the maximum, paid in
    // full) and pays; a failed grant is not paid.
    bool Try_Buy_By_Dollar(const ItemManager::ItemInfoPtr& item, unsigned unitPrice, unsigned count);
    bool Try_Buy_By_Heart(const ItemManager::ItemInfoPtr& item, unsigned unitPrice, unsigned count);
    // Pays back 0.3 of the price for each unit sold; nothing in the game sells yet.
    bool Sell_Item(int itemCode, int count);
    bool Sell_Item(const ItemManager::ItemInfoPtr& item, MoneyType type, int count);
    // After a buy or a harvest: upgrades and machines always show their
    // acquisition popup; a tea ingredient owned for the first time (no saved
    // record yet) shows its popup and goes on a kitchen display.
    void Init_Popup(const std::string& variableName, bool fromHarvest);
    // A special-shop ingredient onto a kitchen display (no popup, no first-owned test).
    void Display_Item(const std::string& variableName);
    // The ingredients that never go on a kitchen display.
    static bool CannotDisplay(const std::string& variableName);
    // A fruit, "Whippedcream" or "Milk": kept on the refrigerator's pages.
    static bool IsRefrigerated(const ItemManager::ItemInfo& item);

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

    // ---- timers (store_timers.cpp) ----
    // The special shop's four cool times in seconds: above 0 running, at or
    // below 0 ready. They are read from their saved end stamps at creation
    // and again on return to the foreground (frames stop in the background);
    // a stamp that does not parse reads 0, so that category is ready.
    float COOLTIME_FREE() const { return m_fCoolTime_Free; }
    float COOLTIME_DOLL() const { return m_fCoolTime_Doll; }
    float COOLTIME_HARVEST() const { return m_fCoolTime_Harvest; }
    float COOLTIME_TEA() const { return m_fCoolTime_Tea; }
    void SetCOOLTIME_FREE(float value) { m_fCoolTime_Free = value; }
    void SetCOOLTIME_DOLL(float value) { m_fCoolTime_Doll = value; }
    void SetCOOLTIME_HARVEST(float value) { m_fCoolTime_Harvest = value; }
    void SetCOOLTIME_TEA(float value) { m_fCoolTime_Tea = value; }
    void Read_CoolTimes();
    // Each frame: the cool times run on the engine's frame time (a paused
    // game clock does not stop them), the chat icon's "new" mark, the event
    // widget once each time a category becomes ready, and the day roll-over.
    void Update() override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool paused) override;
    // The subscription's step for the game day of that stamp: on expiry the
    // kit leaves the bag, the key is emptied and one last mail goes; else one
    // mail a game day. True when a daily mail was sent.
    bool KitItemManage(const std::string& localTime);
    // Marks today's kit mail as sent.
    void Take_SubscriptionItem();

    float m_fCoolTime_Free = 0.0f;
    float m_fCoolTime_Doll = 0.0f;
    float m_fCoolTime_Harvest = 0.0f;
    float m_fCoolTime_Tea = 0.0f;
    int m_today = -1;
    // The widget may be offered again (all four were running since it showed).
    bool m_isFirst = true;
    // Once false (only a locked feature's category was ready) no widget until a reload.
    bool m_canWidget = true;

    // ---- scene fields ----
    engine::Handle<engine::GameObject> m_shopUI;
    engine::Handle<engine::GameObject> m_storePopup;
    engine::Handle<engine::GameObject> m_interiorStorePopup;
    engine::Handle<ShopScroll> m_basicShopScroll;
    engine::Handle<ShopScroll> m_longShopScroll;
    engine::Handle<ShopScroll> m_interiorShopScroll;
    engine::Handle<engine::GameObject> m_interiorSelectScroll;
    engine::Handle<engine::GameObject> m_cautionButton;
    engine::Handle<engine::GameObject> m_specialShop;
    engine::Handle<engine::GameObject> m_specialShopChat;
    engine::Handle<engine::GameObject> m_inven;
    engine::Handle<engine::GameObject> m_dollDeco;
    engine::Handle<engine::GameObject> m_dollDecoShop;
    engine::Handle<engine::GameObject> m_interiorBuyList;
    // ---- screen state ----
    engine::Handle<engine::GameObject> m_currentSlotScroll;
    engine::Handle<engine::GameObject> m_prevSlotScroll;
    engine::Handle<ButtonFilter> m_filterButton;

private:
    // The start-up timer: 1.2 s after start it asks for the season notice.
    engine::Routine Timer();
    // The steps both Open_Shop forms share, in their order.
    void EnterShopMode(bool iconsFirst);
    void EnterDecorationMode();
    void ShowList(engine::GameObject* list, bool shown);
    void ResetFilter();
    bool TryBuy(const ItemManager::ItemInfoPtr& item, unsigned unitPrice, unsigned count, bool hearts);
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
    bool m_isOpenForDisplay = false;
    int m_displayIndex = 0;
    ItemManager::SHOP_TYPE m_openType = ItemManager::SHOP_TYPE::currency;
    std::string m_category;
};
