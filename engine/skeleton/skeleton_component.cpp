/*
 * Turns named skeleton data into posed skeletons, and posed skeletons into world-space quads for a
 * drawing layer. A host resolves its data through a per-engine cache, builds one Skeleton from it
 * and resets that object in place on later builds. SkeletonAnimation and SkeletonGraphic are thin
 * components over this shared host: Awake builds if nothing has done so yet, and Update advances
 * by the frame time. Asking for the skeleton before Awake also builds it, and Awake then leaves it
 * alone. Drawing and reading the current animation name do not build; without a skeleton they give
 * an empty result.
 */
#include "engine/skeleton/skeleton_component.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/math/mathf.h"

namespace engine {

namespace {

// Loaded skeleton data of one engine. Living in an engine system ties the
// cache to that engine's lifetime: a later engine (the next test) starts empty.
class SkeletonAssetCache final : public EngineSystem {
public:
    // Keyed by the exact name passed to Load. The map shares ownership, so an entry stays loaded
    // even when no component uses it.
    std::map<std::string, std::shared_ptr<const SkeletonData>> loaded;
};
// The comma expression registers the factory during static initialisation and yields true; the
// constant exists only to give that call a place to run.
[[maybe_unused]] const bool kCacheRegistered =
    (RegisterSystemFactory(300, [] { return std::unique_ptr<EngineSystem>(new SkeletonAssetCache()); }), true);

// Null when no engine is current. Callers must allow for that: Load then works uncached and
// IsCached answers false.
SkeletonAssetCache* CurrentCache() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->system<SkeletonAssetCache>() : nullptr;
}

bool IsFinite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
bool IsFinite(Color c) { return std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b) && std::isfinite(c.a); }

Vector2 XY(Vector3 v) { return {v.x, v.y}; }

}  // namespace

// ---- SkeletonAssets ------------------------------------------------------------

std::shared_ptr<const SkeletonData> SkeletonAssets::Load(const std::string& name) {
    if (name.empty()) {
        Debug::LogError("Skeleton data requested without a name");
        return nullptr;
    }
    SkeletonAssetCache* cache = CurrentCache();
    if (cache)
        if (auto it = cache->loaded.find(name); it != cache->loaded.end()) return it->second;
    // The name comes without its extension, which is passed separately: "hero" is looked up as
    // Skeletons/hero with .json.
    const std::string path = "Skeletons/" + name;
    auto file = Resources::FindFile(path, {".json"});
    if (!file) {
        Debug::LogError("Skeleton data '" + name + "' not found (" + path + ".json)");
        return nullptr;
    }
    std::string error;
    auto data = SkeletonData::FromFile(*file, &error);
    if (!data) {
        Debug::LogError("Skeleton data '" + name + "' is unreadable: " + error);
        return nullptr;
    }
    // Failures are not cached: each request that fails says so in the log.
    if (cache) cache->loaded[name] = data;
    return data;
}

// Only looks and does not load. A name whose load failed still answers false.
bool SkeletonAssets::IsCached(const std::string& name) {
    SkeletonAssetCache* cache = CurrentCache();
    return cache && cache->loaded.count(name) != 0;
}

// A new name also drops the data resolved earlier, because ResolveData returns early whenever data
// is set. A value that is neither null nor a string is reported and leaves v as it was.
void FieldTraits<SkeletonDataRef>::Read(SkeletonDataRef& v, const Json& j, LoadContext& ctx) {
    // Resolved when the component is created: templates never load data they do not use.
    if (j.is_null()) v = {};
    else if (j.is_string()) v = {j.get<std::string>(), nullptr};
    else detail::WrongShape(ctx, j, "a skeleton name");
}

// ---- SkeletonHost --------------------------------------------------------------

SkeletonHost::~SkeletonHost() = default;

std::string SkeletonHost::Describe() const {
    const Component* c = hostComponent();
    return c->typeName() + " on '" + (c->gameObject() ? c->name() : std::string("?")) + "'";
}

// Data already present wins over the name, so data handed in directly needs no lookup. A failed
// load is tried again on the next build, but this warning stays silent until SetSkeletonData
// resets the flag; Load still logs its own error each time.
bool SkeletonHost::ResolveData() {
    if (m_data.data) return true;
    if (m_data.name.empty()) return false;
    m_data.data = SkeletonAssets::Load(m_data.name);
    if (!m_data.data && !m_missingLogged) {
        Debug::LogWarning(Describe() + ": no skeleton data '" + m_data.name + "'; it stays empty and draws nothing");
        m_missingLogged = true;
    }
    return m_data.data != nullptr;
}

// The null pointer forces ResolveData to look the name up, so the reference must be replaced
// before Build runs.
void SkeletonHost::SetSkeletonData(const std::string& name) {
    m_data = {name, nullptr};
    m_missingLogged = false;
    Build();
}

// Null clears the name as well, so ResolveData cannot bring the old data back and Build falls
// through to the empty skeleton. Data given here is not entered in the cache.
void SkeletonHost::SetSkeletonData(std::shared_ptr<const SkeletonData> data) {
    if (!data) Debug::LogWarning(Describe() + ": skeleton data set to none; it stays empty and draws nothing");
    m_data = {data ? data->GetName() : std::string(), data};
    m_missingLogged = false;
    Build();
}

// With overwrite false, a skeleton built earlier keeps its tracks and listeners, which matters
// when other code reached it before Awake.
void SkeletonHost::Initialize(bool overwrite) {
    if (m_skeleton && !overwrite) return;
    Build();
}

void SkeletonHost::Build() {
    const bool hasData = ResolveData();
    std::shared_ptr<const SkeletonData> data = hasData ? m_data.data : SkeletonData::Empty();
    // Data is compared by pointer, not by name. An existing Skeleton is reused in both other
    // branches, which keeps references returned by skeleton() valid.
    if (!m_skeleton) m_skeleton = std::make_unique<Skeleton>(data);
    else if (m_skeleton->GetDataPtr() != data) m_skeleton->SetData(data);
    else m_skeleton->Reinitialize();

    // A fresh state, as a newly built one would be: code that listens
    // subscribes again after re-initialising.
    SkeletonAnimationState& st = m_skeleton->GetState();
    st.Start.Clear();
    st.Complete.Clear();
    st.End.Clear();
    // This is the state's own time scale, separate from m_timeScale, which survives a rebuild and
    // is applied in Advance.
    st.SetTimeScale(1.0f);
    // Stopping here avoids extra errors about a skin or animation that could not be found in empty
    // data anyway.
    if (!hasData) return;

    // An unknown skin is logged and skipped without ending the build, so the starting animation
    // below still gets its turn.
    if (!m_initialSkin.empty()) {
        if (data->FindSkin(m_initialSkin)) m_skeleton->SetSkin(m_initialSkin);
        else Debug::LogError(Describe() + ": skeleton '" + data->GetName() + "' has no skin '" + m_initialSkin +
                             "'; showing the default skin");
    }
    if (!m_startingAnimation.empty()) {
        if (data->HasAnimation(m_startingAnimation)) st.SetAnimation(0, m_startingAnimation, m_startingLoop);
        else Debug::LogError(Describe() + ": skeleton '" + data->GetName() + "' has no animation '" +
                             m_startingAnimation + "'; nothing plays");
    }
    // Posed at once without advancing: the start event fires on the first
    // frame, after game code had its creation step to subscribe.
    m_skeleton->ApplyAnimationState();
}

void SkeletonHost::SetTimeScale(float scale) {
    // NaN needs the isfinite test because NaN < 0 is false. A rejected value leaves the previous
    // scale in force.
    if (!std::isfinite(scale) || scale < 0.0f) {
        Debug::LogWarning(Describe() + ": time scale " + std::to_string(scale) + " ignored (must be 0 or more)");
        return;
    }
    m_timeScale = scale;
}

// Build sets m_skeleton even when no data resolves, so the dereference holds.
Skeleton& SkeletonHost::skeleton() {
    if (!m_skeleton) Build();
    return *m_skeleton;
}

// Even const access may build, so a plain query such as FindBoneWorldPosition can load a file,
// write to the log and start the initial animation.
const Skeleton& SkeletonHost::skeleton() const {
    return const_cast<SkeletonHost*>(this)->skeleton();
}

std::string SkeletonHost::currentAnimation() const {
    return m_skeleton ? m_skeleton->GetState().GetCurrentAnimationName(0) : std::string();
}

void SkeletonHost::Advance(float deltaSeconds) {
    // A bad delta counts as zero instead of returning early, so the pose is still applied. A delta
    // of 0.02 at time scale 0.5 advances by 0.01.
    if (!std::isfinite(deltaSeconds) || deltaSeconds < 0.0f) deltaSeconds = 0.0f;
    Skeleton& s = skeleton();
    const float dt = deltaSeconds * m_timeScale;
    // Frozen: no time passes and no events fire, but the pose is still the
    // state's, like any other frame.
    if (dt > 0.0f) s.Update(dt);
    else s.ApplyAnimationState();
}

// The unit scale is applied before the transform: at scale 0.01, point (100, 50) becomes local (1,
// 0.5, 0). Zero z keeps the skeleton in the host's local plane.
Vector3 SkeletonHost::SkeletonToWorld(Vector2 p) const {
    const float s = skeletonScale();
    return hostComponent()->transform()->TransformPoint(Vector3(p.x * s, p.y * s, 0.0f));
}

// The local z is dropped, so a point off the host's plane maps to the spot it projects onto along
// local z.
Vector2 SkeletonHost::WorldToSkeleton(Vector3 worldPoint) const {
    const float s = skeletonScale();
    if (s == 0.0f) return {};
    Vector3 local = hostComponent()->transform()->InverseTransformPoint(worldPoint);
    Vector2 out{local.x / s, local.y / s};
    // Dividing by a tiny scale can still overflow, so the result is checked as well as the
    // divisor.
    return IsFinite(out) ? out : Vector2{};
}

std::optional<Vector3> SkeletonHost::FindBoneWorldPosition(const std::string& boneName) const {
    const Bone* bone = skeleton().FindBone(boneName);
    if (!bone) return std::nullopt;
    return SkeletonToWorld(bone->GetSkeletonPosition());
}

Vector3 SkeletonHost::BoneWorldPosition(const std::string& boneName) const {
    if (auto p = FindBoneWorldPosition(boneName)) return *p;
    Debug::LogError(Describe() + ": no bone '" + boneName + "' in skeleton '" + skeleton().GetData().GetName() +
                    "'; using the object's position");
    return hostComponent()->transform()->position();
}

bool SkeletonHost::SetBoneWorldPosition(const std::string& boneName, Vector3 worldPoint) {
    Bone* bone = skeleton().FindBone(boneName);
    if (!bone) {
        Debug::LogError(Describe() + ": no bone '" + boneName + "' in skeleton '" + skeleton().GetData().GetName() +
                        "' to move");
        return false;
    }
    bone->SetSkeletonPosition(WorldToSkeleton(worldPoint));
    return true;
}

void SkeletonHost::BindSprite(std::shared_ptr<Sprite> sprite) {
    if (!sprite) return;
    // A later sprite of the same name replaces the earlier one. Reading the name here is fine:
    // std::move is only a cast, and the pointer is emptied inside the assignment, after the key is
    // evaluated.
    m_sprites[sprite->name] = std::move(sprite);
}

// The quads hold raw pointers to slots, attachments, bindings and meshes, so use them before the
// skeleton is rebuilt or its attachments change.
std::vector<SkeletonQuad> SkeletonHost::DrawQuads(Color base) const {
    std::vector<SkeletonQuad> out;
    if (!m_skeleton || !m_data.data) return out;

    // Skeleton space to world is affine: map the origin and the unit axes once.
    const Vector3 origin = SkeletonToWorld({0.0f, 0.0f});
    // Subtracting the origin cancels the translation. For an unrotated, unscaled host at (5, 0, 0)
    // with unit scale 0.01, axisX is (0.01, 0, 0), and point (100, 0) lands at (6, 0, 0).
    const Vector3 axisX = SkeletonToWorld({1.0f, 0.0f}) - origin;
    const Vector3 axisY = SkeletonToWorld({0.0f, 1.0f}) - origin;
    auto toWorld = [&](Vector2 p) { return origin + axisX * p.x + axisY * p.y; };
    // Whether the host's own frame mirrors x, so a mirrored skeleton reads as
    // flipX rather than as a half turn.
    const bool hostMirrorsX = hostComponent()->transform()->lossyScale().x < 0.0f;

    m_skeleton->ForEachDrawSlot([&](const DrawSlot& ds) {
        const Attachment* a = ds.attachment;
        if (!a) return;
        // Only a mesh that has vertices counts as one here, and it is kept even with no width or
        // height. Any other attachment is treated as a rectangle and needs a positive size.
        const MeshGeometry* mesh = a->IsMesh() && a->GetMesh() && !a->GetMesh()->vertices.empty() ? a->GetMesh().get() : nullptr;
        const float w = a->GetWidth(), h = a->GetHeight();
        if (!mesh && (w <= 0.0f || h <= 0.0f)) return;

        const BoneTransform& p = ds.placement;
        const float rad = p.rotation / kRad2Deg;
        const float c = std::cos(rad), s = std::sin(rad);
        // The attachment's frame: rotated, then scaled along its own axes by the bone.
        auto toSkeleton = [&](Vector2 local) {
            // Scale comes before rotation so that it follows the attachment's own axes. With scale
            // (2, 1) and 90 degrees, local (1, 0) becomes (2, 0), then (0, 2), before the position
            // is added.
            const Vector2 q{local.x * p.scale.x, local.y * p.scale.y};
            return p.position + Vector2{c * q.x - s * q.y, s * q.x + c * q.y};
        };

        SkeletonQuad quad;
        quad.slot = &ds.slot;
        quad.attachment = a;
        const auto& binding = a->GetSpriteBinding();
        quad.binding = binding ? &*binding : nullptr;
        // The bound name takes precedence over the attachment's, and the lookup below uses the
        // result, so a sprite given to BindSprite must carry the bound name to be found.
        quad.spriteName = binding ? binding->sprite : a->GetSprite();
        if (auto it = m_sprites.find(quad.spriteName); it != m_sprites.end()) quad.sprite = it->second;
        quad.color = base * ds.color;

        // A bound sprite's pivot sits at the attachment's point; otherwise its centre does.
        const Vector2 pivot = binding ? binding->pivot : Vector2{0.5f, 0.5f};
        // With width 40 and pivot.x 0.25 the quad runs from -10 to 30; with the centred pivot it
        // runs from -20 to 20.
        const float x0 = -pivot.x * w, x1 = (1.0f - pivot.x) * w;
        const float y0 = -pivot.y * h, y1 = (1.0f - pivot.y) * h;
        // The edge vectors below index into this order (bottom-left, top-left, top-right,
        // bottom-right), so change them together.
        quad.corners = {toWorld(toSkeleton({x0, y0})), toWorld(toSkeleton({x0, y1})), toWorld(toSkeleton({x1, y1})),
                        toWorld(toSkeleton({x1, y0}))};
        quad.centre = toWorld(toSkeleton({(x0 + x1) * 0.5f, (y0 + y1) * 0.5f}));

        // Size, rotation and flips are measured in the xy plane only. A host tilted about x or y
        // gets a shortened size, while the corners and centre keep their z.
        const Vector2 ex = XY(quad.corners[3] - quad.corners[0]);  // along the sprite's +x
        const Vector2 ey = XY(quad.corners[1] - quad.corners[0]);  // along the sprite's +y
        quad.size = {ex.magnitude(), ey.magnitude()};
        // Two mirrorings cancel: a negative bone scale under a mirrored host is not a flip.
        quad.flipX = (p.scale.x < 0.0f) != hostMirrorsX;
        if (quad.size.x > 0.0f) {
            // A flipped quad's bottom edge points backwards, so it is reversed before the angle is
            // taken: ex (-2, 0) with flipX gives rotation 0, not 180.
            const Vector2 dir = (quad.flipX ? -ex : ex) / quad.size.x;
            // The flipY test projects ey onto the left-hand normal of dir. With dir (1, 0) and ey
            // (0, -3) the result is -3, so the sprite's top points down and y is flipped.
            quad.rotation = std::atan2(dir.y, dir.x) * kRad2Deg;
            // Whatever mirroring is left over shows on y.
            quad.flipY = (-dir.y * ey.x + dir.x * ey.y) < 0.0f;
        } else {
            // Without width in xy there is no direction to measure; rotation stays 0 and the
            // bone's scale sign decides.
            quad.flipY = p.scale.y < 0.0f;
        }

        if (mesh) {
            quad.mesh = mesh;
            quad.meshVertices.reserve(mesh->vertices.size());
            // Vertices take the same path as the corners but without the pivot offset. Their order
            // is kept, so the mesh's triangle indices still apply.
            for (const Vector2& v : mesh->vertices) quad.meshVertices.push_back(toWorld(toSkeleton(v)));
        }
        out.push_back(std::move(quad));
    });
    return out;
}

SkeletonHost* SkeletonHostOf(const GameObject* object) {
    if (!object) return nullptr;
    // Derived types match too, and the first match in component order wins.
    for (Component* c : object->components()) {
        // The cast goes through the concrete class because SkeletonHost is a separate base
        // unrelated to Component; the return then converts to the host part of the object.
        if (c->GetType().IsA(SkeletonAnimation::StaticType())) return static_cast<SkeletonAnimation*>(c);
        if (c->GetType().IsA(SkeletonGraphic::StaticType())) return static_cast<SkeletonGraphic*>(c);
    }
    return nullptr;
}

// ---- SkeletonAnimation -----------------------------------------------------------

ENGINE_REGISTER(SkeletonAnimation) { SkeletonAnimation::DeclareFields(t); }

void SkeletonAnimation::DeclareFields(TypeBuilder<SkeletonAnimation>& t) {
    DeclareHostFields(t);
    // Loaded values go through the setters, so they meet the same finite checks as values set from
    // code.
    t.Property<Color>("color", [](const SkeletonAnimation& c) { return c.m_color; },
                      [](SkeletonAnimation& c, Color v) { c.SetColor(v); });
    t.Property<float>("skeletonScale", [](const SkeletonAnimation& c) { return c.m_skeletonScale; },
                      [](SkeletonAnimation& c, float v) { c.SetSkeletonScale(v); });
}

void SkeletonAnimation::SetColor(Color c) {
    // One non-finite channel rejects the whole colour, silently, and the old one stays.
    if (IsFinite(c)) m_color = c;
}

void SkeletonAnimation::SetSkeletonScale(float scale) {
    // Zero and negative values pass. Zero collapses the drawing to a point and makes
    // WorldToSkeleton return the origin.
    if (std::isfinite(scale)) m_skeletonScale = scale;
}

// Mesh vertices are included because they may reach beyond the quad's corners. The quads are
// computed anew on each call.
Bounds SkeletonAnimation::bounds() const {
    std::vector<Vector3> points;
    for (const SkeletonQuad& q : DrawQuads()) {
        points.insert(points.end(), q.corners.begin(), q.corners.end());
        points.insert(points.end(), q.meshVertices.begin(), q.meshVertices.end());
    }
    if (points.empty()) return Renderer::bounds();
    return Bounds::FromPoints(points.data(), points.size());
}

void SkeletonAnimation::Awake() {
    Renderer::Awake();
    Initialize(false);
}

// Pass the unscaled frame time, since Advance multiplies by m_timeScale itself.
void SkeletonAnimation::Update() { Advance(Time::deltaTime()); }

// ---- SkeletonGraphic -------------------------------------------------------------

ENGINE_REGISTER(SkeletonGraphic) { SkeletonGraphic::DeclareFields(t); }

// Only the host's fields are added: colour is forwarded to Graphic, and the skeleton scale is
// fixed at 1.
void SkeletonGraphic::DeclareFields(TypeBuilder<SkeletonGraphic>& t) { DeclareHostFields(t); }

void SkeletonGraphic::Awake() {
    Graphic::Awake();
    Initialize(false);
}

void SkeletonGraphic::Update() { Advance(Time::deltaTime()); }

}  // namespace engine
