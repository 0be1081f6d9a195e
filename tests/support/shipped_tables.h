#pragma once
// The shipped data tables as plain JSON, for the tests that check the data
// itself: a missing file fails the test and reads as null.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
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

// Makes `dir` read as the shipped data folder except for the files named in
// `replaced` (paths under it, "MySelfJson/JsonQuest_cn.json"), which the test
// writes itself: a folder holding a replaced file is made anew with its other
// files linked; every other entry is linked whole.
inline void LinkShippedData(const std::filesystem::path& dir, const std::vector<std::string>& replaced) {
    namespace fs = std::filesystem;
    const fs::path shipped = CAFE_GAME_DATA_DIR;
    auto isReplaced = [&](const std::string& path) {
        return std::find(replaced.begin(), replaced.end(), path) != replaced.end();
    };
    auto holdsReplaced = [&](const std::string& folder) {
        return std::any_of(replaced.begin(), replaced.end(),
                           [&](const std::string& path) { return path.rfind(folder + "/", 0) == 0; });
    };
    fs::create_directories(dir);
    for (const auto& entry : fs::directory_iterator(shipped)) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_directory() || !holdsReplaced(name)) {
            if (isReplaced(name)) continue;
            entry.is_directory() ? fs::create_directory_symlink(entry.path(), dir / name)
                                 : fs::create_symlink(entry.path(), dir / name);
            continue;
        }
        fs::create_directories(dir / name);
        for (const auto& file : fs::directory_iterator(entry.path()))
            if (!isReplaced(name + "/" + file.path().filename().string()))
                fs::create_symlink(file.path(), dir / name / file.path().filename());
    }
}

}  // namespace testing_support
