// The life of a main, side or repeat quest: the restore at start, the queues
// and their fill, offers to the hall, activation, action reports, hand-ins,
// drops and the slots of the active list.
#include <algorithm>
#include <array>
#include <utility>

#include "engine/math/random.h"
#include "engine/text/text.h"
#include "game/core/provided.h"
#include "game/core/time_manager.h"
#include "game/hall/area_hall.h"
#include "game/hall/ui_hall.h"
#include "game/items/item_manager.h"
#include "game/story/cut_scene_manager.h"
#include "game/story/quest_manager.h"
#include "game/story/story_services.h"
#include "game/ui/main/area_manager.h"
#include "game/ui/main/ui_main.h"
#include "game/ui/main/ui_manager.h"
#include "game/ui/popups/popup_manager.h"

namespace {

constexpr const char* kFrontQuest = "MQuest_0008";  // kept at the head of the main queue
constexpr const char* kHealQuest = "MQuest_0010";
constexpr const char* kRestingPot = "RestingPot";
constexpr const char* kExpiredToast = "toast_0091";
constexpr float kToastSeconds = 3.0f;
constexpr int kRepeatTarget = 15;
constexpr int kSideOfferAtMost = 70;  // of a draw 0..99
constexpr std::array<std::pair<const char*, const char*>, 2> kCutScenes = {
    {{"MQuest_0003", "Pommelbrook"}, {"MQuest_0031", "Capybara"}}};

template <class Container>
bool Holds(const Container& c, const std::string& code) {
    return std::find(c.begin(), c.end(), code) != c.end();
}

// Takes out one copy at most and does nothing when the code is absent. The side queue can hold a
// second copy, which stays behind here; Get_QuestCode deals with it when it reaches the head.
template <class Container>
void EraseFirst(Container& c, const std::string& code) {
    if (auto it = std::find(c.begin(), c.end(), code); it != c.end()) c.erase(it);
}

bool IsNoteQuest(const std::string& code) {
    const auto& notes = QuestManager::kDollNoteQuests;
    return std::any_of(notes.begin(), notes.end(), [&](const char* note) { return code == note; });
}

// One pass of neighbour swaps by the number after "_", not a full sort.
template <class Number>
void OnePass(std::vector<std::string>& codes, Number number, std::string* notedFront) {
    // One pass carries the largest number seen so far towards the back: 5, 3, 4 becomes 3, 4, 5,
    // but 3, 2, 1 only becomes 2, 1, 3. Lists of fewer than two codes are left alone, since i + 1
    // is tested instead of size() - 1, which would wrap on an empty list.
    for (size_t i = 0; i + 1 < codes.size(); ++i) {
        if (notedFront && codes[i] == kFrontQuest) *notedFront = codes[i];
        if (number(codes[i + 1]) < number(codes[i])) std::swap(codes[i], codes[i + 1]);
    }
}

}  // namespace

// ---- start ------------------------------------------------------------------------

void QuestManager::Awake() {
    m_currentEventQuestCode.clear();
    m_finEventQuestCode.clear();
    m_canOpenSomething.fill(false);
    Open_Area();
    QuestDataDic();
    Create_QuestSaveData();
    for (int slot = 0; slot < kMaxActive; ++slot) Restore_Slot(slot);
    Restore_Daily();
}

// Puts one saved active quest back into m_currentQuestCodes. A record that cannot go back gets the
// number -1, the mark used throughout for a quest that holds no slot.
void QuestManager::Restore_Slot(int slot) {
    std::optional<Record> saved = SaveManager::instance()->Get_QuestInfo(slot);
    if (!saved || m_questDataDic.empty()) return;  // without a table the saved quests wait for it
    const std::string code = saved->m_strCode;
    QuestRow row = Get_QuestData(code);
    if (!row) {
        engine::Debug::LogWarning("QuestManager: slot " + std::to_string(slot) + " holds \"" + code +
                                  "\", which the quest table lacks; taken off the active quests");
        saved->m_iNumber = -1;
        Save(*saved);
        return;
    }
    // A code already restored from another slot is not listed twice.
    if (IsCurrent(code)) return;
    // An empty time means the quest has no deadline, so only a filled one is compared; a
    // difference of exactly 0 already counts as run out.
    if (!saved->m_strTime.empty() && TimeManager::instance()->Calculate_TimeDiff(saved->m_strTime) <= 0.0) {
        // Ran out while the game was closed: taken off as not done, so the
        // next fill offers it again.
        saved->m_strTime.clear();
        saved->m_iNumber = -1;
        if (row->Kind() != kRepeat) saved->m_iCompleteCount = 0;
        Save(*saved);
        // Only noted here. Start shows one toast for all the quests that ran out and then lowers
        // the flag.
        isRemoveQuest = true;
        engine::Debug::Log("QuestManager: " + code + " ran out while the game was closed");
        return;
    }
    // Clear_Quest sets the number to -1, so a main or side quest that still has a slot and a count
    // above 0 was reported done but not yet handed in. For a repeat quest the count may come from
    // earlier hand-ins and proves nothing.
    if (row->Kind() != kRepeat && saved->m_iCompleteCount > 0) m_clearDatas[code] = true;
    m_currentQuestCodes.push_back(code);
    Load_RandomItemCodes(code);
    Open_Something(code);
}

void QuestManager::Restore_Daily() {
    if (m_questDataDic.empty()) return;
    // A day drawn at start is not a draw that scripted plays steer: theirs
    // belong to the loading screen and the first offers.
    const engine::Random::ScriptHold hold;
    std::optional<Record> saved = SaveManager::instance()->Get_QuestInfo(kDailySlot);
    QuestRow row = saved ? Get_QuestData(saved->m_strCode) : nullptr;
    // The saved daily quest goes on only if the table still has it, it is of the daily kind and
    // its time has not run out. Unlike the other slots, an empty time here means it is not
    // running.
    const bool running = row && row->Kind() == kDaily && !saved->m_strTime.empty() &&
                         TimeManager::instance()->Calculate_TimeDiff(saved->m_strTime) > 0.0;
    if (running) {
        Set_DailyQuest(saved->m_strCode);
    } else {
        // The old record gives up the daily slot before Set_DailyQuest runs.
        if (saved) {
            saved->m_strTime.clear();
            saved->m_iNumber = -1;
            Save(*saved);
        }
        Set_DailyQuest("");
    }
    Check_ClearDailyFinQuest();
}

// Relies on Awake having restored the active quests: the fill leaves out main and side quests in
// progress by asking IsCurrent, and the toast depends on the flag that Restore_Slot raised.
void QuestManager::Start() {
    Init_QuestCodeQueue();
    m_isFirst = true;
    Init_MainTerm();
    Init_RepeatTerm();
    if (isRemoveQuest) {
        PopupManager* popups = PopupManager::instance();
        popups->Initiate_ToastPopup(popups->GetOutputContext(kExpiredToast), {}, kToastSeconds);
        engine::Debug::Log(std::string("QuestManager: toast ") + kExpiredToast + " for the quests that ran out");
        isRemoveQuest = false;
    }
    Run_Checks();
}

// Run at start and again after each activation in Add_Quest. These checks can change the saved
// counts, so a record read before the call may be stale afterwards.
void QuestManager::Run_Checks() {
    Check_DollRandomQuest();
    Check_HarvestQuest(kHarvestQuest);
    for (const char* note : kDollNoteQuests) Check_DollNoteQuest(note);
}

// ---- offer counters ---------------------------------------------------------------

void QuestManager::Increase_Term() {
    ++m_currentTerm;
    ++m_currentReturnTerm;
    ++m_currentRandTerm;
}

void QuestManager::Init_MainTerm() {
    m_currentTerm = 0;
    m_term = engine::Random::Range(1, 4);
}

void QuestManager::Init_RepeatTerm() {
    m_currentRandTerm = 0;
    m_randTerm = kRepeatTarget;
}

void QuestManager::Init_Term() {
    m_currentReturnTerm = 0;
    Init_MainTerm();
    Init_RepeatTerm();
}

// Not a plain query: a true answer also sets the counter back to 0. With quests on the return
// list, a count of 7 gives false, while 10 gives true and restarts the count. 0 passes the test
// too.
bool QuestManager::IsReturnNormalQuest() {
    if (m_currentReturnTerm % 10 != 0 || m_NormalQuests_Return.empty()) return false;
    m_currentReturnTerm = 0;
    return true;
}

void QuestManager::Remove_ManatoryQuestQueue() {
    if (!m_MandatoryQuests.empty()) m_MandatoryQuests.pop_front();
}

// ---- queues -----------------------------------------------------------------------

bool QuestManager::Counters_Met(const Record& record) const {
    for (size_t i = 0; i < record.m_iRequireCount.size(); ++i) {
        const int progress = i < record.m_iCurrentCount.size() ? record.m_iCurrentCount[i] : 0;
        if (progress < record.m_iRequireCount[i]) return false;
    }
    return true;
}

// An entry found in the quest table asks for a quest done at least once according to its saved
// record; any other entry is taken as a tutorial. With askTutorials false such entries are passed
// over, so they do not hold the quest back.
bool QuestManager::Prerequisites_Met(const questData& row, bool askTutorials) {
    for (const std::string& entry : row.Require()) {
        if (entry.empty()) continue;
        if (m_questDataDic.Contains(entry)) {
            std::optional<Record> done = SaveManager::instance()->Get_QuestInfo(entry);
            if (!done || done->m_iCompleteCount <= 0) return false;
        } else if (askTutorials && !Provided<StoryTutorials>::Get().IsClear(entry)) {
            return false;
        }
    }
    return true;
}

// Callers pass either a queue, for main and side quests, or a list, for repeat quests, and the
// list pointer alone decides which rules apply. Codes already held are not added again, so a fill
// can be repeated.
void QuestManager::Fill_Kind(const std::string& kind, std::deque<std::string>* queue, std::vector<std::string>* list) {
    const bool repeat = list != nullptr;
    for (const auto& [code, row] : QuestDataDic()) {
        if (row->Kind() != kind) continue;
        std::optional<Record> record = Quest_Record(code, "Init_QuestCodeQueue");
        if (!record) continue;
        if (!repeat && record->m_iCompleteCount > 0) {
            // A finished main or side quest is not queued, but what it opens is opened again,
            // since Awake clears those flags at each start.
            Open_Something(code);
            continue;
        }
        // Note quests skip the counter test and can be queued with their counts unmet; the
        // prerequisites below still apply to them.
        if ((repeat || !IsNoteQuest(code)) && !Counters_Met(*record)) continue;
        // An eligible repeat quest stays on its list while in progress (the
        // draw skips it then); left off, one in progress at start would never
        // be offered again after its hand-in.
        if (!Prerequisites_Met(*row, true) || (!repeat && IsCurrent(code))) continue;
        if (queue && !Holds(*queue, code)) queue->push_back(code);
        if (list && !Holds(*list, code)) list->push_back(code);
    }
}

void QuestManager::Init_QuestCodeQueue() {
    Fill_Kind(kMandatory, &m_MandatoryQuests, nullptr);
    Fill_Kind(kNormal, &m_NormalQuests, nullptr);
    Fill_Kind(kRepeat, nullptr, &m_RepeatQuests);
    Sort_Queue();
    Begin_Poll();
}

void QuestManager::Sort_Queue() {
    // The main queue is rebuilt through Holds, so a noted front quest goes in first and is skipped
    // when its turn comes in the list. Duplicates disappear on the way, unlike in the side queue
    // below.
    if (m_MandatoryQuests.size() >= 2) {
        std::vector<std::string> codes(m_MandatoryQuests.begin(), m_MandatoryQuests.end());
        m_MandatoryQuests.clear();
        std::string front;
        OnePass(codes, CodeNumber, &front);
        if (!front.empty()) m_MandatoryQuests.push_back(front);
        for (const std::string& code : codes)
            if (!Holds(m_MandatoryQuests, code)) m_MandatoryQuests.push_back(code);
    }
    if (m_NormalQuests.size() >= 2) {
        std::vector<std::string> codes(m_NormalQuests.begin(), m_NormalQuests.end());
        OnePass(codes, CodeNumber, nullptr);
        m_NormalQuests.assign(codes.begin(), codes.end());  // a second copy stays
    }
}

// ---- offers -----------------------------------------------------------------------

std::string QuestManager::Get_QuestCode() {
    if (static_cast<int>(m_currentQuestCodes.size()) >= kMaxActive || QuestDataDic().empty()) return {};
    if (m_MandatoryQuests.empty() && m_NormalQuests.empty() && m_RepeatQuests.empty()) Init_QuestCodeQueue();
    // Main quests go before side quests and need no random draw. Side quests get a turn only when
    // no main quest is waiting or Kind_Count gives more than one.
    if (Kind_Count(kMandatory) <= 1 && !m_MandatoryQuests.empty()) return m_MandatoryQuests.front();
    // With no side quest waiting the draw could give nothing: none is taken.
    if (m_NormalQuests.empty() || engine::Random::Range(0, 100) > kSideOfferAtMost) return {};
    const std::string head = m_NormalQuests.front();
    if (IsCurrent(head)) {
        m_NormalQuests.push_back(head);
        Sort_Queue();
        return {};
    }
    if (std::optional<Record> saved = SaveManager::instance()->Get_QuestInfo(head);
        saved && saved->m_iCompleteCount > 0) {
        // A second copy of a quest handed in since: offering it would give its gifts again.
        m_NormalQuests.pop_front();
        engine::Debug::Log("QuestManager: " + head + " was handed in; its copy leaves the side queue");
        return {};
    }
    return head;
}

// ---- activation -------------------------------------------------------------------

void QuestManager::Add_Quest(const std::string& code) {
    if (IsCurrent(code)) return;
    QuestRow row = Get_QuestData(code);
    std::optional<Record> record = Quest_Record(code, "Add_Quest");
    if (!row || !record) return;
    if (static_cast<int>(m_currentQuestCodes.size()) >= kMaxActive) {
        engine::Debug::LogWarning("QuestManager: Add_Quest " + code + ": five quests are active already");
        return;
    }
    Provided<StoryAnalytics>::Get().Analytics("Exit_Check", "QuestStart", "QuestStart");
    // The caller passes the head Get_QuestCode gave; the code itself leaves its queue.
    if (row->Kind() == kMandatory) EraseFirst(m_MandatoryQuests, code);
    if (row->Kind() == kNormal) EraseFirst(m_NormalQuests, code);
    // Must come before the push below, because Give_Item returns at once for a quest that is
    // already current and the start items would be lost.
    Give_Item(code);
    m_currentQuestCodes.push_back(code);
    Open_Something(code);
    Run_Checks();
    if (!Holds(m_uncheckQuestCodeList, code)) m_uncheckQuestCodeList.push_back(code);
    // The checks may have counted the quest done: its counts are read again.
    Record now = SaveManager::instance()->Get_QuestInfo(code).value_or(*record);
    now.m_strTime = Deadline(code, *row);
    // The slot number is the position in the active list, so a quest added behind two others is
    // saved with 2. Reset_QuestNum keeps to the same rule.
    now.m_iNumber = static_cast<int>(std::find(m_currentQuestCodes.begin(), m_currentQuestCodes.end(), code) -
                                     m_currentQuestCodes.begin());
    Save(now);
}

void QuestManager::Give_Item(const std::string& code) {
    if (IsCurrent(code)) return;
    QuestRow row = Get_QuestData(code);
    if (!row) {
        engine::Debug::LogWarning("QuestManager: Give_Item: the quest table has no quest \"" + code + "\"");
        return;
    }
    ItemManager* items = ItemManager::instance();
    // A copy is edited and written back to the row after the loop, so blank counts filled in here
    // are also seen by later readers of the row.
    TableList counts = row->Giveitemcount();
    const TableList& names = row->Giveitem();
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i].empty()) continue;
        ItemManager::ItemInfoPtr info = items->Get_ItemInfo(names[i]);
        if (!info) {
            engine::Debug::LogWarning("QuestManager: " + code + " gives \"" + names[i] + "\", which is no item");
            continue;
        }
        // This one item is not given again to a player who already has it; the quest's other items
        // still are.
        if (names[i] == kRestingPot && info->m_isBuying) continue;
        if (i < counts.size() && counts[i].empty()) counts[i] = "1";  // the row reads "1" from now on
        // A name with no matching count passes an empty text to QuestCount, whereas a blank entry
        // in the list has already become "1" above.
        items->Add_Item(info, static_cast<uint32_t>(QuestCount(i < counts.size() ? counts[i] : "")));
    }
    row->Giveitemcount(std::move(counts));
}

// Turns the row's time into a saved end time. An empty result means no deadline, and Restore_Slot
// then skips its expiry test.
std::string QuestManager::Deadline(const std::string& code, const questData& row) {
    const std::string& time = TextOf(row.Time());
    if (time.empty()) return {};
    double seconds = 0.0;
    if (engine::Contains(time, '{')) {
        // A time with a brace is a number of seconds per needed item: if the part before "*" reads
        // as 60 and the first need is 5, the deadline is 300 seconds away. A need that itself has
        // a brace takes the quest's random count instead; if that is negative, count stays 0 and
        // no deadline results.
        const double each = ReadSeconds(engine::Split(time, '*').front(), code);
        const TableList& needs = row.Needitemcount();
        const std::string first = needs.empty() ? std::string() : needs.front();
        int count = 0;
        if (!engine::Contains(first, '{'))
            count = NeedCount(first, code);
        else if (const int random = Get_RandomItemCount(code); random >= 0)
            count = random;
        else
            engine::Debug::LogWarning("QuestManager: " + code + " has no random count for its time; no deadline");
        seconds = each * count;
    } else {
        seconds = ReadSeconds(time, code);
    }
    // Written as a negation so that a value that is not a number also ends without a deadline, as
    // 0 and negative times do.
    if (!(seconds > 0.0)) return {};
    return TimeManager::instance()->Calculate_DestTime(static_cast<float>(seconds));
}

// ---- reports and hand-ins ---------------------------------------------------------

void QuestManager::Check_ClearQuest(const std::string& code) {
    if (!IsCurrent(code)) return;
    std::optional<Record> record = Quest_Record(code, "Check_ClearQuest");
    if (!record) return;
    bool& clear = m_clearDatas[code];
    if (!clear)
        if (UI_Main* main = UIManager::instance()->UI_MAIN())
            main->Init_QuestClearWidget(code, TextOf(Get_QuestData(code)->Owner()));
    clear = true;
    ++record->m_iCompleteCount;
    Save(*record);
}

void QuestManager::Clear_Quest() { Check_ClearQuest(kHealQuest); }

bool QuestManager::IsQuestClear(const std::string& code) const {
    // The flag in memory goes before the saved count. A dropped repeat quest therefore reads as
    // not clear, although its record keeps the count of earlier hand-ins.
    if (auto it = m_clearDatas.find(code); it != m_clearDatas.end() && m_questDataDic.Contains(code)) return it->second;
    std::optional<Record> saved = SaveManager::instance()->Get_QuestInfo(code);
    return saved && saved->m_iCompleteCount > 0;
}

void QuestManager::Clear_Quest(const std::string& code) {
    // Daily quests are matched by their own codes because they need not be on the active list.
    // Hand_In makes the same test.
    const bool daily = !code.empty() && (code == m_currentDailyQuestCode || code == m_finDailyQuestCode);
    if (!IsCurrent(code) && !daily) return;
    std::optional<Record> record = Quest_Record(code, "Clear_Quest");
    if (!record) return;
    const std::string kind = TextOf(Get_QuestData(code)->Kind());
    UIManager::instance()->SetActive_NewIcon_inNote(UIManager::BOOK_TYPE::QUEST, true, -1);
    record->m_iNumber = -1;
    ++record->m_iCompleteCount;
    // Saved before the follow-ups are looked at, because Prerequisites_Met reads the count from
    // the save; later, this quest would still look undone and hold them back.
    Save(*record);
    EraseFirst(m_currentQuestCodes, code);
    if (kind == kDaily) {
        // The next waiting daily quest takes over the daily slot. Its count goes back to 0, so an
        // earlier completion does not make it look done.
        if (!m_dailyQuestQueue.empty()) {
            m_currentDailyQuestCode = m_dailyQuestQueue.front();
            m_dailyQuestQueue.pop_front();
            Give_Item(m_currentDailyQuestCode);
            if (std::optional<Record> next = Quest_Record(m_currentDailyQuestCode, "Clear_Quest")) {
                next->m_iNumber = kDailySlot;
                next->m_iCompleteCount = 0;
                Save(*next);
            }
        }
        if (code == m_finEventQuestCode) m_finEventQuestCode.clear();
    }
    if (kind == kMandatory) Increase_RequireCount_Daily(TYPE::None, "{MQ중하나}", 1);
    Start_CutScene(code);
    for (const std::string& next : Get_QuestCode_requireCodes(code)) Queue_FollowUp(next);
    // Closes the gap in the numbering: with A, B and C active, handing in B moves C from 2 to 1.
    Reset_QuestNum();
    Refresh_Hall();
}

void QuestManager::Queue_FollowUp(const std::string& code) {
    QuestRow row = Get_QuestData(code);
    std::optional<Record> record = Quest_Record(code, "Clear_Quest");
    if (!row || !record) return;
    const TableText& kind = row->Kind();
    // A main or side quest is done once and not queued again, while a repeat quest may come back
    // whatever its count.
    if ((kind == kMandatory || kind == kNormal) && record->m_iCompleteCount > 0) return;
    // Tutorials are not asked about here, unlike in Fill_Kind.
    if (!Counters_Met(*record) || !Prerequisites_Met(*row, false)) return;
    if (kind == kMandatory || kind == kNormal) {
        std::deque<std::string>& queue = kind == kMandatory ? m_MandatoryQuests : m_NormalQuests;
        // Daily quests do not reach this point, as Get_QuestCode_requireCodes leaves them out; any
        // kind other than main or side goes to the repeat list.
        if (!Holds(queue, code) && !IsCurrent(code)) queue.push_back(code);
    } else if (!Holds(m_RepeatQuests, code) && !IsCurrent(code)) {
        m_RepeatQuests.push_back(code);
    }
    Sort_Queue();
}

// Searches the table backwards, for the quests that name this code among their requirements. A row
// naming it twice is returned twice, which the Holds tests in Queue_FollowUp absorb.
std::vector<std::string> QuestManager::Get_QuestCode_requireCodes(const std::string& code) {
    std::vector<std::string> followUps;
    if (!QuestDataDic().Contains(code)) return followUps;
    for (const auto& [other, row] : m_questDataDic) {
        if (row->Kind() == kDaily) continue;
        for (const std::string& entry : row->Require())
            if (entry == code) followUps.push_back(other);
    }
    return followUps;
}

void QuestManager::Start_CutScene(const std::string& code) {
    for (const auto& [quest, scene] : kCutScenes)
        if (code == quest) CutSceneManager::instance()->Initiate_CutScene(scene);
}

void QuestManager::Hand_In(const std::string& code) {
    // Tested before Clear_Quest, which may move the current daily code on to the next quest. It
    // also keeps the item hook from running for a quest that is not in progress.
    const bool daily = !code.empty() && (code == m_currentDailyQuestCode || code == m_finDailyQuestCode);
    if (!IsCurrent(code) && !daily) {
        engine::Debug::LogWarning("QuestManager: Hand_In " + code + ": not a quest in progress");
        return;
    }
    Clear_Quest(code);
    // The hook is optional; without one the hand-in still completes.
    if (s_handInItems) s_handInItems(code);
}

// ---- drops and slots --------------------------------------------------------------

void QuestManager::Remove_Quest(const std::string& code) {
    auto flag = m_clearDatas.find(code);
    if (flag == m_clearDatas.end()) {
        engine::Debug::LogWarning("QuestManager: Remove_Quest: the quest table has no quest \"" + code + "\"");
        return;
    }
    flag->second = false;
    EraseFirst(m_currentQuestCodes, code);
    Reset_QuestNum();
}

void QuestManager::Drop_Quest(const std::string& code) {
    if (!IsCurrent(code)) {
        engine::Debug::LogWarning("QuestManager: Drop_Quest " + code + ": not a quest in progress");
        return;
    }
    if (std::optional<Record> record = Quest_Record(code, "Drop_Quest")) {
        record->m_strTime.clear();
        record->m_iNumber = -1;
        // Not done, so the next fill offers it again; a repeat quest keeps
        // the count of its earlier hand-ins.
        if (Get_QuestData(code)->Kind() != kRepeat) record->m_iCompleteCount = 0;
        Save(*record);
    }
    Remove_Quest(code);
}

// Saves each active quest's position as its number, so it has to run after a code leaves the list.
// A quest without a record is passed over but still takes up its position.
void QuestManager::Reset_QuestNum() {
    for (size_t slot = 0; slot < m_currentQuestCodes.size(); ++slot) {
        std::optional<Record> record = Quest_Record(m_currentQuestCodes[slot], "Reset_QuestNum");
        if (!record) continue;
        record->m_iNumber = static_cast<int>(slot);
        Save(*record);
    }
}

// Answers true once per mark: asking also removes the code from the unchecked list.
// Check_QuestButton removes it without an answer.
bool QuestManager::Is_UnckeckQuestCode(const std::string& code) {
    if (!Holds(m_uncheckQuestCodeList, code)) return false;
    EraseFirst(m_uncheckQuestCodeList, code);
    return true;
}

void QuestManager::Check_QuestButton(const std::string& code) { EraseFirst(m_uncheckQuestCodeList, code); }

void QuestManager::Refresh_Hall() {
    Area* area = AreaManager::instance()->Get_Area(AreaManager::Area_Flag::Hall_First);
    if (auto* hall = engine::ComponentAs<Area_Hall>(area))
        if (UI_Hall* ui = hall->UI()) ui->Refresh_ChatState();
}
