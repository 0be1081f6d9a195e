/*
 * Reads clip details from WAV headers and keeps the playback clock of audio sources, without
 * producing sound itself. Loading goes through a cache held by the world system, keyed by the path
 * without its extension. Starting a source or a one-shot puts the source on the world system's
 * playing list, whose entries are advanced with frame time until nothing is left to count. State
 * changes are written to the source first and then reported to the current output, which may read
 * the source back during the call.
 */
#include "engine/world/world_audio.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/world/world_system.h"

namespace engine {

// ---- WAV headers ---------------------------------------------------------------------

namespace {
// Little-endian read; the caller must make sure four bytes exist from at. Going through unsigned
// char stops bytes of 0x80 and above from sign-extending over the others. Bytes 44 AC 00 00 (hex)
// give 44100.
uint32_t U32(const std::string& b, size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
uint16_t U16(const std::string& b, size_t at) {
    return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

// `head` is the start of a file of `total` bytes: enough to hold the chunk
// headers up to the data chunk, whose samples need not be present.
std::optional<AudioClip> ParseWavHead(const std::string& head, uint64_t total, std::string* error) {
    auto fail = [&](const char* why) -> std::optional<AudioClip> {
        if (error) *error = why;
        return std::nullopt;
    };
    // The first 12 bytes hold the RIFF tag, a size and the WAVE tag. The size is not used, as the
    // real file length arrives in total.
    if (head.size() < 12 || head.compare(0, 4, "RIFF") != 0 || head.compare(8, 4, "WAVE") != 0)
        return fail("not a RIFF WAVE file");
    bool haveFormat = false;
    uint16_t channels = 0, blockAlign = 0, bits = 0;
    uint32_t rate = 0, byteRate = 0;
    size_t at = 12;
    // Each pass needs a whole 8-byte chunk header: a four-character id and a size. Chunks other
    // than format and data are stepped over.
    while (at + 8 <= head.size()) {
        const std::string id = head.substr(at, 4);
        const uint64_t size = U32(head, at + 4);
        const size_t body = at + 8;
        if (id == "fmt ") {
            if (size < 16 || body + 16 > head.size()) return fail("format chunk too short");
            channels = U16(head, body + 2);
            rate = U32(head, body + 4);
            byteRate = U32(head, body + 8);
            blockAlign = U16(head, body + 12);
            bits = U16(head, body + 14);
            haveFormat = true;
        } else if (id == "data") {
            // The sample count depends on the block size from the format chunk, so that chunk has
            // to come first.
            if (!haveFormat) return fail("data before the format chunk");
            if (channels == 0 || rate == 0) return fail("no channels or no sample rate");
            // Writers that stream leave the size open; count what the file holds.
            const uint64_t available = total > body ? total - body : 0;
            // With a declared size of 0xFFFFFFFF, a total of 88244 and a body at 44, this gives
            // 88200 bytes.
            const uint64_t bytes = std::min(size, available);
            // Bits round up to whole bytes per channel: 2 channels of 16 bits give 4, and 12-bit
            // samples take 2 bytes each.
            if (blockAlign == 0) blockAlign = static_cast<uint16_t>(channels * ((bits + 7) / 8));
            if (byteRate == 0) byteRate = rate * blockAlign;
            if (blockAlign == 0 || byteRate == 0) return fail("no block size");
            AudioClip clip;
            clip.frequency = static_cast<int>(std::min<uint32_t>(rate, 0x7fffffff));
            clip.channels = channels;
            clip.bitsPerSample = bits;
            // Integer division drops an incomplete last block. In 16-bit mono, 88200 bytes make
            // 44100 samples, which at 44100 per second last 1 second.
            clip.samples = static_cast<int64_t>(bytes / blockAlign);
            clip.length = static_cast<float>(static_cast<double>(clip.samples) / static_cast<double>(rate));
            return clip;
        }
        // Chunks are padded to an even size.
        at = body + static_cast<size_t>(std::min<uint64_t>(size + (size & 1), head.size()));
        if (at < body) break;
    }
    return fail(haveFormat ? "no data chunk" : "no format chunk");
}

// A function-local static is built on first use, so installing an output does not depend on the
// order in which globals are initialised.
std::shared_ptr<AudioOutput>& OutputSlot() {
    static std::shared_ptr<AudioOutput> output;
    return output;
}

// Makes "Sound/door.wav" and "Sound/door" share one cache key. The match is case-sensitive, and a
// path that is just ".wav" is left alone.
std::string StripWav(std::string path) {
    if (path.size() > 4 && path.compare(path.size() - 4, 4, ".wav") == 0) path.resize(path.size() - 4);
    return path;
}
}  // namespace

std::optional<AudioClip> AudioClips::ParseWav(const std::string& bytes, std::string* error) {
    return ParseWavHead(bytes, bytes.size(), error);
}

// Repeated loads of a path share one clip object through the world system's cache. Failures are
// not cached, so a file added later can still be found. Without a world system the clip loads but
// is not remembered.
std::shared_ptr<AudioClip> AudioClips::Load(const std::string& rawPath) {
    if (!Engine::CurrentOrNull()) return nullptr;
    const std::string path = StripWav(rawPath);
    WorldSystem* w = WorldSystem::Current();
    if (w) {
        auto it = w->clips.find(path);
        if (it != w->clips.end()) return it->second;
    }
    auto file = Resources::FindFile(path, {".wav"});
    if (!file) return nullptr;
    // Only the chunk headers are needed; long music files are not read whole.
    std::ifstream in(*file, std::ios::binary);
    std::error_code ec;
    const auto total = std::filesystem::file_size(*file, ec);
    // At most 1 MiB is read. If the file size cannot be obtained the head stays empty, and the
    // parser then rejects it.
    std::string head(static_cast<size_t>(std::min<uintmax_t>(ec ? 0 : total, 1 << 20)), '\0');
    if (!head.empty()) in.read(head.data(), static_cast<std::streamsize>(head.size()));
    // Trim to what was really read, so the parser does not take the zero filler for file content.
    head.resize(static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    std::string error;
    // The true file size goes along with the shortened head, so the length of a long clip is still
    // computed from all its samples.
    auto parsed = ParseWavHead(head, ec ? head.size() : total, &error);
    if (!parsed) {
        Debug::LogError("Sound clip " + path + " cannot be read: " + error);
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>(*parsed);
    clip->path = path;
    clip->file = *file;
    clip->name = path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
    if (w) w->clips[path] = clip;
    return clip;
}

std::vector<std::string> AudioClips::List(const std::string& folder) {
    std::string base = folder;
    while (!base.empty() && base.back() == '/') base.pop_back();
    std::vector<std::string> out;
    if (!Engine::CurrentOrNull()) return out;
    for (const std::string& rel : Resources::List(base, {".wav"})) out.push_back(base.empty() ? rel : base + "/" + rel);
    return out;
}

// Null clears the field and a value of the wrong type leaves it unchanged. A path that does not
// load sets it to null and reports an error.
void FieldTraits<std::shared_ptr<AudioClip>>::Read(std::shared_ptr<AudioClip>& v, const Json& j, LoadContext& ctx) {
    if (j.is_null()) { v = nullptr; return; }
    if (!j.is_string()) { detail::WrongShape(ctx, j, "a clip path"); return; }
    v = AudioClips::Load(j.get<std::string>());
    if (!v) ctx.Error("no sound clip '" + j.get<std::string>() + "'");
}

// ---- output ---------------------------------------------------------------------------

void AudioOutput::Install(std::shared_ptr<AudioOutput> output) { OutputSlot() = std::move(output); }

// Falls back to a shared instance whose callbacks do nothing, so callers need no null check.
AudioOutput& AudioOutput::Current() {
    static AudioOutput silent;
    AudioOutput* o = OutputSlot().get();
    return o ? *o : silent;
}

// ---- AudioSource ------------------------------------------------------------------------

ENGINE_REGISTER(AudioSource) {
    t.Property<std::shared_ptr<AudioClip>>("clip", [](const AudioSource& s) { return s.clip(); },
                                           [](AudioSource& s, std::shared_ptr<AudioClip> c) { s.SetClip(std::move(c)); });
    t.Property<bool>("loop", [](const AudioSource& s) { return s.loop(); }, [](AudioSource& s, bool v) { s.SetLoop(v); });
    t.Property<float>("volume", [](const AudioSource& s) { return s.volume(); },
                      [](AudioSource& s, float v) { s.SetVolume(v); });
    t.Property<float>("pitch", [](const AudioSource& s) { return s.pitch(); }, [](AudioSource& s, float v) { s.SetPitch(v); });
    t.Property<bool>("mute", [](const AudioSource& s) { return s.mute(); }, [](AudioSource& s, bool v) { s.SetMute(v); });
    t.Property<bool>("playOnAwake", [](const AudioSource& s) { return s.playOnAwake(); },
                     [](AudioSource& s, bool v) { s.SetPlayOnAwake(v); });
    // Read-only state for tests and scripts.
    t.Property<bool>("isPlaying", [](const AudioSource& s) { return s.isPlaying(); }, [](AudioSource&, bool) {}, false);
    t.Property<float>("time", [](const AudioSource& s) { return s.time(); }, [](AudioSource&, float) {}, false);
}

std::vector<AudioSource*> AudioSource::All() {
    std::vector<AudioSource*> out;
    if (!Engine::CurrentOrNull()) return out;
    for (GameObject* go : Engine::Current().AllObjects(false))
        for (AudioSource* s : go->GetComponents<AudioSource>()) out.push_back(s);
    return out;
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == m_clip) return;
    // Stop while the old clip is still set, so an output handling OnStop sees the clip that was
    // playing.
    if (m_playing || m_paused) StopInternal(true);
    m_clip = std::move(clip);
    m_time = 0.0;
    AudioOutput::Current().OnSettings(*this);
}

void AudioSource::SetLoop(bool v) {
    if (v == m_loop) return;
    m_loop = v;
    AudioOutput::Current().OnSettings(*this);
}

void AudioSource::SetVolume(float v) {
    if (!std::isfinite(v)) return;
    // Clamping comes before the comparison, so setting 2 on a source already at 1 sends no
    // notification.
    v = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
    if (v == m_volume) return;
    m_volume = v;
    AudioOutput::Current().OnVolume(*this);
}

void AudioSource::SetPitch(float p) {
    if (!std::isfinite(p)) return;
    p = p < 0.0f ? 0.0f : (p > 3.0f ? 3.0f : p);
    if (p == m_pitch) return;
    m_pitch = p;
    AudioOutput::Current().OnSettings(*this);
}

void AudioSource::SetMute(bool v) {
    if (v == m_mute) return;
    m_mute = v;
    AudioOutput::Current().OnVolume(*this);
}

// Keeps each source on the playing list at most once; a duplicate entry would advance its time
// twice per frame.
void AudioSource::Register() {
    WorldSystem* w = WorldSystem::Current();
    if (!w) return;
    Handle<AudioSource> self(this);
    for (const auto& h : w->playing)
        if (h.SameSlot(self)) return;
    w->playing.push_back(self);
}

// Also restarts a source that is already playing or paused. All state is set before OnPlay, since
// the output reads it from the source.
void AudioSource::Play() {
    if (!m_clip) return;
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("Can not play a disabled audio source ('" + name() + "')");
        return;
    }
    m_playing = true;
    m_paused = false;
    m_time = 0.0;
    m_startFrame = Time::frameCount();
    Register();
    AudioOutput::Current().OnPlay(*this);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!clip) return;
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("Can not play a disabled audio source ('" + name() + "')");
        return;
    }
    if (!std::isfinite(volumeScale) || volumeScale < 0.0f) volumeScale = 0.0f;
    // Each one-shot carries its own time and start frame, so several can overlap and end
    // independently of the main clip.
    m_oneShots.push_back({clip, 0.0, Time::frameCount()});
    Register();
    AudioOutput::Current().OnPlayOneShot(*this, *clip, volumeScale);
}

void AudioSource::Pause() {
    if (m_paused || (!m_playing && m_oneShots.empty())) return;
    m_paused = true;
    AudioOutput::Current().OnPause(*this, true);
}

void AudioSource::UnPause() {
    if (!m_paused) return;
    m_paused = false;
    AudioOutput::Current().OnPause(*this, false);
}

void AudioSource::Stop() { StopInternal(true); }

void AudioSource::StopInternal(bool notify) {
    // Taken before the fields are cleared; it keeps a source that was already idle from sending
    // OnStop, for example when it is disabled.
    const bool was = m_playing || m_paused || !m_oneShots.empty();
    m_playing = m_paused = false;
    m_time = 0.0;
    m_oneShots.clear();
    if (was && notify) AudioOutput::Current().OnStop(*this);
}

bool AudioSource::isPlaying() const { return !m_paused && (m_playing || !m_oneShots.empty()); }

void AudioSource::SetTime(float seconds) {
    const double length = m_clip ? m_clip->length : 0.0;
    double t = std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0;
    // Without a clip the length is 0, so the position ends up 0. On a 2-second clip a seek to 5
    // lands on 2.
    if (t > length) t = length;
    m_time = t;
    AudioOutput::Current().OnSettings(*this);
}

void AudioSource::OnEnable() {
    if (m_playOnAwake && m_clip) Play();
}

void AudioSource::OnDisable() { StopInternal(true); }

// Pausing freezes the main clip and the one-shots together. Pitch scales both: 0.02 seconds at
// pitch 2 counts as 0.04, and at pitch 0 time stands still.
void AudioSource::Advance(double seconds, uint64_t frame) {
    if (m_paused) return;
    const double dt = seconds * m_pitch;
    // Lengths are floats; a hair of slack lets whole frames end a clip exactly.
    constexpr double kSlack = 1e-6;
    for (size_t i = 0; i < m_oneShots.size();) {
        OneShot& s = m_oneShots[i];
        if (s.startFrame != frame) s.time += dt;
        // After an erase the next entry moves into slot i, so the index advances only when nothing
        // was removed.
        if (s.startFrame != frame && s.time + kSlack >= s.clip->length) m_oneShots.erase(m_oneShots.begin() + static_cast<long>(i));
        else ++i;
    }
    if (!m_playing || m_startFrame == frame) return;
    const double length = m_clip ? m_clip->length : 0.0;
    m_time += dt;
    if (m_loop) {
        // The remainder carries the overshoot into the next round: 2.02 on a 2-second clip becomes
        // 0.02. A zero length is handled apart because fmod by zero gives NaN.
        m_time = length > 0.0 ? std::fmod(m_time, length) : 0.0;
    } else if (m_time + kSlack >= length) {
        // Cleared before OnStop, so the output sees a stopped source, and a Play called from that
        // callback is not undone here.
        m_playing = false;
        m_time = 0.0;
        AudioOutput::Current().OnStop(*this);
    }
}

}  // namespace engine
