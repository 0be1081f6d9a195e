// The quest table, the saved records the engine makes, and the readers of
// the table's numbers.
#include <algorithm>
#include <array>

#include "engine/text/text.h"
#include "game/core/json_manager.h"
#include "game/core/tables/table_fill.h"
#include "game/story/quest_manager.h"
#include "game/story/quest_table.h"
#include "game/story/story_counts.h"

// Reads the quest table on first use and gives the rest of QuestManager its rows, a saved record
// per quest and its numbers in usable form. Lookups pass through QuestDataDic, which loads while
// the map is empty; loading also sets up the clear flags under the same codes. Quest_Record joins
// a table row to its saved progress and builds a fresh record from the row when the save has none.
// The number readers turn unreadable cells into a logged default, so a bad cell does not stop a
// quest from being handled.
ENGINE_REGISTER(QuestManager) {
    t.Field("m_MandatoryQuests", &QuestManager::m_MandatoryQuests, false);
    t.Field("m_NormalQuests", &QuestManager::m_NormalQuests, false);
    t.Field("m_currentQuestCodes", &QuestManager::m_currentQuestCodes, false);
    t.Field("m_currentDailyQuestCode", &QuestManager::m_currentDailyQuestCode, false);
    t.Field("m_finDailyQuestCode", &QuestManager::m_finDailyQuestCode, false);
    t.Field("m_clearDatas", &QuestManager::m_clearDatas, false);
    t.Field("m_QuestRandomItems", &QuestManager::m_QuestRandomItems, false);
    t.Field("m_RepeatQuests", &QuestManager::m_RepeatQuests, false);
    t.Field("m_NormalQuests_Return", &QuestManager::m_NormalQuests_Return, false);
    t.Field("m_uncheckQuestCodeList", &QuestManager::m_uncheckQuestCodeList, false);
    t.Field("m_term", &QuestManager::m_term, false);
    t.Field("m_currentTerm", &QuestManager::m_currentTerm, false);
    t.Field("m_randTerm", &QuestManager::m_randTerm, false);
    t.Field("m_currentRandTerm", &QuestManager::m_currentRandTerm, false);
    t.Field("m_currentReturnTerm", &QuestManager::m_currentReturnTerm, false);
    t.Field("m_canOpenSomething", &QuestManager::m_canOpenSomething, false);
    t.Field("isRemoveQuest", &QuestManager::isRemoveQuest, false);
    t.Field("m_dailyQuestQueue", &QuestManager::m_dailyQuestQueue, false);
    t.Field("m_time", &QuestManager::m_time, false);
    t.Field("m_isFirst", &QuestManager::m_isFirst, false);
    t.Field("m_currentEventQuestCode", &QuestManager::m_currentEventQuestCode, false);
    t.Field("m_finEventQuestCode", &QuestManager::m_finEventQuestCode, false);
    t.Field("m_eventQuestCodeQueue", &QuestManager::m_eventQuestCodeQueue, false);
    t.Field("m_isEventDay", &QuestManager::m_isEventDay, false);
}

namespace {

constexpr const char* kTable = kQuestTable;
constexpr double kMaxSeconds = 1e9;  // some thirty years: any more is no deadline anyone meant

// The doll-note quests count dolls kept in the note book toward one target.
struct NoteTarget {
    const char* code;
    int target;
};
// New_Record looks codes up here; MQuest_0022, for example, starts at 0 of 3.
constexpr std::array<NoteTarget, 3> kNoteTargets = {{{"MQuest_0022", 3}, {"NQuest_0010", 10}, {"NQuest_0011", 15}}};

// Kinds outside these three get no record from Create_QuestSaveData; theirs is made when
// Quest_Record first asks for it.
bool MadeAtStart(const TableText& kind) {
    return kind == "MandatoryQuest" || kind == "NormalQuest" || kind == "RepeatQuest";
}

}  // namespace

// ---- the table --------------------------------------------------------------------

const QuestManager::QuestTable& QuestManager::QuestDataDic() {
    // An empty map counts as not loaded, so after a failed read each call tries again.
    if (m_questDataDic.empty()) Load_JsonData();
    return m_questDataDic;
}

// Returns nullopt only when the table's JSON cannot be had; a table whose rows were all dropped
// gives an empty map instead. The field normally filled from "Require" is filled from
// requireColumn, so a caller can read the same table with another column in that place.
std::optional<QuestRows> Read_QuestTable(std::string_view requireColumn) {
    std::optional<engine::Json> json = JsonManager::instance()->Get_JsonData(kTable, true);
    if (!json) return std::nullopt;
    // A copy, because the column rules from TableColumns are shared and the change of column must
    // hold for this read alone.
    std::vector<ColumnRule<questData>> columns(TableColumns<questData>::Get().begin(),
                                               TableColumns<questData>::Get().end());
    for (ColumnRule<questData>& rule : columns)
        if (rule.column == "Require") rule.column = requireColumn;
    QuestRows rows;
    ForEachTableRow(*json, VisitOrder::InOrder, kTable, [&](const TableRowRef& ref) {
        std::shared_ptr<questData> row = FillRow<questData>(ref.cells, columns, kTable);
        const std::string code = TextOf(row->Code());
        const std::string where = "row " + std::to_string(ref.position);
        if (code.empty())
            LogTableError(kTable, where + " has no Code; dropped");
        else if (!rows.TryAdd(code, row))
            LogTableError(kTable, where + " repeats the code " + code + "; the first row is kept");
    });
    return rows;
}

// On failure the map and the clear flags stay as they were. On success every code in the table
// starts as not clear.
void QuestManager::Load_JsonData() {
    std::optional<QuestRows> rows = Read_QuestTable("Require");
    if (!rows) {
        // QuestDataDic comes back here on every call while the table is missing, so the flag keeps
        // the log to one warning.
        if (!m_loggedNoTable)
            engine::Debug::LogWarning("QuestManager: no quest table \"" + std::string(kTable) +
                                      "\"; no quest runs until it reads");
        m_loggedNoTable = true;
        return;
    }
    m_questDataDic = std::move(*rows);
    for (const auto& [code, row] : m_questDataDic) m_clearDatas[code] = false;
}

// Existing records are left alone, so progress survives and a repeated call adds only what is
// missing.
void QuestManager::Create_QuestSaveData() {
    SaveManager* saves = SaveManager::instance();
    for (const auto& [code, row] : QuestDataDic())
        if (MadeAtStart(row->Kind()) && !saves->Get_QuestInfo(code)) Save(New_Record(*row));
}

// A row without a kind matches no argument, not even an empty string, though Kind reports such a
// row as "".
std::vector<std::string> QuestManager::Get_QuestCode_Kind(const std::string& kind) {
    std::vector<std::string> codes;
    for (const auto& [code, row] : QuestDataDic())
        if (row->Kind() == kind) codes.push_back(code);
    return codes;
}

QuestManager::QuestRow QuestManager::Get_QuestData(const std::string& code) { return QuestDataDic().Get(code); }

// Tells an unknown code (nullopt) from a known quest whose kind cell has no value ("").
std::optional<std::string> QuestManager::Kind(const std::string& code) {
    if (QuestRow row = Get_QuestData(code)) return row->Kind().value_or("");
    return std::nullopt;
}

bool QuestManager::IsCurrent(const std::string& code) const {
    return std::find(m_currentQuestCodes.begin(), m_currentQuestCodes.end(), code) != m_currentQuestCodes.end();
}

// Ignores a row without a code. A code already in the table keeps its row and its clear flag,
// since the flag is reset only when the row was really added.
void QuestManager::Add_QuestData(QuestRow row) {
    if (!row || !row->Code()) return;
    if (m_questDataDic.TryAdd(*row->Code(), row)) m_clearDatas[*row->Code()] = false;
}

// ---- records ----------------------------------------------------------------------

QuestManager::Record QuestManager::New_Record(const questData& row) const {
    Record record;
    record.m_strCode = TextOf(row.Code());
    record.m_strTime = TextOf(row.Time());  // never read as a stamp: the quest is not active
    record.m_iNumber = -1;
    for (const NoteTarget& note : kNoteTargets)
        if (record.m_strCode == note.code) {
            // Only the note quests get counters here; for other codes both lists stay as Record
            // creates them.
            record.m_iRequireCount = {note.target};
            record.m_iCurrentCount = {0};
        }
    return record;
}

// The table is asked before the save, so a code the table lacks gives nullopt even if a record for
// it was saved. A newly made record is saved before it is returned, so the next call finds it. The
// caller's name serves only the log lines.
std::optional<QuestManager::Record> QuestManager::Quest_Record(const std::string& code, const char* caller) {
    QuestRow row = Get_QuestData(code);
    if (!row) {
        engine::Debug::LogWarning(std::string("QuestManager: ") + caller + ": the quest table has no quest \"" + code +
                                  "\"; nothing done");
        return std::nullopt;
    }
    if (std::optional<Record> saved = SaveManager::instance()->Get_QuestInfo(code)) return saved;
    engine::Debug::Log(std::string("QuestManager: ") + caller + ": " + code + " had no saved record; made one");
    Record made = New_Record(*row);
    Save(made);
    return made;
}

void QuestManager::Save(const Record& record) {
    SaveManager::instance()->Save_Quest(record.m_strCode, record.m_strTime, record.m_iNumber, record.m_iCompleteCount,
                                        record.m_iRequireCount, record.m_iCurrentCount);
}

// ---- numbers of the table -----------------------------------------------------------

int QuestManager::QuestCount(const std::string& text) { return StoryCount(text, "QuestManager"); }

int QuestManager::ReadNumber(const std::string& text, const std::string& what) {
    int value = 0;
    if (engine::TryParseInt(text, value)) return value;
    engine::Debug::LogWarning("QuestManager: " + what + " \"" + text + "\" is no whole number; read as 0");
    return 0;
}

// An empty cell means one, without a warning; text that is no whole number goes through ReadNumber
// and becomes 0 with a warning.
int QuestManager::NeedCount(const std::string& text, const std::string& code) {
    return text.empty() ? 1 : ReadNumber(text, "the count of " + code);
}

double QuestManager::ReadSeconds(const std::string& text, const std::string& code) {
    double seconds = 0.0;
    // Both bounds are inclusive. Written as conditions to accept, they also turn away NaN, which
    // fails every comparison, and infinity.
    if (engine::TryParseDouble(text, seconds) && seconds >= 0.0 && seconds <= kMaxSeconds) return seconds;
    engine::Debug::LogWarning("QuestManager: the time \"" + text + "\" of " + code +
                              " is no number of seconds; read as 0, no deadline");
    return 0.0;
}

int QuestManager::CodeNumber(const std::string& code) {
    // Cuts at the first underscore: "MQuest_0022" leaves "0022", read as 22. A code without an
    // underscore hands ReadNumber an empty string, and "A_1_2" would leave "1_2", which is no
    // whole number and reads as 0.
    const size_t cut = code.find('_');
    return ReadNumber(cut == std::string::npos ? std::string() : code.substr(cut + 1), "the number of " + code);
}

// Counts quests in progress only; a code in progress that the table lacks is passed over.
int QuestManager::Kind_Count(const std::string& kind) {
    int count = 0;
    for (const std::string& code : m_currentQuestCodes)
        if (QuestRow row = Get_QuestData(code); row && row->Kind() == kind) ++count;
    return count;
}
