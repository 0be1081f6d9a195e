#include "game/core/json_text.h"

#include <algorithm>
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

}  // namespace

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
