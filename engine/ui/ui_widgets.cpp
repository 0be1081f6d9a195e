// UI widgets: graphics, selectables, scroll views and input fields.
#include "engine/ui/ui_widgets.h"

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"
#include "engine/render/painter.h"
#include "engine/text/text.h"
#include "engine/ui/ui.h"

namespace engine {

namespace {
// Each channel falls back on its own, so a colour with one bad channel still delivers the other
// three. Values are not clamped: a channel of 1.6 passes through.
Color FiniteColor(Color c, Color fallback) {
    return {Finite(c.r, fallback.r), Finite(c.g, fallback.g), Finite(c.b, fallback.b), Finite(c.a, fallback.a)};
}
// The finite test comes before the clamp, so an infinity gives the fallback instead of being
// clamped to 1.
float Clamp01Or(float v, float fallback) { return std::isfinite(v) ? Clamp01(v) : fallback; }
// Where a screen point falls in a rect's local plane, or its centre when edge-on.
Vector2 LocalPoint(const RectTransform* rt, Vector2 screen) {
    if (auto p = rt->ScreenToLocal(screen)) return *p;
    return rt->rect().center();
}
}  // namespace

// ---- Graphic ---------------------------------------------------------------------

ENGINE_REGISTER(Graphic) { Graphic::DeclareFields(t); }

void Graphic::DeclareFields(TypeBuilder<Graphic>& t) {
    // Declared as a property so that loaded colours pass the same finite check as colours set from
    // code; raycastTarget needs no check and is bound straight to the member.
    t.Property<Color>("color", [](const Graphic& g) { return g.m_color; }, [](Graphic& g, Color c) { g.SetColor(c); });
    t.Field("raycastTarget", &Graphic::m_raycastTarget);
}

void Graphic::Awake() {
    // Without a rect it is neither drawn nor hit: a forgotten "rect" in a declaration.
    if (!rectTransform()) Debug::LogWarning(typeName() + " on '" + name() + "' needs a rect transform (declare \"rect\")");
}

void Graphic::SetColor(Color c) { m_color = FiniteColor(c, m_color); }
// The tint is kept apart from the colour: Selectable writes its state colours here and Toggle
// switches its mark through the alpha, and neither overwrites the declared colour.
void Graphic::SetTint(Color c) { m_tint = FiniteColor(c, m_tint); }

// Walks up from the graphic's own object to the nearest active canvas, passing over disabled ones.
// That canvas may hand the drawing on to another through drawingCanvas. Null when no active canvas
// is found on the way up.
Canvas* Graphic::canvas() const {
    for (Transform* t = transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>(); c && c->isActiveAndEnabled()) return c->drawingCanvas();
    return nullptr;
}

void Graphic::SetLayoutDirty() {
    // Setters reach this before the component has an object, for instance while fields are being
    // read, and then there is no rect to mark.
    if (gameObject()) LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

// ---- Image -------------------------------------------------------------------------

ENGINE_REGISTER(Image) { Image::DeclareFields(t); }

void Image::DeclareFields(TypeBuilder<Image>& t) {
    t.Property<std::shared_ptr<Sprite>>("sprite", [](const Image& i) { return i.m_sprite; },
                                        [](Image& i, std::shared_ptr<Sprite> s) { i.SetSprite(std::move(s)); });
    t.Field("imageType", &Image::m_type);  // "type" names the component in declarations
    t.Field("fillMethod", &Image::m_fillMethod);
    t.Property<int>("fillOrigin", [](const Image& i) { return i.m_fillOrigin; }, [](Image& i, int v) { i.SetFillOrigin(v); });
    t.Property<float>("fillAmount", [](const Image& i) { return i.m_fillAmount; },
                      [](Image& i, float v) { i.SetFillAmount(v); });
    t.Field("fillClockwise", &Image::m_fillClockwise);
    t.Field("preserveAspect", &Image::m_preserveAspect);
}

void Image::SetSprite(std::shared_ptr<Sprite> s) {
    m_sprite = std::move(s);
    // The preferred size comes from the sprite, so a new sprite can change the layout around the
    // image.
    SetLayoutDirty();
}

void Image::SetFillAmount(float v) { m_fillAmount = Clamp01Or(v, m_fillAmount); }

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    const auto& s = activeSprite();
    if (!rt || !s) return;
    // Collapsing the anchors to one point makes their span zero, so the size delta becomes the
    // size itself. With anchors 0 to 1 in a parent 400 wide, a size delta of 64 would give a width
    // of 464 instead of 64.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta(s->size());
}

std::optional<float> Image::preferredSize(int axis) const {
    const auto& s = activeSprite();
    // Without a sprite the image asks for zero size, which is an answer; Text returns nullopt when
    // it has none to give.
    return s ? AxisOf(s->size(), axis) : 0.0f;
}

// ---- RawImage ------------------------------------------------------------------------

ENGINE_REGISTER(RawImage) { RawImage::DeclareFields(t); }

void RawImage::DeclareFields(TypeBuilder<RawImage>& t) {
    t.Field("texture", &RawImage::m_texture);
    t.Property<Rect>("uvRect", [](const RawImage& r) { return r.m_uvRect; }, [](RawImage& r, Rect v) { r.SetUVRect(v); });
}

void RawImage::SetUVRect(Rect r) {
    // Taken or refused as a whole: one non-finite component leaves the old rectangle untouched,
    // since mixing old and new components would select an area nobody asked for.
    if (std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height)) m_uvRect = r;
}

void RawImage::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!rt || !m_texture) return;
    rt->SetAnchorMax(rt->anchorMin());
    // The size is that of the part of the texture shown. The absolute value keeps a mirrored,
    // negative extent from giving a negative size: a texture 256 wide with a uv width of -0.5
    // gives 128.
    rt->SetSizeDelta({static_cast<float>(m_texture->width()) * std::fabs(m_uvRect.width),
                      static_cast<float>(m_texture->height()) * std::fabs(m_uvRect.height)});
}

// ---- Text ------------------------------------------------------------------------------

namespace {
// One measure shared by all texts. Being a function-local static, it is built on first use, so
// setting it does not depend on the order in which static objects of different source files are
// initialised.
Text::Measure& TextMeasure() {
    static Text::Measure m;
    return m;
}
}  // namespace

ENGINE_REGISTER(Text) { Text::DeclareFields(t); }

void Text::DeclareFields(TypeBuilder<Text>& t) {
    t.Property<std::string>("text", [](const Text& x) { return x.m_text; }, [](Text& x, std::string s) { x.SetText(std::move(s)); });
    t.Property<int>("fontSize", [](const Text& x) { return x.m_fontSize; }, [](Text& x, int v) { x.SetFontSize(v); });
    t.Field("fontStyle", &Text::m_fontStyle);
    t.Field("alignment", &Text::m_alignment);
    t.Field("justified", &Text::m_justified);
    t.Field("richText", &Text::m_richText);
    t.Field("strikethrough", &Text::m_strikethrough);
    t.Property<float>("lineSpacing", [](const Text& x) { return x.m_lineSpacing; },
                      [](Text& x, float v) { x.SetLineSpacing(v); });
    t.Field("horizontalOverflow", &Text::m_hWrap);
    t.Field("verticalOverflow", &Text::m_vWrap);
}

Text::Text() { m_color = Color{50.0f / 255.0f, 50.0f / 255.0f, 50.0f / 255.0f, 1.0f}; }

void Text::SetText(std::string s) {
    // Setting the same text again, as code that refreshes a label each frame does, must not
    // trigger a layout rebuild.
    if (s == m_text) return;
    m_text = std::move(s);
    SetLayoutDirty();
}

void Text::SetMeasure(Measure measure) { TextMeasure() = std::move(measure); }

std::optional<float> Text::preferredSize(int axis) const {
    const Measure& m = TextMeasure();
    // With no measure installed the text has no opinion on its size, which differs from wanting
    // zero.
    if (!m) return std::nullopt;
    float wrap = 0.0f;
    // Only the height of wrapped text depends on the rect's current width, so that width must be
    // settled before the height is asked for. The width itself is measured with wrap 0, which
    // keeps the preferred width independent of the width the rect happens to have.
    if (axis == 1 && m_hWrap == HorizontalWrap::Wrap)
        if (RectTransform* rt = rectTransform()) wrap = rt->rect().width;
    Vector2 size = m(*this, wrap);
    float v = AxisOf(size, axis);
    // A negative or non-finite measurement becomes zero so that it cannot spread into the layout.
    return std::isfinite(v) && v > 0 ? v : 0.0f;
}

// ---- effects, groups, masks ----------------------------------------------------------------

ENGINE_REGISTER(Shadow) { Shadow::DeclareFields(t); }

void Shadow::DeclareFields(TypeBuilder<Shadow>& t) {
    t.Property<Color>("effectColor", [](const Shadow& s) { return s.m_effectColor; },
                      [](Shadow& s, Color c) { s.m_effectColor = FiniteColor(c, s.m_effectColor); });
    t.Property<Vector2>("effectDistance", [](const Shadow& s) { return s.m_effectDistance; },
                        [](Shadow& s, Vector2 v) { s.SetEffectDistance(v); });
    t.Field("useGraphicAlpha", &Shadow::m_useGraphicAlpha);
}

ENGINE_REGISTER(Outline) {}

ENGINE_REGISTER(CanvasGroup) { CanvasGroup::DeclareFields(t); }

void CanvasGroup::DeclareFields(TypeBuilder<CanvasGroup>& t) {
    t.Property<float>("alpha", [](const CanvasGroup& g) { return g.m_alpha; }, [](CanvasGroup& g, float v) { g.SetAlpha(v); });
    t.Field("interactable", &CanvasGroup::m_interactable);
    t.Field("blocksRaycasts", &CanvasGroup::m_blocksRaycasts);
    t.Field("ignoreParentGroups", &CanvasGroup::m_ignoreParentGroups);
}

void CanvasGroup::SetAlpha(float v) { m_alpha = Clamp01Or(v, m_alpha); }

ENGINE_REGISTER(RectMask2D) {}
ENGINE_REGISTER(Mask) { Mask::DeclareFields(t); }
void Mask::DeclareFields(TypeBuilder<Mask>& t) { t.Field("showMaskGraphic", &Mask::m_showMaskGraphic); }

// ---- Selectable ---------------------------------------------------------------------------------

ENGINE_REGISTER(Selectable) { Selectable::DeclareFields(t); }

void Selectable::DeclareFields(TypeBuilder<Selectable>& t) {
    t.Property<bool>("interactable", [](const Selectable& s) { return s.m_interactable; },
                     [](Selectable& s, bool v) { s.SetInteractable(v); });
    t.Field("targetGraphic", &Selectable::m_targetGraphic);
    t.Field("transition", &Selectable::m_transition);
    t.Field("normalColor", &Selectable::m_normalColor);
    t.Field("highlightedColor", &Selectable::m_highlightedColor);
    t.Field("pressedColor", &Selectable::m_pressedColor);
    t.Field("selectedColor", &Selectable::m_selectedColor);
    t.Field("disabledColor", &Selectable::m_disabledColor);
    t.Field("colorMultiplier", &Selectable::m_colorMultiplier);
    t.Field("pressedSprite", &Selectable::m_pressedSprite);
    t.Field("disabledSprite", &Selectable::m_disabledSprite);
    t.Field("highlightedSprite", &Selectable::m_highlightedSprite);
    t.Field("selectedSprite", &Selectable::m_selectedSprite);
}

// Switching off also drops a press in progress; otherwise the control would come back looking
// pressed when switched on again. The visuals are refreshed only on an active object, and OnEnable
// brings them up to date for the others.
void Selectable::SetInteractable(bool v) {
    if (v == m_interactable) return;
    m_interactable = v;
    if (!v) m_pressed = false;
    if (gameObject() && isActiveAndEnabled()) UpdateVisualState();
}

// The control's own flag comes first, then the enabled groups from its own object upwards. A group
// that is not interactable blocks at once; one that ignores its parents ends the walk. With an
// interactable, parent-ignoring group inside a blocked outer group, the result is true. Since
// blocking is tested first, a group that has both settings blocks.
bool Selectable::IsInteractable() const {
    if (!m_interactable) return false;
    for (Transform* t = transform(); t; t = t->parent())
        for (Component* c : t->gameObject()->components())
            if (auto* g = ComponentAs<CanvasGroup>(c); g && g->enabled()) {
                if (!g->interactable()) return false;
                if (g->ignoreParentGroups()) return true;
            }
    return true;
}

void Selectable::SetTargetGraphic(Graphic* g) {
    m_targetGraphic = g;
    if (isActiveAndEnabled()) UpdateVisualState();
}

void Selectable::Awake() {
    // A declared target wins; the graphic on the same object is the default.
    if (!m_targetGraphic) m_targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    // A press that was under way when the object was disabled must not survive into the next
    // activation.
    m_pressed = false;
    UpdateVisualState();
}

// Hands the graphic back in its neutral look: white leaves its colour unchanged when multiplied
// in, and a null override removes the swapped sprite. What is undone depends on the transition in
// force now.
void Selectable::OnDisable() {
    m_pressed = false;
    if (Graphic* g = targetGraphic()) {
        if (m_transition == Transition::ColorTint) g->SetTint(Color::white());
        if (auto* img = ComponentAs<Image>(g); img && m_transition == Transition::SpriteSwap) img->SetOverrideSprite(nullptr);
    }
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    m_pressed = true;
    UpdateVisualState();
}

// Unlike the press, the release is not tied to IsInteractable: a control that was blocked by a
// group during the press must still let go of its pressed state.
void Selectable::OnPointerUp(PointerEventData&) {
    m_pressed = false;
    UpdateVisualState();
}

// Disabled takes precedence over pressed, and pressed over normal. It reads the state afresh on
// each call, so it has to be called after whatever changes that state.
void Selectable::UpdateVisualState() {
    Graphic* g = targetGraphic();
    if (!g) return;
    const bool disabled = !IsInteractable();
    if (m_transition == Transition::ColorTint) {
        Color c = disabled ? m_disabledColor : (m_pressed ? m_pressedColor : m_normalColor);
        float k = Finite(m_colorMultiplier, 1.0f);
        // The multiplier scales alpha as well as the colour channels, and the product is not
        // clamped: 0.8 with a multiplier of 2 gives 1.6.
        g->SetTint({c.r * k, c.g * k, c.b * k, c.a * k});
    } else if (m_transition == Transition::SpriteSwap) {
        if (auto* img = ComponentAs<Image>(g))
            img->SetOverrideSprite(disabled ? m_disabledSprite : (m_pressed ? m_pressedSprite : nullptr));
    }
}

// ---- Button ---------------------------------------------------------------------------------------

ENGINE_REGISTER(Button) { Button::DeclareFields(t); }

void Button::DeclareFields(TypeBuilder<Button>& t) { t.Field("onClick", &Button::onClick); }

void Button::OnPointerClick(PointerEventData&) {
    // Tested at the click itself, because the button or a group above it may have been switched
    // off since the press.
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

// ---- ToggleGroup / Toggle ---------------------------------------------------------------------------

ENGINE_REGISTER(ToggleGroup) { ToggleGroup::DeclareFields(t); }

void ToggleGroup::DeclareFields(TypeBuilder<ToggleGroup>& t) { t.Field("allowSwitchOff", &ToggleGroup::m_allowSwitchOff); }

// Adding is idempotent, since a toggle registers both from SetGroup and from OnEnable. A second
// entry would make ActiveToggles list it twice.
void ToggleGroup::Add(Toggle* t) {
    Handle<Toggle> h(t);
    for (const auto& x : m_toggles)
        if (x.SameSlot(h)) return;
    m_toggles.push_back(h);
}

void ToggleGroup::Remove(Toggle* t) {
    Handle<Toggle> h(t);
    // Handles whose toggle no longer exists are dropped on the same pass, so the list does not
    // collect dead entries.
    std::erase_if(m_toggles, [&](const Handle<Toggle>& x) { return x.SameSlot(h) || !x.get(); });
}

bool ToggleGroup::AnyTogglesOn() const {
    for (const auto& h : m_toggles)
        if (Toggle* t = h.get(); t && t->isOn()) return true;
    return false;
}

// The result is in registration order; Start relies on this when it keeps the first toggle and
// turns the rest off.
std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (const auto& h : m_toggles)
        if (Toggle* t = h.get(); t && t->isOn()) out.push_back(t);
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    bool keep = m_allowSwitchOff;
    // Without this, Toggle::Set would refuse to turn off the last toggle that is on, and one would
    // stay lit. The declared setting is put back after the loop.
    m_allowSwitchOff = true;
    // The loop runs over a copy because value callbacks may enable, disable or regroup toggles,
    // which changes m_toggles. Each handle is resolved at its turn, so a toggle destroyed by an
    // earlier callback is skipped.
    auto toggles = m_toggles;
    for (const auto& h : toggles)
        if (Toggle* t = h.get()) t->Set(false, sendCallback);
    m_allowSwitchOff = keep;
}

// The toggle passed as `on` must already report isOn: when switching off is not allowed,
// Set(false) on the others goes through only if it finds another toggle that is on.
void ToggleGroup::TurnOthersOff(Toggle* on, bool notify) {
    auto toggles = m_toggles;
    for (const auto& h : toggles)
        if (Toggle* t = h.get(); t && t != on && t->isOn()) t->Set(false, notify);
}

// Settles the state the scene declared. If several are on, the first registered stays; the others
// can go off because it is still on. If none is on and the group needs one, the first live toggle
// is turned on.
void ToggleGroup::Start() {
    std::vector<Toggle*> on = ActiveToggles();
    if (on.size() > 1) {
        for (size_t i = 1; i < on.size(); ++i) on[i]->SetIsOn(false);
    } else if (on.empty() && !m_allowSwitchOff) {
        for (const auto& h : m_toggles)
            if (Toggle* t = h.get()) {
                t->SetIsOn(true);
                // Leaving at once also means the loop does not step through m_toggles after a
                // callback may have changed it.
                break;
            }
    }
}

ENGINE_REGISTER(Toggle) { Toggle::DeclareFields(t); }

void Toggle::DeclareFields(TypeBuilder<Toggle>& t) {
    t.Property<bool>("isOn", [](const Toggle& x) { return x.m_isOn; }, [](Toggle& x, bool v) { x.SetIsOnWithoutNotify(v); });
    t.Field("group", &Toggle::m_group);
    t.Field("graphic", &Toggle::m_graphic);
    t.Field("onValueChanged", &Toggle::onValueChanged);
}

// Group rules hold only while both the toggle and the group are active. A toggle on an inactive
// object, or in a disabled group, switches freely.
ToggleGroup* Toggle::activeGroup() const {
    ToggleGroup* g = m_group.get();
    if (!g || !gameObject() || !isActiveAndEnabled() || !g->isActiveAndEnabled()) return nullptr;
    return g;
}

// The order matters. With A on, turning B on first sets B's flag, then turns A off, which A's own
// check allows because B is already on. A's callback therefore runs before B's. The recursion
// stops there, since turning a toggle off never turns others off.
void Toggle::Set(bool v, bool notify) {
    if (v == m_isOn) return;
    ToggleGroup* g = activeGroup();
    if (!v && g && !g->allowSwitchOff()) {
        bool otherOn = false;
        for (const auto& h : g->m_toggles)
            if (Toggle* t = h.get(); t && t != this && t->isOn()) otherOn = true;
        if (!otherOn) return;  // the group needs one on
    }
    m_isOn = v;
    // The mark is updated before listeners run, so they see a toggle whose look matches its value.
    UpdateGraphic();
    if (v && g) g->TurnOthersOff(this, notify);
    if (notify) onValueChanged.Invoke(m_isOn);
}

void Toggle::UpdateGraphic() {
    if (Graphic* g = m_graphic.get()) {
        Color c = g->tint();
        // Only the alpha carries the state; the tint's colour channels are kept.
        c.a = m_isOn ? 1.0f : 0.0f;
        g->SetTint(c);
    }
}

void Toggle::SetGroup(ToggleGroup* g) {
    // Leaves the group it is actually registered in, which m_group does not tell: field loading
    // writes m_group without registering.
    if (ToggleGroup* old = m_registeredIn.get()) old->Remove(this);
    m_registeredIn.reset();
    m_group = g;
    // An inactive toggle just remembers the group and registers in OnEnable.
    if (g && isActiveAndEnabled()) {
        g->Add(this);
        m_registeredIn = g;
        // A toggle that joins while on wins over the one already on in the group.
        if (m_isOn && activeGroup()) g->TurnOthersOff(this, true);
    }
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = m_group.get()) {
        g->Add(this);
        m_registeredIn = g;
        // Registration happens even if the group is disabled, so its list is complete when it
        // becomes active; the one-on rule is applied only if it is active now.
        if (m_isOn && activeGroup()) g->TurnOthersOff(this, true);
    }
    UpdateGraphic();
}

void Toggle::OnDisable() {
    // Once out of the list, this toggle no longer counts as the one that is on, although it keeps
    // its own value for when it is enabled again.
    if (ToggleGroup* g = m_registeredIn.get()) g->Remove(this);
    m_registeredIn.reset();
    Selectable::OnDisable();
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!m_isOn);
}

// ---- Slider ------------------------------------------------------------------------------------------

ENGINE_REGISTER(Slider) { Slider::DeclareFields(t); }

void Slider::DeclareFields(TypeBuilder<Slider>& t) {
    // Scene values are taken as they are and reconciled at creation, so their
    // order in a declaration does not matter.
    t.Property<float>("minValue", [](const Slider& s) { return s.m_min; }, [](Slider& s, float v) { s.m_min = Finite(v, s.m_min); });
    t.Property<float>("maxValue", [](const Slider& s) { return s.m_max; }, [](Slider& s, float v) { s.m_max = Finite(v, s.m_max); });
    t.Field("wholeNumbers", &Slider::m_wholeNumbers);
    t.Property<float>("value", [](const Slider& s) { return s.m_value; }, [](Slider& s, float v) { s.m_value = Finite(v, s.m_value); });
    t.Field("direction", &Slider::m_direction);
    t.Field("fillRect", &Slider::m_fillRect);
    t.Field("handleRect", &Slider::m_handleRect);
    t.Field("onValueChanged", &Slider::onValueChanged);
}

// Clamps, then rounds: with whole numbers and bounds 0 and 10, 3.6 becomes 4 and 10.4 becomes 10.
float Slider::ClampValue(float v) const {
    v = Clamp(v, m_min, m_max);
    if (m_wholeNumbers) v = Round(v);
    return v;
}

float Slider::normalizedValue() const {
    // An empty range has no meaningful position and would divide by zero, so the slider shows its
    // start.
    if (Approximately(m_min, m_max)) return 0.0f;
    return InverseLerp(m_min, m_max, m_value);
}

void Slider::SetNormalizedValue(float v) {
    if (!std::isfinite(v)) return;
    SetValue(Lerp(m_min, m_max, v));
}

void Slider::Set(float v, bool notify) {
    if (!std::isfinite(v)) return;
    v = ClampValue(v);
    // Compared after clamping, so pushing against a bound is no change: with a maximum of 1 and
    // the value at 1, setting 5 raises no callback.
    if (v == m_value) return;
    m_value = v;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(m_value);
}

void Slider::SetMinValue(float v) {
    if (!std::isfinite(v) || v == m_min) return;
    m_min = v;
    Set(m_value, true);
    // Set returns early if the value still fits, yet its position in the range has moved. For 0 to
    // 10 with value 5, raising the minimum to 4 keeps the value but takes the normalised position
    // from 0.5 to about 0.17.
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    if (!std::isfinite(v) || v == m_max) return;
    m_max = v;
    Set(m_value, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool v) {
    if (v == m_wholeNumbers) return;
    m_wholeNumbers = v;
    Set(m_value, true);
    UpdateVisuals();
}

// An explicit reference wins; otherwise the child at the conventional path is looked up on every
// call, so children added or replaced later are found.
RectTransform* Slider::fillRect() const {
    if (RectTransform* r = m_fillRect.get()) return r;
    Transform* t = transform()->Find("Fill Area/Fill");
    return ComponentAs<RectTransform>(t);
}

RectTransform* Slider::handleRect() const {
    if (RectTransform* r = m_handleRect.get()) return r;
    Transform* t = transform()->Find("Handle Slide Area/Handle");
    return ComponentAs<RectTransform>(t);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Assigned directly instead of through Set, so bringing a loaded value into range raises no
    // onValueChanged.
    float v = ClampValue(m_value);
    m_value = v;  // scene values may have come in any order
    UpdateVisuals();
}

// Places the parts by anchors alone, so they follow the area when it is resized. At 0.3 the fill
// spans 0 to 0.3 and the handle's anchors meet at 0.3; reversed, the fill spans 0.7 to 1 and the
// handle sits at 0.7. Across the axis both stretch from 0 to 1.
void Slider::UpdateVisuals() {
    const float n = normalizedValue();
    const int a = axis();
    if (RectTransform* fill = fillRect()) {
        Vector2 mn{0, 0}, mx{1, 1};
        Image* img = fill->gameObject()->GetComponent<Image>();
        // A filled image shows the value through its fill amount, so its rect keeps the full span;
        // shrinking the rect as well would apply the value twice.
        if (img && img->type() == ImageType::Filled) img->SetFillAmount(n);
        else if (reversed()) SetAxisOf(mn, a, 1.0f - n);
        else SetAxisOf(mx, a, n);
        fill->SetAnchors(mn, mx);
    }
    if (RectTransform* handle = handleRect()) {
        Vector2 mn{0, 0}, mx{1, 1};
        float p = reversed() ? 1.0f - n : n;
        SetAxisOf(mn, a, p);
        SetAxisOf(mx, a, p);
        handle->SetAnchors(mn, mx);
    }
}

void Slider::UpdateDrag(Vector2 screen) {
    RectTransform* handle = handleRect();
    RectTransform* fill = fillRect();
    // Measured in the parent of the handle or fill, because those move with the value while the
    // parent stays put.
    auto* area = ComponentAs<RectTransform>(handle ? handle->parent() : (fill ? fill->parent() : nullptr));
    if (!area) return;
    Rect r = area->rect();
    const int a = axis();
    float len = AxisOf(r.size(), a);
    // Written as a negated comparison so that NaN is rejected along with zero and negative
    // lengths.
    if (!(len > 0.0f)) return;
    Vector2 local = LocalPoint(area, screen) - m_dragOffset;
    // For an area starting at -100 and 200 long, a local point of 50 gives (50 + 100) / 200 =
    // 0.75, or 0.25 when reversed. Points beyond the ends clamp to them.
    float n = Clamp01((AxisOf(local, a) - AxisOf(Vector2{r.x, r.y}, a)) / len);
    SetNormalizedValue(reversed() ? 1.0f - n : n);
}

void Slider::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    // Cleared on each press, or an offset from an earlier grab would shift a press on the bare
    // track.
    m_dragOffset = {};
    RectTransform* handle = handleRect();
    auto* area = handle ? ComponentAs<RectTransform>(handle->parent()) : nullptr;
    if (handle && area && handle->ContainsScreenPoint(data.position)) {
        // Grabbing the handle keeps it where it was under the finger.
        m_dragOffset = LocalPoint(area, data.position) - LocalPoint(area, handle->screenRect().center());
    } else {
        UpdateDrag(data.position);
    }
}

void Slider::OnDrag(PointerEventData& data) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    UpdateDrag(data.position);
}

// ---- Scrollbar -----------------------------------------------------------------------------------------

ENGINE_REGISTER(Scrollbar) { Scrollbar::DeclareFields(t); }

void Scrollbar::DeclareFields(TypeBuilder<Scrollbar>& t) {
    t.Property<float>("value", [](const Scrollbar& s) { return s.m_value; },
                      [](Scrollbar& s, float v) { s.SetValueWithoutNotify(v); });
    t.Property<float>("size", [](const Scrollbar& s) { return s.m_size; }, [](Scrollbar& s, float v) { s.SetSize(v); });
    t.Property<int>("numberOfSteps", [](const Scrollbar& s) { return s.m_steps; },
                    [](Scrollbar& s, int v) { s.SetNumberOfSteps(v); });
    t.Field("direction", &Scrollbar::m_direction);
    t.Field("handleRect", &Scrollbar::m_handleRect);
    t.Field("onValueChanged", &Scrollbar::onValueChanged);
}

void Scrollbar::Set(float v, bool notify) {
    if (!std::isfinite(v)) return;
    v = Clamp01(v);
    // n steps make n - 1 intervals: with 5 steps, 0.3 * 4 = 1.2 rounds to 1 and gives 0.25. A
    // count of 0 or 1 leaves the value continuous.
    if (m_steps > 1) v = Round(v * static_cast<float>(m_steps - 1)) / static_cast<float>(m_steps - 1);
    if (v == m_value) return;
    m_value = v;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(m_value);
}

void Scrollbar::SetSize(float v) {
    if (!std::isfinite(v)) return;
    v = Clamp01(v);
    if (v == m_size) return;
    m_size = v;
    // The value stays as it is, but the handle's place depends on the size too, so it has to be
    // laid out again.
    UpdateVisuals();
}

void Scrollbar::SetNumberOfSteps(int n) {
    m_steps = std::clamp(n, 0, 11);
    // Snaps the current value to the new steps, and tells listeners if that changes it.
    Set(m_value, true);
}

void Scrollbar::UpdateVisuals() {
    RectTransform* handle = m_handleRect.get();
    if (!handle || !gameObject()) return;
    const int a = axis();
    Vector2 mn{0, 0}, mx{1, 1};
    // The handle covers a share m_size of the track, so the value moves it over the rest. With
    // value 0.25 and size 0.2 the movement is 0.2 and the anchors are 0.2 to 0.4; reversed they
    // are 0.6 to 0.8.
    float movement = m_value * (1.0f - m_size);
    float lo = reversed() ? 1.0f - movement - m_size : movement;
    SetAxisOf(mn, a, lo);
    SetAxisOf(mx, a, lo + m_size);
    handle->SetAnchors(mn, mx);
}

void Scrollbar::OnEnable() {
    Selectable::OnEnable();
    m_paging = false;
    UpdateVisuals();
}

// The inverse of the placement in UpdateVisuals, for the handle's centre. On a track of 200 with
// size 0.2 the handle is 40 and the room 160, so a point 100 from the start gives (100 - 20) / 160
// = 0.5.
float Scrollbar::ValueAt(Vector2 screen) const {
    RectTransform* handle = m_handleRect.get();
    auto* area = handle ? ComponentAs<RectTransform>(handle->parent()) : nullptr;
    if (!area) return m_value;
    const int a = axis();
    Rect r = area->rect();
    float len = AxisOf(r.size(), a);
    float handleLen = len * m_size;
    float room = len - handleLen;
    // A handle that fills its track has nowhere to go; the value is kept and the division by zero
    // avoided.
    if (!(room > 0.0f)) return m_value;
    Vector2 local = LocalPoint(area, screen) - m_dragOffset;
    float v = (AxisOf(local, a) - AxisOf(Vector2{r.x, r.y}, a) - handleLen * 0.5f) / room;
    return Clamp01(reversed() ? 1.0f - v : v);
}

void Scrollbar::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    RectTransform* handle = m_handleRect.get();
    // A press on the handle changes nothing yet and waits for a drag; a press beside it starts
    // paging.
    if (handle && !handle->ContainsScreenPoint(data.position)) {
        m_paging = true;
        m_pagePoint = data.position;
        Update();  // the first page step comes with the press
    }
}

void Scrollbar::OnPointerUp(PointerEventData& data) {
    Selectable::OnPointerUp(data);
    m_paging = false;
}

// While paging, each call moves the value by one handle length towards the pointer, until the
// handle lies under it. Paging ends when the pointer is released, the bar stops being
// interactable, or the handle or UI system is gone.
void Scrollbar::Update() {
    if (!m_paging) return;
    UISystem* ui = UISystem::Current();
    RectTransform* handle = m_handleRect.get();
    if (!ui || !ui->pointerPressed() || !handle || !IsInteractable()) {
        m_paging = false;
        return;
    }
    m_pagePoint = ui->pointerData().position;
    // Paging is only paused here: if the held pointer moves off the handle, the next call carries
    // on towards it.
    if (handle->ContainsScreenPoint(m_pagePoint)) return;
    // The side is judged in the handle's own frame, so it holds for rotated bars as well.
    auto local = handle->ScreenToLocal(m_pagePoint);
    if (!local) return;
    Rect hr = handle->rect();
    float along = AxisOf(*local, axis()) - AxisOf(hr.center(), axis());
    if (reversed()) along = -along;
    SetValue(along < 0 ? m_value - m_size : m_value + m_size);
}

void Scrollbar::OnBeginDrag(PointerEventData& data) {
    // A drag takes over from paging; with both running they would pull the value in different
    // directions.
    m_paging = false;
    m_dragOffset = {};
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    RectTransform* handle = m_handleRect.get();
    auto* area = handle ? ComponentAs<RectTransform>(handle->parent()) : nullptr;
    // Uses the press position, because by the time a drag is recognised the pointer may have left
    // the handle. If the press was elsewhere the offset stays zero and the handle's centre goes to
    // the pointer.
    if (handle && area && handle->ContainsScreenPoint(data.pressPosition))
        m_dragOffset = LocalPoint(area, data.pressPosition) - LocalPoint(area, handle->screenRect().center());
}

void Scrollbar::OnDrag(PointerEventData& data) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    SetValue(ValueAt(data.position));
}

// ---- ScrollRect -------------------------------------------------------------------------------------------

ENGINE_REGISTER(ScrollRect) { ScrollRect::DeclareFields(t); }

void ScrollRect::DeclareFields(TypeBuilder<ScrollRect>& t) {
    t.Field("content", &ScrollRect::m_content);
    t.Field("viewport", &ScrollRect::m_viewport);
    t.Field("horizontal", &ScrollRect::m_horizontal);
    t.Field("vertical", &ScrollRect::m_vertical);
    t.Field("movementType", &ScrollRect::m_movementType);
    // Accepted for declarations written for a fuller scroll view; movement
    // here has no inertia and no elastic overshoot.
    t.Field("inertia", &ScrollRect::m_inertia);
    t.Field("elasticity", &ScrollRect::m_elasticity);
    t.Field("decelerationRate", &ScrollRect::m_decelerationRate);
    t.Field("scrollSensitivity", &ScrollRect::m_scrollSensitivity);
    t.Field("horizontalScrollbar", &ScrollRect::m_hBar);
    t.Field("verticalScrollbar", &ScrollRect::m_vBar);
    t.Field("onValueChanged", &ScrollRect::onValueChanged);
}

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = m_viewport.get()) return v;
    return gameObject() ? RectTransformOf(this) : nullptr;
}

// Brings the content's world corners into the view's local frame and takes their extent, so scale
// and rotation between the two are accounted for. Nothing is returned without content or view, or
// when the view cannot be projected onto.
std::optional<ScrollRect::Bounds> ScrollRect::CurrentBounds() const {
    RectTransform* c = m_content.get();
    RectTransform* v = viewRect();
    if (!c || !v) return std::nullopt;
    Bounds b;
    b.view = v->rect();
    auto corners = c->worldCorners();
    float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    for (size_t i = 0; i < 4; ++i) {
        auto p = v->ScreenToLocal({corners[i].x, corners[i].y});
        if (!p) return std::nullopt;
        if (i == 0 || p->x < x0) x0 = p->x;
        if (i == 0 || p->x > x1) x1 = p->x;
        if (i == 0 || p->y < y0) y0 = p->y;
        if (i == 0 || p->y > y1) y1 = p->y;
    }
    b.content = {x0, y0, x1 - x0, y1 - y0};
    // Content smaller than the view counts as view-sized, placed by its pivot.
    Vector2 pivot = c->pivot();
    for (int a = 0; a < 2; ++a) {
        float cs = a == 0 ? b.content.width : b.content.height;
        float vs = a == 0 ? b.view.width : b.view.height;
        // For a view 300 high and content 100 high with its pivot at the top (y = 1), the excess
        // of 200 goes entirely below, so clamping holds the content at the view's top. A pivot of
        // 0 would hold it at the bottom.
        if (cs < vs) {
            float excess = vs - cs;
            if (a == 0) {
                b.content.x -= excess * pivot.x;
                b.content.width = vs;
            } else {
                b.content.y -= excess * pivot.y;
                b.content.height = vs;
            }
        }
    }
    return b;
}

// Zero shows the content's left or bottom end, one its right or top end. For a view from 0 to 200
// and content from -300 to 200, 300 is hidden and the result is 300 / 300 = 1.
float ScrollRect::NormalizedPosition(int axis) const {
    auto b = CurrentBounds();
    if (!b) return 0.0f;
    float cmin = axis == 0 ? b->content.x : b->content.y;
    float vmin = axis == 0 ? b->view.x : b->view.y;
    float hidden = (axis == 0 ? b->content.width - b->view.width : b->content.height - b->view.height);
    // With practically nothing hidden the division would be meaningless, so the answer is one end
    // or the other.
    if (hidden <= 1e-4f) return vmin > cmin + 1e-4f ? 1.0f : 0.0f;
    float n = (vmin - cmin) / hidden;
    return std::isfinite(n) ? n : 0.0f;
}

void ScrollRect::SetNormalizedPosition(Vector2 v) {
    SetNormalizedPositionOn(0, v.x);
    SetNormalizedPositionOn(1, v.y);
}

void ScrollRect::SetNormalizedPositionOn(int axis, float v) {
    if (!std::isfinite(v)) return;
    auto b = CurrentBounds();
    if (!b) return;
    float cmin = axis == 0 ? b->content.x : b->content.y;
    float vmin = axis == 0 ? b->view.x : b->view.y;
    float hidden = (axis == 0 ? b->content.width - b->view.width : b->content.height - b->view.height);
    Vector2 d;
    // Solves the formula of NormalizedPosition for the shift. With 300 hidden, the view at 0 and
    // the content at -300, asking for 0 gives a shift of +300, which brings the content's bottom
    // to the view's bottom.
    SetAxisOf(d, axis, vmin - v * hidden - cmin);
    MoveContent(d);
}

// Corrects a proposed shift so that the content still covers the view. With content from -300 to
// 200 and a view from 0 to 200, a shift of 350 would leave a gap of 50 at the low end and is cut
// to 300. One correction per axis is enough, because CurrentBounds never reports content smaller
// than the view.
Vector2 ScrollRect::ClampDelta(const Bounds& b, Vector2 d) const {
    if (m_movementType == MovementType::Unrestricted) return d;
    for (int a = 0; a < 2; ++a) {
        float cmin = (a == 0 ? b.content.x : b.content.y) + AxisOf(d, a);
        float cmax = cmin + (a == 0 ? b.content.width : b.content.height);
        float vmin = a == 0 ? b.view.x : b.view.y;
        float vmax = vmin + (a == 0 ? b.view.width : b.view.height);
        float v = AxisOf(d, a);
        if (cmin > vmin) v -= cmin - vmin;
        else if (cmax < vmax) v += vmax - cmax;
        SetAxisOf(d, a, v);
    }
    return d;
}

void ScrollRect::MoveContent(Vector2 viewDelta) {
    RectTransform* c = m_content.get();
    RectTransform* v = viewRect();
    auto b = CurrentBounds();
    if (!c || !v || !b) return;
    viewDelta = ClampDelta(*b, viewDelta);
    // Refresh comes here with a zero shift each time, so the transform is left alone unless
    // clamping really calls for a move. The bars and the notification below still run, since a
    // resize matters without any move.
    if (std::fabs(viewDelta.x) > 1e-5f || std::fabs(viewDelta.y) > 1e-5f) {
        Vector3 w0 = v->TransformPoint({0, 0, 0});
        Vector3 w1 = v->TransformPoint({viewDelta.x, viewDelta.y, 0});
        Vector3 d = w1 - w0;
        // The shift goes from view space through world space to the content's parent space, where
        // local positions live. Subtracting two converted points cancels the translation and
        // leaves just rotation and scale.
        if (Transform* p = c->parent()) d = p->InverseTransformPoint(w1) - p->InverseTransformPoint(w0);
        Vector3 lp = c->localPosition();
        c->SetLocalPosition({lp.x + d.x, lp.y + d.y, lp.z});
    }
    UpdateScrollbars();
    NotifyIfMoved();
}

void ScrollRect::UpdateScrollbars() {
    // Setting a bar's value fires the listener from Link, which would move the content and come
    // back here. The flag stops both this method and those listeners for the duration.
    if (m_updatingBars) return;
    auto b = CurrentBounds();
    if (!b) return;
    m_updatingBars = true;
    for (int a = 0; a < 2; ++a) {
        Scrollbar* s = a == 0 ? m_hBar.get() : m_vBar.get();
        if (!s) continue;
        float cs = a == 0 ? b->content.width : b->content.height;
        float vs = a == 0 ? b->view.width : b->view.height;
        // The handle shows the visible share of the content: a view of 200 over content of 500
        // gives 0.4.
        s->SetSize(cs > 0 ? Clamp01(vs / cs) : 1.0f);
        // Rounding in the round trip through the content must not read as a change.
        float n = NormalizedPosition(a);
        if (std::fabs(s->value() - n) > 1e-5f) s->SetValue(n);
    }
    m_updatingBars = false;
}

void ScrollRect::NotifyIfMoved() {
    auto b = CurrentBounds();
    if (!b) return;
    // The comparison covers both view and content bounds, so a resize is reported as well as a
    // scroll.
    if (m_reported && *m_reported == *b) return;
    // Stored before the listeners run: one that moves the content re-enters this method and must
    // compare against the current bounds, or the same move would be reported again.
    m_reported = b;
    onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::Link() {
    // Listeners from an earlier link go first, so relinking never leaves a bar driving the content
    // twice.
    Unlink();
    // The listeners hold a handle instead of a bare pointer because the bar can outlive this
    // scroll view.
    Handle<ScrollRect> self(this);
    if (Scrollbar* h = m_hBar.get()) {
        m_hListener = h->onValueChanged.AddListener([self](float v) {
            if (ScrollRect* s = self.get(); s && !s->m_updatingBars) s->SetHorizontalNormalizedPosition(v);
        });
        m_linkedH = h;
    }
    if (Scrollbar* vb = m_vBar.get()) {
        m_vListener = vb->onValueChanged.AddListener([self](float v) {
            if (ScrollRect* s = self.get(); s && !s->m_updatingBars) s->SetVerticalNormalizedPosition(v);
        });
        m_linkedV = vb;
    }
}

void ScrollRect::Unlink() {
    // Goes by the bar that was actually linked; m_hBar may name a different one by now.
    if (Scrollbar* h = m_linkedH.get()) h->onValueChanged.RemoveListener(m_hListener);
    if (Scrollbar* v = m_linkedV.get()) v->onValueChanged.RemoveListener(m_vListener);
    m_linkedH.reset();
    m_linkedV.reset();
}

void ScrollRect::SetHorizontalScrollbar(Scrollbar* s) {
    m_hBar = s;
    if (isActiveAndEnabled()) {
        Link();
        UpdateScrollbars();
    }
}

void ScrollRect::SetVerticalScrollbar(Scrollbar* s) {
    m_vBar = s;
    if (isActiveAndEnabled()) {
        Link();
        UpdateScrollbars();
    }
}

void ScrollRect::OnEnable() {
    Link();
    // The starting position is taken as already reported, so enabling alone raises no
    // onValueChanged.
    m_reported = CurrentBounds();
    UpdateScrollbars();
}

void ScrollRect::OnDisable() {
    Unlink();
    // If the end of the drag never arrives, a flag left set would keep Refresh from clamping after
    // the next activation.
    m_dragging = false;
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    RectTransform* v = viewRect();
    RectTransform* c = m_content.get();
    if (!isActiveAndEnabled() || !v || !c) return;
    // From the press, not from where the drag threshold was crossed: the
    // content stays under the finger for the whole gesture.
    auto start = v->ScreenToLocal(data.pressPosition);
    if (!start) return;
    m_dragging = true;
    m_dragStartView = *start;
    // Together with the press point this fixes the origin of the gesture; OnDrag works out each
    // position from these two and never from the previous step.
    m_contentStartLocal = c->localPosition();
}

void ScrollRect::OnDrag(PointerEventData& data) {
    RectTransform* v = viewRect();
    RectTransform* c = m_content.get();
    if (!m_dragging || !isActiveAndEnabled() || !v || !c) return;
    auto now = v->ScreenToLocal(data.position);
    if (!now) return;
    Vector2 d = *now - m_dragStartView;
    if (!m_horizontal) d.x = 0;
    if (!m_vertical) d.y = 0;
    // From where the drag began, so the content stays 1:1 with the finger
    // and comes back with it after being held at a bound.
    Vector3 lp = c->localPosition();
    // Nothing is notified at this in-between position: bars and listeners are served by
    // MoveContent after the whole shift has been applied.
    c->SetLocalPosition({m_contentStartLocal.x, m_contentStartLocal.y, lp.z});
    MoveContent(d);
}

void ScrollRect::OnEndDrag(PointerEventData&) { m_dragging = false; }

void ScrollRect::LateUpdate() { Refresh(); }

void ScrollRect::Refresh() {
    if (!m_content.get()) return;
    // A drag already clamps in OnDrag, and unrestricted movement has no bounds to enforce, so
    // those cases go on to the bars and the notification alone.
    if (!m_dragging && m_movementType != MovementType::Unrestricted) {
        MoveContent({0, 0});  // clamps into bounds, syncs bars, reports a move
        return;
    }
    UpdateScrollbars();
    NotifyIfMoved();
}

// ---- InputField ---------------------------------------------------------------------------------------------

ENGINE_REGISTER(InputField) { InputField::DeclareFields(t); }

void InputField::DeclareFields(TypeBuilder<InputField>& t) {
    t.Property<std::string>("text", [](const InputField& f) { return f.m_text; },
                            [](InputField& f, std::string s) { f.SetTextWithoutNotify(std::move(s)); });
    t.Property<int>("characterLimit", [](const InputField& f) { return f.m_characterLimit; },
                    [](InputField& f, int n) { f.SetCharacterLimit(n); });
    t.Field("readOnly", &InputField::m_readOnly);
    t.Field("textComponent", &InputField::m_textComponent);
    t.Field("placeholder", &InputField::m_placeholder);
    t.Field("onValueChanged", &InputField::onValueChanged);
    t.Field("onEndEdit", &InputField::onEndEdit);
}

// Zero means no limit, and negative numbers are brought to it.
void InputField::SetCharacterLimit(int n) { m_characterLimit = n < 0 ? 0 : n; }

void InputField::Set(std::string s, bool notify) {
    // Lengths count UTF-16 units, so a character outside the basic plane, such as most emoji, uses
    // two. Cutting comes before the comparison: with a limit of 3 and the text "abc", setting
    // "abcd" is no change and raises no callback.
    if (m_characterLimit > 0 && Utf16Length(s) > m_characterLimit) s = Utf16Substring(s, 0, m_characterLimit);
    if (s == m_text) return;
    m_text = std::move(s);
    UpdateLabel();
    if (notify) onValueChanged.Invoke(m_text);
}

// Copies the text to the label and shows the placeholder only while the text is empty. Text loaded
// before the field has an object is shown later by OnEnable.
void InputField::UpdateLabel() {
    if (!gameObject()) return;
    if (Text* t = m_textComponent.get()) t->SetText(m_text);
    if (Graphic* p = m_placeholder.get()) p->SetEnabled(m_text.empty());
}

// The UI system holds the single focused field, so two fields cannot both report focus.
bool InputField::isFocused() const {
    UISystem* ui = UISystem::Current();
    return ui && ui->focusedInput() == this;
}

// Stands for a complete edit: it replaces the whole text and then ends the edit, so onEndEdit
// fires even when the text was already the same.
void InputField::TypeText(const std::string& text) {
    if (!isActiveAndEnabled() || !IsInteractable() || m_readOnly) {
        Debug::LogWarning("Input field '" + name() + "' does not take text now");
        return;
    }
    SetText(text);
    EndEdit();
}

// Raises the event and nothing else; the focus stays where it is.
void InputField::EndEdit() { onEndEdit.Invoke(m_text); }

void InputField::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    if (UISystem* ui = UISystem::Current()) ui->Focus(this);
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    UpdateLabel();
}

void InputField::OnDisable() {
    // Focus is given up only if this field holds it, so disabling one field does not take the
    // focus from another.
    if (UISystem* ui = UISystem::Current(); ui && ui->focusedInput() == this) ui->Focus(nullptr);
    Selectable::OnDisable();
}

}  // namespace engine
