/*
 * Switches a child effect on and off and puts it out by itself when requests stop. Set_Wash sets
 * the effect and restarts GoOut, which clears m_isEffectOn at the first frame end and hides the
 * effect at the next.
 */
#include "game/production/wash.h"

ENGINE_REGISTER(Wash) {
    t.Field("WashEffect", &Wash::WashEffect);
    t.Field("m_isEffectOn", &Wash::m_isEffectOn, false);
}

void Wash::Awake() {
    if (!WashEffect.get()) {
        if (engine::Transform* child = transform()->Find("WashEffect")) WashEffect = child->gameObject();
    }
    if (engine::GameObject* effect = WashEffect.get()) effect->SetActive(false);
}

void Wash::Set_Wash(bool isEnable) {
    m_isEffectOn = isEnable;
    if (engine::GameObject* effect = WashEffect.get()) effect->SetActive(isEnable);
    // Stopping the earlier countdown gives each request its full two frame ends.
    StopRoutine(m_goOut);
    if (gameObject()->activeInHierarchy()) m_goOut = StartRoutine(GoOut());
}

bool Wash::IsLit() const {
    const engine::GameObject* effect = WashEffect.get();
    return effect && effect->activeSelf();
}

engine::Routine Wash::GoOut() {
    co_await engine::WaitForEndOfFrame();
    m_isEffectOn = false;
    co_await engine::WaitForEndOfFrame();
    if (!m_isEffectOn) {
        if (engine::GameObject* effect = WashEffect.get()) effect->SetActive(false);
    }
}
