#pragma once
// Rect transforms and canvases.
//
// UI world coordinates are screen pixels with the origin at the bottom-left.
// A rect transform places a rectangle inside its parent's rectangle through
// anchors (normalised points of the parent rect), a pivot (normalised point
// of its own rect) and a size delta (own size minus the anchors' span).
//
// The local position inherited from Transform is the one stored truth; the
// anchored position (the pivot's offset from the anchor reference point) is
// derived from it and the parent rect. Setters keep the other properties as
// they are: changing anchors or the pivot keeps the anchored position and the
// size delta, and when a parent rect changes size its children keep their
// anchored positions. A parent without a rect counts as a zero-size rect at
// its origin.
#include <array>
#include <cstddef>
#include <iterator>
#include <optional>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/fields.h"
#include "engine/math/rect.h"

namespace engine {

class Camera;

// ---- scene field helpers ----------------------------------------------------

// Rect fields: [x, y, width, height] or {"x", "y", "width", "height"}.
template <>
struct FieldTraits<Rect> {
    static void Read(Rect& v, const Json& j, LoadContext& ctx);
    static Json Write(const Rect& v) { return Json::array({v.x, v.y, v.width, v.height}); }
    static void Copy(const Rect& s, Rect& d, const CloneContext&) { d = s; }
};

namespace detail {
// Enumerations in scenes: the number, or the enumerator's name.
bool ReadNamedEnum(long long& out, const Json& j, LoadContext& ctx, const char* const* names, size_t count);
}  // namespace detail

// Declares scene-field traits for an enumeration whose values are 0, 1, ...
// in the order of the names given ("" for an unused value).
#define ENGINE_UI_ENUM_FIELD(Enum, ...)                                                              \
    template <>                                                                                      \
    struct FieldTraits<Enum> {                                                                       \
        static constexpr const char* kNames[] = {__VA_ARGS__};                                       \
        static void Read(Enum& v, const Json& j, LoadContext& ctx) {                                 \
            long long n = 0;                                                                         \
            if (detail::ReadNamedEnum(n, j, ctx, kNames, std::size(kNames))) v = static_cast<Enum>(n); \
        }                                                                                            \
        static Json Write(const Enum& v) { return static_cast<long long>(v); }                       \
        static void Copy(const Enum& s, Enum& d, const CloneContext&) { d = s; }                     \
    };

// A finite value, or the fallback: nothing non-finite reaches UI state.
inline float Finite(float v, float fallback = 0.0f) { return std::isfinite(v) ? v : fallback; }
inline Vector2 Finite(Vector2 v, Vector2 fallback) { return {Finite(v.x, fallback.x), Finite(v.y, fallback.y)}; }
inline float AxisOf(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }
inline void SetAxisOf(Vector2& v, int axis, float value) { (axis == 0 ? v.x : v.y) = value; }

// ---- RectTransform ----------------------------------------------------------

class RectTransform : public Transform {
    ENGINE_COMPONENT(RectTransform, Transform)
public:
    enum class Edge { Left, Right, Top, Bottom };

    Vector2 anchorMin() const { return m_anchorMin; }
    Vector2 anchorMax() const { return m_anchorMax; }
    Vector2 pivot() const { return m_pivot; }
    Vector2 sizeDelta() const { return m_sizeDelta; }
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 v);
    void SetSizeDelta(Vector2 v);

    // The pivot's offset from the anchor reference point, in parent space.
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 v);

    // Corner insets from the anchors; setting one keeps the other.
    Vector2 offsetMin() const { return anchoredPosition() - Vector2{m_sizeDelta.x * m_pivot.x, m_sizeDelta.y * m_pivot.y}; }
    Vector2 offsetMax() const {
        return anchoredPosition() + Vector2{m_sizeDelta.x * (1.0f - m_pivot.x), m_sizeDelta.y * (1.0f - m_pivot.y)};
    }
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);

    // Own rectangle in local space (the pivot at the origin).
    Rect rect() const;
    float width() const { return rect().width; }
    float height() const { return rect().height; }
    // The parent's rect in the parent's local space (zero-size for a non-rect parent).
    Rect parentRect() const;
    // What rect() would be inside a parent rect of that size.
    Rect RectIn(const Rect& parentRect) const;
    // True when an anchor span is open on either axis, so the size follows the parent.
    bool stretched() const { return m_anchorMin.x != m_anchorMax.x || m_anchorMin.y != m_anchorMax.y; }

    // World corners: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> worldCorners() const;
    void GetWorldCorners(Vector3 out[4]) const;
    // Screen-space bounds of the world corners (overlay canvases: world = screen).
    Rect screenRect() const;
    // Inside the rect, bounds included, in the rect's own frame (rotation-safe).
    // A transform with a zero scale on the way up contains nothing.
    bool ContainsScreenPoint(Vector2 screenPoint) const;
    // The screen point in this rect's local plane (looking straight down the
    // z axis); none when the rect is edge-on or scaled to nothing.
    std::optional<Vector2> ScreenToLocal(Vector2 screenPoint) const;

    // Size along an axis (0 x, 1 y) whatever the anchors are.
    void SetSizeWithCurrentAnchors(int axis, float size);
    // Anchors to one parent edge, `inset` from it, with the given size on that axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // worldPositionStays = false keeps the anchored position (and anchors and
    // size delta) relative to the new parent.
    void SetParent(Transform* parent, bool worldPositionStays = true) override;

    // Internal: runs `change`, keeping the anchored positions of the rects
    // whose parent rect it changes.
    template <class F>
    void ChangeGeometry(F&& change);

    void Awake() override { EnsurePlaced(); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnTransformChanged() override;

private:
    // A new rect starts at anchored position zero in whatever parent it gets,
    // placed on first use unless its position was set first.
    void EnsurePlaced() const;
    Vector2 AnchorReference(const Rect& parent) const;
    void PlaceAnchored(Vector2 anchored, const Rect& parent);
    void CollectDependents(std::vector<std::pair<RectTransform*, Vector2>>& out) const;
    void MarkParentLayout();

    Vector2 m_anchorMin{0.5f, 0.5f};
    Vector2 m_anchorMax{0.5f, 0.5f};
    Vector2 m_pivot{0.5f, 0.5f};
    Vector2 m_sizeDelta{100.0f, 100.0f};
    mutable bool m_unplaced = true;
};

template <class F>
void RectTransform::ChangeGeometry(F&& change) {
    if (childCount() == 0) {
        change();
        return;
    }
    std::vector<std::pair<RectTransform*, Vector2>> dependents;
    CollectDependents(dependents);
    const Rect before = rect();
    change();
    if (rect() == before) return;
    for (auto& [rt, anchored] : dependents) rt->PlaceAnchored(anchored, rt->parentRect());
}

// The rect transform of a component's object, or null.
RectTransform* RectTransformOf(const Component* c);
RectTransform* RectTransformOf(const GameObject* go);

// ---- Canvas -------------------------------------------------------------------

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };
ENGINE_UI_ENUM_FIELD(RenderMode, "ScreenSpaceOverlay", "ScreenSpaceCamera", "WorldSpace")

// A root canvas covers the screen: its rect is the screen divided by the
// scale factor, placed with its bottom-left at the screen's bottom-left, and
// scaled by the scale factor, so UI world coordinates are screen pixels.
// Screen-space camera canvases behave as overlays here; world-space canvases
// keep their declared rect and take no pointer events.
//
// The scale follows the screen against the reference resolution, blending
// the width and height ratios logarithmically by matchWidthOrHeight (1 =
// height: scale = screen height / reference height). With scaleWithScreen
// off the scale is scaleFactor.
//
// Canvases draw in sortingOrder order, ties in hierarchy order. A canvas
// below another canvas is part of it unless overrideSorting is on, in which
// case it draws on its own by its sortingOrder. A disabled canvas shows and
// takes nothing.
class Canvas : public Component {
    ENGINE_COMPONENT(Canvas, Component)
public:
    RenderMode renderMode() const { return m_renderMode; }
    void SetRenderMode(RenderMode mode) { m_renderMode = mode; }
    // A screen-space-camera canvas bound to a camera is drawn by that
    // camera's Render; when the camera draws into a target, or is off, the
    // canvas stays off the screen and takes no taps. Unbound ones follow the
    // main camera.
    Camera* worldCamera() const;
    void SetWorldCamera(Camera* camera);
    bool drawsOffScreen() const;
    int sortingOrder() const { return m_sortingOrder; }
    void SetSortingOrder(int order) { m_sortingOrder = order; }
    bool overrideSorting() const { return m_overrideSorting; }
    void SetOverrideSorting(bool value) { m_overrideSorting = value; }
    Vector2 referenceResolution() const { return m_referenceResolution; }
    void SetReferenceResolution(Vector2 v);
    float matchWidthOrHeight() const { return m_match; }
    void SetMatchWidthOrHeight(float v) { m_match = Clamp01Finite(v); }
    bool scaleWithScreen() const { return m_scaleWithScreen; }
    void SetScaleWithScreen(bool v) { m_scaleWithScreen = v; }
    void SetScaleFactor(float v) { m_scaleFactor = v > 0.0f && std::isfinite(v) ? v : 1.0f; }

    // The factor for the current screen (always finite and positive).
    float scaleFactor() const;
    // No enabled canvas above it.
    bool isRootCanvas() const;
    // Draws on its own: a root canvas, or one that overrides sorting.
    bool drawsOnItsOwn() const { return isRootCanvas() || m_overrideSorting; }
    // The canvas that takes this one's graphics (itself when it draws on its own).
    Canvas* drawingCanvas();
    RectTransform* rectTransform() const { return RectTransformOf(this); }

    // Places a root screen-space canvas over the screen; cheap when nothing changed.
    void Refresh();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    static float Clamp01Finite(float v) { return std::isfinite(v) ? (v < 0 ? 0 : v > 1 ? 1 : v) : 1.0f; }

public:
    static void DeclareFields(TypeBuilder<Canvas>& t);

private:
    RenderMode m_renderMode = RenderMode::ScreenSpaceOverlay;
    Handle<Camera> m_worldCamera;
    int m_sortingOrder = 0;
    bool m_overrideSorting = false;
    Vector2 m_referenceResolution{1080.0f, 1920.0f};
    float m_match = 1.0f;
    bool m_scaleWithScreen = true;
    float m_scaleFactor = 1.0f;
    bool m_warnedNoRect = false;
};

}  // namespace engine
