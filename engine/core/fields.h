/*
 * Converts field values to and from JSON and copies them between objects through one
 * specialization of FieldTraits per kind of type, each with the same Read, Write and Copy. The
 * containers recurse into the traits of their element type, so a list of handles needs no code of
 * its own. Plain values are filled during Read, while a Handle only queues its lookup on the
 * LoadContext, which means the field's address must stay valid until the deferred work runs. Copy
 * passes the CloneContext down to the handles, which alone use it.
 */
#pragma once
// Value types that scene fields may have. Read never throws: a value of the
// wrong shape is reported through the load context and leaves the default.
#include <array>
#include <deque>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/json.h"
#include "engine/math/math.h"
#include "engine/core/object.h"

namespace engine {

namespace detail {
inline void WrongShape(LoadContext& ctx, const Json& j, const char* expected) {
    ctx.Error(std::string("expected ") + expected + ", got " + j.dump());
}
// Fills out in place and keeps what the caller put there for components that are absent, so
// callers preload it with the current value. With n = 3, [5, 6] sets x and y and keeps z, while
// [5] and [1, 2, 3, 4] are refused. A false result can come after some entries were written, so
// callers must assign from out only on true. There are four key names, so n must not exceed 4.
inline bool ReadFloats(const Json& j, float* out, size_t n) {
    if (j.is_array()) {
        if (j.size() < 2 || j.size() > n) return false;
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) return false;
            out[i] = j[i].get<float>();
        }
        return true;
    }
    // An object passes whatever it holds: {"y": 2} changes y alone, and members with other names
    // or non-numeric values are skipped.
    if (j.is_object()) {
        const char* keys[] = {"x", "y", "z", "w"};
        for (size_t i = 0; i < n; ++i)
            if (j.contains(keys[i]) && j[keys[i]].is_number()) out[i] = j[keys[i]].get<float>();
        return true;
    }
    return false;
}
}  // namespace detail

// bool is arithmetic in C++ but is left to its own specialization, which demands true or false
// instead of a number.
template <class V>
struct FieldTraits<V, std::enable_if_t<std::is_arithmetic_v<V> && !std::is_same_v<V, bool>>> {
    static void Read(V& v, const Json& j, LoadContext& ctx) {
        if (j.is_number()) v = j.get<V>();
        else detail::WrongShape(ctx, j, "a number");
    }
    static Json Write(const V& v) { return v; }
    static void Copy(const V& s, V& d, const CloneContext&) { d = s; }
};

template <>
struct FieldTraits<bool> {
    static void Read(bool& v, const Json& j, LoadContext& ctx) {
        if (j.is_boolean()) v = j.get<bool>();
        else detail::WrongShape(ctx, j, "true or false");
    }
    static Json Write(const bool& v) { return v; }
    static void Copy(const bool& s, bool& d, const CloneContext&) { d = s; }
};

// Enumerations are stored as their integer value, so renumbering the enumerators changes the
// meaning of data already written.
template <class V>
struct FieldTraits<V, std::enable_if_t<std::is_enum_v<V>>> {
    static void Read(V& v, const Json& j, LoadContext& ctx) {
        if (j.is_number_integer()) v = static_cast<V>(j.get<long long>());
        else detail::WrongShape(ctx, j, "an enumeration number");
    }
    static Json Write(const V& v) { return static_cast<long long>(v); }
    static void Copy(const V& s, V& d, const CloneContext&) { d = s; }
};

template <>
struct FieldTraits<std::string> {
    static void Read(std::string& v, const Json& j, LoadContext& ctx) {
        if (j.is_string()) v = j.get<std::string>();
        else detail::WrongShape(ctx, j, "a text");
    }
    static Json Write(const std::string& v) { return v; }
    static void Copy(const std::string& s, std::string& d, const CloneContext&) { d = s; }
};

template <>
struct FieldTraits<Vector2> {
    static void Read(Vector2& v, const Json& j, LoadContext& ctx) {
        float f[2] = {v.x, v.y};
        if (detail::ReadFloats(j, f, 2)) v = {f[0], f[1]};
        else detail::WrongShape(ctx, j, "[x, y]");
    }
    static Json Write(const Vector2& v) { return Json::array({v.x, v.y}); }
    static void Copy(const Vector2& s, Vector2& d, const CloneContext&) { d = s; }
};

template <>
struct FieldTraits<Vector3> {
    static void Read(Vector3& v, const Json& j, LoadContext& ctx) {
        float f[3] = {v.x, v.y, v.z};
        if (detail::ReadFloats(j, f, 3)) v = {f[0], f[1], f[2]};
        else detail::WrongShape(ctx, j, "[x, y, z]");
    }
    static Json Write(const Vector3& v) { return Json::array({v.x, v.y, v.z}); }
    static void Copy(const Vector3& s, Vector3& d, const CloneContext&) { d = s; }
};

template <>
struct FieldTraits<Color> {
    // [r, g, b, a] in 0..1, or "#RRGGBB[AA]".
    static void Read(Color& v, const Json& j, LoadContext& ctx);
    static Json Write(const Color& v) { return Json::array({v.r, v.g, v.b, v.a}); }
    static void Copy(const Color& s, Color& d, const CloneContext&) { d = s; }
};

// References: {"ref": "path"} inside the scene or template being read,
// {"template": "name"} for a template. Copies remap references into the
// cloned subtree and keep outside ones.
template <class T>
struct FieldTraits<Handle<T>> {
    // Null clears the handle at once. A reference waits until the context runs its deferred work,
    // so a field may name an object that comes later in the data.
    static void Read(Handle<T>& v, const Json& j, LoadContext& ctx) {
        if (j.is_null()) { v.reset(); return; }
        if (!j.is_object() || (!j.contains("ref") && !j.contains("template"))) {
            detail::WrongShape(ctx, j, "{\"ref\": path} or {\"template\": name}");
            return;
        }
        // The closure holds the field's address and its own copy of the JSON, because j need not
        // outlive this call. The handle must not move before the closure runs, and ctx must still
        // exist then.
        Handle<T>* target = &v;
        Json specifier = j;
        ctx.Defer([target, specifier, &ctx] {
            // When both keys are present, the template wins. A lookup that gives no object returns
            // early and leaves the handle as it was, whereas a found object without the component
            // is reported and the null pointer is assigned.
            GameObject* go = specifier.contains("template") ? ctx.ResolveTemplate(specifier["template"].get<std::string>())
                                                       : ctx.ResolvePath(specifier["ref"].get<std::string>());
            if (!go) return;
            if constexpr (std::is_same_v<T, GameObject>) {
                *target = go;
            } else {
                T* c = go->GetComponent<T>();
                if (!c) ctx.Error("object '" + go->name() + "' has no " + T::StaticType().name);
                *target = c;
            }
        });
    }
    // An empty or dead handle writes null, which Read turns back into an empty one. For a
    // component the type name is added, but Read chooses the component by T and does not look at
    // it.
    static Json Write(const Handle<T>& v) {
        T* p = v.get();
        if (!p) return nullptr;
        if constexpr (std::is_same_v<T, GameObject>) return Json{{"ref", p->name()}};
        else return Json{{"ref", p->gameObject()->name()}, {"type", p->typeName()}};
    }
    // get() filters out destroyed objects first, so a stale handle copies as null. The cast relies
    // on Map giving back an object of the same type as the one passed in.
    static void Copy(const Handle<T>& s, Handle<T>& d, const CloneContext& ctx) {
        T* p = s.get();
        d = p ? static_cast<T*>(ctx.Map(p)) : nullptr;
    }
};

template <class V>
struct FieldTraits<std::vector<V>> {
    static void Read(std::vector<V>& v, const Json& j, LoadContext& ctx) {
        if (!j.is_array()) { detail::WrongShape(ctx, j, "a list"); return; }
        // Elements may defer (references), so the storage must not move after this.
        v.clear();
        // After the clear, resize builds fresh elements, so one that fails to read holds its
        // type's default and not a leftover from the earlier list.
        v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) FieldTraits<V>::Read(v[i], j[i], ctx);
    }
    static Json Write(const std::vector<V>& v) {
        Json a = Json::array();
        for (const auto& e : v) a.push_back(FieldTraits<V>::Write(e));
        return a;
    }
    static void Copy(const std::vector<V>& s, std::vector<V>& d, const CloneContext& ctx) {
        d.clear();
        d.resize(s.size());
        for (size_t i = 0; i < s.size(); ++i) FieldTraits<V>::Copy(s[i], d[i], ctx);
    }
};

// A queue reads and writes as a list.
template <class V>
struct FieldTraits<std::deque<V>> {
    static void Read(std::deque<V>& v, const Json& j, LoadContext& ctx) {
        if (!j.is_array()) { detail::WrongShape(ctx, j, "a list"); return; }
        v.clear();
        v.resize(j.size());  // sized once: elements may defer (references)
        for (size_t i = 0; i < j.size(); ++i) FieldTraits<V>::Read(v[i], j[i], ctx);
    }
    static Json Write(const std::deque<V>& v) {
        Json a = Json::array();
        for (const auto& e : v) a.push_back(FieldTraits<V>::Write(e));
        return a;
    }
    static void Copy(const std::deque<V>& s, std::deque<V>& d, const CloneContext& ctx) {
        d.clear();
        d.resize(s.size());
        for (size_t i = 0; i < s.size(); ++i) FieldTraits<V>::Copy(s[i], d[i], ctx);
    }
};

// A fixed-size array reads only a list of exactly its length.
template <class V, size_t N>
struct FieldTraits<std::array<V, N>> {
    static void Read(std::array<V, N>& v, const Json& j, LoadContext& ctx) {
        if (!j.is_array() || j.size() != N) {
            detail::WrongShape(ctx, j, ("a list of " + std::to_string(N)).c_str());
            return;
        }
        // Elements are read over the existing ones, so an entry of the wrong shape keeps its own
        // default while its neighbours are still set.
        for (size_t i = 0; i < N; ++i) FieldTraits<V>::Read(v[i], j[i], ctx);
    }
    static Json Write(const std::array<V, N>& v) {
        Json a = Json::array();
        for (const auto& e : v) a.push_back(FieldTraits<V>::Write(e));
        return a;
    }
    static void Copy(const std::array<V, N>& s, std::array<V, N>& d, const CloneContext& ctx) {
        for (size_t i = 0; i < N; ++i) FieldTraits<V>::Copy(s[i], d[i], ctx);
    }
};

// A map by text reads and writes as an object.
template <class V>
struct FieldTraits<std::map<std::string, V>> {
    static void Read(std::map<std::string, V>& v, const Json& j, LoadContext& ctx) {
        if (!j.is_object()) { detail::WrongShape(ctx, j, "an object"); return; }
        v.clear();
        // Map nodes keep their address when further keys are inserted, so a handle inside v[key]
        // can defer its write without the sizing step the lists need.
        for (const auto& [key, value] : j.items()) FieldTraits<V>::Read(v[key], value, ctx);
    }
    static Json Write(const std::map<std::string, V>& v) {
        Json o = Json::object();
        for (const auto& [key, value] : v) o[key] = FieldTraits<V>::Write(value);
        return o;
    }
    static void Copy(const std::map<std::string, V>& s, std::map<std::string, V>& d, const CloneContext& ctx) {
        d.clear();
        for (const auto& [key, value] : s) FieldTraits<V>::Copy(value, d[key], ctx);
    }
};

}  // namespace engine
