/*
 * Loads the game's customer, adventure and post-process tables from JSON into keyed maps and
 * answers lookups from them. Awake runs the loaders; the loaders here get their JSON through
 * ReadTable, then walk the rows with ForEachTableRow or LoadKeyed, and log a repeated key through
 * LogRepeatedKey. A table that does not read leaves its map as it was, so the trouble shows later
 * as an empty list or a MissingKeyError. Item names in the sheets are turned into number codes by
 * ItemCodeService, which must therefore be ready before loading.
 */
#include "game/core/database_manager.h"

#include <array>

#include "engine/text/text.h"
#include "game/core/database_services.h"
#include "game/core/json_manager.h"
#include "game/core/provided.h"
#include "game/core/tables/table_fill.h"

ENGINE_REGISTER(DataBaseManager) {}

namespace {

// These two names carry no language, so their loaders take none, unlike the tables whose names end
// in the language.
constexpr const char* kAdventureFile = "JsonAdventure.json";
constexpr const char* kPostProcessFile = "JsonPostProcess.json";

// The position in this array is the CUSTOMERS value: CustomerName casts the enum to an index and
// OwnOrderTable casts the index back. Reordering one without the other would pair names with the
// wrong tables. The strings are also part of the order table file names.
constexpr std::array<const char*, 9> kCustomerNames = {"questman",   "customerCommon", "customer6",
                                                       "customer7",  "customer8",      "customer9",
                                                       "customer10", "customer11",     "customer12"};

std::string LanguageName(LanguageManager::Language language) { return LanguageManager::Get_LanguageName(language); }

LanguageManager::Language CurrentLanguage() { return LanguageManager::instance()->CURRENT_LANGUAGE(); }

// A cell as text, "" when the row lacks it.
std::string Cell(const TableRowRef& ref, std::string_view column) {
    return TextOf(ReadCell(ref.cells, column, ref.table));
}

// Names a row for the log: row 3 of a sheet keyed by member "A_1" reads as row 3 "A_1", while a
// row outside an object shows its position alone.
std::string RowName(const TableRowRef& ref) {
    return "row " + std::to_string(ref.position) + (ref.inObject ? " \"" + std::string(ref.member) + "\"" : "");
}

// A part of a number cell; a table value never throws.
int WholeNumber(const TableRowRef& ref, std::string_view column, const std::string& text) {
    int value = 0;
    // A part that does not parse is logged and still gives 0, so a list built from the parts keeps
    // one entry for each part.
    if (engine::TryParseInt(text, value)) return value;
    LogTableError(ref.table, RowName(ref) + ": \"" + std::string(column) + "\" part \"" + text +
                                 "\" is not a whole number; read as 0");
    return 0;
}

// Keyed by a text field, with a log line for a key already stored.
template <class Row>
RowKey<Row, std::string> KeepFirstByField(const TableText& (Row::*get)() const, const RowMap<std::string, Row>& into) {
    // byField is copied into the returned lambda because the lambda outlives this call. The map is
    // held by reference, so it must stay alive while the key function is in use.
    RowKey<Row, std::string> byField = KeyByField(get);
    // The lambda looks at the map as it stands before the row is stored, so a key found there
    // belongs to an earlier row. It logs the repeat but still returns the key; it does not drop
    // the row itself.
    return [byField, &into](const TableRowRef& ref, const Row& row) {
        std::optional<std::string> key = byField(ref, row);
        if (key && into.Contains(*key)) DataBaseManager::LogRepeatedKey(ref, *key);
        return key;
    };
}

}  // namespace

void DataBaseManager::LogRepeatedKey(const TableRowRef& ref, const std::string& key) {
    LogTableError(ref.table, RowName(ref) + " repeats the key \"" + key + "\"; the first row is kept");
}

// The base class is built before the members, so the message copies both strings before they are
// moved into m_table and m_key.
MissingKeyError::MissingKeyError(std::string table, std::string key)
    : std::out_of_range(table + " has no key \"" + key + "\""), m_table(std::move(table)), m_key(std::move(key)) {}

std::string DataBaseManager::CustomerName(CUSTOMERS customer) {
    // The cast is unsigned, so a negative value becomes a huge index and gives "" like one past
    // the end.
    const auto index = static_cast<std::size_t>(customer);
    return index < kCustomerNames.size() ? kCustomerNames[index] : "";
}

// Callers rely on this order only in that every table is there before the
// first frame; the order is the design's.
void DataBaseManager::Awake() {
    GetCustomersDataFromJson(CurrentLanguage());
    GetPostprocessDataFromJson();
    GetAdventureDataFromJson(m_adventureDataDict);
    GetCustomerStoryDataFromJson(CurrentLanguage());
    GetCustomerInfoDataFromJson(m_customerInfoDataDict, CurrentLanguage());
    GetWebtoonDataFromJson(m_webtoonStoryDataDict, CurrentLanguage());
    GetHanaDataFromJson(m_hanaStoryDict, CurrentLanguage());
}

// The name enters m_reportedMissing just when a required table fails to read, because the tests
// before the insert stop first otherwise. An empty result tells the caller to leave its map alone.
std::optional<engine::Json> DataBaseManager::ReadTable(const std::string& file, bool required) {
    std::optional<engine::Json> json = JsonManager::instance()->Get_JsonData(file, true);
    // A reload reads a missing table again; its packaging error is told once.
    if (!json && required && m_reportedMissing.insert(file).second)
        LogTableError(file, "this required table does not read; the customer database goes on without it");
    return json;
}

// ---- order tables ------------------------------------------------------------

void DataBaseManager::GetCustomersDataFromJson(LanguageManager::Language language) {
    // The list is written out by hand: a new customer needs a place here, in OrderTableOf and in
    // kCustomerNames before its table is loaded and found by name.
    for (CUSTOMERS customer : {CUSTOMERS::customerCommon, CUSTOMERS::customer6, CUSTOMERS::customer7,
                               CUSTOMERS::customer8, CUSTOMERS::customer9, CUSTOMERS::customer10, CUSTOMERS::customer11,
                               CUSTOMERS::customer12, CUSTOMERS::questman})
        GetCustomerDataFromJson(this->*OrderTableOf(customer), customer, language);
}

// Returns a pointer to member instead of a table, so one switch serves both sides: applied to a
// non-const this it gives the loader a table to fill, and in OwnOrderTable a const one to read.
DataBaseManager::CustomerTable DataBaseManager::*DataBaseManager::OrderTableOf(CUSTOMERS customer) {
    switch (customer) {
        case CUSTOMERS::questman: return &DataBaseManager::m_costomerQuestmanDict;
        case CUSTOMERS::customerCommon: return &DataBaseManager::m_costomerCommonDict;
        case CUSTOMERS::customer6: return &DataBaseManager::m_costomerDict6;
        case CUSTOMERS::customer7: return &DataBaseManager::m_costomerDict7;
        case CUSTOMERS::customer8: return &DataBaseManager::m_costomerDict8;
        case CUSTOMERS::customer9: return &DataBaseManager::m_costomerDict9;
        case CUSTOMERS::customer10: return &DataBaseManager::m_costomerDict10;
        case CUSTOMERS::customer11: return &DataBaseManager::m_costomerDict11;
        case CUSTOMERS::customer12: return &DataBaseManager::m_costomerDict12;
    }
    // Reached for a value outside the enum, which then shares the common table.
    return &DataBaseManager::m_costomerCommonDict;
}

// The common table is no customer's own: those names fall back to it anyway.
const DataBaseManager::CustomerTable* DataBaseManager::OwnOrderTable(const std::string& customerName,
                                                                     bool withQuestman) const {
    for (std::size_t i = 0; i < kCustomerNames.size(); ++i) {
        const auto customer = static_cast<CUSTOMERS>(i);
        // The common name is skipped like a name that does not match, so the loop runs out and the
        // result is null.
        if (customerName != kCustomerNames[i] || customer == CUSTOMERS::customerCommon) continue;
        // Null sends the caller to the common table, which is how Get_CustomerTeaList treats the
        // questman.
        if (customer == CUSTOMERS::questman && !withQuestman) return nullptr;
        // The result is not null even when the table is empty, for example after its file failed
        // to read.
        return &(this->*OrderTableOf(customer));
    }
    return nullptr;
}

void DataBaseManager::GetCustomerDataFromJson(CustomerTable& map, CUSTOMERS customer,
                                              LanguageManager::Language language) {
    // For customer6 this gives "Json_customer6_", then the language name, then ".json".
    const std::string file = "Json_" + CustomerName(customer) + "_" + LanguageName(language) + ".json";
    const std::optional<engine::Json> json = ReadTable(file, true);
    // The map is not cleared here or below. Rows already in it win over new rows with the same
    // keys, so a reload in another language needs an emptied map.
    if (!json) return;
    ForEachTableRow(*json, VisitOrder::ByMember, file, [&map](const TableRowRef& ref) {
        // Story rows share some of these sheets; they belong to the story tables.
        if (engine::Contains(ref.member, "Story")) return;
        CustomerInfo info;
        info.m_strCode = Cell(ref, "Code");
        info.m_strSubInfo = Cell(ref, "SubInfo");
        info.m_strContext = Cell(ref, "Context");
        info.m_strKind = Cell(ref, "Kind");
        // For the kind "order" the text is replaced below by the decimal code: a name the service
        // knows as 12 becomes "12", which Get_CustomerTeaList can parse back. A name it does not
        // know stays as text.
        info.m_strItemCode = Cell(ref, "ItemCode");
        // The hall orders by item code; tables name the drink by variable name.
        if (info.m_strKind == "order")
            if (std::optional<int> code = Provided<ItemCodeService>::Get().CodeOf(info.m_strItemCode))
                info.m_strItemCode = std::to_string(*code);
        info.m_strAnimation = Cell(ref, "Animation");
        info.m_strButtonIcon = Cell(ref, "ButtonIcon");
        info.m_strNote = Cell(ref, "Note");
        // Both keys are copied first because info is moved into the map, and the log line still
        // needs them afterwards.
        const std::string itemKey = info.m_strItemCode;
        const std::string subInfo = info.m_strSubInfo;
        if (!map.GetOrAdd(itemKey).TryAdd(subInfo, std::move(info)))
            DataBaseManager::LogRepeatedKey(ref, itemKey + "/" + subInfo);
    });
}

const DataBaseManager::CustomerInfoMap& DataBaseManager::Get_CustomerInfo(const std::string& customerName,
                                                                          const std::string& itemName) const {
    // The fallback works per item, not per customer: a customer with a table of their own still
    // gets the common rows for an item that table lacks. The reference returned points into the
    // table, so it must not be kept across a reload.
    if (const CustomerTable* own = OwnOrderTable(customerName, true))
        if (const CustomerInfoMap* rows = own->Find(itemName)) return *rows;
    if (const CustomerInfoMap* rows = m_costomerCommonDict.Find(itemName)) return *rows;
    throw MissingKeyError("the order tables of " + customerName, itemName);
}

std::vector<int> DataBaseManager::Get_CustomerTeaList(const std::string& customerName) const {
    // Here the choice is made for the whole table: a customer with an own table gets that table's
    // drinks alone, with nothing merged in from the common one.
    const CustomerTable* own = OwnOrderTable(customerName, false);
    const CustomerTable& table = own ? *own : m_costomerCommonDict;
    std::vector<int> drinks;
    // Item keys that are not whole numbers are passed over, so "12" adds 12 and a key such as
    // "hello" adds nothing.
    for (const auto& [itemKey, rows] : table)
        if (int code = 0; engine::TryParseInt(itemKey, code)) drinks.push_back(code);
    return drinks;
}

// ---- profiles ------------------------------------------------------------------

void DataBaseManager::GetCustomerInfoDataFromJson(RowMap<std::string, CustomerInfoData>& map,
                                                  LanguageManager::Language language) {
    const std::string file = "JsonCustomerInfo_" + LanguageName(language) + ".json";
    // Rows are keyed by their Code field, not by their member name in the JSON.
    if (const std::optional<engine::Json> json = ReadTable(file, true))
        LoadKeyed(
            *json, map,
            {.table = file, .order = VisitOrder::ByMember, .key = KeepFirstByField(&CustomerInfoData::Code, map)});
}

std::vector<std::string> DataBaseManager::Get_Customers() const {
    std::vector<std::string> codes;
    // A row with an empty Code may be stored, but it is left out of the list.
    for (const auto& [code, row] : m_customerInfoDataDict)
        if (!code.empty()) codes.push_back(code);
    return codes;
}

std::shared_ptr<CustomerInfoData> DataBaseManager::Get_CustomerInfoData(const std::string& code) const {
    // The caller shares the stored row, so it outlives a reload of the map, and a change made
    // through the pointer is seen by later callers.
    if (const auto* row = m_customerInfoDataDict.Find(code)) return *row;
    throw MissingKeyError("the profile table", code);
}

// ---- picture stories -----------------------------------------------------------

void DataBaseManager::GetWebtoonDataFromJson(PageMap& map, LanguageManager::Language language) {
    LoadPages(map, "JsonWebtoonStory_" + LanguageName(language) + ".json");
}

void DataBaseManager::GetHanaDataFromJson(PageMap& map, LanguageManager::Language language) {
    LoadPages(map, "JsonHanaStory_" + LanguageName(language) + ".json");
}

void DataBaseManager::LoadPages(PageMap& map, const std::string& file) {
    // Both picture stories use the same row type and key field; they differ just in the file and
    // the map passed in.
    if (const std::optional<engine::Json> json = ReadTable(file, true))
        LoadKeyed(*json, map,
                  {.table = file, .order = VisitOrder::ByMember, .key = KeepFirstByField(&webtoonData::Code, map)});
}

// ---- adventures ------------------------------------------------------------------

void DataBaseManager::GetAdventureDataFromJson(RowMap<std::string, AdventureData>& map) {
    if (const std::optional<engine::Json> json = ReadTable(kAdventureFile, true))
        LoadKeyed(*json, map,
                  {.table = kAdventureFile,
                   .order = VisitOrder::ByMember,
                   .key = KeepFirstByField(&AdventureData::Code, map)});
}

std::shared_ptr<AdventureData> DataBaseManager::Get_AdventureData(const std::string& code) {
    // An empty map is loaded here as well, so this works before Awake has run. While the file does
    // not read, each call tries again, but ReadTable logs it once.
    if (m_adventureDataDict.empty()) GetAdventureDataFromJson(m_adventureDataDict);
    if (const auto* row = m_adventureDataDict.Find(code)) return *row;
    throw MissingKeyError("the adventure table", code);
}

std::vector<std::string> DataBaseManager::Get_AdventureCodes() {
    // The same load on demand; if the table still does not read, the list is empty and nothing is
    // thrown.
    if (m_adventureDataDict.empty()) GetAdventureDataFromJson(m_adventureDataDict);
    return m_adventureDataDict.Keys();
}

// ---- post-process ------------------------------------------------------------------

void DataBaseManager::GetPostprocessDataFromJson() {
    const std::pair<PostProcessMap*, const char*> categories[] = {
        {&m_postProcessDryDict, "Dry"}, {&m_postProcessPlantDict, "Plant"}, {&m_postProcessRoastingDict, "Roasting"}};
    // A filled category is skipped, so calling this again does not report its rows as repeats.
    for (const auto& [map, category] : categories)
        if (map->empty()) GetPostprocessData(*map, category);
}

// One file holds the rows of all the categories, so it is read once for each map to fill and the
// rows of other categories are dropped.
void DataBaseManager::GetPostprocessData(PostProcessMap& map, const std::string& category) {
    const std::optional<engine::Json> json = ReadTable(kPostProcessFile, true);
    if (!json) return;
    ForEachTableRow(*json, VisitOrder::InOrder, kPostProcessFile, [&](const TableRowRef& ref) {
        PostProcessInfo info;
        info.m_strCategory = Cell(ref, "Category");
        if (info.m_strCategory != category) return;
        // An empty or unknown reward reads 0: the stations show no product.
        for (const std::string& part : engine::Split(Cell(ref, "RewardItemCode"), ','))
            info.m_iRewardCode.push_back(part.empty() ? 0 : Provided<ItemCodeService>::Get().CodeOf(part).value_or(0));
        // The text of this cell is the map key, and a row without it is dropped before its numbers
        // are parsed or logged.
        const std::string itemCode = Cell(ref, "ItemCode");
        if (itemCode.empty()) return;
        info.m_iItemCode = WholeNumber(ref, "ItemCode", itemCode);
        // An empty part adds 0 quietly, while one that is not a number adds 0 with a log line: a
        // part "10" gives 10, a part "x" gives 0.
        for (const std::string& part : engine::Split(Cell(ref, "Time"), ','))
            info.m_Time.push_back(part.empty() ? 0 : WholeNumber(ref, "Time", part));
        if (!map.TryAdd(itemCode, std::move(info))) DataBaseManager::LogRepeatedKey(ref, itemCode);
    });
}

const DataBaseManager::PostProcessInfo& DataBaseManager::StepOf(const PostProcessMap& map, const char* category,
                                                                int itemCode) const {
    // The key is rebuilt from the number, so the sheet must write codes plainly: 7 is looked up as
    // "7" and would not match a cell "07".
    const std::string key = std::to_string(itemCode);
    if (const PostProcessInfo* step = map.Find(key)) return *step;
    // The category serves the error text alone; the map passed in decides where to look.
    throw MissingKeyError(std::string("the post-process steps \"") + category + "\"", key);
}

// These three getters are const and load nothing, so a table not yet loaded throws like an unknown
// code.
const DataBaseManager::PostProcessInfo& DataBaseManager::Get_PlantInfo(int itemCode) const {
    return StepOf(m_postProcessPlantDict, "Plant", itemCode);
}
const DataBaseManager::PostProcessInfo& DataBaseManager::Get_DryInfo(int itemCode) const {
    return StepOf(m_postProcessDryDict, "Dry", itemCode);
}
const DataBaseManager::PostProcessInfo& DataBaseManager::Get_RostingInfo(int itemCode) const {
    return StepOf(m_postProcessRoastingDict, "Roasting", itemCode);
}

std::vector<int> DataBaseManager::ItemCodesOf(const PostProcessMap& map) {
    std::vector<int> codes;
    // A key that is no whole number was logged at load; it reads 0 here too.
    for (const auto& [key, step] : map) codes.push_back(engine::ParseIntOr(key, 0));
    return codes;
}

std::vector<int> DataBaseManager::Get_PlantItemCode() const { return ItemCodesOf(m_postProcessPlantDict); }
std::vector<int> DataBaseManager::Get_RoastingItemCode() const { return ItemCodesOf(m_postProcessRoastingDict); }
// Unlike the two lists above, this one loads when its map is empty, and that call also fills the
// plant and roasting maps if they are empty.
std::vector<int> DataBaseManager::Get_DryItemCode() {
    if (m_postProcessDryDict.empty()) GetPostprocessDataFromJson();
    return ItemCodesOf(m_postProcessDryDict);
}
