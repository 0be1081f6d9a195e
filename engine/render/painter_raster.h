#pragma once
// The software rasteriser behind Painter. Targets hold straight-alpha
// 0xAARRGGBB pixels; sources are premultiplied so bilinear filtering does not
// bleed the colour of transparent texels into edges.
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/painter.h"

namespace engine {

struct Texture::Impl {
    int w = 0, h = 0;
    std::vector<uint32_t> px;  // straight alpha, rows top to bottom
    uint64_t uid = 0;          // never reused, so caches can key on it
    uint64_t version = 0;      // bumped on every change
    std::shared_ptr<int> life = std::make_shared<int>(0);  // watched by painters' upload caches

    // Premultiplied copy for drawing, rebuilt when the version moves on.
    std::vector<uint32_t> pm;
    uint64_t pmVersion = ~uint64_t{0};
    bool opaque = false;

    Impl();
    void Touch() { ++version; }
    void Resize(int width, int height);
    const std::vector<uint32_t>& Premultiplied();
};

namespace raster {

struct Target {
    uint32_t* px = nullptr;
    int w = 0, h = 0;
};

// Half-open pixel rectangle [x0, x1) x [y0, y1), y down.
struct IRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    IRect Intersect(const IRect& o) const;
};

// Pixel centre (x + 0.5, y + 0.5) to a local frame: u = u0 + ux * px + uy * py.
struct Affine {
    double u0 = 0, ux = 0, uy = 0;
    double v0 = 0, vx = 0, vy = 0;
};

// Local coordinates (s, t) of a quad: pixels whose centre has s in [s0, s1)
// and t in [t0, t1) are covered.
struct LocalRange {
    double s0 = 0, s1 = 1, t0 = 0, t1 = 1;
};

struct Source {
    const uint32_t* pm = nullptr;  // premultiplied
    int w = 0, h = 0;
    bool opaque = false;
    // Texels that may be sampled (the UV sub-rectangle), so atlases don't bleed.
    IRect texels;
};

enum class Sampling { Nearest, Bilinear };

// Tint as premultiplied 0..256 factors per channel.
struct Tint {
    uint32_t r = 256, g = 256, b = 256, a = 256;
    bool identity() const { return r == 256 && g == 256 && b == 256 && a == 256; }
};
Tint MakeTint(Color c);
uint32_t PremultipliedColor(Color c);  // 0xAARRGGBB premultiplied, 0..1 clamped

// Solid fills of premultiplied colour.
void FillRect(Target t, IRect r, uint32_t pm);

// Quad mapped through `local`; `texel` maps local (s, t) to continuous texel
// coordinates (x right, y down, texel centres at i + 0.5).
void DrawTexturedQuad(Target t, IRect clip, const Affine& local, const LocalRange& range, const Source& src,
                      const Affine& texel, Tint tint, Sampling sampling);

// Blends n texels (src, src + step, ...) over out[0..n).
void BlendRow(uint32_t* out, const uint32_t* src, int step, int n, const Tint& tint, bool opaque);

// Resamples the continuous texel window [u0, u1) x [v0, v1) (y down) of src to
// w x h pixels, optionally mirrored. Shrinking widens the tent filter so every
// texel counts (no sparkle when the window shows the canvas at half size).
struct Scaled {
    std::vector<uint32_t> pm;
    int w = 0, h = 0;
    bool opaque = false;
};
void Resample(const Source& src, double u0, double u1, double v0, double v1, int w, int h, bool mirrorX,
              bool mirrorY, Sampling sampling, Scaled& out);

// 8-bit coverage bitmap (glyphs) in one premultiplied colour at (x, y).
void BlitCoverage(Target t, IRect clip, const uint8_t* cov, int cw, int ch, int x, int y, uint32_t pm);

// Calls span(y, x0, x1, s, t, ds, dt) for each row run covered by the quad:
// (s, t) is the local coordinate of the centre of pixel x0, ds/dt the step per
// pixel. Used for procedural shapes.
template <class Span>
void ForEachSpan(IRect clip, const Affine& local, const LocalRange& range, Span&& span);

// Premultiplied source over straight destination.
uint32_t BlendOver(uint32_t dst, uint32_t src);

// ---- inline helpers ------------------------------------------------------

inline uint32_t Div255Packed(uint32_t x) {
    // Two 16-bit lanes, each lane <= 255 * 255: exact rounding of lane / 255.
    x += 0x00800080u;
    return ((x + ((x >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

// Multiplies every channel of c by f / 255.
inline uint32_t Scale255(uint32_t c, uint32_t f) {
    uint32_t rb = Div255Packed((c & 0x00FF00FFu) * f);
    uint32_t ag = Div255Packed(((c >> 8) & 0x00FF00FFu) * f);
    return rb | (ag << 8);
}

inline bool SolveSpan(double a, double d, double lo, double hi, double& xlo, double& xhi) {
    // Real x with lo <= a + d * x < hi, intersected into [xlo, xhi).
    if (d == 0.0) {
        if (!(a >= lo && a < hi)) return false;
        return true;
    }
    double e0 = (lo - a) / d, e1 = (hi - a) / d;
    if (d > 0) {
        if (e0 > xlo) xlo = e0;
        if (e1 < xhi) xhi = e1;
    } else {
        // lo <= a + d x  <=>  x <= e0 ; a + d x < hi  <=>  x > e1
        if (e1 > xlo) xlo = e1;
        if (e0 < xhi) xhi = e0;
    }
    return xlo < xhi;
}

template <class Span>
void ForEachSpan(IRect clip, const Affine& m, const LocalRange& r, Span&& span) {
    if (clip.empty()) return;
    for (int y = clip.y0; y < clip.y1; ++y) {
        double py = y + 0.5;
        // Values at pixel x are a + d * (x + 0.5).
        double as = m.u0 + m.uy * py, at = m.v0 + m.vy * py;
        double lo = -1e18, hi = 1e18;
        if (!SolveSpan(as, m.ux, r.s0, r.s1, lo, hi)) continue;
        if (!SolveSpan(at, m.vx, r.t0, r.t1, lo, hi)) continue;
        // Pixel x is covered when lo <= x + 0.5 < hi: half-open, so two quads
        // sharing an edge never both draw it.
        double fx0 = std::ceil(lo - 0.5);
        double fx1 = std::ceil(hi - 0.5);
        if (!(fx0 == fx0) || !(fx1 == fx1)) continue;  // NaN from degenerate input
        int x0 = fx0 < clip.x0 ? clip.x0 : (fx0 > clip.x1 ? clip.x1 : static_cast<int>(fx0));
        int x1 = fx1 > clip.x1 ? clip.x1 : (fx1 < clip.x0 ? clip.x0 : static_cast<int>(fx1));
        if (x1 <= x0) continue;
        double cx = x0 + 0.5;
        span(y, x0, x1, as + m.ux * cx, at + m.vx * cx, m.ux, m.vx);
    }
}

}  // namespace raster
}  // namespace engine
