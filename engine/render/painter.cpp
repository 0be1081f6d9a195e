// Painter: canvas mapping and the drawing primitives; placeholders; TextureCache.
#include "engine/render/painter.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>

#include "engine/core/log_fallback.h"
#include "engine/render/painter_raster.h"
#include "engine/render/painter_text.h"
#include "engine/render/sdl_ptr.h"

namespace engine {

namespace {

// Saturating: NaN and huge coordinates from bad input must not reach an int cast.
inline int ToInt(double v) {
    // The negated test also catches NaN, since any comparison with NaN is false, so NaN becomes
    // -1000000000 rather than an undefined cast.
    if (!(v > -1e9)) return -1000000000;
    if (v > 1e9) return 1000000000;
    return static_cast<int>(v);
}
// Halves round up on both sides of zero: 2.5 gives 3 and -2.5 gives -2. A shared edge therefore
// lands on the same pixel whichever shape computes it.
inline int RoundPx(double v) { return ToInt(std::floor(v + 0.5)); }

// A quad in target pixels: P(s, t) = centre + (s - 0.5) ex + (t - 0.5) ey.
struct QuadFrame {
    // (exx, exy) is the full edge along s and (eyx, eyy) the full edge along t, both in target
    // pixels. An upright quad has a negative eyy, because t grows upwards while target rows grow
    // downwards.
    double cx = 0, cy = 0, exx = 0, exy = 0, eyx = 0, eyy = 0;
    bool valid = false;
    raster::Affine local;  // pixel centre -> (s, t)

    void Point(double s, double t, double& x, double& y) const {
        x = cx + (s - 0.5) * exx + (t - 0.5) * eyx;
        y = cy + (s - 0.5) * exy + (t - 0.5) * eyy;
    }
    // Takes the corners of the sub-range r, not of the whole quad, and rounds outwards so partly
    // covered pixels stay in the box. Callers must still intersect it with the clip before
    // touching pixels.
    raster::IRect Bounds(const raster::LocalRange& r) const {
        double xs[4], ys[4];
        Point(r.s0, r.t0, xs[0], ys[0]);
        Point(r.s1, r.t0, xs[1], ys[1]);
        Point(r.s0, r.t1, xs[2], ys[2]);
        Point(r.s1, r.t1, xs[3], ys[3]);
        auto [x0, x1] = std::minmax({xs[0], xs[1], xs[2], xs[3]});
        auto [y0, y1] = std::minmax({ys[0], ys[1], ys[2], ys[3]});
        return {ToInt(std::floor(x0)), ToInt(std::floor(y0)), ToInt(std::ceil(x1)), ToInt(std::ceil(y1))};
    }
};

// 32-bit FNV-1a. Reading bytes as unsigned char keeps the hash the same for non-ASCII names
// whether or not plain char is signed.
uint32_t FnV1a(std::string_view s) {
    uint32_t h = 2166136261u;
    for (unsigned char c : s) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

// Expects h in degrees in [0, 360) and s and l in 0..1. For h = 120, s = 1, l = 0.5: c = 1, hp =
// 2, x = 0, so the third branch sets g = 1, m is 0 and the result is pure green.
Color FromHsl(float h, float s, float l) {
    float c = (1.0f - std::fabs(2.0f * l - 1.0f)) * s;
    float hp = h / 60.0f;
    float x = c * (1.0f - std::fabs(std::fmod(hp, 2.0f) - 1.0f));
    float r = 0, g = 0, b = 0;
    if (hp < 1) r = c, g = x;
    else if (hp < 2) r = x, g = c;
    else if (hp < 3) g = c, b = x;
    else if (hp < 4) g = x, b = c;
    else if (hp < 5) r = x, b = c;
    else r = c, b = x;
    float m = l - c / 2.0f;
    return {r + m, g + m, b + m, 1.0f};
}

// Returns a view into the caller's string, so it lives no longer than that string.
// "ui/icons/sword.png" gives "sword"; a name that is just ".png" is left alone, and the extension
// match is case-sensitive.
std::string_view BaseName(std::string_view path) {
    std::size_t slash = path.find_last_of("/\\");
    if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
    if (path.size() > 4 && path.substr(path.size() - 4) == ".png") path.remove_suffix(4);
    return path;
}

}  // namespace

// The lower-case form must match the whole name, while "None" counts anywhere in it: "IconNone" is
// missing, "nonesuch" is not.
bool IsMissingSpriteName(std::string_view name) {
    return name.empty() || name == "none" || name.find("None") != std::string_view::npos;
}

// Depends on nothing but the name, so a sprite keeps its placeholder colour from run to run.
Color PlaceholderColor(std::string_view name) {
    uint32_t h = FnV1a(name);
    // Murmur-style finaliser so names differing in one letter land far apart.
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    float hue = static_cast<float>(h % 360u);
    // Saturation spans 0.45 to 0.65 and lightness 0.76 to 0.84, which keeps every fill pale enough
    // for the dark label drawn over it. Each takes its value from a different shift of the hash so
    // they vary separately from the hue.
    float sat = 0.45f + static_cast<float>((h >> 9) % 21u) / 100.0f;
    float light = 0.76f + static_cast<float>((h >> 17) % 9u) / 100.0f;
    return FromHsl(hue, sat, light);
}

// ---------------------------------------------------------------------------
// Painter::Impl
// ---------------------------------------------------------------------------

struct Painter::Impl {
    // Null when the painter draws into a caller's texture; target then points at memory the
    // painter does not own, and that texture must outlive it.
    std::unique_ptr<Texture> owned;
    Texture* target = nullptr;
    Vector2 canvas;
    // When set, Sync makes the canvas equal to the target size in pixels, so one canvas unit is
    // one pixel and resizing the target resizes the canvas.
    bool canvasFromTarget = false;

    // Mapping, refreshed whenever the target changes size.
    int tw = -1, th = -1;
    // Scale from canvas units to target pixels, and the offset that centres the canvas in the
    // target.
    double s = 1.0, ox = 0.0, oy = 0.0;
    // Both are in target pixels. clip is kept inside canvasBox, which is itself inside the target,
    // so anything intersected with clip cannot write out of bounds.
    raster::IRect canvasBox, clip;
    bool hasClip = false;
    // Kept in canvas units, because the pixel clip has to be rebuilt from it when the target
    // changes size.
    CanvasRect clipRect;

    TextureFilter filter = TextureFilter::Bilinear;
    std::shared_ptr<FontSet> fonts;

    // SDL's software renderer over the same pixels, for SDL_RenderGeometry.
    SdlSurface sdlSurface;
    // Draws straight into the target's pixel memory through sdlSurface, so it must be dropped
    // whenever that memory moves or changes size.
    SDL_Renderer* sdl = nullptr;
    // A copy of a source texture owned by the current renderer. version tells whether the copy is
    // stale, and life expires once the source texture is gone, which lets Uploaded reclaim the
    // entry.
    struct Upload {
        SDL_Texture* texture = nullptr;
        uint64_t version = 0;
        std::weak_ptr<int> life;
    };
    std::unordered_map<uint64_t, Upload> uploads;

    // Axis-aligned scaled sprites are always drawn from a copy resampled to
    // their on-screen size, kept while it is used: the pixels depend only on
    // the texture and the size (never on what was cached before), and the
    // steady state is a plain row blend.
    struct Prescaled {
        raster::Scaled image;
        // Value of useClock at the latest draw; Evict compares these stamps.
        uint64_t lastUse = 0;
    };
    std::unordered_map<std::string, Prescaled> prescaled;
    // An estimate, not an exact figure. DrawPrescaled adds and Evict subtracts by the same
    // formula, so change both together.
    std::size_t prescaledBytes = 0;
    uint64_t useClock = 0;
    // 64 MiB. It is tested before a new copy is added, so the total may pass it by the size of the
    // last image.
    static constexpr std::size_t kPrescaleBudget = 64u << 20;

    ~Impl() { DropSdl(); }

    // The order matters: destroying an SDL renderer also frees its textures, so the uploads must
    // be destroyed while it still exists. With nothing created this does nothing.
    void DropSdl() {
        for (auto& [uid, u] : uploads)
            if (u.texture) SDL_DestroyTexture(u.texture);
        uploads.clear();
        // The renderer draws into the surface: it goes first.
        if (sdl) SDL_DestroyRenderer(sdl);
        sdl = nullptr;
        sdlSurface.reset();
    }

    // The view holds a raw pointer and the current size, so take a fresh one for each drawing
    // call, after Sync, and do not keep it.
    raster::Target Pixels() {
        Texture::Impl& t = target->impl();
        return {t.px.data(), t.w, t.h};
    }

    // Fits the canvas into the target with its aspect ratio kept and centres it. A 1920x1080
    // canvas in a 960x1000 target gives s = min(0.5, 0.926) = 0.5, ox = 0 and oy = 230, leaving
    // bars above and below. Drawing code calls this before using the mapping, since a borrowed
    // target can change size between calls.
    void Sync() {
        const int w = target->width(), h = target->height();
        // tw and th start at -1, so the first call always gets past this test.
        if (w == tw && h == th) return;
        tw = w;
        th = h;
        if (canvasFromTarget) canvas = {static_cast<float>(w), static_cast<float>(h)};
        // The floor of 1 avoids dividing by zero for an empty canvas.
        const double cw = std::max(1.0f, canvas.x), ch = std::max(1.0f, canvas.y);
        s = std::min(w / cw, h / ch);
        // Whole-pixel offsets keep canvas coordinates on the pixel grid when the scale is a whole
        // number.
        ox = std::floor((w - cw * s) / 2.0 + 0.5);
        oy = std::floor((h - ch * s) / 2.0 + 0.5);
        canvasBox = raster::IRect{RoundPx(ox), RoundPx(oy), RoundPx(ox + cw * s), RoundPx(oy + ch * s)}.Intersect(
            {0, 0, w, h});
        clip = hasClip ? Snap(clipRect).Intersect(canvasBox) : canvasBox;
        // The SDL surface was built for the old size and pixel pointer; EnsureSdl rebuilds it on
        // demand.
        DropSdl();
    }

    double TX(double x) const { return ox + x * s; }
    // Canvas y grows upwards and target y downwards, so canvas.y maps to the top row of the canvas
    // area.
    double TY(double y) const { return oy + (canvas.y - y) * s; }

    // Accepts negative widths and heights by ordering the edges first. Edges are rounded rather
    // than sizes, so two rectangles that share an edge meet exactly, with no gap or overlap.
    raster::IRect Snap(const CanvasRect& r) const {
        double x0 = TX(std::min(r.x, r.x + r.w)), x1 = TX(std::max(r.x, r.x + r.w));
        double y0 = TY(std::max(r.y, r.y + r.h)), y1 = TY(std::min(r.y, r.y + r.h));
        return {RoundPx(x0), RoundPx(y0), RoundPx(x1), RoundPx(y1)};
    }

    // Builds the pixel-space quad and its inverse mapping. valid stays false for a zero-sized or
    // non-finite placement, and callers must check it before using local.
    QuadFrame Frame(const QuadPlacement& at) const {
        QuadFrame q;
        double a = at.rotation * std::numbers::pi / 180.0;
        double c = std::cos(a), sn = std::sin(a);
        // Exact right angles, so 90-degree turns stay on the pixel grid.
        double turns = at.rotation / 90.0;
        bool rightAngle = std::isfinite(turns) && turns == std::floor(turns);
        if (rightAngle) {
            // The double fmod brings negative turns into 0..3: -90 degrees is turns = -1, which
            // becomes 3 and picks (0, -1). Reducing before the cast also keeps huge rotations
            // within range of long.
            long k = static_cast<long>(std::fmod(std::fmod(turns, 4.0) + 4.0, 4.0));
            static const double cs[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
            c = cs[k][0];
            sn = cs[k][1];
        }
        q.cx = TX(at.centre.x);
        q.cy = TY(at.centre.y);
        // Canvas x axis (c, sn) and y axis (-sn, c), y flipped into the target.
        q.exx = c * at.size.x * s;
        q.exy = -sn * at.size.x * s;
        q.eyx = -sn * at.size.y * s;
        q.eyy = -c * at.size.y * s;
        if (rightAngle) {
            // Snap three corners to pixel edges so sprites stay crisp and
            // neighbouring tiles meet without gaps or double-drawn seams.
            double x00, y00, x10, y10, x01, y01;
            q.Point(0, 0, x00, y00);
            q.Point(1, 0, x10, y10);
            q.Point(0, 1, x01, y01);
            // Corners are rounded, not the size: a sprite from 0.3 to 10.7 covers pixels 0 to 11,
            // and a neighbour starting at 10.7 also starts at 11.
            x00 = RoundPx(x00), y00 = RoundPx(y00), x10 = RoundPx(x10), y10 = RoundPx(y10);
            x01 = RoundPx(x01), y01 = RoundPx(y01);
            q.exx = x10 - x00, q.exy = y10 - y00, q.eyx = x01 - x00, q.eyy = y01 - y00;
            // The centre is derived again from the snapped corners, so it may fall on a half
            // pixel; keeping the old one would shift the quad off the grid.
            q.cx = x00 + (q.exx + q.eyx) / 2.0;
            q.cy = y00 + (q.exy + q.eyy) / 2.0;
        }
        double det = q.exx * q.eyy - q.eyx * q.exy;
        // A determinant near zero means the quad has collapsed to a line or point and cannot be
        // inverted.
        if (!std::isfinite(det) || std::fabs(det) < 1e-9 || !std::isfinite(q.cx) || !std::isfinite(q.cy)) return q;
        double i00 = q.eyy / det, i01 = -q.eyx / det, i10 = -q.exy / det, i11 = q.exx / det;
        // The inverse of the 2x2 edge matrix, with constants chosen so that the quad's centre maps
        // to (0.5, 0.5).
        q.local = {0.5 - i00 * q.cx - i01 * q.cy, i00, i01, 0.5 - i10 * q.cx - i11 * q.cy, i10, i11};
        q.valid = true;
        return q;
    }

    // Common path for whole sprites and horizontal fills. range cuts the quad without moving the
    // picture: the texture mapping still belongs to the full quad. Tries the pre-scaled copy first
    // and falls back to sampling the source directly.
    void Quad(const Texture& texture, const QuadPlacement& at, Color tint, const UVRect& uv,
              const raster::LocalRange& range) {
        Sync();
        // Written as a negated comparison so a NaN alpha is rejected too.
        if (!(tint.a > 0.0f) || !std::isfinite(uv.u) || !std::isfinite(uv.v) || !std::isfinite(uv.w) ||
            !std::isfinite(uv.h))
            return;
        if (texture.empty()) {
            MissingPattern(at, tint.a);
            return;
        }
        QuadFrame q = Frame(at);
        if (!q.valid) return;
        raster::IRect box = q.Bounds(range).Intersect(clip);
        if (box.empty()) return;
        Texture::Impl& t = texture.impl();
        raster::Source src;
        src.pm = t.Premultiplied().data();
        src.w = t.w;
        src.h = t.h;
        src.opaque = t.opaque;
        const double W = t.w, H = t.h;
        double ua = W * std::min(uv.u, uv.u + uv.w), ub = W * std::max(uv.u, uv.u + uv.w);
        // v is measured from the bottom of the picture but rows are stored from the top. With H =
        // 64, uv.v = 0.75 and uv.h = 0.25, va is 0 and vb is 16: the top sixteen rows.
        double va = H * (1.0 - std::max(uv.v, uv.v + uv.h)), vb = H * (1.0 - std::min(uv.v, uv.v + uv.h));
        // The small nudge absorbs rounding error: an edge computed as 31.99999 counts as 32, so
        // sampling does not pull in a column from the neighbouring picture in an atlas.
        src.texels = raster::IRect{ToInt(std::floor(ua + 1e-4)), ToInt(std::floor(va + 1e-4)),
                                   ToInt(std::ceil(ub - 1e-4)), ToInt(std::ceil(vb - 1e-4))}
                         .Intersect({0, 0, t.w, t.h});
        // Keeps at least one texel for a region of zero or tiny width, as long as one exists at
        // that position; the test below drops what remains empty.
        if (src.texels.x1 <= src.texels.x0) src.texels.x1 = std::min(t.w, src.texels.x0 + 1);
        if (src.texels.y1 <= src.texels.y0) src.texels.y1 = std::min(t.h, src.texels.y0 + 1);
        if (src.texels.empty()) return;
        const raster::Sampling sampling =
            filter == TextureFilter::Nearest ? raster::Sampling::Nearest : raster::Sampling::Bilinear;
        // Both cross terms are exactly zero only for upright or upside-down quads, thanks to the
        // corner snapping in Frame. Quarter turns and free rotations take the direct path.
        if (q.exy == 0.0 && q.eyx == 0.0 && DrawPrescaled(t, src, q, uv, tint, range, box, sampling)) return;
        // texel x = W (u + s w), texel y from the top = H (1 - v - t h).
        const raster::Affine& l = q.local;
        // Substitutes the pixel-to-(s, t) mapping into the formula above, so each pixel goes to
        // its texel in one step.
        raster::Affine tex{W * uv.u + W * uv.w * l.u0, W * uv.w * l.ux, W * uv.w * l.uy,
                           H * (1.0 - uv.v) - H * uv.h * l.v0, -H * uv.h * l.vx, -H * uv.h * l.vy};
        raster::DrawTexturedQuad(Pixels(), box, l, range, src, tex, raster::MakeTint(tint), sampling);
        target->impl().Touch();
    }

    // Axis-aligned quad (snapped to whole pixels): draw from the copy
    // resampled to the on-screen size. False when the direct path applies.
    bool DrawPrescaled(const Texture::Impl& t, const raster::Source& src, const QuadFrame& q, const UVRect& uv,
                       Color tint, const raster::LocalRange& range, const raster::IRect& box,
                       raster::Sampling sampling) {
        // Only sizes that fit on the target: a sprite scaled far past the
        // screen is drawn directly, clipped, instead of resampled whole.
        const double fw = std::fabs(q.exx), fh = std::fabs(q.eyy);
        // Also rejects NaN sizes. The upper limit bounds the size of a cached copy to about twice
        // the target in each direction.
        if (!(fw >= 1.0 && fh >= 1.0) || fw > 2.0 * tw + 2 || fh > 2.0 * th + 2) return false;
        const int w = static_cast<int>(std::lround(fw)), h = static_cast<int>(std::lround(fh));
        double u0 = t.w * uv.u, u1 = t.w * (uv.u + uv.w);
        double v0 = t.h * (1.0 - uv.v - uv.h), v1 = t.h * (1.0 - uv.v);
        // A flip can come from the quad or from a negative uv extent, and two flips cancel, hence
        // the inequality. The y test is reversed because an upright quad has a negative eyy.
        const bool mirrorX = (q.exx < 0) != (u1 < u0), mirrorY = (q.eyy > 0) != (v1 < v0);
        if (u1 < u0) std::swap(u0, u1);
        if (v1 < v0) std::swap(v0, v1);
        // Unscaled and unmirrored on whole texels: the direct path copies rows.
        if (!mirrorX && !mirrorY && u1 - u0 == w && v1 - v0 == h && u0 == std::floor(u0) && v0 == std::floor(v0))
            return false;
        // Packed by hand: struct padding would put garbage into the key.
        const float uvs[4] = {uv.u, uv.v, uv.w, uv.h};
        // The last field packs the flags: a copy mirrored in x and sampled with Nearest has 1 + 4
        // = 5. Anything else that changes the resampled pixels must go into the key as well.
        const int32_t dims[3] = {w, h, (mirrorX ? 1 : 0) | (mirrorY ? 2 : 0) | (sampling == raster::Sampling::Nearest ? 4 : 0)};
        std::string key;
        key.reserve(2 * sizeof(uint64_t) + sizeof uvs + sizeof dims);
        key.append(reinterpret_cast<const char*>(&t.uid), sizeof t.uid);
        // With the version in the key, a texture whose version has changed misses its old copies,
        // which then age out through Evict.
        key.append(reinterpret_cast<const char*>(&t.version), sizeof t.version);
        key.append(reinterpret_cast<const char*>(uvs), sizeof uvs);
        key.append(reinterpret_cast<const char*>(dims), sizeof dims);
        auto it = prescaled.find(key);
        if (it == prescaled.end()) {
            // Evicting before the insertion means the copy about to be drawn cannot be thrown out.
            if (prescaledBytes > kPrescaleBudget) Evict();
            Prescaled p;
            raster::Resample(src, u0, u1, v0, v1, w, h, mirrorX, mirrorY, sampling, p.image);
            prescaledBytes += p.image.pm.size() * 4 + key.size() + 64;
            it = prescaled.emplace(std::move(key), std::move(p)).first;
        }
        // Each draw gets its own stamp, so no two entries tie when Evict looks for its cut.
        it->second.lastUse = ++useClock;
        const raster::Scaled& img = it->second.image;
        // The least x and y of the quad, whichever way it is flipped; the flip is already baked
        // into the image.
        const double left = RoundPx(q.cx - std::fabs(q.exx) / 2.0), top = RoundPx(q.cy - std::fabs(q.eyy) / 2.0);
        raster::Source scaled;
        scaled.pm = img.pm.data();
        scaled.w = img.w;
        scaled.h = img.h;
        scaled.opaque = img.opaque;
        scaled.texels = {0, 0, img.w, img.h};
        // Image and screen pixels match one to one, so the mapping is a plain shift and Nearest
        // copies exactly. range still applies through q.local, so a partial fill reuses the
        // full-size copy.
        raster::DrawTexturedQuad(Pixels(), box, q.local, range, scaled, raster::Affine{-left, 1, 0, -top, 0, 1},
                                 raster::MakeTint(tint), raster::Sampling::Nearest);
        target->impl().Touch();
        return true;
    }

    // Drops the least recently used half of the pre-scaled copies.
    void Evict() {
        std::vector<uint64_t> uses;
        for (auto& [k, p] : prescaled) uses.push_back(p.lastUse);
        // Partial sorting is enough to find the middle stamp. An entry holding exactly that stamp
        // goes too, so a cache with a single entry is emptied.
        std::nth_element(uses.begin(), uses.begin() + uses.size() / 2, uses.end());
        uint64_t cut = uses.empty() ? 0 : uses[uses.size() / 2];
        for (auto it = prescaled.begin(); it != prescaled.end();) {
            if (it->second.lastUse <= cut) {
                // Read the sizes before erasing. The min stops the unsigned total from wrapping
                // below zero.
                prescaledBytes -= std::min(prescaledBytes, it->second.image.pm.size() * 4 + it->first.size() + 64);
                it = prescaled.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Per-pixel procedural fill over a quad: shade(s, t) gives premultiplied
    // colour (0 to skip).
    template <class Shade>
    void ShadeQuad(const QuadFrame& q, Shade&& shade) {
        raster::LocalRange range;
        raster::IRect box = q.Bounds(range).Intersect(clip);
        if (box.empty()) return;
        raster::Target px = Pixels();
        raster::ForEachSpan(box, q.local, range, [&](int y, int x0, int x1, double su, double tv, double ds, double dt) {
            // Widened before multiplying so that large targets do not overflow int.
            uint32_t* row = px.px + static_cast<std::size_t>(y) * px.w;
            for (int x = x0; x < x1; ++x, su += ds, tv += dt) {
                uint32_t c = shade(su, tv);
                if (c) row[x] = raster::BlendOver(row[x], c);
            }
        });
        target->impl().Touch();
    }

    // Rounded box with a border, antialiased from its distance field.
    void RoundedBox(const QuadPlacement& at, float radius, Color fill, Color border, float borderWidth) {
        Sync();
        QuadFrame q = Frame(at);
        if (!q.valid) return;
        const double hw = std::fabs(at.size.x) / 2.0, hh = std::fabs(at.size.y) / 2.0;
        // The radius cannot exceed half the shorter side: a 100x40 box asked for radius 30 gets
        // 20, which makes its ends semicircles.
        const double r = std::clamp<double>(radius, 0.0, std::min(hw, hh));
        const double aa = 1.0 / s;  // one target pixel in canvas units
        const uint32_t fillPm = raster::PremultipliedColor(fill);
        const uint32_t borderPm = raster::PremultipliedColor(border);
        const double bw = borderWidth;
        ShadeQuad(q, [&](double su, double tv) -> uint32_t {
            // The box is symmetric, so every point is folded into one quadrant and a single corner
            // needs testing.
            double lx = std::fabs((su - 0.5) * 2.0 * hw), ly = std::fabs((tv - 0.5) * 2.0 * hh);
            double qx = lx - (hw - r), qy = ly - (hh - r);
            double d;  // signed distance to the edge, canvas units, negative inside
            // Only the corner zone needs the circle. With hw = 50, hh = 20 and r = 10, the point
            // (48, 18) gives qx = qy = 8 and d = 11.31 - 10 = 1.31, which is outside although it
            // lies within the plain rectangle.
            if (qx > 0 && qy > 0) d = std::sqrt(qx * qx + qy * qy) - r;
            else d = std::max(qx, qy) - r;
            // The border lies wholly inside the edge, so it does not enlarge the box.
            uint32_t c = (bw > 0 && d > -bw) ? borderPm : fillPm;
            // Coverage falls from 1 to 0 across one target pixel centred on the edge, where it is
            // 0.5.
            double cover = std::clamp(0.5 - d / aa, 0.0, 1.0);
            if (cover >= 1.0) return c;
            if (cover <= 0.0) return 0u;
            return raster::Scale255(c, static_cast<uint32_t>(cover * 255.0 + 0.5));
        });
    }

    // The look of a sprite that is missing on purpose or failed to load:
    // magenta and black checker with a white cross.
    void MissingPattern(const QuadPlacement& at, float alpha) {
        Sync();
        QuadFrame q = Frame(at);
        if (!q.valid || alpha <= 0.0f) return;
        const double w = std::fabs(at.size.x), h = std::fabs(at.size.y);
        // A quarter of the shorter side, but no less than four target pixels so the checker stays
        // visible on small sprites. A 100x100 sprite gets cells of 25.
        const double cell = std::max(std::min(w, h) / 4.0, 4.0 / s);
        const double diag = std::sqrt(w * w + h * h);
        const double half = std::max(std::min(w, h) * 0.04, 1.0 / s);
        const uint32_t magenta = raster::PremultipliedColor({1.0f, 0.0f, 1.0f, alpha});
        const uint32_t black = raster::PremultipliedColor({0.0f, 0.0f, 0.0f, alpha});
        const uint32_t white = raster::PremultipliedColor({1.0f, 1.0f, 1.0f, alpha});
        ShadeQuad(q, [&](double su, double tv) -> uint32_t {
            double lx = (su - 0.5) * w, ly = (tv - 0.5) * h;
            // Each term is the point's perpendicular distance from one diagonal of the box, so the
            // arms keep an even width on sprites that are not square.
            if (std::fabs(lx * h - ly * w) / diag < half || std::fabs(lx * h + ly * w) / diag < half) return white;
            long cx = static_cast<long>(std::floor(su * w / cell)), cy = static_cast<long>(std::floor(tv * h / cell));
            return ((cx + cy) & 1) ? black : magenta;
        });
    }

    // ---- SDL renderer for the radial fill -------------------------------
    bool EnsureSdl() {
        Texture::Impl& t = target->impl();
        if (sdl && sdlSurface && sdlSurface->pixels == t.px.data() && sdlSurface->w == t.w && sdlSurface->h == t.h)
            return true;
        DropSdl();
        // The surface borrows the pixel memory instead of copying it, so whatever the renderer
        // draws lands in the target.
        sdlSurface.reset(
            SDL_CreateRGBSurfaceWithFormatFrom(t.px.data(), t.w, t.h, 32, t.w * 4, SDL_PIXELFORMAT_ARGB8888));
        sdl = sdlSurface ? SDL_CreateSoftwareRenderer(sdlSurface.get()) : nullptr;
        if (!sdl) {
            Warn(std::string("painter: software renderer unavailable: ") + SDL_GetError());
            // Also frees a surface that was created before the renderer failed.
            DropSdl();
            return false;
        }
        SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
        return true;
    }

    // Needs a successful EnsureSdl first, as it creates textures on the current renderer. The
    // result belongs to uploads and must not be destroyed by the caller.
    SDL_Texture* Uploaded(const Texture& texture) {
        Texture::Impl& t = texture.impl();
        // Sweeps only once the map has grown, and removes only entries whose source is gone, so it
        // can stay above 256 while that many textures are alive.
        if (uploads.size() > 256) {
            for (auto it = uploads.begin(); it != uploads.end();) {
                if (it->second.life.expired()) {
                    SDL_DestroyTexture(it->second.texture);
                    it = uploads.erase(it);
                } else {
                    ++it;
                }
            }
        }
        // Inserts an empty entry for a new texture; if creation fails below, that entry is erased
        // again and u must not be used afterwards.
        Upload& u = uploads[t.uid];
        if (u.texture && u.version == t.version) return u.texture;
        if (u.texture) {
            int w = 0, h = 0;
            SDL_QueryTexture(u.texture, nullptr, nullptr, &w, &h);
            // An SDL texture cannot be resized, so a changed size needs a new one; otherwise only
            // the pixels are replaced.
            if (w != t.w || h != t.h) {
                SDL_DestroyTexture(u.texture);
                u.texture = nullptr;
            }
        }
        if (!u.texture) {
            u.texture = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, t.w, t.h);
            if (!u.texture) {
                Warn(std::string("painter: cannot upload a texture: ") + SDL_GetError());
                uploads.erase(t.uid);
                return nullptr;
            }
            SDL_SetTextureBlendMode(u.texture, SDL_BLENDMODE_BLEND);
        }
        SDL_UpdateTexture(u.texture, nullptr, t.px.data(), t.w * 4);
        u.version = t.version;
        u.life = t.life;
        return u.texture;
    }

    // Draws the revealed wedge as a fan of textured triangles through SDL. A full fill, an empty
    // texture or a non-finite uv goes to Quad, which already handles those cases.
    void Radial(const Texture& texture, const QuadPlacement& at, float amount, bool clockwise, Color tint,
                const UVRect& uv) {
        Sync();
        if (!(amount > 0.0f) || !(tint.a > 0.0f)) return;
        if (amount >= 1.0f || texture.empty() || !std::isfinite(uv.u + uv.v + uv.w + uv.h)) {
            Quad(texture, at, tint, uv, {});
            return;
        }
        QuadFrame q = Frame(at);
        // EnsureSdl has to come before Uploaded, since it may drop the renderer together with all
        // its uploads.
        if (!q.valid || clip.empty() || !EnsureSdl()) return;
        SDL_Texture* tex = Uploaded(texture);
        if (!tex) return;

        // Wedge from the top, clockwise in the sprite's frame: the start point,
        // each corner it passes, and the point where the end ray leaves the box.
        std::vector<std::pair<double, double>> pts{{0.5, 1.0}};
        // Each row is the angle of a corner followed by its s and t. Angles are measured in the
        // unit square, so 45 degrees hits the corner even on an oblong sprite.
        static const double corners[4][3] = {{45, 1, 1}, {135, 1, 0}, {225, 0, 0}, {315, 0, 1}};
        const double end = 360.0 * amount;
        // The strict test avoids adding a corner twice when the end ray points exactly at it. For
        // amount = 0.25, end is 90, only (1, 1) is added, and the ray then ends at (1, 0.5).
        for (const auto& c : corners)
            if (c[0] < end) pts.push_back({c[1], c[2]});
        double a = end * std::numbers::pi / 180.0;
        double dx = std::sin(a), dy = std::cos(a);
        // Stretches the direction until its larger component reaches 0.5, which puts the point on
        // the box's edge. One of sine and cosine is always non-zero, so the divisor is too.
        double k = 0.5 / std::max(std::fabs(dx), std::fabs(dy));
        pts.push_back({0.5 + dx * k, 0.5 + dy * k});
        // Mirroring s turns the clockwise wedge into the anticlockwise one; the texture
        // coordinates follow, so the picture itself is not mirrored.
        if (!clockwise)
            for (auto& p : pts) p.first = 1.0 - p.first;

        // NaN fails the comparison and becomes 0, and values above 1 are capped at 255.
        auto byte = [](float v) { return static_cast<Uint8>(std::lround((v > 0.0f ? std::min(v, 1.0f) : 0.0f) * 255.0f)); };
        SDL_Color col{byte(tint.r), byte(tint.g), byte(tint.b), byte(tint.a)};
        auto vertex = [&](double su, double tv) {
            double x, y;
            q.Point(su, tv, x, y);
            SDL_Vertex v;
            v.position = {static_cast<float>(x), static_cast<float>(y)};
            v.color = col;
            v.tex_coord = {static_cast<float>(uv.u + su * uv.w), static_cast<float>(1.0 - (uv.v + tv * uv.h))};
            return v;
        };
        std::vector<SDL_Vertex> verts{vertex(0.5, 0.5)};
        for (const auto& p : pts) verts.push_back(vertex(p.first, p.second));
        std::vector<int> indices;
        // Vertex 0 is the centre and each triangle joins it to two neighbouring rim points: a
        // quarter fill has three rim points and yields (0, 1, 2) and (0, 2, 3).
        for (int i = 1; i + 1 < static_cast<int>(verts.size()); ++i) {
            indices.push_back(0);
            indices.push_back(i);
            indices.push_back(i + 1);
        }
        SDL_Rect c{clip.x0, clip.y0, clip.x1 - clip.x0, clip.y1 - clip.y0};
        // Set on every call because the renderer outlives the call and the clip may have changed.
        SDL_RenderSetClipRect(sdl, &c);
        if (SDL_RenderGeometry(sdl, tex, verts.data(), static_cast<int>(verts.size()), indices.data(),
                               static_cast<int>(indices.size())) != 0)
            Warn(std::string("painter: radial fill failed: ") + SDL_GetError());
        // SDL may queue drawing commands. They must reach the pixels now, as the other primitives
        // read and write the same memory directly.
        SDL_RenderFlush(sdl);
        target->impl().Touch();
    }
};

// ---------------------------------------------------------------------------
// Painter
// ---------------------------------------------------------------------------

Painter::Painter(int width, int height, Vector2 canvas) : m_impl(std::make_unique<Impl>()) {
    // Sizes below one are raised to one, so the target always has a pixel to map to.
    m_impl->owned = std::make_unique<Texture>(std::max(1, width), std::max(1, height));
    m_impl->target = m_impl->owned.get();
    m_impl->canvas = canvas;
    m_impl->Sync();
}

Painter::Painter(Texture& target, Vector2 canvas) : m_impl(std::make_unique<Impl>()) {
    m_impl->target = &target;
    // One non-positive component is enough to make the whole canvas follow the target.
    m_impl->canvasFromTarget = canvas.x <= 0.0f || canvas.y <= 0.0f;
    m_impl->canvas = canvas;
    m_impl->Sync();
}

Painter::~Painter() = default;
Painter::Painter(Painter&&) noexcept = default;
Painter& Painter::operator=(Painter&&) noexcept = default;

Vector2 Painter::canvasSize() const {
    m_impl->Sync();
    return m_impl->canvas;
}
int Painter::targetWidth() const { return m_impl->target->width(); }
int Painter::targetHeight() const { return m_impl->target->height(); }
float Painter::scale() const {
    m_impl->Sync();
    return static_cast<float>(m_impl->s);
}

Vector2 Painter::CanvasToTarget(Vector2 p) const {
    m_impl->Sync();
    return {static_cast<float>(m_impl->TX(p.x)), static_cast<float>(m_impl->TY(p.y))};
}

Vector2 Painter::TargetToCanvas(Vector2 p) const {
    m_impl->Sync();
    const Impl& i = *m_impl;
    // Inverts TX and TY, including the y flip. Points in the bars around the canvas give
    // coordinates outside it.
    return {static_cast<float>((p.x - i.ox) / i.s), static_cast<float>(i.canvas.y - (p.y - i.oy) / i.s)};
}

// Replaces the previous clip instead of narrowing it; there is no stack, so nested clips are up to
// the caller.
void Painter::SetClip(const CanvasRect& rect) {
    Impl& m = *m_impl;
    m.Sync();
    m.hasClip = true;
    m.clipRect = rect;
    m.clip = m.Snap(rect).Intersect(m.canvasBox);
}

void Painter::ResetClip() {
    Impl& m = *m_impl;
    m.Sync();
    m.hasClip = false;
    m.clip = m.canvasBox;
}

void Painter::SetFilter(TextureFilter filter) { m_impl->filter = filter; }
void Painter::SetFonts(std::shared_ptr<FontSet> fonts) { m_impl->fonts = std::move(fonts); }
// The default set is fetched on first use, so calling SetFonts with null simply brings the default
// back.
FontSet& Painter::fonts() {
    if (!m_impl->fonts) m_impl->fonts = FontSet::Default();
    return *m_impl->fonts;
}

// Works on the whole target, ignoring the clip and covering the bars around the canvas.
void Painter::Clear(Color color) {
    m_impl->Sync();
    m_impl->target->Fill(color);
}

void Painter::FillRect(const CanvasRect& rect, Color color) {
    m_impl->Sync();
    raster::IRect r = m_impl->Snap(rect).Intersect(m_impl->clip);
    raster::FillRect(m_impl->Pixels(), r, raster::PremultipliedColor(color));
    m_impl->target->impl().Touch();
}

void Painter::FillRoundedRect(const CanvasRect& rect, float radius, Color color) {
    if (!(color.a > 0.0f)) return;
    // The centre is right for negative sizes as well, so only the size needs its sign removed.
    QuadPlacement at{{rect.x + rect.w / 2.0f, rect.y + rect.h / 2.0f}, {std::fabs(rect.w), std::fabs(rect.h)}, 0.0f};
    m_impl->RoundedBox(at, radius, color, color, 0.0f);
}

void Painter::DrawRectOutline(const CanvasRect& rect, float thickness, Color color) {
    Impl& m = *m_impl;
    m.Sync();
    raster::IRect o = m.Snap(rect);
    if (o.empty() || !(color.a > 0.0f)) return;
    // Thin borders keep at least one pixel however small the scale.
    int t = std::max(1, RoundPx(thickness * m.s));
    uint32_t pm = raster::PremultipliedColor(color);
    raster::Target px = m.Pixels();
    // When opposite strips would touch or cross, the outline has no hole left: a box 10 pixels
    // wide with t = 5 is filled in one go, so nothing is blended twice.
    if (2 * t >= o.x1 - o.x0 || 2 * t >= o.y1 - o.y0) {
        raster::FillRect(px, o.Intersect(m.clip), pm);
    } else {
        // Four strips that never overlap, so translucent borders stay even.
        raster::FillRect(px, raster::IRect{o.x0, o.y0, o.x1, o.y0 + t}.Intersect(m.clip), pm);
        raster::FillRect(px, raster::IRect{o.x0, o.y1 - t, o.x1, o.y1}.Intersect(m.clip), pm);
        raster::FillRect(px, raster::IRect{o.x0, o.y0 + t, o.x0 + t, o.y1 - t}.Intersect(m.clip), pm);
        raster::FillRect(px, raster::IRect{o.x1 - t, o.y0 + t, o.x1, o.y1 - t}.Intersect(m.clip), pm);
    }
    m.target->impl().Touch();
}

void Painter::DrawTexture(const Texture& texture, const QuadPlacement& at, Color tint, const UVRect& uv) {
    m_impl->Quad(texture, at, tint, uv, {});
}

void Painter::DrawTextureHorizontalFill(const Texture& texture, const QuadPlacement& at, float amount,
                                        bool fromRight, Color tint, const UVRect& uv) {
    if (!(amount > 0.0f)) return;
    double a = std::min(1.0f, amount);
    raster::LocalRange range;
    // The fill cuts the picture rather than squeezing it: 0.25 from the right shows s from 0.75 to
    // 1 in its usual place.
    if (fromRight) range.s0 = 1.0 - a;
    else range.s1 = a;
    m_impl->Quad(texture, at, tint, uv, range);
}

void Painter::DrawTextureRadialFill(const Texture& texture, const QuadPlacement& at, float amount, bool clockwise,
                                    Color tint, const UVRect& uv) {
    m_impl->Radial(texture, at, amount, clockwise, tint, uv);
}

void Painter::DrawText(std::string_view utf8, const CanvasRect& rect, const TextStyle& style) {
    Impl& m = *m_impl;
    m.Sync();
    if (!(style.color.a > 0.0f) || !(style.size > 0.0f) || utf8.empty() || m.clip.empty()) return;
    FontSet& f = fonts();
    const TextLayout& layout = f.impl().Layout(utf8, style, rect.w, rect.h, static_cast<float>(m.s));
    // Alignment values run in rows of three, so the quotient is the row: 0 top, 1 middle, anything
    // else bottom. Reordering the enum would break this.
    const int valign = static_cast<int>(style.align) / 3;
    const float top = rect.y + rect.h;
    // The canvas y of the text block's upper edge. In a rectangle with y = 0 and h = 100, a block
    // 40 high starts at 70 when centred, which leaves 30 on each side.
    const float blockTop = valign == 0 ? top : valign == 1 ? rect.y + rect.h / 2.0f + layout.height / 2.0f
                                                           : rect.y + layout.height;
    std::vector<int> baselines(layout.lines.size());
    // Each baseline is rounded once and shared by its line, so glyphs on one line cannot end up a
    // pixel apart.
    for (std::size_t i = 0; i < layout.lines.size(); ++i) baselines[i] = RoundPx(m.TY(blockTop - layout.lines[i].baseline));
    raster::Target px = m.Pixels();
    const uint32_t basePm = raster::PremultipliedColor(style.color);
    for (const TextLayout::Glyph& g : layout.glyphs) {
        const GlyphBitmap* b = g.bitmap;
        if (!b || b->coverage.empty()) continue;
        const TextLayout::Line& line = layout.lines[g.line];
        int x = RoundPx(m.TX(rect.x + line.offset + g.x)) + b->left;
        int y = baselines[g.line] + b->top;
        uint32_t pm = basePm;
        // A glyph with its own colour keeps its hue but still fades with the style's alpha.
        if (g.ownColor) {
            Color c = g.color;
            c.a *= style.color.a;
            pm = raster::PremultipliedColor(c);
        }
        raster::BlitCoverage(px, m.clip, b->coverage.data(), b->w, b->h, x, y, pm);
    }
    m.target->impl().Touch();
}

Vector2 Painter::MeasureText(std::string_view utf8, float wrapWidth, const TextStyle& style) {
    if (!(style.size > 0.0f)) return {0.0f, 0.0f};
    TextStyle st = style;
    // Without a positive width there is nothing to wrap against, so the text is measured
    // unwrapped. Truncation is turned off so that the full extent is reported.
    st.wrap = style.wrap && wrapWidth > 0.0f;
    st.truncate = false;
    const TextLayout& layout = fonts().impl().Layout(utf8, st, std::max(0.0f, wrapWidth), 0.0f, 0.0f);
    return {layout.width, layout.height};
}

void Painter::DrawPlaceholder(std::string_view name, const QuadPlacement& at, Color tint) {
    Impl& m = *m_impl;
    m.Sync();
    // RoundedBox and MissingPattern check the frame themselves; the test here also keeps the label
    // from being drawn for a degenerate quad.
    if (!(tint.a > 0.0f) || !m.Frame(at).valid) return;
    if (IsMissingSpriteName(name)) {
        m.MissingPattern(at, tint.a);
        return;
    }
    const float w = std::fabs(at.size.x), h = std::fabs(at.size.y);
    const float side = std::min(w, h);
    Color fill = PlaceholderColor(name) * tint;
    Color border = Color{fill.r * 0.7f, fill.g * 0.7f, fill.b * 0.7f, fill.a};
    m.RoundedBox(at, side * 0.18f, fill, border, std::max(1.0f, side * 0.03f));
    // The label stays upright and unmirrored so it can always be read.
    const float pad = std::max(2.0f, side * 0.08f);
    TextStyle label;
    // Sixteen percent of the shorter side within 12 to 36 canvas units: a side of 100 gives 16,
    // and a side of 50 gives 8, raised to 12.
    label.size = std::clamp(side * 0.16f, 12.0f, 36.0f);
    label.color = {0.12f, 0.12f, 0.16f, tint.a};
    label.align = TextAlign::MiddleCenter;
    // Sprite names are shown literally, even if they contain something that reads as markup.
    label.richText = false;
    // Leaves the label out when it would be under six target pixels high or the box has no room
    // for it.
    if (label.size * m.s < 6.0 || w < 2 * pad + 8 || h < label.size) return;
    DrawText(name, {at.centre.x - w / 2 + pad, at.centre.y - h / 2 + pad, w - 2 * pad, h - 2 * pad}, label);
}

Texture Painter::ReadPixels() const { return *m_impl->target; }
bool Painter::SavePNG(const std::string& path) const { return m_impl->target->SavePNG(path); }
const Texture& Painter::target() const { return *m_impl->target; }

// ---------------------------------------------------------------------------
// TextureCache
// ---------------------------------------------------------------------------

TextureCache::TextureCache(std::string dataDir) : m_dataDir(std::move(dataDir)) {}

// Remembers both outcomes, so each path is loaded once and each failure is reported once rather
// than every frame. The returned pointer refers to an entry in m_loaded and is dead after Clear.
const Texture* TextureCache::Find(std::string_view spritePath) {
    std::string key(spritePath);
    if (auto it = m_loaded.find(key); it != m_loaded.end()) return &it->second;
    if (m_missing.count(key)) return nullptr;
    std::filesystem::path rel(key);
    bool unsafe = key.empty() || rel.is_absolute();
    // Any ".." component is refused, even one that would stay within the data directory, such as
    // "a/../b".
    for (const auto& part : rel)
        if (part == "..") unsafe = true;
    if (unsafe) {
        Warn("painter: refusing sprite path '" + key + "'; drawing a placeholder");
        m_missing.insert(key);
        return nullptr;
    }
    std::string file = (std::filesystem::path(m_dataDir) / rel).string();
    // The length test comes first because size() - 4 would wrap for shorter strings.
    if (file.size() < 4 || file.compare(file.size() - 4, 4, ".png") != 0) file += ".png";
    std::error_code ec;
    // The error_code overload reports a file system error as "not a file" instead of throwing in
    // the middle of drawing.
    if (!std::filesystem::is_regular_file(file, ec)) {
        Warn("painter: no picture for sprite '" + key + "' (" + file + "); drawing a placeholder");
        m_missing.insert(key);
        return nullptr;
    }
    Texture t = Texture::LoadPNG(file);
    if (t.empty()) {
        m_missing.insert(key);  // LoadPNG said why
        return nullptr;
    }
    return &m_loaded.emplace(key, std::move(t)).first->second;
}

void TextureCache::Draw(Painter& painter, std::string_view spritePath, const QuadPlacement& at, Color tint,
                        const UVRect& uv) {
    std::string_view name = BaseName(spritePath);
    // Names that mean "no sprite" skip the lookup, so they cause no disk access and no warning;
    // DrawPlaceholder then shows the missing pattern for them.
    const Texture* t = IsMissingSpriteName(name) ? nullptr : Find(spritePath);
    if (t) painter.DrawTexture(*t, at, tint, uv);
    else painter.DrawPlaceholder(name, at, tint);
}

// Forgetting the misses as well lets pictures added to the data directory since then be found on
// the next draw.
void TextureCache::Clear() {
    m_loaded.clear();
    m_missing.clear();
}

}  // namespace engine
