/*
 * Loads and shares materials, works out the order and bounds of renderers, and keeps the playback
 * state of animators and particle systems, without drawing anything itself. Named materials are
 * cached in the current WorldSystem, so renderers loading the same name share one object until one
 * asks for its own copy through material(). Scene fields arrive through registered properties that
 * call the setters, so limits kept by a setter also hold for loaded values. Particle systems only
 * advance a clock in Update(), and animators only store named flags and a state name.
 */
#include "engine/world/world_render.h"

#include <algorithm>

#include "engine/world/world_system.h"

namespace engine {

// ---- Material --------------------------------------------------------------------

Material::Material(std::string name, std::string shader) : m_name(std::move(name)), m_shader(std::move(shader)) {
    // A new material already answers HasProperty("_Color") and has a colour to draw with.
    m_colors["_Color"] = Color::white();
}

// The three maps are separate, so one name may exist as a float, a colour and a texture at once; a
// match in any of them is enough.
bool Material::HasProperty(const std::string& p) const {
    return m_floats.count(p) || m_colors.count(p) || m_textures.count(p);
}
// A missing float reads as 0, the same as a stored 0; HasProperty() tells them apart.
float Material::GetFloat(const std::string& p) const {
    auto it = m_floats.find(p);
    return it == m_floats.end() ? 0.0f : it->second;
}
// White is the fallback because multiplying by it leaves a picture unchanged.
Color Material::GetColor(const std::string& p) const {
    auto it = m_colors.find(p);
    return it == m_colors.end() ? Color::white() : it->second;
}
// Null can mean either that the name is absent or that a null texture is stored under it.
std::shared_ptr<Texture> Material::GetTexture(const std::string& p) const {
    auto it = m_textures.find(p);
    return it == m_textures.end() ? nullptr : it->second;
}

namespace {
// Applies {"shader", "color", "floats", "colors", "textures"}; wrong shapes are reported and skipped.
void ApplyMaterialJson(Material& m, const Json& j, LoadContext* ctx) {
    // Scene loading passes a context that gathers errors; Material::Named() has none, so its
    // errors go to the log.
    auto error = [&](const std::string& text) {
        if (ctx) ctx->Error("material '" + m.name() + "': " + text);
        else Debug::LogError("material '" + m.name() + "': " + text);
    };
    if (j.contains("shader")) {
        if (j["shader"].is_string()) m.SetShader(j["shader"].get<std::string>());
        else error("shader must be a text");
    }
    // Colour reads report through a context; a silent one when there is none.
    struct Quiet final : LoadContext {
        std::vector<std::string> errors;
        GameObject* ResolvePath(const std::string&) override { return nullptr; }
        GameObject* ResolveTemplate(const std::string&) override { return nullptr; }
        // Deferred work is dropped, so a field type that finishes its reading in Defer() would
        // stay incomplete if read through this context.
        void Defer(std::function<void()>) override {}
        // Kept until the end of the function, where each message is sent on with the material's
        // name in front.
        void Error(const std::string& message) override { errors.push_back(message); }
    } quiet;
    auto readColor = [&](const Json& cj, Color fallback) {
        // Starts from the fallback, which is what the caller gets back if Read() leaves c
        // untouched.
        Color c = fallback;
        FieldTraits<Color>::Read(c, cj, quiet);
        return c;
    };
    // The present colour is the fallback, so a rejected value does not reset the material to
    // white.
    if (j.contains("color")) m.SetColor(readColor(j["color"], m.color()));
    if (j.contains("floats") && j["floats"].is_object())
        for (auto it = j["floats"].begin(); it != j["floats"].end(); ++it) {
            if (it.value().is_number()) m.SetFloat(it.key(), it.value().get<float>());
            else error("float '" + it.key() + "' must be a number");
        }
    if (j.contains("colors") && j["colors"].is_object())
        for (auto it = j["colors"].begin(); it != j["colors"].end(); ++it)
            m.SetColor(it.key(), readColor(it.value(), Color::white()));
    if (j.contains("textures") && j["textures"].is_object())
        for (auto it = j["textures"].begin(); it != j["textures"].end(); ++it) {
            // Starts null and is handed to SetTexture() even when Read() reports an error.
            std::shared_ptr<Texture> t;
            FieldTraits<std::shared_ptr<Texture>>::Read(t, it.value(), quiet);
            m.SetTexture(it.key(), t);
        }
    for (const std::string& e : quiet.errors) error(e);
}
}  // namespace

// Looks in the cache first, then builds a material and lays the JSON text from Materials/ over its
// defaults. With no text, or with text that does not parse, the default material is returned and
// cached all the same, so later calls neither read nor report again while that entry stays.
std::shared_ptr<Material> Material::Named(const std::string& name) {
    WorldSystem* w = WorldSystem::Current();
    if (w) {
        auto it = w->materials.find(name);
        if (it != w->materials.end()) return it->second;
    }
    // Created before any loading, so the caller gets a usable material whatever happens below.
    auto m = std::make_shared<Material>(name);
    if (Engine::CurrentOrNull()) {
        if (auto text = Resources::LoadText("Materials/" + name)) {
            // Covers applying the values as well as parsing. If a value throws, those set before
            // it remain on the material.
            try {
                Json j = Json::parse(*text);
                if (j.is_object()) ApplyMaterialJson(*m, j, nullptr);
                else Debug::LogError("Materials/" + name + " must hold a JSON object");
            } catch (const std::exception& ex) {
                Debug::LogError("Materials/" + name + " is not valid JSON: " + ex.what());
            }
        }
    }
    // Without a WorldSystem there is nowhere to share from, and each call returns a separate
    // material.
    if (w) w->materials[name] = m;
    return m;
}

// The JSON form decides the sharing: a text gives the cached material of that name, an object
// builds a new one that never enters the cache, even if its name matches a cached one, and null
// clears the field. Any other shape is reported and leaves v as it was.
void FieldTraits<std::shared_ptr<Material>>::Read(std::shared_ptr<Material>& v, const Json& j, LoadContext& ctx) {
    if (j.is_null()) { v = nullptr; return; }
    if (j.is_string()) { v = Material::Named(j.get<std::string>()); return; }
    if (j.is_object()) {
        std::string name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "Material";
        v = std::make_shared<Material>(name);
        ApplyMaterialJson(*v, j, &ctx);
        return;
    }
    detail::WrongShape(ctx, j, "a material name or {\"name\", \"shader\", ...}");
}

// Writes the object form even for a material that came from Named(), so reading it back gives a
// separate material, not the shared one. Only the name, shader, main colour and floats are
// written.
Json FieldTraits<std::shared_ptr<Material>>::Write(const std::shared_ptr<Material>& v) {
    if (!v) return nullptr;
    Json j{{"name", v->name()}, {"shader", v->shader()}, {"color", FieldTraits<Color>::Write(v->color())}};
    if (!v->floats().empty()) j["floats"] = v->floats();
    return j;
}

// ---- Renderer ----------------------------------------------------------------------

ENGINE_REGISTER(Renderer) {
    t.Property<std::string>("sortingLayerName", [](const Renderer& r) { return r.sortingLayerName(); },
                            [](Renderer& r, std::string v) { r.SetSortingLayerName(std::move(v)); });
    t.Property<int>("sortingOrder", [](const Renderer& r) { return r.sortingOrder(); },
                    [](Renderer& r, int v) { r.SetSortingOrder(v); });
    // Goes through sharedMaterial(), because material() would make a private copy each time a
    // shared one was merely saved.
    t.Property<std::shared_ptr<Material>>("material", [](const Renderer& r) { return r.sharedMaterial(); },
                                          [](Renderer& r, std::shared_ptr<Material> m) { r.SetSharedMaterial(std::move(m)); });
    t.Property<bool>("castShadows", [](const Renderer& r) { return r.castShadows(); },
                     [](Renderer& r, bool v) { r.SetCastShadows(v); });
    t.Property<bool>("receiveShadows", [](const Renderer& r) { return r.receiveShadows(); },
                     [](Renderer& r, bool v) { r.SetReceiveShadows(v); });
}

// Dropping ownership makes the next material() call copy this one before handing it out for
// changes.
void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    m_material = std::move(m);
    m_ownsMaterial = false;
}

// The renderer treats the material as its own from here on, so material() returns this very object
// with no copy. Handing the same one to two renderers therefore leaves them sharing it. Null is
// not owned, so material() will build a default one.
void Renderer::SetMaterial(std::shared_ptr<Material> m) {
    m_material = std::move(m);
    m_ownsMaterial = m_material != nullptr;
}

std::shared_ptr<Material> Renderer::material() {
    // Copies once, on the first call: a shared "Gold" becomes this renderer's "Gold (Instance)",
    // and later calls return the same object. Other renderers keep the untouched original. With no
    // material set, the copy is made from a default one.
    if (!m_ownsMaterial || !m_material) {
        auto copy = std::make_shared<Material>(m_material ? *m_material : Material());
        copy->SetName(copy->name() + " (Instance)");
        m_material = std::move(copy);
        m_ownsMaterial = true;
    }
    return m_material;
}

// A plain renderer has no known extent, so this is a point; kinds with a shape override it.
Bounds Renderer::bounds() const { return Bounds{transform()->position(), Vector3::zero()}; }

// Returns the enabled renderers back to front, so that nearer ones paint over farther ones. The
// order uses world z, not the distance along a camera's axis.
std::vector<Renderer*> Renderer::DrawOrder() {
    struct Item {
        Renderer* r;
        float z;
    };
    std::vector<Item> items;
    if (!Engine::CurrentOrNull()) return {};
    for (Renderer* r : FindObjectsOfType<Renderer>())
        if (r->enabled()) items.push_back({r, r->transform()->position().z});
    // Stable: hierarchy order breaks ties. NaN z sorts as nearest, so it
    // cannot break the ordering.
    auto key = [](float z) { return std::isnan(z) ? -world::kInfinity : z; };
    std::stable_sort(items.begin(), items.end(), [&](const Item& a, const Item& b) {
        float za = key(a.z), zb = key(b.z);
        // Larger z goes first whatever the sorting order: z 5 with order 9 is drawn before z 0
        // with order 1. The order decides only between exactly equal z, so even a tiny difference
        // in z overrides it.
        if (za != zb) return za > zb;
        return a.r->sortingOrder() < b.r->sortingOrder();
    });
    std::vector<Renderer*> out;
    out.reserve(items.size());
    for (const Item& i : items) out.push_back(i.r);
    return out;
}

// ---- SpriteRenderer ------------------------------------------------------------------

ENGINE_REGISTER(SpriteRenderer) {
    t.Property<std::shared_ptr<Sprite>>("sprite", [](const SpriteRenderer& r) { return r.sprite(); },
                                        [](SpriteRenderer& r, std::shared_ptr<Sprite> s) { r.SetSprite(std::move(s)); });
    t.Property<Color>("color", [](const SpriteRenderer& r) { return r.color(); },
                      [](SpriteRenderer& r, Color c) { r.SetColor(c); });
    t.Property<bool>("flipX", [](const SpriteRenderer& r) { return r.flipX(); },
                     [](SpriteRenderer& r, bool v) { r.SetFlipX(v); });
    t.Property<bool>("flipY", [](const SpriteRenderer& r) { return r.flipY(); },
                     [](SpriteRenderer& r, bool v) { r.SetFlipY(v); });
}

// Corners run bottom-left, top-left, top-right, bottom-right as the unflipped picture has them. A
// flip moves the positions but not the indices, so a drawer that ties texture corners to indices
// gets the mirrored picture with no extra work.
std::array<Vector3, 4> SpriteRenderer::WorldCorners() const {
    Transform* t = transform();
    std::array<Vector3, 4> out;
    if (!m_sprite) {
        // With no sprite the four corners coincide, and bounds() becomes a point at the object.
        out.fill(t->position());
        return out;
    }
    float ppu = m_sprite->pixelsPerUnit;
    // Zero, negative, NaN and infinite densities would give useless sizes, so they fall back to
    // 100 pixels a unit. The negated test is what catches NaN.
    if (!(ppu > 0.0f) || !std::isfinite(ppu)) ppu = world::kPixelsPerUnit;
    const float w = m_sprite->rect.width / ppu, h = m_sprite->rect.height / ppu;
    // The pivot is a fraction of the size and sits at the local origin. A sprite 200 pixels wide
    // at 100 a unit is 2 units wide; pivot x 0.25 puts left at -0.5 and right at 1.5.
    float left = -m_sprite->pivot.x * w, right = left + w;
    float bottom = -m_sprite->pivot.y * h, top = bottom + h;
    // Mirrors about the pivot, not the middle: -0.5 and 1.5 become 0.5 and -1.5, so a sprite with
    // an off-centre pivot also shifts.
    if (m_flipX) { left = -left; right = -right; }
    if (m_flipY) { bottom = -bottom; top = -top; }
    out[0] = t->TransformPoint({left, bottom, 0.0f});
    out[1] = t->TransformPoint({left, top, 0.0f});
    out[2] = t->TransformPoint({right, top, 0.0f});
    out[3] = t->TransformPoint({right, bottom, 0.0f});
    return out;
}

Bounds SpriteRenderer::bounds() const {
    // Built from the transformed corners, so the box grows as a sprite turns: a 1 x 1 sprite at 45
    // degrees spans about 1.41 each way.
    auto c = WorldCorners();
    return Bounds::FromPoints(c.data(), c.size());
}

// ---- TextMesh ----------------------------------------------------------------------------

ENGINE_REGISTER(TextMesh) {
    t.Property<std::string>("text", [](const TextMesh& m) { return m.text(); },
                            [](TextMesh& m, std::string v) { m.SetText(std::move(v)); });
    t.Property<TextMeshAnchor>("anchor", [](const TextMesh& m) { return m.anchor(); },
                               [](TextMesh& m, TextMeshAnchor v) { m.SetAnchor(v); });
    t.Property<TextMeshAlignment>("alignment", [](const TextMesh& m) { return m.alignment(); },
                                  [](TextMesh& m, TextMeshAlignment v) { m.SetAlignment(v); });
    t.Property<float>("characterSize", [](const TextMesh& m) { return m.characterSize(); },
                      [](TextMesh& m, float v) { m.SetCharacterSize(v); });
    t.Property<int>("fontSize", [](const TextMesh& m) { return m.fontSize(); }, [](TextMesh& m, int v) { m.SetFontSize(v); });
    t.Property<std::string>("font", [](const TextMesh& m) { return m.font(); },
                            [](TextMesh& m, std::string v) { m.SetFont(std::move(v)); });
    t.Property<TextMeshStyle>("fontStyle", [](const TextMesh& m) { return m.fontStyle(); },
                              [](TextMesh& m, TextMeshStyle v) { m.SetFontStyle(v); });
    t.Property<bool>("richText", [](const TextMesh& m) { return m.richText(); }, [](TextMesh& m, bool v) { m.SetRichText(v); });
    t.Property<float>("lineSpacing", [](const TextMesh& m) { return m.lineSpacing(); },
                      [](TextMesh& m, float v) { m.SetLineSpacing(v); });
    t.Property<Color>("color", [](const TextMesh& m) { return m.color(); }, [](TextMesh& m, Color c) { m.SetColor(c); });
}

void TextMesh::SetCharacterSize(float s) {
    if (std::isfinite(s)) m_characterSize = s < 0.0f ? 0.0f : s;
}

// ---- Animator ----------------------------------------------------------------------------

void FieldTraits<AnimatorBools>::Read(AnimatorBools& v, const Json& j, LoadContext& ctx) {
    if (!j.is_object()) { detail::WrongShape(ctx, j, "{\"name\": true or false, ...}"); return; }
    // Merges into v: names absent from the JSON keep their values, and an entry of the wrong type
    // is reported without stopping the rest.
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.value().is_boolean()) v.values[it.key()] = it.value().get<bool>();
        else detail::WrongShape(ctx, it.value(), ("true or false for '" + it.key() + "'").c_str());
    }
}

Json FieldTraits<AnimatorBools>::Write(const AnimatorBools& v) {
    // Starts as an object because a default Json is null, which Read() would refuse when there are
    // no flags.
    Json j = Json::object();
    for (const auto& [k, b] : v.values) j[k] = b;
    return j;
}

ENGINE_REGISTER(Animator) {
    // The setter goes through SetBool() name by name, so flags not mentioned in the loaded value
    // are left alone.
    t.Property<AnimatorBools>("parameters", [](const Animator& a) { return AnimatorBools{a.bools()}; },
                              [](Animator& a, AnimatorBools v) {
                                  for (const auto& [k, b] : v.values) a.SetBool(k, b);
                              });
    t.Property<std::string>("defaultState", [](const Animator& a) { return a.defaultState(); },
                            [](Animator& a, std::string v) { a.SetDefaultState(std::move(v)); });
    // Copied with clones, so a copy shows the state its source was in.
    t.Property<std::string>("state", [](const Animator& a) { return a.currentState(); },
                            [](Animator& a, std::string v) { if (!v.empty()) a.Play(v); });
    t.Property<float>("speed", [](const Animator& a) { return a.speed(); }, [](Animator& a, float v) { a.SetSpeed(v); });
    t.Property<std::string>("controller", [](const Animator& a) { return a.controller(); },
                            [](Animator& a, std::string v) { a.SetController(std::move(v)); });
}

// Unknown names read as false and, since find() is used, are not added to the map.
bool Animator::GetBool(const std::string& name) const {
    auto it = m_bools.values.find(name);
    return it != m_bools.values.end() && it->second;
}

// The name is stored unchecked. An empty one counts as no state, and Awake() would then replace it
// with the default.
void Animator::Play(const std::string& stateName) { m_state = stateName; }

void Animator::Awake() {
    // A state set before Awake(), for example by the state property of a clone, wins over the
    // default.
    if (m_state.empty()) m_state = m_defaultState;
}

// ---- ParticleSystem ------------------------------------------------------------------------

ENGINE_REGISTER(ParticleSystem) {
    t.Property<bool>("loop", [](const ParticleSystem& p) { return p.loop(); }, [](ParticleSystem& p, bool v) { p.SetLoop(v); });
    t.Property<float>("duration", [](const ParticleSystem& p) { return p.duration(); },
                      [](ParticleSystem& p, float v) { p.SetDuration(v); });
    t.Property<int>("maxParticles", [](const ParticleSystem& p) { return p.maxParticles(); },
                    [](ParticleSystem& p, int v) { p.SetMaxParticles(v); });
    t.Property<bool>("playOnAwake", [](const ParticleSystem& p) { return p.playOnAwake(); },
                     [](ParticleSystem& p, bool v) { p.SetPlayOnAwake(v); });
    // The setter does nothing, so applying a value here can neither start nor stop playback; that
    // is left to Play(), Stop() and the enable callbacks.
    t.Property<bool>("isPlaying", [](const ParticleSystem& p) { return p.isPlaying(); }, [](ParticleSystem&, bool) {},
                     false);
}

void ParticleSystem::SetDuration(float seconds) {
    // The floor keeps the divisor of fmod() in Update() above zero; a zero there would turn the
    // clock into NaN.
    if (std::isfinite(seconds)) m_duration = seconds < 0.05f ? 0.05f : seconds;
}

// Lets Play(), Stop() and Pause() share one walk by passing the single-system step as a member
// pointer. With children, this system is reached only as part of the list
// GetComponentsInChildren() returns; it gets no separate call.
void ParticleSystem::Apply(bool withChildren, void (ParticleSystem::*step)()) {
    if (!withChildren) {
        (this->*step)();
        return;
    }
    for (ParticleSystem* p : GetComponentsInChildren<ParticleSystem>(true)) (p->*step)();
}

void ParticleSystem::PlayOne() {
    // Resuming keeps the clock: a system paused at 1.2 seconds goes on from 1.2.
    if (m_paused) {
        m_paused = false;
        return;
    }
    // Play on a running system does not restart it; call Stop() first for that.
    if (m_playing) return;
    m_playing = true;
    m_time = 0.0f;
}
void ParticleSystem::StopOne() {
    // Clearing the pause as well makes the next PlayOne() start from zero instead of resuming.
    m_playing = m_paused = false;
    m_time = 0.0f;
}
void ParticleSystem::PauseOne() {
    // A paused system still counts as playing, and an idle one cannot be paused. PlayOne() relies
    // on this when it resumes by clearing only the pause flag.
    if (m_playing) m_paused = true;
}

void ParticleSystem::Play(bool withChildren) { Apply(withChildren, &ParticleSystem::PlayOne); }
void ParticleSystem::Stop(bool withChildren) { Apply(withChildren, &ParticleSystem::StopOne); }
void ParticleSystem::Pause(bool withChildren) { Apply(withChildren, &ParticleSystem::PauseOne); }

// Runs on each enable, not just the first. It starts this system alone, so a child with
// playOnAwake off is not started by its parent.
void ParticleSystem::OnEnable() {
    if (m_playOnAwake) PlayOne();
}
// Resets the clock too, so enabling the object again begins a fresh run.
void ParticleSystem::OnDisable() { StopOne(); }

void ParticleSystem::Update() {
    if (!m_playing || m_paused) return;
    m_time += Time::deltaTime();
    if (m_time < m_duration) return;
    // The remainder carries over, so loops keep their rhythm: with duration 2, a clock at 2.2
    // wraps to 0.2, and a long frame that reaches 7 wraps to 1.
    if (m_loop) m_time = std::fmod(m_time, m_duration);
    else StopOne();
}

}  // namespace engine
