/*
 * Spins a strip of item icons and hands out the item it stops on. Table rows and plain item codes
 * are both checked into Place values, repeated to fill a fixed number of places and passed to
 * Start, which settles the reward before anything moves. Update then eases the strip from m_startX
 * to the mirrored -m_startX, and Stop runs the callback, opens the reward popup, grants the item
 * unless the spin is display-only, and switches the object off. m_isStart lets Update move the
 * strip; m_isFirst limits Stop to one run per start.
 */
#include "game/ui/popups/random_scroll_effect.h"

#include "engine/math/mathf.h"
#include "engine/math/random.h"
#include "engine/text/text.h"
#include "game/core/provided.h"
#include "game/items/item_manager.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/popups/reward_services.h"
#include "game/ui/widgets/item_ui.h"
#include "game/ui/widgets/screen_services.h"

ENGINE_REGISTER(RandomScrollItems) {}

ENGINE_REGISTER(RandomScrollEffect) {
    t.Field("m_itemsRoot", &RandomScrollEffect::m_itemsRoot);
    t.Field("m_dummys", &RandomScrollEffect::m_dummys);
    t.Field("m_itemGroups", &RandomScrollEffect::m_itemGroups);
    t.Field("m_isStart", &RandomScrollEffect::m_isStart, false);
    t.Field("m_isFirst", &RandomScrollEffect::m_isFirst, false);
    t.Field("m_startX", &RandomScrollEffect::m_startX, false);
    t.Field("m_rewardCode", &RandomScrollEffect::m_rewardCode, false);
    t.Field("m_rewardCount", &RandomScrollEffect::m_rewardCount, false);
    t.Field("m_isQuest", &RandomScrollEffect::m_isQuest, false);
    t.Field("m_isDisplayOnly", &RandomScrollEffect::m_isDisplayOnly, false);
}

namespace {
constexpr int kQuestSeasonPoints = 2;

bool IsRegistryItem(int code) { return ItemManager::instance()->Get_ItemInfo(code) != nullptr; }

void Warn(const std::string& what) { engine::Debug::LogWarning("RandomScrollEffect: " + what); }
}  // namespace

void RandomScrollItems::Init_Items(const std::vector<RouletteEntry>& entries) {
    size_t i = 0;
    // A child without an Item_UI is passed over and uses up no entry. Icons beyond the last entry
    // keep what they showed before.
    for (engine::Transform* child : transform()->children()) {
        if (i >= entries.size()) break;
        if (auto* icon = child->gameObject()->GetComponent<Item_UI>()) {
            icon->Init_roulette(entries[i].code, entries[i].count);
            ++i;
        }
    }
}

// ---- checks ------------------------------------------------------------------------------------

std::optional<std::pair<int, int>> RandomScrollEffect::ParseCount(const std::string& cell) {
    // A single number is a fixed count and two numbers are a range: "3" gives (3, 3) and "2,5"
    // gives (2, 5). "5,2", "0", "1,2,3" and text that is no number give nullopt, so a returned
    // pair holds 1 <= first <= second <= kMaxCount.
    const std::vector<std::string> parts = engine::Split(cell, ',');
    int a = 0, b = 0;
    if (parts.size() == 1 && engine::TryParseInt(parts[0], a)) b = a;
    else if (parts.size() != 2 || !engine::TryParseInt(parts[0], a) || !engine::TryParseInt(parts[1], b))
        return std::nullopt;
    if (a < 1 || a > b || b > kMaxCount) return std::nullopt;
    return std::make_pair(a, b);
}

// Repeats the valid entries in order until the places are full: 3 entries over 5 places give 0, 1,
// 2, 0, 1. With no entry the result stays empty, which also avoids a modulo by zero and is what
// Start tests for.
std::vector<size_t> RandomScrollEffect::FillPlaces(size_t valid, size_t places) {
    std::vector<size_t> out;
    if (valid == 0) return out;
    for (size_t i = 0; i < places; ++i) out.push_back(i % valid);
    return out;
}

int RandomScrollEffect::Draw(const std::pair<int, int>& count) {
    // Range is half-open: b + 1 makes "a,b" inclusive.
    return count.first == count.second ? count.first : engine::Random::Range(count.first, count.second + 1);
}

// ---- starts --------------------------------------------------------------------------------------

void RandomScrollEffect::Awake() {
    // The strip's position in the scene is the start of every spin, and its mirror image is the
    // end.
    if (engine::Transform* strip = m_itemsRoot.get()) m_startX = strip->localPosition().x;
}

void RandomScrollEffect::Init_RandomEffect(const RowList<RandomRewardData>& rows, Click_Func onReward) {
    std::vector<Place> valid;
    for (const auto& row : rows) {
        int code = 0;
        const std::string& item = TextOf(row->Giveitem());
        const std::string& cell = TextOf(row->Giveitemcount());
        const std::optional<std::pair<int, int>> count = ParseCount(cell);
        if (!engine::TryParseInt(item, code) || !IsRegistryItem(code) || !count) {
            Warn("reward row \"" + TextOf(row->Code()) + "\" (item \"" + item + "\", count \"" + cell +
                 "\") is no item with a count from 1 to 9999; it is left out");
            continue;
        }
        valid.push_back({code, *count});
    }
    std::vector<Place> places;
    // With two valid rows A and B the five places become A, B, A, B, A, so a short list still
    // fills the strip.
    for (size_t i : FillPlaces(valid.size(), kRowPlaces)) places.push_back(valid[i]);
    Start(places, true, std::move(onReward), false);
}

void RandomScrollEffect::Init_RandomEffect(const std::vector<int>& itemCodes, Click_Func onReward, bool displayOnly) {
    Init_RandomEffect(itemCodes, std::vector<int>(itemCodes.size(), 1), std::move(onReward), displayOnly);
}

void RandomScrollEffect::Init_RandomEffect(const std::vector<int>& itemCodes, const std::vector<int>& counts,
                                           Click_Func onReward, bool displayOnly) {
    if (itemCodes.size() != counts.size())
        Warn(std::to_string(itemCodes.size()) + " codes but " + std::to_string(counts.size()) +
             " counts; only the pairs are used");
    std::vector<Place> valid;
    for (size_t i = 0; i < itemCodes.size() && i < counts.size(); ++i) {
        if (!IsRegistryItem(itemCodes[i]) || counts[i] < 1 || counts[i] > kMaxCount) {
            Warn("entry " + std::to_string(i) + " (item " + std::to_string(itemCodes[i]) + ", count " +
                 std::to_string(counts[i]) + ") is no item with a count from 1 to 9999; it is left out");
            continue;
        }
        // Equal ends make Draw return exactly this count.
        valid.push_back({itemCodes[i], {counts[i], counts[i]}});
    }
    std::vector<Place> places;
    for (size_t i : FillPlaces(valid.size(), kCodePlaces)) places.push_back(valid[i]);
    Start(places, false, std::move(onReward), displayOnly);
}

// Ends a start that has no entry to show: the callback is not run and nothing is granted.
void RandomScrollEffect::Nothing(const char* why) {
    Warn(std::string(why) + "; the roulette is not shown");
    m_isStart = false;
    gameObject()->SetActive(false);
    // The popup layer turned the blocker's button off for the spin.
    PopupManager::instance()->TurnOnButton_RightBox();
}

void RandomScrollEffect::Start(const std::vector<Place>& places, bool isQuest, Click_Func onReward, bool displayOnly) {
    if (places.empty()) {
        Nothing(isQuest ? "no reward row can be shown" : "no reward entry can be shown");
        return;
    }
    // Must come before SetStripX, because the first switch-on runs Awake, which records m_startX.
    gameObject()->SetActive(true);
    m_isStart = false;
    m_isFirst = true;
    m_isQuest = isQuest;
    m_isDisplayOnly = displayOnly;
    SetStripX(m_startX);
    auto entry = [&](size_t i) { return RouletteEntry{places[i].code, Draw(places[i].count)}; };
    const size_t reward = isQuest ? kRewardRow : kRewardCode;
    // The reward is the item at a fixed place, so chance lies in the order of the list that was
    // passed in.
    m_rewardCode = places[reward].code;
    m_rewardCount = Draw(places[reward].count);
    // Quest rows: the dummies show places 2, 3, 4 and every group the five
    // places. Codes: the dummies 0, 1, 2 and the groups 3-7, 8-12, 13-17, 18-22.
    const size_t firstDummy = isQuest ? kRewardRow : 0;
    for (size_t d = 0; d < m_dummys.size(); ++d)
        if (Item_UI* icon = m_dummys[d].get()) {
            const RouletteEntry e = entry((firstDummy + d) % places.size());
            icon->Init_roulette(e.code, e.count);
        }
    for (size_t g = 0; g < m_itemGroups.size(); ++g) {
        RandomScrollItems* group = m_itemGroups[g].get();
        if (!group) continue;
        std::vector<RouletteEntry> entries;
        // With three dummies, group 1 of a code spin starts at 3 + 1 * 5 = 8. The modulo below
        // wraps round when the scene has more icons than there are places.
        const size_t first = isQuest ? 0 : m_dummys.size() + g * kRowPlaces;
        for (size_t i = 0; i < kRowPlaces; ++i) entries.push_back(entry((first + i) % places.size()));
        group->Init_Items(entries);
    }
    m_isStart = true;
    m_endFunc = std::move(onReward);
}

// ---- the slide and the stop ---------------------------------------------------------------------

void RandomScrollEffect::SetStripX(float x) {
    engine::Transform* strip = m_itemsRoot.get();
    if (!strip) return;
    engine::Vector3 p = strip->localPosition();
    p.x = x;
    strip->SetLocalPosition(p);
}

void RandomScrollEffect::Update() {
    if (!m_isStart) return;
    engine::Transform* strip = m_itemsRoot.get();
    // Without a strip the position counts as already at the end, so the remaining distance is 0
    // and the reward does not wait for a slide.
    const float x = strip ? strip->localPosition().x : -m_startX;
    // Each frame covers a share of the distance left, so the strip slows down as it nears the end.
    // From 1000 towards -1000 with a share of 0.1 it goes to 800, then 620.
    const float next = engine::Lerp(x, -m_startX, engine::Time::deltaTime() * kSlideRate);
    SetStripX(next);
    // The sum is the distance left: with m_startX = 1000 and next = -990 it is 10. The test fits a
    // slide to the left, from a positive m_startX. The easing only creeps up on its target, so
    // Stop sets the exact end position.
    if (next + m_startX < kStopDistance && m_isFirst) Stop();
}

void RandomScrollEffect::Stop() {
    // One grant per start, whatever happens in the callbacks below.
    m_isFirst = false;
    PopupManager* popups = PopupManager::instance();
    popups->TurnOnButton_RightBox();
    // The callback gets the item code but not the count, and runs before the item is granted.
    if (m_endFunc) m_endFunc(m_rewardCode);
    if (m_isQuest) {
        popups->Initiate_GettingPopup(popups->GetOutputContext("system_0247"), popups->GetOutputContext("system_0171"),
                                      m_rewardCode, PopupNotice::POPUP_TYPE::NORMAL);
        Provided<RewardOnline>::Get().Get_Star_forPopup(kQuestSeasonPoints);
    } else {
        popups->Initiate_GettingPopup(popups->GetOutputContext("system_0021"), popups->GetOutputContext("system_0022"),
                                      m_rewardCode, PopupNotice::POPUP_TYPE::NORMAL);
    }
    if (!m_isDisplayOnly) Grant();
    Provided<HubScreen>::Get().Refresh();
    m_isStart = false;
    SetStripX(-m_startX);
    gameObject()->SetActive(false);
    Provided<HubScreen>::Get().Refresh();
}

void RandomScrollEffect::Grant() {
    // A true result means the shop has dealt with the reward, so adding the item as well would
    // grant it twice. The count is at least 1 by now, so the cast to unsigned below cannot wrap.
    if (Provided<RewardShop>::Get().Pack_DollItems(m_rewardCode, m_rewardCount)) return;
    if (!ItemManager::instance()->Add_Item(m_rewardCode, static_cast<uint32_t>(m_rewardCount)))
        Warn("the reward " + std::to_string(m_rewardCode) + " could not be granted");
}
