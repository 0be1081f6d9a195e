#pragma once
// Shared, read-only skeleton data: bones, slots, skins, attachments and
// animations, loaded from our JSON format (docs/skeleton-format.md).
// Many Skeleton instances reference one SkeletonData through a shared_ptr.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/math/math.h"

namespace engine {

class Skeleton;

// Thrown for requests the data cannot satisfy (unknown skin, slot,
// attachment or animation). Game code catches it and falls back.
class SkeletonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where problems that cannot be thrown go (a listener that threw inside
// Update, bad arguments with a fallback). The default is a warning in the
// running engine's log, or stderr without one (engine/core/log_fallback.h).
using SkeletonErrorSink = std::function<void(const std::string&)>;
// An empty sink restores the default.
void SetSkeletonErrorSink(SkeletonErrorSink sink);
void ReportSkeletonError(const std::string& message);

enum class AttachmentKind { Region, Mesh };

// What CloneWithSprite bound an attachment to; the renderer reads it.
struct SpriteBinding {
    std::string sprite;
    float width = 0.0f, height = 0.0f;
    Vector2 pivot;  // in the sprite's normalised space, (0.5, 0.5) = centre
    std::string material;
    bool premultipliedAlpha = false;
};

// Mesh geometry in the attachment's local space. Shared between a mesh and
// its linked copies, never modified after loading.
struct MeshGeometry {
    std::vector<Vector2> vertices;
    std::vector<Vector2> uvs;  // empty, or one per vertex
    std::vector<int> triangles;
};

class Attachment : public std::enable_shared_from_this<Attachment> {
public:
    Attachment(AttachmentKind kind, std::string name);

    AttachmentKind GetKind() const { return kind_; }
    bool IsMesh() const { return kind_ == AttachmentKind::Mesh; }
    const std::string& GetName() const { return name_; }

    // Sprite the renderer draws for this attachment (resolved by name later).
    const std::string& GetSprite() const { return sprite_; }
    void SetSprite(std::string sprite) { sprite_ = std::move(sprite); }

    Color GetColor() const { return color_; }
    void SetColor(Color color) { color_ = color; }

    float GetWidth() const { return width_; }
    float GetHeight() const { return height_; }
    // Negative sizes are clamped to zero.
    void SetSize(float width, float height);

    // Placement relative to the slot's bone, in the bone's local frame.
    Vector2 GetOffset() const { return offset_; }
    void SetOffset(Vector2 offset) { offset_ = offset; }
    float GetOffsetRotation() const { return offsetRotation_; }
    void SetOffsetRotation(float degrees) { offsetRotation_ = degrees; }

    // Meshes only; null for regions (and for meshes without geometry).
    const std::shared_ptr<const MeshGeometry>& GetMesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<const MeshGeometry> mesh) { mesh_ = std::move(mesh); }
    // For a linked mesh copy: the mesh it shares geometry with.
    const std::shared_ptr<const Attachment>& GetLinkedParent() const { return linkedParent_; }

    const std::optional<SpriteBinding>& GetSpriteBinding() const { return binding_; }

    // Independent copy (meshes keep sharing their immutable geometry).
    std::shared_ptr<Attachment> Copy() const;
    // Copy drawn with another sprite. Meshes become linked copies of the
    // original so geometry is shared. Size becomes the sprite's size.
    std::shared_ptr<Attachment> CloneWithSprite(std::string spriteName, float width, float height,
                                                float pivotX, float pivotY, std::string materialName,
                                                bool premultipliedAlpha) const;

private:
    AttachmentKind kind_;
    std::string name_;
    std::string sprite_;
    Color color_ = Color::white();
    float width_ = 0.0f, height_ = 0.0f;
    Vector2 offset_;
    float offsetRotation_ = 0.0f;
    std::shared_ptr<const MeshGeometry> mesh_;
    std::shared_ptr<const Attachment> linkedParent_;
    std::optional<SpriteBinding> binding_;
};

// Attachments keyed by (slot index, attachment name). Skins from data are
// shared and const; skins made by a Skeleton are the game's to edit.
class Skin {
public:
    explicit Skin(std::string name) : name_(std::move(name)) {}

    const std::string& GetName() const { return name_; }

    // A null attachment removes the entry. Throws SkeletonError for a
    // negative slot index.
    void SetAttachment(int slotIndex, const std::string& name, std::shared_ptr<const Attachment> attachment);
    std::shared_ptr<const Attachment> GetAttachment(int slotIndex, std::string_view name) const;
    bool RemoveAttachment(int slotIndex, std::string_view name);
    // Name under which this skin holds exactly `attachment` on the slot, or null.
    const std::string* FindNameOf(int slotIndex, const Attachment* attachment) const;

    // Adds every attachment of `other`, replacing entries with the same key.
    void AddSkin(const Skin& other);
    void Clear() { slots_.clear(); }
    bool IsEmpty() const { return slots_.empty(); }
    std::size_t Size() const;

    struct Entry {
        int slotIndex;
        std::string name;
        std::shared_ptr<const Attachment> attachment;
    };
    // Ordered by slot index, then name.
    std::vector<Entry> GetEntries() const;

private:
    using SlotAttachments = std::map<std::string, std::shared_ptr<const Attachment>, std::less<>>;
    std::string name_;
    std::map<int, SlotAttachments> slots_;
};

struct BoneData {
    std::string name;
    int index = 0;
    int parent = -1;  // always an earlier bone, or -1 for a root
    float x = 0.0f, y = 0.0f;
    float rotation = 0.0f;  // degrees, counter-clockwise
    float scaleX = 1.0f, scaleY = 1.0f;
};

struct SlotData {
    std::string name;
    int index = 0;
    int bone = 0;
    std::string attachmentName;  // empty: no attachment in the setup pose
    Color color = Color::white();
};

// One named animation of a skeleton: keyed bone and slot changes, sampled
// linearly. Bone values are relative to the setup pose: rotation and
// translation add, scale multiplies.
class SkeletonClip {
public:
    enum class BoneProperty { Rotate, Translate, Scale };
    struct BoneKey {
        float time;
        Vector2 value;  // Rotate uses x only
    };
    struct BoneTimeline {
        int bone;
        BoneProperty property;
        std::vector<BoneKey> keys;  // non-empty, ascending time
    };
    struct AttachmentKey {
        float time;
        std::string name;  // empty clears the slot
    };
    struct AttachmentTimeline {
        int slot;
        std::vector<AttachmentKey> keys;
    };

    const std::string& GetName() const { return name_; }
    float GetDuration() const { return duration_; }
    const std::vector<BoneTimeline>& GetBoneTimelines() const { return boneTimelines_; }
    const std::vector<AttachmentTimeline>& GetAttachmentTimelines() const { return attachmentTimelines_; }

    // Poses the skeleton at `time` seconds into the animation (clamped to
    // [0, duration]). Bones and slots without timelines are left alone.
    void Apply(Skeleton& skeleton, float time) const;

private:
    friend class SkeletonJsonReader;
    std::string name_;
    float duration_ = 0.0f;
    std::vector<BoneTimeline> boneTimelines_;
    std::vector<AttachmentTimeline> attachmentTimelines_;
};

class SkeletonData {
public:
    // Missing or malformed fields: returns null and describes the first
    // problem in *error (reported to the error sink when error is null).
    static std::shared_ptr<const SkeletonData> FromJson(const nlohmann::json& json, std::string name,
                                                        std::string* error);
    // Reads a file; the data is named after the file's stem.
    static std::shared_ptr<const SkeletonData> FromFile(const std::string& path, std::string* error);
    // No bones, slots or animations; an empty default skin. The fallback
    // when a skeleton is made without data.
    static std::shared_ptr<const SkeletonData> Empty();

    const std::string& GetName() const { return name_; }

    const std::vector<BoneData>& GetBones() const { return bones_; }
    int FindBoneIndex(const std::string& name) const;  // -1 when absent
    const BoneData* FindBone(const std::string& name) const;

    const std::vector<SlotData>& GetSlots() const { return slots_; }
    int FindSlotIndex(const std::string& name) const;  // -1 when absent
    const SlotData* FindSlot(const std::string& name) const;

    // Includes the default skin, which always exists (possibly empty).
    const std::vector<std::shared_ptr<const Skin>>& GetSkins() const { return skins_; }
    std::shared_ptr<const Skin> FindSkin(const std::string& name) const;  // null when absent
    const std::shared_ptr<const Skin>& GetDefaultSkin() const { return defaultSkin_; }

    const std::vector<SkeletonClip>& GetAnimations() const { return animations_; }
    const SkeletonClip* FindAnimation(const std::string& name) const;  // null when absent
    bool HasAnimation(const std::string& name) const { return FindAnimation(name) != nullptr; }

private:
    friend class SkeletonJsonReader;
    SkeletonData() = default;

    std::string name_;
    std::vector<BoneData> bones_;
    std::vector<SlotData> slots_;
    std::vector<std::shared_ptr<const Skin>> skins_;
    std::shared_ptr<const Skin> defaultSkin_;
    std::vector<SkeletonClip> animations_;
    std::unordered_map<std::string, int> boneIndex_, slotIndex_, skinIndex_, animationIndex_;
};

}  // namespace engine
