// Music and effects as the game plays them: scene "Main" with its audio
// sources, the sound manager created on first use, the shipped clips, and the
// saved volumes and music choice across restarts over one save folder.
// Headless nothing is heard; what would play is the sources' state.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/harness.h"
#include "tests/support/test_support.h"
#include "engine/world/world_audio.h"
#include "game/core/sound_manager.h"
#include "game/items/save_manager.h"
#include "game/online/season_pass_manager.h"

using engine::AudioSource;
using engine::Json;
using eType = SoundManager::eType;

namespace {

// The music source on the game manager, two effect sources (one hidden),
// one without a clip and a station with a sound resource of its own.
const char* const kMainScene = R"({"objects": [
  {"name": "GameManager", "components": [
    {"type": "AudioSource", "clip": "Sound/bgm_main", "loop": true, "volume": 0.8}]},
  {"name": "Door", "components": [
    {"type": "AudioSource", "clip": "Sound/sfx_bill", "playOnAwake": false, "volume": 0.6}]},
  {"name": "Silent", "components": [{"type": "AudioSource", "playOnAwake": false}]},
  {"name": "Shelf", "active": false, "components": [
    {"type": "AudioSource", "clip": "Sound/sfx_pop", "playOnAwake": false, "volume": 0.7}]},
  {"name": "Wheel", "components": [
    {"type": "AudioSource", "clip": "Sound/sfx_rolling", "playOnAwake": false},
    {"type": "SoundResource", "m_soundSource": {"ref": "Wheel"}}]}
]})";

class SoundGame : public ::testing::Test {
protected:
    void SetUp() override {
        m_options = testing_support::GameOptions();  // the shipped scene has a clock
        m_season.clear();
    }
    void TearDown() override {
        m_harness.reset();
        m_season.clear();
    }

    // A new engine over the same save folder with scene "Main"; no sound
    // manager yet.
    engine::Harness& Launch() {
        m_harness.reset();
        m_harness = std::make_unique<engine::Harness>(m_options);
        if (m_scene.empty()) m_harness->LoadScene("Main");
        else m_harness->engine().LoadSceneFromJson("Main", Json::parse(m_scene));
        return *m_harness;
    }
    // What the game does: the first access creates the manager, which starts
    // with the next frame.
    SoundManager& Start() {
        Launch();
        // The season code is set on the season pass's scene object.
        SeasonPassManager::instance()->m_currentSeasonCode = m_season;
        SoundManager& sound = *SoundManager::instance();
        m_harness->Step();
        return sound;
    }
    // A choice the option screen saved in an earlier session.
    void Saved(const std::string& key, const std::string& value) {
        Launch();
        SaveManager::instance()->Save_GeneralInfo(key, value);
    }
    std::string m_season;  // the running season's code, "" for none
    std::string m_scene = kMainScene;  // scene "Main" as JSON; "" for the shipped one
    std::string General(const std::string& key) { return SaveManager::instance()->Get_GeneralInfo(key); }

    AudioSource& Source(const std::string& path) {
        engine::GameObject* go = m_harness->Find(path);
        if (!go || !go->GetComponent<AudioSource>()) throw std::runtime_error("no source " + path);
        return *go->GetComponent<AudioSource>();
    }
    static std::string ClipOf(const AudioSource& s) { return s.clip() ? s.clip()->name : "<none>"; }
    static std::vector<std::string> Owners(const std::vector<AudioSource*>& sources) {
        std::vector<std::string> names;
        for (AudioSource* s : sources) names.push_back(s->gameObject()->name());
        return names;
    }

    engine::EngineOptions m_options;
    std::unique_ptr<engine::Harness> m_harness;
};

// ---- clips and the manager's own source ---------------------------------------------

using SoundClips = SoundGame;

TEST_F(SoundClips, EveryShippedClipIsHeldByName) {
    SoundManager& sound = Start();
    for (const char* name : {"sfx_none", "bgm_main", "bgm_carol", "sfx_button1", "sfx_button2", "sfx_new", "sfx_clang",
                             "sfx_rolling", "sfx_roast", "sfx_fire1", "sfx_fire2", "sfx_crunch", "sfx_sweep",
                             "sfx_change1", "sfx_cat1", "sfx_cat2"}) {
        auto clip = sound.Get_AudioClip(name);
        ASSERT_TRUE(clip) << name;
        EXPECT_EQ(clip->name, name);
        EXPECT_GT(clip->length, 0.0f) << name;
    }
    EXPECT_EQ(sound.Clips().size(), engine::AudioClips::List("Sound").size());
}

TEST_F(SoundClips, PlayAudioCutsWhatPlayedAndAnUnknownNamePlaysNone) {
    SoundManager& sound = Start();
    AudioSource* own = sound.OwnSource();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->gameObject(), sound.gameObject());

    sound.Play_Audio("sfx_roast", true);
    m_harness->Step(4);
    EXPECT_TRUE(own->isPlaying());
    EXPECT_TRUE(own->loop());
    EXPECT_GT(own->time(), 0.0f);

    sound.Play_Audio("sfx_button1", false);
    EXPECT_EQ(ClipOf(*own), "sfx_button1");
    EXPECT_FALSE(own->loop());
    EXPECT_EQ(own->time(), 0.0f);
    EXPECT_TRUE(own->isPlaying());
    // A one-off effect ends by itself.
    m_harness->Wait(0.2);
    EXPECT_FALSE(own->isPlaying());

    // Pressing the same button again starts the clip from the beginning.
    sound.Play_Audio("sfx_roast", true);
    m_harness->Step(4);
    sound.Play_Audio("sfx_roast", true);
    EXPECT_EQ(own->time(), 0.0f);

    sound.Play_Audio("sfx_nothing_like_it", false);
    EXPECT_EQ(ClipOf(*own), "sfx_none");
    EXPECT_TRUE(own->isPlaying());
    EXPECT_EQ(testing_support::LogLines("sfx_nothing_like_it"), 1);

    sound.Pause_Audio();
    EXPECT_TRUE(own->isPaused());
}

TEST_F(SoundClips, AManagerReachedBeforeItsFirstFramePlaysAtOnce) {
    Launch();
    SoundManager::instance()->Play_Audio("sfx_button2", false);
    EXPECT_EQ(ClipOf(*SoundManager::instance()->OwnSource()), "sfx_button2");
    EXPECT_TRUE(SoundManager::instance()->OwnSource()->isPlaying());
}

// ---- sorting and volumes ------------------------------------------------------------

using SoundVolume = SoundGame;

TEST_F(SoundVolume, SourcesAreSortedByTheirClipHiddenOnesIncluded) {
    SoundManager& sound = Start();
    EXPECT_EQ(Owners(sound.Sources(eType::BGM)), std::vector<std::string>{"GameManager"});
    const auto sfx = Owners(sound.Sources(eType::SFX));
    for (const char* name : {"Door", "Silent", "Shelf", "Wheel", "SoundManager"})
        EXPECT_NE(std::find(sfx.begin(), sfx.end(), name), sfx.end()) << name;
    EXPECT_EQ(sfx.size(), 5u);
    EXPECT_EQ(testing_support::LogLines("Silent Sound Clip is null"), 1);
}

TEST_F(SoundVolume, ANewSaveKeepsTheSceneVolumes) {
    SoundManager& sound = Start();
    EXPECT_FLOAT_EQ(Source("GameManager").volume(), 0.8f);
    EXPECT_FLOAT_EQ(Source("Door").volume(), 0.6f);
    EXPECT_EQ(sound.Bgm_Volume(), 0.0f);
    EXPECT_EQ(sound.Sfx_Volume(), 0.0f);
    EXPECT_EQ(General("BgmVolume"), "");
    EXPECT_EQ(General("SfxVolume"), "");
    // The scene's music plays as the scene set it up.
    EXPECT_TRUE(Source("GameManager").isPlaying());
    EXPECT_EQ(ClipOf(Source("GameManager")), "bgm_main");
}

TEST_F(SoundVolume, VolumesSetInTheOptionsComeBackAfterARestart) {
    {
        SoundManager& sound = Start();
        sound.Set_Sound_Volume(eType::BGM, 0.3f);
        sound.Set_Sound_Volume(eType::SFX, 0.25f);
        EXPECT_FLOAT_EQ(Source("GameManager").volume(), 0.3f);
        EXPECT_FLOAT_EQ(Source("Door").volume(), 0.25f);
        EXPECT_FLOAT_EQ(Source("//Shelf").volume(), 0.25f);
        EXPECT_FLOAT_EQ(sound.OwnSource()->volume(), 0.25f);
        EXPECT_EQ(General("BgmVolume"), "0.3");
        EXPECT_EQ(General("SfxVolume"), "0.25");
    }
    SoundManager& sound = Start();
    EXPECT_FLOAT_EQ(sound.Bgm_Volume(), 0.3f);
    EXPECT_FLOAT_EQ(sound.Sfx_Volume(), 0.25f);
    EXPECT_FLOAT_EQ(Source("GameManager").volume(), 0.3f);
    EXPECT_FLOAT_EQ(Source("Door").volume(), 0.25f);
    EXPECT_FLOAT_EQ(Source("Wheel").volume(), 0.25f);
    EXPECT_FLOAT_EQ(sound.OwnSource()->volume(), 0.25f);

    // A source made after the start is not sorted in and keeps its volume.
    engine::GameObject* late = engine::GameObject::Create("Late");
    auto* lateSource = late->AddComponent<AudioSource>();
    sound.Set_Sound_Volume(eType::SFX, 0.5f);
    EXPECT_FLOAT_EQ(lateSource->volume(), 1.0f);
    EXPECT_FLOAT_EQ(Source("Door").volume(), 0.5f);
}

TEST_F(SoundVolume, SavedVolumeTextsAreReadStrictly) {
    struct Case {
        const char* saved;
        float property;  // Bgm_Volume after the start
        float source;    // the music source's volume (scene value 0.8)
        const char* resaved;
    };
    const Case cases[] = {
        {"0.5", 0.5f, 0.5f, "0.5"},     {" 0.75 ", 0.75f, 0.75f, "0.75"}, {"1.5", 1.0f, 1.0f, "1"},
        {"-2", 0.0f, 0.0f, "0"},        {"0", 0.0f, 0.0f, "0"},           {"loud", 0.0f, 0.8f, "loud"},
        {"0,5", 0.0f, 0.8f, "0,5"},     {"NaN", 0.0f, 0.8f, "NaN"},       {"Infinity", 0.0f, 0.8f, "Infinity"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        m_options.persistentDir = testing_support::FreshDir(testing_support::TestName() + "-" + c.saved);
        Saved("BgmVolume", c.saved);
        SoundManager& sound = Start();
        EXPECT_FLOAT_EQ(sound.Bgm_Volume(), c.property);
        EXPECT_FLOAT_EQ(Source("GameManager").volume(), c.source);
        EXPECT_EQ(General("BgmVolume"), c.resaved);
        // The effects were never set: their scene volume stands.
        EXPECT_FLOAT_EQ(Source("Door").volume(), 0.6f);
    }
}

TEST_F(SoundVolume, ANonFiniteVolumeIsRefused) {
    SoundManager& sound = Start();
    sound.Set_Sound_Volume(eType::SFX, 0.4f);
    sound.Set_Sound_Volume(eType::SFX, std::nanf(""));
    EXPECT_FLOAT_EQ(sound.Sfx_Volume(), 0.4f);
    EXPECT_FLOAT_EQ(Source("Door").volume(), 0.4f);
    EXPECT_EQ(General("SfxVolume"), "0.4");
}

// ---- the chosen music --------------------------------------------------------------------

using SoundMusic = SoundGame;

TEST_F(SoundMusic, TheChosenMusicPlaysAfterARestart) {
    Saved("SelectBGM", "bgm_main");
    Start();
    EXPECT_EQ(ClipOf(Source("GameManager")), "bgm_main");
    EXPECT_TRUE(Source("GameManager").loop());
    EXPECT_TRUE(Source("GameManager").isPlaying());
    // Effect sources never take the music.
    EXPECT_EQ(ClipOf(Source("Door")), "sfx_bill");
}

TEST_F(SoundMusic, TheCarolOutsideItsSeasonFallsBackToTheMainMusicAndIsSaved) {
    Saved("SelectBGM", "bgm_carol");
    m_season = "SP_2105";
    Start();
    EXPECT_EQ(ClipOf(Source("GameManager")), "bgm_main");
    EXPECT_EQ(General("SelectBGM"), "bgm_main");
    EXPECT_EQ(General("SelectBGM_PlayCarol"), "");
}

TEST_F(SoundMusic, TheCarolChosenDuringItsSeasonPlays) {
    Saved("SelectBGM", "bgm_carol");
    SaveManager::instance()->Save_GeneralInfo("SelectBGM_PlayCarol", "True");
    m_season = "SP_2112";
    Start();
    EXPECT_EQ(ClipOf(Source("GameManager")), "bgm_carol");
    EXPECT_TRUE(Source("GameManager").isPlaying());
    EXPECT_EQ(General("SelectBGM"), "bgm_carol");
}

TEST_F(SoundMusic, TheSeasonForcesTheCarolOncePerSave) {
    Saved("SelectBGM", "bgm_main");
    m_season = "SP_2112";
    Start();
    EXPECT_EQ(ClipOf(Source("GameManager")), "bgm_carol");
    EXPECT_EQ(General("SelectBGM"), "bgm_carol");
    EXPECT_EQ(General("SelectBGM_PlayCarol"), "True");

    // The next start plays the carol because it is the saved choice.
    Start();
    EXPECT_EQ(ClipOf(Source("GameManager")), "bgm_carol");

    // The player picks the main music again; the season no longer overrides it.
    SaveManager::instance()->Save_GeneralInfo("SelectBGM", "bgm_main");
    Start();
    EXPECT_EQ(ClipOf(Source("GameManager")), "bgm_main");
    EXPECT_EQ(General("SelectBGM"), "bgm_main");

    // After the season the carol choice cannot stand either.
    SaveManager::instance()->Save_GeneralInfo("SelectBGM", "bgm_carol");
    m_season = "";
    Start();
    EXPECT_EQ(ClipOf(Source("GameManager")), "bgm_main");
    EXPECT_EQ(General("SelectBGM"), "bgm_main");
}

TEST_F(SoundMusic, AFirstStartInTheSeasonWithoutAChoicePlaysTheCarol) {
    m_season = "SP_2112";
    Start();
    EXPECT_EQ(ClipOf(Source("GameManager")), "bgm_carol");
    EXPECT_EQ(General("SelectBGM"), "bgm_carol");
    EXPECT_EQ(General("SelectBGM_PlayCarol"), "True");
}

TEST_F(SoundMusic, AnUnknownSavedMusicPlaysTheMainMusic) {
    Saved("SelectBGM", "bgm_gone");
    Start();
    EXPECT_EQ(ClipOf(Source("GameManager")), "bgm_main");
    EXPECT_TRUE(Source("GameManager").isPlaying());
    EXPECT_EQ(testing_support::LogLines("bgm_gone"), 1);
}

TEST_F(SoundMusic, PlayBgmLeavesASourceThatAlreadyHoldsTheClip) {
    SoundManager& sound = Start();
    AudioSource& music = Source("GameManager");
    m_harness->Step(10);
    const float before = music.time();
    ASSERT_GT(before, 0.0f);
    sound.Play_BGM(sound.Get_AudioClip("bgm_main"));
    EXPECT_EQ(music.time(), before);
    EXPECT_TRUE(music.isPlaying());

    sound.Play_BGM(sound.Get_AudioClip("bgm_carol"));
    EXPECT_EQ(ClipOf(music), "bgm_carol");
    EXPECT_TRUE(music.loop());
    EXPECT_EQ(music.time(), 0.0f);
    EXPECT_TRUE(music.isPlaying());

    sound.Play_BGM(nullptr);
    EXPECT_EQ(ClipOf(music), "bgm_carol");
    EXPECT_TRUE(music.isPlaying());
}

// ---- the shipped scene ---------------------------------------------------------------------

// Scene "Main" as the game ships it: the music has its source, the manager's
// own source plays the effects.
class SoundShipped : public SoundGame {
protected:
    void SetUp() override {
        SoundGame::SetUp();
        m_scene.clear();
    }
    AudioSource& Music() { return Source("SoundManager/BGM"); }
};

TEST_F(SoundShipped, TheMusicPlaysAfterStartAtTheSavedVolume) {
    Saved("BgmVolume", "0.4");
    SoundManager& sound = Start();
    EXPECT_EQ(Owners(sound.Sources(eType::BGM)), std::vector<std::string>{"BGM"});
    // The spinning wheel, the workshop's cat, the hall's seats and coasters
    // play their effects on sources of their own, the kitchen's ingredient
    // displays on one they share.
    EXPECT_EQ(Owners(sound.Sources(eType::SFX)),
              (std::vector<std::string>{"SoundManager", "Sound", "Sound", "Seat0", "Seat1", "Seat2", "Seat3", "Sound",
                                        "Sound", "Sound", "Sound", "Display"}));
    EXPECT_EQ(ClipOf(Music()), "bgm_main");
    EXPECT_TRUE(Music().isPlaying());
    EXPECT_TRUE(Music().loop());
    EXPECT_FLOAT_EQ(Music().volume(), 0.4f);
    EXPECT_FALSE(sound.OwnSource()->isPlaying());
    EXPECT_EQ(testing_support::LogLines("no music will play"), 0);

    // Choosing the main music again does not restart it.
    m_harness->Step(10);
    const float before = Music().time();
    sound.Play_BGM(sound.Get_AudioClip("bgm_main"));
    EXPECT_EQ(Music().time(), before);
    EXPECT_TRUE(Music().isPlaying());
}

TEST_F(SoundShipped, AnEffectPlaysOnItsOwnSourceAndLeavesTheMusic) {
    Saved("BgmVolume", "0.4");
    SaveManager::instance()->Save_GeneralInfo("SfxVolume", "0.9");
    SoundManager& sound = Start();
    m_harness->Step(10);
    const float before = Music().time();

    sound.Play_Audio("sfx_button1", false);
    AudioSource* own = sound.OwnSource();
    EXPECT_EQ(ClipOf(*own), "sfx_button1");
    EXPECT_TRUE(own->isPlaying());
    EXPECT_FLOAT_EQ(own->volume(), 0.9f);
    m_harness->Step();
    EXPECT_EQ(ClipOf(Music()), "bgm_main");
    EXPECT_TRUE(Music().isPlaying());
    EXPECT_GT(Music().time(), before);
    EXPECT_FLOAT_EQ(Music().volume(), 0.4f);

    // Each slider moves its own sources only.
    sound.Set_Sound_Volume(eType::SFX, 0.2f);
    EXPECT_FLOAT_EQ(own->volume(), 0.2f);
    EXPECT_FLOAT_EQ(Music().volume(), 0.4f);
    sound.Set_Sound_Volume(eType::BGM, 0.7f);
    EXPECT_FLOAT_EQ(Music().volume(), 0.7f);
    EXPECT_FLOAT_EQ(own->volume(), 0.2f);
}

TEST_F(SoundShipped, TheSavedChoicePlaysAfterARestart) {
    struct Case {
        const char* choice;
        const char* season;
    } cases[] = {
        {"bgm_main", ""},
        {"bgm_carol", "SP_2112"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        m_options.persistentDir = testing_support::FreshDir(testing_support::TestName() + "-" + c.choice);
        Saved("SelectBGM", c.choice);
        SaveManager::instance()->Save_GeneralInfo("SelectBGM_PlayCarol", "True");
        m_season = c.season;
        SoundManager& sound = Start();
        EXPECT_EQ(ClipOf(Music()), c.choice);
        EXPECT_TRUE(Music().isPlaying());
        EXPECT_TRUE(Music().loop());
        EXPECT_EQ(ClipOf(*sound.OwnSource()), "sfx_none");
        EXPECT_FALSE(sound.OwnSource()->isPlaying());
    }
}

// A scene whose only music clip sits on the manager's own source: that source
// still plays the effects, and the missing music source is logged.
TEST_F(SoundGame, TheOwnSourceIsNeverAMusicSource) {
    m_scene = R"({"objects": [
      {"name": "SoundManager", "components": [
        {"type": "SoundManager"},
        {"type": "AudioSource", "clip": "Sound/bgm_main", "loop": true, "playOnAwake": false}]}
    ]})";
    SoundManager& sound = Start();
    EXPECT_TRUE(sound.Sources(eType::BGM).empty());
    EXPECT_EQ(Owners(sound.Sources(eType::SFX)), std::vector<std::string>{"SoundManager"});
    EXPECT_EQ(testing_support::LogLines("no music will play"), 1);
    sound.Set_Sound_Volume(eType::BGM, 0.3f);
    sound.Set_Sound_Volume(eType::SFX, 0.6f);
    sound.Play_Audio("sfx_pop", false);
    EXPECT_FLOAT_EQ(sound.OwnSource()->volume(), 0.6f);
}

// ---- a station's own sound -----------------------------------------------------------------

using SoundResourceTest = SoundGame;

TEST_F(SoundResourceTest, AStationLoopsItsSoundAndLetsItRunOut) {
    Start();
    auto* wheel = m_harness->Find("Wheel")->GetComponent<SoundResource>();
    AudioSource& source = Source("Wheel");

    wheel->Play_SFXSound("sfx_rolling", true);
    EXPECT_EQ(ClipOf(source), "sfx_rolling");
    EXPECT_TRUE(source.loop());
    m_harness->Wait(1.2);  // more than two rounds of the clip
    EXPECT_TRUE(source.isPlaying());

    wheel->Pause_SFXSound_Yet();
    EXPECT_FALSE(source.loop());
    EXPECT_TRUE(source.isPlaying());
    m_harness->Wait(source.clip()->length + 0.1);
    EXPECT_FALSE(source.isPlaying());

    wheel->Play_SFXSound("sfx_fire1", false);
    wheel->Pause_SFXSound();
    EXPECT_TRUE(source.isPaused());

    wheel->Set_Volume(0.35f);
    EXPECT_FLOAT_EQ(source.volume(), 0.35f);

    wheel->Play_SFXSound("sfx_unheard_of", false);
    EXPECT_EQ(ClipOf(source), "sfx_none");
}

TEST_F(SoundResourceTest, AResourceWithoutASourceMakesItsOwn) {
    Start();
    engine::GameObject* pot = engine::GameObject::Create("Pot");
    auto* resource = pot->AddComponent<SoundResource>();
    resource->Play_SFXSound("sfx_pot", false);
    auto* source = pot->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(ClipOf(*source), "sfx_pot");
    EXPECT_TRUE(source->isPlaying());
}

}  // namespace
