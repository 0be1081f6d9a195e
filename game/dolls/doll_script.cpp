// Script expectations on doll skeletons (any skeleton object works):
//   expect slot PATH SLOT NAME|none [RRGGBB]   what the slot shows, and its attachment's colour
//   expect bone PATH BONE X Y                  the bone's skeleton-space position, within 0.01
#include <cmath>
#include <cstdio>

#include "engine/core/harness.h"
#include "engine/skeleton/skeleton_component.h"
#include "engine/text/text.h"

namespace {

using Args = engine::ScriptRunner::Args;

// Finds the skeleton for both expectations. The lookup stops at the first missing link, and go
// still tells which one it was: no engine or no object at the path gives "no object at", an object
// without a skeleton gives "no skeleton on". why is written only when null is returned.
const engine::Skeleton* SkeletonAt(const std::string& path, std::string& why) {
    engine::Engine* e = engine::Engine::CurrentOrNull();
    engine::GameObject* go = e ? e->FindByPath(path) : nullptr;
    engine::SkeletonHost* host = go ? engine::SkeletonHostOf(go) : nullptr;
    if (!host) {
        why = go ? "no skeleton on '" + path + "'" : "no object at '" + path + "'";
        return nullptr;
    }
    return &host->skeleton();
}

// Channels are clamped to 0..1, scaled to 255 and rounded to the nearest integer, so 0.5 becomes
// 127.5, then 128, printed as 80. Because of the clamp each channel prints as two digits: six
// characters and the terminator fit the buffer.
std::string Hex(engine::Color c) {
    auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b));
    return text;
}

// An expectation returns nullopt when it holds and the text of the failure otherwise.
std::optional<std::string> Slot(const Args& a) {
    if (a.size() < 3 || a.size() > 4) return "usage: expect slot PATH SLOT NAME|none [RRGGBB]";
    std::string why;
    const engine::Skeleton* skeleton = SkeletonAt(a[0], why);
    if (!skeleton) return why;
    const engine::Slot* slot = skeleton->FindSlot(a[1]);
    if (!slot) return "no slot '" + a[1] + "'";
    const auto& attachment = slot->GetAttachment();
    const std::string shown = attachment ? attachment->GetName() : "none";
    // The name must match exactly, case included, while the colour below ignores case. With no
    // attachment there is no colour to compare, so the fourth argument is then not looked at.
    if (shown != a[2]) return "slot " + a[1] + " shows " + shown;
    if (a.size() == 4 && attachment && !engine::EqualsIgnoreCase(Hex(attachment->GetColor()), a[3]))
        return "slot " + a[1] + " is coloured " + Hex(attachment->GetColor());
    return std::nullopt;
}

std::optional<std::string> Bone(const Args& a) {
    double x = 0, y = 0;
    // The count is tested first, so a[2] and a[3] are read only when they exist.
    if (a.size() != 4 || !engine::TryParseDouble(a[2], x) || !engine::TryParseDouble(a[3], y))
        return "usage: expect bone PATH BONE X Y";
    std::string why;
    const engine::Skeleton* skeleton = SkeletonAt(a[0], why);
    if (!skeleton) return why;
    const engine::Bone* bone = skeleton->FindBone(a[1]);
    if (!bone) return "no bone '" + a[1] + "'";
    const engine::Vector2 at = bone->GetSkeletonPosition();
    // Each axis has its own tolerance: being off by 0.005 on both passes, by 0.02 on x alone
    // fails.
    if (std::fabs(at.x - x) <= 0.01 && std::fabs(at.y - y) <= 0.01) return std::nullopt;
    return "bone " + a[1] + " is at " + std::to_string(at.x) + " " + std::to_string(at.y);
}

// Initialising this constant is what registers the extension; nothing reads its value. The
// callback waits for a runner to be handed in before it adds the two expectations.
[[maybe_unused]] const bool s_registered = [] {
    engine::RegisterScriptExtension([](engine::ScriptRunner& runner) {
        runner.AddExpectation("slot",
                              {"expect slot PATH SLOT NAME|none [RRGGBB]",
                               "the skeleton slot shows that attachment (none: nothing), coloured RRGGBB"},
                              Slot);
        runner.AddExpectation("bone",
                              {"expect bone PATH BONE X Y", "the skeleton bone sits at X Y in skeleton space (within 0.01)"},
                              Bone);
    });
    return true;
}();

}  // namespace
