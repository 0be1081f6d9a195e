#include "game/shop/interior_shop.h"

#include <algorithm>
#include <array>

#include "engine/skeleton/skeleton_component.h"
#include "engine/text/format.h"
#include "game/core/json_manager.h"
#include "game/core/provided.h"
#include "game/core/resource_manager.h"
#include "game/core/sound_manager.h"
#include "game/shop/interior_buy_list.h"
#include "game/shop/store_manager.h"
#include "game/shop/store_services.h"
#include "game/ui/main/ui_manager.h"
#include "game/ui/main/ui_main.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/widgets/button_popup.h"
#include "game/ui/widgets/constant.h"

ENGINE_REGISTER(Item_InteriorDecoShop) {
    t.Field("m_itemImage", &Item_InteriorDecoShop::m_itemImage);
    t.Field("m_iconImage", &Item_InteriorDecoShop::m_iconImage);
    t.Field("m_selectScroll", &Item_InteriorDecoShop::m_selectScroll, false);
    engine::DeclareMethod(t, "OnClick", &Item_InteriorDecoShop::OnClick);
}
ENGINE_REGISTER(SelectScroll_Shop) {
    t.Field("m_currentCategoryItemsCodes", &SelectScroll_Shop::m_currentCategoryItemsCodes, false);
    t.Field("m_categoryType", &SelectScroll_Shop::m_categoryType);
    t.Field("m_rect", &SelectScroll_Shop::m_rect);
    t.Field("m_horizonRayout", &SelectScroll_Shop::m_horizonRayout);
    t.Field("m_isSelected", &SelectScroll_Shop::m_isSelected, false);
    t.Field("m_isFirst", &SelectScroll_Shop::m_isFirst, false);
    engine::DeclareMethod(t, "OnScrollValueChange", &SelectScroll_Shop::OnScrollValueChange);
}
ENGINE_REGISTER(PopupInteriorShopInfo) {
    t.Field("m_titleText", &PopupInteriorShopInfo::m_titleText);
    t.Field("m_itemInfo", &PopupInteriorShopInfo::m_itemInfo);
    t.Field("m_moneyTypeImage", &PopupInteriorShopInfo::m_moneyTypeImage);
    t.Field("m_moneyText", &PopupInteriorShopInfo::m_moneyText);
    t.Field("m_buttonText", &PopupInteriorShopInfo::m_buttonText);
    t.Field("m_button", &PopupInteriorShopInfo::m_button);
    engine::DeclareMethod(t, "OnClick_Button", &PopupInteriorShopInfo::OnClick_Button);
}
ENGINE_REGISTER(InteriorShop_Table) {
    t.Field("m_coasterShop", &InteriorShop_Table::m_coasterShop);
    t.Field("m_tableShop", &InteriorShop_Table::m_tableShop);
    t.Field("m_wallShop", &InteriorShop_Table::m_wallShop);
    t.Field("m_panel", &InteriorShop_Table::m_panel);
}
ENGINE_REGISTER(ButtonInteriorHandle) {
    t.Field("m_shopWall", &ButtonInteriorHandle::m_shopWall);
    t.Field("m_shopTable", &ButtonInteriorHandle::m_shopTable);
    t.Field("m_goto", &ButtonInteriorHandle::m_goto);
    engine::DeclareMethod(t, "OnClick", &ButtonInteriorHandle::OnClick);
}
ENGINE_REGISTER(InteriorShop_Wall) {
    t.Field("m_resetButton", &InteriorShop_Wall::m_resetButton);
    t.Field("m_viewPort", &InteriorShop_Wall::m_viewPort);
    t.Field("m_maxShopPos", &InteriorShop_Wall::m_maxShopPos);
    t.Field("m_minShopPos", &InteriorShop_Wall::m_minShopPos);
    t.Field("m_defaultShopPos", &InteriorShop_Wall::m_defaultShopPos);
    t.Field("m_itemListObject", &InteriorShop_Wall::m_itemListObject);
    t.Field("m_scrollBar", &InteriorShop_Wall::m_scrollBar);
    t.Field("m_arrowImage", &InteriorShop_Wall::m_arrowImage);
    t.Field("m_filterBox", &InteriorShop_Wall::m_filterBox);
    t.Field("m_riders", &InteriorShop_Wall::m_riders);
    t.Field("m_previewTemplate", &InteriorShop_Wall::m_previewTemplate);
    engine::DeclareMethod(t, "OnClick_ArrowButton", &InteriorShop_Wall::OnClick_ArrowButton);
}
ENGINE_REGISTER(ButtonFilter_Interior_Menu) {
    t.Field("m_code", &ButtonFilter_Interior_Menu::m_code);
    t.Field("m_text", &ButtonFilter_Interior_Menu::m_text);
    t.Field("m_toggle", &ButtonFilter_Interior_Menu::m_toggle);
    t.Field("m_filter", &ButtonFilter_Interior_Menu::m_filter, false);
    engine::DeclareMethod(t, "OnClick", &ButtonFilter_Interior_Menu::OnClick);
}
ENGINE_REGISTER(ButtonFilter_Interior) {
    t.Field("m_menuObj", &ButtonFilter_Interior::m_menuObj);
    t.Field("m_menuObjroot", &ButtonFilter_Interior::m_menuObjroot);
    t.Field("m_menus", &ButtonFilter_Interior::m_menus, false);
    t.Field("m_scrollbar", &ButtonFilter_Interior::m_scrollbar);
}
ENGINE_REGISTER(InteriorItemPreview) {
    t.Field("m_area", &InteriorItemPreview::m_area, false);
    t.Field("m_skeleton", &InteriorItemPreview::m_skeleton);
    t.Field("m_sprite", &InteriorItemPreview::m_sprite);
}

namespace {

using Type = InteriorManager::InteriorType;
using ATLAS = ResourceManager::ATLAS;

// Ownership is a count above zero, so an item whose count has dropped to 0 is on sale again.
bool Owned(const ItemManager::ItemInfo& item) { return item.m_iItemCount > 0; }

// An unset label is skipped, so a layout without one of the texts still works.
void SetText(const engine::Handle<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.get()) t->SetText(text);
}

void Show(engine::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}

// The hall's current choice of a deco type.
int CurrentOf(Type type) {
    InteriorManager* interior = InteriorManager::instance();
    switch (type) {
    case Type::Wall: return interior->m_iCurrentWall;
    case Type::Table: return interior->m_iCurrentTable;
    default: return interior->m_iCurrentCoaster;
    }
}

// The choice the hall goes back to when a tried piece is not owned; Get_BuyList passes it to
// Change_InteriorDeco.
int OriginOf(Type type) {
    InteriorManager* interior = InteriorManager::instance();
    switch (type) {
    case Type::Wall: return interior->m_iOriginWall;
    case Type::Table: return interior->m_iOriginTable;
    default: return interior->m_iOriginCoaster;
    }
}

// Anything but the coaster and wall categories counts as a table, so a new category needs its own
// line here.
Type TypeOfCategory(const std::string& category) {
    if (category == InteriorShop_Table::kCoaster) return Type::Coaster;
    if (category == InteriorShop_Table::kWall) return Type::Wall;
    return Type::Table;
}

}  // namespace

// ---- Item_InteriorDecoShop -------------------------------------------------------------

void Item_InteriorDecoShop::SetUI(int itemCode, SelectScroll_Shop* carousel) {
    // With an item that cannot be initialized the cell keeps the template's look and gets no
    // carousel, so a tap on it does nothing.
    if (!Item::Initialize(itemCode)) return;
    m_selectScroll = carousel;
    gameObject()->SetName(kCellPrefix + std::to_string(itemCode));
    const ItemManager::ItemInfo& item = *m_itemInfo;
    ResourceManager* resources = ResourceManager::instance();
    if (engine::Image* image = m_itemImage.get()) {
        // Walls and tables have pictures in the thumbnail atlas, walls under a prefix: main sprite
        // "wall_03" is looked up as "thumbnail_wall_03". Other pieces use their full picture from
        // the interior atlas.
        if (item.m_strSubCategory == "wall")
            image->SetSprite(resources->Get_Sprite(ATLAS::Interior_Thumbnail, "thumbnail_" + item.m_strMainSpriteName));
        else if (item.m_strSubCategory == "table")
            image->SetSprite(resources->Get_Sprite(ATLAS::Interior_Thumbnail, item.m_strMainSpriteName));
        else
            image->SetSprite(resources->Get_Sprite(ATLAS::Interior, item.m_strMainSpriteName));
        // Must follow SetSprite, because the size is taken from the sprite just set.
        image->SetNativeSize();
    }
    // The icon marks a piece that still costs something: an owned piece and one with both prices
    // at 0 show none. ResetDatas runs this again after a purchase, which is how the icon
    // disappears.
    const bool priced = item.m_iPriceDollar != 0 || item.m_iPriceHeart != 0;
    if (engine::Image* icon = m_iconImage.get()) icon->gameObject()->SetActive(!Owned(item) && priced);
}

// A tap only asks the carousel to centre this cell; trying the piece on is left to Func_Center.
void Item_InteriorDecoShop::OnClick() {
    if (SelectScroll_Shop* carousel = m_selectScroll.get()) carousel->ChangeCenter(gameObject());
}

// ---- SelectScroll_Shop ------------------------------------------------------------------

// The base's own creation step (scroll bar to 0) is left out: the carousel
// positions itself on its first frame instead.
void SelectScroll_Shop::Awake() { m_iPaddingSize = kPadding; }

void SelectScroll_Shop::OnEnable() {
    SelectScroll::OnEnable();
    m_isFirst = true;
}

// The base reports -1 (no choice), centres index 0 and ends its button mode.
void SelectScroll_Shop::OnDisable() {
    SelectScroll::OnDisable();
    m_isSelected = false;
}

void SelectScroll_Shop::Update() {
    if (m_isFirst && !m_currentCategoryItemsCodes.empty()) Init_Pos(m_categoryType);
    m_isFirst = false;
    SelectScroll::Update();
}

void SelectScroll_Shop::InitStoreSlotList(const std::vector<int>& codes, const std::string& category) {
    for (const auto& entry : m_itemObjectList) engine::Destroy(entry);
    m_itemObjectList.clear();
    m_currentCategoryItemsCodes = codes;
    m_categoryType = category;
    if (!m_itemObject || !m_root) {
        engine::Debug::LogWarning("SelectScroll_Shop: " + category + " has no cell template or row; no cells");
        return;
    }
    for (int code : codes)
        if (CanDisplay_Interior(code)) AddItem(code);
}

// The carousel shows what the interior list would show.
bool SelectScroll_Shop::CanDisplay_Interior(int itemCode) const { return ShopScroll::CanDisplay_Interior(itemCode); }

void SelectScroll_Shop::AddItem(int itemCode) {
    engine::GameObject* cell = engine::Instantiate(m_itemObject.get(), m_root->transform());
    cell->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
    cell->SetActive(true);
    if (auto* deco = cell->GetComponent<Item_InteriorDecoShop>()) deco->SetUI(itemCode, this);
    m_itemObjectList.push_back(cell);
}

// Fills the existing cells again with their own codes, which updates the price icons without
// recreating cells or moving the row.
void SelectScroll_Shop::ResetDatas() {
    for (const auto& entry : m_itemObjectList)
        if (engine::GameObject* cell = entry.get())
            if (auto* deco = cell->GetComponent<Item_InteriorDecoShop>()) deco->SetUI(deco->ITEM_CODE(), this);
}

ItemManager::ItemInfoPtr SelectScroll_Shop::GetCurrentItemInfo() const {
    const int code = GetSelectItemCode();
    return code > 0 ? ItemManager::instance()->Get_ItemInfo(code) : nullptr;
}

bool SelectScroll_Shop::IsInScrollRectArea(engine::Vector3 position) const {
    const engine::RectTransform* rect = m_rect.get();
    if (!rect) return false;
    const std::array<engine::Vector3, 4> c = rect->worldCorners();
    return c[0].x < position.x && position.x < c[3].x && c[0].y < position.y && position.y < c[2].y;
}

void SelectScroll_Shop::Func_MouseDown() {
    const engine::Vector2 p = engine::Input::mousePosition();
    m_isSelected = IsInScrollRectArea({p.x, p.y, 0.0f});
}

void SelectScroll_Shop::OnScrollValueChange(float) {
    if (m_isSelected) StartRoutine(ShowCentredInPanel());
}

// After the frame's step, so the panel shows the entry the new value centres.
engine::Routine SelectScroll_Shop::ShowCentredInPanel() {
    co_await engine::WaitForEndOfFrame{};
    if (auto* table = GetComponentInParent<InteriorShop_Table>(true))
        if (PopupInteriorShopInfo* panel = table->Panel()) panel->DisplayItemInfo(GetCurrentItemInfo());
}

float SelectScroll_Shop::PositionOf(int index, int count) {
    if (count <= 1) return 0.0f;
    return static_cast<float>(index) / static_cast<float>(count - 1);
}

void SelectScroll_Shop::Init_Pos(const std::string& category) {
    const int current = CurrentOf(TypeOfCategory(category));
    // Opening shows nothing anew unless the hall's choice is not listed.
    m_shownCode = current;
    const int n = static_cast<int>(m_itemObjectList.size());
    for (int i = n - 1; i >= 0; --i) {
        engine::GameObject* cell = m_itemObjectList[static_cast<size_t>(i)].get();
        auto* deco = cell ? cell->GetComponent<Item_InteriorDecoShop>() : nullptr;
        if (deco && deco->ITEM_CODE() == current) {
            m_currentIndex = i;
            break;
        }
    }
    if (engine::Scrollbar* bar = m_scrollbar.get()) bar->SetValue(PositionOf(m_currentIndex, n));
    // Held a moment, so the value's own reading of the centre cannot pick a
    // neighbour before the strip has eased onto the cell.
    m_changeCenter = true;
    StartRoutine(CenterModeTerm());
}

Type SelectScroll_Shop::DecoType() const { return TypeOfCategory(m_categoryType); }

// Runs every frame the cell stays centred: the hall is told only when the
// centred cell changes, so a choice put back by the buy list stays put.
void SelectScroll_Shop::Func_Center(int index) {
    if (index < 0 || index >= static_cast<int>(m_itemObjectList.size())) return;
    const int code = GetSelectItemCode();
    if (code <= 0 || code == m_shownCode) return;
    m_shownCode = code;
    InteriorManager::instance()->Change_InteriorDeco(DecoType(), code);
}

// ---- PopupInteriorShopInfo --------------------------------------------------------------

void PopupInteriorShopInfo::DisplayItemInfo(const ItemManager::ItemInfoPtr& item) {
    if (!item) return;
    m_item = item;
    SetText(m_titleText, item->m_strKorName);
    SetText(m_itemInfo, item->m_strKorInfo);
    const InteriorPrice price = InteriorPrice::Of(item->m_iItemCode);
    if (price.text.empty() || price.text == "0")
        ShowFree(Owned(*item));
    else
        ShowPriced(price, Owned(*item));
}

void PopupInteriorShopInfo::ShowFree(bool owned) {
    const std::string free = PopupManager::instance()->GetOutputContext("toast_0056");
    if (engine::Text* money = m_moneyText.get()) {
        money->SetText(free);
        money->SetAlignment(engine::Alignment::MiddleCenter);
        money->SetColor(Constant::g_colRed);
    }
    if (engine::Text* label = m_buttonText.get()) {
        label->SetText(owned ? PopupManager::instance()->GetOutputContext("toast_0054") : free);
        label->SetColor(owned ? Constant::g_colWhite : Constant::g_colRed);
    }
    if (engine::Button* button = m_button.get()) button->gameObject()->SetActive(false);
    if (engine::Image* icon = m_moneyTypeImage.get())
        icon->gameObject()->SetActive(false);
    else
        engine::Debug::Log("안된데 뭔가");
}

void PopupInteriorShopInfo::ShowPriced(const InteriorPrice& price, bool owned) {
    const bool dollar = price.IsDollar();
    if (engine::Text* money = m_moneyText.get()) {
        money->SetColor(Constant::g_colGreen);
        money->SetText(dollar ? engine::FormatMoney(price.amount)
                              : engine::Format("{0:N2}", static_cast<double>(price.amount)));
    }
    if (engine::Text* label = m_buttonText.get()) label->SetColor(Constant::g_colWhite);
    if (engine::Image* icon = m_moneyTypeImage.get()) {
        icon->gameObject()->SetActive(true);
        icon->SetSprite(ResourceManager::instance()->Get_Sprite(ATLAS::Icon, dollar ? "icon_money" : "icon_cash"));
    }
    engine::Button* button = m_button.get();
    if (!button) return;
    button->gameObject()->SetActive(!owned);
    if (owned) return;
    if (auto* look = button->GetComponent<ButtonPopup>())
        look->Initiate(PopupManager::instance()->GetOutputContext("toast_0053"), "", "button_green", "");
    else
        SetText(m_buttonText, PopupManager::instance()->GetOutputContext("toast_0053"));
}

namespace {

// Pays `price` of the money kind and adds the item once; a toast and nothing
// else when the balance falls short.
void BuyDeco(const ItemManager::ItemInfoPtr& item, const InteriorPrice& price) {
    if (price.amount <= 0 || (!price.IsHeart() && !price.IsDollar())) return;
    ItemManager* items = ItemManager::instance();
    const bool hearts = price.IsHeart();
    if (price.amount > (hearts ? items->Heart() : items->Dollar())) {
        PopupManager::instance()->Initiate_ToastPopup(hearts ? "toast_0002" : "toast_0001");
        return;
    }
    const auto money = hearts ? StoreManager::MoneyType::Heart : StoreManager::MoneyType::Dollar;
    if (!StoreManager::instance()->Purchase_Item(item, money, 1, static_cast<unsigned>(price.amount))) return;
    if (UI_Main* main = UIManager::instance()->UI_MAIN())
        main->Instantiate_Toast(hearts ? "Heart" : "Dollar", -static_cast<int>(price.amount));
    UIManager::instance()->Refresh();
}

}  // namespace

void PopupInteriorShopInfo::OnClick_Button() {
    if (!m_item) return;
    const Type type = m_item->m_strSubCategory == "table"  ? Type::Table
                      : m_item->m_strSubCategory == "wall" ? Type::Wall
                                                           : Type::Coaster;
    if (!Owned(*m_item))
        BuyDeco(m_item, InteriorPrice::Of(m_item->m_iItemCode));
    else
        InteriorManager::instance()->Confirm_InteriorDeco(type);
    SoundManager::instance()->Play_Audio("sfx_button2");
    if (auto* table = GetComponentInParent<InteriorShop_Table>(true)) table->ResetDatas();
    Reset();
}

// ---- InteriorShop_Table -----------------------------------------------------------------

void InteriorShop_Table::OnEnable() {
    StoreManager* store = StoreManager::instance();
    for (auto [carousel, category] : {std::pair{m_wallShop.get(), kWall}, std::pair{m_coasterShop.get(), kCoaster},
                                      std::pair{m_tableShop.get(), kTable}})
        if (carousel) carousel->InitStoreSlotList(store->Get_InteriorShopItemCodes_Category(category), category);
    // The carousels settle on pieces the hall already shows and Func_Center ignores those, so the
    // panel needs this first fill. It starts with the table.
    if (PopupInteriorShopInfo* panel = m_panel.get())
        panel->DisplayItemInfo(ItemManager::instance()->Get_ItemInfo(InteriorManager::instance()->m_iCurrentTable));
    InteriorManager::instance()->Set_Deco_Transparent(false);
    // Asks Update to repeat the call above once the mode is on and the cover is gone.
    m_opaquePending = true;
}

// Makes the decoration opaque a second time, once per opening. It waits until interior mode is on
// and the cover object is inactive, so a transparency set in between, as InteriorShop_Wall does
// when enabled, does not last. Without a cover object only the mode counts.
void InteriorShop_Table::Update() {
    if (!m_opaquePending) return;
    InteriorManager* interior = InteriorManager::instance();
    engine::GameObject* cover = interior->gm.get();
    if (!interior->MODE() || (cover && cover->activeSelf())) return;
    interior->Set_Deco_Transparent(false);
    m_opaquePending = false;
}

void InteriorShop_Table::ResetDatas() {
    for (SelectScroll_Shop* carousel : {m_tableShop.get(), m_coasterShop.get(), m_wallShop.get()})
        if (carousel) carousel->ResetDatas();
}

// Settles the three tried-on pieces and returns the codes of those not owned, in the order
// coaster, table, wall. This is not a plain getter: it commits owned pieces, puts the hall back
// for the others and shows a toast for each of those, so call it once per leaving of the shop.
std::vector<int> InteriorShop_Table::Get_BuyList() {
    InteriorManager* interior = InteriorManager::instance();
    ItemManager* items = ItemManager::instance();
    std::vector<int> codes;
    for (Type type : {Type::Coaster, Type::Table, Type::Wall}) {
        const int current = CurrentOf(type);
        ItemManager::ItemInfoPtr item = items->Get_ItemInfo(current);
        // A code missing from the item table is handled like a piece not owned.
        if (item && Owned(*item)) {
            interior->Confirm_InteriorDeco(type);
            continue;
        }
        // The tried code was read into current before this call, so the list keeps it while the
        // hall goes back. With table 305 tried over an original 301 and not owned, the hall shows
        // 301 again and 305 is returned.
        interior->Change_InteriorDeco(type, OriginOf(type));
        codes.push_back(current);
        PopupManager::instance()->Initiate_ToastPopup("toast_0239");
    }
    return codes;
}

// ---- ButtonInteriorHandle ---------------------------------------------------------------

void ButtonInteriorHandle::OnClick() {
    if (m_goto == GOTO::TABLE) {
        OnClick_PopupLeft();
        return;
    }
    Show(m_shopWall.get(), true);
    Show(m_shopTable.get(), false);
    StoreManager::instance()->Open_Shop(ItemManager::SHOP_TYPE::interior);
}

void ButtonInteriorHandle::OnClick_PopupLeft() {
    Show(m_shopTable.get(), true);
    Show(m_shopWall.get(), false);
    StoreManager::instance()->Open_Shop(ItemManager::SHOP_TYPE::interior_deco);
}

// ---- InteriorShop_Wall ------------------------------------------------------------------

namespace {
// A missing marker counts as height 0.
float MarkerY(const engine::Handle<engine::RectTransform>& marker) {
    const engine::RectTransform* rect = marker.get();
    return rect ? rect->anchoredPosition().y : 0.0f;
}
}  // namespace

void InteriorShop_Wall::Start() { InitShop(); }

// Before Start has run, the panel is still at its authored place and the riders must not follow it
// yet; InitShop places them through MoveBy.
void InteriorShop_Wall::OnEnable() {
    InteriorManager::instance()->Set_Deco_Transparent(true);
    if (m_started) PlaceRiders(PanelY() - MarkerY(m_defaultShopPos));
}

// Offset 0 puts the riders back at their home positions while the panel is away.
void InteriorShop_Wall::OnDisable() { PlaceRiders(0.0f); }

// The panel is authored at the top marker and starts at the middle one.
void InteriorShop_Wall::InitShop() {
    if (!m_maxShopPos || !m_minShopPos || !m_defaultShopPos)
        engine::Debug::LogWarning("InteriorShop_Wall: a position marker is missing; the panel does not slide");
    const float top = MarkerY(m_maxShopPos), bottom = MarkerY(m_minShopPos), middle = MarkerY(m_defaultShopPos);
    m_distance_topToBottom = top - bottom;
    m_distance_midToBottom = middle - bottom;
    m_distance_topTomid = top - middle;
    m_isMid = true;
    m_isDown = false;
    m_started = true;
    const engine::GameObject* reset = m_resetButton.get();
    // The reset button keeps the state it has in the layout; later moves set it by position.
    MoveBy(-m_distance_topTomid, 0.0f, m_minHeight, reset && reset->activeSelf());
}

// Cycles middle, top, bottom, middle. With markers at 600, 350 and 100 the moves are +250, -500
// and +250, which add up to 0, so the panel does not drift.
void InteriorShop_Wall::OnClick_ArrowButton() {
    if (m_isDown)
        Set_DefaultPos();
    else if (m_isMid)
        Set_Up();
    else
        Set_Down();
}

// Valid only from the bottom, since it adds the middle to bottom distance to wherever the panel
// is.
void InteriorShop_Wall::Set_DefaultPos() {
    m_isDown = false;
    m_isMid = true;
    MoveBy(m_distance_midToBottom, 0.0f, m_minHeight, true);
}

// Valid only from the middle. The top position is the one with the turned arrow, the tall filter
// box and no reset button.
void InteriorShop_Wall::Set_Up() {
    m_isDown = false;
    m_isMid = false;
    MoveBy(m_distance_topTomid, 180.0f, m_maxHeight, false);
}

// Valid only from the top, as it goes down the whole distance; from the middle it would end below
// the bottom marker.
void InteriorShop_Wall::Set_Down() {
    m_isDown = true;
    m_isMid = false;
    MoveBy(-m_distance_topToBottom, 0.0f, m_minHeight, true);
}

float InteriorShop_Wall::PanelY() const {
    const auto* panel = dynamic_cast<const engine::RectTransform*>(transform());
    return panel ? panel->anchoredPosition().y : 0.0f;
}

// The one place that moves the panel. Everything that depends on its height is updated after the
// move, because PanelY is read again for it.
void InteriorShop_Wall::MoveBy(float dy, float arrowDegrees, float filterHeight, bool resetShown) {
    if (auto* panel = dynamic_cast<engine::RectTransform*>(transform()))
        panel->SetAnchoredPosition(panel->anchoredPosition() + engine::Vector2{0.0f, dy});
    // The panel stands on the screen's bottom edge at the top marker; lower,
    // the part below the edge is cut from the viewport.
    if (engine::RectTransform* view = m_viewPort.get())
        view->SetSizeDelta({0.0f, -std::max(0.0f, MarkerY(m_maxShopPos) - PanelY())});
    if (engine::RectTransform* arrow = m_arrowImage.get()) arrow->SetLocalEulerAngles({0.0f, 0.0f, arrowDegrees});
    if (engine::RectTransform* box = m_filterBox.get()) box->SetSizeDelta({box->sizeDelta().x, filterHeight});
    Show(m_resetButton.get(), resetShown);
    // The list goes back to its origin and the scroll bar with it, since the visible height has
    // just changed.
    if (engine::RectTransform* list = m_itemListObject.get()) list->SetAnchoredPosition({0.0f, 0.0f});
    if (engine::Scrollbar* bar = m_scrollBar.get()) bar->SetValue(1.0f);
    // The riders' homes belong to the middle position: with the middle at 350 the offset is 250 at
    // the top, 0 in the middle and -250 at the bottom.
    PlaceRiders(PanelY() - MarkerY(m_defaultShopPos));
}

// Moves the riders to home plus offset, not by a difference, so repeated calls with the same
// offset change nothing.
void InteriorShop_Wall::PlaceRiders(float offset) {
    // Homes are measured again only when the number of riders changes; swapping one rider for
    // another keeps the old home.
    if (m_riderHomes.size() != m_riders.size()) {
        m_riderHomes.clear();
        for (const auto& rider : m_riders) {
            const engine::RectTransform* rect = rider.get();
            // The offset in force is taken off first: a rider found at 90 while shifted by 50 has
            // its home at 40. An unset rider still gets an entry, so both lists share their
            // indexes.
            m_riderHomes.push_back(rect ? rect->anchoredPosition() - engine::Vector2{0.0f, m_ridersOffset}
                                        : engine::Vector2{});
        }
    }
    m_ridersOffset = offset;
    for (size_t i = 0; i < m_riders.size(); ++i)
        if (engine::RectTransform* rect = m_riders[i].get())
            rect->SetAnchoredPosition(m_riderHomes[i] + engine::Vector2{0.0f, offset});
}

// Puts a copy of the template beside it and returns it, or null if the template cannot be used.
// The preview destroys itself in its Update, so a caller must not rely on the raw pointer in later
// frames.
InteriorItemPreview* InteriorShop_Wall::Create_Preview(int itemCode) {
    engine::GameObject* source = m_previewTemplate.get();
    if (!source) {
        engine::Debug::LogWarning("InteriorShop_Wall: no preview template; the piece is not previewed");
        return nullptr;
    }
    engine::Transform* parent = source->transform()->parent();
    engine::GameObject* copy = engine::Instantiate(source, parent);
    copy->SetName(kPreviewName);
    copy->transform()->SetLocalScale(engine::Vector3::one());
    copy->SetActive(true);
    auto* preview = copy->GetComponent<InteriorItemPreview>();
    if (!preview) {
        engine::Debug::LogError("InteriorShop_Wall: the preview template has no InteriorItemPreview");
        // The copy is already in the scene here, so it has to be removed before giving up.
        engine::Destroy(copy);
        return nullptr;
    }
    preview->Initialize(itemCode);
    return preview;
}

// ---- InteriorItemPreview ----------------------------------------------------------------

void InteriorItemPreview::Initialize(int itemCode) {
    // Called directly so that the area is looked up before the first Update, which would otherwise
    // depend on the engine's call order.
    Start();
    const engine::Vector2 pointer = engine::Input::mousePosition();
    // Placed before the item is looked up, so the copy appears under the finger and not at the
    // template's place.
    transform()->SetPosition({pointer.x, pointer.y, 0.0f});
    ItemManager::ItemInfoPtr item = ItemManager::instance()->Get_ItemInfo(itemCode);
    if (!item) return;
    // A spine name decides the kind of picture, and the same name selects the looping animation to
    // play.
    const bool skeleton = !item->m_strSpineName.empty();
    Set_RenderType(skeleton ? Item::Render_Type::SPINE : Item::Render_Type::SPRITE);
    if (skeleton) {
        if (engine::GameObject* view = m_skeleton.get())
            if (auto* spine = view->GetComponent<engine::SkeletonGraphic>())
                spine->state().SetAnimation(0, item->m_strSpineName, true);
    } else if (engine::Image* image = m_sprite.get()) {
        // The item atlases hold no piece pictures: then the hall's own picture stands in.
        ResourceManager* resources = ResourceManager::instance();
        bool found = false;
        std::shared_ptr<engine::Sprite> sprite = resources->Get_Sprite(ATLAS::Item_Dummy, item->m_strMainSpriteName, &found);
        if (!found) sprite = resources->Get_Sprite(ATLAS::Interior, item->m_strMainSpriteName);
        image->SetSprite(sprite);
    }
}

// The skeleton and the sprite exclude each other; a type other than SPINE shows the sprite.
void InteriorItemPreview::Set_RenderType(Item::Render_Type type) {
    m_renderType = type;
    Show(m_skeleton.get(), type == Item::Render_Type::SPINE);
    if (engine::Image* image = m_sprite.get()) image->gameObject()->SetActive(type != Item::Render_Type::SPINE);
}

// Tests against the upright box around the four corners, so their order does not matter and a
// rotated area counts with its whole bounding box. Edges are inside: for x from 100 to 500, 500
// passes and 501 does not. World corners are compared directly with a screen point, so both must
// share one scale.
bool InteriorItemPreview::InsideArea(const engine::RectTransform& area, engine::Vector3 screenPoint) {
    const std::array<engine::Vector3, 4> c = area.worldCorners();
    const float minX = std::min({c[0].x, c[1].x, c[2].x, c[3].x});
    const float maxX = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
    const float minY = std::min({c[0].y, c[1].y, c[2].y, c[3].y});
    const float maxY = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
    return screenPoint.x >= minX && screenPoint.x <= maxX && screenPoint.y >= minY && screenPoint.y <= maxY;
}

// Searches by tag only while no area is known, which makes it cheap enough for Update to call each
// frame. If nothing carries the tag, Update ends the preview.
void InteriorItemPreview::Start() {
    if (!m_area)
        if (engine::GameObject* area = engine::GameObject::FindWithTag(kAreaTag))
            m_area = area->GetComponent<engine::RectTransform>();
}

// Follows the finger and ends the preview when the area is missing, the finger leaves it or the
// press is over.
void InteriorItemPreview::Update() {
    Start();
    const engine::Vector2 pointer = engine::Input::mousePosition();
    const engine::Vector3 point{pointer.x, pointer.y, 0.0f};
    engine::RectTransform* area = m_area.get();
    // Without a finger down nobody drops it any more (its cell went away).
    if (!area || !InsideArea(*area, point) || !engine::Input::GetMouseButton(0)) {
        engine::Destroy(gameObject());
        return;
    }
    transform()->SetPosition(point);
}

// ---- the season filter ------------------------------------------------------------------

void ButtonFilter_Interior_Menu::Init_Menu(const std::string& code, const std::string& label) {
    m_code = code;
    gameObject()->SetName(kPrefix + code);
    SetText(m_text, label);
    // Set without notifying, so that creating an entry does not filter the list.
    if (engine::Toggle* toggle = m_toggle.get()) toggle->SetIsOnWithoutNotify(false);
}

// The order matters: Set_ToggleClear also clears this entry, so it is switched on afterwards, and
// Toggle acts only on an entry that is on. Tapping the active entry again keeps it on and filters
// again.
void ButtonFilter_Interior_Menu::OnClick() {
    if (ButtonFilter_Interior* filter = m_filter.get()) filter->Set_ToggleClear();
    if (engine::Toggle* toggle = m_toggle.get()) toggle->SetIsOnWithoutNotify(true);
    Toggle();
}

// Filters the slot list the store has open at the moment; with no such list nothing happens.
void ButtonFilter_Interior_Menu::Toggle() {
    engine::Toggle* toggle = m_toggle.get();
    if (!toggle || !toggle->isOn()) return;
    if (ShopScroll* list = StoreManager::instance()->Get_CurrentSlotScroll()) list->Visible_AboutCode(m_code);
}

// The entries are built before the scroll reset is started, so the reset one frame later finds
// them in place.
void ButtonFilter_Interior::OnEnable() {
    ButtonFilter::OnEnable();
    Set_Menus(LanguageManager::instance()->CURRENT_LANGUAGE());
    StartRoutine(ResetScroll());
}

// Waits one frame so that the bar is set after this frame's building of the entries, and not
// overwritten by it.
engine::Routine ButtonFilter_Interior::ResetScroll() {
    co_await engine::NextFrame();
    if (!m_scrollbar) m_scrollbar = GetComponentInChildren<engine::Scrollbar>(true);
    if (engine::Scrollbar* bar = m_scrollbar.get()) bar->SetValue(1.0f);
}

// Creates one entry per past season of the given language's table. Entries are built once: after
// that a changed language does not relabel them. If none were created, the next enabling tries
// again.
void ButtonFilter_Interior::Set_Menus(LanguageManager::Language language) {
    if (!m_menus.empty()) return;
    const std::string table = "JsonSeasonPassVote_" + LanguageManager::Get_LanguageName(language) + ".json";
    std::optional<engine::Json> rows = JsonManager::instance()->Get_JsonData(table, true);
    engine::GameObject* source = m_menuObj.get();
    engine::GameObject* root = m_menuObjroot.get();
    if (!rows || !rows->is_array() || !source || !root) {
        engine::Debug::LogWarning("ButtonFilter_Interior: no season entries (" + table + " or the entry template missing)");
        return;
    }
    for (const engine::Json& row : *rows) {
        const auto code = row.find("SessonCode");
        if (code == row.end() || !code->is_string()) continue;
        const std::string season = code->get<std::string>();
        // The code must carry the season mark and belong to a previous season; other rows of the
        // table get no entry.
        if (season.find(kSeasonMark) == std::string::npos ||
            !Provided<StoreSeasons>::Get().Is_PrevSeasonItem(season))
            continue;
        const auto title = row.find("TitleCodeKor");
        engine::GameObject* copy = engine::Instantiate(source, root->transform());
        copy->transform()->SetLocalScale(engine::Vector3::one());
        copy->SetActive(true);
        auto* menu = copy->GetComponent<ButtonFilter_Interior_Menu>();
        if (!menu) continue;
        // The entry needs this link to clear the other toggles when it is tapped.
        menu->m_filter = this;
        // A missing title leaves the label empty but keeps the entry, since filtering needs only
        // the code.
        menu->Init_Menu(season, title != row.end() && title->is_string() ? title->get<std::string>() : std::string());
        m_menus.push_back(menu);
    }
    // Lays the new entries out at once, so their sizes do not wait for the next layout pass.
    if (auto* rect = dynamic_cast<engine::RectTransform*>(root->transform()))
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
}

// Switches off the four base toggles and the season entries without notifying, so clearing never
// filters the list by itself. The caller then switches on the one that was chosen.
void ButtonFilter_Interior::Set_ToggleClear() {
    for (engine::Toggle* toggle : {m_everythingToggle.get(), m_somethingHaveToggle.get(), m_somethingHaventToggle.get(),
                                   m_somethingUnsaleToggle.get()})
        if (toggle) toggle->SetIsOnWithoutNotify(false);
    for (const auto& menu : m_menus)
        if (ButtonFilter_Interior_Menu* m = menu.get())
            if (engine::Toggle* toggle = m->GetToggle()) toggle->SetIsOnWithoutNotify(false);
}

// This and the three buttons below clear first and then let the base class act, so a toggle it
// switches on is not cleared again. Without the clearing a season entry could stay marked beside
// the new filter.
void ButtonFilter_Interior::Button_Everything() {
    Set_ToggleClear();
    ButtonFilter::Button_Everything();
}
void ButtonFilter_Interior::Button_SomethingHave() {
    Set_ToggleClear();
    ButtonFilter::Button_SomethingHave();
}
void ButtonFilter_Interior::Button_SomethingHavent() {
    Set_ToggleClear();
    ButtonFilter::Button_SomethingHavent();
}
void ButtonFilter_Interior::Button_SomethingUnSale() {
    Set_ToggleClear();
    ButtonFilter::Button_SomethingUnSale();
}
