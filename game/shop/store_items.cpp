#include "game/shop/store_items.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/math/mathf.h"
#include "engine/text/format.h"
#include "engine/text/text.h"
#include "game/core/resource_manager.h"
#include "game/hall/interior_manager.h"
#include "game/items/save_manager.h"
#include "game/production/area_kitchen.h"
#include "game/shop/interior_shop.h"
#include "game/shop/inventory_scroll.h"
#include "game/shop/package_controller.h"
#include "game/shop/purchase_manager.h"
#include "game/shop/shop_scroll.h"
#include "game/shop/store_manager.h"
#include "game/story/quest_manager.h"
#include "game/ui/main/area_manager.h"
#include "game/ui/main/ui_manager.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/widgets/constant.h"
#include "game/ui/widgets/fixed_texts.h"
#include "game/ui/widgets/new_icon.h"
#include "game/ui/widgets/object_shown.h"

ENGINE_REGISTER(ButtonStoreItem) {
    t.Field("m_itemUI", &ButtonStoreItem::m_itemUI);
    t.Field("m_ribbon", &ButtonStoreItem::m_ribbon);
    t.Field("m_moneyTypeImage", &ButtonStoreItem::m_moneyTypeImage);
    t.Field("m_moneyText", &ButtonStoreItem::m_moneyText);
    t.Field("m_ItemTitle", &ButtonStoreItem::m_ItemTitle);
    t.Field("m_itemInfo", &ButtonStoreItem::m_itemInfo);
    t.Field("m_itemCount", &ButtonStoreItem::m_itemCount);
    t.Field("m_selectMark", &ButtonStoreItem::m_selectMark);
    t.Field("m_sell", &ButtonStoreItem::m_sell);
    engine::DeclareMethod(t, "ItemClick", &ButtonStoreItem::ItemClick);
    engine::DeclareMethod(t, "ItemClick_Inven", &ButtonStoreItem::ItemClick_Inven);
    engine::DeclareMethod(t, "ItemClick_Store", &ButtonStoreItem::ItemClick_Store);
    engine::DeclareMethod(t, "Buy_CurrencyItem", &ButtonStoreItem::Buy_CurrencyItem);
    engine::DeclareMethod(t, "OnClick_MoneyBase_Interior", &ButtonStoreItem::OnClick_MoneyBase_Interior);
    engine::DeclareMethod(t, "CreateInterior", &ButtonStoreItem::CreateInterior);
    engine::DeclareMethod(t, "Interior_Buy", &ButtonStoreItem::Interior_Buy);
    engine::DeclareMethod(t, "Sell", &ButtonStoreItem::Sell);
}

ENGINE_REGISTER(Item_Store) {}

namespace {
using SHOP_TYPE = ItemManager::SHOP_TYPE;
using Prices = ButtonStoreItem::Prices;
using engine::Alignment;

constexpr const char* kTeaMat = "tea_mat";
constexpr int kVideoSlot = 317;  // the growth timers' video slot
constexpr int kStarterKit = 701;
constexpr int kFreeHeartCode = 204;

// Slots whose purchase is a video or a daily free claim show that instead of
// a price, whatever the row says (the item popups caption the same codes).
constexpr int kVideoLabelled[] = {214, 501, 505, 701, 704, 705, 706, 9009};
constexpr int kFreeLabelled[] = {211, 908, 911};

template <size_t N>
bool In(const int (&codes)[N], int code) {
    return std::find(std::begin(codes), std::end(codes), code) != std::end(codes);
}

std::string Out(const std::string& code) { return PopupManager::instance()->GetOutputContext(code); }

std::string Money(double amount) { return engine::FormatSafe("{0:N2}", amount); }

bool IsFree(const Prices& prices) { return prices.empty() || prices.front().empty() || prices.front() == "0"; }

Area_Kitchen* Kitchen() {
    return engine::ComponentAs<Area_Kitchen>(AreaManager::instance()->Get_Area(AreaFlag::Kitchen));
}

bool OnKitchenDisplay(int itemCode) {
    Area_Kitchen* kitchen = Kitchen();
    return kitchen && kitchen->Is_Display_Contain(itemCode);
}

// A currency or package row of the currency shop: these show their price even when owned.
bool SoldAgainWhenOwned(int itemCode) {
    auto row = StoreManager::instance()->Get_CurrencyShopData(itemCode);
    if (!row) return false;
    const std::string& category = TextOf(row->Categoryoutput());
    return category == "currency" || category == "package";
}

bool ListsShopType(const ItemManager::ItemInfo& item, const char* type) {
    return std::find(item.m_strShopType.begin(), item.m_strShopType.end(), type) != item.m_strShopType.end();
}
}  // namespace

// ---- values -----------------------------------------------------------------------------

int ButtonStoreItem::BuffPrice(int price, int count) {
    // The float product is the price the game always asked; past the int
    // range (a large count) it would wrap negative, so it stops at the top.
    const float product = static_cast<float>(price) * std::pow(1.1f, static_cast<float>(count));
    constexpr float kTop = 2147483648.0f;  // 2^31
    if (std::isnan(product) || product <= static_cast<float>(std::numeric_limits<int>::min())) return 0;
    if (product >= kTop) return std::numeric_limits<int>::max();
    return static_cast<int>(static_cast<std::int64_t>(product));
}

std::string ButtonStoreItem::BuffValue(int count) {
    return engine::ToText((static_cast<double>(count) + 1.0) * 0.5 + 20.0);
}

std::string ButtonStoreItem::SubscriptionEnd(const std::string& stamp) {
    if (stamp.size() < 8) return "";
    return "~" + stamp.substr(0, 4) + "/" + stamp.substr(4, 2) + "/" + stamp.substr(6, 2);
}

int ButtonStoreItem::PriceNumber(const std::string& cell, int itemCode) {
    int price = 0;
    if (!cell.empty() && !engine::TryParseInt(cell, price)) {
        engine::Debug::LogWarning("ButtonStoreItem: price \"" + cell + "\" of " + std::to_string(itemCode) +
                                  " is no number; read as 0");
        return 0;
    }
    return price;
}

int ButtonStoreItem::Price() const {
    const Item_Store* slot = m_item.get();
    return m_price.empty() ? 0 : PriceNumber(m_price.front(), slot ? slot->ITEM_CODE() : 0);
}

const ItemManager::ItemInfoPtr& ButtonStoreItem::Info() const {
    static const ItemManager::ItemInfoPtr kNone;
    const Item_Store* slot = m_item.get();
    return slot ? slot->ITEM_INFO() : kNone;
}

// ---- filling ------------------------------------------------------------------------------

void ButtonStoreItem::Initiate(Item_Store* slot, SHOP_TYPE type) {
    m_item = slot;
    m_type = type;
    m_inBag = false;
    const ItemManager::ItemInfoPtr& item = slot->ITEM_INFO();
    if (!item) return;
    StoreManager* store = StoreManager::instance();
    std::string priceType;
    std::string tint;
    Prices prices;
    if (type == SHOP_TYPE::currency) {
        if (auto row = store->Get_CurrencyShopData(item->m_iItemCode)) {
            priceType = TextOf(row->Pricetype());
            prices = row->Price();
            tint = TextOf(row->Colortint());
        }
    } else if (type == SHOP_TYPE::interior || type == SHOP_TYPE::interior_deco) {
        if (auto row = store->Get_InteriorShopData(item->m_iItemCode)) {
            priceType = TextOf(row->Pricetype());
            prices = {TextOf(row->Price())};
        }
    } else if (auto row = store->Get_MateriorShopData(item->m_iItemCode)) {
        priceType = TextOf(row->Pricetype());
        prices = row->Price();
        tint = TextOf(row->Colortint());
    }
    SetItemButtonUI(item->m_iItemCode, item->m_strKorName, item->m_strKorInfo, priceType, prices, item->m_iItemCount,
                    item->m_iItemMaxCount, tint);
    SetSelected(false);
    m_category = item->m_strCategory;
    // Only an interior slot sells back; the other lists have nothing to sell.
    const bool sells = type == SHOP_TYPE::interior && item->m_strCategory == "interior";
    SetShown(m_sell, sells);
    if (engine::GameObject* sell = m_sell.get(); sell && sells)
        if (auto* label = sell->GetComponentInChildren<engine::Text>(true)) label->SetText(Out("system_0107"));
}

void ButtonStoreItem::Initiate(Item_Store* slot) {
    m_item = slot;
    m_inBag = true;
    const ItemManager::ItemInfoPtr& item = slot->ITEM_INFO();
    if (!item) return;
    SetItemButtonUI_Inven(item->m_iItemCode, item->m_strKorName, item->m_strKorInfo, item->m_iItemCount,
                          item->m_iItemMaxCount);
    SetSelected(false);
    m_category = item->m_strCategory;
    SetShown(m_sell, false);
}

void ButtonStoreItem::SetItemButtonUI(int itemCode, const std::string& title, const std::string& text,
                                      const std::string& priceType, const Prices& prices, int count, int maxCount,
                                      const std::string& tint) {
    if (Item_UI* icon = m_itemUI.get()) icon->Initialize(itemCode);
    DrawRibbon(tint);
    m_price = prices;
    m_priceType = priceType;
    ItemManager::ItemInfoPtr item = ItemManager::instance()->Get_ItemInfo(itemCode);
    if (!item) return;  // the registry logged it
    DrawMoney(*item, count);
    DrawCount(*item, count, maxCount);
    DrawTexts(*item, title, text, count);
    DrawFixedLabels(itemCode);
}

void ButtonStoreItem::SetItemButtonUI_Inven(int itemCode, const std::string& title, const std::string& text,
                                            int count, int maxCount) {
    if (Item_UI* icon = m_itemUI.get()) icon->Initialize(itemCode);
    ItemManager::ItemInfoPtr item = ItemManager::instance()->Get_ItemInfo(itemCode);
    if (!item) return;
    DrawCount(*item, count, maxCount);
    DrawTexts(*item, title, text, count);
    ShowMoneyBox(false);
}

void ButtonStoreItem::DrawRibbon(const std::string& tint) {
    engine::GameObject* ribbon = m_ribbon.get();
    if (!ribbon) return;
    ribbon->SetActive(!tint.empty());
    if (tint.empty()) return;
    engine::Color colour;
    if (!engine::TryParseHtmlColor("#" + tint, colour)) {
        engine::Debug::LogWarning("ButtonStoreItem: tint \"" + tint + "\" is no colour; the ribbon keeps its own");
        return;
    }
    if (auto* image = ribbon->GetComponent<engine::Image>()) image->SetColor(colour);
}

void ButtonStoreItem::DrawMoney(const ItemManager::ItemInfo& item, int count) {
    ShowMoneyBox(true);
    const int code = item.m_iItemCode;
    if (m_price.size() >= 2) {
        // A product of the purchase manager: its label, never a price of the row.
        SetMoneyColor(Constant::g_colGreen);
        SetMoneyIcon("icon_ad");
        const std::string sprite = item.m_strMainSpriteName == "SeasonPass" ? "seasonpass" : item.m_strMainSpriteName;
        const std::string label = PurchaseManager::instance()->Get_Pricing(sprite);
        SetMoney(label.empty() ? "Retry" : label, Alignment::MiddleCenter);
        return;
    }
    if (IsFree(m_price)) {
        SetMoney(Out("toast_0056"), Alignment::MiddleCenter);
        SetMoneyColor(Constant::g_colRed);
        SetText(code, m_price.empty() ? "" : m_price.front());
        if (code == kStarterKit) ShowMoneyIcon(true);
        if (code == kVideoSlot) SetMoney(Out(FixedText::kWatchVideo), Alignment::MiddleCenter);
        if (code == kFreeHeartCode) {
            ShowMoneyIcon(false);
            SetMoney(Out(FixedText::kClaimFree), Alignment::MiddleCenter);
        }
        return;
    }
    if (count < 1)
        DrawPriced(item, count);
    else
        DrawOwned(item, count);
}

void ButtonStoreItem::DrawPriced(const ItemManager::ItemInfo& item, int count) {
    SetMoneyColor(Constant::g_colGreen);
    ShowMoneyIcon(true);
    const int price = Price();
    if (m_priceType == "dollar") {
        SetMoneyIcon("icon_money");
        const int hundredths = item.m_strVariableName == kBuff ? BuffPrice(price, count) : price;
        SetMoney(Money(hundredths * 0.01), Alignment::MiddleRight);
    } else {
        SetMoneyIcon("icon_cash");
        SetMoney(Money(price), Alignment::MiddleRight);
    }
}

void ButtonStoreItem::DrawOwned(const ItemManager::ItemInfo& item, int count) {
    SetMoneyColor(Constant::g_colGreen);
    const int code = item.m_iItemCode;
    if (item.m_strVariableName == kBuff) {
        SetMoneyIcon("icon_money");
        SetMoney(Money(BuffPrice(Price(), count) * 0.01), Alignment::MiddleRight);
        return;
    }
    AlignMoney(Alignment::MiddleCenter);
    ShowMoneyIcon(false);
    SetText(code, m_price.front());
    OwnedLabel(code);
    if (SoldAgainWhenOwned(code)) DrawPriced(item, count);
}

// The owned slot's label, in whatever colour the ingredient rule left.
void ButtonStoreItem::OwnedLabel(int itemCode) {
    if (itemCode == kVideoSlot) {
        SetMoney(Out(FixedText::kWatchVideo), Alignment::MiddleCenter);
        ShowMoneyIcon(true);
        SetShown(m_itemCount, false);
        return;
    }
    SetMoney(Out("system_0061"), Alignment::MiddleCenter);
}

// The tea ingredients' label: on a kitchen display, free or owned.
void ButtonStoreItem::SetText(int itemCode, const std::string& firstPrice) {
    ItemManager::ItemInfoPtr item = ItemManager::instance()->Get_ItemInfo(itemCode);
    if (!item || item->m_strCategory != kTeaMat) return;
    const bool owned = item->m_iItemCount >= 1;
    const bool free = firstPrice.empty() || firstPrice == "0";
    auto onDisplay = [&] {
        SetMoney(Out("system_0385"), Alignment::MiddleCenter);
        SetMoneyColor(Constant::g_colRed);
        ShowMoneyIcon(itemCode == kStarterKit);
    };
    if (!owned && !free) {
        if (itemCode == kStarterKit) ShowMoneyIcon(true);
        return;
    }
    if (OnKitchenDisplay(itemCode)) {
        onDisplay();
        return;
    }
    if (!owned) {
        SetMoney(Out("toast_0056"), Alignment::MiddleCenter);
        SetMoneyColor(Constant::g_colGrey);
        ShowMoneyIcon(itemCode == kStarterKit);
        if (itemCode == kVideoSlot) SetMoney(Out(FixedText::kWatchVideo), Alignment::MiddleCenter);
        return;
    }
    AlignMoney(Alignment::MiddleCenter);
    SetMoneyColor(Constant::g_colMain);
    ShowMoneyIcon(itemCode == kStarterKit);
    if (itemCode == kVideoSlot) {
        OwnedLabel(itemCode);
        return;
    }
    SetMoney(Out("system_0061"), Alignment::MiddleCenter);
}

void ButtonStoreItem::DrawCount(const ItemManager::ItemInfo& item, int count, int maxCount) {
    engine::Text* label = m_itemCount.get();
    if (!label) return;
    if (maxCount <= 0 || item.m_strVariableName == kFreeHeart) {
        label->gameObject()->SetActive(false);
        return;
    }
    if (item.m_iItemCode != kVideoSlot) label->gameObject()->SetActive(true);
    label->SetText(std::to_string(count));
    if (item.m_strVariableName != kSubscription) return;
    // A value too short to hold a date counts as none: no end to show.
    const std::string end = SubscriptionEnd(SaveManager::instance()->Get_GeneralInfo(kSubscription));
    label->gameObject()->SetActive(!end.empty());
    if (!end.empty()) label->SetText(end);
}

void ButtonStoreItem::DrawTexts(const ItemManager::ItemInfo& item, const std::string& title, const std::string& text,
                                int count) {
    if (text.empty())
        SetLabel(m_itemInfo, "");
    else if (item.m_strVariableName == kBuff)
        SetLabel(m_itemInfo, engine::FormatSafe(text, BuffValue(count)));
    else
        SetLabel(m_itemInfo, text);
    if (!title.empty()) SetLabel(m_ItemTitle, title);
}

void ButtonStoreItem::DrawFixedLabels(int itemCode) {
    if (In(kVideoLabelled, itemCode)) {
        SetMoneyIcon("icon_ad");
        ShowMoneyIcon(true);
        SetMoney(Out(FixedText::kWatchVideo));
    } else if (In(kFreeLabelled, itemCode)) {
        ShowMoneyIcon(false);
        SetMoney(Out(FixedText::kClaimFree));
    }
}

// ---- the money box ------------------------------------------------------------------------

engine::GameObject* ButtonStoreItem::MoneyBox() const {
    engine::Image* icon = m_moneyTypeImage.get();
    engine::Transform* parent = icon ? icon->transform()->parent() : nullptr;
    return parent ? parent->gameObject() : nullptr;
}

void ButtonStoreItem::ShowMoneyBox(bool shown) { SetShown(MoneyBox(), shown); }
void ButtonStoreItem::ShowMoneyIcon(bool shown) { SetShown(m_moneyTypeImage, shown); }

void ButtonStoreItem::SetMoneyIcon(const char* sprite) {
    if (engine::Image* icon = m_moneyTypeImage.get())
        icon->SetSprite(ResourceManager::instance()->Get_Sprite(ResourceManager::ATLAS::Icon, sprite));
}

void ButtonStoreItem::SetMoney(const std::string& text) { SetLabel(m_moneyText, text); }

void ButtonStoreItem::SetMoney(const std::string& text, Alignment alignment) {
    SetMoney(text);
    AlignMoney(alignment);
}

void ButtonStoreItem::AlignMoney(Alignment alignment) {
    if (engine::Text* label = m_moneyText.get()) label->SetAlignment(alignment);
}

void ButtonStoreItem::SetMoneyColor(engine::Color colour) {
    if (engine::Text* label = m_moneyText.get()) label->SetColor(colour);
}

// ---- taps ---------------------------------------------------------------------------------

void ButtonStoreItem::ItemClick() {
    if (m_inBag)
        ItemClick_Inven();
    else
        ItemClick_Store();
}

void ButtonStoreItem::HideNewBadge() {
    if (auto* badge = GetComponentInChildren<NewIcon>(true)) badge->SetIsActive(false);
}

void ButtonStoreItem::ItemClick_Inven() {
    Item_UI* icon = m_itemUI.get();
    const int code = icon ? icon->ITEM_CODE() : 0;
    engine::Debug::Log("ButtonStoreItem: ItemClick_Inven " + std::to_string(code));
    HideNewBadge();
    InventoryScroll* bag = GetComponentInParent<InventoryScroll>(true);
    if (!bag) return;
    if (PopupShopInfo* panel = bag->popup(); panel && panel->gameObject()->activeInHierarchy())
        panel->DisplayInfo_Inven(code);
    bag->Item_UnselectedMode();
    SetSelected(true);
}

void ButtonStoreItem::ItemClick_Store() {
    const ItemManager::ItemInfoPtr& item = Info();
    if (!item) return;
    const int code = item->m_iItemCode;
    engine::Debug::Log("ButtonStoreItem: ItemClick_Store " + std::to_string(code));
    HideNewBadge();
    if (m_type == SHOP_TYPE::currency) OpenConfirmation(item);
    StoreManager* store = StoreManager::instance();
    if (PopupShopInfo* panel = store->StorePopup(); panel && panel->gameObject()->activeInHierarchy())
        panel->DisplayItemInfo(code);
    engine::GameObject* decoPanel = store->m_interiorStorePopup.get();
    if (decoPanel && decoPanel->activeInHierarchy())
        if (auto* panel = decoPanel->GetComponent<PopupInteriorShopInfo>())
            for (const std::string& type : item->m_strShopType)
                if (type == "interior_deco") panel->DisplayItemInfo(item);
    for (const std::string& type : item->m_strShopType)
        if (type == "interior") PlaceInHall(*item);
    if (ShopScroll* list = GetComponentInParent<ShopScroll>(true)) {
        list->Item_UnselectedMode();
        list->TurnOff_New(code);
    }
    UIManager::instance()->Remove_GetStoreItemList(code);
    SetSelected(true);
}

// One confirmation of the currency shop; its right button buys, except at
// the maximum (nothing to do) and for a feature still locked (a toast).
void ButtonStoreItem::OpenConfirmation(const ItemManager::ItemInfoPtr& item) {
    PopupManager* popups = PopupManager::instance();
    using ATLAS = ResourceManager::ATLAS;
    engine::Handle<ButtonStoreItem> self = this;
    auto buy = [self] {
        if (ButtonStoreItem* button = self.get()) button->Buy_CurrencyItem();
    };
    const std::string& name = item->m_strVariableName;
    std::string code = "simplepopup35";
    if (item->m_iItemMaxCount >= 1 && item->m_iItemCount >= item->m_iItemMaxCount) {
        code = "simplepopup45";
        popups->Initiate_SimplePopup(item, code, nullptr, nullptr, m_priceType, m_price, ATLAS::Item_Dummy);
    } else if (name == kBuff) {
        const int price = BuffPrice(Price(), item->m_iItemCount);
        SetMoney(Money(price * 0.01));
        popups->Initiate_SimplePopup(item->m_iItemCode, code, nullptr, buy, ATLAS::Item_Dummy, "Dollar", price,
                                     {BuffValue(item->m_iItemCount)});
    } else if (name == "item_share1" || name == "item_share2" || name == "item_share3" || name == kFreeHeart) {
        code = "simplepopup30";
        popups->Initiate_SimplePopup(item, code, nullptr, buy, m_priceType, m_price, ATLAS::Item_Dummy);
    } else if (PackageController::Is_Package(name)) {
        code = "simplepopup97";
        popups->Initiate_SimplePopup(item, code, nullptr, buy, m_priceType, m_price, ATLAS::Item_Dummy);
    } else if (!CanBuyItem(name)) {
        auto refuse = [self] {
            if (ButtonStoreItem* button = self.get()) button->CantBuyItem();
        };
        if (popups->Initiate_SimplePopup(item, code, nullptr, refuse, m_priceType, m_price, ATLAS::Item_Dummy))
            popups->Change_ButtonType_inSimplePopup("", "button_null");
    } else {
        popups->Initiate_SimplePopup(item, code, nullptr, buy, m_priceType, m_price, ATLAS::Item_Dummy);
    }
    engine::Debug::Log("ButtonStoreItem: " + code + " for " + name);
}

// A priced piece may be placed again and again (each copy beyond the owned
// ones waits in the buy list); a free one only while copies are left.
void ButtonStoreItem::PlaceInHall(const ItemManager::ItemInfo& item) {
    auto row = StoreManager::instance()->Get_InteriorShopData(item.m_iItemCode);
    const std::string price = row ? TextOf(row->Price()) : std::string();
    InteriorManager* interior = InteriorManager::instance();
    const bool free = price.empty() || price == "0";
    if (free && interior->Get_InteriorCount(item.m_iItemCode) >= item.m_iItemCount) {
        engine::Debug::Log("ButtonStoreItem: every " + item.m_strVariableName + " owned is placed");
        return;
    }
    interior->Create_Interior(item.m_iItemCode, engine::Vector3{0, 0, 0}, false);
}

bool ButtonStoreItem::CanBuyItem(const std::string& variableName) {
    using OPEN = QuestManager::OPEN;
    QuestManager* quests = QuestManager::instance();
    if (variableName == "item_adddoll1") return quests->CanUseHere(OPEN::MAKE_DOLL);
    if (variableName == "item_dry" || variableName == "item_addharvest1" || variableName == "machine_roast")
        return quests->CanUseHere(OPEN::HARVEST);
    return true;
}

void ButtonStoreItem::CantBuyItem() {
    const std::string category = Info() ? Info()->m_strCategory : std::string();
    if (category == "doll")
        PopupManager::instance()->Initiate_ToastPopup("toast_0218");
    else if (category == "harvest")
        PopupManager::instance()->Initiate_ToastPopup("toast_0219");
}

void ButtonStoreItem::SetSelected(bool selected) { SetShown(m_selectMark, selected); }

// ---- dragging ------------------------------------------------------------------------

engine::ScrollRect* ButtonStoreItem::ListScroll() const {
    // Null when the handler is no scroll view; OnDrag then has no viewport to leave and just
    // forwards.
    engine::GameObject* handler = m_scrollDrag.get();
    return handler ? handler->GetComponent<engine::ScrollRect>() : nullptr;
}

// A press at (100, 100) dragged to (110, 160) moved 10 in x and 60 in y, so it pulls out once that
// point lies outside the viewport. Equal distances do not count as vertical.
bool ButtonStoreItem::PullsOut(const engine::RectTransform& viewport, engine::Vector2 press, engine::Vector2 now) {
    if (viewport.ContainsScreenPoint(now)) return false;
    const engine::Vector2 moved = now - press;
    return std::abs(moved.y) > std::abs(moved.x);
}

void ButtonStoreItem::OnBeginDrag(engine::PointerEventData& data) {
    // The slot holds both the button and the drag: a drag is never a tap.
    data.eligibleForClick = false;
    m_previewing = false;
    // The search starts at the parent, because this button handles drags too and could be found in
    // place of the list, sending the drag back to itself.
    engine::Transform* parent = transform()->parent();
    m_scrollDrag = parent ? engine::FindHandler<engine::DragHandler>(parent->gameObject()) : nullptr;
    engine::ExecuteOn<engine::BeginDragHandler>(m_scrollDrag.get(), data, &engine::BeginDragHandler::OnBeginDrag);
}

void ButtonStoreItem::OnDrag(engine::PointerEventData& data) {
    if (m_previewing) return;  // the preview follows the pointer by itself
    engine::ScrollRect* scroll = ListScroll();
    engine::RectTransform* view = scroll ? scroll->viewRect() : nullptr;
    const bool interior = m_type == SHOP_TYPE::interior && !m_inBag && m_category == "interior";
    if (interior && view && PullsOut(*view, data.pressPosition, data.position)) {
        engine::ExecuteOn<engine::EndDragHandler>(m_scrollDrag.get(), data, &engine::EndDragHandler::OnEndDrag);
        Start_Preview();
        return;
    }
    engine::ExecuteOn<engine::DragHandler>(m_scrollDrag.get(), data, &engine::DragHandler::OnDrag);
}

void ButtonStoreItem::OnEndDrag(engine::PointerEventData& data) {
    if (!m_previewing) {
        engine::ExecuteOn<engine::EndDragHandler>(m_scrollDrag.get(), data, &engine::EndDragHandler::OnEndDrag);
        return;
    }
    m_previewing = false;
    InteriorItemPreview* preview = m_preview.get();
    if (!preview) return;  // it left the select area and went away
    // Over the hall: inside the select area with no button, tab or list under the finger.
    engine::RectTransform* area = preview->m_area.get();
    const engine::Vector3 point{data.position.x, data.position.y, 0.0f};
    const bool overHall = area && InteriorItemPreview::InsideArea(*area, point) && !data.pointerCurrentRaycast.get();
    engine::Destroy(preview->gameObject());
    m_preview = nullptr;
    if (overHall && Info() && ListsShopType(*Info(), "interior")) PlaceInHall(*Info());
}

void ButtonStoreItem::Start_Preview() {
    m_previewing = true;
    auto* panel = GetComponentInParent<InteriorShop_Wall>(true);
    m_preview = panel && m_item ? panel->Create_Preview(m_item->ITEM_CODE()) : nullptr;
}

// ---- Item_Store ---------------------------------------------------------------------

bool Item_Store::SetItemInfo(int itemCode, SHOP_TYPE type) {
    // Binding comes first, since the button reads the item back from this slot; on failure neither
    // type nor button is touched.
    if (!Initialize(itemCode)) return false;
    m_type = type;
    if (auto* button = GetComponent<ButtonStoreItem>()) button->Initiate(this, type);
    return true;
}

bool Item_Store::SetItemInfo_Inven(int itemCode) {
    engine::Debug::Log("Item_Store: SetItemInfo_Inven " + std::to_string(itemCode));
    if (!Initialize(itemCode)) return false;
    if (auto* button = GetComponent<ButtonStoreItem>()) button->Initiate(this);
    return true;
}
