#pragma once
// The shipped data tables as plain JSON, for the tests that check the data
// itself: a missing file fails the test and reads as null.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace testing_support {

// A file under the game's data folder ("MySelfJson/JsonQuest_cn.json").
inline engine::Json ShippedTable(const std::string& path) {
    const std::optional<std::string> text = engine::files::ReadAll(std::string(CAFE_GAME_DATA_DIR) + "/" + path);
    EXPECT_TRUE(text.has_value()) << path;
    return engine::Json::parse(text.value_or("null"), nullptr, false);
}

// A cell as text: a text cell as it stands, anything else as JSON.
inline std::string CellText(const engine::Json& row, const char* key) {
    const engine::Json& v = row.at(key);
    return v.is_string() ? v.get<std::string>() : v.dump();
}

// A number cell, written as a number or as text.
inline int CellNumber(const engine::Json& row, const char* key) {
    const engine::Json& v = row.at(key);
    return v.is_number() ? v.get<int>() : std::stoi(v.get<std::string>());
}

// A comma-separated cell cut into its pieces ("" gives one empty piece).
inline std::vector<std::string> CellPieces(const std::string& text) {
    std::vector<std::string> parts;
    for (size_t from = 0;;) {
        const size_t at = text.find(',', from);
        parts.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) return parts;
        from = at + 1;
    }
}

}  // namespace testing_support
