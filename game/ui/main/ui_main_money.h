#pragma once
// The main screen's money box: the hearts and the dollars held, and a tap
// that opens the currency shop. Dollars are hundredths, shown exactly
// ("1,234.56"); hearts as a plain whole number.
#include "engine/ui/ui.h"

class UI_Main_Money : public engine::Component {
    ENGINE_COMPONENT(UI_Main_Money, engine::Component)
public:
    // Rewrites both labels from the item registry.
    void Refresh();
    // "sfx_button1", then the currency shop.
    void OnClick();

    engine::Handle<engine::Text> m_textCash, m_textMoney;

public:  // life cycle
    void Start() override;
};
