#pragma once
// Filling rows from a JSON table: the rules every table loader shares.
//
// A loader gets a table from the JSON store, then either calls one of the
// Load* helpers below, or walks the rows itself with ForEachTableRow and
// FillRow when its rule is unusual. For example, adventures by code:
//
//   RowMap<std::string, AdventureData> adventures;
//   LoadKeyed(*json, adventures, {.table = "JsonAdventure.json",
//                                 .order = VisitOrder::ByMember,
//                                 .key = KeyByField(&AdventureData::Code)});
//
// Which columns go into which fields, and how each is read, is the row type's
// column set (TableColumns<Row>, from its TABLE_SHEET field list); a loader
// may pass its own set instead.
//
// Bad input never throws: a table that is neither an array nor an object, a
// row that is not an object, a cell that is null, an array or an object, a
// row without a usable key, are written to the debug log and skipped (the
// cell reads as a missing column).
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/json.h"
#include "game/core/tables/table_sheet.h"

// ---------------------------------------------------------------------------
// Cells
// ---------------------------------------------------------------------------

// The text of one cell: a text cell as it stands, a number written out
// (integers in decimal, others as engine::ToText writes them), a boolean as
// "True"/"False". No value when the row lacks the column or is not an object;
// a null, array or object cell is logged and reads as a missing column.
TableText ReadCell(const engine::Json& cells, std::string_view column, std::string_view table = {});

// A cell under a text reading; the result is what the field holds.
TableText ReadTextCell(const engine::Json& cells, std::string_view column, TextReading reading,
                       std::string_view table = {});

// A cell under a list reading; no value means "keep the list of construction".
std::optional<TableList> ReadListCell(const engine::Json& cells, std::string_view column, ListReading reading,
                                      std::string_view table = {});

// A debug-log line about a table; safe to call with no engine running.
void LogTableError(std::string_view table, const std::string& message);

// ---------------------------------------------------------------------------
// Rows
// ---------------------------------------------------------------------------

// Sets the fields of `row` that `columns` read. A non-object row is logged
// and read as a row without any of the columns.
template <class Row>
void ApplyColumns(Row& row, const engine::Json& cells, std::span<const ColumnRule<Row>> columns,
                  std::string_view table = {}) {
    if (!cells.is_object()) LogTableError(table, "a row is not an object; read as a row without columns");
    for (const ColumnRule<Row>& rule : columns) {
        if (rule.isList) {
            if (!rule.setList) continue;
            if (std::optional<TableList> list = ReadListCell(cells, rule.column, rule.list, table))
                (row.*rule.setList)(std::move(*list));
        } else if (rule.setText) {
            (row.*rule.setText)(ReadTextCell(cells, rule.column, rule.text, table));
        }
    }
}

template <class Row>
std::span<const ColumnRule<Row>> ColumnsOr(std::span<const ColumnRule<Row>> given) {
    if (!given.empty()) return given;
    if constexpr (requires { TableColumns<Row>::Get(); })
        return TableColumns<Row>::Get();
    else
        return {};
}

// A fresh row filled from one table row.
template <class Row>
std::shared_ptr<Row> FillRow(const engine::Json& cells, std::span<const ColumnRule<Row>> columns,
                             std::string_view table = {}) {
    auto row = std::make_shared<Row>();
    ApplyColumns(*row, cells, ColumnsOr<Row>(columns), table);
    return row;
}
template <class Row>
std::shared_ptr<Row> FillRow(const engine::Json& cells, std::string_view table = {}) {
    return FillRow<Row>(cells, std::span<const ColumnRule<Row>>{}, table);
}

// ---------------------------------------------------------------------------
// Visiting
// ---------------------------------------------------------------------------

enum class VisitOrder {
    InOrder,   // by position over the top-level elements (array elements, or object members in document order)
    ByMember,  // over the member names of a top-level object in document order; an array is refused
};

struct TableRowRef {
    std::string_view table;   // the table's file name, for log lines
    std::size_t position;     // among the top-level elements
    bool inObject;            // the table is an object of rows, so the row has a member name
    std::string_view member;  // the member name when inObject, else ""
    const engine::Json& cells;
};

using TableRowVisitor = std::function<void(const TableRowRef&)>;

// Calls `visit` for every row object; returns how many were visited. Non-object
// elements, and tables of the wrong shape, are logged and skipped.
std::size_t ForEachTableRow(const engine::Json& table, VisitOrder order, std::string_view tableName,
                            const TableRowVisitor& visit);

// ---------------------------------------------------------------------------
// Keys and filters
// ---------------------------------------------------------------------------

// The key of a filled row; no value drops the row.
template <class Row, class Key>
using RowKey = std::function<std::optional<Key>(const TableRowRef&, const Row&)>;
// Which raw rows a loader takes before filling them; empty takes every row.
using RowFilter = std::function<bool(const TableRowRef&)>;

// Keyed by a text field; a row without a value there is logged and dropped.
template <class Row>
RowKey<Row, std::string> KeyByField(const TableText& (Row::*get)() const) {
    return [get](const TableRowRef& ref, const Row& row) -> std::optional<std::string> {
        const TableText& key = (row.*get)();
        if (!key) LogTableError(ref.table, "row " + std::to_string(ref.position) + " has no key; dropped");
        return key;
    };
}

// Keyed by the integer value of a text field; a row whose field does not read
// as an integer is logged and dropped.
std::optional<int> IntegerKey(const TableRowRef& ref, const TableText& text);
template <class Row>
RowKey<Row, int> KeyByIntegerField(const TableText& (Row::*get)() const) {
    return [get](const TableRowRef& ref, const Row& row) { return IntegerKey(ref, (row.*get)()); };
}

// Keyed by the row's member name; array elements have none and are logged and dropped.
struct MemberKey {
    template <class Row>
    std::optional<std::string> operator()(const TableRowRef& ref, const Row&) const {
        return MemberOf(ref);
    }
    static std::optional<std::string> MemberOf(const TableRowRef& ref);
};
inline MemberKey KeyByMember() { return {}; }

// Rows whose cell reads exactly `value` (a row without the column never matches).
RowFilter WhereCellIs(std::string column, std::string value);
// Rows whose cell contains `part` (a row without the column never matches).
RowFilter WhereCellContains(std::string column, std::string part);

// ---------------------------------------------------------------------------
// Loads
// ---------------------------------------------------------------------------

template <class Row, class Key>
struct KeyedLoad {
    std::string_view table;  // the file name, for log lines
    VisitOrder order = VisitOrder::InOrder;
    RowFilter take = {};
    RowKey<Row, Key> key = {};
    std::span<const ColumnRule<Row>> columns = {};  // empty: TableColumns<Row>
};

// Fills a row for every taken row and adds it under its key; a key already in
// `into` keeps the row stored first and drops the new one, silently. Returns
// how many rows were stored. `into` is added to, not cleared: a loader that
// reloads replaces or clears its container first.
template <class Row, class Key>
std::size_t LoadKeyed(const engine::Json& table, RowMap<Key, Row>& into, const KeyedLoad<Row, Key>& how) {
    if (!how.key) {
        LogTableError(how.table, "loaded without a key; no rows stored");
        return 0;
    }
    const auto columns = ColumnsOr<Row>(how.columns);
    std::size_t stored = 0;
    ForEachTableRow(table, how.order, how.table, [&](const TableRowRef& ref) {
        if (how.take && !how.take(ref)) return;
        std::shared_ptr<Row> row = FillRow<Row>(ref.cells, columns, how.table);
        std::optional<Key> key = how.key(ref, *row);
        if (key && into.TryAdd(std::move(*key), std::move(row))) ++stored;
    });
    return stored;
}

template <class Row>
struct ListLoad {
    std::string_view table;
    VisitOrder order = VisitOrder::InOrder;
    RowFilter take = {};
    std::span<const ColumnRule<Row>> columns = {};
};

// Appends a row for every taken row, in table order.
template <class Row>
std::size_t LoadList(const engine::Json& table, RowList<Row>& into, const ListLoad<Row>& how) {
    const auto columns = ColumnsOr<Row>(how.columns);
    std::size_t stored = 0;
    ForEachTableRow(table, how.order, how.table, [&](const TableRowRef& ref) {
        if (how.take && !how.take(ref)) return;
        into.push_back(FillRow<Row>(ref.cells, columns, how.table));
        ++stored;
    });
    return stored;
}

template <class Row, class Group, class Key>
struct GroupedLoad {
    std::string_view table;
    VisitOrder order = VisitOrder::InOrder;
    RowFilter take = {};
    RowKey<Row, Group> group = {};
    RowKey<Row, Key> key = {};
    std::span<const ColumnRule<Row>> columns = {};
};

// Rows grouped by one key, then keyed by another (a story's chapters, a how-to
// picture's texts): the first row of a group creates the group's entry, and a
// key that comes again within a group keeps the row stored first.
template <class Row, class Group, class Key>
std::size_t LoadGrouped(const engine::Json& table, TableMap<Group, RowMap<Key, Row>>& into,
                        const GroupedLoad<Row, Group, Key>& how) {
    if (!how.group || !how.key) {
        LogTableError(how.table, "loaded without a group or key; no rows stored");
        return 0;
    }
    const auto columns = ColumnsOr<Row>(how.columns);
    std::size_t stored = 0;
    ForEachTableRow(table, how.order, how.table, [&](const TableRowRef& ref) {
        if (how.take && !how.take(ref)) return;
        std::shared_ptr<Row> row = FillRow<Row>(ref.cells, columns, how.table);
        std::optional<Group> group = how.group(ref, *row);
        std::optional<Key> key = how.key(ref, *row);
        if (!group || !key) return;
        if (into.GetOrAdd(*group).TryAdd(std::move(*key), std::move(row))) ++stored;
    });
    return stored;
}
