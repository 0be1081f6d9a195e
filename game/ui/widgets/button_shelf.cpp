/*
 * Draws a tab's state and answers its clicks. Init and OnClick both go through Set_ButtonState,
 * which stores the state in m_mode, swaps the face through Mode and takes the colours and the buy
 * mark from kLooks. The state number indexes both the sprite names and kLooks, so the enum and the
 * two tables have to keep the same order.
 */
#include "game/ui/widgets/button_shelf.h"

#include "game/core/resource_manager.h"
#include "game/ui/widgets/constant.h"

ENGINE_REGISTER(ButtonShelf) {
    t.Field("m_isActive", &ButtonShelf::m_isActive);
    t.Field("m_isToggle", &ButtonShelf::m_isToggle);
    t.Field("m_mode", &ButtonShelf::m_mode);
    engine::DeclareMethod(t, "OnClick", &ButtonShelf::OnClick);
}

namespace {
struct Look {
    engine::Color icon;
    engine::Color label;
    bool addIcon;
};

engine::Color WithAlpha(engine::Color c, float a) {
    c.a = a;
    return c;
}

// Indexed by MODE.
const Look kLooks[] = {
    {WithAlpha(Constant::g_colMain, 0.5f), Constant::g_colGrey, true},
    {WithAlpha(Constant::g_colGrey, 1.0f), Constant::g_colRealWhite, false},
    {WithAlpha(Constant::g_colMain, 1.0f), Constant::g_colRealWhite, false},
};

// Guards both table lookups: 0 to 2 pass, while -1 or 3 would read outside kSprites and kLooks.
bool IsMode(int mode) { return mode >= ButtonShelf::DISABLE && mode <= ButtonShelf::CHOOSE; }
}  // namespace

void ButtonShelf::Awake() { OwnImage(); }

engine::Image* ButtonShelf::OwnImage() {
    // Looked up on demand as well as in Awake, so a state set before Awake still finds its image.
    if (!m_image.get()) m_image = GetComponent<engine::Image>();
    return m_image.get();
}

void ButtonShelf::Init(bool isActive, bool isToggle) {
    m_isActive = isActive;
    m_isToggle = isToggle;
    Set_ButtonState(isActive ? UNCHOOSE : DISABLE);
}

void ButtonShelf::Mode(int mode) {
    if (!IsMode(mode)) return;
    if (engine::Image* image = OwnImage())
        image->SetSprite(ResourceManager::instance()->Get_Sprite(ResourceManager::ATLAS::UIButton, kSprites[mode]));
}

void ButtonShelf::Set_ButtonState(int mode) {
    if (!IsMode(mode)) return;
    m_mode = mode;
    Mode(mode);
    const Look& look = kLooks[mode];
    if (engine::Transform* icon = transform()->Find("Image"))
        if (auto* image = icon->gameObject()->GetComponent<engine::Image>()) image->SetColor(look.icon);
    if (auto* label = GetComponentInChildren<engine::Text>(true)) label->SetColor(look.label);
    if (engine::Transform* add = transform()->Find("AddIcon")) add->gameObject()->SetActive(look.addIcon);
}

void ButtonShelf::OnClick() {
    if (!m_isActive) return;
    if (m_isToggle) {
        // A toggle in a state other than CHOOSE goes to CHOOSE, so 1 gives 2 and 2 gives 1.
        Set_ButtonState(m_mode == CHOOSE ? UNCHOOSE : CHOOSE);
        return;
    }
    if (engine::Transform* row = transform()->parent()) {
        for (int i = 0; i < row->childCount(); ++i) {
            ButtonShelf* tab = row->GetChild(i)->gameObject()->GetComponent<ButtonShelf>();
            // The clicked tab is in the row as well and is unchosen here too, so choosing it has
            // to come after the loop.
            if (tab && tab->m_isActive && !tab->m_isToggle) tab->Set_ButtonState(UNCHOOSE);
        }
    }
    Set_ButtonState(CHOOSE);
}
