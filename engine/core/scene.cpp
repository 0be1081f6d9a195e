// Scenes and templates built from declarations under data/, copies of live
// objects, and scene loading.
#include <algorithm>
#include <fstream>

#include "engine/core/engine_impl.h"

namespace engine {

// Resolves references inside the tree being built: a scene (paths from its
// roots) or a template (paths from the template's root, "." for the root).
class TreeContext final : public LoadContext {
public:
    // The origin prefixes each error message, and isTemplate picks the path rules used by Lookup.
    TreeContext(Engine::Impl& e, std::string origin, bool isTemplate)
        : m_engine(e), m_origin(std::move(origin)), m_template(isTemplate) {}

    // Filled by the builders after BuildObject returns. A path can't be resolved while its own
    // root is still being read, so such references belong in Defer.
    std::vector<GameObject*> roots;

    GameObject* ResolvePath(const std::string& path) override {
        GameObject* found = Lookup(path);
        if (!found) Error("no object at path '" + path + "'");
        return found;
    }
    GameObject* ResolveTemplate(const std::string& name) override {
        GameObject* t = m_engine.BuildTemplate(name);
        if (!t) Error("no template '" + name + "'");
        return t;
    }
    void Defer(std::function<void()> fixup) override { m_fixups.push_back(std::move(fixup)); }
    void Error(const std::string& message) override { m_engine.Emit(LogLevel::Error, m_origin + ": " + message); }

    void RunFixups() {
        // Fixups may add more (nested lists); run until none are left.
        for (size_t i = 0; i < m_fixups.size(); ++i) m_fixups[i]();
        m_fixups.clear();
    }

private:
    // Handles three forms. "//Door/Handle" searches the whole tree for the first "Door" and then
    // looks for "Handle" below it. In a template, other paths start below the single root. In a
    // scene, the first part must name a root.
    GameObject* Lookup(const std::string& path) {
        if (path.rfind("//", 0) == 0) {
            std::string rest = path.substr(2);
            // Without a slash, find gives npos and substr keeps the whole text, so first and rest
            // have equal length and the object itself is the answer.
            std::string first = rest.substr(0, rest.find('/'));
            std::vector<GameObject*> all;
            for (GameObject* r : roots) PreOrder(r, all);
            for (GameObject* o : all)
                if (o->name() == first) {
                    if (first.size() == rest.size()) return o;
                    // The first object with that name decides the result; later ones with the same
                    // name aren't tried.
                    Transform* t = o->transform()->Find(rest.substr(first.size() + 1));
                    return t ? t->gameObject() : nullptr;
                }
            return nullptr;
        }
        if (m_template) {
            if (roots.empty()) return nullptr;
            if (path.empty() || path == ".") return roots.front();
            Transform* t = roots.front()->transform()->Find(path);
            return t ? t->gameObject() : nullptr;
        }
        std::string first = path.substr(0, path.find('/'));
        for (GameObject* r : roots)
            if (r->name() == first) {
                if (first.size() == path.size()) return r;
                Transform* t = r->transform()->Find(path.substr(first.size() + 1));
                // Roots may share a name, so a failed search below one goes on to the next.
                if (t) return t->gameObject();
            }
        return nullptr;
    }

    Engine::Impl& m_engine;
    std::string m_origin;
    bool m_template;
    std::vector<std::function<void()>> m_fixups;
};

namespace {
// Writes each key of a declaration into the field of that name. An unknown key or a failed read is
// reported and the others still apply, so one bad value doesn't lose the whole component.
void ReadFields(Component* c, const Json& decl, TreeContext& ctx, const std::vector<std::string>& skip) {
    const TypeInfo& type = c->GetType();
    for (auto it = decl.begin(); it != decl.end(); ++it) {
        // These keys are handled by the caller and aren't fields of the type.
        if (std::find(skip.begin(), skip.end(), it.key()) != skip.end()) continue;
        const FieldInfo* f = type.FindField(it.key());
        if (!f) {
            ctx.Error("'" + c->name() + "': " + type.name + " has no field '" + it.key() + "'");
            continue;
        }
        try {
            f->read(c, it.value(), ctx);
        } catch (const std::exception& ex) {
            ctx.Error("'" + c->name() + "': field '" + it.key() + "': " + ex.what());
        }
    }
}
}  // namespace

// Builds one object and, by recursion, its children, from a template clone or from scratch. The
// result isn't awakened; that is left to the code that started the build. Null means the
// declaration wasn't an object or its template was missing, and a parent simply goes without that
// child.
GameObject* Engine::Impl::BuildObject(const Json& decl, Scene* scene, Transform* parent, TreeContext& ctx) {
    if (!decl.is_object()) {
        ctx.Error("an object declaration must be a JSON object, got " + decl.dump());
        return nullptr;
    }
    GameObject* go = nullptr;
    if (decl.contains("template")) {
        std::string name = decl["template"].is_string() ? decl["template"].get<std::string>() : "";
        GameObject* source = BuildTemplate(name);
        if (!source) {
            ctx.Error("no template '" + name + "'");
            return nullptr;
        }
        // The clone is made without a parent even when there is one, so that the block below links
        // cloned and new objects in the same way.
        go = CloneTree(source, parent ? nullptr : scene, nullptr);
    } else {
        const TypeInfo* transformType = nullptr;
        if (decl.contains("rect")) {
            transformType = TypeRegistry::Instance().Find("RectTransform");
            if (!transformType) ctx.Error("rect transforms are not available");
        }
        go = NewObject(decl.value("name", std::string("GameObject")), parent ? nullptr : scene, transformType, false);
    }
    if (parent) {
        go->m_transform->m_parent = parent;
        parent->m_children.push_back(go->m_transform);
        // A clone made for a parent was created without a scene, and its descendants copied that.
        // The whole subtree therefore gets the scene here, not just its top object.
        std::vector<GameObject*> below;
        PreOrder(go, below);
        for (GameObject* o : below) o->m_scene = scene;
    }
    // These keys are applied after cloning, so they override what came from the template.
    if (decl.contains("name") && decl["name"].is_string()) go->m_name = decl["name"].get<std::string>();
    if (decl.contains("tag") && decl["tag"].is_string()) go->m_tag = decl["tag"].get<std::string>();
    if (decl.contains("active") && decl["active"].is_boolean()) go->m_activeSelf = decl["active"].get<bool>();
    // Both keys write to the same transform. If both are present, "rect" is read last and wins for
    // a shared field.
    for (const char* key : {"transform", "rect"})
        if (decl.contains(key)) ReadFields(go->m_transform, decl[key], ctx, {});
    if (decl.contains("components")) {
        const Json& comps = decl["components"];
        if (!comps.is_array()) ctx.Error("'" + go->m_name + "': components must be a list");
        else
            for (const Json& cd : comps) {
                std::string typeName = cd.is_object() ? cd.value("type", std::string()) : std::string();
                const TypeInfo* type = TypeRegistry::Instance().Find(typeName);
                // A type without a factory can't be created from data, so it is reported like an
                // unknown one and the remaining components are still built.
                if (!type || !type->factory) {
                    ctx.Error("'" + go->m_name + "': unknown component type '" + typeName + "'");
                    continue;
                }
                // Components listed here come in addition to those cloned from a template; they
                // don't replace them.
                Component* c = Attach(go, type->factory());
                if (cd.contains("enabled") && cd["enabled"].is_boolean()) c->m_enabled = cd["enabled"].get<bool>();
                ReadFields(c, cd, ctx, {"type", "enabled"});
            }
    }
    if (decl.contains("children")) {
        const Json& kids = decl["children"];
        if (!kids.is_array()) ctx.Error("'" + go->m_name + "': children must be a list");
        else
            for (const Json& kd : kids) BuildObject(kd, scene, go->m_transform, ctx);
    }
    return go;
}

// Builds a standalone tree with template path rules, so "." means the object built here. The root
// must be registered before the fixups run, because they look paths up from it. The tree is
// returned without being awakened.
GameObject* Engine::Impl::BuildTree(const Json& decl, Scene* scene, Transform* parent, const std::string& origin) {
    TreeContext ctx(*this, origin, true);
    GameObject* go = BuildObject(decl, scene, parent, ctx);
    if (go) ctx.roots.push_back(go);
    ctx.RunFixups();
    return go;
}

// Works in two passes. The first creates all objects and components and records which copy belongs
// to which source; the second copies the fields. The record must be complete first, since a field
// of the root may refer to something deep in the same tree.
GameObject* Engine::Impl::CloneTree(const GameObject* source, Scene* scene, Transform* parent) {
    CloneContext ctx;
    std::vector<std::pair<const Component*, Component*>> pairs;
    std::function<GameObject*(const GameObject*, Transform*)> copy = [&](const GameObject* src, Transform* p) {
        // Only a copy without a parent is given the scene argument. The others take the scene of
        // their parent just below.
        GameObject* go = NewObject(src->m_name, p ? nullptr : scene, &src->m_transform->GetType(), false);
        if (p) {
            go->m_scene = p->gameObject()->m_scene;
            go->m_transform->m_parent = p;
            p->m_children.push_back(go->m_transform);
        }
        go->m_tag = src->m_tag;
        go->m_activeSelf = src->m_activeSelf;
        ctx.Add(const_cast<GameObject*>(src), go);
        ctx.Add(src->m_transform, go->m_transform);
        // The transform is paired too, so fields added by a derived transform type are copied in
        // the second pass.
        pairs.emplace_back(src->m_transform, go->m_transform);
        go->m_transform->m_localPosition = src->m_transform->m_localPosition;
        go->m_transform->m_localRotation = src->m_transform->m_localRotation;
        go->m_transform->m_localScale = src->m_transform->m_localScale;
        for (Component* sc : src->m_components) {
            // NewObject has already created the transform, with the same type as the source's.
            if (sc == src->m_transform) continue;
            const TypeInfo& t = sc->GetType();
            // Such a component can't be recreated. It is left out of the copy and gets no entry in
            // the context.
            if (!t.factory) continue;
            Component* dc = Attach(go, t.factory());
            dc->m_enabled = sc->m_enabled;
            ctx.Add(sc, dc);
            pairs.emplace_back(sc, dc);
        }
        for (Transform* child : src->m_transform->m_children) copy(child->gameObject(), go->m_transform);
        return go;
    };
    GameObject* root = copy(source, parent);
    for (auto& [s, d] : pairs)
        for (const FieldInfo* f : s->GetType().AllFields())
            if (f->copy) Guard("copy field", [&] { f->copy(s, d, ctx); });
    return root;
}

// Final step after building or cloning. The hierarchy flag is set on the whole tree before the
// first Awaken, so code run by one object already sees the right flag on the others.
void Engine::Impl::AwakenRoots(const std::vector<GameObject*>& roots) {
    std::vector<GameObject*> all;
    for (GameObject* r : roots) PreOrder(r, all);
    for (GameObject* o : all) o->m_inHierarchy = ShouldBeInHierarchy(o);
    // Code run by Awaken may destroy objects later in the list; their handles then give null and
    // are skipped.
    std::vector<Handle<GameObject>> handles(all.begin(), all.end());
    for (const auto& h : handles) {
        GameObject* o = h.get();
        if (!o || !o->m_inHierarchy) continue;
        // A copy, because awakening a component may add to or remove from the object's own list.
        std::vector<Component*> comps = o->m_components;
        for (Component* c : comps) {
            if (!Handle<Component>(c).get()) continue;
            // Components that have already left state 0 aren't awakened a second time.
            if (c->m_awakeState == 0) Awaken(c);
        }
    }
}

// Builds a template once into the templates scene and returns the same object afterwards, without
// awakening it. The cache holds handles, so a template that has been destroyed is built again.
GameObject* Engine::Impl::BuildTemplate(const std::string& name) {
    auto it = templateCache.find(name);
    if (it != templateCache.end())
        if (GameObject* cached = it->second.get()) return cached;
    auto decl = ReadDeclaration("Templates", name);
    if (!decl) return nullptr;
    TreeContext ctx(*this, "Templates/" + name, true);
    GameObject* go = BuildObject(*decl, templates, nullptr, ctx);
    if (!go) return nullptr;
    ctx.roots.push_back(go);
    // Stored before the fixups run, so a fixup that refers back to this template gets the cached
    // object instead of starting another build.
    templateCache[name] = go;
    ctx.RunFixups();
    return go;
}

// Missing files and invalid JSON are both logged here and give an empty result, so callers only
// need to stop or add context.
std::optional<Json> Engine::Impl::ReadDeclaration(const std::string& folder, const std::string& name) {
    auto text = Resources::LoadText(folder + "/" + name);
    if (!text) {
        Emit(LogLevel::Error, folder + "/" + name + " not found");
        return std::nullopt;
    }
    try {
        return Json::parse(*text);
    } catch (const std::exception& ex) {
        Emit(LogLevel::Error, folder + "/" + name + " is not valid JSON: " + ex.what());
        return std::nullopt;
    }
}

Scene* Engine::Impl::NewScene(const std::string& name) {
    auto s = std::make_unique<Scene>();
    s->m_name = name;
    s->m_loadOrder = ++loadCounter;
    scenes.push_back(std::move(s));
    // The scene is held by a unique_ptr, so this pointer stays valid as the list grows, until
    // DestroyScene removes the entry.
    return scenes.back().get();
}

void Engine::Impl::DestroyScene(Scene* scene) {
    // The objects must go first, since erasing the entry below deletes the Scene. Callers must not
    // use the pointer after this method.
    DestroyMany(scene->m_roots);
    scene->m_loaded = false;
    scenes.erase(std::remove_if(scenes.begin(), scenes.end(), [&](const auto& s) { return s.get() == scene; }),
                 scenes.end());
    CompactLists();
}

// Replaces the loaded scenes with a new one, from the given declaration or, when that is null,
// from the file. The survivors and templates scenes are kept. The order is read, tear down, build,
// resolve references, awaken.
void Engine::Impl::LoadSceneInternal(const std::string& name, const Json* declaration) {
    std::optional<Json> read;
    if (!declaration) {
        read = ReadDeclaration("Scenes", name);
        // The file is read before anything is torn down, so a missing or broken scene leaves the
        // current one in place.
        if (!read) {
            Emit(LogLevel::Error, "Scene '" + name + "' could not be loaded");
            return;
        }
        declaration = &*read;
    }
    // Destroys requested in the old scene settle before it goes.
    ProcessDestroys();
    // Collected first, because DestroyScene erases from the list being walked.
    std::vector<Scene*> old;
    for (auto& s : scenes)
        if (s.get() != survivors && s.get() != templates) old.push_back(s.get());
    for (Scene* s : old) DestroyScene(s);
    active = nullptr;
    Scene* scene = NewScene(name);
    active = scene;
    inLoad = true;
    TreeContext ctx(*this, "Scenes/" + name, false);
    if (declaration->contains("objects") && (*declaration)["objects"].is_array()) {
        // A declaration that can't be built gives null and is left out, while the rest of the
        // scene still loads.
        for (const Json& od : (*declaration)["objects"])
            if (GameObject* go = BuildObject(od, scene, nullptr, ctx)) ctx.roots.push_back(go);
    } else {
        ctx.Error("a scene needs a list \"objects\"");
    }
    // Runs once all roots exist, so the first object may refer to one declared last.
    ctx.RunFixups();
    // Passes a copy, since awakened code may add or remove roots of the scene.
    AwakenRoots(std::vector<GameObject*>(scene->m_roots));
    inLoad = false;
}

// Advances the pending loads by one step. Progress only paces the operation: the whole load
// happens in a single call once 0.9 is reached and activation is allowed. A value of 0.5 becomes
// about 0.6, and 0.85 becomes 0.9.
void Engine::Impl::ApplySceneLoads() {
    for (auto& op : asyncLoads) {
        if (op->m_done) continue;
        if (op->m_progress < 0.9f) op->m_progress = std::min(0.9f, op->m_progress + 0.1f);
        // A pending direct request holds back activation, so the operation waits for a later call.
        if (op->m_progress >= 0.9f && op->m_allowActivation && requestedScene.empty()) {
            LoadSceneInternal(op->m_scene, nullptr);
            // Set even if the load reported an error, so a failing scene isn't tried again on each
            // call.
            op->m_progress = 1.0f;
            op->m_done = true;
        }
    }
    asyncLoads.erase(std::remove_if(asyncLoads.begin(), asyncLoads.end(), [](const auto& op) { return op->m_done; }),
                     asyncLoads.end());
    if (!requestedScene.empty()) {
        std::string name;
        // Emptied before loading, so a LoadScene call made by awakening objects is kept for the
        // next call.
        name.swap(requestedScene);
        LoadSceneInternal(name, nullptr);
    }
}

// ---- instantiate -----------------------------------------------------------

namespace {
// Clones the source and names the copy, but leaves awakening to the callers. They set the position
// first, so awakened code sees the copy where it belongs.
GameObject* Place(Engine::Impl& e, const GameObject* source, Transform* parent) {
    if (!source) {
        e.Emit(LogLevel::Error, "Instantiate: the source object is missing");
        return nullptr;
    }
    // A copy without a parent goes to the active scene, or to survivors when none is active.
    Scene* scene = parent ? parent->gameObject()->scene() : (e.active ? e.active : e.survivors);
    GameObject* copy = e.CloneTree(source, parent ? nullptr : scene, parent);
    copy->SetName(source->name() + "(Clone)");
    return copy;
}
}  // namespace

GameObject* Instantiate(const GameObject* source) {
    auto& e = CurrentImpl();
    GameObject* copy = Place(e, source, nullptr);
    if (copy) e.AwakenRoots({copy});
    return copy;
}

GameObject* Instantiate(const GameObject* source, Transform* parent, bool worldPositionStays) {
    auto& e = CurrentImpl();
    GameObject* copy = Place(e, source, parent);
    if (!copy) return nullptr;
    // The clone carries the source's local values. For an unparented source at (1,0,0) and a
    // parent moved to (10,0,0), without rotation or scale, it would appear at (11,0,0); this puts
    // it back at (1,0,0). Without a parent the local values are used as they are.
    if (worldPositionStays && parent) {
        Transform* t = copy->transform();
        t->SetPosition(source->transform()->position());
        t->SetRotation(source->transform()->rotation());
    }
    e.AwakenRoots({copy});
    return copy;
}

GameObject* Instantiate(const GameObject* source, Vector3 position, Quaternion rotation, Transform* parent) {
    auto& e = CurrentImpl();
    GameObject* copy = Place(e, source, parent);
    if (!copy) return nullptr;
    // Replaces the position and rotation copied from the source; the local scale stays that of the
    // source.
    copy->transform()->SetPosition(position);
    copy->transform()->SetRotation(rotation);
    e.AwakenRoots({copy});
    return copy;
}

// ---- facades -----------------------------------------------------------------

void SceneManager::LoadScene(const std::string& name) { CurrentImpl().requestedScene = name; }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto& e = CurrentImpl();
    auto op = std::shared_ptr<AsyncOperation>(new AsyncOperation());
    op->m_scene = name;
    if (!SceneExists(name)) {
        e.Emit(LogLevel::Error, "Scene '" + name + "' could not be loaded: it does not exist");
        // An unknown scene gives an operation that is already done, so a caller waiting on it
        // isn't held up. It never enters the pending list.
        op->m_done = true;
        op->m_progress = 1.0f;
        return op;
    }
    // The list and the caller share the operation, so the caller sees progress and completion as
    // ApplySceneLoads updates them.
    e.asyncLoads.push_back(op);
    return op;
}

Scene* SceneManager::GetActiveScene() { return CurrentImpl().active; }

bool SceneManager::SceneExists(const std::string& name) {
    return Resources::FindFile("Scenes/" + name, {".json"}).has_value();
}

// Returns the cached template itself, not a copy. Changes made to it show up in later clones.
GameObject* Resources::LoadTemplate(const std::string& name) { return CurrentImpl().BuildTemplate(name); }

// Loads during the call, whereas SceneManager::LoadScene only records the name for
// ApplySceneLoads.
void Engine::LoadSceneNow(const std::string& name) { m_impl->LoadSceneInternal(name, nullptr); }

void Engine::LoadSceneFromJson(const std::string& name, const Json& declaration) {
    m_impl->LoadSceneInternal(name, &declaration);
}

std::vector<Scene*> Engine::loadedScenes() const {
    std::vector<Scene*> out;
    // The survivors scene is included; only templates are left out.
    for (auto& s : m_impl->scenes)
        if (s.get() != m_impl->templates) out.push_back(s.get());
    return out;
}

std::vector<GameObject*> Engine::AllObjects(bool includeTemplates) const {
    std::vector<GameObject*> out;
    for (auto& s : m_impl->scenes) {
        if (s.get() == m_impl->templates && !includeTemplates) continue;
        for (GameObject* r : s->m_roots) PreOrder(r, out);
    }
    return out;
}

// Finds an object across the loaded scenes. A plain path starts at a root, while "//" starts at an
// object at any depth. With two objects named "Lamp" of which only the second has a "Bulb",
// "//Lamp/Bulb" finds the second one's, because a failed search moves on to the next match.
GameObject* Engine::FindByPath(const std::string& path) const {
    if (path.rfind("//", 0) == 0) {
        std::string rest = path.substr(2);
        std::string first = rest.substr(0, rest.find('/'));
        for (GameObject* o : AllObjects())
            if (o->name() == first) {
                if (first.size() == rest.size()) return o;
                Transform* t = o->transform()->Find(rest.substr(first.size() + 1));
                if (t) return t->gameObject();
            }
        return nullptr;
    }
    std::string first = path.substr(0, path.find('/'));
    for (Scene* s : loadedScenes())
        for (GameObject* r : s->GetRootGameObjects())
            if (r->name() == first) {
                if (first.size() == path.size()) return r;
                Transform* t = r->transform()->Find(path.substr(first.size() + 1));
                if (t) return t->gameObject();
            }
    return nullptr;
}

}  // namespace engine
