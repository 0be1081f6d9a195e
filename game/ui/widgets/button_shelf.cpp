#include "game/ui/widgets/button_shelf.h"

#include "game/core/resource_manager.h"

ENGINE_REGISTER(ButtonShelf) {
    t.Field("m_isActive", &ButtonShelf::m_isActive);
    t.Field("m_isToggle", &ButtonShelf::m_isToggle);
    engine::DeclareMethod(t, "OnClick", &ButtonShelf::OnClick);
}

namespace {
constexpr float kDisabledAlpha = 0.5f;
}

void ButtonShelf::Init(bool isActive, bool isToggle) {
    m_isActive = isActive;
    m_isToggle = isToggle;
    Mode(isActive ? UNCHOOSE : DISABLE);
    if (engine::Image* image = GetComponent<engine::Image>())
        image->SetColor(engine::Color{1.0f, 1.0f, 1.0f, isActive ? 1.0f : kDisabledAlpha});
    ShowAddIcon(!isActive);
}

void ButtonShelf::Mode(int mode) {
    if (mode < DISABLE || mode > CHOOSE) return;
    m_mode = mode;
    if (engine::Image* image = GetComponent<engine::Image>())
        image->SetSprite(ResourceManager::instance()->Get_Sprite(ResourceManager::ATLAS::UIButton, kSprites[mode]));
}

void ButtonShelf::OnClick() {
    if (!m_isActive) return;
    if (m_isToggle) {
        Mode(m_mode == CHOOSE ? UNCHOOSE : CHOOSE);
        return;
    }
    if (engine::Transform* row = transform()->parent()) {
        for (int i = 0; i < row->childCount(); ++i) {
            ButtonShelf* tab = row->GetChild(i)->gameObject()->GetComponent<ButtonShelf>();
            if (tab && tab != this && tab->m_isActive && !tab->m_isToggle) tab->Mode(UNCHOOSE);
        }
    }
    Mode(CHOOSE);
}

void ButtonShelf::ShowAddIcon(bool shown) {
    if (engine::Transform* icon = transform()->Find("AddIcon")) icon->gameObject()->SetActive(shown);
}
