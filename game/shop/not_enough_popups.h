#pragma once
// The regional edition's not-enough-hearts and not-enough-dollars panels,
// opened by PopupManager::ShowHeartNoEnoughPop / ShowMoneyNoEnoughPop. Each
// closes itself with its own buttons (the blocker does not close it).
#include "engine/core/engine.h"

// TODO(shop): the right button's rewarded video, granting 10 hearts (or
// 199.00 dollars) with the "BuyHeartDate : " stamp and "videoCount", comes
// with the shop. Both buttons here close the panel and its native ad.
class NotEnoughPanel : public engine::Component {
    ENGINE_COMPONENT(NotEnoughPanel, engine::Component)
public:
    void OnClick_Left();
    void OnClick_Right();
};

class HeartPopup : public NotEnoughPanel {
    ENGINE_COMPONENT(HeartPopup, NotEnoughPanel)
};

class MoneyPopup : public NotEnoughPanel {
    ENGINE_COMPONENT(MoneyPopup, NotEnoughPanel)
};
