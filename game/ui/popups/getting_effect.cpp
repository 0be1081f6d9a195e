/*
 * Makes copies of an image burst outward and then fly to a goal, shrinking on the way.
 * GettingEffect waits kSpawnDelay, then spawns one piece, or a ring of m_count pieces, and gives
 * each its two goals. From there each GettingPiece moves itself in Update: first towards its ring
 * point with a step that follows a cosine, then, once ArriveFirstGoal has set the flag, towards
 * the final goal, where it destroys itself.
 */
#include "game/ui/popups/getting_effect.h"

#include <cmath>

#include "engine/math/mathf.h"
#include "engine/math/random.h"

ENGINE_REGISTER(GettingButton) {
    t.Field("m_canIncrease", &GettingButton::m_canIncrease);
    t.Field("m_canDecrease", &GettingButton::m_canDecrease);
}

ENGINE_REGISTER(GettingPiece) {
    t.Field("mspeed", &GettingPiece::mspeed);
    t.Field("radius", &GettingPiece::radius);
    t.Field("runningTime", &GettingPiece::runningTime, false);
    t.Field("m_speed2", &GettingPiece::m_speed2);
    t.Field("m_isArriveFirstGoal", &GettingPiece::m_isArriveFirstGoal, false);
    t.Field("m_isSingled", &GettingPiece::m_isSingled, false);
}

ENGINE_REGISTER(GettingEffect) {
    t.Field("m_currentImage", &GettingEffect::m_currentImage);
    t.Field("m_currentSprite", &GettingEffect::m_currentSprite);
    t.Field("m_count", &GettingEffect::m_count);
    t.Field("m_dist", &GettingEffect::m_dist);
    t.Field("m_finalGoal", &GettingEffect::m_finalGoal);
    t.Field("m_object", &GettingEffect::m_object);
    t.Field("m_parent", &GettingEffect::m_parent);
    engine::DeclareMethod(t, "OnClick", &GettingEffect::OnClick);
}

namespace {
constexpr float kSingleDelay = 0.15f;
constexpr float kRingDelayMin = 0.05f;
constexpr float kRingDelayMax = 0.15f;
// The burst is a step per frame, as tuned, not scaled by frame time.
constexpr float kBurstStep = 3.0f;
}  // namespace

// ---- piece ---------------------------------------------------------------------------------

void GettingPiece::Update() {
    const float dt = engine::Time::deltaTime();
    // Serves as the angle of the cosine below, so mspeed sets how quickly the burst slows down,
    // not how far a single step goes.
    runningTime += dt * mspeed;
    engine::Transform* t = transform();
    if (!m_isArriveFirstGoal) {
        const float c = std::cos(runningTime);
        // Close to a quarter turn the cosine is almost zero and the piece pauses. A single piece
        // waits a fixed 0.15 s; ring pieces draw 0.05 to 0.15 s each, so they leave the ring at
        // different moments.
        if (std::fabs(c) < kStandStill) {
            // Started in every still frame; the first to end switches the phase.
            StartRoutine(ArriveFirstGoal(m_isSingled ? kSingleDelay : engine::Random::Range(kRingDelayMin, kRingDelayMax)));
            return;
        }
        // The step shrinks with the cosine: at angle 0 it is radius * 3 per frame, at 60 degrees
        // radius * 1.5. MoveTowards stops at the goal, so a large step does not overshoot it.
        t->SetPosition(engine::MoveTowards(t->position(), m_goalPos, radius * c * kBurstStep));
        return;
    }
    t->SetPosition(engine::MoveTowards(t->position(), m_finalGoalPos, m_speed2 * dt));
    // Applied once per frame on top of the previous scale, so the shrinking adds up and depends on
    // the frame rate, while the movement above is scaled by dt.
    t->SetLocalScale(t->localScale() * kShrink);
    if ((m_finalGoalPos - t->position()).magnitude() < kArrived) {
        t->SetLocalScale({0.0f, 0.0f, 0.0f});
        engine::Destroy(gameObject());
    }
}

engine::Routine GettingPiece::ArriveFirstGoal(float seconds) {
    co_await engine::WaitForSeconds(seconds);
    // Several of these routines can be waiting at once; the later ones only set the flag to true
    // again.
    m_isArriveFirstGoal = true;
}

// ---- effect --------------------------------------------------------------------------------

void GettingEffect::Init_GettingEffect(int count, engine::Transform* goal, engine::GameObject* pieceTemplate) {
    m_count = count;
    m_finalGoal = goal;
    // Hides the source image during the wait; TimedStep switches it back on once the pieces have
    // been spawned.
    if (engine::Image* image = m_currentImage.get())
        image->SetEnabled(false);
    else if (engine::SpriteRenderer* sprite = m_currentSprite.get())
        sprite->SetEnabled(false);
    // May be null: Spawn then loads the template named by kPieceTemplate.
    m_object = pieceTemplate;
    StartRoutine(TimedStep());
}

void GettingEffect::Init_GettingEffect(int count, engine::Transform* goal, AreaFlag flag,
                                       engine::GameObject* pieceTemplate) {
    m_flag = flag;
    Init_GettingEffect(count, goal, pieceTemplate);
}

void GettingEffect::OnClick() {
    auto* animator = GetComponent<engine::Animator>();
    if (animator) {
        // With an animator, "isClicked" makes the click count once until something resets it.
        // Without one, each click starts another burst.
        if (animator->GetBool("isClicked")) return;
        animator->SetBool("isClicked", true);
    }
    StartRoutine(TimedStep());
}

engine::Vector3 GettingEffect::RingOffset(int i, int count, float dist) {
    // The step is whole degrees: 7 pieces are 51 degrees apart.
    const int step = count > 0 ? 360 / count : 0;
    const float angle = static_cast<float>(step * i) * engine::kDeg2Rad;
    // With 4 pieces and dist 2 the step is 90 degrees, so piece 0 sits at (2, 0, 0) and piece 1 at
    // about (0, 2, 0). Above 360 pieces the whole-number step is 0 and they all share the first
    // point.
    return engine::Vector3{std::cos(angle), std::sin(angle), 0.0f} * dist;
}

engine::Routine GettingEffect::TimedStep() {
    co_await engine::WaitForSeconds(kSpawnDelay);
    engine::Image* image = m_currentImage.get();
    // The image supplies both the start position and the sprite, so without it no piece is
    // spawned.
    if (!image) co_return;
    const engine::Vector3 from = image->transform()->position();
    // A count of 1 or less, zero included, still sends one piece. Its first goal is its own
    // starting point, so it waits in place before flying off.
    if (m_count > 1)
        for (int i = 0; i < m_count; ++i) Spawn(from + RingOffset(i, m_count, m_dist), false);
    else
        Spawn(from, true);
    image->SetEnabled(true);
}

void GettingEffect::Spawn(engine::Vector3 firstGoal, bool single) {
    engine::Image* image = m_currentImage.get();
    const engine::GameObject* source = m_object.get();
    if (!source) source = engine::Resources::LoadTemplate(kPieceTemplate);
    if (!source) {
        engine::Debug::LogWarning(std::string("GettingEffect: no template \"") + kPieceTemplate + "\"; no piece flies");
        return;
    }
    engine::Transform* parent = m_parent.get() ? m_parent.get() : transform();
    engine::GameObject* piece = engine::Instantiate(source, parent, false);
    piece->transform()->SetPosition(image->transform()->position());
    auto* rect = engine::ComponentAs<engine::RectTransform>(piece->transform());
    auto* own = engine::ComponentAs<engine::RectTransform>(transform());
    if (rect && own) rect->SetSizeDelta(own->sizeDelta());
    piece->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
    auto* picture = piece->GetComponent<engine::Image>();
    // The template does not need an image of its own; one is added when it is missing.
    if (!picture) picture = piece->AddComponent<engine::Image>();
    picture->SetSprite(image->sprite());
    // Follows SetSprite because the native size is taken from the sprite.
    picture->SetNativeSize();
    auto* fly = piece->AddComponent<GettingPiece>();
    // Kept disabled until both goals and the single flag are set, so Update cannot move the piece
    // with unfilled values.
    fly->SetEnabled(false);
    fly->m_goalPos = firstGoal;
    // Without a final goal the piece ends at its first goal, shrinking and destroying itself
    // there.
    fly->m_finalGoalPos = m_finalGoal.get() ? m_finalGoal.get()->position() : firstGoal;
    fly->m_isSingled = single;
    fly->SetEnabled(true);
    piece->SetActive(true);
    m_gettingList.push_back(piece);
}
