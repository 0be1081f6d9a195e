/*
 * Keeps a registry of clips by name and drives the scene's audio sources with it. Awake prepares
 * the manager's own source and the registry, so clips can play before Start. Start then sorts the
 * sources into music and effects, and applies the saved volumes and music to those lists. Volume
 * changes go through Set_Sound_Volume, which also writes them to the save. SoundResource borrows
 * the registry but plays on its own source.
 */
#include "game/core/sound_manager.h"

#include <cmath>

#include "engine/core/fields.h"
#include "engine/text/format.h"
#include "engine/text/text.h"
#include "game/core/core_services.h"
#include "game/core/provided.h"

ENGINE_REGISTER(SoundManager) {
    // Read-only: the volumes change through Set_Sound_Volume, which saves them.
    t.Property<float>("m_fBgmVolume", [](const SoundManager& m) { return m.Bgm_Volume(); },
                      [](SoundManager&, float) {}, false);
    t.Property<float>("m_fSfxVolume", [](const SoundManager& m) { return m.Sfx_Volume(); },
                      [](SoundManager&, float) {}, false);
}

ENGINE_REGISTER(SoundResource) { t.Field("m_soundSource", &SoundResource::m_soundSource); }

namespace {
// A source added by code: it plays only when told to.
engine::AudioSource* AddQuietSource(engine::GameObject* go) {
    auto* s = go->AddComponent<engine::AudioSource>();
    s->SetPlayOnAwake(false);
    return s;
}
}  // namespace

// ---- start -------------------------------------------------------------------------------

void SoundManager::Awake() {
    // The registry and the own source are ready at creation, so a manager
    // first reached through Play_Audio plays at once; sorting waits for Start,
    // when every object of the scene has made its sources.
    Own();
    LoadClips();
}

void SoundManager::Start() {
    // Sorting must come first: the volume and music steps below only reach sources that are
    // already in the two lists.
    SortSources();
    ApplySavedVolume(kBgmVolumeKey, eType::BGM);
    ApplySavedVolume(kSfxVolumeKey, eType::SFX);
    RestoreMusic();
}

engine::AudioSource* SoundManager::Own() {
    // The handle is tried first, then a source already on the object, and only then is one added,
    // so repeated calls settle on the same source.
    if (auto* s = m_audio.get()) return s;
    engine::AudioSource* s = gameObject()->GetComponent<engine::AudioSource>();
    if (!s) s = AddQuietSource(gameObject());
    m_audio = s;
    return s;
}

void SoundManager::LoadClips() {
    m_dicSoundClips.clear();
    for (const std::string& path : engine::AudioClips::List("Sound")) {
        auto clip = engine::AudioClips::Load(path);
        if (!clip) continue;  // unreadable files are logged by the loader
        // The key is the clip's own name, not its path, and emplace does not overwrite, so the
        // first clip listed under a name is kept.
        if (!m_dicSoundClips.emplace(clip->name, clip).second)
            engine::Debug::LogWarning("SoundManager: clip name " + clip->name + " is used twice; " + path +
                                      " is left out");
    }
    // Get_AudioClip falls back to this clip, so its absence is reported once here, before a
    // look-up needs it.
    if (!m_dicSoundClips.count(kNoneClip))
        engine::Debug::LogError(std::string("SoundManager: the clip ") + kNoneClip +
                                " is missing; unknown clip names will play nothing");
}

void SoundManager::SortSources() {
    // The lists are rebuilt from scratch and hold the sources that exist at this moment; one added
    // later is in neither.
    m_soundBgm.clear();
    m_soundSfx.clear();
    engine::AudioSource* own = Own();
    for (engine::AudioSource* s : engine::AudioSource::All()) {
        if (s == own) {
            // One-off sounds replace its clip: as a music source it would cut
            // the music and take the music volume.
            m_soundSfx.emplace_back(s);
        } else if (!s->clip()) {
            // This case has to precede the name test below, which reads the clip.
            m_soundSfx.emplace_back(s);
            engine::Debug::Log(s->gameObject()->name() + " Sound Clip is null");
        } else if (s->clip()->name.find("sfx_") != std::string::npos) {
            // The marker may stand anywhere in the name, so "ui_sfx_tap" counts as an effect too.
            // Every other name counts as music, with or without a "bgm_" prefix.
            m_soundSfx.emplace_back(s);
        } else {
            m_soundBgm.emplace_back(s);
        }
    }
    if (m_soundBgm.empty())
        engine::Debug::LogWarning("SoundManager: no audio source of the scene holds a music clip; no music will play");
}

void SoundManager::ApplySavedVolume(const char* key, eType type) {
    const std::string text = Provided<GeneralInfoService>::Get().Get(key);
    if (text.empty()) return;  // a new save: the scene's volumes stand
    float value = 0.0f;
    // Set_Sound_Volume would refuse a non-finite number as well, but checking here lets the log
    // line show the key and the saved text.
    if (!engine::TryParseFloat(text, value) || !std::isfinite(value)) {
        engine::Debug::LogWarning("SoundManager: saved " + std::string(key) + " '" + text +
                                  "' is not a volume; the scene's volumes stand");
        return;
    }
    // Going through the setter clamps the value and saves it again, so a saved 1.5 is applied and
    // stored as 1.
    Set_Sound_Volume(type, value);
}

void SoundManager::RestoreMusic() {
    GeneralInfoService& save = Provided<GeneralInfoService>::Get();
    const std::string season = Provided<SeasonService>::Get().CurrentSeasonCode();
    std::string select = save.Get(m_saveBgmKey);
    // With no music saved, the sources keep the clips the scene gave them.
    if (!select.empty()) {
        // Outside its season a saved carol is replaced in the save as well as in playback, so the
        // next start reads the main music directly.
        if (select == kCarolBgm && season != kCarolSeason) {
            save.Save(m_saveBgmKey, kMainBgm);
            select = kMainBgm;
        }
        auto it = m_dicSoundClips.find(select);
        // When the main music itself was not found, a second search for it would be pointless, so
        // that case goes on to the warning below. The save keeps the name that is not packaged.
        if (it == m_dicSoundClips.end() && select != kMainBgm) {
            engine::Debug::LogWarning("SoundManager: saved music '" + select + "' is not packaged; playing " +
                                      kMainBgm);
            it = m_dicSoundClips.find(kMainBgm);
        }
        if (it != m_dicSoundClips.end()) Play_BGM(it->second);
        else engine::Debug::LogWarning(std::string("SoundManager: no music clip ") + kMainBgm);
    }
    // The seasonal music is forced once per save; afterwards the player's choice stands.
    if (save.Get(kPlayCarolKey).empty() && season == kCarolSeason) {
        // This runs after the restore above, so the carol replaces whatever music was just
        // started.
        save.Save(m_saveBgmKey, kCarolBgm);
        Play_BGM(Get_AudioClip(kCarolBgm));
        // Only whether this key is empty gets tested, so writing it stops later starts from
        // forcing the carol again.
        save.Save(kPlayCarolKey, engine::ToText(true));
    }
}

// ---- playing -------------------------------------------------------------------------------

std::shared_ptr<engine::AudioClip> SoundManager::Get_AudioClip(const std::string& clipName) {
    auto it = m_dicSoundClips.find(clipName);
    if (it != m_dicSoundClips.end() && it->second) return it->second;
    engine::Debug::LogWarning("SoundManager: no clip '" + clipName + "'; " + kNoneClip + " plays instead");
    // Uses find because operator[] would add an empty entry under this name when the clip is
    // missing.
    auto none = m_dicSoundClips.find(kNoneClip);
    return none != m_dicSoundClips.end() ? none->second : nullptr;
}

void SoundManager::Play_Audio(const std::string& clipName, bool loop) {
    engine::AudioSource* s = Own();
    // An unknown name still replaces the current clip, with the silent-name fallback from
    // Get_AudioClip.
    s->SetClip(Get_AudioClip(clipName));
    s->SetLoop(loop);
    s->Play();
}

void SoundManager::Pause_Audio() { Own()->Pause(); }

void SoundManager::Play_BGM(const std::shared_ptr<engine::AudioClip>& clip) {
    if (!clip) {
        engine::Debug::LogWarning("SoundManager: Play_BGM without a clip; the music is left as it is");
        return;
    }
    for (const auto& h : m_soundBgm) {
        engine::AudioSource* s = h.get();
        // Compares pointers, which works for clips from the registry because each name has one
        // object there. If the scene already plays "bgm_main" from that object, restoring it does
        // not restart the music.
        if (!s || s->clip() == clip) continue;
        s->SetClip(clip);
        s->SetLoop(true);
        s->Play();
    }
}

void SoundManager::Set_Sound_Volume(eType type, float volume) {
    // Must come before the clamp: both comparisons are false for NaN, so it would pass through
    // unchanged and be saved.
    if (!std::isfinite(volume)) {
        engine::Debug::LogWarning("SoundManager: volume " + engine::ToText(volume) + " refused");
        return;
    }
    // For example, -0.2 becomes 0 and 1.4 becomes 1.
    volume = volume < 0.0f ? 0.0f : (volume > 1.0f ? 1.0f : volume);
    const bool bgm = type == eType::BGM;
    for (const auto& h : bgm ? m_soundBgm : m_soundSfx)
        if (engine::AudioSource* s = h.get()) s->SetVolume(volume);
    (bgm ? m_fBgmVolume : m_fSfxVolume) = volume;
    // Saves the clamped value, even when the list for that type is empty.
    Provided<GeneralInfoService>::Get().Save(bgm ? kBgmVolumeKey : kSfxVolumeKey, engine::ToText(volume));
}

std::vector<engine::AudioSource*> SoundManager::Sources(eType type) const {
    std::vector<engine::AudioSource*> out;
    // Sources that have since gone are skipped, so the result can be shorter than the list. The
    // pointers are plain ones, to be used at once and not stored.
    for (const auto& h : type == eType::BGM ? m_soundBgm : m_soundSfx)
        if (engine::AudioSource* s = h.get()) out.push_back(s);
    return out;
}

// ---- SoundResource ---------------------------------------------------------------------------

engine::AudioSource* SoundResource::Source() {
    if (auto* s = m_soundSource.get()) return s;
    engine::AudioSource* s = gameObject()->GetComponent<engine::AudioSource>();
    if (!s) s = AddQuietSource(gameObject());
    // Remembers the source in the scene field, so later calls return at the first line.
    m_soundSource = s;
    return s;
}

void SoundResource::Play_SFXSound(const std::string& clipName, bool loop) {
    engine::AudioSource* s = Source();
    // Asking for the instance creates the manager if the scene has none, and its Awake loads the
    // clips before this look-up runs.
    s->SetClip(SoundManager::instance()->Get_AudioClip(clipName));
    s->SetLoop(loop);
    s->Play();
}

// Changes this source alone; the manager's volumes and the save are untouched.
void SoundResource::Set_Volume(float volume) { Source()->SetVolume(volume); }

void SoundResource::Pause_SFXSound() { Source()->Pause(); }

void SoundResource::Pause_SFXSound_Yet() { Source()->SetLoop(false); }
