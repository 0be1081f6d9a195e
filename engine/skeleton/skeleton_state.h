#pragma once
// Animation playback on a few tracks (the game uses track 0). No mixing:
// a later entry replaces the pose of the one before, and higher tracks are
// applied over lower ones.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/skeleton/skeleton_data.h"

namespace engine {

class SkeletonAnimationState;
class Skeleton;
class TrackEntry;

// A listener list. Safe to add, remove or clear listeners from inside a
// listener: a dispatch works on a snapshot and skips listeners removed
// meanwhile. A listener that throws is reported to the error sink and the
// others still run.
class TrackEvent {
public:
    using Listener = std::function<void(const TrackEntry&)>;
    using Handle = std::uint64_t;

    Handle Add(Listener listener);
    bool Remove(Handle handle);
    void Clear();
    bool IsEmpty() const { return nodes_.empty(); }

private:
    friend class SkeletonAnimationState;
    struct Node {
        Handle handle;
        Listener listener;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Node>> nodes_;
    Handle nextHandle_ = 1;
};

// One animation played on a track. Kept alive by shared_ptr, so holding an
// entry after it ended (or after its state went away) is safe.
class TrackEntry {
public:
    int GetTrackIndex() const { return track_; }
    const SkeletonClip& GetAnimation() const { return *animation_; }
    const std::string& GetAnimationName() const { return animation_->GetName(); }
    float GetDuration() const { return animation_->GetDuration(); }

    bool GetLoop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    float GetDelay() const { return delay_; }

    // Seconds played since the entry started, scaled by the time scales.
    float GetTrackTime() const { return trackTime_; }
    // Where in the animation the pose is taken: wrapped when looping,
    // held at the end otherwise.
    float GetAnimationTime() const;

    // Multiplies the state's time scale; 0 freezes this entry. Negative or
    // non-finite values are reported and treated as 0.
    float GetTimeScale() const { return timeScale_; }
    void SetTimeScale(float scale);

    // Completions so far (each loop counts once).
    int GetCompletedLoops() const { return completedLoops_; }
    bool IsStarted() const { return started_; }
    bool IsEnded() const { return ended_; }
    // The entry queued to play after this one, if any.
    std::shared_ptr<const TrackEntry> GetNext() const { return next_; }

    // Fired by SkeletonAnimationState::Update after the state's listeners of the
    // same name, in this order: entry, then state.
    TrackEvent Start, Complete, End;

private:
    friend class SkeletonAnimationState;
    TrackEntry(int track, std::shared_ptr<const SkeletonClip> animation, bool loop, float delay);

    int track_;
    std::shared_ptr<const SkeletonClip> animation_;  // aliases the data: keeps it alive
    bool loop_;
    float delay_;
    float wait_ = 0.0f;  // delay left before an entry added to an empty track starts
    float trackTime_ = 0.0f;
    float timeScale_ = 1.0f;
    float switchAt_ = 0.0f;  // track time at which next_ takes over
    int switchLoops_ = 0;    // completions owed by the time next_ takes over
    int completedLoops_ = 0;
    bool started_ = false;
    bool ended_ = false;
    std::shared_ptr<TrackEntry> next_;
};

class SkeletonAnimationState {
public:
    static constexpr int kMaxTracks = 4;

    explicit SkeletonAnimationState(std::shared_ptr<const SkeletonData> data);
    ~SkeletonAnimationState();
    SkeletonAnimationState(const SkeletonAnimationState&) = delete;
    SkeletonAnimationState& operator=(const SkeletonAnimationState&) = delete;

    const SkeletonData& GetData() const { return *data_; }
    // Drops all tracks without events and switches data. Listeners and the
    // time scale stay.
    void Reset(std::shared_ptr<const SkeletonData> data);

    // Replaces the track's entry and discards anything queued on it. The
    // replaced entry gets End (if it had started). The new entry starts on
    // the next Update. Throws SkeletonError for an unknown animation or a
    // track outside [0, kMaxTracks).
    std::shared_ptr<TrackEntry> SetAnimation(int track, const std::string& name, bool loop);
    // Queues after the track's last entry: it takes over when that entry
    // completes (end of its duration, or end of the loop it is in when
    // looping), plus `delay` seconds when delay > 0. On an empty track it
    // starts after `delay`. Throws like SetAnimation.
    std::shared_ptr<TrackEntry> AddAnimation(int track, const std::string& name, bool loop, float delay);
    // End fires for a started entry; queued entries are dropped silently.
    void ClearTrack(int track);
    void ClearTracks();

    // Null / empty when the track is empty or out of range.
    std::shared_ptr<TrackEntry> GetCurrent(int track) const;
    std::string GetCurrentAnimationName(int track) const;
    bool HasAnimation(const std::string& name) const { return data_->HasAnimation(name); }

    // Scales every track; 0 freezes playback and no events fire. Negative or
    // non-finite values are reported and treated as 0.
    float GetTimeScale() const { return timeScale_; }
    void SetTimeScale(float scale);

    // Advances by the engine's frame time and fires events. Listeners may
    // set or clear animations, or destroy the owner of this state.
    void Update(float deltaSeconds);
    // Poses the skeleton from the current entries (no events). The skeleton
    // must use this state's data.
    void Apply(Skeleton& skeleton) const;

    TrackEvent Start, Complete, End;

private:
    friend class Skeleton;
    using Alive = std::shared_ptr<bool>;

    const SkeletonClip& FindOrThrow(const std::string& name, int track) const;
    // Returns false when the state was destroyed by a listener.
    bool AdvanceTrack(std::size_t track, float budget, const Alive& alive);
    // Fires entry then state listeners; false when the state was destroyed.
    bool Fire(TrackEvent TrackEntry::*entryEvent, TrackEvent SkeletonAnimationState::*stateEvent, const char* what,
              const std::shared_ptr<TrackEntry>& entry, const Alive& alive);
    static void ScheduleNext(TrackEntry& entry);

    std::shared_ptr<const SkeletonData> data_;
    std::array<std::shared_ptr<TrackEntry>, kMaxTracks> tracks_;
    float timeScale_ = 1.0f;
    bool updating_ = false;
    // Shared with running dispatches so they notice the state being destroyed.
    Alive alive_ = std::make_shared<bool>(true);
};

}  // namespace engine
