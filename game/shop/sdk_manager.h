#pragma once
// The one facade through which the game reaches the SDK aggregator: login,
// payments, rewarded videos (an ad-skip ticket spent in their place),
// interstitials and their pacing, the large native ad, banners, redeem codes,
// the cloud archive, custom events, the exit dialog and the blocked-word
// check of doll names. In this edition the aggregator is the platform's fake
// (platform/sdk_aggregator.h), whose answers arrive in a later frame.
//
// The component lives on its own object "SDKManager", made on first use and
// kept across scene loads; it listens on the client event bus from its start
// to its destruction and dispatches ReturnGame before every video.
//
// How it fails: without an aggregator every call is a logged no-op and a
// video placement is never watched; paying while logged out starts a login
// and drops the payment; no video or interstitial ready skips the call.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "game/shop/event_manager.h"
#include "platform/sdk_aggregator.h"

class SDKManager : public engine::Component, public IClientEventListener {
    ENGINE_COMPONENT(SDKManager, engine::Component)
public:
    using Func = std::function<void()>;
    // A purchase placement's success callback: gets the payload the answer
    // carried back (the ticket path hands its own payload at once).
    using PayloadFunc = std::function<void(const std::string& payload)>;
    enum class PushStyle { GAME_CENTER = 0, GAME_SETTLE = 1, GAME_EXIT = 2 };

    static constexpr const char* kVideoCountKey = "videoCount";
    static constexpr const char* kIsFirstKey = "isFirst";
    static constexpr const char* kAdSkipItem = "item_AdSkip1";

    // The facade; creates its object on first use.
    static SDKManager* Instance();

    // ---- login -------------------------------------------------------------------
    // Logged in already: one log line and nothing else.
    void Login();
    void switchAccount();
    void Logout();

    // ---- ads -----------------------------------------------------------------------
    void ShowBanner(const std::string& message);
    void HidenBanner();
    void ShowSplash();
    bool IsInterFlag();
    bool IsVideoFlag();
    void ShowInters();
    // With a video ready: ReturnGame on the bus, then the video; else nothing.
    void ShowReward(const std::string& payload = "");
    void ShowHiddenVideo(const std::string& payload = "");
    // The large native ad, when the aggregator has one ready. Neither needs
    // the facade's object, so a popup switched off while the scene goes
    // away never makes one.
    static void ShowBigNative();
    static void HideBigNative();

    // With an ad-skip ticket: spends one, tells how many are left and runs
    // onSuccess at once. Otherwise installs the video handler and plays a
    // video; a watched one ("1") runs onSuccess and then counts in
    // "videoCount"; any other answer, or no aggregator, runs onNotWatched when
    // given. No video ready: nothing at all.
    void Show_Reward_Ad(Func onSuccess, Func onNotWatched = {});
    // The same for a purchase: the payload travels with the placement and
    // comes back with a watched answer (or at once on the ticket path).
    void Show_Reward_Ad(const std::string& payload, PayloadFunc onWatched);

    // A video-slot handler that takes one answer: a replayed callback finds it
    // spent and runs nothing (one log line).
    static platform::SdkAggregator::VideoResult OneAnswer(platform::SdkAggregator::VideoResult handler);
    // "videoCount" + 1: one more video watched to its end.
    static void CountWatchedVideo();

    // ---- payments ------------------------------------------------------------------
    // Logged in: forwards to the aggregator's pay (the answer reaches the pay
    // slot). Logged out: starts a login instead; the payment is dropped.
    void Pay(int price, const std::string& productId, const std::string& productName, const std::string& desc,
             const std::string& payload = "");
    void SetPropDeliveredComplete(const std::string& orderId);
    // A watched video's reward was granted; the store forgets it.
    void ConfirmReward(const std::string& payload);
    // What the store handed out and the game did not confirm yet.
    std::vector<platform::SdkAggregator::OwedEntry> QueryOwed();

    // ---- the rest -------------------------------------------------------------------
    void GetGift(const std::string& code);  // the answer reaches the redeem slot
    void QueryGameDate(const std::string& text);
    void setGameArchive(const std::string& version, const std::string& archive);
    void getGameArchive(const std::string& version);
    void ClearGameArchive(const std::string& version);
    void UmCustomEvent(const std::string& event);
    void UmCustomEvents(const std::string& key, const std::string& value);
    // "default" is sent in place of the empty text.
    void getBlockedWords(const std::string& text);
    int requestChannelValue();
    void ShowFloatIcon(float x, float y);
    void setReportEvent(const std::string& text);
    void SelectmutualPush(PushStyle style);
    void setUserProperty(const std::string& text);
    void Exit();

    // The aggregator's blocked-word list split at "\r\n" (one debug line a call).
    static std::vector<std::string> MiGanCiLines();
    // True when one line equals the whole text, case and blanks counting.
    static bool GetMiGanCi(const std::string& text);

    const std::string& GetUid() const { return uid; }
    void SetUid(const std::string& value) { uid = value; }

    // Client event bus: SDKManager listens for ReturnGame and does nothing with it.
    void OnClientEventHandler(ClientEventType type, const std::vector<std::any>& param) override {}

public:  // life cycle
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    float androidTimeSpace = 5.0f;  // seconds between interstitial attempts on Android
    float iosTimeSpace = 10.0f;     // and on iOS
    float spaceTime = 0.0f;         // since the last attempt
    float waitSpadeTime = 0.0f;     // since this manager began to update
    float waitTime = 180.0f;        // play time after which interstitials are on for good
    std::string uid;
    std::vector<std::string> miganci;
};
