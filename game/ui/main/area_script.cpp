// Script commands of the area strip:
//   swipe DX DY [FRAMES]   a finger pressed at the screen centre (kept free of
//                          UI), moved by DX, DY world units, then lifted
//   open-area FLAG         opens an area for good, as quests and purchases do
//   expect children PATH N the object shows N children
// and the setting "areas.open", which opens areas at start.
#include <ostream>

#include "engine/core/harness.h"
#include "engine/text/text.h"
#include "game/ui/main/area_manager.h"

namespace {

using Args = engine::ScriptRunner::Args;

// The frame time of scripted runs.
constexpr float kFrameTime = 0.025f;
constexpr int kDefaultSwipeFrames = 10;
constexpr int kMaxSwipeFrames = 1000;

void PostAndStep(engine::InputEventType type, engine::Vector2 point) {
    engine::Engine& engine = engine::Engine::Current();
    engine.PostInput({type, point, ""});
    engine.Frame(kFrameTime);
}

std::string Swipe(const Args& a, std::ostream&) {
    const char* usage = "swipe DX DY [FRAMES]";
    float dx = 0.0f, dy = 0.0f;
    int frames = kDefaultSwipeFrames;
    if (a.size() < 2 || a.size() > 3 || !engine::TryParseFloat(a[0], dx) || !engine::TryParseFloat(a[1], dy))
        return usage;
    if (a.size() == 3 && (!engine::TryParseInt(a[2], frames) || frames < 1 || frames > kMaxSwipeFrames))
        return "swipe: FRAMES is a whole number from 1 to 1000";
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return "swipe: the scene has no main camera";
    const engine::Vector2 from{engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f};
    const engine::Vector3 world = PointerWorldPoint(from);
    const engine::Vector3 end = camera->WorldToScreenPoint({world.x + dx, world.y + dy, world.z});
    const engine::Vector2 to{end.x, end.y};
    PostAndStep(engine::InputEventType::PointerDown, from);
    for (int i = 1; i <= frames; ++i)
        PostAndStep(engine::InputEventType::PointerMove, from + (to - from) * (static_cast<float>(i) / frames));
    PostAndStep(engine::InputEventType::PointerUp, to);
    return "";
}

std::string OpenArea(const Args& a, std::ostream&) {
    AreaManager::Area_Flag flag{};
    if (a.size() != 1) return "open-area FLAG";
    if (!AreaManager::TryParseFlag(a[0], flag)) return "open-area: no area '" + a[0] + "'";
    AreaManager::instance()->Open_Area(flag);
    return "";
}

std::optional<std::string> Children(const Args& a) {
    int expected = 0;
    if (a.size() != 2 || !engine::TryParseInt(a[1], expected)) return "usage: expect children PATH N";
    engine::GameObject* go = engine::Engine::Current().FindByPath(a[0]);
    if (!go) return "no object at " + a[0];
    int shown = 0;
    for (engine::Transform* child : go->transform()->children())
        if (child->gameObject()->activeSelf() && !child->gameObject()->destroyPending()) ++shown;
    if (shown == expected) return std::nullopt;
    return std::to_string(shown) + " children shown";
}

[[maybe_unused]] const bool s_registered = [] {
    engine::RegisterScriptExtension([](engine::ScriptRunner& runner) {
        runner.AddCommand("swipe",
                          {"swipe DX DY [FRAMES]",
                           "presses at the screen centre, moves by DX, DY world units over FRAMES frames (10), "
                           "releases"},
                          Swipe);
        runner.AddCommand("open-area", {"open-area FLAG", "opens the area of that flag name (\"Tea_Harvest\")"},
                          OpenArea);
        runner.AddExpectation(
            "children", {"expect children PATH N", "the object shows N children (hidden ones not counted)"}, Children);
    });
    return true;
}();

}  // namespace
