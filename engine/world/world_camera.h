#pragma once
// Cameras and render targets.
//
// Cameras are orthographic: the view is 2 x orthographicSize units high and
// as wide as the pixel aspect gives, centred on the camera and looking along
// its forward axis (+z unrotated). Screen points are pixels with the origin
// at the bottom-left; their z is the distance from the camera along its
// forward axis. The camera's scale is ignored.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/world/world_base.h"

namespace engine {

class Texture;
class Camera;

// An off-screen picture a camera can draw into. The drawing layer owns the
// pixels: it fills `texture` (or anything it keeps alongside) when it renders.
class RenderTarget {
public:
    // Sizes are clamped to 1..8192 pixels; depth bits become 0, 16, 24 or 32.
    RenderTarget(int width, int height, int depthBits = 24);
    static std::shared_ptr<RenderTarget> Create(int width, int height, int depthBits = 24) {
        return std::make_shared<RenderTarget>(width, height, depthBits);
    }

    int width() const { return m_width; }
    int height() const { return m_height; }
    int depthBits() const { return m_depthBits; }
    std::string name;
    std::shared_ptr<Texture> texture;  // set by the drawing layer; null headless
    // Renders into this target so far, hooked or not.
    int renderCount() const { return m_renderCount; }

private:
    friend class Camera;
    int m_width, m_height, m_depthBits;
    int m_renderCount = 0;
};

using CameraRenderHook = std::function<void(Camera&, RenderTarget&)>;

class Camera : public Component {
    ENGINE_COMPONENT(Camera, Component)
public:
    // The first enabled camera on an active object tagged "MainCamera", or null.
    static Camera* main();
    // Enabled cameras on active objects, by depth (lower first), ties in
    // hierarchy order: the order the drawing layer draws them.
    static std::vector<Camera*> allCameras();
    // The first enabled camera on an active object with this tag, or null.
    static Camera* FindWithTag(const std::string& tag);

    float orthographicSize() const { return m_orthographicSize; }
    // Non-finite or non-positive sizes are ignored.
    void SetOrthographicSize(float size);
    float depth() const { return m_depth; }
    void SetDepth(float depth) { if (std::isfinite(depth)) m_depth = depth; }
    Color backgroundColor() const { return m_backgroundColor; }
    void SetBackgroundColor(Color c) { m_backgroundColor = c; }
    float nearClipPlane() const { return m_near; }
    float farClipPlane() const { return m_far; }
    // Far is kept beyond near; non-finite values are ignored.
    void SetClipPlanes(float nearPlane, float farPlane);

    // The target's size when drawing into one, else the screen's.
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    // From the near plane at that screen point, along the forward axis.
    Ray ScreenPointToRay(Vector3 screen) const;
    Ray ScreenPointToRay(Vector2 screen) const { return ScreenPointToRay(Vector3(screen.x, screen.y, 0.0f)); }
    Vector3 forward() const;

    // Null draws to the screen.
    void SetTargetTexture(std::shared_ptr<RenderTarget> target) { m_target = std::move(target); }
    const std::shared_ptr<RenderTarget>& targetTexture() const { return m_target; }
    // Draws the view once into the target texture through the drawing
    // layer's hook. Without a target nothing is drawn; without a hook the
    // call is only counted.
    void Render();
    int renderCount() const { return m_renderCount; }

    // Process-wide; empty removes it. The drawing layer installs it once.
    static void SetRenderHook(CameraRenderHook hook);
    static const CameraRenderHook& renderHook();

private:
    // Half the view in units along x and y.
    Vector2 HalfExtents() const;
    Vector3 LocalToWorld(Vector3 local) const;
    Vector3 WorldToLocal(Vector3 world) const;

    float m_orthographicSize = world::kDefaultOrthographicSize;
    float m_depth = 0.0f;
    Color m_backgroundColor{0.19f, 0.30f, 0.47f, 0.0f};
    float m_near = 0.3f;
    float m_far = 1000.0f;
    std::shared_ptr<RenderTarget> m_target;
    int m_renderCount = 0;
};

}  // namespace engine
