#include "game/shop/sdk_manager.h"

#include "engine/text/format.h"
#include "engine/text/text.h"
#include "game/items/item_manager.h"
#include "game/ui/popups/popup_manager.h"
#include "platform/sdk_aggregator.h"

ENGINE_REGISTER(SDKManager) {}

namespace {
engine::Handle<SDKManager> s_instance;

platform::SdkAggregator* Aggregator() {
    platform::SdkAggregator* sdk = platform::SdkAggregator::Current();
    if (!sdk) engine::Debug::LogWarning("SDKManager: no SDK aggregator runs");
    return sdk;
}
}  // namespace

SDKManager* SDKManager::Instance() {
    if (SDKManager* live = s_instance.get()) return live;
    engine::GameObject* go = engine::GameObject::Create("SDKManager");
    s_instance = go->AddComponent<SDKManager>();
    return s_instance.get();
}

void SDKManager::Awake() {
    engine::DontDestroyOnLoad(gameObject());
    if (!s_instance) s_instance = this;
}

void SDKManager::ShowBigNative() {
    platform::SdkAggregator* sdk = Aggregator();
    if (sdk && sdk->IsBigNativeAllowed()) sdk->ShowBigNative();
}

std::vector<std::string> SDKManager::MiGanCiLines() {
    platform::SdkAggregator* sdk = Aggregator();
    const std::string list = sdk ? sdk->GetMiGanCi() : std::string();
    engine::Debug::Log("SDKManager: GetMiGanCi (" + std::to_string(list.size()) + " bytes)");
    return list.empty() ? std::vector<std::string>{} : engine::Split(list, "\r\n");
}

bool SDKManager::GetMiGanCi(const std::string& text) {
    for (const std::string& line : MiGanCiLines())
        if (line == text) return true;
    return false;
}

void SDKManager::HideBigNative() {
    if (platform::SdkAggregator* sdk = Aggregator()) sdk->HideBigNative();
}

void SDKManager::Show_Reward_Ad(Func onSuccess, Func onNotWatched) {
    ItemManager* items = ItemManager::instance();
    if (ItemManager::ItemInfoPtr ticket = items->Get_ItemInfo(kAdSkipItem); ticket && ticket->m_iItemCount >= 1) {
        items->Remove_Item(ticket, 1);
        PopupManager* popups = PopupManager::instance();
        popups->Initiate_ToastPopup(engine::FormatSafe(popups->GetOutputContext("toast_0174"), ticket->m_iItemCount));
        if (onSuccess) onSuccess();
        return;
    }
    platform::SdkAggregator* sdk = Aggregator();
    if (!sdk) {
        if (onNotWatched) onNotWatched();
        return;
    }
    sdk->ShowRewardVideo([onSuccess = std::move(onSuccess),
                          onNotWatched = std::move(onNotWatched)](const std::string& result) {
        if (result != "1") {
            if (onNotWatched) onNotWatched();
            return;
        }
        if (onSuccess) onSuccess();
        engine::Prefs::SetInt(kVideoCountKey, engine::Prefs::GetInt(kVideoCountKey, 0) + 1);
    });
}
