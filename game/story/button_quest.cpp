/*
 * Runs one row of the quest list, from set-up through countdown to hand-in. A row is either bound
 * to a quest or turned into a blank one that shows only the dotted line; a null m_data marks the
 * blank kind and makes the countdown, the check and the taps do nothing to a quest. Once bound and
 * active, a repeating check asks the quest manager whether the quest is clear, and that answer
 * switches the row between its timer and its hand-in look. Running out of time and handing in both
 * end at the quest page, which may rebuild the list and destroy the row.
 */
#include "game/story/button_quest.h"

#include "engine/math/mathf.h"
#include "engine/text/format.h"
#include "game/core/provided.h"
#include "game/core/sound_manager.h"
#include "game/core/time_manager.h"
#include "game/items/item_manager.h"
#include "game/items/save_manager.h"
#include "game/story/item_quest.h"
#include "game/story/quest_book_ui.h"
#include "game/story/quest_manager.h"
#include "game/story/story_services.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/widgets/constant.h"
#include "game/ui/widgets/new_icon.h"
#include "game/ui/widgets/object_shown.h"

ENGINE_REGISTER(ButtonQuest) {
    t.Field("m_questBookUI", &ButtonQuest::m_questBookUI);
    t.Field("m_NeedItemIcon", &ButtonQuest::m_NeedItemIcon);
    t.Field("m_dotLine", &ButtonQuest::m_dotLine);
    t.Field("m_buttonObject", &ButtonQuest::m_buttonObject);
    t.Field("m_base", &ButtonQuest::m_base);
    t.Field("m_titleText", &ButtonQuest::m_titleText);
    t.Field("m_timeText", &ButtonQuest::m_timeText);
    t.Field("m_okIcon", &ButtonQuest::m_okIcon);
    t.Field("m_outline", &ButtonQuest::m_outline);
    t.Field("m_clearDeco", &ButtonQuest::m_clearDeco);
    t.Field("m_howtoButton", &ButtonQuest::m_howtoButton);
    engine::DeclareMethod(t, "OnClick", &ButtonQuest::OnClick);
    engine::DeclareMethod(t, "OnClick_clear", &ButtonQuest::OnClick_clear);
    engine::DeclareMethod(t, "OnClick_HowTo", &ButtonQuest::OnClick_HowTo);
}

namespace {

constexpr const char* kRowPrefix = "Quest_";
constexpr const char* kEmptyRow = "Quest_Empty";
constexpr const char* kCheckRoutine = "QuestRowCheck";
// The clear state on screen can be this old, which is why a hand-in asks again before it acts.
constexpr double kCheckSeconds = 0.2;
constexpr const char* kClickSound = "sfx_button2";

engine::Color Html(const char* hex) {
    engine::Color c{1.0f, 1.0f, 1.0f, 1.0f};
    engine::TryParseHtmlColor(hex, c);
    return c;
}

}  // namespace

void ButtonQuest::Awake() {
    FindParts();
    if (auto* button = GetComponent<engine::Button>()) button->onClick.AddListener(this, &ButtonQuest::OnClick);
    if (engine::Transform* t = transform()->Find("Base/ClearDeco/HandIn"))
        if (auto* button = t->GetComponent<engine::Button>())
            button->onClick.AddListener(this, &ButtonQuest::OnClick_clear);
}

// Fills only handles that are still empty, so references already set are kept and repeated calls
// do no harm. The set-up methods call it too, so they don't depend on Awake having run. A missing
// child leaves its handle empty.
void ButtonQuest::FindParts() {
    if (!m_questBookUI.get()) m_questBookUI = GetComponentInParent<QuestBookUI>(true);
    auto child = [&](const char* path) -> engine::GameObject* {
        engine::Transform* t = transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    };
    auto object = [&](engine::Handle<engine::GameObject>& h, const char* path) {
        if (!h.get()) h = child(path);
    };
    auto text = [&](engine::Handle<engine::Text>& h, const char* path) {
        if (!h.get())
            if (engine::GameObject* go = child(path)) h = go->GetComponent<engine::Text>();
    };
    object(m_NeedItemIcon, "Base/Reward");
    object(m_dotLine, "DotLine");
    object(m_buttonObject, "Base");
    // The same object as m_buttonObject: that handle shows or hides it, this one tints it.
    object(m_base, "Base");
    object(m_okIcon, "Base/Ok");
    object(m_clearDeco, "Base/ClearDeco");
    text(m_titleText, "Base/Title");
    text(m_timeText, "Base/Time");
    if (!m_outline.get())
        if (engine::GameObject* go = child("Outline")) m_outline = go->GetComponent<engine::Image>();
}

QuestBookUI* ButtonQuest::Page() {
    if (!m_questBookUI.get()) m_questBookUI = GetComponentInParent<QuestBookUI>(true);
    return m_questBookUI.get();
}

// ---- set-up -------------------------------------------------------------------------------

void ButtonQuest::InitButton(std::shared_ptr<questData> data, const std::string& title, const std::string& endStamp,
                             int randItemCode) {
    FindParts();
    SetShown(m_dotLine, false);
    SetShown(m_buttonObject, true);
    // Must precede everything below: data is moved away here, so the later lines read m_data and
    // m_code instead.
    Bind(std::move(data), randItemCode);
    // Undoes InitButton_Null for a row that was blank before.
    if (auto* image = GetComponent<engine::Image>()) image->SetEnabled(true);
    gameObject()->SetName(kRowPrefix + m_code);
    Set_Base(m_data ? TextOf(m_data->Kind()) : std::string());
    const std::optional<SaveManager::QuestSaveInfo> record = SaveManager::instance()->Get_QuestInfo(m_code);
    m_clearCount = record ? record->m_iCompleteCount : 0;
    std::string shownTitle = title;
    // The title is a format string when the quest names a random item, so "Find {0}" gets the
    // item's Korean name. A code of 0 or below, or an unknown item, leaves the title as given.
    if (randItemCode > 0)
        if (const ItemManager::ItemInfoPtr item = ItemManager::instance()->Get_ItemInfo(randItemCode))
            shownTitle = engine::FormatSafe(title, item->m_strKorName);
    SetLabel(m_titleText, shownTitle);
    SetShown(m_titleText, true);
    SetLabel(m_timeText, "");
    SetShown(m_timeText, false);
    m_counting = !endStamp.empty();
    m_fTimeDelta = 0.0f;
    if (m_counting) {
        // Used as seconds left. At 0 or less the label keeps the blank text set above, and a later
        // Update may time the quest out.
        m_fTimeDelta = static_cast<float>(TimeManager::instance()->Calculate_TimeDiff(endStamp));
        SetShown(m_timeText, true);
        SetTimerText(m_fTimeDelta);
    }
    SetShown(m_outline, false);
    SetShown(m_clearDeco, false);
    SetShown(m_okIcon, false);
    QuestManager* quests = QuestManager::instance();
    if (quests->Is_UnckeckQuestCode(m_code)) {
        if (auto* badge = GetComponentInChildren<NewIcon>(true)) badge->SetIsActive(true);
        quests->Open_Something(m_code);
    }
    // Hidden first, so a reused row whose quest gives nothing doesn't keep an old icon. Only the
    // first gain is displayed.
    SetShown(m_NeedItemIcon, false);
    const TableList gains = m_data ? m_data->Gainitem() : TableList{};
    if (!gains.empty() && !gains.front().empty()) {
        SetShown(m_NeedItemIcon, true);
        if (auto* icon = m_NeedItemIcon.get() ? m_NeedItemIcon.get()->GetComponent<Item_Quest>() : nullptr)
            icon->Initialize_ForDisplay(gains.front());
    }
    StartCheck();
}

// Rows made while the page itself is being shown become active only after
// their set-up: the check starts then.
void ButtonQuest::OnEnable() { StartCheck(); }

// Both InitButton and OnEnable come here; stopping the old routine first keeps a single check per
// row. An inactive row returns and gets its check from OnEnable.
void ButtonQuest::StartCheck() {
    if (!m_data || !gameObject()->activeInHierarchy()) return;
    StopRoutine(kCheckRoutine);
    StartRoutine(kCheckRoutine, CheckClear());
}

void ButtonQuest::InitButton_Null() {
    FindParts();
    StopRoutine(kCheckRoutine);
    gameObject()->SetName(kEmptyRow);
    SetShown(m_dotLine, true);
    SetShown(m_buttonObject, false);
    if (auto* image = GetComponent<engine::Image>()) image->SetEnabled(false);
    Bind(nullptr, -1);
    m_counting = false;
}

// An unlisted kind, including the empty string of a row without data, gets a white base and the
// main text colour.
void ButtonQuest::Set_Base(const std::string& kind) {
    const char* color = kind == "MandatoryQuest" ? "#415E51" : kind == "DailyQuest" ? "#FFEE9D" : "#FFFFFF";
    if (auto* image = m_base.get() ? m_base.get()->GetComponent<engine::Image>() : nullptr)
        image->SetColor(Html(color));
    if (engine::Text* title = m_titleText.get())
        title->SetColor(kind == "MandatoryQuest" ? Constant::g_colRealWhite : Constant::g_colMain);
}

// The timer and the clear marks exclude each other; m_counting keeps a row without a deadline from
// showing a timer.
void ButtonQuest::ChangeState(bool clear) {
    SetShown(m_okIcon, clear);
    SetShown(m_clearDeco, clear);
    SetShown(m_timeText, !clear && m_counting);
}

// Checks before its first wait, so a new row gets its state without delay. The loop has no end of
// its own and runs until the routine is stopped.
engine::Routine ButtonQuest::CheckClear() {
    while (true) {
        m_isClear = QuestManager::instance()->IsQuestClear(m_code);
        ChangeState(m_isClear);
        co_await engine::WaitForSeconds(kCheckSeconds);
    }
}

// ---- countdown ------------------------------------------------------------------------------

void ButtonQuest::Update() {
    // Only a row that was given an end stamp counts: a quest without a
    // deadline never times out, whatever its table says.
    if (!m_data || !m_counting) return;
    const bool timed = !TextOf(m_data->Time()).empty();
    if (timed) {
        // A timed quest that is already clear stays for its hand-in even past zero, while a daily
        // quest without a time entry ends at zero whether clear or not.
        if (m_fTimeDelta <= 0.0f && !m_isClear) return TimeOut();
    } else if (m_data->Kind() == "DailyQuest") {
        if (m_fTimeDelta <= 0.0f) return TimeOut();
    } else {
        return;
    }
    m_fTimeDelta -= TimeManager::instance()->DELTA_TIME();
    SetTimerText(m_fTimeDelta);
}

void ButtonQuest::TimeOut() {
    m_counting = false;  // once: the page rebuilds its rows
    if (QuestBookUI* page = Page()) page->TimeOut(m_code);
}

// At zero or below the last text stays, since TimerText would return an empty string.
void ButtonQuest::SetTimerText(float seconds) {
    if (seconds <= 0.0f) return;
    SetLabel(m_timeText, TimerText(seconds));
}

// Cuts fractions off: 3725.5 seconds give h = 1, m = 2 and s = 5, shown as "01:02:05". The negated
// test also turns NaN away.
std::string ButtonQuest::TimerText(float seconds) {
    if (!(seconds > 0.0f)) return {};
    int h = static_cast<int>(seconds / 3600.0f);
    int m = static_cast<int>((seconds - 3600.0f * static_cast<float>(h)) / 60.0f);
    int s = static_cast<int>(seconds - 3600.0f * static_cast<float>(h) - 60.0f * static_cast<float>(m));
    // Float rounding above can leave a full 60 seconds; the carry turns 1:59:60 into "02:00:00".
    if (s >= 60) {
        ++m;
        s = 0;
        if (m >= 60) {
            ++h;
            m = 0;
        }
    }
    return engine::Format("{0:00}:{1:00}:{2:00}", h, m, s);
}

// ---- taps -------------------------------------------------------------------------------------

void ButtonQuest::OnClick() {
    if (!m_data) return;
    QuestBookUI* page = Page();
    // The page resets its selection before SelectedMode, so the outline set on this row comes
    // last.
    if (page) page->InitButtonSelectedState();
    if (auto* badge = GetComponentInChildren<NewIcon>(true)) badge->SetIsActive(false);
    SelectedMode();
    QuestManager::instance()->Check_QuestButton(m_code);
    if (page) page->Init(m_code, m_randItemCode);
    StoryAnalytics& analytics = Provided<StoryAnalytics>::Get();
    analytics.Analytics("ContentInterest", "PageFirst", "quest");
    analytics.Analytics("ContentInterest", "PageSecond", "quest");
}

void ButtonQuest::SelectedMode() { SetShown(m_outline, true); }
void ButtonQuest::UnSelectedMode() { SetShown(m_outline, false); }

void ButtonQuest::OnClick_HowTo() {
    if (m_data) PopupManager::instance()->Display_HowTo(TextOf(m_data->Howto()));
    SoundManager::instance()->Play_Audio(kClickSound, false);
}

void ButtonQuest::OnClick_clear() {
    if (!m_data) return;
    const std::string code = m_code;  // the page's rebuild below destroys this row
    // Stops the check from redrawing the row during the hand-in; the refusal branch below has to
    // start it again.
    StopAllRoutines();
    if (!QuestBookUI::StillClear(code)) {
        engine::Debug::Log("ButtonQuest: " + code + " is no longer clear; nothing handed in");
        m_isClear = false;
        ChangeState(false);
        StartCheck();
        return;
    }
    QuestBookUI* page = Page();
    QuestManager::instance()->Clear_Quest(code);
    ClearQuest();
    GetReward();
    if (page) {
        // The card names the quest handed in, not another one the page showed.
        if (page->CurrentQuestCode() != code) page->Init(code, m_randItemCode);
        page->DisplayGettingPopup(GetRewardItemCode());
        // Comes after every use of the row's members, because it can destroy the row; only the
        // sound, which needs none of them, follows.
        page->RemoveQuestButton(code);
    }
    SoundManager::instance()->Play_Audio(kClickSound, false);
}

// Forces the clear look. The check is stopped first, or its next pass would overwrite this state
// with the quest manager's answer; any later StartCheck hands control back to it.
void ButtonQuest::Clear_ADQuest() {
    StopRoutine(kCheckRoutine);
    m_isClear = true;
    ChangeState(true);
}
