#pragma once
// A small map that keeps keys in the order they were first added, as the save
// files do; values are copyable and assignable like any record field.
#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

template <class V>
class SaveOrderedMap {
public:
    using value_type = std::pair<std::string, V>;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    // Adds the key at the end when absent.
    V& operator[](const std::string& key) {
        if (V* v = Find(key)) return *v;
        m_items.emplace_back(key, V{});
        return m_items.back().second;
    }
    V* Find(const std::string& key) {
        auto it = std::find_if(m_items.begin(), m_items.end(), [&](const value_type& p) { return p.first == key; });
        return it == m_items.end() ? nullptr : &it->second;
    }
    const V* Find(const std::string& key) const { return const_cast<SaveOrderedMap*>(this)->Find(key); }
    bool contains(const std::string& key) const { return Find(key) != nullptr; }
    // Throws std::out_of_range for an absent key, like std::map::at.
    const V& at(const std::string& key) const {
        if (const V* v = Find(key)) return *v;
        throw std::out_of_range("no entry " + key);
    }
    bool erase(const std::string& key) {
        auto it = std::find_if(m_items.begin(), m_items.end(), [&](const value_type& p) { return p.first == key; });
        if (it == m_items.end()) return false;
        m_items.erase(it);
        return true;
    }
    size_t size() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }
    void clear() { m_items.clear(); }
    const_iterator begin() const { return m_items.begin(); }
    const_iterator end() const { return m_items.end(); }
    bool operator==(const SaveOrderedMap&) const = default;

private:
    std::vector<value_type> m_items;
};
