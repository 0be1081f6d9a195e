#pragma once
// Rows of the item and recipe sheets. The item registry and the kitchen read
// those tables into records of their own; these types are the sheets' layout.
#include "game/core/tables/table_sheet.h"

// One item record. `Delete` is the "Delete" column (the field is `delete_`).
#define ITEM_INFO_FIELDS(TEXT, LIST)                                                            \
    TEXT(temp, Temp) TEXT(category, Category) TEXT(subcategory, Subcategory)                    \
    TEXT(subinfo, Subinfo) TEXT(itemcode, Itemcode) TEXT(itemmaxcount, Itemmaxcount)            \
    TEXT(variablename, Variablename) TEXT(korname, Korname) TEXT(iteminfo, Iteminfo)            \
    TEXT(engname, Engname) TEXT(engiteminfo, Engiteminfo) TEXT(jpname, Jpname)                  \
    TEXT(jpiteminfo, Jpiteminfo) TEXT(spritename, Spritename) TEXT(spinename, Spinename)        \
    LIST(colortint, Colortint) TEXT(dollarprice, Dollarprice) TEXT(heartprice, Heartprice)      \
    TEXT(spedollarprice, Spedollarprice) TEXT(speheartprice, Speheartprice)                     \
    TEXT(useprice, Useprice) LIST(shoptype, Shoptype) TEXT(prerequisite, Prerequisite)          \
    TEXT(delete_, Delete) TEXT(isuse, Isuse) TEXT(note, Note) TEXT(comment, Comment)
TABLE_SHEET(ItemInfo, ITEM_INFO_FIELDS)

// One recipe of the kitchen.
#define RECIPE_FIELDS(TEXT, LIST)                                                               \
    TEXT(kind, Kind) TEXT(itemcode, Itemcode) TEXT(korname, Korname) TEXT(mustorder, Mustorder) \
    TEXT(material1, Material1) TEXT(material2, Material2) TEXT(material3, Material3)            \
    TEXT(material4, Material4) TEXT(material5, Material5)                                       \
    TEXT(categorymaterial1, Categorymaterial1) TEXT(categorymaterial2, Categorymaterial2)       \
    TEXT(categorymaterial3, Categorymaterial3) TEXT(book, Book) TEXT(hotnice, Hotnice)          \
    TEXT(isuse, Isuse)
TABLE_SHEET(Recipe, RECIPE_FIELDS)
