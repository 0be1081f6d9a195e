// The scene renderer, the drawing system, the desktop player and capture.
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
#include "engine/render/painter_raster.h"
#include "engine/text/text.h"
#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_component.h"
#include "engine/ui/ui.h"
#include "engine/world/world.h"

namespace engine {

namespace {

// Maps view pixels (screen or render-target pixels, origin bottom-left) to
// the painter's canvas.
struct ViewMap {
    Vector2 k{1.0f, 1.0f};
    Vector2 operator()(Vector2 p) const { return {p.x * k.x, p.y * k.y}; }
    CanvasRect operator()(const Rect& r) const { return {r.x * k.x, r.y * k.y, r.width * k.x, r.height * k.y}; }
};

ViewMap MapBetween(Vector2 view, Vector2 canvas) {
    ViewMap m;
    if (view.x > 0 && view.y > 0) m.k = {canvas.x / view.x, canvas.y / view.y};
    return m;
}

bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

float NormalisedDegrees(float deg) {
    if (!std::isfinite(deg)) return 0.0f;
    deg = std::fmod(deg, 360.0f);
    if (deg > 180.0f) deg -= 360.0f;
    if (deg <= -180.0f) deg += 360.0f;
    if (std::fabs(deg) < 1e-3f) deg = 0.0f;
    return deg;
}

// Keeps rotations within (-90, 90]: a half turn is the same quad mirrored
// on both axes, and an unrotated quad takes the painter's fast path.
QuadPlacement Canonical(QuadPlacement q) {
    q.rotation = NormalisedDegrees(q.rotation);
    if (q.rotation > 90.0f) {
        q.rotation -= 180.0f;
        q.size = -q.size;
    } else if (q.rotation <= -90.0f) {
        q.rotation += 180.0f;
        q.size = -q.size;
    }
    if (std::fabs(q.rotation) < 1e-3f) q.rotation = 0.0f;
    return q;
}

// The quad through four projected corners (bottom-left, top-left, top-right,
// bottom-right of the picture); a mirrored picture gets a negative height.
std::optional<QuadPlacement> QuadFromCorners(Vector2 bl, Vector2 tl, Vector2 tr, Vector2 br) {
    if (!Finite(bl) || !Finite(tl) || !Finite(tr) || !Finite(br)) return std::nullopt;
    const Vector2 ex = br - bl, ey = tl - bl;
    const float w = ex.magnitude(), h = ey.magnitude();
    if (!(w > 1e-4f) || !(h > 1e-4f)) return std::nullopt;
    const float cross = ex.x * ey.y - ex.y * ey.x;
    QuadPlacement q;
    q.centre = (bl + tr) * 0.5f;
    q.size = {w, cross < 0.0f ? -h : h};
    q.rotation = static_cast<float>(std::atan2(ex.y, ex.x) * 180.0 / std::numbers::pi);
    return Canonical(q);
}

CanvasRect BoundsOf(const Vector2* p, size_t n) {
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (size_t i = 1; i < n; ++i) {
        x0 = std::min(x0, p[i].x), x1 = std::max(x1, p[i].x);
        y0 = std::min(y0, p[i].y), y1 = std::max(y1, p[i].y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

std::optional<CanvasRect> Intersect(const std::optional<CanvasRect>& a, const CanvasRect& b) {
    if (!a) return b;
    float x0 = std::max(a->x, b.x), y0 = std::max(a->y, b.y);
    float x1 = std::min(a->x + a->w, b.x + b.w), y1 = std::min(a->y + a->h, b.y + b.h);
    return CanvasRect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Atlas look-ups hand out "<name>(Clone)" copies; they show the same art.
std::string ArtName(const std::string& name) {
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

Color MaterialColor(const Renderer& r) {
    const auto& m = r.sharedMaterial();
    return m && m->HasProperty("_Color") ? m->color() : Color::white();
}

struct Fill {
    enum class Kind { None, Horizontal, Vertical, Radial } kind = Kind::None;
    float amount = 1.0f;
    int origin = 0;
    bool clockwise = true;
};

Vector2 ScreenSize() { return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}; }

}  // namespace

// ---------------------------------------------------------------------------
// SceneRenderer
// ---------------------------------------------------------------------------

struct SceneRenderer::Impl {
    Painter* painter = nullptr;
    RenderStats* stats = nullptr;
    Texture white{1, 1, Color::white()};
    std::optional<CanvasRect> clip;
    std::unordered_map<std::string, std::shared_ptr<Sprite>> skeletonSprites;
    const Engine* spritesOwner = nullptr;

    void SetClip(const std::optional<CanvasRect>& c) {
        if (c == clip) return;
        clip = c;
        if (c) painter->SetClip(*c);
        else painter->ResetClip();
    }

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
        uint64_t used = 0;
    };
    std::unordered_map<std::string, CachedPicture> placeholderPictures;
    uint64_t frameSerial = 0;

    const Texture& PlaceholderPicture(const std::string& name, int iw, int ih, Vector2 canvas) {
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
        const Vector2 canvas{static_cast<float>(iw) / s, static_cast<float>(ih) / s};
        const Texture& pic = PlaceholderPicture(name, iw, ih, canvas);
        // Whole target pixels, so the copy is exact. The box is symmetric and
        // its label never mirrors, so a mirrored quad shows the same picture.
        const Vector2 topLeft = painter->CanvasToTarget({q.centre.x - w / 2.0f, q.centre.y + h / 2.0f});
        const float x0 = std::round(topLeft.x), y0 = std::round(topLeft.y);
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
                CanvasRect band{q.centre.x - w, fill.origin == 1 ? bottom + h - shown : bottom, 2.0f * w, shown};
                auto saved = clip;
                SetClip(Intersect(saved, band));
                p.DrawTexture(tex, q, tint, uv);
                SetClip(saved);
                break;
            }
        }
    }

    // A sprite (null: a plain quad of the tint) in a quad of canvas pixels.
    void DrawSprite(const Sprite* sprite, const QuadPlacement& q, Color tint, const Fill& fill = {}) {
        if (!(tint.a > 0.0f)) return;
        if (fill.kind != Fill::Kind::None && !(fill.amount > 0.0f)) return;
        const Texture* tex = nullptr;
        UVRect uv;
        std::string label;
        if (!sprite) {
            tex = &white;
        } else {
            label = ArtName(sprite->name);
            if (!IsMissingSpriteName(label)) {
                if (sprite->texture) {
                    tex = sprite->texture.get();
                    const float tw = static_cast<float>(tex->width()), th = static_cast<float>(tex->height());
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
        const float pxPerUnit = static_cast<float>(cam.pixelHeight()) / (2.0f * cam.orthographicSize()) * map.k.y;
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
    static bool InDepth(const Camera& cam, Vector3 world) {
        const float d = cam.WorldToScreenPoint(world).z;
        return std::isfinite(d) && d >= cam.nearClipPlane() && d <= cam.farClipPlane();
    }

    void DrawWorldSprite(const SpriteRenderer& sr, const Camera& cam, const ViewMap& map) {
        if (!sr.sprite() || !InDepth(cam, sr.transform()->position())) return;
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
        const int anchor = static_cast<int>(tm.anchor());
        const float col = static_cast<float>(anchor % 3) * 0.5f, row = static_cast<float>(anchor / 3) * 0.5f;
        CanvasRect rect{at.x - block.x * col, at.y - block.y * (1.0f - row), block.x, block.y};
        ++stats->texts;
        painter->DrawText(tm.text(), rect, st);
    }

    std::shared_ptr<Sprite> SkeletonSprite(const std::string& name) {
        const Engine* e = Engine::CurrentOrNull();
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
            DrawSprite(sq.sprite ? sq.sprite.get() : SkeletonSprite(sq.spriteName).get(), *q, sq.color);
        }
    }

    // ---- UI -----------------------------------------------------------------

    struct Placed {
        QuadPlacement quad;
        CanvasRect bounds;
        Vector2 scale{1.0f, 1.0f};  // canvas pixels per unit of the graphic's own rect
    };

    // Overlay canvases are in screen pixels; world-space ones are seen
    // through the world camera.
    std::optional<Placed> Place(const UIDrawItem& item, const ViewMap& map, const Camera* worldCam) {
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
        p.scale = {own.width > 0 ? std::fabs(p.quad.size.x) / own.width : std::fabs(map.k.x),
                   own.height > 0 ? std::fabs(p.quad.size.y) / own.height : std::fabs(map.k.y)};
        return p;
    }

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
            if (fill.kind != Fill::Kind::Radial && fill.amount >= 1.0f) fill.kind = Fill::Kind::None;
        }
        ++stats->images;
        DrawSprite(sp.get(), q, color, fill);
    }

    void DrawRawImage(const RawImage& raw, const QuadPlacement& q, Color color) {
        if (!(color.a > 0.0f)) return;
        const Rect r = raw.uvRect();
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
            if (block.y <= 0 || block.y > st.size * 1.6f * std::max(1.0f, st.lineSpacing)) return;
            const int a = static_cast<int>(st.align);
            const float x = rect.x + (rect.w - block.x) * static_cast<float>(a % 3) * 0.5f;
            const float top = a / 3 == 0 ? rect.y + rect.h : a / 3 == 1 ? rect.y + rect.h / 2 + block.y / 2 : rect.y + block.y;
            const float thick = std::max(1.0f, st.size * 0.07f);
            painter->FillRect({x, top - block.y * 0.55f - thick / 2, block.x, thick}, color);
        }
    }

    void DrawGraphic(const UIDrawItem& item, const Placed& p, Color color, Vector2 offset, bool shadow) {
        QuadPlacement q = p.quad;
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
                if (s->useGraphicAlpha()) c.a *= item.color.a;
                const Vector2 d{s->effectDistance().x * placed->scale.x, s->effectDistance().y * placed->scale.y};
                if (ComponentAs<Outline>(s)) {
                    for (Vector2 o : {Vector2{d.x, d.y}, Vector2{d.x, -d.y}, Vector2{-d.x, d.y}, Vector2{-d.x, -d.y}})
                        DrawGraphic(item, *placed, c, o, true);
                } else {
                    DrawGraphic(item, *placed, c, d, true);
                }
            }
            DrawGraphic(item, *placed, item.color, {0.0f, 0.0f}, false);
        }
        SetClip(std::nullopt);
    }

    const ViewMap* canvasMap = nullptr;

    void Begin(Painter& p, RenderStats& s) {
        ++frameSerial;
        painter = &p;
        stats = &s;
        s = RenderStats{};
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
    if (UISystem* ui = UISystem::Current())
        for (Canvas* c : ui->CanvasesInDrawOrder())
            if (!c->drawsOffScreen()) m.DrawCanvas(*c, map, cam);
    m.End();
}

void SceneRenderer::DrawCamera(Painter& painter, const Camera& camera, bool withCameraCanvases) {
    Impl& m = *m_impl;
    m.Begin(painter, m_stats);
    painter.Clear(camera.backgroundColor());
    if (!Engine::CurrentOrNull()) {
        m.End();
        return;
    }
    const Vector2 view{static_cast<float>(camera.pixelWidth()), static_cast<float>(camera.pixelHeight())};
    m.DrawWorld(camera, MapBetween(view, painter.canvasSize()));
    if (UISystem* ui = UISystem::Current()) {
        // Canvas coordinates are screen pixels: scale them onto the target.
        const ViewMap screenToCanvas = MapBetween(ScreenSize(), painter.canvasSize());
        for (Canvas* c : ui->CanvasesInDrawOrder()) {
            if (c->renderMode() != RenderMode::ScreenSpaceCamera) continue;
            const Camera* bound = c->worldCamera();
            if (bound == &camera || (!bound && withCameraCanvases)) m.DrawCanvas(*c, screenToCanvas, &camera);
        }
    }
    m.End();
}

// ---------------------------------------------------------------------------
// RenderSystem
// ---------------------------------------------------------------------------

namespace {

RenderSystem* g_render = nullptr;
const Engine* g_renderOwner = nullptr;

Painter& Measurer() {
    static Painter p(1, 1);
    return p;
}

}  // namespace

RenderSystem::RenderSystem() {
    g_render = this;
    g_renderOwner = Engine::CurrentOrNull();
    Camera::SetRenderHook([](Camera& camera, RenderTarget& target) {
        if (RenderSystem* r = RenderSystem::Current()) r->RenderCamera(camera, target);
    });
    // Layouts size texts with the metrics they are drawn with.
    Text::SetMeasure([](const Text& t, float wrapWidth) -> Vector2 {
        TextStyle st;
        st.size = static_cast<float>(t.fontSize() > 0 ? t.fontSize() : 14);
        st.bold = t.bold();
        st.richText = t.richText();
        st.lineSpacing = t.lineSpacing();
        st.wrap = wrapWidth > 0.0f;
        return Measurer().MeasureText(t.text(), wrapWidth, st);
    });
}

RenderSystem::~RenderSystem() {
    if (g_render == this) {
        g_render = nullptr;
        g_renderOwner = nullptr;
    }
}

RenderSystem* RenderSystem::Current() {
    Engine* e = Engine::CurrentOrNull();
    if (!e) return nullptr;
    if (g_render && g_renderOwner == e) return g_render;
    g_render = e->system<RenderSystem>();
    g_renderOwner = g_render ? e : nullptr;
    return g_render;
}

void RenderSystem::OnPhase(Phase phase) {
    if (phase != Phase::Draw || !m_window) return;
    Present();
    PumpWindowEvents();
    if (m_interval > 0.0) {
        using Clock = std::chrono::steady_clock;
        const double now = std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
        double next = m_lastPresent < 0 ? now : m_lastPresent + m_interval;
        // Far behind (a slow frame, a pause): start counting afresh.
        if (next < now - m_interval) next = now;
        if (next > now) std::this_thread::sleep_for(std::chrono::duration<double>(next - now));
        m_lastPresent = next;
    }
}

void RenderSystem::Present() {
    Painter& p = m_window->painter();
    m_renderer.DrawFrame(p);
    m_window->Present();
    ++m_presented;
}

void RenderSystem::AttachWindow(Window* window) {
    m_window = window;
    m_lastPresent = -1.0;
    m_textInput = false;
}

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
                if (!ev.repeat) e->PostInput({InputEventType::KeyDown, {}, ev.key});
                break;
            case WindowEvent::Type::KeyUp: e->PostInput({InputEventType::KeyUp, {}, ev.key}); break;
            case WindowEvent::Type::Text: e->PostInput({InputEventType::Text, {}, ev.text}); break;
            case WindowEvent::Type::Quit:
                if (!Application::quitRequested()) Application::Quit();
                break;
            default: break;
        }
        if (m_onEvent) m_onEvent(ev);
    }
    // The keyboard delivers text only while an input field is being edited.
    UISystem* ui = UISystem::Current();
    const bool want = ui && ui->focusedInput();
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

[[maybe_unused]] const bool s_shotDir = [] {
    Config::Define(kShotDirSetting, ".",
                   "folder that screenshots with a relative name go under (shot NAME.png); made when missing", false,
                   Config::Kind::Text);
    return true;
}();

// `path` is `folder` or lies under it; both already resolved.
bool IsInside(const std::filesystem::path& path, const std::filesystem::path& folder) {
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
    place.shotDir = fs::weakly_canonical(fs::absolute(dir.empty() ? "." : dir, dirError), dirError);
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
    if (!EqualsIgnoreCase(ext, ".png") || file.stem().empty())
        return "a screenshot's name ends in .png, not '" + path + "'";
    const std::optional<ShotPlace> place = ResolveShot(file);
    if (!place) return "cannot resolve the screenshot's path " + path;
    if (!file.is_absolute() && !IsInside(place->target, place->shotDir))
        return "a screenshot's relative name stays under " + std::string(kShotDirSetting) + " (" +
               place->shotDir.string() + "), not '" + path + "'";
    if (IsInside(place->target, place->saves))
        return "a screenshot cannot go into the save folder (" + place->saves.string() + ")";
    if (std::error_code ec; fs::exists(place->target, ec) && !fs::is_regular_file(place->target, ec))
        return path + " exists and is not a file";
    target = place->target;
    return "";
}

// Draws the screen into `picture` (kept by the caller, so repeated shots
// reuse one 1080 x 1920 buffer) and writes it as PNG; parent folders are made.
bool WriteShot(SceneRenderer& renderer, Texture& picture, const std::string& path, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        Warn("render: " + why);
        return false;
    };
    std::filesystem::path target;
    if (std::string refusal = ShotRefusal(path, target); !refusal.empty()) return fail(refusal);
    std::error_code ec;
    std::filesystem::create_directories(target.parent_path(), ec);
    constexpr int kWidth = 1080, kHeight = 1920;
    if (picture.width() != kWidth || picture.height() != kHeight) picture = Texture(kWidth, kHeight);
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
    width = std::clamp(width, 1, 8192);
    height = std::clamp(height, 1, 8192);
    Painter p(width, height, ScreenSize());
    DrawScreen(m_renderer, p);
    return p.ReadPixels();
}

bool RenderSystem::SaveScreenshot(const std::string& path, std::string* error) {
    Texture picture;
    return WriteShot(m_renderer, picture, path, error);
}

void RenderSystem::RenderCamera(Camera& camera, RenderTarget& target) {
    if (!target.texture || target.texture->width() != target.width() || target.texture->height() != target.height())
        target.texture = std::make_shared<Texture>(target.width(), target.height());
    if (UISystem* ui = UISystem::Current()) {
        ui->RefreshCanvases();
        ui->RebuildDirtyLayouts();
    }
    Painter p(*target.texture);
    m_renderer.DrawCamera(p, camera, &camera == Camera::main());
}

namespace {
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
    r->AttachWindow(player->m_window.get());
    DesktopPlayer* self = player.get();
    r->SetWindowEventHandler([self](const WindowEvent& ev) { self->OnEvent(ev); });
    return player;
}

DesktopPlayer::~DesktopPlayer() {
    if (Engine::CurrentOrNull() == &m_engine)
        if (RenderSystem* r = m_engine.system<RenderSystem>(); r && r->window() == m_window.get()) {
            r->AttachWindow(nullptr);
            r->SetWindowEventHandler(nullptr);
            r->SetFrameInterval(0.0);
        }
}

void DesktopPlayer::OnEvent(const WindowEvent& ev) {
    if (!m_options.followFocus) return;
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
        if (m_background) {
            m_background = false;
            m_engine.EnterForeground();
        } else {
            m_engine.SendFocus(true);
        }
    }
}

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
            first = true;
            continue;
        }
        int fps = Application::targetFrameRate();
        if (fps <= 0) fps = 60;
        r->SetFrameInterval(1.0 / fps);
        const auto now = Clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        if (first || !(dt > 0.0)) dt = 1.0 / fps;
        first = false;
        m_engine.Frame(static_cast<float>(dt));
        ++i;
    }
}

void DesktopPlayer::DriveFixed(double frameTime) {
    m_options.followFocus = false;
    if (RenderSystem* r = m_engine.system<RenderSystem>()) r->SetFrameInterval(frameTime > 0 ? frameTime : 0.0);
}

bool DisplayAvailable() {
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    if (!set("DISPLAY") && !set("WAYLAND_DISPLAY")) return false;
    auto virtualDriver = [](const char* d) { return d && (!std::strcmp(d, "dummy") || !std::strcmp(d, "offscreen")); };
    if (virtualDriver(std::getenv("SDL_VIDEODRIVER"))) return false;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    const bool ok = !virtualDriver(SDL_GetCurrentVideoDriver()) && SDL_GetCurrentVideoDriver() != nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return ok;
}

// ---------------------------------------------------------------------------
// Capture
// ---------------------------------------------------------------------------

namespace {
std::shared_ptr<RenderTarget>& ActiveSlot() {
    static std::shared_ptr<RenderTarget> active;
    return active;
}
}  // namespace

std::shared_ptr<RenderTarget> RenderTextures::Create(int width, int height, int depthBits) {
    auto t = RenderTarget::Create(width, height, depthBits);
    t->texture = std::make_shared<Texture>(t->width(), t->height());
    return t;
}

void RenderTextures::SetActive(std::shared_ptr<RenderTarget> target) { ActiveSlot() = std::move(target); }
const std::shared_ptr<RenderTarget>& RenderTextures::active() { return ActiveSlot(); }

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
        screen = r->Capture(Screen::width(), Screen::height());
        src = &screen;
    }
    if (!std::isfinite(source.x) || !std::isfinite(source.y) || !std::isfinite(source.width) ||
        !std::isfinite(source.height) || dest.empty() || src->empty()) {
        Warn("render: ReadPixels with an empty picture or a bad rectangle");
        return false;
    }
    int sx = static_cast<int>(std::floor(source.x)), sy = static_cast<int>(std::floor(source.y));
    int w = static_cast<int>(std::lround(source.width)), h = static_cast<int>(std::lround(source.height));
    // Clip against both pictures.
    int dx = destX, dy = destY;
    if (sx < 0) { w += sx; dx -= sx; sx = 0; }
    if (sy < 0) { h += sy; dy -= sy; sy = 0; }
    if (dx < 0) { w += dx; sx -= dx; dx = 0; }
    if (dy < 0) { h += dy; sy -= dy; dy = 0; }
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
        const uint32_t* from = s.px.data() + static_cast<size_t>(s.h - 1 - (sy + row)) * s.w + sx;
        uint32_t* to = d.px.data() + static_cast<size_t>(d.h - 1 - (dy + row)) * d.w + dx;
        std::memcpy(to, from, static_cast<size_t>(w) * sizeof(uint32_t));
    }
    d.Touch();
    return true;
}

void RenderTextures::Apply(Texture& texture) { texture.impl().Touch(); }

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

std::string WriteShareImage(const Texture& picture, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        Warn("render: " + why);
        return std::string();
    };
    if (!Engine::CurrentOrNull()) return fail("a share image needs a running engine");
    if (picture.empty()) return fail("the share image is empty");
    Texture opaque = picture;
    Texture::Impl& t = opaque.impl();
    for (uint32_t& p : t.px) p |= 0xFF000000u;
    t.Touch();
    std::vector<uint8_t> png = opaque.EncodePNG();
    if (png.empty()) return fail("cannot encode the share image");
    const std::string path = Application::persistentDataPath() + "/ShareImage.png";
    std::string why;
    if (!files::WriteAllAtomic(path, std::string(png.begin(), png.end()), &why))
        return fail("cannot write " + path + (why.empty() ? "" : ": " + why));
    return path;
}

}  // namespace engine
