#pragma once
// The object model: game objects in a hierarchy, each with a transform and an
// ordered list of components. The engine owns every object; callers keep weak
// handles (engine/handle.h) or use raw pointers only for the call at hand.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/math/math.h"
#include "engine/core/type.h"

namespace engine {

class Scene;
class Transform;
class RoutineHandle;
class Routine;
struct RoutineState;

class Component;
class GameObject;
void Destroy(GameObject* object);
void Destroy(Component* component);

class Object {
public:
    virtual ~Object() = default;
    uint32_t index() const { return m_index; }
    uint32_t generation() const { return m_generation; }
    // True between a Destroy request and the end of the frame that applies it.
    bool destroyPending() const { return m_destroyPending; }

private:
    friend class Engine;
    friend struct World;
    uint32_t m_index = 0;
    uint32_t m_generation = 0;

protected:
    friend void Destroy(Component*);
    friend void Destroy(GameObject*);
    bool m_destroyPending = false;
};

template <class T>
Handle<T>::Handle(T* p) {
    if (p) {
        m_index = static_cast<const Object*>(p)->index();
        m_generation = static_cast<const Object*>(p)->generation();
    }
}

class Component : public Object {
public:
    static const TypeInfo& StaticType();
    virtual const TypeInfo& GetType() const { return StaticType(); }
    const std::string& typeName() const { return GetType().name; }

    GameObject* gameObject() const { return m_gameObject; }
    Transform* transform() const;
    const std::string& name() const;

    bool enabled() const { return m_enabled; }
    void SetEnabled(bool value);
    // Enabled and on an object active in the hierarchy.
    bool isActiveAndEnabled() const;
    bool awake() const { return m_awakeState >= 2; }
    bool started() const { return m_started; }

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // Timed routines hosted by this component (engine/routine.h).
    RoutineHandle StartRoutine(Routine routine);
    RoutineHandle StartRoutine(const std::string& name, Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopRoutine(const std::string& name);
    void StopAllRoutines();

    // Text shown by `tree` and read by `expect text`; widgets override it.
    virtual const std::string* DisplayText() const { return nullptr; }

    // Life cycle, called by the engine only.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationFocus(bool focused) {}
    virtual void OnApplicationQuit() {}

private:
    friend class Engine;
    friend class GameObject;
    friend struct World;
    GameObject* m_gameObject = nullptr;
    uint64_t m_sequence = 0;  // creation order, breaks execution-order ties
    int m_awakeState = 0;     // 0 not yet, 1 running, 2 done
    bool m_enabled = true;
    bool m_started = false;
    bool m_startQueued = false;
    bool m_live = false;  // enable step ran without a matching disable
    bool m_inUpdateLists = false;
    // Routines this component hosts that have not finished, in start order.
    RoutineState* m_firstRoutine = nullptr;
    RoutineState* m_lastRoutine = nullptr;
};

class GameObject final : public Object {
public:
    // An empty object with a transform, at the root of the active scene.
    static GameObject* Create(const std::string& name);

    const std::string& name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    const std::string& tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return m_tag == tag; }

    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const { return m_inHierarchy; }
    // Runs enable or disable steps inside the call, parents before children.
    void SetActive(bool value);

    Transform* transform() const { return m_transform; }
    Scene* scene() const { return m_scene; }
    const std::vector<Component*>& components() const { return m_components; }
    bool isTemplate() const;

    Component* AddComponent(const TypeInfo& type);
    template <class T> T* AddComponent() { return static_cast<T*>(AddComponent(T::StaticType())); }
    // Same object; matches base classes.
    Component* GetComponent(const TypeInfo& type) const;
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    // Self, then depth-first pre-order.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // Self, then ancestors.
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;

    void GetComponentsInChildren(const TypeInfo& type, bool includeInactive, std::vector<Component*>& out) const;
    Component* GetComponentInParent(const TypeInfo& type, bool includeInactive) const;

    // Active objects only, first in hierarchy order; "a/b" walks names.
    static GameObject* Find(const std::string& path);
    static GameObject* FindWithTag(const std::string& tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

private:
    friend class Engine;
    friend struct World;
    friend class Transform;
    friend void DontDestroyOnLoad(GameObject*);
    GameObject() = default;
    std::string m_name;
    std::string m_tag = "Untagged";
    bool m_activeSelf = true;
    bool m_inHierarchy = false;
    bool m_leavingRoots = false;  // marked while a destroy takes it out of its scene's root list
    Scene* m_scene = nullptr;
    Transform* m_transform = nullptr;
    std::vector<Component*> m_components;
};

// Deferred destruction: takes effect at the end of the frame.
void Destroy(GameObject* object);
void Destroy(Component* component);
template <class T> void Destroy(const Handle<T>& h) { if (T* p = h.get()) Destroy(p); }
// Marks a root object to survive scene loads.
void DontDestroyOnLoad(GameObject* object);

// Copies an object or template with its subtree.
GameObject* Instantiate(const GameObject* source);
GameObject* Instantiate(const GameObject* source, Transform* parent, bool worldPositionStays = false);
GameObject* Instantiate(const GameObject* source, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
template <class T> T* Instantiate(const T* sourceComponent, Transform* parent = nullptr);

// Components of a type in all loaded scenes (survivors included); active
// objects only, disabled components included; scenes in load order, then
// hierarchy pre-order. A component found before its creation step ran in the
// current load gets that step at once.
Component* FindObjectOfType(const TypeInfo& type, bool includeInactive = false);
std::vector<Component*> FindObjectsOfType(const TypeInfo& type, bool includeInactive = false);
template <class T> T* FindObjectOfType(bool includeInactive = false) {
    return static_cast<T*>(FindObjectOfType(T::StaticType(), includeInactive));
}
template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    for (Component* c : FindObjectsOfType(T::StaticType(), includeInactive)) out.push_back(static_cast<T*>(c));
    return out;
}

class Transform : public Component {
    ENGINE_COMPONENT(Transform, Component)
public:
    Vector3 localPosition() const { return m_localPosition; }
    void SetLocalPosition(Vector3 p) { m_localPosition = p; OnTransformChanged(); }
    Quaternion localRotation() const { return m_localRotation; }
    void SetLocalRotation(Quaternion q) { m_localRotation = q; OnTransformChanged(); }
    Vector3 localEulerAngles() const { return m_localRotation.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e.x, e.y, e.z)); }
    Vector3 localScale() const { return m_localScale; }
    void SetLocalScale(Vector3 s) { m_localScale = s; OnTransformChanged(); }

    Vector3 position() const;
    void SetPosition(Vector3 world);
    Quaternion rotation() const;
    void SetRotation(Quaternion world);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e.x, e.y, e.z)); }
    Vector3 lossyScale() const;
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

    Transform* parent() const { return m_parent; }
    Transform* root() const;
    // Keeps world placement by default; false keeps the local values.
    virtual void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(m_children.size()); }
    Transform* GetChild(int i) const;
    const std::vector<Transform*>& children() const { return m_children; }
    // A direct child by name, or a path "a/b" descending; inactive included.
    Transform* Find(const std::string& path) const;
    bool IsChildOf(const Transform* other) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

protected:
    // Rect transforms keep derived values in step with the local ones.
    virtual void OnTransformChanged() {}
    virtual void OnParentChanged() {}

private:
    friend class Engine;
    friend struct World;
    Vector3 m_localPosition;
    Quaternion m_localRotation;
    Vector3 m_localScale = Vector3::one();
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
};

// ---- templates ------------------------------------------------------------

template <class T> T* GameObject::GetComponent() const {
    return static_cast<T*>(GetComponent(T::StaticType()));
}
template <class T> std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (Component* c : m_components)
        if (c->GetType().IsA(T::StaticType())) out.push_back(static_cast<T*>(c));
    return out;
}
template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<Component*> all;
    GetComponentsInChildren(T::StaticType(), includeInactive, all);
    return all.empty() ? nullptr : static_cast<T*>(all.front());
}
template <class T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<Component*> all;
    GetComponentsInChildren(T::StaticType(), includeInactive, all);
    std::vector<T*> out;
    out.reserve(all.size());
    for (Component* c : all) out.push_back(static_cast<T*>(c));
    return out;
}
template <class T> T* GameObject::GetComponentInParent(bool includeInactive) const {
    return static_cast<T*>(GetComponentInParent(T::StaticType(), includeInactive));
}
template <class T> T* Component::GetComponent() const { return m_gameObject->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool inc) const { return m_gameObject->GetComponentInChildren<T>(inc); }
template <class T> T* Component::GetComponentInParent(bool inc) const { return m_gameObject->GetComponentInParent<T>(inc); }
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool inc) const {
    return m_gameObject->GetComponentsInChildren<T>(inc);
}
// A cast along the engine's own type chain: much cheaper than dynamic_cast,
// which compares type names here. Engine component types only (not the
// handler interfaces).
template <class T>
T* ComponentAs(Component* c) {
    return c && c->GetType().IsA(T::StaticType()) ? static_cast<T*>(c) : nullptr;
}
template <class T>
const T* ComponentAs(const Component* c) {
    return c && c->GetType().IsA(T::StaticType()) ? static_cast<const T*>(c) : nullptr;
}

template <class T> T* Instantiate(const T* sourceComponent, Transform* parent) {
    GameObject* copy = parent ? Instantiate(sourceComponent->gameObject(), parent) : Instantiate(sourceComponent->gameObject());
    // The copy's component at the same position as the source's.
    const auto& src = sourceComponent->gameObject()->components();
    for (size_t i = 0; i < src.size(); ++i)
        if (src[i] == sourceComponent) return static_cast<T*>(copy->components()[i]);
    return nullptr;
}

template <class T>
const TypeInfo& BuildType(const char* name, void (*declare)(TypeBuilder<T>&)) {
    static TypeInfo info;
    info.name = name;
    info.base = &T::Super::StaticType();
    info.executionOrder = info.base->executionOrder;
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        info.factory = [] { return std::unique_ptr<Component>(new T()); };
    // Types that keep the base's empty step are left out of that phase's list.
    info.hasUpdate = info.base->hasUpdate || !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    info.hasFixedUpdate = info.base->hasFixedUpdate || !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
    info.hasLateUpdate = info.base->hasLateUpdate || !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
    TypeBuilder<T> builder(info);
    declare(builder);
    TypeRegistry::Instance().Add(&info);
    return info;
}

}  // namespace engine

#include "engine/core/fields.h"
