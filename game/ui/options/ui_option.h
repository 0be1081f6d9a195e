#pragma once
// The option screen: volumes, push switches, the music chooser, languages,
// the account and post pages, the how-to viewer and the redeem field. While
// it is open the café stands still: areas cannot be swiped and the first
// hall stops checking its customers; closing gives both back (moving stays
// locked while a roast by hand runs). Gift codes: game/ui/option_redeem.h.
//
// How it fails: a scene without one of the referenced objects leaves that
// control out; an unknown how-to name, an empty social link or a refused
// redeem answer logs one line and changes nothing else.
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/ui_widgets.h"
#include "game/ui/options/option_redeem.h"

// The two volume sliders and the opening of the screen; the option screen
// and the simplified one build on it.
class UI_Main_Option : public engine::Component {
    ENGINE_COMPONENT(UI_Main_Option, engine::Component)
public:
    void OnClick();
    void OnValueChange_SFX();
    void OnValueChange_BGM();

    engine::Handle<engine::GameObject> m_option;
    float m_fSFXSound_Max = 100.0f, m_fBGMSound_Max = 100.0f;
    engine::Handle<engine::Slider> m_SFXSlider, m_BGMSlider;
    engine::Handle<engine::Text> m_SFXSoundText, m_BGMSoundText;
    float m_fSFXSoundValue = 0.0f, m_fBGMSoundValue = 0.0f;

public:  // life cycle
    // Slider values from the saved volumes, once.
    void InitSliders();
    void Start() override;

private:
    bool m_slidersReady = false;
};

class UI_Option : public UI_Main_Option {
    ENGINE_COMPONENT(UI_Option, UI_Main_Option)
public:
    // The screen hub's option screen; null when the scene has none.
    static UI_Option* Screen();

    void OnClick_GoToGameOption();
    void OnClick_GoToLanguageOption();
    void OnClick_GoToAccountOption();
    void OnClick_GoToAccountOption_Change();
    void OnClick_Post();
    void OnClick_CS();
    void OnClick_BugReport();
    void OnClick_Notice();
    void OnClick_HowTo();
    void OnClick_HowTo(const std::string& name);
    void OnClick_HowToImage();
    void OnClick_left();
    void OnClick_right();
    void OnClick_GameOver();
    void OnClick_BuyList();
    void OnClick_Video();
    void OnClick_Social();
    void OnClick_Photo();
    void OnClick_Duihuan();
    void HideTip();
    // Account page: the login buttons' captions and looks, the logins
    // themselves and the cloud archive (TODO(online): no accounts here).
    void Set_LoginButton();
    void Login_Google();
    void Login_FaceBook();
    void OnClick_CloudSave();
    void Load();
    void Save();
    // The SDK's redeem answer (unchecked text, as it arrives).
    void OnGiftResult(const std::string& number, const std::string& type, const std::string& message);
    void Play_ButtonSound();
    void Play_CategorySound();

    const std::string& Page() const { return m_page; }
    int HowToIndex() const { return m_index; }

    engine::Handle<engine::GameObject> m_gameOption, m_accountOption, m_languageOption, m_postOption, m_bugReport;
    engine::Handle<engine::GameObject> m_container, m_HowTo;
    engine::Handle<engine::GameObject> m_GoogleLogin, m_FacebookLogin;
    engine::Handle<engine::Image> m_logoGoogle;
    engine::Handle<engine::Text> m_HowToText;
    std::vector<std::string> m_howtoList;
    engine::Handle<engine::InputField> inputField;
    engine::Handle<engine::GameObject> duihuanTip;
    engine::Handle<engine::Text> duihuanTipText;
    int heartCount = 30;
    int coinCount = 300;

public:  // life cycle
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void ShowPage(const std::string& page);
    void ShowHowTo();
    void ShowTip(const char* code);
    bool GrantLocal(const redeem::Entry& entry);

    std::string m_page;
    int m_index = 0;
    float m_tipTime = 0.0f;
    redeem::PendingRequest m_gift;
};

// One push-alarm switch; its state is general "Night" or "Push" ("True"),
// and a key never written reads OFF.
class UI_Option_PushAlam : public engine::Component {
    ENGINE_COMPONENT(UI_Option_PushAlam, engine::Component)
public:
    enum class TYPE { Night = 0, Push = 1 };
    void OnClick_Alam();
    void Set_State(bool isActive);
    void Refresh();

    TYPE m_type = TYPE::Push;

public:  // life cycle
    void OnEnable() override;
    void Start() override;

private:
    std::string Key() const;
};

// The music chooser; "bgm_carol" only in its season.
class UI_Option_BGM : public engine::Component {
    ENGINE_COMPONENT(UI_Option_BGM, engine::Component)
public:
    void OnClick_Right();
    void OnClick_Left();
    static std::string Change_Name(const std::string& name);
    int CurrentIndex() const { return m_currentIndex; }

    std::vector<std::string> m_bgmClip;
    int m_currentIndex = 0;
    engine::Handle<engine::Text> m_titleText;

public:  // life cycle
    void OnEnable() override;

private:
    void Step(int direction);
    void Select(bool save);
};

// The language page: one button per language but eng (kor, then jp), made
// afresh from the template each time the page is shown.
class UI_LanguageOption : public engine::Component {
    ENGINE_COMPONENT(UI_LanguageOption, engine::Component)
public:
    void Set_Buttons();
    void Refresh_Buttons();

    engine::Handle<engine::Text> m_title, m_subTitle;
    engine::Handle<engine::GameObject> m_languageButton, m_languageRoot;
    std::vector<engine::Handle<engine::GameObject>> m_languageButtonList;

public:  // life cycle
    void OnEnable() override;
};

// One language button: a question first, then the language is saved and the
// game reloads from "Splash" (where "Main" selects eng again).
class ButtonPopup_Language : public engine::Component {
    ENGINE_COMPONENT(ButtonPopup_Language, engine::Component)
public:
    void OnClick();
    void Change_Language();
    void Init_langueageButton(int language);
    void Set_LanguageButton();
    static std::string Set_LanguageButtonOutput(int language, bool isUse);

    int m_language = 0;  // LanguageManager::Language
    engine::Handle<engine::Text> m_text;

public:  // life cycle
    void OnEnable() override;
};

// The simplified option screen: the volumes, a how-to picture viewer
// ("Howto_" + name from the HowTo atlas), the version label (its own text
// formats the application's version as {0}), quit and the social links.
// While it is shown area moving is locked.
class UI_DemoOption : public UI_Main_Option {
    ENGINE_COMPONENT(UI_DemoOption, UI_Main_Option)
public:
    void OnClick_GameOver();
    void OnClick_HowTo();
    void OnClick_HowToImage();
    void OnClick_left();
    void OnClick_right();
    void OnClick_Video();
    void OnClick_Social();
    void OnClick_Photo();
    int HowToIndex() const { return m_index; }

    engine::Handle<engine::GameObject> m_HowTo;
    engine::Handle<engine::Image> m_HowToImage;
    std::vector<std::string> m_howtoList;
    engine::Handle<engine::Text> m_versionText;

public:  // life cycle
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowPicture();
    int m_index = 0;
};

// The screen's back button and the back key (at the screens' turn).
class ButtonBackOption : public engine::Component {
    ENGINE_COMPONENT(ButtonBackOption, engine::Component)
public:
    void OnClick();

    engine::Handle<engine::GameObject> m_mailInfoPopup;
    engine::Handle<UI_Option> m_optionUI;

public:  // life cycle
    void Update() override;
};
