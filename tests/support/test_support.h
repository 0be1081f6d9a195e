#pragma once
// A fresh engine per test, in its own persistent folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/engine.h"

namespace testing_support {

inline std::string FreshDir(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / ("cafe-test-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

inline std::string TestName() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string n = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : n)
        if (c == '/') c = '_';
    return n;
}

inline engine::EngineOptions Options() {
    engine::EngineOptions o;
    o.dataDir = CAFE_TEST_DATA_DIR;
    o.persistentDir = FreshDir(TestName());
    o.appName = "cafe";
    engine::Config::SetEnvironmentPrefix("CAFE_");
    return o;
}

#ifdef CAFE_GAME_DATA_DIR
// The shipped game's data with no clock worker: what the game's scene tests run on.
inline engine::EngineOptions GameOptions() {
    engine::EngineOptions o = Options();
    o.dataDir = CAFE_GAME_DATA_DIR;
    o.settings["time.worker"] = "false";
    // Straight into the game; the terms tests clear this to play a first start.
    o.settings["terms.accepted"] = "true";
    return o;
}
#endif

// How many kept log lines hold `text` ("" matches every line), counting only
// lines of `level` when one is given.
inline int LogLines(const std::string& text, std::optional<engine::LogLevel> level = std::nullopt) {
    int n = 0;
    for (const auto& line : engine::Debug::lines())
        n += (!level || line.level == *level) && line.text.find(text) != std::string::npos;
    return n;
}

// An error or an escaped exception was logged.
inline bool LoggedAnyError() {
    return LogLines("", engine::LogLevel::Error) + LogLines("", engine::LogLevel::Exception) > 0;
}

}  // namespace testing_support
