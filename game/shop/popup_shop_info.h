#pragma once
// The item panel beside the material shop's list and inside the bag: the
// shown item's name, text, icon, count and price, an action button (buy,
// use, put on or take off a kitchen display, go to the station that makes
// it) and a discard button. Which of the two places it serves is decided by
// whether a bag lies above it. The fills live in popup_shop_info.cpp, what
// the two buttons do in popup_shop_actions.cpp.
//
// How it fails: a code of 0 or less, or a hidden panel, leaves it as it was
// but for the action button, which is shown; a code the item table lacks
// leaves it as it was with a log line; an item without a material-shop row
// shows only its name, text and icon (in the bag without buttons). A button
// tap on an item the table lacks, or without a row where one is needed, does
// nothing but log. A price that is no whole number reads as no price (one
// log line): nothing is bought with it.
#include <optional>
#include <string>

#include "engine/ui/ui.h"
#include "game/core/tables/shop_rows.h"
#include "game/items/item_manager.h"
#include "game/ui/widgets/item_ui.h"

class Area_Kitchen;
class ButtonPopup;
class InventoryScroll;

class PopupShopInfo : public engine::Component {
    ENGINE_COMPONENT(PopupShopInfo, engine::Component)
public:
    using ItemInfo = ItemManager::ItemInfo;
    using ItemInfoPtr = ItemManager::ItemInfoPtr;
    using Row = std::shared_ptr<const MateriorShopData>;

    static constexpr int kIceFull = 100;
    static constexpr int kRoastFull = 1000;
    static constexpr int kRoastBrokenHearts = 10;

    // ---- filling (popup_shop_info.cpp) ----
    // The material shop's fill (a slot tap, a tab change's first item).
    bool DisplayItemInfo(int itemCode);
    // The bag's fill.
    bool DisplayInfo_Inven(int itemCode);
    // After an action: the bag drops what ran out and the panel keeps its
    // item while its slot is shown, else shows the first shown slot's item,
    // and goes in when none is left; the shop's panel does the same with the
    // current list.
    void Reset();
    // "doll" and "harvest" wait for their features; any other category is open.
    static bool CanBuyItem(const std::string& category);

    void DisplayItemInfo_TeaMat(int itemCode, const Row& row);
    void DisplayItemInfo_TeaMat_HeartTea(int itemCode, const Row& row);
    void DisplayItemInfo_Harvest(int itemCode, const Row& row);
    void DisplayItemInfo_Doll(int itemCode, const Row& row);
    void Display_Machine(int itemCode, const Row& row);
    // The price types no category view handles, in the shop and in the bag.
    void Display(const Row& row);
    void Display_Inven(const Row& row);
    void Display_ETC() {}

    // The one repair price of the ice machine, in hundredths, shown by the
    // panel and charged by the repair: 0 when full, the use price for each
    // missing point while worn, the row's whole first price when broken (-1
    // when that price is missing: no repair).
    static long long IceRepairPrice(const ItemInfo& machine, const MateriorShopData& row);
    // Hearts for the roasting machine: 10 when broken, one per 200 missing
    // points plus one while worn, 0 when full.
    static int RoastRepairPrice(const ItemInfo& machine);
    // The row's first "Price" entry as a whole number; none when the row has
    // no entry or it is no whole number (that one logged).
    static std::optional<long long> FirstPrice(const MateriorShopData& row);

    // ---- the buttons (popup_shop_actions.cpp) ----
    void OnClick_BuyButton();
    void OnClick_Garvage();
    void Check_Again_forTodayMenu();
    void CheckAgain();
    void Garvage();
    // Puts the shown ingredient on a kitchen display: the slot the bag was
    // opened for, else the first free one.
    void Display_Item(Area_Kitchen* kitchen);
    // A resting pot or a dead tea tree into the last plant shelf that has a
    // potless slot; "toast_0170" when none has.
    void Use_Item_Pot(const std::string& variableName);
    // Mildew onto an empty drying tray (or the drying rack's potless slot).
    void Use_Item_meldew(const std::string& variableName);
    void UseMachine(const ItemInfoPtr& item, const Row& row);
    // The floating money change under m_moneyPos, from the m_moneyEffect template.
    engine::GameObject* Instantiate_Toast(engine::Vector3 position, const std::string& type, int amount);
    // The text with its first "{...}" replaced by the content; a text without
    // one comes back unchanged (logged).
    static std::string MakeContext(const std::string& text, const std::string& content);
    // Refreshes the station whose shelves or machine the item unlocks.
    static void Reset_Shelf(const std::string& variableName);

    int ItemCode() const { return m_itemCode; }

    // ---- scene fields ----
    engine::Handle<Item_UI> m_itemUI;
    engine::Handle<engine::Text> m_titleText;
    engine::Handle<engine::Text> m_itemInfo;
    engine::Handle<engine::Image> m_moneyTypeImage;
    engine::Handle<engine::Text> m_moneyText;
    engine::Handle<engine::Text> m_infoText;
    engine::Handle<engine::Text> m_itemCount;
    engine::Handle<engine::GameObject> m_button;
    engine::Handle<engine::GameObject> m_moneyEffect;
    engine::Handle<engine::RectTransform> m_moneyPos;
    engine::Handle<engine::GameObject> m_btnGarvage;

public:  // life cycle
    void Start() override;

private:
    // ---- display pieces ----
    bool Fill(int itemCode, bool bagEntry);
    void FillCategory(const ItemInfo& item, const Row& row, bool bagEntry);
    void BagNote(const ItemInfo& item, bool bagEntry);
    void NameTextIcon(const ItemInfo& item);
    void BuyOrTypeView(const ItemInfo& item, const Row& row);
    void PriceLine(const ItemInfo& item, const MateriorShopData& row);
    void StatusLine();
    void CountLine(const ItemInfo& item);
    void DisplayToggleButton(const ItemInfo& item);
    void RefrigeratorTest();
    void ActionButton(const std::string& textCode, const std::string& type);
    void ActionFont(engine::FontStyle style);
    void ActionType(const std::string& type);
    void ShowAction(bool shown);
    void ShowGarvage(bool shown);
    void ShowMoneyIcon(const char* sprite);
    void MoneyText(const std::string& text, engine::Alignment alignment, engine::Color colour);
    ButtonPopup* Action() const;
    bool IsPriced(const MateriorShopData& row, bool withInit) const;

    // ---- action pieces ----
    InventoryScroll* Bag() const;
    bool Refrigerated() const;
    void ToggleDisplay(const ItemInfo& item);
    void RebuildRecipes();
    // False when the whole action stops (a refrigerated ingredient without a refrigerator).
    bool Purchase(const ItemInfoPtr& item, const MateriorShopData& row);
    void MadeNotBought(const ItemInfo& item, const MateriorShopData& row);
    void UseIceMachine(const ItemInfoPtr& item, const MateriorShopData& row);
    void UseRoastMachine(const ItemInfoPtr& item, const MateriorShopData& row);
    void UseRefrigerator(const ItemInfoPtr& item, const MateriorShopData& row);
    bool Pay(bool hearts, long long amount);
    void MoneyEffect(bool hearts, long long amount);
    void HudMoneyEffect(bool hearts, long long amount);
    void CommonEnding();
    void Ask(const std::string& popupCode, void (PopupShopInfo::*then)(), bool customerAtlas, bool named);

    int m_itemCode = -1;
};
