#include "platform/sdk_aggregator.h"

#include <algorithm>
#include <ostream>

#include "engine/core/harness.h"
#include "engine/text/text.h"

namespace platform {

namespace {

constexpr const char* kNativeKey = "sdk.native";
constexpr const char* kVideoKey = "sdk.video";
constexpr const char* kHold = "hold";

[[maybe_unused]] const bool s_registered = [] {
    engine::Config::Define(kNativeKey, "allowed",
                           "the SDK fake's large native ad: allowed, or refused (it never shows)");
    engine::Config::Define(kVideoKey, "1",
                           "the SDK fake's rewarded-video answer: 1 (watched), 0 (not watched), or hold "
                           "(waits for the script command sdk answer)");
    engine::RegisterSystemFactory(900, [] { return std::make_unique<SdkAggregator>(); });
    return true;
}();

// ---- script commands ----------------------------------------------------------

std::string GiftCommand(const engine::ScriptRunner::Args& a) {
    if (a.size() != 4) return "sdk gift NUMBER TYPE MESSAGE";
    SdkAggregator* sdk = SdkAggregator::Current();
    if (!sdk) return "no engine runs";
    sdk->AnswerGift(a[1], a[2], a[3]);
    return "";
}

// The answer every later video gets, as sdk.video sets it at start.
std::string VideoCommand(const engine::ScriptRunner::Args& a) {
    if (a.size() != 2 || (a[1] != "1" && a[1] != "0" && a[1] != kHold)) return "sdk video 1|0|hold";
    engine::Config::Set(kVideoKey, a[1]);
    return "";
}

std::string AnswerCommand(const engine::ScriptRunner::Args& a, std::ostream&) {
    if (!a.empty() && a[0] == "gift") return GiftCommand(a);
    if (!a.empty() && a[0] == "video") return VideoCommand(a);
    if (a.size() != 2 || a[0] != "answer") return "sdk answer RESULT";
    SdkAggregator* sdk = SdkAggregator::Current();
    if (!sdk) return "no engine runs";
    if (!sdk->Answer(a[1])) return "no rewarded video is waiting for an answer";
    return "";
}

std::optional<std::string> ExpectCalls(const engine::ScriptRunner::Args& a) {
    int expected = 0;
    if (a.size() != 2 || !engine::TryParseInt(a[1], expected)) return "expect sdk NAME COUNT";
    SdkAggregator* sdk = SdkAggregator::Current();
    if (!sdk) return "no engine runs";
    const int found = sdk->CountOf(a[0]);
    if (found == expected) return std::nullopt;
    return a[0] + " was called " + std::to_string(found) + " times";
}

[[maybe_unused]] const bool s_scripted = [] {
    engine::RegisterScriptExtension([](engine::ScriptRunner& runner) {
        runner.AddCommand("sdk",
                          {"sdk answer RESULT | sdk video 1|0|hold | sdk gift NUMBER TYPE MESSAGE",
                           "answers the rewarded video the SDK fake holds (sdk.video=hold; 0 is not watched), "
                           "sets the answer of later videos, or answers the pending redeem request a frame "
                           "later (with none pending the handler is called anyway)"},
                          AnswerCommand);
        runner.AddExpectation("sdk",
                              {"expect sdk NAME COUNT",
                               "the SDK fake got NAME (ShowRewardVideo, "
                               "ShowBigNative, HideBigNative) COUNT times"},
                              ExpectCalls);
    });
    return true;
}();

}  // namespace

SdkAggregator* SdkAggregator::Current() {
    engine::Engine* e = engine::Engine::CurrentOrNull();
    return e ? e->system<SdkAggregator>() : nullptr;
}

bool SdkAggregator::IsBigNativeAllowed() {
    const bool allowed = engine::Config::Get(kNativeKey) != "refused";
    Record("IsBigNativeAllowed", {allowed ? "true" : "false"});
    return allowed;
}

void SdkAggregator::ShowBigNative() {
    Record("ShowBigNative");
    m_nativeShown = true;
}

void SdkAggregator::HideBigNative() {
    Record("HideBigNative");
    m_nativeShown = false;
}

std::string SdkAggregator::GetMiGanCi() {
    Record("GetMiGanCi");
    return engine::Resources::LoadText("miganci").value_or("");
}

void SdkAggregator::ShowRewardVideo(VideoResult onResult) {
    const std::string answer = engine::Config::Get(kVideoKey);
    Record("ShowRewardVideo", {answer});
    if (answer == kHold) {
        m_held.push_back(std::move(onResult));
        return;
    }
    Deliver(std::move(onResult), answer);
}

bool SdkAggregator::Answer(const std::string& result) {
    if (m_held.empty()) return false;
    Record("Answer", {result});
    VideoResult onResult = std::move(m_held.front());
    m_held.pop_front();
    Deliver(std::move(onResult), result);
    return true;
}

void SdkAggregator::GetGift(const std::string& code) {
    (void)code;  // the fake checks no code, and a code is never recorded
    Record("GetGift");
    m_giftPending = true;
}

bool SdkAggregator::AnswerGift(const std::string& number, const std::string& type, const std::string& message) {
    const bool wasPending = m_giftPending;
    m_giftPending = false;
    Record("AnswerGift", {number, type, message});
    if (GiftResult onResult = m_giftHandler)
        engine::Engine::Current().PostMessage(
            [onResult = std::move(onResult), number, type, message] { onResult(number, type, message); });
    return wasPending;
}

int SdkAggregator::CountOf(const std::string& name) const {
    return static_cast<int>(
        std::count_if(m_calls.begin(), m_calls.end(), [&](const Call& c) { return c.name == name; }));
}

void SdkAggregator::Record(std::string name, std::vector<std::string> args) {
    m_calls.push_back({std::move(name), std::move(args), engine::Time::frameCount()});
}

void SdkAggregator::Deliver(VideoResult onResult, std::string result) {
    if (!onResult) return;
    engine::Engine::Current().PostMessage(
        [onResult = std::move(onResult), result = std::move(result)] { onResult(result); });
}

}  // namespace platform
