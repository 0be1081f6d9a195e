#pragma once
// What the world shows: materials, sprite renderers, text meshes, animators
// and particle systems. Everything here is state; the drawing layer reads it.
//
// Draw order (Renderer::DrawOrder): enabled renderers on active objects,
// farther first (larger world z first, as the camera looks along +z), then by
// sorting order (lower first), then in hierarchy order. Sorting layer names
// are kept for the drawing layer but do not change the order.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/sprite.h"
#include "engine/world/world_base.h"

namespace engine {

class Texture;

// A shader name and named properties. "_Color" is the main colour and
// "_MainTex" the main texture. Copies are deep for properties; textures
// stay shared.
class Material {
public:
    explicit Material(std::string name = "Default", std::string shader = "Sprites/Default");

    const std::string& name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    const std::string& shader() const { return m_shader; }
    void SetShader(std::string shader) { m_shader = std::move(shader); }

    Color color() const { return GetColor("_Color"); }
    void SetColor(Color c) { SetColor("_Color", c); }
    std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }

    bool HasProperty(const std::string& property) const;
    // Unknown names read as 0, white and null.
    float GetFloat(const std::string& property) const;
    void SetFloat(const std::string& property, float value) { m_floats[property] = value; }
    Color GetColor(const std::string& property) const;
    void SetColor(const std::string& property, Color value) { m_colors[property] = value; }
    std::shared_ptr<Texture> GetTexture(const std::string& property) const;
    void SetTexture(const std::string& property, std::shared_ptr<Texture> t) { m_textures[property] = std::move(t); }

    const std::map<std::string, float>& floats() const { return m_floats; }
    const std::map<std::string, Color>& colors() const { return m_colors; }
    const std::map<std::string, std::shared_ptr<Texture>>& textures() const { return m_textures; }

    // A material shared by name within the running engine: the same object
    // for every caller. Data/Materials/<name>.json ({"shader", "color",
    // "floats", "colors", "textures"}) gives its values when present.
    static std::shared_ptr<Material> Named(const std::string& name);

private:
    std::string m_name, m_shader;
    std::map<std::string, float> m_floats;
    std::map<std::string, Color> m_colors;
    std::map<std::string, std::shared_ptr<Texture>> m_textures;
};

// Scene fields: a name (Material::Named), an object {"name", "shader",
// "color", "floats": {..}, "colors": {..}, "textures": {"_MainTex": "Tex/x"}}
// for a material of that renderer's own, or null. Clones share the material.
template <>
struct FieldTraits<std::shared_ptr<Material>> {
    static void Read(std::shared_ptr<Material>& v, const Json& j, LoadContext& ctx);
    static Json Write(const std::shared_ptr<Material>& v);
    static void Copy(const std::shared_ptr<Material>& s, std::shared_ptr<Material>& d, const CloneContext&) { d = s; }
};

// Common to everything the world draws.
class Renderer : public Component {
    ENGINE_COMPONENT(Renderer, Component)
public:
    const std::string& sortingLayerName() const { return m_sortingLayerName; }
    void SetSortingLayerName(std::string name) { m_sortingLayerName = std::move(name); }
    int sortingOrder() const { return m_sortingOrder; }
    void SetSortingOrder(int order) { m_sortingOrder = order; }

    // The material as assigned, possibly shared with other renderers; null
    // means the renderer's default look.
    const std::shared_ptr<Material>& sharedMaterial() const { return m_material; }
    void SetSharedMaterial(std::shared_ptr<Material> m);
    // This renderer's own copy: made from the shared one (or a default
    // material) on the first call, then returned as it is. Afterwards the
    // copy is also the shared material.
    std::shared_ptr<Material> material();
    // Assigns a material this renderer owns (no further copy is made).
    void SetMaterial(std::shared_ptr<Material> m);

    bool castShadows() const { return m_castShadows; }
    void SetCastShadows(bool v) { m_castShadows = v; }
    bool receiveShadows() const { return m_receiveShadows; }
    void SetReceiveShadows(bool v) { m_receiveShadows = v; }

    // World-space box around what is drawn; zero-sized at the position when
    // the size is unknown headless.
    virtual Bounds bounds() const;

    // Everything to draw, in drawing order (see the top of this file).
    static std::vector<Renderer*> DrawOrder();

protected:
    Renderer() = default;

private:
    std::string m_sortingLayerName = "Default";
    int m_sortingOrder = 0;
    std::shared_ptr<Material> m_material;
    bool m_ownsMaterial = false;  // not copied: a clone makes its own copy when asked
    bool m_castShadows = false, m_receiveShadows = false;
};

class SpriteRenderer : public Renderer {
    ENGINE_COMPONENT(SpriteRenderer, Renderer)
public:
    const std::shared_ptr<Sprite>& sprite() const { return m_sprite; }
    void SetSprite(std::shared_ptr<Sprite> s) { m_sprite = std::move(s); }
    // Multiplies the sprite's pixels; values outside 0..1 are kept.
    Color color() const { return m_color; }
    void SetColor(Color c) { m_color = c; }
    bool flipX() const { return m_flipX; }
    void SetFlipX(bool v) { m_flipX = v; }
    bool flipY() const { return m_flipY; }
    void SetFlipY(bool v) { m_flipY = v; }

    // The sprite quad in world units: the points showing the sprite's
    // bottom-left, top-left, top-right and bottom-right pixels. Flips mirror
    // around the pivot; negative scale mirrors as well. All at the position
    // without a sprite.
    std::array<Vector3, 4> WorldCorners() const;
    // Sprite rect / pixels per unit x scale, around the pivot.
    Bounds bounds() const override;

private:
    std::shared_ptr<Sprite> m_sprite;
    Color m_color = Color::white();
    bool m_flipX = false, m_flipY = false;
};

enum class TextMeshAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
ENGINE_WORLD_ENUM_FIELD(TextMeshAnchor, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                        "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight")
enum class TextMeshAlignment { Left, Center, Right };
ENGINE_WORLD_ENUM_FIELD(TextMeshAlignment, "Left", "Center", "Right")
enum class TextMeshStyle { Normal, Bold, Italic, BoldAndItalic };
ENGINE_WORLD_ENUM_FIELD(TextMeshStyle, "Normal", "Bold", "Italic", "BoldAndItalic")

// Text placed in the world. It carries its renderer settings itself
// (material, sorting layer and order, shadows off), so it is found as a
// Renderer. The anchor is the point of the text block at the transform's
// position; alignment lines up the lines within the block. characterSize
// scales the whole text; fontSize 0 means the font's own size.
class TextMesh : public Renderer {
    ENGINE_COMPONENT(TextMesh, Renderer)
public:
    const std::string& text() const { return m_text; }
    void SetText(std::string text) { m_text = std::move(text); }
    TextMeshAnchor anchor() const { return m_anchor; }
    void SetAnchor(TextMeshAnchor a) { m_anchor = a; }
    TextMeshAlignment alignment() const { return m_alignment; }
    void SetAlignment(TextMeshAlignment a) { m_alignment = a; }
    // Non-finite values are ignored; sizes are kept non-negative.
    float characterSize() const { return m_characterSize; }
    void SetCharacterSize(float s);
    int fontSize() const { return m_fontSize; }
    void SetFontSize(int s) { m_fontSize = s < 0 ? 0 : s; }
    const std::string& font() const { return m_font; }  // font name; empty = the default font
    void SetFont(std::string name) { m_font = std::move(name); }
    TextMeshStyle fontStyle() const { return m_fontStyle; }
    void SetFontStyle(TextMeshStyle s) { m_fontStyle = s; }
    bool bold() const { return m_fontStyle == TextMeshStyle::Bold || m_fontStyle == TextMeshStyle::BoldAndItalic; }
    bool richText() const { return m_richText; }
    void SetRichText(bool v) { m_richText = v; }
    float lineSpacing() const { return m_lineSpacing; }
    void SetLineSpacing(float s) { if (std::isfinite(s)) m_lineSpacing = s; }
    Color color() const { return m_color; }
    void SetColor(Color c) { m_color = c; }

    const std::string* DisplayText() const override { return &m_text; }

private:
    std::string m_text;
    TextMeshAnchor m_anchor = TextMeshAnchor::UpperLeft;
    TextMeshAlignment m_alignment = TextMeshAlignment::Left;
    float m_characterSize = 1.0f;
    int m_fontSize = 0;
    std::string m_font;
    TextMeshStyle m_fontStyle = TextMeshStyle::Normal;
    bool m_richText = true;
    float m_lineSpacing = 1.0f;
    Color m_color = Color::white();
};

// Named true/false values of an animator. Scene field: {"isOpen": false}.
struct AnimatorBools {
    std::map<std::string, bool> values;
    bool operator==(const AnimatorBools&) const = default;
};
template <>
struct FieldTraits<AnimatorBools> {
    static void Read(AnimatorBools& v, const Json& j, LoadContext& ctx);
    static Json Write(const AnimatorBools& v);
    static void Copy(const AnimatorBools& s, AnimatorBools& d, const CloneContext&) { d = s; }
};

// Animation state without motion: bool parameters and the current state's
// name. The drawing layer poses what it draws from these. The current state
// starts as the default state when the animator is created.
class Animator : public Component {
    ENGINE_COMPONENT(Animator, Component)
public:
    // Unknown names are added on set and read as false.
    void SetBool(const std::string& name, bool value) { m_bools.values[name] = value; }
    bool GetBool(const std::string& name) const;
    bool HasParameter(const std::string& name) const { return m_bools.values.count(name) != 0; }
    const std::map<std::string, bool>& bools() const { return m_bools.values; }

    // Enters the state at once; its name is taken as given.
    void Play(const std::string& stateName);
    const std::string& currentState() const { return m_state; }
    bool IsInState(const std::string& stateName) const { return m_state == stateName; }
    const std::string& defaultState() const { return m_defaultState; }
    void SetDefaultState(std::string name) { m_defaultState = std::move(name); }

    // Non-finite values are ignored.
    float speed() const { return m_speed; }
    void SetSpeed(float s) { if (std::isfinite(s)) m_speed = s; }
    const std::string& controller() const { return m_controller; }
    void SetController(std::string name) { m_controller = std::move(name); }

    void Awake() override;

private:
    AnimatorBools m_bools;
    std::string m_state, m_defaultState, m_controller;
    float m_speed = 1.0f;
};

// A particle effect's switches. Headless nothing is emitted: a non-looping
// system stops by itself after its duration of scaled time. Playing starts
// when the object becomes active if playOnAwake is set, and deactivating
// stops it.
class ParticleSystem : public Component {
    ENGINE_COMPONENT(ParticleSystem, Component)
public:
    // withChildren also plays or stops the systems below this object.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true);
    void Pause(bool withChildren = true);
    bool isPlaying() const { return m_playing && !m_paused; }
    bool isPaused() const { return m_paused; }
    bool isStopped() const { return !m_playing; }
    // Seconds since the last Play, wrapped by the duration when looping.
    float time() const { return m_time; }

    bool loop() const { return m_loop; }
    void SetLoop(bool v) { m_loop = v; }
    float duration() const { return m_duration; }
    // Kept at 0.05 s or more; non-finite values are ignored.
    void SetDuration(float seconds);
    int maxParticles() const { return m_maxParticles; }
    void SetMaxParticles(int n) { m_maxParticles = n < 0 ? 0 : n; }
    bool playOnAwake() const { return m_playOnAwake; }
    void SetPlayOnAwake(bool v) { m_playOnAwake = v; }
    // Alive particles; always 0 headless.
    int particleCount() const { return 0; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Apply(bool withChildren, void (ParticleSystem::*step)());
    void PlayOne();
    void StopOne();
    void PauseOne();

    bool m_loop = true;
    float m_duration = 5.0f;
    int m_maxParticles = 1000;
    bool m_playOnAwake = true;
    bool m_playing = false, m_paused = false;
    float m_time = 0.0f;
};

}  // namespace engine
