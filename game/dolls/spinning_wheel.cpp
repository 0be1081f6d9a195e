/*
 * Turns the wheel picture once a frame, by the player's drag or by itself, and reports fast
 * dragging to the screen as gauge steps. Update picks the path from the screen's flags:
 * MoveManualWheel follows a touch from press to release, MoveAutoWheel turns at a steady rate and
 * offers to stop the doll on a tap. Both share m_isFirst, which marks a held touch in the first
 * and blocks a stop offer in the second. Drag vectors run from the wheel's centre. Set_DollAnim
 * and End_DollAnim show, dress and hide the doll beside the wheel.
 */
#include "game/dolls/spinning_wheel.h"

#include "engine/math/mathf.h"
#include "engine/skeleton/skeleton.h"
#include "engine/text/text.h"
#include "game/core/provided.h"
#include "game/core/resource_manager.h"
#include "game/core/sound_manager.h"
#include "game/dolls/area_doll.h"
#include "game/dolls/area_spinning.h"
#include "game/dolls/doll_object.h"
#include "game/dolls/spinning_seats.h"
#include "game/dolls/spinning_services.h"
#include "game/dolls/ui_doll_make.h"
#include "game/dolls/ui_spinning.h"
#include "game/hall/area_hall.h"
#include "game/items/item_manager.h"
#include "game/production/guide_ui.h"
#include "game/ui/main/area_manager.h"
#include "game/ui/main/input_manager.h"
#include "game/ui/main/ui_main.h"
#include "game/ui/main/ui_manager.h"
#include "game/ui/popups/popup_manager.h"

ENGINE_REGISTER(SpinningWheel) {
    t.Field("m_wheel", &SpinningWheel::m_wheel);
    t.Field("m_UI", &SpinningWheel::m_UI);
    t.Field("m_collider2D", &SpinningWheel::m_collider2D);
    t.Field("m_isMoving", &SpinningWheel::m_isMoving, false);
    t.Field("m_vStartPos", &SpinningWheel::m_vStartPos, false);
    t.Field("m_vEndPos", &SpinningWheel::m_vEndPos, false);
    t.Field("m_maxSpeed", &SpinningWheel::m_maxSpeed);
    t.Field("m_speed", &SpinningWheel::m_speed, false);
    t.Field("m_doll", &SpinningWheel::m_doll);
    t.Field("m_autoSpeed", &SpinningWheel::m_autoSpeed);
    t.Field("m_isFirst", &SpinningWheel::m_isFirst, false);
}

namespace {

using engine::Input;
using engine::Vector3;

// A drag vector moving further than this in a frame is a fast frame.
constexpr float kFastMove = 0.05f;
// In degrees per frame: a fast frame adds 0.2 and a slow one takes 0.1 off, down to about 1. From
// rest to a top speed of 10 takes about 50 fast frames.
constexpr float kSpeedUp = 0.2f;
constexpr float kSlowDown = 0.1f;
constexpr float kSlowSpeed = 1.0f;
// Compared in float: four fast frames sum to exactly 0.8f, so the fifth steps first.
constexpr float kGaugeSpeed = 0.8f;
constexpr float kVolumePerSpeed = 0.1f;
// The auto wheel's degrees per frame are m_autoSpeed x frame time x this.
constexpr float kAutoDegrees = 10.0f;

constexpr const char* kSpinToast = "toast_0206";
constexpr const char* kShelvesFullToast = "toast_0166";
constexpr const char* kStopPopup = "simplepopup1";

void Toast(const char* code) {
    if (PopupManager* popups = PopupManager::Existing()) popups->Initiate_ToastPopup(code);
}

bool Shown(const engine::GameObject* object) { return object && object->activeInHierarchy(); }

bool NoteBookShown() {
    UI_Main* main = UIManager::instance()->UI_MAIN();
    return main && Shown(main->m_noteUI.get());
}

bool NoPopupOpen() {
    PopupManager* popups = PopupManager::Existing();
    return !popups || popups->IsTurnOff_All();
}

void CloseFirstHall() {
    Area* area = AreaManager::instance()->Get_Area(AreaManager::Area_Flag::Hall_First);
    if (auto* hall = engine::ComponentAs<Area_Hall>(area)) hall->Set_Hall_Open(false);
}

bool OverUI() { return Input::IsPointerOverUI(InputManager::instance()->m_iPointerID); }

}  // namespace

// ---- finding the parts ---------------------------------------------------------------

void SpinningWheel::Start() {
    if (!m_collider2D) m_collider2D = GetComponent<engine::Collider2D>();
}

UI_Spinning* SpinningWheel::Screen() {
    // Looked up on first use and again as long as nothing is found, hidden children included. The
    // warning is written once, because Update asks in every frame.
    if (!m_UI)
        if (engine::Component* panel = UIManager::instance()->UI_SPINNING())
            m_UI = panel->gameObject()->GetComponentInChildren<UI_Spinning>(true);
    UI_Spinning* screen = m_UI.get();
    if (!screen && !m_missingLogged) {
        m_missingLogged = true;
        engine::Debug::LogWarning("SpinningWheel: no spinning screen; the wheel stays still");
    }
    return screen;
}

Area_Spinning* SpinningWheel::SpinArea() const {
    if (auto* area = GetComponentInParent<Area_Spinning>(true)) return area;
    return engine::ComponentAs<Area_Spinning>(AreaManager::instance()->Get_Area(AreaManager::Area_Flag::Doll_Spnning));
}

SoundResource* SpinningWheel::Sound() const { return GetComponentInChildren<SoundResource>(true); }

Vector3 SpinningWheel::WheelPosition() const {
    // The centre that drag vectors are measured from. Without a picture it is this object's own
    // position, so a drag still steps the gauge though nothing turns.
    const engine::GameObject* wheel = m_wheel.get();
    return wheel ? wheel->transform()->position() : transform()->position();
}

// True while the seat's m_selectScroll list is open. MoveManualWheel then returns at once, so a
// touch on that list can't also turn the wheel.
bool SpinningWheel::HelpChooserOpen(const UI_Spinning& screen) const {
    const engine::GameObject* seat = screen.m_wantIcon.get();
    const auto* button = seat ? seat->GetComponent<Button_SpinnDollAdd>() : nullptr;
    return button && Shown(button->m_selectScroll.get());
}

// ---- each frame ----------------------------------------------------------------------

void SpinningWheel::Update() {
    UI_Spinning* screen = Screen();
    if (!screen) return;
    if (screen->IsAuto()) {
        if (GuideUI* guide = screen->m_guide.get()) guide->Set_Disabled();
        MoveAutoWheel();
    } else if (screen->IsSpinning()) {
        MoveManualWheel();
    }
}

void SpinningWheel::MoveManualWheel() {
    UI_Spinning* screen = Screen();
    if (!screen || HelpChooserOpen(*screen)) return;
    const Vector3 pointer = PointerWorldPoint(Input::mousePosition());
    const bool onWheel = IsInputPositionInArea(pointer);
    // A press counts only when it lands on the wheel and no touch is held. The drag starts in the
    // next frame at the earliest, because press and drag are branches of one choice.
    if (Input::GetMouseButtonDown(0) && !m_isFirst && onWheel)
        Touch_Down(*screen, pointer);
    else if (IsInputPositionInArea(m_vStartPos) && m_isFirst && Input::GetMouseButton(0))
        Drag(*screen, pointer);
    // A finger that slides off ends the touch just as a release does. With m_isFirst cleared,
    // coming back onto the wheel with the button still down doesn't resume it; a new press is
    // needed.
    if (!onWheel) {
        m_speed = 0.0f;
        m_isFirst = false;
        m_isMoving = false;
        if (!OverUI()) screen->TurnOn_Want();
    }
    if (Input::GetMouseButtonUp(0)) {
        Stop_WheelSound();
        m_isMoving = false;
        m_speed = 0.0f;
        m_isFirst = false;
        if (!OverUI()) screen->TurnOn_Want();
    }
    // Nothing below runs while a touch is held, even in a frame in which Drag turned nothing, so a
    // resting finger keeps its speed and sound.
    if (m_isMoving) return;
    Stop_WheelSound();
    WheelStop(pointer);
    m_speed = 0.0f;
}

void SpinningWheel::Touch_Down(UI_Spinning& screen, Vector3 pointer) {
    screen.TurnOff_SelectButtons();
    AreaManager::instance()->SetMOVEABLE(false);
    Play_WheelSound();
    // The rolling sound starts silent; Drag raises the volume with the speed.
    if (SoundResource* sound = Sound()) sound->Set_Volume(0.0f);
    m_vStartPos = pointer;
    // The drag vector of this touch, not the last one's end, is what the first move is measured against.
    m_vEndPos = pointer - WheelPosition();
    m_speed = 0.0f;
    m_gaugeSteps = 0;
    // No customer comes in while the player spins; the screen opens the hall when the spin is done.
    CloseFirstHall();
    Toast(kSpinToast);
    m_isMoving = true;
    m_isFirst = true;
    if (GuideUI* guide = screen.m_guide.get()) guide->Set_PlayerMove();
}

void SpinningWheel::Drag(UI_Spinning& screen, Vector3 pointer) {
    screen.TurnOff_Want();
    m_isMoving = true;
    // Shifted even if nothing turns below, so each frame is compared with the one before it. A
    // still or counter-clockwise finger returns after this with speed and volume as they were.
    m_vStartPos = m_vEndPos;
    m_vEndPos = pointer - WheelPosition();
    if (!CanWheelRotate(m_vStartPos, m_vEndPos)) return;
    // A slow frame steps no gauge: at 3.0 it brings the speed to 2.9, at 0.4 it lifts it to 1.0,
    // so the wheel keeps turning. The next fast frame after that gives 1.2 and steps the gauge at
    // once.
    if ((m_vEndPos - m_vStartPos).magnitude() > kFastMove) {
        if (m_speed < m_maxSpeed)
            m_speed += kSpeedUp;
        else
            m_speed = m_maxSpeed;
        if (m_speed > kGaugeSpeed) {
            ++m_gaugeSteps;
            screen.IncreaseGauge();
        }
    } else {
        m_speed = m_speed > kSlowSpeed ? m_speed - kSlowDown : kSlowSpeed;
    }
    if (SoundResource* sound = Sound()) sound->Set_Volume(m_speed * kVolumePerSpeed);
    WheelRotate(m_speed, -1.0f);
}

void SpinningWheel::MoveAutoWheel() {
    UI_Spinning* screen = Screen();
    if (!screen) return;
    engine::SkeletonAnimation* doll = m_doll.get();
    if (screen->IsSpinning()) {
        screen->TurnOff_SelectBox();
        // m_isFirst can still be set from a touch begun while the player spun by hand. The release
        // of that touch offers nothing and only clears the flag at the end of the method.
        if (Input::GetMouseButtonUp(0) && IsInputPositionInArea(PointerWorldPoint(Input::mousePosition())) &&
            !m_isFirst) {
            m_isFirst = true;
            Offer_Stop(*screen);
        }
        if (doll && doll->timeScale() == 0.0f) doll->SetTimeScale(1.0f);
        // Scaled by the frame time, unlike the drag: with m_autoSpeed 12 and a frame of 1/60 s the
        // step is 12 / 60 x 10 = 2 degrees, so 120 degrees a second at any frame rate. The
        // direction is opposite to the drag's.
        WheelRotate(m_autoSpeed * engine::Time::deltaTime() * kAutoDegrees, 1.0f);
    } else {
        if (doll && doll->timeScale() == 1.0f) doll->SetTimeScale(0.0f);
        Stop_WheelSound();
        WheelStop(transform()->position());
    }
    if (Input::GetMouseButtonUp(0)) m_isFirst = false;
}

bool SpinningWheel::CanOfferStop(const UI_Spinning& screen) const {
    return !screen.Is_ScrollActive() && Shown(screen.gameObject()) && NoPopupOpen() && !NoteBookShown() &&
           Provided<SpinningHooks>::Get().IsStoreTurnOff_All();
}

void SpinningWheel::Offer_Stop(UI_Spinning& screen) {
    if (!CanOfferStop(screen)) return;
    PopupManager* popups = PopupManager::Existing();
    if (!popups) return;
    // The popup can outlive the wheel, so its answers hold a handle and do nothing once the wheel
    // is gone.
    const engine::Handle<SpinningWheel> self(this);
    popups->Initiate_SimplePopup(
        kStopPopup,
        [self] {
            if (SpinningWheel* wheel = self.get()) wheel->Stop_HelpDoll();
        },
        [self] {
            if (SpinningWheel* wheel = self.get()) wheel->Start_ColliderTick();
        },
        ResourceManager::ATLAS::Icon, "", 0, std::string());
    // Taps behind the popup must not raise it again; the collider is back at the latest after 5 s.
    TurnOff_Collider();
    if (Area_Spinning* area = SpinArea()) area->Start_Use_Collider2(m_collider2D);
}

// ---- the wheel -----------------------------------------------------------------------

bool SpinningWheel::IsInputPositionInArea(Vector3 position) const {
    // The point has to hit this very collider: another one reported at the same spot hides the
    // wheel from the touch. Without a collider the answer is false.
    const engine::Collider2D* own = m_collider2D.get();
    return own && engine::Physics2D::OverlapPoint(engine::Vector2(position)) == own;
}

// Clockwise when the turn from the previous drag vector to the current one is negative.
bool SpinningWheel::CanWheelRotate(Vector3, Vector3) const {
    // Reads the fields, not its arguments, so Drag has to shift them first. From the top (0, 1) to
    // the right (1, 0) gives 1 x 1 - 0 x 0 = 1, clockwise; the way back gives -1, and no movement
    // gives 0.
    return m_vEndPos.x * m_vStartPos.y - m_vEndPos.y * m_vStartPos.x > 0.0f;
}

void SpinningWheel::WheelRotate(float speed, float direction) {
    engine::GameObject* wheel = m_wheel.get();
    if (!wheel) return;
    engine::Transform* picture = wheel->transform();
    picture->SetLocalRotation(picture->localRotation() * engine::Quaternion::EulerZ(speed * direction));
}

void SpinningWheel::WheelStop(Vector3) {
    engine::GameObject* wheel = m_wheel.get();
    if (!wheel) return;
    wheel->transform()->SetRotation(
        engine::Slerp(transform()->rotation(), engine::Quaternion::identity(), engine::Time::deltaTime()));
}

void SpinningWheel::Init_Speed() {
    // Clears the held touch too, so a drag under way ends and a new press is needed.
    m_speed = 0.0f;
    m_isFirst = false;
}

// ---- sound and collider --------------------------------------------------------------

void SpinningWheel::Play_WheelSound() {
    if (SoundResource* sound = Sound()) sound->Play_SFXSound(kRollingSound, true);
}

void SpinningWheel::Stop_WheelSound() {
    if (SoundResource* sound = Sound()) sound->Pause_SFXSound();
}

void SpinningWheel::TurnOff_Collider() {
    if (engine::Collider2D* collider = m_collider2D.get()) collider->SetEnabled(false);
}

void SpinningWheel::Start_ColliderTick() {
    if (Area_Spinning* area = SpinArea())
        area->Start_Use_Collider(m_collider2D);
    else if (engine::Collider2D* collider = m_collider2D.get())
        collider->SetEnabled(true);
}

void SpinningWheel::Stop_HelpDoll() {
    auto* workshop =
        engine::ComponentAs<Area_Doll>(AreaManager::instance()->Get_Area(AreaManager::Area_Flag::Doll_Create));
    // The doll needs a free shelf key to come home to, so the stop is refused before anything
    // changes. A refusal leaves the collider to the timed return begun in Offer_Stop.
    if (!workshop || workshop->Get_Keys().empty()) {
        if (!workshop) engine::Debug::LogWarning("SpinningWheel: no doll workshop to take the help doll back");
        Toast(kShelvesFullToast);
        return;
    }
    if (engine::Collider2D* collider = m_collider2D.get()) collider->SetEnabled(true);
    if (UI_Spinning* screen = Screen()) screen->Stop_HelpDoll();
}

// ---- the help doll -------------------------------------------------------------------

void SpinningWheel::End_DollAnim() {
    if (engine::SkeletonAnimation* doll = m_doll.get()) doll->gameObject()->SetActive(false);
}

void SpinningWheel::Set_DollAnim(const std::string& animationName,
                                 const std::optional<SaveManager::SaveDollInfo>& record) {
    engine::SkeletonAnimation* doll = m_doll.get();
    if (!doll) {
        engine::Debug::LogWarning("SpinningWheel: no help doll to run " + animationName);
        return;
    }
    doll->gameObject()->SetActive(true);
    if (record) DollObject::Set_Doll_withSpine(UI_DollMake::DollInfo::From_SaveDollInfo(*record), doll);
    doll->SetTimeScale(1.0f);
    if (doll->state().HasAnimation(animationName))
        doll->state().SetAnimation(0, animationName, true);
    else
        engine::Debug::LogWarning("SpinningWheel: the help doll has no animation " + animationName);
    if (!record) return;
    for (int i = 0; i < static_cast<int>(DollObject::DECO_SLOT::end); ++i) {
        const std::string slot = DollObject::SlotName(static_cast<DollObject::DECO_SLOT>(i));
        // A slot with no accessory, or whose item is missing, is passed on with an empty
        // attachment name, which clears it. The same doll is dressed for one record after another,
        // so an old accessory would otherwise stay on.
        const int* deco = record->m_decoCodes.Find(slot);
        ItemManager::ItemInfoPtr item = deco ? ItemManager::instance()->Get_ItemInfo(*deco) : nullptr;
        if (deco && !item) engine::Debug::LogWarning("SpinningWheel: no accessory item " + std::to_string(*deco));
        if (item)
            Change_Parts(doll, item->m_strSubInfo, item->m_strMainSpriteName, record);
        else
            Change_Parts(doll, slot, "", record);
    }
}

void SpinningWheel::Change_Parts(engine::SkeletonAnimation* skeleton, const std::string& slotName,
                                 const std::string& attachmentName,
                                 const std::optional<SaveManager::SaveDollInfo>& record) {
    if (!skeleton) return;
    engine::Skeleton& bones = skeleton->skeleton();
    const UI_DollMake::DollInfo info =
        record ? UI_DollMake::DollInfo::From_SaveDollInfo(*record) : UI_DollMake::DollInfo{};
    if (!attachmentName.empty()) {
        DollObject::Change_Parts(bones, slotName, attachmentName, 0, info);
        return;
    }
    // No attachment clears the slot, and the cheek's copy of the head accessory with it.
    Clear_Slot(bones, slotName);
    // The third part of the head picture's name picks the bone: a name such as "a_b_c" looks for
    // "cheek_R_c". Only when that bone exists is "head_acc_d2" cleared together with "head_acc_d".
    const std::vector<std::string> head = engine::Split(info.m_headImageName, '_');
    if (slotName == "head_acc_d" && head.size() >= 3 && bones.FindBone("cheek_R_" + head[2]))
        Clear_Slot(bones, slotName + "2");
}

void SpinningWheel::Clear_Slot(engine::Skeleton& skeleton, const std::string& slotName) {
    if (engine::Slot* slot = skeleton.FindSlot(slotName)) slot->SetAttachment(nullptr);
}
