#pragma once
// Sheet declarations. TABLE_SHEET(Sheet, FIELDS) gives the row type
// `<Sheet>Data` (TABLE_ROW, table_row.h), the sheet asset `<Sheet>` and the
// row type's column set TableColumns<SheetData>: which column of a JSON table
// goes into which field, and how its cell is read. Both come from the one
// field list, so a column is named in one place only.
//
// A field-list entry names its column when the loaders read it:
//   TEXT(field, Property)                   no column is read into the field
//   TEXT(field, Property, "Column")         read as TextReading::Text
//   TEXT(field, Property, "Column", Count)  read with another TextReading
//   LIST(...)                               the same with a ListReading
// The set lists the read columns in field order. A sheet that shares a field
// list but whose loader skips some of its columns names them after the list:
// TABLE_SHEET(CurrencyShop, SHOP_ITEM_FIELDS, "Type").
//
// Nothing here fails at run time: a column name that matches no cell reads
// as a missing column (table_fill.h says what that gives), and a skipped name
// that is no column of the list skips nothing.
#include <algorithm>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

#include "game/core/tables/table_row.h"

enum class TextReading {
    Text,         // the cell's text; no value when the row lacks the column
    TextOrEmpty,  // as Text, but a missing column gives ""
    TextCode,     // the cell's text ("" when missing) looked up with TextTable::Resolve at load
    Count,        // as Text, but an empty cell gives "1" (a missing column still gives no value)
    CountOrOne,   // as TextOrEmpty, then "" gives "1"
};

enum class ListReading {
    List,         // the cell cut at every ",", untrimmed, empty pieces kept; a missing column reads as ""
    WhenPresent,  // as List, but a row without the column keeps the empty list
    UnlessEmpty,  // as List, but an empty cell keeps the empty list (a missing column gives {""})
};

// One column of a table read into one field of Row.
template <class Row>
struct ColumnRule {
    std::string_view column;
    bool isList = false;
    TextReading text = TextReading::Text;
    ListReading list = ListReading::List;
    void (Row::*setText)(TableText) = nullptr;
    void (Row::*setList)(TableList) = nullptr;
};

// `set` is a row property, e.g. TextColumn<AdventureData>(&AdventureData::Code, "Code").
template <class Row>
constexpr ColumnRule<Row> TextColumn(void (Row::*set)(TableText), std::string_view column,
                                     TextReading reading = TextReading::Text) {
    return ColumnRule<Row>{column, false, reading, ListReading::List, set, nullptr};
}
template <class Row>
constexpr ColumnRule<Row> ListColumn(void (Row::*set)(TableList), std::string_view column,
                                     ListReading reading = ListReading::List) {
    return ColumnRule<Row>{column, true, TextReading::Text, reading, nullptr, set};
}

// The rules whose column is not among `skipped`, in their order.
template <class Row>
std::vector<ColumnRule<Row>> ColumnsWithout(std::initializer_list<ColumnRule<Row>> rules,
                                            std::initializer_list<std::string_view> skipped) {
    std::vector<ColumnRule<Row>> kept;
    for (const ColumnRule<Row>& rule : rules)
        if (std::find(skipped.begin(), skipped.end(), rule.column) == skipped.end()) kept.push_back(rule);
    return kept;
}

// The column set of a row type; TABLE_SHEET specialises it with a static
// Get() giving the rules (empty when no entry names a column). Types
// declared otherwise have no set.
template <class Row>
struct TableColumns {};

// One field-list entry as a rule (with a trailing comma), or nothing when it
// names no column. The reading, when given, is a bare enumerator: the
// expansion site has `using enum` for both readings.
#define TABLE_COLUMN_TEXT(field, Property, ...) __VA_OPT__(TextColumn<Row>(&Row::Property, __VA_ARGS__), )
#define TABLE_COLUMN_LIST(field, Property, ...) __VA_OPT__(ListColumn<Row>(&Row::Property, __VA_ARGS__), )

#define TABLE_COLUMNS(RowType, FIELDS, ...)                                                          \
    template <>                                                                                      \
    struct TableColumns<RowType> {                                                                   \
        static std::span<const ColumnRule<RowType>> Get() {                                          \
            using Row = RowType;                                                                     \
            using enum TextReading;                                                                  \
            using enum ListReading;                                                                  \
            static const std::vector<ColumnRule<Row>> kColumns =                                     \
                ColumnsWithout<Row>({FIELDS(TABLE_COLUMN_TEXT, TABLE_COLUMN_LIST)}, {__VA_ARGS__});  \
            return kColumns;                                                                         \
        }                                                                                            \
    };

// The row type, the sheet asset and the column set of one sheet; anything
// after FIELDS names columns of the list that this sheet's loader skips.
#define TABLE_SHEET(Sheet, FIELDS, ...)                  \
    TABLE_ROW(Sheet##Data, FIELDS)                       \
    class Sheet : public SheetAsset<Sheet##Data> {};     \
    TABLE_COLUMNS(Sheet##Data, FIELDS, __VA_ARGS__)
