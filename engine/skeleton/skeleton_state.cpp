/*
 * Plays named clips on a fixed set of tracks, each track holding a current entry with a linked
 * queue behind it. Update turns the frame time into a budget and passes it to AdvanceTrack for
 * each track, which waits, starts, counts completions and hands over to the next entry. Events go
 * through Fire, whose listeners may change the tracks or destroy the state, so the code compares
 * the track's entry and the shared alive flag after each dispatch. Apply is a separate step that
 * only reads the times Update left behind.
 */
#include "engine/skeleton/skeleton_state.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/skeleton/skeleton.h"

namespace engine {

namespace {

// A huge frame (a debugger pause) must not fire thousands of loop events.
constexpr int kMaxCompletionsPerUpdate = 100;
// Zero-length entries queued behind each other can chain within one frame;
// this bounds a chain a listener keeps feeding.
constexpr int kMaxSwitchesPerUpdate = 64;

// AdvanceTrack relies on scales being finite and non-negative, since track time must not run
// backwards or become NaN. A bad value is reported under the given name and becomes 0, which
// freezes playback.
float SanitiseScale(float scale, const char* what) {
    if (std::isfinite(scale) && scale >= 0.0f) return scale;
    ReportSkeletonError(std::string(what) + " " + std::to_string(scale) + " is not a finite non-negative number; using 0");
    return 0.0f;
}

}  // namespace

// ---------------------------------------------------------------- TrackEvent

TrackEvent::Handle TrackEvent::Add(Listener listener) {
    // An empty listener still uses up a number, so its caller gets a unique handle for which
    // Remove simply returns false.
    Handle handle = nextHandle_++;
    if (listener) nodes_.push_back(std::make_shared<Node>(Node{handle, std::move(listener), false}));
    return handle;
}

// The removed flag is set before the node leaves the list. A running dispatch holds its own
// pointer to the node, and the flag is the only way it learns to skip it.
bool TrackEvent::Remove(Handle handle) {
    auto it = std::find_if(nodes_.begin(), nodes_.end(), [&](const auto& n) { return n->handle == handle; });
    if (it == nodes_.end()) return false;
    (*it)->removed = true;
    nodes_.erase(it);
    return true;
}

void TrackEvent::Clear() {
    for (auto& node : nodes_) node->removed = true;
    nodes_.clear();
}

// ---------------------------------------------------------------- TrackEntry

TrackEntry::TrackEntry(int track, std::shared_ptr<const SkeletonClip> animation, bool loop, float delay)
    : track_(track), animation_(std::move(animation)), loop_(loop), delay_(delay) {}

// With a duration of 2 and a track time of 5, a looping entry gives 1 and a non-looping one gives
// 2. A zero duration returns early because fmod by zero would give NaN.
float TrackEntry::GetAnimationTime() const {
    const float duration = animation_->GetDuration();
    if (duration <= 0.0f) return 0.0f;
    if (loop_) return std::fmod(trackTime_, duration);
    return std::min(trackTime_, duration);
}

void TrackEntry::SetTimeScale(float scale) {
    timeScale_ = SanitiseScale(scale, "track entry time scale");
}

// ------------------------------------------------------------ SkeletonAnimationState

SkeletonAnimationState::SkeletonAnimationState(std::shared_ptr<const SkeletonData> data)
    : data_(data ? std::move(data) : SkeletonData::Empty()) {}

// Update and ClearTracks keep their own copy of this pointer, so the flag is still readable there
// once the members are gone.
SkeletonAnimationState::~SkeletonAnimationState() {
    *alive_ = false;
}

// Entries still held by callers keep their clips, but their ended flag stays false because no End
// is fired for them.
void SkeletonAnimationState::Reset(std::shared_ptr<const SkeletonData> data) {
    for (auto& track : tracks_) track.reset();
    data_ = data ? std::move(data) : SkeletonData::Empty();
}

void SkeletonAnimationState::SetTimeScale(float scale) {
    timeScale_ = SanitiseScale(scale, "animation time scale");
}

// Callers run this before they touch a track, so a throw leaves playback as it was. The returned
// reference points into data_.
const SkeletonClip& SkeletonAnimationState::FindOrThrow(const std::string& name, int track) const {
    if (track < 0 || track >= kMaxTracks) {
        throw SkeletonError("skeleton '" + data_->GetName() + "': track " + std::to_string(track) +
                            " is outside 0.." + std::to_string(kMaxTracks - 1));
    }
    const SkeletonClip* animation = data_->FindAnimation(name);
    if (!animation) throw SkeletonError("skeleton '" + data_->GetName() + "': no animation '" + name + "'");
    return *animation;
}

std::shared_ptr<TrackEntry> SkeletonAnimationState::SetAnimation(int track, const std::string& name, bool loop) {
    const SkeletonClip& animation = FindOrThrow(name, track);
    // The aliasing constructor points at the clip but shares ownership of the whole data, so the
    // clip outlives a later Reset for as long as the entry exists.
    auto entry = std::shared_ptr<TrackEntry>(
        new TrackEntry(track, std::shared_ptr<const SkeletonClip>(data_, &animation), loop, 0.0f));
    std::shared_ptr<TrackEntry> old = std::move(tracks_[static_cast<std::size_t>(track)]);
    // The new entry is in place before End fires, so a listener sees it as current, and anything
    // the listener sets itself is not overwritten afterwards.
    tracks_[static_cast<std::size_t>(track)] = entry;
    if (old) {
        old->next_.reset();
        // An entry that never started gets no End, and ended_ limits the event to one per entry.
        if (old->started_ && !old->ended_) {
            old->ended_ = true;
            // Last thing we do: a listener may destroy this state.
            Fire(&TrackEntry::End, &SkeletonAnimationState::End, "End", old, alive_);
        }
    }
    return entry;
}

std::shared_ptr<TrackEntry> SkeletonAnimationState::AddAnimation(int track, const std::string& name, bool loop, float delay) {
    const SkeletonClip& animation = FindOrThrow(name, track);
    if (!std::isfinite(delay)) {
        ReportSkeletonError("AddAnimation('" + name + "'): delay is not finite; using 0");
        delay = 0.0f;
    }
    auto entry = std::shared_ptr<TrackEntry>(
        new TrackEntry(track, std::shared_ptr<const SkeletonClip>(data_, &animation), loop, delay));
    auto& current = tracks_[static_cast<std::size_t>(track)];
    if (!current) {
        // With nothing to follow, the delay becomes a countdown on the entry itself. A negative
        // delay counts as 0, so the entry starts on the next Update.
        entry->wait_ = std::max(delay, 0.0f);
        current = entry;
        return entry;
    }
    TrackEntry* last = current.get();
    while (last->next_) last = last->next_.get();
    last->next_ = entry;
    // Entries further down the queue are scheduled when their predecessor takes over.
    if (last == current.get()) ScheduleNext(*last);
    return entry;
}

// Computes the track time at which the queued entry takes over and how many completions must have
// fired by then. It needs the entry's present time, so it runs when an entry is queued directly
// behind the current one or when its predecessor hands over.
void SkeletonAnimationState::ScheduleNext(TrackEntry& entry) {
    if (!entry.next_) return;
    const float t = entry.trackTime_;
    const float duration = entry.GetDuration();
    float end;
    if (entry.loop_ && duration > 0.0f) {
        // With a duration of 2 and a time of 5, floor(2.5) + 1 is 3, so the loop ends at 6. A time
        // exactly on a boundary, such as 4, also gives 6: the loop just begun is played out.
        const float loop = std::floor(t / duration) + 1.0f;  // end of the loop it is in
        end = loop * duration;
        entry.switchLoops_ = entry.completedLoops_ + 1;
    } else {
        end = std::max(t, duration);  // a finished non-looping entry hands over now
        // A looping entry reaches this branch only when it has no length, and then no further
        // completion is owed.
        entry.switchLoops_ = entry.loop_ ? entry.completedLoops_ : 1;
    }
    entry.switchAt_ = end + std::max(entry.next_->delay_, 0.0f);
}

void SkeletonAnimationState::ClearTrack(int track) {
    if (track < 0 || track >= kMaxTracks) return;
    std::shared_ptr<TrackEntry> old = std::move(tracks_[static_cast<std::size_t>(track)]);
    // The slot is emptied before End fires, so a listener can put a new animation on the track and
    // have it stay.
    tracks_[static_cast<std::size_t>(track)].reset();
    if (!old) return;
    old->next_.reset();
    if (old->started_ && !old->ended_) {
        old->ended_ = true;
        Fire(&TrackEntry::End, &SkeletonAnimationState::End, "End", old, alive_);
    }
}

void SkeletonAnimationState::ClearTracks() {
    // All tracks are emptied before the first End, so listeners see none of the old entries and
    // whatever they set survives the rest of the loop.
    std::array<std::shared_ptr<TrackEntry>, kMaxTracks> old;
    for (std::size_t i = 0; i < tracks_.size(); ++i) old[i] = std::move(tracks_[i]), tracks_[i].reset();
    // A local copy, because the member goes away if a listener destroys the state.
    Alive alive = alive_;
    for (auto& entry : old) {
        if (!entry) continue;
        entry->next_.reset();
        if (entry->started_ && !entry->ended_) {
            entry->ended_ = true;
            if (!Fire(&TrackEntry::End, &SkeletonAnimationState::End, "End", entry, alive)) return;
        }
    }
}

std::shared_ptr<TrackEntry> SkeletonAnimationState::GetCurrent(int track) const {
    if (track < 0 || track >= kMaxTracks) return nullptr;
    return tracks_[static_cast<std::size_t>(track)];
}

std::string SkeletonAnimationState::GetCurrentAnimationName(int track) const {
    auto entry = GetCurrent(track);
    return entry ? entry->GetAnimationName() : std::string();
}

bool SkeletonAnimationState::Fire(TrackEvent TrackEntry::*entryEvent, TrackEvent SkeletonAnimationState::*stateEvent,
                          const char* what, const std::shared_ptr<TrackEntry>& entry, const Alive& alive) {
    const TrackEvent& own = (*entry).*entryEvent;
    const TrackEvent& shared = this->*stateEvent;
    if (own.nodes_.empty() && shared.nodes_.empty()) return true;
    // Snapshots: listeners may add or remove listeners, replace or clear
    // tracks, or destroy this state while we iterate.
    std::vector<std::shared_ptr<TrackEvent::Node>> nodes;
    nodes.reserve(own.nodes_.size() + shared.nodes_.size());
    nodes.insert(nodes.end(), own.nodes_.begin(), own.nodes_.end());
    nodes.insert(nodes.end(), shared.nodes_.begin(), shared.nodes_.end());
    std::shared_ptr<TrackEntry> keep = entry;  // the caller's pointer may be reset by a listener
    const std::string animationName = keep->GetAnimationName();
    for (const auto& node : nodes) {
        // Checked before each listener, since the previous one may have destroyed the state. From
        // here on only locals and the flag are used, not the members.
        if (!*alive) return false;
        if (node->removed) continue;
        try {
            node->listener(*keep);
        } catch (const std::exception& e) {
            ReportSkeletonError(std::string(what) + " listener for animation '" + animationName + "' threw: " + e.what());
        } catch (...) {
            ReportSkeletonError(std::string(what) + " listener for animation '" + animationName + "' threw");
        }
    }
    return *alive;
}

void SkeletonAnimationState::Update(float deltaSeconds) {
    if (updating_) {
        ReportSkeletonError("SkeletonAnimationState::Update called from inside one of its listeners; ignored");
        return;
    }
    if (!std::isfinite(deltaSeconds) || deltaSeconds < 0.0f) {
        ReportSkeletonError("SkeletonAnimationState::Update: frame time " + std::to_string(deltaSeconds) +
                            " is not a finite non-negative number; using 0");
        deltaSeconds = 0.0f;
    }
    // Leaves before any entry can start. A frame time of 0 does not: it still starts entries that
    // have no wait left.
    if (timeScale_ == 0.0f) return;
    const float budget = deltaSeconds * timeScale_;
    Alive alive = alive_;
    updating_ = true;
    for (std::size_t track = 0; track < tracks_.size(); ++track) {
        // updating_ is a member, so it may only be cleared when the state still exists.
        if (!AdvanceTrack(track, budget, alive)) return;  // destroyed: touch nothing
    }
    updating_ = false;
}

// Each pass handles one entry, and a handover loops round with the rest of the budget. True means
// this track is done for the frame.
bool SkeletonAnimationState::AdvanceTrack(std::size_t track, float budget, const Alive& alive) {
    for (int guard = 0; guard < kMaxSwitchesPerUpdate; ++guard) {
        std::shared_ptr<TrackEntry> entry = tracks_[track];
        if (!entry) return true;

        if (entry->wait_ > 0.0f) {
            // The wait runs on the state's scale only, not the entry's. With a budget of 0.5 and a
            // wait of 0.2, the entry plays 0.3 in this frame.
            if (budget < entry->wait_) {
                entry->wait_ -= budget;
                return true;
            }
            budget -= entry->wait_;
            entry->wait_ = 0.0f;
        }
        if (!entry->started_) {
            // Set before the dispatch, so an entry replaced by its own Start listener still gets
            // its End.
            entry->started_ = true;
            if (!Fire(&TrackEntry::Start, &SkeletonAnimationState::Start, "Start", entry, alive)) return false;
            if (tracks_[track] != entry) return true;  // a listener replaced it; it starts next frame
        }

        const float scale = entry->timeScale_;
        const float previous = entry->trackTime_;
        const float target = previous + budget * scale;
        const bool switching = entry->next_ && entry->switchAt_ <= target;
        // Time stops at the switch point rather than overshooting. From 1.9 with a target of 2.3
        // and a switch at 2.0, it reaches 2.0.
        const float reached = switching ? std::max(entry->switchAt_, previous) : target;
        entry->trackTime_ = reached;

        const float duration = entry->GetDuration();
        int completions = 0;
        if (!entry->loop_) {
            if (entry->completedLoops_ == 0 && reached >= duration) completions = 1;
        } else if (duration > 0.0f) {
            // Counts the loop ends crossed: with a duration of 1, going from 0.8 to 3.1 gives 3 -
            // 0 = 3 completions.
            const float loops = std::floor(reached / duration) - std::floor(previous / duration);
            completions = static_cast<int>(std::min(loops, static_cast<float>(kMaxCompletionsPerUpdate)));
        } else if (reached > previous) {
            completions = 1;  // a zero-length loop completes once per frame
        }
        // Float division can land a hair short of the boundary we switch on;
        // the completion for that boundary is owed regardless.
        if (switching) completions = std::max(completions, entry->switchLoops_ - entry->completedLoops_);
        for (int i = 0; i < completions; ++i) {
            // Raised before the dispatch so that the listener reads a count that includes this
            // completion.
            ++entry->completedLoops_;
            if (!Fire(&TrackEntry::Complete, &SkeletonAnimationState::Complete, "Complete", entry, alive)) return false;
            if (tracks_[track] != entry) return true;
        }
        if (!switching) return true;
        if (!entry->next_) return true;  // a listener dropped the queue

        // Hand over; the next entry gets the part of the frame left over so
        // chained animations stay in time.
        const float used = reached - previous;
        // Track time is turned back into budget by dividing by the scale. At scale 2 with a budget
        // of 0.2, moving 0.1 to the switch costs 0.05 and leaves 0.15. A frozen entry uses none.
        budget = scale > 0.0f ? std::max(budget - used / scale, 0.0f) : budget;
        std::shared_ptr<TrackEntry> next = std::move(entry->next_);
        entry->next_.reset();
        // The successor is current and its own follower scheduled before End fires, so listeners
        // find the track in its final state.
        tracks_[track] = next;
        ScheduleNext(*next);
        entry->ended_ = true;
        if (!Fire(&TrackEntry::End, &SkeletonAnimationState::End, "End", entry, alive)) return false;
        if (tracks_[track] != next) return true;
    }
    ReportSkeletonError("SkeletonAnimationState::Update: too many animation changes on track " + std::to_string(track) +
                        " in one frame; the rest waits for the next frame");
    return true;
}

void SkeletonAnimationState::Apply(Skeleton& skeleton) const {
    // Compared by pointer, so a second copy of the same data under the same name is refused too.
    if (skeleton.GetDataPtr() != data_) {
        ReportSkeletonError("SkeletonAnimationState::Apply: skeleton '" + skeleton.GetData().GetName() +
                            "' does not use this state's data '" + data_->GetName() + "'; not applied");
        return;
    }
    for (const auto& entry : tracks_) {
        // An entry still waiting leaves the pose alone. Tracks run from low to high, so later ones
        // write over earlier ones.
        if (!entry || entry->wait_ > 0.0f) continue;
        entry->animation_->Apply(skeleton, entry->GetAnimationTime());
    }
}

}  // namespace engine
