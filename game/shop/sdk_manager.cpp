/*
 * Forwards the game's login, ad, payment, archive and reporting calls to the current platform SDK
 * aggregator; with none running, a call logs a warning and does nothing or returns an empty
 * result. Rewarded videos first try to spend an ad-skip ticket, and otherwise install a handler on
 * the aggregator before the video is asked for, so the answer finds it. Update runs the
 * interstitial timers, using a first-play flag and a watched-video count kept in Prefs, which
 * therefore outlast a session. One shared handle names the live manager, and Instance() creates a
 * manager when that handle is empty.
 */
#include "game/shop/sdk_manager.h"

#include <memory>

#include "engine/text/format.h"
#include "engine/text/text.h"
#include "game/items/item_manager.h"
#include "game/ui/popups/popup_manager.h"
#include "platform/sdk_aggregator.h"

ENGINE_REGISTER(SDKManager) {}

namespace {
engine::Handle<SDKManager> s_instance;

// Looked up afresh on each call and never cached, so callers must test for null every time.
platform::SdkAggregator* Aggregator() {
    platform::SdkAggregator* sdk = platform::SdkAggregator::Current();
    if (!sdk) engine::Debug::LogWarning("SDKManager: no SDK aggregator runs");
    return sdk;
}

// Spends one ad-skip ticket when the player holds one, and says how many are left.
bool SpendTicket() {
    ItemManager* items = ItemManager::instance();
    ItemManager::ItemInfoPtr ticket = items->Get_ItemInfo(SDKManager::kAdSkipItem);
    // An item entry can exist with a count of zero, so finding the ticket is not enough to spend
    // it.
    if (!ticket || ticket->m_iItemCount < 1) return false;
    items->Remove_Item(ticket, 1);
    PopupManager* popups = PopupManager::instance();
    // The count is read after Remove_Item, so the toast shows what remains: with 3 tickets held,
    // it says 2. Moving this above the removal would show the old number.
    popups->Initiate_ToastPopup(engine::FormatSafe(popups->GetOutputContext("toast_0174"), ticket->m_iItemCount),
                                {}, 3.0f);
    return true;
}

}  // namespace

// Creates the manager on first use, so no scene has to contain one. The handle is tested on each
// call, and an empty one leads to a new object.
SDKManager* SDKManager::Instance() {
    if (SDKManager* live = s_instance.get()) return live;
    engine::GameObject* go = engine::GameObject::Create("SDKManager");
    s_instance = go->AddComponent<SDKManager>();
    return s_instance.get();
}

// ---- life cycle ----------------------------------------------------------------------

void SDKManager::Awake() {
    engine::DontDestroyOnLoad(gameObject());
    // Claims the handle only when it is free, while Start takes it unconditionally.
    if (!s_instance) s_instance = this;
}

void SDKManager::Start() {
    s_instance = this;
    engine::DontDestroyOnLoad(gameObject());
    // Paired with the removal in OnDestroy; the event type and listener must stay the same in
    // both, or the event manager would keep a destroyed listener.
    EventManager::Instance()->RegisterClientEventListener(ClientEventType::ReturnGame, this);
}

void SDKManager::OnDestroy() {
    EventManager::Instance()->UnRegisterClientEventListener(ClientEventType::ReturnGame, this);
}

// Interstitials wait for the first minutes of play on this installation, then
// come at a steady pace; iOS players who watched many videos are spared them.
void SDKManager::Update() {
    const float dt = engine::Time::deltaTime();
    spaceTime += dt;
    waitSpadeTime += dt;
    // The flag is stored, so later sessions skip the wait. Testing it first keeps Prefs from being
    // written on every frame after waitTime has passed.
    if (waitSpadeTime > waitTime && engine::Prefs::GetInt(kIsFirstKey, 0) != 1) engine::Prefs::SetInt(kIsFirstKey, 1);
    const bool enabled = engine::Prefs::GetInt(kIsFirstKey, 0) == 1;
    const engine::RuntimePlatform platform = engine::Application::platform();
    if (platform == engine::RuntimePlatform::Android) {
        // spaceTime also runs during the first wait, so an interval that is already full brings an
        // attempt in the very frame the flag is set. The reset follows even when no ad was ready,
        // so the next attempt comes a full interval later.
        if (enabled && spaceTime >= androidTimeSpace) {
            ShowInters();
            spaceTime = 0.0f;
        }
        // The phone's back and home keys open the aggregator's exit dialog.
        if (engine::Input::GetKeyDown("Escape")) Exit();
        if (engine::Input::GetKeyDown("Home")) Exit();
    } else if (platform == engine::RuntimePlatform::IPhonePlayer && enabled && spaceTime >= iosTimeSpace) {
        // The stored count is raised by CountWatchedVideo: at 9 watched videos an interstitial is
        // still tried, at 10 no more. The timer restarts either way.
        if (engine::Prefs::GetInt(kVideoCountKey, 0) <= 9) {
            engine::Debug::Log("showInters....");
            ShowInters();
        }
        spaceTime = 0.0f;
    }
}

// ---- login -------------------------------------------------------------------------------

void SDKManager::Login() {
    platform::SdkAggregator* sdk = Aggregator();
    if (!sdk) return;
    if (sdk->IsLoggedIn()) {
        engine::Debug::Log("玩家已经登录");
        return;
    }
    sdk->Login();
}

void SDKManager::switchAccount() {
    if (platform::SdkAggregator* sdk = Aggregator()) sdk->SwitchAccount();
}

void SDKManager::Logout() {
    if (platform::SdkAggregator* sdk = Aggregator()) sdk->Logout();
}

// ---- ads ---------------------------------------------------------------------------------

void SDKManager::ShowBanner(const std::string& message) {
    if (platform::SdkAggregator* sdk = Aggregator()) sdk->ShowBanner(message);
}

void SDKManager::HidenBanner() {
    if (platform::SdkAggregator* sdk = Aggregator()) sdk->HideBanner();
}

void SDKManager::ShowSplash() {
    if (platform::SdkAggregator* sdk = Aggregator()) sdk->ShowSplash();
}

bool SDKManager::IsInterFlag() {
    platform::SdkAggregator* sdk = Aggregator();
    return sdk && sdk->IsInterReady();
}

bool SDKManager::IsVideoFlag() {
    platform::SdkAggregator* sdk = Aggregator();
    return sdk && sdk->IsVideoReady();
}

void SDKManager::ShowInters() {
    platform::SdkAggregator* sdk = Aggregator();
    if (sdk && sdk->IsInterReady()) sdk->ShowInters();
}

void SDKManager::ShowReward(const std::string& payload) {
    platform::SdkAggregator* sdk = Aggregator();
    // Leaving here comes before the dispatch, so ReturnGame is sent only when a video is really
    // about to be requested.
    if (!sdk || !sdk->IsVideoReady()) return;
    EventManager::Instance()->DispatchClientEvent(ClientEventType::ReturnGame, {});
    sdk->ShowRewardVideo(payload);
}

void SDKManager::ShowHiddenVideo(const std::string& payload) {
    platform::SdkAggregator* sdk = Aggregator();
    if (!sdk || !sdk->IsHiddenVideoReady()) return;
    EventManager::Instance()->DispatchClientEvent(ClientEventType::ReturnGame, {});
    sdk->ShowHiddenVideo(payload);
}

void SDKManager::ShowBigNative() {
    platform::SdkAggregator* sdk = Aggregator();
    if (sdk && sdk->IsBigNativeReady()) sdk->ShowBigNative();
}

void SDKManager::HideBigNative() {
    if (platform::SdkAggregator* sdk = Aggregator()) sdk->HideBigNative();
}

void SDKManager::CountWatchedVideo() {
    engine::Prefs::SetInt(kVideoCountKey, engine::Prefs::GetInt(kVideoCountKey, 0) + 1);
}

// Wraps a handler so that it runs for the first answer only, whatever its code. The flag is shared
// through a pointer because copies of a std::function copy their captures; a plain bool would give
// each copy its own first answer.
platform::SdkAggregator::VideoResult SDKManager::OneAnswer(platform::SdkAggregator::VideoResult handler) {
    return [handler = std::move(handler), spent = std::make_shared<bool>(false)](const std::string& code,
                                                                                const std::string& payload) {
        if (*spent) {
            engine::Debug::Log("SDKManager: a second answer to one video placement; nothing runs");
            return;
        }
        *spent = true;
        if (handler) handler(code, payload);
    };
}

// A spent ticket counts as success and calls onSuccess before this function returns, without
// raising the watched-video count. Without an aggregator, onNotWatched is called at once.
void SDKManager::Show_Reward_Ad(Func onSuccess, Func onNotWatched) {
    if (SpendTicket()) {
        if (onSuccess) onSuccess();
        return;
    }
    platform::SdkAggregator* sdk = Aggregator();
    if (!sdk) {
        if (onNotWatched) onNotWatched();
        return;
    }
    sdk->SetVideoHandler(OneAnswer([onSuccess = std::move(onSuccess), onNotWatched = std::move(onNotWatched)](
                                        const std::string& code, const std::string&) {
        // Only code "1" means watched; every other code takes the not-watched path and leaves the
        // count alone.
        if (code != "1") {
            if (onNotWatched) onNotWatched();
            return;
        }
        if (onSuccess) onSuccess();
        CountWatchedVideo();
    }));
    ShowReward();
}

// With a ticket the caller's own payload comes straight back: asked with "4", onWatched receives
// "4" before this returns. Without an aggregator nothing is called.
void SDKManager::Show_Reward_Ad(const std::string& payload, PayloadFunc onWatched) {
    if (SpendTicket()) {
        if (onWatched) onWatched(payload);
        return;
    }
    platform::SdkAggregator* sdk = Aggregator();
    if (!sdk) return;
    // Hands on the payload the answer carries, not the one asked for, and is not limited to one
    // answer. The receiver must therefore match the payload and refuse repeats, as the purchase
    // manager's once-only rule does.
    sdk->SetVideoHandler([onWatched = std::move(onWatched)](const std::string& code, const std::string& answered) {
        if (code != "1") return;
        if (onWatched) onWatched(answered);
        CountWatchedVideo();
    });
    ShowReward(payload);
}

// ---- payments ------------------------------------------------------------------------------

// Logged out, the purchase is dropped: the player buys again once logged in.
void SDKManager::Pay(int price, const std::string& productId, const std::string& productName,
                     const std::string& desc, const std::string& payload) {
    platform::SdkAggregator* sdk = Aggregator();
    if (!sdk) return;
    if (!sdk->IsLoggedIn()) {
        sdk->Login();
        return;
    }
    sdk->Pay(price, productId, productName, desc, payload);
}

// Call this only after the grant is recorded: it lets the store forget the order, and an order
// forgotten too early could not be recovered at the next start. ConfirmReward is the counterpart
// for videos, keyed by payload instead of order id.
void SDKManager::SetPropDeliveredComplete(const std::string& orderId) {
    if (platform::SdkAggregator* sdk = Aggregator()) sdk->SetPropDeliveredComplete(orderId);
}

void SDKManager::ConfirmReward(const std::string& payload) {
    if (platform::SdkAggregator* sdk = Aggregator()) sdk->ConfirmReward(payload);
}

// An empty list can mean that nothing is owed or that no aggregator runs; the caller cannot tell
// the two apart.
std::vector<platform::SdkAggregator::OwedEntry> SDKManager::QueryOwed() {
    platform::SdkAggregator* sdk = Aggregator();
    return sdk ? sdk->QueryOwed() : std::vector<platform::SdkAggregator::OwedEntry>{};
}

// ---- the rest -----------------------------------------------------------------------------------

void SDKManager::GetGift(const std::string& code) {
    if (platform::SdkAggregator* sdk = Aggregator()) sdk->GetGift(code);
}

void SDKManager::QueryGameDate(const std::string& text) {
    if (platform::SdkAggregator* sdk = Aggregator()) sdk->QueryGameDate(text);
}

void SDKManager::setGameArchive(const std::string& version, const std::string& archive) {
    if (platform::SdkAggregator* sdk = Aggregator()) sdk->SetGameArchive(version, archive);
}

void SDKManager::getGameArchive(const std::string& version) {
    if (platform::SdkAggregator* sdk = Aggregator()) sdk->GetGameArchive(version);
}

void SDKManager::ClearGameArchive(const std::string& version) {
    if (platform::SdkAggregator* sdk = Aggregator()) sdk->ClearGameArchive(version);
}

void SDKManager::UmCustomEvent(const std::string& event) {
    if (platform::SdkAggregator* sdk = Aggregator()) sdk->UmCustomEvent(event);
}

void SDKManager::UmCustomEvents(const std::string& key, const std::string& value) {
    if (platform::SdkAggregator* sdk = Aggregator()) sdk->UmCustomEvents(key, value);
}

void SDKManager::getBlockedWords(const std::string& text) {
    // Empty text is sent as the word "default", so the aggregator never receives an empty string
    // here.
    if (platform::SdkAggregator* sdk = Aggregator()) sdk->GetBlockedWords(text.empty() ? "default" : text);
}

int SDKManager::requestChannelValue() {
    platform::SdkAggregator* sdk = Aggregator();
    return sdk ? sdk->RequestChannelValue() : 0;
}

void SDKManager::ShowFloatIcon(float x, float y) {
    if (platform::SdkAggregator* sdk = Aggregator()) sdk->ShowFloatIcon(x, y);
}

void SDKManager::setReportEvent(const std::string& text) {
    if (platform::SdkAggregator* sdk = Aggregator()) sdk->SetReportEvent(text);
}

void SDKManager::SelectmutualPush(PushStyle style) {
    // The style crosses as its integer value, so renumbering PushStyle changes what the aggregator
    // receives.
    if (platform::SdkAggregator* sdk = Aggregator()) sdk->SelectMutualPush(static_cast<int>(style));
}

void SDKManager::setUserProperty(const std::string& text) {
    if (platform::SdkAggregator* sdk = Aggregator()) sdk->SetUserProperty(text);
}

void SDKManager::Exit() {
    if (platform::SdkAggregator* sdk = Aggregator()) sdk->Exit();
}

// ---- blocked words ---------------------------------------------------------------------------

std::vector<std::string> SDKManager::MiGanCiLines() {
    platform::SdkAggregator* sdk = Aggregator();
    const std::string list = sdk ? sdk->GetMiGanCi() : std::string();
    engine::Debug::Log("SDKManager: GetMiGanCi (" + std::to_string(list.size()) + " bytes)");
    // An empty text gives no lines at all, so the result does not depend on how Split treats an
    // empty string.
    return list.empty() ? std::vector<std::string>{} : engine::Split(list, "\r\n");
}

// Fetches the list anew on each call and looks for a line equal to the whole text: with a line
// "abc", the text "abc" matches but "xabc" does not. The lines are also kept in miganci, though
// only on a manager that already exists, because going through s_instance creates none.
bool SDKManager::GetMiGanCi(const std::string& text) {
    const std::vector<std::string> lines = MiGanCiLines();
    if (SDKManager* live = s_instance.get()) live->miganci = lines;
    for (const std::string& line : lines)
        if (line == text) return true;
    return false;
}
