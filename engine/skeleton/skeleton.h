#pragma once
// Skeletal 2D animation: a posable instance of shared SkeletonData with its
// own skin, slot attachments and animation state. Headless; a renderer
// walks the slots with ForEachDrawSlot.
//
// Conventions: skeleton space has y up, angles are degrees counter-clockwise.
// A bone's skeleton transform is its parent's applied to its local values:
//   position = parent.position + R(parent.rotation) * S(parent.scale) * local
//   rotation = parent.rotation + local rotation, scale = parent.scale * local scale
// (no shear).
#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/math/math.h"
#include "engine/skeleton/skeleton_data.h"
#include "engine/skeleton/skeleton_state.h"

namespace engine {

struct BoneTransform {
    Vector2 position;
    float rotation = 0.0f;
    Vector2 scale{1.0f, 1.0f};
};

class Bone {
public:
    const BoneData& GetData() const { return *data_; }
    const std::string& GetName() const { return data_->name; }
    int GetIndex() const { return data_->index; }
    Bone* GetParent() { return parent_; }
    const Bone* GetParent() const { return parent_; }

    // Local values, relative to the parent.
    float GetX() const { return x_; }
    void SetX(float x) { x_ = x; }
    float GetY() const { return y_; }
    void SetY(float y) { y_ = y; }
    // The game's "local height" is the local y.
    float GetLocalHeight() const { return y_; }
    void SetLocalHeight(float y) { y_ = y; }
    Vector2 GetLocalPosition() const { return {x_, y_}; }
    void SetLocalPosition(Vector2 p) { x_ = p.x, y_ = p.y; }
    float GetRotation() const { return rotation_; }
    void SetRotation(float degrees) { rotation_ = degrees; }
    float GetScaleX() const { return scaleX_; }
    void SetScaleX(float scale) { scaleX_ = scale; }
    float GetScaleY() const { return scaleY_; }
    void SetScaleY(float scale) { scaleY_ = scale; }

    void SetToSetupPose();

    // Skeleton-space values, computed from the current local values of the
    // whole parent chain (never stale, no UpdateWorldTransform needed).
    BoneTransform GetSkeletonTransform() const;
    Vector2 GetSkeletonPosition() const { return GetSkeletonTransform().position; }
    float GetSkeletonRotation() const { return GetSkeletonTransform().rotation; }
    Vector2 GetSkeletonScale() const { return GetSkeletonTransform().scale; }
    // Moves the bone so its skeleton position is `position`, by storing the
    // point in the parent's local frame as local x/y.
    void SetSkeletonPosition(Vector2 position);
    // Sets the local rotation so the skeleton rotation becomes `degrees`.
    void SetSkeletonRotation(float degrees);

    // Between skeleton space and this bone's own frame (where its children
    // and attachments live). A zero scale axis maps to 0 on the way back.
    Vector2 SkeletonToLocal(Vector2 skeletonPoint) const;
    Vector2 LocalToSkeleton(Vector2 localPoint) const;
    float SkeletonToLocalRotation(float skeletonDegrees) const;
    float LocalToSkeletonRotation(float localDegrees) const;

private:
    friend class Skeleton;
    Bone(const BoneData& data, Bone* parent);

    const BoneData* data_;
    Bone* parent_;
    float x_ = 0.0f, y_ = 0.0f, rotation_ = 0.0f, scaleX_ = 1.0f, scaleY_ = 1.0f;
    // One pass over all bones for drawing, instead of a chain walk per bone.
    mutable BoneTransform cached_;
};

class Slot {
public:
    const SlotData& GetData() const { return *data_; }
    const std::string& GetName() const { return data_->name; }
    int GetIndex() const { return data_->index; }
    Bone& GetBone() { return *bone_; }
    const Bone& GetBone() const { return *bone_; }

    // Null when the slot shows nothing.
    const std::shared_ptr<const Attachment>& GetAttachment() const { return attachment_; }
    void SetAttachment(std::shared_ptr<const Attachment> attachment) { attachment_ = std::move(attachment); }
    void ClearAttachment() { attachment_.reset(); }
    bool IsMesh() const { return attachment_ && attachment_->IsMesh(); }

    Color GetColor() const { return color_; }
    void SetColor(Color color) { color_ = color; }

private:
    friend class Skeleton;
    Slot(const SlotData& data, Bone& bone) : data_(&data), bone_(&bone) {}

    const SlotData* data_;
    Bone* bone_;
    std::shared_ptr<const Attachment> attachment_;
    Color color_ = Color::white();
};

// What a renderer needs for one slot, handed out in draw order.
struct DrawSlot {
    const Slot& slot;
    const Attachment* attachment;  // null: nothing to draw
    const BoneTransform& bone;     // the slot's bone, skeleton space
    BoneTransform placement;       // the attachment's offset applied to the bone
    Color color;                   // slot colour times attachment colour
};

// Owns its bones, slots, skins it made and its animation state, which
// point into each other: not copyable or movable (hold it by pointer).
class Skeleton {
public:
    // Null data is reported and replaced by SkeletonData::Empty().
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);
    Skeleton(const Skeleton&) = delete;
    Skeleton& operator=(const Skeleton&) = delete;

    const SkeletonData& GetData() const { return *data_; }
    const std::shared_ptr<const SkeletonData>& GetDataPtr() const { return data_; }
    // Rebuilds from the data: no skin, setup pose, empty tracks (no events),
    // and skins made by this skeleton dropped. State listeners and time
    // scale stay.
    void Reinitialize();
    // Reinitialize with other data.
    void SetData(std::shared_ptr<const SkeletonData> data);

    // ---- Skins
    std::shared_ptr<const Skin> FindSkin(const std::string& name) const { return data_->FindSkin(name); }
    // Null: only the default skin applies.
    const std::shared_ptr<const Skin>& GetSkin() const { return skin_; }
    // Slots showing nothing take the new skin's attachment named by their
    // setup attachment; slots showing the previous skin's attachment (the
    // default skin's when there was none) take the new skin's attachment
    // of the same name where it has one. Others keep what they show.
    void SetSkin(std::shared_ptr<const Skin> skin);
    void SetSkin(std::nullptr_t) { SetSkin(std::shared_ptr<const Skin>()); }
    // Throws SkeletonError when the data has no such skin; nothing changes.
    void SetSkin(const std::string& name);
    void SetSkin(const char* name) { SetSkin(std::string(name ? name : "")); }
    // An empty skin owned by this skeleton (not the shared data).
    std::shared_ptr<Skin> CreateSkin(std::string name);
    // A skeleton-owned skin holding all of `source`'s attachments.
    std::shared_ptr<Skin> CopySkin(const Skin& source, std::string newName);

    // ---- Attachments: current skin first, then the data's default skin.
    std::shared_ptr<const Attachment> GetAttachment(int slotIndex, const std::string& name) const;
    std::shared_ptr<const Attachment> GetAttachment(const std::string& slotName, const std::string& name) const;
    bool HasAttachment(const std::string& slotName, const std::string& attachmentName) const;
    // Throws SkeletonError when the slot or the attachment is missing. An
    // empty attachment name clears the slot.
    void SetAttachment(const std::string& slotName, const std::string& attachmentName);

    // ---- Setup pose
    void SetToSetupPose();
    void SetBonesToSetupPose();
    // Setup attachment and colour on every slot; drops whatever code put there.
    void SetSlotsToSetupPose();
    // Skeleton-space queries and ForEachDrawSlot are always current; this
    // only refreshes the per-bone cache early, for callers used to it.
    void UpdateWorldTransform();

    // ---- Bones and slots
    Bone* FindBone(const std::string& name);
    const Bone* FindBone(const std::string& name) const;
    Bone* GetRootBone() { return bones_.empty() ? nullptr : &bones_.front(); }
    std::span<Bone> GetBones() { return bones_; }
    std::span<const Bone> GetBones() const { return bones_; }
    int FindSlotIndex(const std::string& name) const { return data_->FindSlotIndex(name); }
    Slot* FindSlot(const std::string& name);
    const Slot* FindSlot(const std::string& name) const;
    std::span<Slot> GetSlots() { return slots_; }
    std::span<const Slot> GetSlots() const { return slots_; }

    // ---- Animation
    SkeletonAnimationState& GetState() { return state_; }
    const SkeletonAnimationState& GetState() const { return state_; }
    // Advances the state by the engine frame time, applies it, refreshes
    // transforms. Update(0) just re-poses.
    void Update(float deltaSeconds);
    void ApplyAnimationState();

    // ---- Drawing: every slot in draw order, including empty ones, with
    // transforms from the current pose.
    void ForEachDrawSlot(const std::function<void(const DrawSlot&)>& visit) const;

private:
    void Build();
    void RefreshTransforms() const;
    const Slot& CheckedSlot(const std::string& slotName) const;

    std::shared_ptr<const SkeletonData> data_;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
    std::shared_ptr<const Skin> skin_;
    std::vector<std::shared_ptr<Skin>> ownSkins_;
    SkeletonAnimationState state_;
};

}  // namespace engine
