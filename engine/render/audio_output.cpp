/*
 * Mixes the sounds of audio sources into one stereo float stream. The On... methods translate a
 * source's state into entries in a voice list, and Mix, run by SDL's audio callback, adds those
 * voices together and moves them forward. Load turns each clip into shared sample data once and
 * caches the result. The voice list and the clip cache are guarded by one mutex, which is not held
 * while files are read, so loading does not stall the sound.
 */
#include "engine/render/audio_output.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/log_fallback.h"
#include "engine/core/object.h"

namespace engine {

namespace {

void Callback(void* user, Uint8* stream, int bytes) {
    // One frame is two 4-byte floats, so 8192 bytes are 1024 frames. The cast to float relies on
    // the AUDIO_F32SYS format requested in Open.
    static_cast<SdlAudioOutput*>(user)->Mix(reinterpret_cast<float*>(stream),
                                            bytes / static_cast<int>(sizeof(float) * SdlAudioOutput::kChannels));
}

}  // namespace

std::shared_ptr<SdlAudioOutput> SdlAudioOutput::Open(bool silent) {
    // Uses new because the constructor is private, which std::make_shared cannot reach.
    std::shared_ptr<SdlAudioOutput> out(new SdlAudioOutput());
    if (silent) return out;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Warn(std::string("sound: no audio (") + SDL_GetError() + "); playing silently");
        return out;
    }
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = kChannels;
    want.samples = 1024;
    want.callback = Callback;
    // A plain pointer that keeps nothing alive: the object must stay at this address until its
    // destructor has closed the device.
    want.userdata = out.get();
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the hardware takes.
    out->m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (out->m_device == 0) {
        Warn(std::string("sound: cannot open an audio device (") + SDL_GetError() + "); playing silently");
        // Balances the init here because m_device is still 0, so the destructor will skip its own
        // quit.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return out;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    out->m_driver = driver ? driver : "";
    // SDL opens devices paused. Callbacks begin after this call, once the output is fully set up.
    SDL_PauseAudioDevice(out->m_device, 0);
    return out;
}

SdlAudioOutput::~SdlAudioOutput() {
    // The device is closed before the members are destroyed, so the callback cannot run on a dead
    // mutex or voice list.
    if (m_device) {
        SDL_CloseAudioDevice(m_device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

uint64_t SdlAudioOutput::KeyOf(AudioSource& source) {
    Handle<AudioSource> h(&source);
    // Slot in the high half, generation in the low: slot 3 with generation 2 gives 0x300000002.
    // Sources sharing a slot but not a generation therefore have different keys.
    return (static_cast<uint64_t>(h.index()) << 32) | h.generation();
}

// Muting only zeroes the gain, so the voice keeps advancing and is in the right place when
// unmuted.
float SdlAudioOutput::GainOf(const AudioSource& source) { return source.mute() ? 0.0f : source.volume(); }

std::shared_ptr<const SdlAudioOutput::Pcm> SdlAudioOutput::Load(const AudioClip& clip) {
    // The prefix keeps clips without a file apart from real file names in the same map.
    const std::string key = clip.file.empty() ? "clip:" + clip.path : clip.file;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_clips.find(key);
        if (it != m_clips.end()) return it->second;
    }
    // Stays null on every failure below, and callers treat null as nothing to play.
    std::shared_ptr<Pcm> pcm;
    if (clip.file.empty()) {
        Warn("sound: clip '" + clip.path + "' has no file; it plays silently");
    } else {
        SDL_AudioSpec wavFormat{};
        Uint8* buffer = nullptr;
        Uint32 length = 0;
        if (!SDL_LoadWAV(clip.file.c_str(), &wavFormat, &buffer, &length)) {
            Warn("sound: cannot read " + clip.file + " (" + SDL_GetError() + "); it plays silently");
        } else {
            SDL_AudioCVT cvt;
            if (SDL_BuildAudioCVT(&cvt, wavFormat.format, wavFormat.channels, wavFormat.freq, AUDIO_F32SYS, kChannels, kRate) < 0) {
                Warn("sound: cannot convert " + clip.file + " (" + SDL_GetError() + "); it plays silently");
            } else {
                // SDL converts in place and may need len_mult times the input size along the way,
                // so the buffer is made that large from the start.
                std::vector<Uint8> work(static_cast<size_t>(length) * static_cast<size_t>(std::max(1, cvt.len_mult)));
                std::memcpy(work.data(), buffer, length);
                cvt.buf = work.data();
                cvt.len = static_cast<int>(length);
                if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
                    Warn("sound: cannot convert " + clip.file + " (" + SDL_GetError() + "); it plays silently");
                } else {
                    // len_cvt is filled in only by a conversion. Data already in the target format
                    // keeps its original length.
                    const size_t bytes = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : length;
                    pcm = std::make_shared<Pcm>();
                    // Rounds down to whole samples: 4800 bytes become 1200 floats, hence 600
                    // stereo frames.
                    pcm->samples.resize(bytes / sizeof(float));
                    std::memcpy(pcm->samples.data(), work.data(), pcm->samples.size() * sizeof(float));
                    pcm->frames = static_cast<int64_t>(pcm->samples.size() / kChannels);
                }
            }
            // Reached whether or not the conversion worked, so the loaded buffer is released on
            // both paths.
            SDL_FreeWAV(buffer);
        }
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    // Null is stored too, so an unreadable clip is tried and warned about once, not on each play.
    m_clips[key] = pcm;
    return pcm;
}

void SdlAudioOutput::OnPlay(AudioSource& source) {
    const uint64_t key = KeyOf(source);
    // Must come before the lock below: Load takes the same non-recursive mutex, so calling it
    // while locked would deadlock.
    std::shared_ptr<const Pcm> pcm = source.clip() ? Load(*source.clip()) : nullptr;
    std::lock_guard<std::mutex> lock(m_mutex);
    // Playing again replaces the source's main voice and leaves its one-shots running. This
    // happens even when the new clip turns out to be silent.
    std::erase_if(m_voices, [&](const Voice& v) { return v.source == key && !v.oneShot; });
    if (!pcm || pcm->frames == 0) return;
    Voice v;
    v.source = key;
    v.clipPath = source.clip()->path;
    v.pcm = std::move(pcm);
    // Starts from the source's own time, so 0.5 s becomes frame 24000. Times outside the clip are
    // clamped to its ends.
    v.position = std::clamp(static_cast<double>(source.time()) * kRate, 0.0, static_cast<double>(v.pcm->frames));
    v.step = source.pitch();
    v.gain = GainOf(source);
    v.loop = source.loop();
    v.paused = source.isPaused();
    m_voices.push_back(std::move(v));
}

void SdlAudioOutput::OnPlayOneShot(AudioSource& source, const AudioClip& clip, float volumeScale) {
    const uint64_t key = KeyOf(source);
    std::shared_ptr<const Pcm> pcm = Load(clip);
    if (!pcm || pcm->frames == 0) return;
    Voice v;
    v.source = key;
    v.oneShot = true;
    v.clipPath = clip.path;
    v.pcm = std::move(pcm);
    v.step = source.pitch();
    v.scale = volumeScale;
    // The scale is also kept in the voice so OnVolume can rebuild the gain later: volume 0.5 with
    // scale 0.5 gives 0.25.
    v.gain = GainOf(source) * volumeScale;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_voices.push_back(std::move(v));
}

void SdlAudioOutput::OnStop(AudioSource& source) {
    const uint64_t key = KeyOf(source);
    std::lock_guard<std::mutex> lock(m_mutex);
    // Unlike a restart in OnPlay, stopping removes the source's one-shots as well.
    std::erase_if(m_voices, [&](const Voice& v) { return v.source == key; });
}

void SdlAudioOutput::OnPause(AudioSource& source, bool paused) {
    const uint64_t key = KeyOf(source);
    std::lock_guard<std::mutex> lock(m_mutex);
    for (Voice& v : m_voices)
        if (v.source == key) v.paused = paused;
}

void SdlAudioOutput::OnVolume(AudioSource& source) {
    const uint64_t key = KeyOf(source);
    const float gain = GainOf(source);
    std::lock_guard<std::mutex> lock(m_mutex);
    for (Voice& v : m_voices)
        if (v.source == key) v.gain = gain * v.scale;
}

void SdlAudioOutput::OnSettings(AudioSource& source) {
    const uint64_t key = KeyOf(source);
    std::lock_guard<std::mutex> lock(m_mutex);
    const std::string clip = source.clip() ? source.clip()->path : "";
    // A main voice whose clip was swapped or cleared is dropped. No new voice is started here;
    // that is left to OnPlay.
    std::erase_if(m_voices, [&](const Voice& v) { return v.source == key && !v.oneShot && v.clipPath != clip; });
    for (Voice& v : m_voices) {
        if (v.source != key) continue;
        // Pitch reaches one-shots as well, but they skip the loop and seek steps because the
        // source's time does not describe them.
        v.step = source.pitch();
        if (v.oneShot) continue;
        v.loop = source.loop();
        // The world's clock and the device drift apart by a frame or so;
        // only a real jump is a seek.
        const double wanted = static_cast<double>(source.time()) * kRate;
        // The threshold is 4800 frames, a tenth of a second. Smaller differences are ignored,
        // since correcting them would make the sound jump.
        if (std::fabs(wanted - v.position) > 0.1 * kRate)
            v.position = std::clamp(wanted, 0.0, static_cast<double>(v.pcm->frames));
    }
}

void SdlAudioOutput::Mix(float* out, int frames) {
    if (frames <= 0) return;
    // Voices are added onto the buffer, so it must start at zero; with no voices this leaves
    // silence.
    std::fill(out, out + static_cast<size_t>(frames) * kChannels, 0.0f);
    std::lock_guard<std::mutex> lock(m_mutex);
    for (Voice& v : m_voices) {
        if (v.paused || !v.pcm) continue;
        const float* s = v.pcm->samples.data();
        const int64_t n = v.pcm->frames;
        const float g = v.gain;
        for (int i = 0; i < frames; ++i) {
            if (v.position >= static_cast<double>(n)) {
                // A finished voice leaves the rest of the buffer untouched. The n == 0 test also
                // keeps fmod from dividing by zero.
                if (!v.loop || n == 0) break;
                // Keeps the overshoot so loops stay in time: position 1000.5 in a 1000-frame clip
                // continues at 0.5.
                v.position = std::fmod(v.position, static_cast<double>(n));
            }
            const int64_t a = static_cast<int64_t>(v.position);
            const float t = static_cast<float>(v.position - static_cast<double>(a));
            // The next frame to blend with: a looping voice wraps to frame 0, while others repeat
            // their last frame rather than read past the end.
            const int64_t b = a + 1 < n ? a + 1 : (v.loop ? 0 : a);
            for (int c = 0; c < kChannels; ++c) {
                // Linear interpolation between neighbouring frames: x = 0.2, y = 0.6 and t = 0.25
                // give 0.3 before gain.
                const float x = s[a * kChannels + c], y = s[b * kChannels + c];
                out[i * kChannels + c] += (x + (y - x) * t) * g;
            }
            v.position += v.step;
        }
    }
    // Removal waits until the loop is over, because erasing inside it would invalidate the
    // iteration.
    std::erase_if(m_voices, [](const Voice& v) {
        return !v.pcm || (!v.loop && v.position >= static_cast<double>(v.pcm->frames));
    });
    // Clamped only after all voices are summed, so 0.8 + 0.7 becomes 1.0 and opposite signs can
    // still cancel.
    for (int i = 0; i < frames * kChannels; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
    m_mixed += static_cast<uint64_t>(frames);
}

int SdlAudioOutput::voiceCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(m_voices.size());
}

size_t SdlAudioOutput::cachedClips() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Includes clips that failed to load, since Load stores a null entry for them.
    return m_clips.size();
}

}  // namespace engine
