#pragma once
// The shape shared by every data-table row and sheet asset.
//
// Table cells reach the game as text: a row holds each cell as a text or a
// comma-separated list of texts, and the code that uses a value converts it.
//
// Text fields are `TableText`, a std::optional<std::string>: std::nullopt is
// "no value" (the column was never read, or the row lacked it), which is not
// the same as the empty text "". Callers that only want the characters use
// TextOf(), which gives "" for no value. Comparing with a literal works as
// usual: `row->Templet() == "Title"` is false for no value.
//
// TABLE_ROW(Row, FIELDS) declares a row type. FIELDS is a list macro of
// TEXT(field, Property, ...) / LIST(field, Property, ...) entries in column
// order; each becomes a private field (no value / empty list at construction)
// and a read-write property: `Property()` gives the field, `Property(value)`
// replaces it, nothing more. What follows the property name is the entry's
// column, which only the column set reads (table_sheet.h: sheets are declared
// there). Rows are held through std::shared_ptr so that every holder of a row
// sees changes made in place.
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using TableText = std::optional<std::string>;
using TableList = std::vector<std::string>;

// The characters of a text field; "" for no value.
inline const std::string& TextOf(const TableText& text) {
    static const std::string kEmpty;
    return text ? *text : kEmpty;
}

// ---------------------------------------------------------------------------
// Row declaration
// ---------------------------------------------------------------------------

#define TABLE_ROW_TEXT_PROPERTY(field, Property, ...)            \
    const TableText& Property() const { return field; }          \
    void Property(TableText value) { field = std::move(value); }
#define TABLE_ROW_LIST_PROPERTY(field, Property, ...)            \
    const TableList& Property() const { return field; }          \
    void Property(TableList value) { field = std::move(value); }
#define TABLE_ROW_VISIT(field, Property, ...) visit(#Property, field);
#define TABLE_ROW_TEXT_FIELD(field, Property, ...) TableText field;
#define TABLE_ROW_LIST_FIELD(field, Property, ...) TableList field;

// VisitFields(f) calls f(propertyName, value) for every field in column order;
// value is a const TableText& or a const TableList&. It exists for generic
// code (tests, debug dumps); game code uses the properties.
#define TABLE_ROW(Row, FIELDS)                                                   \
    class Row {                                                                  \
    public:                                                                      \
        FIELDS(TABLE_ROW_TEXT_PROPERTY, TABLE_ROW_LIST_PROPERTY)                 \
        template <class Visit>                                                   \
        void VisitFields(Visit&& visit) const {                                  \
            FIELDS(TABLE_ROW_VISIT, TABLE_ROW_VISIT)                             \
        }                                                                        \
                                                                                 \
    private:                                                                     \
        FIELDS(TABLE_ROW_TEXT_FIELD, TABLE_ROW_LIST_FIELD)                       \
    };

// ---------------------------------------------------------------------------
// Sheet asset
// ---------------------------------------------------------------------------

// A whole sheet as a data asset. The sheets are authoring records: the game's
// loaders read the JSON tables instead, so nothing fills these at run time.
// Our engine has no data-asset class; this base carries the one step such an
// asset has, the enable call.
template <class Row>
class SheetAsset {
public:
    using RowType = Row;

    std::string SheetName;
    std::string WorksheetName;
    std::optional<std::vector<std::shared_ptr<Row>>> dataArray;

    // An asset enabled without rows gets an empty row array; rows it already
    // has stay as they are.
    void OnEnable() {
        if (!dataArray) dataArray.emplace();
    }
};

// ---------------------------------------------------------------------------
// Containers
// ---------------------------------------------------------------------------

// Insertion-ordered map with keep-first adds: tables keep their document
// order, and a key that comes again does not replace the entry stored first.
// Iteration is read-only (changing a key would break the index); values are
// changed through Find or GetOrAdd.
template <class Key, class Value>
class TableMap {
public:
    using Entry = std::pair<Key, Value>;

    // Adds when the key is new; otherwise drops `value` and returns false.
    bool TryAdd(Key key, Value value) {
        if (m_index.count(key)) return false;
        m_index.emplace(key, m_entries.size());
        m_entries.emplace_back(std::move(key), std::move(value));
        return true;
    }

    // The value of a key, added at the end with a default value when absent.
    Value& GetOrAdd(const Key& key) {
        auto it = m_index.find(key);
        if (it != m_index.end()) return m_entries[it->second].second;
        m_index.emplace(key, m_entries.size());
        m_entries.emplace_back(key, Value{});
        return m_entries.back().second;
    }

    Value* Find(const Key& key) {
        auto it = m_index.find(key);
        return it == m_index.end() ? nullptr : &m_entries[it->second].second;
    }
    const Value* Find(const Key& key) const {
        auto it = m_index.find(key);
        return it == m_index.end() ? nullptr : &m_entries[it->second].second;
    }
    // A copy of the value (for row maps: the shared row), or a default value
    // (a null row) when absent.
    Value Get(const Key& key) const {
        const Value* v = Find(key);
        return v ? *v : Value{};
    }
    bool Contains(const Key& key) const { return m_index.count(key) != 0; }

    // The keys in insertion order.
    std::vector<Key> Keys() const {
        std::vector<Key> keys;
        keys.reserve(m_entries.size());
        for (const Entry& e : m_entries) keys.push_back(e.first);
        return keys;
    }

    std::size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    void clear() {
        m_entries.clear();
        m_index.clear();
    }
    auto begin() const { return m_entries.cbegin(); }
    auto end() const { return m_entries.cend(); }

private:
    std::vector<Entry> m_entries;
    std::map<Key, std::size_t> m_index;
};

// Rows keyed by a column, shared with every holder.
template <class Key, class Row>
using RowMap = TableMap<Key, std::shared_ptr<Row>>;
// Rows in table order, shared with every holder.
template <class Row>
using RowList = std::vector<std::shared_ptr<Row>>;
