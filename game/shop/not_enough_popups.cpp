#include "game/shop/not_enough_popups.h"

#include <memory>
#include <string>

#include "engine/ui/ui.h"
#include "game/core/time_manager.h"
#include "game/items/item_manager.h"
#include "game/items/save_manager.h"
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
    auto answered = std::make_shared<bool>(false);
    engine::Handle<ShortagePopup> self = this;
    sdk->SetVideoHandler([self, answered](const std::string& code, const std::string&) {
        if (*answered) {
            engine::Debug::Log("ShortagePopup: this video was answered already; nothing more");
            return;
        }
        *answered = true;
        ShortagePopup* popup = self.get();
        if (!popup) {
            engine::Debug::Log("ShortagePopup: the panel is gone; the video grants nothing");
            return;
        }
        if (code == "1") popup->Watched();
    });
    SDKManager::Instance()->ShowReward();
}

void ShortagePopup::Watched() {
    Grant();
    gameObject()->SetActive(false);
    engine::Prefs::SetInt(SDKManager::kVideoCountKey, engine::Prefs::GetInt(SDKManager::kVideoCountKey, 0) + 1);
    SDKManager::HideBigNative();
}

void HeartPopup::Grant() {
    ItemManager* items = ItemManager::instance();
    items->SetHeart(items->Heart() + kHearts);
    SaveManager::instance()->Save_GeneralInfo(kBuyHeartDateKey, TimeManager::instance()->Get_LocalTime_By_String());
}

void MoneyPopup::Grant() {
    ItemManager* items = ItemManager::instance();
    items->SetDollar(items->Dollar() + kDollars);
}
