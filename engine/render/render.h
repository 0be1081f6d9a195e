#pragma once
// Drawing the scene. One SceneRenderer draws a frame into any Painter: the
// window's, an off-screen 1080 x 1920 picture (`shot FILE.png`, tests) or a
// camera's render target, so a picture taken headless is what a player sees.
//
// A frame, back to front:
//   1. the world camera's background colour (opaque; black without a camera);
//   2. the world through that camera: sprite renderers, text meshes and
//      skeletons, farther first, then by sorting order, then hierarchy order;
//   3. every UI canvas that draws on its own, in the UI system's order.
// The world camera is the main camera, else the first enabled camera that
// draws to the screen; other cameras draw only when rendered into a target.
//
// Sprites without a picture are drawn as generated placeholders (their name
// on a colour from the name); a PNG under data/Sprites/ with the sprite's
// name takes over when present. "none" and names containing "None" show the
// "missing" pattern.
//
// Main thread only, like the rest of the engine.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/painter.h"
#include "engine/render/painter_window.h"
#include "engine/math/rect.h"
#include "engine/core/sprite.h"

namespace engine {

class Camera;
class RenderTarget;
class Transform;


// What the last frame drew (for tests, the benchmark and debugging).
struct RenderStats {
    int sprites = 0;        // world sprites and skeleton attachments
    int placeholders = 0;   // of those and of UI images, drawn without a picture
    int texts = 0;          // text meshes and UI texts
    int images = 0;         // UI images and raw images
    int canvases = 0;
};

class SceneRenderer {
public:
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // The whole frame as the screen shows it; the painter's canvas stands for
    // the screen (Screen::width() x Screen::height()).
    void DrawFrame(Painter& painter);
    // One camera's view into a painter whose canvas is the camera's pixel
    // size: background, the world, the screen-space-camera canvases bound
    // to this camera, and the unbound ones when `withCameraCanvases` (they
    // follow the main camera).
    void DrawCamera(Painter& painter, const Camera& camera, bool withCameraCanvases);
    // The camera that draws the world on screen, or null.
    static Camera* WorldCamera();

    const RenderStats& lastStats() const { return m_stats; }

    // Process-wide; empty removes it.

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
    RenderStats m_stats;
};

// ---------------------------------------------------------------------------
// The drawing system: one per engine, after the UI system so layouts are
// rebuilt first. Headless it draws nothing per frame (pictures are drawn on
// demand); with a window attached it draws and presents every frame, then
// passes the window's events on as engine input.
// ---------------------------------------------------------------------------
class RenderSystem final : public EngineSystem {
public:
    RenderSystem();
    ~RenderSystem() override;
    // The running engine's drawing system, or null without an engine.
    static RenderSystem* Current();

    void OnPhase(Phase phase) override;

    SceneRenderer& renderer() { return m_renderer; }

    // The current frame drawn off-screen at width x height (the reference
    // 1080 x 1920 by default).
    Texture Capture(int width = 1080, int height = 1920);
    // Capture() written as PNG by the rules of the script command shot (a
    // relative path lands under the setting shot.dir); parent folders are
    // made. False (with a reason) when the file is refused or cannot be written.
    bool SaveScreenshot(const std::string& path, std::string* error = nullptr);

    // Draws `camera` into `target`, allocating its texture when missing or
    // of the wrong size. This is the camera render hook.
    void RenderCamera(Camera& camera, RenderTarget& target);

    // The window frames are presented to; null detaches. Not owned.
    void AttachWindow(Window* window);
    Window* window() const { return m_window; }
    uint64_t framesPresented() const { return m_presented; }
    // Called with every window event after it was turned into engine input;
    // closing the window has already asked the application to quit, focus
    // is left to the handler (see DesktopPlayer).
    void SetWindowEventHandler(std::function<void(const WindowEvent&)> handler) { m_onEvent = std::move(handler); }
    // Sleep after presenting so frames are at least this far apart (0: none).
    void SetFrameInterval(double seconds) { m_interval = seconds; }
    // Reads the window's events and posts them as engine input. Runs after
    // every presented frame; callable on its own while no frames run.
    void PumpWindowEvents();

private:
    void Present();

    SceneRenderer m_renderer;
    Window* m_window = nullptr;
    uint64_t m_presented = 0;
    std::function<void(const WindowEvent&)> m_onEvent;
    double m_interval = 0.0;
    double m_lastPresent = -1.0;
    bool m_textInput = false;
};

// ---------------------------------------------------------------------------
// The desktop player: a portrait window showing the engine, the mouse as the
// finger, Escape as the back key. Closing the window asks the application
// to quit.
//
// Focus: with followFocus, losing the window's focus sends the application
// to the background (focus false, then pause true) and frames stop until
// focus comes back, as a phone app is suspended; with runInBackground set
// only the focus change is sent and frames go on. Scripted runs leave focus
// to the script (`app focus|unfocus|...`).
// ---------------------------------------------------------------------------
struct PlayerOptions {
    WindowOptions window;
    bool followFocus = true;
};

class DesktopPlayer {
public:
    // Null (and a log line) when no window can be opened.
    static std::unique_ptr<DesktopPlayer> Open(Engine& engine, const PlayerOptions& options = {});
    ~DesktopPlayer();
    DesktopPlayer(const DesktopPlayer&) = delete;
    DesktopPlayer& operator=(const DesktopPlayer&) = delete;

    // Real-time frames paced at Application::targetFrameRate() (60 while the
    // game has not set one), each with the real time since the previous one.
    // Runs until the application quits, or `frames` frames when >= 0.
    void Run(long frames = -1);
    // Frames driven by someone else (a script through the harness) at a
    // fixed frame time: presents each and paces them to that time.
    void DriveFixed(double frameTime);

    Window& window() { return *m_window; }
    bool inBackground() const { return m_background; }

private:
    DesktopPlayer(Engine& engine, std::unique_ptr<Window> window, const PlayerOptions& options);
    void OnEvent(const WindowEvent& event);

    Engine& m_engine;
    std::unique_ptr<Window> m_window;
    PlayerOptions m_options;
    bool m_background = false;
    bool m_unfocused = false;
};

// A usable display: DISPLAY or WAYLAND_DISPLAY is set and SDL's video starts
// with a real (not dummy or offscreen) driver.
bool DisplayAvailable();

// ---------------------------------------------------------------------------
// Capture: render targets and pixel read-back for the game's own pictures
// (a photo of the café to share). The usual sequence:
//   auto rt = RenderTextures::Create(w, h, 24);
//   camera->SetTargetTexture(rt); camera->Render(); camera->SetTargetTexture(nullptr);
//   RenderTextures::SetActive(rt);
//   Texture picture(w, h); RenderTextures::ReadPixels(picture, {0, 0, w, h}, 0, 0);
//   RenderTextures::Apply(picture); RenderTextures::SetActive(nullptr);
//   RenderTextures::Release(rt);
//   WriteShareImage(picture);
// ---------------------------------------------------------------------------
struct RenderTextures {
    // A target with its pixels allocated (transparent black).
    static std::shared_ptr<RenderTarget> Create(int width, int height, int depthBits = 24);
    // Where ReadPixels reads; null = the screen (the frame as it is now).
    static void SetActive(std::shared_ptr<RenderTarget> target);
    static const std::shared_ptr<RenderTarget>& active();
    // Copies `source` (pixels, origin bottom-left) of the active target into
    // `dest` with its bottom-left corner at (destX, destY). Parts outside
    // either picture are skipped. False (and a log line) when nothing could
    // be read.
    static bool ReadPixels(Texture& dest, const Rect& source, int destX = 0, int destY = 0);
    // Pixels are on the CPU already; this only marks the texture changed so
    // drawing picks the new pixels up.
    static void Apply(Texture& texture);
    // Detaches the target from the cameras in the scene and from being
    // active, and frees its pixels.
    static void Release(const std::shared_ptr<RenderTarget>& target);
};

// A sprite showing `rect` (pixels, origin bottom-left) of the texture.
std::shared_ptr<Sprite> SpriteFromTexture(std::shared_ptr<Texture> texture, const Rect& rect, Vector2 pivot,
                                          float pixelsPerUnit = 100.0f);
// PNG bytes of the picture (empty on failure).
std::vector<uint8_t> EncodePNG(const Texture& picture);
// Writes the picture, made opaque, to <persistent folder>/ShareImage.png,
// replacing any previous one atomically. The path, or empty (and `error`).
std::string WriteShareImage(const Texture& picture, std::string* error = nullptr);

}  // namespace engine
