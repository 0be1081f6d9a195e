#pragma once
// Weak handles: an index into the engine's object table plus the generation the
// slot had when the handle was made. A destroyed object's slot changes
// generation, so every handle to it reads as null from then on.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace engine {

class Object;

struct MissingReferenceError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

namespace detail {
Object* LookupObject(uint32_t index, uint32_t generation);
[[noreturn]] void ThrowMissing(const char* what);
}  // namespace detail

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* p);  // defined in object.h, where Object is complete
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Handle(const Handle<U>& o) : m_index(o.index()), m_generation(o.generation()) {}

    T* get() const {
        if (m_generation == 0) return nullptr;
        return static_cast<T*>(detail::LookupObject(m_index, m_generation));
    }
    T* operator->() const {
        T* p = get();
        if (!p) detail::ThrowMissing(typeid(T).name());
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    template <class U>
    bool operator==(const Handle<U>& o) const {
        T* a = get();
        U* b = o.get();
        if (!a || !b) return !a && !b;
        return static_cast<const void*>(static_cast<const Object*>(a)) ==
               static_cast<const void*>(static_cast<const Object*>(b));
    }
    bool operator==(const T* p) const { return get() == p; }
    // Same slot and generation, alive or not; used as a map key.
    bool SameSlot(const Handle& o) const { return m_index == o.m_index && m_generation == o.m_generation; }
    void reset() { m_index = 0; m_generation = 0; }

    uint32_t index() const { return m_index; }
    uint32_t generation() const { return m_generation; }

private:
    uint32_t m_index = 0;
    uint32_t m_generation = 0;
};

}  // namespace engine
