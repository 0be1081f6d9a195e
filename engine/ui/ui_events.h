#pragma once
// UI events: listener lists, scene-bound calls, pointer handlers and the UI
// event system (hit test, dispatch, drawing order).
#include <array>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/ui_rect.h"

namespace engine {

class Graphic;
class Canvas;
class InputField;
class LayoutController;

// ---- callable methods -------------------------------------------------------
// Scene-bound listeners name a method on a component of the target object.
// Component types declare the methods scenes may call, usually inside their
// ENGINE_REGISTER body:
//
//   ENGINE_REGISTER(ShopPanel) {
//       DeclareMethod(t, "OnClick_Buy", &ShopPanel::OnClick_Buy);
//   }
//
// A method takes no argument or one bool, int, float or std::string; the
// argument comes from the call's "arg" or, without one, from the event.
class MethodRegistry {
public:
    // Runs the method on `target` (already known to be of the declaring
    // type); `arg` may be null. False when the argument does not fit.
    using Invoker = std::function<bool(Component* target, const Json* arg)>;
    struct Entry {
        std::function<bool(const Component*)> accepts;
        Invoker invoke;
    };
    static MethodRegistry& Instance();
    void Add(const std::string& method, Entry entry);
    // First entry of that name whose type the component is.
    const Entry* Find(const Component* target, const std::string& method) const;
    bool Has(const std::string& method) const { return m_entries.count(method) > 0; }

private:
    std::map<std::string, std::vector<Entry>> m_entries;
};

namespace detail {
template <class A>
bool JsonArg(const Json* j, A& out) {
    if (!j) return false;
    try {
        if constexpr (std::is_same_v<A, bool>) {
            if (!j->is_boolean()) return false;
        } else if constexpr (std::is_arithmetic_v<A>) {
            if (!j->is_number()) return false;
        } else {
            if (!j->is_string()) return false;
        }
        out = j->get<A>();
        return true;
    } catch (...) {
        return false;
    }
}
template <class T>
MethodRegistry::Entry MethodEntry() {
    MethodRegistry::Entry e;
    e.accepts = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
    return e;
}
}  // namespace detail

// `method` may be declared by T or a base of it.
template <class T, class C>
void DeclareMethod(TypeBuilder<T>&, const std::string& name, void (C::*method)()) {
    static_assert(std::is_base_of_v<C, T>, "the method must belong to the declared type or a base");
    auto e = detail::MethodEntry<T>();
    e.invoke = [method](Component* c, const Json*) {
        C* target = dynamic_cast<T*>(c);
        (target->*method)();
        return true;
    };
    MethodRegistry::Instance().Add(name, std::move(e));
}
template <class T, class C, class A>
void DeclareMethod(TypeBuilder<T>&, const std::string& name, void (C::*method)(A)) {
    using Arg = std::remove_cvref_t<A>;
    static_assert(std::is_base_of_v<C, T>, "the method must belong to the declared type or a base");
    static_assert(std::is_same_v<Arg, bool> || std::is_same_v<Arg, int> || std::is_same_v<Arg, float> ||
                      std::is_same_v<Arg, std::string>,
                  "scene-callable methods take no argument or one bool, int, float or std::string");
    auto e = detail::MethodEntry<T>();
    e.invoke = [method](Component* c, const Json* arg) {
        Arg a{};
        if (!detail::JsonArg(arg, a)) return false;
        C* target = dynamic_cast<T*>(c);
        (target->*method)(a);
        return true;
    };
    MethodRegistry::Instance().Add(name, std::move(e));
}

// A scene-bound listener: {"target": {"ref": path}, "method": "Name"},
// optionally "type" (a component type name, to pick among several) and "arg".
struct PersistentCall {
    Handle<GameObject> target;
    std::string method;
    std::string type;
    Json arg;  // null: none
    // Runs the call; `dynamicArg` is the event's own argument, if any.
    void Invoke(const Json* dynamicArg) const;
};

template <>
struct FieldTraits<PersistentCall> {
    static void Read(PersistentCall& v, const Json& j, LoadContext& ctx);
    static Json Write(const PersistentCall& v);
    static void Copy(const PersistentCall& s, PersistentCall& d, const CloneContext& ctx);
};

namespace detail {
// Guards one listener call: an exception is logged and the others still run.
void RunListener(const char* what, const std::function<void()>& call);
template <class... Args>
std::optional<Json> DynamicArg(const Args&... args) {
    if constexpr (sizeof...(Args) == 1) {
        using A = std::remove_cvref_t<std::tuple_element_t<0, std::tuple<Args...>>>;
        if constexpr (std::is_same_v<A, bool> || std::is_arithmetic_v<A> || std::is_same_v<A, std::string>)
            return Json(std::get<0>(std::tie(args...)));
    }
    return std::nullopt;
}
}  // namespace detail

// ---- Event ---------------------------------------------------------------------
// Listeners run in order: scene-bound calls first, then listeners added in
// code in the order they were added. An invocation runs the listeners present
// when it began: one removed meanwhile still runs this time, one added
// meanwhile runs from the next invocation, so a listener may remove itself
// (or all) safely. Clones copy the scene-bound calls only.
template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;
    using Id = uint64_t;

    Id AddListener(Listener listener) {
        auto e = std::make_shared<Entry>();
        e->id = ++m_counter;
        e->call = std::move(listener);
        m_listeners.push_back(e);
        return e->id;
    }
    // A member of a component; the call is skipped once the component is gone,
    // and RemoveListener(component, method) removes it.
    template <class T, class M>
    Id AddListener(T* component, M method) {
        Handle<Component> h(static_cast<Component*>(component));
        Id id = AddListener([h, method](Args... args) {
            if (auto* c = h.get()) (static_cast<T*>(c)->*method)(args...);
        });
        m_listeners.back()->key = KeyOf(component, method);
        return id;
    }
    void RemoveListener(Id id) {
        std::erase_if(m_listeners, [id](const auto& e) { return e->id == id; });
    }
    template <class T, class M>
    void RemoveListener(T* component, M method) {
        auto key = KeyOf(component, method);
        std::erase_if(m_listeners, [&](const auto& e) { return e->key && *e->key == key; });
    }
    void RemoveAllListeners() { m_listeners.clear(); }
    int listenerCount() const { return static_cast<int>(m_listeners.size()); }

    std::vector<PersistentCall>& persistentCalls() { return m_persistent; }
    const std::vector<PersistentCall>& persistentCalls() const { return m_persistent; }

    void Invoke(Args... args) {
        if (!m_persistent.empty()) {
            std::optional<Json> dyn = detail::DynamicArg(args...);
            std::vector<PersistentCall> calls = m_persistent;
            for (const PersistentCall& pc : calls) pc.Invoke(dyn ? &*dyn : nullptr);
        }
        if (m_listeners.empty()) return;
        auto snapshot = m_listeners;
        for (const auto& e : snapshot)
            detail::RunListener("event listener", [&] { e->call(args...); });
    }

private:
    using Key = std::pair<const void*, std::array<unsigned char, 16>>;
    struct Entry {
        Id id = 0;
        Listener call;
        std::optional<Key> key;
    };
    template <class T, class M>
    static Key KeyOf(T* component, M method) {
        static_assert(sizeof(M) <= 16, "member pointer too large");
        Key k{static_cast<const void*>(static_cast<const Component*>(component)), {}};
        std::memcpy(k.second.data(), &method, sizeof(M));
        return k;
    }

    std::vector<PersistentCall> m_persistent;
    std::vector<std::shared_ptr<Entry>> m_listeners;
    Id m_counter = 0;
};

// Event fields in scenes: the list of scene-bound calls.
template <class... Args>
struct FieldTraits<Event<Args...>> {
    static void Read(Event<Args...>& v, const Json& j, LoadContext& ctx) {
        FieldTraits<std::vector<PersistentCall>>::Read(v.persistentCalls(), j, ctx);
    }
    static Json Write(const Event<Args...>& v) { return FieldTraits<std::vector<PersistentCall>>::Write(v.persistentCalls()); }
    static void Copy(const Event<Args...>& s, Event<Args...>& d, const CloneContext& ctx) {
        FieldTraits<std::vector<PersistentCall>>::Copy(s.persistentCalls(), d.persistentCalls(), ctx);
    }
};

// ---- pointer events -------------------------------------------------------------

struct PointerEventData {
    Vector2 position;       // screen pixels now
    Vector2 delta;          // movement since the last event pass
    Vector2 pressPosition;  // where the press began
    Handle<GameObject> pointerCurrentRaycast;  // topmost graphic's object under the pointer
    Handle<GameObject> rawPointerPress;        // the graphic's object hit at the press
    Handle<GameObject> pointerPress;           // receives up and click (null once a drag took over)
    Handle<GameObject> pointerDrag;            // receives drag events; a begin-drag handler may hand it on
    bool dragging = false;
    bool eligibleForClick = false;
    int clickCount = 0;
    bool used = false;
    void Use() { used = true; }
};

// Handler interfaces. A component takes an event by deriving from the
// interface (multiple inheritance: these are not objects). Only enabled
// components on active objects count. An event goes to the nearest object
// upward from the hit that has a handler for it, and there to every such
// component in order. Deriving DragHandler (even with an empty OnDrag) makes
// an element keep drags from the scroll views above it.
class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};
class BeginDragHandler {
public:
    virtual ~BeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};
class EndDragHandler {
public:
    virtual ~EndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};
class DropHandler {
public:
    virtual ~DropHandler() = default;
    virtual void OnDrop(PointerEventData& data) = 0;
};

// Sends an event to the handlers on one object; true when there was one.
// Game code uses these to hand a drag on to a parent scroll view.
template <class H>
bool ExecuteOn(GameObject* target, PointerEventData& data, void (H::*method)(PointerEventData&));
// The nearest object at or above `from` with an enabled handler of that kind.
template <class H>
GameObject* FindHandler(GameObject* from);
// ExecuteOn the nearest handler upward; returns the object that took it.
template <class H>
GameObject* ExecuteUpward(GameObject* from, PointerEventData& data, void (H::*method)(PointerEventData&)) {
    GameObject* go = FindHandler<H>(from);
    if (go) ExecuteOn<H>(go, data, method);
    return go;
}

namespace detail {
bool IsLiveHandler(const Component* c);
void GuardHandler(const char* what, const std::function<void()>& call);
}  // namespace detail

template <class H>
GameObject* FindHandler(GameObject* from) {
    for (GameObject* go = from; go;) {
        for (Component* c : go->components())
            if (dynamic_cast<H*>(c) && detail::IsLiveHandler(c)) return go;
        Transform* p = go->transform()->parent();
        go = p ? p->gameObject() : nullptr;
    }
    return nullptr;
}

template <class H>
bool ExecuteOn(GameObject* target, PointerEventData& data, void (H::*method)(PointerEventData&)) {
    if (!target) return false;
    std::vector<Handle<Component>> handlers;
    for (Component* c : target->components())
        if (dynamic_cast<H*>(c)) handlers.emplace_back(c);
    bool any = false;
    for (const auto& h : handlers) {
        Component* c = h.get();
        if (!c || !detail::IsLiveHandler(c)) continue;
        any = true;
        H* handler = dynamic_cast<H*>(c);
        detail::GuardHandler("pointer event", [&] { (handler->*method)(data); });
    }
    return any;
}

// ---- drawing order --------------------------------------------------------------

// One graphic as the drawing layer sees it.
struct UIDrawItem {
    Graphic* graphic = nullptr;      // Image, RawImage or Text: read the rest from it
    Canvas* canvas = nullptr;        // the canvas it draws with
    std::array<Vector2, 4> corners;  // screen pixels: bottom-left, top-left, top-right, bottom-right
    Rect screenRect;                 // bounds of the corners
    Vector2 centre;                  // the same quad as centre, size and rotation
    Vector2 size;                    // negative on a mirrored axis
    float rotation = 0.0f;           // degrees counter-clockwise
    Color color;                     // graphic colour x widget tint x canvas-group alpha
    std::optional<Rect> clip;        // viewport or mask clip in screen pixels
};

// ---- the UI event system ---------------------------------------------------------
// Registered for every engine (system order 100). Per frame: the UI-events
// phase turns the input snapshot into pointer events (after placing canvases
// and rebuilding dirty layouts, so hits land where the player sees things);
// the draw phase rebuilds dirty layouts before drawing. A drawing system
// registers after it, or calls RebuildDirtyLayouts() itself first (cheap when
// nothing changed).
class UISystem final : public EngineSystem {
public:
    UISystem();
    ~UISystem() override;
    // The running engine's UI system, or null without an engine.
    static UISystem* Current();

    void OnPhase(Phase phase) override;
    std::optional<Vector2> ScreenPointOf(GameObject* object) override;
    std::optional<bool> IsOverUI(Vector2 screenPoint) override;
    bool TypeInto(GameObject* object, const std::string& text) override;

    // The object of the topmost raycast-target graphic under the point, or null.
    GameObject* Raycast(Vector2 screenPoint);
    // One pointer pass: press, move and release flags as the input snapshot has them.
    void ProcessPointer(bool down, bool held, bool up, Vector2 position);
    bool pointerPressed() const { return m_pressed; }
    const PointerEventData& pointerData() const { return m_data; }

    // Canvases that draw on their own, in drawing order.
    std::vector<Canvas*> CanvasesInDrawOrder();
    // A canvas's graphics in drawing order (later = on top).
    std::vector<UIDrawItem> CollectGraphics(Canvas* canvas);
    // Places root canvases over the current screen.
    void RefreshCanvases();

    // Layouts (engine/ui_layout.h).
    void RebuildDirtyLayouts();
    void MarkLayoutDirty(RectTransform* rect);
    void Register(LayoutController* c);
    void Unregister(LayoutController* c);
    void Register(Canvas* c);
    void Unregister(Canvas* c);

    // The input field receiving keyboard text (after a tap on it), or null.
    InputField* focusedInput() const;
    void Focus(InputField* field);

private:
    void Press(Vector2 p);
    void Move(Vector2 p);
    void Release(Vector2 p);
    void FeedKeyboard();

    PointerEventData m_data;
    bool m_pressed = false;
    Engine* m_engine = nullptr;
    std::vector<Handle<Canvas>> m_canvases;
    std::vector<Handle<Component>> m_layoutControllers;
    Handle<Component> m_focused;
};

// Shorthand for UISystem::Current()->CollectGraphics(canvas); empty without a system.
std::vector<UIDrawItem> GraphicsInDrawingOrder(Canvas* canvas);

}  // namespace engine
