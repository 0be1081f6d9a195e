/*
 * Picks a leaf picture each frame from the parent's z rotation. Turn keeps one sector armed and
 * moves it on when the angle enters it, so OnEnable has to re-arm the sectors before the first
 * Update.
 */
#include "game/production/tea_animation.h"

#include "engine/math/mathf.h"

ENGINE_REGISTER(TeaAnimation) {
    t.Field("m_target", &TeaAnimation::m_target);
    t.Field("_count", &TeaAnimation::_count);
    t.Field("m_colorCode", &TeaAnimation::m_colorCode);
}

void TeaAnimation::OnEnable() {
    Reset_Turn();
    engine::Color tint;
    if (engine::SpriteRenderer* target = m_target.get(); target && engine::TryParseHtmlColor("#" + m_colorCode, tint))
        target->SetColor(tint);
}

void TeaAnimation::Reset_Turn() {
    _num = 1;
    _invNum = 3;
    // A count of 10 gives sectors of 36 degrees, the first starting at 18; a count of zero or less
    // would break the division, so it takes the full circle.
    _term = _count > 0.f ? 360.f / _count : 360.f;
    _angle = _term / 2.f;
}

void TeaAnimation::Update() {
    const engine::Transform* parent = transform()->parent();
    const float a = 360.f - (parent ? parent->eulerAngles().z : 0.f);
    const engine::SpriteRenderer* target = m_target.get();
    const bool forward = target ? target->transform()->localScale().x > 0.f : transform()->localScale().x > 0.f;
    if (const std::optional<int> picture = Turn(a, forward)) Show(*picture);
}

std::optional<int> TeaAnimation::Turn(float a, bool forward) {
    std::optional<int> shown;
    for (int i = 0; i < static_cast<int>(_count) - 1; ++i) {
        if (forward && a >= _angle && a < _angle + _term) {
            shown = _num;
            _num = _num % 3 + 1;
            Advance();
        } else if (!forward && a > 360.f - (_angle + _term) && a <= 360.f - _angle) {
            // The forward window mirrored: 18 to 54 becomes 306 to 342, and the pictures run 3, 2,
            // 1.
            shown = _invNum;
            _invNum = _invNum == 1 ? 3 : _invNum - 1;
            Advance();
        }
    }
    // Rest wins over a sector hit: with a term of 36, below 18 or from 342 up shows picture 0.
    if (a < _term / 2.f || a >= 360.f - _term / 2.f) shown = 0;
    return shown;
}

void TeaAnimation::Advance() {
    _angle += _term;
    // After the sector at 306 the next would start at 342 and end at 378, past the circle, so it
    // returns to 18.
    if (_angle + _term >= 360.f) _angle = _term / 2.f;
}

void TeaAnimation::Show(int picture) {
    engine::SpriteRenderer* target = m_target.get();
    if (target && picture >= 0 && picture < static_cast<int>(m_teaImages.size()) && m_teaImages[picture])
        target->SetSprite(m_teaImages[picture]);
}
