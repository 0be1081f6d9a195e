/*
 * Shows an icon or a timer and passes taps to one stored callback. Initialize, Rest_Set and
 * Rest_Restore go through Init, which records the home place before any of them moves the bubble.
 * While the timer is active, Update takes the time from the bound slot, redraws ring and label,
 * and stops itself once the time falls below 0.
 */
#include "game/production/ui_icon_want.h"

ENGINE_REGISTER(UI_IconWant) {
    t.Field("m_imgIcon", &UI_IconWant::m_imgIcon);
    t.Field("m_textTime", &UI_IconWant::m_textTime);
    t.Field("m_imgTimer", &UI_IconWant::m_imgTimer);
    t.Field("m_fFullTime", &UI_IconWant::m_fFullTime, false);
    t.Field("m_fLastTime", &UI_IconWant::m_fLastTime, false);
    t.Field("m_isTimerActive", &UI_IconWant::m_isTimerActive, false);
    t.Field("AddIconPos", &UI_IconWant::AddIconPos);
    t.Field("m_isInit", &UI_IconWant::m_isInit, false);
    engine::DeclareMethod(t, "OnClick", &UI_IconWant::OnClick);
}
ENGINE_REGISTER(UI_IconWant_Harvest) {}

void UI_IconWant::Start() { Init(); }

// Runs once: the home place is where the bubble first stood, and its button
// gets its only listener.
void UI_IconWant::Init() {
    // Initialize may come before Start, and whichever is first does the work. A later pass could
    // take the rest spot for the home place and would add a second listener.
    if (m_isInit) return;
    m_isInit = true;
    m_vOriginPos = transform()->localPosition();
    if (auto* button = gameObject()->GetComponent<engine::Button>())
        button->onClick.AddListener([self = engine::Handle<UI_IconWant>(this)] {
            if (UI_IconWant* bubble = self.get()) bubble->OnClick();
        });
}

void UI_IconWant::Show(engine::Component* part, bool shown) {
    if (part) part->gameObject()->SetActive(shown);
}

void UI_IconWant::Initialize(const std::string& iconName, float full, float left, ResourceManager::ATLAS atlas,
                             bool timerOn) {
    // Runs first because it hides the icon and may show the time; the lines below reverse both.
    Initialize(full, left, timerOn);
    Show(m_textTime.get(), false);
    if (engine::Image* icon = m_imgIcon.get()) {
        icon->gameObject()->SetActive(true);
        icon->SetSprite(ResourceManager::instance()->Get_Sprite(atlas, iconName));
        icon->SetNativeSize();
    }
}

void UI_IconWant::Initialize(float full, float left, bool timerOn) {
    Init();
    transform()->SetLocalPosition(m_vOriginPos);
    m_isTimerActive = timerOn;
    Show(m_imgTimer.get(), timerOn && full != 0.0f);
    Show(m_imgIcon.get(), false);
    Show(m_textTime.get(), full != 0.0f);
    gameObject()->SetActive(true);
    m_fFullTime = full;
    m_fLastTime = left;
    Set_TimerImage();
}

void UI_IconWant::Rest_Set(float full, float left, bool timerOn) {
    Initialize(full, left, timerOn);
    // Moved last, since Initialize puts the bubble back home. The world position is used because
    // the spot may have another parent.
    if (engine::GameObject* spot = AddIconPos.get()) transform()->SetPosition(spot->transform()->position());
}

void UI_IconWant::Rest_Restore() {
    Init();
    transform()->SetLocalPosition(m_vOriginPos);
}

void UI_IconWant::isTimerOn(bool on) {
    m_isTimerActive = on;
    Show(m_imgTimer.get(), on);
}

void UI_IconWant::OnClick() {
    if (m_funcClick) m_funcClick();
}

void UI_IconWant::Update() {
    if (!m_isTimerActive) return;
    if (garden::Slot* slot = m_harvestSlot.get()) m_fLastTime = slot->LAST_TIME();
    Set_TimerImage();
    // Only the ring is hidden; the label keeps its last text, which TimeText holds at 0 or above.
    if (m_fLastTime < 0.0f) isTimerOn(false);
}

// 3725 seconds give 1 hour, 125 left over give 2 minutes, and 3725 % 60 gives 5: "1h 2m 5s".
std::string UI_IconWant::TimeText(int seconds) {
    if (seconds < 0) seconds = 0;
    const int hours = seconds / 3600;
    const int minutes = seconds % 3600 / 60;
    return std::to_string(hours) + "h " + std::to_string(minutes) + "m " + std::to_string(seconds % 60) + "s";
}

// Garden timers run at double speed under the time buff, so a slot's bubble
// shows the real time the player waits: half of the slot's time left.
void UI_IconWant::Set_TimerImage() {
    // Keeps the division below from a zero divisor.
    if (m_fFullTime == 0.0f) return;
    // With 25 of 100 seconds left the ring is 0.75 full. Under the buff the label halves 25 to
    // 12.5 and shows 12 whole seconds, while the ring stays, as halving both times leaves the
    // ratio unchanged.
    if (engine::Image* ring = m_imgTimer.get()) ring->SetFillAmount((m_fFullTime - m_fLastTime) / m_fFullTime);
    const bool halved = m_harvestSlot.get() && garden::TimeBuffLeft() > 0.0f;
    const float shown = halved ? m_fLastTime / 2.0f : m_fLastTime;
    if (engine::Text* label = m_textTime.get()) label->SetText(TimeText(static_cast<int>(shown)));
}
