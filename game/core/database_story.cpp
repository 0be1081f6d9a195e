// The customer database's stories, chats and picture stories: their loads and
// the chapter queries.
#include <algorithm>

#include "engine/text/text.h"
#include "game/core/database_manager.h"
#include "game/core/tables/table_fill.h"

namespace {

using StoryChapter = DataBaseManager::StoryChapter;
using StoryTable = DataBaseManager::StoryTable;
using RequireInfo = DataBaseManager::RequireInfo;

// The diary chapters open on counters of the saved Hana record, not on table
// cells: the story manager compares each "counter,minimum".
const std::vector<std::pair<const char*, std::vector<std::string>>>& HanaRequirements() {
    // The first member is a diary page code and becomes the key of the result in Get_RequireInfo,
    // where table chapters use "RequireItem" and the like. A code that differs from the page's
    // code in the Hana table would leave that chapter without requirements.
    static const std::vector<std::pair<const char*, std::vector<std::string>>> kTable = {
        {"HanaStory_1_title", {"chapter3Count,7"}},
        {"HanaStory_2_title", {"openChapter,1", "diaryCount,15"}},
        {"HanaStory_3_title", {"chapter4Count,7"}},
        {"HanaStory_4_title", {"chapter5Count,7"}},
        {"HanaStory_5_title", {"chapter6Count,7"}},
        {"HanaStory_6_title", {"chapter7Count,7"}},
        {"HanaStory_7_title",
         {"chapter8Count,7", "presentHana_BraveTea,1", "presentHana_SupportTea,1", "presentHana_SincerityTea,1"}},
        {"HanaStory_8_title",
         {"chapter9Count,7", "presentHana_BraveTea,3", "presentHana_SupportTea,3", "presentHana_SincerityTea,3",
          "adventureHanaCount,10"}},
        {"HanaStory_9_title",
         {"chapter10Count,7", "presentHana_BraveTea,10", "presentHana_SupportTea,10", "presentHana_SincerityTea,10",
          "adventureHanaCount,30"}},
        {"HanaStory_10_title",
         {"adventureHanaCount,50", "presentHana_BraveTea,10", "presentHana_SupportTea,10",
          "presentHana_SincerityTea,10", "harvestHeartCount,5"}},
    };
    return kTable;
}

// The match is exact and case-sensitive. Names, requirements and item lists are all taken from
// rows that pass this test.
bool IsTitle(const StoryCommonData& row) { return TextOf(row.Templet()) == "Title"; }

// "First cup/2" gives "First cup". Without a slash find returns npos and substr keeps the whole
// text; a leading slash gives an empty text.
std::string BeforeSlash(const std::string& text) { return text.substr(0, text.find('/')); }

// The non-empty chapter keys in table order.
std::vector<std::string> ChapterKeys(const StoryTable* table) {
    std::vector<std::string> keys;
    // A null table stands for a customer name without tables, so callers can pass the result of
    // StoryTablesOf on unchecked.
    if (!table) return keys;
    // Rows filed under an empty chapter stay in the table, and ChapterOf can still find them with
    // "", but they are never listed as a chapter.
    for (const auto& [chapter, rows] : *table)
        if (!chapter.empty()) keys.push_back(chapter);
    return keys;
}

// A chapter without a title row gives an empty name. With several title rows the name comes from
// the last, while RequirementsOf reads the first, so the two can draw on different rows.
std::string TitleOf(const StoryChapter& rows) {
    std::string title;
    for (const auto& [key, row] : rows)
        if (IsTitle(*row)) title = TextOf(row->Korcontext());  // the last title row wins
    return BeforeSlash(title);
}

// "name,count" per position while a count is there. A short count list is a
// data error: the list stops at the first name without a count, told once.
void AddCounted(RequireInfo& out, const char* key, const TableList& names, const TableList& counts,
                const std::string& where) {
    // An empty first name means there is no requirement: the key is left out altogether, even if
    // later positions hold names.
    if (names.empty() || names.front().empty()) return;
    std::vector<std::string> entries;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Names and counts are paired by position. Names A, B, C with counts 2, 1 give "A,2" and
        // "B,1", then one log line, and C is dropped. Surplus counts are ignored without a
        // message.
        if (i >= counts.size()) {
            LogTableError(where, std::string("\"") + key + "\" names " + std::to_string(names.size()) +
                                     " items but has " + std::to_string(counts.size()) +
                                     " counts; the list stops at the first item without one");
            break;
        }
        entries.push_back(names[i] + "," + counts[i]);
    }
    // If names exist but no counts do, the key is still added with an empty list, so the presence
    // of a key does not prove there are entries.
    out.TryAdd(key, std::move(entries));
}

// Later title rows are not consulted, and a chapter without one has no requirements. `where` only
// serves to name the customer and chapter in the log line about short counts.
RequireInfo RequirementsOf(const StoryChapter& rows, const std::string& where) {
    RequireInfo out;
    auto title = std::find_if(rows.begin(), rows.end(), [](const auto& entry) { return IsTitle(*entry.second); });
    if (title == rows.end()) return out;
    const StoryCommonData& row = *title->second;
    // Only the first cell entry is used, exactly as written; unlike items and presents, no count
    // is joined to it here.
    if (!row.Requirestory().empty() && !row.Requirestory().front().empty())
        out.TryAdd("RequireStory", {row.Requirestory().front()});
    AddCounted(out, "RequireItem", row.Requireitem(), row.Requireitemcount(), where);
    AddCounted(out, "RequirePresent", row.Requirepresent(), row.Requirepresentcount(), where);
    return out;
}

// ChapterOf returns a reference, so the empty answer needs an object that outlives the call; this
// one is shared by all such answers.
const StoryChapter& NoChapter() {
    static const StoryChapter kEmpty;
    return kEmpty;
}

}  // namespace

// The one place that ties a customer to its story and chat maps. Loading and lookup both walk it,
// so a new customer needs a row here, the two map members and a larger array size in the class.
const DataBaseManager::StoryMembers DataBaseManager::kStoryMembers[7] = {
    {CUSTOMERS::customer6, &DataBaseManager::m_customerStoryDict6, &DataBaseManager::m_customerChatDict6},
    {CUSTOMERS::customer7, &DataBaseManager::m_customerStoryDict7, &DataBaseManager::m_customerChatDict7},
    {CUSTOMERS::customer8, &DataBaseManager::m_customerStoryDict8, &DataBaseManager::m_customerChatDict8},
    {CUSTOMERS::customer9, &DataBaseManager::m_customerStoryDict9, &DataBaseManager::m_customerChatDict9},
    {CUSTOMERS::customer10, &DataBaseManager::m_customerStoryDict10, &DataBaseManager::m_customerChatDict10},
    {CUSTOMERS::customer11, &DataBaseManager::m_customerStoryDict11, &DataBaseManager::m_customerChatDict11},
    {CUSTOMERS::customer12, &DataBaseManager::m_customerStoryDict12, &DataBaseManager::m_customerChatDict12},
};

// ---- loading -----------------------------------------------------------------

void DataBaseManager::GetCustomerStoryDataFromJson(LanguageManager::Language language) {
    // Two passes, so all story tables are read before the first chat table, and their log lines
    // come in that order.
    for (const StoryMembers& members : kStoryMembers)
        GetCustomerStoryDataFromJson(this->*members.story, members.customer, language);
    for (const StoryMembers& members : kStoryMembers)
        GetCustomerChatDataFromJson(this->*members.chat, members.customer, language);
}

// For customer6 the file is "Json_customer6_Story_" followed by the language's name and ".json". A
// failed read is reported, because the table is required.
void DataBaseManager::GetCustomerStoryDataFromJson(StoryTable& map, CUSTOMERS customer,
                                                   LanguageManager::Language language) {
    LoadStory(map, "Json_" + CustomerName(customer) + "_Story_" + LanguageManager::Get_LanguageName(language) + ".json",
              true);
}

void DataBaseManager::GetCustomerChatDataFromJson(StoryTable& map, CUSTOMERS customer,
                                                  LanguageManager::Language language) {
    // A customer may have no chats: a missing chat table is no error.
    LoadStory(map, "Json_" + CustomerName(customer) + "_Chat_" + LanguageManager::Get_LanguageName(language) + ".json",
              false);
}

// Files each row under its chapter and, inside that, under its row key. ReadTable has already
// dealt with any error line, so an unread table simply leaves the map as it was.
void DataBaseManager::LoadStory(StoryTable& map, const std::string& file, bool required) {
    const std::optional<engine::Json> json = ReadTable(file, required);
    if (!json) return;
    GroupedLoad<StoryCommonData, std::string, std::string> how{.table = file, .order = VisitOrder::ByMember};
    how.group = [](const TableRowRef&, const StoryCommonData& row) { return TextOf(row.Chapter()); };
    // Looks into the map while it is being filled, hence the capture by reference. Keys need to be
    // unique only within a chapter: a second "3" in Chapter1 logs "Chapter1/3", while a "3" in
    // Chapter2 is no repeat. The lambda only reports; it returns the key either way.
    how.key = [&map](const TableRowRef& ref, const StoryCommonData& row) -> std::optional<std::string> {
        std::string key = TextOf(row.Key());
        const StoryChapter* chapter = map.Find(TextOf(row.Chapter()));
        if (chapter && chapter->Contains(key)) LogRepeatedKey(ref, TextOf(row.Chapter()) + "/" + key);
        return key;
    };
    LoadGrouped(*json, map, how);
}

// Names are compared exactly. The pointers lead to this manager's own members, so they must not be
// kept beyond its lifetime. Both are set or both are null, even when a table behind them is empty.
DataBaseManager::StoryTables DataBaseManager::StoryTablesOf(const std::string& customer) const {
    for (const StoryMembers& members : kStoryMembers)
        if (customer == CustomerName(members.customer)) return {&(this->*members.story), &(this->*members.chat)};
    return {};
}

// ---- chapters --------------------------------------------------------------------

const StoryChapter& DataBaseManager::ChapterOf(const StoryTable* table, const std::string& customer,
                                               const std::string& chapter, const char* kind) {
    // An unknown customer gets the empty chapter, but a known customer with an unknown chapter
    // throws. If a known customer's table failed to load, its map is empty and every chapter asked
    // for throws.
    if (!table) return NoChapter();
    if (const StoryChapter* rows = table->Find(chapter)) return *rows;
    throw MissingKeyError(std::string("the ") + kind + " table of " + customer, chapter);
}

// The choice depends on the customer's name, not on the table's content: customer6 with an empty
// table gets an empty list, whereas any name outside the seven gets the diary.
std::vector<std::string> DataBaseManager::Get_Chapters(const std::string& customer) const {
    if (const StoryTable* story = StoryTablesOf(customer).story) return ChapterKeys(story);
    std::vector<std::string> diary;
    // Diary pages and chapters share one map; a code such as "HanaStory_1_title" marks the page
    // that opens a chapter.
    for (const auto& [code, page] : m_hanaStoryDict)
        if (engine::Contains(code, "title")) diary.push_back(code);
    return diary;
}

// There is no diary fallback for chats, so a name outside the seven gets an empty list.
std::vector<std::string> DataBaseManager::Get_Chapters_Chat(const std::string& customer) const {
    return ChapterKeys(StoryTablesOf(customer).chat);
}

// The reference points into the stored table, or at the shared empty chapter, so no rows are
// copied.
const StoryChapter& DataBaseManager::Get_DataDict(const std::string& customer, const std::string& chapter) const {
    return ChapterOf(StoryTablesOf(customer).story, customer, chapter, "story");
}

const StoryChapter& DataBaseManager::Get_DataDict_Chat(const std::string& customer, const std::string& chapter) const {
    return ChapterOf(StoryTablesOf(customer).chat, customer, chapter, "chat");
}

// The two sources fail differently: an unknown chapter of a customer throws MissingKeyError, an
// unknown diary page gives an empty name.
std::string DataBaseManager::Get_ChapterName(const std::string& customer, const std::string& chapter) const {
    if (const StoryTable* story = StoryTablesOf(customer).story)
        return TitleOf(ChapterOf(story, customer, chapter, "story"));
    const auto* page = m_hanaStoryDict.Find(chapter);
    // Find yields a pointer to the stored shared pointer, hence the double dereference. The diary
    // name is cut at the slash just as a chapter title is.
    return page ? BeforeSlash(TextOf((*page)->Script2kor())) : std::string();
}

// Without a chat table the name is empty; with one, an unknown chapter throws as it does for
// stories.
std::string DataBaseManager::Get_ChapterName_Chat(const std::string& customer, const std::string& chapter) const {
    const StoryTable* chat = StoryTablesOf(customer).chat;
    return chat ? TitleOf(ChapterOf(chat, customer, chapter, "chat")) : std::string();
}

// ---- requirements ------------------------------------------------------------------

std::vector<std::string> DataBaseManager::RequireList(const StoryTable* table, bool presents,
                                                      const std::string* onlyChapter) const {
    // Collects each name once, at its first appearance, across all chapters visited: A, B in one
    // chapter and B, C in the next give A, B, C. Counts play no part.
    std::vector<std::string> names;
    for (const std::string& chapter : ChapterKeys(table)) {
        // A null onlyChapter means every chapter.
        if (onlyChapter && chapter != *onlyChapter) continue;
        // Find cannot return null here because the key was just taken from the same table, and a
        // null table yields no keys, so the loop body never runs for it.
        for (const auto& [key, row] : *table->Find(chapter)) {
            if (!IsTitle(*row)) continue;
            // Every title row counts here, and an empty name is skipped without ending the list.
            // AddCounted is stricter, so a name listed here may be absent from the chapter's
            // requirement info.
            for (const std::string& name : presents ? row->Requirepresent() : row->Requireitem())
                if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
        }
    }
    return names;
}

// The null last argument selects all chapters; an unknown customer gives an empty list.
std::vector<std::string> DataBaseManager::Get_CustomerRequireItemList(const std::string& customer) const {
    return RequireList(StoryTablesOf(customer).story, false, nullptr);
}
std::vector<std::string> DataBaseManager::Get_CustomerRequireItemList_Chat(const std::string& customer) const {
    return RequireList(StoryTablesOf(customer).chat, false, nullptr);
}
std::vector<std::string> DataBaseManager::Get_CustomerPresentItemList(const std::string& customer) const {
    return RequireList(StoryTablesOf(customer).story, true, nullptr);
}
std::vector<std::string> DataBaseManager::Get_CustomerPresentItemList_Chat(const std::string& customer) const {
    return RequireList(StoryTablesOf(customer).chat, true, nullptr);
}

// Checks the chapter first, because RequireList would answer an unknown one with an empty list,
// the same as a chapter that needs nothing. An empty chapter text also gives nothing, since
// ChapterKeys leaves it out.
std::optional<std::vector<std::string>> DataBaseManager::ChapterRequireList(const StoryTable* table, bool presents,
                                                                            const std::string& chapter) const {
    const std::vector<std::string> chapters = ChapterKeys(table);
    if (std::find(chapters.begin(), chapters.end(), chapter) == chapters.end()) return std::nullopt;
    return RequireList(table, presents, &chapter);
}

// Unlike Get_DataDict, an unknown chapter does not throw here, and an unknown customer gives
// nothing instead of an empty list.
std::optional<std::vector<std::string>> DataBaseManager::Get_CustomerRequireItemList(const std::string& customer,
                                                                                     const std::string& chapter) const {
    return ChapterRequireList(StoryTablesOf(customer).story, false, chapter);
}
std::optional<std::vector<std::string>> DataBaseManager::Get_CustomerRequireItemList_Chat(
    const std::string& customer, const std::string& chapter) const {
    return ChapterRequireList(StoryTablesOf(customer).chat, false, chapter);
}
std::optional<std::vector<std::string>> DataBaseManager::Get_CustomerPresentItemList(const std::string& customer,
                                                                                     const std::string& chapter) const {
    return ChapterRequireList(StoryTablesOf(customer).story, true, chapter);
}
std::optional<std::vector<std::string>> DataBaseManager::Get_CustomerPresentItemList_Chat(
    const std::string& customer, const std::string& chapter) const {
    return ChapterRequireList(StoryTablesOf(customer).chat, true, chapter);
}

RequireInfo DataBaseManager::Get_RequireInfo(const std::string& customer, const std::string& chapter) const {
    // Tested before the table lookup: "hana" has no story table and would otherwise come back with
    // no requirements at all.
    if (customer == "hana") {
        RequireInfo out;
        // At most one code matches. "HanaStory_2_title" gives that code as the only key, with
        // "openChapter,1" and "diaryCount,15"; an unlisted chapter gives an empty result.
        for (const auto& [code, entries] : HanaRequirements())
            if (chapter == code) out.TryAdd(code, entries);
        return out;
    }
    // An unknown chapter of a known customer lets MissingKeyError through from Get_DataDict; a
    // name without tables passes an empty chapter on and so gets an empty result.
    return RequirementsOf(Get_DataDict(customer, chapter), customer + " story " + chapter);
}

// The diary requirements belong to stories only, so "hana" has none for chats.
RequireInfo DataBaseManager::Get_RequireInfo_Chat(const std::string& customer, const std::string& chapter) const {
    if (customer == "hana") return {};
    return RequirementsOf(Get_DataDict_Chat(customer, chapter), customer + " chat " + chapter);
}
