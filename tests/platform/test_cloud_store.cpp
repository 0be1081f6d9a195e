// The cloud store's files: one per fixed key whatever letter case the caller
// used, nothing for other names, "" for a key never stored, and a folder the
// setting moves.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/harness.h"
#include "platform/cloud_store.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;
using platform::CloudStore;

class CloudStoreTest : public ::testing::Test {
protected:
    engine::Harness m_engine{testing_support::Options()};
    static std::string Folder() { return CloudStore::Folder(); }
};

}  // namespace

TEST_F(CloudStoreTest, KeysInAnyCaseLandInTheFixedFileAndOthersAreRefused) {
    EXPECT_EQ(Folder(), engine::Application::persistentDataPath() + "/Cloud");
    EXPECT_EQ(CloudStore::Get("SaveData"), "") << "never stored";
    struct Case {
        const char* key;
        const char* file;  // nullptr: refused
    } cases[] = {
        {"SaveData", "SaveData.json"},   {"savedata", "SaveData.json"}, {"CUSTOMERINFO", "CustomerInfo.json"},
        {"GeneralInfo", nullptr},        {"../SaveData", nullptr},      {"SaveData.json", nullptr},
        {"", nullptr},                   {"Item Info", nullptr},
    };
    for (const Case& c : cases) {
        const std::string text = std::string("{\"from\":\"") + c.key + "\"}";
        EXPECT_EQ(CloudStore::Put(c.key, text), c.file != nullptr) << c.key;
        if (!c.file) {
            EXPECT_EQ(CloudStore::Get(c.key), "") << c.key;
            continue;
        }
        EXPECT_EQ(CloudStore::Get(c.key), text) << c.key;
        EXPECT_EQ(engine::files::ReadAll(Folder() + "/" + c.file).value_or(""), text) << c.key;
    }
    // Only the fixed names ever became files, and no temporary file stayed.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Folder())) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"CustomerInfo.json", "SaveData.json"}));
    EXPECT_FALSE(fs::exists(engine::Application::persistentDataPath() + "/SaveData"));
}

TEST_F(CloudStoreTest, TheSettingMovesTheFolderAndAnEmptyTextReadsAsNothing) {
    const std::string elsewhere = engine::Application::persistentDataPath() + "/elsewhere/cloud";
    struct Case {
        std::string setting, folder;
    } cases[] = {{elsewhere, elsewhere}, {"Mine", engine::Application::persistentDataPath() + "/Mine"}};
    for (const Case& c : cases) {
        engine::Config::Set(CloudStore::kDirSetting, c.setting);
        EXPECT_EQ(Folder(), c.folder);
        ASSERT_TRUE(CloudStore::Put("DollInfo", "{}"));
        EXPECT_TRUE(engine::files::Exists(c.folder + "/DollInfo.json")) << c.setting;
        ASSERT_TRUE(CloudStore::Put("DollInfo", ""));
        EXPECT_EQ(CloudStore::Get("DollInfo"), "");
    }
}
