#pragma once
// UI widgets. Each declares its state as scene fields, so scenes set it,
// clones copy it and tests read it by name. Setters sanitise their input:
// non-finite numbers are ignored, ranges are clamped.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/sprite.h"
#include "engine/ui/ui_events.h"

namespace engine {

class Texture;

// Nine anchor points, shared by text alignment and layout child alignment.
enum class Alignment { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
ENGINE_UI_ENUM_FIELD(Alignment, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                     "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight")
// 0, 0.5 or 1 along an axis (x: left to right, y: top to bottom).
inline float AlignmentOnAxis(Alignment a, int axis) {
    int i = static_cast<int>(a);
    return static_cast<float>(axis == 0 ? i % 3 : i / 3) * 0.5f;
}

// ---- graphics ----------------------------------------------------------------------

// Something drawn in a rect: its colour and whether it takes pointer hits.
class Graphic : public Component {
    ENGINE_COMPONENT(Graphic, Component)
public:
    Color color() const { return m_color; }
    void SetColor(Color c);
    bool raycastTarget() const { return m_raycastTarget; }
    void SetRaycastTarget(bool v) { m_raycastTarget = v; }
    // Runtime multiplier set by widgets (a button's pressed tint, a toggle's
    // check mark alpha); not a scene field.
    Color tint() const { return m_tint; }
    void SetTint(Color c);
    Color drawColor() const { return m_color * m_tint; }

    RectTransform* rectTransform() const { return RectTransformOf(this); }
    // The canvas it draws with, or null outside any canvas.
    Canvas* canvas() const;
    // Layout preference along an axis, when it has one (images: the sprite).
    virtual std::optional<float> preferredSize(int axis) const { return std::nullopt; }

    void Awake() override;
    static void DeclareFields(TypeBuilder<Graphic>& t);

protected:
    void SetLayoutDirty();
    Color m_color = Color::white();
    bool m_raycastTarget = true;
    Color m_tint = Color::white();
};

enum class ImageType { Simple, Sliced, Tiled, Filled };
ENGINE_UI_ENUM_FIELD(ImageType, "Simple", "Sliced", "Tiled", "Filled")
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
ENGINE_UI_ENUM_FIELD(FillMethod, "Horizontal", "Vertical", "Radial90", "Radial180", "Radial360")

// A sprite in a rect. Filled images show fillAmount (0..1) of it: horizontal
// from the left (fillOrigin 0) or right (1); radial 360 from the top,
// clockwise unless fillClockwise is off (fillOrigin as given: 0 bottom,
// 1 right, 2 top, 3 left). Sliced and tiled are kept as declared; without
// sprite borders they draw like simple images.
class Image : public Graphic {
    ENGINE_COMPONENT(Image, Graphic)
public:
    const std::shared_ptr<Sprite>& sprite() const { return m_sprite; }
    void SetSprite(std::shared_ptr<Sprite> s);
    // A selectable's sprite-swap state replaces the sprite while it lasts.
    const std::shared_ptr<Sprite>& overrideSprite() const { return m_override; }
    void SetOverrideSprite(std::shared_ptr<Sprite> s) { m_override = std::move(s); }
    // What is drawn: the override sprite, else the sprite (may be null: a plain colour).
    const std::shared_ptr<Sprite>& activeSprite() const { return m_override ? m_override : m_sprite; }

    ImageType type() const { return m_type; }
    void SetType(ImageType t) { m_type = t; }
    FillMethod fillMethod() const { return m_fillMethod; }
    void SetFillMethod(FillMethod m) { m_fillMethod = m; }
    int fillOrigin() const { return m_fillOrigin; }
    void SetFillOrigin(int o) { m_fillOrigin = o < 0 ? 0 : o; }
    float fillAmount() const { return m_fillAmount; }
    void SetFillAmount(float v);
    bool fillClockwise() const { return m_fillClockwise; }
    void SetFillClockwise(bool v) { m_fillClockwise = v; }
    bool preserveAspect() const { return m_preserveAspect; }
    void SetPreserveAspect(bool v) { m_preserveAspect = v; }

    // Size delta = the sprite's pixel size (no sprite: unchanged).
    void SetNativeSize();
    std::optional<float> preferredSize(int axis) const override;

    static void DeclareFields(TypeBuilder<Image>& t);

private:
    std::shared_ptr<Sprite> m_sprite;
    std::shared_ptr<Sprite> m_override;
    ImageType m_type = ImageType::Simple;
    FillMethod m_fillMethod = FillMethod::Radial360;
    int m_fillOrigin = 0;
    float m_fillAmount = 1.0f;
    bool m_fillClockwise = true;
    bool m_preserveAspect = false;
};

// A texture in a rect, showing uvRect (normalised, v from the bottom) of it.
class RawImage : public Graphic {
    ENGINE_COMPONENT(RawImage, Graphic)
public:
    const std::shared_ptr<Texture>& texture() const { return m_texture; }
    void SetTexture(std::shared_ptr<Texture> t) { m_texture = std::move(t); }
    Rect uvRect() const { return m_uvRect; }
    void SetUVRect(Rect r);
    // Size delta = the texture's pixel size (no texture: unchanged).
    void SetNativeSize();

    static void DeclareFields(TypeBuilder<RawImage>& t);

private:
    std::shared_ptr<Texture> m_texture;
    Rect m_uvRect{0, 0, 1, 1};
};

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
ENGINE_UI_ENUM_FIELD(FontStyle, "Normal", "Bold", "Italic", "BoldAndItalic")
enum class HorizontalWrap { Wrap, Overflow };
ENGINE_UI_ENUM_FIELD(HorizontalWrap, "Wrap", "Overflow")
enum class VerticalWrap { Truncate, Overflow };
ENGINE_UI_ENUM_FIELD(VerticalWrap, "Truncate", "Overflow")

// A text in a rect. Rich-text tags stay verbatim in text(); the drawing layer
// interprets them when richText is on. justified stretches every line but the
// last to the rect width (the last line follows the horizontal alignment).
class Text : public Graphic {
    ENGINE_COMPONENT(Text, Graphic)
public:
    Text();
    const std::string& text() const { return m_text; }
    void SetText(std::string s);
    int fontSize() const { return m_fontSize; }
    void SetFontSize(int v) { m_fontSize = v < 0 ? 0 : v; SetLayoutDirty(); }
    FontStyle fontStyle() const { return m_fontStyle; }
    void SetFontStyle(FontStyle s) { m_fontStyle = s; SetLayoutDirty(); }
    bool bold() const { return m_fontStyle == FontStyle::Bold || m_fontStyle == FontStyle::BoldAndItalic; }
    bool italic() const { return m_fontStyle == FontStyle::Italic || m_fontStyle == FontStyle::BoldAndItalic; }
    Alignment alignment() const { return m_alignment; }
    void SetAlignment(Alignment a) { m_alignment = a; }
    bool justified() const { return m_justified; }
    void SetJustified(bool v) { m_justified = v; }
    bool richText() const { return m_richText; }
    void SetRichText(bool v) { m_richText = v; }
    bool strikethrough() const { return m_strikethrough; }
    void SetStrikethrough(bool v) { m_strikethrough = v; }
    float lineSpacing() const { return m_lineSpacing; }
    void SetLineSpacing(float v) { m_lineSpacing = Finite(v, m_lineSpacing); SetLayoutDirty(); }
    HorizontalWrap horizontalOverflow() const { return m_hWrap; }
    VerticalWrap verticalOverflow() const { return m_vWrap; }

    const std::string* DisplayText() const override { return &m_text; }

    // Text has no font metrics of its own. The drawing layer may install a
    // measure (laid-out size for a wrap width; <= 0 = no wrap); layouts then
    // use it as the text's preferred size.
    using Measure = std::function<Vector2(const Text& text, float wrapWidth)>;
    static void SetMeasure(Measure measure);
    std::optional<float> preferredSize(int axis) const override;

    static void DeclareFields(TypeBuilder<Text>& t);

private:
    std::string m_text;
    int m_fontSize = 14;
    FontStyle m_fontStyle = FontStyle::Normal;
    Alignment m_alignment = Alignment::UpperLeft;
    bool m_justified = false;
    bool m_richText = true;
    bool m_strikethrough = false;
    float m_lineSpacing = 1.0f;
    HorizontalWrap m_hWrap = HorizontalWrap::Wrap;
    VerticalWrap m_vWrap = VerticalWrap::Truncate;
};

// A copy of the graphic drawn behind it, offset by effectDistance.
class Shadow : public Component {
    ENGINE_COMPONENT(Shadow, Component)
public:
    Color effectColor() const { return m_effectColor; }
    void SetEffectColor(Color c) { m_effectColor = c; }
    Vector2 effectDistance() const { return m_effectDistance; }
    void SetEffectDistance(Vector2 d) { m_effectDistance = Finite(d, m_effectDistance); }
    bool useGraphicAlpha() const { return m_useGraphicAlpha; }

    static void DeclareFields(TypeBuilder<Shadow>& t);

protected:
    Color m_effectColor{0.0f, 0.0f, 0.0f, 0.5f};
    Vector2 m_effectDistance{1.0f, -1.0f};
    bool m_useGraphicAlpha = true;
};

// Four shadows around the graphic (±x, ±y by effectDistance): a text outline.
class Outline : public Shadow {
    ENGINE_COMPONENT(Outline, Shadow)
};

// Fades and blocks a subtree: alpha multiplies the draw colour, interactable
// off disables the selectables below, blocksRaycasts off lets hits through.
class CanvasGroup : public Component {
    ENGINE_COMPONENT(CanvasGroup, Component)
public:
    float alpha() const { return m_alpha; }
    void SetAlpha(float v);
    bool interactable() const { return m_interactable; }
    void SetInteractable(bool v) { m_interactable = v; }
    bool blocksRaycasts() const { return m_blocksRaycasts; }
    void SetBlocksRaycasts(bool v) { m_blocksRaycasts = v; }
    bool ignoreParentGroups() const { return m_ignoreParentGroups; }

    static void DeclareFields(TypeBuilder<CanvasGroup>& t);

private:
    float m_alpha = 1.0f;
    bool m_interactable = true;
    bool m_blocksRaycasts = true;
    bool m_ignoreParentGroups = false;
};

// Clips what is below it to its rect, for drawing and hits.
class RectMask2D : public Component {
    ENGINE_COMPONENT(RectMask2D, Component)
};
// Treated as a rect clip as well; showMaskGraphic off hides the object's own graphic.
class Mask : public Component {
    ENGINE_COMPONENT(Mask, Component)
public:
    bool showMaskGraphic() const { return m_showMaskGraphic; }
    static void DeclareFields(TypeBuilder<Mask>& t);

private:
    bool m_showMaskGraphic = true;
};

// ---- selectables ----------------------------------------------------------------------

enum class Transition { None, ColorTint, SpriteSwap, Animation };
ENGINE_UI_ENUM_FIELD(Transition, "None", "ColorTint", "SpriteSwap", "Animation")

// Base of the interactive widgets: the interactable flag, and the target
// graphic's look per state (normal, pressed, disabled), applied at once.
// Subclasses that override a life-cycle step call the base's first.
class Selectable : public Component, public PointerDownHandler, public PointerUpHandler {
    ENGINE_COMPONENT(Selectable, Component)
public:
    bool interactable() const { return m_interactable; }
    void SetInteractable(bool v);
    // Interactable, and no canvas group above says otherwise.
    bool IsInteractable() const;
    Graphic* targetGraphic() const { return m_targetGraphic.get(); }
    void SetTargetGraphic(Graphic* g);
    Transition transition() const { return m_transition; }
    bool pressed() const { return m_pressed; }

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static void DeclareFields(TypeBuilder<Selectable>& t);

protected:
    void UpdateVisualState();

    bool m_interactable = true;
    Handle<Graphic> m_targetGraphic;
    Transition m_transition = Transition::ColorTint;
    Color m_normalColor = Color::white();
    Color m_highlightedColor{0.9608f, 0.9608f, 0.9608f, 1.0f};
    Color m_pressedColor{0.7843f, 0.7843f, 0.7843f, 1.0f};
    Color m_selectedColor{0.9608f, 0.9608f, 0.9608f, 1.0f};
    Color m_disabledColor{0.7843f, 0.7843f, 0.7843f, 0.502f};
    float m_colorMultiplier = 1.0f;
    std::shared_ptr<Sprite> m_pressedSprite, m_disabledSprite, m_highlightedSprite, m_selectedSprite;
    bool m_pressed = false;
};

class Button : public Selectable, public PointerClickHandler {
    ENGINE_COMPONENT(Button, Selectable)
public:
    Event<> onClick;
    // Clicks only while enabled, active and interactable.
    void OnPointerClick(PointerEventData& data) override;
    static void DeclareFields(TypeBuilder<Button>& t);
};

class Toggle;
// At most one toggle of a group is on; without allowSwitchOff exactly one
// (the first registered is switched on at start when none is).
class ToggleGroup : public Component {
    ENGINE_COMPONENT(ToggleGroup, Component)
public:
    bool allowSwitchOff() const { return m_allowSwitchOff; }
    void SetAllowSwitchOff(bool v) { m_allowSwitchOff = v; }
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool sendCallback = true);

    void Start() override;
    static void DeclareFields(TypeBuilder<ToggleGroup>& t);

private:
    friend class Toggle;
    void Add(Toggle* t);
    void Remove(Toggle* t);
    void TurnOthersOff(Toggle* on, bool notify);
    bool m_allowSwitchOff = false;
    std::vector<Handle<Toggle>> m_toggles;
};

// isOn flips on a click. onValueChanged fires only on a real change, by
// pointer or SetIsOn; SetIsOnWithoutNotify never fires. The check mark
// graphic shows (tint alpha 1) while on.
class Toggle : public Selectable, public PointerClickHandler {
    ENGINE_COMPONENT(Toggle, Selectable)
public:
    Event<bool> onValueChanged;
    bool isOn() const { return m_isOn; }
    void SetIsOn(bool v) { Set(v, true); }
    void SetIsOnWithoutNotify(bool v) { Set(v, false); }
    ToggleGroup* group() const { return m_group.get(); }
    void SetGroup(ToggleGroup* g);
    Graphic* graphic() const { return m_graphic.get(); }

    void OnPointerClick(PointerEventData& data) override;
    void OnEnable() override;
    void OnDisable() override;
    static void DeclareFields(TypeBuilder<Toggle>& t);

private:
    friend class ToggleGroup;
    void Set(bool v, bool notify);
    ToggleGroup* activeGroup() const;
    void UpdateGraphic();
    bool m_isOn = false;
    Handle<ToggleGroup> m_group;
    Handle<Graphic> m_graphic;
    Handle<ToggleGroup> m_registeredIn;
};

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
ENGINE_UI_ENUM_FIELD(SliderDirection, "LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom")

// value in [minValue, maxValue] (rounded with wholeNumbers); onValueChanged
// fires on every change, by pointer or code. The fill ("Fill Area/Fill"
// unless fillRect is set) spans up to the value; a filled fill image takes
// the value as its fill amount instead. The handle ("Handle Slide
// Area/Handle" unless handleRect is set) sits at the value.
class Slider : public Selectable, public DragHandler {
    ENGINE_COMPONENT(Slider, Selectable)
public:
    Event<float> onValueChanged;
    float value() const { return m_value; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float normalizedValue() const;
    void SetNormalizedValue(float v);
    float minValue() const { return m_min; }
    float maxValue() const { return m_max; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    bool wholeNumbers() const { return m_wholeNumbers; }
    void SetWholeNumbers(bool v);
    SliderDirection direction() const { return m_direction; }
    RectTransform* fillRect() const;
    RectTransform* handleRect() const;

    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEnable() override;
    static void DeclareFields(TypeBuilder<Slider>& t);

private:
    void Set(float v, bool notify);
    float ClampValue(float v) const;
    void UpdateVisuals();
    void UpdateDrag(Vector2 screenPoint);
    int axis() const { return m_direction == SliderDirection::LeftToRight || m_direction == SliderDirection::RightToLeft ? 0 : 1; }
    bool reversed() const { return m_direction == SliderDirection::RightToLeft || m_direction == SliderDirection::TopToBottom; }

    float m_min = 0.0f, m_max = 1.0f, m_value = 0.0f;
    bool m_wholeNumbers = false;
    SliderDirection m_direction = SliderDirection::LeftToRight;
    Handle<RectTransform> m_fillRect, m_handleRect;
    Vector2 m_dragOffset;
};

enum class ScrollbarDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
ENGINE_UI_ENUM_FIELD(ScrollbarDirection, "LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom")

// value in [0, 1] (vertical bottom-to-top: 1 = top), size in [0, 1] the
// handle's share of the track. onValueChanged fires on every change: code,
// dragging the handle, and the page steps of a press on the track (one per
// frame while held, towards the pointer).
class Scrollbar : public Selectable, public BeginDragHandler, public DragHandler {
    ENGINE_COMPONENT(Scrollbar, Selectable)
public:
    Event<float> onValueChanged;
    float value() const { return m_value; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float size() const { return m_size; }
    void SetSize(float v);
    int numberOfSteps() const { return m_steps; }
    void SetNumberOfSteps(int n);
    ScrollbarDirection direction() const { return m_direction; }
    RectTransform* handleRect() const { return m_handleRect.get(); }

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEnable() override;
    void Update() override;
    static void DeclareFields(TypeBuilder<Scrollbar>& t);

private:
    void Set(float v, bool notify);
    void UpdateVisuals();
    int axis() const { return m_direction == ScrollbarDirection::LeftToRight || m_direction == ScrollbarDirection::RightToLeft ? 0 : 1; }
    bool reversed() const { return m_direction == ScrollbarDirection::RightToLeft || m_direction == ScrollbarDirection::TopToBottom; }
    float ValueAt(Vector2 screenPoint) const;

    float m_value = 0.0f, m_size = 0.2f;
    int m_steps = 0;
    ScrollbarDirection m_direction = ScrollbarDirection::LeftToRight;
    Handle<RectTransform> m_handleRect;
    Vector2 m_dragOffset;
    bool m_paging = false;
    Vector2 m_pagePoint;
};

enum class MovementType { Unrestricted, Elastic, Clamped };
ENGINE_UI_ENUM_FIELD(MovementType, "Unrestricted", "Elastic", "Clamped")

// A scroll view: dragging moves the content 1:1 with the pointer, clamped so
// the content covers the viewport (elastic counts as clamped; no inertia).
// The normalised position (0..1 per axis, vertical 1 = top) is linked both
// ways with the scroll bars; onValueChanged fires whenever the content moves,
// by drag, code or a layout change.
class ScrollRect : public Component, public BeginDragHandler, public DragHandler, public EndDragHandler {
    ENGINE_COMPONENT(ScrollRect, Component)
public:
    Event<Vector2> onValueChanged;
    RectTransform* content() const { return m_content.get(); }
    void SetContent(RectTransform* c) { m_content = c; }
    // The viewport, or the scroll view's own rect without one.
    RectTransform* viewRect() const;
    RectTransform* viewport() const { return m_viewport.get(); }
    bool horizontal() const { return m_horizontal; }
    bool vertical() const { return m_vertical; }
    void SetHorizontal(bool v) { m_horizontal = v; }
    void SetVertical(bool v) { m_vertical = v; }
    MovementType movementType() const { return m_movementType; }
    Scrollbar* horizontalScrollbar() const { return m_hBar.get(); }
    Scrollbar* verticalScrollbar() const { return m_vBar.get(); }
    void SetHorizontalScrollbar(Scrollbar* s);
    void SetVerticalScrollbar(Scrollbar* s);
    bool dragging() const { return m_dragging; }

    Vector2 normalizedPosition() const { return {NormalizedPosition(0), NormalizedPosition(1)}; }
    void SetNormalizedPosition(Vector2 v);
    float horizontalNormalizedPosition() const { return NormalizedPosition(0); }
    float verticalNormalizedPosition() const { return NormalizedPosition(1); }
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPositionOn(0, v); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPositionOn(1, v); }
    // Stops any movement (there is no inertia; kept for callers that expect it).
    void StopMovement() {}

    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    // Clamp, scroll bars and value-changed after something moved the content.
    void Refresh();

    static void DeclareFields(TypeBuilder<ScrollRect>& t);

private:
    struct Bounds {
        Rect content, view;
        bool operator==(const Bounds&) const = default;
    };
    std::optional<Bounds> CurrentBounds() const;
    float NormalizedPosition(int axis) const;
    void SetNormalizedPositionOn(int axis, float v);
    Vector2 ClampDelta(const Bounds& b, Vector2 delta) const;
    // Moves the content by a delta in viewport space.
    void MoveContent(Vector2 viewDelta);
    void Link();
    void Unlink();
    void UpdateScrollbars();
    void NotifyIfMoved();

    Handle<RectTransform> m_content, m_viewport;
    bool m_horizontal = true, m_vertical = true;
    MovementType m_movementType = MovementType::Elastic;
    bool m_inertia = true;
    float m_elasticity = 0.1f, m_decelerationRate = 0.135f, m_scrollSensitivity = 1.0f;
    Handle<Scrollbar> m_hBar, m_vBar;
    Handle<Scrollbar> m_linkedH, m_linkedV;
    uint64_t m_hListener = 0, m_vListener = 0;
    bool m_dragging = false;
    bool m_updatingBars = false;
    Vector2 m_dragStartView;       // pointer at drag start, viewport space
    Vector3 m_contentStartLocal;   // content local position at drag start
    Rect m_contentStartBounds;
    std::optional<Bounds> m_reported;
};

// Text entry. onValueChanged fires when the text changes (code included),
// onEndEdit when an edit ends (typing finished, Return, or a tap elsewhere).
// characterLimit (> 0) caps the length in UTF-16 units. The text component
// shows the text; the placeholder shows while it is empty.
class InputField : public Selectable, public PointerClickHandler {
    ENGINE_COMPONENT(InputField, Selectable)
public:
    Event<std::string> onValueChanged;
    Event<std::string> onEndEdit;
    const std::string& text() const { return m_text; }
    void SetText(std::string s) { Set(std::move(s), true); }
    void SetTextWithoutNotify(std::string s) { Set(std::move(s), false); }
    int characterLimit() const { return m_characterLimit; }
    void SetCharacterLimit(int n);
    bool readOnly() const { return m_readOnly; }
    Text* textComponent() const { return m_textComponent.get(); }
    Graphic* placeholder() const { return m_placeholder.get(); }
    bool isFocused() const;

    // What a player typing does: the text is replaced, then the edit ends.
    void TypeText(const std::string& text);
    // Ends the current edit (fires onEndEdit).
    void EndEdit();

    const std::string* DisplayText() const override { return &m_text; }
    void OnPointerClick(PointerEventData& data) override;
    void OnEnable() override;
    void OnDisable() override;
    static void DeclareFields(TypeBuilder<InputField>& t);

private:
    friend class UISystem;
    void Set(std::string s, bool notify);
    void UpdateLabel();
    std::string m_text;
    int m_characterLimit = 0;
    bool m_readOnly = false;
    Handle<Text> m_textComponent;
    Handle<Graphic> m_placeholder;
};

}  // namespace engine
