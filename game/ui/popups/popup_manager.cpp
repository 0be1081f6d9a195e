// The popup layer's life cycle, the blocker and the back key, the regional
// panels and the information popups. The tables are in popup_tables.cpp, the
// popups opened by code in popup_openers.cpp.
#include "game/ui/popups/popup_manager.h"

#include "engine/ui/ui.h"
#include "game/core/core_services.h"
#include "game/core/provided.h"
#include "game/core/sound_manager.h"
#include "game/core/time_manager.h"
#include "game/ui/popups/info_popups.h"
#include "game/ui/popups/popup_item.h"
#include "game/ui/popups/popup_simple.h"
#include "game/ui/popups/popup_toast.h"
#include "game/ui/popups/screen_pause.h"
#include "game/ui/widgets/screen_services.h"
#include "game/ui/widgets/ui_services.h"

// The order places this layer among those that listen to the back key. It matters because Update
// consumes a release that it has used.
ENGINE_REGISTER(PopupManager) {
    t.Order(BackKeyOrder::Popups);
    t.Field("m_popupToast", &PopupManager::m_popupToast);
    t.Field("m_popupSimple", &PopupManager::m_popupSimple);
    t.Field("m_popupSimple_long", &PopupManager::m_popupSimple_long);
    t.Field("m_popupItem", &PopupManager::m_popupItem);
    t.Field("m_popupNotice", &PopupManager::m_popupNotice);
    t.Field("m_Withdrawalterms", &PopupManager::m_Withdrawalterms);
    t.Field("m_GameTermsObject", &PopupManager::m_GameTermsObject);
    t.Field("m_photoForShare", &PopupManager::m_photoForShare);
    t.Field("m_photoForDisplay", &PopupManager::m_photoForDisplay);
    t.Field("m_popupTuto", &PopupManager::m_popupTuto);
    t.Field("m_PopupServerNotice", &PopupManager::m_PopupServerNotice);
    t.Field("m_noticeObject", &PopupManager::m_noticeObject, false);
    t.Field("m_rightBox", &PopupManager::m_rightBox);
    t.Field("m_howtoImage", &PopupManager::m_howtoImage);
    t.Field("m_peverEffect", &PopupManager::m_peverEffect);
    t.Field("m_vote", &PopupManager::m_vote);
    t.Field("m_randomEffect", &PopupManager::m_randomEffect);
    t.Field("heartPop", &PopupManager::heartPop);
    t.Field("moneyPop", &PopupManager::moneyPop);
    t.Field("tipPop", &PopupManager::tipPop);
    t.Field("m_cantTurnOff", &PopupManager::m_cantTurnOff);
    t.Field("m_isFirst", &PopupManager::m_isFirst, false);
    t.Field("m_key", &PopupManager::m_key, false);
    engine::DeclareMethod(t, "OnClick_RightBox", &PopupManager::OnClick_RightBox);
    engine::DeclareMethod(t, "OnClick_Tuto", &PopupManager::OnClick_Tuto);
}

namespace {

// Counted from each call: starts at 0 and 1 second hide the banner at 1.5 seconds, not at 2.5.
constexpr float kPeverSeconds = 1.5f;
constexpr float kHowtoLockSeconds = 1.0f;

// Asks for visibility through all parents, so an active popup under a hidden parent counts as not
// shown, as does a null one.
bool Shown(const engine::GameObject* go) { return go && go->activeInHierarchy(); }
template <class T>
bool Shown(const engine::Handle<T>& h) {
    if constexpr (std::is_same_v<T, engine::GameObject>)
        return Shown(h.get());
    else
        return h.get() && Shown(h.get()->gameObject());
}

// An empty handle is skipped, which lets CloseAll run in scenes that lack some popups.
template <class T>
void Hide(const engine::Handle<T>& h) {
    if (T* c = h.get()) {
        if constexpr (std::is_same_v<T, engine::GameObject>)
            c->SetActive(false);
        else
            c->gameObject()->SetActive(false);
    }
}

template <class T>
void ShowObject(const engine::Handle<T>& h) {
    if (T* c = h.get()) {
        if constexpr (std::is_same_v<T, engine::GameObject>)
            c->SetActive(true);
        else
            c->gameObject()->SetActive(true);
    }
}

engine::GameObject* Child(const engine::Transform* self, const char* name) {
    engine::Transform* t = self->Find(name);
    return t ? t->gameObject() : nullptr;
}

template <class T>
T* ChildComponent(const engine::Transform* self, const char* name) {
    engine::GameObject* go = Child(self, name);
    return go ? go->GetComponent<T>() : nullptr;
}

}  // namespace

// ---- creation ------------------------------------------------------------------------

namespace {
// Set by Awake and read by Existing, which tests it on each use and does not assume that the
// manager is still there.
engine::Handle<PopupManager> s_live;
}  // namespace

// Never creates a manager. The scene search covers calls made before Awake has run, and a null
// result tells callers such as the text source that there is no popup layer.
PopupManager* PopupManager::Existing() {
    if (PopupManager* live = s_live.get()) return live;
    return engine::FindObjectOfType<PopupManager>();
}

void PopupManager::Awake() {
    // Recorded before the loading below, so a text lookup made while the tables load finds this
    // manager directly.
    s_live = this;
    FindChildren();
    // The popup tables hold texts resolved through the text table: it comes first.
    GetToastPopupDataFromJson(LanguageManager::instance()->CURRENT_LANGUAGE());
    LoadSimplePopups();
    LoadItemPopups();
    GetRandomItemDataFromJson();
}

void PopupManager::FindChildren() {
    // Handles already set by the scene are kept; only empty ones are searched for. Popups not
    // listed here, such as the long simple popup, the vote and the photo cards, have no such
    // fallback.
    const engine::Transform* self = transform();
    if (!m_popupToast) m_popupToast = GetComponentInChildren<PopupToast>(true);
    if (!m_popupSimple) m_popupSimple = GetComponentInChildren<PopupSimple>(true);
    if (!m_popupItem) m_popupItem = GetComponentInChildren<PopupItem>(true);
    if (!m_popupNotice) m_popupNotice = GetComponentInChildren<PopupNotice>(true);
    if (!m_Withdrawalterms) m_Withdrawalterms = ChildComponent<PopupTerms>(self, "Withdrawal");
    if (!m_GameTermsObject) m_GameTermsObject = ChildComponent<PopupTerms>(self, "GameTerms");
    if (!m_peverEffect) m_peverEffect = Child(self, "Pever");
    if (!m_rightBox) m_rightBox = Child(self, "RightBox");
    if (!m_howtoImage) m_howtoImage = Child(self, "HowTo");
}

// ---- blocker and closing -------------------------------------------------------------

bool PopupManager::IsTurnOff_All() const { return !Shown(m_rightBox) && !Shown(m_howtoImage); }

void PopupManager::ShowBlocker() { ShowObject(m_rightBox); }

// Runs for a tap on the blocker and, through Update, for the back key. It restores the main UI,
// closes what is open or starts the how-to lock, then lets a shown tutorial go on.
void PopupManager::OnClick_RightBox() {
    // A popup that must be answered ignores the tap altogether; its own buttons lift the lock, as
    // PopupItem::Answer does.
    if (m_cantTurnOff) return;
    HubScreen& hub = Provided<HubScreen>::Get();
    hub.Set_MainUI(true, true);
    // A how-to page shown for the first time is not closed by this tap; the page stays until a tap
    // after the lock has run out.
    if (m_isFirst)
        StartRoutine(HowtoLock());  // each tap starts another lock
    else
        CloseAll();
    if (engine::Component* tutorial = hub.ShownTutorialPanel()) Provided<TutorialService>::Get().Replay_Game(tutorial);
}

void PopupManager::CloseAll() {
    // The regional panels, the terms popup, the notice popup and the roulette stay.
    Hide(m_popupToast);
    Hide(m_popupSimple);
    Hide(m_popupItem);
    Hide(m_popupNotice);
    Hide(m_popupTuto);
    // Hiding the blocker and the how-to page is what makes IsTurnOff_All report that nothing is
    // open.
    Hide(m_rightBox);
    Hide(m_howtoImage);
    Hide(m_popupSimple_long);
    Hide(m_vote);
    Hide(m_photoForShare);
    Hide(m_photoForDisplay);
    Hide(m_Withdrawalterms);
}

engine::Routine PopupManager::HowtoLock() {
    // With taps at 0 and 0.5 seconds the page stays; the first timer clears the flag at 1 second,
    // and a tap at 1.2 closes everything.
    co_await engine::WaitForSeconds(kHowtoLockSeconds);
    m_isFirst = false;
}

// Takes away only the blocker; the popups above it stay until they are hidden themselves.
void PopupManager::Disable_RightBox() { Hide(m_rightBox); }

// The box stays visible and still counts as open. This stops taps only: the back key calls
// OnClick_RightBox directly, and m_cantTurnOff is what holds that off.
void PopupManager::TurnOffButton_RightBox() {
    if (engine::GameObject* box = m_rightBox.get())
        if (auto* button = box->GetComponent<engine::Button>()) button->SetEnabled(false);
}

void PopupManager::TurnOnButton_RightBox() {
    if (engine::GameObject* box = m_rightBox.get())
        if (auto* button = box->GetComponent<engine::Button>()) button->SetEnabled(true);
}

// Acts once per released back key. The release is consumed only if the blocker or the how-to page
// was showing; otherwise it is left for others.
void PopupManager::Update() {
    using engine::Input;
    if (!Input::BackReleased()) return;
    // Read before closing, because OnClick_RightBox may hide the very objects it looks at.
    const bool anythingOpen = !IsTurnOff_All();
    // A popup that must be answered keeps the release: nothing below it acts,
    // and the clock stays as it is.
    if (m_cantTurnOff) {
        if (anythingOpen) Input::ConsumeBack();
        return;
    }
    ScreenPause::Resume();
    OnClick_RightBox();
    if (anythingOpen) Input::ConsumeBack();
}

// ---- regional panels -------------------------------------------------------------------

void PopupManager::ShowRegionalPanel(const engine::Handle<engine::GameObject>& panel) {
    ShowObject(panel);
    // The panel is already open on every platform; only Android goes on to request the native ad.
    if (engine::Application::platform() != engine::RuntimePlatform::Android) return;
    engine::Debug::Log("android调用原生大图...");
    Provided<AdService>::Get().ShowBigNative();
}

// These panels open without the blocker, so they do not count as open for IsTurnOff_All.
void PopupManager::ShowHeartNoEnoughPop() { ShowRegionalPanel(heartPop); }
void PopupManager::ShowMoneyNoEnoughPop() { ShowRegionalPanel(moneyPop); }
void PopupManager::ShowTipPop() { ShowRegionalPanel(tipPop); }

// ---- information popups and banners ---------------------------------------------------

bool PopupManager::IsGameTermsShown() const { return Shown(m_GameTermsObject); }

void PopupManager::Display_GameTerms() {
    // Looked up again in case the handle was still empty after Awake.
    if (!m_GameTermsObject) m_GameTermsObject = ChildComponent<PopupTerms>(transform(), "GameTerms");
    TimeManager::instance()->Pause();
    PopupTerms* terms = m_GameTermsObject.get();
    if (!terms) {
        engine::Debug::LogWarning("PopupManager: no terms popup \"GameTerms\" in the scene");
        return;
    }
    terms->gameObject()->SetActive(true);
    terms->Init_Terms();
}

void PopupManager::Display_Terms_ForShop() {
    PopupTerms* notice = m_Withdrawalterms.get();
    // Checked before the blocker is shown, so a scene without this popup is not left covered with
    // nothing to answer.
    if (!OpenCheck("withdrawal notice", notice != nullptr, "Withdrawal")) return;
    ShowBlocker();
    notice->gameObject()->SetActive(true);
    notice->Init_Terms_FosShop();
}

void PopupManager::Display_PopupVote() {
    // In the season with this code a toast takes the place of the vote, and neither the vote nor
    // the blocker opens.
    if (Provided<SeasonService>::Get().CurrentSeasonCode() == "SP_2110") {
        Initiate_ToastPopup("toast_0257");
        return;
    }
    Provided<OnlineService>::Get().Init_PopupVote(m_vote.get());
    ShowObject(m_vote);
    ShowBlocker();
}

// True only if the page object, its PopupHowto component and the named page all exist. Both how-to
// openers ask first, so an unknown name changes nothing on screen.
bool PopupManager::HowToPageExists(const std::string& name) {
    engine::GameObject* page = m_howtoImage.get();
    auto* howto = page ? page->GetComponent<PopupHowto>() : nullptr;
    return howto && howto->HasPage(name);
}

void PopupManager::Display_HowTo(const std::string& name) {
    if (!HowToPageExists(name)) return;
    // The main UI is put away here and comes back in OnClick_RightBox.
    Provided<HubScreen>::Get().Set_MainUI(false, false);
    // Clears a lock left by a first showing, so a single tap closes this page.
    m_isFirst = false;
    ShowObject(m_howtoImage);
    if (engine::GameObject* page = m_howtoImage.get())
        if (auto* howto = page->GetComponent<PopupHowto>()) howto->Init_Howto(name);
}

// The first showing adds a sound and a toast and sets the flag that makes OnClick_RightBox wait
// before closing. Unlike Display_HowTo it leaves the main UI as it is.
void PopupManager::Display_HowTo_first(const std::string& name) {
    if (!HowToPageExists(name)) return;
    m_isFirst = true;
    if (auto* sound = GetComponentInChildren<SoundResource>(true)) sound->Play_SFXSound("sfx_new");
    Initiate_ToastPopup("toast_0148");
    ShowObject(m_howtoImage);
    if (engine::GameObject* page = m_howtoImage.get())
        if (auto* howto = page->GetComponent<PopupHowto>()) howto->Init_Howto(name);
}

void PopupManager::OnClick_Tuto() {
    ShowBlocker();
    ShowObject(m_popupTuto);
}

void PopupManager::Display_Photo_Doll(const SaveDollInfo& doll) {
    ShowBlocker();
    // The card for sharing and the card on screen are filled with the same doll; either may be
    // missing without stopping the other.
    for (const auto* card : {&m_photoForShare, &m_photoForDisplay})
        if (PopupPhoto* photo = card->get()) {
            photo->gameObject()->SetActive(true);
            photo->Init_Photo_Doll(doll);
        }
}

void PopupManager::Display_Photo_Doll(int itemCode) {
    ShowBlocker();
    for (const auto* card : {&m_photoForShare, &m_photoForDisplay})
        if (PopupPhoto* photo = card->get()) {
            photo->gameObject()->SetActive(true);
            photo->Init_Photo_Doll(itemCode);
        }
}

void PopupManager::Display_Photo_Tea(int itemCode) {
    ShowBlocker();
    // The tea goes through the same two cards as the dolls, with their tea layout.
    for (const auto* card : {&m_photoForShare, &m_photoForDisplay})
        if (PopupPhoto* photo = card->get()) {
            photo->gameObject()->SetActive(true);
            photo->Init_Photo_Tea(itemCode);
        }
}

void PopupManager::Show_Notice(const std::string& key, const std::string& title, const std::string& text,
                               bool isOption) {
    OnlineService& online = Provided<OnlineService>::Get();
    // A notice opened as an option skips the never-again check, so it shows even when its key was
    // dismissed for good.
    if (isOption) {
        if (engine::GameObject* popup = m_noticeObject.get())
            online.Init_Notice(popup, key, title, text, false, true);
        else
            NewNotice(true, true, key, title, text);
        return;
    }
    // A key never written reads as "", as m_key does before the first notice:
    // only a remembered key can be one the player chose never to see again.
    const std::string neverAgain = Provided<GeneralInfoService>::Get().Get(m_noticeKey);
    // From the second notice on, the remembered key decides, not the key passed in.
    if (!m_key.empty() && neverAgain == m_key) return;
    if (engine::GameObject* popup = m_noticeObject.get()) {
        // An existing notice popup is filled again instead of making a second copy.
        online.Init_Notice(popup, key, title, text, false, false);
        return;
    }
    // Only the first key is remembered. If it is "n1" and the stored choice is also "n1", the
    // check below returns before a popup is made.
    if (m_key.empty()) m_key = key;
    if (neverAgain == m_key) return;
    NewNotice(true, false, key, title, text);
}

void PopupManager::NewNotice(bool isFirst, bool isOption, const std::string& key, const std::string& title,
                             const std::string& text) {
    engine::GameObject* source = m_PopupServerNotice.get();
    if (!OpenCheck("server-notice template", source != nullptr, key)) return;
    engine::GameObject* popup = engine::Instantiate(source, transform(), false);
    // Scale and position are set explicitly, so the copy sits at this layer's origin whatever the
    // template's own placement was.
    popup->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
    popup->transform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
    popup->SetActive(true);
    // Kept so that later notices reuse this popup as long as it exists.
    m_noticeObject = popup;
    Provided<OnlineService>::Get().Init_Notice(popup, key, title, text, isFirst, isOption);
}

void PopupManager::Start_PeverEffect() { ShowPever(false); }
void PopupManager::Start_PeverEffect_TodayMenu() { ShowPever(true); }

void PopupManager::ShowPever(bool today) {
    // A banner missing when Awake ran gets a second lookup here.
    if (!m_peverEffect) m_peverEffect = Child(transform(), "Pever");
    engine::GameObject* banner = m_peverEffect.get();
    if (!OpenCheck("fever banner", banner != nullptr, "Pever")) return;
    if (today)
        Provided<HallService>::Get().Set_Pever_Today(banner);
    else
        Provided<HallService>::Get().Set_Pever_Hall(banner);
    // Shown only after the hall service has filled it, so the previous banner's content does not
    // appear.
    banner->SetActive(true);
    // Every call has its own timer; the first to run out hides the banner.
    StartRoutine(HidePever());
}

engine::Routine PopupManager::HidePever() {
    co_await engine::WaitForSeconds(kPeverSeconds);
    Hide(m_peverEffect);
}

// Returns its argument unchanged, so callers can test and leave in one line. The warning names
// both the missing part and what was asked for.
bool PopupManager::OpenCheck(const char* what, bool present, const std::string& code) {
    if (!present)
        engine::Debug::LogWarning(std::string("PopupManager: no ") + what + " in the scene; \"" + code +
                                  "\" is not shown");
    return present;
}
