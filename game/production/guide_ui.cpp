/*
 * Moves a finger round a circle as a gesture hint, steered by a few flags that Update reads. While
 * m_isGuiding is set, Move_Finger advances the angle and Arrive counts a loop at the end point.
 * After m_maxCount loops the hint hides, and Rest shows it again after its wait.
 */
#include "game/production/guide_ui.h"

#include <cmath>

#include "engine/math/mathf.h"
#include "engine/ui/ui_rect.h"

ENGINE_REGISTER(GuideUI) {
    t.Field("m_maxCount", &GuideUI::m_maxCount);
    t.Field("m_speed", &GuideUI::m_speed);
    t.Field("m_guideUI", &GuideUI::m_guideUI);
    t.Field("m_fingerObj", &GuideUI::m_fingerObj);
    t.Field("m_center", &GuideUI::m_center);
    t.Field("m_endPos", &GuideUI::m_endPos);
}

ENGINE_REGISTER(GuideDrag) { t.Field("m_objGuide", &GuideDrag::m_objGuide); }

namespace {

constexpr float kRadToDeg = 57.29578f;

}  // namespace

bool GuideUI::IsShown() const {
    const engine::GameObject* guide = m_guideUI.get();
    return guide && guide->activeSelf();
}

void GuideUI::OnEnable() {
    if (auto* rect = dynamic_cast<engine::RectTransform*>(transform())) m_radius = rect->height() * 0.5f;
    const engine::GameObject* finger = m_fingerObj.get();
    const engine::Transform* center = m_center.get();
    if (finger && center) {
        const engine::Vector3 offset = finger->transform()->position() - center->position();
        // The sign is dropped, so a finger straight above the centre and one straight below both
        // give 90 and a start angle of 180.
        const float a = std::fabs(std::atan2(offset.y, offset.x) * kRadToDeg);
        m_startAngle = m_angle = 270.0f - a;
    }
    m_canMove = true;
    m_isPlayerMoving = false;
    m_isGuiding = true;
    m_isCounting = false;
}

void GuideUI::Set_Enabled() {
    if (engine::GameObject* guide = m_guideUI.get()) guide->SetActive(true);
    m_count = 0;
    m_canMove = true;
    m_isPlayerMoving = false;
    m_isGuiding = true;
}

void GuideUI::Set_Disabled() {
    m_canMove = false;
    m_isGuiding = false;
    // The finger goes back to its start before hiding, so the next showing begins there.
    m_angle = m_startAngle;
    Place_Finger();
    if (engine::GameObject* guide = m_guideUI.get()) guide->SetActive(false);
}

void GuideUI::Set_PlayerMove() {
    m_isPlayerMoving = true;
    Set_Disabled();
}

void GuideUI::Update() {
    // m_isCounting, set at the top of Rest, keeps this from starting a new wait on each hidden
    // frame.
    if (!m_isPlayerMoving && !m_isGuiding && !m_isCounting) StartRoutine("Rest", Rest());
    if (!m_isPlayerMoving) {
        if (!m_isGuiding) {
            Set_Disabled();
            return;
        }
        Move_Finger();
    }
    // Move_Finger may have just ended the guiding; this hides the hint in the same frame.
    if (!m_isGuiding || m_isPlayerMoving) Set_Disabled();
}

void GuideUI::Move_Finger() {
    if (m_count >= m_maxCount) {
        m_isGuiding = false;
        m_angle = m_startAngle;
        return;
    }
    if (!m_canMove) return;
    m_angle += m_speed * engine::Time::deltaTime();
    Place_Finger();
    const engine::GameObject* finger = m_fingerObj.get();
    const engine::Transform* end = m_endPos.get();
    if (finger && end && (finger->transform()->position() - end->position()).magnitude() < kArrival)
        StartRoutine("Arrive", Arrive());
}

// The angle is used as radians as it stands (the start angle is a degree number).
void GuideUI::Place_Finger() {
    engine::GameObject* finger = m_fingerObj.get();
    const engine::Transform* center = m_center.get();
    if (!finger || !center) return;
    const engine::Vector3 c = center->position();
    // The negated sine makes a growing angle run clockwise where y points up.
    finger->transform()->SetPosition({c.x + m_radius * std::cos(m_angle), c.y + m_radius * std::sin(-m_angle),
                                      transform()->position().z});
}

engine::Routine GuideUI::Rest() {
    m_isCounting = true;
    co_await engine::WaitForSeconds(kRest);
    Set_Enabled();
    m_isCounting = false;
}

engine::Routine GuideUI::Arrive() {
    // Stops the finger at the end point, and with it the distance test that would start this
    // routine again. With m_maxCount 3, the third arrival makes m_count 3 and the next Move_Finger
    // ends the guiding.
    m_canMove = false;
    co_await engine::WaitForSeconds(kPause);
    m_angle = m_startAngle;
    ++m_count;
    m_canMove = true;
}
