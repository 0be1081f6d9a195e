// The script commands that steer the SDK fake: answers to what it holds,
// stray and replayed callbacks, and a look at its ledger.
#include <ostream>

#include "engine/core/harness.h"
#include "engine/text/text.h"
#include "platform/sdk_aggregator.h"

namespace platform {
namespace {

using Args = engine::ScriptRunner::Args;

// Shown as the command's syntax and returned by SdkCommand for a verb it does not take, so a new
// verb belongs both here and in that dispatch.
constexpr const char* kUsage =
    "sdk answer RESULT | sdk video 1|0|hold|none | sdk inter ready|none | sdk gift NUMBER TYPE MESSAGE | "
    "sdk login ok|fail | sdk logout | sdk switch | sdk pay CODE [PRODUCT [ORDER]] | sdk replay video|pay | "
    "sdk ledger";

// Compares text exactly, case included: "OK" does not match "ok".
bool OneOf(const std::string& value, std::initializer_list<const char*> allowed) {
    for (const char* a : allowed)
        if (value == a) return true;
    return false;
}

// A setting every later call reads, as its --set would at start.
std::string SettingCommand(const Args& a, const char* key, std::initializer_list<const char*> allowed,
                           const std::string& usage) {
    // Checked before anything is stored, so a mistyped value leaves the setting as it was. The
    // verb itself is a[0], hence two words for one value.
    if (a.size() != 2 || !OneOf(a[1], allowed)) return usage;
    engine::Config::Set(key, a[1]);
    return "";
}

// RESULT goes through as typed, without a list of allowed values. With no placement waiting the
// script gets an error here, while gift, login and pay report nothing in that case.
std::string Answer(SdkAggregator& sdk, const Args& a) {
    if (a.size() != 2) return "sdk answer RESULT";
    if (!sdk.Answer(a[1])) return "no rewarded video is waiting for an answer";
    return "";
}

std::string Gift(SdkAggregator& sdk, const Args& a) {
    if (a.size() != 4) return "sdk gift NUMBER TYPE MESSAGE";
    // The result is dropped on purpose: false only says that no request was pending, and the
    // answer is delivered either way.
    sdk.AnswerGift(a[1], a[2], a[3]);
    return "";
}

std::string LoginAnswer(SdkAggregator& sdk, const Args& a) {
    if (a.size() != 2 || !OneOf(a[1], {"ok", "fail"})) return "sdk login ok|fail";
    sdk.AnswerLogin(a[1] == "ok");
    return "";
}

// Missing trailing words become empty strings, which AnswerPay fills in itself. "sdk pay 0 gold"
// arrives as {"pay", "0", "gold"}: code 0, product "gold", and an empty order that becomes a new
// order id.
std::string PayAnswer(SdkAggregator& sdk, const Args& a) {
    int code = 0;
    // The size test must stay first, since it keeps a[1] from being read when no code was given.
    if (a.size() < 2 || a.size() > 4 || !engine::TryParseInt(a[1], code)) return "sdk pay CODE [PRODUCT [ORDER]]";
    sdk.AnswerPay(code, a.size() > 2 ? a[2] : "", a.size() > 3 ? a[3] : "");
    return "";
}

std::string Replay(SdkAggregator& sdk, const Args& a) {
    if (a.size() != 2 || !OneOf(a[1], {"video", "pay"})) return "sdk replay video|pay";
    const bool replayed = a[1] == "video" ? sdk.ReplayVideo() : sdk.ReplayPay();
    return replayed ? "" : "the SDK fake has sent no " + a[1] + " answer yet";
}

// An empty return means the command was carried out; other text is the complaint handed back to
// the script. Only the ledger verb writes to `out`.
std::string SdkCommand(const Args& a, std::ostream& out) {
    const std::string verb = a.empty() ? "" : a[0];
    if (verb == "video") return SettingCommand(a, "sdk.video", {"1", "0", "hold", "none"}, "sdk video 1|0|hold|none");
    if (verb == "inter") return SettingCommand(a, "sdk.inter", {"ready", "none"}, "sdk inter ready|none");
    // Fetched after the two setting verbs, which therefore work before an engine exists; the verbs
    // below need its fake.
    SdkAggregator* sdk = SdkAggregator::Current();
    if (!sdk) return "no engine runs";
    if (verb == "answer") return Answer(*sdk, a);
    if (verb == "gift") return Gift(*sdk, a);
    if (verb == "login") return LoginAnswer(*sdk, a);
    if (verb == "pay") return PayAnswer(*sdk, a);
    if (verb == "replay") return Replay(*sdk, a);
    // The word count is part of the condition, so "sdk logout now" matches no branch and falls
    // through to the usage text.
    if (verb == "logout" && a.size() == 1) {
        sdk->Logout();
        return "";
    }
    if (verb == "switch" && a.size() == 1) {
        sdk->SwitchAccount();
        return "";
    }
    if (verb == "ledger" && a.size() == 1) {
        out << sdk->LedgerJson() << "\n";
        return "";
    }
    return kUsage;
}

// Here a[0] is already the call's name, not a verb. No value means the expectation holds; text
// says why it failed. The count must match exactly: "expect sdk Pay 1" after two payments gives
// "Pay was called 2 times", and a count of 0 checks that a call was not made.
std::optional<std::string> ExpectCalls(const Args& a) {
    int expected = 0;
    if (a.size() != 2 || !engine::TryParseInt(a[1], expected)) return "expect sdk NAME COUNT";
    SdkAggregator* sdk = SdkAggregator::Current();
    if (!sdk) return "no engine runs";
    const int found = sdk->CountOf(a[0]);
    if (found == expected) return std::nullopt;
    return a[0] + " was called " + std::to_string(found) + " times";
}

// The initializer runs during static initialization and exists for its side effect; the bool only
// gives it a place to run. Nothing in this file is visible to other files, so a build that puts it
// in a static library must force the object in, or the commands are not registered.
[[maybe_unused]] const bool s_scripted = [] {
    engine::RegisterScriptExtension([](engine::ScriptRunner& runner) {
        runner.AddCommand(
            "sdk",
            {kUsage,
             "steers the SDK fake: answers the held rewarded video (0 is not watched), sets the answer of "
             "later videos and whether an interstitial is ready, answers the redeem request, the login or the "
             "payment a frame later (with none waiting the answer goes out anyway, as a stray callback), logs "
             "out or switches the account, sends the last video or pay answer again as a replayed callback, "
             "or prints its ledger of unconfirmed rewards and orders as one line of JSON"},
            SdkCommand);
        runner.AddExpectation("sdk",
                              {"expect sdk NAME COUNT",
                               "the SDK fake got the call NAME (as SDKManager names it: ShowReward, Pay, "
                               "Login, ShowInters, ShowBigNative, GetGift, Exit, ...) COUNT times"},
                              ExpectCalls);
    });
    return true;
}();

}  // namespace
}  // namespace platform
