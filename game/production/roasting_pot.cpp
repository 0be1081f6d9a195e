/*
 * Turns pointer movement over the pot into rotation and gauge steps. Each frame Update picks the
 * hand or the auto step from the screen's mode. By hand, a press starts the sounds and sets
 * m_isFirst; while it is held, Stroke compares pot-relative samples, builds up m_speed and reports
 * each turn to the screen, until the pointer leaves the pot or lets go. In both modes the pot
 * eases back upright once no batch runs.
 */
#include "game/production/roasting_pot.h"

#include <cmath>

#include "engine/math/mathf.h"
#include "game/core/sound_manager.h"
#include "game/items/item_manager.h"
#include "game/production/roasting_views.h"
#include "game/production/tea_animation.h"
#include "game/ui/main/area_manager.h"
#include "game/ui/main/ui_manager.h"

ENGINE_REGISTER(RoastingPot) {
    t.Field("m_roastingUI", &RoastingPot::m_roastingUI);
    t.Field("m_tea", &RoastingPot::m_tea);
    t.Field("m_collider2D", &RoastingPot::m_collider2D);
    t.Field("m_maxSpeed", &RoastingPot::m_maxSpeed);
    t.Field("m_speed", &RoastingPot::m_speed);
    t.Field("m_autoSpeed", &RoastingPot::m_autoSpeed);
    t.Field("m_isFirst", &RoastingPot::m_isFirst);
}

namespace {

// Two stroke samples must differ by more than this on both axes to count.
constexpr float kStrokeStep = 0.05f;
constexpr float kSpeedStep = 0.1f;
// Compared as a float: the third step (0.1f + 0.1f + 0.1f == 0.3f) does not turn yet.
constexpr float kTurnSpeed = 0.3f;

}  // namespace

void RoastingPot::Awake() {
    if (!m_collider2D) m_collider2D = GetComponent<engine::Collider2D>();
}

SoundResource* RoastingPot::Sound() const { return GetComponent<SoundResource>(); }

RoastingScreenView* RoastingPot::Screen() {
    if (!m_roastingUI)
        if (engine::Component* panel = UIManager::instance()->UI_ROASTING())
            m_roastingUI = panel->gameObject()->GetComponentInChildren<RoastingScreenView>(true);
    return m_roastingUI.get();
}

bool RoastingPot::Batch_Runs() {
    RoastingScreenView* screen = Screen();
    return screen && screen->CanRoasting();
}

void RoastingPot::Play_Sound() {
    // A true answer also proves that Screen() is not null, so the later call on it needs no test.
    if (!Batch_Runs()) return;
    if (SoundResource* sound = Sound()) sound->Play_SFXSound("sfx_roast", true);
    Screen()->Play_FireSound();
    m_isFirst = true;
}

void RoastingPot::Stop_Sound() {
    if (!Batch_Runs()) return;
    if (SoundResource* sound = Sound()) sound->Pause_SFXSound();
    Screen()->Pause_FireSound();
    m_isFirst = true;
}

void RoastingPot::Pause_Pot() {
    if (SoundResource* sound = Sound()) sound->Pause_SFXSound();
}

void RoastingPot::TurnOn_Tea(int itemCode) {
    engine::GameObject* tea = m_tea.get();
    if (!tea) return;
    ItemManager::ItemInfoPtr leaf = ItemManager::instance()->Get_ItemInfo(itemCode);
    if (TeaAnimation* animation = tea->GetComponent<TeaAnimation>(); animation && leaf && !leaf->m_colTint.empty())
        animation->SetColorCode(leaf->m_colTint.front());
    // Re-showing applies the tint (the animation reads it when enabled).
    if (tea->activeSelf()) tea->SetActive(false);
    tea->SetActive(true);
}

void RoastingPot::TurnOff_Tea() {
    if (engine::GameObject* tea = m_tea.get()) tea->SetActive(false);
}

bool RoastingPot::IsInputPositionInArea(engine::Vector3 point) const {
    const engine::Collider2D* own = m_collider2D.get();
    // Another collider reported at the point makes it count as off the pot, and so does a missing
    // own collider.
    return own && engine::Physics2D::OverlapPoint(engine::Vector2(point)) == own;
}

bool RoastingPot::CanPotRotate(engine::Vector3 start, engine::Vector3 end) const {
    // The sign of the cross product gives the direction, with both points relative to the pot:
    // from (0, 1) to (1, 0) it is 1 * 1 - 0 * 0 = 1, clockwise. A stroke straight outward gives 0
    // and counts as anticlockwise.
    return end.x * start.y - end.y * start.x > 0.0f;
}

void RoastingPot::TurnTeaDirection(bool isCW) {
    engine::GameObject* tea = m_tea.get();
    if (!tea) return;
    engine::Vector3 scale = tea->transform()->localScale();
    if ((isCW && scale.x < 0.0f) || (!isCW && scale.x > 0.0f)) {
        scale.x = -scale.x;
        tea->transform()->SetLocalScale(scale);
    }
}

void RoastingPot::PotRotate(float speed, float dir) {
    engine::Transform* pot = transform();
    pot->SetLocalRotation(pot->localRotation() * engine::Quaternion::EulerZ(speed * dir));
}

void RoastingPot::PotStop(engine::Vector3) {
    engine::Transform* pot = transform();
    // Covers a share of the remaining angle each frame, 3 / 60 = 0.05 at 60 frames a second, so
    // the return slows as it nears upright.
    pot->SetLocalRotation(
        engine::Slerp(pot->localRotation(), engine::Quaternion::identity(), 3.0f * engine::Time::deltaTime()));
}

void RoastingPot::Update() {
    RoastingScreenView* screen = Screen();
    if (!screen) return;
    if (screen->IsAuto())
        Auto_Step();
    else
        Manual_Step();
}

void RoastingPot::Manual_Step() {
    RoastingScreenView* screen = Screen();
    const bool runs = screen->CanRoasting();
    const engine::Vector3 world = PointerWorldPoint(engine::Input::mousePosition());
    const bool overPot = IsInputPositionInArea(world);
    if (engine::Input::GetMouseButtonDown(0) && !m_isFirst) {
        m_vStartPos = m_vStertPoint = world;
        // Both samples relative to the pot, so the first move compares like with like.
        m_vEndPos = world - transform()->position();
        if (runs) {
            if (SoundResource* sound = Sound()) sound->Play_SFXSound("sfx_roast", true);
            screen->Play_FireSound();
            screen->TurnOffGuide();
            m_isMoving = true;
            m_isFirst = true;
        }
    } else if (overPot && runs && m_isFirst && engine::Input::GetMouseButton(0)) {
        Stroke(world);
    }
    // Off the pot the press is spent: a held pointer that comes back does not stir, because Stroke
    // needs m_isFirst, which a new press sets.
    if (!overPot) {
        m_isFirst = false;
        m_isMoving = false;
    }
    if (engine::Input::GetMouseButtonUp(0)) {
        Pause_Pot();
        m_speed = 0.0f;
        m_isFirst = false;
        m_isMoving = false;
    }
    // Has to follow the flag changes above, so that a stroke ended in this frame already pauses
    // the sound and eases the pot. A finger held still keeps m_isMoving, and the pot stays as
    // turned.
    if (m_isMoving && runs) return;
    if (!runs) screen->Pause_FireSound();
    Pause_Pot();
    PotStop(transform()->position());
}

void RoastingPot::Stroke(engine::Vector3 world) {
    m_isMoving = true;
    m_vStartPos = m_vEndPos;
    m_vEndPos = world - transform()->position();
    // The samples move on before this test, so small moves do not add up over frames. A move of
    // (0.2, 0.01) is dropped because both axes must change.
    if (std::fabs(m_vEndPos.x - m_vStartPos.x) <= kStrokeStep || std::fabs(m_vEndPos.y - m_vStartPos.y) <= kStrokeStep)
        return;
    // Grows by counted samples, not by time: from 0, the fourth reaches about 0.4 and is the first
    // to turn the pot. m_maxSpeed has to be above 0.3 or no sample does.
    if (m_speed < m_maxSpeed)
        m_speed += kSpeedStep;
    else
        m_speed = m_maxSpeed;
    if (!(m_speed > kTurnSpeed)) return;
    const bool clockwise = CanPotRotate(m_vStartPos, m_vEndPos);
    TurnTeaDirection(clockwise);
    PotRotate(m_speed, clockwise ? -1.0f : 1.0f);
    Screen()->UpdateUI();
}

void RoastingPot::Auto_Step() {
    RoastingScreenView* screen = Screen();
    const bool runs = screen->CanRoasting();
    if (engine::Input::GetMouseButtonDown(0) && !m_isFirst) {
        m_vStartPos = m_vStertPoint = PointerWorldPoint(engine::Input::mousePosition());
        if (runs) {
            if (SoundResource* sound = Sound()) sound->Play_SFXSound("sfx_roast", true);
            screen->Play_FireSound();
            m_isFirst = true;
        }
    } else if (runs) {
        // Scaled by frame time, so an m_autoSpeed of 3 adds up to 30 a second at any frame rate.
        PotRotate(m_autoSpeed * engine::Time::deltaTime() * 10.0f, -1.0f);
    }
    if (runs) return;
    Pause_Pot();
    screen->Pause_FireSound();
    PotStop(transform()->position());
}
