/*
 * Loads skeletons from JSON, implements the attachment and skin operations, and sends errors that
 * have no other receiver to a replaceable sink. FromFile parses the text and passes it to
 * FromJson, which runs a fresh SkeletonJsonReader; the reader fills a mutable SkeletonData and
 * hands it out as const only once every section has passed. Bones, slots, skins and animations are
 * read in that order, because later sections resolve names through index maps built by earlier
 * ones. The first failure stops the load and gives null plus one message, written to the caller's
 * string or, without one, passed to ReportSkeletonError.
 */
#include "engine/skeleton/skeleton_data.h"

#include <cfloat>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/log_fallback.h"

namespace engine {

namespace {

// A function-local static is built on first use, so errors can be reported even while other
// globals are still being initialised.
std::mutex& SinkMutex() {
    static std::mutex mutex;
    return mutex;
}

// Hold SinkMutex() while using the returned reference; the function itself does not lock.
SkeletonErrorSink& SinkStorage() {
    static SkeletonErrorSink sink;
    return sink;
}

}  // namespace

void SetSkeletonErrorSink(SkeletonErrorSink sink) {
    std::lock_guard lock(SinkMutex());
    SinkStorage() = std::move(sink);
}

// Each message goes to the installed sink, or to Warn when none is installed or the sink throws,
// so exceptions from a sink do not reach the caller.
void ReportSkeletonError(const std::string& message) {
    // The sink is copied under the lock and called after the lock is released. Called with the
    // mutex held, a sink that itself reports an error or installs another sink would lock the same
    // non-recursive mutex twice.
    SkeletonErrorSink sink;
    {
        std::lock_guard lock(SinkMutex());
        sink = SinkStorage();
    }
    if (sink) {
        try {
            sink(message);
            return;
        } catch (...) {
            // A broken sink must not lose the message; fall through to the default.
        }
    }
    Warn("[skeleton] " + message);
}

// ---------------------------------------------------------------- Attachment

Attachment::Attachment(AttachmentKind kind, std::string name)
    : kind_(kind), name_(std::move(name)), sprite_(name_) {}

// Written as "greater than zero, else zero" so that NaN, which fails every comparison, also ends
// up as zero along with negative sizes.
void Attachment::SetSize(float width, float height) {
    width_ = width > 0.0f ? width : 0.0f;
    height_ = height > 0.0f ? height : 0.0f;
}

std::shared_ptr<Attachment> Attachment::Copy() const {
    // Copying the object does not copy its shared ownership: make_shared gives the copy its own
    // control block, so weak_from_this() on the copy refers to the copy.
    return std::make_shared<Attachment>(*this);
}

// Starts from a full copy, so colour, offset, rotation and name carry over, then replaces the
// sprite, the size and the binding. The source stays unchanged.
std::shared_ptr<Attachment> Attachment::CloneWithSprite(std::string spriteName, float width, float height,
                                                        float pivotX, float pivotY, std::string materialName,
                                                        bool premultipliedAlpha) const {
    auto clone = std::make_shared<Attachment>(*this);
    if (IsMesh()) {
        // Link to the mesh that owns the geometry, not to another link.
        std::shared_ptr<const Attachment> parent = linkedParent_ ? linkedParent_ : weak_from_this().lock();
        // weak_from_this() yields null when this object is not held by a shared_ptr, for example
        // when it lives on the stack. The snapshot gives the link an owner of its own, so it
        // cannot dangle.
        if (!parent) parent = std::make_shared<Attachment>(*this);  // not shared-owned: link to a snapshot
        // Cloning mesh A gives B linked to A, and cloning B gives C also linked to A, so link
        // chains are never more than one step long.
        clone->linkedParent_ = std::move(parent);
        clone->mesh_ = mesh_;
    }
    // This has to copy, because spriteName is moved into the binding a few lines further down.
    clone->sprite_ = spriteName;
    clone->SetSize(width, height);
    SpriteBinding binding;
    binding.sprite = std::move(spriteName);
    // Size is taken back from the clone after SetSize, so the binding holds the clamped values: a
    // width of -5 is stored as 0 in both places.
    binding.width = clone->width_;
    binding.height = clone->height_;
    binding.pivot = {pivotX, pivotY};
    binding.material = std::move(materialName);
    binding.premultipliedAlpha = premultipliedAlpha;
    clone->binding_ = std::move(binding);
    return clone;
}

// ---------------------------------------------------------------------- Skin

void Skin::SetAttachment(int slotIndex, const std::string& name, std::shared_ptr<const Attachment> attachment) {
    // Checked before the null test, so removing through a null attachment also throws for a
    // negative slot.
    if (slotIndex < 0) {
        throw SkeletonError("skin '" + name_ + "': slot index " + std::to_string(slotIndex) + " is negative");
    }
    if (!attachment) {
        RemoveAttachment(slotIndex, name);
        return;
    }
    // Creates the slot's map on first use and overwrites an attachment already stored under the
    // same name.
    slots_[slotIndex][name] = std::move(attachment);
}

std::shared_ptr<const Attachment> Skin::GetAttachment(int slotIndex, std::string_view name) const {
    auto slot = slots_.find(slotIndex);
    if (slot == slots_.end()) return nullptr;
    // The map's std::less<> comparator lets find take a string_view directly, without building a
    // temporary std::string.
    auto it = slot->second.find(name);
    return it == slot->second.end() ? nullptr : it->second;
}

// Returns true only if an entry was actually removed; an unknown slot or name is not an error.
bool Skin::RemoveAttachment(int slotIndex, std::string_view name) {
    auto slot = slots_.find(slotIndex);
    if (slot == slots_.end()) return false;
    auto it = slot->second.find(name);
    if (it == slot->second.end()) return false;
    slot->second.erase(it);
    // Slots left without attachments are dropped, because IsEmpty() only looks at whether slots_
    // has elements. Keeping an empty inner map would make an empty skin report itself as filled.
    if (slot->second.empty()) slots_.erase(slot);
    return true;
}

// Compares by address, not by name or content, so a copy of an attachment is not found. If the
// same object is stored under several names, the first in name order wins. The returned pointer
// refers to the map's own key and is valid only while that entry exists.
const std::string* Skin::FindNameOf(int slotIndex, const Attachment* attachment) const {
    if (!attachment) return nullptr;
    auto slot = slots_.find(slotIndex);
    if (slot == slots_.end()) return nullptr;
    for (const auto& [name, value] : slot->second) {
        if (value.get() == attachment) return &name;
    }
    return nullptr;
}

void Skin::AddSkin(const Skin& other) {
    // Adding a skin to itself would change nothing, so it returns early.
    if (&other == this) return;
    for (const auto& [slotIndex, attachments] : other.slots_) {
        auto& mine = slots_[slotIndex];
        // Copies the shared_ptr, not the attachment: both skins refer to the same object
        // afterwards.
        for (const auto& [name, attachment] : attachments) mine[name] = attachment;
    }
}

std::size_t Skin::Size() const {
    std::size_t n = 0;
    for (const auto& [slotIndex, attachments] : slots_) n += attachments.size();
    return n;
}

// Entries hold their own name strings and shared references, so the list stays usable when the
// skin is edited while a caller walks it. The order comes from iterating the nested std::maps.
std::vector<Skin::Entry> Skin::GetEntries() const {
    std::vector<Entry> entries;
    entries.reserve(Size());
    for (const auto& [slotIndex, attachments] : slots_) {
        for (const auto& [name, attachment] : attachments) entries.push_back({slotIndex, name, attachment});
    }
    return entries;
}

// -------------------------------------------------------------- SkeletonData

int SkeletonData::FindBoneIndex(const std::string& name) const {
    auto it = boneIndex_.find(name);
    return it == boneIndex_.end() ? -1 : it->second;
}

// The pointer refers to an element inside bones_, so it is valid only as long as this SkeletonData
// is alive; callers must keep their shared_ptr.
const BoneData* SkeletonData::FindBone(const std::string& name) const {
    int i = FindBoneIndex(name);
    return i < 0 ? nullptr : &bones_[static_cast<std::size_t>(i)];
}

int SkeletonData::FindSlotIndex(const std::string& name) const {
    auto it = slotIndex_.find(name);
    return it == slotIndex_.end() ? -1 : it->second;
}

const SlotData* SkeletonData::FindSlot(const std::string& name) const {
    int i = FindSlotIndex(name);
    return i < 0 ? nullptr : &slots_[static_cast<std::size_t>(i)];
}

// Returns shared ownership, unlike the raw pointers of the bone, slot and animation lookups, so a
// skin can outlive the data it came from.
std::shared_ptr<const Skin> SkeletonData::FindSkin(const std::string& name) const {
    auto it = skinIndex_.find(name);
    return it == skinIndex_.end() ? nullptr : skins_[static_cast<std::size_t>(it->second)];
}

const SkeletonClip* SkeletonData::FindAnimation(const std::string& name) const {
    auto it = animationIndex_.find(name);
    return it == animationIndex_.end() ? nullptr : &animations_[static_cast<std::size_t>(it->second)];
}

// ------------------------------------------------------------------- Reading

using nlohmann::json;

// Reads our JSON format. Every check records the first problem with the
// path of the offending value and stops; nothing throws past Read().
class SkeletonJsonReader {
public:
    explicit SkeletonJsonReader(std::string name) : name_(std::move(name)) {}

    // Exactly one outcome: data with *error cleared, or null with a message in *error or, when
    // error is null, in the error sink.
    std::shared_ptr<const SkeletonData> Read(const json& root, std::string* error) {
        std::shared_ptr<SkeletonData> data;
        try {
            // Uses new because the constructor is private: this class is a friend of SkeletonData,
            // but std::make_shared is not.
            data = std::shared_ptr<SkeletonData>(new SkeletonData());
            data->name_ = name_;
            // A failed section leaves earlier sections already filled in, so the whole object is
            // discarded and callers never see half-loaded data.
            if (!ReadAll(root, *data)) data.reset();
        } catch (const std::exception& e) {
            // json accessors are only used after type checks; this is a last line.
            Fail("", std::string("unreadable data (") + e.what() + ")");
            data.reset();
        }
        if (!data) {
            std::string message = "skeleton '" + name_ + "': " + error_;
            if (error) {
                *error = std::move(message);
            } else {
                ReportSkeletonError(message);
            }
            return nullptr;
        }
        if (error) error->clear();
        return data;
    }

private:
    // Keeps only the first message, so a later call cannot hide the original cause. It returns
    // false so that checks can write "return Fail(...)". With where "bones[2].x" and what "must be
    // a number" the text is "bones[2].x: must be a number".
    bool Fail(const std::string& where, const std::string& what) {
        if (error_.empty()) error_ = where.empty() ? what : where + ": " + what;
        return false;
    }

    // Together with Index this builds the path shown in errors, such as "bones[2].parent"; an
    // empty where stands for the top level and adds no leading dot.
    static std::string Key(const std::string& where, const std::string& key) {
        return where.empty() ? key : where + "." + key;
    }
    static std::string Index(const std::string& where, std::size_t i) {
        return where + "[" + std::to_string(i) + "]";
    }

    // Optional number: absent or null leaves out at the value the caller preset, so each caller
    // sets its default first.
    bool Float(const json& object, const char* key, float& out, const std::string& where) {
        auto it = object.find(key);
        if (it == object.end() || it->is_null()) return true;  // keep the default
        if (!it->is_number()) return Fail(Key(where, key), "must be a number");
        double value = it->get<double>();
        // The range is tested on the double, before narrowing. 1e39 is a finite double but exceeds
        // FLT_MAX (about 3.4e38), and converting it to float would be undefined behaviour.
        if (!std::isfinite(value) || std::fabs(value) > static_cast<double>(FLT_MAX)) {
            return Fail(Key(where, key), "must be a finite number");
        }
        out = static_cast<float>(value);
        return true;
    }

    // Here out may already hold the rejected negative value when false is returned, so callers
    // must give up on the object instead of using it.
    bool NonNegative(const json& object, const char* key, float& out, const std::string& where) {
        if (!Float(object, key, out, where)) return false;
        if (out < 0.0f) return Fail(Key(where, key), "must not be negative");
        return true;
    }

    // Optional string; null and absent leave `out` as it is.
    bool String(const json& object, const char* key, std::string& out, const std::string& where) {
        auto it = object.find(key);
        if (it == object.end() || it->is_null()) return true;
        if (!it->is_string()) return Fail(Key(where, key), "must be a string");
        out = it->get<std::string>();
        return true;
    }

    // Unlike String, absent and null are errors here, and so is an empty string. Names serve as
    // lookup keys, and an empty one means "none" elsewhere, as with a bone's parent.
    bool RequiredName(const json& object, const char* key, std::string& out, const std::string& where) {
        auto it = object.find(key);
        if (it == object.end() || !it->is_string()) return Fail(Key(where, key), "must be a string");
        out = it->get<std::string>();
        if (out.empty()) return Fail(Key(where, key), "must not be empty");
        return true;
    }

    static int HexDigit(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    // "rrggbb", "rrggbbaa" or [r, g, b(, a)] with components in 0..1.
    bool ReadColor(const json& object, const char* key, Color& out, const std::string& where) {
        auto it = object.find(key);
        if (it == object.end() || it->is_null()) return true;
        const std::string path = Key(where, key);
        if (it->is_string()) {
            const std::string text = it->get<std::string>();
            if (text.size() != 6 && text.size() != 8) return Fail(path, "colour must be rrggbb or rrggbbaa");
            // Alpha starts at 1, so the six-digit form gives an opaque colour.
            float c[4] = {1.0f, 1.0f, 1.0f, 1.0f};
            for (std::size_t i = 0; i < text.size() / 2; ++i) {
                int hi = HexDigit(text[i * 2]), lo = HexDigit(text[i * 2 + 1]);
                if (hi < 0 || lo < 0) return Fail(path, "colour has a non-hex digit");
                // Two digits form one byte, scaled to 0..1: "ff8000" gives 255/255 = 1, 128/255 =
                // about 0.502 and 0, with alpha left at 1.
                c[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
            }
            out = {c[0], c[1], c[2], c[3]};
            return true;
        }
        if (it->is_array()) {
            if (it->size() != 3 && it->size() != 4) return Fail(path, "colour array needs 3 or 4 numbers");
            float c[4] = {1.0f, 1.0f, 1.0f, 1.0f};
            for (std::size_t i = 0; i < it->size(); ++i) {
                const json& v = (*it)[i];
                // The type test must come first: get<double>() throws on a non-number, and the
                // short-circuit keeps it from being called.
                if (!v.is_number() || !std::isfinite(v.get<double>())) return Fail(path, "colour components must be numbers");
                c[i] = static_cast<float>(v.get<double>());
            }
            out = {c[0], c[1], c[2], c[3]};
            return true;
        }
        return Fail(path, "colour must be a hex string or an array");
    }

    bool ReadAll(const json& root, SkeletonData& data) {
        if (!root.is_object()) return Fail("", "top level must be an object");
        // Order matters: slots look up bones, skins look up slots, and animations look up both. &&
        // stops at the first section that fails.
        return ReadBones(root, data) && ReadSlots(root, data) && ReadSkins(root, data) && ReadAnimations(root, data);
    }

    bool ReadBones(const json& root, SkeletonData& data) {
        auto it = root.find("bones");
        // The only mandatory section: a missing or null bones entry is an error, while slots,
        // skins and animations may be left out.
        if (it == root.end() || !it->is_array()) return Fail("bones", "must be an array");
        if (it->empty()) return Fail("bones", "needs at least one bone");
        for (std::size_t i = 0; i < it->size(); ++i) {
            const json& b = (*it)[i];
            const std::string where = Index("bones", i);
            if (!b.is_object()) return Fail(where, "must be an object");
            BoneData bone;
            // The index is the position in the file's array, which equals the position in bones_
            // because each accepted bone is appended once.
            bone.index = static_cast<int>(i);
            if (!RequiredName(b, "name", bone.name, where)) return false;
            if (data.boneIndex_.count(bone.name)) return Fail(where, "duplicate bone '" + bone.name + "'");
            std::string parent;
            if (!String(b, "parent", parent, where)) return false;
            // An empty parent string counts like an absent one and leaves parent at -1, making the
            // bone a root. Several roots are allowed.
            if (!parent.empty()) {
                // Parents come first so a single forward pass poses the chain.
                auto p = data.boneIndex_.find(parent);
                // boneIndex_ holds only bones already read, and this one is added further down, so
                // naming itself or a later bone fails here. That keeps parent < index for every
                // bone and rules out cycles.
                if (p == data.boneIndex_.end()) return Fail(Key(where, "parent"), "'" + parent + "' is not an earlier bone");
                bone.parent = p->second;
            }
            if (!Float(b, "x", bone.x, where) || !Float(b, "y", bone.y, where) ||
                !Float(b, "rotation", bone.rotation, where) || !Float(b, "scaleX", bone.scaleX, where) ||
                !Float(b, "scaleY", bone.scaleY, where)) {
                return false;
            }
            // The name must be registered before the bone is moved from on the next line.
            data.boneIndex_.emplace(bone.name, bone.index);
            data.bones_.push_back(std::move(bone));
        }
        return true;
    }

    bool ReadSlots(const json& root, SkeletonData& data) {
        auto it = root.find("slots");
        if (it == root.end() || it->is_null()) return true;
        if (!it->is_array()) return Fail("slots", "must be an array");
        for (std::size_t i = 0; i < it->size(); ++i) {
            const json& s = (*it)[i];
            const std::string where = Index("slots", i);
            if (!s.is_object()) return Fail(where, "must be an object");
            SlotData slot;
            slot.index = static_cast<int>(i);
            if (!RequiredName(s, "name", slot.name, where)) return false;
            if (data.slotIndex_.count(slot.name)) return Fail(where, "duplicate slot '" + slot.name + "'");
            std::string bone;
            if (!RequiredName(s, "bone", bone, where)) return false;
            slot.bone = data.FindBoneIndex(bone);
            // Because of this check, slot.bone can index bones_ without another test.
            if (slot.bone < 0) return Fail(Key(where, "bone"), "unknown bone '" + bone + "'");
            // The attachment name is stored without being looked up, since skins are read after
            // slots. Absent or null leaves it empty, meaning no attachment in the setup pose.
            if (!String(s, "attachment", slot.attachmentName, where)) return false;
            if (!ReadColor(s, "color", slot.color, where)) return false;
            data.slotIndex_.emplace(slot.name, slot.index);
            data.slots_.push_back(std::move(slot));
        }
        return true;
    }

    // Assigns out only after every field has passed, so a failed read leaves the caller's pointer
    // as it was.
    bool ReadAttachment(const json& a, const std::string& key, const std::string& where,
                        std::shared_ptr<Attachment>& out) {
        if (!a.is_object()) return Fail(where, "must be an object");
        std::string type = "region";
        if (!String(a, "type", type, where)) return false;
        AttachmentKind kind;
        if (type == "region" || type == "image") {
            kind = AttachmentKind::Region;
        } else if (type == "mesh") {
            kind = AttachmentKind::Mesh;
        } else {
            return Fail(Key(where, "type"), "unknown attachment type '" + type + "'");
        }
        // Defaults cascade from key to name to sprite. Key "head" with name "head_big" and no
        // sprite field draws sprite "head_big", while the skin still files the attachment under
        // "head".
        std::string name = key;
        if (!String(a, "name", name, where)) return false;
        auto attachment = std::make_shared<Attachment>(kind, name);
        std::string sprite = name;
        if (!String(a, "sprite", sprite, where)) return false;
        attachment->SetSprite(sprite);
        float width = 0.0f, height = 0.0f;
        if (!NonNegative(a, "width", width, where) || !NonNegative(a, "height", height, where)) return false;
        attachment->SetSize(width, height);
        Vector2 offset;
        float rotation = 0.0f;
        if (!Float(a, "x", offset.x, where) || !Float(a, "y", offset.y, where) || !Float(a, "rotation", rotation, where)) {
            return false;
        }
        attachment->SetOffset(offset);
        attachment->SetOffsetRotation(rotation);
        Color color = Color::white();
        if (!ReadColor(a, "color", color, where)) return false;
        attachment->SetColor(color);
        if (kind == AttachmentKind::Mesh) {
            // Filled while still mutable, then handed to SetMesh as a pointer to const, after
            // which copies and linked meshes can share it.
            auto mesh = std::make_shared<MeshGeometry>();
            if (!ReadMesh(a, where, *mesh)) return false;
            attachment->SetMesh(std::move(mesh));
        }
        out = std::move(attachment);
        return true;
    }

    // Reads a flat list of coordinates: [0, 0, 10, 0, 10, 5] becomes the three points (0,0),
    // (10,0) and (10,5). Absent or null leaves out empty.
    bool Points(const json& a, const char* key, std::vector<Vector2>& out, const std::string& where) {
        auto it = a.find(key);
        if (it == a.end() || it->is_null()) return true;
        const std::string path = Key(where, key);
        // The even length checked here is what makes the access to element i + 1 in the loop
        // valid.
        if (!it->is_array() || it->size() % 2 != 0) return Fail(path, "must be an array of x, y pairs");
        out.reserve(it->size() / 2);
        for (std::size_t i = 0; i < it->size(); i += 2) {
            const json& x = (*it)[i];
            const json& y = (*it)[i + 1];
            if (!x.is_number() || !y.is_number() || !std::isfinite(x.get<double>()) || !std::isfinite(y.get<double>())) {
                return Fail(path, "must hold finite numbers");
            }
            out.push_back({static_cast<float>(x.get<double>()), static_cast<float>(y.get<double>())});
        }
        return true;
    }

    bool ReadMesh(const json& a, const std::string& where, MeshGeometry& mesh) {
        // Vertices must be read first, because both the uv count and the triangle indices are
        // checked against them.
        if (!Points(a, "vertices", mesh.vertices, where) || !Points(a, "uvs", mesh.uvs, where)) return false;
        if (!mesh.uvs.empty() && mesh.uvs.size() != mesh.vertices.size()) {
            return Fail(Key(where, "uvs"), "needs one uv per vertex");
        }
        auto it = a.find("triangles");
        if (it == a.end() || it->is_null()) return true;
        const std::string path = Key(where, "triangles");
        if (!it->is_array() || it->size() % 3 != 0) return Fail(path, "must be an array of index triples");
        for (const json& index : *it) {
            if (!index.is_number_integer()) return Fail(path, "indices must be integers");
            auto value = index.get<long long>();
            // With 4 vertices the valid indices are 0 to 3. Without vertices every index is
            // rejected, so a mesh with triangles must also bring its vertices. The comparison is
            // made in long long, before the value is narrowed to int.
            if (value < 0 || value >= static_cast<long long>(mesh.vertices.size())) {
                return Fail(path, "index " + std::to_string(value) + " is out of range");
            }
            mesh.triangles.push_back(static_cast<int>(value));
        }
        return true;
    }

    bool ReadSkins(const json& root, SkeletonData& data) {
        auto it = root.find("skins");
        std::shared_ptr<Skin> defaultSkin;
        if (it != root.end() && !it->is_null()) {
            if (!it->is_object()) return Fail("skins", "must be an object of skin name to slots");
            // nlohmann::json keeps object members sorted by key, so skins_ ends up in name order,
            // not in the order written in the file.
            for (const auto& [skinName, slots] : it->items()) {
                const std::string where = Key("skins", skinName);
                if (skinName.empty()) return Fail("skins", "skin names must not be empty");
                if (!slots.is_object()) return Fail(where, "must be an object of slot name to attachments");
                auto skin = std::make_shared<Skin>(skinName);
                for (const auto& [slotName, attachments] : slots.items()) {
                    const std::string slotWhere = Key(where, slotName);
                    int slotIndex = data.FindSlotIndex(slotName);
                    // Also guarantees the non-negative index that SetAttachment demands, so that
                    // call does not throw.
                    if (slotIndex < 0) return Fail(slotWhere, "unknown slot '" + slotName + "'");
                    if (!attachments.is_object()) return Fail(slotWhere, "must be an object of attachment name to attachment");
                    for (const auto& [key, value] : attachments.items()) {
                        if (key.empty()) return Fail(slotWhere, "attachment names must not be empty");
                        std::shared_ptr<Attachment> attachment;
                        if (!ReadAttachment(value, key, Key(slotWhere, key), attachment)) return false;
                        skin->SetAttachment(slotIndex, key, std::move(attachment));
                    }
                }
                // Takes a second reference before skin is moved into the list below, so
                // defaultSkin_ and the entry in skins_ are the same object.
                if (skinName == "default") defaultSkin = skin;
                // The size before push_back is the position the skin is about to take; swapping
                // these two lines would make every index one too high.
                data.skinIndex_.emplace(skinName, static_cast<int>(data.skins_.size()));
                data.skins_.push_back(std::move(skin));
            }
        }
        if (!defaultSkin) {
            // Lookups always fall back to the default skin; keep one even when empty.
            defaultSkin = std::make_shared<Skin>("default");
            data.skinIndex_.emplace("default", static_cast<int>(data.skins_.size()));
            data.skins_.push_back(defaultSkin);
        }
        data.defaultSkin_ = std::move(defaultSkin);
        return true;
    }

    // Keys must be in time order: sampling relies on it and a shuffled
    // file is more likely damaged than intended.
    bool KeyTime(const json& key, float previous, float& time, const std::string& where) {
        if (!key.is_object()) return Fail(where, "must be an object");
        time = 0.0f;
        if (!NonNegative(key, "time", time, where)) return false;
        if (time < previous) return Fail(Key(where, "time"), "keys must be in ascending time order");
        return true;
    }

    bool ReadBoneTimeline(const json& keys, int bone, SkeletonClip::BoneProperty property, const std::string& where,
                          SkeletonClip& animation, float& lastTime) {
        // An empty list is refused so that code sampling a timeline can rely on a first and a last
        // key.
        if (!keys.is_array() || keys.empty()) return Fail(where, "must be a non-empty array of keys");
        SkeletonClip::BoneTimeline timeline{bone, property, {}};
        float previous = 0.0f;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const json& k = keys[i];
            const std::string keyWhere = Index(where, i);
            SkeletonClip::BoneKey key{};
            if (!KeyTime(k, previous, key.time, keyWhere)) return false;
            switch (property) {
                case SkeletonClip::BoneProperty::Rotate:
                    if (!Float(k, "angle", key.value.x, keyWhere)) return false;
                    break;
                case SkeletonClip::BoneProperty::Translate:
                    if (!Float(k, "x", key.value.x, keyWhere) || !Float(k, "y", key.value.y, keyWhere)) return false;
                    break;
                case SkeletonClip::BoneProperty::Scale:
                    // Scale multiplies the setup value, so an omitted axis has to be 1 to leave it
                    // unchanged: a key with only x = 2 becomes (2, 1).
                    key.value = {1.0f, 1.0f};
                    if (!Float(k, "x", key.value.x, keyWhere) || !Float(k, "y", key.value.y, keyWhere)) return false;
                    break;
            }
            previous = key.time;
            timeline.keys.push_back(key);
        }
        // Keys ascend, so previous now holds this timeline's latest time. lastTime gathers the
        // maximum over all timelines of the animation and becomes its default duration.
        lastTime = std::max(lastTime, previous);
        animation.boneTimelines_.push_back(std::move(timeline));
        return true;
    }

    bool ReadAnimation(const json& a, const std::string& name, const std::string& where, const SkeletonData& data,
                       SkeletonClip& animation) {
        if (!a.is_object()) return Fail(where, "must be an object");
        animation.name_ = name;
        float lastTime = 0.0f;
        if (auto bones = a.find("bones"); bones != a.end() && !bones->is_null()) {
            if (!bones->is_object()) return Fail(Key(where, "bones"), "must be an object of bone name to timelines");
            for (const auto& [boneName, timelines] : bones->items()) {
                const std::string boneWhere = Key(Key(where, "bones"), boneName);
                int bone = data.FindBoneIndex(boneName);
                if (bone < 0) return Fail(boneWhere, "unknown bone '" + boneName + "'");
                if (!timelines.is_object()) return Fail(boneWhere, "must be an object of timelines");
                for (const auto& [type, keys] : timelines.items()) {
                    // Left uninitialised on purpose of the chain below: each accepted type sets
                    // it, and an unknown type returns before it is used.
                    SkeletonClip::BoneProperty property;
                    if (type == "rotate") {
                        property = SkeletonClip::BoneProperty::Rotate;
                    } else if (type == "translate") {
                        property = SkeletonClip::BoneProperty::Translate;
                    } else if (type == "scale") {
                        property = SkeletonClip::BoneProperty::Scale;
                    } else {
                        return Fail(boneWhere, "unknown timeline '" + type + "'");
                    }
                    if (!ReadBoneTimeline(keys, bone, property, Key(boneWhere, type), animation, lastTime)) return false;
                }
            }
        }
        if (auto slots = a.find("slots"); slots != a.end() && !slots->is_null()) {
            if (!slots->is_object()) return Fail(Key(where, "slots"), "must be an object of slot name to timelines");
            for (const auto& [slotName, timelines] : slots->items()) {
                const std::string slotWhere = Key(Key(where, "slots"), slotName);
                int slot = data.FindSlotIndex(slotName);
                // Bones and slots are stored as checked indices, so applying a clip needs no name
                // lookups for them.
                if (slot < 0) return Fail(slotWhere, "unknown slot '" + slotName + "'");
                if (!timelines.is_object()) return Fail(slotWhere, "must be an object of timelines");
                for (const auto& [type, keys] : timelines.items()) {
                    const std::string timelineWhere = Key(slotWhere, type);
                    if (type != "attachment") return Fail(slotWhere, "unknown timeline '" + type + "'");
                    if (!keys.is_array() || keys.empty()) return Fail(timelineWhere, "must be a non-empty array of keys");
                    SkeletonClip::AttachmentTimeline timeline{slot, {}};
                    float previous = 0.0f;
                    for (std::size_t i = 0; i < keys.size(); ++i) {
                        const std::string keyWhere = Index(timelineWhere, i);
                        SkeletonClip::AttachmentKey key{};
                        if (!KeyTime(keys[i], previous, key.time, keyWhere)) return false;
                        // The field must be present even though null is allowed, so that clearing
                        // a slot is always explicit. String then leaves key.name empty for null,
                        // which is the value that clears the slot.
                        auto n = keys[i].find("name");
                        if (n == keys[i].end()) return Fail(keyWhere, "needs a name (null clears the slot)");
                        if (!String(keys[i], "name", key.name, keyWhere)) return false;
                        previous = key.time;
                        timeline.keys.push_back(std::move(key));
                    }
                    lastTime = std::max(lastTime, previous);
                    animation.attachmentTimelines_.push_back(std::move(timeline));
                }
            }
        }
        // The latest key time is the default, and an explicit duration replaces it. Timelines
        // ending at 0.5 and 1.2 give 1.2; with "duration": 2 the clip lasts 2 seconds; without any
        // keys it is 0.
        animation.duration_ = lastTime;
        if (!NonNegative(a, "duration", animation.duration_, where)) return false;
        return true;
    }

    bool ReadAnimations(const json& root, SkeletonData& data) {
        auto it = root.find("animations");
        if (it == root.end() || it->is_null()) return true;
        if (!it->is_object()) return Fail("animations", "must be an object of animation name to animation");
        for (const auto& [name, value] : it->items()) {
            if (name.empty()) return Fail("animations", "animation names must not be empty");
            // Built separately and appended only after it has been read in full.
            SkeletonClip animation;
            if (!ReadAnimation(value, name, Key("animations", name), data, animation)) return false;
            // As with skins, the index is the list size before the clip is appended.
            data.animationIndex_.emplace(name, static_cast<int>(data.animations_.size()));
            data.animations_.push_back(std::move(animation));
        }
        return true;
    }

    std::string name_;
    // Empty until the first failure and never reset, so a reader is meant for a single Read;
    // FromJson creates a new one per call.
    std::string error_;
};

// The reader does the work because it is the friend class that may fill SkeletonData's private
// members.
std::shared_ptr<const SkeletonData> SkeletonData::FromJson(const json& json, std::string name, std::string* error) {
    return SkeletonJsonReader(std::move(name)).Read(json, error);
}

std::shared_ptr<const SkeletonData> SkeletonData::FromFile(const std::string& path, std::string* error) {
    // The stem drops directories and extension: "data/hero.json" gives the name "hero".
    const std::string name = std::filesystem::path(path).stem().string();
    // Covers failures that happen before a reader exists, using the same message prefix and the
    // same choice between *error and the sink as Read.
    auto fail = [&](const std::string& what) -> std::shared_ptr<const SkeletonData> {
        std::string message = "skeleton '" + name + "': " + what;
        if (error) {
            *error = std::move(message);
        } else {
            ReportSkeletonError(message);
        }
        return nullptr;
    };
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail("cannot open " + path);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions off, a syntax error produces a discarded value, tested on the next line, so
    // malformed text takes the same null-and-message route as other failures. An empty file ends
    // there too.
    json root = json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) return fail(path + " is not valid JSON");
    return FromJson(root, name, error);
}

// Every call returns the same instance, built once on first use; initialisation of a local static
// is thread-safe.
std::shared_ptr<const SkeletonData> SkeletonData::Empty() {
    static const std::shared_ptr<const SkeletonData> empty = [] {
        auto data = std::shared_ptr<SkeletonData>(new SkeletonData());
        data->name_ = "<empty>";
        auto skin = std::make_shared<Skin>("default");
        // Index 0 is the position the skin takes in skins_ on the next line. Registering it keeps
        // FindSkin("default") and GetDefaultSkin() in agreement, as they are for loaded data.
        data->skinIndex_.emplace("default", 0);
        data->skins_.push_back(skin);
        data->defaultSkin_ = skin;
        return data;
    }();
    return empty;
}

}  // namespace engine
