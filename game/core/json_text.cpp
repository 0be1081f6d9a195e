#include "game/core/json_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace {

using engine::Json;

// Builds the tree from the parser's events as nlohmann's own builder does (a
// repeated key keeps its place and takes the last value), stopping at the
// first level too deep. Keys and texts are moved out of the parser's buffer.
class TreeBuilder {
public:
    TreeBuilder(Json& root, std::size_t maxDepth) : m_root(root), m_maxDepth(maxDepth) {}

    bool null() { return Put(Json(nullptr)); }
    bool boolean(bool value) { return Put(Json(value)); }
    bool number_integer(Json::number_integer_t value) { return Put(Json(value)); }
    bool number_unsigned(Json::number_unsigned_t value) { return Put(Json(value)); }
    bool number_float(Json::number_float_t value, const Json::string_t&) { return Put(Json(value)); }
    bool string(Json::string_t& value) { return Put(Json(std::move(value))); }
    bool binary(Json::binary_t& value) { return Put(Json::binary(std::move(value))); }
    bool start_object(std::size_t) { return Open(Json::object()); }
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool key(Json::string_t& key) {
        m_member = &(*m_open.back())[std::move(key)];
        return true;
    }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t, const std::string&, const Json::exception& error) {
        m_why = Message(error.what());
        return false;
    }

    const std::string& why() const { return m_why; }

private:
    // The library's tag ("[json.exception.parse_error.101] ") helps nobody.
    static std::string Message(std::string what) {
        if (what.rfind("[json.exception.", 0) == 0)
            if (size_t close = what.find("] "); close != std::string::npos) what.erase(0, close + 2);
        return what;
    }

    Json* Place(Json&& value) {
        if (m_open.empty()) {
            m_root = std::move(value);
            return &m_root;
        }
        Json& parent = *m_open.back();
        if (parent.is_array()) {
            parent.push_back(std::move(value));
            return &parent.back();
        }
        *m_member = std::move(value);
        return m_member;
    }
    bool Put(Json&& value) {
        Place(std::move(value));
        return true;
    }
    bool Open(Json&& container) {
        if (m_open.size() >= m_maxDepth) {
            m_why = "nested deeper than " + std::to_string(m_maxDepth) + " levels";
            return false;
        }
        m_open.push_back(Place(std::move(container)));
        return true;
    }
    // Growing left room that a tree read from a file never uses.
    bool Close() {
        Json& done = *m_open.back();
        if (done.is_object())
            done.get_ref<Json::object_t&>().shrink_to_fit();
        else
            done.get_ref<Json::array_t&>().shrink_to_fit();
        m_open.pop_back();
        return true;
    }

    Json& m_root;
    std::size_t m_maxDepth;
    std::vector<Json*> m_open;  // the containers being filled, outermost first
    Json* m_member = nullptr;   // the member the next value of an object fills
    std::string m_why;
};

// ---- tree to text ----------------------------------------------------------------

// Length of the well-formed UTF-8 sequence that starts with the byte >= 0x80
// at text[at], or 0: the library's decoder takes exactly these (no overlong
// forms, no surrogates, nothing above U+10FFFF).
std::size_t Utf8Length(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the bounds of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (text.size() - at < length || byte(at + 1) < low || byte(at + 1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
    return length;
}

// Text built in a buffer that is made large enough before each piece, so
// that the bytes themselves go in without a check each.
class TextWriter {
public:
    explicit TextWriter(std::size_t expected) { Grow(expected); }
    void Reserve(std::size_t bytes) {
        if (static_cast<std::size_t>(m_end - m_at) < bytes) Grow(bytes);
    }
    // After a Reserve that made room for them.
    void Put(char c) { *m_at++ = c; }
    void Put(const char* bytes, std::size_t length) {
        std::memcpy(m_at, bytes, length);
        m_at += length;
    }
    void Append(std::string_view text) {
        Reserve(text.size());
        Put(text.data(), text.size());
    }
    void Append(char c) {
        Reserve(1);
        Put(c);
    }
    // Room for `bytes` to be written at Free(), then Used() up to where they end.
    char* Free(std::size_t bytes) {
        Reserve(bytes);
        return m_at;
    }
    void Used(char* end) { m_at = end; }
    std::size_t Size() const { return static_cast<std::size_t>(m_at - m_text.data()); }
    void Truncate(std::size_t size) { m_at = m_text.data() + size; }
    std::string Take() {
        m_text.resize(Size());
        return std::move(m_text);
    }

private:
    void Grow(std::size_t bytes) {
        const std::size_t used = m_at ? Size() : 0;
        m_text.resize(std::max<std::size_t>({2 * m_text.size(), used + bytes, 256}));
        m_at = m_text.data() + used;
        m_end = m_text.data() + m_text.size();
    }

    std::string m_text;
    char* m_at = nullptr;
    char* m_end = nullptr;
};

constexpr std::size_t kLongestEscape = 6;  // \u001f

void PutEscape(unsigned char c, TextWriter& out) {
    const char* named = nullptr;
    switch (c) {
        case '\b': named = "\\b"; break;
        case '\t': named = "\\t"; break;
        case '\n': named = "\\n"; break;
        case '\f': named = "\\f"; break;
        case '\r': named = "\\r"; break;
        case '"': named = "\\\""; break;
        case '\\': named = "\\\\"; break;
        default: break;
    }
    if (named) {
        out.Put(named, 2);
        return;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    out.Put("\\u00", 4);
    out.Put(kHex[c >> 4]);
    out.Put(kHex[c & 0xF]);
}

// Bytes a JSON string holds as they are: printable ASCII but the quote and
// the backslash (DEL included, as the library leaves it).
constexpr std::array<bool, 256> kAsIs = [] {
    std::array<bool, 256> t{};
    for (int c = 0x20; c < 0x80; ++c) t[c] = c != '"' && c != '\\';
    return t;
}();

// Whether eight bytes are all as-is bytes, tested together: none below 0x20,
// none 0x80 or above, no quote, no backslash.
bool EightAsIs(const char* bytes) {
    constexpr std::uint64_t kOnes = 0x0101010101010101u, kHighs = 0x8080808080808080u;
    std::uint64_t x;
    std::memcpy(&x, bytes, 8);
    const auto hasZero = [&](std::uint64_t v) { return (v - kOnes) & ~v & kHighs; };
    const std::uint64_t below = (x - 0x20 * kOnes) & ~x & kHighs;  // some byte below 0x20
    return ((x & kHighs) | below | hasZero(x ^ ('"' * kOnes)) | hasZero(x ^ ('\\' * kOnes))) == 0;
}

// A text as a JSON string. Invalid UTF-8 is left to the library, whose rule
// for how much of a broken sequence one U+FFFD replaces is its own.
void AppendString(std::string_view text, TextWriter& out) {
    const std::size_t start = out.Size();
    out.Reserve(text.size() + 2);  // the text and its quotes; each escape makes its own room
    out.Put('"');
    // Eight bytes at a time while none needs a look; then byte by byte as it
    // is checked: most texts are a few bytes, too short for a copy call.
    for (std::size_t i = 0; i < text.size();) {
        if (text.size() - i >= 8 && EightAsIs(text.data() + i)) {
            out.Put(text.data() + i, 8);
            i += 8;
            continue;
        }
        const auto c = static_cast<unsigned char>(text[i]);
        if (kAsIs[c]) {
            out.Put(text[i++]);
        } else if (c >= 0x80) {
            const std::size_t length = Utf8Length(text, i);
            if (length == 0) {
                out.Truncate(start);
                out.Append(Json(std::string(text)).dump(-1, ' ', false, Json::error_handler_t::replace));
                return;
            }
            for (const std::size_t end = i + length; i < end; ++i) out.Put(text[i]);
        } else {
            out.Reserve(kLongestEscape + (text.size() - i) + 1);
            PutEscape(c, out);
            ++i;
        }
    }
    out.Put('"');
}

// Item codes and counts are mostly a few digits: those are written two at a
// time from a table, the rest by the library's conversion.
constexpr std::array<char, 200> kDigitPairs = [] {
    std::array<char, 200> t{};
    for (int i = 0; i < 100; ++i) {
        t[2 * i] = static_cast<char>('0' + i / 10);
        t[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return t;
}();

template <class Number>
void AppendInteger(Number value, TextWriter& out) {
    constexpr std::size_t kDigits = 21;  // "-9223372036854775808", "18446744073709551615"
    char* at = out.Free(kDigits);
    if (value < 0 || value >= 1000000) {
        out.Used(std::to_chars(at, at + kDigits, value).ptr);
        return;
    }
    auto rest = static_cast<unsigned>(value);
    std::size_t length = 1;
    for (unsigned bound = 10; bound <= rest; bound *= 10) ++length;
    char* const end = at + length;
    char* digit = end;
    for (; rest >= 100; rest /= 100) {
        digit -= 2;
        std::memcpy(digit, &kDigitPairs[2 * (rest % 100)], 2);
    }
    if (rest >= 10)
        std::memcpy(digit - 2, &kDigitPairs[2 * rest], 2);
    else
        digit[-1] = static_cast<char>('0' + rest);
    out.Used(end);
}

// A NaN or an infinity is written as null, as the library does.
void AppendFloat(double value, TextWriter& out) {
    if (!std::isfinite(value)) {
        out.Append("null");
        return;
    }
    constexpr std::size_t kDigits = 64;  // the library's own buffer
    char* at = out.Free(kDigits);
    out.Used(nlohmann::detail::to_chars(at, at + kDigits, value));
}

// A container being written: its members (an object) or elements (an
// array), and the place of the next.
struct OpenContainer {
    const Json::object_t::value_type* members;
    const Json* elements;
    std::size_t size;
    std::size_t next;
};

// Opens a container with elements: its bracket now, its elements by the
// caller's loop.
void Open(const Json& value, TextWriter& out, std::vector<OpenContainer>& open) {
    if (value.is_object()) {
        out.Append('{');
        const auto& members = value.get_ref<const Json::object_t&>();
        open.push_back({members.begin(), nullptr, members.size(), 0});
    } else {
        out.Append('[');
        const auto& elements = value.get_ref<const Json::array_t&>();
        open.push_back({nullptr, elements.data(), elements.size(), 0});
    }
}

bool Opens(const Json& value) { return value.is_structured() && !value.empty(); }

// Writes a value that Opens() does not take whole.
void AppendValue(const Json& value, TextWriter& out) {
    switch (value.type()) {
        case Json::value_t::object: out.Append("{}"); return;
        case Json::value_t::array: out.Append("[]"); return;
        case Json::value_t::string: AppendString(*value.get_ptr<const Json::string_t*>(), out); return;
        case Json::value_t::boolean: out.Append(*value.get_ptr<const Json::boolean_t*>() ? "true" : "false"); return;
        case Json::value_t::number_integer: AppendInteger(*value.get_ptr<const Json::number_integer_t*>(), out); return;
        case Json::value_t::number_unsigned:
            AppendInteger(*value.get_ptr<const Json::number_unsigned_t*>(), out);
            return;
        case Json::value_t::number_float: AppendFloat(*value.get_ptr<const Json::number_float_t*>(), out); return;
        case Json::value_t::null: out.Append("null"); return;
        default: out.Append(value.dump(-1, ' ', false, Json::error_handler_t::replace)); return;  // binary, discarded
    }
}

}  // namespace

std::string CompactJsonText(const engine::Json& tree, std::size_t expectedSize) {
    TextWriter out(expectedSize);
    std::vector<OpenContainer> open;
    if (Opens(tree))
        Open(tree, out, open);
    else
        AppendValue(tree, out);
    while (!open.empty()) {
        OpenContainer& container = open.back();
        // The elements in a row, until one opens a container of its own
        // (which ends `container` as a reference).
        bool opened = false;
        while (!opened && container.next < container.size) {
            const std::size_t at = container.next++;
            if (at > 0) out.Append(',');
            const Json* value = nullptr;
            if (container.members) {
                AppendString(container.members[at].first, out);
                out.Append(':');
                value = &container.members[at].second;
            } else {
                value = &container.elements[at];
            }
            opened = Opens(*value);
            if (opened)
                Open(*value, out, open);
            else
                AppendValue(*value, out);
        }
        if (opened) continue;
        out.Append(container.members ? '}' : ']');
        open.pop_back();
    }
    return out.Take();
}

bool ParseJsonText(std::string_view text, engine::Json& out, std::string& why, std::size_t maxDepth) {
    Json tree;
    TreeBuilder builder(tree, maxDepth);
    bool ok = false;
    try {
        ok = Json::sax_parse(text, &builder);
    } catch (const std::exception& e) {  // out of memory, or a number the library refuses
        why = e.what();
        return false;
    }
    if (!ok) {
        why = builder.why().empty() ? "not JSON" : builder.why();
        return false;
    }
    out = std::move(tree);
    return true;
}

std::size_t JsonDepth(const engine::Json& tree) {
    std::size_t deepest = 0;
    std::vector<std::pair<const Json*, std::size_t>> pending{{&tree, 1}};
    while (!pending.empty()) {
        auto [node, level] = pending.back();
        pending.pop_back();
        if (!node->is_structured()) continue;
        deepest = std::max(deepest, level);
        for (const Json& child : *node) pending.emplace_back(&child, level + 1);
    }
    return deepest;
}
