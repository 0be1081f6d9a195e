// Dated event quests, which no control starts. Rows of an event kind whose
// first "Require" entry is a date yyyyMMdd mark an event day; the rows after
// one, up to the next dated row, are that day's run, worked through one at a
// time in the daily quests' slots (6 the current one, 7 the run's final one,
// recognised by the text of "DailyQuest_Fin" as its context).
//
// Failures: a slot-6 or slot-7 record that ran out or lies more than a day
// ahead (a clock set back) cancels the event day, and the daily quests are
// drawn instead; a day without a run starts nothing (logged); a report of no
// positive amount counts nothing (logged).
#include <algorithm>
#include <cctype>

#include "engine/text/text.h"
#include "game/core/time_manager.h"
#include "game/hall/area_hall.h"
#include "game/story/quest_manager.h"
#include "game/ui/book/ui_book.h"
#include "game/ui/main/area_manager.h"
#include "game/ui/main/ui_manager.h"
#include "game/ui/popups/popup_manager.h"

namespace {

using TYPE = QuestManager::TYPE;

constexpr const char* kFinalText = "DailyQuest_Fin";
constexpr size_t kRunLength = 5;
constexpr double kDaySeconds = 86399.0;

const std::string& First(const TableList& list) {
    static const std::string kEmpty;
    return list.empty() ? kEmpty : list.front();
}

// The event day a row marks; none for a row of the run.
std::optional<int> MarkedDay(const questData& row) {
    const std::string& first = First(row.Require());
    if (first.size() != 8 || !std::all_of(first.begin(), first.end(), [](unsigned char c) { return std::isdigit(c); }))
        return std::nullopt;
    int date = 0;
    if (!engine::TryParseInt(first, date)) return std::nullopt;
    return date;
}

int Today() { return TimeManager::DateNumber(TimeManager::instance()->Get_GameDay_By_String()); }

// Today's run of an event kind, in table order; empty when today is no event day.
std::vector<std::string> TodaysRun(QuestManager& quests, const std::string& eventKind) {
    const int today = Today();
    std::vector<std::string> run;
    bool inRun = false;
    for (const std::string& code : quests.Get_QuestCode_Kind(eventKind)) {
        const QuestManager::QuestRow row = quests.Get_QuestData(code);
        if (const std::optional<int> day = MarkedDay(*row)) {
            if (inRun) break;
            inRun = *day == today;
        } else if (inRun) {
            run.push_back(code);
        }
    }
    return run;
}

bool IsFinal(QuestManager& quests, const std::string& code) {
    const QuestManager::QuestRow row = quests.Get_QuestData(code);
    return row && TextOf(row->Context()) == PopupManager::instance()->GetOutputContext(kFinalText);
}

bool Done(const std::string& code) {
    const std::optional<SaveManager::QuestSaveInfo> saved = SaveManager::instance()->Get_QuestInfo(code);
    return saved && saved->m_iCompleteCount > 0;
}

// Takes a slot's record off when it ran out or lies more than a day ahead;
// true when it did.
bool TakeOffStale(QuestManager& quests, int slot) {
    SaveManager* saves = SaveManager::instance();
    std::optional<SaveManager::QuestSaveInfo> held = saves->Get_QuestInfo(slot);
    if (!held) return false;
    const double left = TimeManager::instance()->Calculate_TimeDiff(held->m_strTime);
    if (left > 0.0 && left <= kDaySeconds) return false;
    engine::Debug::Log("QuestManager: slot " + std::to_string(slot) + " holds " + held->m_strCode + " ending at \"" +
                       held->m_strTime + "\"; the event day is cancelled");
    saves->Save_Quest(held->m_strCode, "", -1, held->m_iCompleteCount, held->m_iRequireCount, held->m_iCurrentCount);
    quests.isRemoveQuest = true;
    return true;
}

void RefreshPage() {
    if (UI_Book* book = UIManager::instance()->Get_Panel<UI_Book>())
        if (book->IsPopupOpen()) book->ChangeCategory(UI_Book::BOOK_TYPE::QUEST);
}

void OpenHall() {
    Area* area = AreaManager::instance()->Get_Area(AreaManager::Area_Flag::Hall_First);
    if (auto* hall = engine::ComponentAs<Area_Hall>(area)) hall->Set_Hall_Open(true);
}

}  // namespace

void QuestManager::Init_EventQuestQueue(const std::string& eventKind, const std::string& code) {
    m_eventQuestCodeQueue.clear();
    Compute_DayLeft();
    const bool staleCurrent = TakeOffStale(*this, kDailySlot);
    const bool staleFinal = TakeOffStale(*this, kFinalDailySlot);
    if (staleCurrent || staleFinal) {
        m_isEventDay = false;
        m_currentEventQuestCode.clear();
        m_finEventQuestCode.clear();
        Set_DailyQuest("");
        return;
    }
    std::vector<std::string> run = TodaysRun(*this, eventKind);
    std::erase_if(run, [&](const std::string& c) { return IsFinal(*this, c); });
    // A saved current quest of the run goes on where it stood.
    const auto resumed = code.empty() ? run.end() : std::find(run.begin(), run.end(), code);
    std::vector<std::string> picks;
    if (resumed != run.end()) picks.push_back(code);
    for (auto it = resumed == run.end() ? run.begin() : resumed + 1; it != run.end() && picks.size() < kRunLength; ++it)
        if (!Done(*it)) picks.push_back(*it);
    if (picks.empty()) {
        engine::Debug::Log("QuestManager: no " + eventKind + " quest runs today");
        m_isEventDay = false;
        return;
    }
    if (resumed == run.end()) {
        // Only the event's current quest may hold the slot.
        Release_Slot(kDailySlot, false);
        Write_Daily(picks.front(), m_dayEnd, kDailySlot);
        Give_Item(picks.front());
    } else if (std::optional<Record> saved = Quest_Record(code, "Init_EventQuestQueue")) {
        m_clearDatas[code] = saved->m_iCompleteCount > 0;
    }
    m_currentEventQuestCode = picks.front();
    for (size_t i = 1; i < picks.size(); ++i) {
        Write_Daily(picks[i], m_dayEnd, -1);
        m_eventQuestCodeQueue.push_back(picks[i]);
    }
    m_isEventDay = true;
    RefreshPage();
    OpenHall();
}

void QuestManager::Init_EventFinQuest(const std::string& eventKind) {
    const std::vector<std::string> run = TodaysRun(*this, eventKind);
    const auto final = std::find_if(run.begin(), run.end(), [&](const std::string& c) { return IsFinal(*this, c); });
    if (final == run.end()) return;
    std::optional<Record> record = Quest_Record(*final, "Init_EventFinQuest");
    if (!record) return;
    Compute_DayLeft();
    // Handed in today, it stays handed in: giving it the slot again would pay twice.
    if (record->m_iNumber != kFinalDailySlot && record->m_iCompleteCount > 0 && record->m_strTime == m_dayEnd) return;
    if (record->m_strTime != m_dayEnd) record->m_iCompleteCount = 0;
    Release_Slot(kFinalDailySlot, false);
    record->m_strTime = m_dayEnd;
    record->m_iNumber = kFinalDailySlot;
    Save(*record);
    m_finEventQuestCode = *final;
    m_clearDatas[*final] = record->m_iCompleteCount > 0;
}

void QuestManager::Increase_RequireCount_Event(TYPE type, const std::string& name, int amount) {
    if (m_currentEventQuestCode.empty()) return;
    if (amount <= 0) {
        engine::Debug::LogWarning("QuestManager: an event report of " + std::to_string(amount) + " counts nothing");
        return;
    }
    const QuestRow row = Get_QuestData(m_currentEventQuestCode);
    if (!row) return;
    const std::string need = First(row->Needitem());
    const std::vector<std::string> parts = engine::Split(need, '/');
    const std::string kind = parts.size() >= 2 ? parts.front() : std::string();
    const std::string& target = parts.back();
    if (kind.empty() && type == TYPE::None) {
        if (target == name) Count_Toward(m_currentEventQuestCode, amount, "Increase_RequireCount_Event");
        Check_ClearEventFinQuest();
        return;
    }
    const std::string typeName = TypeName(type);
    if (!engine::Contains(need, typeName)) {
        Check_ClearEventFinQuest();
        return;
    }
    // "Serve" is part of "AnyServe": an ordered tea sends both reports, and each counts for its own kind.
    if (!kind.empty() && kind != typeName) return;
    const bool same = target == name || (type == TYPE::Serve && Same_Tea(name, target));
    if (same) Count_Toward(m_currentEventQuestCode, amount, "Increase_RequireCount_Event");
    Check_ClearEventFinQuest();
}

void QuestManager::Check_ClearEventFinQuest() {
    if (!m_isEventDay || m_finEventQuestCode.empty()) return;
    const bool due =
        m_currentEventQuestCode.empty() || (m_eventQuestCodeQueue.empty() && m_clearDatas[m_currentEventQuestCode]);
    if (due) m_clearDatas[m_finEventQuestCode] = true;
}
