/*
 * Independent visual components: a text outline built from child copies, a spin that slows down,
 * pooled touch effects, a sliding gauge texture and a scroll bar shown on touch. They share no
 * state except that the touch manager owns the pool its effects come from. An effect rejoins that
 * pool simply by switching itself off. The touch effects and the gauge run on named routines,
 * stopped before each new start so that one object never has two running.
 */
#include "game/ui/widgets/visual_effects.h"

#include <climits>
#include <cmath>

#include "engine/math/mathf.h"
#include "game/core/time_manager.h"

using engine::Vector2;
using engine::Vector3;

ENGINE_REGISTER(TextOutline) {
    t.Field("pixelSize", &TextOutline::pixelSize);
    t.Field("outlineColor", &TextOutline::outlineColor);
    t.Field("resolutionDependant", &TextOutline::resolutionDependant);
    t.Field("doubleResolution", &TextOutline::doubleResolution);
    // Found again when the copy starts.
    t.Field("textMesh", &TextOutline::textMesh, false);
    t.Field("meshRenderer", &TextOutline::meshRenderer, false);
    t.Field("isDead", &TextOutline::isDead);
}

ENGINE_REGISTER(MoveSwirl) {
    t.Field("m_speed", &MoveSwirl::m_speed);
    t.Field("m_currentSpeed", &MoveSwirl::m_currentSpeed);
    t.Field("m_dir", &MoveSwirl::m_dir);
    t.Field("m_angle", &MoveSwirl::m_angle);
}

ENGINE_REGISTER(UI_TouchEffect) {}

ENGINE_REGISTER(UI_TouchEffectManager) {
    t.Field("m_effect", &UI_TouchEffectManager::m_effect);
    // A copied manager keeps the copies of its pooled children.
    t.Field("m_effectList", &UI_TouchEffectManager::m_effectList);
    t.Field("m_time", &UI_TouchEffectManager::m_time);
}

ENGINE_REGISTER(GaugeBarTextureMove) {
    t.Field("m_amount", &GaugeBarTextureMove::m_amount);
    t.Field("m_image", &GaugeBarTextureMove::m_image);
    t.Field("m_x", &GaugeBarTextureMove::m_x);
}

ENGINE_REGISTER(HideScrollBar) {
    t.Field("_bar", &HideScrollBar::_bar);
    t.Field("_rect", &HideScrollBar::_rect, false);
}

ENGINE_REGISTER(WaitingEffect) { t.Field("m_isWaiting", &WaitingEffect::m_isWaiting); }

// ---- TextOutline -------------------------------------------------------------------------

Vector2 TextOutline::Direction(int i) {
    static constexpr Vector2 kDirections[kCopies] = {{0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}};
    // C++ keeps the sign of a remainder, so the second step lifts negatives into range: -1 gives
    // -1, then 7, the last direction; 9 gives 1.
    return kDirections[((i % kCopies) + kCopies) % kCopies];
}

// Only creates the copies and their fixed render settings. Their text, colour and offsets come
// from LateUpdate, which repeats them each frame and so follows later changes of the source text.
void TextOutline::Start() {
    isDead = false;
    engine::TextMesh* text = GetComponent<engine::TextMesh>();
    textMesh = text;
    meshRenderer = text;
    if (!text) {
        engine::Debug::LogWarning("TextOutline on '" + name() + "' has no text mesh to outline.");
        return;
    }
    const std::shared_ptr<engine::Material>& source = text->sharedMaterial();
    for (int i = 0; i < kCopies; ++i) {
        engine::GameObject* go = engine::GameObject::Create("outline");
        auto* copy = go->AddComponent<engine::TextMesh>();
        // Local values kept: without a camera to place them, the copies sit on the text.
        go->transform()->SetParent(transform(), false);
        go->transform()->SetLocalScale(Vector3::one());
        // Each copy gets its own material, so changing one leaves the source text's shared
        // material alone.
        copy->SetMaterial(source ? std::make_shared<engine::Material>(*source) : std::make_shared<engine::Material>());
        copy->SetCastShadows(false);
        copy->SetReceiveShadows(false);
        copy->SetSortingLayerName(text->sortingLayerName());
    }
}

void TextOutline::CopyInto(const engine::TextMesh& source, engine::TextMesh& copy) const {
    copy.SetColor(outlineColor);
    copy.SetText(source.text());
    copy.SetAlignment(source.alignment());
    copy.SetAnchor(source.anchor());
    copy.SetCharacterSize(source.characterSize());
    copy.SetFont(source.font());
    copy.SetFontSize(source.fontSize());
    copy.SetFontStyle(source.fontStyle());
    copy.SetRichText(source.richText());
    copy.SetLineSpacing(source.lineSpacing());
    copy.SetSortingLayerName(source.sortingLayerName());
    // Same depth as the text, and the engine breaks depth ties by sorting
    // order before hierarchy order: one below keeps the copies behind it.
    copy.SetSortingOrder(source.sortingOrder() > INT_MIN ? source.sortingOrder() - 1 : INT_MIN);
}

void TextOutline::LateUpdate() {
    if (isDead) return;
    engine::TextMesh* text = textMesh.get();
    if (!text) return;
    engine::Camera* camera = engine::Camera::main();
    // The outline width is in screen pixels, so the text's position goes to screen space, is
    // shifted there and is turned back into world space at the same depth.
    const Vector3 screenPoint = camera ? camera->WorldToScreenPoint(transform()->position()) : Vector3();

    const float alpha = text->color().a;
    // Squaring fades the outline faster than the text: a text alpha of 0.5 gives 0.25, while 1
    // stays 1.
    outlineColor.a = engine::Finite(alpha * alpha, 0.0f);

    // One side over the limit is enough. With a limit of 1024, a 1080 by 1920 screen and a
    // pixelSize of 1, the step is 2 pixels.
    const bool doublePixel = resolutionDependant && (engine::Screen::width() > doubleResolution ||
                                                     engine::Screen::height() > doubleResolution);
    const float size = engine::Finite(pixelSize, 1.0f);
    const float step = doublePixel ? 2.0f * size : size;

    for (int i = 0; i < transform()->childCount(); ++i) {
        engine::Transform* child = transform()->GetChild(i);
        auto* copy = child->gameObject()->GetComponent<engine::TextMesh>();
        if (!copy) continue;
        CopyInto(*text, *copy);
        if (!camera) continue;
        // The child index picks the direction, so a child without a text mesh is skipped above but
        // still uses up its number.
        const Vector2 dir = Direction(i);
        const Vector3 world = camera->ScreenToWorldPoint(screenPoint + Vector3(dir.x * step, dir.y * step, 0.0f));
        // A position that cannot be computed leaves the copy where it was.
        if (std::isfinite(world.x) && std::isfinite(world.y) && std::isfinite(world.z)) child->SetPosition(world);
    }
}

// Removes every child of this object, not only the outline copies, and then the component itself.
// The flag keeps LateUpdate from working on them from here on.
void TextOutline::dead() {
    isDead = true;
    for (engine::Transform* child : transform()->children()) engine::Destroy(child->gameObject());
    engine::Destroy(this);
}

// ---- MoveSwirl ---------------------------------------------------------------------------

void MoveSwirl::Change_Speed(float speed) {
    // A non-finite burst would never decay and would spoil the rotation.
    if (!std::isfinite(speed)) return;
    // Only a value above m_speed acts as a burst; anything lower is put back to m_speed by the
    // next Update.
    m_currentSpeed = speed;
}

void MoveSwirl::Start() { m_currentSpeed = m_speed; }

// A burst loses kDecayPerSecond each second until it is no longer above m_speed, then snaps to
// m_speed. The last decay step may land slightly below it for one frame.
void MoveSwirl::Update() {
    if (m_currentSpeed > m_speed)
        m_currentSpeed -= kDecayPerSecond * TimeManager::instance()->DELTA_TIME();
    else
        m_currentSpeed = m_speed;
    // The angle is applied whole on each Update; only the decay is scaled by time. The sign of
    // m_dir sets the direction of the turn.
    m_angle = m_currentSpeed * static_cast<float>(m_dir);
    if (!std::isfinite(m_angle)) return;
    engine::Transform* t = transform();
    // Normalizing keeps rounding errors from building up over many multiplied rotations.
    t->SetLocalRotation(engine::Normalize(t->localRotation() * engine::Quaternion::EulerZ(m_angle)));
}

// ---- touch effects -----------------------------------------------------------------------

void UI_TouchEffect::Init_Effect(Vector2 position, float time) {
    engine::Transform* t = transform();
    const Vector3 at = t->position();
    // Each axis falls back on its own, so a bad x still lets a good y through; the depth is kept.
    t->SetPosition({engine::Finite(position.x, at.x), engine::Finite(position.y, at.y), at.z});
    // A timer left from an earlier use would otherwise hide the effect too soon.
    StopRoutine(kHideRoutine);
    StartRoutine(kHideRoutine, HideAfter(time));
}

engine::Routine UI_TouchEffect::HideAfter(float seconds) {
    // Negative, NaN and infinite times all become 0, so the effect cannot stay up forever and hold
    // its pool slot.
    co_await engine::WaitForSeconds(std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f);
    gameObject()->SetActive(false);
}

void UI_TouchEffectManager::Init() {
    // A filled pool is kept, so calling this again adds no copies.
    if (!m_effectList.empty()) return;
    UI_TouchEffect* source = m_effect.get();
    if (!source) {
        engine::Debug::LogWarning("UI_TouchEffectManager on '" + name() + "' has no effect to copy.");
        return;
    }
    for (int i = 0; i < kPoolSize; ++i) {
        UI_TouchEffect* copy = engine::Instantiate(source, transform());
        if (!copy) continue;
        copy->transform()->SetLocalScale(Vector3::one());
        // Inactive means free: SpawnTouchEffect picks only copies that are switched off.
        copy->gameObject()->SetActive(false);
        m_effectList.emplace_back(copy);
    }
}

void UI_TouchEffectManager::Update() {
    if (engine::Input::GetMouseButtonUp(0)) SpawnTouchEffect(engine::Input::mousePosition());
}

// Takes the first free copy. When all of them are showing, the touch gets no effect and none is
// cut short.
void UI_TouchEffectManager::SpawnTouchEffect(Vector2 position) {
    for (const auto& handle : m_effectList) {
        UI_TouchEffect* effect = handle.get();
        if (!effect || effect->gameObject()->activeSelf()) continue;
        effect->gameObject()->SetActive(true);
        effect->Init_Effect(position, m_time);
        return;
    }
}

// ---- GaugeBarTextureMove -----------------------------------------------------------------

void GaugeBarTextureMove::OnEnable() {
    // Each enable starts again from offset 0; the first shift shows after one tick.
    m_x = 0.0f;
    StopRoutine(kMoveRoutine);
    StartRoutine(kMoveRoutine, Move());
}

// Disabling the component alone would leave the routine running.
void GaugeBarTextureMove::OnDisable() { StopRoutine(kMoveRoutine); }

engine::Routine GaugeBarTextureMove::Move() {
    while (true) {
        co_await engine::WaitForSeconds(kTick);
        // The offset adds up without being wrapped: with an m_amount of 0.25, four ticks give 1.0.
        // A sum that overflows is dropped and the last offset stays.
        const float next = m_x + m_amount;
        if (std::isfinite(next)) m_x = next;
        if (engine::RawImage* image = m_image.get()) image->SetUVRect({m_x, 0.0f, kWidth, 1.0f});
    }
}

// ---- HideScrollBar -----------------------------------------------------------------------

void HideScrollBar::Start() { _rect = engine::RectTransformOf(this); }

// The bar appears once a held pointer is inside the area. Dragging out while still holding does
// not hide it; only letting go does.
void HideScrollBar::Update() {
    engine::GameObject* bar = _bar.get();
    if (engine::Input::touchCount() > 0 || engine::Input::GetMouseButton(0)) {
        if (bar && IsMousePointerInArea(engine::Input::mousePosition())) bar->SetActive(true);
    } else if (bar) {
        bar->SetActive(false);
    }
}

bool HideScrollBar::IsMousePointerInArea(Vector2 position) const {
    // Falls back to a fresh lookup when the cached rectangle is unset, as before Start.
    const engine::RectTransform* rect = _rect.get() ? _rect.get() : engine::RectTransformOf(this);
    if (!rect) return false;
    const auto corners = rect->worldCorners();
    // Corners 0 and 2 serve as minimum and maximum, which holds for an unrotated rectangle. The
    // pointer is compared with them directly, so world units must match screen pixels.
    return position.x >= corners[0].x && position.x <= corners[2].x && position.y >= corners[0].y &&
           position.y <= corners[2].y;
}
