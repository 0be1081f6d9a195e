#pragma once
// Skeletal animation as components: SkeletonAnimation draws in the world
// (a Renderer, ordered with the other world renderers by z, then sorting
// order) and SkeletonGraphic draws in the UI (a Graphic on a rect transform,
// ordered and hit like images). Both share the SkeletonHost API.
//
// Scene fields, on both:
//   "skeletonData"      name of data/Skeletons/<name>.json (case-sensitive)
//   "initialSkin"       skin set on (re-)initialising; empty = default skin only
//   "startingAnimation" played on track 0 on (re-)initialising; empty = none
//   "startingLoop"      whether it loops (default false)
//   "timeScale"         playback speed (default 1, 0 freezes)
//   "color"             tint over every slot
//   "animation"         read-only: track 0's current animation, "" for none
//                       (what scripts and checks read; writes are ignored)
// SkeletonAnimation adds "skeletonScale" (world units per skeleton unit,
// default 0.01: 100 skeleton units per world unit, as sprites have 100
// pixels per unit). In the UI a skeleton unit is a canvas pixel: one unit of
// the rect transform's local space.
//
// Spaces: skeleton space (y up, degrees counter-clockwise, see
// docs/skeleton-format.md) is placed at the component's transform origin
// (the rect transform's pivot in the UI). "World" below means the engine's
// world for SkeletonAnimation and UI world pixels (what rect transform world
// corners and UIDrawItem use) for SkeletonGraphic.
//
// The skeleton is built in the creation step (or on first access) and
// advanced in the per-frame phase by Time::deltaTime() x timeScale; its
// animation state is applied and the pose refreshed there. Clones copy the
// declared fields and build a skeleton of their own.
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/skeleton/skeleton.h"
#include "engine/ui/ui_widgets.h"
#include "engine/world/world_render.h"

namespace engine {

// Skeleton data by name, from data/Skeletons/<name>.json, loaded once per
// engine. Names are case-sensitive.
struct SkeletonAssets {
    // Null, with a log line saying why, when the file is missing or bad.
    static std::shared_ptr<const SkeletonData> Load(const std::string& name);
    // True when the name is already loaded in this engine (tests, tools).
    static bool IsCached(const std::string& name);
};

// The "skeletonData" scene field: a name, and the data once resolved. Clones
// share the resolved data (it is read-only), never the skeleton built from it.
struct SkeletonDataRef {
    std::string name;
    std::shared_ptr<const SkeletonData> data;
};
template <>
struct FieldTraits<SkeletonDataRef> {
    static void Read(SkeletonDataRef& v, const Json& j, LoadContext& ctx);
    static Json Write(const SkeletonDataRef& v) { return v.name.empty() ? Json(nullptr) : Json(v.name); }
    static void Copy(const SkeletonDataRef& s, SkeletonDataRef& d, const CloneContext&) { d = s; }
};

// One thing to draw for a slot, in the host's world space, back to front.
// Built from the slot's attachment, its bone and the host's transform, so
// the drawing layer needs no skeleton knowledge.
struct SkeletonQuad {
    const Slot* slot = nullptr;
    const Attachment* attachment = nullptr;
    // Sprite to draw, by name (the bound one after CloneWithSprite).
    std::string spriteName;
    // A sprite the game bound under that name (SkeletonHost::BindSprite),
    // else null: resolve spriteName as for any sprite field.
    std::shared_ptr<Sprite> sprite;
    // Material, pivot and alpha mode from CloneWithSprite; null when unbound.
    const SpriteBinding* binding = nullptr;

    // The quad as centre, size, rotation and mirroring: draw the sprite
    // size.x by size.y around the centre, mirrored on the flagged axes of
    // the sprite, then rotated by `rotation` degrees counter-clockwise.
    Vector3 centre;
    Vector2 size;  // never negative
    float rotation = 0.0f;
    bool flipX = false, flipY = false;
    // The same quad as points showing the sprite's bottom-left, top-left,
    // top-right and bottom-right; exact even under skewing parent scales.
    std::array<Vector3, 4> corners;
    // Host colour x slot colour x attachment colour.
    Color color;

    // Meshes with geometry: vertices mapped into the same space, one per
    // geometry vertex; uvs and triangles are read from `mesh`. A mesh
    // without geometry is drawn as its quad.
    const MeshGeometry* mesh = nullptr;
    std::vector<Vector3> meshVertices;
};

// What both skeleton components offer. Not a component itself: reach it
// from an object with SkeletonHostOf.
class SkeletonHost {
public:
    virtual ~SkeletonHost();

    // ---- data
    const std::string& skeletonDataName() const { return m_data.name; }
    // Null when no data could be loaded (the component then draws nothing).
    std::shared_ptr<const SkeletonData> skeletonData() const { return m_data.data; }
    bool hasSkeletonData() const { return m_data.data != nullptr; }
    // Swaps the data and re-initialises. A name that cannot be loaded is
    // logged and leaves an empty skeleton.
    void SetSkeletonData(const std::string& name);
    void SetSkeletonData(std::shared_ptr<const SkeletonData> data);

    // Builds the skeleton from the data when it has not been built yet; with
    // overwrite, rebuilds it. Either way the result is fresh: the initial
    // skin, the setup pose, the starting animation on track 0 and a state
    // with no other tracks and no listeners. The Skeleton object stays the
    // same, so references to it (not to its bones or slots) remain valid.
    void Initialize(bool overwrite);
    bool initialized() const { return m_skeleton != nullptr; }

    // ---- declared settings; they take effect on the next Initialize
    const std::string& initialSkin() const { return m_initialSkin; }
    void SetInitialSkin(std::string name) { m_initialSkin = std::move(name); }
    const std::string& startingAnimation() const { return m_startingAnimation; }
    void SetStartingAnimation(std::string name) { m_startingAnimation = std::move(name); }
    bool startingLoop() const { return m_startingLoop; }
    void SetStartingLoop(bool loop) { m_startingLoop = loop; }

    // Multiplies the frame time at once. 0 freezes; negative or non-finite
    // values are logged and ignored.
    float timeScale() const { return m_timeScale; }
    void SetTimeScale(float scale);

    // The tint over every slot.
    virtual Color color() const = 0;
    virtual void SetColor(Color c) = 0;

    // ---- the skeleton and its state (built on first access if needed;
    // an empty skeleton when there is no data)
    Skeleton& skeleton();
    const Skeleton& skeleton() const;
    SkeletonAnimationState& state() { return skeleton().GetState(); }
    const SkeletonAnimationState& state() const { return skeleton().GetState(); }
    // Track 0's current animation; "" for none, and before the skeleton is
    // built (reading never builds it).
    std::string currentAnimation() const;

    // Advances the state by deltaSeconds x timeScale, applies it and
    // refreshes the pose. The per-frame phase calls it with Time::deltaTime().
    void Advance(float deltaSeconds);

    // ---- between skeleton space and world space (see the top of the file)
    // World units per skeleton unit along the host's local axes.
    virtual float skeletonScale() const = 0;
    Vector3 SkeletonToWorld(Vector2 skeletonPoint) const;
    // The inverse; a zero scale anywhere on the way maps to the origin.
    Vector2 WorldToSkeleton(Vector3 worldPoint) const;
    // Where a bone's origin is in world space; nullopt for an unknown bone.
    std::optional<Vector3> FindBoneWorldPosition(const std::string& boneName) const;
    // As above; an unknown bone is logged and gives the host's own position.
    Vector3 BoneWorldPosition(const std::string& boneName) const;
    // Moves a bone so its origin sits at the world point (through its
    // parent's frame). False, with a log line, for an unknown bone.
    bool SetBoneWorldPosition(const std::string& boneName, Vector3 worldPoint);

    // ---- drawing
    // Sprites the game supplies for attachments, by sprite name: quads whose
    // sprite name matches carry the sprite itself. Not copied to clones.
    void BindSprite(std::shared_ptr<Sprite> sprite);
    void UnbindSprite(const std::string& spriteName) { m_sprites.erase(spriteName); }
    // Every visible slot, back to front, tinted with DrawColor(). Empty
    // slots and regions without area are left out.
    std::vector<SkeletonQuad> DrawQuads() const { return DrawQuads(DrawColor()); }
    // The same with another base colour (the UI drawing layer passes the
    // UIDrawItem colour, which carries canvas-group alpha).
    std::vector<SkeletonQuad> DrawQuads(Color base) const;
    // The colour quads are tinted with by default.
    virtual Color DrawColor() const { return color(); }

    // The component this host is.
    virtual Component* hostComponent() const = 0;

    // Scene fields shared by both components.
    template <class T>
    static void DeclareHostFields(TypeBuilder<T>& t);

protected:
    SkeletonHost() = default;
    // Resolves the data by name if needed; false when there is none.
    bool ResolveData();
    std::string Describe() const;

    SkeletonDataRef m_data;
    std::string m_initialSkin;
    std::string m_startingAnimation;
    bool m_startingLoop = false;
    float m_timeScale = 1.0f;

private:
    void Build();

    // Not copyable or movable: held by pointer, rebuilt in place.
    std::unique_ptr<Skeleton> m_skeleton;
    bool m_missingLogged = false;
    std::map<std::string, std::shared_ptr<Sprite>> m_sprites;
};

// The skeleton host on this object (a world or UI skeleton), or null.
SkeletonHost* SkeletonHostOf(const GameObject* object);

// A skeleton drawn in the world.
class SkeletonAnimation : public Renderer, public SkeletonHost {
    ENGINE_COMPONENT(SkeletonAnimation, Renderer)
public:
    Color color() const override { return m_color; }
    void SetColor(Color c) override;
    float skeletonScale() const override { return m_skeletonScale; }
    // Non-finite values are ignored.
    void SetSkeletonScale(float scale);

    Component* hostComponent() const override { return const_cast<SkeletonAnimation*>(this); }
    // Around every drawn quad; zero-sized at the position when nothing draws.
    Bounds bounds() const override;

    void Awake() override;
    void Update() override;

    static void DeclareFields(TypeBuilder<SkeletonAnimation>& t);

private:
    Color m_color = Color::white();
    float m_skeletonScale = 0.01f;
};

// A skeleton drawn in the UI, in the graphic's place in the drawing order.
// Its colour is the graphic colour; hits land on the rect like an image's.
class SkeletonGraphic : public Graphic, public SkeletonHost {
    ENGINE_COMPONENT(SkeletonGraphic, Graphic)
public:
    Color color() const override { return Graphic::color(); }
    void SetColor(Color c) override { Graphic::SetColor(c); }
    // Skeleton units are canvas pixels.
    float skeletonScale() const override { return 1.0f; }
    // Graphic colour x widget tint.
    Color DrawColor() const override { return drawColor(); }

    Component* hostComponent() const override { return const_cast<SkeletonGraphic*>(this); }

    void Awake() override;
    void Update() override;

    static void DeclareFields(TypeBuilder<SkeletonGraphic>& t);
};

// ---- templates ---------------------------------------------------------------

template <class T>
void SkeletonHost::DeclareHostFields(TypeBuilder<T>& t) {
    t.template Property<SkeletonDataRef>(
        "skeletonData", [](const T& c) { return static_cast<const SkeletonHost&>(c).m_data; },
        [](T& c, SkeletonDataRef v) { static_cast<SkeletonHost&>(c).m_data = std::move(v); });
    t.template Property<std::string>(
        "initialSkin", [](const T& c) { return c.initialSkin(); }, [](T& c, std::string v) { c.SetInitialSkin(std::move(v)); });
    t.template Property<std::string>(
        "startingAnimation", [](const T& c) { return c.startingAnimation(); },
        [](T& c, std::string v) { c.SetStartingAnimation(std::move(v)); });
    t.template Property<bool>(
        "startingLoop", [](const T& c) { return c.startingLoop(); }, [](T& c, bool v) { c.SetStartingLoop(v); });
    t.template Property<float>(
        "timeScale", [](const T& c) { return c.timeScale(); }, [](T& c, float v) { c.SetTimeScale(v); });
    // State, not a setting: neither loaded nor copied.
    t.template Property<std::string>(
        "animation", [](const T& c) { return c.currentAnimation(); }, [](T&, const std::string&) {}, false);
}

}  // namespace engine
