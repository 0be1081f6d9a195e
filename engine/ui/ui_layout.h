#pragma once
// Layout groups and size fitters.
//
// A layout group places its laid-out children (active rect children not
// marked ignoreLayout, by sibling index) inside its rect minus the padding;
// a content size fitter sizes its own rect from its content. Layouts rebuild
// when something they depend on changed (children added, removed, activated,
// reordered or resized, their own size, a setter), before drawing, or at
// once through LayoutRebuilder::ForceRebuildLayoutImmediate.
//
// A rebuild of a subtree does every width first, then every height: per
// axis, preferred sizes are computed children first, then sizes and
// positions are set parents first (a fitter before the group on the same
// object). Laid-out children are anchored to the group's top-left corner.
//
// Child sizes along an axis: a group that does not control the child's size
// uses its size delta as is. One that does uses the child's layout
// preferences (min, preferred, flexible): from a LayoutElement when it sets
// them, else from a layout group on the child, an image's sprite size or a
// text's measured size (only when a measure is installed), else 0.
#include <optional>
#include <vector>

#include "engine/ui/ui_widgets.h"

namespace engine {

// Integer insets (layout padding).
struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
    bool operator==(const RectOffset&) const = default;
};
// {"left", "right", "top", "bottom"} or [left, right, top, bottom].
template <>
struct FieldTraits<RectOffset> {
    static void Read(RectOffset& v, const Json& j, LoadContext& ctx);
    static Json Write(const RectOffset& v) {
        return Json{{"left", v.left}, {"right", v.right}, {"top", v.top}, {"bottom", v.bottom}};
    }
    static void Copy(const RectOffset& s, RectOffset& d, const CloneContext&) { d = s; }
};

struct LayoutSizes {
    float min = 0.0f, preferred = 0.0f, flexible = 0.0f;
};

// Overrides the layout preferences of its object; -1 leaves one unset.
class LayoutElement : public Component {
    ENGINE_COMPONENT(LayoutElement, Component)
public:
    bool ignoreLayout() const { return m_ignoreLayout; }
    void SetIgnoreLayout(bool v);
    float minWidth() const { return m_min[0]; }
    float minHeight() const { return m_min[1]; }
    float preferredWidth() const { return m_preferred[0]; }
    float preferredHeight() const { return m_preferred[1]; }
    float flexibleWidth() const { return m_flexible[0]; }
    float flexibleHeight() const { return m_flexible[1]; }
    void SetMin(int axis, float v);
    void SetPreferred(int axis, float v);
    void SetFlexible(int axis, float v);
    int layoutPriority() const { return m_priority; }

    void OnEnable() override;
    void OnDisable() override;
    static void DeclareFields(TypeBuilder<LayoutElement>& t);

private:
    friend struct LayoutUtility;
    void Changed();
    bool m_ignoreLayout = false;
    float m_min[2] = {-1, -1}, m_preferred[2] = {-1, -1}, m_flexible[2] = {-1, -1};
    int m_priority = 1;
};

struct LayoutUtility {
    static LayoutSizes SizesOf(const RectTransform* rect, int axis);
    static float GetMinSize(const RectTransform* r, int axis) { return SizesOf(r, axis).min; }
    static float GetPreferredSize(const RectTransform* r, int axis) { return SizesOf(r, axis).preferred; }
    static float GetFlexibleSize(const RectTransform* r, int axis) { return SizesOf(r, axis).flexible; }
    // A live LayoutElement on the object says ignoreLayout.
    static bool Ignored(const RectTransform* r);
};

// Base of layout groups and fitters: dirty tracking and rebuild steps.
class LayoutController : public Component {
    ENGINE_COMPONENT(LayoutController, Component)
public:
    // Rebuilt before the next draw (or the next hit test).
    void SetDirty() { m_dirty = true; }
    bool dirty() const { return m_dirty; }
    RectTransform* rectTransform() const { return RectTransformOf(this); }

    void OnEnable() override;
    void OnDisable() override;

    // Rebuild steps (LayoutRebuilder calls them in order).
    virtual void CalculateLayout(int axis) {}
    virtual void SetLayout(int axis) {}

    // Internal: what the layout depends on, to notice changes nobody reported.
    void Signature(std::vector<uint64_t>& out) const;
    // Internal: the rebuild just ran; remember what it was built from.
    void MarkBuilt() {
        Signature(m_signature);
        m_dirty = false;
    }
    std::vector<uint64_t> m_signature;

protected:
    bool m_dirty = true;
};

class LayoutGroup : public LayoutController {
    ENGINE_COMPONENT(LayoutGroup, LayoutController)
public:
    const RectOffset& padding() const { return m_padding; }
    // Mutable access marks the layout dirty (set in creation steps or later).
    RectOffset& padding() {
        SetDirty();
        return m_padding;
    }
    void SetPadding(RectOffset p) { m_padding = p; SetDirty(); }
    Alignment childAlignment() const { return m_childAlignment; }
    void SetChildAlignment(Alignment a) { m_childAlignment = a; SetDirty(); }

    // Laid-out children: active rect children not ignoring layout, in sibling order.
    std::vector<RectTransform*> rectChildren() const;
    // Results of the last CalculateLayout for an axis (flexible -1: none).
    LayoutSizes totals(int axis) const { return m_totals[axis == 0 ? 0 : 1]; }

    static void DeclareFields(TypeBuilder<LayoutGroup>& t);

protected:
    // Where content `required` long (padding excluded) starts along an axis,
    // aligned in the space left after padding.
    float StartOffset(int axis, float required) const;
    // Anchors the child to the top-left and places it `pos` from the
    // left/top edge; with a size, also sets that size.
    static void PlaceChild(RectTransform* child, int axis, float pos, std::optional<float> size);
    RectOffset m_padding;
    Alignment m_childAlignment = Alignment::UpperLeft;
    LayoutSizes m_totals[2];
};

// Children in a row (horizontal) or a column (vertical), `spacing` apart.
class LinearLayoutGroup : public LayoutGroup {
    ENGINE_COMPONENT(LinearLayoutGroup, LayoutGroup)
public:
    bool isVertical() const { return m_vertical; }
    float spacing() const { return m_spacing; }
    void SetSpacing(float v) { m_spacing = Finite(v, m_spacing); SetDirty(); }
    bool childControlWidth() const { return m_control[0]; }
    bool childControlHeight() const { return m_control[1]; }
    bool childForceExpandWidth() const { return m_expand[0]; }
    bool childForceExpandHeight() const { return m_expand[1]; }
    void SetChildControlSize(int axis, bool v) { m_control[axis == 0 ? 0 : 1] = v; SetDirty(); }
    void SetChildForceExpand(int axis, bool v) { m_expand[axis == 0 ? 0 : 1] = v; SetDirty(); }
    bool reverseArrangement() const { return m_reverse; }
    void SetReverseArrangement(bool v) { m_reverse = v; SetDirty(); }

    void CalculateLayout(int axis) override;
    void SetLayout(int axis) override;
    static void DeclareFields(TypeBuilder<LinearLayoutGroup>& t);

protected:
    explicit LinearLayoutGroup(bool vertical) : m_vertical(vertical) {}
    LayoutSizes ChildSizes(const RectTransform* child, int axis) const;
    bool m_vertical;
    float m_spacing = 0.0f;
    bool m_control[2] = {true, true};
    bool m_expand[2] = {true, true};
    bool m_reverse = false;
};

class HorizontalLayoutGroup : public LinearLayoutGroup {
    ENGINE_COMPONENT(HorizontalLayoutGroup, LinearLayoutGroup)
public:
    HorizontalLayoutGroup() : LinearLayoutGroup(false) {}
};

class VerticalLayoutGroup : public LinearLayoutGroup {
    ENGINE_COMPONENT(VerticalLayoutGroup, LinearLayoutGroup)
public:
    VerticalLayoutGroup() : LinearLayoutGroup(true) {}
};

enum class GridCorner { UpperLeft, UpperRight, LowerLeft, LowerRight };
ENGINE_UI_ENUM_FIELD(GridCorner, "UpperLeft", "UpperRight", "LowerLeft", "LowerRight")
enum class GridAxis { Horizontal, Vertical };
ENGINE_UI_ENUM_FIELD(GridAxis, "Horizontal", "Vertical")
enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };
ENGINE_UI_ENUM_FIELD(GridConstraint, "Flexible", "FixedColumnCount", "FixedRowCount")

// Cells of cellSize, `spacing` apart, filled from startCorner along
// startAxis. Fixed column or row counts take constraintCount (at least 1);
// a flexible grid fits as many cells per line as the width allows.
class GridLayoutGroup : public LayoutGroup {
    ENGINE_COMPONENT(GridLayoutGroup, LayoutGroup)
public:
    Vector2 cellSize() const { return m_cellSize; }
    void SetCellSize(Vector2 v) { m_cellSize = Finite(v, m_cellSize); SetDirty(); }
    Vector2 spacing() const { return m_spacing; }
    void SetSpacing(Vector2 v) { m_spacing = Finite(v, m_spacing); SetDirty(); }
    GridCorner startCorner() const { return m_startCorner; }
    GridAxis startAxis() const { return m_startAxis; }
    GridConstraint constraint() const { return m_constraint; }
    void SetConstraint(GridConstraint c) { m_constraint = c; SetDirty(); }
    int constraintCount() const { return m_constraintCount; }
    void SetConstraintCount(int n) { m_constraintCount = n < 1 ? 1 : n; SetDirty(); }

    void CalculateLayout(int axis) override;
    void SetLayout(int axis) override;
    static void DeclareFields(TypeBuilder<GridLayoutGroup>& t);

private:
    // Cells that fit along an axis in the current rect (at least 1).
    int FittingCells(int axis) const;
    Vector2 m_cellSize{100.0f, 100.0f};
    Vector2 m_spacing;
    GridCorner m_startCorner = GridCorner::UpperLeft;
    GridAxis m_startAxis = GridAxis::Horizontal;
    GridConstraint m_constraint = GridConstraint::Flexible;
    int m_constraintCount = 2;
};

enum class FitMode { Unconstrained, MinSize, PreferredSize };
ENGINE_UI_ENUM_FIELD(FitMode, "Unconstrained", "MinSize", "PreferredSize")

// Sizes its own rect to its min or preferred size per axis (the layout group
// on the same object, an image's sprite, a measured text...).
class ContentSizeFitter : public LayoutController {
    ENGINE_COMPONENT(ContentSizeFitter, LayoutController)
public:
    FitMode horizontalFit() const { return m_fit[0]; }
    FitMode verticalFit() const { return m_fit[1]; }
    void SetFit(int axis, FitMode m) { m_fit[axis == 0 ? 0 : 1] = m; SetDirty(); }

    void SetLayout(int axis) override;
    static void DeclareFields(TypeBuilder<ContentSizeFitter>& t);

private:
    FitMode m_fit[2] = {FitMode::Unconstrained, FitMode::Unconstrained};
};

struct LayoutRebuilder {
    // Rebuilds the layouts in the subtree of `rect` now.
    static void ForceRebuildLayoutImmediate(RectTransform* rect);
    // Marks the layouts that depend on `rect` (its own and its parent's group).
    static void MarkLayoutForRebuild(RectTransform* rect);
};

}  // namespace engine
