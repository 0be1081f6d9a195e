#pragma once
// Scene "Main" of a new game over the shipped data, with the small quest
// table of tests/data/quests_detect in place of the shipped one and the hall
// closed so that no customer takes a quest on its own: the quests' states are
// the test's alone.
#include <gtest/gtest.h>

#include <string>

#include "game/hall/area_hall.h"
#include "game/hall/inventory.h"
#include "game/items/item_data.h"
#include "game/items/item_manager.h"
#include "game/story/quest_manager.h"
#include "game/ui/main/area_manager.h"
#include "game/ui/main/ui_main.h"
#include "game/ui/main/ui_manager.h"
#include "tests/story/quest_scene_test.h"

namespace story_test {

class DetectScene : public quest_test::QuestScene {
protected:
    void SetUp() override {
        QuestScene::SetUp();
        UseQuestFixture("quests_detect");
        NewGame();
    }
    // A new game, its hall closed.
    void NewGame() {
        FreshSave();
        Launch();
        if (auto* hall =
                engine::ComponentAs<Area_Hall>(AreaManager::instance()->Get_Area(AreaManager::Area_Flag::Hall_First)))
            hall->Set_Hall_Open(false);
    }

    static QuestManager& Quests() { return Q(); }
    static ItemManager::ItemInfoPtr Item(const std::string& name) {
        return ItemManager::instance()->Get_ItemInfo(name);
    }
    static int Held(const std::string& name) { return Item(name)->m_iItemCount; }
    // The player holds exactly n of the item.
    static void Hold(const std::string& name, int n) {
        const ItemManager::ItemInfoPtr info = Item(name);
        ASSERT_NE(info, nullptr) << name;
        ItemManager::instance()->Remove_Item(info, info->m_iItemCount);
        if (n > 0) ItemManager::instance()->Add_Item(info, static_cast<uint32_t>(n));
    }
    static Inventory* Tray() { return UIManager::instance()->UI_MAIN()->m_inventory.get()->GetComponent<Inventory>(); }
    // n drinks of the tea on the serving tray.
    static void OnTray(const std::string& tea, int n) {
        for (int i = 0; i < n; ++i)
            ASSERT_TRUE(UIManager::instance()->UI_MAIN()->Inventory_Add(
                ItemData_Tea(Item(tea)->m_iItemCode, Item("Cup0")->m_iItemCode), ItemManager::CATEGORY::Tea));
    }
    // One pass of the 0.3 s poll and the frame after it.
    void Poll() { H().Wait(0.35); }
};

}  // namespace story_test
