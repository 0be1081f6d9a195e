#pragma once
// The confirmation popup. Stand-in: a title, a body and two answer buttons.
#include <functional>
#include <string>

#include "engine/ui/ui.h"

// TODO(ui): icons, banners, price and stock boxes, the video
// buttons, countdowns and the styled ButtonPopup answers come with the
// simple popup; the answer buttons here are plain objects with a caption
// text below them.
class PopupSimple : public engine::Component {
    ENGINE_COMPONENT(PopupSimple, engine::Component)
public:
    using Click_Func = std::function<void()>;

    // Switches the popup on and fills it; an empty caption hides its button.
    void Init(const std::string& title, const std::string& content, const std::string& leftCaption,
              const std::string& rightCaption, Click_Func left, Click_Func right);

    // Each answer clears CantTurnOff, closes every popup, switches this one
    // off, then runs its callback when there is one.
    void OnLeftButtonClick();
    void OnRightButtonClick();

    engine::Handle<engine::Text> m_textTitle, m_textItemContent;
    engine::Handle<engine::GameObject> m_btnLeft, m_btnRight;

private:
    void Answer(const Click_Func& callback);
    Click_Func m_left, m_right;
};
