// The text table: codes to texts, ready text passing through, the load that
// happens once whoever asks first, the row loaders' texts, and the shipped
// table holding a text for every code the game and its tables pass.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "engine/text/format.h"
#include "game/core/tables/tables.h"
#include "game/core/tables/text_lookup.h"
#include "game/ui/widgets/fixed_texts.h"
#include "tests/ui/main/main_scene_test.h"

using engine::Json;
namespace fs = std::filesystem;

namespace {

using TextTableTest = ui_test::MainScene;

// Asks for a text when it is created.
class TextProbe : public engine::Component {
    ENGINE_COMPONENT(TextProbe, engine::Component)
public:
    void Awake() override { seen = TextTable::Resolve("system_0136"); }
    std::string seen;
};
ENGINE_REGISTER(TextProbe) {}

Json ShippedTable(const std::string& path) {
    std::ifstream in(std::string(CAFE_GAME_DATA_DIR) + "/" + path);
    return Json::parse(in);
}

std::set<std::string> ShippedCodes() {
    std::set<std::string> codes;
    for (const Json& row : ShippedTable("MySelfJson/JsonOutput_cn.json"))
        codes.insert(row.at("Code").get<std::string>());
    return codes;
}

TEST_F(TextTableTest, ACodeGivesItsTextAndAnythingElseComesBackUnchanged) {
    Launch();
    const std::pair<std::string, std::string> cases[] = {
        {"toast_0056", "Free"},
        {"system_0305", "Chapter {0}"},
        {"fixed_owned", "Owned"},
        {"system_9999", "system_9999"},                  // a code the table lacks
        {"Two coffees, please", "Two coffees, please"},  // ready text
        {"", ""},
    };
    for (const auto& [code, text] : cases) {
        EXPECT_EQ(Popups()->GetOutputContext(code), text) << code;
        EXPECT_EQ(Popups()->GetOutputData(code) != nullptr, code != text) << code;
    }
    EXPECT_EQ(Popups()->GetOutputData("system_0305")->m_strKind, "system");
}

TEST_F(TextTableTest, AskedBeforeThePopupLayerIsCreatedTheTableIsReadOnce) {
    // A manager created before the popup layer asks for a text while the scene loads.
    Json scene = Json::parse(*engine::files::ReadAll(std::string(CAFE_GAME_DATA_DIR) + "/Scenes/Main.json"));
    scene["objects"].insert(scene["objects"].begin(),
                            Json{{"name", "Probe"}, {"components", {{{"type", "TextProbe"}}}}});
    m_harness = std::make_unique<engine::Harness>(m_options);
    EXPECT_EQ(TextTable::Resolve("system_0136"), "system_0136");  // no popup layer, no text table
    engine::Debug::Clear();
    m_harness->engine().LoadSceneFromJson("Main", scene);
    m_harness->Step();
    EXPECT_EQ(engine::FindObjectOfType<TextProbe>()->seen, "All");
    // The plain table's text goes to the log each time it is read.
    EXPECT_EQ(LogCount("\"Code\": \"system_0021\""), 1);
    EXPECT_EQ(Popups()->OutputRowCount(), ShippedCodes().size());
}

TEST_F(TextTableTest, RowLoadersGetTheirTextsThroughThePopupLayer) {
    Launch();
    const Json row = {{"QuestName", "toast_0228"}, {"Context", "A lone { brace"}};
    std::shared_ptr<questData> quest = FillRow<questData>(row);
    EXPECT_EQ(TextOf(quest->Questname()), "New Menu of the Day!");
    EXPECT_EQ(TextOf(quest->Context()), "A lone { brace");
    // The popup tables hold texts, not codes.
    std::shared_ptr<SimplePopupData> quit = Popups()->SimplePopupRow("simplepopup36");
    ASSERT_NE(quit, nullptr);
    EXPECT_EQ(TextOf(quit->Titlecode()), "Closing time?");
    EXPECT_EQ(TextOf(quit->Leftbuttoncode()), "Leave");
    EXPECT_EQ(TextOf(quit->Note()), "the quit question of the back key: left quits, right stays");
    EXPECT_EQ(TextOf(Popups()->ItemPopupRow("ItemPopup0002")->Uppertype()), "버프");
}

TEST_F(TextTableTest, WithoutTheTableEveryCodeShowsAsItselfAndTheGameStillStarts) {
    const fs::path data = fs::path(m_options.persistentDir) / "data";
    fs::create_directories(data / "MySelfJson");
    for (const auto& entry : fs::directory_iterator(CAFE_GAME_DATA_DIR))
        if (entry.path().filename() != "MySelfJson")
            fs::create_directory_symlink(entry.path(), data / entry.path().filename());
    for (const auto& entry : fs::directory_iterator(fs::path(CAFE_GAME_DATA_DIR) / "MySelfJson"))
        if (entry.path().filename() != "JsonOutput_cn.json")
            fs::create_symlink(entry.path(), data / "MySelfJson" / entry.path().filename());
    m_options.dataDir = data.string();
    Launch();
    EXPECT_EQ(Popups()->GetOutputContext("toast_0056"), "toast_0056");
    // The quit question still opens, showing its codes.
    H().PressBack();
    H().Step();
    EXPECT_TRUE(Active(ui_test::kSimple));
    EXPECT_EQ(TextAt(std::string(ui_test::kSimple) + "/Title"), "simplepopup36_title");
}

// ---- the shipped data ----------------------------------------------------------------

// Quoted text codes in the game's sources: "system_0233", "toast_0054", "tip9001".
std::set<std::string> CodesInSources() {
    static const std::regex kCode(R"re("((?:system|toast)_[0-9]+|tip[0-9]+)")re");
    std::set<std::string> codes;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(CAFE_GAME_DATA_DIR).parent_path() / "game")) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string s = text.str();
        for (std::sregex_iterator it(s.begin(), s.end(), kCode), end; it != end; ++it) codes.insert((*it)[1]);
    }
    return codes;
}

TEST(ShippedTexts, EveryCodeTheGameAndItsTablesPassHasAText) {
    const std::set<std::string> shipped = ShippedCodes();
    std::set<std::string> passed = CodesInSources();
    for (const char* code : FixedText::kAll) passed.insert(code);
    const Json simplePopups = ShippedTable("MySelfJson/JsonSimplePopupData_cn.json");
    for (const auto& [code, row] : simplePopups.items())
        for (const char* key : {"TitleCode", "ContentCode", "LeftButtonCode", "LeftButtonSmallCode", "RightButtonCode",
                                "RightButtonSmallCode"})
            if (!row.at(key).get<std::string>().empty()) passed.insert(row.at(key).get<std::string>());
    for (const Json& row : ShippedTable("JsonPlain/JsonItemPopup.json"))
        for (const char* key : {"TitleCode", "ContentCode", "LeftButtonCode", "RightButtonCode"})
            if (const std::string code = row.at(key).get<std::string>(); !code.empty() && code != "_")
                passed.insert(code);
    EXPECT_TRUE(passed.count("toast_0174"));  // the scan reaches the shop folder
    for (const std::string& code : passed) EXPECT_TRUE(shipped.count(code)) << code << " has no text";
}

TEST(ShippedTexts, TextsAreUniqueAndOnlyNumberedPlacesAreFilled) {
    std::set<std::string> seen;
    for (const Json& row : ShippedTable("MySelfJson/JsonOutput_cn.json")) {
        const std::string code = row.at("Code");
        const std::string text = row.at("Context");
        EXPECT_TRUE(seen.insert(code).second) << code << " comes twice";
        EXPECT_FALSE(text.empty()) << code;
        EXPECT_TRUE(engine::IsValidFormat(text, 4)) << code << ": " << text;
        EXPECT_EQ(row.at("English"), text) << code;
    }
}

}  // namespace
