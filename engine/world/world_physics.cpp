/*
 * Tests box colliders against rays and 2D colliders against points, then sorts the hits by
 * distance for the query functions. Both kinds of box go through BoxOf(), which turns local
 * centre, size and transform into a world-space oriented box on each call, so nothing is cached
 * and a moved object is seen at once. ColliderUnderScreenPoint() joins the two worlds by measuring
 * 3D and 2D hits along the same ray from the main camera's near plane.
 */
#include "engine/world/world_physics.h"

#include <algorithm>

#include "engine/world/world_camera.h"

namespace engine {

namespace {
Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// The box's world centre, unit axes and half sizes along them.
struct OrientedBox {
    Vector3 center;
    Vector3 axis[3];
    float half[3];
};
// Sizes use the absolute scale, so a mirrored object keeps positive half sizes: size 2 at scale -3
// gives half 3. The slab and overlap tests depend on that.
OrientedBox BoxOf(const Transform* t, Vector3 center, Vector3 size) {
    OrientedBox b;
    b.center = t->TransformPoint(center);
    const Quaternion r = t->rotation();
    const Vector3 s = Vector3::Scale(Abs(t->lossyScale()), Abs(size));
    b.axis[0] = r * Vector3(1, 0, 0);
    b.axis[1] = r * Vector3(0, 1, 0);
    b.axis[2] = r * Vector3(0, 0, 1);
    b.half[0] = s.x * 0.5f;
    b.half[1] = s.y * 0.5f;
    b.half[2] = s.z * 0.5f;
    return b;
}
Bounds BoundsOf(const OrientedBox& b) {
    Vector3 corners[8];
    // Bits 0, 1 and 2 of i choose the side on x, y and z: i = 5 is +x, -y, +z.
    for (int i = 0; i < 8; ++i)
        corners[i] = b.center + b.axis[0] * ((i & 1) ? b.half[0] : -b.half[0]) +
                     b.axis[1] * ((i & 2) ? b.half[1] : -b.half[1]) + b.axis[2] * ((i & 4) ? b.half[2] : -b.half[2]);
    return Bounds::FromPoints(corners, 8);
}
bool Finite2(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
}  // namespace

// ---- 3D ------------------------------------------------------------------------------------

ENGINE_REGISTER(Collider) {
    t.Property<bool>("isTrigger", [](const Collider& c) { return c.isTrigger(); },
                     [](Collider& c, bool v) { c.SetIsTrigger(v); });
}

ENGINE_REGISTER(BoxCollider) {
    t.Property<Vector3>("center", [](const BoxCollider& c) { return c.center(); },
                        [](BoxCollider& c, Vector3 v) { c.SetCenter(v); });
    t.Property<Vector3>("size", [](const BoxCollider& c) { return c.size(); },
                        [](BoxCollider& c, Vector3 v) { c.SetSize(v); });
}

void BoxCollider::SetSize(Vector3 s) {
    if (world::IsFinite(s)) m_size = Abs(s);
}

Vector3 BoxCollider::worldCenter() const { return transform()->TransformPoint(m_center); }

Bounds BoxCollider::bounds() const { return BoundsOf(BoxOf(transform(), m_center, m_size)); }

std::optional<float> BoxCollider::Raycast(const Ray& ray, float maxDistance) const {
    const OrientedBox b = BoxOf(transform(), m_center, m_size);
    // NaN fails each comparison below and could slip through as a hit, so non-finite input is
    // turned away first.
    if (!world::IsFinite(b.center) || !world::IsFinite(ray.origin) || !world::IsFinite(ray.direction))
        return std::nullopt;
    // Slabs along each axis; a flat box still stops a ray that crosses it.
    float enter = -world::kInfinity, leave = world::kInfinity;
    const Vector3 toCenter = b.center - ray.origin;
    for (int i = 0; i < 3; ++i) {
        // e is the distance from the ray's origin to the box centre along this axis, f the ray's
        // speed along it.
        const float e = world::Dot(b.axis[i], toCenter);
        const float f = world::Dot(b.axis[i], ray.direction);
        if (!std::isfinite(b.half[i])) return std::nullopt;
        // The ray runs parallel to these two faces. Dividing by f would blow up, so the origin
        // must already lie between them, and then this axis sets no limit.
        if (std::fabs(f) < 1e-9f) {
            if (std::fabs(e) > b.half[i]) return std::nullopt;
            continue;
        }
        // A centre 10 units ahead with half 0.5 and f = 1 gives 9.5 and 10.5.
        float t1 = (e - b.half[i]) / f, t2 = (e + b.half[i]) / f;
        // A ray travelling against the axis meets the far-side face first, so the two are put in
        // order.
        if (t1 > t2) std::swap(t1, t2);
        enter = std::max(enter, t1);
        leave = std::min(leave, t2);
        // The ray has left one slab before entering another, so it misses the box.
        if (enter > leave) return std::nullopt;
    }
    // A ray starting inside does not hit from within.
    if (enter < 0.0f || enter > maxDistance) return std::nullopt;
    return enter;
}

// ---- 2D ------------------------------------------------------------------------------------

ENGINE_REGISTER(Collider2D) {
    t.Property<Vector2>("offset", [](const Collider2D& c) { return c.offset(); },
                        [](Collider2D& c, Vector2 v) { c.SetOffset(v); });
    t.Property<bool>("isTrigger", [](const Collider2D& c) { return c.isTrigger(); },
                     [](Collider2D& c, bool v) { c.SetIsTrigger(v); });
}

Vector3 Collider2D::worldCenter() const { return transform()->TransformPoint(Vector3(m_offset.x, m_offset.y, 0.0f)); }

ENGINE_REGISTER(BoxCollider2D) {
    t.Property<Vector2>("size", [](const BoxCollider2D& c) { return c.size(); },
                        [](BoxCollider2D& c, Vector2 v) { c.SetSize(v); });
}

void BoxCollider2D::SetSize(Vector2 s) {
    if (Finite2(s)) m_size = {std::fabs(s.x), std::fabs(s.y)};
}

bool BoxCollider2D::OverlapPoint(Vector2 point) const {
    if (!Finite2(point)) return false;
    const OrientedBox b = BoxOf(transform(), Vector3(offset().x, offset().y, 0.0f), Vector3(m_size.x, m_size.y, 0.0f));
    const Vector3 d(point.x - b.center.x, point.y - b.center.y, 0.0f);
    for (int i = 0; i < 2; ++i) {
        // Project within the xy plane only: the 2D world has no depth.
        Vector3 a(b.axis[i].x, b.axis[i].y, 0.0f);
        // An axis tilted out of the plane is shorter in xy; dividing by its length gives a true
        // distance to compare with the half size. A 60 degree turn about y leaves x with length
        // 0.5.
        const float len = a.magnitude();
        // An axis seen end-on has no direction in the plane, so no point is covered. The negated
        // test also catches NaN.
        if (!(len > 0.0f)) return false;
        if (std::fabs(world::Dot(a, d)) / len > b.half[i]) return false;
    }
    return true;
}

Bounds BoxCollider2D::bounds() const {
    return BoundsOf(BoxOf(transform(), Vector3(offset().x, offset().y, 0.0f), Vector3(m_size.x, m_size.y, 0.0f)));
}

ENGINE_REGISTER(CircleCollider2D) {
    t.Property<float>("radius", [](const CircleCollider2D& c) { return c.radius(); },
                      [](CircleCollider2D& c, float v) { c.SetRadius(v); });
}

float CircleCollider2D::worldRadius() const {
    const Vector3 s = transform()->lossyScale();
    // Radius 0.5 at scale (2, -3) gives 1.5.
    return m_radius * std::max(std::fabs(s.x), std::fabs(s.y));
}

bool CircleCollider2D::OverlapPoint(Vector2 point) const {
    if (!Finite2(point)) return false;
    const Vector3 c = worldCenter();
    const float r = worldRadius();
    const float dx = point.x - c.x, dy = point.y - c.y;
    // Comparing squares avoids a root; points on the edge count.
    return dx * dx + dy * dy <= r * r;
}

Bounds CircleCollider2D::bounds() const {
    const float r = worldRadius();
    return Bounds{worldCenter(), Vector3(r * 2.0f, r * 2.0f, 0.0f)};
}

// ---- queries --------------------------------------------------------------------------------

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance) {
    std::vector<RaycastHit> hits;
    // Infinity is a valid reach, but NaN or a negative one yields no hits.
    if (!Engine::CurrentOrNull() || std::isnan(maxDistance) || maxDistance < 0.0f) return hits;
    for (Collider* c : FindObjectsOfType<Collider>()) {
        if (!c->enabled()) continue;
        if (auto d = c->Raycast(ray, maxDistance)) hits.push_back({c, ray.GetPoint(*d), *d});
    }
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance) {
    auto hits = RaycastAll(ray, maxDistance);
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) {
    auto h = Raycast(ray, maxDistance);
    // A miss resets the caller's hit, so no stale collider is left in it.
    hit = h ? *h : RaycastHit{};
    return h.has_value();
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point) {
    struct Item {
        Collider2D* c;
        float distance;
    };
    std::vector<Item> items;
    if (!Engine::CurrentOrNull()) return {};
    Camera* cam = Camera::main();
    const Vector3 origin = cam ? cam->transform()->position() : Vector3::zero();
    const Vector3 forward = cam ? cam->forward() : Vector3(0.0f, 0.0f, 1.0f);
    for (Collider2D* c : FindObjectsOfType<Collider2D>()) {
        if (!c->enabled() || !c->OverlapPoint(point)) continue;
        // Taken from the object's position, not its offset centre. Objects behind the camera get a
        // negative distance and sort first.
        float d = world::Dot(c->transform()->position() - origin, forward);
        // NaN would break the strict ordering that the sort requires, so it is moved to the end.
        items.push_back({c, std::isnan(d) ? world::kInfinity : d});
    }
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.distance < b.distance; });
    std::vector<Collider2D*> out;
    for (const Item& i : items) out.push_back(i.c);
    return out;
}

Collider2D* Physics2D::OverlapPoint(Vector2 point) {
    auto all = OverlapPointAll(point);
    return all.empty() ? nullptr : all.front();
}

Component* ColliderUnderScreenPoint(Vector2 screenPoint) {
    Camera* cam = Camera::main();
    if (!cam) return nullptr;
    const Ray ray = cam->ScreenPointToRay(screenPoint);
    // The ray starts at the near plane, so that part is taken off: 1000 - 0.3 leaves 999.7.
    const float reach = cam->farClipPlane() - cam->nearClipPlane();
    Component* best = nullptr;
    float bestDistance = world::kInfinity;
    if (auto hit = Physics::Raycast(ray, reach)) {
        best = hit->collider;
        bestDistance = hit->distance;
    }
    // 2D colliders at the pointer's world point, measured the same way: along
    // the ray from the near plane to the collider's depth.
    const Vector2 point(ray.origin.x, ray.origin.y);
    // The list is ordered by distance from the camera, and d is that distance less the near plane,
    // so the order still holds here.
    for (Collider2D* c : Physics2D::OverlapPointAll(point)) {
        const float d = world::Dot(c->transform()->position() - ray.origin, ray.direction);
        // Skips what lies before the near plane or beyond reach, and NaN through the negated test.
        // The loop goes on because a later collider may still be in range.
        if (!(d >= 0.0f) || d > reach) continue;
        // Strictly less, so a 3D hit wins a tie.
        if (d < bestDistance) {
            best = c;
            bestDistance = d;
        }
        break;  // the rest are farther
    }
    return best;
}

}  // namespace engine
