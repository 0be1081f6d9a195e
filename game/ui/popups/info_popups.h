#pragma once
// The information popups the popup layer opens: the terms popup (consent at
// first start; a second copy shows the shop's withdrawal notice), the how-to
// page and the photo card. Stand-ins: each records what it was asked to show
// and shows its title; the blocker closes the notice, the page and the cards.
#include <string>
#include <vector>

#include "engine/render/painter.h"
#include "engine/skeleton/skeleton_component.h"
#include "engine/ui/ui.h"
#include "engine/world/world_camera.h"
#include "game/core/tables/popup_rows.h"
#include "game/items/save_manager.h"

// What confirming the terms asks of later folders.
class TermsServices {
public:
    static constexpr const char* kServiceName = "TermsServices";
    virtual ~TermsServices() = default;
    // TODO(tutorial): GameManager::Start_Tuto (the opening tutorial when it was not finished).
    virtual void Start_Tuto();
};

// The consent rows are the children "GameTermsRow", "PersonalRow",
// "NightRow" and "AllRow" (each with a Toggle, found on first use); confirm
// works only once both required rows are ticked, and every row starts off so
// consent is never assumed. Confirming saves "SignTerms" and "Night", gives
// the game clock back and destroys the popup. A copy without rows (the shop
// notice) shows only its title and body. The full texts ("TermsOfService",
// "Privacy" of "JsonTerms_" + language, the first row of a code kept) are
// the children "GameTermsText" and "PersonalText", opened from each row's
// "Read" and left with "Back"; a missing table leaves them empty.
class PopupTerms : public engine::Component {
    ENGINE_COMPONENT(PopupTerms, engine::Component)
public:
    enum class Row { GameTerms, Personal, Night, All };

    void Init_Terms();
    void Init_Terms_FosShop();
    // Sets one row's flag and toggle, then refreshes the confirm button.
    void Set_Active(Row row, bool isActive);
    void OnClick_AgreeGameTerms();
    void OnClick_AgreePersonal();
    void OnClick_AgreeNight();
    void OnClick_AgreeAll();
    void OnClick_Confirm();
    void Display_GameTerms();
    void Display_PersonalInfo();
    void OnClick_Back();
    // Fills the terms by code from "JsonTerms_" + the language's name.
    void Get_Terms(int language);
    void Set_Terms();
    const std::string& Terms(const std::string& code) const;
    bool Agreed(Row row) const { return m_agree[static_cast<int>(row)]; }
    bool CanConfirm() const { return Agreed(Row::GameTerms) && Agreed(Row::Personal); }

    engine::Handle<engine::Text> m_title, m_context;
    int m_iOpenCount = 0;

public:  // life cycle
    void Update() override;

private:
    void BindRows();
    void Refresh_Confirm();
    void Show_FullText(const char* shown, const char* titleCode);

    std::vector<std::pair<std::string, std::string>> m_tersm;

    bool m_agree[4] = {false, false, false, false};
    engine::Handle<engine::Toggle> m_toggles[4];
    bool m_rowsBound = false;
};

// How a row places its label; numbers that do not read count as 0 (an
// unreadable alpha leaves the label fully transparent, unreadable alignments
// centre it).
struct HowToPlacement {
    enum class Style { Normal, Red, White };
    Style style = Style::Normal;
    int fontSize = 0;
    engine::Vector2 position;
    float alpha = 0.0f;
    engine::Alignment alignment = engine::Alignment::MiddleCenter;
    static HowToPlacement Of(const HowToData& row);
};

// A picture with translated labels placed on it from "JsonHowtoTextPos_" +
// language, loaded on first use. The children "Image" (the picture),
// "TextRoot" and the hidden templates "TextNormal", "TextRed", "TextWhite"
// are found by name. The popup layer opens no page the table lacks (an empty
// full-screen page would cover the café); a page already shown stays.
class PopupHowto : public engine::Component {
    ENGINE_COMPONENT(PopupHowto, engine::Component)
public:
    // False, with one log line, for a page the table lacks.
    bool HasPage(const std::string& code);
    void Init_Howto(const std::string& code);
    void Clear_Howto();
    void Set_Image(const std::string& imageName);
    void Set_Howto(const HowToData& howto);
    // "Howto_Dollmake" is the old name of "Howto_DollMake".
    static std::string PageName(const std::string& code);

    engine::Handle<engine::Text> m_title;
    std::string m_strCode;
    std::vector<engine::Handle<engine::Text>> m_textObjs;

private:
    void GetHowtoDataFromJson();
    const std::vector<HowToData>* Page(const std::string& name);
    engine::GameObject* Part(const std::string& name);

    bool m_loaded = false;
    // Page name -> rows in table order (codes unique within a page).
    std::vector<std::pair<std::string, std::vector<HowToData>>> m_howtoDataDict;
};

// The framed doll card ("DollCard") and tea card ("TeaCard", its picture at
// "TeaCard/Tea/Tea"), each with a "Logo" of the language. The copy with a
// sharing camera captures the card shown a second after it opens: the card's
// picture rectangle centred on the screen, read from the camera's render of
// the screen's size, then handed to the share sheet and the share quests.
class PopupPhoto : public engine::Component {
    ENGINE_COMPONENT(PopupPhoto, engine::Component)
public:
    void Init_Photo_Doll(const SaveManager::SaveDollInfo& doll);
    void Init_Photo_Doll(int itemCode);
    void Init_Photo_Tea(int itemCode);
    void Clear_DollParts();
    // The doll card's skeleton ("DollCard/Doll"), or null.
    engine::SkeletonGraphic* CardDoll();
    // Renders the card shown through the sharing camera, keeps its rectangle
    // in m_screenTex and shares it; true when the tea card was shown.
    bool Capture();
    // Hands the last capture to the share sheet; the written path, or "".
    std::string Sharing();
    // The capture rectangle for a picture of this size: centred on the
    // screen with integer halves, origin bottom-left.
    static engine::Rect CaptureRect(engine::Vector2 pictureSize, int screenWidth, int screenHeight);

    // What the card was last asked to show ("doll record", "doll 5401", "tea 3002").
    std::string m_strShown;
    engine::Handle<engine::Camera> m_CamSharing;
    std::vector<std::shared_ptr<engine::Sprite>> m_logos;
    std::shared_ptr<engine::Texture> m_screenTex;
    std::string m_strSharedPath;

private:
    void Show_Card(bool tea);
    engine::GameObject* Card(bool tea);
    engine::Routine Init_ScreenShot();
};
