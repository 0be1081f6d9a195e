#pragma once
// Scene "Splash": the logo for 3 s, then scene "Main" through "Loading"; a
// health notice the player can show and hide; and a notice popup for an
// update or a missing connection (nothing in this edition opens it).
#include <string>

#include "engine/core/routine.h"
#include "engine/ui/ui.h"
#include "game/core/tables/popup_rows.h"

class Splash : public engine::Component {
    ENGINE_COMPONENT(Splash, engine::Component)
public:
    static constexpr double kShowSeconds = 3.0;

    void LoadMainScene();
    // Bound to a button: shows or hides the health notice.
    void HealthBtn();

    engine::Handle<engine::GameObject> healthTip;

public:  // life cycle
    void Start() override;

private:
    engine::Routine ShowThenLoad();
};

class SplashPopup : public engine::Component {
    ENGINE_COMPONENT(SplashPopup, engine::Component)
public:
    enum class TYPE { UPDATE = 0, INTERNET_ERR = 1 };
    enum class Language { kor = 0, jp = 1, eng = 2, end = 3 };

    // Fills and shows the popup, and stops engine time while it is up.
    void Initalize(TYPE type);
    // Japanese for a Japanese device, else Korean, as the tables are named.
    void Set_Language();
    // UPDATE: quits. INTERNET_ERR: nothing (the button is hidden).
    void OnLeftClick();
    // UPDATE: opens the game's store page (setting "store.url"). INTERNET_ERR: quits.
    void OnRightClick();

    static std::string Get_LanguageName(Language language);

    engine::Handle<engine::Button> m_btnL, m_btnR;
    engine::Handle<engine::Text> m_textYes, m_textNo, m_textTitle, m_textContent;
    TYPE m_eType = TYPE::UPDATE;
    Language m_currentLanguage = Language::kor;
    RowMap<std::string, preOutputData> m_preOutputData;

private:
    void LoadTexts();
    std::string TextOfCode(const std::string& code) const;
};
