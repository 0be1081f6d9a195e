// The shipped walls, tables and coasters read as the hall and the interior
// shop read them: every one has the pictures its carousel cell, buy-list row
// and hall look need, a shop row priced the way the buy list reads it, a
// known mirror pattern, and tints that are colours.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "engine/core/sprite.h"
#include "engine/math/mathf.h"
#include "engine/text/text.h"
#include "tests/support/shipped_tables.h"
#include "tests/ui/main/main_scene_test.h"

namespace {

using engine::Json;
using testing_support::CellText;
using testing_support::ShippedTable;

bool InAtlas(const char* atlas, const std::string& sprite) {
    // A missing atlas and a missing sprite give the same answer, false.
    auto a = engine::Assets::LoadAtlas(atlas);
    return a && a->GetSprite(sprite) != nullptr;
}

class DecoData : public ui_test::MainScene {};

TEST_F(DecoData, EveryWallTableAndCoasterHasPicturesATintAndAShopRow) {
    Launch();
    std::map<int, Json> shop;
    // The shop rows are keyed by item code for the lookup below; if a code came twice, the later
    // row would be the one checked.
    for (const Json& row : ShippedTable("MySelfJson/JsonShopData_Interior_cn.json"))
        shop[testing_support::CellNumber(row, "ItemCode")] = row;
    const std::set<std::string> patterns = {"", "check", "stripe", "pinstripe", "mirrorstripe", "dualmirror"};
    // The keys choose which subcategories are checked, and the numbers are the colours each must
    // have. 0 means that no count is required, though any colour given must still parse.
    const std::map<std::string, size_t> tints = {{"wall", 0}, {"table", 3}, {"coaster", 0}};
    std::map<std::string, int> kinds;
    std::set<std::string> patternsShipped;
    for (const Json& item : ShippedTable("MySelfJson/JsonItemData_cn.json")) {
        const std::string sub = CellText(item, "SubCategory");
        if (CellText(item, "Category") != "interior" || !tints.contains(sub)) continue;
        const std::string name = CellText(item, "VariableName");
        const std::string sprite = CellText(item, "SpriteName");
        ++kinds[sub];
        SCOPED_TRACE(name);
        const int code = testing_support::CellNumber(item, "ItemCode");
        // This has to stop the test before shop[code] is read, because operator[] would add an
        // empty row for an unknown code.
        ASSERT_TRUE(shop.contains(code)) << "no interior-shop row";
        const std::string price = CellText(shop[code], "Price");
        int64_t amount = 0;
        EXPECT_TRUE(price.empty() || engine::TryParseInt64(price, amount)) << price;
        EXPECT_EQ(CellText(shop[code], "CategoryOutput"), sub);
        if (sub == "wall") {
            EXPECT_TRUE(InAtlas("Interior", sprite));
            // A wall's small picture has a prefix before the sprite name, while a table's sprite
            // name is looked up in the thumbnail atlas as it is.
            EXPECT_TRUE(InAtlas("Interior_Thumbnail", "thumbnail_" + sprite));
            EXPECT_TRUE(patterns.contains(CellText(item, "SubInfo"))) << CellText(item, "SubInfo");
            patternsShipped.insert(CellText(item, "SubInfo"));
        } else if (sub == "table") {
            EXPECT_TRUE(InAtlas("Interior_Thumbnail", sprite));
        } else {
            EXPECT_TRUE(InAtlas("Interior", sprite));
        }
        const std::string tint = CellText(item, "ColorTint");
        size_t entries = 0;
        for (const std::string& part : engine::Split(tint, ',')) {
            engine::Color c;
            // The table stores colours without the leading #, so it is added for the parser. Empty
            // parts are allowed and not counted: "a,,b" would give two entries.
            EXPECT_TRUE(part.empty() || engine::TryParseHtmlColor("#" + part, c)) << part;
            entries += !part.empty();
        }
        if (tints.at(sub) > 0) EXPECT_EQ(entries, tints.at(sub)) << "a table tints its three parts";
    }
    // The minimum counts keep the test from passing when the filter above matched nothing.
    EXPECT_GE(kinds["table"], 2);
    EXPECT_GE(kinds["coaster"], 2);
    // Unknown patterns already failed in the loop; the equal sets also prove that each known one
    // is used by some wall.
    EXPECT_EQ(patternsShipped, patterns) << "a wall per mirror pattern";
}

}  // namespace
