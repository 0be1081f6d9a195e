#include "game/shop/store_manager.h"

#include <algorithm>

#include "engine/text/text.h"
#include "game/core/core_services.h"
#include "game/core/json_manager.h"
#include "game/core/provided.h"
#include "game/core/time_manager.h"
#include "game/items/item_manager.h"
#include "game/shop/inventory_scroll.h"
#include "game/ui/main/ui_main.h"
#include "game/ui/main/ui_manager.h"
#include "game/ui/popups/popup_manager.h"

ENGINE_REGISTER(StoreManager) {
    t.Field("m_shopUI", &StoreManager::m_shopUI);
    t.Field("m_bag", &StoreManager::m_bag);
}

namespace {
constexpr const char* kMateriorTable = "JsonShopData_Materior.json";
constexpr const char* kCurrencyTable = "JsonShopData_CurrencyShop.json";
constexpr const char* kAll = "all";

template <class Row>
void ReadShopTable(const char* name, RowMap<int, Row>& into) {
    std::optional<engine::Json> doc = JsonManager::instance()->Get_JsonData(name, true);
    if (!doc) {
        engine::Debug::LogWarning(std::string("StoreManager: no table ") + name + "; its shop and the bag list nothing");
        return;
    }
    LoadShopTable(&*doc, name, into);
}

template <class Row, class Pred>
std::vector<int> CodesWhere(const RowMap<int, Row>& rows, Pred pred) {
    std::vector<int> codes;
    for (const auto& [code, row] : rows)
        if (pred(*row)) codes.push_back(code);
    return codes;
}

// "all" first, then each sub-category of the category once, in table order.
template <class Row>
std::vector<std::string> SubCategoriesOf(const RowMap<int, Row>& rows, const std::string& category) {
    std::vector<std::string> subs{kAll};
    for (const auto& [code, row] : rows) {
        if (TextOf(row->Categoryoutput()) != category) continue;
        const std::string& sub = TextOf(row->Subcategoryoutput());
        if (std::find(subs.begin(), subs.end(), sub) == subs.end()) subs.push_back(sub);
    }
    return subs;
}

void LogQuery(const std::string& what, const std::string& argument, size_t found) {
    engine::Debug::Log("StoreManager: " + what + " " + argument + " -> " + std::to_string(found));
}
}  // namespace

void StoreManager::Awake() {
    Materior();
    Currency();
}

const RowMap<int, MateriorShopData>& StoreManager::Materior() {
    if (!m_materiorRead) ReadShopTable(kMateriorTable, m_materiorShop);
    m_materiorRead = true;
    return m_materiorShop;
}

const RowMap<int, CurrencyShopData>& StoreManager::Currency() {
    if (!m_currencyRead) ReadShopTable(kCurrencyTable, m_currencyShop);
    m_currencyRead = true;
    return m_currencyShop;
}

std::shared_ptr<const MateriorShopData> StoreManager::Get_MateriorShopData(int itemCode) {
    const auto* row = Materior().Find(itemCode);
    return row ? *row : nullptr;
}

std::shared_ptr<const CurrencyShopData> StoreManager::Get_CurrencyShopData(int itemCode) {
    const auto* row = Currency().Find(itemCode);
    return row ? *row : nullptr;
}

// ---- shop lists -----------------------------------------------------------------------

std::vector<int> StoreManager::Get_MateriorShopItemCode_Category(const std::string& category) {
    auto codes = CodesWhere(Materior(), [&](const auto& row) { return TextOf(row.Categoryoutput()) == category; });
    LogQuery("Get_MateriorShopItemCode_Category", category, codes.size());
    return codes;
}

std::vector<std::string> StoreManager::Get_MateriorShop_SubCategory(const std::string& category) {
    auto subs = SubCategoriesOf(Materior(), category);
    LogQuery("Get_MateriorShop_SubCategory", category, subs.size());
    return subs;
}

std::vector<int> StoreManager::Get_MateriorShopItemCode_SubCategory(const std::string& subCategory) {
    auto codes =
        CodesWhere(Materior(), [&](const auto& row) { return TextOf(row.Subcategoryoutput()) == subCategory; });
    LogQuery("Get_MateriorShopItemCode_SubCategory", subCategory, codes.size());
    return codes;
}

std::vector<std::string> StoreManager::Get_CurrencyShop_SubCategory(const std::string& category) {
    auto subs = SubCategoriesOf(Currency(), category);
    if (Provided<SeasonService>::Get().CurrentSeasonCode().empty())
        std::erase(subs, std::string("SeasonPass"));
    LogQuery("Get_CurrencyShop_SubCategory", category, subs.size());
    return subs;
}

std::vector<int> StoreManager::Get_CurrencyShopItemCode_SubCategory(const std::string& subCategory) {
    auto codes =
        CodesWhere(Currency(), [&](const auto& row) { return TextOf(row.Subcategoryoutput()) == subCategory; });
    LogQuery("Get_CurrencyShopItemCode_SubCategory", subCategory, codes.size());
    return codes;
}

std::vector<int> StoreManager::Get_CurrencyShopItemCode_SubInfo(const std::string& subInfo) {
    auto codes = CodesWhere(Currency(), [&](const auto& row) { return TextOf(row.Subinfo()) == subInfo; });
    LogQuery("Get_CurrencyShopItemCode_SubInfo", subInfo, codes.size());
    return codes;
}

bool StoreManager::IsTurnOff_All() const {
    engine::GameObject* shop = m_shopUI.get();
    return !shop || !shop->activeInHierarchy();
}

bool StoreManager::IsTurnOff_Shop() const { return IsTurnOff_All(); }

int StoreManager::Parse_Date(const std::string& stamp) {
    if (stamp.empty()) return -1;
    int date = 0;
    if (stamp.size() < 8 || !engine::TryParseInt(stamp.substr(0, 8), date)) {
        engine::Debug::LogWarning("StoreManager: \"" + stamp + "\" is no date stamp");
        return -1;
    }
    return date;
}

std::shared_ptr<InteriorShopData> StoreManager::Get_InteriorShopData(int itemCode) {
    ItemManager::ItemInfoPtr item = ItemManager::instance()->Get_ItemInfo(itemCode);
    if (!item || item->m_strCategory != "interior") return nullptr;
    auto row = std::make_shared<InteriorShopData>();
    row->Itemcode(std::to_string(itemCode));
    const bool dollars = item->m_iPriceDollar > 0;
    row->Pricetype(dollars ? "dollar" : "heart");
    row->Price(std::to_string(dollars ? item->m_iPriceDollar : item->m_iPriceHeart));
    return row;
}

bool StoreManager::Pack_Item(int itemCode) {
    engine::Debug::LogWarning("StoreManager: no packs yet; item " + std::to_string(itemCode) + " grants nothing");
    return false;
}

bool StoreManager::Pack_DollItems(int itemCode, int count) {
    engine::Debug::Log("StoreManager: Pack_DollItems " + std::to_string(itemCode) + " " + std::to_string(count) +
                       " (no packs yet; not a pack)");
    return false;
}

void StoreManager::Close_AllShopUI() {
    if (engine::GameObject* shop = m_shopUI.get()) shop->SetActive(false);
    if (UI_Main* main = UIManager::instance()->UI_MAIN()) main->Set_MainUI(true, true);
}

// ---- the shop screen --------------------------------------------------------------------

namespace {
void ShowMainScreen(bool activeOther) {
    if (UI_Main* main = UIManager::instance()->UI_MAIN()) main->Set_MainUI(true, activeOther);
}
}  // namespace

void StoreManager::Open_Shop(ItemManager::SHOP_TYPE type) {
    if (UIManager::instance()->IsTutorialActive()) return;
    TimeManager::instance()->Pause();
    if (engine::GameObject* shop = m_shopUI.get()) shop->SetActive(true);
    ShowMainScreen(false);
    m_openType = type;
    m_category.clear();
    engine::Debug::Log("StoreManager: Open_Shop " + ItemManager::ShopTypeName(type));
}

void StoreManager::ChangeCategory(const std::string& category) {
    m_category = category;
    engine::Debug::Log("StoreManager: ChangeCategory " + category);
}

void StoreManager::ChangeSubCategory(const std::string& category, const std::string& subCategory) {
    m_category = category;
    engine::Debug::Log("StoreManager: ChangeSubCategory " + category + " " + subCategory);
}

void StoreManager::Refresh() { engine::Debug::Log("StoreManager: Refresh (no shop lists yet)"); }

InventoryScroll* StoreManager::Bag() const {
    engine::GameObject* bag = m_bag.get();
    return bag ? bag->GetComponent<InventoryScroll>() : nullptr;
}

// TODO(shop): opening the bag also clears the timed-package icons.
void StoreManager::Open_Bag() {
    engine::Debug::Log("StoreManager: Open_Bag");
    if (engine::GameObject* bag = m_bag.get()) bag->SetActive(true);
}

void StoreManager::Close_Bag() {
    engine::Debug::Log("StoreManager: Close_Bag");
    m_kitchenDisplay.reset();
    // Also called from the bag's own disable step: hide only what is still shown.
    if (engine::GameObject* bag = m_bag.get(); bag && bag->activeSelf()) bag->SetActive(false);
}

void StoreManager::Open_Shop_forKitchenDisplay(int displayIndex) {
    engine::Debug::Log("StoreManager: Open_Shop_forKitchenDisplay " + std::to_string(displayIndex));
    Open_Bag();
    if (InventoryScroll* bag = Bag()) bag->ChangeCategory("tea_mat");
    m_kitchenDisplay = displayIndex;
}

void StoreManager::Close_Shop() {
    if (!PopupManager::instance()->IsTurnOff_All()) return;
    if (engine::GameObject* shop = m_shopUI.get()) shop->SetActive(false);
    TimeManager::instance()->Resume();
    // A shop opened from the bag's "+" goes back to the bag, not to the main screen.
    InventoryScroll* bag = Bag();
    if (bag && bag->gameObject()->activeInHierarchy()) bag->Init_Datas();
    else ShowMainScreen(true);
}

void StoreManager::Close_SpecialShop() {
    engine::Debug::Log("StoreManager: Close_SpecialShop (no special shop yet)");
    TimeManager::instance()->Resume();
    ShowMainScreen(true);
}

std::optional<ItemManager::SHOP_TYPE> StoreManager::OpenShopType() const {
    if (IsTurnOff_Shop()) return std::nullopt;
    return m_openType;
}
