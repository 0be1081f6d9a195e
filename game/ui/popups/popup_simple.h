#pragma once
// The confirmation popup: a title, a body, an icon or a banner, up to two
// price boxes, an owned-stock box, the two answer buttons and the two video
// buttons. Every confirmation of the game is one row of the simple-popup
// table, filled here by one of the forms below (through PopupManager). While
// it is shown the SDK's large native ad is asked for; switching it off hides
// the ad again. A countdown set on it runs on the engine's frame time, so the
// game clock's pause does not stop it.
//
// Table texts are formatted with engine::FormatSafe; dollars are hundredths
// shown with engine::FormatMoney. An item the registry lacks shows an empty
// name and no price.
#include <string>
#include <vector>

#include "engine/ui/ui.h"
#include "game/core/resource_manager.h"
#include "game/core/tables/popup_rows.h"
#include "game/items/item_manager.h"
#include "game/ui/widgets/popup_types.h"

class ButtonPopup;
class Item_UI;

class PopupSimple : public engine::Component {
    ENGINE_COMPONENT(PopupSimple, engine::Component)
public:
    using Row = SimplePopupData;
    using ATLAS = ResourceManager::ATLAS;
    using ItemInfoPtr = ItemManager::ItemInfoPtr;
    using Texts = std::vector<std::string>;

    // ---- the forms ---------------------------------------------------------------
    // Title (when it holds "{0") and body formatted with the texts; the first
    // video button only for the two buff popups' titles.
    void Init_Text(const Row& row, PopupClickFunc left, PopupClickFunc right, ATLAS atlas, const std::string& priceType,
                   int price, const Texts& args, PopupClickFunc ad);
    void Init_Icon(const Row& row, PopupClickFunc left, PopupClickFunc right, ATLAS atlas,
                   const std::string& spriteName);
    // An item's confirmation; a price of 0 or less shows the item's own price.
    void Init_Item(const Row& row, const ItemInfoPtr& info, PopupClickFunc left, PopupClickFunc right, ATLAS atlas,
                   const std::string& priceType, int price);
    // After Init_Item: the item's name as title, the body formatted with the texts.
    void Set_ItemTexts(const Row& row, const ItemInfoPtr& info, const Texts& args);
    void Init_ShopItem(const Row& row, const ItemInfoPtr& info, PopupClickFunc left, PopupClickFunc right,
                       const std::string& priceType, const Texts& prices, ATLAS atlas);
    void Init_Reproduct(const Row& row, PopupClickFunc left, PopupClickFunc right, const ItemInfoPtr& info,
                        const Texts& names, int heartPrice, int dollarPrice);

    // ---- other operations --------------------------------------------------------
    // An empty type leaves that button as it is.
    void Set_ButtonType(const std::string& leftType, const std::string& rightType);
    // A countdown over the body now shown, whose "{0}" takes the time left.
    void SetTime(float seconds);
    // "00:00:00" at 0 or less, else "hh : mm : ss" with the seconds counted up
    // (59.5 gives "00 : 01 : 00").
    static std::string SetTimerText(float seconds);
    // The owned-stock box by the row's "Buffcount" code (1, 2, 4, 8, 16).
    void Set_Stock(int code);
    // The right button's caption and icon of the item forms.
    static std::string GetRightString(const Row& row, const ItemInfoPtr& info);
    static std::string GetRightIcon(const Row& row, const ItemInfoPtr& info);

    // Answers: each clears CantTurnOff, closes every popup, switches this one
    // off, then runs its callback.
    void OnLeftButtonClick();
    void OnRightButtonClick();
    // Videos: the ad callback after a watched video; the second grants the
    // kept item's pack (902, 318, 906).
    void OnAdButtonClick();
    void OnAdButtonClick2();

    // ---- scene fields ------------------------------------------------------------
    engine::Handle<Item_UI> m_itemUI;
    engine::Handle<engine::Image> m_imgBanner, m_imgItemBase;
    engine::Handle<engine::GameObject> m_moneyUI, m_moneyUI2, m_displayItem;
    engine::Handle<engine::Text> m_textTitle, m_textItemContent;
    engine::Handle<ButtonPopup> m_btnLeft, m_btnRight, m_btnAd, m_btnAd2;
    std::string m_context;
    float m_time = -1.0f;
    ItemInfoPtr info;

public:  // life cycle
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Open(PopupClickFunc left, PopupClickFunc right);
    void Fill_Stock(const Row& row);
    // A row's icon cell: an item marker ("{…}"; also "[…]" where the form
    // says so) shows the item's own icon, a name that sprite, nothing hides
    // the icon.
    void Set_RowIcon(const std::string& icon, const ItemInfoPtr& item, ATLAS atlas, bool squareMarksItem);
    void Set_IconSprite(ATLAS atlas, const std::string& spriteName);
    void Set_ItemIcon(const ItemInfoPtr& item);
    void Set_Banner(const Row& row);
    void Set_LeftButton(const Row& row);
    void Set_RightButton(const Row& row, const std::string& caption, const std::string& icon);
    void Set_TitleBody(const std::string& title, const std::string& body);
    void Set_ItemTitleBody(const Row& row, const ItemInfoPtr& item);
    void Set_Price(engine::GameObject* box, const char* icon, const std::string& amount);
    void Set_ShopPrice(const ItemInfoPtr& item, const std::string& priceType, const Texts& prices);
    void Set_ShopBanner(const ItemInfoPtr& item);
    void ShowPriceBoxes(bool first, bool second);
    void Show(const engine::Handle<engine::GameObject>& h, bool shown);
    void ShowButton(const engine::Handle<ButtonPopup>& h, bool shown);
    void Answer(const PopupClickFunc& callback);
    void Close();

    PopupClickFunc m_funcLeftClick, m_funcRightClick, m_funcAdClick;
};
