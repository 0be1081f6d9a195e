/*
 * Runs one visit of a tappable cat that trades a watched video for a gift. Enabling the object
 * rolls m_StateNum, which picks the animation and later the tap sound. A press arms m_isClick, and
 * the release over the same collider checks CanTap and asks for the video. Its success callback
 * enters Reward, which pays, shows the effect and starts Leave. Hiding the object ends the visit,
 * and enabling it again makes a new roll.
 */
#include "game/shop/ad_cat.h"

#include "engine/math/random.h"
#include "engine/skeleton/skeleton_component.h"
#include "engine/world/world_camera.h"
#include "game/core/sound_manager.h"
#include "game/dolls/ui_doll.h"
#include "game/items/item_manager.h"
#include "game/shop/sdk_manager.h"
#include "game/shop/store_manager.h"
#include "game/ui/main/input_manager.h"
#include "game/ui/main/ui_main.h"
#include "game/ui/main/ui_manager.h"
#include "game/ui/popups/get_toast_effect.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/widgets/object_shown.h"

ENGINE_REGISTER(ADCat) {
    t.Field("m_moneyEffect", &ADCat::m_moneyEffect);
    t.Field("m_StateNum", &ADCat::m_StateNum);
}

// ---- appearance ---------------------------------------------------------------------

void ADCat::OnEnable() {
    SetCollider(true);
    if (engine::SkeletonHost* spine = engine::SkeletonHostOf(gameObject())) spine->Initialize(true);
    // Range leaves out its upper bound, giving 0 to 9: a roll of 4 plays the awake animation once,
    // a roll of 5 loops the sleeping one.
    m_StateNum = engine::Random::Range(0, 10);
    if (Sleeps(m_StateNum))
        Play(kSleepAnimation, true);
    else
        Play(kAwakeAnimation, false);
    // The opening's own steps take every tap; the cat waits for the next visit.
    SetCollider(!UIManager::instance()->IsTutorialActive());
}

void ADCat::SetCollider(bool on) {
    if (auto* collider = GetComponent<engine::Collider2D>()) collider->SetEnabled(on);
}

void ADCat::Play(const char* animation, bool loop) {
    engine::SkeletonHost* spine = engine::SkeletonHostOf(gameObject());
    if (!spine) return;
    if (!spine->state().HasAnimation(animation)) {
        engine::Debug::LogWarning(std::string("ADCat: the skeleton has no animation \"") + animation + "\"");
        return;
    }
    spine->state().SetAnimation(0, animation, loop);
}

void ADCat::Play_Sound(const std::string& clip) {
    if (auto* sound = GetComponentInChildren<SoundResource>(true)) sound->Play_SFXSound(clip);
}

// ---- tap ----------------------------------------------------------------------------

bool ADCat::CanTap() {
    if (!PopupManager::instance()->IsTurnOff_All() || !StoreManager::instance()->IsTurnOff_All()) return false;
    if (UI_Main* main = UIManager::instance()->UI_MAIN(); main && IsShown(main->m_noteUI)) return false;
    // A scene without the workshop panel does not block the tap.
    UI_Doll* workshop = UIManager::instance()->Get_Panel<UI_Doll>();
    return !workshop || workshop->IsTurnOff_UI();
}

void ADCat::OnMouseDown() { m_isClick = !engine::Input::IsPointerOverUI(InputManager::POINTER_ID()); }

void ADCat::OnMouseUpAsButton() {
    const bool armed = m_isClick && !InputManager::instance()->ACTING_CANCLE();
    // Cleared before the checks, so a refused release cannot leave the press armed for a later
    // one.
    m_isClick = false;
    if (!armed || !CanTap()) return;
    Play_Sound(Sleeps(m_StateNum) ? kSleepSound : kAwakeSound);
    engine::Debug::Log("点击猫....");
    // The video can finish after the cat is destroyed; the handle then yields null and the
    // callback does nothing.
    engine::Handle<ADCat> self = this;
    SDKManager::Instance()->Show_Reward_Ad([self] {
        if (ADCat* cat = self.get()) cat->Reward();
    });
}

// ---- reward -------------------------------------------------------------------------

void ADCat::Reward() {
    StopAllRoutines();
    // With the collider off, no second tap can ask for a video during the wait before Leave hides
    // the cat.
    SetCollider(false);
    const int roll = engine::Random::Range(0, 100);
    // A roll of 39 gives one heart and draws no cents; a roll of 40 draws 20 to 49, the + 1 making
    // up for the excluded upper bound, and 35 adds 0.35 dollars.
    const Gift gift = GiftFor(roll, roll < kHeartRolls ? 0 : engine::Random::Range(kMinCents, kMaxCents + 1));
    ItemManager* items = ItemManager::instance();
    if (std::string(gift.kind) == "Heart")
        items->SetHeart(items->Heart() + gift.amount);
    else
        items->SetDollar(items->Dollar() + gift.amount);
    Show_Effect(gift);
    PopupManager::instance()->Initiate_ToastPopup(kRewardToast);
    SoundManager::instance()->Play_Audio(kAwakeSound);
    Play(kAwakeAnimation, false);
    if (gameObject()->activeInHierarchy()) StartRoutine(Leave());
}

void ADCat::Show_Effect(const Gift& gift) {
    engine::Component* workshop = UIManager::instance()->UI_DOLL();
    engine::Camera* camera = engine::Camera::main();
    if (!workshop || !camera) return;
    engine::Vector3 above = transform()->position();
    above.y += 1.0f;
    // The effect hangs under the workshop's UI, so the point one unit above the cat is turned from
    // world into screen coordinates.
    const engine::Vector3 point = camera->WorldToScreenPoint(above);
    GetToastEffect* toast = nullptr;
    if (engine::GameObject* source = m_moneyEffect.get()) {
        engine::GameObject* copy =
            engine::Instantiate(source, point, engine::Quaternion::identity(), workshop->transform());
        copy->SetActive(true);
        toast = copy->GetComponent<GetToastEffect>();
    } else if ((toast = GetToastEffect::Create(workshop->transform()))) {
        toast->transform()->SetPosition(point);
    }
    if (!toast) return;
    toast->Init_Toast(gift.kind, gift.amount);
    // Init_Toast puts the scale back to 1.
    toast->transform()->SetLocalScale({2.0f, 2.0f, 2.0f});
}

engine::Routine ADCat::Leave() {
    co_await engine::WaitForSeconds(kLeaveSeconds);
    if (gameObject()->activeSelf()) gameObject()->SetActive(false);
}
