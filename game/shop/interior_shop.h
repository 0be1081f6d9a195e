#pragma once
// The interior screen's two shop panels: the piece list (InteriorScroll, a
// ShopScroll whose cells create pieces in the hall) and the wall, table and
// coaster panel (InteriorSelect: three carousels and an item panel). A
// carousel shows its centred choice in the hall at once; the choice is
// committed by the item panel's button on an owned item, or by the buy list.
//
// How it fails: a code the item table lacks gets no cell (one log line); a
// missing scene part (template, carousel, panel) is skipped; a carousel
// without cells is never positioned and one cell sits at 0; money short at
// the item panel is a toast with nothing paid; a preview whose area is
// missing destroys itself.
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
struct InteriorPrice;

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

// A wall, table or coaster carousel: a newly centred cell is previewed in
// the hall at once; the item panel follows the scroll bar
// only while the press that moves it began inside the carousel, so a drag
// that starts elsewhere never changes the panel. On its first frame after
// being enabled it centres the hall's current choice among the listed cells.
class SelectScroll_Shop : public SelectScroll {
    ENGINE_COMPONENT(SelectScroll_Shop, SelectScroll)
public:
    static constexpr int kPadding = 625;

    // Rebuilds the cells for the codes the interior rule lets through.
    void InitStoreSlotList(const std::vector<int>& codes, const std::string& category);
    bool CanDisplay_Interior(int itemCode) const;
    void AddItem(int itemCode);
    void ResetDatas();
    // The item of the centred cell, or null.
    ItemManager::ItemInfoPtr GetCurrentItemInfo() const;
    // Strictly inside the carousel's rectangle (its edges are outside).
    bool IsInScrollRectArea(engine::Vector3 position) const;
    void OnScrollValueChange(float value);
    // Centres the last listed cell holding the hall's current choice of the
    // kind; the position is reckoned over the listed cells, one cell at 0.
    void Init_Pos(const std::string& category);
    InteriorManager::InteriorType DecoType() const;
    const std::string& Category() const { return m_categoryType; }
    // The scroll bar value that centres cell `index` of `count` cells.
    static float PositionOf(int index, int count);

    void Func_First() override {}
    void Func_Center(int index) override;
    void Func_MouseUp() override { m_isSelected = false; }
    void Func_MouseDown() override;

    std::vector<int> m_currentCategoryItemsCodes;
    std::string m_categoryType;
    engine::Handle<engine::RectTransform> m_rect;
    engine::Handle<engine::HorizontalLayoutGroup> m_horizonRayout;
    bool m_isSelected = false;
    bool m_isFirst = false;

public:  // life cycle
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    engine::Routine ShowCentredInPanel();
    // The code last previewed in the hall.
    int m_shownCode = 0;
};

// The item panel of the wall, table and coaster panel: the shown item's
// name, text and price; its button buys an item not owned (a toast when the
// money falls short, nothing paid) or commits an owned one as the hall's.
class PopupInteriorShopInfo : public engine::Component {
    ENGINE_COMPONENT(PopupInteriorShopInfo, engine::Component)
public:
    void DisplayItemInfo(const ItemManager::ItemInfoPtr& item);
    void OnClick_Button();
    // Shows the remembered item again.
    void Reset() { DisplayItemInfo(m_item); }
    int ItemCode() const { return m_item ? m_item->m_iItemCode : 0; }

    engine::Handle<engine::Text> m_titleText;
    engine::Handle<engine::Text> m_itemInfo;
    engine::Handle<engine::Image> m_moneyTypeImage;
    engine::Handle<engine::Text> m_moneyText;
    engine::Handle<engine::Text> m_buttonText;
    engine::Handle<engine::Button> m_button;
    ItemManager::ItemInfoPtr m_item;

private:
    void ShowFree(bool owned);
    void ShowPriced(const InteriorPrice& price, bool owned);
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

