/*
 * Converts points between screen pixels, the 0 to 1 viewport and world units, picks cameras by tag
 * or depth, and hands render requests to one process-wide hook. The conversions are chained:
 * screen to viewport divides by the pixel size, viewport to world scales by half the view and
 * applies the camera's rotation and position, and the way back undoes these steps in reverse. The
 * pixel size comes from the target when one is set, so changing the target also changes the aspect
 * and these conversions.
 */
#include "engine/world/world_camera.h"

#include <algorithm>

namespace engine {

namespace {
int ClampSize(int v) { return v < 1 ? 1 : (v > 8192 ? 8192 : v); }
// Rounds up to the next listed depth: 17 gives 24, and 25 or more gives 32.
int SnapDepth(int bits) {
    if (bits <= 0) return 0;
    if (bits <= 16) return 16;
    if (bits <= 24) return 24;
    return 32;
}
// Built on first use, so a hook can be installed during static initialisation whatever the order
// of the source files.
CameraRenderHook& Hook() {
    static CameraRenderHook hook;
    return hook;
}
}  // namespace

RenderTarget::RenderTarget(int width, int height, int depthBits)
    : m_width(ClampSize(width)), m_height(ClampSize(height)), m_depthBits(SnapDepth(depthBits)) {}

ENGINE_REGISTER(Camera) {
    t.Property<float>("orthographicSize", [](const Camera& c) { return c.orthographicSize(); },
                      [](Camera& c, float v) { c.SetOrthographicSize(v); });
    t.Property<float>("depth", [](const Camera& c) { return c.depth(); }, [](Camera& c, float v) { c.SetDepth(v); });
    t.Property<Color>("backgroundColor", [](const Camera& c) { return c.backgroundColor(); },
                      [](Camera& c, Color v) { c.SetBackgroundColor(v); });
    // Setting one plane passes the other's current value, so near can push far: near 2000 against
    // far 1000 leaves far at about 2000.01.
    t.Property<float>("nearClipPlane", [](const Camera& c) { return c.nearClipPlane(); },
                      [](Camera& c, float v) { c.SetClipPlanes(v, c.farClipPlane()); });
    t.Property<float>("farClipPlane", [](const Camera& c) { return c.farClipPlane(); },
                      [](Camera& c, float v) { c.SetClipPlanes(c.nearClipPlane(), v); });
}

Camera* Camera::FindWithTag(const std::string& tag) {
    if (!Engine::CurrentOrNull()) return nullptr;
    for (Camera* c : FindObjectsOfType<Camera>())
        if (c->enabled() && c->gameObject()->CompareTag(tag)) return c;
    return nullptr;
}

Camera* Camera::main() { return FindWithTag("MainCamera"); }

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    if (!Engine::CurrentOrNull()) return out;
    for (Camera* c : FindObjectsOfType<Camera>())
        if (c->enabled()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth() < b->depth(); });
    return out;
}

void Camera::SetOrthographicSize(float size) {
    if (std::isfinite(size) && size > 0.0f) m_orthographicSize = size;
}

void Camera::SetClipPlanes(float nearPlane, float farPlane) {
    if (!std::isfinite(nearPlane) || !std::isfinite(farPlane)) return;
    m_near = nearPlane;
    // A view needs some depth; keep far just beyond near rather than refuse.
    m_far = farPlane > nearPlane ? farPlane : nearPlane + 0.01f;
}

// At least 1 pixel on either path, so the divisions in aspect() and ScreenToViewportPoint() never
// meet a zero.
int Camera::pixelWidth() const { return m_target ? m_target->width() : std::max(1, Screen::width()); }
int Camera::pixelHeight() const { return m_target ? m_target->height() : std::max(1, Screen::height()); }
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

// With size 9.6 on 1080 x 1920 the aspect is 0.5625, which gives 5.4 x 9.6.
Vector2 Camera::HalfExtents() const { return {m_orthographicSize * aspect(), m_orthographicSize}; }

Vector3 Camera::LocalToWorld(Vector3 local) const {
    Transform* t = transform();
    return t->position() + t->rotation() * local;
}

Vector3 Camera::WorldToLocal(Vector3 world) const {
    Transform* t = transform();
    // The position must come off before the rotation is undone, the reverse of LocalToWorld().
    return t->rotation().inverse() * (world - t->position());
}

Vector3 Camera::forward() const { return world::Normalized(transform()->rotation() * Vector3(0.0f, 0.0f, 1.0f)); }

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
    return {s.x / static_cast<float>(pixelWidth()), s.y / static_cast<float>(pixelHeight()), s.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
    return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    const Vector2 half = HalfExtents();
    // Maps 0..1 to -half..half: x 0.75 with a half width of 5.4 lands 2.7 units right of the
    // centre.
    return LocalToWorld({(v.x * 2.0f - 1.0f) * half.x, (v.y * 2.0f - 1.0f) * half.y, v.z});
}

Vector3 Camera::WorldToViewportPoint(Vector3 w) const {
    const Vector2 half = HalfExtents();
    const Vector3 l = WorldToLocal(w);
    return {(l.x / half.x + 1.0f) * 0.5f, (l.y / half.y + 1.0f) * 0.5f, l.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 s) const { return ViewportToWorldPoint(ScreenToViewportPoint(s)); }
Vector3 Camera::WorldToScreenPoint(Vector3 w) const { return ViewportToScreenPoint(WorldToViewportPoint(w)); }

Ray Camera::ScreenPointToRay(Vector3 screen) const {
    // Starting on the near plane means distances along the ray count from there, not from the
    // camera; ColliderUnderScreenPoint() relies on this.
    return Ray(ScreenToWorldPoint({screen.x, screen.y, m_near}), forward());
}

void Camera::Render() {
    ++m_renderCount;
    if (!m_target) return;
    ++m_target->m_renderCount;
    // An empty std::function throws when called, hence the test.
    if (const CameraRenderHook& hook = Hook()) hook(*this, *m_target);
}

void Camera::SetRenderHook(CameraRenderHook hook) { Hook() = std::move(hook); }
const CameraRenderHook& Camera::renderHook() { return Hook(); }

}  // namespace engine
