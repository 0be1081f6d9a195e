#pragma once
// Music and sound effects. Every clip under "Sound/" is held by its name
// (effects "sfx_...", music "bgm_..."); the scene's audio sources are sorted
// into music and effect sources by the clip each one carries when the manager
// starts, and the two volumes, saved in the general info, apply to them. The
// chosen music ("SelectBGM") is restored at start, with the carol forced once
// per save during its season.
//
// The manager's own source plays the one-off sounds, so it is an effect
// source whatever clip the scene gives it; the music needs a source of its
// own in the scene (one holding a music clip, playing on awake), and a scene
// without one is logged at start and stays silent.
//
// Nothing here makes a sound: the sources hold what plays (clip, loop,
// volume, playing), and the sound layer, when one is installed, plays it.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/world/world_audio.h"
#include "game/core/singleton.h"

class SoundManager : public Singleton<SoundManager> {
    ENGINE_COMPONENT(SoundManager, engine::Component)
public:
    enum class eType { BGM = 0, SFX = 1 };

    // General-info keys.
    static constexpr const char* m_saveBgmKey = "SelectBGM";
    static constexpr const char* kPlayCarolKey = "SelectBGM_PlayCarol";
    static constexpr const char* kBgmVolumeKey = "BgmVolume";
    static constexpr const char* kSfxVolumeKey = "SfxVolume";
    // What plays for a clip name that is not packaged.
    static constexpr const char* kNoneClip = "sfx_none";
    static constexpr const char* kMainBgm = "bgm_main";
    static constexpr const char* kCarolBgm = "bgm_carol";
    static constexpr const char* kCarolSeason = "SP_2112";

    // The manager's own source takes the clip and plays it from the start,
    // cutting whatever it played.
    void Play_Audio(const std::string& clipName, bool loop = false);
    void Pause_Audio();
    // Every music source that holds another clip takes this one, loops and
    // plays; a source already holding it is left alone. Null is refused.
    void Play_BGM(const std::shared_ptr<engine::AudioClip>& clip);
    // The clip of that name, else "sfx_none" (null only when that one is
    // missing too).
    std::shared_ptr<engine::AudioClip> Get_AudioClip(const std::string& clipName);
    // Sets the volume of every sorted source of that type and saves it.
    // Clamped to 0..1; a non-finite value is refused with a log line.
    void Set_Sound_Volume(eType type, float volume);

    // The last volumes set; 0 until one is.
    float Bgm_Volume() const { return m_fBgmVolume; }
    float Sfx_Volume() const { return m_fSfxVolume; }

    // Read-only views for tests and the option screen.
    const std::map<std::string, std::shared_ptr<engine::AudioClip>>& Clips() const { return m_dicSoundClips; }
    std::vector<engine::AudioSource*> Sources(eType type) const;
    engine::AudioSource* OwnSource() const { return m_audio.get(); }

protected:
    void Awake() override;
    void Start() override;

private:
    void LoadClips();
    void SortSources();
    void ApplySavedVolume(const char* key, eType type);
    void RestoreMusic();
    engine::AudioSource* Own();

    std::map<std::string, std::shared_ptr<engine::AudioClip>> m_dicSoundClips;
    std::vector<engine::Handle<engine::AudioSource>> m_soundBgm, m_soundSfx;
    engine::Handle<engine::AudioSource> m_audio;
    float m_fBgmVolume = 0.0f;
    float m_fSfxVolume = 0.0f;
};

// Plays clips of the manager's registry on an object's own source (stations
// with their own looping sounds).
class SoundResource : public engine::Component {
    ENGINE_COMPONENT(SoundResource, engine::Component)
public:
    void Play_SFXSound(const std::string& clipName, bool loop = false);
    void Set_Volume(float volume);
    void Pause_SFXSound();
    // Looping off: the clip stops at its end.
    void Pause_SFXSound_Yet();

    // Scene field; when unset, the source on this object (added if missing).
    engine::Handle<engine::AudioSource> m_soundSource;

private:
    engine::AudioSource* Source();
};
