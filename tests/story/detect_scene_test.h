#pragma once
// Scene "Main" of a new game over the shipped data, with the small quest
// table of tests/data/quests_detect in place of the shipped one and the item
// "deco_2" in the item table, the hall closed so that no customer takes a
// quest on its own: the quests' states are the test's alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/json.h"
#include "game/hall/area_hall.h"
#include "game/hall/inventory.h"
#include "game/items/item_data.h"
#include "game/items/item_manager.h"
#include "game/story/quest_manager.h"
#include "game/ui/main/area_manager.h"
#include "game/ui/main/ui_main.h"
#include "game/ui/main/ui_manager.h"
#include "tests/ui/main/main_scene_test.h"

namespace story_test {

class DetectScene : public ui_test::MainScene {
protected:
    void SetUp() override {
        MainScene::SetUp();
        UseQuestFixture();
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

    static QuestManager& Quests() { return *QuestManager::instance(); }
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

private:
    // A data folder like the shipped one, its quest table the fixture's.
    void UseQuestFixture() {
        namespace fs = std::filesystem;
        const fs::path shipped = CAFE_GAME_DATA_DIR;
        const fs::path data = testing_support::FreshDir(testing_support::TestName() + "-quests");
        for (const auto& entry : fs::directory_iterator(shipped))
            if (entry.path().filename() != "MySelfJson")
                fs::create_directory_symlink(entry.path(), data / entry.path().filename());
        fs::create_directories(data / "MySelfJson");
        for (const auto& entry : fs::directory_iterator(shipped / "MySelfJson")) {
            const std::string name = entry.path().filename().string();
            if (name != "JsonQuest_cn.json" && name != "JsonItemData_cn.json")
                fs::create_symlink(entry.path(), data / "MySelfJson" / name);
        }
        fs::copy_file(fs::path(CAFE_TEST_DATA_DIR) / "quests_detect/JsonQuest_cn.json",
                      data / "MySelfJson/JsonQuest_cn.json");
        ASSERT_TRUE(engine::files::WriteAllAtomic((data / "MySelfJson/JsonItemData_cn.json").string(),
                                                  ItemsWithDeco(shipped / "MySelfJson/JsonItemData_cn.json").dump()));
        m_options.dataDir = data.string();
    }
    // The shipped item table, with "deco_2" made from the first interior
    // decoration when the table lacks it.
    static engine::Json ItemsWithDeco(const std::filesystem::path& table) {
        engine::Json rows = engine::Json::parse(engine::files::ReadAll(table.string()).value_or("[]"));
        engine::Json deco;
        for (const engine::Json& row : rows) {
            if (row.value("VariableName", "") == "deco_2") return rows;
            if (deco.is_null() && row.value("Category", "") == "interior" && row.value("SubCategory", "") == "deco")
                deco = row;
        }
        deco["VariableName"] = "deco_2";
        deco["ItemCode"] = 21990;
        rows.push_back(deco);
        return rows;
    }
};

}  // namespace story_test
