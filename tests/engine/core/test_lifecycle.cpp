// Life cycle, hierarchy, clones and deferred destruction, driven through the
// same scene declarations the game uses.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/harness.h"
#include "tests/support/scene_decl.h"
#include "tests/support/test_support.h"

using namespace engine;

namespace {
// One log shared by all the components below, so the order between different objects can be
// compared. Tests clear it between phases to look at one phase alone.
std::vector<std::string> g_events;

// Writes "label:step" for each life cycle call. The label comes from the scene declaration and has
// to be set before Awake, or the first entry would lack its name.
class Recorder : public Component {
    ENGINE_COMPONENT(Recorder, Component)
public:
    std::string m_strLabel;
    int m_iValue = 0;
    Handle<GameObject> m_target;
    Handle<Recorder> m_peer;
    std::vector<Handle<GameObject>> m_list;
    int m_iRuntime = 0;  // not a scene field: clones start from the default

    void Note(const char* what) { g_events.push_back(m_strLabel + ":" + what); }
    void Awake() override { Note("awake"); }
    void OnEnable() override { Note("enable"); }
    void OnDisable() override { Note("disable"); }
    void Start() override { Note("start"); }
    void Update() override { Note("update"); }
    void OnDestroy() override { Note("destroy"); }
};
// Only the fields listed here can be filled from a scene and are copied to a clone. m_iRuntime is
// left out on purpose, and the clone test relies on that.
ENGINE_REGISTER(Recorder) {
    t.Field("m_strLabel", &Recorder::m_strLabel);
    t.Field("m_iValue", &Recorder::m_iValue);
    t.Field("m_target", &Recorder::m_target);
    t.Field("m_peer", &Recorder::m_peer);
    t.Field("m_list", &Recorder::m_list);
}

// Reads its peer during creation: the engine must create the peer first.
class Reader : public Component {
    ENGINE_COMPONENT(Reader, Component)
public:
    std::string m_seen;
    void Awake() override {
        // The lookup itself must bring the found component to life. "not awake" would mean it was
        // found but handed over too early, and "none" that it was not found at all.
        Recorder* r = FindObjectOfType<Recorder>();
        m_seen = r && r->awake() ? "awake" : (r ? "not awake" : "none");
        g_events.push_back("reader:awake");
    }
};
// There are no fields to declare, but the type has to be registered so that a scene can name it.
ENGINE_REGISTER(Reader) {}

class Early : public Component {
    ENGINE_COMPONENT(Early, Component)
public:
    void Update() override { g_events.push_back("early:update"); }
};
// Lower orders run first, so -10 puts this update ahead of components with the default order,
// wherever they stand in the scene.
ENGINE_REGISTER(Early) { t.Order(-10); }

class Thrower : public Component {
    ENGINE_COMPONENT(Thrower, Component)
public:
    void Update() override { throw std::runtime_error("boom"); }
};
ENGINE_REGISTER(Thrower) {}

// Fills a list that lies later in the tree when it is enabled, as a screen
// fills its rows.
class Filler : public Component {
    ENGINE_COMPONENT(Filler, Component)
public:
    // This runs while the activation of the parent is still walking down the tree. The new row
    // lands under a child that the walk has not reached, so the walk must pick it up there.
    void OnEnable() override {
        // Without a child there is no list to fill, and GetChild(0) would have nothing to return.
        if (transform()->childCount() == 0) return;
        GameObject* row = GameObject::Create("row");
        row->transform()->SetParent(transform()->GetChild(0), false);
    }
};
ENGINE_REGISTER(Filler) {}

// Builds one object of a scene declaration. Components and children are JSON arrays, and an object
// is active unless the last argument says otherwise.
Json Obj(const std::string& name, Json comps = Json::array(), Json children = Json::array(), bool active = true) {
    return Json{{"name", name}, {"active", active}, {"components", comps}, {"children", children}};
}
Json Rec(const std::string& label) { return Json{{"type", "Recorder"}, {"m_strLabel", label}}; }

class LifecycleTest : public testing_support::SceneTest {
protected:
    LifecycleTest() : SceneTest("Test", testing_support::AfterLoad::Stay) {}
    void SetUp() override {
        // The log is global and outlives a test, so entries left by the one before are dropped
        // before the new engine starts.
        g_events.clear();
        h = std::make_unique<Harness>(testing_support::Options());
    }
};
}  // namespace

TEST_F(LifecycleTest, SceneLoadRunsCreationEnableThenStartBeforeFirstUpdate) {
    Load(Json::array({Obj("a", {Rec("a")}, {Obj("b", {Rec("b")}), Obj("hidden", {Rec("h")}, {}, false)}),
                      Obj("c", {Rec("c")})}));
    // Creation goes down the hierarchy, and each object is enabled right after its own Awake,
    // before the next object is created. The inactive object leaves no entry.
    EXPECT_EQ(g_events, (std::vector<std::string>{"a:awake", "a:enable", "b:awake", "b:enable", "c:awake", "c:enable"}));
    g_events.clear();
    h->Step();
    // Start is held back until the first frame, where all the starts run before any update.
    EXPECT_EQ(g_events, (std::vector<std::string>{"a:start", "b:start", "c:start", "a:update", "b:update", "c:update"}));
    // Never activated: never created, so no destroy step either.
    g_events.clear();
    h->engine().Shutdown();
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "h:destroy"), 0);
    // Shutdown still has to disable an active component, and exactly once.
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "a:disable"), 1);
}

TEST_F(LifecycleTest, TypeLookupDuringLoadCreatesTheFoundComponentFirst) {
    Load(Json::array({Obj("reader", {{{"type", "Reader"}}}), Obj("r", {Rec("r")})}));
    auto* reader = h->Find("reader")->GetComponent<Reader>();
    EXPECT_EQ(reader->m_seen, "awake");
    // The reader stands first in the scene, yet its lookup makes the engine create and enable the
    // recorder before the reader's own Awake goes on.
    EXPECT_EQ(g_events, (std::vector<std::string>{"r:awake", "r:enable", "reader:awake"}));
}

TEST_F(LifecycleTest, AddAtRunTimeIsFoundAndCreatedBeforeReturning) {
    Load(Json::array({Obj("a")}));
    GameObject* a = h->Find("a");
    auto* r = a->AddComponent<Recorder>();
    EXPECT_TRUE(r->awake());
    EXPECT_EQ(g_events.size(), 2u);  // awake + enable (empty label)
    // Asking for the base type returns the first component of the object, which is its transform.
    EXPECT_EQ(a->GetComponent<Component>(), a->transform());
    EXPECT_EQ(a->GetComponent<Recorder>(), r);
    // On an inactive object the component waits for activation.
    a->SetActive(false);
    g_events.clear();
    auto* late = a->AddComponent<Recorder>();
    // An inactive object accepts the component but does not create it. SetActive(true) makes up
    // for that before it returns.
    EXPECT_FALSE(late->awake());
    a->SetActive(true);
    EXPECT_TRUE(late->awake());
}

TEST_F(LifecycleTest, ObjectsMadeByAnEnableStepUnderPartsNotYetReachedAreShownToo) {
    Load(Json::array({Obj("screen", {{{"type", "Filler"}}}, {Obj("list")}, false)}));
    // The screen is loaded inactive, so the filler's OnEnable first runs inside this call and not
    // during the load.
    h->Find("screen")->SetActive(true);
    GameObject* list = GameObject::Find("screen/list");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->transform()->childCount(), 1);
    EXPECT_TRUE(list->transform()->GetChild(0)->gameObject()->activeInHierarchy());
}

TEST_F(LifecycleTest, SetActiveIsSynchronousParentsFirstAndStopsAtInactiveChildren) {
    Load(Json::array({Obj("p", {Rec("p")}, {Obj("c1", {Rec("c1")}), Obj("c2", {Rec("c2")}, {}, false)})}));
    h->Step();
    g_events.clear();
    GameObject* p = h->Find("p");
    p->SetActive(false);
    // The entries are there without a step, so the calls happen inside SetActive, parent before
    // child. The second child is inactive itself and hears of neither change.
    EXPECT_EQ(g_events, (std::vector<std::string>{"p:disable", "c1:disable"}));
    EXPECT_FALSE(h->Find("p/c1")->activeInHierarchy());
    // Switching the parent off changes only the effective state. The child's own flag stays on,
    // which is why it comes back with the parent.
    EXPECT_TRUE(h->Find("p/c1")->activeSelf());
    g_events.clear();
    p->SetActive(true);
    EXPECT_EQ(g_events, (std::vector<std::string>{"p:enable", "c1:enable"}));
    // The disabled component gets no update, then joins after enabling.
    auto* c1 = h->Find("p/c1")->GetComponent<Recorder>();
    c1->SetEnabled(false);
    g_events.clear();
    h->Step();
    EXPECT_EQ(g_events, (std::vector<std::string>{"p:update"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrame) {
    Load(Json::array({Obj("p", {}, {Obj("child", {Rec("x")}), Obj("other")})}));
    h->Step();
    GameObject* child = h->Find("p/child");
    // The raw pointer dangles once the frame has ended, so the checks after the step go through
    // the handle.
    Handle<GameObject> handle = child;
    Destroy(child);
    Destroy(child);  // harmless
    EXPECT_TRUE(handle);
    // Until the frame ends the object is fully there: the handle is valid and the parent still
    // counts two children.
    EXPECT_EQ(h->Find("p")->transform()->childCount(), 2);
    g_events.clear();
    h->Step();
    // The object still gets its update in the frame in which it goes, then is disabled and
    // destroyed once, although destruction was asked for twice.
    EXPECT_EQ(g_events, (std::vector<std::string>{"x:update", "x:disable", "x:destroy"}));
    EXPECT_FALSE(handle);
    EXPECT_TRUE(handle == nullptr);
    EXPECT_EQ(h->Find("p")->transform()->childCount(), 1);
    // Using a handle to a destroyed object throws, so the mistake shows at the place of use.
    EXPECT_THROW(handle->name(), MissingReferenceError);
}

TEST_F(LifecycleTest, ExecutionOrderThenCreationOrder) {
    Load(Json::array({Obj("a", {Rec("a")}), Obj("e", {{{"type", "Early"}}})}));
    // The first frame also runs the start steps. It is taken before the log is cleared, so the
    // next frame shows updates alone.
    h->Step();
    g_events.clear();
    h->Step();
    // The recorder was created first, but the lower order value of the other component outweighs
    // that.
    EXPECT_EQ(g_events, (std::vector<std::string>{"early:update", "a:update"}));
}

TEST_F(LifecycleTest, AnExceptionAbandonsOnlyThatCall) {
    Load(Json::array({Obj("t", {{{"type", "Thrower"}}}), Obj("a", {Rec("a")})}));
    h->Step(2);
    // The throwing component comes first in each frame, so two updates of the other one prove that
    // the rest of the frame still runs. The exception ends up in the log instead of reaching the
    // test.
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "a:update"), 2);
    EXPECT_TRUE(h->LogContains("std::runtime_error: boom"));
}

TEST_F(LifecycleTest, CloneRemapsInnerReferencesAndKeepsOuterOnes) {
    // The source points to its own child in three ways: as an object, as a component named by the
    // path of its object, and inside a list. The list also names an object outside the copied
    // tree, which must not be replaced.
    Load(Json::array({
        Obj("outside"),
        Json{{"name", "src"},
             {"components", {Json{{"type", "Recorder"}, {"m_strLabel", "root"}, {"m_iValue", 7},
                                  {"m_target", {{"ref", "src/inner"}}}, {"m_peer", {{"ref", "src/inner"}}},
                                  {"m_list", Json::array({Json{{"ref", "src/inner"}}, Json{{"ref", "outside"}}})}}}},
             {"children", {Obj("inner", {Rec("inner")})}}},
    }));
    GameObject* src = h->Find("src");
    auto* rootRec = src->GetComponent<Recorder>();
    // This field is not registered, so the value 99 must not reach the copy, which starts from 0.
    rootRec->m_iRuntime = 99;
    rootRec->m_iValue = 8;  // current values are copied, not the declared ones
    GameObject* copy = Instantiate(src);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "src(Clone)");
    auto* cr = copy->GetComponent<Recorder>();
    GameObject* copyInner = copy->transform()->Find("inner")->gameObject();
    EXPECT_EQ(cr->m_iValue, 8);
    EXPECT_EQ(cr->m_iRuntime, 0);
    // A reference into the source tree must lead to the matching part of the copy. If it still led
    // to the source, changing the clone would change the original.
    EXPECT_TRUE(cr->m_target == copyInner);
    EXPECT_TRUE(cr->m_peer == copyInner->GetComponent<Recorder>());
    ASSERT_EQ(cr->m_list.size(), 2u);
    EXPECT_TRUE(cr->m_list[0] == copyInner);
    EXPECT_TRUE(cr->m_list[1] == h->Find("outside"));
    EXPECT_TRUE(cr->awake());  // created inside the call
    // Start waits for the next frame, so the caller can still set fields on the clone before it
    // runs.
    EXPECT_FALSE(cr->started());
}

TEST_F(LifecycleTest, TemplatesAreNeverActiveAndInstantiateWithTheirFlags) {
    Load(Json::array({Obj("holder")}));
    GameObject* tmpl = Resources::LoadTemplate("Badge");
    ASSERT_NE(tmpl, nullptr);
    EXPECT_FALSE(tmpl->activeInHierarchy());
    // The badge carries a Recorder, as the lookup after the copy shows, but a template must not
    // turn up in searches of the scene.
    EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);
    GameObject* copy = Instantiate(tmpl, h->Find("holder")->transform());
    EXPECT_EQ(copy->transform()->parent(), h->Find("holder")->transform());
    // The copy takes over the position stored in the template as its local position under the new
    // parent.
    EXPECT_EQ(copy->transform()->localPosition(), (Vector3{1, 2, 0}));
    EXPECT_NE(FindObjectOfType<Recorder>(), nullptr);
    // An unknown name gives null and no exception, so callers have to check the result.
    EXPECT_EQ(Resources::LoadTemplate("Missing"), nullptr);
}

TEST_F(LifecycleTest, FindRules) {
    Load(Json::array({Obj("a", {}, {Obj("b", {Rec("inactive")}, {}, false), Obj("b", {Rec("second")})}),
                      Json{{"name", "t"}, {"tag", "MainCamera"}}}));
    // The two children share a name and the first is inactive. The global search skips it and
    // returns the second, while a search from a transform returns the first whether active or not.
    EXPECT_EQ(GameObject::Find("a/b"), h->Find("a")->transform()->GetChild(1)->gameObject());
    EXPECT_EQ(h->Find("a")->transform()->Find("b"), h->Find("a")->transform()->GetChild(0));
    EXPECT_EQ(GameObject::FindWithTag("MainCamera"), h->Find("t"));
    EXPECT_EQ(FindObjectOfType<Recorder>()->m_strLabel, "second");
    // Passing true includes inactive objects, so the first child's recorder is now found ahead of
    // the second's.
    EXPECT_EQ(FindObjectOfType<Recorder>(true)->m_strLabel, "inactive");
    EXPECT_EQ(h->Find("a")->GetComponentsInChildren<Recorder>().size(), 1u);
    EXPECT_EQ(h->Find("a")->GetComponentsInChildren<Recorder>(true).size(), 2u);
    // The harness path also accepts inactive objects, since it returns the child at index 0.
    EXPECT_EQ(h->Find("//b")->transform()->GetSiblingIndex(), 0);
}

TEST_F(LifecycleTest, SetParentKeepsWorldPlacementByDefault) {
    Load(Json::array({Json{{"name", "p"}, {"transform", {{"position", {10, 0, 0}}, {"scale", {2, 2, 1}}}}},
                      Json{{"name", "c"}, {"transform", {{"position", {14, 2, 0}}}}}}));
    Transform* c = h->Find("c")->transform();
    c->SetParent(h->Find("p")->transform());
    // The local position is worked out so that the object does not move: (14 - 10) / 2 = 2 and (2
    // - 0) / 2 = 1.
    EXPECT_EQ(c->localPosition(), (Vector3{2, 1, 0}));
    EXPECT_EQ(c->position(), (Vector3{14, 2, 0}));
    // With false the local values are kept instead, so the object jumps to (2, 1, 0) in the world
    // once the parent is gone.
    c->SetParent(nullptr, false);
    EXPECT_EQ(c->position(), (Vector3{2, 1, 0}));
}

TEST_F(LifecycleTest, SurvivorsOutliveSceneLoads) {
    Load(Json::array({Obj("keep", {Rec("keep")}), Obj("drop", {Rec("drop")})}));
    // The mark has to be set before the next load, because that load destroys the other objects of
    // the old scene.
    DontDestroyOnLoad(h->Find("keep"));
    Load(Json::array({Obj("new")}));
    EXPECT_NE(GameObject::Find("keep"), nullptr);
    EXPECT_EQ(GameObject::Find("drop"), nullptr);
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "keep:destroy"), 0);
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "drop:destroy"), 1);
}

// A load takes the old roots out in one pass; the destroy steps keep their
// order (every disable in hierarchy order, then every destroy) and a survivor
// among the roots keeps its place.
TEST_F(LifecycleTest, UnloadingAManyRootSceneKeepsTheDestroyOrder) {
    Json roots = Json::array();
    std::vector<std::string> expected, destroys;
    for (int i = 0; i < 5; ++i) {
        const std::string r = "r" + std::to_string(i), c = "c" + std::to_string(i);
        roots.push_back(Obj(r, {Rec(r)}, {Obj(c, {Rec(c)})}));
        // The third root outlives the load, so neither it nor its child may appear among the
        // expected entries.
        if (i == 2) continue;  // kept below
        for (const std::string& label : {r, c}) {
            expected.push_back(label + ":disable");
            destroys.push_back(label + ":destroy");
        }
    }
    // All the disables come first: r0, c0, r1, c1, r3, c3, r4, c4. The destroys then follow in the
    // same order.
    expected.insert(expected.end(), destroys.begin(), destroys.end());
    Load(roots);
    h->Step();
    DontDestroyOnLoad(h->Find("r2"));
    std::vector<Handle<GameObject>> gone;
    for (const char* name : {"r0", "r1", "r3", "r4", "r4/c4"}) gone.emplace_back(h->Find(name));
    g_events.clear();
    Load(Json::array({Obj("next")}));
    EXPECT_EQ(g_events, expected);
    for (const auto& g : gone) EXPECT_FALSE(g);
    // The new scene holds only its own root. The survivor belongs to a different scene, where it
    // is the only root left.
    EXPECT_EQ(SceneManager::GetActiveScene()->rootCount(), 1);
    ASSERT_NE(h->Find("r2/c2"), nullptr);
    EXPECT_EQ(h->Find("r2")->scene()->rootCount(), 1);
}

TEST_F(LifecycleTest, ATemplateRootMovedIntoASceneIsBuiltAgainOnceItUnloads) {
    Load(Json::array({Obj("holder")}));
    GameObject* first = Resources::LoadTemplate("Badge");
    ASSERT_NE(first, nullptr);
    Handle<GameObject> moved = first;
    // Moving the loaded template itself, and not a copy of it, turns it into an ordinary object of
    // the scene, which the next load destroys with the rest.
    first->transform()->SetParent(h->Find("holder")->transform(), false);
    EXPECT_FALSE(first->isTemplate());
    Load(Json::array({Obj("next")}));
    EXPECT_FALSE(moved);
    // The loader must notice that the object it gave out earlier is gone. Handing out the old
    // pointer again would give the caller freed memory.
    GameObject* again = Resources::LoadTemplate("Badge");
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->isTemplate());
    EXPECT_EQ(again->transform()->localPosition(), (Vector3{1, 2, 0}));
}

TEST_F(LifecycleTest, ShutdownRightAfterADestroyRequestFreesThatRootOnce) {
    Load(Json::array({Obj("gone", {Rec("gone")}), Obj("stays", {Rec("stays")})}));
    h->Step();
    Destroy(h->Find("gone"));
    g_events.clear();
    h->engine().Shutdown();
    // The pending request is finished first, with disable and destroy together, and only then is
    // the remaining root taken down. A second "gone" entry would mean that the root was freed
    // twice.
    EXPECT_EQ(g_events, (std::vector<std::string>{"gone:disable", "gone:destroy", "stays:disable", "stays:destroy"}));
}

TEST_F(LifecycleTest, ApplicationEventsAndBackKeyHaveOneConsumer) {
    Load(Json::array({Obj("a")}));
    int takers = 0;
    h->engine().PostInput({InputEventType::KeyDown, {}, "Escape"});
    h->Step();
    // The back key counts as released when Escape goes up, so press and release are sent in
    // separate frames.
    h->engine().PostInput({InputEventType::KeyUp, {}, "Escape"});
    // The message runs inside the next step, while that frame's input can still be read. It holds
    // `takers` by reference, so the step has to come before the test returns.
    h->engine().PostMessage([&] {
        EXPECT_TRUE(Input::BackReleased());
        if (Input::ConsumeBack()) ++takers;
        // The second attempt in the same frame must fail, so that one press of the back key cannot
        // close two screens.
        if (Input::ConsumeBack()) ++takers;
        EXPECT_TRUE(Input::BackConsumed());
    });
    h->Step();
    EXPECT_EQ(takers, 1);
}
