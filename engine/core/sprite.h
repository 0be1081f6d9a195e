#pragma once
// Sprites, atlases and textures found by name under the data folder. A sprite
// without a picture file keeps its size and name and is drawn as a generated
// placeholder.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/fields.h"
#include "engine/math/rect.h"

namespace engine {

class Texture;

struct Sprite {
    std::string name;
    std::shared_ptr<Texture> texture;  // null: drawn as a placeholder
    Rect rect{0, 0, 100, 100};         // pixels within the texture
    Vector2 pivot{0.5f, 0.5f};         // normalised
    float pixelsPerUnit = 100.0f;

    Vector2 size() const { return rect.size(); }
    // Extent in world units.
    Vector2 worldSize() const { return rect.size() / pixelsPerUnit; }
    // A sprite over part of a texture; pivot normalised (0, 0 = lower left).
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot,
                                          float pixelsPerUnit = 100.0f, std::string name = "");
};

class SpriteAtlas {
public:
    std::string name;
    std::vector<std::shared_ptr<Sprite>> sprites;

    // A copy named "<name>(Clone)", as each look-up in an atlas gives; null when absent.
    std::shared_ptr<Sprite> GetSprite(const std::string& spriteName) const;
    std::vector<std::shared_ptr<Sprite>> GetSprites() const;
    int spriteCount() const { return static_cast<int>(sprites.size()); }
};

// Loads by name; each result is cached for the engine's lifetime.
struct Assets {
    // data/Atlases/<name>.json: {"sprites": [{"name", "size": [w, h], "pivot": [x, y], "file": "path"}]}
    static std::shared_ptr<SpriteAtlas> LoadAtlas(const std::string& name);
    // A PNG under the data folder by path without extension ("Tex/wall").
    static std::shared_ptr<Texture> LoadTexture(const std::string& path);
    // A texture as a whole sprite, named after the last part of the path.
    static std::shared_ptr<Sprite> LoadSprite(const std::string& path);
    // A sprite with no picture: the placeholder's look comes from its name.
    static std::shared_ptr<Sprite> Placeholder(const std::string& name, Vector2 size = {100, 100});
};

// Scene fields: "name" (a placeholder-capable sprite of that name),
// {"atlas": "A", "sprite": "S"}, {"texture": "Tex/x"}, or null.
template <>
struct FieldTraits<std::shared_ptr<Sprite>> {
    static void Read(std::shared_ptr<Sprite>& v, const Json& j, LoadContext& ctx);
    static Json Write(const std::shared_ptr<Sprite>& v) { return v ? Json(v->name) : Json(nullptr); }
    static void Copy(const std::shared_ptr<Sprite>& s, std::shared_ptr<Sprite>& d, const CloneContext&) { d = s; }
};
template <>
struct FieldTraits<std::shared_ptr<SpriteAtlas>> {
    static void Read(std::shared_ptr<SpriteAtlas>& v, const Json& j, LoadContext& ctx);
    static Json Write(const std::shared_ptr<SpriteAtlas>& v) { return v ? Json(v->name) : Json(nullptr); }
    static void Copy(const std::shared_ptr<SpriteAtlas>& s, std::shared_ptr<SpriteAtlas>& d, const CloneContext&) { d = s; }
};
template <>
struct FieldTraits<std::shared_ptr<Texture>> {
    static void Read(std::shared_ptr<Texture>& v, const Json& j, LoadContext& ctx);
    static Json Write(const std::shared_ptr<Texture>& v);
    static void Copy(const std::shared_ptr<Texture>& s, std::shared_ptr<Texture>& d, const CloneContext&) { d = s; }
};

}  // namespace engine
