#pragma once
// What every game benchmark stands on: a fresh save folder of its own (named
// by label and process, removed again when the fixture goes) and the options
// of a headless engine over the shipped data with no clock worker, so that a
// figure measures the code and not a leftover save or a thread.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/json.h"

#ifndef CAFE_GAME_DATA_DIR
#define CAFE_GAME_DATA_DIR CAFE_DATA_DIR
#endif

struct BenchFolder {
    explicit BenchFolder(const std::string& label)
        : path((std::filesystem::temp_directory_path() / ("cafe-bench-" + label + "-" + std::to_string(::getpid())))
                   .string()) {
        std::filesystem::remove_all(path);
    }
    ~BenchFolder() { std::filesystem::remove_all(path); }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

    std::string path;
};

inline engine::EngineOptions BenchOptions(const std::string& persistentDir,
                                          const std::string& dataDir = CAFE_GAME_DATA_DIR) {
    engine::EngineOptions o;
    o.dataDir = dataDir;
    o.persistentDir = persistentDir;
    o.settings["time.worker"] = "false";
    return o;
}

// A data folder under dir that reads as the shipped one except for the
// tables named in `own` (files of MySelfJson/), which the caller writes.
inline std::filesystem::path LinkedDataDir(const std::string& dir, const std::vector<std::string>& own) {
    namespace fs = std::filesystem;
    const fs::path data = fs::path(dir) / "data";
    fs::create_directories(data / "MySelfJson");
    for (const auto& entry : fs::directory_iterator(CAFE_GAME_DATA_DIR))
        if (entry.path().filename() != "MySelfJson")
            fs::create_directory_symlink(entry.path(), data / entry.path().filename());
    for (const auto& entry : fs::directory_iterator(fs::path(CAFE_GAME_DATA_DIR) / "MySelfJson"))
        if (std::find(own.begin(), own.end(), entry.path().filename().string()) == own.end())
            fs::create_symlink(entry.path(), data / "MySelfJson" / entry.path().filename());
    return data;
}

// A data folder under dir like the shipped one whose material shop lists
// `count` rows of category "doll", sub-category "cotton", one per item made
// for it (codes 60000 on; a code repeated under a fresh key would be
// dropped, so each row names an item of its own).
inline std::string PaddedShopDataDir(const std::string& dir, int count) {
    namespace fs = std::filesystem;
    const fs::path data = LinkedDataDir(dir, {"JsonShopData_Materior_cn.json", "JsonItemData_cn.json"});
    std::ifstream in(fs::path(CAFE_GAME_DATA_DIR) / "MySelfJson/JsonItemData_cn.json");
    engine::Json items = engine::Json::parse(in);
    engine::Json model = items.back();
    engine::Json shop = engine::Json::array();
    for (int i = 0; i < count; ++i) {
        const int code = 60000 + i;
        engine::Json row = model;
        row["Category"] = "doll";
        row["SubCategory"] = "cotton";
        row["ItemCode"] = code;
        row["VariableName"] = "bench_item_" + std::to_string(i);
        row["ItemMaxCount"] = 999;
        items.push_back(row);
        shop.push_back({{"ItemCode", code},
                        {"CategoryOutput", "doll"},
                        {"SubCategoryOutput", "cotton"},
                        {"SubInfo", ""},
                        {"Type", "material"},
                        {"PriceType", "dollar"},
                        {"Price", "100"},
                        {"ColorTint", ""},
                        {"Prerequisite", ""},
                        {"Note", ""},
                        {"Comment", ""}});
    }
    std::ofstream(data / "MySelfJson/JsonItemData_cn.json") << items.dump();
    std::ofstream(data / "MySelfJson/JsonShopData_Materior_cn.json") << shop.dump();
    return data.string();
}
