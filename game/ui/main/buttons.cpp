/*
 * Implements the back buttons and the sprite button. Both back buttons poll the back key in Update
 * and also answer OnClick, and each sends the two inputs through one shared closing method.
 * ButtonBack then unlocks area movement and resumes the game, while ButtonBackPhase hands over to
 * the popup manager. ButtonIngame tints its sprite on press and runs its callback on a valid
 * release.
 */
#include "game/ui/main/buttons.h"

#include "game/core/provided.h"
#include "game/ui/main/area.h"
#include "game/ui/main/area_manager.h"
#include "game/ui/main/ui_manager.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/popups/screen_pause.h"
#include "game/ui/widgets/ui_services.h"

ENGINE_REGISTER(ButtonBack) {
    t.Field("m_UIObject", &ButtonBack::m_UIObject);
    t.Order(BackKeyOrder::Screens);
    engine::DeclareMethod(t, "OnClick", &ButtonBack::OnClick);
}

ENGINE_REGISTER(ButtonBackPhase) {
    t.Field("m_currentObject", &ButtonBackPhase::m_currentObject);
    t.Order(BackKeyOrder::Screens);
    engine::DeclareMethod(t, "OnClick", &ButtonBackPhase::OnClick);
}

ENGINE_REGISTER(ButtonIngame) { t.Field("m_sprite", &ButtonIngame::m_sprite); }

namespace BackButtons {

namespace {
bool AreaEnabled(AreaManager::Area_Flag flag) {
    // An area that is not found counts as not enabled, so it does not hold the lock.
    Area* area = AreaManager::instance()->Get_Area(flag);
    return area && area->Is_EnableArea();
}
}  // namespace

// Only ever unlocks: when a condition fails, the current state is left as it is.
void RestoreMoveable() {
    if (UIManager::instance()->IsTutorialActive()) return;
    if (AreaEnabled(AreaManager::Area_Flag::Tea_Roasting) || AreaEnabled(AreaManager::Area_Flag::Doll_Spnning)) return;
    AreaManager::instance()->SetMOVEABLE(true);
}

bool BackKeyForScreens() {
    return engine::Input::BackReleased() && PopupManager::instance()->IsTurnOff_All();
}

}  // namespace BackButtons

// ---- ButtonBack -------------------------------------------------------------------

void ButtonBack::Update() {
    if (!BackButtons::BackKeyForScreens()) return;
    // The press is used up even when m_UIObject is empty, because movement and the pause are still
    // restored below.
    engine::Input::ConsumeBack();
    CloseScreen();
    BackButtons::RestoreMoveable();
    // After the close: the resume is refused while a pausing screen is open.
    ScreenPause::Resume();
}

void ButtonBack::OnClick() {
    CloseScreen();
    BackButtons::RestoreMoveable();
    ScreenPause::Resume();
}

void ButtonBack::CloseScreen() {
    engine::GameObject* screen = m_UIObject.get();
    if (!screen) return;
    // The shop is recognised by the screen's parent, so a screen without a parent is simply
    // hidden.
    engine::Transform* parent = screen->transform()->parent();
    ShopService& shop = Provided<ShopService>::Get();
    // A shop merely hidden would leave the main screen's buttons hidden too.
    if (parent && shop.IsShopScreen(parent->gameObject())) shop.Close_Shop();
    else screen->SetActive(false);
}

// ---- ButtonBackPhase ---------------------------------------------------------------

void ButtonBackPhase::Update() {
    if (!BackButtons::BackKeyForScreens()) return;
    // Consumed only when a page was really left; with the page hidden, the key stays available to
    // other handlers.
    if (Leave()) engine::Input::ConsumeBack();
}

void ButtonBackPhase::OnClick() { Leave(); }

bool ButtonBackPhase::Leave() {
    engine::GameObject* page = m_currentObject.get();
    // Tests the whole hierarchy, so a page under a hidden parent also counts as closed.
    if (!page || !page->activeInHierarchy()) return false;
    page->SetActive(false);
    PopupManager::instance()->OnClick_Tuto();
    return true;
}

// ---- ButtonIngame ------------------------------------------------------------------

void ButtonIngame::Tint(engine::Color color) {
    if (engine::SpriteRenderer* sprite = m_sprite.get()) sprite->SetColor(color);
}

void ButtonIngame::OnMouseDown() { Tint(kPressedColor); }
void ButtonIngame::OnMouseExit() { Tint(engine::Color::white()); }

void ButtonIngame::OnMouseUp() {
    // The colour is restored before the checks, so a release that is no click does not leave the
    // button grey.
    Tint(engine::Color::white());
    if (engine::Input::IsPointerOverUI(0)) return;
    if (RayHitsSelf() && m_clickFunc) m_clickFunc();
}

// Tests the pointer's position at release: sliding off the button, or another collider being hit
// instead, cancels the click.
bool ButtonIngame::RayHitsSelf() const {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return false;
    const auto hit = engine::Physics::Raycast(camera->ScreenPointToRay(engine::Input::mousePosition()), kRayLength);
    return hit && hit->gameObject() == gameObject();
}
