#pragma once
// The phone edition's SDK aggregator (rewarded videos, the large native ad)
// as a desktop fake that reaches no service. Every call is recorded with its
// name, arguments and frame, so tests and scripts see what the game asked.
// Two settings steer its answers:
//   sdk.native  "allowed" (default) or "refused": whether the native ad may show
//   sdk.video   "1" (default, watched), "0" (not watched) or "hold": the answer
//               waits for Answer() (script: sdk answer RESULT)
// As the real SDK's callbacks, answers reach the game on the main thread in
// a later frame, never inside the call. One fake per engine: a held answer
// goes with its engine and is never delivered to the next.
#include <cstdint>
#include <deque>
#include <functional>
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
    // "1" when the video was watched to its end; anything else means no reward.
    using VideoResult = std::function<void(const std::string& result)>;
    // A redeem answer as the SDK sends it: all three are unchecked text.
    using GiftResult =
        std::function<void(const std::string& number, const std::string& type, const std::string& message)>;

    // The running engine's fake; null without an engine.
    static SdkAggregator* Current();

    // Whether the large native ad may show now (setting sdk.native).
    bool IsBigNativeAllowed();
    void ShowBigNative();
    void HideBigNative();
    bool IsBigNativeShown() const { return m_nativeShown; }

    // The blocked-word list it serves: the packaged text "miganci" as stored
    // (one word a line, "\r\n" between lines); empty when it is missing.
    std::string GetMiGanCi();

    // Plays a rewarded video; the result comes in a later frame.
    void ShowRewardVideo(VideoResult onResult);
    // Answers the oldest held video with `result`; false when none is held.
    bool Answer(const std::string& result);
    size_t HeldVideos() const { return m_held.size(); }

    // Redeem codes the SDK checks. One handler at a time (a later one replaces
    // it); the code is handed on, never recorded. The fake keeps the request
    // until AnswerGift (script: sdk gift NUMBER TYPE MESSAGE), which reaches the
    // handler a frame later even with no request pending, as a stray callback.
    void SetGiftHandler(GiftResult onResult) { m_giftHandler = std::move(onResult); }
    void GetGift(const std::string& code);
    // False when no request was pending (the answer is delivered anyway).
    bool AnswerGift(const std::string& number, const std::string& type, const std::string& message);
    bool IsGiftPending() const { return m_giftPending; }

    const std::vector<Call>& Calls() const { return m_calls; }
    int CountOf(const std::string& name) const;

private:
    void Record(std::string name, std::vector<std::string> args = {});
    static void Deliver(VideoResult onResult, std::string result);

    std::vector<Call> m_calls;
    std::deque<VideoResult> m_held;
    bool m_nativeShown = false;
    GiftResult m_giftHandler;
    bool m_giftPending = false;
};

}  // namespace platform
