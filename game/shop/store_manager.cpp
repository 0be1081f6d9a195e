#include "game/shop/store_manager.h"

#include <algorithm>

#include "engine/text/text.h"
#include "game/core/core_services.h"
#include "game/core/json_manager.h"
#include "game/core/provided.h"
#include "game/core/time_manager.h"
#include "game/items/item_manager.h"
#include "game/shop/inventory_scroll.h"
#include "game/shop/shop_scroll.h"
#include "game/shop/store_services.h"
#include "game/story/quest_manager.h"
#include "game/ui/main/ui_main.h"
#include "game/ui/main/ui_manager.h"
#include "game/ui/popups/popup_manager.h"


namespace {
constexpr const char* kMateriorTable = "JsonShopData_Materior.json";
constexpr const char* kInteriorTable = "JsonShopData_Interior.json";
constexpr const char* kCurrencyTable = "JsonShopData_CurrencyShop.json";
constexpr const char* kSpecialTable = "JsonShopData_SpecialShop.json";
constexpr const char* kSpecialFreeTable = "JsonShopData_SpecialShop_free.json";
constexpr const char* kPackageTable = "Json_ShopPackage.json";
// The subcategory and interior category lists put this in front as a first choice, and the code
// getters answer it with the unfiltered list. Comparisons are case-sensitive, so it never matches
// the "All" of kNoCategory.
constexpr const char* kAll = "all";
constexpr const char* kNoCategory = "All";
constexpr const char* kSeasonPass = "SeasonPass";
// Matched letter for letter against the rows' price type; a changed spelling here would stop
// past-season rows from turning to hearts.
constexpr const char* kSeasonPrice = "sesson";
// The season notice waits for the screen the game starts on to settle.
constexpr double kNoticeDelay = 1.2;

// A missing table keeps what `into` held (empty after construction).
template <class Row>
void ReadShopTable(const char* name, RowMap<int, Row>& into, const TableText& (Row::*key)() const = &Row::Itemcode) {
    std::optional<engine::Json> doc = JsonManager::instance()->Get_JsonData(name, true);
    if (!doc) {
        engine::Debug::LogWarning(std::string("StoreManager: no table ") + name + "; its shop lists nothing");
        return;
    }
    // The accessor chooses the key column: the item code unless the caller names another, as the
    // package table does.
    LoadShopTable(&*doc, name, into, key);
}

template <class Row>
std::shared_ptr<Row> RowOf(const RowMap<int, Row>& rows, int code) {
    // The map stores shared pointers, so the caller gets the stored row itself, not a copy, and a
    // change to it shows everywhere.
    const auto* row = rows.Find(code);
    return row ? *row : nullptr;
}

template <class Row>
std::vector<int> AllCodes(const RowMap<int, Row>& rows) {
    return rows.Keys();
}

template <class Row, class Pred>
std::vector<int> CodesWhere(const RowMap<int, Row>& rows, Pred pred) {
    std::vector<int> codes;
    for (const auto& [code, row] : rows)
        if (pred(code, *row)) codes.push_back(code);
    return codes;
}

// The codes of the rows whose text field equals `value`.
template <class Row>
std::vector<int> CodesWith(const RowMap<int, Row>& rows, const TableText& (Row::*field)() const,
                           const std::string& value) {
    return CodesWhere(rows, [&](int, const Row& row) { return TextOf((row.*field)()) == value; });
}

void AddOnce(std::vector<std::string>& texts, const std::string& text) {
    if (std::find(texts.begin(), texts.end(), text) == texts.end()) texts.push_back(text);
}

// Each value of `field` once, in table order, over the rows `pred` takes.
template <class Row, class Pred>
std::vector<std::string> DistinctWhere(const RowMap<int, Row>& rows, const TableText& (Row::*field)() const,
                                       std::vector<std::string> texts, Pred pred) {
    // The list comes in as the start of the result. Seeded with "all", rows reading tea, cup, tea
    // give all, tea, cup; a row that itself reads "all" adds nothing.
    for (const auto& [code, row] : rows)
        if (pred(*row)) AddOnce(texts, TextOf(((*row).*field)()));
    return texts;
}

// A static list, so that getters returning a reference have something to point to that outlives
// the call.
const std::vector<int>& EmptyCodes() {
    static const std::vector<int> kNone;
    return kNone;
}

// Empty for a row without prices, which SeasonRewritten takes as a reason to leave the price type
// alone.
const std::string& FirstPrice(const MateriorShopData& row) {
    static const std::string kNone;
    return row.Price().empty() ? kNone : row.Price().front();
}
}  // namespace

void StoreManager::Awake() {
    EnsureLoaded();
    Read_CoolTimes();
}

void StoreManager::Start() {
    m_today = Parse_Date(TimeManager::instance()->Get_GameDay_By_String());
    Init_MateriorShopData();
    Init_InteriorShopData();
    if (ShopScroll* list = m_basicShopScroll.get()) list->Init_ShopScroll(ItemManager::SHOP_TYPE::material);
    if (ShopScroll* list = m_longShopScroll.get()) list->Init_ShopScroll(ItemManager::SHOP_TYPE::currency);
    if (ShopScroll* list = m_interiorShopScroll.get()) list->Init_ShopScroll(ItemManager::SHOP_TYPE::interior);
    KitItemManage(TimeManager::instance()->Get_GameDay_By_String());
    StartRoutine(Timer());
}

// Runs through once: waits out the delay, then asks for the popup. As a routine it does not hold
// up Start while it waits.
engine::Routine StoreManager::Timer() {
    co_await engine::WaitForSeconds(kNoticeDelay);
    QuestManager::instance()->See_EventPopup();
}

void StoreManager::EnsureLoaded() {
    if (m_loaded) return;
    // Set before the reads, so a table that fails is not tried again from here. The two special
    // shop tables get further tries in their own getters while they are empty.
    m_loaded = true;
    Load_JsonData_Materior();
    Load_JsonData_Interior();
    Load_JsonData_CurrencyShop();
    Load_JsonData_SpecialShop();
    Load_JsonData_SpecialShop_free();
    Load_JsonData_PackageData();
}

void StoreManager::Load_JsonData_Materior() { ReadShopTable(kMateriorTable, m_materiorShopDataDict); }
void StoreManager::Load_JsonData_Interior() { ReadShopTable(kInteriorTable, m_interiorShopDataDict); }
void StoreManager::Load_JsonData_CurrencyShop() { ReadShopTable(kCurrencyTable, m_currencyShopDataDict); }
void StoreManager::Load_JsonData_SpecialShop() { ReadShopTable(kSpecialTable, m_specialShopDataDict); }
void StoreManager::Load_JsonData_SpecialShop_free() { ReadShopTable(kSpecialFreeTable, m_specialShop_freeDataDict); }
void StoreManager::Load_JsonData_PackageData() { ReadShopTable(kPackageTable, m_packageDataDict, &PackageData::Code); }

void StoreManager::Init_MateriorShopData() {
    EnsureLoaded();
    m_matItemCodeList = Get_MateriorShopItemCodeData();
    // Each list is assigned, not appended to, so running this again rebuilds the cache without
    // doubled codes.
    for (const std::string& category : Get_MateriorShop_Category())
        m_matCategoryItemCodes.GetOrAdd(category) = Get_MateriorShopItemCodeData_Category(category);
}

void StoreManager::Init_InteriorShopData() {
    EnsureLoaded();
    m_interiorItemCodeList = Get_InteriorShopItemCodesData();
    // Both types yield an "all" first, so the cache also gets an "all" entry with the whole
    // interior list. Codes are gathered by category alone: a category used by both types holds the
    // pieces of both.
    for (const char* type : {"interior", "interior_deco"})
        for (const std::string& category : Get_InteriorShop_Category(type))
            m_interiorCategoryItemCodes.GetOrAdd(category) = Get_InteriorShopItemCodesData_Category(category);
}

// ---- rows ---------------------------------------------------------------------------------

// A row of a past season stops being a season item: it is sold for hearts
// at its listed price from then on (the loaded row itself changes). A row
// without a price stays a season item too, or it would be sold for nothing.
template <class Row>
std::shared_ptr<Row> StoreManager::SeasonRewritten(const std::shared_ptr<Row>& row, const std::string& price) {
    if (!row) return row;
    const std::string& note = TextOf(row->Note());
    // Rows without a note are tied to no season, and those of the running season keep their price
    // type; both return untouched.
    if (note.empty() || note == Provided<SeasonService>::Get().CurrentSeasonCode()) return row;
    // A past row priced "sesson" at "30" becomes "heart" at 30, while one at "0" or without a
    // price stays. After the change the price type no longer matches, so later lookups skip this
    // step. The change is made in memory, on the loaded row.
    if (Provided<StoreSeasons>::Get().Is_PrevSeasonItem(note) && row->Pricetype() == kSeasonPrice && price != "0" &&
        !price.empty())
        row->Pricetype("heart");
    return row;
}

std::shared_ptr<const MateriorShopData> StoreManager::Get_MateriorShopData(int itemCode) {
    EnsureLoaded();
    std::shared_ptr<MateriorShopData> row = RowOf(m_materiorShopDataDict, itemCode);
    return SeasonRewritten(row, row ? FirstPrice(*row) : std::string());
}

std::shared_ptr<InteriorShopData> StoreManager::Get_InteriorShopData(int itemCode) {
    EnsureLoaded();
    std::shared_ptr<InteriorShopData> row = RowOf(m_interiorShopDataDict, itemCode);
    return SeasonRewritten(row, row ? TextOf(row->Price()) : std::string());
}

std::shared_ptr<const CurrencyShopData> StoreManager::Get_CurrencyShopData(int itemCode) {
    EnsureLoaded();
    return RowOf(m_currencyShopDataDict, itemCode);
}

std::shared_ptr<const SpecialShopData> StoreManager::Get_SpecialShopData(int itemCode) {
    EnsureLoaded();
    // EnsureLoaded runs its reads once, so a table still empty gets another read here.
    if (m_specialShopDataDict.empty()) Load_JsonData_SpecialShop();
    return RowOf(m_specialShopDataDict, itemCode);
}

std::shared_ptr<const SpecialShopData> StoreManager::Get_SpecialShop_freeData(int itemCode) {
    EnsureLoaded();
    if (m_specialShop_freeDataDict.empty()) Load_JsonData_SpecialShop_free();
    return RowOf(m_specialShop_freeDataDict, itemCode);
}

std::shared_ptr<const PackageData> StoreManager::Get_PackageData(int itemCode) {
    EnsureLoaded();
    return RowOf(m_packageDataDict, itemCode);
}

// ---- code lists ---------------------------------------------------------------------------

std::vector<int> StoreManager::Get_MateriorShopItemCodeData() {
    EnsureLoaded();
    return AllCodes(m_materiorShopDataDict);
}

const std::vector<int>& StoreManager::Get_MateriorShopItemCodes() {
    // Filled on first use if Start has not run yet. The reference leads to the cached list, whose
    // contents are replaced when Init_MateriorShopData runs again.
    if (m_matItemCodeList.empty()) m_matItemCodeList = Get_MateriorShopItemCodeData();
    return m_matItemCodeList;
}

std::vector<int> StoreManager::Get_MateriorShopItemCodeData_Category(const std::string& category) {
    EnsureLoaded();
    return CodesWith(m_materiorShopDataDict, &MateriorShopData::Categoryoutput, category);
}

const std::vector<int>& StoreManager::Get_MateriorShopItemCode_Category(const std::string& category) {
    const std::vector<int>* codes = m_matCategoryItemCodes.Find(category);
    // A category not cached yet triggers a rebuild of the cache and a second look. One that no row
    // carries goes through this on each call and ends with the shared empty list.
    if (!codes || codes->empty()) {
        Init_MateriorShopData();
        codes = m_matCategoryItemCodes.Find(category);
    }
    return codes ? *codes : EmptyCodes();
}

std::vector<int> StoreManager::Get_MateriorShopItemCode_SubCategory(const std::string& subCategory) {
    // "all" is a choice the subcategory list adds, so it is answered before the rows are compared.
    // It returns the whole material shop, whichever category the choice was offered under.
    if (subCategory == kAll) return Get_MateriorShopItemCodes();
    EnsureLoaded();
    return CodesWith(m_materiorShopDataDict, &MateriorShopData::Subcategoryoutput, subCategory);
}

std::vector<int> StoreManager::Get_InteriorShopItemCodesData() {
    EnsureLoaded();
    return AllCodes(m_interiorShopDataDict);
}

const std::vector<int>& StoreManager::Get_InteriorShopItemCodes() {
    if (m_interiorItemCodeList.empty()) m_interiorItemCodeList = Get_InteriorShopItemCodesData();
    return m_interiorItemCodeList;
}

std::vector<int> StoreManager::Get_InteriorShopItemCodesData_Category(const std::string& category) {
    // Init_InteriorShopData counts on this branch: it asks for "all" too, and by then
    // m_interiorItemCodeList has just been filled, so the answer is fresh.
    if (category == kAll) return Get_InteriorShopItemCodes();
    EnsureLoaded();
    return CodesWith(m_interiorShopDataDict, &InteriorShopData::Categoryoutput, category);
}

const std::vector<int>& StoreManager::Get_InteriorShopItemCodes_Category(const std::string& category) {
    const std::vector<int>* codes = m_interiorCategoryItemCodes.Find(category);
    if (!codes || codes->empty()) {
        Init_InteriorShopData();
        codes = m_interiorCategoryItemCodes.Find(category);
    }
    return codes ? *codes : EmptyCodes();
}

std::vector<int> StoreManager::Get_InteriorShopItemCodes_Type(const std::string& type) {
    EnsureLoaded();
    return CodesWith(m_interiorShopDataDict, &InteriorShopData::Type, type);
}

std::vector<int> StoreManager::Get_CurrencyShopItemCodes() {
    EnsureLoaded();
    return AllCodes(m_currencyShopDataDict);
}

std::vector<int> StoreManager::Get_CurrencyShopItemCode_Category(const std::string& category) {
    EnsureLoaded();
    return CodesWhere(m_currencyShopDataDict, [&](int code, const CurrencyShopData& row) {
        // Rows keyed 0 or below are left out, so only positive codes reach a category's list.
        return code >= 1 && TextOf(row.Categoryoutput()) == category;
    });
}

std::vector<int> StoreManager::Get_CurrencyShopItemCode_SubCategory(const std::string& subCategory) {
    if (subCategory == kAll) return Get_CurrencyShopItemCodes();
    EnsureLoaded();
    return CodesWith(m_currencyShopDataDict, &CurrencyShopData::Subcategoryoutput, subCategory);
}

std::vector<int> StoreManager::Get_CurrencyShopItemCode_SubInfo(const std::string& subInfo) {
    EnsureLoaded();
    return CodesWith(m_currencyShopDataDict, &CurrencyShopData::Subinfo, subInfo);
}

std::vector<int> StoreManager::Get_SpecialShopItemCodes() {
    EnsureLoaded();
    if (m_specialShopDataDict.empty()) Load_JsonData_SpecialShop();
    return AllCodes(m_specialShopDataDict);
}

std::vector<int> StoreManager::Get_SpecialShop_freeItemCodes() {
    EnsureLoaded();
    if (m_specialShop_freeDataDict.empty()) Load_JsonData_SpecialShop_free();
    return AllCodes(m_specialShop_freeDataDict);
}

std::vector<int> StoreManager::Get_SpecialShopItemCodes_Category(const std::string& category) {
    EnsureLoaded();
    if (m_specialShopDataDict.empty()) Load_JsonData_SpecialShop();
    return CodesWith(m_specialShopDataDict, &SpecialShopData::Category, category);
}

// ---- category lists -----------------------------------------------------------------------

std::vector<std::string> StoreManager::Get_MateriorShop_Category() {
    EnsureLoaded();
    // No "all" is put in front here, and rows marked "All" give no category of their own.
    return DistinctWhere(m_materiorShopDataDict, &MateriorShopData::Categoryoutput, {},
                         [](const MateriorShopData& row) { return row.Categoryoutput() != kNoCategory; });
}

std::vector<std::string> StoreManager::Get_MateriorShop_SubCategory(const std::string& category) {
    EnsureLoaded();
    return DistinctWhere(m_materiorShopDataDict, &MateriorShopData::Subcategoryoutput, {kAll},
                         [&](const MateriorShopData& row) { return TextOf(row.Categoryoutput()) == category; });
}

std::vector<std::string> StoreManager::Get_InteriorShop_Category(const std::string& type) {
    EnsureLoaded();
    // A type that no row has still gives a list of one, the "all" put in first.
    return DistinctWhere(m_interiorShopDataDict, &InteriorShopData::Categoryoutput, {kAll},
                         [&](const InteriorShopData& row) { return TextOf(row.Type()) == type; });
}

std::vector<std::string> StoreManager::Get_CurrencyShop_Category() {
    EnsureLoaded();
    return DistinctWhere(m_currencyShopDataDict, &CurrencyShopData::Categoryoutput, {},
                         [](const CurrencyShopData&) { return true; });
}

std::vector<std::string> StoreManager::Get_CurrencyShop_SubCategory(const std::string& category) {
    EnsureLoaded();
    const bool seasonRuns = !Provided<SeasonService>::Get().CurrentSeasonCode().empty();
    return DistinctWhere(
        m_currencyShopDataDict, &CurrencyShopData::Subcategoryoutput, {kAll}, [&](const CurrencyShopData& row) {
            // With no season running, the season pass choice is dropped from its category; the
            // others, with "all" in front, stay as listed.
            return TextOf(row.Categoryoutput()) == category && (seasonRuns || row.Subcategoryoutput() != kSeasonPass);
        });
}

int StoreManager::Parse_Date(const std::string& stamp) { return TimeManager::DateNumber(stamp); }
