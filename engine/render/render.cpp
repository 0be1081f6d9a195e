// The drawing system, capture and screenshots, the desktop player and render
// textures; the scene renderer is in scene_renderer.cpp.
#include "engine/render/render.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <numbers>
#include <thread>

#include "engine/core/harness.h"
#include "engine/core/log_fallback.h"
#include "engine/render/render_detail.h"
#include "engine/render/painter_raster.h"
#include "engine/text/text.h"
#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_component.h"
#include "engine/ui/ui.h"
#include "engine/world/world.h"

namespace engine {

using render_detail::MapBetween;
using render_detail::ScreenSize;
using render_detail::ViewMap;

// ---------------------------------------------------------------------------
// RenderSystem
// ---------------------------------------------------------------------------

namespace {

// Cached answer for Current(), with the engine it belongs to. The pointer counts only while that
// engine is the current one.
RenderSystem* g_render = nullptr;
const Engine* g_renderOwner = nullptr;

// A 1 x 1 target is enough because this painter just measures text. It lives until the program
// ends, so measuring needs neither a window nor a render system.
Painter& Measurer() {
    static Painter p(1, 1);
    return p;
}

}  // namespace

RenderSystem::RenderSystem() {
    g_render = this;
    // May be null when no engine is current yet; Current() then looks the system up by itself.
    g_renderOwner = Engine::CurrentOrNull();
    // The hook captures nothing and asks for the current system on each call, so it stays valid
    // after this object is destroyed.
    Camera::SetRenderHook([](Camera& camera, RenderTarget& target) {
        if (RenderSystem* r = RenderSystem::Current()) r->RenderCamera(camera, target);
    });
    // Layouts size texts with the metrics they are drawn with.
    Text::SetMeasure([](const Text& t, float wrapWidth) -> Vector2 {
        TextStyle st;
        // A font size of zero or less is measured as 14.
        st.size = static_cast<float>(t.fontSize() > 0 ? t.fontSize() : 14);
        st.bold = t.bold();
        st.richText = t.richText();
        st.lineSpacing = t.lineSpacing();
        // Without a positive width the text is measured unwrapped, broken at its own line ends.
        st.wrap = wrapWidth > 0.0f;
        return Measurer().MeasureText(t.text(), wrapWidth, st);
    });
}

RenderSystem::~RenderSystem() {
    // A later system may have taken the cache over; its entry must survive this one's destruction.
    if (g_render == this) {
        g_render = nullptr;
        g_renderOwner = nullptr;
    }
}

// Answers from the cache while the owner matches, otherwise asks the engine and remembers the
// result. When the engine has no such system the owner stays null, so the next call asks again.
RenderSystem* RenderSystem::Current() {
    Engine* e = Engine::CurrentOrNull();
    if (!e) return nullptr;
    if (g_render && g_renderOwner == e) return g_render;
    g_render = e->system<RenderSystem>();
    g_renderOwner = g_render ? e : nullptr;
    return g_render;
}

void RenderSystem::OnPhase(Phase phase) {
    // Without a window nothing is presented and nothing waits here, so a windowless engine runs as
    // fast as it is driven.
    if (phase != Phase::Draw || !m_window) return;
    Present();
    PumpWindowEvents();
    if (m_interval > 0.0) {
        using Clock = std::chrono::steady_clock;
        const double now = std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
        // With an interval of 16.7 ms and the last due time at 1.000 s, a frame ready at 1.010 s
        // sleeps until 1.0167 s. A negative m_lastPresent means there is no earlier frame to count
        // from.
        double next = m_lastPresent < 0 ? now : m_lastPresent + m_interval;
        // Far behind (a slow frame, a pause): start counting afresh.
        if (next < now - m_interval) next = now;
        if (next > now) std::this_thread::sleep_for(std::chrono::duration<double>(next - now));
        // Keeps the due time, not the time of waking. Small delays therefore do not add up: a
        // frame 3 ms late shortens the next wait by 3 ms.
        m_lastPresent = next;
    }
}

void RenderSystem::Present() {
    // Fetched anew for each frame, since painter() is what fits the frame to the current window
    // size.
    Painter& p = m_window->painter();
    m_renderer.DrawFrame(p);
    m_window->Present();
    ++m_presented;
}

// The window is borrowed and its owner must detach it, by passing null, before destroying it. The
// pacing restarts, and text input counts as off until PumpWindowEvents finds an input field in
// use.
void RenderSystem::AttachWindow(Window* window) {
    m_window = window;
    m_lastPresent = -1.0;
    m_textInput = false;
}

// Runs after each presented frame, and also straight from DesktopPlayer::Run while the engine is
// suspended. That second path is how a returning focus gets noticed.
void RenderSystem::PumpWindowEvents() {
    if (!m_window) return;
    Engine* e = Engine::CurrentOrNull();
    if (!e) return;
    // Window canvas pixels to screen pixels (the same while the screen is
    // the reference 1080 x 1920).
    const ViewMap toScreen = MapBetween(m_window->painter().canvasSize(), ScreenSize());
    for (const WindowEvent& ev : m_window->Poll()) {
        switch (ev.type) {
            case WindowEvent::Type::PointerDown: e->PostInput({InputEventType::PointerDown, toScreen(ev.position), ""}); break;
            case WindowEvent::Type::PointerMove: e->PostInput({InputEventType::PointerMove, toScreen(ev.position), ""}); break;
            case WindowEvent::Type::PointerUp: e->PostInput({InputEventType::PointerUp, toScreen(ev.position), ""}); break;
            case WindowEvent::Type::KeyDown:
                // Auto-repeats are kept from the engine, which sees one KeyDown per press, but the
                // handler below still receives them.
                if (!ev.repeat) e->PostInput({InputEventType::KeyDown, {}, ev.key});
                break;
            case WindowEvent::Type::KeyUp: e->PostInput({InputEventType::KeyUp, {}, ev.key}); break;
            case WindowEvent::Type::Text: e->PostInput({InputEventType::Text, {}, ev.text}); break;
            case WindowEvent::Type::Quit:
                if (!Application::quitRequested()) Application::Quit();
                break;
            // Focus and size changes are no engine input; they go just to the handler, where
            // DesktopPlayer acts on focus.
            default: break;
        }
        // Called for each event, after its input has been posted.
        if (m_onEvent) m_onEvent(ev);
    }
    // The keyboard delivers text only while an input field is being edited.
    UISystem* ui = UISystem::Current();
    const bool want = ui && ui->focusedInput();
    // SDL is told when the wish changes, not on every frame.
    if (want != m_textInput) {
        m_textInput = want;
        m_window->SetTextInput(want);
    }
}

namespace {
// The current frame into `painter`, layouts rebuilt first.
void DrawScreen(SceneRenderer& renderer, Painter& painter) {
    if (UISystem* ui = UISystem::Current()) {
        ui->RefreshCanvases();
        ui->RebuildDirtyLayouts();
    }
    renderer.DrawFrame(painter);
}

constexpr const char* kShotDirSetting = "shot.dir";

// Runs during static initialisation, so the setting is defined before a script or a screenshot
// asks for it.
[[maybe_unused]] const bool s_shotDir = [] {
    Config::Define(kShotDirSetting, ".",
                   "folder that screenshots with a relative name go under (shot NAME.png); made when missing", false,
                   Config::Kind::Text);
    return true;
}();

// `path` is `folder` or lies under it; both already resolved.
bool IsInside(const std::filesystem::path& path, const std::filesystem::path& folder) {
    // Compares whole path parts, not text: /a/shots2/x.png seen from /a/shots is ../shots2/x.png
    // and so outside, although the strings share a beginning. The folder itself gives "." and
    // counts as inside; an empty result means the two have no common root.
    const std::filesystem::path inside = path.lexically_relative(folder);
    return !inside.empty() && *inside.begin() != "..";
}

// Where a shot goes, with the folders it is checked against; every side is
// resolved (links, "..") so no spelling of a path slips past the checks.
struct ShotPlace {
    std::filesystem::path target, shotDir, saves;
};
std::optional<ShotPlace> ResolveShot(const std::filesystem::path& file) {
    namespace fs = std::filesystem;
    const std::string dir = Config::Get(kShotDirSetting);
    std::error_code savesError, dirError, targetError;
    ShotPlace place;
    place.saves = fs::weakly_canonical(fs::absolute(Application::persistentDataPath(), savesError), savesError);
    // An empty setting means the current directory.
    place.shotDir = fs::weakly_canonical(fs::absolute(dir.empty() ? "." : dir, dirError), dirError);
    // weakly_canonical resolves the part of the path that exists and tidies the rest, so the
    // picture itself need not exist yet. An absolute name ignores shot.dir.
    place.target = fs::weakly_canonical(file.is_absolute() ? file : place.shotDir / file, targetError);
    if (savesError || dirError || targetError) return std::nullopt;
    return place;
}

// Screenshots are PNG files outside the save folder: a script's shot must
// never replace a save file (or anything else that is not a picture). A
// relative name lands under shot.dir, so runs sharing a machine keep their
// pictures apart, and stays there ("../" cannot climb out). Fills `target`
// with the resolved file when the shot may be written.
std::string ShotRefusal(const std::string& path, std::filesystem::path& target) {
    namespace fs = std::filesystem;
    if (path.empty()) return "a screenshot needs a file name";
    const fs::path file(path);
    std::string ext = file.extension().string();
    // The case of the ending does not matter, so a.PNG passes. A bare .png is refused, because the
    // filesystem library treats it as a name without an extension.
    if (!EqualsIgnoreCase(ext, ".png") || file.stem().empty())
        return "a screenshot's name ends in .png, not '" + path + "'";
    const std::optional<ShotPlace> place = ResolveShot(file);
    if (!place) return "cannot resolve the screenshot's path " + path;
    // Just relative names are tied to shot.dir; a caller that gives an absolute path has chosen
    // the place.
    if (!file.is_absolute() && !IsInside(place->target, place->shotDir))
        return "a screenshot's relative name stays under " + std::string(kShotDirSetting) + " (" +
               place->shotDir.string() + "), not '" + path + "'";
    // Applies to both kinds of name, since shot.dir could itself be set to a folder among the
    // saves.
    if (IsInside(place->target, place->saves))
        return "a screenshot cannot go into the save folder (" + place->saves.string() + ")";
    // An existing regular file may be replaced; a directory or a device stops the shot.
    if (std::error_code ec; fs::exists(place->target, ec) && !fs::is_regular_file(place->target, ec))
        return path + " exists and is not a file";
    // Set after the last check, so a refusal leaves the caller's path alone. WriteShot writes to
    // this resolved path, the one that was checked, and not to the name as typed.
    target = place->target;
    return "";
}

// Draws the screen into `picture` (kept by the caller, so repeated shots
// reuse one 1080 x 1920 buffer) and writes it as PNG; parent folders are made.
bool WriteShot(SceneRenderer& renderer, Texture& picture, const std::string& path, std::string* error) {
    // Reports one reason twice, to the caller when it wants it and to the log, and returns false
    // so that a failing step can be a single return.
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        Warn("render: " + why);
        return false;
    };
    std::filesystem::path target;
    // Checked before anything is drawn or any folder is made, so a refused name has no side
    // effects.
    if (std::string refusal = ShotRefusal(path, target); !refusal.empty()) return fail(refusal);
    std::error_code ec;
    // The error_code keeps this from throwing. Its value is not looked at: without the folder the
    // write below fails and reports.
    std::filesystem::create_directories(target.parent_path(), ec);
    constexpr int kWidth = 1080, kHeight = 1920;
    if (picture.width() != kWidth || picture.height() != kHeight) picture = Texture(kWidth, kHeight);
    // The picture has a fixed size while the canvas has the screen's, so the painter scales the
    // drawing to 1080 x 1920 whatever the screen is.
    Painter painter(picture, ScreenSize());
    DrawScreen(renderer, painter);
    std::vector<uint8_t> png = picture.EncodePNG();
    if (png.empty()) return fail("cannot encode the screenshot");
    std::string why;
    if (!files::WriteAllAtomic(target.string(), std::string(png.begin(), png.end()), &why))
        return fail("cannot write the screenshot " + path + (why.empty() ? "" : ": " + why));
    return true;
}
}  // namespace

Texture RenderSystem::Capture(int width, int height) {
    // Sizes are pulled into 1..8192 rather than refused: 0 becomes 1 and 10000 becomes 8192. The
    // whole screen is drawn onto that size.
    width = std::clamp(width, 1, 8192);
    height = std::clamp(height, 1, 8192);
    Painter p(width, height, ScreenSize());
    DrawScreen(m_renderer, p);
    return p.ReadPixels();
}

bool RenderSystem::SaveScreenshot(const std::string& path, std::string* error) {
    // A buffer for this call alone, unlike the script command, which keeps one between shots.
    Texture picture;
    return WriteShot(m_renderer, picture, path, error);
}

void RenderSystem::RenderCamera(Camera& camera, RenderTarget& target) {
    // Covers a target that was never drawn, one that was released and one whose size changed. A
    // new texture object is made, so whoever still holds the old one keeps the old picture.
    if (!target.texture || target.texture->width() != target.width() || target.texture->height() != target.height())
        target.texture = std::make_shared<Texture>(target.width(), target.height());
    // A camera can be drawn outside the normal frame, so the layouts are brought up to date here
    // too.
    if (UISystem* ui = UISystem::Current()) {
        ui->RefreshCanvases();
        ui->RebuildDirtyLayouts();
    }
    Painter p(*target.texture);
    m_renderer.DrawCamera(p, camera, &camera == Camera::main());
}

namespace {
// Registers the system and the script command during static initialisation, before an engine or a
// script runner is created.
const bool kRegistered = [] {
    RegisterSystemFactory(1000, [] { return std::unique_ptr<EngineSystem>(new RenderSystem()); });
    RegisterScriptExtension([](ScriptRunner& runner) {
        // One picture per runner: a script's shots reuse it instead of
        // allocating and copying 8 MB each.
        auto picture = std::make_shared<Texture>();
        runner.AddCommand(
            "shot",
            {"shot FILE.png",
             "writes what the screen shows, 1080 x 1920, as PNG; a relative FILE goes under the setting shot.dir "
             "(never into the save folder)"},
            [picture](const ScriptRunner::Args& a, std::ostream&) -> std::string {
                if (a.size() != 1) return "usage: shot FILE.png";
                RenderSystem* r = RenderSystem::Current();
                if (!r) return "no drawing system";
                std::string error;
                // A command answers with an empty string for success and a message for failure.
                return WriteShot(r->renderer(), *picture, a[0], &error) ? "" : error;
            });
    });
    return true;
}();
}  // namespace

// ---------------------------------------------------------------------------
// DesktopPlayer
// ---------------------------------------------------------------------------

DesktopPlayer::DesktopPlayer(Engine& engine, std::unique_ptr<Window> window, const PlayerOptions& options)
    : m_engine(engine), m_window(std::move(window)), m_options(options) {}

std::unique_ptr<DesktopPlayer> DesktopPlayer::Open(Engine& engine, const PlayerOptions& options) {
    // Looked up before the window opens, so an engine that could not draw does not flash an empty
    // one.
    RenderSystem* r = engine.system<RenderSystem>();
    if (!r) {
        Warn("render: no drawing system in this engine; no window");
        return nullptr;
    }
    auto window = Window::Open(options.window);
    if (!window) {
        Warn("render: no window could be opened; running without one");
        return nullptr;
    }
    std::unique_ptr<DesktopPlayer> player(new DesktopPlayer(engine, std::move(window), options));
    // The player owns the window and the render system borrows it; the destructor undoes this.
    r->AttachWindow(player->m_window.get());
    DesktopPlayer* self = player.get();
    // The handler keeps a raw pointer to the player. Moving the unique_ptr does not move the
    // player, so the pointer holds until the destructor removes the handler.
    r->SetWindowEventHandler([self](const WindowEvent& ev) { self->OnEvent(ev); });
    return player;
}

DesktopPlayer::~DesktopPlayer() {
    // The engine may be gone by now, so its address is compared before it is used. The window is
    // compared as well, because another player may have attached its own since. Detaching happens
    // in this body, ahead of the destruction of m_window.
    if (Engine::CurrentOrNull() == &m_engine)
        if (RenderSystem* r = m_engine.system<RenderSystem>(); r && r->window() == m_window.get()) {
            r->AttachWindow(nullptr);
            r->SetWindowEventHandler(nullptr);
            r->SetFrameInterval(0.0);
        }
}

void DesktopPlayer::OnEvent(const WindowEvent& ev) {
    if (!m_options.followFocus) return;
    // m_unfocused makes repeated focus events harmless: one loss is passed on, then one gain.
    if (ev.type == WindowEvent::Type::FocusLost && !m_unfocused) {
        m_unfocused = true;
        if (Application::runInBackground()) {
            m_engine.SendFocus(false);
        } else {
            m_engine.EnterBackground();
            m_background = true;
        }
    } else if (ev.type == WindowEvent::Type::FocusGained && m_unfocused) {
        m_unfocused = false;
        // Follows what was done when focus was lost, not the present setting. If runInBackground
        // changes while the window is unfocused, an engine sent to the background is still brought
        // back.
        if (m_background) {
            m_background = false;
            m_engine.EnterForeground();
        } else {
            m_engine.SendFocus(true);
        }
    }
}

// A negative count runs until quit is requested. Rounds spent suspended are not counted, so
// Run(10) still makes ten frames after a pause.
void DesktopPlayer::Run(long frames) {
    using Clock = std::chrono::steady_clock;
    RenderSystem* r = m_engine.system<RenderSystem>();
    if (!r) return;
    auto last = Clock::now();
    bool first = true;
    for (long i = 0; (frames < 0 || i < frames) && !Application::quitRequested();) {
        if (m_background) {
            // Suspended: only the window is looked after until focus returns.
            r->PumpWindowEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            // Makes the first frame after the pause use the nominal step; otherwise dt would cover
            // the whole time away.
            first = true;
            continue;
        }
        int fps = Application::targetFrameRate();
        if (fps <= 0) fps = 60;
        // The waiting itself is done in RenderSystem::OnPhase, which is why this loop has no
        // sleep. The rate is read every round, so a change applies from the next frame.
        r->SetFrameInterval(1.0 / fps);
        const auto now = Clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        // The first frame has nothing to measure from and takes one nominal step, 1/60 s at the
        // default rate. The negated test also covers a step of zero.
        if (first || !(dt > 0.0)) dt = 1.0 / fps;
        first = false;
        m_engine.Frame(static_cast<float>(dt));
        ++i;
    }
}

// For a caller that drives the engine's frames itself: focus changes no longer suspend the engine,
// and a frame time of zero or less turns the pacing off.
void DesktopPlayer::DriveFixed(double frameTime) {
    m_options.followFocus = false;
    if (RenderSystem* r = m_engine.system<RenderSystem>()) r->SetFrameInterval(frameTime > 0 ? frameTime : 0.0);
}

bool DisplayAvailable() {
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    // The environment is checked first because it is cheap; SDL's video is started just when a
    // display seems to be there.
    if (!set("DISPLAY") && !set("WAYLAND_DISPLAY")) return false;
    auto virtualDriver = [](const char* d) { return d && (!std::strcmp(d, "dummy") || !std::strcmp(d, "offscreen")); };
    if (virtualDriver(std::getenv("SDL_VIDEODRIVER"))) return false;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    // SDL may have settled on a virtual driver by itself, so the driver really in use is checked
    // too. A null name passes virtualDriver as "not virtual" and needs its own test. The answer is
    // taken before video is closed again.
    const bool ok = !virtualDriver(SDL_GetCurrentVideoDriver()) && SDL_GetCurrentVideoDriver() != nullptr;
    // Pairs with the start above. SDL counts these, so a window that is already open keeps its
    // video.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return ok;
}

// ---------------------------------------------------------------------------
// Capture
// ---------------------------------------------------------------------------

namespace {
// A function-local static is built on first use, so it does not depend on the initialisation order
// of other files.
std::shared_ptr<RenderTarget>& ActiveSlot() {
    static std::shared_ptr<RenderTarget> active;
    return active;
}
}  // namespace

std::shared_ptr<RenderTarget> RenderTextures::Create(int width, int height, int depthBits) {
    auto t = RenderTarget::Create(width, height, depthBits);
    // Sized from the target, not from the arguments. With a texture from the start, ReadPixels
    // works on a target that no camera has drawn yet.
    t->texture = std::make_shared<Texture>(t->width(), t->height());
    return t;
}

void RenderTextures::SetActive(std::shared_ptr<RenderTarget> target) { ActiveSlot() = std::move(target); }
const std::shared_ptr<RenderTarget>& RenderTextures::active() { return ActiveSlot(); }

// Copies from the active target or, when none is set, from a fresh drawing of the screen. Both
// rectangles count from the bottom left. Each failure is logged and leaves dest unchanged.
bool RenderTextures::ReadPixels(Texture& dest, const Rect& source, int destX, int destY) {
    Texture screen;
    const Texture* src = nullptr;
    if (const auto& a = ActiveSlot()) {
        src = a->texture.get();
        if (!src) {
            Warn("render: ReadPixels from a render target that was never drawn or was released");
            return false;
        }
    } else {
        RenderSystem* r = RenderSystem::Current();
        if (!r) {
            Warn("render: ReadPixels needs a running engine to read the screen");
            return false;
        }
        // `screen` is declared at the top of the function because src points at it until the rows
        // are copied.
        screen = r->Capture(Screen::width(), Screen::height());
        src = &screen;
    }
    // Checked before the casts below, as converting NaN or infinity to int is undefined.
    if (!std::isfinite(source.x) || !std::isfinite(source.y) || !std::isfinite(source.width) ||
        !std::isfinite(source.height) || dest.empty() || src->empty()) {
        Warn("render: ReadPixels with an empty picture or a bad rectangle");
        return false;
    }
    int sx = static_cast<int>(std::floor(source.x)), sy = static_cast<int>(std::floor(source.y));
    int w = static_cast<int>(std::lround(source.width)), h = static_cast<int>(std::lround(source.height));
    // Clip against both pictures.
    int dx = destX, dy = destY;
    // Cutting one side shifts the other. A source x of -10 with width 100 and destX 5 becomes sx
    // 0, w 90 and dx 15, so the remaining pixels land where they would have without the cut.
    if (sx < 0) { w += sx; dx -= sx; sx = 0; }
    if (sy < 0) { h += sy; dy -= sy; sy = 0; }
    // The same in reverse: a negative destination skips that many source pixels.
    if (dx < 0) { w += dx; sx -= dx; dx = 0; }
    if (dy < 0) { h += dy; sy -= dy; dy = 0; }
    // Limits the far edges. A start beyond either picture makes w or h negative, which the next
    // test catches.
    w = std::min({w, src->width() - sx, dest.width() - dx});
    h = std::min({h, src->height() - sy, dest.height() - dy});
    if (w <= 0 || h <= 0) {
        Warn("render: ReadPixels rectangle lies outside the picture");
        return false;
    }
    Texture::Impl& d = dest.impl();
    const Texture::Impl& s = src->impl();
    // Storage rows run top to bottom.
    for (int row = 0; row < h; ++row) {
        // Turns bottom-up y into a stored row: in a picture 100 high, y = 0 is row 99. Source and
        // destination are turned separately because their heights may differ.
        const uint32_t* from = s.px.data() + static_cast<size_t>(s.h - 1 - (sy + row)) * s.w + sx;
        uint32_t* to = d.px.data() + static_cast<size_t>(d.h - 1 - (dy + row)) * d.w + dx;
        std::memcpy(to, from, static_cast<size_t>(w) * sizeof(uint32_t));
    }
    // One change mark for the whole copy, after the last row.
    d.Touch();
    return true;
}

// The pixels are already in place; this just marks the texture as changed so that caches keyed on
// its version take them up.
void RenderTextures::Apply(Texture& texture) { texture.impl().Touch(); }

// Detaches the target from cameras and from the active slot, then drops its pixels. Cameras come
// first, since one still pointing here would make a new texture the next time it draws. The
// RenderTarget itself lives on with its other holders, and its null texture is what ReadPixels
// reports.
void RenderTextures::Release(const std::shared_ptr<RenderTarget>& target) {
    if (!target) return;
    if (Engine::CurrentOrNull())
        for (Camera* c : FindObjectsOfType<Camera>(true))
            if (c->targetTexture() == target) c->SetTargetTexture(nullptr);
    if (ActiveSlot() == target) ActiveSlot().reset();
    target->texture.reset();
}

std::shared_ptr<Sprite> SpriteFromTexture(std::shared_ptr<Texture> texture, const Rect& rect, Vector2 pivot,
                                          float pixelsPerUnit) {
    return Sprite::Create(std::move(texture), rect, pivot, pixelsPerUnit, "");
}

std::vector<uint8_t> EncodePNG(const Texture& picture) { return picture.EncodePNG(); }

// Returns the path written, or an empty string after logging the reason and storing it in `error`.
std::string WriteShareImage(const Texture& picture, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        Warn("render: " + why);
        return std::string();
    };
    if (!Engine::CurrentOrNull()) return fail("a share image needs a running engine");
    if (picture.empty()) return fail("the share image is empty");
    // Works on a copy, so the caller's picture keeps its transparency.
    Texture opaque = picture;
    Texture::Impl& t = opaque.impl();
    // Sets the alpha byte to 255 and leaves the colour bytes as they are: 0x80FF0000 becomes
    // 0xFFFF0000.
    for (uint32_t& p : t.px) p |= 0xFF000000u;
    t.Touch();
    std::vector<uint8_t> png = opaque.EncodePNG();
    if (png.empty()) return fail("cannot encode the share image");
    // The name is fixed, so each share image replaces the one before and they do not pile up.
    const std::string path = Application::persistentDataPath() + "/ShareImage.png";
    std::string why;
    if (!files::WriteAllAtomic(path, std::string(png.begin(), png.end()), &why))
        return fail("cannot write " + path + (why.empty() ? "" : ": " + why));
    return path;
}

}  // namespace engine
