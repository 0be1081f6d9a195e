#pragma once
// Sound state: clips read from WAV files under the data folder and sources
// that play them. No sound is made here; an AudioOutput installed by the
// sound layer is told of every change and reads the rest from the source.
//
// Playback time runs on unscaled frame time, so it goes on while the game is
// paused by time scale. A source started during a frame starts counting
// from the next frame. A non-looping source stops once its time reaches the
// clip's length; turning loop off while playing lets it run to the end.
// Disabling a source (or its object) stops it; enabling one with
// playOnAwake starts it from the beginning.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/world/world_base.h"

namespace engine {

struct AudioClip {
    std::string name;    // the last part of the path
    std::string path;    // under the data folder, without extension ("Sound/door")
    std::string file;    // the file it was read from
    float length = 0.0f; // seconds
    int frequency = 0;   // samples per second
    int channels = 0;
    int64_t samples = 0; // per channel
    int bitsPerSample = 0;
};

struct AudioClips {
    // "Sound/x" -> data/Sound/x.wav. Null when the file is missing (quietly)
    // or not a readable PCM WAV file (logged). Cached per engine.
    static std::shared_ptr<AudioClip> Load(const std::string& path);
    // Every clip path under a folder, recursive, sorted ("Sound/a", "Sound/ui/b").
    static std::vector<std::string> List(const std::string& folder);
    // The header of a WAV file held in memory; nullopt when unreadable.
    static std::optional<AudioClip> ParseWav(const std::string& bytes, std::string* error = nullptr);
};

// Scene fields: a clip path ("Sound/door") or null.
template <>
struct FieldTraits<std::shared_ptr<AudioClip>> {
    static void Read(std::shared_ptr<AudioClip>& v, const Json& j, LoadContext& ctx);
    static Json Write(const std::shared_ptr<AudioClip>& v) { return v ? Json(v->path) : Json(nullptr); }
    static void Copy(const std::shared_ptr<AudioClip>& s, std::shared_ptr<AudioClip>& d, const CloneContext&) { d = s; }
};

class AudioSource;

// The sound layer's view of sources. Calls come on the main thread, after
// the source's state has changed; read the clip, time, volume and the rest
// from the source. Sources are identified by Handle<AudioSource>.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual void OnPlay(AudioSource& source) {}  // from the start (Play, or playOnAwake)
    virtual void OnStop(AudioSource& source) {}  // Stop, disable, or a non-looping clip ended
    virtual void OnPause(AudioSource& source, bool paused) {}
    virtual void OnVolume(AudioSource& source) {}    // volume or mute
    virtual void OnSettings(AudioSource& source) {}  // loop, pitch, clip or a seek
    virtual void OnPlayOneShot(AudioSource& source, const AudioClip& clip, float volumeScale) {}

    // Process-wide; null restores the silent output.
    static void Install(std::shared_ptr<AudioOutput> output);
    static AudioOutput& Current();
};

class AudioSource : public Component {
    ENGINE_COMPONENT(AudioSource, Component)
public:
    // Every source in loaded scenes, in hierarchy order; sources on inactive
    // objects included, templates left out.
    static std::vector<AudioSource*> All();

    const std::shared_ptr<AudioClip>& clip() const { return m_clip; }
    // Changing the clip stops the source.
    void SetClip(std::shared_ptr<AudioClip> clip);
    bool loop() const { return m_loop; }
    void SetLoop(bool v);
    float volume() const { return m_volume; }
    // Clamped to 0..1; non-finite values are ignored.
    void SetVolume(float v);
    float pitch() const { return m_pitch; }
    // Clamped to 0..3; non-finite values are ignored. Time runs pitch times as fast.
    void SetPitch(float p);
    bool mute() const { return m_mute; }
    void SetMute(bool v);
    bool playOnAwake() const { return m_playOnAwake; }
    void SetPlayOnAwake(bool v) { m_playOnAwake = v; }

    // From the start. Without a clip, or on a disabled source or inactive
    // object, nothing plays (the latter is logged as a warning).
    void Play();
    void Pause();
    void UnPause();
    void Stop();
    // The clip on top of whatever plays; it counts as playing until it ends.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);
    // Playing and not paused (one-shots included).
    bool isPlaying() const;
    bool isPaused() const { return m_paused; }
    // Playback position in seconds within the clip.
    float time() const { return static_cast<float>(m_time); }
    // Clamped into the clip; non-finite values give 0.
    void SetTime(float seconds);

    void OnEnable() override;
    void OnDisable() override;

    // Called by the world system once per frame.
    void Advance(double seconds, uint64_t frame);

private:
    void StopInternal(bool notify);
    void Register();

    std::shared_ptr<AudioClip> m_clip;
    bool m_loop = false;
    float m_volume = 1.0f;
    float m_pitch = 1.0f;
    bool m_mute = false;
    bool m_playOnAwake = true;

    bool m_playing = false, m_paused = false;
    double m_time = 0.0;
    uint64_t m_startFrame = 0;
    struct OneShot {
        std::shared_ptr<AudioClip> clip;
        double time = 0.0;
        uint64_t startFrame = 0;
    };
    std::vector<OneShot> m_oneShots;
};

}  // namespace engine
