// Skeleton components driven as the game drives them: scenes declared as
// JSON, skeleton data found by name under tests/data/Skeletons, frames
// stepped through the harness.
//
// waiter.json: body bone at (0, 100); arm bone at (50, 100) in skeleton
// space, turned 90 degrees. "walk" (0.5 s) moves the body 10 along x,
// "wave" (0.25 s) turns the arm a further 90 degrees.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/harness.h"
#include "engine/skeleton/skeleton_component.h"
#include "engine/ui/ui.h"
#include "engine/world/world.h"
#include "tests/support/near.h"
#include "tests/support/scene_decl.h"
#include "tests/support/test_support.h"

using namespace engine;
using namespace testing_support;

namespace {

// Transform keys left out of the object are simply absent from the scene, so each test spells out
// just the placement it depends on; components and children default to empty arrays.
Json Obj(const std::string& name, Json transform, Json comps = Json::array(), Json children = Json::array()) {
    return Json{{"name", name}, {"transform", std::move(transform)}, {"components", std::move(comps)},
                {"children", std::move(children)}};
}
// Adds the data name only when the caller gave none, so Waiter({{"timeScale", 2}}) declares both
// timeScale 2 and skeletonData "waiter". The argument is taken by value, so filling it in never
// touches the caller's object.
Json Waiter(Json fields = Json::object()) {
    if (!fields.contains("skeletonData")) fields["skeletonData"] = "waiter";
    return fields;
}

// A drawing layer that only reads centre, size, rotation and flips must
// land on the same corners the quad reports.
void ExpectFlagsMatchCorners(const SkeletonQuad& q, const std::string& what) {
    // Quad rotation is in degrees, while cos and sin take radians.
    const float rad = q.rotation * 3.14159265f / 180.0f;
    const float c = std::cos(rad), s = std::sin(rad);
    // The flip is applied in the sprite's own axes, before the turn; the other order gives
    // different corners. For a 0.2 x 0.1 quad at (1.5, 3.1) turned 90 degrees, corner(-1, -1)
    // starts as (-0.1, -0.05), turns into (0.05, -0.1) and lands on (1.55, 3.0).
    auto corner = [&](float sx, float sy) {
        float x = sx * q.size.x * 0.5f * (q.flipX ? -1.0f : 1.0f);
        float y = sy * q.size.y * 0.5f * (q.flipY ? -1.0f : 1.0f);
        return Vector2{q.centre.x + c * x - s * y, q.centre.y + s * x + c * y};
    };
    // Corner order is part of the contract: bottom-left, top-left, top-right, bottom-right, as
    // seen before flips and rotation. Comparing index by index means a quad with the right outline
    // but a different starting corner or winding still fails.
    const Vector2 expected[4] = {corner(-1, -1), corner(-1, 1), corner(1, 1), corner(1, -1)};
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(Near(Vector2{q.corners[i].x, q.corners[i].y}, expected[i], 1e-4f))
            << what + " corner " + std::to_string(i);
}

// Returns a pointer into the caller's vector, so keep that vector alive and unchanged while using
// it, and never pass a temporary. Null means that no quad belongs to the slot, as happens for a
// slot with nothing to draw.
const SkeletonQuad* QuadOf(const std::vector<SkeletonQuad>& quads, const std::string& slot) {
    for (const auto& q : quads)
        if (q.slot->GetName() == slot) return &q;
    return nullptr;
}

// Records state events as "kind:animation".
struct Events {
    // The listeners capture this, so the recorder must stay at one address and outlive any event
    // the state may still raise. Copying or moving it would leave the listeners writing to the old
    // object.
    explicit Events(SkeletonAnimationState& state) {
        state.Start.Add([this](const TrackEntry& e) { log.push_back("start:" + e.GetAnimationName()); });
        state.Complete.Add([this](const TrackEntry& e) { log.push_back("complete:" + e.GetAnimationName()); });
        state.End.Add([this](const TrackEntry& e) { log.push_back("end:" + e.GetAnimationName()); });
    }
    std::vector<std::string> log;
};

// The expected poses count frames from zero: eight steps must put "walk" at exactly 0.2 s. Loading
// a scene therefore must not use up any animation time of its own.
class SkeletonComponentTest : public SceneTest {
protected:
    SkeletonComponentTest() : SceneTest("Skeletons", AfterLoad::Stay) {}
    // World and Ui dereference h, so the harness has to exist before any test body runs; gtest
    // calls SetUp ahead of each one.
    void SetUp() override { h = std::make_unique<Harness>(testing_support::Options()); }
    // Gives null both when the path finds no object and when the object lacks the component. Tests
    // that expect a component should assert on the result before using it.
    SkeletonAnimation* World(const std::string& path) {
        GameObject* go = h->Find(path);
        return go ? go->GetComponent<SkeletonAnimation>() : nullptr;
    }
    SkeletonGraphic* Ui(const std::string& path) {
        GameObject* go = h->Find(path);
        return go ? go->GetComponent<SkeletonGraphic>() : nullptr;
    }
};

// The subclasses add nothing to the fixture. They give each group its own suite name, so a gtest
// filter can run one group alone.
class SkeletonComponentPlayback : public SkeletonComponentTest {};
class SkeletonComponentClone : public SkeletonComponentTest {};
class SkeletonComponentSpace : public SkeletonComponentTest {};
class SkeletonComponentData : public SkeletonComponentTest {};
class SkeletonComponentDraw : public SkeletonComponentTest {};

}  // namespace

// ---- playback ------------------------------------------------------------------------

TEST_F(SkeletonComponentPlayback, BothVariantsLoadByNameAndPlayTheQueueAsFramesStep) {
    // The same declaration goes through the world component and the UI component, so a difference
    // between the two shows up as a failure of one trace below. startingLoop is left out because a
    // queued animation needs "walk" to come to an end.
    Load(Json::array({Obj("Waiter", Json::object(),
                          Json::array({Comp("SkeletonAnimation", Waiter({{"startingAnimation", "walk"}}))})),
                      CanvasNode(Json::array({UiNode("Portrait", {{"sizeDelta", {200, 300}}},
                                                     Json::array({Comp("SkeletonGraphic", Waiter({{"startingAnimation", "walk"}}))}))}))}));
    SkeletonAnimation* world = World("Waiter");
    SkeletonGraphic* ui = Ui("Canvas/Portrait");
    ASSERT_NE(world, nullptr);
    ASSERT_NE(ui, nullptr);
    // SkeletonHostOf has to find either variant through the shared base type, which lets calling
    // code work without knowing which one an object carries.
    EXPECT_EQ(SkeletonHostOf(h->Find("Waiter")), static_cast<SkeletonHost*>(world));
    EXPECT_EQ(SkeletonHostOf(h->Find("Canvas/Portrait")), static_cast<SkeletonHost*>(ui));
    EXPECT_EQ(h->Field("Waiter", "SkeletonAnimation.skeletonData"), Json("waiter"));

    // One data per engine, shared; one skeleton per component.
    ASSERT_TRUE(world->hasSkeletonData());
    // These compare pointers, not contents: both components and a later lookup by name must yield
    // the very same data object, while each component poses a skeleton of its own.
    EXPECT_EQ(world->skeletonData(), ui->skeletonData());
    EXPECT_EQ(world->skeletonData(), SkeletonAssets::Load("waiter"));
    EXPECT_NE(&world->skeleton(), &ui->skeleton());

    SkeletonHost* hosts[] = {world, ui};
    // Each recorder is held by unique_ptr because its listeners keep its address; storing Events
    // directly in the vector would move them when it grows.
    std::vector<std::unique_ptr<Events>> events;
    for (SkeletonHost* host : hosts) {
        EXPECT_EQ(host->state().GetCurrentAnimationName(0), "walk");
        // Listening begins after loading, yet "start:walk" is expected in the log below. The start
        // event must therefore be delivered while frames step, not while the component is being
        // built.
        events.push_back(std::make_unique<Events>(host->state()));
        // With a delay of zero the queued entry waits for the current one to finish, rather than
        // cutting in at once.
        host->state().AddAnimation(0, "wave", false, 0.0f);
    }

    h->Step(8);  // 0.2 s into walk
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i == 0 ? "world" : "ui");
        // Walk covers 10 units in 0.5 s, so 0.2 s gives 0.2 / 0.5 * 10 = 4.
        EXPECT_NEAR(hosts[i]->skeleton().FindBone("body")->GetX(), 4.0f, 1e-3f);
        EXPECT_EQ(events[i]->log, std::vector<std::string>{"start:walk"});
    }

    // Walk ends at 0.5 s, twenty frames in; wave takes over then.
    h->Step(11);
    // Nineteen frames of 0.025 s make 0.475 s, just short of the end.
    EXPECT_EQ(world->state().GetCurrentAnimationName(0), "walk");
    // Two frames, not one, take the total to 0.525 s. Frame twenty falls right on the 0.5 s
    // boundary, where float rounding could decide either way.
    h->Step(2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i == 0 ? "world" : "ui");
        EXPECT_EQ(hosts[i]->state().GetCurrentAnimationName(0), "wave");
        // The order matters to listeners: the old animation completes and ends before the new one
        // starts. Wave has run for about one frame here, so its own completion must not be in the
        // log yet.
        EXPECT_EQ(events[i]->log, (std::vector<std::string>{"start:walk", "complete:walk", "end:walk", "start:wave"}));
    }
    // Wave holds its last pose once done: arm at setup 90 plus 90.
    h->Step(12);
    // Wave has had about 0.325 s by now, past its 0.25 s length. As it does not loop, the arm has
    // to stay at the final key and not return to the setup angle.
    EXPECT_NEAR(world->skeleton().FindBone("arm")->GetRotation(), 180.0f, 1e-3f);
    EXPECT_NEAR(ui->skeleton().FindBone("arm")->GetRotation(), 180.0f, 1e-3f);
}

TEST_F(SkeletonComponentPlayback, TimeScaleZeroFreezesAndPlaybackFollowsEngineFrameTime) {
    Load(Json::array({Obj("Frozen", Json::object(),
                          Json::array({Comp("SkeletonAnimation",
                                            Waiter({{"startingAnimation", "walk"}, {"startingLoop", true}, {"timeScale", 0}}))})),
                      CanvasNode(Json::array({UiNode("Fast", {{"sizeDelta", {200, 300}}},
                                                     Json::array({Comp("SkeletonGraphic",
                                                                       Waiter({{"startingAnimation", "walk"},
                                                                               {"startingLoop", true},
                                                                               {"timeScale", 2}}))}))}))}));
    SkeletonAnimation* frozen = World("Frozen");
    SkeletonGraphic* fast = Ui("Canvas/Fast");
    Events frozenEvents(frozen->state());

    h->Step(8);
    // Exact comparison is intended: at time scale zero nothing is added to the track, so no
    // rounding can creep in.
    EXPECT_EQ(frozen->skeleton().FindBone("body")->GetX(), 0.0f);
    EXPECT_EQ(frozen->state().GetCurrent(0)->GetTrackTime(), 0.0f);
    // The start event waits too. With no time passing, the animation counts as not yet started
    // even after eight frames.
    EXPECT_TRUE(frozenEvents.log.empty());
    // Code moving a bone in between is overridden only where the animation keys it.
    frozen->skeleton().FindBone("arm")->SetRotation(10.0f);
    h->Step(1);
    EXPECT_EQ(frozen->skeleton().FindBone("arm")->GetRotation(), 10.0f);
    // Nine frames are 0.225 s, doubled to 0.45 s, so the body is at 9. That is still inside the
    // first 0.5 s loop, so no wrap enters the sum.
    EXPECT_NEAR(fast->skeleton().FindBone("body")->GetX(), 2.0f * 0.225f / 0.5f * 10.0f, 1e-3f);

    frozen->SetTimeScale(1.0f);
    h->Step(4);
    // Four frames from a standing start give 0.1 / 0.5 * 10 = 2. The nine frozen frames are not
    // made up afterwards.
    EXPECT_NEAR(frozen->skeleton().FindBone("body")->GetX(), 2.0f, 1e-3f);
    EXPECT_EQ(frozenEvents.log, std::vector<std::string>{"start:walk"});

    // Engine time runs slower: so does the skeleton.
    Time::SetTimeScale(0.5f);
    h->Step(4);
    // Engine and component time scales multiply: four frames at half speed add 0.05 s, which moves
    // the body from 2 to 3.
    EXPECT_NEAR(frozen->skeleton().FindBone("body")->GetX(), 3.0f, 1e-3f);

    // A negative scale is refused with a log message, and the value from before the call stays in
    // force.
    frozen->SetTimeScale(-1.0f);
    EXPECT_EQ(frozen->timeScale(), 1.0f);
    EXPECT_TRUE(h->LogContains("time scale -1"));
}

// Scripts read what a skeleton plays through the "animation" field: track 0
// only, "" when it is empty, never settable from a scene and never copied.
TEST_F(SkeletonComponentPlayback, AnimationFieldReadsTrackZeroAndIgnoresWrites) {
    // Both objects declare the read-only field. On the first it contradicts startingAnimation and
    // must lose; on the second it stands alone and must not start anything.
    Load(Json::array(
        {Obj("Waiter", Json::object(),
             Json::array({Comp("SkeletonAnimation", Waiter({{"startingAnimation", "walk"}, {"animation", "wave"}}))})),
         CanvasNode(Json::array({UiNode("Portrait", {{"sizeDelta", {200, 300}}},
                                        Json::array({Comp("SkeletonGraphic", Waiter({{"animation", "walk"}}))}))}))}));
    SkeletonAnimation* world = World("Waiter");
    SkeletonGraphic* ui = Ui("Canvas/Portrait");
    ASSERT_NE(world, nullptr);
    ASSERT_NE(ui, nullptr);
    // Reads through the harness by field name, the route a script takes, rather than through the
    // C++ accessor used for the copy at the end.
    auto shown = [&](const std::string& path, const std::string& type) { return h->Field(path, type + ".animation"); };
    EXPECT_EQ(shown("Waiter", "SkeletonAnimation"), Json("walk"));
    EXPECT_EQ(shown("Canvas/Portrait", "SkeletonGraphic"), Json(""));

    // A queued animation shows once it takes over, not before.
    world->state().AddAnimation(0, "wave", false, 0.0f);
    // Nineteen frames leave walk at 0.475 s of 0.5 s, so the queued wave must not be reported yet;
    // two more carry it over the boundary.
    h->Step(19);
    EXPECT_EQ(shown("Waiter", "SkeletonAnimation"), Json("walk"));
    h->Step(2);
    EXPECT_EQ(shown("Waiter", "SkeletonAnimation"), Json("wave"));

    // Set by code: shown at once. Other tracks do not count.
    ui->state().SetAnimation(0, "wave", true);
    EXPECT_EQ(shown("Canvas/Portrait", "SkeletonGraphic"), Json("wave"));
    // Clearing track 0 while track 1 is given an animation tells "nothing on track 0" apart from
    // "nothing playing at all". The field has to stay empty through the next frame as well.
    ui->state().ClearTrack(0);
    ui->state().SetAnimation(1, "walk", true);
    h->Step(1);
    EXPECT_EQ(shown("Canvas/Portrait", "SkeletonGraphic"), Json(""));

    // A copy plays its own starting animation, whatever the source shows.
    SkeletonAnimation* copy = Instantiate(world);
    ASSERT_NE(copy, nullptr);
    // The source has moved on to wave by now, so this can hold only if the copy starts from the
    // declared fields and not from the source's running state.
    EXPECT_EQ(copy->currentAnimation(), "walk");
    EXPECT_EQ(world->currentAnimation(), "wave");
}

// ---- clones ---------------------------------------------------------------------------

TEST_F(SkeletonComponentClone, CopyKeepsDeclaredFieldsAndBuildsItsOwnSkeleton) {
    // Each declared value is chosen to stand out, so a field that is dropped while copying is seen
    // as a mismatch.
    Load(Json::array({Obj("Waiter", Json::object(),
                          Json::array({Comp("SkeletonAnimation", Waiter({{"initialSkin", "blue"},
                                                                         {"startingAnimation", "walk"},
                                                                         {"startingLoop", true},
                                                                         {"timeScale", 1.5},
                                                                         {"color", {1, 0, 0, 1}},
                                                                         {"skeletonScale", 0.02},
                                                                         {"sortingOrder", 3}}))})),
                      CanvasNode(Json::array({UiNode("Portrait", {{"sizeDelta", {200, 300}}},
                                                     Json::array({Comp("SkeletonGraphic", Waiter({{"initialSkin", "blue"},
                                                                                                 {"color", {0, 1, 0, 1}}}))}))}))}));
    SkeletonAnimation* source = World("Waiter");
    h->Step(4);
    // Runtime changes on the source: none of them belong to a copy.
    source->skeleton().SetSkin(nullptr);
    source->skeleton().FindBone("arm")->SetRotation(45.0f);
    const float sourceBodyX = source->skeleton().FindBone("body")->GetX();
    // Guards the check further down that the copy's body is at x 0. Had the source never moved,
    // that check would pass even if the pose had been copied.
    ASSERT_GT(sourceBodyX, 0.0f);

    // The source now has no skin, a hand-turned arm and a walk in progress. The copy must show
    // none of the three.
    SkeletonAnimation* copy = Instantiate(source);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, source);
    EXPECT_EQ(copy->initialSkin(), "blue");
    EXPECT_EQ(copy->startingAnimation(), "walk");
    EXPECT_TRUE(copy->startingLoop());
    EXPECT_EQ(copy->timeScale(), 1.5f);
    EXPECT_EQ(copy->color(), Color(1, 0, 0, 1));
    EXPECT_EQ(copy->skeletonScale(), 0.02f);
    EXPECT_EQ(copy->sortingOrder(), 3);
    EXPECT_EQ(copy->skeletonData(), source->skeletonData());

    EXPECT_NE(&copy->skeleton(), &source->skeleton());
    EXPECT_NE(copy->skeleton().GetSkin(), nullptr);
    EXPECT_EQ(copy->skeleton().GetSkin()->GetName(), "blue");
    // The blue skin supplies its own attachment for the body slot, so the sprite name proves that
    // the skin was applied and not merely recorded.
    EXPECT_EQ(copy->skeleton().FindSlot("body")->GetAttachment()->GetSprite(), "waiter_body_blue");
    EXPECT_EQ(copy->skeleton().FindBone("arm")->GetRotation(), 90.0f);
    // The copy has not seen a frame yet, so its walk is at time zero and the body is still at its
    // setup x.
    EXPECT_EQ(copy->skeleton().FindBone("body")->GetX(), 0.0f);
    // Track entries hold playback time, so sharing one would make both skeletons advance together.
    EXPECT_NE(copy->state().GetCurrent(0), source->state().GetCurrent(0));

    // Posing either afterwards leaves the other alone.
    copy->skeleton().FindBone("arm")->SetRotation(-30.0f);
    copy->skeleton().SetSkin(nullptr);
    source->skeleton().SetSkin("blue");
    EXPECT_EQ(source->skeleton().FindBone("arm")->GetRotation(), 45.0f);
    EXPECT_EQ(copy->skeleton().GetSkin(), nullptr);
    h->Step(2);
    // The copy has had two frames and the source six in all, both at 1.5 speed: 0.075 s gives 1.5
    // and 0.225 s gives 4.5. The gap shows that each keeps its own clock.
    EXPECT_NEAR(copy->skeleton().FindBone("body")->GetX(), 1.5f * 0.05f / 0.5f * 10.0f, 1e-3f);
    EXPECT_NEAR(source->skeleton().FindBone("body")->GetX(), 1.5f * 0.15f / 0.5f * 10.0f, 1e-3f);

    SkeletonGraphic* uiSource = Ui("Canvas/Portrait");
    // The source's parent is passed along so that the copy, too, sits under the canvas.
    SkeletonGraphic* uiCopy = Instantiate(uiSource, uiSource->transform()->parent());
    ASSERT_NE(uiCopy, nullptr);
    EXPECT_EQ(uiCopy->color(), Color(0, 1, 0, 1));
    EXPECT_EQ(uiCopy->skeletonData(), uiSource->skeletonData());
    EXPECT_NE(&uiCopy->skeleton(), &uiSource->skeleton());
    // Moving the source after copying must leave the copy's body at its setup height of 100.
    uiSource->skeleton().FindBone("body")->SetY(0.0f);
    EXPECT_EQ(uiCopy->skeleton().FindBone("body")->GetY(), 100.0f);
}

// ---- spaces ---------------------------------------------------------------------------

TEST_F(SkeletonComponentSpace, BonesMapThroughMovedTurnedAndScaledParents) {
    // The body point (0, 100) becomes (0, 1) in world units and (1, 1) after the child's offset.
    // The parent doubles it to (2, 2), turns it to (-2, 2) and moves it to (0, 3). Swapping any
    // two of these steps gives another result.
    Load(Json::array({Obj("Parent", {{"position", {2, 1, 0}}, {"rotation", {0, 0, 90}}, {"scale", {2, 2, 1}}}, Json::array(),
                          Json::array({Obj("Waiter", {{"position", {1, 0, 0}}},
                                           Json::array({Comp("SkeletonAnimation", Waiter())}))}))}));
    SkeletonAnimation* w = World("Parent/Waiter");
    ASSERT_NE(w, nullptr);
    // 100 skeleton units per world unit, then through the child and the turned, doubled parent.
    EXPECT_TRUE(Near(w->BoneWorldPosition("body"), {0, 3, 0}, 1e-4f)) << "body";
    EXPECT_TRUE(Near(w->BoneWorldPosition("arm"), {0, 4, 0}, 1e-4f)) << "arm";
    // The inverse must undo the whole chain, including the division by 100, and so return the
    // arm's skeleton-space position.
    EXPECT_TRUE(Near(w->WorldToSkeleton({0, 4, 0}), {50, 100}, 1e-3f)) << "back to skeleton space";

    // Positioning a bone from a world point goes through its parent bone.
    ASSERT_TRUE(w->SetBoneWorldPosition("arm", {0, 3, 0}));
    // World point (0, 3) is where the body bone sits, so in skeleton space the arm has to arrive
    // at (0, 100).
    EXPECT_TRUE(Near(w->skeleton().FindBone("arm")->GetSkeletonPosition(), {0, 100}, 1e-3f)) << "moved arm";
    EXPECT_TRUE(Near(w->BoneWorldPosition("arm"), {0, 3, 0}, 1e-4f)) << "moved arm in the world";

    h->Find("Parent")->transform()->SetPosition({5, 5, 0});
    // The parent went from (2, 1) to (5, 5), so the bone shifts by (3, 4). No frame is stepped in
    // between: bone positions have to follow the transform at the time of the call.
    EXPECT_TRUE(Near(w->BoneWorldPosition("body"), {3, 7, 0}, 1e-4f)) << "body after the parent moved";

    // An unknown bone is reported in three ways: the Find form returns an empty optional, the
    // plain form logs and falls back to the component's own position, and the setter returns
    // false.
    EXPECT_FALSE(w->FindBoneWorldPosition("tail").has_value());
    EXPECT_TRUE(Near(w->BoneWorldPosition("tail"), w->transform()->position(), 1e-4f)) << "unknown bone";
    EXPECT_TRUE(h->LogContains("no bone 'tail'"));
    EXPECT_FALSE(w->SetBoneWorldPosition("tail", {0, 0, 0}));
}

// Unlike the world component there is no division by 100: one skeleton unit is one canvas unit,
// after which the scales of the parents apply.
TEST_F(SkeletonComponentSpace, UiSkeletonUnitsAreCanvasPixels) {
    Load(Json::array({CanvasNode(Json::array({UiNode(
        "Panel", {{"anchoredPosition", {100, 50}}, {"scale", {2, 2, 1}}}, Json::array(),
        Json::array({UiNode("Portrait", {{"anchoredPosition", {10, 0}}, {"sizeDelta", {200, 300}}},
                            Json::array({Comp("SkeletonGraphic", Waiter())}))}))}))}));
    SkeletonGraphic* g = Ui("Canvas/Panel/Portrait");
    ASSERT_NE(g, nullptr);
    // Canvas centre (540, 960), panel +(100, 50) and doubled, portrait +(10, 0) inside it.
    EXPECT_TRUE(Near(g->BoneWorldPosition("body"), {660, 1210, 0}, 1e-4f)) << "body";
    // The portrait sits at (540 + 100 + 2 * 10, 960 + 50) = (660, 1010). The arm's (50, 100) is
    // doubled by the panel to (100, 200), which gives (760, 1210).
    EXPECT_TRUE(Near(g->BoneWorldPosition("arm"), {760, 1210, 0}, 1e-4f)) << "arm";
    EXPECT_TRUE(Near(g->WorldToSkeleton({760, 1210, 0}), {50, 100}, 1e-3f)) << "back to skeleton space";

    // The quads are kept in a named vector because QuadOf returns a pointer into it.
    const auto quads = g->DrawQuads();
    const SkeletonQuad* body = QuadOf(quads, "body");
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(Near(body->centre, {660, 1210, 0}, 1e-4f)) << "body quad centre";
    // The body sprite is 40 x 80 units, and the panel's scale doubles both sides.
    EXPECT_TRUE(Near(body->size, {80, 160}, 1e-3f)) << "body quad size in pixels";
}

// ---- data and bad input -----------------------------------------------------------------

TEST_F(SkeletonComponentData, MissingOrBadDataLogsAndLeavesAnEmptyComponentThatDrawsNothing) {
    // Three separate failures: a name with no data behind it, data that exists but refers to an
    // unknown bone, and a name that differs from real data only in its capital letter.
    Load(Json::array({Obj("Ghost", Json::object(),
                          Json::array({Comp("SkeletonAnimation", {{"skeletonData", "nobody"}, {"startingAnimation", "walk"}})})),
                      Obj("Typo", Json::object(), Json::array({Comp("SkeletonAnimation", {{"skeletonData", "typo"}})})),
                      CanvasNode(Json::array({UiNode("Portrait", {{"sizeDelta", {200, 300}}},
                                                     Json::array({Comp("SkeletonGraphic", {{"skeletonData", "Waiter"}})}))}))}));
    EXPECT_TRUE(h->LogContains("Skeleton data 'nobody' not found"));
    EXPECT_TRUE(h->LogContains("Skeleton data 'Waiter' not found"));  // names are case-sensitive
    EXPECT_TRUE(h->LogContains("unknown bone 'hed'"));
    EXPECT_TRUE(h->LogContains("SkeletonAnimation on 'Ghost'"));

    SkeletonHost* empties[] = {World("Ghost"), World("Typo"), Ui("Canvas/Portrait")};
    // A component without data still hands out a skeleton and a state by reference. Both must
    // therefore be real, empty objects that callers can query without checking for data first.
    for (SkeletonHost* host : empties) {
        ASSERT_NE(host, nullptr);
        SCOPED_TRACE(host->skeletonDataName());
        EXPECT_FALSE(host->hasSkeletonData());
        EXPECT_TRUE(host->skeleton().GetBones().empty());
        EXPECT_EQ(host->state().GetCurrent(0), nullptr);
        EXPECT_TRUE(host->DrawQuads().empty());
    }
    // Stepping must also cope with components that have no bones and no tracks.
    h->Step(5);
    // With no quads to enclose, the bounds collapse to a zero-size box at the component's
    // position, so code that sorts or culls by bounds gets usable numbers.
    EXPECT_TRUE(Near(World("Ghost")->bounds().center, World("Ghost")->transform()->position(), 1e-4f))
        << "bounds of nothing";
    EXPECT_EQ(World("Ghost")->bounds().size, Vector3::zero());

    // Swapping in data that exists brings the component to life with its declared start.
    World("Ghost")->SetSkeletonData("waiter");
    EXPECT_TRUE(World("Ghost")->hasSkeletonData());
    // The starting animation was declared alongside the missing data. It has to survive the failed
    // load and be applied once usable data arrives.
    EXPECT_EQ(World("Ghost")->state().GetCurrentAnimationName(0), "walk");
    EXPECT_EQ(World("Ghost")->DrawQuads().size(), 3u);
}

TEST_F(SkeletonComponentData, UnknownSkinOrAnimationIsLoggedAndTheRestStillWorks) {
    Load(Json::array({Obj("Waiter", Json::object(),
                          Json::array({Comp("SkeletonAnimation", Waiter({{"initialSkin", "green"}, {"startingAnimation", "run"}}))}))}));
    SkeletonAnimation* w = World("Waiter");
    EXPECT_TRUE(h->LogContains("no skin 'green'"));
    EXPECT_TRUE(h->LogContains("no animation 'run'"));
    // A skin name that cannot be resolved leaves no skin set, and the body slot then falls back to
    // its plain attachment.
    EXPECT_EQ(w->skeleton().GetSkin(), nullptr);
    EXPECT_EQ(w->state().GetCurrent(0), nullptr);
    EXPECT_EQ(w->skeleton().FindSlot("body")->GetAttachment()->GetSprite(), "waiter_body");
    // Bad names are treated differently by source: a scene declaration is logged and skipped,
    // while a direct call on the skeleton throws.
    EXPECT_THROW(w->skeleton().SetSkin("green"), SkeletonError);
    h->Step(2);
    EXPECT_EQ(w->DrawQuads().size(), 3u);
}

TEST_F(SkeletonComponentData, ReinitialiseRebuildsFreshAndSwappingDataReinitialises) {
    Load(Json::array({Obj("Waiter", Json::object(),
                          Json::array({Comp("SkeletonAnimation",
                                            Waiter({{"initialSkin", "blue"}, {"startingAnimation", "walk"}, {"startingLoop", true}}))}))}));
    SkeletonAnimation* w = World("Waiter");
    // Keeps the address to show that rebuilding reuses the same Skeleton object, so references to
    // it stay valid. Bones and slots are looked up again after each rebuild and should not be held
    // across one.
    Skeleton* skeleton = &w->skeleton();
    int starts = 0;
    w->state().Start.Add([&](const TrackEntry&) { ++starts; });
    h->Step(4);
    ASSERT_EQ(starts, 1);
    // Skin, bone, slot colour and state speed are each changed by hand, so that the forced rebuild
    // has something to undo in every one of these places.
    skeleton->SetSkin(nullptr);
    skeleton->FindBone("arm")->SetRotation(10.0f);
    skeleton->FindSlot("sleeve")->SetColor(Color::black());
    // This is the animation state's own speed, separate from the component's timeScale field; a
    // rebuild puts it back to 1.
    w->state().SetTimeScale(3.0f);

    w->Initialize(false);  // already built: nothing changes
    EXPECT_EQ(skeleton->FindBone("arm")->GetRotation(), 10.0f);

    w->Initialize(true);
    EXPECT_EQ(&w->skeleton(), skeleton);
    EXPECT_EQ(skeleton->GetSkin()->GetName(), "blue");
    EXPECT_EQ(skeleton->FindBone("arm")->GetRotation(), 90.0f);
    // The slot's setup colour is the hex value ff000080, whose last byte is 128, hence an alpha of
    // 128 / 255.
    EXPECT_TRUE(Near(skeleton->FindSlot("sleeve")->GetColor(), {1, 0, 0, 128.0f / 255.0f}, 1e-5f))
        << "setup slot colour";
    EXPECT_EQ(w->state().GetCurrentAnimationName(0), "walk");
    EXPECT_EQ(w->state().GetCurrent(0)->GetTrackTime(), 0.0f);
    EXPECT_EQ(w->state().GetTimeScale(), 1.0f);
    h->Step(4);
    EXPECT_EQ(starts, 1);  // listeners went with the old state
    // Four frames at normal speed give 2; had the tripled speed survived the rebuild, the body
    // would be at 6.
    EXPECT_NEAR(skeleton->FindBone("body")->GetX(), 2.0f, 1e-3f);

    // Swapping data applies the declared skin and animation again by name. The skin is found in
    // the new data, while the missing animation is logged and leaves the rest working.
    w->SetSkeletonData("barista");
    EXPECT_EQ(w->skeletonDataName(), "barista");
    EXPECT_NE(skeleton->FindBone("torso"), nullptr);
    EXPECT_EQ(skeleton->GetSkin()->GetName(), "blue");  // barista has a blue skin too
    EXPECT_TRUE(h->LogContains("has no animation 'walk'"));
    EXPECT_TRUE(SkeletonAssets::IsCached("barista"));
    EXPECT_EQ(SkeletonAssets::Load("barista"), w->skeletonData());

    std::string error;
    // Data built in code takes its name from the second argument, and that name is what the
    // component reports later. On failure the result is empty and error holds the reason.
    auto tiny = SkeletonData::FromJson(Json::parse(R"({"bones": [{"name": "only"}]})"), "tiny", &error);
    ASSERT_TRUE(tiny) << error;
    w->SetSkeletonData(tiny);
    EXPECT_EQ(w->skeletonDataName(), "tiny");
    EXPECT_EQ(skeleton->GetBones().size(), 1u);
    EXPECT_TRUE(h->LogContains("has no skin 'blue'"));

    // A copy of a component given data by code shares that data.
    SkeletonAnimation* copy = Instantiate(w);
    // Pointer equality shows that the copy took over the data object itself.
    EXPECT_EQ(copy->skeletonData(), tiny);
}

// ---- drawing --------------------------------------------------------------------------

TEST_F(SkeletonComponentDraw, QuadsCarrySpritePlacementAndTintInWorldUnits) {
    Load(Json::array({Obj("Waiter", {{"position", {1, 2, 0}}},
                          Json::array({Comp("SkeletonAnimation", Waiter({{"color", {1, 1, 1, 0.5}}}))}))}));
    SkeletonAnimation* w = World("Waiter");
    auto quads = w->DrawQuads();
    // Asserted rather than expected, because the quads are indexed directly below.
    ASSERT_EQ(quads.size(), 3u);  // the empty badge slot draws nothing
    EXPECT_EQ(quads[0].slot->GetName(), "body");
    EXPECT_EQ(quads[1].slot->GetName(), "sleeve");
    EXPECT_EQ(quads[2].slot->GetName(), "apron");

    const SkeletonQuad& body = quads[0];
    EXPECT_EQ(body.spriteName, "waiter_body");
    // Nothing has been bound yet, so the quad carries just the sprite name for the drawing layer
    // to resolve.
    EXPECT_EQ(body.sprite, nullptr);
    EXPECT_EQ(body.binding, nullptr);
    // The component's (1, 2) plus the bone's (0, 100) / 100 gives (1, 3).
    EXPECT_TRUE(Near(body.centre, {1, 3, 0}, 1e-4f)) << "body centre";
    EXPECT_TRUE(Near(body.size, {0.4f, 0.8f}, 1e-3f)) << "body size";
    EXPECT_NEAR(body.rotation, 0.0f, 1e-4f);
    EXPECT_TRUE(Near(body.color, {1, 1, 1, 0.5f}, 1e-5f)) << "body colour";

    // Bone turned 90, offset 10 along the bone: sprite centre at (50, 110).
    const SkeletonQuad& sleeve = quads[1];
    // (50, 110) / 100 added to the component's (1, 2) gives (1.5, 3.1).
    EXPECT_TRUE(Near(sleeve.centre, {1.5f, 3.1f, 0}, 1e-4f)) << "sleeve centre";
    // Size is measured along the sprite's own axes, so the quarter turn does not swap width and
    // height.
    EXPECT_TRUE(Near(sleeve.size, {0.2f, 0.1f}, 1e-3f)) << "sleeve size";
    EXPECT_NEAR(sleeve.rotation, 90.0f, 1e-3f);
    EXPECT_FALSE(sleeve.flipX);
    EXPECT_FALSE(sleeve.flipY);
    EXPECT_TRUE(Near(sleeve.corners[0], {1.55f, 3.0f, 0}, 1e-4f)) << "sleeve bottom-left";
    // Component x slot (ff000080) x attachment (1, 1, 0.5).
    EXPECT_TRUE(Near(sleeve.color, {1, 0, 0, 0.5f * 128.0f / 255.0f}, 1e-5f)) << "sleeve colour";

    const SkeletonQuad& apron = quads[2];
    ASSERT_NE(apron.mesh, nullptr);
    ASSERT_EQ(apron.meshVertices.size(), 4u);
    EXPECT_TRUE(Near(apron.meshVertices[2], {1.2f, 3.2f, 0}, 1e-4f)) << "apron vertex";
    // Six indices make two triangles over the four vertices.
    EXPECT_EQ(apron.mesh->triangles.size(), 6u);
    for (const auto& q : quads) ExpectFlagsMatchCorners(q, q.slot->GetName());

    // Slot and component colours are read at the time of drawing.
    w->skeleton().FindSlot("body")->SetColor({0.5f, 0.5f, 0.5f, 1});
    w->SetColor({1, 0, 1, 1});
    // The colours multiply channel by channel: 0.5 * 1, 0.5 * 0, 0.5 * 1. No frame is stepped, so
    // a cached tint would fail here.
    EXPECT_TRUE(Near(w->DrawQuads()[0].color, {0.5f, 0, 0.5f, 1}, 1e-5f)) << "tint after changes";

    // Mirrored by the transform: shown as a flip, and still the same corners.
    w->transform()->SetLocalScale({-1, 1, 1});
    // Replacing the vector ends the life of the body, sleeve and apron references taken above; use
    // fresh lookups from here on.
    quads = w->DrawQuads();
    const SkeletonQuad* mirrored = QuadOf(quads, "sleeve");
    EXPECT_TRUE(Near(mirrored->centre, {0.5f, 3.1f, 0}, 1e-4f)) << "mirrored sleeve centre";
    // A mirrored quarter turn can be written as flipX with -90 or as flipY with +90. Both give the
    // same corners, and these checks pin the first form.
    EXPECT_TRUE(mirrored->flipX);
    EXPECT_FALSE(mirrored->flipY);
    EXPECT_NEAR(mirrored->rotation, -90.0f, 1e-3f);
    for (const auto& q : quads) ExpectFlagsMatchCorners(q, "mirrored " + q.slot->GetName());
    // Mirrored by a bone, under a turned host.
    w->transform()->SetLocalScale({1, 1, 1});
    w->transform()->SetLocalEulerAngles({0, 0, 30});
    // The negative scale mirrors inside the skeleton while the host is turned by 30 degrees, so
    // flip and rotation must be worked out from the combined transform and not from the host's
    // scale alone.
    w->skeleton().FindBone("arm")->SetScaleY(-2.0f);
    for (const auto& q : w->DrawQuads()) ExpectFlagsMatchCorners(q, "bone-mirrored " + q.slot->GetName());
    // The bone and host are put back first, since the bound-sprite positions below assume the
    // plain setup pose.
    w->skeleton().FindBone("arm")->SetScaleY(1.0f);
    w->transform()->SetLocalEulerAngles({0, 0, 0});

    // A sprite bound to the attachment: its pivot sits on the attachment point.
    Slot* slot = w->skeleton().FindSlot("sleeve");
    // The slot receives a clone that names the new sprite, 30 x 30 units with its pivot at (0, 0),
    // the bottom-left corner.
    slot->SetAttachment(slot->GetAttachment()->CloneWithSprite("menu_icon", 30, 30, 0, 0, "Icons", false));
    auto icon = Assets::Placeholder("menu_icon", {30, 30});
    w->BindSprite(icon);
    quads = w->DrawQuads();
    const SkeletonQuad* bound = QuadOf(quads, "sleeve");
    EXPECT_EQ(bound->spriteName, "menu_icon");
    EXPECT_EQ(bound->sprite, icon);
    ASSERT_NE(bound->binding, nullptr);
    EXPECT_EQ(bound->binding->material, "Icons");
    EXPECT_TRUE(Near(bound->corners[0], {1.5f, 3.1f, 0}, 1e-4f)) << "pivot corner";
    // From pivot to centre is (15, 15) units, or (0.15, 0.15) in the world. Turned 90 degrees it
    // becomes (-0.15, 0.15), and added to (1.5, 3.1) it gives (1.35, 3.25).
    EXPECT_TRUE(Near(bound->centre, {1.35f, 3.25f, 0}, 1e-4f)) << "bound centre";
    ExpectFlagsMatchCorners(*bound, "bound");
}

TEST_F(SkeletonComponentDraw, TakesPartInWorldAndUiDrawingOrder) {
    Load(Json::array(
        {Obj("Near", {{"position", {0, 0, 0}}}, Json::array({Comp("SkeletonAnimation", Waiter({{"sortingOrder", 5}}))})),
         Obj("Floor", {{"position", {0, 0, 0}}}, Json::array({Comp("SpriteRenderer", {{"sprite", "floor"}})})),
         Obj("Far", {{"position", {0, 0, 10}}}, Json::array({Comp("SkeletonAnimation", Waiter())})),
         CanvasNode(Json::array({UiNode("Back", {{"sizeDelta", {400, 400}}}, Json::array({Comp("Image")})),
                                 UiNode("Portrait", {{"sizeDelta", {200, 300}}},
                                        Json::array({Comp("SkeletonGraphic", Waiter({{"color", {0.5, 0.5, 0.5, 1}}})),
                                                     Comp("CanvasGroup", {{"alpha", 0.5}})}))}))}));
    std::vector<GameObject*> order;
    for (Renderer* r : Renderer::DrawOrder()) order.push_back(r->gameObject());
    // Sorting order decides first, so Near with 5 comes last although it shares its depth with
    // Floor. Between the other two the greater z is drawn first, which puts Far behind Floor.
    EXPECT_EQ(order, (std::vector<GameObject*>{h->Find("Far"), h->Find("Floor"), h->Find("Near")}));
    // Bounds hold everything drawn: body 0.4 x 0.8 around (0, 1), sleeve up to y 1.1.
    Bounds b = World("Near")->bounds();
    // Half the body's width and height around (0, 1) gives x from -0.2 and y from 0.6 to 1.4.
    EXPECT_NEAR(b.min().x, -0.2f, 1e-4f);
    EXPECT_NEAR(b.min().y, 0.6f, 1e-4f);
    EXPECT_NEAR(b.max().y, 1.4f, 1e-4f);

    Canvas* canvas = h->Find("Canvas")->GetComponent<Canvas>();
    auto items = GraphicsInDrawingOrder(canvas);
    // The CanvasGroup affects colour but is not itself a drawn item, so two graphics remain, in
    // sibling order.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].graphic->gameObject(), h->Find("Canvas/Back"));
    SkeletonGraphic* portrait = Ui("Canvas/Portrait");
    ASSERT_EQ(items[1].graphic, portrait);
    // The UI drawing layer passes the item colour, which carries canvas-group alpha.
    auto quads = portrait->DrawQuads(items[1].color);
    ASSERT_FALSE(quads.empty());
    EXPECT_TRUE(Near(quads[0].color, {0.5f, 0.5f, 0.5f, 0.5f}, 1e-5f)) << "UI body colour";
    // Without an argument DrawQuads uses the component's own colour, so a caller that leaves out
    // the item colour loses the group's fade.
    EXPECT_TRUE(Near(portrait->DrawQuads()[0].color, {0.5f, 0.5f, 0.5f, 1}, 1e-5f))
        << "UI body colour without the group";
    EXPECT_TRUE(Near(quads[0].centre, {540, 1060, 0}, 1e-4f)) << "UI body centre";

    UISystem* ui = UISystem::Current();
    // The portrait lies over Back and is hit first. The point is the portrait's centre, below the
    // lowest drawn part of the skeleton at 60 units up, so the hit comes from the 200 x 300
    // rectangle and not from the artwork.
    EXPECT_EQ(ui->Raycast({540, 960}), h->Find("Canvas/Portrait"));
    // A graphic that is not a raycast target lets the hit pass through to the one behind it, even
    // though it is still drawn on top.
    portrait->SetRaycastTarget(false);
    EXPECT_EQ(ui->Raycast({540, 960}), h->Find("Canvas/Back"));
}
