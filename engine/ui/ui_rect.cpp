// Rect transforms and canvases.
#include "engine/ui/ui_rect.h"

#include <cmath>

#include "engine/ui/ui.h"
#include "engine/world/world_camera.h"

namespace engine {

// ---- field helpers -----------------------------------------------------------

void FieldTraits<Rect>::Read(Rect& v, const Json& j, LoadContext& ctx) {
    // The array form is all or nothing: the four numbers are gathered in f first, so a bad element
    // reports the shape and leaves v as it was.
    if (j.is_array() && j.size() == 4) {
        float f[4];
        for (size_t i = 0; i < 4; ++i) {
            if (!j[i].is_number()) { detail::WrongShape(ctx, j, "[x, y, width, height]"); return; }
            f[i] = j[i].get<float>();
        }
        v = {f[0], f[1], f[2], f[3]};
        return;
    }
    // The object form is lenient: a key that is missing or not a number keeps the value v already
    // has, so {"width": 50} changes the width alone.
    if (j.is_object()) {
        auto get = [&](const char* key, float& out) {
            if (j.contains(key) && j[key].is_number()) out = j[key].get<float>();
        };
        get("x", v.x);
        get("y", v.y);
        get("width", v.width);
        get("height", v.height);
        return;
    }
    detail::WrongShape(ctx, j, "[x, y, width, height]");
}

// Accepts an enum value as its index or as its exact, case-sensitive name. An empty name marks an
// index with no usable value, which is refused in both forms. On failure out is not written and
// the load context gets a message listing the accepted names with their indices.
bool detail::ReadNamedEnum(long long& out, const Json& j, LoadContext& ctx, const char* const* names, size_t count) {
    if (j.is_number_integer()) {
        long long n = j.get<long long>();
        if (n >= 0 && static_cast<size_t>(n) < count && names[n][0] != '\0') {
            out = n;
            return true;
        }
    } else if (j.is_string()) {
        std::string s = j.get<std::string>();
        for (size_t i = 0; i < count; ++i)
            if (names[i][0] != '\0' && s == names[i]) {
                out = static_cast<long long>(i);
                return true;
            }
    }
    std::string expected = "one of";
    for (size_t i = 0; i < count; ++i)
        if (names[i][0] != '\0') expected += std::string(" ") + names[i] + " (" + std::to_string(i) + ")";
    WrongShape(ctx, j, expected.c_str());
    return false;
}

// Gives null for a null component and for one whose object has a plain transform, so callers test
// the result instead of the kind of object.
RectTransform* RectTransformOf(const Component* c) {
    return c ? ComponentAs<RectTransform>(c->transform()) : nullptr;
}
RectTransform* RectTransformOf(const GameObject* go) {
    return go ? ComponentAs<RectTransform>(go->transform()) : nullptr;
}

// ---- RectTransform -------------------------------------------------------------

ENGINE_REGISTER(RectTransform) {
    // Values go through the setters rather than straight into the members, so loading a scene
    // keeps the anchored position in step just as code calling the setters does.
    t.Property<Vector2>("anchorMin", [](const RectTransform& r) { return r.anchorMin(); },
                        [](RectTransform& r, Vector2 v) { r.SetAnchorMin(v); });
    t.Property<Vector2>("anchorMax", [](const RectTransform& r) { return r.anchorMax(); },
                        [](RectTransform& r, Vector2 v) { r.SetAnchorMax(v); });
    t.Property<Vector2>("pivot", [](const RectTransform& r) { return r.pivot(); },
                        [](RectTransform& r, Vector2 v) { r.SetPivot(v); });
    t.Property<Vector2>("anchoredPosition", [](const RectTransform& r) { return r.anchoredPosition(); },
                        [](RectTransform& r, Vector2 v) { r.SetAnchoredPosition(v); });
    t.Property<Vector2>("sizeDelta", [](const RectTransform& r) { return r.sizeDelta(); },
                        [](RectTransform& r, Vector2 v) { r.SetSizeDelta(v); });
    // Derived from the above; scenes may set them, clones need not copy them.
    t.Property<Vector2>("offsetMin", [](const RectTransform& r) { return r.offsetMin(); },
                        [](RectTransform& r, Vector2 v) { r.SetOffsetMin(v); }, false);
    t.Property<Vector2>("offsetMax", [](const RectTransform& r) { return r.offsetMax(); },
                        [](RectTransform& r, Vector2 v) { r.SetOffsetMax(v); }, false);
}

// Without a rect parent this is an empty rect at the origin, so anchors then add no size and
// anchored positions equal local ones.
Rect RectTransform::parentRect() const {
    auto* p = ComponentAs<RectTransform>(parent());
    return p ? p->rect() : Rect{};
}

// The size is the size delta plus the share of the parent spanned by the anchors, and the rect is
// laid out around the pivot, which is the local origin. With a parent 200 wide, anchors 0.25 to
// 0.75, a delta of 10 and pivot 0.5, the width is 10 + 100 = 110 and x is -55.
Rect RectTransform::RectIn(const Rect& p) const {
    Vector2 size = m_sizeDelta;
    size.x += (m_anchorMax.x - m_anchorMin.x) * p.width;
    size.y += (m_anchorMax.y - m_anchorMin.y) * p.height;
    return {-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y};
}

// A rect that is not stretched gets its size from the delta alone, so the walk up through the
// parents stops at the first such rect.
Rect RectTransform::rect() const { return RectIn(stretched() ? parentRect() : Rect{}); }

// The point in the parent's space that anchored positions are measured from: the pivot's share of
// the way between the anchors. For a parent with x -100 and width 200, anchors 0 to 1 and pivot
// 0.5 give x = 0.
Vector2 RectTransform::AnchorReference(const Rect& p) const {
    return {p.x + p.width * (m_anchorMin.x + (m_anchorMax.x - m_anchorMin.x) * m_pivot.x),
            p.y + p.height * (m_anchorMin.y + (m_anchorMax.y - m_anchorMin.y) * m_pivot.y)};
}

// Placement at anchored position zero is put off until a position is needed, because it depends on
// the parent's rect and on the anchors. Code that reads the local position or transforms points
// has to call this first.
void RectTransform::EnsurePlaced() const {
    if (!m_unplaced) return;
    m_unplaced = false;
    auto* self = const_cast<RectTransform*>(this);
    self->PlaceAnchored({0, 0}, parentRect());
}

void RectTransform::OnTransformChanged() {
    // Only a moved position counts as placing it (scale and rotation come here too).
    Vector3 lp = localPosition();
    // A local position of exactly 0, 0 leaves the flag unchanged, so a rect still waiting for
    // placement keeps waiting.
    if (lp.x != 0.0f || lp.y != 0.0f) m_unplaced = false;
}

// The anchored position is not stored but derived from the local position and the parent's rect.
// Whoever changes anchors, pivot or parent must read it beforehand and place the rect again
// afterwards to preserve it.
Vector2 RectTransform::anchoredPosition() const {
    EnsurePlaced();
    Vector3 lp = localPosition();
    return Vector2{lp.x, lp.y} - AnchorReference(parentRect());
}

// Takes the parent's rect as an argument so a caller can reuse one it already has. Depth is kept,
// and the transform is not touched when x and y already match.
void RectTransform::PlaceAnchored(Vector2 anchored, const Rect& parent) {
    m_unplaced = false;
    Vector2 p = AnchorReference(parent) + anchored;
    Vector3 lp = localPosition();
    if (lp.x != p.x || lp.y != p.y) SetLocalPosition({p.x, p.y, lp.z});
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    v = Finite(v, anchoredPosition());
    PlaceAnchored(v, parentRect());
}

// Lists rect children, parents before their own children, with the anchored positions they have
// now. This has to run while the old geometry is in force, since those positions are derived from
// it. It descends only through stretched rects: the size of any other rect does not follow its
// parent.
void RectTransform::CollectDependents(std::vector<std::pair<RectTransform*, Vector2>>& out) const {
    for (Transform* c : children())
        if (auto* r = ComponentAs<RectTransform>(c)) {
            out.emplace_back(r, r->anchoredPosition());
            if (r->stretched()) r->CollectDependents(out);
        }
}

void RectTransform::SetAnchorMin(Vector2 v) { SetAnchors(v, m_anchorMax); }
void RectTransform::SetAnchorMax(Vector2 v) { SetAnchors(m_anchorMin, v); }

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    min = Finite(min, m_anchorMin);
    max = Finite(max, m_anchorMax);
    if (min == m_anchorMin && max == m_anchorMax) return;
    // The anchored position is read before the anchors are assigned and applied against the new
    // reference point. In a parent with x -100 and width 200, moving both anchors from 0 to 1 at
    // anchored x 10 takes local x from -90 to 110. The size delta stays, so a changed span resizes
    // the rect.
    ChangeGeometry([&] {
        Rect p = parentRect();
        Vector2 anchored = anchoredPosition();
        m_anchorMin = min;
        m_anchorMax = max;
        PlaceAnchored(anchored, p);
    });
}

void RectTransform::SetPivot(Vector2 v) {
    v = Finite(v, m_pivot);
    if (v == m_pivot) return;
    // Keeping the anchored position means the visible rect moves: with point anchors and a width
    // of 100, going from pivot 0 to 0.5 shifts its left edge 50 to the left.
    ChangeGeometry([&] {
        Rect p = parentRect();
        Vector2 anchored = anchoredPosition();
        m_pivot = v;
        PlaceAnchored(anchored, p);
    });
}

void RectTransform::SetSizeDelta(Vector2 v) {
    v = Finite(v, m_sizeDelta);
    if (v == m_sizeDelta) return;
    // No new placement of this rect is needed, as its reference point does not depend on its own
    // size. It grows around the pivot: at pivot 0.5, 20 more width moves each side by 10.
    ChangeGeometry([&] { m_sizeDelta = v; });
}

// Moves the lower-left corner and holds the upper-right one. For a shift of 10 at pivot 0.5 the
// size drops by 10 and the pivot moves by 5, so the left edge moves 5 + 5 = 10 and the right edge
// 5 - 5 = 0.
void RectTransform::SetOffsetMin(Vector2 v) {
    v = Finite(v, offsetMin());
    Vector2 shift = v - offsetMin();
    Vector2 anchored = anchoredPosition();
    SetSizeDelta(m_sizeDelta - shift);
    SetAnchoredPosition(anchored + Vector2{shift.x * (1.0f - m_pivot.x), shift.y * (1.0f - m_pivot.y)});
}

// The mirror case, holding the lower-left corner. At pivot 0.25 a shift of 8 adds 8 to the size
// and 2 to the position: the low edge moves 2 - 2 = 0, the high edge 2 + 6 = 8.
void RectTransform::SetOffsetMax(Vector2 v) {
    v = Finite(v, offsetMax());
    Vector2 shift = v - offsetMax();
    Vector2 anchored = anchoredPosition();
    SetSizeDelta(m_sizeDelta + shift);
    SetAnchoredPosition(anchored + Vector2{shift.x * m_pivot.x, shift.y * m_pivot.y});
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    size = Finite(size, AxisOf(rect().size(), axis));
    Rect p = parentRect();
    Vector2 sd = m_sizeDelta;
    float span = axis == 0 ? (m_anchorMax.x - m_anchorMin.x) * p.width : (m_anchorMax.y - m_anchorMin.y) * p.height;
    // The anchors already contribute span, so the delta carries just the difference and may be
    // negative: a size of 150 between anchors 0 and 1 of a 200 wide parent needs -50.
    SetAxisOf(sd, axis, size - span);
    SetSizeDelta(sd);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    // Y grows upwards, so Top and Right are the edges at anchor 1.
    const bool far = edge == Edge::Top || edge == Edge::Right;
    inset = Finite(inset);
    size = Finite(size, AxisOf(m_sizeDelta, axis));
    Vector2 min = m_anchorMin, max = m_anchorMax;
    // Both anchors collapse onto the edge, which makes the span zero on this axis; the size delta
    // set below is then the full size.
    SetAxisOf(min, axis, far ? 1.0f : 0.0f);
    SetAxisOf(max, axis, far ? 1.0f : 0.0f);
    SetAnchors(min, max);
    Vector2 sd = m_sizeDelta;
    SetAxisOf(sd, axis, size);
    SetSizeDelta(sd);
    // Read after the anchors and size are set, so that the other axis is written back unchanged.
    Vector2 ap = anchoredPosition();
    float p = AxisOf(m_pivot, axis);
    // The inset is turned into a pivot position. With inset 10, size 40 and pivot 0.25, a left
    // edge gives 10 + 10 = 20 and a right edge gives -10 - 30 = -40, whose right side lies at -10.
    SetAxisOf(ap, axis, far ? -inset - size * (1.0f - p) : inset + size * p);
    SetAnchoredPosition(ap);
}

// Corners run lower-left, upper-left, upper-right, lower-right in the rect's own axes; a rotated
// or mirrored rect keeps this order, not the order seen on screen.
std::array<Vector3, 4> RectTransform::worldCorners() const {
    EnsurePlaced();
    Rect r = rect();
    return {TransformPoint({r.xMin(), r.yMin(), 0.0f}), TransformPoint({r.xMin(), r.yMax(), 0.0f}),
            TransformPoint({r.xMax(), r.yMax(), 0.0f}), TransformPoint({r.xMax(), r.yMin(), 0.0f})};
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
    auto c = worldCorners();
    for (int i = 0; i < 4; ++i) out[i] = c[static_cast<size_t>(i)];
}

// The axis-aligned box around the four corners, so for a rotated rect it covers more than the rect
// itself. Use ContainsScreenPoint for an exact test.
Rect RectTransform::screenRect() const {
    auto c = worldCorners();
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vector3& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

std::optional<Vector2> RectTransform::ScreenToLocal(Vector2 p) const {
    // Solve the point from the rect's projected axes, so tilted and mirrored
    // rects work too.
    EnsurePlaced();
    Vector3 o = TransformPoint({0, 0, 0});
    Vector3 u = TransformPoint({1, 0, 0}) - o;
    Vector3 v = TransformPoint({0, 1, 0}) - o;
    // Solves p = o + a * u + b * v for a and b, ignoring depth. With o at 10, 10, u = (2, 0), v =
    // (0, 2) and p = (14, 16), det is 4, a is 8 / 4 = 2 and b is 12 / 4 = 3.
    double det = static_cast<double>(u.x) * v.y - static_cast<double>(u.y) * v.x;
    // A zero scale or a rect seen edge-on has no unique answer. The negated comparison also
    // catches NaN.
    if (!(std::fabs(det) > 1e-12) || !std::isfinite(det)) return std::nullopt;
    double dx = static_cast<double>(p.x) - o.x, dy = static_cast<double>(p.y) - o.y;
    double a = (dx * v.y - dy * v.x) / det;
    double b = (static_cast<double>(u.x) * dy - static_cast<double>(u.y) * dx) / det;
    if (!std::isfinite(a) || !std::isfinite(b)) return std::nullopt;
    return Vector2{static_cast<float>(a), static_cast<float>(b)};
}

// The test is made in local units, edges included, so a point on an edge shared by two rects is
// inside both. A rect that cannot be solved contains nothing.
bool RectTransform::ContainsScreenPoint(Vector2 p) const {
    auto local = ScreenToLocal(p);
    if (!local) return false;
    Rect r = rect();
    // Rounding of the round trip must not open gaps on shared edges.
    const float eps = 1e-3f;
    return local->x >= r.xMin() - eps && local->x <= r.xMax() + eps && local->y >= r.yMin() - eps &&
           local->y <= r.yMax() + eps;
}

void RectTransform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == this->parent()) return;
    Transform* old = this->parent();
    // Must be read before the move, while it is still measured against the old parent's rect.
    Vector2 anchored = anchoredPosition();
    ChangeGeometry([&] {
        Transform::SetParent(parent, worldPositionStays);
        if (this->parent() != parent) return;  // refused
        if (!worldPositionStays) PlaceAnchored(anchored, parentRect());
    });
    // Both parents are marked, since one loses a child and the other gains one.
    if (auto* o = ComponentAs<RectTransform>(old)) LayoutRebuilder::MarkLayoutForRebuild(o);
    MarkParentLayout();
}

void RectTransform::MarkParentLayout() {
    if (auto* p = ComponentAs<RectTransform>(parent())) LayoutRebuilder::MarkLayoutForRebuild(p);
}

// Enabling and disabling both alter the set of children the parent's group lays out.
void RectTransform::OnEnable() { MarkParentLayout(); }
void RectTransform::OnDisable() { MarkParentLayout(); }

// ---- Canvas -------------------------------------------------------------------------

ENGINE_REGISTER(Canvas) { Canvas::DeclareFields(t); }

void Canvas::DeclareFields(TypeBuilder<Canvas>& t) {
    t.Field("renderMode", &Canvas::m_renderMode);
    t.Field("worldCamera", &Canvas::m_worldCamera);
    t.Field("sortingOrder", &Canvas::m_sortingOrder);
    t.Field("overrideSorting", &Canvas::m_overrideSorting);
    t.Property<Vector2>("referenceResolution", [](const Canvas& c) { return c.m_referenceResolution; },
                        [](Canvas& c, Vector2 v) { c.SetReferenceResolution(v); });
    t.Property<float>("matchWidthOrHeight", [](const Canvas& c) { return c.m_match; },
                      [](Canvas& c, float v) { c.SetMatchWidthOrHeight(v); });
    t.Field("scaleWithScreen", &Canvas::m_scaleWithScreen);
    // Reads the stored factor, not scaleFactor(), so a value derived from the current screen is
    // not written out as the setting.
    t.Property<float>("scaleFactor", [](const Canvas& c) { return c.m_scaleFactor; },
                      [](Canvas& c, float v) { c.SetScaleFactor(v); });
}

Camera* Canvas::worldCamera() const { return m_worldCamera.get(); }
void Canvas::SetWorldCamera(Camera* camera) { m_worldCamera = camera; }

// True for a camera canvas whose camera renders into a texture or is not active; without a camera,
// or in another render mode, it is false.
bool Canvas::drawsOffScreen() const {
    const Camera* cam = m_worldCamera.get();
    // A camera that is off still renders on request, but shows nothing itself.
    return cam && m_renderMode == RenderMode::ScreenSpaceCamera && (cam->targetTexture() || !cam->isActiveAndEnabled());
}

// A value that is not finite and positive is dropped and the previous one kept, because
// scaleFactor() divides by both parts and takes logarithms of the ratios.
void Canvas::SetReferenceResolution(Vector2 v) {
    if (std::isfinite(v.x) && std::isfinite(v.y) && v.x > 0 && v.y > 0) m_referenceResolution = v;
}

float Canvas::scaleFactor() const {
    if (!m_scaleWithScreen) return m_scaleFactor;
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    if (!(w > 0) || !(h > 0)) return 1.0f;
    float s;
    if (m_match >= 1.0f) s = h / m_referenceResolution.y;
    else if (m_match <= 0.0f) s = w / m_referenceResolution.x;
    else {
        // Blends the two ratios in log space, so doubling on one axis and halving on the other
        // cancel out at 0.5. With a width ratio of 4, a height ratio of 1 and match 0.5, lw is 2,
        // lh is 0, and s is 2 to the power 1 = 2.
        const double lw = std::log2(static_cast<double>(w) / m_referenceResolution.x);
        const double lh = std::log2(static_cast<double>(h) / m_referenceResolution.y);
        s = static_cast<float>(std::exp2(lw + (lh - lw) * m_match));
    }
    return std::isfinite(s) && s > 0 ? s : 1.0f;
}

// Only active canvases above count; disabling an outer canvas can therefore turn a nested one into
// a root.
bool Canvas::isRootCanvas() const {
    for (Transform* p = transform()->parent(); p; p = p->parent())
        if (Canvas* c = p->gameObject()->GetComponent<Canvas>(); c && c->isActiveAndEnabled()) return false;
    return true;
}

// Climbs to the nearest active canvas above and asks it in turn, ending at one that draws on its
// own or has none above. The result is never null.
Canvas* Canvas::drawingCanvas() {
    if (drawsOnItsOwn()) return this;
    for (Transform* p = transform()->parent(); p; p = p->parent())
        if (Canvas* c = p->gameObject()->GetComponent<Canvas>(); c && c->isActiveAndEnabled()) return c->drawingCanvas();
    return this;
}

// Fits a root screen canvas to the screen: its rect is the screen size divided by s, and its scale
// multiplies that back. At 1920 pixels and s = 1.5 it is 1280 units wide. World-space and nested
// canvases keep their own geometry. Each value is compared before it is set, so repeated calls on
// an unchanged screen avoid needless changes.
void Canvas::Refresh() {
    if (m_renderMode == RenderMode::WorldSpace || !isRootCanvas()) return;
    RectTransform* rt = rectTransform();
    if (!rt) {
        if (!m_warnedNoRect) Debug::LogWarning("Canvas on '" + name() + "' needs a rect transform (declare \"rect\")");
        m_warnedNoRect = true;
        return;
    }
    const float s = scaleFactor();
    const float w = static_cast<float>(std::max(Screen::width(), 0));
    const float h = static_cast<float>(std::max(Screen::height(), 0));
    Rect r = rt->rect();
    if (r.width != w / s) rt->SetSizeWithCurrentAnchors(0, w / s);
    if (r.height != h / s) rt->SetSizeWithCurrentAnchors(1, h / s);
    Vector3 parentScale = rt->parent() ? rt->parent()->lossyScale() : Vector3::one();
    auto div = [](float a, float b) { return b == 0.0f ? a : a / b; };
    // Dividing by the parent's scale makes the overall scale come out as s: for s = 2 under a
    // parent scaled by 4, the local scale is 0.5. A zero parent scale is not divided by.
    Vector3 scale{div(s, parentScale.x), div(s, parentScale.y), rt->localScale().z};
    if (rt->localScale() != scale) rt->SetLocalScale(scale);
    if (rt->rotation() != Quaternion::identity()) rt->SetRotation(Quaternion::identity());
    // The pivot sits at its share of the screen, so the rect's corner is the screen's.
    Vector3 pos = rt->position();
    Vector3 want{rt->pivot().x * w, rt->pivot().y * h, pos.z};
    // The tolerance keeps rounding in the world position from causing a new move on each call.
    if (std::fabs(pos.x - want.x) > 1e-3f || std::fabs(pos.y - want.y) > 1e-3f) rt->SetPosition(want);
}

void Canvas::Awake() { Refresh(); }

void Canvas::OnEnable() {
    if (UISystem* ui = UISystem::Current()) ui->Register(this);
    Refresh();
}

void Canvas::OnDisable() {
    if (UISystem* ui = UISystem::Current()) ui->Unregister(this);
}

}  // namespace engine
