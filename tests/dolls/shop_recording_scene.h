#pragma once
// The main scene with a shop service that records what the workshop's lists
// ask of it ("shop <type>", "sub <category>/<sub>") instead of opening a
// screen; the game's own service is bound again after each test.
#include <string>
#include <vector>

#include "game/core/provided.h"
#include "game/ui/widgets/ui_services.h"
#include "tests/ui/main/main_scene_test.h"

class RecordingShop : public ShopService {
public:
    void Open_Shop(int shopType) override { calls.push_back("shop " + std::to_string(shopType)); }
    void ChangeSubCategory(const std::string& category, const std::string& sub) override {
        calls.push_back("sub " + category + "/" + sub);
    }
    std::vector<std::string> calls;
};

class ShopRecordingScene : public ui_test::MainScene {
protected:
    void SetUp() override {
        MainScene::SetUp();
        FreshSave();
        m_previousShop = Provided<ShopService>::Bind(&shop);
    }
    void TearDown() override {
        Provided<ShopService>::Bind(m_previousShop);
        MainScene::TearDown();
    }

    RecordingShop shop;

private:
    ShopService* m_previousShop = nullptr;
};
