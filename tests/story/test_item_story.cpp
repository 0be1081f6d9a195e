// A story table place of scene "Main" shown with each kind of name: money
// and hearts, a tea, a set doll, an item picture, and a name that is no
// item (a picture of the story atlas at full size).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/resource_manager.h"
#include "game/items/item_manager.h"
#include "game/story/item_story.h"
#include "tests/ui/main/main_scene_test.h"

namespace {

using ATLAS = ResourceManager::ATLAS;
constexpr const char* kPlace = "Canvas/StoryManager/Items/Table1";

class ItemStory : public ui_test::MainScene {
protected:
    bool Shown(const std::string& part) {
        engine::GameObject* go = H().Find(std::string(kPlace) + "/" + part);
        EXPECT_NE(go, nullptr) << part;
        return go && go->activeSelf();
    }
    std::string SpriteOf(const std::string& part) {
        auto* image = Get<engine::Image>(std::string(kPlace) + "/" + part);
        return image && image->sprite() ? image->sprite()->name : "";
    }
};

TEST_F(ItemStory, EachKindOfNameShowsItsOwnLayer) {
    Launch();
    auto* place = Get<Item_Story>(kPlace);
    ASSERT_NE(place, nullptr);
    struct Case {
        std::string name;
        std::string layer;   // the one layer shown
        std::string sprite;  // what the shown picture holds ("" when not a picture)
        ResourceManager::ATLAS atlas;
        float scale;         // of the Sprite layer
    };
    const std::vector<Case> cases = {
        {"Heart", "Sprite", "item_heart1", ATLAS::Item_SpecialShop, 0.5f},
        {"Dollar", "Sprite", "item_dollar1", ATLAS::Item_SpecialShop, 0.5f},
        {"Greentea_1", "Tea", "", ATLAS::Item_Kitchen, 0.5f},
        {"Doll_18", "Doll", "", ATLAS::Item_Doll, 0.5f},
        {"story_letter", "Sprite", "story_letter", ATLAS::Story, 1.0f},
    };
    const std::vector<std::string> layers = {"Skeleton", "SkeletonIcon", "Sprite", "SpriteIcon", "Tea", "Doll"};
    for (const Case& c : cases) {
        place->Init(c.name);
        for (const std::string& layer : layers) EXPECT_EQ(Shown(layer), layer == c.layer) << c.name << " " << layer;
        if (!c.sprite.empty())
            EXPECT_EQ(SpriteOf("Sprite"), ResourceManager::instance()->Get_Sprite(c.atlas, c.sprite)->name) << c.name;
        EXPECT_FLOAT_EQ(H().Find(std::string(kPlace) + "/Sprite")->transform()->localScale().x, c.scale) << c.name;
    }
    // The cup holds the tea's own picture.
    place->Init("Greentea_1");
    const auto tea = ItemManager::instance()->Get_ItemInfo("Greentea_1");
    ASSERT_TRUE(tea);
    EXPECT_EQ(SpriteOf("Tea/tea"),
              ResourceManager::instance()->Get_Sprite(ATLAS::Item_Kitchen, tea->m_strMainSpriteName)->name);
}

}  // namespace
