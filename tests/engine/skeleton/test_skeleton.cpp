/*
 * Exercises the skeleton runtime from loading to drawing: skeleton data, skins, poses,
 * attachments, animation tracks and re-initialising. Barista() and Timing() each load their data
 * once and hand the same const object to the tests, which build their own Skeleton on it and are
 * free to change that. Update() moves the animation state forward, which fires track events and
 * poses bones and slots; the results are read back through slots, bone transforms, the draw walk
 * and the EventLog. The error sink is process-wide, so a test that expects reports holds a
 * SinkCapture for as long as it needs them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/skeleton/skeleton.h"
#include "tests/support/near.h"

namespace engine {
namespace {

using nlohmann::json;
using ::testing::HasSubstr;
using testing_support::Near;

// CAFE_TEST_DATA_DIR has to come from the build as a string, without a trailing slash since one is
// added here.
std::string SkeletonFile(const char* file) {
    return std::string(CAFE_TEST_DATA_DIR) + "/skeletons/" + file;
}

// The function-local static loads the file on first use and keeps it for the rest of the run. A
// load failure is therefore reported once, in whichever test asks first, and later callers get the
// same null pointer. Many tests below hard-code numbers and sprite names from this file, so
// editing it means rechecking them.
std::shared_ptr<const SkeletonData> Barista() {
    static const std::shared_ptr<const SkeletonData> data = [] {
        std::string error;
        auto loaded = SkeletonData::FromFile(SkeletonFile("barista.json"), &error);
        EXPECT_TRUE(loaded) << error;
        return loaded;
    }();
    return data;
}

// Two bones, one slot, animations sized for timing tests.
std::shared_ptr<const SkeletonData> Timing() {
    // Only "one" moves a bone; "half" and "zero" have no timelines, just a duration, so tests with
    // them see timing and events alone. Durations and most steps are sums of powers of two, which
    // floats hold exactly, so an update can land right on an end.
    static const std::shared_ptr<const SkeletonData> data = [] {
        std::string error;
        auto loaded = SkeletonData::FromJson(json::parse(R"({
            "bones": [{"name": "root"}, {"name": "spin", "parent": "root"}],
            "slots": [{"name": "s", "bone": "spin"}],
            "animations": {
                "one": {"duration": 1, "bones": {"spin": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}]}}},
                "half": {"duration": 0.5},
                "zero": {"duration": 0}
            }
        })"),
                                             "timing", &error);
        EXPECT_TRUE(loaded) << error;
        return loaded;
    }();
    return data;
}

// Collects error-sink reports for one test.
class SinkCapture {
public:
    // The sink keeps a pointer to this object through the captured this, so the destructor has to
    // unhook it or a later report would write into a dead object. The destructor sets null instead
    // of restoring an earlier sink, so two captures must not overlap.
    SinkCapture() {
        SetSkeletonErrorSink([this](const std::string& message) { messages.push_back(message); });
    }
    ~SinkCapture() { SetSkeletonErrorSink(nullptr); }
    std::vector<std::string> messages;
};

std::string SpriteOf(const Skeleton& skeleton, const std::string& slot) {
    const auto& attachment = skeleton.FindSlot(slot)->GetAttachment();
    return attachment ? attachment->GetSprite() : std::string("<none>");
}

// Records events as "kind:animation" in firing order.
struct EventLog {
    // The listeners capture this and are not removed again, so the log must stay at one address
    // and outlive the last event of the state. Tests create it right after the skeleton, which
    // puts its listeners ahead of those the test adds later; some expected orders depend on that.
    explicit EventLog(SkeletonAnimationState& state) {
        state.Start.Add([this](const TrackEntry& e) { events.push_back("start:" + e.GetAnimationName()); });
        state.Complete.Add([this](const TrackEntry& e) { events.push_back("complete:" + e.GetAnimationName()); });
        state.End.Add([this](const TrackEntry& e) { events.push_back("end:" + e.GetAnimationName()); });
    }
    // Hands over the recorded events and leaves the list empty, so each check sees just what fired
    // since the previous one.
    std::vector<std::string> Take() { return std::exchange(events, {}); }
    std::vector<std::string> events;
};

// ------------------------------------------------------------------- Loading

TEST(SkeletonData, LoadsBaristaFile) {
    auto data = Barista();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->GetName(), "barista");
    ASSERT_EQ(data->GetBones().size(), 6u);
    const BoneData* torso = data->FindBone("torso");
    ASSERT_TRUE(torso);
    // A bone stores its parent as an index into the bone list, hence the cast before looking up
    // the name.
    EXPECT_EQ(data->GetBones()[static_cast<std::size_t>(torso->parent)].name, "hips");
    EXPECT_EQ(torso->rotation, 90.0f);
    EXPECT_EQ(torso->scaleX, 2.0f);
    EXPECT_EQ(torso->scaleY, 1.0f);

    const SlotData* apron = data->FindSlot("apron");
    ASSERT_TRUE(apron);
    // The alpha is a byte fraction: 128 / 255 is about 0.502, so writing 0.5 here would fail the
    // exact comparison.
    EXPECT_EQ(apron->color, Color(1, 1, 1, 128.0f / 255.0f));
    EXPECT_EQ(data->FindSlot("hat")->color, Color(1, 0.5f, 0.25f, 1));
    // This slot starts out empty. The skin, pose and draw tests use it to tell what code has put
    // on a slot from what the data put there.
    EXPECT_TRUE(data->FindSlot("hand_item")->attachmentName.empty());

    // Skins are keyed by slot index plus attachment name, so the slot has to be resolved first.
    auto mesh = data->GetDefaultSkin()->GetAttachment(apron->index, "apron");
    ASSERT_TRUE(mesh);
    EXPECT_TRUE(mesh->IsMesh());
    ASSERT_TRUE(mesh->GetMesh());
    EXPECT_EQ(mesh->GetMesh()->vertices.size(), 4u);
    // Three indices per triangle, so six describe two triangles over the four vertices.
    EXPECT_EQ(mesh->GetMesh()->triangles.size(), 6u);
    auto cup = data->GetDefaultSkin()->GetAttachment(data->FindSlotIndex("hand_item"), "cup");
    ASSERT_TRUE(cup);
    EXPECT_EQ(cup->GetKind(), AttachmentKind::Region);
    EXPECT_EQ(cup->GetColor(), Color(1, 0, 0, 128.0f / 255.0f));
    EXPECT_EQ(cup->GetWidth(), 8.0f);

    EXPECT_TRUE(data->FindSkin("blue"));
    EXPECT_TRUE(data->FindSkin("red"));
    EXPECT_FALSE(data->FindSkin("green"));

    struct Expected { const char* name; float duration; };
    for (Expected e : {Expected{"idle", 1.0f}, Expected{"serve", 0.5f}, Expected{"wave", 0.5f}}) {
        const SkeletonClip* animation = data->FindAnimation(e.name);
        ASSERT_TRUE(animation) << e.name;
        EXPECT_EQ(animation->GetDuration(), e.duration) << e.name;
    }
    EXPECT_FALSE(data->HasAnimation("dance"));
}

// Each text is valid JSON, since json::parse would throw otherwise, so what gets rejected is the
// structure. A case passes when loading gives null and the message names both the skeleton and the
// exact problem.
TEST(SkeletonData, RejectsMalformedData) {
    struct Case { const char* text; const char* error; };
    // Everything ahead of the tested mistake must be acceptable, or an earlier check would answer
    // with another message. In the mesh case, for example, four numbers make two x,y vertices with
    // indices 0 and 1, so triangle index 2 is the first one out of range.
    const Case cases[] = {
        {R"([])", "top level must be an object"},
        {R"({})", "bones: must be an array"},
        {R"({"bones": []})", "at least one bone"},
        {R"({"bones": [{}]})", "bones[0].name"},
        {R"({"bones": [{"name": "a"}, {"name": "a"}]})", "duplicate bone 'a'"},
        {R"({"bones": [{"name": "a", "parent": "b"}, {"name": "b"}]})", "'b' is not an earlier bone"},
        {R"({"bones": [{"name": "a", "x": "1"}]})", "bones[0].x: must be a number"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "b"}]})", "unknown bone 'b'"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a", "color": "zz0000"}]})", "non-hex"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a", "color": [1, 2]}]})", "3 or 4 numbers"},
        {R"({"bones": [{"name": "a"}], "skins": {"default": {"s": {}}}})", "unknown slot 's'"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
             "skins": {"default": {"s": {"x": {"type": "sprite"}}}}})", "unknown attachment type 'sprite'"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
             "skins": {"default": {"s": {"x": {"width": -1}}}}})", "width: must not be negative"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
             "skins": {"default": {"s": {"x": {"type": "mesh", "vertices": [0, 0, 1, 1], "triangles": [0, 1, 2]}}}}})",
         "index 2 is out of range"},
        {R"({"bones": [{"name": "a"}], "animations": {"x": {"bones": {"b": {}}}}})", "unknown bone 'b'"},
        {R"({"bones": [{"name": "a"}], "animations": {"x": {"bones": {"a": {"shear": [{"time": 0}]}}}}})",
         "unknown timeline 'shear'"},
        {R"({"bones": [{"name": "a"}], "animations": {"x": {"bones": {"a": {"rotate": [{"time": 1}, {"time": 0.5}]}}}}})",
         "ascending time order"},
        {R"({"bones": [{"name": "a"}], "animations": {"x": {"duration": -1}}})", "duration: must not be negative"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
             "animations": {"x": {"slots": {"s": {"attachment": [{"time": 0}]}}}}})", "needs a name"},
    };
    for (const Case& c : cases) {
        std::string error;
        auto data = SkeletonData::FromJson(json::parse(c.text), "bad", &error);
        EXPECT_FALSE(data) << c.text;
        // The name passed to FromJson has to show up in the message, so that a report can be
        // traced to its skeleton.
        EXPECT_THAT(error, HasSubstr("skeleton 'bad'")) << c.text;
        EXPECT_THAT(error, HasSubstr(c.error)) << c.text;
    }
}

TEST(SkeletonData, FileProblemsAreReported) {
    std::string error;
    EXPECT_FALSE(SkeletonData::FromFile(SkeletonFile("no_such_skeleton.json"), &error));
    EXPECT_THAT(error, HasSubstr("cannot open"));
    EXPECT_FALSE(SkeletonData::FromFile(SkeletonFile("broken.json"), &error));
    // Loading from a file takes the skeleton's name from the file name without its extension:
    // broken.json is reported as 'broken'.
    EXPECT_THAT(error, HasSubstr("skeleton 'broken'"));
    EXPECT_THAT(error, HasSubstr("not valid JSON"));

    SinkCapture sink;  // without an error string the sink hears about it
    EXPECT_FALSE(SkeletonData::FromJson(json::parse("{}"), "quiet", nullptr));
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_THAT(sink.messages[0], HasSubstr("skeleton 'quiet'"));
}

// --------------------------------------------------------------------- Skins

TEST(SkeletonSkin, SetSkinFillsEmptySlotsAndSwapsThePreviousSkinsAttachments) {
    Skeleton skeleton(Barista());
    // No current skin does not mean no attachments: the default skin still supplies the hat and
    // body, while face stays empty because it has no entry there.
    EXPECT_EQ(skeleton.GetSkin(), nullptr);
    EXPECT_EQ(SpriteOf(skeleton, "face"), "<none>");  // the setup face lives only in named skins
    EXPECT_EQ(SpriteOf(skeleton, "hat"), "hat_plain");
    // Puts something on a slot by hand, to show further down that skin changes leave it alone.
    skeleton.SetAttachment("hand_item", "cup");

    skeleton.SetSkin("blue");
    EXPECT_EQ(skeleton.GetSkin(), skeleton.FindSkin("blue"));
    EXPECT_EQ(SpriteOf(skeleton, "face"), "face_blue");
    EXPECT_EQ(SpriteOf(skeleton, "hat"), "hat_blue");
    EXPECT_EQ(SpriteOf(skeleton, "body"), "barista_body");  // only in the default skin

    // The same call by pointer. Now a skin is being replaced, so slots showing an attachment of
    // blue move to the one red has under the same key.
    skeleton.SetSkin(skeleton.FindSkin("red"));
    EXPECT_EQ(SpriteOf(skeleton, "face"), "face_red");
    EXPECT_EQ(SpriteOf(skeleton, "hat"), "hat_red");
    EXPECT_EQ(SpriteOf(skeleton, "hand_item"), "cup");  // code's choice, not a skin's

    // Dropping the skin does not touch the slots; the setup pose is what looks the attachments up
    // again, now in the default skin alone.
    skeleton.SetSkin(nullptr);
    EXPECT_EQ(skeleton.GetSkin(), nullptr);
    EXPECT_EQ(SpriteOf(skeleton, "hat"), "hat_red");  // kept until the setup pose is restored
    skeleton.SetSlotsToSetupPose();
    EXPECT_EQ(SpriteOf(skeleton, "hat"), "hat_plain");
}

TEST(SkeletonSkin, MissingSkinThrowsAndKeepsTheCurrentOne) {
    Skeleton skeleton(Barista());
    skeleton.SetSkin("blue");
    EXPECT_EQ(skeleton.FindSkin("green"), nullptr);
    // EXPECT_THROW cannot look at the message, hence the try block. FAIL() returns from the test
    // instead of throwing, so the handler below does not swallow it.
    try {
        skeleton.SetSkin("green");
        FAIL() << "expected SkeletonError";
    } catch (const SkeletonError& e) {
        EXPECT_THAT(e.what(), HasSubstr("green"));
    }
    // The failed call must leave both the skin pointer and the slots as they were, so the lookup
    // has to come before any change.
    EXPECT_EQ(skeleton.GetSkin()->GetName(), "blue");
    EXPECT_EQ(SpriteOf(skeleton, "hat"), "hat_blue");
}

TEST(SkeletonSkin, CopyMergeAndClearOwnSkins) {
    Skeleton skeleton(Barista());
    auto blue = skeleton.FindSkin("blue");
    auto red = skeleton.FindSkin("red");
    const int hat = skeleton.FindSlotIndex("hat");
    const int face = skeleton.FindSlotIndex("face");
    const int hand = skeleton.FindSlotIndex("hand_item");

    auto mix = skeleton.CopySkin(*blue, "mix");
    EXPECT_EQ(mix->GetName(), "mix");
    EXPECT_EQ(skeleton.FindSkin("mix"), nullptr);  // belongs to this skeleton, not the data
    // The copy has its own entry list but points to the same attachment objects, which is why the
    // loop compares pointers and not contents.
    ASSERT_EQ(mix->Size(), blue->Size());
    for (const auto& entry : blue->GetEntries()) {
        EXPECT_EQ(mix->GetAttachment(entry.slotIndex, entry.name), entry.attachment) << entry.name;
    }

    // Merging overwrites entries with the same slot and name and adds the others. Blue has hat and
    // face, red has both plus the spoon, so the result is 3 entries and not 5.
    mix->AddSkin(*red);
    EXPECT_EQ(mix->GetAttachment(hat, "hat"), red->GetAttachment(hat, "hat"));
    EXPECT_EQ(mix->GetAttachment(face, "face"), red->GetAttachment(face, "face"));
    EXPECT_EQ(mix->GetAttachment(hand, "spoon"), red->GetAttachment(hand, "spoon"));
    EXPECT_EQ(mix->Size(), 3u);
    EXPECT_EQ(blue->Size(), 2u);  // the source is untouched
    EXPECT_EQ(blue->GetAttachment(hat, "hat")->GetSprite(), "hat_blue");

    // A single override on top: the blue hat again.
    mix->SetAttachment(hat, "hat", blue->GetAttachment(hat, "hat"));
    skeleton.SetSkin(mix);
    // Looks every slot's setup attachment up again through the mixed skin, so the check does not
    // depend on which slots SetSkin chose to change.
    skeleton.SetSlotsToSetupPose();
    EXPECT_EQ(SpriteOf(skeleton, "hat"), "hat_blue");
    EXPECT_EQ(SpriteOf(skeleton, "face"), "face_red");
    // The spoon came in with the merge from red, so finding it by name shows that the lookup goes
    // through the mixed skin.
    skeleton.SetAttachment("hand_item", "spoon");
    EXPECT_EQ(SpriteOf(skeleton, "hand_item"), "spoon_red");

    // The skin is cleared while the skeleton still uses it. Slots pick this up when the setup pose
    // is applied: hat has a default entry to fall back on, face has none and ends up empty.
    mix->Clear();
    EXPECT_TRUE(mix->IsEmpty());
    skeleton.SetSlotsToSetupPose();
    EXPECT_EQ(SpriteOf(skeleton, "hat"), "hat_plain");  // falls back to the default skin
    EXPECT_EQ(SpriteOf(skeleton, "face"), "<none>");

    auto empty = skeleton.CreateSkin("custom");
    EXPECT_TRUE(empty->IsEmpty());
    // A slot index below zero is refused when the entry is added, so a failed FindSlotIndex cannot
    // leave an entry no slot would match.
    EXPECT_THROW(empty->SetAttachment(-1, "x", red->GetAttachment(hat, "hat")), SkeletonError);
}

TEST(SkeletonSkin, AttachmentLookupAndErrors) {
    Skeleton skeleton(Barista());
    skeleton.SetSkin("red");
    struct Case { const char* slot; const char* attachment; bool exists; const char* sprite; };
    // Lookup tries the current skin first and the default skin second. With red active, hat exists
    // in both and red wins, while tray is found only by falling back.
    const Case cases[] = {
        {"hat", "hat", true, "hat_red"},           // current skin wins
        {"hand_item", "tray", true, "tray"},       // default skin fallback
        {"hand_item", "spoon", true, "spoon_red"},
        {"hand_item", "fork", false, nullptr},     // no such attachment
        {"pocket", "cup", false, nullptr},         // no such slot
    };
    for (const Case& c : cases) {
        EXPECT_EQ(skeleton.HasAttachment(c.slot, c.attachment), c.exists) << c.slot << "/" << c.attachment;
        if (c.exists) {
            skeleton.SetAttachment(c.slot, c.attachment);
            EXPECT_EQ(SpriteOf(skeleton, c.slot), c.sprite);
        } else {
            // A missing slot and a missing attachment are both errors when setting, whereas
            // HasAttachment answers false for the same names without throwing.
            EXPECT_THROW(skeleton.SetAttachment(c.slot, c.attachment), SkeletonError) << c.slot << "/" << c.attachment;
        }
    }
    skeleton.SetAttachment("hat", "");
    EXPECT_EQ(SpriteOf(skeleton, "hat"), "<none>");
}

// ---------------------------------------------------------------- Setup pose

TEST(SkeletonPose, SetupPoseClearsWhatCodePutOnSlots) {
    Skeleton skeleton(Barista());
    Slot* hand = skeleton.FindSlot("hand_item");
    Slot* hat = skeleton.FindSlot("hat");
    Slot* body = skeleton.FindSlot("body");
    hand->SetAttachment(skeleton.GetAttachment("hand_item", "cup"));
    // The clone belongs to no skin, so it stands for something code made at run time that the
    // setup pose has to replace.
    auto mark = skeleton.GetAttachment("hat", "hat")->CloneWithSprite("mark_angry", 5, 5, 0.5f, 0.5f, "ui", false);
    hat->SetAttachment(mark);
    hat->SetColor(Color(0, 1, 0, 0.5f));
    body->ClearAttachment();
    Bone* hips = skeleton.FindBone("hips");
    hips->SetX(7);

    // Restores attachments and colours in one go: the slot that was filled becomes empty, the one
    // that was cleared is filled again, and the hat gets its tint back. Bones have their own
    // reset, so hips keeps x = 7 until that is called.
    skeleton.SetSlotsToSetupPose();
    EXPECT_EQ(SpriteOf(skeleton, "hand_item"), "<none>");
    EXPECT_EQ(SpriteOf(skeleton, "hat"), "hat_plain");
    EXPECT_EQ(hat->GetColor(), Color(1, 0.5f, 0.25f, 1));
    EXPECT_EQ(SpriteOf(skeleton, "body"), "barista_body");
    EXPECT_EQ(hips->GetX(), 7.0f);  // slots only

    skeleton.SetBonesToSetupPose();
    EXPECT_EQ(hips->GetX(), 0.0f);
}

// A child's position is its local offset scaled by the parent, then rotated, then moved to the
// parent's position. For arm with local (10, 0) under torso at (0, 30), the scale (2, 1) gives
// (20, 0), a quarter turn gives (0, 20), and the sum is (0, 50).
TEST(SkeletonPose, SkeletonSpaceThroughRotatedAndScaledParents) {
    Skeleton skeleton(Barista());
    struct Case { const char* bone; Vector2 position; float rotation; Vector2 scale; };
    // torso turns a quarter and doubles its x; children inherit both.
    const Case cases[] = {
        {"root", {0, 0}, 0, {1, 1}},    {"hips", {0, 10}, 0, {1, 1}},   {"torso", {0, 30}, 90, {2, 1}},
        {"arm", {0, 50}, 90, {2, 1}},   {"hand", {-3, 60}, 135, {2, 1}}, {"head", {0, 90}, 90, {2, 1}},
    };
    for (const Case& c : cases) {
        const BoneTransform t = skeleton.FindBone(c.bone)->GetSkeletonTransform();
        EXPECT_TRUE(Near(t.position, c.position, 1e-4f)) << c.bone;
        EXPECT_FLOAT_EQ(t.rotation, c.rotation) << c.bone;
        EXPECT_EQ(t.scale, c.scale) << c.bone;
    }

    // Local edits show up at once, without UpdateWorldTransform.
    skeleton.FindBone("hips")->SetLocalHeight(20);
    // Hips goes from height 10 to 20, and as nothing above it scales or rotates, everything below
    // shifts up by the same 10: hand moves from y = 60 to 70.
    EXPECT_TRUE(Near(skeleton.FindBone("hand")->GetSkeletonPosition(), {-3, 70}, 1e-4f)) << "hand after hips moved";

    // The draw walk agrees and places attachments in the bone's frame.
    bool sawHat = false;
    skeleton.ForEachDrawSlot([&](const DrawSlot& draw) {
        // Checked for every visited slot, empty ones included, before the early return limits the
        // rest to the hat.
        EXPECT_TRUE(Near(draw.bone.position, draw.slot.GetBone().GetSkeletonPosition(), 1e-4f)) << draw.slot.GetName();
        if (draw.slot.GetName() != "hat") return;
        sawHat = true;
        // The offset (4, 0) is doubled to (8, 0) and turned to (0, 8). Head was at y = 90 and has
        // moved up 10 with hips, so 100 + 8 = 108.
        EXPECT_TRUE(Near(draw.placement.position, {0, 108}, 1e-4f)) << "hat placement";  // head + R(90)·S(2,1)·(4,0)
        EXPECT_FLOAT_EQ(draw.placement.rotation, 180.0f);
    });
    // Without this the test would still pass if the walk never reached the hat.
    EXPECT_TRUE(sawHat);
}

TEST(SkeletonPose, SettingSkeletonSpaceValuesGoesThroughTheParentFrame) {
    Skeleton skeleton(Barista());
    Bone* hand = skeleton.FindBone("hand");
    Bone* arm = skeleton.FindBone("arm");

    hand->SetSkeletonPosition({1, 2});
    EXPECT_TRUE(Near(hand->GetSkeletonPosition(), {1, 2}, 1e-4f)) << "hand read back";
    // Worked through: (1, 2) - (0, 50) = (1, -48), turned back by 90 degrees it is (-48, -1), and
    // divided by the scale (2, 1) it is (-24, -1).
    EXPECT_TRUE(Near(hand->GetLocalPosition(), {-24, -1}, 1e-4f)) << "hand local";  // R(-90)·((1,2) - (0,50)) / (2,1)
    EXPECT_EQ(arm->GetLocalPosition(), Vector2(10, 0));

    Bone* root = skeleton.GetRootBone();
    // The root has no parent frame, so skeleton space and local space are the same and the value
    // is stored unchanged.
    root->SetSkeletonPosition({5, 6});
    EXPECT_EQ(root->GetLocalPosition(), Vector2(5, 6));

    // Round trips through a non-axis-aligned frame.
    const Vector2 point{3.5f, -2.25f};
    EXPECT_TRUE(Near(hand->SkeletonToLocal(hand->LocalToSkeleton(point)), point, 1e-4f)) << "local round trip";
    EXPECT_TRUE(Near(hand->LocalToSkeleton(hand->SkeletonToLocal(point)), point, 1e-4f)) << "skeleton round trip";

    hand->SetSkeletonRotation(30);
    // The local angle is the wanted one minus the parent's: 30 - 90 = -60.
    EXPECT_FLOAT_EQ(hand->GetRotation(), -60.0f);
    EXPECT_FLOAT_EQ(hand->GetSkeletonRotation(), 30.0f);
    // Here the conversion uses the arm's own frame, which stands at 90 degrees: 100 - 90 = 10, and
    // the next line goes back the same way.
    EXPECT_FLOAT_EQ(arm->SkeletonToLocalRotation(100), 10.0f);
    EXPECT_FLOAT_EQ(arm->LocalToSkeletonRotation(10), 100.0f);

    // A collapsed parent cannot be inverted: defined zeros, never NaN.
    arm->SetScaleX(0);
    // With x scale 0 on the arm, converting to its local space would divide by zero, and a NaN
    // stored in hand would spread to whatever is computed from it.
    hand->SetSkeletonPosition({9, 9});
    EXPECT_FALSE(std::isnan(hand->GetX()));
    EXPECT_FALSE(std::isnan(hand->GetY()));
}

// --------------------------------------------------------------- Attachments

TEST(SkeletonAttachment, CloneWithSpriteRecordsTheBinding) {
    Skeleton skeleton(Barista());
    auto cup = skeleton.GetAttachment("hand_item", "cup");
    // The arguments are sprite, width, height, pivot x, pivot y, material and the premultiplied
    // flag, in the order the binding is checked below. The differing pivot values 0.5 and 0.25
    // would reveal swapped axes.
    auto clone = cup->CloneWithSprite("cup_gold", 12, 10, 0.5f, 0.25f, "sprites", true);
    ASSERT_TRUE(clone->GetSpriteBinding());
    const SpriteBinding& binding = *clone->GetSpriteBinding();
    EXPECT_EQ(binding.sprite, "cup_gold");
    EXPECT_EQ(binding.width, 12.0f);
    EXPECT_EQ(binding.height, 10.0f);
    EXPECT_EQ(binding.pivot, Vector2(0.5f, 0.25f));
    EXPECT_EQ(binding.material, "sprites");
    EXPECT_TRUE(binding.premultipliedAlpha);
    EXPECT_EQ(clone->GetSprite(), "cup_gold");
    EXPECT_EQ(clone->GetColor(), cup->GetColor());
    EXPECT_FALSE(clone->IsMesh());
    // A region has no geometry to share, so its clone links to nothing; a mesh clone, further
    // down, keeps the source's mesh and records where it came from.
    EXPECT_EQ(clone->GetLinkedParent(), nullptr);
    EXPECT_EQ(cup->GetSprite(), "cup");  // the shared original is untouched
    EXPECT_FALSE(cup->GetSpriteBinding());

    auto apron = skeleton.GetAttachment("apron", "apron");
    auto linked = apron->CloneWithSprite("apron_gold", 30, 30, 0, 0, "sprites", false);
    EXPECT_TRUE(linked->IsMesh());
    EXPECT_EQ(linked->GetLinkedParent(), apron);
    EXPECT_EQ(linked->GetMesh(), apron->GetMesh());
    auto relinked = linked->CloneWithSprite("apron_silver", 30, 30, 0, 0, "sprites", false);
    EXPECT_EQ(relinked->GetLinkedParent(), apron);  // links to the geometry's owner, not a chain
}

TEST(SkeletonAttachment, DrawWalkFollowsSlotOrderWithColours) {
    Skeleton skeleton(Barista());
    skeleton.SetAttachment("hand_item", "cup");
    skeleton.FindSlot("body")->SetColor(Color(0.5f, 0.5f, 0.5f, 1));
    std::vector<std::string> order;
    // A failed ASSERT inside this callback leaves only the callback, so the walk goes on with the
    // next slot.
    skeleton.ForEachDrawSlot([&](const DrawSlot& draw) {
        order.push_back(draw.slot.GetName());
        if (draw.slot.GetName() == "hand_item") {
            ASSERT_TRUE(draw.attachment);
            // This is the cup's own colour, while body below shows the colour set on its slot, so
            // the draw colour has to take both into account.
            EXPECT_EQ(draw.color, Color(1, 0, 0, 128.0f / 255.0f));
        } else if (draw.slot.GetName() == "body") {
            EXPECT_EQ(draw.color, Color(0.5f, 0.5f, 0.5f, 1));
        } else if (draw.slot.GetName() == "apron") {
            ASSERT_TRUE(draw.attachment);
            EXPECT_TRUE(draw.attachment->IsMesh());
            EXPECT_TRUE(draw.slot.IsMesh());
        } else if (draw.slot.GetName() == "face") {
            // Empty slots are visited as well, with a null attachment, so a callback has to check
            // before it uses one.
            EXPECT_EQ(draw.attachment, nullptr);
        }
    });
    EXPECT_EQ(order, (std::vector<std::string>{"body", "apron", "face", "hat", "hand_item"}));
}

// ----------------------------------------------------------------- Animation

TEST(SkeletonAnimation, UnknownNamesAndTracksThrow) {
    Skeleton skeleton(Timing());
    SkeletonAnimationState& state = skeleton.GetState();
    EXPECT_TRUE(state.HasAnimation("one"));
    EXPECT_FALSE(state.HasAnimation("dance"));
    EXPECT_THROW(state.SetAnimation(0, "dance", true), SkeletonError);
    EXPECT_THROW(state.AddAnimation(0, "dance", false, 0), SkeletonError);
    EXPECT_THROW(state.SetAnimation(-1, "one", true), SkeletonError);
    // kMaxTracks is one past the last valid index: tracks run from 0 to kMaxTracks - 1.
    EXPECT_THROW(state.SetAnimation(SkeletonAnimationState::kMaxTracks, "one", true), SkeletonError);
    // Asking for the name on a track with nothing playing does not throw, unlike the calls that
    // start an animation.
    EXPECT_EQ(state.GetCurrentAnimationName(0), "");
    EXPECT_EQ(state.GetCurrentAnimationName(99), "");
}

TEST(SkeletonAnimation, QueuedEntryTakesOverWhenTheCurrentCompletes) {
    struct Case {
        const char* label;
        bool loop;        // "one" (1 s) loops?
        float queueAt;    // play this long before queueing "half"
        float delay;
        float switchAt;   // when "half" takes over
    };
    // The switch comes at the first end of "one" not yet passed, plus the delay. Queued at 1.25 in
    // a loop, that end is 2.0. Queued at 1.5 after a single run, the end at 1.0 is already past,
    // so the switch is due at once.
    const Case cases[] = {
        {"once", false, 0.25f, 0, 1.0f},
        {"once, delayed", false, 0.25f, 0.5f, 1.5f},
        {"once, queued after it finished", false, 1.5f, 0, 1.5f},
        {"looping, first loop", true, 0.25f, 0, 1.0f},
        {"looping, later loop", true, 1.25f, 0, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Skeleton skeleton(Timing());
        SkeletonAnimationState& state = skeleton.GetState();
        EventLog log(state);
        state.SetAnimation(0, "one", c.loop);
        skeleton.Update(c.queueAt);
        auto queued = state.AddAnimation(0, "half", true, c.delay);
        // Queueing alone changes nothing, even when the current entry has finished; the takeover
        // happens during an update.
        EXPECT_EQ(state.GetCurrentAnimationName(0), "one");

        // Play up to just before the switch (if it is still ahead).
        const float before = std::max(c.switchAt - c.queueAt - 0.125f, 0.0f);
        // For "once" the step is 1.0 - 0.25 - 0.125 = 0.625, which stops at 0.875, an eighth of a
        // second before the switch. When the switch is already due the clamp gives 0 and this part
        // is skipped.
        if (before > 0.0f) {
            skeleton.Update(before);
            EXPECT_EQ(state.GetCurrentAnimationName(0), "one");
            EXPECT_FALSE(queued->IsStarted());
        }

        skeleton.Update(0.25f);  // crosses the switch; the rest of the frame carries over
        EXPECT_EQ(state.GetCurrentAnimationName(0), "half");
        EXPECT_EQ(state.GetCurrent(0), queued);
        EXPECT_TRUE(queued->IsStarted());
        // Time left over after the switch goes to the new entry. For "once": 0.25 + 0.625 + 0.25 -
        // 1.0 = 0.125.
        EXPECT_FLOAT_EQ(queued->GetTrackTime(), c.queueAt + before + 0.25f - c.switchAt);
        const auto events = log.Take();
        ASSERT_GE(events.size(), 3u);
        // Only the tail is compared, as a looping "one" may have completed several times before.
        // "half" has run for 0.25 s at most, too short for a completion of its own to follow
        // start:half.
        EXPECT_EQ(std::vector<std::string>(events.end() - 3, events.end()),
                  (std::vector<std::string>{"complete:one", "end:one", "start:half"}));
    }
}

TEST(SkeletonAnimation, CompletionFiresAtEveryEndIncludingEachLoop) {
    Skeleton skeleton(Timing());
    SkeletonAnimationState& state = skeleton.GetState();
    int stateCompletions = 0, entryCompletions = 0;
    state.Complete.Add([&](const TrackEntry&) { ++stateCompletions; });
    auto entry = state.SetAnimation(0, "half", true);
    // Listeners can sit on the state, for every entry, or on one entry. The loop count is already
    // raised when they run, so the first call sees 1.
    entry->Complete.Add([&](const TrackEntry& e) {
        ++entryCompletions;
        EXPECT_EQ(e.GetCompletedLoops(), entryCompletions);
    });

    // Four steps of 0.25 make 1.0 s, which is two full runs of the 0.5 s loop.
    for (int i = 0; i < 4; ++i) skeleton.Update(0.25f);
    EXPECT_EQ(entryCompletions, 2);
    EXPECT_EQ(stateCompletions, 2);
    skeleton.Update(1.6f);  // 1.0 -> 2.6 crosses 1.5, 2.0 and 2.5
    EXPECT_EQ(entryCompletions, 5);
    EXPECT_EQ(stateCompletions, 5);

    // The entry listener stays with the replaced entry, so only the state's counter goes on. "one"
    // ends once, in the step from 0.75 to 1.25; the 3 s after that add nothing because it does not
    // loop.
    auto once = state.SetAnimation(0, "one", false);
    skeleton.Update(0.75f);
    skeleton.Update(0.5f);
    skeleton.Update(3.0f);
    EXPECT_EQ(once->GetCompletedLoops(), 1);
    EXPECT_EQ(stateCompletions, 6);
    EXPECT_EQ(state.GetCurrentAnimationName(0), "one");  // a finished entry holds its last pose
}

TEST(SkeletonAnimation, TimeScaleZeroFreezes) {
    Skeleton skeleton(Timing());
    SkeletonAnimationState& state = skeleton.GetState();
    EventLog log(state);
    auto entry = state.SetAnimation(0, "half", true);
    state.SetTimeScale(0);
    // With no time passing the entry does not even start, so its Start event waits until the clock
    // runs again.
    skeleton.Update(10);
    EXPECT_FALSE(entry->IsStarted());
    EXPECT_EQ(entry->GetTrackTime(), 0.0f);
    EXPECT_TRUE(log.Take().empty());

    state.SetTimeScale(1);
    entry->SetTimeScale(0.5f);
    skeleton.Update(0.5f);
    // State and entry scales both apply: 0.5 s at 1 times 0.5 is 0.25 s of track time.
    EXPECT_FLOAT_EQ(entry->GetTrackTime(), 0.25f);
    entry->SetTimeScale(0);
    skeleton.Update(0.5f);
    EXPECT_FLOAT_EQ(entry->GetTrackTime(), 0.25f);
    EXPECT_EQ(log.Take(), std::vector<std::string>{"start:half"});

    SinkCapture sink;
    // A negative scale is stored as 0 and reported, not thrown, so time never runs backwards.
    state.SetTimeScale(-2);
    EXPECT_EQ(state.GetTimeScale(), 0.0f);
    EXPECT_EQ(sink.messages.size(), 1u);
}

TEST(SkeletonAnimation, ListenersMayChangeOrClearTheTrackDuringTheirEvent) {
    Skeleton skeleton(Timing());
    SkeletonAnimationState& state = skeleton.GetState();
    EventLog log(state);
    state.Complete.Add([&](const TrackEntry& e) {
        if (e.GetAnimationName() == "one") state.SetAnimation(0, "half", true);
    });
    state.SetAnimation(0, "one", false);
    state.AddAnimation(0, "zero", false, 0);  // dropped by the listener's SetAnimation
    skeleton.Update(1.0f);
    EXPECT_EQ(state.GetCurrentAnimationName(0), "half");
    // The log's listener was added first, so complete:one is recorded before the test's listener
    // swaps the animation. The swap ends "one" at once, drops the queued "zero" without any event,
    // and start:half comes only with the next update.
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"start:one", "complete:one", "end:one"}));
    skeleton.Update(0.5f);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"start:half", "complete:half"}));

    // An entry listener that clears every track and removes itself.
    auto entry = state.GetCurrent(0);
    // The handle exists only after Add returns, so it is declared first and captured by reference.
    // The local shared pointer keeps the entry alive when ClearTracks lets go of it in the middle
    // of its own event.
    TrackEvent::Handle handle = 0;
    handle = entry->Complete.Add([&](const TrackEntry&) {
        state.ClearTracks();
        entry->Complete.Remove(handle);
    });
    skeleton.Update(0.5f);
    EXPECT_EQ(state.GetCurrent(0), nullptr);
    // Entry listeners run before the state's. ClearTracks therefore fires end:half from inside the
    // entry's Complete, and the state's listeners still hear of that completion afterwards, which
    // gives this order.
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"end:half", "complete:half"}));
    EXPECT_TRUE(entry->IsEnded());
    skeleton.Update(0.5f);
    EXPECT_TRUE(log.Take().empty());
}

TEST(SkeletonAnimation, ThrowingListenerIsReportedAndOthersStillRun) {
    SinkCapture sink;
    Skeleton skeleton(Timing());
    SkeletonAnimationState& state = skeleton.GetState();
    int after = 0;
    state.Complete.Add([](const TrackEntry&) { throw std::runtime_error("boom"); });
    state.Complete.Add([&](const TrackEntry&) { ++after; });
    auto entry = state.SetAnimation(0, "half", true);
    // Going to 0.75 crosses the end at 0.5 once, so one exception makes one report. The second
    // listener still runs and the track time arrives in full, so the exception does not cut the
    // update short.
    skeleton.Update(0.75f);
    EXPECT_EQ(after, 1);
    EXPECT_FLOAT_EQ(entry->GetTrackTime(), 0.75f);
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_THAT(sink.messages[0], HasSubstr("boom"));
    EXPECT_THAT(sink.messages[0], HasSubstr("half"));
}

TEST(SkeletonAnimation, ListenerMayDestroyTheSkeleton) {
    auto skeleton = std::make_unique<Skeleton>(Timing());
    Skeleton* raw = skeleton.get();
    std::shared_ptr<const TrackEntry> seen;
    // Destroys the skeleton, its state and the listener list while that list is being called.
    // Update has to notice this when the call returns and leave without touching its members, or
    // the second listener and the remaining completions would run on freed memory.
    raw->GetState().Complete.Add([&](const TrackEntry&) { skeleton.reset(); });
    raw->GetState().Complete.Add([&](const TrackEntry&) { ADD_FAILURE() << "listener of a destroyed state ran"; });
    seen = raw->GetState().SetAnimation(0, "half", true);
    raw->Update(2.0f);  // would fire four completions
    EXPECT_EQ(skeleton, nullptr);
    EXPECT_EQ(seen->GetAnimationName(), "half");  // entries outlive their state
}

TEST(SkeletonAnimation, ApplyPosesKeyedBonesAndSlots) {
    Skeleton skeleton(Barista());
    SkeletonAnimationState& state = skeleton.GetState();
    Bone* hips = skeleton.FindBone("hips");
    Bone* arm = skeleton.FindBone("arm");
    Bone* torso = skeleton.FindBone("torso");

    state.SetAnimation(0, "serve", false);
    skeleton.Update(0.125f);
    // 0.125 s is a quarter of the 0.5 s clip, and 1 is a quarter of the 4 that hips reaches at the
    // end.
    EXPECT_FLOAT_EQ(hips->GetX(), 1.0f);          // translate adds to setup x = 0
    EXPECT_FLOAT_EQ(hips->GetY(), 10.0f - 0.5f);  // and setup y = 10
    EXPECT_FLOAT_EQ(arm->GetScaleX(), 2.0f);      // held before the only key
    EXPECT_EQ(SpriteOf(skeleton, "hand_item"), "cup");
    skeleton.Update(0.125f);
    // Attachment keys switch in steps and are not blended: the cup shows at 0.125 s, the tray from
    // 0.25 s.
    EXPECT_EQ(SpriteOf(skeleton, "hand_item"), "tray");
    skeleton.Update(1.0f);
    EXPECT_FLOAT_EQ(hips->GetX(), 4.0f);  // clamped to the end
    EXPECT_EQ(SpriteOf(skeleton, "hand_item"), "<none>");
    EXPECT_FLOAT_EQ(torso->GetRotation(), 90.0f);  // not keyed by serve

    state.SetAnimation(0, "idle", true);
    skeleton.Update(1.5f);  // 0.5 into the second loop
    // The keyed angle is added to the setup rotation of 90, so 100 is an offset of 10 in the
    // middle of the loop, and 95 a quarter second later is halfway back.
    EXPECT_FLOAT_EQ(torso->GetRotation(), 100.0f);
    skeleton.Update(0.25f);
    EXPECT_FLOAT_EQ(torso->GetRotation(), 95.0f);
    EXPECT_FLOAT_EQ(arm->GetSkeletonRotation(), 95.0f);  // children follow the keyed parent
}

// ----------------------------------------------------------------- Lifecycle

TEST(SkeletonLifecycle, ReinitializeAndSetDataClearSkinPoseAndState) {
    Skeleton skeleton(Barista());
    int completions = 0;
    // Added before both resets, to show at the end which listeners are still there. The quarter
    // second of "idle" played below is too short to complete, so the count is still 0 by then.
    skeleton.GetState().Complete.Add([&](const TrackEntry&) { ++completions; });
    skeleton.SetSkin("blue");
    skeleton.FindBone("hips")->SetX(30);
    skeleton.FindSlot("hat")->SetColor(Color::black());
    skeleton.GetState().SetAnimation(0, "idle", true);
    skeleton.Update(0.25f);

    skeleton.Reinitialize();
    EXPECT_EQ(skeleton.GetSkin(), nullptr);
    // Bones and slots are looked up again after each reset instead of being kept as pointers from
    // before it.
    EXPECT_EQ(skeleton.FindBone("hips")->GetX(), 0.0f);
    EXPECT_EQ(skeleton.FindSlot("hat")->GetColor(), Color(1, 0.5f, 0.25f, 1));
    EXPECT_EQ(SpriteOf(skeleton, "face"), "<none>");
    EXPECT_EQ(skeleton.GetState().GetCurrentAnimationName(0), "");

    skeleton.SetData(Timing());
    // Comparing addresses works because Timing() returns the same object on each call.
    EXPECT_EQ(&skeleton.GetData(), Timing().get());
    EXPECT_EQ(skeleton.GetBones().size(), 2u);
    EXPECT_EQ(skeleton.FindBone("hips"), nullptr);
    // The state now knows only the new data's animations, so a name from the old data is refused.
    EXPECT_THROW(skeleton.GetState().SetAnimation(0, "idle", true), SkeletonError);
    skeleton.GetState().SetAnimation(0, "half", true);
    skeleton.Update(0.5f);
    EXPECT_EQ(completions, 1);  // state listeners survive re-initialising
}

// Null data is reported once and leaves a skeleton without bones or slots. Calls that name
// something in it throw as for any unknown name, while updating and walking the draw slots simply
// do nothing.
TEST(SkeletonLifecycle, MissingDataFallsBackToAnEmptySkeleton) {
    SinkCapture sink;
    Skeleton skeleton(nullptr);
    EXPECT_EQ(sink.messages.size(), 1u);
    EXPECT_TRUE(skeleton.GetBones().empty());
    EXPECT_EQ(skeleton.GetRootBone(), nullptr);
    EXPECT_THROW(skeleton.SetAttachment("hat", "hat"), SkeletonError);
    EXPECT_THROW(skeleton.GetState().SetAnimation(0, "idle", true), SkeletonError);
    skeleton.Update(0.1f);
    int visited = 0;
    skeleton.ForEachDrawSlot([&](const DrawSlot&) { ++visited; });
    EXPECT_EQ(visited, 0);
}

}  // namespace
}  // namespace engine
