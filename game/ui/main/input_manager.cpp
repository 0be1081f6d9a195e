/*
 * Turns the pointer's state into an idle timeout, an item drag or a swipe of the area strip. Each
 * Update counts the idle time, lets a held button rearm it, then runs either the drag step or, if
 * areas may move, the swipe step. A drag lasts while the cloned item exists. A swipe measures from
 * the pointer and strip positions stored at the press, and its release decides between changing
 * area and putting the strip back.
 */
#include "game/ui/main/input_manager.h"

#include <cmath>

#include "engine/ui/ui.h"
#include "game/core/provided.h"
#include "game/items/item.h"
#include "game/items/item_services.h"
#include "game/ui/main/area_manager.h"
#include "game/ui/main/ui_manager.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/widgets/ui_services.h"

ENGINE_REGISTER(InputManager) {
    t.Field("m_iPointerID", &InputManager::m_iPointerID, false);
    t.Field("m_fRayDistance", &InputManager::m_fRayDistance);
    t.Field("m_iPickItem", &InputManager::m_iPickItem, false);
    t.Field("m_iCloneItem", &InputManager::m_iCloneItem, false);
    t.Field("m_bMouseMoving", &InputManager::m_bMouseMoving, false);
    t.Field("m_isActingCancle", &InputManager::m_isActingCancle, false);
    t.Field("m_fPauseDeltaTime", &InputManager::m_fPauseDeltaTime, false);
    t.Field("m_fPauseDeltaTimeMax", &InputManager::m_fPauseDeltaTimeMax);
}

namespace {

constexpr const char* kIdlePopup = "simplepopup21";
constexpr const char* kSwipeUpQuest = "MQuest_0002";

using engine::Input;

bool OverUI() { return Input::IsPointerOverUI(InputManager::POINTER_ID()); }

engine::Transform* Strip() { return AreaManager::instance()->transform(); }

}  // namespace

engine::GameObject* InputManager::RayCast() const {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return nullptr;
    const auto hit = engine::Physics::Raycast(camera->ScreenPointToRay(Input::mousePosition()), m_fRayDistance);
    return hit ? hit->gameObject() : nullptr;
}

Item* InputManager::CloneItem() const { return m_iCloneItem.get(); }

void InputManager::DragItemStart(Item* item) {
    if (!item) return;
    // Both handles are kept: the picked item must be told when the drag ends, and the clone is
    // what follows the pointer and is destroyed then.
    m_iPickItem = item;
    m_iCloneItem = item->Set_Drag_Start();
}

void InputManager::Drag_ItemEnd() {
    if (Item* picked = m_iPickItem.get()) picked->Set_Drag_End();
    if (Item* clone = m_iCloneItem.get()) engine::Destroy(clone->gameObject());
    m_iPickItem = nullptr;
    m_iCloneItem = nullptr;
}

void InputManager::Pause_Hall() { Provided<HallService>::Get().SetHallOpen(false); }

void InputManager::Reset_Hall() {
    // Undoes the TurnOffButton_RightBox call made when the idle popup was raised.
    PopupManager::instance()->TurnOnButton_RightBox();
    Provided<HallService>::Get().SetHallOpen(true);
}

void InputManager::Update() {
    Step_IdleTimer();
    Step_Held();
    // A frame that moves a dragged copy never moves the strip as well.
    const bool dragging = m_iCloneItem.get() != nullptr;
    if (dragging)
        Step_Drag();
    else if (AreaManager::instance()->MOVEABLE())
        Step_Swipe();
}

void InputManager::Step_IdleTimer() {
    // A negative timer has already fired and stays idle until a press rearms it, so the popup is
    // raised once. The count also stands still while the hall is closed.
    if (m_fPauseDeltaTime < 0.0f || !Provided<HallService>::Get().IsHallOpen()) return;
    // Engine time: the idle hall closes while the game's own clock is paused too.
    m_fPauseDeltaTime -= engine::Time::deltaTime();
    // With 0.01 s left and a 0.02 s frame the timer reaches -0.01 and fires; at exactly 0 it waits
    // one more frame.
    if (m_fPauseDeltaTime >= 0.0f) return;
    PopupManager* popups = PopupManager::instance();
    popups->OnClick_RightBox();
    Pause_Hall();
    popups->Initiate_SimplePopup(
        kIdlePopup, nullptr, [] { InputManager::instance()->Reset_Hall(); }, ResourceManager::ATLAS::Icon, "", 0, "",
        nullptr);
    // Only the popup's own button reopens the hall.
    popups->TurnOffButton_RightBox();
}

void InputManager::Step_Held() {
    if (!Input::GetMouseButton(0)) return;
    // Set on every held frame, so the idle time counts from the release and not from the press.
    m_fPauseDeltaTime = m_fPauseDeltaTimeMax;
    UIManager* hub = UIManager::instance();
    if (hub->IsTutorialActive()) Provided<TutorialService>::Get().Hide_SlideGuide(hub->UI_TUTO());
}

void InputManager::Step_Drag() {
    Item* clone = m_iCloneItem.get();
    if (clone && Input::GetMouseButton(0)) {
        engine::Transform* t = clone->transform();
        const engine::Vector2 screen = Input::mousePosition();
        const float depth = t->position().z;
        // UI coordinates are screen pixels; a world copy keeps its own depth.
        if (engine::RectTransformOf(clone)) {
            t->SetPosition({screen.x, screen.y, depth});
        } else {
            const engine::Vector3 world = PointerWorldPoint(screen);
            t->SetPosition({world.x, world.y, depth});
        }
    }
    // Tested apart from the held button, so the drop is still handled when the clone has gone or
    // the button no longer reads as down.
    if (Input::GetMouseButtonUp(0)) Drag_ItemEnd();
}

void InputManager::Step_Swipe() {
    if (!m_bMouseMoving && Input::GetMouseButtonDown(0)) {
        // Cleared before the interface check, so a press over the interface leaves no old start
        // point behind.
        m_vMousePos.reset();
        if (OverUI()) return;
        // Cleared at the next press, not at the release, so the flag can still be read while the
        // release is handled.
        m_isActingCancle = false;
        m_bMouseMoving = true;
        m_vMousePos = Input::mousePosition();
        m_vOriginPos = Strip()->position();
    }
    if (!m_bMouseMoving) return;
    if (Input::GetMouseButton(0) && m_vMousePos) {
        // Measured from the press, not from the last frame, so errors do not add up. A press at x
        // 5 now at x 3 gives d = 2, and the strip sits 2 left of its origin, following the finger.
        const float d = (PointerWorldPoint(*m_vMousePos) - PointerWorldPoint(Input::mousePosition())).x;
        Strip()->SetPosition(m_vOriginPos - engine::Vector3(d, 0.0f, 0.0f));
        if (std::fabs(d) > kActingMove) {
            AreaManager::instance()->Active_Area_UI(false);
            // Stays set for the rest of the press, even if the finger returns to where it began.
            m_isActingCancle = true;
        }
    }
    if (Input::GetMouseButtonUp(0)) Swipe_End();
}

void InputManager::Strip_Back(bool clearPress) {
    Strip()->SetPosition(m_vOriginPos);
    // Swipe_End passes false where it has already cleared the start point itself.
    if (clearPress) m_vMousePos.reset();
    AreaManager::instance()->Active_Area_UI(true);
}

void InputManager::Swipe_End() {
    m_bMouseMoving = false;
    if (!m_vMousePos || OverUI()) {
        Strip_Back(true);
        return;
    }
    // Start minus end, so leftward and upward moves have opposite signs: left gives a positive x,
    // up a negative y. A press at x 5 released at x 2 gives 3, above 2.16, and goes to the next
    // area; exactly 2.16 puts the strip back.
    const engine::Vector3 v = PointerWorldPoint(*m_vMousePos) - PointerWorldPoint(Input::mousePosition());
    m_vMousePos.reset();
    AreaManager* areas = AreaManager::instance();
    if (v.x > kChangeMove) {
        areas->ChangeNext();
        areas->Active_Area_UI(true);
    } else if (v.x < -kChangeMove) {
        areas->ChangeBefore();
        areas->Active_Area_UI(true);
    } else {
        Strip_Back(false);
        // Reached only when the sideways move was too small, so a wide diagonal changes the area
        // instead. From y -2 to y 2 gives -4, which is below -3.84 and counts as upward.
        if (v.y < kUpMove) {
            Provided<QuestQueries>::Get().Check_ClearQuest(kSwipeUpQuest);
            areas->Change_Area(AreaManager::Area_Flag::Hall_First);
        }
    }
}
