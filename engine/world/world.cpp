// Shared world helpers and the world system: pointer events on colliders
// and the per-frame audio clock.
#include "engine/world/world.h"

#include <algorithm>

#include "engine/core/engine_impl.h"

namespace engine {

// ---- helpers -----------------------------------------------------------------------------

Vector3 world::Normalized(Vector3 v) {
    const float m = v.magnitude();
    // The negated test also catches NaN, which fails every comparison, so zero, NaN and infinite
    // lengths all give the zero vector instead of a division by them.
    if (!(m > 0.0f) || !std::isfinite(m)) return Vector3::zero();
    return v / m;
}

Ray::Ray(Vector3 origin_, Vector3 direction_) : origin(origin_), direction(world::Normalized(direction_)) {
    // Normalized gives zero for a direction it cannot scale; falling back to +Z keeps the ray's
    // direction at unit length.
    if (direction == Vector3::zero()) direction = {0.0f, 0.0f, 1.0f};
}

// Inclusive on both sides, so a point exactly on a face or corner is inside.
bool Bounds::Contains(Vector3 p) const {
    const Vector3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

Bounds Bounds::FromPoints(const Vector3* points, size_t count) {
    if (!points || count == 0) return {};
    Vector3 lo = points[0], hi = points[0];
    for (size_t i = 1; i < count; ++i) {
        lo = {std::min(lo.x, points[i].x), std::min(lo.y, points[i].y), std::min(lo.z, points[i].z)};
        hi = {std::max(hi.x, points[i].x), std::max(hi.y, points[i].y), std::max(hi.z, points[i].z)};
    }
    // Centre, then full extent along each axis: points (0,0,0) and (2,4,6) give (1,2,3) and
    // (2,4,6). A single point gives a zero extent.
    return Bounds{(lo + hi) * 0.5f, hi - lo};
}

// Accepts either an index into names or an exact, case-sensitive name. With a count of 3, the
// integer 2 passes, while 3, -1 and an unknown name fall through to the error that lists the valid
// names. On failure out keeps its earlier value.
bool detail::ReadWorldEnum(long long& out, const Json& j, LoadContext& ctx, const char* const* names, size_t count) {
    if (j.is_number_integer()) {
        const long long n = j.get<long long>();
        if (n >= 0 && static_cast<size_t>(n) < count) {
            out = n;
            return true;
        }
    } else if (j.is_string()) {
        const std::string s = j.get<std::string>();
        for (size_t i = 0; i < count; ++i)
            if (s == names[i]) {
                out = static_cast<long long>(i);
                return true;
            }
    }
    std::string expected = "one of";
    for (size_t i = 0; i < count; ++i) expected += std::string(" ") + names[i];
    WrongShape(ctx, j, expected.c_str());
    return false;
}

// ---- world system --------------------------------------------------------------------------

namespace {
[[maybe_unused]] const bool g_registered = [] {
    RegisterSystemFactory(50, [] { return std::make_unique<WorldSystem>(); });
    return true;
}();

bool IsCollider(const Component* c) {
    return c->GetType().IsA(Collider::StaticType()) || c->GetType().IsA(Collider2D::StaticType());
}
bool Receives(const Component* c) { return c->isActiveAndEnabled() && !c->destroyPending(); }
}  // namespace

WorldSystem* WorldSystem::Current() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->system<WorldSystem>() : nullptr;
}

void WorldSystem::OnPhase(Phase phase) {
    if (phase == Phase::Colliders) {
        auto& in = CurrentImpl().input;
        ProcessPointer(in.pointerDown, in.pointerHeld, in.pointerUp, in.pointer);
    } else if (phase == Phase::Update) {
        const double dt = Time::unscaledDeltaTime();
        const uint64_t frame = Time::frameCount();
        // Work on a copy: Advance can call into the audio output, and a Play made from there
        // reaches Register, which appends to playing and could invalidate the iteration.
        std::vector<Handle<AudioSource>> now = playing;
        for (const auto& h : now)
            if (AudioSource* s = h.get()) CurrentImpl().Guard("audio", [&] { s->Advance(dt, frame); });
        // Keep only sources that still have something to count.
        playing.erase(std::remove_if(playing.begin(), playing.end(),
                                     [](const Handle<AudioSource>& h) {
                                         // Paused sources stay listed because UnPause does not
                                         // register them again. Destroyed and finished ones drop
                                         // out here.
                                         AudioSource* s = h.get();
                                         return !s || (!s->isPlaying() && !s->isPaused());
                                     }),
                      playing.end());
    }
}

std::optional<Vector2> WorldSystem::ScreenPointOf(GameObject* object) {
    if (!object) return std::nullopt;
    Camera* cam = Camera::main();
    if (!cam) return std::nullopt;
    // An enabled collider first: that is the one a tap can reach.
    const Component* chosen = nullptr;
    // The first collider is taken, then replaced only when it is disabled and a later one is
    // enabled. For disabled, enabled, enabled the second wins; if all are disabled the first
    // stands in.
    for (Component* c : object->components())
        if (IsCollider(c) && (!chosen || (c->enabled() && !chosen->enabled()))) chosen = c;
    if (!chosen) return std::nullopt;
    Vector3 centre = chosen->GetType().IsA(Collider::StaticType()) ? static_cast<const Collider*>(chosen)->worldCenter()
                                                                   : static_cast<const Collider2D*>(chosen)->worldCenter();
    const Vector3 s = cam->WorldToScreenPoint(centre);
    return Vector2(s.x, s.y);
}

void WorldSystem::Send(Component* collider, void (ColliderHandler::*event)(), const char* what) {
    if (!collider) return;
    GameObject* go = collider->gameObject();
    if (!go || !go->activeInHierarchy()) return;
    // Handles are gathered before any handler runs, since a handler may destroy components or
    // change the object's list. Each target is looked up again and rechecked just before its own
    // call, so one disabled by an earlier handler is skipped.
    std::vector<Handle<Component>> targets;
    for (Component* c : go->components())
        if (dynamic_cast<ColliderHandler*>(c)) targets.emplace_back(c);
    for (const auto& h : targets) {
        Component* c = h.get();
        if (!c || !Receives(c)) continue;
        auto* handler = dynamic_cast<ColliderHandler*>(c);
        CurrentImpl().Guard(what, [&] { (handler->*event)(); });
    }
}

// A press takes precedence over held, so the drag branch does not run in the press frame. The
// release test is separate, which lets a press and release in one frame deliver both.
void WorldSystem::ProcessPointer(bool down, bool held, bool up, Vector2 position) {
    if (down) {
        // A press without a release seen (focus lost mid-press) is dropped.
        m_pressed.reset();
        m_over = false;
        if (Component* hit = ColliderUnderScreenPoint(position)) {
            m_pressed = hit;
            m_over = true;
            Send(hit, &ColliderHandler::OnMouseEnter, "OnMouseEnter");
            // Read back through the handle, because the OnMouseEnter handlers may have destroyed
            // the collider; Send ignores null.
            Send(m_pressed.get(), &ColliderHandler::OnMouseDown, "OnMouseDown");
        }
    } else if (held && m_pressed) {
        Component* pressed = m_pressed.get();
        Send(pressed, &ColliderHandler::OnMouseDrag, "OnMouseDrag");
        pressed = m_pressed.get();
        // Only the pressed collider itself counts as over. When the lookup finds a different one,
        // the pointer has left, and m_over makes sure Enter and Exit are sent on a change, not
        // each frame.
        const bool over = pressed && ColliderUnderScreenPoint(position) == pressed;
        if (m_over && !over) Send(pressed, &ColliderHandler::OnMouseExit, "OnMouseExit");
        else if (!m_over && over) Send(pressed, &ColliderHandler::OnMouseEnter, "OnMouseEnter");
        m_over = over;
    }
    if (up) {
        Component* pressed = m_pressed.get();
        m_pressed.reset();
        if (!pressed) return;
        // Measured before OnMouseUp is sent, so a handler that moves or disables the collider does
        // not change whether this release counts as a click.
        const bool over = ColliderUnderScreenPoint(position) == pressed;
        Send(pressed, &ColliderHandler::OnMouseUp, "OnMouseUp");
        if (over && Handle<Component>(pressed).get()) Send(pressed, &ColliderHandler::OnMouseUpAsButton, "OnMouseUpAsButton");
        m_over = false;
    }
}

}  // namespace engine
