// Script commands that read the shop catalogue:
//   store QUERY ARG...                 prints a StoreManager catalogue query as compact JSON
//   expect store QUERY ARG... VALUE    e.g. expect store Get_MateriorShop_Category ["tea_mat","harvest","doll"]
//   pack NAME [COUNT]                  grants a pack (Pack_Item; with COUNT Pack_DollItems) and prints true or false
//   buy NAME MONEYTYPE COUNT           Purchase_Item with Dollar, Heart, SpecialDollar or SpecialHeart; prints true or false
// Besides the catalogue, `store` answers the screens' IsTurnOff_All, IsTurnOff_Shop,
// IsOpenForDisplay and DisplayIndex, and CannotDisplay NAME.
// Code lists and text lists print as arrays, a row as an object of the cells
// its table's loader reads (under the table's column names), a row the table
// lacks as null. VALUE follows the comparison rule of every expectation
// (ScriptRunner::Matches).
#include <functional>
#include <map>
#include <ostream>

#include "engine/core/harness.h"
#include "engine/text/text.h"
#include "game/core/tables/row_cells.h"
#include "game/items/item_manager.h"
#include "game/shop/store_manager.h"

using engine::Json;

namespace {

using Args = engine::ScriptRunner::Args;

const RowCellNames kItemCells = {SHOP_ITEM_FIELDS(ROW_CELL_NAME, ROW_CELL_NAME)};
const RowCellNames kInteriorCells = {INTERIOR_SHOP_FIELDS(ROW_CELL_NAME, ROW_CELL_NAME)};
const RowCellNames kSpecialCells = {SPECIAL_SHOP_FIELDS(ROW_CELL_NAME, ROW_CELL_NAME)};
const RowCellNames kPackageCells = {PACKAGE_FIELDS(ROW_CELL_NAME, ROW_CELL_NAME)};

// A cell the loader does not read is left out.
template <class Row>
Json Cells(const std::shared_ptr<Row>& row, const RowCellNames& names) {
    return RowCells(row, names, UnreadCell::LeftOut);
}

int Code(const std::string& text) { return engine::ParseIntOr(text, 0); }

struct Query {
    std::size_t args;  // after the query's name
    std::function<Json(StoreManager&, const Args&)> run;
};

using SM = StoreManager;
template <class R>
Json Of(const R& value) {
    return Json(value);
}

const std::map<std::string, Query>& Queries() {
    static const std::map<std::string, Query> kQueries = {
        {"Get_MateriorShopData",
         {1, [](SM& s, const Args& a) { return Cells(s.Get_MateriorShopData(Code(a[1])), kItemCells); }}},
        {"Get_InteriorShopData",
         {1, [](SM& s, const Args& a) { return Cells(s.Get_InteriorShopData(Code(a[1])), kInteriorCells); }}},
        {"Get_CurrencyShopData",
         {1, [](SM& s, const Args& a) { return Cells(s.Get_CurrencyShopData(Code(a[1])), kItemCells); }}},
        {"Get_SpecialShopData",
         {1, [](SM& s, const Args& a) { return Cells(s.Get_SpecialShopData(Code(a[1])), kSpecialCells); }}},
        {"Get_SpecialShop_freeData",
         {1, [](SM& s, const Args& a) { return Cells(s.Get_SpecialShop_freeData(Code(a[1])), kSpecialCells); }}},
        {"Get_PackageData",
         {1, [](SM& s, const Args& a) { return Cells(s.Get_PackageData(Code(a[1])), kPackageCells); }}},
        {"Get_MateriorShopItemCodeData", {0, [](SM& s, const Args&) { return Of(s.Get_MateriorShopItemCodeData()); }}},
        {"Get_MateriorShopItemCodes", {0, [](SM& s, const Args&) { return Of(s.Get_MateriorShopItemCodes()); }}},
        {"Get_MateriorShopItemCodeData_Category",
         {1, [](SM& s, const Args& a) { return Of(s.Get_MateriorShopItemCodeData_Category(a[1])); }}},
        {"Get_MateriorShopItemCode_Category",
         {1, [](SM& s, const Args& a) { return Of(s.Get_MateriorShopItemCode_Category(a[1])); }}},
        {"Get_MateriorShopItemCode_SubCategory",
         {1, [](SM& s, const Args& a) { return Of(s.Get_MateriorShopItemCode_SubCategory(a[1])); }}},
        {"Get_InteriorShopItemCodesData",
         {0, [](SM& s, const Args&) { return Of(s.Get_InteriorShopItemCodesData()); }}},
        {"Get_InteriorShopItemCodes", {0, [](SM& s, const Args&) { return Of(s.Get_InteriorShopItemCodes()); }}},
        {"Get_InteriorShopItemCodesData_Category",
         {1, [](SM& s, const Args& a) { return Of(s.Get_InteriorShopItemCodesData_Category(a[1])); }}},
        {"Get_InteriorShopItemCodes_Category",
         {1, [](SM& s, const Args& a) { return Of(s.Get_InteriorShopItemCodes_Category(a[1])); }}},
        {"Get_InteriorShopItemCodes_Type",
         {1, [](SM& s, const Args& a) { return Of(s.Get_InteriorShopItemCodes_Type(a[1])); }}},
        {"Get_CurrencyShopItemCodes", {0, [](SM& s, const Args&) { return Of(s.Get_CurrencyShopItemCodes()); }}},
        {"Get_CurrencyShopItemCode_Category",
         {1, [](SM& s, const Args& a) { return Of(s.Get_CurrencyShopItemCode_Category(a[1])); }}},
        {"Get_CurrencyShopItemCode_SubCategory",
         {1, [](SM& s, const Args& a) { return Of(s.Get_CurrencyShopItemCode_SubCategory(a[1])); }}},
        {"Get_CurrencyShopItemCode_SubInfo",
         {1, [](SM& s, const Args& a) { return Of(s.Get_CurrencyShopItemCode_SubInfo(a[1])); }}},
        {"Get_SpecialShopItemCodes", {0, [](SM& s, const Args&) { return Of(s.Get_SpecialShopItemCodes()); }}},
        {"Get_SpecialShop_freeItemCodes",
         {0, [](SM& s, const Args&) { return Of(s.Get_SpecialShop_freeItemCodes()); }}},
        {"Get_SpecialShopItemCodes_Category",
         {1, [](SM& s, const Args& a) { return Of(s.Get_SpecialShopItemCodes_Category(a[1])); }}},
        {"Get_MateriorShop_Category", {0, [](SM& s, const Args&) { return Of(s.Get_MateriorShop_Category()); }}},
        {"Get_MateriorShop_SubCategory",
         {1, [](SM& s, const Args& a) { return Of(s.Get_MateriorShop_SubCategory(a[1])); }}},
        {"Get_InteriorShop_Category", {1, [](SM& s, const Args& a) { return Of(s.Get_InteriorShop_Category(a[1])); }}},
        {"Get_CurrencyShop_Category", {0, [](SM& s, const Args&) { return Of(s.Get_CurrencyShop_Category()); }}},
        {"Get_CurrencyShop_SubCategory",
         {1, [](SM& s, const Args& a) { return Of(s.Get_CurrencyShop_SubCategory(a[1])); }}},
        {"Parse_Date", {1, [](SM&, const Args& a) { return Of(StoreManager::Parse_Date(a[1])); }}},
        {"IsTurnOff_All", {0, [](SM& s, const Args&) { return Of(s.IsTurnOff_All()); }}},
        {"IsTurnOff_Shop", {0, [](SM& s, const Args&) { return Of(s.IsTurnOff_Shop()); }}},
        {"IsOpenForDisplay", {0, [](SM& s, const Args&) { return Of(s.IsOpenForDisplay()); }}},
        {"DisplayIndex", {0, [](SM& s, const Args&) { return Of(s.DisplayIndex()); }}},
        {"CannotDisplay", {1, [](SM&, const Args& a) { return Of(StoreManager::CannotDisplay(a[1])); }}},
    };
    return kQueries;
}

// The query's answer, or a script error in `error`.
std::optional<Json> Ask(const Args& a, std::string& error) {
    if (a.empty()) {
        error = "usage: store QUERY ARG...";
        return std::nullopt;
    }
    auto found = Queries().find(a[0]);
    if (found == Queries().end()) {
        error = "no query " + a[0];
        return std::nullopt;
    }
    if (a.size() - 1 != found->second.args) {
        error = a[0] + " takes " + std::to_string(found->second.args) + " arguments";
        return std::nullopt;
    }
    return found->second.run(*StoreManager::instance(), a);
}

// `pack NAME [COUNT]`: NAME is an item variable name or code.
std::string Pack(const Args& a, std::ostream& out) {
    if (a.empty() || a.size() > 2) return "usage: pack NAME [COUNT]";
    const ItemManager::ItemInfoPtr info = ItemManager::instance()->Get_ItemInfo(a[0]);
    const int code = info ? info->m_iItemCode : Code(a[0]);
    if (code == 0) return "no item " + a[0];
    int count = 0;
    if (a.size() == 2 && (!engine::TryParseInt(a[1], count) || count < 1))
        return "COUNT must be a whole number above 0";
    StoreManager* store = StoreManager::instance();
    const bool granted = a.size() == 2 ? store->Pack_DollItems(code, count) : store->Pack_Item(code);
    out << (granted ? "true" : "false") << "\n";
    return "";
}

std::optional<StoreManager::MoneyType> MoneyTypeOf(const std::string& name) {
    using MT = StoreManager::MoneyType;
    static const std::map<std::string, MT> kNames = {
        {"Dollar", MT::Dollar}, {"Heart", MT::Heart}, {"SpecialDollar", MT::SpecialDollar}, {"SpecialHeart", MT::SpecialHeart}};
    auto it = kNames.find(name);
    if (it == kNames.end()) return std::nullopt;
    return it->second;
}

// `buy NAME MONEYTYPE COUNT`: NAME is an item variable name or code.
std::string Buy(const Args& a, std::ostream& out) {
    if (a.size() != 3) return "usage: buy NAME MONEYTYPE COUNT";
    const ItemManager::ItemInfoPtr info = ItemManager::instance()->Get_ItemInfo(a[0]);
    const int code = info ? info->m_iItemCode : Code(a[0]);
    if (code == 0) return "no item " + a[0];
    const auto type = MoneyTypeOf(a[1]);
    if (!type) return "MONEYTYPE is Dollar, Heart, SpecialDollar or SpecialHeart, not " + a[1];
    int count = 0;
    if (!engine::TryParseInt(a[2], count) || count < 0) return "COUNT must be a whole number from 0";
    out << (StoreManager::instance()->Purchase_Item(code, *type, count) ? "true" : "false") << "\n";
    return "";
}

const bool kRegistered = [] {
    engine::RegisterScriptExtension([](engine::ScriptRunner& runner) {
        runner.AddQuery("store",
                        {"store QUERY ARG...",
                         "prints a shop-catalogue query (Get_MateriorShop_Category, Get_MateriorShopData CODE, "
                         "Get_CurrencyShop_SubCategory package, Parse_Date STAMP, ...) as compact JSON"},
                        {"expect store QUERY ARG... VALUE", "a shop-catalogue query gives VALUE"}, Ask);
        runner.AddCommand("pack",
                          {"pack NAME [COUNT]",
                           "grants a pack by item name or code (with COUNT as doll packs, COUNT times); prints true "
                           "or false"},
                          Pack);
        runner.AddCommand("buy",
                          {"buy NAME MONEYTYPE COUNT",
                           "buys COUNT of an item by name or code (Dollar, Heart, SpecialDollar or SpecialHeart: the "
                           "last two free); prints true or false"},
                          Buy);
    });
    return true;
}();

}  // namespace
