/*
 * Turns taps, button presses, the saved mode and a rewarded fast run into one of four board modes.
 * Each of these ends in Apply, which picks a constant row and pushes it to the board's look, the
 * first hall, the save and the toast, so the row table is the place to change what a mode does.
 * Restore reads back the words that Apply saves, and Update only counts the rewarded time down,
 * returning to PLAY at its end.
 */
#include "game/hall/sign_board.h"

#include <array>

#include "engine/math/mathf.h"
#include "engine/text/format.h"
#include "game/core/language_manager.h"
#include "game/core/provided.h"
#include "game/hall/area_hall.h"
#include "game/items/item_manager.h"
#include "game/items/item_services.h"
#include "game/items/save_manager.h"
#include "game/ui/main/input_manager.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/widgets/constant.h"

ENGINE_REGISTER(SignBoard) {
    t.Field("m_text", &SignBoard::m_text);
    t.Field("m_timeText", &SignBoard::m_timeText);
    t.Field("m_board", &SignBoard::m_board);
    t.Field("m_playButton", &SignBoard::m_playButton);
    t.Field("m_stopButton", &SignBoard::m_stopButton);
    t.Field("m_fastButton", &SignBoard::m_fastButton);
    t.Field("m_buyIcon", &SignBoard::m_buyIcon);
    t.Field("m_mode", &SignBoard::m_mode);
    t.Field("m_isFast_AD", &SignBoard::m_isFast_AD);
    t.Field("m_currentTime", &SignBoard::m_currentTime);
    t.Field("m_isClick", &SignBoard::m_isClick, false);
    t.Field("m_isFirst", &SignBoard::m_isFirst);
}

ENGINE_REGISTER(SignBoard_Button) {
    t.Field("m_signBoard", &SignBoard_Button::m_signBoard, false);
    t.Field("m_sprite", &SignBoard_Button::m_sprite);
    t.Field("m_mode", &SignBoard_Button::m_mode);
}

namespace {

using Mode = SignBoard::Mode;

// What a mode shows and sets. FAST has two rows: runnable (item or video)
// and refused (hall closed, "CLOSE" saved, buy icon shown).
struct ModeRow {
    const char* word;
    engine::Color board;
    Mode activeButton;
    bool open;
    float factor;
    const char* saved;
    const char* toast;  // "" for none
};

constexpr ModeRow kPlay{"打开", Constant::g_colMain, Mode::PLAY, true, 1.0f, "OPEN", ""};
constexpr ModeRow kStop{"关闭", Constant::g_colGrey, Mode::STOP, false, 0.0f, "CLOSE", ""};
constexpr ModeRow kFast{"很快", Constant::g_colYellow, Mode::FAST, true, 2.0f, "FAST", "toast_0177"};
constexpr ModeRow kFastRefused{"很快", Constant::g_colGrey, Mode::FAST, false, 0.0f, "CLOSE", "toast_0199"};
// The board has no slow button, so PLAY's button stays lit in this mode.
constexpr ModeRow kSlow{"慢点", Constant::g_colGreen, Mode::PLAY, true, 0.6f, "SLOW", "toast_0194"};

void Toast(const char* code) {
    if (*code) PopupManager::instance()->Initiate_ToastPopup(code);
}

void Show(const engine::Handle<engine::GameObject>& go, bool shown) {
    if (engine::GameObject* o = go.get()) o->SetActive(shown);
}

template <class T>
void ShowOwner(const engine::Handle<T>& c, bool shown) {
    if (T* comp = c.get()) comp->gameObject()->SetActive(shown);
}

Area_Hall* FirstHall() {
    return engine::ComponentAs<Area_Hall>(AreaManager::instance()->Get_Area(AreaManager::Area_Flag::Hall_First));
}

}  // namespace

void SignBoard::Start() { Restore(); }

void SignBoard::Restore() {
    // A rewarded fast mode ends here, before the saved mode is applied: with
    // the flag still set a saved "FAST" would run fast without the item.
    m_isFast_AD = false;
    m_currentTime = 0.0f;
    const std::string saved = SaveManager::instance()->Get_GeneralInfo(kSaveKey);
    if (saved.empty()) {
        if (LanguageManager::instance()->CURRENT_LANGUAGE() == LanguageManager::Language::jp) Slow();
        else Play();
    } else if (saved == "OPEN") {
        Play();
        Toast("toast_0178");
    } else if (saved == "CLOSE") {
        Stop();
        Toast("toast_0176");
    } else if (saved == "FAST") {
        Fast();
    } else if (saved == "SLOW") {
        Slow();
    } else {
        // Play also overwrites the unknown word with "OPEN", so a bad value is logged once and not
        // on every start.
        engine::Debug::Log("SignBoard: saved mode \"" + saved + "\" is none of OPEN, CLOSE, FAST, SLOW; opening");
        Play();
        Toast("toast_0178");
    }
}

bool SignBoard::CanRunFast() const {
    if (m_isFast_AD) return true;
    ItemManager::ItemInfoPtr item = ItemManager::instance()->Get_ItemInfo(kFasterItem);
    return item && item->m_iItemCount > 0;
}

void SignBoard::Apply(Mode mode) {
    const ModeRow* row = &kPlay;
    switch (mode) {
        case Mode::PLAY: row = &kPlay; break;
        case Mode::STOP: row = &kStop; break;
        // The row is chosen anew on each call, so Set_Re on FAST closes the hall once the item
        // count has fallen to 0 and no reward runs.
        case Mode::FAST: row = CanRunFast() ? &kFast : &kFastRefused; break;
        case Mode::SLOW: row = &kSlow; break;
    }
    // Keeps the requested mode even when FAST is refused: the next tap then goes from FAST to
    // STOP, while a restart reads "CLOSE" and begins in STOP.
    m_mode = mode;
    if (engine::TextMesh* word = m_text.get()) word->SetText(row->word);
    if (engine::SpriteRenderer* board = m_board.get()) board->SetColor(row->board);
    ShowButtons(row->activeButton);
    if (Area_Hall* hall = FirstHall()) {
        hall->Set_Hall_Open(row->open);
        hall->Set_HallTime(row->factor);
    }
    SaveManager::instance()->Save_GeneralInfo(kSaveKey, row->saved);
    const bool fastRow = mode == Mode::FAST;
    ShowOwner(m_timeText, fastRow && m_isFast_AD);
    // Within FAST the icon is hidden only when the item alone carries the mode; a rewarded run
    // keeps it beside the countdown.
    Show(m_buyIcon, fastRow && (row == &kFastRefused || m_isFast_AD));
    if (row == &kFastRefused) ReportFirstQuest();
    Toast(row->toast);
}

void SignBoard::ShowButtons(Mode activeButton) {
    const std::array<std::pair<const engine::Handle<engine::SpriteRenderer>*, Mode>, 3> buttons{
        {{&m_playButton, Mode::PLAY}, {&m_stopButton, Mode::STOP}, {&m_fastButton, Mode::FAST}}};
    for (const auto& [button, mode] : buttons)
        if (engine::SpriteRenderer* sprite = button->get())
            sprite->SetColor(mode == activeButton ? Constant::g_colRealWhite : Constant::g_colGrey);
}

// m_isFirst lets the first call through even if the quest is already clear; later calls stop once
// it is.
void SignBoard::ReportFirstQuest() {
    QuestQueries& quests = Provided<QuestQueries>::Get();
    if (!m_isFirst && quests.IsQuestClear(kFirstQuest)) return;
    quests.Check_ClearQuest(kFirstQuest);
    m_isFirst = false;
}

// Flag and time are set before Fast because Apply asks CanRunFast and shows the countdown by the
// flag. A second video sets the time back to 300 seconds instead of adding to it.
void SignBoard::Set_Fast_AD() {
    m_isFast_AD = true;
    m_currentTime = kFastAdSeconds;
    // The analytics event ("ADCheck", "AD_Faster") has no effect in this edition.
    Fast();
}

void SignBoard::Update() { Step_FastAd(); }

// The frame that brings the time to 0 or below still writes "00:00"; the next one ends the run.
// The flag has to fall there, or Play would be applied, and saved, every frame.
void SignBoard::Step_FastAd() {
    if (!m_isFast_AD) return;
    if (m_currentTime > 0.0f) {
        // Engine time: a paused game clock does not stop the reward.
        m_currentTime -= engine::Time::deltaTime();
        if (engine::TextMesh* label = m_timeText.get()) label->SetText(SetTimerText(m_currentTime));
        return;
    }
    m_isFast_AD = false;
    m_currentTime = 0.0f;
    Play();
}

// The fraction is cut and 1 added, so 299.5 gives 300 and reads "05 : 00", and 0.4 still reads "00
// : 01". The negated test also sends NaN to "00:00".
std::string SignBoard::SetTimerText(float seconds) {
    if (!(seconds > 0.0f)) return "00:00";
    const int whole = engine::FloatToInt(seconds) + 1;
    return engine::Format("{0:00} : {1:00}", (whole / 60) % 60, whole % 60);
}

// ---- taps -------------------------------------------------------------------

void SignBoard::OnMouseDown() {
    // Arms the tap; a drag that the input manager counts as cancelling, or leaving the collider,
    // disarms it before the release.
    m_isClick = !engine::Input::IsPointerOverUI(InputManager::POINTER_ID());
}

void SignBoard::OnMouseDrag() {
    if (InputManager::instance()->ACTING_CANCLE()) m_isClick = false;
}

void SignBoard::OnMouseExit() { m_isClick = false; }

void SignBoard::OnMouseUpAsButton() {
    const bool armed = m_isClick && !InputManager::instance()->ACTING_CANCLE();
    m_isClick = false;
    if (!armed || engine::Input::IsPointerOverUI(InputManager::POINTER_ID())) return;
    engine::Debug::Log("setmode_includefast....");
    // Taps cycle PLAY, SLOW, FAST, STOP and PLAY again. Play and Stop have no toast in their rows,
    // so it is added here; Fast toasts from its row.
    switch (m_mode) {
        case Mode::PLAY: Slow(); break;  // toasts "toast_0194" itself
        case Mode::SLOW: Fast(); break;
        case Mode::FAST:
            ReportFirstQuest();
            Stop();
            Toast("toast_0176");
            break;
        case Mode::STOP:
            Play();
            Toast("toast_0178");
            break;
    }
}

void SignBoard_Button::OnEnable() {
    engine::Transform* parent = transform()->parent();
    m_signBoard = parent ? parent->gameObject()->GetComponent<SignBoard>() : nullptr;
}

void SignBoard_Button::OnMouseDown() {
    SignBoard* board = m_signBoard.get();
    if (!board) return;
    // Mode here is the button's own enum, which hides the alias above and has no SLOW, so no
    // button leads there.
    switch (m_mode) {
        case Mode::PLAY: board->Play(); break;
        case Mode::STOP: board->Stop(); break;
        case Mode::FAST: board->Fast(); break;
    }
}
