/*
 * Poses a bone hierarchy from shared data, swaps what its slots show, and hands the result to a
 * renderer in slot order. A clip samples its timelines and writes local bone values and slot
 * attachments; skeleton-space transforms are then composed from parent to child. Bone queries walk
 * the parent chain on each call, while drawing uses a per-bone cache refilled in one forward pass.
 * Bones and slots hold raw pointers into the data and the bone array, so new data or a
 * reinitialize must rebuild both together.
 */
#include "engine/skeleton/skeleton.h"

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"

namespace engine {

namespace {

// Quarter turns are exact so axis-aligned rigs keep exact coordinates.
void SinCosDegrees(float degrees, float& s, float& c) {
    // fmod keeps the sign of its input, so negative angles are shifted up by one turn: -90 becomes
    // 270, and 450 becomes 90. The comparisons below then cover any whole quarter turn.
    float turn = std::fmod(degrees, 360.0f);
    if (turn < 0.0f) turn += 360.0f;
    if (turn == 0.0f) {
        s = 0.0f, c = 1.0f;
    } else if (turn == 90.0f) {
        s = 1.0f, c = 0.0f;
    } else if (turn == 180.0f) {
        s = 0.0f, c = -1.0f;
    } else if (turn == 270.0f) {
        s = -1.0f, c = 0.0f;
    } else {
        const float radians = turn * kDeg2Rad;
        s = std::sin(radians);
        c = std::cos(radians);
    }
}

Vector2 Rotate(Vector2 v, float degrees) {
    float s, c;
    SinCosDegrees(degrees, s, c);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

// Scales first, then rotates, then translates. With a frame at (10, 0), rotation 90 and scale (2,
// 2), local (3, 0) becomes (6, 0), then (0, 6), and ends at (10, 6).
Vector2 ToSkeleton(const BoneTransform& frame, Vector2 local) {
    return frame.position + Rotate({local.x * frame.scale.x, local.y * frame.scale.y}, frame.rotation);
}

// Rotations add and scales multiply per axis, so the result is again a plain position, rotation
// and scale. The parent's rotation and scale move the child's origin, but the child's own do not.
BoneTransform Compose(const BoneTransform& parent, float x, float y, float rotation, float scaleX, float scaleY) {
    BoneTransform out;
    out.position = ToSkeleton(parent, {x, y});
    out.rotation = parent.rotation + rotation;
    out.scale = {parent.scale.x * scaleX, parent.scale.y * scaleY};
    return out;
}

// A bone scaled to zero on an axis has no inverse there; returning 0 keeps infinities and NaN out
// of the local values.
float SafeDivide(float value, float by) {
    return by == 0.0f ? 0.0f : value / by;
}

// Undoes ToSkeleton in reverse order: translation, rotation, then scale. For the frame at (10, 0),
// rotation 90, scale (2, 2), the point (10, 6) becomes (0, 6), then (6, 0), then (3, 0).
Vector2 ToLocal(const BoneTransform& frame, Vector2 skeletonPoint) {
    const Vector2 unrotated = Rotate(skeletonPoint - frame.position, -frame.rotation);
    return {SafeDivide(unrotated.x, frame.scale.x), SafeDivide(unrotated.y, frame.scale.y)};
}

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

// Value of a bone timeline at `time`: held before the first and after the
// last key, linear between.
Vector2 Sample(const std::vector<SkeletonClip::BoneKey>& keys, float time) {
    // Needs at least one key, with keys sorted by time. Past these two returns, `time` lies
    // strictly between the first and last key, so the search below finds a key that also has a
    // predecessor.
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // Finds the first key later than `time`. Where inner keys share a time the last of them
    // becomes the start of the span, which gives an instant jump: with keys at 1, 2, 2 and 3, time
    // 2 yields the second key at 2.
    auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                  [](float t, const SkeletonClip::BoneKey& key) { return t < key.time; });
    const auto& b = *after;
    const auto& a = *(after - 1);
    const float span = b.time - a.time;
    // Keys at 1 and 3 with values 10 and 20, sampled at 1.5, give t = 0.25 and the value 12.5.
    const float t = span > 0.0f ? (time - a.time) / span : 1.0f;
    return {Lerp(a.value.x, b.value.x, t), Lerp(a.value.y, b.value.y, t)};
}

}  // namespace

// ----------------------------------------------------------------- SkeletonClip

void SkeletonClip::Apply(Skeleton& skeleton, float time) const {
    // Times outside the clip hold its first or last pose; looping is left to the caller. The
    // duration must not be negative, as clamp needs ordered bounds.
    time = std::clamp(time, 0.0f, duration_);
    auto bones = skeleton.GetBones();
    for (const BoneTimeline& timeline : boneTimelines_) {
        // Timelines whose bone this skeleton does not have are skipped, and the rest of the clip
        // still applies.
        if (timeline.bone < 0 || static_cast<std::size_t>(timeline.bone) >= bones.size()) continue;
        Bone& bone = bones[static_cast<std::size_t>(timeline.bone)];
        const BoneData& setup = bone.GetData();
        const Vector2 value = Sample(timeline.keys, time);
        switch (timeline.property) {
            case BoneProperty::Rotate:
                // Keys are relative to the setup pose, not to the current value, so applying the
                // same time twice gives the same pose. Setup 30 with a key of 15 gives 45. Bones
                // without a timeline keep what they had.
                bone.SetRotation(setup.rotation + value.x);
                break;
            case BoneProperty::Translate:
                bone.SetX(setup.x + value.x);
                bone.SetY(setup.y + value.y);
                break;
            case BoneProperty::Scale:
                // Scale keys are factors, so a key of 1 leaves the setup scale as it is.
                bone.SetScaleX(setup.scaleX * value.x);
                bone.SetScaleY(setup.scaleY * value.y);
                break;
        }
    }
    auto slots = skeleton.GetSlots();
    for (const AttachmentTimeline& timeline : attachmentTimelines_) {
        if (timeline.slot < 0 || static_cast<std::size_t>(timeline.slot) >= slots.size()) continue;
        // The last key at or before `time`; before the first key the slot is left alone.
        auto after = std::upper_bound(timeline.keys.begin(), timeline.keys.end(), time,
                                      [](float t, const AttachmentKey& key) { return t < key.time; });
        if (after == timeline.keys.begin()) continue;
        // Keys store names and not attachments, so the current skin decides what is shown.
        // Attachments switch at their key and are not blended.
        const std::string& name = (after - 1)->name;
        Slot& slot = slots[static_cast<std::size_t>(timeline.slot)];
        // A name the current skins lack clears the slot, as an empty key does.
        auto attachment = name.empty() ? nullptr : skeleton.GetAttachment(timeline.slot, name);
        if (attachment != slot.GetAttachment()) slot.SetAttachment(std::move(attachment));
    }
}

// ---------------------------------------------------------------------- Bone

Bone::Bone(const BoneData& data, Bone* parent) : data_(&data), parent_(parent) {
    SetToSetupPose();
}

void Bone::SetToSetupPose() {
    x_ = data_->x;
    y_ = data_->y;
    rotation_ = data_->rotation;
    scaleX_ = data_->scaleX;
    scaleY_ = data_->scaleY;
}

BoneTransform Bone::GetSkeletonTransform() const {
    // Recurses to the root from live local values and ignores cached_, so the cost grows with the
    // bone's depth. A root bone composes with the identity.
    const BoneTransform parent = parent_ ? parent_->GetSkeletonTransform() : BoneTransform{};
    return Compose(parent, x_, y_, rotation_, scaleX_, scaleY_);
}

void Bone::SetSkeletonPosition(Vector2 position) {
    SetLocalPosition(parent_ ? parent_->SkeletonToLocal(position) : position);
}

void Bone::SetSkeletonRotation(float degrees) {
    // The difference is not wrapped: under a parent at 350, asking for 10 stores -340, which adds
    // back up to exactly 10.
    rotation_ = parent_ ? parent_->SkeletonToLocalRotation(degrees) : degrees;
}

Vector2 Bone::SkeletonToLocal(Vector2 skeletonPoint) const {
    return ToLocal(GetSkeletonTransform(), skeletonPoint);
}

Vector2 Bone::LocalToSkeleton(Vector2 localPoint) const {
    return ToSkeleton(GetSkeletonTransform(), localPoint);
}

float Bone::SkeletonToLocalRotation(float skeletonDegrees) const {
    return skeletonDegrees - GetSkeletonRotation();
}

float Bone::LocalToSkeletonRotation(float localDegrees) const {
    return localDegrees + GetSkeletonRotation();
}

// ------------------------------------------------------------------ Skeleton

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)), state_(data_) {
    // state_ was initialized from the same null pointer before this body runs, so it has to be
    // reset along with data_.
    if (!data_) {
        ReportSkeletonError("Skeleton created without data; using an empty skeleton");
        data_ = SkeletonData::Empty();
        state_.Reset(data_);
    }
    Build();
}

void Skeleton::Build() {
    // Bones and slots are replaced here, so pointers and spans obtained from this skeleton earlier
    // become invalid.
    bones_.clear();
    slots_.clear();
    skin_.reset();
    ownSkins_.clear();
    const auto& boneData = data_->GetBones();
    bones_.reserve(boneData.size());  // no reallocation: bones and slots point at bones
    for (const BoneData& bone : boneData) {
        // The parent must already be in bones_, so its index has to be lower than the child's. A
        // negative index marks a root.
        Bone* parent = bone.parent >= 0 ? &bones_[static_cast<std::size_t>(bone.parent)] : nullptr;
        bones_.push_back(Bone(bone, parent));
    }
    const auto& slotData = data_->GetSlots();
    slots_.reserve(slotData.size());
    for (const SlotData& slot : slotData) {
        slots_.push_back(Slot(slot, bones_[static_cast<std::size_t>(slot.bone)]));
    }
    // skin_ is null by now, so the setup attachments come from the default skin.
    SetSlotsToSetupPose();
    UpdateWorldTransform();
}

void Skeleton::Reinitialize() {
    state_.Reset(data_);
    Build();
}

void Skeleton::SetData(std::shared_ptr<const SkeletonData> data) {
    if (!data) {
        ReportSkeletonError("Skeleton::SetData: no data; using an empty skeleton");
        data = SkeletonData::Empty();
    }
    // The state is reset while data_ still keeps the old data alive. After the move the existing
    // bones and slots may point at freed data, so Build must follow directly.
    state_.Reset(data);
    data_ = std::move(data);
    Build();
}

// ---- Skins

void Skeleton::SetSkin(std::shared_ptr<const Skin> skin) {
    if (skin) {
        // A raw pointer is enough because skin_ is replaced only after the loop. A null new skin
        // skips the loop, leaving the slots showing what they did.
        const Skin* previous = skin_ ? skin_.get() : data_->GetDefaultSkin().get();
        for (Slot& slot : slots_) {
            const int index = slot.GetIndex();
            std::shared_ptr<const Attachment> replacement;
            if (!slot.GetAttachment()) {
                const std::string& setupName = slot.GetData().attachmentName;
                if (!setupName.empty()) replacement = skin->GetAttachment(index, setupName);
            } else if (const std::string* name = previous->FindNameOf(index, slot.GetAttachment().get())) {
                replacement = skin->GetAttachment(index, *name);
            }
            if (replacement) slot.SetAttachment(std::move(replacement));
        }
    }
    skin_ = std::move(skin);
}

void Skeleton::SetSkin(const std::string& name) {
    auto skin = data_->FindSkin(name);
    if (!skin) throw SkeletonError("skeleton '" + data_->GetName() + "': no skin '" + name + "'");
    SetSkin(std::move(skin));
}

std::shared_ptr<Skin> Skeleton::CreateSkin(std::string name) {
    auto skin = std::make_shared<Skin>(std::move(name));
    // The skeleton's own reference keeps the skin alive until the next Build, even if the caller
    // drops the returned pointer.
    ownSkins_.push_back(skin);
    return skin;
}

std::shared_ptr<Skin> Skeleton::CopySkin(const Skin& source, std::string newName) {
    auto skin = CreateSkin(std::move(newName));
    skin->AddSkin(source);
    return skin;
}

// ---- Attachments

std::shared_ptr<const Attachment> Skeleton::GetAttachment(int slotIndex, const std::string& name) const {
    if (skin_) {
        if (auto attachment = skin_->GetAttachment(slotIndex, name)) return attachment;
    }
    return data_->GetDefaultSkin()->GetAttachment(slotIndex, name);
}

std::shared_ptr<const Attachment> Skeleton::GetAttachment(const std::string& slotName, const std::string& name) const {
    const int index = data_->FindSlotIndex(slotName);
    return index < 0 ? nullptr : GetAttachment(index, name);
}

bool Skeleton::HasAttachment(const std::string& slotName, const std::string& attachmentName) const {
    return GetAttachment(slotName, attachmentName) != nullptr;
}

const Slot& Skeleton::CheckedSlot(const std::string& slotName) const {
    const Slot* slot = FindSlot(slotName);
    if (!slot) throw SkeletonError("skeleton '" + data_->GetName() + "': no slot '" + slotName + "'");
    return *slot;
}

void Skeleton::SetAttachment(const std::string& slotName, const std::string& attachmentName) {
    // The cast is sound because the slot belongs to this skeleton, which is not const here.
    Slot& slot = const_cast<Slot&>(CheckedSlot(slotName));
    if (attachmentName.empty()) {
        slot.ClearAttachment();
        return;
    }
    // Looked up before the slot is touched, so a failed call leaves the old attachment showing.
    auto attachment = GetAttachment(slot.GetIndex(), attachmentName);
    if (!attachment) {
        throw SkeletonError("skeleton '" + data_->GetName() + "': slot '" + slotName + "' has no attachment '" +
                            attachmentName + "' in the current or default skin");
    }
    slot.SetAttachment(std::move(attachment));
}

// ---- Setup pose

void Skeleton::SetToSetupPose() {
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose() {
    for (Bone& bone : bones_) bone.SetToSetupPose();
}

void Skeleton::SetSlotsToSetupPose() {
    for (Slot& slot : slots_) {
        const SlotData& setup = slot.GetData();
        slot.SetColor(setup.color);
        // The current skin takes part in this lookup, so a setup pose keeps the chosen skin. A
        // name found in neither skin clears the slot.
        slot.SetAttachment(setup.attachmentName.empty() ? nullptr : GetAttachment(setup.index, setup.attachmentName));
    }
}

void Skeleton::UpdateWorldTransform() {
    RefreshTransforms();
}

void Skeleton::RefreshTransforms() const {
    // Parents precede children in the data, so one forward pass is enough.
    for (const Bone& bone : bones_) {
        // Reads the parent's cache, which this same pass has already refreshed.
        const BoneTransform parent = bone.parent_ ? bone.parent_->cached_ : BoneTransform{};
        bone.cached_ = Compose(parent, bone.x_, bone.y_, bone.rotation_, bone.scaleX_, bone.scaleY_);
    }
}

// ---- Bones and slots

Bone* Skeleton::FindBone(const std::string& name) {
    const int index = data_->FindBoneIndex(name);
    return index < 0 ? nullptr : &bones_[static_cast<std::size_t>(index)];
}

const Bone* Skeleton::FindBone(const std::string& name) const {
    return const_cast<Skeleton*>(this)->FindBone(name);
}

Slot* Skeleton::FindSlot(const std::string& name) {
    const int index = data_->FindSlotIndex(name);
    return index < 0 ? nullptr : &slots_[static_cast<std::size_t>(index)];
}

const Slot* Skeleton::FindSlot(const std::string& name) const {
    return const_cast<Skeleton*>(this)->FindSlot(name);
}

// ---- Animation

void Skeleton::Update(float deltaSeconds) {
    // A listener may destroy this skeleton during the state's update.
    SkeletonAnimationState::Alive alive = state_.alive_;
    state_.Update(deltaSeconds);
    // The local handle is tested because members may no longer exist here; nothing of this object
    // may be touched before the check.
    if (!*alive) return;
    ApplyAnimationState();
}

void Skeleton::ApplyAnimationState() {
    state_.Apply(*this);
    // Runs after the clips have written local values, so the cache matches the new pose.
    UpdateWorldTransform();
}

// ---- Drawing

void Skeleton::ForEachDrawSlot(const std::function<void(const DrawSlot&)>& visit) const {
    // Slot transforms below come from cached_, and bones may have been moved by setters since the
    // last refresh.
    RefreshTransforms();
    for (const Slot& slot : slots_) {
        const Attachment* attachment = slot.GetAttachment().get();
        const BoneTransform& bone = slot.GetBone().cached_;
        BoneTransform placement = bone;
        Color color = slot.GetColor();
        if (attachment) {
            // The offset is placed in the bone's frame with a scale of 1, so the attachment takes
            // on the bone's scale unchanged. Without an attachment, placement stays equal to the
            // bone and the colour is the slot's own.
            placement = Compose(bone, attachment->GetOffset().x, attachment->GetOffset().y,
                                attachment->GetOffsetRotation(), 1.0f, 1.0f);
            color = color * attachment->GetColor();
        }
        // The slot and bone are passed by reference into this skeleton, so a visitor that keeps
        // them longer must not outlive the next rebuild.
        visit(DrawSlot{slot, attachment, bone, placement, color});
    }
}

}  // namespace engine
