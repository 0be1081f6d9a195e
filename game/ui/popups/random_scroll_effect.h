#pragma once
// The reward roulette: a strip of item icons that slides quickly and slows to
// a stop; at the stop the reward is granted once and shown on the
// acquisition card. The popup layer starts it with the blocker's button off;
// the stop turns it back on.
//
// The roulette trusts its input only so far: a row or an entry counts only
// with an item of the registry and a count "n" or "a,b" (1 <= a <= b <= 9999);
// others are logged and dropped. Fewer entries than places are repeated in
// order; with none nothing is shown, the blocker's button comes back on and
// a log line says why.
#include <functional>
#include <vector>

#include "engine/core/engine.h"
#include "game/core/tables/popup_rows.h"

class Item_UI;

// One icon's entry: an item code and its count.
struct RouletteEntry {
    int code = 0;
    int count = 1;
};

// A group of the strip: its child icons, in child order, show one entry each.
class RandomScrollItems : public engine::Component {
    ENGINE_COMPONENT(RandomScrollItems, engine::Component)
public:
    // Icons beyond the entries are left as they are.
    void Init_Items(const std::vector<RouletteEntry>& entries);
};

class RandomScrollEffect : public engine::Component {
    ENGINE_COMPONENT(RandomScrollEffect, engine::Component)
public:
    // Receives the item code of the reward.
    using Click_Func = std::function<void(int itemCode)>;
    static constexpr size_t kRowPlaces = 5;
    static constexpr size_t kCodePlaces = 23;
    static constexpr size_t kRewardRow = 2;
    static constexpr size_t kRewardCode = 20;
    static constexpr float kStopDistance = 10.0f;
    static constexpr float kSlideRate = 1.5f;
    static constexpr int kMaxCount = 9999;

    // Quest rewards from random-reward rows: the reward is the third place.
    void Init_RandomEffect(const RowList<RandomRewardData>& rows, Click_Func onReward);
    // 23 codes, one of each; the reward is the code at index 20. With
    // displayOnly the caller has granted and saved already: the stop grants
    // nothing.
    void Init_RandomEffect(const std::vector<int>& itemCodes, Click_Func onReward, bool displayOnly = false);
    void Init_RandomEffect(const std::vector<int>& itemCodes, const std::vector<int>& counts, Click_Func onReward,
                           bool displayOnly = false);

    // A count cell: "n" or "a,b" drawn inclusively; none when it does not read
    // or lies outside 1..9999.
    static std::optional<std::pair<int, int>> ParseCount(const std::string& cell);
    // The valid entries repeated in order to fill `places`; empty without one.
    static std::vector<size_t> FillPlaces(size_t valid, size_t places);

    // What the last start was given, after checking.
    int RewardCode() const { return m_rewardCode; }
    int RewardCount() const { return m_rewardCount; }
    bool IsSpinning() const { return m_isStart; }

    engine::Handle<engine::Transform> m_itemsRoot;
    std::vector<engine::Handle<Item_UI>> m_dummys;
    std::vector<engine::Handle<RandomScrollItems>> m_itemGroups;
    bool m_isStart = false;
    bool m_isFirst = false;
    float m_startX = 0.0f;
    int m_rewardCode = 0;
    int m_rewardCount = 0;
    bool m_isQuest = false;
    bool m_isDisplayOnly = false;
    Click_Func m_endFunc;

public:  // life cycle
    void Awake() override;
    void Update() override;

private:
    struct Place {
        int code;
        std::pair<int, int> count;
    };
    void Start(const std::vector<Place>& places, bool isQuest, Click_Func onReward, bool displayOnly);
    void Nothing(const char* why);
    static int Draw(const std::pair<int, int>& count);
    void SetStripX(float x);
    void Stop();
    void Grant();
};
