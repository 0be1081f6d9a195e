#pragma once
// The reward roulette. Stand-in: it keeps what it was asked to spin and hands
// the blocker's button back, so a tap closes the screen; it grants nothing.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "game/core/tables/popup_rows.h"

// TODO(items): the strips, the spin, the pick and the grant (through
// StoreManager::Pack_DollItems or ItemManager::Add_Item) come with the reward
// effects.
class RandomScrollEffect : public engine::Component {
    ENGINE_COMPONENT(RandomScrollEffect, engine::Component)
public:
    // Receives the item code of the reward.
    using Click_Func = std::function<void(int itemCode)>;

    void Init_RandomEffect(const RowList<RandomRewardData>& rows, Click_Func onReward);
    void Init_RandomEffect(const std::vector<int>& itemCodes, Click_Func onReward);
    void Init_RandomEffect(const std::vector<int>& itemCodes, const std::vector<int>& counts, Click_Func onReward);

    // What the last call was given.
    const RowList<RandomRewardData>& Rows() const { return m_rows; }
    const std::vector<int>& ItemCodes() const { return m_itemCodes; }
    int CallCount() const { return m_calls; }

private:
    void Spin();
    RowList<RandomRewardData> m_rows;
    std::vector<int> m_itemCodes, m_counts;
    Click_Func m_onReward;
    int m_calls = 0;
};
