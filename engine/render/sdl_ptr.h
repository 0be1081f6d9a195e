#pragma once
// Owning pointers for the SDL surfaces and streams (SDL_RWops) the drawing
// code creates: the surface is freed, the stream closed, on every way out.
// A null pointer owns nothing. A call that takes the object over (a "free
// source" flag, a checked close) gets it with release().
#include <SDL2/SDL.h>

#include <memory>

namespace engine {

struct SdlSurfaceFree {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
struct SdlStreamClose {
    void operator()(SDL_RWops* stream) const { SDL_RWclose(stream); }
};

using SdlSurface = std::unique_ptr<SDL_Surface, SdlSurfaceFree>;
using SdlStream = std::unique_ptr<SDL_RWops, SdlStreamClose>;

}  // namespace engine
