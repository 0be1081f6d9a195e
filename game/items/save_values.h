#pragma once
// Tolerant readers for values in save files. A file may have been written by
// an older build, edited by hand or half-restored from the cloud, so a value
// of the wrong type gives the field's default instead of throwing.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/text/format.h"
#include "engine/core/json.h"
#include "engine/math/mathf.h"
#include "engine/text/text.h"

namespace save_values {

inline int ToInt(const engine::Json& j, int fallback = 0) {
    if (j.is_number_unsigned()) {
        auto v = j.get<uint64_t>();
        return v > static_cast<uint64_t>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                         : static_cast<int>(v);
    }
    if (j.is_number_integer()) {
        auto v = j.get<int64_t>();
        if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
        if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
        return static_cast<int>(v);
    }
    if (j.is_number_float()) {
        double d = j.get<double>();
        return std::isfinite(d) ? engine::DoubleToInt(d) : fallback;
    }
    if (j.is_string()) return engine::ParseIntOr(j.get_ref<const std::string&>(), fallback);
    return fallback;
}

inline float ToFloat(const engine::Json& j, float fallback = 0.0f) {
    if (j.is_number()) {
        float f = engine::DoubleToFloat(j.get<double>());
        return std::isfinite(f) ? f : fallback;
    }
    if (j.is_string()) return engine::ParseFloatOr(j.get_ref<const std::string&>(), fallback);
    return fallback;
}

inline bool ToBool(const engine::Json& j, bool fallback = false) {
    if (j.is_boolean()) return j.get<bool>();
    if (j.is_string()) return engine::ParseBoolOr(j.get_ref<const std::string&>(), fallback);
    return fallback;
}

inline std::string ToText(const engine::Json& j) { return j.is_string() ? j.get<std::string>() : std::string(); }

// The member of an object, or null for anything else.
inline const engine::Json& Member(const engine::Json& j, const std::string& key) {
    static const engine::Json kNull;
    if (!j.is_object()) return kNull;
    auto it = j.find(key);
    return it == j.end() ? kNull : *it;
}

inline const engine::Json& Element(const engine::Json& j, size_t i) {
    static const engine::Json kNull;
    return j.is_array() && i < j.size() ? j[i] : kNull;
}

// A float as the JSON number of its shortest text, so 2.32f is written 2.32.
inline engine::Json FromFloat(float f) {
    if (!std::isfinite(f)) return 0.0;
    return engine::ParseDoubleOr(engine::ToText(f), 0.0);
}

// The first `length` numbers of an array, zeros after; a non-array reads as empty.
inline std::vector<int> FixedInts(const engine::Json& j, size_t length) {
    std::vector<int> out(length, 0);
    if (!j.is_array()) return out;
    for (size_t i = 0; i < length && i < j.size(); ++i) out[i] = ToInt(j[i]);
    return out;
}

inline std::vector<int> Ints(const engine::Json& j) {
    std::vector<int> out;
    if (!j.is_array()) return out;
    out.reserve(j.size());
    for (const auto& e : j) out.push_back(ToInt(e));
    return out;
}

}  // namespace save_values
