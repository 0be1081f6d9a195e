#pragma once
// What every game benchmark stands on: a fresh save folder of its own (named
// by label and process, removed again when the fixture goes) and the options
// of a headless engine over the shipped data with no clock worker, so that a
// figure measures the code and not a leftover save or a thread.
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/engine.h"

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
