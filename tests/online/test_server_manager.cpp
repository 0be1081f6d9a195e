// The cloud archive as the options reach it: a save sends the save folder's
// own files, key by key, to the store and the fixed archive to the SDK, and
// only on the phone platform; a load checks every stored text before it
// touches a file, replaces exactly the files it got and restarts, after
// which nothing the old game holds is written over them.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "game/core/json_manager.h"
#include "game/items/save_manager.h"
#include "game/online/server_manager.h"
#include "platform/cloud_store.h"
#include "tests/ui/main/main_scene_test.h"

namespace {

namespace fs = std::filesystem;
using platform::CloudStore;

constexpr const char* kAllFiles[] = {"SaveData.json",    "GeneralInfo.json", "CustomerInfo.json", "InteriorInfo.json",
                                     "HarvestInfo.json", "DollInfo.json",    "QuestInfo.json",    "ItemInfo.json"};

class Cloud : public ui_test::MainScene {
protected:
    void SetUp() override {
        MainScene::SetUp();
        FreshSave();
    }
    static std::string Folder() { return SaveManager::instance()->DEFAULT_PATH(); }
    // Every save file's bytes ("" for a missing one).
    static std::map<std::string, std::string> Files() {
        std::map<std::string, std::string> out;
        for (const char* name : kAllFiles) out[name] = engine::files::ReadAll(Folder() + "/" + name).value_or("");
        return out;
    }
    static std::string Plain(const std::string& file) {
        const auto tree = JsonManager::instance()->Get_JsonData(file, Folder(), true);
        return tree ? JsonManager::DumpCompact(*tree) : "<unreadable>";
    }
    void TapCloud(const char* button) {
        ASSERT_TRUE(H().Tap("Canvas/UI_Main/BtnMore"));
        ASSERT_TRUE(H().Tap("Canvas/UI_Main/BtnSpecial/MoreRoot/More_SAVE"));
        ASSERT_TRUE(H().Tap("Canvas/UI_Main/Option/Container/Account/Cloud"));
        ASSERT_TRUE(H().Tap(std::string(ui_test::kSimple) + "/" + button));
    }
    // Lines "SaveDataToCloud <key> (...)" in the order written.
    static std::vector<std::string> StoredKeys() {
        std::vector<std::string> keys;
        for (const engine::LogLine& line : engine::Debug::lines())
            if (line.text.starts_with("SaveDataToCloud "))
                keys.push_back(line.text.substr(16, line.text.find(' ', 16) - 16));
        return keys;
    }
};

const std::vector<std::string> kKeyOrder = {"ItemInfo",    "DollInfo",     "SaveData",    "QuestInfo",
                                            "HarvestInfo", "CustomerInfo", "InteriorInfo"};

}  // namespace

TEST_F(Cloud, TheOptionsSaveSendsThePlayersOwnFilesInOrderAndTheArchive) {
    Launch();
    SaveManager::SaveCustomerInfo seat;
    seat.m_iCustomer = 3;
    seat.m_strState = "Wait";
    ASSERT_TRUE(SaveManager::instance()->Save_CustomerInfo(0, seat));
    const auto before = Files();
    TapCloud("Right");
    EXPECT_EQ(StoredKeys(), kKeyOrder);
    for (const std::string& key : kKeyOrder) {
        const std::string file = key == "SaveData" ? "SaveData.json" : key + ".json";
        EXPECT_EQ(CloudStore::Get(key), Plain(file)) << key;
        const std::string text = CloudStore::Get(key);
        if (text.size() > 24) {
            EXPECT_FALSE(LogContains(text)) << key << ": the save's text is never logged";
        }
    }
    EXPECT_NE(CloudStore::Get("CustomerInfo").find("\"Wait\""), std::string::npos) << "the seat just saved";
    EXPECT_FALSE(engine::files::Exists(CloudStore::Folder() + "/GeneralInfo.json"));
    EXPECT_EQ(Sdk().CountOf("setGameArchive"), 1);
    EXPECT_EQ(Files(), before) << "a save never changes the save files";
    EXPECT_FALSE(LogContains("opening simplepopup74"));
}

TEST_F(Cloud, OnlyThePhonePlatformSavesAndAMissingFileStopsBeforeTheArchive) {
    struct Case {
        engine::RuntimePlatform platform;
        const char* missing;
        std::vector<std::string> stored;
        bool archived, saved;
    } cases[] = {
        {engine::RuntimePlatform::Android, "", kKeyOrder, true, true},
        {engine::RuntimePlatform::IPhonePlayer, "", {}, false, false},
        {engine::RuntimePlatform::Editor, "", {}, false, false},
        {engine::RuntimePlatform::Android, "QuestInfo.json", {"ItemInfo", "DollInfo", "SaveData"}, false, false},
    };
    for (const Case& c : cases) {
        FreshSave();
        Launch();
        engine::Application::SetPlatform(c.platform);
        if (*c.missing) {
            ASSERT_TRUE(engine::files::Remove(Folder() + "/" + c.missing));
        }
        EXPECT_EQ(ServerManager::instance()->Cloud_Save(), c.saved) << c.missing;
        EXPECT_EQ(StoredKeys(), c.stored) << c.missing;
        EXPECT_EQ(Sdk().CountOf("setGameArchive"), c.archived ? 1 : 0) << c.missing;
        EXPECT_EQ(LogContains("opening simplepopup74"), *c.missing != '\0') << c.missing;
        EXPECT_EQ(LogContains("Cloud_Save...."), c.platform != engine::RuntimePlatform::IPhonePlayer);
        engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    }
}

TEST_F(Cloud, ALoadReplacesOnlyWhatItGotAndOnlyWhenEveryTextIsAnObject) {
    const std::string save = R"({"General":{"Tuto":"True","Loaded":"yes"}})", dolls = R"({"Doll_0":{"Name":"Mo"}})";
    struct Case {
        const char* name;
        std::map<std::string, std::string> stored;
        bool accepted;
    } cases[] = {
        {"two objects", {{"SaveData", save}, {"DollInfo", dolls}}, true},
        {"nothing", {}, false},
        {"one unreadable", {{"SaveData", save}, {"DollInfo", "{\"Doll_0\":"}}, false},
        {"one not an object", {{"SaveData", save}, {"ItemInfo", "[1,2]"}}, false},
    };
    for (const Case& c : cases) {
        FreshSave();
        Launch();
        for (const auto& [key, text] : c.stored) ASSERT_TRUE(CloudStore::Put(key, text));
        const auto before = Files();
        ServerManager::instance()->Cloud_Load_InGame();
        const auto after = Files();
        for (const char* file : kAllFiles) {
            const std::string key = std::string(file).substr(0, std::string(file).size() - 5);
            const bool replaced = c.accepted && c.stored.count(key);
            if (replaced) {
                EXPECT_EQ(JsonManager::DecryptionString(after.at(file)).value_or(""), c.stored.at(key)) << c.name;
            } else {
                EXPECT_EQ(after.at(file), before.at(file)) << c.name << " " << file;
            }
        }
        EXPECT_EQ(LogContains("opening simplepopup74"), !c.accepted) << c.name;
        EXPECT_EQ(SaveManager::instance()->WritesStopped(), c.accepted) << c.name;
        for (const auto& entry : fs::directory_iterator(Folder()))
            EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << c.name;
        if (!c.accepted) continue;
        // The old game's saves no longer reach the loaded files, and the game restarts.
        EXPECT_FALSE(SaveManager::instance()->Save_GeneralInfo("Tuto", "False"));
        EXPECT_EQ(Files(), after) << c.name;
        H().Step(2);
        EXPECT_NE(engine::SceneManager::GetActiveScene()->name(), "Main");
    }
}
