/*
 * Opens an SDL window around a CPU texture, the frame, which a Painter draws into. UpdateFit gives
 * the frame the size of the largest canvas-shaped rectangle in the output; it runs when the window
 * opens, on size events in Poll and in painter(). A frame is made by calling painter(), drawing,
 * then Present, which uploads the frame to a streaming texture and copies it into that rectangle.
 * Pointer events go the opposite way, from window coordinates through output and frame pixels to
 * canvas pixels. All this state sits in Impl, whose destructor also cleans up a half-finished
 * Open.
 */
#include "engine/render/painter_window.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log_fallback.h"

namespace engine {

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* stream = nullptr;
    int streamW = 0, streamH = 0;
    WindowOptions options;

    // The painter is built on this object. UpdateFit assigns new contents to it instead of
    // replacing it, so the painter keeps its target across resizes.
    Texture frame{1, 1};
    std::unique_ptr<Painter> painter;
    SDL_Rect fit{0, 0, 1, 1};  // canvas area in renderer output pixels

    // While true, `finger` is the touch acting as the pointer; otherwise its value means nothing.
    bool fingerDown = false;
    SDL_FingerID finger = 0;

    // Users go before what they use: the painter before the frame, the stream texture before its
    // renderer, the renderer before its window.
    ~Impl() {
        painter.reset();
        if (stream) SDL_DestroyTexture(stream);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        // Gives back the video start made in Open. When the window could not be created Open has
        // already done so, and with both pointers null it is not done twice.
        if (window || renderer) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // Letterboxes the canvas into the current output size and resizes the
    // frame to match, so presenting is a 1:1 copy.
    bool UpdateFit() {
        // Falls back to the window size when the renderer cannot tell its output size or reports
        // nothing, and the sizes are then raised to at least 1.
        int ow = 0, oh = 0;
        if (SDL_GetRendererOutputSize(renderer, &ow, &oh) != 0 || ow <= 0 || oh <= 0)
            SDL_GetWindowSize(window, &ow, &oh);
        ow = std::max(1, ow);
        oh = std::max(1, oh);
        const double cw = options.canvas.x, ch = options.canvas.y;
        // The tighter side decides. A 1080 x 1920 canvas in a 1000 x 960 output gives min(0.93,
        // 0.5) = 0.5, so a 540 x 960 area starting at x = 230.
        const double s = std::min(ow / cw, oh / ch);
        int fw = std::clamp(static_cast<int>(std::lround(cw * s)), 1, ow);
        int fh = std::clamp(static_cast<int>(std::lround(ch * s)), 1, oh);
        SDL_Rect next{(ow - fw) / 2, (oh - fh) / 2, fw, fh};
        bool changed = next.x != fit.x || next.y != fit.y || next.w != fit.w || next.h != fit.h;
        fit = next;
        // A change of offset alone keeps the drawn pixels; a change of size starts a black frame.
        if (frame.width() != fw || frame.height() != fh) frame = Texture(fw, fh, Color::black());
        return changed;
    }

    // Where the output has twice the window's width, x = 100 becomes 200 before the letterbox
    // offset is taken off. A position over the left bar comes out negative and is passed on
    // unclamped.
    Vector2 ToCanvas(float x, float y) const {
        int ww = 1, wh = 1, ow = 1, oh = 1;
        SDL_GetWindowSize(window, &ww, &wh);
        if (SDL_GetRendererOutputSize(renderer, &ow, &oh) != 0) ow = ww, oh = wh;
        // Window coordinates to output pixels (differ on high-DPI screens).
        float px = x * static_cast<float>(ow) / std::max(1, ww), py = y * static_cast<float>(oh) / std::max(1, wh);
        return painter->TargetToCanvas({px - static_cast<float>(fit.x), py - static_cast<float>(fit.y)});
    }

    static std::string KeyName(SDL_Keycode sym) {
        switch (sym) {
            case SDLK_ESCAPE:
            case SDLK_AC_BACK: return "Escape";  // phones' back key arrives as Escape
            case SDLK_HOME:
            case SDLK_AC_HOME: return "Home";
            default: break;
        }
        // SDL answers with an empty string, not null, for a key it has no name for; both end as
        // "Unknown".
        const char* name = SDL_GetKeyName(sym);
        return name && *name ? name : "Unknown";
    }
};

namespace {

// Portrait 9:16 that fits the usable display area, 540 x 960 at most.
void DefaultSize(int& w, int& h) {
    h = 960;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        // On a usable area of 1366 x 728 the room is 680 and the width would allow 2428, so h is
        // 680, then 672 after rounding, and w is 378.
        int room = usable.h - 48;  // title bar and some margin
        int byWidth = usable.w * 16 / 9;
        h = std::min({h, room, byWidth});
    }
    // A multiple of 16 makes the 9:16 width a whole number. The floor of 160 gives 90 x 160 on a
    // tiny display.
    h = std::max(160, h / 16 * 16);
    w = h / 16 * 9;
}

}  // namespace

Window::Window(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
Window::~Window() = default;

std::unique_ptr<Window> Window::Open(const WindowOptions& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Warn(std::string("painter: no video: ") + SDL_GetError());
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->options = options;
    // UpdateFit divides by both canvas sides, so a zero or negative one is replaced by the default
    // canvas.
    if (impl->options.canvas.x <= 0 || impl->options.canvas.y <= 0) impl->options.canvas = kCanvasSize;
    int w = options.width, h = options.height;
    // One missing side is enough to replace both, which keeps the shape 9:16.
    if (w <= 0 || h <= 0) DefaultSize(w, h);
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | (options.resizable ? SDL_WINDOW_RESIZABLE : 0) |
                   (options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    impl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!impl->window) {
        Warn(std::string("painter: cannot open a window: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // Presenting is one 1:1 copy, so any renderer shows the same pixels.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    impl->renderer = SDL_CreateRenderer(impl->window, -1, 0);
    // The first try lets SDL choose a driver; software rendering is the fallback.
    if (!impl->renderer) impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE);
    if (!impl->renderer) {
        Warn(std::string("painter: cannot draw to the window: ") + SDL_GetError());
        return nullptr;  // Impl's destructor closes the window and video
    }
    // Comes before the painter is built, so that the painter starts on a frame of the real size
    // instead of the 1 x 1 placeholder.
    impl->UpdateFit();
    impl->painter = std::make_unique<Painter>(impl->frame, impl->options.canvas);
    return std::unique_ptr<Window>(new Window(std::move(impl)));
}

std::vector<WindowEvent> Window::Poll() {
    Impl& m = *m_impl;
    std::vector<WindowEvent> out;
    SDL_Event e;
    const Uint32 id = SDL_GetWindowID(m.window);
    auto pointer = [&](WindowEvent::Type type, float x, float y, bool held) {
        WindowEvent ev;
        ev.type = type;
        ev.position = m.ToCanvas(x, y);
        ev.pointerHeld = held;
        out.push_back(ev);
    };
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            // A default WindowEvent has the type Quit.
            case SDL_QUIT: out.push_back({}); break;
            case SDL_WINDOWEVENT: {
                if (e.window.windowID != id) break;
                WindowEvent ev;
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    // A size change that leaves the fitted area as it was is not reported.
                    if (m.UpdateFit()) {
                        ev.type = WindowEvent::Type::Resized;
                        out.push_back(ev);
                    }
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    ev.type = WindowEvent::Type::FocusLost;
                    out.push_back(ev);
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    ev.type = WindowEvent::Type::FocusGained;
                    out.push_back(ev);
                }
                break;
            }
            // Touches synthesise mouse events too; the finger events below are
            // the ones we use, so skip their mouse copies.
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                pointer(e.type == SDL_MOUSEBUTTONDOWN ? WindowEvent::Type::PointerDown : WindowEvent::Type::PointerUp,
                        static_cast<float>(e.button.x), static_cast<float>(e.button.y), e.type == SDL_MOUSEBUTTONDOWN);
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                pointer(WindowEvent::Type::PointerMove, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y),
                        (e.motion.state & SDL_BUTTON_LMASK) != 0);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                if (e.type == SDL_FINGERDOWN && !m.fingerDown) {
                    m.fingerDown = true;
                    m.finger = e.tfinger.fingerId;
                } else if (!m.fingerDown || e.tfinger.fingerId != m.finger) {
                    break;  // only the first finger drives the pointer
                } else if (e.type == SDL_FINGERDOWN) {
                    // A repeated down of the finger already held adds no event.
                    break;
                }
                int ww = 1, wh = 1;
                SDL_GetWindowSize(m.window, &ww, &wh);
                // SDL gives finger positions as fractions of the window, while ToCanvas wants
                // window coordinates: 0.5 on a 540 wide window is 270.
                float x = e.tfinger.x * ww, y = e.tfinger.y * wh;
                if (e.type == SDL_FINGERDOWN) pointer(WindowEvent::Type::PointerDown, x, y, true);
                else if (e.type == SDL_FINGERMOTION) pointer(WindowEvent::Type::PointerMove, x, y, true);
                else {
                    // Frees the pointer for the next finger that goes down. One that was already
                    // resting on the screen does not take over until it is lifted and pressed
                    // again.
                    m.fingerDown = false;
                    pointer(WindowEvent::Type::PointerUp, x, y, false);
                }
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                WindowEvent ev;
                ev.type = e.type == SDL_KEYDOWN ? WindowEvent::Type::KeyDown : WindowEvent::Type::KeyUp;
                ev.key = Impl::KeyName(e.key.keysym.sym);
                ev.repeat = e.key.repeat != 0;
                out.push_back(ev);
                break;
            }
            case SDL_TEXTINPUT: {
                WindowEvent ev;
                ev.type = WindowEvent::Type::Text;
                // Copied into the event's own string, because `e` is overwritten by the next poll.
                ev.text = e.text.text;
                out.push_back(ev);
                break;
            }
            default: break;
        }
    }
    return out;
}

Painter& Window::painter() {
    // Picks up a new window size even when Poll has not run. A changed size replaces the frame's
    // pixels, so call this before drawing, not between drawing and Present.
    m_impl->UpdateFit();
    return *m_impl->painter;
}

void Window::Present() {
    Impl& m = *m_impl;
    const int w = m.frame.width(), h = m.frame.height();
    // After a failed creation the sizes match but the pointer is null, so the next Present tries
    // again.
    if (!m.stream || m.streamW != w || m.streamH != h) {
        if (m.stream) SDL_DestroyTexture(m.stream);
        m.stream = SDL_CreateTexture(m.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
        m.streamW = w;
        m.streamH = h;
        if (!m.stream) {
            Warn(std::string("painter: cannot present: ") + SDL_GetError());
            return;
        }
    }
    SDL_UpdateTexture(m.stream, nullptr, m.frame.argb(), w * 4);
    SDL_SetRenderDrawColor(m.renderer, 0, 0, 0, 255);
    // The copy below covers just the fitted area; this clear is what makes the bars around it
    // black.
    SDL_RenderClear(m.renderer);
    SDL_RenderCopy(m.renderer, m.stream, nullptr, &m.fit);
    SDL_RenderPresent(m.renderer);
}

Texture Window::Screenshot() const { return m_impl->frame; }

Vector2 Window::WindowToCanvas(float x, float y) const { return m_impl->ToCanvas(x, y); }

int Window::width() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(m_impl->window, &w, &h);
    return w;
}

int Window::height() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(m_impl->window, &w, &h);
    return h;
}

void Window::SetTextInput(bool enabled) {
    if (enabled) SDL_StartTextInput();
    else SDL_StopTextInput();
}

SDL_Window* Window::sdlWindow() const { return m_impl->window; }

}  // namespace engine
