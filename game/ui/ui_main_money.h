#pragma once
// The main screen's money box: the hearts and the dollars held. Dollars are
// hundredths, shown exactly ("1,234.56"); hearts as a whole number.
#include "engine/ui/ui.h"

// TODO(ui): the box's own tap (OnClick) comes with the main screen.
class UI_Main_Money : public engine::Component {
    ENGINE_COMPONENT(UI_Main_Money, engine::Component)
public:
    // Rewrites both labels from the item registry.
    void Refresh();

    engine::Handle<engine::Text> m_textCash, m_textMoney;

public:  // life cycle
    void Start() override { Refresh(); }
};
