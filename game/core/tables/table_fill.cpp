/*
 * Turns the JSON cells of a table into texts and lists and walks its rows for the loaders.
 * ReadCell is the base: the text and list readers and both row filters go through it, and the
 * readers then decide what a missing or empty cell means. ForEachTableRow hands each usable row to
 * a visitor as a TableRowRef, from which the key helpers and filters work. Malformed tables, rows
 * and keys are logged and passed over, so one bad entry does not stop the rest.
 */
#include "game/core/tables/table_fill.h"

#include "engine/core/log_fallback.h"
#include "engine/text/format.h"
#include "engine/text/text.h"
#include "game/core/tables/text_lookup.h"

void LogTableError(std::string_view table, const std::string& message) {
    // Loaders run inside the engine; a tool or test without one still gets the line.
    engine::LogOrStderr(engine::LogLevel::Error, std::string(table.empty() ? "table" : table) + ": " + message);
}

// A missing column gives no value silently, while a null, array or object cell is logged before it
// counts as missing.
TableText ReadCell(const engine::Json& cells, std::string_view column, std::string_view table) {
    if (!cells.is_object()) return std::nullopt;
    auto it = cells.find(std::string(column));
    if (it == cells.end()) return std::nullopt;
    const engine::Json& cell = *it;
    switch (cell.type()) {
        case engine::Json::value_t::string:
            return cell.get_ref<const std::string&>();
        case engine::Json::value_t::number_integer:
            return engine::ToText(cell.get<int64_t>());
        // The parser stores non-negative integers as unsigned, so 12 arrives here and -12 in the
        // case above. Reading through int64_t would turn values beyond its maximum negative.
        case engine::Json::value_t::number_unsigned:
            return engine::ToText(cell.get<uint64_t>());
        case engine::Json::value_t::number_float:
            return engine::ToText(cell.get<double>());
        case engine::Json::value_t::boolean:
            return engine::ToText(cell.get<bool>());
        default:
            LogTableError(table, "cell \"" + std::string(column) + "\" is " + cell.type_name() +
                                     ", not a text; read as missing");
            return std::nullopt;
    }
}

TableText ReadTextCell(const engine::Json& cells, std::string_view column, TextReading reading,
                       std::string_view table) {
    TableText text = ReadCell(cells, column, table);
    switch (reading) {
        case TextReading::Text:
            return text;
        case TextReading::TextOrEmpty:
            return text ? std::move(text) : std::string();
        case TextReading::TextCode:
            return TextTable::Resolve(TextOf(text));
        // An empty cell counts as "1" but a missing one stays without value; CountOrOne gives "1"
        // for both.
        case TextReading::Count:
            if (text && text->empty()) return std::string("1");
            return text;
        case TextReading::CountOrOne:
            // The dereference relies on TextOf giving empty text for a missing value.
            return TextOf(text).empty() ? std::string("1") : *text;
    }
    return text;
}

// No list is returned for a missing cell under WhenPresent, or for an empty one under UnlessEmpty;
// otherwise the text is split, so "4,7" gives "4" and "7".
std::optional<TableList> ReadListCell(const engine::Json& cells, std::string_view column, ListReading reading,
                                      std::string_view table) {
    TableText text = ReadCell(cells, column, table);
    if (!text && reading == ListReading::WhenPresent) return std::nullopt;
    if (text && text->empty() && reading == ListReading::UnlessEmpty) return std::nullopt;
    return engine::Split(TextOf(text), ',');
}

std::size_t ForEachTableRow(const engine::Json& table, VisitOrder order, std::string_view tableName,
                            const TableRowVisitor& visit) {
    const bool isObject = table.is_object();
    if (order == VisitOrder::ByMember && !isObject) {
        LogTableError(tableName, std::string("rows by member need an object of rows, not ") + table.type_name() +
                                     "; no rows read");
        return 0;
    }
    if (!isObject && !table.is_array()) {
        LogTableError(tableName, std::string("a table is an array or an object of rows, not ") +
                                     table.type_name() + "; no rows read");
        return 0;
    }
    std::size_t position = 0;
    std::size_t visited = 0;
    // Position also counts skipped rows, so log lines match the table: in an array of object,
    // number, object the visitor sees positions 0 and 2, and the result is 2.
    for (auto it = table.begin(); it != table.end(); ++it, ++position) {
        // Only object iterators have a key; asking an array iterator for one throws. The view
        // points into the table, so a visitor that keeps the name must copy it.
        std::string_view member = isObject ? std::string_view(it.key()) : std::string_view();
        if (!it->is_object()) {
            LogTableError(tableName, "row " + std::to_string(position) +
                                         (member.empty() ? std::string() : " \"" + std::string(member) + "\"") +
                                         " is " + it->type_name() + ", not an object; skipped");
            continue;
        }
        visit(TableRowRef{tableName, position, isObject, member, *it});
        ++visited;
    }
    return visited;
}

// A missing text fails like an unparsable one, and the caller gets no key.
std::optional<int> IntegerKey(const TableRowRef& ref, const TableText& text) {
    int value = 0;
    if (text && engine::TryParseInt(*text, value)) return value;
    LogTableError(ref.table, "row " + std::to_string(ref.position) + " key \"" + TextOf(text) +
                                 "\" is not an integer; dropped");
    return std::nullopt;
}

std::optional<std::string> MemberKey::MemberOf(const TableRowRef& ref) {
    if (ref.inObject) return std::string(ref.member);
    LogTableError(ref.table, "row " + std::to_string(ref.position) + " has no member name to key by; dropped");
    return std::nullopt;
}

RowFilter WhereCellIs(std::string column, std::string value) {
    // The filter owns its strings, as it may run after the arguments are gone. A missing cell
    // never matches, even when the wanted value is empty.
    return [column = std::move(column), value = std::move(value)](const TableRowRef& ref) {
        TableText cell = ReadCell(ref.cells, column, ref.table);
        return cell && *cell == value;
    };
}

RowFilter WhereCellContains(std::string column, std::string part) {
    return [column = std::move(column), part = std::move(part)](const TableRowRef& ref) {
        TableText cell = ReadCell(ref.cells, column, ref.table);
        return cell && engine::Contains(*cell, part);
    };
}
