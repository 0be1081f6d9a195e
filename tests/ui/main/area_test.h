#pragma once
// Scene "Main" of a new game with the area strip at hand: areas and tabs by
// flag, a finger swiped over the world, and the quest codes the game reports.
#include <string>
#include <vector>

#include "engine/ui/ui.h"
#include "engine/world/world.h"
#include "game/core/provided.h"
#include "game/items/item_services.h"
#include "game/ui/main/area.h"
#include "game/ui/main/area_manager.h"
#include "game/ui/main/input_manager.h"
#include "game/ui/main/navigation.h"
#include "tests/ui/main/main_scene_test.h"

namespace ui_test {

using Flag = AreaManager::Area_Flag;

class RecordedQuests : public QuestQueries {
public:
    void Check_ClearQuest(const std::string& code) override { codes.push_back(code); }
    std::vector<std::string> codes;
};

class AreaScene : public MainScene {
protected:
    void SetUp() override {
        MainScene::SetUp();
        FreshSave();
        m_previousQuests = Provided<QuestQueries>::Bind(&m_quests);
    }
    void TearDown() override {
        Provided<QuestQueries>::Bind(m_previousQuests);
        MainScene::TearDown();
    }

    // A new game whose title opening has already moved on to the first hall.
    engine::Harness& LaunchSettled() {
        Launch();
        H().Wait(1.2);
        m_quests.codes.clear();
        return H();
    }

    static AreaManager* Areas() { return AreaManager::instance(); }
    static float X(Flag flag) { return Areas()->Get_Area(flag)->transform()->position().x; }
    static Area* Current() { return Areas()->CurrentArea(); }
    static Flag CurrentFlag() { return Current() ? Current()->m_eFlag : Flag::Title; }
    static std::string TabPath(Flag flag) { return "Canvas/Navigation/Content/Tab_" + AreaManager::FlagName(flag); }
    NavigationButton* Tab(Flag flag) { return Get<NavigationButton>(TabPath(flag)); }
    bool Reported(const std::string& code) const {
        for (const std::string& c : m_quests.codes)
            if (c == code) return true;
        return false;
    }

    static engine::Vector2 ScreenCentre() { return {engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f}; }
    static engine::Vector2 ScreenOffset(engine::Vector2 from, float dx, float dy) {
        const engine::Vector3 world = PointerWorldPoint(from);
        const engine::Vector3 to = engine::Camera::main()->WorldToScreenPoint({world.x + dx, world.y + dy, world.z});
        return {to.x, to.y};
    }
    // Presses at `from`, moves by dx, dy world units over a few frames; lifts the finger unless told not to.
    void Swipe(engine::Vector2 from, float dx, float dy, bool lift = true) {
        const engine::Vector2 to = ScreenOffset(from, dx, dy);
        H().PointerDown(from);
        H().Step();
        for (int i = 1; i <= 5; ++i) {
            H().PointerMove(from + (to - from) * (static_cast<float>(i) / 5.0f));
            H().Step();
        }
        if (!lift) return;
        H().PointerUp(to);
        H().Step();
    }
    void Swipe(float dx, float dy) { Swipe(ScreenCentre(), dx, dy); }

    RecordedQuests m_quests;
    QuestQueries* m_previousQuests = nullptr;
};

}  // namespace ui_test
