#pragma once
// The SDK aggregator's glue: rewarded videos and the large native ad. The
// component lives on its own object "SDKManager", made on first use and kept
// across scene loads. In this edition the aggregator is the platform's fake
// (platform/sdk_aggregator.h), whose answers arrive in a later frame.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"

class SDKManager : public engine::Component {
    ENGINE_COMPONENT(SDKManager, engine::Component)
public:
    using Func = std::function<void()>;
    static constexpr const char* kVideoCountKey = "videoCount";
    static constexpr const char* kAdSkipItem = "item_AdSkip1";

    // The facade; creates its object on first use.
    static SDKManager* Instance();

    // The large native ad, when the aggregator allows one now. Neither needs
    // the facade's object, so a popup switched off while the scene goes
    // away never makes one.
    static void ShowBigNative();
    static void HideBigNative();

    // With an ad-skip ticket: spends one, tells how many are left and runs
    // onSuccess at once. Otherwise plays a video; a watched one ("1") runs
    // onSuccess and counts in "videoCount"; any other answer, or no
    // aggregator, runs onNotWatched when given.
    void Show_Reward_Ad(Func onSuccess, Func onNotWatched = {});

    // TODO(shop): logins, payments, interstitials, redeem codes and the cloud
    // archive come with the shop.

    // The aggregator's blocked-word list split at "\r\n" (one debug line a call).
    static std::vector<std::string> MiGanCiLines();
    // True when one line equals the whole text, case and blanks counting.
    static bool GetMiGanCi(const std::string& text);

public:  // life cycle
    void Awake() override;
};
