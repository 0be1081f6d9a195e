/*
 * Lists the furniture pieces being installed and the wall, table and coaster choices of a layout,
 * and buys the ticked ones together. Fill gathers both sources and builds one row for each whose
 * shop row is not free. Ticks pass through a row's OnToggle, which adds its price to the totals in
 * m_popup or takes it off, and these set the look of the buy button. OnClick_Buy checks the totals
 * against the wallet first, then pays row by row and commits what was paid for. Disabling the list
 * destroys its rows.
 */
#include "game/shop/interior_buy_list.h"

#include <algorithm>
#include <climits>

#include "engine/text/format.h"
#include "engine/text/text.h"
#include "game/core/resource_manager.h"
#include "game/hall/interior_manager.h"
#include "game/shop/interior_shop.h"
#include "game/shop/store_manager.h"
#include "game/ui/main/ui_main.h"
#include "game/ui/main/ui_manager.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/widgets/button_popup.h"

ENGINE_REGISTER(InteriorBuyListPopup) {
    t.Field("m_countText", &InteriorBuyListPopup::m_countText);
    t.Field("m_heartCostText", &InteriorBuyListPopup::m_heartCostText);
    t.Field("m_dollarCostText", &InteriorBuyListPopup::m_dollarCostText);
    t.Field("m_count", &InteriorBuyListPopup::m_count, false);
    t.Field("m_heartCost", &InteriorBuyListPopup::m_heartCost, false);
    t.Field("m_dollarCost", &InteriorBuyListPopup::m_dollarCost, false);
}

ENGINE_REGISTER(Item_BuyListSlot) {
    t.Field("m_itemImage", &Item_BuyListSlot::m_itemImage);
    t.Field("m_titleText", &Item_BuyListSlot::m_titleText);
    t.Field("m_contentText", &Item_BuyListSlot::m_contentText);
    t.Field("m_moneyIcon", &Item_BuyListSlot::m_moneyIcon);
    t.Field("m_moneyText", &Item_BuyListSlot::m_moneyText);
    t.Field("m_checkBox", &Item_BuyListSlot::m_checkBox);
    t.Field("m_isCheck", &Item_BuyListSlot::m_isCheck, false);
    engine::DeclareMethod(t, "OnClick", &Item_BuyListSlot::OnClick);
}

ENGINE_REGISTER(InteriorBuyList) {
    t.Field("m_slot", &InteriorBuyList::m_slot);
    t.Field("m_root", &InteriorBuyList::m_root);
    t.Field("m_button", &InteriorBuyList::m_button);
    t.Field("m_popup", &InteriorBuyList::m_popup);
    t.Field("m_chooseEverythingToggle", &InteriorBuyList::m_chooseEverythingToggle);
    t.Field("interiorShopTable", &InteriorBuyList::interiorShopTable);
    engine::DeclareMethod(t, "OnClick_Open", &InteriorBuyList::OnClick_Open);
    engine::DeclareMethod(t, "OnClick_Close", &InteriorBuyList::OnClick_Close);
    engine::DeclareMethod(t, "OnClick_Buy", &InteriorBuyList::OnClick_Buy);
    engine::DeclareMethod(t, "OnClick_ChooseEverything", &InteriorBuyList::OnClick_ChooseEverything);
    engine::DeclareMethod(t, "Open_CurrencyShop", &InteriorBuyList::Open_CurrencyShop);
}

namespace {

using Type = InteriorManager::InteriorType;
using ATLAS = ResourceManager::ATLAS;

void SetText(const engine::Handle<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.get()) t->SetText(text);
}

void Toast(const char* code) { PopupManager::instance()->Initiate_ToastPopup(code); }

// The money effect of an amount spent; nothing for nothing spent.
void ShowSpent(const char* type, int64_t amount) {
    UI_Main* main = UIManager::instance()->UI_MAIN();
    if (!main || amount <= 0) return;
    // Clamped to INT_MAX before the cast, as the toast takes an int; the sign is turned because
    // this is money leaving, so 250 paid is passed as -250.
    main->Instantiate_Toast(type, -static_cast<int>(std::min<int64_t>(amount, INT_MAX)));
}

// The deco type of a wall, table or coaster item.
Type DecoTypeOf(const ItemManager::ItemInfo& item) {
    if (item.m_strSubCategory == "wall") return Type::Wall;
    if (item.m_strSubCategory == "table") return Type::Table;
    return Type::Coaster;
}

// Pays one of the item at its row's price; false when the row is not for
// sale here or the purchase failed. What was paid is added to the totals.
bool BuyOne(const ItemManager::ItemInfoPtr& item, const InteriorPrice& price, int64_t& paidDollars,
            int64_t& paidHearts) {
    if (!item || price.amount <= 0 || (!price.IsDollar() && !price.IsHeart())) return false;
    // A grant past the maximum count would be paid for nothing.
    if (item->m_iItemMaxCount > 0 && item->m_iItemCount >= item->m_iItemMaxCount) {
        engine::Debug::Log("InteriorBuyList: " + item->m_strVariableName + " is owned to its maximum; not bought");
        return false;
    }
    // Purchase_Item is given an unsigned price, and the cast would wrap a larger one: 4294967297
    // would be charged as 1.
    if (price.amount > UINT_MAX) {
        engine::Debug::LogWarning("InteriorBuyList: price of " + item->m_strVariableName + " is out of range; not bought");
        return false;
    }
    const auto money = price.IsDollar() ? StoreManager::MoneyType::Dollar : StoreManager::MoneyType::Heart;
    if (!StoreManager::instance()->Purchase_Item(item, money, 1, static_cast<unsigned>(price.amount))) return false;
    (price.IsDollar() ? paidDollars : paidHearts) += price.amount;
    return true;
}

}  // namespace

// ---- InteriorPrice ---------------------------------------------------------------------

InteriorPrice InteriorPrice::Of(int itemCode) {
    InteriorPrice price;
    auto row = StoreManager::instance()->Get_InteriorShopData(itemCode);
    // has_row stays false here, which lets Priced tell an item without a shop row from one whose
    // price is empty.
    if (!row) return price;
    price.has_row = true;
    price.type = TextOf(row->Pricetype());
    price.text = TextOf(row->Price());
    if (!price.text.empty() && !engine::TryParseInt64(price.text, price.amount)) {
        engine::Debug::LogWarning("InteriorPrice: price \"" + price.text + "\" of " + std::to_string(itemCode) +
                                  " is no number; counted 0");
        // Set again, so that nothing the failed parse may have written is taken as a price.
        price.amount = 0;
    }
    return price;
}

// ---- InteriorBuyListPopup ------------------------------------------------------------------

void InteriorBuyListPopup::SetData(int count, int64_t dollarHundredths, int64_t hearts) {
    // Dollars come before hearts in the arguments, and the dollars are hundredths: 250 means 2.50.
    // Both are plain int64_t, so swapped arguments would compile.
    m_count = count;
    m_dollarCost = dollarHundredths;
    m_heartCost = hearts;
    SetText(m_countText, engine::FormatSafe(PopupManager::instance()->GetOutputContext("system_0409"), count));
    SetText(m_heartCostText, engine::Format("{0:N2}", static_cast<double>(hearts)));
    SetText(m_dollarCostText, engine::FormatMoney(dollarHundredths));
}

// ---- Item_BuyListSlot ------------------------------------------------------------------

void Item_BuyListSlot::Awake() { m_interiorBuyList = GetComponentInParent<InteriorBuyList>(true); }

// Flips the tick rather than resetting the row: on a freshly bound row it ticks, on a ticked one
// it unticks.
void Item_BuyListSlot::Init() { SetCheck(!m_isCheck); }

void Item_BuyListSlot::SetCheck(bool on) {
    // The box reports the change through onValueChanged to OnToggle, which sets m_isCheck and the
    // totals; setting them here too would count the row twice.
    if (engine::Toggle* box = m_checkBox.get()) {
        box->SetIsOn(on);
        return;
    }
    // A row without a box still keeps the totals.
    if (on != m_isCheck) OnToggle(on);
}

bool Item_BuyListSlot::Init(Item_Interior* piece) { return piece && Bind(piece->ITEM_CODE()); }

bool Item_BuyListSlot::Init(int itemCode) { return Bind(itemCode); }

bool Item_BuyListSlot::Bind(int itemCode) {
    if (!Item::Initialize(itemCode)) return false;
    m_price = InteriorPrice::Of(itemCode);
    // A new row starts unchosen, whatever its template's box showed.
    m_isCheck = false;
    if (engine::Toggle* box = m_checkBox.get()) {
        // Silent, because a notification from an already attached listener would change the totals
        // while the row is being prepared.
        box->SetIsOnWithoutNotify(false);
        // Removing first leaves one listener when a row is bound again; two would add its price
        // twice for one tick.
        box->onValueChanged.RemoveListener(this, &Item_BuyListSlot::OnToggle);
        box->onValueChanged.AddListener(this, &Item_BuyListSlot::OnToggle);
    }
    gameObject()->SetName(kRowPrefix + std::to_string(itemCode));
    SetUI(*m_itemInfo);
    return true;
}

void Item_BuyListSlot::SetUI(const ItemManager::ItemInfo& item) {
    SetText(m_titleText, item.m_strKorName);
    SetText(m_contentText, item.m_strKorInfo);
    ResourceManager* resources = ResourceManager::instance();
    if (engine::Image* image = m_itemImage.get()) {
        // Tables and coasters use the sprite name as it is, though from different atlases;
        // everything else, wall or furniture, takes the name with a prefix, so "sofa" becomes
        // "thumbnail_sofa".
        const std::string& sub = item.m_strSubCategory;
        if (sub == "table") image->SetSprite(resources->Get_Sprite(ATLAS::Interior_Thumbnail, item.m_strMainSpriteName));
        else if (sub == "coaster") image->SetSprite(resources->Get_Sprite(ATLAS::Interior, item.m_strMainSpriteName));
        else image->SetSprite(resources->Get_Sprite(ATLAS::Interior_Thumbnail, "thumbnail_" + item.m_strMainSpriteName));
        image->SetNativeSize();
    }
    engine::Image* icon = m_moneyIcon.get();
    const bool priced = m_price.IsDollar() || m_price.IsHeart();
    if (icon) {
        icon->gameObject()->SetActive(priced);
        if (priced) icon->SetSprite(resources->Get_Sprite(ATLAS::Icon, m_price.IsDollar() ? "icon_money" : "icon_cash"));
    }
    if (m_price.IsDollar()) SetText(m_moneyText, engine::FormatMoney(m_price.amount));
    else if (m_price.IsHeart()) SetText(m_moneyText, m_price.text);
}

void Item_BuyListSlot::OnToggle(bool on) {
    m_isCheck = on;
    InteriorBuyList* list = m_interiorBuyList.get();
    if (!list) return;
    // At least one of the two amounts is zero: a dollar row at 250 passes (250, 0) and takes the
    // same pair back when unticked. A row in neither currency still counts as one item, with (0,
    // 0).
    const int64_t d = m_price.IsDollar() ? m_price.amount : 0;
    const int64_t h = m_price.IsHeart() ? m_price.amount : 0;
    if (on) list->IncreasePopupData(d, h);
    else list->DecreasePopupData(d, h);
}

void Item_BuyListSlot::OnClick() {
    Init();
    if (InteriorBuyList* list = m_interiorBuyList.get()) list->RowTapped(this);
}

// ---- InteriorBuyList ----------------------------------------------------------------------

void InteriorBuyList::OnEnable() { Fill(); }

void InteriorBuyList::OnDisable() { ClearRows(); }

void InteriorBuyList::Fill() {
    InteriorManager* interior = InteriorManager::instance();
    std::vector<int> codes;
    if (InteriorShop_Table* table = interiorShopTable.get()) codes = table->Get_BuyList();
    // A copy: a commit clears the manager's own list while it is read.
    const std::vector<engine::Handle<Item_Interior>> pieces = interior->List_Interior_Installing();
    Inititialize_InteriorBuyList(pieces, codes);
}

void InteriorBuyList::OnClick_Open() {
    if (!InteriorManager::instance()->Check_Inteirior_Confirm()) {
        Toast("toast_0238");
        return;
    }
    // An active list gets no OnEnable, so it is refilled by hand; an inactive one is filled by
    // OnEnable when it is switched on.
    if (gameObject()->activeSelf()) Fill();
    else gameObject()->SetActive(true);
}

void InteriorBuyList::OnClick_Close() { gameObject()->SetActive(false); }

void InteriorBuyList::Open_CurrencyShop() { StoreManager::instance()->Open_Shop(ItemManager::SHOP_TYPE::currency); }

void InteriorBuyList::ClearRows() {
    for (Item_BuyListSlot* row : Rows()) engine::Destroy(row->gameObject());
    m_listBuyInteiror.clear();
    m_listBuyDeco.clear();
}

// Furniture comes first, then the choices, and rows whose object is gone are left out. The result
// is a separate vector, so callers may change the lists while they walk it.
std::vector<Item_BuyListSlot*> InteriorBuyList::Rows() const {
    std::vector<Item_BuyListSlot*> rows;
    for (const PieceRow& r : m_listBuyInteiror)
        if (Item_BuyListSlot* row = r.first.get()) rows.push_back(row);
    for (const DecoRow& r : m_listBuyDeco)
        if (Item_BuyListSlot* row = r.first.get()) rows.push_back(row);
    return rows;
}

void InteriorBuyList::Inititialize_InteriorBuyList(const std::vector<engine::Handle<Item_Interior>>& pieces,
                                                   const std::vector<int>& codes) {
    // Switching the object on runs OnEnable, which already fills the list once; the resets and
    // ClearRows must come after it to drop that first filling.
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
    if (InteriorBuyListPopup* totals = m_popup.get()) totals->SetData(0, 0, 0);
    SetButton(0);
    ClearRows();
    for (const auto& piece : pieces)
        if (Item_Interior* p = piece.get()) AddOrderList(p);
    for (int code : codes) AddOrderList(code);
    // Bind left the rows unticked, so this flip ticks them all and the totals start complete: a
    // dollar row at 250 and a heart row at 3 give a count of 2, 250 and 3.
    for (Item_BuyListSlot* row : Rows()) row->Init();
    if (!m_listBuyInteiror.empty() || !m_listBuyDeco.empty()) return;
    // Nothing to buy: the layout is committed as it stands.
    gameObject()->SetActive(false);
    StoreManager::instance()->Close_Shop();
    InteriorManager* interior = InteriorManager::instance();
    interior->Add_Own_Interior_By_List(pieces);
    interior->Set_InteriorMode(false);
}

// Free items ("0") are never listed; an empty price lists a row priced 0.
bool InteriorBuyList::Priced(int itemCode) const {
    // The text is compared, not the amount, because an unreadable price also has the amount 0;
    // such a row is listed, but BuyOne refuses it.
    const InteriorPrice price = InteriorPrice::Of(itemCode);
    return price.has_row && price.text != "0";
}

Item_BuyListSlot* InteriorBuyList::NewRow(const std::string& name) {
    engine::GameObject* source = m_slot.get();
    engine::GameObject* root = m_root.get();
    if (!source || !root) {
        engine::Debug::LogWarning("InteriorBuyList: no row template or root; " + name + " is not listed");
        return nullptr;
    }
    engine::GameObject* copy = engine::Instantiate(source, root->transform());
    copy->transform()->SetLocalScale(engine::Vector3::one());
    copy->SetActive(true);
    auto* row = copy->GetComponent<Item_BuyListSlot>();
    // Set before the row is bound, so its ticks reach this list wherever m_root sits in the
    // hierarchy.
    if (row) row->m_interiorBuyList = this;
    return row;
}

void InteriorBuyList::AddOrderList(Item_Interior* piece) {
    if (!piece || !Priced(piece->ITEM_CODE())) return;
    // The piece is kept beside its row, since a purchase must hand the placed object itself to the
    // manager; a deco row needs only its code.
    Item_BuyListSlot* row = NewRow(std::to_string(piece->ITEM_CODE()));
    if (row && row->Init(piece)) m_listBuyInteiror.emplace_back(row, piece);
    else if (row) engine::Destroy(row->gameObject());
}

void InteriorBuyList::AddOrderList(int itemCode) {
    if (!Priced(itemCode)) return;
    Item_BuyListSlot* row = NewRow(std::to_string(itemCode));
    if (row && row->Init(itemCode)) m_listBuyDeco.emplace_back(row, itemCode);
    else if (row) engine::Destroy(row->gameObject());
}

void InteriorBuyList::SetButton(int count) {
    ButtonPopup* button = m_button.get();
    if (!button) return;
    button->Initiate(PopupManager::instance()->GetOutputContext("toast_0053"), "",
                     count <= 0 ? "button_null" : "button_green", "");
}

// The button is set after the totals, because it reads the new count. Without m_popup nothing is
// counted, and OnClick_Buy then does nothing.
void InteriorBuyList::IncreasePopupData(int64_t dollars, int64_t hearts) {
    InteriorBuyListPopup* totals = m_popup.get();
    if (!totals) return;
    totals->SetData(totals->GetCount() + 1, totals->GetDollarCost() + dollars, totals->GetHeartCost() + hearts);
    SetButton(totals->GetCount());
}

void InteriorBuyList::DecreasePopupData(int64_t dollars, int64_t hearts) {
    InteriorBuyListPopup* totals = m_popup.get();
    if (!totals) return;
    totals->SetData(totals->GetCount() - 1, totals->GetDollarCost() - dollars, totals->GetHeartCost() - hearts);
    SetButton(totals->GetCount());
}

// Rows are unticked first, as each untick subtracts its price; zeroing before that would leave the
// totals negative.
void InteriorBuyList::ResetPopupData() {
    for (Item_BuyListSlot* row : Rows()) row->SetCheck(false);
    if (InteriorBuyListPopup* totals = m_popup.get()) totals->SetData(0, 0, 0);
    SetButton(0);
}

void InteriorBuyList::ChooseEverything() {
    for (Item_BuyListSlot* row : Rows()) row->SetCheck(true);
}

void InteriorBuyList::Toggle_ChooseEverything() {
    ResetPopupData();
    engine::Toggle* all = m_chooseEverythingToggle.get();
    if (all && all->isOn()) ChooseEverything();
}

void InteriorBuyList::OnClick_ChooseEverything() {
    // Flipped silently, because the next line does the work; a listener on the toggle could
    // otherwise run it a second time.
    if (engine::Toggle* all = m_chooseEverythingToggle.get()) all->SetIsOnWithoutNotify(!all->isOn());
    Toggle_ChooseEverything();
}

// With everything chosen, a tap means all but this row. OnClick has just unticked it,
// ChooseEverything ticks it again with the rest, and the final Init unticks it: of five rows, four
// stay ticked. With the toggle off, the plain flip stands.
void InteriorBuyList::RowTapped(Item_BuyListSlot* row) {
    engine::Toggle* all = m_chooseEverythingToggle.get();
    if (!all || !all->isOn()) return;
    all->SetIsOnWithoutNotify(false);
    ChooseEverything();
    row->Init();
}

void InteriorBuyList::OnClick_Buy() {
    InteriorBuyListPopup* totals = m_popup.get();
    if (!totals || totals->GetCount() <= 0) return;
    InteriorManager* interior = InteriorManager::instance();
    // The room goes back to its origin choices before anything is paid, so an unpaid preview does
    // not stay; bought choices are put on again below.
    interior->Change_InteriorDeco(Type::Wall, interior->m_iOriginWall);
    interior->Change_InteriorDeco(Type::Coaster, interior->m_iOriginCoaster);
    interior->Change_InteriorDeco(Type::Table, interior->m_iOriginTable);
    ItemManager* items = ItemManager::instance();
    // The whole sum is checked before the first purchase, so a shortage buys nothing. When both
    // currencies fall short, the dollar popup wins.
    const bool dollarsShort = totals->GetDollarCost() > items->Dollar();
    if (dollarsShort || totals->GetHeartCost() > items->Heart()) {
        PopupManager* popups = PopupManager::instance();
        popups->Initiate_SimplePopup("simplepopup96", nullptr, [this] { Open_CurrencyShop(); }, ATLAS::Icon, "", 0,
                                     "", nullptr);
        dollarsShort ? popups->ShowMoneyNoEnoughPop() : popups->ShowHeartNoEnoughPop();
        return;
    }
    // Counted anew from successful purchases, because BuyOne can refuse a ticked row that the
    // shown totals include.
    int64_t paidDollars = 0;
    int64_t paidHearts = 0;
    std::vector<engine::Handle<Item_Interior>> bought;
    for (const PieceRow& r : m_listBuyInteiror) {
        Item_BuyListSlot* row = r.first.get();
        if (row && row->IsCheck() && BuyOne(row->ITEM_INFO(), row->Price(), paidDollars, paidHearts))
            bought.push_back(r.second);
    }
    interior->Add_Own_Interior_By_List(bought);
    bool anyBought = !bought.empty();
    for (const DecoRow& r : m_listBuyDeco) {
        Item_BuyListSlot* row = r.first.get();
        if (!row || !row->IsCheck() || !BuyOne(row->ITEM_INFO(), row->Price(), paidDollars, paidHearts)) continue;
        anyBought = true;
        // Committed at once: a bought choice stays after a restart.
        const Type type = DecoTypeOf(*row->ITEM_INFO());
        interior->Change_InteriorDeco(type, r.second);
        interior->Confirm_InteriorDeco(type);
    }
    // Has to wait until both loops are done, since they walk the lists it empties.
    ClearRows();
    if (anyBought) Toast("toast_0072");
    ShowSpent("Dollar", paidDollars);
    ShowSpent("Heart", paidHearts);
    UIManager::instance()->Refresh();
    // Closing happens even when each purchase was refused; anyBought decides only about the toast.
    gameObject()->SetActive(false);
    interior->Set_InteriorMode(false);
    StoreManager::instance()->Close_Shop();
}
