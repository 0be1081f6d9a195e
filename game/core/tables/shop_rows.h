#pragma once
// Rows of the shop tables, the package table, the doll-decoration draw table
// and the yarn bowl. The store fills the shop and package rows, the
// doll-accessory shop and the yarn bowl fill their own.
#include <string_view>
#include <vector>

#include "game/core/tables/table_fill.h"

// One item of the currency shop or of the material shop; the currency shop
// reads "SellPrice", the material shop "Type".
#define SHOP_ITEM_FIELDS(TEXT, LIST)                                                                                  \
    TEXT(temp, Temp) TEXT(itemcode, Itemcode, "ItemCode") TEXT(categoryoutput, Categoryoutput, "CategoryOutput")      \
    TEXT(subcategoryoutput, Subcategoryoutput, "SubCategoryOutput") TEXT(subinfo, Subinfo, "SubInfo")                 \
    TEXT(type, Type, "Type") TEXT(pricetype, Pricetype, "PriceType") LIST(price, Price, "Price")                      \
    TEXT(sellprice, Sellprice, "SellPrice") TEXT(colortint, Colortint, "ColorTint")                                   \
    TEXT(prerequisite, Prerequisite, "Prerequisite") TEXT(isuse, Isuse) TEXT(note, Note, "Note")                      \
    TEXT(comment, Comment, "Comment")
TABLE_SHEET(CurrencyShop, SHOP_ITEM_FIELDS, "Type")
TABLE_SHEET(MateriorShop, SHOP_ITEM_FIELDS, "SellPrice")

// One piece of interior; its price is a single text, not a list.
#define INTERIOR_SHOP_FIELDS(TEXT, LIST)                                                                              \
    TEXT(temp, Temp) TEXT(itemcode, Itemcode, "ItemCode") TEXT(categoryoutput, Categoryoutput, "CategoryOutput")      \
    TEXT(subinfo, Subinfo, "SubInfo") TEXT(type, Type, "Type") TEXT(pricetype, Pricetype, "PriceType")                \
    TEXT(price, Price, "Price") TEXT(sellprice, Sellprice) TEXT(colortint, Colortint) TEXT(isuse, Isuse)              \
    TEXT(note, Note, "Note") TEXT(comment, Comment, "Comment")
TABLE_SHEET(InteriorShop, INTERIOR_SHOP_FIELDS)

// One item of the special shop with its price and amount steps. Both
// special-shop tables are read as SpecialShopData.
#define SPECIAL_SHOP_FIELDS(TEXT, LIST)                                                                               \
    TEXT(temp, Temp) TEXT(itemcode, Itemcode, "ItemCode") TEXT(category, Category, "Category")                        \
    LIST(spedollarprice, Spedollarprice, "SpecDollarPrice") LIST(dollarcount, Dollarcount, "DollarCount")             \
    LIST(speheartprice, Speheartprice, "SpecHeartPrice") LIST(heartcount, Heartcount, "HeartCount")                   \
    TEXT(isuse, Isuse) TEXT(note, Note, "Note") TEXT(comment, Comment, "Comment")
TABLE_SHEET(SpecialShop, SPECIAL_SHOP_FIELDS)
TABLE_SHEET(SpecialShop_free, SPECIAL_SHOP_FIELDS)

// One package of up to seven items with their counts; an empty count cell
// reads "1", a missing count column leaves no value.
#define PACKAGE_FIELDS(TEXT, LIST)                                                                                    \
    TEXT(kind, Kind) TEXT(code, Code, "Code") TEXT(itemcode1, Itemcode1, "ItemCode_1")                                \
    TEXT(count1, Count1, "Count_1", Count) TEXT(itemcode2, Itemcode2, "ItemCode_2")                                   \
    TEXT(count2, Count2, "Count_2", Count) TEXT(itemcode3, Itemcode3, "ItemCode_3")                                   \
    TEXT(count3, Count3, "Count_3", Count) TEXT(itemcode4, Itemcode4, "ItemCode_4")                                   \
    TEXT(count4, Count4, "Count_4", Count) TEXT(itemcode5, Itemcode5, "ItemCode_5")                                   \
    TEXT(count5, Count5, "Count_5", Count) TEXT(itemcode6, Itemcode6, "ItemCode_6")                                   \
    TEXT(count6, Count6, "Count_6", Count) TEXT(itemcode7, Itemcode7, "ItemCode_7")                                   \
    TEXT(count7, Count7, "Count_7", Count) TEXT(isuse, Isuse) TEXT(note, Note) TEXT(comment, Comment)
TABLE_SHEET(Package, PACKAGE_FIELDS)

// One doll decoration the doll-accessory shop can offer, with its draw rate.
#define RANDOM_DOLLDECO_FIELDS(TEXT, LIST)                                                                            \
    TEXT(kind, Kind) TEXT(subcategory, Subcategory, "SubCategory") TEXT(itemcode, Itemcode, "ItemCode")               \
    TEXT(context, Context, "Context") TEXT(rate, Rate, "Rate") TEXT(isuse, Isuse) TEXT(note, Note, "Note")            \
    TEXT(comment, Comment)
TABLE_SHEET(RandomDolldeco, RANDOM_DOLLDECO_FIELDS)

// One yarn-bowl entry: a fill entry (what can be put in) or a gain entry
// (what can come out). "Sesson" is the sheet's spelling; only gain rows read
// it, so it is no column of the set: rows are filled with FillYarnbowlRow.
#define RANDOM_YARNBOWL_FIELDS(TEXT, LIST)                                                                            \
    TEXT(kind, Kind) TEXT(category, Category, "Category") TEXT(subcategory, Subcategory, "SubCategory")               \
    TEXT(itemcode, Itemcode, "ItemCode") TEXT(rate, Rate, "Rate") TEXT(count, Count, "Count") TEXT(isuse, Isuse)      \
    TEXT(sesson, Sesson) TEXT(note, Note) TEXT(comment, Comment)
TABLE_SHEET(RandomYarnbowl, RANDOM_YARNBOWL_FIELDS)

// ---------------------------------------------------------------------------
// Loads
// ---------------------------------------------------------------------------

// The store's five tables load alike: when the table is given, `into` is
// replaced by a new container with the rows in table order under the integer
// value of `key` (the row stored first for a code stays; a row whose code is
// not an integer is dropped). Without a table `into` stays as it was.
template <class Row>
void LoadShopTable(const engine::Json* table, std::string_view name, RowMap<int, Row>& into,
                   const TableText& (Row::*key)() const = &Row::Itemcode) {
    if (!table) return;
    RowMap<int, Row> fresh;
    LoadKeyed(*table, fresh, {.table = name, .order = VisitOrder::InOrder, .key = KeyByIntegerField(key)});
    into = std::move(fresh);
}

// The doll-accessory shop's draw rows for one tab (`subcategory` is the tab's
// name: "all", "head", "body" or "etc"): the rows of that "SubCategory",
// keyed by the integer item code (the row stored first for a code stays),
// and their codes in table order. When the table is given both the rows and
// the code list are rebuilt from it, so a reload never repeats a code;
// without a table both stay as they were.
void LoadDollDecoShop(const engine::Json* table, std::string_view subcategory,
                      RowMap<int, RandomDolldecoData>& rows, std::vector<int>& codes);

// One yarn-bowl row: a fill row ("Category" "Fill") does not read "Sesson",
// every other row does.
std::shared_ptr<RandomYarnbowlData> FillYarnbowlRow(const engine::Json& cells,
                                                    std::string_view table = "JsonYarnBowlData.json");
