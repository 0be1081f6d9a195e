// The shipped data of the penguin's special shop and the weekly re-sale, read
// as the screens read it: every category can fill a pack of five whatever
// season or week runs, prices and counts draw from a low to a high whole
// number, notes only ever match their own season or week, and every text,
// popup and picture the two screens name is there.
#include <gtest/gtest.h>

#include <charconv>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/support/shipped_tables.h"

namespace {

using engine::Json;
using testing_support::CellPieces;
using testing_support::CellText;
using testing_support::ShippedTable;

constexpr const char* kPaid = "MySelfJson/JsonShopData_SpecialShop_cn.json";
constexpr const char* kFree = "MySelfJson/JsonShopData_SpecialShop_free_cn.json";
constexpr const char* kResale = "JsonPlain/JsonRePruductEventData.json";

bool WholeNumber(const std::string& text, int& value) {
    const char* end = text.data() + text.size();
    auto [at, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && at == end;
}

// A pack may take a row whatever the season: no note, and a price to draw.
bool AlwaysOffered(const Json& row) {
    return CellText(row, "Note").empty() &&
           (!CellPieces(CellText(row, "SpecDollarPrice"))[0].empty() ||
            !CellPieces(CellText(row, "SpecHeartPrice"))[0].empty());
}

TEST(ShippedSpecialShop, EveryCategoryFillsAPackOfFiveInAnySeason) {
    std::map<std::string, int> offered;
    const Json free = ShippedTable(kFree);
    EXPECT_GE(free.size(), 6u);
    for (const Json& row : free) offered["free"] += AlwaysOffered(row);
    for (const Json& row : ShippedTable(kPaid)) offered[CellText(row, "Category")] += AlwaysOffered(row);
    for (const char* category : {"free", "doll", "tea_mat", "harvest"}) EXPECT_GE(offered[category], 5) << category;
}

TEST(ShippedSpecialShop, PricesAndCountsDrawFromALowToAHighWholeNumber) {
    for (const char* table : {kPaid, kFree})
        for (const Json& row : ShippedTable(table))
            for (const char* cell : {"SpecDollarPrice", "DollarCount", "SpecHeartPrice", "HeartCount"}) {
                const std::vector<std::string> steps = CellPieces(CellText(row, cell));
                if (steps.size() == 1 && steps[0].empty()) continue;
                std::vector<int> values;
                for (const std::string& step : steps) {
                    int value = 0;
                    EXPECT_TRUE(WholeNumber(step, value) && value >= 1) << table << " " << cell << " " << row.dump();
                    values.push_back(value);
                }
                // Only the first two steps are drawn from.
                EXPECT_LE(values.size(), 2u) << table << " " << cell << " " << row.dump();
                if (values.size() >= 2) EXPECT_LE(values[0], values[1]) << table << " " << cell << " " << row.dump();
            }
}

TEST(ShippedSpecialShop, NotesMatchOnlyTheirOwnSeasonOrWeek) {
    std::set<std::string> weeks;
    for (const Json& row : ShippedTable(kResale)) {
        const std::string name = CellText(row, "PackageName");
        weeks.insert(name.substr(name.rfind('_') + 1));
    }
    for (const char* table : {kPaid, kFree})
        for (const Json& row : ShippedTable(table)) {
            const std::string note = CellText(row, "Note");
            if (note.empty()) continue;
            // Outside the weeks the re-sale code is "end", which a note must not hold.
            EXPECT_EQ(note.find("end"), std::string::npos) << table << " " << row.dump();
            bool known = note.size() == 7 && note.rfind("SP_", 0) == 0;
            for (const std::string& week : weeks) known = known || note.find(week) != std::string::npos;
            EXPECT_TRUE(known) << "a note no season or week ever matches: " << row.dump();
        }
}

TEST(ShippedSpecialShop, TheScreensTextsPopupsAndPicturesAreThere) {
    std::map<std::string, std::string> texts;
    for (const Json& row : ShippedTable("MySelfJson/JsonOutput_cn.json")) texts[CellText(row, "Code")] = CellText(row, "Context");
    struct Code {
        const char* code;
        bool takesAName;
    };
    const Code codes[] = {
        {"toast_0083", false}, {"toast_0085", false},  {"toast_0086", false},  {"toast_0087", false},
        {"system_0104", false}, {"system_0105", false}, {"system_0408", false}, {"system_0095", false},
        {"system_0080", false}, {"system_0081", false}, {"system_0082", false}, {"toast_0193", false},
        {"toast_0134", false}, {"toast_0180", false},  {"toast_0195", false},  {"toast_0218", false},
        {"toast_0219", false}, {"toast_0121", false},  {"toast_0035", false},  {"toast_0156", true},
        {"system_0193", false}, {"system_0194", true},  {"toast_0106", true},   {"system_0451", false},
        {"system_0455", false}, {"system_0456", false}, {"system_0457", false}, {"system_0106", false},
        {"toast_0053", false}, {"system_0461", false}, {"system_0462", false}, {"toast_0260", true},
        {"toast_0261", true},  {"simplepopup114_content", true},
    };
    for (const Code& c : codes) {
        ASSERT_TRUE(texts.count(c.code)) << c.code;
        EXPECT_EQ(texts[c.code].find("{0}") != std::string::npos, c.takesAName) << c.code << ": " << texts[c.code];
    }
    const Json popups = ShippedTable("MySelfJson/JsonSimplePopupData_cn.json");
    for (const char* code : {"simplepopup17", "simplepopup29", "simplepopup30", "simplepopup112", "simplepopup113",
                             "simplepopup114", "simplepopup116"}) {
        ASSERT_TRUE(popups.contains(code)) << code;
        for (const char* key : {"TitleCode", "ContentCode", "LeftButtonCode", "RightButtonCode"})
            EXPECT_TRUE(texts.count(CellText(popups.at(code), key))) << code << " " << key;
    }

    std::map<std::string, std::set<std::string>> atlases;
    for (const char* atlas : {"Banner", "Icon", "Item_Doll", "Item_Harvest", "Item_Kitchen", "Item_SpecialShop",
                              "Item_Temp"}) {
        const Json sheet = ShippedTable(std::string("Atlases/") + atlas + ".json");
        for (const Json& sprite : sheet.at("sprites")) atlases[atlas].insert(sprite.at("name").get<std::string>());
    }
    auto inItemAtlas = [&](const std::string& name) {
        for (const char* atlas : {"Item_Doll", "Item_Harvest", "Item_Kitchen", "Item_SpecialShop", "Item_Temp"})
            if (atlases[atlas].count(name)) return true;
        return false;
    };
    int weeks = 0;
    for (const Json& row : ShippedTable(kResale)) {
        const std::string picture = CellText(row, "Image");
        if (picture.empty()) continue;
        ++weeks;
        const std::string name = CellText(row, "PackageName");
        std::string key = picture.substr(picture.rfind('_') + 1);
        if (key == "kitty") key = "Kitty";
        EXPECT_TRUE(atlases["Banner"].count("Adventure_" + key)) << picture;
        EXPECT_TRUE(atlases["Banner"].count(picture + "_bigimage")) << picture;
        EXPECT_TRUE(atlases["Icon"].count("icon_" + picture)) << picture;
        EXPECT_TRUE(inItemAtlas("SeasonPass_SP_" + name.substr(name.rfind('_') + 1))) << name;
    }
    EXPECT_EQ(weeks, 7);
}

}  // namespace
