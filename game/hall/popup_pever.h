#pragma once
// The fever banner: the popup layer's child "Pever", shown for 1.5 s when the
// hall's fever starts or a new today's menu is set.
#include "engine/ui/ui.h"

class Popup_Pever : public engine::Component {
    ENGINE_COMPONENT(Popup_Pever, engine::Component)
public:
    // Title "system_0406", no subtitle, the hall's tint.
    void Set_Pever_Hall();
    // Title "toast_0228", subtitle "system_0349", the today's-menu tint.
    void Set_Pever_Today();

    engine::Handle<engine::Text> m_title, m_subTitle;
    engine::Handle<engine::Image> m_titleImage;
    engine::Color m_color_hall = engine::Color::white();
    engine::Color m_color_today = engine::Color::white();
};
