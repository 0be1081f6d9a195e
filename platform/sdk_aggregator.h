#pragma once
// The phone edition's SDK aggregator (login, payments, rewarded videos,
// interstitials, the large native ad, banners, redeem codes, the cloud
// archive, blocked words, exit) as a desktop fake that reaches no service.
// Every call is recorded under the facade's name (SDKManager's), with its
// arguments and frame, so tests and scripts see what the game asked; a redeem
// code is never recorded.
//
// As the real SDK's callbacks, answers reach the game on the main thread in
// a later frame, never inside the call, and go to the one handler installed
// for that kind of result when they arrive (installing replaces). One fake
// per engine: what it holds goes with its engine, except the ledger.
//
// Settings steer its answers:
//   sdk.video   "1" (default, watched), "0" (not watched), "hold" (waits for
//               Answer; script: sdk answer RESULT) or "none" (no video ready)
//   sdk.inter   "ready" (default) or "none": whether an interstitial is ready
//   sdk.native  "allowed" (default) or "refused": whether the native ad is ready
//   sdk.login   "ok" (default), "fail" or "hold" (waits for AnswerLogin)
//   sdk.pay     "0" (default, paid), "1" (failed) or "hold" (waits for AnswerPay)
//
// One video placement waits at a time: a new one cancels the unanswered one,
// whose answer never comes. A payment likewise.
//
// The ledger is the store's memory of what it handed out and the game did not
// confirm yet: a watched video or a paid order that carried a payload stays
// there until ConfirmReward (videos) or SetPropDeliveredComplete (orders).
// It lives in "sdk-ledger.json" in the persistent folder, written atomically,
// so it outlives the engine; an unreadable ledger is set aside (one log line)
// and the fake starts with an empty one.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace platform {

class SdkAggregator : public engine::EngineSystem {
public:
    struct Call {
        std::string name;
        std::vector<std::string> args;
        uint64_t frame = 0;
    };
    // A rewarded-video answer: "1" when watched to its end; anything else
    // means no reward. The payload is the one the placement carried ("" when none).
    using VideoResult = std::function<void(const std::string& code, const std::string& payload)>;
    // A payment answer: code 0 paid, 1 failed. Every field is the store's
    // word, unchecked; a stray or replayed answer looks the same.
    using PayResult = std::function<void(int code, const std::string& productId, const std::string& orderId,
                                         const std::string& payload)>;
    // A redeem answer as the SDK sends it: all three are unchecked text.
    using GiftResult =
        std::function<void(const std::string& number, const std::string& type, const std::string& message)>;
    // The game-data (resource) and cloud-archive answers: one text each.
    using TextResult = std::function<void(const std::string& text)>;
    // The blocked-word answer: whether the request went through, and whether
    // the text holds a blocked word.
    using BlockedWordResult = std::function<void(bool succeeded, bool found)>;
    using Signal = std::function<void()>;
    enum class SignalKind { LoginSuccess, LoginFailure, InitSuccess, InitFailure, SwitchAccount, Logout };

    // What the ledger holds: kind "video" (keyed by payload) or "pay" (keyed by order).
    struct OwedEntry {
        std::string kind;
        std::string payload;
        std::string productId;  // "pay" only
        std::string orderId;    // "pay" only
    };

    static constexpr const char* kLedgerFile = "sdk-ledger.json";

    // The running engine's fake; null without an engine.
    static SdkAggregator* Current();

    // ---- result slots: one handler each; installing replaces ----------------
    void SetVideoHandler(VideoResult handler);
    void SetPayHandler(PayResult handler);
    void SetGiftHandler(GiftResult handler);
    void SetResourceHandler(TextResult handler);
    void SetArchiveHandler(TextResult handler);
    void SetBlockedWordHandler(BlockedWordResult handler);
    void SetSignalHandler(SignalKind kind, Signal handler);

    // ---- login ---------------------------------------------------------------
    // The callback receiver's logged-in flag: set by a login success, cleared
    // by a logout or an account switch; the game's login gate sets it too.
    bool IsLoggedIn() const { return m_loggedIn; }
    void SetLoggedIn(bool loggedIn) { m_loggedIn = loggedIn; }
    void Login();          // answers per sdk.login a frame later
    void Logout();         // clears the flag, then the logout handler
    void SwitchAccount();  // clears the flag, then the switch handler
    // Answers a held login (script: sdk login ok|fail); false when none was held.
    bool AnswerLogin(bool ok);

    // ---- readiness -------------------------------------------------------------
    bool IsInterReady();
    bool IsVideoReady();
    bool IsHiddenVideoReady();
    bool IsBigNativeReady();

    // ---- ads -------------------------------------------------------------------
    void ShowInters();
    // Plays a rewarded (or hidden) video for the payload; the answer comes in a
    // later frame per sdk.video. Cancels the unanswered placement.
    void ShowRewardVideo(const std::string& payload = "");
    void ShowHiddenVideo(const std::string& payload = "");
    // Answers the waiting placement with `code`; false when none waits.
    bool Answer(const std::string& code);
    bool IsVideoWaiting() const;
    void ShowBigNative();
    void HideBigNative();
    bool IsBigNativeShown() const { return m_nativeShown; }
    void ShowBanner(const std::string& message);
    void HideBanner();
    void ShowSplash();

    // ---- payments ----------------------------------------------------------------
    // Pays per sdk.pay; the answer comes in a later frame with a new order id.
    void Pay(int price, const std::string& productId, const std::string& productName, const std::string& desc,
             const std::string& payload = "");
    // Answers the waiting payment (script: sdk pay CODE [PRODUCT [ORDER]]);
    // empty product/order take the request's and a new order id. With none
    // waiting the answer goes out anyway as a stray one (no payload); returns
    // whether one was waiting.
    bool AnswerPay(int code, const std::string& productId = "", const std::string& orderId = "");
    bool IsPayWaiting() const;
    // The order's goods were delivered: the ledger forgets the order.
    void SetPropDeliveredComplete(const std::string& orderId);
    // The reward of a watched video was granted: the ledger forgets it.
    void ConfirmReward(const std::string& payload);
    // What the ledger still holds, oldest first.
    std::vector<OwedEntry> QueryOwed();
    // The ledger as compact JSON (script: sdk ledger).
    std::string LedgerJson() const;

    // Sends the last video or pay answer again to the handler installed now,
    // as a replayed callback would (script: sdk replay video|pay); false when
    // there was none.
    bool ReplayVideo();
    bool ReplayPay();

    // ---- redeem codes ------------------------------------------------------------
    // The fake keeps the request until AnswerGift (script: sdk gift NUMBER TYPE
    // MESSAGE), which reaches the handler a frame later even with no request
    // pending, as a stray callback.
    void GetGift(const std::string& code);
    // False when no request was pending (the answer is delivered anyway).
    bool AnswerGift(const std::string& number, const std::string& type, const std::string& message);
    bool IsGiftPending() const { return m_giftPending; }

    // ---- the rest ------------------------------------------------------------------
    // The blocked-word list it serves: the packaged text "miganci" as stored
    // (one word a line, "\r\n" between lines); empty when it is missing.
    std::string GetMiGanCi();
    // Answers the blocked-word slot a frame later: found when a line of the
    // list equals the text.
    void GetBlockedWords(const std::string& text);
    void QueryGameDate(const std::string& text);  // answers the resource slot
    // The cloud archive, kept by the fake for the engine's life; each answers
    // the archive slot with {"code":0,"gameArchive":TEXT}.
    void SetGameArchive(const std::string& version, const std::string& archive);
    void GetGameArchive(const std::string& version);
    void ClearGameArchive(const std::string& version);
    void UmCustomEvent(const std::string& event);
    void UmCustomEvents(const std::string& key, const std::string& value);
    int RequestChannelValue();  // always 0
    void ShowFloatIcon(float x, float y);
    void SetReportEvent(const std::string& text);
    void SelectMutualPush(int style);
    void SetUserProperty(const std::string& text);
    void Exit();

    const std::vector<Call>& Calls() const { return m_calls; }
    int CountOf(const std::string& name) const;
    // Records a call under the facade's name.
    void Record(std::string name, std::vector<std::string> args = {});

private:
    // The fake's own state: the implementation owns this section.
    struct State;
    std::unique_ptr<State> m;
    void PostSignal(SignalKind kind, bool logsIn = false);
    bool Ready(const char* call, const char* setting, const char* notReady);
    void PlaceVideo(const std::string& payload);
    void CancelVideo();
    void PostVideoAnswer(const std::string& code);
    void DeliverVideo(const std::string& code, const std::string& payload);
    bool PostPayAnswer(int code, const std::string& productId, const std::string& orderId);
    void DeliverPay(int code, const std::string& productId, const std::string& orderId,
                    const std::string& payload);
    void PostArchive(const std::string& archive);
    // The ledger, read from its file on first use.
    engine::Json LedgerDocument() const;
    void LoadLedger() const;
    bool ReadLedger(const std::string& text) const;
    void WriteLedger();
    void Owe(OwedEntry entry);
    void Forget(const std::string& kind, const std::string& key);
    std::string NewOrderId();
    std::vector<Call> m_calls;
    bool m_loggedIn = false;
    bool m_nativeShown = false;
    bool m_giftPending = false;

public:
    SdkAggregator();
    ~SdkAggregator() override;
};

}  // namespace platform
