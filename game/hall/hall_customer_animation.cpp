// Animations of the customer's skeleton: the names, the loop rules, the
// gloomy ("Groomy_") variants and the season skin.
#include "game/hall/hall_customer.h"

#include "engine/skeleton/skeleton.h"
#include "engine/text/text.h"
#include "game/core/core_services.h"
#include "game/core/provided.h"
#include "game/hall/hall_customer_detail.h"

using namespace hall_customer_detail;

namespace {
// Picks which animation and skin the seat's skeleton plays. A request arrives as an ANIMATION
// value or a plain name, gains the "Groomy_" prefix when a named request meets m_isOol, falls back
// through Set_AnimName when the skeleton lacks the gloomy variant, and ends in Play, which sets or
// queues it on track 0. The name lists decide looping, separately for set and queued animations.
// This table is indexed by the ANIMATION value, so both must keep the same order.
constexpr const char* kAnimationNames[] = {
    "idle",          "idle_happy",        "idle_happy2",       "idle_angry",         "drink",
    "drink_angry",   "drink_happy",       "drink_happy2",      "putdown",            "putup",
    "walk",          "exit",              "Groomy_idle",       "Groomy_idle_happy",  "Groomy_idle_angry",
    "Groomy_drink",  "Groomy_drink_angry", "Groomy_drink_happy", "Groomy_putdown",   "Groomy_putup",
    "Groomy_walk",   "Groomy_exit"};
constexpr const char* kGroomy = "Groomy_";

bool LoopsAlways(const std::string& n) {
    return IsOneOf(n, {"idle", "idle_happy", "idle_happy2", "walk", "Groomy_idle", "Groomy_idle_happy", "Groomy_walk"});
}
// These two loop when queued but play once when set directly.
bool LoopsOnlyQueued(const std::string& n) { return IsOneOf(n, {"drink_happy", "drink_angry"}); }
bool NeverLoops(const std::string& n) {
    return IsOneOf(n, {"drink", "drink_happy2", "putup", "putdown", "exit", "Groomy_drink", "Groomy_drink_happy",
                       "Groomy_drink_angry", "Groomy_putup", "Groomy_putdown", "Groomy_exit"});
}
}  // namespace

std::string Hall_Customer::AnimationName(ANIMATION animation) {
    const int i = static_cast<int>(animation);
    return i >= 0 && i < static_cast<int>(std::size(kAnimationNames)) ? kAnimationNames[i] : "";
}

// A name on none of the lists loops when set but plays once when queued; "idle_angry" is such a
// name.
bool Hall_Customer::LoopsWhenSet(const std::string& name) { return !LoopsOnlyQueued(name) && !NeverLoops(name); }
bool Hall_Customer::LoopsWhenQueued(const std::string& name) { return LoopsAlways(name) || LoopsOnlyQueued(name); }

// Falls back to the plain animation when the skeleton has no gloomy one. The prefix is 7
// characters long, and a trailing 2 is dropped as well: "Groomy_drink_happy2" becomes
// "drink_happy2" and then "drink_happy".
std::string Hall_Customer::Set_AnimName(const std::string& name) const {
    if (!engine::Contains(name, "Groomy")) return name;
    if (Spine() && Spine()->state().HasAnimation(name)) return name;
    std::string rest = name.size() > 7 ? name.substr(7) : "";
    if (engine::Contains(rest, '2')) rest.pop_back();
    return rest;
}

// Unlike the overloads taking a name, this one does not look at m_isOol: the caller picks the
// gloomy variant by its enum value.
void Hall_Customer::Set_Animation(ANIMATION animation) {
    std::string name = AnimationName(animation);
    if (engine::Contains(name, "Groomy")) name = Set_AnimName(name);
    Play(name, false);
}

void Hall_Customer::Set_Animation(const std::string& name) {
    std::string full = m_isOol ? kGroomy + name : name;
    if (engine::Contains(full, "Groomy")) full = Set_AnimName(full);
    Play(full, false);
}

void Hall_Customer::Add_Animation(const std::string& name) {
    std::string full = m_isOol ? kGroomy + name : name;
    if (engine::Contains(full, "Groomy")) full = Set_AnimName(full);
    Play(full, true);
}

void Hall_Customer::Play(const std::string& name, bool queued) {
    engine::SkeletonHost* spine = Spine();
    if (!spine || name.empty()) return;
    try {
        if (queued) {
            spine->state().AddAnimation(0, name, LoopsWhenQueued(name), 0.0f);
            return;
        }
        spine->state().SetAnimation(0, name, LoopsWhenSet(name));
        // Lifting the cup runs on into drinking. The loop flag is passed as true here because the
        // lists would make "drink" play once.
        if (name == "putup") spine->state().AddAnimation(0, "drink", true, 0.0f);
        else if (name == "Groomy_putup") spine->state().AddAnimation(0, "Groomy_drink", true, 0.0f);
    } catch (const std::exception& e) {
        // Art that lacks an animation must not stop the visit.
        if (!m_animationLogged) engine::Debug::Log(std::string("Hall_Customer: ") + e.what() + "; animation skipped");
        // One log line per seat is enough; later failures are skipped silently.
        m_animationLogged = true;
    }
}

void Hall_Customer::Apply_SeasonSkin(const std::string& fallback) {
    const std::string season = Provided<SeasonService>::Get().CurrentSeasonCode();
    engine::SkeletonHost* spine = Spine();
    // With no season running the current skin stays, and the fallback is not applied either.
    if (season.empty() || !spine) return;
    try {
        spine->skeleton().SetSkin("season_skin/" + season);
        return;
    } catch (const std::exception&) {
    }
    // Reached only when the skeleton has no skin for the season.
    try {
        spine->skeleton().SetSkin(fallback);
    } catch (const std::exception& e) {
        engine::Debug::Log(std::string("Hall_Customer: ") + e.what() + "; the skin stays");
    }
}

void Hall_Customer::Change_Skin_immediately() { Apply_SeasonSkin("normal"); }
