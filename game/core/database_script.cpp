// Script commands that read the customer database:
//   db OPERATION ARG...                 prints a DataBaseManager query (or Get_Output) as compact JSON
//   expect db OPERATION ARG... VALUE    e.g. expect db Get_ChapterName customer6 Chapter1 "First cup"
// Lists print as arrays and maps as objects in table order; an order row as
// its "Context", a story row as its korcontext, a post-process step as
// {"ItemCode","Time","RewardItemCode"}, any other row as an object of its
// cells; nothing as null, a missing-key error as "missing key: KEY". VALUE
// follows the comparison rule of every expectation (ScriptRunner::Matches).
#include <functional>
#include <ostream>

#include "engine/core/harness.h"
#include "engine/text/text.h"
#include "game/core/database_manager.h"
#include "game/core/output_manager.h"
#include "game/core/tables/row_cells.h"

using engine::Json;

namespace {

using Args = engine::ScriptRunner::Args;

// The cell names are expanded from each row type's own field-list macro instead of being typed
// here, so the printed object follows the row's declaration.
const RowCellNames kProfileCells = {CUSTOMER_INFO_FIELDS(ROW_CELL_NAME, ROW_CELL_NAME)};
const RowCellNames kPageCells = {WEBTOON_FIELDS(ROW_CELL_NAME, ROW_CELL_NAME)};
const RowCellNames kAdventureCells = {ADVENTURE_FIELDS(ROW_CELL_NAME, ROW_CELL_NAME)};

// An absent cell prints as null, which keeps it apart from a cell that holds the empty text "".
Json Value(const TableText& text) { return text ? Json(*text) : Json(nullptr); }

// UnreadCell::Null asks for cells that were not read to appear as null, so the object still
// carries their names.
template <class Row>
Json Cells(const std::shared_ptr<Row>& row, const RowCellNames& names) {
    return RowCells(row, names, UnreadCell::Null);
}

// Category, tint and note are left out, so an expectation on a step compares just these three
// values.
Json Step(const DataBaseManager::PostProcessInfo& step) {
    return Json{{"ItemCode", step.m_iItemCode}, {"Time", step.m_Time}, {"RewardItemCode", step.m_iRewardCode}};
}

// Starting from Json::object() makes an empty map print as {}; null is kept for queries that
// answer nothing.
Json Orders(const DataBaseManager::CustomerInfoMap& rows) {
    Json out = Json::object();
    for (const auto& [subInfo, row] : rows) out[subInfo] = row.m_strContext;
    return out;
}

// A customer name without story tables arrives here as an empty chapter and prints as {}, whereas
// an unknown chapter of a known customer throws before this is reached.
Json Lines(const DataBaseManager::StoryChapter& rows) {
    Json out = Json::object();
    for (const auto& [key, row] : rows) out[key] = Value(row->Korcontext());
    return out;
}

Json Requirements(const DataBaseManager::RequireInfo& info) {
    Json out = Json::object();
    for (const auto& [key, entries] : info) out[key] = entries;
    return out;
}

// The arguments still include the operation's name, so size 2 means one page code was given: "db
// DIC_HANA HanaStory_1_title" prints that page's cells, "db DIC_HANA" prints every page under its
// code.
Json Pages(const DataBaseManager::PageMap& pages, const Args& a) {
    if (a.size() == 2) return Cells(pages.Get(a[1]), kPageCells);
    Json out = Json::object();
    for (const auto& [code, page] : pages) out[code] = Cells(page, kPageCells);
    return out;
}

// Null means the chapter is not one of the customer's; [] means the chapter exists but its title
// rows name no items.
Json Optional(const std::optional<std::vector<std::string>>& list) { return list ? Json(*list) : Json(nullptr); }

// Text that is not a whole number becomes 0, so the query then runs for item code 0 instead of
// ending in a script error.
int Code(const std::string& text) { return engine::ParseIntOr(text, 0); }

struct Operation {
    // Both bounds are inclusive. {1, 2} serves the queries with two overloads, where the second
    // argument, a chapter, may be left out.
    std::size_t minArgs, maxArgs;  // after the operation's name
    // Receives the whole argument list with the operation's name at a[0], so its own arguments
    // start at a[1]. Query checks the count first, which is why the lambdas index without
    // checking.
    std::function<Json(DataBaseManager&, const Args&)> run;
};

using DB = DataBaseManager;
// The keys are the words a script writes, so renaming one breaks the scripts that use it. The map
// is built on the first lookup and shared by later ones.
const std::map<std::string, Operation>& Operations() {
    static const std::map<std::string, Operation> kOperations = {
        {"Get_CustomerInfo", {2, 2, [](DB& db, const Args& a) { return Orders(db.Get_CustomerInfo(a[1], a[2])); }}},
        {"Get_CustomerTeaList", {1, 1, [](DB& db, const Args& a) { return Json(db.Get_CustomerTeaList(a[1])); }}},
        {"Get_Customers", {0, 0, [](DB& db, const Args&) { return Json(db.Get_Customers()); }}},
        {"Get_CustomerInfoData",
         {1, 1, [](DB& db, const Args& a) { return Cells(db.Get_CustomerInfoData(a[1]), kProfileCells); }}},
        {"Get_Chapters", {1, 1, [](DB& db, const Args& a) { return Json(db.Get_Chapters(a[1])); }}},
        {"Get_Chapters_Chat", {1, 1, [](DB& db, const Args& a) { return Json(db.Get_Chapters_Chat(a[1])); }}},
        {"Get_DataDict", {2, 2, [](DB& db, const Args& a) { return Lines(db.Get_DataDict(a[1], a[2])); }}},
        {"Get_DataDict_Chat", {2, 2, [](DB& db, const Args& a) { return Lines(db.Get_DataDict_Chat(a[1], a[2])); }}},
        {"Get_ChapterName", {2, 2, [](DB& db, const Args& a) { return Json(db.Get_ChapterName(a[1], a[2])); }}},
        {"Get_ChapterName_Chat",
         {2, 2, [](DB& db, const Args& a) { return Json(db.Get_ChapterName_Chat(a[1], a[2])); }}},
        {"Get_CustomerRequireItemList",
         {1, 2,
          [](DB& db, const Args& a) {
              // Size 2 is the customer alone and gives the list over all chapters; size 3 adds a
              // chapter and may give null. Both branches are turned into Json because the
              // conditional needs one common type.
              return a.size() == 2 ? Json(db.Get_CustomerRequireItemList(a[1]))
                                   : Optional(db.Get_CustomerRequireItemList(a[1], a[2]));
          }}},
        {"Get_CustomerRequireItemList_Chat",
         {1, 2,
          [](DB& db, const Args& a) {
              // For a customer without chat tables the short form gives [] and the form with a
              // chapter gives null.
              return a.size() == 2 ? Json(db.Get_CustomerRequireItemList_Chat(a[1]))
                                   : Optional(db.Get_CustomerRequireItemList_Chat(a[1], a[2]));
          }}},
        {"Get_CustomerPresentItemList",
         {1, 2,
          [](DB& db, const Args& a) {
              // Same split by size, but reading the presents of the title rows instead of the
              // required items.
              return a.size() == 2 ? Json(db.Get_CustomerPresentItemList(a[1]))
                                   : Optional(db.Get_CustomerPresentItemList(a[1], a[2]));
          }}},
        {"Get_CustomerPresentItemList_Chat",
         {1, 2,
          [](DB& db, const Args& a) {
              // Presents of the chat chapters, again with null only possible when a chapter is
              // given.
              return a.size() == 2 ? Json(db.Get_CustomerPresentItemList_Chat(a[1]))
                                   : Optional(db.Get_CustomerPresentItemList_Chat(a[1], a[2]));
          }}},
        {"Get_RequireInfo", {2, 2, [](DB& db, const Args& a) { return Requirements(db.Get_RequireInfo(a[1], a[2])); }}},
        {"Get_RequireInfo_Chat",
         {2, 2, [](DB& db, const Args& a) { return Requirements(db.Get_RequireInfo_Chat(a[1], a[2])); }}},
        {"DIC_WEBTOON", {0, 1, [](DB& db, const Args& a) { return Pages(db.DIC_WEBTOON(), a); }}},
        {"DIC_HANA", {0, 1, [](DB& db, const Args& a) { return Pages(db.DIC_HANA(), a); }}},
        {"Get_AdventureData",
         {1, 1, [](DB& db, const Args& a) { return Cells(db.Get_AdventureData(a[1]), kAdventureCells); }}},
        {"Get_AdventureCodes", {0, 0, [](DB& db, const Args&) { return Json(db.Get_AdventureCodes()); }}},
        {"Get_PlantInfo", {1, 1, [](DB& db, const Args& a) { return Step(db.Get_PlantInfo(Code(a[1]))); }}},
        {"Get_DryInfo", {1, 1, [](DB& db, const Args& a) { return Step(db.Get_DryInfo(Code(a[1]))); }}},
        {"Get_RostingInfo", {1, 1, [](DB& db, const Args& a) { return Step(db.Get_RostingInfo(Code(a[1]))); }}},
        {"Get_PlantItemCode", {0, 0, [](DB& db, const Args&) { return Json(db.Get_PlantItemCode()); }}},
        {"Get_RoastingItemCode", {0, 0, [](DB& db, const Args&) { return Json(db.Get_RoastingItemCode()); }}},
        {"Get_DryItemCode", {0, 0, [](DB& db, const Args&) { return Json(db.Get_DryItemCode()); }}},
    };
    return kOperations;
}

// The query's answer, or a script error in `error`.
std::optional<Json> Query(const Args& a, std::string& error) {
    // This must come first: a[0] is read next, and the unsigned a.size() - 1 further down would
    // wrap around on an empty list.
    if (a.empty()) {
        error = "usage: db OPERATION ARG...";
        return std::nullopt;
    }
    // Answered before the table lookup because it asks OutputManager, while the table's functions
    // are handed a DataBaseManager. It therefore checks its own argument count.
    if (a[0] == "Get_Output") {
        if (a.size() != 2) {
            error = "usage: db Get_Output CODE";
            return std::nullopt;
        }
        const std::optional<std::string> text = OutputManager::instance()->Get_Output(a[1]);
        return text ? Json(*text) : Json(nullptr);
    }
    auto found = Operations().find(a[0]);
    if (found == Operations().end()) {
        error = "db: no operation " + a[0];
        return std::nullopt;
    }
    const Operation& op = found->second;
    // The name is not counted. "Get_RequireInfo customer6" has size 2, so 1 is below the minimum
    // of 2 and the error reads "takes 2 arguments"; "DIC_HANA a b" gives 2 against a maximum of 1
    // and reads "takes 0 to 1 arguments".
    if (a.size() - 1 < op.minArgs || a.size() - 1 > op.maxArgs) {
        error = "db " + a[0] + ": takes " + std::to_string(op.minArgs) +
                (op.maxArgs == op.minArgs ? "" : " to " + std::to_string(op.maxArgs)) + " arguments";
        return std::nullopt;
    }
    // A missing key is returned as an ordinary answer, so a script can expect it; `error` stays
    // untouched. Other exceptions are not caught here.
    try {
        return op.run(*DataBaseManager::instance(), a);
    } catch (const MissingKeyError& missing) {
        return Json("missing key: " + missing.key());
    }
}

// The variable exists for its initialiser, which hands the extension over during static
// initialisation; nothing reads its value.
const bool kRegistered = [] {
    engine::RegisterScriptExtension([](engine::ScriptRunner& runner) {
        // One Query function serves both commands, so what "db" prints and what "expect db"
        // compares come from the same answer.
        runner.AddQuery("db",
                        {"db OPERATION ARG...",
                         "prints a customer-database query (Get_Chapters customer6, Get_CustomerInfo customer7 "
                         "Good_tea, Get_Output CODE, ...) as compact JSON"},
                        {"expect db OPERATION ARG... VALUE", "a customer-database query gives VALUE"}, Query);
    });
    return true;
}();

}  // namespace
