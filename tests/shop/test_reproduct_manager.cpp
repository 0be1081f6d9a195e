// The re-sale event on scene "Main" over a new game: which week the game day
// (the clock plus 9 hours) opens, the one rule that sorts a bundle's items
// into grants and refunds, and bundles bought as a confirmed purchase hands
// them over.
#include <gtest/gtest.h>

#include <string>

#include "engine/text/datetime.h"
#include "game/items/item_manager.h"
#include "game/shop/reproduct_manager.h"
#include "tests/ui/main/main_scene_test.h"

namespace {

using engine::DateTime;
using engine::Json;
using Week = ReproductManager::PACKAGE_NAME;
using Verdict = ReproductManager::Verdict;

class Resale : public ui_test::MainScene {
protected:
    static ReproductManager& Manager() { return *ReproductManager::instance(); }
    static ItemManager& Items() { return *ItemManager::instance(); }
    static int Count(const std::string& name) { return Items().Get_ItemCount(name); }
    std::string Toast() { return Active(ui_test::kToast) ? TextAt(std::string(ui_test::kToast) + "/Text") : ""; }
};

TEST_F(Resale, TheWeekFollowsTheGameDayAtEveryBoundary) {
    struct Case {
        DateTime utc;
        Week week;
        const char* code;
    };
    // Game day = UTC + 9 h: each day turns at 15:00 UTC of the day before.
    const Case cases[] = {
        {DateTime(2021, 11, 30, 14, 59, 59, engine::DateTimeKind::Utc), Week::END, "end"},
        {DateTime(2021, 11, 30, 15, 0, 0, engine::DateTimeKind::Utc), Week::package_all_2104, "2104"},
        {DateTime(2021, 12, 7, 14, 59, 59, engine::DateTimeKind::Utc), Week::package_all_2104, "2104"},
        {DateTime(2021, 12, 7, 15, 0, 0, engine::DateTimeKind::Utc), Week::package_all_2105, "2105"},
        {DateTime(2021, 12, 28, 15, 0, 0, engine::DateTimeKind::Utc), Week::package_all_2109, "2109"},
        {DateTime(2022, 1, 4, 14, 59, 59, engine::DateTimeKind::Utc), Week::package_all_2109, "2109"},
        {DateTime(2022, 1, 18, 14, 59, 59, engine::DateTimeKind::Utc), Week::package_all_2111, "2111"},
        {DateTime(2022, 1, 18, 15, 0, 0, engine::DateTimeKind::Utc), Week::END, "end"},
    };
    for (const Case& c : cases) {
        engine::DeviceClock::SetFixedUtc(c.utc);
        Launch();
        SCOPED_TRACE(c.utc.ToString("yyyyMMddHHmmss"));
        EXPECT_EQ(Manager().CurrentPackageName(), c.week);
        EXPECT_EQ(Manager().CurrentPackageCode(), c.code);
    }
}

TEST_F(Resale, OneRuleSortsEveryItemOfABundle) {
    struct Case {
        int count, max;
        const char* priceType;  // nullptr: the table gives no refund row
        Verdict verdict;
    };
    const Case cases[] = {
        {0, 1, nullptr, Verdict::Grant},         {0, -1, nullptr, Verdict::Grant},
        {1, 10, nullptr, Verdict::Grant},        {3, 0, nullptr, Verdict::Grant},
        {1, 1, "heart", Verdict::Refund},        {1, -1, "Dollar", Verdict::Refund},
        {1, 1, nullptr, Verdict::NoRefundRow},   {2, -1, nullptr, Verdict::NoRefundRow},
        {1, 1, "sesson", Verdict::BadPrice},     {1, -1, "", Verdict::BadPrice},
    };
    for (const Case& c : cases) {
        ItemManager::ItemInfo record;
        record.m_iItemCount = c.count;
        record.m_iItemMaxCount = c.max;
        const ReproductManager::ItemData data{1, 1, c.priceType ? c.priceType : "", 30};
        SCOPED_TRACE(std::to_string(c.count) + " owned, maximum " + std::to_string(c.max));
        EXPECT_EQ(ReproductManager::Classify(&record, c.priceType ? &data : nullptr), c.verdict);
    }
    EXPECT_EQ(ReproductManager::Classify(nullptr, nullptr), Verdict::NoRecord);
}

TEST_F(Resale, AnOwnedOnceOnlyPieceIsRefundedAndTheRestGranted) {
    engine::DeviceClock::SetFixedUtc(DateTime(2021, 12, 1, 3, 0, 0, engine::DateTimeKind::Utc));
    Launch();
    // The shipped interior set of the first week: a wall (once only, 30 hearts back) and a sofa.
    ASSERT_TRUE(Items().Add_Item(Items().Get_ItemInfo("wall_1"), 1));
    const int hearts = Items().Heart();
    const int sofas = Count("sofa_1");
    EXPECT_TRUE(Manager().Buy_Checker("package_interior_2104"));
    EXPECT_TRUE(Manager().Buy_Product("package_interior_2104"));
    H().Step();
    EXPECT_EQ(Items().Heart(), hearts + 30);
    EXPECT_EQ(Count("wall_1"), 1);
    EXPECT_EQ(Count("sofa_1"), sofas + 1);
    EXPECT_EQ(Count("package_interior_2104"), 1);
    EXPECT_NE(Toast().find("30"), std::string::npos) << Toast();
}

TEST_F(Resale, TheAllInOneGrantsItsSubPackagesContentsButNotTheirItems) {
    engine::DeviceClock::SetFixedUtc(DateTime(2021, 12, 1, 3, 0, 0, engine::DateTimeKind::Utc));
    Launch();
    const int leaves = Count("Greentea_Leaf");
    const int sofas = Count("sofa_1");
    EXPECT_TRUE(Manager().Buy_Product("package_all_2104"));
    EXPECT_EQ(Count("Greentea_Leaf"), leaves + 10);
    EXPECT_EQ(Count("sofa_1"), sofas + 1);
    EXPECT_LE(Count("wall_1"), 1);  // once only: owned already or granted once
    EXPECT_EQ(Count("package_all_2104"), 1);
    EXPECT_EQ(Count("package_tea_2104"), 0);
    EXPECT_EQ(Count("package_interior_2104"), 0);
    // Unknown bundles: the check lets them through (nothing to refuse), a grant does not happen.
    EXPECT_TRUE(Manager().Buy_Checker("package_tea_1999"));
    EXPECT_FALSE(Manager().Pack_Product("package_tea_1999"));
}

TEST_F(Resale, TheTableKeepsTheFirstRowOfACodeAndSkipsRowsWithoutAnItem) {
    UsePackagedTable("JsonRePruductEventData",
                     Json::parse(R"([
        {"PackageName": "package_all_2104", "Image": "reproduct_2104", "Color": "F6C9A8", "ItemCode": 1301, "Count": 2},
        {"PackageName": "package_tea_2104", "ItemCode": "1101", "Count": "4"},
        {"PackageName": "package_tea_2104", "ItemCode": 1101, "Count": 9},
        {"PackageName": "package_tea_2104", "ItemCode": "1202", "Count": "many"},
        {"PackageName": "package_tea_2104", "ItemCode": "leaf", "Count": 3},
        {"PackageName": "package_nothing_1", "ItemCode": 1101, "Count": 1},
        {"PackageName": "", "ItemCode": 1101, "Count": 1},
        {"ItemCode": 1101, "Count": 1}
    ])"));
    engine::DeviceClock::SetFixedUtc(DateTime(2021, 12, 1, 3, 0, 0, engine::DateTimeKind::Utc));
    Launch();
    const ReproductManager::ItemList tea{{1101, 4}, {1202, 0}};
    EXPECT_EQ(Manager().ItemDict()["package_tea_2104"], tea);
    EXPECT_FALSE(Manager().ItemDict().contains("package_nothing_1"));
    ASSERT_TRUE(Manager().PackageDict().contains("package_all_2104"));
    EXPECT_EQ(Manager().PackageDict()["package_all_2104"].m_packageName, "Kitty Season");
    EXPECT_EQ(Manager().PackageDict()["package_all_2104"].m_colorCode, "F6C9A8");
    // The all-in-one's own rows are never granted: only its sub-packages' are.
    const int coffee = Count("Coffee");
    const int leaves = Count("Greentea_Leaf");
    EXPECT_TRUE(Manager().Buy_Product("package_all_2104"));
    EXPECT_EQ(Count("Coffee"), coffee);
    EXPECT_EQ(Count("Greentea_Leaf"), leaves + 4);
}

}  // namespace
