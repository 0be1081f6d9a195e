// Texture storage and PNG input/output through SDL2_image.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "engine/core/log_fallback.h"
#include "engine/render/painter_raster.h"
#include "engine/render/sdl_ptr.h"

namespace engine {

namespace {

// The static is set by the first call, so the library starts once and a missing PNG codec is
// logged once. A failure does not stop the caller: the decode or encode that follows then fails
// and reports its own error.
void EnsureImageLib() {
    static const bool ready = [] {
        if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0)
            Warn(std::string("painter: SDL_image has no PNG support: ") + IMG_GetError());
        return true;
    }();
    (void)ready;
}

// Clamps to 0..1 and rounds to nearest, so 0.5 gives 127.5 and then 128. The test is written as v
// > 0 so that NaN fails it and becomes 0 instead of reaching lround.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround((v > 0.0f ? std::min(v, 1.0f) : 0.0f) * 255.0f)); }

// Packs by value, alpha in the top byte, which is how SDL_PIXELFORMAT_ARGB8888 defines a 32-bit
// pixel on either byte order. Opaque {255, 128, 0} becomes 0xFFFF8000. Unpack must stay the exact
// inverse.
uint32_t Pack(Rgba8 c) {
    return (uint32_t{c.a} << 24) | (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | uint32_t{c.b};
}

Rgba8 Unpack(uint32_t p) {
    return {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p),
            static_cast<uint8_t>(p >> 24)};
}

// Copies any SDL surface into the texture (converting to ARGB8888 as needed).
Texture FromSurface(SDL_Surface* surface, const std::string& what) {
    Texture out;
    SdlSurface argb(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0));
    if (!argb) {
        Warn("painter: cannot convert " + what + ": " + SDL_GetError());
        return out;
    }
    auto& impl = out.impl();
    impl.Resize(argb->w, argb->h);
    // Copied row by row because SDL may pad its rows: pitch can be larger than w * 4, while px
    // holds rows with no gap between them.
    for (int y = 0; y < impl.h; ++y)
        std::memcpy(impl.px.data() + static_cast<std::size_t>(y) * impl.w,
                    static_cast<const uint8_t*>(argb->pixels) + static_cast<std::size_t>(y) * argb->pitch,
                    static_cast<std::size_t>(impl.w) * 4);
    return out;
}

// Takes over the stream. Every failure logs a line naming `what` and gives back an empty texture,
// so callers test for emptiness rather than catch anything.
Texture DecodeFrom(SdlStream rw, const std::string& what) {
    EnsureImageLib();
    if (!rw) {
        Warn("painter: cannot read " + what + ": " + SDL_GetError());
        return {};
    }
    // The check reads the signature and puts the stream position back, so the load below still
    // starts at the first byte.
    if (!IMG_isPNG(rw.get())) {
        Warn("painter: " + what + " is not a PNG");
        return {};
    }
    // The loader does not close the stream; it stays with rw until this function returns.
    SdlSurface s(IMG_LoadPNG_RW(rw.get()));
    if (!s) {
        Warn("painter: bad PNG " + what + ": " + IMG_GetError());
        return {};
    }
    return FromSurface(s.get(), what);
}

// SDL view of the texture's pixels (no copy). Blending off so conversions
// copy bytes exactly, transparent texels included.
SdlSurface WrapPixels(const Texture::Impl& impl) {
    // SDL takes a non-const pointer, though the encoder just reads through it. The surface borrows
    // the pixels, so impl must outlive it and px must not be resized in the meantime.
    SdlSurface s(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(impl.px.data()), impl.w, impl.h, 32,
                                                    impl.w * 4, SDL_PIXELFORMAT_ARGB8888));
    if (s) SDL_SetSurfaceBlendMode(s.get(), SDL_BLENDMODE_NONE);
    return s;
}

// Growable in-memory SDL_RWops for PNG encoding.
struct ByteSink {
    std::vector<uint8_t>* bytes;
    Sint64 pos = 0;
};

Sint64 SinkSize(SDL_RWops* rw) { return static_cast<Sint64>(static_cast<ByteSink*>(rw->hidden.unknown.data1)->bytes->size()); }
// A position before the start is refused with -1 and leaves pos as it was. One past the end is
// accepted; the next write grows the vector and the gap reads as zeros.
Sint64 SinkSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    auto* s = static_cast<ByteSink*>(rw->hidden.unknown.data1);
    Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? s->pos : static_cast<Sint64>(s->bytes->size());
    if (base + offset < 0) return -1;
    s->pos = base + offset;
    return s->pos;
}
// The sink is for writing; a read reports zero objects.
size_t SinkRead(SDL_RWops*, void*, size_t, size_t) { return 0; }
size_t SinkWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    auto* s = static_cast<ByteSink*>(rw->hidden.unknown.data1);
    std::size_t n = size * count;
    // Grows but does not shrink, so a write after seeking back overwrites in place. With 8 bytes
    // held, pos 4 and n 10, the vector becomes 14 bytes long.
    if (static_cast<std::size_t>(s->pos) + n > s->bytes->size()) s->bytes->resize(static_cast<std::size_t>(s->pos) + n);
    std::memcpy(s->bytes->data() + s->pos, data, n);
    s->pos += static_cast<Sint64>(n);
    return count;
}
// Frees the SDL struct alone. The ByteSink and its vector belong to the caller, which reads the
// bytes after the close.
int SinkClose(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

// A stream that appends what is written to it to `sink`'s bytes.
SdlStream SinkStream(ByteSink& sink) {
    SdlStream rw(SDL_AllocRW());
    if (!rw) return rw;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->size = SinkSize;
    rw->seek = SinkSeek;
    rw->read = SinkRead;
    rw->write = SinkWrite;
    rw->close = SinkClose;
    // Borrowed pointer: the sink has to outlive the stream. EncodePNG declares it first, so it is
    // destroyed last.
    rw->hidden.unknown.data1 = &sink;
    return rw;
}

}  // namespace

// Every constructor allocates an Impl, and moves leave one behind in the source, so the methods
// use m_impl without a null check.
Texture::Texture() : m_impl(std::make_unique<Impl>()) {}

Texture::Texture(int width, int height, Color fill) : Texture() {
    m_impl->Resize(width, height);
    if (fill != Color::clear()) Fill(fill);
}

// Takes over size and pixels and nothing else of the other Impl, so the copy is a separate texture
// to anything keyed on identity.
Texture::Texture(const Texture& other) : m_impl(std::make_unique<Impl>()) {
    m_impl->w = other.m_impl->w;
    m_impl->h = other.m_impl->h;
    m_impl->px = other.m_impl->px;
}

Texture& Texture::operator=(const Texture& other) {
    if (this != &other) {
        m_impl->w = other.m_impl->w;
        m_impl->h = other.m_impl->h;
        m_impl->px = other.m_impl->px;
        // The pixels changed under the same Impl, so caches have to be told.
        m_impl->Touch();
    }
    return *this;
}

// Moves keep the identity of neither side: the target gets fresh pixels under
// its own uid and version bump, so caches keyed on it re-upload.
Texture::Texture(Texture&& other) noexcept : m_impl(std::make_unique<Impl>()) {
    m_impl->w = other.m_impl->w;
    m_impl->h = other.m_impl->h;
    // The new Impl has no pixels yet, so the swap leaves the source with none, matching the 0 x 0
    // size set next.
    m_impl->px.swap(other.m_impl->px);
    other.m_impl->w = other.m_impl->h = 0;
    other.m_impl->Touch();
}

Texture& Texture::operator=(Texture&& other) noexcept {
    if (this != &other) {
        m_impl->w = other.m_impl->w;
        m_impl->h = other.m_impl->h;
        m_impl->px.swap(other.m_impl->px);
        // After the swap the source holds this texture's old pixels; they are dropped to agree
        // with its 0 x 0 size.
        other.m_impl->px.clear();
        other.m_impl->w = other.m_impl->h = 0;
        m_impl->Touch();
        other.m_impl->Touch();
    }
    return *this;
}

Texture::~Texture() = default;

int Texture::width() const { return m_impl->w; }
int Texture::height() const { return m_impl->h; }
const uint32_t* Texture::argb() const { return m_impl->px.data(); }

// y counts from the bottom while rows are stored top first: with h = 4, y = 0 reads stored row 3.
// Outside the picture the result is a default Rgba8.
Rgba8 Texture::GetPixel8(int x, int y) const {
    const Impl& i = *m_impl;
    if (x < 0 || y < 0 || x >= i.w || y >= i.h) return {};
    return Unpack(i.px[static_cast<std::size_t>(i.h - 1 - y) * i.w + x]);
}

void Texture::SetPixel8(int x, int y, Rgba8 value) {
    Impl& i = *m_impl;
    // Writes outside the picture are ignored and do not count as a change.
    if (x < 0 || y < 0 || x >= i.w || y >= i.h) return;
    i.px[static_cast<std::size_t>(i.h - 1 - y) * i.w + x] = Pack(value);
    i.Touch();
}

Color Texture::GetPixel(int x, int y) const {
    Rgba8 c = GetPixel8(x, y);
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

void Texture::SetPixel(int x, int y, Color v) { SetPixel8(x, y, {ToByte(v.r), ToByte(v.g), ToByte(v.b), ToByte(v.a)}); }

void Texture::Fill(Color v) {
    std::fill(m_impl->px.begin(), m_impl->px.end(), Pack({ToByte(v.r), ToByte(v.g), ToByte(v.b), ToByte(v.a)}));
    m_impl->Touch();
}

// Compares size and exact pixel values; two textures with different histories are equal when these
// match. The size matters too, since 2 x 3 and 3 x 2 hold equally many pixels.
bool Texture::operator==(const Texture& other) const {
    return m_impl->w == other.m_impl->w && m_impl->h == other.m_impl->h && m_impl->px == other.m_impl->px;
}

Texture Texture::LoadPNG(const std::string& path) {
    std::error_code ec;
    // The error_code form does not throw, and a directory is turned away here before SDL tries to
    // open it.
    if (!std::filesystem::is_regular_file(path, ec)) {
        Warn("painter: no PNG file at '" + path + "'");
        return {};
    }
    return DecodeFrom(SdlStream(SDL_RWFromFile(path.c_str(), "rb")), "'" + path + "'");
}

Texture Texture::DecodePNG(const void* data, std::size_t size) {
    if (!data || size == 0) {
        Warn("painter: empty PNG data");
        return {};
    }
    return DecodeFrom(SdlStream(SDL_RWFromConstMem(data, static_cast<int>(size))), "PNG data");
}

std::vector<uint8_t> Texture::EncodePNG() const {
    EnsureImageLib();
    std::vector<uint8_t> bytes;
    if (empty()) {
        Warn("painter: cannot encode an empty texture as PNG");
        return bytes;
    }
    ByteSink sink{&bytes};
    SdlSurface s = WrapPixels(*m_impl);
    SdlStream rw = SinkStream(sink);
    if (!s || !rw) {
        Warn(std::string("painter: PNG encoding failed: ") + SDL_GetError());
        return bytes;
    }
    // The encoder closes the stream whatever the outcome.
    int rc = IMG_SavePNG_RW(s.get(), rw.release(), 1);
    if (rc != 0) {
        Warn(std::string("painter: PNG encoding failed: ") + IMG_GetError());
        // The encoder may have written part of the file before failing. Clearing keeps the rule
        // SavePNG relies on: empty means failed.
        bytes.clear();
    }
    return bytes;
}

bool Texture::SavePNG(const std::string& path) const {
    // Encoding comes before opening because "wb" truncates: a texture that cannot be encoded
    // leaves an existing file untouched.
    std::vector<uint8_t> bytes = EncodePNG();
    if (bytes.empty()) return false;
    SdlStream rw(SDL_RWFromFile(path.c_str(), "wb"));
    if (!rw) {
        Warn("painter: cannot write '" + path + "': " + SDL_GetError());
        return false;
    }
    bool ok = SDL_RWwrite(rw.get(), bytes.data(), 1, bytes.size()) == bytes.size();
    // Closing flushes, so its result counts.
    ok = SDL_RWclose(rw.release()) == 0 && ok;
    if (!ok) Warn("painter: writing '" + path + "' failed: " + SDL_GetError());
    return ok;
}

}  // namespace engine
