#pragma once
// The game window: a portrait 9:16 SDL window whose frame is drawn by a
// Painter into a CPU target and shown 1:1 in the letterboxed canvas area, so
// the screen shows exactly the pixels a Painter read-back returns.
#include <memory>
#include <string>
#include <vector>

#include "engine/math/math.h"
#include "engine/render/painter.h"

struct SDL_Window;

namespace engine {

struct WindowEvent {
    enum class Type {
        Quit,          // close button (or the OS asked)
        PointerDown,   // mouse button 1 or the first finger
        PointerMove,
        PointerUp,
        KeyDown,       // key: "Escape", "Home", or SDL's key name ("A", "Return", ...)
        KeyUp,
        Text,          // text: typed UTF-8
        Resized,       // the canvas mapping changed
        FocusLost,
        FocusGained,
    };
    Type type = Type::Quit;
    Vector2 position;      // canvas pixels, bottom-left origin (pointer events)
    bool pointerHeld = false;  // PointerMove: button 1 / first finger is down
    std::string key;
    std::string text;
    bool repeat = false;   // KeyDown from auto-repeat
};

struct WindowOptions {
    std::string title = "Game";
    // 0 x 0: 540 x 960, shrunk to fit the display's usable area.
    int width = 0, height = 0;
    bool resizable = true;
    bool hidden = false;  // for tests
    Vector2 canvas = kCanvasSize;
};

class Window {
public:
    // nullptr (and a log line) when no window can be opened.
    static std::unique_ptr<Window> Open(const WindowOptions& options = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Everything that happened since the last poll, in order.
    std::vector<WindowEvent> Poll();

    // The painter for the next frame; its target follows the window size.
    Painter& painter();
    // Shows the frame drawn so far.
    void Present();
    // Copy of the last frame drawn (window resolution).
    Texture Screenshot() const;

    // Window coordinates (as SDL reports the mouse) to canvas pixels.
    Vector2 WindowToCanvas(float x, float y) const;
    int width() const;   // window size in screen coordinates
    int height() const;
    void SetTextInput(bool enabled);
    SDL_Window* sdlWindow() const;

    struct Impl;

private:
    explicit Window(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

}  // namespace engine
