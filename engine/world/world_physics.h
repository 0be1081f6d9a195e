#pragma once
// Colliders, queries and pointer events on world objects.
//
// Only enabled colliders on active objects count. Box colliders (3D)
// are hit by rays; 2D colliders are found by point overlap at a world point
// (their z only orders them). Rays starting inside a box do not hit it.
// Triggers are hit like any other collider.
//
// Pointer events: each frame the pointer is cast through the main camera.
// The nearest collider of either kind (3D by the ray, 2D by overlap at the
// pointer's world point, distances measured from the camera's near plane)
// is the one under the pointer. Its object's enabled components that derive
// from ColliderHandler are called:
//   OnMouseEnter, OnMouseDown   the frame the pointer goes down on it
//   OnMouseDrag                 each later frame while held (wherever the pointer is)
//   OnMouseExit / OnMouseEnter  when the held pointer leaves / comes back
//   OnMouseUp                   on release, wherever the pointer is
//   OnMouseUpAsButton           on release, only when over the pressed collider
// There are no hover events without a press (the game is touch only). UI
// does not block these: game code asks Input::IsPointerOverUI itself.
#include <optional>
#include <vector>

#include "engine/core/engine.h"
#include "engine/world/world_base.h"

namespace engine {

class ColliderHandler {
public:
    virtual ~ColliderHandler() = default;
    virtual void OnMouseEnter() {}
    virtual void OnMouseDown() {}
    virtual void OnMouseDrag() {}
    virtual void OnMouseExit() {}
    virtual void OnMouseUp() {}
    virtual void OnMouseUpAsButton() {}
};

// 3D colliders.
class Collider : public Component {
    ENGINE_COMPONENT(Collider, Component)
public:
    bool isTrigger() const { return m_isTrigger; }
    void SetIsTrigger(bool v) { m_isTrigger = v; }
    // The distance along the ray to where it enters, within maxDistance.
    virtual std::optional<float> Raycast(const Ray& ray, float maxDistance) const = 0;
    virtual Bounds bounds() const = 0;
    // The world point a tap on it aims at.
    virtual Vector3 worldCenter() const = 0;

protected:
    Collider() = default;

private:
    bool m_isTrigger = false;
};

// A box around `center` (local units) of `size`, turned and scaled with the object.
class BoxCollider : public Collider {
    ENGINE_COMPONENT(BoxCollider, Collider)
public:
    Vector3 center() const { return m_center; }
    void SetCenter(Vector3 c) { if (world::IsFinite(c)) m_center = c; }
    Vector3 size() const { return m_size; }
    // Negative sizes count as positive; non-finite values are ignored.
    void SetSize(Vector3 s);

    std::optional<float> Raycast(const Ray& ray, float maxDistance) const override;
    Bounds bounds() const override;
    Vector3 worldCenter() const override;

private:
    Vector3 m_center;
    Vector3 m_size = Vector3::one();
};

class Collider2D : public Component {
    ENGINE_COMPONENT(Collider2D, Component)
public:
    Vector2 offset() const { return m_offset; }
    void SetOffset(Vector2 o) { if (std::isfinite(o.x) && std::isfinite(o.y)) m_offset = o; }
    bool isTrigger() const { return m_isTrigger; }
    void SetIsTrigger(bool v) { m_isTrigger = v; }
    // Whether the shape covers the world point (x, y).
    virtual bool OverlapPoint(Vector2 point) const = 0;
    virtual Bounds bounds() const = 0;
    Vector3 worldCenter() const;

protected:
    Collider2D() = default;

private:
    Vector2 m_offset;
    bool m_isTrigger = false;
};

class BoxCollider2D : public Collider2D {
    ENGINE_COMPONENT(BoxCollider2D, Collider2D)
public:
    Vector2 size() const { return m_size; }
    void SetSize(Vector2 s);
    bool OverlapPoint(Vector2 point) const override;
    Bounds bounds() const override;

private:
    Vector2 m_size = Vector2::one();
};

// A circle stays round: the radius scales by the larger of |scale x| and |scale y|.
class CircleCollider2D : public Collider2D {
    ENGINE_COMPONENT(CircleCollider2D, Collider2D)
public:
    float radius() const { return m_radius; }
    void SetRadius(float r) { if (std::isfinite(r)) m_radius = r < 0.0f ? -r : r; }
    float worldRadius() const;
    bool OverlapPoint(Vector2 point) const override;
    Bounds bounds() const override;

private:
    float m_radius = 0.5f;
};

struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point;
    float distance = 0.0f;
    GameObject* gameObject() const { return collider ? collider->gameObject() : nullptr; }
    Transform* transform() const { return collider ? collider->transform() : nullptr; }
};

struct Physics {
    // The nearest box collider the ray enters within maxDistance.
    static std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = world::kInfinity);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = world::kInfinity);
    // Every hit, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = world::kInfinity);
};

struct Physics2D {
    // The 2D collider at the point nearest the main camera (smallest z without
    // one), ties in hierarchy order; null when none.
    static Collider2D* OverlapPoint(Vector2 point);
    // All of them in that order.
    static std::vector<Collider2D*> OverlapPointAll(Vector2 point);
};

// The collider under a screen point through the main camera: what a press
// there would go to. Null without a main camera.
Component* ColliderUnderScreenPoint(Vector2 screenPoint);

}  // namespace engine
