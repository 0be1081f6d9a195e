#pragma once
// The item information card: an item's icon or a layered picture, a title, a
// description, a price, an upper row (buff icons or the owned count), lines
// of small icons with texts, an owned-stock box, two answer buttons and a
// function button chosen by the item's category. Opened through
// PopupManager::Initiate_ItemPopup with a row of the item-popup table.
//
// An item the registry lacks shows an empty name and no price; dollars are
// hundredths shown exactly, hearts with two decimals ("5.00").
#include <map>
#include <string>
#include <vector>

#include "engine/ui/ui.h"
#include "game/core/tables/popup_rows.h"
#include "game/items/item_manager.h"
#include "game/ui/popups/popup.h"
#include "game/ui/widgets/popup_types.h"

class ButtonPopup;
class Item_UI;

class PopupItem : public Popup {
    ENGINE_COMPONENT(PopupItem, Popup)
public:
    using Row = ItemPopupData;
    using Texts = std::vector<std::string>;
    using LayerPositions = std::map<std::string, engine::Vector2>;
    struct Callbacks {
        PopupClickFunc left, context, right;
    };

    // One item with its icon.
    void Init(const Row& row, int itemCode, Callbacks callbacks, bool isRedPrice, const Texts& iconNames,
              const Texts& iconTexts);
    // One item drawn in layers from the item atlases.
    void Init(const Row& row, int itemCode, const Texts& layerNames, Callbacks callbacks, bool isRedPrice,
              const Texts& iconNames, const Texts& iconTexts);
    // One item drawn in placed layers, with upper-row icons and a stock box.
    void Init(const Row& row, const LayerPositions& positions, int itemCode, const Texts& upperIcons, int stockItemCode,
              const Texts& layerNames, Callbacks callbacks, bool isRedPrice, const Texts& iconNames,
              const Texts& iconTexts);
    // Several items: the names fill the title and description.
    void Init(const Row& row, const LayerPositions& positions, const std::vector<int>& itemCodes,
              const Texts& upperIcons, int stockItemCode, const Texts& layerNames, Callbacks callbacks, bool isRedPrice,
              const Texts& iconNames, const Texts& iconTexts);

    // Lines of small icons: a text "a/b" shows "a" in bold in the main colour.
    void SetDownType(const Texts& iconNames, const Texts& iconTexts);
    void SetUpperType(const Texts& iconNames);
    void Set_Stock(int itemCode);

    void OnLefttButtonClick();
    void OnRightButtonClick();
    void OnContextButtonClick();

    // ---- scene fields ------------------------------------------------------------
    engine::Handle<Item_UI> m_itemUI;
    engine::Handle<engine::GameObject> m_imagesRoot;
    engine::Handle<engine::Image> m_baseImage;
    engine::Handle<engine::Text> m_titleText, m_contentText;
    engine::Handle<engine::Image> m_moneyIcon;
    engine::Handle<engine::Text> m_moneyText;
    engine::Handle<ButtonPopup> m_btnRight, m_btnLeft;
    engine::Handle<engine::GameObject> m_upperType;
    engine::Handle<engine::RectTransform> m_upperImageRoot;
    engine::Handle<engine::Text> m_upperTypeText;
    engine::Handle<engine::RectTransform> m_downTypeRoot;
    engine::Handle<engine::GameObject> m_downType;
    engine::Handle<engine::GameObject> m_funcObject;
    engine::Handle<engine::Text> m_funcText;
    engine::Handle<engine::GameObject> m_displayItem;

private:
    void Keep(Callbacks callbacks);
    // The item shown; null for a code the registry lacks.
    ItemManager::ItemInfoPtr Init_Base(const Row& row, int itemCode, bool isRedPrice);
    void Init_Base(const Row& row, const std::vector<int>& itemCodes, bool isRedPrice);
    void Set_Price(const Row& row, const ItemManager::ItemInfoPtr& item);
    void Set_Upper(const Row& row, const ItemManager::ItemInfoPtr& item);
    void Set_Buttons(const Row& row);
    void Set_AmountColor(bool isRedPrice);
    void Show_Picture(bool layered);
    void Add_Layers(const Texts& layerNames, const LayerPositions* positions);
    void Set_Func(const std::string& category);
    void Set_FuncLook(const char* atlasSprite, bool fromButtonAtlas, engine::Vector2 size, const char* textCode);
    void Placed_Extras(const LayerPositions& positions, const Texts& upperIcons, int stockItemCode,
                       const Texts& iconNames, const Texts& iconTexts);
    void Answer(const PopupClickFunc& callback);
    static void Clear_Children(engine::Transform* root, const std::string& keep, bool hideOnly);

    PopupClickFunc m_funcRightClick, m_funcLeftClick, m_funcContextClick;
    int m_iOpenCount = 0;  // opening from inside a button's callback keeps the new card
};
