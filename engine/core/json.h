#pragma once
// The engine's JSON tree: nlohmann's basic_json over an object type that keeps
// members in document order, because the game's files depend on it.
//
// It behaves as nlohmann::ordered_json did, so the text written stays the same
// byte for byte: members in insertion order, a repeated key keeps its first
// place and takes the last value, equality compares members in order. What
// changed is the cost: members live in one array that grows by moving values
// (ordered_json's vector of const-key pairs copied every sibling, deeply, each
// time it grew), and an object of more than a few members finds keys through
// a hash index instead of a linear search. Growing an object invalidates
// references to its members, as before.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

namespace engine {

// The object type of engine::Json. The comparator and allocator parameters
// are the ones basic_json passes; members are compared with == and allocated
// with std::allocator.
template <class Key, class T, class IgnoredLess = std::less<Key>,
          class IgnoredAllocator = std::allocator<std::pair<const Key, T>>>
class JsonObjectMap {
public:
    using key_type = Key;
    using mapped_type = T;
    using value_type = std::pair<const Key, T>;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using reference = value_type&;
    using const_reference = const value_type&;
    using iterator = value_type*;
    using const_iterator = const value_type*;
    using key_compare = std::equal_to<>;  // look-ups by any text type, as ordered_json allows

    JsonObjectMap() noexcept = default;
    template <class It, class = std::enable_if_t<std::is_convertible_v<
                            typename std::iterator_traits<It>::iterator_category, std::input_iterator_tag>>>
    JsonObjectMap(It first, It last) {
        insert(first, last);
    }
    JsonObjectMap(std::initializer_list<value_type> init) { insert(init.begin(), init.end()); }
    JsonObjectMap(const JsonObjectMap& other) : m_index(CopyIndex(other.m_index)) {
        if (other.m_size == 0) return;
        value_type* data = std::allocator<value_type>{}.allocate(other.m_size);
        try {
            std::uninitialized_copy(other.begin(), other.end(), data);  // destroys what it made if a copy throws
        } catch (...) {
            std::allocator<value_type>{}.deallocate(data, other.m_size);
            throw;
        }
        m_data = data;
        m_size = m_capacity = other.m_size;
    }
    JsonObjectMap(JsonObjectMap&& other) noexcept { Swap(other); }
    JsonObjectMap& operator=(const JsonObjectMap& other) {
        if (this != &other) {
            JsonObjectMap copy(other);
            Swap(copy);
        }
        return *this;
    }
    JsonObjectMap& operator=(JsonObjectMap&& other) noexcept {
        JsonObjectMap gone(std::move(other));
        Swap(gone);
        return *this;
    }
    ~JsonObjectMap() { Release(); }

    iterator begin() noexcept { return m_data; }
    iterator end() noexcept { return m_data + m_size; }
    const_iterator begin() const noexcept { return m_data; }
    const_iterator end() const noexcept { return m_data + m_size; }
    const_iterator cbegin() const noexcept { return m_data; }
    const_iterator cend() const noexcept { return m_data + m_size; }
    size_type size() const noexcept { return m_size; }
    bool empty() const noexcept { return m_size == 0; }
    size_type max_size() const noexcept { return kMaxMembers; }
    size_type capacity() const noexcept { return m_capacity; }
    // Gives back what growing left unused (a parser's last step per object).
    void shrink_to_fit() {
        if (m_capacity > m_size) Reallocate(m_size);
    }

    void clear() noexcept {
        std::destroy_n(m_data, m_size);
        m_size = 0;
        m_index.reset();
    }

    iterator find(std::string_view key) { return m_data + IndexOf(key); }
    const_iterator find(std::string_view key) const { return m_data + IndexOf(key); }
    size_type count(std::string_view key) const { return IndexOf(key) < m_size ? 1 : 0; }
    T& at(std::string_view key) { return const_cast<T&>(std::as_const(*this).at(key)); }
    const T& at(std::string_view key) const {
        const size_type i = IndexOf(key);
        if (i == m_size) throw std::out_of_range("key not found");
        return m_data[i].second;
    }

    // Adds the member at the end when the key is absent; the existing member
    // otherwise (its value untouched).
    template <class K, class V>
    std::pair<iterator, bool> emplace(K&& key, V&& value) {
        const bool hashed = m_index != nullptr;
        const std::size_t hash = hashed ? Hash(std::string_view(key)) : 0;
        if (const size_type i = hashed ? Probe(key, hash) : Scan(key); i < m_size) return {m_data + i, false};
        // Made before the array can move: the value may refer to a member.
        T made(std::forward<V>(value));
        if (m_size == m_capacity) Grow();
        std::construct_at(m_data + m_size, std::piecewise_construct, std::forward_as_tuple(std::forward<K>(key)),
                          std::forward_as_tuple(std::move(made)));
        ++m_size;
        if (m_size > kIndexFrom) {
            if (!hashed || 2 * std::size_t(m_size) > SlotCount())
                Reindex();
            else
                Place(m_size - 1, hash);
        }
        return {m_data + m_size - 1, true};
    }
    T& operator[](const key_type& key) { return emplace(key, T{}).first->second; }
    T& operator[](key_type&& key) { return emplace(std::move(key), T{}).first->second; }
    template <class K, class = std::enable_if_t<!std::is_same_v<std::remove_cvref_t<K>, key_type> &&
                                                std::is_convertible_v<const K&, std::string_view>>>
    T& operator[](K&& key) {
        return emplace(std::forward<K>(key), T{}).first->second;
    }
    const T& operator[](std::string_view key) const { return at(key); }

    std::pair<iterator, bool> insert(const value_type& member) { return emplace(member.first, member.second); }
    std::pair<iterator, bool> insert(value_type&& member) { return emplace(member.first, std::move(member.second)); }
    template <class It, class = std::enable_if_t<std::is_convertible_v<
                            typename std::iterator_traits<It>::iterator_category, std::input_iterator_tag>>>
    void insert(It first, It last) {
        for (; first != last; ++first) emplace(first->first, first->second);
    }

    size_type erase(std::string_view key) {
        const size_type i = IndexOf(key);
        if (i == m_size) return 0;
        erase(m_data + i, m_data + i + 1);
        return 1;
    }
    iterator erase(const_iterator pos) { return erase(pos, pos + 1); }
    // Later members move up, keeping their order; rare, so the index is rebuilt.
    // Out of memory while copying a key here ends the program rather than
    // leave a hole in the object.
    iterator erase(const_iterator first, const_iterator last) noexcept {
        const size_type from = static_cast<size_type>(first - m_data);
        const std::uint32_t gap = static_cast<std::uint32_t>(last - first);
        if (gap == 0) return m_data + from;
        for (size_type i = from; i + gap < m_size; ++i) {
            std::destroy_at(m_data + i);
            Relocate(m_data + i + gap, m_data + i);
        }
        std::destroy_n(m_data + m_size - gap, gap);  // the moved-from tail
        m_size -= gap;
        Reindex();
        return m_data + from;
    }

    void swap(JsonObjectMap& other) noexcept { Swap(other); }

    friend bool operator==(const JsonObjectMap& a, const JsonObjectMap& b) {
        return a.m_size == b.m_size && std::equal(a.begin(), a.end(), b.begin());
    }
    friend bool operator<(const JsonObjectMap& a, const JsonObjectMap& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end());
    }
// The condition nlohmann uses for its own <=> (its macro is gone by here).
#if defined(__cpp_impl_three_way_comparison) && defined(__cpp_lib_three_way_comparison) && \
    __cpp_impl_three_way_comparison >= 201907L && __cpp_lib_three_way_comparison >= 201907L
    friend std::partial_ordering operator<=>(const JsonObjectMap& a, const JsonObjectMap& b) {
        return std::lexicographical_compare_three_way(a.begin(), a.end(), b.begin(), b.end(),
                                                      [](const value_type& x, const value_type& y) {
                                                          if (auto c = x.first <=> y.first; c != 0)
                                                              return std::partial_ordering(c);
                                                          return std::partial_ordering(x.second <=> y.second);
                                                      });
    }
#endif

private:
    // Objects this small are searched in order: cheaper than hashing.
    static constexpr size_type kIndexFrom = 16;
    static constexpr size_type kMaxMembers = 0xFFFFFFFEu;

    static std::size_t Hash(std::string_view key) { return std::hash<std::string_view>{}(key); }

    // The index: open addressing over member positions + 1 (0: an empty
    // slot), at most half full. Its first word is the number of slots, a
    // power of two, so an object costs no more than ordered_json's did.
    std::size_t SlotCount() const { return m_index ? m_index[0] : 0; }
    std::uint32_t* Slots() const { return m_index.get() + 1; }

    size_type IndexOf(std::string_view key) const { return m_index ? Probe(key, Hash(key)) : Scan(key); }
    size_type Probe(std::string_view key, std::size_t hash) const {
        const std::size_t mask = SlotCount() - 1;
        const std::uint32_t* slots = Slots();
        for (std::size_t s = hash & mask;; s = (s + 1) & mask) {
            if (slots[s] == 0) return m_size;
            if (m_data[slots[s] - 1].first == key) return slots[s] - 1;
        }
    }
    size_type Scan(std::string_view key) const {
        for (size_type i = 0; i < m_size; ++i)
            if (m_data[i].first == key) return i;
        return m_size;
    }

    void Place(size_type i, std::size_t hash) {
        const std::size_t mask = SlotCount() - 1;
        std::uint32_t* slots = Slots();
        std::size_t s = hash & mask;
        while (slots[s] != 0) s = (s + 1) & mask;
        slots[s] = static_cast<std::uint32_t>(i + 1);
    }
    void Reindex() {
        m_index.reset();
        if (m_size <= kIndexFrom) return;
        std::size_t count = 64;
        while (count < 4 * std::size_t(m_size)) count *= 2;
        m_index.reset(new std::uint32_t[count + 1]());
        m_index[0] = static_cast<std::uint32_t>(count);
        for (size_type i = 0; i < m_size; ++i) Place(i, Hash(m_data[i].first));
    }
    static std::unique_ptr<std::uint32_t[]> CopyIndex(const std::unique_ptr<std::uint32_t[]>& index) {
        if (!index) return nullptr;
        std::unique_ptr<std::uint32_t[]> copy(new std::uint32_t[std::size_t(index[0]) + 1]);
        std::copy_n(index.get(), std::size_t(index[0]) + 1, copy.get());
        return copy;
    }

    // Keys are const, so a member moves by copying its key and moving its value.
    static void Relocate(value_type* from, value_type* to) {
        std::construct_at(to, std::piecewise_construct, std::forward_as_tuple(from->first),
                          std::forward_as_tuple(std::move(from->second)));
    }
    void Grow() {
        if (m_capacity >= kMaxMembers) throw std::length_error("JSON object too large");
        Reallocate(m_capacity == 0 ? 1 : std::min<size_type>(size_type(m_capacity) * 2, kMaxMembers));
    }
    void Reallocate(size_type capacity) {
        value_type* fresh = capacity ? std::allocator<value_type>{}.allocate(capacity) : nullptr;
        size_type moved = 0;
        try {
            for (; moved < m_size; ++moved) Relocate(m_data + moved, fresh + moved);
        } catch (...) {  // a key copy ran out of memory: put the values back
            for (size_type i = 0; i < moved; ++i) {
                m_data[i].second = std::move(fresh[i].second);
                std::destroy_at(fresh + i);
            }
            if (fresh) std::allocator<value_type>{}.deallocate(fresh, capacity);
            throw;
        }
        std::destroy_n(m_data, m_size);
        if (m_data) std::allocator<value_type>{}.deallocate(m_data, m_capacity);
        m_data = fresh;
        m_capacity = static_cast<std::uint32_t>(capacity);
    }
    void Release() noexcept {
        std::destroy_n(m_data, m_size);
        if (m_data) std::allocator<value_type>{}.deallocate(m_data, m_capacity);
        m_data = nullptr;
        m_size = m_capacity = 0;
        m_index.reset();
    }
    void Swap(JsonObjectMap& other) noexcept {
        std::swap(m_data, other.m_data);
        std::swap(m_size, other.m_size);
        std::swap(m_capacity, other.m_capacity);
        m_index.swap(other.m_index);
    }

    value_type* m_data = nullptr;
    std::uint32_t m_size = 0;
    std::uint32_t m_capacity = 0;
    std::unique_ptr<std::uint32_t[]> m_index;  // none while the object is small
};

// Document order matters to the game's files, so every tree keeps it.
using Json = nlohmann::basic_json<JsonObjectMap>;

}  // namespace engine
