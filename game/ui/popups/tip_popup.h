#pragma once
// The ad-tip panel: how many rewarded videos the player has watched, out of
// 10 (the stored setting "videoCount"), and the main screen's button that
// opens it. The panel is not closed by the blocker: its own button closes it.
#include "engine/ui/ui.h"

class TipPopup : public engine::Component {
    ENGINE_COMPONENT(TipPopup, engine::Component)
public:
    // The close button: hides the panel and the native ad.
    void LeftPopBtn();
    // "<prefix>N/10" for N videos watched.
    static std::string CountText(int watched);

    engine::Handle<engine::Text> textCount;

public:  // life cycle
    void Update() override;
};

class ButtonTip : public engine::Component {
    ENGINE_COMPONENT(ButtonTip, engine::Component)
public:
    void ShowTip();
};
