#pragma once
// Component type registry. Each component type declares its scene fields once;
// that one declaration reads scenes and templates from data, copies fields
// when a live object is cloned, and reads fields by name for tests and the
// `tree`/`print` commands.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/json.h"

namespace engine {

class Component;
class Object;
class GameObject;

// Resolution of references while a scene or template is built. References may
// point forward, so they are resolved after the whole tree exists.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    virtual GameObject* ResolvePath(const std::string& path) = 0;
    virtual GameObject* ResolveTemplate(const std::string& name) = 0;
    virtual void Defer(std::function<void()> fixup) = 0;
    virtual void Error(const std::string& message) = 0;
};

// Maps originals to copies while a subtree is cloned.
class CloneContext {
public:
    Object* Map(Object* original) const {
        auto it = m_map.find(original);
        return it == m_map.end() ? original : it->second;
    }
    void Add(Object* original, Object* copy) { m_map[original] = copy; }

private:
    std::map<Object*, Object*> m_map;
};

template <class V, class Enable = void>
struct FieldTraits;  // specialised per value type

struct FieldInfo {
    std::string name;
    std::function<void(Component*, const Json&, LoadContext&)> read;
    std::function<Json(const Component*)> write;
    std::function<void(const Component* src, Component* dst, const CloneContext&)> copy;  // may be empty
};

struct TypeInfo {
    std::string name;
    const TypeInfo* base = nullptr;
    std::function<std::unique_ptr<Component>()> factory;  // empty for abstract types
    int executionOrder = 0;
    bool hasUpdate = false, hasFixedUpdate = false, hasLateUpdate = false;
    std::vector<FieldInfo> fields;  // own fields only

    bool IsA(const TypeInfo& other) const {
        for (const TypeInfo* t = this; t; t = t->base)
            if (t == &other) return true;
        return false;
    }
    const FieldInfo* FindField(const std::string& fieldName) const {
        for (const TypeInfo* t = this; t; t = t->base)
            for (const auto& f : t->fields)
                if (f.name == fieldName) return &f;
        return nullptr;
    }
    // Base-first list of every field.
    std::vector<const FieldInfo*> AllFields() const;
};

class TypeRegistry {
public:
    static TypeRegistry& Instance();
    void Add(TypeInfo* info);
    const TypeInfo* Find(const std::string& name) const;
    std::vector<const TypeInfo*> All() const;

private:
    std::map<std::string, TypeInfo*> m_types;
};

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : m_info(info) {}

    // A member field; its value type needs FieldTraits.
    template <class V>
    TypeBuilder& Field(const std::string& name, V T::*member, bool copied = true) {
        FieldInfo f;
        f.name = name;
        f.read = [member](Component* c, const Json& j, LoadContext& ctx) {
            FieldTraits<V>::Read(static_cast<T*>(c)->*member, j, ctx);
        };
        f.write = [member](const Component* c) { return FieldTraits<V>::Write(static_cast<const T*>(c)->*member); };
        if (copied)
            f.copy = [member](const Component* s, Component* d, const CloneContext& ctx) {
                FieldTraits<V>::Copy(static_cast<const T*>(s)->*member, static_cast<T*>(d)->*member, ctx);
            };
        m_info.fields.push_back(std::move(f));
        return *this;
    }

    // A field reached through accessors (engine widgets keep derived state).
    template <class V, class Get, class Set>
    TypeBuilder& Property(const std::string& name, Get get, Set set, bool copied = true) {
        FieldInfo f;
        f.name = name;
        f.read = [set](Component* c, const Json& j, LoadContext& ctx) {
            V v = V();
            FieldTraits<V>::Read(v, j, ctx);
            set(*static_cast<T*>(c), v);
        };
        f.write = [get](const Component* c) { return FieldTraits<V>::Write(get(*static_cast<const T*>(c))); };
        if (copied)
            f.copy = [get, set](const Component* s, Component* d, const CloneContext& ctx) {
                V v = V();
                FieldTraits<V>::Copy(get(*static_cast<const T*>(s)), v, ctx);
                set(*static_cast<T*>(d), v);
            };
        m_info.fields.push_back(std::move(f));
        return *this;
    }

    TypeBuilder& Order(int executionOrder) {
        m_info.executionOrder = executionOrder;
        return *this;
    }

private:
    TypeInfo& m_info;
};

namespace detail {
template <class T>
constexpr bool Overrides(bool sameAsBase) { return !sameAsBase; }
}  // namespace detail

template <class T>
const TypeInfo& BuildType(const char* name, void (*declare)(TypeBuilder<T>&));

}  // namespace engine

// In the class body: ENGINE_COMPONENT(Type, Base)
#define ENGINE_COMPONENT(Type, BaseType)                                               \
public:                                                                                \
    using Super = BaseType;                                                            \
    static const ::engine::TypeInfo& StaticType();                                     \
    const ::engine::TypeInfo& GetType() const override { return StaticType(); }        \
                                                                                       \
private:

// In one source file: ENGINE_REGISTER(Type) { t.Field("m_iCount", &Type::m_iCount); }
#define ENGINE_REGISTER(Type)                                                          \
    static void Type##_Declare(::engine::TypeBuilder<Type>& t);                        \
    const ::engine::TypeInfo& Type::StaticType() {                                     \
        static const ::engine::TypeInfo& info = ::engine::BuildType<Type>(#Type, &Type##_Declare); \
        return info;                                                                   \
    }                                                                                  \
    [[maybe_unused]] static const ::engine::TypeInfo& Type##_Registered = Type::StaticType(); \
    static void Type##_Declare([[maybe_unused]] ::engine::TypeBuilder<Type>& t)
