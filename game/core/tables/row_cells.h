#pragma once
// A row as JSON under its table's column names, for the script queries that
// print rows. The names come from a row type's field list:
//   const RowCellNames kCells = {SHOP_ITEM_FIELDS(ROW_CELL_NAME, ROW_CELL_NAME)};
// Only the fields whose entry names a column are listed; a null row prints
// as null.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "game/core/tables/table_row.h"

#define ROW_CELLS_FIRST(first, ...) first
#define ROW_CELL_NAME(field, Property, ...) __VA_OPT__({#Property, ROW_CELLS_FIRST(__VA_ARGS__)}, )

// Property name -> column name.
using RowCellNames = std::vector<std::pair<std::string_view, std::string_view>>;

// A text cell with no value: printed as null, or left out of the object.
enum class UnreadCell { Null, LeftOut };

template <class Row>
engine::Json RowCells(const std::shared_ptr<Row>& row, const RowCellNames& names, UnreadCell unread) {
    if (!row) return nullptr;
    engine::Json out = engine::Json::object();
    auto put = [&](std::string_view column, const auto& value) {
        using Value = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<Value, TableText>) {
            if (value)
                out[std::string(column)] = *value;
            else if (unread == UnreadCell::Null)
                out[std::string(column)] = nullptr;
        } else {
            out[std::string(column)] = value;
        }
    };
    row->VisitFields([&](std::string_view property, const auto& value) {
        for (const auto& [name, column] : names)
            if (name == property) put(column, value);
    });
    return out;
}
