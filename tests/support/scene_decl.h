#pragma once
// Small scenes declared as JSON, and a fixture that loads them into a fresh
// harness and fetches what they made.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "engine/core/harness.h"
#include "engine/core/json.h"
#include "tests/support/test_support.h"

namespace testing_support {

// A component of the given type with these fields.
inline engine::Json Comp(const std::string& type, engine::Json fields = engine::Json::object()) {
    fields["type"] = type;
    return fields;
}
// A field that points at another object by path.
inline engine::Json Ref(const std::string& path) { return engine::Json{{"ref", path}}; }
// A user interface object: its rect, components and children.
inline engine::Json UiNode(const std::string& name, engine::Json rect, engine::Json comps = engine::Json::array(),
                           engine::Json children = engine::Json::array()) {
    return engine::Json{{"name", name},
                        {"rect", std::move(rect)},
                        {"components", std::move(comps)},
                        {"children", std::move(children)}};
}
// A rect filling its parent.
inline engine::Json Stretch() {
    return engine::Json{{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}};
}
// A rect of this size, placed this far from its anchors.
inline engine::Json Sized(float w, float h, float x = 0, float y = 0) {
    return engine::Json{{"anchoredPosition", {x, y}}, {"sizeDelta", {w, h}}};
}
// A canvas holding the given children.
inline engine::Json CanvasNode(engine::Json children, const std::string& name = "Canvas",
                               engine::Json canvasFields = engine::Json::object()) {
    return UiNode(name, engine::Json::object(), engine::Json::array({Comp("Canvas", std::move(canvasFields))}),
                  std::move(children));
}

// What Load does once the scene is in.
enum class AfterLoad {
    Step,  // one frame, so starts have run
    Stay,  // nothing: the test steps when it wants
};

// A harness per test, made by the fixture's own SetUp, and the scene its
// tests declare.
class SceneTest : public ::testing::Test {
protected:
    SceneTest(std::string scene, AfterLoad after) : m_scene(std::move(scene)), m_after(after) {}
    void TearDown() override { h.reset(); }

    // One root object or a list of them.
    void Load(engine::Json objects) {
        if (!objects.is_array()) objects = engine::Json::array({std::move(objects)});
        h->engine().LoadSceneFromJson(m_scene, engine::Json{{"objects", std::move(objects)}});
        if (m_after == AfterLoad::Step) h->Step();
    }
    engine::GameObject* Go(const std::string& path) {
        engine::GameObject* go = h->Find(path);
        EXPECT_NE(go, nullptr) << path;
        return go;
    }
    template <class T>
    T* Get(const std::string& path) {
        engine::GameObject* go = Go(path);
        T* c = go ? go->GetComponent<T>() : nullptr;
        EXPECT_NE(c, nullptr) << path;
        return c;
    }

    std::unique_ptr<engine::Harness> h;

private:
    std::string m_scene;
    AfterLoad m_after;
};

}  // namespace testing_support
