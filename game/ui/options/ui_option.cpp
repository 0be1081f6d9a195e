#include "game/ui/options/ui_option.h"

#include <algorithm>

#include "engine/math/mathf.h"
#include "engine/text/format.h"
#include "engine/text/text.h"
#include "game/core/core_services.h"
#include "game/core/language_manager.h"
#include "game/core/loading_manager.h"
#include "game/core/provided.h"
#include "game/core/resource_manager.h"
#include "game/core/sound_manager.h"
#include "game/items/item_manager.h"
#include "game/items/item_services.h"
#include "game/ui/main/area_manager.h"
#include "game/ui/main/main_services.h"
#include "game/ui/main/ui_main.h"
#include "game/ui/main/ui_manager.h"
#include "game/ui/options/option_banner.h"
#include "game/ui/options/option_services.h"
#include "game/ui/popups/info_popups.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/popups/screen_pause.h"
#include "game/ui/widgets/button_popup.h"
#include "game/ui/widgets/constant.h"
#include "game/ui/widgets/object_shown.h"
#include "game/ui/widgets/ui_services.h"
#include "platform/sdk_aggregator.h"

namespace {

constexpr float kTipSeconds = 3.0f;
constexpr const char* kTipSuccess = "system_redeem_success";
constexpr const char* kTipFailure = "system_redeem_fail";
constexpr const char* kLinkVideo = "option.link.video";
constexpr const char* kLinkSocial = "option.link.social";
constexpr const char* kLinkPhoto = "option.link.photo";

// Defines the three link settings and their _jp variants while statics are initialised, so that
// they exist before OpenLink reads them.
[[maybe_unused]] const bool s_links = [] {
    for (const char* key : {kLinkVideo, kLinkSocial, kLinkPhoto}) {
        engine::Config::Define(key, "", std::string("the option screen's social link ") + key +
                                            " (empty: the button opens nothing)");
        engine::Config::Define(std::string(key) + "_jp", "",
                               std::string("the same link while the language is jp (empty: ") + key + ")");
    }
    return true;
}();

std::string Text(const std::string& code) { return PopupManager::instance()->GetOutputContext(code); }

void PlaySound(const char* clip) { SoundManager::instance()->Play_Audio(clip); }

bool IsJp() { return LanguageManager::instance()->CURRENT_LANGUAGE() == LanguageManager::Language::jp; }

// The slider's value shown as a plain number, grey at 0.
void ShowVolume(engine::Slider* slider, engine::Text* label, SoundManager::eType type, float& value) {
    if (!slider) return;
    // value refers to the caller's member, which is how the stored volume follows the slider.
    value = slider->value();
    if (label) {
        label->SetText(engine::Format("{0}", static_cast<int>(engine::FloatToInt(value))));
        label->SetColor(value <= 0.0f ? Constant::g_colGrey : Constant::g_colGold);
    }
    // The slider counts in percent and the sound manager in fractions: 70 becomes 0.7. InitSliders
    // converts the other way.
    SoundManager::instance()->Set_Sound_Volume(type, value * 0.01f);
}

UI_Main* MainScreen() { return UIManager::instance()->UI_MAIN(); }

// A social link from the settings (the _jp one first while the language is jp).
void OpenLink(const char* key) {
    PlaySound("sfx_button2");
    // Outside jp the _jp setting is not read at all; the empty string simply leads to the plain
    // key below.
    std::string url = IsJp() ? engine::Config::Get(std::string(key) + "_jp") : std::string();
    if (url.empty()) url = engine::Config::Get(key);
    if (url.empty()) {
        engine::Debug::Log(std::string("UI_Option: setting ") + key + " is empty; nothing opens");
        return;
    }
    engine::Application::OpenURL(url);
}

OnlineScreens& Online() { return Provided<OnlineScreens>::Get(); }

// With a ButtonPopup the button gets both caption and look; with only a text child it gets the
// caption, and type has no effect.
void StyleButton(const engine::Handle<engine::GameObject>& button, const char* code, const char* type) {
    engine::GameObject* go = button.get();
    if (!go) return;
    if (auto* styled = go->GetComponent<ButtonPopup>()) styled->Initiate(Text(code), "", type, "");
    else if (auto* label = go->GetComponentInChildren<engine::Text>(true)) label->SetText(Text(code));
}

// Captions by path under the screen.
constexpr std::pair<const char*, const char*> kCaptions[] = {
    {"Title", "system_0114"},
    {"GameTab/Label", "system_0115"},
    {"LanguageTab/Label", "system_0431"},
    {"Container/Account/Label", "system_0127"},
    {"Container/Game/BgmSliderLabel", "system_0117"},
    {"Container/Game/SfxSliderLabel", "system_0118"},
    {"Container/Game/PushLabel", "system_0119"},
    {"Container/Game/NightLabel", "system_0120"},
    {"Container/Game/Notice/Label", "system_0379"},
    {"Container/Game/HowToButton/Label", "system_0123"},
    {"Container/Game/BuyList/Label", "system_0134"},
    {"Container/Game/Quit/Label", "system_0125"},
    {"Container/Game/Legal", "system_0126"},
    {"Container/Account/Cloud/Label", "system_0308"},
};

void SetCaptions(engine::Transform* root) {
    // A path that is not in the scene, or that has no text on it, is skipped, so layouts may leave
    // captions out.
    for (const auto& [path, code] : kCaptions)
        if (engine::Transform* at = root->Find(path))
            if (auto* label = at->gameObject()->GetComponent<engine::Text>()) label->SetText(Text(code));
}

}  // namespace

// ---- UI_Main_Option ------------------------------------------------------------

ENGINE_REGISTER(UI_Main_Option) {
    t.Field("m_option", &UI_Main_Option::m_option);
    t.Field("m_fSFXSound_Max", &UI_Main_Option::m_fSFXSound_Max);
    t.Field("m_fBGMSound_Max", &UI_Main_Option::m_fBGMSound_Max);
    t.Field("m_SFXSlider", &UI_Main_Option::m_SFXSlider);
    t.Field("m_BGMSlider", &UI_Main_Option::m_BGMSlider);
    t.Field("m_SFXSoundText", &UI_Main_Option::m_SFXSoundText);
    t.Field("m_BGMSoundText", &UI_Main_Option::m_BGMSoundText);
    engine::DeclareMethod(t, "OnClick", &UI_Main_Option::OnClick);
    engine::DeclareMethod(t, "OnValueChange_SFX", &UI_Main_Option::OnValueChange_SFX);
    engine::DeclareMethod(t, "OnValueChange_BGM", &UI_Main_Option::OnValueChange_BGM);
}

void UI_Main_Option::OnClick() {
    // While the interior is being edited a tap on the option button is ignored.
    if (Provided<HallService>::Get().IsInteriorMode()) return;
    SetShown(m_option, true);
}

void UI_Main_Option::Start() { InitSliders(); }

void UI_Main_Option::InitSliders() {
    // Only the first call fills the sliders in; later ones return here.
    if (m_slidersReady) return;
    m_slidersReady = true;
    SoundManager* sound = SoundManager::instance();
    // The manager's fractions become percent: 0.35 gives 35.
    m_fSFXSoundValue = sound->Sfx_Volume() * 100.0f;
    m_fBGMSoundValue = sound->Bgm_Volume() * 100.0f;
    const auto init = [](engine::Slider* slider, engine::Text* label, float max, float value) {
        if (!slider) return;
        slider->SetMaxValue(max);
        // Set without notifying, so that filling the slider in does not run the value-change
        // handlers and set the volume again.
        slider->SetValueWithoutNotify(value);
        // Reads the slider back instead of using value, so the label shows what the slider really
        // holds.
        if (label) label->SetText(engine::Format("{0}", engine::FloatToInt(slider->value())));
    };
    init(m_SFXSlider.get(), m_SFXSoundText.get(), m_fSFXSound_Max, m_fSFXSoundValue);
    init(m_BGMSlider.get(), m_BGMSoundText.get(), m_fBGMSound_Max, m_fBGMSoundValue);
}

void UI_Main_Option::OnValueChange_SFX() {
    ShowVolume(m_SFXSlider.get(), m_SFXSoundText.get(), SoundManager::eType::SFX, m_fSFXSoundValue);
}

void UI_Main_Option::OnValueChange_BGM() {
    ShowVolume(m_BGMSlider.get(), m_BGMSoundText.get(), SoundManager::eType::BGM, m_fBGMSoundValue);
}

// ---- UI_Option -----------------------------------------------------------------

ENGINE_REGISTER(UI_Option) {
    t.Field("m_gameOption", &UI_Option::m_gameOption);
    t.Field("m_accountOption", &UI_Option::m_accountOption);
    t.Field("m_languageOption", &UI_Option::m_languageOption);
    t.Field("m_postOption", &UI_Option::m_postOption);
    t.Field("m_bugReport", &UI_Option::m_bugReport);
    t.Field("m_container", &UI_Option::m_container);
    t.Field("m_HowTo", &UI_Option::m_HowTo);
    t.Field("m_HowToText", &UI_Option::m_HowToText);
    t.Field("m_howtoList", &UI_Option::m_howtoList);
    t.Field("inputField", &UI_Option::inputField);
    t.Field("duihuanTip", &UI_Option::duihuanTip);
    t.Field("duihuanTipText", &UI_Option::duihuanTipText);
    t.Field("heartCount", &UI_Option::heartCount);
    t.Field("coinCount", &UI_Option::coinCount);
    engine::DeclareMethod(t, "OnClick_GoToGameOption", &UI_Option::OnClick_GoToGameOption);
    engine::DeclareMethod(t, "OnClick_GoToLanguageOption", &UI_Option::OnClick_GoToLanguageOption);
    engine::DeclareMethod(t, "OnClick_GoToAccountOption", &UI_Option::OnClick_GoToAccountOption);
    engine::DeclareMethod(t, "OnClick_GoToAccountOption_Change", &UI_Option::OnClick_GoToAccountOption_Change);
    engine::DeclareMethod(t, "OnClick_Post", &UI_Option::OnClick_Post);
    engine::DeclareMethod(t, "OnClick_CS", &UI_Option::OnClick_CS);
    engine::DeclareMethod(t, "OnClick_BugReport", &UI_Option::OnClick_BugReport);
    engine::DeclareMethod(t, "OnClick_Notice", &UI_Option::OnClick_Notice);
    // The cast picks the version without arguments; the name alone would be ambiguous between the
    // two overloads.
    engine::DeclareMethod(t, "OnClick_HowTo", static_cast<void (UI_Option::*)()>(&UI_Option::OnClick_HowTo));
    engine::DeclareMethod(t, "OnClick_HowToImage", &UI_Option::OnClick_HowToImage);
    engine::DeclareMethod(t, "OnClick_left", &UI_Option::OnClick_left);
    engine::DeclareMethod(t, "OnClick_right", &UI_Option::OnClick_right);
    engine::DeclareMethod(t, "OnClick_GameOver", &UI_Option::OnClick_GameOver);
    engine::DeclareMethod(t, "OnClick_BuyList", &UI_Option::OnClick_BuyList);
    engine::DeclareMethod(t, "OnClick_Video", &UI_Option::OnClick_Video);
    engine::DeclareMethod(t, "OnClick_Social", &UI_Option::OnClick_Social);
    engine::DeclareMethod(t, "OnClick_Photo", &UI_Option::OnClick_Photo);
    engine::DeclareMethod(t, "OnClick_Duihuan", &UI_Option::OnClick_Duihuan);
    t.Field("m_GoogleLogin", &UI_Option::m_GoogleLogin);
    t.Field("m_FacebookLogin", &UI_Option::m_FacebookLogin);
    t.Field("m_logoGoogle", &UI_Option::m_logoGoogle);
    engine::DeclareMethod(t, "Login_Google", &UI_Option::Login_Google);
    engine::DeclareMethod(t, "Login_FaceBook", &UI_Option::Login_FaceBook);
    engine::DeclareMethod(t, "OnClick_CloudSave", &UI_Option::OnClick_CloudSave);
}

// Can be null, so callers test the result before using it.
UI_Option* UI_Option::Screen() { return engine::ComponentAs<UI_Option>(UIManager::instance()->UI_OPTION()); }

void UI_Option::OnEnable() {
    // Open popups are closed first, so none stays over the option screen.
    PopupManager::instance()->OnClick_RightBox();
    // During a tutorial area moving and the hall are left as they are, here and in OnDisable, so
    // the two methods must keep the same condition.
    if (!UIManager::instance()->IsTutorialActive()) {
        AreaManager::instance()->SetMOVEABLE(false);
        Provided<HallService>::Get().SetHallOpen(false);
    }
    if (UI_Main* main = MainScreen()) main->Set_MainUI(false, false);
    // The codes are looked up each time the screen is enabled, so the captions follow the current
    // language.
    SetCaptions(transform());
    // Opening the screen lands on the game page. Callers that want another page have to switch
    // after the screen is active.
    OnClick_GoToGameOption();
}

void UI_Option::OnDisable() {
    if (!UIManager::instance()->IsTutorialActive()) {
        // Only area moving waits for the roast; the hall opens again either way.
        if (!Provided<RoastingState>::Get().IsManualRoastRunning()) AreaManager::instance()->SetMOVEABLE(true);
        Provided<HallService>::Get().SetHallOpen(true);
    }
    if (UI_Main* main = MainScreen()) main->Set_MainUI(true, true);
}

void UI_Option::Update() {
    // Zero or less means that no tip is showing.
    if (m_tipTime <= 0.0f) return;
    // Unscaled time, so the tip also runs out while the game's time is stopped.
    m_tipTime -= engine::Time::unscaledDeltaTime();
    if (m_tipTime <= 0.0f) HideTip();
}

void UI_Option::Play_ButtonSound() { PlaySound("sfx_button2"); }
void UI_Option::Play_CategorySound() { PlaySound("sfx_button1"); }

// The pages share one container; the post page lies outside it.
void UI_Option::ShowPage(const std::string& page) {
    m_page = page;
    const bool post = page == "post";
    // "post" and "cs" lie outside the container, so it is hidden for both. A name that fits no
    // page would show the container with nothing in it.
    SetShown(m_container, !post && page != "cs");
    SetShown(m_gameOption, page == "game");
    SetShown(m_languageOption, page == "language");
    SetShown(m_accountOption, page == "account");
    SetShown(m_postOption, post);
    SetShown(m_bugReport, page == "cs");
}

void UI_Option::OnClick_GoToGameOption() {
    Play_CategorySound();
    // Does nothing more when called from OnEnable, where the object is active already; from
    // elsewhere it opens the screen.
    gameObject()->SetActive(true);
    ShowPage("game");
    // Read again on each visit, which also covers switches that stayed enabled and so get no
    // OnEnable of their own.
    for (UI_Option_PushAlam* push : GetComponentsInChildren<UI_Option_PushAlam>(true)) push->Refresh();
}

void UI_Option::OnClick_GoToLanguageOption() {
    Play_CategorySound();
    ShowPage("language");
}

void UI_Option::OnClick_GoToAccountOption() {
    Play_CategorySound();
    // Must come before ShowPage: activating a closed screen runs OnEnable, which switches to the
    // game page and would replace the account page.
    gameObject()->SetActive(true);
    ShowPage("account");
    Set_LoginButton();
}

// Does not activate the object, unlike the method above, so it suits a tap inside the open screen.
void UI_Option::OnClick_GoToAccountOption_Change() {
    Play_CategorySound();
    ShowPage("account");
    Set_LoginButton();
}

void UI_Option::OnClick_Post() {
    Play_CategorySound();
    // Activated before the page is chosen, for the same reason as on the account page.
    gameObject()->SetActive(true);
    ShowPage("post");
    engine::Debug::Log("UI_Option: TODO(online) UI_DisplayMail::Clear_TypeList");
    // The banner list is rebuilt on each visit to the page.
    for (SelectScroll_MailBanner* banners : GetComponentsInChildren<SelectScroll_MailBanner>(true)) banners->Init();
}

void UI_Option::OnClick_CS() {
    Play_CategorySound();
    ShowPage("cs");
}

// Leads back to the game page, which hides the report page through ShowPage.
void UI_Option::OnClick_BugReport() { OnClick_GoToGameOption(); }

void UI_Option::OnClick_Notice() {
    const std::map<std::string, std::string> notices = Provided<OnlineScreens>::Get().NOTICES();
    if (notices.empty()) {
        PopupManager::instance()->Initiate_ToastPopup("toast_0231");
        return;
    }
    for (const auto& [title, text] : notices) PopupManager::instance()->Show_Notice("", title, text, true);
}

// ---- how-to viewer ---------------------------------------------------------------

void UI_Option::OnClick_HowTo() {
    // This version opens the popup manager's guide; the one that takes a name opens the viewer on
    // a page.
    Play_ButtonSound();
    PopupManager::instance()->OnClick_Tuto();
}

void UI_Option::OnClick_HowTo(const std::string& name) {
    // The whole name must match, letter case included: "Howto_Harvest" is not found as
    // "HowTo_Harvest". An unknown name leaves the viewer as it was.
    auto it = std::find(m_howtoList.begin(), m_howtoList.end(), name);
    if (it == m_howtoList.end()) {
        engine::Debug::Log("UI_Option: no how-to page '" + name + "'");
        return;
    }
    Play_ButtonSound();
    SetShown(m_HowTo, true);
    m_index = static_cast<int>(it - m_howtoList.begin());
    ShowHowTo();
}

void UI_Option::ShowHowTo() {
    // Covers an empty list and also an index one past the end, where OnClick_HowToImage leaves it
    // after the last page.
    if (m_index < 0 || m_index >= static_cast<int>(m_howtoList.size())) return;
    SetLabel(m_HowToText, m_howtoList[m_index]);
    engine::GameObject* viewer = m_HowTo.get();
    // The viewer may lack a PopupHowto; the label is set even so.
    if (auto* page = viewer ? viewer->GetComponent<PopupHowto>() : nullptr) page->Init_Howto(m_howtoList[m_index]);
}

void UI_Option::OnClick_HowToImage() {
    Play_ButtonSound();
    // Shows the page at m_index and then moves the index on. With three pages, index 2 shows the
    // third page and becomes 3, and the next tap closes the viewer.
    if (m_index >= static_cast<int>(m_howtoList.size())) {
        SetShown(m_HowTo, false);
        return;
    }
    ShowHowTo();
    ++m_index;
}

void UI_Option::OnClick_left() {
    Play_ButtonSound();
    if (m_howtoList.empty()) return;
    // Brings an index past the end back to the last page before stepping. With three pages, 3
    // becomes 2 and then 1.
    m_index = std::min(m_index, static_cast<int>(m_howtoList.size()) - 1);
    if (m_index > 0) --m_index;
    ShowHowTo();
}

void UI_Option::OnClick_right() {
    Play_ButtonSound();
    if (m_howtoList.empty()) return;
    const int last = static_cast<int>(m_howtoList.size()) - 1;
    // Stays on the last page: with three pages, both 2 and 3 give 2.
    m_index = std::min(m_index + 1, last);
    ShowHowTo();
}

// ---- other game-page buttons -------------------------------------------------------

void UI_Option::OnClick_GameOver() {
    Play_ButtonSound();
    engine::Application::Quit();
}

void UI_Option::OnClick_BuyList() {
    OnlineScreens& online = Provided<OnlineScreens>::Get();
    // Either account is enough; the answer only chooses which toast is shown.
    const bool loggedIn = online.Is_GoogleLogin() || online.Is_Facebook_Login();
    PopupManager::instance()->Initiate_ToastPopup(loggedIn ? "toast_0209" : "toast_0208");
}

void UI_Option::OnClick_Video() { OpenLink(kLinkVideo); }
void UI_Option::OnClick_Social() { OpenLink(kLinkSocial); }
void UI_Option::OnClick_Photo() { OpenLink(kLinkPhoto); }

// ---- redeem field ----------------------------------------------------------------

void UI_Option::OnClick_Duihuan() {
    engine::Debug::Log("OnClick_Duihuan");
    const std::string typed = inputField ? inputField->text() : std::string();
    // Local codes are tried before the SDK. The tests run from left to right, so the grant is made
    // only for a known, unused entry; a used code or a refused grant goes on to the SDK like an
    // unknown text.
    if (const std::optional<redeem::Entry> entry = redeem::Match(redeem::LocalEntries(), typed);
        entry && !redeem::IsUsed(*entry) && GrantLocal(*entry)) {
        // Marked only after the grant went through, so a refused grant does not use the code up.
        redeem::MarkUsed(*entry);
        // The shop and the main UI are refreshed so that they can show the new amounts.
        Provided<ShopService>::Get().Refresh();
        UIManager::instance()->Refresh();
        ShowTip(kTipSuccess);
        return;
    }
    platform::SdkAggregator* sdk = platform::SdkAggregator::Current();
    if (!sdk) return;
    const engine::Handle<UI_Option> self(this);
    // The handler and the pending mark are both in place before the request goes out, so an answer
    // that comes during the GetGift call is still accepted.
    sdk->SetGiftHandler([self](const std::string& number, const std::string& type, const std::string& message) {
        if (UI_Option* option = self.get()) option->OnGiftResult(number, type, message);
    });
    m_gift.Begin();
    Provided<AdService>::Get().GetGift(typed);
}

// The amount comes from the component's coinCount or heartCount fields, not from the entry. A
// field outside 1..kMaxGrant refuses the grant: with heartCount 0 a hearts code adds nothing and
// stays unused.
bool UI_Option::GrantLocal(const redeem::Entry& entry) {
    const redeem::Grant grant{entry.kind, entry.kind == redeem::Kind::Golds ? coinCount : heartCount};
    return grant.count >= 1 && grant.count <= redeem::kMaxGrant && redeem::ApplyGrant(grant);
}

void UI_Option::OnGiftResult(const std::string& number, const std::string& type, const std::string& message) {
    // Taken before the answer is checked, so a failed answer also ends the request and the player
    // has to submit again.
    if (!m_gift.TakeAnswer()) return;
    const std::optional<redeem::Grant> grant = redeem::CheckAnswer(number, type, message);
    // ApplyGrant runs only for a checked answer, and its own refusal counts as a failure too.
    if (!grant || !redeem::ApplyGrant(*grant)) {
        engine::Debug::Log("Prop lowering failed");
        ShowTip(kTipFailure);
        return;
    }
    engine::Debug::Log("Props successfully lowered: propNumber:" + number + " propType:" + type + " msg:" + message);
    // Only the season pass gets an item popup; the other kinds show just the tip. If the item is
    // not known, the popup is left out and the refresh still follows.
    if (grant->kind == redeem::Kind::SeasonPass)
        if (const ItemManager::ItemInfoPtr pass = ItemManager::instance()->Get_ItemInfo(std::string(redeem::kSeasonPassItem)))
            PopupManager::instance()->Initiate_GettingPopup(Text("system_8888"), Text("system_0233"), pass->m_iItemCode,
                                                            PopupManager::POPUP_TYPE::NORMAL);
    Provided<ShopService>::Get().Refresh();
    UIManager::instance()->Refresh();
    ShowTip(kTipSuccess);
}

void UI_Option::ShowTip(const char* code) {
    SetShown(duihuanTip, true);
    SetLabel(duihuanTipText, Text(code));
    // A new tip replaces the text and starts the full time again, even while an earlier one is
    // showing.
    m_tipTime = kTipSeconds;
}

void UI_Option::HideTip() {
    // Set to zero so that Update stops counting, whoever hides the tip.
    m_tipTime = 0.0f;
    SetShown(duihuanTip, false);
}

// ---- account page ------------------------------------------------------------------

void UI_Option::Set_LoginButton() {
    // Both states are asked anew on each call, so this has to run after anything that may change a
    // login.
    const bool google = Online().Is_GoogleLogin(), facebook = Online().Is_Facebook_Login();
    StyleButton(m_GoogleLogin, google ? "system_0129" : "system_0128", google ? "button_red" : "button_normal");
    StyleButton(m_FacebookLogin, facebook ? "system_0131" : "system_0130", facebook ? "button_red" : "button_normal");
    if (engine::Image* logo = m_logoGoogle.get())
        logo->SetSprite(ResourceManager::instance()->Get_Sprite(ResourceManager::ATLAS::Icon, "sns_g"));
}

namespace {
// Signing in with one account while the other one is in use asks first.
void Login(UI_Option* option, bool otherInUse, bool thisInUse, const char* nameCode) {
    engine::Debug::Log(std::string("UI_Option: TODO(online) login (") + nameCode + ")");
    // Asks only when the switch would replace an account: with Google in use, a tap on Facebook
    // asks, but a tap on Google does not.
    if (otherInUse && !thisInUse) {
        const engine::Handle<UI_Option> self(option);
        PopupManager::instance()->Initiate_SimplePopup(
            "simplepopup44",
            [self] {
                if (UI_Option* live = self.get()) live->Set_LoginButton();
            },
            {}, ResourceManager::ATLAS::Banner, "", 0, Text(nameCode));
    }
    // Runs in every case, even while the question is still open; a confirmed popup refreshes the
    // buttons once more.
    option->Set_LoginButton();
}
}  // namespace

// The other account's state goes first and this button's own second; swapped, the question would
// come up for the wrong account.
void UI_Option::Login_Google() { Login(this, Online().Is_Facebook_Login(), Online().Is_GoogleLogin(), "toast_0256"); }
void UI_Option::Login_FaceBook() { Login(this, Online().Is_GoogleLogin(), Online().Is_Facebook_Login(), "system_0399"); }

void UI_Option::OnClick_CloudSave() {
    const engine::Handle<UI_Option> self(this);
    // One popup serves both directions: its first callback loads from the cloud and its second
    // saves to it.
    PopupManager::instance()->Initiate_SimplePopup(
        "simplepopup70",
        [self] {
            if (UI_Option* live = self.get()) live->Load();
        },
        [self] {
            if (UI_Option* live = self.get()) live->Save();
        },
        ResourceManager::ATLAS::Icon, "", 0, "");
}

void UI_Option::Load() { Online().Cloud_Load_InGame(); }

void UI_Option::Save() {
    // The quest asks for a save that reached the cloud, not for a tap.
    if (Online().Cloud_Save()) Provided<QuestQueries>::Get().Check_ClearQuest("NQuest_0006");
}

// ---- UI_Option_PushAlam ------------------------------------------------------------

ENGINE_REGISTER(UI_Option_PushAlam) {
    t.Field("m_type", &UI_Option_PushAlam::m_type);
    engine::DeclareMethod(t, "OnClick_Alam", &UI_Option_PushAlam::OnClick_Alam);
}

// Every type other than Night shares the "Push" key. Reading and saving both go through here, so
// they cannot drift apart.
std::string UI_Option_PushAlam::Key() const { return m_type == TYPE::Night ? "Night" : "Push"; }

void UI_Option_PushAlam::Start() {
    if (auto* button = GetComponent<engine::Button>()) button->onClick.AddListener(this, &UI_Option_PushAlam::OnClick_Alam);
}

void UI_Option_PushAlam::OnEnable() { Refresh(); }

// Only the exact text "True" counts as on; a setting that was never saved comes out as OFF.
void UI_Option_PushAlam::Refresh() { Set_State(Provided<GeneralInfoService>::Get().Get(Key()) == "True"); }

void UI_Option_PushAlam::Set_State(bool isActive) {
    // The label and the image are both optional, and each is updated without the other.
    if (engine::Transform* onOff = transform()->Find("OnOff"))
        if (auto* label = onOff->gameObject()->GetComponent<engine::Text>()) label->SetText(isActive ? "ON" : "OFF");
    if (auto* image = GetComponent<engine::Image>()) image->SetColor({1.0f, 1.0f, 1.0f, isActive ? 1.0f : 0.5f});
}

void UI_Option_PushAlam::OnClick_Alam() {
    GeneralInfoService& info = Provided<GeneralInfoService>::Get();
    // The new state comes from the stored value, not from the label. "True" turns to "False",
    // while an empty or other value turns to "True".
    const std::string value = info.Get(Key());
    const bool on = value.empty() || value != "True";
    info.Save(Key(), on ? "True" : "False");
    Set_State(on);
}

// ---- UI_Option_BGM ------------------------------------------------------------------

ENGINE_REGISTER(UI_Option_BGM) {
    t.Field("m_bgmClip", &UI_Option_BGM::m_bgmClip);
    t.Field("m_currentIndex", &UI_Option_BGM::m_currentIndex);
    t.Field("m_titleText", &UI_Option_BGM::m_titleText);
    engine::DeclareMethod(t, "OnClick_Right", &UI_Option_BGM::OnClick_Right);
    engine::DeclareMethod(t, "OnClick_Left", &UI_Option_BGM::OnClick_Left);
}

std::string UI_Option_BGM::Change_Name(const std::string& name) {
    // Looks for the clip name anywhere in the text. A name that contains neither clip gets an
    // empty caption.
    if (name.find(SoundManager::kCarolBgm) != std::string::npos) return Text("system_0182");
    if (name.find(SoundManager::kMainBgm) != std::string::npos) return Text("system_0181");
    return "";
}

// Brings the selector in line with the music that is playing, since that may have changed while
// the selector was hidden.
void UI_Option_BGM::OnEnable() {
    if (m_bgmClip.empty()) return;
    std::string playing;
    // When several sources have a clip, the last one decides.
    for (engine::AudioSource* source : SoundManager::instance()->Sources(SoundManager::eType::BGM))
        if (source->clip()) playing = source->clip()->name;
    int found = -1;
    for (int i = 0; i < static_cast<int>(m_bgmClip.size()); ++i)
        if (m_bgmClip[i] == playing) found = i;  // the last match wins
    // Falls back to the first entry, so the index is valid for the lookups that follow.
    m_currentIndex = found < 0 ? 0 : found;
    // An unlisted or missing clip is replaced by the first entry, which is played but not saved,
    // so the player's stored choice stays. A clip that was found only needs its title.
    if (found < 0) Select(false);
    else SetLabel(m_titleText, Change_Name(m_bgmClip[m_currentIndex]));
}

// Needs a non-empty list and an index within it; OnEnable and Step see to both before they call.
void UI_Option_BGM::Select(bool save) {
    const std::string& name = m_bgmClip[m_currentIndex];
    SetLabel(m_titleText, Change_Name(name));
    SoundManager::instance()->Play_BGM(SoundManager::instance()->Get_AudioClip(name));
    if (save) Provided<GeneralInfoService>::Get().Save("SelectBGM", name);
}

void UI_Option_BGM::Step(int direction) {
    PlaySound("sfx_button2");
    if (m_bgmClip.empty()) return;
    const int last = static_cast<int>(m_bgmClip.size()) - 1;
    const int previous = m_currentIndex;
    // Clamped at both ends: with a last index of 2, a step right from 2 stays at 2.
    m_currentIndex = std::clamp(m_currentIndex + direction, 0, last);
    // The carol clip can be chosen only while its season is the current one.
    const bool refused = m_bgmClip[m_currentIndex] == SoundManager::kCarolBgm &&
                         Provided<SeasonService>::Get().CurrentSeasonCode() != SoundManager::kCarolSeason;
    if (refused) {
        // Puts the index back so that it still names the chosen clip; nothing is played or saved.
        m_currentIndex = previous;
        return;
    }
    Select(true);
}

void UI_Option_BGM::OnClick_Right() { Step(1); }
void UI_Option_BGM::OnClick_Left() { Step(-1); }

// ---- ButtonPopup_Language ---------------------------------------------------------------

ENGINE_REGISTER(ButtonPopup_Language) {
    t.Field("m_language", &ButtonPopup_Language::m_language);
    t.Field("m_text", &ButtonPopup_Language::m_text);
    engine::DeclareMethod(t, "OnClick", &ButtonPopup_Language::OnClick);
}

// Each language has a pair of captions, and isUse picks the one for the language in use. A number
// without a case gives an empty caption.
std::string ButtonPopup_Language::Set_LanguageButtonOutput(int language, bool isUse) {
    switch (static_cast<LanguageManager::Language>(language)) {
        case LanguageManager::Language::kor: return Text(isUse ? "system_0434" : "system_0433");
        case LanguageManager::Language::jp: return Text(isUse ? "system_0436" : "system_0435");
        case LanguageManager::Language::eng: return Text(isUse ? "system_0438" : "system_0437");
        default: return "";
    }
}

void ButtonPopup_Language::OnEnable() { Set_LanguageButton(); }

void ButtonPopup_Language::Init_langueageButton(int language) {
    // Set first, because Set_LanguageButton compares this value with the current language.
    m_language = language;
    if (auto* styled = GetComponent<ButtonPopup>())
        styled->Initiate(Set_LanguageButtonOutput(language, false), "", "button_normal", "");
    // Runs after Initiate, which gives every button the normal look; this call then marks the one
    // in use.
    Set_LanguageButton();
}

void ButtonPopup_Language::Set_LanguageButton() {
    const bool inUse = static_cast<int>(LanguageManager::instance()->CURRENT_LANGUAGE()) == m_language;
    SetLabel(m_text, Set_LanguageButtonOutput(m_language, inUse));
    // A button without a ButtonPopup has its image tinted instead, green for the language in use.
    if (auto* styled = GetComponent<ButtonPopup>()) styled->Change_ButtonType(inUse ? "button_green" : "button_normal");
    else if (auto* image = GetComponent<engine::Image>())
        image->SetColor(inUse ? engine::Color{0.55f, 0.78f, 0.45f, 1.0f} : engine::Color{1.0f, 1.0f, 1.0f, 1.0f});
}

void ButtonPopup_Language::OnClick() {
    const engine::Handle<ButtonPopup_Language> self(this);
    // Nothing changes until the player confirms; the callback for the other answer is empty.
    PopupManager::instance()->Initiate_SimplePopup(
        "simplepopup105",
        [self] {
            if (ButtonPopup_Language* button = self.get()) button->Change_Language();
        },
        {}, ResourceManager::ATLAS::Icon, "", 0, "");
}

void ButtonPopup_Language::Change_Language() {
    const auto language = static_cast<LanguageManager::Language>(m_language);
    LanguageManager::instance()->Set_Language(language);
    Provided<GeneralInfoService>::Get().Save("Language", LanguageManager::Get_LanguageName(language));
    // Comes last, once the language is set and saved, because the game starts over from the splash
    // scene.
    LoadingManager::LoadScene("Splash", true);
}

// ---- UI_LanguageOption ------------------------------------------------------------------

ENGINE_REGISTER(UI_LanguageOption) {
    t.Field("m_title", &UI_LanguageOption::m_title);
    t.Field("m_subTitle", &UI_LanguageOption::m_subTitle);
    t.Field("m_languageButton", &UI_LanguageOption::m_languageButton);
    t.Field("m_languageRoot", &UI_LanguageOption::m_languageRoot);
}

void UI_LanguageOption::OnEnable() {
    SetLabel(m_title, Text("system_0431"));
    SetLabel(m_subTitle, Text("system_0432"));
    Set_Buttons();
}

void UI_LanguageOption::Set_Buttons() {
    // OnEnable builds the rows on every opening, so the ones made before are removed first.
    for (const engine::Handle<engine::GameObject>& made : m_languageButtonList)
        if (engine::GameObject* go = made.get()) {
            // Renamed at once so the new button owns the name before the destroy lands.
            go->SetActive(false);
            go->SetName(go->name() + " (removed)");
            engine::Destroy(go);
        }
    m_languageButtonList.clear();
    engine::GameObject* source = m_languageButton.get();
    engine::GameObject* root = m_languageRoot.get();
    // Tested after the old rows are gone, so without a template or root the list is left empty.
    if (!source || !root) return;
    constexpr float kRowStep = 150.0f;
    int row = 0;
    // Only these two languages get a row, although Set_LanguageButtonOutput has captions for eng
    // as well.
    for (LanguageManager::Language language : {LanguageManager::Language::kor, LanguageManager::Language::jp}) {
        engine::GameObject* copy = engine::Instantiate(source, root->transform());
        copy->SetName("Lang_" + LanguageManager::Get_LanguageName(language));
        // Rows step down from the template's own position: the first stays there, the second is
        // 150 lower. The counter moves only for copies that have a rect.
        if (auto* rect = engine::RectTransformOf(copy))
            rect->SetAnchoredPosition(rect->anchoredPosition() - engine::Vector2{0.0f, kRowStep * static_cast<float>(row++)});
        copy->SetActive(true);
        // OnEnable may already have drawn the button with the template's language, so this sets
        // the right one and draws it again.
        if (auto* button = copy->GetComponent<ButtonPopup_Language>()) button->Init_langueageButton(static_cast<int>(language));
        m_languageButtonList.push_back(copy);
    }
}

// Restyles the existing rows in place, without building them again as Set_Buttons does.
void UI_LanguageOption::Refresh_Buttons() {
    for (const engine::Handle<engine::GameObject>& made : m_languageButtonList)
        if (engine::GameObject* go = made.get())
            if (auto* button = go->GetComponent<ButtonPopup_Language>()) button->Set_LanguageButton();
}

// ---- UI_DemoOption ------------------------------------------------------------------------

ENGINE_REGISTER(UI_DemoOption) {
    t.Field("m_HowTo", &UI_DemoOption::m_HowTo);
    t.Field("m_HowToImage", &UI_DemoOption::m_HowToImage);
    t.Field("m_howtoList", &UI_DemoOption::m_howtoList);
    t.Field("m_versionText", &UI_DemoOption::m_versionText);
    engine::DeclareMethod(t, "OnClick_GameOver", &UI_DemoOption::OnClick_GameOver);
    engine::DeclareMethod(t, "OnClick_HowTo", &UI_DemoOption::OnClick_HowTo);
    engine::DeclareMethod(t, "OnClick_HowToImage", &UI_DemoOption::OnClick_HowToImage);
    engine::DeclareMethod(t, "OnClick_left", &UI_DemoOption::OnClick_left);
    engine::DeclareMethod(t, "OnClick_right", &UI_DemoOption::OnClick_right);
    engine::DeclareMethod(t, "OnClick_Video", &UI_DemoOption::OnClick_Video);
    engine::DeclareMethod(t, "OnClick_Social", &UI_DemoOption::OnClick_Social);
    engine::DeclareMethod(t, "OnClick_Photo", &UI_DemoOption::OnClick_Photo);
}

void UI_DemoOption::Start() {
    InitSliders();
    engine::Text* version = m_versionText.get();
    if (!version) return;
    try {
        // The label's own text is the pattern: "v{0}" with version 1.2 becomes "v1.2". The result
        // has no placeholder left, so this is meant to run once.
        version->SetText(engine::Format(version->text(), engine::Application::version()));
    } catch (const engine::FormatError& e) {
        // A broken pattern leaves the label as it was, and the screen goes on working.
        engine::Debug::LogWarning(std::string("UI_DemoOption: the version label is no format (") + e.what() + ")");
    }
}

// Simpler than UI_Option: area moving is locked and unlocked without asking about a tutorial or a
// roast, and the hall and main UI are not touched.
void UI_DemoOption::OnEnable() {
    PopupManager::instance()->OnClick_RightBox();
    AreaManager::instance()->SetMOVEABLE(false);
}

void UI_DemoOption::OnDisable() { AreaManager::instance()->SetMOVEABLE(true); }

void UI_DemoOption::OnClick_GameOver() { engine::Application::Quit(); }

void UI_DemoOption::ShowPicture() {
    // Guards the lookup below against an empty list and an index one past the last page.
    if (m_index < 0 || m_index >= static_cast<int>(m_howtoList.size())) return;
    if (engine::Image* image = m_HowToImage.get())
        image->SetSprite(
            ResourceManager::instance()->Get_Sprite(ResourceManager::ATLAS::HowTo, "Howto_" + m_howtoList[m_index]));
}

void UI_DemoOption::OnClick_HowTo() {
    SetShown(m_HowTo, true);
    // The demo viewer starts at the first page, whatever was open before.
    m_index = 0;
    ShowPicture();
}

void UI_DemoOption::OnClick_HowToImage() {
    // As in UI_Option, the index moves on after the picture is shown, so the tap after the last
    // page finds it equal to the list size and closes the viewer.
    if (m_index >= static_cast<int>(m_howtoList.size())) {
        SetShown(m_HowTo, false);
        return;
    }
    ShowPicture();
    ++m_index;
}

void UI_DemoOption::OnClick_left() {
    if (m_howtoList.empty()) return;
    // Undoes an index left past the end, so a step left from there shows the page before the last.
    m_index = std::min(m_index, static_cast<int>(m_howtoList.size()) - 1);
    if (m_index > 0) --m_index;
    ShowPicture();
}

void UI_DemoOption::OnClick_right() {
    if (m_howtoList.empty()) return;
    // A step right on the last page shows the same page again.
    m_index = std::min(m_index + 1, static_cast<int>(m_howtoList.size()) - 1);
    ShowPicture();
}

void UI_DemoOption::OnClick_Video() { OpenLink(kLinkVideo); }
void UI_DemoOption::OnClick_Social() { OpenLink(kLinkSocial); }
void UI_DemoOption::OnClick_Photo() { OpenLink(kLinkPhoto); }

// ---- ButtonBackOption ------------------------------------------------------------------

ENGINE_REGISTER(ButtonBackOption) {
    t.Field("m_mailInfoPopup", &ButtonBackOption::m_mailInfoPopup);
    t.Field("m_optionUI", &ButtonBackOption::m_optionUI);
    t.Order(BackKeyOrder::Screens);
    engine::DeclareMethod(t, "OnClick", &ButtonBackOption::OnClick);
}

void ButtonBackOption::OnClick() {
    // An open mail popup takes the press alone: the option screen stays open and the pause goes on
    // until the next press.
    if (engine::GameObject* mail = m_mailInfoPopup.get(); mail && mail->activeSelf()) {
        mail->SetActive(false);
        return;
    }
    if (UI_Option* option = m_optionUI.get()) {
        // The order matters: this call activates the object, so hiding the screen has to come
        // after it.
        option->OnClick_GoToGameOption();
        option->gameObject()->SetActive(false);
    }
    // Runs even when no option screen is set, so the button still ends the pause.
    ScreenPause::Resume();
}

void ButtonBackOption::Update() {
    // With any popup open the release is left alone and not consumed here.
    if (!engine::Input::BackReleased() || !PopupManager::instance()->IsTurnOff_All()) return;
    // Consumed first, so one press does not also close something else behind this screen.
    engine::Input::ConsumeBack();
    OnClick();
}
