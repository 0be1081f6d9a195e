/*
 * Both panels share the button handling in ShortagePopup and differ only in what Grant adds. The
 * watch button registers an answer handler and then asks for the video; answer code "1" leads to
 * Watched, which grants, hides the panel, counts the video and hides the large native ad. Any
 * other code leaves the panel as it was.
 */
#include "game/shop/not_enough_popups.h"

#include <string>

#include "engine/ui/ui.h"
#include "game/items/item_manager.h"
#include "game/shop/purchase_manager.h"
#include "game/shop/sdk_manager.h"
#include "platform/sdk_aggregator.h"

ENGINE_REGISTER(ShortagePopup) {
    engine::DeclareMethod(t, "LeftPopBtn", &ShortagePopup::LeftPopBtn);
    engine::DeclareMethod(t, "RightPopBtn", &ShortagePopup::RightPopBtn);
}
ENGINE_REGISTER(HeartPopup) {}
ENGINE_REGISTER(MoneyPopup) {}

void ShortagePopup::LeftPopBtn() {
    gameObject()->SetActive(false);
    engine::Debug::Log("LeftPopBtn....");
    SDKManager::HideBigNative();
}

void ShortagePopup::RightPopBtn() {
    engine::Debug::Log("RightPopBtn....");
    platform::SdkAggregator* sdk = platform::SdkAggregator::Current();
    if (!sdk) {
        engine::Debug::LogWarning(typeName() + ": no SDK aggregator; no video");
        return;
    }
    // One video, one reward: a replayed answer finds the placement used.
    engine::Handle<ShortagePopup> self = this;
    // Set before ShowReward so the handler is in place when the answer comes. It holds a Handle,
    // not a raw pointer, because the panel can be destroyed while the video plays.
    sdk->SetVideoHandler(SDKManager::OneAnswer([self](const std::string& code, const std::string&) {
        ShortagePopup* popup = self.get();
        if (!popup) {
            engine::Debug::Log("ShortagePopup: the panel is gone; the video grants nothing");
            return;
        }
        if (code == "1") popup->Watched();
    }));
    SDKManager::Instance()->ShowReward();
}

void ShortagePopup::Watched() {
    Grant();
    gameObject()->SetActive(false);
    SDKManager::CountWatchedVideo();
    SDKManager::HideBigNative();
}

void HeartPopup::Grant() {
    ItemManager* items = ItemManager::instance();
    items->SetHeart(items->Heart() + kHearts);
    PurchaseManager::Stamp_BuyHeartDate();
}

void MoneyPopup::Grant() {
    ItemManager* items = ItemManager::instance();
    items->SetDollar(items->Dollar() + kDollars);
}
