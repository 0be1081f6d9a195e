// Scene loading, stored settings across runs, and scripted play.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/engine.h"
#include "engine/core/harness.h"
#include "tests/support/test_support.h"

using namespace engine;

TEST(Scene, AsyncLoadHoldsAtNinetyPercentUntilAllowed) {
    Harness h(testing_support::Options());
    h.LoadScene("First");
    ASSERT_EQ(SceneManager::GetActiveScene()->name(), "First");
    auto op = SceneManager::LoadSceneAsync("Second");
    op->SetAllowSceneActivation(false);
    float last = 0.0f;
    for (int i = 0; i < 30; ++i) {
        h.Step();
        EXPECT_GE(op->progress(), last);
        last = op->progress();
    }
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "First");
    op->SetAllowSceneActivation(true);
    h.Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Second");
    EXPECT_NE(GameObject::Find("Marker"), nullptr);
    EXPECT_EQ(GameObject::Find("Only in first"), nullptr);
}

TEST(Scene, SingleLoadAppliesAtTheEndOfTheFrameAndMissingScenesAreLogged) {
    Harness h(testing_support::Options());
    h.LoadScene("First");
    SceneManager::LoadScene("Second");
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "First");
    h.Step();
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Second");
    auto op = SceneManager::LoadSceneAsync("Nowhere");
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(h.LogContains("Nowhere"));
}

TEST(Scene, BadDeclarationsAreReportedNotFatal) {
    Harness h(testing_support::Options());
    h.engine().LoadSceneFromJson(
        "Bad", Json::parse(R"({"objects": [{"name": "a", "components": [{"type": "NoSuchType"}]}, 5]})"));
    EXPECT_NE(GameObject::Find("a"), nullptr);
    EXPECT_TRUE(h.LogContains("unknown component type 'NoSuchType'"));
}

TEST(Prefs, PersistAcrossRunsAndSurviveDamage) {
    auto options = testing_support::Options();
    {
        Engine e(options);
        Prefs::SetInt("isFirst", 1);
        Prefs::SetString("code", "abc");
        Prefs::SetFloat("f", 0.5f);
    }
    {
        Engine e(options);
        EXPECT_EQ(Prefs::GetInt("isFirst"), 1);
        EXPECT_EQ(Prefs::GetString("code"), "abc");
        EXPECT_FLOAT_EQ(Prefs::GetFloat("f"), 0.5f);
        EXPECT_EQ(Prefs::GetInt("missing", 7), 7);
        EXPECT_EQ(Prefs::GetInt("code", 3), 3);  // wrong type reads the default
        Prefs::DeleteKey("code");
        EXPECT_FALSE(Prefs::HasKey("code"));
    }
    files::WriteAllAtomic(options.persistentDir + "/prefs.json", "{broken");
    {
        Engine e(options);
        EXPECT_EQ(Prefs::GetInt("isFirst", -1), -1);
        EXPECT_TRUE(files::Exists(options.persistentDir + "/prefs.json.damaged"));
    }
}

TEST(Config, SetOverridesEnvironmentOverridesDefault) {
    Config::Define("test.answer", "1", "a test setting");
    auto options = testing_support::Options();
    {
        Engine e(options);
        EXPECT_EQ(Config::GetInt("test.answer"), 1);
        ::setenv("CAFE_TEST_ANSWER", "2", 1);
        EXPECT_EQ(Config::GetInt("test.answer"), 2);
    }
    options.settings["test.answer"] = "3";
    {
        Engine e(options);
        EXPECT_EQ(Config::GetInt("test.answer"), 3);
    }
    ::unsetenv("CAFE_TEST_ANSWER");
}

TEST(Script, FailedExpectationsAreCountedAndTheRunGoesOn) {
    Harness h(testing_support::Options());
    h.LoadScene("First");
    std::istringstream script(
        "# a comment\n"
        "frames 2\n"
        "expect scene First\n"
        "expect scene Second\n"
        "expect active Marker true\n"
        "expect field Marker name \"Marker\"\n"
        "expect log \"never written\"\n"
        "scene\n");
    std::ostringstream out;
    ScriptRunner runner(h, out);
    EXPECT_EQ(runner.Run(script), 1);
    EXPECT_NE(out.str().find("expect failed: line 4: expect scene Second (scene is First)"), std::string::npos);
    EXPECT_NE(out.str().find("expect failed: line 7:"), std::string::npos);
    EXPECT_NE(out.str().find("First\n"), std::string::npos);
    EXPECT_NE(out.str().find("3 passed, 2 failed\n"), std::string::npos);
}

TEST(Script, UnknownCommandsAndMissingObjectsAreScriptErrors) {
    Harness h(testing_support::Options());
    h.LoadScene("First");
    for (const char* text : {"dance\n", "tap Nowhere\n", "frames\n", "expect nothing\n", "print \"open\n"}) {
        std::istringstream script(text);
        std::ostringstream out;
        ScriptRunner runner(h, out);
        EXPECT_EQ(runner.Run(script), 2) << text;
        EXPECT_NE(out.str().find("script error: line 1"), std::string::npos) << out.str();
    }
}
