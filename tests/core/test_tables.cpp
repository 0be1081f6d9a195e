// Data-table rows: their shape, how a table row fills one, how loaders visit,
// key and share rows, and the shop loads built on that.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/engine.h"
#include "tests/support/test_support.h"
#include "game/core/tables/tables.h"

using engine::Json;

// A sheet declared here to see what a field list makes of its entries: a
// field without a column, readings by default and named, and a second sheet
// on the same list whose loader skips a column.
#define PROBE_FIELDS(TEXT, LIST)                                                             \
    TEXT(unread, Unread) TEXT(first, First, "First") LIST(items, Items, "Items", WhenPresent) \
    TEXT(skipped, Skipped, "Skipped") TEXT(count, Count, "Count", CountOrOne)
// Rows are declared through a generated type with Data appended to the sheet name: the tests below
// use ProbeData and ProbeSkippingData. Both have the same four named columns in their field list,
// and the second drops Skipped from what is read while the field itself stays on the row.
TABLE_SHEET(Probe, PROBE_FIELDS)
TABLE_SHEET(ProbeSkipping, PROBE_FIELDS, "Skipped")

namespace {

// Carries types only and is not instantiated here. A type left out of a list below is simply not
// checked, so a new sheet or loaded row has to be added by hand.
template <class... Ts>
struct TypeList {
    // The callable takes no arguments, so the type cannot be deduced and is passed explicitly to
    // its templated call operator. The comma fold runs in list order. A failed ASSERT inside the
    // callable returns from that one call, so the types after it are still visited.
    template <class F>
    static void ForEach(F&& f) {
        (f.template operator()<Ts>(), ...);
    }
};

using AllSheets = TypeList<
    StoryCommon, Story_Customer6, Story_Customer7, Story_Customer8, Story_Customer9, Story_Customer10,
    Story_Customer11, Story_Customer12, Chat_Customer6, Chat_Customer7, Chat_Customer8, Chat_Customer9,
    Chat_Customer10, Chat_Customer11, Chat_Customer12, DummyStory, CustomerInfo, webtoon, Hana, webtoon_kr,
    Hana__kr, CustomerCommon, Customer6, Customer7, Customer8, Customer9, Customer10, Customer11, Customer12,
    Questman, Adventure, PostProcess, CurrencyShop, MateriorShop, InteriorShop, SpecialShop, SpecialShop_free,
    Package, RandomDolldeco, RandomYarnbowl, ItemInfo, Recipe, SimplePopup, ItemPopup, RandomReward, preOutput,
    Output, TermsOfService, HowTo, HowTo_eng, HowTo_jp, quest, quest2, TutorialData, SessonPass, SeasonPassVote,
    AttendanceCompensation, PostBanner>;

using LoadedRows = TypeList<
    StoryCommonData, CustomerInfoData, webtoonData, AdventureData, CurrencyShopData, MateriorShopData,
    InteriorShopData, SpecialShopData, PackageData, RandomDolldecoData, RandomYarnbowlData, SimplePopupData,
    ItemPopupData, RandomRewardData, preOutputData, TermsOfServiceData, HowToData, questData, TutorialDataData,
    SessonPassData, SeasonPassVoteData, AttendanceCompensationData, PostBannerData>;

// The quotes keep a present but empty text, shown as '', apart from an absent one, shown as null.
// Most expectations below rest on that difference.
std::string Show(const TableText& text) { return text ? "'" + *text + "'" : "null"; }
// A list without entries shows as [] and a list holding one empty entry as ['']. The readings
// treat these as different results, so the two must not look alike.
std::string Show(const TableList& list) {
    std::string out = "[";
    // The inner parentheses build a std::string first, which lets the separator literal be added
    // in front of it. The comma goes before each entry but the first: {"a", ""} shows as ['a',''].
    for (size_t i = 0; i < list.size(); ++i) out += (i ? "," : "") + ("'" + list[i] + "'");
    return out + "]";
}
// An unset optional means that the reading yields no list and the field keeps what it had, which
// is not the same as yielding an empty list.
std::string Show(const std::optional<TableList>& list) { return list ? Show(*list) : "keep"; }

// A field by property name, shown as null / 'text' / ['a','b'].
template <class Row>
std::string Field(const Row& row, std::string_view property) {
    // A misspelled property name ends up as this marker, which matches no expected value, instead
    // of passing as a null field.
    std::string shown = "<no such field>";
    // The lambda is generic because a row mixes texts and lists; overload resolution picks the
    // matching Show for each field. The visit does not stop at the match, so property names have
    // to be unique within a row.
    row.VisitFields([&](std::string_view name, const auto& value) {
        if (name == property) shown = Show(value);
    });
    return shown;
}

// Shared fixture of all the suites here. Each suite name is an alias of this class, so a change to
// the set-up or tear-down reaches every test in the document.
class TableTest : public ::testing::Test {
protected:
    // A new engine is made for each test. Several tests count log errors without clearing first,
    // so they depend on the log holding no error lines when the body starts.
    void SetUp() override { engine_ = std::make_unique<engine::Engine>(testing_support::Options()); }
    // The resolver is static state that outlives the fixture object, and one test installs a
    // lambda that refers to a local map. Resetting it here keeps later tests from calling into a
    // map that is gone, and gives them codes that come back unchanged.
    void TearDown() override {
        TextTable::SetResolver({});
        engine_.reset();
    }
    // Counts over the whole log, not since the last call. Tests that loop over cases therefore
    // clear the log at the start of a case to get a count for that case alone.
    static size_t Errors() {
        size_t n = 0;
        for (const engine::LogLine& line : engine::Debug::lines())
            if (line.level == engine::LogLevel::Error) ++n;
        return n;
    }
    // Held by pointer so that the engine can be built in SetUp and destroyed at a chosen point in
    // TearDown, after the resolver is reset.
    std::unique_ptr<engine::Engine> engine_;
};

// ---------------------------------------------------------------------------

using TableRowShape = TableTest;

// Instantiates the body once per sheet type, so a row whose fields do not start out null or empty
// is reported with its type and property name.
TEST_F(TableRowShape, EveryRowAndSheetStartsEmpty) {
    size_t sheets = 0;
    AllSheets::ForEach([&]<class Sheet>() {
        using Row = typename Sheet::RowType;
        // Checked at compile time for each listed type: adding a virtual function to a row or a
        // sheet stops this test from building.
        static_assert(!std::is_polymorphic_v<Row> && !std::is_polymorphic_v<Sheet>);
        ++sheets;
        Row row;
        size_t fields = 0;
        row.VisitFields([&](std::string_view name, const auto& value) {
            ++fields;
            // The branch has to be constexpr, because an optional text has no empty() and the
            // untaken branch must not be compiled for it.
            if constexpr (std::is_same_v<std::decay_t<decltype(value)>, TableText>)
                EXPECT_FALSE(value.has_value()) << typeid(Row).name() << "." << name;
            else
                EXPECT_TRUE(value.empty()) << typeid(Row).name() << "." << name;
        });
        EXPECT_GT(fields, 0u) << typeid(Row).name();
        Sheet sheet;
        EXPECT_EQ(sheet.SheetName, "");
        EXPECT_EQ(sheet.WorksheetName, "");
        // An unset array is the starting state, distinct from an array with no rows; OnEnable is
        // what turns the first into the second.
        EXPECT_FALSE(sheet.dataArray.has_value());
    });
    // Guards against a type walk that visits nothing, which would otherwise pass without having
    // checked anything.
    EXPECT_GT(sheets, 0u);
}

TEST_F(TableRowShape, PropertyGivesBackExactlyWhatWasWritten) {
    questData row;
    // Picked so that a setter which merges null with empty, trims blanks or cuts at commas would
    // fail on at least one value.
    const std::vector<TableText> texts = {std::string(), std::nullopt, std::string("0"), std::string(" a,b ")};
    for (const TableText& t : texts) {
        row.Code(t);
        EXPECT_EQ(row.Code(), t) << Show(t);
    }
    // The first two differ only in holding one empty entry against holding none, and the last two
    // check that empty entries are neither dropped nor merged.
    const std::vector<TableList> lists = {{""}, {}, {"a", ""}, {"", "", ""}};
    for (const TableList& l : lists) {
        row.Needitem(l);
        EXPECT_EQ(row.Needitem(), l) << Show(l);
    }
    // TextOf flattens null to an empty string, so code that must tell a missing text from an empty
    // one has to look at the optional itself.
    EXPECT_EQ(TextOf(std::nullopt), "");
    EXPECT_EQ(TextOf(std::string("x")), "x");
}

TEST_F(TableRowShape, SheetEnabledWithoutRowsGetsAnEmptyArrayAndKeepsExistingRows) {
    Package empty;
    empty.OnEnable();
    ASSERT_TRUE(empty.dataArray.has_value());
    EXPECT_TRUE(empty.dataArray->empty());

    Package filled;
    auto row = std::make_shared<PackageData>();
    filled.dataArray.emplace(std::vector{row});
    // Called twice on purpose: enabling must be repeatable and must neither clear nor add to an
    // array that already exists.
    filled.OnEnable();
    filled.OnEnable();
    ASSERT_EQ(filled.dataArray->size(), 1u);
    // Compares pointers, so this proves the very same row object is still there and not an equal
    // copy.
    EXPECT_EQ(filled.dataArray->front(), row);
}

// ---------------------------------------------------------------------------

using TableCellReading = TableTest;

TEST_F(TableCellReading, TextReadings) {
    struct Case {
        const char* cell;  // JSON of the cell; nullptr: the row has no such column
        // Expected results of the five text readings, in the order they are checked in the loop
        // below.
        std::string text, orEmpty, code, count, countOrOne;
        size_t errors = 0;
    };
    // Gives the empty code a visible text. This shows that the TextCode reading turns a missing
    // column into the empty code and still looks it up, rather than skipping the lookup.
    TextTable::SetResolver([](const std::string& code) { return code == "" ? "<blank>" : code; });
    // The first two cases hold the main differences: for a missing column Text and Count give
    // null, while for an empty cell Text gives '' and Count gives '1'. CountOrOne gives '1' for
    // both. Numbers keep their digits as text, up to 18446744073709551615, the largest unsigned
    // 64-bit value, and true becomes 'True'.
    const Case cases[] = {
        {nullptr, "null", "''", "'<blank>'", "null", "'1'"},
        {R"("")", "''", "''", "'<blank>'", "'1'", "'1'"},
        {R"("abc")", "'abc'", "'abc'", "'abc'", "'abc'", "'abc'"},
        {R"(" ")", "' '", "' '", "' '", "' '", "' '"},
        {"12", "'12'", "'12'", "'12'", "'12'", "'12'"},
        {"-3", "'-3'", "'-3'", "'-3'", "'-3'", "'-3'"},
        {"18446744073709551615", "'18446744073709551615'", "'18446744073709551615'", "'18446744073709551615'",
         "'18446744073709551615'", "'18446744073709551615'"},
        {"1.5", "'1.5'", "'1.5'", "'1.5'", "'1.5'", "'1.5'"},
        {"true", "'True'", "'True'", "'True'", "'True'", "'True'"},
        // Cells that are not texts read as a missing column, with a log line each.
        {"null", "null", "''", "'<blank>'", "null", "'1'", 5},
        {"[1,2]", "null", "''", "'<blank>'", "null", "'1'", 5},
        {R"({"a":1})", "null", "''", "'<blank>'", "null", "'1'", 5},
    };
    for (const Case& c : cases) {
        Json row = Json::object();
        // The missing-column case leaves the object empty; a JSON null in the cell is a separate
        // case, since that one is logged.
        if (c.cell) row["C"] = Json::parse(c.cell);
        // Without this the counts would add up across cases. A cell that is not a text is read
        // five times below, once per reading, which gives the expected 5.
        engine::Debug::Clear();
        SCOPED_TRACE(c.cell ? c.cell : "(missing)");
        EXPECT_EQ(Show(ReadTextCell(row, "C", TextReading::Text)), c.text);
        EXPECT_EQ(Show(ReadTextCell(row, "C", TextReading::TextOrEmpty)), c.orEmpty);
        EXPECT_EQ(Show(ReadTextCell(row, "C", TextReading::TextCode)), c.code);
        EXPECT_EQ(Show(ReadTextCell(row, "C", TextReading::Count)), c.count);
        EXPECT_EQ(Show(ReadTextCell(row, "C", TextReading::CountOrOne)), c.countOrOne);
        EXPECT_EQ(Errors(), c.errors);
    }
}

TEST_F(TableCellReading, ListReadingsCutAtEveryCommaWithoutTrimming) {
    struct Case {
        const char* cell;
        // The readings agree on any non-empty cell and part ways on an empty cell and on a missing
        // column.
        std::string list, whenPresent, unlessEmpty;
    };
    // A text with n commas gives n + 1 entries, so ",," gives three empty ones and "" gives one.
    // List applies that to a missing column too. WhenPresent yields nothing for a missing column
    // but [''] for an empty cell, and UnlessEmpty does the reverse.
    const Case cases[] = {
        {R"("a,b")", "['a','b']", "['a','b']", "['a','b']"},
        {R"("a,")", "['a','']", "['a','']", "['a','']"},
        {R"(",,")", "['','','']", "['','','']", "['','','']"},
        {R"("a, b")", "['a',' b']", "['a',' b']", "['a',' b']"},
        {R"("a")", "['a']", "['a']", "['a']"},
        {"7", "['7']", "['7']", "['7']"},
        {R"("")", "['']", "['']", "keep"},
        {nullptr, "['']", "keep", "['']"},
    };
    for (const Case& c : cases) {
        Json row = Json::object();
        if (c.cell) row["C"] = Json::parse(c.cell);
        SCOPED_TRACE(c.cell ? c.cell : "(missing)");
        EXPECT_EQ(Show(ReadListCell(row, "C", ListReading::List)), c.list);
        EXPECT_EQ(Show(ReadListCell(row, "C", ListReading::WhenPresent)), c.whenPresent);
        EXPECT_EQ(Show(ReadListCell(row, "C", ListReading::UnlessEmpty)), c.unlessEmpty);
    }
}

// ---------------------------------------------------------------------------

using TableFillRow = TableTest;

// Every column of a loaded row type lands in a field of its own, and the
// fields no column reads keep their initial values.
TEST_F(TableFillRow, EachColumnFillsItsOwnFieldAndOthersStayInitial) {
    LoadedRows::ForEach([&]<class Row>() {
        const auto columns = TableColumns<Row>::Get();
        // Leaves the lambda for this row type only; without columns the checks below would hold
        // trivially.
        ASSERT_FALSE(columns.empty()) << typeid(Row).name();
        Json cells = Json::object();
        std::set<std::string> names;
        for (size_t i = 0; i < columns.size(); ++i) {
            // insert reports false for a name already in the set. Two rules on the same column
            // would also overwrite one cell below and spoil the count of values.
            EXPECT_TRUE(names.insert(std::string(columns[i].column)).second)
                << typeid(Row).name() << " reads \"" << columns[i].column << "\" twice";
            // The values differ per column, are not empty and contain no comma. So a list reading
            // gives exactly one entry, no count falls back to '1', and each value can be traced to
            // the column it came from.
            cells[std::string(columns[i].column)] = "v" + std::to_string(i);
        }
        std::shared_ptr<Row> row = FillRow<Row>(cells);
        // Maps each value found in the row to the number of fields holding it. Fields that no
        // column reads add nothing, because they stay null or empty.
        std::map<std::string, int> seen;
        row->VisitFields([&](std::string_view name, const auto& value) {
            if constexpr (std::is_same_v<std::decay_t<decltype(value)>, TableText>) {
                if (value) ++seen[*value];
            } else {
                // A list is either untouched or holds the single value written for its column,
                // since the values cannot be split.
                EXPECT_LE(value.size(), 1u) << typeid(Row).name() << "." << name;
                for (const std::string& entry : value) ++seen[entry];
            }
        });
        // Must come before the loop below, whose use of seen[...] inserts a zero entry for a value
        // that is absent. Equal sizes mean that no column was lost and that no field holds a value
        // from elsewhere.
        EXPECT_EQ(seen.size(), columns.size()) << typeid(Row).name();
        for (size_t i = 0; i < columns.size(); ++i)
            EXPECT_EQ(seen["v" + std::to_string(i)], 1) << typeid(Row).name() << " \"" << columns[i].column << "\"";
    });
}

// The tables are written against these exact column names, odd ones included.
TEST_F(TableFillRow, ColumnNamesAreTheTablesOwn) {
    struct Case {
        const char* column;
        // Fills a row of the table in question from the cells and returns the one field the column
        // should reach, in shown form.
        std::function<std::string(const Json&)> fill;
    };
    // Matching is by exact spelling and case: the adventure table has Subinfo where the story
    // table has SubInfo. Some columns feed a property with another name, as PackageName does for
    // Bannerimage. The special shop price is a list, so its first entry is taken.
    const Case cases[] = {
        {"PackageName", [](const Json& j) { return Show(FillRow<SimplePopupData>(j)->Bannerimage()); }},
        {"Material Preset", [](const Json& j) { return Show(FillRow<HowToData>(j)->Materialpreset()); }},
        {"state", [](const Json& j) { return Show(FillRow<SeasonPassVoteData>(j)->State()); }},
        {"SessonCode", [](const Json& j) { return Show(FillRow<SeasonPassVoteData>(j)->Sessoncode()); }},
        {"Subinfo", [](const Json& j) { return Show(FillRow<AdventureData>(j)->Subinfo()); }},
        {"SubInfo", [](const Json& j) { return Show(FillRow<StoryCommonData>(j)->Subinfo()); }},
        {"Templet", [](const Json& j) { return Show(FillRow<StoryCommonData>(j)->Templet()); }},
        {"SpecDollarPrice", [](const Json& j) { return Show(FillRow<SpecialShopData>(j)->Spedollarprice().at(0)); }},
        {"ItemCode_7", [](const Json& j) { return Show(FillRow<PackageData>(j)->Itemcode7()); }},
        {"Count_7", [](const Json& j) { return Show(FillRow<PackageData>(j)->Count7()); }},
        {"Buffcount", [](const Json& j) { return Show(FillRow<SimplePopupData>(j)->Buffcount()); }},
        {"ContextEngLong", [](const Json& j) { return Show(FillRow<CustomerInfoData>(j)->Contextenglong()); }},
        {"HowTo", [](const Json& j) { return Show(FillRow<questData>(j)->Howto()); }},
    };
    for (const Case& c : cases) {
        Json cells = Json::object();
        // The row has this one column and no other, so an 'x' in the field can only have come from
        // it.
        cells[c.column] = "x";
        EXPECT_EQ(c.fill(cells), "'x'") << c.column;
    }
}

// The readings each loaded table uses, where a missing column and an empty
// cell differ.
TEST_F(TableFillRow, MissingColumnAndEmptyCellFollowTheTablesReading) {
    struct Case {
        const char* what;
        // The actual value is worked out while the array of cases is built; the loop at the end
        // just compares strings.
        std::string actual, expected;
    };
    const Json empty3 = {{"GainItem3Count", ""}};
    // Two items against three counts: the lists are split separately, and neither is padded or cut
    // to the length of the other.
    const Json story = {{"RequireItem", "10,11"}, {"RequireItemCount", "1,2,3"}, {"Comment", "c"}};
    const Json profile = {{"Code", "customer6"}, {"NameJp", "j"}};
    // Holds an empty Count_3 and no Count_4, so one row covers both sides of the Count reading:
    // '1' for the first and null for the second.
    const Json package = {{"Code", "1"}, {"Count_3", ""}};
    const Json checkin = {{"Code", "day1"}, {"GiveItemCount", ""}};
    // The results show which reading a table uses. An adventure count is [] when empty and ['']
    // when missing, as with UnlessEmpty; a quest list is the other way round, as with WhenPresent;
    // a check-in count is '1' both times, as with CountOrOne. Changing a reading in a field list
    // shows up here.
    const Case cases[] = {
        {"adventure: empty count cell", Field(*FillRow<AdventureData>(empty3), "Gainitem3count"), "[]"},
        {"adventure: missing count column", Field(*FillRow<AdventureData>(empty3), "Gainitem4count"), "['']"},
        {"story: lists of unequal length", Field(*FillRow<StoryCommonData>(story), "Requireitem"), "['10','11']"},
        {"story: lists of unequal length", Field(*FillRow<StoryCommonData>(story), "Requireitemcount"),
         "['1','2','3']"},
        {"story: comment is not read", Field(*FillRow<StoryCommonData>(story), "Comment"), "null"},
        {"story: missing requirement column", Field(*FillRow<StoryCommonData>(story), "Requirestory"), "['']"},
        {"story: missing text column", Field(*FillRow<StoryCommonData>(story), "Key"), "''"},
        {"story: missing templet", Field(*FillRow<StoryCommonData>(story), "Templet"), "null"},
        {"profile: missing comment", Field(*FillRow<CustomerInfoData>(profile), "Comment"), "null"},
        {"profile: japanese name never read", Field(*FillRow<CustomerInfoData>(profile), "Namejp"), "null"},
        {"package: empty count", Field(*FillRow<PackageData>(package), "Count3"), "'1'"},
        {"package: missing count", Field(*FillRow<PackageData>(package), "Count4"), "null"},
        {"quest: missing list column", Field(*FillRow<questData>(Json::object()), "Needitem"), "[]"},
        {"quest: empty list cell", Field(*FillRow<questData>(Json{{"NeedItem", ""}}), "Needitem"), "['']"},
        {"check-in: empty count", Field(*FillRow<AttendanceCompensationData>(checkin), "Giveitemcount"), "'1'"},
        {"check-in: missing count", Field(*FillRow<AttendanceCompensationData>(Json::object()), "Giveitemcount"),
         "'1'"},
        {"currency shop: missing price", Field(*FillRow<CurrencyShopData>(Json::object()), "Price"), "['']"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.what;
}

TEST_F(TableFillRow, NonObjectRowReadsAsRowWithoutColumnsAndIsLogged) {
    // The caller still gets a usable row, not a null pointer. Its fields take the values their
    // readings give a missing column: '' for Key, null for Templet and [''] for Resource.
    std::shared_ptr<StoryCommonData> row = FillRow<StoryCommonData>(Json("not a row"), "JsonStory.json");
    EXPECT_EQ(Show(row->Key()), "''");
    EXPECT_EQ(Show(row->Templet()), "null");
    EXPECT_EQ(Show(row->Resource()), "['']");
    // The bad row is logged once as a whole, not once per column.
    EXPECT_EQ(Errors(), 1u);
}

// ---------------------------------------------------------------------------

using TableSheetDeclaration = TableTest;

// A column set as "Column:reading ...", in its order.
template <class Row>
std::string ColumnsOf() {
    // Indexed by the numeric value of the reading, so the order here must follow the order of the
    // enumerators of TextReading, and the next array that of ListReading. Reordering an enum
    // without these arrays would print wrong names.
    static const char* const kText[] = {"text", "text or empty", "text code", "count", "count or one"};
    static const char* const kList[] = {"list", "when present", "unless empty"};
    std::string out;
    // A rule carries both a text and a list reading, and isList says which of the two applies. A
    // rule for First with the default reading prints as "First:text", with a blank between rules.
    for (const ColumnRule<Row>& rule : TableColumns<Row>::Get())
        out += (out.empty() ? "" : " ") + std::string(rule.column) + ":" +
               (rule.isList ? kList[static_cast<int>(rule.list)] : kText[static_cast<int>(rule.text)]);
    return out;
}

TEST_F(TableSheetDeclaration, TheColumnSetIsTheFieldListsNamedColumnsInOrder) {
    struct Case {
        const char* what;
        std::string actual, expected;
    };
    // The field without a column leaves no trace in the set, and skipping a column closes the gap
    // without moving the others. A sheet may also name no column, which gives an empty set and not
    // an error.
    const Case cases[] = {
        {"every named column, in field order", ColumnsOf<ProbeData>(),
         "First:text Items:when present Skipped:text Count:count or one"},
        {"a column the sheet's loader skips", ColumnsOf<ProbeSkippingData>(),
         "First:text Items:when present Count:count or one"},
        {"a list that names no column", ColumnsOf<ItemInfoData>(), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.what;
}

TEST_F(TableSheetDeclaration, OnlyTheSetsColumnsAreRead) {
    struct Case {
        const char* what;
        std::string actual, expected;
    };
    // Has a cell called Unread although that field names no column, which shows that cells are not
    // matched by property name. Items is absent and Count is empty, to exercise the two named
    // readings.
    const Json cells = {{"Unread", "u"}, {"First", "f"}, {"Skipped", "s"}, {"Count", ""}};
    const Case cases[] = {
        {"no column", Field(*FillRow<ProbeData>(cells), "Unread"), "null"},
        {"default reading", Field(*FillRow<ProbeData>(cells), "First"), "'f'"},
        {"named reading, column missing", Field(*FillRow<ProbeData>(cells), "Items"), "[]"},
        {"named reading, empty cell", Field(*FillRow<ProbeData>(cells), "Count"), "'1'"},
        {"read where not skipped", Field(*FillRow<ProbeData>(cells), "Skipped"), "'s'"},
        {"skipped", Field(*FillRow<ProbeSkippingData>(cells), "Skipped"), "null"},
        {"the rest as on the first sheet", Field(*FillRow<ProbeSkippingData>(cells), "First"), "'f'"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.what;
}

// ---------------------------------------------------------------------------

using TableVisit = TableTest;

TEST_F(TableVisit, BothOrdersFollowTheDocument) {
    // The members are deliberately not in alphabetical order: a table type or visit that sorted
    // them would put "a" first and fail.
    const Json object = Json::parse(R"({"b": {"Code": "1"}, "a": {"Code": "2"}, "c": {"Code": "3"}})");
    const Json array = Json::parse(R"([{"Code": "1"}, {"Code": "2"}])");
    // Writes each visited row as position:member=Code, leaving out the member for array rows,
    // which have none. One string thus checks positions, names and order together.
    auto collect = [](const Json& table, VisitOrder order) {
        std::string seen;
        ForEachTableRow(table, order, "t", [&](const TableRowRef& ref) {
            seen += std::to_string(ref.position) + (ref.inObject ? ":" + std::string(ref.member) : "") + "=" +
                    ref.cells["Code"].get<std::string>() + " ";
        });
        return seen;
    };
    EXPECT_EQ(collect(object, VisitOrder::InOrder), "0:b=1 1:a=2 2:c=3 ");
    EXPECT_EQ(collect(object, VisitOrder::ByMember), "0:b=1 1:a=2 2:c=3 ");
    // Arrays are collected in InOrder only, because a visit by member refuses an array, as the
    // next test shows.
    EXPECT_EQ(collect(array, VisitOrder::InOrder), "0=1 1=2 ");
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(TableVisit, BrokenTablesAndRowsAreLoggedAndSkipped) {
    struct Case {
        const char* table;
        VisitOrder order;
        size_t visited, errors;
    };
    // A table of the wrong kind costs one error and no visits, and an array visited by member
    // counts as such. Empty tables are valid and silent. Inside a good table each row that is not
    // an object costs one error: 1, "x" and [] give three errors, and the two objects are still
    // visited.
    const Case cases[] = {
        {R"([{"a":1}, {"a":2}])", VisitOrder::ByMember, 0, 1},
        {R"("text")", VisitOrder::InOrder, 0, 1},
        {R"(12)", VisitOrder::ByMember, 0, 1},
        {R"(null)", VisitOrder::InOrder, 0, 1},
        {R"([])", VisitOrder::InOrder, 0, 0},
        {R"({})", VisitOrder::ByMember, 0, 0},
        {R"([1, {"a":1}, "x", [], {"a":2}])", VisitOrder::InOrder, 2, 3},
        {R"({"r1": 1, "r2": {"a":1}, "r3": null, "r4": {"a":2}})", VisitOrder::ByMember, 2, 2},
        {R"({"r1": 1, "r2": {"a":1}, "r3": null, "r4": {"a":2}})", VisitOrder::InOrder, 2, 2},
    };
    for (const Case& c : cases) {
        engine::Debug::Clear();
        size_t calls = 0;
        // The return value is the number of rows handed to the callback, not the number of rows in
        // the table, so it must equal the count kept here.
        size_t visited = ForEachTableRow(Json::parse(c.table), c.order, "t", [&](const TableRowRef&) { ++calls; });
        EXPECT_EQ(visited, c.visited) << c.table;
        EXPECT_EQ(calls, c.visited) << c.table;
        EXPECT_EQ(Errors(), c.errors) << c.table;
    }
}

// ---------------------------------------------------------------------------

using TableKeyed = TableTest;

TEST_F(TableKeyed, RepeatedKeyKeepsTheFirstRowSilently) {
    const Json table = Json::parse(R"([
        {"Code": "q1", "Owner": "first"}, {"Code": "q2", "Owner": "other"},
        {"Code": "q1", "Owner": "second"}, {"Code": "q3"}])");
    RowMap<std::string, questData> quests;
    // Returns the rows actually stored: four in the table, less the second q1, makes 3.
    size_t stored = LoadKeyed(table, quests, {.table = "JsonQuest.json", .key = KeyByField(&questData::Code)});
    EXPECT_EQ(stored, 3u);
    EXPECT_EQ(quests.Keys(), (std::vector<std::string>{"q1", "q2", "q3"}));
    EXPECT_EQ(Show(quests.Get("q1")->Owner()), "'first'");
    // Looking up an unknown key gives a null pointer and does not add an entry, so callers have to
    // test the result before using it.
    EXPECT_EQ(quests.Get("missing"), nullptr);
    EXPECT_EQ(Errors(), 0u);

    // A second load into the same container adds, it does not replace.
    LoadKeyed(Json::parse(R"([{"Code": "q1", "Owner": "reloaded"}, {"Code": "q4"}])"), quests,
              {.table = "JsonQuest.json", .key = KeyByField(&questData::Code)});
    EXPECT_EQ(Show(quests.Get("q1")->Owner()), "'first'");
    // Three keys from the first load plus q4. The reloaded q1 is dropped like any other repeated
    // key, so a caller who wants fresh rows has to start from an empty container.
    EXPECT_EQ(quests.size(), 4u);
}

TEST_F(TableKeyed, RowsWithoutAUsableKeyAreDroppedAndTheRestStillRead) {
    // Four of the eight rows have a usable key. Blanks around a number are accepted and so is a
    // JSON number, while "x", "1.5", a missing cell and 2147483648, one above the largest 32-bit
    // int, are not.
    const Json table = Json::parse(R"([
        {"ItemCode": "12"}, {"ItemCode": "x"}, {"ItemCode": " 7 "}, {"ItemCode": "1.5"},
        {"Note": "no code"}, {"ItemCode": 3}, {"ItemCode": "2147483648"}, {"ItemCode": "-4"}])");
    RowMap<int, InteriorShopData> rows;
    LoadKeyed(table, rows, {.table = "JsonShopData_Interior.json", .key = KeyByIntegerField(&InteriorShopData::Itemcode)});
    // Keys come back in the order the rows were stored, not sorted, which is why 12 stands before
    // 7.
    EXPECT_EQ(rows.Keys(), (std::vector<int>{12, 7, 3, -4}));
    EXPECT_EQ(Errors(), 4u);

    engine::Debug::Clear();
    RowMap<std::string, PostBannerData> banners;
    LoadKeyed(Json::parse(R"([{"Link": "l"}, {"SpriteName": "b1"}])"), banners,
              {.table = "JsonPostBanner.json", .key = KeyByField(&PostBannerData::Spritename)});
    EXPECT_EQ(banners.Keys(), std::vector<std::string>{"b1"});
    EXPECT_EQ(Errors(), 1u);

    engine::Debug::Clear();
    RowMap<std::string, SimplePopupData> popups;
    // Keys by member name need a table that is an object. Rows of an array have no member name, so
    // the row is dropped and logged.
    LoadKeyed(Json::parse(R"([{"Note": "n"}])"), popups, {.table = "t", .key = KeyByMember()});
    EXPECT_TRUE(popups.empty());
    EXPECT_EQ(Errors(), 1u);
}

TEST_F(TableKeyed, FiltersPickRowsByTheirRawCells) {
    const Json table = Json::parse(R"([
        {"Code": "s1", "Category": "Splash", "KorContext": "hello"},
        {"Code": "t1", "Category": "Tip", "KorContext": "tip"},
        {"Code": "s2", "Category": "Splash"}, {"Code": "n1"}])");
    RowMap<std::string, preOutputData> splash, tips;
    // The filter looks at the cells of the table, not at the filled row. It has to, as this row
    // type does not read Category at all and the field stays null.
    LoadKeyed(table, splash, {.table = "p", .take = WhereCellIs("Category", "Splash"), .key = KeyByField(&preOutputData::Code)});
    LoadKeyed(table, tips, {.table = "p", .take = WhereCellIs("Category", "Tip"), .key = KeyByField(&preOutputData::Code)});
    // The row without a Category cell matches neither filter, and being filtered out is not the
    // same as lacking a key.
    EXPECT_EQ(splash.Keys(), (std::vector<std::string>{"s1", "s2"}));
    EXPECT_EQ(tips.Keys(), std::vector<std::string>{"t1"});
    EXPECT_EQ(Show(splash.Get("s1")->Category()), "null");

    const Json pass = Json::parse(R"([{"Code": "S2_1"}, {"Code": "S1_1"}, {"Code": "S2_2"}, {"Level": "1"}])");
    RowList<SessonPassData> levels;
    // A list has no keys, so nothing is dropped as a repeat and the rows keep their table order.
    // The row without a Code cell does not contain the text and is left out.
    LoadList(pass, levels, {.table = "JsonSeasonPass.json", .take = WhereCellContains("Code", "S2")});
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(Show(levels[0]->Code()), "'S2_1'");
    EXPECT_EQ(Show(levels[1]->Code()), "'S2_2'");
}

TEST_F(TableKeyed, GroupedRowsMakeTheirGroupOnFirstSightAndKeepFirstWithinIt) {
    const Json table = Json::parse(R"({
        "r1": {"Chapter": "2", "Key": "a", "KorContext": "first"},
        "r2": {"Chapter": "1", "Key": "a"},
        "r3": {"Chapter": "2", "Key": "a", "KorContext": "second"},
        "r4": {"Chapter": "2", "Key": "b"},
        "r5": {"Key": "c"}})");
    // Groups by chapter first and then by key, so a key has to be unique within its chapter and
    // not across the table.
    TableMap<std::string, RowMap<std::string, StoryCommonData>> chapters;
    LoadGrouped(table, chapters,
                {.table = "Json_customer6_Story_eng.json",
                 .order = VisitOrder::ByMember,
                 .group = KeyByField(&StoryCommonData::Chapter),
                 .key = KeyByField(&StoryCommonData::Key)});
    // Chapters stand in the order they were first met. Row r5 has no Chapter cell, which reads as
    // an empty text here, so it lands in a group named "" instead of being dropped.
    EXPECT_EQ(chapters.Keys(), (std::vector<std::string>{"2", "1", ""}));
    EXPECT_EQ(chapters.Find("2")->Keys(), (std::vector<std::string>{"a", "b"}));
    // Rows r1 and r3 share both chapter and key, so the later one is left out; r2 has the same key
    // in another chapter and stays.
    EXPECT_EQ(Show(chapters.Find("2")->Get("a")->Korcontext()), "'first'");
    EXPECT_EQ(chapters.Find("1")->Keys(), std::vector<std::string>{"a"});
}

// ---------------------------------------------------------------------------

using TableSharing = TableTest;

TEST_F(TableSharing, HoldersShareOneRowAndKeepItAfterAReload) {
    const Json table = Json::parse(R"([{"Code": "10", "ItemCode_1": "item_a", "Count_1": "2"}])");
    RowMap<int, PackageData> packages;
    // The key property is passed because packages are keyed by Code. The shop loads further down
    // pass none and come out keyed by ItemCode.
    LoadShopTable(&table, "Json_ShopPackage.json", packages, &PackageData::Code);

    std::shared_ptr<PackageData> held = packages.Get(10);
    // Container, held pointer and list now refer to one row object, so the write below through one
    // of them is seen by the other two.
    RowList<PackageData> screen = {packages.Get(10)};
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held, screen[0]);
    held->Count1("5");
    EXPECT_EQ(Show(packages.Get(10)->Count1()), "'5'");
    EXPECT_EQ(Show(screen[0]->Count1()), "'5'");

    // A reload builds new rows; the old ones live on with their holders.
    LoadShopTable(&table, "Json_ShopPackage.json", packages, &PackageData::Code);
    EXPECT_NE(packages.Get(10), held);
    // The reload reads the table again, so the count is back at 2: changes made to a loaded row
    // are not carried over to its replacement.
    EXPECT_EQ(Show(packages.Get(10)->Count1()), "'2'");
    EXPECT_EQ(Show(held->Count1()), "'5'");
}

// ---------------------------------------------------------------------------

using TableTextCode = TableTest;

TEST_F(TableTextCode, CodesAreLookedUpOnceAtLoad) {
    std::map<std::string, std::string> texts = {{"popup_title", "Welcome"}, {"quest_01", "First steps"}};
    // Captures the map by reference, so the change made at the end of the test would be seen by
    // any later lookup. An unknown code comes back as itself, which is why the left button shows
    // 'unknown_9'.
    TextTable::SetResolver([&](const std::string& code) {
        auto it = texts.find(code);
        return it == texts.end() ? code : it->second;
    });
    const Json popupsTable = Json::parse(R"({
        "simplepopup36": {"ContentCode": "popup_title", "PackageName": "banner_a", "LeftButtonCode": "unknown_9"}})");
    RowMap<std::string, SimplePopupData> popups;
    LoadKeyed(popupsTable, popups, {.table = "JsonSimplePopupData.json", .order = VisitOrder::ByMember, .key = KeyByMember()});
    std::shared_ptr<SimplePopupData> popup = popups.Get("simplepopup36");
    ASSERT_NE(popup, nullptr);
    // The member name serves as the key of the container and is not copied into the row.
    EXPECT_EQ(Show(popup->Code()), "null");
    EXPECT_EQ(Show(popup->Titlecode()), "''");  // the empty code, which has no text
    EXPECT_EQ(Show(popup->Contentcode()), "'Welcome'");
    EXPECT_EQ(Show(popup->Leftbuttoncode()), "'unknown_9'");
    EXPECT_EQ(Show(popup->Bannerimage()), "'banner_a'");
    EXPECT_EQ(Show(popup->Iconimage()), "''");

    // The lookup belongs to filling a row, so it also happens here without any loader or
    // container.
    std::shared_ptr<questData> quest = FillRow<questData>(Json{{"QuestName", "quest_01"}});
    EXPECT_EQ(Show(quest->Questname()), "'First steps'");
    EXPECT_EQ(Show(quest->Context()), "''");

    // Later changes to the text table do not reach rows already loaded.
    texts["popup_title"] = "Changed";
    EXPECT_EQ(Show(popup->Contentcode()), "'Welcome'");
}

TEST_F(TableTextCode, WithoutATextTableCodesComeBackUnchanged) {
    // Depends on no resolver being installed, which holds because each test's tear-down clears it.
    EXPECT_EQ(TextTable::Resolve("system_0233"), "system_0233");
    EXPECT_EQ(TextTable::Resolve(""), "");
    EXPECT_EQ(Show(FillRow<ItemPopupData>(Json{{"TitleCode", "toast_0054"}})->Titlecode()), "'toast_0054'");
}

// ---------------------------------------------------------------------------

using TableShop = TableTest;

TEST_F(TableShop, StoreTableReplacesItsContainerOnlyWhenTheTableIsGiven) {
    RowMap<int, CurrencyShopData> shop;
    // A null pointer stands for a table that was not given: the call does nothing to the
    // container, whether it is empty, as here, or filled, as below.
    LoadShopTable<CurrencyShopData>(nullptr, "JsonShopData_CurrencyShop.json", shop);
    EXPECT_TRUE(shop.empty());

    const Json first = Json::parse(R"([
        {"ItemCode": "1", "Price": "100,200", "Type": "t"}, {"ItemCode": "1", "Price": "9"}, {"ItemCode": "2"}])");
    LoadShopTable(&first, "JsonShopData_CurrencyShop.json", shop);
    EXPECT_EQ(shop.Keys(), (std::vector<int>{1, 2}));
    EXPECT_EQ(Show(shop.Get(1)->Price()), "['100','200']");
    EXPECT_EQ(Show(shop.Get(1)->Type()), "null");  // the currency shop does not read "Type"

    LoadShopTable<CurrencyShopData>(nullptr, "JsonShopData_CurrencyShop.json", shop);
    EXPECT_EQ(shop.size(), 2u);

    const Json second = Json::parse(R"([{"ItemCode": "3"}])");
    LoadShopTable(&second, "JsonShopData_CurrencyShop.json", shop);
    // A given table replaces the contents, unlike LoadKeyed, which adds to them: keys 1 and 2 are
    // gone.
    EXPECT_EQ(shop.Keys(), std::vector<int>{3});

    RowMap<int, InteriorShopData> interior;
    LoadShopTable(&first, "JsonShopData_Interior.json", interior);
    // The same rows through another row type: here the price is one text that keeps its comma,
    // where the currency shop splits it into two entries.
    EXPECT_EQ(Show(interior.Get(1)->Price()), "'100,200'");
    EXPECT_EQ(Show(interior.Get(1)->Type()), "'t'");
}

TEST_F(TableShop, DollDecoReloadListsEachCodeOnce) {
    const Json table = Json::parse(R"([
        {"SubCategory": "head", "ItemCode": "501", "Rate": "10"},
        {"SubCategory": "body", "ItemCode": "601"},
        {"SubCategory": "head", "ItemCode": "502"},
        {"SubCategory": "head", "ItemCode": "501", "Rate": "99"},
        {"SubCategory": "all", "ItemCode": "701"}])");
    RowMap<int, RandomDolldecoData> rows;
    std::vector<int> codes;
    LoadDollDecoShop(&table, "head", rows, codes);
    // The repeated call is the point of the test. Were the codes appended without clearing the
    // list, it would hold four entries after this line.
    LoadDollDecoShop(&table, "head", rows, codes);
    EXPECT_EQ(codes, (std::vector<int>{501, 502}));
    // The code list mirrors the keys of the container in the same order; the repeated 501 adds to
    // neither, and its rate stays that of the first row.
    EXPECT_EQ(rows.Keys(), codes);
    EXPECT_EQ(Show(rows.Get(501)->Rate()), "'10'");

    // Without a table both outputs stay as they were, so the codes and the rows cannot drift
    // apart.
    LoadDollDecoShop(nullptr, "head", rows, codes);
    EXPECT_EQ(codes, (std::vector<int>{501, 502}));

    // The category "all" is matched like any other text here: it picks the one row marked so, not
    // the whole table.
    LoadDollDecoShop(&table, "all", rows, codes);
    EXPECT_EQ(codes, std::vector<int>{701});
    // Loading another category replaces the rows too, so rows of the earlier category are no
    // longer found in the container.
    EXPECT_FALSE(rows.Contains(501));
}

TEST_F(TableShop, YarnBowlReadsSessonOnGainRowsOnly) {
    // Has the same Sesson cell as the Gain row below, so the differing results can only come from
    // the category.
    const Json fill = {{"Category", "Fill"}, {"ItemCode", "1"}, {"Sesson", "20240101"}};
    const Json gain = {{"Category", "Gain"}, {"ItemCode", "2"}, {"Sesson", "20240101"}};
    const Json gainWithout = {{"Category", "Gain"}, {"ItemCode", "3"}};
    EXPECT_EQ(Show(FillYarnbowlRow(fill)->Sesson()), "null");
    EXPECT_EQ(Show(FillYarnbowlRow(gain)->Sesson()), "'20240101'");
    // A Gain row without the cell gives null and not an empty text, so null alone does not tell
    // the two categories apart.
    EXPECT_EQ(Show(FillYarnbowlRow(gainWithout)->Sesson()), "null");
    EXPECT_EQ(Show(FillYarnbowlRow(gain)->Itemcode()), "'2'");
}

}  // namespace
