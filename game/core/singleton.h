#pragma once
// Single-instance bases of the game's managers. Nothing is created in a fixed
// order: whoever asks first finds or creates the instance.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/engine.h"

// A scene component with one instance, found or created on first access. No
// survival across scene loads: when the scene goes, the next access finds or
// creates a new one.
//
//   class SoundManager : public Singleton<SoundManager> {
//       ENGINE_COMPONENT(SoundManager, engine::Component) ...
template <class T>
class Singleton : public engine::Component {
public:
    static T* instance() {
        if (T* live = s_instance.get()) return live;
        std::vector<T*> found = engine::FindObjectsOfType<T>();
        if (!found.empty()) {
            // The look-up runs the first one's creation step when the scene
            // load has not reached it yet.
            T* first = engine::FindObjectOfType<T>();
            if (found.size() > 1)
                engine::Debug::LogError("There is more than one " + T::StaticType().name + " in the scene.");
            s_instance = first;
            return first;
        }
        const std::string& name = T::StaticType().name;
        engine::GameObject* go = engine::GameObject::Find(name);
        if (!go) go = engine::GameObject::Create(name);
        // Adding runs the creation step at once; a getter called from it finds
        // the new component by type.
        T* created = go->AddComponent<T>();
        s_instance = created;
        return created;
    }

private:
    static inline engine::Handle<T> s_instance;
};

// A scene component that keeps itself across scene loads; later copies
// destroy their own object when they are created.
template <class T>
class PersistentSingleton : public engine::Component {
public:
    static T* Instance() {
        if (T* live = s_instance.get()) return live;
        if (T* found = engine::FindObjectOfType<T>()) {
            if (!s_instance.get()) s_instance = found;
            return s_instance.get() ? s_instance.get() : found;
        }
        engine::GameObject* go = engine::GameObject::Create(T::StaticType().name);
        T* created = go->AddComponent<T>();
        if (!s_instance.get()) s_instance = created;
        return created;
    }

protected:
    // Subclasses that override Awake call this first.
    void Awake() override {
        engine::DontDestroyOnLoad(gameObject());
        T* self = static_cast<T*>(this);
        if (T* existing = s_instance.get(); existing && existing != self) {
            engine::Destroy(gameObject());
            return;
        }
        s_instance = self;
    }

private:
    static inline engine::Handle<T> s_instance;
};

class IGlobalObject {
public:
    virtual ~IGlobalObject() = default;
    virtual void Active() = 0;
    virtual void Release() = 0;
};

// Keeps the global objects alive.
class GlobalObjectManager {
public:
    static void Retain(std::shared_ptr<IGlobalObject> object);
    static void Forget(const IGlobalObject* object);
    static const std::vector<std::shared_ptr<IGlobalObject>>& objects();
};

// A plain object created and initialised on first access.
template <class T>
class GlobalObject : public IGlobalObject {
public:
    static T* Instance() {
        if (!s_instance) {
            auto created = std::make_shared<T>();
            s_instance = created.get();
            created->Init();
            GlobalObjectManager::Retain(created);
        }
        return s_instance;
    }
    virtual void Init() {}
    void Active() override {}
    // Empties the instance; the next access creates a new object. The old
    // one stays retained, so releasing from inside its own call is safe.
    void Release() override { s_instance = nullptr; }

private:
    static inline T* s_instance = nullptr;
};

// A plain object created under a lock, for use from any thread.
template <class T>
class SingleTon {
public:
    static T* Instance() {
        T* p = s_instance.load(std::memory_order_acquire);
        if (p) return p;
        std::lock_guard<std::mutex> lock(s_mutex);
        p = s_instance.load(std::memory_order_relaxed);
        if (!p) {
            static std::unique_ptr<T> holder;
            holder = std::make_unique<T>();
            p = holder.get();
            s_instance.store(p, std::memory_order_release);
        }
        return p;
    }

private:
    static inline std::atomic<T*> s_instance{nullptr};
    static inline std::mutex s_mutex;
};
