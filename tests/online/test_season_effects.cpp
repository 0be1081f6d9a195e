// What the player sees when the stations award season points: stars that
// fly from the screen to the main screen's special button, and a "+n" star
// label that shows again on every award.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/world/world_camera.h"
#include "game/online/season_pass_manager.h"
#include "game/ui/main/ui_main.h"
#include "game/ui/main/ui_manager.h"
#include "game/ui/popups/get_toast_effect.h"
#include "game/ui/popups/getting_effect.h"
#include "tests/ui/main/main_scene_test.h"

namespace {

constexpr const char* kEffect = "Canvas/StarEffect";

class SeasonEffects : public ui_test::MainScene {
protected:
    void StartWith(const std::string& code) {
        FreshSave();
        m_options.settings[SeasonPassManager::kSetting] = code;
        Launch();
    }
    static SeasonPassManager& Season() { return *SeasonPassManager::instance(); }
    std::vector<GettingPiece*> Pieces() {
        engine::GameObject* effect = H().Find(kEffect);
        return effect ? effect->GetComponentsInChildren<GettingPiece>() : std::vector<GettingPiece*>{};
    }
    // The shown star labels and their texts ("+4").
    std::vector<std::string> Labels() {
        std::vector<std::string> shown;
        engine::GameObject* effect = H().Find(kEffect);
        if (!effect) return shown;
        for (GetToastEffect* toast : effect->GetComponentsInChildren<GetToastEffect>()) {
            const engine::Text* sign = toast->m_signText.get();
            const engine::Text* amount = toast->m_amountText.get();
            shown.push_back((sign ? sign->text() : "?") + (amount ? amount->text() : "?"));
        }
        return shown;
    }
};

TEST_F(SeasonEffects, StarsFlyToTheSpecialButtonAndEachAwardShowsItsLabel) {
    StartWith("SP_2112");
    ASSERT_NE(H().Find(kEffect), nullptr);
    UI_Main* main = UIManager::instance()->UI_MAIN();
    ASSERT_TRUE(main && main->m_btnSpecial.get());
    const engine::Vector3 goal = main->m_btnSpecial->transform()->position();

    Season().Get_Star_forPopup(3);
    EXPECT_TRUE(Active(kEffect));
    H().Step(16);
    EXPECT_EQ(Pieces().size(), 3u) << "one star per point";
    float nearest = 1e9f;
    for (int frame = 0; frame < 600 && !Pieces().empty(); ++frame) {
        for (GettingPiece* piece : Pieces())
            nearest = std::min(nearest, (piece->transform()->position() - goal).magnitude());
        H().Step();
    }
    EXPECT_TRUE(Pieces().empty()) << "the stars vanish at the button";
    EXPECT_LT(nearest, 50.0f) << "the stars reach the special button";

    // The label is shown on every award, not only the first.
    for (int award : {4, 2}) {
        SCOPED_TRACE(award);
        Season().Get_Star_forToast({0.0f, 0.0f, 0.0f}, award);
        H().Step();
        EXPECT_EQ(Labels(), std::vector<std::string>{"+" + std::to_string(award)});
        H().Step(240);  // the label goes after its few seconds
        EXPECT_TRUE(Labels().empty());
    }
}

TEST_F(SeasonEffects, AHarvestsStarsStartOverItsSlotOnScreen) {
    StartWith("SP_2112");
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    const engine::Vector3 slot{1.5f, -2.0f, 0.0f};
    Season().Get_Star_forPopup(1, slot);
    const engine::Vector3 start = H().Find(kEffect)->transform()->position();
    const engine::Vector3 screen = camera->WorldToScreenPoint(slot);
    EXPECT_NEAR(start.x, screen.x, 0.5f);
    EXPECT_NEAR(start.y, screen.y, 0.5f);
}

TEST_F(SeasonEffects, NoStarsWithoutASeason) {
    StartWith("none");
    Season().Get_Star_forPopup(3);
    Season().Get_Star_forToast({0.0f, 0.0f, 0.0f}, 4);
    H().Step(30);
    EXPECT_FALSE(Active(kEffect));
    EXPECT_TRUE(Pieces().empty());
    EXPECT_TRUE(Labels().empty());
}

}  // namespace
