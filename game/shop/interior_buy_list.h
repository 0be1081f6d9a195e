#pragma once
// The interior screen's buy list: one row for every placed piece not owned
// yet and for every chosen wall, table or coaster not owned, check boxes,
// the totals of the chosen rows and the buy button. Buying pays row by row,
// commits the layout with what was bought, commits a bought wall, table or
// coaster as the hall's choice, and leaves interior mode.
//
// The back key while a panel is shown is the screen's own (UI_ScreenClose,
// the decoration mode's question).
//
// The totals follow the check boxes: a box reports only a real change of its
// value, so setting a row to what it already is never counts it twice.
// Dollars are integer hundredths; totals are 64-bit.
//
// How it fails: a layout with a blocked piece does not open the list
// ("toast_0238"); totals above the money owned buy nothing ("simplepopup96"
// and the not-enough popup); a single purchase that fails is skipped and its
// piece leaves the hall at the commit; the money effects and the done toast
// show only what was paid. A price text that is no number counts 0 (logged).
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/ui.h"
#include "game/items/item.h"
#include "game/items/item_manager.h"

class ButtonPopup;
class InteriorBuyList;
class InteriorShop_Table;
class Item_Interior;

// An interior-shop row's price: hundredths for "dollar", hearts for "heart",
// anything else is not bought here. No row: "" and 0.
struct InteriorPrice {
    std::string type;
    std::string text;
    int64_t amount = 0;
    bool has_row = false;
    bool IsDollar() const { return type == "dollar"; }
    bool IsHeart() const { return type == "heart"; }
    static InteriorPrice Of(int itemCode);
};

class InteriorBuyListPopup : public engine::Component {
    ENGINE_COMPONENT(InteriorBuyListPopup, engine::Component)
public:
    void Init() { SetData(0, 0, 0); }
    void SetData(int count, int64_t dollarHundredths, int64_t hearts);
    int GetCount() const { return m_count; }
    int64_t GetHeartCost() const { return m_heartCost; }
    int64_t GetDollarCost() const { return m_dollarCost; }

    engine::Handle<engine::Text> m_countText;
    engine::Handle<engine::Text> m_heartCostText;
    engine::Handle<engine::Text> m_dollarCostText;
    int m_count = 0;
    int64_t m_heartCost = 0;
    int64_t m_dollarCost = 0;
};

class Item_BuyListSlot : public Item {
    ENGINE_COMPONENT(Item_BuyListSlot, Item)
public:
    static constexpr const char* kRowPrefix = "Row_";

    bool IsCheck() const { return m_isCheck; }
    const InteriorPrice& Price() const { return m_price; }
    // Flips the row's choice (its check box reports the change).
    void Init();
    bool Init(Item_Interior* piece);
    bool Init(int itemCode);
    void SetUI(const ItemManager::ItemInfo& item);
    void OnClick();
    // The check box's report of a changed value.
    void OnToggle(bool on);
    // Choice and check box together; the box reports a real change.
    void SetCheck(bool on);

    engine::Handle<InteriorBuyList> m_interiorBuyList;
    engine::Handle<engine::Image> m_itemImage;
    engine::Handle<engine::Text> m_titleText;
    engine::Handle<engine::Text> m_contentText;
    engine::Handle<engine::Image> m_moneyIcon;
    engine::Handle<engine::Text> m_moneyText;
    engine::Handle<engine::Toggle> m_checkBox;
    bool m_isCheck = false;

public:  // life cycle
    void Awake() override;

private:
    bool Bind(int itemCode);
    InteriorPrice m_price;
};

class InteriorBuyList : public engine::Component {
    ENGINE_COMPONENT(InteriorBuyList, engine::Component)
public:
    using PieceRow = std::pair<engine::Handle<Item_BuyListSlot>, engine::Handle<Item_Interior>>;
    using DecoRow = std::pair<engine::Handle<Item_BuyListSlot>, int>;

    void OnClick_Open();
    void OnClick_Close();
    void OnClick_Buy();
    void OnClick_ChooseEverything();
    void Toggle_ChooseEverything();
    void Open_CurrencyShop();
    void Inititialize_InteriorBuyList(const std::vector<engine::Handle<Item_Interior>>& pieces,
                                      const std::vector<int>& codes);
    void AddOrderList(Item_Interior* piece);
    void AddOrderList(int itemCode);
    void RemoveOrderList(int) {}
    void IncreasePopupData(int64_t dollars, int64_t hearts);
    void DecreasePopupData(int64_t dollars, int64_t hearts);
    void ResetPopupData();
    void ChooseEverything();
    // A row's tap with the choose-everything toggle on.
    void RowTapped(Item_BuyListSlot* row);

    InteriorBuyListPopup* Totals() const { return m_popup.get(); }

    engine::Handle<engine::GameObject> m_slot;
    engine::Handle<engine::GameObject> m_root;
    engine::Handle<ButtonPopup> m_button;
    engine::Handle<InteriorBuyListPopup> m_popup;
    engine::Handle<engine::Toggle> m_chooseEverythingToggle;
    engine::Handle<InteriorShop_Table> interiorShopTable;
    std::vector<PieceRow> m_listBuyInteiror;
    std::vector<DecoRow> m_listBuyDeco;

public:  // life cycle
    void OnEnable() override;
    void OnDisable() override;

private:
    Item_BuyListSlot* NewRow(const std::string& name);
    bool Priced(int itemCode) const;
    void ClearRows();
    void SetButton(int count);
    std::vector<Item_BuyListSlot*> Rows() const;
    void Fill();
};
