// Interior mode and the saved layout as a player meets them: entering a new
// game, the first-run snapping, selling, committing, discarding and clearing,
// and the pan toward the second hall.
#include <gtest/gtest.h>

#include "game/core/time_manager.h"
#include "game/items/item_manager.h"
#include "tests/hall/interior_test.h"

namespace {

using Record = SaveManager::SaveInteriorInfo;

// The helpers keep two views apart: UsedCodes() reads the saved records, HallCodes() the pieces
// standing in the hall. The tests compare them to tell a live change from a written one.
class InteriorMode : public hall_test::InteriorScene {
protected:
    static std::vector<int> UsedCodes() {
        std::vector<int> codes;
        for (const Record& r : Records())
            if (r.m_isUse) codes.push_back(r.m_iItemCode);
        return codes;
    }
    // Entries that are empty or switched off are skipped, so a piece hidden by a reset does not
    // count as standing.
    static std::vector<int> HallCodes() {
        std::vector<int> codes;
        for (const auto& h : M()->m_list_Interior_Own)
            if (h.get() && h.get()->gameObject()->activeSelf()) codes.push_back(h.get()->ITEM_CODE());
        return codes;
    }
    // Leaving this way commits nothing. The wait covers the change of mode, which takes several
    // steps in both directions.
    void Leave() {
        M()->Set_InteriorMode(false);
        H().Wait(0.6);
    }
    static engine::Vector3 Strip() { return AreaManager::instance()->transform()->position(); }
};

// The order is that of the saved records and of the own list, so index 1 is the bookshelf, 2 the
// plant and 3 the lamp in the tests below.
const std::vector<int> kFirstRun = {20201, 20501, 21003, 21004, 26001};

TEST_F(InteriorMode, ANewGameEntersWithTheFirstRunPiecesSnappedAndNothingWritten) {
    Launch();
    const std::vector<Record> before = Records();
    M()->Set_InteriorMode(true);
    EXPECT_FALSE(M()->MODE()) << "the change takes a few steps";
    H().Wait(0.6);
    ASSERT_TRUE(M()->MODE());
    EXPECT_EQ(TimeManager::instance()->DELTA_TIME(), 0.0f) << "game time is paused";
    EXPECT_FALSE(Arrived(0) || Arrived(1));
    EXPECT_EQ(HallCodes(), kFirstRun);
    // The plant stood between two tiles and now stands on one; the file still has it where it was.
    Item_Interior* plant = M()->m_list_Interior_Own[2].get();
    EXPECT_NEAR(plant->POSITION().y, 5.12f, 1e-4f);
    const std::vector<Record> after = Records();
    ASSERT_EQ(after.size(), before.size());
    EXPECT_NEAR(after[2].m_fPosY, 5.28f, 1e-4f);
    // The entry stays empty until a commit writes "False" to it, so an empty one means the layout
    // still counts as never chosen.
    EXPECT_TRUE(SaveManager::instance()->Get_GeneralInfo("InteriorReset").empty());
    EXPECT_TRUE(M()->Check_Inteirior_Confirm());
}

TEST_F(InteriorMode, ASaleRewritesTheSavedRecordsWithoutTheSoldPieceAndNothingElse) {
    Enter();
    // Unsaved changes around the sale: a moved piece and an unbought copy.
    Item_Interior* lamp = M()->m_list_Interior_Own[3].get();
    // The lamp's live place now differs from its record, which lets the test see that a sale
    // copies records and not live positions.
    MoveTo(lamp, {5, 30});
    M()->Create_Interior(kCounter, {0, 0, 0}, false);
    const std::vector<Record> before = Records();
    M()->m_list_Interior_Own[1].get()->Sell_InteriorItem();  // the bookshelf
    const std::vector<Record> after = Records();
    ASSERT_EQ(after.size(), before.size()) << "the file never shrinks";
    // Record 1 is sold and the later ones move up: new record 1 is old 2, 2 is old 3 and 3 is old
    // 4. Their indexes are renumbered to match, and the last record is left unused with code -1.
    const std::vector<size_t> kept = {0, 2, 3, 4};
    for (size_t i = 0; i < kept.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(after[i].m_isUse);
        EXPECT_EQ(after[i].m_iInteriorIndex, static_cast<int>(i));
        EXPECT_EQ(after[i].m_iItemCode, before[kept[i]].m_iItemCode);
        EXPECT_FLOAT_EQ(after[i].m_fPosX, before[kept[i]].m_fPosX) << "saved places, not live ones";
        EXPECT_FLOAT_EQ(after[i].m_fPosY, before[kept[i]].m_fPosY);
    }
    EXPECT_FALSE(after[4].m_isUse);
    EXPECT_EQ(after[4].m_iItemCode, -1);
    // Leaving without a commit does not bring it back.
    Leave();
    EXPECT_EQ(UsedCodes(), (std::vector<int>{20201, 21003, 21004, 26001}));
    Launch();
    EXPECT_EQ(HallCodes(), (std::vector<int>{20201, 21003, 21004, 26001}));
}

TEST_F(InteriorMode, SellingAPieceBoughtInPlaceLeavesTheFileAlone) {
    Enter();
    ItemManager::instance()->SetDollar(100000);
    Item_Interior* sofa = M()->Create_Interior(kSofa, {0, 0, 0}, false)->GetComponent<Item_Interior>();
    // The sofa is paid for but not committed, so no record of it exists and its sale has none to
    // remove.
    sofa->Buy_InteriorItem();
    const std::vector<Record> before = Records();
    sofa->Sell_InteriorItem();
    const std::vector<Record> after = Records();
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i].m_iItemCode, before[i].m_iItemCode);
    // The sofa costs 12000 and gives back 3600, which leaves 91600 of the 100000.
    EXPECT_EQ(ItemManager::instance()->Dollar(), 100000 - 12000 + 3600);
    EXPECT_EQ(M()->Get_InteriorCount(kSofa), 0);
}

TEST_F(InteriorMode, CommitWritesTheHallAndMarksTheLayoutAsChosen) {
    Enter();
    ItemManager::instance()->SetDollar(100000);
    Item_Interior* copy = M()->Create_Interior(kSofa, {0, 0, 0}, false)->GetComponent<Item_Interior>();
    MoveTo(copy, {10, 25});
    copy->Buy_InteriorItem();
    // This second copy is never paid for. It stays in the installing list, and the commit has to
    // drop it while writing the bought one.
    Item_Interior* unbought = M()->Create_Interior(kSofa, {0, 0, 0}, false)->GetComponent<Item_Interior>();
    ASSERT_TRUE(M()->Is_Installing(unbought));
    M()->Add_Own_Interior_By_List({});
    EXPECT_EQ(UsedCodes(), (std::vector<int>{20201, 20501, 21003, 21004, 26001, kSofa}));
    EXPECT_EQ(SaveManager::instance()->Get_GeneralInfo("InteriorReset"), "False");
    EXPECT_TRUE(M()->m_list_Interior_Installing.empty());
    EXPECT_NEAR(Records()[1].m_fPosY, M()->m_list_Interior_Own[1].get()->POSITION().y, 1e-4f)
        << "the snapped first-run places are the ones written";
    Leave();
    Launch();
    // Five first-run pieces and the bought sofa come back after a new start.
    EXPECT_EQ(HallCodes().size(), 6u);
}

TEST_F(InteriorMode, ResetThenLeaveRestoresTheHallAndResetThenCommitClearsIt) {
    Enter();
    M()->OnClick_Reset();
    ASSERT_TRUE(Active(ui_test::kSimple));
    // OnClick_Reset() only opens the question; the right button confirms it and clears the hall.
    ASSERT_TRUE(H().Tap(std::string(ui_test::kSimple) + "/Right"));
    EXPECT_TRUE(HallCodes().empty());
    EXPECT_EQ(UsedCodes(), kFirstRun) << "nothing is written by the reset itself";
    Leave();
    // The records were not touched, so leaving can rebuild the hall from them.
    EXPECT_EQ(HallCodes(), kFirstRun);
    EXPECT_FALSE(M()->MODE());
    EXPECT_EQ(TimeManager::instance()->DELTA_TIME() > 0.0f, true) << "game time runs again";

    M()->Set_InteriorMode(true);
    H().Wait(0.6);
    // This call clears the hall without asking, so no dialog has to be tapped before the commit.
    M()->Reset_Interior();
    M()->Add_Own_Interior_By_List({});
    const std::vector<Record> records = Records();
    // The file keeps its five records and marks them unused instead of getting shorter.
    EXPECT_EQ(records.size(), kFirstRun.size());
    for (const Record& r : records) EXPECT_FALSE(r.m_isUse);
}

TEST_F(InteriorMode, DiscardingDropsUnboughtAndMovedPiecesButKeepsWhatWasBoughtInPlace) {
    Enter();
    ItemManager::instance()->SetDollar(100000);
    Item_Interior* bought = M()->Create_Interior(kSofa, {0, 0, 0}, false)->GetComponent<Item_Interior>();
    bought->Buy_InteriorItem();
    M()->Create_Interior(kSofa, {0, 0, 0}, false);
    Leave();
    // The bought sofa leaves the hall as well, because its place was never committed; only the
    // owned count of 1 remains.
    EXPECT_EQ(HallCodes(), kFirstRun);
    EXPECT_EQ(ItemManager::instance()->Get_ItemInfo(kSofa)->m_iItemCount, 1) << "bought stays owned";
    EXPECT_TRUE(M()->m_list_Interior_Installing.empty());
}

// The expected shift is measured from where the strip stood on entering, not from where the swipe
// began.
struct PanCase {
    const char* name;
    float dx;  // world units the finger moves
    float expectedShift;
};

TEST_F(InteriorMode, ThePanStaysBetweenTheFirstHallAndOneScreenTowardTheSecond) {
    const PanCase cases[] = {
        {"toward the second hall, past the end", -14.0f, -10.8f},
        {"a little toward the second hall", -3.0f, -3.0f},
        {"back past the first hall", 4.0f, 0.0f},
    };
    for (const PanCase& c : cases) {
        SCOPED_TRACE(c.name);
        FreshSave();
        Enter();
        // The pan works only while the second hall is in use, so this comes before the first
        // swipe.
        Hall()->SetHALL_SECOND_USE(true);
        const engine::Vector3 start = Strip();
        ASSERT_NEAR(start.x, M()->m_vStartOriginPos.x, 1e-4f);
        // The strip starts at its right-hand limit, where a swipe to the right could not show
        // much. It is first moved 2 units left; the swipe of 4 would then end at +2 without the
        // limit and has to stop at 0.
        if (c.dx > 0) {
            Swipe({100, 300}, -2.0f, 0.0f);
            ASSERT_NEAR(Strip().x, start.x - 2.0f, 0.01f);
        }
        Swipe({540, 300}, c.dx, 0.0f);
        // The left end is 10.8 units from the start: -14 is cut to -10.8, while -3 lies inside the
        // range and is followed exactly.
        EXPECT_NEAR(Strip().x, start.x + c.expectedShift, 0.01f);
        EXPECT_NEAR(Strip().y, start.y, 1e-4f);
    }
}

TEST_F(InteriorMode, WithoutTheSecondHallAPressDoesNotPan) {
    Enter();
    const engine::Vector3 start = Strip();
    // The same swipe moves the strip by 3 units in the test above, so the missing second hall is
    // what holds it here.
    Swipe({540, 300}, -3.0f, 0.0f);
    EXPECT_NEAR(Strip().x, start.x, 1e-4f);
    EXPECT_FALSE(M()->m_bMouseMoving);
}

}  // namespace
