// The scene renderer: the world through a camera, then the canvases.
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

namespace {

// False when either coordinate is infinite or NaN, so one broken projection drops its quad instead
// of reaching the painter.
bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Wraps an angle into (-180, 180]: fmod keeps the sign, so 270 becomes -90 and -270 becomes 90,
// while -180 becomes 180. A non-finite angle counts as 0.
float NormalisedDegrees(float deg) {
    if (!std::isfinite(deg)) return 0.0f;
    deg = std::fmod(deg, 360.0f);
    if (deg > 180.0f) deg -= 360.0f;
    if (deg <= -180.0f) deg += 360.0f;
    // Rounding noise snaps to exactly 0, because later code compares the rotation with 0.0f to
    // choose the cheap path.
    if (std::fabs(deg) < 1e-3f) deg = 0.0f;
    return deg;
}

// Keeps rotations within (-90, 90]: a half turn is the same quad mirrored
// on both axes, and an unrotated quad takes the painter's fast path.
QuadPlacement Canonical(QuadPlacement q) {
    q.rotation = NormalisedDegrees(q.rotation);
    // Negating both sizes makes up for the half turn: 135 degrees at 20 x 10 becomes -45 degrees
    // at -20 x -10. Code that needs a length must therefore take fabs of the size.
    if (q.rotation > 90.0f) {
        q.rotation -= 180.0f;
        q.size = -q.size;
    } else if (q.rotation <= -90.0f) {
        q.rotation += 180.0f;
        q.size = -q.size;
    }
    // The half turn can itself leave a tiny remainder, such as 179.9999 turning into -0.0001, so
    // the snap to zero is needed a second time.
    if (std::fabs(q.rotation) < 1e-3f) q.rotation = 0.0f;
    return q;
}

// The quad through four projected corners (bottom-left, top-left, top-right,
// bottom-right of the picture); a mirrored picture gets a negative height.
std::optional<QuadPlacement> QuadFromCorners(Vector2 bl, Vector2 tl, Vector2 tr, Vector2 br) {
    // No value means there is nothing to draw: a corner is not finite or, below, a side has
    // practically no length. Callers skip the item.
    if (!Finite(bl) || !Finite(tl) || !Finite(tr) || !Finite(br)) return std::nullopt;
    const Vector2 ex = br - bl, ey = tl - bl;
    const float w = ex.magnitude(), h = ey.magnitude();
    if (!(w > 1e-4f) || !(h > 1e-4f)) return std::nullopt;
    // With y pointing up, the cross product is positive for an unmirrored picture. One mirrored
    // left to right has ex = (-2, 0) and ey = (0, 1), so cross is -2, the size starts as 2 x -1 at
    // 180 degrees, and Canonical turns that into -2 x 1 at 0 degrees.
    const float cross = ex.x * ey.y - ex.y * ey.x;
    QuadPlacement q;
    // The middle of the diagonal is the centre. Only the side lengths and the direction of the
    // bottom edge are kept, so a sheared shape comes out as a rectangle.
    q.centre = (bl + tr) * 0.5f;
    q.size = {w, cross < 0.0f ? -h : h};
    q.rotation = static_cast<float>(std::atan2(ex.y, ex.x) * 180.0 / std::numbers::pi);
    return Canonical(q);
}

// The upright box around n points; n must be at least 1, since the first point seeds the limits.
CanvasRect BoundsOf(const Vector2* p, size_t n) {
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (size_t i = 1; i < n; ++i) {
        x0 = std::min(x0, p[i].x), x1 = std::max(x1, p[i].x);
        y0 = std::min(y0, p[i].y), y1 = std::max(y1, p[i].y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// No value in `a` means unclipped, so `b` is taken as it is. Areas that do not meet give a
// rectangle of zero size, not an empty optional, because an empty one would lift the clip
// altogether.
std::optional<CanvasRect> Intersect(const std::optional<CanvasRect>& a, const CanvasRect& b) {
    if (!a) return b;
    float x0 = std::max(a->x, b.x), y0 = std::max(a->y, b.y);
    float x1 = std::min(a->x + a->w, b.x + b.w), y1 = std::min(a->y + a->h, b.y + b.h);
    return CanvasRect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Atlas look-ups hand out "<name>(Clone)" copies; they show the same art.
std::string ArtName(const std::string& name) {
    // Repeated suffixes all go: "Cup(Clone)(Clone)" becomes "Cup". The strict size test leaves a
    // name that is nothing but the suffix unchanged, so the result is not emptied.
    std::string n = name;
    static const std::string kClone = "(Clone)";
    while (n.size() > kClone.size() && n.compare(n.size() - kClone.size(), kClone.size(), kClone) == 0)
        n.resize(n.size() - kClone.size());
    return n;
}

// Shadow copies take one colour, so the text's own colour tags go.
std::string WithoutColorTags(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        // A literal region is kept whole, markers included: its tags are text.
        if (StartsWithIgnoreCaseAt(s, i, kNoParseOpen)) {
            // A region that is never closed runs to the end of the text.
            size_t end = s.size();
            for (size_t k = i + kNoParseOpen.size(); k < s.size(); ++k)
                if (StartsWithIgnoreCaseAt(s, k, kNoParseClose)) {
                    end = k + kNoParseClose.size();
                    break;
                }
            out.append(s.substr(i, end - i));
            i = end;
            continue;
        }
        // Only colour tags are dropped, so "<b><color=red>Hi</color></b>" becomes "<b>Hi</b>".
        // Other tags, and a '<' without a closing '>', are copied on character by character.
        if (s[i] == '<') {
            size_t close = s.find('>', i);
            if (close != std::string_view::npos) {
                std::string_view tag = s.substr(i + 1, close - i - 1);
                if (tag.rfind("color=", 0) == 0 || tag == "/color") {
                    i = close + 1;
                    continue;
                }
            }
        }
        out += s[i++];
    }
    return out;
}

Color Opaque(Color c) { return {c.r, c.g, c.b, 1.0f}; }

// White is the neutral factor when colours are multiplied, so a renderer without a material, or
// whose material has no such property, keeps its own colour.
Color MaterialColor(const Renderer& r) {
    const auto& m = r.sharedMaterial();
    return m && m->HasProperty("_Color") ? m->color() : Color::white();
}

// How much of a picture is shown. `amount` is a fraction; `origin` 1 starts from the far side (the
// top for vertical fills) and is read by the two straight kinds only, `clockwise` by the radial
// kind only.
struct Fill {
    enum class Kind { None, Horizontal, Vertical, Radial } kind = Kind::None;
    float amount = 1.0f;
    int origin = 0;
    bool clockwise = true;
};


}  // namespace

// ---------------------------------------------------------------------------
// SceneRenderer
// ---------------------------------------------------------------------------

struct SceneRenderer::Impl {
    // Borrowed from the caller between Begin and End; drawing methods may run only in that span.
    Painter* painter = nullptr;
    RenderStats* stats = nullptr;
    // Stretched over a quad to paint plain tint where there is no sprite or raw texture.
    Texture white{1, 1, Color::white()};
    // Mirrors the clip set on the painter so that SetClip can skip repeats. Changing the painter's
    // clip in any other way during a frame would make the two disagree.
    std::optional<CanvasRect> clip;
    // Sprites by attachment name, placeholders included, so a name without art is looked up once
    // and not on every frame.
    std::unordered_map<std::string, std::shared_ptr<Sprite>> skeletonSprites;
    const Engine* spritesOwner = nullptr;

    void SetClip(const std::optional<CanvasRect>& c) {
        if (c == clip) return;
        clip = c;
        if (c) painter->SetClip(*c);
        else painter->ResetClip();
    }

    // Null for no engine, an empty name, or a picture that is absent or has no pixels; DrawSprite
    // then falls back to a placeholder.
    const Texture* PictureFor(const std::string& name) {
        if (!Engine::CurrentOrNull() || name.empty()) return nullptr;
        auto t = Assets::LoadTexture("Sprites/" + name);
        return t && !t->empty() ? t.get() : nullptr;
    }

    // Placeholders drawn once into pictures of their own, at the size they
    // take on the target: a rounded box with a label is far dearer to draw
    // than a copy, and fills need a picture to cut anyway.
    struct CachedPicture {
        Texture picture;
        // The value of frameSerial at the last use, which decides what is evicted.
        uint64_t used = 0;
    };
    std::unordered_map<std::string, CachedPicture> placeholderPictures;
    // Counts calls of Begin, so off-screen pictures and camera renders age the cache just as
    // window frames do.
    uint64_t frameSerial = 0;

    // The returned reference holds until a later call evicts the entry, so draw with it before
    // asking for another picture.
    const Texture& PlaceholderPicture(const std::string& name, int iw, int ih, Vector2 canvas) {
        // The canvas size is part of the key in steps of 1/16, since the same pixels with another
        // canvas size lay the label out differently. "Cup" at 100 x 50 pixels on a 50 x 25 canvas
        // gives "Cup|100x50|800x400".
        std::string key = name + "|" + std::to_string(iw) + "x" + std::to_string(ih) + "|" +
                          std::to_string(std::lround(canvas.x * 16)) + "x" + std::to_string(std::lround(canvas.y * 16));
        auto it = placeholderPictures.find(key);
        if (it != placeholderPictures.end()) {
            it->second.used = frameSerial;
            return it->second.picture;
        }
        if (placeholderPictures.size() >= 384) {
            // Sizes that keep changing (a tween) must not pile up.
            std::erase_if(placeholderPictures, [&](const auto& e) { return e.second.used + 2 < frameSerial; });
            if (placeholderPictures.size() >= 384) placeholderPictures.clear();
        }
        // Starting from transparent pixels keeps the area outside the box's rounded corners
        // see-through. The inner scope ends the painter before the picture is moved into the map.
        CachedPicture c{Texture(iw, ih, Color::clear()), frameSerial};
        {
            Painter p(c.picture, canvas);
            p.DrawPlaceholder(name, {{canvas.x / 2.0f, canvas.y / 2.0f}, canvas, 0.0f});
        }
        return placeholderPictures.emplace(std::move(key), std::move(c)).first->second.picture;
    }

    // Draws a placeholder through the picture cache; false when the quad
    // does not suit a cached picture (turned, or huge).
    bool DrawCachedPlaceholder(const std::string& name, const QuadPlacement& q, Color tint, const Fill& fill) {
        const float s = painter->scale();
        const float w = std::fabs(q.size.x), h = std::fabs(q.size.y);
        float tw = w * s, th = h * s;
        // Below one target pixel, or not finite, no picture can be made. True for a fill means
        // "done, draw nothing"; false for a plain quad lets the caller draw the placeholder
        // directly.
        if (!(tw >= 1.0f && th >= 1.0f) || !std::isfinite(tw) || !std::isfinite(th)) return fill.kind != Fill::Kind::None;
        if (fill.kind != Fill::Kind::None) {
            // Cut from a picture; a very large one is made smaller and stretched.
            const float cap = 1024.0f / std::max(tw, th);
            if (cap < 1.0f) tw *= cap, th *= cap;
            const int iw = std::max(1, static_cast<int>(std::lround(tw))), ih = std::max(1, static_cast<int>(std::lround(th)));
            DrawTextureFilled(PlaceholderPicture(name, iw, ih, {w, h}), q, tint, {}, fill);
            return true;
        }
        if (q.rotation != 0.0f || tw > 1024.0f || th > 1024.0f) return false;
        const int iw = static_cast<int>(std::lround(tw)), ih = static_cast<int>(std::lround(th));
        // The canvas size is worked back from the rounded pixels so that one picture pixel covers
        // one target pixel. At scale 2 a width of 50.3 gives 100.6, rounded to 101 pixels, hence a
        // canvas width of 50.5.
        const Vector2 canvas{static_cast<float>(iw) / s, static_cast<float>(ih) / s};
        const Texture& pic = PlaceholderPicture(name, iw, ih, canvas);
        // Whole target pixels, so the copy is exact. The box is symmetric and
        // its label never mirrors, so a mirrored quad shows the same picture.
        const Vector2 topLeft = painter->CanvasToTarget({q.centre.x - w / 2.0f, q.centre.y + h / 2.0f});
        const float x0 = std::round(topLeft.x), y0 = std::round(topLeft.y);
        // Canvas y points up but target rows run down, so the centre lies half the height below
        // the top edge by adding to y0.
        const Vector2 centre = painter->TargetToCanvas({x0 + static_cast<float>(iw) / 2.0f, y0 + static_cast<float>(ih) / 2.0f});
        painter->DrawTexture(pic, {centre, canvas, 0.0f}, tint);
        return true;
    }

    void DrawTextureFilled(const Texture& tex, const QuadPlacement& q, Color tint, const UVRect& uv, const Fill& fill) {
        Painter& p = *painter;
        switch (fill.kind) {
            case Fill::Kind::None: p.DrawTexture(tex, q, tint, uv); break;
            case Fill::Kind::Horizontal: p.DrawTextureHorizontalFill(tex, q, fill.amount, fill.origin == 1, tint, uv); break;
            case Fill::Kind::Radial: p.DrawTextureRadialFill(tex, q, fill.amount, fill.clockwise, tint, uv); break;
            case Fill::Kind::Vertical: {
                // The painter fills along x only; a clip shows the lower (or
                // upper) part of the quad instead.
                if (!(fill.amount > 0.0f)) return;
                const float h = std::fabs(q.size.y), w = std::fabs(q.size.x);
                const float shown = h * std::min(1.0f, fill.amount);
                const float bottom = q.centre.y - h / 2.0f;
                // The band is twice as wide as the quad, so only its height cuts. With the centre
                // at y 50, a height of 100 and an amount of 0.25, origin 1 shows y 75 to 100 and
                // any other origin 0 to 25.
                CanvasRect band{q.centre.x - w, fill.origin == 1 ? bottom + h - shown : bottom, 2.0f * w, shown};
                auto saved = clip;
                // The band is narrowed by the clip already in force, so a masked image stays
                // inside its mask; the old clip comes back afterwards for the draws that follow.
                SetClip(Intersect(saved, band));
                p.DrawTexture(tex, q, tint, uv);
                SetClip(saved);
                break;
            }
        }
    }

    // A sprite (null: a plain quad of the tint) in a quad of canvas pixels.
    void DrawSprite(const Sprite* sprite, const QuadPlacement& q, Color tint, const Fill& fill = {}) {
        // Written as "not greater" so that NaN is turned away along with zero and negative values,
        // here and for the fill amount.
        if (!(tint.a > 0.0f)) return;
        if (fill.kind != Fill::Kind::None && !(fill.amount > 0.0f)) return;
        const Texture* tex = nullptr;
        UVRect uv;
        std::string label;
        if (!sprite) {
            tex = &white;
        } else {
            label = ArtName(sprite->name);
            // A name that counts as missing goes to the placeholder even when the sprite carries a
            // texture.
            if (!IsMissingSpriteName(label)) {
                if (sprite->texture) {
                    tex = sprite->texture.get();
                    const float tw = static_cast<float>(tex->width()), th = static_cast<float>(tex->height());
                    // The pixel rectangle becomes fractions of the texture: x 64, width 64 in a
                    // texture 256 wide gives 0.25 and 0.25. A picture found by name keeps the
                    // default UVs instead, as it is not an atlas.
                    if (tw > 0 && th > 0)
                        uv = {sprite->rect.x / tw, sprite->rect.y / th, sprite->rect.width / tw, sprite->rect.height / th};
                } else {
                    tex = PictureFor(label);
                }
            }
        }
        if (!tex) {
            ++stats->placeholders;
            if (!DrawCachedPlaceholder(label, q, tint, fill)) painter->DrawPlaceholder(label, q, tint);
            return;
        }
        DrawTextureFilled(*tex, q, tint, uv, fill);
    }

    // ---- world ------------------------------------------------------------

    void DrawWorld(const Camera& cam, const ViewMap& map) {
        // Canvas pixels per world unit, needed for text sizes. The view is 2 x orthographicSize
        // units high, so 1920 pixels at size 5 make 192 per unit, and 96 on a canvas of half the
        // height.
        const float pxPerUnit = static_cast<float>(cam.pixelHeight()) / (2.0f * cam.orthographicSize()) * map.k.y;
        // The list arrives back to front, so painting in sequence gives the overlap; kinds of
        // renderer not tested for here draw nothing.
        for (Renderer* r : Renderer::DrawOrder()) {
            if (auto* sa = ComponentAs<SkeletonAnimation>(r)) {
                if (!InDepth(cam, sa->transform()->position())) continue;
                DrawSkeletonQuads(sa->DrawQuads(), [&](Vector3 w) { return Project(cam, w, map); });
            } else if (auto* sr = ComponentAs<SpriteRenderer>(r)) {
                DrawWorldSprite(*sr, cam, map);
            } else if (auto* tm = ComponentAs<TextMesh>(r)) {
                DrawTextMesh(*tm, cam, map, pxPerUnit);
            }
        }
    }

    static Vector2 Project(const Camera& cam, Vector3 world, const ViewMap& map) {
        Vector3 s = cam.WorldToScreenPoint(world);
        return map(Vector2{s.x, s.y});
    }
    // Judged by the position of the object's origin alone, with both planes included, so an object
    // is drawn whole or not at all.
    static bool InDepth(const Camera& cam, Vector3 world) {
        const float d = cam.WorldToScreenPoint(world).z;
        return std::isfinite(d) && d >= cam.nearClipPlane() && d <= cam.farClipPlane();
    }

    void DrawWorldSprite(const SpriteRenderer& sr, const Camera& cam, const ViewMap& map) {
        if (!sr.sprite() || !InDepth(cam, sr.transform()->position())) return;
        // The corners must come in the order QuadFromCorners takes: bottom-left, top-left,
        // top-right, bottom-right.
        auto c = sr.WorldCorners();
        auto q = QuadFromCorners(Project(cam, c[0], map), Project(cam, c[1], map), Project(cam, c[2], map),
                                 Project(cam, c[3], map));
        if (!q) return;
        ++stats->sprites;
        DrawSprite(sr.sprite().get(), *q, sr.color() * MaterialColor(sr));
    }

    void DrawTextMesh(const TextMesh& tm, const Camera& cam, const ViewMap& map, float pxPerUnit) {
        if (tm.text().empty() || !InDepth(cam, tm.transform()->position())) return;
        // A font-size point is characterSize / 10 world units.
        const float points = tm.fontSize() > 0 ? static_cast<float>(tm.fontSize()) : 13.0f;
        // Font size 40 with characterSize 1 and scale 1 is 4 world units, or 384 pixels at 96 per
        // unit. Text under half a pixel is skipped as unreadable.
        const float size = points * tm.characterSize() / 10.0f * std::fabs(tm.transform()->lossyScale().y) * pxPerUnit;
        if (!(size >= 0.5f) || !std::isfinite(size)) return;
        TextStyle st;
        st.size = size;
        st.color = tm.color() * MaterialColor(tm);
        st.bold = tm.bold();
        st.align = tm.alignment() == TextMeshAlignment::Left     ? TextAlign::UpperLeft
                   : tm.alignment() == TextMeshAlignment::Center ? TextAlign::UpperCenter
                                                                 : TextAlign::UpperRight;
        st.wrap = false;
        st.richText = tm.richText();
        st.lineSpacing = tm.lineSpacing();
        const Vector2 block = painter->MeasureText(tm.text(), 0.0f, st);
        const Vector2 at = Project(cam, tm.transform()->position(), map);
        // The anchor's number is read as a 3 x 3 grid, left to right from the top row. Value 5
        // gives col 1 and row 0.5, so the block ends at the point and is centred on it vertically;
        // row 0 hangs the block below the point.
        const int anchor = static_cast<int>(tm.anchor());
        const float col = static_cast<float>(anchor % 3) * 0.5f, row = static_cast<float>(anchor / 3) * 0.5f;
        CanvasRect rect{at.x - block.x * col, at.y - block.y * (1.0f - row), block.x, block.y};
        ++stats->texts;
        painter->DrawText(tm.text(), rect, st);
    }

    std::shared_ptr<Sprite> SkeletonSprite(const std::string& name) {
        const Engine* e = Engine::CurrentOrNull();
        // Sprites cached under one engine must not be shown under the next, so a change of engine
        // empties the cache before any look-up.
        if (e != spritesOwner) {
            skeletonSprites.clear();
            spritesOwner = e;
        }
        auto it = skeletonSprites.find(name);
        if (it != skeletonSprites.end()) return it->second;
        std::shared_ptr<Sprite> s = e && !IsMissingSpriteName(name) ? Assets::LoadSprite("Sprites/" + name) : nullptr;
        if (!s) s = Assets::Placeholder(name);
        return skeletonSprites.emplace(name, s).first->second;
    }

    // Quads of a skeleton component, corners mapped to canvas pixels.
    template <class ToCanvas>
    void DrawSkeletonQuads(const std::vector<SkeletonQuad>& quads, ToCanvas toCanvas) {
        for (const SkeletonQuad& sq : quads) {
            auto q = QuadFromCorners(toCanvas(sq.corners[0]), toCanvas(sq.corners[1]), toCanvas(sq.corners[2]),
                                     toCanvas(sq.corners[3]));
            if (!q) continue;
            ++stats->sprites;
            // A sprite set on the quad itself wins over the look-up by name.
            DrawSprite(sq.sprite ? sq.sprite.get() : SkeletonSprite(sq.spriteName).get(), *q, sq.color);
        }
    }

    // ---- UI -----------------------------------------------------------------

    struct Placed {
        QuadPlacement quad;
        // The upright box around the mapped corners, in which texts are laid out; images use the
        // quad and so can be turned.
        CanvasRect bounds;
        Vector2 scale{1.0f, 1.0f};  // canvas pixels per unit of the graphic's own rect
    };

    // Overlay canvases are in screen pixels; world-space ones are seen
    // through the world camera.
    std::optional<Placed> Place(const UIDrawItem& item, const ViewMap& map, const Camera* worldCam) {
        // `worldCam` is null for every canvas that is not in world space. Those items already
        // carry centre, size and rotation in screen pixels and only need mapping; world-space ones
        // are rebuilt from their projected corners.
        RectTransform* rt = item.graphic->rectTransform();
        if (!rt) return std::nullopt;
        const Rect own = rt->rect();
        Placed p;
        if (!worldCam) {
            p.quad = Canonical({map(item.centre), {item.size.x * map.k.x, item.size.y * map.k.y}, item.rotation});
            Vector2 c[4];
            for (int i = 0; i < 4; ++i) c[i] = map(item.corners[i]);
            p.bounds = BoundsOf(c, 4);
        } else {
            auto w = rt->worldCorners();
            Vector2 c[4];
            for (int i = 0; i < 4; ++i) c[i] = Project(*worldCam, w[i], map);
            auto q = QuadFromCorners(c[0], c[1], c[2], c[3]);
            if (!q) return std::nullopt;
            p.quad = *q;
            p.bounds = BoundsOf(c, 4);
        }
        if (!std::isfinite(p.quad.size.x) || !std::isfinite(p.quad.size.y)) return std::nullopt;
        // Turns lengths in the graphic's own units into canvas pixels: a rect 200 wide drawn 100
        // wide gives 0.5, so a shadow distance of 4 becomes 2. A side of zero length falls back to
        // the map's factor to avoid dividing by zero.
        p.scale = {own.width > 0 ? std::fabs(p.quad.size.x) / own.width : std::fabs(map.k.x),
                   own.height > 0 ? std::fabs(p.quad.size.y) / own.height : std::fabs(map.k.y)};
        return p;
    }

    // No value leaves the item unclipped. A world-space clip is taken to lie in the plane z = 0,
    // and the upright box around its projected corners is used.
    std::optional<CanvasRect> ClipOf(const UIDrawItem& item, const ViewMap& map, const Camera* worldCam) {
        if (!item.clip) return std::nullopt;
        const Rect& r = *item.clip;
        if (!worldCam) return map(r);
        Vector2 c[4] = {Project(*worldCam, {r.x, r.y, 0}, map), Project(*worldCam, {r.x, r.yMax(), 0}, map),
                        Project(*worldCam, {r.xMax(), r.yMax(), 0}, map), Project(*worldCam, {r.xMax(), r.y, 0}, map)};
        return BoundsOf(c, 4);
    }

    void DrawImage(const Image& img, QuadPlacement q, Color color) {
        const auto& sp = img.activeSprite();
        // Fits the sprite's shape inside the quad around the same centre by shrinking one side: a
        // 2:1 sprite in 300 x 100 becomes 200 x 100, and in 100 x 100 it becomes 100 x 50.
        // copysign keeps any mirroring.
        if (img.preserveAspect() && sp && sp->rect.width > 0 && sp->rect.height > 0) {
            const float aspect = sp->rect.width / sp->rect.height;
            const float w = std::fabs(q.size.x), h = std::fabs(q.size.y);
            if (h > 0 && w / h > aspect) q.size.x = std::copysign(h * aspect, q.size.x);
            else if (aspect > 0) q.size.y = std::copysign(w / aspect, q.size.y);
        }
        Fill fill;
        if (img.type() == ImageType::Filled) {
            fill.amount = img.fillAmount();
            fill.origin = img.fillOrigin();
            fill.clockwise = img.fillClockwise();
            switch (img.fillMethod()) {
                case FillMethod::Horizontal: fill.kind = Fill::Kind::Horizontal; break;
                case FillMethod::Vertical: fill.kind = Fill::Kind::Vertical; break;
                default: fill.kind = Fill::Kind::Radial; break;  // 90 and 180 sweep as 360 does
            }
            // A complete straight fill is just the whole picture, so it takes the plain path.
            if (fill.kind != Fill::Kind::Radial && fill.amount >= 1.0f) fill.kind = Fill::Kind::None;
        }
        ++stats->images;
        DrawSprite(sp.get(), q, color, fill);
    }

    void DrawRawImage(const RawImage& raw, const QuadPlacement& q, Color color) {
        if (!(color.a > 0.0f)) return;
        const Rect r = raw.uvRect();
        // A raw image without a texture is plain colour, not a placeholder, and its UV rectangle
        // is already in fractions.
        const Texture* tex = raw.texture() ? raw.texture().get() : &white;
        ++stats->images;
        painter->DrawTexture(*tex, q, color, {r.x, r.y, r.width, r.height});
    }

    void DrawText(const Text& t, const CanvasRect& rect, float scale, Color color, bool shadow) {
        if (t.text().empty() || !(color.a > 0.0f)) return;
        TextStyle st;
        st.size = static_cast<float>(t.fontSize() > 0 ? t.fontSize() : 14) * scale;
        st.color = color;
        st.bold = t.bold();
        // Converts by number, so the two alignment enums must keep the same order of values.
        st.align = static_cast<TextAlign>(static_cast<int>(t.alignment()));
        st.wrap = t.horizontalOverflow() == HorizontalWrap::Wrap;
        st.richText = t.richText();
        st.truncate = t.verticalOverflow() == VerticalWrap::Truncate;
        st.lineSpacing = t.lineSpacing();
        if (!(st.size > 0.0f) || !std::isfinite(st.size)) return;
        ++stats->texts;
        if (shadow && t.richText()) painter->DrawText(WithoutColorTags(t.text()), rect, st);
        else painter->DrawText(t.text(), rect, st);
        if (t.strikethrough()) {
            // A single line is struck through its middle; longer blocks are left as they are.
            const Vector2 block = painter->MeasureText(t.text(), st.wrap ? rect.w : 0.0f, st);
            // The measured height tells one line from several: at size 20 and spacing 1, a block
            // over 32 pixels counts as more than one line.
            if (block.y <= 0 || block.y > st.size * 1.6f * std::max(1.0f, st.lineSpacing)) return;
            // Column (a % 3) and row (a / 3) of the alignment place the bar over the drawn text: 0
            // is left or top, 1 the middle, 2 right or bottom.
            const int a = static_cast<int>(st.align);
            const float x = rect.x + (rect.w - block.x) * static_cast<float>(a % 3) * 0.5f;
            const float top = a / 3 == 0 ? rect.y + rect.h : a / 3 == 1 ? rect.y + rect.h / 2 + block.y / 2 : rect.y + block.y;
            const float thick = std::max(1.0f, st.size * 0.07f);
            painter->FillRect({x, top - block.y * 0.55f - thick / 2, block.x, thick}, color);
        }
    }

    void DrawGraphic(const UIDrawItem& item, const Placed& p, Color color, Vector2 offset, bool shadow) {
        QuadPlacement q = p.quad;
        // The quad and the box move together, since images are placed by one and texts by the
        // other.
        q.centre += offset;
        CanvasRect bounds = p.bounds;
        bounds.x += offset.x;
        bounds.y += offset.y;
        Graphic* g = item.graphic;
        if (auto* sg = ComponentAs<SkeletonGraphic>(g)) {
            // Skeleton quads are in the same screen pixels as the graphic's corners.
            if (!canvasMap) return;
            const ViewMap& map = *canvasMap;
            DrawSkeletonQuads(sg->DrawQuads(color), [&](Vector3 c) { return map(Vector2{c.x + offset.x, c.y + offset.y}); });
        } else if (auto* img = ComponentAs<Image>(g)) DrawImage(*img, q, color);
        else if (auto* raw = ComponentAs<RawImage>(g)) DrawRawImage(*raw, q, color);
        else if (auto* text = ComponentAs<Text>(g)) DrawText(*text, bounds, p.scale.y, color, shadow);
    }

    bool Hidden(const Graphic& g) {
        // A mask may hide its own graphic while still clipping its children.
        if (const Mask* m = g.gameObject()->GetComponent<Mask>()) return m->enabled() && !m->showMaskGraphic();
        return false;
    }

    void DrawCanvas(Canvas& canvas, const ViewMap& map, const Camera* worldCam) {
        const bool inWorld = canvas.renderMode() == RenderMode::WorldSpace;
        if (inWorld && !worldCam) return;
        // Screen-space canvases drop the camera even when one was passed, which sends Place and
        // ClipOf down their screen-pixel branch.
        const Camera* cam = inWorld ? worldCam : nullptr;
        // Skeleton graphics on world-space canvases are not drawn yet.
        canvasMap = inWorld ? nullptr : &map;
        ++stats->canvases;
        for (const UIDrawItem& item : GraphicsInDrawingOrder(&canvas)) {
            if (!item.graphic || Hidden(*item.graphic)) continue;
            auto placed = Place(item, map, cam);
            if (!placed) continue;
            SetClip(ClipOf(item, map, cam));
            // Shadows and outlines first, behind the graphic.
            for (Shadow* s : item.graphic->gameObject()->GetComponents<Shadow>()) {
                if (!s->enabled()) continue;
                Color c = s->effectColor();
                // Lets the shadow fade with its graphic: an effect alpha of 0.5 on a graphic at
                // 0.5 gives 0.25.
                if (s->useGraphicAlpha()) c.a *= item.color.a;
                const Vector2 d{s->effectDistance().x * placed->scale.x, s->effectDistance().y * placed->scale.y};
                if (ComponentAs<Outline>(s)) {
                    // An outline is four copies, one towards each diagonal, so it costs four extra
                    // draws per graphic.
                    for (Vector2 o : {Vector2{d.x, d.y}, Vector2{d.x, -d.y}, Vector2{-d.x, d.y}, Vector2{-d.x, -d.y}})
                        DrawGraphic(item, *placed, c, o, true);
                } else {
                    DrawGraphic(item, *placed, c, d, true);
                }
            }
            DrawGraphic(item, *placed, item.color, {0.0f, 0.0f}, false);
        }
        // The last item's clip must not carry over into the next canvas.
        SetClip(std::nullopt);
    }

    // The map of the canvas being drawn, set by DrawCanvas before its items; null makes
    // DrawGraphic leave skeleton graphics out.
    const ViewMap* canvasMap = nullptr;

    void Begin(Painter& p, RenderStats& s) {
        ++frameSerial;
        painter = &p;
        stats = &s;
        s = RenderStats{};
        // Both sides are reset by hand: the new painter may hold a clip of its own, and SetClip
        // would skip the call when the remembered clip is already empty.
        clip.reset();
        p.ResetClip();
    }
    void End() {
        SetClip(std::nullopt);
        painter = nullptr;
    }
};

SceneRenderer::SceneRenderer() : m_impl(std::make_unique<Impl>()) {}
SceneRenderer::~SceneRenderer() = default;


Camera* SceneRenderer::WorldCamera() {
    if (!Engine::CurrentOrNull()) return nullptr;
    // A main camera that renders into a texture is passed over, as its picture does not belong on
    // the screen.
    if (Camera* m = Camera::main(); m && !m->targetTexture()) return m;
    for (Camera* c : Camera::allCameras())
        if (!c->targetTexture()) return c;
    return nullptr;
}

void SceneRenderer::DrawFrame(Painter& painter) {
    Impl& m = *m_impl;
    m.Begin(painter, m_stats);
    if (!Engine::CurrentOrNull()) {
        painter.Clear(Color::black());
        m.End();
        return;
    }
    const ViewMap map = MapBetween(ScreenSize(), painter.canvasSize());
    Camera* cam = WorldCamera();
    painter.Clear(cam ? Opaque(cam->backgroundColor()) : Color::black());
    if (cam) m.DrawWorld(*cam, map);
    // The canvases come after the world so that they cover it; `cam` may be null, in which case
    // world-space canvases are skipped.
    if (UISystem* ui = UISystem::Current())
        for (Canvas* c : ui->CanvasesInDrawOrder())
            if (!c->drawsOffScreen()) m.DrawCanvas(*c, map, cam);
    m.End();
}

void SceneRenderer::DrawCamera(Painter& painter, const Camera& camera, bool withCameraCanvases) {
    Impl& m = *m_impl;
    m.Begin(painter, m_stats);
    // The background keeps its alpha here, unlike in DrawFrame, so a render target can have a
    // transparent background.
    painter.Clear(camera.backgroundColor());
    if (!Engine::CurrentOrNull()) {
        m.End();
        return;
    }
    // The world is measured in the camera's own pixels, whereas the canvases below use screen
    // pixels; the two maps differ when the target is not the size of the screen.
    const Vector2 view{static_cast<float>(camera.pixelWidth()), static_cast<float>(camera.pixelHeight())};
    m.DrawWorld(camera, MapBetween(view, painter.canvasSize()));
    if (UISystem* ui = UISystem::Current()) {
        // Canvas coordinates are screen pixels: scale them onto the target.
        const ViewMap screenToCanvas = MapBetween(ScreenSize(), painter.canvasSize());
        for (Canvas* c : ui->CanvasesInDrawOrder()) {
            // Overlay and world-space canvases are left out of a camera's picture.
            if (c->renderMode() != RenderMode::ScreenSpaceCamera) continue;
            const Camera* bound = c->worldCamera();
            if (bound == &camera || (!bound && withCameraCanvases)) m.DrawCanvas(*c, screenToCanvas, &camera);
        }
    }
    m.End();
}

}  // namespace engine
