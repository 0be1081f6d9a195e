// The user interface driven as a player drives it: scenes declared as JSON,
// frames stepped, named objects tapped and dragged through the harness.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/engine.h"
#include "engine/core/harness.h"
#include "engine/ui/ui.h"
#include "tests/support/near.h"
#include "tests/support/scene_decl.h"
#include "tests/support/test_support.h"

using namespace engine;
using namespace testing_support;

namespace {
// Listeners append here in the order they run, so tests can compare whole sequences. SetUp clears
// it because it outlives the fixture of any one test.
std::vector<std::string> g_log;

// A game-side component with methods scenes may call.
class UIProbe : public Component {
    ENGINE_COMPONENT(UIProbe, Component)
public:
    std::string m_label = "probe";
    // The label tells which instance ran, which matters once a component has been cloned or a
    // button can point at several targets.
    void OnClick_Buy() { g_log.push_back("scene:" + m_label); }
    void OnToggled(bool on) { g_log.push_back(m_label + (on ? ":on" : ":off")); }
};
// Scene JSON reaches the component through these names: the field lets a node set its label, and
// the declared methods can be named as the "method" of a button or toggle listener. A name that no
// component declares is reported in the log when the scene loads.
ENGINE_REGISTER(UIProbe) {
    t.Field("m_label", &UIProbe::m_label);
    DeclareMethod(t, "OnClick_Buy", &UIProbe::OnClick_Buy);
    DeclareMethod(t, "OnToggled", &UIProbe::OnToggled);
}

// Takes drags and does nothing with them.
class DragBlocker : public Component, public DragHandler {
    ENGINE_COMPONENT(DragBlocker, Component)
public:
    // The empty body is enough, since implementing the handler is what makes this element the
    // receiver of the drag in place of an enclosing scroll view.
    void OnDrag(PointerEventData&) override {}
};
ENGINE_REGISTER(DragBlocker) {}

// Sets its layout's padding in its creation step, as game panels do.
class PadInAwake : public Component {
    ENGINE_COMPONENT(PadInAwake, Component)
public:
    void Awake() override {
        // The object must also carry a VerticalLayoutGroup, because the result is used without a
        // null check. Padding is written through the accessor, with no separate call that
        // announces the change, so the layout has to read it after this step.
        auto* g = GetComponent<VerticalLayoutGroup>();
        g->padding().top = 50;
        g->padding().left = 7;
    }
};
ENGINE_REGISTER(PadInAwake) {}

// A button subclass whose creation step builds on the base's.
class ShopButton : public Button {
    ENGINE_COMPONENT(ShopButton, Button)
public:
    bool baseSawGraphic = false;
    void Awake() override {
        // The base step has to come first: it finds the target graphic that the next line looks
        // for. Skipping it would leave baseSawGraphic false.
        Button::Awake();
        baseSawGraphic = targetGraphic() != nullptr;
        onClick.AddListener([] { g_log.push_back("shop"); });
    }
};
ENGINE_REGISTER(ShopButton) {}

// The aliases further down, such as UIRect and UIDraw, give groups of tests their own suite names
// while sharing this fixture. Tests work in screen coordinates with y growing upward, and unless
// they change the screen it is 1080 x 1920 with its centre at (540, 960).
class UITest : public SceneTest {
protected:
    UITest() : SceneTest("UI", AfterLoad::Step) {}
    void SetUp() override {
        g_log.clear();
        // A new harness per test keeps scenes, pointer state and logged messages from carrying
        // over.
        h = std::make_unique<Harness>(testing_support::Options());
    }
    RectTransform* R(const std::string& path) { return RectTransformOf(Go(path)); }
    // The pointer stays down after this, so a caller has to finish with Up. These three helpers
    // step a frame after posting, which gives the interface a chance to react before the next
    // event.
    void Press(Vector2 p) { h->PointerDown(p), h->Step(); }
    void MoveTo(Vector2 p) { h->PointerMove(p), h->Step(); }
    void Up(Vector2 p) { h->PointerUp(p), h->Step(); }
    // A finger drag in even steps, a frame each.
    void DragBy(Vector2 from, Vector2 by, int steps = 10) {
        // Positions are computed from the start point rather than added up, so rounding does not
        // build up. With {0, 300} and ten steps the finger moves 30 pixels a frame, and the last
        // move already reaches the release point. Steps must be at least 1 for the pointer to move
        // before it is released.
        Press(from);
        for (int i = 1; i <= steps; ++i) MoveTo(from + by * (static_cast<float>(i) / static_cast<float>(steps)));
        Up(from + by);
    }
};

}  // namespace

// ---------------------------------------------------------------------------
// Rect transforms and canvases
// ---------------------------------------------------------------------------
using UIRect = UITest;

TEST_F(UIRect, CornersAndAnchoredPositionsThroughAStretchedParent) {
    Load({CanvasNode({UiNode("Panel",
                             {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"offsetMin", {100, 200}}, {"offsetMax", {-100, -300}}},
                             {}, {UiNode("Badge", {{"anchorMin", {1, 1}}, {"anchorMax", {1, 1}}, {"pivot", {1, 1}},
                                                   {"anchoredPosition", {-10, -20}}, {"sizeDelta", {200, 100}}}),
                                  UiNode("Bar", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 0}}, {"pivot", {0.5, 0}},
                                                 {"sizeDelta", {-40, 80}}, {"anchoredPosition", {0, 10}}})})})});
    RectTransform* panel = R("Canvas/Panel");
    // The offsets take 100 + 100 from the width and 200 + 300 from the height of 1080 x 1920,
    // leaving 880 x 1420. The rect is relative to the centred pivot, hence the start at minus half
    // of both.
    EXPECT_TRUE(Near(panel->rect(), {-440, -710, 880, 1420}, 1e-3)) << "panel local rect";
    // Corners run clockwise from the bottom left, an order the drawing test at the end relies on
    // too.
    auto c = panel->worldCorners();
    EXPECT_TRUE(Near(Vector2{c[0].x, c[0].y}, {100, 200}, 1e-3)) << "bottom-left";
    EXPECT_TRUE(Near(Vector2{c[1].x, c[1].y}, {100, 1620}, 1e-3)) << "top-left";
    EXPECT_TRUE(Near(Vector2{c[2].x, c[2].y}, {980, 1620}, 1e-3)) << "top-right";
    EXPECT_TRUE(Near(Vector2{c[3].x, c[3].y}, {980, 200}, 1e-3)) << "bottom-right";
    // The panel's top-right corner is (980, 1620). Moving by (-10, -20) puts the badge's own
    // top-right corner at (970, 1600), and its 200 x 100 size then extends left and down to (770,
    // 1500).
    EXPECT_TRUE(Near(R("Canvas/Panel/Badge")->screenRect(), {770, 1500, 200, 100}, 1e-3)) << "badge";
    // On a stretched axis sizeDelta is added to the parent's size: 880 - 40 = 840 wide, centred on
    // 540. The other axis has a single anchor, so 80 is the height itself.
    EXPECT_TRUE(Near(R("Canvas/Panel/Bar")->screenRect(), {120, 210, 840, 80}, 1e-3)) << "bar";
    EXPECT_TRUE(Near(R("Canvas/Panel/Badge")->anchoredPosition(), {-10, -20}, 1e-3));
    EXPECT_TRUE(Near(panel->offsetMin(), {100, 200}, 1e-3));
    EXPECT_TRUE(Near(panel->offsetMax(), {-100, -300}, 1e-3));

    // The parent grows: children keep their anchored positions and stretch with it.
    panel->SetOffsetMax({0, 0});
    EXPECT_TRUE(Near(R("Canvas/Panel/Badge")->screenRect(), {870, 1800, 200, 100}, 1e-3)) << "badge after resize";
    EXPECT_TRUE(Near(R("Canvas/Panel/Bar")->screenRect(), {120, 210, 940, 80}, 1e-3)) << "bar after resize";
    EXPECT_TRUE(Near(panel->offsetMin(), {100, 200}, 1e-3)) << "the other offset stays";
}

TEST_F(UIRect, AnchorPivotAndSizeCombinations) {
    // Parent 1000 x 800 with its bottom-left corner at (40, 100) on screen.
    struct Case {
        Vector2 anchorMin, anchorMax, pivot, anchored, size;
        Rect screen;
    } cases[] = {
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {490, 475, 100, 50}},
        {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {50, 120, 100, 50}},
        {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 50}, {940, 850, 100, 50}},
        {{0, 1}, {0, 1}, {0, 1}, {5, -5}, {30, 30}, {45, 865, 30, 30}},
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {50, 120, 980, 760}},
        {{0, 0.5f}, {1, 0.5f}, {0, 0.5f}, {0, 10}, {0, 60}, {40, 480, 1000, 60}},
        {{0.25f, 0}, {0.75f, 1}, {1, 0}, {0, 0}, {0, 0}, {290, 100, 500, 800}},
    };
    // P is pinned by its bottom-left corner, so the expected rects start from (40, 100). In the
    // first case the parent's centre is (540, 500), and half of 100 x 50 taken off gives (490,
    // 475). In the last one the anchors span 0.25 to 0.75 of 1000, so a zero sizeDelta still gives
    // a width of 500 from x = 290.
    Load({CanvasNode({UiNode("P", {{"anchorMin", {0, 0}}, {"anchorMax", {0, 0}}, {"pivot", {0, 0}},
                                   {"anchoredPosition", {40, 100}}, {"sizeDelta", {1000, 800}}},
                             {}, {UiNode("C", Json::object())})})});
    RectTransform* c = R("Canvas/P/C");
    int i = 0;
    for (const Case& k : cases) {
        // One object serves the whole table, so all four properties are set again in each round
        // and nothing is inherited from the previous case. The position goes last, after the
        // anchors, pivot and size it is measured against.
        c->SetAnchors(k.anchorMin, k.anchorMax);
        c->SetPivot(k.pivot);
        c->SetSizeDelta(k.size);
        c->SetAnchoredPosition(k.anchored);
        EXPECT_TRUE(Near(c->screenRect(), k.screen, 1e-3)) << "case " + std::to_string(i);
        EXPECT_TRUE(Near(c->anchoredPosition(), k.anchored, 1e-3)) << "case " + std::to_string(i);
        ++i;
    }
}

TEST_F(UIRect, LocalPositionIsTheTruthAcrossReparenting) {
    // Left covers x from 0 to 300 over the full height, so its centre is (150, 960). The card sits
    // 150 to the right of that, centred on (300, 960).
    Load({CanvasNode({UiNode("Left", {{"anchorMin", {0, 0}}, {"anchorMax", {0, 1}}, {"pivot", {0, 0.5}}, {"sizeDelta", {300, 0}}},
                             {}, {UiNode("Card", Sized(100, 100, 150, 0))}),
                      UiNode("Right", {{"anchorMin", {1, 1}}, {"anchorMax", {1, 1}}, {"pivot", {1, 1}}, {"sizeDelta", {400, 400}}})})});
    RectTransform* card = R("Canvas/Left/Card");
    Rect before = card->screenRect();
    EXPECT_TRUE(Near(before, {250, 910, 100, 100}, 1e-3));
    // The held pointer stays usable after the move, while the old path would no longer lead to the
    // card.
    card->SetParent(R("Canvas/Right"));  // world placement stays
    EXPECT_TRUE(Near(card->screenRect(), before, 1e-3)) << "same place on screen";
    // Right's centre is (880, 1720): the anchored position follows from the world place.
    EXPECT_TRUE(Near(card->anchoredPosition(), {300 - 880, 960 - 1720}, 1e-3));

    card->SetParent(R("Canvas/Left"), false);  // local values stay: the anchored position
    EXPECT_TRUE(Near(card->anchoredPosition(), {-580, -760}, 1e-3));
    // The card now hangs (-580, -760) from Left's centre, which puts its own centre at (-430,
    // 200). It lies off the left edge of the screen, and nothing pulls it back.
    EXPECT_TRUE(Near(card->screenRect(), {150 - 580 - 50, 960 - 760 - 50, 100, 100}, 1e-3));

    // A child of a plain transform sees a zero-size rect at its parent's origin.
    GameObject* plain = GameObject::Create("Plain");
    // With no rect to anchor to, the same offset counts from (500, 500), so the card's centre
    // lands on (-80, -260).
    plain->transform()->SetPosition({500, 500, 0});
    card->SetParent(plain->transform(), false);
    EXPECT_TRUE(Near(card->screenRect(), {500 - 580 - 50, 500 - 760 - 50, 100, 100}, 1e-3));
}

TEST_F(UIRect, ContainmentIncludesTheBoundsAndNothingForAZeroScale) {
    Load({CanvasNode({UiNode("Box", Sized(200, 100)), UiNode("Tilted", {{"sizeDelta", {200, 100}}, {"rotation", {0, 0, 90}}})})});
    RectTransform* box = R("Canvas/Box");  // 440..640 x 910..1010
    // Two opposite corners count as inside, while points a tenth of a pixel beyond an edge do not.
    struct Probe {
        Vector2 p;
        bool inside;
    } probes[] = {{{440, 910}, true}, {{640, 1010}, true}, {{540, 960}, true}, {{439.9f, 960}, false},
                  {{540, 1010.1f}, false}, {{640.1f, 909.9f}, false}};
    for (const Probe& pr : probes) EXPECT_EQ(box->ContainsScreenPoint(pr.p), pr.inside) << pr.p.x << "," << pr.p.y;
    // Turned a quarter: 100 wide and 200 tall on screen.
    RectTransform* tilted = R("Canvas/Tilted");
    // Turned, the box covers 490 to 590 across and 860 to 1060 up. Both answers would be reversed
    // for the unturned box, so a test that ignored rotation fails here.
    EXPECT_TRUE(tilted->ContainsScreenPoint({540, 1055}));
    EXPECT_FALSE(tilted->ContainsScreenPoint({630, 960}));
    // The box collapses to a vertical line through x = 540. The probed point lies on that line and
    // must still miss, since a zero scale cannot be inverted to map the point back.
    box->SetLocalScale({0, 1, 1});
    EXPECT_FALSE(box->ContainsScreenPoint({540, 960}));
}

TEST_F(UIRect, CanvasFollowsTheScreenMatchingHeight) {
    // The size is set before loading so that the canvas is first laid out for this screen.
    Screen::SetSize(540, 960);
    Load({CanvasNode({UiNode("Top", {{"anchorMin", {0.5, 1}}, {"anchorMax", {0.5, 1}}, {"pivot", {0.5, 1}}, {"sizeDelta", {200, 100}}})})});
    auto* canvas = Get<Canvas>("Canvas");
    // The scale is screen height over reference height, 960 / 1920. The 200 x 100 element
    // therefore covers 100 x 50 pixels, while the canvas keeps measuring 1080 x 1920 in its own
    // units.
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
    EXPECT_TRUE(Near(R("Canvas")->rect(), {-540, -960, 1080, 1920}, 1e-3)) << "canvas units";
    EXPECT_TRUE(Near(R("Canvas/Top")->screenRect(), {220, 910, 100, 50}, 1e-3)) << "screen pixels";
    // A wider screen keeps the reference height: the canvas gets wider.
    Screen::SetSize(1440, 1920);
    // The canvas is already loaded this time, so a frame is run before its new size is read.
    h->Step();
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);
    EXPECT_TRUE(Near(R("Canvas")->screenRect(), {0, 0, 1440, 1920}, 1e-3));
    // The centre is now at 720, which puts a 200-wide element at 620, and 1920 - 100 gives its
    // lower edge.
    EXPECT_TRUE(Near(R("Canvas/Top")->screenRect(), {620, 1820, 200, 100}, 1e-3)) << "stays anchored to the top";
}

TEST_F(UIRect, NonFiniteInputIsIgnored) {
    Load({CanvasNode({UiNode("Box", Sized(200, 100, 10, 20))})});
    RectTransform* box = R("Canvas/Box");
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // Components are judged separately: the NaN width is dropped and the old 200 stays, while the
    // finite height of 50 is applied. The position on the next line behaves the same way.
    box->SetSizeDelta({nan, 50});
    box->SetAnchoredPosition({inf, 30});
    box->SetPivot({nan, nan});
    // Axis 0 is the width. An infinite size is ignored as a whole, so the width checked below is
    // still 200.
    box->SetSizeWithCurrentAnchors(0, inf);
    EXPECT_TRUE(Near(box->sizeDelta(), {200, 50}, 1e-3));
    EXPECT_TRUE(Near(box->anchoredPosition(), {10, 30}, 1e-3));
    EXPECT_TRUE(Near(box->pivot(), {0.5f, 0.5f}, 1e-3));
}

// ---------------------------------------------------------------------------
// Pointer events and listeners
// ---------------------------------------------------------------------------
using UIEvents = UITest;

namespace {
// The target is a scene path, and the object found there needs a component that declares
// OnClick_Buy. The Image gives the button something to be hit and tinted by.
Json BuyButton(const std::string& name, Json rect, const std::string& target = "Shop") {
    return UiNode(name, std::move(rect),
                  {Comp("Image"), Comp("Button", {{"onClick", {{{"target", {{"ref", target}}}, {"method", "OnClick_Buy"}}}}})});
}
// A root object outside any canvas, so its path is just "Shop". Scenes using the default target of
// BuyButton must include it, or the listener has nothing to call.
Json ShopNode() {
    return Json{{"name", "Shop"}, {"components", {Comp("UIProbe", {{"m_label", "shop"}})}}};
}
}  // namespace

TEST_F(UIEvents, TapOnAButtonClicksOnceSceneListenersFirst) {
    Load({CanvasNode({BuyButton("Buy", Sized(300, 120))}), ShopNode()});
    auto* button = Get<Button>("Canvas/Buy");
    // Added after the scene's own listener was bound, and expected to run after it.
    button->onClick.AddListener([] { g_log.push_back("code"); });
    ASSERT_TRUE(h->Tap("Canvas/Buy"));
    EXPECT_EQ(g_log, (std::vector<std::string>{"scene:shop", "code"}));

    // Down on the button, up elsewhere: no click. Not interactable: no click.
    g_log.clear();
    // The button covers 390 to 690 across, so the release at x = 100 is well outside it.
    Press({540, 960});
    Up({100, 100});
    button->SetInteractable(false);
    h->Tap("Canvas/Buy");
    EXPECT_TRUE(g_log.empty());
    // Interactable is restored before the button is disabled, so the second tap tests the enabled
    // flag on its own.
    button->SetInteractable(true);
    button->SetEnabled(false);
    h->Tap("Canvas/Buy");
    EXPECT_TRUE(g_log.empty());
}

TEST_F(UIEvents, TapOnAButtonInADraggedScrollViewDoesNotClick) {
    // The content hangs from the top of the viewport by a pivot at its own top edge. An anchored y
    // of 0 therefore shows the top, and the value grows as the content moves up. With 2000 of
    // content in a view of 800 it can reach 1200.
    Json content = UiNode("Content", {{"anchorMin", {0, 1}}, {"anchorMax", {1, 1}}, {"pivot", {0.5, 1}}, {"sizeDelta", {0, 2000}}}, {},
                          {BuyButton("Item", {{"anchorMin", {0.5, 1}}, {"anchorMax", {0.5, 1}}, {"anchoredPosition", {0, -100}},
                                              {"sizeDelta", {400, 150}}}),
                           UiNode("Grip", {{"anchorMin", {0.5, 1}}, {"anchorMax", {0.5, 1}}, {"anchoredPosition", {0, -400}},
                                           {"sizeDelta", {400, 150}}},
                                  {Comp("Image"), Comp("DragBlocker")})});
    Load({CanvasNode({UiNode("Scroll", Sized(600, 800),
                             {Comp("Image"), Comp("ScrollRect", {{"content", {{"ref", "Canvas/Scroll/Viewport/Content"}}},
                                                                 {"viewport", {{"ref", "Canvas/Scroll/Viewport"}}},
                                                                 {"horizontal", false}})},
                             {UiNode("Viewport", Stretch(), {Comp("Image"), Comp("RectMask2D")}, {content})})}),
          ShopNode()});
    RectTransform* c = R("Canvas/Scroll/Viewport/Content");
    auto* scroll = Get<ScrollRect>("Canvas/Scroll");
    int moved = 0;
    scroll->onValueChanged.AddListener([&](Vector2) { ++moved; });
    Vector2 item = *h->PointOf("Canvas/Scroll/Viewport/Content/Item");
    // The view's top edge is at 960 + 400 = 1360, and the item's centre hangs 100 below it.
    EXPECT_TRUE(Near(item, {540, 1260}, 1e-3));

    // Under the threshold a wobble is still a tap.
    Press(item);
    // Six pixels is a real movement, yet it must neither scroll the content nor cancel the click.
    MoveTo(item + Vector2{0, 6});
    Up(item + Vector2{0, 6});
    EXPECT_EQ(g_log, (std::vector<std::string>{"scene:shop"}));
    EXPECT_TRUE(Near(c->anchoredPosition(), {0, 0}, 1e-3));

    // A drag up moves the content with the finger and is no click.
    g_log.clear();
    DragBy(item, {0, 300});
    EXPECT_TRUE(g_log.empty());
    // The content moves the full 300, including the distance covered before the drag was
    // recognised. That is well within the range of 1200, so no bound affects the number.
    EXPECT_TRUE(Near(c->anchoredPosition(), {0, 300}, 1e-3));
    EXPECT_GT(moved, 0);
    EXPECT_FALSE(scroll->dragging());

    // Dragging down past the top is held at the bound; sideways does nothing.
    DragBy({540, 960}, {200, -700});
    EXPECT_TRUE(Near(c->anchoredPosition(), {0, 0}, 1e-3));

    // An element with its own drag handler keeps the drag from the scroll view.
    Vector2 grip = *h->PointOf("Canvas/Scroll/Viewport/Content/Grip");
    DragBy(grip, {0, 300});
    EXPECT_TRUE(Near(c->anchoredPosition(), {0, 0}, 1e-3));
}

TEST_F(UIEvents, HitTestTakesTheTopmostTargetWithinViewports) {
    Json scroll = UiNode("Scroll", Sized(400, 200, 0, -600), {Comp("ScrollRect", {{"viewport", {{"ref", "Back/Scroll/View"}}}})},
                         {UiNode("View", Stretch(), {Comp("Image")}, {UiNode("Far", Sized(100, 100, 0, 400), {Comp("Image")})})});
    // Under fills the screen and comes first among its siblings, so it is the answer wherever
    // nothing above it takes the hit. Later siblings lie on top of earlier ones.
    Load({CanvasNode({UiNode("Under", Sized(1080, 1920), {Comp("Image")}),
                      UiNode("Ghost", Sized(500, 500), {Comp("Image", {{"raycastTarget", false}})}),
                      UiNode("Label", Sized(300, 100), {Comp("Text", {{"text", "hello"}})}),
                      UiNode("Hidden", Sized(300, 100, 0, 100), {Comp("Image")}), scroll},
                     "Back"),
          CanvasNode({UiNode("Popup", Sized(200, 200, 300, 600), {Comp("Image")})}, "Front", {{"sortingOrder", 5}})});
    Go("Back/Hidden")->SetActive(false);
    h->Step();
    UISystem* ui = UISystem::Current();
    ASSERT_NE(ui, nullptr);
    struct Case {
        Vector2 p;
        const char* hit;
    } cases[] = {
        {{540, 960}, "Label"},    // the text is on top; the ghost takes no hits
        {{540, 1060}, "Under"},   // where the inactive image would be
        {{840, 1560}, "Popup"},   // the front canvas sorts above
        {{540, 1360}, "Under"},   // a child outside its scroll view's viewport is clipped
        {{540, 360}, "View"},
    };
    for (const Case& k : cases) {
        GameObject* hit = ui->Raycast(k.p);
        // A miss returns null, so the name is read conditionally. A failing case then prints
        // "(none)" instead of crashing the run.
        EXPECT_EQ(hit ? hit->name() : "(none)", k.hit) << k.p.x << "," << k.p.y;
    }
    // The back canvas drawn in front now wins where they overlap.
    Get<Canvas>("Back")->SetSortingOrder(9);
    EXPECT_EQ(ui->Raycast({840, 1560})->name(), "Under");
    EXPECT_EQ(ui->Raycast({-5, 960}), nullptr);

    // The input snapshot's over-UI answer comes from the same test.
    h->PointerMove({540, 960});
    // The answer is part of the input snapshot, so a frame has to pass before it reflects the new
    // pointer position.
    h->Step();
    EXPECT_TRUE(Input::IsPointerOverUI());
}

TEST_F(UIEvents, ListenersRunInOrderAndMayRemoveThemselves) {
    Event<int> ev;
    std::vector<std::string> seen;
    // The ids are declared first because the listeners capture them by reference. They are filled
    // in when AddListener returns, well before Invoke runs the bodies.
    Event<int>::Id self = 0, second = 0;
    self = ev.AddListener([&](int v) {
        seen.push_back("self" + std::to_string(v));
        // The listener removes itself while it is running, so the event must keep both its loop
        // and this closure alive until the call returns.
        ev.RemoveListener(self);
    });
    second = ev.AddListener([&](int v) {
        seen.push_back("second" + std::to_string(v));
        // A listener added during a call waits for the next one. This one is registered during
        // Invoke(1) and so first shows up as "late2".
        ev.AddListener([&](int w) { seen.push_back("late" + std::to_string(w)); });
    });
    ev.AddListener([&](int v) {
        seen.push_back("third" + std::to_string(v));
        ev.RemoveListener(second);  // already ran this time; gone next time
    });
    ev.Invoke(1);
    // self and second are gone by now, which leaves third and the late listener. third asks again
    // to remove second, and an id that is no longer registered has to be tolerated.
    ev.Invoke(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"self1", "second1", "third1", "third2", "late2"}));

    // Member listeners are removed by target and method, and skip a destroyed target.
    Load({ShopNode()});
    auto* probe = Get<UIProbe>("Shop");
    Event<> click;
    click.AddListener(probe, &UIProbe::OnClick_Buy);
    // An exception must not stop the listeners behind it. It is caught and written to the log, and
    // "after" still runs.
    click.AddListener([] { throw std::runtime_error("listener failed"); });
    click.AddListener([] { g_log.push_back("after"); });
    click.Invoke();
    EXPECT_EQ(g_log, (std::vector<std::string>{"scene:shop", "after"}));
    EXPECT_TRUE(h->LogContains("listener failed"));
    // No id was kept for this listener, so the same pair of object and method identifies it. The
    // throwing listener and the last one remain, which makes the count 2.
    click.RemoveListener(probe, &UIProbe::OnClick_Buy);
    g_log.clear();
    click.Invoke();
    EXPECT_EQ(g_log, (std::vector<std::string>{"after"}));
    EXPECT_EQ(click.listenerCount(), 2);
}

TEST_F(UIEvents, ClonesRemapSceneListenersInsideAndKeepOnesOutside) {
    // Inner points at the row that contains it and Outer at an object elsewhere. Cloning the row
    // must redirect the first and leave the second alone.
    Json row = UiNode("Row", Sized(600, 150), {Comp("UIProbe", {{"m_label", "row"}})},
                      {BuyButton("Inner", Sized(200, 100, -150, 0), "Canvas/Row"),
                       BuyButton("Outer", Sized(200, 100, 150, 0), "Shop")});
    Load({CanvasNode({row}), ShopNode()});
    GameObject* copy = Instantiate(Go("Canvas/Row"), R("Canvas"));
    // The clone starts with the label "row", so renaming it is what lets the log tell the two rows
    // apart.
    copy->GetComponent<UIProbe>()->m_label = "copy";
    // The copy starts out exactly over the original and would take taps meant for it. Moving it up
    // by 400 clears the row height of 150.
    R("Canvas/Row(Clone)")->SetAnchoredPosition({0, 400});
    h->Step();
    auto* inner = copy->transform()->Find("Inner")->gameObject()->GetComponent<Button>();
    ASSERT_EQ(inner->onClick.persistentCalls().size(), 1u);
    // The stored target is the clone itself, not the row it was copied from.
    EXPECT_EQ(inner->onClick.persistentCalls()[0].target.get(), copy);

    h->Tap("Canvas/Row(Clone)/Inner");
    h->Tap("Canvas/Row(Clone)/Outer");
    h->Tap("Canvas/Row/Inner");
    // The last entry shows that the original button still calls its own row after the cloning.
    EXPECT_EQ(g_log, (std::vector<std::string>{"scene:copy", "scene:shop", "scene:row"}));
}

TEST_F(UIEvents, BadSceneListenersAreReported) {
    // The first listener names a method no component declares, and the second names a real method
    // but no target. The scene still has to load, with one message logged for each.
    Load({CanvasNode({UiNode("B", Sized(100, 100),
                             {Comp("Image"), Comp("Button", {{"onClick", {{{"target", {{"ref", "Shop"}}}, {"method", "NoSuchMethod"}},
                                                                          {{"method", "OnClick_Buy"}}}}})})}),
          ShopNode()});
    EXPECT_TRUE(h->LogContains("no component type declares a callable method 'NoSuchMethod'"));
    EXPECT_TRUE(h->LogContains("has no target"));
    h->Tap("Canvas/B");  // neither call can run; nothing breaks
    EXPECT_TRUE(g_log.empty());
}

TEST_F(UIEvents, ButtonSubclassBuildsOnTheBaseCreationStep) {
    Load({CanvasNode({UiNode("Special", Sized(200, 100), {Comp("Image"), Comp("ShopButton")})})});
    auto* b = Get<ShopButton>("Canvas/Special");
    EXPECT_TRUE(b->baseSawGraphic);  // the base found its target graphic first
    h->Tap("Canvas/Special");
    // A single entry means the creation step ran once and that the subclass still gets its clicks
    // from the base class.
    EXPECT_EQ(g_log, (std::vector<std::string>{"shop"}));
}

// ---------------------------------------------------------------------------
// Widgets
// ---------------------------------------------------------------------------
using UIWidgets = UITest;

TEST_F(UIWidgets, ToggleFiresOnlyOnRealChanges) {
    // The listener takes a bool, so the scene-bound call must pass on the toggle's new value.
    Json onChanged = {{{"target", {{"ref", "Shop"}}}, {"method", "OnToggled"}}};
    Load({CanvasNode({UiNode("Group", Json::object(), {Comp("ToggleGroup")},
                             {UiNode("A", Sized(100, 100, -200, 0), {Comp("Image"), Comp("Toggle", {{"isOn", true}, {"group", {{"ref", "Canvas/Group"}}}, {"onValueChanged", onChanged}})}),
                              UiNode("B", Sized(100, 100, 200, 0), {Comp("Image"), Comp("Toggle", {{"group", {{"ref", "Canvas/Group"}}}})})}),
                      UiNode("Solo", Sized(100, 100, 0, 400), {Comp("Image"), Comp("Toggle", {{"graphic", {{"ref", "Canvas/Solo/Check"}}}})},
                             {UiNode("Check", Sized(50, 50), {Comp("Image")})})}),
          ShopNode()});
    auto* solo = Get<Toggle>("Canvas/Solo");
    int events = 0;
    solo->onValueChanged.AddListener([&](bool) { ++events; });
    // Solo declares no isOn value, and setting false raises nothing, so off is the state it starts
    // in.
    solo->SetIsOn(false);
    EXPECT_EQ(events, 0);
    solo->SetIsOn(true);
    EXPECT_EQ(events, 1);
    // The check mark is shown and hidden through the alpha it is drawn with, and its object stays
    // active.
    EXPECT_FLOAT_EQ(Get<Image>("Canvas/Solo/Check")->drawColor().a, 1.0f);
    // State and check mark change here while listeners hear nothing. The tap below then counts as
    // a real change and brings the total to 2.
    solo->SetIsOnWithoutNotify(false);
    EXPECT_EQ(events, 1);
    EXPECT_FLOAT_EQ(Get<Image>("Canvas/Solo/Check")->drawColor().a, 0.0f);
    h->Tap("Canvas/Solo");
    EXPECT_TRUE(solo->isOn());
    EXPECT_EQ(events, 2);

    // In a group, switching B on switches A off; the last one on cannot be switched off.
    auto* a = Get<Toggle>("Canvas/Group/A");
    auto* b = Get<Toggle>("Canvas/Group/B");
    h->Tap("Canvas/Group/B");
    EXPECT_FALSE(a->isOn());
    EXPECT_TRUE(b->isOn());
    // A was switched off by its group rather than tapped, and its listener still ran. B has no
    // listener, so this is the only entry.
    EXPECT_EQ(g_log, (std::vector<std::string>{"shop:off"}));  // the scene-bound call gets the new value
    // Tapping B again would leave the group with nothing on, so the tap is refused and no event is
    // added.
    h->Tap("Canvas/Group/B");
    EXPECT_TRUE(b->isOn());
    EXPECT_EQ(g_log.size(), 1u);
}

TEST_F(UIWidgets, SliderClampsAndPlacesItsFillAndHandle) {
    // The declaration names no fill or handle, so the slider has to find them among its children.
    Json slider = UiNode("Slider", Sized(600, 40),
                         {Comp("Slider", {{"value", 20}, {"maxValue", 40}, {"minValue", 10}})},
                         {UiNode("Background", Stretch(), {Comp("Image")}),
                          UiNode("Fill Area", Stretch(), {}, {UiNode("Fill", Stretch(), {Comp("Image")})}),
                          UiNode("Handle Slide Area", Stretch(), {}, {UiNode("Handle", {{"sizeDelta", {40, 0}}}, {Comp("Image")})})});
    Load({CanvasNode({slider})});
    auto* s = Get<Slider>("Canvas/Slider");
    EXPECT_FLOAT_EQ(s->value(), 20.0f);  // declared before its range, still in range
    std::vector<float> seen;
    s->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    s->SetValue(99);
    // Both 99 and 1000 clamp to the maximum of 40. The second call changes nothing, so one event
    // is recorded.
    s->SetValue(1000);
    EXPECT_EQ(seen, (std::vector<float>{40.0f}));
    s->SetValue(25);
    // (25 - 10) / (40 - 10) = 0.5, so the fill's right anchor sits at half the track. The handle
    // is centred at 240 + 300 = 540, and its width of 40 makes it start at 520.
    EXPECT_TRUE(Near(R("Canvas/Slider/Fill Area/Fill")->anchorMax(), {0.5f, 1.0f}, 1e-3));
    EXPECT_TRUE(Near(R("Canvas/Slider/Handle Slide Area/Handle")->screenRect(), {520, 940, 40, 40}, 1e-3));
    s->SetValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(s->value(), 25.0f);

    // A press on the track jumps there; dragging follows the finger.
    Press({240 + 450, 960});
    EXPECT_NEAR(s->value(), 32.5f, 1e-3);
    MoveTo({240 + 60, 960});
    MoveTo({240 + 30, 960});
    Up({240 + 30, 960});
    EXPECT_NEAR(s->value(), 11.5f, 1e-3);
    // Switching to whole numbers rounds the current value at once, without waiting for the next
    // SetValue.
    s->SetWholeNumbers(true);
    EXPECT_FLOAT_EQ(s->value(), 12.0f);  // ties go to even
    EXPECT_EQ(h->Field("Canvas/Slider", "Slider.value"), Json(12.0f));
}

namespace {
// A vertical scroll view with a vertical scroll bar: view 600 x 800, content 2000 tall.
Json LinkedScrollView() {
    Json content = UiNode("Content", {{"anchorMin", {0, 1}}, {"anchorMax", {1, 1}}, {"pivot", {0.5, 1}}, {"sizeDelta", {0, 2000}}}, {Comp("Image")});
    Json bar = UiNode("Bar", {{"anchorMin", {1, 0}}, {"anchorMax", {1, 1}}, {"pivot", {1, 0.5}}, {"sizeDelta", {20, 0}}},
                      {Comp("Image"), Comp("Scrollbar", {{"direction", "BottomToTop"}, {"handleRect", {{"ref", "Canvas/Scroll/Bar/Area/Handle"}}}})},
                      {UiNode("Area", Stretch(), {}, {UiNode("Handle", Stretch(), {Comp("Image")})})});
    // The references are full paths starting at "Canvas/Scroll", so this node must be placed
    // directly under a canvas of that name.
    return UiNode("Scroll", Sized(600, 800),
                  {Comp("ScrollRect", {{"content", {{"ref", "Canvas/Scroll/Viewport/Content"}}},
                                       {"viewport", {{"ref", "Canvas/Scroll/Viewport"}}},
                                       {"verticalScrollbar", {{"ref", "Canvas/Scroll/Bar"}}}})},
                  {UiNode("Viewport", Stretch(), {Comp("Image")}, {content}), bar});
}
}  // namespace

TEST_F(UIWidgets, ScrollbarSetInCodeMovesTheLinkedScrollView) {
    Load({CanvasNode({LinkedScrollView()})});
    auto* bar = Get<Scrollbar>("Canvas/Scroll/Bar");
    auto* scroll = Get<ScrollRect>("Canvas/Scroll");
    RectTransform* content = R("Canvas/Scroll/Viewport/Content");
    EXPECT_FLOAT_EQ(bar->value(), 1.0f);  // content top at the view top
    // The bar's size is the visible share of the content: 800 / 2000.
    EXPECT_FLOAT_EQ(bar->size(), 0.4f);
    std::vector<float> barValues;
    std::vector<float> scrollValues;
    bar->onValueChanged.AddListener([&](float v) { barValues.push_back(v); });
    scroll->onValueChanged.AddListener([&](Vector2 v) { scrollValues.push_back(v.y); });

    // The bar runs bottom to top, so 0 is the end of the content, which lies 2000 - 800 = 1200
    // down.
    bar->SetValue(0.0f);
    EXPECT_EQ(barValues, (std::vector<float>{0.0f}));
    EXPECT_TRUE(Near(content->anchoredPosition(), {0, 1200}, 1e-3)) << "scrolled to the bottom";
    // Bar and view update each other, so a value echoed back would appear as a second entry in one
    // of these lists. One entry apiece shows that the loop stops.
    EXPECT_EQ(scrollValues, (std::vector<float>{0.0f}));
    bar->SetValue(-3.0f);  // clamped: no change, no event
    EXPECT_EQ(barValues.size(), 1u);

    // Eased a step a frame from code, every step fires and the view follows.
    for (int i = 1; i <= 4; ++i) {
        // Quarters are exact in binary, so the recorded values can be compared for equality below.
        bar->SetValue(0.25f * static_cast<float>(i));
        h->Step();
    }
    EXPECT_EQ(barValues, (std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f, 1.0f}));
    EXPECT_TRUE(Near(content->anchoredPosition(), {0, 0}, 1e-3));

    // The other way: the scroll view moved in code updates the bar.
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(bar->value(), 0.5f);
    EXPECT_TRUE(Near(content->anchoredPosition(), {0, 600}, 1e-3));
    EXPECT_NEAR(scrollValues.back(), 0.5f, 1e-5);
    // Its handle covers the middle 40 % of the track.
    EXPECT_TRUE(Near(R("Canvas/Scroll/Bar/Area/Handle")->screenRect(), {820, 560 + 240, 20, 320}, 1e-3));
}

TEST_F(UIWidgets, ImageAndTextStateIsReadable) {
    Load({CanvasNode({UiNode("Icon", Sized(10, 10), {Comp("Image", {{"sprite", "coin"}, {"color", "#FF000080"}, {"imageType", "Filled"},
                                                                   {"fillMethod", "Radial360"}, {"fillOrigin", 2}, {"fillAmount", 3}})}),
                      UiNode("Price", Sized(300, 80),
                             {Comp("Text", {{"text", "<b>120</b> coins"}, {"fontSize", 40}, {"fontStyle", "Bold"}, {"alignment", "MiddleRight"},
                                            {"strikethrough", true}}),
                              Comp("Outline", {{"effectColor", {0, 0, 0, 1}}})})})});
    auto* icon = Get<Image>("Canvas/Icon");
    // The declared 3 is clamped to 1, the full fill.
    EXPECT_FLOAT_EQ(icon->fillAmount(), 1.0f);
    EXPECT_EQ(icon->type(), ImageType::Filled);
    // The last two digits of the colour are its alpha: 0x80 is 128 out of 255.
    EXPECT_NEAR(icon->color().a, 128.0f / 255.0f, 1e-6);
    // Asserted because the sprite is dereferenced just below to learn its size.
    ASSERT_TRUE(icon->sprite());
    icon->SetNativeSize();
    EXPECT_TRUE(Near(R("Canvas/Icon")->sizeDelta(), icon->sprite()->size(), 1e-3));
    icon->SetFillAmount(std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ(icon->fillAmount(), 1.0f);

    // The text comes back as it was declared, with its markup tags still in it.
    EXPECT_EQ(h->Text("Canvas/Price"), "<b>120</b> coins");
    auto* price = Get<Text>("Canvas/Price");
    EXPECT_TRUE(price->bold());
    EXPECT_TRUE(price->strikethrough());
    EXPECT_EQ(price->alignment(), Alignment::MiddleRight);
    EXPECT_EQ(Go("Canvas/Price")->GetComponent<Outline>()->effectColor(), Color(0, 0, 0, 1));
}

TEST_F(UIWidgets, ScriptTypesIntoAnInputFieldAndReadsTheTexts) {
    Json field = UiNode("Name", Sized(500, 80),
                        {Comp("Image"), Comp("InputField", {{"characterLimit", 6}, {"textComponent", {{"ref", "Canvas/Name/Label"}}},
                                                            {"placeholder", {{"ref", "Canvas/Name/Hint"}}}})},
                        {UiNode("Label", Stretch(), {Comp("Text")}), UiNode("Hint", Stretch(), {Comp("Text", {{"text", "your name"}})})});
    Load({CanvasNode({field})});
    auto* input = Get<InputField>("Canvas/Name");
    std::vector<std::string> changes, ends;
    input->onValueChanged.AddListener([&](const std::string& s) { changes.push_back(s); });
    input->onEndEdit.AddListener([&](const std::string& s) { ends.push_back(s); });
    std::istringstream script(
        "type Canvas/Name \"Barista Bob\"\n"
        "expect text Canvas/Name/Label \"Barist\"\n"
        "expect field Canvas/Name InputField.text \"Barist\"\n"
        "expect active Canvas/Name/Hint true\n");
    std::ostringstream out;
    ScriptRunner runner(*h, out);
    // Zero means that no script command failed. On a failure the runner's own output is printed
    // with the assertion.
    EXPECT_EQ(runner.Run(script), 0) << out.str();
    // The limit of 6 cuts "Barista Bob" to "Barist". The script's typing arrives as one change
    // rather than letter by letter, and it also ends the edit, which is why onEndEdit has an entry
    // too.
    EXPECT_EQ(changes, (std::vector<std::string>{"Barist"}));
    EXPECT_EQ(ends, (std::vector<std::string>{"Barist"}));
    // The hint's text component is disabled while its object stays active, which is why the script
    // above could expect the object to be active.
    EXPECT_FALSE(Get<Text>("Canvas/Name/Hint")->enabled());
    input->SetText("Bo");
    // Setting the same text again raises no event, so the count is "Barist" plus one "Bo".
    input->SetText("Bo");
    EXPECT_EQ(changes.size(), 2u);

    // On the desktop a tap focuses the field and the keyboard types into it.
    h->Tap("Canvas/Name");
    EXPECT_TRUE(input->isFocused());
    // The typed letters are added to the existing "Bo" to make "Bobby", and Backspace then removes
    // the last one.
    h->engine().PostInput({InputEventType::Text, {}, "bby"});
    h->Key("Backspace");
    EXPECT_EQ(input->text(), "Bobb");
    h->Key("Return");
    EXPECT_FALSE(input->isFocused());
    EXPECT_EQ(ends.back(), "Bobb");
}

// ---------------------------------------------------------------------------
// Layouts
// ---------------------------------------------------------------------------
using UILayout = UITest;

namespace {
// The size is given through sizeDelta, which the layout groups use as the child's size when they
// do not control it themselves.
Json Fixed(const std::string& name, float w, float hgt, bool active = true) {
    Json n = UiNode(name, {{"sizeDelta", {w, hgt}}}, {Comp("Image")});
    n["active"] = active;
    return n;
}
// With these four switched off a group places its children without resizing them, so the positions
// in the tests follow from the declared sizes alone.
Json NoControl() {
    return {{"childControlWidth", false}, {"childControlHeight", false}, {"childForceExpandWidth", false}, {"childForceExpandHeight", false}};
}
}  // namespace

TEST_F(UILayout, VerticalGroupSkipsInactiveChildrenAndRebuildsOnRequest) {
    Json fields = NoControl();
    fields["padding"] = {{"left", 10}, {"right", 10}, {"top", 20}, {"bottom", 0}};
    fields["spacing"] = 5;
    Load({CanvasNode({UiNode("List", {{"sizeDelta", {400, 1000}}}, {Comp("VerticalLayoutGroup", fields)},
                             {Fixed("A", 100, 50), Fixed("B", 100, 40, false), Fixed("C", 100, 60)})})});
    // Children are measured from the list's top-left corner to their own centres: 10 + 50 = 60
    // across and 20 + 25 = 45 down. C follows at 20 + 50 + 5 + 30 = 105, so the inactive B takes
    // up neither height nor spacing.
    EXPECT_TRUE(Near(R("Canvas/List/A")->anchoredPosition(), {60, -45}, 1e-3));
    EXPECT_TRUE(Near(R("Canvas/List/C")->anchoredPosition(), {60, -105}, 1e-3));

    Go("Canvas/List/B")->SetActive(true);
    // The rebuild takes effect during the call, so the new places can be read without stepping a
    // frame. B now lies at 20 + 50 + 5 + 20 = 95 and pushes C down by its 40 plus one spacing of
    // 5.
    LayoutRebuilder::ForceRebuildLayoutImmediate(R("Canvas/List"));
    EXPECT_TRUE(Near(R("Canvas/List/B")->anchoredPosition(), {60, -95}, 1e-3));
    EXPECT_TRUE(Near(R("Canvas/List/C")->anchoredPosition(), {60, -150}, 1e-3));

    // Changes nobody reported (a new child, a reorder) are picked up before drawing.
    Instantiate(Go("Canvas/List/A"), R("Canvas/List"));
    R("Canvas/List/C")->SetAsFirstSibling();
    h->Step();
    EXPECT_TRUE(Near(R("Canvas/List/C")->anchoredPosition(), {60, -50}, 1e-3));
    // The order is now C, A, B and the clone, which was added at the end. The sum walks down
    // through the three in front of it to the clone's centre, 210 below the top.
    EXPECT_TRUE(Near(R("Canvas/List/A(Clone)")->anchoredPosition(), {60, -(20 + 60 + 5 + 50 + 5 + 40 + 5 + 25)}, 1e-3));
}

TEST_F(UILayout, HorizontalGroupAlignsTheBlockOfChildren) {
    struct Case {
        const char* alignment;
        float left, top;
    } cases[] = {{"UpperLeft", 0, 0}, {"MiddleCenter", 145, 25}, {"LowerRight", 290, 50}, {"UpperCenter", 145, 0}};
    for (const Case& k : cases) {
        Json fields = NoControl();
        // The two children and the gap take 210 of the 500 width, which leaves 290 to share out:
        // 0, 145 or all of it before the first child. The 50 left over in height is divided in the
        // same way.
        fields["spacing"] = 10;
        fields["childAlignment"] = k.alignment;
        Load({CanvasNode({UiNode("Row", {{"sizeDelta", {500, 100}}}, {Comp("HorizontalLayoutGroup", fields)},
                                 {Fixed("A", 100, 50), Fixed("B", 100, 50)})})});
        // The row's top-left corner is at (290, 1010).
        Rect a = R("Canvas/Row/A")->screenRect(), b = R("Canvas/Row/B")->screenRect();
        EXPECT_NEAR(a.x - 290, k.left, 1e-3) << k.alignment;
        // Screen y grows upward, so the distance from the top is the row's top edge minus the
        // child's.
        EXPECT_NEAR(1010 - a.yMax(), k.top, 1e-3) << k.alignment;
        EXPECT_NEAR(b.x - a.x, 110, 1e-3) << k.alignment;
    }
}

TEST_F(UILayout, ControlledChildrenShareTheSpaceByFlexibility) {
    // Padding leaves 560 of the 600. The preferred widths use 260, and the spare 300 goes to Grow,
    // the one child with a flexible width, making it 400. Forced expansion is switched off because
    // it would hand Fixed a share as well.
    Load({CanvasNode({UiNode("Row", {{"sizeDelta", {600, 100}}},
                             {Comp("HorizontalLayoutGroup", {{"childForceExpandWidth", false}, {"padding", {{"left", 20}, {"right", 20}}}})},
                             {UiNode("Fixed", Json::object(), {Comp("LayoutElement", {{"preferredWidth", 160}})}),
                              UiNode("Grow", Json::object(), {Comp("LayoutElement", {{"preferredWidth", 100}, {"flexibleWidth", 1}})}),
                              UiNode("Skip", Json::object(), {Comp("LayoutElement", {{"ignoreLayout", true}})})})})});
    EXPECT_FLOAT_EQ(R("Canvas/Row/Fixed")->rect().width, 160);
    EXPECT_FLOAT_EQ(R("Canvas/Row/Grow")->rect().width, 400);
    EXPECT_FLOAT_EQ(R("Canvas/Row/Grow")->rect().height, 100);
    EXPECT_NEAR(R("Canvas/Row/Grow")->screenRect().x, 240 + 20 + 160, 1e-3);
    EXPECT_TRUE(Near(R("Canvas/Row/Skip")->sizeDelta(), {100, 100}, 1e-3));  // left alone
}

TEST_F(UILayout, GridAndFitterSizeTheContent) {
    Json cells = Json::array();
    for (int i = 0; i < 7; ++i) cells.push_back(Fixed("Cell" + std::to_string(i), 10, 10));
    Load({CanvasNode({UiNode("Grid", {{"anchorMin", {0, 1}}, {"anchorMax", {0, 1}}, {"pivot", {0, 1}}, {"sizeDelta", {0, 0}}},
                             {Comp("GridLayoutGroup", {{"cellSize", {100, 80}}, {"spacing", {10, 5}}, {"constraint", "FixedColumnCount"},
                                                      {"constraintCount", 3}, {"padding", {{"left", 4}, {"top", 6}, {"right", 4}, {"bottom", 6}}}}),
                              Comp("ContentSizeFitter", {{"horizontalFit", "PreferredSize"}, {"verticalFit", "PreferredSize"}})},
                             cells)})});
    // Seven cells in three columns need three rows. The width is three cells of 100, two gaps of
    // 10 and 8 of padding, 328 in total, and the height comes to 262 in the same way. The pivot is
    // at the top left, so the rect extends downward from 0.
    EXPECT_TRUE(
        Near(R("Canvas/Grid")->rect(), {0, -(12 + 3 * 80 + 2 * 5), 8 + 3 * 100 + 2 * 10, 12 + 3 * 80 + 2 * 5}, 1e-3));
    // The fourth cell starts the second row; the seventh the third.
    EXPECT_TRUE(Near(R("Canvas/Grid/Cell3")->screenRect(), {4, 1920 - 6 - 80 - 5 - 80, 100, 80}, 1e-3));
    EXPECT_TRUE(Near(R("Canvas/Grid/Cell6")->screenRect(), {4, 1920 - 6 - 3 * 80 - 2 * 5, 100, 80}, 1e-3));
    // Six cells fill exactly two rows, so the fitted height must shrink as well once the frame has
    // run.
    Go("Canvas/Grid/Cell6")->SetActive(false);
    h->Step();
    EXPECT_FLOAT_EQ(R("Canvas/Grid")->rect().height, 12 + 2 * 80 + 5);
}

TEST_F(UILayout, PaddingSetInCreationStepsAndFittedChildrenAreHonoured) {
    Json fields = NoControl();
    fields["spacing"] = 10;
    // The item is declared with a height of 0 and gets its real height from its fitter. If the
    // list were laid out before the item, "After" would end up 60 below the top instead of 120.
    Json item = UiNode("Item", {{"sizeDelta", {200, 0}}},
                       {Comp("VerticalLayoutGroup", NoControl()), Comp("ContentSizeFitter", {{"verticalFit", "PreferredSize"}})},
                       {Fixed("Line1", 200, 30), Fixed("Line2", 200, 30)});
    Load({CanvasNode({UiNode("List", {{"sizeDelta", {400, 1000}}}, {Comp("VerticalLayoutGroup", fields), Comp("PadInAwake")},
                             {item, Fixed("After", 100, 50)})})});
    // Padding from the creation step: top 50, left 7. The item fits its two lines (60 tall)
    // before the list places it, so "After" sits right below it.
    Rect list = R("Canvas/List")->screenRect();
    EXPECT_NEAR(list.yMax() - R("Canvas/List/Item")->screenRect().yMax(), 50, 1e-3);
    EXPECT_NEAR(R("Canvas/List/Item")->screenRect().x - list.x, 7, 1e-3);
    EXPECT_FLOAT_EQ(R("Canvas/List/Item")->rect().height, 60);
    EXPECT_NEAR(list.yMax() - R("Canvas/List/After")->screenRect().yMax(), 50 + 60 + 10, 1e-3);
}

TEST_F(UIWidgets, DegenerateDeclarationsStayFinite) {
    Screen::SetSize(0, 0);
    // A cell plus its spacing comes to -5 here and the constraint count is 0, so neither can be
    // used directly to work out how many columns fit.
    Json grid = UiNode("Grid", Sized(300, 300),
                       {Comp("GridLayoutGroup", {{"cellSize", {0, 0}}, {"spacing", {-5, -5}}, {"constraintCount", 0}}),
                        Comp("ContentSizeFitter", {{"horizontalFit", 2}, {"verticalFit", 2}})},
                       {Fixed("A", 10, 10), Fixed("B", 10, 10)});
    Json emptyList = UiNode("Empty", Sized(100, 100), {Comp("VerticalLayoutGroup"), Comp("ContentSizeFitter", {{"verticalFit", "MinSize"}})});
    // The content is smaller than the view, so the distance left to scroll is negative.
    Json small = UiNode("Small", Sized(400, 400), {Comp("ScrollRect", {{"content", {{"ref", "Canvas/Small/Content"}}}})},
                        {UiNode("Content", Sized(100, 100), {Comp("Image")})});
    Json noContent = UiNode("NoContent", Sized(100, 100), {Comp("ScrollRect"), Comp("Image")});
    // Minimum and maximum are equal, so the range that a normalized value is divided by is zero.
    // The declared 9 is clamped to 3.
    Json flat = UiNode("Flat", Sized(100, 20), {Comp("Slider", {{"minValue", 3}, {"maxValue", 3}, {"value", 9}})});
    // One step leaves zero intervals between steps, the size of 5 is far above a full bar, and the
    // direction is not a known name.
    Json bar = UiNode("Full", Sized(20, 100), {Comp("Scrollbar", {{"size", 5}, {"numberOfSteps", 1}, {"direction", "Sideways"}})});
    // This node has no rect transform although it sits under the canvas, so its Image cannot be
    // laid out and is reported instead.
    Json plain{{"name", "Plain"}, {"components", {Comp("Image")}}};
    Load({CanvasNode({grid, emptyList, small, noContent, flat, bar, plain})});
    h->Step(2);
    EXPECT_TRUE(h->LogContains("one of LeftToRight (0)"));  // the unknown direction is reported
    EXPECT_TRUE(h->LogContains("Image on 'Plain' needs a rect transform"));

    auto* scroll = Get<ScrollRect>("Canvas/Small");
    scroll->SetNormalizedPosition({std::numeric_limits<float>::quiet_NaN(), 0.5f});
    Vector2 n = scroll->normalizedPosition();
    // With nothing to scroll there is no position in between, so either end is accepted, even for
    // the 0.5 that was requested. What matters is that the NaN does not come through.
    EXPECT_TRUE(n.x == 0.0f || n.x == 1.0f);
    EXPECT_TRUE(n.y == 0.0f || n.y == 1.0f);
    EXPECT_FLOAT_EQ(Get<Slider>("Canvas/Flat")->normalizedValue(), 0.0f);
    EXPECT_FLOAT_EQ(Get<Slider>("Canvas/Flat")->value(), 3.0f);
    EXPECT_FLOAT_EQ(Get<Scrollbar>("Canvas/Full")->size(), 1.0f);
    // Nothing is asserted about where this drag or the tap lands. They send input through the
    // degenerate widgets before the drawing data is checked.
    DragBy({540, 960}, {0, 200});
    h->Tap("Canvas/NoContent");

    for (Canvas* c : UISystem::Current()->CanvasesInDrawOrder())
        for (const UIDrawItem& item : GraphicsInDrawingOrder(c)) {
            // These corners and sizes are what the drawing layer reads, so a NaN from any of the
            // layouts above that reached a graphic would show up here, with the graphic's name.
            for (Vector2 p : item.corners) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << item.graphic->name();
            EXPECT_TRUE(std::isfinite(item.size.x) && std::isfinite(item.size.y)) << item.graphic->name();
        }
    EXPECT_TRUE(Near(R("Canvas")->screenRect(), {0, 0, 1, 1}, 1e-3)) << "the screen never goes below a pixel";
}

// ---------------------------------------------------------------------------
// What the drawing layer reads
// ---------------------------------------------------------------------------
using UIDraw = UITest;

TEST_F(UIDraw, CanvasesAndGraphicsComeBackToFront) {
    Json scroll = UiNode("Scroll", Sized(400, 400), {Comp("ScrollRect", {{"viewport", {{"ref", "Main/Scroll/View"}}}})},
                         {UiNode("View", Stretch(), {}, {UiNode("Row", Sized(100, 100), {Comp("Image")})})});
    // Overlay is declared before Main but has the higher sorting order, so the draw order checked
    // below cannot come from the order of declaration.
    Load({CanvasNode({UiNode("Top", Sized(10, 10), {Comp("Image")})}, "Overlay", {{"sortingOrder", 3}}),
          CanvasNode({UiNode("Back", Stretch(), {Comp("Image", {{"color", "#336699"}})}),
                      UiNode("Buy", Sized(300, 100, 0, -500), {Comp("Image"), Comp("Button")},
                             {UiNode("Label", Stretch(), {Comp("Text", {{"text", "Buy"}})})}),
                      UiNode("Faded", Sized(50, 50), {Comp("CanvasGroup", {{"alpha", 0.5}}), Comp("RawImage")}), scroll},
                     "Main")});
    UISystem* ui = UISystem::Current();
    auto canvases = ui->CanvasesInDrawOrder();
    ASSERT_EQ(canvases.size(), 2u);
    EXPECT_EQ(canvases[0]->name(), "Main");
    EXPECT_EQ(canvases[1]->name(), "Overlay");

    auto names = [&](const std::vector<UIDrawItem>& items) {
        std::vector<std::string> out;
        for (const auto& i : items) out.push_back(i.graphic->name());
        return out;
    };
    auto items = GraphicsInDrawingOrder(canvases[0]);
    // A parent comes before its children and siblings follow their order in the scene, so Label is
    // drawn over Buy and before Faded. Scroll and View carry no graphic and do not appear.
    EXPECT_EQ(names(items), (std::vector<std::string>{"Back", "Buy", "Label", "Faded", "Row"}));
    // 0x33, 0x66 and 0x99 are 51, 102 and 153 out of 255, and a colour without alpha digits is
    // opaque.
    EXPECT_EQ(items[0].color, Color(0.2f, 0.4f, 0.6f, 1.0f));
    // The group's alpha of 0.5 is already multiplied into the item's colour, so the drawing layer
    // does not have to look up groups.
    EXPECT_NEAR(items[3].color.a, 0.5f, 1e-6);
    ASSERT_TRUE(items[4].clip.has_value());
    // The clip is the viewport in screen space: 400 x 400 around (540, 960). Buy lies outside any
    // viewport and so has no clip.
    EXPECT_TRUE(Near(*items[4].clip, {340, 760, 400, 400}, 1e-3));
    EXPECT_FALSE(items[1].clip.has_value());
    EXPECT_TRUE(Near(items[1].corners[0], {390, 410}, 1e-3));
    EXPECT_TRUE(Near(items[1].corners[2], {690, 510}, 1e-3));

    // A pressed button shows its pressed tint; a disabled one its disabled tint.
    Press(*h->PointOf("Main/Buy"));
    EXPECT_EQ(GraphicsInDrawingOrder(canvases[0])[1].color, Color(0.7843f, 0.7843f, 0.7843f, 1.0f));
    // The pointer is released before the button is disabled, so the last check does not start from
    // a press still being held.
    Up(*h->PointOf("Main/Buy"));
    Get<Button>("Main/Buy")->SetInteractable(false);
    EXPECT_NEAR(GraphicsInDrawingOrder(canvases[0])[1].color.a, 0.502f, 1e-6);
}
