#pragma once
// The not-enough-hearts and not-enough-dollars panels, opened by
// PopupManager::ShowHeartNoEnoughPop / ShowMoneyNoEnoughPop (on Android with
// the large native ad). Each closes itself with its own buttons (the blocker
// does not close it): the left one closes, the right one plays a rewarded
// video (never an ad-skip ticket) and a watched one gives 10 hearts, stamped
// "BuyHeartDate : ", or 199.00 dollars, counts in "videoCount" and closes.
//
// How it fails: no video ready, or one not watched, grants nothing and the
// panel stays open; an answer arriving after the panel is gone, or a second
// answer to the same video, grants nothing (one log line); without the
// aggregator the button only logs.
#include "engine/core/engine.h"

class ShortagePopup : public engine::Component {
    ENGINE_COMPONENT(ShortagePopup, engine::Component)
public:
    // Close button.
    void LeftPopBtn();
    // Watch button.
    void RightPopBtn();

protected:
    // What a watched video gives; the panel's own kind.
    virtual void Grant() {}

private:
    void Watched();
};

class HeartPopup : public ShortagePopup {
    ENGINE_COMPONENT(HeartPopup, ShortagePopup)
public:
    static constexpr int kHearts = 10;

protected:
    void Grant() override;
};

class MoneyPopup : public ShortagePopup {
    ENGINE_COMPONENT(MoneyPopup, ShortagePopup)
public:
    static constexpr int kDollars = 19900;  // hundredths: 199.00

protected:
    void Grant() override;
};
