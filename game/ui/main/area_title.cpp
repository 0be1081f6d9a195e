/*
 * Runs the title's opening sequence. Start prepares the animator, the title panel, a saved login
 * entry and the language's logo, then either shows the terms popup or starts the door at once.
 * Anim_Start plays the door animation and launches a routine that waits m_fEffectTime. After the
 * wait, End_OpeningEffect stops the animator, asks for the first hall and hides the light and the
 * notice.
 */
#include "game/ui/main/area_title.h"

#include "game/core/language_manager.h"
#include "game/core/provided.h"
#include "game/items/save_manager.h"
#include "game/ui/main/ui_manager.h"
#include "game/ui/main/ui_title.h"
#include "game/ui/popups/popup_manager.h"

ENGINE_REGISTER(Area_Title) {
    t.Field("m_anim", &Area_Title::m_anim);
    t.Field("m_objDoor", &Area_Title::m_objDoor);
    t.Field("m_objLight", &Area_Title::m_objLight);
    t.Field("m_objNotice", &Area_Title::m_objNotice);
    t.Field("m_doorLogo", &Area_Title::m_doorLogo);
    t.Field("m_doorLogos", &Area_Title::m_doorLogos);
    t.Field("m_todayMenuTitle", &Area_Title::m_todayMenuTitle);
    t.Field("m_isEffectDone", &Area_Title::m_isEffectDone, false);
}

namespace {
constexpr const char* kLoginKey = "Login";
constexpr const char* kSignTermsKey = "SignTerms";
constexpr const char* kTermsAccepted = "terms.accepted";

// Runs during static initialisation, so the setting is defined before GameTerm reads it.
[[maybe_unused]] const bool s_terms = [] {
    engine::Config::Define(kTermsAccepted, "false",
                           "scripted and automated runs: a start whose terms were never signed opens without asking "
                           "(nothing is saved for the player)",
                           false, engine::Config::Kind::Bool);
    return true;
}();
}  // namespace

void Area_Title::Start() {
    if (!m_anim) m_anim = GetComponentInChildren<engine::Animator>(true);
    // The title panel (today's-menu buttons and popup) shows only on this area.
    if (!m_area_UI)
        if (::UI_Title* panel = UIManager::instance()->UI_Title()) m_area_UI = panel->gameObject();
    SaveManager::instance()->Save_GeneralInfo(kLoginKey, "0");
    Set_DoorLogo();
    // True means the popup is up, so the door must not start here as well.
    if (!GameTerm()) Anim_Start();
}

void Area_Title::Anim_Start() {
    if (engine::Animator* anim = m_anim.get()) anim->Play(kDoorAnimation);
    engine::Component* host = Provided<TitleServices>::Get().EffectHost();
    (host ? host : this)->StartRoutine("TitleOpening", OpeningEffect(this));
}

void Area_Title::Set_DoorLogo() {
    engine::SpriteRenderer* logo = m_doorLogo.get();
    if (!logo || m_doorLogos.empty()) return;
    // An index past the list or an empty entry falls back to the first logo: with three logos,
    // language 1 shows the second and language 5 shows the first.
    const auto language = static_cast<size_t>(LanguageManager::instance()->CURRENT_LANGUAGE());
    logo->SetSprite(language < m_doorLogos.size() && m_doorLogos[language] ? m_doorLogos[language]
                                                                           : m_doorLogos.front());
}

// Static and given a handle instead of using this: the area may be destroyed during the wait, and
// get() then yields null.
engine::Routine Area_Title::OpeningEffect(engine::Handle<Area_Title> title) {
    co_await engine::WaitForSeconds(m_fEffectTime);
    if (Area_Title* live = title.get()) live->End_OpeningEffect();
}

void Area_Title::End_OpeningEffect() {
    // The animator goes off first, since a running one could overwrite the rotation set next.
    if (engine::Animator* anim = m_anim.get()) anim->SetEnabled(false);
    if (engine::GameObject* door = m_objDoor.get()) door->transform()->SetLocalRotation(engine::Quaternion::identity());
    AreaManager::instance()->Change_Area(AreaManager::Area_Flag::Hall_First);
    if (engine::GameObject* light = m_objLight.get()) light->SetActive(false);
    if (engine::GameObject* notice = m_objNotice.get()) notice->SetActive(false);
    m_isEffectDone = true;
}

void Area_Title::Select_Area() {
    Area::Select_Area();
    // Comes after the base selection, so the tray ends hidden whatever that did to it.
    Show_Tray(false);
}

void Area_Title::Refresh_TodayMenu() { Provided<TitleServices>::Get().Refresh_TodayMenuBoard(m_todayMenuTitle.get()); }

bool Area_Title::GameTerm() {
    // Any non-empty saved value counts as signed, even "0". The setting is looked at only when
    // nothing was saved.
    if (!SaveManager::instance()->Get_GeneralInfo(kSignTermsKey).empty()) return false;
    if (engine::Config::GetBool(kTermsAccepted)) {
        engine::Debug::Log("Area_Title: setting terms.accepted is on; the terms are not asked");
        return false;
    }
    PopupManager::instance()->Display_GameTerms();
    return true;
}
