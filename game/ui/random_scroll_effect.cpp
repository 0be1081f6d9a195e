/*
 * Keeps the latest request and hands the blocker's button back at once. Each way in replaces the
 * whole previous request and ends in Spin, which counts the call.
 */
#include "game/ui/random_scroll_effect.h"

#include "game/ui/popup_manager.h"

ENGINE_REGISTER(RandomScrollEffect) {}

void RandomScrollEffect::Init_RandomEffect(const RowList<RandomRewardData>& rows, Click_Func onReward) {
    m_rows = rows;
    // Clearing the codes and counts keeps an earlier code request from being read beside the new
    // rows.
    m_itemCodes.clear();
    m_counts.clear();
    m_onReward = std::move(onReward);
    Spin();
}

void RandomScrollEffect::Init_RandomEffect(const std::vector<int>& itemCodes, Click_Func onReward) {
    // Each code gets a count of 1, so three codes go on with counts 1, 1, 1.
    Init_RandomEffect(itemCodes, std::vector<int>(itemCodes.size(), 1), std::move(onReward));
}

void RandomScrollEffect::Init_RandomEffect(const std::vector<int>& itemCodes, const std::vector<int>& counts,
                                           Click_Func onReward) {
    m_rows.clear();
    m_itemCodes = itemCodes;
    m_counts = counts;
    m_onReward = std::move(onReward);
    Spin();
}

void RandomScrollEffect::Spin() {
    ++m_calls;
    engine::Debug::Log("RandomScrollEffect: no roulette yet; nothing is granted");
    // Nothing spins, so nothing would give the blocker back.
    PopupManager::instance()->TurnOnButton_RightBox();
}
