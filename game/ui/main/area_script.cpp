// Script commands of the area strip:
//   swipe DX DY [FRAMES]   a finger pressed at the screen centre (kept free of
//                          UI), moved by DX, DY world units, then lifted
//   open-area FLAG         opens an area for good, as quests and purchases do
//   expect children PATH N the object shows N children
//   circle PATH RADIUS TURNS FRAMES [ccw]
//                          a finger pressed RADIUS world units above the
//                          object, circled round it TURNS times, then lifted
// and the setting "areas.open", which opens areas at start.
#include <cmath>
#include <numbers>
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

// Circles a world object: pressed above it, TURNS times round (clockwise
// unless "ccw") over FRAMES frames, released where the circle ends.
std::string Circle(const Args& a, std::ostream&) {
    const char* usage = "circle PATH RADIUS TURNS FRAMES [ccw]";
    float radius = 0.0f, turns = 0.0f;
    int frames = 0;
    if (a.size() < 4 || a.size() > 5 || !engine::TryParseFloat(a[1], radius) || !engine::TryParseFloat(a[2], turns) ||
        !engine::TryParseInt(a[3], frames) || (a.size() == 5 && a[4] != "ccw"))
        return usage;
    if (!(radius > 0.0f) || !(turns > 0.0f) || turns > 1000.0f) return "RADIUS and TURNS are above 0";
    if (frames < 1 || frames > kMaxSwipeFrames * 10) return "FRAMES is a whole number from 1 to 10000";
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return "the scene has no main camera";
    engine::GameObject* target = engine::Engine::Current().FindByPath(a[0]);
    if (!target) return "no object at " + a[0];
    const engine::Vector3 centre = target->transform()->position();
    const float direction = a.size() == 5 ? 1.0f : -1.0f;
    const auto pointAt = [&](float fraction) {
        const float angle = std::numbers::pi_v<float> * (0.5f + direction * 2.0f * turns * fraction);
        const engine::Vector3 screen = camera->WorldToScreenPoint(
            {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle), centre.z});
        return engine::Vector2{screen.x, screen.y};
    };
    PostAndStep(engine::InputEventType::PointerDown, pointAt(0.0f));
    for (int i = 1; i <= frames; ++i)
        PostAndStep(engine::InputEventType::PointerMove, pointAt(static_cast<float>(i) / frames));
    PostAndStep(engine::InputEventType::PointerUp, pointAt(1.0f));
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
        runner.AddCommand("circle",
                          {"circle PATH RADIUS TURNS FRAMES [ccw]",
                           "presses RADIUS world units above the object at PATH, circles it TURNS times "
                           "(fractions allowed) over FRAMES frames, clockwise unless ccw, releases"},
                          Circle);
        runner.AddCommand("open-area", {"open-area FLAG", "opens the area of that flag name (\"Tea_Harvest\")"},
                          OpenArea);
        runner.AddExpectation(
            "children", {"expect children PATH N", "the object shows N children (hidden ones not counted)"}, Children);
    });
    return true;
}();

}  // namespace
