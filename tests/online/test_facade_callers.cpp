// The lower layers reach the online facade through their services: the
// options' notice button reads the facade's notices, and a doll worn down to
// nothing reports its achievement there.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/items/save_manager.h"
#include "game/online/online_popups.h"
#include "game/online/server_manager.h"
#include "tests/ui/main/main_scene_test.h"

namespace {

constexpr const char* kNotice = "Canvas/UI_Main/Option/Container/Game/Notice";
constexpr const char* kToast = "Canvas/PopupManager/PopupToast";

class FacadeCallers : public ui_test::MainScene {
protected:
    void SetUp() override {
        MainScene::SetUp();
        FreshSave();
        Launch();
    }
    std::vector<std::string> NoticeTitles() {
        std::vector<std::string> titles;
        for (Popup_ServerNotice* popup : Popups()->GetComponentsInChildren<Popup_ServerNotice>())
            if (const engine::Text* title = popup->m_title.get()) titles.push_back(title->text());
        return titles;
    }
};

TEST_F(FacadeCallers, TheNoticeButtonShowsTheServersNoticesOrSaysThereAreNone) {
    ASSERT_TRUE(H().Tap("Canvas/UI_Main/OptionButton"));
    ASSERT_TRUE(H().Tap(kNotice));
    EXPECT_TRUE(Active(kToast));
    EXPECT_EQ(TextAt(std::string(kToast) + "/Text"), "There are no notices right now.");
    EXPECT_TRUE(NoticeTitles().empty());

    ServerManager::instance()->m_dicNotic = {{"Winter hours", "We open late on snowy days."}};
    ASSERT_TRUE(H().Tap(kNotice));
    H().Step();
    EXPECT_EQ(NoticeTitles(), std::vector<std::string>{"Winter hours"});
}

TEST_F(FacadeCallers, ADollWornDownToNothingReportsItsAchievement) {
    auto reported = [] {
        const auto& ids = ServerManager::instance()->Reported();
        return std::count(ids.begin(), ids.end(), ServerManager::ACHICVE::DOWN_DOLL);
    };
    SaveManager* saves = SaveManager::instance();
    ASSERT_TRUE(saves->Save_DollInfo("Doll_0", "Mochi", {5001, 5101, 5201, 5301, 5401}, {}, 40, false, {}));
    EXPECT_EQ(reported(), 0);
    ASSERT_TRUE(saves->Save_DollInfo("Doll_0", "Mochi", {5001, 5101, 5201, 5301, 5401}, {}, 0, false, {}));
    EXPECT_EQ(reported(), 1);
}

}  // namespace
