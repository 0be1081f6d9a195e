// The doll repair page on scene "Main", played through its widgets: which
// dolls the doll list offers and what each needs by its hp, the cost in
// 64 bits, a shelf doll mended, repair items sewn into set dolls (with and
// without a special thread of the set's tint), and the refusals that take
// nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "game/dolls/area_doll.h"
#include "game/dolls/doll_object.h"
#include "game/dolls/select_scroll_doll_fix.h"
#include "game/dolls/ui_doll.h"
#include "game/dolls/ui_doll_fix.h"
#include "game/dolls/ui_doll_make.h"
#include "game/items/item_manager.h"
#include "game/items/save_manager.h"
#include "game/ui/main/ui_manager.h"
#include "tests/ui/main/main_scene_test.h"

namespace {

constexpr const char* kFix = "Canvas/UI_Doll/UI_DollFix";
// The three path constants are initialised in the order they are declared, and kEntries is built
// from kList, so this one must stay above it.
const std::string kList = std::string(kFix) + "/DollList";
const std::string kEntries = kList + "/Viewport/Content/";

// The pointer leads to the game's own item record, not to a test copy: later tests change a price,
// a tint or a name through it. An unknown name is recorded as a failure, yet the empty pointer is
// still returned, so callers test it before use.
ItemManager::ItemInfoPtr Info(const std::string& name) {
    ItemManager::ItemInfoPtr info = ItemManager::instance()->Get_ItemInfo(name);
    EXPECT_TRUE(info) << name;
    return info;
}
// An unknown name gives 0 here and in Count after Info has recorded the failure, so the test goes
// on to its next check instead of crashing.
int Code(const std::string& name) { return Info(name) ? Info(name)->m_iItemCode : 0; }
int Count(const std::string& name) { return Info(name) ? Info(name)->m_iItemCount : 0; }

// Sets the held count rather than adding to it: the old holding is removed first, so Own(name, 0)
// leaves none. The ASSERT only leaves this helper; the calling test carries on.
void Own(const std::string& name, int count) {
    ItemManager::ItemInfoPtr info = Info(name);
    ASSERT_TRUE(info);
    ItemManager::instance()->Remove_Item(info->m_iItemCode);
    if (count > 0) ItemManager::instance()->Add_Item(info, static_cast<uint32_t>(count));
}

// A bunny (set 1) in rose thread.
void SaveBunny(const std::string& key, int hp, const std::string& name = "Momo", bool locked = false) {
    // The order head, body, ear, leg, tail is the one RepairPapers also uses, and the five thread
    // codes below stand one for each part.
    const std::vector<int> parts = {Code("paper_head_1"), Code("paper_body_1"), Code("paper_ear_1"),
                                    Code("paper_leg_1"), Code("paper_tail_1")};
    SaveManager::DecoMap decos;
    // One decoration key is saved so that the mending test can tell whether decorations survive
    // the repair.
    decos["head_acc_a"] = 0;
    ASSERT_TRUE(SaveManager::instance()->Save_DollInfo(key, name, parts, std::vector<int>(5, Code("spethread_27")), hp,
                                                       locked, decos));
}

// Every test starts from an empty save on a launched scene. Tests that loop over a table call
// FreshSave and Launch again for each row, so no doll or item of one row leaks into the next.
class DollRepairPage : public ui_test::MainScene {
protected:
    // The base class must be set up first because the launch works through it, and the save is
    // emptied before the launch so that the scene starts without dolls.
    void SetUp() override {
        MainScene::SetUp();
        FreshSave();
        Launch();
    }
    UI_DollFix* Page() { return Get<UI_DollFix>(kFix); }
    // As the hub does: the workshop shown, then its repair page.
    void OpenPage() {
        // SaveBunny writes straight to the save, behind the back of the shelf index, so the index
        // is read again here. Dolls must therefore be saved before OpenPage is called.
        if (DollShelf* index = DollShelf::OfWorkshop()) index->Load_Data();
        // The page is a child of the workshop panel, and a child under an inactive parent does not
        // count as active, so the panel is switched on first.
        UIManager::instance()->Get_Panel<UI_Doll>()->gameObject()->SetActive(true);
        H().Find(kFix)->SetActive(true);
        H().Step();
        ASSERT_TRUE(Active(kFix));
    }
    // The doll list opened from the page's add button, and an entry of it tapped.
    bool Choose(const std::string& entry) {
        // Returns false when the button cannot be tapped or the list has no such entry, which lets
        // a test use it to show that a doll is not offered. It taps the entry once, which is
        // enough only for an entry that is already centred; another one needs a second tap.
        if (!H().Tap(std::string(kFix) + "/ChooseDoll")) return false;
        // The entries need a few frames to appear after the list opens, so looking for one at once
        // could miss it.
        H().Step(3);
        if (!H().Find(kEntries + entry)) return false;
        const bool tapped = H().Tap(kEntries + entry);
        H().Step();
        return tapped;
    }
    // Thread and cotton go through the same call, one code at a time. Choosing spends nothing;
    // items are taken only when the repair itself goes through.
    void Pick(int thread, int cotton) {
        Page()->Set_ItemCodes(thread);
        Page()->Set_ItemCodes(cotton);
    }
};

TEST_F(DollRepairPage, NeedsFollowTheHpAndAFullDollIsNotOffered) {
    struct Case {
        int hp;
        // The offered rows fit threads = 5 - hp / 20 in whole numbers, and cotton = threads / 2
        // rounded down. At hp 79 that is 5 - 3 = 2 threads and 1 cotton; at hp 80 it is 1 thread
        // and no cotton. The rows sit on both sides of the steps at 20, 80 and 100.
        int threads, cotton;  // -1: not offered
    } cases[] = {{0, 5, 2}, {19, 5, 2}, {20, 4, 2}, {79, 2, 1}, {80, 1, 0}, {99, 1, 0}, {100, -1, -1}};
    for (const Case& c : cases) {
        FreshSave();
        Launch();
        // Repair items are entries of the same list. With one in hand the list would not be empty,
        // and the row with hp 100 could not show the toast.
        Own("Repair_5", 0);
        Own("Repair_18", 0);
        SaveBunny("11", c.hp);
        OpenPage();
        const std::string label = "hp " + std::to_string(c.hp);
        // With nothing to mend the list stays closed and a toast appears instead. No doll is
        // chosen then, so the checks further down do not apply to this row.
        if (c.threads < 0) {
            EXPECT_FALSE(Choose("Entry_11")) << label;
            EXPECT_FALSE(Active(kList)) << label;
            EXPECT_TRUE(Active(ui_test::kToast)) << label;
            EXPECT_EQ(TextAt(std::string(ui_test::kToast) + "/Text"), "No doll needs mending right now.");
            continue;
        }
        ASSERT_TRUE(Choose("Entry_11")) << label;
        EXPECT_FALSE(Active(kList)) << label << ": the list closes on a choice";
        EXPECT_TRUE(Active(std::string(kFix) + "/ThreadPanel")) << label;
        EXPECT_TRUE(Page()->IsHere()) << label;
        EXPECT_EQ(Page()->Get_ThreadCount(), c.threads) << label;
        EXPECT_EQ(Page()->Get_CottonCount(), c.cotton) << label;
        EXPECT_EQ(TextAt(std::string(kFix) + "/ThreadCount"), "X" + std::to_string(c.threads)) << label;
        EXPECT_EQ(TextAt(std::string(kFix) + "/Durability/Text"), std::to_string(c.hp) + "%") << label;
    }
}

TEST_F(DollRepairPage, ACostIsCountedInSixtyFourBitsAndSaturates) {
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    // The cost is the price times the missing pieces, never below zero: 500 x (3 - 1) = 1000, and
    // owning 9 of 3 costs 0 rather than a negative sum. The last two rows overflow in the product
    // and already in need minus owned, and both must end at the largest value instead of wrapping
    // round.
    struct Case {
        int64_t price, need, owned, cost;
    } cases[] = {
        {500, 3, 1, 1000},
        {500, 3, 3, 0},
        {500, 3, 9, 0},
        {0, 5, 0, 0},
        {2'000'000'000, 5, 0, 10'000'000'000},
        {kMax / 2, 5, 0, kMax},
        {500, kMax, std::numeric_limits<int64_t>::min(), kMax},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UI_DollFix::PartCost(c.price, c.need, c.owned), c.cost) << c.price << " x " << c.need << " - " << c.owned;

    // On the page: a thread price beyond 32 bits shows whole, in red.
    SaveBunny("11", 0);
    // With neither material held, the whole need of a doll at hp 0 has to be paid for: 5 threads
    // and 2 cottons.
    Own("spethread_27", 0);
    Own("Cotton_Special", 0);
    OpenPage();
    ASSERT_TRUE(Choose("Entry_11"));
    // The price itself still fits in 32 bits, but five times it, 10,000,000,000, does not, so a
    // narrow step anywhere on the way to the label would show up. Threads are priced by this
    // field, cotton by m_iPriceDollar.
    Info("spethread_27")->m_iUsePrice = 2'000'000'000;
    Pick(Code("spethread_27"), Code("Cotton_Special"));
    // Widened before the multiplication so that the expected value cannot overflow in the test's
    // own arithmetic.
    const int64_t cotton = int64_t{Info("Cotton_Special")->m_iPriceDollar} * 2;
    EXPECT_EQ(Page()->Cost(), 10'000'000'000 + cotton);
    EXPECT_EQ(TextAt(std::string(kFix) + "/Cost"), engine::FormatMoney(10'000'000'000 + cotton));
    // Read before the click, so that a refused repair can be shown to leave the money as it was.
    const int dollars = ItemManager::instance()->Dollar();
    Page()->OnClick_DollFix();
    H().Step();
    EXPECT_EQ(SaveManager::instance()->Get_SaveDollInfo("11")->m_hp, 0) << "too few dollars: nothing repaired";
    EXPECT_EQ(ItemManager::instance()->Dollar(), dollars);
}

TEST_F(DollRepairPage, AMendedShelfDollKeepsEverythingButItsHp) {
    SaveBunny("12", 50, "Momo", true);
    // At hp 50 the need is 3 threads and 1 cotton. Holding 4 and 1 makes the cost 0 and must leave
    // 1 thread and no cotton, which shows that only the need is taken.
    Own("spethread_27", 4);
    Own("Cotton_Special", 1);
    OpenPage();
    ASSERT_TRUE(Choose("Entry_12"));
    EXPECT_EQ(Page()->Get_ThreadCount(), 3);
    Page()->OnClick_DollFix();  // nothing chosen: nothing happens
    EXPECT_EQ(SaveManager::instance()->Get_SaveDollInfo("12")->m_hp, 50);
    Pick(Code("spethread_27"), Code("Cotton_Special"));
    EXPECT_EQ(Page()->Cost(), 0);
    // Tapped as a player would, so the button's wiring is tested along with the repair that the
    // direct call above reaches.
    ASSERT_TRUE(H().Tap(std::string(kFix) + "/Fix"));
    H().Step();
    const auto doll = SaveManager::instance()->Get_SaveDollInfo("12");
    ASSERT_TRUE(doll);
    EXPECT_EQ(doll->m_hp, 100);
    EXPECT_EQ(doll->m_strDollName, "Momo");
    EXPECT_TRUE(doll->m_isLock);
    EXPECT_TRUE(doll->m_decoCodes.contains("head_acc_a"));
    EXPECT_EQ(Count("spethread_27"), 1);
    EXPECT_EQ(Count("Cotton_Special"), 0);
    // The page lets go of the doll once it is mended.
    EXPECT_FALSE(Page()->IsHere());
}

// At hp 90 the need is 1 thread and 0 cotton. The repair still waits until a cotton is picked, but
// takes by the need: threads go from 2 to 1 and cotton stays at 3.
TEST_F(DollRepairPage, AtHighHpACottonMustBeChosenButNoneIsUsed) {
    SaveBunny("11", 90);
    Own("spethread_27", 2);
    Own("Cotton_Special", 3);
    OpenPage();
    ASSERT_TRUE(Choose("Entry_11"));
    Page()->Set_ItemCodes(Code("spethread_27"));
    Page()->OnClick_DollFix();
    EXPECT_EQ(SaveManager::instance()->Get_SaveDollInfo("11")->m_hp, 90) << "no cotton chosen";
    Page()->Set_ItemCodes(Code("Cotton_Special"));
    Page()->OnClick_DollFix();
    EXPECT_EQ(SaveManager::instance()->Get_SaveDollInfo("11")->m_hp, 100);
    EXPECT_EQ(Count("spethread_27"), 1);
    EXPECT_EQ(Count("Cotton_Special"), 3);
}

TEST_F(DollRepairPage, ARepairItemBecomesItsSetDollInTheThreadOfItsHeadTint) {
    // The thread paid with and the thread sewn are separate. Each row pays with spethread_27,
    // while the new doll carries the special thread that matches its head's tint, or code 0 in all
    // five places when there is none.
    struct Case {
        const char* item;
        bool tintHasThread;
        const char* thread;   // the special thread sewn, "" for none
        const char* setDoll;  // the judgement of the new record, "" for none
    } cases[] = {
        {"Repair_5", true, "spethread_9", "Doll_5"},
        {"Repair_18", true, "spethread_12", "Doll_18"},  // sewn with the shared ear
        {"Repair_5", false, "", ""},
    };
    for (const Case& c : cases) {
        FreshSave();
        Launch();
        Own(c.item, 1);
        Own("spethread_27", 5);
        Own("Cotton_Special", 2);
        // The kitten's special thread dyed away: no special thread has its head's tint.
        if (!c.tintHasThread) Info("spethread_9")->m_colTint = {"000000"};
        OpenPage();
        const std::string label = std::string(c.item) + (c.tintHasThread ? "" : " without its thread");
        // Entries of repair items are named by item code, those of shelf dolls by shelf key.
        ASSERT_TRUE(Choose("Entry_" + std::to_string(Code(c.item)))) << label;
        // A repair item counts as a doll at hp 0, so it needs the full 5 threads and 2 cottons.
        EXPECT_EQ(Page()->Get_ThreadCount(), 5) << label;
        EXPECT_EQ(Page()->Get_CottonCount(), 2) << label;
        EXPECT_EQ(TextAt(std::string(kFix) + "/Durability/Text"), "0%") << label;
        Pick(Code("spethread_27"), Code("Cotton_Special"));
        ASSERT_TRUE(H().Tap(std::string(kFix) + "/Fix")) << label;
        H().Step();
        // Nothing else is saved, so the new doll lands in the first cell of the first shelf.
        const auto doll = SaveManager::instance()->Get_SaveDollInfo("11");
        ASSERT_TRUE(doll && !UI_DollMake::IsEmpty(doll)) << label;
        EXPECT_EQ(doll->m_strDollName, Info(c.item)->m_strKorName) << label;
        EXPECT_EQ(doll->m_hp, 100) << label;
        EXPECT_FALSE(doll->m_isLock) << label;
        const int thread = *c.thread ? Code(c.thread) : 0;
        EXPECT_EQ(doll->m_iThreadCodes, std::vector<int>(5, thread)) << label;
        // Judging a set looks at the threads as well as the papers: the same kitten papers with
        // thread code 0 give -1, no set doll.
        EXPECT_EQ(UI_DollMake::JudgeSetDoll(*doll), *c.setDoll ? Code(c.setDoll) : -1) << label;
        EXPECT_EQ(Count(c.item), 0) << label;
        EXPECT_EQ(Count("spethread_27"), 0) << label;
        EXPECT_EQ(Count("Cotton_Special"), 0) << label;
    }
}

// The item is sound when it is chosen and spoiled only afterwards, so the refusal has to come from
// checks made at the moment of repair, before any thread, cotton or item is taken.
TEST_F(DollRepairPage, ARepairItemWithoutASetNumberIsRefusedAndNothingTaken) {
    struct Case {
        const char* spoil;  // what goes wrong after the choice
        const char* logged;
        int itemsLeft;
    } cases[] = {
        {"name", "carries no set number; the repair is refused", 1},
        {"count", "is no longer held; the repair is refused", 0},
    };
    for (const Case& c : cases) {
        FreshSave();
        Launch();
        Own("Repair_5", 1);
        Own("spethread_27", 5);
        Own("Cotton_Special", 2);
        OpenPage();
        ASSERT_TRUE(Choose("Entry_" + std::to_string(Code("Repair_5")))) << c.spoil;
        // The code is kept because the first row changes the item's name; the count at the end is
        // looked up by code.
        const int item = Code("Repair_5");
        if (std::string(c.spoil) == "name") Info("Repair_5")->m_strVariableName = "RepairKitten";
        else Own("Repair_5", 0);
        Pick(Code("spethread_27"), Code("Cotton_Special"));
        Page()->OnClick_DollFix();
        H().Step();
        EXPECT_TRUE(LogContains(c.logged)) << c.spoil;
        EXPECT_TRUE(UI_DollMake::IsEmpty(SaveManager::instance()->Get_SaveDollInfo("11"))) << c.spoil;
        // One item is left after the renaming because the refusal took none. The 0 in the other
        // row comes from Own above, not from the repair.
        EXPECT_EQ(ItemManager::instance()->Get_ItemInfo(item)->m_iItemCount, c.itemsLeft) << c.spoil;
        EXPECT_EQ(Count("spethread_27"), 5) << c.spoil;
        EXPECT_EQ(Count("Cotton_Special"), 2) << c.spoil;
    }
}

TEST_F(DollRepairPage, TheDollListSpreadsItsEntriesAndOneSitsAtZero) {
    // The position is i / (n - 1), held at 1 at most: entry 1 of 3 sits at 0.5, and index 5 of 3
    // ends at 1. For one entry or none the divisor would be zero or negative, so the answer is 0.
    struct Case {
        int i, n;
        float at;
    } cases[] = {{0, 0, 0.0f}, {0, 1, 0.0f}, {0, 2, 0.0f}, {1, 2, 1.0f}, {1, 3, 0.5f}, {5, 3, 1.0f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(SelectScroll_DollFix::SpreadPosition(c.i, c.n), c.at) << c.i << "/" << c.n;

    SaveBunny("11", 10);
    Own("Repair_5", 0);
    Own("Repair_18", 0);
    OpenPage();
    ASSERT_TRUE(H().Tap(std::string(kFix) + "/ChooseDoll"));
    // More frames than Choose waits, so that the scrollbar is read after the list has settled.
    H().Step(10);
    auto* list = Get<SelectScroll_DollFix>(kList);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->m_itemObjectList.size(), 1u);
    const float value = list->m_scrollbar->value();
    // A list with one entry is where 0 / 0 would give a scrollbar value that is not a number.
    EXPECT_TRUE(std::isfinite(value));
    EXPECT_FLOAT_EQ(value, 0.0f);
    // A tap beside the list closes it and brings the thread panel back.
    ASSERT_TRUE(H().Tap(kList + "/Backdrop"));
    H().Step();
    EXPECT_FALSE(Active(kList));
    EXPECT_TRUE(Active(std::string(kFix) + "/ThreadPanel"));
}

// The list opened a second time waits for a tap: the release that opened it
// chooses nothing, so the doll chosen before stays chosen.
TEST_F(DollRepairPage, TheDollListOpenedAgainWaitsForAChoice) {
    SaveBunny("11", 10);
    SaveBunny("12", 30, "Pip");
    OpenPage();
    ASSERT_TRUE(Choose("Entry_11"));
    EXPECT_EQ(Page()->m_code, "11");
    ASSERT_TRUE(H().Tap(std::string(kFix) + "/ChooseDoll"));
    H().Step(3);
    EXPECT_TRUE(Active(kList)) << "the opening release closed the list";
    EXPECT_FALSE(Active(std::string(kFix) + "/ThreadPanel"));
    // A tap centres the second doll, the next one chooses it.
    ASSERT_TRUE(H().Tap(kEntries + "Entry_12"));
    H().Step(10);
    EXPECT_EQ(Page()->m_code, "11");
    ASSERT_TRUE(H().Tap(kEntries + "Entry_12"));
    H().Step();
    EXPECT_EQ(Page()->m_code, "12");
    // Hp 30 needs 5 - 1 = 4 threads, where the first doll at hp 10 needed 5, so the need was
    // worked out again for the new choice.
    EXPECT_EQ(Page()->Get_ThreadCount(), 4);
    EXPECT_FALSE(Active(kList));
}

// What a repair item's name sews: the whole set number, and for the sets sewn
// with a shared ear or tail that shared paper, so the new doll is that set's.
TEST(DollRepairItem, NameGivesTheSetAndTheSetItsPapers) {
    // The number is read up to the first character that is not a digit, so "Repair_18_b" gives 18
    // and not 1. A sign is not a digit, so "Repair_-3" gives an empty string, which the repair
    // treats as no set.
    const std::pair<const char*, const char*> names[] = {
        {"Repair_5", "5"}, {"Repair_18", "18"}, {"Repair_18_b", "18"}, {"Repair_x", ""}, {"Repair_", ""},
        {"Repair", ""},    {"Repair_-3", ""},
    };
    for (const auto& [name, set] : names) EXPECT_EQ(UI_DollFix::RepairSet(name), set) << name;

    using Papers = std::vector<std::string>;  // head, body, ear, leg, tail
    // Shared papers carry the number 0: sets 14 and 19 take the shared ear and set 17 the shared
    // tail, while their other four papers keep the set's number.
    const std::pair<const char*, Papers> sets[] = {
        {"5", {"paper_head_5", "paper_body_5", "paper_ear_5", "paper_leg_5", "paper_tail_5"}},
        {"14", {"paper_head_14", "paper_body_14", "paper_ear_0", "paper_leg_14", "paper_tail_14"}},
        {"17", {"paper_head_17", "paper_body_17", "paper_ear_17", "paper_leg_17", "paper_tail_0"}},
        {"19", {"paper_head_19", "paper_body_19", "paper_ear_0", "paper_leg_19", "paper_tail_19"}},
    };
    for (const auto& [set, papers] : sets) EXPECT_EQ(UI_DollFix::RepairPapers(set), papers) << set;
}

}  // namespace
