// Layout groups, fitters and the rebuild passes.
#include "engine/ui/ui_layout.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>

#include "engine/math/mathf.h"
#include "engine/ui/ui.h"

namespace engine {

// Accepts four numbers in the order left, right, top, bottom, or an object with any of those keys.
// Either form is all or nothing: values go into a local copy first, so one bad entry leaves v as
// it was and ends in WrongShape. Fractions are rounded with halves away from zero, so 2.5 becomes
// 3 and -2.5 becomes -3.
void FieldTraits<RectOffset>::Read(RectOffset& v, const Json& j, LoadContext& ctx) {
    auto num = [](const Json& x, int& out) {
        if (!x.is_number()) return false;
        double d = x.get<double>();
        if (!std::isfinite(d)) return false;
        out = DoubleToInt(std::round(d));
        return true;
    };
    if (j.is_array() && j.size() == 4) {
        RectOffset r;
        if (num(j[0], r.left) && num(j[1], r.right) && num(j[2], r.top) && num(j[3], r.bottom)) {
            v = r;
            return;
        }
    } else if (j.is_object()) {
        // Starting from the current value lets a partial object such as {"left": 8} change one
        // side and keep the other three.
        RectOffset r = v;
        bool ok = true;
        for (auto [key, field] : {std::pair<const char*, int*>{"left", &r.left}, {"right", &r.right}, {"top", &r.top},
                                  {"bottom", &r.bottom}})
            if (j.contains(key)) ok = ok && num(j[key], *field);
        if (ok) {
            v = r;
            return;
        }
    }
    detail::WrongShape(ctx, j, "{\"left\", \"right\", \"top\", \"bottom\"} or [left, right, top, bottom]");
}

namespace {
bool Live(const Component* c) { return c->isActiveAndEnabled(); }
// The static_casts to RectTransform further down rely on this check having passed for the same
// transform.
bool ActiveRect(const Transform* t) { return ComponentAs<RectTransform>(t) && t->gameObject()->activeInHierarchy(); }
// Compares floats by bit pattern, so even a NaN equals itself. The result is widened to 64 bits so
// that Signature can shift it left by 32 without losing it.
uint64_t Bits(float f) { return std::bit_cast<uint32_t>(f); }
}  // namespace

// ---- LayoutElement ------------------------------------------------------------------

ENGINE_REGISTER(LayoutElement) { LayoutElement::DeclareFields(t); }

// Sizes and ignoreLayout load through their setters, which replace unusable numbers and mark the
// layout dirty. layoutPriority is bound straight to its member, so writing it through the field
// does neither.
void LayoutElement::DeclareFields(TypeBuilder<LayoutElement>& t) {
    t.Property<bool>("ignoreLayout", [](const LayoutElement& e) { return e.m_ignoreLayout; },
                     [](LayoutElement& e, bool v) { e.SetIgnoreLayout(v); });
    const char* names[3][2] = {{"minWidth", "minHeight"}, {"preferredWidth", "preferredHeight"}, {"flexibleWidth", "flexibleHeight"}};
    // The lambdas outlive the loop, so each captures its axis by value: 0 for the width names, 1
    // for the height names.
    for (int a = 0; a < 2; ++a) {
        t.Property<float>(names[0][a], [a](const LayoutElement& e) { return e.m_min[a]; },
                          [a](LayoutElement& e, float v) { e.SetMin(a, v); });
        t.Property<float>(names[1][a], [a](const LayoutElement& e) { return e.m_preferred[a]; },
                          [a](LayoutElement& e, float v) { e.SetPreferred(a, v); });
        t.Property<float>(names[2][a], [a](const LayoutElement& e) { return e.m_flexible[a]; },
                          [a](LayoutElement& e, float v) { e.SetFlexible(a, v); });
    }
    t.Field("layoutPriority", &LayoutElement::m_priority);
}

// Does nothing while the element has no game object, as there is no rect to mark yet.
void LayoutElement::Changed() {
    if (gameObject()) LayoutRebuilder::MarkLayoutForRebuild(RectTransformOf(this));
}
void LayoutElement::SetIgnoreLayout(bool v) { m_ignoreLayout = v; Changed(); }
// Axis 0 is the width and any other value counts as the height. The fallback of -1 is negative,
// which SizesOf reads as having no say.
void LayoutElement::SetMin(int axis, float v) { m_min[axis == 0 ? 0 : 1] = Finite(v, -1.0f); Changed(); }
void LayoutElement::SetPreferred(int axis, float v) { m_preferred[axis == 0 ? 0 : 1] = Finite(v, -1.0f); Changed(); }
void LayoutElement::SetFlexible(int axis, float v) { m_flexible[axis == 0 ? 0 : 1] = Finite(v, -1.0f); Changed(); }
void LayoutElement::OnEnable() { Changed(); }
// A disabled element drops out of SizesOf and Ignored, so the surroundings need a new layout just
// as they do on enabling.
void LayoutElement::OnDisable() { Changed(); }

// ---- LayoutUtility ----------------------------------------------------------------------

bool LayoutUtility::Ignored(const RectTransform* r) {
    // Only a live element can take its object out of the layout; disabling the element brings the
    // object back in.
    for (Component* c : r->gameObject()->components())
        if (auto* e = ComponentAs<LayoutElement>(c); e && e->ignoreLayout() && Live(e)) return true;
    return false;
}

// Collects what each live component on the object asks for, then settles min, preferred and
// flexible separately. A LayoutElement that sets only a preferred size therefore leaves the min to
// the other sources. With a text preferring 120 and an element preferring 50, an element priority
// of 1 gives 50, while priority 0 ties with the text and gives 120.
LayoutSizes LayoutUtility::SizesOf(const RectTransform* rect, int axis) {
    const int a = axis == 0 ? 0 : 1;
    struct Source {
        int priority;
        float v[3];  // min, preferred, flexible; < 0 = no say
    };
    std::vector<Source> sources;
    for (Component* c : rect->gameObject()->components()) {
        if (!Live(c)) continue;
        if (auto* e = ComponentAs<LayoutElement>(c)) {
            sources.push_back({e->m_priority, {e->m_min[a], e->m_preferred[a], e->m_flexible[a]}});
        } else if (auto* g = ComponentAs<LayoutGroup>(c)) {
            // These totals are whatever the group's last CalculateLayout stored, so nested groups
            // must be calculated before anything asks for their sizes. CalculatePass ensures that
            // by going children first.
            LayoutSizes t = g->totals(a);
            sources.push_back({0, {t.min, t.preferred, t.flexible}});
        } else if (auto* gr = ComponentAs<Graphic>(c)) {
            // A graphic can shrink to nothing and has no say on growth. One without a preferred
            // size on this axis adds no source at all.
            if (auto p = gr->preferredSize(a)) sources.push_back({0, {0.0f, *p, -1.0f}});
        }
    }
    // The highest priority that has a say wins; equal priorities take the largest.
    auto pick = [&](int i) {
        float best = 0.0f;
        int bestPriority = INT_MIN;
        for (const Source& s : sources) {
            float v = s.v[i];
            // Written as a negated comparison so that NaN is skipped along with negative values.
            // When no source has a say the result stays 0.
            if (!(v >= 0.0f)) continue;
            if (s.priority > bestPriority) {
                best = v;
                bestPriority = s.priority;
            } else if (s.priority == bestPriority && v > best) {
                best = v;
            }
        }
        return best;
    };
    LayoutSizes out;
    out.min = pick(0);
    // Keeps preferred from falling below min, which the shrinking step in
    // LinearLayoutGroup::SetLayout counts on. A min of 80 with a preferred of 50 yields 80 for
    // both.
    out.preferred = std::max(out.min, pick(1));
    out.flexible = pick(2);
    return out;
}

// ---- LayoutController -------------------------------------------------------------------

ENGINE_REGISTER(LayoutController) {}

void LayoutController::OnEnable() {
    if (UISystem* ui = UISystem::Current()) ui->Register(this);
    SetDirty();
}

// Once disabled, this controller no longer shapes its own rect, so the parent is marked instead,
// letting a group there place the object by its remaining sizes.
void LayoutController::OnDisable() {
    if (UISystem* ui = UISystem::Current()) ui->Unregister(this);
    if (auto* p = ComponentAs<RectTransform>(transform()->parent())) LayoutRebuilder::MarkLayoutForRebuild(p);
}

// Captures the outside inputs of a layout: the own size, then the identity and sizeDelta of each
// child taking part, in hierarchy order. Adding, removing, reordering or resizing a child changes
// the list; merely moving one does not, because positions are left out. Settings such as padding
// are not included either. Without a RectTransform the list is empty.
void LayoutController::Signature(std::vector<uint64_t>& out) const {
    out.clear();
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Rect r = rt->rect();
    out.push_back(Bits(r.width));
    out.push_back(Bits(r.height));
    for (Transform* c : rt->children()) {
        if (!ActiveRect(c)) continue;
        auto* cr = static_cast<RectTransform*>(c);
        if (LayoutUtility::Ignored(cr)) continue;
        out.push_back(reinterpret_cast<uintptr_t>(cr));
        // Packs both floats into one entry, x in the upper 32 bits and y in the lower.
        out.push_back(Bits(cr->sizeDelta().x) << 32 | Bits(cr->sizeDelta().y));
    }
}

// ---- LayoutGroup ----------------------------------------------------------------------------

ENGINE_REGISTER(LayoutGroup) { LayoutGroup::DeclareFields(t); }

void LayoutGroup::DeclareFields(TypeBuilder<LayoutGroup>& t) {
    t.Property<RectOffset>("padding", [](const LayoutGroup& g) { return g.m_padding; },
                           [](LayoutGroup& g, RectOffset p) { g.SetPadding(p); });
    t.Property<Alignment>("childAlignment", [](const LayoutGroup& g) { return g.m_childAlignment; },
                          [](LayoutGroup& g, Alignment a) { g.SetChildAlignment(a); });
}

// Both the calculating and the placing methods take their children from here, so they agree on who
// takes part. Inactive, ignored and non-rect children are left out, and the order is that of the
// hierarchy.
std::vector<RectTransform*> LayoutGroup::rectChildren() const {
    std::vector<RectTransform*> out;
    for (Transform* c : transform()->children())
        if (ActiveRect(c) && !LayoutUtility::Ignored(static_cast<RectTransform*>(c)))
            out.push_back(static_cast<RectTransform*>(c));
    return out;
}

// Distance from the left or top edge at which content of the given size starts; `required` must
// not include padding. In a width of 200 with 10 of padding on each side, content of 100 leaves 80
// over, and an alignment of 0.5 starts it at 10 + 40 = 50. When content is too large the surplus
// is negative, so any alignment above 0 moves the start back towards or past the edge.
float LayoutGroup::StartOffset(int axis, float required) const {
    RectTransform* rt = rectTransform();
    float available = rt ? AxisOf(rt->rect().size(), axis) : 0.0f;
    float pad = static_cast<float>(axis == 0 ? m_padding.horizontal() : m_padding.vertical());
    float surplus = available - (required + pad);
    return static_cast<float>(axis == 0 ? m_padding.left : m_padding.top) + surplus * AlignmentOnAxis(m_childAlignment, axis);
}

// `pos` runs from the parent's left or top edge to the child's nearest edge. Both anchors are
// pinned to the parent's top-left corner, so sizeDelta is the child's whole size and the anchored
// position is measured from that corner. Without `size` the child keeps its own.
void LayoutGroup::PlaceChild(RectTransform* child, int axis, float pos, std::optional<float> size) {
    child->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    if (size) {
        Vector2 sd = child->sizeDelta();
        SetAxisOf(sd, axis, *size);
        child->SetSizeDelta(sd);
    }
    Vector2 ap = child->anchoredPosition();
    float s = AxisOf(child->sizeDelta(), axis);
    float p = AxisOf(child->pivot(), axis);
    // The anchored position locates the pivot, and y grows upward while `pos` grows downward. For
    // pos 10 and size 100, a pivot of 0.5 gives x = 60 or y = -60; a y pivot of 1, the top edge,
    // gives -10.
    SetAxisOf(ap, axis, axis == 0 ? pos + s * p : -(pos + s * (1.0f - p)));
    child->SetAnchoredPosition(ap);
}

// ---- LinearLayoutGroup ------------------------------------------------------------------------

ENGINE_REGISTER(LinearLayoutGroup) { LinearLayoutGroup::DeclareFields(t); }

void LinearLayoutGroup::DeclareFields(TypeBuilder<LinearLayoutGroup>& t) {
    t.Property<float>("spacing", [](const LinearLayoutGroup& g) { return g.m_spacing; },
                      [](LinearLayoutGroup& g, float v) { g.SetSpacing(v); });
    const char* control[2] = {"childControlWidth", "childControlHeight"};
    const char* expand[2] = {"childForceExpandWidth", "childForceExpandHeight"};
    for (int a = 0; a < 2; ++a) {
        t.Property<bool>(control[a], [a](const LinearLayoutGroup& g) { return g.m_control[a]; },
                         [a](LinearLayoutGroup& g, bool v) { g.SetChildControlSize(a, v); });
        t.Property<bool>(expand[a], [a](const LinearLayoutGroup& g) { return g.m_expand[a]; },
                         [a](LinearLayoutGroup& g, bool v) { g.SetChildForceExpand(a, v); });
    }
    t.Property<bool>("reverseArrangement", [](const LinearLayoutGroup& g) { return g.m_reverse; },
                     [](LinearLayoutGroup& g, bool v) { g.SetReverseArrangement(v); });
}

ENGINE_REGISTER(HorizontalLayoutGroup) {}
ENGINE_REGISTER(VerticalLayoutGroup) {}

// Sizes of one child as the group counts them. `axis` indexes the arrays directly, so it must be 0
// or 1.
LayoutSizes LinearLayoutGroup::ChildSizes(const RectTransform* child, int axis) const {
    LayoutSizes s;
    if (!m_control[axis]) {
        // A child the group may not resize asks for exactly the size it has, so its slot cannot
        // shrink below it.
        s.min = s.preferred = AxisOf(child->sizeDelta(), axis);
        s.flexible = 0.0f;
    } else {
        s = LayoutUtility::SizesOf(child, axis);
    }
    // Force-expand gives the child at least one share of spare space, without lowering a larger
    // share it asked for itself.
    if (m_expand[axis]) s.flexible = std::max(s.flexible, 1.0f);
    return s;
}

// Along the stack sizes add up; across it the largest child decides. A row with 10 of padding on
// each side, spacing 5 and children preferring 50 and 70 gets 20 + 55 + 75 - 5 = 145. The result
// goes to m_totals, which SetLayout and an enclosing group's SizesOf read later.
void LinearLayoutGroup::CalculateLayout(int axis) {
    // True for axis 1 in a vertical group and for axis 0 in a horizontal one.
    const bool along = (axis == 1) == m_vertical;  // the stacking direction
    const float pad = static_cast<float>(axis == 0 ? m_padding.horizontal() : m_padding.vertical());
    LayoutSizes total{pad, pad, 0.0f};
    auto children = rectChildren();
    for (RectTransform* c : children) {
        LayoutSizes s = ChildSizes(c, axis);
        if (along) {
            total.min += s.min + m_spacing;
            total.preferred += s.preferred + m_spacing;
            total.flexible += s.flexible;
        } else {
            total.min = std::max(total.min, s.min + pad);
            total.preferred = std::max(total.preferred, s.preferred + pad);
            total.flexible = std::max(total.flexible, s.flexible);
        }
    }
    // Every child added a spacing after itself, so the last one is taken back. With no children
    // nothing was added and the total stays at the padding.
    if (along && !children.empty()) {
        total.min -= m_spacing;
        total.preferred -= m_spacing;
    }
    total.preferred = std::max(total.min, total.preferred);
    m_totals[axis] = total;
}

// Needs CalculateLayout to have run for the same axis, since the stacking direction works from the
// stored totals. Across the stack, children are sized one by one and do not affect each other.
void LinearLayoutGroup::SetLayout(int axis) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    const bool along = (axis == 1) == m_vertical;
    const float size = AxisOf(rt->rect().size(), axis);
    const float pad = static_cast<float>(axis == 0 ? m_padding.horizontal() : m_padding.vertical());
    const float align = AlignmentOnAxis(m_childAlignment, axis);
    const bool control = m_control[axis];
    auto children = rectChildren();
    // Reversing changes only who is placed first; the totals are the same in either order.
    if (m_reverse) std::reverse(children.begin(), children.end());

    if (!along) {
        // Across the stack every child gets the inner size, within its min and
        // preferred (or all of it when flexible), aligned in what is left.
        const float inner = size - pad;
        for (RectTransform* c : children) {
            LayoutSizes s = ChildSizes(c, axis);
            // With a size of 100 and padding of 20 the inner size is 80. A child with min 0 and
            // preferred 50 gets 50, or 80 if it is flexible; one with min 90 gets 90 and overflows
            // the padding.
            float space = Clamp(inner, s.min, s.flexible > 0 ? size : s.preferred);
            float start = StartOffset(axis, space);
            // For a child that keeps its own size, `space` is only a slot. It exceeds the child
            // when force-expand is on, and the child is then aligned inside it.
            if (control) PlaceChild(c, axis, start, space);
            else PlaceChild(c, axis, start + (space - AxisOf(c->sizeDelta(), axis)) * align, std::nullopt);
        }
        return;
    }

    const LayoutSizes& total = m_totals[axis];
    float pos = static_cast<float>(axis == 0 ? m_padding.left : m_padding.top);
    float perFlexible = 0.0f;
    // The totals include padding, so they compare directly with the full size. With size 300, a
    // preferred total of 200 and a flexible total of 2, each flexible unit gets 50.
    const float surplus = size - total.preferred;
    if (surplus > 0) {
        // StartOffset adds the padding itself, so it is taken off here to avoid counting it twice.
        // When there is no surplus, the block starts right after the padding and any overflow goes
        // past the far end.
        if (total.flexible == 0) pos = StartOffset(axis, total.preferred - pad);  // nothing grows: align the block
        else if (total.flexible > 0) perFlexible = surplus / total.flexible;
    }
    // Short of the preferred total, children shrink from preferred towards min together.
    float towardsPreferred = 0.0f;
    // The test avoids dividing by zero when min and preferred agree. With a min total of 100, a
    // preferred total of 200 and a size of 150 the factor is 0.5, so a child with min 20 and
    // preferred 60 gets 40.
    if (total.min != total.preferred) towardsPreferred = Clamp01((size - total.min) / (total.preferred - total.min));
    for (RectTransform* c : children) {
        LayoutSizes s = ChildSizes(c, axis);
        float childSize = Lerp(s.min, s.preferred, towardsPreferred) + s.flexible * perFlexible;
        if (control) PlaceChild(c, axis, pos, childSize);
        else PlaceChild(c, axis, pos + (childSize - AxisOf(c->sizeDelta(), axis)) * align, std::nullopt);
        // Advances by the slot, not by the child's own size, so a child smaller or larger than its
        // slot does not shift the ones after it.
        pos += childSize + m_spacing;
    }
}

// ---- GridLayoutGroup --------------------------------------------------------------------------

ENGINE_REGISTER(GridLayoutGroup) { GridLayoutGroup::DeclareFields(t); }

// Cell size, spacing and constraint count load through setters; the corner, axis and constraint
// kind are written straight to their members.
void GridLayoutGroup::DeclareFields(TypeBuilder<GridLayoutGroup>& t) {
    t.Property<Vector2>("cellSize", [](const GridLayoutGroup& g) { return g.m_cellSize; },
                        [](GridLayoutGroup& g, Vector2 v) { g.SetCellSize(v); });
    t.Property<Vector2>("spacing", [](const GridLayoutGroup& g) { return g.m_spacing; },
                        [](GridLayoutGroup& g, Vector2 v) { g.SetSpacing(v); });
    t.Field("startCorner", &GridLayoutGroup::m_startCorner);
    t.Field("startAxis", &GridLayoutGroup::m_startAxis);
    t.Field("constraint", &GridLayoutGroup::m_constraint);
    t.Property<int>("constraintCount", [](const GridLayoutGroup& g) { return g.m_constraintCount; },
                    [](GridLayoutGroup& g, int n) { g.SetConstraintCount(n); });
}

// How many cells fit along an axis at the rect's current size, at least 1. Cells need one spacing
// fewer than their number, so one spacing is added before dividing: width 320, padding 20, cell 90
// and spacing 10 give 310 / 100, so 3 cells. The small extra term keeps rounding error from losing
// a cell that fits exactly.
int GridLayoutGroup::FittingCells(int axis) const {
    const float step = AxisOf(m_cellSize, axis) + AxisOf(m_spacing, axis);
    // A step of zero or less would let cells fit without end, so everything goes on one line.
    if (!(step > 0.0f)) return INT_MAX;
    RectTransform* rt = rectTransform();
    float size = rt ? AxisOf(rt->rect().size(), axis) : 0.0f;
    float pad = static_cast<float>(axis == 0 ? m_padding.horizontal() : m_padding.vertical());
    return std::max(1, FloorToInt((size - pad + AxisOf(m_spacing, axis) + 0.001f) / step));
}

namespace {
// Rounds up without first adding d - 1, which would overflow when FittingCells returns INT_MAX.
// For example, 7 over 3 gives 2 + 1 = 3.
int CeilDiv(int n, int d) { return d <= 0 ? n : n / d + (n % d > 0 ? 1 : 0); }
}  // namespace

// The row count of an unconstrained grid comes from its current width, so axis 0 must be
// calculated and applied before axis 1 is calculated.
void GridLayoutGroup::CalculateLayout(int axis) {
    const int n = static_cast<int>(rectChildren().size());
    const int k = std::max(1, m_constraintCount);
    if (axis == 0) {
        // Without a constraint the grid can shrink to one column but prefers a roughly square
        // shape: 10 children ask for 4 columns.
        int minColumns = 1, preferredColumns = 1;
        if (m_constraint == GridConstraint::FixedColumnCount) minColumns = preferredColumns = k;
        else if (m_constraint == GridConstraint::FixedRowCount) minColumns = preferredColumns = CeilDiv(n, k);
        else preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
        const float pad = static_cast<float>(m_padding.horizontal());
        const float step = m_cellSize.x + m_spacing.x;
        // An empty grid (or a negative spacing) must not ask for a negative size.
        m_totals[0] = {std::max(0.0f, pad + step * static_cast<float>(minColumns) - m_spacing.x),
                       std::max(0.0f, pad + step * static_cast<float>(preferredColumns) - m_spacing.x), -1.0f};
        // An unconstrained grid without children prefers 0 columns but has a min of 1, so
        // preferred is raised to match.
        m_totals[0].preferred = std::max(m_totals[0].min, m_totals[0].preferred);
        return;
    }
    int rows;
    if (m_constraint == GridConstraint::FixedColumnCount) rows = CeilDiv(n, k);
    else if (m_constraint == GridConstraint::FixedRowCount) rows = k;
    else rows = CeilDiv(n, FittingCells(0));
    // Min and preferred are equal because the row count is already settled. A fixed row count
    // reserves all its rows even with fewer children, and the flexible value of -1 means no say.
    const float size = std::max(0.0f, static_cast<float>(m_padding.vertical()) + (m_cellSize.y + m_spacing.y) * static_cast<float>(rows) - m_spacing.y);
    m_totals[1] = {size, size, -1.0f};
}

void GridLayoutGroup::SetLayout(int axis) {
    auto children = rectChildren();
    if (axis == 0) {
        // Sizes now; positions on both axes once the height is known.
        for (RectTransform* c : children) {
            c->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
            c->SetSizeDelta(m_cellSize);
        }
        return;
    }
    const int n = static_cast<int>(children.size());
    if (n == 0) return;
    const int k = std::max(1, m_constraintCount);
    // Capacity of the grid on each axis, which may exceed the number of children; the used counts
    // below cut it down.
    int cellsX = 1, cellsY = 1;
    if (m_constraint == GridConstraint::FixedColumnCount) {
        cellsX = k;
        cellsY = n > k ? CeilDiv(n, k) : 1;
    } else if (m_constraint == GridConstraint::FixedRowCount) {
        cellsY = k;
        cellsX = n > k ? CeilDiv(n, k) : 1;
    } else {
        cellsX = FittingCells(0);
        cellsY = FittingCells(1);
    }
    const bool rowsFirst = m_startAxis == GridAxis::Horizontal;
    const int perLine = rowsFirst ? cellsX : cellsY;
    const int lines = CeilDiv(n, perLine);
    // Alignment works on the cells in use, not on the capacity. Two children in a grid with room
    // for five columns, filled row by row, are aligned as a block two cells wide.
    const int usedX = rowsFirst ? std::min(cellsX, n) : std::min(cellsX, lines);
    const int usedY = rowsFirst ? std::min(cellsY, lines) : std::min(cellsY, n);
    const int actualX = std::max(1, usedX), actualY = std::max(1, usedY);
    // Gaps lie only between cells: three cells of 100 with spacing 10 need 320. Padding is left
    // out because StartOffset adds it.
    const Vector2 required{static_cast<float>(actualX) * m_cellSize.x + static_cast<float>(actualX - 1) * m_spacing.x,
                           static_cast<float>(actualY) * m_cellSize.y + static_cast<float>(actualY - 1) * m_spacing.y};
    const Vector2 start{StartOffset(0, required.x), StartOffset(1, required.y)};
    const int corner = static_cast<int>(m_startCorner);
    for (int i = 0; i < n; ++i) {
        // With 3 cells per line, child 5 lands in column 2, row 1 when rows fill first, and in
        // column 1, row 2 when columns do.
        int px = rowsFirst ? i % perLine : i / perLine;
        int py = rowsFirst ? i / perLine : i % perLine;
        // Odd corner values mirror the columns, and values of 2 and 3 mirror the rows. With 3
        // columns in use, column 0 becomes column 2.
        if (corner % 2 == 1) px = actualX - 1 - px;
        if (corner / 2 == 1) py = actualY - 1 - py;
        RectTransform* c = children[static_cast<size_t>(i)];
        PlaceChild(c, 0, start.x + (m_cellSize.x + m_spacing.x) * static_cast<float>(px), m_cellSize.x);
        PlaceChild(c, 1, start.y + (m_cellSize.y + m_spacing.y) * static_cast<float>(py), m_cellSize.y);
    }
}

// ---- ContentSizeFitter --------------------------------------------------------------------------

ENGINE_REGISTER(ContentSizeFitter) { ContentSizeFitter::DeclareFields(t); }

void ContentSizeFitter::DeclareFields(TypeBuilder<ContentSizeFitter>& t) {
    t.Property<FitMode>("horizontalFit", [](const ContentSizeFitter& f) { return f.m_fit[0]; },
                        [](ContentSizeFitter& f, FitMode m) { f.SetFit(0, m); });
    t.Property<FitMode>("verticalFit", [](const ContentSizeFitter& f) { return f.m_fit[1]; },
                        [](ContentSizeFitter& f, FitMode m) { f.SetFit(1, m); });
}

// Resizes the object to what its own components ask for, so a group on the same object must have
// calculated its totals for this axis first. An unconstrained axis keeps its size.
void ContentSizeFitter::SetLayout(int axis) {
    RectTransform* rt = rectTransform();
    FitMode mode = m_fit[axis == 0 ? 0 : 1];
    if (!rt || mode == FitMode::Unconstrained) return;
    LayoutSizes s = LayoutUtility::SizesOf(rt, axis);
    rt->SetSizeWithCurrentAnchors(axis, mode == FitMode::MinSize ? s.min : s.preferred);
}

// ---- LayoutRebuilder --------------------------------------------------------------------------

namespace {
template <class T>
void ForLive(RectTransform* rt, void (T::*step)(int), int axis) {
    // Iterates over a copy of the list, so a step that adds or removes components does not disturb
    // the loop. Whether a component is live is checked just before its own call.
    std::vector<Component*> comps = rt->gameObject()->components();
    for (Component* c : comps)
        if (auto* x = ComponentAs<T>(c); x && Live(c)) (x->*step)(axis);
}

// Goes depth first so that a nested group's totals exist when the group above reads them through
// SizesOf. Ignored children are still visited, since layouts inside them need building too;
// inactive or non-rect children end the descent.
void CalculatePass(RectTransform* rt, int axis) {
    for (Transform* c : rt->children())
        if (ActiveRect(c)) CalculatePass(static_cast<RectTransform*>(c), axis);
    ForLive<LayoutGroup>(rt, &LayoutGroup::CalculateLayout, axis);
}

// Parents first; each child's own fitter runs before its parent's group
// places it, so the group sees the child's fitted size.
void SetPass(RectTransform* rt, int axis) {
    for (Transform* c : rt->children())
        if (ActiveRect(c)) ForLive<ContentSizeFitter>(static_cast<RectTransform*>(c), &ContentSizeFitter::SetLayout, axis);
    // A group that controls sizes on this axis overwrites what the child's fitter has just set.
    ForLive<LayoutGroup>(rt, &LayoutGroup::SetLayout, axis);
    // Descends only after this level is placed, because each nested group divides up the size it
    // was given here.
    for (Transform* c : rt->children())
        if (ActiveRect(c)) SetPass(static_cast<RectTransform*>(c), axis);
}

// Runs after both axes are finished, so each controller's MarkBuilt is called with the final sizes
// in place.
void RecordSignatures(RectTransform* rt) {
    for (Component* c : rt->gameObject()->components())
        if (auto* lc = ComponentAs<LayoutController>(c); lc && Live(c)) lc->MarkBuilt();
    for (Transform* c : rt->children())
        if (ActiveRect(c)) RecordSignatures(static_cast<RectTransform*>(c));
}
}  // namespace

// Rebuilds the whole subtree at once; a null or inactive rect is left alone. Width is completed
// before height starts because heights can depend on it, as with the rows of an unconstrained
// grid.
void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rect) {
    if (!rect || !rect->gameObject()->activeInHierarchy()) return;
    for (int axis = 0; axis < 2; ++axis) {
        CalculatePass(rect, axis);
        // SetPass runs fitters only on the children of the rect it is given, so the root's own
        // fitter has to run here, before its group divides the size.
        ForLive<ContentSizeFitter>(rect, &ContentSizeFitter::SetLayout, axis);
        SetPass(rect, axis);
    }
    RecordSignatures(rect);
}

// Only marks; no layout runs here. The parent is marked as well, because a group there shares out
// space according to this rect's sizes. Without a running UI system the call does nothing.
void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) {
    UISystem* ui = UISystem::Current();
    if (!ui || !rect) return;
    ui->MarkLayoutDirty(rect);
    if (auto* p = ComponentAs<RectTransform>(rect->parent())) ui->MarkLayoutDirty(p);
}

}  // namespace engine
