#include "game/shop/not_enough_popups.h"

#include "engine/ui/ui.h"
#include "game/shop/sdk_manager.h"

ENGINE_REGISTER(NotEnoughPanel) {
    engine::DeclareMethod(t, "OnClick_Left", &NotEnoughPanel::OnClick_Left);
    engine::DeclareMethod(t, "OnClick_Right", &NotEnoughPanel::OnClick_Right);
}
ENGINE_REGISTER(HeartPopup) {}
ENGINE_REGISTER(MoneyPopup) {}

void NotEnoughPanel::OnClick_Left() {
    gameObject()->SetActive(false);
    SDKManager::HideBigNative();
}

void NotEnoughPanel::OnClick_Right() {
    engine::Debug::Log(typeName() + ": no video rewards yet; the panel closes");
    OnClick_Left();
}
