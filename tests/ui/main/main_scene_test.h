#pragma once
// Scene "Main" as shipped, over a fresh save folder, with the popup layer's
// objects by path: the fixture of the popup and hub tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/harness.h"
#include "engine/text/datetime.h"
#include "engine/world/world_camera.h"
#include "game/core/json_manager.h"
#include "game/ui/popups/popup_manager.h"
#include "platform/sdk_aggregator.h"
#include "tests/support/test_support.h"

namespace ui_test {

inline constexpr const char* kPopups = "Canvas/PopupManager";
inline constexpr const char* kSimple = "Canvas/PopupManager/PopupSimple";
inline constexpr const char* kItem = "Canvas/PopupManager/PopupItem";
inline constexpr const char* kToast = "Canvas/PopupManager/PopupToast";
inline constexpr const char* kBlocker = "Canvas/PopupManager/RightBox";

class MainScene : public ::testing::Test {
protected:
    void SetUp() override {
        m_options = testing_support::GameOptions();
        if (!m_season.empty()) m_options.settings["season.code"] = m_season;
    }
    // A fixture whose cases expect another season than the shipped one (or
    // "none") sets this in its constructor.
    std::string m_season;
    void TearDown() override {
        m_harness.reset();
        engine::DeviceClock::Reset();
    }

    // A new start of scene "Main"; one frame so every start has run.
    engine::Harness& Launch() {
        m_harness.reset();
        m_harness = std::make_unique<engine::Harness>(m_options);
        m_harness->LoadScene("Main");
        m_harness->Step();
        return *m_harness;
    }
    engine::Harness& H() { return *m_harness; }
    static PopupManager* Popups() { return PopupManager::instance(); }
    static platform::SdkAggregator& Sdk() { return *platform::SdkAggregator::Current(); }

    bool Active(const std::string& path) {
        engine::GameObject* go = H().Find(path);
        EXPECT_NE(go, nullptr) << path;
        return go && go->activeInHierarchy();
    }
    std::string TextAt(const std::string& path) { return H().Text(path).value_or("<no text>"); }
    template <class T>
    T* Get(const std::string& path) {
        engine::GameObject* go = H().Find(path);
        EXPECT_NE(go, nullptr) << path;
        return go ? go->GetComponent<T>() : nullptr;
    }
    bool LogContains(const std::string& part) const { return m_harness->LogContains(part); }

    // The screen point of the world point `offset` away from `centre`.
    static engine::Vector2 ScreenNear(const engine::Transform& centre, engine::Vector3 offset) {
        const engine::Vector3 s = engine::Camera::main()->WorldToScreenPoint(centre.position() + offset);
        return {s.x, s.y};
    }
    // A finger on a world object: down at path[0] (offsets from `centre`),
    // through the rest a frame each, lifted at the end when asked.
    void StrokeAround(const engine::Transform& centre, const std::vector<engine::Vector3>& path, bool lift) {
        H().PointerDown(ScreenNear(centre, path.front()));
        H().Step();
        for (size_t i = 1; i < path.size(); ++i) {
            H().PointerMove(ScreenNear(centre, path[i]));
            H().Step();
        }
        if (!lift) return;
        H().PointerUp(ScreenNear(centre, path.back()));
        H().Step();
    }
    int LogCount(const std::string& part) const {
        int n = 0;
        for (const engine::LogLine& line : engine::Debug::lines())
            if (line.text.find(part) != std::string::npos) ++n;
        return n;
    }

    // The next Launch starts from an empty save folder (a new player).
    void FreshSave() {
        m_options.persistentDir =
            testing_support::FreshDir(testing_support::TestName() + "-" + std::to_string(++m_dirs));
    }

    // A data folder like the shipped one whose packaged table `name` (under
    // "Json/", enciphered as the build does it) holds these rows instead.
    void UsePackagedTable(const std::string& name, const engine::Json& rows) {
        namespace fs = std::filesystem;
        const fs::path data =
            testing_support::FreshDir(testing_support::TestName() + "-data-" + std::to_string(++m_dirs));
        fs::create_directories(data / "Json");
        for (const auto& entry : fs::directory_iterator(CAFE_GAME_DATA_DIR))
            if (entry.path().filename() != "Json")
                fs::create_directory_symlink(entry.path(), data / entry.path().filename());
        for (const auto& entry : fs::directory_iterator(fs::path(CAFE_GAME_DATA_DIR) / "Json"))
            fs::create_symlink(entry.path(), data / "Json" / entry.path().filename());
        ASSERT_TRUE(
            engine::files::WriteAllAtomic((data / "Json" / name).string(), JsonManager::EncryptionString(rows.dump())));
        m_options.dataDir = data.string();
    }

    engine::EngineOptions m_options;
    std::unique_ptr<engine::Harness> m_harness;
    int m_dirs = 0;
};

}  // namespace ui_test
