#pragma once
// Sound through SDL audio. Installed as the world layer's AudioOutput, it
// keeps one voice per playing source (plus one per one-shot) and mixes them
// in SDL's audio callback at the sources' volumes. Clips are the WAV files
// the world layer found (data/Sound/<name>.wav), read with SDL_LoadWAV and
// converted once to the device format; a clip without a readable file is
// silent.
//
// Without a device (no audio driver, or opened silent for headless runs)
// nothing is heard but the voices are still kept, so the state is the same.
// Volume, mute, pause and loop changes reach the voices at once; a seek
// moves the voice to the source's time.
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/world/world_audio.h"

namespace engine {

class SdlAudioOutput final : public AudioOutput {
public:
    static constexpr int kRate = 48000;
    static constexpr int kChannels = 2;

    // Opens the default device. With `silent`, or when no device opens (the
    // reason is logged), the output keeps its voices without a device.
    static std::shared_ptr<SdlAudioOutput> Open(bool silent = false);
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    bool hasDevice() const { return m_device != 0; }
    const std::string& driver() const { return m_driver; }

    void OnPlay(AudioSource& source) override;
    void OnStop(AudioSource& source) override;
    void OnPause(AudioSource& source, bool paused) override;
    void OnVolume(AudioSource& source) override;
    void OnSettings(AudioSource& source) override;
    void OnPlayOneShot(AudioSource& source, const AudioClip& clip, float volumeScale) override;

    // Mixes `frames` stereo frames of float samples into `out` (overwritten),
    // advancing the voices; the device callback calls this. Tests call it
    // directly on an output without a device.
    void Mix(float* out, int frames);
    // Voices still sounding (paused ones included).
    int voiceCount() const;
    // Frames mixed so far, by the device or by Mix.
    uint64_t mixedFrames() const { return m_mixed.load(); }
    // Converted clips kept in memory.
    size_t cachedClips() const;

private:
    struct Pcm {
        std::vector<float> samples;  // interleaved stereo at kRate
        int64_t frames = 0;
    };
    struct Voice {
        uint64_t source = 0;  // handle slot and generation
        bool oneShot = false;
        std::string clipPath;
        std::shared_ptr<const Pcm> pcm;
        double position = 0.0;  // frames
        double step = 1.0;      // pitch
        float gain = 1.0f;
        float scale = 1.0f;     // one-shot volume scale
        bool loop = false;
        bool paused = false;
    };

    SdlAudioOutput() = default;
    std::shared_ptr<const Pcm> Load(const AudioClip& clip);
    static uint64_t KeyOf(AudioSource& source);
    static float GainOf(const AudioSource& source);

    uint32_t m_device = 0;
    std::string m_driver;
    mutable std::mutex m_mutex;  // voices are shared with the audio thread
    std::vector<Voice> m_voices;
    std::map<std::string, std::shared_ptr<const Pcm>> m_clips;  // by file; null = unreadable
    std::atomic<uint64_t> m_mixed{0};
};

}  // namespace engine
