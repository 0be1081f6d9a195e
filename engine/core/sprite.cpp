/*
 * Turns names and paths into shared atlases, textures and sprites, and reads them from scene JSON.
 * The field readers at the end call the loaders, which look in a cache tied to the current engine,
 * then search the data through Resources. The loaders store their result even when it is null, so
 * a failed load is not tried again while that engine stays current. Atlas look-ups hand out
 * copies, whereas a directly loaded sprite is the cached object itself, and a change to it shows
 * wherever it is used.
 */
#include "engine/core/sprite.h"

#include "engine/core/engine_impl.h"
#include "engine/render/painter.h"

namespace engine {

namespace {
// Per-engine caches, dropped with the engine.
struct AssetCache {
    std::map<std::string, std::shared_ptr<SpriteAtlas>> atlases;
    std::map<std::string, std::shared_ptr<Texture>> textures;
    std::map<std::string, std::shared_ptr<Sprite>> sprites;
    const Engine* owner = nullptr;
};
// The swap is lazy: the old entries go at the first look-up after the current engine has changed.
// References to the static stay valid across nested calls, as when LoadAtlas() calls
// LoadTexture().
AssetCache& Cache() {
    static AssetCache c;
    Engine* e = Engine::CurrentOrNull();
    if (c.owner != e) c = AssetCache{{}, {}, {}, e};
    return c;
}
std::string LastPart(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
}  // namespace

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot, float ppu,
                                       std::string name) {
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    s->texture = std::move(texture);
    s->rect = rect;
    s->pivot = pivot;
    // worldSize() divides by this, so zero, negative and NaN scales fall back to 100; a 200 pixel
    // wide rect then spans 2 units.
    s->pixelsPerUnit = ppu > 0.0f ? ppu : 100.0f;
    return s;
}

std::shared_ptr<Sprite> SpriteAtlas::GetSprite(const std::string& spriteName) const {
    for (const auto& s : sprites)
        if (s->name == spriteName) {
            // The copy lets a caller change name, rect or pivot without altering the atlas, while
            // the texture stays shared. With duplicate names the first entry wins.
            auto copy = std::make_shared<Sprite>(*s);
            copy->name = spriteName + "(Clone)";
            return copy;
        }
    return nullptr;
}

std::vector<std::shared_ptr<Sprite>> SpriteAtlas::GetSprites() const {
    std::vector<std::shared_ptr<Sprite>> out;
    for (const auto& s : sprites) {
        auto copy = std::make_shared<Sprite>(*s);
        copy->name = s->name + "(Clone)";
        out.push_back(copy);
    }
    return out;
}

std::shared_ptr<SpriteAtlas> Assets::LoadAtlas(const std::string& name) {
    auto& cache = Cache();
    if (auto it = cache.atlases.find(name); it != cache.atlases.end()) return it->second;
    auto& e = CurrentImpl();
    std::shared_ptr<SpriteAtlas> atlas;
    if (auto text = Resources::LoadText("Atlases/" + name)) {
        try {
            Json j = Json::parse(*text);
            atlas = std::make_shared<SpriteAtlas>();
            atlas->name = name;
            for (const Json& sj : j.value("sprites", Json::array())) {
                std::string sname = sj.value("name", std::string());
                if (sname.empty()) continue;
                Vector2 size{100, 100}, pivot{0.5f, 0.5f};
                if (sj.contains("size") && sj["size"].is_array() && sj["size"].size() == 2)
                    size = {sj["size"][0].get<float>(), sj["size"][1].get<float>()};
                if (sj.contains("pivot") && sj["pivot"].is_array() && sj["pivot"].size() == 2)
                    pivot = {sj["pivot"][0].get<float>(), sj["pivot"][1].get<float>()};
                std::shared_ptr<Texture> tex;
                if (sj.contains("file") && sj["file"].is_string()) {
                    tex = LoadTexture(sj["file"].get<std::string>());
                    // The picture's own size beats the declared one: a "size" of [64, 64] with a
                    // 128 x 32 file gives a 128 x 32 rect. When the file fails to load, the
                    // declared size stays for the placeholder.
                    if (tex) size = {static_cast<float>(tex->width()), static_cast<float>(tex->height())};
                }
                atlas->sprites.push_back(Sprite::Create(tex, Rect{0, 0, size.x, size.y}, pivot, 100.0f, sname));
            }
        } catch (const std::exception& ex) {
            e.Emit(LogLevel::Error, "Atlas '" + name + "' is unreadable: " + ex.what());
            // The exception may come after some sprites were added, so the partial atlas is
            // dropped whole.
            atlas = nullptr;
        }
    } else {
        e.Emit(LogLevel::Error, "Atlas '" + name + "' not found");
    }
    cache.atlases[name] = atlas;
    return atlas;
}

std::shared_ptr<Texture> Assets::LoadTexture(const std::string& path) {
    auto& cache = Cache();
    if (auto it = cache.textures.find(path); it != cache.textures.end()) return it->second;
    std::shared_ptr<Texture> tex;
    if (auto file = Resources::FindFile(path, {".png"})) {
        Texture t = Texture::LoadPNG(*file);
        if (!t.empty()) tex = std::make_shared<Texture>(std::move(t));
    }
    cache.textures[path] = tex;
    return tex;
}

std::shared_ptr<Sprite> Assets::LoadSprite(const std::string& path) {
    auto& cache = Cache();
    if (auto it = cache.sprites.find(path); it != cache.sprites.end()) return it->second;
    std::shared_ptr<Sprite> s;
    if (auto tex = LoadTexture(path))
        s = Sprite::Create(tex, Rect{0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height())},
                           {0.5f, 0.5f}, 100.0f, LastPart(path));
    cache.sprites[path] = s;
    return s;
}

std::shared_ptr<Sprite> Assets::Placeholder(const std::string& name, Vector2 size) {
    return Sprite::Create(nullptr, Rect{0, 0, size.x, size.y}, {0.5f, 0.5f}, 100.0f, name);
}

void FieldTraits<std::shared_ptr<Sprite>>::Read(std::shared_ptr<Sprite>& v, const Json& j, LoadContext& ctx) {
    if (j.is_null()) { v = nullptr; return; }
    if (j.is_string()) {
        // A sprite of that name: its picture when data holds one, else a placeholder.
        std::string name = j.get<std::string>();
        // For "ui/hero" a picture found yields a sprite named "hero", while the placeholder keeps
        // the full "ui/hero". A missing picture is no error here.
        v = Assets::LoadSprite("Sprites/" + name);
        if (!v) v = Assets::Placeholder(name);
        return;
    }
    // Tested before "texture", so an object holding both forms is read as an atlas sprite.
    if (j.is_object() && j.contains("atlas") && j.contains("sprite")) {
        auto atlas = Assets::LoadAtlas(j["atlas"].get<std::string>());
        v = atlas ? atlas->GetSprite(j["sprite"].get<std::string>()) : nullptr;
        if (!v) ctx.Error("no sprite '" + j["sprite"].dump() + "' in atlas " + j["atlas"].dump());
        return;
    }
    if (j.is_object() && j.contains("texture") && j["texture"].is_string()) {
        v = Assets::LoadSprite(j["texture"].get<std::string>());
        if (!v) ctx.Error("no texture " + j["texture"].dump());
        return;
    }
    // v keeps its former value here, unlike the failed look-ups above, which leave it null.
    detail::WrongShape(ctx, j, "a sprite");
}

void FieldTraits<std::shared_ptr<SpriteAtlas>>::Read(std::shared_ptr<SpriteAtlas>& v, const Json& j, LoadContext& ctx) {
    if (j.is_null()) { v = nullptr; return; }
    if (!j.is_string()) { detail::WrongShape(ctx, j, "an atlas name"); return; }
    // No ctx.Error() on null: LoadAtlas() logs the failure itself, on the first try only.
    v = Assets::LoadAtlas(j.get<std::string>());
}

void FieldTraits<std::shared_ptr<Texture>>::Read(std::shared_ptr<Texture>& v, const Json& j, LoadContext& ctx) {
    if (j.is_null()) { v = nullptr; return; }
    if (!j.is_string()) { detail::WrongShape(ctx, j, "a texture path"); return; }
    v = Assets::LoadTexture(j.get<std::string>());
    if (!v) ctx.Error("no texture '" + j.get<std::string>() + "'");
}

// Writes the size, such as [128, 32], not a path, so Read() would reject the output as the wrong
// shape.
Json FieldTraits<std::shared_ptr<Texture>>::Write(const std::shared_ptr<Texture>& v) {
    if (!v) return nullptr;
    return Json::array({v->width(), v->height()});
}

}  // namespace engine
