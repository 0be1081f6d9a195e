/*
 * Turns colours, textures and coverage masks into target pixels on the CPU. Sources are
 * premultiplied while targets hold straight alpha; BlendOver joins the two, and the SSE2 loops
 * handle opaque destinations themselves and fall back to it for translucent ones. For a textured
 * quad, ForEachSpan yields runs of pixels, and each run is blended as a whole row, sampled nearest
 * or sampled bilinearly. Resample writes a scaled premultiplied copy into a buffer in two passes.
 * Texture::Impl caches premultiplied pixels by version number, and a source flagged opaque lets
 * untinted draws overwrite instead of blend.
 */
#include "engine/render/painter_raster.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {
// Source of the uid each default-constructed Texture::Impl takes; atomic, so two constructions
// can't get the same number.
std::atomic<uint64_t> g_nextTextureUid{1};

// (255 << 16) / a, for turning premultiplied values back into straight ones.
const std::array<uint32_t, 256>& Reciprocals() {
    // Built once on first use. Entry 0 stays 0 because the loop starts at 1, so callers must deal
    // with alpha 0 themselves.
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t a = 1; a < 256; ++a) t[a] = (255u * 65536u + a / 2) / a;
        return t;
    }();
    return table;
}

// Multiplies by a rounded reciprocal instead of dividing. With alpha 128 the factor is 130560, so
// a channel of 64 gives (64 * 130560 + 32768) >> 16 = 128. Alpha 0 has no colour to recover and
// gives transparent black. The largest product, 255 * 255 * 65536, still fits in 32 bits.
inline uint32_t Unpremultiply(uint32_t pm) {
    uint32_t a = pm >> 24;
    if (a == 255) return pm;
    if (a == 0) return 0;
    uint32_t k = Reciprocals()[a];
    // The min matters when a channel is larger than its alpha; without it the result could spill
    // into the next channel's bits.
    auto ch = [&](uint32_t c) { return std::min<uint32_t>(255u, (c * k + 0x8000u) >> 16); };
    return (a << 24) | (ch((pm >> 16) & 0xFF) << 16) | (ch((pm >> 8) & 0xFF) << 8) | ch(pm & 0xFF);
}

// a + (b - a) * f / 256 on every channel, f in 0..255.
inline uint32_t Lerp(uint32_t a, uint32_t b, uint32_t f) {
    uint32_t g = 256 - f;
    // Two channels share one multiply, each with 16 bits of room. The weights add up to 256, so a
    // channel peaks at 255 * 256 = 65280 and can't carry into its neighbour.
    uint32_t rb = (((a & 0x00FF00FFu) * g + (b & 0x00FF00FFu) * f) >> 8) & 0x00FF00FFu;
    // Alpha and green are shifted down before the multiply and not after it, which leaves their
    // results in the high byte of each half, where they belong.
    uint32_t ag = (((a >> 8) & 0x00FF00FFu) * g + ((b >> 8) & 0x00FF00FFu) * f) & 0xFF00FF00u;
    return rb | ag;
}

// Tint factors run 0..256, so 256 returns a channel unchanged. Colour factors already include the
// tint's alpha (see MakeTint), which keeps the result premultiplied.
inline uint32_t ApplyTint(uint32_t c, const raster::Tint& t) {
    uint32_t a = ((c >> 24) * t.a) >> 8;
    uint32_t r = (((c >> 16) & 0xFF) * t.r) >> 8;
    uint32_t g = (((c >> 8) & 0xFF) * t.g) >> 8;
    uint32_t b = ((c & 0xFF) * t.b) >> 8;
    return (a << 24) | (r << 16) | (g << 8) | b;
}

inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// 16.16 fixed point: 1.5 becomes 98304. Only values from -32768 to just under 32768 fit the 32-bit
// result.
inline int32_t ToFixed(double v) { return static_cast<int32_t>(std::llround(v * 65536.0)); }
}  // namespace

Texture::Impl::Impl() : uid(g_nextTextureUid.fetch_add(1)) {}

// Discards the old pixels and leaves transparent black. Negative sizes count as 0, and one zero
// side makes both zero, so an empty texture is 0 x 0.
void Texture::Impl::Resize(int width, int height) {
    w = std::max(0, width);
    h = std::max(0, height);
    if (w == 0 || h == 0) w = h = 0;
    px.assign(static_cast<std::size_t>(w) * h, 0u);
    Touch();
}

// Rebuilds the copy only when version differs from pmVersion, so code that writes px must also
// change version or stale pixels are drawn. The opaque flag is refreshed here too and is current
// only after this call. The returned reference is to the cache itself, which the next rebuild
// overwrites.
const std::vector<uint32_t>& Texture::Impl::Premultiplied() {
    if (pmVersion == version) return pm;
    pm.resize(px.size());
    bool allOpaque = true;
    for (std::size_t i = 0; i < px.size(); ++i) {
        uint32_t p = px[i];
        uint32_t a = p >> 24;
        if (a == 255) {
            pm[i] = p;
        } else {
            allOpaque = false;
            // The alpha byte is masked out and put back as a, so only the colour channels are
            // scaled.
            pm[i] = a == 0 ? 0u : (raster::Scale255(p | 0xFF000000u, a) & 0x00FFFFFFu) | (a << 24);
        }
    }
    opaque = allOpaque;
    pmVersion = version;
    return pm;
}

namespace raster {

// Rectangles that don't meet give inverted bounds: x ranges 0..10 and 20..30 yield x0 = 20, x1 =
// 10. Callers must test empty() before using the result.
IRect IRect::Intersect(const IRect& o) const {
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

namespace {
// 0..1 with NaN as 0, so bad colours can't turn into garbage integers.
inline float Unit(float v) { return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f; }
}  // namespace

// Scales to 0..256 rather than 0..255 so that the later shift by 8 is exact for full strength.
// White at alpha 0.5 gives 128 for all four factors.
Tint MakeTint(Color c) {
    auto q = [](float v) { return static_cast<uint32_t>(std::lround(Unit(v) * 256.0f)); };
    float a = Unit(c.a);
    return {q(c.r * a), q(c.g * a), q(c.b * a), q(a)};
}

// Uses the 0..255 scale of stored pixels, unlike MakeTint. Pure red at alpha 0.5 rounds to alpha
// 128 and becomes 0x80800000.
uint32_t PremultipliedColor(Color c) {
    auto q = [](float v) { return static_cast<uint32_t>(std::lround(Unit(v) * 255.0f)); };
    uint32_t a = q(c.a);
    uint32_t straight = (q(c.r) << 16) | (q(c.g) << 8) | q(c.b);
    if (a == 255) return straight | 0xFF000000u;
    return (Scale255(straight | 0xFF000000u, a) & 0x00FFFFFFu) | (a << 24);
}

// dst is straight alpha, src premultiplied, and the result straight. 0x80800000 over opaque blue
// 0xFF0000FF keeps 127/255 of the blue and gives 0xFF80007F.
uint32_t BlendOver(uint32_t dst, uint32_t src) {
    uint32_t sa = src >> 24;
    if (sa == 255) return src;
    if (sa == 0) return dst;
    uint32_t inv = 255 - sa;
    uint32_t da = dst >> 24;
    // An opaque pixel is the same in straight and premultiplied form, so no conversion is needed.
    // The plain addition can't carry between bytes as long as no src channel exceeds sa: the
    // scaled dst channel is at most 255 - sa.
    if (da == 255) return src + Scale255(dst, inv);  // alpha: sa + inv = 255
    if (da == 0) return Unpremultiply(src);
    // Translucent over translucent must be added in premultiplied form and then divided back by
    // the combined alpha.
    uint32_t dpm = (Scale255(dst | 0xFF000000u, da) & 0x00FFFFFFu) | (da << 24);
    return Unpremultiply(src + Scale255(dpm, inv));
}

// pm is a premultiplied colour. The rectangle is cut to the target first, so parts outside it are
// ignored, and zero alpha leaves the target as it is.
void FillRect(Target t, IRect r, uint32_t pm) {
    r = r.Intersect({0, 0, t.w, t.h});
    if (r.empty() || (pm >> 24) == 0) return;
    for (int y = r.y0; y < r.y1; ++y) {
        uint32_t* row = t.px + static_cast<std::size_t>(y) * t.w;
        if ((pm >> 24) == 255) {
            std::fill(row + r.x0, row + r.x1, pm);
        } else {
            BlendRow(row + r.x0, &pm, 0, r.x1 - r.x0, Tint{}, false);
        }
    }
}

// out[i] = tint(src[i * step]) over out[i]; step 0 repeats one colour.
void BlendRow(uint32_t* out, const uint32_t* src, int step, int n, const Tint& tint, bool opaque) {
    // With opaque set, the caller promises that each source pixel has alpha 255; an untinted row
    // is then copied without reading the destination. out and src must not overlap.
    const bool plain = tint.identity();
    if (plain && opaque) {
        if (step == 1) {
            std::memcpy(out, src, static_cast<std::size_t>(n) * 4);
        } else {
            for (int i = 0; i < n; ++i) out[i] = src[i * step];
        }
        return;
    }
    int i = 0;
#if defined(__SSE2__)
    // Only forward rows and repeated colours load as four pixels at once. Mirrored rows (step -1)
    // are left to the scalar loop below.
    if (step == 1 || step == 0) {
        const __m128i zero = _mm_setzero_si128();
        const __m128i amask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
        const __m128i c255 = _mm_set1_epi16(255), c128 = _mm_set1_epi16(128);
        // Arguments run from the highest lane down, so in memory order the factors are b, g, r, a,
        // matching 0xAARRGGBB pixels on a little-endian CPU.
        const __m128i tv = _mm_set_epi16(short(tint.a), short(tint.r), short(tint.g), short(tint.b), short(tint.a),
                                         short(tint.r), short(tint.g), short(tint.b));
        for (; i + 4 <= n; i += 4) {
            __m128i sv = step ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i))
                              : _mm_set1_epi32(static_cast<int>(src[0]));
            __m128i slo = _mm_unpacklo_epi8(sv, zero), shi = _mm_unpackhi_epi8(sv, zero);
            if (!plain) {
                // 255 * 256 = 65280 fits an unsigned 16-bit lane, and the logical shift treats it
                // as unsigned. slo and shi must hold the tinted values, since their alphas are
                // used again for the blend.
                slo = _mm_srli_epi16(_mm_mullo_epi16(slo, tv), 8);
                shi = _mm_srli_epi16(_mm_mullo_epi16(shi, tv), 8);
                sv = _mm_packus_epi16(slo, shi);
            }
            __m128i salpha = _mm_and_si128(sv, amask);
            // Four fully transparent pixels change nothing, and four opaque ones replace the
            // destination; both cases are settled without loading it.
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(salpha, zero)) == 0xFFFF) continue;
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(salpha, amask)) == 0xFFFF) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), sv);
                continue;
            }
            __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
            // If even one of the four destination pixels isn't opaque, the whole group goes
            // through BlendOver, which can convert back to straight alpha. tmp already carries the
            // tint.
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(dv, amask), amask)) != 0xFFFF) {
                alignas(16) uint32_t tmp[4];
                _mm_store_si128(reinterpret_cast<__m128i*>(tmp), sv);
                for (int k = 0; k < 4; ++k) out[i + k] = BlendOver(out[i + k], tmp[k]);
                continue;
            }
            // Opaque destination: out = src + dst * (255 - sa) / 255.
            __m128i ilo = _mm_sub_epi16(c255, _mm_shufflehi_epi16(_mm_shufflelo_epi16(slo, 0xFF), 0xFF));
            __m128i ihi = _mm_sub_epi16(c255, _mm_shufflehi_epi16(_mm_shufflelo_epi16(shi, 0xFF), 0xFF));
            __m128i dlo = _mm_mullo_epi16(_mm_unpacklo_epi8(dv, zero), ilo);
            __m128i dhi = _mm_mullo_epi16(_mm_unpackhi_epi8(dv, zero), ihi);
            // Same rounded division by 255 as Div255x16.
            dlo = _mm_add_epi16(dlo, c128);
            dhi = _mm_add_epi16(dhi, c128);
            dlo = _mm_srli_epi16(_mm_add_epi16(dlo, _mm_srli_epi16(dlo, 8)), 8);
            dhi = _mm_srli_epi16(_mm_add_epi16(dhi, _mm_srli_epi16(dhi, 8)), 8);
            // This addition wraps instead of saturating, so it relies on premultiplied input,
            // where each sum stays within 255.
            __m128i r = _mm_add_epi8(_mm_packus_epi16(dlo, dhi), sv);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), r);
        }
    }
#endif
    // Picks up at the i where the SSE2 loop stopped: up to three leftover pixels, or the whole row
    // when that loop didn't run.
    for (; i < n; ++i) {
        uint32_t c = src[i * step];
        if (!plain) c = ApplyTint(c, tint);
        out[i] = BlendOver(out[i], c);
    }
}

#if defined(__SSE2__)
namespace {

// One pixel as 16-bit lanes [b g r a] in the low half of a register.
inline uint32_t Pack16(__m128i c) {
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(c, _mm_setzero_si128())));
}

inline __m128i TintVector(const Tint& t) {
    return _mm_set_epi16(short(t.a), short(t.r), short(t.g), short(t.b), short(t.a), short(t.r), short(t.g),
                         short(t.b));
}

// Rounded x / 255 for x up to 255 * 255, without a division. For 200 * 127 = 25400: adding 128
// gives 25528, adding its high byte 99 gives 25627, and the shift leaves 100, the rounded value of
// 99.6.
inline __m128i Div255x16(__m128i x) {
    x = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

// c is a premultiplied pixel in 16-bit lanes with alpha in lane 3. Staying in lanes saves packing
// and unpacking in the usual blend onto an opaque pixel; other blends go to BlendOver.
inline uint32_t BlendOver16(uint32_t dst, __m128i c) {
    const int sa = _mm_extract_epi16(c, 3);
    if (sa == 0) return dst;
    if (sa == 255 || (dst >> 24) != 255) return BlendOver(dst, Pack16(c));
    const __m128i zero = _mm_setzero_si128();
    __m128i d = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(dst)), zero);
    d = Div255x16(_mm_mullo_epi16(d, _mm_set1_epi16(short(255 - sa))));
    return Pack16(_mm_add_epi16(d, c));
}

// Bilinear sample as 16-bit lanes. Neighbouring texels are interleaved per
// channel so one multiply-add per row does the horizontal blend.
inline __m128i Bilinear16(const uint32_t* ra, const uint32_t* rb, int xa, int xb, uint32_t wx, uint32_t wy) {
    const __m128i zero = _mm_setzero_si128();
    // Each 32-bit lane holds the weight pair (256 - wx, wx), low half first. With wx = 64, texels
    // 100 and 200 give (100 * 192 + 200 * 64) >> 8 = 125. The pair sums to 256, so flat colour
    // areas come out unchanged.
    const __m128i wxv = _mm_set1_epi32(static_cast<int>((wx << 16) | (256 - wx)));
    const __m128i wyv = _mm_set1_epi32(static_cast<int>((wy << 16) | (256 - wy)));
    __m128i top = _mm_unpacklo_epi8(_mm_unpacklo_epi8(_mm_cvtsi32_si128(int(ra[xa])), _mm_cvtsi32_si128(int(ra[xb]))), zero);
    __m128i bot = _mm_unpacklo_epi8(_mm_unpacklo_epi8(_mm_cvtsi32_si128(int(rb[xa])), _mm_cvtsi32_si128(int(rb[xb]))), zero);
    __m128i th = _mm_srli_epi32(_mm_madd_epi16(top, wxv), 8);
    __m128i bh = _mm_srli_epi32(_mm_madd_epi16(bot, wxv), 8);
    __m128i both = _mm_packs_epi32(th, bh);
    // Pairs each channel of the upper row with the same channel of the lower one, so the vertical
    // blend can use the same multiply-add.
    __m128i pairs = _mm_unpacklo_epi16(both, _mm_srli_si128(both, 8));
    __m128i v = _mm_srli_epi32(_mm_madd_epi16(pairs, wyv), 8);
    return _mm_packs_epi32(v, zero);
}

// What BilinearRun needs that stays constant along a span; stride is the distance in texels from
// one row to the next.
struct Run {
    const uint32_t* pm;
    int stride, tx0, tx1, ty0, ty1;  // texel bounds inclusive
    __m128i tint;
};

// Bilinear span. Mode 0 copies (opaque, untinted), 1 blends, 2 tints and
// blends. Interior pixels skip the edge clamps.
template <int Mode>
void BilinearRun(uint32_t* __restrict out, int n, int32_t X, int32_t Y, int32_t dX, int32_t dY, const Run& r) {
    const uint32_t* const pm = r.pm;
    const int stride = r.stride, tx0 = r.tx0, tx1 = r.tx1, ty0 = r.ty0, ty1 = r.ty1;
    const uint32_t spanX = static_cast<uint32_t>(tx1 - tx0), spanY = static_cast<uint32_t>(ty1 - ty0);
    const __m128i tv = r.tint;
    for (int i = 0; i < n; ++i, X += dX, Y += dY) {
        // The shift rounds down for negative positions as well, and the low bits give the matching
        // weight: -0.5 becomes texel -1 with weight 128 towards texel 0.
        const int ix = X >> 16, iy = Y >> 16;
        const uint32_t wx = (static_cast<uint32_t>(X) >> 8) & 0xFF, wy = (static_cast<uint32_t>(Y) >> 8) & 0xFF;
        __m128i c;
        // One unsigned comparison checks both ends, since an index below the bound wraps to a huge
        // number. It is < and not <= because texel ix + 1 is read too: with bounds 0..7 the span
        // is 7, so ix = 7 takes the clamped path.
        if (static_cast<uint32_t>(ix - tx0) < spanX && static_cast<uint32_t>(iy - ty0) < spanY) {
            const uint32_t* ra = pm + static_cast<std::ptrdiff_t>(iy) * stride + ix;
            c = Bilinear16(ra, ra + stride, 0, 1, wx, wy);
        } else {
            const int xa = Clamp(ix, tx0, tx1), xb = Clamp(ix + 1, tx0, tx1);
            const int ya = Clamp(iy, ty0, ty1), yb = Clamp(iy + 1, ty0, ty1);
            c = Bilinear16(pm + static_cast<std::ptrdiff_t>(ya) * stride, pm + static_cast<std::ptrdiff_t>(yb) * stride,
                           xa, xb, wx, wy);
        }
        if constexpr (Mode == 2) c = _mm_srli_epi16(_mm_mullo_epi16(c, tv), 8);
        if constexpr (Mode == 0) out[i] = Pack16(c);
        else out[i] = BlendOver16(out[i], c);
    }
}

}  // namespace
#endif

// local and range decide which pixels are covered, while texel maps pixel centres to texel
// positions. clip is in target pixels, and samples are held inside src.texels, so neighbouring
// parts of a shared picture don't bleed in.
void DrawTexturedQuad(Target t, IRect clip, const Affine& local, const LocalRange& range, const Source& src,
                      const Affine& texel, Tint tint, Sampling sampling) {
    clip = clip.Intersect({0, 0, t.w, t.h});
    if (clip.empty() || !src.pm || src.texels.empty() || tint.a == 0) return;
    // texels has exclusive upper ends; the sampling code clamps to inclusive ones.
    const int tx0 = src.texels.x0, tx1 = src.texels.x1 - 1;
    const int ty0 = src.texels.y0, ty1 = src.texels.y1 - 1;
    const bool plain = tint.identity();
    const bool copyOnly = plain && src.opaque;
    // Per-pixel steps in 16.16 texels; bilinear samples around (texel - 0.5).
    const int32_t dX = ToFixed(texel.ux), dY = ToFixed(texel.vx);
    const bool bilinear = sampling == Sampling::Bilinear;

    ForEachSpan(clip, local, range, [&](int y, int x0, int x1, double, double, double, double) {
        // The start is worked out afresh in floating point for each span, so rounding in the
        // fixed-point steps builds up only along one row.
        double py = y + 0.5, px = x0 + 0.5;
        double fx = texel.u0 + texel.ux * px + texel.uy * py;
        double fy = texel.v0 + texel.vx * px + texel.vy * py;
        if (bilinear) {
            // Texel centres lie at .5, so after the shift a whole number means exactly on a texel.
            // Unscaled, pixel 3 maps to 3.5 and then 3.0, which gives texel 3 full weight.
            fx -= 0.5;
            fy -= 0.5;
        }
        int32_t X = ToFixed(fx), Y = ToFixed(fy);
        uint32_t* out = t.px + static_cast<std::size_t>(y) * t.w;
        // One texel per pixel on texel centres (unscaled or pre-scaled sprites):
        // bilinear and nearest agree, so blend whole rows.
        bool aligned = (dX == 65536 || dX == -65536) && dY == 0 &&
                       (!bilinear || ((X & 0xFFFF) == 0 && (Y & 0xFFFF) == 0));
        // 65536 is one texel per pixel, and negative means mirrored. dY = 0 keeps the span on a
        // single source row. Nearest needs no zero fraction, because whole-texel steps never
        // change it.
        if (aligned) {
            int iy = Clamp(Y >> 16, ty0, ty1);
            const uint32_t* row = src.pm + static_cast<std::size_t>(iy) * src.w;
            const int step = dX > 0 ? 1 : -1, first = X >> 16;
            auto texelAt = [&](int x) { return first + step * (x - x0); };
            auto inside = [&](int ix) { return ix >= tx0 && ix <= tx1; };
            auto single = [&](int x) {
                uint32_t c = row[Clamp(texelAt(x), tx0, tx1)];
                out[x] = BlendOver(out[x], plain ? c : ApplyTint(c, tint));
            };
            // Only rounding at the borders maps outside the sub-rectangle; those
            // pixels repeat the edge texel.
            int a = x0, b = x1;
            while (a < b && !inside(texelAt(a))) single(a++);
            while (b > a && !inside(texelAt(b - 1))) single(--b);
            if (b > a) BlendRow(out + a, row + texelAt(a), step, b - a, tint, src.opaque);
            // Ends only this span; the lambda runs again for the next one.
            return;
        }
        if (!bilinear) {
            for (int x = x0; x < x1; ++x, X += dX, Y += dY) {
                int ix = Clamp(X >> 16, tx0, tx1), iy = Clamp(Y >> 16, ty0, ty1);
                uint32_t c = src.pm[static_cast<std::size_t>(iy) * src.w + ix];
                if (copyOnly) {
                    out[x] = c;
                } else {
                    if (!plain) c = ApplyTint(c, tint);
                    out[x] = BlendOver(out[x], c);
                }
            }
            return;
        }
#if defined(__SSE2__)
        const Run run{src.pm, src.w, tx0, tx1, ty0, ty1, TintVector(tint)};
        // The mode is chosen once per span, so the per-pixel loop carries no tests for tint or
        // copying.
        if (copyOnly) BilinearRun<0>(out + x0, x1 - x0, X, Y, dX, dY, run);
        else if (plain) BilinearRun<1>(out + x0, x1 - x0, X, Y, dX, dY, run);
        else BilinearRun<2>(out + x0, x1 - x0, X, Y, dX, dY, run);
#else
        // Portable form of BilinearRun: horizontal blends first, then vertical, rounding down at
        // each step.
        for (int x = x0; x < x1; ++x, X += dX, Y += dY) {
            int ix = X >> 16, iy = Y >> 16;
            uint32_t wx = (static_cast<uint32_t>(X) >> 8) & 0xFF, wy = (static_cast<uint32_t>(Y) >> 8) & 0xFF;
            int xa = Clamp(ix, tx0, tx1), xb = Clamp(ix + 1, tx0, tx1);
            int ya = Clamp(iy, ty0, ty1), yb = Clamp(iy + 1, ty0, ty1);
            const uint32_t* ra = src.pm + static_cast<std::size_t>(ya) * src.w;
            const uint32_t* rb = src.pm + static_cast<std::size_t>(yb) * src.w;
            uint32_t c = Lerp(Lerp(ra[xa], ra[xb], wx), Lerp(rb[xa], rb[xb], wx), wy);
            if (copyOnly) {
                out[x] = c;
            } else {
                if (!plain) c = ApplyTint(c, tint);
                out[x] = BlendOver(out[x], c);
            }
        }
#endif
    });
}

namespace {

// Taps of all outputs lie back to back: output i owns the entries from first[i] up to first[i] +
// count[i] in both index and weight.
struct Taps {
    std::vector<int> first, count;  // per output index
    std::vector<int> index;         // texel per tap
    std::vector<int32_t> weight;    // 14-bit fixed point, summing to 1 << 14
};

// Filter taps along one axis: output i samples around a + (i + 0.5) * step.
Taps MakeTaps(double a, double b, int n, int lo, int hi, bool mirror, Sampling sampling) {
    Taps t;
    t.first.resize(n);
    t.count.resize(n);
    // step is source texels per output pixel. The tent filter reaches one texel when enlarging,
    // which is bilinear, and step texels when shrinking, so that skipped texels still count. n
    // must be above 0 and lo no greater than hi.
    const double step = (b - a) / n;
    const double support = sampling == Sampling::Nearest ? 0.0 : std::max(1.0, step);
    std::vector<double> w;
    for (int i = 0; i < n; ++i) {
        // Mirroring reverses the order of the sample positions and leaves step positive, so the
        // filter maths is the same both ways.
        double x = a + ((mirror ? n - 1 - i : i) + 0.5) * step;
        t.first[i] = static_cast<int>(t.index.size());
        if (support == 0.0) {
            t.index.push_back(x < lo ? lo : x > hi ? hi : static_cast<int>(std::floor(x)));
            t.weight.push_back(1 << 14);
            t.count[i] = 1;
            continue;
        }
        // Taps beyond the texel window would only repeat its edge texel.
        const double from = std::max(x - support - 0.5, static_cast<double>(lo));
        const double to = std::min(x + support - 0.5, static_cast<double>(hi));
        // An empty range becomes 1..0, so the loop below doesn't run and the fallback after it
        // takes the nearest texel.
        int j0 = from <= to ? static_cast<int>(std::floor(from)) : 1, j1 = from <= to ? static_cast<int>(std::ceil(to)) : 0;
        w.clear();
        std::vector<int> idx;
        double sum = 0;
        for (int j = j0; j <= j1; ++j) {
            double k = 1.0 - std::fabs(j + 0.5 - x) / support;
            if (k <= 0) continue;
            int c = Clamp(j, lo, hi);
            // Taps past the edge fold onto the edge texel (clamp to edge).
            if (!idx.empty() && idx.back() == c) {
                w.back() += k;
            } else {
                idx.push_back(c);
                w.push_back(k);
            }
            sum += k;
        }
        if (idx.empty()) {
            idx.push_back(x < lo ? lo : x > hi ? hi : static_cast<int>(std::floor(x)));
            w.push_back(1.0);
            sum = 1.0;
        }
        int32_t total = 0;
        std::size_t big = 0;
        for (std::size_t k = 0; k < idx.size(); ++k) {
            // Shrinking 8 texels to 4, output 0 is centred at 1.0 with reach 2, and texels 0, 1, 2
            // get 0.75, 0.75, 0.25. Divided by 1.75 and rounded these are 7022, 7022 and 2341, one
            // above 16384.
            int32_t q = static_cast<int32_t>(std::lround(w[k] / sum * 16384.0));
            t.index.push_back(idx[k]);
            t.weight.push_back(q);
            total += q;
            if (w[k] > w[big]) big = k;
        }
        // The rounding difference goes to the largest weight, where it alters the balance least;
        // in the example above the first weight drops to 7021.
        t.weight[t.first[i] + big] += (1 << 14) - total;  // exact unit sum keeps opaque opaque
        t.count[i] = static_cast<int>(idx.size());
    }
    return t;
}

// Weighted sum of one output's taps. stride is the distance between neighbouring taps in px: 1
// along a row, the row width down a column.
inline uint32_t Accumulate(const uint32_t* px, const Taps& taps, int i, std::ptrdiff_t stride) {
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    // 8192 is half of 1 << 14, so the final shift rounds to nearest. Weights reach 16384 at most,
    // which fits the signed 16-bit factor of the multiply-add.
    __m128i acc = _mm_set1_epi32(8192);
    for (int k = taps.first[i], e = k + taps.count[i]; k < e; ++k) {
        // Channels as (c, 0) 16-bit pairs times (w, 0): one 32-bit product each.
        __m128i c = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(int(px[taps.index[k] * stride])), zero), zero);
        acc = _mm_add_epi32(acc, _mm_madd_epi16(c, _mm_set1_epi32(taps.weight[k])));
    }
    acc = _mm_srai_epi32(acc, 14);
    __m128i p16 = _mm_packs_epi32(acc, zero);
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(p16, zero)));
#else
    int32_t a = 0, r = 0, g = 0, b = 0;
    for (int k = taps.first[i], e = k + taps.count[i]; k < e; ++k) {
        uint32_t c = px[taps.index[k] * stride];
        int32_t w = taps.weight[k];
        a += w * int32_t(c >> 24);
        r += w * int32_t((c >> 16) & 0xFF);
        g += w * int32_t((c >> 8) & 0xFF);
        b += w * int32_t(c & 0xFF);
    }
    auto q = [](int32_t v) { return static_cast<uint32_t>(std::clamp((v + 8192) >> 14, 0, 255)); };
    return (q(a) << 24) | (q(r) << 16) | (q(g) << 8) | q(b);
#endif
}

}  // namespace

// Filters columns and rows separately, so the cost per pixel grows with the sum of the tap counts
// and not their product. Averaging premultiplied values stops the colour of transparent texels
// from leaking into edges. The old contents of out are replaced, and an empty source window leaves
// it transparent.
void Resample(const Source& src, double u0, double u1, double v0, double v1, int w, int h, bool mirrorX,
              bool mirrorY, Sampling sampling, Scaled& out) {
    out.w = std::max(0, w);
    out.h = std::max(0, h);
    out.pm.assign(static_cast<std::size_t>(out.w) * out.h, 0u);
    // Holds for the scaled pixels as well: the weights sum to exactly 1 << 14, so averaging alphas
    // of 255 gives 255.
    out.opaque = src.opaque;
    if (out.pm.empty() || src.texels.empty()) return;
    Taps cols = MakeTaps(u0, u1, out.w, src.texels.x0, src.texels.x1 - 1, mirrorX, sampling);
    Taps rows = MakeTaps(v0, v1, out.h, src.texels.y0, src.texels.y1 - 1, mirrorY, sampling);
    // Horizontal pass over the source rows the vertical taps touch.
    int r0 = src.texels.y1, r1 = src.texels.y0 - 1;
    // The starting values are inverted, so the first index sets both ends. Only source rows
    // between them are filtered and stored.
    for (int idx : rows.index) r0 = std::min(r0, idx), r1 = std::max(r1, idx);
    std::vector<uint32_t> tmp(static_cast<std::size_t>(r1 - r0 + 1) * out.w);
    for (int r = r0; r <= r1; ++r) {
        const uint32_t* row = src.pm + static_cast<std::size_t>(r) * src.w;
        uint32_t* dst = tmp.data() + static_cast<std::size_t>(r - r0) * out.w;
        for (int i = 0; i < out.w; ++i) dst[i] = Accumulate(row, cols, i, 1);
    }
    // tmp begins at source row r0, so the row indices must be shifted before the vertical pass, or
    // it would read past the buffer.
    for (auto& idx : rows.index) idx -= r0;
    for (int y = 0; y < out.h; ++y)
        for (int x = 0; x < out.w; ++x)
            out.pm[static_cast<std::size_t>(y) * out.w + x] = Accumulate(tmp.data() + x, rows, y, out.w);
}

// Paints one premultiplied colour through a cw x ch mask of 8-bit coverage whose top-left corner
// sits at target pixel (x, y). Clipping to the mask's own rectangle keeps reads inside cov.
void BlitCoverage(Target t, IRect clip, const uint8_t* cov, int cw, int ch, int x, int y, uint32_t pm) {
    clip = clip.Intersect({0, 0, t.w, t.h}).Intersect({x, y, x + cw, y + ch});
    if (clip.empty() || (pm >> 24) == 0) return;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i amask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i col = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(pm)), zero);
    const __m128i c255 = _mm_set1_epi16(255);
#endif
    for (int py = clip.y0; py < clip.y1; ++py) {
        // Shifted by x so that c can be indexed with the target column px.
        const uint8_t* c = cov + static_cast<std::size_t>(py - y) * cw - x;
        uint32_t* out = t.px + static_cast<std::size_t>(py) * t.w;
        int px = clip.x0;
#if defined(__SSE2__)
        for (; px + 4 <= clip.x1; px += 4) {
            uint32_t k4;
            std::memcpy(&k4, c + px, 4);
            // Four uncovered pixels are skipped with one test, before the destination is read.
            if (k4 == 0) continue;
            __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + px));
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(dv, amask), amask)) != 0xFFFF) {
                for (int k = 0; k < 4; ++k)
                    if (uint32_t kk = c[px + k]) out[px + k] = BlendOver(out[px + k], kk == 255 ? pm : Scale255(pm, kk));
                continue;
            }
            // Coverage per pixel spread over its four channels.
            __m128i kv = _mm_cvtsi32_si128(static_cast<int>(k4));
            kv = _mm_unpacklo_epi8(kv, kv);
            kv = _mm_unpacklo_epi16(kv, kv);
            // Coverage scales alpha along with colour, so the result is still premultiplied.
            // Opaque white at coverage 128 becomes 128 in all four lanes, and over opaque black
            // that gives grey 128.
            __m128i slo = Div255x16(_mm_mullo_epi16(col, _mm_unpacklo_epi8(kv, zero)));
            __m128i shi = Div255x16(_mm_mullo_epi16(col, _mm_unpackhi_epi8(kv, zero)));
            // The inverse comes from the alpha after coverage, not from the colour's own alpha, so
            // thinly covered pixels keep more of the destination.
            __m128i ilo = _mm_sub_epi16(c255, _mm_shufflehi_epi16(_mm_shufflelo_epi16(slo, 0xFF), 0xFF));
            __m128i ihi = _mm_sub_epi16(c255, _mm_shufflehi_epi16(_mm_shufflelo_epi16(shi, 0xFF), 0xFF));
            __m128i dlo = Div255x16(_mm_mullo_epi16(_mm_unpacklo_epi8(dv, zero), ilo));
            __m128i dhi = Div255x16(_mm_mullo_epi16(_mm_unpackhi_epi8(dv, zero), ihi));
            __m128i r = _mm_packus_epi16(_mm_add_epi16(dlo, slo), _mm_add_epi16(dhi, shi));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + px), r);
        }
#endif
        // Finishes the row, or does all of it without SSE2. Full coverage uses pm directly and
        // saves the scaling.
        for (; px < clip.x1; ++px) {
            uint32_t k = c[px];
            if (k == 0) continue;
            out[px] = BlendOver(out[px], k == 255 ? pm : Scale255(pm, k));
        }
    }
}

}  // namespace raster
}  // namespace engine
