#pragma once
// The main scene for an area whose one timed job is saved under a general
// key (the roasting batch, the spin on the wheel): the device clock fixed at
// kNow, every area open, a fresh save. A start can be made with the key as
// given; end stamps are counted from now; a recording screen can stand in
// for the area's own.
#include <optional>
#include <string>
#include <vector>

#include "engine/text/datetime.h"
#include "game/core/time_manager.h"
#include "game/items/save_manager.h"
#include "game/ui/main/area_manager.h"
#include "game/ui/main/ui_main.h"
#include "game/ui/main/ui_main_event_widget.h"
#include "game/ui/main/ui_main_event_widget_manager.h"
#include "game/ui/main/ui_manager.h"
#include "tests/ui/main/main_scene_test.h"

namespace ui_test {

class TimedAreaScene : public MainScene {
protected:
    static inline const engine::DateTime kNow{2024, 3, 1, 12, 0, 0};

    explicit TimedAreaScene(const char* key) : m_key(key) {}

    void SetUp() override {
        MainScene::SetUp();
        engine::DeviceClock::SetFixedUtc(kNow);
        m_options.settings["areas.open"] = "all";
        FreshSave();
    }
    // A start with the key as given (nothing = no key).
    void StartWith(const std::optional<std::string>& saved) {
        if (!m_harness) Launch();
        if (saved) {
            SaveManager::instance()->Save_GeneralInfo(m_key, *saved);
            H().Restart();
            H().Step();
        }
    }
    static std::string Stamp(int secondsFromNow) {
        return TimeManager::instance()->Calculate_DestTime(static_cast<float>(secondsFromNow));
    }
    std::string Saved() const { return SaveManager::instance()->Get_GeneralInfo(m_key); }
    static std::vector<UI_Main_EventWidget*> Notices(AreaManager::Area_Flag flag) {
        std::vector<UI_Main_EventWidget*> found;
        for (UI_Main_EventWidget* w : UIManager::instance()->UI_MAIN()->EventWidgets()->Widgets())
            if (w->GetFlag() == flag) found.push_back(w);
        return found;
    }
    // A recording screen on the area's panel, which is then shown.
    template <class Screen, class AreaType>
    static Screen& ShowRecordingScreen(engine::GameObject* panel, AreaType& area) {
        auto* screen = panel->AddComponent<Screen>();
        area.m_ui = screen;
        area.m_area_UI = panel;
        panel->SetActive(true);
        return *screen;
    }

private:
    const char* m_key;
};

}  // namespace ui_test
