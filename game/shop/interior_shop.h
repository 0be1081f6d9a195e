#pragma once
// The interior screen's two shop panels: the piece list (InteriorScroll, a
// ShopScroll whose cells create pieces in the hall) and the wall, table and
// coaster panel (InteriorSelect: three carousels and an item panel). A
// carousel shows its centred choice in the hall at once; the choice is
// committed by the item panel's button on an owned item, or by the buy list.
//
// How it fails: a code the item table lacks gets no cell (one log line); a
// missing scene part (template, carousel, panel) is skipped; a preview whose
// area is missing destroys itself.
#include <string>
#include <vector>

#include "engine/core/routine.h"
#include "engine/ui/ui.h"
#include "game/core/language_manager.h"
#include "game/hall/interior_manager.h"
#include "game/items/item.h"
#include "game/shop/shop_scroll.h"
#include "game/ui/widgets/select_scroll.h"

class SelectScroll_Shop;

// One carousel cell: the item's picture and, while none is owned and it has
// a price, the price icon.
class Item_InteriorDecoShop : public Item {
    ENGINE_COMPONENT(Item_InteriorDecoShop, Item)
public:
    static constexpr const char* kCellPrefix = "Deco_";
    void SetUI(int itemCode, SelectScroll_Shop* carousel);
    void OnClick();

    engine::Handle<engine::Image> m_itemImage;
    engine::Handle<engine::Image> m_iconImage;
    engine::Handle<SelectScroll_Shop> m_selectScroll;
};

// A wall, table or coaster carousel: the centred cell is shown in the hall.
class SelectScroll_Shop : public SelectScroll {
    ENGINE_COMPONENT(SelectScroll_Shop, SelectScroll)
public:
    // Rebuilds the cells for the codes the item table holds and centres the
    // hall's current choice, so opening the panel changes nothing.
    void InitStoreSlotList(const std::vector<int>& codes, const std::string& category);
    void ResetDatas();
    InteriorManager::InteriorType DecoType() const;
    const std::string& Category() const { return m_category; }

    void Func_Center(int index) override;
    void OnEnable() override;

private:
    // Centres the hall's current choice without showing anything anew.
    void CentreCurrent();
    std::vector<int> m_codes;
    std::string m_category;
    int m_shownCode = 0;
};

// The item panel of the wall, table and coaster panel.
class PopupInteriorShopInfo : public engine::Component {
    ENGINE_COMPONENT(PopupInteriorShopInfo, engine::Component)
public:
    void DisplayItemInfo(const ItemManager::ItemInfoPtr& item);
    // Buys the shown item when it is not owned (money permitting), else commits it.
    void OnClick_Button();
    int ItemCode() const { return m_itemCode; }

    engine::Handle<engine::Text> m_title;
    engine::Handle<engine::Text> m_info;
    engine::Handle<engine::Text> m_priceText;
    engine::Handle<engine::Image> m_priceIcon;
    engine::Handle<engine::Text> m_buttonText;

private:
    int m_itemCode = 0;
};

class InteriorShop_Table : public engine::Component {
    ENGINE_COMPONENT(InteriorShop_Table, engine::Component)
public:
    static constexpr const char* kWall = "wall";
    static constexpr const char* kTable = "table";
    static constexpr const char* kCoaster = "coaster";

    void ResetDatas();
    // The current coaster, table and wall not owned (each shown back as its
    // committed choice, "toast_0239"); the owned ones are committed.
    std::vector<int> Get_BuyList();
    void OnClikc_Confirm() {}
    PopupInteriorShopInfo* Panel() const { return m_panel.get(); }

    engine::Handle<SelectScroll_Shop> m_coasterShop;
    engine::Handle<SelectScroll_Shop> m_tableShop;
    engine::Handle<SelectScroll_Shop> m_wallShop;
    engine::Handle<PopupInteriorShopInfo> m_panel;

public:  // life cycle
    void OnEnable() override;
    void Update() override;

private:
    // Opaque once the mode's change has finished: its last step pales them.
    bool m_opaquePending = false;
};

// The two handles of the interior screen: the piece list or the wall,
// table and coaster panel.
class ButtonInteriorHandle : public engine::Component {
    ENGINE_COMPONENT(ButtonInteriorHandle, engine::Component)
public:
    enum class GOTO { WALL = 0, TABLE = 1 };
    void OnClick();
    void OnClick_PopupLeft();

    engine::Handle<engine::GameObject> m_shopWall;
    engine::Handle<engine::GameObject> m_shopTable;
    GOTO m_goto = GOTO::WALL;
};

class InteriorItemPreview;

// The piece list panel. It slides between three markers (top, middle,
// bottom: empty rects beside it with its anchors) on the arrow button:
// middle -> top -> bottom -> middle. At every stop the list's viewport is cut
// by the part of the panel below the screen, so no slot is ever out of reach;
// the handle buttons above the panel ride along while it is shown. While
// shown, the hall's tables and coasters are pale. It also makes the drag
// preview of a piece pulled out of its list.
class InteriorShop_Wall : public engine::Component {
    ENGINE_COMPONENT(InteriorShop_Wall, engine::Component)
public:
    static constexpr float m_minHeight = 430.0f;
    static constexpr float m_maxHeight = 1150.0f;
    static constexpr const char* kPreviewName = "Preview";

    void InitShop();
    void OnClick_ArrowButton();
    void Set_DefaultPos();
    void Set_Up();
    void Set_Down();
    bool IsDown() const { return m_isDown; }
    bool IsMid() const { return m_isMid; }
    // A live copy of the preview template under the screen, or null.
    InteriorItemPreview* Create_Preview(int itemCode);

    engine::Handle<engine::GameObject> m_resetButton;
    engine::Handle<engine::RectTransform> m_viewPort;
    engine::Handle<engine::RectTransform> m_maxShopPos;
    engine::Handle<engine::RectTransform> m_minShopPos;
    engine::Handle<engine::RectTransform> m_defaultShopPos;
    engine::Handle<engine::RectTransform> m_itemListObject;
    engine::Handle<engine::Scrollbar> m_scrollBar;
    engine::Handle<engine::RectTransform> m_arrowImage;
    engine::Handle<engine::RectTransform> m_filterBox;
    std::vector<engine::Handle<engine::RectTransform>> m_riders;
    engine::Handle<engine::GameObject> m_previewTemplate;

public:  // life cycle
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // Moves the panel (and its riders) by dy and sets the stop's parts.
    void MoveBy(float dy, float arrowDegrees, float filterHeight, bool resetShown);
    void PlaceRiders(float offset);
    float PanelY() const;

    float m_distance_topToBottom = 0.0f;
    float m_distance_midToBottom = 0.0f;
    float m_distance_topTomid = 0.0f;
    bool m_isDown = false;
    bool m_isMid = true;
    bool m_started = false;
    // How far the riders stand from where they were authored.
    float m_ridersOffset = 0.0f;
    std::vector<engine::Vector2> m_riderHomes;
};

// The picture under the finger while a piece is dragged out of the list;
// gone once the finger leaves the area tagged "InteriorSelectArea".
class InteriorItemPreview : public engine::Component {
    ENGINE_COMPONENT(InteriorItemPreview, engine::Component)
public:
    static constexpr const char* kAreaTag = "InteriorSelectArea";
    void Initialize(int itemCode);
    void Set_RenderType(Item::Render_Type type);
    // Inside the area's world rectangle, edges included.
    static bool InsideArea(const engine::RectTransform& area, engine::Vector3 screenPoint);

    engine::Handle<engine::RectTransform> m_area;
    engine::Handle<engine::GameObject> m_skeleton;
    engine::Handle<engine::Image> m_sprite;
    Item::Render_Type m_renderType = Item::Render_Type::SPRITE;

public:  // life cycle
    void Start() override;
    void Update() override;
};

class ButtonFilter_Interior;

// One season entry of the interior filter.
class ButtonFilter_Interior_Menu : public engine::Component {
    ENGINE_COMPONENT(ButtonFilter_Interior_Menu, engine::Component)
public:
    static constexpr const char* kPrefix = "Season_";
    const std::string& CODE() const { return m_code; }
    engine::Toggle* GetToggle() const { return m_toggle.get(); }
    void Init_Menu(const std::string& code, const std::string& label);
    void OnClick();
    // With the entry's toggle on, the piece list shows that season's items.
    void Toggle();

    std::string m_code;
    engine::Handle<engine::Text> m_text;
    engine::Handle<engine::Toggle> m_toggle;
    engine::Handle<ButtonFilter_Interior> m_filter;
};

// The piece list's filter: the ownership toggles and one entry per season
// that has begun, read from the season vote table.
class ButtonFilter_Interior : public ButtonFilter {
    ENGINE_COMPONENT(ButtonFilter_Interior, ButtonFilter)
public:
    static constexpr const char* kSeasonMark = "SP_2";
    void Set_Menus(LanguageManager::Language language);
    void Set_ToggleClear();
    void Button_Everything() override;
    void Button_SomethingHave() override;
    void Button_SomethingHavent() override;
    void Button_SomethingUnSale() override;

    engine::Handle<engine::GameObject> m_menuObj;
    engine::Handle<engine::GameObject> m_menuObjroot;
    std::vector<engine::Handle<ButtonFilter_Interior_Menu>> m_menus;
    engine::Handle<engine::Scrollbar> m_scrollbar;

    void OnEnable() override;

private:
    engine::Routine ResetScroll();
};

