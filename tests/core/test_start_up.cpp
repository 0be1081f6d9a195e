// Start-up as a player meets it: the splash, the loading screen and the main
// scene, played through the shipped scenes and tables over a fresh save.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "engine/core/engine.h"
#include "engine/core/harness.h"
#include "engine/core/sprite.h"
#include "engine/math/random.h"
#include "engine/ui/ui.h"
#include "game/core/json_manager.h"
#include "game/core/loading_manager.h"
#include "game/core/splash.h"
#include "game/core/time_manager.h"
#include "game/dolls/ui_doll.h"
#include "game/hall/area_hall.h"
#include "game/items/save_manager.h"
#include "game/main/game_manager.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/main/area_manager.h"
#include "game/ui/popups/popup_manager.h"
#include "platform/device.h"
#include "tests/support/test_support.h"

using engine::Json;
namespace fs = std::filesystem;

namespace {

// Reads whether the opening was asked for in the late calls of the first
// frame, after every start step and before the end-of-frame waits.
class TutoProbe : public engine::Component {
    ENGINE_COMPONENT(TutoProbe, engine::Component)
public:
    // Stays empty until the first LateUpdate, so a test can tell a probe that did not run from one
    // that ran and saw no opening.
    std::optional<bool> seenInLateUpdate;
    void LateUpdate() override {
        // Records the first reading and then keeps it. The opening is started at the end of the
        // first frame, so a later LateUpdate would see it and overwrite the answer the test is
        // after.
        if (!seenInLateUpdate) seenInLateUpdate = TutorialManager::instance()->StartedState().has_value();
    }
};
ENGINE_REGISTER(TutoProbe) {}

// Fixture shared by the groups below, whose aliases give each its own suite name. SetUp prepares
// options but starts no engine; a test calls Launch itself, and may do so several times. The
// options, with their save folder, outlive a launch, so what one engine saved is what the next one
// loads. Settings that an engine should see have to be put into m_options before Launch.
class StartUpTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_options = testing_support::GameOptions();
        // These two are static and outlive an engine. Without the reset, a target or progress left
        // by an earlier test in the same process would leak into this one.
        LoadingManager::strNextScene.clear();
        LoadingManager::fLoadingPrograss = 0.0f;
    }
    void TearDown() override { m_harness.reset(); }

    engine::Harness& Launch(const std::string& scene) {
        // The old engine has to go first. make_unique builds the new harness before the assignment
        // would destroy the old one, so two engines would be alive at once behind the same static
        // scene, time and application state.
        m_harness.reset();
        m_harness = std::make_unique<engine::Harness>(m_options);
        // A fixed seed, set before the scene loads, makes random picks repeat from run to run.
        engine::Random::Seed(11);
        m_harness->LoadScene(scene);
        return *m_harness;
    }
    engine::Harness& H() { return *m_harness; }

    static std::string SceneName() {
        engine::Scene* s = engine::SceneManager::GetActiveScene();
        return s ? s->name() : "";
    }
    // Returns false when the scene has not come up within maxFrames. At 0.025 s a frame, the
    // default 400 frames are 10 s of game time, enough for the three seconds of splash and the
    // load behind it.
    bool StepUntilScene(const std::string& name, int maxFrames = 400) {
        return H().StepUntil([&] { return SceneName() == name; }, maxFrames);
    }
    // A path that finds nothing fails the test as well as returning false. That matters to the
    // EXPECT_FALSE(Active(...)) checks, which a mistyped path would otherwise satisfy.
    bool Active(const std::string& path) {
        engine::GameObject* go = H().Find(path);
        EXPECT_NE(go, nullptr) << path;
        return go && go->activeInHierarchy();
    }
    // An object without a text reads as "<no text>", so a comparison fails with a readable message
    // instead of stopping on an empty optional.
    std::string TextAt(const std::string& path) { return H().Text(path).value_or("<no text>"); }

    // The rows of the shipped pre-loading table in one category, code -> text.
    std::map<std::string, std::string> ShippedRows(const std::string& category) const {
        // A file that does not read gives an empty map rather than a failure here. Callers notice
        // it through their own check for emptiness or through at(), which throws on a code that is
        // not there.
        auto text = engine::files::ReadAll(std::string(CAFE_GAME_DATA_DIR) + "/MySelfJson/JsonPreOutput_cn.json");
        std::map<std::string, std::string> rows;
        if (!text) return rows;
        for (const Json& row : Json::parse(*text))
            if (row.value("Category", "") == category) rows[row.value("Code", "")] = row.value("KorContext", "");
        return rows;
    }

    // Kept across launches within a test; changing persistentDir, dataDir or settings takes effect
    // with the next Launch.
    engine::EngineOptions m_options;
    std::unique_ptr<engine::Harness> m_harness;
};

// ---------------------------------------------------------------------------
// Splash -> Loading -> Main
// ---------------------------------------------------------------------------
using StartUpFlow = StartUpTest;

TEST_F(StartUpFlow, SplashHoldsThreeSecondsThenLoadingShowsATipAndTeaThenMain) {
    Launch("Splash");
    ASSERT_TRUE(StepUntilScene("Loading"));
    // The switch is asked for in the first frame at 3 s and applied at its end.
    EXPECT_GE(engine::Time::time(), Splash::kShowSeconds);
    // The upper bound leaves room for the frame that passes the mark and for the switch at its
    // end. With 0.025 s frames the time has to lie from 3 s up to, but not including, 3.05 s.
    EXPECT_LT(engine::Time::time(), Splash::kShowSeconds + 2 * H().frameTime);
    EXPECT_EQ(LoadingManager::strNextScene, "Main");

    const auto tips = ShippedRows("Tip");
    ASSERT_FALSE(tips.empty());
    // Which tip is shown is left open: the test accepts a text from the shipped "Tip" rows and so
    // does not depend on the random pick.
    std::set<std::string> tipTexts;
    for (const auto& [code, text] : tips) tipTexts.insert(text);
    EXPECT_TRUE(Active("Canvas/Tip"));
    EXPECT_TRUE(tipTexts.count(TextAt("Canvas/Tip"))) << TextAt("Canvas/Tip");

    auto* tea = H().Find("Canvas/Tea")->GetComponent<engine::Image>();
    ASSERT_TRUE(tea->sprite());
    const auto atlas = engine::Assets::LoadAtlas("Tea");
    // A sprite taken from an atlas carries "(Clone)" behind its name, as "logo_eng(Clone)" does
    // below, and the atlas knows it without that ending. If the ending is absent, find returns
    // npos and substr keeps the whole name.
    EXPECT_TRUE(atlas->GetSprite(tea->sprite()->name.substr(0, tea->sprite()->name.find("(Clone)"))))
        << tea->sprite()->name;
    // The picture takes the size of its sprite, so differently shaped teas are not stretched into
    // one fixed rectangle.
    EXPECT_EQ(engine::RectTransformOf(tea)->sizeDelta(), tea->sprite()->size());
    EXPECT_EQ(H().Find("Canvas/Logo")->GetComponent<engine::Image>()->sprite()->name, "logo_eng(Clone)");

    ASSERT_TRUE(StepUntilScene("Main"));
    EXPECT_NE(engine::FindObjectOfType<GameManager>(), nullptr);
    // The progress is static, so its last value can still be read here, after the loading scene
    // and its objects are gone.
    EXPECT_EQ(LoadingManager::fLoadingPrograss, LoadingManager::kActivationProgress);
}

TEST_F(StartUpFlow, TheLoadIsActivatedOnlyOnceItsProgressReachesActivation) {
    Launch("Splash");
    ASSERT_TRUE(StepUntilScene("Loading"));
    auto* loading = engine::FindObjectOfType<LoadingManager>();
    auto* bar = H().Find("Canvas/Progress")->GetComponent<engine::Slider>();
    float lastBar = 0.0f;
    int framesBelow = 0;
    while (SceneName() == "Loading" && framesBelow < 100) {
        H().Step();
        // The step may just have replaced Loading with Main. The scene is checked again before
        // loading and bar are used, because both pointers refer to objects that went away with the
        // old scene.
        if (SceneName() != "Loading") break;
        const auto& op = loading->Operation();
        if (!op) continue;
        const float progress = op->progress();
        if (progress < LoadingManager::kActivationProgress) {
            ++framesBelow;
            // While the load is below the activation mark it must not be allowed to switch scenes;
            // otherwise Main could appear before the bar has got there.
            EXPECT_FALSE(op->allowSceneActivation()) << "progress " << progress;
        }
        // The bar follows the progress without passing it, and shows it in per cent.
        EXPECT_GE(bar->value(), lastBar);
        EXPECT_LE(bar->value(), progress);
        // The percentage is compared with the bar and not with the load's own progress, since the
        // bar may lag behind it and the two figures on screen have to agree.
        EXPECT_EQ(TextAt("Canvas/Percent"), loading::PercentText(bar->value()));
        lastBar = bar->value();
    }
    // Makes sure the loop really saw frames below the mark. Had the load finished at once, the
    // checks inside would have passed without testing anything.
    EXPECT_GT(framesBelow, 1);
    EXPECT_EQ(SceneName(), "Main");
}

TEST_F(StartUpFlow, TheBarSitsOnTheProgressOnceASecondOfLoadingHasPassed) {
    Launch("Splash");
    ASSERT_TRUE(StepUntilScene("Loading"));
    H().frameTime = 0.25f;  // four frames make the second, before the load is far enough
    auto* loading = engine::FindObjectOfType<LoadingManager>();
    auto* bar = H().Find("Canvas/Progress")->GetComponent<engine::Slider>();
    // The operation does not exist in the first moments of the scene. Waiting for it lets the four
    // frames below be counted from the start of the load.
    ASSERT_TRUE(H().StepUntil([&] { return loading->Operation() != nullptr; }, 5));
    float before = bar->value();
    for (int frame = 1; frame <= 4; ++frame) {
        H().Step();
        ASSERT_EQ(SceneName(), "Loading") << "frame " << frame;
        const float progress = LoadingManager::fLoadingPrograss;
        // Below the mark the scene cannot switch, so the bar and the progress can still be
        // compared in the fourth frame.
        ASSERT_LT(progress, LoadingManager::kActivationProgress);
        // After 0.25, 0.5 and 0.75 s the bar has moved on but still trails the progress. The
        // fourth frame completes 1 s, and from there the bar has to equal the progress.
        if (frame < 4) {
            EXPECT_GT(bar->value(), before) << "frame " << frame;
            EXPECT_LT(bar->value(), progress) << "frame " << frame;
        } else {
            EXPECT_FLOAT_EQ(bar->value(), progress);
        }
        before = bar->value();
    }
}

TEST_F(StartUpFlow, PercentTextIsTheBarTruncatedToWholePercent) {
    // Values that tell truncating from rounding: 0.576 is 57.6 per cent and shows 57%, where
    // rounding would give 58%. Likewise 0.999 shows 99%, so a bar that is not quite full does not
    // claim 100%.
    const std::pair<float, const char*> cases[] = {
        {0.0f, "0%"}, {0.576f, "57%"}, {0.099f, "9%"}, {0.999f, "99%"}, {1.0f, "100%"},
    };
    for (const auto& [bar, text] : cases) EXPECT_EQ(loading::PercentText(bar), text) << bar;
}

TEST_F(StartUpFlow, WithoutThePreLoadingTableTheTipIsHiddenAndTheGameStillStarts) {
    // A data folder like the shipped one, without its plain tables.
    const fs::path data = fs::path(m_options.persistentDir) / "data";
    fs::create_directories(data);
    // The other top-level entries are linked rather than copied, so scenes and resources still
    // load from the shipped data. What differs from a normal start is the one folder left out, and
    // the hidden tip can be put down to it.
    for (const auto& entry : fs::directory_iterator(CAFE_GAME_DATA_DIR))
        if (entry.path().filename() != "MySelfJson") fs::create_directory_symlink(entry.path(), data / entry.path().filename());
    m_options.dataDir = data.string();

    Launch("Splash");
    ASSERT_TRUE(StepUntilScene("Loading"));
    EXPECT_FALSE(Active("Canvas/Tip"));
    EXPECT_TRUE(engine::FindObjectOfType<LoadingManager>()->m_listTip.empty());
    EXPECT_TRUE(H().LogContains("no table JsonPreOutput_eng.json"));
    EXPECT_TRUE(StepUntilScene("Main"));
}

TEST_F(StartUpFlow, LoadingWithoutAKnownTargetGoesOnToMain) {
    // An empty target and an unknown scene name have to end alike. The target is set before Launch
    // because the loading scene takes it from the static while it runs. No splash comes first, so
    // 60 frames, 1.5 s at 0.025 s each, are enough.
    for (const char* target : {"", "NoSuchScene"}) {
        LoadingManager::strNextScene = target;
        Launch("Loading");
        EXPECT_TRUE(StepUntilScene("Main", 60)) << "target \"" << target << "\"";
        EXPECT_TRUE(H().LogContains("loading \"Main\"")) << target;
    }
}

TEST_F(StartUpFlow, LoadSceneGoesThroughLoadingOnlyWhenAsked) {
    Launch("Main");
    H().Step();
    // A progress left over from an earlier load. LoadScene has to set it back to zero, or the next
    // loading screen would open with a bar already part full.
    LoadingManager::fLoadingPrograss = 0.7f;
    LoadingManager::LoadScene("Splash", true);
    H().Step();
    EXPECT_EQ(SceneName(), "Loading");
    EXPECT_EQ(LoadingManager::strNextScene, "Splash");
    EXPECT_EQ(LoadingManager::fLoadingPrograss, 0.0f);
    EXPECT_TRUE(StepUntilScene("Splash", 60));

    // With false there is no stop at Loading: the request is applied by the next step and the
    // active scene is Main right away.
    LoadingManager::LoadScene("Main", false);
    H().Step();
    EXPECT_EQ(SceneName(), "Main");
}

TEST_F(StartUpFlow, TheSpinnerTurnsOneStepPerTimeStep) {
    Launch("Splash");
    ASSERT_TRUE(StepUntilScene("Loading"));
    auto* spinner = engine::FindObjectOfType<LoadingScript>();
    ASSERT_NE(spinner, nullptr);
    // The step time is no multiple of the 0.025 s frame. The second frame brings the elapsed time
    // to 0.05 s, which passes 0.04 s, and the spinner turns once. The excess is not carried over:
    // 0.2 s would otherwise hold five steps, and the test expects four.
    spinner->timeStep = 0.04f;
    spinner->oneStepAngle = 30.0f;
    H().Step();  // the spinner's start
    const float start = spinner->transform()->localEulerAngles().z;
    // 0.025 s frames: a step every second frame, so four steps in eight.
    H().Step(8);
    ASSERT_EQ(SceneName(), "Loading");
    // Euler angles wrap at 360, so the difference is brought back into the range from 0 to 360.
    // Turning from 300 to 60 degrees gives 60 - 300 + 360 = 120, the four steps of 30 that are
    // expected.
    const float turned = std::fmod(spinner->transform()->localEulerAngles().z - start + 360.0f, 360.0f);
    EXPECT_NEAR(turned, 120.0f, 0.01f);
}

// ---------------------------------------------------------------------------
// Loading screen parts in scenes of their own
// ---------------------------------------------------------------------------
using LoadingScreen = StartUpTest;

// A small loading scene with both screen components on one object, their parts wired by path. The
// logo list holds a single entry, logo_kor, which is what lets the fallback test below tell a
// fallback from a match.
const char* kLoadingParts = R"({"objects": [
  {"name": "Screen", "components": [
    {"type": "SceneLoading", "m_atlasTea": "Tea", "m_imageTea": {"ref": "Canvas/Tea"},
     "sliderProgress": {"ref": "Canvas/Progress"}, "m_textTip": {"ref": "Canvas/Tip"},
     "m_textLoadPercent": {"ref": "Canvas/Percent"}},
    {"type": "LoadingManager", "m_logos": [{"atlas": "Logo", "sprite": "logo_kor"}],
     "m_logoRender": {"ref": "Canvas/Logo"}}]},
  {"name": "Canvas", "rect": {}, "components": [{"type": "Canvas"}], "children": [
    {"name": "Tea", "rect": {}, "components": [{"type": "Image"}]},
    {"name": "Logo", "rect": {}, "components": [{"type": "Image"}]},
    {"name": "Tip", "rect": {}, "components": [{"type": "Text"}]},
    {"name": "Percent", "rect": {}, "components": [{"type": "Text"}]},
    {"name": "Progress", "rect": {"sizeDelta": [800, 40]}, "components": [{"type": "Slider"}], "children": [
      {"name": "Fill Area", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}, "children": [
        {"name": "Fill", "rect": {}, "components": [{"type": "Image"}]}]}]}]}
]})";

TEST_F(LoadingScreen, TheSimpleScreenShowsTheProgressAndItsOneTip) {
    // Built by hand because Launch loads a shipped scene by its name, while this one comes from
    // JSON text.
    m_harness = std::make_unique<engine::Harness>(m_options);
    H().engine().LoadSceneFromJson("Loading", Json::parse(kLoadingParts));
    // Set directly, so the screen can be checked at a known value: a single step has to show 0.576
    // as 57%.
    LoadingManager::fLoadingPrograss = 0.576f;
    H().Step();
    EXPECT_EQ(TextAt("Canvas/Percent"), "57%");
    EXPECT_EQ(TextAt("Canvas/Tip"), "의견이 있으시다면, 옵션에서 건의하실 수 있답니다.");
    EXPECT_TRUE(H().Find("Canvas/Tea")->GetComponent<engine::Image>()->sprite());
    EXPECT_TRUE(H().LogContains("Update SceneLoading"));
}

TEST_F(LoadingScreen, ALanguageWithoutALogoShowsTheFirstLogo) {
    m_harness = std::make_unique<engine::Harness>(m_options);
    H().engine().LoadSceneFromJson("Loading", Json::parse(kLoadingParts));
    // Read without a step in between, so the logo has to be in place as soon as the scene is
    // loaded. Under the same options the shipped scene shows logo_eng, which this scene does not
    // offer.
    EXPECT_EQ(H().Find("Canvas/Logo")->GetComponent<engine::Image>()->sprite()->name, "logo_kor(Clone)");
}

// ---------------------------------------------------------------------------
// A save folder whose one file does not read
// ---------------------------------------------------------------------------
using StartUpUnreadSave = StartUpTest;

// A file that deciphers under the password but is no save (nested deeper than
// the parser goes, or not JSON) is damage: its bytes are kept aside, the game
// starts from the template and the log says what was wrong. Only a folder
// whose files all fail the cipher itself stops the start, touching nothing.
TEST_F(StartUpUnreadSave, DamageIsKeptAsideAndStartsTheGameOnlyACipherFailureRefuses) {
    // Six hundred nested empty arrays: well-formed JSON whose one fault is its depth, past the 512
    // levels the parser accepts.
    std::string deep;
    for (int i = 0; i < 600; ++i) deep += "[";
    deep += std::string(600, ']');
    struct Case {
        const char* label;
        std::string bytes;
        const char* cause;  // logged when the game starts; nothing: the start is refused
    };
    // The first two texts are ciphered under the game's default password, so deciphering works and
    // the trouble shows up in what comes out. The third is ciphered under another password and the
    // fourth is no cipher text, so for these the cipher step itself fails.
    const Case cases[] = {
        {"nested too deep", JsonManager::EncryptionString(deep), "nested deeper than 512 levels"},
        {"not JSON", JsonManager::EncryptionString("{\"General\": a cafe, not a save"), "deciphered text is not JSON"},
        {"another password", JsonManager::EncryptionString("{\"General\":{}}", "not the password"), nullptr},
        {"not Base64", "plain words where the cipher text belongs", nullptr},
    };
    const std::string folder = m_options.persistentDir + "/Json";
    const std::string main = folder + "/SaveData.json";
    // The folder as a map from file name to bytes. Comparing the whole map shows in one check that
    // the save is unchanged and that no further file, such as a copy or a temporary, has appeared
    // beside it.
    auto files = [&] {
        std::map<std::string, std::string> found;
        for (const auto& e : fs::directory_iterator(folder))
            found[e.path().filename().string()] = engine::files::ReadAll(e.path().string()).value_or("");
        return found;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The previous case's engine has to end before its folder is removed and refilled, or it
        // could still write into the files of the next case.
        m_harness.reset();
        fs::remove_all(folder);
        fs::create_directories(folder);
        ASSERT_TRUE(engine::files::WriteAllAtomic(main, c.bytes));
        Launch("Splash");
        // Refused starts reach Main too: the quit is merely requested, and the harness goes on
        // stepping, so the flags can be read there.
        ASSERT_TRUE(StepUntilScene("Main"));
        H().Step(3);
        if (!c.cause) {
            EXPECT_TRUE(SaveManager::StartRefused());
            EXPECT_TRUE(engine::Application::quitRequested());
            EXPECT_EQ(testing_support::LogLines("deciphers under", engine::LogLevel::Error), 1);
            EXPECT_EQ(files(), (std::map<std::string, std::string>{{"SaveData.json", c.bytes}}));
            continue;
        }
        EXPECT_FALSE(SaveManager::StartRefused());
        EXPECT_FALSE(engine::Application::quitRequested());
        EXPECT_FALSE(H().LogContains("deciphers under")) << "damage taken for another password";
        EXPECT_GE(testing_support::LogLines(c.cause, engine::LogLevel::Error), 1);
        int kept = 0;
        // Counts files whose name starts with the damaged prefix and whose bytes equal the
        // original ones; the comparison adds 0 or 1. One match means the copy is exact and that
        // later saves in these frames did not set it aside again.
        for (const auto& [name, bytes] : files())
            kept += name.rfind("SaveData.json.damaged-", 0) == 0 && bytes == c.bytes;
        EXPECT_EQ(kept, 1) << "the damaged bytes, set aside once";
        // The template's kitchen and book, with what the first frames saved.
        const auto saved = JsonManager::DecryptionString(engine::files::ReadAll(main).value_or(""));
        ASSERT_TRUE(saved);
        const Json doc = Json::parse(*saved);
        const Json shipped = Json::parse(*engine::Resources::LoadText(SaveManager::kTemplateResource));
        EXPECT_EQ(doc["KitchenDisplayInfo"]["0"], shipped["KitchenDisplayInfo"]["0"]);
        EXPECT_EQ(doc["Book"], shipped["Book"]);
    }
}

// ---------------------------------------------------------------------------
// Splash screen
// ---------------------------------------------------------------------------
using StartUpSplash = StartUpTest;

TEST_F(StartUpSplash, TheHealthButtonShowsAndHidesTheNotice) {
    Launch("Splash");
    H().Step();
    EXPECT_FALSE(Active("Canvas/HealthTip"));
    ASSERT_TRUE(H().Tap("Canvas/HealthButton"));
    EXPECT_TRUE(Active("Canvas/HealthTip"));
    ASSERT_TRUE(H().Tap("Canvas/HealthButton"));
    EXPECT_FALSE(Active("Canvas/HealthTip"));
}

TEST_F(StartUpSplash, TheNoticePopupByTypeAndItsButtons) {
    // Has to be in the options before Launch, since the engine is built from them; the right
    // button of the update notice opens this address.
    m_options.settings["store.url"] = "https://store.test/cafe";
    const auto texts = ShippedRows("Splash");
    struct Case {
        SplashPopup::TYPE type;
        const char *title, *content;
        bool leftShown;
        bool rightQuits;
    };
    const Case cases[] = {
        {SplashPopup::TYPE::UPDATE, "context_0001", "context_0002", true, false},
        {SplashPopup::TYPE::INTERNET_ERR, "context_0003", "context_0004", false, true},
    };
    for (const Case& c : cases) {
        Launch("Splash");
        H().Step();
        // The true widens the search to inactive objects, which the notice is until Initalize
        // brings it up.
        auto* popup = engine::FindObjectOfType<SplashPopup>(true);
        ASSERT_NE(popup, nullptr);
        popup->Initalize(c.type);
        H().Step();
        EXPECT_TRUE(Active("Canvas/SplashPopup"));
        EXPECT_EQ(TextAt("Canvas/SplashPopup/Panel/Title"), texts.at(c.title));
        EXPECT_EQ(TextAt("Canvas/SplashPopup/Panel/Content"), texts.at(c.content));
        EXPECT_EQ(TextAt("Canvas/SplashPopup/Panel/Right/Label"), texts.at("context_0005"));
        EXPECT_EQ(TextAt("Canvas/SplashPopup/Panel/Left/Label"), texts.at("context_0006"));
        EXPECT_EQ(Active("Canvas/SplashPopup/Panel/Left"), c.leftShown);
        // Engine time stands still behind the notice, so the splash waits.
        EXPECT_EQ(engine::Time::timeScale(), 0.0f);
        // 200 frames are 5 s at 0.025 s each, longer than the splash is shown. Were the time scale
        // not zero, the scene would have changed by now.
        H().Step(200);
        EXPECT_EQ(SceneName(), "Splash");

        ASSERT_TRUE(H().Tap("Canvas/SplashPopup/Panel/Right"));
        // The same button means different things: on the update notice it opens the store and the
        // game goes on, on the connection notice it quits and opens nothing.
        EXPECT_EQ(engine::Application::quitRequested(), c.rightQuits);
        const auto& urls = engine::Application::openedURLs();
        // The second case expects no store address although the first has just opened it, so the
        // list of opened addresses has to start afresh with a launch.
        EXPECT_EQ(!urls.empty() && urls.back() == "https://store.test/cafe", !c.rightQuits);
    }
}

TEST_F(StartUpSplash, TheUpdateNoticeLeftButtonQuits) {
    Launch("Splash");
    H().Step();
    auto* popup = engine::FindObjectOfType<SplashPopup>(true);
    popup->Initalize(SplashPopup::TYPE::UPDATE);
    H().Step();
    ASSERT_TRUE(H().Tap("Canvas/SplashPopup/Panel/Left"));
    EXPECT_TRUE(engine::Application::quitRequested());
}

TEST_F(StartUpSplash, AJapaneseDeviceWithoutItsTableFallsBackToTheShippedTexts) {
    Launch("Splash");
    engine::Application::SetSystemLanguage("Japanese");
    auto* popup = engine::FindObjectOfType<SplashPopup>(true);
    // The language is set before this call because Initalize picks the text table by it. The texts
    // are filled in within the call, so the title can be read without a step.
    popup->Initalize(SplashPopup::TYPE::UPDATE);
    EXPECT_EQ(popup->m_currentLanguage, SplashPopup::Language::jp);
    EXPECT_TRUE(H().LogContains("no notice texts in JsonPreOutput_jp.json"));
    EXPECT_EQ(TextAt("Canvas/SplashPopup/Panel/Title"), ShippedRows("Splash").at("context_0001"));
}

// ---------------------------------------------------------------------------
// Game manager
// ---------------------------------------------------------------------------
class GameManagerTest : public StartUpTest {
protected:
    // Scene "Main" over the test's folder, with general "Tuto" as given
    // (nothing: never written) when the game manager starts.
    void LaunchMain(std::optional<std::string> tuto = std::nullopt) {
        // Writing the value needs a running SaveManager, so a first engine saves it and is closed,
        // and the second one starts over that save. The first engine is not stepped; the start
        // under test happens in the second. An empty string is written like other values and
        // differs from passing nothing.
        if (tuto) {
            Launch("Main");
            SaveManager::instance()->Save_GeneralInfo("Tuto", *tuto);
            m_harness.reset();
        }
        Launch("Main");
        H().Step();
    }
    PopupManager* Popups() { return PopupManager::instance(); }
    // The simple popup serves other questions too, so being shown is not enough; the title tells
    // the quit question apart.
    bool QuitQuestionShown() {
        return Active("Canvas/PopupManager/PopupSimple") &&
               TextAt("Canvas/PopupManager/PopupSimple/Title") == "Closing time?";
    }
    // The saved "General" part, read back from the file.
    Json SavedGeneral() {
        // Reads the file instead of asking SaveManager, so a value that was changed in memory but
        // not written does not count. Without a file or a "General" part the result is an empty
        // object, on which contains and value still work.
        auto doc = JsonManager::instance()->Get_JsonData("SaveData.json", m_options.persistentDir + "/Json", true);
        return doc && doc->contains("General") ? (*doc)["General"] : Json::object();
    }
};

using GameManagerStartUp = GameManagerTest;

TEST_F(GameManagerStartUp, AppliesTheEngineSettingsWhenCreated) {
    LaunchMain();
    EXPECT_EQ(engine::Application::targetFrameRate(), 40);
    EXPECT_TRUE(engine::Application::runInBackground());
    EXPECT_EQ(engine::Application::recorded("Screen.orientation"), "Portrait");
    EXPECT_EQ(engine::Application::recorded("Input.multiTouchEnabled"), "False");
    EXPECT_TRUE(GameManager::instance()->FOCUS());
    EXPECT_EQ(GameManager::instance()->m_fReviewTime, 600.0f);
}

TEST_F(GameManagerStartUp, MarketFromTheInstallerName) {
    // Names have to match exactly, letter case included: "com.android.Vending" with a capital V is
    // Other. An empty name and no name at all are Other as well.
    const std::pair<std::optional<std::string>, GameManager::Market> cases[] = {
        {"com.android.vending", GameManager::Market::Google},
        {"com.skt.skaf.A000Z00040", GameManager::Market::Onestore},
        {"com.kt.olleh.storefront", GameManager::Market::Onestore},
        {"com.kt.olleh.istore", GameManager::Market::Onestore},
        {"android.lgt.appstore", GameManager::Market::Onestore},
        {"com.lguplus.appstore", GameManager::Market::Onestore},
        {"com.android.Vending", GameManager::Market::Other},
        {"com.amazon.venezia", GameManager::Market::Other},
        {"", GameManager::Market::Other},
        {std::nullopt, GameManager::Market::Other},
    };
    for (const auto& [installer, market] : cases) {
        Launch("Main");
        engine::Application::SetInstallerName(installer);
        auto* game = GameManager::instance();
        EXPECT_EQ(game->Get_Market(), market) << installer.value_or("<none>");
        // Get_Market returns the market and also stores it in m_eMarket; both have to agree.
        EXPECT_EQ(game->m_eMarket, market);
        EXPECT_TRUE(H().LogContains("The installName Is !!!" + installer.value_or("")));
        EXPECT_TRUE(H().LogContains("The DownMarket Is !!!" + GameManager::Get_MarketName(market)));
    }
}

TEST_F(GameManagerStartUp, TheInstallerSettingStandsInWhereThePlatformNamesNone) {
    m_options.settings["market.installer"] = "com.lguplus.appstore";
    LaunchMain();
    // Get_Market is not called here, so the start itself must have worked out the market and
    // stored it.
    EXPECT_EQ(GameManager::instance()->m_eMarket, GameManager::Market::Onestore);
    EXPECT_EQ(platform::InstallerName(), "com.lguplus.appstore");
}

TEST_F(GameManagerStartUp, TutoReadingsDecideTheOpeningTutorial) {
    // "True" counts as finished in the three spellings tried; "1", "yes" and an empty text do not,
    // and the opening starts. A finished opening also shows in the scene: the Tuto_Opening object
    // is gone, while otherwise it is still there to be played.
    const std::pair<std::optional<std::string>, bool> cases[] = {
        {"True", true}, {"true", true}, {"TRUE", true},
        {"False", false}, {"1", false}, {"", false}, {"yes", false}, {std::nullopt, false},
    };
    for (const auto& [tuto, finished] : cases) {
        LaunchMain(tuto);
        const std::string what = "Tuto = " + tuto.value_or("<never written>");
        auto* tutorial = TutorialManager::instance();
        EXPECT_EQ(H().Find("TutorialManager/Tutorial_UI/Tuto_Opening") == nullptr, finished) << what;
        EXPECT_FALSE(tutorial->IsTuto()) << what;  // the stand-in holds no one in a tutorial
        EXPECT_EQ(tutorial->StartedState() == TutorialManager::STATE::start, !finished) << what;
        EXPECT_TRUE(AreaManager::instance()->MOVEABLE()) << what;
    }
}

TEST_F(GameManagerStartUp, AFinishedOpeningFreesMovesBetweenAreas) {
    LaunchMain("True");
    // Moves are already free after this start, so they are locked by hand first; the check below
    // then proves that Start_Tuto itself releases them.
    AreaManager::instance()->SetMOVEABLE(false);
    GameManager::instance()->Start_Tuto();
    EXPECT_TRUE(AreaManager::instance()->MOVEABLE());
}

TEST_F(GameManagerStartUp, TheOpeningStartsAtTheEndOfTheFirstFrame) {
    Launch("Main");
    // Added after the scene is loaded but before the first step, so its first LateUpdate falls
    // into the same frame as the game manager's start. The sequence is start, probe reading no
    // opening, then the opening at the end of that frame.
    auto* probe = engine::GameObject::Create("Probe")->AddComponent<TutoProbe>();
    H().Step();
    ASSERT_TRUE(probe->seenInLateUpdate.has_value());
    EXPECT_FALSE(*probe->seenInLateUpdate);
    EXPECT_EQ(TutorialManager::instance()->StartedState(), TutorialManager::STATE::start);
    EXPECT_FALSE(TutorialManager::instance()->IsTuto());
}

TEST_F(GameManagerStartUp, TheForcedStartRunsWhateverTheSaveSays) {
    LaunchMain("True");
    EXPECT_FALSE(TutorialManager::instance()->IsTuto());
    // With "Tuto" saved as "True" the normal start has skipped the opening. This call ignores the
    // save, and one step later the tutorial reports its start state.
    GameManager::instance()->TutoForcedStert();
    H().Step();
    EXPECT_EQ(TutorialManager::instance()->StartedState(), TutorialManager::STATE::start);
}

TEST_F(GameManagerStartUp, PausingAndResettingTheHall) {
    LaunchMain("True");
    auto* hall = engine::ComponentAs<Area_Hall>(AreaManager::instance()->Get_Area(AreaManager::Area_Flag::Hall_First));
    ASSERT_NE(hall, nullptr);
    auto* blocker = H().Find("Canvas/PopupManager/RightBox")->GetComponent<engine::Button>();
    GameManager::instance()->Pause_Hall();
    // Pausing the hall and switching off the blocker are separate calls. Both are made here so
    // that Reset_Hall has two things to undo.
    Popups()->TurnOffButton_RightBox();
    EXPECT_FALSE(hall->HALL_OPEN());
    EXPECT_FALSE(blocker->enabled());
    GameManager::instance()->Reset_Hall();
    EXPECT_TRUE(hall->HALL_OPEN());
    EXPECT_TRUE(blocker->enabled());
}

// ---------------------------------------------------------------------------
// The back key
// ---------------------------------------------------------------------------
using GameManagerBackKey = GameManagerTest;

TEST_F(GameManagerBackKey, WithNothingOpenOneReleaseAsksWhetherToQuit) {
    LaunchMain("True");
    H().PressBack();
    H().Step();
    EXPECT_TRUE(QuitQuestionShown());
    EXPECT_TRUE(Active("Canvas/PopupManager/RightBox"));
    // Marks the question as one that the back key and a tap beside it cannot close; it has to be
    // answered with one of its buttons.
    EXPECT_TRUE(Popups()->CantTurnOff());
    EXPECT_FALSE(engine::Application::quitRequested());
}

TEST_F(GameManagerBackKey, TheReleaseThatClosesTheLastPopupDoesNotAlsoAsk) {
    LaunchMain("True");
    bool answered = false;
    Popups()->Initiate_SimplePopup("simplepopup21", [&] { answered = true; }, nullptr, ResourceManager::ATLAS::Icon,
                                   "", 0, "");
    H().Step();
    ASSERT_TRUE(Active("Canvas/PopupManager/PopupSimple"));

    H().PressBack();
    // One release could do two things in this step: close the popup and, with nothing open any
    // more, bring up the quit question. The checks below allow the first and rule out the second.
    H().Step();
    EXPECT_FALSE(Active("Canvas/PopupManager/PopupSimple"));
    EXPECT_FALSE(Active("Canvas/PopupManager/RightBox"));
    EXPECT_FALSE(Popups()->CantTurnOff());
    // Closing with the back key is not an answer, so the popup's callback must not have run.
    EXPECT_FALSE(answered);

    // The next press finds nothing open and asks.
    H().PressBack();
    H().Step();
    EXPECT_TRUE(QuitQuestionShown());
}

TEST_F(GameManagerBackKey, TheQuitQuestionStaysThroughAnotherBackAndATapBesideIt) {
    LaunchMain("True");
    H().PressBack();
    H().Step();
    ASSERT_TRUE(QuitQuestionShown());
    H().PressBack();
    H().Step();
    EXPECT_TRUE(QuitQuestionShown());
    EXPECT_TRUE(Popups()->CantTurnOff());
    // The blocker's corner, away from the question.
    H().PointerDown({20, 20});
    H().Step();
    H().PointerUp({20, 20});
    H().Step();
    EXPECT_TRUE(QuitQuestionShown());
}

TEST_F(GameManagerBackKey, StayClosesTheQuestionAndTheNextBackAsksAgain) {
    LaunchMain("True");
    H().PressBack();
    H().Step();
    // On this question Right means staying and Left leaving. Staying has to clear the popup, the
    // blocker and the flag that kept the question open, so that the next back key starts from the
    // same state as the first.
    ASSERT_TRUE(H().Tap("Canvas/PopupManager/PopupSimple/Right"));
    EXPECT_FALSE(Active("Canvas/PopupManager/PopupSimple"));
    EXPECT_FALSE(Active("Canvas/PopupManager/RightBox"));
    EXPECT_FALSE(Popups()->CantTurnOff());
    EXPECT_FALSE(engine::Application::quitRequested());
    H().PressBack();
    H().Step();
    EXPECT_TRUE(QuitQuestionShown());
}

TEST_F(GameManagerBackKey, LeaveQuitsAndSavesTheReviewTime) {
    LaunchMain("True");
    H().PressBack();
    H().Step();
    ASSERT_TRUE(H().Tap("Canvas/PopupManager/PopupSimple/Left"));
    EXPECT_TRUE(engine::Application::quitRequested());
    EXPECT_FALSE(Popups()->CantTurnOff());
    // The time still stands at its starting value of 600 and is stored as the text "600", without
    // decimals.
    EXPECT_EQ(SavedGeneral().value("ReviewTime", ""), "600");
}

TEST_F(GameManagerBackKey, AnOpenScreenKeepsTheQuestionAway) {
    // What is shown, and what has to be shown above it first.
    const std::vector<std::vector<std::string>> screens = {
        {"Canvas/UI_Main/Note"},
        {"Canvas/UI_Main/Adventure"},
        {"Canvas/UI_Main/Yarnbowl"},
        {"Canvas/UI_Main/Option"},
        {"Canvas/UI_Main/Option", "Canvas/UI_Main/Option/HowTo"},
        {"Canvas/Shop", "Canvas/Shop/Orderlist"},
        {"Canvas/SeasonPass"},
        {"Canvas/UI_Doll", "Canvas/UI_Doll/UI_DollShelf"},
        {"Canvas/UI_Title/TodayMenu"},
        {"Canvas/Reproduct"},
        {"Canvas/PopupManager/HowTo"},
    };
    // A new launch for each entry, so a screen opened for one does not keep the question away for
    // the next.
    for (const auto& shown : screens) {
        LaunchMain("True");
        // The paths run from parent to child. A child switched on under a hidden parent would
        // still not be shown, so the parent has to be active too.
        for (const std::string& path : shown) H().Find(path)->SetActive(true);
        H().Step();
        H().PressBack();
        H().Step();
        // What the back key does to the open screen itself is left open here; the test settles
        // that no quit question comes up over it.
        EXPECT_FALSE(Active("Canvas/PopupManager/PopupSimple")) << shown.back();
        EXPECT_FALSE(Popups()->CantTurnOff()) << shown.back();
    }
}

TEST_F(GameManagerBackKey, TheDollWorkshopPanelsAnswerForTheWorkshop) {
    LaunchMain("True");
    H().Find("Canvas/UI_Doll")->SetActive(true);
    H().Find("Canvas/UI_Doll/UI_DollMake")->SetActive(true);
    auto* doll = engine::FindObjectOfType<UI_Doll>();
    ASSERT_NE(doll, nullptr);
    // The workshop reports itself closed once neither panel is shown, even though UI_Doll itself
    // stays active throughout. One open panel of the two is enough for false.
    EXPECT_FALSE(doll->IsTurnOff_UI());
    H().Find("Canvas/UI_Doll/UI_DollMake")->SetActive(false);
    H().Find("Canvas/UI_Doll/UI_DollShelf")->SetActive(true);
    EXPECT_FALSE(doll->IsTurnOff_UI());
    H().Find("Canvas/UI_Doll/UI_DollShelf")->SetActive(false);
    EXPECT_TRUE(doll->IsTurnOff_UI());
}

// ---------------------------------------------------------------------------
// Pause, focus and quit
// ---------------------------------------------------------------------------
using GameManagerAppEvents = GameManagerTest;

TEST_F(GameManagerAppEvents, ReviewTimeIsSavedOnEveryPause) {
    LaunchMain("True");
    EXPECT_FALSE(SavedGeneral().contains("ReviewTime"));
    // Sending false means the application resumes: it is logged but writes nothing. The time is
    // saved on the way into the background.
    H().engine().SendPause(false);
    EXPECT_FALSE(SavedGeneral().contains("ReviewTime"));
    EXPECT_TRUE(H().LogContains("ApplictionPause..."));
    H().engine().EnterBackground();
    EXPECT_EQ(SavedGeneral().value("ReviewTime", ""), "600");
    // Replaces the saved 600 so that the second pause has to write it again. Without this the
    // final check would pass on the value left by the first pause.
    SaveManager::instance()->Save_GeneralInfo("ReviewTime", "1");
    H().engine().EnterForeground();
    H().engine().EnterBackground();
    EXPECT_EQ(SavedGeneral().value("ReviewTime", ""), "600");
}

TEST_F(GameManagerAppEvents, ReviewTimeIsSavedOnQuitUnlessTheReviewWasShown) {
    LaunchMain("True");
    H().engine().SendQuit();
    EXPECT_EQ(SavedGeneral().value("ReviewTime", ""), "600");

    LaunchMain("True");
    // The first half left "600" in the same save folder, so it is blanked before the second half.
    // With the review marked as shown, neither the pause nor the quit may write, and the blank has
    // to survive both.
    SaveManager::instance()->Save_GeneralInfo("ReviewTime", "");
    GameManager::instance()->m_isRivewShow = true;
    H().engine().EnterBackground();
    H().engine().SendQuit();
    // The default "<missing>" separates a key that is still there with an empty value from one
    // that has disappeared.
    EXPECT_EQ(SavedGeneral().value("ReviewTime", "<missing>"), "");
}

TEST_F(GameManagerAppEvents, FocusFollowsTheApplicationIntoTheGameClock) {
    LaunchMain("True");
    // No step follows the event, so the game manager has to hand the focus on to the time manager
    // within the same call, both when it is lost and when it returns.
    H().engine().SendFocus(false);
    EXPECT_FALSE(GameManager::instance()->FOCUS());
    EXPECT_FALSE(TimeManager::instance()->FOCUS());
    EXPECT_TRUE(H().LogContains("ApplicationFocus..."));
    H().engine().SendFocus(true);
    EXPECT_TRUE(GameManager::instance()->FOCUS());
    EXPECT_TRUE(TimeManager::instance()->FOCUS());
}

}  // namespace
