// Listener lists, scene-bound calls, and the UI event system: hit test,
// pointer dispatch, drawing order and layout upkeep.
#include "engine/ui/ui_events.h"

#include <algorithm>

#include "engine/core/engine_impl.h"
#include "engine/text/text.h"
#include "engine/ui/ui.h"

namespace engine {

// ---- callable methods ------------------------------------------------------------

MethodRegistry& MethodRegistry::Instance() {
    // Built on the first call, so even a registration that runs during static initialisation finds
    // a constructed registry.
    static MethodRegistry r;
    return r;
}

// Entries under one name pile up in the order they were added, and Find relies on that order when
// several of them accept the same component.
void MethodRegistry::Add(const std::string& method, Entry entry) { m_entries[method].push_back(std::move(entry)); }

// Looks up the name first, then asks each entry whether it accepts this component. The first to
// accept wins, so of two entries that both fit, the one added earlier is used. Returns null when
// the name is unknown or no entry fits.
const MethodRegistry::Entry* MethodRegistry::Find(const Component* target, const std::string& method) const {
    auto it = m_entries.find(method);
    if (it == m_entries.end()) return nullptr;
    for (const Entry& e : it->second)
        if (e.accepts(target)) return &e;
    return nullptr;
}

// Calls the method on the first component of the target that has it, in component order. A stored
// argument takes precedence over the one the event passes in. Unknown types, missing methods and
// unfit arguments are logged rather than thrown.
void PersistentCall::Invoke(const Json* dynamicArg) const {
    GameObject* go = target.get();
    if (!go) return;  // the target is gone: nothing to call
    // An empty type means that a component of whatever type may answer. A named type also admits
    // types derived from it, through the IsA test in the loop.
    const TypeInfo* only = type.empty() ? nullptr : TypeRegistry::Instance().Find(type);
    if (!type.empty() && !only) {
        Debug::LogError("Scene-bound call '" + method + "': unknown component type '" + type + "'");
        return;
    }
    const MethodRegistry& reg = MethodRegistry::Instance();
    std::vector<Handle<Component>> comps(go->components().begin(), go->components().end());
    for (const auto& h : comps) {
        Component* c = h.get();
        if (!c || (only && !c->GetType().IsA(*only))) continue;
        const MethodRegistry::Entry* e = reg.Find(c, method);
        if (!e) continue;
        // Can still be null, when the scene stores no argument and the event passes none; the
        // entry then decides whether it can do without.
        const Json* a = arg.is_null() ? dynamicArg : &arg;
        // Starts as true so that a call that breaks off before the assignment is not also reported
        // as an argument mismatch.
        bool ok = true;
        detail::RunListener("scene-bound call", [&] { ok = e->invoke(c, a); });
        if (!ok)
            Debug::LogError("Scene-bound call '" + method + "' on '" + go->name() + "': the argument " +
                            (a ? a->dump() : std::string("(none)")) + " does not fit");
        // One component is enough: the search ends here even when the argument did not fit, and
        // later components with the same method are not tried.
        return;
    }
    Debug::LogError("Scene-bound call: '" + go->name() + "' has no component with a method '" + method + "'");
}

void FieldTraits<PersistentCall>::Read(PersistentCall& v, const Json& j, LoadContext& ctx) {
    // The method name is the one part that cannot be left out. Without it the value is left as it
    // was and nothing else is read.
    if (!j.is_object() || !j.contains("method") || !j["method"].is_string()) {
        detail::WrongShape(ctx, j, "{\"target\": {\"ref\": path}, \"method\": name}");
        return;
    }
    v.method = j["method"].get<std::string>();
    if (j.contains("type") && j["type"].is_string()) v.type = j["type"].get<std::string>();
    if (j.contains("arg")) v.arg = j["arg"];
    if (j.contains("target")) FieldTraits<Handle<GameObject>>::Read(v.target, j["target"], ctx);
    else ctx.Error("scene-bound call '" + v.method + "' has no target");
    // Checks the name alone. Whether the target really carries a component with this method is
    // found out in Invoke, and the call is kept despite the error.
    if (!MethodRegistry::Instance().Has(v.method))
        ctx.Error("no component type declares a callable method '" + v.method + "'");
}

Json FieldTraits<PersistentCall>::Write(const PersistentCall& v) {
    // Mirrors Read: type and argument are written only when set, so an argument of JSON null comes
    // back as no stored argument.
    Json j{{"target", FieldTraits<Handle<GameObject>>::Write(v.target)}, {"method", v.method}};
    if (!v.type.empty()) j["type"] = v.type;
    if (!v.arg.is_null()) j["arg"] = v.arg;
    return j;
}

void FieldTraits<PersistentCall>::Copy(const PersistentCall& s, PersistentCall& d, const CloneContext& ctx) {
    FieldTraits<Handle<GameObject>>::Copy(s.target, d.target, ctx);
    d.method = s.method;
    d.type = s.type;
    d.arg = s.arg;
}

// With an engine running, the call goes through its Guard; without one it is made directly, and an
// exception reaches the caller.
void detail::RunListener(const char* what, const std::function<void()>& call) {
    if (Engine::CurrentOrNull()) CurrentImpl().Guard(what, call);
    else call();
}

bool detail::IsLiveHandler(const Component* c) { return c->isActiveAndEnabled(); }

void detail::GuardHandler(const char* what, const std::function<void()>& call) { RunListener(what, call); }

// ---- the system ------------------------------------------------------------------------

namespace {
// The system constructed last, kept so that Current need not ask the engine. It may belong to
// another engine, so Current checks the owner before using it.
UISystem* g_ui = nullptr;
// The comma expression runs the registration for its side effect while this constant is
// initialised; the value itself is just true.
[[maybe_unused]] const bool g_uiRegistered =
    (RegisterSystemFactory(100, [] { return std::unique_ptr<EngineSystem>(new UISystem()); }), true);

// Distance from the press position, in screen units, at which a press turns into a drag.
constexpr float kDragThreshold = 10.0f;

// Hierarchy position: scene order (the survivors' scene last, as it lists
// after the loaded scenes), then sibling indices from the root down.
std::vector<int> HierarchyKey(const GameObject* go) {
    std::vector<int> key;
    // Collected from the object up to the root and turned round at the end. The second child
    // (index 1) of the root with index 3 in the first scene pushes 1, 3, 0 and ends as 0, 3, 1.
    // Compared element by element, a parent's 0, 3 sorts before it, so parents come before their
    // children.
    for (const Transform* t = go->transform(); t; t = t->parent()) key.push_back(t->GetSiblingIndex());
    int scene = 0;
    if (Engine* e = Engine::CurrentOrNull()) {
        auto scenes = e->loadedScenes();
        auto it = std::find(scenes.begin(), scenes.end(), go->scene());
        // A scene that is not in the list gets the index one past the last.
        scene = static_cast<int>(it - scenes.begin());
        if (go->scene() && go->scene()->name() == "DontDestroyOnLoad") scene = static_cast<int>(scenes.size());
    }
    key.push_back(scene);
    std::reverse(key.begin(), key.end());
    return key;
}

// No value in `a` means unclipped, so the result is `b` itself. Rects that do not meet give a zero
// size instead of a negative one: x ranges 0 to 10 and 20 to 30 give x0 = 20, x1 = 10 and width 0.
std::optional<Rect> Intersect(const std::optional<Rect>& a, const Rect& b) {
    if (!a) return b;
    float x0 = std::max(a->xMin(), b.xMin()), y0 = std::max(a->yMin(), b.yMin());
    float x1 = std::min(a->xMax(), b.xMax()), y1 = std::min(a->yMax(), b.yMax());
    return Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// World placement of a node as a 3 x 4 matrix (columns: x, y, z axes and the
// origin), composed once per node while a canvas is walked instead of
// walking up the hierarchy for every point.
struct Affine {
    float m[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};

    // Same products as Quaternion * Vector3, so results agree with TransformPoint.
    static Affine Local(const Transform* t) {
        // Expects a unit quaternion, since the diagonal is formed as one minus the squared terms
        // without dividing by the length.
        const Quaternion q = t->localRotation();
        const Vector3 s = t->localScale(), p = t->localPosition();
        const float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
        const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2, xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
        const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
        const float r[3][3] = {{1.0f - (yy + zz), xy - wz, xz + wy}, {xy + wz, 1.0f - (xx + zz), yz - wx}, {xz - wy, yz + wx, 1.0f - (xx + yy)}};
        Affine a;
        for (int i = 0; i < 3; ++i) {
            // Scaling the columns of the rotation means scale is applied first, then rotation,
            // then the position in the last column.
            a.m[i][0] = r[i][0] * s.x;
            a.m[i][1] = r[i][1] * s.y;
            a.m[i][2] = r[i][2] * s.z;
        }
        a.m[0][3] = p.x;
        a.m[1][3] = p.y;
        a.m[2][3] = p.z;
        return a;
    }
    // Climbs to the root by recursion. The walks need this for the canvas alone; below it, Examine
    // multiplies the parent's stored matrix by one local matrix.
    static Affine World(const Transform* t) {
        Affine local = Local(t);
        return t->parent() ? World(t->parent()) * local : local;
    }
    Affine operator*(const Affine& b) const {
        Affine o;
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 4; ++j)
                o.m[i][j] = m[i][0] * b.m[0][j] + m[i][1] * b.m[1][j] + m[i][2] * b.m[2][j];
            // The matrix has an implied last row of 0 0 0 1, so the left origin is added to the
            // last column alone. A parent at x = 100 with scale 2 and a child at x = 5 give 2 * 5
            // + 100 = 110.
            o.m[i][3] += m[i][3];
        }
        return o;
    }
    // The points lie in the node's own plane, z = 0, so the third column drops out; the depth of
    // the result is not needed on screen.
    Vector2 Apply(float x, float y) const { return {m[0][0] * x + m[0][1] * y + m[0][3], m[1][0] * x + m[1][1] * y + m[1][3]}; }
    // The screen point in the local plane, as RectTransform::ScreenToLocal.
    bool Solve(Vector2 p, Vector2& out) const {
        // Determinant of the x and y part. It is zero when a node is scaled to nothing or turned
        // edge-on, and then no single local point belongs to a screen point. The test is written
        // as a negated comparison so that NaN fails it too.
        const double det = static_cast<double>(m[0][0]) * m[1][1] - static_cast<double>(m[1][0]) * m[0][1];
        if (!(std::fabs(det) > 1e-12) || !std::isfinite(det)) return false;
        const double dx = static_cast<double>(p.x) - m[0][3], dy = static_cast<double>(p.y) - m[1][3];
        // Cramer's rule for the two unknowns. With scale 2, origin (100, 50) and the point (110,
        // 60), det is 4 and both differences are 10, so the local point is (10 * 2 / 4, 2 * 10 /
        // 4) = (5, 5).
        out = {static_cast<float>((dx * m[1][1] - dy * m[0][1]) / det), static_cast<float>((m[0][0] * dy - m[1][0] * dx) / det)};
        return std::isfinite(out.x) && std::isfinite(out.y);
    }
    std::array<Vector2, 4> Corners(const Rect& r) const {
        // Goes round the rect starting at its minimum corner, so neighbouring entries share an
        // edge, even after rotation.
        return {Apply(r.xMin(), r.yMin()), Apply(r.xMin(), r.yMax()), Apply(r.xMax(), r.yMax()), Apply(r.xMax(), r.yMin())};
    }
};

// Smallest upright rect around the corners. For a rotated node it is larger than the node: a 10 by
// 10 square turned by 45 degrees gives about 14.1 by 14.1. Clips are built from this, so a rotated
// mask clips to its box and not to its tilted outline.
Rect Bounds(const std::array<Vector2, 4>& c) {
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vector2& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// What a node passes down to its subtree while a canvas is walked.
struct WalkState {
    // No value means that nothing clips so far, which differs from an empty rect that clips
    // everything.
    std::optional<Rect> clip;
    float alpha = 1.0f;
    bool blocks = true;
    Affine world;      // the node's world placement
    // In the node's local coordinates; `world` takes it to the screen.
    Rect rect;         // the node's rect (zero-size for a plain transform)
    bool hasRect = false;
};

// One node's contribution: its graphics, the state they are drawn with, and
// the state its children start from.
struct NodeInfo {
    // Inline room for four graphics spares an allocation per node. Slots from graphicCount on are
    // uninitialised and must not be read.
    Graphic* graphics[4];
    int graphicCount = 0;
    std::vector<Graphic*> moreGraphics;  // a crowded object, rarely
    WalkState own;                       // children start from this too...
    std::optional<Rect> childClip;       // ...with this clip when the node clips
    bool clips = false;
    // The node and its whole subtree are left out. The other fields may then be half filled, so
    // callers test this first.
    bool skip = false;

    void Add(Graphic* g) {
        if (graphicCount < 4) graphics[graphicCount++] = g;
        else moreGraphics.push_back(g);
    }
    template <class F>
    void ForEach(F&& f) const {
        for (int i = 0; i < graphicCount; ++i) f(graphics[i]);
        for (Graphic* g : moreGraphics) f(g);
    }
    template <class F>
    Graphic* FindBackward(F&& f) const {
        // Exact reverse of ForEach: the overflow list holds the graphics added last, so it is
        // searched first.
        for (auto it = moreGraphics.rbegin(); it != moreGraphics.rend(); ++it)
            if (f(*it)) return *it;
        for (int i = graphicCount - 1; i >= 0; --i)
            if (f(graphics[i])) return graphics[i];
        return nullptr;
    }
};

struct UITypes {
    const TypeInfo *canvas, *graphic, *group, *scroll, *mask, *rectMask, *rect;
    static const UITypes& Get() {
        // The type pointers are fetched once, and Examine then compares plain pointers for each
        // component.
        static const UITypes t{&Canvas::StaticType(), &Graphic::StaticType(), &CanvasGroup::StaticType(),
                               &ScrollRect::StaticType(), &Mask::StaticType(), &RectMask2D::StaticType(),
                               &RectTransform::StaticType()};
        return t;
    }
};

// `parent` is the parent's state, or null at the canvas itself.
void Examine(Transform* t, const WalkState* parent, std::vector<Transform*>& viewports, NodeInfo& n) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) {
        n.skip = true;
        return;
    }
    const UITypes& types = UITypes::Get();
    const bool root = parent == nullptr;
    WalkState st;
    if (parent) {
        st.clip = parent->clip;
        st.alpha = parent->alpha;
        st.blocks = parent->blocks;
        st.world = parent->world * Affine::Local(t);
    } else {
        st.world = Affine::World(t);
    }
    if (t->GetType().IsA(*types.rect)) {
        auto* rt = static_cast<RectTransform*>(t);
        // A parent that is a plain transform counts as a rect of zero size. At the root the
        // transform is asked for its parent rect, as there is no walked parent.
        st.rect = rt->RectIn(parent ? (parent->hasRect ? parent->rect : Rect{}) : rt->parentRect());
        st.hasRect = true;
    }
    bool clips = false;
    const Mask* mask = nullptr;
    for (Component* c : go->components()) {
        // The transform is listed among the components as well, and it has been dealt with above.
        if (c == t) continue;
        // One walk up each component's type chain.
        for (const TypeInfo* ty = &c->GetType(); ty; ty = ty->base) {
            if (ty == types.graphic) {
                if (c->enabled()) n.Add(static_cast<Graphic*>(c));
            } else if (ty == types.canvas) {
                auto* cv = static_cast<Canvas*>(c);
                // Below the root, a disabled canvas hides its subtree and one
                // that overrides sorting draws on its own.
                if (!root && (!cv->enabled() || cv->overrideSorting())) {
                    n.skip = true;
                    return;
                }
            } else if (ty == types.group) {
                auto* cg = static_cast<CanvasGroup*>(c);
                if (!cg->enabled()) break;
                // Alphas multiply down the tree: a group of 0.5 inside another of 0.5 gives 0.25,
                // but 0.5 if it ignores its parents. The state is changed before it is stored, so
                // the group affects graphics on its own object as well as those below.
                st.alpha = cg->ignoreParentGroups() ? cg->alpha() : st.alpha * cg->alpha();
                // One group that does not block turns off hits for the subtree, until a group
                // below that ignores its parents sets its own value.
                st.blocks = cg->ignoreParentGroups() ? cg->blocksRaycasts() : (st.blocks && cg->blocksRaycasts());
            } else if (ty == types.scroll) {
                // The viewport is usually another object, so it is noted here and recognised when
                // the walk gets to it. That works for a viewport below the scroll rect, since a
                // node is examined before its children.
                if (c->enabled())
                    if (RectTransform* v = static_cast<ScrollRect*>(c)->viewRect()) viewports.push_back(v);
            } else if (ty == types.mask) {
                if (c->enabled()) {
                    mask = static_cast<Mask*>(c);
                    clips = true;
                }
            } else if (ty == types.rectMask) {
                if (c->enabled()) clips = true;
            } else {
                continue;
            }
            break;
        }
    }
    // Waits until the loop is over because a graphic may come after the mask in the component
    // list. The graphics are dropped for both walks, so a hidden mask graphic takes no hits
    // either.
    if (mask && !mask->showMaskGraphic()) {
        n.graphicCount = 0;
        n.moreGraphics.clear();
    }
    if (!clips && !viewports.empty() && std::find(viewports.begin(), viewports.end(), t) != viewports.end()) clips = true;
    if (clips && st.hasRect) {
        n.clips = true;
        // The node's own graphics keep the inherited clip; the narrower one applies to children. A
        // node without a rect has no area to clip to and passes the inherited clip on.
        n.childClip = Intersect(st.clip, Bounds(st.world.Corners(st.rect)));
    }
    n.own = std::move(st);
}

// The state a node's children start from.
struct ChildState {
    // Hands out a pointer into the node's state, or into the copy here, so both must outlive the
    // walk over the children. The copy is made only for a node that clips.
    const NodeInfo& n;
    WalkState copy;
    const WalkState* get() {
        if (!n.clips) return &n.own;
        copy = n.own;
        copy.clip = n.childClip;
        return &copy;
    }
};

template <class F>
void WalkForward(Transform* t, const WalkState* parent, std::vector<Transform*>& viewports, F& visit) {
    NodeInfo n;
    Examine(t, parent, viewports, n);
    if (n.skip) return;
    // Visited before the children, so a node's graphics lie behind everything in its subtree.
    n.ForEach([&](Graphic* g) { visit(g, n.own); });
    ChildState cs{n, {}};
    const WalkState* below = cs.get();
    for (Transform* c : t->children()) WalkForward(c, below, viewports, visit);
}

// Back to front reversed: children last to first, then the node's own
// graphics; stops at the first graphic `test` accepts. Subtrees clipped away
// from the point are not visited.
template <class F>
Graphic* WalkBackward(Transform* t, const WalkState* parent, Vector2 p, std::vector<Transform*>& viewports, F& test) {
    NodeInfo n;
    Examine(t, parent, viewports, n);
    if (n.skip) return nullptr;
    const auto& kids = t->children();
    // Outside the clip only the children are passed over. The node's own graphics are not bound by
    // its own clip and are still tested below.
    if (!kids.empty() && !(n.clips && n.childClip && !n.childClip->Contains(p))) {
        ChildState cs{n, {}};
        const WalkState* below = cs.get();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            if (Graphic* g = WalkBackward(*it, below, p, viewports, test)) return g;
    }
    return n.FindBackward([&](Graphic* g) { return test(g, n.own); });
}

LayoutController* AsController(Component* c) { return ComponentAs<LayoutController>(c); }
}  // namespace

// Remembers the engine it was created under, which is what Current compares against.
UISystem::UISystem() : m_engine(Engine::CurrentOrNull()) { g_ui = this; }

UISystem::~UISystem() {
    // A newer system may have taken the place already; its pointer must survive the end of this
    // one.
    if (g_ui == this) g_ui = nullptr;
}

UISystem* UISystem::Current() {
    Engine* e = Engine::CurrentOrNull();
    if (!e) return nullptr;
    // The cached pointer counts only while its engine is the current one. Otherwise the engine is
    // asked and the answer kept.
    if (g_ui && g_ui->m_engine == e) return g_ui;
    g_ui = e->system<UISystem>();
    return g_ui;
}

void UISystem::OnPhase(Phase phase) {
    if (phase == Phase::UIEvents) {
        // The order matters: layouts work with the refreshed canvases, the pointer is tested
        // against the rects they produce, and the keyboard comes last so that a press that moves
        // the focus decides which field gets this frame's text.
        RefreshCanvases();
        RebuildDirtyLayouts();
        ProcessPointer(Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0),
                       Input::mousePosition());
        FeedKeyboard();
    } else if (phase == Phase::Draw) {
        // Repeated because handlers and other code may have changed the UI since the events phase.
        RefreshCanvases();
        RebuildDirtyLayouts();
    }
}

std::optional<Vector2> UISystem::ScreenPointOf(GameObject* object) {
    RectTransform* rt = RectTransformOf(object);
    if (!rt) return std::nullopt;
    // Where the player would see it: canvases placed and layouts built.
    RefreshCanvases();
    RebuildDirtyLayouts();
    return rt->screenRect().center();
}

// The result has a value in every case here, either true or false.
std::optional<bool> UISystem::IsOverUI(Vector2 p) { return Raycast(p) != nullptr; }

bool UISystem::TypeInto(GameObject* object, const std::string& text) {
    InputField* f = object ? object->GetComponent<InputField>() : nullptr;
    if (!f) return false;
    f->TypeText(text);
    return true;
}

// ---- canvases and graphics ----------------------------------------------------------

void UISystem::Register(Canvas* c) {
    Handle<Canvas> h(c);
    // Registering the same canvas twice leaves one entry, so it is not drawn or hit twice.
    for (const auto& x : m_canvases)
        if (x.SameSlot(h)) return;
    m_canvases.push_back(h);
}

void UISystem::Unregister(Canvas* c) {
    Handle<Canvas> h(c);
    // Also sweeps out handles whose canvas is gone.
    std::erase_if(m_canvases, [&](const Handle<Canvas>& x) { return x.SameSlot(h) || !x.get(); });
}

void UISystem::RefreshCanvases() {
    for (const auto& h : m_canvases)
        if (Canvas* c = h.get(); c && c->isActiveAndEnabled()) c->Refresh();
}

std::vector<Canvas*> UISystem::CanvasesInDrawOrder() {
    std::vector<std::pair<Canvas*, std::vector<int>>> list;
    // The key is built once per canvas here rather than in each comparison, since it climbs the
    // hierarchy and searches the scene list.
    for (const auto& h : m_canvases)
        if (Canvas* c = h.get(); c && c->isActiveAndEnabled() && c->drawsOnItsOwn())
            list.emplace_back(c, HierarchyKey(c->gameObject()));
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
        // The sorting order decides first; equal orders fall back to the hierarchy, where the
        // later canvas is drawn on top.
        if (a.first->sortingOrder() != b.first->sortingOrder()) return a.first->sortingOrder() < b.first->sortingOrder();
        return a.second < b.second;
    });
    std::vector<Canvas*> out;
    for (auto& [c, k] : list) out.push_back(c);
    return out;
}

std::vector<UIDrawItem> UISystem::CollectGraphics(Canvas* canvas) {
    std::vector<UIDrawItem> out;
    if (!canvas || !canvas->isActiveAndEnabled()) return out;
    std::vector<Transform*> viewports;
    auto visit = [&](Graphic* g, const WalkState& st) {
        // A graphic on a plain transform has no area, so there is nothing to draw.
        if (!st.hasRect) return;
        RectTransform* rt = g->rectTransform();
        UIDrawItem item;
        item.graphic = g;
        item.canvas = canvas;
        item.corners = st.world.Corners(st.rect);
        item.screenRect = Bounds(item.corners);
        item.centre = st.world.Apply(st.rect.x + st.rect.width * 0.5f, st.rect.y + st.rect.height * 0.5f);
        Vector3 s = rt->lossyScale();
        // Size along the node's own axes, before rotation: a rect 100 wide at scale 2 reports 200
        // at whatever angle. Together with centre and rotation it describes the box that
        // screenRect can only enclose.
        item.size = {st.rect.width * s.x, st.rect.height * s.y};
        item.rotation = rt->rotation().eulerAngles().z;
        Color col = g->drawColor();
        // Group alpha goes into this copy of the colour; the graphic keeps its own.
        col.a *= st.alpha;
        item.color = col;
        item.clip = st.clip;
        out.push_back(item);
    };
    WalkForward(canvas->transform(), nullptr, viewports, visit);
    return out;
}

std::vector<UIDrawItem> GraphicsInDrawingOrder(Canvas* canvas) {
    UISystem* ui = UISystem::Current();
    return ui ? ui->CollectGraphics(canvas) : std::vector<UIDrawItem>{};
}

// Returns the object of the front-most graphic that takes hits at the point, or null. Canvases are
// refreshed first but layouts are not rebuilt, so a caller that needs current layouts rebuilds
// them beforehand.
GameObject* UISystem::Raycast(Vector2 p) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return nullptr;
    RefreshCanvases();
    auto canvases = CanvasesInDrawOrder();
    auto test = [&](Graphic* g, const WalkState& st) {
        if (!g->raycastTarget() || !st.blocks || !st.hasRect) return false;
        if (st.clip && !st.clip->Contains(p)) return false;
        Vector2 local;
        // Testing in local space follows the true shape of a rotated or scaled rect. A node that
        // cannot be solved is seen edge-on or has no extent, and takes no hit.
        if (!st.world.Solve(p, local)) return false;
        // Bounds included, with room for rounding so shared edges leave no gap.
        const float eps = 1e-3f;
        const Rect& r = st.rect;
        return local.x >= r.xMin() - eps && local.x <= r.xMax() + eps && local.y >= r.yMin() - eps && local.y <= r.yMax() + eps;
    };
    // Front canvas first, so the first hit is the one on top.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        if ((*it)->renderMode() == RenderMode::WorldSpace || (*it)->drawsOffScreen()) continue;
        std::vector<Transform*> viewports;
        if (Graphic* g = WalkBackward((*it)->transform(), nullptr, p, viewports, test)) return g->gameObject();
    }
    return nullptr;
}

// ---- pointer -----------------------------------------------------------------------------

void UISystem::ProcessPointer(bool down, bool held, bool up, Vector2 position) {
    // An unusable position is replaced by the last known one, so no NaN gets into the deltas or
    // the drag distance.
    if (!std::isfinite(position.x) || !std::isfinite(position.y)) position = m_data.position;
    // Button up and down again within one frame: the old press is finished before the new one
    // starts, so a quick second click is not lost.
    if (m_pressed && up) {
        Release(position);
        if (down) Press(position);
        return;
    }
    if (down && !m_pressed) Press(position);
    if (m_pressed) Move(position);
    // A press and release in one frame arrive here with `held` false and make a full click. If the
    // button is still held, the release came before this press, and the press goes on.
    if (up && m_pressed && !held) Release(position);
}

void UISystem::Press(Vector2 p) {
    // Starts from a blank record, so nothing from the previous press, such as its delta, carries
    // over.
    m_data = PointerEventData{};
    m_data.position = p;
    m_data.pressPosition = p;
    m_data.eligibleForClick = true;
    m_data.clickCount = 1;
    GameObject* hit = Raycast(p);
    m_data.pointerCurrentRaycast = hit;
    m_data.rawPointerPress = hit;
    m_pressed = true;

    // A press away from the focused input field ends its edit.
    if (InputField* f = focusedInput()) {
        if (!hit || !hit->transform()->IsChildOf(f->transform())) {
            // The focus is cleared before EndEdit, so if code run by it focuses a field, that
            // choice stands.
            Focus(nullptr);
            f->EndEdit();
        }
    }

    GameObject* press = ExecuteUpward<PointerDownHandler>(hit, m_data, &PointerDownHandler::OnPointerDown);
    // An object that handles clicks but not presses must still be remembered, or Release would
    // have nothing to match the click against.
    if (!press) press = FindHandler<PointerClickHandler>(hit);
    m_data.pointerPress = press;
    // Looked up separately from the press, so the two can differ: a button inside a scroll area
    // takes the press while the area takes the drag.
    m_data.pointerDrag = FindHandler<DragHandler>(hit);
}

void UISystem::Move(Vector2 p) {
    m_data.delta = p - m_data.position;
    m_data.position = p;
    const bool moved = m_data.delta.x != 0.0f || m_data.delta.y != 0.0f;
    // The hit test walks whole canvases, so it is skipped while the pointer rests.
    if (moved) m_data.pointerCurrentRaycast = Raycast(p);

    // Once a drag belongs to another object, the pressed one gets its pointer-up at once and can
    // no longer be clicked. If press and drag are the same object, the press stays and may still
    // end in a click.
    auto cancelPress = [&] {
        GameObject* press = m_data.pointerPress.get();
        GameObject* drag = m_data.pointerDrag.get();
        if (press && press != drag) {
            ExecuteOn<PointerUpHandler>(press, m_data, &PointerUpHandler::OnPointerUp);
            m_data.eligibleForClick = false;
            m_data.pointerPress.reset();
            m_data.rawPointerPress.reset();
        }
    };
    if (!m_data.dragging && m_data.pointerDrag.get()) {
        Vector2 d = p - m_data.pressPosition;
        // Measured from the press position, so slow movement adds up. Squares are compared to
        // avoid a root: an offset of (6, 8) gives 36 + 64 = 100 and starts the drag, (6, 7) gives
        // 85 and does not.
        if (d.x * d.x + d.y * d.y >= kDragThreshold * kDragThreshold) {
            // Runs before `dragging` is set, so the handler still sees it as false.
            ExecuteOn<BeginDragHandler>(m_data.pointerDrag.get(), m_data, &BeginDragHandler::OnBeginDrag);
            m_data.dragging = true;
            cancelPress();
        }
    }
    // A begin-drag handler may have handed the drag on (or dropped it).
    if (m_data.dragging && moved && m_data.pointerDrag.get()) {
        // Needed again because the drag object may have changed since the first call. After a
        // cancel the press handle is empty, so a repeat does nothing.
        cancelPress();
        ExecuteOn<DragHandler>(m_data.pointerDrag.get(), m_data, &DragHandler::OnDrag);
    }
}

void UISystem::Release(Vector2 p) {
    // Brings position and delta up to date first, so a last jump of the pointer can still start a
    // drag or move it.
    Move(p);
    m_pressed = false;
    GameObject* press = m_data.pointerPress.get();
    if (press) ExecuteOn<PointerUpHandler>(press, m_data, &PointerUpHandler::OnPointerUp);
    // Tested afresh, since the pointer-up handler may have changed what lies under the pointer.
    GameObject* over = Raycast(p);
    m_data.pointerCurrentRaycast = over;
    GameObject* clickHere = FindHandler<PointerClickHandler>(over);
    // A click needs press and release to lead to the same click handler. A drop is offered only
    // when there was no click, so one release does not cause both.
    if (press && press == clickHere && m_data.eligibleForClick)
        ExecuteOn<PointerClickHandler>(press, m_data, &PointerClickHandler::OnPointerClick);
    else if (m_data.dragging && m_data.pointerDrag.get())
        ExecuteUpward<DropHandler>(over, m_data, &DropHandler::OnDrop);
    // The end of the drag comes after the drop, and the handle is resolved again in case the drop
    // handler destroyed the dragged object.
    if (m_data.dragging && m_data.pointerDrag.get())
        ExecuteOn<EndDragHandler>(m_data.pointerDrag.get(), m_data, &EndDragHandler::OnEndDrag);
    // Position is left alone, because ProcessPointer falls back on it.
    m_data.pointerPress.reset();
    m_data.rawPointerPress.reset();
    m_data.pointerDrag.reset();
    m_data.dragging = false;
    m_data.eligibleForClick = false;
}

// ---- keyboard text --------------------------------------------------------------------------

InputField* UISystem::focusedInput() const { return static_cast<InputField*>(m_focused.get()); }

void UISystem::Focus(InputField* field) { m_focused = field; }

void UISystem::FeedKeyboard() {
    InputField* f = focusedInput();
    if (!f) return;
    // A field that was switched off loses the focus without EndEdit being called.
    if (!f->isActiveAndEnabled() || !f->IsInteractable()) {
        m_focused.reset();
        return;
    }
    // The edits go into a copy that is written back once, so several characters in one frame make
    // a single SetText.
    std::string text = f->text();
    bool changed = false, finished = false;
    auto backspace = [&] {
        // Counted in UTF-16 units and not in bytes, so a letter stored as several bytes but one
        // unit is removed whole. On empty text nothing happens.
        int n = Utf16Length(text);
        if (n > 0) {
            text = Utf16Substring(text, 0, n - 1);
            changed = true;
        }
    };
    for (char ch : Input::inputString()) {
        if (ch == '\b') backspace();
        else if (ch == '\n' || ch == '\r') finished = true;
        else {
            text += ch;
            changed = true;
        }
    }
    // The snapshot keeps no order between text and keys: text first.
    if (Input::GetKeyDown("Backspace")) backspace();
    if (Input::GetKeyDown("Return") || Input::GetKeyDown("Keypad Enter")) finished = true;
    // Written before EndEdit so that the finished text is in place by then. A read-only field
    // drops the changes but can still be finished with Return.
    if (changed && !f->readOnly()) f->SetText(text);
    if (finished) {
        m_focused.reset();
        f->EndEdit();
    }
}

// ---- layouts ---------------------------------------------------------------------------------

void UISystem::Register(LayoutController* c) {
    Handle<Component> h(static_cast<Component*>(c));
    for (const auto& x : m_layoutControllers)
        if (x.SameSlot(h)) return;
    m_layoutControllers.push_back(h);
}

void UISystem::Unregister(LayoutController* c) {
    Handle<Component> h(static_cast<Component*>(c));
    std::erase_if(m_layoutControllers, [&](const Handle<Component>& x) { return x.SameSlot(h) || !x.get(); });
}

void UISystem::MarkLayoutDirty(RectTransform* rect) {
    if (!rect) return;
    // Flags only the controllers on this very object; RebuildDirtyLayouts finds the enclosing
    // groups when it runs.
    for (Component* c : rect->gameObject()->components())
        if (LayoutController* lc = AsController(c)) lc->SetDirty();
}

namespace {
bool HasLiveGroup(const GameObject* go) {
    for (Component* c : go->components())
        if (ComponentAs<LayoutGroup>(c) && c->isActiveAndEnabled()) return true;
    return false;
}
}  // namespace

// Gathers the roots that need work, reduces them to the outermost and rebuilds those. Rebuilding
// waits until the loop over the controllers is done, so changes to that list during a rebuild
// cannot disturb it.
void UISystem::RebuildDirtyLayouts() {
    std::vector<RectTransform*> roots;
    std::vector<uint64_t> sig;
    for (const auto& h : m_layoutControllers) {
        auto* lc = AsController(h.get());
        if (!lc || !lc->isActiveAndEnabled()) continue;
        lc->Signature(sig);
        // The signature comparison catches changes that nobody marked as dirty.
        if (!lc->dirty() && sig == lc->m_signature) continue;
        RectTransform* root = lc->rectTransform();
        if (!root) continue;
        // The topmost of a chain of nested groups rebuilds the whole chain.
        while (auto* p = ComponentAs<RectTransform>(root->parent())) {
            // The climb stops at the first parent without an active group. With groups A in B in C
            // below a plain panel, a dirty A yields C.
            if (!HasLiveGroup(p->gameObject())) break;
            root = p;
        }
        if (std::find(roots.begin(), roots.end(), root) == roots.end()) roots.push_back(root);
    }
    if (roots.empty()) return;
    // Subtrees of another root are rebuilt with it.
    std::vector<RectTransform*> top;
    // Roots can still be nested when a plain object between two groups stopped the climb. The
    // inner one is dropped, so it is not rebuilt twice.
    for (RectTransform* r : roots) {
        bool inner = false;
        for (RectTransform* o : roots)
            if (o != r && r->IsChildOf(o)) inner = true;
        if (!inner) top.push_back(r);
    }
    for (RectTransform* r : top) LayoutRebuilder::ForceRebuildLayoutImmediate(r);
}

}  // namespace engine
