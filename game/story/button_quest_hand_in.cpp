// The hand-in of a quest row: what a cleared quest takes, the rewards it
// grants and the receipts the customer stories read.
#include <algorithm>
#include <array>

#include "engine/math/mathf.h"
#include "engine/text/text.h"
#include "game/dolls/doll_object.h"
#include "game/hall/inventory.h"
#include "game/items/customer_records.h"
#include "game/items/item_manager.h"
#include "game/story/button_quest.h"
#include "game/story/quest_manager.h"
#include "game/ui/main/ui_main.h"
#include "game/ui/main/ui_manager.h"
#include "game/ui/popups/popup_manager.h"

namespace {

using ItemInfoPtr = ItemManager::ItemInfoPtr;

// ClearQuest does not read the need columns for this quest; it removes one ordinary doll of the
// set below.
constexpr const char* kOneDollQuest = "MQuest_0032";
constexpr const char* kOneDollSet = "Doll_5";
// The sets and amounts of this quest come from the stored random items, paired by index, not from
// its need columns.
constexpr const char* kDollSetsQuest = "RQuest_0020";
// These quests only show their needs: the player keeps the items.
constexpr std::array<const char*, 3> kShowOnlyQuests = {"MQuest_0028", "MQuest_0029", "MQuest_0033"};
// Paid by the random drink's price: four times it, or one and a half times it per drink.
constexpr std::array<const char*, 2> kFourTimesPrice = {"RQuest_0001", "RQuest_0002"};
constexpr std::array<const char*, 5> kPricePerDrink = {"RQuest_0003", "RQuest_0004", "RQuest_0005", "RQuest_0006",
                                                       "RQuest_0007"};
// Upper bound for a single Heart entry; GetReward also writes the lowered number back to the row.
constexpr int kMaxHeartReward = 20;

template <size_t N>
bool Among(const std::array<const char*, N>& codes, const std::string& code) {
    return std::any_of(codes.begin(), codes.end(), [&](const char* c) { return code == c; });
}

const std::string& Entry(const TableList& list, size_t i) {
    // Static, because the function returns a reference that has to outlive the call. An index past
    // the end reads as an empty entry, so a name list shorter than its count list can be walked.
    static const std::string kEmpty;
    return i < list.size() ? list[i] : kEmpty;
}

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// Dolls are told apart because they are taken from the workshop shelves by set, not from the item
// count or the tray. A null item is no doll.
bool IsDoll(const ItemInfoPtr& info) { return info && info->m_strSubInfo == "spine"; }

Inventory* Tray() {
    UI_Main* main = UIManager::instance()->UI_MAIN();
    engine::GameObject* tray = main ? main->m_inventory.get() : nullptr;
    return tray ? tray->GetComponent<Inventory>() : nullptr;
}

// Tells the caller where the items came from; only Tray leads to receipts.
enum class Source { None, Owned, Tray };

// n of an item, all from the player's items or else all from the tray, never
// partly from each; nothing when neither holds n.
Source Take(const ItemInfoPtr& info, int n, const std::string& code) {
    if (!info) return Source::None;
    if (n <= 0) {
        engine::Debug::Log("ButtonQuest: " + code + " asks " + std::to_string(n) + " of " + info->m_strVariableName +
                           "; nothing taken");
        return Source::None;
    }
    // Owned items win when they cover n alone. With n = 3, 2 owned and 5 in the tray, all three
    // come from the tray and the owned two stay; with 2 owned and 2 in the tray nothing is taken.
    if (info->m_iItemCount >= n) {
        ItemManager::instance()->Remove_Item(info, n);
        return Source::Owned;
    }
    Inventory* tray = Tray();
    if (!tray || tray->Get_InventoryItemCount(info->m_iItemCode) < n) return Source::None;
    // The whole amount was checked above, so this loop does not start on a tray that holds too
    // few.
    for (int i = 0; i < n; ++i) tray->Remove_Inventory(info->m_iItemCode);
    return Source::Tray;
}

// n ordinary dolls of a set, only when the shelves hold them all: a need the
// shelves cannot meet takes no doll.
void TakeDolls(int setCode, int n, const std::string& code) {
    DollShelf* shelf = DollShelf::OfWorkshop();
    if (!shelf || n <= 0) return;
    // The count and the removal below pass the same flag, so the check covers exactly the kind of
    // doll that is removed.
    if (shelf->Get_DollCount(setCode, false) < n) {
        engine::Debug::Log("ButtonQuest: " + code + " takes no doll of set " + std::to_string(setCode) +
                           " (fewer than " + std::to_string(n) + " on the shelves)");
        return;
    }
    for (int i = 0; i < n; ++i) shelf->Remove_Doll(setCode, false);
}

}  // namespace

// ---- the hand-in --------------------------------------------------------------------

void ButtonQuest::ClearQuest() {
    // One of four paths runs: two quests picked by code, the repeat quests, and the rest. Each
    // entry is settled on its own, so one that cannot be met does not hold back the others.
    if (!m_data) return;
    ItemManager* items = ItemManager::instance();
    QuestManager* quests = QuestManager::instance();
    // Items taken from the tray were handed to the quest's owner.
    auto take = [&](const ItemInfoPtr& info, int n) {
        if (Take(info, n, m_code) != Source::Tray) return;
        // Two receipts are filed for the same tray items, one for the story and one for the chat
        // requirements, each with the full n.
        Set_RequiretInfo(TextOf(m_data->Owner()), info->m_strVariableName, "", n);
        Set_RequiretInfo(TextOf(m_data->Owner()), info->m_strVariableName, "Chat", n);
    };

    if (m_code == kOneDollQuest) {
        if (ItemInfoPtr set = items->Get_ItemInfo(kOneDollSet))
            if (DollShelf* shelf = DollShelf::OfWorkshop()) shelf->Remove_Doll(set->m_iItemCode, false);
        return;
    }
    if (m_code == kDollSetsQuest) {
        const std::vector<int> sets = quests->Get_RandomItemCodes(m_code);
        const std::vector<int> counts = quests->Get_RandomItemCounts(m_code);
        // Ordinary dolls only, as the clear check counts them.
        for (size_t k = 0; k < std::min(sets.size(), counts.size()); ++k) TakeDolls(sets[k], counts[k], m_code);
        return;
    }
    const TableList& names = m_data->Needitem();
    const TableList& counts = m_data->Needitemcount();
    const std::vector<std::string> repeats = quests->Get_QuestCode_Kind("RepeatQuest");
    if (std::find(repeats.begin(), repeats.end(), m_code) != repeats.end()) {
        const int randomCode = quests->Get_RandomItemCode(m_code);
        const int randomCount = quests->Get_RandomItemCount(m_code);
        // Stays null when no random item is stored; take then does nothing with it.
        const ItemInfoPtr random = randomCode > 0 ? items->Get_ItemInfo(randomCode) : nullptr;
        for (size_t i = 0; i < counts.size(); ++i) {
            const std::string& name = Entry(names, i);
            // Either marker means the entry asks for the random item in its own stored amount, so
            // the count column is not read as a number here.
            if (Contains(counts[i], "잔") || Contains(name, "완성차")) {
                take(random, randomCount);
                continue;
            }
            const int n = QuestManager::NeedCount(counts[i], m_code);
            // The amount now comes from the row, and a stored random code replaces the named item.
            // A count of "3" with random code 120 takes three of item 120, whatever name the row
            // gives; without a random code the name decides.
            if (randomCode < 1) {
                const ItemInfoPtr info = items->Get_ItemInfo(name);
                if (IsDoll(info))
                    TakeDolls(info->m_iItemCode, n, m_code);
                else
                    take(info, n);
            } else if (IsDoll(random)) {
                TakeDolls(randomCode, n, m_code);
            } else {
                take(random, n);
            }
        }
        return;
    }
    for (size_t i = 0; i < counts.size(); ++i) {
        const ItemInfoPtr info = items->Get_ItemInfo(Entry(names, i));
        if (counts[i].empty() || !info) continue;
        // Tested only once an entry has a count and a known item, and it ends the whole hand-in,
        // so no entry of these quests is taken.
        if (Among(kShowOnlyQuests, m_code)) return;
        const int n = QuestManager::NeedCount(counts[i], m_code);
        if (IsDoll(info))
            TakeDolls(info->m_iItemCode, n, m_code);
        else
            take(info, n);
    }
}

// ---- the rewards ----------------------------------------------------------------------

void ButtonQuest::GetReward() {
    if (!m_data) return;
    // The final daily quest is paid by the roulette alone: its reward columns are not read and the
    // method ends before the refresh.
    if (m_code == QuestManager::kFinalDaily) {
        PopupManager::instance()->Init_RandomRoullet(nullptr);
        return;
    }
    ItemManager* items = ItemManager::instance();
    QuestManager* quests = QuestManager::instance();
    const TableList& gains = m_data->Gainitem();
    // A copy, because the loop rewrites entries that are empty or too high; it is stored back in
    // the row at the end.
    TableList counts = m_data->Gainitemcount();
    // A missing count reads "1"; the counts the row has keep their amounts.
    if (counts.size() < gains.size()) counts.resize(gains.size(), "1");
    for (size_t i = 0; i < gains.size(); ++i) {
        const std::string& gain = gains[i];
        std::string& count = counts[i];
        if (gain.empty()) continue;
        // This marker means a payment in dollars worked out from the drink's price; the gain's
        // name is not looked up.
        if (Contains(count, "완성")) {
            // The engine's stored random item; the one the row was given when none is stored.
            int code = quests->Get_RandomItemCode(m_code);
            if (code < 1) code = m_randItemCode;
            const ItemInfoPtr drink = code > 0 ? items->Get_ItemInfo(code) : nullptr;
            const float price = drink ? static_cast<float>(drink->m_iPriceDollar) : 0.0f;
            int amount = 0;
            // For a price of 50, the first group pays 50 * 4 = 200, and the second pays 50 * 1.5 *
            // 3 = 225 for three drinks.
            if (Among(kFourTimesPrice, m_code))
                amount = engine::FloatToInt(price * 4.0f);
            else if (Among(kPricePerDrink, m_code))
                amount = engine::FloatToInt(price * 1.5f * static_cast<float>(quests->Get_RandomItemCount(m_code)));
            // A missing drink, or a quest in neither group, leaves the amount at 0 and is passed
            // over without touching money or achievement.
            if (amount <= 0) continue;
            // The sum stops at the 32-bit limit instead of wrapping to a negative balance.
            items->SetDollar(engine::SaturatingAdd32(items->Dollar(), amount));
            items->Dollar_Achivement(amount);
            continue;
        }
        if (count.empty()) count = "1";
        int n = QuestManager::NeedCount(count, m_code);
        // Only the achievement is booked here; the dollars themselves are granted through Add_Item
        // below, like other items.
        if (gain == "Dollar") items->Dollar_Achivement(n);
        // A Heart reward of 35 becomes 20 in both the grant and the text. count refers into the
        // copied list, so the change reaches the row.
        if (gain == "Heart" && n >= kMaxHeartReward) {
            n = kMaxHeartReward;
            count = std::to_string(kMaxHeartReward);
        }
        const ItemInfoPtr info = items->Get_ItemInfo(gain);
        if (!info) continue;
        if (n <= 0) {
            engine::Debug::LogWarning("ButtonQuest: " + m_code + " rewards " + count + " of " + gain +
                                      "; nothing granted");
            continue;
        }
        // n is above 0 here, so the conversion to unsigned cannot turn a negative amount into a
        // huge one.
        items->Add_Item(info, static_cast<uint32_t>(n));
    }
    // From here on the row holds "1" where a count was empty or missing, and the capped Heart
    // amount.
    m_data->Gainitemcount(std::move(counts));
    UIManager::instance()->Refresh();
}

std::vector<int> ButtonQuest::GetRewardItemCode() const {
    std::vector<int> codes;
    if (!m_data) return codes;
    for (const std::string& gain : m_data->Gainitem()) {
        const ItemInfoPtr info = gain.empty() ? nullptr : ItemManager::instance()->Get_ItemInfo(gain);
        // A blank or unknown gain still adds a 0, so positions match the row's gain list: a known
        // item, a blank and an unknown name give its code, 0, 0.
        codes.push_back(info && info->m_iItemCode > 0 ? info->m_iItemCode : 0);
    }
    return codes;
}

// ---- receipts ---------------------------------------------------------------------------

void ButtonQuest::Set_RequiretInfo(const std::string& customer, const std::string& itemName, const std::string& key,
                                   int count) {
    // The record keeping lives in customer_records; being static, this can be called without a
    // quest row.
    customer_records::AddReceipt(customer, itemName, key, count);
}

void ButtonQuest::Save_CustomerItemInfo(const std::string& customer, const std::string& name, const std::string& suffix,
                                        int count) {
    customer_records::Add(customer, name, suffix, count);
}
