// Objects, components, hierarchy, activation and deferred destruction.
#include <algorithm>

#include "engine/core/engine_impl.h"

namespace engine {


// ---- Component -------------------------------------------------------------

const TypeInfo& Component::StaticType() {
    // Built by hand because the root type has no base for BuildType to link to. With no factory
    // set, AddComponent refuses a bare Component.
    static TypeInfo info = [] {
        TypeInfo t;
        t.name = "Component";
        return t;
    }();
    // A function-local static, so registration happens once, on the first call. Derived types
    // reach it through BuildType, which asks for their base's type info.
    static bool registered = (TypeRegistry::Instance().Add(&info), true);
    (void)registered;
    return info;
}

// These three accessors read through m_gameObject, which Attach fills in after construction, so a
// component's constructor must not call them.
Transform* Component::transform() const { return m_gameObject->transform(); }
const std::string& Component::name() const { return m_gameObject->name(); }
bool Component::isActiveAndEnabled() const { return m_enabled && m_gameObject->activeInHierarchy(); }

void Component::SetEnabled(bool value) {
    if (m_enabled == value) return;
    if (dynamic_cast<Transform*>(this)) return;  // a transform is always on
    m_enabled = value;
    // Before or during Awake only the flag changes; Awaken reads it afterwards and decides whether
    // to enable. On an inactive object the flag waits for SetInHierarchy.
    if (m_awakeState != 2 || !m_gameObject->activeInHierarchy()) return;
    auto& e = CurrentImpl();
    if (value) e.RunEnable(this);
    else e.RunDisable(this);
}

// ---- GameObject ------------------------------------------------------------

bool GameObject::isTemplate() const { return m_scene && m_scene->m_templates; }

GameObject* GameObject::Create(const std::string& name) {
    auto& e = CurrentImpl();
    // With no active scene the object goes to the survivors scene, so it still has a root list to
    // live in.
    return e.NewObject(name, e.active ? e.active : e.survivors);
}

void GameObject::SetActive(bool value) {
    AssertMainThread();
    if (m_activeSelf == value) return;
    m_activeSelf = value;
    // The flag alone does not decide activity, since an inactive ancestor can still hold the
    // object off. The refresh works out the effective state for the whole subtree and runs the
    // callbacks before this call returns.
    CurrentImpl().RefreshHierarchy(this);
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    auto& e = CurrentImpl();
    if (!type.factory) {
        e.Emit(LogLevel::Error, "Cannot add component of abstract type " + type.name + " to '" + m_name + "'");
        return nullptr;
    }
    // IsA also catches types derived from Transform. NewObject has already attached the object's
    // one transform.
    if (type.IsA(Transform::StaticType())) {
        e.Emit(LogLevel::Error, "'" + m_name + "' already has a transform");
        return nullptr;
    }
    Component* c = e.Attach(this, type.factory());
    // On an active object Awake, and OnEnable if still enabled, run before the caller gets the
    // pointer, while Start is only queued. On an inactive object nothing runs until SetInHierarchy
    // turns it on.
    if (m_inHierarchy) e.Awaken(c);
    return c;
}

Component* GameObject::GetComponent(const TypeInfo& type) const {
    for (Component* c : m_components)
        if (c->GetType().IsA(type)) return c;
    return nullptr;
}

void GameObject::GetComponentsInChildren(const TypeInfo& type, bool includeInactive,
                                         std::vector<Component*>& out) const {
    // Returning here also skips everything below, so one inactive object prunes its whole subtree
    // from the search.
    if (!includeInactive && !m_inHierarchy) return;
    for (Component* c : m_components)
        if (c->GetType().IsA(type)) out.push_back(c);
    for (Transform* t : m_transform->children()) t->gameObject()->GetComponentsInChildren(type, includeInactive, out);
}

Component* GameObject::GetComponentInParent(const TypeInfo& type, bool includeInactive) const {
    for (const GameObject* go = this; go;) {
        if (includeInactive || go->m_inHierarchy)
            if (Component* c = go->GetComponent(type)) return c;
        Transform* p = go->m_transform->parent();
        go = p ? p->gameObject() : nullptr;
    }
    return nullptr;
}

// Matches the last path part first, then climbs the parents to check the rest. "/ui/panel" gives
// the parts "ui" and "panel": an active object named panel must have a parent named ui, and the
// leading slash requires that ui has no parent. Without the slash, ui may sit at any depth.
GameObject* GameObject::Find(const std::string& path) {
    auto& e = CurrentImpl();
    std::string p = path;
    bool fromRoot = !p.empty() && p[0] == '/';
    if (fromRoot) p = p.substr(1);
    std::vector<std::string> parts;
    for (size_t start = 0;;) {
        size_t slash = p.find('/', start);
        parts.push_back(p.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    for (GameObject* go : e.owner->AllObjects()) {
        if (!go->m_inHierarchy || go->m_name != parts.back()) continue;
        const GameObject* at = go;
        bool ok = true;
        for (int i = static_cast<int>(parts.size()) - 2; i >= 0; --i) {
            Transform* parent = at->m_transform->parent();
            if (!parent || parent->gameObject()->m_name != parts[i]) { ok = false; break; }
            at = parent->gameObject();
        }
        // After the loop, at is the object matching the first part, so this is where the anchoring
        // to a root is checked.
        if (ok && fromRoot && at->m_transform->parent()) ok = false;
        if (ok) return go;
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
    for (GameObject* go : CurrentImpl().owner->AllObjects())
        if (go->m_inHierarchy && go->m_tag == tag) return go;
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    for (GameObject* go : CurrentImpl().owner->AllObjects())
        if (go->m_inHierarchy && go->m_tag == tag) out.push_back(go);
    return out;
}

void Destroy(GameObject* object) {
    if (!object || object->m_destroyPending) return;
    auto& e = CurrentImpl();
    // Set at once, so repeated calls queue the object only once. The object stays in place until
    // ProcessDestroys empties the queue.
    object->m_destroyPending = true;
    e.destroyObjects.push_back(object);
}

void Destroy(Component* component) {
    if (!component || component->destroyPending()) return;
    auto& e = CurrentImpl();
    if (dynamic_cast<Transform*>(component)) {
        e.Emit(LogLevel::Error, "A transform cannot be destroyed on its own; destroy the object '" +
                                    component->name() + "' instead");
        return;
    }
    component->m_destroyPending = true;
    e.destroyComponents.push_back(component);
}

void DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    auto& e = CurrentImpl();
    // Survival applies to whole trees: passing a child moves its topmost ancestor and everything
    // under it.
    Transform* root = object->transform()->root();
    GameObject* go = root->gameObject();
    if (go->scene() == e.survivors || go->isTemplate()) return;
    auto& roots = go->m_scene->m_roots;
    roots.erase(std::remove(roots.begin(), roots.end(), go), roots.end());
    e.survivors->m_roots.push_back(go);
    std::vector<GameObject*> all;
    PreOrder(go, all);
    // Each object stores its own scene pointer, so moving the root between the root lists is not
    // enough; the descendants must be updated too.
    for (GameObject* o : all) o->m_scene = e.survivors;
}

Component* FindObjectOfType(const TypeInfo& type, bool includeInactive) {
    auto& e = CurrentImpl();
    for (GameObject* go : e.owner->AllObjects()) {
        if (!includeInactive && !go->activeInHierarchy()) continue;
        for (Component* c : go->components()) {
            if (!c->GetType().IsA(type) || c->destroyPending()) continue;
            // Found before its creation step ran in this load: run it now.
            if (!c->awake() && go->activeInHierarchy()) e.Awaken(c);
            // Leaving right after Awaken matters: Awake may add components to the list this loop
            // is walking.
            return c;
        }
    }
    return nullptr;
}

std::vector<Component*> FindObjectsOfType(const TypeInfo& type, bool includeInactive) {
    auto& e = CurrentImpl();
    std::vector<Component*> out;
    for (GameObject* go : e.owner->AllObjects()) {
        if (!includeInactive && !go->activeInHierarchy()) continue;
        for (Component* c : go->components())
            if (c->GetType().IsA(type) && !c->destroyPending()) out.push_back(c);
    }
    return out;
}

// ---- Transform -------------------------------------------------------------

ENGINE_REGISTER(Transform) {
    t.Order(-100000);
    // The setters go through the SetLocal methods rather than the fields, so OnTransformChanged
    // also runs when a value is set as a property. Rotation is exposed as Euler angles although a
    // quaternion is stored.
    t.Property<Vector3>("position", [](const Transform& x) { return x.localPosition(); },
                        [](Transform& x, Vector3 v) { x.SetLocalPosition(v); });
    t.Property<Vector3>("rotation", [](const Transform& x) { return x.localEulerAngles(); },
                        [](Transform& x, Vector3 v) { x.SetLocalEulerAngles(v); });
    t.Property<Vector3>("scale", [](const Transform& x) { return x.localScale(); },
                        [](Transform& x, Vector3 v) { x.SetLocalScale(v); });
}

// Applies scale, then rotation, then translation, and hands the result up the parent chain. With
// position (10,0,0), scale 2, no rotation and no parent, local (1,0,0) becomes (12,0,0).
Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 p = m_localPosition + m_localRotation * Vector3::Scale(m_localScale, local);
    return m_parent ? m_parent->TransformPoint(p) : p;
}

// Undoes TransformPoint in the opposite order, outermost parent first. With position (10,0,0) and
// scale 2, world (12,0,0) becomes (2,0,0) after the subtraction and (1,0,0) after the division.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 q = m_parent ? m_parent->InverseTransformPoint(world) : world;
    Vector3 r = m_localRotation.inverse() * (q - m_localPosition);
    // An axis scaled to zero has no inverse, so it yields 0 instead of infinity or NaN.
    auto div = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    return {div(r.x, m_localScale.x), div(r.y, m_localScale.y), div(r.z, m_localScale.z)};
}

// The local position is expressed in the parent's space, so it goes through the parent's transform
// and not through this one's own rotation and scale.
Vector3 Transform::position() const { return m_parent ? m_parent->TransformPoint(m_localPosition) : m_localPosition; }

void Transform::SetPosition(Vector3 world) {
    SetLocalPosition(m_parent ? m_parent->InverseTransformPoint(world) : world);
}

Quaternion Transform::rotation() const { return m_parent ? m_parent->rotation() * m_localRotation : m_localRotation; }

void Transform::SetRotation(Quaternion world) {
    // World rotation is parent times local, so the parent's inverse has to be multiplied on the
    // left to recover the local part.
    SetLocalRotation(m_parent ? m_parent->rotation().inverse() * world : world);
}

// Multiplies scales axis by axis and ignores rotation, so it is only approximate when a rotated
// child sits under a non-uniformly scaled parent. Parent (2,2,2) with local (3,1,1) gives (6,2,2).
Vector3 Transform::lossyScale() const {
    return m_parent ? Vector3::Scale(m_parent->lossyScale(), m_localScale) : m_localScale;
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->m_parent) t = t->m_parent;
    return const_cast<Transform*>(t);
}

// Starts at this transform, so it counts as its own child. SetParent relies on that to refuse
// parenting a transform to itself.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->m_parent)
        if (t == other) return true;
    return false;
}

Transform* Transform::GetChild(int i) const {
    if (i < 0 || i >= childCount()) throw std::out_of_range("child index " + std::to_string(i) + " out of range");
    return m_children[static_cast<size_t>(i)];
}

Transform* Transform::Find(const std::string& path) const {
    const Transform* at = this;
    size_t start = 0;
    while (at) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Transform* next = nullptr;
        // Only the first child with a matching name is followed. If two children are named "a",
        // the path "a/b" looks for b under the first one and does not go back to try the second.
        for (Transform* c : at->m_children)
            if (c->gameObject()->name() == part) { next = c; break; }
        at = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(at);
}

int Transform::GetSiblingIndex() const {
    if (m_parent) {
        auto& c = m_parent->m_children;
        return static_cast<int>(std::find(c.begin(), c.end(), this) - c.begin());
    }
    // A root has no parent list, so its index comes from the scene's root list.
    Scene* s = gameObject()->scene();
    if (!s) return 0;
    auto& r = s->GetRootGameObjects();
    return static_cast<int>(std::find(r.begin(), r.end(), gameObject()) - r.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto move = [index](auto& list, auto* item) {
        auto it = std::find(list.begin(), list.end(), item);
        if (it == list.end()) return;
        list.erase(it);
        // The item is already out of the list, so the index is its final position. Moving A to 2
        // in A,B,C,D leaves B,C,D and inserts to give B,C,A,D; an index of 99 clamps to 3, the
        // end.
        int i = std::clamp(index, 0, static_cast<int>(list.size()));
        list.insert(list.begin() + i, item);
    };
    if (m_parent) move(m_parent->m_children, this);
    else if (Scene* s = gameObject()->scene()) move(s->m_roots, gameObject());
}

// Any index past the end would do, because SetSiblingIndex clamps it to the list size.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == m_parent) return;
    auto& e = CurrentImpl();
    if (parent && parent->IsChildOf(this)) {
        e.Emit(LogLevel::Error, "Cannot make '" + name() + "' a child of its own descendant '" + parent->name() + "'");
        return;
    }
    // World values must be read before the parent link changes, as they are computed through the
    // old chain.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();
    GameObject* go = gameObject();
    if (m_parent) {
        auto& c = m_parent->m_children;
        c.erase(std::remove(c.begin(), c.end(), this), c.end());
    } else if (go->m_scene) {
        auto& r = go->m_scene->m_roots;
        r.erase(std::remove(r.begin(), r.end(), go), r.end());
    }
    m_parent = parent;
    // A child takes its parent's scene. An object that becomes a root stays in its scene, unless
    // that is the template scene or it has none; then it moves to the active scene.
    Scene* scene = parent ? parent->gameObject()->m_scene : (go->m_scene && !go->m_scene->m_templates ? go->m_scene : e.active);
    if (parent) parent->m_children.push_back(this);
    else if (scene) scene->m_roots.push_back(go);
    if (scene != go->m_scene) {
        std::vector<GameObject*> all;
        PreOrder(go, all);
        for (GameObject* o : all) o->m_scene = scene;
    }
    if (worldPositionStays) {
        m_localPosition = parent ? parent->InverseTransformPoint(worldPos) : worldPos;
        m_localRotation = parent ? parent->rotation().inverse() * worldRot : worldRot;
        Vector3 ps = parent ? parent->lossyScale() : Vector3::one();
        // Under a parent scaled to zero no local scale can restore the world scale, so the world
        // value is kept as the local one. Otherwise world scale 6 under a parent scale of 2 gives
        // 3.
        auto div = [](float a, float b) { return b == 0.0f ? a : a / b; };
        m_localScale = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
    }
    OnParentChanged();
    OnTransformChanged();
    // Comes last because the new ancestors may turn this subtree on or off, and the callbacks
    // should see the finished links and placement.
    e.RefreshHierarchy(go);
}

// ---- Engine internals ------------------------------------------------------

GameObject* Engine::Impl::NewObject(const std::string& name, Scene* scene, const TypeInfo* transformType,
                                     bool awaken) {
    GameObject* go = world.Adopt(std::unique_ptr<GameObject>(new GameObject()));
    go->m_name = name;
    go->m_scene = scene;
    const TypeInfo& tt = transformType ? *transformType : Transform::StaticType();
    auto t = tt.factory ? tt.factory() : std::make_unique<Transform>();
    // Attached before any other component, so the transform is the first entry in m_components.
    go->m_transform = static_cast<Transform*>(Attach(go, std::move(t)));
    // Linked into the scene before the awaken step, so Awake already finds the object in the root
    // list.
    if (scene) scene->m_roots.push_back(go);
    if (awaken) {
        go->m_inHierarchy = ShouldBeInHierarchy(go);
        if (go->m_inHierarchy) Awaken(go->m_transform);
    }
    return go;
}

Component* Engine::Impl::Attach(GameObject* go, std::unique_ptr<Component> c) {
    Component* raw = world.Adopt(std::move(c));
    raw->m_gameObject = go;
    // Numbers only grow. They break ties in InsertSorted, and RefreshHierarchy compares them to
    // notice components created during its walk.
    raw->m_sequence = ++sequence;
    go->m_components.push_back(raw);
    return raw;
}

// State 1 blocks a second entry while Awake is running. The enabled flag is read only after Awake,
// so a component that disables itself there never gets OnEnable from this call.
void Engine::Impl::Awaken(Component* c) {
    if (c->m_awakeState != 0) return;
    c->m_awakeState = 1;
    Guard("Awake", [&] { c->Awake(); });
    c->m_awakeState = 2;
    if (c->m_enabled && c->m_gameObject->m_inHierarchy && !c->m_destroyPending) RunEnable(c);
}

void Engine::Impl::RunEnable(Component* c) {
    if (c->m_live) return;
    // Set before the callback, so a component that disables itself inside OnEnable still gets its
    // matching OnDisable. The start queued below is then skipped by FlushStarts, as the component
    // is no longer live.
    c->m_live = true;
    Guard("OnEnable", [&] { c->OnEnable(); });
    QueueStart(c);
}

void Engine::Impl::RunDisable(Component* c) {
    if (!c->m_live) return;
    c->m_live = false;
    Guard("OnDisable", [&] { c->OnDisable(); });
}

void Engine::Impl::QueueStart(Component* c) {
    if (c->m_started || c->m_startQueued) return;
    c->m_startQueued = true;
    pendingStarts.push_back(c);
}

// Keeps a list sorted by execution order, then creation order. With entries (0,5), (0,9) and
// (10,2), a new (0,7) goes between the first two.
void Engine::Impl::InsertSorted(std::vector<Component*>& list, Component* c) {
    auto key = [](const Component* x) { return std::make_pair(x->GetType().executionOrder, x->m_sequence); };
    auto it = std::upper_bound(list.begin(), list.end(), c,
                               [&](const Component* a, const Component* b) { return key(a) < key(b); });
    list.insert(it, c);
}

void Engine::Impl::FlushStarts() {
    // Start may create or enable other components, which queue into the emptied pendingStarts;
    // looping starts them in the same flush. The handles skip components freed in the meantime.
    while (!pendingStarts.empty()) {
        std::vector<Handle<Component>> batch;
        batch.swap(pendingStarts);
        for (const auto& h : batch) {
            Component* c = h.get();
            if (!c) continue;
            c->m_startQueued = false;
            // Re-queued by its next enable when it is not live now.
            if (c->m_started || !c->m_live || c->m_destroyPending) continue;
            c->m_started = true;
            const TypeInfo& t = c->GetType();
            if (t.hasUpdate) InsertSorted(updates, c);
            if (t.hasFixedUpdate) InsertSorted(fixedUpdates, c);
            if (t.hasLateUpdate) InsertSorted(lateUpdates, c);
            // Lets RemoveFromLists ignore components that were never listed. Disabling does not
            // clear it, because RunDisable leaves the component in its lists.
            c->m_inUpdateLists = t.hasUpdate || t.hasFixedUpdate || t.hasLateUpdate;
            Guard("Start", [&] { c->Start(); });
        }
    }
}

void Engine::Impl::SetInHierarchy(GameObject* go, bool value) {
    go->m_inHierarchy = value;
    // A copy, since the callbacks below may add components to the object and reallocate its list.
    std::vector<Component*> comps = go->m_components;
    for (Component* c : comps) {
        if (value) {
            if (c->m_awakeState == 0) Awaken(c);
            else if (c->m_enabled && c->m_awakeState == 2) RunEnable(c);
        } else {
            RunDisable(c);
            StopRoutinesOf(c);
        }
        // For example, OnEnable may call SetActive(false). The nested refresh has then already
        // disabled the live components, and carrying on would enable the rest on an inactive
        // object.
        if (go->m_inHierarchy != value) return;  // a callback flipped it back
    }
}

void Engine::Impl::RefreshHierarchy(GameObject* root) {
    // An enable step may make objects under a part of the tree the walk has
    // not reached yet; they miss the walk's snapshot, so the walk runs again
    // while new components keep appearing (bounded, in case steps keep making).
    const Handle<GameObject> top(root);
    for (int pass = 0; pass < 8 && top.get(); ++pass) {
        const uint64_t before = sequence;
        std::vector<Handle<GameObject>> order;
        std::vector<GameObject*> tmp;
        PreOrder(top.get(), tmp);
        for (GameObject* o : tmp) order.emplace_back(o);
        for (const auto& h : order) {
            GameObject* go = h.get();
            if (!go) continue;
            bool should = ShouldBeInHierarchy(go);
            // An object waiting for destruction may still be switched off, but is not switched on
            // again.
            if (go->m_destroyPending && should) should = go->m_inHierarchy;
            if (should != go->m_inHierarchy) SetInHierarchy(go, should);
        }
        if (sequence == before) break;
    }
}

void Engine::Impl::RemoveFromLists(Component* c) {
    // Only recorded here; CompactLists later drops all recorded pointers in one pass per list. It
    // compares pointer values without following them, so it can run after the components are
    // freed.
    if (c->m_inUpdateLists) freedComponents.insert(c);
    c->m_inUpdateLists = false;
}

void Engine::Impl::CompactLists() {
    if (freedComponents.empty()) return;
    auto drop = [&](std::vector<Component*>& list) {
        list.erase(std::remove_if(list.begin(), list.end(), [&](Component* c) { return freedComponents.count(c) > 0; }),
                   list.end());
    };
    drop(updates);
    drop(fixedUpdates);
    drop(lateUpdates);
    freedComponents.clear();
}

void Engine::Impl::DestroyComponentNow(Component* c) {
    GameObject* go = c->m_gameObject;
    RunDisable(c);
    // A component whose Awake never finished gets no OnDestroy, so the two stay paired.
    if (c->m_awakeState == 2) Guard("OnDestroy", [&] { c->OnDestroy(); });
    StopRoutinesOf(c);
    auto& list = go->m_components;
    list.erase(std::remove(list.begin(), list.end(), c), list.end());
    RemoveFromLists(c);
    world.Free(c);
}

// Works in phases: disable everything, run every due OnDestroy, unlink the roots, then free.
// During OnDestroy the other doomed objects therefore still exist. Handles are used throughout
// because callbacks can free objects early.
void Engine::Impl::DestroyMany(const std::vector<GameObject*>& roots) {
    std::vector<GameObject*> all;
    for (GameObject* r : roots) PreOrder(r, all);
    std::vector<Handle<GameObject>> handles(all.begin(), all.end());
    std::vector<Handle<GameObject>> rootHandles(roots.begin(), roots.end());
    // Marks the whole subtree, so later Destroy calls on its objects are ignored and
    // RefreshHierarchy will not turn them back on.
    for (GameObject* o : all) o->m_destroyPending = true;
    for (const auto& h : handles) {
        if (GameObject* o = h.get()) {
            // Cleared before the callbacks, so a SetEnabled(true) made inside one changes the flag
            // without running OnEnable.
            o->m_inHierarchy = false;
            std::vector<Component*> comps = o->m_components;
            for (Component* c : comps) {
                RunDisable(c);
                StopRoutinesOf(c);
            }
        }
    }
    for (const auto& h : handles) {
        if (GameObject* o = h.get()) {
            std::vector<Component*> comps = o->m_components;
            for (Component* c : comps)
                if (c->m_awakeState == 2) {
                    // An object can be listed twice when one root lies below another. Changing the
                    // state first keeps OnDestroy from running again on the second visit.
                    c->m_awakeState = 3;  // destroy step ran
                    Guard("OnDestroy", [&] { c->OnDestroy(); });
                }
        }
    }
    UnlinkSceneRoots(rootHandles);
    for (const auto& rh : rootHandles) {
        // Empty when the root was already freed as part of another root's tree.
        GameObject* r = rh.get();
        if (!r) continue;
        if (Transform* p = r->m_transform->m_parent) {
            auto& c = p->m_children;
            // The parent may outlive this child, so its list must not keep a pointer to the freed
            // transform.
            c.erase(std::remove(c.begin(), c.end(), r->m_transform), c.end());
            r->m_transform->m_parent = nullptr;
        }
        FreeTree(r);
    }
}

// Taking each root out on its own made unloading a large scene quadratic.
void Engine::Impl::UnlinkSceneRoots(const std::vector<Handle<GameObject>>& roots) {
    std::vector<Scene*> touched;
    for (const auto& h : roots) {
        GameObject* r = h.get();
        // Roots with a parent are not in a scene's root list; DestroyMany unlinks those itself.
        // The mark also filters out duplicates.
        if (!r || r->m_transform->m_parent || !r->m_scene || r->m_leavingRoots) continue;
        r->m_leavingRoots = true;
        if (std::find(touched.begin(), touched.end(), r->m_scene) == touched.end()) touched.push_back(r->m_scene);
    }
    for (Scene* s : touched) std::erase_if(s->m_roots, [](const GameObject* g) { return g->m_leavingRoots; });
    for (const auto& h : roots)
        if (GameObject* r = h.get()) r->m_leavingRoots = false;
}

void Engine::Impl::FreeTree(GameObject* root) {
    // Children reparented away by a callback survive; free what is still below.
    std::vector<GameObject*> below;
    PreOrder(root, below);
    // Reverse pre-order frees descendants before their ancestors.
    for (auto it = below.rbegin(); it != below.rend(); ++it) {
        GameObject* o = *it;
        for (Component* c : o->m_components) {
            StopRoutinesOf(c);  // none left in practice; a freed host must not stay linked
            RemoveFromLists(c);
            world.Free(c);
        }
        o->m_components.clear();
        world.Free(o);
    }
}

void Engine::Impl::ProcessDestroys() {
    // OnDisable and OnDestroy may request more destruction. Those requests land in the
    // swapped-out, now empty queues and are handled by another round before this returns.
    while (!destroyObjects.empty() || !destroyComponents.empty()) {
        std::vector<Handle<Component>> comps;
        comps.swap(destroyComponents);
        for (const auto& h : comps)
            if (Component* c = h.get()) DestroyComponentNow(c);
        std::vector<Handle<GameObject>> objs;
        objs.swap(destroyObjects);
        for (const auto& h : objs)
            if (GameObject* o = h.get()) DestroyNow(o);
    }
    // Runs once after all rounds, so the update lists are scanned a single time however many
    // components went.
    CompactLists();
}

}  // namespace engine
