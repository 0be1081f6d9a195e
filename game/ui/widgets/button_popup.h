#pragma once
// The styled button of popups and screens: a face, an outline, the inner line
// "Inline", a caption, a small caption and an optional icon, coloured by a
// button type ("button_green", ...; any other type gives the grey disabled
// look). A caption with "{광고" keeps the caption it had (the ad buttons'
// marker); one with "{주문" shows the sign board's fast-mode time instead and
// keeps it running. Every click plays "sfx_button2".
//
// Missing parts are skipped: without an outline image the colours stay,
// without an icon image the icon name is ignored.
#include <string>

#include "engine/ui/ui.h"
#include "game/ui/widgets/popup_types.h"

class ButtonPopup : public engine::Component {
    ENGINE_COMPONENT(ButtonPopup, engine::Component)
public:
    // Styles and fills the button; the click argument is not used (the scene binds the click).
    void Initiate(const std::string& text, const std::string& smallText, const std::string& type,
                  const std::string& iconName, PopupClickFunc click = {});
    void Initiate(const std::string& text, const std::string& smallText, engine::Color face, engine::Color outline,
                  PopupClickFunc click = {});
    // Re-colours by type; "button_yellow" and "button_green_shop" give the
    // disabled look here, and "Inline" is never shown again by it.
    void Change_ButtonType(const std::string& type);
    // M:SS of a number of seconds, the seconds counted up: 0 gives 0:01,
    // 59.5 gives 1:00, 75 gives 1:16. Negative seconds count as 0.
    static std::string TimerText(float seconds);

    void SetBASE_COLOR(engine::Color color);
    void SetOUTLINE_COLOR(engine::Color color);
    // Plays the click sound; added to the button's own click.
    void OnClick();

    engine::Handle<engine::Image> m_imageBase, m_imageOutLine, m_imageIcon;
    engine::Handle<engine::Text> m_text, m_smallText;
    bool m_isADTime = false;
    bool m_isSignBoardTime = false;

public:  // life cycle
    void Awake() override;
    void FixedUpdate() override;

private:
    void SetCaption(const std::string& text);
    void SetIcon(const std::string& iconName);
    void SetInline(bool shown);
    engine::Image* Face();
};
