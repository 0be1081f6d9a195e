// Daily quests: five a game day drawn by category from the "DailyQuest" rows,
// worked through one at a time (slot 6), and the final one (slot 7) that
// clears once the five are done. The day's draw lives in general info
// "DailyQuestList" so that a restart the same day restores it; the game day is
// the clock plus 9 hours and turns with its date.
//
// Failures: a saved list of another day, or one that is no day list, draws a
// new day; a category that runs out of codes leaves the day shorter (logged);
// a placeholder reward whose group is empty stays as it is (logged).
#include <algorithm>
#include <array>

#include "engine/core/engine.h"
#include "engine/math/mathf.h"
#include "engine/math/random.h"
#include "engine/text/text.h"
#include "game/core/time_manager.h"
#include "game/items/item_manager.h"
#include "game/production/area_kitchen.h"
#include "game/story/quest_manager.h"
#include "game/ui/book/ui_book.h"
#include "game/ui/main/area_manager.h"
#include "game/ui/main/ui_main.h"
#include "game/ui/main/ui_manager.h"

namespace {

using TYPE = QuestManager::TYPE;
using OPEN = QuestManager::OPEN;

constexpr const char* kListKey = "DailyQuestList";
constexpr const char* kEveryNone = "DQuest_0602";  // counts every None report
// Tick_Day subtracts frame time, which drifts from the real clock, so the time left is worked out
// afresh from the clock at this interval.
constexpr float kResyncSeconds = 60.0f;
// The day ends when its date turns: one second after 23:59:59 of the game
// day, which is the clock plus 9 hours.
constexpr const char* kLastSecond = "235959";
// Turns the last second of the game day into clock time: 1 - 32400 = -32399 seconds, so 23:59:59
// of the game day becomes 15:00:00 of the same date on the clock.
constexpr float kDayEndOnTheClock = 1.0f - 9.0f * 3600.0f;
// The only codes category 1 may draw; the draw takes them without looking at their prerequisites.
constexpr std::array<const char*, 3> kMenuCategory = {"DQuest_0118", "DQuest_0119", "DQuest_0120"};
// Quests whose list entry carries a drink as a third field, which Apply_Entry writes into the
// need. The last one belongs to category 6, so this is not the same set as kMenuCategory.
constexpr std::array<const char*, 4> kMenuQuests = {"DQuest_0118", "DQuest_0119", "DQuest_0120", "DQuest_0601"};
// The order must match the TYPE enum, because TypeName and ParseType convert between index and
// value. The spelling, case included, must match the kind written before the slash in a need.
constexpr std::array<const char*, 11> kTypeNames = {"Serve", "Harvest",   "Dry",       "Roast", "Earn", "doll",
                                                    "Adventure", "Soul", "Gift", "AnyServe", "None"};

// Quests that count as met while their feature is open.
struct FeatureQuest {
    const char* code;
    OPEN feature;
};
// Lets a daily quest that requires one of these codes be drawn as soon as the feature is open,
// even if the required quest has no completed record.
constexpr std::array<FeatureQuest, 7> kFeatureQuests = {{{"MQuest_0008", OPEN::HARVEST},
                                                         {"MQuest_0017", OPEN::HARVEST},
                                                         {"MQuest_0019", OPEN::ROASTING},
                                                         {"MQuest_0030", OPEN::ADVENTURE},
                                                         {"MQuest_0020", OPEN::MAKE_DOLL},
                                                         {"MQuest_0024", OPEN::GIVE_DOLL},
                                                         {"MQuest_0025", OPEN::GIVE_TEA}}};

template <class List>
bool Names(const List& list, const std::string& code) {
    return std::any_of(list.begin(), list.end(), [&](const char* c) { return code == c; });
}

// Returns a reference into the list, or to a lasting empty string when there is no entry. It must
// not outlive the list, so callers copy it or use it within the same expression.
const std::string& First(const TableList& list) {
    static const std::string kEmpty;
    return list.empty() ? kEmpty : list.front();
}

std::string CodeOf(const std::string& entry) { return engine::Split(entry, ',').front(); }

// The category is the hundreds part of the number after the first underscore: "DQuest_0118" gives
// 118 / 100 = 1 and "DQuest_0602" gives 6. A code without a readable number gives -1, which no
// draw asks for.
int Category(const std::string& code) {
    const size_t under = code.find('_');
    int number = 0;
    if (under == std::string::npos || !engine::TryParseInt(code.substr(under + 1), number)) return -1;
    return number / 100;
}

int Today() { return TimeManager::DateNumber(TimeManager::instance()->Get_GameDay_By_String()); }

std::string General(const std::string& key) { return SaveManager::instance()->Get_GeneralInfo(key); }

// The entries of a saved day list when it is today's; none otherwise.
std::vector<std::string> TodaysEntries(const std::string& saved, int today) {
    // The saved form is "date-code,reward/code,reward,drink": a dash after the date, slashes
    // between quests, commas inside an entry. Only the first dash splits.
    std::vector<std::string> entries;
    if (saved.empty()) return entries;
    const size_t dash = saved.find('-');
    int date = 0;
    if (dash == std::string::npos || !engine::TryParseInt(saved.substr(0, dash), date)) {
        engine::Debug::LogWarning("QuestManager: \"" + std::string(kListKey) + "\" \"" +
                                  engine::MaskInvalidUtf8(saved) + "\" is no day list; read as none");
        return entries;
    }
    // Another day's list is normal after a roll-over, so it reads as none without a warning.
    if (date != today) return entries;
    for (std::string& entry : engine::Split(saved.substr(dash + 1), '/'))
        if (!entry.empty()) entries.push_back(std::move(entry));
    return entries;
}

void ShowClearNotice(QuestManager& quests, const std::string& code) {
    UIManager::instance()->SetActive_NewIcon_inNote(UIManager::BOOK_TYPE::QUEST, true, -1);
    const QuestManager::QuestRow row = quests.Get_QuestData(code);
    if (UI_Main* main = UIManager::instance()->UI_MAIN())
        main->Init_QuestClearWidget(code, row ? TextOf(row->Owner()) : std::string());
}

Area_Kitchen* Kitchen() {
    return engine::ComponentAs<Area_Kitchen>(AreaManager::instance()->Get_Area(AreaManager::Area_Flag::Kitchen));
}

// Gives a drink name in every case, so an entry for a menu quest always has its third field.
std::string DrinkForQuest() {
    Area_Kitchen* kitchen = Kitchen();
    const int code = kitchen ? kitchen->Get_RendomMenu_forQuest() : 0;
    const ItemManager::ItemInfoPtr drink = code > 0 ? ItemManager::instance()->Get_ItemInfo(code) : nullptr;
    if (drink) return drink->m_strVariableName;
    engine::Debug::LogWarning("QuestManager: no kitchen drink for a daily quest; \"Water_1\" asked");
    return "Water_1";
}

}  // namespace

// ---- names ----------------------------------------------------------------------

const char* QuestManager::TypeName(TYPE type) {
    // A value outside the table reads as "None" instead of indexing past its end.
    const auto index = static_cast<size_t>(type);
    return index < kTypeNames.size() ? kTypeNames[index] : "None";
}

// The match is exact and case-sensitive; an unknown name gives nullopt, not TYPE::None, so the
// caller can tell the two apart.
std::optional<QuestManager::TYPE> QuestManager::ParseType(const std::string& name) {
    for (size_t i = 0; i < kTypeNames.size(); ++i)
        if (name == kTypeNames[i]) return static_cast<TYPE>(i);
    return std::nullopt;
}

// ---- the day's clock ------------------------------------------------------------

void QuestManager::Compute_DayLeft() {
    // The one place where the date, the end stamp and the seconds left are set together. It also
    // arms the roll-over, so Tick_Day may fire once when the time runs out.
    TimeManager* clock = TimeManager::instance();
    m_dayDate = Today();
    // One stamp for every record of the day, so a restart that writes them
    // again writes what is there.
    m_dayEnd = clock->Calculate_DestTime(std::to_string(m_dayDate) + kLastSecond, kDayEndOnTheClock);
    m_time = static_cast<float>(clock->Calculate_TimeDiff(m_dayEnd));
    m_dayArmed = true;
    m_resyncLeft = kResyncSeconds;
}

void QuestManager::Resync_DayLeft() {
    // m_dayDate still holds the day last worked out. Calling Compute_DayLeft here would move on to
    // the new day's end and the roll-over would be lost, so the time is set to zero for Tick_Day
    // to act on.
    if (Today() != m_dayDate) {
        // The date turned while frames were few or none: the roll-over is due.
        m_time = 0.0f;
        m_dayArmed = true;
        m_resyncLeft = kResyncSeconds;
        return;
    }
    Compute_DayLeft();
}

void QuestManager::Update() { Tick_Day(engine::Time::unscaledDeltaTime()); }

void QuestManager::OnApplicationFocus(bool focused) {
    // Frames may have stopped while the application was in the background, so the countdown cannot
    // be relied on when focus returns. A turned date is only marked here; the next Tick_Day does
    // the roll-over.
    if (focused && m_dayDate >= 0) Resync_DayLeft();
}

// Counts the engine's own frame time, so a shop or the interior mode that
// pauses the game does not hold the day.
void QuestManager::Tick_Day(float seconds) {
    if (m_dayDate < 0) return;  // no day was ever worked out (no table)
    if (m_time > 0.0f) m_time -= seconds;
    m_resyncLeft -= seconds;
    // Done before the end test below, so a date found to have turned rolls over in this same call.
    if (m_resyncLeft <= 0.0f) Resync_DayLeft();
    if (m_time > 0.0f || !m_dayArmed) return;
    // Set_DailyQuest works out the new day's time and arms the roll-over again.
    m_dayArmed = false;
    engine::Debug::Log("QuestManager: the game day ended; the daily quests roll over");
    // The empty code means no current quest is to be carried over; yesterday's list no longer
    // counts, so a new day is drawn.
    Set_DailyQuest("");
    // An open book would go on showing yesterday's quests, so its quest page is opened again.
    if (UI_Book* book = UIManager::instance()->Get_Panel<UI_Book>())
        if (book->IsPopupOpen()) book->ChangeCategory(UI_Book::BOOK_TYPE::QUEST);
}

// ---- building and restoring the day ---------------------------------------------

void QuestManager::Set_DailyQuest(const std::string& code) {
    // Restoring and building both append to the queue, so it must start empty. `code` is the daily
    // quest to resume, or empty for none. A listed code resumes the day, an unlisted one forces a
    // new draw, and no code draws only when today has no entries.
    m_dailyQuestQueue.clear();
    Compute_DayLeft();
    const std::string saved = General(kListKey);
    const std::vector<std::string> entries = TodaysEntries(saved, m_dayDate);
    if (!code.empty()) {
        const bool listed = std::any_of(entries.begin(), entries.end(),
                                        [&](const std::string& entry) { return CodeOf(entry) == code; });
        if (saved.empty()) {
            // With no list saved there is nothing to resume from. The inner call has an empty
            // code, so it cannot recurse again.
            Set_DailyQuest("");
        } else if (!listed) {
            Reset_Day(code);
        } else {
            Restore_Day(code, entries);
        }
        return;
    }
    if (entries.empty())
        Build_Day();
    else
        Restore_FinalDaily();
}

void QuestManager::Reset_Day(const std::string& code) {
    engine::Debug::Log("QuestManager: " + code + " is not on today's list; the day is drawn again");
    // Puts the old quest back to zero progress outside the slots and drops its clear flag.
    Create_EventQuestData(code, 0.0, -1);
    // The list must be emptied before Set_DailyQuest("") runs: if it is of today, that call would
    // keep it and restore only the final quest.
    SaveManager::instance()->Save_GeneralInfo(kListKey, "");
    Release_Slot(kDailySlot, true);
    Set_DailyQuest("");
}

// The current quest keeps its saved progress, since its record is read but not written. Entries
// before it are taken as done; those after it are queued and start from zero. With five entries
// and the third one current, `last` is 2 and the fourth and fifth are queued.
void QuestManager::Restore_Day(const std::string& code, const std::vector<std::string>& entries) {
    m_currentDailyQuestCode = code;
    if (std::optional<Record> record = Quest_Record(code, "Set_DailyQuest")) {
        const bool reached = !record->m_iRequireCount.empty() && !record->m_iCurrentCount.empty() &&
                             record->m_iCurrentCount.front() >= record->m_iRequireCount.front();
        if (reached) m_clearDatas[code] = true;
    }
    size_t last = 0;
    for (size_t i = 0; i < entries.size(); ++i)
        if (CodeOf(entries[i]) == code) last = i;
    // The reward and drink drawn for the day are kept only in the list, not in the quest table, so
    // they must be put back into the row.
    Apply_Entry(entries[last]);
    for (size_t i = last + 1; i < entries.size(); ++i) {
        const std::string next = CodeOf(entries[i]);
        m_dailyQuestQueue.push_back(next);
        Apply_Entry(entries[i]);
        Write_Daily(next, m_dayEnd, -1);
    }
    Restore_FinalDaily();
}

void QuestManager::Build_Day() {
    // A day drawn in play leaves the old day's records in their slots; the
    // look-up by slot takes the last in the file, so only the new day may hold them.
    Release_Slot(kDailySlot, false);
    Release_Slot(kFinalDailySlot, false);
    m_currentDailyQuestCode.clear();
    m_finDailyQuestCode.clear();
    const std::string list = Make_DailyQuestList();
    SaveManager::instance()->Save_GeneralInfo(kListKey, list);
    // Reads back the string just saved, so a new day and a restored one go through the same
    // parsing.
    const std::vector<std::string> entries = TodaysEntries(list, m_dayDate);
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::string code = CodeOf(entries[i]);
        Apply_Entry(entries[i]);
        if (i == 0) {
            m_currentDailyQuestCode = code;
        } else {
            m_dailyQuestQueue.push_back(code);
        }
        // Only the first quest takes the daily slot; the others wait with -1, so the look-up by
        // slot finds the current one alone.
        Write_Daily(code, m_dayEnd, i == 0 ? kDailySlot : -1);
    }
    // The final quest is the first daily code in table order. Another code than kFinalDaily is
    // logged but still used.
    const std::vector<std::string> dailies = Get_QuestCode_Kind(kDaily);
    if (dailies.empty()) return;
    if (dailies.front() != kFinalDaily)
        engine::Debug::LogWarning("QuestManager: the first daily quest is " + dailies.front() + ", not " +
                                  kFinalDaily + "; it is the final one");
    m_finDailyQuestCode = dailies.front();
    Write_Daily(m_finDailyQuestCode, m_dayEnd, kFinalDailySlot);
    engine::Debug::Log("QuestManager: the day's daily quests " + list);
}

void QuestManager::Restore_FinalDaily() {
    // Once the final quest has been handed in, no record holds this slot and there is nothing to
    // restore.
    std::optional<Record> final = SaveManager::instance()->Get_QuestInfo(kFinalDailySlot);
    if (!final) return;
    m_finDailyQuestCode = final->m_strCode;
    if (final->m_iCompleteCount >= 1) m_clearDatas[final->m_strCode] = true;
}

// Several records may hold one slot, so the look-up repeats until none is found. Without `wipe`
// only the slot number changes and the progress stays in the record; with it the time and counts
// go too.
void QuestManager::Release_Slot(int slot, bool wipe) {
    SaveManager* saves = SaveManager::instance();
    // Bounded: each pass takes one record out of the slot.
    for (size_t pass = 0; pass <= m_questDataDic.size(); ++pass) {
        std::optional<Record> held = saves->Get_QuestInfo(slot);
        if (!held) return;
        held->m_iNumber = -1;
        if (wipe) {
            held->m_strTime.clear();
            held->m_iCompleteCount = 0;
            held->m_iRequireCount.clear();
            held->m_iCurrentCount.clear();
        }
        // If saving fails the record still holds the slot and the next look-up would return it
        // again, so the loop stops.
        if (!saves->Save_Quest(held->m_strCode, held->m_strTime, held->m_iNumber, held->m_iCompleteCount,
                               held->m_iRequireCount, held->m_iCurrentCount))
            return;
    }
}

// Writes the day's drawn values into the shared quest row, so everyone who reads the row
// afterwards sees them. Only the first reward and the first need are replaced.
void QuestManager::Apply_Entry(const std::string& entry) {
    const std::vector<std::string> parts = engine::Split(entry, ',');
    QuestRow row = Get_QuestData(parts.front());
    if (!row) {
        engine::Debug::LogWarning("QuestManager: today's list names \"" + parts.front() +
                                  "\", which the quest table lacks");
        return;
    }
    if (parts.size() >= 2) {
        TableList gain = row->Gainitem();
        // An empty list gets one blank entry, because front() on an empty list is undefined.
        if (gain.empty()) gain.emplace_back();
        gain.front() = parts[1];
        row->Gainitem(std::move(gain));
    }
    if (parts.size() >= 3) {
        TableList need = row->Needitem();
        if (need.empty()) need.emplace_back();
        const std::string& drink = parts[2];
        // "AnyServe/" has to be tested first, since it also contains "Serve/". With the drink
        // "Water_1", a need starting "AnyServe/" becomes "AnyServe/Water_1"; testing the other way
        // round would turn it into "Serve/Water_1".
        if (engine::Contains(need.front(), "AnyServe/"))
            need.front() = "AnyServe/" + drink;
        else if (engine::Contains(need.front(), "Serve/"))
            need.front() = "Serve/" + drink;
        else
            need.front() = drink;
        row->Needitem(std::move(need));
    }
}

void QuestManager::Create_EventQuestData(const std::string& key, double time, int num) {
    // For callers with a number of seconds. The day's own quests go straight to Write_Daily with
    // m_dayEnd, so they share one stamp.
    Write_Daily(key, TimeManager::instance()->Calculate_DestTime(static_cast<float>(time)), num);
}

// Starts the quest over: progress goes to zero and the clear flag is dropped. It must not be
// called for a quest whose progress should survive, which is why Restore_Day leaves the current
// one out.
void QuestManager::Write_Daily(const std::string& key, const std::string& time, int num) {
    QuestRow row = Get_QuestData(key);
    if (!row) {
        engine::Debug::LogWarning("QuestManager: Create_EventQuestData: the quest table has no quest \"" + key + "\"");
        return;
    }
    TableList counts = row->Needitemcount();
    if (counts.empty()) counts.emplace_back();
    if (counts.front().empty()) counts.front() = "1";
    // The filled-in "1" is stored back in the row, so later readers see the same amount as the
    // record.
    row->Needitemcount(counts);
    Record record;
    record.m_strCode = key;
    record.m_strTime = time;
    record.m_iNumber = num;
    record.m_iRequireCount = {NeedCount(counts.front(), key)};
    record.m_iCurrentCount = {0};
    Save(record);
    // A code drawn again starts over, not clear from an earlier day.
    m_clearDatas[key] = false;
}

// ---- the draw -------------------------------------------------------------------

std::string QuestManager::Make_DailyQuestList() {
    std::vector<std::string> left = Get_QuestCode_Kind(kDaily);
    const int today = Today();
    std::vector<std::string> entries;
    for (int category : Draw_Categories()) {
        // Only codes not yet taken, so the draw always ends.
        const std::string code = Get_RandomDailyQuestCode_byCategoryNum(left, category);
        if (code.empty()) {
            engine::Debug::LogWarning("QuestManager: daily category " + std::to_string(category) +
                                      " has no code left; the day has fewer daily quests");
            continue;
        }
        // The code was picked from `left`, so the search always finds it. Removing it keeps a
        // category drawn several times from giving the same quest twice.
        left.erase(std::find(left.begin(), left.end(), code));
        QuestRow row = Get_QuestData(code);
        // A placeholder reward is settled now and saved in the list, so a restart does not roll a
        // different item.
        std::string entry = code + "," + Get_RandomItem_forDaily(First(row->Gainitem()));
        if (Names(kMenuQuests, code)) entry += "," + DrinkForQuest();
        entries.push_back(std::move(entry));
    }
    return std::to_string(today) + "-" + engine::Join(entries, "/");
}

// Returns the categories in the order the quests will be worked through. The open features decide
// the choice: the wider the range open to the player, the more categories take part.
std::vector<int> QuestManager::Draw_Categories() {
    std::vector<int> categories;
    const auto distinct = [&](int count) {
        // Draws until every category was drawn once, in the order drawn.
        for (int draw = 0; draw < 1000 && static_cast<int>(categories.size()) < m_maxDailyQuestCount; ++draw) {
            const int category = engine::Random::Range(0, count);
            if (std::find(categories.begin(), categories.end(), category) == categories.end())
                categories.push_back(category);
        }
        // Fills up in number order if the random draws did not reach the wanted count, so the
        // result does not depend on luck.
        for (int category = 0; category < count && static_cast<int>(categories.size()) < m_maxDailyQuestCount;
             ++category)
            if (std::find(categories.begin(), categories.end(), category) == categories.end())
                categories.push_back(category);
    };
    if (CanUseHere(OPEN::ADVENTURE)) {
        // With a maximum of five, one of the six categories is left out each day; the branch below
        // has just five, so there only the order varies.
        distinct(6);
    } else if (CanUseHere(OPEN::ROASTING)) {
        distinct(5);
    } else {
        // A repeated number asks for several quests of that category. Category 1 three times uses
        // up all three codes of kMenuCategory. This pool is not cut to m_maxDailyQuestCount, so
        // its length sets the number of quests.
        std::vector<int> pool = CanUseHere(OPEN::HARVEST) ? std::vector<int>{0, 1, 2, 1, 1}
                                                          : std::vector<int>{0, 1, 6, 6, 6};
        while (!pool.empty()) {
            const size_t pick = engine::Random::Index(pool.size());
            categories.push_back(pool[pick]);
            // Removing the pick makes this a shuffle: each pool entry is used exactly once.
            pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(pick));
        }
    }
    return categories;
}

std::string QuestManager::Get_RandomDailyQuestCode_byCategoryNum(const std::vector<std::string>& dailyQuestList,
                                                                 int num) {
    std::vector<std::string> candidates;
    for (const std::string& code : dailyQuestList) {
        // The final quest is of the daily kind too and must stay out of the draw, as it has its
        // own slot.
        if (Category(code) != num || code == kFinalDaily) continue;
        if (num == 1) {
            if (Names(kMenuCategory, code)) candidates.push_back(code);
            continue;
        }
        QuestRow row = Get_QuestData(code);
        if (!row) continue;
        if (First(row->Require()).empty()) {
            candidates.push_back(code);
            continue;
        }
        // One met prerequisite is enough. The code is added once for each that is met, so a quest
        // with two met is twice as likely as a quest with one.
        for (const std::string& require : row->Require())
            if (Daily_Requirement_Met(require)) candidates.push_back(code);
    }
    if (candidates.empty()) return {};
    return candidates[engine::Random::Index(candidates.size())];
}

// A prerequisite counts as met when it is active now, was completed, or stands for a feature that
// is open. A name the quest table lacks is never met.
bool QuestManager::Daily_Requirement_Met(const std::string& require) {
    if (!Get_QuestData(require)) return false;
    if (IsCurrent(require)) return true;
    if (std::optional<Record> record = SaveManager::instance()->Get_QuestInfo(require))
        if (record->m_iCompleteCount > 0) return true;
    return std::any_of(kFeatureQuests.begin(), kFeatureQuests.end(), [&](const FeatureQuest& quest) {
        return require == quest.code && CanUseHere(quest.feature);
    });
}

// Three placeholder words stand for a group of items and are replaced by a random member's name.
// Anything else is taken as a real item name and returned unchanged.
std::string QuestManager::Get_RandomItem_forDaily(const std::string& context) {
    ItemManager* items = ItemManager::instance();
    std::vector<int> group;
    if (context == "Seed") {
        group = items->Get_ItemCodes_By_SubInfo("harvest", "seed", "");
    } else if (context == "spethread") {
        group = items->Get_ItemCodes_By_SubInfo("doll", "thread", "special");
    } else if (context == "Dirt") {
        group = items->Get_ItemCodes_By_SubCategory(items->Get_ItemCodes_By_Category("harvest"), "dirt");
    } else {
        return context;
    }
    if (group.empty()) {
        engine::Debug::LogWarning("QuestManager: the item table has no item for the daily reward \"" + context + "\"");
        return context;
    }
    const ItemManager::ItemInfoPtr item = items->Get_ItemInfo(group[engine::Random::Index(group.size())]);
    return item ? item->m_strVariableName : context;
}

// ---- progress -------------------------------------------------------------------

void QuestManager::Increase_RequireCount_Daily(TYPE type, const std::string& name, int count) {
    if (m_currentDailyQuestCode.empty()) return;
    QuestRow row = Get_QuestData(m_currentDailyQuestCode);
    if (!row) return;
    const std::string need = First(row->Needitem());
    // A need is either "kind/target" or a bare target. The bare form leaves `kind` empty and is
    // matched by reports of type None.
    const std::vector<std::string> parts = engine::Split(need, '/');
    const std::string kind = parts.size() >= 2 ? parts[0] : std::string();
    const std::string target = parts.size() >= 2 ? parts[1] : parts.front();
    if (kind.empty() && type == TYPE::None) {
        if (target == name || m_currentDailyQuestCode == kEveryNone) Count_Daily(count);
        // Reports that do not advance the current quest still run this check, so a day whose last
        // quest is already clear can bring the final one to clear.
        Check_ClearDailyFinQuest();
        return;
    }
    const std::string typeName = TypeName(type);
    // A coarse test by substring: a Serve report also passes for an "AnyServe/" need. The exact
    // comparison of `kind` further down stops it there.
    if (!engine::Contains(need, typeName)) {
        Check_ClearDailyFinQuest();
        return;
    }
    std::string reported = name;
    // Takes over the target's name so that the equality test below accepts it: for the need
    // "Serve/Water_1", a report of "Water_2" counts.
    if (type == TYPE::Serve && Same_Tea(reported, target)) reported = target;  // any grade counts
    if (!kind.empty() && kind != typeName) return;
    if (target != reported) {
        Check_ClearDailyFinQuest();
        return;
    }
    Count_Daily(count);
    Check_ClearDailyFinQuest();
}

bool QuestManager::Same_Tea(const std::string& a, const std::string& b) {
    // Compares the part before the first underscore; a name without one is compared whole.
    return a.substr(0, a.find('_')) == b.substr(0, b.find('_'));
}

void QuestManager::Count_Daily(int amount) {
    Count_Toward(m_currentDailyQuestCode, amount, "Increase_RequireCount_Daily");
}

void QuestManager::Count_Toward(const std::string& code, int amount, const char* caller) {
    std::optional<Record> record = Quest_Record(code, caller);
    if (!record) return;
    // Already complete: the flag is set again, since it is not part of the record, but nothing is
    // counted and no second notice appears.
    if (record->m_iCompleteCount > 0) {
        m_clearDatas[code] = true;
        return;
    }
    if (record->m_iCurrentCount.empty()) record->m_iCurrentCount = {0};
    if (record->m_iRequireCount.empty())
        record->m_iRequireCount = {NeedCount(First(Get_QuestData(code)->Needitemcount()), code)};
    // Stops at the integer limit instead of wrapping to a negative count, which would undo the
    // progress.
    record->m_iCurrentCount.front() = engine::SaturatingAdd32(record->m_iCurrentCount.front(), amount);
    const bool reached = record->m_iCurrentCount.front() >= record->m_iRequireCount.front();
    if (reached) record->m_iCompleteCount = 1;
    // Saved before the early return, so partial progress is kept as well. With 3 required and 2
    // counted, a report of 1 gives 3, and the completion is saved in the same write.
    Save(*record);
    if (!reached) return;
    m_clearDatas[code] = true;
    ShowClearNotice(*this, code);
}

void QuestManager::Check_ClearDailyFinQuest() {
    if (m_finDailyQuestCode.empty()) return;
    // Due when the last daily quest is clear or has been taken off. An empty current code is due
    // whatever the queue holds, so Take_Off_Daily looks at the queue before calling.
    const bool due = m_currentDailyQuestCode.empty() ||
                     (m_dailyQuestQueue.empty() && m_clearDatas[m_currentDailyQuestCode]);
    if (!due) return;
    std::optional<Record> record = Quest_Record(m_finDailyQuestCode, "Check_ClearDailyFinQuest");
    if (!record) return;
    // Handed in, it left slot 7: marking it clear again would pay the roulette twice.
    if (record->m_iNumber != kFinalDailySlot) return;
    m_clearDatas[m_finDailyQuestCode] = true;
    // The flag above is needed on every pass, but the record only has to be written once.
    if (record->m_iCompleteCount == 1) return;
    record->m_iCompleteCount = 1;
    Save(*record);
}

// Takes off a quest that is no longer active. It does not start the next one from the queue; when
// the queue is empty, the final quest is checked at once.
void QuestManager::Take_Off_Daily(const std::string& code) {
    if (code.empty()) return;
    if (code == m_finDailyQuestCode) m_finDailyQuestCode.clear();
    if (code != m_currentDailyQuestCode) return;
    m_currentDailyQuestCode.clear();
    if (m_dailyQuestQueue.empty()) Check_ClearDailyFinQuest();
}

// The item code of the drink the current daily quest wants served, or -1 for none. "AnyServe"
// needs give -1 too, because only the exact kind "Serve" is accepted.
int QuestManager::Get_DailyQuestMenu() {
    QuestRow row = Get_QuestData(m_currentDailyQuestCode);
    if (!row || row->Kind() != kDaily) return -1;
    const std::vector<std::string> parts = engine::Split(First(row->Needitem()), '/');
    if (parts.size() < 2 || parts[0] != "Serve") return -1;
    const ItemManager::ItemInfoPtr item = ItemManager::instance()->Get_ItemInfo(parts[1]);
    return item ? item->m_iItemCode : -1;
}
