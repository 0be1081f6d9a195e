// The ordered JSON tree and the store's parser, against nlohmann's stock
// ordered_json, which the files were written with: the same trees, the same
// bytes out, the same member order through any mix of changes; and what a
// hashed, moving object promises beyond it.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/json.h"
#include "game/core/json_text.h"

using engine::Json;
using Stock = nlohmann::ordered_json;
namespace fs = std::filesystem;

namespace {

std::string Compact(const Json& tree) { return tree.dump(-1, ' ', false, Json::error_handler_t::replace); }
std::string Compact(const Stock& tree) { return tree.dump(-1, ' ', false, Stock::error_handler_t::replace); }

// Parsed by the stock tree, by engine::Json::parse and by the store's parser:
// all three agree on whether it is JSON and on the compact text.
void ExpectSameAsStock(const std::string& text, const std::string& label) {
    Stock stock = Stock::parse(text, nullptr, false);
    Json direct = Json::parse(text, nullptr, false);
    Json store;
    std::string why;
    const bool parsed = ParseJsonText(text, store, why);
    ASSERT_EQ(parsed, !stock.is_discarded()) << label << ": " << why;
    ASSERT_EQ(direct.is_discarded(), stock.is_discarded()) << label;
    if (!parsed) return;
    const std::string expected = Compact(stock);
    EXPECT_EQ(Compact(direct), expected) << label;
    EXPECT_EQ(Compact(store), expected) << label;
    EXPECT_EQ(store, direct) << label;
    // What the store writes reads back to the same bytes.
    Json again;
    ASSERT_TRUE(ParseJsonText(expected, again, why)) << label << ": " << why;
    EXPECT_EQ(Compact(again), expected) << label;
}

TEST(JsonTree, ShippedFilesGiveTheStockBytes) {
    std::vector<fs::path> files;
    for (const char* root : {CAFE_GAME_DATA_DIR, CAFE_TEST_DATA_DIR})
        for (const auto& e : fs::recursive_directory_iterator(root))
            if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    ASSERT_TRUE(std::find(files.begin(), files.end(), fs::path(CAFE_GAME_DATA_DIR) / "Json" / "SaveData.json") !=
                files.end());
    for (const auto& file : files) {
        auto text = engine::files::ReadAll(file.string());
        ASSERT_TRUE(text) << file;
        ExpectSameAsStock(*text, file.string());
    }
}

TEST(JsonTree, NumbersEscapesAndRepeatsGiveTheStockBytes) {
    const char* texts[] = {
        // numbers keep the text the stock tree gives them
        "[0,-0,1.0,1.50,0.1,1e5,1E-5,2.5e+300,-0.0,123456789012345678901234567890]",
        "[1e400]",  // out of range: not JSON
        "[9223372036854775807,-9223372036854775808,18446744073709551615,18446744073709551616,-9223372036854775809]",
        "[0.30000000000000004,3.4028234663852886e38,5e-324,1.7976931348623157e308,100,1e2]",
        // escapes and text
        R"(["\u00e9\/\b\f\n\r\t\"\\","\u0000\u001f\u007f","\ud83d\ude00 카페 咖啡",""])",
        "[\"\xED\xA0\x80\"]",  // a UTF-8 surrogate: not JSON
        "[\"\xC3\"]",          // truncated UTF-8: not JSON
        R"(["\ud800"])",       // a lone escaped surrogate: not JSON
        // a repeated key keeps its first place and takes the last value
        R"({"b":1,"a":{"x":[]},"b":{"c":2},"a":null,"z":true})",
        // structure and white space
        " {\"\":{},\"e\":[],\"n\":null,\"t\":true,\"f\":false}\n",
        "\xEF\xBB\xBF{\"bom\":1}",
        "{\"a\":1} x",
        "{\"a\":1,}",
        "[1,]",
        "",
        "  ",
        "nul",
        "{\"a\" 1}",
        "/*c*/{}",
    };
    for (const char* text : texts) ExpectSameAsStock(text, text);
}

// Any mix of inserts, look-ups and erases, on objects past the size where
// look-ups go through the index, leaves the members where the stock tree
// has them.
TEST(JsonTree, ChangesKeepTheStockOrder) {
    std::minstd_rand draw(20240506);
    for (int round = 0; round < 4; ++round) {
        Json mine = Json::object();
        Stock stock = Stock::object();
        const int keys = 5 + round * 60;
        for (int step = 0; step < 3000; ++step) {
            const std::string key = "k" + std::to_string(draw() % keys);
            switch (draw() % 6) {
                case 0:
                case 1:
                case 2:
                    mine[key] = step;
                    stock[key] = step;
                    break;
                case 3: ASSERT_EQ(mine.erase(key), stock.erase(key)) << key; break;
                case 4:
                    if (auto it = mine.find(key); it != mine.end()) mine.erase(it);
                    if (auto it = stock.find(key); it != stock.end()) stock.erase(it);
                    break;
                case 5:
                    ASSERT_EQ(mine.contains(key), stock.contains(key)) << key;
                    ASSERT_EQ(mine.value(key, -1), stock.value(key, -1)) << key;
                    mine.emplace(key, -step);
                    stock.emplace(key, -step);
                    break;
            }
        }
        ASSERT_EQ(Compact(mine), Compact(stock)) << "round " << round;
        for (const auto& [key, value] : stock.items()) ASSERT_EQ(mine.at(key), value.get<int>()) << key;
        // Copies and moves keep order and index.
        Json copy = mine;
        Json moved = std::move(copy);
        EXPECT_EQ(moved, mine);
        for (const auto& [key, value] : stock.items()) ASSERT_TRUE(moved.contains(key)) << key;
    }
}

// A member's own storage stays where it is while its object grows: values
// are moved, never copied (the copies made a large save load in seconds).
TEST(JsonTree, GrowingAnObjectMovesItsMembers) {
    Json doc = Json::object();
    doc["first"] = Json::object({{"list", Json::array({1, 2, 3})}});
    const Json* list = &doc["first"]["list"];
    for (int i = 0; i < 5000; ++i) doc["key_" + std::to_string(i)] = Json::object({{"n", i}});
    EXPECT_EQ(&doc["first"]["list"], list);
    EXPECT_EQ(doc.begin().key(), "first");
    EXPECT_EQ(doc["key_4999"]["n"], 4999);
}

TEST(JsonTree, DepthLimit) {
    auto nested = [](size_t levels, const char* open, const char* close) {
        std::string text;
        for (size_t i = 0; i < levels; ++i) text += open;
        for (size_t i = 0; i < levels; ++i) text += close;
        return text;
    };
    Json tree;
    std::string why;
    ASSERT_TRUE(ParseJsonText(nested(kMaxJsonDepth, "[", "]"), tree, why)) << why;
    EXPECT_EQ(JsonDepth(tree), kMaxJsonDepth);
    EXPECT_FALSE(ParseJsonText(nested(kMaxJsonDepth + 1, "[", "]"), tree, why));
    EXPECT_NE(why.find("nested deeper than 512 levels"), std::string::npos) << why;
    EXPECT_FALSE(ParseJsonText(nested(50000, "{\"a\":", "}"), tree, why));
    EXPECT_NE(why.find("nested deeper"), std::string::npos) << why;
    EXPECT_EQ(JsonDepth(Json(3)), 0u);
    EXPECT_EQ(JsonDepth(Json::parse(R"({"a":[1,{"b":{}}],"c":{}})")), 4u);
}

}  // namespace
